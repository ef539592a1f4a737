// The status blob of a stage of gates, switches and ogres, saved at a
// checkpoint and loaded back after the stage played on: the switch back at
// rest, the gates shut, the sliding door closed, the caged ogre caged again
// and the cage hanging; what is not saved stays as play left it.

#include "CActor_CastleDoor.h"
#include "CActor_OgreCage.h"
#include "CActor_Ogres.h"
#include "CActor_PrisonDoor.h"
#include "CActor_PrisonSwitch.h"
#include "CActor_QTEReactor.h"
#include "CActor_SildeDoor.h"
#include "CActor_SwitchDoor.h"
#include "DoorTestWorld.h"

namespace doortest {
namespace {

enum { SWITCH, PRISON, STONE, SLIDE, CASTLE, QTE, WALKER, CAGED, CAGE };

/// The stage, its status file in a documents folder of its own.
class DoorsStatusSave : public objecttest::StatusFolderTest {
protected:
    DoorsStatusSave() : StatusFolderTest("doors") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StatusFolderTest::SetUp());
        fixtures::LevelWayPoint a, b;
        a.id = 0;
        a.next = 1;
        b.id = 1;
        b.position = {3000, 0, 0};
        fixtures::LevelActor walker = Record(186, {0, 0, 0}, {0, CActor_Ogres::MODE_WALKER});
        walker.wayPoint = 0;
        s.w.load({Record(114, {0, 0, 0}), Record(113, {0, 0, -2000}), Record(188, {0, 0, -4000}),
                  Record(245, {0, 0, -6000}), Record(67, {0, 0, -8000}, {0, 0, 5, 5}), Record(232, {0, 0, 0}), walker,
                  Record(186, {500, 0, 500}, {0, CActor_Ogres::MODE_CAGED}), Record(264, {0, 1000, 3000}, {0, 1})},
                 {a, b});
        s.w.db().m_nCurrentStage = 0;
        s.w.actors().InitiaSavedStatusBuffer();
    }
    template <class T>
    T& at(int i)
    {
        return s.w.at<T>(i);
    }
    Stage s;
};

TEST_F(DoorsStatusSave, WhatWasShutOrWaitingComesBackAndTheRestStaysAsPlayLeftIt)
{
    // Switch, prison door, stone door, caged ogre and cage keep 20 bytes each.
    EXPECT_EQ(100u, s.w.actors().m_ActorBlocks.size());
    at<CActor_PrisonSwitch>(SWITCH).m_vPosition = vector3df(10, 0, 10);
    s.w.actors().SaveStatus();

    // The stage plays on: the switch flipped and its script run, every door
    // opened, the castle gate slammed, the caged ogre freed, the cage dropped.
    CActor_PrisonSwitch& sw = at<CActor_PrisonSwitch>(SWITCH);
    sw.EnterState(CActor_PrisonSwitch::STATE_FLIPPED);
    sw.m_bEventFired = true;
    sw.m_vPosition = vector3df(99, 0, 99);
    CActor_PrisonDoor& prison = at<CActor_PrisonDoor>(PRISON);
    prison.METHOD_ACTIVATE(1);
    CActor_SwitchDoor& stone = at<CActor_SwitchDoor>(STONE);
    stone.METHOD_ACTIVATE(1);
    stone.METHOD_ACTIVATE(3000);
    CActor_SildeDoor& slide = at<CActor_SildeDoor>(SLIDE);
    slide.METHOD_ACTIVATE(1);
    CActor_CastleDoor& castle = at<CActor_CastleDoor>(CASTLE);
    castle.EnterState(CActor_CastleDoor::STATE_SHUT);
    CActor_Ogres& walker = at<CActor_Ogres>(WALKER);
    walker.EnterState(CActor_Ogres::STATE_WAIT);
    CActor_Ogres& caged = at<CActor_Ogres>(CAGED);
    caged.METHOD_ACTIVATE(1);
    caged.EnterState(CActor_Ogres::STATE_CARRY);
    CActor_OgreCage& cage = at<CActor_OgreCage>(CAGE);
    const vector3df cageAt = cage.m_vPosition;
    cage.METHOD_ACTIVATE(1);
    s.watch(cage);
    s.frameUntil(cage, [&] { return cage.m_nState == CActor_OgreCage::STATE_OPEN; });
    ASSERT_EQ(CActor_OgreCage::STATE_OPEN, cage.m_nState);

    // A respawn at the checkpoint.
    ASSERT_TRUE(s.w.actors().LoadStatusFromFile(1));
    ASSERT_TRUE(s.w.actors().LoadStatus());
    EXPECT_EQ(CActor_PrisonSwitch::STATE_IDLE, sw.m_nState);
    EXPECT_FALSE(sw.m_bEventFired);
    EXPECT_EQ(vector3df(10, 0, 10), sw.m_vPosition);
    EXPECT_EQ(CActor_PrisonDoor::STATE_SHUT, prison.m_nState);
    EXPECT_EQ(CActor_SwitchDoor::STATE_CLOSED, stone.m_nState);
    EXPECT_FALSE(stone.m_bCloseArmed);
    EXPECT_EQ(CActor_SildeDoor::STATE_CLOSED, slide.m_nState);
    EXPECT_EQ(CActor_CastleDoor::STATE_SHUT, castle.m_nState) << "the castle gate keeps no record";
    EXPECT_EQ(CActor_Ogres::STATE_WAIT, walker.m_nState) << "nor does the walker";
    EXPECT_EQ(CActor_Ogres::STATE_ROUSED, caged.m_nState);
    EXPECT_FALSE(caged.IsActivate()) << "caged again";
    EXPECT_EQ(CActor_OgreCage::STATE_WAITING, cage.m_nState);
    EXPECT_EQ(cageAt, cage.m_vPosition);
    EXPECT_TRUE(at<CActor_QTEReactor>(QTE).IsActivate());
}

