// The farmer: scared by the hero's roar into a flight that drops its
// weapon, every end counted as a scare, the pad's roar button near a living
// farmer, and its attack prediction.

#include "EnemyTestWorld.h"

#include "CGamePad.h"

#include <gtest/gtest.h>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

// Puts one farmer and a hero in a small world and checks what scares, blows and distances lead to.
// Farmer logs caster requests and calls to SetEnemyState; it creates no caster, but passes states
// on to the real class. FarmerWorld wires and initialises the farmer before giving it a target,
// then tests place the hero with heroAt and step the AI or Update by hand.
class Farmer : public Scripted<CEnemy_VillagerFarmer> {
public:
    CActorBase* CreateCaster(int id, void*) override
    {
        casts.push_back(id);
        return nullptr;
    }
    std::vector<int> casts;
    std::vector<int> states;
    void SetEnemyState(int state, int arg) override
    {
        // Logged before the call goes on, so states entered from inside it come after their cause:
        // 11, then 15, then 13.
        states.push_back(state);
        CEnemy_VillagerFarmer::SetEnemyState(state, arg);
    }
};

struct FarmerWorld {
    World w;
    CActor_Hero hero;
    Farmer f;

    FarmerWorld()
    {
        w.play->m_pGamePad = new CGamePad;
        w.ai->m_pActorsManager->m_pHero = &hero;
        w.ai->m_pGameObjectManager->m_pHero = &hero;
        // Life 20, a guard with home radius 1500 (chase radius 1000).
        w.wire(f, {20, 0, 1, -1, 0, 0, 0, 1500, 0});
        f.m_nType = 52;
        f.Initialize();
        f.m_pTarget = &hero;
        f.SetVisiable(true);
    }
    // Members are destroyed in reverse order, so the world outlives the hero and its object
    // manager must let go of him first.
    ~FarmerWorld() { w.ai->m_pGameObjectManager->m_pHero = nullptr; }
    // Facings are 16-bit angles. With the farmer at the origin and the hero at negative z, 32768
    // (half a turn) looks at the farmer and 0 looks away.
    void heroAt(float x, float z, int facing)
    {
        hero.m_vPosition.set(x, 0, z);
        hero.m_nRotY = facing;
        f.CalculateToHeroDistance();
    }
};

TEST(Farmer, TheRoarFlingsItOffItDropsItsWeaponAndVanishesAsAScare)
{
    FarmerWorld t;
    ASSERT_EQ(1, t.f.m_nEnemyState);
    t.heroAt(0, -400, 32768); // 400 away, facing the farmer
    EXPECT_TRUE(t.f.IsCanbeScare());
    EXPECT_TRUE(t.f.IsInFrontOfHero());
    t.f.SetEnemyState(11, 0); // what the roar does to a scared enemy in front of the hero
    EXPECT_EQ((std::vector<int>{1, 11, 15, 13}), t.f.states);
    EXPECT_EQ(100.0f, t.f.m_fFlySpeed);
    EXPECT_EQ(800.0f, t.f.m_fFlyMaxHeight);
    t.f.clipEnded = true;
    // The climb ends once the limit is passed, so with a speed of 100 the top lies above 800 and
    // no higher than 900.
    float top = 0.0f;
    for (int i = 0; i < 100 && t.f.IsActivate(); ++i) {
        t.f.m_pEnemyAI->UpdateEnemyState();
        top = std::max(top, t.f.m_fFlyHeight);
    }
    EXPECT_LE(top, 800.0f + 100.0f);
    EXPECT_GT(top, 800.0f);
    EXPECT_EQ(std::vector<int>{9998}, t.f.casts);
    EXPECT_EQ(19, t.f.m_nEnemyState);
    EXPECT_FALSE(t.f.IsActivate());
    EXPECT_FALSE(t.f.m_bVisible);
    EXPECT_EQ(0, t.f.PROPERTY_GET(0));
    EXPECT_EQ(1, t.w.achievementCounter(1));
    EXPECT_EQ(0, t.w.achievementCounter(0));
    EXPECT_EQ(1, t.w.play->m_nEnemyDefeated);
}

// The damage equals the farmer's whole life of 20, so one blow ends it; the kind of blow decides
// between state 19 with a scare and state 14 with none.
TEST(Farmer, BlowsEndItAsAScareAndTheCleanUpWithoutAnyCount)
{
    struct Case {
        int kind;
        int scares;
        int state;
    } cases[] = {{1, 1, 19}, {18, 0, 14}};
    for (const Case& c : cases) {
        FarmerWorld t;
        t.heroAt(0, -5000, 32768);
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = 20;
        t.f.BeAttacked(&hit);
        t.f.clipEnded = true;
        for (int i = 0; i < 100 && t.f.IsActivate(); ++i)
            t.f.m_pEnemyAI->UpdateEnemyState();
        EXPECT_EQ(c.state, t.f.m_nEnemyState) << c.kind;
        EXPECT_FALSE(t.f.IsActivate()) << c.kind;
        EXPECT_EQ(c.scares, t.w.achievementCounter(1)) << c.kind;
        EXPECT_EQ(0, t.w.achievementCounter(0)) << c.kind;
    }
}

// Being scareable depends on the state, being in front on the hero's facing. The front stops short
// of a quarter turn: 32768 + 16384 = 49152 is already outside, 49151 still inside.
TEST(Farmer, OnlyAFacedFarmerInAnActiveStateCanBeScared)
{
    struct Case {
        int state, heroFacing;
        bool scare, front;
    } cases[] = {
        {1, 32768, true, true},  {3, 32768, true, true},   {4, 32768, true, true}, {5, 32768, true, true},
        {12, 32768, false, true}, {10, 32768, false, true}, {1, 0, true, false},    {1, 49151, true, true},
        {1, 49152, true, false},
    };
    for (const Case& c : cases) {
        FarmerWorld t;
        t.heroAt(0, -400, c.heroFacing);
        t.f.m_nEnemyState = c.state;
        EXPECT_EQ(c.scare, t.f.IsCanbeScare()) << c.state;
        EXPECT_EQ(c.front, t.f.IsInFrontOfHero()) << c.heroFacing;
    }
}

TEST(Farmer, ALivingFarmerNearTheHeroOffersTheRoarButton)
{
    struct Case {
        float distance;
        int life;
        int roar, attack;
    } cases[] = {{999.0f, 20, 1, 0}, {1000.0f, 20, 0, 1}, {500.0f, 0, 0, 1}};
    for (const Case& c : cases) {
        FarmerWorld t;
        CGamePad* pad = t.w.play->m_pGamePad;
        // Both flags start opposite to what the roar case expects, so that case passes only if
        // Update writes them both.
        pad->m_bButton3Request = 0;
        pad->m_bButton1Enable = 1;
        t.f.PROPERTY_SET(0, c.life);
        t.heroAt(0, -c.distance, 32768);
        t.f.Update();
        EXPECT_EQ(c.roar, pad->m_bButton3Request) << c.distance;
        EXPECT_EQ(c.attack, pad->m_bButton1Enable) << c.distance;
    }
}

TEST(Farmer, EveryOverlappingAttackBoxPredictsTheFirstAttack)
{
    FarmerWorld t;
    Target near;
    // Reached only by the second attack's boxes (frames 222-224).
    near.m_vPosition.set(0, 0, 190);
    t.f.m_nRotY = 32768;
    t.f.m_fDistanceToHero = 5000.0f;
    // Twenty calls would expose an answer that varied from one call to the next.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(0, t.f.CheckAttackTo(&near));
}

} // namespace
