/*
 * Stores an image's pixels in one block and copies, blends, converts and scales them. Construction
 * runs initData first, which fixes format, size and pitch, and the allocation relies on those
 * values. Copies and blends meet in Blit, which clips the rectangles, picks a pixel loop from the
 * operation and the two formats, and runs it between lock and unlock. Where no loop fits, the
 * converting constructor and the scaling copy turn to CColorConverter. Box filtering goes through
 * getPixel and setPixel, which know each format's layout.
 */
#include "CImage.h"

#include "CColorConverter.h"
#include "zozAllocator.h"

#include <cmath>
#include <cstring>

namespace zoz {
namespace video {

namespace {

// The four load and store helpers use memcpy because a pixel address need not be aligned for a 16-
// or 32-bit access. They work in native byte order: on a little-endian machine an A8R8G8B8 pixel
// lies in memory as blue, green, red, alpha.
u16 load16(const u8* p) { u16 v; std::memcpy(&v, p, 2); return v; }
u32 load32(const u8* p) { u32 v; std::memcpy(&v, p, 4); return v; }
void store16(u8* p, u16 v) { std::memcpy(p, &v, 2); }
void store32(u8* p, u32 v) { std::memcpy(p, &v, 4); }

u32 toARGB(const SColor& c)
{
    return (u32(c.getAlpha()) << 24) | (u32(c.getRed()) << 16) | (u32(c.getGreen()) << 8) | u32(c.getBlue());
}

SColor fromARGB(u32 v) { return SColor(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// A nonzero alpha sets the single alpha bit, so an alpha of 1 already counts as opaque here; the
// 32-to-16 copy loop draws the line at 128 instead. Alpha 255, red 255, green 128 and blue 0 pack
// to 0xFE00.
u16 packA1R5G5B5(const SColor& c)
{
    return u16((c.getAlpha() ? 0x8000 : 0) | ((c.getRed() >> 3) << 10) | ((c.getGreen() >> 3) << 5) |
               (c.getBlue() >> 3));
}

u16 packR5G6B5(const SColor& c)
{
    return u16(((c.getRed() >> 3) << 11) | ((c.getGreen() >> 2) << 5) | (c.getBlue() >> 3));
}

// The upper bits of each 5-bit channel are repeated below it so that the full range is reached: 31
// becomes 248 + 7 = 255, 16 becomes 128 + 4 = 132 and 0 stays 0. The alpha bit becomes 0 or 255.
u32 expand16to32(u16 v)
{
    const u32 r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
    return ((v & 0x8000) ? 0xFF000000u : 0u) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
           ((b << 3) | (b >> 2));
}

// One blit: the rectangles are already clipped.
struct SBlitJob {
    core::rect<s32> Dest;
    core::rect<s32> Source;
    // Read only by the two loops that blend with a colour.
    u32 argb;
    // Both pointers already stand on the first pixel of the clipped rectangles, so a loop starts
    // at offset 0. The pitches are the distance between rows in bytes, and the two multipliers are
    // bytes per pixel.
    const u8* src;
    u8* dst;
    s32 width;
    s32 height;
    u32 srcPitch;
    u32 dstPitch;
    u32 srcPixelMul;
    u32 dstPixelMul;
};

typedef void (*tExecuteBlit)(const SBlitJob* job);

// Serves any pair of equal formats, so the source's pixel size holds for both sides. Rows are
// copied one by one because the pitches may differ, and memcpy requires that the two areas do not
// overlap.
void executeBlit_TextureCopy_x_to_x(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    const size_t rowBytes = size_t(job->width) * job->srcPixelMul;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        std::memcpy(d, s, rowBytes);
}

void executeBlit_TextureCopy_32_to_16(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch) {
        for (s32 x = 0; x < job->width; ++x) {
            const u32 v = load32(s + 4 * x);
            const u32 a = v >> 24;
            // Stretches alpha from 0..255 to 0..256 so that the shift by 8 divides exactly at full
            // opacity: a channel of 200 stays 200 at alpha 255 and becomes 200 x 129 >> 8 = 100 at
            // alpha 128.
            const u32 k = a >= 128 ? a + 1 : a;
            // The colour channels premultiplied by the alpha.
            const u32 r = (((v >> 16) & 0xFF) * k) >> 8;
            const u32 g = (((v >> 8) & 0xFF) * k) >> 8;
            const u32 b = ((v & 0xFF) * k) >> 8;
            // Below an alpha of 128 the bit is cleared, yet the darkened colour is still written.
            // A later 16-bit blend ORs those colour bits into the destination.
            store16(d + 2 * x, u16((a >= 128 ? 0x8000 : 0) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)));
        }
    }
}

void executeBlit_TextureCopy_24_to_16(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x) {
            // 24-bit pixels are three bytes in the order red, green, blue, whatever the machine's
            // byte order. They have no alpha, so the result is marked opaque.
            const u8* p = s + 3 * x;
            store16(d + 2 * x, u16(0x8000 | ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3)));
        }
}

void executeBlit_TextureCopy_16_to_32(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x)
            store32(d + 4 * x, expand16to32(load16(s + 2 * x)));
}

