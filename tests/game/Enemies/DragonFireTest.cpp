// The dragon's ranged attacks and its arena: volleys at one ball every
// 120 ms in both frame modes, the fan's spread, the ring of arcs, the laser
// against the hero and against a pillar, the burning patches and landing
// spots under the hero's feet, the lava ball's flights, the pillars' hits
// and cooldown, and the route read from the way points.

#include "BossTestWorld.h"

#include "CGameCamera.h"
#include "CVectorHelper.h"

namespace dragontest {

namespace {

/// The dragon's route nodes in order along their next links from the first.
std::vector<CBoss_Dragon::SRouteNode*> RouteNodes(const CBoss_Dragon& d)
{
    std::vector<CBoss_Dragon::SRouteNode*> nodes;
    CBoss_Dragon::SRouteNode* n = d.m_pRoute;
    // The route is linked as a ring, so next does not run out by itself. The count ends the walk
    // after one lap, and the null check covers a dragon with no route, which gives an empty
    // vector.
    for (int i = 0; n && i < d.m_nRouteCount; ++i, n = n->next)
        nodes.push_back(n);
    return nodes;
}

// Takes its vector by value, so normalizing works on the copy and a caller's vector keeps its
// length.
vector3df Unit(vector3df v) { return v.normalize(); }

/// The arena's dragon in `phase` with the hero at `hero`, knowing how far he is.
CBoss_Dragon& InPhase(Arena& a, int phase, vector3df hero)
{
    CBoss_Dragon& d = *a.dragon;
    d.m_nPhase = phase;
    a.hero(hero);
    // Comes after the hero is placed. The dragon works from the stored distance and angle, which
    // would otherwise still belong to the hero's former place.
    d.CalculateToHeroDistance();
    return d;
}

} // namespace

// Steps each volley state frame by frame and notes the time of every frame in which m_nBallsFired
// changes. At 120 ms a ball that is one ball every 2 frames of 60 ms or every 4 frames of 30 ms,
// so a rate counted in frames instead of time would fail in one of the modes.
TEST(DragonFire, VolleysFireABallEvery120MsInBothFrameModes)
{
    // The sweep holds its first ball back for 240 ms, which is frame 4 in mode 0 and frame 8 in
    // mode 1. The other two states fire in their very first frame.
    struct Case {
        int mode;
        float ms;
        int state;
        int firstAt; // ms into the state
    } cases[] = {
        {0, 60.0f, CBoss_Dragon::STATE_GROUND_FIRE, 0},       {1, 30.0f, CBoss_Dragon::STATE_GROUND_FIRE, 0},
        {0, 60.0f, CBoss_Dragon::STATE_GROUND_FIRE_SWEEP, 240}, {1, 30.0f, CBoss_Dragon::STATE_GROUND_FIRE_SWEEP, 240},
        {0, 60.0f, CBoss_Dragon::STATE_FLY_FIRE, 0},          {1, 30.0f, CBoss_Dragon::STATE_FLY_FIRE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        Figures figures;
        const bool air = c.state == CBoss_Dragon::STATE_FLY_FIRE;
        Arena a(w, vector3df(0, air ? 1500.0f : 0.0f, 0));
        // 6000 is far enough for a ground volley to run to its end; a hero at 1900 would cut it
        // short before the twelfth ball.
        CBoss_Dragon& d = InPhase(a, air ? CBoss_Dragon::PHASE_AIR : CBoss_Dragon::PHASE_GROUND_2, vector3df(0, 0, 6000));
        d.SetState(c.state);
        std::vector<int> times;
        int fired = 0;
        // The state itself ends the loop. The 200 frames are only a cap, so that a volley that
        // hangs fails on the checks below instead of running on for ever.
        for (int f = 0; f < 200 && d.m_nState == c.state; ++f) {
            a.frames(1);
            // Two balls leaving in one frame would add a single time, so the count of twelve below
            // also shows that no two were fired together.
            if (d.m_nBallsFired != fired) {
                fired = d.m_nBallsFired;
                times.push_back(f * (int)c.ms);
            }
        }
        // Stops the case here if the count is wrong, because times[0] is read next.
        ASSERT_EQ(12u, times.size());
        EXPECT_EQ(c.firstAt, times[0]);
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_EQ(120, times[i] - times[i - 1]) << i;
        if (air) {
            EXPECT_EQ(CBoss_Dragon::STATE_FLY_WAIT, d.m_nState) << "back to waiting after the twelfth";
            // The countdown is in frames, so its lower bound is about twice as high in mode 1. 29
            // frames of 60 ms are 1740 ms and 59 frames of 30 ms are 1770 ms, nearly the same
            // pause.
            EXPECT_GE(d.m_nAirAttackCountdown, c.mode == 1 ? 59 : 29);
        } else {
            EXPECT_EQ(CBoss_Dragon::STATE_GROUND_WAIT, d.m_nState) << "when the clip ends";
            // A finished ground volley leaves a walk waiting, where the one in the air is followed
            // by a countdown to the next attack.
            EXPECT_EQ(1, d.m_bWalkPending);
        }
    }
}

TEST(DragonFire, AGroundVolleyEndsWhenTheHeroComesNear)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 0, 0));
    CBoss_Dragon& d = InPhase(a, CBoss_Dragon::PHASE_GROUND_2, vector3df(0, 0, 6000));
    d.SetState(CBoss_Dragon::STATE_GROUND_FIRE);
    // Balls leave at 0 and 120 ms, so the frames at 0, 60 and 120 ms hold two of them and ten are
    // still to come when the hero moves.
    a.frames(3);
    EXPECT_EQ(2, d.m_nBallsFired);
    // Moving the hero is enough. The dragon must notice the new distance by itself during the next
    // two frames, as CalculateToHeroDistance is not called here.
    a.hero(vector3df(0, 0, 1900));
    a.frames(2);
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_WAIT, d.m_nState);
    EXPECT_EQ(1, d.m_bWalkPending);
}

