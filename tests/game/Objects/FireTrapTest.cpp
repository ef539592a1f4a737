// The fire pit, the thrown fire bottle with its thrower and the falling
// stone with its dropper: their delays, periods and falls in both frame
// modes, the fires they light and where, their hit boxes and hits, and
// their stillness out of view.

#include "CActor_DropStone.h"
#include "CActor_FireBottle.h"
#include "CActor_FireHole.h"
#include "SFX_3DSprite.h"
#include "TrapTestSupport.h"

namespace traptest {
namespace {

/// A fire pit at the origin, in view, with its fires in the pool.
CActor_FireHole& FirePit(World& w, int scale, int firstDelay, int pauseUnit)
{
    AddFirePool(w);
    // Of the properties, index 1 is the scale in percent, 2 the first delay in ms and 4 the pause
    // unit, three of which make up the pause between bursts.
    CActor_FireHole& pit = w.one<CActor_FireHole>(Record(138, {0, 0, 0}, {0, scale, firstDelay, 0, pauseUnit}));
    World::inView(pit);
    return pit;
}

/// Frames until the pit's state leaves state; -1 after 500.
int FramesIn(CActorBase& actor, const int& state, int from, float ms)
{
    // The state parameter is a reference to the actor's own field, so it changes under the loop as
    // the frames run. The frame that leaves the state is counted too, hence the start at 1.
    for (int n = 1; n <= 500; ++n) {
        World::frame(actor, ms);
        if (state != from)
            return n;
    }
    return -1;
}

/// A lamp thrown from from at the first of the way points (the last linked
/// back to the first when looped).
CActor_FireBottle* Lamp(World& w, vector3df from, const std::vector<std::array<int, 3>>& chain, bool looped = false)
{
    AddFirePool(w);
    std::vector<fixtures::LevelWayPoint> wayPoints = Chain(chain);
    // Linking the last point to index 0 closes the chain, so following it never meets an end; what
    // stops the fire is then its limit of 16 points.
    if (looped)
        wayPoints.back().next = 0;
    w.load({}, wayPoints);
    CActor_FireBottle* lamp = CActor_FireBottle::CreateTempFireBottle(w.game.get());
    // A null is handed on to the caller, whose ASSERT_NE then ends the test before the lamp is
    // used.
    if (!lamp)
        return nullptr;
    lamp->LoadFireTrace(0);
    // The throw is aimed at the chain's first point, so the lamp lands where the line of fire
    // begins.
    vector3df to((float)chain[0][0], (float)chain[0][1], (float)chain[0][2]);
    lamp->InitForCreate(from, to);
    return lamp;
}

/// A stone dropper at height, in view: mode selector and period (ms).
CActor_DropStoneEmitter& Dropper(World& w, int height, int mode, int period)
{
    // The selector at index 2 decides how the stones end: the tests pass 0 for stones that land
    // and 100 for stones that fall freely.
    CActor_DropStoneEmitter& dropper =
        w.one<CActor_DropStoneEmitter>(Record(201, {0, height, 0}, {0, 0, mode, period}));
    World::inView(dropper);
    return dropper;
}

} // namespace

TEST(FireHole, BurstsAfterItsFirstDelayOnceOrAgainAfterThreePauseUnits)
{
    for (const FrameMode& mode : kFrameModes) {
        for (bool repeat : {false, true}) {
            SCOPED_TRACE(testing::Message() << mode.ms << " ms, repeat " << repeat);
            World w(mode.fps);
            CActor_FireHole& pit = FirePit(w, 100, 300, 200);
            // One frame before the script call shows that the pit does not start by itself, even
            // in view.
            World::frame(pit, mode.ms);
            EXPECT_EQ(CActor_FireHole::STATE_IDLE, pit.m_nState) << "quiet until a script starts it";
            pit.METHOD_ACTIVATE(repeat ? 1 : 0);
            // The delay is measured before the frame's time is added: the
            // burst starts on the frame after 300 ms have gone by.
            EXPECT_EQ(300 / (int)mode.ms + 1, FramesIn(pit, pit.m_nState, CActor_FireHole::STATE_FIRST_DELAY, mode.ms));
            ASSERT_EQ(CActor_FireHole::STATE_BURNING, pit.m_nState);
            ASSERT_NE(nullptr, pit.m_pFire);
            EXPECT_EQ(std::vector<vector3df>{vector3df(0, 0, 0)}, BurningFires(w));
            for (int f = 0; f < 5; ++f)
                World::frame(pit, mode.ms);
            EXPECT_EQ(CActor_FireHole::STATE_BURNING, pit.m_nState) << "as long as its fire plays";
            // The test ends the fire by hand, since the pit itself has no burning time: it only
            // watches whether its fire still plays.
            pit.m_pFire->Stop(); // the pool's fire has burnt its own length
            World::frame(pit, mode.ms);
            EXPECT_EQ(CActor_FireHole::STATE_BURNT_OUT, pit.m_nState);
            // The burnt-out state lasts a single frame; the next one chooses between idle and the
            // pause, depending on how the pit was started.
            World::frame(pit, mode.ms);
            if (!repeat) {
                EXPECT_EQ(CActor_FireHole::STATE_IDLE, pit.m_nState);
                // At 30 ms these frames cover 3000 ms, well past the 600 ms pause after which a
                // repeating pit would burn again.
                for (int f = 0; f < 100; ++f)
                    World::frame(pit, mode.ms);
                EXPECT_TRUE(BurningFires(w).empty());
                continue;
            }
            ASSERT_EQ(CActor_FireHole::STATE_PAUSE, pit.m_nState);
            // As with the first delay, the frame that finds the time reached comes on top: 600 /
            // 30 + 1 = 21 frames, or 11 at 60 ms.
            EXPECT_EQ(600 / (int)mode.ms + 1, FramesIn(pit, pit.m_nState, CActor_FireHole::STATE_PAUSE, mode.ms))
                << "3 x 200 ms";
            EXPECT_EQ(CActor_FireHole::STATE_BURNING, pit.m_nState);
            EXPECT_EQ(1u, BurningFires(w).size());
        }
    }
}

TEST(FireHole, AStartDuringABurstRestartsTheDelayWhileTheFireBurnsOn)
{
    World w;
    // With no first delay a single frame in view is enough to start the burst.
    CActor_FireHole& pit = FirePit(w, 100, 0, 0);
    pit.METHOD_ACTIVATE(0);
    World::frame(pit);
    ASSERT_EQ(CActor_FireHole::STATE_BURNING, pit.m_nState);
    pit.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_FireHole::STATE_FIRST_DELAY, pit.m_nState);
    EXPECT_EQ(1u, BurningFires(w).size());
    // Out of view it freezes.
    pit.m_bNoCameraClip = false;
    // The delay is 0, so one counted frame would set the pit burning again. Staying in the first
    // delay for ten frames therefore proves that nothing is counted out of view.
    pit.SetVisiable(false);
    for (int f = 0; f < 10; ++f)
        World::frame(pit);
    EXPECT_EQ(CActor_FireHole::STATE_FIRST_DELAY, pit.m_nState);
}

