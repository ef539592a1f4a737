// Enemies that a checkpoint's record brings back to life after a death (the
// hero died while they were dying): their next death runs as the first did,
// without the flight speed, smoke or collision left over from the last one.

#include "EnemyTestWorld.h"

#include "CEnemy_VillagerRange.h"
#include "CEnemy_VillagerStrong.h"

#include <gtest/gtest.h>

using namespace enemytest;

namespace {

/// A record that brings an enemy back with 30 life.
void reviveWithRecord(CActor_Enemy& e)
{
    unsigned char bytes[20] = {30, 0, 0, 0, 1, 0, 0, 0};
    int size = 0;
    e.Load(bytes, &size);
    ASSERT_EQ(20, size);
}

ATTACK_PARAM lethal(int kind, CActorBase* attacker)
{
    ATTACK_PARAM hit;
    hit.kind = kind;
    hit.damage = 1000;
    hit.attacker = attacker;
    return hit;
}

/// The first death runs `frames` brain updates (mid-flight or to the end),
/// a record revives the enemy, and a plain lethal hit kills it again: that
/// death must stay on the ground, show its smoke and end in state 19.
template <class E>
void checkSecondDeath(const char* name, std::vector<int> properties, int firstKind, int frames, bool groundSmoke)
{
    World w;
    Target hero;
    Scripted<E> e;
    w.wire(e, properties);
    e.Initialize();
    hero.m_vPosition.set(0, 0, 2000);
    e.m_pTarget = &hero;
    ASSERT_NE(nullptr, e.m_pEnemyAI) << name;

    ATTACK_PARAM first = lethal(firstKind, &hero);
    e.BeAttacked(&first);
    e.clipEnded = true;
    for (int i = 0; i < frames; ++i)
        e.m_pEnemyAI->UpdateEnemyState();

    reviveWithRecord(e);
    ASSERT_TRUE(e.IsActivate()) << name;
    ASSERT_TRUE(e.IsLiving()) << name;
    EXPECT_EQ(0.0f, e.m_fFlySpeed) << name;
    EXPECT_TRUE(e.m_bClipWhenDead) << name;
    EXPECT_FALSE(e.m_bDieSmokeDone) << name; // the next death shows its own puff

    ATTACK_PARAM second = lethal(0, &hero);
    e.BeAttacked(&second);
    EXPECT_EQ(13, e.m_nEnemyState) << name;
    bool flew = false;
    for (int i = 0; i < 80 && e.m_nEnemyState != 19; ++i) {
        e.m_pEnemyAI->UpdateEnemyState();
        flew = flew || e.m_fFlySpeed != 0.0f || e.m_nEnemyState == 16;
    }
    EXPECT_FALSE(flew) << name;
    EXPECT_EQ(19, e.m_nEnemyState) << name;
    if (groundSmoke) {
        EXPECT_TRUE(e.m_bDieSmokeDone) << name;
    }
}

TEST(EnemyRevival, ARevivedEnemyDiesAgainOnTheGroundWithItsSmoke)
{
    // Killed by a flinging hit, revived while still flying.
    checkSecondDeath<CEnemy_VillagerNormal>("villager in flight", {30, 0, 0, -1, 0, 0, 0, 1000}, 4, 3, true);
    checkSecondDeath<CEnemy_VillagerRange>("thrower in flight", {30, 0, 0, -1, 0, 0, 3000, 100}, 4, 3, true);
    checkSecondDeath<CEnemy_VillagerStrong>("strong villager in flight", {30, 0, 0, -1, 0, 0, 2, 3}, 6, 3,
                                            false);
    // Killed on the ground to the end (smoke shown), then revived.
    checkSecondDeath<CEnemy_VillagerNormal>("villager after a full death", {30, 0, 0, -1, 0, 0, 0, 1000}, 0, 80,
                                            true);
    checkSecondDeath<CEnemy_VillagerRange>("thrower after a full death", {30, 0, 0, -1, 0, 0, 3000, 100}, 0,
                                           80, true);
}

} // namespace
