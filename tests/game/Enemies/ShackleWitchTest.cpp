// The shackle witch: her states from patrol through the throw, the taut
// chain, the fire and the pull to her beating, in both frame modes; the catch
// test along the shackles' line; the swing round the real hero's whirl and
// her flight that hits whatever is in her path; her save record. The lethal
// hit lets go only of a hero she holds.

#include "CritterStage.h"
#include "CActor_AITactics.h"
#include "CEnemy_WitchChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace shacklewitchtest {
namespace {

using critterstest::Record;
using critterstest::Stage;
using critterstest::kFrameModes;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

const int kWitch = 104;

/// Life, no awards, patrol radius 600.
fixtures::LevelActor witch(std::array<int, 3> at = {0, 0, 0}, int life = 30)
{
    return Record(kWitch, at, {life, 0, 0, 0, 0, 0, 0, 600});
}

/// Frames of the witch until her state changes (at most limit); answers the new state.
int nextState(Stage& s, CEnemy_WitchChain& w, bool clipEnds = false, int limit = 600)
{
    // The clip flag is written again before each frame: true lets a state that waits for its clip
    // end, false holds it open. When limit runs out the starting state comes back, so a caller
    // that expects the same state checks that nothing changed.
    const int from = w.m_nState;
    for (int i = 0; i < limit && w.m_nState == from; ++i) {
        w.m_bAnimEnded = clipEnds ? 1 : 0;
        s.frames(w);
    }
    return w.m_nState;
}

// Filters by kind because the hero's list can also hold other blows; the burn lands with kind 15.
int hitsOfKind(const Stage& s, int kind)
{
    int n = 0;
    for (const ATTACK_PARAM& h : s.hero->hits)
        n += h.kind == kind ? 1 : 0;
    return n;
}

TEST(ShackleWitch, SheThrowsBindsBurnsAndReelsTheHeroInThenBeatsHimInBothFrameModes)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        s.floor();
        CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch());
        // Far beyond the 1500 at which she winds up, so her first change is to the patrol.
        s.hero->m_vPosition.set(0, 0, 20000);
        struct Step {
            const char* situation;
            int next;
        };
        EXPECT_EQ(CEnemy_WitchChain::STATE_PATROL, nextState(s, w)) << "she starts on her rounds";
        s.hero->m_vPosition.set(0, 0, 1200);
        EXPECT_EQ(CEnemy_WitchChain::STATE_WIND_UP, nextState(s, w)) << "the hero within 1500";
        EXPECT_EQ(3, w.m_nCurAnimation);
        // The throw leaves her hand once the wind-up has played 900 ms.
        const int windUp = s.until(w, [&] { return w.m_nState != CEnemy_WitchChain::STATE_WIND_UP; });
        EXPECT_EQ(CEnemy_WitchChain::STATE_THROW, w.m_nState);
        // A state ends on the first frame that reaches its time, so the count is rounded up: at 33
        // ms a frame, 900 / 33 = 27.3 gives 28 frames. The taut chain and the fire are counted the
        // same way.
        EXPECT_EQ((int)std::ceil(900.0f / s.ms()), windUp);
        EXPECT_EQ(vector3df(0, -200, 1200), w.m_vAim);
        // The shackles fly at him and catch him.
        EXPECT_EQ(CEnemy_WitchChain::STATE_TAUT, nextState(s, w));
        ASSERT_FALSE(s.hero->states.empty());
        // The first argument of his recorded call tells the two ends of a binding apart: 0 when he
        // is caught, 2 when he is let go.
        EXPECT_EQ(HERO_STATE_BEBOUND, s.hero->states.back().state);
        EXPECT_EQ(0, s.hero->states.back().a);
        EXPECT_EQ(w.m_pTarget, w.m_pBoundHero);
        EXPECT_EQ(&w, s.hero->bindingWitch);
        // 1500 ms of taut chain, then 300 ms of fire, then one burn.
        const int taut = s.until(w, [&] { return w.m_nState != CEnemy_WitchChain::STATE_TAUT; });
        EXPECT_EQ(CEnemy_WitchChain::STATE_BURN, w.m_nState);
        EXPECT_EQ((int)std::ceil(1500.0f / s.ms()), taut);
        // Neither the taut chain nor the start of the fire hurts him; the single blow comes when
        // the fire runs out.
        EXPECT_EQ(0, hitsOfKind(s, 15));
        const int burning = s.until(w, [&] { return w.m_nState != CEnemy_WitchChain::STATE_BURN; });
        EXPECT_EQ((int)std::ceil(300.0f / s.ms()), burning);
        EXPECT_EQ(CEnemy_WitchChain::STATE_PULL, w.m_nState);
        ASSERT_EQ(1, hitsOfKind(s, 15));
        EXPECT_EQ(10, s.hero->hits.back().damage);
        EXPECT_EQ(&w, s.hero->hits.back().attacker);
        EXPECT_EQ(nullptr, w.m_pBoundHero) << "the burn lets go of him";
    }
}

