#include "CAIManager.h"
#include "CActorStandIns.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGameCamera.h"
#include "CGamePlay.h"
#include "GamePaths.h"
#include "CFileSystem.h"
#include "CZozDevice.h"
#include "LevelWriter.h"
#include "SettingBlock.h"
#include "os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fsys = std::filesystem;
using fixtures::Bytes;
using fixtures::LevelActor;
using fixtures::LevelWriter;

namespace {

// A game with its AI manager over a folder that holds one stage's level
// file; the status and settings saves go to the same folder.
class StageLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-stage-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        LevelActor hero, rock, villager;
        hero.type = 1;
        rock.type = 50;
        villager.type = 26;
        const Bytes level = LevelWriter().actors({rock, hero, villager}).application({}).bytes();
        fsys::create_directories(dir + "/Stage/Stage8");
        std::ofstream(dir + "/Stage/Stage8/Design.lev", std::ios::binary)
            .write(reinterpret_cast<const char*>(level.data()), (std::streamsize)level.size());
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", dir.c_str());
        fs = zoz::io::createFileSystem();
        fs->changeWorkingDirectoryTo(dir.c_str());
        g_zozFileSystem = fs;
        game.reset(new CGame);
        ai = new CAIManager;
        ai->InitializeAIManagerByStep();
        game->m_pAIManager = ai;
    }
    void TearDown() override
    {
        game.reset();
        g_zozFileSystem = nullptr;
        fs->drop();
        g_AppDocumentPath[0] = '\0';
        fsys::remove_all(dir);
    }
    CGameObjectManager& db() { return *ai->m_pGameObjectManager; }
    CActorsManager& actors() { return *ai->m_pActorsManager; }
    /// Calls the loading step until it reports something other than -1; the calls made.
    int loadSteps(int& result)
    {
        int calls = 0;
        do {
            result = ai->UpdateLoadByStep();
            ++calls;
        } while (result == -1 && calls < 100);
        return calls;
    }

    std::string dir;
    zoz::io::IFileSystem* fs = nullptr;
    std::unique_ptr<CGame> game;
    CAIManager* ai = nullptr; // owned by the game
};

TEST_F(StageLoadTest, LoadsOneStepPerFrameAndOneActorPerStep)
{
    EXPECT_EQ(0, ai->StartLoad(8, 2));
    EXPECT_EQ(1, db().m_nLoading);
    EXPECT_EQ(0, game->m_nFrameInterval); // frames run without pause while loading
    int result = 0;
    // Level file, effects, background, three actors and the finishing call of
    // their step, effect way points, finish.
    EXPECT_EQ(9, loadSteps(result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(0, db().m_nLoading);
    EXPECT_EQ(60, game->m_nFrameInterval);
    EXPECT_EQ(8, db().m_nCurrentStage);

    EXPECT_EQ(typeid(CActor_Deck), typeid(*actors().FindActor(0)));
    EXPECT_EQ(typeid(CActor_Hero), typeid(*actors().FindActor(1)));
    EXPECT_EQ(typeid(CEnemy_VillagerNormal), typeid(*actors().FindActor(2)));
    EXPECT_EQ(actors().FindActor(1), db().m_pHero);
    EXPECT_EQ(db().m_pHero, actors().GetHero());
    EXPECT_NE(nullptr, game->m_pSFXManager);
    EXPECT_EQ(8, GetSettingInt(game->m_Setting, SETTING_STAGE));
    EXPECT_EQ(game->GetLevelIDFromStageID(8), GetSettingInt(game->m_Setting, SETTING_REACHED_LEVEL));
    // A new entry writes a fresh status save.
    EXPECT_TRUE(fsys::exists(dir + "/thorskstatus.sav"));
    EXPECT_EQ(3, actors().m_nSavedActorCount);
}

TEST_F(StageLoadTest, ALoadReplacesThePreviousStage)
{
    ai->StartLoad(8, 0);
    int result = 0;
    loadSteps(result);
    CActorBase* first = actors().FindActor(0);
    ASSERT_NE(nullptr, actors().CreateTempActor(10));
    ai->StartLoad(8, 0);
    loadSteps(result);
    EXPECT_EQ(0, result);
    EXPECT_EQ(3, actors().m_nActorCount);
    EXPECT_NE(nullptr, actors().FindActor(0));
    EXPECT_EQ(nullptr, actors().FindActor(3));
    (void)first; // deleted with the previous stage
}

TEST_F(StageLoadTest, AMissingLevelFileFailsAndStaysOnTheFirstStep)
{
    ai->StartLoad(14, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CGameObjectManager::LOAD_FAILED, ai->UpdateLoadByStep());
        EXPECT_EQ(0, db().m_nLoadingStep);
    }
    EXPECT_EQ(nullptr, db().GetActors());
}

TEST_F(StageLoadTest, TheFirstStageOfALevelForgetsWhatTheLevelsStagesCollected)
{
    const struct {
        int stage;
        std::vector<int> cleared;
    } cases[] = {
        {8, {8, 9, 10, 23}},          // first stage of its level
        {10, {}},                     // a later stage keeps them
        {20, {20, 26, 27, 28, 31}},   // five stages in the row
        {14, {}},                     // a stage of no level
    };
    for (const auto& c : cases) {
        for (int s = 0; s < CGame::STAGE_COUNT; ++s) {
            if (!game->m_pStageTotals[s])
                game->m_pStageTotals[s] = new int[4];
            if (!game->m_pStageResults[s])
                game->m_pStageResults[s] = new int[5];
            std::fill(game->m_pStageTotals[s], game->m_pStageTotals[s] + 4, 7);
            std::fill(game->m_pStageResults[s], game->m_pStageResults[s] + 5, 7);
        }
        db().m_nLevelFlag = 1;
        db().LoadLevel(c.stage);
        for (int s = 0; s < CGame::STAGE_COUNT; ++s) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), s) != c.cleared.end();
            const int want = cleared ? 0 : 7;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(want, game->m_pStageTotals[s][i]) << c.stage << " " << s;
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(want, game->m_pStageResults[s][i]) << c.stage << " " << s;
        }
        EXPECT_EQ(c.cleared.empty() ? 1 : 0, db().m_nLevelFlag) << c.stage;
        EXPECT_EQ(c.stage, GetSettingInt(game->m_Setting, SETTING_STAGE));
    }
}

