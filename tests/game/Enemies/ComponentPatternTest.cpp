// The pattern the component-driven enemies share, through the cook that is
// its model and across every class: the wait for the hero, the patrol along
// way points, the charge that strikes the hero once, the flight of a beaten
// enemy and its defeat, in both frame modes.

#include "ComponentTestWorld.h"
#include "CActor_AITactics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"

#include <climits>

namespace componenttest {

namespace {

vector3df componentUnit(vector3df v)
{
    if (v.getLength() != 0.0f)
        v.normalize();
    return v;
}

/// A cook: life, two coins, wake 3000, scale 100 %, walk speed 40, detect 500.
fixtures::LevelActor Cook(int life = 10)
{
    fixtures::LevelActor r = Record(120, {0, 0, 0}, {life, 0, 2, -1, 0, 3000, 100, 40, 500});
    r.wayPoint = 0;
    return r;
}

/// A square loop of way points 2000 wide, from (2000, 0).
std::vector<fixtures::LevelWayPoint> Loop()
{
    return {WayPoint(0, 2000, 0, 1), WayPoint(1, 2000, 2000, 2), WayPoint(2, 0, 2000, 3), WayPoint(3, 0, 0, 0)};
}

} // namespace

TEST(ComponentPattern, TheCookWaitsForItsStandClipPatrolsTheLoopAndChargesTheHeroOnce)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_Cook& cook = w.one<CEnemy_Cook>(Cook(), Loop());
        World::inView(cook);
        EXPECT_EQ(CEnemy_Cook::Wait, cook.m_nState);

        // The hero is near at once, but the stand clip has not ended yet.
        w.hero->m_vPosition = vector3df(-2500, 0, 0);
        const int frames = w.stepUntil(cook, [&] { return cook.m_nState == CEnemy_Cook::Patrol; });
        EXPECT_GE(frames * (int)w.ms(), w.clipMs) << "not before the stand clip's first end";

        // It turns to the loop's next way point and walks towards it.
        const vector3df start = cook.m_vPosition;
        w.run(cook, 6000);
        EXPECT_EQ(CEnemy_Cook::Patrol, cook.m_nState);
        EXPECT_GT((cook.m_vPosition - start).getLength(), 100.0f) << "it walks";

        // The hero comes within the detect distance: the charge, facing him.
        w.hero->m_vPosition = cook.m_vPosition + vector3df(0, 0, 450);
        w.step(cook);
        EXPECT_EQ(CEnemy_Cook::Attack, cook.m_nState);
        const vector3df toHero = componentUnit(w.hero->m_vPosition - cook.m_vPosition);
        EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(toHero.X, toHero.Z), cook.m_nRotY) << "it faces the hero";
        EXPECT_TRUE(w.hero->hits.empty()) << "not touching yet";

        // The attack clip ends; the hero steps into reach: one blow, and the
        // cook's own blow sends it flying, its single life spent.
        ASSERT_GT(w.stepUntil(cook, [&] { return cook.m_nState == CEnemy_Cook::AttackLoop; }), 0);
        w.hero->m_vPosition = cook.m_vPosition + vector3df(0, 0, 200);
        w.step(cook);
        ASSERT_EQ(1u, w.hero->hits.size());
        EXPECT_EQ(0, w.hero->hits[0].kind);
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_EQ(&cook, w.hero->hits[0].attacker);
        EXPECT_EQ(CEnemy_Cook::Fly, cook.m_nState);
        EXPECT_EQ(0, cook.Property(0));
        EXPECT_EQ((std::vector<int>{0, 0}), w.awards());
        w.stepUntil(cook, [&] { return !cook.IsActivate(); });
        EXPECT_EQ(1u, w.hero->hits.size()) << "at most one blow a flight";
    }
}

