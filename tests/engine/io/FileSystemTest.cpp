/*
 * Runs CFileSystem against a real folder with six zip archives and one plain file, mounted in a
 * fixed order before each GameBundle test. A name is looked up in the zip archives in mounting
 * order, then in folder archives, and last as a plain file relative to the current directory.
 * Several entries share a name on purpose, so the content that comes back tells which source
 * answered. The tests also cover writing, the working directory, XML and memory files, while the
 * last one handles names as text and needs no bundle.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "CFileSystem.h"
#include "IFileList.h"
#include "IWriteFile.h"
#include "IXMLWriter.h"
#include "IoTestHelpers.h"
#include "ZipWriter.h"

using namespace zoz;
using namespace zoz::io;
using fixtures::ZipWriter;

namespace {

/// A bundle folder with the game's six archives and a Documents folder.
class GameBundle : public ::testing::Test {
protected:
    // A fatal assertion here ends the setup and keeps the test body from running, so tests can
    // rely on all six mounts having succeeded.
    void SetUp() override
    {
        bundle = root.file("bundle");
        documents = root.file("Documents");
        root.makeDir("bundle");
        root.makeDir("Documents");

        // Contents name their archive where names collide: "Sprites/a.tga" is in both sprite.bar
        // and data.bar, and the base name "name.txt" in both sfx.bar and strings.bar.
        ZipWriter sfx;
        sfx.add("Sfx/Boom.wav", "sfx-boom");
        sfx.add("Shared/Name.txt", "from-sfx");
        ZipWriter sprite;
        sprite.add("Sprites/a.tga", "sprite-a");
        sprite.add("Deflated/Pack.bin", std::string(4000, 'd'), true);
        ZipWriter strings;
        strings.add("lang/en/name.txt", "from-strings");
        strings.add("lang/en/Menu.txt", "menu", true);
        ZipWriter inner;
        inner.add("inner.txt", "inside");
        ZipWriter data;
        data.add("Data/Stage1/Scene.bdae", "scene");
        data.add("Sprites/a.tga", "data-a");
        data.add("nested/inner.bar", inner.bytes());
        ZipWriter data2;
        data2.add("data2/extra.bin", "extra", true);
        ZipWriter sound;
        sound.add("sound/sfx/Jump.wav", "jump");

        ASSERT_TRUE(sfx.writeTo(bundle + "/sfx.bar"));
        ASSERT_TRUE(sprite.writeTo(bundle + "/sprite.bar"));
        ASSERT_TRUE(strings.writeTo(bundle + "/strings.bar"));
        ASSERT_TRUE(data.writeTo(bundle + "/data.bar"));
        ASSERT_TRUE(data2.writeTo(bundle + "/data2.bar"));
        ASSERT_TRUE(sound.writeTo(bundle + "/sound.bar"));
        ASSERT_TRUE(fixtures::writeFileBytes(bundle + "/plain.txt", "plain"));

        // The mounts below use relative names, so the bundle has to be the current directory
        // first.
        cwd.reset(new iotest::ScopedCwd(bundle));
        fs = new CFileSystem();
        struct Mount {
            const char* name;
            bool ignoreCase;
            bool ignorePaths;
        };
        // The order decides which duplicate wins. Only strings.bar and sound.bar ignore paths, so
        // "jump.wav" finds "sound/sfx/Jump.wav", while "a.tga" finds nothing in sprite.bar or
        // data.bar.
        const Mount mounts[] = {
            {"sfx.bar", true, false},     {"sprite.bar", true, false}, {"strings.bar", true, true},
            {"data.bar", true, false},    {"data2.bar", true, false},  {"sound.bar", true, true},
        };
        for (const Mount& m : mounts)
            ASSERT_TRUE(fs->addZipFileArchive(m.name, m.ignoreCase, m.ignorePaths)) << m.name;
    }

    void TearDown() override
    {
        // Resetting cwd returns to the directory remembered in SetUp, even if a test has moved
        // elsewhere, and does so before root's destructor deletes the tree.
        fs->drop();
        cwd.reset();
    }

    // Gives the whole content, or "<null>" when nothing opens, so that a missing file stays
    // distinct from an empty one, which gives "".
    std::string open(const char* name)
    {
        IReadFile* f = fs->createAndOpenFile(name);
        if (!f)
            return "<null>";
        std::string s = iotest::readAll(f);
        f->drop();
        return s;
    }

    iotest::TempDir root;
    std::string bundle;
    std::string documents;
    std::unique_ptr<iotest::ScopedCwd> cwd;
    CFileSystem* fs = nullptr;
};

TEST_F(GameBundle, NamesResolveThroughTheArchivesInMountingOrder)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // For "other/name.txt", sfx.bar compares the full path with "Shared/Name.txt" and fails, then
    // strings.bar compares "name.txt" alone and answers. "././Sprites/a.tga" loses one "./" and
    // still matches no entry, whereas "././plain.txt" becomes "./plain.txt", which the disk lookup
    // accepts. "PLAIN.TXT" fails only on a file system that tells case apart.
    const Case cases[] = {
        {"shared/name.txt", "from-sfx"},          // full name in sfx.bar beats strings.bar's base name
        {"other/name.txt", "from-strings"},       // base name served by strings.bar
        {"Sprites/a.tga", "sprite-a"},            // sprite.bar before data.bar
        {"./Sprites/a.tga", "sprite-a"},
        {"SPRITES/A.TGA", "sprite-a"},
        {"a.tga", "<null>"},
        {"/abs/path/MENU.txt", "menu"},           // absolute names reach path-ignoring archives
        {"data/stage1/scene.bdae", "scene"},
        {"Data/Stage1/Scene.bdae", "scene"},
        {"data2/extra.bin", "extra"},
        {"jump.wav", "jump"},
        {"any\\dir\\JUMP.WAV", "jump"},
        {"sfx/boom.wav", "sfx-boom"},
        {"plain.txt", "plain"},                   // plain file of the bundle folder
        {"./plain.txt", "plain"},
        {"././plain.txt", "plain"},               // only one "./" is removed; the rest is a relative path
        {"././Sprites/a.tga", "<null>"},
        {"PLAIN.TXT", "<null>"},                  // plain names keep their case
        {"missing.txt", "<null>"},
        {"", "<null>"},
        {"./", "<null>"},
        {nullptr, "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(open(c.name), c.expected) << (c.name ? c.name : "(null)");
}

TEST_F(GameBundle, DeflatedEntriesOpenInMemory)
{
    IReadFile* f = fs->createAndOpenFile("deflated/pack.bin");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isAllInMemory());
    // The size is that of the unpacked content; 4000 equal bytes deflate to far fewer, so a packed
    // size would show up here.
    EXPECT_EQ(f->getSize(), 4000);
    f->drop();
}

TEST_F(GameBundle, ExistFileDoesNotStripTheLeadingDotSlash)
{
    struct Case {
        const char* name;
        bool exists;
    };
    // With its "./" kept, "./Sprites/a.tga" matches no archive entry and is no file on disk,
    // though createAndOpenFile opens it. "./plain.txt" passes because the disk lookup understands
    // the prefix.
    const Case cases[] = {
        {"Sprites/a.tga", true}, {"./Sprites/a.tga", false}, {"name.txt", true},
        {"plain.txt", true},     {"./plain.txt", true},      {"missing", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs->existFile(c.name), c.exists) << c.name;
        EXPECT_EQ(fs->existFile(core::stringc(c.name)), c.exists) << c.name;
    }
}

TEST_F(GameBundle, MountingMissingFilesAndNonArchives)
{
    EXPECT_FALSE(fs->addZipFileArchive("missing.bar", true, true));
    EXPECT_FALSE(fs->addPakFileArchive("missing.pak", true, true));
    // True means here that the file could be opened, not that it held entries. A folder archive is
    // accepted even when its folder does not exist. The lookups below show that such mounts leave
    // the other sources working.
    EXPECT_TRUE(fs->addZipFileArchive("plain.txt", true, true));
    EXPECT_TRUE(fs->addPakFileArchive("plain.txt", true, true));
    EXPECT_TRUE(fs->addFolderFileArchive("no-such-folder", true, true));
    EXPECT_EQ(open("sprites/a.tga"), "sprite-a");
    EXPECT_EQ(open("plain.txt"), "plain");
    EXPECT_EQ(open("nothing"), "<null>");
}

TEST_F(GameBundle, ArchivesCanComeFromArchivesMountedBefore)
{
    // No such path exists on disk: the name is an entry of data.bar, so mounting goes through the
    // same lookup as opening and needs data.bar mounted first.
    ASSERT_TRUE(fs->addZipFileArchive("nested/inner.bar", false, false));
    EXPECT_EQ(open("inner.txt"), "inside");
}

TEST_F(GameBundle, FolderArchivesComeAfterTheZipArchives)
{
    root.makeDir("extra");
    ASSERT_TRUE(fixtures::writeFileBytes(root.file("extra/plain.txt"), "folder"));
    ASSERT_TRUE(fixtures::writeFileBytes(root.file("extra/jump.wav"), "folder-jump"));
    ASSERT_TRUE(fs->addFolderFileArchive(root.file("extra").c_str(), true, true));
    // Both names exist twice. The folder archive beats the plain file of the current directory,
    // but sound.bar still beats the folder archive.
    EXPECT_EQ(open("plain.txt"), "folder");
    EXPECT_EQ(open("jump.wav"), "jump");
}

TEST_F(GameBundle, SavesGoThroughTheDocumentsFolder)
{
    // Relative names are written to the current directory, so a save is bracketed by a switch to
    // Documents and a switch back to the bundle.
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(documents.c_str()));
    IWriteFile* w = fs->createAndWriteFile("save.dat", false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->write("progress", 8), 8);
    w->drop();
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(bundle.c_str()));

    EXPECT_EQ(open("save.dat"), "<null>");
    // Opened by absolute path without the file system object, which proves where the bytes landed
    // independently of its lookup.
    IReadFile* f = createReadFile((documents + "/save.dat").c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(iotest::readAll(f), "progress");
    f->drop();

    ASSERT_TRUE(fs->changeWorkingDirectoryTo(documents.c_str()));
    EXPECT_EQ(open("save.dat"), "progress");
    w = fs->createAndWriteFile("save.dat", false); // a new save empties the old one
    ASSERT_NE(w, nullptr);
    w->drop();
    // The expected "" means the file exists with no content; "<null>" would mean it was gone.
    EXPECT_EQ(open("save.dat"), "");
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(bundle.c_str()));
    EXPECT_FALSE(fs->changeWorkingDirectoryTo(root.file("missing").c_str()));
}

TEST_F(GameBundle, WorkingDirectoryAndAbsolutePaths)
{
    const c8* first = fs->getWorkingDirectory();
    const c8* second = fs->getWorkingDirectory();
    // Compares addresses, not text: both calls return the same pointer.
    EXPECT_EQ(first, second);
    char real[4096];
    // The temporary path may contain links, so the expectation uses the resolved form.
    ASSERT_NE(realpath(bundle.c_str(), real), nullptr);
    EXPECT_STREQ(first, real);
    EXPECT_STREQ(fs->getAbsolutePath("./plain.txt").c_str(), (std::string(real) + "/plain.txt").c_str());
    // A path that cannot be resolved comes back unchanged instead of empty.
    EXPECT_STREQ(fs->getAbsolutePath("no/such/file").c_str(), "no/such/file");
}

TEST_F(GameBundle, XmlWriterOverAMissingFolderWritesNothing)
{
    // A writer is returned even though its target cannot be created, so callers may write and drop
    // it without a null check; the output is lost.
    IXMLWriter* w = fs->createXMLWriter("no-such-folder/out.xml");
    ASSERT_NE(w, nullptr);
    w->writeXMLHeader();
    w->writeElement(L"a", true);
    w->drop();
    EXPECT_EQ(fs->createXMLReader("no-such-folder/out.xml"), nullptr);
    EXPECT_EQ(fs->createXMLReaderUTF8("missing.xml"), nullptr);
    // The cast picks the overload taking a file, since a bare nullptr would fit the one taking a
    // name as well.
    EXPECT_EQ(fs->createXMLReader((IReadFile*)nullptr), nullptr);
}

TEST_F(GameBundle, MemoryFilesAndLists)
{
    EXPECT_EQ(fs->createMemoryReadFile(nullptr, 4, "x", false), nullptr);
    char block[] = "abcd";
    // The block lives on the stack, so the last argument must be false to keep the file from
    // freeing it when dropped.
    IReadFile* f = fs->createMemoryReadFile(block, 4, "#mem", false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(iotest::readAll(f), "abcd");
    f->drop();

    IFileList* list = fs->createFileList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getFileCount(), 8u); // "..", six archives and plain.txt
    list->drop();
}

TEST(FileSystemNames, DirectoryAndBaseName)
{
    CFileSystem* fs = new CFileSystem();
    struct Case {
        const char* name;
        const char* dir;
        const char* base;
        const char* baseNoExt;
    };
    // Both slashes separate. With no separator the folder is ".", but for "/c.txt" it is the empty
    // text before the slash. Only the last extension goes, so "c.tar.gz" leaves "c.tar", and
    // ".profile", whose only dot comes first, leaves nothing.
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt", "c"},
        {"c.txt", ".", "c.txt", "c"},
        {"/c.txt", "", "c.txt", "c"},
        {"a\\b", "a", "b", "b"},
        {"", ".", "", ""},
        {"a/", "a", "", ""},
        {"a/b/", "a/b", "", ""},
        {"c", ".", "c", "c"},
        {".profile", ".", ".profile", ""},
        {"c.tar.gz", ".", "c.tar.gz", "c.tar"},
        {"dir.v2/file", "dir.v2", "file", ""}, // the extension is taken from the last '.' of the whole name
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(fs->getFileDir(c.name).c_str(), c.dir) << c.name;
        EXPECT_STREQ(fs->getFileBasename(c.name, true).c_str(), c.base) << c.name;
        EXPECT_STREQ(fs->getFileBasename(c.name, false).c_str(), c.baseNoExt) << c.name;
    }
    fs->drop();
}

} // namespace
