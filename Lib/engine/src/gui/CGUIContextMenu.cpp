/*
 * Implements a pop-up menu whose entries may own nested menus of the same class. recalculateSize
 * measures and stacks the entries, and drawing and hit testing both use the positions it stores.
 * Mouse moves run highlight, which marks the entry under the pointer and opens its submenu; a
 * release runs sendClick, which acts on that marked entry, so highlighting has to come first. Both
 * try an open submenu before their own entries. A pop-up that loses the focus removes itself from
 * the tree and remembers its former parent, so that a choice made afterwards can still be
 * delivered.
 */
#include "CGUIContextMenu.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IGUISpriteBank.h"
#include "os.h"

namespace zoz {
namespace gui {

namespace {

// Gives keys such as "Text3" for the name "Text" and index 3.
core::stringc indexed(const c8* name, u32 i)
{
    core::stringc key(name);
    key += i;
    return key;
}

/// `e` lies at or below `ancestor`.
bool isWithin(const IGUIElement* e, const IGUIElement* ancestor)
{
    for (; e; e = e->getParent())
        if (e == ancestor)
            return true;
    return false;
}

} // namespace

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                                 const core::rect<s32>& rectangle, bool getFocus, bool allowFocus)
    : IGUIContextMenu(environment, parent, id, rectangle), HighLighted(-1), Pos(rectangle.UpperLeftCorner),
      ChangeTime(0), EventParent(nullptr), AllowFocus(allowFocus), LastFont(nullptr)
{
    // Replaces the size of the given rectangle with the measured one when the skin has a menu
    // font; the upper left corner is kept.
    recalculateSize();
    if (getFocus)
        Environment->setFocus(this);
    // A menu, and above all a submenu beside it, reaches outside the rectangle of its parent,
    // where clipping would hide it.
    setNotClipped(true);
}

CGUIContextMenu::~CGUIContextMenu()
{
    // The items, the font and the event parent are held by counted references, so each one that is
    // set is given back here.
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].SubMenu)
            Items[i].SubMenu->drop();
    if (LastFont)
        LastFont->drop();
    if (EventParent)
        EventParent->drop();
}

// Null text makes a separator, whereas an empty string makes an ordinary entry without a caption.
// The position and size set here are placeholders that recalculateSize fills in. Returns the index
// of the new entry.
u32 CGUIContextMenu::addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked)
{
    SItem s;
    s.Text = text ? text : L"";
    s.IsSeparator = text == nullptr;
    s.Enabled = enabled;
    s.Checked = checked;
    s.Dim = core::dimension2d<s32>(0, 0);
    s.PosY = 0;
    s.SubMenu = nullptr;
    s.CommandId = commandId;

    if (hasSubMenu) {
        // The item keeps the reference from the creation, and the tree holds another because this
        // menu is the parent. The submenu neither takes nor accepts the focus, which stays with
        // the menu that opened it, and it starts hidden.
        s.SubMenu = new (EMH_DEFAULT)
            CGUIContextMenu(Environment, this, commandId, core::rect<s32>(0, 0, 100, 100), false, false);
        s.SubMenu->setVisible(false);
    }

    Items.push_back(s);
    recalculateSize();
    return Items.size() - 1;
}

void CGUIContextMenu::addSeparator()
{
    addItem(nullptr, -1, true, false, false);
}

const wchar_t* CGUIContextMenu::getItemText(u32 idx) const
{
    return idx < Items.size() ? Items[idx].Text.c_str() : nullptr;
}

void CGUIContextMenu::setItemText(u32 idx, const wchar_t* text)
{
    if (idx >= Items.size())
        return;
    // A new text can change the width of the whole menu, so the layout is done again. Null gives
    // an empty caption here and does not turn the entry into a separator.
    Items[idx].Text = text ? text : L"";
    recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(u32 idx) const
{
    return idx < Items.size() && Items[idx].Enabled;
}

void CGUIContextMenu::setItemEnabled(u32 idx, bool enabled)
{
    if (idx < Items.size())
        Items[idx].Enabled = enabled;
}

void CGUIContextMenu::setItemChecked(u32 idx, bool checked)
{
    if (idx < Items.size())
        Items[idx].Checked = checked;
}

bool CGUIContextMenu::isItemChecked(u32 idx) const
{
    return idx < Items.size() && Items[idx].Checked;
}

void CGUIContextMenu::removeItem(u32 idx)
{
    if (idx >= Items.size())
        return;
    // The reference held by the item is given back before the erase loses the pointer.
    if (Items[idx].SubMenu)
        Items[idx].SubMenu->drop();
    Items.erase(idx);
    // The entries behind the removed one move up, and their stored positions have to follow.
    recalculateSize();
}

void CGUIContextMenu::removeAllItems()
{
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].SubMenu)
            Items[i].SubMenu->drop();
    Items.clear();
    recalculateSize();
}