TEST(ComponentPattern, EveryEnemyIsKnockedFlyingAndDefeatedByTheHitThatEndsIt)
{
    struct Case {
        const char* name;
        int type;
        std::vector<int> properties;
        /// Puts the enemy where the hit reaches it.
        std::function<void(CComponentEnemy&, World&)> prepare;
        int damage;
        bool heroBlow;
        int flyState, defeatedState;
        /// The life left after the hit, and whether the awards came.
        int lifeAfter;
        bool rewards;
        bool countsDefeat;
    };
    auto nothing = [](CComponentEnemy&, World&) {};
    const Case cases[] = {
        {"cook, life spent", 120, {10, 0, 2, -1, 0}, nothing, 10, true, CEnemy_Cook::Fly, CEnemy_Cook::Defeated, 0,
         true, true},
        {"cook, life left", 120, {30, 0, 2, -1, 0}, nothing, 10, true, CEnemy_Cook::Fly, CEnemy_Cook::Defeated, 20,
         false, true},
        {"pig", 210, {10, 0, 2, -1, 0, 0}, nothing, 10, true, CEnemy_Pig::Fly, CEnemy_Pig::Defeated, 0, true, true},
        {"wolf", 211, {10, 0, 2, -1, 0, 0, 0}, nothing, 10, true, CEnemy_Wolf::Fly, CEnemy_Wolf::Defeated, 0, true,
         true},
        {"cleaner, rewards with every flight", 122, {30, 0, 2, -1, 0}, nothing, 10, true, CEnemy_Cleaner::Fly,
         CEnemy_Cleaner::Defeated, 20, true, true},
        {"porcupine, helpless", 189, {10, 0, 2, -1, 0, 0, 0, 1000},
         [](CComponentEnemy& e, World&) { e.EnterState(CEnemy_Hedegepig::Helpless); }, 10, true,
         CEnemy_Hedegepig::Fly, CEnemy_Hedegepig::Defeated, 0, true, true},
        {"defender, from behind", 158, {10, 0, 2, -1, 0, 500, 500, 1000},
         [](CComponentEnemy& e, World& w) {
             // Facing away from the hero.
             e.RotateToAim(e.m_vPosition * 2.0f - w.hero->m_vPosition);
         },
         10, true, CEnemy_SkeletonDefender::Fly, CEnemy_SkeletonDefender::Defeated, 0, true, true},
        {"rogue, by a thrown thing", 159, {10, 0, 2, -1, 0, 0, 500}, nothing, 10, false, CEnemy_SkeletonRogue::Fly,
         CEnemy_SkeletonRogue::Defeated, 0, true, true},
        {"swordsman", 160, {10, 0, 2, -1, 0, 500, 500}, nothing, 10, true, CEnemy_SkeletonSworder::Fly,
         CEnemy_SkeletonSworder::Defeated, 0, true, true},
        {"mage", 161, {10, 0, 2, -1, 0, 0, 500, 500}, nothing, 10, true, CEnemy_SkeletonMage::Fly,
         CEnemy_SkeletonMage::Defeated, 0, true, true},
        {"lightning witch, resting", 107, {10, 0, 2, -1, 0},
         [](CComponentEnemy& e, World&) { e.EnterState(CEnemy_WitchAttack::Rest); }, 10, true,
         CEnemy_WitchAttack::Fly, CEnemy_WitchAttack::Defeated, 0, true, true},
        // Lives at the bottom of the int range: the hit does not wrap them round.
        {"cook, the lowest life", 120, {INT_MIN, 0, 2, -1, 0}, nothing, 1, true, CEnemy_Cook::Fly,
         CEnemy_Cook::Defeated, 0, true, true},
        {"cleaner, the lowest life", 122, {INT_MIN, 0, 2, -1, 0}, nothing, 1, true, CEnemy_Cleaner::Fly,
         CEnemy_Cleaner::Defeated, 0, true, true},
        {"porcupine, the lowest life", 189, {INT_MIN, 0, 2, -1, 0, 0, 0, 1000},
         [](CComponentEnemy& e, World&) { e.EnterState(CEnemy_Hedegepig::Helpless); }, 1, true,
         CEnemy_Hedegepig::Fly, CEnemy_Hedegepig::Defeated, 0, true, true},
        {"swordsman, the lowest life", 160, {INT_MIN, 0, 2, -1, 0, 500, 500}, nothing, 1, true,
         CEnemy_SkeletonSworder::Fly, CEnemy_SkeletonSworder::Defeated, 0, true, true},
        {"lightning witch, the lowest life", 107, {INT_MIN, 0, 2, -1, 0},
         [](CComponentEnemy& e, World&) { e.EnterState(CEnemy_WitchAttack::Rest); }, 1, true,
         CEnemy_WitchAttack::Fly, CEnemy_WitchAttack::Defeated, 0, true, true},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? " at 30 ms" : " at 60 ms"));
            World w(mode);
            w.floor();
            CComponentEnemy& e = w.one<CComponentEnemy>(Record(c.type, {0, 0, 0}, c.properties));
            World::inView(e);
            w.hero->m_vPosition = vector3df(-3000, 0, 0);
            c.prepare(e, w);
            ATTACK_PARAM hit = Blow(c.damage, c.heroBlow ? w.hero : nullptr);
            e.BeAttacked(&hit);
            EXPECT_EQ(c.flyState, e.m_nState);
            EXPECT_EQ(c.lifeAfter, e.Property(0));
            EXPECT_EQ(c.rewards ? 2u : 0u, w.awards().size());
            EXPECT_EQ(c.flyState, e.m_nState);
            // It flies, lands and ends in its defeated state, out of play.
            ASSERT_GT(w.stepUntil(e, [&] { return !e.IsActivate(); }), 0);
            EXPECT_EQ(c.defeatedState, e.m_nState);
            EXPECT_FALSE(e.IsVisiable());
            EXPECT_EQ(nullptr, e.m_pPhysicsGeom) << "its body is gone from the collision world";
            EXPECT_EQ(c.countsDefeat ? 1 : 0, w.defeats());
            EXPECT_EQ(c.rewards ? 2u : 0u, w.awards().size()) << "the rewards drop once";
        }
}

