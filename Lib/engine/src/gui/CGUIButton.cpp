/*
 * Implements a clickable button that works either as a momentary button or as a push button that
 * stays down. OnEvent turns mouse, key and focus events into changes of Pressed, and sendClick
 * reports a completed click to the parent. draw reads the same flag to choose the pane, picture,
 * sprite and caption position. Fonts, textures and the sprite bank are reference counted: the
 * setters take references and the destructor gives them back. A sprite bank has to be set before
 * setSprite can store anything.
 */
#include "CGUIButton.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IGUISpriteBank.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "os.h"

namespace zoz {
namespace gui {

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                       bool noclip)
    : IGUIButton(environment, parent, id, rectangle), Pressed(false), PushButton(false), UseAlphaChannel(false),
      DrawBorder(true), ClickTime(0), SpriteBank(nullptr), OverrideFont(nullptr), Image(nullptr),
      PressedImage(nullptr), ImageRect(0, 0, 0, 0), PressedImageRect(0, 0, 0, 0)
{
    // An index of -1 marks a state without a sprite, and drawSprite skips it.
    for (ButtonSprite& s : Sprites) {
        s.Index = -1;
        s.Color = video::SColor(255, 255, 255, 255);
        s.Loop = false;
    }
    setNotClipped(noclip);
    setTabStop(true);
    setTabOrder(-1);
}

// Each non-null pointer here stands for one reference taken by a setter. Image and PressedImage
// may point to the same texture, but each took its own reference, so both are dropped.
CGUIButton::~CGUIButton()
{
    if (OverrideFont)
        OverrideFont->drop();
    if (Image)
        Image->drop();
    if (PressedImage)
        PressedImage->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

void CGUIButton::replaceTexture(video::ITexture*& slot, video::ITexture* texture)
{
    // The order matters when the same texture is set again: if the slot held the last reference,
    // dropping first would destroy the object about to be stored.
    if (texture)
        texture->grab();
    if (slot)
        slot->drop();
    slot = texture;
}

void CGUIButton::setOverrideFont(IGUIFont* font)
{
    // Taken before the old font is dropped, so that setting the current font again cannot destroy
    // it. Null removes the override, and draw goes back to the skin's button font.
    if (font)
        font->grab();
    if (OverrideFont)
        OverrideFont->drop();
    OverrideFont = font;
}

void CGUIButton::setImage(video::ITexture* image)
{
    replaceTexture(Image, image);
    // Passing null clears the picture but leaves the old ImageRect, which is not used for drawing
    // while Image is null.
    if (image) {
        const core::dimension2d<s32>& size = image->getOriginalSize();
        ImageRect = core::rect<s32>(0, 0, size.Width, size.Height);
    }
    // The first picture also serves the pressed state. Once PressedImage is set, later calls leave
    // it alone: after setImage(A) and setImage(B), the pressed picture is still A until
    // setPressedImage is called.
    if (!PressedImage)
        setPressedImage(Image);
}

void CGUIButton::setImage(video::ITexture* image, const core::rect<s32>& pos)
{
    replaceTexture(Image, image);
    ImageRect = pos;
    // Passing the same rectangle on makes both states identical, which is what draw tests before
    // it shifts the pressed picture.
    if (!PressedImage)
        setPressedImage(Image, pos);
}

void CGUIButton::setPressedImage(video::ITexture* image)
{
    replaceTexture(PressedImage, image);
    if (image) {
        const core::dimension2d<s32>& size = image->getOriginalSize();
        PressedImageRect = core::rect<s32>(0, 0, size.Width, size.Height);
    }
}

void CGUIButton::setPressedImage(video::ITexture* image, const core::rect<s32>& pos)
{
    replaceTexture(PressedImage, image);
    PressedImageRect = pos;
}

void CGUIButton::setSpriteBank(IGUISpriteBank* bank)
{
    if (bank)
        bank->grab();
    if (SpriteBank)
        SpriteBank->drop();
    SpriteBank = bank;
}

void CGUIButton::setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color, bool loop)
{
    // The cast to unsigned also rejects negative values, so every index used on Sprites below is
    // within the array.
    if ((u32)state >= (u32)EGBS_COUNT)
        return;
    // Without a bank the index has nothing to refer to, so the request is discarded and the state
    // is marked empty. Setting a bank later does not bring it back.
    if (!SpriteBank) {
        Sprites[state].Index = -1;
        return;
    }
    Sprites[state].Index = index;
    Sprites[state].Color = color;
    Sprites[state].Loop = loop;
}

void CGUIButton::setPressed(bool pressed)
{
    // An unchanged state must not restart the clock: ClickTime is the start time handed to the
    // sprite bank, so it moves only on a real change.
    if (Pressed == pressed)
        return;
    Pressed = pressed;
    ClickTime = os::Timer::getTime();
}

void CGUIButton::sendClick()
{
    if (!Parent)
        return;
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = GUI_EVENT_BUTTON_CLICKED;
    Parent->OnEvent(e);
}

bool CGUIButton::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_MOUSE_INPUT_EVENT: {
        const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN) {
            // A focused button that gets a press outside its visible area gives up the focus and
            // leaves the press unconsumed.
            if (Environment->hasFocus(this) && !AbsoluteClippingRect.isPointInside(p)) {
                Environment->removeFocus(this);
                return false;
            }
            // A push button keeps its state on mouse down, because it toggles on release instead.
            if (!PushButton)
                setPressed(true);
            Environment->setFocus(this);
            return true;
        }
        if (event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP) {
            const bool wasPressed = Pressed;
            // Releasing outside the visible area cancels the click: a momentary button springs
            // back, a push button keeps its state, and the parent hears nothing.
            if (!AbsoluteClippingRect.isPointInside(p)) {
                if (!PushButton)
                    setPressed(false);
                return true;
            }
            if (PushButton) {
                setPressed(!wasPressed);
                sendClick();
            } else {
                // The button is up again before the parent is told, so a handler that calls
                // isPressed sees false. The earlier state, saved in wasPressed, decides whether
                // this release completes a click.
                setPressed(false);
                if (wasPressed)
                    sendClick();
            }
            return true;
        }
        break;
    }
    case EET_KEY_INPUT_EVENT: {
        const EKEY_CODE key = event.KeyInput.Key;
        const bool activate = key == KEY_SPACE || key == KEY_RETURN;
        if (event.KeyInput.PressedDown && activate) {
            setPressed(PushButton ? !Pressed : true);
            return true;
        }
        // Escape abandons a key press in progress. With Pressed cleared, the later release of
        // space or return finds nothing to complete and sends no click.
        if (event.KeyInput.PressedDown && key == KEY_ESCAPE && !PushButton && Pressed) {
            setPressed(false);
            return true;
        }
        if (!event.KeyInput.PressedDown && activate && Pressed) {
            if (!PushButton)
                setPressed(false);
            sendClick();
            return true;
        }
        break;
    }
    // A momentary button that loses the focus while held must not stay down, since the release may
    // go elsewhere. A push button keeps its state because that state is its value.
    case EET_GUI_EVENT:
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this && !PushButton)
            setPressed(false);
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIButton::drawImage(video::ITexture* texture, const core::rect<s32>& source, core::position2d<s32> centre,
                           bool shifted)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (!driver)
        return;
    // Centres the picture by its source size, without scaling. For a centre of (50, 20) and a 32
    // by 16 source the corner is (34, 12), or (35, 13) when shifted.
    core::position2d<s32> pos(centre.X - source.getWidth() / 2, centre.Y - source.getHeight() / 2);
    if (shifted) {
        pos.X += 1;
        pos.Y += 1;
    }
    driver->draw2DImage(texture, pos, source, &AbsoluteClippingRect, video::SColor(255, 255, 255, 255),
                        UseAlphaChannel);
}

