// The melee brain's decisions: from a situation (state, hero distance and
// place, clip end, attack prediction, home) to the next state over frames,
// and the shared hurt and death handlers.

#include "EnemyTestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

// A patrolling enemy at home (0, 0, 0) facing 0, home radius 1000, hero
// target set; the brain's Init is not run so that each case sets its own.
struct BrainWorld {
    // Declared before the enemy so that it is destroyed after it: the enemy keeps raw pointers to
    // this world's game and AI manager.
    World w;
    BrainEnemy e;
    Target hero;
    CEnemyAI_Normal* brain = nullptr;

    BrainWorld()
    {
        // Slot 6 is the patrol flag and slot 7 the home radius, the same two slots that the Init
        // test varies.
        w.wire(e, {30, 0, 0, 0, 0, 0, 1, 1000});
        e.SetEnemyAI(ENEMY_AI_NORMAL);
        brain = static_cast<CEnemyAI_Normal*>(e.m_pEnemyAI);
        e.m_pTarget = &hero;
        e.m_fChaseRadius = 1000.0f;
        // The home radius is kept squared, so a case that changes it has to store the square too.
        e.m_fHomeRadiusSq = 1000.0f * 1000.0f;
        hero.m_vPosition.set(0, 0, 5000);
        e.m_fDistanceToHero = 5000.0f;
    }
    void heroAt(float x, float z)
    {
        hero.m_vPosition.set(x, 0, z);
        // Measured from where the enemy stands now, so a case that moves both must place the enemy
        // first. With the enemy at z 900, heroAt(0, 1100) gives 200, not 1100.
        e.m_fDistanceToHero = (hero.m_vPosition - e.m_vPosition).getLength();
    }
    void frames(int n)
    {
        // Runs the decision step alone. Update would also take part in choosing the target, as the
        // last test shows; here the target set in the constructor is used.
        for (int i = 0; i < n; ++i)
            brain->UpdateEnemyState();
    }
};

