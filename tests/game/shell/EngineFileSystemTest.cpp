// The shell's file access over the engine's own file system: the archives of
// the bundle mounted at start-up, bundle files and save files.

#include "CFileSystem.h"
#include "CGame.h"
#include "CNDSFile.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "SettingsSaveBuilder.h"
#include "ShellTestSupport.h"
#include "ZipWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Points the global paths and the global file system at a temporary bundle and documents folder.
// The working folder is the bundle during a test, and tests check that opening or writing a save
// leaves it there.
class EngineFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = dir.sub("Thorsk.app");
        documents = dir.sub("Documents");
        std::snprintf(g_AppPath, sizeof(g_AppPath), "%s/", bundle.c_str());
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        // Relative names such as packed.bar are looked up from the working folder, so the change
        // comes before the file system is created and used.
        ASSERT_EQ(0, chdir(g_AppPath));
        fs = zoz::io::createFileSystem();
        g_zozFileSystem = fs;
    }
    void TearDown() override
    {
        // The global pointer is cleared before the fixture drops its reference, so nobody can
        // reach a file system that is going away.
        g_zozFileSystem = nullptr;
        if (fs)
            fs->drop();
        g_AppPath[0] = '\0';
        g_AppDocumentPath[0] = '\0';
    }

    void archive(const char* name, std::initializer_list<shelltest::ArchiveEntry> entries)
    {
        // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test
        // runs on without the archive.
        ASSERT_TRUE(shelltest::writeArchive(bundle + "/" + name, entries));
    }

    static std::string read(const char* name) { return shelltest::readThroughGame(name); }

    shelltest::CwdGuard guard;
    shelltest::TempDir dir;
    std::string bundle;
    std::string documents;
    zoz::io::IFileSystem* fs = nullptr;
};