void executeBlit_TextureCopy_16_to_32RGBA(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x) {
            const u32 v = expand16to32(load16(s + 2 * x));
            // Rotating the word by 8 bits moves alpha from the top to the bottom: 0xFF0000FF,
            // opaque blue, becomes 0x0000FFFF.
            store32(d + 4 * x, (v << 8) | (v >> 24));
        }
}

void executeBlit_TextureCopy_24_to_32(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x) {
            const u8* p = s + 3 * x;
            store32(d + 4 * x, 0xFF000000u | (u32(p[0]) << 16) | (u32(p[1]) << 8) | p[2]);
        }
}

// Where the source alpha bit is set the source replaces the destination;
// elsewhere the destination keeps its colour, loses its alpha bit, and the
// source bits are ORed in.
u16 blend16(u16 s, u16 d) { return (s & 0x8000) ? s : u16((d & 0x7FFF) | s); }

// Mixes two A8R8G8B8 pixels by the source alpha. The ends return early, which spares the
// arithmetic and keeps the chosen pixel, alpha included, exactly as it was; a mixed pixel is built
// from the three colour channels alone.
u32 blend32(u32 s, u32 d)
{
    u32 a = s >> 24;
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    a = a >= 128 ? a + 1 : a;
    const u32 srb = s & 0x00FF00FF, sg = s & 0x0000FF00;
    const u32 drb = d & 0x00FF00FF, dg = d & 0x0000FF00;
    // Red and blue share one multiplication, since 8 free bits separate them. A negative
    // difference wraps modulo 2^32, and the mask then removes whatever spilled between the
    // channels. With source 200, destination 100 and alpha 128, a channel gets 100 + (100 x 129 >>
    // 8) = 150.
    const u32 rb = (drb + ((((srb - drb) * a)) >> 8)) & 0x00FF00FF;
    const u32 g = (dg + ((((sg - dg) * a)) >> 8)) & 0x0000FF00;
    return rb | g;
}

void executeBlit_TextureBlend_16_to_16(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x)
            store16(d + 2 * x, blend16(load16(s + 2 * x), load16(d + 2 * x)));
}

void executeBlit_TextureBlend_32_to_32(const SBlitJob* job)
{
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x)
            store32(d + 4 * x, blend32(load32(s + 4 * x), load32(d + 4 * x)));
}

void executeBlit_TextureBlendColor_16_to_16(const SBlitJob* job)
{
    const u32 c = job->argb;
    // Takes the upper five bits of each 8-bit colour channel, to match the 5-bit channels of the
    // pixels.
    const u32 cr = (c >> 19) & 0x1F, cg = (c >> 11) & 0x1F, cb = (c >> 3) & 0x1F;
    const bool ca = (c >> 24) >= 128;
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x) {
            const u16 v = load16(s + 2 * x);
            // The shift divides by 32, so full times full gives 31 x 31 >> 5 = 30 and even white
            // darkens slightly. That is why copyToWithAlpha sends opaque white to the plain blend.
            const u32 r = ((((v >> 10) & 0x1F) * cr) >> 5) & 0x1F;
            const u32 g = ((((v >> 5) & 0x1F) * cg) >> 5) & 0x1F;
            const u32 b = (((v & 0x1F) * cb) >> 5) & 0x1F;
            // The modulated pixel stays opaque only if its own alpha bit is set and the colour's
            // alpha is at least 128. Otherwise blend16 ORs it into the destination.
            const u16 m = u16(((v & 0x8000) && ca ? 0x8000 : 0) | (r << 10) | (g << 5) | b);
            store16(d + 2 * x, blend16(m, load16(d + 2 * x)));
        }
}

