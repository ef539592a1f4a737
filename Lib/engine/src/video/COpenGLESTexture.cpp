/*
 * Builds GL textures from an image, from a PVR file or as an empty render target, and lets callers
 * edit texels through a client-side image. For images, getImageData picks format and size and
 * copyTexture sends the pixels; for files, loadPVR uploads the levels from the file's bytes. Later
 * edits go through lock, which makes the client image, and unlock, which sends it back through
 * copyTexture. PixelFormat, PixelType, InternalFormat and TextureSize steer these later steps, so
 * they must follow each upload. The GL context has to be current, and the constructors and unlock
 * bracket their work with rememberBinding and restoreBinding.
 */
#include "COpenGLESTexture.h"

#include "CCommonGLDriver.h"
#include "CImage.h"
#include "CNativeTextureFile.h"
#include "CPVRTCDecoder.h"
#include "IReadFile.h"
#include "os.h"
#include "zozAllocator.h"

#include <GLES/glext.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace zoz {
namespace video {

namespace {

// As a PixelFormat this marks texels stored blue first. It is never passed to an upload: the
// upload code tests for it, reorders the texels and sends GL_RGBA instead.
const GLenum GL_BGRA_FORMAT = 0x80E1;
const GLenum GL_MIRRORED_REPEAT_MODE = 0x8370;
const GLenum GL_MAX_ANISOTROPY = 0x84FE;
const GLenum GL_FILTER_CONTROL = 0x8500;
const GLenum GL_LOD_BIAS = 0x8501;
const GLenum GL_PVRTC_4BPP_RGB = 0x8C00;
const GLenum GL_PVRTC_2BPP_RGB = 0x8C01;
const GLenum GL_PVRTC_4BPP_RGBA = 0x8C02;
const GLenum GL_PVRTC_2BPP_RGBA = 0x8C03;
const GLenum GL_DEPTH_STENCIL_FORMAT = 0x84F9;
const GLenum GL_UNSIGNED_INT_24_8_TYPE = 0x84FA;
const GLenum GL_DEPTH_COMPONENT24_FORMAT = 0x81A6;
const GLenum GL_DEPTH_COMPONENT_FORMAT = 0x81A5;

// Doubles from 1, so 600 gives 1024, 512 stays 512, and zero or a negative value gives 1. The
// bound at 1 << 30 keeps the shift from overflowing s32.
s32 nextPowerOfTwo(s32 v)
{
    s32 p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

// Empties the error flags so that an error read afterwards belongs to the calls made since. The
// limit of 16 ends the loop even if glGetError keeps reporting an error, as it may without a
// usable context.
void drainGLErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// The framebuffer-object entry points of the OES extension, found at run
// time (OpenGL ES 1.1 does not export them).
struct SFramebufferFunctions {
    typedef void (*GenFn)(GLsizei, GLuint*);
    typedef void (*DelFn)(GLsizei, const GLuint*);
    typedef void (*BindFn)(GLenum, GLuint);
    typedef void (*AttachFn)(GLenum, GLenum, GLenum, GLuint, GLint);
    typedef GLenum (*StatusFn)(GLenum);
    GenFn gen = nullptr;
    DelFn del = nullptr;
    BindFn bind = nullptr;
    AttachFn attach = nullptr;
    StatusFn status = nullptr;
    // True only when all five pointers were found; callers test this one flag before using any of
    // them.
    bool ok = false;
};

// The lookup runs once, at the first call, and its result is kept for the life of the process.
// That first call therefore needs a current context: without one glGetString gives null and ok
// stays false from then on.
const SFramebufferFunctions& framebufferFunctions()
{
    static SFramebufferFunctions f = [] {
        SFramebufferFunctions r;
        typedef void* (*ProcFn)(const char*);
        ProcFn getProc = reinterpret_cast<ProcFn>(dlsym(RTLD_DEFAULT, "eglGetProcAddress"));
        // Asks EGL first and falls back to the symbols already loaded in the process, which also
        // covers the case where eglGetProcAddress itself was not found.
        auto find = [&](const char* name) -> void* {
            void* p = getProc ? getProc(name) : nullptr;
            return p ? p : dlsym(RTLD_DEFAULT, name);
        };
        // The extension string is checked before the lookup because eglGetProcAddress may return a
        // non-null pointer for a function the context does not support.
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (!ext || !std::strstr(ext, "GL_OES_framebuffer_object"))
            return r;
        r.gen = reinterpret_cast<SFramebufferFunctions::GenFn>(find("glGenFramebuffersOES"));
        r.del = reinterpret_cast<SFramebufferFunctions::DelFn>(find("glDeleteFramebuffersOES"));
        r.bind = reinterpret_cast<SFramebufferFunctions::BindFn>(find("glBindFramebufferOES"));
        r.attach = reinterpret_cast<SFramebufferFunctions::AttachFn>(find("glFramebufferTexture2DOES"));
        r.status = reinterpret_cast<SFramebufferFunctions::StatusFn>(find("glCheckFramebufferStatusOES"));
        r.ok = r.gen && r.del && r.bind && r.attach && r.status;
        return r;
    }();
    return f;
}

// The GL formats of each PVR pixel type (its layout is read with the file).
struct SPVRType {
    // The key loadPVR compares with the pixel type read from the file; a type without a row in the
    // table is refused.
    u32 type;
    GLenum internalFormat;
    GLenum pixelFormat;
    GLenum pixelType;
    // For compressed rows the two formats name the variant without alpha, and loadPVR swaps in the
    // RGBA variant when the file's layout reports alpha. The pixelType of 0 is then not used for
    // an upload.
    bool compressed;
};

const SPVRType PVRTypes[] = {
    {1, GL_RGBA, GL_BGRA_FORMAT, GL_UNSIGNED_SHORT_5_5_5_1, false},
    {16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false},
    {17, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, false},
    {18, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false},
    {19, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
    {21, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, false},
    {22, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
    {23, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false},
    {24, GL_PVRTC_2BPP_RGB, GL_PVRTC_2BPP_RGB, 0, true},
    {25, GL_PVRTC_4BPP_RGB, GL_PVRTC_4BPP_RGB, 0, true},
};


} // namespace

// Asks the current context on each call. A null extension string counts as no support, which sends
// loadPVR to the software decoder.
bool CCommonGLTexture::hasPVRTCSupport()
{
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return ext && std::strstr(ext, "GL_IMG_texture_compression_pvrtc") != nullptr;
}

// Notes the active unit as an index from 0 and the texture the driver has recorded there. It must
// run before the first glBindTexture of an operation and be paired with restoreBinding. Without a
// driver both fields are neutral and restoreBinding does nothing.
void CCommonGLTexture::rememberBinding()
{
    RememberedUnit = Driver ? Driver->ActiveTexture - GL_TEXTURE0 : 0;
    RememberedTexture = Driver ? Driver->getCurrentTexture(RememberedUnit) : nullptr;
}

void CCommonGLTexture::restoreBinding()
{
    // The upload bound this texture behind the driver's back.
    if (!Driver)
        return;
    // The slot is emptied first so that the second call is a change of texture from the driver's
    // point of view, although its record already names the remembered one.
    Driver->setTexture(RememberedUnit, nullptr);
    Driver->setTexture(RememberedUnit, RememberedTexture);
}

// Estimates the peak memory, in bytes, of making a texture. For 1024 x 1024 at 4 bytes a texel it
// gives 4194304 + 2097152 + 5592405 = 11883861. The arithmetic is in s64 because the products can
// pass 32 bits for large sides.
s64 textureBuildCost(s64 width, s64 height, s64 bytesPerTexel)
{
    const s64 texels = width * height;
    // The client image, the scratch block of level 1 and the GL's levels
    // (a third more than level 0) at four bytes a texel.
    return texels * bytesPerTexel + texels * bytesPerTexel / 2 + texels * 4 * 4 / 3;
}

CCommonGLTexture::CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver, bool releaseImage)
    : ITexture(name), ImageSize(0, 0), Driver(driver), Image(nullptr), TextureName(0), TextureName2(0),
      InternalFormat(GL_RGBA), PixelFormat(GL_BGRA_FORMAT), PixelType(GL_UNSIGNED_BYTE), FrameBufferName(0),
      DepthTextureName(0), StencilTextureName(0), AutomaticMipmapUpdate(false), HasDepth(false), ReadOnlyLock(false),
      ClientRowsFlipped(false), LevelCount(0), TextureSize(0, 0), RememberedTexture(nullptr), RememberedUnit(0)
{
    // Has to come first, since the code below binds the new texture directly in the GL.
    rememberBinding();
    getImageData(image);
    // With releaseImage the caller's reference is given up here, even when getImageData failed.
    // The upload needs only the converted copy in Image, so the source can go before the GL
    // allocates its levels.
    if (releaseImage && image)
        image->drop();
    if (Driver && Driver->getOption(EDO_CREATE_MIP_MAPS))
        State |= ETS_MIPMAPS;
    // If no client image could be made, TextureName stays 0, and that is how a failed creation
    // shows. After a successful upload the copy is dropped, so the texels live only in the GL
    // until lock makes a new client image.
    if (Image) {
        glGenTextures(1, &TextureName);
        copyTexture(true);
        Image->drop();
        Image = nullptr;
    }
    restoreBinding();
}

// Maps the source format to the one uploaded, under the driver's options. The 16-bit formats both
// become A1R5G5B5 unless 32 bits are forced, and the 24- and 32-bit ones become A8R8G8B8 unless 16
// bits or speed are asked for. An unknown format is widened to A8R8G8B8.
ECOLOR_FORMAT CCommonGLTexture::getBestColorFormat(ECOLOR_FORMAT format) const
{
    const auto option = [this](u32 bits) { return Driver && Driver->getOption(bits); };
    ECOLOR_FORMAT destFormat;
    switch (format) {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        destFormat = option(EDO_ALWAYS_32_BIT) ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
        break;
    case ECF_R8G8B8:
    case ECF_A8R8G8B8:
        destFormat = option(EDO_ALWAYS_16_BIT) || option(EDO_OPTIMIZED_FOR_SPEED) ? ECF_A1R5G5B5 : ECF_A8R8G8B8;
        break;
    case ECF_ALPHA8:
        destFormat = ECF_ALPHA8;
        break;
    default:
        destFormat = ECF_A8R8G8B8;
        break;
    }
    // Applied last, to the format already chosen: an R8G8B8 image with EDO_ALWAYS_16_BIT first
    // becomes A1R5G5B5 and then, with EDO_NO_ALPHA_CHANNEL, R5G6B5. ECF_ALPHA8 is left alone, as
    // it has nothing but alpha.
    if (option(EDO_NO_ALPHA_CHANNEL)) {
        if (destFormat == ECF_A1R5G5B5)
            destFormat = ECF_R5G6B5;
        else if (destFormat == ECF_A8R8G8B8)
            destFormat = ECF_R8G8B8;
    }
    return destFormat;
}

// Leaves in Image a converted copy of the source at the size to upload, or null on failure.
// ImageSize keeps the source's dimensions whatever the upload size becomes.
void CCommonGLTexture::getImageData(IImage* image)
{
    if (!image) {
        os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
        return;
    }
    ImageSize = image->getDimension();
    if (ImageSize.Width <= 0 || ImageSize.Height <= 0) {
        os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
        return;
    }
    // Without support for other sizes, or without a driver to ask, each side is rounded up on its
    // own: 600 x 300 becomes 1024 x 512.
    core::dimension2d<s32> uploadSize = ImageSize;
    if (!Driver || !Driver->queryFeature(EVDF_TEXTURE_NPOT))
        uploadSize = core::dimension2d<s32>(nextPowerOfTwo(ImageSize.Width), nextPowerOfTwo(ImageSize.Height));
    const ECOLOR_FORMAT format = getBestColorFormat(image->getColorFormat());
    // Past the side the GL takes, or past what a texture may cost while it is
    // made, both sides are halved until it fits: the texture keeps its
    // proportions and the image size its texture coordinates.
    s32 maxSide = MaxTextureSide;
    // Stays 0 if the query fails, and then the class's own limit applies alone.
    GLint glMaxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMaxSide);
    if (glMaxSide > 0 && glMaxSide < maxSide)
        maxSide = glMaxSide;
    // Rounds bits up to whole bytes: 16 bits give (16 + 7) / 8 = 2, and 24 bits give 3.
    const s64 bytesPerTexel = s64(CImage::getBitsPerPixelFromFormat(format) + 7) / 8;
    bool reduced = false;
    // With a limit of 2048, a 4096 x 1024 upload becomes 2048 x 512 in one pass. A side that
    // reaches 1 stays there while the other goes on halving, and the last condition ends the loop
    // at 1 x 1 even if the cost still does not fit.
    while ((uploadSize.Width > maxSide || uploadSize.Height > maxSide ||
            textureBuildCost(uploadSize.Width, uploadSize.Height, bytesPerTexel) > MaxTextureBytes) &&
           (uploadSize.Width > 1 || uploadSize.Height > 1)) {
        uploadSize.Width = uploadSize.Width > 1 ? uploadSize.Width / 2 : 1;
        uploadSize.Height = uploadSize.Height > 1 ? uploadSize.Height / 2 : 1;
        reduced = true;
    }
    if (reduced)
        os::Printer::log("Texture scaled down to fit the texture size limits", getName().c_str(), ELL_WARNING);
    // At equal size the constructor of CImage converts the source directly; otherwise an empty
    // image of the upload size is filled by scaling.
    if (uploadSize == ImageSize) {
        Image = new (EMH_DEFAULT) CImage(format, image);
    } else {
        Image = new (EMH_DEFAULT) CImage(format, uploadSize);
        if (Image)
            image->copyToScaling(Image);
    }
    // An image whose pixels cannot be reached is dropped here, so that the constructor sees a null
    // Image and makes no texture name.
    if (Image && !Image->lock()) {
        Image->drop();
        Image = nullptr;
    }
}

// Sends Image to the GL and sets the three format fields from the image's format. With newTexture
// it defines level 0 and sets TextureSize; otherwise it replaces the texels of a level that
// already exists. It leaves the texture bound, so callers restore the driver's binding.
void CCommonGLTexture::copyTexture(bool newTexture)
{
    glBindTexture(GL_TEXTURE_2D, TextureName);
    if (!Image) {
        os::Printer::log("No image for OpenGL texture to upload", ELL_ERROR);
        return;
    }
    const ECOLOR_FORMAT format = Image->getColorFormat();
    switch (format) {
    case ECF_A1R5G5B5: InternalFormat = GL_RGBA; PixelFormat = GL_BGRA_FORMAT; PixelType = GL_UNSIGNED_SHORT_5_5_5_1; break;
    case ECF_R5G6B5: InternalFormat = GL_RGB; PixelFormat = GL_RGB; PixelType = GL_UNSIGNED_SHORT_5_6_5; break;
    case ECF_R8G8B8: InternalFormat = GL_RGB; PixelFormat = GL_RGB; PixelType = GL_UNSIGNED_BYTE; break;
    case ECF_A8R8G8B8: InternalFormat = GL_RGBA; PixelFormat = GL_BGRA_FORMAT; PixelType = GL_UNSIGNED_BYTE; break;
    // PixelType is not set here because it is still GL_UNSIGNED_BYTE from the constructor: only
    // textures made from an alpha image reach this case.
    case ECF_ALPHA8: InternalFormat = GL_ALPHA; PixelFormat = GL_ALPHA; break;
    default: os::Printer::log("Unsupported texture format", ELL_ERROR); break;
    }

    core::dimension2d<s32> size = Image->getDimension();
    const u8* pixels = static_cast<const u8*>(Image->lock());
    // A texture stored at a power-of-two size takes the edited image scaled
    // to that size, so that the whole texture is replaced.
    CImage* scaled = nullptr;
    // A 600 x 300 image kept in a 1024 x 512 texture shows the need: sent as it is, it would
    // replace only one corner of the level. The edited image is therefore scaled to 1024 x 512
    // first.
    if (!newTexture && pixels && TextureSize.Width > 0 && !(TextureSize == size)) {
        scaled = new (EMH_DEFAULT) CImage(format, TextureSize);
        if (scaled && scaled->lock()) {
            Image->copyToScaling(scaled);
            pixels = static_cast<const u8*>(scaled->lock());
            size = TextureSize;
        }
    }
    // OpenGL ES 1.1 has no BGRA upload: the two formats stored blue first
    // are sent as RGBA, the 16-bit one with its alpha bit moved to bit 0.
    // The pixels are turned in place for the upload and back afterwards, so
    // that no second copy of the image is made.
    const GLenum sendFormat = PixelFormat == GL_BGRA_FORMAT ? GL_RGBA : PixelFormat;
    // Counts texels as one unbroken run, so the rows must follow each other without padding; the
    // unpack alignment of 1 set below rests on the same layout.
    const size_t count = size_t(size.Width) * size_t(size.Height);
    u8* sent = const_cast<u8*>(pixels);

    // With the GL's default alignment of 4, a row of three 16-bit texels (6 bytes) would be read
    // as 8 bytes and the following rows would shift. The caller's value is put back after the
    // upload.
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    if (unpack != 1)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (newTexture) {
        if ((State & ETS_MIPMAPS) && Driver && Driver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE)) {
            // Must be set before level 0 is sent, since it is the change of level 0 that makes the
            // GL build the other levels.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
            AutomaticMipmapUpdate = true;
        } else {
            AutomaticMipmapUpdate = false;
            // Runs before the pixels are turned for level 0, because it scales from Image and does
            // its own reordering; after swizzleForUpload the smaller levels would have red and
            // blue exchanged twice. It also relies on PixelFormat and PixelType having been set
            // above.
            regenerateMipMapLevels();
            glBindTexture(GL_TEXTURE_2D, TextureName);
        }
        setMinFilter((State & ETS_MIPMAPS) ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR);
        setMagFilter(ETF_LINEAR);
        if (sent)
            swizzleForUpload(sent, count);
        // OpenGL ES 1.1 wants the internal format equal to the format sent. That holds for the
        // pairs used here: RGBA with RGBA, RGB with RGB, and alpha with alpha. A null pointer
        // reserves the level without filling it.
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(sendFormat == GL_RGBA && InternalFormat == GL_RGBA ? GL_RGBA : InternalFormat),
                     size.Width, size.Height, 0, sendFormat, PixelType, sent);
        TextureSize = size;
        // regenerateMipMapLevels may already have counted its levels; only a texture without them
        // starts at 1.
        if (LevelCount == 0)
            LevelCount = 1;
    } else if (State & ETS_RENDER_TARGET) {
        // Copying the frame buffer redefined the level as RGB, which a
        // sub-image of the block's format cannot update: the block replaces
        // the level whole.
        if (sent)
            swizzleForUpload(sent, count);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(InternalFormat), size.Width, size.Height, 0, sendFormat, PixelType,
                     sent);
    } else {
        if (sent)
            swizzleForUpload(sent, count);
        // Updates the level in place, so the size sent must be the one level 0 was created with.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.Width, size.Height, sendFormat, PixelType, sent);
    }
    // Image may outlive this call and be locked again, so its pixels must return to their reported
    // format. The scaled copy is dropped below and needs no turning back.
    if (sent && !scaled)
        swizzleBack(sent, count);
    if (unpack != 1)
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);

    if (scaled)
        scaled->drop();
    forceCommitToVRAM();
    Image->unlock();
}

