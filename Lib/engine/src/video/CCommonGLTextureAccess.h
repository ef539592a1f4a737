#pragma once

// What the GL driver needs of its textures (binding names, sampler updates,
// render-target hooks), kept in one place so the driver does not depend on
// how the texture class stores them.

#include "zozTypes.h"

#include <GLES/gl.h>

namespace zoz {
struct SVudoredeCreationParameters;
namespace io { class IReadFile; }
namespace core { template <class T> class dimension2d; }
namespace video {

class ITexture;
class IImage;
class CCommonGLDriver;

/// The GL texture object name of a texture of this driver (0 when none).
GLuint glTextureName(ITexture* texture);
/// Whether sampler values still have to be sent.
bool glTextureParametersChanged(ITexture* texture);
/// Sends the changed sampler values (the texture must be bound).
void glTextureUpdateParameters(ITexture* texture);
void glTextureBindRTT(ITexture* texture);
void glTextureUnbindRTT(ITexture* texture);
void glTextureSetIsRenderTarget(ITexture* texture, bool on);
/// Whether the texture's rows are stored bottom up (render targets filled by
/// copying the frame buffer).
bool glTextureIsFlipped(const ITexture* texture);

/// A GL texture of the OpenGL ES driver made from an image.
/// With `releaseImage` the caller's reference on the image is handed over.
ITexture* createGLESTextureFromImage(IImage* image, const c8* name, CCommonGLDriver* driver,
                                     bool releaseImage = false);
/// A GL texture of the OpenGL ES driver read from a native texture file.
ITexture* createGLESTextureFromFile(io::IReadFile* file, const c8* name, CCommonGLDriver* driver);
/// A render-target texture of the OpenGL ES driver.
ITexture* createGLESRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver);

const core::dimension2d<s32>& glParamsWindowSize(const SVudoredeCreationParameters& params);
bool glParamsField8(const SVudoredeCreationParameters& params);

} // namespace video
} // namespace zoz
