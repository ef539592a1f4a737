// The strong villager's and the villager boss's brains: their fixed cycles
// of charges and dizzy spells over frames, the charges along way points and
// the arena track, and the charge hit.

#include "EnemyTestWorld.h"

#include "CEnemyAI_Strong.h"
#include "CGameObjects.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

/// Loads a level holding only these way points (engine coordinates).
void loadWayPoints(World& w, const std::vector<std::pair<std::string, vector3df>>& chain)
{
    std::vector<fixtures::LevelWayPoint> records;
    for (size_t i = 0; i < chain.size(); ++i) {
        fixtures::LevelWayPoint p;
        p.id = (int)i;
        // The level file's z is negated on load.
        p.position = {(int)chain[i].second.X, (int)chain[i].second.Y, -(int)chain[i].second.Z};
        // Each record points to the one after it and the last gets -1, so three points link as 1,
        // 2, -1 and the chain has an end.
        p.next = i + 1 < chain.size() ? (int)i + 1 : -1;
        p.name = chain[i].first;
        records.push_back(p);
    }
    fixtures::Bytes level = fixtures::LevelWriter().wayPoints(records).application({}).bytes();
    // A failed ASSERT leaves only this helper; the calling test runs on without its way points.
    ASSERT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
}

// Runs frames with every clip ending at once and records the states entered.
std::vector<int> statesOver(BrainEnemy& e, int frames)
{
    // The flag stays set after the return, so later updates by the caller also see the clip as
    // ended.
    e.clipEnded = true;
    // Drops the states recorded by Init, so the list holds only what these frames entered.
    e.changes.clear();
    for (int i = 0; i < frames; ++i)
        e.m_pEnemyAI->UpdateEnemyState();
    std::vector<int> states;
    for (const StateChange& c : e.changes)
        states.push_back(c.state);
    return states;
}

// With every clip ending at once, each update enters exactly one state, so eight frames give eight
// entries. Two dizzy spells and three charges fill them as 5, three 6s, two 9s, 17 and 1. With one
// of each the cycle is five states long, and the last three entries show it starting over.
TEST(StrongBrain, ACycleOfWindUpChargesDizzySpellsAndRecovery)
{
    struct Case {
        int dizzy, charges;
        std::vector<int> states;
    } cases[] = {
        {2, 3, {5, 6, 6, 6, 9, 9, 17, 1}},
        {1, 1, {5, 6, 9, 17, 1, 5, 6, 9}},
        {0, 0, {5, 6, 9, 17, 1, 5, 6, 9}}, // 0 plays one of each as 1 does
    };
    for (const Case& c : cases) {
        World w;
        BrainEnemy e;
        // Entry 6 of the properties is the number of dizzy spells, entry 7 the number of charges
        // and entry 8 the charge speed.
        w.wire(e, {30, 0, 0, 0, 0, 0, c.dizzy, c.charges, 80});
        e.SetEnemyAI(ENEMY_AI_STRONG);
        e.m_pEnemyAI->Init(e.m_pProperties, -1);
        ASSERT_EQ(1, e.m_nEnemyState);
        EXPECT_EQ(c.states, statesOver(e, 8)) << c.dizzy << "/" << c.charges;
    }
}

