/*
 * Builds zip archives in memory, whole or deliberately damaged, and checks which entries the zip
 * reader lists, how it finds them and what they read as. A test fills a ZipWriter, adjusts fields
 * of its entries, turns it into bytes and opens a CZipReader over them, mostly through the Reader
 * helper, which holds the reader's reference. Engine objects are reference counted, so tests drop
 * the files they open. Later tests read archives from disk and through a window into a larger
 * file, count live heap bytes, or replace the global logger to compare log lines.
 */
#include <gtest/gtest.h>

#include "CZipReader.h"
#include "HeapBytes.h"
#include "IoTestHelpers.h"
#include "ZipWriter.h"
#include "os.h"

using namespace zoz;
using namespace zoz::io;
using fixtures::ZipEntry;
using fixtures::ZipWriter;

namespace {

/// A zip reader over the archive bytes, owning its reference.
struct Reader {
    // The file is dropped once the zip reader exists, so from then on the archive lives through
    // the reference the zip reader holds. The helper keeps one reference, which its destructor
    // gives back.
    Reader(const std::string& bytes, bool ignoreCase, bool ignorePaths)
    {
        IReadFile* file = iotest::memoryFile(bytes);
        zip = new CZipReader(file, ignoreCase, ignorePaths);
        file->drop();
    }
    ~Reader() { zip->drop(); }

    /// Content of the entry opened by name, or "<null>".
    std::string content(const char* name)
    {
        // The marker text keeps an entry that failed to open apart from an empty one. The content
        // is copied out before the drop, which may destroy the file.
        IReadFile* f = zip->openFile(name);
        if (!f)
            return "<null>";
        std::string s = iotest::readAll(f);
        f->drop();
        return s;
    }