/// The witch in view, reeling her shackles back from aim with hero bound
/// (or not) at heroAt.
void startPull(Stage& s, CEnemy_WitchChain& w, vector3df heroAt, bool bound, vector3df aim = {0, -200, 1200})
{
    s.hero->m_vPosition = heroAt;
    s.frames(w); // in view
    s.hero->m_pBackGround = s.ai->m_pBackGround; // he is dragged over the floor
    // His state has to agree with bound, because she lets go of a hero who is no longer in
    // HERO_STATE_BEBOUND.
    s.hero->state = bound ? HERO_STATE_BEBOUND : HERO_STATE_WAIT;
    w.m_pTarget = s.hero;
    // The throw that leads to a pull is skipped here, so target, hand and aim are filled in before
    // the state is entered.
    w.m_vHand = w.m_vPosition;
    w.m_vAim = aim;
    w.EnterState(CEnemy_WitchChain::STATE_PULL);
    // Set last, so the pull starts with just this hero or with none, whatever entering the state
    // leaves in the field.
    w.m_pBoundHero = bound ? s.hero : nullptr;
}

TEST(ShackleWitch, TheChainDragsABoundHeroToHerUntilHerBodyStopsHimAndThatFreesHim)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        s.floor();
        CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch());
        startPull(s, w, {0, 0, 1200}, true);
        EXPECT_EQ(5, w.m_nCurAnimation);
        std::vector<float> steps;
        for (int i = 0; i < 200 && w.m_nState == CEnemy_WitchChain::STATE_PULL; ++i) {
            const float z = s.hero->m_vPosition.Z;
            s.frames(w);
            // The frame in which she lets go is left out, since m_pBoundHero is null by then. That
            // step may be cut short by her body.
            if (w.m_pBoundHero && s.hero->m_vPosition.Z != z)
                steps.push_back(z - s.hero->m_vPosition.Z);
        }
        // The loop below skips the last step, so without a minimum it could pass while comparing
        // nothing.
        ASSERT_GE(steps.size(), 5u);
        for (size_t i = 0; i + 1 < steps.size(); ++i)
            EXPECT_FLOAT_EQ(2.0f * s.ms(), steps[i]) << "2 units a ms";
        EXPECT_LE(steps.back(), 2.0f * s.ms()) << "the last step ends at her body";
        EXPECT_EQ(CEnemy_WitchChain::STATE_PATROL, w.m_nState);
        // From 1200 to 240 he is dragged 960 units, about 480 ms at 2 a ms.
        EXPECT_NEAR(240.0f, s.hero->m_vPosition.Z, 2.0f) << "stopped at her body";
        // startPull writes his state straight into the field, so the release is the one call
        // recorded.
        ASSERT_EQ(1u, s.hero->states.size());
        EXPECT_EQ(HERO_STATE_BEBOUND, s.hero->states[0].state);
        EXPECT_EQ(2, s.hero->states[0].a) << "the break-free clip";
        EXPECT_EQ(nullptr, w.m_pBoundHero);
    }
}