TEST_F(StageLoadTest, EveryStageCountsItsEnemiesAfreshAndEndsAFreshGame)
{
    std::unique_ptr<CGamePlay> play(new CGamePlay);
    game->m_pGamePlay = play.get();
    for (int stage : {8, 10}) { // a level's first stage and a later one
        SCOPED_TRACE(stage);
        play->m_nEnemyPlaced = 5;
        play->m_nEnemyDefeated = 3;
        game->m_Setting[SETTING_FRESH_START] = 1;
        db().LoadLevel(stage);
        EXPECT_EQ(0, play->m_nEnemyPlaced);
        EXPECT_EQ(0, play->m_nEnemyDefeated);
        EXPECT_EQ(0, game->m_Setting[SETTING_FRESH_START]);
    }
    game->m_pGamePlay = nullptr;
}

TEST_F(StageLoadTest, AContinueResumesTheCameraAndSeesTheHeroFromItsNode)
{
    // The stage again, now with a camera route of three way points.
    LevelActor hero, rock;
    hero.type = 1;
    hero.position = {12000, 0, 0};
    rock.type = 50;
    std::vector<fixtures::LevelWayPoint> route;
    for (int i = 0; i < 3; ++i) {
        fixtures::LevelWayPoint w;
        w.id = i;
        w.position = {i * 10000, 0, 0};
        w.next = i < 2 ? i + 1 : -1;
        w.name = i == 0 ? "CameraStartWayPoint" : "wp" + std::to_string(i);
        route.push_back(w);
    }
    const Bytes level = LevelWriter().actors({rock, hero}).wayPoints(route).application({}).bytes();
    std::ofstream(dir + "/Stage/Stage8/Design.lev", std::ios::binary)
        .write(reinterpret_cast<const char*>(level.data()), (std::streamsize)level.size());
    int result = 0;
    ai->StartLoad(8, 0); // a new entry writes the status save
    loadSteps(result);
    ASSERT_EQ(0, result);
    game->m_nContinueState = 1;
    ai->StartLoad(8, 0);
    loadSteps(result);
    ASSERT_EQ(0, result);
    CGameCamera* camera = ai->m_pGameCamera;
    ASSERT_NE(nullptr, camera->m_pCurNode);
    ASSERT_NE(nullptr, db().m_pHero);
    for (_CameraRouteNode* node : db().m_pHero->m_pCameraRouteNode)
        EXPECT_EQ(camera->m_pCurNode, node);
    game->m_nContinueState = 0;
}

zoz::u32 FixedClock(void* now) { return *static_cast<zoz::u32*>(now); }

TEST_F(StageLoadTest, TheStagesPlayTimeCountsFromTheEndOfItsLoad)
{
    std::unique_ptr<CGamePlay> play(new CGamePlay);
    game->m_pGamePlay = play.get();
    zoz::u32 now = 50000;
    zoz::os::Timer::setRealTimeSource(&FixedClock, &now);
    ai->StartLoad(8, 0);
    int result = 0;
    for (int i = 0; i < 8; ++i) { // every step but the last
        EXPECT_EQ(-1, ai->UpdateLoadByStep());
        now += 1000;
    }
    EXPECT_EQ(0, play->m_nLevelStartTime);
    EXPECT_EQ(1, loadSteps(result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(58000, play->m_nLevelStartTime);
    zoz::os::Timer::setRealTimeSource(nullptr);
    game->m_pGamePlay = nullptr;
}

TEST(StageMusic, EachStagePlaysItsTune)
{
    const int table[][2] = {{0, 295},  {1, 295},  {34, 295}, {2, 319},  {13, 319}, {3, 306},  {4, 309},
                            {11, 309}, {36, 309}, {5, 310},  {12, 310}, {6, 303},  {35, 303}, {7, 307},
                            {8, 304},  {9, 304},  {10, 304}, {23, 304}, {15, 302}, {16, 312}, {17, 312},
                            {30, 312}, {20, 404}, {22, 404}, {26, 404}, {27, 404}, {28, 404}, {29, 404},
                            {31, 404}, {14, -1},  {18, -1},  {33, -1},  {-1, -1},  {64, -1}};
    for (const auto& row : table)
        EXPECT_EQ(row[1], CGameObjectManager::GetStageMusic(row[0])) << "stage " << row[0];
}

} // namespace
