/*
 * Feeds finger events into a touch tracker and checks which callbacks a recording view receives,
 * with which touches and phases. A finger number lives from its down to its lift or cancellation,
 * and in between it is tied to one touch object, which the tests identify by address. Each
 * callback appends a snapshot to the view's list, so the tests read the history afterwards by
 * index. Moves and lifts of fingers that are not down return false and add no snapshot.
 */
#include "UITouch.h"
#include "UIView.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using host::UITouch;
using host::UITouchPhase;

/// A view that records what each touch callback saw.
struct RecordingView : host::UIView {
    // Phase and position are copied out during the callback because later events change the same
    // touch object; reading through the pointer afterwards would give its newest state.
    struct Seen {
        const char* callback;
        std::vector<std::pair<UITouch*, UITouchPhase>> all;
        std::vector<host::CGPoint> points;
    };
    std::vector<Seen> seen;

    void record(const char* name, host::UIEvent* e)
    {
        Seen s{name, {}, {}};
        // Iterates all touches of the event, not just the changed set the callbacks ignore, so
        // stationary fingers are recorded too. The tests index the result by the order in which
        // the fingers went down.
        for (UITouch* t : e->allTouches()) {
            s.all.push_back({t, t->phase()});
            s.points.push_back(t->locationInView(this));
        }
        seen.push_back(s);
    }
    void touchesBeganWithEvent(const host::UITouchSet&, host::UIEvent* e) override { record("began", e); }
    void touchesMovedWithEvent(const host::UITouchSet&, host::UIEvent* e) override { record("moved", e); }
    void touchesEndedWithEvent(const host::UITouchSet&, host::UIEvent* e) override { record("ended", e); }
    void touchesCancelledWithEvent(const host::UITouchSet&, host::UIEvent* e) override { record("cancelled", e); }
};

TEST(TouchTracker, ChangedFingerTakesItsPhaseAndEveryOtherFingerIsStationary)
{
    RecordingView view;
    // Needed for the second finger: without it the tracker refuses a further down on this view.
    view.setMultipleTouchEnabled(true);
    host::TouchTracker tracker;
    ASSERT_TRUE(tracker.fingerDown(7, {10, 20}, &view));
    ASSERT_TRUE(tracker.fingerDown(8, {30, 40}, &view));
    ASSERT_TRUE(tracker.fingerMoved(7, {11, 21}, &view));
    ASSERT_TRUE(tracker.fingerUp(8, {31, 41}, &view, false));
    ASSERT_TRUE(tracker.fingerUp(7, {12, 22}, &view, true));
    ASSERT_EQ(view.seen.size(), 5u);

    // Finger 7 is the only touch in the first event; finger 8 is the second entry of the second
    // event. These addresses then identify the two fingers in the expected table.
    UITouch* a = view.seen[0].all[0].first;
    UITouch* b = view.seen[1].all[1].first;
    EXPECT_NE(a, b);
    struct Expect {
        const char* callback;
        std::vector<std::pair<UITouch*, UITouchPhase>> all;
    } expected[] = {
        {"began", {{a, host::UITouchPhaseBegan}}},
        {"began", {{a, host::UITouchPhaseStationary}, {b, host::UITouchPhaseBegan}}},
        {"moved", {{a, host::UITouchPhaseMoved}, {b, host::UITouchPhaseStationary}}},
        {"ended", {{a, host::UITouchPhaseStationary}, {b, host::UITouchPhaseEnded}}},
        {"cancelled", {{a, host::UITouchPhaseCancelled}}},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(view.seen[i].callback, expected[i].callback) << i;
        EXPECT_EQ(view.seen[i].all, expected[i].all) << i;
    }
    // In the move event finger 7 is at its new x of 11, while finger 8 still reports the y of 40
    // from its down.
    EXPECT_FLOAT_EQ(view.seen[2].points[0].x, 11);
    EXPECT_FLOAT_EQ(view.seen[2].points[1].y, 40);
    EXPECT_EQ(tracker.activeCount(), 0u);
}

TEST(TouchTracker, UnknownFingersAndSecondFingersOfASingleTouchViewAreDropped)
{
    RecordingView view;
    host::TouchTracker tracker;
    EXPECT_FALSE(tracker.fingerMoved(1, {0, 0}, &view));
    EXPECT_FALSE(tracker.fingerUp(1, {0, 0}, &view, false));
    EXPECT_TRUE(tracker.fingerDown(1, {0, 0}, &view));
    EXPECT_FALSE(tracker.fingerDown(1, {0, 0}, &view)) << "same finger twice";
    EXPECT_FALSE(tracker.fingerDown(2, {0, 0}, &view)) << "view without multiple touches";
    // Only the first accepted down produced a callback; the four refused calls left no trace in
    // the view.
    EXPECT_EQ(view.seen.size(), 1u);
}

