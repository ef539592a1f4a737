/*
 * Shows a scrollable list of text rows with optional icons and lets mouse, wheel and keyboard move
 * a single selection. Changes to the items feed a recalculation of row height, total height and
 * scroll range, which drawing and hit testing both use. Input arrives in OnEvent, is turned into a
 * new Selected index, scrolls that row into view and is reported to the parent as a GUI event.
 * Selected is either -1 or an item index, and the methods that add, move or remove items adjust it
 * to keep this so.
 */
#include "CGUIListBox.h"

#include "CGUIScrollBar.h"
#include "GUITruncate.h"
#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IGUISpriteBank.h"
#include "os.h"

#include <string>

namespace zoz {
namespace gui {

namespace {

/// Attribute names of the colour overrides, by colour type: use, colour.
const c8* const ColorLabels[EGUI_LBC_COUNT][2] = {
    {"UseColText", "ColText"},
    {"UseColTextHl", "ColTextHl"},
    {"UseColIcon", "ColIcon"},
    {"UseColIconHl", "ColIconHl"},
};

// Builds the attribute name of one item: "text" and 3 give "text3".
std::string indexed(const c8* label, u32 i)
{
    return std::string(label) + std::to_string(i);
}

// Folds only the letters A to Z; other characters have to match exactly.
wchar_t foldAZ(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c;
}

} // namespace

// The environment must not be null, as it is used without a test here and in the later
// recalculations.
CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                         bool clip, bool drawBack, bool moveOverSelect)
    : IGUIListBox(environment, parent, id, rectangle), Selected(-1), ItemHeight(0), TotalItemHeight(0),
      ItemsIconWidth(0), Font(nullptr), IconBank(nullptr), ScrollBar(nullptr), Selecting(false),
      DrawBack(drawBack), MoveOverSelect(moveOverSelect), SelectTime(0), AutoScroll(true), LastKeyTime(0)
{
    IGUISkin* skin = Environment->getSkin();
    const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();

    // The bar takes the right edge over the full height: in a list 200 wide with a bar size of 16
    // it spans x = 184 to 200.
    ScrollBar = new (EMH_DEFAULT) CGUIScrollBar(false, Environment, this, 0, core::rect<s32>(w - s, 0, w, h), !clip);
    ScrollBar->setSubElement(true);
    ScrollBar->setTabStop(false);
    ScrollBar->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    ScrollBar->setVisible(false);
    ScrollBar->setPos(0);
    // The reference creation gave is the one the list box keeps.

    setNotClipped(!clip);
    setTabStop(true);
    setTabOrder(-1);
    // Comes last because it ends in recalculateItemHeight, which needs the scroll bar to exist and
    // fetches the font.
    updateAbsolutePosition();
}

CGUIListBox::~CGUIListBox()
{
    if (ScrollBar)
        ScrollBar->drop();
    if (Font)
        Font->drop();
    if (IconBank)
        IconBank->drop();
}

// Points into the item's own string, so it must not be used after that item is changed or the list
// is altered. An index out of range gives null.
const wchar_t* CGUIListBox::getListItem(u32 id) const
{
    return id < Items.size() ? Items[id].Text.c_str() : nullptr;
}

s32 CGUIListBox::getIcon(u32 index) const
{
    return index < Items.size() ? Items[index].Icon : -1;
}

// Null text is stored as an empty string. The return value is the index of the new item.
s32 CGUIListBox::addItem(const wchar_t* text, s32 icon)
{
    ListItem item;
    item.Text = text ? text : L"";
    item.Icon = icon;
    Items.push_back(item);
    recalculateItemHeight();
    recalculateItemWidth(icon);
    return (s32)Items.size() - 1;
}

u32 CGUIListBox::insertItem(u32 index, const wchar_t* text, s32 icon)
{
    // An index past the end appends: 9 in a list of three items becomes 3, and that is what the
    // caller gets back.
    if (index > Items.size())
        index = Items.size();
    ListItem item;
    item.Text = text ? text : L"";
    item.Icon = icon;
    Items.insert(item, index);
    // The selection stays on the item it was on.
    if (Selected >= 0 && (u32)Selected >= index)
        ++Selected;
    recalculateItemHeight();
    recalculateItemWidth(icon);
    return index;
}

// An invalid index is ignored. The icon column can grow here but doesn't shrink when a wide icon
// is replaced; only clear resets it.
void CGUIListBox::setItem(u32 index, const wchar_t* text, s32 icon)
{
    if (index >= Items.size())
        return;
    Items[index].Text = text ? text : L"";
    Items[index].Icon = icon;
    recalculateItemHeight();
    recalculateItemWidth(icon);
}

void CGUIListBox::swapItems(u32 index1, u32 index2)
{
    if (index1 >= Items.size() || index2 >= Items.size())
        return;
    const ListItem dummy = Items[index1];
    Items[index1] = Items[index2];
    Items[index2] = dummy;
    // The selection stays on the item it was on.
    if (Selected == (s32)index1)
        Selected = (s32)index2;
    else if (Selected == (s32)index2)
        Selected = (s32)index1;
}

void CGUIListBox::removeItem(u32 index)
{
    if (index >= Items.size())
        return;
    // Removing the selected item leaves nothing selected. Removing one before it moves the index
    // down, so with item 4 selected, removing item 2 leaves 3, the same item.
    if ((s32)index == Selected) {
        Selected = -1;
    } else if ((s32)index < Selected) {
        --Selected;
        SelectTime = os::Timer::getTime();
    }
    Items.erase(index);
    recalculateItemHeight();
}

void CGUIListBox::clear()
{
    Items.clear();
    ItemsIconWidth = 0;
    Selected = -1;
    if (ScrollBar)
        ScrollBar->setPos(0);
    recalculateItemHeight();
}

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank)
{
    // Grabbing first lets the bank already in use be passed again without its count reaching zero
    // in between.
    if (bank)
        bank->grab();
    if (IconBank)
        IconBank->drop();
    IconBank = bank;
}

