// The recording driver and sprite helpers of the sprite tests, built into
// this test program as well.
#include "../ASprite/SpriteTestSupport.cpp"
