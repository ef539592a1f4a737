#include "CGame.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "PlainFileSystem.h"
#include "SettingBlock.h"
#include "SettingsSaveBuilder.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>

#include <sys/resource.h>

using fixtures::SettingsSaveBuilder;

namespace {

class SettingsSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        documents = dir.sub("Documents");
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        fs = new shelltest::PlainFileSystem;
        g_zozFileSystem = fs;
        game.reset(new CGame);
    }
    void TearDown() override
    {
        game.reset();
        g_zozFileSystem = nullptr;
        fs->drop();
        g_AppDocumentPath[0] = '\0';
    }

    std::string savePath() const { return documents + "/thorsksave.sav"; }
    std::vector<uint8_t> block() const { return std::vector<uint8_t>(game->m_Setting, game->m_Setting + 420); }
    int settingInt(int offset) const { return SettingsSaveBuilder::readInt32(block(), offset); }

    shelltest::TempDir dir;
    std::string documents;
    shelltest::PlainFileSystem* fs = nullptr;
    std::unique_ptr<CGame> game;
};

TEST_F(SettingsSaveTest, FirstRunGivesTheDefaults)
{
    game->GetSetting();
    // The default 2 lives are replaced by the carried value 0, like the coins.
    SettingsSaveBuilder expected;
    expected.firstRunDefaults().lives(0);
    EXPECT_EQ(expected.bytes(), block());
    EXPECT_EQ(0, game->m_nLoadStage);
    EXPECT_FALSE(shelltest::exists(savePath())); // reading writes nothing
}

SettingsSaveBuilder everyField()
{
    SettingsSaveBuilder b;
    b.int32(0, 0x01020304).stage(17).coins(55).lives(4).int32(16, 100).int32(20, 7).byte(24, 1).soundOn(0);
    b.int32(32, 1).int32(36, 1).int32(40, -9).int32(44, 1).int32(48, 1).int32(52, 1).byte(56, 1);
    b.musicVolume(12).effectsVolume(34).masterVolume(56).language(6).orientation(1).difficulty(2);
    b.languageFromDevice(0).reachedLevel(9).int32(92, 77).miniGamesUnlocked(2).miniGamesMax(3).byte(104, 1);
    for (int s = 0; s < 40; ++s)
        b.stageGifts(s, s % 2).stageMission(0, s, (s + 1) % 2).stageMission(1, s, s % 3 == 0);
    b.controlLayout(0);
    for (int c = 0; c < 5; ++c)
        b.controlOffset(c, -c * 3, c * 5);
    for (int n = 0; n < 18; ++n)
        b.achievement(n, n % 3 == 0);
    b.byte(206, 0xAB).byte(207, 0xCD);
    for (int c = 0; c < 4; ++c)
        b.achievementCounter(c, 100 * c + 1);
    for (int i = 0; i < 8; ++i)
        b.byte(224 + i, static_cast<uint8_t>(0xF0 + i));
    for (int i = 0; i < 40; ++i)
        b.byte(316 + i, static_cast<uint8_t>(i + 1));
    // The carried values must match the coins, the lives and the next stage
    // for the block to come back unchanged.
    b.carriedCoins(55).int32(360, -1).carriedLives(4).int32(368, 0x7FFFFFFF).carriedStage(21);
    for (int i = 0; i < 44; ++i)
        b.byte(376 + i, static_cast<uint8_t>(0x80 + i));
    return b;
}

TEST_F(SettingsSaveTest, EveryFieldSurvivesARoundTrip)
{
    const SettingsSaveBuilder b = everyField();
    ASSERT_TRUE(b.writeTo(savePath()));
    game->GetSetting();
    EXPECT_EQ(b.bytes(), block());
    EXPECT_EQ(21, game->m_nLoadStage);

    std::remove(savePath().c_str());
    game->SaveSetting();
    EXPECT_EQ(b.bytes(), shelltest::readAll(savePath()));
    EXPECT_FALSE(shelltest::exists(savePath() + ".tmp"));
}

