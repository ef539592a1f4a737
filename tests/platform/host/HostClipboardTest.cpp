#include "HostClipboard.h"

#include <gtest/gtest.h>

TEST(HostClipboard, DeclinesWithoutAWindow)
{
    // Tests run without SDL's video: the engine keeps its own clipboard.
    EXPECT_FALSE(host::copyToWindowClipboard("text"));
    EXPECT_FALSE(host::copyToWindowClipboard(nullptr));
    EXPECT_EQ(host::textFromWindowClipboard(), nullptr);
}
