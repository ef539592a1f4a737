#pragma once

#include "CCameraSceneNode.h"

namespace zoz {
namespace scene {

/// A camera that keeps looking at a target node.
class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
    /// Grabs the target node when one is given.
    CCameraTargetTrackerSceneNode(s32 id, const core::vector3d<f32>& position, ISceneNode* target);
    virtual ~CCameraTargetTrackerSceneNode();

    virtual void render(void* renderData);
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_CAMERA_TARGET_TRACKER; }
    virtual const ISceneNode* getTargetNode() const { return TargetNode; }
    virtual ISceneNode* getTargetNode() { return TargetNode; }

private:
    ISceneNode* TargetNode;
};

} // namespace scene
} // namespace zoz
