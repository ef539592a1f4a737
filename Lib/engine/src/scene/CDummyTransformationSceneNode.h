#pragma once

#include "IDummyTransformationSceneNode.h"

namespace zoz {
namespace scene {

/// A node that draws nothing and keeps a settable transformation matrix.
class CDummyTransformationSceneNode : public IDummyTransformationSceneNode
{
public:
    explicit CDummyTransformationSceneNode(s32 id);

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_DUMMY_TRANSFORMATION; }
    virtual core::CMatrix4<f32>& getRelativeTransformationMatrix() { return RelativeTransformationMatrix; }
    virtual void setRelativeTransformationMatrix(const core::CMatrix4<f32>& m);
    /// A copy without parent or manager, owned by the caller.
    virtual ISceneNode* clone();

private:
    core::CMatrix4<f32> RelativeTransformationMatrix;
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