TEST(ShackleWitch, ShacklesBackAtHerHandEndThePullWithABeatingWhileSheHoldsTheHero)
{
    struct Case {
        const char* name;
        vector3df hero;
        bool bound;
        int next;
    };
    // Just the place and the hold differ, and each case gets one frame. At (800, 0, 300) he is
    // about 854 from her, in the last case 1200. The beating needs both the hold and the first of
    // these places.
    const Case cases[] = {
        {"the hero held beside her", {800, 0, 300}, true, CEnemy_WitchChain::STATE_BEAT},
        {"the hero free beside her", {800, 0, 300}, false, CEnemy_WitchChain::STATE_PULL},
        {"the hero held far along the chain", {0, 0, 1200}, true, CEnemy_WitchChain::STATE_PULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.floor();
        CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch());
        startPull(s, w, c.hero, c.bound);
        s.frames(w);
        EXPECT_EQ(c.next, w.m_nState);
        if (c.next != CEnemy_WitchChain::STATE_BEAT)
            continue;
        EXPECT_EQ(6, w.m_nCurAnimation);
        // She beats while he is within her reach; out of it she goes back on her rounds.
        s.hero->state = HERO_STATE_WAIT;
        s.frames(w);
        EXPECT_EQ(nullptr, w.m_pBoundHero) << "a hero no longer bound is let go";
        // At 854 he is out of her reach, so the end of the clip leads to her rounds and not to
        // another blow.
        EXPECT_EQ(CEnemy_WitchChain::STATE_PATROL, nextState(s, w, true));
    }
}

TEST(ShackleWitch, ShacklesThatMissArePulledBackAndABlockedHeroIsSetFree)
{
    Stage s;
    s.floor();
    CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch());
    // A throw at a hero on a ledge far above: the shackles drop 3000 below the aim.
    s.hero->m_vPosition.set(0, 0, 1200);
    s.hero->groundActor = &w; // never caught while he stands on her
    s.frames(w);               // in view
    w.EnterState(CEnemy_WitchChain::STATE_THROW);
    // The limit is raised because this flight runs its whole length without a catch.
    EXPECT_EQ(CEnemy_WitchChain::STATE_PULL, nextState(s, w, false, 2000));
    EXPECT_TRUE(s.hero->states.empty()) << "a hero standing on her is not caught";
    EXPECT_EQ(nullptr, w.m_pBoundHero);
    EXPECT_EQ(CEnemy_WitchChain::STATE_PATROL, nextState(s, w, false, 2000)) << "back on her rounds";

    // A bound hero held behind a wall: the drag fails and frees him.
    Stage t;
    t.floor();
    CEnemy_WitchChain& v = t.watched<CEnemy_WitchChain>(witch());
    // startPull gives the hero the stage's collision world, so it must run before the line that
    // takes it away; in the other order the drag would have a floor to move him over.
    startPull(t, v, {0, 0, 1200}, true);
    // No collision world for the hero's move: nothing moves him.
    t.hero->m_pBackGround = nullptr;
    t.frames(v);
    ASSERT_FALSE(t.hero->states.empty());
    EXPECT_EQ(HERO_STATE_BEBOUND, t.hero->states.back().state);
    EXPECT_EQ(2, t.hero->states.back().a) << "the break-free clip";
    EXPECT_EQ(nullptr, v.m_pBoundHero);
}

