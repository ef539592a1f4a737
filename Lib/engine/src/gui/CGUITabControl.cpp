/*
 * Implements a tab page and the control that shows one page at a time beside a strip of tab
 * buttons. The control keeps its pages in Tabs, where the index matches the page's number and null
 * entries stand for numbers not yet filled; it holds a reference on each page until the page is
 * removed or the control is destroyed. Mouse releases go through OnEvent to selectTab and on to
 * setActiveTab, which switches visibility and tells the parent. When the buttons overflow, two
 * scroll buttons move CurrentScrollTabIndex, the first tab that is hit-tested and drawn.
 */
#include "CGUITabControl.h"

#include "GUICoordinates.h"
#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IVideoDriver.h"

namespace zoz {
namespace gui {

CGUITab::CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                 s32 id)
    : IGUITab(environment, parent, id, rectangle), Number(number), DrawBackground(false), BackColor(0, 0, 0, 0),
      TextColor(255, 0, 0, 0)
{
    // Without a skin the text color stays the opaque black of the initializer list.
    if (IGUISkin* skin = environment->getSkin())
        TextColor = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITab::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    // The background has to be painted before the base class draws the children, or it would cover
    // them.
    if (skin && DrawBackground)
        skin->draw2DRectangle(this, BackColor, AbsoluteRect, &AbsoluteClippingRect);
    IGUIElement::draw();
}

void CGUITab::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUITab::serializeAttributes(out, options);
    out->addInt("TabNumber", Number);
    out->addBool("DrawBackground", DrawBackground);
    out->addColor("BackColor", BackColor);
    out->addColor("TextColor", TextColor);
}

void CGUITab::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUITab::deserializeAttributes(in, options);

    // The type tag is tested first and the cast second; with any other parent, control stays null
    // and the tab only takes over its attributes.
    CGUITabControl* control =
        Parent && Parent->getType() == EGUIET_TAB_CONTROL ? dynamic_cast<CGUITabControl*>(Parent) : nullptr;
    // The number comes from the file: a negative one means "at the end", and
    // one past the end is taken as the end, so that it cannot index before
    // the control's tabs or make it grow without bound.
    s32 number = in->getAttributeAsInt("TabNumber");
    if (number < 0)
        number = -1;
    // With three tabs in the control a stored 7 becomes 3, the next free index. A tab without a
    // control keeps its number, since there is no array to index.
    if (control && number > control->getTabCount())
        number = control->getTabCount();
    setNumber(number);
    setDrawBackground(in->getAttributeAsBool("DrawBackground"));
    setBackgroundColor(in->getAttributeAsColor("BackColor"));
    setTextColor(in->getAttributeAsColor("TextColor"));

    // Entering the control comes last because addTab files the tab under the number set above.
    // setActiveTab looks the tab up in Tabs, so it can only succeed after addTab.
    if (control) {
        control->addTab(this);
        if (isVisible())
            control->setActiveTab(this);
    }
}

CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                               bool fillbackground, bool border, s32 id)
    : IGUITabControl(environment, parent, id, rectangle), ActiveTab(-1), Border(border),
      FillBackground(fillbackground), ScrollControl(false), TabHeight(32), VerticalAlignment(EGUIA_UPPERLEFT),
      UpButton(nullptr), DownButton(nullptr), TabMaxWidth(0), CurrentScrollTabIndex(0), TabExtraWidth(20)
{
    IGUISkin* skin = Environment->getSkin();
    IGUISpriteBank* sprites = nullptr;
    video::SColor color(255, 255, 255, 255);
    if (skin) {
        sprites = skin->getSpriteBank();
        color = skin->getColor(EGDC_WINDOW_SYMBOL);
        // The fallback height of 32 from the initializer list stays when there is no skin.
        TabHeight = skin->getSize(EGDS_BUTTON_HEIGHT) + 2;
    }

    // Pointers to the two members let one loop build both buttons; a button that could not be
    // created leaves its member null, which later code checks for.
    IGUIButton** buttons[2] = {&UpButton, &DownButton};
    const EGUI_DEFAULT_ICON icons[2] = {EGDI_CURSOR_LEFT, EGDI_CURSOR_RIGHT};
    for (int i = 0; i < 2; ++i) {
        IGUIButton* b = Environment->addButton(core::rect<s32>(0, 0, 10, 10), this);
        if (!b)
            continue;
        b->setSpriteBank(sprites);
        if (skin) {
            b->setSprite(EGBS_BUTTON_UP, (s32)skin->getIcon(icons[i]), color, false);
            b->setSprite(EGBS_BUTTON_DOWN, (s32)skin->getIcon(icons[i]), color, false);
        }
        // Hidden until recalculateScrollBar finds that the tabs do not fit.
        b->setVisible(false);
        b->setSubElement(true);
        b->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        b->setOverrideFont(Environment->getBuiltInFont());
        // The control keeps its own reference because it stores the pointer; the destructor gives
        // it back.
        b->grab();
        *buttons[i] = b;
    }

    // Replaces the 10 by 10 placeholder rectangles with real positions, so it must run after both
    // buttons exist.
    setTabVerticalAlignment(EGUIA_UPPERLEFT);
}

