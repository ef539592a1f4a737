/*
 * Plays an animated mesh in the scene: elapsed milliseconds become a frame number, the mesh
 * supplies that frame, and its buffers are drawn with the node's own materials. OnAnimate stores
 * the frame, OnRegisterSceneNode enters the node for the solid pass, the transparent pass or both,
 * and render uses PassCount to limit some work to the first of them. Skinned meshes add bone
 * nodes, made on first need by checkJoints; JointMode decides whether these nodes drive the mesh
 * or follow it. BeginFrameTime, StartFrame, EndFrame and FramesPerMs together determine playback,
 * so setFrameLoop and setCurrentFrame keep them in step.
 */
#include "CAnimatedMeshSceneNode.h"

#include "CBoneSceneNode.h"
#include "CShadowVolumeSceneNode.h"
#include "CSkinnedMesh.h"
#include "IAnimatedMesh.h"
#include "IAnimatedMeshMD2.h"
#include "IAttributes.h"
#include "IMaterialRenderer.h"
#include "IMeshCache.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "os.h"
#include "zozFloatCast.h"

#include <cmath>

namespace zoz {
namespace scene {

namespace {

/// The quaternion product a * b as the tags combine them.
core::quaternion tagProduct(const core::quaternion& a, const core::quaternion& b)
{
    // The cross terms carry the signs of the Hamilton product b * a, so the order of arguments
    // matters: a pure X quaternion times a pure Y one gives -Z here, not +Z.
    core::quaternion r;
    r.W = a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z;
    r.X = a.X * b.W + a.W * b.X + a.Z * b.Y - a.Y * b.Z;
    r.Y = a.Y * b.W + a.W * b.Y + a.X * b.Z - a.Z * b.X;
    r.Z = a.Z * b.W + a.W * b.Z + a.Y * b.X - a.X * b.Y;
    return r;
}

/// The transpose of a quaternion's rotation matrix, placed at a point.
core::CMatrix4<f32> placedTranspose(const core::quaternion& q, const core::vector3d<f32>& at)
{
    const core::CMatrix4<f32> r = CSkinnedMesh::rotationMatrix(q);
    // The matrix starts unfilled because getTransposed writes it. The translation has to be set
    // after that, or the transpose would overwrite it.
    core::CMatrix4<f32> m(core::CMatrix4<f32>::EM4CONST_NOTHING);
    r.getTransposed(m);
    m.setTranslation(at);
    return m;
}

// Null stands for no mesh, a mesh of another type or a failed cast alike, so callers need only
// this one test before using skinning calls.
CSkinnedMesh* asSkinned(IAnimatedMesh* mesh)
{
    if (!mesh || mesh->getMeshType() != EAMT_SKINNED)
        return 0;
    return dynamic_cast<CSkinnedMesh*>(mesh);
}

} // namespace

CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3d<f32>& position,
                                               const core::quaternion& rotation, const core::vector3d<f32>& scale)
    : IAnimatedMeshSceneNode(id, position, rotation, scale),
      Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1)), Mesh(0),
      BeginFrameTime(os::Timer::getTime()), StartFrame(0), EndFrame(0), FramesPerMs(0.025f), CurrentFrame(0.f),
      JointMode(JOINT_UPDATE_NONE), JointsCreated(false), TransitionTime(0), TransitionRate(0.f),
      TransitionBlend(0.f), Looping(true), ReadOnlyMaterials(false), EndCallback(0), PassCount(0), Shadow(0),
      RenderFromIdentity(false)
{
    // Runs after the initialisers because setMesh reaches setCurrentFrame, which divides by
    // FramesPerMs and tests JointsCreated. With a null mesh it returns at once, and the node keeps
    // the unit box and frame 0. The starting speed of 0.025 frames per millisecond is 25 per
    // second.
    setMesh(mesh);
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
    // Gives back the references this node holds: the mesh from setMesh, the shadow from its
    // creation or from clone, and the callback from its setter.
    if (Mesh)
        Mesh->drop();
    if (Shadow)
        Shadow->drop();
    if (EndCallback)
        EndCallback->drop();
}

// ---- frames ----

