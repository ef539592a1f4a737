// The process-buffer heap: bump allocation, release in near-stack order,
// merging of free blocks and the fall-through to the general allocator.

#include "CProcessBufferHeap.h"
#include "ILogger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Checks a process-wide heap that is reached through free functions, so its state carries over
// from one call to the next. The fixture gives each of its tests a 65536-byte area and sets the
// size back to 0 afterwards. Because a change of size is refused while blocks are in use, the
// tests release what they allocate. Most of them judge the heap from outside, by comparing
// addresses and by the number of blocks the dump returns, and the logger here keeps the dump's
// text for the test that reads it.
class RecordingLogger : public zoz::ILogger {
public:
    zoz::ELOG_LEVEL getLogLevel() const override { return zoz::ELL_INFORMATION; }
    void setLogLevel(zoz::ELOG_LEVEL) override {}
    void log(const zoz::c8* text, zoz::ELOG_LEVEL) override { lines.push_back(text); }
    void log(const zoz::c8* text, const zoz::c8*, zoz::ELOG_LEVEL) override { lines.push_back(text); }
    void log(const wchar_t*, const wchar_t*, zoz::ELOG_LEVEL) override {}
    void log(const wchar_t*, zoz::ELOG_LEVEL) override {}
    std::vector<std::string> lines;
};

class ProcessBufferHeapTest : public ::testing::Test {
protected:
    // A result of 0 means the size was accepted. Stopping here keeps a test from running on an
    // area of another size.
    void SetUp() override { ASSERT_EQ(zoz::setProcessBufferHeapSize(65536), 0); }
    void TearDown() override { zoz::setProcessBufferHeapSize(0); }
};

uintptr_t addr(void* p) { return reinterpret_cast<uintptr_t>(p); }

// Payloads start on 16-byte boundaries, and the distance between two neighbours is the whole
// block, tags included.
TEST_F(ProcessBufferHeapTest, BlocksAreAlignedAndBackToBack)
{
    void* a = zoz::allocProcessBuffer(10);
    void* b = zoz::allocProcessBuffer(10);
    EXPECT_EQ(addr(a) % 16, 0u);
    EXPECT_EQ(addr(b) % 16, 0u);
    // 10 bytes: 3 payload words and 2 tags, rounded to a whole 16-byte unit.
    EXPECT_EQ(addr(b) - addr(a), 32u);
    zoz::releaseProcessBuffer(b);
    zoz::releaseProcessBuffer(a);
}

// Allocation only takes space at the top, so a hole below it becomes usable again only when the
// blocks above are released. The address of e shows that top came down to where b began.
TEST_F(ProcessBufferHeapTest, ReleasingTheTopBlocksLowersTopOverFreeBlocksBelow)
{
    void* a = zoz::allocProcessBuffer(40);
    void* b = zoz::allocProcessBuffer(40);
    void* c = zoz::allocProcessBuffer(40);
    zoz::releaseProcessBuffer(b); // below c: stays as a free block
    void* d = zoz::allocProcessBuffer(40);
    EXPECT_GT(addr(d), addr(c)); // allocation never searches free blocks
    zoz::releaseProcessBuffer(d);
    zoz::releaseProcessBuffer(c); // lowers top over c and over the free b
    void* e = zoz::allocProcessBuffer(40);
    EXPECT_EQ(e, b);
    zoz::releaseProcessBuffer(e);
    zoz::releaseProcessBuffer(a);
    EXPECT_EQ(zoz::dumpProcessBufferAllocations(nullptr, 2), 0);
}

TEST_F(ProcessBufferHeapTest, FreeNeighboursBelowTheTopMerge)
{
    void* a = zoz::allocProcessBuffer(40);
    void* b = zoz::allocProcessBuffer(40);
    void* c = zoz::allocProcessBuffer(40);
    zoz::releaseProcessBuffer(a);
    zoz::releaseProcessBuffer(b); // merges with a; top unchanged
    // The dump returns the number of blocks in use, which is only c here. Free blocks are not
    // counted.
    EXPECT_EQ(zoz::dumpProcessBufferAllocations(nullptr, 2), 1);
    zoz::releaseProcessBuffer(c); // lowers top over c, then over the merged a+b
    void* d = zoz::allocProcessBuffer(40);
    // Getting the address of a back shows that top passed over the merged free block as well as c.
    EXPECT_EQ(d, a);
    zoz::releaseProcessBuffer(d);
}