void CGUIButton::drawSprite(EGUI_BUTTON_STATE state, core::position2d<s32> centre)
{
    if (!SpriteBank || Sprites[state].Index == -1)
        return;
    SpriteBank->draw2DSprite((u32)Sprites[state].Index, centre, &AbsoluteClippingRect, Sprites[state].Color, ClickTime,
                             os::Timer::getTime(), Sprites[state].Loop, true);
}

void CGUIButton::draw()
{
    if (!IsVisible)
        return;

    // Without a skin there is no pane, font or caption colour: only the
    // children are drawn.
    IGUISkin* skin = Environment->getSkin();
    if (skin) {
        IGUIFont* font = OverrideFont ? OverrideFont : skin->getFont(EGDF_BUTTON);
        const core::rect<s32>& frame = AbsoluteRect;
        const core::position2d<s32> centre((frame.UpperLeftCorner.X + frame.LowerRightCorner.X) / 2,
                                           (frame.UpperLeftCorner.Y + frame.LowerRightCorner.Y) / 2);

        if (!Pressed) {
            if (DrawBorder)
                skin->draw3DButtonPaneStandard(this, frame, &AbsoluteClippingRect);
            if (Image)
                drawImage(Image, ImageRect, centre, false);
            drawSprite(EGBS_BUTTON_UP, centre);
        } else {
            if (DrawBorder)
                skin->draw3DButtonPanePressed(this, frame, &AbsoluteClippingRect);
            // The one-pixel shift is used only when both states show the same part of the same
            // texture, where the picture itself would not reveal the press. A distinct pressed
            // picture stays centred.
            if (PressedImage)
                drawImage(PressedImage, PressedImageRect, centre,
                          PressedImage == Image && PressedImageRect == ImageRect);
            drawSprite(EGBS_BUTTON_DOWN, centre);
        }

        if (Text.size() && font) {
            core::rect<s32> textRect = frame;
            // Only the top edge of the copy moves, for example from 10 to 12; the bottom edge and
            // the frame itself stay put.
            if (Pressed)
                textRect.UpperLeftCorner.Y += 2;
            font->draw(Text.c_str(), textRect, skin->getColor(IsEnabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true,
                       true, &AbsoluteClippingRect);
        }
    }

    IGUIElement::draw();
}

void CGUIButton::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIButton::serializeAttributes(out, options);
    out->addBool("PushButton", PushButton);
    // Only a push button's state is worth keeping; a momentary press is transient and is read back
    // as false.
    if (PushButton)
        out->addBool("Pressed", Pressed);
    out->addTexture("Image", Image);
    out->addRect("ImageRect", ImageRect);
    out->addTexture("PressedImage", PressedImage);
    out->addRect("PressedImageRect", PressedImageRect);
    out->addBool("Border", DrawBorder);
    out->addBool("UseAlphaChannel", UseAlphaChannel);
}

