/*
 * Declares one object that is both the manager of a scene and the top node of its tree, which is
 * why it can stand in as parent for a node created without one. The methods that add nodes build a
 * node, link it into the tree and return a pointer borrowed from it, while the creators of
 * animators and triangle selectors leave the new reference with the caller. Generated meshes go
 * through the mesh cache under a name and are shared from there. For drawing, nodes are kept in
 * separate lists, whose entries pair a node with its render data and, for some lists, with sort
 * data.
 */
#pragma once

#include "ISceneManager.h"
#include "ISceneNode.h"
#include "CAttributes.h"
#include "SColor.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace scene {

// The header names this type only through pointers, so a forward declaration is enough. Code that
// calls a loader needs the full definition.
class IMeshLoader;

/// The scene manager: root of the scene graph, mesh loading and caching,
/// render passes, node and animator creation.
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
    // The cache and the GUI environment may be left out. The cursor control ends up in the
    // animators of the Maya and FPS cameras, and the file system in the terrain and Quake 3 nodes,
    // so both must outlive whatever those nodes do with them.
    CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                  IMeshCache* cache = 0, gui::IGUIEnvironment* guiEnvironment = 0);
    virtual ~CSceneManager();

    // Meshes and scenes.
    virtual IAnimatedMesh* getMesh(const c8* filename);
    virtual IAnimatedMesh* getMesh(io::IReadFile* file);
    virtual ISceneNode* loadColladaScene(const c8* filename);
    virtual ISceneNode* loadColladaScene(io::IReadFile* file);
    virtual IMeshCache* getMeshCache();
    virtual video::IVideoDriver* getVideoDriver();
    virtual gui::IGUIEnvironment* getGUIEnvironment();

    // Node and mesh creation.
    virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV,
        video::SColor foot, video::SColor tail, const core::vector3d<f32>& position,
        const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale);
    // The returned node is borrowed: the method has already given up its own reference, so a
    // caller that wants to keep the node after it leaves the tree must grab it.
    virtual ISceneNode* addCubeSceneNode(f32 size, ISceneNode* parent, s32 id,
        const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
        const core::vector3d<f32>& scale);
    // One polyCount serves both directions of the sphere. addSphereMesh() takes two separate
    // counts.
    virtual ISceneNode* addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
        const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
        const core::vector3d<f32>& scale);
    // Returns null for a null mesh unless alsoAddIfMeshPointerZero is true, so callers that leave
    // the flag false must test the result.
    virtual IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent,
        s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
        const core::vector3d<f32>& scale, bool alsoAddIfMeshPointerZero);
    // Follows the same null rule as addAnimatedMeshSceneNode(): no mesh and no flag gives no node.
    virtual IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
        const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
        const core::vector3d<f32>& scale, bool alsoAddIfMeshPointerZero);
    // Has no flag for a missing mesh: null in always means null out.
    virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed,
        f32 waveLength, ISceneNode* parent, s32 id, const core::vector3d<f32>& position,
        const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale);
    // Uses frame 0 of the animated mesh only. Later frames have no effect on the tree.
    virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
        s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero);
    // A null mesh with the flag set gives a node without a built tree.
    virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
        s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero);
    // The new camera also becomes the active one. To add a camera without switching to it, read
    // getActiveCamera() first and set it again afterwards.
    virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent, const core::vector3d<f32>& position,
        const core::vector3d<f32>& lookat, s32 id);
    // Takes a target node where addCameraSceneNode() takes a fixed point, and likewise makes the
    // new camera active.
    virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent,
        const core::vector3d<f32>& position, ISceneNode* target, s32 id);
    // Has no position argument: the camera starts at the origin, looking towards (0, 0, 100).
    virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
        f32 translationSpeed, s32 id);
    // keyMapSize is the number of entries behind keyMapArray. Zero and negative values both count
    // as an empty map.
    virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed,
        s32 id, const SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement, f32 jumpSpeed);
    virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent, const core::vector3d<f32>& position,
        video::SColorf color, f32 radius, s32 id);
    virtual IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
        const core::vector3d<f32>& position, s32 id, video::SColor colorTop, video::SColor colorBottom);
    virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom,
        video::ITexture* left, video::ITexture* right, video::ITexture* front, video::ITexture* back,
        ISceneNode* parent, s32 id);
    virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
        f64 texturePercentage, f64 spherePercentage, ISceneNode* parent, s32 id);
    virtual IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent,
        s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
        const core::vector3d<f32>& scale);
    // A file that cannot be opened gives null and a log entry, or a terrain node without height
    // data if addAlsoIfHeightmapEmpty is true.
    virtual ITerrainSceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
        const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
        const core::vector3d<f32>& scale, video::SColor vertexColor, s32 maxLOD,
        E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty);
    // The file remains the caller's to drop; this method does not release it.
    virtual ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
        const core::vector3d<f32>& position, const core::vector3d<f32>& rotation,
        const core::vector3d<f32>& scale, video::SColor vertexColor, s32 maxLOD,
        E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty);
    // Returns null without a shader.
    virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
        ISceneNode* parent, s32 id);
    virtual ISceneNode* addEmptySceneNode(ISceneNode* parent, s32 id);
    virtual ISceneNode* addDummyTransformationSceneNode(ISceneNode* parent, s32 id);
    // Returns null without a font, as does addBillboardTextSceneNode().
    virtual ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
        ISceneNode* parent, const core::vector3d<f32>& position, s32 id);
    virtual ITextSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
        ISceneNode* parent, const core::dimension2d<f32>& size, const core::vector3d<f32>& position, s32 id,
        video::SColor colorTop, video::SColor colorBottom);
    // The name is the cache key and decides the result before the other arguments are looked at:
    // if it is already in the cache, the mesh stored there is returned whatever sizes are passed.
    // A null name gives null.
    virtual IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
        const core::dimension2d<u32>& tileCount, video::SMaterial* material, f32 hillHeight,
        const core::dimension2d<f32>& countHills, const core::dimension2d<f32>& textureRepeatCount);
    // The result belongs to the mesh cache, so the caller must not drop it.
    virtual IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
        const core::dimension2d<f32>& stretchSize, f32 maxHeight,
        const core::dimension2d<s32>& defaultVertexBlockSize);
    // Shares its names with the other mesh generators, so an arrow and a sphere need different
    // names.
    virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
        u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight, f32 width0, f32 width1);
    // To get a second sphere with another radius, pass another name. The old name keeps returning
    // the first sphere.
    virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY);

    // Lookups.
    virtual ISceneNode* getRootSceneNode();
    virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = 0);
    virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = 0);
    virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = 0);
    virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = 0);
    virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                       ISceneNode* start = 0);

    virtual ICameraSceneNode* getActiveCamera();
    virtual void setActiveCamera(ICameraSceneNode* camera);
    virtual void setShadowColor(video::SColor color);
    virtual video::SColor getShadowColor() const;

    // Drawing (render passes).
    virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = 0,
                                          void* renderData = 0,
                                          E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC);
    virtual void drawAll(ISceneNode* root = 0);
    virtual void update(f32 timeStepMs, bool updateTimeOnly = false);
    virtual void enableCulling();
    virtual void disableCulling();
    virtual bool isCullingEnabled() const;
    virtual void clearTimer();

    // Animators and triangle selectors.
    virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3d<f32>& rotationPerSecond);
    virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3d<f32>& center, f32 radius,
        f32 speed, const core::vector3d<f32>& direction);
    virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3d<f32>& startPoint,
        const core::vector3d<f32>& endPoint, u32 timeForWay, bool loop);
    virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures,
        s32 timePerFrame, bool loop);
    // timeMs is a delay counted from the moment of this call, not from the moment the animator is
    // added to a node.
    virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs);
    virtual ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
        ISceneNode* sceneNode, const core::vector3d<f32>& ellipsoidRadius,
        const core::vector3d<f32>& gravityPerSecond, const core::vector3d<f32>& ellipsoidTranslation,
        f32 slidingValue);
    // Unlike the other timed animators, which read the clock themselves, this one takes its start
    // time from the caller.
    virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime,
        const core::array<core::vector3d<f32>>& points, f32 speed, f32 tightness);
    // Returns null if either the mesh or the node is null. Otherwise the caller owns one reference
    // and must drop it.
    virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node);
    virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node);
    virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                             s32 minimalPolysPerNode);
    // Takes no arguments and hands the caller a new selector with one reference to drop.
    virtual IMetaTriangleSelector* createMetaTriangleSelector();
    virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD);

    virtual void addExternalMeshLoader(IMeshLoader* externalLoader);
    virtual ISceneCollisionManager* getSceneCollisionManager();
    virtual CMeshManipulator* getMeshManipulator();
    virtual void addToDeletionQueue(ISceneNode* node);
    virtual bool postEventFromUser(const SEvent& event);
    virtual void clear();
    virtual io::IAttributes* getParameters();
    virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const;
    virtual E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass);

    // Factories.
    virtual ISceneNodeFactory* getDefaultSceneNodeFactory();
    virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd);
    virtual u32 getRegisteredSceneNodeFactoryCount() const;
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index);
    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory();
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd);
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const;
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index);
    virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type);
    virtual ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = 0);
    virtual ISceneManager* createNewSceneManager(bool cloneContent = false);

    // Scene files.
    virtual bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0);
    virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = 0);
    virtual bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = 0);
    virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0);

    virtual IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type);
    virtual void setAmbientLight(const video::SColorf& ambientColor);
    // Returns a reference rather than a copy, so a caller that needs the old colour after
    // setAmbientLight() should copy it first.
    virtual const video::SColorf& getAmbientLight() const;
    virtual bool isCulled(ISceneNode* node);
    virtual bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE type);
    virtual ISceneNode* getCurrentRenderedNode();

    // The root node.
    virtual void render(void* renderData);
    // Because the box is returned by reference, it must be an object that outlives the call, not a
    // local.
    virtual const core::aabbox3d<f32>& getBoundingBox() const;
    virtual void OnRegisterSceneNode();
    virtual void removeAll();
    virtual ESCENE_NODE_TYPE getType() const;
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual void onDelete();

    /// The name of an animator type from the registered factories, oldest
    /// first; null when none knows it.
    virtual const c8* getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type);

    /// The shared registration counters: calls and refused calls since the
    /// last drawAll of any scene manager.
    static u32 getRegistrationCount();
    static u32 getRefusedRegistrationCount();

    // Entry for the camera, shadow and sky box lists. It has no distance, layer or operator<, so
    // these lists have nothing to be sorted by. The raw pointers hold no reference: copying or
    // discarding an entry leaves the node's count alone.
    struct SPassNodeEntry
    {
        ISceneNode* Node;
        void* RenderData;
    };

    // Entry for the light list, the one kind of entry whose distance is an f64.
    struct SLightNodeEntry
    {
        ISceneNode* Node;
        void* RenderData;
        f64 Distance;
        // Ascending order puts the nearest light first: distances 9, 4 and 25 sort to 4, 9, 25.
        // Distance must not be NaN, since comparisons with NaN are false and would break the
        // ordering a sort relies on.
        bool operator<(const SLightNodeEntry& other) const { return Distance < other.Distance; }
    };

    // Entry for the solid list. It carries a material and a layer but no distance, so depth can
    // play no part in its order.
    struct SDefaultNodeEntry
    {
        ISceneNode* Node;
        void* RenderData;
        // A pointer, not a copy: the material must stay alive and in place for as long as the
        // entry is in the list.
        const video::SMaterial* Material;
        s32 RenderingLayer;
        bool operator<(const SDefaultNodeEntry& other) const;
    };

    // Entry for the transparent list. It has the fields of SDefaultNodeEntry plus a distance,
    // since blended surfaces give the right picture only when drawn in depth order.
    struct SDepthSortedNodeEntry
    {
        ISceneNode* Node;
        void* RenderData;
        const video::SMaterial* Material;
        f32 Distance;
        s32 RenderingLayer;
        bool operator<(const SDepthSortedNodeEntry& other) const;
    };

