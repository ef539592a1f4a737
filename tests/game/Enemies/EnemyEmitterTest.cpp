// The enemy emitter: summons from level-script methods, at most eight
// enemies sent running to its direction point, property overrides, the
// report when the group is gone, and the clean-up kill; placed on a loaded
// stage, a checkpoint restore resets it, and enemies the actors manager has
// deleted are never touched again.

#include "EnemyTestWorld.h"

#include "CEnemyAI_Strong.h"
#include "CEnemy_VillagerStrong.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <climits>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

class Emitter : public CEnemy_Emitter {
public:
    void EVENT_ONACTIVATE() override { ++reports; }
    int reports = 0;
};

struct EmitWorld {
    World w;
    CActor_Hero hero;
    Emitter e;

    EmitWorld()
    {
        fixtures::Bytes level = fixtures::LevelWriter().application({}).bytes();
        EXPECT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        w.ai->m_pActorsManager->StartLoadActorsFromGameObjectManager();
        w.ai->m_pActorsManager->m_pHero = &hero;
        hero.m_vPosition.set(0, 0, 20000);
        w.wire(e, {0, 5, 5});
        e.Initialize();
        e.m_vPosition.set(1000, 0, 1000);
        e.m_vDirectionPoint.set(1000, 0, 5000);
    }
    void summon(std::vector<int> params)
    {
        e.ExecuteMethod(8, (int)params.size(), params.data());
        e.Update();
        e.Update();
    }
    std::vector<CActor_Enemy*> spawned() const
    {
        std::vector<CActor_Enemy*> out;
        for (CActorBase* a : e.m_apSpawned)
            if (a)
                out.push_back(dynamic_cast<CActor_Enemy*>(a));
        return out;
    }
};

TEST(EnemyEmitter, ASummonReleasesAtMostEightRunningToItsPoint)
{
    EmitWorld t;
    EXPECT_EQ(3, t.e.m_nEmitPhase);
    EXPECT_EQ(0, t.e.PROPERTY_GET(1));
    t.summon({26, 5, 29, 5, -1, 3});
    std::vector<CActor_Enemy*> group = t.spawned();
    ASSERT_EQ(8u, group.size());
    int villagers = 0, throwers = 0;
    for (CActor_Enemy* enemy : group) {
        ASSERT_NE(nullptr, enemy);
        villagers += enemy->m_nType == 26 ? 1 : 0;
        throwers += enemy->m_nType == 29 ? 1 : 0;
        EXPECT_EQ(26, enemy->m_nEnemyState);
        EXPECT_FALSE(enemy->m_bDieCollide);
        EXPECT_LE(std::fabs(enemy->m_vPosition.X - 1000.0f), 200.0f);
        EXPECT_LE(std::fabs(enemy->m_vPosition.Z - 1000.0f), 200.0f);
        ASSERT_NE(nullptr, enemy->m_pEnemyAI);
        EXPECT_EQ(vector3df(1000, 0, 5000), enemy->m_pEnemyAI->m_vDest);
    }
    EXPECT_EQ(5, villagers);
    EXPECT_EQ(3, throwers);
    EXPECT_EQ(1, t.e.PROPERTY_GET(1));
    EXPECT_EQ(0, t.e.PROPERTY_GET(2));
    EXPECT_EQ(0, t.e.m_nEmitPhase);
}

TEST(EnemyEmitter, CountsAndHeightsAtTheEndsOfTheIntRangeStayThere)
{
    EmitWorld t;
    t.e.PROPERTY_SET(1, INT_MAX);
    t.e.m_vPosition.Y = 3.0e9f; // above the int range
    // No actor of an unknown type can be made, however many are asked for.
    t.summon({12345, INT_MAX, 52, 1, -1, 0});
    std::vector<CActor_Enemy*> group = t.spawned();
    ASSERT_EQ(1u, group.size());
    EXPECT_EQ(52, group[0]->m_nType);
    EXPECT_EQ(INT_MAX, t.e.PROPERTY_GET(1)) << "the release count stops at the top";
}

