#pragma once

#include "ITextSceneNode.h"
#include "position2d.h"
#include "zozString.h"

namespace zoz {
namespace gui {
class IGUIFont;
}
namespace scene {

class ISceneCollisionManager;

/// A text drawn in 2D with a GUI font where the node's position shows on screen.
class CTextSceneNode : public ITextSceneNode
{
public:
    CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* coll, const core::vector3d<f32>& position,
                   const wchar_t* text, video::SColor color);
    virtual ~CTextSceneNode();

    virtual void setText(const wchar_t* text);
    virtual void setTextColor(video::SColor color) { Color = color; }
    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_TEXT; }

    const wchar_t* getText() const { return Text.c_str(); }

private:

    core::stringw Text;
    video::SColor Color;
    gui::IGUIFont* Font;
    ISceneCollisionManager* Coll;
    core::aabbox3d<f32> Box;
};

} // namespace scene
} // namespace zoz
