// The result menus draw their numbers straight from the digit font's
// modules (a character c as module c + 5, the multiplication sign before a
// count as module 24, the time separator as 67 and the level separator as
// 74), while text draws the same font through its glyph records. With the
// sample bundle's font, each such module must cut the same part of the font
// texture as the glyph of its character, or a result shows other
// characters than its numbers.

#include "EndToEndSupport.h"

#include "../../game/ASprite/SpriteTestSupport.h"
#include "../../game/loop/GameLoopFixture.h"

#include "ASprite.h"
#include "CTextureManager.h"
#include "IFileSystem.h"

#include <gtest/gtest.h>

extern zoz::io::IFileSystem* g_zozFileSystem;

namespace betweenstagestest {

/// A recording driver that reads the textures the sprites name from the
/// engine's file system (the bundle's archives).
class FontDriver : public spritetest::RecordingDriver {
public:
    void readFrom(zoz::io::IFileSystem* fs)
    {
        fs->grab();
        if (FileSystem)
            FileSystem->drop();
        FileSystem = fs;
        if (TextureManager)
            TextureManager->setFileSystem(fs);
    }
};

class ResultDigits : public looptest::ClockedLoopTest {
protected:
    void SetUp() override
    {
        ClockedLoopTest::SetUp();
        ASprite::SetVideoDriver(&driver);
        ASSERT_TRUE(g_zozFileSystem->addZipFileArchive((e2e::kBundle + "/sprite.bar").c_str(), true, false));
        driver.readFrom(g_zozFileSystem);
    }
    void TearDown() override
    {
        ClockedLoopTest::TearDown();
        ASprite::SetVideoDriver(nullptr);
    }

    FontDriver driver;
};

TEST_F(ResultDigits, EachNumberModuleOfTheDigitFontCutsItsCharactersGlyph)
{
    const int kDigitFont = 25;
    ASprite* font = game->GetSprite(kDigitFont);
    ASSERT_NE(nullptr, font);
    struct Case {
        int character, module;
    };
    std::vector<Case> cases = {{0xD7, 24}, {':', 67}, {'/', 74}};
    for (int c = '0'; c <= '9'; ++c)
        cases.push_back({c, c + 5});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.character);
        driver.draws.clear();
        font->PaintModule(k.module, 100, 100, 0, 0, 100, 100, 255, nullptr);
        font->PaintFModule(0, k.character, 100, 100, 0, 0, 0, 255, 0, 100, 100, nullptr);
        ASSERT_EQ(2u, driver.draws.size());
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(driver.draws[0].v[v].TCoords.X, driver.draws[1].v[v].TCoords.X) << "vertex " << v;
            EXPECT_FLOAT_EQ(driver.draws[0].v[v].TCoords.Y, driver.draws[1].v[v].TCoords.Y) << "vertex " << v;
        }
    }
}

} // namespace betweenstagestest
