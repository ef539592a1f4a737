// Streams: the file and memory cursors share C-library seek and end rules
// (the end is at the size; origin 2 counts from the size), and several
// cursors read one stream independently.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "AudioHarness.h"
#include "CFileSystem.h"
#include "FixtureBytes.h"
#include "HeapBytes.h"
#include "PellixAlloc.h"
#include "PellixFileSystem.h"
#include "StreamCFile.h"
#include "PellixUtils.h"
#include "SoundWriter.h"
#include "StreamMemoryBuffer.h"
#include "StreamReadFile.h"
#include "ZipWriter.h"

using namespace pellix;

namespace {

// Byte i is i * 7 cut to eight bits. Since 7 is odd, the pattern repeats only after 256 positions,
// so reads at different places tell themselves apart: index 0 holds 0, index 500 holds 3500 mod
// 256 = 172.
std::string thousandBytes()
{
    std::string bytes(1000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

// Streams made by the factories are released through PellixDelete rather than plain delete. The
// unique_ptr calls this only for a non-null pointer.
struct StreamDeleter {
    void operator()(StreamInterface* s) const { PellixDelete(s); }
};
using StreamPtr = std::unique_ptr<StreamInterface, StreamDeleter>;

// Runs each test twice, with the parameter choosing the stream: true reads a temporary file, false
// a memory buffer. Both hold the same thousand bytes, and the tests compare what they read with
// the member bytes.
class StreamKinds : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        bytes = thousandBytes();
        if (GetParam()) {
            // The process id keeps test programs running side by side off each other's file.
            path = (std::filesystem::temp_directory_path() / ("pellix_stream_" + std::to_string(::getpid()))).string();
            ASSERT_TRUE(fixtures::saveBytes(path, fixtures::Bytes(bytes.begin(), bytes.end())));
            stream.reset(StreamCFileFactory(const_cast<char*>(path.c_str())));
        } else {
            // The last field asks for a copy, so this stream does not depend on the member bytes
            // staying unchanged.
            StreamMemoryBufferParams params{bytes.data(), int(bytes.size()), true};
            stream.reset(StreamMemoryBufferFactory(&params));
        }
        ASSERT_TRUE(stream);
    }
    void TearDown() override
    {
        // The stream goes first, so that nothing of it still uses the file when the file is
        // removed. For the memory kind the path stays empty and there is nothing to remove.
        stream.reset();
        if (!path.empty())
            std::remove(path.c_str());
    }
    std::string bytes;
    std::string path;
    StreamPtr stream;
};

} // namespace

TEST_P(StreamKinds, SeekTellReadAndEndFollowTheCLibrary)
{
    EXPECT_EQ(1000, stream->Size());
    StreamCursorInterface* cursor = stream->CreateNewCursor();
    ASSERT_NE(nullptr, cursor);

    struct Case {
        int offset, origin, result, position;
    };
    // The rows run in order on one cursor, so each relative seek starts where the row before left
    // it: -5 from the kept 1000 gives 995, and -996 from 995 would give -1.
    const Case cases[] = {
        {0, 2, 0, 1000},    // the end is the size
        {-1, 2, 0, 999},    // the last byte
        {1000, 0, 0, 1000}, // exactly the size is allowed
        {1001, 0, -1, 1000}, // beyond: refused, position kept
        {-5, 1, 0, 995},
        {-996, 1, -1, 995},  // before the start: refused
        {10, 7, 0, 995},     // an unknown origin keeps the position
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, cursor->Seek(c.offset, c.origin)) << c.offset << "," << c.origin;
        // The position is checked after refused seeks too, since a refusal must leave the cursor
        // where it was.
        EXPECT_EQ(c.position, cursor->Tell()) << c.offset << "," << c.origin;
    }

    char buffer[16];
    ASSERT_EQ(0, cursor->Seek(995, 0));
    // Only five of the thousand bytes lie after 995, so a request for ten is a short read that
    // returns 5, not an error.
    EXPECT_EQ(5, cursor->Read(buffer, 10));
    EXPECT_EQ(bytes.substr(995), std::string(buffer, 5));
    EXPECT_TRUE(cursor->EndOfStream());
    ASSERT_EQ(0, cursor->Seek(999, 0));
    EXPECT_FALSE(cursor->EndOfStream()) << "one byte is still readable";
    // Reading exactly the last byte is enough to reach the end. C's feof differs here: it reports
    // the end only after a read has tried to go past it.
    EXPECT_EQ(1, cursor->Read(buffer, 1));
    EXPECT_TRUE(cursor->EndOfStream());
    // A cursor goes back to the stream that created it, and must do so before TearDown releases
    // that stream.
    stream->DestroyCursor(cursor);
}

