/*
 * Implements the base of the scene tree: child links, local and absolute transforms, animators,
 * lookup, attributes and cloning. Setters store a value and mark it in StateFlags; the matrices
 * are rebuilt later from those bits. Each frame OnAnimate runs a node's animators, then updates
 * its absolute matrix, then visits its children, so a parent's matrix is ready before a child uses
 * it. Children, animators and the triangle selector are reference counted, and the order of grab
 * and drop matters throughout.
 */
#include "ISceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "ITriangleSelector.h"
#include "SceneMath.h"

#include <math.h>
#include <strings.h>

namespace zoz {
namespace scene {

namespace {

// Bits that make getRelativeTransformation rebuild its matrix at least in part.
const u32 kRelativeBits = ESNAF_ROTATION | ESNAF_SCALE | ESNAF_POSITION |
                          ESNSF_SCALE_CHANGED | ESNSF_ROTATION_CHANGED | ESNSF_POSITION_CHANGED;
// Position is missing here because a new position changes just three matrix elements, while
// rotation and scale share the upper 3x3 part.
const u32 kFullRebuildBits = ESNAF_ROTATION | ESNAF_SCALE | ESNSF_SCALE_CHANGED | ESNSF_ROTATION_CHANGED;
// The bits that are cleared once the relative matrix is up to date.
const u32 kChangedBits = ESNSF_SCALE_CHANGED | ESNSF_ROTATION_CHANGED | ESNSF_POSITION_CHANGED;

} // namespace

// The closing null ends the loop in getAutomaticCullingFromName. The order must match the values
// table there and the indices in getAutomaticCullingName.
const char* const AutomaticCullingNames[] = {
    "false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", 0
};

// Gives null for a value without a name, which serializeAttributes writes as an empty string.
const char* getAutomaticCullingName(int culling)
{
    switch (culling) {
    case EAC_OFF: return AutomaticCullingNames[0];
    case EAC_BOX: return AutomaticCullingNames[1];
    case EAC_FRUSTUM_BOX: return AutomaticCullingNames[2];
    case 3: return AutomaticCullingNames[3];
    case EAC_FRUSTUM_BOX_3: return AutomaticCullingNames[4];
    default: return 0;
    }
}

// Gives -1 for null or an unknown name; the comparison is case sensitive.
int getAutomaticCullingFromName(const char* name)
{
    if (!name)
        return -1;
    static const int values[] = {EAC_OFF, EAC_BOX, EAC_FRUSTUM_BOX, 3, EAC_FRUSTUM_BOX_3};
    for (int i = 0; AutomaticCullingNames[i]; ++i)
        if (strcmp(AutomaticCullingNames[i], name) == 0)
            return values[i];
    return -1;
}

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
                       const core::vector3d<f32>& position,
                       const core::quaternion& rotation,
                       const core::vector3d<f32>& scale)
{
    // This has to come first, since it sets SceneManager and Parent to null.
    initMembers(id, position, rotation, scale);
    SceneManager = mgr;
    // addChild links both sides and takes a reference for the parent. If the parent has another
    // scene manager, that one replaces mgr.
    if (parent)
        parent->addChild(this);
    // Runs after the linking, so the first absolute matrix already includes the parent's. The
    // qualified name shows that no derived override is reached from a constructor.
    ISceneNode::updateAbsolutePosition(false);
}

ISceneNode::ISceneNode(s32 id, const core::vector3d<f32>& position,
                       const core::quaternion& rotation,
                       const core::vector3d<f32>& scale)
{
    initMembers(id, position, rotation, scale);
    ISceneNode::updateAbsolutePosition(false);
}

void ISceneNode::initMembers(s32 id, const core::vector3d<f32>& position,
                             const core::quaternion& rotation, const core::vector3d<f32>& scale)
{
    RelativeTranslation = position;
    RelativeRotation = rotation;
    RelativeScale = scale;
    TransformedBoundingBox = core::aabbox3d<f32>(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1));
    Parent = 0;
    ID = id;
    SceneManager = 0;
    TriangleSelector = 0;
    AutomaticCullingState = EAC_BOX;
    Options = 0;
    // All three parts count as changed, so the first update builds the matrices from the values
    // above.
    StateFlags = kChangedBits;
    Visible = 1;
    DebugDataVisible = 0;
    GameData = 0;
    CameraOffset = 0.f;
    RenderingLayer = 0;
}

