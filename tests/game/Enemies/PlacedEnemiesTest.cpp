// Enemies set up from their level records as a stage load makes them: each
// starts where its record (or its record's way point) puts it, with its
// brain in its first state, and is counted once in the stage's totals.

#include "EnemyTestWorld.h"

#include "CEnemyAI_Strong.h"
#include "CEnemy_StrongBoss.h"
#include "CEnemy_VillagerRange.h"
#include "CEnemy_VillagerStrong.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

fixtures::LevelActor record(int id, int type, std::array<int, 3> at, std::vector<int> properties, int wayPoint = -1)
{
    fixtures::LevelActor a;
    a.id = id;
    a.type = type;
    a.position = at;
    a.direction = {at[0], at[1], at[2] + 1000};
    a.properties = std::move(properties);
    a.wayPoint = wayPoint;
    return a;
}

TEST(PlacedEnemies, RecordsStartEachEnemyWhereItsRecordPutsIt)
{
    World w;
    CActor_Hero hero;
    hero.m_vPosition.set(0, 0, 50000);
    // The level file's z is negated on load.
    std::vector<fixtures::LevelWayPoint> points(2);
    points[0].id = 0;
    points[0].position = {3000, 0, 4000};
    points[0].next = 1;
    points[0].name = "charge0";
    points[1].id = 1;
    points[1].position = {3000, 0, 8000};
    points[1].name = "charge1";
    const std::vector<fixtures::LevelActor> records = {
        record(0, 26, {1000, 0, 1000}, {30, 0, 3, -1, 0, 0, 1, 1500}),
        record(1, 29, {2000, 0, 1000}, {10, 0, 0, -1, 0, 0, 3000, 100}),
        record(2, 30, {9000, 0, 9000}, {30, 0, 0, 0, 0, 0, 2, 3, 80}, 0),
        record(3, 38, {5000, 0, 5000}, {60, 0, 0, 0, 0}),
    };
    fixtures::Bytes level = fixtures::LevelWriter().wayPoints(points).actors(records).application({}).bytes();
    ASSERT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
    CActorsManager* actors = w.ai->m_pActorsManager;
    actors->StartLoadActorsFromGameObjectManager();
    while (actors->UpdateLoadActorsFromGameObjectManager() != 0) {
    }
    actors->m_pHero = &hero;

    struct Case {
        int index, type, firstState;
        vector3df at;
    } cases[] = {
        {0, 26, 3, {1000, 0, -1000}}, // patrols (property 6)
        {1, 29, 0, {2000, 0, -1000}}, // asleep until the hero comes
        {2, 30, 1, {3000, 0, -4000}}, // on its record's way point
        {3, 38, 5, {5000, 0, -5000}}, // the boss roars first
    };
    for (const Case& c : cases) {
        auto* enemy = dynamic_cast<CActor_Enemy*>(actors->FindActor(c.index));
        ASSERT_NE(nullptr, enemy) << c.type;
        EXPECT_EQ(c.type, enemy->m_nType);
        EXPECT_EQ(c.at, enemy->m_vPosition) << c.type;
        ASSERT_NE(nullptr, enemy->m_pEnemyAI) << c.type;
        EXPECT_EQ(c.firstState, enemy->m_nEnemyState) << c.type;
        // The save record keeps the start point.
        unsigned char bytes[20];
        int size = 0;
        enemy->Save(bytes, &size);
        ASSERT_EQ(20, size) << c.type;
        float saved[3];
        int life = 0;
        std::memcpy(&life, bytes, 4);
        std::memcpy(saved, bytes + 8, 12);
        EXPECT_EQ(c.at, vector3df(saved[0], saved[1], saved[2])) << c.type;
        EXPECT_EQ(enemy->PROPERTY_GET(0), life) << c.type;
    }
    // The strong villager charges from its way point towards the next one.
    auto* strong = dynamic_cast<CEnemyAI_Strong*>(
        dynamic_cast<CActor_Enemy*>(actors->FindActor(2))->m_pEnemyAI);
    ASSERT_NE(nullptr, strong);
    ASSERT_NE(nullptr, strong->m_pWayPoint);
    EXPECT_EQ(1, strong->m_pWayPoint->m_nID);
    // Four placed enemies, each counted once.
    EXPECT_EQ(4, w.game->m_pStageTotals[0][2]);
    EXPECT_EQ(4, w.play->m_nEnemyPlaced);
}

} // namespace
