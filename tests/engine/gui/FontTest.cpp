/*
 * Checks bitmap fonts, built from an XML description or from a marker image, against exact
 * numbers: glyph areas, text sizes, kerning, draw positions and failed loads. The fixture
 * registers a glyph image with a recording driver; a test loads a font through that driver, then
 * reads back the sprite bank, the measurements and the draw calls the driver logged. That log
 * grows from draw to draw, so a test clears it before looking at a later one. The test holds the
 * creator's reference to its font and drops it before the fixture releases the environment and the
 * driver.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "CGUIEnvironment.h"
#include "CGUIFont.h"
#include "CImage.h"
#include "IGUISpriteBank.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "RecordingDriver.h"
#include "zozXML.h"

using namespace zoz;
using namespace zoz::gui;
using guitest::DrawCall;
using guitest::imageCall;
using guitest::RecordingDriver;

namespace {

class Font : public ::testing::Test {
protected:
    // The driver comes first because the environment is built on it. The image is registered under
    // the path that a description in fonts/ must resolve "glyphs.png" to. TearDown gives back the
    // references taken here, the environment's before the driver's.
    void SetUp() override
    {
        driver = new RecordingDriver();
        env = new CGUIEnvironment(nullptr, driver, nullptr);
        glyphs = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(32, 16));
        driver->addTexture("fonts/glyphs.png", glyphs);
    }
    void TearDown() override
    {
        glyphs->drop();
        env->drop();
        driver->drop();
    }

    /// A font read from an XML description named `name`, with the reader
    /// moved past the "font" element as the environment does.
    CGUIFont* xmlFont(const std::string& body, bool* loaded, const c8* name = "fonts/Font.xml")
    {
        const std::string text = "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n" + body + "</font>\n";
        // The file reads the bytes of text in place and, with the last argument false, does not
        // free them. So text has to outlive both the file and the reader, which it does as a local
        // of this function.
        io::IReadFile* file = io::createMemoryReadFile((void*)text.data(), (long)text.size(), name, false);
        io::IXMLReader* xml = io::createIXMLReader(file);
        file->drop();
        while (xml->read())
            if (xml->getNodeType() == io::EXN_ELEMENT && core::stringw(xml->getNodeName()) == L"font")
                break;
        // The font is returned even when load fails, so that a test can look at what the failed
        // load left behind. The caller owns the reference and must drop it.
        CGUIFont* font = new CGUIFont(env, name);
        *loaded = font->load(xml);
        xml->drop();
        return font;
    }

    RecordingDriver* driver = nullptr;
    CGUIEnvironment* env = nullptr;
    video::IImage* glyphs = nullptr;
};

// Space 4 wide, A 6 wide with underhang 1 and overhang 2, B 5 wide and 12 high.
const char* const kGlyphs = "<Texture index=\"0\" filename=\"glyphs.png\" hasAlpha=\"false\" />\n"
                            "<c c=\" \" r=\"0,0,4,10\" />\n"
                            "<c c=\"A\" u=\"1\" o=\"2\" r=\"4, 0, 10, 10\" />\n"
                            "<c c=\"B\" r=\"10,0,15,12\" />\n";

} // namespace

TEST_F(Font, XmlDescriptionGivesAreasSpritesAndTexture)
{
    // Switched on beforehand so that the later check means something: load may turn mip maps off
    // for the glyph texture but has to leave the option as it found it.
    driver->setOption(video::EDO_CREATE_MIP_MAPS, true);
    bool loaded = false;
    CGUIFont* font = xmlFont(kGlyphs, &loaded);
    ASSERT_TRUE(loaded);
    IGUISpriteBank* bank = font->getSpriteBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->getTextureCount(), 1u);
    video::ITexture* texture = bank->getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->getName().c_str(), "fonts/glyphs.png") << "resolved next to the description";
    EXPECT_EQ(texture->getMinFilter(), video::ETF_NEAREST);
    EXPECT_EQ(texture->getMagFilter(), video::ETF_NEAREST);
    // The explicit hasAlpha of false leads to the colour keying. XmlGlyphDetails leaves the
    // attribute out and expects no keyed texture.
    EXPECT_EQ(driver->ColorKeyed, std::vector<video::ITexture*>{texture});
    EXPECT_TRUE(driver->getOption(video::EDO_CREATE_MIP_MAPS)) << "restored";
    EXPECT_EQ(bank->getSprites().size(), 3u);
    EXPECT_EQ(font->getMaxHeight(), 12);

    // Advances: space 4, A 1 + 6 + 2, B 5.
    EXPECT_EQ(font->getDimension(L"AB"), core::dimension2d<s32>(14, 12));
    EXPECT_EQ(font->getDimension(L""), core::dimension2d<s32>(0, 12));
    // A carriage return followed by a line feed is one break: two lines of 12 give 24, and the
    // wider line, AB, gives 14. Below, a lone carriage return and a lone line feed each break, so
    // the lines are 5, 14 and 9 wide and the height is 36.
    EXPECT_EQ(font->getDimension(L"AB\r\nB"), core::dimension2d<s32>(14, 24));
    EXPECT_EQ(font->getDimension(L"B\rAB\nA"), core::dimension2d<s32>(14, 36));
    EXPECT_EQ(font->getDimension(L"?"), core::dimension2d<s32>(4, 12)) << "unknown characters use the space";

    font->setKerningWidth(3);
    // Kerning is added after each glyph, the last one included: 9 + 3 + 5 + 3 = 20.
    EXPECT_EQ(font->getDimension(L"AB"), core::dimension2d<s32>(20, 12));
    EXPECT_EQ(font->getKerningWidth(), 3);
    const wchar_t a = L'A';
    const wchar_t b = L'B';
    // With one letter the result is the kerning plus that letter's overhang, 3 + 2. With a
    // previous letter its underhang is added too: B has no overhang and A has underhang 1, so 3 +
    // 0 + 1 = 4.
    EXPECT_EQ(font->getKerningWidth(&a), 5);
    EXPECT_EQ(font->getKerningWidth(&b, &a), 4);

    // Drawing places each glyph after the previous advance plus kerning.
    const core::recti clip(0, 0, 100, 100);
    // The pen starts at 10 and a glyph is drawn at the pen plus its underhang. A lands on 11 and
    // moves the pen by 9 + 3 to 22, B by 5 + 3 to 30, the space by 4 + 3 to 37, and the last A
    // lands on 38.
    font->draw(L"AB A", core::recti(10, 20, 100, 40), video::SColor(0xff102030), false, false, &clip);
    const u32 c = 0xff102030;
    const std::vector<DrawCall> expected = {
        imageCall(texture, core::position2di(11, 20), core::recti(4, 0, 10, 10), &clip, c, true),
        imageCall(texture, core::position2di(22, 20), core::recti(10, 0, 15, 12), &clip, c, true),
        imageCall(texture, core::position2di(30, 20), core::recti(0, 0, 4, 10), &clip, c, true),
        imageCall(texture, core::position2di(38, 20), core::recti(4, 0, 10, 10), &clip, c, true),
    };
    EXPECT_EQ(driver->Calls, expected);

    // Centred: the text's dimension is taken off the rectangle's size, halved
    // rounding down.
    font->setKerningWidth(0);
    driver->Calls.clear();
    font->draw(L"B", core::recti(0, 0, 10, 10), video::SColor(c), true, true);
    ASSERT_EQ(driver->Calls.size(), 1u);
    // B is 5 x 12 in a 10 x 10 rectangle: (10 - 5) / 2 rounds down to 2 and (10 - 12) / 2 is -1,
    // so text taller than its rectangle sticks out above it.
    EXPECT_EQ(driver->Calls[0].dest.UpperLeftCorner, core::position2di(2, -1));

    // A glyph is hit when its right end is at or beyond the asked position. A ends at 9 and B at
    // 14, so 9 still belongs to A, 10 to B, and 15 lies past the text.
    EXPECT_EQ(font->getCharacterFromPos(L"AB", 0), 0);
    EXPECT_EQ(font->getCharacterFromPos(L"AB", 9), 0);
    EXPECT_EQ(font->getCharacterFromPos(L"AB", 10), 1);
    EXPECT_EQ(font->getCharacterFromPos(L"AB", 15), -1);
    EXPECT_EQ(font->getCharacterFromPos(L"", 0), -1);
    EXPECT_EQ(font->getSpriteNoFromChar(&b), 2u);
    font->drop();
}

TEST_F(Font, XmlGlyphDetails)
{
    bool loaded = false;
    CGUIFont* font = xmlFont("<Texture index=\"0\" filename=\"glyphs.png\" />\n"
                             "<c c=\"x\" r=\" 1,2,3,4\" />\n"
                             "<c c=\"x\" r=\"5,6,7\" />\n"
                             "<c r=\"1,1,2,2\" />\n",
                             &loaded);
    ASSERT_TRUE(loaded);
    const core::array<core::recti>& rects = font->getSpriteBank()->getPositions();
    ASSERT_EQ(rects.size(), 2u) << "a glyph without its character is skipped";
    // The blank before the first digit is read as an empty number, 0. The values move along by one
    // place and the 4 no longer fits. In the next rectangle the missing fourth value becomes 0.
    EXPECT_EQ(rects[0], core::recti(0, 1, 2, 3));
    EXPECT_EQ(rects[1], core::recti(5, 6, 7, 0));
    EXPECT_TRUE(driver->ColorKeyed.empty());
    // The character keeps its first area; with no space, area 0 stands in.
    EXPECT_EQ(font->getDimension(L"x"), core::dimension2d<s32>(2, 2));
    EXPECT_EQ(font->getDimension(L"q"), core::dimension2d<s32>(2, 2));
    font->drop();

    // The narrow forms do nothing.
    CGUIFont* empty = new CGUIFont(env, "empty");
    EXPECT_EQ(empty->getDimension("abc"), core::dimension2d<s32>(0, 0));
    EXPECT_EQ(empty->getTracking(), 0);
    EXPECT_EQ(empty->getType(), EGFT_BITMAP);
    EXPECT_EQ(empty->getDimension(L"abc"), core::dimension2d<s32>(0, 0)) << "no glyphs, nothing to measure";
    empty->draw(L"abc", core::recti(0, 0, 10, 10), video::SColor(0xffffffff));
    EXPECT_TRUE(driver->Calls.empty());
    empty->drop();
}

TEST_F(Font, XmlTexturesThatDoNotLoadFail)
{
    // A missing image, two other spellings of the registered path, and two indices outside any
    // usable range.
    const char* const textures[] = {
        "<Texture index=\"0\" filename=\"missing.png\" />",
        "<Texture index=\"0\" filename=\"../fonts/glyphs.png\" />",
        "<Texture index=\"0\" filename=\"/fonts/glyphs.png\" />",
        "<Texture index=\"-1\" filename=\"glyphs.png\" />",
        "<Texture index=\"100000000\" filename=\"glyphs.png\" />",
    };
    int n = 0;
    for (const char* texture : textures) {
        // Starts as true so that the false checked below can only come from load.
        bool loaded = true;
        const std::string name = "fonts/bad" + std::to_string(n++) + ".xml";
        CGUIFont* font = xmlFont(std::string(texture) + "\n<c c=\"a\" r=\"0,0,1,1\" />\n", &loaded, name.c_str());
        EXPECT_FALSE(loaded) << texture;
        // The huge index must not make the bank grow to that many slots before load gives up.
        EXPECT_LE(font->getSpriteBank()->getTextureCount(), 1u) << texture;
        font->drop();
    }
}

// Glyph numbers at the ends of the 32-bit range: every sum of them (a line's
// width, the text's height, the kerning, a glyph's place) is held to that
// range instead of wrapping round.
TEST_F(Font, SumsOfNumbersAtTheLimitsStayInRange)
{
    const s32 most = INT32_MAX, least = INT32_MIN;
    bool loaded = false;
    // W: underhang, overhang, width and height the largest; N: underhang and
    // overhang the smallest, width -most; L: underhang the smallest, 4 wide.
    CGUIFont* font = xmlFont("<Texture index=\"0\" filename=\"glyphs.png\" />\n"
                             "<c c=\"W\" u=\"2147483647\" o=\"2147483647\" r=\"0,0,2147483647,2147483647\" />\n"
                             "<c c=\"N\" u=\"-2147483648\" o=\"-2147483648\" r=\"2147483647,0,0,0\" />\n"
                             "<c c=\"L\" u=\"-2147483648\" r=\"0,0,4,10\" />\n",
                             &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(font->getMaxHeight(), most);

    const struct {
        const wchar_t* text;
        core::dimension2d<s32> size;
    } dimensions[] = {
        {L"W", {most, most}},
        {L"WW\nW\rW", {most, most}},
        {L"N", {0, most}},
        {L"NNNN", {0, most}},
        {L"WN", {0, most}}, // 3 most + 3 least + 1 = -2: the sum is taken whole
    };
    // W alone is three times the largest number wide and is cut to the largest. N sums to a
    // negative width and is reported as 0, while the height still comes from the tallest glyph of
    // the font.
    for (const auto& c : dimensions)
        EXPECT_EQ(font->getDimension(c.text), c.size) << core::stringc(c.text).c_str();

    EXPECT_EQ(font->getCharacterFromPos(L"WN", most), 0);
    // The position is compared with the unclamped sum. N ends far left of 0, and adding W brings
    // the end to -2, still short of 0. Had the sum been held at the smallest number after N, W
    // would have reached 0 and been hit.
    EXPECT_EQ(font->getCharacterFromPos(L"NW", 0), -1);

    const wchar_t w = L'W', n = L'N';
    font->setKerningWidth(most);
    // Kerning, overhang and underhang are each the largest number here; their sum is cut once to
    // the range.
    EXPECT_EQ(font->getKerningWidth(&w, &w), most);
    EXPECT_EQ(font->getDimension(L"WWW"), core::dimension2d<s32>(most, most));
    // One L advances by 3, so three give 9. Cutting the sum at an intermediate step would lose
    // this small result.
    EXPECT_EQ(font->getDimension(L"LLL"), core::dimension2d<s32>(9, most)) << "least + 4 + most a glyph";
    font->setKerningWidth(least);
    EXPECT_EQ(font->getKerningWidth(&n, &n), least);

    // Each L steps back by the smallest underhang: the second glyph stays at
    // the left end of the range.
    font->setKerningWidth(0);
    font->draw(L"LL", core::recti(0, 0, 10, 10), video::SColor(0xffffffff));
    ASSERT_EQ(driver->Calls.size(), 2u);
    EXPECT_EQ(driver->Calls[0].dest.UpperLeftCorner, core::position2di(least, 0));
    EXPECT_EQ(driver->Calls[1].dest.UpperLeftCorner, core::position2di(least, 0));

    // Centring within the widest rectangle: half of its width, taken whole.
    driver->Calls.clear();
    font->draw(L"L", core::recti(least, least, most, most), video::SColor(0xffffffff), true, false);
    ASSERT_EQ(driver->Calls.size(), 1u);
    // The rectangle is 4294967295 wide and the text counts as 0 wide, so half is 2147483647 and
    // the pen starts at -1. The underhang of L then takes it below the range, where it is held at
    // the smallest number.
    EXPECT_EQ(driver->Calls[0].dest.UpperLeftCorner, core::position2di(least, least));
    font->drop();
}

namespace {

// The first pixels of the image introduce these colours to the scan: pixel 0 the upper-left
// marker, pixel 1 the lower-right marker, pixel 2 the background. Ink is anything else.
const u32 kUpper = 0xffff0000;
const u32 kLower = 0xffffff00;
const u32 kBack = 0xff000000;
const u32 kInk = 0xffffffff;

/// A 12 x 5 marker image: ' ' at (0,0)-(3,4) and '!' at (5,0)-(9,4), plus
/// optional stray markers.
video::IImage* markerImage(video::ECOLOR_FORMAT format, bool extraUpper, bool extraLower)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(12, 5));
    u32* p = (u32*)image->lock();
    for (int i = 0; i < 12 * 5; ++i)
        p[i] = kBack;
    p[0] = kUpper;
    // This pixel only names the colour. Taken as a marker it would close the first glyph at (1,0),
    // whereas its area ends at (3,4).
    p[1] = kLower;
    p[5] = kUpper;
    p[1 * 12 + 6] = kInk;
    p[4 * 12 + 3] = kLower;
    p[4 * 12 + 9] = kLower;
    if (extraUpper)
        p[2 * 12 + 11] = kUpper;
    if (extraLower)
        p[4 * 12 + 11] = kLower;
    image->unlock();
    if (format == video::ECF_A8R8G8B8)
        return image;
    // The new image is a converted copy, so the source can be dropped. Either way the caller
    // receives one image with one reference to drop.
    video::CImage* converted = new video::CImage(format, image);
    image->drop();
    return converted;
}

} // namespace

TEST_F(Font, MarkerImageInEveryFormat)
{
    const video::ECOLOR_FORMAT formats[] = {video::ECF_A1R5G5B5, video::ECF_R5G6B5, video::ECF_R8G8B8,
                                            video::ECF_A8R8G8B8};
    // The 16-bit and 24-bit formats without alpha are scanned in a copy that has alpha; the other
    // two keep their format.
    const video::ECOLOR_FORMAT scannedAs[] = {video::ECF_A1R5G5B5, video::ECF_A1R5G5B5, video::ECF_A8R8G8B8,
                                              video::ECF_A8R8G8B8};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "marker" + std::to_string(i) + ".bmp";
        video::IImage* image = markerImage(formats[i], false, false);
        driver->addImageFile(name, image);
        // The driver keeps its own reference, so image stays valid for the count check at the end
        // of the loop, where that reference is the one left.
        image->drop();

        CGUIFont* font = new CGUIFont(env, name.c_str());
        ASSERT_TRUE(font->load(name.c_str())) << formats[i];
        IGUISpriteBank* bank = font->getSpriteBank();
        ASSERT_EQ(bank->getPositions().size(), 2u);
        EXPECT_EQ(bank->getPositions()[0], core::recti(0, 0, 3, 4));
        EXPECT_EQ(bank->getPositions()[1], core::recti(5, 0, 9, 4));
        EXPECT_EQ(font->getMaxHeight(), 4);
        // Areas are assigned to characters in scan order starting at the space, so the second is
        // '!': 3 + 4 = 7 wide.
        EXPECT_EQ(font->getDimension(L" !"), core::dimension2d<s32>(7, 4));
        EXPECT_EQ(font->getDimension(L"x"), core::dimension2d<s32>(3, 4)) << "the space stands in";
        ASSERT_EQ(bank->getTextureCount(), 1u);
        video::ITexture* texture = bank->getTexture(0);
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->getName().c_str(), name.c_str());
        EXPECT_EQ(texture->getColorFormat(), scannedAs[i]) << "made from the scanned copy";
        EXPECT_EQ(texture->getMinFilter(), video::ETF_NEAREST);
        EXPECT_EQ(image->getReferenceCount(), 1) << "the load released the image it asked for";
        font->drop();
    }
}

TEST_F(Font, MarkerScanLeavesGlyphPixelsAndClearsMarkers)
{
    // This format needs no conversion, so the scan writes into this very image and the result can
    // be read from it. The test keeps its reference until it has looked.
    video::IImage* image = markerImage(video::ECF_A8R8G8B8, false, false);
    driver->addImageFile("m.bmp", image);
    CGUIFont* font = new CGUIFont(env, "m.bmp");
    ASSERT_TRUE(font->load("m.bmp"));
    const u32* p = (const u32*)image->lock();
    EXPECT_EQ(p[1 * 12 + 6], kInk);
    // The colour-naming pixels, the glyph markers and (3,3), an ordinary background pixel, all end
    // as 0, which is fully transparent.
    for (int i : {0, 1, 2, 5, 4 * 12 + 3, 4 * 12 + 9, 3 * 12 + 3})
        EXPECT_EQ(p[i], 0u) << i;
    image->unlock();
    image->drop();
    font->drop();
}

TEST_F(Font, BrokenMarkerImages)
{
    struct Case {
        bool extraUpper, extraLower, loads;
        u32 rects;
    };
    // The scan goes row by row. The extra upper marker at (11,2) opens a third rectangle that
    // nothing closes; the extra lower marker at (11,4) comes after both glyphs are closed, so load
    // fails with two rectangles already stored.
    const Case cases[] = {
        {true, false, true, 3},  // unequal markers: the unfinished rectangle stays
        {false, true, false, 2}, // a lower-right marker without an open glyph stops the scan
    };
    int n = 0;
    for (const Case& c : cases) {
        // A separate name for each case, so that one case cannot pick up the image or texture of
        // another.
        const std::string name = "broken" + std::to_string(n++) + ".bmp";
        video::IImage* image = markerImage(video::ECF_A8R8G8B8, c.extraUpper, c.extraLower);
        driver->addImageFile(name, image);
        image->drop();
        CGUIFont* font = new CGUIFont(env, name.c_str());
        EXPECT_EQ(font->load(name.c_str()), c.loads) << name;
        EXPECT_EQ(font->getSpriteBank()->getPositions().size(), c.rects) << name;
        font->drop();
    }

    // No image, or no driver: nothing to load.
    CGUIFont* font = new CGUIFont(env, "none.bmp");
    EXPECT_FALSE(font->load("none.bmp"));
    font->drop();
    // Without an environment there is no driver to ask for a sprite bank, so the bank stays null
    // and load has to return before using it.
    CGUIFont* alone = new CGUIFont(nullptr, "alone");
    EXPECT_FALSE(alone->load("m.bmp"));
    EXPECT_EQ(alone->getSpriteBank(), nullptr);
    alone->drop();
}