// Reorders texels stored blue first into what GL_RGBA expects and leaves other formats untouched.
// Bytes 0 and 2 are exchanged for 32-bit texels. The 16-bit word is rotated left by one: opaque
// red 0xFC00 becomes (0x7C00 << 1) | 1 = 0xF801.
void CCommonGLTexture::swizzleForUpload(u8* pixels, size_t count) const
{
    if (PixelFormat != GL_BGRA_FORMAT)
        return;
    if (PixelType == GL_UNSIGNED_BYTE) {
        for (size_t i = 0; i < count; ++i)
            std::swap(pixels[4 * i], pixels[4 * i + 2]);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        u16 v;
        // Copied through memcpy because the buffer is of bytes, which avoids alignment and
        // aliasing trouble.
        std::memcpy(&v, pixels + 2 * i, 2);
        v = u16(((v & 0x7FFF) << 1) | (v >> 15));
        std::memcpy(pixels + 2 * i, &v, 2);
    }
}

// The exact inverse of swizzleForUpload, valid only while PixelFormat and PixelType are unchanged
// since that call. Exchanging bytes 0 and 2 is its own inverse, so the 32-bit case reuses it; the
// 16-bit word is rotated right, and 0xF801 gives 0xFC00 again.
void CCommonGLTexture::swizzleBack(u8* pixels, size_t count) const
{
    if (PixelFormat != GL_BGRA_FORMAT)
        return;
    if (PixelType == GL_UNSIGNED_BYTE) {
        swizzleForUpload(pixels, count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        u16 v;
        std::memcpy(&v, pixels + 2 * i, 2);
        v = u16((v >> 1) | ((v & 1) << 15));
        std::memcpy(pixels + 2 * i, &v, 2);
    }
}

// Makes the levels below level 0 from the client image, each scaled from the full image rather
// than from the level before. It does nothing when the GL builds them itself or when there is no
// client image, as after the constructor has dropped its copy and before the next lock.
void CCommonGLTexture::regenerateMipMapLevels()
{
    if (AutomaticMipmapUpdate || !(State & ETS_MIPMAPS) || !Image)
        return;
    core::dimension2d<s32> size = Image->getDimension();
    // The loop below uploads before it tests, so a 1 x 1 image has to leave here or it would gain
    // a needless level 1.
    if (size.Width <= 1 && size.Height <= 1)
        return;
    // Level 1 is the largest level made here.
    const size_t levelOneTexels = size_t(size.Width > 1 ? size.Width / 2 : 1) * size_t(size.Height > 1 ? size.Height / 2 : 1);
    // One buffer serves all levels, since each later level is no larger than level 1. Reordering
    // for upload happens in this buffer, so Image itself stays unchanged.
    std::vector<u8> scratch(levelOneTexels * Image->getBytesPerPixel());
    // Levels are uploaded as RGBA bytes, as level 0 is.
    const bool rgbaBytes = PixelFormat == GL_BGRA_FORMAT && PixelType == GL_UNSIGNED_BYTE;
    const ECOLOR_FORMAT format = Image->getColorFormat();
    CImage* owner = static_cast<CImage*>(Image);
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, TextureName);
    GLint level = 0;
    do {
        // A side stops at 1 while the other goes on: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1.
        if (size.Width > 1)
            size.Width /= 2;
        if (size.Height > 1)
            size.Height /= 2;
        ++level;
        owner->copyToScaling(scratch.data(), size.Width, size.Height, format, 0);
        const size_t count = size_t(size.Width) * size_t(size.Height);
        GLenum sendFormat = PixelFormat == GL_BGRA_FORMAT ? GL_RGBA : PixelFormat;
        if (rgbaBytes) {
            for (size_t i = 0; i < count; ++i)
                std::swap(scratch[4 * i], scratch[4 * i + 2]);
        } else if (PixelFormat == GL_BGRA_FORMAT) {
            for (size_t i = 0; i < count; ++i) {
                u16 v;
                std::memcpy(&v, &scratch[2 * i], 2);
                v = u16(((v & 0x7FFF) << 1) | (v >> 15));
                std::memcpy(&scratch[2 * i], &v, 2);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, GLint(sendFormat == GL_RGBA ? GL_RGBA : InternalFormat), size.Width,
                     size.Height, 0, sendFormat, PixelType, scratch.data());
    } while (size.Width != 1 || size.Height != 1);
    // Level 0 is counted too, so the 8 x 2 example, which ends at level 3, has a LevelCount of 4.
    LevelCount = u32(level) + 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    updateParameters();
    forceCommitToVRAM();
    Image->unlock();
}

// Sends only the parameters marked dirty, and sends them to whatever texture is bound on the
// active unit, so this texture must be bound before the call.
void CCommonGLTexture::updateParameters()
{
    static const GLint filters[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                     GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
    // Any mode other than the two repeating ones becomes clamping to the edge, as OpenGL ES has no
    // GL_CLAMP.
    const auto wrap = [](u8 v) -> GLint {
        if (v == ETW_REPEAT)
            return GL_REPEAT;
        if (v == ETW_MIRRORED_REPEAT)
            return GLint(GL_MIRRORED_REPEAT_MODE);
        return GL_CLAMP_TO_EDGE;
    };
    // The table index is the filter's value; a value of 6 or more falls back to entry 1,
    // GL_LINEAR.
    if (State & ETS_MIN_FILTER_DIRTY)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filters[MinFilter < 6 ? MinFilter : 1]);
    if (State & ETS_MAG_FILTER_DIRTY)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filters[MagFilter < 6 ? MagFilter : 1]);
    if (State & ETS_WRAP_S_DIRTY)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(WrapS));
    if (State & ETS_WRAP_T_DIRTY)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(WrapT));
    // The request is held to the driver's maximum: 16 on a driver that allows 8 is sent as 8.
    if ((State & ETS_ANISOTROPY_DIRTY) && Driver && Driver->AnisotropyExtension)
        glTexParameterf(GL_TEXTURE_2D, GL_MAX_ANISOTROPY,
                        MaxAnisotropy < Driver->MaxAnisotropy ? MaxAnisotropy : Driver->MaxAnisotropy);
    if (State & ETS_LOD_BIAS_DIRTY)
        glTexEnvf(GL_FILTER_CONTROL, GL_LOD_BIAS, LODBias);
    // Clears all the marks at once, including the one for anisotropy when the extension is absent
    // and nothing was sent.
    State &= ~u32(ETS_DIRTY_MASK);
}

