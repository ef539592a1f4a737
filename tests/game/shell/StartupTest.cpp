/*
 * Checks the start-up without a screen, from single steps up to the whole way from GameStart
 * through the splash to the menus. The first tests build a CGame directly and call one step of it;
 * those on GameStartTest go through the platform functions and the global m_pMyGame, and GameLoop
 * moves them on frame by frame. Path buffers, the sound probe and the clock source are shared by
 * the whole process, so a test or its fixture has to put back what it changed. The platform paths
 * must be set before GameStart, which takes its folders from them.
 */
#include "ASprite.h"
#include "CAIManager.h"
#include "CBlackScreen.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameSplash.h"
#include "CPellixManager.h"
#include "CZozDevice.h"
#include "PellixEngine.h"
#include "SoundProbe.h"
#include "GamePaths.h"
#include "GameStart.h"
#include "Memory.h"
#include "PellixSoundManager.h"
#include "PlainFileSystem.h"
#include "PlatformPaths.h"
#include "SettingBlock.h"
#include "SettingsSaveBuilder.h"
#include "ShellTestSupport.h"
#include "StringManager.h"
#include "TTimer.h"
#include "os.h"
#include "CMouseEventManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(Startup, SixArchivesMountInOrderWithTheirFlags)
{
    // The game saves its settings when it goes: into a folder of the test's.
    shelltest::TempDir documents;
    std::snprintf(g_AppDocumentPath, sizeof g_AppDocumentPath, "%s", documents.path().c_str());
    shelltest::PlainFileSystem* fs = new shelltest::PlainFileSystem;
    g_zozFileSystem = fs;
    {
        // The inner scope ends the game while g_zozFileSystem still points to the file system,
        // which the game may use as it goes.
        std::unique_ptr<CGame> game(new CGame);
        game->LoadArchive();
    }
    g_zozFileSystem = nullptr;
    g_AppDocumentPath[0] = '\0';
    struct Expected { const char* name; bool ignorePaths; };
    const Expected expected[] = {
        {"sfx.bar", false}, {"sprite.bar", false}, {"strings.bar", true},
        {"data.bar", false}, {"data2.bar", false}, {"sound.bar", true},
    };
    // Fatal on purpose: with fewer mounts the loop below would read past the end of the list.
    ASSERT_EQ(6u, fs->m_mounts.size());
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].name, fs->m_mounts[i].name) << i;
        EXPECT_TRUE(fs->m_mounts[i].ignoreCase) << i;
        EXPECT_EQ(expected[i].ignorePaths, fs->m_mounts[i].ignorePaths) << i;
    }
    // Dropped last, because the recorded mounts are read after the game has gone.
    fs->drop();
}

