/*
 * Checks the game's own allocation: the operator new overloads that take a file and line, the
 * GAME_NEW macro and the ZozAlloc pair. Blocks must come back zero-filled, and a size that is
 * zero, or not positive as a signed 32-bit value, must give null instead of an exception.
 */
#include "Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

bool allZero(const void* block, std::size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

// Dirties the C heap so that a block that is not cleared shows it.
void dirtyHeap(std::size_t size)
{
    for (int i = 0; i < 8; ++i) {
        void* p = std::malloc(size);
        std::memset(p, 0xA5, size);
        std::free(p);
    }
}

TEST(GameNew, SizesReadAsSigned32BitValues)
{
    struct Case {
        uint64_t size;
        bool expectBlock;
    };
    const Case cases[] = {
        { 0, false },
        { 1, true },
        { 12, true },
        { 4096, true },
        { uint64_t(1) << 20, true },
        { uint64_t(1) << 31, false },        // negative as a signed 32-bit value
        { 0xFFFFFFFFull, false },
        { (uint64_t(1) << 32) + 16, false }, // more than 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::size_t size = static_cast<std::size_t>(c.size);
        // Dirtying and the zero checks below stay with the small sizes; the 1 MiB case is only
        // tested for getting a block.
        if (c.expectBlock && size < 1024 * 1024)
            dirtyHeap(size);
        void* single = operator new(size, __FILE__, __LINE__, 1, 2);
        void* array = operator new[](size, __FILE__, __LINE__, 1, 2);
        EXPECT_EQ(c.expectBlock, single != nullptr);
        EXPECT_EQ(c.expectBlock, array != nullptr);
        if (single && size <= 4096) {
            EXPECT_TRUE(allZero(single, size));
        }
        if (array && size <= 4096) {
            EXPECT_TRUE(allZero(array, size));
        }
        // Blocks go back with the ordinary delete.
        operator delete(single);
        operator delete[](array);
    }
}

struct Members {
    int a;
    char b[5];
    double c;
    Members() {} // sets nothing: the members stay as the allocation left them
};

TEST(GameNew, ObjectsAndArraysComeZeroFilled)
{
    dirtyHeap(sizeof(Members));
    Members* m = GAME_NEW Members;
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(0, m->a);
    EXPECT_TRUE(allZero(m->b, sizeof(m->b)));
    EXPECT_EQ(0.0, m->c);
    delete m;

    int* values = GAME_NEW int[7];
    ASSERT_NE(nullptr, values);
    EXPECT_TRUE(allZero(values, 7 * sizeof(int)));
    delete[] values;
}

// The standard array new returns a non-null pointer for zero elements. Here the result is null, so
// a caller can't tell an empty array from a refused one by the pointer.
TEST(GameNew, EmptyArrayIsNull)
{
    int count = 0;
    int* none = GAME_NEW int[count];
    EXPECT_EQ(nullptr, none);
}

// Each object takes 2^20 bytes, so 2048 of them reach the refused size. The counter shows whether
// constructors were run over a null block.
struct Counted {
    static int constructed;
    char payload[1 << 20];
    Counted() { ++constructed; }
};
int Counted::constructed = 0;

TEST(GameNew, RefusedArrayRunsNoConstructor)
{
    Counted::constructed = 0;
    std::size_t count = 2048; // 2^31 bytes: refused
    Counted* many = GAME_NEW Counted[count];
    EXPECT_EQ(nullptr, many);
    EXPECT_EQ(0, Counted::constructed);
}

// Memory from ZozAlloc goes back through ZozFree, which must also accept null.
TEST(ZozAllocHook, AllocatesAndFrees)
{
    void* block = ZozAlloc(16, zoz::EMH_DEFAULT);
    ASSERT_NE(nullptr, block);
    std::memset(block, 0x5A, 16); // the whole block is usable
    ZozFree(block);
    ZozFree(nullptr);
}

} // namespace
