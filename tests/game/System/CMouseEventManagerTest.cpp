/*
 * Feeds presses, moves, lifts and cancels into a touch event queue, then checks what the queries
 * find in it. A query matches on the kind of event plus a touch identity, a rectangle or both, and
 * returns the newest match or null; isUnClicked answers just yes or no. GetEvent reads by index
 * with the oldest event at 0. The last position is held in static members, not in a queue object,
 * so it is shared between queues and outlives Clear.
 */
#include "CMouseEventManager.h"

#include "rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Rect = zoz::core::rect<int>;

// Gives a stable, distinct address to stand for a touch. The queue is only asked to compare these
// pointers, so the bytes behind them carry no meaning. n must be 0-7, the size of the array.
void* finger(int n)
{
    static char fingers[8];
    return &fingers[n];
}

TEST(CMouseEventManager, EmptyQueueMatchesNothing)
{
    CMouseEventManager queue;
    const Rect screen(0, 0, 480, 320);
    EXPECT_EQ(nullptr, queue.isClicked());
    EXPECT_FALSE(queue.isUnClicked(finger(0)));
    EXPECT_EQ(nullptr, queue.isMoved(finger(0)));
    EXPECT_EQ(nullptr, queue.isRegionClicked(&screen));
    EXPECT_EQ(nullptr, queue.isRegionMoved(&screen));
    EXPECT_EQ(nullptr, queue.isRegionMoved(&screen, finger(0)));
    EXPECT_EQ(nullptr, queue.isRegionUnClicked(&screen, finger(0)));
}

TEST(CMouseEventManager, RectanglesIncludeAllFourEdges)
{
    // The bounds are inclusive: with x from 10 to 100, a touch at 100 is inside and one at 101 is
    // outside.
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        { 10, 20, true },   { 100, 200, true }, { 10, 200, true }, { 100, 20, true },
        { 55, 110, true },  { 9, 20, false },   { 10, 19, false }, { 101, 200, false },
        { 100, 201, false }, { -10, -10, false },
    };
    const Rect region(10, 20, 100, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // A new queue for each point, as an inside point left over from an earlier case would
        // still match the queries.
        CMouseEventManager queue;
        // One event of each kind at the same point lets the four region queries be held to the
        // same edge rule.
        queue.PadTouchEvent(c.x, c.y, finger(0));
        queue.PadMoveEvent(c.x, c.y, finger(0));
        queue.PadUntouchEvent(c.x, c.y, finger(0));
        EXPECT_EQ(c.inside, queue.isRegionClicked(&region) != nullptr);
        EXPECT_EQ(c.inside, queue.isRegionMoved(&region) != nullptr);
        EXPECT_EQ(c.inside, queue.isRegionMoved(&region, finger(0)) != nullptr);
        EXPECT_EQ(c.inside, queue.isRegionUnClicked(&region, finger(0)) != nullptr);
    }
}

