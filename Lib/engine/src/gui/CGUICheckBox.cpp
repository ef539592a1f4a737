/*
 * Implements a check box that changes its value when a press is completed, by mouse or by the
 * space or return key. OnEvent keeps the half-finished press in Pressed, and toggle flips Checked
 * and notifies the parent. draw shows both: Pressed alters the colour of the square, and Checked
 * adds the icon.
 */
#include "CGUICheckBox.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "os.h"

namespace zoz {
namespace gui {

CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUICheckBox(environment, parent, id, rectangle), Pressed(false), Checked(checked), CheckTime(0)
{
    setTabStop(true);
    setTabOrder(-1);
}

// Uses Parent without a test, so callers must check it first, as both calls in OnEvent do. Checked
// is flipped before the event goes out, so a handler that asks for the value gets the new one.
void CGUICheckBox::toggle()
{
    Checked = !Checked;
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = GUI_EVENT_CHECK_BOX_CHANGED;
    Parent->OnEvent(e);
}

bool CGUICheckBox::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_MOUSE_INPUT_EVENT:
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN) {
            Pressed = true;
            // Kept as the start time that draw passes along with the check icon.
            CheckTime = os::Timer::getTime();
            Environment->setFocus(this);
            return true;
        }
        if (event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP) {
            // Saved before the focus is removed, because a focus-lost event for this element
            // clears Pressed, and the test below would then miss a genuine click.
            const bool wasPressed = Pressed;
            Environment->removeFocus(this);
            Pressed = false;
            // The value changes only when the press began on this box and the release falls inside
            // its visible area. A release elsewhere just ends the press.
            if (wasPressed && Parent &&
                AbsoluteClippingRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
                toggle();
            return true;
        }
        break;
    case EET_KEY_INPUT_EVENT: {
        const EKEY_CODE key = event.KeyInput.Key;
        const bool activate = key == KEY_SPACE || key == KEY_RETURN;
        if (event.KeyInput.PressedDown && activate) {
            Pressed = true;
            return true;
        }
        if (Pressed) {
            // Escape drops the pending press, so letting go of space or return afterwards leaves
            // the value unchanged.
            if (event.KeyInput.PressedDown && key == KEY_ESCAPE) {
                Pressed = false;
                return true;
            }
            if (!event.KeyInput.PressedDown && activate) {
                Pressed = false;
                if (Parent)
                    toggle();
                return true;
            }
        }
        break;
    }
    case EET_GUI_EVENT:
        // A press cannot be completed once the focus has gone, so it is forgotten and Checked
        // stays as it was.
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this)
            Pressed = false;
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUICheckBox::draw()
{
    if (!IsVisible)
        return;

    // Without a skin the square and caption have no colours: only the
    // children are drawn.
    IGUISkin* skin = Environment->getSkin();
    if (skin) {
        const s32 s = skin->getSize(EGDS_CHECK_BOX_WIDTH);
        core::rect<s32> square;
        square.UpperLeftCorner.X = AbsoluteRect.UpperLeftCorner.X;
        // Centres the square vertically at the left edge. With a top of 10, a height of 30 and s
        // of 14, it starts at 10 + 8 = 18 and ends at 32.
        square.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + (AbsoluteRect.getHeight() - s) / 2;
        square.LowerRightCorner.X = square.UpperLeftCorner.X + s;
        square.LowerRightCorner.Y = square.UpperLeftCorner.Y + s;

        // A held or disabled box takes the plain face colour, which sets it apart from one that is
        // ready for input.
        skin->draw3DSunkenPane(this, skin->getColor(Pressed || !IsEnabled ? EGDC_3D_FACE : EGDC_ACTIVE_CAPTION),
                               false, true, square, &AbsoluteClippingRect);

        if (Checked)
            skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED,
                           core::position2d<s32>((square.UpperLeftCorner.X + square.LowerRightCorner.X) / 2,
                                                 (square.UpperLeftCorner.Y + square.LowerRightCorner.Y) / 2),
                           CheckTime, os::Timer::getTime(), false, &AbsoluteClippingRect);

        IGUIFont* font = skin->getFont(EGDF_DEFAULT);
        if (Text.size() && font) {
            core::rect<s32> captionRect = AbsoluteRect;
            // Leaves a gap of 5 pixels after the square: with a left edge of 10 and s of 14, the
            // caption rectangle starts at 29.
            captionRect.UpperLeftCorner.X += s + 5;
            font->draw(Text.c_str(), captionRect, skin->getColor(EGDC_BUTTON_TEXT), false, true,
                       &AbsoluteClippingRect);
        }
    }

    IGUIElement::draw();
}

void CGUICheckBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUICheckBox::serializeAttributes(out, options);
    out->addBool("Checked", Checked);
}

void CGUICheckBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // Set directly instead of through toggle, so loading a stored value does not notify the
    // parent.
    Checked = in->getAttributeAsBool("Checked");
    IGUICheckBox::deserializeAttributes(in, options);
}

} // namespace gui
} // namespace zoz
