#include "ShellFixture.h"

#include "CMouseEventManager.h"
#include "CVendrel.h"
#include "LandscapeMapping.h"
#include "MoviePlayback.h"
#include "kpbhtmlViewController.h"
#include "VideoSubtitles.h"

#include <vector>

namespace {

using host::InputEvent;

/// Window points of a window that shows the picture twice as large.
InputEvent finger(InputEvent::Kind kind, int64_t id, float wx, float wy)
{
    InputEvent e;
    e.kind = kind;
    e.finger = id;
    e.point = host::windowToLandscape(wx, wy, 960, 640);
    return e;
}

using Queued = QueuedTouch;

std::vector<Queued> queued(const CMouseEventManager* queue)
{
    std::vector<void*> fingers;
    return queuedTouches(queue, fingers);
}

TEST_F(ShellTest, WindowPointsReachTheQueueInTheLandscapeFrame)
{
    startGame();
    enum { DOWN = 0, UP = 1, MOVE = 2, CANCEL = 3 };
    // Held home-left the queue gets the picture point 10 higher; turned over,
    // the picture is turned with the device and the point lands 10 lower.
    struct Case {
        int flipped;
        int dy;
    } cases[] = {{0, -10}, {1, 10}};
    for (const Case& c : cases) {
        game()->m_nScreenFlipped = c.flipped;
        ASSERT_TRUE(runFrame()); // the device is now held as the game is turned
        CMouseEventManager* queue = game()->m_pMouseEventManager;
        ASSERT_EQ(queue->GetEventCount(), 0);

        input(finger(InputEvent::FINGER_DOWN, 1, 200, 300));   // picture (100, 150)
        input(finger(InputEvent::FINGER_DOWN, 2, 800, 100));   // picture (400, 50): finger 1 held still
        input(finger(InputEvent::FINGER_MOVE, 1, 220, 340));   // picture (110, 170): finger 2 held still
        input(finger(InputEvent::FINGER_UP, 2, 800, 100));
        input(finger(InputEvent::FINGER_CANCEL, 1, 220, 340));
        const int d = c.dy;
        // Only the finger that changed is queued, once: a finger held still
        // adds nothing.
        std::vector<Queued> expected = {
            {100, 150 + d, DOWN, 0}, {400, 50 + d, DOWN, 1}, {110, 170 + d, MOVE, 0},
            {400, 50 + d, UP, 1},    {110, 170 + d, CANCEL, 0},
        };
        EXPECT_EQ(queued(queue), expected) << "flipped " << c.flipped;
        EXPECT_EQ(CMouseEventManager::x, 110);
        EXPECT_EQ(CMouseEventManager::y, 170 + d);
        ASSERT_TRUE(runFrame());
        EXPECT_EQ(queue->GetEventCount(), 0) << "the frame clears the queue";
    }
}

TEST_F(ShellTest, CornersOfTheViewMapAsTheTouchConversionSays)
{
    startGame();
    game()->m_nScreenFlipped = 0;
    ASSERT_TRUE(runFrame());
    CMouseEventManager* queue = game()->m_pMouseEventManager;
    // View (0, 0) is picture (480, 0): the queue gets (480, -10); view
    // (320, 480) is picture (0, 320): (0, 310).
    input(finger(InputEvent::FINGER_DOWN, 5, 960, 0));
    input(finger(InputEvent::FINGER_UP, 5, 960, 0));
    input(finger(InputEvent::FINGER_DOWN, 6, 0, 640));
    input(finger(InputEvent::FINGER_UP, 6, 0, 640));
    ASSERT_EQ(queue->GetEventCount(), 4);
    EXPECT_EQ(queue->GetEvent(0)->x, 480);
    EXPECT_EQ(queue->GetEvent(0)->y, -10);
    EXPECT_EQ(queue->GetEvent(2)->x, 0);
    EXPECT_EQ(queue->GetEvent(2)->y, 310);
    EXPECT_NE(queue->GetEvent(0)->pTouch, queue->GetEvent(2)->pTouch);
    EXPECT_EQ(queue->GetEvent(0)->pTouch, queue->GetEvent(1)->pTouch);
}

TEST_F(ShellTest, TouchesBeforeTheGameStartsAreDropped)
{
    ASSERT_FALSE(isInitilized);
    input(finger(InputEvent::FINGER_DOWN, 1, 100, 100));
    input(finger(InputEvent::FINGER_UP, 1, 100, 100));
    startGame();
    EXPECT_EQ(game()->m_pMouseEventManager->GetEventCount(), 0);
}

} // namespace