CGUITabControl::~CGUITabControl()
{
    // Entries may be null where addTab filled a gap in the numbers.
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i])
            Tabs[i]->drop();
    if (UpButton)
        UpButton->drop();
    if (DownButton)
        DownButton->drop();
}

IGUITab* CGUITabControl::addTab(const wchar_t* caption, s32 id)
{
    if (!Environment->getSkin())
        return nullptr;

    // The page fills the control except for a one pixel frame and the strip. For a control of 300
    // by 200 with TabHeight 32 and the strip on top, the page spans (1, 32) to (299, 199).
    const s32 W = AbsoluteRect.getWidth();
    const s32 H = AbsoluteRect.getHeight();
    const core::rect<s32> r = VerticalAlignment == EGUIA_UPPERLEFT ? core::rect<s32>(1, TabHeight, W - 1, H - 1)
                                                                   : core::rect<s32>(1, 1, W - 1, H - TabHeight);
    // The reference from new is the one Tabs owns, so no extra grab is needed here, unlike in the
    // overload that takes an existing tab.
    CGUITab* tab = new (EMH_DEFAULT) CGUITab((s32)Tabs.size(), Environment, this, r, id);
    tab->setText(caption);
    tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    tab->setVisible(false);
    Tabs.push_back(tab);

    // The first tab becomes active directly, without the changed event that setActiveTab would
    // send to the parent.
    if (ActiveTab == -1) {
        ActiveTab = 0;
        tab->setVisible(true);
    }
    recalculateScrollBar();
    return tab;
}

void CGUITabControl::addTab(CGUITab* tab)
{
    if (!tab)
        return;
    // A tab that is already entered is left alone, so it is neither listed nor referenced twice.
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i] == tab)
            return;

    // Balanced by the drop in removeChild or in the destructor.
    tab->grab();
    // Any number before the first entry means "at the end".
    if (tab->getNumber() < 0)
        tab->setNumber((s32)Tabs.size());
    // Fills gaps with null so that the tab's number is a valid index. With two tabs and a number
    // of 4, entries 2, 3 and 4 are added, and 2 and 3 stay null until tabs with those numbers
    // arrive.
    while (tab->getNumber() >= (s32)Tabs.size())
        Tabs.push_back(nullptr);

    const u32 n = (u32)tab->getNumber();
    // An occupied place is taken over and its former tab moves to the end with a new number.
    // Entering X as 1 into A, B, C gives A, X, C, B, with B now numbered 3. A null filler is
    // simply replaced.
    if (Tabs[n]) {
        Tabs.push_back(Tabs[n]);
        Tabs[n]->setNumber((s32)Tabs.size() - 1);
    }
    Tabs[n] = tab;

    if (ActiveTab == -1)
        ActiveTab = tab->getNumber();
    // Goes through setActiveTab so that this tab is shown and the other tabs are hidden.
    if (tab->getNumber() == ActiveTab)
        setActiveTab(ActiveTab);
}

IGUITab* CGUITabControl::getTab(s32 idx) const
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends of
    // the range.
    return (u32)idx < Tabs.size() ? Tabs[(u32)idx] : nullptr;
}

bool CGUITabControl::setActiveTab(s32 idx)
{
    // The cast also rejects -1, so a control cannot be set back to having no active tab through
    // this method.
    if ((u32)idx >= Tabs.size())
        return false;
    const s32 old = ActiveTab;
    ActiveTab = idx;
    // Visibility is set even when the index did not change, which lets addTab call this to bring a
    // newly entered tab in line.
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i])
            Tabs[i]->setVisible((s32)i == ActiveTab);

    // Only a real change is reported, and only after the pages are switched, so the parent sees
    // the new state when it handles the event.
    if (ActiveTab != old && Parent) {
        SEvent e;
        e.EventType = EET_GUI_EVENT;
        e.GUIEvent.Caller = this;
        e.GUIEvent.Element = nullptr;
        e.GUIEvent.EventType = GUI_EVENT_TAB_CHANGED;
        Parent->OnEvent(e);
    }
    return true;
}