f32 CAnimatedMeshSceneNode::buildFrameNr(u32 timeMs)
{
    // Unsigned subtraction keeps the difference right when the millisecond counter wraps round to
    // 0.
    const u32 elapsed = timeMs - BeginFrameTime;
    if (TransitionRate != 0.f) {
        // The blend climbs with time from 0 to 1; at a rate of 0.005, 50 ms give 0.25. Once it
        // passes 1 the rate is set to 0, which is how animateJoints knows that no transition is
        // running.
        TransitionBlend = (f32)elapsed * TransitionRate;
        if (TransitionBlend > 1.f) {
            TransitionRate = 0.f;
            TransitionBlend = 0.f;
        }
    }
    if (StartFrame == EndFrame || FramesPerMs == 0.f)
        return (f32)StartFrame;

    if (Looping) {
        // Length of one loop in milliseconds: frames 0 to 50 at 0.025 take 2000. At 2500 ms
        // elapsed the remainder is 500, which gives frame 12.5.
        const u32 len = core::checkedFloatToInt<u32>(std::fabs((f32)(EndFrame - StartFrame) / FramesPerMs));
        // A loop shorter than a millisecond shows its first frame.
        const u32 e = len ? elapsed % len : 0;
        if (FramesPerMs > 0.f)
            return (f32)StartFrame + FramesPerMs * (f32)e;
        // The speed is negative here, so playback runs down from EndFrame: with the same range at
        // -0.025, a remainder of 500 gives 50 - 12.5 = 37.5.
        return (f32)EndFrame + FramesPerMs * (f32)e;
    }

    if (FramesPerMs > 0.f) {
        const f32 f = (f32)StartFrame + FramesPerMs * (f32)elapsed;
        // Past the end the last frame is held. Nothing records that the end was reached, so the
        // callback is invoked again by each later call until the animation is restarted or
        // changed; a callback has to cope with that.
        if (f > (f32)EndFrame) {
            if (EndCallback)
                EndCallback->OnAnimationEnded(this);
            return (f32)EndFrame;
        }
        return f;
    }
    const f32 f = (f32)EndFrame + FramesPerMs * (f32)elapsed;
    if (f < (f32)StartFrame) {
        if (EndCallback)
            EndCallback->OnAnimationEnded(this);
        return (f32)StartFrame;
    }
    return f;
}

// Accepts the bounds in either order and limits them to the mesh's frames: 30 and 10 on a mesh of
// 20 frames become 10 to 19. Without a mesh both are 0. Playback restarts at the new StartFrame.
bool CAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
    const s32 max = Mesh ? (s32)Mesh->getFrameCount() - 1 : 0;
    s32 low = begin, high = end;
    if (end < begin) {
        low = end;
        high = begin;
    }
    StartFrame = low < 0 ? 0 : low;
    if (StartFrame > max)
        StartFrame = max;
    EndFrame = high < StartFrame ? StartFrame : high;
    if (EndFrame > max)
        EndFrame = max;
    setCurrentFrame((f32)StartFrame);
    return true;
}

void CAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
    CurrentFrame = frame;
    if (CurrentFrame < (f32)StartFrame)
        CurrentFrame = (f32)StartFrame;
    if (CurrentFrame > (f32)EndFrame)
        CurrentFrame = (f32)EndFrame;
    const u32 now = os::Timer::getTime();
    // Works out how long ago playback would have had to start to be at this frame now: frame 10
    // from StartFrame 0 at 0.025 is 400 ms back. buildFrameNr then carries on from the chosen
    // frame. A speed of 0 must skip the division.
    const s32 into = FramesPerMs != 0.f ? core::checkedFloatToInt<s32>((CurrentFrame - (f32)StartFrame) / FramesPerMs) : 0;
    BeginFrameTime = now - (u32)into;
    beginTransition();
}

// Remembers the present pose of the bone nodes, from which animateJoints then blends towards the
// new animation. It is called on each frame jump and does nothing until bone nodes exist.
void CAnimatedMeshSceneNode::beginTransition()
{
    if (!JointsCreated)
        return;
    if (TransitionTime == 0) {
        TransitionBlend = 0.f;
        return;
    }
    // Slot i of the saved transforms belongs to slot i of JointNodes, so the array must be at
    // least as long before it is indexed. Slots of removed bones are null and are skipped.
    while (SavedJointTransforms.size() < JointNodes.size())
        SavedJointTransforms.push_back(core::CMatrix4<f32>());
    for (u32 i = 0; i < JointNodes.size(); ++i)
        if (JointNodes[i])
            SavedJointTransforms[i] = JointNodes[i]->getRelativeTransformation();
    TransitionRate = 1.f / (f32)TransitionTime;
    TransitionBlend = 0.f;
}