void CGUIButton::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIButton::deserializeAttributes(in, options);

    PushButton = in->getAttributeAsBool("PushButton");
    // Assigned directly, so loading neither stamps ClickTime nor sends a click.
    Pressed = PushButton ? in->getAttributeAsBool("Pressed") : false;

    const core::rect<s32> rect = in->getAttributeAsRect("ImageRect");
    // A valid stored rectangle selects part of the texture. Otherwise the shorter overload uses
    // the texture's whole original size.
    if (rect.isValid())
        setImage(in->getAttributeAsTexture("Image"), rect);
    else
        setImage(in->getAttributeAsTexture("Image"));

    // Must follow the normal picture, because setImage may have copied that one into PressedImage.
    // The stored value then replaces the copy, even when it is null.
    const core::rect<s32> pressedRect = in->getAttributeAsRect("PressedImageRect");
    if (pressedRect.isValid())
        setPressedImage(in->getAttributeAsTexture("PressedImage"), pressedRect);
    else
        setPressedImage(in->getAttributeAsTexture("PressedImage"));

    setDrawBorder(in->getAttributeAsBool("Border"));
    UseAlphaChannel = in->getAttributeAsBool("UseAlphaChannel");

    updateAbsolutePosition();
}

} // namespace gui
} // namespace zoz
