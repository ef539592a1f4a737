#include "CMouseEventManager.h"

#include "rect.h"

#include <gtest/gtest.h>

namespace {

using Rect = zoz::core::rect<int>;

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
        CMouseEventManager queue;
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
    EXPECT_EQ(30, queue.isClicked()->x);
    EXPECT_EQ(finger(1), queue.isClicked()->pTouch);
    EXPECT_EQ(30, queue.isRegionClicked(&screen)->y);

    ASSERT_NE(nullptr, queue.isMoved(finger(0)));
    EXPECT_EQ(40, queue.isMoved(finger(0))->x);
    EXPECT_EQ(nullptr, queue.isMoved(finger(1)));
    EXPECT_EQ(40, queue.isRegionMoved(&screen)->x);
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
    EXPECT_EQ(nullptr, queue.isRegionUnClicked(&early, finger(2)));

    EXPECT_EQ(CMouseEventManager::TOUCH_CANCEL, queue.GetEvent(4)->type);
    EXPECT_EQ(CMouseEventManager::TOUCH_UP, queue.GetEvent(5)->type);
}

TEST(CMouseEventManager, ThirtyEventsPerFrameThenDropped)
{
    CMouseEventManager queue;
    for (int i = 0; i < CMouseEventManager::MAX_EVENTS; ++i)
        queue.PadMoveEvent(i, 100 + i, finger(0));
    EXPECT_EQ(29, CMouseEventManager::x);
    EXPECT_EQ(129, CMouseEventManager::y);

    queue.PadUntouchEvent(400, 300, finger(0));
    queue.PadTouchEvent(401, 301, finger(1));
    EXPECT_EQ(CMouseEventManager::MAX_EVENTS, queue.GetEventCount());
    EXPECT_FALSE(queue.isUnClicked(finger(0)));
    EXPECT_EQ(nullptr, queue.isClicked());
    EXPECT_EQ(29, CMouseEventManager::x);
    EXPECT_EQ(129, CMouseEventManager::y);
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
    EXPECT_EQ(nullptr, queue.GetEvent(1));
}

} // namespace
