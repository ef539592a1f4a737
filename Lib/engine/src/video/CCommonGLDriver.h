#pragma once

#include "CCommonGLExtensionHandler.h"
#include "CNullDriver.h"
#include "IDriverBinding.h"
#include "IMaterialRendererServices.h"
#include "S3DVertexComponentArrays.h"
#include "SMaterial.h"
#include "CProcessBufferHeap.h"
#include "plane3d.h"

#include <GLES/gl.h>

#include <vector>

namespace zoz {
class VudoredeDevice;
struct SVudoredeCreationParameters;
namespace scene { class CBatchBuffer; }
namespace video {

class CCommonGLTexture;

/// The fixed-function OpenGL ES 1.1 renderer. It never reads GL state back:
/// it keeps what it last sent and calls GL only when a value differs; a state
/// change that would alter a pending batch flushes the batch first.
class CCommonGLDriver : public CNullDriver, public IMaterialRendererServices, public CCommonGLExtensionHandler {
public:
    /// A driver binding of this driver: a kept process buffer or a reference
    /// to a recorded static batch.
    class SBinding : public SProcessBufferBindingBase<SBinding, IBatchBinding> {
    public:
        explicit SBinding(CCommonGLDriver* driver) : Driver(driver) {}
        ~SBinding() override;
        u32 getDriverType() const override { return 8; }

        CCommonGLDriver* Driver;
    };

    /// The hardware buffers of one mesh buffer.
    struct SHWBufferLink_opengl : public SHWBufferLink {
        explicit SHWBufferLink_opengl(const scene::IMeshBuffer* mb) : SHWBufferLink(mb) {}
        GLuint vbo_verticesID = 0;
        GLuint vbo_indicesID = 0;
        u32 vbo_verticesSize = 0;
        u32 vbo_indicesSize = 0;
    };

    /// Texture-environment values last sent for one texture unit.
    struct STexEnvRecord {
        GLint Mode = GL_MODULATE;
        GLint CombineRGB = GL_MODULATE;
        GLint CombineAlpha = GL_MODULATE;
        GLint Src0RGB = GL_TEXTURE;
        GLint Src0Alpha = GL_TEXTURE;
        GLint Operand0RGB = GL_SRC_COLOR;
        GLint Operand0Alpha = GL_SRC_ALPHA;
        GLint Src1RGB = GL_PREVIOUS;
        GLint Src1Alpha = GL_PREVIOUS;
        GLint Operand1RGB = GL_SRC_COLOR;
        GLint Operand1Alpha = GL_SRC_ALPHA;
        GLint Src2RGB = GL_CONSTANT;
        GLint Src2Alpha = GL_CONSTANT;
        GLint Operand2RGB = GL_SRC_ALPHA;
        GLint Operand2Alpha = GL_SRC_ALPHA;
        GLfloat RGBScale = 1.f;
        GLfloat AlphaScale = 1.f;
        GLfloat LODBias = 0.f;
    };

    static const u16 drawQuads[6];

    CCommonGLDriver(const SVudoredeCreationParameters& params, io::IFileSystem* io, VudoredeDevice* device);
    ~CCommonGLDriver() override;

    /// Starts the driver on a current GL context.
    bool initDriver(const core::dimension2d<s32>& screenSize, bool vsync, bool stencilBuffer);
    bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);

    // Frame.
    bool beginScene() override;
    bool endScene() override;
    bool swapBuffers(u32 clearFlags) override;
    void clearBuffers(u32 flags) override;
    void setClearColor(SColor color) override { ClearColor = color; }
    SColor getClearColor() const override { return ClearColor; }
    void setClearDepth(f32 depth) override { ClearDepth = depth; }
    f32 getClearDepth() const override { return ClearDepth; }
    void OnResize(const core::dimension2d<s32>& size) override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override
    {
        return CCommonGLExtensionHandler::queryFeature(feature);
    }

    // Device state.
    void setViewPort(const core::rect<s32>& area) override;
    void setScissor(const core::rect<s32>& rect) override;
    void resetScissor() override;
    void setColorMask(bool r, bool g, bool b, bool a) override;
    void setDepthRange(f32 zNear, f32 zFar) override;
    bool setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
                f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;

    /// Binds a texture to a unit (null unbinds it).
    bool setTexture(u32 unit, ITexture* texture);
    /// Unbinds every unit from `fromUnit` upward.
    bool disableTextures(u32 fromUnit = 0);

    bool setRenderTarget(ITexture* texture, u32 clearFlags = ECBF_COLOR | ECBF_DEPTH) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, bool a, bool b);
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr,
                                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    IImage* createScreenShot() override;

