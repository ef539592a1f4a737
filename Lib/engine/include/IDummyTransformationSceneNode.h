#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

/// A node that draws nothing and keeps a transformation matrix that can be
/// set as a whole.
class IDummyTransformationSceneNode : public ISceneNode
{
public:
    IDummyTransformationSceneNode(s32 id)
        : ISceneNode(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1),
                     core::vector3d<f32>(1, 1, 1))
    {
    }

    /// The stored matrix; writing it does not move the node.
    virtual core::CMatrix4<f32>& getRelativeTransformationMatrix() = 0;
    /// Stores the matrix and sets position, rotation and scale from it.
    virtual void setRelativeTransformationMatrix(const core::CMatrix4<f32>& m) = 0;
};

} // namespace scene
} // namespace zoz