TEST(StrongBrain, ChargesRunAlongTheWayPointsAndStopWhereTheChainEnds)
{
    World w;
    loadWayPoints(w, {{"a", {0, 0, 0}}, {"b", {0, 0, 1000}}, {"c", {1000, 0, 1000}}});
    BrainEnemy e;
    // With 99 charges the count can't run out during the test, so only the end of the chain can
    // stop the run.
    w.wire(e, {30, 0, 0, 0, 0, 0, 1, 99, 80});
    e.SetEnemyAI(ENEMY_AI_STRONG);
    e.m_pEnemyAI->Init(e.m_pProperties, 0);
    auto* brain = static_cast<CEnemyAI_Strong*>(e.m_pEnemyAI);
    ASSERT_NE(nullptr, brain->m_pWayPoint);
    // Init with index 0 starts at a, so the first destination is already the point after it, b.
    EXPECT_EQ(vector3df(0, 0, 1000), brain->m_vDest);
    // State 6 is written straight into the field, which skips the wind-up and records no state
    // change.
    e.m_nEnemyState = 6;
    // Full speed in 16 steps of 5.
    brain->UpdateEnemyState();
    // 80 / 16 = 5, the speed after the first update.
    EXPECT_EQ(5, e.m_nSpeed);
    EXPECT_EQ(32768, e.m_nRotY); // aimed at b
    int frames = 1;
    // The destination switching to c is the sign that b was reached. The limit of 100 frames keeps
    // a brain that never gets there from hanging the test.
    for (; frames < 100 && brain->m_vDest != vector3df(1000, 0, 1000); ++frames) {
        e.MoveEnemy();
        brain->UpdateEnemyState();
    }
    EXPECT_EQ(80, e.m_nSpeed);
    // The turn towards c may come a little before b, by at most 160, which is two frames' worth of
    // the full speed of 80.
    EXPECT_GE(e.m_vPosition.Z, 1000.0f - 160.0f);
    // Past c the chain ends: the villager stops and swings on the spot.
    for (int i = 0; i < 100 && brain->m_pWayPoint; ++i) {
        e.MoveEnemy();
        brain->UpdateEnemyState();
    }
    // A null way point is how the brain marks that no leg is left.
    EXPECT_EQ(nullptr, brain->m_pWayPoint);
    EXPECT_EQ(0, e.m_nSpeed);
    e.clipEnded = true;
    e.changes.clear();
    brain->UpdateEnemyState();
    ASSERT_EQ(1u, e.changes.size());
    // Charges remain, so state 6 is entered again, now with argument 0. The strong villager plays
    // clip 6 for that argument and clip 1 for argument 1.
    EXPECT_EQ(6, e.changes[0].state);
    EXPECT_EQ(0, e.changes[0].arg);
}

TEST(StrongBrain, TheChargeHitsTheHeroButNeverTheCartHero)
{
    // Gives a fixed attack box around the origin, so the hit doesn't depend on the clip time or
    // the attack table. The box is kept in a member because the caller receives a pointer to it.
    struct BoxEnemy : BrainEnemy {
        zoz::core::aabbox3df* GetAttackBox() override
        {
            m_AttackBox = zoz::core::aabbox3df(vector3df(-10, 0, -10), vector3df(10, 100, 10));
            return &m_AttackBox;
        }
    };
    // Type 1 is the hero on foot and 174 the cart hero; all else is the same in both runs, so the
    // type alone decides between one hit and none.
    for (int type : {1, 174}) {
        World w;
        BoxEnemy e;
        w.wire(e, {30, 0, 0, 0, 0, 0, 1, 1, 80});
        e.SetEnemyAI(ENEMY_AI_STRONG);
        Target hero;
        hero.m_nType = type;
        e.m_pTarget = &hero;
        e.m_nEnemyState = 6;
        e.m_pEnemyAI->UpdateEnemyState();
        ASSERT_EQ(type == 1 ? 1u : 0u, hero.hits.size()) << type;
        if (!hero.hits.empty()) {
            EXPECT_EQ(5, hero.hits[0].kind);
            EXPECT_EQ(10, hero.hits[0].damage);
        }
    }
}

// A boss that records its state changes and energy effect.
class Boss : public Scripted<CEnemy_StrongBoss> {
public:
    void AddEnergyEffect() override { ++energyOn; }
    void RemoveEnergyEffect() override { ++energyOff; }
    int energyOn = 0;
    int energyOff = 0;
    // Replaces the real state entry and doesn't call it, so no clip or speed is set here. Speeds
    // seen in the boss tests therefore come from the brain. The previous state is still kept up,
    // as the field would otherwise go stale.
    void SetEnemyState(int state, int arg) override
    {
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        changes.push_back({state, arg});
    }
    std::vector<StateChange> changes;
};

