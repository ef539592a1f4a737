/*
 * Builds small pak archives in memory with PakWriter, opens them through CPakReader and checks the
 * directory, the name lookup and the contents that come back. Pak joins the two halves: it hands
 * the bytes to a reader, and content() turns a lookup plus a full read into one string.
 * PakWriter's override fields make the header or single entries disagree with the file, which
 * shows what the reader still lists from a damaged archive. The last test does the same with
 * pseudo-random damage.
 */
#include <gtest/gtest.h>

#include "CPakReader.h"
#include "IoTestHelpers.h"
#include "PakWriter.h"

using namespace zoz;
using namespace zoz::io;
using fixtures::PakWriter;

namespace {

// Holds one reader for the length of a test. The file reference is given up as soon as the reader
// exists, so later openFile calls depend on the reader keeping its own.
struct Pak {
    Pak(const std::string& bytes, bool ignoreCase, bool ignorePaths)
    {
        IReadFile* file = iotest::memoryFile(bytes);
        reader = new CPakReader(file, ignoreCase, ignorePaths);
        file->drop();
    }
    ~Pak() { reader->drop(); }

    std::string content(const char* name)
    {
        IReadFile* f = reader->openFile(name);
        // A missing entry becomes a marker text, so it cannot be mistaken for an entry of zero
        // length.
        if (!f)
            return "<null>";
        std::string s = iotest::readAll(f);
        f->drop();
        return s;
    }

    CPakReader* reader;
};

TEST(PakReader, ReadsTheDirectoryAndOpensWindows)
{
    PakWriter w;
    w.add("maps/e1m1.bsp", "level one");
    w.add("Sound/Jump.WAV", "jump");
    Pak p(w.bytes(), true, false);
    ASSERT_EQ(p.reader->getFileCount(), 2u);
    EXPECT_EQ(p.content("maps/e1m1.bsp"), "level one");
    EXPECT_EQ(p.content("SOUND/jump.wav"), "jump");
    EXPECT_EQ(p.content("e1m1.bsp"), "<null>");

    IReadFile* f = p.reader->openFile("maps/e1m1.bsp");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isAllInMemory());
    EXPECT_STREQ(f->getFileName(), "maps/e1m1.bsp");
    f->drop();
}

TEST(PakReader, LookupFollowsTheFlags)
{
    PakWriter w;
    w.add("maps/e1m1.bsp", "level");
    struct Case {
        bool ignoreCase;
        bool ignorePaths;
        const char* key;
        bool found;
    };
    // With ignorePaths the folder drops out of the comparison, even one the archive does not have:
    // other/e1m1.bsp still finds maps/e1m1.bsp.
    const Case cases[] = {
        {false, true, "e1m1.bsp", true},
        {false, true, "other/e1m1.bsp", true},
        {false, false, "e1m1.bsp", false},
        {false, false, "maps/e1m1.bsp", true},
        {false, false, "MAPS/E1M1.BSP", false},
        {true, false, "MAPS/E1M1.BSP", true},
    };
    for (const Case& c : cases) {
        Pak p(w.bytes(), c.ignoreCase, c.ignorePaths);
        EXPECT_EQ(p.reader->findFile(c.key) != -1, c.found) << c.key;
    }
}

TEST(PakReader, DirectoryLengthCountsWholeEntries)
{
    struct Case {
        long length;
        unsigned count;
    };
    // An entry takes 64 bytes and a partial one is not listed: 130 / 64 gives 2 with 2 bytes left
    // over, 63 gives 0.
    const Case cases[] = {{130, 2}, {63, 0}, {64, 1}, {192, 3}};
    for (const Case& c : cases) {
        PakWriter w;
        w.add("a", "1");
        w.add("b", "2");
        w.add("c", "3");
        w.directoryLengthOverride = c.length;
        Pak p(w.bytes(), false, false);
        EXPECT_EQ(p.reader->getFileCount(), c.count) << c.length;
    }
}

