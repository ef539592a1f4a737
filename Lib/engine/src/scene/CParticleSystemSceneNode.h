#pragma once

#include "IParticleSystemSceneNode.h"
#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node emits, moves and draws particles; this one draws nothing.
class CParticleSystemSceneNode : public CStandInSceneNode<IParticleSystemSceneNode, ESNT_PARTICLE_SYSTEM>
{
public:
    CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3d<f32>& position, const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : CStandInSceneNode<IParticleSystemSceneNode, ESNT_PARTICLE_SYSTEM>(id, position, ISceneNode::eulerToQuaternion(rotation), scale)
    {
        (void)createDefaultEmitter;
    }
};

} // namespace scene
} // namespace zoz