// A boss with its brain initialised and the hero as its target. The world is declared first and so
// destroyed last, after the boss and hero wired to it. The brain pointer is only a typed view of
// the boss's own m_pEnemyAI.
struct BossWorld {
    World w;
    Boss boss;
    Target hero;
    CEnemyAI_StrongBoss* brain = nullptr;

    explicit BossWorld(bool track = true)
    {
        if (track)
            loadWayPoints(w, {{"Boss_Trace_1", {0, 0, 0}},
                              {"p1", {2000, 0, 0}},
                              {"p2", {2000, 0, 2000}},
                              {"p3", {0, 0, 2000}},
                              {"p4", {-2000, 0, 1000}}});
        w.wire(boss, {100});
        boss.SetEnemyAI(ENEMY_AI_STRONG_BOSS);
        brain = static_cast<CEnemyAI_StrongBoss*>(boss.m_pEnemyAI);
        brain->Init(boss.m_pProperties, 0);
        boss.m_pTarget = &hero;
    }
    // The brain runs before the move, so a speed or turn it sets takes effect in the same frame.
    // Passing false for move steps the states while the boss stays where it is.
    void frames(int n, bool move = true)
    {
        for (int i = 0; i < n; ++i) {
            brain->UpdateEnemyState();
            if (move)
                boss.MoveEnemy();
        }
    }
};

TEST(StrongBossBrain, InitRoarsAndReadsTheArenaTrack)
{
    BossWorld b;
    EXPECT_EQ(5, b.boss.m_nEnemyState);
    EXPECT_EQ(3, b.brain->m_nDizzyTimes);
    EXPECT_EQ(vector3df(2000, 0, 2000), b.brain->m_aTrackPoint[2]);
    EXPECT_EQ(vector3df(-2000, 0, 1000), b.brain->m_aTrackPoint[4]);
    // Without way points Init must still work: the track stays at zero and the dizzy count is 3 as
    // before.
    BossWorld none(false);
    for (const vector3df& p : none.brain->m_aTrackPoint)
        EXPECT_EQ(vector3df(0, 0, 0), p);
    EXPECT_EQ(3, none.brain->m_nDizzyTimes);
}

TEST(StrongBossBrain, ALineChargeAtWhereTheHeroStood)
{
    BossWorld b;
    b.boss.m_vPosition.set(0, 0, -2000);
    b.hero.m_vPosition.set(0, 0, 0);
    b.boss.clipEnded = true;
    b.frames(3, false); // roar, charge-up, aim
    ASSERT_EQ(6, b.boss.m_nEnemyState);
    EXPECT_EQ(0, b.boss.changes.back().arg);
    // The destination is taken from the hero's position at the aim and is not followed afterwards.
    EXPECT_EQ(vector3df(0, 0, 0), b.brain->m_vDest);
    EXPECT_GT(b.boss.energyOn, 0);
    b.hero.m_vPosition.set(5000, 0, 5000); // he moves away: the charge keeps its point
    // Each end of the charge clip before the point restarts the clip.
    b.frames(1);
    EXPECT_EQ(6, b.boss.changes.back().state);
    EXPECT_EQ(1, b.boss.energyOff);
    // With the clip held open, only reaching the destination can bring the speed to 0.
    b.boss.clipEnded = false;
    for (int i = 0; i < 40 && b.boss.m_nSpeed != 0; ++i)
        b.frames(1);
    EXPECT_EQ(0, b.boss.m_nSpeed);
    // 25600 is 160 squared, and the destination is the origin, so the boss must stop within 160 of
    // it.
    EXPECT_LE(b.boss.m_vPosition.getLengthSQ(), 25600.0f);
    const vector3df stop = b.boss.m_vPosition;
    b.frames(5);
    EXPECT_EQ(stop, b.boss.m_vPosition); // stands still until the clip ends
    EXPECT_EQ(6, b.boss.m_nEnemyState);
    b.boss.clipEnded = true;
    b.frames(1);
    EXPECT_EQ(17, b.boss.m_nEnemyState);
    // End of charge in line mode: roar again, for a track charge.
    b.frames(1);
    EXPECT_EQ(5, b.boss.m_nEnemyState);
    EXPECT_EQ(1, b.boss.changes.back().arg);
    EXPECT_EQ(1, b.brain->m_nChargeMode);
}

