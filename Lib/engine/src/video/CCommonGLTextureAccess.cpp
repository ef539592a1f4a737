#include "CCommonGLTextureAccess.h"

#include "CCommonGLDriver.h"
#include "IImage.h"
#include "ITexture.h"
#include "SVudoredeCreationParameters.h"

#include <vector>

#if __has_include("COpenGLESTexture.h")
#include "COpenGLESTexture.h"
#define ZOZ_HAVE_GLES_TEXTURE 1
#endif

namespace zoz {
namespace video {

const core::dimension2d<s32>& glParamsWindowSize(const SVudoredeCreationParameters& params)
{
    return params.WindowSize;
}

bool glParamsField8(const SVudoredeCreationParameters& params) { return params.RendererFlag; }

bool glTextureParametersChanged(ITexture* texture)
{
    return texture && (texture->getState() & ETS_DIRTY_MASK) != 0;
}

bool glTextureIsFlipped(const ITexture* texture)
{
    return texture && (texture->getState() & ETS_RENDER_TARGET) != 0;
}

#ifdef ZOZ_HAVE_GLES_TEXTURE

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

ITexture* createGLESTextureFromImage(IImage* image, const c8* name, CCommonGLDriver* driver)
{
    return new COpenGLESTexture(image, name, driver);
}

ITexture* createGLESTextureFromFile(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
{
    return new COpenGLESTexture(file, name, driver);
}

ITexture* createGLESRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver)
{
    return new COpenGLESTexture(size, name, driver);
}

#else

namespace {

// Stand-in: the real GL texture (made by the texture subsystem) converts the
// image to the format the options choose, scales it where the device needs
// it, uploads mipmaps, keeps the sampler state and fills render targets. This
// one uploads 32-bit images as RGBA with linear filtering and nothing more.
class CStandInGLESTexture : public ITexture {
public:
    CStandInGLESTexture(IImage* image, const c8* name) : ITexture(name)
    {
        if (!image)
            return;
        Size = image->getDimension();
        glGenTextures(1, &Name);
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, Name);
        std::vector<u8> rgba(static_cast<size_t>(Size.Width) * Size.Height * 4);
        for (s32 y = 0; y < Size.Height; ++y)
            for (s32 x = 0; x < Size.Width; ++x) {
                const SColor c = image->getPixel(x, y);
                u8* p = &rgba[(static_cast<size_t>(y) * Size.Width + x) * 4];
                p[0] = static_cast<u8>(c.getRed());
                p[1] = static_cast<u8>(c.getGreen());
                p[2] = static_cast<u8>(c.getBlue());
                p[3] = static_cast<u8>(c.getAlpha());
            }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, Size.Width, Size.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        State &= ~static_cast<u32>(ETS_DIRTY_MASK);
    }
    ~CStandInGLESTexture() override
    {
        if (Name)
            glDeleteTextures(1, &Name);
    }
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return EDT_OGLES1_DRIVER; }
    ECOLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override { return static_cast<u32>(Size.Width) * 4; }
    void regenerateMipMapLevels() override {}

    GLuint Name = 0;
    core::dimension2d<s32> Size;
};

} // namespace

GLuint glTextureName(ITexture* texture)
{
    auto* t = dynamic_cast<CStandInGLESTexture*>(texture);
    return t ? t->Name : 0;
}

void glTextureUpdateParameters(ITexture*) {}
void glTextureBindRTT(ITexture*) {}
void glTextureUnbindRTT(ITexture*) {}
void glTextureSetIsRenderTarget(ITexture*, bool) {}

ITexture* createGLESTextureFromImage(IImage* image, const c8* name, CCommonGLDriver*)
{
    return new CStandInGLESTexture(image, name);
}

ITexture* createGLESTextureFromFile(io::IReadFile*, const c8*, CCommonGLDriver*) { return nullptr; }

ITexture* createGLESRenderTargetTexture(const core::dimension2d<s32>&, const c8*, CCommonGLDriver*)
{
    return nullptr;
}

#endif

} // namespace video
} // namespace zoz
