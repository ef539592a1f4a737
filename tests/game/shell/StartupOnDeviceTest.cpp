/*
 * Runs the real start-up with an engine device and checks what it leaves behind: the screen
 * orientation, the mounted archives, the settings save and the debug text. The fixture builds a
 * bundle and a Documents folder in a temporary directory and names both to the platform layer,
 * which has to happen before GameStart. Each test then looks at the global m_pMyGame and skips
 * itself when CZozDevice has no file system, because the later checks need the device. The game
 * pointer and the path buffers outlive a test, so TearDown clears them.
 */
#include "CGame.h"
#include "CNDSFile.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "GamePaths.h"
#include "GameStart.h"
#include "IGUIStaticText.h"
#include "IVideoDriver.h"
#include "PlatformPaths.h"
#include "SettingBlock.h"
#include "SettingsSaveBuilder.h"
#include "ShellTestSupport.h"
#include "ZipWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The real start-up with the engine device on a GL context: the archives of
// a small bundle mount in the device's file system, the settings save of the
// Documents folder is read and the screen is turned by it.
class StartupOnDeviceTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        testsupport::GLTest::SetUp();
        bundle = dir.sub("Thorsk.app");
        documents = dir.sub("Documents");
        SetPlatformBundlePath(bundle.c_str());
        SetPlatformDocumentsPath(documents.c_str());

        // shared.txt goes into sfx.bar, into data.bar and loose into the bundle, each time with
        // another text, so a read tells which source won.
        archive("sfx.bar", {{"sfx/only_sfx.txt", "sfx"}, {"shared.txt", "from sfx"}});
        archive("sprite.bar", {{"Sprites/only_sprite.txt", "sprite"}});
        archive("strings.bar", {{"strings/EN.bar", "english"}});
        archive("data.bar", {{"Stage/Stage1/Design.lev", "level"}, {"shared.txt", "from data"}});
        // data2.bar is missing: it is simply not mounted.
        archive("sound.bar", {{"deep/folder/voice.dyx", "voice"}});
        fixtures::writeFileBytes(bundle + "/shared.txt", "loose");
        fixtures::writeFileBytes(bundle + "/loose.txt", "loose only");
    }
    void TearDown() override
    {
        // The game writes its save when deleted, so it goes while the Documents path is still set.
        // After a test that deleted it already, the pointer is null and nothing happens.
        delete m_pMyGame;
        m_pMyGame = nullptr;
        m_paused = false;
        SetPlatformBundlePath(nullptr);
        SetPlatformDocumentsPath(nullptr);
        g_AppPath[0] = '\0';
        g_AppDocumentPath[0] = '\0';
        testsupport::GLTest::TearDown();
    }

    void archive(const char* name, std::initializer_list<shelltest::ArchiveEntry> entries)
    {
        // ASSERT_TRUE leaves only this helper: SetUp goes on with the next archive, but the
        // failure keeps the test body from running.
        ASSERT_TRUE(shelltest::writeArchive(bundle + "/" + name, entries));
    }

    static std::string read(const char* name) { return shelltest::readThroughGame(name); }

    // Members are destroyed in reverse order: the folder is removed first, then the guard changes
    // back to the directory it noted.
    shelltest::CwdGuard guard;
    shelltest::TempDir dir;
    std::string bundle;
    std::string documents;
};

TEST_F(StartupOnDeviceTest, SavedSettingsTurnTheScreenUpright)
{
    fixtures::SettingsSaveBuilder save;
    save.firstRunDefaults().orientation(1).language(5).carriedStage(4);
    ASSERT_TRUE(save.writeTo(documents + "/thorsksave.sav"));
    GameStart();
    ASSERT_NE(nullptr, m_pMyGame);
    if (!CZozDevice::GetFileSystem())
        GTEST_SKIP() << "no engine device on this context";
    // A saved orientation of 1 gives flip 0 and EOO_90; the first start below, without a save,
    // gives flip 1 and EOO_270.
    EXPECT_EQ(0, m_pMyGame->m_nScreenFlipped);
    EXPECT_EQ(4, m_pMyGame->m_nLoadStage);
    EXPECT_EQ(5, fixtures::SettingsSaveBuilder::readInt32(std::vector<uint8_t>(m_pMyGame->m_Setting, m_pMyGame->m_Setting + 420), 72));
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(zoz::video::EOO_90, driver->getOrthoOrientation());
}