private:
    bool isCulledBox(const core::aabbox3d<f32>& box, s32 type) const;
    void flushDeletionQueue();
    ISceneNode* findById(ISceneNode* node, s32 id);
    ISceneNode* findByName(ISceneNode* node, const c8* name);
    ISceneNode* findByType(ISceneNode* node, ESCENE_NODE_TYPE type);
    void collectByType(ISceneNode* node, ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out);
    IAnimatedMesh* loadMeshFromFile(io::IReadFile* file, const c8* cacheName);
    // Takes over the caller's reference to the mesh, so the result of a CGeometryCreator call can
    // be passed in directly.
    IAnimatedMesh* cacheGeneratedMesh(const c8* name, IMesh* mesh);
    // Takes over the caller's reference to the node. Use it on a fresh node, not on one that is
    // already in the tree.
    ISceneNode* attach(ISceneNode* node, ISceneNode* parent);

    video::IVideoDriver* Driver;
    // May be null as far as loading terrain by file name goes: that method tests it before
    // opening.
    io::IFileSystem* FileSystem;
    gui::IGUIEnvironment* GUIEnvironment;
    gui::ICursorControl* CursorControl;
    // Passed to each text node made by addTextSceneNode().
    ISceneCollisionManager* CollisionManager;

    // The six lists differ in entry type according to what their order needs: nothing for cameras,
    // shadows and sky boxes, distance for lights, material and layer for solid nodes, and all
    // three for transparent ones.
    core::array<SPassNodeEntry> CameraList;
    core::array<SLightNodeEntry> LightList;
    core::array<SPassNodeEntry> ShadowNodeList;
    core::array<SPassNodeEntry> SkyBoxList;
    core::array<SDefaultNodeEntry> SolidNodeList;
    core::array<SDepthSortedNodeEntry> TransparentNodeList;

    ISceneNode* CurrentRenderedNode;
    // An array of plain pointers does not count references, so any grab on adding and drop on
    // removal has to be written out. The same goes for the deletion and factory lists.
    core::array<IMeshLoader*> MeshLoaderList;
    core::array<ISceneNode*> DeletionList;
    core::array<ISceneNodeFactory*> SceneNodeFactoryList;
    core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;

    ICameraSceneNode* ActiveCamera;
    core::vector3d<f32> CamWorldPos;
    video::SColor ShadowColor;
    video::SColorf AmbientLight;
    io::CAttributes Parameters;
    // The mesh generators use it without a null test, so it must point to a cache even when the
    // constructor's cache argument was left at null.
    IMeshCache* MeshCache;
    E_SCENE_NODE_RENDER_PASS CurrentRendertime;
    // These three strings are const, so they can be set only while the object is constructed. They
    // also rule out default assignment of one scene manager to another.
    const core::stringw ZOZ_XML_FORMAT_SCENE;
    const core::stringw ZOZ_XML_FORMAT_NODE;
    const core::stringw ZOZ_XML_FORMAT_NODE_ATTR_TYPE;
    bool CullingEnabled;
    f32 SceneTime;
    core::aabbox3d<f32> RootBox;
};

} // namespace scene
} // namespace zoz
