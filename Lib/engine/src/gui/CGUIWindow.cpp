/*
 * Runs a framed window with a title bar: it creates three corner buttons, lets the pointer drag
 * it, and draws the frame beneath its children. The constructor takes an extra reference on each
 * button and the destructor gives it back, so the pointers stay valid whatever happens to the
 * child list. A press stores DragStart and sets Dragging, later moves shift the window by the
 * difference, and a click on CloseButton asks the parent before the window leaves the tree.
 */
#include "CGUIWindow.h"

#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "IGUISpriteBank.h"

namespace zoz {
namespace gui {

CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIWindow(environment, parent, id, rectangle), DragStart(0, 0), Dragging(false), CloseButton(nullptr),
      MinButton(nullptr), RestoreButton(nullptr)
{
    IGUISkin* skin = Environment->getSkin();
    s32 bw = 15;
    IGUISpriteBank* sprites = nullptr;
    video::SColor symbol(255, 255, 255, 255);
    if (skin) {
        bw = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
        sprites = skin->getSpriteBank();
        symbol = skin->getColor(EGDC_WINDOW_SYMBOL);
    }

    const s32 w = RelativeRect.getWidth();
    // Left edges are laid out from the right, 4 pixels in and 2 apart: a width of 200 with
    // 15-pixel buttons gives 181, 164 and 147.
    const s32 x0 = w - bw - 4;
    const s32 x1 = x0 - (bw + 2);
    const s32 x2 = x1 - (bw + 2);

    struct ButtonPlan {
        IGUIButton** button;
        s32 left;
        EGUI_DEFAULT_TEXT text;
        const wchar_t* fallback;
        EGUI_DEFAULT_ICON icon;
        bool visible;
    };
    const ButtonPlan plans[3] = {
        {&CloseButton, x0, EGDT_WINDOW_CLOSE, L"Close", EGDI_WINDOW_CLOSE, true},
        {&RestoreButton, x1, EGDT_WINDOW_RESTORE, L"Restore", EGDI_WINDOW_RESTORE, false},
        {&MinButton, x2, EGDT_WINDOW_MINIMIZE, L"Minimize", EGDI_WINDOW_MINIMIZE, false},
    };
    for (const ButtonPlan& s : plans) {
        IGUIButton* b = Environment->addButton(core::rect<s32>(s.left, 3, s.left + bw, 3 + bw), this, -1, L"",
                                               skin ? skin->getDefaultText(s.text) : s.fallback);
        if (!s.visible)
            b->setVisible(false);
        b->setSubElement(true);
        b->setTabStop(false);
        // Both side edges follow the window's right edge: if the window grows from 200 to 250, a
        // button at 181..196 moves to 231..246.
        b->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
        // A sprite bank can only have come from a skin, so skin needs no check of its own here.
        if (sprites) {
            b->setSpriteBank(sprites);
            const s32 icon = (s32)skin->getIcon(s.icon);
            b->setSprite(EGBS_BUTTON_UP, icon, symbol);
            b->setSprite(EGBS_BUTTON_DOWN, icon, symbol);
        }
        b->grab();
        *s.button = b;
    }

    setTabGroup(true);
    setTabStop(true);
    // A negative order asks for automatic numbering, which depends on the tab group flag, so
    // setTabGroup has to come first.
    setTabOrder(-1);
}

CGUIWindow::~CGUIWindow()
{
    if (MinButton)
        MinButton->drop();
    if (RestoreButton)
        RestoreButton->drop();
    if (CloseButton)
        CloseButton->drop();
}

bool CGUIWindow::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_GUI_EVENT:
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST) {
            Dragging = false;
        } else if (event.GUIEvent.EventType == GUI_EVENT_FOCUSED) {
            if (!Parent)
                return false;
            // The focused element may be a child whose event travelled up, so its ancestors are
            // searched for this window before it is raised.
            for (const IGUIElement* e = event.GUIEvent.Caller; e; e = e->getParent()) {
                if (e == this) {
                    Parent->bringToFront(this);
                    break;
                }
            }
        } else if (event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED && event.GUIEvent.Caller == CloseButton) {
            // A true answer to GUI_EVENT_CLOSED keeps the window open. Elements that don't handle
            // the event pass it up, so a more distant ancestor can give that answer too.
            bool vetoed = false;
            if (Parent) {
                SEvent e;
                e.EventType = EET_GUI_EVENT;
                e.GUIEvent.Caller = this;
                e.GUIEvent.Element = nullptr;
                e.GUIEvent.EventType = GUI_EVENT_CLOSED;
                vetoed = Parent->OnEvent(e);
            }
            if (!vetoed) {
                // Leaving the parent may free the window (and, with a modal
                // screen, the screen): hold it until the handler is done.
                grab();
                remove();
                drop();
            }
            // The window may be freed by now, so no member may be touched after the drop.
            return true;
        }
        break;
    case EET_MOUSE_INPUT_EVENT:
        switch (event.MouseInput.Event) {
        case EMIE_LMOUSE_PRESSED_DOWN:
            DragStart = core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y);
            Dragging = true;
            if (Parent)
                Parent->bringToFront(this);
            return true;
        case EMIE_LMOUSE_LEFT_UP:
            Dragging = false;
            return true;
        case EMIE_MOUSE_MOVED:
            if (!Dragging)
                break;
            if (Parent) {
                const core::rect<s32>& r = Parent->getAbsolutePosition();
                const s32 x = event.MouseInput.X;
                const s32 y = event.MouseInput.Y;
                // On or beyond the parent's border the move is swallowed and DragStart stays as it
                // was, so the window catches up with the pointer once it is back inside.
                if (x <= r.UpperLeftCorner.X || x >= r.LowerRightCorner.X || y <= r.UpperLeftCorner.Y ||
                    y >= r.LowerRightCorner.Y)
                    return true;
            }
            // A press at (100, 50) and a move to (110, 45) shift the window by (10, -5); DragStart
            // then advances, or the next move would add that offset again.
            move(core::position2d<s32>(event.MouseInput.X - DragStart.X, event.MouseInput.Y - DragStart.Y));
            DragStart = core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y);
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

void CGUIWindow::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
}

void CGUIWindow::draw()
{
    if (!IsVisible)
        return;

    // Without a skin there is no frame to draw: only the children are.
    IGUISkin* skin = Environment->getSkin();
    if (skin) {
        core::rect<s32> title = skin->draw3DWindowBackground(this, true, skin->getColor(EGDC_ACTIVE_BORDER),
                                                             AbsoluteRect, &AbsoluteClippingRect);
        if (Text.size()) {
            title.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
            title.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y);
            // Ends the caption before the close button: a button width of 15 takes 20 pixels off
            // the right.
            title.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
            IGUIFont* font = skin->getFont(EGDF_WINDOW);
            if (font)
                font->draw(Text.c_str(), title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true,
                           &AbsoluteClippingRect);
        }
    }

    // Children come last so that the buttons lie on top of the frame.
    IGUIElement::draw();
}

} // namespace gui
} // namespace zoz
