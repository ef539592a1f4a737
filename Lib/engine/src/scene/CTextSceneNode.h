#pragma once

#include "ITextSceneNode.h"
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

// Stand-in: the real node draws a text at its position; this one draws nothing.
class CTextSceneNode : public ITextSceneNode
{
public:
    CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* coll, const core::vector3d<f32>& position, const wchar_t* text, video::SColor color)
        : ITextSceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
          Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
    {
        (void)font;
        (void)coll;
        (void)text;
        (void)color;
    }

    virtual void render(void* renderData) { (void)renderData; }
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_TEXT; }

private:
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
