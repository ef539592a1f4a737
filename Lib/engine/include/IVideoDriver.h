#pragma once

#include "EDriverFeatures.h"
#include "EDriverTypes.h"
#include "EIndexTypes.h"
#include "EMaterialTypes.h"
#include "EPrimitiveTypes.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SColor.h"
#include "SExposedVideoData.h"
#include "SLight.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "dimension2d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "position2d.h"
#include "rect.h"
#include "triangle3d.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace io {
class IAttributes;
class IReadFile;
} // namespace io
namespace scene {
class CBatchBuffer;
class CMeshManipulator;
class IMeshBuffer;
} // namespace scene

namespace video {

class IDriverBinding;
class IGPUProgrammingServices;
class IImage;
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;
class ITexture;
struct S3DVertexComponentArrays;

/// The matrices a driver keeps.
enum E_TRANSFORMATION_STATE {
    ETS_VIEW = 0,
    ETS_WORLD,
    ETS_PROJECTION,
    ETS_TEXTURE_0,
    ETS_TEXTURE_1,
    ETS_TEXTURE_2,
    ETS_TEXTURE_3,
    ETS_COUNT
};

/// Turns of the screen: 0 none, then a quarter, a half and three quarters.
enum E_ORTHO_ORIENTATION {
    EOO_0 = 0,
    EOO_90 = 1,
    EOO_180 = 2,
    EOO_270 = 3
};

/// Bits of the driver option word.
enum E_DRIVER_OPTION {
    /// 24- and 32-bit images become 16-bit textures.
    EDO_ALWAYS_16_BIT = 1,
    /// 16-bit images become 32-bit textures.
    EDO_ALWAYS_32_BIT = 2,
    EDO_OPTIMIZED_FOR_QUALITY = 4,
    EDO_OPTIMIZED_FOR_SPEED = 8,
    EDO_CREATE_MIP_MAPS = 16,
    EDO_NO_ALPHA_CHANNEL = 32,
    /// Transparent material types keep depth writes.
    EDO_ZWRITE_ON_TRANSPARENT = 64,
    /// Small draws are collected into the batch buffer.
    EDO_DYNAMIC_BATCHING = 128,
    /// The scene manager's solid pass: unbatched draws do not flush the batch.
    EDO_SOLID_PASS = 256,
    /// The mutually exclusive texture-format options.
    EDO_FORMAT_GROUP = 15
};

/// Kinds of process buffers.
enum E_PROCESS_BUFFER_TYPE {
    /// From the process-buffer heap, given back by the caller within the frame.
    EPBT_SCRATCH = 0,
    /// Kept in the mesh buffer's binding across frames.
    EPBT_KEPT = 1
};

/// Result codes of getProcessBuffer.
enum E_PROCESS_BUFFER_RESULT {
    /// The arrays point into a block the caller fills.
    EPBR_FILL = 4,
    /// The arrays point straight into a recorded static batch.
    EPBR_IN_BATCH = 5,
    /// No block: draw without processed data.
    EPBR_NONE = 8,
    /// The binding keeps a block for another range.
    EPBR_OTHER_RANGE = 9,
    /// The binding's data is to be used as it is.
    EPBR_USE_BINDING = 16
};

/// Clear flags of clearBuffers and swapBuffers.
enum E_CLEAR_BUFFER_FLAG {
    ECBF_COLOR = 1,
    ECBF_DEPTH = 2
};

/// The caller's record of batches recorded between beginCompile and endCompile.
class IBatchStore {
public:
    virtual ~IBatchStore() {}
    /// A new batch id.
    virtual s32 openBatch() = 0;
    /// Records that a draw occupies the vertices [firstVertex, endVertex) and
    /// the indices [firstIndex, endIndex) of the batch; returns a segment value.
    virtual u32 addSegment(s32 batchId, u16 firstVertex, u16 endVertex, u32 firstIndex, u32 endIndex) = 0;
    /// Keeps a snapshot of the batch (the store grabs what it keeps).
    virtual void storeBatch(s32 batchId, scene::CBatchBuffer* batch) = 0;
    virtual scene::CBatchBuffer* getStoredBatch(s32 batchId) = 0;
    /// Whether the batch of this id is to be stored.
    virtual bool keepBatch(s32 batchId) = 0;
    virtual void getSegmentRange(s32 batchId, u32 segment, u16& firstVertex, u16& second) = 0;
    /// Called after drawMeshBuffer recorded a buffer.
    virtual void attachMeshBuffer(s32 batchId, u32 segment, scene::IMeshBuffer** meshBuffer) = 0;
};

/// The interface through which the engine and the game render.
class IVideoDriver : public virtual IReferenceCounted {
public:
    /// What beginCompile records into.
    struct ICompileData {
        IBatchStore* BatchStore = nullptr;
        u32 VertexBytes = 0;
        u32 IndexBytes = 0;
    };

