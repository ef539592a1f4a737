#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

/// A node that draws nothing and groups its children.
class CEmptySceneNode : public ISceneNode
{
public:
    explicit CEmptySceneNode(s32 id);
    /// Attaches itself to the parent.
    CEmptySceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id);

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_EMPTY; }

    /// A copy under the new parent (this node's parent when null) and
    /// manager (this node's when null); the parent owns it when there is
    /// one, else the caller.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);
    using ISceneNode::clone;

protected:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
