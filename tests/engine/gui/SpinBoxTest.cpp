/*
 * Tests a spin box, which is an edit field with an up and a down button beside it. Each test
 * builds the control with spin(), works on it through its setters or through replayed clicks and
 * keys, and compares the text shown, the value read back and the log of events. The text carries
 * the state: the value is parsed from it and the setters write it, so what the number format
 * rounds away is lost for later steps. Expected positions are worked out from the skin's scroll
 * bar size, except where a test removes the skin.
 */
#include <string>

#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUISpinBox.h"
#include "IGUIButton.h"
#include "IGUIEditBox.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class SpinBox : public WidgetTest {
protected:
    /// A spin box 100 x 30 at (10, 10), id 5.
    IGUISpinBox* spin(const wchar_t* text)
    {
        return env->addSpinBox(text, recti(10, 10, 110, 40), nullptr, 5);
    }
    s32 buttonWidth() const { return env->getSkin()->getSize(EGDS_SCROLLBAR_SIZE); }
    /// Inputs that click the up or the down button.
    std::vector<Input> clickUp() const
    {
        // The buttons form a column at the right edge, x = 110, so half a button width back from
        // there is its middle. The box starts at y = 10, which puts y = 17 at 7 inside the box, on
        // the up button (0 to 15).
        const s32 x = 110 - buttonWidth() / 2;
        return {press(x, 17), release(x, 17)};
    }
    std::vector<Input> clickDown() const
    {
        // Same column as in clickUp(); y = 33 is 23 inside the box, on the down button (16 to 30).
        const s32 x = 110 - buttonWidth() / 2;
        return {press(x, 33), release(x, 33)};
    }

    static std::wstring text(IGUIElement* e) { return e->getText(); }
};

TEST_F(SpinBox, ChildrenAndInitialText)
{
    IGUISpinBox* s = spin(L"not a number");
    EXPECT_EQ(text(s), L"not a number") << "shown as given";
    EXPECT_EQ(s->getValue(), 0.f);

    const auto& children = s->getChildren();
    ASSERT_EQ(children.size(), 3u);
    // The order of the children matters here: down, up, then the edit field.
    auto it = children.begin();
    IGUIElement* down = *it++;
    IGUIElement* up = *it++;
    IGUIElement* edit = *it;
    const s32 b = buttonWidth();
    // The 30 pixel height is split at 15, with the lower button starting one pixel further down.
    // The field likewise ends one pixel before the buttons.
    EXPECT_EQ(down->getRelativePosition(), recti(100 - b, 16, 100, 30));
    EXPECT_EQ(up->getRelativePosition(), recti(100 - b, 0, 100, 15));
    EXPECT_EQ(edit->getRelativePosition(), recti(0, 0, 100 - b - 1, 30));
    EXPECT_EQ(edit, static_cast<IGUIElement*>(s->getEditBox()));
    for (IGUIElement* c : children)
        EXPECT_TRUE(c->isSubElement());
    EXPECT_FALSE(up->isTabStop());
    EXPECT_FALSE(down->isTabStop());
    EXPECT_TRUE(edit->isTabStop());
    EXPECT_EQ(text(up), L"") << "the skin's sprites stand for the signs";
}

TEST_F(SpinBox, WithoutASkinButtonsAreSixteenWideWithSigns)
{
    env->setSkin(nullptr);
    IGUISpinBox* s = spin(L"1");
    auto it = s->getChildren().begin();
    IGUIElement* down = *it++;
    IGUIElement* up = *it;
    EXPECT_EQ(down->getRelativePosition(), recti(84, 16, 100, 30));
    EXPECT_EQ(text(down), L"-");
    EXPECT_EQ(text(up), L"+");
}

TEST_F(SpinBox, ReadsNumbersTheEngineWay)
{
    // An exponent counts only after a fraction and only with a small e: "1.5e2" gives 150, while
    // "1e3" stops at 1 and "1.5E2" at 1.5. Text that does not start with a number reads as 0, and
    // anything after the number is ignored.
    const struct {
        const wchar_t* text;
        f32 value;
    } cases[] = {
        {L"12", 12.f},       {L"-.5", -0.5f}, {L"1e3", 1.f},    {L"1.5e2", 150.f}, {L"2.5e-1", 0.25f},
        {L"1.5E2", 1.5f},    {L"abc", 0.f},   {L"", 0.f},       {L"7 apples", 7.f}, {L"-3.25", -3.25f},
    };
    IGUISpinBox* s = spin(nullptr);
    for (const auto& c : cases) {
        s->getEditBox()->setText(c.text);
        EXPECT_FLOAT_EQ(s->getValue(), c.value) << std::string(c.text, c.text + wcslen(c.text));
    }
}