ISceneNode::~ISceneNode()
{
    // A child may outlive this node if others hold references to it, so its back pointers are
    // cleared before the parent's reference is dropped.
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        (*it)->Parent = 0;
        (*it)->SceneManager = 0;
        (*it)->drop();
    }
    Children.clear();
    if (TriangleSelector)
        TriangleSelector->drop();
    TriangleSelector = 0;
    // These lists are emptied without a drop; the references are given back by
    // removeBindedAnimators and removeAnimators, which onDelete runs and which must come before
    // destruction.
    BindedAnimators.clear();
    Animators.clear();
}

void ISceneNode::onDelete()
{
    removeBindedAnimators();
    removeAnimators();
}

// A hidden node hides its whole subtree, as the walk stops here.
void ISceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnRegisterSceneNode();
}

// Hidden or frozen nodes stop the walk, so nothing below them is animated either.
void ISceneNode::OnAnimate(u32 timeMs)
{
    if (!isVisible() || (Options & EOF_FROZEN))
        return;
    // The next link is taken before each call, so an animator may remove
    // itself from the node while it runs.
    for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end();) {
        ISceneNodeAnimator* animator = *it;
        ++it;
        animator->animateNode(this, timeMs);
    }
    // Comes after the animators, so their changes count in this frame, and before the children,
    // which multiply by this matrix.
    updateAbsolutePosition(false);
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnAnimate(timeMs);
    // Cleared last, because each child reads this bit of its parent to learn that it must
    // recompute.
    StateFlags &= ~ESNSF_ABSOLUTE_CHANGED;
}

// Passes the time to the animators with the same walk as OnAnimate, but updates no transforms.
void ISceneNode::OnUpdateTime(u32 timeMs)
{
    if (!isVisible() || (Options & EOF_FROZEN))
        return;
    for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end();) {
        ISceneNodeAnimator* animator = *it;
        ++it;
        animator->updateTime(timeMs);
    }
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnUpdateTime(timeMs);
}