bool CGUITabControl::setActiveTab(IGUIElement* tab)
{
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i] && Tabs[i] == tab)
            return setActiveTab((s32)i);
    return false;
}

void CGUITabControl::setTabHeight(s32 height)
{
    // The height may come from a file: kept where the button area (twice
    // the height) and the layout's sums stay in range.
    TabHeight = height < 0 ? 0 : height > MaxGUICoordinate ? MaxGUICoordinate : height;
    // Reserves room for the scroll buttons that follows the new height; setTabVerticalAlignment
    // later replaces it with a value based on the button size.
    TabMaxWidth = 2 * TabHeight;
    recalculateScrollBar();
}

void CGUITabControl::setTabExtraWidth(s32 extraWidth)
{
    TabExtraWidth = extraWidth < 0 ? 0 : extraWidth;
    recalculateScrollBar();
}

// Also lays out the scroll buttons, so it has to be called again for them to follow a changed tab
// height.
void CGUITabControl::setTabVerticalAlignment(EGUI_ALIGNMENT alignment)
{
    VerticalAlignment = alignment;

    IGUISkin* skin = Environment->getSkin();
    s32 b = 16;
    TabMaxWidth = 40;
    if (skin) {
        b = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
        // A scroll button is never taller than the strip. With a skin size of 20 and TabHeight 32,
        // b is 20 and TabMaxWidth is 50; with TabHeight 12, b is 12 and TabMaxWidth is 30.
        if (b > TabHeight)
            b = TabHeight;
        TabMaxWidth = (s32)((f32)b * 2.5f);
    }

    // Both buttons sit at the right end with one pixel between them. In a control 300 wide with b
    // of 20 and TabMaxWidth of 50, x is 249, so the left one spans 249 to 269 and the right one
    // 270 to 290.
    const s32 x = RelativeRect.getWidth() - TabMaxWidth - 1;
    s32 y;
    if (VerticalAlignment == EGUIA_UPPERLEFT) {
        y = TabHeight / 2 - b / 2;
        for (IGUIButton* button : {UpButton, DownButton})
            if (button)
                button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    } else {
        y = RelativeRect.getHeight() - TabHeight / 2 - b / 2;
        for (IGUIButton* button : {UpButton, DownButton})
            if (button)
                button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
    }
    if (UpButton)
        UpButton->setRelativePosition(core::rect<s32>(x, y, x + b, y + b));
    if (DownButton)
        DownButton->setRelativePosition(core::rect<s32>(x + b + 1, y, x + 2 * b + 1, y + b));

    // TabMaxWidth and the button rectangles have changed, so visibility and stacking are settled
    // last.
    recalculateScrollBar();
}

s32 CGUITabControl::tabWidth(u32 i) const
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (!font)
        return TabExtraWidth;
    // A null entry still takes up a button, measured as an empty text, so that layout, hit test
    // and drawing agree on the positions.
    const wchar_t* text = Tabs[i] ? Tabs[i]->getText() : L"";
    return font->getDimension(text).Width + TabExtraWidth;
}

bool CGUITabControl::needScrollControl(s32 startIndex, bool withScrollControl)
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin || !skin->getFont(EGDF_DEFAULT) || Tabs.empty())
        return false;
    // An index just past the end is moved back to the last tab; anything further out ends below
    // with false.
    if (startIndex >= (s32)Tabs.size())
        --startIndex;
    if (startIndex < 0)
        startIndex = 0;
    if (startIndex >= (s32)Tabs.size())
        return false;

    // Adds up button widths from the given tab until one passes the limit. For a control from 0 to
    // 100 with two tabs 40 wide, pos reaches 82 and fits; with TabMaxWidth of 50 reserved the
    // limit is 50 and the same tabs overflow.
    s32 pos = AbsoluteRect.UpperLeftCorner.X + 2;
    const s32 limit = AbsoluteRect.LowerRightCorner.X - (withScrollControl ? TabMaxWidth : 0);
    for (u32 i = (u32)startIndex; i < Tabs.size(); ++i) {
        pos += tabWidth(i);
        if (pos > limit)
            return true;
    }
    return false;
}

void CGUITabControl::recalculateScrollBar()
{
    // A scrolled strip keeps its buttons even when all tabs would fit again, since otherwise the
    // user could not scroll back to the first tab.
    ScrollControl = needScrollControl(0, false) || CurrentScrollTabIndex > 0;
    if (UpButton) {
        UpButton->setVisible(ScrollControl);
        // Pages are added as children after the buttons, so the buttons are raised to stay above
        // them.
        bringToFront(UpButton);
    }
    if (DownButton) {
        DownButton->setVisible(ScrollControl);
        bringToFront(DownButton);
    }
}

