/*
 * Checks how FileSystemIPhone turns the platform's executable, bundle and documents paths into
 * folders, and how the streams it opens read, write and move. The paths are process-wide settings:
 * a test that needs its own sets it before constructing the file system. Resources are looked up
 * in the bundle and savefiles in the documents folder. A stream goes back through closeFile, which
 * also clears the caller's pointer.
 */
#include "FileSystemIPhone.h"
#include "OutputCapture.h"
#include "PlatformPaths.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using shelltest::TempDir;

namespace {

class FileSystemIPhoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = dir.sub("Thorsk.app");
        documents = dir.sub("Documents");
        SetPlatformExecutablePath((bundle + "/Thorsk").c_str());
        SetPlatformBundlePath(bundle.c_str());
        SetPlatformDocumentsPath(documents.c_str());
    }
    void TearDown() override
    {
        // Other tests run in the same process, so no path into the removed folders may stay set.
        SetPlatformExecutablePath(nullptr);
        SetPlatformBundlePath(nullptr);
        SetPlatformDocumentsPath(nullptr);
    }

    TempDir dir;
    std::string bundle;
    std::string documents;
};

TEST_F(FileSystemIPhoneTest, FoldersEndInSlash)
{
    // The root is the executable's path without its last part, and the slash stays because file
    // names are put right behind it.
    SetPlatformExecutablePath("/a/b/App.app/App");
    FileSystemIPhone fs;
    EXPECT_STREQ("/a/b/App.app/", fs.getRootPath());
    EXPECT_EQ(bundle + "/", fs.getResourcesPath());
}

TEST_F(FileSystemIPhoneTest, FolderTooLongForItsBufferOpensNothing)
{
    std::string longPath = "/" + std::string(300, 'x') + "/App";
    SetPlatformExecutablePath(longPath.c_str());
    FileSystemIPhone fs;
    // A folder that does not fit leaves the root empty rather than cut short, since a cut path
    // could name some other folder.
    EXPECT_STREQ("", fs.getRootPath());
    EXPECT_EQ(nullptr, fs.openFile("App"));
}

TEST_F(FileSystemIPhoneTest, PathConversionTurnsBackslashes)
{
    struct Case { const char* source; bool fits; const char* expected; };
    // A name of 63 characters still fits together with its terminator. One of 64 is refused and
    // leaves an empty string.
    const std::string longest(63, 'a');
    const std::string tooLong(64, 'a');
    const Case cases[] = {
        {"Sprites\\hud\\a.bsprite", true, "Sprites/hud/a.bsprite"},
        {"plain.txt", true, "plain.txt"},
        {"\\\\x\\", true, "//x/"},
        {longest.c_str(), true, longest.c_str()},
        {tooLong.c_str(), false, ""},
    };
    for (const Case& c : cases) {
        char out[FileSystemIPhone::RESOURCE_NAME_CAPACITY];
        // The buffer starts without any terminator, so the string comparison only works if the
        // conversion writes one, even when it refuses the name.
        std::memset(out, 'z', sizeof(out));
        EXPECT_EQ(c.fits, FileSystemIPhone::GetPathForIPhone(c.source, out)) << c.source;
        EXPECT_STREQ(c.expected, out) << c.source;
    }
}

TEST_F(FileSystemIPhoneTest, OpenResourceConvertsTheName)
{
    std::filesystem::create_directories(bundle + "/Sprites/hud");
    shelltest::writeAll(bundle + "/Sprites/hud/a.bsprite", {1, 2, 3});
    FileSystemIPhone fs;
    IFileStream* stream = fs.openResource("Sprites\\hud\\a.bsprite");
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(3u, stream->size());
    EXPECT_TRUE(stream->canRead());
    EXPECT_FALSE(stream->canWrite());
    fs.closeFile(stream);
    EXPECT_EQ(nullptr, stream);
    fs.closeFile(stream); // null: nothing happens
    EXPECT_EQ(nullptr, fs.openResource("missing.bin"));
}

