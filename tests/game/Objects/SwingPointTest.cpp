// The swing point: the pendulum of radius 1000 that the hero grabs, pumps
// and leaves, frame by frame in both frame modes, carrying him along; and
// what it does on its own (resting, idling, unseen, over a hole, the leaves'
// clips).

#include "CActor_SwingPoint.h"
#include "ObjectTestWorld.h"

#include <cmath>
#include <vector>

namespace swingtest {
namespace pendulum {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

/// A swing point placed at the origin (its bob hangs at 1000, its anchor at
/// 2000) over the flat floor, shown, facing +z; and the hero, hanging from it
/// once grab() is called.
struct SwingWorld {
    explicit SwingWorld(int fpsMode, int type = 105) : w(fpsMode)
    {
        w.floor();
        point = &w.one<CActor_SwingPoint>(Record(type));
        World::inView(*point);
        w.hero->m_vPosition = vector3df(0, 0, 5000);
    }
    /// What the hero does when he takes hold: the grab offset, the state
    /// change and the pendulum's start.
    void grab()
    {
        w.hero->swingActor = point;
        w.hero->state = HERO_STATE_SWING;
        w.hero->grabOffset[0] = w.hero->grabOffset[1] = vector3df();
        point->EnterState(CActor_SwingPoint::STATE_SWINGING);
    }
    void frame() { World::frame(*point, ms()); }
    float ms() const { return w.ai->m_nAIFPSMode == 1 ? 30.0f : 60.0f; }

