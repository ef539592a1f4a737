#pragma once

#include "IBillboardSceneNode.h"
#include "ITextSceneNode.h"
#include "zozArray.h"
#include "zozString.h"

namespace zoz {
namespace gui {
class IGUIFont;
class IGUIFontBitmap;
}
namespace scene {

struct SMesh;

/// A text made of one camera-facing quad per character, textured from a
/// bitmap font's sprite bank and spread over a world width.
class CBillboardTextSceneNode : public ITextSceneNode, public IBillboardOperations
{
public:
    CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3d<f32>& position,
                            const core::dimension2d<f32>& size, video::SColor colorTop = video::SColor(0xFFFFFFFF),
                            video::SColor colorBottom = video::SColor(0xFFFFFFFF));
    virtual ~CBillboardTextSceneNode();

    /// Lays out one quad per character; their positions follow at registration.
    virtual void setText(const wchar_t* text);
    virtual void setTextColor(video::SColor color) { TextColor = color; }
    /// Turns the quads to the camera and registers once per font texture.
    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return BBox; }
    virtual void setSize(const core::dimension2d<f32>& size);
    virtual const core::dimension2d<f32>& getSize() const { return Size; }
    virtual video::SMaterial& getMaterial(u32 i);
    virtual u32 getMaterialCount() const;
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_TEXT; }
    virtual void setColor(const video::SColor& overallColor);
    virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor);
    virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const;

    const wchar_t* getText() const { return Text.c_str(); }
    /// The glyph quads, one mesh buffer per font texture; null without a bitmap font.
    const SMesh* getMesh() const { return Mesh; }

    /// One character's quad.
    struct SGlyphQuad
    {
        u32 bufNo;
        f32 Width;
        f32 Kerning;
        u32 firstInd;
        u32 firstVert;
    };

private:
    core::stringw Text;
    video::SColor TextColor;
    gui::IGUIFontBitmap* Font;
    core::dimension2d<f32> Size;
    core::aabbox3d<f32> BBox;
    video::SMaterial Material;
    video::SColor ColorTop;
    video::SColor ColorBottom;
    core::array<SGlyphQuad> Symbol;
    SMesh* Mesh;
};

} // namespace scene
} // namespace zoz
