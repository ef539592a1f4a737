#pragma once

#include "ISceneNode.h"
#include "SColor.h"

namespace zoz {
namespace scene {

/// A scene node that shows a text at its position.
class ITextSceneNode : public ISceneNode
{
public:
    ITextSceneNode(s32 id, const core::vector3d<f32>& position, const core::quaternion& rotation,
                   const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    /// Copies the text; null gives the empty text.
    virtual void setText(const wchar_t* text) = 0;
    virtual void setTextColor(video::SColor color) = 0;
};

} // namespace scene
} // namespace zoz
