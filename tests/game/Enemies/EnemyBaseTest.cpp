// The rules every brain-driven enemy inherits: hits and deaths, who may hit
// it, its body box, turning, way points, straight flights, the clip by
// distance, the lethal fall and the defeat counts.

#include "EnemyTestWorld.h"

#include "CBackGround.h"
#include "CTavrixPhysics.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

using namespace enemytest;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// The framework makes a new fixture for each test, so counters and missions start afresh. Tests
// that loop over cases share one World and clear the awards themselves.
struct BaseFixture : ::testing::Test {
    World w;
    void SetUp() override { w.clearAwards(); }
};

TEST_F(BaseFixture, AHitHurtsWhileLifeRemainsAndTheKindPicksTheDeath)
{
    // A hurt passes the kind on as the argument of the state change. In the deaths listed here
    // from kinds 1 to 6 the argument is one less than the kind, so kind 4 gives 3, and kind 0 also
    // gives 0.
    struct Case {
        const char* name;
        int life, damage, kind;
        bool hurt;
        int state, arg, lifeAfter;
        std::vector<int> awards;
        bool countDefeat;
    } cases[] = {
        {"one life left hurts", 11, 10, 7, true, 12, 7, 1, {}, true},
        {"exactly 0 kills", 10, 10, 0, false, 13, 0, 0, {10, 10, 31}, true},
        {"overkill stops at 0", 5, 100, 1, false, 13, 0, 0, {10, 10, 31}, true},
        {"kind 2 flies after the pre-death", 10, 10, 2, false, 15, 1, 0, {10, 10, 31}, true},
        {"kind 3 falls on the spot", 10, 10, 3, false, 13, 2, 0, {10, 10, 31}, true},
        {"kind 4 flies", 10, 10, 4, false, 13, 3, 0, {10, 10, 31}, true},
        {"kind 6 is no defeat", 10, 10, 6, false, 13, 5, 0, {10, 10, 31}, false},
        {"kind 18 scares to death, no award", 10, 10, 18, false, 14, 0, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.clearAwards();
        BrainEnemy e;
        // Awards: two coins, then one heart.
        w.wire(e, {c.life, 0, 2, 1, 1});
        // Any value but 0 will do. It lets the check at the end see that a hurt starts the time
        // again.
        e.m_fHurtTime = 500.0f;
        Target attacker;
        attacker.m_vPosition.set(0, 0, -300);
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = c.damage;
        hit.attacker = &attacker;
        // True only if the enemy lives on; a killing blow returns false just as the scare does.
        EXPECT_EQ(c.hurt, e.BeAttacked(&hit));
        ASSERT_FALSE(e.changes.empty());
        EXPECT_EQ(c.state, e.changes.back().state);
        EXPECT_EQ(c.arg, e.changes.back().arg);
        // Property 0 is the life. It stops at 0, so 5 less 100 does not leave -95.
        EXPECT_EQ(c.lifeAfter, e.PROPERTY_GET(0));
        EXPECT_EQ(c.awards, w.awards());
        EXPECT_EQ(c.countDefeat, e.m_bCountDefeat);
        if (c.hurt) {
            EXPECT_EQ(0.0f, e.m_fHurtTime);
        }
    }
}

TEST_F(BaseFixture, TheAwardsComeFromTheFourPropertiesAndFlyAwayFromTheHero)
{
    CActor_Hero hero;
    hero.m_vPosition.set(0, 0, 0);
    hero.speed = 37.9f;
    hero.m_fFrameTime = 66.6667f; // full throws of 40
    // The manager only borrows this local hero. The pointer is cleared at the end of the test,
    // because the World outlives him.
    w.ai->m_pActorsManager->m_pHero = &hero;
    BrainEnemy e;
    // The list is the life and then two pairs of kind and count. Here kind 0 is dropped 3 times,
    // and the pair of kind -1 and count 5 drops nothing in spite of its count.
    w.wire(e, {10, 0, 3, -1, 5});
    e.m_vPosition.set(300, 0, 400);
    ATTACK_PARAM hit;
    hit.damage = 10;
    e.BeAttacked(&hit);
    // Three coins from the enemy's place; the negative second kind drops nothing.
    const std::vector<CActorBase*> awards = SpawnedAwards(*w.ai->m_pActorsManager);
    ASSERT_EQ((std::vector<int>{10, 10, 10}), w.awards());
    // The enemy stands at (300, 400) from the hero, 500 away, which gives the direction (0.6,
    // 0.8).
    const vector3df away(0.6f, 0.0f, 0.8f);
    for (CActorBase* a : awards) {
        const CActor_Bonus* coin = static_cast<const CActor_Bonus*>(a);
        EXPECT_EQ(e.m_vPosition.X, a->m_vPosition.X);
        EXPECT_EQ(e.m_vPosition.Z, a->m_vPosition.Z);
        EXPECT_GT(a->m_vPosition.Y, e.m_vPosition.Y);
        // Thrown away from the hero at half the full throw or more.
        EXPECT_GE(coin->m_nVelocityX * away.X + coin->m_nVelocityZ * away.Z, 19.0f);
    }
    w.ai->m_pActorsManager->m_pHero = nullptr;
}

TEST_F(BaseFixture, OnlyLivingEnemiesOutOfTheirFirstHurtMomentsCanBeHit)
{
    // A hurt enemy, state 12, is spared for 150 ms from attacker 0 but not from attacker 1. States
    // 13, 15, 16 and 19 refuse in the rows given, while 14, the scared death, can still be hit.
    struct Case {
        int state;
        float hurtTime;
        int who;
        bool able;
    } cases[] = {
        {1, 0, 0, true},       {5, 0, 0, true},      {12, 149.9f, 0, false}, {12, 150, 0, true},
        {12, 0, 1, true},      {13, 0, 1, false},    {15, 0, 0, false},      {16, 0, 1, false},
        {19, 0, 0, false},     {14, 0, 0, true},
    };
    for (const Case& c : cases) {
        BrainEnemy e;
        e.m_nEnemyState = c.state;
        e.m_fHurtTime = c.hurtTime;
        EXPECT_EQ(c.able, e.IsAttackAble(c.who)) << "state " << c.state << " who " << c.who;
    }
}

TEST_F(BaseFixture, TheBodyBoxTurnsWithTheFacingAndIsAtLeast100Wide)
{
    struct Case {
        int facing;
        aabbox3df box;
    } cases[] = {
        // Facing 0: 200 wide on x, z extent 80 widened to -50..50.
        {0, aabbox3df(vector3df(-100, 0, -50), vector3df(100, 400, 50))},
        // A quarter turn: the long side lies along z.
        {16384, aabbox3df(vector3df(-50, 0, -100), vector3df(50, 400, 100))},
        {32768, aabbox3df(vector3df(-100, 0, -50), vector3df(100, 400, 50))},
    };
    for (const Case& c : cases) {
        BrainEnemy e;
        // Away from the origin on all three axes, so a box left in the enemy's own space would
        // fail.
        e.m_vPosition.set(1000, 50, -2000);
        e.m_nRotY = c.facing;
        const aabbox3df* b = e.GetBeAttackBox();
        ASSERT_NE(nullptr, b);
        // The pointer leads to the enemy's own member and not to a copy, so a caller must not free
        // it or keep it longer than the enemy.
        EXPECT_EQ(b, &e.m_BeAttackBox);
        const vector3df lo = c.box.MinEdge + e.m_vPosition, hi = c.box.MaxEdge + e.m_vPosition;
        EXPECT_NEAR(lo.X, b->MinEdge.X, 0.01f) << c.facing;
        EXPECT_NEAR(lo.Y, b->MinEdge.Y, 0.01f) << c.facing;
        EXPECT_NEAR(lo.Z, b->MinEdge.Z, 0.01f) << c.facing;
        EXPECT_NEAR(hi.X, b->MaxEdge.X, 0.01f) << c.facing;
        EXPECT_NEAR(hi.Y, b->MaxEdge.Y, 0.01f) << c.facing;
        EXPECT_NEAR(hi.Z, b->MaxEdge.Z, 0.01f) << c.facing;
    }
}

TEST_F(BaseFixture, TurningStepsTowardsTheTargetFacingTheShortWayRound)
{
    // Returned is the whole signed turn still due before the step, not what remains after it. From
    // 0 to 60000 the short way is 60000 - 65536 = -5536; a step of 2048 backwards leaves -2048,
    // which wraps to 63488. An exact half turn goes the positive way.
    struct Case {
        int facing, target, step;
        int after, returned;
    } cases[] = {
        {0, 1000, 2048, 1000, 1000},
        {0, 5000, 2048, 2048, 5000},
        {0, 60000, 2048, 63488, -5536},
        {65000, 1000, 2048, 1000, 1536},
        {100, 100, 2048, 100, 0},
        {70000, 70000, 2048, 4464, 0}, // masked to 16 bits even with nothing to turn
        {0, 32768, 16384, 16384, 32768},
    };
    for (const Case& c : cases) {
        BrainEnemy e;
        e.m_nRotY = c.facing;
        e.m_nTargetRotY = c.target;
        EXPECT_EQ(c.returned, e.StickRotationAngleToTarget(c.step)) << c.facing << "->" << c.target;
        EXPECT_EQ(c.after, e.m_nRotY) << c.facing << "->" << c.target;
    }
}

TEST_F(BaseFixture, APointIsReachedWhenCrossedOrWithinTheRadius)
{
    // In the crossed row both ends are 100 away with a radius of 10, so only the crossing can
    // count. In the row from -40 to -50 the enemy was inside the radius before the move, and that
    // does not count.
    struct Case {
        vector3df previous, position;
        int radius;
        bool over;
    } cases[] = {
        {{-100, 0, 0}, {100, 0, 0}, 10, true},  // crossed
        {{-100, 0, 0}, {-60, 0, 0}, 50, false}, // approaching, outside
        {{-100, 0, 0}, {-40, 0, 0}, 50, true},  // within
        {{-40, 0, 0}, {-50, 0, 0}, 50, false},  // radius is exclusive
        {{0, 0, 300}, {0, 0, 300}, 50, false},  // standing still outside
    };
    for (const Case& c : cases) {
        BrainEnemy e;
        e.m_vPrevPosition = c.previous;
        e.m_vPosition = c.position;
        EXPECT_EQ(c.over, e.CheckEnemyOverDest(vector3df(0, 0, 0), c.radius)) << c.position.X << "," << c.position.Z;
    }
}

TEST_F(BaseFixture, AStraightFlightStepsAndSnapsToItsEnd)
{
    BrainEnemy e;
    e.SetParam(vector3df(0, 0, 0), vector3df(0, 0, 250), 100.0f);
    EXPECT_FLOAT_EQ(250.0f, e.m_fParamLength);
    EXPECT_FALSE(e.UpdatePos());
    EXPECT_FALSE(e.UpdatePos());
    EXPECT_FLOAT_EQ(200.0f, e.m_vParamPos.Z);
    // Two steps of 100 reach 200. The third would overshoot to 300, so it is set on the end at 250
    // and reported as arrived.
    EXPECT_TRUE(e.UpdatePos());
    EXPECT_EQ(vector3df(0, 0, 250), e.m_vParamPos);
}

TEST_F(BaseFixture, EnemiesFarFromTheHeroAreHiddenExceptAFlungBody)
{
    CActor_Hero hero;
    // The distance is measured to the hero of the object manager, while the awards above use the
    // one in the actors manager.
    w.ai->m_pGameObjectManager->m_pHero = &hero;
    // A distance of exactly 30000 is still shown. Clearing m_bClipWhenDead exempts state 13 alone:
    // the pre-death 15 is hidden even with the flag off.
    struct Case {
        float distance;
        int state;
        bool clipWhenDead;
        bool shown;
        bool visibleBefore = true;
        int inViewBefore = 1;
    } cases[] = {
        {30000.0f, 1, true, true},
        {30001.0f, 1, true, false},
        {30001.0f, 13, false, true}, // its flight started: never hidden by distance
        {30001.0f, 13, true, false},
        {30001.0f, 15, false, false},
        // Hidden as set up or restored: shown once it is within range ...
        {29999.0f, 1, true, true, false, 0},
        {30001.0f, 1, true, false, false, 0},
        // ... but one hidden while in range stays hidden.
        {100.0f, 1, true, false, false, 1},
    };
    for (const Case& c : cases) {
        BrainEnemy e;
        w.wire(e);
        e.m_vPosition.set(c.distance, 0, 0);
        // Set after wire, so that the state before the update is the one in the table.
        e.m_bVisible = c.visibleBefore;
        e.m_bInView = c.inViewBefore;
        e.m_nEnemyState = c.state;
        e.m_bClipWhenDead = c.clipWhenDead;
        e.Update();
        EXPECT_EQ(c.shown, e.m_bVisible) << c.distance << " state " << c.state;
    }
    w.ai->m_pGameObjectManager->m_pHero = nullptr;
}

TEST_F(BaseFixture, AMoveThatDropsMoreThan800KillsExceptType107)
{
    // A floor at height 0: an enemy that walks on from above lands on it.
    fixtures::PhysicsFile stage;
    fixtures::PhysMesh floor;
    floor.floor(-8000, -8000, 8000, 8000, 0);
    stage.meshes.push_back(floor);
    const fixtures::Bytes phy = stage.bytes();
    CBackGround* bg = w.ai->m_pBackGround;
    bg->m_pPhysics = new CTavrixPhysics(bg);
    // Without the floor no enemy would come down at all, so a failed load ends the test here.
    ASSERT_EQ(0, bg->m_pPhysics->LoadPhysicsFromMemory(phy.data(), phy.size(), 0, 0));
    struct Case {
        const char* name;
        int type;
        float height;
        bool dies, vanishes;
    } cases[] = {
        {"a drop of 801 kills", 12, 801.0f, true, false},
        {"a drop of 800 does not", 12, 800.0f, false, false},
        {"type 107 never dies by falling", 107, 5000.0f, false, false},
        {"type 160 also vanishes", 160, 1000.0f, true, true},
        {"type 219 also vanishes", 219, 1000.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.clearAwards();
        BrainEnemy e;
        w.wire(e, {10, 0, 1, -1, 0}); // one coin as award
        e.m_nType = c.type;
        e.m_bVisible = true;
        e.m_nEnemyState = ENEMY_STATE_WALK;
        e.m_vPosition.set(0, c.height, 0);
        // The speed makes MoveEnemy a real walking move, and the drop is the difference in height
        // across that one move. The limit is exclusive: 801 kills and 800 does not.
        e.m_nSpeed = 40;
        e.MoveEnemy();
        ASSERT_FLOAT_EQ(0.0f, e.m_vPosition.Y); // it came down to the floor
        EXPECT_EQ(c.dies ? 0 : 10, e.PROPERTY_GET(0));
        if (c.dies) {
            // Exactly one change, so the fall kills once and is not followed by a second death.
            ASSERT_EQ(1u, e.changes.size());
            EXPECT_EQ(ENEMY_STATE_DIE, e.changes[0].state);
            EXPECT_EQ(0, e.changes[0].arg); // a kind-0 death: knocked back
            EXPECT_TRUE(e.m_bCountDefeat);
            EXPECT_EQ(std::vector<int>{10}, w.awards());
        } else {
            EXPECT_TRUE(e.changes.empty());
        }
        // An ordinary enemy stays active and visible after a lethal fall to play its death. Types
        // 160 and 219 are gone within the same call.
        EXPECT_EQ(!c.vanishes, e.IsActivate());
        EXPECT_EQ(!c.vanishes, e.m_bVisible);
    }
}

TEST_F(BaseFixture, ConstructionAndSetUpCountThePlacedEnemies)
{
    // Counted from here and not from 0, as the World may already have placed enemies.
    const int before = w.play->m_nEnemyPlaced;
    {
        BrainEnemy a, b;
        EXPECT_EQ(before + 2, w.play->m_nEnemyPlaced);
        EXPECT_EQ(800.0f, a.m_fFlyMaxHeight);
        EXPECT_TRUE(a.m_bClipWhenDead);
        EXPECT_EQ(vector3df(0, 1, 0), a.m_vGroundNormal);
        EXPECT_EQ(vector3df(-1, -1, -1), a.m_AttackBox.MinEdge);
        w.wire(a);
        a.Initialize(); // no level record: only the level's enemy total
        // Two enemies were constructed but only one was initialized, so the stage total is 1. The
        // constructor and Initialize feed separate counts.
        EXPECT_EQ(1, w.game->m_pStageTotals[0][2]);
    }
}

TEST_F(BaseFixture, DefeatsCountAndTheLastCompletesTheStageMission)
{
    BrainEnemy e;
    w.wire(e);
    // Replaces the count made by construction, so it has to come after the enemy exists.
    w.play->m_nEnemyPlaced = 2; // this enemy and one other
    e.DefeatDie();
    EXPECT_EQ(1, w.play->m_nEnemyDefeated);
    EXPECT_EQ(1, w.achievementCounter(0));
    EXPECT_EQ(1, w.game->m_pStageResults[0][0]);
    EXPECT_FALSE(w.allEnemiesMission(0));
    // The same enemy reports a second end, and the count rises again without asking who it was.
    // With 2 of 2 the mission is complete, so scares count towards it as defeats do.
    e.ScareDie();
    EXPECT_EQ(2, w.play->m_nEnemyDefeated);
    EXPECT_EQ(1, w.achievementCounter(1));
    EXPECT_EQ(1, w.game->m_pStageResults[0][0]); // a scare is no result
    EXPECT_TRUE(w.allEnemiesMission(0));
}

TEST_F(BaseFixture, BrainsAreMadeOnlyForKnownKindsAndReplacedThroughTheEnemy)
{
    BrainEnemy e;
    e.SetEnemyAI(ENEMY_AI_NORMAL);
    ASSERT_NE(nullptr, e.m_pEnemyAI);
    // The brain points back at its enemy, which it needs in order to act on it.
    EXPECT_EQ(&e, e.m_pEnemyAI->m_pEnemy);
    EXPECT_NE(nullptr, dynamic_cast<CEnemyAI_Normal*>(e.m_pEnemyAI));
    EXPECT_EQ(1.0f, e.m_pEnemyAI->m_fGravity);
    // An unknown kind still removes the brain that was there, so the enemy is left with none and
    // not with its former one.
    e.SetEnemyAI(0);
    EXPECT_EQ(nullptr, e.m_pEnemyAI);
    e.SetEnemyAI(8);
    EXPECT_EQ(nullptr, e.m_pEnemyAI);
    e.SetEnemyAI(ENEMY_AI_NORMAL);
    // The pointer must be null afterwards, or the enemy would go on using a brain it has given up.
    e.RemoveCurAI();
    EXPECT_EQ(nullptr, e.m_pEnemyAI);
}

} // namespace