TEST(EnemyEmitter, TheGroupGoneIsReportedOnce)
{
    EmitWorld t;
    t.summon({26, 2, -1, 0, -1, 0});
    t.e.Update();
    EXPECT_EQ(0, t.e.reports);
    std::vector<CActor_Enemy*> group = t.spawned();
    ASSERT_EQ(2u, group.size());
    group[0]->SetActive(false);
    t.e.Update();
    EXPECT_EQ(0, t.e.reports);
    group[1]->SetActive(false);
    t.e.Update();
    t.e.Update();
    EXPECT_EQ(1, t.e.reports);
    EXPECT_EQ(1, t.e.PROPERTY_GET(2));
    EXPECT_TRUE(t.spawned().empty());
}

TEST(EnemyEmitter, OverridesSetPropertiesOfTheirTypeOnly)
{
    EmitWorld t;
    int villagerLife[3] = {26, 0, 77};
    int otherType[3] = {52, 0, 99};
    t.e.ExecuteMethod(9, 3, villagerLife);
    t.e.ExecuteMethod(9, 3, otherType);
    t.summon({26, 2, -1, 0, -1, 0});
    for (CActor_Enemy* enemy : t.spawned())
        EXPECT_EQ(77, enemy->PROPERTY_GET(0));
    EXPECT_EQ(2, t.e.m_nOverrideCount);
    // At most sixteen are kept.
    for (int i = 0; i < 20; ++i)
        t.e.ExecuteMethod(9, 3, otherType);
    EXPECT_EQ(16, t.e.m_nOverrideCount);
}

TEST(EnemyEmitter, ASummonWithTooFewArgumentsIsSkipped)
{
    EmitWorld t;
    int params[4] = {26, 2, 29, 1};
    t.e.ExecuteMethod(8, 4, params);
    EXPECT_EQ(3, t.e.m_nEmitPhase);
    t.e.ExecuteMethod(9, 2, params);
    EXPECT_EQ(0, t.e.m_nOverrideCount);
}

TEST(EnemyEmitter, TheCleanUpKillsTheGroupFarmersWithoutACount)
{
    EmitWorld t;
    t.summon({26, 1, 52, 1, -1, 0});
    std::vector<CActor_Enemy*> group = t.spawned();
    ASSERT_EQ(2u, group.size());
    t.e.METHOD_ACTIVATE(4);
    EXPECT_EQ(13, group[0]->m_nEnemyState);
    EXPECT_EQ(14, group[1]->m_nEnemyState);
    EXPECT_FALSE(group[1]->IsActivate());
    EXPECT_TRUE(t.spawned().empty());
    EXPECT_EQ(0, t.w.achievementCounter(1));
}

TEST(EnemyEmitter, ALoadKillsTheGroupAndReturnsToIdle)
{
    EmitWorld t;
    t.summon({26, 1, -1, 0, -1, 0});
    CActor_Enemy* villager = t.spawned().at(0);
    int size = -1;
    t.e.Load(nullptr, &size);
    EXPECT_EQ(0, size);
    EXPECT_EQ(13, villager->m_nEnemyState);
    EXPECT_EQ(3, t.e.m_nEmitPhase);
    EXPECT_FALSE(t.e.m_bGroupAlive);
    EXPECT_EQ(0, t.e.PROPERTY_GET(1));
    EXPECT_TRUE(t.e.IsActivate());
}

TEST(EnemyEmitter, AReleasedStrongVillagerIsSetUpWhereItWasPut)
{
    EmitWorld t;
    t.summon({30, 1, -1, 0, -1, 0});
    std::vector<CActor_Enemy*> group = t.spawned();
    ASSERT_EQ(1u, group.size());
    auto* strong = dynamic_cast<CEnemy_VillagerStrong*>(group[0]);
    ASSERT_NE(nullptr, strong);
    // Its brain and effects are set up, and it stays at its release point
    // (no record, so no start way point).
    EXPECT_NE(nullptr, dynamic_cast<CEnemyAI_Strong*>(strong->m_pEnemyAI));
    EXPECT_EQ(-1, strong->m_nThudCount);
    EXPECT_LE(std::fabs(strong->m_vPosition.X - 1000.0f), 200.0f);
    EXPECT_LE(std::fabs(strong->m_vPosition.Z - 1000.0f), 200.0f);
    EXPECT_EQ(strong->m_vPosition, strong->m_vSavePos);
}

