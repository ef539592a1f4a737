// The status blob of a stage of platforms, saved and loaded back: only the
// platforms that wait for the hero keep a record, and loading it puts each
// one saved at rest back on its first point, whatever the stage did since.

#include "CActor_Platform.h"
#include "CActor_PlatformRaft.h"
#include "PlatformTestWorld.h"

namespace platformtest {

namespace {

/// A stage whose status file goes to a documents folder of its own.
class PlatformsStatusSave : public objecttest::StatusFolderTest {
protected:
    PlatformsStatusSave() : StatusFolderTest("platforms") {}

    RideWorld r;
};

enum { WAITING, ALWAYS, RAFT, JUMPER, STILL };

} // namespace

TEST_F(PlatformsStatusSave, OnlyWaitingPlatformsKeepARecordAndComeBackAtRest)
{
    r.w.load({OnPath(37, {0, 300, 0}, {0, 0, 0, 100}, 0), OnPath(37, {0, 300, 3000}, {0, 0, 1, 100}, 2),
              Record(151, {3000, 0, 0}, {0, 0, 50}), Record(54, {6000, 0, 0}),
              Record(37, {-3000, 300, 0}, {0, 0, 0, 100})},
             {Point(0, {0, 300, 0}, 1), Point(1, {1000, 300, 0}, -1), Point(2, {0, 300, 3000}, 3),
              Point(3, {1000, 300, 3000}, -1)});
    r.w.db().m_nCurrentStage = 0;
    std::vector<CActorBase*> all;
    for (int i = WAITING; i <= STILL; ++i) {
        all.push_back(r.w.actors().FindActor(i));
        World::inView(*all.back());
    }
    r.w.actors().InitiaSavedStatusBuffer();
    EXPECT_EQ(40u, r.w.actors().m_ActorBlocks.size()) << "the two waiting platforms, 20 bytes each";
    r.w.actors().SaveStatus();

    // The stage plays on: the hero rides the first platform away, the one
    // moving from the start goes on, the raft is held.
    auto frame = [&] {
        r.hero.speed = 0;
        r.hero.MoveHero();
        for (CActorBase* a : all)
            if (a->IsActivate())
                World::frame(*a, r.ms());
    };
    frame();
    r.place(vector3df(100, 300, 0));
    for (int f = 0; f < 8; ++f)
        frame();
    auto& waiting = r.w.at<CActor_Platform>(WAITING);
    auto& always = r.w.at<CActor_Platform>(ALWAYS);
    ASSERT_EQ(1, waiting.m_nMoving);
    ASSERT_GT(waiting.m_vPosition.X, 0.0f);
    const float alwaysAt = always.m_vPosition.X;
    r.w.at<CActor_PlatformRaft>(RAFT).METHOD_ACTIVATE(0);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(r.w.actors().LoadStatus());
        EXPECT_EQ(0, waiting.m_nMoving);
        EXPECT_EQ(CActor_Platform::STATE_REST, waiting.m_nState);
        EXPECT_FLOAT_EQ(0.0f, waiting.m_vPosition.X);
        EXPECT_EQ(nullptr, waiting.m_Passenger.hero);
        EXPECT_FLOAT_EQ(alwaysAt, always.m_vPosition.X) << "it keeps no record";
        EXPECT_EQ(CActor_PlatformRaft::STATE_HELD, r.w.at<CActor_PlatformRaft>(RAFT).m_nState);
        EXPECT_FLOAT_EQ(-3000.0f, r.w.at<CActor_Platform>(STILL).m_vPosition.X);
    }
}

} // namespace platformtest
