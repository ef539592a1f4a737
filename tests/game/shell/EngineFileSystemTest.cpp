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

class EngineFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = dir.sub("Thorsk.app");
        documents = dir.sub("Documents");
        std::snprintf(g_AppPath, sizeof(g_AppPath), "%s/", bundle.c_str());
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        ASSERT_EQ(0, chdir(g_AppPath));
        fs = zoz::io::createFileSystem();
        g_zozFileSystem = fs;
    }
    void TearDown() override
    {
        g_zozFileSystem = nullptr;
        if (fs)
            fs->drop();
        g_AppPath[0] = '\0';
        g_AppDocumentPath[0] = '\0';
    }

    struct Entry { const char* name; const char* data; };
    void archive(const char* name, std::initializer_list<Entry> entries)
    {
        fixtures::ZipWriter zip;
        for (const Entry& e : entries)
            zip.add(e.name, e.data, true);
        ASSERT_TRUE(zip.writeTo(bundle + "/" + name));
    }

    static std::string read(const char* name)
    {
        CNDSFile file;
        if (!file.Open(name))
            return "<missing>";
        std::string text(static_cast<size_t>(file.GetFileSize()), '\0');
        if (!text.empty())
            file.Read(&text[0], static_cast<long>(text.size()));
        return text;
    }

    shelltest::CwdGuard guard;
    shelltest::TempDir dir;
    std::string bundle;
    std::string documents;
    zoz::io::IFileSystem* fs = nullptr;
};

TEST_F(EngineFileSystemTest, BundleArchivesAnswerInMountingOrder)
{
    ASSERT_NE(nullptr, fs);
    archive("sfx.bar", {{"sfx/only_sfx.txt", "sfx"}, {"shared.txt", "from sfx"}});
    archive("sprite.bar", {{"Sprites/only_sprite.txt", "sprite"}});
    archive("strings.bar", {{"strings/EN.bar", "english"}});
    archive("data.bar", {{"Stage/Stage1/Design.lev", "level"}, {"shared.txt", "from data"}});
    // data2.bar is missing: it is simply not mounted.
    archive("sound.bar", {{"deep/folder/voice.dyx", "voice"}});
    fixtures::writeFileBytes(bundle + "/shared.txt", "loose");
    fixtures::writeFileBytes(bundle + "/loose.txt", "loose only");

    {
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
    EXPECT_FALSE(shelltest::exists(bundle + "/thorsksave.sav"));
    EXPECT_EQ(bundle, std::filesystem::current_path().string());
}

TEST_F(EngineFileSystemTest, MissingSaveOpensNothing)
{
    ASSERT_NE(nullptr, fs);
    CNDSFile file;
    EXPECT_FALSE(file.OpenSaveFile("thorsksave.sav", false));
    EXPECT_EQ(bundle, std::filesystem::current_path().string());
}

} // namespace