TEST_F(FileSystemIPhoneTest, SavefileOpensForReadingOrCreatesForWriting)
{
    FileSystemIPhone fs;
    // Opening for reading must not create the file as a side effect.
    EXPECT_EQ(nullptr, fs.openSavefile("new.sav", false));
    EXPECT_FALSE(shelltest::exists(documents + "/new.sav"));

    IFileStream* created = fs.openSavefile("new.sav", true);
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->canWrite());
    // A newly created file is write-only: reading it is refused.
    EXPECT_FALSE(created->canRead());
    char buffer[4];
    // The refused reads return 0 and do not move the position, so the four bytes written next are
    // the whole file.
    EXPECT_EQ(0u, created->read(buffer, 4));
    EXPECT_EQ(0, created->readInt());
    const uint8_t bytes[] = {0x34, 0x12, 0x78, 0x56};
    EXPECT_EQ(4u, created->write(bytes, 4));
    fs.closeFile(created);
    EXPECT_EQ((std::vector<uint8_t>{0x34, 0x12, 0x78, 0x56}), shelltest::readAll(documents + "/new.sav"));

    // An existing file opened for writing is opened for update: it keeps its bytes.
    IFileStream* update = fs.openSavefile("new.sav", true);
    ASSERT_NE(nullptr, update);
    EXPECT_TRUE(update->canRead());
    // Reading 34 12 moves to position 2, so the single byte AA replaces 78. The file is then 34 12
    // AA 56, which reads as 0x56AA1234.
    EXPECT_EQ(0x1234, update->readShort());
    const uint8_t more[] = {0xAA};
    update->write(more, 1);
    update->seek(0);
    EXPECT_EQ(0x56AA1234, update->readInt());
    fs.closeFile(update);
}

// The messages that name a file write its name and folder as they are
// shown, one line each: a folder or a name with control bytes in it makes
// no line of its own and reaches no terminal as a sequence.
TEST_F(FileSystemIPhoneTest, MessagesNamingAFileAreOneLineEachEscaped)
{
    std::string controls;
    for (int c = 1; c < 0x20; ++c)
        controls += static_cast<char>(c);
    controls += "\x7f\xc2\x9b";
    const std::string escaped = "\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\t\\n\\x0b\\x0c\\r\\x0e\\x0f\\x10\\x11\\x12"
                                "\\x13\\x14\\x15\\x16\\x17\\x18\\x19\\x1a\\x1b\\x1c\\x1d\\x1e\\x1f\\x7f\\u009b";
    const std::string folder = dir.sub("Documents" + controls);
    const std::string shown = dir.path() + "/Documents" + escaped + "/";
    SetPlatformDocumentsPath(folder.c_str());
    FileSystemIPhone fs;
    const std::string name = "save" + controls + ".sav";
    std::string out, err;
    IFileStream* missing = nullptr;
    IFileStream* created = nullptr;
    {
        // The captures end with this block, so messages from the checks below go to the real
        // output again.
        testsupport::OutputCapture stdoutCapture(stdout), stderrCapture(stderr);
        missing = fs.openSavefile(name.c_str(), false);
        created = fs.openSavefile(name.c_str(), true);
        out = stdoutCapture.text();
        err = stderrCapture.text();
    }
    EXPECT_EQ(nullptr, missing);
    EXPECT_NE(nullptr, created);
    fs.closeFile(created);
    // Both calls together write four lines to stdout and one to stderr. A raw newline from the
    // name or the folder would add more.
    EXPECT_EQ(out, "error opening save" + escaped + ".sav\n  at " + shown + "\nFile \"save" + escaped +
                       ".sav\" might not exists... trying to create it.\n  (" + shown + ")\n");
    EXPECT_EQ(err, "Path is " + shown + "save" + escaped + ".sav\n");
}

TEST_F(FileSystemIPhoneTest, TypedReadsPositionsAndShortReads)
{
    // Offsets 0 and 1 hold the short, 2 the byte and 3 to 6 the float 1.0 (0x3F800000, low byte
    // first). With the 13 bytes added below, the file is 20 long and its last byte is 12.
    std::vector<uint8_t> bytes = {0x34, 0x12, 0xFE, 0x00, 0x00, 0x80, 0x3F};
    for (int i = 0; i < 13; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    shelltest::writeAll(documents + "/data.bin", bytes);
    FileSystemIPhone fs;
    IFileStream* s = fs.openSavefile("data.bin", false);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0x1234, s->readShort());
    EXPECT_EQ(0xFE, s->readByte());
    s->seek(3);
    EXPECT_FLOAT_EQ(1.0f, s->readFloat());
    s->seek(4);
    EXPECT_EQ(0, s->skip(10));
    EXPECT_EQ(14u, s->tell());
    // Asked before and after size(), because measuring the file must not move the position.
    EXPECT_EQ(20u, s->size());
    EXPECT_EQ(14u, s->tell());

    char buffer[16];
    // From position 14 only 20 - 14 = 6 bytes are left, and the count returned says so although 16
    // were asked for.
    EXPECT_EQ(6u, s->read(buffer, sizeof(buffer)));
    s->seek(19);
    EXPECT_EQ(12, s->readInt()); // one byte left: the missing bytes read as 0
    EXPECT_EQ(0, s->readShort());
    fs.closeFile(s);
}

} // namespace
