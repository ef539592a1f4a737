// The porcupine: its rush at the hero and the dizzy spell after it, the
// roar that leaves it helpless, the leash about its home and the kinds of
// the hit that ends it, in both frame modes.

#include "ComponentTestWorld.h"
#include "CActor_AITactics.h"
#include "CVectorHelper.h"

namespace componenttest {

namespace {

/// A porcupine at the origin: life 10, one coin, leash 1000.
fixtures::LevelActor Porcupine(int leash = 1000, int life = 10)
{
    return Record(189, {0, 0, 0}, {life, 0, 1, -1, 0, 0, 0, leash});
}

/// Runs the porcupine until it is dizzy, the hero 500 ahead of it.
void rushToDizzy(World& w, CEnemy_Hedegepig& p)
{
    w.hero->m_vPosition = vector3df(500, 0, 0);
    ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_Hedegepig::Dizzy; }), 0);
}

} // namespace

TEST(Porcupine, ItAlertsRollsUpRushesAtTheHeroRollsOnAndEndsDizzy)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_Hedegepig& p = w.one<CEnemy_Hedegepig>(Porcupine());
        World::inView(p);
        w.hero->m_vPosition = vector3df(500, 0, 0);
        std::vector<int> seen = w.states(p, 8000);
        const std::vector<int> cycle = {CEnemy_Hedegepig::Stand,    CEnemy_Hedegepig::Alert,
                                        CEnemy_Hedegepig::Roll,     CEnemy_Hedegepig::Rush,
                                        CEnemy_Hedegepig::RollOut,  CEnemy_Hedegepig::SlowDown,
                                        CEnemy_Hedegepig::Dizzy,    CEnemy_Hedegepig::Stand};
        ASSERT_GE(seen.size(), cycle.size());
        EXPECT_EQ(cycle, std::vector<int>(seen.begin(), seen.begin() + (long)cycle.size()));
        // The rush struck the hero once and rolled on through where he stands.
        ASSERT_GE(w.hero->hits.size(), 1u);
        EXPECT_EQ(0, w.hero->hits[0].kind);
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_EQ(10, p.Property(0)) << "it does not hurt itself";
    }
}

TEST(Porcupine, TheRollSpeedsUpBySteadyStepsAndTheDizzySpellLastsASecondAfterItsClip)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_Hedegepig& p = w.one<CEnemy_Hedegepig>(Porcupine());
        World::inView(p);
        w.hero->m_vPosition = vector3df(500, 0, 0);
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_Hedegepig::Roll; }), 0);
        EXPECT_FLOAT_EQ(0.1f, p.m_fPlaybackScale);
        // 0.1 + 7 × 1.5 = 10.6: seven updates of speeding up, the eighth rushes.
        EXPECT_EQ(8, w.stepUntil(p, [&] { return p.m_nState == CEnemy_Hedegepig::Rush; }));
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_Hedegepig::Dizzy; }), 0);
        EXPECT_FLOAT_EQ(1.0f, p.m_fPlaybackScale);
        const int frames = w.stepUntil(p, [&] { return p.m_nState != CEnemy_Hedegepig::Dizzy; });
        // The clip (a second here), then more than 1000 ms.
        const int ms = (int)w.ms();
        EXPECT_EQ((w.clipMs + ms - 1) / ms + 1000 / ms + 1, frames);
    }
}

TEST(Porcupine, OnlyARoarWhileItIsDizzyAndFacedLeavesItHelplessAndOnlyThenDoHitsCount)
{
    struct Case {
        const char* name;
        bool dizzy;
        /// The hero's facing: towards the porcupine or away from it.
        bool facing;
        bool helpless;
    };
    const Case cases[] = {
        {"dizzy, faced", true, true, true},
        {"dizzy, behind the hero", true, false, false},
        {"not dizzy", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.floor();
        CEnemy_Hedegepig& p = w.one<CEnemy_Hedegepig>(Porcupine());
        World::inView(p);
        if (c.dizzy) {
            rushToDizzy(w, p);
        } else {
            w.hero->m_vPosition = vector3df(5000, 0, 0);
            w.step(p);
        }
        // The hero 1000 from it (within the roar's 1500), facing it or turned away.
        w.hero->m_vPosition = p.m_vPosition + vector3df(1000, 0, 0);
        const int before = p.m_nState;
        p.CalculateToHeroDistance();
        w.hero->m_nRotY = c.facing ? (p.m_nAngleToHero + 32768) & 0xFFFF : p.m_nAngleToHero;
        w.actors().CheckRoarByHero();
        if (!c.helpless) {
            EXPECT_EQ(before, p.m_nState);
            EXPECT_FALSE(p.IsAttackAble(0));
            continue;
        }
        EXPECT_EQ(CEnemy_Hedegepig::Frightened, p.m_nState);
        EXPECT_FALSE(p.IsAttackAble(0)) << "not yet";
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_Hedegepig::Helpless; }), 0);
        EXPECT_TRUE(p.IsAttackAble(0));
        // A blow that leaves it alive changes its life and nothing else.
        ATTACK_PARAM blow = Blow(4, w.hero);
        EXPECT_TRUE(p.BeAttacked(&blow));
        EXPECT_EQ(6, p.Property(0));
        EXPECT_EQ(CEnemy_Hedegepig::Helpless, p.m_nState);
        // Helpless for three seconds after its clip, then it recovers and goes home.
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_Hedegepig::Recover; }), 3000 / (int)w.ms());
        ASSERT_GT(w.stepUntil(p, [&] { return p.m_nState == CEnemy_Hedegepig::GoHome; }), 0);
        EXPECT_FALSE(p.IsAttackAble(0));
    }
}

TEST(Porcupine, WithNoLeashItAlertsOnlyFromItsPatrol)
{
    World w;
    w.floor();
    CEnemy_Hedegepig& p = w.one<CEnemy_Hedegepig>(Porcupine(0));
    World::inView(p);
    w.hero->m_vPosition = vector3df(500, 0, 0);
    std::vector<int> seen = w.states(p, 200);
    EXPECT_EQ((std::vector<int>{CEnemy_Hedegepig::Stand, CEnemy_Hedegepig::GoHome, CEnemy_Hedegepig::Patrol,
                                CEnemy_Hedegepig::Alert}),
              seen)
        << "home at once, then its patrol sees the hero within 1200";
}

TEST(Porcupine, AKillingBlowOrStompLeavesTheBodyAndCountsADefeatAnyOtherKindFlingsItAsAScare)
{
    struct Case {
        int kind;
        int mode;
        int defeats;
    };
    const Case cases[] = {{0, 0, 1}, {3, 0, 1}, {1, 3, 0}, {6, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        World w;
        w.floor();
        CEnemy_Hedegepig& p = w.one<CEnemy_Hedegepig>(Porcupine());
        World::inView(p);
        w.hero->m_vPosition = vector3df(-3000, 0, 0);
        p.EnterState(CEnemy_Hedegepig::Helpless);
        ATTACK_PARAM blow = Blow(10, w.hero, c.kind);
        EXPECT_FALSE(p.BeAttacked(&blow));
        EXPECT_EQ(c.kind, p.m_nKillKind);
        EXPECT_EQ(c.defeats, w.defeats());
        const auto* die = dynamic_cast<CActor_AITacticDie*>(p.m_pDieAI);
        EXPECT_EQ(c.mode, die->m_Param.mode);
        EXPECT_EQ(1u, w.awards().size());
        ASSERT_GT(w.stepUntil(p, [&] { return !p.IsActivate(); }), 0);
        EXPECT_EQ(c.defeats, w.defeats()) << "counted once";
    }
}

} // namespace componenttest
