/*
 * Checks how the GUI environment loads and caches fonts, using real files instead of mocks. Each
 * test writes small bitmaps and XML descriptions into a temporary folder that is also the working
 * directory, then asks the environment for them by relative name. Results are judged by pointer
 * identity for the cache, by measured text size for the glyphs and by null for failed loads.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BmpWriter.h"
#include "CFileSystem.h"
#include "CGUIEnvironment.h"
#include "IFileSystem.h"
#include "IGUIFontBitmap.h"
#include "IGUISpriteBank.h"
#include "ITexture.h"
#include "RecordingDriver.h"

using namespace zoz;
using namespace zoz::gui;

namespace {

/// A temporary folder made the working directory, with an environment on a
/// real file system and a recording driver.
class EnvironmentFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/guifontXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        // Both write() and getFont() are given relative names, so the folder must be current
        // before a test body runs.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // An output file stream does not create folders, so the one for the fonts has to exist
        // first.
        mkdir("Fonts", 0755);
        fs = new io::CFileSystem();
        driver = new guitest::RecordingDriver(core::dimension2d<s32>(480, 320), fs);
        env = new CGUIEnvironment(fs, driver, nullptr);
    }
    void TearDown() override
    {
        // The environment was built on the driver and the file system, so it is released before
        // them.
        env->drop();
        driver->drop();
        fs->drop();
        // Leave the folder before it is deleted, so that the process does not stay in a directory
        // that is gone.
        EXPECT_EQ(chdir(oldCwd.c_str()), 0);
        std::string rm = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(rm.c_str()), 0);
    }

    static void write(const std::string& name, const fixtures::Bytes& bytes)
    {
        std::ofstream(name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

    /// A 24-bit marker font: ' ' 3 wide and '!' 4 wide, 5 high, or one
    /// without any markers.
    static fixtures::Bytes markerBmp(bool withMarkers)
    {
        fixtures::BmpImage img;
        img.width = 12;
        img.height = 6;
        img.bpp = 24;
        // 72 is 12 * 6, one entry per pixel; the index of a pixel is row * 12 + column.
        img.pixels.assign(72, fixtures::Rgba8{0, 0, 0, 255});
        if (withMarkers) {
            img.pixels[0] = {255, 0, 0, 255};
            img.pixels[1] = {255, 255, 0, 255};
            img.pixels[5] = {255, 0, 0, 255};
            // A glyph spans from its upper mark to its lower one. ' ' runs from column 0 to 3 and
            // '!' from 5 to 9, which gives widths 3 and 4; rows 0 to 5 give the height 5.
            img.pixels[5 * 12 + 3] = {255, 255, 0, 255};
            img.pixels[5 * 12 + 9] = {255, 255, 0, 255};
        }
        return fixtures::makeBmp(img);
    }

    std::string dir, oldCwd;
    io::IFileSystem* fs = nullptr;
    guitest::RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
};

} // namespace

TEST_F(EnvironmentFonts, BuiltInFontComesFirst)
{
    IGUIFont* builtIn = env->getBuiltInFont();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->getType(), EGFT_BITMAP);
    EXPECT_EQ(static_cast<IGUIFontBitmap*>(builtIn)->getSpriteBank()->getSprites().size(), 247u);

    write("Fonts/Marker.bmp", markerBmp(true));
    // A second font must really load here, or the check that follows would say nothing about
    // sorting.
    ASSERT_NE(env->getFont("Fonts/Marker.bmp"), nullptr);
    EXPECT_EQ(env->getBuiltInFont(), builtIn) << "still first after the list was sorted";
    // The built-in font is not found under its lower-cased name.
    EXPECT_EQ(env->getFont("#DefaultFont"), nullptr);
}

TEST_F(EnvironmentFonts, FontsLoadByTheNameAsGivenAndAreCachedLowerCased)
{
    // Without markers this bitmap is no font of its own. It serves only as the texture of Big.xml,
    // which names it without a folder although the working directory is the one above Fonts.
    write("Fonts/Glyphs.bmp", markerBmp(false));
    write("Fonts/Big.xml", "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
                           "<Texture index=\"0\" filename=\"Glyphs.bmp\" />\n"
                           "<c c=\"a\" r=\"0,0,4,5\" />\n</font>\n");
    write("Fonts/Marker.bmp", markerBmp(true));

    IGUIFont* xml = env->getFont("Fonts/Big.xml");
    ASSERT_NE(xml, nullptr) << "capitals in the path load on a case-sensitive file system";
    IGUISpriteBank* bank = static_cast<IGUIFontBitmap*>(xml)->getSpriteBank();
    ASSERT_EQ(bank->getTextureCount(), 1u);
    // Found next to the description (the driver names textures by their
    // full lower-cased path).
    const std::string texture = bank->getTexture(0)->getName().c_str();
    // 17 is the length of the expected ending; the part before it holds the random folder name.
    EXPECT_EQ(texture.substr(texture.size() - 17), "/fonts/glyphs.bmp");
    EXPECT_EQ(xml->getDimension(L"a"), core::dimension2d<s32>(4, 5));
    // On a case-sensitive file system no file has this name, so the same pointer can only come
    // from the cache.
    EXPECT_EQ(env->getFont("FONTS/BIG.XML"), xml) << "cached under the lower-cased name";

    IGUIFont* marker = env->getFont("Fonts/Marker.bmp");
    ASSERT_NE(marker, nullptr);
    // The widths add up, 3 + 4 = 7, while the height stays 5.
    EXPECT_EQ(marker->getDimension(L" !"), core::dimension2d<s32>(7, 5));
}

TEST_F(EnvironmentFonts, FailedLoadsLeaveNothingBehind)
{
    write("Fonts/Plain.bmp", markerBmp(false));
    write("Fonts/Vector.xml", "<?xml version=\"1.0\"?>\n<font type=\"vector\"/>\n");
    write("Fonts/Escape.xml", "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
                              "<Texture index=\"0\" filename=\"../Fonts/Plain.bmp\" />\n</font>\n");
    // The four names fail for different reasons: no markers, a font type other than bitmap, a
    // texture path that climbs out of the folder, and no file. Seen from Fonts, the climbing path
    // does lead to an existing file.
    for (const char* name : {"Fonts/Plain.bmp", "Fonts/Vector.xml", "Fonts/Escape.xml", "Fonts/Missing.bmp"}) {
        // Asked twice: a failed load must not leave a bank that breaks the second try.
        EXPECT_EQ(env->getFont(name), nullptr) << name;
        EXPECT_EQ(env->getFont(name), nullptr) << name;
        // The bank is looked up by the lower-cased name, the form in which fonts are cached, so
        // that a leftover is not missed because of its capitals.
        core::stringc key(name);
        key.make_lower();
        EXPECT_EQ(env->getSpriteBank(key.c_str()), nullptr) << name;
    }
    EXPECT_EQ(env->getFont(nullptr), nullptr);
}
