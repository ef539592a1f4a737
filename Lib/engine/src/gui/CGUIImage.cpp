/*
 * Shows one texture, or a plain rectangle in a skin colour while none is set. The setters only
 * store state, which draw reads on each call. The texture is reference-counted, and every change
 * of it goes through setImage, including the one made when attributes are loaded.
 */
#include "CGUIImage.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "ITexture.h"
#include "IVideoDriver.h"

namespace zoz {
namespace gui {

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIImage(environment, parent, id, rectangle), Color(0xFFFFFFFF), Texture(nullptr), UseAlphaChannel(false),
      ScaleImage(false)
{
}

CGUIImage::~CGUIImage()
{
    if (Texture)
        Texture->drop();
}

void CGUIImage::setImage(video::ITexture* image)
{
    // Setting the same texture again changes nothing, so the count is left alone.
    if (image == Texture)
        return;
    // The new texture is grabbed before the old one is dropped, so that releasing the old one
    // cannot take the new one with it.
    if (image)
        image->grab();
    if (Texture)
        Texture->drop();
    Texture = image;
}

void CGUIImage::draw()
{
    if (!IsVisible)
        return;

    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;

    if (Texture) {
        if (driver) {
            const core::dimension2d<s32>& size = Texture->getOriginalSize();
            const core::rect<s32> source(0, 0, size.Width, size.Height);
            // Scaling stretches the whole texture over the element's rectangle, tinted alike at
            // the four corners. Otherwise it is drawn at its own size from the upper-left corner,
            // and the clipping rectangle cuts off what sticks out.
            if (ScaleImage) {
                const video::SColor colors[4] = {Color, Color, Color, Color};
                driver->draw2DImage(Texture, AbsoluteRect, source, &AbsoluteClippingRect, colors, UseAlphaChannel);
            } else {
                driver->draw2DImage(Texture, AbsoluteRect.UpperLeftCorner, source, &AbsoluteClippingRect, Color,
                                    UseAlphaChannel);
            }
        }
    } else if (skin) {
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClippingRect);
    }

    IGUIElement::draw();
}

void CGUIImage::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIImage::serializeAttributes(out, options);
    out->addTexture("Texture", Texture, false);
    out->addBool("UseAlphaChannel", UseAlphaChannel, false);
    out->addColor("Color", Color, false);
    out->addBool("ScaleImage", ScaleImage, false);
}

void CGUIImage::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIImage::deserializeAttributes(in, options);
    // Uses the setter so that the references stay balanced.
    setImage(in->getAttributeAsTexture("Texture"));
    setUseAlphaChannel(in->getAttributeAsBool("UseAlphaChannel"));
    setColor(in->getAttributeAsColor("Color"));
    setScaleImage(in->getAttributeAsBool("ScaleImage"));
}

} // namespace gui
} // namespace zoz