TEST(DragonFire, TheFanSpreadsItsTwelveShotsAThousandApart)
{
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        World w;
        Figures figures;
        Arena a(w, vector3df(0, 0, 0));
        CBoss_Dragon& d = InPhase(a, CBoss_Dragon::PHASE_GROUND_2, vector3df(3000, 0, 5000));
        // Body and heading already point at the hero when the sweep begins, so a turn towards him
        // cannot mix with the steps between the shots.
        d.m_nRotY = d.m_nHeading = d.m_nAngleToHero;
        d.SetState(CBoss_Dragon::STATE_GROUND_FIRE_SWEEP);
        // Written after SetState, so that nothing done on entering the state can replace the
        // direction under test.
        d.m_nSweepDirection = direction;
        // The balls' headings at launch.
        std::vector<int> headings;
        for (int f = 0; f < 100 && d.m_nBallsFired < 12; ++f) {
            const int before = d.m_nBallsFired;
            a.frames(1);
            if (d.m_nBallsFired != before) {
                // The count before the shot is the slot of the ball just fired: the first shot
                // raises it from 0 to 1 and uses m_pBalls[0].
                const CActor_WeaponDragonFireBall* ball = d.m_pBalls[before];
                // Start and aim are fixed at launch, so their difference gives the heading however
                // far the ball has flown by the time it is read.
                const vector3df v = ball->m_vAim - ball->m_vStart;
                headings.push_back(CVectorHelper::DegreeFromCoordinate(v.X, v.Z));
            }
        }
        ASSERT_EQ(12u, headings.size());
        // Headings are read through the angle table, within 64 of a step.
        const int step = CVectorHelper::DegreeDiff(headings[0], headings[1]);
        EXPECT_NEAR(1000, std::abs(step), 64);
        // Compares with the signed first step, so a shot that goes back the other way fails even
        // if its distance is right.
        for (size_t i = 1; i < headings.size(); ++i)
            EXPECT_NEAR(step, CVectorHelper::DegreeDiff(headings[i - 1], headings[i]), 64) << i;
        // Twelve shots have eleven gaps, 11 * 1000 = 11000 units or about 60 degrees. This also
        // catches small errors that pass one by one but add up.
        EXPECT_NEAR(11000, std::abs(CVectorHelper::DegreeDiff(headings.front(), headings.back())), 100);
        // The fan turns the other way round in the other direction.
        static int firstStep = 0;
        // firstStep is static to outlive one pass of the loop, and direction 0 must run first to
        // fill it. Steps of 1000 and -1000 have a negative product; two of the same sign do not.
        if (direction == 0)
            firstStep = step;
        else
            EXPECT_LT(step * firstStep, 0);
    }
}