void CAnimatedMeshSceneNode::setTransitionTime(f32 seconds)
{
    if (seconds == 0.f)
        return;
    checkJoints();
    // The blend is written to the bone nodes only. In this mode render passes the nodes to the
    // mesh; in the others it would animate the mesh afresh and the blended pose would not be seen.
    setJointMode(JOINT_UPDATE_CONTROL);
    TransitionTime = core::checkedFloatToInt<u32>(seconds * 1000.f);
}

void CAnimatedMeshSceneNode::setAnimationEndCallback(IAnimationEndCallBack* callback)
{
    // Grabbing first keeps the callback alive when the one already set is passed again. Null
    // simply removes the current callback.
    if (callback)
        callback->grab();
    if (EndCallback)
        EndCallback->drop();
    EndCallback = callback;
}

// ---- mesh ----

void CAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    // Taken before the old one goes, so setting the same mesh again keeps it alive.
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
    Box = Mesh->getBoundingBox();
    // Frame 0 supplies the materials. They are copied, so changing one through getMaterial affects
    // this node and not the mesh.
    IMesh* m = Mesh->getMesh(0, 0, -1, -1);
    if (m) {
        Materials.clear();
        for (u32 i = 0; i < m->getMeshBufferCount(); ++i) {
            IMeshBuffer* mb = m->getMeshBuffer(i);
            // A missing buffer still gets a default material, so that index i means the same
            // buffer in Materials and in the mesh.
            Materials.push_back(mb ? mb->getMaterial() : video::SMaterial());
        }
    }
    // The count is one more than the last frame number; setFrameLoop cuts it down, so 51 frames
    // give a loop from 0 to 50.
    setFrameLoop(0, (s32)Mesh->getFrameCount());
}