void CCommonGLTexture::forceCommitToVRAM()
{
    // Draws one point that changes nothing, so that the library takes the
    // texture now rather than at its first use; every state touched is put back.
    GLint clientUnit = GL_TEXTURE0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
    const GLboolean normalArray = glIsEnabled(GL_NORMAL_ARRAY);
    const GLboolean colorArray = glIsEnabled(GL_COLOR_ARRAY);
    const GLboolean vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    GLint units = 1;
    // Units are capped at 8 to match texArray, which holds one saved flag for each.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    if (units > 8)
        units = 8;
    bool texArray[8] = {false};
    void* texPointer = nullptr;
    GLint texSize = 4, texType = GL_FLOAT, texStride = 0;
    // Counts down so that unit 0 is the last one selected; the pointer queries and the draw below
    // depend on that. Higher units are switched off because their arrays could be too short or
    // stale for this draw.
    for (GLint u = units - 1; u >= 0; --u) {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + u));
        texArray[u] = glIsEnabled(GL_TEXTURE_COORD_ARRAY) != 0;
        if (u > 0 && texArray[u])
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // The client unit is now 0.
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &texPointer);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &texSize);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &texType);
    glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &texStride);
    if (!texArray[0])
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (normalArray)
        glDisableClientState(GL_NORMAL_ARRAY);
    if (colorArray)
        glDisableClientState(GL_COLOR_ARRAY);
    if (!vertexArray)
        glEnableClientState(GL_VERTEX_ARRAY);

    GLint arrayBuffer = 0, elementBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    // With a buffer bound, the address of the client array given below would be taken as an offset
    // into that buffer.
    if (arrayBuffer)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (elementBuffer)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    void* vertexPointer = nullptr;
    GLint vSize = 4, vType = GL_FLOAT, vStride = 0;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &vertexPointer);
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &vSize);
    glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &vType);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &vStride);
    const GLboolean texture2D = glIsEnabled(GL_TEXTURE_2D);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    GLint blendSrc = GL_ONE, blendDst = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &blendSrc);
    glGetIntegerv(GL_BLEND_DST, &blendDst);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The source is multiplied by 0 and the destination by 1, so the point leaves the colours as
    // they were; with the depth mask off it writes no depth either.
    glBlendFunc(GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    // The same two shorts serve as position and texture coordinate. The GL reads client arrays at
    // the draw, so they must still exist then.
    static const GLshort point[2] = {0, 0};
    glVertexPointer(2, GL_SHORT, 0, point);
    glTexCoordPointer(2, GL_SHORT, 0, point);
    glDrawArrays(GL_POINTS, 0, 1);

    glDepthMask(depthMask);
    glBlendFunc(GLenum(blendSrc), GLenum(blendDst));
    if (!blend)
        glDisable(GL_BLEND);
    if (!texture2D)
        glDisable(GL_TEXTURE_2D);
    glVertexPointer(vSize, GLenum(vType), vStride, vertexPointer);
    glTexCoordPointer(texSize, GLenum(texType), texStride, texPointer);
    if (arrayBuffer)
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
    if (elementBuffer)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBuffer));
    if (!vertexArray)
        glDisableClientState(GL_VERTEX_ARRAY);
    if (colorArray)
        glEnableClientState(GL_COLOR_ARRAY);
    if (normalArray)
        glEnableClientState(GL_NORMAL_ARRAY);
    // Unit 0 is still the selected client unit here, so its flag has to be restored before the
    // loop selects others. The caller's client unit is set last for the same reason.
    if (!texArray[0])
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    for (GLint u = 1; u < units; ++u) {
        if (texArray[u]) {
            glClientActiveTexture(GLenum(GL_TEXTURE0 + u));
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GLenum(clientUnit));
}

