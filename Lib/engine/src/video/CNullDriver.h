/*
 * Provides a whole driver in which the calls that would reach a graphics device are empty or
 * return fixed values, so a derived driver overrides those it can carry out. Shared state, such as
 * the viewport, the frame counters, the options and the hardware-buffer links, lies in protected
 * members that derived drivers work on directly. Links are looked up by mesh buffer, created
 * through one virtual method, drawn through another and deleted when they have gone unused for
 * long. The constructor sets up the texture table and the image codecs, and the destructor
 * releases them again.
 */
#pragma once

#include "IGPUProgrammingServices.h"
#include "IMaterialRenderer.h"
#include "EHardwareBufferFlags.h"
#include "IVideoDriver.h"
#include "CFPSCounter.h"

#include <map>
#include <vector>

namespace zoz {
namespace io { class IFileSystem; class IWriteFile; }
namespace video {

// Declared by name alone, since the class below holds no more than a pointer to it.
class CTextureManager;

/// The built-in material type names, by type number, followed by null.
extern const c8* const sBuiltInMaterialTypeNames[];
/// Number of built-in material types.
constexpr u32 BUILT_IN_MATERIAL_TYPE_COUNT = 27;

/// A driver that draws nothing. It keeps everything of a driver that is not
/// about GL: textures, image codecs, material renderers, dynamic lights,
/// hardware-buffer links, frame statistics, options, fog, viewport and the
/// orientation maths. The GL drivers derive from it.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices {
public:
    // Takes its own reference to the file system, which may be null.
    CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);
    ~CNullDriver() override;

    // Frame, clearing and features.
    bool beginScene() override;
    // Closes the statistics of the frame and ages the hardware-buffer links, so an override that
    // still wants both has to call this version.
    bool endScene() override;
    // Reports success although nothing is shown, so a caller's frame loop runs on as usual.
    bool swapBuffers(u32 clearFlags) override { return true; }
    void clearBuffers(u32 flags) override {}
    void setClearColor(SColor color) override {}
    // The getters for the clear values return constants, because the setters beside them store
    // nothing.
    SColor getClearColor() const override { return SColor(0, 0, 0, 0); }
    void setClearDepth(f32 depth) override {}
    f32 getClearDepth() const override { return 1.0f; }
    void setClearStencil(s32 stencil) override {}
    s32 getClearStencil() const override { return 0; }
    bool beginScene2D() override { return true; }
    bool endScene2D() override { return true; }
    // The answer is false for each feature, whatever FeatureEnabled holds; that array records what
    // is allowed, not what is supported.
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override { return false; }
    // With flag false the feature is allowed again. Numbers outside the feature range are ignored.
    void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
    bool checkDriverReset() override { return false; }

