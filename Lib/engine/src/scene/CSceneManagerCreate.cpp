// The scene manager's operations that create nodes, meshes, animators and
// triangle selectors.

#include "CSceneManager.h"

#include "CAnimatedMeshSceneNode.h"
#include "CBillboardSceneNode.h"
#include "CBillboardTextSceneNode.h"
#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "CCubeSceneNode.h"
#include "CDummyTransformationSceneNode.h"
#include "CEmptySceneNode.h"
#include "CGeometryCreator.h"
#include "CLightSceneNode.h"
#include "CMeshSceneNode.h"
#include "CMetaTriangleSelector.h"
#include "COctTreeSceneNode.h"
#include "COctTreeTriangleSelector.h"
#include "CParticleSystemSceneNode.h"
#include "CQuake3ShaderSceneNode.h"
#include "CSceneNodeAnimatorCameraFPS.h"
#include "CSceneNodeAnimatorCameraMaya.h"
#include "CSceneNodeAnimatorCollisionResponse.h"
#include "CSceneNodeAnimatorDelete.h"
#include "CSceneNodeAnimatorFlyCircle.h"
#include "CSceneNodeAnimatorFlyStraight.h"
#include "CSceneNodeAnimatorFollowSpline.h"
#include "CSceneNodeAnimatorRotation.h"
#include "CSceneNodeAnimatorTexture.h"
#include "CSkyBoxSceneNode.h"
#include "CSkyDomeSceneNode.h"
#include "CSphereSceneNode.h"
#include "CTerrainSceneNode.h"
#include "CTerrainTriangleSelector.h"
#include "CTextSceneNode.h"
#include "CTriangleBBSelector.h"
#include "CTriangleSelector.h"
#include "CVolumeLightSceneNode.h"
#include "CWaterSurfaceSceneNode.h"
#include "IAnimatedMesh.h"
#include "IFileSystem.h"
#include "IMeshCache.h"
#include "IReadFile.h"
#include "SAnimatedMesh.h"
#include "SceneMath.h"
#include "os.h"

namespace zoz {
namespace scene {

// Links a freshly made node into the tree and passes the ownership to its parent. A null parent
// means the scene manager itself, which is the root node. The node must carry the one reference
// that new gave it, because that is the reference released here.
ISceneNode* CSceneManager::attach(ISceneNode* node, ISceneNode* parent)
{
    (parent ? parent : this)->addChild(node);
    // Has to come after addChild(). With the parent's reference the count goes 1, 2, 1 and the
    // node lives on in the tree; dropped first, it would go from 1 to 0 and the node would be
    // deleted before the parent had it.
    node->drop();
    return node;
}

ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV,
                                                   video::SColor foot, video::SColor tail,
                                                   const core::vector3d<f32>& position,
                                                   const core::vector3d<f32>& rotation,
                                                   const core::vector3d<f32>& scale)
{
    // The constructor is given no parent, so attach() makes the link and falls back to the root
    // when parent is null.
    return attach(new CVolumeLightSceneNode(id, subdivU, subdivV, foot, tail, position, rotation, scale), parent);
}

ISceneNode* CSceneManager::addCubeSceneNode(f32 size, ISceneNode* parent, s32 id,
                                            const core::vector3d<f32>& position,
                                            const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
{
    // The rotation goes in as the vector it came as, unlike in addMeshSceneNode(), which turns it
    // into a quaternion first.
    return attach(new CCubeSceneNode(size, id, position, rotation, scale), parent);
}

ISceneNode* CSceneManager::addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
                                              const core::vector3d<f32>& position,
                                              const core::vector3d<f32>& rotation,
                                              const core::vector3d<f32>& scale)
{
    // The fallback that attach() has would come too late here: this constructor takes the parent
    // as well, so null must be replaced before the node is built.
    if (!parent)
        parent = this;
    // polyCount fills two constructor arguments. A value of 16 therefore means 16 and 16, and
    // unequal counts cannot be asked for through this method.
    ISceneNode* node = new CSphereSceneNode(radius, polyCount, polyCount, parent, this, id, position, rotation,
                                            scale);
    return attach(node, parent);
}

IAnimatedMeshSceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                                                const core::vector3d<f32>& position,
                                                                const core::vector3d<f32>& rotation,
                                                                const core::vector3d<f32>& scale,
                                                                bool alsoAddIfMeshPointerZero)
{
    // Leaves before anything is allocated, so there is nothing to release. With the flag set, the
    // node is built around the null mesh.
    if (!mesh && !alsoAddIfMeshPointerZero)
        return 0;
    // The constructor wants a quaternion, so the three angles are converted on the way in.
    CAnimatedMeshSceneNode* node =
        new CAnimatedMeshSceneNode(mesh, id, position, math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z),
                                   scale);
    attach(node, parent);
    // Returns the local pointer instead of the result of attach(), which is a plain ISceneNode*
    // and would need a cast to the more specific type. The other methods with a specific return
    // type do the same.
    return node;
}

IMeshSceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
                                                const core::vector3d<f32>& position,
                                                const core::vector3d<f32>& rotation,
                                                const core::vector3d<f32>& scale, bool alsoAddIfMeshPointerZero)
{
    // Of the four combinations of mesh and flag, only a null mesh with a false flag stops here.
    if (!mesh && !alsoAddIfMeshPointerZero)
        return 0;
    CMeshSceneNode* node =
        new CMeshSceneNode(mesh, id, position, math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z), scale);
    // After this call the local pointer is no longer an owning one. It is still valid because the
    // parent holds the node.
    attach(node, parent);
    return node;
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
                                                    ISceneNode* parent, s32 id,
                                                    const core::vector3d<f32>& position,
                                                    const core::vector3d<f32>& rotation,
                                                    const core::vector3d<f32>& scale)
{
    // The water surface is made from this mesh, so without one there is no node, and no flag to
    // override that.
    if (!mesh)
        return 0;
    // The constructor receives the parent directly, so the root has to be filled in beforehand.
    if (!parent)
        parent = this;
    ISceneNode* node = new CWaterSurfaceSceneNode(waveHeight, waveSpeed, waveLength, mesh, parent, this, id,
                                                  position, rotation, scale);
    // Releases the reference from new without going through attach(), which would call addChild()
    // as well. The returned pointer is usable only while another reference, such as the parent's,
    // exists.
    node->drop();
    return node;
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                               s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero)
{
    // An animated mesh without frames counts as missing, because frame 0 is needed below. If the
    // flag is set, neither test applies.
    if (!alsoAddIfMeshPointerZero && (!mesh || !mesh->getFrameCount()))
        return 0;
    // The mesh may still be null here when the flag is set, hence the second test. The result may
    // then be null too, which the other overload accepts because the same flag is passed on.
    IMesh* frame = mesh ? mesh->getMesh(0, 255, -1, -1) : 0;
    // The static type IMesh* selects the overload below, so this is not a recursive call.
    return addOctTreeSceneNode(frame, parent, id, minimalPolysPerNode, alsoAddIfMeshPointerZero);
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                               bool alsoAddIfMeshPointerZero)
{
    if (!mesh && !alsoAddIfMeshPointerZero)
        return 0;
    // Built without the mesh. The tree is made in a separate step below, once the node has its
    // place in the scene.
    COctTreeSceneNode* node = new COctTreeSceneNode(id, minimalPolysPerNode);
    attach(node, parent);
    // Reached with a null mesh only if the caller set the flag. The node then stays in the scene
    // without a tree.
    if (mesh)
        node->createTree(mesh);
    return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3d<f32>& position,
                                                    const core::vector3d<f32>& lookat, s32 id)
{
    // Held as ICameraSceneNode*, which serves attach(), setActiveCamera() and the return value
    // alike.
    ICameraSceneNode* node = new CCameraSceneNode(id, position, lookat);
    attach(node, parent);
    // Adding a camera switches to it: after adding A and then B, B is active. The node is attached
    // first, so the tree already holds it when it is made active.
    setActiveCamera(node);
    return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeTargetTraker(ISceneNode* parent,
                                                                const core::vector3d<f32>& position,
                                                                ISceneNode* target, s32 id)
{
    // The target is passed on without a null test, and this method takes no reference to it.
    ICameraSceneNode* node = new CCameraTargetTrackerSceneNode(id, position, target);
    attach(node, parent);
    setActiveCamera(node);
    return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
                                                        f32 translationSpeed, s32 id)
{
    // Position and look-at point must differ to give a view direction. Origin and (0, 0, 100) make
    // the camera look along +Z until the animator moves it.
    ICameraSceneNode* node = new CCameraSceneNode(id, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    attach(node, parent);
    // The control lies in the animator, not in the camera: the node is the same class that
    // addCameraSceneNode() uses.
    ISceneNodeAnimator* anim = new CSceneNodeAnimatorCameraMaya(CursorControl, rotateSpeed, zoomSpeed,
                                                                translationSpeed);
    node->addAnimator(anim);
    // Gives up the reference from new. From here on the node's reference, taken when the animator
    // was added, keeps it alive, so the order of these two calls matters.
    anim->drop();
    setActiveCamera(node);
    return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
                                                       const SKeyMap* keyMapArray, s32 keyMapSize,
                                                       bool noVerticalMovement, f32 jumpSpeed)
{
    ICameraSceneNode* node = new CCameraSceneNode(id, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    attach(node, parent);
    // The size is clamped before the cast to unsigned. Without that, a keyMapSize of -1 would
    // become 4294967295 and the map would be read far past its end; with it, -1 and 0 both give 0.
    ISceneNodeAnimator* anim =
        new CSceneNodeAnimatorCameraFPS(CursorControl, rotateSpeed, moveSpeed, jumpSpeed, keyMapArray,
                                        keyMapSize > 0 ? (u32)keyMapSize : 0, noVerticalMovement);
    node->addAnimator(anim);
    anim->drop();
    // Comes last, so the camera has its animator by the time it becomes active.
    setActiveCamera(node);
    return node;
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3d<f32>& position,
                                                  video::SColorf color, f32 radius, s32 id)
{
    // The radius goes to the constructor along with the colour, so the light is complete before it
    // enters the tree.
    CLightSceneNode* node = new CLightSceneNode(id, position, color, radius);
    attach(node, parent);
    return node;
}

IBillboardSceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                                          const core::vector3d<f32>& position, s32 id,
                                                          video::SColor colorTop, video::SColor colorBottom)
{
    // The constructor takes the position before the size, the reverse of this method's own
    // parameter order.
    CBillboardSceneNode* node = new CBillboardSceneNode(id, position, size, colorTop, colorBottom);
    attach(node, parent);
    return node;
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                              video::ITexture* right, video::ITexture* front,
                                              video::ITexture* back, ISceneNode* parent, s32 id)
{
    // The six textures keep the order top, bottom, left, right, front, back. All have the same
    // type, so the compiler would not notice two that were swapped.
    return attach(new CSkyBoxSceneNode(top, bottom, left, right, front, back, id), parent);
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
                                               f64 texturePercentage, f64 spherePercentage, ISceneNode* parent,
                                               s32 id)
{
    // The two resolutions and the two percentages are also pairs of equal type, so their order
    // must match the constructor's.
    return attach(new CSkyDomeSceneNode(texture, horiRes, vertRes, texturePercentage, spherePercentage, id),
                  parent);
}

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent,
                                                                    s32 id, const core::vector3d<f32>& position,
                                                                    const core::vector3d<f32>& rotation,
                                                                    const core::vector3d<f32>& scale)
{
    // withDefaultEmitter is left to the constructor to act on; nothing is added to the node here.
    CParticleSystemSceneNode* node = new CParticleSystemSceneNode(withDefaultEmitter, id, position, rotation, scale);
    attach(node, parent);
    return node;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                                      const core::vector3d<f32>& position,
                                                      const core::vector3d<f32>& rotation,
                                                      const core::vector3d<f32>& scale, video::SColor vertexColor,
                                                      s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                                      bool addAlsoIfHeightmapEmpty)
{
    // A missing file system, a null name and a failed open all end as a null file, so the code
    // below has one failure case to handle.
    io::IReadFile* file = (FileSystem && heightMapFileName) ? FileSystem->createAndOpenFile(heightMapFileName) : 0;
    if (file) {
        ITerrainSceneNode* node = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor,
                                                      maxLOD, patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
        // Releases the reference that createAndOpenFile() gave. It comes after the other overload
        // has read the heights and before the return, so the file is released whether or not a
        // node was made.
        file->drop();
        return node;
    }
    // The cast is needed because a plain 0 would fit both const c8* and io::IReadFile* and make
    // the call ambiguous. Passing true keeps the other overload from refusing the null file.
    if (addAlsoIfHeightmapEmpty)
        return addTerrainSceneNode((io::IReadFile*)0, parent, id, position, rotation, scale, vertexColor, maxLOD,
                                   patchSize, smoothFactor, true);
    os::Printer::log("Could not load terrain, because file could not be opened.", heightMapFileName, ELL_ERROR);
    return 0;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
                                                      const core::vector3d<f32>& position,
                                                      const core::vector3d<f32>& rotation,
                                                      const core::vector3d<f32>& scale, video::SColor vertexColor,
                                                      s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                                      bool addAlsoIfHeightmapEmpty)
{
    // A null file goes further only with the flag set, so loadHeightMap() below can be called with
    // null.
    if (!heightMapFile && !addAlsoIfHeightmapEmpty) {
        os::Printer::log("Could not load terrain, because file could not be opened.", ELL_ERROR);
        return 0;
    }
    // attach() is not used here because it would drop the reference at once. This one is kept
    // until the load has succeeded or failed, so the node cannot vanish while it is being taken
    // out of the tree again.
    CTerrainSceneNode* node =
        new CTerrainSceneNode(FileSystem, id, maxLOD, patchSize, position,
                              math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z), scale);
    (parent ? parent : this)->addChild(node);
    // The load stands first in the condition, so it runs whatever the flag says. The flag decides
    // only whether a failure matters: if it is true, the node stays even though the load failed.
    if (!node->loadHeightMap(heightMapFile, vertexColor, smoothFactor) && !addAlsoIfHeightmapEmpty) {
        // Undoes addChild(). The parent lets go here and the drop() below releases the last
        // reference held by this method, so a failed terrain leaves no empty node in the scene.
        node->remove();
        node->drop();
        return 0;
    }
    // On success the count falls back to the parent's reference, the same state attach() leaves
    // behind.
    node->drop();
    return node;
}

