#pragma once

#include "CMeshSceneNode.h"

namespace zoz {
namespace scene {

/// A mesh node that ripples: it draws a copy of its mesh whose heights
/// follow two sine waves over the untouched source mesh.
class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
    /// Attaches itself to the parent.
    CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
                           ISceneManager* mgr, s32 id, const core::vector3d<f32>& position = core::vector3d<f32>(0, 0, 0),
                           const core::vector3d<f32>& rotation = core::vector3d<f32>(0, 0, 0),
                           const core::vector3d<f32>& scale = core::vector3d<f32>(1, 1, 1));
    virtual ~CWaterSurfaceSceneNode();

    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    /// Moves the waves to the current time, then registers as a mesh node.
    virtual void OnRegisterSceneNode();
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_WATER_SURFACE; }

    const IMesh* getSourceMesh() const { return OriginalMesh; }

private:
    void animateWaterSurface();
    void makeCopy();

    f32 WaveLength;
    f32 WaveSpeed;
    f32 WaveHeight;
    IMesh* OriginalMesh;
};

} // namespace scene
} // namespace zoz
