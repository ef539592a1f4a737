/*
 * Implements a drop-down list made of a label for the chosen text, an arrow button and a list box
 * that exists only while the menu is open. Items and Selected hold the real state; openCloseMenu
 * creates the list and fills it from them, and the list reports a choice back through OnEvent.
 * setSelected changes the selection silently, whereas keyboard, wheel and list input go on to
 * sendChanged, which notifies the parent. Closing may destroy the list in the middle of its own
 * event handling, so ListBox is cleared first and pointer events are forwarded under an extra
 * reference.
 */
#include "CGUIComboBox.h"

#include "CGUIListBox.h"
#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IGUIStaticText.h"

namespace zoz {
namespace gui {

namespace {

/// `e` is `ancestor` or lies below it.
bool isWithin(const IGUIElement* e, const IGUIElement* ancestor)
{
    // A null element falls straight through to false, so callers may pass the absence of a focus.
    for (; e; e = e->getParent())
        if (e == ancestor)
            return true;
    return false;
}

// Writing and reading both build their keys here, which keeps them in step: index 3 gives
// "Item3Text".
core::stringc itemKey(u32 i)
{
    core::stringc key("Item");
    key += i;
    key += "Text";
    return key;
}

} // namespace

CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUIComboBox(environment, parent, id, rectangle), ListButton(nullptr), SelectedText(nullptr),
      ListBox(nullptr), Selected(-1), HasFocus(false), LastFocus(nullptr), HAlign(EGUIA_UPPERLEFT),
      VAlign(EGUIA_CENTER)
{
    const s32 w = rectangle.getWidth();
    const s32 h = rectangle.getHeight();

    IGUISkin* skin = environment->getSkin();
    const s32 b = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;

    // With a width of 100 and b at 15, the button spans 83 to 98 and the label below spans 2 to
    // 83, so the two meet without overlapping.
    ListButton = environment->addButton(core::rect<s32>(w - b - 2, 2, w - 2, h - 2), this, -1, L"");
    if (skin && skin->getSpriteBank()) {
        ListButton->setSpriteBank(skin->getSpriteBank());
        const video::SColor symbol = skin->getColor(EGDC_WINDOW_SYMBOL);
        ListButton->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(EGDI_CURSOR_DOWN), symbol, false);
        ListButton->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(EGDI_CURSOR_DOWN), symbol, false);
    }
    // Both horizontal edges follow the right side, so the button keeps its width when the box is
    // resized, while the label stretches.
    ListButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    ListButton->setSubElement(true);
    // The combo box itself is the tab stop and handles the keys, so the button must not take a
    // second place in the tab order.
    ListButton->setTabStop(false);

    const s32 bw = ListButton->getRelativePosition().getWidth();
    SelectedText = environment->addStaticText(L"", core::rect<s32>(2, 2, w - bw - 2, h - 2), false, false, this,
                                              -1, false);
    SelectedText->setSubElement(true);
    SelectedText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    SelectedText->setTextAlignment(EGUIA_UPPERLEFT, EGUIA_CENTER);
    SelectedText->enableOverrideColor(true);

    // The open list is a child placed below the bottom edge of this element, where normal clipping
    // would cut it off.
    setNotClipped(true);
    setTabStop(true);
    setTabOrder(-1);
}

const wchar_t* CGUIComboBox::getItem(u32 idx) const
{
    return idx < Items.size() ? Items[idx].c_str() : nullptr;
}

const wchar_t* CGUIComboBox::getText() const
{
    return Selected >= 0 ? getItem((u32)Selected) : nullptr;
}

// Null text becomes an empty item. Whenever nothing is selected, adding an item selects item 0,
// which is not the new one if others already exist. The return value is the index of the new item.
u32 CGUIComboBox::addItem(const wchar_t* text)
{
    Items.push_back(core::stringw(text ? text : L""));
    if (Selected == -1)
        setSelected(0);
    return Items.size() - 1;
}

void CGUIComboBox::removeItem(u32 idx)
{
    if (idx >= Items.size())
        return;
    // Deselecting comes before the erase, while idx still names the removed item. With Selected at
    // 3, removing item 1 leaves Selected at 2, and the label stays right because the text is the
    // same.
    if (Selected == (s32)idx)
        setSelected(-1);
    Items.erase(idx);
    // The selection stays on the item it named.
    if (Selected > (s32)idx)
        --Selected;
}

void CGUIComboBox::clear()
{
    Items.clear();
    // Index -1 passes the range check even with no items left, so this also empties the label.
    setSelected(-1);
}