TEST(ShackleWitch, TheCatchUsesTheWholeLineThroughTheShacklesLastTwoPoints)
{
    struct Case {
        const char* name;
        vector3df prev, tip, hero;
        bool caught;
    };
    // The limit is strict: 119 is caught, 120 is not. A hero 5000 along still counts because the
    // line has no ends. Two equal points give no direction, so the distance to the point is used
    // instead: 100, under 120.
    const Case cases[] = {
        {"on the segment", {0, 0, 0}, {0, 0, 100}, {0, 0, 50}, true},
        {"beyond the segment, on the line", {0, 0, 0}, {0, 0, 100}, {0, 0, 5000}, true},
        {"behind the start, on the line", {0, 0, 0}, {0, 0, 100}, {0, 0, -5000}, true},
        {"119 beside the line", {0, 0, 0}, {0, 0, 100}, {119, 0, 3000}, true},
        {"120 beside the line", {0, 0, 0}, {0, 0, 100}, {120, 0, 3000}, false},
        {"shackles at rest: the distance to the point", {0, 0, 0}, {0, 0, 0}, {0, 100, 0}, true},
    };
    for (const Case& c : cases) {
        Stage s;
        CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch({0, 0, -2000}));
        s.hero->m_vPosition = c.hero;
        w.m_pTarget = s.hero;
        // State and points are written straight into her and UpdateAttackAim is called without a
        // frame, so the catch is judged on the table's points.
        w.m_nState = CEnemy_WitchChain::STATE_THROW;
        w.m_vTipPrev = c.prev;
        w.m_vTip = c.tip;
        w.UpdateAttackAim();
        EXPECT_EQ(c.caught, w.m_nState == CEnemy_WitchChain::STATE_TAUT) << c.name;
        EXPECT_EQ(c.caught, !s.hero->states.empty()) << c.name;
        if (c.caught) {
            // The angle runs from hero to witch. Her record's z of -2000 stands at +2000 on the
            // stage, so for the hero at z 50 it is the angle of (0, 1950).
            EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(w.m_vPosition.X - c.hero.X, w.m_vPosition.Z - c.hero.Z),
                      s.hero->states.back().b)
                << c.name << ": bound facing her";
        }
    }
}

TEST(ShackleWitch, TheLethalHitLetsGoOnlyOfAHeroHerChainHolds)
{
    struct Case {
        const char* name;
        int state;
        bool bound;
        bool freed;
    };
    const Case cases[] = {
        {"patrolling, hero free", CEnemy_WitchChain::STATE_PATROL, false, false},
        {"throwing, hero free", CEnemy_WitchChain::STATE_WIND_UP, false, false},
        {"chain taut", CEnemy_WitchChain::STATE_TAUT, true, true},
        {"dragging him", CEnemy_WitchChain::STATE_PULL, true, true},
    };
    for (const Case& c : cases) {
        Stage s;
        s.floor();
        // Life 5 against a hit of 5: reaching exactly zero is already lethal.
        CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch({0, 0, 0}, 5));
        s.hero->m_vPosition.set(0, 0, 800);
        s.frames(w); // in view
        w.m_pTarget = s.hero;
        // Written without EnterState, so entering the state adds nothing to the hero's recorded
        // calls, and what is found there afterwards comes from the hit.
        w.m_nState = c.state;
        w.m_pBoundHero = c.bound ? s.hero : nullptr;
        ATTACK_PARAM hit;
        hit.damage = 5;
        // False tells that the hit killed her; a hit she survives answers true.
        EXPECT_FALSE(w.BeAttacked(&hit)) << c.name;
        EXPECT_EQ(CEnemy_WitchChain::STATE_DYING, w.m_nState);
        EXPECT_EQ(0, w.Property(0));
        EXPECT_FALSE(w.IsAttackAble(0));
        EXPECT_EQ(c.freed, !s.hero->states.empty()) << c.name;
        if (c.freed) {
            EXPECT_EQ(HERO_STATE_BEBOUND, s.hero->states.back().state);
            EXPECT_EQ(2, s.hero->states.back().a);
        }
        // The death flight ends with her gone and the defeat counted.
        const int defeated = s.taken()[0];
        EXPECT_EQ(CEnemy_WitchChain::STATE_REMOVED, nextState(s, w, true, 3000)) << c.name;
        EXPECT_FALSE(w.IsActivate());
        EXPECT_EQ(nullptr, w.m_pPhysicsGeom);
        // The count was read after the lethal hit, so the rise by one belongs to the end of the
        // death flight and not to the blow.
        EXPECT_EQ(defeated + 1, s.taken()[0]);
    }
}