    // Transforms and materials.
    void setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat) override {}
    // Returns a reference to a single member shared by all states. As setTransform is empty here,
    // a matrix that was set cannot be read back.
    const core::CMatrix4<f32>& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override {}
    void set2DMaterial(SMaterial& material) override {}
    // This and the neighbouring material setters ignore their arguments, so no material state is
    // kept between draws.
    void set2DTexture(ITexture* texture, bool useAlphaChannel) override {}
    void set2DUseVertexAlpha(bool on) override {}

    // Textures (forwarded to the texture manager).
    ITexture* getTexture(const c8* filename) override;
    ITexture* getTexture(const core::stringc& filename) override;
    ITexture* getTexture(io::IReadFile* file, bool flag = false) override;
    ITexture* getTextureByIndex(u32 index) override;
    u32 getTextureCount() const override;
    void renameTexture(ITexture* texture, const c8* newName) override;
    ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                         ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* addTexture(const c8* name, IImage* image) override;
    // Returns null in this class, so callers have to be ready for a driver without render targets.
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr,
                                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
    // Goes through addRenderTargetTexture and adds a reference for the caller, who has to drop the
    // texture when done with it.
    ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    void removeTexture(ITexture* texture) override;
    void removeAllTextures() override;
    /// Adds a texture to the table (grabbed).
    void addTexture(ITexture* texture);
    /// Drops every texture of the table.
    void deleteAllTextures();
    void setTextureFullPathMode(bool mode);

    // Hardware buffers, colour keys and normal maps.
    void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
    // Calls deleteHardwareBuffer until no link is left, so the references held on the mesh buffers
    // are given up as well.
    void removeAllHardwareBuffers() override;
    void makeColorKeyTexture(ITexture* texture, SColor color) const override;
    void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const override;
    void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const override;

    // Render targets and viewport.
    bool setRenderTarget(ITexture* texture, u32 clearFlags = ECBF_COLOR | ECBF_DEPTH) override { return false; }
    // The area is ignored: in this class the viewport changes through OnResize and not through
    // this call.
    void setViewPort(const core::rect<s32>& area) override {}
    ITexture* createDeviceDependentNativeTexture(const c8* name, s32 a, s32 b, s32 c, void* data) override
    {
        return nullptr;
    }
    const core::rect<s32>& getViewPort() const override { return ViewPort; }

    // Drawing.
    void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                 u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
                                 E_INDEX_TYPE iType, IDriverBinding** binding) override;
    // The triangle and box calls below end up here, so overriding this one method is enough to
    // make them visible.
    void draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override {}
    void draw3DTriangle(const core::triangle3d<f32>& triangle, SColor color = SColor(255, 255, 255, 255)) override;
    void draw3DBox(const core::aabbox3d<f32>& box, SColor color = SColor(255, 255, 255, 255)) override;
    // Draws the texture at its original size by passing it on to the next overload, which is empty
    // in this class.
    void draw2DImage(ITexture* texture, const core::position2d<s32>& destPos) override;
    void draw2DImage(ITexture* texture, const core::position2d<s32>& destPos, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, SColor color = SColor(255, 255, 255, 255),
                     bool useAlphaChannelOfTexture = false) override {}
    // Draws a row of pieces of one texture, as for a line of text: each index picks a source
    // rectangle, and the position moves right by its width plus kerningWidth. Indices outside the
    // rectangle list are passed over.
    void draw2DImage(ITexture* texture, const core::position2d<s32>& pos,
                     const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                     s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, const SColor* colors = nullptr,
                     bool useAlphaChannelOfTexture = false) override {}
    // Passes the one colour on as all four corner colours of the overload below.
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) override;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown, SColor colorRightUp,
                         SColor colorRightDown, const core::rect<s32>* clip = nullptr) override {}
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override {}
    // Draws the outline with vertexCount calls of draw2DLine; a vertexCount below 2 draws nothing.
    void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
                       s32 vertexCount = 10) override;
    void draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect, const SColor* colors,
                         const core::rect<s32>* clip) override {}
    void drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail) override {}
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(0, 0, 0, 0),
                           SColor rightUpEdge = SColor(0, 0, 0, 0), SColor leftDownEdge = SColor(0, 0, 0, 0),
                           SColor rightDownEdge = SColor(0, 0, 0, 0)) override {}
    // Prefers the mesh buffer's hardware link and otherwise passes its vertices and indices to
    // drawVertexPrimitiveList. A null mesh buffer is ignored.
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override;

    // Fog, screen and statistics.
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
                f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
    ECOLOR_FORMAT getColorFormat() const override { return ECF_R5G6B5; }
    const core::dimension2d<s32>& getScreenSize() const override { return ScreenSize; }
    // Without render targets the current target is the screen, so its size is returned.
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return ScreenSize; }
    s32 getFPS() const override;
    // Mode 0 gives the frame counter's current figure, 1 its average and any other value its
    // total. It does not see the primitives of a frame still being drawn, because they are handed
    // over in endScene.
    u32 getPrimitiveCountDrawn(u32 mode = 0) const override;
    u32 getDrawCallCount() const override;
    u32 getDrawCall2DCount() const override;
    u32 getTextureBindingCount() const override;

    // Dynamic lights and name.
    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    // Zero is the number of lights this driver can apply; addDynamicLight stores lights all the
    // same, without a limit.
    u32 getMaximalDynamicLightAmount() const override { return 0; }
    u32 getDynamicLightCount() const override;
    // The pointer is good until the list of lights next changes; an index past the end gives null.
    const SLight* getDynamicLight(u32 idx) const override;
    const wchar_t* getName() const override;

    // Images (the image services).
    void addExternalImageLoader(IImageLoader* loader) override;
    void addExternalImageWriter(IImageWriter* writer) override;
    // The largest u32, so checkPrimitiveCount lets any count through unless a derived driver
    // returns less.
    u32 getMaximalPrimitiveCount() const override { return 0xFFFFFFFF; }
    IImage* createImageFromFile(const c8* filename) override;
    IImage* createImageFromFile(io::IReadFile* file) override;
    bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) override;
    IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                bool ownForeignMemory = false, bool deleteMemory = true) override;
    IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) override;
    IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) override;
    IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
                        const core::dimension2d<s32>& size) override;
    // Stores the new screen size and enlarges or shrinks the viewport with it if the viewport had
    // the size of the whole screen. A smaller viewport is left alone.
    void OnResize(const core::dimension2d<s32>& size) override;

    // Material renderers and material attributes.
    s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) override;
    /// addMaterialRenderer without a name, then drops the caller's reference.
    s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
    IMaterialRenderer* getMaterialRenderer(u32 idx) override;
    u32 getMaterialRendererCount() const override;
    const c8* getMaterialRendererName(u32 idx) const override;
    void setMaterialRendererName(s32 idx, const c8* name) override;
    /// Drops every renderer and empties the list.
    void deleteMaterialRenders();
    io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
    void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;

    // Queries, screenshots, clip planes and ambient light.
    const SExposedVideoData& getExposedVideoData() override { return ExposedVideoData; }
    E_DRIVER_TYPE getDriverType() const override { return static_cast<E_DRIVER_TYPE>(0); }
    // Null tells the caller that there are no shader services, even though the class itself
    // implements that interface.
    IGPUProgrammingServices* getGPUProgrammingServices() override { return nullptr; }
    scene::CMeshManipulator* getMeshManipulator() override { return MeshManipulator; }
    IImage* createScreenShot() override { return nullptr; }
    ITexture* findTexture(const c8* filename) override;
    bool setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable = false) override { return false; }
    void enableClipPlane(u32 index, bool enable) override {}
    core::stringc getVendorInfo() override { return core::stringc("Not available on this driver."); }
    // The colour is ignored, so getAmbientLight goes on returning the black with alpha 1 from the
    // constructor.
    void setAmbientLight(const SColorf& color) override {}

    // Texture size, orientation, scissor, colour mask and depth range.
    void setMaxTextureSize(const core::dimension2d<s32>& size) override { MaxTextureSize = size; }
    const core::dimension2d<s32>& getMaxTextureSize() const override { return MaxTextureSize; }
    void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override {}
    E_ORTHO_ORIENTATION getOrthoOrientation() const override { return EOO_0; }
    void setOrientation3D(E_ORTHO_ORIENTATION orientation) override {}
    // The point conversions below ask this virtual method for the turn, so here they leave a point
    // as it is and in a driver that overrides it they follow that driver's orientation.
    E_ORTHO_ORIENTATION getOrientation3D() const override { return EOO_0; }
    // Changes the matrix in place, and for EOO_90 and EOO_270 alone; a half turn leaves width and
    // height where they are. The matrix needs non-zero elements 0 and 5.
    void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) const override;
    // Turns the x and y parts of a 16-element view matrix in place. EOO_0 leaves the matrix as it
    // is.
    void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) const override;
    // The inverse of the function below for points on or near the screen. Both use the viewport's
    // width and height but not its corner, and both overwrite their arguments.
    void Orientation3D_ScreenPos2Internal(s32& x, s32& y) const override;
    void Orientation3D_Internal2ScreenPos(s32& x, s32& y) const override;
    void setScissor(const core::rect<s32>& rect) override {}
    void resetScissor() override {}
    void setColorMask(bool r, bool g, bool b, bool a) override {}
    void setDepthRange(f32 zNear, f32 zFar) override {}
    const SColorf& getAmbientLight() const override { return AmbientLight; }

    // Options, compile and process buffers.
    bool getOption(u32 option) const override { return (Options & option) != 0; }
    // Turning on an option of EDO_FORMAT_GROUP turns off the others of that group.
    void setOption(u32 option, bool value) override;
    void beginCompile(ICompileData* data) override {}
    void endCompile() override {}
    u32 getProcessBuffer(u32 start, u32 end, u32 components, E_PROCESS_BUFFER_TYPE type,
                         S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate) override
    {
        // Tells the caller that no buffer was provided; arrays and binding are left untouched.
        return EPBR_NONE;
    }
    void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 start, u32 stride) override {}

    // Shader materials: not supported by these drivers.
    s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                          IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial, s32 userData) override;
    s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName, const c8* pixelShaderProgramFileName,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
                                   IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                   s32 userData) override;
    s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* vertexShaderEntryPointName,
                                            E_VERTEX_SHADER_TYPE vsCompileTarget,
                                            const c8* pixelShaderProgramFileName,
                                            const c8* pixelShaderEntryPointName,
                                            E_PIXEL_SHADER_TYPE psCompileTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData) override;
    s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                            const c8* vertexShaderEntryPointName,
                                            E_VERTEX_SHADER_TYPE vsCompileTarget, io::IReadFile* pixelShaderProgram,
                                            const c8* pixelShaderEntryPointName,
                                            E_PIXEL_SHADER_TYPE psCompileTarget,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData) override;

    // Driver textures: how the texture table obtains them.
    virtual ITexture* createDeviceDependentTexture(IImage* image, const c8* name) { return nullptr; }
    /// The same for an image whose reference the caller hands over: it is
    /// dropped once the texture no longer needs it (before the upload, where
    /// the driver can).
    virtual ITexture* createDeviceDependentTextureFromOwnedImage(IImage* image, const c8* name);
    // Null here means that the driver cannot take the file in its native form.
    virtual ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
    {
        return nullptr;
    }

    /// The record of one mesh buffer's hardware buffers.
    struct SHWBufferLink {
        // Grabs the mesh buffer, which may be null; the destructor drops it.
        explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
        // Virtual because deleteHardwareBuffer deletes through this type, while a driver's own
        // links may be of a derived type that has more to release.
        virtual ~SHWBufferLink();

        // Also the key of this link in BufferLinks, so it must not be changed while the link is in
        // the table.
        const scene::IMeshBuffer* MeshBuffer;
        u32 ChangedID_Vertex = 0;
        u32 ChangedID_Index = 0;
        /// Frames since the buffer was last drawn.
        u32 LastUsed = 0;
        // EHM_NEVER stands until a driver records a mapping for the vertices or the indices.
        scene::E_HARDWARE_MAPPING Mapped_Vertex = scene::EHM_NEVER;
        scene::E_HARDWARE_MAPPING Mapped_Index = scene::EHM_NEVER;
    };

    // Finds the link of a mesh buffer or has one created. Null means that the buffer is null, that
    // both its hints are EHM_NEVER or that none could be created; the caller then draws from
    // memory.
    SHWBufferLink* getBufferLink(const scene::IMeshBuffer* mb);
    virtual bool updateHardwareBuffer(SHWBufferLink* hwBuffer) { return false; }
    // An override has to enter the new link into BufferLinks itself. getBufferLink just returns
    // the result, so a link left out of the table would be created anew at the next draw and never
    // aged.
    virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) { return nullptr; }
    virtual void drawHardwareBuffer(SHWBufferLink* hwBuffer) {}
    /// Ages every link by one frame; deletes those unused for more than 20000 frames.
    void updateAllHardwareBuffers();
    // Removes the link from the table and deletes it; null is ignored. An override must take the
    // entry out too, because removeAllHardwareBuffers repeats the call until the table is empty
    // and would otherwise not end.
    virtual void deleteHardwareBuffer(SHWBufferLink* hwBuffer);
    bool isHardwareBufferRecommend(const scene::IMeshBuffer* mb);
    u32 getHardwareBufferCount() const { return static_cast<u32>(BufferLinks.size()); }

    /// Clips a 2D destination rectangle, its source rectangle and optionally
    /// its four colours (left-top, left-bottom, right-bottom, right-top) to
    /// the clip rectangle; false when nothing is left.
    static bool clip(core::rect<s32>& dest, core::rect<f32>& source, const core::rect<s32>& clipRect,
                     SColor* colors = nullptr);

    // Logs an error and returns false when the count is above getMaximalPrimitiveCount, so a draw
    // call can stop early.
    bool checkPrimitiveCount(u32 primitiveCount) const;
    void printVersion();

