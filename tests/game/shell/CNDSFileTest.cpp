/*
 * Checks how CNDSFile finds, reads and writes files. Open takes bundle files relative to the
 * working directory and asks the installed file system, where an archive entry comes before a
 * loose file; save files go to the Documents folder, without the working directory changing. The
 * fixture builds both folders in a temporary directory and sets the global paths and file system
 * that CNDSFile uses, so they have to be in place before a file is opened. Failed or unsuitable
 * calls are expected to answer false or 0.
 */
#include "CNDSFile.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "PlainFileSystem.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using shelltest::TempDir;

namespace {

// Bundle files open relative to the working directory (the bundle folder);
// save files in the Documents folder recorded at start-up.
class CNDSFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = dir.sub("Thorsk.app");
        documents = dir.sub("Documents");
        // Both paths end in a slash, since file names are put directly behind them.
        std::snprintf(g_AppPath, sizeof(g_AppPath), "%s/", bundle.c_str());
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        // Bundle files are opened by bare name, so the bundle folder has to be the working
        // directory.
        ASSERT_EQ(0, chdir(g_AppPath));
        fs = new shelltest::PlainFileSystem;
        g_zozFileSystem = fs;
    }
    void TearDown() override
    {
        // The global is cleared before the fixture lets go of the object, so that it never points
        // at one already released.
        g_zozFileSystem = nullptr;
        fs->drop();
        g_AppPath[0] = '\0';
        g_AppDocumentPath[0] = '\0';
    }

    // Adds the slash that current_path leaves out, so the result can be compared with g_AppPath.
    std::string cwd() const { return std::filesystem::current_path().string() + "/"; }

    shelltest::CwdGuard guard;
    TempDir dir;
    std::string bundle;
    std::string documents;
    shelltest::PlainFileSystem* fs = nullptr;
};

TEST_F(CNDSFileTest, MissingSaveFileOpensNothingAndKeepsTheDirectory)
{
    CNDSFile file;
    EXPECT_FALSE(file.OpenSaveFile("missing.sav", false));
    EXPECT_EQ(std::string(g_AppPath), cwd());
    EXPECT_EQ(0, file.GetFileSize());
    // With no file open, Read must return before touching the buffer, which is null here. Closing
    // twice must do no harm either.
    EXPECT_EQ(0, file.Read(nullptr, 4));
    file.Close();
    file.Close();
}

TEST_F(CNDSFileTest, SaveFileIsWrittenInTheDocumentsFolder)
{
    {
        CNDSFile file;
        ASSERT_TRUE(file.OpenSaveFile("a.sav", true));
        char bytes[] = {1, 2, 3};
        EXPECT_EQ(3, file.Write(bytes, 3));
        // Looked at while the save is still open, so a switch of folder for the time of writing
        // would show. The block then ends and closes the file before its bytes are read back.
        EXPECT_EQ(std::string(g_AppPath), cwd());
    }
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), shelltest::readAll(documents + "/a.sav"));
    EXPECT_FALSE(shelltest::exists(bundle + "/a.sav"));

    // Opening an existing save for writing empties it.
    {
        CNDSFile file;
        ASSERT_TRUE(file.OpenSaveFile("a.sav", true));
    }
    EXPECT_TRUE(shelltest::readAll(documents + "/a.sav").empty());
}

TEST_F(CNDSFileTest, TypedReadsAndSeeks)
{
    shelltest::writeAll(bundle + "/data.bin", {0xFE, 0xFF, 0xFE, 0xFF, 0x80, 0x10, 0x20, 0x30});
    CNDSFile file;
    ASSERT_TRUE(file.Open("data.bin"));
    EXPECT_EQ(8, file.GetFileSize());
    // Shorts are stored low byte first: FE FF is 0xFFFE, which reads as -2 signed and as 65534
    // unsigned. The three reads use five bytes and leave the position at index 5.
    EXPECT_EQ(-2, file.ReadShort());
    EXPECT_EQ(65534, file.ReadUnsignedShort());
    EXPECT_EQ(0x80, file.ReadUnsignedByte());

    // Origin 0 counts from the start, 1 from the current position and 2 backwards from the end:
    // origin 2 with offset 2 in 8 bytes is index 6, the byte 0x20.
    struct Case { int origin; int offset; int expectedByte; };
    const Case cases[] = {
        {0, 5, 0x10},   // from the start
        {2, 2, 0x20},   // two bytes before the end
        {1, -2, 0x80},  // back from the current position (just after the byte read)
        {2, 0, -1},     // the end: nothing left to read
    };
    for (const Case& c : cases) {
        file.Seek(c.origin, c.offset);
        unsigned char byte = 0;
        const long got = file.Read(&byte, 1);
        if (c.expectedByte < 0) {
            EXPECT_EQ(0, got) << c.origin << "," << c.offset;
        } else {
            EXPECT_EQ(1, got);
            EXPECT_EQ(c.expectedByte, byte) << c.origin << "," << c.offset;
            // Steps back over the byte just read, because the next case may count from here: from
            // index 6 an offset of -2 reaches index 4, the byte 0x80.
            file.Seek(1, -1);
        }
    }
    // Short reads at the end give 0 for the missing bytes.
    file.Seek(2, 1);
    EXPECT_EQ(0x30, file.ReadShort());
    EXPECT_EQ(0, file.ReadUnsignedByte());
}

