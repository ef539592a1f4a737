/*
 * Checks the file classes that the archive readers build on: a block of memory, a window over part
 * of another file, and plain files on disk. The tests share one contract: reads are clipped at the
 * end and return the count delivered, and a refused seek leaves the position where it was. Windows
 * take their start from the base file's position at creation, so the base is sought first. Objects
 * made by the create functions are released with drop().
 */
#include <cstring>

#include <gtest/gtest.h>

#include "CLimitReadFile.h"
#include "CMemoryReadFile.h"
#include "CReadFile.h"
#include "IoTestHelpers.h"
#include "ZipWriter.h"

using namespace zoz;
using namespace zoz::io;

namespace {

// The array has an eleventh byte, the terminator, so the tests pass 10 as the length to keep it
// out of the file.
const char kTen[] = "0123456789";

TEST(MemoryReadFile, ReadsAreClippedAtTheEnd)
{
    // The final false leaves the block with the caller, which a static array needs. The cast
    // removes const because the constructor takes a plain pointer.
    CMemoryReadFile f((void*)kTen, 10, "mem", false);
    ASSERT_TRUE(f.seek(8));
    char buf[8] = {};
    // Five bytes are asked for at position 8 of 10, so 2 are delivered.
    EXPECT_EQ(f.read(buf, 5), 2);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(f.getPos(), 10);
    EXPECT_EQ(f.read(buf, 5), 0);
    EXPECT_EQ(f.getPos(), 10);
}

TEST(MemoryReadFile, SeekAcceptsOnlyPositionsInsideTheBlock)
{
    struct Case {
        long start;
        long target;
        bool relative;
        bool accepted;
        long posAfter;
    };
    // A relative target is added to the start before the check: 2 - 3 = -1 is refused and the
    // position stays 2, while 5 + 3 = 8 is accepted.
    const Case cases[] = {
        {0, 10, false, true, 10},  // the length itself is allowed
        {0, 11, false, false, 0},
        {2, -3, true, false, 2},
        {2, -2, true, true, 0},
        {5, 3, true, true, 8},
        {5, -1, false, false, 5},
    };
    for (const Case& c : cases) {
        CMemoryReadFile f((void*)kTen, 10, "mem", false);
        ASSERT_TRUE(f.seek(c.start));
        EXPECT_EQ(f.seek(c.target, c.relative), c.accepted) << c.start << " " << c.target;
        EXPECT_EQ(f.getPos(), c.posAfter) << c.start << " " << c.target;
    }
}

TEST(MemoryReadFile, GetBufferGivesTheBlockStartAndThePosition)
{
    CMemoryReadFile f((void*)kTen, 10, "mem", false);
    f.seek(4);
    long pos = -1;
    // The pointer is the start of the block, not the current position; that comes back through the
    // argument, which may be null.
    EXPECT_EQ(f.getBuffer(&pos), (void*)kTen);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(f.getBuffer(nullptr), (void*)kTen);
    EXPECT_TRUE(f.isAllInMemory());
}

TEST(MemoryReadFile, OwnedBlockIsReleasedWithTheFile)
{
    // With true as the last argument the file takes over this heap block, so the test must not
    // delete it.
    char* block = new (EMH_DEFAULT) char[16];
    std::memcpy(block, "owned", 6);
    IReadFile* f = createMemoryReadFile(block, 6, "owned.bin", true);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->getFileName(), "owned.bin");
    f->drop(); // the sanitizer reports a leak if the block stays
}

