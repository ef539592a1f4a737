#pragma once

// GL textures of the OpenGL ES 1.1 driver family: made from a software image,
// from a native texture file ("BTEX" with a PVR payload), or as a render
// target filled by copying the frame buffer.

#include "IImage.h"
#include "ITexture.h"

#include <GLES/gl.h>

namespace zoz {
namespace io {
class IReadFile;
} // namespace io
namespace video {

class CCommonGLDriver;

/// The longest side of a texture made from an image, below what the GL takes
/// when that is less: larger images are scaled down.
const s32 MaxTextureSide = 4096;
/// What a texture made from an image may cost while it is made: its client
/// image, the scratch block of its mipmaps and the GL's storage of its levels
/// (counted as 32-bit texels). Larger images are scaled down to fit: 4096 x
/// 2048 texels fit, four times the largest texture of the handhelds.
const s64 MaxTextureBytes = s64(96) << 20;

/// The bytes a texture of the size and bytes per texel costs while it is made.
s64 textureBuildCost(s64 width, s64 height, s64 bytesPerTexel);

class CCommonGLTexture : public ITexture {
public:
    /// From an image: converted, scaled where the device needs it or where it
    /// is past the side and cost caps, uploaded. With `releaseImage` the
    /// caller's reference on the image is dropped as soon as it has been
    /// converted, before the upload.
    CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver, bool releaseImage = false);
    /// From a native texture file; invalid when the file is not a usable one.
    CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver);
    /// A render target of the size.
    CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver, bool useDepth);
    ~CCommonGLTexture() override;

    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return ImageSize; }
    /// While locked, the size of the locked block; otherwise the image size
    /// (the two differ only for a texture scaled down to fit the size limits,
    /// whose block is kept after a lock at the size it was uploaded at).
    const core::dimension2d<s32>& getSize() const override { return Locked && Image ? Image->getDimension() : ImageSize; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_COMMON_GL; }
    ECOLOR_FORMAT getColorFormat() const override;
    u32 getPitch() const override { return Image ? Image->getPitch() : 0; }
    void regenerateMipMapLevels() override;

    bool isValid() const { return TextureName != 0; }
    GLuint getOpenGLTextureName() const { return TextureName; }
    /// Sends the sampler values marked as changed to the bound texture.
    void updateParameters();
    void setIsRenderTarget(bool isTarget);
    void bindRTT();
    void unbindRTT();

    /// GL formats of the texture as uploaded.
    GLenum getInternalFormat() const { return InternalFormat; }
    GLenum getPixelFormat() const { return PixelFormat; }
    GLenum getPixelType() const { return PixelType; }
    /// Number of levels uploaded (level 0 included).
    u32 getLevelCount() const { return LevelCount; }
    /// Size of level 0 as uploaded (power-of-two scaled where needed).
    const core::dimension2d<s32>& getTextureSize() const { return TextureSize; }

    /// Whether the graphics library decodes PVRTC itself; otherwise PVRTC
    /// levels are decoded to RGBA in software before the upload.
    static bool hasPVRTCSupport();

protected:
    void getImageData(IImage* image);
    /// Turns the pixels of a client image of the size and format between
    /// the client's byte order and the order sent to the GL, in place.
    void swizzleForUpload(u8* pixels, size_t count) const;
    void swizzleBack(u8* pixels, size_t count) const;
    ECOLOR_FORMAT getBestColorFormat(ECOLOR_FORMAT format) const;
    void copyTexture(bool newTexture);
    void forceCommitToVRAM();
    bool loadPVR(io::IReadFile* file, long payloadOffset);
    /// Reads level 0 back into the client image; false when the library cannot.
    bool readBack();
    void rememberBinding();
    /// Swaps the client image's rows top for bottom.
    void flipClientRows();
    void restoreBinding();

    core::dimension2d<s32> ImageSize;
    CCommonGLDriver* Driver;
    IImage* Image;
    GLuint TextureName;
    GLuint TextureName2;
    GLenum InternalFormat;
    GLenum PixelFormat;
    GLenum PixelType;
    GLuint FrameBufferName;
    GLuint DepthTextureName;
    GLuint StencilTextureName;
    bool AutomaticMipmapUpdate;
    bool HasDepth;
    bool ReadOnlyLock;
    /// Between a lock that handed out the client image and its unlock.
    bool Locked = false;
    /// The client image of a render target is turned top row first (locked).
    bool ClientRowsFlipped;
    u32 LevelCount;
    core::dimension2d<s32> TextureSize;
    ITexture* RememberedTexture;
    u32 RememberedUnit;
};

/// The texture class that the OpenGL ES driver creates.
class COpenGLESTexture : public CCommonGLTexture {
public:
    COpenGLESTexture(IImage* image, const c8* name, CCommonGLDriver* driver, bool releaseImage = false)
        : CCommonGLTexture(image, name, driver, releaseImage) {}
    COpenGLESTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
        : CCommonGLTexture(file, name, driver) {}
    COpenGLESTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver)
        : CCommonGLTexture(size, name, driver, false) {}

    E_DRIVER_TYPE getDriverType() const override { return EDT_OGLES1_DRIVER; }
    ECOLOR_FORMAT getColorFormat() const override;
};

} // namespace video
} // namespace zoz
