/*
 * Checks how the AI manager builds its world, runs frames over the actors, switches frame rate
 * mode and lets everything go again. Two tests use a World, which holds a game, its manager and
 * three counting actors put straight into the actor list; the counters then show which calls
 * reached which actor. The last test drives a bare manager through creation, a failing load and
 * release.
 */
#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorsManager.h"
#include "CCinematicManager.h"
#include "CGameCamera.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "LevelWriter.h"
#include "Memory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Replaces the actor's work with counters, so a test sees just the calls the manager passes on.
// Update also keeps the frame time, which must have been set on the actor before the call.
class CountingActor : public CActorBase {
public:
    void UpdateConstantWithAIFPSMode() override { ++rescales; }
    void Update() override
    {
        ++updates;
        lastFrame = m_fFrameTime;
    }
    void Render() override { ++renders; }
    int rescales = 0, updates = 0, renders = 0;
    float lastFrame = 0.0f;
};

struct World {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CountingActor* actors[3] = {};

    // The device is set before the mode tests need it, and the actors manager exists only after
    // InitializeAIManagerByStep, so the actors can be added only then.
    World()
    {
        game->m_pDevice = GAME_NEW CDevice;
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        fixtures::Bytes bytes = fixtures::LevelWriter().application({}).bytes();
        EXPECT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(bytes.data(), bytes.size(), "Design.lev"));
        CActorsManager& m = *ai->m_pActorsManager;
        m.StartLoadActorsFromGameObjectManager();
        // Three run-time actors: active, inactive, and active with flag 2.
        const int active[3] = {1, 0, 2};
        for (int i = 0; i < 3; ++i) {
            actors[i] = new CountingActor;
            actors[i]->m_bActive = active[i];
            actors[i]->m_nRemoveDelay = 100;
            // The actors bypass the level loader, so the array and both counts are kept in step by
            // hand.
            m.m_ppActors[m.m_nActorCount++] = actors[i];
            ++m.m_nTempActorCount;
        }
    }
};

TEST(AIManager, FrameRateModesSetTheIntervalAndTellTheActiveActors)
{
    World w;
    const struct {
        int mode;
        // Mode 0 runs at interval 60, while 1, 2 and -1 share 30. Ending on 0 shows that the
        // change can be undone.
        int interval;
        int deviceClass;
    } steps[] = {{0, 60, 1}, {1, 30, 2}, {2, 30, 2}, {-1, 30, 2}, {0, 60, 1}};
    int told = 0;
    for (const auto& s : steps) {
        w.ai->SetAIFPSMode(s.mode);
        // The active actor is told on each call, even when the interval stays the same, as from
        // mode 1 to 2.
        ++told;
        EXPECT_EQ(s.mode, w.ai->m_nAIFPSMode);
        EXPECT_EQ(s.interval, w.game->m_nFrameInterval) << s.mode;
        EXPECT_EQ(s.deviceClass, w.game->m_pDevice->m_nDeviceClass) << s.mode;
        EXPECT_EQ(told, w.actors[0]->rescales);
        EXPECT_EQ(0, w.actors[1]->rescales);
        EXPECT_EQ(0, w.actors[2]->rescales); // active, but not exactly 1
    }
    EXPECT_FALSE(w.ai->Is2GDevice());
}

TEST(AIManager, TheFrameUpdatesAndDrawsTheRunTimeActorsAndReleaseEmptiesTheStage)
{
    World w;
    w.ai->Update(30.0f);
    w.ai->Update(60.0f);
    // The inactive actor counts here as well: updating and drawing do not go by m_bActive as the
    // mode change does.
    for (CountingActor* a : w.actors) {
        EXPECT_EQ(2, a->updates);
        EXPECT_FLOAT_EQ(60.0f, a->lastFrame);
    }
    w.ai->Render();
    for (CountingActor* a : w.actors)
        EXPECT_EQ(1, a->renders);
    w.ai->Release();
    EXPECT_EQ(0, w.ai->m_pActorsManager->m_nActorCount);
    EXPECT_EQ(nullptr, w.ai->m_pActorsManager->FindActor(0));
    EXPECT_NE(nullptr, w.ai->m_pGameObjectManager); // the owned objects stay
    // With the stage empty, a frame must still run without an actor to work on.
    w.ai->Update(30.0f);
    w.ai->Render();
}

TEST(AIManager, InitializingCreatesAndLinksTheWorldOnceAndReleasingDeletesIt)
{
    std::unique_ptr<CGame> game(new CGame);
    CAIManager ai;
    EXPECT_EQ(1, ai.m_nAIFPSMode);
    EXPECT_EQ(nullptr, ai.m_pActorsManager);
    EXPECT_EQ(0, ai.InitializeAIManagerByStep());
    CActorsManager* actors = ai.m_pActorsManager;
    CGameObjectManager* objects = ai.m_pGameObjectManager;
    ASSERT_NE(nullptr, actors);
    ASSERT_NE(nullptr, objects);
    ASSERT_NE(nullptr, ai.m_pGameCamera);
    ASSERT_NE(nullptr, ai.m_pCinematicManager);
    EXPECT_EQ(&ai, actors->m_pAIManager);
    EXPECT_EQ(objects, actors->m_pGameObjectManager);
    EXPECT_EQ(ai.m_pGameCamera, actors->m_pGameCamera);
    EXPECT_EQ(ai.m_pCinematicManager, actors->m_pCinematicManager);
    EXPECT_EQ(&ai, objects->m_pAIManager);
    EXPECT_EQ(ai.m_pCinematicManager, objects->m_pCinematicManager);
    EXPECT_EQ(&ai, ai.m_pCinematicManager->m_pAIManager);

    // A second call keeps the objects it made.
    EXPECT_EQ(0, ai.InitializeAIManagerByStep());
    EXPECT_EQ(actors, ai.m_pActorsManager);
    EXPECT_EQ(objects, ai.m_pGameObjectManager);

    // A stage that is not there fails in the steps, never in StartLoad.
    EXPECT_EQ(0, ai.StartLoad(63, 0));
    // -1 means that loading goes on. The limit of 20 steps keeps a load that never ends from
    // hanging the test.
    int result = -1;
    for (int frame = 0; frame < 20 && result == -1; ++frame)
        result = ai.UpdateLoadByStep();
    // The value is too large for int, so the cast makes it negative, distinct from both -1 and 0.
    EXPECT_EQ((int)0x80004005, result);

    ai.ReleaseAIManager();
    EXPECT_EQ(nullptr, ai.m_pActorsManager);
    EXPECT_EQ(nullptr, ai.m_pGameObjectManager);
    EXPECT_EQ(nullptr, ai.m_pGameCamera);
    EXPECT_EQ(nullptr, ai.m_pCinematicManager);
    ai.Update(30.0f); // nothing left to run
    ai.Render();
}

} // namespace
