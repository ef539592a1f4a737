#pragma once

#include "CCommonGLDriver.h"

namespace zoz {
class VudoredeDevice;
struct SVudoredeCreationParameters;
namespace video {

/// The OpenGL ES 1.x driver: creation, the built-in material renderer table,
/// stencil shadows and the creation of its textures.
class COpenGLESDriver : public CCommonGLDriver {
public:
    COpenGLESDriver(const SVudoredeCreationParameters& params, io::IFileSystem* io, VudoredeDevice* device);
    ~COpenGLESDriver() override;

    bool swapBuffers(u32 clearFlags) override;
    void drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail) override;
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(0, 0, 0, 0),
                           SColor rightUpEdge = SColor(0, 0, 0, 0), SColor leftDownEdge = SColor(0, 0, 0, 0),
                           SColor rightDownEdge = SColor(0, 0, 0, 0)) override;
    E_DRIVER_TYPE getDriverType() const override { return EDT_OGLES1_DRIVER; }

    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;
    ITexture* createDeviceDependentTextureFromOwnedImage(IImage* image, const c8* name) override;
    ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override;
    ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool a,
                                             bool b) override;
    void createMaterialRenderers() override;
};

/// The OpenGL ES 1.x driver over the current GL context, with one reference;
/// null when it cannot start.
IVideoDriver* createOpenGLES1Driver(const SVudoredeCreationParameters& params, io::IFileSystem* io,
                                    VudoredeDevice* device);

} // namespace video
} // namespace zoz
