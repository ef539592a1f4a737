// Rats and their emitter: the waves' timing, a rat's run set up from the
// emitter, its boxes, its deaths, and its fall on a small stage.

#include "EnemyTestWorld.h"

#include "CBackGround.h"
#include "CEnemyAI_Move.h"
#include "CTavrixPhysics.h"
#include "LevelWriter.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

using namespace enemytest;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

// A stage with a flat floor at y 0 and an actors list.
struct RatStage {
    World w;
    CActor_Hero hero;

    RatStage()
    {
        CAIManager* ai = w.ai;
        fixtures::PhysicsFile stage;
        fixtures::PhysMesh floor;
        floor.floor(-8000, -8000, 8000, 8000, 0);
        stage.meshes.push_back(floor);
        const fixtures::Bytes phy = stage.bytes();
        ai->m_pBackGround->m_pPhysics = new CTavrixPhysics(ai->m_pBackGround);
        EXPECT_EQ(0, ai->m_pBackGround->m_pPhysics->LoadPhysicsFromMemory(phy.data(), phy.size(), 0, 0));
        fixtures::Bytes level = fixtures::LevelWriter().application({}).bytes();
        EXPECT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        ai->m_pActorsManager->StartLoadActorsFromGameObjectManager();
        // The hero stands far off the floor's 8000 units, out of the way of the rats.
        hero.m_vPosition.set(0, 0, -20000);
        ai->m_pActorsManager->m_pHero = &hero;
        ai->m_pGameObjectManager->m_pHero = &hero;
    }
    // The hero is declared after w and so destroyed before it; the object manager lets go of him
    // first.
    ~RatStage() { w.ai->m_pGameObjectManager->m_pHero = nullptr; }

    // Rats are picked out of the whole actors list by type, in list order and whether active or
    // not. The pointers are borrowed from the manager.
    std::vector<CEnemy_Rat*> rats() const
    {
        std::vector<CEnemy_Rat*> out;
        CActorsManager& m = *w.ai->m_pActorsManager;
        for (int i = 0; i < m.m_nActorCount; ++i)
            if (CEnemy_Rat* r = dynamic_cast<CEnemy_Rat*>(m.m_ppActors[i]))
                out.push_back(r);
        return out;
    }
};

TEST(RatEmitter, WavesReleaseRatsApartAndWaitTheInterval)
{
    RatStage s;
    CRat_Emitter emitter;
    // Three rats per wave, 2000 ms between waves and 200 ms between the rats of one wave.
    s.w.wire(emitter, {0, 0, 3, 2000, 200});
    emitter.Initialize();
    emitter.m_vPosition.set(100, 0, 200);
    emitter.m_vDirectionPoint.set(100, 0, 4200);
    emitter.m_fFrameTime = 100.0f;
    emitter.METHOD_ACTIVATE(1);
    std::vector<int> released;
    // At 100 ms per update the gap of 200 ms is two updates, hence 3, 5, 7 and later 30, 32. The
    // third rat of the second wave would be due at 34, so the loop ends just before it.
    for (int update = 1; update <= 33; ++update) {
        const size_t before = s.rats().size();
        emitter.Update();
        if (s.rats().size() > before)
            released.push_back(update);
    }
    // The activation's delay update, then one update of the wave timer;
    // then three rats 200 ms apart, and the next wave after 2000 ms.
    EXPECT_EQ((std::vector<int>{3, 5, 7, 30, 32}), released);
    CEnemy_Rat* rat = s.rats().front();
    EXPECT_EQ(vector3df(100, 0, 200), rat->m_vPosition);
    // The rat takes its destination from the emitter's direction point; index 2 is Z. That lies
    // straight along +z from its start, which is a facing of 32768.
    EXPECT_EQ(4200, rat->m_aRunDest[2]);
    EXPECT_EQ(1, rat->m_nEnemyState);
    EXPECT_EQ(32768, rat->m_nRotY); // towards its destination
    ASSERT_NE(nullptr, rat->m_pPhysicsGeom);
    // Switched off: no more rats, the released ones stay.
    emitter.METHOD_ACTIVATE(0);
    const size_t count = s.rats().size();
    // Fifty updates are 5000 ms, longer than a whole interval, so an emitter still running would
    // have released more.
    for (int i = 0; i < 50; ++i)
        emitter.Update();
    EXPECT_EQ(count, s.rats().size());
    EXPECT_EQ(2, emitter.m_nEmitState);
}

TEST(Rat, AnyHitKillsAndAKindTwoHitMakesItVanish)
{
    // The kind of hit alone picks the death state. Kind 2 also switches the rat off at once, while
    // the others leave it active to play its death.
    struct Case {
        int kind;
        int state;
        bool active;
    } cases[] = {{2, 15, false}, {1, 13, true}, {3, 13, true}, {18, 14, true}};
    for (const Case& c : cases) {
        RatStage s;
        CEnemy_Rat* rat = dynamic_cast<CEnemy_Rat*>(s.w.ai->m_pActorsManager->CreateTempActor(62));
        ASSERT_NE(nullptr, rat);
        rat->InitForCreate(vector3df(0, 0, 0));
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = 1;
        // The result is false even though the hit kills, so callers cannot read the death from it.
        // The rat is not added to the defeated count either.
        EXPECT_FALSE(rat->BeAttacked(&hit));
        EXPECT_EQ(c.state, rat->m_nEnemyState) << c.kind;
        EXPECT_EQ(c.active, rat->IsActivate()) << c.kind;
        EXPECT_EQ(0, s.w.play->m_nEnemyDefeated);
    }
}

