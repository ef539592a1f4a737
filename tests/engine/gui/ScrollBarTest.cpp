/*
 * Drives a CGUIScrollBar with setters, synthetic input and a hand-moved clock, then checks its
 * position, the events it sends and the draws it issues. Expected drawings are not spelled out as
 * rectangles: they are recorded by calling the skin and the arrow buttons directly and compared
 * with what the bar itself logs. Drawing also has side effects here, since it places the thumb and
 * advances a held press on the tray. The mouse tests therefore draw the bar before they press.
 */
#include <gtest/gtest.h>

#include "CAttributes.h"
#include "CGUIScrollBar.h"
#include "IGUIButton.h"
#include "IGUISkin.h"
#include "WidgetTestKit.h"

using namespace zoz;
using namespace zoz::gui;
using namespace guitest;
using core::recti;

namespace {

// The time source is a plain function and cannot reach the fixture, so the fake time lives at file
// level. Tests advance it by hand.
u32 realNow = 0;
u32 readRealNow(void*) { return realNow; }

class ScrollBar : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Each test starts from the same time, set before the source is installed so that no value
        // left by an earlier test is read.
        realNow = 5000;
        os::Timer::setRealTimeSource(&readRealNow);
    }
    void TearDown() override
    {
        // The timer's source is global and would otherwise outlive the fixture.
        os::Timer::setRealTimeSource(nullptr);
        WidgetTest::TearDown();
    }

    /// A horizontal bar 100 x 14 at (10, 10): the arrows take 14 pixels at
    /// each end and the thumb travels over 58.
    CGUIScrollBar* horizontal()
    {
        // The id 5 is what shows up in the logs as "scrolled:5" or "focused:5". The cast gives
        // access to the arrow buttons and the thumb rectangle.
        return static_cast<CGUIScrollBar*>(env->addScrollBar(true, recti(10, 10, 110, 24), nullptr, 5));
    }
};

} // namespace

TEST_F(ScrollBar, ThumbAndTrayDrawing)
{
    CGUIScrollBar* bar = horizontal();
    IGUISkin* skin = env->getSkin();
    const recti abs(10, 10, 110, 24);
    // Builds the log in painting order: tray, thumb, then the two arrows on top. A null thumb
    // stands for a bar that shows none.
    const auto expected = [&](const recti* thumb) {
        std::vector<DrawCall> c =
            calls([&] { skin->draw2DRectangle(bar, skin->getColor(EGDC_SCROLLBAR), abs, &abs); });
        if (thumb)
            c = c + calls([&] { skin->draw3DButtonPaneStandard(bar, *thumb, &abs); });
        return c + calls([&] {
                   bar->getUpButton()->draw();
                   bar->getDownButton()->draw();
               });
    };

    // Position 50 of 100: draw position trunc(7 + 29) = 36, the thumb spans
    // 43 to 57 from the bar's left edge.
    bar->setPos(50);
    const recti thumb50(53, 10, 67, 24);
    EXPECT_EQ(drawn(bar), expected(&thumb50));
    EXPECT_EQ(bar->getThumbRect(), thumb50);

    // The thumb's left edge is 17 + trunc(7 + 0.58 * pos). Position 1 gives trunc(7.58) = 7 and
    // still 24, position 2 gives trunc(8.16) = 8 and so 25. The values -20 and 250 are clamped to
    // 0 and 100 first.
    const struct {
        s32 pos;
        s32 left;
    } positions[] = {{0, 24}, {100, 82}, {-20, 24}, {250, 82}, {1, 24}, {2, 25}};
    for (const auto& p : positions) {
        bar->setPos(p.pos);
        const recti thumb(p.left, 10, p.left + 14, 24);
        EXPECT_EQ(drawn(bar), expected(&thumb)) << p.pos;
    }

    // Max 0 (or below) hides the thumb and disables the arrows.
    for (s32 max : {0, -5}) {
        // Each round starts again from a usable range and a nonzero position, so the zeros checked
        // below must come from setMax(max).
        bar->setMax(100);
        bar->setPos(40);
        bar->setMax(max);
        EXPECT_EQ(bar->getMax(), 0);
        EXPECT_EQ(bar->getPos(), 0);
        EXPECT_FALSE(bar->getUpButton()->isEnabled());
        EXPECT_FALSE(bar->getDownButton()->isEnabled());
        EXPECT_EQ(drawn(bar), expected(nullptr)) << max;
    }
    bar->setMax(10);
    EXPECT_TRUE(bar->getUpButton()->isEnabled());

    // Without a skin nothing at all is drawn, not even the arrows.
    env->setSkin(nullptr);
    EXPECT_TRUE(drawn(bar).empty());
}