void CGUIListBox::setSelected(s32 index)
{
    // The cast turns a negative index into a huge one, so a single comparison refuses both ends
    // and -1 serves to clear the selection.
    Selected = (u32)index < Items.size() ? index : -1;
    SelectTime = os::Timer::getTime();
    recalculateScrollPos();
}

// Sets the same colour for all colour types of the item at once.
void CGUIListBox::setItemOverrideColor(u32 index, video::SColor color)
{
    if (index >= Items.size())
        return;
    for (ListItem::OverrideColor& c : Items[index].Colors) {
        c.Use = true;
        c.Color = color;
    }
}

void CGUIListBox::setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, video::SColor color)
{
    if (index >= Items.size() || (u32)colorType >= (u32)EGUI_LBC_COUNT)
        return;
    Items[index].Colors[colorType].Use = true;
    Items[index].Colors[colorType].Color = color;
}

void CGUIListBox::clearItemOverrideColor(u32 index)
{
    if (index >= Items.size())
        return;
    // Only the flag is reset. The stored colour stays, and getItemOverrideColor still returns it,
    // so callers ask hasItemOverrideColor first.
    for (ListItem::OverrideColor& c : Items[index].Colors)
        c.Use = false;
}

void CGUIListBox::clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType)
{
    if (index >= Items.size() || (u32)colorType >= (u32)EGUI_LBC_COUNT)
        return;
    Items[index].Colors[colorType].Use = false;
}

bool CGUIListBox::hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
    if (index >= Items.size() || (u32)colorType >= (u32)EGUI_LBC_COUNT)
        return false;
    return Items[index].Colors[colorType].Use;
}

video::SColor CGUIListBox::getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const
{
    if (index >= Items.size() || (u32)colorType >= (u32)EGUI_LBC_COUNT)
        return video::SColor();
    return Items[index].Colors[colorType].Color;
}