TEST(FireHole, ItsBoxAndModelScaleWithItsFirstProperty)
{
    struct Case {
        int percent;
        zoz::core::aabbox3df box;
    } cases[] = {{100, {-50, -50, -100, 50, 150, 100}}, {200, {-100, -100, -200, 100, 300, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        World w;
        CActor_FireHole& pit = FirePit(w, c.percent, 0, 0);
        // Moving the pit after loading shows that GetAttackBox follows the present position: at
        // 100 percent x runs from 950 to 1050, at 200 percent from 900 to 1100. The scale applies
        // to the box's size but not to the place.
        pit.m_vPosition = vector3df(1000, 0, 0);
        const zoz::core::aabbox3df* box = pit.GetAttackBox();
        EXPECT_EQ(c.box.MinEdge + vector3df(1000, 0, 0), box->MinEdge);
        EXPECT_EQ(c.box.MaxEdge + vector3df(1000, 0, 0), box->MaxEdge);
        const float s = c.percent / 100.0f;
        EXPECT_EQ(vector3df(s, s, s), pit.m_pSceneNode->getScale());
    }
}

TEST(FireBottleEmitter, ThrowsALampEveryPeriodWhileOnAndSeen)
{
    for (const FrameMode& mode : kFrameModes) {
        SCOPED_TRACE(mode.ms);
        World w(mode.fps);
        AddFirePool(w);
        fixtures::LevelActor r = Record(86, {-2000, 1000, 0}, {0, 45});
        // The thrower's target is way point 0, here the origin; the record itself gives only the
        // place it throws from.
        r.wayPoint = 0;
        w.load({r}, Chain({{0, 0, 0}}));
        CActor_FireBottleEmitter& thrower = w.at<CActor_FireBottleEmitter>(0);
        EXPECT_EQ(3000, thrower.m_Emitter.interval) << "45 frames of 1/15 s";
        EXPECT_EQ(vector3df(0, 0, 0), thrower.m_vTarget);
        thrower.METHOD_ACTIVATE(1);
        for (int f = 0; f < 10; ++f)
            World::frame(thrower, mode.ms);
        EXPECT_TRUE(TempActors(w, 9996).empty()) << "not while the camera does not see it";
        World::inView(thrower);
        // The unseen frames must not have used up the first throw: it comes in the first frame in
        // view.
        World::frame(thrower, mode.ms);
        ASSERT_EQ(1u, TempActors(w, 9996).size()) << "the first at once";
        // 3000 ms counted, then the frame that throws.
        const int between = 3000 / (int)mode.ms + 1;
        // One frame fewer than the gap, so still one lamp: 100 frames at 30 ms or 50 at 60 ms. The
        // single frame after the loop must throw the second.
        for (int f = 1; f < between; ++f)
            World::frame(thrower, mode.ms);
        EXPECT_EQ(1u, TempActors(w, 9996).size());
        World::frame(thrower, mode.ms);
        EXPECT_EQ(2u, TempActors(w, 9996).size());
        thrower.METHOD_ACTIVATE(0);
        // Two whole gaps pass after switching off, enough for two more lamps if the timer still
        // ran.
        for (int f = 0; f < 2 * between; ++f)
            World::frame(thrower, mode.ms);
        EXPECT_EQ(2u, TempActors(w, 9996).size());
    }
}

TEST(FireBottle, ShattersWhereItLandsAndTheFireRunsAlongTheChain)
{
    struct Case {
        // The fire moves on after 200 ms, counted in whole frames: 200 / 30 rounds up to 7 and 200
        // / 60 to 4.
        FrameMode mode;
        int framesApart; // 300 apart: 3 x 66.67 ms between fires
    } cases[] = {{kFrameModes[0], 7}, {kFrameModes[1], 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.ms);
        World w(c.mode.fps);
        CActor_FireBottle* lamp =
            Lamp(w, vector3df(-2000, 1000, 0), {{0, 0, 0}, {300, 0, 0}, {600, 0, 0}, {900, 0, 0}});
        ASSERT_NE(nullptr, lamp);
        int frames = 0;
        while (lamp->m_nState == CActor_FireBottle::STATE_FLYING && frames < 500) {
            // Checked before each frame, so a lamp still flying must be above 10; the frame that
            // lands it puts it at 30, which is tested after the loop.
            EXPECT_GT(lamp->m_vPosition.Y, 10.0f);
            World::frame(*lamp, c.mode.ms);
            ++frames;
        }
        ASSERT_EQ(CActor_FireBottle::STATE_SHATTERING, lamp->m_nState);
        EXPECT_EQ(30.0f, lamp->m_vPosition.Y) << "it rests 30 above its target";
        EXPECT_NEAR(0.0f, lamp->m_vPosition.X, 200.0f) << "within the spread and a frame's flight";
        EXPECT_TRUE(lamp->m_pShatter->pNode->isVisible());
        EXPECT_TRUE(BurningFires(w).empty());
        // Shattering lasts one frame without fire, and the first fire is lit on entering the
        // burning state.
        World::frame(*lamp, c.mode.ms);
        ASSERT_EQ(CActor_FireBottle::STATE_BURNING, lamp->m_nState);
        ASSERT_EQ(1u, BurningFires(w).size());
        EXPECT_EQ(lamp->m_vPosition, BurningFires(w)[0]) << "the first fire where it landed";
        std::vector<int> litOn;
        for (int f = 1; f <= 30; ++f) {
            // The number of fires before and after each frame tells in which frame a new one was
            // lit.
            const size_t before = BurningFires(w).size();
            World::frame(*lamp, c.mode.ms);
            if (BurningFires(w).size() > before)
                litOn.push_back(f);
        }
        // The frame that began the burning already counts towards the first gap, hence the minus
        // 1: frames 6, 13 and 20 at 30 ms, or 3, 7 and 11 at 60 ms.
        EXPECT_EQ((std::vector<int>{c.framesApart - 1, 2 * c.framesApart - 1, 3 * c.framesApart - 1}), litOn);
        const std::vector<vector3df> fires = BurningFires(w);
        ASSERT_EQ(4u, fires.size());
        EXPECT_EQ(vector3df(900, 0, 0), fires[3]);
        EXPECT_TRUE(lamp->m_bLineFinished);
        EXPECT_TRUE(lamp->IsActivate()) << "until its shatter has played";
        // Two things must be over before the lamp deactivates: the line of fire, finished above,
        // and the shatter clip, whose end the test sets by hand.
        lamp->m_pShatter->bFree = true; // the shatter clip's end
        World::frame(*lamp, c.mode.ms);
        EXPECT_EQ(CActor_FireBottle::STATE_FINISHED, lamp->m_nState);
        EXPECT_FALSE(lamp->IsActivate());
    }
}

TEST(FireBottle, OnAOnePointChainItBurnsOnlyWhereItLandsAndAHitOnTheHeroLeavesNoFire)
{
    World w;
    CActor_FireBottle* lamp = Lamp(w, vector3df(-2000, 1000, 0), {{0, 0, 0}});
    ASSERT_NE(nullptr, lamp);
    while (lamp->m_nState != CActor_FireBottle::STATE_BURNING)
        World::frame(*lamp);
    // With no second point to run to, the line is finished as soon as the burning starts.
    EXPECT_TRUE(lamp->m_bLineFinished);
    lamp->m_pShatter->bFree = true;
    World::frame(*lamp);
    EXPECT_FALSE(lamp->IsActivate());
    EXPECT_EQ(1u, BurningFires(w).size());

    World v;
    // Thrown almost straight down past the hero's head.
    CActor_FireBottle* hit = Lamp(v, vector3df(0, 1000, 0), {{0, 0, 0}, {300, 0, 0}});
    ASSERT_NE(nullptr, hit);
    // The hero stands 100 below the start, in the path of the throw, so the first frame already
    // hits. The lamp then goes straight to finished, without shattering or lighting its chain.
    v.hero->m_vPosition = vector3df(0, 900, 0);
    World::frame(*hit);
    ASSERT_EQ(1u, v.hero->hits.size());
    EXPECT_EQ(0, v.hero->hits[0].kind);
    EXPECT_EQ(10, v.hero->hits[0].damage);
    EXPECT_EQ(CActor_FireBottle::STATE_FINISHED, hit->m_nState);
    EXPECT_FALSE(hit->IsActivate());
    // Further frames make sure that no fire is lit late by the lamp that hit the hero.
    for (int f = 0; f < 20; ++f)
        World::frame(*hit);
    EXPECT_TRUE(BurningFires(v).empty());
}

TEST(FireBottle, OnALoopedChainTheFireRunsRoundUntilItHasLitSixteenPoints)
{
    World w;
    CActor_FireBottle* lamp = Lamp(w, vector3df(-2000, 1000, 0), {{0, 0, 0}, {300, 0, 0}, {300, 0, 300}}, true);
    ASSERT_NE(nullptr, lamp);
    for (int f = 0; f < 1000 && !lamp->m_bLineFinished; ++f)
        World::frame(*lamp);
    ASSERT_TRUE(lamp->m_bLineFinished);
    const std::vector<vector3df> fires = BurningFires(w);
    ASSERT_EQ(16u, fires.size()) << "five times round and back at its first point";
    // Fire n stands at chain point n modulo 3, so 14 is the third point and 15 the first again.
    // The z given as 300 comes back as -300: its sign turns between the way point handed in and
    // the place of the fire.
    EXPECT_EQ(vector3df(300, 0, -300), fires[14]);
    EXPECT_EQ(vector3df(0, 0, 0), fires[15]);
}

TEST(DropStoneEmitter, DropsAStoneEveryPeriodPlusAFrameWhileOnAndSeen)
{
    struct Case {
        // The gap is the period in whole frames, rounded up, plus one: 2000 / 33 gives 61 + 1 =
        // 62, 2000 / 30 gives 67 + 1 = 68 and 2000 / 60 gives 34 + 1 = 35.
        float ms;
        int between; // frames from one stone to the next
    } cases[] = {{33.0f, 62}, {30.0f, 68}, {60.0f, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w;
        w.floor();
        CActor_DropStoneEmitter& dropper = Dropper(w, 3000, 0, 2000);
        World::frame(dropper, c.ms);
        EXPECT_TRUE(TempActors(w, 202).empty()) << "off until a script";
        dropper.METHOD_ACTIVATE(1);
        dropper.m_bNoCameraClip = false;
        dropper.SetVisiable(false);
        // Even at 30 ms this is 3000 ms, longer than the period of 2000, so a dropper that worked
        // unseen would have dropped something.
        for (int f = 0; f < 100; ++f)
            World::frame(dropper, c.ms);
        EXPECT_TRUE(TempActors(w, 202).empty()) << "not while out of view";
        World::inView(dropper);
        World::frame(dropper, c.ms);
        ASSERT_EQ(1u, TempActors(w, 202).size()) << "the first at once";
        // The frame that dropped the first stone is not part of the gap, so the count starts at 1
        // and stops one frame short of the second stone.
        for (int f = 1; f < c.between; ++f)
            World::frame(dropper, c.ms);
        EXPECT_EQ(1u, TempActors(w, 202).size());
        World::frame(dropper, c.ms);
        EXPECT_EQ(2u, TempActors(w, 202).size());
    }
}

TEST(DropStone, FallsUnderGravityWithAGrowingShadowAndBreaksOnTheGround)
{
    struct Case {
        FrameMode mode;
        int landsOn; // y = 3000 - 0.00245 t^2: 142 up at 1080 ms, below 10 at 1110 and 1140
    } cases[] = {{kFrameModes[0], 37}, {kFrameModes[1], 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.ms);
        World w(c.mode.fps);
        w.floor();
        CActor_DropStoneEmitter& dropper = Dropper(w, 3000, 0, 2000);
        dropper.METHOD_ACTIVATE(1);
        World::frame(dropper, c.mode.ms);
        std::vector<CActor_DropStone*> stones = TempActors<CActor_DropStone>(w, 202);
        ASSERT_EQ(1u, stones.size());
        CActor_DropStone& stone = *stones[0];
        // Only the range of the turn is tested, not one value.
        EXPECT_GE(stone.m_nRotY, 3000);
        EXPECT_LE(stone.m_nRotY, 65535);
        ASSERT_NE(nullptr, stone.m_pPhysicsGeom);
        EXPECT_EQ(3, stone.m_pPhysicsGeom->m_nFlags & 0xFF);
        EXPECT_TRUE(stone.m_pShadowNode->isVisible());
        for (int f = 1; f < c.landsOn; ++f) {
            World::frame(stone, c.mode.ms);
            ASSERT_EQ(CActor_DropStone::STATE_FALLING, stone.m_nState) << f;
            // The height depends on the time fallen and not on the number of frames, so both modes
            // follow the same curve; the tolerance of 0.5 covers rounding.
            EXPECT_NEAR(3000.0f - 0.00245f * (f * c.mode.ms) * (f * c.mode.ms), stone.m_vPosition.Y, 0.5f);
            // Unlike the height, the shadow grows by 0.1 a frame whatever the frame time: after
            // 1080 ms it is 4.2 at 30 ms a frame but 2.4 at 60 ms.
            EXPECT_NEAR(0.6f + 0.1f * f, stone.m_fShadowScale, 0.001f);
            // The shadow stays at 10 on the ground below while the stone falls towards it.
            EXPECT_EQ(vector3df(0, 10, 0), stone.m_pShadowNode->getPosition());
            EXPECT_EQ(stone.m_vPosition, stone.m_pPhysicsGeom->m_vPosition) << "its body falls with it";
        }
        World::frame(stone, c.mode.ms);
        ASSERT_EQ(CActor_DropStone::STATE_BREAKING, stone.m_nState);
        EXPECT_EQ(10.0f, stone.m_vPosition.Y);
        EXPECT_FALSE(stone.m_pShadowNode->isVisible());
        ASSERT_NE(nullptr, stone.m_pSmoke);
        EXPECT_TRUE(stone.m_pSmoke->m_bPlaying);
        World::frame(stone, c.mode.ms);
        EXPECT_TRUE(stone.IsActivate()) << "while its breaking plays";
        // Breaking ends with the animation, so the test sets the end flag itself. The following
        // frame drops both the body and the smoke, and the stone's pointers to them must be null.
        stone.m_bAnimEnded = 1;
        World::frame(stone, c.mode.ms);
        EXPECT_EQ(CActor_DropStone::STATE_GONE, stone.m_nState);
        EXPECT_FALSE(stone.IsActivate());
        EXPECT_EQ(nullptr, stone.m_pPhysicsGeom);
        EXPECT_EQ(nullptr, stone.m_pSmoke);
    }
}

TEST(DropStone, FreeFallNeverLandsAndGoesTwelveThousandBelowItsStart)
{
    World w;
    w.floor();
    CActor_DropStoneEmitter& dropper = Dropper(w, 3000, 100, 2000);
    dropper.METHOD_ACTIVATE(1);
    World::frame(dropper);
    CActor_DropStone& stone = *TempActors<CActor_DropStone>(w, 202).at(0);
    EXPECT_EQ(CActor_DropStone::MODE_FREE_FALL, stone.m_nMode);
    // 0.00245 t^2 passes 12000 between 2160 and 2220 ms: the 37th frame.
    for (int f = 1; f < 37; ++f) {
        World::frame(stone);
        // After 36 frames, 2160 ms, the stone has fallen about 11431 and is near -8431, far below
        // the floor, and it is still falling.
        ASSERT_EQ(CActor_DropStone::STATE_FALLING, stone.m_nState) << f;
        EXPECT_EQ(10.0f, stone.m_pShadowNode->getPosition().Y);
    }
    EXPECT_LT(stone.m_vPosition.Y, 0.0f) << "through the floor";
    EXPECT_NEAR(0.6f + 3.6f, stone.m_fShadowScale, 0.001f);
    World::frame(stone);
    EXPECT_EQ(CActor_DropStone::STATE_GONE, stone.m_nState);
    EXPECT_FALSE(stone.IsActivate());

    // In landing mode, with no ground below, it lands at once at height 10.
    World v;
    // This second world has no floor on purpose. The stone goes from 3000 to 10 in a single frame,
    // since landing mode without ground does not wait for the fall.
    CActor_DropStoneEmitter& over = Dropper(v, 3000, 0, 2000);
    over.METHOD_ACTIVATE(1);
    World::frame(over);
    CActor_DropStone& lost = *TempActors<CActor_DropStone>(v, 202).at(0);
    World::frame(lost);
    EXPECT_EQ(CActor_DropStone::STATE_BREAKING, lost.m_nState);
    EXPECT_EQ(10.0f, lost.m_vPosition.Y);
}

TEST(DropStone, HurtsTheHeroOnEveryFrameOfTouchAndTwiceOnTheLandingFrame)
{
    for (bool attackable : {true, false}) {
        SCOPED_TRACE(attackable);
        World w;
        w.floor();
        CActor_DropStoneEmitter& dropper = Dropper(w, 1000, 0, 2000);
        w.hero->m_vPosition = vector3df(0, 0, 0);
        w.hero->attackable = attackable;
        dropper.METHOD_ACTIVATE(1);
        World::frame(dropper);
        CActor_DropStone& stone = *TempActors<CActor_DropStone>(w, 202).at(0);
        std::vector<size_t> hitsAfter;
        while (stone.m_nState == CActor_DropStone::STATE_FALLING) {
            World::frame(stone);
            // These are running totals, so the hits of one frame are the difference between two
            // neighbouring entries.
            hitsAfter.push_back(w.hero->hits.size());

        }
        // Two differences are compared below, for the landing frame and the one before it, which
        // takes three entries. From 1000 the fall lasts 11 frames of 60 ms, so there are enough.
        ASSERT_GE(hitsAfter.size(), 3u);
        if (!attackable) {
            EXPECT_EQ(0u, hitsAfter.back());
            // The hero was asked and refused, so the zero hits come from his state and not from a
            // stone that missed him.
            EXPECT_EQ(1, w.hero->asked.back());
            continue;
        }
        const size_t n = hitsAfter.size();
        EXPECT_EQ(2u, hitsAfter[n - 1] - hitsAfter[n - 2]) << "twice on the landing frame";
        EXPECT_EQ(1u, hitsAfter[n - 2] - hitsAfter[n - 3]) << "once on a falling frame";
        EXPECT_EQ(0, w.hero->hits[0].kind);
        EXPECT_EQ(10, w.hero->hits[0].damage);
    }
}

} // namespace traptest
