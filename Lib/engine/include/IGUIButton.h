#pragma once

// A clickable element: a 3D pane, an optional image and sprite per state and
// a centred caption. A plain button is pressed while held and clicks on the
// release inside it; a push button toggles on every click.

#include "IGUIElement.h"
#include "SColor.h"

namespace zoz {
namespace video {
class ITexture;
}
namespace gui {

class IGUIFont;
class IGUISpriteBank;

/// The states a button can hold a sprite for; only up and down are drawn.
enum EGUI_BUTTON_STATE {
    EGBS_BUTTON_UP = 0,
    EGBS_BUTTON_DOWN,
    EGBS_BUTTON_MOUSE_OVER,
    EGBS_BUTTON_MOUSE_OFF,
    EGBS_BUTTON_FOCUSED,
    EGBS_BUTTON_NOT_FOCUSED,
    EGBS_COUNT
};

class IGUIButton : public IGUIElement {
public:
    IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_BUTTON, environment, parent, id, rectangle)
    {
    }

    /// The caption's font instead of the skin's button font; null restores it.
    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    /// The picture shown while not pressed, at the texture's full size; it
    /// also becomes the pressed picture when there is none yet.
    virtual void setImage(video::ITexture* image = nullptr) = 0;
    /// The picture shown while not pressed, cut from the texture.
    virtual void setImage(video::ITexture* image, const core::rect<s32>& pos) = 0;
    virtual void setPressedImage(video::ITexture* image = nullptr) = 0;
    virtual void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) = 0;
    /// The bank the state sprites are taken from (the button keeps a reference).
    virtual void setSpriteBank(IGUISpriteBank* bank = nullptr) = 0;
    /// The sprite of a state; without a sprite bank the state shows none.
    virtual void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
                           bool loop = false) = 0;
    virtual void setIsPushButton(bool isPushButton = true) = 0;
    /// Changes the state without a click; a change restarts the state's sprite.
    virtual void setPressed(bool pressed = true) = 0;
    virtual bool isPressed() const = 0;
    virtual void setUseAlphaChannel(bool useAlphaChannel = true) = 0;
    virtual bool isAlphaChannelUsed() const = 0;
    virtual bool isPushButton() const = 0;
    virtual void setDrawBorder(bool border = true) = 0;
    virtual bool isDrawingBorder() const = 0;
};

} // namespace gui
} // namespace zoz