void executeBlit_TextureBlendColor_32_to_32(const SBlitJob* job)
{
    const u32 c = job->argb;
    const u8* s = job->src;
    u8* d = job->dst;
    for (s32 y = 0; y < job->height; ++y, s += job->srcPitch, d += job->dstPitch)
        for (s32 x = 0; x < job->width; ++x) {
            const u32 v = load32(s + 4 * x);
            u32 m = 0;
            // Multiplies all four channels, alpha included, so the colour's alpha fades the whole
            // blit: a pixel alpha of 255 with a colour alpha of 128 leaves 127 for blend32.
            for (int sh = 0; sh < 32; sh += 8)
                m |= ((((v >> sh) & 0xFF) * ((c >> sh) & 0xFF)) >> 8) << sh;
            store32(d + 4 * x, blend32(m, load32(d + 4 * x)));
        }
}

// Returns null for a pair without a loop, and Blit turns that into false. Copies accept any equal
// formats and five conversions; the blends require both images to be A1R5G5B5 or both to be
// A8R8G8B8. A new loop has to be entered here to be used.
tExecuteBlit getBlitter(CImage::eBlitter operation, ECOLOR_FORMAT s, ECOLOR_FORMAT d)
{
    switch (operation) {
    case CImage::BLITTER_TEXTURE:
        if (s == d)
            return executeBlit_TextureCopy_x_to_x;
        if (s == ECF_A8R8G8B8 && d == ECF_A1R5G5B5)
            return executeBlit_TextureCopy_32_to_16;
        if (s == ECF_R8G8B8 && d == ECF_A1R5G5B5)
            return executeBlit_TextureCopy_24_to_16;
        if (s == ECF_A1R5G5B5 && d == ECF_A8R8G8B8)
            return executeBlit_TextureCopy_16_to_32;
        if (s == ECF_A1R5G5B5 && d == ECF_R8G8B8A8)
            return executeBlit_TextureCopy_16_to_32RGBA;
        if (s == ECF_R8G8B8 && d == ECF_A8R8G8B8)
            return executeBlit_TextureCopy_24_to_32;
        return nullptr;
    case CImage::BLITTER_TEXTURE_ALPHA_BLEND:
        if (s == d && s == ECF_A1R5G5B5)
            return executeBlit_TextureBlend_16_to_16;
        if (s == d && s == ECF_A8R8G8B8)
            return executeBlit_TextureBlend_32_to_32;
        return nullptr;
    case CImage::BLITTER_TEXTURE_ALPHA_COLOR_BLEND:
        if (s == d && s == ECF_A1R5G5B5)
            return executeBlit_TextureBlendColor_16_to_16;
        if (s == d && s == ECF_A8R8G8B8)
            return executeBlit_TextureBlendColor_32_to_32;
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// An unknown format yields 0, which makes the pitch 0 as well, so the constructors allocate no
// pixels for it.
u32 CImage::getBitsPerPixelFromFormat(ECOLOR_FORMAT format)
{
    switch (format) {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        return 16;
    case ECF_R8G8B8:
        return 24;
    case ECF_A8R8G8B8:
    case ECF_R8G8B8A8:
        return 32;
    case ECF_ALPHA8:
        return 8;
    default:
        return 0;
    }
}

// Returns false, with nothing written, when an image is null, the format pair has no loop, nothing
// is left after clipping or a lock gives no memory. Null rectangles mean the whole image and a
// null position means the top left corner.
bool CImage::Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping,
                  const core::position2d<s32>* destPos, IImage* source, const core::rect<s32>* sourceClipping,
                  u32 argb)
{
    if (!dest || !source)
        return false;
    const tExecuteBlit blitter = getBlitter(operation, source->getColorFormat(), dest->getColorFormat());
    if (!blitter)
        return false;

    const core::dimension2d<s32>& srcSize = source->getDimension();
    const core::dimension2d<s32>& dstSize = dest->getDimension();

    // The source rectangle never reaches outside the source image.
    core::rect<s32> sourceRect = sourceClipping ? *sourceClipping : core::rect<s32>(0, 0, srcSize.Width, srcSize.Height);
    core::position2d<s32> pos = destPos ? *destPos : core::position2d<s32>(0, 0);
    if (sourceRect.UpperLeftCorner.X < 0) {
        // Cutting columns off the left of the source has to move the target by the same amount, or
        // the picture would shift. A source starting at -3 with a target position of 10 becomes a
        // source starting at 0 drawn at 13.
        pos.X -= sourceRect.UpperLeftCorner.X;
        sourceRect.UpperLeftCorner.X = 0;
    }
    if (sourceRect.UpperLeftCorner.Y < 0) {
        pos.Y -= sourceRect.UpperLeftCorner.Y;
        sourceRect.UpperLeftCorner.Y = 0;
    }
    if (sourceRect.LowerRightCorner.X > srcSize.Width)
        sourceRect.LowerRightCorner.X = srcSize.Width;
    if (sourceRect.LowerRightCorner.Y > srcSize.Height)
        sourceRect.LowerRightCorner.Y = srcSize.Height;

    // The destination clip never reaches outside the destination image.
    core::rect<s32> clip = destClipping ? *destClipping : core::rect<s32>(0, 0, dstSize.Width, dstSize.Height);
    clip.clipAgainst(core::rect<s32>(0, 0, dstSize.Width, dstSize.Height));

    // The rectangle takes its size from the trimmed source, so pixels are never stretched. A
    // source lying wholly outside its image gives a negative extent here.
    core::rect<s32> destRect(pos.X, pos.Y, pos.X + (sourceRect.LowerRightCorner.X - sourceRect.UpperLeftCorner.X),
                             pos.Y + (sourceRect.LowerRightCorner.Y - sourceRect.UpperLeftCorner.Y));
    destRect.clipAgainst(clip);
    if (destRect.UpperLeftCorner.X >= destRect.LowerRightCorner.X ||
        destRect.LowerRightCorner.Y <= destRect.UpperLeftCorner.Y)
        return false;

    SBlitJob job;
    job.Dest = destRect;
    // What clipping took off the destination's left and top is skipped in the source too. A
    // 20-pixel-wide source placed at X = -5 is clipped to 0..15, so reading starts at source
    // column 5 and the width is 15.
    job.Source.UpperLeftCorner.X = sourceRect.UpperLeftCorner.X + (destRect.UpperLeftCorner.X - pos.X);
    job.Source.UpperLeftCorner.Y = sourceRect.UpperLeftCorner.Y + (destRect.UpperLeftCorner.Y - pos.Y);
    job.width = destRect.LowerRightCorner.X - destRect.UpperLeftCorner.X;
    job.height = destRect.LowerRightCorner.Y - destRect.UpperLeftCorner.Y;
    job.Source.LowerRightCorner.X = job.Source.UpperLeftCorner.X + job.width;
    job.Source.LowerRightCorner.Y = job.Source.UpperLeftCorner.Y + job.height;
    job.argb = argb;
    job.srcPitch = source->getPitch();
    job.dstPitch = dest->getPitch();
    job.srcPixelMul = source->getBytesPerPixel();
    job.dstPixelMul = dest->getBytesPerPixel();

    const u8* srcData = static_cast<const u8*>(source->lock());
    u8* dstData = static_cast<u8*>(dest->lock());
    // Both images are unlocked even if only one lock failed, so no lock stays behind on this path.
    if (!srcData || !dstData) {
        source->unlock();
        dest->unlock();
        return false;
    }
    // Widening to size_t before the multiplication keeps the byte offset from overflowing 32 bits
    // on large images.
    job.src = srcData + size_t(job.Source.UpperLeftCorner.Y) * job.srcPitch +
              size_t(job.Source.UpperLeftCorner.X) * job.srcPixelMul;
    job.dst = dstData + size_t(job.Dest.UpperLeftCorner.Y) * job.dstPitch +
              size_t(job.Dest.UpperLeftCorner.X) * job.dstPixelMul;
    blitter(&job);
    source->unlock();
    dest->unlock();
    return true;
}

// The masks describe a pixel read as one number, so they depend on Format alone and have to be set
// again whenever it changes. Formats without alpha get an alpha mask of 0.
void CImage::setBitMasks()
{
    switch (Format) {
    case ECF_A1R5G5B5: AlphaMask = 0x8000; RedMask = 0x7C00; GreenMask = 0x03E0; BlueMask = 0x001F; break;
    case ECF_R5G6B5: AlphaMask = 0; RedMask = 0xF800; GreenMask = 0x07E0; BlueMask = 0x001F; break;
    case ECF_R8G8B8: AlphaMask = 0; RedMask = 0xFF0000; GreenMask = 0x00FF00; BlueMask = 0x0000FF; break;
    case ECF_A8R8G8B8:
        AlphaMask = 0xFF000000; RedMask = 0xFF0000; GreenMask = 0x00FF00; BlueMask = 0x0000FF; break;
    case ECF_R8G8B8A8:
        AlphaMask = 0xFF; RedMask = 0xFF000000; GreenMask = 0xFF0000; BlueMask = 0xFF00; break;
    case ECF_ALPHA8: AlphaMask = 0xFF; RedMask = GreenMask = BlueMask = 0; break;
    default: AlphaMask = RedMask = GreenMask = BlueMask = 0; break;
    }
}

// Prepares every field but allocates nothing: Data stays null and the constructors reserve Pitch x
// Size.Height bytes afterwards. Negative sizes count as 0, and if one side is 0 both become 0.
void CImage::initData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    Data = nullptr;
    Format = format;
    Size = core::dimension2d<s32>(size.Width > 0 ? size.Width : 0, size.Height > 0 ? size.Height : 0);
    if (Size.Width == 0 || Size.Height == 0)
        Size = core::dimension2d<s32>(0, 0);
    BitsPerPixel = getBitsPerPixelFromFormat(format);
    BytesPerPixel = BitsPerPixel / 8;
    DeleteMemory = true;
    setBitMasks();
    // Computed in 64 bits so that the limit test sees the true size. At 32 bits per pixel, 20000 x
    // 30000 needs 2,400,000,000 bytes, which is above 0x7FFFFFFF, so that image is left empty.
    const u64 pitch = u64(Size.Width) * BytesPerPixel;
    const u64 bytes = pitch * u64(Size.Height);
    // A block beyond 32-bit byte counts cannot be described by the image's
    // own size queries: such an image stays empty.
    if (pitch > 0xFFFFFFFFull || bytes > 0x7FFFFFFFull) {
        Size = core::dimension2d<s32>(0, 0);
        Pitch = 0;
        return;
    }
    Pitch = u32(pitch);
}

