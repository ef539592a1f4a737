// The rope between two way points: its span, the hero taking hold, climbing
// (the bounces he starts) and letting go, frame by frame in both frame
// modes, and a rope whose way point links to nothing.

#include "CActor_Rope.h"
#include "ObjectTestWorld.h"

#include <cmath>
#include <vector>

namespace swingtest {
namespace rope {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

/// A rope on way points 0 (the origin) and 1 (2000 along x), both raised by 1000.
struct RopeWorld {
    explicit RopeWorld(int fpsMode, bool linked = true, std::vector<int> properties = {0, 0, 0}) : w(fpsMode)
    {
        fixtures::LevelWayPoint a, b;
        a.id = 0;
        a.next = linked ? 1 : -1;
        b.id = 1;
        b.position = {2000, 0, 0};
        fixtures::LevelActor record = Record(162, {0, 0, 0}, properties);
        record.wayPoint = 0;
        rope = &w.one<CActor_Rope>(record, {a, b});
    }
    void hang()
    {
        w.hero->state = HERO_STATE_ROPE;
        w.hero->swingActor = rope;
    }
    void frame() { World::frame(*rope, w.ai->m_nAIFPSMode == 1 ? 30.0f : 60.0f); }

    World w;
    CActor_Rope* rope = nullptr;
};

TEST(Rope, SpansItsTwoWayPointsAThousandUpAndIsHeldInTheMiddle)
{
    RopeWorld r(0, true, {0, 1, 1});
    EXPECT_EQ(vector3df(0, 1000, 0), r.rope->m_vEnd[0]);
    EXPECT_EQ(vector3df(2000, 1000, 0), r.rope->m_vEnd[1]);
    EXPECT_EQ(vector3df(1000, 1000, 0), r.rope->m_vGrabPoint);
    EXPECT_EQ(1, r.rope->m_nSlide);
    EXPECT_EQ(1, r.rope->m_nTextureKind);
    EXPECT_TRUE(r.rope->IsSwingActor());
    EXPECT_TRUE(r.rope->IsRopeSwingActor());
    EXPECT_EQ(200.0f, r.rope->GetSwingSize());
    EXPECT_TRUE(r.w.models.empty()) << "no model: it draws itself";
    // Never clipped: shown at its first update wherever the camera looks.
    EXPECT_FALSE(r.rope->IsVisiable());
    r.frame();
    EXPECT_TRUE(r.rope->IsVisiable());
}

TEST(Rope, ARopeWhoseWayPointLinksToNothingIsNeitherGrabbedNorDrawn)
{
    RopeWorld r(0, false);
    EXPECT_FALSE(r.rope->IsSwingActor());
    EXPECT_EQ(r.rope->m_vEnd[0], r.rope->m_vEnd[1]);
    // The hero's reach test passes it by even with his hands on it.
    r.w.listHero();
    r.w.hero->curPosition = vector3df(0, 450, 0);
    EXPECT_EQ(nullptr, r.w.actors().IsHeroNearSwingActor());
    r.frame();
    r.rope->Render();
}

TEST(Rope, TheHerosWeightSinksItToOneHundredSixtyWithABounceThatDiesAway)
{
    // Frames of the sag after the hero takes hold: steps of 26.6667 (13.3333)
    // down past 200, then a half-swing back that is 5 shorter at half (a
    // quarter of) the amplitude's step, and so on.
    struct Mode {
        int fpsMode;
        std::vector<float> sag;
    } modes[] = {
        {0, {26.6667f, 53.3333f, 80, 106.667f, 133.333f, 160, 186.667f, 213.333f, 195.833f, 178.333f, 160.833f,
             143.333f, 125.833f, 108.333f, 123.333f}},
        {1, {13.3333f, 26.6667f, 40, 53.3333f, 66.6667f, 80, 93.3333f, 106.667f, 120, 133.333f, 146.667f, 160,
             173.333f, 186.667f, 200, 213.333f, 204.583f}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.fpsMode);
        RopeWorld r(m.fpsMode);
        r.hang();
        for (size_t i = 0; i < m.sag.size(); ++i) {
            r.frame();
            EXPECT_NEAR(m.sag[i], r.rope->m_fSag, 0.01f) << "frame " << i;
        }
        EXPECT_EQ(CActor_Rope::STATE_HANGING, r.rope->m_nState);
        EXPECT_EQ(160.0f, r.rope->m_fWaveCentre);
        float amplitude = r.rope->m_fWaveAmplitude;
        for (int i = 0; i < 200; ++i) {
            r.frame();
            EXPECT_LE(r.rope->m_fWaveAmplitude, amplitude);
            EXPECT_GE(r.rope->m_fWaveAmplitude, 0.0f);
            amplitude = r.rope->m_fWaveAmplitude;
        }
        // Settled: no amplitude left, the grab point within a step of 160 down.
        EXPECT_EQ(0.0f, r.rope->m_fWaveAmplitude);
        EXPECT_NEAR(160.0f, r.rope->m_fSag, 2.0f);
        const float rest = r.rope->m_fSag;
        r.frame();
        EXPECT_EQ(rest, r.rope->m_fSag) << "a wave of no amplitude stops turning";
    }
}

TEST(Rope, ClimbingBouncesItAndLettingGoLetsItRiseBack)
{
    struct Case {
        int fpsMode;
        int amplitude;
        float step;
    } cases[] = {{0, 30, 20}, {1, 30, 10}, {0, 3, 2}, {1, 3, 2}, {0, 300, 40}, {1, 300, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode * 1000 + c.amplitude);
        RopeWorld r(c.fpsMode);
        r.hang();
        for (int i = 0; i < 300; ++i)
            r.frame();
        r.rope->AddWave(160, c.amplitude);
        EXPECT_EQ((float)c.amplitude, r.rope->m_fWaveAmplitude);
        EXPECT_EQ(c.step, r.rope->m_fWaveStep);
    }
    // Off the rope in any way: free again in its next update, sagging back to 0.
    RopeWorld r(0);
    r.hang();
    for (int i = 0; i < 300; ++i)
        r.frame();
    r.w.hero->state = HERO_STATE_HURT;
    r.frame();
    EXPECT_EQ(CActor_Rope::STATE_FREE, r.rope->m_nState);
    EXPECT_EQ(0.0f, r.rope->m_fWaveCentre);
    for (int i = 0; i < 300; ++i)
        r.frame();
    EXPECT_NEAR(0.0f, r.rope->m_fSag, 2.0f);
    // Held again, but by another rope's hero: still free.
    r.w.hero->state = HERO_STATE_ROPE;
    r.w.hero->swingActor = nullptr;
    r.frame();
    EXPECT_EQ(CActor_Rope::STATE_FREE, r.rope->m_nState);
}

TEST(Rope, TheGrabPointLeavesTheRopeOncePastEitherEnd)
{
    struct Case {
        vector3df grab;
        bool out;
    } cases[] = {
        {{1000, 1000, 0}, false}, {{0, 1000, 0}, false},    {{2000, 1000, 0}, false},
        {{-1, 1000, 0}, true},    {{2001, 1000, 0}, true},  {{1000, 2700, 0}, false},
        {{1000, 2800, 0}, true},
    };
    RopeWorld r(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grab.X * 10 + c.grab.Y);
        r.rope->m_vGrabPoint = c.grab;
        EXPECT_EQ(c.out, r.rope->IsGrabPositionOutOfRope());
    }
}

} // namespace rope
} // namespace swingtest
