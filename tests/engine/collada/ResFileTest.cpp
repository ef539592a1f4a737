// The BRES container: reading through a reader and in place, relocation of
// listed slots only, once, and refusal of containers whose table or slots
// point outside the image.

#include "BdaeWriter.h"
#include "ResFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zoz;

namespace {

class StringReader : public res::FileReader {
public:
    explicit StringReader(const std::string& data) : Data(data) {}
    s32 read(void* buffer, u32 size) override
    {
        const u32 n = (u32)std::min<size_t>(size, Data.size() - Pos);
        std::memcpy(buffer, Data.data() + Pos, n);
        Pos += n;
        return (s32)n;
    }
    bool seek(long pos, bool relative) override
    {
        Pos = relative ? Pos + pos : pos;
        return true;
    }
    long getSize() const override { return (long)Data.size(); }

private:
    std::string Data;
    size_t Pos = 0;
};

u32 readU32(const u8* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

void putU32(std::string& s, u32 at, u32 v) { std::memcpy(&s[at], &v, 4); }

/// A container whose root (image offset 32) holds a reference at +0 to a
/// word at image offset 48, an unlisted word at +4 and a reference at +8
/// that entry 0 would name if it were applied.
std::string smallContainer(u32* entry0Slot = nullptr)
{
    fixtures::BresImage image;
    const u32 root = image.alloc(16);
    const u32 word = image.alloc(4);
    image.u32At(word, 0xCAFEF00D);
    image.ref(28, root);
    image.ref(root, word);
    image.u32At(root + 4, 1234);
    std::string file = image.bytes();
    if (entry0Slot) {
        // Entry 0 names root + 8 (file offset), which holds a plain value.
        const u32 n = fixtures::bresLayout(file).entryCount;
        putU32(file, 32, root + 8 + 4 * n);
        putU32(file, 32 + 4 * n + root + 8 - 32, 77);
        *entry0Slot = root + 8;
    }
    return file;
}

struct Loaded {
    res::File file;
    s32 result;
    ~Loaded() { delete[] file.image; }
};

TEST(ResFile, ReaderRelocatesListedSlotsAndLeavesEntryZeroAlone)
{
    u32 entry0Slot = 0;
    StringReader reader(smallContainer(&entry0Slot));
    Loaded l;
    l.result = l.file.Init(reader);
    ASSERT_EQ(0, l.result) << l.file.problem;
    EXPECT_EQ(1, l.file.valid);
    EXPECT_EQ(nullptr, l.file.table);
    EXPECT_TRUE(l.file.getFlags() & res::File::RELOCATED);
    const u8* root = static_cast<const u8*>(l.file.getRoot());
    ASSERT_EQ(l.file.image + 32, root);
    const res::Ptr<u32>* word = reinterpret_cast<const res::Ptr<u32>*>(root);
    EXPECT_EQ(0xCAFEF00Du, *word->get());
    EXPECT_EQ(1234u, readU32(root + 4));
    EXPECT_EQ(77u, readU32(l.file.image + entry0Slot));
}

TEST(ResFile, EmptyTableIsAValidContainerWithoutRoot)
{
    // Without entries only the flags change; the root slot is not relocated,
    // so the container offers no root (the document check refuses it).
    std::string file(40, '\0');
    std::memcpy(&file[0], "BRES", 4);
    putU32(file, 8, 32);
    putU32(file, 20, 32);
    StringReader reader(file);
    Loaded l;
    l.result = l.file.Init(reader);
    EXPECT_EQ(0, l.result);
    EXPECT_EQ(1, l.file.valid);
    EXPECT_TRUE(l.file.getFlags() & res::File::RELOCATED);
    EXPECT_EQ(nullptr, l.file.getRoot());
}

TEST(ResFile, InPlaceImageIsRelocatedOnceAndMatchesTheReaderForm)
{
    const std::string stored = smallContainer();
    std::vector<u32> storage((stored.size() + 3) / 4);
    u8* bytes = reinterpret_cast<u8*>(storage.data());
    std::memcpy(bytes, stored.data(), stored.size());

    res::File first;
    first.image = bytes;
    first.imageSize = (u32)stored.size();
    ASSERT_EQ(0, first.Init()) << first.problem;
    const std::vector<u32> afterFirst = storage;

    res::File second;
    second.image = bytes;
    second.imageSize = (u32)stored.size();
    EXPECT_EQ(0, second.Init());
    EXPECT_EQ(afterFirst, storage) << "a second in-place load must not touch any slot";

    // In place nothing is cut out, so the root lies behind the table; the
    // reader form removed the table. Both reach the same word.
    const u32 n = fixtures::bresLayout(stored).entryCount;
    const u8* root = static_cast<const u8*>(first.getRoot());
    EXPECT_EQ(bytes + 32 + 4 * n, root);
    EXPECT_EQ(0xCAFEF00Du, *reinterpret_cast<const res::Ptr<u32>*>(root)->get());
}

TEST(ResFile, DamagedContainersAreRefusedWithoutTouchingMemoryOutside)
{
    const std::string good = smallContainer();
    const u32 n = fixtures::bresLayout(good).entryCount;
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    std::vector<Case> cases;
    auto damaged = [&](const char* name, const char* problem, auto change) {
        std::string b = good;
        change(b);
        cases.push_back({name, b, problem});
    };
    damaged("fourth magic byte", "missing BRES magic", [](std::string& b) { b[3] = 'X'; });
    damaged("shorter than a header", "shorter than the container header", [](std::string& b) { b.resize(20); });
    damaged("entry count past the end", "relocation table larger than the file",
            [](std::string& b) { putU32(b, 16, 0x40000000); });
    damaged("entry past the image", "relocation entry outside the image",
            [&](std::string& b) { putU32(b, 32 + 4, 0x7FFFFFF0); });
    damaged("entry inside the header", "relocation entry outside the image",
            [&](std::string& b) { putU32(b, 32 + 4, 8); });
    damaged("misaligned entry", "relocation entry outside the image",
            [&](std::string& b) { putU32(b, 32 + 8, readU32((const u8*)b.data() + 32 + 8) + 1); });
    damaged("slot value past the image", "slot value outside the image",
            [&](std::string& b) { putU32(b, 28, 0x00FFFFFF); });
    damaged("negative slot value", "slot value outside the image", [&](std::string& b) { putU32(b, 28, 0xFFFFFF00); });
    damaged("slot listed twice", "slot listed twice in the relocation table",
            [&](std::string& b) { putU32(b, 32 + 8, readU32((const u8*)b.data() + 32 + 4)); });
    (void)n;
    for (const Case& c : cases) {
        StringReader reader(c.bytes);
        Loaded l;
        l.result = l.file.Init(reader);
        EXPECT_EQ(1, l.result) << c.name;
        EXPECT_EQ(0, l.file.valid) << c.name;
        EXPECT_STREQ(c.problem, l.file.problem) << c.name;
    }
}

} // namespace