const core::aabbox3d<f32>& ISceneNode::getTransformedBoundingBox() const
{
    // The box is worked out on demand and kept until updateAbsolutePosition marks it stale again.
    if (StateFlags & ESNSF_BOX_STALE) {
        const core::aabbox3d<f32>& box = getBoundingBox();
        const core::CMatrix4<f32>& a = AbsoluteTransformation;
        const f32 minIn[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
        const f32 maxIn[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
        // Both corners start at the translation. Each matrix element then adds its smaller product
        // to the minimum and its larger to the maximum, which gives the axis-aligned box without
        // transforming eight corners. For X from -1 to 1, scale 2 and translation 5, the products
        // are -2 and 2 and the result is 3 to 7.
        f32 mn[3] = {a[12], a[13], a[14]};
        f32 mx[3] = {a[12], a[13], a[14]};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const f32 e = a[4 * j + i];
                const f32 p = e * minIn[j];
                const f32 q = e * maxIn[j];
                // A negative element swaps the two ends, so the products are compared rather than
                // assumed to be in order.
                if (p < q) {
                    mn[i] += p;
                    mx[i] += q;
                } else {
                    mn[i] += q;
                    mx[i] += p;
                }
            }
        TransformedBoundingBox.MinEdge = core::vector3d<f32>(mn[0], mn[1], mn[2]);
        TransformedBoundingBox.MaxEdge = core::vector3d<f32>(mx[0], mx[1], mx[2]);
        StateFlags &= ~ESNSF_BOX_STALE;
    }
    return TransformedBoundingBox;
}

void ISceneNode::setAbsoluteTransformation(const core::CMatrix4<f32>& m)
{
    AbsoluteTransformation = m;
    // Tells the children to rebuild their absolute matrices at their next update. This node's own
    // matrix is replaced again when updateAbsolutePosition next recomputes it.
    StateFlags |= ESNSF_ABSOLUTE_CHANGED;
}

// Rebuilds the cached matrix only as far as the state bits ask. It changes the cache and the bits
// although it is const.
const core::CMatrix4<f32>& ISceneNode::getRelativeTransformation() const
{
    if (!(StateFlags & kRelativeBits))
        return RelativeTransformation;
    core::CMatrix4<f32>& m = RelativeTransformation;
    if (StateFlags & kFullRebuildBits) {
        RelativeRotation.getMatrix(m);
        const core::vector3d<f32>& s = RelativeScale;
        // Scales within about 1e-6 of 1 count as none, which saves the multiplications.
        const bool unit = s.X + 1e-6f >= 1.f && s.X - 1e-6f <= 1.f &&
                          s.Y + 1e-6f >= 1.f && s.Y - 1e-6f <= 1.f &&
                          s.Z + 1e-6f >= 1.f && s.Z - 1e-6f <= 1.f;
        if (!unit) {
            // Each row takes one scale factor, so the scale acts before the rotation;
            // scaleFromMatrix reads it back as the row lengths.
            m[0] *= s.X; m[1] *= s.X; m[2] *= s.X;
            m[4] *= s.Y; m[5] *= s.Y; m[6] *= s.Y;
            m[8] *= s.Z; m[9] *= s.Z; m[10] *= s.Z;
        }
    }
    m[12] = RelativeTranslation.X;
    m[13] = RelativeTranslation.Y;
    m[14] = RelativeTranslation.Z;
    // The contents have changed, so an old identity mark must not let updateAbsolutePosition skip
    // this matrix.
    math::setIdentityFlag(m, false);
    StateFlags &= ~kChangedBits;
    return m;
}

core::quaternion ISceneNode::quaternionFromMatrix(const core::CMatrix4<f32>& scaled)
{
    // The rotation is read from the rows with the scale divided out, so a
    // scaled matrix gives the same rotation as the unscaled one.
    core::CMatrix4<f32> m(scaled);
    const core::vector3d<f32> s = scaleFromMatrix(scaled);
    const f32 rowScale[3] = {s.X, s.Y, s.Z};
    for (int r = 0; r < 3; ++r)
        if (rowScale[r] != 0.f && rowScale[r] != 1.f)
            for (int c = 0; c < 3; ++c)
                m[4 * r + c] /= rowScale[r];
    core::quaternion q;
    // The branches pick a component that is large enough to divide by. A positive trace means W is
    // above 0.5; otherwise the largest diagonal element decides. Identity has trace 3, so s is 2
    // and W is 1. A half turn about X has diagonal 1, -1, -1 and trace -1, so the next branch
    // gives X 1 and W 0.
    const f32 t = m[0] + m[5] + m[10];
    if (t > 0.f) {
        const f32 s = sqrtf(t + 1.f);
        q.W = 0.5f * s;
        const f32 k = 0.5f / s;
        q.X = (m[9] - m[6]) * k;
        q.Y = (m[2] - m[8]) * k;
        q.Z = (m[4] - m[1]) * k;
    } else if (m[0] > m[5] && m[0] > m[10]) {
        const f32 s = sqrtf(1.f + m[0] - m[5] - m[10]);
        q.X = 0.5f * s;
        const f32 k = 0.5f / s;
        q.Y = (m[1] + m[4]) * k;
        q.Z = (m[2] + m[8]) * k;
        q.W = (m[9] - m[6]) * k;
    } else if (m[5] > m[10]) {
        const f32 s = sqrtf(1.f + m[5] - m[0] - m[10]);
        q.Y = 0.5f * s;
        const f32 k = 0.5f / s;
        q.X = (m[1] + m[4]) * k;
        q.Z = (m[6] + m[9]) * k;
        q.W = (m[2] - m[8]) * k;
    } else {
        const f32 s = sqrtf(1.f + m[10] - m[0] - m[5]);
        q.Z = 0.5f * s;
        const f32 k = 0.5f / s;
        q.X = (m[2] + m[8]) * k;
        q.Y = (m[6] + m[9]) * k;
        q.W = (m[4] - m[1]) * k;
    }
    // Rounding, or rows that are not quite at right angles, can leave the length off 1.
    const f32 n = q.X * q.X + q.Y * q.Y + q.Z * q.Z + q.W * q.W;
    if (n != 1.f) {
        const f32 r = sqrtf(n);
        q.X /= r; q.Y /= r; q.Z /= r; q.W /= r;
    }
    return q;
}

core::vector3d<f32> ISceneNode::scaleFromMatrix(const core::CMatrix4<f32>& m)
{
    return core::vector3d<f32>(sqrtf(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]),
                               sqrtf(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]),
                               sqrtf(m[8] * m[8] + m[9] * m[9] + m[10] * m[10]));
}

