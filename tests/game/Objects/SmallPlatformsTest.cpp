// The lotus leaf, the lifting pillar, the stretching plank and the sinking
// board: their states as the hero lands, stands and leaves, their timing,
// and the hero riding or falling through them.

#include "CActor_Board.h"
#include "CActor_CompandFlat.h"
#include "CActor_Lotus.h"
#include "CActor_PlatformUpDown.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "LevelValues.h"
#include "SaturatingMath.h"
#include "PlatformTestWorld.h"

#include <climits>
#include <vector>

namespace platformtest {

namespace {

/// A record whose direction point lies 1000 along +x.
fixtures::LevelActor AlongX(int type, std::array<int, 3> at, std::vector<int> properties)
{
    fixtures::LevelActor a = Record(type, at, std::move(properties));
    a.direction = {at[0] + 1000, at[1], at[2]};
    return a;
}

/// The actor of a record, shown and out of the camera's clipping.
template <class T>
T& Shown(RideWorld& r, const fixtures::LevelActor& record)
{
    T& actor = r.w.one<T>(record);
    World::inView(actor);
    return actor;
}

} // namespace

TEST(Lotus, DipsUnderALandingStaysDownAndSpringsBackWhenTheHeroJumpsOff)
{
    RideWorld r;
    CActor_Lotus& leaf = Shown<CActor_Lotus>(r, Record(19, {0, 0, 0}));
    r.frame({&leaf});
    EXPECT_EQ(CActor_Lotus::STATE_IDLE, leaf.m_nState);
    r.place(vector3df(100, 0, 0), HERO_STATE_JUMP, 2);
    ASSERT_EQ(&leaf, r.hero.groundActor);
    r.frame({&leaf});
    EXPECT_EQ(CActor_Lotus::STATE_DIPPING, leaf.m_nState);
    EXPECT_EQ(1, leaf.GetCurrentAnimation());
    leaf.m_bAnimEnded = 1;
    r.hero.state = HERO_STATE_WAIT;
    r.frame({&leaf});
    EXPECT_EQ(CActor_Lotus::STATE_LOADED, leaf.m_nState);
    EXPECT_EQ(2, leaf.GetCurrentAnimation());
    r.hero.state = HERO_STATE_JUMP;
    r.hero.subState = 0;
    r.frame({&leaf});
    EXPECT_EQ(CActor_Lotus::STATE_SPRINGING, leaf.m_nState);
    leaf.m_bAnimEnded = 1;
    r.frame({&leaf});
    EXPECT_EQ(CActor_Lotus::STATE_IDLE, leaf.m_nState);

    // Landing again and walking off without a jump leaves it down.
    r.place(vector3df(100, 0, 0), HERO_STATE_JUMP, 2);
    r.frame({&leaf});
    leaf.m_bAnimEnded = 1;
    r.place(vector3df(100, 0, 0));
    r.frame({&leaf});
    ASSERT_EQ(CActor_Lotus::STATE_LOADED, leaf.m_nState);
    r.place(vector3df(3000, 0, 0));
    for (int f = 0; f < 5; ++f)
        r.frame({&leaf});
    EXPECT_EQ(CActor_Lotus::STATE_LOADED, leaf.m_nState);
}

TEST(LiftingPillar, ItsClockCountsSixtyAFrameInBothFrameModesAndTheHeroRidesItsTop)
{
    struct Case {
        int fpsMode;
        /// Whole units of 3 a ms: 179 or 89 a frame (the speed 200 / 66.6667 truncated).
        int step;
        /// Steps to pass 1200.
        int steps;
    } cases[] = {{0, 179, 7}, {1, 89, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode);
        RideWorld r(c.fpsMode);
        CActor_PlatformUpDown& pillar = Shown<CActor_PlatformUpDown>(r, Record(171, {0, 1200, 0}, {0, 600, 600, 200, 0}));
        EXPECT_FLOAT_EQ(0.0f, pillar.m_vPosition.Y) << "it starts 1200 down";
        r.frame({&pillar});
        r.place(vector3df(100, 1200, 0));
        ASSERT_EQ(&pillar, r.hero.groundActor);
        // The delay of 600 is 10 frames whatever their length.
        int frames = 1;
        while (pillar.m_nState == CActor_PlatformUpDown::STATE_WAITING) {
            r.frame({&pillar});
            ++frames;
        }
        EXPECT_EQ(10, frames);
        EXPECT_FLOAT_EQ(0.0f, pillar.m_vOffset.Y) << "rising from the next frame";
        r.frame({&pillar});
        EXPECT_FLOAT_EQ((float)c.step, pillar.m_vOffset.Y);
        for (int f = 1; f < c.steps; ++f)
            r.frame({&pillar});
        ASSERT_EQ(CActor_PlatformUpDown::STATE_TOP, pillar.m_nState);
        EXPECT_FLOAT_EQ((float)(c.step * c.steps), pillar.m_vOffset.Y) << "past 1200 by less than a step";
        // The hero came up on its top.
        r.frame({&pillar});
        EXPECT_FLOAT_EQ(1200.0f + c.step * c.steps, r.hero.m_vPosition.Y);
        EXPECT_EQ(&pillar, r.hero.groundActor);
        // The pause of 600 at the top: 10 frames in both modes.
        frames = 1;
        while (pillar.m_nState == CActor_PlatformUpDown::STATE_TOP) {
            r.frame({&pillar});
            ++frames;
        }
        EXPECT_EQ(10, frames);
        EXPECT_EQ(CActor_PlatformUpDown::STATE_SINKING, pillar.m_nState);
    }
}

TEST(LiftingPillar, OneThatAScriptStartsWaitsForIt)
{
    RideWorld r;
    CActor_PlatformUpDown& pillar = Shown<CActor_PlatformUpDown>(r, Record(171, {0, 1200, 0}, {0, 0, 600, 200, 1}));
    for (int f = 0; f < 30; ++f)
        r.frame({&pillar});
    EXPECT_EQ(CActor_PlatformUpDown::STATE_WAITING, pillar.m_nState);
    pillar.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_PlatformUpDown::STATE_WAITING, pillar.m_nState);
    pillar.METHOD_ACTIVATE(1);
    EXPECT_EQ(CActor_PlatformUpDown::STATE_RISING, pillar.m_nState);
}