const core::aabbox3d<f32>& CAnimatedMeshSceneNode::getBoundingBox() const
{
    // With a mesh the answer is the mesh's own box. Box, which OnAnimate refreshes for meshes that
    // are not skinned, is returned only without a mesh; renderDebug draws it as well.
    return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CAnimatedMeshSceneNode::getMaterial(u32 i)
{
    if (i >= Materials.size())
        return ISceneNode::getMaterial(i);
    return Materials[i];
}

// ---- joints ----

u32 CAnimatedMeshSceneNode::getJointCount() const
{
    CSkinnedMesh* skinned = asSkinned(Mesh);
    return skinned ? skinned->getJointCount() : 0;
}

// Creates the bone nodes as children of this node, once, and fills them with the mesh's present
// pose. For other mesh types it does nothing, so callers still have to test JointsCreated or the
// size of JointNodes.
void CAnimatedMeshSceneNode::checkJoints()
{
    CSkinnedMesh* skinned = asSkinned(Mesh);
    if (!skinned || JointsCreated)
        return;
    skinned->createJoints(JointNodes, this, SceneManager);
    skinned->recoverJointsFromMesh(JointNodes);
    JointsCreated = true;
    JointMode = JOINT_UPDATE_READ;
}

void CAnimatedMeshSceneNode::setJointMode(E_JOINT_UPDATE_ON_RENDER mode)
{
    // Must come before the assignment: creating the joints sets JointMode to JOINT_UPDATE_READ,
    // which would otherwise replace the requested mode later.
    checkJoints();
    JointMode = mode;
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(u32 jointID)
{
    // This form does not create joints, so it warns and returns null until something else has done
    // so. Even a valid index can give null, once removeChild has emptied that slot.
    if (jointID >= JointNodes.size()) {
        os::Printer::log("Joint not loaded into node", ELL_WARNING);
        return 0;
    }
    return JointNodes[jointID];
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(const c8* jointName)
{
    CSkinnedMesh* skinned = asSkinned(Mesh);
    if (!skinned)
        return 0;
    // JointNodes is empty before this, so looking up by name creates the bone nodes where the
    // lookup by index does not.
    checkJoints();
    const s32 number = skinned->getJointNumber(jointName);
    if (number == -1) {
        os::Printer::log("Joint with specified name not found in skinned mesh.", jointName ? jointName : "",
                         ELL_WARNING);
        return 0;
    }
    if ((u32)number >= JointNodes.size()) {
        os::Printer::log("Joint was found in mesh, but is not loaded into node", jointName, ELL_WARNING);
        return 0;
    }
    return getJointNode((u32)number);
}

void CAnimatedMeshSceneNode::animateJoints(bool calculateAbsolutePositions)
{
    if (!Mesh)
        return;
    checkJoints();
    CSkinnedMesh* skinned = asSkinned(Mesh);
    if (!skinned || !JointsCreated)
        return;

    const f32 frame = getFrameNr();
    // The hints have to reach the mesh before it is animated, and the nodes are read back
    // afterwards. From here on the nodes hold the plain animated pose, which the blend below takes
    // as its target.
    skinned->transferOnlyJointsHintsToMesh(JointNodes);
    skinned->animateMesh(frame, 1.f);
    skinned->recoverJointsFromMesh(JointNodes);

    if (TransitionRate != 0.f) {
        while (SavedJointTransforms.size() < JointNodes.size())
            SavedJointTransforms.push_back(core::CMatrix4<f32>());
        for (u32 i = 0; i < JointNodes.size(); ++i) {
            IBoneSceneNode* node = JointNodes[i];
            if (!node)
                continue;
            const core::CMatrix4<f32>& saved = SavedJointTransforms[i];
            const core::vector3d<f32> from = saved.getTranslation();
            // Moves from the saved position towards the animated one: 10 saved, 20 animated and a
            // blend of 0.25 give 12.5. The rotation is blended the same way with slerp.
            node->setPosition(from + (node->getPosition() - from) * TransitionBlend);
            node->setRotation(CSkinnedMesh::slerp(CSkinnedMesh::rotationFromMatrix(saved), node->getRotation(),
                                                  TransitionBlend));
        }
    }

    // Starts only at bones directly under this node; bones further down are reached through their
    // parents and need no call of their own.
    if (calculateAbsolutePositions)
        for (u32 i = 0; i < JointNodes.size(); ++i)
            if (JointNodes[i] && JointNodes[i]->getParent() == this)
                JointNodes[i]->updateAbsolutePositionOfAllChildren();
}

bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child)
{
    // The shadow is kept in its own member, so it is released here and the base class is not
    // asked.
    if (child && Shadow && child == Shadow) {
        Shadow->drop();
        Shadow = 0;
        return true;
    }
    if (!ISceneNode::removeChild(child))
        return false;
    if (JointsCreated)
        for (u32 i = 0; i < JointNodes.size(); ++i)
            if (JointNodes[i] == child) {
                // The slot is emptied rather than erased, so the remaining bones keep their joint
                // numbers and their places in SavedJointTransforms. This is why loops over
                // JointNodes test for null.
                JointNodes[i] = 0;
                break;
            }
    return true;
}

// ---- MD2, MD3, shadow ----

bool CAnimatedMeshSceneNode::setMD2Animation(EMD2_ANIMATION_TYPE anim)
{
    IAnimatedMeshMD2* md2 = Mesh && Mesh->getMeshType() == EAMT_MD2 ? dynamic_cast<IAnimatedMeshMD2*>(Mesh) : 0;
    if (!md2)
        return false;
    s32 begin = 0, end = 0, fps = 0;
    md2->getFrameLoop(anim, begin, end, fps);
    setAnimationSpeed((f32)fps);
    setFrameLoop(begin, end);
    return true;
}

bool CAnimatedMeshSceneNode::setMD2Animation(const c8* animationName)
{
    IAnimatedMeshMD2* md2 = Mesh && Mesh->getMeshType() == EAMT_MD2 ? dynamic_cast<IAnimatedMeshMD2*>(Mesh) : 0;
    if (!md2)
        return false;
    s32 begin = 0, end = 0, fps = 0;
    // An unknown name returns before speed or loop are touched, so the current animation goes on.
    if (!md2->getFrameLoop(animationName, begin, end, fps))
        return false;
    setAnimationSpeed((f32)fps);
    setFrameLoop(begin, end);
    return true;
}

// Gives the node its single shadow, cast by shadowMesh or, if that is null, by the node's own
// mesh. Returns null without a stencil buffer or when a shadow exists already. The node holds the
// creation reference; the caller must grab the result to keep it.
IShadowVolumeSceneNode* CAnimatedMeshSceneNode::addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id,
                                                                         bool zfailmethod, f32 infinity)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver || !driver->queryFeature(video::EVDF_STENCIL_BUFFER))
        return 0;
    if (Shadow) {
        os::Printer::log("This node already has a shadow.", ELL_WARNING);
        return 0;
    }
    Shadow = new CShadowVolumeSceneNode(shadowMesh ? shadowMesh : Mesh, this, SceneManager, id, zfailmethod,
                                        infinity);
    return Shadow;
}