TEST(CMouseEventManager, QueriesMatchKindAndIdentityNewestFirst)
{
    CMouseEventManager queue;
    const Rect screen(0, 0, 480, 320);
    queue.PadTouchEvent(10, 10, finger(0));
    queue.PadMoveEvent(20, 20, finger(0));
    queue.PadTouchEvent(30, 30, finger(1));
    queue.PadMoveEvent(40, 40, finger(0));
    queue.PadCancelEvent(50, 50, finger(2));

    ASSERT_NE(nullptr, queue.isClicked());
    // The press of finger 1 at 30 came after that of finger 0 at 10, so it wins, although a move
    // and a cancel were queued later.
    EXPECT_EQ(30, queue.isClicked()->x);
    EXPECT_EQ(finger(1), queue.isClicked()->pTouch);
    EXPECT_EQ(30, queue.isRegionClicked(&screen)->y);

    ASSERT_NE(nullptr, queue.isMoved(finger(0)));
    EXPECT_EQ(40, queue.isMoved(finger(0))->x);
    // Finger 1 has only gone down, and a press does not count as a move.
    EXPECT_EQ(nullptr, queue.isMoved(finger(1)));
    EXPECT_EQ(40, queue.isRegionMoved(&screen)->x);
    // Leaves out the move to (40, 40), so the search must pass over the newest move and go on to
    // the older one at (20, 20).
    const Rect early(0, 0, 25, 25);
    EXPECT_EQ(20, queue.isRegionMoved(&early, finger(0))->x);
    EXPECT_EQ(nullptr, queue.isRegionMoved(&early, finger(1)));

    // Lifts and cancels both count as letting go; a touch-down or move does not.
    EXPECT_TRUE(queue.isUnClicked(finger(2)));
    EXPECT_FALSE(queue.isUnClicked(finger(0)));
    EXPECT_FALSE(queue.isUnClicked(finger(1)));
    EXPECT_FALSE(queue.isUnClicked(nullptr));
    queue.PadUntouchEvent(60, 60, finger(0));
    EXPECT_TRUE(queue.isUnClicked(finger(0)));
    EXPECT_EQ(60, queue.isRegionUnClicked(&screen, finger(0))->x);
    EXPECT_EQ(50, queue.isRegionUnClicked(&screen, finger(2))->x);
    // The cancel of finger 2 was at (50, 50), outside this rectangle, so the identity alone is not
    // enough.
    EXPECT_EQ(nullptr, queue.isRegionUnClicked(&early, finger(2)));

    // Events keep their own type and the order they were sent in, even though the let-go queries
    // treat a cancel and a lift alike.
    EXPECT_EQ(CMouseEventManager::TOUCH_CANCEL, queue.GetEvent(4)->type);
    EXPECT_EQ(CMouseEventManager::TOUCH_UP, queue.GetEvent(5)->type);
}