TEST_P(StreamKinds, CursorsReadIndependently)
{
    StreamCursorInterface* a = stream->CreateNewCursor();
    StreamCursorInterface* b = stream->CreateNewCursor();
    char x[4], y[4];
    ASSERT_EQ(0, a->Seek(500, 0));
    EXPECT_EQ(4, a->Read(x, 4));
    // Cursor b was never moved, so it must still read from 0 although a has just sought to 500 and
    // read four bytes.
    EXPECT_EQ(4, b->Read(y, 4));
    EXPECT_EQ(bytes.substr(500, 4), std::string(x, 4));
    EXPECT_EQ(bytes.substr(0, 4), std::string(y, 4));
    stream->DestroyCursor(a);
    stream->DestroyCursor(b);
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, StreamKinds, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "File" : "Memory"; });

// The factory does not fail for a missing file. The failure shows later, as size 0 and a null
// cursor, so a caller has to check the cursor.
TEST(StreamCFile, MissingFileHasNoCursor)
{
    StreamPtr stream(StreamCFileFactory(const_cast<char*>("/nonexistent/pellix.dyx")));
    ASSERT_TRUE(stream);
    EXPECT_EQ(0, stream->Size());
    EXPECT_EQ(nullptr, stream->CreateNewCursor());
}

TEST(StreamMemoryBuffer, CopyOrInPlace)
{
    std::string bytes = "abcdef";
    StreamMemoryBufferParams inPlace{bytes.data(), 6, false};
    // An in-place stream needs the caller's buffer for its whole life. Here bytes is declared
    // before both streams and is therefore destroyed after them.
    StreamPtr borrowed(StreamMemoryBufferFactory(&inPlace));
    StreamMemoryBufferParams copied{bytes.data(), 6, true};
    StreamPtr owned(StreamMemoryBufferFactory(&copied));
    // The change comes after both streams exist and before either is read, which makes the two
    // modes give different first bytes.
    bytes[0] = 'X';
    char first[2] = {};
    StreamCursorInterface* c1 = borrowed->CreateNewCursor();
    StreamCursorInterface* c2 = owned->CreateNewCursor();
    c1->Read(first, 1);
    c2->Read(first + 1, 1);
    EXPECT_EQ('X', first[0]) << "in place reads the caller's bytes";
    EXPECT_EQ('a', first[1]) << "a copy is the stream's own";
    EXPECT_TRUE(c1->AllowBufferReference());
    borrowed->DestroyCursor(c1);
    owned->DestroyCursor(c2);
}

TEST(FileSystemStdio, TopDirectoryIsPrefixedWithoutSeparator)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pellix_fs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    const std::string root = dir.string() + "/";
    // Each file holds one byte of its own, so the byte read back tells which path was opened.
    ASSERT_TRUE(fixtures::saveBytes(root + "a.bin", {1}));
    ASSERT_TRUE(fixtures::saveBytes(root + "dataa.bin", {2}));
    ASSERT_TRUE(fixtures::saveBytes(root + "sub/a.bin", {3}));

    struct Case {
        std::vector<std::string> pushed;
        int expected;
    };
    // The name is joined to the directory string as it stands: root + "data" and "a.bin" give
    // "dataa.bin", which holds 2. With two directories pushed, the later one is used, giving 3.
    const Case cases[] = {{{root}, 1}, {{root + "data"}, 2}, {{root, root + "sub/"}, 3}};
    for (const Case& c : cases) {
        FileSystemStdio fs;
        for (const std::string& d : c.pushed)
            EXPECT_EQ(0, fs.PushDirectory(d.c_str()));
        FileInterface* file = fs.OpenFile("a.bin");
        ASSERT_NE(nullptr, file) << c.expected;
        unsigned char byte = 0;
        EXPECT_EQ(1, file->Read(&byte, 1, 1));
        EXPECT_EQ(c.expected, byte);
        EXPECT_EQ(0, fs.CloseFile(file));
        EXPECT_EQ(-1, fs.PopDirectory());
    }
    std::filesystem::remove_all(dir);
}

