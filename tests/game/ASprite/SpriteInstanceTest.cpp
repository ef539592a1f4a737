// Sprite instances: frame timing, loops, holding the last frame, queued
// animations; and the code-built frame lists.

#include "ASpriteInstance.h"
#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

using namespace spritetest;

namespace {

// Animation 0: three frames of 2 ticks; animation 1: one frame of 0 ticks;
// animation 2: frames of 1 and 3 ticks. Frame k draws module k at (0, 0).
fixtures::SpriteDesc animated()
{
    fixtures::SpriteDesc d;
    for (int k = 0; k < 3; ++k) {
        // Module k is one pixel at x = k of the texture, so the texture coordinate of a draw tells
        // which frame was painted.
        d.modules.push_back({0, 0, k, 0, 1, 1});
        fixtures::SpriteFModule m;
        m.index = k;
        d.frames.push_back({{m}});
    }
    // Each entry starts with the frame index and its ticks, which gives totals of 6, 0 and 4.
    d.anims = {{{{0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {2, 2, 0, 0, 0}}}, {{{0, 0, 0, 0, 0}}},
               {{{1, 1, 0, 0, 0}, {2, 3, 0, 0, 0}}}};
    return d;
}

class Instances : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.driver->makeTexture("t0", 16, 16);
        sprite = scope.makeSprite(animated());
    }
    void TearDown() override { sprite->drop(); }
    DriverScope scope;
    ASprite* sprite = nullptr;
};

TEST_F(Instances, PlaysFramesForTheirDurationsAndLoops)
{
    struct Case {
        int anim, loops;
        // A factor on the durations, so a smaller value plays faster: at 0.5 a frame of 2 ticks
        // lasts 1. At 0 the total is 0 and the animation stands still.
        float speed;
        int updatesUntilOver; // -1: never within 40 updates
    };
    const Case cases[] = {
        {0, 0, 1.f, 6},   // three frames of two ticks, once
        {0, 1, 1.f, 12},  // twice
        {0, 0, 0.5f, 3},  // each frame one tick
        {0, 0, 0.f, -1},  // no speed: never moves
        {1, 0, 1.f, -1},  // a duration of 0: never moves
        {2, 0, 1.f, 4},
    };
    for (const Case& c : cases) {
        ASpriteInstance inst(sprite);
        // Set before SetAnim, because the total checked right after it must already be scaled: 6 x
        // 0.5 = 3.
        inst.m_fSpeed = c.speed;
        inst.SetAnim(c.anim, c.loops);
        EXPECT_EQ(int(float(c.anim == 0 ? 6 : c.anim == 2 ? 4 : 0) * c.speed), inst.m_nTotalDuration);
        int over = -1;
        for (int u = 1; u <= 40 && over < 0; ++u) {
            inst.Update();
            if (inst.IsAnimOver())
                over = u;
        }
        EXPECT_EQ(c.updatesUntilOver, over) << c.anim << " " << c.loops << " " << c.speed;
        if (over > 0) {
            EXPECT_FALSE(inst.m_bPlaying);
            EXPECT_TRUE(inst.m_bLastFrameReached);
        }
    }
}

TEST_F(Instances, HeldOnTheLastFrameAndQueuedAnimations)
{
    ASpriteInstance held(sprite);
    held.SetAnim(0, 0);
    held.SetAchievable(false);
    // Twenty updates run well past the 6 ticks of the animation, yet it stays on frame 2 and never
    // reports that it is over.
    for (int u = 0; u < 20; ++u)
        held.Update();
    EXPECT_EQ(2, held.m_nCurrentFrame);
    EXPECT_TRUE(held.m_bHeld);
    EXPECT_FALSE(held.IsAnimOver());

    ASpriteInstance queued(sprite);
    queued.SetAnim(2, 0);
    queued.m_nNextAnim = 0;
    // Animation 2 lasts 1 + 3 ticks, so the fourth update ends it and starts the queued one.
    for (int u = 0; u < 4; ++u)
        queued.Update();
    EXPECT_EQ(0, queued.m_nAnim); // started on the update that ended animation 2
    EXPECT_EQ(-1, queued.m_nNextAnim);
    // A queued animation gets this loop count, not the 0 passed to SetAnim for the one before it.
    EXPECT_EQ(16777215, queued.m_nLoops);
    EXPECT_EQ(6, queued.m_nTotalDuration);
    EXPECT_TRUE(queued.m_bPlaying);
}

TEST_F(Instances, ReferencesAndDrawing)
{
    EXPECT_EQ(1, sprite->getReferenceCount());
    {
        ASpriteInstance inst(sprite);
        EXPECT_EQ(2, sprite->getReferenceCount());
        inst.StartAnim(nullptr, 2, 5, 5, 0); // ignored
        EXPECT_EQ(0, inst.m_nAnim);
        inst.StartAnim(sprite, 2, 40, 50, 0);
        // Starting the sprite the instance already holds must leave the count at 2; a reference
        // leaked here would show after the block, where the count has to be back at 1.
        EXPECT_EQ(2, sprite->getReferenceCount());
        // The first entry of animation 2 lasts one tick, so a single update moves on to frame 2,
        // which draws module 2.
        inst.Update();
        inst.Draw(nullptr);
        ASSERT_EQ(1u, scope.driver->draws.size());
        EXPECT_FLOAT_EQ(40, boxOf(scope.driver->draws[0]).l);
        EXPECT_FLOAT_EQ(2.f / 16, scope.driver->draws[0].v[2].TCoords.X); // module 2 of a 16-wide texture
        // With no animation selected, Update and Draw leave the recorded draws at one.
        inst.m_nAnim = -1;
        inst.Update();
        inst.Draw(nullptr);
        EXPECT_EQ(1u, scope.driver->draws.size());
    }
    EXPECT_EQ(1, sprite->getReferenceCount());
    ASpriteInstance empty(nullptr);
    empty.Update();
    empty.Draw(nullptr);
}

TEST_F(Instances, FrameListsCountTheirTicks)
{
    ASpriteAnim2 anim(sprite);
    anim.AddFrame({0, 1, 2, 100, 100, 255, 3, 0, 0});
    anim.AddFrame({1, 1, 2, 100, 100, 255, 1, 0, 0});
    // The entries last 3 ticks and 1 tick, a cycle of four updates. The first update already
    // counts as a tick of entry 0, so entry 1 appears on the fourth. The wrap flag is set only on
    // the fifth, the update that returns to entry 0, and is cleared by the next.
    const unsigned expected[] = {0, 0, 0, 1, 0, 0, 0, 1};
    const bool wrapped[] = {false, false, false, false, true, false, false, false};
    for (int u = 0; u < 8; ++u) {
        anim.Update();
        EXPECT_EQ(expected[u], anim.m_nCurrent) << u;
        EXPECT_EQ(wrapped[u], anim.m_bWrapped) << u;
    }
    anim.Draw();
    EXPECT_EQ(1u, scope.driver->draws.size());
}

} // namespace