TEST(DragonFire, TheRingOfArcsComesDownAroundTheHeroAtHisLevel)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 0, 0));
    CBoss_Dragon& d = InPhase(a, CBoss_Dragon::PHASE_GROUND_2, vector3df(0, 0, 5000));
    d.SetState(CBoss_Dragon::STATE_GROUND_FIRE_SPRAY);
    EXPECT_EQ(1, w.ai->m_pGameCamera->m_nFocusKind) << "the first spray shows the dragon's head";
    // Waits for the spray itself and not for the end of its clip, so the balls are looked at soon
    // after launch, while their aims still belong to this spray.
    for (int f = 0; f < 20 && !d.m_bSprayDone; ++f)
        a.frames(1);
    ASSERT_TRUE(d.m_bSprayDone);
    const vector3df head = d.BonePosition(CBoss_Dragon::BONE_HEAD);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const CActor_WeaponDragonFireBall* ball = d.m_pBalls[i];
        EXPECT_EQ(CActor_WeaponDragonFireBall::TYPE_ARC, ball->m_nFlightType);
        EXPECT_FLOAT_EQ(0.0f, ball->m_vAim.Y) << "at the hero's ground";
        // Distances and directions are taken from the dragon's head and not from the hero. The
        // ring is centred on the head and reaches out to about where the hero stands.
        vector3df out = ball->m_vAim - head;
        out.Y = 0;
        // The level distance from the head to the hero at (0, 0, 5000). A ball may land up to 1200
        // short of it but not beyond: with r = 5000 the landings lie between 3800 and 5000, give
        // or take 1 for rounding.
        const float r = vector3df(head.X - 0, 0, head.Z - 5000).getLength();
        EXPECT_GE(out.getLength(), r - 1201.0f);
        EXPECT_LE(out.getLength(), r + 1.0f);
        // Arcs start 800 above the head bone, not at the bone itself.
        EXPECT_NEAR(head.Y + 800.0f, ball->m_vStart.Y, 1.0f);
        // A landing spot right under the head has no direction to compare.
        if (out.getLength() > 1.0f) {
            // Twelve directions 30 degrees apart, from straight along +z.
            const float angle = std::atan2(out.X, out.Z);
            float expected = (float)i * 0.5236f;
            // atan2 answers between -pi and pi, so directions past the half turn are brought into
            // that range. Ball 7 is at 7 * 0.5236 = 3.665, which becomes -2.618.
            if (expected > 3.14159f)
                expected -= 6.28319f;
            EXPECT_NEAR(expected, angle, 0.01f);
        }
    }
    // The spray state lasts until its clip ends. Only then does the camera let go of the head and
    // the walk become pending.
    EndClip(d);
    a.frames(1);
    EXPECT_EQ(0, w.ai->m_pGameCamera->m_nFocusKind);
    EXPECT_EQ(1, d.m_bWalkPending);
}

