#pragma once

// An element that shows a texture at its own size or stretched over the
// element, tinted by a colour.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace gui {

class IGUIImage : public IGUIElement {
public:
    IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_IMAGE, environment, parent, id, rectangle)
    {
    }

    /// Shows the texture (the image keeps a reference); null shows a plain
    /// rectangle.
    virtual void setImage(video::ITexture* image) = 0;
    /// The tint the texture is drawn with.
    virtual void setColor(video::SColor color) = 0;
    /// Stretches the texture over the whole element.
    virtual void setScaleImage(bool scale) = 0;
    /// Blends with the texture's alpha channel.
    virtual void setUseAlphaChannel(bool use) = 0;
    virtual bool isImageScaled() const = 0;
    virtual bool isAlphaChannelUsed() const = 0;
};

} // namespace gui
} // namespace zoz