// Attaches the texture to a temporary framebuffer object, reads level 0 as RGBA and scales it into
// Image. It returns false, leaving the client image as it was made, when the functions are
// missing, the texture is alpha only or the attachment is incomplete; lock carries on in either
// case.
bool CCommonGLTexture::readBack()
{
    const SFramebufferFunctions& fb = framebufferFunctions();
    if (!fb.ok || !TextureName || !Image || PixelFormat == GL_ALPHA || TextureSize.Width <= 0)
        return false;
    GLint previousFramebuffer = 0;
    glGetIntegerv(0x8CA6 /* GL_FRAMEBUFFER_BINDING_OES */, &previousFramebuffer);
    GLuint fbo = 0;
    fb.gen(1, &fbo);
    fb.bind(0x8D40 /* GL_FRAMEBUFFER_OES */, fbo);
    fb.attach(0x8D40, 0x8CE0 /* GL_COLOR_ATTACHMENT0_OES */, GL_TEXTURE_2D, TextureName, 0);
    bool ok = fb.status(0x8D40) == 0x8CD5 /* GL_FRAMEBUFFER_COMPLETE_OES */;
    if (ok) {
        std::vector<u8> rgba(size_t(TextureSize.Width) * size_t(TextureSize.Height) * 4);
        GLint pack = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
        // Rows of 4-byte texels are always a multiple of 4 bytes, so this alignment adds no
        // padding and the buffer size above is exact.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, TextureSize.Width, TextureSize.Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, pack);
        // Texture rows are stored from the first image row on.
        CImage level(ECF_A8R8G8B8, TextureSize);
        u8* dst = static_cast<u8*>(level.lock());
        ok = dst != nullptr;
        for (size_t i = 0; ok && i < rgba.size() / 4; ++i) {
            // Turns RGBA bytes into the blue-first order of A8R8G8B8. A texture without an alpha
            // channel gets 255, fully opaque.
            dst[4 * i] = rgba[4 * i + 2];
            dst[4 * i + 1] = rgba[4 * i + 1];
            dst[4 * i + 2] = rgba[4 * i];
            dst[4 * i + 3] = (InternalFormat == GL_RGB) ? 255 : rgba[4 * i + 3];
        }
        // Converted channel by channel (never premultiplied), whatever the
        // client image's format.
        if (ok)
            level.copyToScaling(Image->lock(), Image->getDimension().Width, Image->getDimension().Height,
                                Image->getColorFormat(), Image->getPitch());
    }
    // Done on success and failure alike, so that later drawing goes to the framebuffer that was
    // bound before and the temporary object is not leaked.
    fb.bind(0x8D40, GLuint(previousFramebuffer));
    fb.del(1, &fbo);
    return ok;
}