// Angles are in radians: they go in unconverted, while deserializeAttributes converts its degrees
// before calling the same function.
core::quaternion ISceneNode::eulerToQuaternion(const core::vector3d<f32>& r)
{
    return math::quaternionFromEuler(r.X, r.Y, r.Z);
}

void ISceneNode::setRelativeTransformation(const core::CMatrix4<f32>& m)
{
    // Position, rotation and scale are split out of the matrix, so the getters and a later partial
    // rebuild have values to work from.
    setPosition(core::vector3d<f32>(m[12], m[13], m[14]));
    setRotation(quaternionFromMatrix(m));
    setScale(scaleFromMatrix(m));
    RelativeTransformation = m;
    StateFlags &= ~kChangedBits;
}

// Only stores and marks, like setRotation and setPosition; several changes before an update cost
// one rebuild.
void ISceneNode::setScale(const core::vector3d<f32>& scale)
{
    RelativeScale = scale;
    StateFlags |= ESNSF_SCALE_CHANGED;
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
    RelativeRotation = rotation;
    StateFlags |= ESNSF_ROTATION_CHANGED;
}

void ISceneNode::setPosition(const core::vector3d<f32>& position)
{
    RelativeTranslation = position;
    StateFlags |= ESNSF_POSITION_CHANGED;
}

// Reads the last computed matrix, so a position set since then does not show until
// updateAbsolutePosition has run.
core::vector3d<f32> ISceneNode::getAbsolutePosition() const
{
    return core::vector3d<f32>(AbsoluteTransformation[12], AbsoluteTransformation[13],
                               AbsoluteTransformation[14]);
}

// Recomputes when this node's own values or parent changed, or when the parent's absolute matrix
// did. The parent must be updated first, as its matrix is used as it stands.
void ISceneNode::updateAbsolutePosition(bool recursive)
{
    // Read before getRelativeTransformation, which clears some of these bits.
    const u32 own = StateFlags & (kRelativeBits | ESNSF_PARENT_CHANGED);
    const bool recompute = own != 0 ||
                           (Parent && (Parent->StateFlags & ESNSF_ABSOLUTE_CHANGED));
    if (recompute) {
        const core::CMatrix4<f32>& r = getRelativeTransformation();
        if (!Parent) {
            AbsoluteTransformation = r;
        } else {
            const core::CMatrix4<f32>& p = Parent->getAbsoluteTransformation();
            // If one factor is marked as identity, the product is the other one and a copy is
            // enough.
            if (math::isIdentityFlagged(p)) {
                AbsoluteTransformation = r;
            } else if (math::isIdentityFlagged(r)) {
                AbsoluteTransformation = p;
            } else {
                core::CMatrix4<f32>& a = AbsoluteTransformation;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 3; ++j) {
                        // Parent times relative matrix, for affine matrices only: the fourth
                        // element of each row is not computed but set below. Only the translation
                        // row takes in the parent's translation. With parent scale 3 and
                        // translation 10, a child at X 2 ends up at 3 * 2 + 10 = 16.
                        f32 v = p[j] * r[4 * i] + p[4 + j] * r[4 * i + 1] + p[8 + j] * r[4 * i + 2];
                        if (i == 3)
                            v += p[12 + j];
                        a[4 * i + j] = v;
                    }
                a[3] = a[7] = a[11] = 0.f;
                a[15] = 1.f;
                math::setIdentityFlag(a, false);
            }
        }
        // The first bit passes the change on to the children, the second makes
        // getTransformedBoundingBox work out the box again.
        StateFlags |= ESNSF_ABSOLUTE_CHANGED | ESNSF_BOX_STALE;
        StateFlags &= ~ESNSF_PARENT_CHANGED;
    }
    if (recursive)
        for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->updateAbsolutePosition(true);
}