bool CGUITabControl::selectTab(const core::position2d<s32>& p)
{
    const core::rect<s32>& A = AbsoluteRect;
    const s32 top = VerticalAlignment == EGUIA_UPPERLEFT ? A.UpperLeftCorner.Y + 2 : A.LowerRightCorner.Y - TabHeight;
    const s32 bottom = VerticalAlignment == EGUIA_UPPERLEFT ? top + TabHeight : A.LowerRightCorner.Y;
    if (p.X < A.UpperLeftCorner.X || p.X > A.LowerRightCorner.X || p.Y < top || p.Y > bottom)
        return false;

    s32 pos = A.UpperLeftCorner.X + 2;
    // Starts at the first scrolled-in tab and adds widths as draw does, so the hit areas match the
    // painted buttons.
    for (u32 i = (u32)CurrentScrollTabIndex; i < Tabs.size(); ++i) {
        if (ScrollControl && pos > A.LowerRightCorner.X)
            return false;
        const s32 w = tabWidth(i);
        // Both ends count as inside. Where tabs span 2 to 42 and 42 to 82, a click at 42 selects
        // the first, because it is tested first.
        if (p.X >= pos && p.X <= pos + w) {
            setActiveTab((s32)i);
            return true;
        }
        pos += w;
    }
    return false;
}

bool CGUITabControl::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED) {
        if (event.GUIEvent.Caller == UpButton) {
            // Scrolling back stops at the first tab; the recalculation hides the buttons once the
            // index is 0 and everything fits.
            if (CurrentScrollTabIndex > 0)
                --CurrentScrollTabIndex;
            recalculateScrollBar();
            return true;
        }
        if (event.GUIEvent.Caller == DownButton) {
            // Scrolls on only while the tabs from the current one still overflow the strip next to
            // the buttons, and never past the last tab.
            if (CurrentScrollTabIndex < (s32)Tabs.size() - 1 && needScrollControl(CurrentScrollTabIndex, true))
                ++CurrentScrollTabIndex;
            recalculateScrollBar();
            return true;
        }
    } else if (event.EventType == EET_MOUSE_INPUT_EVENT) {
        // The press is consumed without effect; the tab switches on release.
        if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
            return true;
        if (event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP &&
            selectTab(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
            return true;
    }
    return IGUIElement::OnEvent(event);
}

void CGUITabControl::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    // The overflow test works on the absolute rectangle, which has just been computed anew.
    recalculateScrollBar();
}

void CGUITabControl::removeChild(IGUIElement* child)
{
    bool removed = false;
    for (u32 i = 0; i < Tabs.size();) {
        if (Tabs[i] && Tabs[i] == child) {
            Tabs[i]->drop();
            // The index does not advance after an erase, because the next tab has moved into this
            // place.
            Tabs.erase(i);
            removed = true;
        } else {
            ++i;
        }
    }
    // Restores the match between index and number: after removing tab 1 of three, the former tab 2
    // becomes number 1.
    if (removed)
        for (u32 i = 0; i < Tabs.size(); ++i)
            if (Tabs[i])
                Tabs[i]->setNumber((s32)i);
    IGUIElement::removeChild(child);
    recalculateScrollBar();
}

