/*
 * Keeps the look of the GUI in tables with one slot per enum value for colours, sizes, icons,
 * fonts and texts, and declares the calls that paint standard panes through one video driver.
 * Elements read the tables and pass in their own rectangle and clip rectangle when they draw, as
 * CGUIStaticText does for its border. Icon numbers and the sprite bank belong together, because an
 * icon is an index that the user of the skin looks up in that bank.
 */
#pragma once

#include "IGUISkin.h"
#include "zozString.h"

namespace zoz {
namespace video {
class IVideoDriver;
}
namespace gui {

class CGUISkin : public IGUISkin {
public:
    /// The driver is not owned and may be null (then nothing is drawn).
    CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver);
    ~CGUISkin() override;

    video::SColor getColor(EGUI_DEFAULT_COLOR color) const override;
    // Existing elements may hold an older value: CGUIStaticText copies the face colour once, in
    // its constructor, but reads its text colour from the skin when it draws.
    void setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) override;
    s32 getSize(EGUI_DEFAULT_SIZE size) const override;
    const wchar_t* getDefaultText(EGUI_DEFAULT_TEXT text) const override;
    void setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText) override;
    // CGUISpinBox reads the scrollbar size once, while it builds its buttons, so a later change
    // leaves existing spin boxes as they are.
    void setSize(EGUI_DEFAULT_SIZE which, s32 size) override;
    IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const override;
    void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) override;
    IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
    void setSpriteBank(IGUISpriteBank* bank) override;
    u32 getIcon(EGUI_DEFAULT_ICON icon) const override;
    // The index is a sprite number in the bank that getSpriteBank returns, so a new bank needs
    // icon numbers that match it.
    void setIcon(EGUI_DEFAULT_ICON icon, u32 index) override;

    // Default arguments come from the static type at the call, so a call through IGUISkin uses the
    // defaults declared there, not these. Keep both in step.
    void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<s32>& rect,
                                  const core::rect<s32>* clip = 0) override;
    void draw3DButtonPanePressed(IGUIElement* element, const core::rect<s32>& rect,
                                 const core::rect<s32>* clip = 0) override;
    // CGUIStaticText passes false for fillBackGround, since it paints its own background first
    // when it has one.
    void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
                          const core::rect<s32>& rect, const core::rect<s32>* clip = 0) override;
    core::rect<s32> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
                                           const core::rect<s32>& rect, const core::rect<s32>* clip = 0) override;
    void draw3DMenuPane(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip = 0) override;
    void draw3DToolBar(IGUIElement* element, const core::rect<s32>& rect, const core::rect<s32>* clip = 0) override;
    void draw3DTabButton(IGUIElement* element, bool active, const core::rect<s32>& rect,
                         const core::rect<s32>* clip = 0, EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
    void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<s32>& rect,
                       const core::rect<s32>* clip = 0, s32 tabHeight = -1,
                       EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
    void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<s32> position,
                  u32 starttime = 0, u32 currenttime = 0, bool loop = false, const core::rect<s32>* clip = 0) override;
    void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<s32>& pos,
                         const core::rect<s32>* clip = 0) override;
    EGUI_SKIN_TYPE getType() const override { return Type; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    void fill(video::SColor c, const core::rect<s32>& r, const core::rect<s32>* clip);
    void gradient(const core::rect<s32>& r, video::SColor lu, video::SColor ru, video::SColor ld, video::SColor rd,
                  const core::rect<s32>* clip);
    /// The face of a button or pane: flat, or a top-to-bottom gradient.
    void face(const core::rect<s32>& r, const core::rect<s32>* clip);

    // Each table is sized by its enum's count, so valid indexes run from 0 to count - 1.
    video::SColor Colors[EGDC_COUNT];
    s32 Sizes[EGDS_COUNT];
    u32 Icons[EGDI_COUNT];
    IGUIFont* Fonts[EGDF_COUNT];
    IGUISpriteBank* SpriteBank;
    core::stringw Texts[EGDT_COUNT];
    video::IVideoDriver* Driver;
    bool UseGradient;
    EGUI_SKIN_TYPE Type;
};

} // namespace gui
} // namespace zoz