// A frame's queue past 30 events: a touch-down, lift or cancel is always
// kept; a move takes the place of its finger's older move, so each finger's
// newest position stays and the queue keeps to 30 while moves arrive.
TEST(CMouseEventManager, AFullQueueKeepsEveryPressAndLiftAndEachFingersNewestMove)
{
    enum { DOWN = CMouseEventManager::TOUCH_DOWN, UP = CMouseEventManager::TOUCH_UP,
           MOVE = CMouseEventManager::TOUCH_MOVE, CANCEL = CMouseEventManager::TOUCH_CANCEL };
    struct Event {
        int type, finger, x;
    };
    struct Case {
        const char* name;
        std::vector<Event> sent;
        std::vector<Event> kept; // the queue's last events, oldest first
        int count;
    };
    // One press and 40 moves. The press and moves 1-29 fill the queue to 30; from then on each
    // move replaces the one before it, which leaves the press, moves 1-28 and move 40.
    std::vector<Event> stick{{DOWN, 0, 0}};
    for (int i = 1; i <= 40; ++i)
        stick.push_back({MOVE, 0, i});
    auto with = [](std::vector<Event> events, std::vector<Event> more) {
        events.insert(events.end(), more.begin(), more.end());
        return events;
    };
    // The counts are 30 after the stick plus one for each later press, lift or cancel, as later
    // moves add nothing: 30 + 3 = 33 in the second case and 30 + 2 = 32 in the third. In the third
    // case move 40 also stays, being the finger's last position before its lift, while 43 gives
    // way to 44.
    const Case cases[] = {
        {"one finger moved 40 times, then lifted", with(stick, {{UP, 0, 41}}),
         {{MOVE, 0, 40}, {UP, 0, 41}}, 31},
        {"a second finger goes down, moves and lifts in the full queue",
         with(stick, {{DOWN, 1, 100}, {MOVE, 1, 101}, {MOVE, 0, 50}, {MOVE, 1, 102}, {UP, 1, 103}, {CANCEL, 0, 51}}),
         {{MOVE, 0, 28}, {DOWN, 1, 100}, {MOVE, 0, 50}, {MOVE, 1, 102}, {UP, 1, 103}, {CANCEL, 0, 51}}, 33},
        {"a finger lifts, goes down again and moves",
         with(stick, {{UP, 0, 41}, {DOWN, 0, 42}, {MOVE, 0, 43}, {MOVE, 0, 44}}),
         {{MOVE, 0, 40}, {UP, 0, 41}, {DOWN, 0, 42}, {MOVE, 0, 44}}, 32},
        {"40 taps of fingers in turn", {}, {}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Event> sent = c.sent;
        std::vector<Event> kept = c.kept;
        if (sent.empty())
            for (int i = 0; i < 40; ++i) {
                // The remainder keeps the finger within the 8 that exist. The last round, i = 39,
                // is finger 7 with x 78 and 79, which are the two events expected at the end.
                sent.push_back({DOWN, i % 8, 2 * i});
                sent.push_back({UP, i % 8, 2 * i + 1});
                kept = {{DOWN, 7, 78}, {UP, 7, 79}};
            }
        CMouseEventManager queue;
        for (const Event& e : sent) {
            switch (e.type) {
            case DOWN: queue.PadTouchEvent(e.x, 7, finger(e.finger)); break;
            case UP: queue.PadUntouchEvent(e.x, 7, finger(e.finger)); break;
            case MOVE: queue.PadMoveEvent(e.x, 7, finger(e.finger)); break;
            case CANCEL: queue.PadCancelEvent(e.x, 7, finger(e.finger)); break;
            }
            // The shared position follows every kind of event, including moves that replace an
            // older one.
            EXPECT_EQ(e.x, CMouseEventManager::x);
        }
        // Must hold before the indexes below are worked out from the count; a failure here leaves
        // the whole test, so later cases do not run.
        ASSERT_EQ(c.count, queue.GetEventCount());
        int downs = 0, lifts = 0;
        for (int i = 0; i < queue.GetEventCount(); ++i) {
            downs += queue.GetEvent(i)->type == DOWN;
            lifts += queue.GetEvent(i)->type == UP || queue.GetEvent(i)->type == CANCEL;
        }
        int sentDowns = 0, sentLifts = 0;
        for (const Event& e : sent) {
            sentDowns += e.type == DOWN;
            sentLifts += e.type == UP || e.type == CANCEL;
        }
        EXPECT_EQ(sentDowns, downs);
        EXPECT_EQ(sentLifts, lifts);
        // Lines the expected tail up with the end of the queue: 33 events and 6 expected ones
        // start the comparison at index 27.
        const int first = queue.GetEventCount() - static_cast<int>(kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(i);
            const CMouseEventManager::TouchEvent* e = queue.GetEvent(first + static_cast<int>(i));
            EXPECT_EQ(kept[i].type, e->type);
            EXPECT_EQ(finger(kept[i].finger), e->pTouch);
            EXPECT_EQ(kept[i].x, e->x);
        }
    }
}

TEST(CMouseEventManager, ClearEmptiesTheQueueButKeepsTheLastPosition)
{
    CMouseEventManager queue;
    queue.PadTouchEvent(5, 6, finger(0));
    queue.PadTouchEvent(7, 8, finger(1));
    queue.Clear();
    EXPECT_EQ(0, queue.GetEventCount());
    EXPECT_EQ(nullptr, queue.isClicked());
    EXPECT_EQ(7, CMouseEventManager::x);
    EXPECT_EQ(8, CMouseEventManager::y);

    queue.PadMoveEvent(9, 10, finger(2)); // overwrites from index 0
    EXPECT_EQ(1, queue.GetEventCount());
    EXPECT_EQ(9, queue.GetEvent(0)->x);
    EXPECT_EQ(finger(2), queue.GetEvent(0)->pTouch);
    // Index 1 held a press before Clear, but reads stop at the current count, so the old event
    // must not show through.
    EXPECT_EQ(nullptr, queue.GetEvent(1));
}

} // namespace
