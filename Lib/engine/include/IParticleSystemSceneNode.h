#pragma once

#include "ISceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real one adds the emitter and affector operations.
/// A scene node that emits and draws particles.
class IParticleSystemSceneNode : public ISceneNode
{
public:
    IParticleSystemSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
       const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }
};

} // namespace scene
} // namespace zoz
