#pragma once

// The engine's software image: one block of pixels with its size, pitch and
// channel masks, a small blitter and two scaling copies.

#include "IImage.h"

namespace zoz {
namespace video {

class CImage : public IImage {
public:
    /// A new zero-filled block of pitch × height bytes (non-positive sides count as 0).
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);

    /// With `ownForeignMemory` the image uses the caller's block as it is and
    /// deletes it (delete[]) on destruction only when `deleteMemory` is set;
    /// otherwise it copies pitch × height bytes from the block.
    CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory = true,
           bool deleteMemory = true);

    /// The source converted to `format` (a null source gives an empty 0 × 0 image).
    CImage(ECOLOR_FORMAT format, IImage* imageToCopy);

    /// The part of the source at `pos` of `size`, in the source's format.
    CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size);

    ~CImage() override;

    void* lock() override { return Data; }
    void unlock() override {}
    const core::dimension2d<s32>& getDimension() const override { return Size; }
    u32 getBitsPerPixel() const override { return BitsPerPixel; }
    u32 getBytesPerPixel() const override { return BytesPerPixel; }
    u32 getImageDataSizeInBytes() const override { return Pitch * u32(Size.Height); }
    u32 getImageDataSizeInPixels() const override { return u32(Size.Width) * u32(Size.Height); }
    SColor getPixel(u32 x, u32 y) const override;
    void setPixel(u32 x, u32 y, const SColor& color) override;
    ECOLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getRedMask() const override { return RedMask; }
    u32 getGreenMask() const override { return GreenMask; }
    u32 getBlueMask() const override { return BlueMask; }
    u32 getAlphaMask() const override { return AlphaMask; }
    u32 getPitch() const override { return Pitch; }
    void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format = ECF_A8R8G8B8,
                       u32 pitch = 0) override;
    void copyToScaling(IImage* target) override;
    void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) override;
    void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                const core::rect<s32>* clipRect = nullptr) override;
    void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                         const SColor& color, const core::rect<s32>* clipRect = nullptr) override;
    void fill(const SColor& color) override;

    /// Box-filtered copy into the target: blocks of ceil(step) source pixels
    /// averaged by a power-of-two shift, plus `bias`, clamped to 0..255.
    void copyToScalingBoxFilter(IImage* target, s32 bias = 0);

    static u32 getBitsPerPixelFromFormat(ECOLOR_FORMAT format);

    /// Blitter kinds.
    enum eBlitter {
        BLITTER_INVALID = 0,
        BLITTER_COLOR = 1,
        BLITTER_COLOR_ALPHA = 2,
        BLITTER_TEXTURE = 3,
        BLITTER_TEXTURE_ALPHA_BLEND = 4,
        BLITTER_TEXTURE_ALPHA_COLOR_BLEND = 5
    };

    /// Copies `source` (or its rectangle) to `dest` at `destPos`, clipped by
    /// the clip rectangle and both images; false when nothing was drawn.
    static bool Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping,
                     const core::position2d<s32>* destPos, IImage* source, const core::rect<s32>* sourceClipping,
                     u32 argb);

private:
    void initData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
    void setBitMasks();

    u8* Data;
    core::dimension2d<s32> Size;
    u32 BitsPerPixel;
    u32 BytesPerPixel;
    u32 Pitch;
    ECOLOR_FORMAT Format;
    bool DeleteMemory;
    u32 RedMask;
    u32 GreenMask;
    u32 BlueMask;
    u32 AlphaMask;
};

} // namespace video
} // namespace zoz