TEST(StretchingPlank, SlidesOutShorterTheFirstTimeAndEachSlideEndsWithItsOvershoot)
{
    // Travel 800, 60 a frame, first slide 100 shorter, pauses of 120 ms.
    RideWorld r;
    CActor_CompandFlat& plank = Shown<CActor_CompandFlat>(r, AlongX(153, {0, 200, 0}, {0, 1, 1000, 120, 100}));
    ASSERT_EQ(CActor_CompandFlat::STATE_OUT, plank.m_nState);
    r.place(vector3df(-150, 300, 230));
    ASSERT_EQ(&plank, r.hero.groundActor);
    auto slide = [&](int state) {
        const float from = plank.m_vPosition.X;
        while (plank.m_nState == state)
            r.frame({&plank});
        return plank.m_vPosition.X - from;
    };
    // Eleven steps of 60, then the overshoot past 700 (20) only.
    EXPECT_FLOAT_EQ(680.0f, slide(CActor_CompandFlat::STATE_OUT));
    EXPECT_EQ(&r.hero, plank.m_Passenger.hero);
    // Carried all the way but the first step, made before he was its passenger.
    EXPECT_NEAR(plank.m_vPosition.X - 150 - 60, r.hero.m_vPosition.X, 0.01f);
    EXPECT_FLOAT_EQ(0.0f, slide(CActor_CompandFlat::STATE_PAUSED_OUT));
    // Back: thirteen steps, then the overshoot past 800 (40).
    EXPECT_FLOAT_EQ(-820.0f, slide(CActor_CompandFlat::STATE_BACK));
    EXPECT_EQ(CActor_CompandFlat::STATE_PAUSED_IN, plank.m_nState) << "a plank of kind 1 goes on for ever";
    slide(CActor_CompandFlat::STATE_PAUSED_IN);
    EXPECT_FLOAT_EQ(820.0f, slide(CActor_CompandFlat::STATE_OUT)) << "later slides are not shortened";
}

TEST(LiftingPillar, TheLargestSpeedInALongFrameRisesAtOnce)
{
    RideWorld r;
    CActor_PlatformUpDown& pillar =
        Shown<CActor_PlatformUpDown>(r, Record(171, {0, 1200, 0}, {0, 0, INT_MAX, INT_MAX, 0}));
    World::frame(pillar, 100.0f);
    ASSERT_EQ(CActor_PlatformUpDown::STATE_RISING, pillar.m_nState);
    World::frame(pillar, 100.0f);
    EXPECT_EQ(CActor_PlatformUpDown::STATE_TOP, pillar.m_nState);
    // The speed is held at the level bound: one frame's step.
    EXPECT_FLOAT_EQ((float)FloatToInt((float)LEVEL_VALUE_BOUND / 66.6667f * 100.0f), pillar.m_vOffset.Y);
    for (int f = 0; f < 10; ++f)
        World::frame(pillar, 100.0f);
    EXPECT_EQ(CActor_PlatformUpDown::STATE_TOP, pillar.m_nState) << "the largest pause holds it there";
}