namespace {

/// The engine's file system, counting the files it opens.
class CountingFileSystem : public zoz::io::CFileSystem {
public:
    zoz::io::IReadFile* createAndOpenFile(const zoz::c8* filename) override
    {
        // Counted before the base class tries the name, so an open that fails counts as well.
        ++opens;
        return CFileSystem::createAndOpenFile(filename);
    }
    int opens = 0;
};

} // namespace

TEST(StreamReadFile, ASoundFromAnArchiveIsOpenedAndInflatedOnceForAllItsEmitters)
{
    // 4 MiB of silent 16-bit stereo, deflated into an archive.
    const size_t frames = 1u << 20;
    // A stereo frame has two samples of two bytes, so 2^20 frames make 4 MiB.
    const std::string sound =
        fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, std::vector<int16_t>(frames * 2, 0)));
    fixtures::ZipWriter zip;
    zip.add("Sound/music/long.dyx", sound, true);
    const auto path = std::filesystem::temp_directory_path() / ("pellix_bar_" + std::to_string(::getpid()));
    ASSERT_TRUE(zip.writeTo(path.string()));

    AudioHarness h;
    CountingFileSystem* fs = new CountingFileSystem;
    ASSERT_TRUE(fs->addZipFileArchive(path.string().c_str(), true, false));
    StreamReadFile::SetFileSystem(fs);
    // Mounting the archive may itself open files, so the count restarts here and covers just the
    // load and the two emitters.
    fs->opens = 0;
    // The sound string and the archive writer are already alive and so belong to the baseline.
    const size_t before = liveHeapBytes();
    // The request names a .wav while the archive holds a .dyx, so the load also depends on the one
    // being found for the other.
    DataHandle data = PellixUtils::LoadDataSourceFromFileAutoDetectDecoder("Sound/music/long.wav", 1);
    EmitterHandle first = h.engine->CreateEmitter(data, 1, nullptr);
    EmitterHandle second = h.engine->CreateEmitter(data, 1, nullptr);
    EXPECT_TRUE(h.engine->IsValid(first) && h.engine->IsValid(second));
    EXPECT_EQ(fs->opens, 1);
    // The limit is one and a half times the sound, about 6 MiB. One inflated copy of 4 MiB fits
    // below it, while two would need 8.
    EXPECT_LT(liveHeapBytes(), before + sound.size() + sound.size() / 2) << "one inflated copy";

    // Each emitter reads at its own place in the one copy.
    h.engine->Play(first, false, 0.0f);
    // Stepping between the two Play calls puts the first emitter ahead of the second in the shared
    // data.
    h.step(3);
    h.engine->Play(second, false, 0.0f);
    h.step(3);
    EXPECT_TRUE(h.engine->IsPlaying(first) && h.engine->IsPlaying(second));

    // The order matters: emitters are killed, their handles and the data handle cleared, and the
    // engine stepped, all while the file system is still installed. It is then uninstalled before
    // it is dropped, so the static pointer does not outlive it.
    h.engine->KillEmitter(first);
    h.engine->KillEmitter(second);
    first = EmitterHandle();
    second = EmitterHandle();
    data = DataHandle();
    h.step(2);
    StreamReadFile::SetFileSystem(nullptr);
    fs->drop();
    std::filesystem::remove(path);
}
