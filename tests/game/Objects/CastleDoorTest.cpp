// The castle gate: its cycle of rise, open frames, slam, shut frames and
// unlock as tables over frames at 60 and 30 ms, the crush on every frame of
// the slam, the dust and the shake, the pause beyond 10000 from the hero,
// and the gate a cinematic drives.

#include "CActor_CastleDoor.h"
#include "DoorTestWorld.h"

#include <utility>

namespace doortest {
namespace {

/// Castle-door dust that remembers where it was played.
class Dust : public CSfxCastleDoorParticle {
public:
    void Play(const vector3df& p, const vector3df& d, bool) override
    {
        played.push_back(p);
        directions.push_back(d);
    }
    std::vector<vector3df> played, directions;
};

struct Gate {
    Stage s;
    CActor_CastleDoor* door = nullptr;
    Dust* dust[4] = {};

    /// A gate at (0, 0, 5000) of the mode, open frames and shut frames; the
    /// hero stands in it.
    Gate(int fpsMode, int mode, int openFrames, int shutFrames) : s(fpsMode)
    {
        for (int i = 0; i < 4; ++i) {
            delete s.w.fx->m_pParticles[58 + i];
            s.w.fx->m_pParticles[58 + i] = dust[i] = new Dust;
        }
        door = &s.w.one<CActor_CastleDoor>(Record(67, {0, 0, -5000}, {0, mode, openFrames, shutFrames}));
        s.w.hero->m_vPosition = door->m_vPosition;
    }
    size_t dustPlayed() const { return dustPoints().size(); }
    /// Where each dust was played, and along what.
    std::vector<std::pair<vector3df, vector3df>> dustPoints() const
    {
        std::vector<std::pair<vector3df, vector3df>> all;
        for (const Dust* d : dust)
            for (size_t i = 0; i < d->played.size(); ++i)
                all.push_back({d->played[i], d->directions[i]});
        return all;
    }
};

TEST(CastleDoor, CyclesThroughItsStatesCountingFramesNotMilliseconds)
{
    using D = CActor_CastleDoor;
    struct Case {
        int fpsMode;
        /// The frames at which the gate enters its next states, from its rise at the start.
        std::vector<std::pair<int, int>> changes;
        /// Hits the hero standing in the gate takes in one slam.
        size_t hitsPerSlam;
    } cases[] = {
        // 60 ms frames: a clip of 1000 ms ends after 17 frames and the next
        // frame sees it; 5 open frames, 3 shut frames.
        {0,
         {{18, D::STATE_OPEN}, {23, D::STATE_SLAMMING}, {40, D::STATE_SHUT}, {43, D::STATE_UNLOCKING},
          {60, D::STATE_RISING}, {77, D::STATE_OPEN}, {82, D::STATE_SLAMMING}},
         17},
        // 30 ms frames: the clips take 34 frames, the counted phases as many frames as before.
        {1,
         {{35, D::STATE_OPEN}, {40, D::STATE_SLAMMING}, {74, D::STATE_SHUT}, {77, D::STATE_UNLOCKING},
          {111, D::STATE_RISING}, {145, D::STATE_OPEN}, {150, D::STATE_SLAMMING}},
         34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode);
        Gate g(c.fpsMode, D::MODE_CYCLING, 5, 3);
        std::vector<std::pair<int, int>> changes;
        std::vector<size_t> hitsAtChange;
        int state = g.door->m_nState;
        EXPECT_EQ(D::STATE_RISING, state);
        for (int frame = 1; frame <= c.changes.back().first; ++frame) {
            g.s.frame(*g.door);
            if (g.door->m_nState != state) {
                state = g.door->m_nState;
                changes.push_back({frame, state});
                hitsAtChange.push_back(g.s.w.hero->hits.size());
            }
        }
        EXPECT_EQ(c.changes, changes);
        ASSERT_EQ(c.changes.size(), hitsAtChange.size());
        // Crushed on every frame of the first slam, the one that shuts included; never else.
        EXPECT_EQ(0u, hitsAtChange[1]);
        EXPECT_EQ(c.hitsPerSlam, hitsAtChange[2]);
        EXPECT_EQ(c.hitsPerSlam, hitsAtChange.back());
        for (const ATTACK_PARAM& hit : g.s.w.hero->hits) {
            EXPECT_EQ(7, hit.kind);
            EXPECT_EQ(1000, hit.damage);
            EXPECT_EQ(g.door, hit.attacker);
        }
        // The open phase lasts its five frames: half as long in real time at 30 ms.
        const int openMs = (changes[1].first - changes[0].first) * (int)g.s.ms();
        EXPECT_EQ(c.fpsMode == 1 ? 150 : 300, openMs);
        // Every slam raises dust at the gate, along z, and shakes the near hero's view.
        EXPECT_EQ(2u, g.dustPlayed());
        for (const auto& [at, along] : g.dustPoints()) {
            EXPECT_EQ(g.door->m_vPosition, at);
            EXPECT_EQ(vector3df(0, 0, 1), along);
        }
        EXPECT_TRUE(g.s.w.fx->m_Shake.bEnvelopeOn);
        EXPECT_EQ(10, g.s.w.fx->m_Shake.nEnvelopePeak);
        EXPECT_EQ(4, g.s.w.fx->m_Shake.nEnvelopeHold);
        EXPECT_EQ(12, g.s.w.fx->m_Shake.nEnvelopeRelease);
    }
}

TEST(CastleDoor, ShakesOnlyAHeroWithinTwoThousandButRaisesDustAlways)
{
    for (float away : {1999.0f, 2000.0f, 9000.0f}) {
        Gate g(0, CActor_CastleDoor::MODE_CYCLING, 0, 0);
        g.s.w.hero->m_vPosition = g.door->m_vPosition + vector3df(away, 0, 0);
        g.door->EnterState(CActor_CastleDoor::STATE_OPEN);
        g.s.frame(*g.door);
        EXPECT_EQ(CActor_CastleDoor::STATE_SLAMMING, g.door->m_nState) << "no open frames: it slams at once";
        EXPECT_EQ(1u, g.dustPlayed()) << away;
        EXPECT_EQ(away < 2000.0f, g.s.w.fx->m_Shake.bEnvelopeOn) << away;
        EXPECT_TRUE(g.s.w.hero->hits.empty()) << "the hero stands clear of the gate";
    }
}

TEST(CastleDoor, BeyondTenThousandFromTheHeroItHidesAndItsCyclePauses)
{
    for (float away : {10000.0f, 10001.0f}) {
        Gate g(0, CActor_CastleDoor::MODE_CYCLING, 5, 3);
        g.door->EnterState(CActor_CastleDoor::STATE_OPEN);
        g.s.w.hero->m_vPosition = g.door->m_vPosition + vector3df(0, 0, away);
        for (int i = 0; i < 10; ++i)
            g.s.frame(*g.door);
        const bool near = away <= 10000.0f;
        EXPECT_EQ(near, g.door->IsVisiable()) << away;
        EXPECT_EQ(near ? 1 : 0, g.door->m_bInView);
        EXPECT_EQ(near ? CActor_CastleDoor::STATE_SLAMMING : CActor_CastleDoor::STATE_OPEN, g.door->m_nState) << away;
        // The hero comes near: the far gate takes up its count where it left it.
        g.s.w.hero->m_vPosition = g.door->m_vPosition + vector3df(0, 0, 9000);
        if (!near) {
            EXPECT_EQ(0, g.door->m_nOpenCounter);
            for (int i = 0; i < 4; ++i)
                g.s.frame(*g.door);
            EXPECT_EQ(CActor_CastleDoor::STATE_OPEN, g.door->m_nState);
            g.s.frame(*g.door);
            EXPECT_EQ(CActor_CastleDoor::STATE_SLAMMING, g.door->m_nState);
        }
    }
}

TEST(CastleDoor, ACinematicGateMovesOnlyWhenACinematicSetsItsState)
{
    using D = CActor_CastleDoor;
    Gate g(0, D::MODE_CINEMATIC, 2, 2);
    EXPECT_EQ(D::MODE_CINEMATIC, g.door->m_nMode);
    g.s.w.hero->m_vPosition += vector3df(5000, 0, 0);
    auto run = [&g](int frames) {
        for (int i = 0; i < frames; ++i)
            g.s.frame(*g.door);
        return g.door->m_nState;
    };
    EXPECT_EQ(D::STATE_RISING, run(60)) << "its rise never ends by itself";
    g.door->SetCinematicActorState(7);
    EXPECT_EQ(D::STATE_RISING, g.door->m_nState);
    g.door->SetCinematicActorState(0);
    EXPECT_EQ(D::STATE_OPEN, g.door->m_nState);
    EXPECT_EQ(D::STATE_SLAMMING, run(2));
    EXPECT_EQ(D::STATE_SHUT, run(18));
    EXPECT_EQ(D::STATE_SHUT, run(60)) << "and it stays shut";
    g.door->SetCinematicActorState(1);
    EXPECT_EQ(D::STATE_UNLOCKING, g.door->m_nState);
    EXPECT_EQ(D::STATE_RISING, run(18));
    EXPECT_EQ(D::STATE_RISING, run(60));
}

TEST(CastleDoor, ItsModeIsZeroOrOneAndItsBodyFollowsTheGate)
{
    for (const auto& [property, mode] : {std::pair<int, int>{0, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        Gate g(0, property, 1, 1);
        EXPECT_EQ(mode, g.door->m_nMode) << property;
    }
    Gate g(0, CActor_CastleDoor::MODE_CYCLING, 1, 1);
    ASSERT_NE(nullptr, g.door->m_pPhysicsGeom);
    Stage::node(*g.door, "Dummy01")->setPosition(vector3df(0, 3100, 0));
    g.s.frame(*g.door);
    EXPECT_EQ(g.door->m_vPosition + vector3df(0, 3100, 0), g.door->m_pPhysicsGeom->m_vPosition);
    ASSERT_NE(nullptr, g.door->GetAttackBox());
    EXPECT_FLOAT_EQ(2100.0f, g.door->GetAttackBox()->MinEdge.Y) << "a gate risen above the hero";
    EXPECT_TRUE(g.door->m_bNoCameraClip);
}

} // namespace
} // namespace doortest