// New pixels start as zero. If no memory is obtained the size falls back to 0 x 0, so the reported
// dimensions do not promise pixels that are absent.
CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
{
    initData(format, size);
    const size_t bytes = size_t(Pitch) * size_t(Size.Height);
    if (bytes) {
        Data = new (EMH_DEFAULT) u8[bytes];
        if (Data)
            std::memset(Data, 0, bytes);
        else
            Size = core::dimension2d<s32>(0, 0);
    }
}

CImage::CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool ownForeignMemory,
               bool deleteMemory)
{
    initData(format, size);
    DeleteMemory = deleteMemory;
    if (ownForeignMemory) {
        // The caller's block is used directly and must hold rows without padding, Pitch x height
        // bytes in all. With deleteMemory set the destructor releases it through delete[], so it
        // has to come from a matching allocation; otherwise the caller keeps it alive as long as
        // the image.
        Data = static_cast<u8*>(data);
        return;
    }
    const size_t bytes = size_t(Pitch) * size_t(Size.Height);
    if (bytes) {
        Data = new (EMH_DEFAULT) u8[bytes];
        if (Data) {
            if (data)
                std::memcpy(Data, data, bytes);
            else
                std::memset(Data, 0, bytes);
        }
    }
    // The block is the image's own, whatever the flag says.
    DeleteMemory = true;
}