namespace {
// One counter for all trees, raised when links change. A single addChild raises it more than once,
// so compare values for being different, not for how far apart they are.
u32 TreeRevision = 0;
}

u32 ISceneNode::getTreeRevision() { return TreeRevision; }

// Moves the child here from any earlier parent. Null and the node itself are ignored; adding an
// ancestor is not checked for and would close a loop.
void ISceneNode::addChild(ISceneNode* child)
{
    if (!child || child == this)
        return;
    // Must come before remove, which drops the old parent's reference and could delete the child.
    // This reference then belongs to the Children list.
    child->grab();
    child->remove();
    Children.push_back(child);
    ++TreeRevision;
    // remove has already cleared the child's Parent, so the remove inside setParent finds nothing
    // and the new list entry stays.
    child->setParent(this);
}

// Sets only the child's side of the link. The parent's list is filled by addChild, which is the
// call to use for attaching a node.
void ISceneNode::setParent(ISceneNode* newParent)
{
    // Keeps the node alive while remove drops the old parent's reference; the drop at the end
    // balances it.
    grab();
    remove();
    Parent = newParent;
    ++TreeRevision;
    StateFlags |= ESNSF_PARENT_CHANGED;
    // A removed node has no scene manager, so attaching it to a managed tree comes through here
    // and hands the manager to the whole subtree.
    if (newParent && newParent->SceneManager != SceneManager) {
        SceneManager = newParent->SceneManager;
        for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->setSceneManager(SceneManager);
        onChangedSceneManager();
    }
    drop();
}

void ISceneNode::setSceneManager(ISceneManager* mgr)
{
    (void)mgr;
    // The argument is not used: the manager comes from the parent. It must be set before the loop,
    // since each child reads it from this node.
    SceneManager = Parent ? Parent->SceneManager : 0;
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->setSceneManager(SceneManager);
    onChangedSceneManager();
}

bool ISceneNode::removeChild(ISceneNode* child)
{
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        if (*it == child) {
            // The fields are cleared and the entry erased before the drop, which may delete the
            // child.
            child->Parent = 0;
            child->SceneManager = 0;
            Children.erase(it);
            ++TreeRevision;
            child->drop();
            return true;
        }
    }
    return false;
}

void ISceneNode::removeAll()
{
    // Takes the first child anew each round, so no iterator is held while a drop runs a child's
    // destructor.
    while (!Children.empty()) {
        ChildList::Iterator it = Children.begin();
        ISceneNode* child = *it;
        child->Parent = 0;
        child->SceneManager = 0;
        Children.erase(it);
        ++TreeRevision;
        child->drop();
    }
}

void ISceneNode::remove()
{
    if (Parent)
        Parent->removeChild(this);
}

// The list holds its own reference, so the caller still has to drop its one. Duplicates are not
// checked: an animator added twice runs twice per frame and needs two removals.
void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    Animators.push_back(animator);
    animator->grab();
    animator->onBind(this);
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator)
{
    for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it) {
        if (*it == animator) {
            // Erased before onUnbind, so the callback sees the list without this animator. The
            // drop comes last because it may delete it.
            Animators.erase(it);
            animator->onUnbind(this);
            animator->drop();
            return;
        }
    }
}

