// The bosses once beaten: the dragon after its finish, the princess dying,
// the villain fallen dead, the flying witch boss flung away and the witches
// he summons (on a broom, with shackles, with lightning) in their death
// flights. None takes a blow any more, and the hero's punch no longer turns
// him towards it.

#include "CritterStage.h"
#include "VillainTestWorld.h"

#include "CBoss_Elvaria.h"
#include "CBoss_WitchFly.h"
#include "CEnemy_WitchAttack.h"
#include "CEnemy_WitchBesom.h"
#include "CEnemy_WitchChain.h"

#include <functional>
#include <memory>

namespace bossbeatentest {
namespace {

using zoz::core::vector3df;

/// A beaten boss in its world: how to read its life and its state.
struct Beaten {
    objecttest::World* world = nullptr;
    CActorBase* boss = nullptr;
    std::function<int()> life, state;
};

/// A lethal blow straight at the enemy, as the hero's attack gives it.
bool Lethal(objecttest::World& w, CActorBase& enemy)
{
    ATTACK_PARAM blow;
    blow.kind = 0;
    blow.damage = 10000;
    blow.attacker = w.hero;
    return enemy.BeAttacked(&blow);
}

/// Everything a beaten boss must no longer answer: a blow box over its whole
/// body, its parts and its head, and the hero's turn to face a punch's target.
void ExpectBeyondReach(const Beaten& b)
{
    objecttest::World& w = *b.world;
    CActorBase& boss = *b.boss;
    ASSERT_TRUE(boss.IsActivate()) << "still in the level while beaten";
    EXPECT_FALSE(boss.IsAttackAble(0));

    const int life = b.life(), state = b.state();
    const vector3df reach(2000, 2000, 2000);
    zoz::core::aabbox3df box(boss.m_vPosition - reach, boss.m_vPosition + reach);
    ATTACK_PARAM blow;
    blow.kind = 0;
    blow.damage = 30;
    blow.attacker = w.hero;
    for (int i = 0; i < 3; ++i)
        w.actors().CheckAttckByAttackBox(&box, w.hero, &blow, nullptr, -1, -1);
    EXPECT_EQ(life, b.life()) << "no blow takes life";
    EXPECT_EQ(state, b.state()) << "no blow changes its state";

    // A punch turns the hero towards the enemy nearest his heading within
    // 800: not towards a beaten boss, however near.
    boss.m_fDistanceToHero = 100.0f;
    w.hero->attackTarget = nullptr;
    w.hero->faceTargetRequest = 1;
    w.hero->CheckForceFaceForHit();
    EXPECT_NE(&boss, w.hero->attackTarget);
}

struct Case {
    const char* name;
    /// Builds the world, beats the boss and hands it to the check.
    std::function<void(const std::function<void(const Beaten&)>&)> beat;
};

const Case kCases[] = {
    {"the dragon after its finish",
     [](const std::function<void(const Beaten&)>& check) {
         objecttest::World w;
         dragontest::Figures figures;
         dragontest::Arena a(w, vector3df(0, 0, 0));
         CBoss_Dragon& d = *a.dragon;
         a.frames(1);
         d.m_nPhase = CBoss_Dragon::PHASE_FINISH;
         d.m_bHandDone[0] = d.m_bHandDone[1] = 1;
         a.hero(vector3df(0, 0, 1500));
         a.frames(1);
         ASSERT_EQ(CBoss_Dragon::PHASE_BEATEN, d.m_nPhase);
         check({&w, &d, [&] { return d.m_nLife; }, [&] { return d.m_nState; }});
     }},
    {"the princess dying",
     [](const std::function<void(const Beaten&)>& check) {
         objecttest::World w;
         dragontest::Figures figures;
         w.floor();
         fixtures::LevelActor r = objecttest::Record(212, {0, 0, 0});
         r.wayPoint = 0;
         fixtures::LevelWayPoint centre;
         centre.id = 0;
         centre.position = {0, 0, 0};
         centre.next = -1;
         w.load({r}, {centre}, {});
         CBoss_Elvaria& p = w.at<CBoss_Elvaria>(0);
         p.m_bNoCameraClip = true;
         p.METHOD_ACTIVATE(1);
         p.m_nBoutsLost = 4;
         p.EnterState(CBoss_Elvaria::STATE_TIRED);
         Lethal(w, p);
         ASSERT_EQ(CBoss_Elvaria::STATE_DYING, p.m_nState);
         check({&w, &p, [&] { return p.m_nBoutsLost; }, [&] { return p.m_nState; }});
     }},
    {"the villain fallen dead",
     [](const std::function<void(const Beaten&)>& check) {
         objecttest::World w;
         villaintest::GooseFigures figures;
         villaintest::Arena a(w, 20);
         a.spawn();
         CActor_Boss_QuibbetZuzzi& v = *a.boss;
         ASSERT_EQ(1, a.strike(v.m_vPosition + vector3df(0, 300, 0), 20));
         ASSERT_EQ(CActor_Boss_QuibbetZuzzi::STATE_DIE, v.m_nState);
         check({&w, &v, [&] { return v.m_nLife; }, [&] { return v.m_nState; }});
     }},
    {"the flying witch boss flung away",
     [](const std::function<void(const Beaten&)>& check) {
         critterstest::Stage s;
         s.floor();
         CBoss_WitchFly& f = s.watched<CBoss_WitchFly>(
             critterstest::OnChain(182, {0, 3000, 0}, {25, 0, 0, 0, 0, 0, 200, 1000, 0, 0}),
             critterstest::Chain({{3000, 3000, 0}, {6000, 3000, 0}}));
         f.METHOD_ACTIVATE(1);
         s.frames(f, 3);
         Lethal(s, f);
         ASSERT_EQ(CBoss_WitchFly::STATE_DYING, f.m_nState);
         check({&s, &f, [&] { return f.Property(0); }, [&] { return f.m_nState; }});
     }},
    {"the broom witch falling",
     [](const std::function<void(const Beaten&)>& check) {
         critterstest::Stage s;
         s.floor();
         CEnemy_WitchBesom& b = s.watched<CEnemy_WitchBesom>(
             objecttest::Record(103, {0, 1000, 0}, {5, 0, 0, 0, 0, 0, 1, 800, 4000, 15, 2, 1}));
         s.frames(b, 2);
         Lethal(s, b);
         ASSERT_EQ(CEnemy_WitchBesom::STATE_DYING, b.m_nState);
         check({&s, &b, [&] { return b.Property(0); }, [&] { return b.m_nState; }});
     }},
    {"the shackle witch falling",
     [](const std::function<void(const Beaten&)>& check) {
         critterstest::Stage s;
         s.floor();
         CEnemy_WitchChain& c
             = s.watched<CEnemy_WitchChain>(objecttest::Record(104, {0, 0, 0}, {30, 0, 0, 0, 0, 0, 0, 600}));
         s.frames(c, 2);
         Lethal(s, c);
         ASSERT_EQ(CEnemy_WitchChain::STATE_DYING, c.m_nState);
         check({&s, &c, [&] { return c.Property(0); }, [&] { return c.m_nState; }});
     }},
    {"the lightning witch flung away",
     [](const std::function<void(const Beaten&)>& check) {
         critterstest::Stage s;
         s.floor();
         CEnemy_WitchAttack& l = s.watched<CEnemy_WitchAttack>(objecttest::Record(107, {0, 0, 0}, {30, 1, 1, -1, 0}));
         l.EnterState(CEnemy_WitchAttack::Rest);
         Lethal(s, l);
         ASSERT_EQ(CEnemy_WitchAttack::Fly, l.m_nState);
         check({&s, &l, [&] { return l.Property(0); }, [&] { return l.m_nState; }});
     }},
};

} // namespace

TEST(BossBeaten, ABeatenBossTakesNoBlowAndIsNoTarget)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.beat(ExpectBeyondReach);
    }
}

} // namespace bossbeatentest
