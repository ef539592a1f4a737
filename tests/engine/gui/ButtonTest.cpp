/*
 * Exercises the GUI button through simulated input, recorded draw calls and saved attributes.
 * Input goes through run, which returns the GUI events the button raised as short strings such as
 * "clicked:1". Drawing is checked by comparing the calls the button makes with the calls the skin,
 * font or sprite bank makes when asked directly, so the expectations follow the skin. Plain and
 * push buttons share these paths but differ in when they release, click and save their state.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIButton.h"
#include "CGUISpriteBank.h"
#include "IGUIFont.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class Button : public WidgetTest {
protected:
    // The button has id 1, which is the number in the logged strings, and covers (10, 10) to (110,
    // 40), the frame used in the drawing tests.
    IGUIButton* button(bool push = false)
    {
        IGUIButton* b = env->addButton(recti(10, 10, 110, 40), nullptr, 1, L"OK");
        b->setIsPushButton(push);
        return b;
    }
};

} // namespace

// Replays input sequences against a new button and compares the raised events and the final state.
// A click needs both press and release on the button, though the pointer may leave in between. A
// push button flips its state with each completed mouse click, so two clicks end unpressed.
TEST_F(Button, EventProtocol)
{
    // By keyboard a push button clicks when it goes on but not when it goes off, so four space
    // events give one "clicked:1". Escape releases a plain button, which is why the later key-up
    // raises nothing; a push button stays pressed.
    const struct {
        const char* name;
        bool push;
        bool focusFirst;
        std::vector<Input> inputs;
        Log expected;
        bool pressedAfter;
    } cases[] = {
        {"click", false, false, {press(50, 20), release(50, 20)}, {"focused:1", "clicked:1"}, false},
        {"click on the edge", false, false, {press(10, 10), release(110, 40)}, {"focused:1", "clicked:1"}, false},
        {"dragged out", false, false, {press(50, 20), moveTo(200, 200), release(200, 200)}, {"focused:1"}, false},
        {"dragged out and back", false, false, {press(50, 20), moveTo(200, 200), moveTo(60, 30), release(60, 30)},
         {"focused:1", "clicked:1"}, false},
        {"push: first click", true, false, {press(50, 20), release(50, 20)}, {"focused:1", "clicked:1"}, true},
        {"push: two clicks", true, false, {press(50, 20), release(50, 20), press(50, 20), release(50, 20)},
         {"focused:1", "clicked:1", "clicked:1"}, false},
        {"push: dragged out", true, false, {press(50, 20), release(200, 200)}, {"focused:1"}, false},
        {"space", false, true, {keyDown(KEY_SPACE), keyUp(KEY_SPACE)}, {"clicked:1"}, false},
        {"return", false, true, {keyDown(KEY_RETURN), keyUp(KEY_RETURN)}, {"clicked:1"}, false},
        {"space then escape", false, true, {keyDown(KEY_SPACE), keyDown(KEY_ESCAPE), keyUp(KEY_SPACE)}, {}, false},
        {"release without press", false, true, {keyUp(KEY_SPACE)}, {}, false},
        {"push: space toggles on", true, true, {keyDown(KEY_SPACE), keyUp(KEY_SPACE)}, {"clicked:1"}, true},
        {"push: space toggles off silently", true, true,
         {keyDown(KEY_SPACE), keyUp(KEY_SPACE), keyDown(KEY_SPACE), keyUp(KEY_SPACE)}, {"clicked:1"}, false},
        {"push: escape keeps the state", true, true, {keyDown(KEY_SPACE), keyDown(KEY_ESCAPE)}, {}, true},
        {"other keys", false, true, {keyDown(KEY_KEY_A), keyUp(KEY_KEY_A)}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's button; otherwise several would lie on the same spot.
        env->clear();
        IGUIButton* b = button(c.push);
        if (c.focusFirst)
            env->setFocus(b);
        EXPECT_EQ(run(c.inputs), c.expected);
        EXPECT_EQ(b->isPressed(), c.pressedAfter);
    }
}

TEST_F(Button, FocusRules)
{
    IGUIButton* b = button();

    // Held, then the focus goes elsewhere: released without a click.
    EXPECT_EQ(run({press(50, 20)}), (Log{"focused:1"}));
    EXPECT_TRUE(b->isPressed());
    // Losing the focus releases a plain button, so the mouse release that follows finds nothing to
    // complete and raises no click.
    env->removeFocus(b);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(run({release(50, 20)}), Log{});

    // A push button keeps its state through the loss of focus.
    b->setIsPushButton(true);
    run({press(50, 20), release(50, 20)});
    ASSERT_TRUE(b->isPressed());
    env->removeFocus(b);
    EXPECT_TRUE(b->isPressed());

    // A focused button pressed outside itself gives up the focus and does
    // not take the press.
    env->setFocus(b);
    SEvent e;
    e.EventType = EET_MOUSE_INPUT_EVENT;
    e.MouseInput.Event = EMIE_LMOUSE_PRESSED_DOWN;
    e.MouseInput.X = 300;
    e.MouseInput.Y = 300;
    e.MouseInput.Wheel = 0.f;
    // Gaining the focus has already been logged, so the list is emptied to leave only what the
    // direct call below raises.
    receiver.Log.clear();
    // The event goes straight to the button, because (300, 300) is outside it and normal delivery
    // picks the element under the pointer. False means that another element may still use the
    // press.
    EXPECT_FALSE(b->OnEvent(e));
    EXPECT_EQ(receiver.Log, Log{"lost:1"});
    EXPECT_FALSE(env->hasFocus(b));
}

TEST_F(Button, DisabledPassesEverythingOn)
{
    IGUIButton* b = button();
    b->setEnabled(false);
    // The focus is set by hand so that the key events would reach the button; being disabled is
    // then the only reason that nothing happens.
    env->setFocus(b);
    EXPECT_EQ(run({press(50, 20), release(50, 20), keyDown(KEY_SPACE), keyUp(KEY_SPACE)}), Log{});
    EXPECT_FALSE(b->isPressed());
}

// Clicks are reported to the parent. Without one the button still absorbs the key press and
// release, but no event is raised.
TEST_F(Button, NoParentNoClick)
{
    CGUIButton* b = new CGUIButton(env, nullptr, 1, recti(0, 0, 10, 10));
    SEvent e;
    e.EventType = EET_KEY_INPUT_EVENT;
    e.KeyInput.Key = KEY_SPACE;
    e.KeyInput.Char = 0;
    e.KeyInput.Shift = e.KeyInput.Control = false;
    e.KeyInput.PressedDown = true;
    EXPECT_TRUE(b->OnEvent(e));
    e.KeyInput.PressedDown = false;
    EXPECT_TRUE(b->OnEvent(e));
    EXPECT_EQ(receiver.Log, Log{});
    // No parent holds this button, so the test's reference is the only one and has to be released
    // here.
    b->drop();
}

TEST_F(Button, DrawsPaneImageAndCaptionByState)
{
    FakeTexture* tex = new FakeTexture("icon", core::dimension2d<s32>(20, 11));
    IGUIButton* b = button();
    b->setText(L"");
    const recti frame(10, 10, 110, 40);
    IGUISkin* skin = env->getSkin();

    // The image is centred at its own size: centre (60, 25), half sizes 10 and 5.
    b->setImage(tex);
    const std::vector<DrawCall> up = drawn(b);
    // The pane is expected first and the picture after it; the comparison covers order as well as
    // content.
    EXPECT_EQ(up, calls([&] { skin->draw3DButtonPaneStandard(b, frame, &frame); }) +
                  std::vector<DrawCall>{imageCall(tex, {50, 20}, recti(0, 0, 20, 11), &frame, 0xFFFFFFFF, false)});

    // The same picture pressed moves one pixel right and down.
    b->setPressed(true);
    EXPECT_EQ(drawn(b), calls([&] { skin->draw3DButtonPanePressed(b, frame, &frame); }) +
                            std::vector<DrawCall>{
                                imageCall(tex, {51, 21}, recti(0, 0, 20, 11), &frame, 0xFFFFFFFF, false)});

    // A distinct pressed picture is not moved.
    b->setPressedImage(tex, recti(0, 0, 10, 10));
    b->setDrawBorder(false);
    b->setUseAlphaChannel(true);
    EXPECT_EQ(drawn(b),
              (std::vector<DrawCall>{imageCall(tex, {55, 20}, recti(0, 0, 10, 10), &frame, 0xFFFFFFFF, true)}));

    // Nothing while invisible, nothing of its own without a skin.
    b->setVisible(false);
    EXPECT_TRUE(drawn(b).empty());
    b->setVisible(true);
    env->setSkin(nullptr);
    // The picture is still set and the button visible, so a missing skin alone suppresses all
    // drawing.
    EXPECT_TRUE(drawn(b).empty());
    tex->drop();
}

TEST_F(Button, CaptionColourAndOffset)
{
    IGUIButton* b = button();
    IGUISkin* skin = env->getSkin();
    IGUIFont* font = skin->getFont(EGDF_BUTTON);
    const recti frame(10, 10, 110, 40);
    // Asks the skin for the colour at call time, so the expected text follows the skin in use.
    const auto caption = [&](const recti& r, EGUI_DEFAULT_COLOR colour) {
        return calls([&] { font->draw(L"OK", r, skin->getColor(colour), true, true, &frame); });
    };
    const auto pane = [&](bool pressed) {
        return calls([&] {
            pressed ? skin->draw3DButtonPanePressed(b, frame, &frame) : skin->draw3DButtonPaneStandard(b, frame, &frame);
        });
    };
    EXPECT_EQ(drawn(b), pane(false) + caption(frame, EGDC_BUTTON_TEXT));
    b->setPressed(true);
    // Only the top edge moves down, by 2. The caption is centred vertically, so its middle goes
    // from 25 to (12 + 40) / 2 = 26, one pixel lower.
    EXPECT_EQ(drawn(b), pane(true) + caption(recti(10, 12, 110, 40), EGDC_BUTTON_TEXT));
    b->setPressed(false);
    b->setEnabled(false);
    EXPECT_EQ(drawn(b), pane(false) + caption(frame, EGDC_GRAY_TEXT));
}

TEST_F(Button, SpritesNeedABankAndFollowTheState)
{
    FakeTexture* tex = new FakeTexture("sprites", core::dimension2d<s32>(32, 16));
    IGUISpriteBank* bank = env->addEmptySpriteBank("buttons");
    bank->addTexture(tex);
    bank->getPositions().push_back(recti(0, 0, 16, 16));
    bank->getPositions().push_back(recti(16, 0, 32, 16));
    SGUISprite s;
    SGUISpriteFrame f;
    f.textureNumber = 0;
    f.rectNumber = 0;
    s.Frames.push_back(f);
    bank->getSprites().push_back(s);
    // The bank holds its own copy of the first sprite, so s can be changed and added again as
    // sprite 1.
    s.Frames[0].rectNumber = 1;
    bank->getSprites().push_back(s);

    IGUIButton* b = button();
    b->setText(L"");
    b->setDrawBorder(false);
    const recti frame(10, 10, 110, 40);

    // Before the bank is set the sprite is refused.
    b->setSprite(EGBS_BUTTON_UP, 0);
    b->setSpriteBank(bank);
    // The refused call is not remembered: setting the bank later does not bring the sprite back.
    EXPECT_TRUE(drawn(b).empty());

    b->setSprite(EGBS_BUTTON_UP, 0, video::SColor(0xFF00FF00));
    b->setSprite(EGBS_BUTTON_DOWN, 1);
    b->setSprite((EGUI_BUTTON_STATE)6, 1); // outside the table: ignored
    const auto sprite = [&](u32 index, u32 colour) {
        return calls([&] {
            // Sprites are centred on the middle of the button, (60, 25), and clipped to its frame.
            bank->draw2DSprite(index, core::position2di(60, 25), &frame, video::SColor(colour), 0, 0, false, true);
        });
    };
    EXPECT_EQ(drawn(b), sprite(0, 0xFF00FF00));
    b->setPressed(true);
    // Sprite 1 was set without a colour, so it is drawn in opaque white.
    EXPECT_EQ(drawn(b), sprite(1, 0xFFFFFFFF));
    tex->drop();
}

TEST_F(Button, SetPressedStampsTheClickTimeOnlyOnChange)
{
    // The click time shows as the sprite animation's start: a two-frame
    // looping sprite at 100 ms per frame shows frame 1 100 ms after a change.
    FakeTexture* tex = new FakeTexture("sprites", core::dimension2d<s32>(32, 16));
    IGUISpriteBank* bank = env->addEmptySpriteBank("anim");
    bank->addTexture(tex);
    bank->getPositions().push_back(recti(0, 0, 16, 16));
    bank->getPositions().push_back(recti(16, 0, 32, 16));
    SGUISprite s;
    s.frameTime = 100;
    for (u32 i = 0; i < 2; ++i) {
        SGUISpriteFrame f;
        f.textureNumber = 0;
        f.rectNumber = i;
        s.Frames.push_back(f);
    }
    bank->getSprites().push_back(s);

    IGUIButton* b = button();
    b->setText(L"");
    b->setDrawBorder(false);
    b->setSpriteBank(bank);
    // The last argument makes the sprite loop.
    b->setSprite(EGBS_BUTTON_DOWN, 0, video::SColor(0xFFFFFFFF), true);

    // The clock is set by hand, so the elapsed time is exactly 100 ms and not subject to real
    // delays.
    os::Timer::setTime(20000);
    b->setPressed(true);
    os::Timer::setTime(20100);
    b->setPressed(true); // no change: the animation keeps running
    const std::vector<DrawCall> c = drawn(b);
    ASSERT_EQ(c.size(), 1u);
    // 100 ms at 100 ms per frame selects frame 1, the right half of the texture. Had the second
    // setPressed stamped the time again, the elapsed time would be 0 and frame 0 would show.
    EXPECT_EQ(c[0].source, recti(16, 0, 32, 16));
    tex->drop();
}

TEST_F(Button, AttributesRoundTrip)
{
    FakeTexture* tex = new FakeTexture("pic", core::dimension2d<s32>(40, 30));
    // It has to be a push button, because only those save their pressed state.
    IGUIButton* b = button(true);
    b->setPressed(true);
    b->setImage(tex, recti(1, 2, 21, 12));
    b->setDrawBorder(false);
    b->setUseAlphaChannel(true);

    io::CAttributes* attrs = new io::CAttributes(driver);
    b->serializeAttributes(attrs);
    EXPECT_TRUE(attrs->getAttributeAsBool("Pressed"));
    // Only setImage was called, so the matching pressed rectangle shows that it sets the pressed
    // picture as well.
    EXPECT_EQ(attrs->getAttributeAsRect("PressedImageRect"), recti(1, 2, 21, 12));

    // Starts with another rectangle and no caption, so the values checked below must come from the
    // attributes.
    IGUIButton* copy = env->addButton(recti(0, 0, 5, 5));
    copy->deserializeAttributes(attrs);
    EXPECT_TRUE(copy->isPushButton());
    EXPECT_TRUE(copy->isPressed());
    EXPECT_FALSE(copy->isDrawingBorder());
    EXPECT_TRUE(copy->isAlphaChannelUsed());
    EXPECT_EQ(copy->getRelativePosition(), recti(10, 10, 110, 40));
    EXPECT_STREQ(copy->getText(), L"OK");

    // A plain button is never restored pressed, whatever the file says.
    attrs->setAttribute("PushButton", false);
    attrs->setAttribute("Pressed", true);
    copy->deserializeAttributes(attrs);
    // The copy was pressed before this load, so the load must actively release it and not merely
    // ignore the saved value.
    EXPECT_FALSE(copy->isPressed());

    // A plain button does not write its state.
    io::CAttributes* plain = new io::CAttributes(driver);
    // The copy became a plain button through the load above, so it can serve for this check.
    copy->serializeAttributes(plain);
    EXPECT_FALSE(plain->existsAttribute("Pressed"));
    plain->drop();
    attrs->drop();
    tex->drop();
}

// Creating an element by its type name gives a button with a default 100 by 100 rectangle that can
// already be reached with the tab key.
TEST_F(Button, FactoryMakesButtons)
{
    IGUIElement* e = env->addGUIElement("button");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getType(), EGUIET_BUTTON);
    EXPECT_EQ(e->getRelativePosition(), recti(0, 0, 100, 100));
    EXPECT_TRUE(e->isTabStop());
}
