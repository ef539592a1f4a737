// The status blob of a stage of traps, saved at a checkpoint and loaded
// back: the carriage stopped at the end of its path and the started rotor
// keep records; every other trap takes none of the blob, and the roller
// emitter switches off the rollers it threw.

#include "CActor_Emitter.h"
#include "CActor_RollObject.h"
#include "CActor_RotateShield.h"
#include "TrapTestSupport.h"

namespace traptest {
namespace {

enum { CARRIAGE, BOULDER, EMITTER, ROTOR, SPEAR, SHORT_SPEAR, PIT, THROWER, DROPPER, TRAP_COUNT };

/// A stage of traps whose status file goes to a documents folder of its own.
class TrapsStatusSave : public objecttest::StatusFolderTest {
protected:
    TrapsStatusSave() : StatusFolderTest("traps") {}

    /// Every trap, in the camera's view, on a path whose first way point is "WayPoint4".
    static void LoadTraps(World& w)
    {
        AddFirePool(w);
        fixtures::LevelActor carriage = Record(27, {0, 0, 0}, {0, 2, 4000, 10});
        carriage.wayPoint = 0;
        fixtures::LevelActor boulder = Record(33, {0, 0, 0}, {0, 0, 150, 10});
        boulder.wayPoint = 0;
        fixtures::LevelActor thrower = Record(86, {-1000, 1000, 0}, {0, 30});
        thrower.wayPoint = 0;
        w.load({carriage, boulder, Record(46, {0, 0, 0}, {0, 1, 2, 0, 5, 4, 1000000, 0, -1, 0, 0, 0, 0, 0}),
                Record(117, {0, 0, 1500}, {0, 0, 2000, 0, 3}), Record(180, {-1500, 0, 0}, {0, 0, 120, 300, 0}),
                Record(192, {500, 0, 0}, {0, 1, 0, 100, 100}), Record(138, {1000, 0, 0}, {0, 100, 0, 0, 10}),
                thrower, Record(201, {0, 3000, 0}, {0, 0, 0, 120})},
               Chain({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}, {"WayPoint4"}));
        for (int i = 0; i < TRAP_COUNT; ++i)
            World::inView(*w.actors().FindActor(i));
        w.db().m_nCurrentStage = 0;
        w.actors().InitiaSavedStatusBuffer();
    }
    /// Every trap set going, then frames of the stage.
    static void PlayOn(World& w, int frames)
    {
        std::vector<CActorBase*> traps;
        for (int i = 0; i < TRAP_COUNT; ++i) {
            traps.push_back(w.actors().FindActor(i));
            traps.back()->METHOD_ACTIVATE(1);
        }
        w.at<CActor_RotateShield>(ROTOR).m_bAnimEnded = 1;
        for (int f = 0; f < frames; ++f)
            w.stageFrame(traps);
    }

    World w;
};

} // namespace

TEST_F(TrapsStatusSave, TheStoppedCarriageAndTheStartedRotorComeBackAndTheRestTakeNothing)
{
    LoadTraps(w);
    // The carriage's and the rotor's 20 bytes; the others save nothing.
    EXPECT_EQ(40u, w.actors().m_ActorBlocks.size());
    PlayOn(w, 10);
    CActor_RollObject& carriage = w.at<CActor_RollObject>(CARRIAGE);
    ASSERT_TRUE(carriage.m_bStoppedAtEnd);
    ASSERT_EQ(vector3df(2000, 0, 0), carriage.m_vPosition);
    ASSERT_NE(CActor_RotateShield::STATE_IDLE, w.at<CActor_RotateShield>(ROTOR).m_nState);
    ASSERT_FALSE(TempActors(w, CActor_RollObject::TYPE_LOG).empty());
    w.actors().SaveStatus();

    // Continued from the checkpoint: a fresh stage takes the file.
    World v;
    LoadTraps(v);
    ASSERT_TRUE(v.actors().LoadStatusFromFile(1));
    ASSERT_TRUE(v.actors().LoadStatus());
    CActor_RollObject& restored = v.at<CActor_RollObject>(CARRIAGE);
    EXPECT_TRUE(restored.IsActivate());
    EXPECT_EQ(CActor_RollObject::ROLL_OBJECT_STATE_STOPPED, restored.m_nState);
    EXPECT_EQ(vector3df(2000, 0, 0), restored.m_vPosition);
    EXPECT_NE(nullptr, restored.m_pPhysicsGeom);
    EXPECT_EQ(CActor_RotateShield::STATE_UNFOLDING, v.at<CActor_RotateShield>(ROTOR).m_nState);
    EXPECT_FALSE(v.at<CActor_RollObject>(BOULDER).IsActivate()) << "a boulder saves nothing: it waits";

    // A respawn on the played stage: the emitter is idle and its rollers off.
    CActor_Emitter& emitter = w.at<CActor_Emitter>(EMITTER);
    ASSERT_EQ(CActor_Emitter::STATE_BUSY, emitter.m_nState);
    const std::vector<CActor_RollObject*> logs = TempActors<CActor_RollObject>(w, CActor_RollObject::TYPE_LOG);
    ASSERT_TRUE(w.actors().LoadStatus());
    EXPECT_EQ(CActor_Emitter::STATE_IDLE, emitter.m_nState);
    for (CActor_RollObject* log : logs)
        EXPECT_FALSE(log->IsActivate());
    w.stageFrame();
    w.stageFrame();
    EXPECT_TRUE(TempActors(w, CActor_RollObject::TYPE_LOG).empty()) << "deleted, with nothing pointing at them";
}

} // namespace traptest