void CGUIComboBox::setSelected(s32 idx)
{
    // An index out of range leaves the old selection in place, and -1 means none. The size is cast
    // to signed because -1 compared as unsigned would look too large and be refused.
    if (idx < -1 || idx >= (s32)Items.size())
        return;
    Selected = idx;
    SelectedText->setText(Selected == -1 ? L"" : Items[(u32)Selected].c_str());
}

void CGUIComboBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
    // Kept here as well as in the label, since serializeAttributes writes these copies.
    HAlign = horizontal;
    VAlign = vertical;
    SelectedText->setTextAlignment(horizontal, vertical);
}

void CGUIComboBox::sendChanged()
{
    if (!Parent)
        return;
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = GUI_EVENT_COMBO_BOX_CHANGED;
    Parent->OnEvent(e);
}

// Follows a step that may have left the range. Up at item 0 sets -1, which is brought back to 0
// and, being equal to old, sends nothing. With no items both corrections are refused or do not
// apply, and the selection stays at -1.
void CGUIComboBox::clampAndReport(s32 old)
{
    if (Selected < 0)
        setSelected(0);
    if (Selected >= (s32)Items.size())
        setSelected((s32)Items.size() - 1);
    if (Selected != old)
        sendChanged();
}

bool CGUIComboBox::forwardToList(const SEvent& event)
{
    // ListBox may be null by the time the handler returns, so the call and the drop go through a
    // local pointer that holds a reference.
    IGUIListBox* list = ListBox;
    list->grab();
    const bool absorbed = list->OnEvent(event);
    list->drop();
    return absorbed;
}