TEST(EnemyBrain, InitReadsPatrolAndRadiiFromTheProperties)
{
    // A placed enemy chases within its home radius, but no further than 1000: 2000 gives 1000,
    // while 600 stays 600. A run-time enemy ignores its property, and both radii become 10000. The
    // last row squares 50000 to 2.5e9, above the int limit of 2147483647, so the square has to be
    // computed in float.
    struct Case {
        const char* name;
        int patrol, radius, temp;
        float chase, homeSq;
        int state, arg;
    } cases[] = {
        {"guard", 0, 2000, 0, 1000.0f, 4000000.0f, 1, 1},
        {"patrol", 1, 2000, 0, 1000.0f, 4000000.0f, 3, 0},
        {"small home radius is also the chase radius", 1, 600, 0, 600.0f, 360000.0f, 3, 0},
        {"run-time enemy", 1, 600, 1, 10000.0f, 100000000.0f, 1, 1},
        {"a home radius whose square passes the int range", 1, 50000, 0, 1000.0f, 2.5e9f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        BrainEnemy e;
        w.wire(e, {30, 0, 0, 0, 0, 0, c.patrol, c.radius, 0});
        e.SetEnemyAI(ENEMY_AI_NORMAL);
        e.m_pEnemyAI->Init(e.m_pProperties, c.temp);
        EXPECT_EQ(c.chase, e.m_fChaseRadius);
        EXPECT_EQ(c.homeSq, e.m_fHomeRadiusSq);
        ASSERT_EQ(1u, e.changes.size());
        EXPECT_EQ(c.state, e.changes[0].state);
        EXPECT_EQ(c.arg, e.changes[0].arg);
        EXPECT_EQ(c.temp != 0, static_cast<CEnemyAI_Normal*>(e.m_pEnemyAI)->m_bTempSpawn);
    }
}

// State numbers as the cases use them: 1 idle, 3 walk, 4 run, 5 attack, 7 turn home, 8 walk home,
// 10 turn on the spot, 11 scared, 12 hurt, 23 wait after the scare, 26 run to a point.
TEST(EnemyBrain, SituationsLeadToTheNextState)
{
    struct Case {
        const char* name;
        int state;
        std::function<void(BrainWorld&)> setup;
        int frames;
        // An arg of -1 means that no state change may be recorded at all, not even a re-entry of
        // the same state. Any other value is compared with the argument of the first change.
        int next, arg;
    } cases[] = {
        {"idle guard, hero far: stays", 1, [](BrainWorld& b) { b.brain->m_bGuard = true; }, 3, 1, -1},
        {"idle patrol, clip ended: walks", 1, [](BrainWorld& b) { b.e.clipEnded = true; }, 1, 3, 0},
        {"idle, hero near: runs", 1, [](BrainWorld& b) { b.heroAt(0, 900); }, 1, 4, 0},
        {"idle, hero near but outside home: stays", 1,
         [](BrainWorld& b) {
             b.brain->m_bGuard = true;
             // The enemy is inside its radius of 1000 and the hero only 200 away, but the hero
             // stands 1100 from home, and that rules out the chase.
             b.e.m_vPosition.set(0, 0, 900);
             b.heroAt(0, 1100);
         },
         1, 1, -1},
        {"idle, attack predicted: attacks with the variant", 1, [](BrainWorld& b) { b.e.attack = 1; }, 1, 5, 1},
        {"walk, hero near: runs", 3, [](BrainWorld& b) { b.heroAt(500, 0); }, 1, 4, 0},
        {"attack ended, can attack again at home: attacks", 5,
         [](BrainWorld& b) {
             b.e.clipEnded = true;
             // Variant 0 is a real attack; the default of -1 is the answer for no attack.
             b.e.attack = 0;
         },
         1, 5, 0},
        {"attack ended away from home: turns home even able to attack", 5,
         [](BrainWorld& b) {
             b.e.clipEnded = true;
             b.e.attack = 0;
             // Exactly on the edge: 1000 squared equals the home radius squared, and that already
             // counts as away.
             b.e.m_vPosition.set(1000, 0, 0);
         },
         1, 7, 0},
        {"attack ended, hero near: runs", 5,
         [](BrainWorld& b) {
             b.e.clipEnded = true;
             b.heroAt(0, 600);
         },
         1, 4, 0},
        {"attack ended, hero gone: turns home", 5, [](BrainWorld& b) { b.e.clipEnded = true; }, 1, 7, 1},
        {"attack clip running: stays", 5, [](BrainWorld&) {}, 3, 5, -1},
        {"run at full speed away from home: turns home", 4,
         [](BrainWorld& b) {
             b.e.m_nSpeed = 80;
             b.e.m_vPosition.set(0, 0, 1200);
             b.heroAt(0, 3000);
         },
         1, 7, 0},
        {"run not yet at full speed: keeps running", 4,
         [](BrainWorld& b) {
             // Same places as in the case before, so the speed alone decides: at 80 the enemy
             // gives up the chase, at 50 it does not yet.
             b.e.m_nSpeed = 50;
             b.e.m_vPosition.set(0, 0, 1200);
             b.heroAt(0, 3000);
         },
         1, 4, -1},
        {"turn home facing reached: walks home", 7,
         [](BrainWorld& b) {
             b.e.m_vPosition.set(0, 0, 2000);
             b.e.m_nRotY = b.e.m_nTargetRotY = 0;
         },
         1, 8, 0},
        {"turn home near home: snaps and turns to the home facing", 7,
         [](BrainWorld& b) {
             b.e.m_vPosition.set(50, 0, 50);
             // The facing is deliberately not reached, so only the closeness to home, about 71
             // units, can end this state.
             b.e.m_nRotY = 100;
             b.e.m_nTargetRotY = 200;
         },
         1, 10, 0},
        {"walk home past the distance: snaps home", 8,
         [](BrainWorld& b) {
             b.e.m_vWalkFrom.set(0, 0, 2000);
             b.e.m_fHomeDistSq = 4000000.0f;
             // The walk ends by distance covered, not by closeness to home: 2010 squared is
             // 4040100, past the 4000000 stored for the way home.
             b.e.m_vPosition.set(0, 0, -10);
         },
         1, 10, 0},
        {"walk home, hero near: no chase", 8,
         [](BrainWorld& b) {
             b.e.m_vWalkFrom.set(0, 0, 2000);
             b.e.m_fHomeDistSq = 4000000.0f;
             b.e.m_vPosition.set(0, 0, 1000);
             b.heroAt(0, 500);
         },
         3, 8, -1},
        {"turn on the spot done: idle", 10,
         [](BrainWorld& b) {
             b.e.clipEnded = true;
             b.e.m_nRotY = b.e.m_nTargetRotY = 4096;
         },
         1, 1, 0},
        {"turn on the spot still turning: stays", 10,
         [](BrainWorld& b) {
             b.e.clipEnded = true;
             // The clip has ended but the facing is still 30000 off; the turn needs both to be
             // done.
             b.e.m_nTargetRotY = 30000;
         },
         1, 10, -1},
        {"scared clip ended: waits", 11, [](BrainWorld& b) { b.e.clipEnded = true; }, 1, 23, 0},
        {"after scare, guard: idle as guard", 23,
         [](BrainWorld& b) {
             b.e.clipEnded = true;
             b.brain->m_bGuard = true;
         },
         1, 1, 1},
        {"hurt clip ended: idle", 12, [](BrainWorld& b) { b.e.clipEnded = true; }, 1, 1, 0},
        {"run to the point reached: idle", 26,
         [](BrainWorld& b) {
             // The enemy starts 30 units short of the point, which is near enough to count as
             // arrival.
             b.brain->SetDestVec(vector3df(0, 0, 30));
             b.e.m_vPrevPosition = b.e.m_vPosition;
         },
         1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrainWorld b;
        // Written straight to the field instead of through SetEnemyState, so that the recorded
        // changes hold only what the brain decided.
        b.e.m_nEnemyState = c.state;
        c.setup(b);
        b.frames(c.frames);
        EXPECT_EQ(c.next, b.e.m_nEnemyState);
        if (c.arg >= 0) {
            ASSERT_FALSE(b.e.changes.empty());
            EXPECT_EQ(c.arg, b.e.changes.front().arg);
        } else {
            EXPECT_TRUE(b.e.changes.empty());
        }
    }
}

TEST(EnemyBrain, TheChaseBacksOffCloseToTheHeroAndTurnsInSteps)
{
    BrainWorld b;
    b.e.m_nEnemyState = 4;
    b.heroAt(0, 349); // heading 32768 from the enemy
    b.frames(1);
    EXPECT_EQ(-20, b.e.m_nSpeed);
    EXPECT_EQ(32768, b.e.m_nTargetRotY);
    EXPECT_EQ(2048, b.e.m_nRotY); // far off: the big step
    // 1024 short of the target heading, so the small step of 256 applies: 31744 + 256 = 32000.
    b.e.m_nRotY = 31744;
    b.heroAt(0, 600);
    b.frames(1);
    EXPECT_EQ(-10, b.e.m_nSpeed); // speeds up again from the back-off
    EXPECT_EQ(32000, b.e.m_nRotY); // within 2048: the small step
}

TEST(EnemyBrain, APatrolWalksOutToTheHomeRadiusAndTurnsAbout)
{
    BrainWorld b;
    b.e.m_nEnemyState = 3;
    b.e.m_fHomeRadiusSq = 0.0f; // turns as soon as it walks at full speed
    b.e.m_nHomeRotY = 1000;
    b.e.m_nRotY = b.e.m_nTargetRotY = 1000;
    // The speed is 35 after seven frames, still too slow to turn even with a radius of zero; the
    // turn comes on the eighth.
    b.frames(7);
    EXPECT_TRUE(b.e.changes.empty());
    EXPECT_EQ(35, b.e.m_nSpeed);
    b.frames(1);
    ASSERT_EQ(1u, b.e.changes.size());
    EXPECT_EQ(10, b.e.changes[0].state);
    EXPECT_EQ(1, b.e.m_nPatrolPhase);
    // Half a turn is 32768, added to the home facing of 1000.
    EXPECT_EQ(33768, b.e.m_nTargetRotY);
}

TEST(EnemyBrain, TheAttackHitsTheTargetOnlyWhenTheBoxesMeetAndItCanBeHit)
{
    struct BoxEnemy : BrainEnemy {
        zoz::core::aabbox3df* GetAttackBox() override { return hasBox ? &m_AttackBox : nullptr; }
        bool hasBox = true;
    };
    struct Case {
        const char* name;
        bool hasBox, attackable;
        // Centre of the attack box, which reaches 50 either way, as does the target's body. At
        // -100 it spans -150 to -50 and just touches the body's edge at -50; at -101 it misses by
        // one unit.
        float boxZ;
        size_t hits;
    } cases[] = {
        {"overlapping", true, true, 0.0f, 1},
        {"touching counts", true, true, -100.0f, 1},
        {"apart", true, true, -101.0f, 0},
        {"target protected", true, false, 0.0f, 0},
        {"no attack frame", false, true, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        BoxEnemy e;
        w.wire(e);
        Target hero;
        hero.attackable = c.attackable;
        e.SetEnemyAI(ENEMY_AI_NORMAL);
        e.m_pTarget = &hero;
        e.m_nEnemyState = 5;
        e.hasBox = c.hasBox;
        e.m_AttackBox = zoz::core::aabbox3df(vector3df(-10, 0, c.boxZ - 50), vector3df(10, 100, c.boxZ + 50));
        e.m_pEnemyAI->UpdateEnemyState();
        ASSERT_EQ(c.hits, hero.hits.size());
        if (c.hits) {
            EXPECT_EQ(0, hero.hits[0].kind);
            EXPECT_EQ(10, hero.hits[0].damage);
            EXPECT_EQ(&e, hero.hits[0].attacker);
        }
    }
}

TEST(EnemyBrain, TheHurtKnockBackStaysSetAfterTheReturnToIdle)
{
    BrainWorld b;
    b.e.m_nEnemyState = 12;
    b.frames(2);
    EXPECT_EQ(-10, b.e.m_nSpeed);
    // Two frames of 66.6667 ms, the frame time that wire sets.
    EXPECT_FLOAT_EQ(133.3334f, b.e.m_fHurtTime);
    b.e.clipEnded = true;
    b.frames(1);
    EXPECT_EQ(1, b.e.m_nEnemyState);
    // Leaving the hurt state clears the timer but not the speed, and this expectation pins that
    // down.
    EXPECT_EQ(-10, b.e.m_nSpeed);
    EXPECT_EQ(0.0f, b.e.m_fHurtTime);
}

TEST(EnemyBrain, AFlungBodyRisesFallsLandsSmokesOnceAndBlinksAway)
{
    BrainWorld b;
    b.e.m_nEnemyState = 13;
    b.e.m_vPosition.set(0, 100, 0);
    b.e.m_fFlyHeight = 100.0f;
    b.e.m_fFlyMaxSpeed = b.e.m_fFlySpeed = 300.0f;
    b.e.m_fGroundHeight = 100.0f;
    b.heroAt(0, 200);
    // Rises 300 per frame until more than 800 above its ground position.
    b.frames(2);
    EXPECT_EQ(13, b.e.m_nEnemyState);
    EXPECT_FLOAT_EQ(700.0f, b.e.m_fFlyHeight);
    b.frames(1);
    EXPECT_EQ(16, b.e.m_nEnemyState);
    EXPECT_FLOAT_EQ(-10.0f, b.e.m_fFlySpeed);
    // Falls: -10, -30, ... down to the ground.
    int falling = 0;
    // After n steps the fall adds up to 10 times n squared, so the 900 down to the ground takes
    // about ten frames. The cap of 100 makes a body that never lands fail the test instead of
    // hanging it.
    while (b.e.m_nEnemyState == 16 && falling < 100) {
        b.frames(1);
        ++falling;
    }
    ASSERT_EQ(13, b.e.m_nEnemyState);
    EXPECT_EQ(4, b.e.changes.back().arg);
    EXPECT_EQ(0.0f, b.e.m_fFlySpeed);
    // Not an equality, because the last step can carry the body below the ground height.
    EXPECT_LE(b.e.m_fFlyHeight, 100.0f);
    b.frames(3);
    // The counter grows whenever smoke is asked for while the done flag is unset, so three frames
    // on the ground would give 3 if the flag were not kept.
    EXPECT_EQ(1, b.e.smokes);
    b.e.clipEnded = true;
    b.frames(1);
    EXPECT_EQ(19, b.e.m_nEnemyState);
    EXPECT_EQ(0, b.brain->m_nCounter);
    // The body stays active through fifty frames of blinking and is switched off and hidden on the
    // fifty-first.
    b.frames(50);
    EXPECT_TRUE(b.e.IsActivate());
    b.frames(1);
    EXPECT_FALSE(b.e.IsActivate());
    EXPECT_FALSE(b.e.m_bVisible);
}

TEST(EnemyBrain, AFlightEndsWhenTheBodyIsFarFromTheHero)
{
    BrainWorld b;
    b.e.m_nEnemyState = 13;
    b.e.m_fFlyHeight = 0.0f;
    b.e.m_fFlyMaxSpeed = b.e.m_fFlySpeed = 100.0f;
    // The hero distance of 1601 passes this limit by one, while a single rise of 100 is far from
    // the height that ended the flight in the test before.
    b.e.m_fFlyMaxHeight = 1600.0f;
    b.e.m_fDistanceToHero = 1601.0f;
    b.frames(1);
    EXPECT_EQ(16, b.e.m_nEnemyState);
}

TEST(EnemyBrain, NothingIsDecidedUnderACinematicAndTheHeroBecomesTheTarget)
{
    World w;
    CActor_Hero hero;
    BrainEnemy e;
    w.wire(e);
    // The world does not own this hero; its destructor clears the pointer before the game is torn
    // down.
    w.ai->m_pActorsManager->m_pHero = &hero;
    e.SetEnemyAI(ENEMY_AI_NORMAL);
    e.m_nEnemyState = 5;
    // An ended attack clip would force a decision at once, so an empty change list shows that the
    // cinematic held the brain back.
    e.clipEnded = true;
    e.m_bInCinematic = true;
    e.m_pEnemyAI->Update();
    EXPECT_EQ(nullptr, e.m_pTarget);
    EXPECT_TRUE(e.changes.empty());
    e.m_bInCinematic = false;
    e.m_pEnemyAI->Update();
    EXPECT_EQ(&hero, e.m_pTarget);
    EXPECT_FALSE(e.changes.empty());
}

} // namespace
