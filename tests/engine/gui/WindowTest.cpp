/*
 * Drives windows and modal screens with simulated mouse input and compares their rectangles,
 * focus, event logs and draw calls with expected values. The fixture supplies the environment; run
 * feeds events and returns a log, while calls and drawn record the drawing of a lambda or of an
 * element, so expected pictures are put together from skin calls. Elements made with new are
 * dropped once they hang under a parent, which then keeps them alive; those made through the
 * environment are not dropped here.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIModalScreen.h"
#include "IGUIButton.h"
#include "IGUIFont.h"
#include "IGUIImage.h"
#include "IGUISkin.h"
#include "IGUIWindow.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

/// A parent that can veto closes and logs what reaches it.
class Holder : public IGUIElement {
public:
    Holder(IGUIEnvironment* env, IGUIElement* parent, const recti& r)
        : IGUIElement(EGUIET_ELEMENT, env, parent, 50, r)
    {
    }
    bool OnEvent(const SEvent& e) override
    {
        // The close event is counted before the answer, so a vetoed attempt counts too. Returning
        // true tells the window that the close was absorbed and it must stay; other events take
        // the normal path.
        if (e.EventType == EET_GUI_EVENT && e.GUIEvent.EventType == GUI_EVENT_CLOSED) {
            ++Closes;
            return Veto;
        }
        return IGUIElement::OnEvent(e);
    }
    bool Veto = false;
    int Closes = 0;
};

class Window : public WidgetTest {};

// The rectangle counts from the parent's corner, so the expected button positions do not depend on
// where the window lies.
recti rel(IGUIElement* e) { return e->getRelativePosition(); }

} // namespace

TEST_F(Window, ButtonsAtTheRightEdge)
{
    // Fixes the button width so that the rectangles below do not depend on the skin's default.
    env->getSkin()->setSize(EGDS_WINDOW_BUTTON_WIDTH, 15);
    IGUIWindow* win = env->addWindow(recti(0, 0, 100, 80), false, L"Title", nullptr, 7);
    // Laid out from the right edge inwards: 100 - 4 - 15 = 81 for the close button, then steps of
    // 15 + 2 to the left give 64 and 47. The two hidden buttons have their places as well.
    EXPECT_EQ(rel(win->getCloseButton()), recti(81, 3, 96, 18));
    EXPECT_EQ(rel(win->getMaximizeButton()), recti(64, 3, 79, 18));
    EXPECT_EQ(rel(win->getMinimizeButton()), recti(47, 3, 62, 18));
    EXPECT_TRUE(win->getCloseButton()->isVisible());
    EXPECT_FALSE(win->getMaximizeButton()->isVisible());
    EXPECT_FALSE(win->getMinimizeButton()->isVisible());
    for (IGUIButton* b : {win->getCloseButton(), win->getMaximizeButton(), win->getMinimizeButton()}) {
        EXPECT_TRUE(b->isSubElement());
        EXPECT_FALSE(b->isTabStop());
    }
    EXPECT_EQ(win->getCloseButton()->getToolTipText(),
              core::stringw(env->getSkin()->getDefaultText(EGDT_WINDOW_CLOSE)));
    EXPECT_TRUE(win->isTabGroup());
    EXPECT_TRUE(win->isTabStop());
    EXPECT_STREQ(win->getText(), L"Title");

    // Widening the window keeps the buttons at the right edge.
    win->setRelativePosition(recti(0, 0, 150, 80));
    EXPECT_EQ(rel(win->getCloseButton()), recti(131, 3, 146, 18));

    // Without a skin: 15 wide and plain tool tips.
    env->setSkin(nullptr);
    // A second window is needed, since this one is built while no skin is set. 200 - 4 - 15 gives
    // 181.
    IGUIWindow* bare = env->addWindow(recti(0, 0, 200, 80));
    EXPECT_EQ(rel(bare->getCloseButton()), recti(181, 3, 196, 18));
    EXPECT_EQ(bare->getCloseButton()->getToolTipText(), core::stringw(L"Close"));
    EXPECT_EQ(bare->getMaximizeButton()->getToolTipText(), core::stringw(L"Restore"));
    EXPECT_EQ(bare->getMinimizeButton()->getToolTipText(), core::stringw(L"Minimize"));
}

TEST_F(Window, DrawsBackgroundTitleAndButtons)
{
    IGUIWindow* win = env->addWindow(recti(20, 20, 220, 120), false, L"Options");
    IGUISkin* skin = env->getSkin();
    const recti abs(20, 20, 220, 120);
    recti title;
    // Besides drawing, the skin call returns the title bar's rectangle, which the caption below
    // needs, so it has to run first.
    const std::vector<DrawCall> background = calls(
        [&] { title = skin->draw3DWindowBackground(win, true, skin->getColor(EGDC_ACTIVE_BORDER), abs, &abs); });
    title.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
    title.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y);
    // Keeps the caption clear of the close button: its width plus five pixels come off the right
    // side.
    title.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
    const std::vector<DrawCall> caption = calls([&] {
        skin->getFont(EGDF_WINDOW)->draw(L"Options", title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &abs);
    });
    const std::vector<DrawCall> close = calls([&] { win->getCloseButton()->draw(); });
    ASSERT_FALSE(caption.empty());
    // The order matters as much as the content: background first, then the caption, then the
    // button. The two hidden buttons add no calls.
    EXPECT_EQ(drawn(win), background + caption + close);

    win->setText(L"");
    EXPECT_EQ(drawn(win), background + close);
}

TEST_F(Window, Dragging)
{
    Holder* holder = new Holder(env, env, recti(0, 0, 300, 200));
    holder->drop();
    IGUIWindow* win = env->addWindow(recti(10, 10, 110, 90), false, nullptr, holder, 7);

    // The window moves by the pointer's step, (+10, +5), so its corner goes from (10, 10) to (20,
    // 15) with the size kept.
    run({press(50, 50), moveTo(60, 55)});
    EXPECT_EQ(rel(win), recti(20, 15, 120, 95));
    // Onto the parent's border line: swallowed, no move.
    run({moveTo(300, 60), moveTo(0, 60)});
    EXPECT_EQ(rel(win), recti(20, 15, 120, 95));
    // Back inside: the step counts from the last accepted position.
    run({moveTo(61, 56)});
    // From (60, 55) to (61, 56) is one pixel each way. Had the refused moves counted, the window
    // would have jumped by the distance from (0, 60).
    EXPECT_EQ(rel(win), recti(21, 16, 121, 96));
    // The release ends the drag, so the move after it leaves the window where it is.
    run({release(61, 56), moveTo(100, 100)});
    EXPECT_EQ(rel(win), recti(21, 16, 121, 96));

    // Disabled: no drag.
    win->setEnabled(false);
    run({press(50, 50), moveTo(70, 70), release(70, 70)});
    EXPECT_EQ(rel(win), recti(21, 16, 121, 96));
}

TEST_F(Window, CloseUnlessVetoed)
{
    Holder* holder = new Holder(env, env, recti(0, 0, 300, 200));
    holder->drop();
    IGUIWindow* win = env->addWindow(recti(0, 0, 100, 80), false, nullptr, holder, 7);
    // Read while the window still exists; the same point is clicked again after the window is
    // gone.
    const recti closeAbs = win->getCloseButton()->getAbsolutePosition();
    const s32 x = closeAbs.getCenter().X, y = closeAbs.getCenter().Y;

    holder->Veto = true;
    run({press(x, y), release(x, y)});
    EXPECT_EQ(holder->Closes, 1);
    // Fatal on failure, because the second click makes sense only while the window is still there.
    ASSERT_EQ(holder->getChildren().size(), 1u) << "vetoed";

    // The window goes while its own button's click is being handled.
    holder->Veto = false;
    run({press(x, y), release(x, y)});
    // From here on win points to a removed element and must not be used.
    EXPECT_EQ(holder->Closes, 2);
    EXPECT_TRUE(holder->getChildren().empty());
    // Input afterwards reaches what lies behind.
    run({press(x, y), release(x, y)});
}

TEST_F(Window, FocusInsideBringsItToTheFront)
{
    IGUIWindow* a = env->addWindow(recti(0, 0, 100, 80), false, nullptr, nullptr, 1);
    IGUIButton* inA = env->addButton(recti(10, 30, 50, 50), a, 11);
    IGUIWindow* b = env->addWindow(recti(50, 0, 150, 80), false, nullptr, nullptr, 2);
    (void)b;
    // The last child is the front one, so the order of the children shows which window lies on
    // top.
    ASSERT_EQ(*env->getChildren().getLast(), (IGUIElement*)b);
    // The focus goes to a button inside the window, not to the window itself; the whole window
    // still has to come forward.
    env->setFocus(inA);
    EXPECT_EQ(*env->getChildren().getLast(), (IGUIElement*)a);
    // A press on a window's body brings it forward too.
    run({press(140, 60)});
    EXPECT_EQ(*env->getChildren().getLast(), (IGUIElement*)b);
}

TEST_F(Window, FactoryMakesAPlainWindow)
{
    IGUIElement* e = env->addGUIElement("window");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getType(), EGUIET_WINDOW);
    EXPECT_EQ(e->getParent(), (IGUIElement*)env);
    EXPECT_EQ(e->getRelativePosition(), recti(0, 0, 100, 100));
}

class ModalScreen : public WidgetTest {};

TEST_F(ModalScreen, AModalWindowSitsOnAScreenOverItsParent)
{
    // Placed clear of the dialog and around (350, 220), the point pressed below, so a click there
    // would reach it if the screen did not intervene.
    IGUIButton* behind = env->addButton(recti(300, 200, 400, 250), nullptr, 9);
    IGUIWindow* win = env->addWindow(recti(10, 10, 110, 90), true, L"Modal", nullptr, 7);
    // The window was added without a parent, yet it hangs under a screen put between it and the
    // environment.
    IGUIElement* screen = win->getParent();
    ASSERT_NE(screen, (IGUIElement*)env);
    EXPECT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
    EXPECT_EQ(screen->getParent(), (IGUIElement*)env);
    EXPECT_EQ(screen->getRelativePosition(), recti(0, 0, 480, 320));
    EXPECT_EQ(env->getFocus(), (IGUIElement*)win) << "the dialog takes the focus";

    // Input outside the dialog lands on the screen and is swallowed; the
    // focus may move to the screen but not out of it.
    EXPECT_EQ(run({press(350, 220), release(350, 220)}), Log{"lost:7"});
    EXPECT_EQ(env->getFocus(), screen);
    EXPECT_FALSE(env->setFocus(behind));
    EXPECT_EQ(env->getFocus(), screen);
    EXPECT_TRUE(env->setFocus(win));

    // Closing the dialog removes the screen; input reaches behind again.
    const recti close = win->getCloseButton()->getAbsolutePosition();
    run({press(close.getCenter().X, close.getCenter().Y), release(close.getCenter().X, close.getCenter().Y)});
    // The one child left is the button behind, so the screen went together with its dialog.
    ASSERT_EQ(env->getChildren().size(), 1u);
    EXPECT_EQ(run({press(350, 220), release(350, 220)}), (Log{"focused:9", "clicked:9"}));
}

TEST_F(ModalScreen, AnEmptyScreenHoldsNothingBack)
{
    // A GUI file can hold a modal screen without a dialog in it.
    IGUIButton* behind = env->addButton(recti(300, 200, 400, 250), nullptr, 9);
    // Added after the button and therefore in front of it, but without children it lets the press
    // through.
    IGUIElement* screen = env->addGUIElement("modalScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(run({press(350, 220), release(350, 220)}), (Log{"focused:9", "clicked:9"}));
    EXPECT_TRUE(env->setFocus(screen));
    EXPECT_TRUE(env->setFocus(behind)) << "the focus may leave an empty screen";
    EXPECT_EQ(env->getFocus(), (IGUIElement*)behind);
}

TEST_F(ModalScreen, Blink)
{
    IGUIElement* screen = env->addModalScreen(nullptr);
    IGUIButton* shown = env->addButton(recti(10, 10, 60, 30), screen, 1);
    IGUIButton* hidden = env->addButton(recti(100, 10, 160, 30), screen, 2);
    hidden->setVisible(false);
    IGUISkin* skin = env->getSkin();
    const recti all(0, 0, 480, 320);
    // The highlight is one pixel larger than the visible child on each side: (10, 10, 60, 30)
    // becomes (9, 9, 61, 31). The hidden child gets none.
    const std::vector<DrawCall> frame =
        calls([&] { skin->draw2DRectangle(screen, skin->getColor(EGDC_3D_HIGH_LIGHT), recti(9, 9, 61, 31), &all); });
    const std::vector<DrawCall> children = calls([&] { shown->draw(); });

    // The press lands at 10010, at the start of phase 143 (10010 / 70);
    // odd phases are lit, for 300 ms.
    os::Timer::setTime(10010);
    run({press(300, 300), release(300, 300)});
    // 10310 is the telling entry: 10310 / 70 is still the odd phase 147, so only the end of the
    // 300 ms turns the light off. 10080 and 10220 are dark because phases 144 and 146 are even.
    const struct {
        u32 time;
        bool lit;
    } frames[] = {{10010, true},  {10079, true},  {10080, false}, {10149, false}, {10150, true},
                  {10220, false}, {10290, true},  {10309, true},  {10310, false}, {10360, false}};
    for (const auto& f : frames) {
        os::Timer::setTime(f.time);
        EXPECT_EQ(drawn(screen), f.lit ? frame + children : children) << f.time;
    }

    // A second press restarts the 300 ms.
    os::Timer::setTime(10200);
    run({press(300, 300), release(300, 300)});
    // Phase 149 is odd, and 230 ms have passed since the second press; counted from the first
    // press the time would be long over.
    os::Timer::setTime(10430);
    EXPECT_EQ(drawn(screen), frame + children);

    // A press inside a child does not blink.
    os::Timer::setTime(20000);
    run({press(20, 20), release(20, 20)});
    // Phase 287 is odd and only 90 ms have passed, so a blink would show here if the press had
    // started one.
    os::Timer::setTime(20090);
    EXPECT_EQ(drawn(screen), children);

    env->setSkin(nullptr);
    EXPECT_TRUE(drawn(screen).empty());
}

TEST_F(ModalScreen, FollowsItsParentAndSavesNothing)
{
    IGUIElement* holder = env->addImage(recti(10, 10, 110, 60));
    IGUIElement* screen = env->addModalScreen(holder);
    // Gives the screen a child, so the empty attribute list below is not just that of an empty
    // screen.
    env->addButton(recti(0, 0, 10, 10), screen);
    EXPECT_EQ(screen->getRelativePosition(), recti(0, 0, 100, 50));
    // The new size is 200 x 150, and the screen has to follow without being touched itself.
    holder->setRelativePosition(recti(10, 10, 210, 160));
    EXPECT_EQ(screen->getRelativePosition(), recti(0, 0, 200, 150));
    EXPECT_EQ(screen->getAbsolutePosition(), recti(10, 10, 210, 160));

    io::IAttributes* attrs = new io::CAttributes(driver);
    screen->serializeAttributes(attrs);
    EXPECT_EQ(attrs->getAttributeCount(), 0u);
    attrs->drop();
}
