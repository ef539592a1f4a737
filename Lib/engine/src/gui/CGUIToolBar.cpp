/*
 * Implements a bar that spans its parent's width, docks below full-width elements already at the
 * top, and places its buttons from left to right. ButtonX is the running cursor: it starts at 5
 * and addButton() moves it past each new button.
 */
#include "CGUIToolBar.h"

#include "CGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "ITexture.h"

namespace zoz {
namespace gui {

CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUIToolBar(environment, parent, id, rectangle), ButtonX(5)
{
    s32 w = 100;
    s32 y = 0;
    if (Parent) {
        w = Parent->getAbsolutePosition().getWidth();
        // Each full-width child that starts at or above y pushes y down to its bottom edge.
        // Children spanning 0 to 20 and then 20 to 50 give y = 50; this stacking relies on the
        // upper one coming first.
        for (IGUIElement* child : Parent->getChildren()) {
            const core::rect<s32>& r = child->getAbsolutePosition();
            if (r.UpperLeftCorner.X == 0 && r.UpperLeftCorner.Y <= y && r.LowerRightCorner.X == w)
                y = r.LowerRightCorner.Y;
        }
    }
    // Without a skin the bar keeps the height it was given.
    IGUISkin* skin = Environment->getSkin();
    const s32 height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : rectangle.getHeight();
    setRelativePosition(core::rect<s32>(0, y, w, y + height));
}

bool CGUIToolBar::OnEvent(const SEvent& event)
{
    // Consumes a left press on the visible part of the bar; other events, and presses while
    // disabled, go to the base class.
    if (IsEnabled && event.EventType == EET_MOUSE_INPUT_EVENT &&
        event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN &&
        AbsoluteClippingRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
        return true;
    return IGUIElement::OnEvent(event);
}

void CGUIToolBar::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    // Returning here skips the child buttons too, since the base draw() paints them after the
    // background.
    if (!skin)
        return;
    skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
    IGUIElement::draw();
}

void CGUIToolBar::updateAbsolutePosition()
{
    // Must precede the base call, so that it works with the parent's current width.
    if (Parent) {
        DesiredRect.UpperLeftCorner.X = 0;
        DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
    }
    IGUIElement::updateAbsolutePosition();
}

IGUIButton* CGUIToolBar::addButton(s32 id, const wchar_t* text, const wchar_t* tooltiptext, video::ITexture* img,
                                   video::ITexture* pressedimg, bool isPushButton, bool useAlphaChannel)
{
    ButtonX += 3;

    // A button without an image is as wide as its caption and fills the
    // bar's height less the margins.
    core::dimension2d<s32> size(0, RelativeRect.getHeight() - 8);
    if (img) {
        size = img->getOriginalSize();
    } else if (text) {
        IGUISkin* skin = Environment->getSkin();
        IGUIFont* font = skin ? skin->getFont(EGDF_BUTTON) : nullptr;
        if (font)
            size.Width = font->getDimension(text).Width;
    }
    // With ButtonX at 8 after the gap, a 16x16 image gives (8, 2, 32, 24), and the next button
    // starts at 35.
    const core::rect<s32> r(ButtonX, 2, ButtonX + size.Width + 8, size.Height + 8);
    ButtonX += r.getWidth();

    CGUIButton* button = new (EMH_DEFAULT) CGUIButton(Environment, this, id, r, false);
    // Gives up the creator's reference; the parent bar keeps the button alive, so the caller must
    // not drop the returned pointer.
    button->drop();
    if (text)
        button->setText(text);
    if (tooltiptext)
        button->setToolTipText(tooltiptext);
    if (img)
        button->setImage(img);
    if (pressedimg)
        button->setPressedImage(pressedimg);
    if (isPushButton)
        button->setIsPushButton(true);
    if (useAlphaChannel)
        button->setUseAlphaChannel(true);
    return button;
}

} // namespace gui
} // namespace zoz