video::SColor CGUIListBox::getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return video::SColor();
    switch (colorType) {
    case EGUI_LBC_TEXT:
        return skin->getColor(EGDC_BUTTON_TEXT);
    case EGUI_LBC_TEXT_HIGHLIGHT:
        return skin->getColor(EGDC_HIGH_LIGHT_TEXT);
    case EGUI_LBC_ICON:
        return skin->getColor(EGDC_ICON);
    case EGUI_LBC_ICON_HIGHLIGHT:
        return skin->getColor(EGDC_ICON_HIGH_LIGHT);
    default:
        return video::SColor();
    }
}

video::SColor CGUIListBox::itemColor(u32 index, EGUI_LISTBOX_COLOR type) const
{
    return hasItemOverrideColor(index, type) ? getItemOverrideColor(index, type) : getItemDefaultColor(type);
}

void CGUIListBox::recalculateItemHeight()
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    // The font is the skin's default one, and a row is measured again only when that pointer
    // changes. The list keeps its own reference to it.
    if (font != Font) {
        if (Font)
            Font->drop();
        Font = font;
        ItemHeight = 0;
        if (Font) {
            ItemHeight = Font->getDimension(L"A").Height + 4;
            Font->grab();
        }
    }
    // With text 12 high a row is 16. Twenty items make 320, so a list 100 high gets a scroll
    // maximum of 220 and a visible bar, while five items (80) fit without one.
    TotalItemHeight = ItemHeight * (s32)Items.size();
    ScrollBar->setMax(TotalItemHeight - AbsoluteRect.getHeight());
    ScrollBar->setVisible(TotalItemHeight > AbsoluteRect.getHeight());
}

// Widens the icon column to the first frame of the sprite. Icon, frame list and rectangle number
// are each checked, because an item may name an icon the bank doesn't have.
void CGUIListBox::recalculateItemWidth(s32 icon)
{
    if (!IconBank || icon < 0 || (u32)icon >= IconBank->getSprites().size())
        return;
    const SGUISprite& sprite = IconBank->getSprites()[(u32)icon];
    if (sprite.Frames.empty())
        return;
    const u32 rectNumber = sprite.Frames[0].rectNumber;
    if (rectNumber >= IconBank->getPositions().size())
        return;
    const s32 w = IconBank->getPositions()[rectNumber].getWidth();
    if (w > ItemsIconWidth)
        ItemsIconWidth = w;
}

void CGUIListBox::recalculateScrollPos()
{
    if (!AutoScroll)
        return;
    const s32 pos = ScrollBar->getPos();
    // The top of the selected row relative to the visible area. With no selection the end of the
    // list is used instead, so a list that is being filled follows its newest items.
    const s32 p = (Selected == -1 ? TotalItemHeight : Selected * ItemHeight) - pos;
    if (p < 0)
        ScrollBar->setPos(pos + p);
    else if (p > AbsoluteRect.getHeight() - ItemHeight)
        ScrollBar->setPos(pos + p - (AbsoluteRect.getHeight() - ItemHeight));
}

// Events go straight to the parent with this list as caller; without a parent nobody is told.
void CGUIListBox::sendEvent(EGUI_EVENT_TYPE type)
{
    if (!Parent)
        return;
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = type;
    Parent->OnEvent(e);
}

// Selects the row under a screen position. Hovering moves the selection silently; a click reports
// it.
void CGUIListBox::selectNew(s32 ypos, bool onlyHover)
{
    const u32 now = os::Timer::getTime();
    const s32 old = Selected;

    if (ItemHeight != 0)
        Selected = (ypos - AbsoluteRect.UpperLeftCorner.Y - 1 + ScrollBar->getPos()) / ItemHeight;
    if (Selected < 0 && !Items.empty())
        Selected = 0;
    else if (Selected >= (s32)Items.size())
        Selected = (s32)Items.size() - 1;
    if (Items.empty())
        Selected = -1;

    recalculateScrollPos();

    // A click on the row already selected, less than 500 after SelectTime, counts as a second
    // click; later ones are reported as a change even if the row is the same.
    if (!onlyHover)
        sendEvent(Selected == old && now < SelectTime + 500 ? GUI_EVENT_LIST_BOX_SELECTED_AGAIN
                                                            : GUI_EVENT_LIST_BOX_CHANGED);
    // Updated only after the comparison above, which needs the previous time.
    SelectTime = now;
}