s32 CGUIContextMenu::getItemCommandId(u32 idx) const
{
    // An index out of range gives -1, the same value that separators carry.
    return idx < Items.size() ? Items[idx].CommandId : -1;
}

void CGUIContextMenu::setItemCommandId(u32 idx, s32 id)
{
    if (idx < Items.size())
        Items[idx].CommandId = id;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(u32 idx) const
{
    return idx < Items.size() ? Items[idx].SubMenu : nullptr;
}

void CGUIContextMenu::setSubMenu(u32 index, CGUIContextMenu* menu)
{
    if (index >= Items.size())
        return;
    // Taking the new reference before dropping the old one keeps the menu alive when the same menu
    // is set again.
    if (menu)
        menu->grab();
    if (Items[index].SubMenu)
        Items[index].SubMenu->drop();
    Items[index].SubMenu = menu;
    if (menu) {
        menu->setVisible(false);
        // An attached menu works as a submenu and may not hold the focus, so a focus it already
        // has passes to this menu.
        menu->AllowFocus = false;
        if (Environment->getFocus() == menu)
            Environment->setFocus(this);
    }
    recalculateSize();
}

// Showing and hiding both start from a clean state: no entry is highlighted and all submenus are
// closed. Since a submenu does the same in its own setVisible, whole chains of open menus
// collapse.
void CGUIContextMenu::setVisible(bool visible)
{
    HighLighted = -1;
    ChangeTime = os::Timer::getTime();
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].SubMenu)
            Items[i].SubMenu->setVisible(false);
    IsVisible = visible;
}

void CGUIContextMenu::setEventParent(IGUIElement* parent)
{
    // Held: a menu that left the tree may report to it later.
    if (parent)
        parent->grab();
    if (EventParent)
        EventParent->drop();
    EventParent = parent;
    // Passed down so that submenus at any depth know the same receiver.
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].SubMenu)
            Items[i].SubMenu->setEventParent(parent);
}

void CGUIContextMenu::closeAllSubMenus()
{
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].SubMenu)
            Items[i].SubMenu->setVisible(false);
}

bool CGUIContextMenu::hasOpenSubMenu() const
{
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].SubMenu && Items[i].SubMenu->isVisible())
            return true;
    return false;
}

void CGUIContextMenu::setLastFont(IGUIFont* font)
{
    // The new font is taken before the old one is released, in case both are the same object.
    if (font)
        font->grab();
    if (LastFont)
        LastFont->drop();
    LastFont = font;
}

bool CGUIContextMenu::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_GUI_EVENT:
        if (event.GUIEvent.Caller == this) {
            if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST) {
                // Focus moving to the menu itself or to something below it does not count as
                // leaving. A menu without AllowFocus, such as a submenu, does not remove itself
                // here.
                if (!isWithin(event.GUIEvent.Element, this) && AllowFocus) {
                    // A pop-up closes when the focus leaves it; whoever
                    // keeps it afterwards still gets its choices.
                    IGUIElement* parent = Parent;
                    // The parent is recorded before remove() detaches the menu, since sendClick
                    // falls back to EventParent once Parent is gone. The function returns right
                    // afterwards without touching the menu, as the removal may have dropped its
                    // last reference.
                    setEventParent(parent);
                    remove();
                    return false;
                }
            } else if (event.GUIEvent.EventType == GUI_EVENT_FOCUSED && !AllowFocus) {
                return true;
            }
        }
        break;
    case EET_MOUSE_INPUT_EVENT:
        switch (event.MouseInput.Event) {
        case EMIE_LMOUSE_LEFT_UP: {
            // Giving up the focus may remove the menu from the tree.
            grab();
            // The click is delivered while the menu is still in the tree. Results 0 (missed) and 1
            // (chosen) then give up the focus, which closes a pop-up through the focus-lost branch
            // above; result 2 keeps it open.
            const u32 t = sendClick(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));
            if ((t == 0 || t == 1) && Environment->hasFocus(this))
                Environment->removeFocus(this);
            drop();
            return true;
        }
        case EMIE_LMOUSE_PRESSED_DOWN:
            return true;
        case EMIE_MOUSE_MOVED:
            // Without the focus a passing pointer neither changes the highlight nor opens
            // submenus.
            if (Environment->hasFocus(this))
                highlight(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y), true);
            return true;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

