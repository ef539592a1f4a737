#include "CGUIModalScreen.h"

#include "IGUIEnvironment.h"
#include "IGUISkin.h"
#include "os.h"

namespace zoz {
namespace gui {

namespace {

core::rect<s32> coverOf(const IGUIElement* parent)
{
    if (!parent)
        return core::rect<s32>(0, 0, 0, 0);
    const core::rect<s32>& r = parent->getAbsolutePosition();
    return core::rect<s32>(0, 0, r.getWidth(), r.getHeight());
}

} // namespace

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id)
    : IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id, coverOf(parent)), LastRefusal(0)
{
    setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    setTabGroup(true);
}

bool CGUIModalScreen::isMyself(const IGUIElement* element) const
{
    for (; element; element = element->getParent())
        if (element == this)
            return true;
    return false;
}

bool CGUIModalScreen::isPointInside(const core::position2d<s32>& point) const
{
    // Without a dialog the screen holds nothing modal: the pointer reaches
    // what lies behind it.
    return !Children.empty() && IGUIElement::isPointInside(point);
}

bool CGUIModalScreen::OnEvent(const SEvent& event)
{
    // Nor does an empty screen keep the focus or take input: it behaves as
    // a plain element until a dialog joins it.
    if (Children.empty())
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_GUI_EVENT:
        switch (event.GUIEvent.EventType) {
        case GUI_EVENT_FOCUSED:
            if (!isMyself(event.GUIEvent.Caller))
                Environment->setFocus(this);
            return false;
        case GUI_EVENT_FOCUS_LOST:
            if (isMyself(event.GUIEvent.Element))
                return Parent ? Parent->OnEvent(event) : false;
            LastRefusal = os::Timer::getTime();
            return true;
        case GUI_EVENT_CLOSED:
            return Parent ? Parent->OnEvent(event) : false;
        default:
            break;
        }
        break;
    case EET_MOUSE_INPUT_EVENT:
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
            LastRefusal = os::Timer::getTime();
        break;
    default:
        break;
    }
    if (Parent)
        Parent->OnEvent(event);
    return true;
}

void CGUIModalScreen::addChild(IGUIElement* child)
{
    IGUIElement::addChild(child);
    Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child)
{
    IGUIElement::removeChild(child);
    // Leaving the parent may free the screen: nothing of it is used after.
    if (Children.empty())
        remove();
}

void CGUIModalScreen::updateAbsolutePosition()
{
    // Cover the parent exactly: the new size is taken as it is, not moved
    // again by the parent's change.
    if (Parent) {
        DesiredRect = coverOf(Parent);
        LastParentRect = Parent->getAbsolutePosition();
    }
    IGUIElement::updateAbsolutePosition();
}

void CGUIModalScreen::draw()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;

    const u32 now = os::Timer::getTime();
    if (now - LastRefusal < 300 && (now / 70) % 2 == 1) {
        const video::SColor colour = skin->getColor(EGDC_3D_HIGH_LIGHT);
        for (IGUIElement* child : Children) {
            if (!child->isVisible())
                continue;
            core::rect<s32> r = child->getAbsolutePosition();
            r.UpperLeftCorner.X -= 1;
            r.UpperLeftCorner.Y -= 1;
            r.LowerRightCorner.X += 1;
            r.LowerRightCorner.Y += 1;
            skin->draw2DRectangle(this, colour, r, &AbsoluteClippingRect);
        }
    }

    IGUIElement::draw();
}

} // namespace gui
} // namespace zoz
