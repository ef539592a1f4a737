/*
 * Follows a message box from its layout to its answer, given by key or click, and through a change
 * of its buttons by attributes. The fixture sets the skin sizes before a box is built, and the
 * expected coordinates are worked out from them. Answers are read from the event log, where they
 * carry the id 4. An answer also takes the box out of the environment, so pointers to it or its
 * buttons are of no use afterwards.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIMessageBox.h"
#include "IGUIButton.h"
#include "IGUISkin.h"
#include "IGUIStaticText.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

class MessageBox : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        IGUISkin* skin = env->getSkin();
        skin->setSize(EGDS_BUTTON_HEIGHT, 30);
        skin->setSize(EGDS_BUTTON_WIDTH, 80);
        skin->setSize(EGDS_WINDOW_BUTTON_WIDTH, 15);
        skin->setSize(EGDS_MESSAGE_BOX_WIDTH, 300);
        skin->setSize(EGDS_MESSAGE_BOX_HEIGHT, 200);
    }
    CGUIMessageBox* box(s32 flags, bool modal = false, const wchar_t* text = L"Save the game?")
    {
        // The environment owns the box, so callers do not drop it.
        return static_cast<CGUIMessageBox*>(env->addMessageBox(L"Question", text, modal, flags, nullptr, 4));
    }
    static s32 left(IGUIElement* e) { return e->getRelativePosition().UpperLeftCorner.X; }
};

} // namespace

TEST_F(MessageBox, LayoutAndPlacement)
{
    CGUIMessageBox* mb = box(EMBF_OK | EMBF_CANCEL);
    EXPECT_EQ(mb->getType(), EGUIET_MESSAGE_BOX);
    EXPECT_STREQ(mb->getText(), L"Question");
    const s32 textHeight = mb->getStaticText()->getTextHeight();
    ASSERT_GT(textHeight, 0);

    // Width from the skin, centred in the 480 x 320 screen; the height fits
    // the message and the box is centred again vertically.
    const s32 boxHeight = 17 + 75 + textHeight;
    EXPECT_EQ(mb->getRelativePosition(), recti(90, (320 - boxHeight) / 2, 390, (320 - boxHeight) / 2 + boxHeight));
    EXPECT_EQ(mb->getStaticText()->getRelativePosition(), recti(40, 32, 260, 32 + textHeight));
    // A button and its gap take 80 + 15 = 95, so two start at (300 - 190) / 2 = 55 and the second
    // at 150.
    EXPECT_EQ(mb->getOkButton()->getRelativePosition(), recti(55, 47 + textHeight, 135, 77 + textHeight));
    EXPECT_EQ(left(mb->getCancelButton()), 150);
    EXPECT_EQ(mb->getYesButton(), nullptr);
    EXPECT_STREQ(mb->getOkButton()->getText(), env->getSkin()->getDefaultText(EGDT_MSG_BOX_OK));
    EXPECT_EQ(env->getFocus(), (IGUIElement*)mb->getOkButton()) << "the first button takes the focus";
    // Only the close button is left of the window's three.
    EXPECT_EQ(mb->getMaximizeButton()->getParent(), nullptr);
    EXPECT_EQ(mb->getCloseButton()->getParent(), (IGUIElement*)mb);

    // All four: a centred row of 4 x 95.
    CGUIMessageBox* all = box(EMBF_OK | EMBF_CANCEL | EMBF_YES | EMBF_NO);
    // The row of 380 is wider than the box of 300, so it starts at -40, left of the box's edge;
    // the others follow at 55, 150 and 245.
    EXPECT_EQ(left(all->getOkButton()), (300 - 380) / 2);
    EXPECT_EQ(left(all->getCancelButton()), (300 - 380) / 2 + 95);
    EXPECT_EQ(left(all->getYesButton()), (300 - 380) / 2 + 190);
    EXPECT_EQ(left(all->getNoButton()), (300 - 380) / 2 + 285);

    // Wider than its parent: the halving rounds toward zero.
    env->getSkin()->setSize(EGDS_MESSAGE_BOX_WIDTH, 481);
    // (480 - 481) / 2 is 0 in C++, where rounding down would give -1.
    EXPECT_EQ(left(box(EMBF_OK)), 0);

    // A longer message makes a taller box.
    CGUIMessageBox* longer = box(EMBF_OK, false,
                                 L"A much longer message that has to wrap over several lines of the box, "
                                 L"several times, before it comes to its end.");
    // The skin width is still 481 here, so the text wraps in a wider box and still needs more
    // height.
    EXPECT_GT(longer->getRelativePosition().getHeight(), boxHeight);

    // No skin: no box.
    env->setSkin(nullptr);
    EXPECT_EQ(env->addMessageBox(L"x", L"y"), nullptr);
}

TEST_F(MessageBox, Answers)
{
    // An answer needs a press and then the release of the same key, with no other press between
    // them. Escape during a held return, or a repeated escape, calls the pending answer off, and a
    // release alone does nothing. A letter key needs its button, whereas escape also works on a
    // box without buttons.
    const struct {
        const char* name;
        s32 flags;
        std::vector<Input> inputs;
        Log expected;
    } cases[] = {
        {"return on OK", EMBF_OK, {keyDown(KEY_RETURN), keyUp(KEY_RETURN)}, {"ok:4"}},
        {"return, escape, release", EMBF_OK, {keyDown(KEY_RETURN), keyDown(KEY_ESCAPE), keyUp(KEY_RETURN)}, {}},
        {"escape cancels", EMBF_OK | EMBF_CANCEL, {keyDown(KEY_ESCAPE), keyUp(KEY_ESCAPE)}, {"cancel:4"}},
        {"escape repeated", EMBF_OK | EMBF_CANCEL, {keyDown(KEY_ESCAPE), keyDown(KEY_ESCAPE), keyUp(KEY_ESCAPE)},
         {}},
        {"escape without buttons closes", 0, {keyDown(KEY_ESCAPE), keyUp(KEY_ESCAPE)}, {"cancel:4"}},
        {"yes", EMBF_YES | EMBF_NO, {keyDown(KEY_KEY_Y), keyUp(KEY_KEY_Y)}, {"yes:4"}},
        {"no", EMBF_YES | EMBF_NO, {keyDown(KEY_KEY_N), keyUp(KEY_KEY_N)}, {"no:4"}},
        {"no without a No button", EMBF_YES, {keyDown(KEY_KEY_N), keyUp(KEY_KEY_N)}, {}},
        {"release alone", EMBF_YES, {keyUp(KEY_KEY_Y)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        box(c.flags);
        EXPECT_EQ(run(c.inputs), c.expected);
        // An answer removes the box.
        EXPECT_EQ(env->getChildren().empty(), !c.expected.empty());
    }
}

TEST_F(MessageBox, ClicksAnswerAndRemoveTheModalBox)
{
    const struct {
        const char* name;
        s32 flags;
        // A function rather than a pointer, since the button exists only after the case has built
        // its box.
        IGUIButton* (*button)(CGUIMessageBox*);
        Log expected;
    } cases[] = {
        {"OK", EMBF_OK | EMBF_NO, [](CGUIMessageBox* b) { return b->getOkButton(); }, {"ok:4"}},
        {"No", EMBF_OK | EMBF_NO, [](CGUIMessageBox* b) { return b->getNoButton(); }, {"no:4"}},
        {"close", EMBF_OK, [](CGUIMessageBox* b) { return b->getCloseButton(); }, {"cancel:4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env->clear();
        CGUIMessageBox* mb = box(c.flags, true);
        // A modal box sits inside a screen element of its own, and an answer has to remove both.
        IGUIElement* screen = mb->getParent();
        ASSERT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
        // Read before the click, which removes the button.
        const core::position2di p = c.button(mb)->getAbsolutePosition().getCenter();
        const Log log = run({press(p.X, p.Y), release(p.X, p.Y)});
        // Has to stop the test, as back() on an empty log is undefined.
        ASSERT_FALSE(log.empty());
        // Only the last entry is compared, since the click may log other events, such as a focus
        // change, before the answer.
        EXPECT_EQ(log.back(), c.expected.back());
        EXPECT_TRUE(env->getChildren().empty()) << "the box and its modal screen are gone";
    }
}

TEST_F(MessageBox, AttributesChangeTheButtons)
{
    CGUIMessageBox* mb = box(EMBF_OK | EMBF_CANCEL);
    io::CAttributes* attrs = new io::CAttributes(driver);
    mb->serializeAttributes(attrs);
    EXPECT_TRUE(attrs->getAttributeAsBool("OkayButton"));
    EXPECT_TRUE(attrs->getAttributeAsBool("CancelButton"));
    EXPECT_FALSE(attrs->getAttributeAsBool("YesButton"));
    EXPECT_EQ(attrs->getAttributeAsStringW("MessageText"), core::stringw(L"Save the game?"));

    // Kept as a number, because loading the attributes removes the OK button.
    const s32 okLeft = left(mb->getOkButton());
    attrs->setAttribute("OkayButton", false);
    attrs->setAttribute("CancelButton", false);
    attrs->setAttribute("YesButton", true);
    attrs->setAttribute("NoButton", true);
    mb->deserializeAttributes(attrs);
    EXPECT_EQ(mb->getOkButton(), nullptr);
    EXPECT_EQ(mb->getCancelButton(), nullptr);
    ASSERT_NE(mb->getYesButton(), nullptr);
    // Two buttons replace two, so the row is as wide as before and Yes takes the place at 55.
    EXPECT_EQ(left(mb->getYesButton()), okLeft);
    EXPECT_EQ(mb->getChildren().size(), 4u) << "close button, text, Yes, No";

    IGUIElement* e = env->addGUIElement("messageBox");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getType(), EGUIET_MESSAGE_BOX);
    // The box from the factory gets its buttons from the same attributes.
    e->deserializeAttributes(attrs);
    EXPECT_NE(static_cast<CGUIMessageBox*>(e)->getNoButton(), nullptr);
    attrs->drop();
}