    CZipReader* zip;
};

TEST(ZipReader, EntriesAreSortedByName)
{
    ZipWriter w;
    w.add("b.txt", "B");
    w.add("a.txt", "A", true);
    w.add("c.txt", "C");
    Reader r(w.bytes(), false, false);
    ASSERT_EQ(r.zip->getFileCount(), 3u);
    EXPECT_STREQ(r.zip->getFileInfo(0)->simpleFileName.c_str(), "a.txt");
    EXPECT_STREQ(r.zip->getFileInfo(1)->simpleFileName.c_str(), "b.txt");
    EXPECT_STREQ(r.zip->getFileInfo(2)->simpleFileName.c_str(), "c.txt");
    EXPECT_EQ(r.content("a.txt"), "A");
    EXPECT_EQ(r.content("b.txt"), "B");
    EXPECT_EQ(r.content("c.txt"), "C");
}

// With case ignored, both the stored name and the key are folded. With paths ignored, both are
// reduced to a base name, but by different rules: the stored name is cut at a slash, while the key
// is cut at a slash or a backslash.
TEST(ZipReader, LookupFollowsTheCaseAndPathFlags)
{
    ZipWriter w;
    w.add("Sprites/Hero.TGA", "hero");
    w.add("sound/sfx/a.wav", "wave", true);
    w.add("/readme", "root");
    w.add("win\\b.txt", "back");
    // In UTF-8 this is an upper case accented E, a T and a lower case accented e. The T matches t,
    // while the accented letters have to be given with their exact bytes.
    w.add("\xC3\x89T\xC3\xA9.txt", "accent");

    struct Case {
        bool ignoreCase;
        bool ignorePaths;
        const char* key;
        const char* expected;
    };
    // With both flags set, the key X/HERO.tga is cut and folded to hero.tga and meets
    // Sprites/Hero.TGA, which is held as hero.tga too. Without the case flag the base name
    // HERO.tga misses.
    const Case cases[] = {
        {true, false, "sprites/hero.tga", "hero"},
        {true, false, "SPRITES/hero.tga", "hero"},
        {true, false, "Sprites/Hero.TGA", "hero"},
        {true, false, "hero.tga", "<null>"},
        {false, false, "Sprites/Hero.TGA", "hero"},
        {false, false, "sprites/hero.tga", "<null>"},
        {false, false, "sound/sfx/a.wav", "wave"},
        {false, false, "a.wav", "<null>"},
        {false, true, "a.wav", "wave"},
        {false, true, "x/a.wav", "wave"},
        {false, true, "x\\a.wav", "wave"},
        {false, true, "/abs/dir/a.wav", "wave"},
        {false, true, "/a.wav", "<null>"},   // a leading separator stays part of the key
        {false, true, "/readme", "root"},    // stored with a leading '/', kept whole
        {true, true, "X/HERO.tga", "hero"},
        {false, true, "HERO.tga", "<null>"},
        {true, false, "WIN\\b.txt", "back"},
        {true, true, "b.txt", "<null>"},        // a '\\' in a stored name is no separator
        {true, true, "win\\b.txt", "<null>"},   // while the key is cut after it
        {true, false, "\xC3\x89t\xC3\xA9.txt", "accent"}, // only A to Z fold
        {true, false, "\xC3\xA9t\xC3\xA9.txt", "<null>"},
    };
    for (const Case& c : cases) {
        Reader r(w.bytes(), c.ignoreCase, c.ignorePaths);
        EXPECT_EQ(r.content(c.key), c.expected)
            << c.key << " case " << c.ignoreCase << " paths " << c.ignorePaths;
    }
}

TEST(ZipReader, StoredEntriesAreWindowsAndDeflatedEntriesLiveInMemory)
{
    ZipWriter w;
    w.add("Dir/Stored.txt", "stored bytes");
    w.add("Dir/Packed.txt", std::string(5000, 'p') + "end", true);
    Reader r(w.bytes(), true, true);

    IReadFile* s = r.zip->openFile("stored.txt");
    ASSERT_NE(s, nullptr);
    // A stored entry needs no inflating and is read in place from the archive, so it does not
    // count as in memory, although the archive here is a memory file.
    EXPECT_FALSE(s->isAllInMemory());
    EXPECT_STREQ(s->getFileName(), "stored.txt"); // the lookup name
    EXPECT_EQ(iotest::readAll(s), "stored bytes");
    s->drop();

    IReadFile* d = r.zip->openFile("PACKED.TXT");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isAllInMemory());
    EXPECT_STREQ(d->getFileName(), "dir/packed.txt"); // the stored name, folded
    // Starts at a value that getBuffer must overwrite, so the check for 0 shows that the position
    // was really reported.
    long pos = -1;
    const char* block = static_cast<const char*>(d->getBuffer(&pos));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(std::string(block, size_t(d->getSize())), std::string(5000, 'p') + "end");
    d->drop();
}

// Both entries are windows on one archive file and share its read position. A window has to go
// back to its own place before it reads, or it would return bytes of the other entry.
TEST(ZipReader, InterleavedReadsOfTwoStoredEntries)
{
    ZipWriter w;
    std::string one, two;
    for (int i = 0; i < 300; ++i) {
        one += char('a' + i % 26);
        two += char('A' + i % 26);
    }
    w.add("one.bin", one);
    w.add("two.bin", two);
    Reader r(w.bytes(), false, false);
    IReadFile* a = r.zip->openFile("one.bin");
    IReadFile* b = r.zip->openFile("two.bin");
    ASSERT_TRUE(a && b);
    std::string ra, rb;
    while (ra.size() < one.size() || rb.size() < two.size()) {
        // The unequal steps make the two files drift apart. Of 300 bytes, b needs 28 reads (27 x
        // 11 = 297, then 3) and a needs 43 (42 x 7 = 294, then 6), so b is read at its end for the
        // last 15 rounds and must add nothing.
        ra += iotest::readBytes(a, 7);
        rb += iotest::readBytes(b, 11);
    }
    EXPECT_EQ(ra, one);
    EXPECT_EQ(rb, two);
    a->drop();
    b->drop();
}

