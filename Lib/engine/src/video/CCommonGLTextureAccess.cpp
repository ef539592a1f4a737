/*
 * Lets code that holds a plain ITexture pointer reach the operations of the GL texture class. The
 * hooks cast at run time and do nothing for a null pointer or a texture of another class, while
 * the two state queries read the texture's state bits without a cast. The create functions return
 * a new object.
 */
#include "CCommonGLTextureAccess.h"

#include "CCommonGLDriver.h"
#include "IImage.h"
#include "ITexture.h"
#include "SVudoredeCreationParameters.h"


#include "COpenGLESTexture.h"

namespace zoz {
namespace video {

const core::dimension2d<s32>& glParamsWindowSize(const SVudoredeCreationParameters& params)
{
    return params.WindowSize;
}

bool glParamsField8(const SVudoredeCreationParameters& params) { return params.RendererFlag; }

// One set bit within the dirty mask is enough; a null texture counts as unchanged.
bool glTextureParametersChanged(ITexture* texture)
{
    return texture && (texture->getState() & ETS_DIRTY_MASK) != 0;
}

bool glTextureIsFlipped(const ITexture* texture)
{
    return texture && (texture->getState() & ETS_RENDER_TARGET) != 0;
}

// Zero is also GL's name for the default texture, so binding the result for a null or foreign
// pointer unbinds the unit's own texture.
GLuint glTextureName(ITexture* texture)
{
    auto* t = dynamic_cast<CCommonGLTexture*>(texture);
    return t ? t->getOpenGLTextureName() : 0;
}

void glTextureUpdateParameters(ITexture* texture)
{
    if (auto* t = dynamic_cast<CCommonGLTexture*>(texture))
        t->updateParameters();
}

void glTextureBindRTT(ITexture* texture)
{
    if (auto* t = dynamic_cast<CCommonGLTexture*>(texture))
        t->bindRTT();
}

void glTextureUnbindRTT(ITexture* texture)
{
    if (auto* t = dynamic_cast<CCommonGLTexture*>(texture))
        t->unbindRTT();
}

void glTextureSetIsRenderTarget(ITexture* texture, bool on)
{
    if (auto* t = dynamic_cast<CCommonGLTexture*>(texture))
        t->setIsRenderTarget(on);
}

ITexture* createGLESTextureFromImage(IImage* image, const c8* name, CCommonGLDriver* driver, bool releaseImage)
{
    return new COpenGLESTexture(image, name, driver, releaseImage);
}

ITexture* createGLESTextureFromFile(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
{
    // A native file that could not be loaded leaves no texture behind, so it
    // never enters the texture table.
    COpenGLESTexture* texture = new COpenGLESTexture(file, name, driver);
    // Validity can only be checked after construction, so the half-made object is dropped here and
    // callers have just null to test for.
    if (!texture->isValid()) {
        texture->drop();
        return nullptr;
    }
    return texture;
}

ITexture* createGLESRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver)
{
    return new COpenGLESTexture(size, name, driver);
}


} // namespace video
} // namespace zoz
