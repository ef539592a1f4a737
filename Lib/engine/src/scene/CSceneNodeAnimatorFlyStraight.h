/*
 * Declares an animator configured with two points, a travel time, a loop flag and a time value.
 * Through the ISceneNodeAnimator interface it can be run on a node, cloned, written to attributes
 * and read back.
 */
#pragma once

#include "ISceneNodeAnimator.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

/// Moves a node along a straight line in a given time, once or looping.
class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFlyStraight(const core::vector3d<f32>& startPoint, const core::vector3d<f32>& endPoint,
                                  u32 timeForWay, bool loop, u32 now);

    virtual void animateNode(ISceneNode* node, u32 timeMs);
    virtual ISceneNodeAnimator* createClone();
    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_FLY_STRAIGHT; }
    // options defaults to null, so an implementation must cope with a call that passes no options.
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

private:
    void recalculateImidiateValues();

    core::vector3d<f32> Start;
    core::vector3d<f32> End;
    core::vector3d<f32> Vector;
    f32 WayLength;
    f32 TimeFactor;
    u32 StartTime;
    u32 TimeForWay;
    bool Loop;
};

} // namespace scene
} // namespace zoz
