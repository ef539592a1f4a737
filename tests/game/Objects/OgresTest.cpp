// The ogres: which roars rouse them, the walker's walk out to its far point,
// its wait and its walk home in both frame modes, the throw of a hero who
// stands still or falls onto it and its launch factor by frame mode, the
// walk back out when a roar turns it round on its way home, the catapult,
// the caged and the static ogre, the roar button, the body's height by
// state and the caged ogre's record.

#include "CActor_Ogres.h"
#include "CVectorHelper.h"
#include "DoorTestWorld.h"
#include "PropSupport.h"

#include <cmath>
#include <cstring>

namespace doortest {
namespace {

using O = CActor_Ogres;

/// Home point A at the origin, far point B 3000 along x.
const vector3df kHome(0, 0, 0), kFar(3000, 0, 0);

// Each test starts with a fresh stage holding one ogre and a hero parked out of reach, then drives
// it through heroAt(), roar() and the frame calls. The steps in between count: nothing in the ogre
// advances unless a frame is run.
struct Ogre {
    Stage s;
    O* ogre = nullptr;

    // The mode travels as the second value of the record's last list, and a.next = 1 chains the
    // home point to the far one. The hero is put 5000 away, outside both the 1500 of a roar and
    // the 1000 at which a waiting ogre readies itself, so the ogre stays undisturbed until a test
    // moves him.
    explicit Ogre(int mode = O::MODE_WALKER, int fpsMode = 0) : s(fpsMode)
    {
        fixtures::LevelWayPoint a, b;
        a.id = 0;
        a.next = 1;
        b.id = 1;
        b.position = {3000, 0, 0};
        fixtures::LevelActor record = Record(186, {0, 0, 0}, {0, mode});
        record.wayPoint = 0;
        ogre = &s.w.one<O>(record, {a, b});
        s.watch(*ogre);
        heroAt(vector3df(0, 0, 5000));
    }
    // The distance is recalculated together with the move because tests call roar() straight
    // afterwards, with no frame in between to bring it up to date.
    void heroAt(const vector3df& p)
    {
        s.w.hero->m_vPosition = p;
        ogre->CalculateToHeroDistance();
    }
    void frame() { s.frame(*ogre); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Returns the number of frames run, which some tests compare with a clip's length. Callers
    // that drop the result depend on a later check to notice that the state was not reached within
    // the limit.
    int framesToState(int state, int limit = 2000)
    {
        return s.frameUntil(*ogre, [&] { return ogre->m_nState == state; }, limit);
    }
    void roar() { s.w.actors().CheckRoarByHero(); }
    /// Roused at home and walked out: waiting at B, turned to the camera.
    void walkOut()
    {
        // 1200 lies between the two ranges: near enough for the roar (1500), too far to count as a
        // hero close by (1000).
        heroAt(ogre->m_vPosition + vector3df(0, 0, 1200));
        roar();
        // He leaves before any frame runs. Seen from B he is then about 5831 away, so the wait
        // there is not turned into readiness to throw.
        heroAt(vector3df(0, 0, 5000));
        framesToState(O::STATE_WAIT2);
    }
};

TEST(Ogres, ARoarWithinFifteenHundredRousesAnOgreAtHome)
{
    struct Case {
        int mode;
        float distance;
        int state; // after the roar
    } cases[] = {
        {O::MODE_WALKER, 1499, O::STATE_ROUSED},   {O::MODE_WALKER, 1500, O::STATE_ROUSED},
        {O::MODE_WALKER, 1501, O::STATE_HOME},     {O::MODE_CATAPULT, 100, O::STATE_WAIT},
        {O::MODE_STATIC, 100, O::STATE_ROUSED},    {O::MODE_CAGED, 100, O::STATE_ROUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.distance);
        Ogre o(c.mode);
        // The hero's facing plays no part.
        o.heroAt(o.ogre->m_vPosition + vector3df(0, 0, c.distance));
        o.s.w.hero->m_nRotY = 0x8000;
        // A caged ogre already starts in STATE_ROUSED, so for that row the expected state means
        // unchanged, while for the static one it is the roar's effect.
        const int before = o.ogre->m_nState;
        o.roar();
        EXPECT_EQ(c.state, o.ogre->m_nState);
        if (c.mode == O::MODE_CAGED) {
            EXPECT_EQ(before, o.ogre->m_nState) << "a caged ogre waits inactive and hears nothing";
        }
    }
    // A static figure roused plays the clip once and holds it: it has no states to leave it.
    Ogre o(O::MODE_STATIC);
    EXPECT_EQ(7, o.ogre->m_nCurAnimation);
    EXPECT_TRUE(o.ogre->m_bAnimLoop);
    o.heroAt(o.ogre->m_vPosition + vector3df(0, 0, 1000));
    o.roar();
    EXPECT_EQ(1, o.ogre->m_nCurAnimation);
    EXPECT_FALSE(o.ogre->m_bAnimLoop);
    // 60 frames of 60 ms are 3600 ms, time enough to show that the state and the clip stay put.
    o.frames(60);
    EXPECT_EQ(O::STATE_ROUSED, o.ogre->m_nState);
    EXPECT_EQ(1, o.ogre->m_nCurAnimation);
}

TEST(Ogres, TheWalkerWalksToItsFarPointAtSixtyAnUpdateInBothFrameModes)
{
    // The turning and walking counts below hold for both modes, since these steps are taken per
    // update. Waits and clips run on milliseconds instead, so their frame counts double in mode 1.
    for (int fpsMode : {0, 1}) {
        SCOPED_TRACE(fpsMode);
        Ogre o(O::MODE_WALKER, fpsMode);
        O& ogre = *o.ogre;
        o.s.w.ai->m_pGameCamera->m_nCameraYaw = 0x2000;
        o.heroAt(ogre.m_vPosition + vector3df(0, 0, 1200));
        o.roar();
        o.heroAt(vector3df(0, 0, 5000));
        o.framesToState(O::STATE_WALK);
        EXPECT_EQ(O::PHASE_TURN, ogre.m_nWalkPhase);
        EXPECT_EQ(O::TURN_TO_FAR, ogre.m_nTurn);
        // The difference is taken from B towards A although the ogre walks from A to B. The same
        // heading is expected again once it has settled at home.
        const int heading = CVectorHelper::DegreeFromCoordinate(kHome.X - kFar.X, kHome.Z - kFar.Z);
        // Turning by 1000 an update until less than 1000 is left, which the next update turns.
        const int left = std::abs(CVectorHelper::DegreeDiff(heading, ogre.m_nRotY));
        const int turning = o.s.frameUntil(ogre, [&] { return ogre.m_nWalkPhase == O::PHASE_TO_FAR; });
        EXPECT_EQ(heading, ogre.m_nRotY);
        // This is the angle divided by 1000 and rounded up, but at least one update. With 16384
        // left, (16384 - 1000 + 999) / 1000 gives 16 full turns, and the 17th update covers the
        // last 384.
        EXPECT_EQ((left > 1000 ? (left - 1000 + 999) / 1000 : 0) + 1, turning);
        float furthest = 0;
        int walking = o.s.frameUntil(ogre, [&] {
            // The furthest point is recorded on the way, because an overshoot that was then set
            // back onto B would not show in the final position.
            furthest = std::max(furthest, ogre.m_vPosition.X);
            return ogre.m_nWalkPhase != O::PHASE_TO_FAR;
        });
        // 49 steps of 60 leave 60 to go, less than 100: the next update stands it on B.
        EXPECT_EQ(50, walking);
        EXPECT_EQ(kFar, ogre.m_vPosition);
        EXPECT_LE(furthest, kFar.X);
        EXPECT_EQ(O::TURN_TO_CAMERA, ogre.m_nTurn);
        o.framesToState(O::STATE_WAIT2);
        EXPECT_EQ(0x2000, ogre.m_nRotY) << "it faces the camera's view";
        EXPECT_EQ(0.0f, ogre.m_fWaitTimer);
    }
}

TEST(Ogres, AfterTenSecondsOfWaitingItWalksHomeInBothFrameModes)
{
    // A frame lasts 60 ms in mode 0 and 30 ms in mode 1. 166 frames make 9960 ms and 167 make
    // 10020; 333 make 9990 and 334 make 10020.
    struct Case {
        int fpsMode;
        int waitFrames; // the first frame past 10000 ms of waiting
    } cases[] = {{0, 167}, {1, 334}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fpsMode);
        Ogre o(O::MODE_WALKER, c.fpsMode);
        O& ogre = *o.ogre;
        o.walkOut();
        int waited = 0;
        int flips = 0;
        int last = ogre.m_nState;
        while (ogre.m_nState != O::STATE_WALK && waited < 1000) {
            o.frame();
            ++waited;
            // The change to STATE_WALK ends the wait and is not counted as a swap of clips.
            if (ogre.m_nState != last && ogre.m_nState != O::STATE_WALK)
                ++flips;
            last = ogre.m_nState;
        }
        EXPECT_EQ(c.waitFrames, waited);
        EXPECT_GT(flips, 3) << "it alternates its two waiting clips";
        EXPECT_EQ(O::TURN_TO_HOME, ogre.m_nTurn);
        o.framesToState(O::STATE_SETTLE);
        EXPECT_EQ(kHome, ogre.m_vPosition) << "its own body does not stop it";
        o.framesToState(O::STATE_HOME);
        EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(kHome.X - kFar.X, kHome.Z - kFar.Z), ogre.m_nRotY);
    }
}

TEST(Ogres, AHeroStandingStillOrFallingOntoItIsThrownStraightUp)
{
    // Sub-state 2 of the jump is the fall; 0 and 1 must pass without a throw. The factor follows
    // the frame mode alone, while the lift follows the hero: 500 when he stands, none when he
    // falls.
    struct Case {
        int fpsMode;
        int heroState, subState;
        bool thrown;
        float factor;
        float lift;
    } cases[] = {
        {0, HERO_STATE_WAIT, 0, true, 2.0f, 500},   {1, HERO_STATE_WAIT, 0, true, 2.3f, 500},
        {0, HERO_STATE_JUMP, 2, true, 2.0f, 0},     {1, HERO_STATE_JUMP, 2, true, 2.3f, 0},
        {0, HERO_STATE_JUMP, 0, false, 0, 0},       {0, HERO_STATE_JUMP, 1, false, 0, 0},
        {0, HERO_STATE_RUN, 0, false, 0, 0},        {0, HERO_STATE_HIT, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.fpsMode << " hero " << c.heroState << "/" << c.subState);
        Ogre o(O::MODE_CATAPULT, c.fpsMode);
        O& ogre = *o.ogre;
        objecttest::TestHero& hero = *o.s.w.hero;
        // 800 is inside the 1000 that makes a waiting ogre ready itself, which leads on to
        // STATE_CARRY.
        o.heroAt(ogre.m_vPosition + vector3df(800, 0, 0));
        o.framesToState(O::STATE_CARRY);
        ASSERT_EQ(O::STATE_CARRY, ogre.m_nState);
        // The hero steps against it.
        hero.state = c.heroState;
        hero.subState = c.subState;
        // Both speeds start away from zero, so the checks after the throw show that they were
        // overwritten.
        hero.speed = 30;
        hero.verticalSpeed = -5;
        // The spot is off centre in X and Z, so a throw that failed to bring him over the ogre's
        // middle would show. 250 is also less than half of the body's width of 540.
        const vector3df at = ogre.m_vPosition + vector3df(250, 0, 120);
        hero.m_vPosition = at;
        o.frame();
        if (!c.thrown) {
            EXPECT_EQ(O::STATE_CARRY, ogre.m_nState);
            EXPECT_TRUE(hero.states.empty());
            EXPECT_EQ(at, hero.m_vPosition);
            continue;
        }
        EXPECT_EQ(O::STATE_THROW, ogre.m_nState);
        // This has to be an ASSERT, as the next lines read states[0].
        ASSERT_EQ(1u, hero.states.size());
        EXPECT_EQ(HERO_STATE_JUMP, hero.states[0].state);
        EXPECT_EQ(0, hero.states[0].a);
        EXPECT_EQ(1, hero.springLaunched);
        EXPECT_FLOAT_EQ(hero.frameConstants[8] * c.factor, hero.verticalSpeed);
        EXPECT_EQ(0.0f, hero.speed);
        EXPECT_EQ(vector3df(ogre.m_vPosition.X, at.Y + c.lift, ogre.m_vPosition.Z), hero.m_vPosition);
        EXPECT_EQ(0.0f, ogre.m_fWaitTimer);
        // The throw's clip of 1000 ms plays, then it carries again.
        EXPECT_EQ(c.fpsMode == 1 ? 34 : 17, o.framesToState(O::STATE_CARRY));
    }
}

TEST(Ogres, TheHeroGoingFarOffSendsItBackToWaitingAndNearAgainToCarry)
{
    Ogre o(O::MODE_CATAPULT);
    O& ogre = *o.ogre;
    o.heroAt(ogre.m_vPosition + vector3df(999, 0, 0));
    o.frame();
    EXPECT_EQ(O::STATE_READY, ogre.m_nState);
    o.framesToState(O::STATE_CARRY);
    o.heroAt(ogre.m_vPosition + vector3df(1001, 0, 0));
    o.frame();
    EXPECT_EQ(O::STATE_WAIT2, ogre.m_nState);
    // 400 frames are 24000 ms, more than twice the wait after which a walker sets off. The timer
    // is still 0 afterwards, so for a catapult that time is not even counted.
    o.frames(400);
    EXPECT_TRUE(ogre.m_nState == O::STATE_WAIT || ogre.m_nState == O::STATE_WAIT2) << "a catapult never walks";
    EXPECT_EQ(0.0f, ogre.m_fWaitTimer);
    // The hero is still 1001 away, well within the range that would rouse a walker at home.
    o.roar();
    EXPECT_TRUE(ogre.m_nState == O::STATE_WAIT || ogre.m_nState == O::STATE_WAIT2) << "nor hears roars";
}

TEST(Ogres, AHeroNearWhenTheWaitRunsOutHoldsItUntilHeLeaves)
{
    Ogre o;
    O& ogre = *o.ogre;
    o.walkOut();
    // One more frame of 60 ms would bring the wait to 10050, past its end, so the near hero and
    // the walk home compete in the same frame and the hero must win.
    ogre.m_fWaitTimer = 9990.0f;
    o.heroAt(ogre.m_vPosition + vector3df(0, 0, 900));
    o.frame();
    EXPECT_EQ(O::STATE_READY, ogre.m_nState) << "not the walk home";
    o.framesToState(O::STATE_CARRY);
    // The first frame only leaves STATE_CARRY for STATE_WAIT2; the second finds the old wait
    // already run out and starts the walk, with no new ten seconds.
    o.heroAt(ogre.m_vPosition + vector3df(0, 0, 1500));
    o.frame();
    EXPECT_EQ(O::STATE_WAIT2, ogre.m_nState);
    o.frame();
    EXPECT_EQ(O::STATE_WALK, ogre.m_nState) << "the wait was never cleared";
    EXPECT_EQ(O::TURN_TO_HOME, ogre.m_nTurn);
}

TEST(Ogres, RousedOnItsWayHomeItWalksBackOutAndStopsOnItsFarPoint)
{
    Ogre o;
    O& ogre = *o.ogre;
    o.walkOut();
    // Setting the timer to its limit spares the 167 frames of waiting, as the next frame takes it
    // over.
    ogre.m_fWaitTimer = 10000.0f;
    o.framesToState(O::STATE_WALK);
    // Turned round and a third of the way home.
    o.s.frameUntil(ogre, [&] { return ogre.m_nWalkPhase == O::PHASE_TO_HOME && ogre.m_vPosition.X < 2000.0f; });
    // Checked because frameUntil may also have stopped at its limit, which would make the rest
    // meaningless.
    ASSERT_LT(ogre.m_vPosition.X, 2000.0f);
    const float turnedAt = ogre.m_vPosition.X;
    o.heroAt(ogre.m_vPosition + vector3df(0, 0, 1400));
    o.roar();
    // Being roused on the way has a state of its own, distinct from the STATE_ROUSED reached from
    // home.
    EXPECT_EQ(O::STATE_ROUSED_AGAIN, ogre.m_nState);
    o.heroAt(vector3df(0, 0, 8000));
    o.framesToState(O::STATE_WALK);
    EXPECT_EQ(O::TURN_TO_FAR, ogre.m_nTurn);
    float furthest = 0;
    const int frames = o.s.frameUntil(ogre, [&] {
        furthest = std::max(furthest, ogre.m_vPosition.X);
        return ogre.m_nState == O::STATE_WAIT2;
    });
    EXPECT_EQ(kFar, ogre.m_vPosition);
    EXPECT_LE(furthest, kFar.X) << "it never walks past its far point";
    // The way back out: at most the distance left to B in steps of 60, and
    // the turns at either end.
    EXPECT_LT(frames, (int)((kFar.X - turnedAt) / 60.0f) + 2 + 2 * 33 + 2);
}

TEST(Ogres, OnlyTheWalkerAsksForTheRoarButtonAndOnlyAtHomeOrWalkingHome)
{
    // The button's limit is tighter by a hair than the roar's: at exactly 1500 a roar still rouses
    // the ogre, but the button is not asked for.
    struct Case {
        int mode, state, phase;
        float distance;
        bool asks;
    } cases[] = {
        {O::MODE_WALKER, O::STATE_HOME, 0, 1499, true},
        {O::MODE_WALKER, O::STATE_HOME, 0, 1500, false},
        {O::MODE_WALKER, O::STATE_WALK, O::PHASE_TO_HOME, 1000, true},
        {O::MODE_WALKER, O::STATE_WALK, O::PHASE_TO_FAR, 1000, false},
        {O::MODE_WALKER, O::STATE_WAIT, 0, 1000, false},
        {O::MODE_CATAPULT, O::STATE_HOME, 0, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.state << " at " << c.distance);
        Ogre o(c.mode);
        o.ogre->m_nState = c.state;
        o.ogre->m_nWalkPhase = c.phase;
        // A long walk, either way.
        o.ogre->m_vFar = o.ogre->m_vPosition;
        o.ogre->m_vHome = o.ogre->m_vPosition + vector3df(0, 0, -10000);
        o.heroAt(o.ogre->m_vPosition + vector3df(c.distance, 0, 0));
        // Cleared just before the single frame, so a 1 afterwards can only come from that frame.
        o.s.pad().m_bButton3Request = 0;
        o.frame();
        EXPECT_EQ(c.asks ? 1 : 0, o.s.pad().m_bButton3Request);
    }
}

TEST(Ogres, ItsBodyIsShortWhileItWaitsOrCarriesAndTallOtherwise)
{
    Ogre o;
    for (int state = 0; state <= 9; ++state) {
        o.ogre->m_nState = state;
        // The update is called directly instead of running a frame, which could move the ogre on
        // to another state before its body is measured.
        o.ogre->UpdateRotateAndPosition();
        const bool shortBody = state == 3 || state == 4 || state == 5 || state == 7 || state == 9;
        const zoz::core::aabbox3df box = props::BodyBox(o.ogre->m_pPhysicsGeom, 0.0f);
        EXPECT_FLOAT_EQ(shortBody ? 940.0f : 2000.0f, box.MaxEdge.Y - box.MinEdge.Y) << state;
        EXPECT_FLOAT_EQ(540.0f, box.MaxEdge.X - box.MinEdge.X) << state;
    }
    EXPECT_EQ(nullptr, o.ogre->GetAttackBox());
    EXPECT_EQ(3, o.ogre->m_pPhysicsGeom->m_nFlags & 0xFF);
}

TEST(Ogres, TheCagedOgreIsFreedByAScriptAndKeepsItsRecordUntilThen)
{
    Ogre o(O::MODE_CAGED);
    O& ogre = *o.ogre;
    EXPECT_FALSE(ogre.IsActivate());
    EXPECT_EQ(O::STATE_ROUSED, ogre.m_nState);
    unsigned char caged[20], freed[20];
    int size = 0;
    // Three different coordinates tell the slots apart: reading 2 from slot 3 places Y there.
    ogre.m_vPosition = vector3df(1, 2, 3);
    ogre.Save(caged, &size);
    ASSERT_EQ(20, size);
    EXPECT_EQ(O::STATE_ROUSED, StatusRecordInt(caged, 1));
    EXPECT_FLOAT_EQ(2.0f, StatusRecordFloat(caged, 3));

    // The temporary vector lives until the end of the full expression, so its data stays valid for
    // the whole call.
    ogre.ExecuteMethod(0, 1, std::vector<int>{2}.data());
    EXPECT_FALSE(ogre.IsActivate()) << "only 1 frees it";
    ogre.ExecuteMethod(0, 1, std::vector<int>{1}.data());
    EXPECT_TRUE(ogre.IsActivate());
    o.framesToState(O::STATE_WAIT);
    EXPECT_EQ(O::STATE_WAIT, ogre.m_nState) << "freed, it is a catapult";
    ogre.Save(freed, &size);

    ogre.m_vPosition = vector3df(500, 0, 0);
    // Load reports through size, so it is set again before each call: 20 for a record taken, -1
    // for one refused, 0 for a kind that reads nothing.
    size = 20;
    ogre.Load(freed, &size);
    EXPECT_EQ(20, size);
    EXPECT_TRUE(ogre.IsActivate()) << "a freed record changes nothing";
    size = 20;
    ogre.Load(caged, &size);
    EXPECT_EQ(O::STATE_ROUSED, ogre.m_nState);
    EXPECT_FALSE(ogre.IsActivate());
    EXPECT_FALSE(ogre.IsVisiable());
    EXPECT_EQ(vector3df(1, 2, 3), ogre.m_vPosition);
    // A record placing it at no finite point is refused.
    SetStatusRecordFloat(caged, 2, -INFINITY);
    // Moved away first, so that a refused record which still changed the position would be
    // noticed.
    ogre.m_vPosition = vector3df(4, 5, 6);
    size = 20;
    ogre.Load(caged, &size);
    EXPECT_EQ(-1, size);
    EXPECT_EQ(vector3df(4, 5, 6), ogre.m_vPosition);

    // The other kinds keep nothing.
    for (int mode : {O::MODE_WALKER, O::MODE_CATAPULT, O::MODE_STATIC}) {
        Ogre other(mode);
        // 77 is there to be overwritten, and the null buffer means that Save must report its size
        // of 0 without writing a record.
        size = 77;
        other.ogre->Save(nullptr, &size);
        EXPECT_EQ(0, size) << mode;
        size = 20;
        // The caged record still holds the infinite coordinate, yet the answer is 0 and not -1:
        // these kinds do not judge its contents.
        other.ogre->Load(caged, &size);
        EXPECT_EQ(0, size) << mode;
        EXPECT_TRUE(other.ogre->IsActivate());
    }
}

} // namespace
} // namespace doortest