TEST_F(DoorsStatusSave, ARecordOfAStateThatIsNotRestoredLeavesTheObjectAsItIs)
{
    // Saved open, flipping, freed and fallen.
    CActor_PrisonSwitch& sw = at<CActor_PrisonSwitch>(SWITCH);
    sw.EnterState(CActor_PrisonSwitch::STATE_FLIPPING);
    CActor_PrisonDoor& prison = at<CActor_PrisonDoor>(PRISON);
    prison.EnterState(CActor_PrisonDoor::STATE_OPEN);
    CActor_SwitchDoor& stone = at<CActor_SwitchDoor>(STONE);
    stone.EnterState(CActor_SwitchDoor::STATE_OPEN);
    CActor_Ogres& caged = at<CActor_Ogres>(CAGED);
    caged.METHOD_ACTIVATE(1);
    caged.EnterState(CActor_Ogres::STATE_WAIT);
    CActor_OgreCage& cage = at<CActor_OgreCage>(CAGE);
    cage.EnterState(CActor_OgreCage::STATE_OPEN);
    s.w.actors().SaveStatus();

    sw.EnterState(CActor_PrisonSwitch::STATE_FLIPPED);
    prison.EnterState(CActor_PrisonDoor::STATE_SLAMMING);
    stone.EnterState(CActor_SwitchDoor::STATE_CLOSING);
    caged.EnterState(CActor_Ogres::STATE_THROW);
    cage.m_vPosition.Y = -50;
    ASSERT_TRUE(s.w.actors().LoadStatusFromFile(1));
    ASSERT_TRUE(s.w.actors().LoadStatus());
    EXPECT_EQ(CActor_PrisonSwitch::STATE_FLIPPED, sw.m_nState);
    EXPECT_EQ(CActor_PrisonDoor::STATE_SLAMMING, prison.m_nState) << "open is restored only on a door that starts open";
    EXPECT_EQ(CActor_SwitchDoor::STATE_CLOSING, stone.m_nState);
    EXPECT_EQ(CActor_Ogres::STATE_THROW, caged.m_nState);
    EXPECT_TRUE(caged.IsActivate());
    EXPECT_EQ(-50.0f, cage.m_vPosition.Y);
}

} // namespace
} // namespace doortest