// Sets up one exact moment of a sweep by hand and runs a single frame of it, so that the beam's
// end, the burning patch and whoever was hit can be compared with computed points.
TEST(DragonFire, TheLaserBurnsTheHeroUnlessAStandingPillarStopsIt)
{
    struct Case {
        const char* what;
        bool pillar;
        bool collapsed;
    } cases[] = {{"nothing between", false, false}, {"a pillar between", true, false},
                 {"a fallen pillar between", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        // The pillar is put in place once the beam is known.
        Arena a(w, vector3df(0, 1500, 0), DragonLife{}, {vector3df(0, 0, -20000)});
        CBoss_Dragon& d = *a.dragon;
        CActor_DragonPillar& pillar = *a.pillars[0];
        std::vector<CBoss_Dragon::SRouteNode*> route = RouteNodes(d);
        const vector3df from = route[1]->position(), to = route[2]->position();
        a.hero(to);
        d.DecideApprochHeroRoute();
        d.CalculateToHeroDistance();
        // All the angles are set to the hero's at once, so no turning is left that could move the
        // head during the one frame.
        d.m_nRotY = d.m_nHeading = d.m_nTargetHeading = d.m_nAngleToHero;
        d.SetState(CBoss_Dragon::STATE_FLY_LASER);
        // Brings the pose up to the new facing before the head bone is read below; the middle of
        // the beam is worked out from that point.
        d.UpdateRotateAndPosition();
        // Mid-sweep: the route point a step short of the hero, the beam's
        // end exactly on it.
        const float step = 200.0f * 60.0f / 66.6667f;
        d.m_nSweepDirection = 1;
        d.m_nSubState = 1;
        d.m_pLaserCurrent = route[1];
        d.m_vLaserPoint = to - Unit(to - from) * (step + 10.0f);
        d.m_fLaserOffset = -400.0f;
        d.m_fLaserOffsetSpeed = 0.0f;
        const vector3df head = d.BonePosition(CBoss_Dragon::BONE_HEAD);
        const vector3df end = to - Unit(to - from) * 10.0f;
        // Half way along the beam, a place clearly apart from both ends, so a blocked beam cannot
        // be mistaken for a free one within the tolerance of 2.
        const vector3df middle = (head + end) * 0.5f;
        if (c.pillar)
            pillar.m_vPosition.set(middle.X, 0, middle.Z);
        if (c.collapsed) {
            // A life of 5 lets one hit of 10 bring the pillar down. The cooldown is then cleared,
            // so that its fallen state alone must account for the beam passing through.
            pillar.m_nLife = 5;
            pillar.Hurt(10);
            pillar.m_nHurtCooldown = 0;
        }
        a.frames(1);
        EXPECT_EQ(1, d.m_nSubState);
        EXPECT_EQ(1, d.m_bLaserVisible);
        const bool blocked = c.pillar && !c.collapsed;
        EXPECT_EQ(blocked ? 1 : 0, d.m_bLaserBlocked);
        const vector3df beamEnd = blocked ? middle : end;
        EXPECT_NEAR(0.0f, d.m_vLaserEnd.getDistanceFrom(beamEnd), 2.0f);
        EXPECT_NEAR(0.0f, d.m_Patches[0].position.getDistanceFrom(beamEnd), 2.0f) << "the patch burns where it ends";
        EXPECT_EQ(1, d.m_Patches[0].active);
        // The patch went into slot 0 and the index moved on, so the next one does not overwrite
        // it.
        EXPECT_EQ(1, d.m_nNextPatch);
        if (blocked) {
            EXPECT_TRUE(w.hero->hits.empty());
            // One frame of the beam takes 10 of the pillar's 100. The hero keeps his full life,
            // since the patch burns at the pillar and not at his feet.
            EXPECT_EQ(90, pillar.m_nLife);
            EXPECT_EQ(CActor_DragonPillar::PILLAR_DAMAGED, pillar.m_nState);
            EXPECT_EQ(100, w.hero->m_nLife);
        } else {
            // The beam and the patch are told apart by how they reach him: the beam as a recorded
            // hit with the dragon as attacker, the patch as lost life and a change of state.
            ASSERT_EQ(1u, w.hero->hits.size());
            EXPECT_EQ(10, w.hero->hits[0].damage);
            EXPECT_EQ(&d, w.hero->hits[0].attacker);
            // The patch at his feet burns him once; hurt, he is spared.
            EXPECT_EQ(90, w.hero->m_nLife);
            ASSERT_FALSE(w.hero->states.empty());
            EXPECT_EQ(HERO_STATE_HURTHIP, w.hero->states.back().state);
            EXPECT_EQ(1, w.hero->states.back().b);
        }
    }
}

TEST(DragonFire, TheSweepRunsAlongTheRouteToTheNodesPastTheHero)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 1500, 0));
    CBoss_Dragon& d = *a.dragon;
    std::vector<CBoss_Dragon::SRouteNode*> route = RouteNodes(d);
    a.hero(route[2]->position());
    d.CalculateToHeroDistance();
    d.SetState(CBoss_Dragon::STATE_FLY_LASER);
    // Fixes the direction before the first frame, in which the start and end nodes are chosen from
    // it.
    d.m_nSweepDirection = 1;
    a.frames(1);
    // The hero stands on node 2, so the node ahead of him is 3. The sweep then runs from 2 - 2 = 0
    // to 3 + 2 = 5.
    EXPECT_EQ(route[0], d.m_pLaserStart) << "two nodes before the hero's";
    EXPECT_EQ(route[5], d.m_pLaserEnd) << "two nodes after the one ahead of him";
    // The aim: it turns to the start, then sweeps once its clip has ended.
    for (int f = 0; f < 60 && d.m_nSubState == 0; ++f) {
        // The aim needs both the finished turn and the finished clip. Ending the clip only once
        // the heading is right lets the turn take its own time.
        if (d.m_nHeading == d.m_nTargetHeading)
            EndClip(d);
        a.frames(1);
    }
    ASSERT_EQ(1, d.m_nSubState);
    EXPECT_EQ(31, d.m_nCurAnimation);
    std::vector<CBoss_Dragon::SRouteNode*> passed;
    for (int f = 0; f < 400 && d.m_nSubState == 1; ++f) {
        CBoss_Dragon::SRouteNode* current = d.m_pLaserCurrent;
        a.frames(1);
        // Only changes are noted, so the node the sweep starts from is not in the list. A node
        // skipped or taken twice would show as a gap or an extra entry.
        if (d.m_pLaserCurrent != current)
            passed.push_back(d.m_pLaserCurrent);
    }
    EXPECT_EQ((std::vector<CBoss_Dragon::SRouteNode*>{route[1], route[2], route[3], route[4], route[5]}), passed);
    EXPECT_EQ(2, d.m_nSubState) << "ended at the end node";
    EXPECT_EQ(33, d.m_nCurAnimation);
    // (The countdown ran out during the sweep: it would attack again at once.)
    d.m_nAirAttackCountdown = 100;
    EndClip(d);
    a.frames(1);
    EXPECT_EQ(CBoss_Dragon::STATE_FLY_WAIT, d.m_nState);
}

