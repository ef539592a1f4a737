/*
 * Builds a number field from an edit box and two buttons and keeps its value inside a range. The
 * text in the edit box is the only store of the value: getValue parses it and showValue formats a
 * number back into it, so a value is only as precise as the current format. setValue writes first
 * and then calls verifyValueRange, which reads the text back and clamps it. Button clicks and
 * Enter in the edit box arrive in OnEvent, which updates the value and then notifies the parent.
 */
#include "CGUISpinBox.h"

#include <cfloat>
#include <cwchar>

#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIEditBox.h"
#include "IGUIEnvironment.h"
#include "IGUISkin.h"
#include "fast_atof.h"

namespace zoz {
namespace gui {

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUISpinBox(environment, parent, id, rectangle), EditBox(nullptr), ButtonSpinUp(nullptr),
      ButtonSpinDown(nullptr), StepSize(1.f), RangeMin(-FLT_MAX), RangeMax(FLT_MAX), FormatString(L"%f"),
      DecimalPlaces(-1)
{
    const s32 w = rectangle.getWidth();
    const s32 h = rectangle.getHeight();

    IGUISkin* skin = environment->getSkin();
    const s32 b = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
    IGUISpriteBank* sb = skin ? skin->getSpriteBank() : nullptr;

    // With a 100 by 20 rectangle and b = 16, the down button covers (84, 11, 100, 20), the up
    // button (84, 0, 100, 10) and the edit box (0, 0, 83, 20).
    ButtonSpinDown = environment->addButton(core::rect<s32>(w - b, h / 2 + 1, w, h), this);
    // The stored pointer holds its own reference, given back in the destructor; the up button and
    // edit box do the same.
    ButtonSpinDown->grab();
    ButtonSpinDown->setSubElement(true);
    ButtonSpinDown->setTabStop(false);
    ButtonSpinDown->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_LOWERRIGHT);

    ButtonSpinUp = environment->addButton(core::rect<s32>(w - b, 0, w, h / 2), this);
    ButtonSpinUp->grab();
    ButtonSpinUp->setSubElement(true);
    ButtonSpinUp->setTabStop(false);
    ButtonSpinUp->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_CENTER);

    if (sb) {
        const video::SColor symbol = skin->getColor(EGDC_WINDOW_SYMBOL);
        ButtonSpinDown->setSpriteBank(sb);
        ButtonSpinUp->setSpriteBank(sb);
        for (EGUI_BUTTON_STATE state : {EGBS_BUTTON_UP, EGBS_BUTTON_DOWN}) {
            ButtonSpinDown->setSprite(state, (s32)skin->getIcon(EGDI_SMALL_CURSOR_DOWN), symbol, false);
            ButtonSpinUp->setSprite(state, (s32)skin->getIcon(EGDI_SMALL_CURSOR_UP), symbol, false);
        }
    } else {
        ButtonSpinDown->setText(L"-");
        ButtonSpinUp->setText(L"+");
    }

    EditBox = environment->addEditBox(text, core::rect<s32>(0, 0, w - b - 1, h), true, this, -1);
    EditBox->grab();
    EditBox->setSubElement(true);
    EditBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
}

CGUISpinBox::~CGUISpinBox()
{
    if (ButtonSpinUp)
        ButtonSpinUp->drop();
    if (ButtonSpinDown)
        ButtonSpinDown->drop();
    if (EditBox)
        EditBox->drop();
}

void CGUISpinBox::showValue(f32 val)
{
    // The longest float in %f form with 20 decimals takes 61 characters: a sign, 39 digits, the
    // point and the decimals. The cap in setDecimalPlaces thus keeps numbers within the buffer.
    wchar_t str[100];
    // A failed format leaves the text as it was rather than showing
    // whatever the buffer holds.
    if (std::swprintf(str, 99, FormatString.c_str(), (double)val) >= 0)
        EditBox->setText(str);
}