TEST(ZipReader, OpenedEntriesOutliveTheReader)
{
    ZipWriter w;
    w.add("s.txt", "stored");
    w.add("d.txt", "deflated", true);
    IReadFile* s;
    IReadFile* d;
    {
        // The inner block ends the reader's life while both files are open. The stored entry must
        // therefore keep the archive file alive itself, and the deflated one its inflated bytes.
        Reader r(w.bytes(), false, false);
        s = r.zip->openFile("s.txt");
        d = r.zip->openFile("d.txt");
    }
    ASSERT_TRUE(s && d);
    EXPECT_EQ(iotest::readAll(s), "stored");
    EXPECT_EQ(iotest::readAll(d), "deflated");
    s->drop();
    d->drop();
}

TEST(ZipReader, DuplicateBaseNamesBothStayListed)
{
    ZipWriter w;
    w.add("a/same.txt", "first");
    w.add("b/same.txt", "second");
    Reader r(w.bytes(), true, true);
    EXPECT_EQ(r.zip->getFileCount(), 2u);
    // Both entries have the look-up name same.txt, and which of them a search meets depends on how
    // the sort placed them, so either content is accepted.
    const std::string got = r.content("same.txt");
    EXPECT_TRUE(got == "first" || got == "second");
    Reader full(w.bytes(), true, false);
    EXPECT_EQ(full.content("a/same.txt"), "first");
    EXPECT_EQ(full.content("b/same.txt"), "second");
}

TEST(ZipReader, EntriesWithSizesAfterTheDataTakeThemFromTheCentralDirectory)
{
    ZipWriter w;
    w.add("first.txt", "one");
    ZipEntry& streamed = w.add("streamed.bin", std::string(3000, 's') + "tail", true);
    // Set before the next add, because adding may grow the writer's entry list and move the
    // element this reference names.
    streamed.dataDescriptor = true;
    ZipEntry& plain = w.add("stored.bin", "stored after descriptor");
    plain.dataDescriptor = true;
    // Leaves out the signature in front of the descriptor. Stored data has no end marker, so its
    // end cannot be seen from the data itself.
    plain.descriptorSignature = false;
    w.add("last.txt", "last");
    Reader r(w.bytes(), false, false);
    EXPECT_EQ(r.zip->getFileCount(), 4u);
    EXPECT_EQ(r.content("streamed.bin"), std::string(3000, 's') + "tail");
    EXPECT_EQ(r.content("stored.bin"), "stored after descriptor");
    EXPECT_EQ(r.content("last.txt"), "last");
}

// The archive ends before the central directory, so nothing gives the sizes of streamed.bin ahead
// of its data. The scan cannot tell where the next header starts: first.txt is listed, last.txt is
// not.
TEST(ZipReader, StreamedEntryWithoutCentralDirectoryEndsTheScan)
{
    ZipWriter w;
    w.add("first.txt", "one");
    w.add("streamed.bin", "data", true).dataDescriptor = true;
    w.add("last.txt", "last");
    Reader r(w.localPart(), false, false);
    EXPECT_EQ(r.zip->getFileCount(), 1u);
    EXPECT_EQ(r.content("first.txt"), "one");
}

TEST(ZipReader, LongNamesAreReadWhole)
{
    const std::string longName = std::string(1500, 'n') + ".txt";
    ZipWriter w;
    w.add(longName, "long");
    w.add("short.txt", "short");
    Reader r(w.bytes(), false, false);
    EXPECT_EQ(r.zip->getFileCount(), 2u);
    EXPECT_EQ(r.content(longName.c_str()), "long");
    EXPECT_EQ(r.content("short.txt"), "short");
}

TEST(ZipReader, EmptyDeflatedEntryOpensAsEmptyMemoryFile)
{
    ZipWriter w;
    w.add("empty.bin", "", true);
    Reader r(w.bytes(), false, false);
    IReadFile* f = r.zip->openFile("empty.bin");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isAllInMemory());
    EXPECT_EQ(f->getSize(), 0);
    f->drop();
}