void ISceneNode::removeAnimators()
{
    // Starts from the front each time, so onUnbind may change the list without breaking a running
    // iterator.
    while (!Animators.empty()) {
        AnimatorList::Iterator it = Animators.begin();
        ISceneNodeAnimator* a = *it;
        Animators.erase(it);
        a->onUnbind(this);
        a->drop();
    }
}

// Unlike addAnimator, this takes each animator once and does not call onBind. OnAnimate does not
// run the animators in this list.
void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    for (AnimatorList::Iterator it = BindedAnimators.begin(); it != BindedAnimators.end(); ++it)
        if (*it == animator)
            return;
    animator->grab();
    BindedAnimators.push_back(animator);
}

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator)
{
    for (AnimatorList::Iterator it = BindedAnimators.begin(); it != BindedAnimators.end(); ++it) {
        if (*it == animator) {
            BindedAnimators.erase(it);
            animator->onUnbind(this);
            animator->drop();
            return;
        }
    }
}

void ISceneNode::removeBindedAnimators()
{
    while (!BindedAnimators.empty()) {
        AnimatorList::Iterator it = BindedAnimators.begin();
        ISceneNodeAnimator* a = *it;
        BindedAnimators.erase(it);
        a->onUnbind(this);
        a->drop();
    }
}

video::SMaterial& ISceneNode::getMaterial(u32 i)
{
    (void)i;
    // A node without materials answers a scratch material; changes to it
    // reach nothing.
    static video::SMaterial scratch;
    // Reset on each call, so an earlier caller's changes do not show. The one object serves all
    // nodes that use this default, so a reference should not be kept.
    scratch = video::SMaterial();
    return scratch;
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
    // The new selector is grabbed before the old one is dropped; if both are the same object, the
    // other order could delete it.
    if (selector)
        selector->grab();
    if (TriangleSelector)
        TriangleSelector->drop();
    TriangleSelector = selector;
}

void ISceneNode::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setFlag(flag, value);
}

void ISceneNode::setMaterialTexture(u32 layer, video::ITexture* texture)
{
    // Layers run from 0 to 3; others are ignored.
    if (layer > 3)
        return;
    for (u32 i = 0; i < getMaterialCount(); ++i) {
        video::SMaterial& m = getMaterial(i);
        // A layer that already has the texture is not set again.
        if (m.getTexture(layer) != texture)
            m.setTexture(layer, texture);
    }
}

void ISceneNode::setMaterialType(video::E_MATERIAL_TYPE type)
{
    for (u32 i = 0; i < getMaterialCount(); ++i) {
        video::SMaterial& m = getMaterial(i);
        m.setMaterialType(type);
    }
}

namespace {

// Searches depth first, the node itself before its children, and ignores case. With duplicates the
// first match in child order wins. The key function picks the string to compare, and a null string
// matches nothing.
template <class Key>
ISceneNode* findInTree(ISceneNode* node, const c8* text, Key key)
{
    const c8* own = key(node);
    if (own && strcasecmp(own, text) == 0)
        return node;
    const ISceneNode::ChildList& children = node->getChildren();
    for (ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        ISceneNode* found = findInTree(*it, text, key);
        if (found)
            return found;
    }
    return 0;
}

} // namespace

ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name)
{
    if (!name)
        return 0;
    return findInTree(this, name, [](ISceneNode* n) { return n->getName(); });
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid)
{
    if (!uid)
        return 0;
    return findInTree(this, uid, [](ISceneNode* n) { return n->getUID(); });
}

ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeId)
{
    if (!scopeId)
        return 0;
    return findInTree(this, scopeId, [](ISceneNode* n) { return n->getScopeID(); });
}

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addString("Name", Name.c_str(), false);
    out->addInt("Id", ID, false);
    out->addVector3d("Position", getPosition(), false);
    out->addQuaternion("Rotation", getRotation(), false);
    out->addVector3d("Scale", getScale(), false);
    out->addBool("Visible", isVisible(), false);
    const char* culling = getAutomaticCullingName(AutomaticCullingState);
    out->addEnum("AutomaticCulling", culling ? culling : "", AutomaticCullingNames, false);
    out->addInt("DebugDataVisible", DebugDataVisible, false);
    out->addBool("IsDebugObject", isDebugObject(), false);
    // Tests for exactly 2, not for the bit, so other flags set beside it leave these two out.
    // deserializeAttributes uses the same test.
    if (options && options->Flags == 2) {
        out->addFloat("Camera Offset", getCameraOffset(), false);
        out->addInt("Rendering Layer", getRenderingLayer(), false);
    }
}