bool CGUIComboBox::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_KEY_INPUT_EVENT: {
        const EKEY_CODE key = event.KeyInput.Key;
        if (ListBox && event.KeyInput.PressedDown && key == KEY_ESCAPE) {
            openCloseMenu();
            return true;
        }
        if (key == KEY_RETURN || key == KEY_SPACE) {
            // The menu opens or closes on release; the key press changes just the look of the
            // button.
            if (!event.KeyInput.PressedDown)
                openCloseMenu();
            ListButton->setPressed(ListBox == nullptr);
            return true;
        }
        if (event.KeyInput.PressedDown) {
            const s32 old = Selected;
            bool handled = true;
            switch (key) {
            case KEY_UP:
                setSelected(Selected - 1);
                break;
            case KEY_DOWN:
                setSelected(Selected + 1);
                break;
            case KEY_HOME:
            case KEY_PRIOR:
                setSelected(0);
                break;
            case KEY_END:
            case KEY_NEXT:
                setSelected((s32)Items.size() - 1);
                break;
            default:
                handled = false;
                break;
            }
            clampAndReport(old);
            if (handled)
                return true;
        }
        break;
    }
    case EET_GUI_EVENT:
        switch (event.GUIEvent.EventType) {
        case GUI_EVENT_FOCUS_LOST:
            // Closes the menu when the focus goes from the list, or from something inside it, to
            // an unrelated element. The combo box and its button are excepted because a click on
            // them toggles the menu itself: closing here first would make that click open it
            // again.
            if (ListBox &&
                (Environment->hasFocus(ListBox) || (event.GUIEvent.Caller != ListBox &&
                                                    isWithin(event.GUIEvent.Caller, ListBox))) &&
                event.GUIEvent.Element != this && event.GUIEvent.Element != ListButton &&
                !isWithin(event.GUIEvent.Element, ListBox))
                openCloseMenu();
            break;
        case GUI_EVENT_BUTTON_CLICKED:
            if (event.GUIEvent.Caller == ListButton) {
                openCloseMenu();
                return true;
            }
            break;
        case GUI_EVENT_LIST_BOX_CHANGED:
        case GUI_EVENT_LIST_BOX_SELECTED_AGAIN:
            if (ListBox && event.GUIEvent.Caller == ListBox) {
                // The choice is read before the menu closes, since closing clears ListBox. The
                // parent is told last and therefore sees the new selection and a closed menu, even
                // when the same item was picked again.
                setSelected(ListBox->getSelected());
                if (Selected < 0 || Selected >= (s32)Items.size())
                    setSelected(-1);
                openCloseMenu();
                sendChanged();
            }
            return true;
        default:
            break;
        }
        break;
    case EET_MOUSE_INPUT_EVENT: {
        const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
        switch (event.MouseInput.Event) {
        case EMIE_LMOUSE_PRESSED_DOWN:
            if (ListBox && ListBox->isPointInside(p))
                forwardToList(event);
            return true;
        case EMIE_LMOUSE_LEFT_UP:
            // A release that the list absorbs must not toggle the menu, because the choice may
            // already have closed it and a toggle would reopen it. A release elsewhere, such as on
            // the label, opens or closes it.
            if (!(ListBox && ListBox->getAbsolutePosition().isPointInside(p) && forwardToList(event)))
                openCloseMenu();
            return true;
        case EMIE_MOUSE_WHEEL: {
            const s32 old = Selected;
            // A negative wheel value moves to the next item and other values to the previous one,
            // with clampAndReport catching the step past item 0.
            setSelected(event.MouseInput.Wheel < 0 ? Selected + 1 : Selected - 1);
            clampAndReport(old);
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIComboBox::openCloseMenu()
{
    if (ListBox) {
        // The list may be handling the event that closes it; whoever passed
        // it that event holds it until its handler returns.
        IGUIListBox* list = ListBox;
        // Cleared before the focus moves and the list is removed, so focus events raised by those
        // calls find the menu closed and do not enter this function again.
        ListBox = nullptr;
        Environment->setFocus(this);
        list->remove();
        return;
    }

    if (Parent)
        Parent->bringToFront(this);

    IGUISkin* skin = Environment->getSkin();
    // The list is one to five rows high. Five rows in a font 12 pixels high give 5 * (12 + 4) = 80
    // pixels.
    u32 rows = Items.size();
    if (rows < 1)
        rows = 1;
    if (rows > 5)
        rows = 5;
    s32 height = (s32)rows;
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (font)
        height = (s32)rows * (font->getDimension(L"A").Height + 4);

    const s32 w = AbsoluteRect.getWidth();
    const s32 h = AbsoluteRect.getHeight();
    CGUIListBox* list =
        new (EMH_DEFAULT) CGUIListBox(Environment, this, -1, core::rect<s32>(0, h, w, h + height), false, true, true);
    list->setSubElement(true);
    // The parent keeps the list alive from here on, so the reference from its creation is
    // released. ListBox is valid until remove() is called.
    list->drop();
    ListBox = list;

    // The items are added in the order of Items, so an index reported by the list can be used as
    // Selected directly.
    for (u32 i = 0; i < Items.size(); ++i)
        ListBox->addItem(Items[i].c_str());
    ListBox->setSelected(Selected);
    Environment->setFocus(ListBox);
}

void CGUIComboBox::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();

    IGUIElement* focus = Environment->getFocus();
    // The label colours are touched just when the focus has moved since the last draw. Focus
    // inside the open list counts as focus of the combo box, because the list is its child.
    if (focus != LastFocus) {
        HasFocus = isWithin(focus, this);
        LastFocus = focus;
        if (skin) {
            SelectedText->setBackgroundColor(skin->getColor(EGDC_HIGH_LIGHT));
            SelectedText->setDrawBackground(HasFocus);
            SelectedText->setOverrideColor(skin->getColor(HasFocus ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
        }
    }

    if (skin)
        skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, AbsoluteRect,
                               &AbsoluteClippingRect);

    IGUIElement::draw();
}

void CGUIComboBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIComboBox::serializeAttributes(out, options);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames);
    out->addInt("Selected", Selected);
    out->addInt("ItemCount", (s32)Items.size());
    for (u32 i = 0; i < Items.size(); ++i)
        out->addString(itemKey(i).c_str(), Items[i].c_str());
}

void CGUIComboBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIComboBox::deserializeAttributes(in, options);
    // Goes through the setter so that the label receives the alignment too.
    setTextAlignment((EGUI_ALIGNMENT)in->getAttributeAsEnumeration("HTextAlign", GUIAlignmentNames),
                     (EGUI_ALIGNMENT)in->getAttributeAsEnumeration("VTextAlign", GUIAlignmentNames));
    clear();
    // The count comes from the file: bounded, and the items end at the
    // first one missing.
    const s32 count = in->getAttributeAsInt("ItemCount");
    for (s32 i = 0; i < count && (u32)i < MaxLoadedItems; ++i) {
        const core::stringc key = itemKey((u32)i);
        if (!in->existsAttribute(key.c_str()))
            break;
        addItem(in->getAttributeAsStringW(key.c_str()).c_str());
    }
    // Restored last: the index is refused until its item exists, and addItem has selected item 0
    // on the way. A stored index out of range therefore leaves item 0 selected if there are items.
    setSelected(in->getAttributeAsInt("Selected"));
}

} // namespace gui
} // namespace zoz