TEST(ShackleWitch, AHitHurtsHerAndSheGoesBackToHerRounds)
{
    for (int mode : kFrameModes) {
        Stage s(mode);
        CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch());
        s.hero->m_vPosition.set(0, 0, 20000);
        nextState(s, w);
        ATTACK_PARAM hit;
        hit.damage = 10;
        EXPECT_TRUE(w.BeAttacked(&hit));
        EXPECT_EQ(CEnemy_WitchChain::STATE_HURT, w.m_nState);
        EXPECT_EQ(7, w.m_nCurAnimation);
        EXPECT_EQ(20, w.Property(0));
        // She cannot be hit again while hurt. Five frames with the clip held open then give back
        // STATE_HURT, which is how nextState reports no change.
        EXPECT_FALSE(w.IsAttackAble(0));
        EXPECT_EQ(CEnemy_WitchChain::STATE_HURT, nextState(s, w, false, 5)) << "until the clip ends";
        EXPECT_EQ(CEnemy_WitchChain::STATE_PATROL, nextState(s, w, true)) << "mode " << mode;
        EXPECT_TRUE(w.IsAttackAble(0));
    }
}

/// The hero bound by her taut chain shakes himself free with his own state
/// step: three presses of the hit button swing her round him (his state
/// changes are recorded as the test hero does).
void breakFree(Stage& s, CEnemy_WitchChain& w)
{
    w.m_pTarget = s.hero;
    w.EnterState(CEnemy_WitchChain::STATE_TAUT);
    // The qualified call runs CActor_Hero's own step and passes by an override in the stage's
    // hero, so he is really bound. The witch who holds him is then set by hand.
    s.hero->CActor_Hero::SetState(HERO_STATE_BEBOUND, 1);
    s.hero->bindingWitch = &w;
    for (int press = 0; press < 3; ++press) {
        // Checked before each press, so the first two are known to hold and the third to free him.
        EXPECT_EQ(CEnemy_WitchChain::STATE_TAUT, w.m_nState) << press << " presses hold";
        s.hero->pressMask = HERO_INPUT_ATTACK;
        s.hero->UpdateState();
    }
    s.hero->pressMask = 0;
    EXPECT_EQ(HERO_STATE_WHIRL, s.hero->state);
}