void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    Name = in->getAttributeAsString("Name");
    ID = in->getAttributeAsInt("Id");
    setPosition(in->getAttributeAsVector3d("Position"));

    core::quaternion rotation;
    const core::string<wchar_t> type = in->getAttributeTypeString("Rotation");
    // The rotation may be stored as three Euler angles in degrees instead of a quaternion. The
    // factor is pi / 180, so 90 becomes about 1.5708.
    if (type == L"vector3d") {
        const core::vector3d<f32> deg = in->getAttributeAsVector3d("Rotation");
        const f32 k = 0.017453294f;
        rotation = math::quaternionFromEuler(deg.X * k, deg.Y * k, deg.Z * k);
    } else {
        rotation = in->getAttributeAsQuaternion("Rotation");
    }
    setRotation(rotation);
    setScale(in->getAttributeAsVector3d("Scale"));
    Visible = in->getAttributeAsBool("Visible") ? 1 : 0;
    const char* culling = in->getAttributeAsEnumeration("AutomaticCulling");
    // An unknown name is stored as -1, which serializeAttributes writes back as an empty string.
    AutomaticCullingState = getAutomaticCullingFromName(culling);
    DebugDataVisible = in->getAttributeAsInt("DebugDataVisible");
    setIsDebugObject(in->getAttributeAsBool("IsDebugObject"));
    if (options && options->Flags == 2) {
        setCameraOffset(in->getAttributeAsFloat("Camera Offset"));
        setRenderingLayer(in->getAttributeAsInt("Rendering Layer"));
    }
    // Brings the absolute matrix up to date at once, without waiting for the next OnAnimate; the
    // children are not updated here.
    updateAbsolutePosition(false);
}

// Copies the values of other into this node and clones its children and animators. The parent link
// is not copied, so the copy has to be attached by the caller.
void ISceneNode::cloneMembers(ISceneNode* other)
{
    if (!other)
        return;
    Name = other->Name;
    AbsoluteTransformation = other->AbsoluteTransformation;
    RelativeTransformation = other->RelativeTransformation;
    RelativeTranslation = other->RelativeTranslation;
    RelativeRotation = other->RelativeRotation;
    RelativeScale = other->RelativeScale;
    ID = other->ID;
    // The selector is shared, not cloned; the setter takes a reference for this node.
    setTriangleSelector(other->TriangleSelector);
    AutomaticCullingState = other->AutomaticCullingState;
    DebugDataVisible = other->DebugDataVisible;
    StateFlags = other->StateFlags;
    Visible = other->Visible;
    // The copy belongs to no scene yet. Adding it to a parent passes that parent's manager to it
    // and its cloned children.
    SceneManager = 0;

    for (ChildList::Iterator it = other->Children.begin(); it != other->Children.end(); ++it) {
        ISceneNode* copy = (*it)->clone();
        if (copy) {
            addChild(copy);
            // addChild has taken its own reference, so the one that came with the clone is given
            // back. The animators below follow the same pattern.
            copy->drop();
        }
    }
    for (AnimatorList::Iterator it = other->Animators.begin(); it != other->Animators.end(); ++it) {
        // createClone may give null, and such an animator is left out.
        ISceneNodeAnimator* copy = (*it)->createClone();
        if (copy) {
            addAnimator(copy);
            copy->drop();
        }
    }
}

} // namespace scene
} // namespace zoz