// Returns true when the point lies on an entry of this menu or of an open submenu below it.
bool CGUIContextMenu::highlight(const core::position2d<s32>& p, bool canOpenSubMenu)
{
    s32 openItem = -1;
    for (u32 i = 0; i < Items.size(); ++i) {
        // The open submenu is asked first because it overlaps the right edge of this menu. On a
        // hit there, the entry that owns it stays highlighted here, so the path to the pointer
        // remains visible.
        if (Items[i].SubMenu && Items[i].SubMenu->isVisible()) {
            if (Items[i].SubMenu->highlight(p, canOpenSubMenu)) {
                HighLighted = (s32)i;
                ChangeTime = os::Timer::getTime();
                return true;
            }
            openItem = (s32)i;
            break;
        }
    }

    for (u32 i = 0; i < Items.size(); ++i) {
        if (getHRect(Items[i], AbsoluteRect).isPointInside(p)) {
            HighLighted = (s32)i;
            ChangeTime = os::Timer::getTime();
            // Closing the submenus of the other entries leaves at most one open. Showing the one
            // under the pointer goes through setVisible, which also closes anything open further
            // down.
            for (u32 j = 0; j < Items.size(); ++j) {
                if (!Items[j].SubMenu)
                    continue;
                if (j != i)
                    Items[j].SubMenu->setVisible(false);
                else if (canOpenSubMenu)
                    Items[j].SubMenu->setVisible(true);
            }
            return true;
        }
    }

    // With the pointer off the entries, the owner of an open submenu stays highlighted; if none is
    // open, openItem is -1 and the highlight goes out.
    HighLighted = openItem;
    return false;
}

// Returns 0 when the click hit nothing, 1 when a choice was sent, and 2 when it landed on an entry
// that cannot be chosen: a disabled one, a separator or the owner of a submenu.
u32 CGUIContextMenu::sendClick(const core::position2d<s32>& p)
{
    for (u32 i = 0; i < Items.size(); ++i) {
        if (Items[i].SubMenu && Items[i].SubMenu->isVisible()) {
            const u32 t = Items[i].SubMenu->sendClick(p);
            // Any hit in the submenu settles the click. A miss falls through to this menu, which
            // may lie under the point itself.
            if (t != 0)
                return t;
            break;
        }
    }
    if (!isPointInside(p))
        return 0;

    // The entry comes from the last highlight call and not from p, which decides just whether the
    // click is inside the menu.
    if (HighLighted < 0 || HighLighted >= (s32)Items.size())
        return 0;
    const SItem& item = Items[(u32)HighLighted];
    // The entry is examined before the event goes out, because a handler may change Items and
    // leave this reference dangling.
    if (!item.Enabled || item.IsSeparator || item.SubMenu)
        return 2;

    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = GUI_EVENT_MENU_ITEM_SELECTED;
    // For a submenu, Parent is the menu that contains it; there Caller is not that menu, so the
    // event goes on to the base class handler. EventParent is used after a pop-up has been
    // detached.
    if (Parent)
        Parent->OnEvent(e);
    else if (EventParent)
        EventParent->OnEvent(e);
    return 1;
}

// Gives the full-width strip of an entry, used for hit testing. With the menu at y 50, PosY 3 and
// a height of 14, it runs from 53 to 67.
core::rect<s32> CGUIContextMenu::getHRect(const SItem& i, const core::rect<s32>& absolute) const
{
    core::rect<s32> r = absolute;
    r.UpperLeftCorner.Y += i.PosY;
    r.LowerRightCorner.Y = r.UpperLeftCorner.Y + i.Dim.Height;
    return r;
}

