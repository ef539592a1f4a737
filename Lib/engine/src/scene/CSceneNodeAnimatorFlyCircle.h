/*
 * Holds a circle as centre, radius and axis, with two vectors derived from the axis that change
 * only through init.
 */
#pragma once

#include "ISceneNodeAnimator.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

/// Moves a node around a circle.
class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
    /// speed: radians per millisecond.
    CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3d<f32>& center, f32 radius, f32 speed,
                                const core::vector3d<f32>& direction);

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    virtual ISceneNodeAnimator* createClone();
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_FLY_CIRCLE; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

private:
    void init();

    core::vector3d<f32> Center;
    // The circle's axis, at right angles to its plane; init scales it to unit length.
    core::vector3d<f32> Direction;
    core::vector3d<f32> VecU;
    core::vector3d<f32> VecV;
    f32 Radius;
    f32 Speed;
    // Time at which the node stands at Center + VecU * Radius.
    u32 StartTime;
};

} // namespace scene
} // namespace zoz