TEST(ShackleWitch, TheWhirlingHeroSwingsHerOutToAThousandAndFlingsHerAlongTheCircle)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        s.floor();
        CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch({0, 0, 700}));
        s.hero->m_vPosition.set(0, 0, 0);
        // Another witch beside her circle is in her path.
        CEnemy_WitchChain& other = *s.place(new CEnemy_WitchChain, kWitch, {-1000, 0, 0}, {30});
        // She is set up by hand and gets no frames of her own, so she stays at x -1000 until
        // something strikes her.
        other.Initialize();
        other.SetActive(true);
        other.m_bNoCameraClip = true;
        other.SetVisiable(true);
        s.frames(w); // in view
        // Puts her on the exact spot whatever the frame did to her place: the radius of 700, and
        // the 300 still missing to 1000, rest on it.
        w.m_vPosition.set(0, 0, -700);
        breakFree(s, w);
        EXPECT_EQ(CEnemy_WitchChain::STATE_SWUNG, w.m_nState);
        EXPECT_EQ(300, w.m_nRadiusLeft);
        EXPECT_EQ(1, w.m_bSwung);
        EXPECT_EQ(vector3df(0, 0, -700), w.m_vSwingStart);
        EXPECT_EQ(10, w.m_nCurAnimation);
        int t = 0;
        for (;;) {
            // The hero's step goes first and its result is tested before her frame, so the step
            // that ends the whirl is not measured. The 5000 ms are the way out should it never
            // end.
            s.hero->UpdateState();
            if (w.m_nState != CEnemy_WitchChain::STATE_SWUNG || t > 5000)
                break;
            s.frames(w);
            t += (int)s.ms();
            // He stands at the origin, so her own x and z give the radius. The first frame still
            // measures 700, and the expected value stops at 700 + 360 = 1060.
            const float r = std::hypot(w.m_vPosition.X, w.m_vPosition.Z);
            // The correction a frame behind, its last step (360) kept once it passed 300.
            EXPECT_NEAR(700.0f + std::min(2.0f * (t - s.ms()), 360.0f), r, 0.5f) << t << " ms";
            EXPECT_NEAR(0.2f * t, w.m_vPosition.Y, 0.01f) << t << " ms";
        }
        // The whirl's end throws her off; she flies along the circle's tangent.
        EXPECT_EQ(CEnemy_WitchChain::STATE_THROWN_OFF, w.m_nState);
        EXPECT_EQ(nullptr, s.hero->bindingWitch);
        EXPECT_EQ(CEnemy_WitchChain::STATE_FLYING, nextState(s, w));
        EXPECT_GE(w.m_nSwingTurns, 2) << "a sound at the start and at each turn";
        EXPECT_EQ(CEnemy_WitchChain::STATE_LANDED, nextState(s, w, false, 3000));
        EXPECT_EQ(0.0f, w.m_vPosition.Y) << "on the ground";
        EXPECT_EQ(CEnemy_WitchChain::STATE_DYING, other.m_nState) << "hit in passing: 100 a hit";
        // Ten blinks of 500 ms and she is gone.
        const int blinks = s.until(w, [&] { return w.m_nState != CEnemy_WitchChain::STATE_LANDED; }, 3000);
        EXPECT_EQ(CEnemy_WitchChain::STATE_REMOVED, w.m_nState);
        // Each of the ten waits ends on a whole frame, so small overruns add up; the slack of 12
        // frames takes them in.
        EXPECT_NEAR(10 * 500.0f / s.ms(), (float)blinks, 12.0f);
        EXPECT_FALSE(w.IsActivate());
    }
}

TEST(ShackleWitch, TheHerosDeathWhileBoundSendsHerBackToHerRounds)
{
    Stage s;
    CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch());
    s.hero->m_vPosition.set(0, 0, 1200);
    s.frames(w); // in view
    w.m_pTarget = s.hero;
    w.EnterState(CEnemy_WitchChain::STATE_TAUT);
    s.hero->bindingWitch = &w;
    s.hero->CActor_Hero::SetState(HERO_STATE_DIE);
    // The change comes with his SetState call, before she has a frame. STATE_START then leads to
    // the patrol in a single update.
    EXPECT_EQ(CEnemy_WitchChain::STATE_START, w.m_nState);
    s.frames(w);
    EXPECT_EQ(CEnemy_WitchChain::STATE_PATROL, w.m_nState);
    EXPECT_EQ(nullptr, w.m_pBoundHero);
}

