#include "CAIManager.h"
#include "CActorClasses.h"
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
#include "StatusSaveWriter.h"
#include "os.h"

#include "../StatusCounterCases.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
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
    int setting(int offset) const { return GetSettingInt(game->m_Setting, offset); }
    void setSetting(int offset, int value) { SetSettingInt(game->m_Setting, offset, value); }
    /// Stage 8 again, its hero at (12000, 0, 0) after a rock, on a camera
    /// route of three way points 10000 apart along x.
    void writeStageWithRoute()
    {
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
    }
    /// The status save on disk, as ints from the byte offset on.
    std::vector<int> savedInts(size_t offset, size_t count) const
    {
        std::ifstream in(dir + "/thorskstatus.sav", std::ios::binary);
        std::vector<int> out(count, 0);
        in.seekg((std::streamoff)offset);
        for (int& v : out) {
            unsigned char b[4] = {};
            in.read(reinterpret_cast<char*>(b), 4);
            v = (int)((unsigned)b[0] | (unsigned)b[1] << 8 | (unsigned)b[2] << 16 | (unsigned)b[3] << 24);
        }
        return out;
    }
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
    /// Loads stage 8 through every step; what the last step reported.
    int loadStage(int stage = 8)
    {
        int result = 0;
        ai->StartLoad(stage, 0);
        loadSteps(result);
        return result;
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

TEST_F(StageLoadTest, TheFirstStageOfALevelForgetsWhatTheLevelsStagesCollectedAndEachStageCountsItsTotalsAfresh)
{
    const struct {
        int stage;
        std::vector<int> cleared;
    } cases[] = {
        {8, {8, 9, 10, 23}},          // first stage of its level
        {10, {}},                     // a later stage keeps the level's records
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
            // The loaded stage's records count its totals and what is taken
            // of it again from nothing: every pick-up stands again.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(cleared || s == c.stage ? 0 : 7, game->m_pStageTotals[s][i]) << c.stage << " " << s;
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(s == c.stage ? 0 : want, game->m_pStageResults[s][i]) << c.stage << " " << s;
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
    writeStageWithRoute();
    ASSERT_EQ(0, loadStage()); // a new entry writes the status save
    game->m_nPlayMode = 1;
    ASSERT_EQ(0, loadStage());
    CGameCamera* camera = ai->m_pGameCamera;
    ASSERT_NE(nullptr, camera->m_pCurNode);
    ASSERT_NE(nullptr, db().m_pHero);
    for (_CameraRouteNode* node : db().m_pHero->m_pCameraRouteNode)
        EXPECT_EQ(camera->m_pCurNode, node);
    game->m_nPlayMode = 0;
}

TEST_F(StageLoadTest, AContinueRespawnsTheHeroAtTheSavedCheckpointWithTheSavedCounters)
{
    writeStageWithRoute();
    ASSERT_EQ(0, loadStage()); // sizes the status buffers of this stage

    // A status save at route node 2 with 33 coins and 4 lives; the level
    // totals int that follows the lives in the snapshot holds 9.
    fixtures::StatusSave save;
    save.checkpoint = 2;
    save.current = {70, 33, 0, 4, 9, 8};
    save.entry = {100, 10, 0, 3, 0, 8};
    save.actorCount = actors().m_nSavedActorCount;
    for (int i = 0; i < save.actorCount; ++i) {
        int size = 0;
        actors().FindActor(i)->Save(nullptr, &size);
        fixtures::Bytes block((size_t)size, 0);
        if (actors().FindActor(i) == db().m_pHero) {
            const int hero[8] = {70, 33, 0, 4, 0, 0, 0, 0};
            for (int w = 0; w < 8; ++w)
                for (int b = 0; b < 4; ++b)
                    block[4 * w + b] = (unsigned char)((unsigned)hero[w] >> (8 * b));
        }
        save.actorBlocks.insert(save.actorBlocks.end(), block.begin(), block.end());
    }
    save.cameraNodes.assign(3, 0);
    save.cameraNodes[2] = 0x10; // reached
    const Bytes bytes = save.bytes();
    std::ofstream(dir + "/thorskstatus.sav", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());

    setSetting(SETTING_COINS, 0);
    setSetting(SETTING_LIVES, 0);
    game->m_nPlayMode = 1;
    ASSERT_EQ(0, loadStage());
    ASSERT_NE(nullptr, db().m_pHero);
    EXPECT_NEAR(20000.0f, db().m_pHero->m_vPosition.X, 1.0f) << "not at the saved checkpoint";
    EXPECT_EQ(70, db().m_pHero->m_nLife);
    EXPECT_EQ(33, setting(SETTING_COINS));
    EXPECT_EQ(4, setting(SETTING_LIVES));
    // The save is written again at the checkpoint, ready for the next continue.
    EXPECT_EQ(2, savedInts(0, 1)[0]);
    EXPECT_EQ(0, savedInts(216, 1)[0]);
    EXPECT_EQ((std::vector<int>{70, 33, 0, 4}), savedInts(4, 4));
}

TEST_F(StageLoadTest, TheLevelEntrySnapshotIsTakenOnlyWhenTheLevelsFirstStageLoads)
{
    // Stage 8 is the first stage of its level: its load takes the entry.
    setSetting(SETTING_COINS, 10);
    setSetting(SETTING_LIVES, 3);
    ASSERT_EQ(0, loadStage());
    const std::vector<int> entry = {10, 3};
    auto entryOf = [](const int* snapshot) { return std::vector<int>{snapshot[1], snapshot[3]}; };
    EXPECT_EQ(entry, entryOf(db().m_EntryStatus));

    // A checkpoint and the game over save the current progress only.
    setSetting(SETTING_COINS, 55);
    setSetting(SETTING_LIVES, 2);
    actors().SaveStatus();
    EXPECT_EQ(entry, entryOf(db().m_EntryStatus)) << "after a checkpoint";
    EXPECT_EQ((std::vector<int>{55, 0, 2}), savedInts(4 + 4, 3));
    EXPECT_EQ((std::vector<int>{10, 0, 3}), savedInts(72 + 4, 3));
    setSetting(SETTING_LIVES, 0);
    actors().m_nLevelEntry = 1;
    actors().SaveStatusToFile();
    EXPECT_EQ(entry, entryOf(db().m_EntryStatus)) << "after the game over";
    EXPECT_EQ((std::vector<int>{10, 0, 3}), savedInts(72 + 4, 3));

    // Restarting the level gives back what the player entered it with ...
    db().LoadStatus(1);
    EXPECT_EQ(10, setting(SETTING_COINS));
    EXPECT_EQ(3, setting(SETTING_LIVES));

    // ... and so does a continue after the game over.
    setSetting(SETTING_COINS, 0);
    setSetting(SETTING_LIVES, 0);
    game->m_nPlayMode = 1;
    ASSERT_EQ(0, loadStage());
    EXPECT_EQ(10, setting(SETTING_COINS));
    EXPECT_EQ(3, setting(SETTING_LIVES));
    EXPECT_EQ(0, savedInts(216, 1)[0]);
}

TEST_F(StageLoadTest, ALevelEnteredAtALaterStageRestartsThereWithALivingHero)
{
    // Stage 10 is the second stage of stage 8's level; it is entered first
    // (from the level chooser's grid), no entry of its level taken before.
    fsys::create_directories(dir + "/Stage/Stage10");
    fsys::copy_file(dir + "/Stage/Stage8/Design.lev", dir + "/Stage/Stage10/Design.lev");
    ASSERT_NE(game->GetStageIDFromLevelID(game->GetLevelIDFromStageID(10)), 10);
    ASSERT_EQ(game->GetLevelIDFromStageID(8), game->GetLevelIDFromStageID(10));
    struct Case {
        const char* name;
        std::function<void()> restore;
    };
    const Case cases[] = {
        {"the game over's yes", [this] { db().LoadStatus(1); }},
        {"the pause menu's restart", [this] { db().LoadStatus(1); }},
        {"the game over's no, then continue",
         [this] {
             actors().m_nLevelEntry = 1;
             actors().SaveStatusToFile();
             setSetting(SETTING_COINS, 0);
             setSetting(SETTING_LIVES, 0);
             ASSERT_TRUE(actors().LoadStatusFromFile(0));
             ASSERT_EQ(10, actors().m_Current[5]) << "the title's continue";
             game->m_nPlayMode = 1;
             ASSERT_EQ(0, loadStage(actors().m_Current[5]));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(db().m_EntryStatus, db().m_EntryStatus + CGameObjectManager::SNAPSHOT_INTS, 0);
        game->m_nPlayMode = 0;
        setSetting(SETTING_COINS, 21);
        setSetting(SETTING_LIVES, 3);
        ASSERT_EQ(0, loadStage(10));
        EXPECT_EQ(10, db().m_EntryStatus[5]) << "the level's entry is where it was entered";
        // Everything lost: no life, no lives left.
        setSetting(SETTING_LIVES, 0);
        db().m_pHero->m_nLife = 0;
        c.restore();
        EXPECT_EQ(10, db().m_CurrentStatus[5]);
        EXPECT_EQ(21, setting(SETTING_COINS));
        EXPECT_EQ(3, setting(SETTING_LIVES));
        ASSERT_NE(nullptr, db().m_pHero);
        EXPECT_GE(db().m_pHero->m_nLife, 1);
    }

    // A snapshot without life, however it came, restores a living hero.
    std::fill(db().m_EntryStatus, db().m_EntryStatus + CGameObjectManager::SNAPSHOT_INTS, 0);
    db().m_EntryStatus[5] = 10;
    db().LoadStatus(1);
    EXPECT_EQ(1, db().m_pHero->m_nLife);
}

TEST_F(StageLoadTest, ALoadedGameCarriesTheCoinsLivesAndStageOfTheLastLevelEntry)
{
    setSetting(SETTING_COINS, 10);
    setSetting(SETTING_LIVES, 3);
    ASSERT_EQ(0, loadStage());
    // Play goes on; a later stage of the level leaves the entry alone.
    setSetting(SETTING_COINS, 55);
    setSetting(SETTING_LIVES, 2);
    actors().SaveStatus();
    db().m_nCurrentStage = 10;
    db().SaveStatus();
    game->SaveSetting();

    // The next start of the game reads the settings save.
    std::memset(game->m_Setting, 0, sizeof game->m_Setting);
    game->m_nLoadStage = -1;
    game->GetSetting();
    EXPECT_EQ(10, setting(SETTING_COINS));
    EXPECT_EQ(3, setting(SETTING_LIVES));
    EXPECT_EQ(8, game->m_nLoadStage);
}

TEST_F(StageLoadTest, SnapshotCountersOutsideTheSettingsRangesFallBackToTheirFirstStartValues)
{
    for (const StatusCounterCase& c : kStatusCounterCases) {
        SCOPED_TRACE(testing::Message() << c);
        for (int fromEntry : {0, 1}) {
            int* snapshot = fromEntry ? db().m_EntryStatus : db().m_CurrentStatus;
            snapshot[1] = c.coins;
            snapshot[3] = c.lives;
            snapshot[5] = 8;
            db().LoadStatus(fromEntry);
            EXPECT_EQ(c.wantCoins, setting(SETTING_COINS)) << fromEntry;
            EXPECT_EQ(c.wantLives, setting(SETTING_LIVES)) << fromEntry;
        }
    }
}

TEST_F(StageLoadTest, SnapshotStageTotalsOtherThanWhatTheStagePlacedAreLoggedAndThePlacedCountKept)
{
    for (const StatusTotalCase& c : kStatusTotalCases) {
        for (int fromEntry : {0, 1}) {
            // Snapshot int 2 is the stage's gifts (total 3), int 4 its enemies (total 2).
            for (int which : {2, 4}) {
                SCOPED_TRACE(testing::Message() << c << ", snapshot int " << which << ", entry " << fromEntry);
                const int field = which == 2 ? 3 : 2;
                if (!game->m_pStageTotals[8])
                    game->m_pStageTotals[8] = new int[4]();
                int* totals = game->m_pStageTotals[8];
                totals[2] = totals[3] = 5;
                totals[field] = c.placed;
                int* snapshot = fromEntry ? db().m_EntryStatus : db().m_CurrentStatus;
                snapshot[2] = snapshot[4] = 5;
                snapshot[which] = c.loaded;
                snapshot[5] = 8;
                testsupport::LogCapture log;
                db().LoadStatus(fromEntry);
                EXPECT_EQ(c.want, totals[field]);
                EXPECT_EQ(5, totals[field == 3 ? 2 : 3]) << "the other total";
                EXPECT_EQ(c.logged ? 1 : 0, log.count("stage total")) << testing::PrintToString(log.lines);
            }
        }
    }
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