    // Queries.
    const wchar_t* getName() const override { return Name.c_str(); }
    ECOLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
    u32 getMaximalPrimitiveCount() const override { return 0xFFFF; }
    E_DRIVER_TYPE getDriverType() const override { return static_cast<E_DRIVER_TYPE>(8); }
    IVideoDriver* getVideoDriver() override { return this; }
    bool testGLError() { return false; }
    core::stringc getVendorInfo() override { return VendorName; }
    IGPUProgrammingServices* getGPUProgrammingServices() override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                          IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData) override;
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override;

    // Materials and render modes.
    void setMaterial(const SMaterial& material) override { setCurrentMaterial(material); }
    void setCurrentMaterial(const SMaterial& material);
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;
    void setRenderStates3DMode();
    void setRenderStates2DMode();
    bool beginScene2D() override;
    bool endScene2D() override;
    void set2DMaterial(SMaterial& material) override;
    void set2DTexture(ITexture* texture, bool useAlphaChannel) override;
    void set2DUseVertexAlpha(bool on) override;
    void setOption(u32 option, bool value) override;
    /// The vertex components a material needs drawn (E_VERTEX_COMPONENT bits).
    u32 getMaterialVertexMask(const SMaterial& material);
    /// The two material comparisons: batching ignores texture matrices and, for
    /// colour-material materials, the diffuse colour.
    static bool sameForBatching(const SMaterial& a, const SMaterial& b);
    static bool sameForRendering(const SMaterial& a, const SMaterial& b);

    // Transforms, orientation and lights.
    void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override;
    const core::CMatrix4<f32>& getTransform(E_TRANSFORMATION_STATE state) const override;
    void applyMatricesChanges(bool force);
    void setOrthoOrientation(E_ORTHO_ORIENTATION o) override { OrthoOrientation = o; }
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return OrthoOrientation; }
    void setOrientation3D(E_ORTHO_ORIENTATION o) override { Orientation3D = o; }
    E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation3D; }
    void addDynamicLight(const SLight& light) override;
    void deleteAllDynamicLights() override;
    void setAmbientLight(const SColorf& color) override;

    // Draw paths.
    void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                 E_INDEX_TYPE iType, IDriverBinding** binding) override;
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
    void draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    bool updateHardwareBuffer(SHWBufferLink* hwBuffer) override;
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
    void drawHardwareBuffer(SHWBufferLink* hwBuffer) override;
    void deleteHardwareBuffer(SHWBufferLink* hwBuffer) override;

    // 2D drawing.
    void draw2DImage(ITexture* texture, const core::position2d<s32>& destPos) override
    {
        CNullDriver::draw2DImage(texture, destPos);
    }
    void draw2DImage(ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, SColor color = SColor(255, 255, 255, 255),
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(ITexture* texture, const core::position2d<s32>& pos,
                     const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                     s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, const SColor* colors = nullptr,
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) override;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown, SColor colorRightUp,
                         SColor colorRightDown, const core::rect<s32>* clip = nullptr) override;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
                         const core::rect<s32>* clip) override;

    // Batching and recording.
    void flush() override;
    void beginCompile(ICompileData* data) override;
    void endCompile() override;
    /// Takes the batch's dynamic space back to the heap; reports its sizes.
    void releaseDynamicBatch(u32* vertexBytes, u32* indexBytes);
    scene::CBatchBuffer* getBatchBuffer() const { return BatchBuffer; }

    // Process buffers.
    u32 getProcessBuffer(u32 start, u32 end, u32 components, E_PROCESS_BUFFER_TYPE type,
                         S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate) override;
    void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 start, u32 stride) override;

    // Created by the concrete GL driver.
    virtual ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name, bool a,
                                                     bool b)
    {
        return nullptr;
    }
    virtual void createMaterialRenderers() {}

    // Texture units and texture environment, shared with the material renderers.
    /// Selects the server-side texture unit (cached).
    void selectTextureUnit(u32 unit);
    /// Selects the client-side texture unit (cached).
    void selectClientTextureUnit(u32 unit);
    /// Sends one texture-environment parameter of the active unit when it differs.
    void setTexEnvi(GLenum pname, GLint value);
    void setTexEnvf(GLenum pname, GLfloat value);
    STexEnvRecord& activeTexEnv() { return TexEnv[ActiveTexture - GL_TEXTURE0]; }
    ITexture* getCurrentTexture(u32 unit) const { return unit < 4 ? CurrentTexture[unit] : nullptr; }

    /// Texture-coordinate generation in software: bit i for unit i, mode per unit
    /// (0 off, 1 sphere map from positions and normals, 2 simple sphere map).
    u32 TexGenMask = 0;
    u32 TexGenMode[4] = {0, 0, 0, 0};

    /// Number of GL draw calls (glDrawArrays/glDrawElements) the driver made;
    /// the frame counters of the base count draws as the engine sees them.
    u32 getRenderMode() const { return RenderMode; }