TEST(PakReader, NamesUpToFiftySixBytes)
{
    // 56 characters fill the name field and leave no room for a terminating zero, so the reader
    // has to end the name at the field's length.
    const std::string full(56, 'n');
    PakWriter w;
    w.add(full, "no terminator");
    w.add("short", "short");
    Pak p(w.bytes(), false, false);
    EXPECT_EQ(p.content(full.c_str()), "no terminator");
    EXPECT_EQ(p.content("short"), "short");
}

TEST(PakReader, OnlyFilesWithThePackMagicAreRead)
{
    struct Case {
        const char* magic;
        unsigned count;
    };
    // All four characters count, and so does their case.
    const Case cases[] = {{"PACK", 1}, {"PAXX", 0}, {"XAXX", 0}, {"PXXX", 0}, {"pack", 0}};
    for (const Case& c : cases) {
        PakWriter w;
        w.magic = c.magic;
        w.add("x", "y");
        Pak p(w.bytes(), false, false);
        EXPECT_EQ(p.reader->getFileCount(), c.count) << c.magic;
    }
}

TEST(PakReader, DirectoryAndEntriesOutsideTheFileAreRefused)
{
    {
        PakWriter w;
        w.add("x", "y");
        w.directoryOffsetOverride = 1 << 30;
        Pak p(w.bytes(), false, false);
        EXPECT_EQ(p.reader->getFileCount(), 0u);
    }
    {
        PakWriter w;
        w.add("x", "y");
        // A negative offset has to be refused as well; a check against the file's end alone would
        // let it through.
        w.directoryOffsetOverride = -64;
        Pak p(w.bytes(), false, false);
        EXPECT_EQ(p.reader->getFileCount(), 0u);
    }
    {
        // A huge directory length is cut at the end of the file.
        PakWriter w;
        w.add("a", "1");
        w.add("b", "2");
        w.directoryLengthOverride = -1;
        Pak p(w.bytes(), false, false);
        EXPECT_EQ(p.reader->getFileCount(), 2u);
        EXPECT_EQ(p.content("b"), "2");
    }
    {
        PakWriter w;
        // Faulty entries are dropped one by one: a position before the start, a length past the
        // end and a position past the end each lose their entry, and "fine" stays readable.
        w.add("neg", "1").positionOverride = -5;
        w.add("long", "2").lengthOverride = 1 << 20;
        w.add("past", "3").positionOverride = 1 << 20;
        w.add("fine", "4");
        Pak p(w.bytes(), false, false);
        EXPECT_EQ(p.reader->getFileCount(), 1u);
        EXPECT_EQ(p.content("fine"), "4");
        EXPECT_EQ(p.content("neg"), "<null>");
    }
}

TEST(PakReader, NullAndShortFiles)
{
    CPakReader* none = new CPakReader(nullptr, true, true);
    EXPECT_EQ(none->openFile("x"), nullptr);
    none->drop();
    // Three bytes cannot even hold the magic.
    Pak p("PAC", false, false);
    EXPECT_EQ(p.reader->getFileCount(), 0u);
}

} // namespace

namespace {

TEST(PakReader, RandomlyDamagedArchivesReadCleanly)
{
    PakWriter w;
    w.add("maps/e1m1.bsp", "level one");
    w.add("b", std::string(100, 'b'));
    const std::string good = w.bytes();
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    uint32_t seed = 9;
    for (int round = 0; round < 400; ++round) {
        // Cuts 0 to 80 bytes off the end; then one to three bytes are overwritten.
        std::string bad = good.substr(0, good.size() - size_t(round % 5) * 20);
        for (int k = 0; k < 1 + round % 3; ++k) {
            seed = seed * 1664525u + 1013904223u;
            bad[(seed >> 8) % bad.size()] = char(seed >> 24);
        }
        Pak p(bad, round % 2 == 0, round % 3 == 0);
        for (u32 i = 0; i < p.reader->getFileCount(); ++i) {
            IReadFile* f = p.reader->openFile(p.reader->getFileInfo(i)->simpleFileName.c_str());
            // Whatever the damage, a listed entry must open, and its window cannot be larger than
            // the archive.
            ASSERT_NE(f, nullptr);
            EXPECT_LE(long(iotest::readAll(f).size()), long(bad.size()));
            f->drop();
        }
    }
}

} // namespace
