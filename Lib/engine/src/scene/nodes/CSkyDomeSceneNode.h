#pragma once

#include "CMeshBuffer.h"
#include "ISceneNode.h"

namespace zoz {
namespace scene {

/// A textured part-sphere around the active camera, drawn before the scene.
class CSkyDomeSceneNode : public ISceneNode
{
public:
    /// horiRes columns and vertRes rows; the texture's vertical range and
    /// the share of the sphere (1 a hemisphere, 2 the whole) as fractions.
    CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                      f64 spherePercentage, s32 id);
    virtual ~CSkyDomeSceneNode();

    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Buffer->getBoundingBox(); }
    virtual video::SMaterial& getMaterial(u32 i)
    {
        (void)i;
        return Buffer->getMaterial();
    }
    virtual u32 getMaterialCount() const { return 1; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_SKY_BOX; }

    const IMeshBuffer* getMeshBuffer() const { return Buffer; }

private:
    CMeshBuffer<video::S3DVertex>* Buffer;
};

} // namespace scene
} // namespace zoz
