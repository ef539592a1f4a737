/*
 * Loads a bitmap font into a sprite bank, then measures and draws text from it. The XML loader and
 * the image loader fill the same tables: a rectangle, a sprite and an area for a glyph, plus the
 * map entry that leads from a character to its area. Both finish by choosing the fallback glyph
 * and the line height that measuring relies on. Afterwards a character is turned into an area
 * index by getAreaFromCharacter; the area's widths move the pen and its sprite number selects the
 * picture to draw.
 */
#include "CGUIFont.h"

#include "CImage.h"
#include "GUIFileNames.h"
#include "IGUIEnvironment.h"
#include "IGUISpriteBank.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "os.h"

#include <cstdint>

namespace zoz {
namespace gui {

namespace {

/// Texture slots an XML description may name; a larger index is refused so
/// that a hostile file cannot make the bank grow without bound.
const s32 MaxTextureIndex = 256;

/// Sums of a font's numbers (areas, rectangles, kerning) are taken in 64 bits
/// and held to the 32-bit range of the results, so that every value a font
/// file can hold measures and draws the same way instead of wrapping. Each
/// term is at most four 32-bit numbers: a line would need 2^30 characters to
/// leave the 64-bit range.
s32 clampToS32(s64 value) { return (s32)core::clamp<s64>(value, INT32_MIN, INT32_MAX); }

// Nearest sampling keeps a texel from being mixed with its neighbours, which on a font texture
// belong to the next glyph or the background.
void useNearestFilters(video::ITexture* texture)
{
    texture->setMinFilter(video::ETF_NEAREST);
    texture->setMagFilter(video::ETF_NEAREST);
}

/// Reads an unsigned decimal number at `p` (no digit gives 0) and moves past it.
s32 readNumber(const c8*& p)
{
    // Unsigned arithmetic gives an overlong digit run a defined result (4294967296 wraps to 0),
    // where signed overflow would be undefined.
    u32 value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (u32)(*p - '0');
        ++p;
    }
    return (s32)value;
}

// Takes a run of commas and spaces of whatever length, also none, so "10,4" and "10 , 4" read
// alike.
void skipSeparators(const c8*& p)
{
    while (*p == ',' || *p == ' ')
        ++p;
}

/// Marker scan over one pixel size; `opaque` is the format's opaque bit.
template <class P>
s32 scanMarkers(P* pixels, u32 pitch, s32 width, s32 height, P opaque, IGUISpriteBank* bank,
                core::array<SGUISprite>& sprites, std::map<wchar_t, s32>& characters,
                core::array<s32>& widths)
{
    // Upper-left and lower-right markers are paired by the order in which a row-by-row scan meets
    // them: the n-th lower-right marker closes the n-th rectangle opened. Rectangle and sprite
    // numbers count from 0, so the bank must hold none when the scan starts.
    core::array<core::rect<s32>>& rects = bank->getPositions();
    if (width < 3 || height < 1)
        return 0;
    // The first three pixels of the image define the marker colours: upper-left, lower-right,
    // background. The opaque bit is added to the first one and written back, so pixel 0 still
    // matches and opens the first glyph at (0, 0). Pixel 1 becomes background; left as it was, it
    // would count as a lower-right marker and close that glyph at once.
    const P upperLeft = (P)(pixels[0] | opaque);
    const P lowerRight = pixels[1];
    const P background = pixels[2];
    pixels[0] = upperLeft;
    pixels[1] = background;

    s32 completed = 0;
    for (s32 y = 0; y < height; ++y) {
        // The pitch is in bytes and may exceed the width of the pixels, so the row address is
        // computed on a byte pointer.
        P* row = (P*)((u8*)pixels + (size_t)y * pitch);
        for (s32 x = 0; x < width; ++x) {
            P& p = row[x];
            if (p == upperLeft) {
                // Markers and background are overwritten with 0, so they don't show up in the
                // texture later made from these pixels.
                p = 0;
                // The lower-right corner is a placeholder until the matching marker is found.
                rects.push_back(core::rect<s32>(x, y, x, y));
            } else if (p == lowerRight) {
                if (rects.size() <= (u32)completed)
                    return -1; // a lower-right marker without an open glyph
                p = 0;
                rects[completed].LowerRightCorner = core::position2d<s32>(x, y);
                SGUISprite sprite;
                sprite.Frames.push_back(SGUISpriteFrame{0, (u32)completed});
                sprite.frameTime = 0;
                sprites.push_back(sprite);
                widths.push_back(x - rects[completed].UpperLeftCorner.X);
                // Glyphs stand for consecutive characters from the space (32) on: the third one
                // completed has index 2 and becomes character 34. An upper-left marker at x = 10
                // closed at x = 18 gives it width 8.
                characters[(wchar_t)(completed + 32)] = completed;
                ++completed;
            } else if (p == background) {
                p = 0;
            }
        }
    }
    return completed;
}

} // namespace

// The environment may be null; driver and bank then stay null and the loaders return false. The
// references grabbed here are the ones the destructor drops.
CGUIFont::CGUIFont(IGUIEnvironment* env, const c8* filename)
    : Driver(nullptr), SpriteBank(nullptr), Environment(env), WrongCharacter(0), MaxHeight(0),
      GlobalKerningWidth(0), GlobalKerningHeight(0), Filename(filename)
{
    if (Environment) {
        Driver = Environment->getVideoDriver();
        SpriteBank = Environment->addEmptySpriteBank(filename);
        if (SpriteBank)
            SpriteBank->grab();
    }
    if (Driver)
        Driver->grab();
}

CGUIFont::~CGUIFont()
{
    if (Driver)
        Driver->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

core::stringc CGUIFont::resolveTextureName(const core::stringc& name) const
{
    return resolveNextTo(Filename, name);
}

// Returns false at the first texture that can't be had, leaving what was read before it in the
// tables. Elements other than Texture and c are passed over.
bool CGUIFont::load(io::IXMLReader* xml)
{
    if (!SpriteBank || !xml)
        return false;

    while (xml->read()) {
        if (xml->getNodeType() != io::EXN_ELEMENT)
            continue;
        const core::stringw name(xml->getNodeName());
        if (name == L"Texture") {
            const core::stringc file(xml->getAttributeValue(L"filename"));
            const s32 i = xml->getAttributeValueAsInt(L"index");
            const core::stringw alpha(xml->getAttributeValue(L"hasAlpha"));

            if (i < 0 || i > MaxTextureIndex) {
                os::Printer::log("Unable to load all textures in the font, aborting", ELL_ERROR);
                return false;
            }
            // Fills the bank with empty slots up to the index, so that textures may be listed in
            // whatever order: index 3 on an empty bank adds slots 0 to 3.
            while (SpriteBank->getTextureCount() < (u32)i + 1)
                SpriteBank->addTexture(nullptr);

            video::ITexture* texture = nullptr;
            if (Driver) {
                const bool mipmaps = Driver->getOption(video::EDO_CREATE_MIP_MAPS);
                // Mipmaps are turned off just for this texture, and the driver's own setting is
                // put back afterwards, also when no texture was obtained.
                Driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
                const core::stringc resolved = resolveTextureName(file);
                if (resolved.size())
                    texture = Driver->getTexture(resolved);
                if (texture)
                    useNearestFilters(texture);
                SpriteBank->setTexture((u32)i, texture);
                Driver->setOption(video::EDO_CREATE_MIP_MAPS, mipmaps);
            }
            if (!SpriteBank->getTexture((u32)i)) {
                os::Printer::log("Unable to load all textures in the font, aborting", ELL_ERROR);
                return false;
            }
            if (alpha == L"false")
                Driver->makeColorKeyTexture(texture, core::position2d<s32>(0, 0));
        } else if (name == L"c") {
            const wchar_t* character = xml->getAttributeValue(L"c");
            // A glyph without its character names nothing; it is skipped.
            if (!character || !character[0])
                continue;
            SFontArea area;
            area.underhang = xml->getAttributeValueAsInt(L"u");
            area.overhang = xml->getAttributeValueAsInt(L"o");
            // The sprite number is read before the sprite is pushed below, so it is the index that
            // sprite will get. The rectangle number of the frame works the same way.
            area.spriteno = SpriteBank->getSprites().size();
            const s32 texno = xml->getAttributeValueAsInt(L"i");

            const core::stringc rectText(xml->getAttributeValue(L"r"));
            const c8* p = rectText.c_str();
            core::rect<s32> r;
            // The text holds left, top, right, bottom. "10, 4, 18, 20" gives a glyph 8 wide and 16
            // high; numbers missing at the end read as 0.
            r.UpperLeftCorner.X = readNumber(p);
            skipSeparators(p);
            r.UpperLeftCorner.Y = readNumber(p);
            skipSeparators(p);
            r.LowerRightCorner.X = readNumber(p);
            skipSeparators(p);
            r.LowerRightCorner.Y = readNumber(p);

            // insert keeps an existing entry, so when a character is listed twice the first
            // description stays in use, although the second still adds its area and sprite.
            CharacterMap.insert(std::make_pair(character[0], (s32)Areas.size()));

            SGUISpriteFrame frame;
            frame.textureNumber = (u32)texno;
            frame.rectNumber = SpriteBank->getPositions().size();
            SpriteBank->getPositions().push_back(r);
            area.width = clampToS32((s64)r.LowerRightCorner.X - r.UpperLeftCorner.X);

            SGUISprite sprite;
            sprite.Frames.push_back(frame);
            sprite.frameTime = 0;
            SpriteBank->getSprites().push_back(sprite);
            Areas.push_back(area);
        }
    }

    useSpaceAsWrongCharacter();
    setMaxHeight();
    return true;
}

// A failed image load arrives in loadTexture as null and is refused there. Otherwise loadTexture
// takes over the image reference and drops it.
bool CGUIFont::load(const c8* filename)
{
    if (!Driver)
        return false;
    return loadTexture(Driver->createImageFromFile(filename), filename);
}

bool CGUIFont::load(io::IReadFile* file)
{
    if (!Driver || !file)
        return false;
    return loadTexture(Driver->createImageFromFile(file), file->getFileName());
}

// Owns one reference to the image and gives it up on each path past the null test. The order
// matters: scan and erase the markers, unlock, and only then build the texture from the scanned
// pixels.
bool CGUIFont::loadTexture(video::IImage* image, const c8* name)
{
    if (!image)
        return false;
    // Without a bank there is nowhere to put the glyphs.
    if (!SpriteBank) {
        image->drop();
        return false;
    }

    video::IImage* scanned = nullptr;
    video::IImage* copy = nullptr;
    bool wide = false;
    // Formats with alpha are scanned in place. Those without are first copied into a format that
    // has it, because an erased marker is written as 0 and needs an alpha bit to be transparent.
    // Other formats leave scanned null and end as a font without glyphs.
    switch (image->getColorFormat()) {
    case video::ECF_A1R5G5B5:
        scanned = image;
        break;
    case video::ECF_R5G6B5:
        copy = new (EMH_DEFAULT) video::CImage(video::ECF_A1R5G5B5, image);
        scanned = copy;
        break;
    case video::ECF_R8G8B8:
        copy = new (EMH_DEFAULT) video::CImage(video::ECF_A8R8G8B8, image);
        scanned = copy;
        wide = true;
        break;
    case video::ECF_A8R8G8B8:
        scanned = image;
        wide = true;
        break;
    default:
        break;
    }

    core::array<SGUISprite>& sprites = SpriteBank->getSprites();
    core::array<s32> widths;
    s32 completed = 0;
    if (scanned) {
        void* pixels = scanned->lock();
        if (!pixels) {
            os::Printer::log("Could not lock texture while preparing texture for a font.", ELL_ERROR);
        } else {
            const core::dimension2d<s32>& size = scanned->getDimension();
            if (wide)
                completed = scanMarkers<u32>((u32*)pixels, scanned->getPitch(), size.Width, size.Height, 0xFF000000u,
                                             SpriteBank, sprites, CharacterMap, widths);
            else
                completed = scanMarkers<u16>((u16*)pixels, scanned->getPitch(), size.Width, size.Height,
                                             (u16)0x8000, SpriteBank, sprites, CharacterMap, widths);
            scanned->unlock();
        }
    }
    // The areas of the glyphs completed, including those before a scan that
    // stopped at a stray lower-right marker.
    for (u32 i = 0; i < widths.size(); ++i) {
        SFontArea area;
        area.underhang = 0;
        area.overhang = 0;
        area.width = widths[i];
        area.spriteno = i;
        Areas.push_back(area);
    }
    // A scan stopped by a stray marker returned -1. Counting it as 0 makes the load fail below,
    // though the glyphs found so far keep their areas.
    if (completed < 0)
        completed = 0;

    useSpaceAsWrongCharacter();

    if (completed == 0 || sprites.size() == 0) {
        os::Printer::log("Either no upper or lower corner pixels in the font file. If this font was made using the "
                         "new font tool, please load the XML file instead. If not, the font may be corrupted.",
                         ELL_ERROR);
    } else if (SpriteBank->getPositions().size() != (u32)completed) {
        os::Printer::log("The amount of upper corner pixels and the lower corner pixels is not equal, font file may "
                         "be corrupted.",
                         ELL_ERROR);
    }

    bool ok = false;
    if (sprites.size() && completed) {
        video::ITexture* texture = Driver->addTexture(name, scanned);
        if (texture)
            useNearestFilters(texture);
        SpriteBank->addTexture(texture);
        ok = true;
    }

    // The copy belongs to this method alone, so it is released separately from the image passed
    // in.
    if (copy)
        copy->drop();
    image->drop();
    setMaxHeight();
    return ok;
}

// Has to run after the character map is filled. A font without a space keeps WrongCharacter at 0,
// its first area.
void CGUIFont::useSpaceAsWrongCharacter()
{
    std::map<wchar_t, s32>::const_iterator it = CharacterMap.find(L' ');
    if (it != CharacterMap.end())
        WrongCharacter = it->second;
}

// Starts again from 0 and takes the tallest rectangle in the bank; inverted rectangles have a
// negative height and don't count.
void CGUIFont::setMaxHeight()
{
    MaxHeight = 0;
    if (!SpriteBank)
        return;
    const core::array<core::rect<s32>>& rects = SpriteBank->getPositions();
    for (u32 i = 0; i < rects.size(); ++i) {
        const s32 height = clampToS32((s64)rects[i].LowerRightCorner.Y - rects[i].UpperLeftCorner.Y);
        if (height > MaxHeight)
            MaxHeight = height;
    }
}

// The index must be a valid one, as returned by getAreaFromCharacter when it isn't -1.
s64 CGUIFont::getAdvance(s32 area) const
{
    const SFontArea& a = Areas[area];
    return (s64)a.underhang + a.width + a.overhang;
}

s32 CGUIFont::getAreaFromCharacter(wchar_t c) const
{
    std::map<wchar_t, s32>::const_iterator it = CharacterMap.find(c);
    const s32 area = it != CharacterMap.end() ? it->second : WrongCharacter;
    // A font without glyphs has no area to fall back on.
    return area >= 0 && (u32)area < Areas.size() ? area : -1;
}

// Width is that of the longest line, height the number of lines times MaxHeight. With advances 8,
// 6 and 10, kerning 1 and height 12, "AB\nC" has lines of 16 and 11 and measures 16 by 24. "\r\n"
// counts as one break. Null or empty text measures 0 wide and one line high.
core::dimension2d<s32> CGUIFont::getDimension(const wchar_t* text) const
{
    s64 width = 0, height = 0, line = 0;
    for (const wchar_t* p = text; p && *p; ++p) {
        bool lineBreak = false;
        if (*p == L'\r') {
            lineBreak = true;
            if (p[1] == L'\n')
                ++p;
        } else if (*p == L'\n') {
            lineBreak = true;
        }
        if (lineBreak) {
            height += MaxHeight;
            width = core::max_(width, line);
            line = 0;
            continue;
        }
        const s32 a = getAreaFromCharacter(*p);
        if (a >= 0)
            line += getAdvance(a) + GlobalKerningWidth;
    }
    height += MaxHeight;
    width = core::max_(width, line);
    return core::dimension2d<s32>(clampToS32(width), clampToS32(height));
}

void CGUIFont::draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                    bool vcenter, const core::rect<s32>* clip)
{
    if (!Driver || !SpriteBank || !text)
        return;

    s64 x = position.UpperLeftCorner.X, y = position.UpperLeftCorner.Y;
    if (hcenter || vcenter) {
        const core::dimension2d<s32> d = getDimension(text);
        // Half the free space goes before the text: 40 wide in a box of 100 starts 30 further
        // right. Text wider than the box gives a negative offset and sticks out on both sides.
        if (hcenter)
            x += ((s64)position.LowerRightCorner.X - position.UpperLeftCorner.X - d.Width) >> 1;
        if (vcenter)
            y += ((s64)position.LowerRightCorner.Y - position.UpperLeftCorner.Y - d.Height) >> 1;
    }

    for (const wchar_t* p = text; *p; ++p) {
        const s32 a = getAreaFromCharacter(*p);
        if (a < 0)
            continue;
        const SFontArea& area = Areas[a];
        // The underhang moves the pen before the sprite is drawn, width and overhang after it.
        // Together with the kerning this is the same step getDimension adds up, which centring
        // depends on.
        x += area.underhang;
        SpriteBank->draw2DSprite(area.spriteno, core::position2d<s32>(clampToS32(x), clampToS32(y)), clip, color, 0,
                                 0, true, false);
        if (p[1])
            x += (s64)area.width + area.overhang + GlobalKerningWidth;
    }
}

// Returns the first character whose right edge reaches pixel_x. With two advances of 8, pixel 10
// lies past the first edge (8) but not the second (16), giving index 1. A position beyond the
// text, or null text, gives -1.
s32 CGUIFont::getCharacterFromPos(const wchar_t* text, s32 pixel_x) const
{
    s64 x = 0;
    for (s32 i = 0; text && text[i]; ++i) {
        const s32 a = getAreaFromCharacter(text[i]);
        if (a >= 0)
            x += getAdvance(a);
        if (pixel_x <= x)
            return i;
    }
    return -1;
}

// Adds the overhang of this letter and the underhang of the previous one to the global kerning: 1
// + 2 - 1 gives 2. Without letters it is the global value alone.
s32 CGUIFont::getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const
{
    s64 width = GlobalKerningWidth;
    if (thisLetter) {
        const s32 a = getAreaFromCharacter(*thisLetter);
        if (a >= 0)
            width += Areas[a].overhang;
        if (previousLetter) {
            const s32 b = getAreaFromCharacter(*previousLetter);
            if (b >= 0)
                width += Areas[b].underhang;
        }
    }
    return clampToS32(width);
}

// A result of 0 is ambiguous: it is the number of the first sprite and also the answer for null or
// a font without glyphs.
u32 CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
    const s32 a = c ? getAreaFromCharacter(*c) : -1;
    return a >= 0 ? Areas[a].spriteno : 0;
}

} // namespace gui
} // namespace zoz
