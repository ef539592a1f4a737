/*
 * Checks that dropping the last reference runs the deletion hook and then the destructor, and that
 * the hinted allocation functions request exactly the size asked for. The size checks need the
 * address sanitizer; other builds check just that memory is returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "IReferenceCounted.h"
#include "zozAllocator.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#define ZOZ_TEST_HAVE_ALLOCATED_SIZE 1
#endif

using namespace zoz;

namespace {

// The log lives outside the object because it is read after the object is gone.
std::string g_events;

class Recorder : public virtual IReferenceCounted {
public:
    ~Recorder() override { g_events += "destructor;"; }
    void onDelete() override { g_events += "onDelete;"; }
};

TEST(ReferenceCounted, LastDropRunsOnDeleteThenTheDestructor)
{
    g_events.clear();
    Recorder* r = new (EMH_DEFAULT) Recorder();
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(1, r->getReferenceCount());
    r->grab();
    EXPECT_EQ(2, r->getReferenceCount());
    // The result tells whether this call destroyed the object, so after true the pointer must not
    // be used.
    EXPECT_FALSE(r->drop());
    EXPECT_EQ("", g_events);
    EXPECT_TRUE(r->drop());
    EXPECT_EQ("onDelete;destructor;", g_events);
}

TEST(Allocator, HintedNewTakesExactlyTheRequestedSizeFromTheHook)
{
    for (std::size_t size : {1u, 7u, 64u, 1000u}) {
        void* block = ::operator new(size, EMH_DEFAULT);
        ASSERT_NE(nullptr, block);
#ifdef ZOZ_TEST_HAVE_ALLOCATED_SIZE
        EXPECT_EQ(size, __sanitizer_get_allocated_size(block));
#endif
        ::operator delete(block);
        void* array = ::operator new[](size, EMH_DEFAULT);
        ASSERT_NE(nullptr, array);
#ifdef ZOZ_TEST_HAVE_ALLOCATED_SIZE
        EXPECT_EQ(size, __sanitizer_get_allocated_size(array));
#endif
        ::operator delete[](array);
    }
    core::zozAllocator<double> alloc;
    double* d = alloc.allocate(3);
#ifdef ZOZ_TEST_HAVE_ALLOCATED_SIZE
    // The argument counts elements, not bytes.
    EXPECT_EQ(3 * sizeof(double), __sanitizer_get_allocated_size(d));
#endif
    alloc.deallocate(d);
}

} // namespace