// A tag not yet known is added with the node's own absolute position and rotation, so the result
// is never null. The pointer leads into the tag list, which later additions and
// updateAbsolutePosition change, so it should be used or copied at once.
const SMD3TagEntry* CAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc& tagname)
{
    SMD3TagEntry* entry = MD3AbsoluteTags.get(tagname);
    if (entry)
        return entry;
    MD3AbsoluteTags.push_back(SMD3TagEntry(tagname, getAbsolutePosition(),
                                           CSkinnedMesh::rotationFromMatrix(getAbsoluteTransformation())));
    return &MD3AbsoluteTags[MD3AbsoluteTags.size() - 1];
}

void CAnimatedMeshSceneNode::updateAbsolutePosition(bool recursive)
{
    ISceneNode::updateAbsolutePosition(recursive);
    if (!Mesh || Mesh->getMeshType() != EAMT_MD3)
        return;
    IAnimatedMeshMD3* md3 = dynamic_cast<IAnimatedMeshMD3*>(Mesh);
    if (!md3)
        return;

    // Zero offset and identity rotation, which leave the sums below unchanged when the parent is
    // no animated mesh node.
    SMD3TagEntry parentTag(MD3TagName, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1));
    if (Parent && Parent->getType() == ESNT_ANIMATED_MESH) {
        const SMD3TagEntry* p = static_cast<IAnimatedMeshSceneNode*>(Parent)->getMD3TagTransformation(MD3TagName);
        if (p)
            parentTag = *p;
    }
    const SMD3TagEntry relative(MD3TagName, RelativeTranslation, RelativeRotation);

    SMD3QuaterionTagList* list = md3->getTagList(core::checkedFloatToInt<s32>(getFrameNr()), 255, getStartFrame(), getEndFrame());
    if (!list)
        return;
    // Cleared only once a new list is at hand, so a mesh that returns none keeps the previous
    // tags.
    MD3AbsoluteTags.Container.clear();
    for (u32 i = 0; i < list->size(); ++i) {
        const SMD3TagEntry& tag = (*list)[i];
        // Positions add up as they are: parent tag (0,0,10), own tag (0,0,5) and node offset
        // (1,0,0) give (1,0,15). Rotations combine in the order parent, tag, node, and tagProduct
        // is not commutative.
        MD3AbsoluteTags.push_back(SMD3TagEntry(
            tag.name, parentTag.position + tag.position + relative.position,
            tagProduct(tagProduct(parentTag.rotation, tag.rotation), relative.rotation)));
    }
}

// ---- animation and drawing ----

void CAnimatedMeshSceneNode::OnAnimate(u32 timeMs)
{
    CurrentFrame = buildFrameNr(timeMs);
    // Skinned meshes are left out because their pose is worked out in render or animateJoints. The
    // others are asked for the frame now, so Box fits it before drawing.
    if (Mesh && Mesh->getMeshType() != EAMT_SKINNED) {
        IMesh* m = Mesh->getMesh(core::checkedFloatToInt<s32>(CurrentFrame), 255, StartFrame, EndFrame);
        if (m)
            Box = m->getBoundingBox();
    }
    ISceneNode::OnAnimate(timeMs);
}

// Whether a material is transparent is decided by the driver's renderer for its type. Without a
// driver or renderer it counts as solid.
bool CAnimatedMeshSceneNode::isTransparent(const video::SMaterial& material) const
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return false;
    video::IMaterialRenderer* rnd = driver->getMaterialRenderer(material.getMaterialType());
    return rnd && rnd->isTransparent();
}

void CAnimatedMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    // Starts the count anew for this round of drawing; render raises it once per pass.
    PassCount = 0;
    bool solid = false, transparent = false;
    // Stops as soon as both kinds are found. A node with one solid and one transparent material is
    // registered twice; one without materials is registered for neither pass, though its children
    // still are, through the base call below.
    for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i) {
        if (isTransparent(Materials[i]))
            transparent = true;
        else
            solid = true;
    }
    if (SceneManager) {
        if (solid)
            SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_SOLID);
        if (transparent)
            SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_TRANSPARENT);
    }
    ISceneNode::OnRegisterSceneNode();
}

