// The melee villager: attack boxes by animation frame, the attack
// prediction, its state entries, the death with its defeat counted once, and
// the 20-byte save record.

#include "EnemyTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace enemytest;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// The clip time (ms) at which the rounded 30 Hz frame is f.
int timeOfFrame(int f) { return f * 1000 / 30; }

// The order of the members matters: they are destroyed from the last to the first, so v goes while
// the world it was wired into still stands.
struct VillagerWorld {
    World w;
    Target hero;
    Villager v;
    Timeline timeline;

    VillagerWorld()
    {
        w.wire(v, {30, 0, 2, 1, 1, 0, 1, 1000, 0});
        v.m_pTimeline = &timeline;
        v.m_pTarget = &hero;
    }
    // The body runs before the members go, and timeline is the first of them to go, so v must drop
    // its pointer here or it would be destroyed still pointing at a dead timeline.
    ~VillagerWorld() { v.m_pTimeline = nullptr; }
};

TEST(Villager, AttackBoxesExistOnlyOnTheTableFrames)
{
    struct Case {
        int frame;
        bool box;
        float centreY, centreZ, half;
    } cases[] = {
        {171, false, 0, 0, 0},
        {172, true, 149.766f, 309.048f, 53.8316f * 1.03517f},
        {174, true, 149.766f, 309.048f, 53.8316f * 1.03517f},
        {175, false, 0, 0, 0},
        {200, false, 0, 0, 0},
        {222, true, 184.387f, 265.871f, 53.8316f * 0.802371f},
        {224, true, 184.387f, 265.871f, 53.8316f * 0.802371f},
        {225, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        VillagerWorld t;
        t.v.m_vPosition.set(100, 0, 200);
        t.v.m_nRotY = 32768; // faces +z: the model's forward stays forward
        // The division drops the fraction: frame 172 becomes 5733 ms, which is frame 171.99 and
        // counts as 172 only because the frame is rounded. The assertion below checks that before
        // the box is judged.
        t.timeline.jumpTo(timeOfFrame(c.frame));
        ASSERT_EQ(c.frame, t.v.CurrentAttackFrame());
        aabbox3df* box = t.v.GetAttackBox();
        ASSERT_EQ(c.box, box != nullptr) << "frame " << c.frame;
        if (!box)
            continue;
        EXPECT_EQ(&t.v.m_AttackBox, box);
        // For frame 172 the half size is 53.8316 * 1.03517 = 55.72, so from (100, 0, 200) the box
        // runs from 44.28 to 155.72 in x, starts at 94.04 in y and runs from 453.32 to 564.77 in
        // z.
        EXPECT_NEAR(100.0f - c.half, box->MinEdge.X, 0.01f);
        EXPECT_NEAR(100.0f + c.half, box->MaxEdge.X, 0.01f);
        EXPECT_NEAR(c.centreY - c.half, box->MinEdge.Y, 0.01f);
        EXPECT_NEAR(200.0f + c.centreZ - c.half, box->MinEdge.Z, 0.01f);
        EXPECT_NEAR(200.0f + c.centreZ + c.half, box->MaxEdge.Z, 0.01f);
    }
    // At facing 0 the box lies on the other side (-z).
    VillagerWorld t;
    t.timeline.jumpTo(timeOfFrame(172));
    aabbox3df* box = t.v.GetAttackBox();
    ASSERT_NE(nullptr, box);
    EXPECT_LT(box->MaxEdge.Z, -250.0f);
    // Without a timeline there is no attack.
    t.v.m_pTimeline = nullptr;
    EXPECT_EQ(nullptr, t.v.GetAttackBox());
}

TEST(Villager, ThePredictionFacesAHeroCloserThan400)
{
    struct Case {
        float distance;
        int result, facingAfter;
    } cases[] = {
        {399.0f, 0, 16384},  // turned to the hero for the test, and stays turned
        {400.0f, -1, 32768}, // tested at its own facing: misses, facing restored
    };
    for (const Case& c : cases) {
        VillagerWorld t;
        t.hero.m_vPosition.set(300, 0, 0);
        t.v.m_nRotY = 32768;
        // The stored distance and angle are planted and do not come from the positions: the hero
        // stands 300 away in both cases, and 16384 is the yaw that faces him along +x. The two
        // cases differ in this field alone, so the limit is read from it, and 400 itself is
        // already too far.
        t.v.m_fDistanceToHero = c.distance;
        t.v.m_nAngleToHero = 16384;
        EXPECT_EQ(c.result, t.v.CheckAttackTo(&t.hero)) << c.distance;
        EXPECT_EQ(c.facingAfter, t.v.m_nRotY) << c.distance;
    }
    VillagerWorld t;
    EXPECT_EQ(-1, t.v.CheckAttackTo(nullptr));
}

TEST(Villager, StatesStartTheirClipsAndSpeeds)
{
    struct Case {
        const char* name;
        int state, arg;
        int clip;
        bool loop;
        int speed; // -999: unchanged from 17
        int stateAfter;
    } cases[] = {
        {"idle", 1, 0, 0, true, 0, 1},
        {"walk", 3, 0, 1, true, 0, 3},
        {"run keeps the speed", 4, 0, 2, true, -999, 4},
        {"attack variant 0", 5, 0, 3, false, 0, 5},
        {"attack variant 1", 5, 1, 4, false, 0, 5},
        {"turn home", 7, 0, 1, true, 0, 7},
        {"turn on the spot", 10, 0, 1, false, 0, 10},
        {"hurt", 12, 3, 5, false, -999, 12},
        {"knock-back death", 13, 0, 6, false, -10, 13},
        {"flight of style 3", 13, 3, 7, true, -48, 13},
        {"landed", 13, 4, 8, false, 0, 13},
        {"fall on the spot", 13, 2, 8, false, -999, 13},
        {"scared to death", 13, 5, 11, false, -999, 13},
        {"pre-death flies at once", 15, 0, 7, true, -60, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VillagerWorld t;
        // 17 is a speed that no row sets, so a state that leaves the speed alone can be told from
        // one that sets it to 0.
        t.v.m_nSpeed = 17;
        t.v.SetEnemyState(c.state, c.arg);
        EXPECT_EQ(c.stateAfter, t.v.m_nEnemyState);
        ASSERT_FALSE(t.v.clips.empty());
        // The last clip started is the one judged, so a state that hands on to another, as 15 does
        // to 13, is checked by where it ends up. The assertion above keeps back() from being
        // called on an empty list, which is undefined.
        EXPECT_EQ(c.clip, t.v.clips.back());
        EXPECT_EQ(c.loop, t.v.m_bAnimLoop);
        EXPECT_EQ(c.speed == -999 ? 17 : c.speed, t.v.m_nSpeed);
    }
}

TEST(Villager, AKindTwoHitFliesFromItsOwnPosition)
{
    VillagerWorld t;
    t.v.m_vPosition.set(0, 250, 0);
    ATTACK_PARAM hit;
    hit.kind = 2;
    hit.damage = 100;
    t.v.BeAttacked(&hit);
    EXPECT_EQ(13, t.v.m_nEnemyState);
    // The previous state shows the way taken: the hit enters 15, which passes on to 13 within the
    // same call, and the flight starts at the villager's own y of 250.
    EXPECT_EQ(15, t.v.m_nPrevEnemyState);
    EXPECT_EQ(250.0f, t.v.m_fFlyHeight);
    EXPECT_EQ(300.0f, t.v.m_fFlySpeed);
    EXPECT_EQ(300.0f, t.v.m_fFlyMaxSpeed);
    EXPECT_FALSE(t.v.m_bClipWhenDead);
}

TEST(Villager, AKilledVillagerDisappearsAndCountsItsDefeatOnce)
{
    VillagerWorld t;
    t.v.SetEnemyAI(ENEMY_AI_NORMAL);
    t.v.m_pEnemyAI->Init(t.v.m_pProperties, 0);
    const int defeated = t.w.play->m_nEnemyDefeated;
    ATTACK_PARAM hit;
    hit.kind = 0;
    hit.damage = 30;
    EXPECT_FALSE(t.v.BeAttacked(&hit));
    EXPECT_EQ(13, t.v.m_nEnemyState);
    EXPECT_TRUE(t.v.m_bDieCollide);
    // Tells the villager that the death clip has run out; the sixty updates that follow carry him
    // to state 19 and leave room for a second smoke or a second count to show.
    t.v.clipEnded = true;
    for (int i = 0; i < 60; ++i)
        t.v.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(19, t.v.m_nEnemyState);
    EXPECT_FALSE(t.v.IsActivate());
    EXPECT_EQ(1, t.v.smokes);
    EXPECT_EQ(defeated + 1, t.w.play->m_nEnemyDefeated);
    EXPECT_EQ(1, t.w.achievementCounter(0));
    EXPECT_EQ(1, t.w.game->m_pStageResults[0][0]);
    // A dead villager cannot be hit again.
    EXPECT_FALSE(t.v.IsAttackAble(1));
}

TEST(Villager, AKindSixKillDisappearsWithoutADefeat)
{
    VillagerWorld t;
    t.v.SetEnemyAI(ENEMY_AI_NORMAL);
    Target attacker;
    attacker.m_vPosition.set(500, 0, 0);
    ATTACK_PARAM hit;
    hit.kind = 6;
    hit.damage = 30;
    hit.attacker = &attacker;
    t.v.BeAttacked(&hit);
    EXPECT_EQ(16384, t.v.m_nRotY);
    t.v.clipEnded = true;
    for (int i = 0; i < 60; ++i)
        t.v.m_pEnemyAI->UpdateEnemyState();
    EXPECT_EQ(19, t.v.m_nEnemyState);
    EXPECT_EQ(0, t.w.play->m_nEnemyDefeated);
    EXPECT_EQ(0, t.w.achievementCounter(0));
}

TEST(Villager, TheSaveRecordKeepsLifeActiveFlagAndSetUpPointInTwentyBytes)
{
    VillagerWorld t;
    t.v.PROPERTY_SET(0, 37);
    t.v.m_bActive = 1;
    t.v.m_vSavePos.set(1.5f, -2.0f, 3000.0f);
    int size = 0;
    // With no buffer Save just reports how many bytes it needs, so a caller can ask for the size
    // first and then pass a buffer of that length.
    t.v.Save(nullptr, &size);
    EXPECT_EQ(20, size);
    unsigned char bytes[20];
    // A filler that appears nowhere in the expected record, so a byte Save skips fails the
    // comparison instead of passing as a zero.
    std::memset(bytes, 0xAA, sizeof bytes);
    t.v.Save(bytes, &size);
    const unsigned char expected[20] = {
        37, 0, 0, 0,           // life
        1, 0, 0, 0,            // active
        0x00, 0x00, 0xC0, 0x3F, // 1.5f
        0x00, 0x00, 0x00, 0xC0, // -2.0f
        0x00, 0x80, 0x3B, 0x45, // 3000.0f
    };
    EXPECT_EQ(0, std::memcmp(expected, bytes, 20));

    // Back into a fresh villager: home and position at the saved point.
    Villager r;
    // Wired with zeros where the first villager had other values and then made inactive, so the
    // life of 37 and the active flag can only have come from the record.
    t.w.wire(r, {0, 0, 0, 0, 0, 0, 1, 1000, 0});
    r.SetEnemyAI(ENEMY_AI_NORMAL);
    r.m_bActive = 0;
    r.Load(bytes, &size);
    EXPECT_EQ(20, size);
    EXPECT_EQ(37, r.PROPERTY_GET(0));
    EXPECT_TRUE(r.IsActivate());
    EXPECT_FALSE(r.m_bVisible);
    EXPECT_EQ(vector3df(1.5f, -2.0f, 3000.0f), r.m_vPosition);
    EXPECT_EQ(vector3df(1.5f, -2.0f, 3000.0f), r.m_vHomePos);
    // The brain started again: a patrolling villager walks.
    EXPECT_EQ(3, r.m_nEnemyState);
    unsigned char again[20];
    r.Save(again, &size);
    EXPECT_EQ(0, std::memcmp(bytes, again, 20));
}

TEST(Villager, ALoadedRecordRevivesOnlyLivingOrScriptKeptVillagers)
{
    struct Case {
        int life, active;
        bool revived;
        int lifeAfter;
    } cases[] = {
        {1, 0, true, 1}, {-100, 1, true, -100}, {-100, 0, false, 0}, {0, 1, false, 0}, {-5, 1, false, 0},
    };
    for (const Case& c : cases) {
        VillagerWorld t;
        unsigned char bytes[20] = {};
        for (int i = 0; i < 4; ++i) {
            // The record is least significant byte first. The cast to unsigned makes the shift of
            // a negative life well defined: -100 is 0xFFFFFF9C and is stored as 9C FF FF FF.
            bytes[i] = (unsigned char)((unsigned)c.life >> (8 * i));
            bytes[4 + i] = (unsigned char)((unsigned)c.active >> (8 * i));
        }
        int size = 0;
        // The flag starts as the opposite of the expected result, so Load has to write it in both
        // directions.
        t.v.m_bActive = c.revived ? 0 : 1;
        t.v.Load(bytes, &size);
        EXPECT_EQ(c.revived, t.v.IsActivate()) << c.life << "/" << c.active;
        EXPECT_EQ(c.lifeAfter, t.v.PROPERTY_GET(0)) << c.life << "/" << c.active;
        // Restored hidden either way; a revived one is shown by its first
        // update near the hero.
        EXPECT_FALSE(t.v.IsVisiable());
        if (c.revived) {
            CActor_Hero hero;
            hero.m_vPosition.set(500, 0, 0);
            // The manager is lent a hero that lives on this block's stack, so the pointer must be
            // taken back before the block ends.
            t.w.ai->m_pGameObjectManager->m_pHero = &hero;
            t.v.Update();
            EXPECT_TRUE(t.v.IsVisiable()) << c.life << "/" << c.active;
            t.w.ai->m_pGameObjectManager->m_pHero = nullptr;
        }
    }
}

} // namespace