TEST_F(ScrollBar, ArrowButtonsLayout)
{
    // Arrows are squares whose side is the bar's thickness: a bar 100 x 14 has its second arrow at
    // 100 - 14 = 86, one 16 x 120 at 120 - 16 = 104.
    const struct {
        bool horizontal;
        recti rect;
        recti up;
        recti down;
    } cases[] = {
        {true, recti(0, 0, 100, 14), recti(0, 0, 14, 14), recti(86, 0, 100, 14)},
        {false, recti(0, 0, 16, 120), recti(0, 0, 16, 16), recti(0, 104, 16, 120)},
    };
    for (const auto& c : cases) {
        CGUIScrollBar* bar = static_cast<CGUIScrollBar*>(env->addScrollBar(c.horizontal, c.rect));
        EXPECT_EQ(bar->getUpButton()->getRelativePosition(), c.up);
        EXPECT_EQ(bar->getDownButton()->getRelativePosition(), c.down);
        for (IGUIButton* b : {bar->getUpButton(), bar->getDownButton()}) {
            EXPECT_TRUE(b->isSubElement());
            EXPECT_FALSE(b->isTabStop());
            EXPECT_EQ(b->getParent(), bar);
        }
        EXPECT_TRUE(bar->isTabStop());

        // The arrows stay at the ends when the bar grows.
        recti grown = c.rect;
        // The bar grows in length and thickness together, so the arrow must be resized as well as
        // moved: 100 x 14 becomes 120 x 34 and the second arrow spans 86 to 120.
        grown.LowerRightCorner += core::position2di(20, 20);
        bar->setRelativePosition(grown);
        const s32 w = grown.getWidth(), h = grown.getHeight();
        EXPECT_EQ(bar->getDownButton()->getRelativePosition(),
                  c.horizontal ? recti(w - h, 0, w, h) : recti(0, h - w, w, h));
    }
}

TEST_F(ScrollBar, SettersClamp)
{
    IGUIScrollBar* bar = horizontal();
    EXPECT_EQ(bar->getMax(), 100);
    EXPECT_EQ(bar->getSmallStep(), 10);
    EXPECT_EQ(bar->getLargeStep(), 50);
    // Steps of zero or less leave the defaults 10 and 50 in force.
    bar->setSmallStep(0);
    bar->setLargeStep(-1);
    EXPECT_EQ(bar->getSmallStep(), 10);
    EXPECT_EQ(bar->getLargeStep(), 50);
    bar->setSmallStep(3);
    bar->setLargeStep(7);
    EXPECT_EQ(bar->getSmallStep(), 3);
    EXPECT_EQ(bar->getLargeStep(), 7);
    // Lowering the maximum below the current position pulls the position down with it, here from
    // 80 to 60.
    bar->setPos(80);
    bar->setMax(60);
    EXPECT_EQ(bar->getPos(), 60);
    EXPECT_EQ(receiver.Log, Log{}) << "setters send nothing";
}