    // Frame, clearing and features.
    virtual bool beginScene() = 0;
    virtual bool endScene() = 0;
    /// Presents the frame, then clears the buffers named by the flags.
    virtual bool swapBuffers(u32 clearFlags) = 0;
    virtual void clearBuffers(u32 flags) = 0;
    virtual void setClearColor(SColor color) = 0;
    virtual SColor getClearColor() const = 0;
    virtual void setClearDepth(f32 depth) = 0;
    virtual f32 getClearDepth() const = 0;
    virtual void setClearStencil(s32 stencil) = 0;
    virtual s32 getClearStencil() const = 0;
    virtual bool beginScene2D() = 0;
    virtual bool endScene2D() = 0;
    virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
    virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
    virtual bool checkDriverReset() = 0;

    // Transforms and materials.
    virtual void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) = 0;
    virtual const core::CMatrix4<f32>& getTransform(E_TRANSFORMATION_STATE state) const = 0;
    virtual void setMaterial(const SMaterial& material) = 0;
    virtual void set2DMaterial(SMaterial& material) = 0;
    virtual void set2DTexture(ITexture* texture, bool useAlphaChannel) = 0;
    virtual void set2DUseVertexAlpha(bool on) = 0;

    // Textures.
    virtual ITexture* getTexture(const c8* filename) = 0;
    virtual ITexture* getTexture(const core::stringc& filename) = 0;
    virtual ITexture* getTexture(io::IReadFile* file, bool flag = false) = 0;
    virtual ITexture* getTextureByIndex(u32 index) = 0;
    virtual u32 getTextureCount() const = 0;
    virtual void renameTexture(ITexture* texture, const c8* newName) = 0;
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                                 ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
    virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr,
                                             ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) = 0;
    virtual void removeTexture(ITexture* texture) = 0;
    virtual void removeAllTextures() = 0;

    // Hardware buffers, colour keys and normal maps.
    virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
    virtual void removeAllHardwareBuffers() = 0;
    virtual void makeColorKeyTexture(ITexture* texture, SColor color) const = 0;
    virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const = 0;
    virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;

    // Render targets and viewport.
    virtual bool setRenderTarget(ITexture* texture, u32 clearFlags = ECBF_COLOR | ECBF_DEPTH) = 0;
    virtual void setViewPort(const core::rect<s32>& area) = 0;
    virtual ITexture* createDeviceDependentNativeTexture(const c8* name, s32 a, s32 b, s32 c, void* data) = 0;
    virtual const core::rect<s32>& getViewPort() const = 0;

    // Drawing.
    /// Draws primitives over the vertices [vertexStart, vertexEnd); indices are
    /// absolute vertex numbers. `binding` may be null.
    virtual void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
                                         u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
                                         scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
                                         IDriverBinding** binding) = 0;
    virtual void draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end,
                            SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw3DTriangle(const core::triangle3d<f32>& triangle, SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw3DBox(const core::aabbox3d<f32>& box, SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw2DImage(ITexture* texture, const core::position2d<s32>& destPos) = 0;
    virtual void draw2DImage(ITexture* texture, const core::position2d<s32>& destPos,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                             SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
    virtual void draw2DImage(ITexture* texture, const core::position2d<s32>& pos,
                             const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                             s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                             SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
    /// colors: upper-left, lower-left, lower-right, upper-right (null: white).
    virtual void draw2DImage(ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                             const core::rect<s32>* clipRect = nullptr, const SColor* colors = nullptr,
                             bool useAlphaChannelOfTexture = false) = 0;
    virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos,
                                 const core::rect<s32>* clip = nullptr) = 0;
    /// A rectangle with one colour per corner.
    virtual void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
                                 SColor colorRightUp, SColor colorRightDown,
                                 const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                            SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
                               s32 vertexCount = 10) = 0;
    /// The quad core of 2D drawing: colors upper-left, lower-left, lower-right, upper-right.
    virtual void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                                 const SColor* colors, const core::rect<s32>* clip) = 0;
    virtual void drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail) = 0;
    virtual void drawStencilShadow(bool clearStencilBuffer = false,
                                   SColor leftUpEdge = SColor(0, 0, 0, 0),
                                   SColor rightUpEdge = SColor(0, 0, 0, 0),
                                   SColor leftDownEdge = SColor(0, 0, 0, 0),
                                   SColor rightDownEdge = SColor(0, 0, 0, 0)) = 0;
    virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;

    // Fog, screen and statistics.
    virtual void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
                        f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    virtual const core::dimension2d<s32>& getScreenSize() const = 0;
    virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;
    virtual s32 getFPS() const = 0;
    /// mode 0 the last frame, 1 the average, any other the total.
    virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
    virtual u32 getDrawCallCount() const = 0;
    virtual u32 getDrawCall2DCount() const = 0;
    virtual u32 getTextureBindingCount() const = 0;

    // Dynamic lights and name.
    virtual void deleteAllDynamicLights() = 0;
    virtual void addDynamicLight(const SLight& light) = 0;
    virtual u32 getMaximalDynamicLightAmount() const = 0;
    virtual u32 getDynamicLightCount() const = 0;
    virtual const SLight* getDynamicLight(u32 idx) const = 0;
    virtual const wchar_t* getName() const = 0;

    // Images.
    virtual void addExternalImageLoader(IImageLoader* loader) = 0;
    virtual void addExternalImageWriter(IImageWriter* writer) = 0;
    virtual u32 getMaximalPrimitiveCount() const = 0;
    virtual IImage* createImageFromFile(const c8* filename) = 0;
    virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
    virtual bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) = 0;
    virtual IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                        bool ownForeignMemory = false, bool deleteMemory = true) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
    virtual IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) = 0;
    virtual IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                                const core::dimension2d<s32>& size) = 0;
    virtual void OnResize(const core::dimension2d<s32>& size) = 0;

    // Material renderers and material attributes.
    virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) = 0;
    virtual IMaterialRenderer* getMaterialRenderer(u32 idx) = 0;
    virtual u32 getMaterialRendererCount() const = 0;
    virtual const c8* getMaterialRendererName(u32 idx) const = 0;
    virtual void setMaterialRendererName(s32 idx, const c8* name) = 0;
    virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
    virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) = 0;

    // Queries, screenshots, clip planes and ambient light.
    virtual const SExposedVideoData& getExposedVideoData() = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
    virtual scene::CMeshManipulator* getMeshManipulator() = 0;
    virtual IImage* createScreenShot() = 0;
    virtual ITexture* findTexture(const c8* filename) = 0;
    virtual bool setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable = false) = 0;
    virtual void enableClipPlane(u32 index, bool enable) = 0;
    virtual core::stringc getVendorInfo() = 0;
    virtual void setAmbientLight(const SColorf& color) = 0;

    // Texture size, orientation, scissor, colour mask and depth range.
    virtual void setMaxTextureSize(const core::dimension2d<s32>& size) = 0;
    virtual const core::dimension2d<s32>& getMaxTextureSize() const = 0;
    virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrthoOrientation() const = 0;
    virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
    virtual E_ORTHO_ORIENTATION getOrientation3D() const = 0;
    /// Exchanges the scales of a perspective projection for a turned screen.
    virtual void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) const = 0;
    /// Turns a view matrix with the screen.
    virtual void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) const = 0;
    virtual void Orientation3D_ScreenPos2Internal(s32& x, s32& y) const = 0;
    virtual void Orientation3D_Internal2ScreenPos(s32& x, s32& y) const = 0;
    /// Rectangle in the turned (landscape) frame.
    virtual void setScissor(const core::rect<s32>& rect) = 0;
    virtual void resetScissor() = 0;
    virtual void setColorMask(bool r, bool g, bool b, bool a) = 0;
    virtual void setDepthRange(f32 zNear, f32 zFar) = 0;
    virtual const SColorf& getAmbientLight() const = 0;

    // Options, compile and process buffers.
    /// True when any of the bits is set.
    virtual bool getOption(u32 option) const = 0;
    virtual void setOption(u32 option, bool value) = 0;
    /// Draws what the batch holds.
    virtual void flush() {}
    virtual void beginCompile(ICompileData* data) = 0;
    virtual void endCompile() = 0;
    /// Asks for a block for processed vertices [start, end) of the components;
    /// returns an E_PROCESS_BUFFER_RESULT code.
    virtual u32 getProcessBuffer(u32 start, u32 end, u32 components, E_PROCESS_BUFFER_TYPE type,
                                 S3DVertexComponentArrays& arrays, IDriverBinding** binding,
                                 bool allocate) = 0;
    virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 start, u32 stride) = 0;

    virtual ~IVideoDriver() {}
};

} // namespace video
} // namespace zoz
