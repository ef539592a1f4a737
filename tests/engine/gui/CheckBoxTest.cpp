/*
 * Drives a check box with posted mouse and key input and compares the reported events, the checked
 * state and the recorded draw calls with expected values. The fixture makes the box with id 2, the
 * number that ends each expected event such as "checked:2". Toggles are tested both as whole input
 * sequences and at the points where they must stay silent or be cancelled. The last test carries
 * the state through serialized attributes into a box made by the environment's factory.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUICheckBox.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class CheckBox : public WidgetTest {
protected:
    IGUICheckBox* box(bool checked = false)
    {
        return env->addCheckBox(checked, recti(10, 10, 110, 30), nullptr, 2, L"Sound");
    }
};

} // namespace

TEST_F(CheckBox, EventProtocol)
{
    const struct {
        const char* name;
        bool focusFirst;
        std::vector<Input> inputs;
        Log expected;
        bool checkedAfter;
    } cases[] = {
        // The release gives the focus back, then toggles.
        {"click", false, {press(20, 20), release(20, 20)}, {"focused:2", "lost:2", "checked:2"}, true},
        {"two clicks", false, {press(20, 20), release(20, 20), press(20, 20), release(20, 20)},
         {"focused:2", "lost:2", "checked:2", "focused:2", "lost:2", "checked:2"}, false},
        {"released outside", false, {press(20, 20), release(200, 200)}, {"focused:2", "lost:2"}, false},
        {"space", true, {keyDown(KEY_SPACE), keyUp(KEY_SPACE)}, {"checked:2"}, true},
        {"return", true, {keyDown(KEY_RETURN), keyUp(KEY_RETURN)}, {"checked:2"}, true},
        {"space then escape", true, {keyDown(KEY_SPACE), keyDown(KEY_ESCAPE), keyUp(KEY_SPACE)}, {}, false},
        {"key release alone", true, {keyUp(KEY_SPACE)}, {}, false},
        {"other keys", true, {keyDown(KEY_KEY_X), keyUp(KEY_KEY_X)}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the box of the previous case, so state and focus don't leak from one row of the
        // table into the next.
        env->clear();
        IGUICheckBox* b = box();
        // Key cases need the focus beforehand. Click cases must start without it, because their
        // first expected event is the "focused:2" that the press causes.
        if (c.focusFirst)
            env->setFocus(b);
        EXPECT_EQ(run(c.inputs), c.expected);
        EXPECT_EQ(b->isChecked(), c.checkedAfter);
    }
}

TEST_F(CheckBox, QuietWaysToChange)
{
    IGUICheckBox* b = box();
    // Events from creating the box are dropped, so the comparison below sees only what setChecked
    // reports.
    receiver.Log.clear();
    b->setChecked(true);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(receiver.Log, Log{});

    // The focus lost while the key is held cancels the toggle.
    env->setFocus(b);
    EXPECT_EQ(run({keyDown(KEY_SPACE)}), Log{});
    env->removeFocus(b);
    env->setFocus(b);
    EXPECT_EQ(run({keyUp(KEY_SPACE)}), Log{});
    // The box was checked above, so a toggle that slipped through would show up here as unchecked.
    EXPECT_TRUE(b->isChecked());

    // Disabled: nothing is taken.
    b->setEnabled(false);
    EXPECT_EQ(run({keyDown(KEY_SPACE), keyUp(KEY_SPACE)}), Log{});
    EXPECT_TRUE(b->isChecked());

    // Without a parent there is no one to tell, so nothing toggles.
    CGUICheckBox* orphan = new CGUICheckBox(false, env, nullptr, 3, recti(0, 0, 10, 10));
    // The event is filled in by hand and given straight to OnEvent, press first and then release,
    // as one object with PressedDown changed.
    SEvent e;
    e.EventType = EET_KEY_INPUT_EVENT;
    e.KeyInput.Key = KEY_SPACE;
    e.KeyInput.Char = 0;
    e.KeyInput.Shift = e.KeyInput.Control = false;
    e.KeyInput.PressedDown = true;
    orphan->OnEvent(e);
    e.KeyInput.PressedDown = false;
    // The release is still absorbed although the state stays as it was.
    EXPECT_TRUE(orphan->OnEvent(e));
    EXPECT_FALSE(orphan->isChecked());
    // Gives back the reference that new created; no parent holds this element.
    orphan->drop();
}

TEST_F(CheckBox, Drawing)
{
    IGUISkin* skin = env->getSkin();
    skin->setSize(EGDS_CHECK_BOX_WIDTH, 18);
    IGUIFont* font = skin->getFont();

    // A rectangle 10 high under an 18 wide square: the square starts 4 above.
    IGUICheckBox* b = env->addCheckBox(false, recti(10, 10, 110, 20), nullptr, 2, L"Sound");
    const recti abs(10, 10, 110, 20);
    // Vertically centred on the element: 10 + (10 - 18) / 2 = 6 and 6 + 18 = 24. The left edge
    // stays at 10, so the right one is 28.
    const recti square(10, 6, 28, 24);
    // The expected calls are recorded by running the skin itself, so the test fixes the arguments
    // and the order, not the skin's way of painting a pane.
    const auto sunken = [&](EGUI_DEFAULT_COLOR c) {
        return calls([&] { skin->draw3DSunkenPane(b, skin->getColor(c), false, true, square, &abs); });
    };
    // The caption begins 5 to the right of the square: 10 + 18 + 5 = 33.
    const auto caption = calls([&] {
        font->draw(L"Sound", recti(33, 10, 110, 20), skin->getColor(EGDC_BUTTON_TEXT), false, true, &abs);
    });

    EXPECT_EQ(drawn(b), sunken(EGDC_ACTIVE_CAPTION) + caption);

    b->setChecked(true);
    // The icon position is the centre of the square: (10 + 28) / 2 = 19 and (6 + 24) / 2 = 15.
    const auto mark = calls([&] {
        skin->drawIcon(b, EGDI_CHECK_BOX_CHECKED, core::position2di(19, 15), 0, os::Timer::getTime(), false, &abs);
    });
    // With an empty mark the next comparison would pass even if the box drew no icon.
    ASSERT_FALSE(mark.empty());
    EXPECT_EQ(drawn(b), sunken(EGDC_ACTIVE_CAPTION) + mark + caption);

    // Disabled: the square in the face colour, the caption unchanged.
    b->setChecked(false);
    b->setEnabled(false);
    EXPECT_EQ(drawn(b), sunken(EGDC_3D_FACE) + caption);

    env->setSkin(nullptr);
    EXPECT_TRUE(drawn(b).empty());
}

TEST_F(CheckBox, AttributesAndFactory)
{
    // Starts checked, the opposite of what the factory makes, so the copy can only become checked
    // through the attributes.
    IGUICheckBox* b = box(true);
    io::CAttributes* attrs = new io::CAttributes(driver);
    b->serializeAttributes(attrs);
    EXPECT_TRUE(attrs->getAttributeAsBool("Checked"));

    IGUIElement* e = env->addGUIElement("checkBox");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), EGUIET_CHECK_BOX);
    IGUICheckBox* copy = static_cast<IGUICheckBox*>(e);
    EXPECT_FALSE(copy->isChecked());
    copy->deserializeAttributes(attrs);
    EXPECT_TRUE(copy->isChecked());
    EXPECT_STREQ(copy->getText(), L"Sound");
    EXPECT_EQ(copy->getID(), 2);
    attrs->drop();
}