/// A stage whose only record is an enemy emitter, loaded through the actors
/// manager as a stage load does, with the status buffers sized for it.
struct PlacedEmitterWorld {
    World w;
    CActor_Hero hero;
    CEnemy_Emitter* e = nullptr;
    CActorsManager* actors = nullptr;

    PlacedEmitterWorld()
    {
        fixtures::LevelActor record;
        record.id = 0;
        record.type = 53;
        record.position = {1000, 0, -1000};
        record.direction = {1000, 0, -5000};
        record.properties = {0, 5, 5};
        fixtures::Bytes level = fixtures::LevelWriter().actors({record}).application({}).bytes();
        EXPECT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        actors = w.ai->m_pActorsManager;
        actors->StartLoadActorsFromGameObjectManager();
        while (actors->UpdateLoadActorsFromGameObjectManager() != 0) {
        }
        actors->m_pHero = &hero;
        hero.m_vPosition.set(0, 0, 20000);
        e = dynamic_cast<CEnemy_Emitter*>(actors->FindActor(0));
        actors->InitiaSavedStatusBuffer();
    }
    void summon(std::vector<int> params)
    {
        e->ExecuteMethod(8, (int)params.size(), params.data());
        frame();
        frame();
    }
    /// One stage frame: the placed actors, then the run-time ones.
    void frame() { w.ai->m_pGameObjectManager->Update(66.0f); }
};

TEST(EnemyEmitter, ACheckpointRestoreOnALoadedStageKillsTheGroupAndReturnsToIdle)
{
    PlacedEmitterWorld t;
    ASSERT_NE(nullptr, t.e);
    t.summon({26, 2, -1, 0, -1, 0});
    ASSERT_EQ(0, t.e->m_nEmitPhase);
    std::vector<CActor_Enemy*> group;
    for (CActorBase* a : t.e->m_apSpawned)
        if (a)
            group.push_back(dynamic_cast<CActor_Enemy*>(a));
    ASSERT_EQ(2u, group.size());
    // The hero's respawn applies the checkpoint's buffers to every actor,
    // also to the emitter that keeps no block of its own.
    t.actors->LoadStatus();
    for (CActor_Enemy* enemy : group)
        EXPECT_EQ(13, enemy->m_nEnemyState);
    EXPECT_EQ(3, t.e->m_nEmitPhase);
    EXPECT_FALSE(t.e->m_bGroupAlive);
    EXPECT_EQ(0, t.e->PROPERTY_GET(1));
    for (CActorBase* a : t.e->m_apSpawned)
        EXPECT_EQ(nullptr, a);
}

TEST(EnemyEmitter, EnemiesDeletedByTheActorsManagerAreNeverTouchedAgain)
{
    // Each way the emitter can miss the deletion of its enemies: switched
    // off while they die, or summoning a smaller group over a larger one.
    enum How { SWITCHED_OFF, SMALLER_SUMMON };
    for (How how : {SWITCHED_OFF, SMALLER_SUMMON}) {
        PlacedEmitterWorld t;
        ASSERT_NE(nullptr, t.e);
        t.summon({26, 3, -1, 0, -1, 0});
        if (how == SWITCHED_OFF)
            t.e->METHOD_ACTIVATE(0);
        else
            t.summon({26, 1, -1, 0, -1, 0});
        // The enemies of the earlier group (all three, or the two not
        // replaced) are switched off and deleted by the actors manager.
        const int keep = how == SWITCHED_OFF ? 0 : 1;
        for (int i = keep; i < 3; ++i)
            if (t.e->m_apSpawned[i])
                t.e->m_apSpawned[i]->SetActive(false);
        const int before = t.actors->m_nTempActorCount;
        for (int i = 0; i < 3; ++i)
            t.actors->UpdateTempActors(66.0f);
        EXPECT_EQ(before - (3 - keep), t.actors->m_nTempActorCount) << how;
        // Watching, killing the group and restoring touch only living actors.
        t.e->METHOD_ACTIVATE(1);
        t.frame();
        t.e->METHOD_ACTIVATE(4);
        t.actors->LoadStatus();
        for (CActorBase* a : t.e->m_apSpawned)
            EXPECT_EQ(nullptr, a) << how;
        EXPECT_EQ(3, t.e->m_nEmitPhase) << how;
    }
}

} // namespace
