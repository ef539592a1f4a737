/*
 * Turns mouse, wheel, key and arrow-button input into a position between 0 and Max and draws the
 * thumb at the matching place. Positions change through setPos, which clamps them and derives the
 * drawing offset but stays silent; its callers tell the parent through sendChange. Drawing does
 * more than paint: it stores the thumb rectangle that the next mouse press is tested against, and
 * it steps the thumb while the button is held on the tray.
 */
#include "CGUIScrollBar.h"

#include "CGUIButton.h"
#include "GUITruncate.h"
#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUISkin.h"
#include "os.h"

namespace zoz {
namespace gui {

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                             const core::rect<s32>& rectangle, bool noclip)
    : IGUIScrollBar(environment, parent, id, rectangle), UpButton(nullptr), DownButton(nullptr),
      SliderRect(0, 0, 0, 0), Dragging(false), Horizontal(horizontal), DraggedBySlider(false), TrayClick(false),
      Pos(0), DrawPos(0), DrawHeight(0), Max(100), SmallStep(10), LargeStep(50), DesiredPos(0), LastChange(0)
{
    refreshControls();
    setNotClipped(noclip);
    setTabStop(true);
    setTabOrder(-1);
    setPos(0);
}

CGUIScrollBar::~CGUIScrollBar()
{
    if (UpButton)
        UpButton->drop();
    if (DownButton)
        DownButton->drop();
}

// A negative maximum counts as 0, which disables both arrows. Passing Pos through setPos again
// pulls it into the new range: with Pos 80, setMax(50) leaves 50, and no change event goes out.
void CGUIScrollBar::setMax(s32 max)
{
    Max = max > 0 ? max : 0;
    const bool enable = Max != 0;
    UpButton->setEnabled(enable);
    DownButton->setEnabled(enable);
    setPos(Pos);
}

// Zero and negative steps fall back to 10, so the -SmallStep used in OnEvent cannot overflow.
void CGUIScrollBar::setSmallStep(s32 step)
{
    SmallStep = step > 0 ? step : 10;
}

void CGUIScrollBar::setLargeStep(s32 step)
{
    LargeStep = step > 0 ? step : 50;
}

// The thumb's centre travels length - 3 * thickness pixels: each arrow takes one thickness, and
// half a thumb is kept free at either end. For a bar of 200 by 20 with Max 100 the factor is 1.4,
// so Pos 50 gives DrawPos 10 + 70 = 80. A Max of 0 skips the division.
void CGUIScrollBar::setPos(s32 pos)
{
    Pos = pos < 0 ? 0 : (pos > Max ? Max : pos);
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    const s32 thickness = Horizontal ? h : w;
    const s32 length = Horizontal ? w : h;
    DrawHeight = thickness;
    const f32 factor = Max ? (f32)(length - 3 * thickness) / (f32)Max : 0.f;
    DrawPos = truncSaturated((f32)thickness * 0.5f + (f32)Pos * factor);
}

// The inverse of setPos: at position 0 the thumb's centre lies 1.5 thicknesses from the bar's
// start. On a bar of 200 by 20 with Max 100, a pointer 100 pixels along gives (100 - 30) / 140 *
// 100 = 50.
s32 CGUIScrollBar::getPosFromMousePos(s32 x, s32 y) const
{
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    if (Horizontal) {
        const f32 along = (f32)(x - AbsoluteRect.UpperLeftCorner.X) - 1.5f * (f32)h;
        return truncSaturated(along / (f32)(w - 3 * h) * (f32)Max);
    }
    const f32 along = (f32)(y - AbsoluteRect.UpperLeftCorner.Y) - 1.5f * (f32)w;
    return truncSaturated(along / (f32)(h - 3 * w) * (f32)Max);
}

void CGUIScrollBar::sendChange()
{
    if (!Parent)
        return;
    SEvent e;
    e.EventType = EET_GUI_EVENT;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = GUI_EVENT_SCROLL_BAR_CHANGED;
    Parent->OnEvent(e);
}

bool CGUIScrollBar::OnEvent(const SEvent& event)
{
    if (!IsEnabled)
        return IGUIElement::OnEvent(event);

    switch (event.EventType) {
    case EET_MOUSE_INPUT_EVENT: {
        const core::position2d<s32> p(event.MouseInput.X, event.MouseInput.Y);
        const bool inside = AbsoluteClippingRect.isPointInside(p);
        switch (event.MouseInput.Event) {
        case EMIE_LMOUSE_PRESSED_DOWN:
            if (!inside)
                break;
            // A press only records what was hit and where. On the tray it moves nothing yet: draw
            // steps toward DesiredPos.
            Dragging = true;
            DraggedBySlider = SliderRect.isPointInside(p);
            TrayClick = !DraggedBySlider;
            DesiredPos = getPosFromMousePos(p.X, p.Y);
            return true;
        case EMIE_LMOUSE_LEFT_UP:
        case EMIE_MOUSE_MOVED: {
            if (!Dragging)
                break;
            const bool release = event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP;
            // The release still runs through the code below, so a held thumb ends up where the
            // button came up.
            if (release)
                Dragging = false;
            const s32 oldPos = Pos;
            const s32 newPos = getPosFromMousePos(p.X, p.Y);
            if (DraggedBySlider) {
                setPos(newPos);
            } else if (!inside) {
                // Leaving the bar pauses the tray stepping, because draw tests TrayClick; coming
                // back sets it again.
                TrayClick = false;
                if (!release)
                    return true;
                DesiredPos = newPos;
            } else {
                // Once stepping has brought the thumb under the pointer, the tray press turns into
                // a thumb drag, which then continues outside the bar too.
                DraggedBySlider = SliderRect.isPointInside(p);
                TrayClick = !DraggedBySlider;
                if (DraggedBySlider)
                    setPos(newPos);
                else
                    DesiredPos = newPos;
            }
            if (Pos != oldPos)
                sendChange();
            return true;
        }
        case EMIE_MOUSE_WHEEL:
            // The wheel acts only while the bar itself has the focus. It reports a change even
            // when the bar already stood at its end, whereas keys report real changes only.
            if (!Environment->hasFocus(this))
                break;
            setPos(addSaturated(Pos, truncSaturated(event.MouseInput.Wheel), -SmallStep));
            sendChange();
            return true;
        default:
            break;
        }
        break;
    }
    case EET_KEY_INPUT_EVENT: {
        if (!event.KeyInput.PressedDown)
            break;
        s32 newPos;
        switch (event.KeyInput.Key) {
        case KEY_PRIOR:
            newPos = addSaturated(Pos, -LargeStep);
            break;
        case KEY_NEXT:
            newPos = addSaturated(Pos, LargeStep);
            break;
        case KEY_END:
            newPos = Max;
            break;
        case KEY_HOME:
            newPos = 0;
            break;
        case KEY_LEFT:
        case KEY_UP:
            newPos = addSaturated(Pos, -SmallStep);
            break;
        case KEY_RIGHT:
        case KEY_DOWN:
            newPos = addSaturated(Pos, SmallStep);
            break;
        default:
            return IGUIElement::OnEvent(event);
        }
        const s32 oldPos = Pos;
        setPos(newPos);
        if (Pos != oldPos)
            sendChange();
        return true;
    }
    case EET_GUI_EVENT:
        if (event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED) {
            if (event.GUIEvent.Caller == UpButton)
                setPos(addSaturated(Pos, -SmallStep));
            else if (event.GUIEvent.Caller == DownButton)
                setPos(addSaturated(Pos, SmallStep));
            sendChange();
            return true;
        }
        // Losing the focus ends a drag, so later pointer moves leave the thumb alone.
        if (event.GUIEvent.EventType == GUI_EVENT_FOCUS_LOST && event.GUIEvent.Caller == this)
            Dragging = false;
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIScrollBar::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;

    // Holding the button on the tray steps the thumb toward the pointer.
    const u32 now = os::Timer::getRealTime();
    // Steps come more than 200 ms apart. With Pos 0, LargeStep 50 and DesiredPos 80, the first
    // goes to 50 and the second to 80, since less than a full step remains. The parent's handler
    // runs in the middle of drawing here.
    if (Dragging && !DraggedBySlider && TrayClick && now > LastChange + 200) {
        LastChange = now;
        const s32 oldPos = Pos;
        if (DesiredPos >= addSaturated(Pos, LargeStep))
            setPos(addSaturated(Pos, LargeStep));
        else if (DesiredPos <= addSaturated(Pos, -LargeStep))
            setPos(addSaturated(Pos, -LargeStep));
        else
            setPos(DesiredPos);
        if (Pos != oldPos)
            sendChange();
    }

    // The rectangle starts as the whole bar to paint the tray and is then narrowed along one axis
    // to the thumb. With Max 0 it stays the whole bar and no thumb is painted.
    SliderRect = AbsoluteRect;
    skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), SliderRect, &AbsoluteClippingRect);