CImage::CImage(ECOLOR_FORMAT format, IImage* imageToCopy)
{
    // A null image gives a size of 0 x 0, so the constructor returns at the byte test before the
    // pointer is used.
    initData(format, imageToCopy ? imageToCopy->getDimension() : core::dimension2d<s32>(0, 0));
    const size_t bytes = size_t(Pitch) * size_t(Size.Height);
    if (!bytes)
        return;
    Data = new (EMH_DEFAULT) u8[bytes];
    if (!Data) {
        Size = core::dimension2d<s32>(0, 0);
        return;
    }
    std::memset(Data, 0, bytes);
    if (Blit(BLITTER_TEXTURE, this, nullptr, nullptr, imageToCopy, nullptr, 0))
        return;
    // No blit routine for this pair: convert row by row instead, or pixel by
    // pixel through the colour where no row conversion exists either.
    const u8* src = static_cast<const u8*>(imageToCopy->lock());
    // Conversion stops at the first row that fails. The pixel loop below then starts again from
    // the top, so rows already converted are simply overwritten.
    bool converted = src != nullptr;
    for (s32 y = 0; converted && y < Size.Height; ++y)
        converted = CColorConverter::convert_viaFormat(src + size_t(y) * imageToCopy->getPitch(),
                                                       imageToCopy->getColorFormat(), Size.Width,
                                                       Data + size_t(y) * Pitch, Format);
    imageToCopy->unlock();
    if (!converted)
        for (s32 y = 0; y < Size.Height; ++y)
            for (s32 x = 0; x < Size.Width; ++x)
                setPixel(u32(x), u32(y), imageToCopy->getPixel(u32(x), u32(y)));
}

