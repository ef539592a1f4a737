#pragma once

#include "ISceneNode.h"
#include "ETerrainElements.h"
#include "SColor.h"
#include "dimension2d.h"

namespace zoz {
namespace gui {
class IGUIFont;
}
namespace io {
class IFileSystem;
class IReadFile;
}
namespace video {
class ITexture;
}
namespace scene {

class ISceneCollisionManager;

// Stand-in: the real node draws a sky dome in the sky box pass; this one draws nothing.
class CSkyDomeSceneNode : public ISceneNode
{
public:
    CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage, f64 spherePercentage, s32 id)
        : ISceneNode(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)texture;
        (void)horiRes;
        (void)vertRes;
        (void)texturePercentage;
        (void)spherePercentage;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_SKY_DOME; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
