// Native texture files reach the texture table only when they load.

#include "BtexWriter.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "VideoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zoz;

namespace {

// Loads small texture files built in memory, one good and three damaged, and compares the driver's
// texture count and lookup before and after. header() and fourByFour() make the good file, and
// each bad one differs from it in a single respect, so a refusal points to that difference.
class NativeTextureTable : public testsupport::GLDriverTest {
protected:
    video::ITexture* load(const fixtures::Bytes& bytes, const char* name) { return loadTexture(bytes, name); }
};

fixtures::Bytes fourByFour(const fixtures::PvrHeader& h)
{
    fixtures::Bytes levels;
    // 4 * 4 pixels of 4 bytes: 64 bytes, matching the size and format in header().
    for (int i = 0; i < 16; ++i)
        levels.insert(levels.end(), {10, 20, 30, 255});
    return fixtures::makeBtex(h, levels);
}

fixtures::PvrHeader header()
{
    fixtures::PvrHeader h;
    h.width = h.height = 4;
    h.flags = 18; // 32-bit RGBA
    return h;
}

TEST_F(NativeTextureTable, OnlyLoadedNativeFilesEnterTheTable)
{
    struct Case {
        const char* label;
        fixtures::Bytes bytes;
        bool loads;
    };
    fixtures::PvrHeader badMagic = header();
    badMagic.magic[0] = 'X';
    fixtures::PvrHeader shortData = header();
    shortData.dataSizeDelta = 64;
    fixtures::Bytes truncated = fourByFour(header());
    // Cut after the file was built, so its header was written for the full length.
    truncated.resize(truncated.size() - 20);
    const Case cases[] = {
        {"good.btex", fourByFour(header()), true},
        {"badmagic.btex", fourByFour(badMagic), false},
        {"datasize.btex", fourByFour(shortData), false},
        {"truncated.btex", truncated, false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, since the good texture stays in the table for the later ones.
        const u32 before = driver->getTextureCount();
        // The label is also the texture's name. Labels must differ, or a bad case would find an
        // earlier texture instead of loading.
        video::ITexture* t = load(c.bytes, c.label);
        if (c.loads) {
            ASSERT_NE(t, nullptr) << c.label;
            EXPECT_EQ(t->getOriginalSize(), core::dimension2d<s32>(4, 4)) << c.label;
            EXPECT_EQ(driver->getTextureCount(), before + 1) << c.label;
            // Asked again, the table answers with the same texture.
            EXPECT_EQ(load(c.bytes, c.label), t) << c.label;
        } else {
            EXPECT_EQ(t, nullptr) << c.label;
            EXPECT_EQ(driver->getTextureCount(), before) << c.label;
            // A failed load must leave no entry behind, not even an empty one under its name.
            EXPECT_EQ(driver->findTexture(c.label), nullptr) << c.label;
        }
    }
}

} // namespace
