// The floating board: it waits for the hero, drifts him down its path, sinks
// or floats on at the end, dips under a stomp, sends water rings while he
// is near; its emitter makes boards of the kinds its property asks for at
// its interval.

#include "CActor_AISystems.h"
#include "CActor_PlatformFloat.h"
#include "CActor_PlatformFloatEmitter.h"
#include "PlatformTestWorld.h"

#include <algorithm>

namespace platformtest {

namespace {

/// The river: a path from x 0 to x length at height 200 (the board's deck
/// stands 40 above it, bobbing 60 either way, clear of the floor).
std::vector<fixtures::LevelWayPoint> River(int length)
{
    return {Point(0, {0, 200, 0}, 1), Point(1, {length, 200, 0}, -1)};
}

/// A board of the first kind waiting at the river's start; its path runs 1
/// unit a ms (drift speed 500 units per 500 ms).
struct Board {
    RideWorld r;
    CActor_PlatformFloat& board;
    explicit Board(int endMode, int length = 1000, int fpsMode = 0)
        : r(fpsMode), board(r.w.one<CActor_PlatformFloat>(OnPath(139, {0, 200, 0}, {0, endMode, 500}, 0), River(length)))
    {
    }
    void frame() { r.frame({&board}); }
    void boardIt()
    {
        r.place(board.m_vPosition + vector3df(50, 0, 0));
        frame();
    }
    CActor_AIBuoyanceSystem& bob() { return *static_cast<CActor_AIBuoyanceSystem*>(board.m_pBuoyancy); }
    int rings() const { return r.w.busySprites(24, 39); }
};

/// The run-time boards on the list, by kind.
std::vector<int> RunTimeBoards(World& w)
{
    std::vector<int> kinds;
    CActorsManager& list = w.actors();
    for (int i = list.GetLevelActorCount(); i < list.m_nActorCount; ++i)
        if (CActorBase* a = list.FindActor(i))
            kinds.push_back(a->m_nType);
    return kinds;
}

} // namespace

TEST(FloatingBoard, DriftsTheHeroDownItsPathThenSinksAndIsGoneOrFloatsOn)
{
    for (int endMode : {0, 1}) {
        SCOPED_TRACE(endMode);
        Board b(endMode);
        EXPECT_TRUE(b.board.m_bNoCameraClip);
        for (int f = 0; f < 5; ++f)
            b.frame();
        EXPECT_EQ(CActor_PlatformFloat::STATE_WAITING, b.board.m_nState);
        EXPECT_EQ(vector3df(0, 200, 0), b.board.m_vPosition);

        b.boardIt();
        ASSERT_EQ(&b.r.hero, b.board.m_Passenger.hero);
        const float offset = b.r.hero.m_vPosition.X - b.board.m_vPosition.X;
        int frames = 0;
        while (b.board.m_nState == CActor_PlatformFloat::STATE_DRIFTING && frames < 100) {
            b.frame();
            ++frames;
            ASSERT_NEAR(offset, b.r.hero.m_vPosition.X - b.board.m_vPosition.X, 0.01f);
        }
        EXPECT_NEAR(1000.0f, b.board.m_vPosition.X, 0.01f) << "at the end of its path";
        EXPECT_NEAR(1050.0f, b.r.hero.m_vPosition.X, 0.01f);
        if (endMode == 1) {
            EXPECT_EQ(CActor_PlatformFloat::STATE_FLOATING, b.board.m_nState);
            for (int f = 0; f < 60; ++f)
                b.frame();
            EXPECT_EQ(CActor_PlatformFloat::STATE_FLOATING, b.board.m_nState) << "for ever";
            EXPECT_NEAR(1000.0f, b.board.m_vPosition.X, 0.01f);
            continue;
        }
        ASSERT_EQ(CActor_PlatformFloat::STATE_SINKING, b.board.m_nState);
        const float y = b.board.m_vPosition.Y;
        for (int f = 0; f < 10; ++f)
            b.frame();
        EXPECT_FLOAT_EQ(y - 2000.0f, b.board.m_vPosition.Y);
        EXPECT_EQ(CActor_PlatformFloat::STATE_GONE, b.board.m_nState);
        EXPECT_FALSE(b.board.IsActivate());
        EXPECT_EQ(nullptr, b.board.m_pPhysicsGeom);

        // Brought back, it is active and waits at its start, but without its body.
        b.board.METHOD_ACTIVATE(1);
        EXPECT_TRUE(b.board.IsActivate());
        EXPECT_EQ(CActor_PlatformFloat::STATE_WAITING, b.board.m_nState);
        EXPECT_EQ(vector3df(0, 200, 0), b.board.m_vPosition);
        EXPECT_EQ(nullptr, b.board.m_Passenger.hero);
        b.r.place(vector3df(50, 200, 0));
        for (int f = 0; f < 5; ++f)
            b.frame();
        EXPECT_EQ(nullptr, b.board.m_pPhysicsGeom);
        EXPECT_EQ(nullptr, b.r.hero.groundActor) << "nothing to stand on";
    }
}

TEST(FloatingBoard, AStompDipsItOnlyWhileItRidesItsWaveEvenAtTheEndOfItsPath)
{
    Board b(1, 300);
    b.boardIt();
    while (b.board.m_nState == CActor_PlatformFloat::STATE_DRIFTING)
        b.frame();
    ASSERT_EQ(CActor_PlatformFloat::STATE_FLOATING, b.board.m_nState);
    ASSERT_EQ(CActor_AIBuoyanceSystem::STATE_FLOATING, b.bob().m_nState);
    // Hip attacks still in the air do nothing.
    b.r.hero.state = HERO_STATE_HIPATTACK;
    b.r.hero.subState = 1;
    b.frame();
    EXPECT_EQ(0, b.bob().m_bPushPending);
    // Coming down on it, he dips it.
    b.r.hero.subState = 2;
    b.frame();
    EXPECT_EQ(1, b.bob().m_bPushPending);
    b.r.hero.state = HERO_STATE_WAIT;
    b.frame();
    ASSERT_EQ(CActor_AIBuoyanceSystem::STATE_SINKING, b.bob().m_nState);
    // A second stomp during the dip does nothing.
    b.r.hero.state = HERO_STATE_HIPATTACK;
    b.r.hero.subState = 2;
    b.frame();
    EXPECT_EQ(0, b.bob().m_bPushPending);
}

TEST(FloatingBoard, WaterRingsStartASecondAfterTheHeroComesNear)
{
    struct Case {
        int fpsMode;
        /// The frame whose time first passes 999 ms.
        int firstRing;
    } cases[] = {{0, 17}, {1, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode);
        Board b(0, 8000, c.fpsMode);
        b.boardIt();
        ASSERT_EQ(CActor_PlatformFloat::STATE_DRIFTING, b.board.m_nState);
        for (int f = 1; f < c.firstRing; ++f)
            b.frame();
        EXPECT_EQ(0, b.rings());
        b.frame();
        EXPECT_EQ(1, b.rings());
    }
    // Far from the hero there are none.
    Board b(0, 8000);
    b.boardIt();
    b.r.place(vector3df(0, 0, 6000));
    for (int f = 0; f < 60; ++f)
        b.frame();
    EXPECT_GT(b.board.m_vPosition.X, 2000.0f);
    EXPECT_EQ(0, b.rings());
}

TEST(FloatingBoard, ALevelBoardWithoutAPathOrSpeedFloatsWhereItStartedAndAnEmittedOneSinks)
{
    // A board the level places has no end of a path to come to when it has
    // no path or no speed: boarded, it bobs at its start and carries the
    // hero, whatever its end mode. The same board emitted ends at once and
    // sinks, hero or no hero.
    struct Case {
        const char* what;
        int wayPoint;
        int speed;
        int endMode;
    };
    const Case cases[] = {
        {"no path, sinks at the end", -1, 500, 0},
        {"no path, floats on at the end", -1, 500, 1},
        {"a way point that names none", 7, 500, 0},
        {"drift speed 0", 0, 0, 0},
        {"drift speed 0, floats on at the end", 0, 0, 1},
        {"drift speed below 0", 0, -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RideWorld r;
        CActor_PlatformFloat& board = r.w.one<CActor_PlatformFloat>(
            OnPath(140, {3000, 200, 0}, {0, c.endMode, c.speed}, c.wayPoint), {Point(0, {3000, 200, 0}, -1)});
        r.place(vector3df(3050, 200, 0));
        for (int f = 0; f < 60; ++f) {
            r.frame({&board});
            ASSERT_EQ(CActor_PlatformFloat::STATE_DRIFTING, board.m_nState) << "frame " << f;
            EXPECT_FLOAT_EQ(3000.0f, board.m_vPosition.X);
            EXPECT_NEAR(200.0f, board.m_vPosition.Y, 61.0f) << "bobbing at most 60 either way";
            ASSERT_EQ(&board, r.hero.groundActor) << "frame " << f;
        }
        EXPECT_TRUE(board.IsActivate());
        ASSERT_NE(nullptr, board.m_pPhysicsGeom);
        EXPECT_FLOAT_EQ(3100.0f, board.m_pPhysicsGeom->m_vPosition.X) << "the second kind's body sits 100 along x";

        CActor_PlatformFloat* emitted = CActor_PlatformFloat::CreateTempPlatform(r.w.game.get(), 140);
        ASSERT_NE(nullptr, emitted);
        vector3df at(6000, 200, 0);
        emitted->InitForCreate(at, c.wayPoint, c.speed);
        r.place(vector3df(6050, 200, 0));
        int frames = 0;
        while (emitted->m_nState != CActor_PlatformFloat::STATE_GONE && frames < 30) {
            r.frame({emitted});
            ++frames;
        }
        EXPECT_EQ(CActor_PlatformFloat::STATE_GONE, emitted->m_nState) << "the emitted board sank";
        EXPECT_FALSE(emitted->IsActivate());
    }
}

TEST(FloatingBoard, TheEmitterMakesBoardsOfItsKindsAtItsIntervalOnceSwitchedOn)
{
    struct Case {
        int choice;
        bool first, second;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        World w;
        w.floor();
        auto& emitter = w.one<CActor_PlatformFloatEmitter>(
            OnPath(141, {0, 200, 0}, {0, c.choice, 500, 480}, 0), River(100000));
        for (int f = 0; f < 20; ++f)
            w.stageFrame({&emitter});
        EXPECT_TRUE(RunTimeBoards(w).empty()) << "off until a script switches it on";
        emitter.METHOD_ACTIVATE(1);
        w.stageFrame({&emitter});
        ASSERT_EQ(1u, RunTimeBoards(w).size()) << "the first board at once";
        auto* first = dynamic_cast<CActor_PlatformFloat*>(w.actors().FindActor(w.actors().GetLevelActorCount()));
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(CActor_PlatformFloat::STATE_DRIFTING, first->m_nState) << "drifting at once";
        EXPECT_EQ(500, first->m_nDriftSpeed);
        // 480 ms: eight frames of 60 to count up, the ninth makes the next board.
        for (int f = 0; f < 8; ++f)
            w.stageFrame({&emitter});
        EXPECT_EQ(1u, RunTimeBoards(w).size());
        w.stageFrame({&emitter});
        EXPECT_EQ(2u, RunTimeBoards(w).size());
        for (int f = 0; f < 9 * 38; ++f)
            w.stageFrame({&emitter});
        const std::vector<int> kinds = RunTimeBoards(w);
        ASSERT_EQ(40u, kinds.size());
        const long second = std::count(kinds.begin(), kinds.end(), 140);
        EXPECT_EQ(c.second, second > 0);
        EXPECT_EQ(c.first, second < 40);
        if (c.first && c.second) {
            EXPECT_NEAR(20, second, 10) << "even odds";
        }
        emitter.METHOD_ACTIVATE(0);
        for (int f = 0; f < 30; ++f)
            w.stageFrame({&emitter});
        EXPECT_EQ(40u, RunTimeBoards(w).size()) << "switched off";
    }
}

TEST(FloatingBoard, AnEmittedBoardThatSankLeavesTheActorList)
{
    World w;
    w.floor();
    auto& emitter =
        w.one<CActor_PlatformFloatEmitter>(OnPath(141, {0, 200, 0}, {0, 0, 500, 100000}, 0), River(600));
    emitter.METHOD_ACTIVATE(1);
    w.stageFrame({&emitter});
    ASSERT_EQ(1u, RunTimeBoards(w).size());
    for (int f = 0; f < 40; ++f)
        w.stageFrame({&emitter});
    EXPECT_TRUE(RunTimeBoards(w).empty());
}

TEST(FloatingBoard, EveryEmittedBoardSinksAndLeavesTheListWhateverItsPathAndSpeed)
{
    struct Case {
        const char* what;
        int wayPoint;
        int speed;
    };
    const Case cases[] = {
        {"a short path", 0, 500},
        {"no path", -1, 500},
        {"a way point that names none", 7, 500},
        {"drift speed 0", 0, 0},
        {"drift speed below 0", 0, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.floor();
        // A board every 120 ms: two frames.
        auto& emitter =
            w.one<CActor_PlatformFloatEmitter>(OnPath(141, {0, 200, 0}, {0, 0, c.speed, 120}, c.wayPoint), River(600));
        emitter.METHOD_ACTIVATE(1);
        size_t most = 0;
        for (int f = 0; f < 600; ++f) {
            w.stageFrame({&emitter});
            most = std::max(most, RunTimeBoards(w).size());
        }
        EXPECT_LE(most, 20u) << "boards do not pile up";
        emitter.METHOD_ACTIVATE(0);
        for (int f = 0; f < 40; ++f)
            w.stageFrame({&emitter});
        EXPECT_TRUE(RunTimeBoards(w).empty()) << "every board sank and was retired";
    }
}

} // namespace platformtest
