/*
 * Before each draw, aims the camera at a node it holds a reference to, then lets the base camera
 * render; without a target it renders as a plain camera.
 */
#include "CCameraTargetTrackerSceneNode.h"

#include "SceneMath.h"

namespace zoz {
namespace scene {

CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3d<f32>& position,
                                                             ISceneNode* target)
    : CCameraSceneNode(id, position, core::vector3d<f32>(0, 0, 100)), TargetNode(target)
{
    if (TargetNode)
        TargetNode->grab();
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
    if (TargetNode)
        TargetNode->drop();
    TargetNode = 0;
}

void CCameraTargetTrackerSceneNode::render(void* renderData)
{
    if (TargetNode) {
        Target = TargetNode->getAbsolutePosition();
        // The subtraction below needs this node's absolute position brought up to date first.
        updateAbsolutePosition(false);
        const core::vector3d<f32> e = Target - getAbsolutePosition();
        // The difference read as three angles, as the tracker always did.
        RelativeRotation = math::quaternionFromEuler(e.X, e.Y, e.Z);
    }
    CCameraSceneNode::render(renderData);
}

} // namespace scene
} // namespace zoz
