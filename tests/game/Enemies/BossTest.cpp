// The villager boss: its 1171 attack rows, when it can be hurt, the guard
// that breaks and throws the hero back, the destroyed event instead of a
// death, growth, and its save record.

#include "EnemyTestWorld.h"

#include "EnemyAttackTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

using namespace enemytest;
using zoz::core::vector3df;

namespace {

// Stands in for the boss so that a test can count destroyed events. The event is overridden to
// raise a counter, which the spent-life test reads after each stage of the fight.
class TestBoss : public Scripted<CEnemy_StrongBoss> {
public:
    void EVENT_ONDESTROYED() override { ++destroyed; }
    int destroyed = 0;
};

// A hero and a boss on one world, built afresh for each case so that guard, life and state never
// carry over from one case to the next.
struct BossWorld {
    World w;
    Timeline timeline;
    CActor_Hero hero;
    TestBoss boss;

    BossWorld()
    {
        hero.m_pAIManager = w.ai;
        hero.m_pGame = w.game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_fFrameTime = 66.6667f;
        hero.state = HERO_STATE_WAIT;
        // The single property is the life: property 0 starts at 100, the figure from which the
        // later expectations count down.
        w.wire(boss, {100});
        boss.m_pTimeline = &timeline;
        boss.Initialize();
        boss.m_pTarget = &hero;
    }
    // The timeline is a member of this fixture and not the boss's to keep, so the boss lets go of
    // it before the members are destroyed.
    ~BossWorld() { boss.m_pTimeline = nullptr; }
    // Strikes as the hero, because the attacker is the one a breaking guard throws back. The
    // result is the boss's own answer to whether the blow counted.
    bool hit(int kind, int damage)
    {
        ATTACK_PARAM a;
        a.kind = kind;
        a.damage = damage;
        a.attacker = &hero;
        return boss.BeAttacked(&a);
    }
};

TEST(VillagerBoss, EveryFrameUpTo1170HasARow)
{
    const SEnemyAttackTable& t = Villager_StrongBoss_ATTACK();
    ASSERT_EQ(1171, t.Rows());
    EXPECT_FLOAT_EQ(-111.606f, t.rotate[95][3]);
    EXPECT_FLOAT_EQ(59.6547f, t.position[95][0]);
    EXPECT_FLOAT_EQ(312.047f, t.position[95][1]);
    EXPECT_FLOAT_EQ(3.48293f, t.scale[95][2]);
    EXPECT_FLOAT_EQ(-82.9847f, t.position[200][2]); // the small box between swings
    EXPECT_FLOAT_EQ(0.487657f, t.scale[200][2]);
    EXPECT_FLOAT_EQ(0.0f, t.rotate[200][3]);
    // The strong villager's swing holds the same angles.
    const SEnemyAttackTable& strong = Villager_Strong_ATTACK();
    EXPECT_FLOAT_EQ(strong.rotate[strong.Find(95)][3], t.rotate[95][3]);
    for (int frame : {0, 90, 463, 1170, 1171}) {
        BossWorld b;
        // Integer division drops the fraction: frame 1171 becomes 39033 ms, which is 1170.99
        // frames. No box is expected there, so the time has to be taken to the nearest frame and
        // not cut down to 1170.
        b.timeline.jumpTo(frame * 1000 / 30);
        EXPECT_EQ(frame <= 1170, b.boss.GetAttackBox() != nullptr) << frame;
    }
}

TEST(VillagerBoss, GuardBreaksAfterEnoughDamageAndThrowsTheHeroBack)
{
    BossWorld b;
    // State 1 takes blows. The first 30 comes off the life (100 to 70) and is added to the guard
    // as well. The second brings the guard to 60, which breaks it: the guard returns to 0, the
    // life stays at 70 and the hero goes to state 19.
    b.boss.m_nEnemyState = 1;
    EXPECT_TRUE(b.hit(1, 30));
    EXPECT_EQ(12, b.boss.m_nEnemyState);
    EXPECT_EQ(70, b.boss.PROPERTY_GET(0));
    EXPECT_EQ(30, b.boss.m_nGuard);
    // Within the first 300 ms of the hurt it cannot be hit.
    b.boss.m_fHurtTime = 300.0f;
    EXPECT_FALSE(b.boss.IsAttackAble(0));
    b.boss.m_fHurtTime = 301.0f;
    EXPECT_TRUE(b.boss.IsAttackAble(0));
    EXPECT_TRUE(b.hit(1, 30));
    EXPECT_EQ(18, b.boss.m_nEnemyState);
    EXPECT_EQ(0, b.boss.m_nGuard);
    EXPECT_EQ(70, b.boss.PROPERTY_GET(0));
    EXPECT_EQ(19, b.hero.state);
}

TEST(VillagerBoss, HeavyHitsHaveAHigherGuardAndKindFourBreaksWithoutARebound)
{
    // One blow of 60 breaks the guard for kind 1, but for kinds 3 and 4 it takes two, 120 in sum.
    // Kind 4 leaves the hero in his waiting state even when the guard breaks.
    struct Case {
        int kind, damage;
        bool firstHurts;
        int heroAfter;
    } cases[] = {{3, 60, true, 19}, {4, 60, true, HERO_STATE_WAIT}, {1, 60, false, 19}};
    for (const Case& c : cases) {
        BossWorld b;
        b.boss.m_nEnemyState = 1;
        b.hit(c.kind, c.damage);
        EXPECT_EQ(c.firstHurts ? 12 : 18, b.boss.m_nEnemyState) << c.kind;
        if (c.firstHurts) {
            // Takes the boss out of the hurt state the first blow left it in, so that the second
            // one lands on a guard already at 60.
            b.boss.m_nEnemyState = 9;
            b.hit(c.kind, c.damage);
            EXPECT_EQ(18, b.boss.m_nEnemyState) << c.kind;
        }
        EXPECT_EQ(c.heroAfter, b.hero.state) << c.kind;
    }
}

TEST(VillagerBoss, HitsWhileItRoarsChargesOrAimsOnlyThrowTheHeroBack)
{
    // In these states the blow is refused with guard and life untouched, yet kind 1 still throws
    // the hero back. Kind 0 does nothing to him.
    for (int state : {5, 6, 20, 21})
        for (int kind : {0, 1}) {
            BossWorld b;
            b.boss.m_nEnemyState = state;
            EXPECT_FALSE(b.hit(kind, 30));
            EXPECT_EQ(state, b.boss.m_nEnemyState);
            EXPECT_EQ(0, b.boss.m_nGuard);
            EXPECT_EQ(100, b.boss.PROPERTY_GET(0));
            EXPECT_EQ(kind ? 19 : HERO_STATE_WAIT, b.hero.state) << state << "/" << kind;
        }
    for (int state : {10, 17, 18, 13}) {
        BossWorld b;
        b.boss.m_nEnemyState = state;
        EXPECT_FALSE(b.boss.IsAttackAble(0)) << state;
    }
}

TEST(VillagerBoss, GuardAndLifeAtTheEndsOfTheIntRangeStayThere)
{
    struct Case {
        const char* name;
        int guard, life, damage;
        // The sums must not wrap. INT_MAX + 1 has to count as a full guard that breaks, not as a
        // negative one. A blow of INT_MIN lowers the guard to INT_MIN, while taking it from a life
        // of INT_MAX would pass the top of the range, so the life stays at INT_MAX.
        int guardAfter, lifeAfter, state;
    } cases[] = {
        {"a blow on the fullest guard breaks it", INT_MAX, 100, 1, 0, 100, 18},
        {"the most negative blow on the largest life", 0, INT_MAX, INT_MIN, INT_MIN, INT_MAX, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossWorld b;
        b.boss.m_nEnemyState = 1;
        b.boss.m_nGuard = c.guard;
        b.boss.PROPERTY_SET(0, c.life);
        EXPECT_TRUE(b.hit(1, c.damage));
        EXPECT_EQ(c.guardAfter, b.boss.m_nGuard);
        EXPECT_EQ(c.lifeAfter, b.boss.PROPERTY_GET(0));
        EXPECT_EQ(c.state, b.boss.m_nEnemyState);
    }
}

TEST(VillagerBoss, ASpentLifeRaisesTheDestroyedEventInsteadOfDying)
{
    BossWorld b;
    b.boss.m_nEnemyState = 1;
    b.hit(1, 40);
    b.boss.m_nEnemyState = 1;
    // Without this reset the second 40 would bring the guard to 80 and break it, and a breaking
    // blow costs no life. With it the life runs 100, 60, 20, -20.
    b.boss.m_nGuard = 0;
    b.hit(1, 40);
    b.boss.m_nEnemyState = 1;
    b.boss.m_nGuard = 0;
    b.hit(1, 40);
    EXPECT_EQ(-20, b.boss.PROPERTY_GET(0));
    EXPECT_EQ(0, b.boss.destroyed);
    b.boss.m_nEnemyState = 1;
    b.boss.m_nGuard = 0;
    // The event comes with the blow after the one that spent the life. That blow is refused, and
    // the life is set to 1, so the boss still counts as living.
    EXPECT_FALSE(b.hit(1, 10));
    EXPECT_EQ(1, b.boss.destroyed);
    EXPECT_EQ(1, b.boss.PROPERTY_GET(0));
    EXPECT_TRUE(b.boss.IsLiving());
}

TEST(VillagerBoss, ScriptsMakeItGrow)
{
    BossWorld b;
    int rate = 10;
    b.boss.ExecuteMethod(8, 1, &rate);
    EXPECT_TRUE(b.boss.m_bGrowing);
    b.boss.m_fFrameTime = 100.0f;
    b.boss.Update();
    EXPECT_EQ(100, b.boss.m_nGrowTime);
    // The argument 10 becomes a rate of 0.0001 per ms: 100 ms of growth times that rate gives
    // 0.01.
    EXPECT_NEAR(0.01f, (float)b.boss.m_nGrowTime * b.boss.m_fGrowRate, 1e-6f);
    b.boss.ExecuteMethod(9, 0, nullptr);
    EXPECT_FALSE(b.boss.m_bGrowing);
    EXPECT_EQ(0, b.boss.m_nGrowTime);
}

TEST(VillagerBoss, TheSaveRecordRestoresLifeAndLeavesItForTheScript)
{
    unsigned char bytes[20];
    int size = 0;
    {
        BossWorld b;
        b.boss.m_vSavePos.set(0, 0, 2);
        b.boss.PROPERTY_SET(0, 1);
        b.boss.Save(bytes, &size);
        EXPECT_EQ(20, size);
        // The life is a little-endian int in the first four bytes and the position three floats in
        // the last twelve. The final 0x40 is the top byte of 2.0f, the saved z.
        const unsigned char expected[20] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40};
        EXPECT_EQ(0, std::memcmp(expected, bytes, 20));
    }
    {
        BossWorld r;
        // Made active first, so that the checks below show Load itself switching it off. A life of
        // 1 is what the destroyed event leaves behind, and such a record comes back hidden.
        r.boss.m_bActive = 1;
        r.boss.Load(bytes, &size);
        EXPECT_EQ(1, r.boss.PROPERTY_GET(0));
        EXPECT_FALSE(r.boss.IsActivate());
        EXPECT_FALSE(r.boss.m_bVisible);
    }
    {
        // Changes the saved life from 1 to 50 in place. This boss returns at its saved position in
        // state 1 with an empty guard, but still inactive.
        bytes[0] = 50;
        BossWorld s;
        s.boss.m_nGuard = 40;
        s.boss.Load(bytes, &size);
        EXPECT_EQ(50, s.boss.PROPERTY_GET(0));
        EXPECT_EQ(1, s.boss.m_nEnemyState);
        EXPECT_EQ(0, s.boss.m_nGuard);
        EXPECT_EQ(vector3df(0, 0, 2), s.boss.m_vPosition);
        EXPECT_FALSE(s.boss.IsActivate());
    }
}

} // namespace
