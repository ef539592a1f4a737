/*
 * Checks core::array and core::list through what a caller can observe: contents, capacity, the
 * sorted mark and the number of living elements. Counted supplies that number through a static
 * counter, and ScarceAllocator makes allocations fail once a global budget is used up. Both are
 * shared between tests, so a test sets them before relying on them. Containers of counted elements
 * mostly live in an inner block, so that the count can be compared with 0 after their destructors
 * have run. The last test compares text addresses instead, to tell a move from a copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "zozArray.h"
#include "zozList.h"
#include "zozString.h"

using namespace zoz;

namespace {

// An element that counts live copies, so that leaks and double destruction
// show up as a wrong count.
struct Counted {
    // Signed, so one destruction too many shows as -1 instead of wrapping to a huge number.
    static int live;
    int value;
    Counted(int v = 0) : value(v) { ++live; }
    Counted(const Counted& o) : value(o.value) { ++live; }
    // Assignment creates and destroys no object, so the count stays. Since the copy members are
    // declared, there is no implicit move constructor: moving an element runs the copy constructor
    // and is counted as well.
    Counted& operator=(const Counted& o) = default;
    ~Counted() { --live; }
    bool operator<(const Counted& o) const { return value < o.value; }
    bool operator==(const Counted& o) const { return value == o.value; }
};
int Counted::live = 0;

// Blocks the scarce allocator still hands out; after that it yields null,
// as the engine's allocator does on an exhausted heap.
int scarceBlocksLeft = 0;

// Hides the base class's allocate, and takes effect by being passed as the array's allocator type.
// Releasing memory is inherited unchanged.
template <typename T> struct ScarceAllocator : core::zozAllocator<T> {
    T* allocate(size_t cnt)
    {
        if (scarceBlocksLeft <= 0)
            return nullptr;
        // The budget counts calls, not bytes, and a freed block does not add to it.
        --scarceBlocksLeft;
        return core::zozAllocator<T>::allocate(cnt);
    }
};

TEST(Array, GrowthFollowsTwiceUsedPlusOneRoundedToTheGranularity)
{
    struct Case {
        u32 granularity;
        std::vector<u32> capacities; // capacity after each push, from the first
    };
    // With granularity 4, the first push needs 2 * 0 + 1 = 1, rounded up to 4. The fifth finds 4
    // used and needs 9, rounded to 12; the thirteenth needs 25, rounded to 28.
    const Case cases[] = {
        {1, {1, 3, 3, 7, 7, 7, 7, 15, 15, 15, 15, 15, 15, 15, 15, 31}},
        {4, {4, 4, 4, 4, 12, 12, 12, 12, 12, 12, 12, 12, 28}},
        {5, {5, 5, 5, 5, 5, 15, 15}},
    };
    for (const Case& c : cases) {
        core::array<int> a;
        a.set_granularity(c.granularity);
        for (u32 i = 0; i < c.capacities.size(); ++i) {
            a.push_back((int)i);
            EXPECT_EQ(c.capacities[i], a.allocated_size()) << "granularity " << c.granularity << " push " << i;
        }
        for (u32 i = 0; i < a.size(); ++i)
            EXPECT_EQ((int)i, a[i]);
    }
}

TEST(Array, PushingOwnElementWhileGrowingStoresTheRightValue)
{
    core::array<core::stringc> a;
    a.push_back("first element, long enough for the heap");
    // The argument refers into the array's own block. Capacity goes 1, 3, 7, so these six pushes
    // cross two growths, and a growth that released the old block before taking the value would
    // read a dead string.
    for (int i = 0; i < 6; ++i)
        a.push_back(a[0]);
    for (u32 i = 0; i < a.size(); ++i)
        EXPECT_STREQ("first element, long enough for the heap", a[i].c_str());
}

TEST(Array, ReallocateKeepsWhatFitsAndCutsTheRest)
{
    Counted::live = 0;
    {
        core::array<Counted> a;
        for (int i = 0; i < 10; ++i)
            a.push_back(Counted(i));
        EXPECT_EQ(10, Counted::live);
        // Shrinking below the size destroys the six elements that no longer fit, leaving 0 to 3.
        a.reallocate(4);
        EXPECT_EQ(4u, a.size());
        EXPECT_EQ(4u, a.allocated_size());
        EXPECT_EQ(4, Counted::live);
        EXPECT_EQ(3, a[3].value);
        a.set_granularity(8);
        // The request for 9 is rounded up to a multiple of 8, giving 16; the size stays 4 because
        // only capacity was asked for.
        a.reallocate(9);
        EXPECT_EQ(16u, a.allocated_size());
        EXPECT_EQ(4u, a.size());
    }
    EXPECT_EQ(0, Counted::live);
}

TEST(Array, EraseKeepsTheOrderOfTheRest)
{
    Counted::live = 0;
    {
        core::array<Counted> a;
        for (int i = 0; i < 8; ++i)
            a.push_back(Counted(i));
        // Indices refer to the array as the previous erase left it: 0..7 loses 2, then 0, and
        // index 5 of 1 3 4 5 6 7 is the value 7.
        a.erase(2);
        a.erase(0);
        a.erase(5);
        const int expected[] = {1, 3, 4, 5, 6};
        ASSERT_EQ(5u, a.size());
        for (u32 i = 0; i < 5; ++i)
            EXPECT_EQ(expected[i], a[i].value);
        a.erase(1, 2);
        ASSERT_EQ(3u, a.size());
        EXPECT_EQ(5, a[1].value);
        // The count is cut to what exists: only the element at index 2 goes, leaving 1 and 5.
        a.erase(2, 100);
        EXPECT_EQ(2u, a.size());
        EXPECT_EQ(2, Counted::live);
        a.insert(Counted(9), 1);
        EXPECT_EQ(9, a[1].value);
        EXPECT_EQ(5, a[2].value);
    }
    EXPECT_EQ(0, Counted::live);
}

TEST(Array, AssignmentCopiesElementsFlagsAndGranularity)
{
    Counted::live = 0;
    {
        core::array<Counted> a;
        a.set_granularity(3);
        for (int i = 0; i < 4; ++i)
            a.push_back(Counted(i));
        // The pushes cleared the sorted mark; sorting sets it again, so the copy has a set mark to
        // take over.
        a.sort();
        core::array<Counted> b;
        b.push_back(Counted(42));
        b = a;
        EXPECT_EQ(a.size(), b.size());
        EXPECT_EQ(a.allocated_size(), b.allocated_size());
        EXPECT_EQ(3u, b.get_granularity());
        EXPECT_TRUE(b.sorted());
        // Four in each array: the 42 that b held before must have been destroyed by the
        // assignment.
        EXPECT_EQ(8, Counted::live);
        b[0].value = 100;
        EXPECT_EQ(0, a[0].value);

        core::array<Counted> empty;
        b = empty;
        EXPECT_EQ(0u, b.size());
        EXPECT_EQ(4, Counted::live);
    }
    EXPECT_EQ(0, Counted::live);
}

TEST(Array, HeapSortOrdersEqualKeysTogether)
{
    struct Keyed {
        int key;
        int tag;
        bool operator<(const Keyed& o) const { return key < o.key; }
    };
    // A fixed seed gives the same keys on every run. With only ten possible keys, the sizes from
    // 17 up are certain to contain duplicates.
    std::mt19937 rng(7);
    for (int size : {0, 1, 2, 3, 17, 100, 257}) {
        core::array<Keyed> a;
        std::vector<int> keys;
        for (int i = 0; i < size; ++i) {
            const int key = (int)(rng() % 10);
            a.push_back(Keyed{key, i});
            keys.push_back(key);
        }
        a.sort();
        std::sort(keys.begin(), keys.end());
        std::vector<bool> seen(size, false);
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(keys[i], a[i].key) << "size " << size << " index " << i;
            // The order of equal keys is left open, so the tags are only checked for appearing
            // once each: no element may be lost or duplicated by the swaps.
            EXPECT_FALSE(seen[a[i].tag]);
            seen[a[i].tag] = true;
        }
        EXPECT_TRUE(a.sorted());
    }
}

TEST(Array, BinarySearchSortsOnlyWhenNotMarkedSorted)
{
    core::array<int> a;
    for (int v : {5, 1, 4, 2, 3})
        a.push_back(v);
    EXPECT_FALSE(a.sorted());
    EXPECT_EQ(3, a.binary_search(4));
    EXPECT_TRUE(a.sorted());
    EXPECT_EQ(1, a[0]);
    EXPECT_EQ(-1, a.binary_search(6));
    EXPECT_EQ(-1, a.binary_search(0));

    // Marked sorted though it is not: the search trusts the mark.
    core::array<int> b;
    for (int v : {5, 1, 4})
        b.push_back(v);
    b.set_sorted(true);
    // The middle element is 1, so a halving search for 5 goes right and misses it at index 0. The
    // next check shows the elements were not reordered.
    EXPECT_EQ(-1, b.binary_search(5));
    EXPECT_EQ(5, b[0]);

    core::array<int> empty;
    EXPECT_EQ(-1, empty.binary_search(1));

    // Changing an element in place keeps the mark; push_back clears it.
    a[4] = 0;
    EXPECT_TRUE(a.sorted());
    a.push_back(9);
    EXPECT_FALSE(a.sorted());
}

TEST(Array, SortOrdersEvenWhenMarkedSorted)
{
    // Elements written in place keep the sorted mark; sort must still order them.
    core::array<int> a;
    // Sizing the array this way leaves the mark set, unlike push_back, which makes it possible to
    // have unsorted contents that are marked sorted.
    a.set_used(4);
    EXPECT_TRUE(a.sorted());
    const int written[] = {3, 0, 2, 1};
    for (u32 i = 0; i < 4; ++i)
        a[i] = written[i];
    a.sort();
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ((int)i, a[i]);

    core::array<int> b;
    for (int v : {5, 1, 4})
        b.push_back(v);
    b.set_sorted(true);
    b.sort();
    EXPECT_EQ(1, b[0]);
    EXPECT_EQ(5, b[2]);
    EXPECT_EQ(2, b.binary_search(5));
}

TEST(Array, GrowingLeavesStorageItDoesNotOwnAlone)
{
    // The block belongs to the test: growing must neither free it (the
    // address sanitizer would catch the reads below and the second free) nor
    // leak the new storage (the leak checker would).
    int* block = static_cast<int*>(::operator new(3 * sizeof(int), EMH_DEFAULT));
    for (int i = 0; i < 3; ++i)
        block[i] = i + 1;
    {
        core::array<int> a;
        a.set_pointer(block, 3, false, false);
        EXPECT_FALSE(a.get_free_when_destroyed());
        a.push_back(4);
        // Growth from three used elements asks for 2 * 3 + 1 = 7.
        EXPECT_EQ(7u, a.allocated_size());
        ASSERT_EQ(4u, a.size());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(i + 1, a[i]);
        EXPECT_NE(block, a.pointer());
        // Ownership follows the storage: after growing, the array frees its new block itself,
        // while the old one stays intact and is released by the test below.
        EXPECT_TRUE(a.get_free_when_destroyed());
        EXPECT_EQ(1, block[0]);
        EXPECT_EQ(3, block[2]);
    }
    ::operator delete(block);
}

TEST(Array, ClearFreesAndMarksSorted)
{
    Counted::live = 0;
    core::array<Counted> a;
    a.push_back(Counted(2));
    a.push_back(Counted(1));
    a.clear();
    EXPECT_EQ(0, Counted::live);
    EXPECT_EQ(0u, a.allocated_size());
    EXPECT_TRUE(a.sorted());
    a.set_used(3);
    // set_used constructs the added elements and, when lowered, destroys those cut off, so the
    // live count follows the size exactly.
    EXPECT_EQ(3, Counted::live);
    a.set_used(1);
    EXPECT_EQ(1, Counted::live);
}

TEST(Array, GrowthThatCannotBeHadLeavesTheArrayAsItWas)
{
    typedef core::array<Counted, ScarceAllocator<Counted>> ScarceArray;
    struct Case {
        const char* what;
        void (*grow)(ScarceArray&);
    };
    const Case cases[] = {
        {"push_back", [](ScarceArray& a) { a.push_back(Counted(9)); }},
        {"push_front", [](ScarceArray& a) { a.push_front(Counted(9)); }},
        {"insert", [](ScarceArray& a) { a.insert(Counted(9), 1); }},
        {"set_used", [](ScarceArray& a) { a.set_used(1000); }},
        {"reallocate", [](ScarceArray& a) { a.reallocate(1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counted::live = 0;
        {
            ScarceArray empty;
            scarceBlocksLeft = 0;
            // Even the first element needs a block, so this covers failure with no storage at all,
            // including an insert at index 1 of an empty array.
            c.grow(empty);
            EXPECT_EQ(0u, empty.size());
            EXPECT_EQ(0u, empty.allocated_size());

            ScarceArray full;
            // Two blocks are just enough: the first push takes capacity 1, the second grows to 3
            // and the third fits. The array is then exactly full, so every operation in the table
            // has to allocate.
            scarceBlocksLeft = 2;
            for (int i = 0; i < 3; ++i)
                full.push_back(Counted(i));
            ASSERT_EQ(3u, full.allocated_size());
            scarceBlocksLeft = 0;
            c.grow(full);
            EXPECT_EQ(3u, full.size());
            EXPECT_EQ(3u, full.allocated_size());
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(i, full[u32(i)].value);
            // The temporaries made by the operation are gone by now, so 3 means that no element
            // was lost and none was left half added.
            EXPECT_EQ(3, Counted::live);
        }
        EXPECT_EQ(0, Counted::live);
    }

    // A copy that gets no storage is empty.
    ScarceArray source;
    scarceBlocksLeft = 1;
    source.push_back(Counted(1));
    ScarceArray copy;
    scarceBlocksLeft = 0;
    copy = source;
    EXPECT_EQ(0u, copy.size());
    EXPECT_EQ(0u, copy.allocated_size());
}

TEST(Array, AllocatorRefusesCountsWhoseBytesDoNotFit)
{
    // 2^62 + 1 four-byte elements would wrap to 4 bytes.
    core::zozAllocator<u32> allocator;
    EXPECT_EQ(nullptr, allocator.allocate(size_t(-1) / 4 + 2));
}

TEST(List, AppendsIteratesBothWaysAndErases)
{
    Counted::live = 0;
    {
        core::list<Counted> l;
        for (int i = 1; i <= 4; ++i)
            l.push_back(Counted(i));
        l.push_front(Counted(0));
        EXPECT_EQ(5u, l.size());

        int expected = 0;
        for (core::list<Counted>::Iterator it = l.begin(); it != l.end(); ++it)
            EXPECT_EQ(expected++, it->value);

        expected = 4;
        // Stepping back from the first element also arrives at end(), so one end test serves both
        // directions.
        for (core::list<Counted>::Iterator it = l.getLast(); it != l.end(); --it)
            EXPECT_EQ(expected--, it->value);

        core::list<Counted>::Iterator it = l.begin();
        ++it;
        ++it;
        // Erasing returns the following element: from 0 1 2 3 4 the 2 is removed and 3 comes back.
        // Removing the last and the first then leaves 1 and 3.
        core::list<Counted>::Iterator next = l.erase(it);
        EXPECT_EQ(3, next->value);
        core::list<Counted>::Iterator last = l.getLast();
        l.erase(last);
        core::list<Counted>::Iterator first = l.begin();
        l.erase(first);
        const int remaining[] = {1, 3};
        int i = 0;
        for (core::list<Counted>::ConstIterator c = l.begin(); c != l.end(); ++c)
            EXPECT_EQ(remaining[i++], c->value);
        EXPECT_EQ(2u, l.size());
        EXPECT_EQ(2, Counted::live);

        core::list<Counted> copy(l);
        EXPECT_EQ(2u, copy.size());
        l.insert_before(l.begin(), Counted(-1));
        l.insert_after(l.getLast(), Counted(9));
        EXPECT_EQ(-1, l.begin()->value);
        EXPECT_EQ(9, l.getLast()->value);
    }
    EXPECT_EQ(0, Counted::live);
}

} // namespace

namespace {

// Sorting and growing an array of strings must move the texts, not copy them:
// each long text keeps its block. Copying would take a fresh block per swap
// (sorting many entry names that way cost more than reading them).
TEST(Array, SortingAndGrowingMoveStringsInsteadOfCopyingThem)
{
    core::array<core::stringc> names;
    std::vector<const c8*> blocks;
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        names.push_back(core::stringc(("entries/level" + std::to_string(random() % 100000) + ".bin").c_str()));
        // The address of the text is noted as soon as it is stored; a later copy into a fresh
        // block would change it.
        blocks.push_back(names.getLast().c_str());
    }
    // Growth moved the earlier texts without copying them.
    for (u32 i = 0; i < names.size(); ++i)
        EXPECT_EQ(blocks[i], names[i].c_str()) << i;

    names.sort();
    std::vector<const c8*> after;
    for (u32 i = 0; i < names.size(); ++i) {
        after.push_back(names[i].c_str());
        if (i > 0) {
            // Random numbers may repeat, so neighbours are allowed to be equal; only a descending
            // pair is an error.
            EXPECT_FALSE(names[i] < names[i - 1]) << i;
        }
    }
    // Sorting the names changed which index holds which block, so both address lists are ordered
    // before comparing. They match only if the same blocks are still in use.
    std::sort(blocks.begin(), blocks.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(blocks, after);
}

} // namespace
