/*
 * Declares a purely abstract interface: every operation but the destructor is left to the
 * implementing class, and the interface holds no data of its own. Most engine types are only
 * forward declared, while those passed by value or built in default arguments come from the
 * included headers. In a frame, update moves the scene time on, then drawAll draws what nodes have
 * queued through registerNodeForRendering and finally empties the deletion queue. Searches,
 * picking and events work on the same tree, and several of them depend on which camera is active.
 */
#pragma once

#include "IReferenceCounted.h"
#include "ESceneNodeAnimatorTypes.h"
#include "ESceneNodeRenderPass.h"
#include "ESceneNodeTypes.h"
#include "ECullingTypes.h"
#include "ETerrainElements.h"
#include "IMeshWriter.h"
#include "SColor.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "dimension2d.h"
#include "vector3d.h"
#include "zozArray.h"
#include "zozTypes.h"

namespace zoz {

// Both types stay incomplete here because they are used only by reference or pointer; a caller
// that builds an event or a key map needs their full definitions.
struct SEvent;
struct SKeyMap;

namespace io {
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
} // namespace io

namespace gui {
class ICursorControl;
class IGUIEnvironment;
class IGUIFont;
} // namespace gui

namespace video {
class IImage;
class ITexture;
class IVideoDriver;
} // namespace video

namespace scene {

namespace quake3 {
// The declaration must sit in the nested quake3 namespace, since a struct of the same name
// directly in scene would be a different type.
struct SShader;
}

class CMeshManipulator;
class IAnimatedMesh;
class IAnimatedMeshSceneNode;
class IBillboardSceneNode;
class ICameraSceneNode;
class ILightSceneNode;
class IMesh;
class IMeshBuffer;
class IMeshCache;
class IMeshLoader;
class IMeshSceneNode;
class IMetaTriangleSelector;
class IParticleSystemSceneNode;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorCollisionResponse;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ISceneUserDataSerializer;
class ITerrainSceneNode;
class ITextSceneNode;
class ITriangleSelector;

/// The one object through which the scene graph is built, found, animated
/// and drawn. "parent" null means the root; nodes made by the add
/// operations belong to their parent, meshes from getMesh to the mesh cache,
/// and what the create operations return to the caller.
class ISceneManager : public virtual IReferenceCounted
{
public:
    // Managers are released with drop, which deletes through the IReferenceCounted base, so
    // destruction has to be virtual to reach the implementing class.
    virtual ~ISceneManager() {}

    /// A mesh loaded by name (cached), or null; borrowed.
    virtual IAnimatedMesh* getMesh(const c8* filename) = 0;
    // Takes a file that is already open, such as a memory block or an archive window.
    // createReadFile gives null when the file does not open, so test its result first. A bare 0 is
    // ambiguous between the two overloads.
    virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;

    /// The root node of a binary scene file, or null.
    virtual ISceneNode* loadColladaScene(const c8* filename) = 0;
    virtual ISceneNode* loadColladaScene(io::IReadFile* file) = 0;

    virtual IMeshCache* getMeshCache() = 0;
    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