TEST_F(ProcessBufferHeapTest, RequestsThatDoNotFitComeFromTheGeneralAllocator)
{
    void* a = zoz::allocProcessBuffer(10);
    // More than the whole 65536-byte area, so it cannot fit however empty the heap is.
    void* big = zoz::allocProcessBuffer(100000);
    ASSERT_NE(big, nullptr);
    // Touches the last byte to show that the full size was provided.
    static_cast<char*>(big)[99999] = 1;
    zoz::releaseProcessBuffer(big);
    void* b = zoz::allocProcessBuffer(10);
    EXPECT_EQ(addr(b) - addr(a), 32u); // top was untouched
    zoz::releaseProcessBuffer(b);
    zoz::releaseProcessBuffer(a);
    // Releasing null is allowed and does nothing.
    zoz::releaseProcessBuffer(nullptr);
}

TEST_F(ProcessBufferHeapTest, ResizeIsRefusedWhileBlocksRemain)
{
    EXPECT_EQ(zoz::setProcessBufferHeapSize(65536), 0);
    void* a = zoz::allocProcessBuffer(10);
    EXPECT_EQ(zoz::setProcessBufferHeapSize(1024), 1);
    // Asking for the size already in place succeeds even with a block in use. Only a different
    // size is refused, with 1, until the block is released.
    EXPECT_EQ(zoz::setProcessBufferHeapSize(65536), 0);
    zoz::releaseProcessBuffer(a);
    EXPECT_EQ(zoz::setProcessBufferHeapSize(1024), 0);
}

TEST_F(ProcessBufferHeapTest, DumpListsTheBlocksInUse)
{
    RecordingLogger logger;
    void* a = zoz::allocProcessBuffer(10);
    void* b = zoz::allocProcessBuffer(100);
    // Blocks are listed from the lowest address up. For 10 bytes the block is 32 bytes, less 8 for
    // the tags, which gives 24. For 100 bytes, 25 words and 2 tags make 108, rounded to 112, which
    // gives 104.
    EXPECT_EQ(zoz::dumpProcessBufferAllocations(&logger, 2), 2);
    ASSERT_EQ(logger.lines.size(), 2u);
    // Sizes include the padding to 16-byte units.
    EXPECT_NE(logger.lines[0].find("24"), std::string::npos) << logger.lines[0];
    EXPECT_NE(logger.lines[1].find("104"), std::string::npos) << logger.lines[1];
    zoz::releaseProcessBuffer(b);
    zoz::releaseProcessBuffer(a);
}

// Uses no fixture, because it needs the heap to have no area at all. The block then comes from the
// general allocator, which the dump does not count.
TEST(ProcessBufferHeapWithoutArea, AllocationsFallThrough)
{
    ASSERT_EQ(zoz::setProcessBufferHeapSize(0), 0);
    void* p = zoz::allocProcessBuffer(64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(zoz::dumpProcessBufferAllocations(nullptr, 2), 0);
    zoz::releaseProcessBuffer(p);
}

TEST_F(ProcessBufferHeapTest, PointersThatAreNoBlockOfTheHeapAreNotTakenBack)
{
    void* a = zoz::allocProcessBuffer(100);
    void* b = zoz::allocProcessBuffer(100);
    // Payload words that look like small block lengths.
    int32_t* words = static_cast<int32_t*>(a);
    // Fills all 100 bytes of the payload, so a pointer into the block finds a plausible length
    // where a tag would be.
    for (int i = 0; i < 25; ++i)
        words[i] = 2;
    // A 100-byte request takes 112 bytes with tags and padding, so this is where the next payload
    // would start.
    char* top = static_cast<char*>(b) + 112; // the free space above b
    struct Case {
        const char* label;
        void* pointer;
    };
    const Case cases[] = {
        {"inside a block, on a 16-byte boundary", static_cast<char*>(a) + 16},
        {"inside a block, misaligned", static_cast<char*>(a) + 6},
        {"above the top block", top + 48},
    };
    for (const Case& c : cases) {
        // Each of these calls must leave the heap as it was: two blocks in use, the payload
        // unchanged and top in the same place.
        zoz::releaseProcessBuffer(c.pointer);
        EXPECT_EQ(zoz::dumpProcessBufferAllocations(nullptr, 2), 2) << c.label;
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(words[i], 2) << c.label << ": payload word " << i;
        // Both blocks are still whole: the next block comes right after b.
        void* next = zoz::allocProcessBuffer(10);
        EXPECT_EQ(next, static_cast<void*>(top)) << c.label;
        zoz::releaseProcessBuffer(next);
    }
    zoz::releaseProcessBuffer(b);
    zoz::releaseProcessBuffer(a);
    EXPECT_EQ(zoz::dumpProcessBufferAllocations(nullptr, 2), 0);
}

} // namespace
