#pragma once

#include "IAttributeExchangingObject.h"
#include "IReferenceCounted.h"
#include "ECullingTypes.h"
#include "EDebugSceneTypes.h"
#include "ESceneNodeTypes.h"
#include "ISceneNodeAnimator.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"
#include "zozList.h"
#include "zozString.h"
#include "zozTypes.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace scene {

class ISceneManager;
class ITriangleSelector;

/// Bits of a node's state word saying that parts of the relative
/// transformation are driven by an animation and rebuilt on every query.
enum ESCENE_NODE_ANIMATION_FLAG {
    ESNAF_ROTATION = 0x01,
    ESNAF_SCALE = 0x02,
    ESNAF_POSITION = 0x04
};

/// Bits of a node's option word.
enum E_OPTION_FLAG {
    /// A frozen node neither animates nor passes time to its subtree.
    EOF_FROZEN = 0x01
};

/// Bits of the node's state word beyond the animation bits.
enum ESCENE_NODE_STATE_FLAG {
    ESNSF_SCALE_CHANGED = 0x008,
    ESNSF_ROTATION_CHANGED = 0x010,
    ESNSF_POSITION_CHANGED = 0x020,
    ESNSF_ABSOLUTE_CHANGED = 0x040,
    ESNSF_PARENT_CHANGED = 0x080,
    ESNSF_DEBUG_OBJECT = 0x100,
    ESNSF_BOX_STALE = 0x200
};

/// Base class of every object in the scene graph: its place in the tree, its
/// lazily rebuilt transformation, its animators and flags. Reference counted.
class ISceneNode : public io::IAttributeExchangingObject
{
public:
    typedef core::list<ISceneNode*> ChildList;
    typedef core::list<ISceneNodeAnimator*> AnimatorList;

