// The sample stage of the bundle loads step by step through the AI manager
// on the game's engine device and runs: the background holds the scene, sky
// and collision, the camera stands behind the hero on its route, and the
// frame clips the segments and moves the sky with the hero.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CCinematicManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CTavrixPhysics.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "GamePaths.h"
#include "ICameraSceneNode.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "Memory.h"
#include "SampleStage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace zoz;
using L = fixtures::SampleStageLayout;

namespace {

class StageThroughAIManager : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        char pattern[] = "/tmp/thorsk-ai-stage-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        for (const auto& [name, bytes] : fixtures::sampleStage()) {
            const std::filesystem::path path = std::filesystem::path(dir) / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", dir.c_str());
        holder.reset(new CZozDevice);
        ASSERT_NE(nullptr, CZozDevice::GetSceneManager());
        CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.c_str());
        game.reset(new CGame);
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
    }
    void TearDown() override
    {
        game.reset();
        holder.reset();
        g_AppDocumentPath[0] = '\0';
        std::filesystem::remove_all(dir);
        GLTest::TearDown();
    }
    /// Runs loading steps until one reports something other than -1.
    int load(int stage, int* steps)
    {
        ai->StartLoad(stage, 0);
        int result = -1;
        for (*steps = 0; result == -1 && *steps < 100; ++*steps)
            result = ai->UpdateLoadByStep();
        return result;
    }
    bool underRoot(scene::ISceneNode* node) const
    {
        for (scene::ISceneNode* child : CZozDevice::GetSceneManager()->getRootSceneNode()->getChildren())
            if (child == node)
                return true;
        return false;
    }

    std::string dir;
    std::unique_ptr<CZozDevice> holder;
    std::unique_ptr<CGame> game;
    CAIManager* ai = nullptr; // owned by the game
};

TEST_F(StageThroughAIManager, TheWorldIsCreatedAndLinkedWithTheBackground)
{
    CBackGround* bg = ai->m_pBackGround;
    ASSERT_NE(nullptr, bg);
    EXPECT_EQ(ai, bg->m_pAIManager);
    EXPECT_EQ(ai->m_pGameCamera, bg->m_pGameCamera);
    EXPECT_EQ(ai->m_pActorsManager, bg->m_pActorsManager);
    EXPECT_EQ(ai->m_pGameObjectManager, bg->m_pGameObjectManager);
    EXPECT_EQ(bg, ai->m_pGameCamera->m_pBackGround);
    EXPECT_EQ(bg, ai->m_pActorsManager->m_pBackGround);
    ai->InitializeAIManagerByStep();
    EXPECT_EQ(bg, ai->m_pBackGround); // made once
}

TEST_F(StageThroughAIManager, SampleStageLoadsAndRunsWithBackgroundAndCamera)
{
    int steps = 0;
    ASSERT_EQ(0, load(L::STAGE, &steps));
    // Steps 0 to 5, with the actor step once per record and once more to finish.
    EXPECT_GE(steps, 7);
    EXPECT_EQ(0, ai->m_pGameObjectManager->m_nLoading);

    CBackGround& bg = *ai->m_pBackGround;
    ASSERT_NE(nullptr, bg.m_pSceneNode);
    ASSERT_NE(nullptr, bg.m_pSkyNode);
    EXPECT_TRUE(underRoot(bg.m_pSceneNode));
    EXPECT_TRUE(underRoot(bg.m_pSkyNode));
    ASSERT_NE(nullptr, bg.m_pPhysics);
    int segments = 0;
    for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next)
        ++segments;
    EXPECT_EQ(L::SEGMENTS, segments);
    // Actors reach the ground through the background.
    float h = 0;
    EXPECT_TRUE(bg.GetHeight(100, 0, 1000, &h, nullptr, nullptr, nullptr, 0));
    EXPECT_FLOAT_EQ(0.0f, h);

    CGameCamera& camera = *ai->m_pGameCamera;
    CActor_Hero* hero = ai->m_pGameObjectManager->m_pHero;
    ASSERT_NE(nullptr, hero);
    EXPECT_EQ(hero, camera.m_pHero);
    ASSERT_EQ(L::ROUTE_NODES, camera.m_Routes[0].count);
    ASSERT_NE(nullptr, camera.m_pCurNode);
    EXPECT_EQ(camera.m_Routes[0].first, camera.m_pCurNode);
    ASSERT_NE(nullptr, camera.m_pCameraNode);
    scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    EXPECT_EQ(camera.m_pCameraNode, smgr->getActiveCamera());
    // The level object's start script opens the stage with its cinematic.
    EXPECT_EQ(CAMERAMODE_CINEMATIC, camera.m_nMode);

    // Frames: the hero walks along the route; the camera follows, the
    // segment around it is shown and the sky stays over the hero.
    hero->m_fFrameTime = 66.6667f;
    hero->speed = 40;
    for (int frame = 0; frame < 120; ++frame) {
        core::vector3df p = hero->m_vPosition + core::vector3df(40, 0, 0);
        if (p.X > L::STEP12_X - 100)
            break;
        hero->m_vPrevPosition = hero->m_vPosition;
        hero->m_vPosition = hero->groundPoint = hero->curPosition = p;
        ai->Update(66.0f);
    }
    EXPECT_GT(hero->m_vPosition.X, 1000.0f);
    EXPECT_EQ(hero->curPosition, bg.m_pSkyNode->getPosition());
    _BGSegmentNode* under = bg.FindNearestBGSegmentNode(hero->m_vPosition, 20000.0f);
    ASSERT_NE(nullptr, under);
    EXPECT_TRUE(under->node->isVisible());
    EXPECT_LT(camera.m_pCameraNode->getPosition().X, hero->m_vPosition.X);
    smgr->drawAll();
    ai->Render();

    // Releasing empties the scene and lets the stage's cinematics go with its
    // actors; the owned objects stay for the next stage.
    ai->Release();
    EXPECT_EQ(0, ai->m_pCinematicManager->GetCount());
    ai->m_pGameObjectManager->ReleaseManager();
    EXPECT_EQ(nullptr, bg.m_pSceneNode);
    EXPECT_EQ(nullptr, bg.m_pPhysics);
    EXPECT_EQ(&bg, ai->m_pBackGround);
}

TEST_F(StageThroughAIManager, LoadingTheStageAgainReplacesTheScene)
{
    int steps = 0;
    ASSERT_EQ(0, load(L::STAGE, &steps));
    scene::ISceneNode* first = ai->m_pBackGround->m_pSceneNode;
    first->grab();
    ASSERT_EQ(0, load(L::STAGE, &steps));
    EXPECT_NE(nullptr, ai->m_pBackGround->m_pSceneNode);
    EXPECT_FALSE(underRoot(first));
    first->drop();
    int segments = 0;
    for (_BGSegmentNode* s = ai->m_pBackGround->m_pSegments; s; s = s->next)
        ++segments;
    EXPECT_EQ(L::SEGMENTS, segments);
    EXPECT_EQ(L::ROUTE_NODES, ai->m_pGameCamera->m_Routes[0].count);
}

} // namespace
