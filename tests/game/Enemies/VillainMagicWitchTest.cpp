// The villain boss's magic witch: her descent, the spell half a second into
// her casting move (black balls, the boss's bolts at the hero, his ring),
// the hover for the set time and the rise; with the cast switched off, a
// duration shorter than the spell's moment, or no balls to drop.

#include "VillainTestWorld.h"

namespace villaintest {

namespace {

using Boss = CActor_Boss_QuibbetZuzzi;
using Witch = CEnemy_WitchStandMagic;

/// A witch's run through a spell: when it was cast and what came of it.
struct SpellRun {
    int castAt = -1;     // ms after ActiveMagic
    int risingAt = -1;   // ms after ActiveMagic
    int idleAt = -1;
    float castHeight = 0.0f;
};

/// What the spell left, taken on the frame it was cast (before the balls,
/// bolts and ring have gone far on their own).
struct SpellMade {
    bool taken = false;
    std::vector<vector3df> balls;
    std::vector<bool> bombs;
    struct Strike {
        vector3df a, b;
        float delay, warning;
        int type;
    };
    std::vector<Strike> strikes;
    bool ring = false;
    vector3df ringCentre;
    float ringRadius = 0.0f;
};

/// True once the spell has made something: a black ball, a bolt on its way or the ring firing.
bool SpellCast(Arena& a, Boss& b)
{
    if (!a.all(Boss::BLACK_BALL_ID).empty())
        return true;
    for (int i = 0; i < Boss::FLASH_BOLTS; ++i)
        if (b.FlashBolt(i)->m_nState != FLASHELE_CREATED)
            return true;
    return b.EleCircle()->m_nState == CActor_EleCircle::STATE_FIRING;
}

SpellMade TakeSpell(Arena& a, Boss& b)
{
    SpellMade m;
    m.taken = true;
    for (CActor_BlackBall* ball : a.all<CActor_BlackBall>(Boss::BLACK_BALL_ID)) {
        m.balls.push_back(ball->m_vPosition);
        m.bombs.push_back(ball->m_bBomb);
    }
    for (int i = 0; i < Boss::FLASH_BOLTS; ++i) {
        const CActor_FlashEle& f = *b.FlashBolt(i);
        if (f.m_nState != FLASHELE_CREATED)
            m.strikes.push_back({f.m_vA, f.m_vB, f.m_fDelay, f.m_fWarningTime, f.m_nFlashType});
    }
    const CActor_EleCircle& ring = *b.EleCircle();
    m.ring = ring.m_nState == CActor_EleCircle::STATE_FIRING;
    m.ringCentre = ring.m_vCentre;
    m.ringRadius = ring.m_fRadius;
    return m;
}

} // namespace

TEST(VillainMagicWitch, SheDescendsCastsAtHalfASecondHoversAndRisesInBothFrameModes)
{
    struct Case {
        int kind, count, duration;
        bool cast;
        int balls, bolts, rings; // what the spell makes
    } cases[] = {
        {Witch::KIND_BLACK_BALLS, 3, 2000, true, 3, 0, 0},  {Witch::KIND_BLACK_BALLS, 0, 2000, true, 0, 0, 0},
        {Witch::KIND_FLASH_BOLTS, 1, 2000, true, 0, 4, 0},  {Witch::KIND_ELECTRIC_RING, 1, 5000, true, 0, 0, 1},
        {Witch::KIND_BLACK_BALLS, 2, 2000, false, 0, 0, 0}, {Witch::KIND_BLACK_BALLS, 2, 400, true, 0, 0, 0},
    };
    for (float ms : {60.0f, 30.0f})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ms << " ms, kind " << c.kind << " count " << c.count << " cast "
                                            << c.cast << " duration " << c.duration);
            World w(ms == 30.0f ? 1 : 0);
            GooseFigures figures;
            w.hero->m_fFrameTime = ms;
            Arena a(w);
            a.spawn();
            Boss& b = *a.boss;
            Witch& witch = *b.MagicWitch(1);
            const vector3df point = b.CastingPoint(1);
            witch.InitForCreate(point);
            EXPECT_EQ(point + vector3df(0, 2100, 0), witch.m_vPosition);
            EXPECT_TRUE(witch.IsVisiable());
            EXPECT_EQ(3, witch.m_nCurAnimation);
            witch.ActiveMagic(c.kind, point, &b, c.count, c.duration, c.cast);
            EXPECT_EQ(Witch::STATE_DESCEND, witch.m_nState);
            SpellRun run;
            SpellMade made;
            for (int t = 0; t < 12000 && run.idleAt < 0;) {
                const int state = witch.m_nState;
                // The boss stands by: only the run-time actors move.
                w.actors().UpdateTempActors(ms);
                w.now += (unsigned)ms;
                t += (int)ms;
                if (state == Witch::STATE_DESCEND && witch.m_nState == Witch::STATE_CAST) {
                    run.castAt = t;
                    run.castHeight = witch.m_vPosition.Y - point.Y;
                }
                if (!made.taken && SpellCast(a, b))
                    made = TakeSpell(a, b);
                if (state == Witch::STATE_CAST && witch.m_nState == Witch::STATE_RISE)
                    run.risingAt = t;
                if (state == Witch::STATE_RISE && witch.m_nState == Witch::STATE_IDLE)
                    run.idleAt = t;
            }
            // 80 a 1/15 s: 1200 in just over 1000 ms.
            EXPECT_NEAR(1000, run.castAt, 2 * ms);
            EXPECT_NEAR(900.0f, run.castHeight, 80.0f * ms / 66.6667f);
            EXPECT_EQ(run.castAt + FirstPast((float)c.duration, ms), run.risingAt);
            EXPECT_NEAR(1000, run.idleAt - run.risingAt, 2 * ms);
            EXPECT_NEAR(point.Y + 2100.0f, witch.m_vPosition.Y, 80.0f * ms / 66.6667f);
            EXPECT_EQ(c.balls + c.bolts + c.rings > 0, made.taken);
            EXPECT_EQ((size_t)c.balls, made.balls.size());
            for (size_t i = 0; i < made.balls.size(); ++i) {
                // Dropped from 1600 over the witch's point.
                EXPECT_EQ(point.X, made.balls[i].X);
                EXPECT_EQ(point.Z, made.balls[i].Z);
                EXPECT_LE(made.balls[i].Y, point.Y + 1600.0f);
                EXPECT_GT(made.balls[i].Y, point.Y + 1000.0f);
                EXPECT_FALSE(made.bombs[i]);
            }
            EXPECT_EQ((size_t)c.bolts, made.strikes.size());
            if (c.bolts) {
                const float delays[4] = {1000, 1800, 2500, 3000};
                ASSERT_EQ(4u, made.strikes.size());
                for (int i = 0; i < 4; ++i) {
                    const SpellMade::Strike& s = made.strikes[(size_t)i];
                    EXPECT_EQ(w.hero->m_vPosition + vector3df(0, 1000, 0), s.a);
                    EXPECT_EQ(w.hero->m_vPosition, s.b);
                    EXPECT_EQ(delays[i], s.delay);
                    EXPECT_EQ(1000.0f, s.warning);
                    EXPECT_EQ(FLASHELE_TYPE_HERO, s.type);
                }
            }
            EXPECT_EQ(c.rings > 0, made.ring);
            if (c.rings) {
                EXPECT_EQ(point, made.ringCentre);
                EXPECT_EQ(300.0f + 500.0f, made.ringRadius) << "its first ring 500 out of the radius of 300";
            }
        }
}

TEST(VillainMagicWitch, SheCannotBeHitAndHerLastStateRemovesHer)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Witch& witch = *a.boss->MagicWitch(0);
    EXPECT_FALSE(witch.IsAttackAble(0));
    ATTACK_PARAM hit;
    hit.damage = 100;
    EXPECT_FALSE(witch.BeAttacked(&hit));
    ASSERT_NE(nullptr, witch.m_pPhysicsGeom);
    EXPECT_EQ(3, witch.m_pPhysicsGeom->m_nFlags & 0xFF);
    witch.EnterState(Witch::STATE_GONE);
    EXPECT_FALSE(witch.IsActivate());
    EXPECT_EQ(nullptr, witch.m_pPhysicsGeom);
    a.frames(3);
    EXPECT_EQ(nullptr, a.boss->MagicWitch(0));
}

} // namespace villaintest
