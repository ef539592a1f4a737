#pragma once

#include "IBillboardSceneNode.h"
#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a text on a quad facing the camera; this one draws nothing.
class CBillboardTextSceneNode : public CStandInSceneNode<IBillboardSceneNode, ESNT_TEXT>
{
public:
    CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3d<f32>& position, const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom)
        : CStandInSceneNode<IBillboardSceneNode, ESNT_TEXT>(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
        (void)font;
        (void)text;
        (void)size;
        (void)colorTop;
        (void)colorBottom;
    }
};

} // namespace scene
} // namespace zoz