protected:
    enum ERenderMode { ERM_NONE = 0, ERM_2D = 1, ERM_3D = 2 };

    /// The draw itself, after the batching decision.
    void drawVertexPrimitiveListInternal(const void* vertices, const void* indexList, u32 vertexStart,
                                         u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
                                         scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType, bool fromBufferObject);
    bool convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType,
                           SScopedProcessArray<SColor>& colors);
    u32 setupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool fromBufferObject,
                    bool& textureMatrixModeEntered);
    void setupArrayEnables(u32 mask);
    void softTexGen(u32 units, SScopedProcessArray<f32>* texCoords, S3DVertexComponentArrays& arrays,
                    u32 vertexStart, u32 vertexEnd);
    bool updateVertexHardwareBuffer(SHWBufferLink_opengl* link);
    bool updateIndexHardwareBuffer(SHWBufferLink_opengl* link);
    void bindArrayBuffer(GLuint name);
    void bindElementBuffer(GLuint name);
    /// Room for n vertices and p primitives in the batch (flushes at most once).
    void makeBatchRoom(u32 vertexCount, u32 primitiveCount);
    void allocateDynamicBatch(u32 vertexBytes, u32 indexBytes);
    void updateEffectiveBatchLimit();
    bool isTextureFlipped(u32 layer) const;
    void sendLightModelAmbient(const SColorf& color);
    core::CMatrix4<f32> getModelViewForTexGen() const;

    core::stringw Name;
    core::CMatrix4<f32> Matrices[ETS_COUNT];
    u16 MatrixChanged = 0;
    core::CMatrix4<f32> Saved2DProjection;
    core::CMatrix4<f32> Saved2DWorld;
    core::CMatrix4<f32> Saved2DView;
    u32 RenderMode = ERM_NONE;
    E_ORTHO_ORIENTATION OrthoOrientation = EOO_0;
    E_ORTHO_ORIENTATION Orientation3D = EOO_0;
    SColor ClearColor;
    f32 ClearDepth = 1.0f;
    bool ResetRenderStates = true;
    bool CreationField8 = false;
    bool Saved2DBatching = false;
    bool Flushing = false;
    bool FlushingAtLastUpdate = false;
    scene::CBatchBuffer* BatchBuffer = nullptr;
    u32 BatchingLimit = 128;
    u32 EffectiveBatchingLimit = 128;
    SMaterial LastMaterial;
    u32 EnabledClientArrays = EVC_POSITION;
    ICompileData* CompileData = nullptr;
    s32 CompileBatchId = -1;
    u32 CompileLastSegment = 0;
    u32 SavedBatchingLimit = 128;
    u32 SavedVertexBytes = 0;
    u32 SavedIndexBytes = 0;
    bool SavedCompileBatching = false;
    u32 DynamicVertexBytes = 0x8000;
    u32 DynamicIndexBytes = 4096;
    ITexture* RenderTargetTexture = nullptr;
    ITexture* CurrentTexture[4] = {nullptr, nullptr, nullptr, nullptr};
    /// The GL name bound with each current texture: a new texture made at the
    /// address of a released one is bound again.
    GLuint CurrentTextureName[4] = {0, 0, 0, 0};
    s32 LastEnabledLight = -1;
    std::vector<core::plane3d<f32>> UserClipPlanes;
    std::vector<bool> UserClipPlaneEnabled;
    core::dimension2d<s32> RenderTargetSize;
    core::stringc VendorName;
    core::CMatrix4<f32> TextureFlipMatrix;
    STexEnvRecord TexEnv[4];
    SColor MaterialAmbient;
    SColor MaterialDiffuse;
    SColor MaterialSpecular;
    SColor MaterialEmission;
    f32 MaterialShininess = 0.f;
    GLuint BoundArrayBuffer = 0;
    GLuint BoundElementBuffer = 0;
    u32 ColorMaterialEnabled = 0;
    struct SQuadVertex {
        f32 X, Y, Z, U, V;
        SColor Color;
    } Quad2D[4];
    S3DVertexComponentArrays Quad2DArrays;
    ECOLOR_FORMAT ColorFormat = ECF_R8G8B8;
    S3DVertexComponentArrays ScratchArrays;
    /// The device that presents frames (not grabbed).
    VudoredeDevice* Device;
};

/// GL enum of a material's depth comparison (low three bits).
extern const GLenum ZBufferFuncMap[8];
/// GL type of each vertex component type code.
extern const GLenum VertexComponentTypeMap[7];

} // namespace video
} // namespace zoz