    /// Makes a node and, when a parent is given, attaches it to the parent.
    ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
               const core::vector3d<f32>& position,
               const core::quaternion& rotation,
               const core::vector3d<f32>& scale);

    /// Makes a node without parent and scene manager.
    ISceneNode(s32 id, const core::vector3d<f32>& position,
               const core::quaternion& rotation,
               const core::vector3d<f32>& scale);

    virtual ~ISceneNode();

    virtual void serializeAttributes(io::IAttributes* out,
                                     io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in,
                                       io::SAttributeReadWriteOptions* options = 0);

    /// Registers the children of a visible node for drawing.
    virtual void OnRegisterSceneNode();

    /// Runs the animators, refreshes the absolute transformation and recurses.
    virtual void OnAnimate(u32 timeMs);

    /// Passes the time to the animators and the children without animating.
    virtual void OnUpdateTime(u32 timeMs);

    /// Draws the part registered with this render data.
    virtual void render(void* renderData) = 0;

    /// Vertices drawn for the render data; -1 when the node keeps no count.
    virtual s32 getRenderVertexCount(void* renderData) const { (void)renderData; return -1; }

    virtual const c8* getName() const { return Name.c_str(); }
    virtual void setName(const c8* name) { Name = name; }
    virtual void setName(const core::string<c8>& name) { Name = name; }

    /// The box in the node's own space.
    virtual const core::aabbox3d<f32>& getBoundingBox() const = 0;

    /// The box transformed by the absolute transformation (cached).
    virtual const core::aabbox3d<f32>& getTransformedBoundingBox() const;

    virtual const core::CMatrix4<f32>& getAbsoluteTransformation() const { return AbsoluteTransformation; }
    virtual void setAbsoluteTransformation(const core::CMatrix4<f32>& m);

    /// The matrix built from position, rotation and scale, rebuilt lazily.
    virtual const core::CMatrix4<f32>& getRelativeTransformation() const;
    virtual void setRelativeTransformation(const core::CMatrix4<f32>& m);

    virtual bool isVisible() const { return Visible != 0; }
    /// Writable access to the visible word.
    virtual u32& getVisibility() { return Visible; }
    virtual void setVisible(bool visible) { Visible = visible ? 1 : 0; }

    virtual bool isAnimated(u32 flags) const { return (StateFlags & flags) != 0; }
    virtual void setIsAnimated(u32 flags, bool animated)
    {
        if (animated)
            StateFlags |= flags;
        else
            StateFlags &= ~flags;
    }

    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }

    /// Texts by which the binary scene runtime identifies its nodes.
    virtual const c8* getUID() const { return ""; }
    virtual const c8* getScopeID() const { return ""; }

    virtual void addChild(ISceneNode* child);
    virtual bool removeChild(ISceneNode* child);
    virtual void removeAll();
    /// Leaves the parent.
    virtual void remove();

    virtual void addAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimators();

    /// Animators that bound themselves to this node; kept, never run.
    virtual void addBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimators();

    /// Material i; callers stay below getMaterialCount.
    virtual video::SMaterial& getMaterial(u32 i);
    virtual u32 getMaterialCount() const { return 0; }
    virtual void notifyMaterialChanged() {}

    virtual const core::vector3d<f32>& getScale() const { return RelativeScale; }
    virtual void setScale(const core::vector3d<f32>& scale);
    virtual const core::quaternion& getRotation() const { return RelativeRotation; }
    virtual void setRotation(const core::quaternion& rotation);
    virtual const core::vector3d<f32>& getPosition() const { return RelativeTranslation; }
    virtual void setPosition(const core::vector3d<f32>& position);

    /// Translation of the absolute transformation.
    virtual core::vector3d<f32> getAbsolutePosition() const;

    virtual void setDebugDataVisible(s32 state) { DebugDataVisible = state; }

    virtual const c8* getUserProperty(const c8* name) const { (void)name; return 0; }
    virtual const c8* getUserPropertyStr(const c8* name) const { (void)name; return 0; }

    virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
    virtual void setTriangleSelector(ITriangleSelector* selector);

    /// Rebuilds the absolute transformation when something changed;
    /// recurses into the children when asked.
    virtual void updateAbsolutePosition(bool recursive);

    virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }

    /// A copy of the node; null for kinds that cannot be copied.
    virtual ISceneNode* clone() { return 0; }

    /// Opaque pointer for the game; the engine never reads it.
    virtual void setGameData(void* data) { GameData = data; }
    virtual void* getGameData() const { return GameData; }

    /// Added to the node's distance when the transparent pass sorts.
    virtual void setCameraOffset(f32 offset) { CameraOffset = offset; }
    virtual f32 getCameraOffset() const { return CameraOffset; }

    /// Sort key of the render passes: higher layers draw first.
    virtual void setRenderingLayer(s32 layer) { RenderingLayer = layer; }
    virtual s32 getRenderingLayer() const { return RenderingLayer; }

    virtual void onMaterialChanged() {}
    virtual void resetTransform(bool recursive) { (void)recursive; }

    /// Runs when the last reference is dropped, before the destructor:
    /// unbinds and drops every animator.
    virtual void onDelete();

    virtual void notifyVisibilityChanged(bool visible) { (void)visible; }

    /// The node was moved under another scene manager.
    virtual void onChangedSceneManager() {}

    // Non-virtual members.

    /// Sets or clears option bits (E_OPTION_FLAG).
    void SetOption(u32 options, bool on)
    {
        if (on)
            Options |= options;
        else
            Options &= ~options;
    }
    u32 getOptions() const { return Options; }

    void setAutomaticCulling(s32 state) { AutomaticCullingState = state; }
    s32 getAutomaticCulling() const { return AutomaticCullingState; }
    s32 isDebugDataVisible() const { return DebugDataVisible; }
    bool isDebugObject() const { return (StateFlags & ESNSF_DEBUG_OBJECT) != 0; }
    void setIsDebugObject(bool on)
    {
        if (on)
            StateFlags |= ESNSF_DEBUG_OBJECT;
        else
            StateFlags &= ~ESNSF_DEBUG_OBJECT;
    }
    u32 getStateFlags() const { return StateFlags; }

    const ChildList& getChildren() const { return Children; }
    const AnimatorList& getAnimators() const { return Animators; }
    const AnimatorList& getBindedAnimators() const { return BindedAnimators; }
    ISceneNode* getParent() const { return Parent; }
    ISceneManager* getSceneManager() const { return SceneManager; }

    /// Attaches the node under a new parent (used by addChild).
    void setParent(ISceneNode* newParent);

    /// Takes the parent's scene manager throughout the subtree.
    void setSceneManager(ISceneManager* mgr);

    void setPosition(f32 x, f32 y, f32 z) { setPosition(core::vector3d<f32>(x, y, z)); }

    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value);
    void setMaterialTexture(u32 layer, video::ITexture* texture);
    void setMaterialType(video::E_MATERIAL_TYPE type);

    /// A count that moves on whenever any node gains or loses a child, so
    /// that an index of a tree knows when it must be made again.
    static u32 getTreeRevision();

    /// Pre-order searches of the subtree, ignoring ASCII case.
    ISceneNode* getSceneNodeFromName(const c8* name);
    ISceneNode* getSceneNodeFromUID(const c8* uid);
    ISceneNode* getSceneNodeFromScopeID(const c8* scopeId);

    /// Copies the members, children and animators of another node.
    void cloneMembers(ISceneNode* toCopyFrom);

    /// The rotation quaternion of Euler angles in radians (half-angle form,
    /// normalised).
    static core::quaternion eulerToQuaternion(const core::vector3d<f32>& radians);

    /// The rotation, translation and scale of a matrix, as
    /// setRelativeTransformation derives them.
    static core::quaternion quaternionFromMatrix(const core::CMatrix4<f32>& m);
    static core::vector3d<f32> scaleFromMatrix(const core::CMatrix4<f32>& m);

protected:
    void initMembers(s32 id, const core::vector3d<f32>& position,
                     const core::quaternion& rotation, const core::vector3d<f32>& scale);

    core::string<c8> Name;
    core::CMatrix4<f32> AbsoluteTransformation;
    mutable core::CMatrix4<f32> RelativeTransformation;
    core::vector3d<f32> RelativeTranslation;
    core::quaternion RelativeRotation;
    core::vector3d<f32> RelativeScale;
    mutable core::aabbox3d<f32> TransformedBoundingBox;
    ISceneNode* Parent;
    ChildList Children;
    AnimatorList Animators;
    AnimatorList BindedAnimators;
    s32 ID;
    ISceneManager* SceneManager;
    ITriangleSelector* TriangleSelector;
    s32 AutomaticCullingState;
    u32 Options;
    mutable u32 StateFlags;
    u32 Visible;
    s32 DebugDataVisible;
    void* GameData;
    f32 CameraOffset;
    s32 RenderingLayer;
};

} // namespace scene
} // namespace zoz