// Cuts out a rectangle in the source's own format. Parts reaching outside the source stay zero,
// because Blit clips them: position (-2, 0) with a width of 4 leaves columns 0 and 1 empty and
// fills 2 and 3 from source columns 0 and 1.
CImage::CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size)
{
    initData(imageToCopy ? imageToCopy->getColorFormat() : ECF_A8R8G8B8,
             imageToCopy ? size : core::dimension2d<s32>(0, 0));
    const size_t bytes = size_t(Pitch) * size_t(Size.Height);
    if (!bytes)
        return;
    Data = new (EMH_DEFAULT) u8[bytes];
    if (!Data) {
        Size = core::dimension2d<s32>(0, 0);
        return;
    }
    std::memset(Data, 0, bytes);
    const core::rect<s32> sourceRect(pos.X, pos.Y, pos.X + Size.Width, pos.Y + Size.Height);
    const core::position2d<s32> origin(0, 0);
    Blit(BLITTER_TEXTURE, this, nullptr, &origin, imageToCopy, &sourceRect, 0);
}

CImage::~CImage()
{
    // A foreign block that was passed in without deleteMemory is left to its owner.
    if (DeleteMemory && Data)
        delete[] Data;
}

// Coordinates outside the image read as transparent black. Because they are unsigned, a negative
// value converted by the caller becomes very large and is refused by the same test; the box filter
// relies on this at the image edges.
SColor CImage::getPixel(u32 x, u32 y) const
{
    if (!Data || x >= u32(Size.Width) || y >= u32(Size.Height))
        return SColor(0, 0, 0, 0);
    const u8* p = Data + size_t(y) * Pitch + size_t(x) * BytesPerPixel;
    switch (Format) {
    case ECF_A1R5G5B5:
        return fromARGB(expand16to32(load16(p)));
    case ECF_R5G6B5: {
        const u16 v = load16(p);
        // Channels are only shifted up here, so full red reads as 248, whereas the A1R5G5B5 path
        // repeats bits and reaches 255.
        return SColor(255, ((v >> 11) & 0x1F) << 3, ((v >> 5) & 0x3F) << 2, (v & 0x1F) << 3);
    }
    case ECF_R8G8B8:
        return SColor(255, p[0], p[1], p[2]);
    case ECF_A8R8G8B8:
        return fromARGB(load32(p));
    case ECF_R8G8B8A8: {
        const u32 v = load32(p);
        return SColor(v & 0xFF, v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF);
    }
    case ECF_ALPHA8:
        return SColor(p[0], 0, 0, 0);
    default:
        return SColor(0, 0, 0, 0);
    }
}

