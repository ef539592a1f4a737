// The quick-time-event reactor: a level script starts an event, the HUD
// shows the gesture prompt and reports the player's gesture, and the reactor
// runs its success or its failure script once; cancels, restarts, commands
// given too few parameters, records without scripts, and a reactor gone
// while the HUD still shows its prompt.

#include "CActor_QTEReactor.h"
#include "CActor_SildeDoor.h"
#include "CGameObject_Application.h"
#include "CPointTracer.h"
#include "DoorTestWorld.h"
#include "HUD.h"

namespace doortest {
namespace {

enum { REACTOR = 0, WON_DOOR = 1, LOST_DOOR = 2 };
enum { WON = 0, LOST = 1, START_TAP = 2, CANCEL = 3 };

void* finger() { return reinterpret_cast<void*>(static_cast<intptr_t>(0x4500)); }

/// A reactor whose success script opens one sliding door and whose failure
/// script the other; script 2 starts a tap event at (100, 60), script 3
/// cancels it.
struct Event {
    Stage s;
    CActor_QTEReactor* reactor = nullptr;
    CActor_SildeDoor* won = nullptr;
    CActor_SildeDoor* lost = nullptr;

    explicit Event(bool withScripts = true)
    {
        fixtures::LevelActor qte = Record(232, {0, 0, 0});
        if (withScripts)
            qte.events = {OwnEvent(9, WON), OwnEvent(10, LOST)};
        s.w.load({qte, Record(245, {0, 0, -2000}), Record(245, {0, 0, 2000})}, {},
                 {Script(WON, {CallActor(WON_DOOR, 0, {1})}), Script(LOST, {CallActor(LOST_DOOR, 0, {1})}),
                  Script(START_TAP, {CallActor(REACTOR, 8, {POINT_TRACER_TAP, 100, 60})}),
                  Script(CANCEL, {CallActor(REACTOR, 8, {-1})})});
        reactor = &s.w.at<CActor_QTEReactor>(REACTOR);
        won = &s.w.at<CActor_SildeDoor>(WON_DOOR);
        lost = &s.w.at<CActor_SildeDoor>(LOST_DOOR);
    }
    void run(int script) { s.w.db().m_pApplication->METHOD_EXECUTESCRIPT(script); }
    /// A game frame: the reactor's update, then the HUD's prompt.
    void frame()
    {
        s.frame(*reactor);
        s.hud().DrawInteractionButton();
        s.w.game->m_pMouseEventManager->Clear();
    }
    /// A tap at (x, y): down in one frame, up in the next.
    void tap(int x, int y)
    {
        s.w.game->m_pMouseEventManager->PadTouchEvent(x, y, finger());
        frame();
        s.w.game->m_pMouseEventManager->PadUntouchEvent(x, y, finger());
        frame();
    }
    /// Which doors the scripts opened.
    bool wonOpened() const { return won->m_nState != CActor_SildeDoor::STATE_CLOSED; }
    bool lostOpened() const { return lost->m_nState != CActor_SildeDoor::STATE_CLOSED; }
};

TEST(QTEReactor, AGestureRunsTheSuccessOrTheFailureScriptOnce)
{
    struct Case {
        const char* name;
        int x, y;
        bool won;
    } cases[] = {
        // The tap's spot lies 36 right and 156 down from the event's point.
        {"on the spot", 136, 216, true},
        {"49 off", 136 + 49, 216, true},
        {"50 off", 136 + 50, 216, false},
        {"far off", 400, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event e;
        EXPECT_EQ(-1, e.reactor->m_nOutcome);
        EXPECT_FALSE(e.reactor->m_bAwaiting);
        e.run(START_TAP);
        EXPECT_TRUE(e.reactor->m_bAwaiting);
        EXPECT_EQ(POINT_TRACER_TAP, e.reactor->m_nTracerType);
        EXPECT_EQ(100, e.reactor->m_nScreenX);
        EXPECT_EQ(60, e.reactor->m_nScreenY);
        ASSERT_EQ(e.reactor, e.s.hud().m_pReactor);
        ASSERT_NE(nullptr, e.s.hud().m_pTracerManager);
        e.frame();
        e.frame();
        EXPECT_EQ(-1, e.reactor->m_nOutcome) << "no gesture yet";
        e.tap(c.x, c.y);
        e.frame();
        // The HUD hands the verdict over and the reactor runs its script at once.
        EXPECT_EQ(c.won ? 0 : 1, e.reactor->m_nOutcome);
        EXPECT_FALSE(e.reactor->m_bAwaiting);
        EXPECT_EQ(c.won, e.wonOpened());
        EXPECT_EQ(!c.won, e.lostOpened());
        // Later frames run no script again.
        e.won->EnterState(CActor_SildeDoor::STATE_CLOSED);
        e.lost->EnterState(CActor_SildeDoor::STATE_CLOSED);
        for (int i = 0; i < 5; ++i)
            e.frame();
        EXPECT_FALSE(e.wonOpened());
        EXPECT_FALSE(e.lostOpened());
        EXPECT_EQ(nullptr, e.s.hud().m_pReactor) << "the prompt is over";
    }
}

TEST(QTEReactor, ACancelWhilePendingRunsTheFailureScriptAndWhileIdleNone)
{
    Event pending;
    pending.run(START_TAP);
    pending.run(CANCEL);
    EXPECT_EQ(nullptr, pending.s.hud().m_pReactor) << "the HUD forgets the reactor";
    EXPECT_EQ(1, pending.reactor->m_nOutcome);
    EXPECT_FALSE(pending.lostOpened()) << "the script waits for the reactor's update";
    pending.frame();
    EXPECT_TRUE(pending.lostOpened());
    EXPECT_FALSE(pending.wonOpened());
    EXPECT_FALSE(pending.reactor->m_bAwaiting);

    Event idle;
    idle.run(CANCEL);
    for (int i = 0; i < 3; ++i)
        idle.frame();
    EXPECT_FALSE(idle.lostOpened());
    EXPECT_FALSE(idle.wonOpened());
    EXPECT_EQ(-1, idle.reactor->m_nOutcome);
}

TEST(QTEReactor, ANewEventWhilePendingRestartsItWithItsOwnPrompt)
{
    Event e;
    e.run(START_TAP);
    int params[3] = {POINT_TRACER_STROKE_DOWN_RIGHT, 200, 30};
    e.reactor->ExecuteMethod(8, 3, params);
    EXPECT_TRUE(e.reactor->m_bAwaiting);
    EXPECT_EQ(POINT_TRACER_STROKE_DOWN_RIGHT, e.reactor->m_nTracerType);
    ASSERT_NE(nullptr, e.s.hud().m_pTracerManager);
    EXPECT_EQ(POINT_TRACER_STROKE_DOWN_RIGHT, e.s.hud().m_pTracerManager->m_nType);
    EXPECT_FLOAT_EQ(200.0f, e.s.hud().m_pTracerManager->m_fX);
    // The old tap no longer wins it: the stroke starts 30 right and 5 up of the point.
    e.tap(136, 216);
    e.frame();
    EXPECT_TRUE(e.lostOpened());
}

TEST(QTEReactor, ACommandGivenTooFewParametersDoesNothing)
{
    struct Case {
        int count;
        int first;
        bool starts, cancels;
    } cases[] = {
        {0, -1, false, false}, {1, POINT_TRACER_TAP, false, false}, {2, POINT_TRACER_TAP, false, false},
        {3, POINT_TRACER_TAP, true, false}, {1, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " parameters from " << c.first);
        Event e;
        e.run(START_TAP);
        e.reactor->m_bAwaiting = false; // as if the event were over, the prompt still up
        int params[3] = {c.first, 10, 20};
        e.reactor->ExecuteMethod(8, c.count, params);
        EXPECT_EQ(c.starts, e.reactor->m_bAwaiting);
        EXPECT_EQ(c.starts ? 10 : 100, e.reactor->m_nScreenX);
        EXPECT_EQ(c.cancels ? nullptr : e.reactor, e.s.hud().m_pReactor);
    }
    // No parameters at all.
    Event e;
    e.reactor->ExecuteMethod(8, 3, nullptr);
    EXPECT_FALSE(e.reactor->m_bAwaiting);
    // The base's methods still reach it.
    e.reactor->ExecuteMethod(0, 1, std::vector<int>{0}.data());
    EXPECT_FALSE(e.reactor->IsActivate());
}

TEST(QTEReactor, ARecordWithoutItsScriptsRunsNoneAndTheReactorIsNeverHidden)
{
    Event e(false);
    EXPECT_EQ(-1, e.reactor->m_nSuccessScript);
    EXPECT_EQ(-1, e.reactor->m_nFailureScript);
    e.run(START_TAP);
    e.tap(136, 216);
    e.frame();
    EXPECT_EQ(0, e.reactor->m_nOutcome);
    EXPECT_FALSE(e.reactor->m_bAwaiting);
    EXPECT_FALSE(e.wonOpened());
    EXPECT_FALSE(e.lostOpened());
    // Whatever hid it, its next update shows it again.
    e.reactor->m_bInView = 0;
    e.reactor->SetVisiable(false);
    e.frame();
    EXPECT_TRUE(e.reactor->IsVisiable());
    EXPECT_EQ(1, e.reactor->m_bInView);
}

TEST(QTEReactor, AReactorGoneWhileItsPromptIsUpIsForgottenByTheHud)
{
    Event e;
    CActor_QTEReactor* other = new CActor_QTEReactor;
    int params[3] = {POINT_TRACER_TAP, 5, 5};
    other->ExecuteMethod(8, 3, params);
    EXPECT_EQ(other, e.s.hud().m_pReactor);
    delete other;
    EXPECT_EQ(nullptr, e.s.hud().m_pReactor);
    e.frame(); // the HUD draws nothing of it
    // A reactor that is not the HUD's leaves the HUD's alone.
    e.run(START_TAP);
    CActor_QTEReactor* idle = new CActor_QTEReactor;
    delete idle;
    EXPECT_EQ(e.reactor, e.s.hud().m_pReactor);
}

} // namespace
} // namespace doortest