TEST_F(ScrollBar, KeysWheelAndArrows)
{
    // Keys report only when the position changes. Two page downs from 60 reach 110, clamped to
    // 100, and the second one finds nothing to move, so there is one event. The arrow keys go 50,
    // 60, 70, 60 and report three times. A wheel value of -2 moves two small steps, 2 * 10 = 20.
    const struct {
        const char* name;
        s32 start;
        std::vector<Input> inputs;
        Log expected;
        s32 end;
    } cases[] = {
        {"home at 0", 0, {keyDown(KEY_HOME)}, {}, 0},
        {"end", 0, {keyDown(KEY_END)}, {"scrolled:5"}, 100},
        {"home", 30, {keyDown(KEY_HOME)}, {"scrolled:5"}, 0},
        {"page down twice, clamped", 60, {keyDown(KEY_NEXT), keyDown(KEY_NEXT)}, {"scrolled:5"}, 100},
        {"page up", 60, {keyDown(KEY_PRIOR)}, {"scrolled:5"}, 10},
        {"arrows", 50, {keyDown(KEY_RIGHT), keyDown(KEY_DOWN), keyDown(KEY_LEFT)},
         {"scrolled:5", "scrolled:5", "scrolled:5"}, 60},
        {"up at 0", 0, {keyDown(KEY_UP)}, {}, 0},
        {"key releases ignored", 50, {keyUp(KEY_END)}, {}, 50},
        {"other keys", 50, {keyDown(KEY_KEY_A)}, {}, 50},
        // A positive wheel value moves toward 0 and always reports.
        {"wheel at 0", 0, {wheel(50, 17, 1.f)}, {"scrolled:5"}, 0},
        {"wheel down", 0, {wheel(50, 17, -2.f)}, {"scrolled:5"}, 20},
        // Arrow clicks always report and go no further.
        {"up arrow at 0", 0, {press(15, 15), release(15, 15)}, {"lost:5", "focused:-1", "scrolled:5"}, 0},
        {"down arrow", 0, {press(100, 15), release(100, 15)}, {"lost:5", "focused:-1", "scrolled:5"}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's bar, so that one bar with id 5 is left to answer. Clicking
        // an arrow moves the focus to that button, whose id is -1, which explains the "lost:5" and
        // "focused:-1" entries.
        env->clear();
        IGUIScrollBar* bar = horizontal();
        bar->setPos(c.start);
        env->setFocus(bar);
        EXPECT_EQ(run(c.inputs), c.expected);
        EXPECT_EQ(bar->getPos(), c.end);
    }

    // The wheel needs the focus; a disabled bar takes nothing.
    env->clear();
    IGUIScrollBar* bar = horizontal();
    EXPECT_EQ(run({wheel(50, 17, -1.f)}), Log{});
    env->setFocus(bar);
    bar->setEnabled(false);
    EXPECT_EQ(run({keyDown(KEY_END), wheel(50, 17, -1.f)}), Log{});
    EXPECT_EQ(bar->getPos(), 0);
}

TEST_F(ScrollBar, DraggingTheThumb)
{
    // The press at x = 31 hits the middle of the thumb and only takes the focus; the move after it
    // scrolls. In the track formula, 21 is one arrow (14) plus half a thumb (7).
    CGUIScrollBar* bar = horizontal();
    drawn(bar); // places the thumb at 24..38

    // x = 60 is (50 - 21) / 58 of the track: position 50.
    EXPECT_EQ(run({press(31, 17), moveTo(60, 17)}), (Log{"focused:5", "scrolled:5"}));
    EXPECT_EQ(bar->getPos(), 50);
    // Far outside the bar the thumb still follows, clamped.
    EXPECT_EQ(run({moveTo(400, 17)}), Log{"scrolled:5"});
    EXPECT_EQ(bar->getPos(), 100);
    EXPECT_EQ(run({release(400, 17)}), Log{});
    // Moves after the release pass on.
    EXPECT_EQ(run({moveTo(31, 17)}), Log{});
    EXPECT_EQ(bar->getPos(), 100);
}

TEST_F(ScrollBar, HoldingOnTheTraySteps)
{
    CGUIScrollBar* bar = horizontal();
    bar->setLargeStep(30);
    drawn(bar);

    // x = 99 is beyond the end: the target is trunc(68 / 58 * 100) = 117.
    EXPECT_EQ(run({press(95, 17)}), Log{"focused:5"});
    EXPECT_EQ(bar->getPos(), 0) << "the press alone does not move";

    // A step needs more than 200 clock units since the last one: after the step to 30, two frames
    // of 100 make exactly 200 and do nothing, and one unit more steps to 60. From 90 the bar stops
    // at 100, and the last frame is silent because nothing moves.
    const struct {
        u32 advance;
        s32 pos;
        bool reported;
    } frames[] = {
        {201, 30, true}, {100, 30, false}, {100, 30, false}, {1, 60, true},
        {201, 90, true}, {201, 100, true}, {201, 100, false},
    };
    for (const auto& f : frames) {
        realNow += f.advance;
        // Stepping happens inside the draw, so the log is emptied first to show this frame's event
        // alone.
        receiver.Log.clear();
        drawn(bar);
        EXPECT_EQ(bar->getPos(), f.pos) << realNow;
        EXPECT_EQ(receiver.Log, f.reported ? Log{"scrolled:5"} : Log{}) << realNow;
    }

    // Released away from the thumb (last drawn at 82..96): stepping stops.
    bar->setPos(0);
    run({release(50, 17)});
    realNow += 1000;
    drawn(bar);
    EXPECT_EQ(bar->getPos(), 0);

    // Within one large step of the target the thumb lands on it; losing
    // the focus ends the hold.
    bar->setLargeStep(50);
    drawn(bar);
    run({press(60, 17)}); // target 50; the thumb is at 24..38
    realNow += 201;
    drawn(bar);
    EXPECT_EQ(bar->getPos(), 50);
    // Back at 0, a hold that was still active would carry the thumb to 50 again on the next draw.
    bar->setPos(0);
    env->removeFocus(bar);
    realNow += 201;
    drawn(bar);
    EXPECT_EQ(bar->getPos(), 0);
}

TEST_F(ScrollBar, AttributesAndFactory)
{
    IGUIScrollBar* bar = horizontal();
    // All four values differ from the defaults (100, 0, 10, 50), so the copy can only get them
    // from the attributes.
    bar->setMax(40);
    bar->setPos(25);
    bar->setSmallStep(2);
    bar->setLargeStep(9);
    io::CAttributes* attrs = new io::CAttributes(driver);
    bar->serializeAttributes(attrs);

    IGUIElement* e = env->addGUIElement("scrollBar");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getType(), EGUIET_SCROLL_BAR);
    CGUIScrollBar* copy = static_cast<CGUIScrollBar*>(e);
    copy->deserializeAttributes(attrs);
    EXPECT_EQ(copy->getMax(), 40);
    EXPECT_EQ(copy->getPos(), 25);
    EXPECT_EQ(copy->getSmallStep(), 2);
    EXPECT_EQ(copy->getLargeStep(), 9);
    // The factory's bar is vertical; the file makes it horizontal and the
    // arrows move to the ends.
    EXPECT_EQ(copy->getDownButton()->getRelativePosition(), recti(86, 0, 100, 14));
    // Still just the two arrows: reading the attributes must not add a second pair.
    EXPECT_EQ(copy->getChildren().size(), 2u);
    attrs->drop();
}