// Counterpart of getPixel with the same bounds test: writes outside the image are ignored. Narrow
// formats lose the low bits, so reading a pixel back can give a slightly different colour.
void CImage::setPixel(u32 x, u32 y, const SColor& color)
{
    if (!Data || x >= u32(Size.Width) || y >= u32(Size.Height))
        return;
    u8* p = Data + size_t(y) * Pitch + size_t(x) * BytesPerPixel;
    switch (Format) {
    case ECF_A1R5G5B5: store16(p, packA1R5G5B5(color)); break;
    case ECF_R5G6B5: store16(p, packR5G6B5(color)); break;
    case ECF_R8G8B8:
        p[0] = u8(color.getRed());
        p[1] = u8(color.getGreen());
        p[2] = u8(color.getBlue());
        break;
    case ECF_A8R8G8B8: store32(p, toARGB(color)); break;
    case ECF_R8G8B8A8: {
        const u32 v = toARGB(color);
        store32(p, (v << 8) | (v >> 24));
        break;
    }
    case ECF_ALPHA8: p[0] = u8(color.getAlpha()); break;
    default: break;
    }
}

void CImage::fill(const SColor& color)
{
    if (!Data)
        return;
    u32 word;
    switch (Format) {
    // Two copies of the 16-bit pixel share one word, so the loop below can write four bytes at a
    // time for both pixel sizes.
    case ECF_A1R5G5B5: word = packA1R5G5B5(color); word |= word << 16; break;
    case ECF_R5G6B5: word = packR5G6B5(color); word |= word << 16; break;
    case ECF_A8R8G8B8: word = toARGB(color); break;
    default: return;
    }
    // The block is filled as one run, without regard to rows. A 5 x 3 image of 16-bit pixels has
    // 30 bytes: seven words cover 28 and the last pixel is stored on its own.
    const size_t bytes = size_t(Pitch) * size_t(Size.Height);
    size_t i = 0;
    for (; i + 4 <= bytes; i += 4)
        store32(Data + i, word);
    // A 16-bit block of an odd pixel count ends in half a word.
    if (i + 2 <= bytes)
        store16(Data + i, u16(word));
}

// Blit's result is not passed on, so a format pair without a copy loop leaves the target unchanged
// and the caller is not told.
void CImage::copyTo(IImage* target, const core::position2d<s32>& pos)
{
    Blit(BLITTER_TEXTURE, target, nullptr, &pos, this, nullptr, 0);
}

void CImage::copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                    const core::rect<s32>* clipRect)
{
    Blit(BLITTER_TEXTURE, target, clipRect, &pos, this, &sourceRect, 0);
}

void CImage::copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
                             const SColor& color, const core::rect<s32>* clipRect)
{
    // Opaque white would change nothing but rounding, so it takes the plain blend, which is
    // cheaper and exact. Both blends need source and target in the same format.
    const u32 argb = toARGB(color);
    Blit(argb == 0xFFFFFFFFu ? BLITTER_TEXTURE_ALPHA_BLEND : BLITTER_TEXTURE_ALPHA_COLOR_BLEND, target, clipRect,
         &pos, this, &sourceRect, argb);
}

void CImage::copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
    if (!target || width <= 0 || height <= 0 || !Data)
        return;
    const u32 bpp = getBitsPerPixelFromFormat(format) / 8;
    // A pitch of 0 stands for rows packed without gaps.
    if (pitch == 0)
        pitch = u32(width) * bpp;
    u8* dst = static_cast<u8*>(target);

    if (Format == format && Size.Width == width && Size.Height == height) {
        if (pitch == Pitch) {
            std::memcpy(dst, Data, size_t(Pitch) * Size.Height);
        } else {
            const size_t rowBytes = size_t(width) * bpp;
            for (s32 y = 0; y < height; ++y) {
                u8* row = dst + size_t(y) * pitch;
                std::memcpy(row, Data + size_t(y) * Pitch, rowBytes);
                // Bytes between the end of a row and the next one are cleared, so the target's
                // padding holds no stale data.
                if (pitch > rowBytes)
                    std::memset(row + rowBytes, 0, pitch - rowBytes);
            }
        }
        return;
    }

    // Picks the nearest source pixel at or before each position, without averaging. Going from 100
    // to 40 columns the step is 2.5, so columns 0, 2, 5, 7 and so on are read.
    const f32 sourceXStep = f32(Size.Width) / f32(width);
    const f32 sourceYStep = f32(Size.Height) / f32(height);
    f32 sy = 0.0f;
    for (s32 y = 0; y < height; ++y, sy += sourceYStep) {
        s32 srcY = s32(sy);
        // Adding the step again and again gathers rounding error that could push the last position
        // past the edge, so the index is held inside the image.
        if (srcY >= Size.Height)
            srcY = Size.Height - 1;
        f32 sx = 0.0f;
        for (s32 x = 0; x < width; ++x, sx += sourceXStep) {
            s32 srcX = s32(sx);
            if (srcX >= Size.Width)
                srcX = Size.Width - 1;
            CColorConverter::convert_viaFormat(Data + size_t(srcY) * Pitch + size_t(srcX) * BytesPerPixel, Format, 1,
                                               dst + size_t(y) * pitch + size_t(x) * bpp, format);
        }
    }
}