// Returns true for each key it knows, even when the selection is already at the end and doesn't
// move, so the key isn't handled further.
bool CGUIListBox::handleNavigationKey(EKEY_CODE key)
{
    const s32 count = (s32)Items.size();
    // Without a font rows have no height; a page then moves one row.
    const s32 page = ItemHeight ? AbsoluteRect.getHeight() / ItemHeight : 1;
    const s32 old = Selected;
    switch (key) {
    case KEY_UP:
        Selected -= 1;
        break;
    case KEY_DOWN:
        Selected += 1;
        break;
    case KEY_HOME:
        Selected = 0;
        break;
    case KEY_END:
        Selected = count - 1;
        break;
    case KEY_NEXT:
        Selected += page;
        break;
    case KEY_PRIOR:
        Selected -= page;
        break;
    default:
        return false;
    }
    // Out-of-range moves stop at the first or last row. With nothing selected, KEY_UP gives -2 and
    // so lands on row 0. In a list 100 high with rows of 16, a page is 6 rows.
    if (Selected >= count)
        Selected = count - 1;
    else if (Selected < 0)
        Selected = 0;
    if (count == 0)
        Selected = -1;

    recalculateScrollPos();

    // No event is sent while the mouse button is held or when the selection follows the pointer.
    if (Selected != old && !Selecting && !MoveOverSelect)
        sendEvent(GUI_EVENT_LIST_BOX_CHANGED);
    return true;
}

// Tests whether the item begins with the typed text. The index must be valid; it isn't checked
// here.
bool CGUIListBox::matchesKeyBuffer(u32 index) const
{
    const core::stringw& text = Items[index].Text;
    if (text.size() < KeyBuffer.size())
        return false;
    for (u32 i = 0; i < KeyBuffer.size(); ++i)
        if (foldAZ(text.c_str()[i]) != foldAZ(KeyBuffer.c_str()[i]))
            return false;
    return true;
}

void CGUIListBox::typeAhead(wchar_t c)
{
    const u32 now = os::Timer::getTime();
    // Keys less than 500 apart build up one search text; a longer pause starts a new one. The
    // unsigned difference stays right when the clock wraps.
    if (now - LastKeyTime < 500) {
        // Repeating a single letter doesn't lengthen the text, so it steps through the matches.
        // With "Anna", "Alex" and "Bob", pressing a three times selects Anna, Alex and Anna again,
        // while a followed by l searches for "al".
        if (!(KeyBuffer.size() == 1 && KeyBuffer.c_str()[0] == c))
            KeyBuffer.append(c);
    } else {
        KeyBuffer = L"";
        KeyBuffer.append(c);
    }
    LastKeyTime = now;

    // While a longer text is being typed, a row that still matches stays selected instead of
    // giving way to the next match.
    if (Selected > -1 && KeyBuffer.size() > 1 && matchesKeyBuffer((u32)Selected))
        return;

    const bool announce = Parent && !Selecting && !MoveOverSelect;
    for (s32 i = Selected + 1; i < (s32)Items.size(); ++i) {
        if (matchesKeyBuffer((u32)i)) {
            if (announce)
                sendEvent(GUI_EVENT_LIST_BOX_CHANGED);
            setSelected(i);
            return;
        }
    }
    // Wraps round to the top, up to and including the current row, so a sole match that is already
    // selected stays so and causes no event. Without a match the selection is left alone.
    for (s32 i = 0; i <= Selected && i < (s32)Items.size(); ++i) {
        if (matchesKeyBuffer((u32)i)) {
            if (announce && i != Selected) {
                Selected = i;
                sendEvent(GUI_EVENT_LIST_BOX_CHANGED);
            }
            setSelected(i);
            return;
        }
    }
}

