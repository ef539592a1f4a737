// GUI font files: the bytes are read as an XML font description and as a
// marker-pixel font image; each font that loads is then measured and drawn.

#include "FuzzTarget.h"

#include "BmpWriter.h"
#include "BuiltInFont.h"
#include "CGUIEnvironment.h"
#include "CGUIFont.h"
#include "CNullDriver.h"
#include "IReadFile.h"
#include "zozXML.h"

using namespace zoz;

namespace {

// Tries the same bytes as two kinds of font, first through an XML reader and then as an image
// file, and hands a font to exercise() only when its load succeeded. Both fonts are made on one
// environment, which has no file system, and are released before it. The seeds are XML
// descriptions, a small picture with marker pixels and the built-in font's data.
void exercise(gui::CGUIFont* font)
{
    // A hex escape runs on for as long as hex digits follow, so the character after each one must
    // not be a hex digit. The last value needs a wchar_t of 32 bits.
    const wchar_t* texts[] = {L"", L"Abc \x00e9\r\n\x0116!", L"\n\n\x7fffffff"};
    for (const wchar_t* text : texts) {
        font->getDimension(text);
        font->getCharacterFromPos(text, 7);
        font->draw(text, core::recti(0, 0, 100, 20), video::SColor(0xffffffff), true, true);
    }
    // A lone character with no terminator after it: the two calls below may read just the one.
    const wchar_t a = L'a';
    font->getKerningWidth(&a, &a);
    font->getSpriteNoFromChar(&a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    video::IVideoDriver* driver = video::createNullDriver(nullptr, core::dimension2d<s32>(480, 320));
    gui::CGUIEnvironment* env = new gui::CGUIEnvironment(nullptr, driver, nullptr);

    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fonts/fuzz.xml", false);
    io::IXMLReader* xml = io::createIXMLReader(file);
    file->drop();
    // No reader may come of the bytes; the image attempt below still runs.
    if (xml) {
        gui::CGUIFont* font = new gui::CGUIFont(env, "fonts/fuzz.xml");
        if (font->load(xml))
            exercise(font);
        font->drop();
        xml->drop();
    }

    file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.bmp", false);
    gui::CGUIFont* font = new gui::CGUIFont(env, "fuzz.bmp");
    if (font->load(file))
        exercise(font);
    font->drop();
    file->drop();

    env->drop();
    driver->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    seeds.push_back("<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
                    "<Texture index=\"0\" filename=\"glyphs.png\" hasAlpha=\"false\" />\n"
                    "<c c=\" \" r=\"0,0,4,10\" />\n<c c=\"A\" u=\"1\" o=\"2\" i=\"0\" r=\"4, 0, 10, 10\" />\n"
                    "</font>\n");
    // A rectangle with only three numbers, and texture index 7 where no texture is declared.
    seeds.push_back("<font type=\"bitmap\"><c c=\"x\" i=\"7\" r=\" 1,2,3\"/><c c=\" \" r=\"0,0,3,9\"/></font>");

    // Numbers at the edges of their range and beyond in every field of a
    // character, and a texture index far past the textures.
    const char* const numbers[] = {"0", "1", "-1", "2147483647", "-2147483648", "4294967296"};
    std::string edges = "<font type=\"bitmap\">\n";
    for (const char* n : numbers) {
        const std::string v(n);
        edges += "<Texture index=\"" + v + "\" filename=\"t" + v + ".png\" hasAlpha=\"true\" />\n";
        // The character is the first one of the number, so "-1" and "-2147483648" both define '-',
        // which gives a duplicate.
        edges += "<c c=\"" + v.substr(0, 1) + "\" u=\"" + v + "\" o=\"" + v + "\" i=\"" + v + "\" r=\"" + v +
                 ", " + v + ", " + v + ", " + v + "\" />\n";
    }
    // The four bytes are UTF-8 for U+10FFFF, the highest code point.
    edges += "<c c=\"\xF4\x8F\xBF\xBF\" r=\"0,0,1,1\" />\n</font>\n";
    seeds.push_back(edges);

    fixtures::BmpImage img;
    img.width = 12;
    img.height = 6;
    img.pixels.assign(72, fixtures::Rgba8{0, 0, 0, 255});
    img.pixels[0] = {255, 0, 0, 255};
    img.pixels[1] = {255, 255, 0, 255};
    img.pixels[5] = {255, 0, 0, 255};
    // Row 5, column 3. The red pixels at columns 0 and 5 of the top row pair with the yellow ones
    // at columns 3 and 9 of the bottom row, marking two glyphs; the yellow pixel at index 1
    // introduces that colour.
    img.pixels[5 * 12 + 3] = {255, 255, 0, 255};
    img.pixels[5 * 12 + 9] = {255, 255, 0, 255};
    const fixtures::Bytes bmp = fixtures::makeBmp(img);
    seeds.emplace_back(bmp.begin(), bmp.end());
    seeds.emplace_back((const char*)gui::BuiltInFontData, gui::BuiltInFontDataSize);
    return seeds;
}