TEST(DragonFire, WithNoRouteAroundTheHeroTheLaserAimGivesUpAndTheDragonWaitsAgain)
{
    struct Case {
        const char* what;
        int routePoints;
        bool hero;
    } cases[] = {{"no route", 0, true}, {"no hero to find nodes around", 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        Arena a(w, vector3df(0, 1500, 0), DragonLife{}, {}, c.routePoints);
        CBoss_Dragon& d = *a.dragon;
        // The hero is taken away only after the arena is set up, so the route is there and just
        // the search around him fails.
        if (!c.hero)
            d.m_pHero = nullptr;
        // Keeps the dragon from starting a new attack in the frame it returns to waiting, which
        // would hide the state checked below.
        d.m_nAirAttackCountdown = 1000;
        d.SetState(CBoss_Dragon::STATE_FLY_LASER);
        for (int f = 0; f < 60 && d.m_nState == CBoss_Dragon::STATE_FLY_LASER; ++f) {
            EndClip(d);
            a.frames(1);
        }
        EXPECT_EQ(CBoss_Dragon::STATE_FLY_WAIT, d.m_nState);
        EXPECT_TRUE(w.hero->hits.empty());
    }
}

TEST(DragonFire, APillarStopsALavaBallAndAFallenBallBurnsItsSpotForThirtyFrames)
{
    // A spot burns for 1800 ms: 30 frames of 60 ms or 60 frames of 30 ms. One more is counted for
    // the frame of the landing, giving 31 and 61.
    struct Case {
        int mode;
        float ms;
        int spotFrames;
    } cases[] = {{0, 60.0f, 31}, {1, 30.0f, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        for (bool pillar : {true, false}) {
            SCOPED_TRACE(pillar);
            World w(c.mode);
            Figures figures;
            std::vector<vector3df> pillars;
            if (pillar)
                pillars.push_back(vector3df(2000, 0, 0));
            Arena a(w, vector3df(0, 1500, 0), DragonLife{}, pillars);
            CBoss_Dragon& d = *a.dragon;
            d.m_nAirAttackCountdown = 1000; // no volley of its own meanwhile
            a.hero(vector3df(4000, 0, 0));
            CActor_WeaponDragonFireBall& ball = *d.m_pBalls[0];
            // The target comes first and the start second. From (0, 1500, 0) to (4000, 0, 0) the
            // ball passes x = 2000, where the pillar stands, half way down at a height of 750.
            ball.SetTarget(vector3df(4000, 0, 0), vector3df(0, 1500, 0), CActor_WeaponDragonFireBall::TYPE_STRAIGHT);
            int f = 0;
            // A landed ball turns invisible before it is deactivated, so stopping on visibility
            // catches it in its hit state.
            for (; f < 200 && ball.IsVisiable(); ++f)
                a.frames(1);
            if (pillar) {
                EXPECT_FALSE(ball.IsActivate());
                EXPECT_EQ(0, d.m_Spots[0].flag) << "no spot behind a pillar";
                EXPECT_EQ(90, a.pillars[0]->m_nLife);
                EXPECT_EQ(1, w.busySprites(121, 124)) << "chips where it hit";
                continue;
            }
            ASSERT_EQ(CActor_WeaponDragonFireBall::STATE_HIT, ball.m_nState);
            ASSERT_EQ(1, d.m_Spots[0].flag);
            EXPECT_FLOAT_EQ(0.0f, d.m_Spots[0].position.Y);
            // The hero steps onto the spot: it burns him once.
            a.hero(d.m_Spots[0].position);
            // Frames whose end finds the spot burning, the landing's included.
            int burning = 1;
            // This f is a new counter that hides the outer one, so the burning gets its own 200
            // frames. The flag is added after each frame, and the frame that puts the spot out
            // adds 0.
            for (int f = 0; f < 200 && d.m_Spots[0].flag; ++f) {
                a.frames(1);
                burning += d.m_Spots[0].flag;
            }
            EXPECT_EQ(c.spotFrames, burning);
            EXPECT_EQ(90, w.hero->m_nLife);
            // He stands on the spot for its whole time, so one change to the hurt state and a life
            // of 90 show that it does not burn him again each frame.
            int hurts = 0;
            for (const objecttest::HeroState& s : w.hero->states)
                hurts += s.state == HERO_STATE_HURTHIP ? 1 : 0;
            EXPECT_EQ(1, hurts);
            EXPECT_FALSE(ball.IsActivate()) << "gone after its hit";
        }
    }
}

TEST(DragonFire, ALavaBallFliesStraightPastItsTargetOrAlongAHalfCircleOntoIt)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 1500, 0));
    CActor_WeaponDragonFireBall& ball = *a.dragon->m_pBalls[0];
    auto fly = [&](int frames) {
        // Steps the ball alone and not the arena, so neither the dragon nor a pillar can act on
        // the flight.
        for (int i = 0; i < frames && ball.IsActivate(); ++i)
            Frame(ball, 60.0f);
    };
    // Straight: it flies on 2000 past the target and ends there.
    ball.SetTarget(vector3df(0, 1500, 3000), vector3df(0, 1500, 0), CActor_WeaponDragonFireBall::TYPE_STRAIGHT);
    EXPECT_FLOAT_EQ(5000.0f, ball.m_vAim.Z);
    float farthest = 0;
    for (int i = 0; i < 100 && ball.IsActivate(); ++i) {
        Frame(ball, 60.0f);
        farthest = std::max(farthest, ball.m_vPosition.Z);
    }
    EXPECT_FALSE(ball.IsActivate());
    // The flight moves in whole frames, so its last position may fall a little short of the aim at
    // 5000 or past it; 300 either way allows for that.
    EXPECT_GT(farthest, 4700.0f);
    EXPECT_LT(farthest, 5000.0f + 300.0f);

    // An arc of radius 1500 takes 800 ms and comes down on its target.
    ball.SetTarget(vector3df(0, 0, 3000), vector3df(0, 0, 0), CActor_WeaponDragonFireBall::TYPE_ARC);
    float highest = 0;
    for (int i = 0; i < 13; ++i) { // to 780 ms
        Frame(ball, 60.0f);
        highest = std::max(highest, ball.m_vPosition.Y);
    }
    // The radius is half the 3000 between start and target. On an even half circle the frame
    // nearest the top is at 420 of 800 ms, at 1500 * sin(94.5 degrees) or about 1495, hence the
    // tolerance of 20.
    EXPECT_NEAR(1500.0f, highest, 20.0f) << "the top of the half circle";
    EXPECT_GT(ball.m_vPosition.Z, 2900.0f);
    // The fourteenth frame reaches 840 ms and passes the 800 of the arc. After thirteen, at 780
    // ms, it was still on the way.
    Frame(ball, 60.0f);
    EXPECT_EQ(1, ball.m_bArcFinished);
    const float y = ball.m_vPosition.Y;
    Frame(ball, 60.0f);
    EXPECT_LT(ball.m_vPosition.Y, y) << "falling";
    fly(200);
    EXPECT_FALSE(ball.IsActivate()) << "below -400";

    // Start and aim in one point: the arc is over at once and it falls.
    ball.SetTarget(vector3df(100, 500, 100), vector3df(100, 500, 100), CActor_WeaponDragonFireBall::TYPE_ARC);
    Frame(ball, 60.0f);
    EXPECT_EQ(1, ball.m_bArcFinished);
    EXPECT_LT(ball.m_vPosition.Y, 500.0f);
}