TEST(StrongBossBrain, ATrackChargeRunsThreeLegsFromTheNearestPointThenFourDizzySpells)
{
    BossWorld b;
    b.brain->m_nChargeMode = 1;
    b.boss.m_nEnemyState = 21;
    b.boss.m_vPosition.set(-1800, 0, 1000); // nearest to point 4
    b.boss.clipEnded = true;
    b.frames(1, false);
    ASSERT_EQ(6, b.boss.m_nEnemyState);
    // Point 4 is 200 away, while the next nearest, points 0 and 3, are about 2059 away.
    EXPECT_EQ(4, b.brain->m_nTrackIndex);
    b.boss.clipEnded = false;
    for (int i = 0; i < 200 && b.brain->m_nTrackLegs < 3; ++i)
        b.frames(1);
    EXPECT_EQ(3, b.brain->m_nTrackLegs);
    // Three legs from index 4 wrap round the five points: 4 to 0, 0 to 1, 1 to 2.
    EXPECT_EQ(2, b.brain->m_nTrackIndex);
    // Snapped onto point 1 and turned to point 2; the move of that frame
    // still carries it one step on, then it stands.
    EXPECT_FLOAT_EQ(2000.0f, b.boss.m_vPosition.X);
    EXPECT_GE(b.boss.m_vPosition.Z, 0.0f);
    EXPECT_LE(b.boss.m_vPosition.Z, 200.0f);
    EXPECT_EQ(32768, b.boss.m_nRotY);
    const vector3df stop = b.boss.m_vPosition;
    b.frames(3);
    EXPECT_EQ(0, b.boss.m_nSpeed);
    EXPECT_EQ(stop, b.boss.m_vPosition);
    b.boss.clipEnded = true;
    b.boss.changes.clear();
    b.frames(7, false);
    std::vector<int> states;
    for (const StateChange& c : b.boss.changes)
        states.push_back(c.state);
    // The dizzy count of 3 from Init gives four entries of state 9. The roar and charge-up that
    // follow belong to the next charge, which is a line charge again.
    EXPECT_EQ((std::vector<int>{17, 9, 9, 9, 9, 5, 20}), states);
    EXPECT_EQ(0, b.brain->m_nChargeMode);
}

// A hurt boss takes two updates to roar, as it passes through idle first; a broken guard leads to
// the roar in one.
TEST(StrongBossBrain, AHurtOrABrokenGuardPicksTheNextCharge)
{
    struct Case {
        int state, modeBefore, modeAfter, frames;
    } cases[] = {
        {12, 0, 1, 2}, // hurt in a line charge: back to idle, whose flip makes it a track charge
        {12, 1, 0, 2},
        {18, 1, 0, 1}, // a broken guard: a line charge next
    };
    for (const Case& c : cases) {
        BossWorld b;
        b.brain->m_nChargeMode = c.modeBefore;
        b.boss.m_nEnemyState = c.state;
        b.boss.clipEnded = true;
        b.frames(c.frames, false);
        EXPECT_EQ(5, b.boss.m_nEnemyState) << c.state;
        EXPECT_EQ(c.modeAfter, b.brain->m_nChargeMode) << c.state;
    }
}