// Damaged archives: the damaged entry does not open, and the entries before
// the damage stay usable.
TEST(ZipReader, DamagedArchivesFailCleanly)
{
    const std::string good = "good entry";
    const std::string payload = std::string(2000, 'q') + "payload";

    struct Case {
        const char* what;
        void (*damage)(ZipEntry&);
        // For the cut at 80 bytes: the first entry takes a 30 byte header, 10 bytes of name and 10
        // of data, so the victim starts at 50 and its fixed header ends at 80, just before its
        // name.
        long truncateTo;         // -1: whole archive
        unsigned expectedCount;  // entries listed
    };
    // The count tells where the damage is noticed. A scan that cannot get past the victim's header
    // lists 1 entry. A wrong method, wrong data or a wrong uncompressed size leaves the step to
    // the next header intact, so 3 are listed and the victim is refused at opening. With the
    // compressed size given as 3, the victim is listed, but the scan goes on inside its data,
    // finds no header and ends at 2.
    const Case cases[] = {
        {"bad signature", [](ZipEntry& e) { e.badSignature = true; }, -1, 1},
        {"method 12", [](ZipEntry& e) { e.method = 12; }, -1, 3},
        {"corrupt deflate data", [](ZipEntry& e) { e.corruptData = true; }, -1, 3},
        {"uncompressed size overstated", [](ZipEntry& e) { e.uncompressedSizeOverride = 3000; }, -1, 3},
        {"uncompressed size understated", [](ZipEntry& e) { e.uncompressedSizeOverride = 100; }, -1, 3},
        {"uncompressed size huge", [](ZipEntry& e) { e.uncompressedSizeOverride = 0xfffffff0; }, -1, 3},
        {"compressed size past the end", [](ZipEntry& e) { e.compressedSizeOverride = 0x7ffffff0; }, -1, 1},
        {"compressed size understated", [](ZipEntry& e) { e.compressedSizeOverride = 3; }, -1, 2},
        {"name length past the end", [](ZipEntry& e) { e.nameLengthOverride = 0xffff; }, -1, 1},
        {"truncated inside the victim", [](ZipEntry&) {}, 80, 1},
    };
    for (const Case& c : cases) {
        ZipWriter w;
        w.add("a_good.txt", good);
        ZipEntry& victim = w.add("b_victim.bin", payload, true);
        c.damage(victim);
        w.add("c_after.txt", "after");
        std::string bytes = w.bytes();
        if (c.truncateTo >= 0)
            bytes.resize(size_t(c.truncateTo));
        Reader r(bytes, false, false);
        EXPECT_EQ(r.zip->getFileCount(), c.expectedCount) << c.what;
        EXPECT_EQ(r.content("a_good.txt"), good) << c.what;
        EXPECT_EQ(r.content("b_victim.bin"), "<null>") << c.what;
        // With a lower count the scan ended before c_after.txt, so it is not looked up.
        if (c.expectedCount == 3) {
            EXPECT_EQ(r.content("c_after.txt"), "after") << c.what;
        }
    }
}

// The data is 10 bytes long, but the entry claims 20 uncompressed. For stored data both sizes must
// agree, so it does not open. The scan steps by the compressed size, still 10, and finds y.txt.
TEST(ZipReader, StoredEntryWithMisstatedSizeDoesNotOpen)
{
    ZipWriter w;
    w.add("x.txt", "0123456789").uncompressedSizeOverride = 20;
    w.add("y.txt", "next");
    Reader r(w.bytes(), false, false);
    EXPECT_EQ(r.content("x.txt"), "<null>");
    EXPECT_EQ(r.content("y.txt"), "next");
}