TEST(DragonFire, ALavaBallHurtsTheHeroEveryFrameItTouchesHim)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 1500, 0));
    CActor_WeaponDragonFireBall& ball = *a.dragon->m_pBalls[0];
    a.hero(vector3df(0, 1300, 2000));
    // A straight ball flies on beyond its target, so it goes right through the hero and does not
    // end where he stands.
    ball.SetTarget(vector3df(0, 1500, 2000), vector3df(0, 1500, 0), CActor_WeaponDragonFireBall::TYPE_STRAIGHT);
    int touching = 0;
    for (int i = 0; i < 20; ++i) {
        Frame(ball, 60.0f);
        const vector3df p = ball.m_vPosition;
        // Counts on its own the frames in which the ball lies within 250 of the hero along z. As
        // many hits must be recorded, so there is no pause between hits of one ball.
        if (std::fabs(p.Z - 2000.0f) <= 250.0f)
            ++touching;
    }
    EXPECT_EQ((size_t)touching, w.hero->hits.size());
    // Without this a ball that missed him altogether would pass with 0 equal to 0.
    EXPECT_GE(touching, 1);
    for (const ATTACK_PARAM& hit : w.hero->hits) {
        EXPECT_EQ(10, hit.damage);
        EXPECT_EQ(&ball, hit.attacker);
        EXPECT_EQ(198, hit.attacker->m_nType) << "the ball carries the dragon's actor type";
    }
    w.hero->attackable = false;
    const size_t before = w.hero->hits.size();
    ball.SetTarget(vector3df(0, 1500, 2000), vector3df(0, 1500, 0), CActor_WeaponDragonFireBall::TYPE_STRAIGHT);
    for (int i = 0; i < 20; ++i)
        Frame(ball, 60.0f);
    EXPECT_EQ(before, w.hero->hits.size()) << "not while he cannot be hurt";
}