TEST(StrongBossBrain, ADestroyedBossStartsNoMoreAttacks)
{
    // Idle, dizzy, hurt or with its guard broken, each of which would lead
    // back to the roar and the next charge.
    for (int state : {1, 9, 12, 18}) {
        SCOPED_TRACE(state);
        BossWorld b;
        b.boss.PROPERTY_SET(0, 0);
        b.boss.m_nEnemyState = state;
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = 10;
        // A hit at life 0 is refused, and it is this call that marks the boss destroyed and puts
        // its life back to 1.
        EXPECT_FALSE(b.boss.BeAttacked(&hit));
        EXPECT_EQ(1, b.boss.PROPERTY_GET(0));
        b.boss.clipEnded = true;
        b.boss.changes.clear();
        b.frames(30);
        // Without any recorded change the loop below would pass with nothing checked.
        ASSERT_FALSE(b.boss.changes.empty());
        for (const StateChange& c : b.boss.changes)
            EXPECT_TRUE(c.state == 1 || c.state == 9) << "entered " << c.state;
        EXPECT_EQ(1, b.boss.m_nEnemyState);
        EXPECT_EQ(0, b.boss.m_nSpeed);
    }
}

TEST(StrongBossBrain, ALifeGivenBackToADestroyedBossBringsTheFightBack)
{
    // A status record of the given life, at the origin.
    auto record = [](int life) {
        // The life fills the first four bytes; the other sixteen stay zero.
        std::vector<unsigned char> bytes(20, 0);
        std::memcpy(bytes.data(), &life, sizeof life);
        return bytes;
    };
    // Each case applies one step to a destroyed boss and says whether it should roar again. Only a
    // life above the 1 it was left with counts as life given back.
    struct Case {
        const char* name;
        std::function<void(BossWorld&)> then;
        bool fights;
    };
    const Case cases[] = {
        {"the level script sets its life",
         [](BossWorld& b) {
             CGameObject_Actor object;
             object.m_pActor = &b.boss;
             object.SetMyProperty(0, 60);
             // The boss belongs to the BossWorld, so the link is cut before the wrapper goes out
             // of scope.
             object.m_pActor = nullptr;
         },
         true},
        {"a status load with life", [&](BossWorld& b) {
             std::vector<unsigned char> bytes = record(60);
             int size = 20;
             b.boss.Load(bytes.data(), &size);
         },
         true},
        {"the level script sets the life of 1 it has", [](BossWorld& b) { b.boss.PROPERTY_SET(0, 1); }, false},
        {"a status load with life 1", [&](BossWorld& b) {
             std::vector<unsigned char> bytes = record(1);
             int size = 20;
             b.boss.Load(bytes.data(), &size);
         },
         false},
        {"a hurt that spends its life again", [](BossWorld& b) {
             ATTACK_PARAM hit;
             hit.kind = 1;
             hit.damage = 10;
             b.boss.m_nEnemyState = 1;
             // With life 1 the hit is accepted, unlike the one that destroyed the boss, and 10
             // damage spends that life without reviving it.
             EXPECT_TRUE(b.boss.BeAttacked(&hit));
             EXPECT_GE(0, b.boss.PROPERTY_GET(0));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossWorld b;
        b.boss.PROPERTY_SET(0, 0);
        b.boss.m_nEnemyState = 1;
        ATTACK_PARAM hit;
        hit.kind = 1;
        hit.damage = 10;
        EXPECT_FALSE(b.boss.BeAttacked(&hit));
        ASSERT_TRUE(b.boss.m_bDestroyed);
        c.then(b);
        // The step may have changed the state, so each case starts its frames from idle.
        b.boss.m_nEnemyState = 1;
        b.boss.clipEnded = true;
        b.boss.changes.clear();
        b.frames(30);
        bool attacked = false;
        // State 5 opens every charge, so entering it once is enough to show that the fight is on.
        for (const StateChange& change : b.boss.changes)
            attacked = attacked || change.state == 5;
        EXPECT_EQ(c.fights, attacked);
    }
}

} // namespace
