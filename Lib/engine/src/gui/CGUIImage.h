/*
 * Declares the image element, which holds one texture with a tint and two drawing switches that
 * take effect at the next draw.
 */
#pragma once

#include "IGUIImage.h"

namespace zoz {
namespace gui {

class CGUIImage : public IGUIImage {
public:
    CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIImage() override;

    void setImage(video::ITexture* image) override;
    void setColor(video::SColor color) override { Color = color; }
    void setScaleImage(bool scale) override { ScaleImage = scale; }
    void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
    bool isImageScaled() const override { return ScaleImage; }
    bool isAlphaChannelUsed() const override { return UseAlphaChannel; }

    void draw() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    // Hands out the pointer without grabbing it; a caller that keeps it beyond the element's own
    // hold needs its own reference.
    video::ITexture* getImage() const { return Texture; }
    video::SColor getColor() const { return Color; }

private:
    video::SColor Color;
    // Null, or a texture on which this element holds one reference until setImage or the
    // destructor drops it.
    video::ITexture* Texture;
    bool UseAlphaChannel;
    bool ScaleImage;
};

} // namespace gui
} // namespace zoz