TEST(ShackleWitch, HerBeatingBoxFollowsTheTimelineAndHerReachDecidesTheBlow)
{
    EXPECT_EQ(vector3df(20.8791f, 189.187f, -142.671f), Enemy_WitchAChain_ATTACK_POSITION(0));
    EXPECT_EQ(vector3df(77.703f, 277.28f, 111.441f), Enemy_WitchAChain_ATTACK_POSITION(710));
    // 710 and 716 share a position, and at 717 it is back to that of 0.
    EXPECT_EQ(vector3df(77.703f, 277.28f, 111.441f), Enemy_WitchAChain_ATTACK_POSITION(716));
    EXPECT_EQ(vector3df(20.8791f, 189.187f, -142.671f), Enemy_WitchAChain_ATTACK_POSITION(717));

    Stage s;
    CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch({100, 0, 100}));
    ASSERT_NE(nullptr, w.m_pTimeline);
    w.m_nRotY = 0; // a half turn: x and z change sign
    // The positions are those checked above with x and z negated: 0 and 42667 give the one for 0,
    // 23667 the one for 710. At 42684, 17 later, there is no box any more.
    const critterstest::AttackBoxCase cases[] = {
        {0, true, {-20.8791f, 189.187f, 142.671f}},
        {23667, true, {-77.703f, 277.28f, -111.441f}},
        {42667, true, {-20.8791f, 189.187f, 142.671f}},
        {42684, false, {}},
    };
    for (const critterstest::AttackBoxCase& c : cases) {
        aabbox3df* box = nullptr;
        // A fatal failure inside CheckAttackBox leaves just that helper; the macro ends this test
        // as well, before a bad box is read. Where no box is due, box stays null and the size
        // check is skipped.
        ASSERT_NO_FATAL_FAILURE(critterstest::CheckAttackBox(w, c, box));
        if (!box)
            continue;
        // 19.788 is half the height, so the edges lie 39.576 apart.
        EXPECT_NEAR(2 * 19.788f, box->MaxEdge.Y - box->MinEdge.Y, 1e-3f);
    }

    // The hero's box is 100 wide and 400 high about his feet.
    w.m_fDistanceToHero = 5000; // the facing stays
    // This puts him on the first box, which lies at x -20.9 and z 142.7 from her and 189 up,
    // within his height of 400.
    s.hero->m_vPosition = w.m_vPosition + vector3df(-20, 0, 142);
    EXPECT_EQ(0, w.CheckAttackTo(s.hero)) << "the near box";
    std::vector<int> far;
    // He stands 60 beyond the far box in z. His half width of 50 stops about 10 short of its
    // centre, so the touch depends on the box's own extent.
    s.hero->m_vPosition = w.m_vPosition + vector3df(-78, 100, -111 - 60);
    // The answer is drawn anew on each call; at even odds, 200 calls alike are as good as
    // impossible.
    for (int i = 0; i < 200; ++i)
        far.push_back(w.CheckAttackTo(s.hero));
    EXPECT_NE(far.end(), std::find(far.begin(), far.end(), 0));
    EXPECT_NE(far.end(), std::find(far.begin(), far.end(), 1)) << "the far box: 1 about half the time";
    s.hero->m_vPosition = w.m_vPosition + vector3df(0, 0, 3000);
    // A distinctive facing is put in first, so that a turn towards the hero would show.
    w.m_nRotY = 0x1234;
    EXPECT_EQ(-1, w.CheckAttackTo(s.hero));
    EXPECT_EQ(0x1234, w.m_nRotY) << "out of reach the facing stays";
}