// Sets nothing for a plain mesh, which relies on the world transform render has set already. The
// cast is valid only for buffers of a skinned mesh, so the flag must match the mesh that mb came
// from.
void CAnimatedMeshSceneNode::applyBufferTransform(video::IVideoDriver* driver, const IMeshBuffer* mb, bool skinned)
{
    if (RenderFromIdentity)
        driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
    else if (skinned)
        driver->setTransform(video::ETS_WORLD,
                             AbsoluteTransformation * static_cast<const SSkinMeshBuffer*>(mb)->BufferTransform);
}

void CAnimatedMeshSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver || !Mesh)
        return;
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
    ++PassCount;
    const f32 frame = getFrameNr();

    CSkinnedMesh* skinned = asSkinned(Mesh);
    IMesh* m = 0;
    if (skinned) {
        // The pose is stored in the mesh, which clones and other nodes may share, so it is set up
        // again in each pass. Either the bone nodes or the frame number provide it, and skinMesh
        // must follow to apply it to the vertices.
        if (JointMode == JOINT_UPDATE_CONTROL)
            skinned->transferJointsToMesh(JointNodes);
        else
            skinned->animateMesh(frame, 1.f);
        skinned->skinMesh();
        // Copies the new pose back to the bone nodes and updates their absolute positions, so that
        // whatever is attached to a bone follows the animation.
        if (JointMode == JOINT_UPDATE_READ) {
            skinned->recoverJointsFromMesh(JointNodes);
            for (u32 i = 0; i < JointNodes.size(); ++i)
                if (JointNodes[i] && JointNodes[i]->getParent() == this)
                    JointNodes[i]->updateAbsolutePositionOfAllChildren();
        }
        m = skinned;
    } else {
        m = Mesh->getMesh(core::checkedFloatToInt<s32>(frame), 255, StartFrame, EndFrame);
    }
    // A mesh that has no data for the frame draws nothing.
    if (!m)
        return;

    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    // Comes after the skinning, so the volumes are built from the current pose, and only in the
    // first pass, as a node can be drawn in two.
    if (Shadow && PassCount == 1)
        Shadow->updateShadowVolumes();

    // Frames are assumed to keep frame 0's buffers; extra buffers have no
    // material and are not drawn.
    const u32 count = core::min_(m->getMeshBufferCount(), Materials.size());
    // Draws all buffers additively in the first pass, whatever their own kind, using a copy so the
    // node's materials stay unchanged. A second pass takes the normal branch.
    if (DebugDataVisible && PassCount == 1 && (DebugDataVisible & EDS_HALF_TRANSPARENCY)) {
        for (u32 i = 0; i < count; ++i) {
            IMeshBuffer* mb = m->getMeshBuffer(i);
            if (!mb)
                continue;
            video::SMaterial material = Materials[i];
            material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
            applyBufferTransform(driver, mb, skinned != 0);
            driver->setMaterial(material);
            driver->drawMeshBuffer(mb);
        }
    } else {
        for (u32 i = 0; i < count; ++i) {
            IMeshBuffer* mb = m->getMeshBuffer(i);
            // Each buffer is drawn only in the pass that suits its material; otherwise a node
            // registered for both passes would draw it twice.
            if (!mb || isTransparent(Materials[i]) != transparentPass)
                continue;
            applyBufferTransform(driver, mb, skinned != 0);
            driver->setMaterial(Materials[i]);
            driver->drawMeshBuffer(mb);
        }
    }
    // Skinned buffers have replaced the world transform with their own, and the debug drawing
    // starts from the node's.
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    if (DebugDataVisible && PassCount == 1)
        renderDebug(driver, m, skinned != 0);
}

IAnimatedMesh* CAnimatedMeshSceneNode::debugArrow(const c8* name, video::SColor cylinder, video::SColor cone,
                                                  f32 height, f32 cylinderHeight, f32 cylinderWidth, f32 coneWidth)
{
    IAnimatedMesh* arrow =
        SceneManager->addArrowMesh(name, cylinder, cone, 4, 8, height, cylinderHeight, cylinderWidth, coneWidth);
    // Falls back on a mesh already known under this name when no new arrow is returned.
    if (!arrow)
        arrow = SceneManager->getMesh(name);
    return arrow;
}