TEST(ZipReader, NonZipAndNullFilesGiveEmptyReaders)
{
    Reader r("this is not a zip archive at all, just text", true, true);
    EXPECT_EQ(r.zip->getFileCount(), 0u);
    EXPECT_EQ(r.zip->findFile("anything"), -1);
    CZipReader* none = new CZipReader(nullptr, true, true);
    EXPECT_EQ(none->findFile("x"), -1);
    EXPECT_EQ(none->openFile("x"), nullptr);
    none->drop();
}

TEST(UnZipReader, OpensFolderFilesByTheAskedName)
{
    iotest::TempDir dir;
    dir.makeDir("levels");
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("levels/a.txt"), "level a"));
    CUnZipReader* folder = new CUnZipReader(nullptr, dir.file("levels").c_str(), true, true);
    IReadFile* f = folder->openFile("a.txt");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->getFileName(), "a.txt");
    EXPECT_EQ(iotest::readAll(f), "level a");
    f->drop();
    EXPECT_EQ(folder->findFile("a.txt"), 1);
    EXPECT_EQ(folder->findFile("A.TXT"), -1); // Linux names keep their case
    EXPECT_EQ(folder->openFile(""), nullptr);  // the folder itself is no file
    folder->drop();
}

} // namespace

namespace {

/// Opens and reads every listed entry; the sanitizers watch every byte touched.
void readEverything(const std::string& bytes)
{
    // Bit 0 ignores case and bit 1 ignores paths, so four rounds cover the four combinations.
    for (int flags = 0; flags < 4; ++flags) {
        IReadFile* file = iotest::memoryFile(bytes);
        CZipReader* zip = new CZipReader(file, flags & 1, flags & 2);
        file->drop();
        for (u32 i = 0; i < zip->getFileCount(); ++i) {
            // Opening by index also reaches entries that a look-up by name may miss, such as those
            // with repeated names. Null is an accepted result, and the content is not compared.
            IReadFile* f = zip->openFile(s32(i));
            if (f) {
                iotest::readAll(f);
                f->drop();
            }
        }
        zip->drop();
    }
}

TEST(ZipReader, EveryTruncationAndRandomDamageFailsCleanly)
{
    ZipWriter w;
    w.add("a.txt", "stored text");
    w.add("dir/b.bin", std::string(300, 'b') + "deflated", true);
    w.add("c.bin", "streamed", true).dataDescriptor = true;
    w.add("d.txt", "last");
    const std::string good = w.bytes();

    for (size_t n = 0; n <= good.size(); ++n)
        readEverything(good.substr(0, n));

    // A fixed seed and unsigned arithmetic, which wraps, give the same damage in each run, so a
    // failure can be repeated.
    uint32_t seed = 2024;
    for (int round = 0; round < 400; ++round) {
        std::string bad = good;
        for (int k = 0; k < 1 + round % 4; ++k) {
            seed = seed * 1664525u + 1013904223u;
            bad[(seed >> 8) % bad.size()] = char(seed >> 24);
        }
        readEverything(bad);
    }
}

} // namespace

namespace {

/// Collects the engine log while it is installed.
class RecordingLogger : public ILogger {
public:
    // The logger is one global pointer. The destructor sets it to null and does not bring back an
    // earlier one, so two recorders must not overlap.
    RecordingLogger() { os::Printer::Logger = this; }
    ~RecordingLogger() override { os::Printer::Logger = nullptr; }
    ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
    void setLogLevel(ELOG_LEVEL) override {}
    void log(const c8* text, ELOG_LEVEL ll) override { lines.push_back(std::to_string(ll) + " " + text); }
    void log(const c8* text, const c8* hint, ELOG_LEVEL ll) override
    {
        lines.push_back(std::to_string(ll) + " " + text + " | " + hint);
    }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
    void log(const wchar_t*, ELOG_LEVEL) override {}
    std::vector<std::string> lines;
};

TEST(ZipReader, OpeningFailuresAreLoggedWithTheEntryName)
{
    ZipWriter w;
    w.add("Dir/Twelve.bin", "abc", true).method = 12;
    w.add("Dir/Broken.bin", std::string(500, 'x'), true).corruptData = true;
    w.add("Dir/Fine.bin", "fine", true);
    Reader r(w.bytes(), true, true);
    // Installed after the reader is built, so the lines compared below come from the openings
    // alone.
    RecordingLogger logger;
    EXPECT_EQ(r.content("twelve.bin"), "<null>");
    EXPECT_EQ(r.content("broken.bin"), "<null>");
    EXPECT_EQ(r.content("fine.bin"), "fine");
    EXPECT_EQ(r.content("missing.bin"), "<null>"); // a miss is not logged
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"2 file has unsupported compression method. | twelve.bin",
                                                      "2 Error decompressing | broken.bin"}));
}

