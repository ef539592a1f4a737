// The recording driver of the sprite tests, built into this test program for
// the on-screen walk of the menus and the HUD.
#include "../../game/ASprite/SpriteTestSupport.cpp"
