// The stone doors and the sliding door: a floor switch's scripts opening a
// stone door and arming its close, what each command does in each state,
// the close delay counted in milliseconds of the open door only, the crush
// of a hero inside a closing door's frame, the clips of each kind, which
// saved records come back; the sliding door's slide, its body following the
// slide, and its reset on every load.

#include "CActor_SildeDoor.h"
#include "CActor_StautePush.h"
#include "CActor_SwitchDoor.h"
#include "DoorTestWorld.h"

namespace doortest {
namespace {

using SD = CActor_SwitchDoor;

struct StoneDoor {
    Stage s;
    SD* door = nullptr;
    StoneDoor(int type = 188, std::vector<int> properties = {}, int fpsMode = 0) : s(fpsMode)
    {
        door = &s.w.one<SD>(Record(type, {0, 0, -4000}, properties));
        s.watch(*door);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            s.frame(*door);
    }
    /// Runs frames until the door's state changes; the frames run.
    int framesToChange()
    {
        const int state = door->m_nState;
        return s.frameUntil(*door, [&] { return door->m_nState != state; });
    }
};

TEST(StoneDoor, AFloorSwitchOpensItAndSteppingOffArmsItsClose)
{
    Stage s;
    // The floor switch's press opens the door, its release closes it 600 ms after it is open.
    fixtures::LevelActor plate = Record(175, {0, 0, 0});
    plate.events = {OwnEvent(4, 0), OwnEvent(5, 1)};
    s.w.load({plate, Record(185, {0, 0, -3000}, {1})}, {},
             {Script(0, {CallActor(1, 0, {1})}), Script(1, {CallActor(1, 0, {600})})});
    CActor_SwitchTread& tread = s.w.at<CActor_SwitchTread>(0);
    SD& door = s.w.at<SD>(1);
    s.watch(tread);
    s.watch(door);
    s.w.listHero();
    std::vector<CActorBase*> both = {&tread, &door};
    EXPECT_EQ(SD::STATE_CLOSED, door.m_nState);
    s.frame(both);
    EXPECT_EQ(SD::STATE_CLOSED, door.m_nState) << "nobody on the switch";

    s.w.hero->m_vPosition = tread.m_vPosition;
    s.frame(both);
    EXPECT_EQ(SD::STATE_OPENING, door.m_nState);
    for (int i = 0; i < 20; ++i)
        s.frame(both);
    EXPECT_EQ(SD::STATE_OPEN, door.m_nState);
    for (int i = 0; i < 20; ++i)
        s.frame(both);
    EXPECT_EQ(SD::STATE_OPEN, door.m_nState) << "it stays open while the hero stands on the switch";

    s.w.hero->m_vPosition = vector3df(0, 0, 2000);
    s.frame(both);
    EXPECT_TRUE(door.m_bCloseArmed);
    EXPECT_EQ(600, door.m_nCloseDelay);
    int frames = 0;
    while (door.m_nState == SD::STATE_OPEN && frames < 100) {
        s.frame(both);
        ++frames;
    }
    EXPECT_EQ(SD::STATE_CLOSING, door.m_nState);
    EXPECT_EQ(9, frames) << "600 ms: ten frames of 60 ms, the release's own first";
    EXPECT_FALSE(door.m_bCloseArmed) << "the close is used up";
}

TEST(StoneDoor, WhatEachCommandDoesInEachState)
{
    struct Case {
        int state, value;
        int after;
        bool reopen, armed;
        int delay;
    } cases[] = {
        {SD::STATE_CLOSED, 1, SD::STATE_OPENING, false, false, -1},
        {SD::STATE_OPENING, 1, SD::STATE_OPENING, false, false, -1},
        {SD::STATE_OPEN, 1, SD::STATE_OPEN, false, false, -1},
        {SD::STATE_CLOSING, 1, SD::STATE_CLOSING, true, false, -1},
        {SD::STATE_CLOSED, 0, SD::STATE_CLOSED, false, false, -1},
        {SD::STATE_CLOSED, 2, SD::STATE_CLOSED, false, false, -1},
        {SD::STATE_OPEN, 10, SD::STATE_OPEN, false, false, -1},
        {SD::STATE_OPEN, 11, SD::STATE_OPEN, false, true, 11},
        {SD::STATE_CLOSED, 5000, SD::STATE_CLOSED, false, true, 5000},
        {SD::STATE_CLOSED, -4, SD::STATE_CLOSED, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " value " << c.value);
        StoneDoor d;
        d.door->EnterState(c.state);
        d.door->ExecuteMethod(0, 1, std::vector<int>{c.value}.data());
        EXPECT_EQ(c.after, d.door->m_nState);
        EXPECT_EQ(c.reopen, d.door->m_bReopen);
        EXPECT_EQ(c.armed, d.door->m_bCloseArmed);
        EXPECT_EQ(c.delay, d.door->m_nCloseDelay);
    }
}

TEST(StoneDoor, AReopenQueuedWhileClosingOpensItOnceShut)
{
    StoneDoor d;
    d.door->EnterState(SD::STATE_CLOSING);
    d.door->METHOD_ACTIVATE(1);
    EXPECT_EQ(18, d.framesToChange());
    EXPECT_EQ(SD::STATE_CLOSED, d.door->m_nState);
    d.frames(1);
    EXPECT_EQ(SD::STATE_OPENING, d.door->m_nState);
    EXPECT_FALSE(d.door->m_bReopen);
}

TEST(StoneDoor, ACloseDelaySetWhileShutCountsOnlyTheOpenDoorsMilliseconds)
{
    struct Case {
        int fpsMode;
        /// Frames of the open door before it closes: 500 ms rounded up to whole frames.
        int openFrames;
    } cases[] = {{0, 9}, {1, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode);
        StoneDoor d(188, {}, c.fpsMode);
        d.door->METHOD_ACTIVATE(500);
        d.frames(40);
        EXPECT_EQ(SD::STATE_CLOSED, d.door->m_nState) << "shut, it waits for an opening";
        EXPECT_EQ(0, d.door->m_nCloseTimer);
        d.door->METHOD_ACTIVATE(1);
        d.framesToChange();
        ASSERT_EQ(SD::STATE_OPEN, d.door->m_nState);
        EXPECT_EQ(0, d.door->m_nCloseTimer) << "each state starts the timer again";
        EXPECT_EQ(c.openFrames, d.framesToChange());
        EXPECT_EQ(SD::STATE_CLOSING, d.door->m_nState);
        // Shut again and reopened, it stays open: the close was used up.
        d.framesToChange();
        d.door->METHOD_ACTIVATE(1);
        d.framesToChange();
        EXPECT_EQ(SD::STATE_OPEN, d.door->m_nState);
        d.frames(100);
        EXPECT_EQ(SD::STATE_OPEN, d.door->m_nState);
    }
}

TEST(StoneDoor, AClosingDoorCrushesAHeroWhosePositionIsInsideItsFrame)
{
    struct Case {
        int type;
        vector3df at; // from the door's position
        bool attackable;
        size_t hitsPerFrame;
    } cases[] = {
        // Between the two wings' dummies: inside both bodies of a double door.
        {188, {200, 0, 0}, true, 2},
        {185, {200, 0, 0}, true, 1},
        {188, {200, 0, 0}, false, 0},
        // Beside the frame.
        {185, {3000, 0, 3000}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StoneDoor d(c.type, {2});
        d.s.w.hero->attackable = c.attackable;
        d.s.w.hero->m_vPosition = d.door->m_vPosition + c.at;
        d.door->EnterState(SD::STATE_OPEN);
        d.frames(3);
        EXPECT_TRUE(d.s.w.hero->hits.empty()) << "an open door crushes nobody";
        d.door->EnterState(SD::STATE_CLOSING);
        const int frames = d.framesToChange();
        EXPECT_EQ(SD::STATE_CLOSED, d.door->m_nState);
        // The frame that shuts it has left the closing state before its test.
        EXPECT_EQ(c.hitsPerFrame * (frames - 1), d.s.w.hero->hits.size());
        for (const ATTACK_PARAM& hit : d.s.w.hero->hits) {
            EXPECT_EQ(0, hit.kind);
            EXPECT_EQ(1000, hit.damage);
            EXPECT_EQ(d.door, hit.attacker);
        }
        EXPECT_EQ(0, d.s.w.hero->asked.empty() ? 0 : d.s.w.hero->asked.back());
    }
}

TEST(StoneDoor, EachKindPlaysItsOwnClipsAndItsBodiesFollowTheirDummies)
{
    struct Case {
        int type, property;
        int variant;
        int clips[4]; // opening, open, closing, shut; -1 none
    } cases[] = {
        {188, 0, 0, {3, 0, 1, 2}}, {185, 2, 1, {1, 2, 3, 0}}, {185, 0, 2, {4, 5, 6, 0}},
        {185, 1, 3, {7, 8, 9, 0}}, {185, 7, 0, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " property " << c.property);
        StoneDoor d(c.type, {0, c.property});
        EXPECT_EQ(c.variant, d.door->m_nVariant);
        for (int state = SD::STATE_OPENING; state <= SD::STATE_CLOSED; ++state) {
            d.door->m_nCurAnimation = -1;
            d.door->EnterState(state);
            EXPECT_EQ(c.clips[state - 1], d.door->m_nCurAnimation) << state;
        }
    }
    StoneDoor d(188);
    ASSERT_NE(nullptr, d.door->m_pPhysicsGeom);
    ASSERT_NE(nullptr, d.door->m_pPhysicsGeom2);
    Stage::node(*d.door, "Dummy01")->setPosition(vector3df(-700, 1000, 0));
    Stage::node(*d.door, "Dummy02")->setPosition(vector3df(700, 1000, 0));
    d.frames(1);
    EXPECT_FLOAT_EQ(d.door->m_vPosition.Y + 1000.0f, d.door->m_pPhysicsGeom->m_vPosition.Y);
    EXPECT_FLOAT_EQ(1400.0f, (d.door->m_pPhysicsGeom2->m_vPosition - d.door->m_pPhysicsGeom->m_vPosition).getLength())
        << "the wings apart";
}

TEST(StoneDoor, OnlyAShutDoorIsRestoredAndItForgetsItsClose)
{
    for (int saved : {SD::STATE_OPENING, SD::STATE_OPEN, SD::STATE_CLOSING, SD::STATE_CLOSED}) {
        SCOPED_TRACE(saved);
        StoneDoor d;
        d.door->EnterState(saved);
        unsigned char record[20];
        int size = 0;
        d.door->Save(nullptr, &size);
        EXPECT_EQ(20, size);
        d.door->Save(record, &size);
        EXPECT_EQ(saved, StatusRecordInt(record, 1));
        for (int word : {0, 2, 3, 4})
            EXPECT_EQ(0, StatusRecordInt(record, word));
        // The door opens, a close is armed, then the record comes back.
        d.door->EnterState(SD::STATE_OPENING);
        d.door->METHOD_ACTIVATE(700);
        size = 20;
        d.door->Load(record, &size);
        EXPECT_EQ(20, size);
        if (saved != SD::STATE_CLOSED) {
            EXPECT_EQ(SD::STATE_OPENING, d.door->m_nState);
            EXPECT_EQ(700, d.door->m_nCloseDelay);
            continue;
        }
        EXPECT_EQ(SD::STATE_CLOSED, d.door->m_nState);
        EXPECT_EQ(-1, d.door->m_nCloseDelay);
        EXPECT_FALSE(d.door->m_bCloseArmed);
        // Opened again, the restored door stays open: no close was waiting.
        d.door->METHOD_ACTIVATE(1);
        d.framesToChange();
        ASSERT_EQ(SD::STATE_OPEN, d.door->m_nState);
        d.frames(30);
        EXPECT_EQ(SD::STATE_OPEN, d.door->m_nState);
    }
}

struct SlideDoor {
    Stage s;
    CActor_SildeDoor* door = nullptr;
    explicit SlideDoor(int slide = 1) : s()
    {
        door = &s.w.one<CActor_SildeDoor>(Record(245, {0, 0, -4000}, {0, slide}));
        s.w.hero->m_vPosition = door->m_vPosition + vector3df(0, 0, 3000);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            s.frame(*door);
    }
};

TEST(SlideDoor, SlidesOpenOnceOnAPositiveCommandAndStaysOpen)
{
    struct Case {
        int slide;
        int slideClip, openClip;
    } cases[] = {{1, 1, 2}, {-3, 1, 2}, {0, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slide);
        SlideDoor d(c.slide);
        EXPECT_EQ(CActor_SildeDoor::STATE_CLOSED, d.door->m_nState);
        EXPECT_EQ(0, d.door->m_nCurAnimation);
        for (int v : {0, -1}) {
            d.door->METHOD_ACTIVATE(v);
            EXPECT_EQ(CActor_SildeDoor::STATE_CLOSED, d.door->m_nState) << v;
        }
        d.door->METHOD_ACTIVATE(3);
        EXPECT_EQ(CActor_SildeDoor::STATE_SLIDING, d.door->m_nState);
        EXPECT_EQ(c.slideClip, d.door->m_nCurAnimation);
        d.frames(18);
        EXPECT_EQ(CActor_SildeDoor::STATE_OPEN, d.door->m_nState);
        EXPECT_EQ(c.openClip, d.door->m_nCurAnimation);
        EXPECT_TRUE(d.door->m_bAnimLoop);
        d.frames(100);
        EXPECT_EQ(CActor_SildeDoor::STATE_OPEN, d.door->m_nState);
        // Told again, it slides again.
        d.door->METHOD_ACTIVATE(1);
        EXPECT_EQ(CActor_SildeDoor::STATE_SLIDING, d.door->m_nState);
    }
}

TEST(SlideDoor, ItsBodyGoesWithTheSlideSoTheOpenDoorIsOutOfTheWay)
{
    SlideDoor d;
    CTavrixPhysicsGeom* body = d.door->m_pPhysicsGeom;
    ASSERT_NE(nullptr, body);
    d.frames(1);
    const vector3df closedMin = body->m_vAABBMin;
    EXPECT_TRUE(body->AABB_IntersectPoint(d.door->m_vPosition + vector3df(0, 500, 0))) << "closed, it blocks";
    // The slide carries the door's dummy 1700 along x.
    d.door->METHOD_ACTIVATE(1);
    Stage::node(*d.door, "Dummy01")->setPosition(vector3df(1700, 1000, 0));
    d.frames(1);
    EXPECT_FLOAT_EQ(closedMin.X + 1700.0f, body->m_vAABBMin.X);
    EXPECT_FALSE(body->AABB_IntersectPoint(d.door->m_vPosition + vector3df(0, 500, 0))) << "open, the way is free";
}

TEST(SlideDoor, HidesBeyondTwentyThousandSavesNothingAndEveryLoadClosesIt)
{
    SlideDoor d;
    d.door->METHOD_ACTIVATE(1);
    d.s.w.hero->m_vPosition = d.door->m_vPosition + vector3df(20001, 0, 0);
    d.frames(30);
    EXPECT_FALSE(d.door->IsVisiable());
    EXPECT_EQ(CActor_SildeDoor::STATE_SLIDING, d.door->m_nState) << "out of sight it does not move";
    d.s.w.hero->m_vPosition = d.door->m_vPosition + vector3df(20000, 0, 0);
    d.frames(1);
    EXPECT_TRUE(d.door->IsVisiable());
    d.frames(20);
    EXPECT_EQ(CActor_SildeDoor::STATE_OPEN, d.door->m_nState);

    int size = -5;
    d.door->Save(nullptr, &size);
    EXPECT_EQ(0, size);
    unsigned char anything[4] = {1, 2, 3, 4};
    size = 4;
    d.door->Load(anything, &size);
    EXPECT_EQ(0, size);
    EXPECT_EQ(CActor_SildeDoor::STATE_CLOSED, d.door->m_nState);
}

} // namespace
} // namespace doortest