// Returns the client pixels, making Image on the first call and reusing it afterwards, so earlier
// edits are still in it. The result is null when no image could be allocated. A read-only request
// is remembered until the next unlock, which then skips the upload.
void* CCommonGLTexture::lock(bool readOnly)
{
    ReadOnlyLock |= readOnly;
    if (!Image) {
        // The block is in the format the texture reports, so that callers
        // that read it by getColorFormat and getPitch (colour keys, normal
        // maps) see what they expect, and unlocking sends it back unchanged
        // in kind; other textures lock as A8R8G8B8.
        ECOLOR_FORMAT format = ECF_A8R8G8B8;
        const ECOLOR_FORMAT reported = getColorFormat();
        if (PixelFormat == GL_ALPHA)
            format = ECF_ALPHA8;
        else if (reported == ECF_A1R5G5B5 || reported == ECF_R5G6B5 || reported == ECF_R8G8B8)
            format = reported;
        // A texture scaled down to fit the size limits locks at the size it
        // was uploaded at, not at its image's.
        const bool reduced = TextureSize.Width > 0 &&
                             (TextureSize.Width < ImageSize.Width || TextureSize.Height < ImageSize.Height);
        Image = new (EMH_DEFAULT) CImage(format, reduced ? TextureSize : ImageSize);
        if (!Image)
            return nullptr;
        // The texels come back from the texture where the library can read
        // them, so that editing a locked texture keeps what it showed.
        readBack();
    }
    // A render target's rows are kept in the library's order (bottom row
    // first) and turned top row first for the caller while it is locked.
    if ((State & ETS_RENDER_TARGET) && !ClientRowsFlipped) {
        // The flag makes the turn happen once per lock and unlock pair; a second lock before the
        // unlock would otherwise put the rows upside down again.
        flipClientRows();
        ClientRowsFlipped = true;
    }
    void* pixels = Image->lock();
    Locked = pixels != nullptr;
    return pixels;
}