ISceneNode* CSceneManager::addQuake3SceneNode(IMeshBuffer* meshBuffer, const quake3::SShader* shader,
                                              ISceneNode* parent, s32 id)
{
    // Checked before the node is allocated, so a missing shader costs nothing.
    if (!shader)
        return 0;
    // Resolved early because the parent is a constructor argument, as with the water surface.
    if (!parent)
        parent = this;
    ISceneNode* node = new CQuake3ShaderSceneNode(parent, this, id, FileSystem, meshBuffer, shader);
    // As with the water surface, there is no addChild() here, and the pointer returned depends on
    // a reference held elsewhere.
    node->drop();
    return node;
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
    // Even an empty node can be a parent: its pointer may be passed to the other add methods to
    // group nodes.
    return attach(new CEmptySceneNode(id), parent);
}

ISceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode* parent, s32 id)
{
    return attach(new CDummyTransformationSceneNode(id), parent);
}

ITextSceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
                                                ISceneNode* parent, const core::vector3d<f32>& position, s32 id)
{
    // No flag exists to create a text node without a font.
    if (!font)
        return 0;
    // Hands over the manager's CollisionManager, which therefore has to stay valid for as long as
    // the node uses it.
    CTextSceneNode* node = new CTextSceneNode(id, font, CollisionManager, position, text, color);
    attach(node, parent);
    return node;
}

ITextSceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
                                                              ISceneNode* parent,
                                                              const core::dimension2d<f32>& size,
                                                              const core::vector3d<f32>& position, s32 id,
                                                              video::SColor colorTop, video::SColor colorBottom)
{
    if (!font)
        return 0;
    // Needs no collision manager, but takes a size and two colours where the plain text node takes
    // one colour.
    CBillboardTextSceneNode* node = new CBillboardTextSceneNode(id, font, text, position, size, colorTop, colorBottom);
    attach(node, parent);
    return node;
}

// Wraps a one-frame mesh as an animated mesh and stores it under the name. It uses up the caller's
// reference to the mesh and returns a pointer that the cache owns.
IAnimatedMesh* CSceneManager::cacheGeneratedMesh(const c8* name, IMesh* mesh)
{
    // Nothing is stored when the generator yields no mesh, so the name stays free and a later call
    // with it tries again.
    if (!mesh)
        return 0;
    SAnimatedMesh* animated = new SAnimatedMesh();
    animated->addMesh(mesh);
    // Must follow addMesh(), since the box is worked out from the meshes added so far.
    animated->recalculateBoundingBox();
    // The wrapper holds the mesh by now, so the generator's reference can go.
    mesh->drop();
    MeshCache->addMesh(name, animated);
    // Only after the cache has taken the wrapper may its first reference be dropped. The pointer
    // returned next stays valid while the cache keeps the entry.
    animated->drop();
    return animated;
}

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
                                               const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                               f32 hillHeight, const core::dimension2d<f32>& countHills,
                                               const core::dimension2d<f32>& textureRepeatCount)
{
    // The name is the key in the cache, so without one the mesh could not be stored or found
    // again.
    if (!name)
        return 0;
    // Testing the cache first saves building the mesh twice. It also means that the arguments of
    // the first call win.
    if (MeshCache->isMeshLoaded(name))
        return MeshCache->getMeshByFilename(name);
    // The new mesh goes straight into the call because cacheGeneratedMesh() both tests it for null
    // and releases it.
    return cacheGeneratedMesh(name, CGeometryCreator::createHillPlaneMesh(tileSize, tileCount, material, hillHeight,
                                                                          countHills, textureRepeatCount));
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
                                             const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                             const core::dimension2d<s32>& defaultVertexBlockSize)
{
    if (!name)
        return 0;
    // The texture and the height map are not compared with those of the cached mesh. New images
    // need a new name.
    if (MeshCache->isMeshLoaded(name))
        return MeshCache->getMeshByFilename(name);
    // This generator is the one that is also given the video driver.
    return cacheGeneratedMesh(name, CGeometryCreator::createTerrainMesh(texture, heightmap, stretchSize, maxHeight,
                                                                        Driver, defaultVertexBlockSize, false));
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                           u32 tesselationCylinder, u32 tesselationCone, f32 height,
                                           f32 cylinderHeight, f32 width0, f32 width1)
{
    if (!name)
        return 0;
    // The cache does not know which generator made an entry: if the name was used for a hill
    // plane, the hill plane comes back.
    if (MeshCache->isMeshLoaded(name))
        return MeshCache->getMeshByFilename(name);
    // The two colours come last here, although they stand directly after the name in this method's
    // own parameters.
    return cacheGeneratedMesh(name, CGeometryCreator::createArrowMesh(tesselationCylinder, tesselationCone, height,
                                                                      cylinderHeight, width0, width1, vtxColor0,
                                                                      vtxColor1));
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY)
{
    if (!name)
        return 0;
    // With a sphere of radius 5 stored as "ball", asking for "ball" with radius 10 returns the
    // sphere of radius 5.
    if (MeshCache->isMeshLoaded(name))
        return MeshCache->getMeshByFilename(name);
    return cacheGeneratedMesh(name, CGeometryCreator::createSphereMesh(radius, polyCountX, polyCountY));
}

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3d<f32>& rotationPerSecond)
{
    // Takes the current time as the start, so the rotation is counted from creation. The caller
    // owns the result: after addAnimator() it should drop it, as the Maya and FPS camera methods
    // do with theirs.
    return new CSceneNodeAnimatorRotation(
        os::Timer::getTime(), math::quaternionFromEuler(rotationPerSecond.X, rotationPerSecond.Y, rotationPerSecond.Z));
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3d<f32>& center, f32 radius, f32 speed,
                                                           const core::vector3d<f32>& direction)
{
    // The clock is read once, at creation. Two animators made at different times therefore start
    // out of step even when their other arguments are equal.
    return new CSceneNodeAnimatorFlyCircle(os::Timer::getTime(), center, radius, speed, direction);
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3d<f32>& startPoint,
                                                             const core::vector3d<f32>& endPoint, u32 timeForWay,
                                                             bool loop)
{
    // The start time is the last constructor argument here, but the first one for the circle and
    // rotation animators.
    return new CSceneNodeAnimatorFlyStraight(startPoint, endPoint, timeForWay, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>& textures,
                                                         s32 timePerFrame, bool loop)
{
    // timePerFrame is passed on as it is, with no check for zero or negative values.
    return new CSceneNodeAnimatorTexture(textures, timePerFrame, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32 timeMs)
{
    // Turns the delay into a point in time: a call at 5000 with timeMs 2000 gives 7000. The
    // manager passes itself along, so the animator must not outlive it.
    return new CSceneNodeAnimatorDelete(this, os::Timer::getTime() + timeMs);
}

ISceneNodeAnimatorCollisionResponse* CSceneManager::createCollisionResponseAnimator(
    ITriangleSelector* world, ISceneNode* sceneNode, const core::vector3d<f32>& ellipsoidRadius,
    const core::vector3d<f32>& gravityPerSecond, const core::vector3d<f32>& ellipsoidTranslation, f32 slidingValue)
{
    // Takes no start time. The world selector and the node are passed on as given, and this method
    // neither grabs nor drops them.
    return new CSceneNodeAnimatorCollisionResponse(this, world, sceneNode, ellipsoidRadius, gravityPerSecond,
                                                   ellipsoidTranslation, slidingValue);
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32 startTime,
                                                              const core::array<core::vector3d<f32>>& points,
                                                              f32 speed, f32 tightness)
{
    // The cast fits the constructor's unsigned time and leaves values from 0 upwards unchanged, so
    // startTime should not be negative.
    return new CSceneNodeAnimatorFollowSpline((u32)startTime, points, speed, tightness);
}

ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
    // Both are needed: the triangles come from the mesh, and the node is what they belong to.
    if (!mesh || !node)
        return 0;
    return new CTriangleSelector(mesh, node);
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode* node)
{
    // No mesh is asked for, because this selector works from the node alone.
    if (!node)
        return 0;
    return new CTriangleBBSelector(node);
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                                s32 minimalPolysPerNode)
{
    if (!mesh || !node)
        return 0;
    // minimalPolysPerNode is the one thing that sets this call apart from
    // createTriangleSelector(). The null rules are the same, so the two can be swapped without
    // changing the caller's checks.
    return new COctTreeTriangleSelector(mesh, node, minimalPolysPerNode);
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector()
{
    // Starts without any selector from this method; the caller fills it and later drops it.
    return new CMetaTriangleSelector();
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
{
    // LOD goes to the constructor unchanged. The caller owns the selector, as with the other
    // creators.
    return new CTerrainTriangleSelector(node, LOD);
}

} // namespace scene
} // namespace zoz