TEST(ZipReader, EntriesPastTheCapAreRefusedAtOpenWithALogLine)
{
    // Zeros deflate about 1000 to 1, so entries at and past the cap take a
    // few tens of kilobytes of archive.
    const u32 cap = CZipReader::MaxEntrySize;
    ZipWriter w;
    w.add("at_cap.bin", std::string(cap, '\0'), true);
    w.add("past_cap.bin", std::string(cap + 1, '\0'), true);
    // Holds 1000 bytes but claims more than the cap, and gets the same log line as the entry that
    // really is too large: the stated size is enough for a refusal.
    w.add("claims_past_cap.bin", std::string(1000, '\0'), true).uncompressedSizeOverride = cap + 1;
    Reader r(w.bytes(), false, false);
    RecordingLogger logger;
    IReadFile* atCap = r.zip->openFile("at_cap.bin");
    ASSERT_NE(atCap, nullptr);
    EXPECT_EQ(atCap->getSize(), long(cap));
    atCap->drop();
    EXPECT_EQ(r.content("past_cap.bin"), "<null>");
    EXPECT_EQ(r.content("claims_past_cap.bin"), "<null>");
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"2 Entry larger than an archive may hold | past_cap.bin",
                                                      "2 Entry larger than an archive may hold | claims_past_cap.bin"}));
}

TEST(ZipReader, FilesOpenedOnOneEntryShareItsInflatedBytesUntilOneWritesThem)
{
    const size_t size = 1u << 20;
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = char(i % 251);
    ZipWriter w;
    w.add("big.bin", data, true);
    Reader r(w.bytes(), false, false);

    // Measured once the reader holds the archive, so what follows counts the inflated bytes.
    const size_t before = liveHeapBytes();
    IReadFile* first = r.zip->openFile("big.bin");
    IReadFile* second = r.zip->openFile("big.bin");
    ASSERT_TRUE(first && second);
    // One copy takes 1 MiB and two would take 2 MiB; the limit of 1.5 MiB lies between, with room
    // for small allocations.
    EXPECT_LT(liveHeapBytes(), before + size + size / 2) << "one copy for both";
    EXPECT_EQ(iotest::readAll(second), data);

    // A caller that works on the block in place gets a copy of its own: what
    // it writes reaches neither the other file nor a later open.
    c8* block = static_cast<c8*>(first->getBuffer(nullptr));
    ASSERT_NE(block, nullptr);
    block[0] = 'X';
    second->seek(0);
    EXPECT_EQ(iotest::readAll(second), data);
    second->drop();
    EXPECT_EQ(r.content("big.bin"), data);
    // Asking again must return the same private block, not a fresh copy of the shared bytes.
    EXPECT_EQ(static_cast<c8*>(first->getBuffer(nullptr))[0], 'X');
    first->drop();
    // With no file left open the bytes are let go.
    EXPECT_LT(liveHeapBytes(), before + size / 2);
    // The shared bytes are gone by now, so this inflates the entry anew.
    EXPECT_EQ(r.content("big.bin"), data);
}

} // namespace