TEST(ComponentPattern, ALevelLifeBelowOneBecomesOneButTheWolfKeepsItsOwn)
{
    struct Case {
        const char* name;
        int type;
        bool clamps;
    };
    const Case cases[] = {{"cook", 120, true}, {"pig", 210, true}, {"cleaner", 122, true}, {"wolf", 211, false}};
    for (const Case& c : cases)
        for (int life : {-5, 0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " with life " + std::to_string(life));
            World w;
            w.floor();
            CComponentEnemy& e = w.one<CComponentEnemy>(Record(c.type, {0, 0, 0}, {life, 0, 0, -1, 0, 0, 0}));
            EXPECT_EQ(c.clamps && life < 1 ? 1 : life, e.Property(0));
        }
}

TEST(ComponentPattern, ComponentRequestsPlayTheClipsEachClassMapsThemToAndNothingElse)
{
    struct Case {
        int type;
        int request;
        int clip; // -1: the clip playing stays
    };
    const Case cases[] = {
        {120, 12000, 0}, {120, 12001, 1}, {120, 12003, 1}, {120, 16000, 0}, {120, 16005, 4}, {120, 11001, -1},
        {210, 16003, 0}, {211, 16006, 3}, {122, 16004, -1}, {122, 16005, 1}, {189, 11002, 4}, {189, 16005, 1},
        {189, 16006, 2}, {158, 14004, 3}, {158, 16001, 6}, {158, 16002, 7}, {159, 13001, 3}, {160, 16001, 8},
        {161, 16001, 7}, {107, 16004, 3}, {107, 16005, 4}, {107, 13001, 0}, {107, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " asked " + std::to_string(c.request));
        World w;
        CComponentEnemy& e = w.one<CComponentEnemy>(Record(c.type, {0, 0, 0}, {10}));
        e.m_nCurAnimation = 99;
        e.SetCurrentAnimation(c.request, true);
        EXPECT_EQ(c.clip < 0 ? 99 : c.clip, e.m_nCurAnimation);
    }
}

TEST(ComponentPattern, AgainstTheRiddenCompanionTheFlightFollowsItsOwnMotion)
{
    struct Case {
        int heroType;
        vector3df heroAt, motion, flight;
    };
    const Case cases[] = {
        {1, {-3000, 0, 0}, {0, 0, 40}, {1, 0, 0}},   // away from the hero on foot
        {116, {-3000, 0, 0}, {0, 0, 40}, {0, 0, 40}}, // along the companion's motion
        {116, {-3000, 0, 0}, {0, 0, 0}, {0, 0, 0}},   // a standing companion gives none
    };
    for (const Case& c : cases) {
        World w;
        w.floor();
        CEnemy_Cook& cook = w.one<CEnemy_Cook>(Cook());
        w.hero->m_nType = c.heroType;
        w.hero->m_vPosition = c.heroAt;
        w.hero->moveVector = c.motion;
        ATTACK_PARAM hit = Blow(10, w.hero);
        cook.BeAttacked(&hit);
        const auto* die = dynamic_cast<CActor_AITacticDie*>(cook.m_pDieAI);
        ASSERT_NE(nullptr, die);
        EXPECT_EQ(c.flight, die->m_Param.flingDirection);
        EXPECT_EQ(150, die->m_Param.flingDistance);
        EXPECT_EQ(3, die->m_Param.mode);
    }
}

} // namespace componenttest
