// What the enemies cast: the farmer's rake falling to the ground, the
// fire-brand villager's brand, and the fire brand, apple and fireball
// started from a record of floats.

#include "CActor_DropWeapon.h"
#include "CActor_Enemy.h"
#include "CActor_WeaponParabola.h"
#include "CEnemy_VillagerFarmer.h"
#include "CEnemy_VillagerRange.h"
#include "ObjectTestWorld.h"

namespace projtest {

using namespace objecttest;

/// The first run-time actor of the list of class T, or null.
template <class T>
T* FirstSpawned(World& w)
{
    // Slots of the list may be null, and actors loaded from the level are passed over by the
    // run-time flag. The first match wins, so a test that needs one particular actor must have
    // spawned just one of that class.
    for (int i = 0; i < w.actors().m_nActorCount; ++i)
        if (CActorBase* a = w.actors().m_ppActors[i])
            if (a->m_bTempActor)
                if (T* t = dynamic_cast<T*>(a))
                    return t;
    return nullptr;
}

TEST(DroppedRake, FallsFasterEachUpdateUpToAMaximumAndRestsOnTheGround)
{
    World w;
    w.floor();
    CActor_DropWeapon* rake = dynamic_cast<CActor_DropWeapon*>(w.actors().CreateTempActor(9998));
    ASSERT_NE(nullptr, rake);
    EXPECT_EQ(std::vector<std::string>{"Actors/rake.bdae"}, w.models);
    EXPECT_TRUE(rake->IsActivate());
    // The second vector is given odd values to show that it does not shift the rake: the node must
    // stand exactly at the drop point.
    vector3df drop(300, 1000, -200), unused(1, 2, 3);
    rake->InitForCreate(drop, unused);
    EXPECT_EQ(vector3df(300, 1000, -200), rake->m_pSceneNode->getPosition());
    std::vector<float> falls;
    float y = rake->m_vPosition.Y;
    // Frame times alternate between 60 and 30 ms, yet the falls must grow evenly by 10. The cap of
    // 12 leaves room for the 10 updates expected.
    for (int u = 0; u < 12 && !rake->m_bLanded; ++u) {
        // Per update, whatever the frame time.
        World::frame(*rake, u % 2 ? 30.0f : 60.0f);
        falls.push_back(y - rake->m_vPosition.Y);
        y = rake->m_vPosition.Y;
    }
    // From 1000 by 60, 70, ... 140 to 100, then the last 90 onto 10.
    EXPECT_EQ((std::vector<float>{60, 70, 80, 90, 100, 110, 120, 130, 140, 90}), falls);
    EXPECT_TRUE(rake->m_bLanded);
    EXPECT_EQ(vector3df(300, 10, -200), rake->m_vPosition);
    EXPECT_EQ(1, rake->m_nCurAnimation);
    EXPECT_FALSE(rake->m_bAnimLoop);
    // Five more frames check that landing ends the motion for good, while the actor itself stays
    // active.
    for (int u = 0; u < 5; ++u)
        World::frame(*rake, 60.0f);
    EXPECT_EQ(vector3df(300, 10, -200), rake->m_vPosition) << "it stays";
    EXPECT_TRUE(rake->IsActivate()) << "as scenery for the rest of the stage";
}

TEST(DroppedRake, FallsAtMost180AnUpdate)
{
    World w;
    w.floor();
    CActor_DropWeapon* rake = dynamic_cast<CActor_DropWeapon*>(w.actors().CreateTempActor(9998));
    ASSERT_NE(nullptr, rake);
    // The drop must be high enough to reach the limit: falls of 60, 70, ... 180 take 13 updates
    // and 1560 units, which leaves the rake at 3440 with many full falls of 180 to go.
    vector3df drop(0, 5000, 0), unused;
    rake->InitForCreate(drop, unused);
    float y = rake->m_vPosition.Y, fastest = 0;
    while (!rake->m_bLanded) {
        World::frame(*rake, 60.0f);
        // The largest fall is kept, not the last one, because the landing cuts the last short:
        // after 19 more falls of 180 the rake is at 20 and drops only 10.
        fastest = std::max(fastest, y - rake->m_vPosition.Y);
        y = rake->m_vPosition.Y;
    }
    EXPECT_EQ(180.0f, fastest);
    EXPECT_EQ(10.0f, rake->m_vPosition.Y);
}

// Two ends of a fall are told apart by the animation. On ground the rake is set to 10 above it,
// even upwards from 5, and plays animation 1. Without ground it stops at -40000 and keeps
// animation 0: nine falls of 60 to 140 bring it from -39000 to -39900, and the tenth, of 150,
// would pass the limit.
TEST(DroppedRake, LandsAtOnceBelowTheGroundAndStopsWhereNoGroundIs)
{
    struct Case {
        const char* name;
        vector3df drop;
        bool floor;
        float restY;
        int animation;
        int updates;
    } cases[] = {
        {"below the ground's height + 10", {0, 5, 0}, true, 10.0f, 1, 1},
        {"on a spot with no ground", {0, -39000, 0}, false, -40000.0f, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        if (c.floor)
            w.floor();
        CActor_DropWeapon* rake = dynamic_cast<CActor_DropWeapon*>(w.actors().CreateTempActor(9998));
        ASSERT_NE(nullptr, rake);
        vector3df drop = c.drop, unused;
        rake->InitForCreate(drop, unused);
        int u = 0;
        while (!rake->m_bLanded && u < 100) {
            World::frame(*rake, 60.0f);
            ++u;
        }
        EXPECT_EQ(c.updates, u);
        EXPECT_EQ(c.restY, rake->m_vPosition.Y);
        EXPECT_EQ(c.animation, rake->m_nCurAnimation);
    }
}

TEST(EnemyCasters, TheFarmerLetsItsRakeFallFromItsHands)
{
    World w;
    w.floor();
    CEnemy_VillagerFarmer& farmer = w.one<CEnemy_VillagerFarmer>(Record(52, {2000, 0, 0}, {10}));
    // Moved after loading, so the expected z of 300 can only come from the farmer's present
    // position, not from its record. The height of 600 comes from the fly height.
    farmer.m_vPosition = vector3df(2000, 0, 300);
    farmer.m_fFlyHeight = 600.0f;
    farmer.m_pTarget = w.hero;
    farmer.SetEnemyState(ENEMY_STATE_DIE_FALL, 0);
    CActor_DropWeapon* rake = FirstSpawned<CActor_DropWeapon>(w);
    ASSERT_NE(nullptr, rake);
    EXPECT_EQ(vector3df(2000, 600, 300), rake->m_vPosition);
    // Before its first update the rake already has 50 downwards; the first fall measured above is
    // 60, the same step of 10 as between later falls.
    EXPECT_EQ(-50.0f, rake->m_vVelocity.Y);
    // From 600 the falls of 60 to 110 leave 90, and the seventh lands, well within 20 frames.
    for (int i = 0; i < 20 && !rake->m_bLanded; ++i)
        w.stageFrame();
    EXPECT_TRUE(rake->m_bLanded);
    EXPECT_EQ(vector3df(2000, 10, 300), rake->m_vPosition);
}

TEST(EnemyCasters, TheFireBrandVillagerThrowsABrandAtItsTarget)
{
    World w;
    w.floor();
    CEnemy_VillagerRange& villager = w.one<CEnemy_VillagerRange>(Record(209, {0, 0, 0}, {10}));
    villager.m_vPosition = vector3df(0, 0, 0);
    w.hero->m_vPosition = vector3df(2500, 0, 0);
    villager.m_pTarget = w.hero;
    // With no record the brand takes its start from the villager, its target from the villager's
    // own target and a spread of 10 on each axis. The next test passes a record that replaces
    // these.
    CActor_WeaponFireBrand* brand = dynamic_cast<CActor_WeaponFireBrand*>(villager.CreateCaster(9984, nullptr));
    ASSERT_NE(nullptr, brand);
    EXPECT_EQ(IActor_WeaponParabola::STATE_FLYING, brand->m_nState);
    EXPECT_EQ(vector3df(0, 0, 0), brand->m_vStart) << "from the villager";
    EXPECT_EQ(vector3df(2500, 0, 0), brand->m_vTarget) << "at the hero";
    EXPECT_EQ(vector3df(10, 10, 10), brand->m_vSpread);
    EXPECT_TRUE(brand->IsActivate());
    int updates = 0;
    // The brand deactivates itself when its flight is over. Reaching 200 means it never did, which
    // the strict comparison after the loop reports.
    while (brand->IsActivate() && updates < 200) {
        w.stageFrame();
        ++updates;
    }
    EXPECT_LT(updates, 200);
    ASSERT_EQ(1u, w.hero->hits.size()) << "it comes down on the hero";
    EXPECT_EQ(brand, w.hero->hits[0].attacker);
    EXPECT_EQ(10, w.hero->hits[0].damage);
}

TEST(EnemyCasters, StartTheirWeaponsFromARecordOfFloats)
{
    for (int id : {9984, 9990, 9991}) {
        SCOPED_TRACE(id);
        World w;
        CEnemy_VillagerRange& villager = w.one<CEnemy_VillagerRange>(Record(209, {0, 0, 0}, {10}));
        villager.m_pTarget = w.hero;
        // Nine floats in threes: start, target, spread. They differ from the villager's place and
        // from the hero, so a weapon that ignored the record would fail the checks below.
        float record[9] = {100, 200, 300, 1100, 200, 300, 1, 2, 3};
        IActor_WeaponParabola* weapon = dynamic_cast<IActor_WeaponParabola*>(villager.CreateCaster(id, record));
        ASSERT_NE(nullptr, weapon);
        EXPECT_EQ(id, weapon->m_nType);
        EXPECT_EQ(vector3df(100, 200, 300), weapon->m_vStart);
        EXPECT_EQ(vector3df(1100, 200, 300), weapon->m_vTarget);
        EXPECT_EQ(vector3df(1, 2, 3), weapon->m_vSpread);
        EXPECT_TRUE(weapon->IsActivate());
        // Type 9991 is already in the landed state when CreateCaster returns, without a single
        // update; the other two begin in flight.
        EXPECT_EQ(id == 9991 ? IActor_WeaponParabola::STATE_LANDED : IActor_WeaponParabola::STATE_FLYING,
                  weapon->m_nState);
    }
}

} // namespace projtest