namespace {

TEST(ZipReader, ManyStreamedEntriesEachFindTheirOwnSizes)
{
    // Every entry takes its sizes from the central directory record of its
    // own local header; entries of different lengths show a mix-up.
    ZipWriter w;
    // Lengths run from 0 to 36, and odd entries are deflated. Entry 7 holds seven letters h, for
    // instance; a size taken from a neighbour's record would be six or eight.
    for (int i = 0; i < 300; ++i)
        w.add("streamed/entry" + std::to_string(i) + ".txt", std::string(size_t(i % 37), char('a' + i % 26)), i % 2 == 1)
            .dataDescriptor = true;
    Reader r(w.bytes(), false, false);
    ASSERT_EQ(r.zip->getFileCount(), 300u);
    for (int i = 0; i < 300; i += 7)
        EXPECT_EQ(r.content(("streamed/entry" + std::to_string(i) + ".txt").c_str()),
                  std::string(size_t(i % 37), char('a' + i % 26)))
            << i;
}

} // namespace

namespace {

/// What every entry of an archive reads as, through the reader over `file`.
void expectEveryEntry(IReadFile* file, const ZipWriter& w, const char* label)
{
    CZipReader* zip = new CZipReader(file, false, false);
    EXPECT_EQ(zip->getFileCount(), u32(w.entries.size())) << label;
    for (const ZipEntry& e : w.entries) {
        IReadFile* f = zip->openFile(e.name.c_str());
        ASSERT_NE(f, nullptr) << label << ": " << e.name.size() << " byte name";
        // Compared inside EXPECT_TRUE so that a failure does not print contents of up to 70001
        // bytes; the names are shortened for the same reason.
        EXPECT_TRUE(iotest::readAll(f) == e.data) << label << ": " << e.name.substr(0, 40);
        f->drop();
    }
    zip->drop();
}

TEST(ZipReader, EntriesOfEveryShapeAreFoundOnDiskInMemoryAndInsideAWindow)
{
    // Headers, names and data that straddle the ends of whatever blocks the
    // scan reads the archive in: names up to the longest a header holds, data
    // from nothing to far past a block, extra fields, and sizes in the local
    // header or in a descriptor after the data (with and without its signature).
    const size_t nameLengths[] = {1, 15, 16, 61, 4090, 65535};
    // Six name lengths times seven data sizes give 42 entries. 65535 is the largest value of the
    // 16-bit name length field.
    const size_t dataSizes[] = {0, 1, 29, 4095, 4096, 4097, 70001};
    ZipWriter w;
    int n = 0;
    for (size_t nameLength : nameLengths) {
        for (size_t dataSize : dataSizes) {
            // The running number keeps the names different. One byte has no room for digits, so
            // the first seven entries are called A to G; the others start with their number and a
            // slash.
            std::string name = nameLength == 1 ? std::string(1, char('A' + n)) : std::to_string(n) + "/";
            name.resize(nameLength, 'n');
            std::string data(dataSize, '\0');
            for (size_t k = 0; k < dataSize; ++k)
                data[k] = char('a' + (k * 7 + size_t(n)) % 26);
            ZipEntry& e = w.add(name, data, n % 3 == 1);
            // Remainders of n mix the features: 0, 999, 1998 or 2997 extra bytes, a descriptor on
            // even entries, and no signature where n % 4 is 2. Entry 10, for example, is deflated,
            // with 1998 extra bytes and a descriptor without signature.
            e.extra = std::string(size_t(n % 4) * 999, 'x');
            e.dataDescriptor = n % 2 == 0;
            e.descriptorSignature = n % 4 != 2;
            ++n;
        }
    }
    const std::string bytes = w.bytes();

    IReadFile* memory = iotest::memoryFile(bytes);
    expectEveryEntry(memory, w, "memory file");
    memory->drop();

    iotest::TempDir dir;
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("shapes.bar"), bytes));
    IReadFile* disk = createReadFile(dir.file("shapes.bar").c_str());
    ASSERT_NE(disk, nullptr);
    expectEveryEntry(disk, w, "plain file");
    disk->drop();

    // The archive as a window 1000 bytes into a larger file, as an archive
    // stored inside another archive opens.
    IReadFile* outer = iotest::memoryFile(std::string(1000, '#') + bytes + std::string(500, '#'));
    outer->seek(1000);
    // The window starts at the outer file's current position, so the seek has to come first. It
    // keeps the outer file alive after the drop below.
    IReadFile* window = createLimitReadFile("window", outer, long(bytes.size()));
    outer->drop();
    expectEveryEntry(window, w, "window");
    window->drop();
}