TEST(TouchTracker, IdentityOfALiftedFingerIsNotReusedSoon)
{
    RecordingView view;
    view.setMultipleTouchEnabled(true);
    host::TouchTracker tracker;
    std::set<UITouch*> seen;
    // Thirty quick taps: every one is a different touch object.
    for (int i = 0; i < 30; ++i) {
        tracker.fingerDown(i, {0, 0}, &view);
        // Just one finger is down at a time, so the last touch of the last event is the one just
        // begun. The set compares addresses, so a touch object reused within the thirty taps would
        // bring the count below 30.
        seen.insert(view.seen.back().all.back().first);
        tracker.fingerUp(i, {0, 0}, &view, false);
    }
    EXPECT_EQ(seen.size(), 30u);
}

// A view presented or dismissed takes the screen from the fingers down: the
// view they were on hears them all cancelled at once, their later moves and
// lifts reach no one, and a finger put down again is a new touch.
TEST(TouchTracker, CancellingAllEndsEveryFingerDownForGood)
{
    RecordingView view;
    view.setMultipleTouchEnabled(true);
    host::TouchTracker tracker;
    ASSERT_TRUE(tracker.fingerDown(1, {10, 20}, &view));
    ASSERT_TRUE(tracker.fingerDown(2, {30, 40}, &view));
    UITouch* a = view.seen[1].all[0].first;
    UITouch* b = view.seen[1].all[1].first;
    tracker.cancelAll(&view);
    // Two downs and one cancellation make three: both touches arrive cancelled in a single
    // callback, not one callback each.
    ASSERT_EQ(view.seen.size(), 3u);
    EXPECT_STREQ(view.seen[2].callback, "cancelled");
    EXPECT_EQ(view.seen[2].all, (std::vector<std::pair<UITouch*, UITouchPhase>>{
                                    {a, host::UITouchPhaseCancelled}, {b, host::UITouchPhaseCancelled}}));
    EXPECT_EQ(tracker.activeCount(), 0u);

    EXPECT_FALSE(tracker.fingerMoved(1, {11, 21}, &view));
    EXPECT_FALSE(tracker.fingerUp(2, {31, 41}, &view, false));
    tracker.cancelAll(&view);
    EXPECT_EQ(view.seen.size(), 3u) << "nothing down, nothing cancelled";
    ASSERT_TRUE(tracker.fingerDown(1, {12, 22}, &view));
    ASSERT_EQ(view.seen.size(), 4u);
    EXPECT_STREQ(view.seen[3].callback, "began");
    ASSERT_EQ(view.seen[3].all.size(), 1u);
    EXPECT_NE(view.seen[3].all[0].first, a) << "a new touch";
}

// A lift that dismisses a view (a tapped link closing it) ends as a lift;
// only the other fingers down are cancelled.
TEST(TouchTracker, TheLiftThatCancelsAllEndsAsALift)
{
    // Calls back into the tracker while its fingerUp is still running, so the tracker must cope
    // with its list of active touches being emptied during its own callback.
    struct DismissingView : RecordingView {
        host::TouchTracker* tracker = nullptr;
        void touchesEndedWithEvent(const host::UITouchSet& touches, host::UIEvent* e) override
        {
            // Recorded before cancelling, because cancelAll delivers its callback at once and
            // "cancelled" would otherwise come ahead of "ended".
            RecordingView::touchesEndedWithEvent(touches, e);
            tracker->cancelAll(this);
        }
    } view;
    view.setMultipleTouchEnabled(true);
    host::TouchTracker tracker;
    // Must be set before any finger is lifted, since the ended callback dereferences it.
    view.tracker = &tracker;
    ASSERT_TRUE(tracker.fingerDown(1, {10, 20}, &view));
    ASSERT_TRUE(tracker.fingerDown(2, {30, 40}, &view));
    UITouch* a = view.seen[1].all[0].first;
    UITouch* b = view.seen[1].all[1].first;
    ASSERT_TRUE(tracker.fingerUp(2, {30, 40}, &view, false));
    ASSERT_EQ(view.seen.size(), 4u);
    EXPECT_STREQ(view.seen[2].callback, "ended");
    EXPECT_STREQ(view.seen[3].callback, "cancelled");
    // Only finger 1 is listed: the lifted finger must already be out of the active touches when
    // cancelAll runs, or it would be cancelled as well.
    EXPECT_EQ(view.seen[3].all, (std::vector<std::pair<UITouch*, UITouchPhase>>{{a, host::UITouchPhaseCancelled}}));
    // Reads the touch itself, not a snapshot, so the object has to outlive its lift and keep the
    // ended phase through the cancellation.
    EXPECT_EQ(b->phase(), host::UITouchPhaseEnded);
    EXPECT_EQ(tracker.activeCount(), 0u);
    EXPECT_FALSE(tracker.fingerUp(1, {10, 20}, &view, false));
}

} // namespace