TEST(Startup, LanguagePreloadSkipsTheCurrentLanguage)
{
    struct Case { int current; std::vector<int> loaded; };
    const Case cases[] = {
        {7, {0, 1, 2, 3, 4, 5, 6}},
        {0, {1, 2, 3, 4, 5, 6, 7}},
        {3, {0, 1, 2, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // A new game for each case, so the preload starts again from the first language with no
        // marks set.
        std::unique_ptr<CGame> game(new CGame);
        game->m_pStringManager = GAME_NEW StringManager;
        game->m_pStringManager->m_nLanguage = c.current;
        // Seven calls must be enough for eight languages, so passing over the current one may not
        // use up a call. With 3 as the current language the marks end up on 0, 1, 2, 4, 5, 6 and
        // 7.
        for (int i = 0; i < 7; ++i)
            game->LoadString();
        std::vector<int> loaded;
        for (int l = 0; l < 8; ++l)
            if (game->m_pStringManager->m_bLoaded[l])
                loaded.push_back(l);
        EXPECT_EQ(c.loaded, loaded) << c.current;
        game->LoadString(); // nothing left to load
        // The preload leaves the current language unmarked even when it has run out. Its index
        // then rests at 8, one past the last language.
        EXPECT_FALSE(game->m_pStringManager->m_bLoaded[c.current]) << c.current;
        EXPECT_EQ(8, game->m_nPreloadLanguage) << c.current;
    }
}

class SoundStartTest : public ::testing::Test {
protected:
    // The probe's state is static, so player state and pause counts would otherwise reach the next
    // test.
    void TearDown() override { testsupport::SoundProbe::reset(); }
};

TEST_F(SoundStartTest, SoundManagerTakesTheSavedSettings)
{
    struct Case { int soundOn; int music; int effects; int master; bool playerPlaying; bool playerPaused; };
    const Case cases[] = {
        {1, 40, 70, 100, false, false},
        {0, 40, 70, 100, false, false},  // sound off: still created and initialised
        {1, 40, 70, 100, true, true},    // the game's music replaces the player's
        {1, 40, 70, 0, true, false},     // silent game: the player keeps playing
        {1, 0, 70, 100, true, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGame> game(new CGame);
        SetSettingInt(game->m_Setting, SETTING_SOUND_ON, c.soundOn);
        SetSettingInt(game->m_Setting, SETTING_MUSIC_VOLUME, c.music);
        SetSettingInt(game->m_Setting, SETTING_SOUND_VOLUME, c.effects);
        SetSettingInt(game->m_Setting, SETTING_MASTER_VOLUME, c.master);
        // Has to come before the sound starts: it sets whether the player seems to be playing, and
        // it clears the pause count of the case before.
        testsupport::SoundProbe::reset(c.playerPlaying ? 1 : 0);
        game->OnInitializeDelayInGameSplashStep2_1();
        CPellixManager* sound = game->m_pPellixManager;
        ASSERT_NE(nullptr, sound);
        EXPECT_EQ(c.soundOn != 0, sound->m_bSoundEnabled);
        // Sound off: the engine is never taken, and every volume reads 0.
        const float effects = c.effects / 100.0f, master = c.master / 100.0f;
        // The music volume reads back as stored, while master and effects are squared: effects 70
        // gives about 0.49. The expected values repeat the same float steps because int() cuts off
        // the fraction, and a product just under 49 becomes 48.
        EXPECT_EQ(c.soundOn ? c.music : 0, sound->GetMusicVolume());
        EXPECT_EQ(c.soundOn ? int(master * master * 100.0f) : 0, sound->GetMasterVolume());
        if (c.soundOn) {
            // The effects volume arrives as the gain of group 2, on a scale from 0 to 1. The
            // engine is asked only with sound on, since the other case never takes it.
            EXPECT_EQ(int(effects * effects * 100.0f),
                      int(pellix::PellixEngine::GetPellixEngine()->GetGroupGain(2) * 100.0f));
        }
        PellixSoundManager* player = PellixSoundManager::GetInstance();
        ASSERT_NE(nullptr, player);
        // Three cases have a playing player, and only the one with both music and master above 0
        // pauses it. Either volume at 0 means no music would be heard, so the count stays 0.
        EXPECT_EQ(c.playerPaused ? 1 : 0, testsupport::SoundProbe::library().m_pauseCount);
    }
}

// The whole start-up through the platform glue, headless, on a bundle and a
// Documents folder of its own.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = dir.sub("Thorsk.app");
        documents = dir.file("home/Documents"); // not there yet
        SetPlatformBundlePath(bundle.c_str());
        SetPlatformDocumentsPath(documents.c_str());
        // Emptied first, so that whatever a test finds in these buffers was put there by the
        // start-up.
        g_AppPath[0] = '\0';
        g_AppDocumentPath[0] = '\0';
        testsupport::SoundProbe::reset();
    }
    void TearDown() override
    {
        delete m_pMyGame;
        m_pMyGame = nullptr;
        m_paused = false;
        SetPlatformBundlePath(nullptr);
        SetPlatformDocumentsPath(nullptr);
        g_AppPath[0] = '\0';
        g_AppDocumentPath[0] = '\0';
    }

    shelltest::CwdGuard guard;
    shelltest::TempDir dir;
    std::string bundle;
    std::string documents;
};

TEST_F(GameStartTest, StartsInTheSplashWithTheBundleAsWorkingDirectory)
{
    GameStart();
    CGame* game = m_pMyGame;
    ASSERT_NE(nullptr, game);
    EXPECT_EQ(game, CGame::GetGame());
    EXPECT_EQ(bundle + "/", std::string(g_AppPath));
    EXPECT_EQ(documents + "/", std::string(g_AppDocumentPath));
    EXPECT_EQ(bundle, std::filesystem::current_path().string());
    // The fixture only made up this name, so the start-up had to create both home and Documents.
    EXPECT_TRUE(std::filesystem::is_directory(documents));

    // State 3 is the splash; the next test sees it change to 1 when the menus take over.
    EXPECT_EQ(3, game->m_nState);
    ASSERT_NE(nullptr, game->m_pSplash);
    EXPECT_TRUE(game->m_pSplash->m_bLoading);
    EXPECT_NE(nullptr, game->m_pZozDevice);
    EXPECT_NE(nullptr, game->m_pDevice);
    EXPECT_NE(nullptr, game->m_pPad);
    EXPECT_NE(nullptr, game->m_pTouchPad);
    EXPECT_NE(nullptr, game->m_pMouseEventManager);
    EXPECT_NE(nullptr, game->m_pStringManager);
    // The AI manager made at start-up chose 30 ms frames and device class 2.
    EXPECT_EQ(30, game->m_nFrameInterval);
    EXPECT_EQ(2, game->m_pDevice->m_nDeviceClass);
    // The default orientation byte 0 turns the screen over.
    EXPECT_EQ(1, game->m_nScreenFlipped);
    EXPECT_EQ(nullptr, game->m_pPellixManager); // the sound waits for the first frame
}

TEST_F(GameStartTest, SplashStepsRunOnePerFrame)
{
    GameStart();
    CGame* game = m_pMyGame;
    ASSERT_NE(nullptr, game);

    // Frame 1: the sound starts; the splash runs its first loading step.
    GameLoop();
    EXPECT_NE(nullptr, game->m_pPellixManager);
    EXPECT_NE(nullptr, PellixSoundManager::GetInstance());
    // Most frames also check that the product of the following step is still missing, which
    // catches a step that runs too early or two steps in one frame.
    EXPECT_EQ(nullptr, game->m_pStageTotals[0]);

    // Frame 2: step 1, the stage tables, zeroed.
    GameLoop();
    for (int i = 0; i < CGame::STAGE_COUNT; ++i) {
        ASSERT_NE(nullptr, game->m_pStageTotals[i]);
        ASSERT_NE(nullptr, game->m_pStageResults[i]);
        EXPECT_EQ(0, game->m_pStageTotals[i][3]);
        EXPECT_EQ(0, game->m_pStageResults[i][4]);
    }
    EXPECT_EQ(nullptr, game->m_pBlackScreen);

    // Frame 3: step 2, the black screen.
    GameLoop();
    EXPECT_NE(nullptr, game->m_pBlackScreen);
    EXPECT_EQ(nullptr, game->m_pSprite[14]);

    // Frame 4: the first sprites, beside the splash picture (3) held from the start.
    GameLoop();
    // Checks both ways: the listed sprites must be there and every other slot must still be null,
    // so an extra sprite fails too.
    for (int id = 0; id < CGame::SPRITE_COUNT; ++id) {
        const bool wanted = id == 3 || id == 9 || id == 10 || id == 14 || id == 15 || id == 8 || id == 2;
        EXPECT_EQ(wanted, game->m_pSprite[id] != nullptr) << id;
    }
    EXPECT_EQ(nullptr, game->m_pAIManager->m_pGameObjectManager);

    // Frame 5: step 3, the AI manager's parts, built once.
    GameLoop();
    EXPECT_NE(nullptr, game->m_pAIManager->m_pGameObjectManager);

    // Frames 6 and 7 finish loading; frame 8 runs the splash.
    GameLoop();
    GameLoop();
    EXPECT_FALSE(game->m_pSplash->m_bLoading);
    // Loading frames do not count as splash frames, so the count is still 0 here and becomes 1
    // with the next loop.
    EXPECT_EQ(0, game->m_pSplash->m_nFrameCount);
    GameLoop();
    EXPECT_EQ(1, game->m_pSplash->m_nFrameCount);

    // The splash hands over to the menus after its picture time and a tap,
    // with every other language preloaded. The clock steps 100 ms a frame.
    static unsigned int s_now = 0;
    // A static variable needs no capture, so the lambda can serve as a plain function. Time now
    // moves only when the test adds to s_now.
    zoz::os::Timer::setRealTimeSource([](void*) { return s_now; });
    // Set to 0, where s_now starts, so that the splash measures its time on the stepped clock.
    game->m_pSplash->m_nLastTime = 0;
    // The bound of 60 frames, or 6000 ms, keeps a splash that never reaches the title from hanging
    // the test; the state check further down then fails instead.
    for (int i = 0; i < 60 && game->m_pSplash->m_nStep != CGameSplash::STEP_TITLE; ++i) {
        s_now += 100;
        GameLoop();
    }
    int finger = 0;
    game->m_pMouseEventManager->PadTouchEvent(240, 160, &finger);
    game->m_pMouseEventManager->PadUntouchEvent(240, 160, &finger);
    GameLoop();
    GameLoop();
    // Puts the normal clock back, or later tests would run with time standing still.
    zoz::os::Timer::setRealTimeSource(nullptr);
    EXPECT_EQ(1, game->m_nState);
    // Starts at 1 because language 0 is the current one here, and the preload does not mark that.
    for (int l = 1; l < 8; ++l)
        EXPECT_TRUE(game->m_pStringManager->m_bLoaded[l]) << l;

    // Every frame measured its parts.
    for (const char* scope : {"main", "main1", "main2", "main3", "DB", "end"})
        EXPECT_EQ(1u, TTimer::TMap.count(scope)) << scope;
}

TEST_F(GameStartTest, FrameIntervalFollowsTheDeviceClass)
{
    GameStart();
    CGame* game = m_pMyGame;
    struct Case { const char* model; int interval; };
    const Case cases[] = {{"iPhone1,2", 60}, {"iPhone2,1", 30}, {"iPod2,1", 60}, {"iPhone3,1", 30}};
    for (const Case& c : cases) {
        // The models alternate between 60 and 30, starting from the 30 set at start-up, so each
        // call has to change the interval and a call without effect is noticed.
        game->m_pDevice->SetPlatform(c.model);
        EXPECT_EQ(c.interval, game->m_nFrameInterval) << c.model;
    }
}

TEST_F(GameStartTest, PauseAndResumePairUp)
{
    GameStart();
    CGame* game = m_pMyGame;
    // Without this frame there would be no sound manager yet, and the step counts below would have
    // nothing to count.
    GameLoop(); // starts the sound
    const int updates = testsupport::SoundProbe::steps();
    GamePause();
    GamePause();
    EXPECT_TRUE(game->m_bPaused);
    // Two pauses add a single step: the second finds the game paused already and does nothing.
    EXPECT_EQ(updates + 1, testsupport::SoundProbe::steps());
    GameResume();
    EXPECT_FALSE(game->m_bPaused);
    // Counted anew after the first resume, so only the second, unpaired one is held to adding no
    // step.
    const int afterResume = testsupport::SoundProbe::steps();
    GameResume();
    EXPECT_EQ(afterResume, testsupport::SoundProbe::steps());

    g_bAppExit = true;
    GameLoop();
    EXPECT_EQ(afterResume, testsupport::SoundProbe::steps());
    // The flag is global and would stop the loop in later tests too.
    g_bAppExit = false;
}

TEST_F(GameStartTest, MissingFoldersLeaveTheWorkingDirectory)
{
    SetPlatformBundlePath((dir.path() + "/no-such-bundle").c_str());
    SetPlatformDocumentsPath("");
    const std::string before = std::filesystem::current_path().string();
    // Called directly, without GameStart, so m_pMyGame stays null. A folder that does not exist
    // and an empty path must both leave the directory and the buffers as they were.
    ChangeCurrentDirToDocumentPath();
    ChangeCurrentDirToApplicationDir();
    EXPECT_EQ(before, std::filesystem::current_path().string());
    EXPECT_STREQ("", g_AppPath);
    EXPECT_STREQ("", g_AppDocumentPath);
}

} // namespace
