#pragma once

// A bitmap font: glyphs are rectangles on textures held in a sprite bank,
// read from an XML font description or from one image whose glyphs are
// framed by marker pixels.

#include <map>

#include "IGUIFontBitmap.h"
#include "zozArray.h"
#include "zozString.h"
#include "zozXML.h"

namespace zoz {
namespace io {
class IReadFile;
}
namespace video {
class IImage;
class IVideoDriver;
}
namespace gui {

class IGUIEnvironment;

class CGUIFont : public IGUIFontBitmap {
public:
    /// With an environment, takes its driver and registers a new sprite bank
    /// under the file name.
    CGUIFont(IGUIEnvironment* env, const c8* filename);
    ~CGUIFont() override;

    /// Reads an XML font description from the node after the "font" element.
    bool load(io::IXMLReader* xml);
    /// Reads a single-image font.
    bool load(const c8* filename);
    bool load(io::IReadFile* file);

    void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
              bool vcenter = false, const core::rect<s32>* clip = 0) override;
    void draw(const c8*, const core::rect<s32>&, video::SColor, bool = false, bool = false,
              const core::rect<s32>* = 0) override
    {
    }
    void drawInTexture(const wchar_t*, video::ITexture*, core::rect<s32>, video::SColor, bool = false,
                       bool = false) override
    {
    }
    void drawInTexture(const c8*, video::ITexture*, core::rect<s32>, video::SColor, bool = false,
                       bool = false) override
    {
    }
    core::dimension2d<s32> getDimension(const wchar_t* text) const override;
    core::dimension2d<s32> getDimension(const c8*) const override { return core::dimension2d<s32>(0, 0); }
    s32 getCharacterFromPos(const wchar_t* text, s32 pixel_x) const override;
    EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
    void setKerningWidth(s32 kerning) override { GlobalKerningWidth = kerning; }
    void setKerningHeight(s32 kerning) override { GlobalKerningHeight = kerning; }
    void setBorder(u32, video::SColor) override {}
    s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const override;
    s32 getKerningHeight() const override { return GlobalKerningHeight; }
    void setTracking(s32) override {}
    s32 getTracking() const override { return 0; }

    IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
    u32 getSpriteNoFromChar(const wchar_t* c) const override;

    s32 getMaxHeight() const { return MaxHeight; }

private:
    struct SFontArea {
        s32 underhang;
        s32 overhang;
        s32 width;
        u32 spriteno;
    };

    bool loadTexture(video::IImage* image, const c8* name);
    s32 getAreaFromCharacter(wchar_t c) const;
    /// Underhang, width and overhang of an area, summed without wrapping.
    s64 getAdvance(s32 area) const;
    void setMaxHeight();
    void useSpaceAsWrongCharacter();
    /// The texture name of an XML description, resolved against the
    /// description's directory; empty when the name is refused.
    core::stringc resolveTextureName(const core::stringc& name) const;

    core::array<SFontArea> Areas;
    std::map<wchar_t, s32> CharacterMap;
    video::IVideoDriver* Driver;
    IGUISpriteBank* SpriteBank;
    IGUIEnvironment* Environment;
    s32 WrongCharacter;
    s32 MaxHeight;
    s32 GlobalKerningWidth;
    s32 GlobalKerningHeight;
    core::stringc Filename;
};

} // namespace gui
} // namespace zoz
