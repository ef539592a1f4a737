#pragma once

#include "IBillboardSceneNode.h"
#include "S3DVertex.h"

namespace zoz {
namespace scene {

/// One textured quad of a world size that always faces the active camera.
class CBillboardSceneNode : public IBillboardSceneNode
{
public:
    CBillboardSceneNode(s32 id, const core::vector3d<f32>& position, const core::dimension2d<f32>& size,
                        video::SColor colorTop = video::SColor(0xFFFFFFFF),
                        video::SColor colorBottom = video::SColor(0xFFFFFFFF));

    virtual void setSize(const core::dimension2d<f32>& size);
    virtual const core::dimension2d<f32>& getSize() const { return Size; }
    virtual void setColor(const video::SColor& overallColor);
    virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor);
    virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const;

    virtual void OnRegisterSceneNode();
    /// Turns the quad to the camera; draws it when renderData is set.
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BBox; }
    virtual video::SMaterial& getMaterial(u32 i)
    {
        (void)i;
        return Material;
    }
    virtual u32 getMaterialCount() const { return 1; }
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_BILLBOARD; }
    virtual ISceneNode* clone();

    const video::S3DVertex* getVertices() const { return Vertices; }

private:
    core::dimension2d<f32> Size;
    core::aabbox3d<f32> BBox;
    video::SMaterial Material;
    video::S3DVertex Vertices[4];
    u16 Indices[6];
};

} // namespace scene
} // namespace zoz