TEST(StretchingPlank, ExtremeSpeedsShorteningsAndPausesStayWithinTheIntRange)
{
    struct Case {
        const char* name;
        std::vector<int> properties;
        int state, distance;
    } cases[] = {
        // The first slide's limit is the top of the range, never passed.
        {"the most negative shortening at the largest speed", {0, 1, INT_MAX, 120, INT_MIN},
         CActor_CompandFlat::STATE_OUT, INT_MAX},
        // Out at once, then the pause never ends.
        {"the largest shortening and pause", {0, 1, 1000, INT_MAX, INT_MAX}, CActor_CompandFlat::STATE_PAUSED_OUT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideWorld r;
        CActor_CompandFlat& plank = Shown<CActor_CompandFlat>(r, AlongX(153, {0, 200, 0}, c.properties));
        // A level file holds these at the level bound; the plank itself
        // takes any int.
        plank.m_nSpeed = c.properties[2];
        plank.m_nPause = c.properties[3];
        plank.m_nFirstShortening = c.properties[4];
        for (int f = 0; f < 40; ++f)
            r.frame({&plank});
        EXPECT_EQ(c.state, plank.m_nState);
        EXPECT_EQ(c.distance, plank.m_nDistance);
    }
}

TEST(StretchingPlank, AOneShotPlankSlidesOncePerActivationAndIgnoresActivationOnTheWay)
{
    RideWorld r;
    CActor_CompandFlat& plank = Shown<CActor_CompandFlat>(r, AlongX(153, {0, 200, 0}, {0, 4, 2000, 60, 0}));
    EXPECT_EQ(1600, plank.m_nTravel);
    for (int f = 0; f < 10; ++f)
        r.frame({&plank});
    EXPECT_EQ(CActor_CompandFlat::STATE_IDLE, plank.m_nState);
    plank.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_CompandFlat::STATE_OUT, plank.m_nState) << "whatever the value";
    r.frame({&plank});
    const int distance = plank.m_nDistance;
    plank.METHOD_ACTIVATE(1);
    EXPECT_EQ(distance, plank.m_nDistance) << "ignored on the way";
    int frames = 0;
    while (plank.m_nState != CActor_CompandFlat::STATE_IDLE && frames < 200) {
        r.frame({&plank});
        ++frames;
        if (plank.m_nState == CActor_CompandFlat::STATE_PAUSED_OUT)
            plank.METHOD_ACTIVATE(1);
    }
    EXPECT_EQ(CActor_CompandFlat::STATE_IDLE, plank.m_nState) << "back in, it waits";
}

TEST(StretchingPlank, APlankOfAnotherKindIsRefused)
{
    for (int kind : {0, 5, -3}) {
        SCOPED_TRACE(kind);
        RideWorld r;
        CActor_CompandFlat& plank = r.w.one<CActor_CompandFlat>(AlongX(153, {0, 200, 0}, {0, kind, 1000, 120, 0}));
        EXPECT_FALSE(plank.IsActivate());
        EXPECT_EQ(nullptr, plank.m_pSceneNode);
        EXPECT_EQ(nullptr, plank.m_pPhysicsGeom);
        EXPECT_TRUE(r.w.models.empty());
    }
}

TEST(SinkingBoard, IsSolidUntilItsFirstWarningEndsAndOpenForItsOpenTime)
{
    // First delay 300, solid 600, open 400; the warning lasts 1000.
    RideWorld r;
    CActor_Board& board = Shown<CActor_Board>(r, Record(184, {0, 500, 0}, {0, 300, 600, 400}));
    ASSERT_NE(nullptr, board.m_pPhysicsGeom);
    EXPECT_FLOAT_EQ(65.0f, board.m_pPhysicsGeom->m_vPosition.Z - board.m_vPosition.Z);
    r.place(vector3df(0, 540, 0));
    ASSERT_EQ(&board, r.hero.groundActor);
    std::vector<int> states;
    std::vector<bool> solid, sand, standing;
    for (int f = 0; f < 80; ++f) {
        r.frame({&board});
        states.push_back(board.m_nState);
        solid.push_back(board.m_pPhysicsGeom->m_bEnabled != 0);
        sand.push_back(board.m_pSandNode->isVisible());
        standing.push_back(r.hero.groundActor == &board);
    }
    auto frames = [&](int state, size_t from) {
        size_t n = 0;
        while (from + n < states.size() && states[from + n] == state)
            ++n;
        return n;
    };
    // Each timer passes its limit on the first frame beyond it: 360, 660, 1020 and 420 ms.
    EXPECT_EQ(5u, frames(CActor_Board::STATE_START, 0));
    EXPECT_EQ(11u, frames(CActor_Board::STATE_SOLID, 5));
    EXPECT_EQ(17u, frames(CActor_Board::STATE_WARNING, 16));
    EXPECT_EQ(7u, frames(CActor_Board::STATE_OPEN, 33));
    EXPECT_EQ(11u, frames(CActor_Board::STATE_SOLID, 40));
    for (size_t f = 0; f < states.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(states[f] != CActor_Board::STATE_OPEN, solid[f]);
        EXPECT_EQ(states[f] == CActor_Board::STATE_WARNING, sand[f]);
        // The hero finds his ground before the board updates: on it unless it was open.
        if (f > 0) {
            EXPECT_EQ(states[f - 1] != CActor_Board::STATE_OPEN, standing[f]);
        }
    }
}

} // namespace platformtest
