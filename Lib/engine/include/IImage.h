#pragma once

#include "IReferenceCounted.h"
#include "SColor.h"
#include "dimension2d.h"
#include "position2d.h"
#include "rect.h"

namespace zoz {
namespace video {

/// A picture in main memory: one block of pixels in one colour format.
class IImage : public virtual IReferenceCounted {
public:
    /// The pixel block; locking does nothing else.
    virtual void* lock() = 0;
    virtual void unlock() = 0;
    virtual const core::dimension2d<s32>& getDimension() const = 0;
    virtual u32 getBitsPerPixel() const = 0;
    virtual u32 getBytesPerPixel() const = 0;
    /// Pitch × height.
    virtual u32 getImageDataSizeInBytes() const = 0;
    /// Width × height.
    virtual u32 getImageDataSizeInPixels() const = 0;
    /// The colour at (x, y); all channels 0 outside the image.
    virtual SColor getPixel(u32 x, u32 y) const = 0;
    /// Stores the colour at (x, y) packed in the image's format; nothing outside.
    virtual void setPixel(u32 x, u32 y, const SColor& color) = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual u32 getRedMask() const = 0;
    virtual u32 getGreenMask() const = 0;
    virtual u32 getBlueMask() const = 0;
    virtual u32 getAlphaMask() const = 0;
    /// Bytes per row.
    virtual u32 getPitch() const = 0;
    /// Nearest-sample scaled copy into a raw block (pitch 0: width × bytes per pixel).
    virtual void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format = ECF_A8R8G8B8,
                               u32 pitch = 0) = 0;
    /// Nearest-sample scaled copy into another image of any size.
    virtual void copyToScaling(IImage* target) = 0;
    /// Copies the whole image to the position of the target, clipped.
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) = 0;
    /// Copies a rectangle of this image to the position, clipped by the optional rectangle.
    virtual void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                        const core::rect<s32>* clipRect = nullptr) = 0;
    /// As copyTo, blending by the source alpha and modulating by the colour
    /// (opaque white: plain alpha blending).
    virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
                                 const core::rect<s32>& sourceRect, const SColor& color,
                                 const core::rect<s32>* clipRect = nullptr) = 0;
    /// Fills the whole block with the colour (16- and 32-bit formats).
    virtual void fill(const SColor& color) = 0;
};

} // namespace video
} // namespace zoz
