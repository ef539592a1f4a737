/*
 * Declares the button element, whose state consists of the pressed and push-button flags, counted
 * references to its font, textures and sprite bank, and one sprite entry per button state. Input
 * changes the flags, and drawing reads them together with the source rectangles.
 */
#pragma once

#include "IGUIButton.h"

namespace zoz {
namespace gui {

class CGUIButton : public IGUIButton {
public:
    CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
               bool noclip = false);
    ~CGUIButton() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    void setOverrideFont(IGUIFont* font = nullptr) override;
    void setImage(video::ITexture* image = nullptr) override;
    void setImage(video::ITexture* image, const core::rect<s32>& pos) override;
    void setPressedImage(video::ITexture* image = nullptr) override;
    void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) override;
    void setSpriteBank(IGUISpriteBank* bank = nullptr) override;
    void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
                   bool loop = false) override;
    // Changes only how later input is treated; a button that is down at that moment stays down.
    void setIsPushButton(bool isPushButton = true) override { PushButton = isPushButton; }
    void setPressed(bool pressed = true) override;
    bool isPressed() const override { return Pressed; }
    void setUseAlphaChannel(bool useAlphaChannel = true) override { UseAlphaChannel = useAlphaChannel; }
    bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
    bool isPushButton() const override { return PushButton; }
    void setDrawBorder(bool border = true) override { DrawBorder = border; }
    bool isDrawingBorder() const override { return DrawBorder; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    // What to draw from the sprite bank in one button state; an Index of -1 means nothing.
    struct ButtonSprite {
        s32 Index;
        video::SColor Color;
        bool Loop;
    };

    /// Hands the click to the parent; nothing without one.
    void sendClick();
    /// Replaces a held texture, taking the new reference before dropping the old.
    static void replaceTexture(video::ITexture*& slot, video::ITexture* texture);
    void drawImage(video::ITexture* texture, const core::rect<s32>& source, core::position2d<s32> centre,
                   bool shifted);
    void drawSprite(EGUI_BUTTON_STATE state, core::position2d<s32> centre);

    bool Pressed;
    bool PushButton;
    bool UseAlphaChannel;
    bool DrawBorder;
    // Time of the last change made through setPressed, used as the start of the sprite animation.
    u32 ClickTime;
    IGUISpriteBank* SpriteBank;
    IGUIFont* OverrideFont;
    // Indexed by EGUI_BUTTON_STATE, so its length must stay tied to EGBS_COUNT.
    ButtonSprite Sprites[EGBS_COUNT];
    video::ITexture* Image;
    // May be the same texture as Image, yet it holds a reference of its own.
    video::ITexture* PressedImage;
    // The part of the texture to draw, in texture pixels. Its width and height also decide where
    // the picture lands around the button's centre.
    core::rect<s32> ImageRect;
    core::rect<s32> PressedImageRect;
};

} // namespace gui
} // namespace zoz