protected:
    // The constructor calls this after taking its reference to the file system; releaseImageCodecs
    // is its counterpart in the destructor.
    void registerImageCodecs();
    void releaseImageCodecs();
    // Called first in the constructor's body, and paired with releaseTextureTable in the
    // destructor.
    void createTextureTable();
    void releaseTextureTable();

    struct SMaterialRendererEntry {
        core::stringc Name;
        IMaterialRenderer* Renderer = nullptr;
    };

    CTextureManager* TextureManager = nullptr;
    std::vector<IImageLoader*> ImageLoaders;
    std::vector<IImageWriter*> ImageWriters;
    std::vector<SLight> DynamicLights;
    // The position in this list is the number by which a renderer is asked for, so entries must
    // keep their places.
    std::vector<SMaterialRendererEntry> MaterialRenderers;
    // The table owns its links. A key is the same pointer as the link's MeshBuffer, and the link's
    // reference keeps it valid.
    std::map<const scene::IMeshBuffer*, SHWBufferLink*> BufferLinks;
    // Null when the driver was created without a file system, so it has to be tested before use.
    io::IFileSystem* FileSystem;
    scene::CMeshManipulator* MeshManipulator = nullptr;
    core::rect<s32> ViewPort;
    core::dimension2d<s32> ScreenSize;
    core::CMatrix4<f32> TransformationMatrix;
    CFPSCounter FPSCounter;
    // These four counters hold the frame in progress: beginScene zeroes them and endScene reports
    // them. The 2D and texture-binding counts are not raised by the drawing code of this class, so
    // they are for derived drivers to raise.
    u32 PrimitivesDrawn = 0;
    u32 DrawCalls = 0;
    u32 DrawCalls2D = 0;
    u32 TextureBindings = 0;
    // A set of option bits. Bits belonging to EDO_FORMAT_GROUP should be changed through
    // setOption, which keeps no more than the chosen format on.
    u32 Options = EDO_ALWAYS_32_BIT | EDO_CREATE_MIP_MAPS;
    // The fog values up to RangeFog start out equal to the default arguments of setFog, so calling
    // that without arguments restores them.
    f32 FogStart = 50.0f;
    f32 FogEnd = 100.0f;
    f32 FogDensity = 0.01f;
    SColor FogColor;
    bool LinearFog = true;
    bool PixelFog = false;
    bool RangeFog = false;
    SExposedVideoData ExposedVideoData;
    // True means that the feature has not been disabled. It has no initial value here; the
    // constructor sets each entry to true.
    bool FeatureEnabled[EVDF_COUNT];
    // Starts as 0 by 0 and is simply stored and returned here.
    core::dimension2d<s32> MaxTextureSize;
    SColorf AmbientLight;
};

/// A null driver with a null material renderer for every built-in type.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);

/// The null driver's material renderer: reads no vertex components.
class CNullMaterialRenderer : public IMaterialRenderer {
public:
    // An empty mask: no bit is set, so no vertex component is asked for.
    u32 getVertexAttributeMask() const override { return 0; }
};

} // namespace video
} // namespace zoz
