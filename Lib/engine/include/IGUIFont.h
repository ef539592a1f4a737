#pragma once

// The font interface every text of the GUI and the text scene nodes is drawn
// and measured through.

#include "IReferenceCounted.h"
#include "SColor.h"
#include "dimension2d.h"
#include "rect.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace gui {

/// Kinds of fonts; only bitmap fonts may be treated as IGUIFontBitmap.
enum EGUI_FONT_TYPE {
    EGFT_BITMAP = 0,
    EGFT_VECTOR,
    EGFT_OS,
    EGFT_CUSTOM
};

class IGUIFont : public virtual IReferenceCounted {
public:
    /// Draws the text on one line from the rectangle's upper-left corner,
    /// optionally centred in it and cut by the clip rectangle.
    virtual void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
                      bool vcenter = false, const core::rect<s32>* clip = 0) = 0;
    virtual void draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
                      bool vcenter = false, const core::rect<s32>* clip = 0) = 0;
    virtual void drawInTexture(const wchar_t* text, video::ITexture* texture, core::rect<s32> position,
                               video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
    virtual void drawInTexture(const c8* text, video::ITexture* texture, core::rect<s32> position,
                               video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
    /// Width of the widest line and the height of all lines.
    virtual core::dimension2d<s32> getDimension(const wchar_t* text) const = 0;
    virtual core::dimension2d<s32> getDimension(const c8* text) const = 0;
    /// Index of the character at the pixel offset, -1 past the end.
    virtual s32 getCharacterFromPos(const wchar_t* text, s32 pixel_x) const = 0;
    virtual EGUI_FONT_TYPE getType() const { return EGFT_CUSTOM; }
    virtual void setKerningWidth(s32 kerning) = 0;
    virtual void setKerningHeight(s32 kerning) = 0;
    virtual void setBorder(u32 width, video::SColor color) = 0;
    /// Extra pixels between two letters (either may be null).
    virtual s32 getKerningWidth(const wchar_t* thisLetter = 0, const wchar_t* previousLetter = 0) const = 0;
    virtual s32 getKerningHeight() const = 0;
    virtual void setTracking(s32 tracking) = 0;
    virtual s32 getTracking() const = 0;
    virtual ~IGUIFont() {}
};

} // namespace gui
} // namespace zoz