void CGUITabControl::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    video::IVideoDriver* driver = Environment->getVideoDriver();
    const core::rect<s32>& A = AbsoluteRect;
    const core::rect<s32>* C = &AbsoluteClippingRect;

    if (Tabs.empty())
        driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT), A, C);

    IGUIFont* font = skin->getFont(EGDF_DEFAULT);
    if (!font)
        return;

    const bool top = VerticalAlignment == EGUIA_UPPERLEFT;
    core::rect<s32> F = A;
    // F is the strip of buttons without the extra edge of the active one. For a control whose top
    // is at 100 with TabHeight 32 it runs from 102 to 134.
    if (top) {
        F.UpperLeftCorner.Y = A.UpperLeftCorner.Y + 2;
        F.LowerRightCorner.Y = F.UpperLeftCorner.Y + TabHeight;
    } else {
        F.UpperLeftCorner.Y = A.LowerRightCorner.Y - TabHeight - 1;
        F.LowerRightCorner.Y = A.LowerRightCorner.Y - 2;
    }

    s32 pos = A.UpperLeftCorner.X + 2;
    s32 left = 0;
    s32 right = 0;
    const CGUITab* active = nullptr;
    for (u32 i = (u32)CurrentScrollTabIndex; i < Tabs.size(); ++i) {
        const s32 w = tabWidth(i);
        const core::rect<s32> R(pos, F.UpperLeftCorner.Y, pos + w, F.LowerRightCorner.Y);
        if (ScrollControl && pos > A.LowerRightCorner.X)
            break;
        // The active tab is only remembered here and painted after the loop, so that it lies over
        // its neighbours.
        if ((s32)i == ActiveTab) {
            left = pos;
            right = pos + w;
            active = Tabs[i];
        } else {
            skin->draw3DTabButton(this, false, R, C, VerticalAlignment);
            if (Tabs[i])
                font->draw(Tabs[i]->getText(), R, Tabs[i]->getTextColor(), true, true, C);
        }
        pos += w;
    }

    // left and right stay 0 when the active tab is scrolled out of the strip; the branches below
    // then draw the edge line without a gap.
    if (left != 0 && right != 0 && active) {
        // The active button grows by two pixels on both sides and at its outer edge. A tab at 42
        // that is 40 wide is drawn from 40 to 84.
        core::rect<s32> R(left - 2, F.UpperLeftCorner.Y, right + 2, F.LowerRightCorner.Y);
        if (top)
            R.UpperLeftCorner.Y -= 2;
        else
            R.LowerRightCorner.Y += 2;
        skin->draw3DTabButton(this, true, R, C, VerticalAlignment);
        font->draw(active->getText(), R, active->getTextColor(), true, true, C);
        // The line between strip and page is drawn in two pieces that leave a gap at the active
        // button, so that the button appears joined to its page.
        if (top) {
            const video::SColor c = skin->getColor(EGDC_3D_HIGH_LIGHT);
            driver->draw2DRectangle(c, core::rect<s32>(A.UpperLeftCorner.X, F.LowerRightCorner.Y - 1, left - 1,
                                                       F.LowerRightCorner.Y), C);
            driver->draw2DRectangle(c, core::rect<s32>(right, F.LowerRightCorner.Y - 1, A.LowerRightCorner.X,
                                                       F.LowerRightCorner.Y), C);
        } else {
            const video::SColor c = skin->getColor(EGDC_3D_DARK_SHADOW);
            driver->draw2DRectangle(c, core::rect<s32>(A.UpperLeftCorner.X, F.UpperLeftCorner.Y - 1, left - 1,
                                                       F.UpperLeftCorner.Y), C);
            driver->draw2DRectangle(c, core::rect<s32>(right, F.UpperLeftCorner.Y - 1, A.LowerRightCorner.X,
                                                       F.UpperLeftCorner.Y), C);
        }
    } else if (top) {
        driver->draw2DRectangle(skin->getColor(EGDC_3D_HIGH_LIGHT),
                                core::rect<s32>(A.UpperLeftCorner.X, F.LowerRightCorner.Y - 1, A.LowerRightCorner.X,
                                                F.LowerRightCorner.Y),
                                C);
    } else {
        driver->draw2DRectangle(skin->getColor(EGDC_3D_DARK_SHADOW),
                                core::rect<s32>(A.UpperLeftCorner.X, F.UpperLeftCorner.Y - 1, 1000,
                                                F.UpperLeftCorner.Y),
                                C);
    }

    skin->draw3DTabBody(this, Border, FillBackground, A, C, TabHeight, VerticalAlignment);
    IGUIElement::draw();
}

void CGUITabControl::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUITabControl::serializeAttributes(out, options);
    out->addInt("ActiveTab", ActiveTab);
    out->addBool("Border", Border);
    out->addBool("FillBackground", FillBackground);
    out->addInt("TabHeight", TabHeight);
    out->addEnum("TabVerticalAlignment", VerticalAlignment, GUIAlignmentNames);
}

void CGUITabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    Border = in->getAttributeAsBool("Border");
    FillBackground = in->getAttributeAsBool("FillBackground");
    // Clears the old choice, so that the first tab entered afterwards becomes active and a valid
    // stored index counts as a change.
    ActiveTab = -1;
    setTabHeight(in->getAttributeAsInt("TabHeight"));
    IGUITabControl::deserializeAttributes(in, options);
    // An index that matches no entry is ignored and leaves ActiveTab as it is.
    setActiveTab(in->getAttributeAsInt("ActiveTab"));
    // Runs after setTabHeight because it derives the button size, TabMaxWidth and button positions
    // from the height.
    setTabVerticalAlignment((EGUI_ALIGNMENT)in->getAttributeAsEnumeration("TabVerticalAlignment", GUIAlignmentNames));
}

} // namespace gui
} // namespace zoz