TEST_F(CNDSFileTest, OperationsWithoutTheRightFileDoNothing)
{
    shelltest::writeAll(bundle + "/data.bin", {0x34, 0x12});
    enum Opened { NONE, READING, WRITING };
    for (Opened opened : {NONE, READING, WRITING}) {
        CNDSFile file;
        if (opened == READING) {
            ASSERT_TRUE(file.Open("data.bin"));
        }
        if (opened == WRITING) {
            ASSERT_TRUE(file.OpenSaveFile("w.sav", true));
        }
        char bytes[2] = {7, 7};
        // Without a file, or with one open for reading, a write is refused; the rest of the loop
        // body is for the file open for writing.
        if (opened != WRITING) {
            EXPECT_EQ(0, file.Write(bytes, 2)) << opened;
            continue;
        }
        // A stream open for writing has nothing to read.
        EXPECT_EQ(0, file.Read(bytes, 2));
        // The buffer must keep its 7, so a refused read may not clear it either.
        EXPECT_EQ(7, bytes[0]);
        EXPECT_EQ(0, file.ReadShort());
        EXPECT_EQ(0, file.ReadUnsignedShort());
        EXPECT_EQ(0, file.ReadUnsignedByte());
        EXPECT_EQ(0, file.GetFileSize());
        file.Seek(2, 1);
        // Lengths of zero and below write nothing, so w.sav is still empty when it is read back
        // after the loop.
        EXPECT_EQ(0, file.Write(bytes, 0));
        EXPECT_EQ(0, file.Write(bytes, -1));
    }
    CNDSFile closed;
    EXPECT_EQ(0, closed.ReadShort());
    EXPECT_EQ(0, closed.ReadUnsignedShort());
    EXPECT_EQ(0, closed.ReadUnsignedByte());
    // Seeking without an open file has no result to check; the calls just have to return.
    closed.Seek(0, 1);
    closed.Seek(2, 0);
    // The file read stays as it was.
    EXPECT_EQ((std::vector<uint8_t>{0x34, 0x12}), shelltest::readAll(bundle + "/data.bin"));
    EXPECT_TRUE(shelltest::readAll(documents + "/w.sav").empty());
}

TEST_F(CNDSFileTest, ArchiveEntryWinsOverLooseFile)
{
    shelltest::writeAll(bundle + "/dup.txt", {'f', 'i', 'l', 'e'});
    // Both versions are four bytes long, so it is the text that tells which one was opened.
    fs->addArchiveEntry("dup.txt", "zip!");
    CNDSFile file;
    ASSERT_TRUE(file.Open("dup.txt"));
    // Read fills four bytes and adds no terminator; the zeroed fifth one ends the string.
    char text[5] = {};
    EXPECT_EQ(4, file.Read(text, 4));
    EXPECT_STREQ("zip!", text);
}

TEST_F(CNDSFileTest, WholeSaveReplacesTheOldOneOrLeavesIt)
{
    shelltest::writeAll(documents + "/whole.sav", {9, 9});
    const char data[] = {1, 2, 3, 4};
    EXPECT_TRUE(CNDSFile::WriteSaveFileWhole("whole.sav", data, 4));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), shelltest::readAll(documents + "/whole.sav"));
    // The new bytes go to a .tmp file first, and none may be left over once the save is in place.
    EXPECT_FALSE(shelltest::exists(documents + "/whole.sav.tmp"));

    // The temporary file cannot be made: the old save stays whole.
    std::filesystem::create_directory(documents + "/whole.sav.tmp");
    // The directory made above occupies the temporary file's name, so the write fails before the
    // real save is touched.
    EXPECT_FALSE(CNDSFile::WriteSaveFileWhole("whole.sav", "xyz", 3));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), shelltest::readAll(documents + "/whole.sav"));
}

TEST_F(CNDSFileTest, OpeningAgainLetsGoOfTheFirstFile)
{
    shelltest::writeAll(bundle + "/one.bin", {1});
    shelltest::writeAll(bundle + "/two.bin", {2, 2});
    CNDSFile file;
    ASSERT_TRUE(file.Open("one.bin"));
    ASSERT_TRUE(file.Open("two.bin"));
    // A size of 2 belongs to the second file. After the failed Open the size is 0, so the object
    // does not fall back on the file it held before.
    EXPECT_EQ(2, file.GetFileSize());
    EXPECT_FALSE(file.Open("missing.bin"));
    EXPECT_EQ(0, file.GetFileSize());
}

TEST_F(CNDSFileTest, NoFileSystemOpensNothing)
{
    // The fixture keeps its own pointer in fs, so TearDown can still release the object.
    g_zozFileSystem = nullptr;
    CNDSFile file;
    EXPECT_FALSE(file.Open("data.bin"));
    // Saves need the file system too: opening one for writing fails here, although it would
    // otherwise create the file.
    EXPECT_FALSE(file.OpenSaveFile("a.sav", true));
}

} // namespace