void CAnimatedMeshSceneNode::renderDebug(video::IVideoDriver* driver, IMesh* m, bool skinned)
{
    video::SMaterial debugMaterial;
    debugMaterial.setFlag(video::EMF_LIGHTING, false);
    driver->setMaterial(debugMaterial);

    if (DebugDataVisible & EDS_NORMALS) {
        IAnimatedMesh* arrow = debugArrow("__debugnormal", video::SColor(255, 236, 236, 0),
                                          video::SColor(255, 153, 153, 0), 1.f, 0.6f, 0.05f, 0.3f);
        IMesh* arrowMesh = arrow ? arrow->getMesh(0) : 0;
        for (u32 b = 0; arrowMesh && b < m->getMeshBufferCount(); ++b) {
            IMeshBuffer* mb = m->getMeshBuffer(b);
            if (!mb)
                continue;
            for (u32 v = 0; v < mb->getVertexCount(); ++v) {
                const core::vector3d<f32>* pos = mb->getPosition(v);
                const core::vector3d<f32>* n = mb->getNormal(v);
                if (!pos || !n)
                    continue;
                // The rotation from +Y to the normal in half-angle form: the cross product of the
                // two in X, Y and Z, and 1 plus their dot product in W. Normal (1,0,0) gives
                // (0,0,-1,1), which normalises to a quarter turn about Z. The normal is taken to
                // have unit length.
                core::quaternion q(n->Z, 0.f, -n->X, 1.f + n->Y);
                q.normalize();
                const core::CMatrix4<f32> place = placedTranspose(q, *pos);
                if (skinned)
                    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation *
                                                               static_cast<SSkinMeshBuffer*>(mb)->BufferTransform *
                                                               place);
                else
                    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation * place);
                for (u32 a = 0; a < arrowMesh->getMeshBufferCount(); ++a)
                    driver->drawMeshBuffer(arrowMesh->getMeshBuffer(a));
            }
        }
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    }

    // Without the depth test the boxes, lines and tag arrows below show through the mesh. Changed
    // flags take effect only when the material is handed to the driver again.
    debugMaterial.setFlag(video::EMF_ZBUFFER, false);
    debugMaterial.setFlag(video::EMF_LIGHTING, false);
    driver->setMaterial(debugMaterial);

    if (DebugDataVisible & EDS_BBOX)
        driver->draw3DBox(Box, video::SColor(255, 255, 255, 255));

    if (DebugDataVisible & EDS_BBOX_BUFFERS) {
        for (u32 b = 0; b < m->getMeshBufferCount(); ++b) {
            IMeshBuffer* mb = m->getMeshBuffer(b);
            if (!mb)
                continue;
            if (skinned)
                driver->setTransform(video::ETS_WORLD,
                                     AbsoluteTransformation * static_cast<SSkinMeshBuffer*>(mb)->BufferTransform);
            driver->draw3DBox(mb->getBoundingBox(), video::SColor(255, 190, 128, 128));
        }
    }

    if (DebugDataVisible & EDS_SKELETON) {
        CSkinnedMesh* skin = asSkinned(Mesh);
        if (skin) {
            const core::array<ISkinnedMesh::SJoint*>& joints = skin->getAllJoints();
            // Draws one line from each joint to each of its children, using the joint matrices
            // left by the latest animation of the mesh.
            for (u32 j = 0; j < joints.size(); ++j)
                for (u32 c = 0; c < joints[j]->Children.size(); ++c)
                    driver->draw3DLine(joints[j]->GlobalAnimatedMatrix.getTranslation(),
                                       joints[j]->Children[c]->GlobalAnimatedMatrix.getTranslation(),
                                       video::SColor(255, 51, 66, 255));
        }
        IAnimatedMeshMD3* md3 = Mesh->getMeshType() == EAMT_MD3 ? dynamic_cast<IAnimatedMeshMD3*>(Mesh) : 0;
        if (md3) {
            IAnimatedMesh* arrow = debugArrow("__tag_show", video::SColor(255, 0, 0, 255),
                                              video::SColor(255, 0, 0, 136), 5.f, 4.f, 0.5f, 1.f);
            IMesh* arrowMesh = arrow ? arrow->getMesh(0) : 0;
            SMD3QuaterionTagList* tags = md3->getTagList(core::checkedFloatToInt<s32>(getFrameNr()), 255, StartFrame, EndFrame);
            for (u32 t = 0; arrowMesh && tags && t < tags->size(); ++t) {
                driver->setTransform(video::ETS_WORLD, placedTranspose((*tags)[t].rotation, (*tags)[t].position));
                for (u32 a = 0; a < arrowMesh->getMeshBufferCount(); ++a)
                    driver->drawMeshBuffer(arrowMesh->getMeshBuffer(a));
            }
        }
    }

    if (DebugDataVisible & EDS_MESH_WIRE_OVERLAY) {
        debugMaterial.setFlag(video::EMF_LIGHTING, false);
        debugMaterial.setFlag(video::EMF_WIREFRAME, true);
        // The depth test comes back on, so the overlay leaves out the wires hidden behind nearer
        // surfaces.
        debugMaterial.setFlag(video::EMF_ZBUFFER, true);
        driver->setMaterial(debugMaterial);
        for (u32 b = 0; b < m->getMeshBufferCount(); ++b) {
            IMeshBuffer* mb = m->getMeshBuffer(b);
            if (!mb)
                continue;
            applyBufferTransform(driver, mb, skinned);
            driver->drawMeshBuffer(mb);
        }
    }
}