// Exchanges row i with row height - 1 - i in place, through a buffer of one row. With five rows, 0
// and 4 and then 1 and 3 change places and row 2 stays. Running it twice restores the image, so
// lock and unlock share it.
void CCommonGLTexture::flipClientRows()
{
    u8* pixels = static_cast<u8*>(Image->lock());
    const u32 pitch = Image->getPitch();
    const s32 height = Image->getDimension().Height;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, TextureName);
    std::vector<u8> row(pitch);
    for (s32 i = 0; pixels && i < height / 2; ++i) {
        u8* a = pixels + size_t(i) * pitch;
        u8* b = pixels + size_t(height - 1 - i) * pitch;
        std::memcpy(row.data(), a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, row.data(), pitch);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    Image->unlock();
}

void CCommonGLTexture::unlock()
{
    if (!Image)
        return;
    Locked = false;
    Image->unlock();
    // Back to the library's row order, as kept and as uploaded.
    if (ClientRowsFlipped) {
        // Happens before the read-only test, because the kept image must return to the library's
        // row order even when nothing is uploaded.
        flipClientRows();
        ClientRowsFlipped = false;
    }
    if (ReadOnlyLock) {
        ReadOnlyLock = false;
        return;
    }
    // copyTexture binds this texture, so the driver's binding is noted before it and restored
    // after it. Image is kept for the next lock and released by the destructor.
    rememberBinding();
    copyTexture(false);
    restoreBinding();
    ReadOnlyLock = false;
}

// The base answer is fixed; COpenGLESTexture overrides it with one derived from the GL formats,
// and lock uses that override through the virtual call.
ECOLOR_FORMAT CCommonGLTexture::getColorFormat() const { return ECF_A8R8G8B8; }

void CCommonGLTexture::setIsRenderTarget(bool isTarget)
{
    if (isTarget)
        State |= ETS_RENDER_TARGET;
    else
        State &= ~u32(ETS_RENDER_TARGET);
}

// Only sets the viewport to the texture's size. Drawing still goes to the current frame buffer,
// and unbindRTT copies the result from there.
void CCommonGLTexture::bindRTT()
{
    const core::dimension2d<s32>& size = getSize();
    glViewport(0, 0, size.Width, size.Height);
}

// Copies the lower left part of the frame buffer into level 0 as RGB, so it has to run after the
// drawing and before that area is cleared or drawn over. The texture is left bound. With a
// framebuffer object there would be nothing to copy.
void CCommonGLTexture::unbindRTT()
{
    if (FrameBufferName)
        return;
    const core::dimension2d<s32>& size = getSize();
    glBindTexture(GL_TEXTURE_2D, TextureName);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, size.Width, size.Height, 0);
}