TEST_F(SpinBox, FormatsWithTheDecimalPlaces)
{
    IGUISpinBox* s = spin(L"x");
    s->setValue(1.5f);
    EXPECT_EQ(text(s), L"1.500000");
    // With no decimals 1.5 is shown as "2", and that text is now the value. Asking for two
    // decimals afterwards therefore gives "2.00", not "1.50".
    s->setDecimalPlaces(0);
    EXPECT_EQ(text(s), L"2") << "reformatted at once";
    s->setDecimalPlaces(2);
    EXPECT_EQ(text(s), L"2.00");
    // A count of -1 selects the plain float format with its six decimals; the -7 further down ends
    // up the same way.
    s->setDecimalPlaces(-1);
    EXPECT_EQ(text(s), L"2.000000");

    // Counts from outside are kept to what the format buffer can show.
    s->setValue(-1.f);
    s->setDecimalPlaces(1000000);
    EXPECT_EQ(text(s), L"-1." + std::wstring(CGUISpinBox::MaxDecimalPlaces, L'0'));
    s->setDecimalPlaces(-7);
    EXPECT_EQ(text(s), L"-1.000000");
}

TEST_F(SpinBox, ButtonsAndReturnStepClampAndReport)
{
    const struct {
        const char* name;
        const wchar_t* start;
        f32 min, max, step;
        bool up;
        const wchar_t* expected;
    } cases[] = {
        {"up by half", L"1", -10.f, 10.f, 0.5f, true, L"1.500000"},
        {"down by one", L"1", -10.f, 10.f, 1.f, false, L"0.000000"},
        {"up past the maximum", L"9.5", 0.f, 10.f, 1.f, true, L"10.000000"},
        {"down past the minimum", L"0.5", 0.f, 10.f, 1.f, false, L"0.000000"},
        {"letters step from 0", L"abc", -10.f, 10.f, 2.f, true, L"2.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the spin box of the previous case, so that its events and focus cannot mix with
        // this one.
        env->clear();
        IGUISpinBox* s = spin(nullptr);
        s->setRange(c.min, c.max);
        s->setStepSize(c.step);
        // The start text goes in after the range and step are set. The click then reads it, adds
        // or subtracts the step and clamps: 9.5 + 1 = 10.5 becomes 10.
        s->getEditBox()->setText(c.start);
        // The pressed button takes the focus, then its click becomes a change.
        EXPECT_EQ(run(c.up ? clickUp() : clickDown()), (Log{"focused:-1", "spinChanged:5"}));
        EXPECT_EQ(text(s), c.expected);
    }

    // Return in the field clamps to the range and reports a change, not the
    // edit box's enter.
    env->clear();
    IGUISpinBox* s = spin(nullptr);
    s->setRange(0.f, 10.f);
    s->getEditBox()->setText(L"12");
    env->setFocus(s->getEditBox());
    EXPECT_EQ(run({Input{Input::KeyDown, 0, 0, KEY_RETURN, 0.f, L'\r'}}), (Log{"spinChanged:5"}));
    EXPECT_EQ(text(s), L"10.000000");
}

TEST_F(SpinBox, DisabledPassesClicksOn)
{
    IGUISpinBox* s = spin(L"1");
    s->setEnabled(false);
    // The press and release still reach the inner button, whose id is -1, but its click is passed
    // on as it is instead of becoming a change with id 5.
    EXPECT_EQ(run(clickUp()), (Log{"focused:-1", "clicked:-1"}));
    EXPECT_EQ(text(s), L"1");
}

TEST_F(SpinBox, ClampsThatCannotSettleStopAfterOneStep)
{
    IGUISpinBox* s = spin(L"5");
    // With the minimum above the maximum no value fits both. 5 is below 10 and becomes 10, which
    // is then not compared with the maximum 0.
    s->setRange(10.f, 0.f);
    EXPECT_EQ(text(s), L"10.000000") << "the minimum is checked first";
    s->setValue(20.f);
    EXPECT_EQ(text(s), L"0.000000") << "above the maximum, and not checked again";

    // A minimum the format rounds below itself.
    s->setRange(0.14f, 1.f);
    s->setDecimalPlaces(1);
    // 0 is below 0.14, so the minimum is written, but with one decimal it reads "0.1", again below
    // 0.14. Clamping until the value fits would never end.
    s->setValue(0.f);
    EXPECT_EQ(text(s), L"0.1");
}

TEST_F(SpinBox, AttributesRoundTrip)
{
    IGUISpinBox* s = spin(L"3");
    s->setRange(-2.5f, 8.f);
    s->setStepSize(0.25f);
    s->setDecimalPlaces(2);

    io::CAttributes* a = new io::CAttributes();
    s->serializeAttributes(a);
    EXPECT_EQ(a->getAttributeAsStringW("Caption"), L"3.00");
    EXPECT_EQ(a->getAttributeAsFloat("Min"), -2.5f);
    EXPECT_EQ(a->getAttributeAsInt("DecimalPlaces"), 2);

    // The copy starts without text and with default settings, so the values compared below can
    // only have come from the attributes.
    IGUISpinBox* copy = env->addSpinBox(nullptr, recti(0, 0, 50, 20));
    copy->deserializeAttributes(a);
    EXPECT_EQ(text(copy), L"3.00");
    EXPECT_EQ(copy->getMin(), -2.5f);
    EXPECT_EQ(copy->getMax(), 8.f);
    EXPECT_EQ(copy->getStepSize(), 0.25f);
    a->drop();
}

} // namespace