TEST_F(SettingsSaveTest, CarriedValuesReplaceCoinsLivesAndNextStage)
{
    SettingsSaveBuilder b;
    b.firstRunDefaults().coins(50).lives(9).carriedCoins(7).carriedLives(3).carriedStage(12);
    ASSERT_TRUE(b.writeTo(savePath()));
    game->GetSetting();
    EXPECT_EQ(7, settingInt(8));
    EXPECT_EQ(3, settingInt(12));
    EXPECT_EQ(12, game->m_nLoadStage);
}

TEST_F(SettingsSaveTest, OutOfRangeValuesFallBackToDefaults)
{
    struct Case { int offset; int32_t stored; int32_t expected; };
    const Case cases[] = {
        {4, 40, 0}, {4, 39, 39}, {4, -1, 0},
        {16, 101, 100}, {16, 0, 0},
        {20, 10, 0}, {20, 9, 9}, {20, -1, 0},
        {28, 2, 1}, {28, 0, 0},
        {32, 7, 0}, {36, -1, 0}, {44, 2, 0}, {48, 1, 1}, {52, INT32_MIN, 0},
        {60, 150, 40}, {60, -1, 40}, {60, 100, 100},
        {64, 101, 70}, {64, 0, 0},
        {68, 1000, 100}, {68, 55, 55},
        {72, 8, 0}, {72, -1, 0}, {72, 7, 7},
        {80, 3, 1}, {80, -5, 1}, {80, 2, 2},
        {84, 5, 1}, {84, 0, 0},
        {88, 12, 0}, {88, -1, 0}, {88, 11, 11},
        // The unlocked count is raised by one at each stage break: a count
        // at the top of the int range would overflow there.
        {96, INT32_MAX, 0}, {96, 4, 0}, {96, -1, 0}, {96, 3, 3},
        {100, 4, 3}, {100, -1, 3}, {100, 0, 0},
        {148, 2, 1}, {148, 0, 0},
        // Control offsets: a damaged value puts the control back in place.
        {152, 0x7FFFFFFF, 0}, {156, -481, 0}, {160, 480, 480}, {164, -480, -480},
        {168, 1 << 30, 0}, {176, -120, -120}, {188, INT32_MIN, 0},
        // Achievement counters are raised by one at each event.
        {208, -1, 0}, {212, INT32_MIN, 0}, {216, 799, 799}, {220, INT32_MAX, INT32_MAX},
        // Unused fields are not read and keep what they hold.
        {0, -7, -7}, {40, 1 << 30, 1 << 30}, {92, -3, -3}, {360, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        SettingsSaveBuilder b;
        b.firstRunDefaults().int32(static_cast<size_t>(c.offset), c.stored);
        ASSERT_TRUE(b.writeTo(savePath()));
        std::memset(game->m_Setting, 0, sizeof(game->m_Setting));
        game->GetSetting();
        EXPECT_EQ(c.expected, settingInt(c.offset)) << "offset " << c.offset << " stored " << c.stored;
    }

    // Flag bytes hold 0 or 1.
    struct ByteCase { int offset; uint8_t stored; uint8_t expected; };
    const ByteCase bytes[] = {
        {24, 2, 1}, {24, 0, 0}, {56, 0xFF, 1}, {76, 1, 1}, {76, 9, 0}, {104, 3, 0},
        {105, 2, 0}, {144, 1, 1}, {192, 5, 0}, {205, 1, 1}, {232, 0x80, 0}, {235, 1, 1},
        {236, 2, 0}, {315, 7, 0}, {275, 1, 1},
        {206, 0xAB, 0xAB}, // not used
    };
    for (const ByteCase& c : bytes) {
        SettingsSaveBuilder b;
        b.firstRunDefaults().byte(static_cast<size_t>(c.offset), c.stored);
        ASSERT_TRUE(b.writeTo(savePath()));
        game->GetSetting();
        EXPECT_EQ(c.expected, game->m_Setting[c.offset]) << "offset " << c.offset << " stored " << int(c.stored);
    }

    // The carried values replace coins, lives and the next stage: each is
    // checked before it is copied.
    struct Carried { int offset; int32_t stored; int copiedTo; int32_t expected; };
    const Carried carried[] = {
        {356, 100, 8, 0}, {356, -1, 8, 0}, {356, 99, 8, 99},
        {364, INT32_MAX, 12, 0}, {364, -1, 12, -1}, {364, 100, 12, 0},
        {372, 64, 372, 0}, {372, 40, 372, 0}, {372, 39, 372, 39},
    };
    for (const Carried& c : carried) {
        SettingsSaveBuilder b;
        b.firstRunDefaults().int32(static_cast<size_t>(c.offset), c.stored);
        ASSERT_TRUE(b.writeTo(savePath()));
        game->GetSetting();
        EXPECT_EQ(c.expected, settingInt(c.copiedTo)) << "offset " << c.offset << " stored " << c.stored;
        if (c.offset == 372) {
            EXPECT_EQ(c.expected, game->m_nLoadStage);
        }
    }
}

TEST_F(SettingsSaveTest, TruncatedFileKeepsWhatWasRead)
{
    SettingsSaveBuilder b;
    b.firstRunDefaults().musicVolume(21).carriedCoins(5);
    ASSERT_TRUE(b.writeTo(savePath(), 100));
    game->GetSetting();
    EXPECT_EQ(21, settingInt(60));
    EXPECT_EQ(1, settingInt(80));
    // Past the end the block stays cleared: no default is filled in.
    EXPECT_EQ(0, settingInt(100));
    EXPECT_EQ(0, settingInt(148));
    EXPECT_EQ(0, settingInt(8));

    // An empty file: the block stays as start-up cleared it.
    ASSERT_TRUE(b.writeTo(savePath(), 0));
    std::memset(game->m_Setting, 0, sizeof(game->m_Setting));
    game->GetSetting();
    EXPECT_EQ(0, settingInt(60));
}

TEST_F(SettingsSaveTest, LongerFileGivesItsFirst420Bytes)
{
    SettingsSaveBuilder b;
    b.firstRunDefaults().lives(0).musicVolume(64).int32(416, 0x11223344);
    std::vector<uint8_t> bytes = b.bytes();
    bytes.resize(500, 0xEE); // a later build's extra fields
    shelltest::writeAll(savePath(), bytes);
    game->GetSetting();
    EXPECT_EQ(b.bytes(), block());

    // Saving writes the 420 bytes of the block only.
    game->SaveSetting();
    EXPECT_EQ(b.bytes(), shelltest::readAll(savePath()));
}

TEST_F(SettingsSaveTest, InterruptedSaveLeavesTheOldSave)
{
    SettingsSaveBuilder oldSave;
    oldSave.firstRunDefaults().musicVolume(11);
    ASSERT_TRUE(oldSave.writeTo(savePath()));

    // A crash after the temporary file was written, before the rename.
    SettingsSaveBuilder newSave;
    newSave.firstRunDefaults().musicVolume(99);
    ASSERT_TRUE(newSave.writeTo(savePath() + ".tmp"));
    game->GetSetting();
    EXPECT_EQ(11, settingInt(60));

    // The next save point replaces the save and the stale temporary file.
    std::memcpy(game->m_Setting + 60, "\x2A\0\0\0", 4);
    game->SaveSetting();
    EXPECT_EQ(42, SettingsSaveBuilder::readInt32(shelltest::readAll(savePath()), 60));
    EXPECT_FALSE(shelltest::exists(savePath() + ".tmp"));

    // A save that cannot be written whole is not written at all.
    std::filesystem::create_directory(savePath() + ".tmp");
    std::memcpy(game->m_Setting + 60, "\x07\0\0\0", 4);
    game->SaveSetting();
    const std::vector<uint8_t> kept = shelltest::readAll(savePath());
    ASSERT_EQ(420u, kept.size());
    EXPECT_EQ(42, SettingsSaveBuilder::readInt32(kept, 60));
}

// Lets files of this process grow to a given size only, as a full disk
// would; writes beyond it fail instead of raising the signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(SettingsSaveTest, SaveCutShortByAFullDiskLeavesTheOldSave)
{
    SettingsSaveBuilder oldSave;
    oldSave.firstRunDefaults().lives(0).musicVolume(11);
    ASSERT_TRUE(oldSave.writeTo(savePath()));
    game->GetSetting();
    SetSettingInt(game->m_Setting, 60, 42);

    // The disk fills up: the file keeps fewer bytes than the block (none, or
    // part of it).
    for (rlim_t room : {rlim_t(0), rlim_t(100), rlim_t(419)}) {
        {
            FileSizeLimit full(room);
            game->SaveSetting();
        }
        EXPECT_EQ(oldSave.bytes(), shelltest::readAll(savePath())) << room;
        EXPECT_FALSE(shelltest::exists(savePath() + ".tmp")) << room;
    }

    // With room again the next save point writes the block.
    game->SaveSetting();
    EXPECT_EQ(42, SettingsSaveBuilder::readInt32(shelltest::readAll(savePath()), 60));
}

TEST_F(SettingsSaveTest, SaveNeverWritesThroughALinkAtTheTemporaryName)
{
    game->GetSetting();
    SetSettingInt(game->m_Setting, 60, 42);
    const std::string victim = dir.file("victim.txt");
    const std::vector<uint8_t> victimBytes = {'k', 'e', 'e', 'p'};

    // A link planted at the temporary name, to an existing file and to a
    // file not there yet: neither is written or created through it.
    for (bool victimExists : {true, false}) {
        SCOPED_TRACE(victimExists);
        std::remove(victim.c_str());
        if (victimExists)
            shelltest::writeAll(victim, victimBytes);
        std::filesystem::create_symlink(victim, savePath() + ".tmp");
        game->SaveSetting();
        EXPECT_EQ(victimExists, shelltest::exists(victim));
        if (victimExists) {
            EXPECT_EQ(victimBytes, shelltest::readAll(victim));
        }
        ASSERT_FALSE(std::filesystem::is_symlink(savePath()));
        EXPECT_EQ(42, SettingsSaveBuilder::readInt32(shelltest::readAll(savePath()), 60));
        EXPECT_FALSE(std::filesystem::is_symlink(savePath() + ".tmp"));
        EXPECT_FALSE(shelltest::exists(savePath() + ".tmp"));
        std::remove(savePath().c_str());
    }
}

TEST_F(SettingsSaveTest, ResetKeepsVolumesLanguageAchievementsAndPadOffsets)
{
    const SettingsSaveBuilder b = everyField();
    std::memcpy(game->m_Setting, b.bytes().data(), 420);
    game->ResetSetting();

    SettingsSaveBuilder expected = everyField();
    expected.stage(0).coins(0).lives(2).int32(16, 100).int32(20, 0).soundOn(1).byte(56, 1).orientation(0);
    expected.miniGamesMax(3);
    for (int s = 0; s < 40; ++s)
        expected.stageGifts(s, 0);
    EXPECT_EQ(expected.bytes(), block());
}

TEST_F(SettingsSaveTest, FirstEncountersAreSetOnce)
{
    game->MeetVillagers();
    game->MeetVillagers();
    game->MeetSwingPoint();
    game->MeetBalance();
    game->MeetClimbing();
    game->MeetMirror();
    for (int offset : {32, 36, 44, 48, 52})
        EXPECT_EQ(1, settingInt(offset)) << offset;
    EXPECT_EQ(0, settingInt(40));
}

} // namespace