CCommonGLTexture::CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), ImageSize(0, 0), Driver(driver), Image(nullptr), TextureName(0), TextureName2(0),
      InternalFormat(GL_RGBA), PixelFormat(GL_BGRA_FORMAT), PixelType(GL_UNSIGNED_BYTE), FrameBufferName(0),
      DepthTextureName(0), StencilTextureName(0), AutomaticMipmapUpdate(false), HasDepth(false), ReadOnlyLock(false),
      ClientRowsFlipped(false), LevelCount(0), TextureSize(0, 0), RememberedTexture(nullptr), RememberedUnit(0)
{
    rememberBinding();
    setMinFilter(ETF_NEAREST);
    setMagFilter(ETF_NEAREST);
    State |= ETS_MIN_FILTER_DIRTY | ETS_MAG_FILTER_DIRTY;
    setMaxAnisotropy(1.0f);
    setWrapS(ETW_REPEAT);
    setWrapT(ETW_REPEAT);
    if (Driver && Driver->getOption(EDO_CREATE_MIP_MAPS))
        State |= ETS_MIPMAPS;

    u8 head[8];
    // The header is eight bytes, "BTEX" followed by "pvr" and its terminating zero, which the
    // second comparison includes. The PVR data starts right after it, hence the offset of 8.
    if (file && file->read(head, 8) == 8 && std::memcmp(head, "BTEX", 4) == 0 && std::memcmp(head + 4, "pvr", 4) == 0) {
        // A file with one level must not keep a mipmap filter: the GL treats a texture lacking the
        // levels its filter needs as incomplete and does not sample it.
        if (loadPVR(file, 8) && LevelCount <= 1)
            State &= ~u32(ETS_MIPMAPS);
    }
    if (TextureName) {
        setMagFilter(ETF_LINEAR);
        setMinFilter((State & ETS_MIPMAPS) ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR);
        // Relies on loadPVR leaving the new texture bound when it succeeds.
        updateParameters();
        forceCommitToVRAM();
    }
    restoreBinding();
}

// Reads the whole payload, validates its layout and uploads each level. The members describing the
// texture are filled only at the end, so a failure leaves TextureName at 0 and the constructor
// skips its last steps.
bool CCommonGLTexture::loadPVR(io::IReadFile* file, long payloadOffset)
{
    // The levels of the largest texture taken (4096 a side, four bytes a
    // texel, with its mipmaps) fit in the texture cost cap.
    const s64 length = s64(file->getSize()) - payloadOffset;
    // Both limits are checked before the buffer is allocated, so neither a truncated file nor an
    // oversized one reaches the conversion to size_t or the read.
    if (length < s64(PVRHeaderSize) || length > MaxTextureBytes)
        return false;
    std::vector<u8> data(size_t(length), 0);
    if (!file->seek(payloadOffset) || file->read(data.data(), u32(length)) != s32(length))
        return false;

    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Levels decoded in software take four bytes a texel.
    if (maxSize <= 0 || maxSize > MaxTextureSide)
        maxSize = MaxTextureSide;
    SNativeTextureLayout layout;
    if (!readNativeTextureLayout(data.data(), u64(length), maxSize > 0 ? u32(maxSize) : 0, layout))
        return false;
    const SPVRType* type = nullptr;
    for (const SPVRType& t : PVRTypes)
        if (t.type == layout.pixelType)
            type = &t;
    if (!type)
        return false;
    const u32 width = layout.width;
    const u32 height = layout.height;
    // The number of levels after the first, so the layout must hold at least one. Three levels
    // give 2, the loop runs from 0 to 2, and LevelCount becomes 3.
    const u32 mipCount = u32(layout.levels.size()) - 1;

    const bool alpha = layout.alpha;
    GLenum internalFormat = type->internalFormat;
    if (type->compressed)
        internalFormat = type->type == 24 ? (alpha ? GL_PVRTC_2BPP_RGBA : GL_PVRTC_2BPP_RGB)
                                          : (alpha ? GL_PVRTC_4BPP_RGBA : GL_PVRTC_4BPP_RGB);
    // Without the extension each PVRTC level is expanded to RGBA bytes, so the texture still loads
    // at the price of four bytes a texel.
    const bool decodeInSoftware = type->compressed && !hasPVRTCSupport();
    const bool bgra16 = type->pixelFormat == GL_BGRA_FORMAT;

    // The checks below read glGetError to decide success, and an older error would make a good
    // file fail.
    drainGLErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return false;
    glBindTexture(GL_TEXTURE_2D, name);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return false;
    }
    GLint unpack = 4;
    // Levels read from the file have unpadded rows, and small mipmap levels are often narrower
    // than the default alignment of 4 bytes.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    if (unpack != 1)
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    bool ok = true;
    std::vector<u8> converted;
    for (u32 level = 0; level <= mipCount && ok; ++level) {
        const SNativeTextureLevel& lv = layout.levels[level];
        const u32 w = lv.width, hgt = lv.height;
        const u64 levelBytes = lv.bytes;
        const u8* levelData = data.data() + lv.offset;
        if (decodeInSoftware) {
            converted.assign(size_t(w) * hgt * 4, 0);
            // A failed decode skips the upload and ends the loop, after which the unfinished
            // texture is deleted.
            ok = decodePVRTC(levelData, u32(levelBytes), w, hgt, type->type == 24, converted.data());
            if (ok)
                glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA, GLsizei(w), GLsizei(hgt), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, converted.data());
        } else if (type->compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), internalFormat, GLsizei(w), GLsizei(hgt), 0,
                                   GLsizei(levelBytes), levelData);
        } else if (bgra16) {
            // 1-5-5-5 words with the alpha on top become 5-5-5-1 RGBA words.
            converted.resize(size_t(levelBytes));
            // The word is put together low byte first and written back the same way. Opaque green
            // 0x83E0 becomes (0x03E0 << 1) | 1 = 0x07C1, stored as C1 07.
            for (u64 i = 0; i + 1 < levelBytes; i += 2) {
                const u16 v = u16(levelData[i] | (levelData[i + 1] << 8));
                const u16 r = u16(((v & 0x7FFF) << 1) | (v >> 15));
                converted[size_t(i)] = u8(r);
                converted[size_t(i) + 1] = u8(r >> 8);
            }
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(type->internalFormat), GLsizei(w), GLsizei(hgt), 0,
                         GL_RGBA, type->pixelType, converted.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(type->internalFormat), GLsizei(w), GLsizei(hgt), 0,
                         type->pixelFormat, type->pixelType, levelData);
        }
        // Checked after each level, so a level the GL refuses stops the loading and no partly
        // filled texture is kept.
        if (ok && glGetError() != GL_NO_ERROR) {
            if (type->compressed && w != hgt)
                os::Printer::log("glCompressedTexImage2D failed possibly because the texture is not square",
                                 ELL_ERROR);
            ok = false;
        }
    }
    if (unpack != 1)
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    // The unpack alignment is already restored by now, so both outcomes leave it as the caller had
    // it.
    if (!ok) {
        ImageSize = core::dimension2d<s32>(0, 0);
        glDeleteTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, 0);
        return false;
    }
    ImageSize = core::dimension2d<s32>(s32(width), s32(height));
    TextureSize = ImageSize;
    // Records what was really uploaded: after software decoding the texture is plain RGBA, and
    // getColorFormat then reports A8R8G8B8 rather than a compressed kind.
    if (decodeInSoftware) {
        InternalFormat = GL_RGBA;
        PixelFormat = GL_RGBA;
        PixelType = GL_UNSIGNED_BYTE;
    } else {
        InternalFormat = internalFormat;
        PixelFormat = type->compressed ? internalFormat : type->pixelFormat;
        PixelType = type->pixelType;
    }
    LevelCount = mipCount + 1;
    TextureName = name;
    return true;
}

