#pragma once

#include "CMeshSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node moves the mesh's vertices in waves every frame;
// this one draws the mesh still, as a mesh node.
class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
    CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
                           ISceneManager* mgr, s32 id, const core::vector3d<f32>& position,
                           const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
        : CMeshSceneNode(mesh, parent, mgr, id, position, ISceneNode::eulerToQuaternion(rotation), scale)
    {
        (void)waveHeight;
        (void)waveSpeed;
        (void)waveLength;
    }

    virtual ESCENE_NODE_TYPE getType() const { return ESNT_WATER_SURFACE; }
};

} // namespace scene
} // namespace zoz
