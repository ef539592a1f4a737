#pragma once

#include "IParticleSystemSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node emits, moves and draws particles; this one draws
// nothing and has a unit box.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
    CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3d<f32>& position,
                             const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : IParticleSystemSceneNode(id, position, ISceneNode::eulerToQuaternion(rotation), scale),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)createDefaultEmitter;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_PARTICLE_SYSTEM; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