    World w;
    CActor_SwingPoint* point = nullptr;
};

TEST(SwingPoint, InitialisesHangingAThousandBelowItsAnchor)
{
    SwingWorld s(0);
    EXPECT_EQ(vector3df(0, 1000, 0), s.point->m_vPosition);
    EXPECT_EQ(vector3df(0, 2000, 0), s.point->m_vAnchor);
    EXPECT_EQ(CActor_SwingPoint::STATE_IDLE, s.point->m_nState);
    EXPECT_EQ(100.0f, s.point->GetSwingSize());
    EXPECT_TRUE(s.point->IsSwingActor());
    EXPECT_FALSE(s.point->IsRopeSwingActor());
    EXPECT_EQ((std::vector<std::string>{"Actors/rings.bdae", "Actors/shadow.bdae"}), s.w.models);
    // The shadow lies on the floor under it.
    EXPECT_EQ(10.0f, s.point->m_fShadowHeight);
}

TEST(SwingPoint, TheGrabbedPendulumSwingsOutAndBackByTheModesConstants)
{
    // The first frames after the grab without pumping, worked out from the
    // rules: entry speed 0.08 (0.04), the restoring pull amplitude / 50
    // within [0.001, 0.02] (divided by 2.2 with 30 ms frames), the amplitude
    // recorded at the turn.
    struct Row {
        float angle, speed, amplitude;
    };
    struct Mode {
        int fpsMode;
        std::vector<Row> rows;
    } modes[] = {
        {0,
         {{0.08f, 0.08f, 1.0f},
          {0.14f, 0.06f, 1.0f},
          {0.18f, 0.04f, 1.0f},
          {0.20f, 0.02f, 1.0f},
          {0.20f, 0.0f, 0.20f},
          {0.196f, -0.004f, 0.20f}}},
        {1,
         {{0.04f, 0.04f, 1.0f},
          {0.0709091f, 0.0309091f, 1.0f},
          {0.0927273f, 0.0218182f, 1.0f},
          {0.1054545f, 0.0127273f, 1.0f},
          {0.1090909f, 0.0036364f, 1.0f},
          {0.1036364f, -0.0054545f, 0.1036364f}}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.fpsMode);
        SwingWorld s(m.fpsMode);
        s.grab();
        for (size_t i = 0; i < m.rows.size(); ++i) {
            SCOPED_TRACE(i);
            s.frame();
            EXPECT_NEAR(m.rows[i].angle, s.point->m_fSwingAngle, 1e-5f);
            EXPECT_NEAR(m.rows[i].speed, s.point->m_fSwingAngleSpeed, 1e-5f);
            EXPECT_NEAR(m.rows[i].amplitude, s.point->m_fReversalAngle, 1e-5f);
            // The bob on its circle of 1000 about the anchor, in the plane of the facing.
            const vector3df arm = s.point->m_vPosition - s.point->m_vAnchor;
            EXPECT_NEAR(1000.0f, arm.getLength(), 1.0f);
            EXPECT_NEAR(1000.0f * std::sin(s.point->m_fSwingAngle), -arm.Z, 1.0f);
            EXPECT_NEAR(0.0f, arm.X, 1.0f);
        }
    }
}

TEST(SwingPoint, PumpedTheSwingGrowsToItsLimitAndLeftItDiesDownToRest)
{
    for (int fpsMode : {0, 1}) {
        SCOPED_TRACE(fpsMode);
        SwingWorld s(fpsMode);
        s.grab();
        // Pumped: the swing widens to the limit of 1.2 either way.
        float widest = 0, lowest = 0;
        for (int i = 0; i < 400; ++i) {
            s.point->AccelerateSwingAngleSpeed(1);
            s.frame();
            widest = std::max(widest, s.point->m_fSwingAngle);
            lowest = std::min(lowest, s.point->m_fSwingAngle);
            EXPECT_LE(std::fabs(s.point->m_fSwingAngleSpeed), fpsMode == 1 ? 0.1f : 0.15f);
        }
        // Up to the limit: the turns settle where the pumping and the speed limit balance.
        EXPECT_GT(widest, 1.1f);
        EXPECT_LE(widest, 1.2f);
        EXPECT_LT(lowest, -1.1f);
        EXPECT_GE(lowest, -1.2f);
        EXPECT_EQ(CActor_SwingPoint::STATE_SWINGING, s.point->m_nState);
        // The hero hangs under the bob: on the floor, his body 550 below it.
        EXPECT_NEAR(s.point->m_vPosition.X, s.w.hero->m_vPosition.X, 0.01f);
        EXPECT_NEAR(s.point->m_vPosition.Z, s.w.hero->m_vPosition.Z, 0.01f);
        EXPECT_EQ(0.0f, s.w.hero->m_vPosition.Y);
        EXPECT_NEAR(s.point->m_vPosition.Y - 550.0f, s.w.hero->bodyHeight, 0.01f);

        // Left alone: each swing on the positive side turns lower than the last.
        std::vector<float> turns;
        float last = s.point->m_fReversalAngle;
        int frames = 0;
        while (s.point->m_nState == CActor_SwingPoint::STATE_SWINGING && frames < 5000) {
            s.point->AccelerateSwingAngleSpeed(0);
            s.frame();
            ++frames;
            if (s.point->m_fReversalAngle != last)
                turns.push_back(last = s.point->m_fReversalAngle);
        }
        ASSERT_GT(turns.size(), 3u);
        for (size_t i = 1; i < turns.size() && turns[i] > 0.1f; ++i)
            EXPECT_LT(turns[i], turns[i - 1]);
        // At rest with the hero still on it: held still, no longer stepped.
        EXPECT_EQ(CActor_SwingPoint::STATE_HELD, s.point->m_nState);
        EXPECT_EQ(0.0f, s.point->m_fSwingAngle);
        EXPECT_EQ(0.0f, s.point->m_fSwingAngleSpeed);
        s.frame();
        EXPECT_EQ(0.0f, s.point->m_fSwingAngle);
        EXPECT_NEAR(1000.0f, s.point->m_vPosition.Y, 0.5f);
    }
}

TEST(SwingPoint, LetGoItSwingsDownOnItsOwnSwayingSlightly)
{
    SwingWorld s(0);
    s.grab();
    for (int i = 0; i < 30; ++i) {
        s.point->AccelerateSwingAngleSpeed(1);
        s.frame();
    }
    // The hero jumps off: the point goes idle.
    s.point->EnterState(CActor_SwingPoint::STATE_IDLE);
    s.w.hero->state = HERO_STATE_JUMP;
    const vector3df heroAt = s.w.hero->m_vPosition;
    float sway = 0;
    for (int i = 0; i < 3000 && s.point->m_fSwingAngle != 0.0f; ++i) {
        s.frame();
        sway = std::max(sway, std::fabs(s.point->m_fIdleSwayAngle));
    }
    EXPECT_EQ(0.0f, s.point->m_fSwingAngle);
    EXPECT_EQ(CActor_SwingPoint::STATE_IDLE, s.point->m_nState);
    EXPECT_EQ(heroAt, s.w.hero->m_vPosition) << "no longer carried";
    // The idle sway starts at 0.015 a frame and turns back by 0.003 a frame:
    // 0.012 + 0.009 + 0.006 + 0.003 at the most.
    EXPECT_NEAR(0.03f, sway, 1e-5f);
}

TEST(SwingPoint, CarriedOverAHoleTheHeroDropsOffInAJump)
{
    SwingWorld s(0);
    s.grab();
    s.w.hero->grabOffset[1] = vector3df(0, 0, 30000); // puts him past the floor's edge
    s.point->m_fSwingAngle = 0.4f;
    s.frame();
    ASSERT_FALSE(s.w.hero->states.empty());
    EXPECT_EQ(HERO_STATE_JUMP, s.w.hero->states.back().state);
    EXPECT_EQ(CActor_SwingPoint::STATE_IDLE, s.point->m_nState);
    EXPECT_NEAR(s.point->m_fSwingAngle * 100, s.w.hero->speed, 1e-3f);
}

TEST(SwingPoint, AnUnseenPointNeitherSwingsNorCountsAsMet)
{
    World w;
    w.floor();
    CActor_SwingPoint& point = w.one<CActor_SwingPoint>(Record(152));
    w.hero->m_vPosition = vector3df(0, 0, 100);
    point.m_fSwingAngle = 0.3f;
    for (int i = 0; i < 10; ++i)
        World::frame(point);
    EXPECT_EQ(0.3f, point.m_fSwingAngle);
    EXPECT_FALSE(point.IsVisiable());
    EXPECT_EQ(0, GetSettingInt(w.game->m_Setting, SETTING_MEET_SWING_POINT));
    // Seen, and within 4000 of the hero, it is met.
    World::inView(point);
    World::frame(point);
    EXPECT_NE(0.3f, point.m_fSwingAngle);
    EXPECT_EQ(1, GetSettingInt(w.game->m_Setting, SETTING_MEET_SWING_POINT));
}

/// A timeline that remembers the clips it was asked for.
class Clips : public zoz::scene::ITimelineController {
public:
    void setClip(zoz::s32 clip) override { clips.push_back(clip); }
    void setClip(const char*) override {}
    zoz::s32 getClipIndex(const char*) const override { return 0; }
    std::vector<int> clips;
};

TEST(SwingPoint, TheLeavesBendByAClipForEachSixDegreesOfTheirSwing)
{
    struct Case {
        float angle;
        int clip;
    } cases[] = {// Turned toward zero: clip 11 is never used.
                 {0.0f, 0}, {0.5f, 4}, {1.0472f, 10}, {1.2f, 10}, {-0.05f, 0}, {-0.2f, 12}, {-1.0472f, 21},
                 {-1.2f, 21}};
    SwingWorld s(0, 228);
    Clips* clips = new Clips;
    s.point->m_pTimeline = clips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        s.point->SetSwingAnimationByAngle(c.angle);
        EXPECT_EQ(c.clip, clips->clips.back());
    }
    s.point->m_pTimeline = nullptr;
    clips->drop();
}

} // namespace pendulum
} // namespace swingtest
