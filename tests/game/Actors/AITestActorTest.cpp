/*
 * Runs the actor made from run-time id 9993 and checks that a shared start counter holds back its
 * patrol, and that it then copies the patrol's position. TestStage loads an empty level, so the
 * actors manager can create the actor without any level records. The tests call Update themselves,
 * one call per frame, and compare the actor with the patrol tactic held in its m_pAI.
 */
#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_AITactics.h"
#include "CActorsManager.h"
#include "CEmptySceneNode.h"
#include "CGameObjectManager.h"
#include "CRandom.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

using zoz::core::vector3df;

namespace {

struct TestStage {
    CAIManager ai;
    TestStage()
    {
        ai.InitializeAIManagerByStep();
        fixtures::Bytes bytes = fixtures::LevelWriter().application({}).bytes();
        EXPECT_TRUE(ai.m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
        ai.m_pActorsManager->StartLoadActorsFromGameObjectManager();
        // The counter is static and outlives a stage, so without this reset the first actor's wait
        // would depend on which tests ran before.
        CActor_AITest::s_nStartCounter = 0;
    }
    CActor_AITest* spawn(const vector3df& at)
    {
        CActorBase* actor = ai.m_pActorsManager->CreateTempActor(9993);
        EXPECT_EQ(typeid(CActor_AITest), typeid(*actor));
        actor->m_vPosition = at;
        actor->m_pSceneNode = new zoz::scene::CEmptySceneNode(-1);
        actor->Initialize();
        // Update is called directly here, not through the manager, so the frame time is set once
        // by hand; each patrol update then adds 30 to elapsed.
        actor->m_fFrameTime = 30.0f;
        return static_cast<CActor_AITest*>(actor);
    }
};

TEST(AITestActor, TheFirstWaitsFiftyFramesAndALaterOneStartsAtOnce)
{
    TestStage stage;
    CActor_AITest* first = stage.spawn(vector3df(100, 0, 100));
    auto* patrol = static_cast<CActor_AITacticPatrol*>(first->m_pAI);
    EXPECT_EQ(CActor_AITacticPatrol::STATE_TURN, patrol->m_nState);
    EXPECT_EQ(1000, patrol->m_Param.radius);
    EXPECT_FLOAT_EQ(0.5f, patrol->m_Param.walkSpeed);
    EXPECT_FLOAT_EQ(0.05f, patrol->m_Param.turnSpeed);
    for (int frame = 1; frame < 50; ++frame) {
        first->Update();
        EXPECT_EQ(CActor_AITest::STATE_WAITING, first->m_nState) << frame;
        EXPECT_EQ(0, patrol->m_Param.elapsed);
    }
    // Update 50 changes the state and runs the patrol in the same call, so elapsed is already 30,
    // not 0.
    first->Update();
    EXPECT_EQ(CActor_AITest::STATE_RUNNING, first->m_nState);
    EXPECT_EQ(30, patrol->m_Param.elapsed);

    CActor_AITest* second = stage.spawn(vector3df(0, 0, 0));
    second->Update();
    EXPECT_EQ(CActor_AITest::STATE_RUNNING, second->m_nState);
    EXPECT_EQ(30, static_cast<CActor_AITacticPatrol*>(second->m_pAI)->m_Param.elapsed);
}

TEST(AITestActor, TheBarrelFollowsThePatrolWithoutTurning)
{
    CRandom random; // the patrol's waits end only on a lucky roll
    TestStage stage;
    // Starting at 50 skips the wait, so the patrol moves the barrel from the first frame.
    CActor_AITest::s_nStartCounter = 50;
    CActor_AITest* barrel = stage.spawn(vector3df(0, 0, 0));
    const zoz::core::quaternion still = barrel->m_pSceneNode->getRotation();
    auto* patrol = static_cast<CActor_AITacticPatrol*>(barrel->m_pAI);
    bool walked = false;
    for (int frame = 0; frame < 2000; ++frame) {
        barrel->Update();
        // Exact comparison works because the position is copied from the patrol to the actor and
        // on to the node within one Update.
        EXPECT_EQ(patrol->m_vCurrent, barrel->m_vPosition);
        EXPECT_EQ(barrel->m_vPosition, barrel->m_pSceneNode->getPosition());
        walked = walked || patrol->m_nState == CActor_AITacticPatrol::STATE_WALK;
    }
    EXPECT_TRUE(walked);
    EXPECT_GT(barrel->m_vPosition.getLength(), 1.0f);
    EXPECT_EQ(0, barrel->m_nRotY);
    EXPECT_TRUE(still == barrel->m_pSceneNode->getRotation());
    EXPECT_TRUE(barrel->m_pSceneNode->isVisible());
}

} // namespace