CCommonGLTexture::CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver,
                                   bool useDepth)
    : ITexture(name), ImageSize(size), Driver(driver), Image(nullptr), TextureName(0), TextureName2(0),
      InternalFormat(GL_RGBA), PixelFormat(GL_RGBA), PixelType(GL_UNSIGNED_BYTE), FrameBufferName(0),
      DepthTextureName(0), StencilTextureName(0), AutomaticMipmapUpdate(false), HasDepth(useDepth),
      ReadOnlyLock(false), ClientRowsFlipped(false), LevelCount(1), TextureSize(size), RememberedTexture(nullptr),
      RememberedUnit(0)
{
    // Makes lock and unlock turn the rows, and makes copyTexture replace the level whole instead
    // of updating it.
    State |= ETS_RENDER_TARGET;
    rememberBinding();
    if (HasDepth) {
        glGenTextures(1, &DepthTextureName);
        glBindTexture(GL_TEXTURE_2D, DepthTextureName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const bool packed = Driver && (Driver->hasExtension(CCommonGLExtensionHandler::ZOZ_EXT_packed_depth_stencil) ||
                                       Driver->hasExtension(CCommonGLExtensionHandler::ZOZ_OES_packed_depth_stencil));
        // A packed texture holds depth and stencil together, so both names are set to the same
        // object, and code that deletes them has to compare the two.
        if (packed) {
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(GL_DEPTH_STENCIL_FORMAT), size.Width, size.Height, 0,
                         GL_DEPTH_STENCIL_FORMAT, GL_UNSIGNED_INT_24_8_TYPE, nullptr);
            StencilTextureName = DepthTextureName;
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(GL_DEPTH_COMPONENT24_FORMAT), size.Width, size.Height, 0,
                         GL_DEPTH_COMPONENT_FORMAT, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    setWrapS(ETW_CLAMP);
    setWrapT(ETW_CLAMP);
    glGenTextures(1, &TextureName);
    glBindTexture(GL_TEXTURE_2D, TextureName);
    // The null pointer reserves storage of the target's size without contents; the texels are
    // undefined until something is drawn and copied in.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(InternalFormat), size.Width, size.Height, 0, PixelFormat, PixelType, nullptr);
    glGetError();

    // No framebuffer object: the texture is filled by copying the frame buffer.
    os::Printer::log("FBO error", ELL_ERROR);
    char names[96];
    std::snprintf(names, sizeof names, "FBO=%u, Color=%u, Depth=%u, Stencil=%u", FrameBufferName, TextureName,
                  DepthTextureName, StencilTextureName);
    os::Printer::print(names);
    if (DepthTextureName)
        glDeleteTextures(1, &DepthTextureName);
    // The names are compared before they are zeroed, so a shared packed texture is deleted once.
    // Zeroing them afterwards keeps the destructor from deleting names the GL may have given out
    // again.
    if (StencilTextureName && StencilTextureName != DepthTextureName)
        glDeleteTextures(1, &StencilTextureName);
    FrameBufferName = 0;
    DepthTextureName = 0;
    StencilTextureName = 0;
    restoreBinding();
}

// Deletes the GL names that are still set and releases the client image if a lock left one. A name
// of 0 means the texture was never made or is already gone. The context must be current for the
// deletions to take effect.
CCommonGLTexture::~CCommonGLTexture()
{
    if (DepthTextureName && HasDepth)
        glDeleteTextures(1, &DepthTextureName);
    if (StencilTextureName && StencilTextureName != DepthTextureName)
        glDeleteTextures(1, &StencilTextureName);
    if (TextureName)
        glDeleteTextures(1, &TextureName);
    if (TextureName2)
        glDeleteTextures(1, &TextureName2);
    if (Image)
        Image->drop();
}

// Derives the format from the GL fields, so the answer changes with them after an upload. GL_RGBA
// with GL_UNSIGNED_SHORT_5_5_5_1, for example, reports A1R5G5B5, and lock then makes its block in
// that format.
ECOLOR_FORMAT COpenGLESTexture::getColorFormat() const
{
    if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_SHORT_5_6_5)
        return ECF_R5G6B5;
    if (InternalFormat == GL_RGB && PixelType == GL_UNSIGNED_BYTE)
        return ECF_R8G8B8;
    if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_SHORT_5_5_5_1)
        return ECF_A1R5G5B5;
    if (InternalFormat == GL_RGBA && PixelType == GL_UNSIGNED_BYTE)
        return ECF_A8R8G8B8;
    if (InternalFormat == GL_ALPHA)
        return ECF_ALPHA8;
    // Any other kind (PVRTC, luminance, 4-4-4-4) is none of the six image
    // formats; 7 is the largest value the enumeration can hold.
    return ECOLOR_FORMAT(7);
}

} // namespace video
} // namespace zoz