TEST(Rat, AFlungRatRisesFrom300AboveFallsLandsAndBlinksAway)
{
    RatStage s;
    CEnemy_Rat* rat = dynamic_cast<CEnemy_Rat*>(s.w.ai->m_pActorsManager->CreateTempActor(62));
    ASSERT_NE(nullptr, rat);
    Timeline timeline;
    // The timeline is a local that ends before the stage does, and the stage holds the rat. It is
    // therefore attached only for this test and taken off again after the loop.
    rat->m_pTimeline = &timeline;
    rat->InitForCreate(vector3df(0, 0, 0));
    rat->m_fFrameTime = 66.6667f;
    rat->m_bVisible = true;
    ATTACK_PARAM hit;
    hit.kind = 1;
    rat->BeAttacked(&hit);
    // The hit lifts the rat to 300 in one go, sends it backwards and takes away its physics
    // geometry.
    EXPECT_EQ(300.0f, rat->m_fFlyHeight);
    EXPECT_EQ(-48, rat->m_nSpeed);
    EXPECT_EQ(nullptr, rat->m_pPhysicsGeom);
    bool fell = false, landed = false;
    for (int i = 0; i < 400 && rat->IsActivate(); ++i) {
        rat->Update();
        fell = fell || rat->m_nEnemyState == 16;
        // State 13 serves both the flight and the landing, so the clip number tells them apart.
        // The clip's end is set by hand here; the rat can then go on to blink and leave in state
        // 19.
        if (rat->m_nEnemyState == 13 && rat->m_nCurAnimation == 2) {
            landed = true;
            rat->m_bAnimEnded = 1; // the landing clip ends
        }
    }
    rat->m_pTimeline = nullptr;
    EXPECT_TRUE(fell);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(rat->IsActivate());
    EXPECT_EQ(19, rat->m_nEnemyState);
    EXPECT_EQ(0, s.w.play->m_nEnemyDefeated);
}

TEST(Rat, ARatDropsAtMost100PerUpdate)
{
    RatStage s;
    CEnemy_Rat* rat = dynamic_cast<CEnemy_Rat*>(s.w.ai->m_pActorsManager->CreateTempActor(62));
    ASSERT_NE(nullptr, rat);
    rat->m_vPosition.set(0, 350, 0);
    rat->m_nEnemyState = 1;
    rat->m_nSpeed = 30;
    rat->m_fFrameTime = 66.6667f;
    std::vector<float> heights;
    for (int i = 0; i < 5; ++i) {
        rat->MoveEnemy();
        heights.push_back(rat->m_vPosition.Y);
    }
    // From 350 there are three full drops of 100. The last 50 end at the floor and not at -50, and
    // the next update stays there.
    EXPECT_EQ((std::vector<float>{250, 150, 50, 0, 0}), heights);
    EXPECT_TRUE(rat->IsActivate());
}

TEST(Rat, ItsBoxesTurnWithItsFacing)
{
    struct Case {
        int facing;
        // The attack box is square, so a quarter turn leaves it as it is. The body box is 200 by
        // 100, so its X and Z extents change places.
        aabbox3df attack, body;
    } cases[] = {
        {32768, {-80, 0, -80, 80, 50, 80}, {-100, 0, -50, 100, 280, 50}},
        {16384, {-80, 0, -80, 80, 50, 80}, {-50, 0, -100, 50, 280, 100}},
    };
    for (const Case& c : cases) {
        CEnemy_Rat rat;
        rat.m_vPosition.set(10, 5, 20);
        rat.m_nRotY = c.facing;
        // Both boxes are copied by value: the second call overwrites the field that the first
        // pointer leads to, and a kept pointer would show the body box twice.
        const aabbox3df a = *rat.GetAttackBox();
        const aabbox3df b = *rat.GetBeAttackBox();
        // The expected edges are relative to the rat, so its position (10, 5, 20) is added: -80 +
        // 10 = -70.
        EXPECT_NEAR(c.attack.MinEdge.X + 10, a.MinEdge.X, 0.01f);
        EXPECT_NEAR(c.attack.MaxEdge.Y + 5, a.MaxEdge.Y, 0.01f);
        EXPECT_NEAR(c.body.MinEdge.X + 10, b.MinEdge.X, 0.01f) << c.facing;
        EXPECT_NEAR(c.body.MaxEdge.Z + 20, b.MaxEdge.Z, 0.01f) << c.facing;
        EXPECT_EQ(&rat.m_AttackBox, rat.GetBeAttackBox()); // both use the one field
    }
}

} // namespace
