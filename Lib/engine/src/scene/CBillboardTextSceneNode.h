#pragma once

#include "IBillboardSceneNode.h"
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

// Stand-in: the real node draws a text on a quad facing the camera; this one draws nothing.
class CBillboardTextSceneNode : public IBillboardSceneNode
{
public:
    CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3d<f32>& position, const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom)
        : IBillboardSceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)font;
        (void)text;
        (void)size;
        (void)colorTop;
        (void)colorBottom;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_TEXT; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