TEST(LimitReadFile, WindowKeepsToItsArea)
{
    std::string data(700, 'x');
    // Only bytes 500 to 599 differ from 'x', so a read that strays outside the window shows in the
    // compared text.
    for (int i = 0; i < 100; ++i)
        data[500 + i] = char('a' + i % 26);
    CMemoryReadFile base((void*)data.data(), long(data.size()), "base", false);
    base.seek(500);
    IReadFile* w = createLimitReadFile("win", &base, 100);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getPos(), 0);
    EXPECT_EQ(w->getSize(), 100);
    EXPECT_EQ(iotest::readBytes(w, 30), data.substr(500, 30));
    EXPECT_EQ(w->getPos(), 30);
    EXPECT_FALSE(w->seek(101));
    EXPECT_EQ(w->getPos(), 30);
    EXPECT_TRUE(w->seek(100));
    EXPECT_TRUE(w->seek(30));
    // A relative seek past the end is cut to the end and succeeds: 30 + 1000 becomes 100. The
    // absolute seek to 101 above was refused instead.
    EXPECT_TRUE(w->seek(1000, true));
    EXPECT_EQ(w->getPos(), 100);
    char c;
    EXPECT_EQ(w->read(&c, 1), 0);
    // A window never reaches before its start.
    EXPECT_FALSE(w->seek(-1));
    // From position 100 this would land on -1.
    EXPECT_FALSE(w->seek(-101, true));
    EXPECT_TRUE(w->seek(0));
    EXPECT_EQ(iotest::readAll(w), data.substr(500, 100));
    EXPECT_STREQ(w->getFileName(), "win");
    EXPECT_FALSE(w->isAllInMemory());
    w->drop();
}

TEST(LimitReadFile, TwoWindowsOverOneFileKeepTheirOwnPositions)
{
    const std::string data = "AAAAAAAAAABBBBBBBBBB";
    CMemoryReadFile base((void*)data.data(), long(data.size()), "base", false);
    base.seek(0);
    IReadFile* a = createLimitReadFile("a", &base, 10);
    base.seek(10);
    IReadFile* b = createLimitReadFile("b", &base, 10);
    std::string ra, rb;
    // The reads alternate over one shared base, so each window has to set the base's position
    // before it reads; otherwise a would receive some of b's bytes.
    for (int i = 0; i < 5; ++i) {
        ra += iotest::readBytes(a, 2);
        rb += iotest::readBytes(b, 2);
    }
    EXPECT_EQ(ra, "AAAAAAAAAA");
    EXPECT_EQ(rb, "BBBBBBBBBB");
    a->drop();
    b->drop();
}

TEST(PlainFiles, ReadWriteAndAppend)
{
    iotest::TempDir dir;
    const std::string path = dir.file("plain.bin");

    EXPECT_EQ(createReadFile(path.c_str()), nullptr);
    EXPECT_EQ(createReadFile(""), nullptr);
    EXPECT_EQ(createReadFile(dir.path.c_str()), nullptr); // a folder is no file
    EXPECT_EQ(createWriteFile("", false), nullptr);

    IWriteFile* w = createWriteFile(path.c_str(), false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->write("hello", 5), 5);
    EXPECT_EQ(w->getPos(), 5);
    EXPECT_STREQ(w->getFileName(), path.c_str());
    w->drop();

    // True appends: 5 bytes are kept and 6 follow, which gives the size of 11 below.
    w = createWriteFile(path.c_str(), true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->write(" world", 6), 6);
    w->drop();

    IReadFile* r = createReadFile(path.c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getSize(), 11);
    EXPECT_EQ(iotest::readAll(r), "hello world");
    EXPECT_TRUE(r->seek(6));
    // readAll starts at the current position, so after seek(6) it returns the rest and leaves the
    // position at 11; five back from there is 6.
    EXPECT_EQ(iotest::readAll(r), "world");
    EXPECT_TRUE(r->seek(-5, true));
    EXPECT_EQ(r->getPos(), 6);
    // 77 shows that the argument is left untouched when there is no buffer to give.
    long pos = 77;
    EXPECT_EQ(r->getBuffer(&pos), nullptr);
    EXPECT_EQ(pos, 77);
    EXPECT_FALSE(r->isAllInMemory());
    r->drop();

    // Opening without append empties the file at once, even when nothing is written.
    w = createWriteFile(path.c_str(), false);
    ASSERT_NE(w, nullptr);
    w->drop();
    r = createReadFile(path.c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getSize(), 0);
    r->drop();
}

TEST(PlainFiles, FolderFileReportsTheAskedName)
{
    iotest::TempDir dir;
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("a.txt"), "abc"));
    // The first argument is the path to open, the second the name to report. The file is declared
    // after dir, so it is destroyed before the folder object.
    CUnzipReadFile f(dir.file("a.txt").c_str(), "a.txt");
    ASSERT_TRUE(f.isOpen());
    EXPECT_STREQ(f.getFileName(), "a.txt");
    EXPECT_EQ(f.getSize(), 3);
}

} // namespace