core::rect<s32> CGUIContextMenu::getRect(const SItem& i, const core::rect<s32>& absolute) const
{
    core::rect<s32> r = getHRect(i, absolute);
    // Leaves 20 pixels on the left, where draw puts the check mark.
    r.UpperLeftCorner.X += 20;
    return r;
}

void CGUIContextMenu::recalculateSize()
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    // Without a menu font nothing can be measured, so the old layout stays as it is.
    if (!font)
        return;

    // The menu is at least 100 wide, and entries start 3 pixels below its top edge. An entry of
    // height 14, a separator and another entry of 14 get PosY 3, 17 and 27, and the total height
    // becomes 41 + 5 = 46.
    s32 width = 100;
    s32 height = 3;
    for (u32 i = 0; i < Items.size(); ++i) {
        SItem& item = Items[i];
        if (item.IsSeparator) {
            item.Dim = core::dimension2d<s32>(100, 10);
        } else {
            item.Dim = font->getDimension(item.Text.c_str());
            // Room for the 20 pixel indent on the left and the submenu arrow on the right: a
            // caption 90 wide needs 130.
            item.Dim.Width += 40;
            if (item.Dim.Width > width)
                width = item.Dim.Width;
        }
        item.PosY = height;
        height += item.Dim.Height;
    }
    height += 5;
    // Applies to an empty menu, whose margins alone add up to 8.
    if (height < 10)
        height = 10;

    const core::position2d<s32> corner = RelativeRect.UpperLeftCorner;
    setRelativePosition(core::rect<s32>(corner.X, corner.Y, corner.X + width, corner.Y + height));

    for (u32 i = 0; i < Items.size(); ++i) {
        CGUIContextMenu* sub = Items[i].SubMenu;
        if (!sub)
            continue;
        const s32 w = sub->getAbsolutePosition().getWidth();
        const s32 h = sub->getAbsolutePosition().getHeight();
        const s32 p = Items[i].PosY;
        // The submenu opens level with its entry and overlaps this menu by 5 pixels, so the
        // pointer can cross without passing a gap. Its own size is kept; for a width of 130 it
        // starts at 125.
        sub->setRelativePosition(core::rect<s32>(width - 5, p, width - 5 + w, p + h));
    }
}

void CGUIContextMenu::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;

    IGUIFont* font = skin->getFont(EGDF_MENU);
    // The entry sizes depend on the font, so a change of skin or font is noticed here and the menu
    // measured again. LastFont is held by reference, which keeps a new font from appearing at the
    // same address and being mistaken for the old one.
    if (font != LastFont) {
        setLastFont(font);
        recalculateSize();
    }
    IGUISpriteBank* sprites = skin->getSpriteBank();
    const core::rect<s32>& A = AbsoluteRect;
    const u32 now = os::Timer::getTime();

    skin->draw3DMenuPane(this, A);

    for (u32 i = 0; i < Items.size(); ++i) {
        const SItem& item = Items[i];
        const s32 p = item.PosY;
        if (item.IsSeparator) {
            // Two lines one pixel high, a dark one with a light one right below it, give the
            // separator an engraved look.
            core::rect<s32> line(A.UpperLeftCorner.X + 5, A.UpperLeftCorner.Y + p + 3, A.LowerRightCorner.X - 5,
                                 A.UpperLeftCorner.Y + p + 4);
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), line);
            line.UpperLeftCorner.Y += 1;
            line.LowerRightCorner.Y += 1;
            skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), line);
            continue;
        }

        const core::rect<s32> R = getRect(item, A);
        const bool lit = (s32)i == HighLighted;
        EGUI_DEFAULT_COLOR c = item.Enabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT;
        // A disabled entry can be under the pointer but gets neither the bar nor the highlighted
        // text colour.
        if (lit && item.Enabled) {
            skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT),
                                  core::rect<s32>(A.UpperLeftCorner.X + 5, R.UpperLeftCorner.Y,
                                                  A.LowerRightCorner.X - 5, R.LowerRightCorner.Y));
            c = EGDC_HIGH_LIGHT_TEXT;
        }
        if (font)
            font->draw(item.Text.c_str(), R, skin->getColor(c), false, true);

        if (sprites) {
            const s32 midY = (R.UpperLeftCorner.Y + R.LowerRightCorner.Y) / 2;
            // The arrow is centred about 7 pixels inside the right edge: with the edge at 200,
            // (400 - 15) / 2 gives 192. The times are passed just for the highlighted entry, so
            // its sprite animates from the moment ChangeTime was set.
            if (item.SubMenu)
                sprites->draw2DSprite(skin->getIcon(EGDI_CURSOR_RIGHT),
                                      core::position2d<s32>((2 * R.LowerRightCorner.X - 15) / 2, midY), nullptr,
                                      skin->getColor(c), lit ? ChangeTime : 0, lit ? now : 0, lit, true);
            // Centred in the left margin: a text start of 120 gives (240 - 15) / 2 = 112, between
            // the menu edge at 100 and the text.
            if (item.Checked)
                sprites->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED),
                                      core::position2d<s32>((2 * R.UpperLeftCorner.X - 15) / 2, midY), nullptr,
                                      skin->getColor(c), lit ? ChangeTime : 0, lit ? now : 0, lit, true);
        }
    }

    // Children come last, so open submenus are drawn over the entries.
    IGUIElement::draw();
}