TEST_F(EngineFileSystemTest, BundleArchivesAnswerInMountingOrder)
{
    ASSERT_NE(nullptr, fs);
    // shared.txt exists in sfx.bar, in data.bar and as a loose file, each with its own content, so
    // the text read back tells which source answered.
    archive("sfx.bar", {{"sfx/only_sfx.txt", "sfx"}, {"shared.txt", "from sfx"}});
    archive("sprite.bar", {{"Sprites/only_sprite.txt", "sprite"}});
    archive("strings.bar", {{"strings/EN.bar", "english"}});
    archive("data.bar", {{"Stage/Stage1/Design.lev", "level"}, {"shared.txt", "from data"}});
    // data2.bar is missing: it is simply not mounted.
    archive("sound.bar", {{"deep/folder/voice.dyx", "voice"}});
    fixtures::writeFileBytes(bundle + "/shared.txt", "loose");
    fixtures::writeFileBytes(bundle + "/loose.txt", "loose only");

    {
        // The game is destroyed before anything is read: the mounted archives stay with the
        // engine's file system, not with the game.
        std::unique_ptr<CGame> game(new CGame);
        game->LoadArchive();
    }

    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        {"sfx/only_sfx.txt", "sfx"},
        {"SFX/ONLY_SFX.TXT", "sfx"},                 // names without case
        {"./Sprites/only_sprite.txt", "sprite"},
        {"EN.bar", "english"},                       // strings.bar ignores paths
        {"./strings/EN.bar", "english"},
        {"Stage/Stage1/Design.lev", "level"},
        {"Design.lev", "<missing>"},                 // data.bar keeps its paths
        {"voice.dyx", "voice"},                      // sound.bar ignores paths
        {"shared.txt", "from sfx"},                  // the first mounted wins, before loose files
        {"loose.txt", "loose only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, read(c.name)) << c.name;
}

TEST_F(EngineFileSystemTest, SettingsSaveRoundTrip)
{
    ASSERT_NE(nullptr, fs);
    fixtures::SettingsSaveBuilder save;
    // The values differ from one another so that a mix-up shows. Offset 60 holds the music volume
    // and 72 the language, in the game's block as in the saved file; the carried stage arrives in
    // m_nLoadStage.
    save.firstRunDefaults().musicVolume(12).language(4).carriedStage(9);
    ASSERT_TRUE(save.writeTo(documents + "/thorsksave.sav"));
    std::unique_ptr<CGame> game(new CGame);
    game->GetSetting();
    EXPECT_EQ(9, game->m_nLoadStage);
    EXPECT_EQ(12, game->m_Setting[60]);
    EXPECT_EQ(4, game->m_Setting[72]);

    game->m_Setting[60] = 33;
    game->SaveSetting();
    const std::vector<uint8_t> written = shelltest::readAll(documents + "/thorsksave.sav");
    ASSERT_EQ(420u, written.size());
    EXPECT_EQ(33, fixtures::SettingsSaveBuilder::readInt32(written, 60));
    // The working folder is the bundle, so a save written by its bare name would land there
    // instead of in the documents.
    EXPECT_FALSE(shelltest::exists(bundle + "/thorsksave.sav"));
    EXPECT_EQ(bundle, std::filesystem::current_path().string());
}

TEST_F(EngineFileSystemTest, MissingSaveOpensNothing)
{
    ASSERT_NE(nullptr, fs);
    CNDSFile file;
    EXPECT_FALSE(file.OpenSaveFile("thorsksave.sav", false));
    // The working folder must be the bundle again on the failing path too, or later relative names
    // would miss.
    EXPECT_EQ(bundle, std::filesystem::current_path().string());
}

TEST_F(EngineFileSystemTest, LittleEndianReadsAndSeeksOnLooseAndArchivedFiles)
{
    ASSERT_NE(nullptr, fs);
    // Five bytes, an odd number, so that a two-byte read at the last one runs over the end.
    const std::string bytes("\xFE\xFF\x34\x12\x80", 5);
    shelltest::writeAll(bundle + "/values.bin", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    fixtures::ZipWriter zip;
    zip.add("packed/values.bin", bytes, true);
    ASSERT_TRUE(zip.writeTo(bundle + "/packed.bar"));
    // Mounted by hand, because this test creates no game that would load the bundle's archives.
    ASSERT_TRUE(fs->addZipFileArchive("packed.bar", true, false));

    enum Op { SHORT, USHORT, UBYTE, SEEK };
    struct Step { Op op; int origin; int offset; int expected; };
    // The steps share one open file, so each starts where the one before stopped. Origin 0 counts
    // from the start, 1 from the current position and 2 backwards from the end: origin 2 with
    // offset 4 lands at 5 - 4 = 1, where FF 34 reads as 0x34FF. That read ends at 3, and origin 1
    // with -3 leads back to 0.
    const Step steps[] = {
        {SHORT, 0, 0, -2},          // FE FF
        {USHORT, 0, 0, 0x1234},     // 34 12
        {UBYTE, 0, 0, 0x80},
        {UBYTE, 0, 0, 0},           // past the end
        {SEEK, 2, 4, 0},            // four bytes before the end
        {USHORT, 0, 0, 0x34FF},
        {SEEK, 1, -3, 0},           // back to the start
        {UBYTE, 0, 0, 0xFE},
        {SEEK, 2, 1, 0},            // the last byte alone
        {SHORT, 0, 0, 0x80},        // the missing high byte reads 0
        {SEEK, 0, 2, 0},
        {USHORT, 0, 0, 0x1234},
    };
    // The same steps must give the same values whether the bytes lie loose in the bundle or inside
    // an archive.
    for (const char* name : {"values.bin", "packed/values.bin"}) {
        CNDSFile file;
        ASSERT_TRUE(file.Open(name)) << name;
        EXPECT_EQ(5, file.GetFileSize()) << name;
        int index = 0;
        for (const Step& step : steps) {
            switch (step.op) {
            case SHORT: EXPECT_EQ(step.expected, file.ReadShort()) << name << " step " << index; break;
            case USHORT: EXPECT_EQ(step.expected, file.ReadUnsignedShort()) << name << " step " << index; break;
            case UBYTE: EXPECT_EQ(step.expected, file.ReadUnsignedByte()) << name << " step " << index; break;
            case SEEK: file.Seek(step.origin, step.offset); break;
            }
            ++index;
        }
    }
}

} // namespace
