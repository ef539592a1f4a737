// Resource packs, the resource manager and loading a named resource.

#include "CVendrelMemoryStream.h"
#include "CVendrelResFile.h"
#include "CVendrelResourceManager.h"
#include "SystemTestSupport.h"
#include "VdrPakWriter.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vendrel;

namespace {

// The whole content of a named resource as the loaders see it.
std::string Load(const char* name, CVendrelResourceManager* packs)
{
    // A missing resource and an empty one both come back as "", so a test that expects "" cannot
    // tell them apart.
    CVendrelMemoryStream stream(name, packs);
    std::string out(size_t(stream.GetLength()), '\0');
    if (!out.empty()) {
        EXPECT_EQ(stream.Read(&out[0], int(out.size())), int(out.size()));
    }
    stream.Close();
    return out;
}

// The parameter is the pack's storage mode, 0 for stored and 1 for compressed, so each TEST_P body
// runs once in each mode.
class ResourcePackTest : public ::testing::TestWithParam<int> {
protected:
    systemtest::ResourceFolder folder;
};

} // namespace

TEST(ResourcePackHash, NamesHashAsStored)
{
    struct Case {
        const char* name;
        uint32_t hash;
    };
    // The hash multiplies by 31 and adds the next character, after lowering the case and turning a
    // slash into a backslash: abc is (97 * 31 + 98) * 31 + 99 = 96354, and a/b is (97 * 31 + 92) *
    // 31 + 98 = 96167, with 92 for the backslash.
    const Case cases[] = {
        {"", 0}, {"abc", 96354}, {"a/b", 96167}, {"A\\B", 96167}, {"ABC", 96354},
        // Bytes above 127 count as negative values.
        {"\xE9", uint32_t(-23)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVendrelResFile::ComputeHash(c.name), c.hash) << c.name;

    // An array and not a pointer to a literal, since the text is changed in place.
    char text[] = "Menu/ICON.Gtx";
    EXPECT_STREQ(vendrel::strlwr(text), "menu/icon.gtx");
}

TEST_P(ResourcePackTest, NamesFindTheirRecordWhateverTheirCaseAndSlash)
{
    fixtures::VdrPak pak;
    pak.mode = GetParam();
    pak.add("menu.bsprite", "sprite bytes");
    pak.add("ui/menu.gtx", std::string(3000, 'g'));
    pak.add("font.gtx", "font");
    folder.write("vdr_res.pak", pak.bytes());

    CVendrelResFile file;
    ASSERT_EQ(file.Open("vdr_res.pak"), 1);
    CVendrelResourceManager packs;
    packs.AddResFile(&file);

    struct Case {
        const char* name;
        std::string content;
    };
    // The last two names are not in the pack: the folder is part of a record's name, and so is the
    // extension.
    const Case cases[] = {
        {"menu.bsprite", "sprite bytes"}, {"Menu.bsprite", "sprite bytes"}, {"MENU.BSPRITE", "sprite bytes"},
        {"ui/menu.gtx", std::string(3000, 'g')}, {"ui\\menu.gtx", std::string(3000, 'g')},
        {"font.gtx", "font"}, {"menu.gtx", ""}, {"font", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.name, &packs), c.content) << c.name;
}

TEST_P(ResourcePackTest, EveryRecordOfALargerPackIsFound)
{
    fixtures::VdrPak pak;
    pak.mode = GetParam();
    // Record i holds i bytes, so record 0 is empty. It has to be found all the same, with a size
    // of 0.
    for (int i = 0; i < 37; ++i)
        pak.add("res" + std::to_string(i) + ".bin", std::string(size_t(i), char('a' + i % 26)));
    folder.write("big.pak", pak.bytes());

    CVendrelResFile file;
    ASSERT_EQ(file.Open("big.pak"), 1);
    EXPECT_EQ(file.m_recordCount, 37);
    for (int i = 0; i < 37; ++i) {
        const std::string name = "res" + std::to_string(i) + ".bin";
        void* entry = file.FindRecord(name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_EQ(file.GetRecordSize(entry), i);
        // The buffer is one byte longer than the record, which is accepted and gives even record 0
        // some space to point at.
        std::string out(size_t(i) + 1, '#');
        EXPECT_EQ(file.ReadRecord(entry, &out[0], unsigned(out.size())), 0);
        EXPECT_EQ(out.substr(0, size_t(i)), std::string(size_t(i), char('a' + i % 26)));
    }
    EXPECT_EQ(file.FindRecord("res37.bin"), nullptr);
}

TEST_P(ResourcePackTest, OneRecordPackFindsOnlyIt)
{
    fixtures::VdrPak pak;
    pak.mode = GetParam();
    pak.add("only.bin", "x");
    folder.write("one.pak", pak.bytes());
    CVendrelResFile file;
    ASSERT_EQ(file.Open("one.pak"), 1);
    EXPECT_NE(file.FindRecord("ONLY.bin"), nullptr);
    // The start of the name, "only", and the longer "only.bin2" are no match: the whole name
    // counts.
    for (const char* other : {"", "only", "a", "zzzzzzzz", "only.bin2"})
        EXPECT_EQ(file.FindRecord(other), nullptr) << other;
}

INSTANTIATE_TEST_SUITE_P(StoredAndCompressed, ResourcePackTest, ::testing::Values(0, 1));

TEST(ResourcePack, RecordLargerThanTheBufferIsNotRead)
{
    systemtest::ResourceFolder folder;
    for (int mode : {0, 1}) {
        fixtures::VdrPak pak;
        pak.mode = mode;
        pak.add("a", "0123456789");
        folder.write("p.pak", pak.bytes());
        CVendrelResFile file;
        ASSERT_EQ(file.Open("p.pak"), 1);
        // The record's 10 bytes do not fit in 9. In both modes the call gives -1 and leaves the
        // buffer as it was, so a caller gets no partial content.
        char buffer[9];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(file.ReadRecord(file.FindRecord("a"), buffer, sizeof buffer), -1) << mode;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(9, '#')) << mode;
    }
}

TEST(ResourcePack, ClosedOrEmptyPackFindsNothingAndReopens)
{
    systemtest::ResourceFolder folder;
    fixtures::VdrPak empty;
    // A pack with no records opens with a count of 0, unlike a file of no bytes, which is refused.
    folder.write("empty.pak", empty.bytes());
    fixtures::VdrPak full;
    full.add("a", "A");
    folder.write("full.pak", full.bytes());

    CVendrelResFile file;
    EXPECT_EQ(file.FindRecord("a"), nullptr);
    ASSERT_EQ(file.Open("empty.pak"), 1);
    EXPECT_EQ(file.FindRecord("a"), nullptr);
    // Opened again without a Close in between: the new pack replaces the old one.
    ASSERT_EQ(file.Open("full.pak"), 1);
    EXPECT_NE(file.FindRecord("a"), nullptr);
    file.Close();
    EXPECT_EQ(file.FindRecord("a"), nullptr);
    EXPECT_EQ(file.m_recordCount, 0);
    EXPECT_EQ(file.Open("missing.pak"), 0);
}

TEST(ResourcePack, DamagedIndexesAreRefusedAtOpen)
{
    systemtest::ResourceFolder folder;
    // A sound pack of two records. The cases built on it damage its index in one way each, so a
    // refusal has one cause.
    auto base = [] {
        fixtures::VdrPak pak;
        pak.add("a.bin", "aaaa");
        pak.add("b.bin", "bbbbbb");
        return pak;
    };
    struct Case {
        const char* what;
        fixtures::Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", {}});
    cases.push_back({"header cut", {2, 0, 0, 0}});
    {
        fixtures::VdrPak p = base();
        p.countOverride = 40;
        cases.push_back({"index longer than the file", p.bytes()});
    }
    {
        fixtures::VdrPak p = base();
        // The mask makes 4294967295, a positive 64-bit number whose low 32 bits read as -1 when
        // signed.
        p.countOverride = -1LL & 0xFFFFFFFF; // -1 as a signed count
        cases.push_back({"negative count", p.bytes()});
    }
    {
        fixtures::VdrPak p = base();
        // An index entry takes 8 bytes, so the index size for this count is 17,179,869,176, which
        // does not fit in 32 bits.
        p.countOverride = 0x7FFFFFFF;
        cases.push_back({"count near the integer limit", p.bytes()});
    }
    {
        fixtures::VdrPak p = base();
        p.offsetOverrides = {{0, 4}};
        cases.push_back({"record inside the index", p.bytes()});
    }
    {
        fixtures::VdrPak p = base();
        // With two records, offset 2 is the one that closes the last record.
        p.offsetOverrides = {{2, 100000}};
        cases.push_back({"end past the file", p.bytes()});
    }
    {
        fixtures::VdrPak p = base();
        // Adding 16 to this offset gives 0 in 32 bits, so a wrapped end could look as if it lay
        // inside the file.
        p.offsetOverrides = {{1, 0xFFFFFFF0u}};
        cases.push_back({"offset near 4 GB", p.bytes()});
    }
    {
        fixtures::VdrPak p = base();
        fixtures::Bytes b = p.bytes();
        // Swap the first two offsets: the records run backwards.
        uint32_t first = b[12] | b[13] << 8 | b[14] << 16 | uint32_t(b[15]) << 24;
        // The two offsets lie at bytes 12 and 20, low byte first. The top byte is cast because it
        // would otherwise be promoted to int, where a shift by 24 can reach the sign bit.
        uint32_t second = b[20] | b[21] << 8 | b[22] << 16 | uint32_t(b[23]) << 24;
        fixtures::setLE32(b, 12, second);
        fixtures::setLE32(b, 20, first);
        cases.push_back({"descending offsets", b});
    }
    {
        fixtures::VdrPak p = base();
        fixtures::Bytes b = p.bytes();
        const uint32_t first = b[12] | b[13] << 8 | b[14] << 16 | uint32_t(b[15]) << 24;
        // The second record now starts 2 bytes after the first, which leaves the first too short
        // for its size field.
        fixtures::setLE32(b, 20, first + 2);
        cases.push_back({"record shorter than its size field", b});
    }
    for (const Case& c : cases) {
        folder.write("bad.pak", c.bytes);
        CVendrelResFile file;
        // A refused pack leaves the object as if it had not been opened: no entries, a count of 0
        // and lookups that find nothing.
        EXPECT_EQ(file.Open("bad.pak"), 0) << c.what;
        EXPECT_EQ(file.m_recordCount, 0) << c.what;
        EXPECT_EQ(file.m_pEntries, nullptr) << c.what;
        EXPECT_EQ(file.FindRecord("a.bin"), nullptr) << c.what;
    }
}

TEST(ResourcePack, DamagedRecordsLoadAsMissing)
{
    systemtest::ResourceFolder folder;
    const std::string text = "a resource of some length, a resource of some length";
    struct Case {
        const char* what;
        int mode;
        int64_t sizeField;
        bool corruptPayload;
    };
    // The text is 52 characters long, so the altered size fields claim 62, 42 and 53. The pack
    // itself opens in each case; the damage shows when the record is read, and the resource then
    // loads as empty. -1 marks the cases where something other than the size field is damaged.
    const Case cases[] = {
        {"compressed data broken", 1, -1, true},
        {"inflates shorter than its size", 1, int64_t(text.size()) + 10, false},
        {"inflates longer than its size", 1, int64_t(text.size()) - 10, false},
        {"size field of 4 GB", 1, 0xFFFFFFF0LL, false},
        {"stored size disagrees with the record", 0, int64_t(text.size()) + 1, false},
        {"stored size field of 4 GB", 0, 0xFFFFFFF0LL, false},
        {"storage mode without data", 2, -1, false},
        {"unknown storage mode", 7, -1, false},
    };
    for (const Case& c : cases) {
        fixtures::VdrPak pak;
        pak.mode = c.mode;
        auto& r = pak.add("r.txt", text);
        r.sizeFieldOverride = c.sizeField;
        if (c.corruptPayload) {
            r.rawPayload = true;
            r.payload = fixtures::zlibCompress(text);
            // The flips hit the middle of the compressed data and the last byte, which belongs to
            // the Adler-32 checksum that ends a zlib stream.
            r.payload[r.payload.size() / 2] ^= 0x5A;
            r.payload[r.payload.size() - 1] ^= 0x5A;
        }
        folder.write("r.pak", pak.bytes());
        CVendrelResFile file;
        ASSERT_EQ(file.Open("r.pak"), 1) << c.what;
        CVendrelResourceManager packs;
        packs.AddResFile(&file);
        EXPECT_EQ(Load("r.txt", &packs), "") << c.what;
    }
}

TEST(ResourceManager, SlotsAreSearchedInOrderAndAThirdPackIsIgnored)
{
    systemtest::ResourceFolder folder;
    fixtures::VdrPak first, second, third;
    first.add("shared.txt", "first");
    second.add("shared.txt", "second");
    second.add("second.txt", "2");
    third.add("third.txt", "3");
    folder.write("1.pak", first.bytes());
    folder.write("2.pak", second.bytes());
    folder.write("3.pak", third.bytes());
    CVendrelResFile a, b, c;
    ASSERT_TRUE(a.Open("1.pak") && b.Open("2.pak") && c.Open("3.pak"));

    CVendrelResourceManager packs;
    EXPECT_EQ(packs.m_files[0], nullptr);
    EXPECT_EQ(packs.m_files[1], nullptr);
    // There are two slots. Adding a twice takes just one of them, b gets the other, and c finds no
    // room.
    packs.AddResFile(&a);
    packs.AddResFile(&a);
    packs.AddResFile(&b);
    packs.AddResFile(&c);
    EXPECT_EQ(packs.m_files[0], &a);
    EXPECT_EQ(packs.m_files[1], &b);
    EXPECT_EQ(Load("shared.txt", &packs), "first");
    EXPECT_EQ(Load("second.txt", &packs), "2");
    EXPECT_EQ(Load("third.txt", &packs), "");

    // The starting values differ from the expected ones, to show that a miss writes the outputs
    // too. The pack comes back as the last one searched, so a caller has to test entry and not
    // pack.
    void* entry = &packs;
    CVendrelResFile* pack = nullptr;
    int size = 99;
    packs.FindRecord("nowhere", &entry, &pack, size);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(pack, &b);
    EXPECT_EQ(size, 0);

    // b stays in slot 1. c then takes the free slot 0 and is searched before b.
    packs.RemoveResFile(&a);
    EXPECT_EQ(Load("shared.txt", &packs), "second");
    packs.AddResFile(&c);
    EXPECT_EQ(packs.m_files[0], &c);
    EXPECT_EQ(Load("third.txt", &packs), "3");
}

TEST(ResourceManager, LooseFilesStandInForMissingRecords)
{
    systemtest::ResourceFolder folder;
    fixtures::VdrPak pak;
    pak.add("packed.txt", "from the pack");
    folder.write("res.pak", pak.bytes());
    folder.write("packed.txt", std::string("loose copy"));
    folder.write("loose.txt", std::string("loose only"));
    CVendrelResFile file;
    ASSERT_EQ(file.Open("res.pak"), 1);
    CVendrelResourceManager packs;
    packs.AddResFile(&file);

    // The pack wins over a loose file of the same name. Without a manager, the loose file is read
    // directly.
    EXPECT_EQ(Load("packed.txt", &packs), "from the pack");
    EXPECT_EQ(Load("loose.txt", &packs), "loose only");
    EXPECT_EQ(Load("nowhere.txt", &packs), "");
    EXPECT_EQ(Load("loose.txt", nullptr), "loose only");

    // The named constructor searches the host's manager.
    {
        systemtest::TestHost host(&packs);
        CVendrelMemoryStream stream("PACKED.TXT");
        // 13 is the length of "from the pack"; the loose copy has 10 characters.
        EXPECT_EQ(stream.GetLength(), 13);
    }
    // With the host gone there is no manager to search, and the loose file is called packed.txt:
    // on a case-sensitive file system PACKED.TXT does not match it.
    CVendrelMemoryStream stream("PACKED.TXT");
    EXPECT_EQ(stream.GetLength(), 0);
}

TEST(ResourceManager, OverlongNamesAreRefused)
{
    systemtest::ResourceFolder folder;
    // 127 characters and the closing zero make 128 bytes. The longer name is in the pack as well,
    // yet it loads as missing.
    const std::string name127(127, 'n');
    const std::string name128(128, 'n');
    fixtures::VdrPak pak;
    pak.add(name127, "127");
    pak.add(name128, "128");
    folder.write("long.pak", pak.bytes());
    CVendrelResFile file;
    ASSERT_EQ(file.Open("long.pak"), 1);
    CVendrelResourceManager packs;
    packs.AddResFile(&file);
    EXPECT_EQ(Load(name127.c_str(), &packs), "127");
    EXPECT_EQ(Load(name128.c_str(), &packs), "");
}