void CGUIContextMenu::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addPosition2d("Position", Pos);

    if (const CGUIContextMenu* parentMenu = dynamic_cast<const CGUIContextMenu*>(Parent)) {
        // A submenu stores the index of the entry that owns it. If no entry does, i ends at the
        // item count, an index that setSubMenu ignores on reading.
        u32 i = 0;
        while (i < parentMenu->getItemCount() && parentMenu->getSubMenu(i) != this)
            ++i;
        out->addInt("ParentItem", (s32)i);
    }

    out->addInt("ItemCount", (s32)Items.size());
    for (u32 i = 0; i < Items.size(); ++i) {
        out->addBool(indexed("IsSeparator", i).c_str(), Items[i].IsSeparator);
        // A separator needs nothing beyond its flag, since addSeparator supplies the rest.
        if (!Items[i].IsSeparator) {
            out->addString(indexed("Text", i).c_str(), Items[i].Text.c_str());
            out->addInt(indexed("CommandID", i).c_str(), Items[i].CommandId);
            out->addBool(indexed("Enabled", i).c_str(), Items[i].Enabled);
            out->addBool(indexed("Checked", i).c_str(), Items[i].Checked);
        }
    }
}

void CGUIContextMenu::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    Pos = in->getAttributeAsPosition2d("Position");

    // Attaches this menu to its entry in the parent menu, whose items must have been read by then.
    // A negative index becomes a huge unsigned one and is ignored like any other out of range.
    if (CGUIContextMenu* parentMenu = dynamic_cast<CGUIContextMenu*>(Parent))
        parentMenu->setSubMenu((u32)in->getAttributeAsInt("ParentItem"), this);

    // Loading replaces the present entries instead of adding to them.
    removeAllItems();
    // The count comes from the file: bounded, and the items end at the
    // first one missing.
    const s32 count = in->getAttributeAsInt("ItemCount");
    for (s32 i = 0; i < count && (u32)i < MaxLoadedItems; ++i) {
        const core::stringc separator = indexed("IsSeparator", (u32)i);
        if (!in->existsAttribute(separator.c_str()))
            break;
        // Entries are created without a submenu, because a stored submenu attaches itself through
        // ParentItem when its own attributes are read.
        if (in->getAttributeAsBool(separator.c_str()))
            addSeparator();
        else
            addItem(in->getAttributeAsStringW(indexed("Text", (u32)i).c_str()).c_str(),
                    in->getAttributeAsInt(indexed("CommandID", (u32)i).c_str()),
                    in->getAttributeAsBool(indexed("Enabled", (u32)i).c_str()), false,
                    in->getAttributeAsBool(indexed("Checked", (u32)i).c_str()));
    }
    recalculateSize();
}

} // namespace gui
} // namespace zoz