// ---- attributes and cloning ----

void CAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    const c8* name = (SceneManager && Mesh) ? SceneManager->getMeshCache()->getMeshFilename(Mesh) : 0;
    out->addString("Mesh", name ? name : "");
    out->addBool("Looping", Looping);
    out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
    // The value is written in frames per millisecond despite the attribute's name, 0.025 for 25
    // frames a second. deserializeAttributes reads it back unconverted, so both must change
    // together.
    out->addFloat("FramesPerSecond", FramesPerMs);
}

void CAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    const c8* current = (SceneManager && Mesh) ? SceneManager->getMeshCache()->getMeshFilename(Mesh) : 0;
    const core::stringc oldName = current ? current : "";
    const core::stringc newName = in->getAttributeAsString("Mesh");
    Looping = in->getAttributeAsBool("Looping");
    ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
    // A speed that is no number (or infinite) would make every frame number
    // one; such a node stands still.
    const f32 speed = in->getAttributeAsFloat("FramesPerSecond");
    FramesPerMs = std::isfinite(speed) ? speed : 0.f;
    // Only a different name loads a mesh, since setMesh also replaces the materials and resets the
    // frame loop. If loading fails, the present mesh stays.
    if (newName.size() != 0 && newName != oldName && SceneManager) {
        IAnimatedMesh* mesh = SceneManager->getMesh(newName.c_str());
        if (mesh)
            setMesh(mesh);
    }
}

ISceneNode* CAnimatedMeshSceneNode::clone()
{
    // The constructor calls setMesh, which takes the clone's own mesh reference but also resets
    // materials, loop and start time. The copies below therefore have to come after it.
    CAnimatedMeshSceneNode* c =
        new CAnimatedMeshSceneNode(Mesh, ID, RelativeTranslation, RelativeRotation, RelativeScale);
    c->cloneMembers(this);
    c->Materials = Materials;
    c->Box = Box;
    c->BeginFrameTime = BeginFrameTime;
    c->StartFrame = StartFrame;
    c->EndFrame = EndFrame;
    c->FramesPerMs = FramesPerMs;
    c->CurrentFrame = CurrentFrame;
    c->JointMode = JointMode;
    c->TransitionTime = TransitionTime;
    c->TransitionRate = TransitionRate;
    c->TransitionBlend = TransitionBlend;
    c->Looping = Looping;
    c->ReadOnlyMaterials = ReadOnlyMaterials;
    // Goes through the setter so that the clone holds its own reference, which its destructor
    // drops.
    c->setAnimationEndCallback(EndCallback);
    c->PassCount = PassCount;
    // Both nodes point to the same shadow and each destructor drops it once, so the clone needs a
    // reference of its own.
    if (Shadow)
        Shadow->grab();
    c->Shadow = Shadow;
    // The bone nodes belong to this node's subtree; the clone makes its own
    // on first use rather than keep pointers that die with this node.
    c->JointsCreated = false;
    c->SavedJointTransforms = SavedJointTransforms;
    c->RenderFromIdentity = RenderFromIdentity;
    c->MD3TagName = MD3TagName;
    c->MD3AbsoluteTags.Container = MD3AbsoluteTags.Container;
    return c;
}

} // namespace scene
} // namespace zoz