// Returns true for input it has used up; the rest, and everything while disabled, goes to the base
// class.
bool CGUIListBox::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_KEY_INPUT_EVENT:
        if (event.KeyInput.PressedDown) {
            // Navigation keys are tried before the character, so that they don't end up in the
            // search text.
            if (handleNavigationKey(event.KeyInput.Key))
                return true;
            if (event.KeyInput.Char) {
                typeAhead(event.KeyInput.Char);
                return true;
            }
        } else if (event.KeyInput.Key == KEY_RETURN || event.KeyInput.Key == KEY_SPACE) {
            sendEvent(GUI_EVENT_LIST_BOX_SELECTED_AGAIN);
            return true;
        }
        break;
    case EET_GUI_EVENT:
        // Losing the focus ends a selection in progress, since the button may be released where
        // this list doesn't see it.
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this)
            Selecting = false;
        else if (event.GUIEvent.EventType == GUI_EVENT_SCROLL_BAR_CHANGED && event.GUIEvent.Caller == ScrollBar)
            return true;
        break;
    case EET_MOUSE_INPUT_EVENT: {
        const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
        switch (event.MouseInput.Event) {
        case EMIE_MOUSE_WHEEL: {
            ScrollBar->setPos(addSaturated(ScrollBar->getPos(), truncSaturated(event.MouseInput.Wheel), -10));
            return true;
        }
        case EMIE_LMOUSE_PRESSED_DOWN:
            // Pressing only starts the selection. The row is taken and reported on release, and
            // releasing outside the list ends the selection without an event.
            Selecting = true;
            return true;
        case EMIE_LMOUSE_LEFT_UP:
            Selecting = false;
            if (isPointInside(p))
                selectNew(event.MouseInput.Y, false);
            return true;
        case EMIE_MOUSE_MOVED:
            // While the button is held, or always with MoveOverSelect, the selection follows the
            // pointer without events.
            if ((Selecting || MoveOverSelect) && isPointInside(p)) {
                selectNew(event.MouseInput.Y, true);
                return true;
            }
            break;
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

void CGUIListBox::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    // The scroll range depends on the height of the list, so it must be worked out again after a
    // move or resize.
    recalculateItemHeight();
}

void CGUIListBox::draw()
{
    if (!IsVisible)
        return;

    // Done at each draw so that another skin or default font takes effect without the list being
    // told.
    recalculateItemHeight();

    IGUISkin* skin = Environment->getSkin();
    if (skin) {
        const s32 barSize = ScrollBar->isVisible() ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;

        core::rect<s32> clientClip(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y + 1,
                                   AbsoluteRect.LowerRightCorner.X - barSize, AbsoluteRect.LowerRightCorner.Y - 1);
        clientClip.clipAgainst(AbsoluteClippingRect);

        skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect, &clientClip);

        const s32 scrollPos = ScrollBar->getPos();
        // The rectangle of row 0, moved up by the scroll position; the loop shifts it down one row
        // at a time.
        core::rect<s32> frame(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y - scrollPos,
                              AbsoluteRect.LowerRightCorner.X - barSize,
                              AbsoluteRect.UpperLeftCorner.Y + ItemHeight - scrollPos);
        const u32 now = os::Timer::getTime();

        for (u32 i = 0; i < Items.size(); ++i) {
            // Rows wholly outside are skipped. With the top at 50, scroll position 40 and rows of
            // 16, row 0 (10 to 26) and row 1 (26 to 42) are left out, while row 2 (42 to 58) is
            // drawn and clipped.
            if (frame.LowerRightCorner.Y >= AbsoluteRect.UpperLeftCorner.Y &&
                frame.UpperLeftCorner.Y <= AbsoluteRect.LowerRightCorner.Y) {
                const bool selected = (s32)i == Selected;
                if (selected)
                    skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), frame, &clientClip);

                core::rect<s32> textRect = frame;
                textRect.UpperLeftCorner.X += 3;

                if (Font) {
                    if (IconBank && Items[i].Icon > -1) {
                        // The middle of the icon column, which is as wide as the widest icon
                        // measured, so icons of different sizes line up on their centres.
                        const core::position2d<s32> iconPos(
                            textRect.UpperLeftCorner.X + ItemsIconWidth / 2,
                            frame.UpperLeftCorner.Y + (frame.LowerRightCorner.Y - frame.UpperLeftCorner.Y) / 2);
                        if (selected)
                            IconBank->draw2DSprite((u32)Items[i].Icon, iconPos, &clientClip,
                                                   itemColor(i, EGUI_LBC_ICON_HIGHLIGHT), SelectTime, now, false,
                                                   true);
                        else
                            IconBank->draw2DSprite((u32)Items[i].Icon, iconPos, &clientClip,
                                                   itemColor(i, EGUI_LBC_ICON), 0, 0, false, true);
                    }
                    // Applied to rows without an icon too, so that all texts start at the same x:
                    // with a column of 16 that is 3 + 16 + 3 = 22 from the row's left edge.
                    textRect.UpperLeftCorner.X += ItemsIconWidth + 3;
                    Font->draw(Items[i].Text.c_str(), textRect,
                               itemColor(i, selected ? EGUI_LBC_TEXT_HIGHLIGHT : EGUI_LBC_TEXT), false, true,
                               &clientClip);
                }
            }
            frame.UpperLeftCorner.Y += ItemHeight;
            frame.LowerRightCorner.Y += ItemHeight;
        }
    }

    IGUIElement::draw();
}

void CGUIListBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIListBox::serializeAttributes(out, options);
    out->addBool("DrawBack", DrawBack);
    out->addBool("MoveOverSelect", MoveOverSelect);
    out->addBool("AutoScroll", AutoScroll);
    out->addInt("ItemCount", (s32)Items.size());
    for (u32 i = 0; i < Items.size(); ++i) {
        out->addString(indexed("text", i).c_str(), Items[i].Text.c_str());
        for (u32 c = 0; c < EGUI_LBC_COUNT; ++c) {
            out->addBool(indexed(ColorLabels[c][0], i).c_str(), Items[i].Colors[c].Use);
            // A colour is written only when its flag is set, and loading asks for it under the
            // same condition.
            if (Items[i].Colors[c].Use)
                out->addColor(indexed(ColorLabels[c][1], i).c_str(), Items[i].Colors[c].Color);
        }
    }
}

void CGUIListBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // The list has to be empty first: addItem appends, and the loop below relies on item i getting
    // index i when it sets the colours.
    clear();
    DrawBack = in->getAttributeAsBool("DrawBack");
    MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
    AutoScroll = in->getAttributeAsBool("AutoScroll");
    IGUIListBox::deserializeAttributes(in, options);

    // The count comes from the file: stop at the cap and at the first item
    // that is not there.
    const s32 count = in->getAttributeAsInt("ItemCount");
    for (s32 i = 0; i < count && (u32)i < MaxLoadedItems; ++i) {
        const std::string key = indexed("text", (u32)i);
        if (!in->existsAttribute(key.c_str()))
            break;
        addItem(in->getAttributeAsStringW(key.c_str()).c_str(), -1);
        for (u32 c = 0; c < EGUI_LBC_COUNT; ++c) {
            const bool use = in->getAttributeAsBool(indexed(ColorLabels[c][0], (u32)i).c_str());
            Items[(u32)i].Colors[c].Use = use;
            if (use)
                Items[(u32)i].Colors[c].Color = in->getAttributeAsColor(indexed(ColorLabels[c][1], (u32)i).c_str());
        }
    }
}

} // namespace gui
} // namespace zoz