TEST_F(StartupOnDeviceTest, FirstStartTurnsTheScreenOver)
{
    GameStart();
    ASSERT_NE(nullptr, m_pMyGame);
    if (!CZozDevice::GetFileSystem())
        GTEST_SKIP() << "no engine device on this context";
    EXPECT_EQ(1, m_pMyGame->m_nScreenFlipped);
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(zoz::video::EOO_270, driver->getOrthoOrientation());
    // The archives are mounted in the device's file system, before loose files.
    EXPECT_EQ("from sfx", read("shared.txt"));
    // strings.bar is mounted with its folders dropped, so the entry strings/EN.bar answers to its
    // bare name.
    EXPECT_EQ("english", read("EN.bar"));
    struct Case { const char* name; const char* data; };
    const Case cases[] = {
        {"voice.dyx", "voice"},                   // sound.bar drops folders
        {"Stage/Stage1/Design.lev", "level"},     // data.bar keeps them
        {"Design.lev", "<missing>"},
        {"SPRITES/Only_Sprite.TXT", "sprite"},    // names match without case
        {"sfx/only_sfx.txt", "sfx"},
        {"loose.txt", "loose only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.data, read(c.name)) << c.name;

    // Leaving the game writes the settings save whole.
    delete m_pMyGame;
    // Cleared at once, or TearDown would delete the same game again.
    m_pMyGame = nullptr;
    EXPECT_EQ(420u, shelltest::readAll(documents + "/thorsksave.sav").size());
}

TEST_F(StartupOnDeviceTest, LeavingTwiceKeepsTheSaveOfTheFirstExit)
{
    GameStart();
    ASSERT_NE(nullptr, m_pMyGame);
    if (!CZozDevice::GetFileSystem())
        GTEST_SKIP() << "no engine device on this context";
    SetSettingInt(m_pMyGame->m_Setting, SETTING_MUSIC_VOLUME, 33);
    SetSettingInt(m_pMyGame->m_Setting, SETTING_CARRIED_STAGE, 5);
    // Copied after both edits, so the file can match only if OnDestroy wrote the values in memory
    // and not those loaded at the start.
    const std::vector<uint8_t> block(m_pMyGame->m_Setting, m_pMyGame->m_Setting + 420);
    const std::string save = documents + "/thorsksave.sav";

    // The application's exit, then the game object's destructor: the device
    // and its file system are gone for the second run.
    m_pMyGame->OnDestroy();
    EXPECT_EQ(nullptr, g_zozFileSystem);
    EXPECT_EQ(block, shelltest::readAll(save));
    delete m_pMyGame;
    m_pMyGame = nullptr;
    // The second run has no file system to write with: it must neither empty the file nor leave a
    // temporary one beside it.
    EXPECT_EQ(block, shelltest::readAll(save));
    EXPECT_FALSE(shelltest::exists(save + ".tmp"));
}

TEST_F(StartupOnDeviceTest, DebugOverlayWritesTheFrameRateText)
{
    GameStart();
    ASSERT_NE(nullptr, m_pMyGame);
    if (!CZozDevice::GetFileSystem())
        GTEST_SKIP() << "no engine device on this context";
    zoz::gui::IGUIStaticText* fpsText = CZozDevice::GetFPSText();
    ASSERT_NE(nullptr, fpsText);
    m_pMyGame->m_bDebugInfo = true;
    GameLoop();
    GameLoop();
    const std::wstring shown = fpsText->getText();
    EXPECT_EQ(std::wstring(m_pMyGame->m_wszDebugText), shown);
    // find gives 0 only when the text begins with this label; the two labels below may stand
    // anywhere.
    EXPECT_EQ(0u, shown.find(L"X:"));
    EXPECT_NE(std::wstring::npos, shown.find(L"main:"));
    EXPECT_NE(std::wstring::npos, shown.find(L"30HZ Mode"));
}

} // namespace