    if (Max != 0) {
        const s32 w = RelativeRect.getWidth();
        const s32 h = RelativeRect.getHeight();
        if (Horizontal) {
            // DrawPos runs from the end of the first arrow to the thumb's centre, hence + h and -
            // DrawHeight / 2. On the bar of 200 by 20 at Pos 50, 80 + 20 - 10 puts the thumb at 90
            // to 110.
            SliderRect.UpperLeftCorner.X = AbsoluteRect.UpperLeftCorner.X + DrawPos + h - DrawHeight / 2;
            SliderRect.LowerRightCorner.X = SliderRect.UpperLeftCorner.X + DrawHeight;
        } else {
            SliderRect.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + DrawPos + w - DrawHeight / 2;
            SliderRect.LowerRightCorner.Y = SliderRect.UpperLeftCorner.Y + DrawHeight;
        }
        skin->draw3DButtonPaneStandard(this, SliderRect, &AbsoluteClippingRect);
    }

    IGUIElement::draw();
}

// DrawPos and DrawHeight depend on the bar's size, so setPos(Pos) derives them again; the position
// itself stays and no event is sent.
void CGUIScrollBar::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    refreshControls();
    setPos(Pos);
}

// Existing buttons are kept and only moved and restyled, so this can run again after each resize
// or change of direction.
void CGUIScrollBar::refreshControls()
{
    video::SColor color(255, 255, 255, 255);
    IGUISpriteBank* sprites = nullptr;
    IGUISkin* skin = Environment->getSkin();
    if (skin) {
        sprites = skin->getSpriteBank();
        color = skin->getColor(EGDC_WINDOW_SYMBOL);
    }

    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();

    struct Arrow {
        IGUIButton** button;
        core::rect<s32> rect;
        EGUI_DEFAULT_ICON icon;
        EGUI_ALIGNMENT align[4];
    };
    const Arrow arrows[2] = {
        Horizontal ? Arrow{&UpButton,
                           core::rect<s32>(0, 0, h, h),
                           EGDI_CURSOR_LEFT,
                           {EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT}}
                   : Arrow{&UpButton,
                           core::rect<s32>(0, 0, w, w),
                           EGDI_CURSOR_UP,
                           {EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT}},
        Horizontal ? Arrow{&DownButton,
                           core::rect<s32>(w - h, 0, w, h),
                           EGDI_CURSOR_RIGHT,
                           {EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT}}
                   : Arrow{&DownButton,
                           core::rect<s32>(0, h - w, w, h),
                           EGDI_CURSOR_DOWN,
                           {EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT}},
    };

    for (const Arrow& a : arrows) {
        IGUIButton*& button = *a.button;
        if (!button) {
            button = new (EMH_DEFAULT) CGUIButton(Environment, this, -1, a.rect, NoClip);
            button->setSubElement(true);
            button->setTabStop(false);
        }
        if (sprites) {
            button->setSpriteBank(sprites);
            const s32 icon = (s32)skin->getIcon(a.icon);
            button->setSprite(EGBS_BUTTON_UP, icon, color);
            button->setSprite(EGBS_BUTTON_DOWN, icon, color);
        }
        button->setRelativePosition(a.rect);
        button->setAlignment(a.align[0], a.align[1], a.align[2], a.align[3]);
    }
}

void CGUIScrollBar::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIScrollBar::serializeAttributes(out, options);
    out->addBool("Horizontal", Horizontal);
    out->addInt("Value", Pos);
    out->addInt("Max", Max);
    out->addInt("SmallStep", SmallStep);
    out->addInt("LargeStep", LargeStep);
}

void CGUIScrollBar::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIScrollBar::deserializeAttributes(in, options);
    // The order matters. The direction comes first because setPos measures along it, and Max comes
    // before Value because setPos clamps: with an old Max of 100, a Value of 300 would be cut to
    // 100. The arrows move to their new ends last.
    Horizontal = in->getAttributeAsBool("Horizontal");
    setMax(in->getAttributeAsInt("Max"));
    setPos(in->getAttributeAsInt("Value"));
    setSmallStep(in->getAttributeAsInt("SmallStep"));
    setLargeStep(in->getAttributeAsInt("LargeStep"));
    refreshControls();
}

} // namespace gui
} // namespace zoz