    // Nodes added without an id all carry -1, so an id search for -1 cannot tell them apart and
    // stops at the first one.
    virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = 0, s32 id = -1,
        u32 subdivU = 32, u32 subdivV = 32,
        video::SColor foot = video::SColor(51, 0, 230, 180),
        video::SColor tail = video::SColor(0, 0, 0, 0),
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1)) = 0;
    // Rotation is a three-component vector here, but the ISceneNode constructor takes a
    // quaternion, so an implementation has to convert it on the way.
    virtual ISceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = 0, s32 id = -1,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1)) = 0;
    virtual ISceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = 0,
        s32 id = -1, const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1)) = 0;
    // getMesh gives null on failure, and the last flag covers that case by choosing whether a node
    // is still added for a null mesh. With the default of false, check the returned pointer before
    // using it.
    virtual IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0,
        s32 id = -1, const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1),
        bool alsoAddIfMeshPointerZero = false) = 0;
    virtual IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1),
        bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f,
        f32 waveSpeed = 300.0f, f32 waveLength = 10.0f, ISceneNode* parent = 0, s32 id = -1,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1)) = 0;
    // The static type of the mesh pointer picks the overload and with it the default limit: 512
    // here, 256 for IMesh. Pass the limit explicitly where both must match. The flag comes after
    // the limit, so addOctTreeSceneNode(mesh, parent, id, true) compiles but means a limit of 1
    // with the flag still false.
    virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
        s32 minimalPolysPerNode = 512, bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
        s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
    // The default lookat is a constant and does not follow position. With position (0, 0, 200)
    // alone, the vector from the camera to it is (0, 0, -100), the reverse of the direction from
    // the origin.
    virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = 0,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& lookat = core::vector3d<f32>(0, 0, 100), s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent = 0,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        ISceneNode* target = 0, s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = 0, f32 rotateSpeed = -1500.0f,
        f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f, s32 id = -1) = 0;
    // The key map arrives as a bare pointer without a length, so keyMapSize must be passed with
    // it; left at 0, it describes an empty map.
    virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = 0, f32 rotateSpeed = 100.0f,
        f32 moveSpeed = 500.0f, s32 id = -1, const SKeyMap* keyMapArray = 0, s32 keyMapSize = 0,
        bool noVerticalMovement = false, f32 jumpSpeed = 0.f) = 0;
    virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent = 0,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f, s32 id = -1) = 0;
    // The colour defaults rely on SColor converting implicitly from an integer. For the same
    // reason an id placed one argument too late is accepted as colorTop without a compile error.
    virtual IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = 0,
        const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0), s32 id = -1,
        video::SColor colorTop = 0xFFFFFFFF, video::SColor colorBottom = 0xFFFFFFFF) = 0;
    // All six textures have the same type, so a swapped pair compiles; keep to the order top,
    // bottom, left, right, front, back.
    virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom,
        video::ITexture* left, video::ITexture* right, video::ITexture* front, video::ITexture* back,
        ISceneNode* parent = 0, s32 id = -1) = 0;
    // Despite their names, the two percentages have defaults of the order of 1: passing 90 for
    // texturePercentage would be a hundred times the default 0.9.
    virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes = 16, u32 vertRes = 8,
        f64 texturePercentage = 0.9, f64 spherePercentage = 2.0, ISceneNode* parent = 0, s32 id = -1) = 0;
    // The flag comes before the parent, and a pointer converts to bool.
    // addParticleSystemSceneNode(parent) therefore compiles, sets withDefaultEmitter to true and
    // leaves the parent null, which means the root.
    virtual IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true,
        ISceneNode* parent = 0, s32 id = -1,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1)) = 0;
    virtual ITerrainSceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = 0,
        s32 id = -1, const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1),
        video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
        E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0,
        bool addAlsoIfHeightmapEmpty = false) = 0;
    // The defaults repeat those of the overload taking a name, so that choosing a stream changes
    // nothing else; alter both together.
    virtual ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = 0,
        s32 id = -1, const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
        const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1),
        video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
        E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0,
        bool addAlsoIfHeightmapEmpty = false) = 0;
    // The shader list holds the reference to the groups and a copied SShader adds none, so the
    // list has to outlive any use of the groups through this pointer or a copy.
    virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
        ISceneNode* parent = 0, s32 id = -1) = 0;
    // ISceneNode cannot be instantiated itself, as its render and getBoundingBox are pure, so even
    // a node that only groups others needs a concrete class behind this call.
    virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = 0, s32 id = -1) = 0;
    virtual ISceneNode* addDummyTransformationSceneNode(ISceneNode* parent = 0, s32 id = -1) = 0;
    // Colour comes third here, while the billboard variant has the parent there. A 0 meant as a
    // null parent is taken as the colour 0 instead.
    virtual ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
        video::SColor color = video::SColor(100, 255, 255, 255), ISceneNode* parent = 0,
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0), s32 id = -1) = 0;
    virtual ITextSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
        ISceneNode* parent = 0, const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
        const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0), s32 id = -1,
        video::SColor colorTop = 0xFFFFFFFF, video::SColor colorBottom = 0xFFFFFFFF) = 0;
    // Unlike the add operations above, this one and the next three return a mesh, not a node;
    // nothing appears in the scene until the mesh is given to a node.
    virtual IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
        const core::dimension2d<u32>& tileCount, video::SMaterial* material = 0, f32 hillHeight = 0.0f,
        const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
        const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) = 0;
    // The texture and the height map share one pointer type, so exchanging them goes unnoticed by
    // the compiler.
    virtual IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
        const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f),
        f32 maxHeight = 200.0f,
        const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) = 0;
    // The sizes are independent arguments: height 10 alone leaves cylinderHeight at 0.6, a ratio
    // of 0.06 instead of 0.6. To scale the arrow, multiply all four sizes.
    virtual IAnimatedMesh* addArrowMesh(const c8* name,
        video::SColor vtxColor0 = 0xFFFFFFFF, video::SColor vtxColor1 = 0xFFFFFFFF,
        u32 tesselationCylinder = 4, u32 tesselationCone = 8, f32 height = 1.f,
        f32 cylinderHeight = 0.6f, f32 width0 = 0.05f, f32 width1 = 0.3f) = 0;
    virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.f, u32 polyCountX = 16,
        u32 polyCountY = 16) = 0;

    virtual ISceneNode* getRootSceneNode() = 0;

    /// Pre-order searches from the start node (the root when null).
    virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = 0) = 0;
    // ISceneNode::getUID returns an empty string unless a node class overrides it, so such nodes
    // cannot match a non-empty uid.
    virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = 0) = 0;
    // setName accepts duplicates, and in pre-order a parent comes before its children, so the
    // outermost of equally named nodes on one branch is found.
    virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = 0) = 0;
    // Gives one node only; getSceneNodesFromType collects them all, but appends, so a reused array
    // must be emptied first. Node classes that do not override getType count as ESNT_UNKNOWN.
    virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = 0) = 0;
    /// Appends every node of the type (ESNT_ANY: every node) to outNodes.
    virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                       ISceneNode* start = 0) = 0;

    // Can be null, for instance after clear, so test it before use.
    virtual ICameraSceneNode* getActiveCamera() = 0;
    virtual void setActiveCamera(ICameraSceneNode* camera) = 0;

    // Calling this without an argument does not keep the present colour but sets SColor(150, 0, 0,
    // 0).
    virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
    virtual video::SColor getShadowColor() const = 0;

    /// Queues a part of a node for a pass of the next drawAll; false when
    /// refused (culled, a camera listed twice, no such pass).
    virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = 0,
                                          void* renderData = 0,
                                          E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC) = 0;

    /// Draws one frame from the root given (the own root when null).
    virtual void drawAll(ISceneNode* root = 0) = 0;

    /// Advances the scene time by the step (ms; -123456 takes the engine
    /// clock) and animates, or only passes the time on.
    virtual void update(f32 timeStepMs, bool updateTimeOnly = false) = 0;

    // Takes no node, so it concerns the manager as a whole, whereas
    // ISceneNode::setAutomaticCulling sets the state of one node. The previous state is not
    // returned: read isCullingEnabled first if it has to be restored.
    virtual void enableCulling() = 0;
    virtual void disableCulling() = 0;
    virtual bool isCullingEnabled() const = 0;
    virtual void clearTimer() = 0;

    /// Animators owned by the caller.
    virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3d<f32>& rotationPerSecond) = 0;
    // The reference the caller gets is separate from the one a node releases in onDelete, so drop
    // it once the animator has been added to its node.
    virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3d<f32>& center, f32 radius,
        f32 speed = 0.001f, const core::vector3d<f32>& direction = core::vector3d<f32>(0.f, 1.f, 0.f)) = 0;
    virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3d<f32>& startPoint,
        const core::vector3d<f32>& endPoint, u32 timeForWay, bool loop = false) = 0;
    // Loops by default, unlike the fly-straight animator. An array filled by quake3::getTextures
    // may contain null for names without a texture, and holds no references to the others.
    virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures,
        s32 timePerFrame, bool loop = true) = 0;
    // Animators run inside ISceneNode::OnAnimate, which goes on to walk child lists, so removing a
    // node at once could upset that walk; addToDeletionQueue puts the removal off until drawing is
    // over.
    virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) = 0;
    // The radii are half extents: (30, 60, 30) spans 60 by 120 by 60 units. Gravity is per second
    // and must be scaled to the step, so -100 over 16 ms moves the ellipsoid by -1.6.
    virtual ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
        ISceneNode* sceneNode, const core::vector3d<f32>& ellipsoidRadius = core::vector3d<f32>(30, 60, 30),
        const core::vector3d<f32>& gravityPerSecond = core::vector3d<f32>(0, -100.0f, 0),
        const core::vector3d<f32>& ellipsoidTranslation = core::vector3d<f32>(0, 0, 0),
        f32 slidingValue = 0.0005f) = 0;
    virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime,
        const core::array<core::vector3d<f32>>& points, f32 speed = 1.0f, f32 tightness = 0.5f) = 0;

    /// Triangle selectors owned by the caller.
    virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;
    // A box has six faces of two triangles each, so 12 triangles are enough however detailed the
    // node's mesh is.
    virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;
    // The default of 32 is far below the 256 and 512 of the drawn octrees; a smaller limit means a
    // deeper tree with fewer triangles per leaf to test.
    virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                             s32 minimalPolysPerNode = 32) = 0;
    // Collision calls accept a single selector, so a world made of several parts needs them
    // combined into one.
    virtual IMetaTriangleSelector* createMetaTriangleSelector() = 0;
    virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) = 0;

    /// Appends a loader that is asked before every loader added earlier.
    virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;

    // Its screen queries fall back on the active camera when none is passed, so setActiveCamera
    // changes their results.
    virtual ISceneCollisionManager* getSceneCollisionManager() = 0;
    virtual CMeshManipulator* getMeshManipulator() = 0;

    /// Removes the node from its parent at the end of the next drawAll.
    virtual void addToDeletionQueue(ISceneNode* node) = 0;

    /// Hands the event to the active camera; false without one.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    /// Removes every node and the active camera.
    virtual void clear() = 0;

    virtual io::IAttributes* getParameters() = 0;

    // ISceneNode::render receives only its render data, so a node that draws differently from pass
    // to pass has to ask for the pass here.
    virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
    /// Returns the previous pass.
    virtual E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) = 0;

    virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
    // addSceneNode asks the newest factory first, so a factory registered later can take over a
    // type name that an earlier one also knows.
    virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
    // Keep index below the registered count. The count is unsigned, so count - 1 wraps to
    // 4294967295 if it is ever 0.
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;
    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
    // Animator factories are registered and counted apart from node factories, so an index from
    // one set means nothing in the other.
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
    virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) = 0;
    /// A node of the named type made by the newest factory that knows it.
    virtual ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = 0) = 0;

    /// A new manager sharing driver, file system and mesh cache; owned by
    /// the caller.
    virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

    // The engine never reads a node's game data pointer, so state kept behind it is saved only if
    // the serializer passed here writes it.
    virtual bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) = 0;
    virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = 0) = 0;
    virtual bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0) = 0;
    virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0) = 0;

    /// A writer owned by the caller, or null for an unknown type.
    virtual IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) = 0;

    virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
    // Returns a reference, not a copy as getShadowColor does. Copy the colour before calling
    // setAmbientLight if the old value is to be put back.
    virtual const video::SColorf& getAmbientLight() const = 0;

    virtual bool isCulled(ISceneNode* node) = 0;
    // Here the caller names the culling type, as a bare box has no node to supply one. For a
    // node's box use getTransformedBoundingBox, since getBoundingBox is in the node's own space.
    virtual bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type) = 0;

    /// The node whose render is running; null outside a pass.
    virtual ISceneNode* getCurrentRenderedNode() = 0;
};

} // namespace scene
} // namespace zoz
