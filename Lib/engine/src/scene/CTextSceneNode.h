#pragma once

#include "ITextSceneNode.h"
#include "CStandInSceneNode.h"

namespace zoz {
namespace scene {

// Stand-in: the real node draws a text at its position; this one draws nothing.
class CTextSceneNode : public CStandInSceneNode<ITextSceneNode, ESNT_TEXT>
{
public:
    CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* coll, const core::vector3d<f32>& position, const wchar_t* text, video::SColor color)
        : CStandInSceneNode<ITextSceneNode, ESNT_TEXT>(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
    {
        (void)font;
        (void)coll;
        (void)text;
        (void)color;
    }
};

} // namespace scene
} // namespace zoz
