/*
 * Declares an animator that keeps its own copy of the control points and works out a node's
 * position from the time since StartTime, changing none of its fields while animating.
 */
#pragma once

#include "ISceneNodeAnimator.h"
#include "vector3d.h"
#include "zozArray.h"

namespace zoz {
namespace scene {

/// Moves a node along a closed Hermite spline through points.
class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
    /// speed: points per second.
    CSceneNodeAnimatorFollowSpline(u32 startTime, const core::array<core::vector3d<f32>>& points,
                                   f32 speed = 1.0f, f32 tightness = 0.5f);

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    virtual ISceneNodeAnimator* createClone();
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_FOLLOW_SPLINE; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

private:
    // Wraps the index round the loop; idx must lie between -size and 2 * size - 1.
    s32 clamp(s32 idx, s32 size) const;

    core::array<core::vector3d<f32>> Points;
    f32 Speed;
    // Factor on the tangents: 0 removes them, 0.5 gives a Catmull-Rom curve.
    f32 Tightness;
    u32 StartTime;
};

} // namespace scene
} // namespace zoz