namespace {

// A fast mouse moves its finger many times between two frames: the lift
// that follows, and the touch-downs of the frame, all reach the queue, with
// the finger's newest place.
TEST_F(ShellTest, AMouseBurstBetweenTwoFramesLosesNoPressOrLift)
{
    startGame();
    game()->m_nScreenFlipped = 0;
    ASSERT_TRUE(runFrame());
    CMouseEventManager* queue = game()->m_pMouseEventManager;
    enum { DOWN = CMouseEventManager::TOUCH_DOWN, UP = CMouseEventManager::TOUCH_UP };
    struct Case {
        int moves;
        bool secondFinger;
    } cases[] = {{15, false}, {33, false}, {7, true}, {40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moves << " moves" << (c.secondFinger ? ", a second finger held" : ""));
        queue->Clear();
        if (c.secondFinger)
            input(finger(InputEvent::FINGER_DOWN, 2, 800, 120)); // picture (400, 60)
        input(finger(InputEvent::FINGER_DOWN, 1, 200, 300));     // picture (100, 150)
        for (int i = 1; i <= c.moves; ++i)
            input(finger(InputEvent::FINGER_MOVE, 1, 200 + 2 * i, 300));
        input(finger(InputEvent::FINGER_UP, 1, 200 + 2 * c.moves, 300));
        const std::vector<Queued> got = queued(queue);
        ASSERT_FALSE(got.empty());
        const int lifted = c.secondFinger ? 1 : 0; // the fingers numbered as they first appear
        EXPECT_EQ(got.front(), (Queued{c.secondFinger ? 400 : 100, c.secondFinger ? 50 : 140, DOWN, 0}));
        if (c.secondFinger) {
            EXPECT_EQ(got[1], (Queued{100, 140, DOWN, 1}));
        }
        EXPECT_EQ(got.back(), (Queued{100 + c.moves, 140, UP, lifted}));
        const CMouseEventManager::TouchEvent* newest = queue->isMoved(queue->GetEvent(static_cast<int>(got.size()) - 1)->pTouch);
        ASSERT_NE(nullptr, newest);
        EXPECT_EQ(100 + c.moves, newest->x);
        EXPECT_LE(queue->GetEventCount(), CMouseEventManager::MAX_EVENTS + 1);
        if (c.secondFinger) {
            input(finger(InputEvent::FINGER_UP, 2, 800, 120));
        }
    }
    queue->Clear();
}

TEST_F(ShellTest, WhileTheOnlineInterfaceIsUpOnlyMovesReachTheQueueOncePerCallback)
{
    startGame();
    game()->m_nScreenFlipped = 0;
    ASSERT_TRUE(runFrame());
    CMouseEventManager* queue = game()->m_pMouseEventManager;
    view()->m_pVendrel = new CVendrel(m_app.get(), nullptr, view(), 0, "", false);
    input(finger(InputEvent::FINGER_DOWN, 1, 200, 300));
    input(finger(InputEvent::FINGER_MOVE, 1, 220, 340));
    input(finger(InputEvent::FINGER_UP, 1, 220, 340));
    delete view()->m_pVendrel;
    view()->m_pVendrel = nullptr;
    ASSERT_EQ(queue->GetEventCount(), 1);
    EXPECT_EQ(queue->GetEvent(0)->type, 2);
    EXPECT_EQ(queue->GetEvent(0)->x, 110);
    EXPECT_EQ(queue->GetEvent(0)->y, 160);
}

} // namespace