void CImage::copyToScaling(IImage* target)
{
    if (!target)
        return;
    const core::dimension2d<s32>& targetSize = target->getDimension();
    // Same size: a plain copy, unless no blit routine joins the two formats;
    // then the sampling copy below converts pixel by pixel.
    if (targetSize == Size && Blit(BLITTER_TEXTURE, target, nullptr, nullptr, this, nullptr, 0))
        return;
    // If the target's lock returns null, the called overload leaves at its first test, and the
    // unlock still follows.
    copyToScaling(target->lock(), targetSize.Width, targetSize.Height, target->getColorFormat(), target->getPitch());
    target->unlock();
}

// Shrinks by averaging a block of source pixels for each target pixel and adds bias to every
// channel, alpha included; a negative bias darkens. Steps that are not whole are rounded up to the
// block size, so neighbouring blocks then overlap.
void CImage::copyToScalingBoxFilter(IImage* target, s32 bias)
{
    if (!target)
        return;
    const core::dimension2d<s32> destSize = target->getDimension();
    if (destSize.Width <= 0 || destSize.Height <= 0 || Size.Width <= 0 || Size.Height <= 0)
        return;

    const f32 sourceXStep = f32(Size.Width) / f32(destSize.Width);
    const f32 sourceYStep = f32(Size.Height) / f32(destSize.Height);
    const s32 fx = s32(std::ceil(sourceXStep));
    const s32 fy = s32(std::ceil(sourceYStep));
    int exponent = 0;
    // frexp returns a fraction from 0.5 up to 1, so its exponent is one more than the logarithm. A
    // block of 2 x 2 gives exponent 3 and shift 2, an exact division by 4. Other counts use the
    // next lower power of two: 3 x 3 divides by 8.
    std::frexp(f32(fx * fy), &exponent);
    const s32 shift = exponent - 1; // floor of the base-2 logarithm

    target->lock();
    f32 sy = 0.0f;
    for (s32 y = 0; y < destSize.Height; ++y, sy += sourceYStep) {
        f32 sx = 0.0f;
        for (s32 x = 0; x < destSize.Width; ++x, sx += sourceXStep) {
            const s32 x0 = s32(sx), y0 = s32(sy);
            // 64-bit sums: a block of a large downscale holds millions of pixels.
            s64 sum[4] = {0, 0, 0, 0};
            for (s32 dy = 0; dy < fy; ++dy)
                for (s32 dx = 0; dx < fx; ++dx) {
                    // Positions beyond the right or bottom edge add nothing to the sums, as
                    // getPixel returns zero there.
                    const SColor c = getPixel(u32(x0 + dx), u32(y0 + dy));
                    sum[0] += c.getAlpha();
                    sum[1] += c.getRed();
                    sum[2] += c.getGreen();
                    sum[3] += c.getBlue();
                }
            u32 ch[4];
            for (int i = 0; i < 4; ++i) {
                const s64 v = bias + (sum[i] >> shift);
                // The clamp is needed even without a bias: nine white pixels give 2295 >> 3 = 286,
                // which has to be cut to 255.
                ch[i] = u32(v < 0 ? 0 : v > 255 ? 255 : v);
            }
            target->setPixel(u32(x), u32(y), SColor(ch[0], ch[1], ch[2], ch[3]));
        }
    }
    target->unlock();
}

} // namespace video
} // namespace zoz
