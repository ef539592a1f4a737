/*
 * Moves a node along a line at constant speed, computing each place from elapsed time.
 * recalculateImidiateValues turns the end points and duration into a unit direction and a speed,
 * so it must run after any of these change.
 */
#include "CSceneNodeAnimatorFlyStraight.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3d<f32>& startPoint,
                                                             const core::vector3d<f32>& endPoint,
                                                             u32 timeForWay, bool loop, u32 now)
    : Start(startPoint), End(endPoint), StartTime(now), TimeForWay(timeForWay), Loop(loop)
{
    recalculateImidiateValues();
}

void CSceneNodeAnimatorFlyStraight::recalculateImidiateValues()
{
    Vector = End - Start;
    // The length is taken before Vector is normalized, as it would be lost afterwards.
    WayLength = math::length(Vector);
    Vector = math::normalized(Vector);
    // Units per millisecond: 100 units in 2000 ms gives 0.05. The zero case avoids dividing by
    // zero, and animateNode never uses the factor then.
    TimeFactor = TimeForWay ? WayLength / (f32)TimeForWay : 0.f;
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    const u32 d = timeMs - StartTime;
    // A way of no duration is travelled at once.
    if (TimeForWay == 0 || (!Loop && d >= TimeForWay)) {
        node->setPosition(End);
        return;
    }
    // Looping starts over at Start: with a way of 2000 ms, an elapsed 2500 leaves 500, which is 25
    // units at 0.05. At exactly 2000 the node is back at Start, not at End.
    const f64 f = fmod((f64)(f32)d, (f64)(f32)TimeForWay);
    node->setPosition(Start + Vector * ((f32)f * TimeFactor));
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone()
{
    return new CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out,
                                                        io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addVector3d("Start", Start, false);
    out->addVector3d("End", End, false);
    out->addInt("TimeForWay", (s32)TimeForWay, false);
    out->addBool("Loop", Loop, false);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in,
                                                          io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (!in)
        return;
    Start = in->getAttributeAsVector3d("Start");
    End = in->getAttributeAsVector3d("End");
    TimeForWay = (u32)in->getAttributeAsInt("TimeForWay");
    Loop = in->getAttributeAsBool("Loop");
    // The derived values are not stored, so they are rebuilt here. StartTime stays as it was.
    recalculateImidiateValues();
}

} // namespace scene
} // namespace zoz