/// An entry as the engine array's sort places it: by lookup name only.
struct Placed {
    core::stringc lookup;
    core::stringc stored;
    bool operator<(const Placed& other) const { return lookup < other.lookup; }
};

TEST(ZipReader, EntriesStandInTheOrderOfTheEngineArraySortAlsoWithRepeatedNames)
{
    // Which of two entries of one lookup name a look-up meets depends on how
    // the sort placed them; the reader places them as core::array::sort does.
    struct Case {
        const char* what;
        bool ignorePaths;
        int count;
        std::string (*name)(int i);
    };
    const Case cases[] = {
        {"distinct names, shuffled, prefixes and bytes above 127", false, 700,
         [](int i) {
             // 389 and 700 have no common factor, so k takes the values 0 to 699 once each in a
             // scattered order. For i = 1, k is 389 and the name d/389zzzz; for i = 2, k is 78,
             // which divides by 3, so the byte E9 stands before 78zzz.
             const int k = (i * 389) % 700;
             return std::string(k % 3 ? "d/" : "d/\xE9") + std::to_string(k) + std::string(size_t(k % 5), 'z');
         }},
        {"base names repeated in many folders", true, 600,
         [](int i) { return "f" + std::to_string(i % 23) + "/b" + std::to_string((i * 7) % 11) + ".txt"; }},
        {"one name, every entry", true, 300, [](int i) { return "dir" + std::to_string(i) + "/same.wav"; }},
    };
    for (const Case& c : cases) {
        ZipWriter w;
        core::array<Placed> expected;
        for (int i = 0; i < c.count; ++i) {
            const std::string name = c.name(i);
            w.add(name, "data of " + name);
            const size_t slash = name.rfind('/');
            expected.push_back(Placed{(c.ignorePaths ? name.substr(slash + 1) : name).c_str(), name.c_str()});
        }
        expected.sort();
        Reader r(w.bytes(), false, c.ignorePaths);
        ASSERT_EQ(r.zip->getFileCount(), expected.size()) << c.what;
        for (u32 i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(r.zip->getFileInfo(i)->simpleFileName, expected[i].lookup) << c.what << " at " << i;
            EXPECT_EQ(r.zip->getFileInfo(i)->zipFileName, expected[i].stored) << c.what << " at " << i;
        }
        for (u32 i = 0; i < expected.size(); ++i) {
            // Finds an element of equal look-up name, not necessarily element i. The reader must
            // open exactly that one, which the data shows, as it contains the full stored name.
            const s32 hit = expected.binary_search(expected[i]);
            EXPECT_EQ(r.content(expected[i].lookup.c_str()), "data of " + std::string(expected[u32(hit)].stored.c_str()))
                << c.what;
        }
    }
}

TEST(ZipReader, ArchivesOfMoreThan65535StreamedEntriesAreReadWhole)
{
    // The end record counts entries in 16 bits; the reader relies on the
    // headers and the central records themselves.
    const int count = 65536 + 2;
    ZipWriter w;
    w.entries.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        w.add("s/" + std::to_string(i), std::to_string(i % 97)).dataDescriptor = true;
    Reader r(w.bytes(), false, false);
    // A count kept in 16 bits would come out as 65538 - 65536 = 2.
    ASSERT_EQ(r.zip->getFileCount(), u32(count));
    for (int i : {0, 65534, 65535, count - 1})
        EXPECT_EQ(r.content(("s/" + std::to_string(i)).c_str()), std::to_string(i % 97)) << i;
}

} // namespace