TEST(DragonFire, APillarFallsAfterTenHitsSpacedByItsCooldownInBothFrameModes)
{
    // The cooldown is 900 ms in both modes, 15 * 60 or 30 * 30.
    struct Case {
        int mode;
        float ms;
        int cooldown;
    } cases[] = {{0, 60.0f, 15}, {1, 30.0f, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        Figures figures;
        CActor_DragonPillar& p = w.one<CActor_DragonPillar>(Record(233, {0, 0, 0}));
        EXPECT_EQ(std::vector<std::string>{"Actors/pilars2_anim.bdae"}, figures.files);
        EXPECT_TRUE(p.IsActivate());
        EXPECT_TRUE(p.IsVisiable());
        EXPECT_EQ(100, p.m_nLife);
        EXPECT_FALSE(p.IsAttackAble(0)) << "only the dragon hurts it";
        int hits = 0;
        // Ten hits take nine cooldowns: in mode 0 they fall on frames 0, 15 and so on to 135. The
        // limit of 40 cooldowns leaves ample room and still ends a run in which the pillar never
        // falls.
        for (int f = 0; f < 40 * c.cooldown && p.m_nState != CActor_DragonPillar::PILLAR_COLLAPSED; ++f) {
            const int life = p.m_nLife;
            p.Hurt(10); // every frame: only every cooldown counts
            if (p.m_nLife != life) {
                ++hits;
                EXPECT_EQ(0, f % c.cooldown) << f;
                // Each hit takes 10 of the 100, so nine leave it damaged and the tenth brings it
                // to 0 and down.
                EXPECT_EQ(hits < 10 ? CActor_DragonPillar::PILLAR_DAMAGED : CActor_DragonPillar::PILLAR_COLLAPSED,
                          p.m_nState);
                EXPECT_EQ(hits < 10 ? 0 : 1, p.m_nCurAnimation);
            }
            Frame(p, c.ms);
        }
        EXPECT_EQ(10, hits);
        EXPECT_EQ(CActor_DragonPillar::PILLAR_COLLAPSED, p.m_nState);

        // Its record is its life; any record stands it up again.
        unsigned char record[4] = {};
        int size = 0;
        // With no buffer Save only reports the size, so a caller can ask first and then pass room
        // for the 4 bytes.
        p.Save(nullptr, &size);
        EXPECT_EQ(4, size);
        p.Save(record, &size);
        EXPECT_EQ(0, StatusRecordInt(record, 0));
        size = 4;
        // The record holds the life of 0 just saved, yet the pillar comes back with 100, no
        // cooldown and its own clip 2. The stored life is not what it gets.
        p.Load(record, &size);
        EXPECT_EQ(4, size);
        EXPECT_EQ(CActor_DragonPillar::PILLAR_INTACT, p.m_nState);
        EXPECT_EQ(100, p.m_nLife);
        EXPECT_EQ(0, p.m_nHurtCooldown);
        EXPECT_EQ(2, p.m_nCurAnimation);
        size = 3;
        p.Load(record, &size);
        EXPECT_EQ(-1, size) << "a record cut short is refused";
    }
}

TEST(DragonFire, TheRouteStopsAtAMissingLinkOrARevisitAndHasAnEnd)
{
    // Builds way points from a list of links: entry i becomes point i, 500 further along x, and
    // its value is the id of the point that follows.
    auto chain = [](std::vector<int> next) {
        std::vector<fixtures::LevelWayPoint> points;
        for (size_t i = 0; i < next.size(); ++i) {
            fixtures::LevelWayPoint p;
            p.id = (int)i;
            p.position = {(int)i * 500, 0, 0};
            p.next = next[i];
            points.push_back(p);
        }
        return points;
    };
    // A closed ring of 300 points, so only the limit on nodes can cut the route short.
    std::vector<int> long_chain;
    for (int i = 0; i < 300; ++i)
        long_chain.push_back(i + 1 < 300 ? i + 1 : 0);
    // The route is read from the dragon's own way point until a link is missing or leads to a
    // point already taken. For {1, 2, 3, 4, 2} it takes 0, 1, 2, 3 and 4, meets 2 again and stops
    // with 5 nodes.
    struct Case {
        const char* what;
        std::vector<int> next;
        int dragonWayPoint;
        int nodes;
    } cases[] = {
        {"a closed ring", {1, 2, 3, 0}, 0, 4},
        {"a chain that ends", {1, 2, 3, -1}, 0, 4},
        {"a chain that loops back to its middle", {1, 2, 3, 4, 2}, 0, 5},
        {"a link out of range", {1, 99}, 0, 2},
        {"a chain longer than the route takes", long_chain, 0, CBoss_Dragon::MAX_ROUTE_NODES},
        {"no way point of its own", {1, 0}, -1, 0},
        {"a way point out of range", {1, 0}, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        w.floor();
        fixtures::LevelActor dragon = Record(198, {0, 0, 0}, {100, 100, 100, 100});
        dragon.wayPoint = c.dragonWayPoint;
        w.load({dragon}, chain(c.next));
        CBoss_Dragon& d = w.at<CBoss_Dragon>(0);
        d.m_pHero = w.hero;
        ASSERT_EQ(c.nodes, d.m_nRouteCount);
        std::vector<CBoss_Dragon::SRouteNode*> nodes = RouteNodes(d);
        for (int i = 0; i < c.nodes; ++i) {
            EXPECT_EQ(i, nodes[(size_t)i]->index);
            // The last node leads to the first, whatever its way point said: in the chain back to
            // the middle, node 4 is followed by node 0 and not by 2. With no nodes the loop body
            // does not run, so there is no division by zero.
            EXPECT_EQ(nodes[(size_t)((i + 1) % c.nodes)], nodes[(size_t)i]->next) << "a ring";
            EXPECT_EQ(nodes[(size_t)i], nodes[(size_t)i]->next->prev);
        }
        // The fight on the ground goes on with whatever route there is.
        d.m_nPhase = CBoss_Dragon::PHASE_GROUND;
        d.m_bWalkPending = 1;
        d.SetState(CBoss_Dragon::STATE_GROUND_WAIT);
        w.hero->m_vPosition = vector3df(8000, 0, 8000);
        // Nothing is compared in these frames. The point is that waiting, turning and flying off
        // get through them even with a route of no nodes.
        for (int f = 0; f < 60; ++f) {
            Frame(d, 60.0f);
            if (d.m_nState == CBoss_Dragon::STATE_GROUND_FLY_AWAY || d.m_nState == CBoss_Dragon::STATE_GROUND_TURN)
                EndClip(d);
        }
    }
}

TEST(DragonFire, TheDragonWalksTheShorterWayRoundToTheHero)
{
    struct Case {
        int heroNode;
        int direction; // 1 along next links, 0 along previous ones
    } cases[] = {{2, 1}, {3, 1}, {6, 0}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroNode);
        World w;
        Figures figures;
        Arena a(w, vector3df(0, 0, 0));
        CBoss_Dragon& d = *a.dragon;
        std::vector<CBoss_Dragon::SRouteNode*> route = RouteNodes(d);
        // A tenth of the way from node 0 to node 1, so which node lies behind the dragon and which
        // ahead is beyond doubt.
        d.m_vPosition = route[0]->position() + (route[1]->position() - route[0]->position()) * 0.1f;
        // A little off the node, so the choice has to work from the nearest stretch of route and
        // not from an exact match.
        a.hero(route[(size_t)c.heroNode]->position() + vector3df(10, 0, 10));
        d.DecideApprochHeroRoute();
        EXPECT_EQ(route[0], d.m_pDragonBehind);
        EXPECT_EQ(route[1], d.m_pDragonAhead);
        EXPECT_EQ(c.direction, d.m_nWalkDirection);
    }
}

} // namespace dragontest
