#include "CGUIMenu.h"

#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"

namespace zoz {
namespace gui {

namespace {

bool isWithin(const IGUIElement* e, const IGUIElement* ancestor)
{
    for (; e; e = e->getParent())
        if (e == ancestor)
            return true;
    return false;
}

} // namespace

CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIContextMenu(environment, parent, id, rectangle, false, true)
{
    setNotClipped(false);
    Type = EGUIET_MENU;
    recalculateSize();
}

bool CGUIMenu::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_GUI_EVENT:
        if (event.GUIEvent.Caller == this) {
            if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST) {
                if (!isWithin(event.GUIEvent.Element, this)) {
                    closeAllSubMenus();
                    HighLighted = -1;
                }
            } else if (event.GUIEvent.EventType == GUI_EVENT_FOCUSED) {
                if (!Parent)
                    return false;
                Parent->bringToFront(this);
            }
        }
        break;
    case EET_MOUSE_INPUT_EVENT: {
        const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN) {
            if (!Environment->hasFocus(this)) {
                Environment->setFocus(this);
                if (Parent)
                    Parent->bringToFront(this);
            }
            const bool wasOpen = hasOpenSubMenu();
            if (AbsoluteClippingRect.isPointInside(p)) {
                highlight(p, true);
                if (wasOpen)
                    closeAllSubMenus();
            } else {
                const u32 t = sendClick(p);
                if ((t == 0 || t == 1) && Environment->hasFocus(this))
                    Environment->removeFocus(this);
                highlight(p, true);
            }
            return true;
        }
        if (event.MouseInput.Event == EMIE_MOUSE_MOVED) {
            if (Environment->hasFocus(this))
                highlight(p, hasOpenSubMenu());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIMenu::recalculateSize()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    IGUIFont* font = skin->getFont(EGDF_MENU);
    if (!font) {
        if (Parent)
            RelativeRect = core::rect<s32>(0, 0, Parent->getAbsolutePosition().LowerRightCorner.X,
                                           skin->getSize(EGDS_MENU_HEIGHT));
        return;
    }

    const s32 height = font->getDimension(L"A").Height + 5;
    s32 x = 0;
    for (u32 i = 0; i < Items.size(); ++i) {
        SItem& item = Items[i];
        if (item.IsSeparator) {
            item.Dim = core::dimension2d<s32>(0, height);
        } else {
            item.Dim = font->getDimension(item.Text.c_str());
            item.Dim.Width += 20;
        }
        item.PosY = x;
        x += item.Dim.Width;
    }

    const s32 width = Parent ? Parent->getAbsolutePosition().getWidth() : x;
    setRelativePosition(core::rect<s32>(0, 0, width, height));

    // Each drop-down keeps its own width: it is laid out again with every
    // layout of the bar.
    for (u32 i = 0; i < Items.size(); ++i) {
        CGUIContextMenu* sub = Items[i].SubMenu;
        if (!sub)
            continue;
        const s32 w = sub->getAbsolutePosition().getWidth();
        const s32 h = sub->getAbsolutePosition().getHeight();
        const s32 p = Items[i].PosY;
        sub->setRelativePosition(core::rect<s32>(p, height, p + w, height + h));
    }
}

core::rect<s32> CGUIMenu::getHRect(const SItem& i, const core::rect<s32>& absolute) const
{
    core::rect<s32> r = absolute;
    r.UpperLeftCorner.X += i.PosY;
    r.LowerRightCorner.X = r.UpperLeftCorner.X + i.Dim.Width;
    return r;
}

core::rect<s32> CGUIMenu::getRect(const SItem& i, const core::rect<s32>& absolute) const
{
    return getHRect(i, absolute);
}

void CGUIMenu::updateAbsolutePosition()
{
    if (Parent)
        DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
    IGUIElement::updateAbsolutePosition();
}

void CGUIMenu::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;

    IGUIFont* font = skin->getFont(EGDF_MENU);
    if (font != LastFont) {
        setLastFont(font);
        recalculateSize();
    }

    const core::rect<s32>* clip = &AbsoluteClippingRect;
    skin->draw3DToolBar(this, AbsoluteRect, clip);

    for (u32 i = 0; i < Items.size(); ++i) {
        const SItem& item = Items[i];
        if (item.IsSeparator)
            continue;
        const core::rect<s32> R = getRect(item, AbsoluteRect);
        EGUI_DEFAULT_COLOR c = item.Enabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT;
        if ((s32)i == HighLighted && item.Enabled) {
            skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, R, clip);
            c = EGDC_HIGH_LIGHT_TEXT;
        }
        if (font)
            font->draw(item.Text.c_str(), R, skin->getColor(c), true, true, clip);
    }

    IGUIElement::draw();
}

} // namespace gui
} // namespace zoz
