#include "HostClipboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(HostClipboard, DeclinesWithoutAWindow)
{
    // Without SDL's video the engine keeps its own clipboard. Other tests of
    // this program open SDL's video and keep it for the life of the process,
    // so the checks run in a fresh process of the program, which has none.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int failed = 0;
            if (host::copyToWindowClipboard("text")) {
                std::fprintf(stderr, "copied text without a window\n");
                failed = 1;
            }
            if (host::copyToWindowClipboard(nullptr)) {
                std::fprintf(stderr, "copied nothing without a window\n");
                failed = 1;
            }
            if (host::textFromWindowClipboard() != nullptr) {
                std::fprintf(stderr, "read text without a window\n");
                failed = 1;
            }
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}