void CGUISpinBox::setValue(f32 val)
{
    // The check works on the text just written, so it sees the rounded value: with no decimals and
    // a maximum of 10, 10.4 is shown as 10 and passes.
    showValue(val);
    verifyValueRange();
}

f32 CGUISpinBox::getValue() const
{
    const wchar_t* text = EditBox->getText();
    if (!text)
        return 0.f;
    const core::stringc bytes(text);
    return core::fast_atof(bytes.c_str());
}

void CGUISpinBox::setRange(f32 min, f32 max)
{
    RangeMin = min;
    RangeMax = max;
    verifyValueRange();
}

void CGUISpinBox::verifyValueRange()
{
    // One clamp: a bound that is itself outside the range (a minimum above
    // the maximum, or a bound the format rounds outside) is shown as it is
    // instead of being checked again, which would never end.
    const f32 val = getValue();
    if (val < RangeMin)
        showValue(RangeMin);
    else if (val > RangeMax)
        showValue(RangeMax);
}

void CGUISpinBox::setDecimalPlaces(s32 places)
{
    // Any negative count selects the plain %f format and is stored as -1; 2 gives %.2f, and 25 is
    // cut to 20.
    if (places < 0)
        places = -1;
    else if (places > MaxDecimalPlaces)
        places = MaxDecimalPlaces;
    DecimalPlaces = places;
    if (places == -1) {
        FormatString = L"%f";
    } else {
        FormatString = L"%.";
        FormatString += places;
        FormatString += L"f";
    }
    // Rewrites the text in the new format, which drops digits for good: 1.256 at two places
    // becomes 1.26, and going back to three gives 1.260.
    setValue(getValue());
}

bool CGUISpinBox::OnEvent(const SEvent& event)
{
    if (IsEnabled && event.EventType == EET_GUI_EVENT) {
        bool changed = false;
        if (event.GUIEvent.EventType == GUI_EVENT_BUTTON_CLICKED) {
            if (event.GUIEvent.Caller == ButtonSpinUp) {
                // The step is added to the shown number, so a step finer than the format has no
                // effect: 1.00 + 0.001 at two places shows 1.00 again.
                setValue(getValue() + StepSize);
                changed = true;
            } else if (event.GUIEvent.Caller == ButtonSpinDown) {
                setValue(getValue() - StepSize);
                changed = true;
            }
        } else if (event.GUIEvent.EventType == GUI_EVENT_EDIT_BOX_ENTER && event.GUIEvent.Caller == EditBox) {
            verifyValueRange();
            changed = true;
        }
        if (changed) {
            // The parent is told after the clamp, so it reads the final value; the event is sent
            // even when the value ended up the same.
            if (Parent) {
                SEvent e;
                e.EventType = EET_GUI_EVENT;
                e.GUIEvent.Caller = this;
                e.GUIEvent.Element = nullptr;
                e.GUIEvent.EventType = GUI_EVENT_SPIN_BOX_CHANGED;
                Parent->OnEvent(e);
            }
            return true;
        }
    }
    return IGUIElement::OnEvent(event);
}

void CGUISpinBox::setText(const wchar_t* text)
{
    EditBox->setText(text);
    setValue(getValue());
    verifyValueRange();
}

const wchar_t* CGUISpinBox::getText() const
{
    return EditBox->getText();
}

void CGUISpinBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addFloat("Min", getMin());
    out->addFloat("Max", getMax());
    out->addFloat("Step", getStepSize());
    out->addInt("DecimalPlaces", DecimalPlaces);
}

void CGUISpinBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    // The range clamps the text present at this point; the last call, setDecimalPlaces, formats it
    // again and repeats the check.
    setRange(in->getAttributeAsFloat("Min"), in->getAttributeAsFloat("Max"));
    setStepSize(in->getAttributeAsFloat("Step"));
    setDecimalPlaces(in->getAttributeAsInt("DecimalPlaces"));
}

} // namespace gui
} // namespace zoz