TEST(ShackleWitch, HerRecordRoundTripsAndADeadWitchStaysDead)
{
    Stage s;
    CEnemy_WitchChain& w = s.watched<CEnemy_WitchChain>(witch({10, 20, 30}, 30));
    int size = 0;
    w.Save(nullptr, &size);
    EXPECT_EQ(20, size);
    // Changed after the set-up, so the record must carry the current life of 17 and not the 30 she
    // began with.
    w.PROPERTY_SET(0, 17);
    w.m_vPosition.set(999, 999, 999); // the record keeps her set-up position
    unsigned char record[20];
    w.Save(record, &size);
    // Five little-endian fields of 4 bytes: life 17, a zero, then the floats 10, 20 and -30. The z
    // already has the engine's sign, so Load must not turn it round again.
    const unsigned char expected[20] = {17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x41, 0, 0, 0xa0, 0x41, 0, 0, 0xf0, 0xc1};
    EXPECT_EQ(0, std::memcmp(expected, record, 20));

    // Removed first, so that Load has to switch her on again and build a new physics geometry.
    w.EnterState(CEnemy_WitchChain::STATE_REMOVED);
    ASSERT_EQ(nullptr, w.m_pPhysicsGeom);
    w.Load(record, &size);
    EXPECT_TRUE(w.IsActivate());
    EXPECT_EQ(17, w.Property(0));
    EXPECT_EQ(vector3df(10, 20, -30), w.m_vPosition) << "where she was set up";
    EXPECT_EQ(w.m_vPosition, w.m_vPatrolCenter);
    EXPECT_EQ(CEnemy_WitchChain::STATE_START, w.m_nState);
    ASSERT_NE(nullptr, w.m_pPhysicsGeom);
    unsigned char again[20];
    w.Save(again, &size);
    EXPECT_EQ(0, std::memcmp(record, again, 20)) << "Save -> Load -> Save";

    // 17 fits in the lowest byte, so clearing that byte makes the saved life 0.
    record[0] = 0;
    w.Load(record, &size);
    EXPECT_FALSE(w.IsActivate());
    EXPECT_FALSE(w.IsVisiable());
    EXPECT_EQ(0, w.Property(0));

    int shortSize = 12;
    w.Load(record, &shortSize);
    EXPECT_EQ(-1, shortSize) << "a record cut short is refused";
}

TEST(ShackleWitch, ASummonedWitchSeesFarAndLeavesHerShacklesWhereTheSwingBegan)
{
    Stage s;
    s.floor();
    // The cast gives null for an actor of another class, and the check below stops the test before
    // it is used.
    CEnemy_WitchChain* w = dynamic_cast<CEnemy_WitchChain*>(s.actors().CreateTempActor(kWitch));
    ASSERT_NE(nullptr, w);
    vector3df at(0, 0, 700);
    // Unlike a level record's, this position is taken in the engine's sign: z stays 700.
    w->InitForCreate(600, 1, 2, at);
    EXPECT_EQ(1, w->m_bSummoned);
    EXPECT_EQ(49, w->Property(0));
    s.hero->m_vPosition.set(0, 0, -12000);
    // Update is called directly and not through the stage's frames, so the frame time has to be
    // filled in first.
    w->m_fFrameTime = s.ms();
    w->Update();
    ASSERT_EQ(CEnemy_WitchChain::STATE_PATROL, w->m_nState);
    EXPECT_EQ(15000, static_cast<const CActor_AITacticPatrol*>(w->m_pPatrolAI)->m_Param.sightDistance);

    s.hero->m_vPosition.set(0, 0, 0);
    w->m_pTarget = s.hero;
    w->EnterState(CEnemy_WitchChain::STATE_SWUNG);
    // Moved after the swing has begun, so shackles dropped at her current place would fail the
    // last check. Entering STATE_SWUNG is what fixes the start at (0, 0, 700).
    w->m_vPosition.set(500, 300, 500);
    float dir[3] = {1, 0, 0};
    // None lie about during the swing; entering STATE_FLYING creates them, with no frame in
    // between.
    EXPECT_EQ(0, s.temps(CEnemy_WitchChain::TEMP_ID_SHACKLES));
    w->EnterState(CEnemy_WitchChain::STATE_FLYING, dir);
    ASSERT_EQ(1, s.temps(CEnemy_WitchChain::TEMP_ID_SHACKLES));
    CActorBase* shackles = s.firstTemp<CActorBase>(CEnemy_WitchChain::TEMP_ID_SHACKLES);
    EXPECT_EQ(vector3df(0, 50, 700), shackles->m_vPosition) << "50 above the ground where the swing began";
}

} // namespace
} // namespace shacklewitchtest