namespace {

TEST_F(ShellTest, ViewPointsAreTurnedTruncatedAndMirroredOnlyWhenFlippedIsOne)
{
    startGame();
    CMouseEventManager* queue = game()->m_pMouseEventManager;
    struct Case {
        float px, py; // view point, portrait
        int flipped;
        int x, y;     // what the queue receives
    } cases[] = {
        {0, 0, 0, 480, -10},
        {320, 480, 0, 0, 310},
        {0, 0, 1, 0, 330},
        {320, 480, 1, 480, 10},
        // Truncated toward zero, not rounded: 0.9 and -0.5 both give 0.
        {10.9f, 100, 0, 380, 0},
        {9.5f, 100, 0, 380, 0},
        {9.5f, 0.5f, 0, 479, 0},
        {9.5f, 0.5f, 1, 1, 320},
        // Only exactly 1 mirrors.
        {0, 0, 2, 480, -10},
        {0, 0, -1, 480, -10},
    };
    host::TouchTracker tracker;
    for (const Case& c : cases) {
        game()->m_nScreenFlipped = c.flipped;
        queue->Clear();
        ASSERT_TRUE(tracker.fingerDown(1, {c.px, c.py}, view()));
        ASSERT_TRUE(tracker.fingerUp(1, {c.px, c.py}, view(), false));
        ASSERT_EQ(queue->GetEventCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(queue->GetEvent(i)->x, c.x) << "(" << c.px << "," << c.py << ") flipped " << c.flipped;
            EXPECT_EQ(queue->GetEvent(i)->y, c.y) << "(" << c.px << "," << c.py << ") flipped " << c.flipped;
        }
        EXPECT_EQ(queue->GetEvent(0)->type, CMouseEventManager::TOUCH_DOWN);
        EXPECT_EQ(queue->GetEvent(1)->type, CMouseEventManager::TOUCH_UP);
    }
    game()->m_nScreenFlipped = 0;
    queue->Clear();
}

TEST_F(ShellTest, OnlyTheFingerThatChangedIsQueuedOnceWithOrWithoutTheOnlineInterface)
{
    startGame();
    game()->m_nScreenFlipped = 0;
    ASSERT_TRUE(runFrame());
    CMouseEventManager* queue = game()->m_pMouseEventManager;
    enum { MOVE = CMouseEventManager::TOUCH_MOVE };
    struct Step {
        bool online;
        std::vector<Queued> expected; // for the whole sequence of two fingers
    } steps[] = {
        // Fingers down, lifts and cancels go to the online host only; a
        // moved finger is one move event, a finger held still none.
        {true, {{110, 160, MOVE, 0}}},
        // Without it, each change of a finger is one event of that finger.
        {false,
         {{100, 140, CMouseEventManager::TOUCH_DOWN, 0}, {400, 50, CMouseEventManager::TOUCH_DOWN, 1},
          {110, 160, MOVE, 0}, {400, 50, CMouseEventManager::TOUCH_UP, 1},
          {110, 160, CMouseEventManager::TOUCH_CANCEL, 0}}},
    };
    for (const Step& s : steps) {
        queue->Clear();
        if (s.online)
            view()->m_pVendrel = new CVendrel(m_app.get(), nullptr, view(), 0, "", false);
        input(finger(InputEvent::FINGER_DOWN, 1, 200, 300));   // picture (100, 150)
        input(finger(InputEvent::FINGER_DOWN, 2, 800, 120));   // picture (400, 60)
        input(finger(InputEvent::FINGER_MOVE, 1, 220, 340));   // picture (110, 170)
        input(finger(InputEvent::FINGER_UP, 2, 800, 120));
        input(finger(InputEvent::FINGER_CANCEL, 1, 220, 340));
        delete view()->m_pVendrel;
        view()->m_pVendrel = nullptr;
        EXPECT_EQ(queued(queue), s.expected) << (s.online ? "online" : "offline");
    }
    queue->Clear();
}

} // namespace
