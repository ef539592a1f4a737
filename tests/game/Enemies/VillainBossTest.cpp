// The villain boss on the goose: his arena and start, the attack cycles of
// his three phases (as tables over frames in both frame modes), the egg
// and feather volleys, the summons filling and freeing his seven slots, the
// watching state and the chain that holds it, the big light, the chain's
// lock, the hits on his body and his parts, his death and the level
// scripts' commands, his flight along the way points, the run-time actors
// he holds being deleted while he holds them, and his (empty) record.

#include "VillainTestWorld.h"

#include "CEnemy_Witch.h"
#include "CEnemy_WitchBesom.h"
#include "CEnemy_WitchChain.h"
#include "CVectorHelper.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace villaintest {

namespace {

using Boss = CActor_Boss_QuibbetZuzzi;

using dragontest::FrameMode;
using dragontest::kModes;

/// Runs `body` in each frame mode on a world in that mode, with the goose's
/// figures, the hero's frame time and the arena spawned.
void InEachFrameMode(const std::function<void(World&, Arena&, const FrameMode&)>& body)
{
    for (const FrameMode& m : kModes) {
        SCOPED_TRACE(m.ms);
        // A new world for each mode, so nothing carries over from one run to the next. The frame
        // time is set before the arena is built and spawned, and the locals go in reverse order at
        // the end of the turn: the arena before the figures and the world it uses.
        World w(m.mode);
        GooseFigures figures;
        w.hero->m_fFrameTime = m.ms;
        Arena a(w);
        a.spawn();
        body(w, a, m);
    }
}

/// What an attack step left: eggs by kind, feathers, magic witches sent, a black hole.
struct Step {
    int at; // ms since the previous step (or the cycle's start)
    int plainEggs, pickableEggs, feathers, witches, blackHoles;
    bool operator==(const Step& o) const
    {
        return at == o.at && plainEggs == o.plainEggs && pickableEggs == o.pickableEggs && feathers == o.feathers
               && witches == o.witches && blackHoles == o.blackHoles;
    }
};
// The test library finds this operator when a comparison of step lists fails and prints readable
// steps with it instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Step& s)
{
    return os << "{" << s.at << " ms: eggs " << s.plainEggs << "+" << s.pickableEggs << ", feathers " << s.feathers
              << ", witches " << s.witches << ", holes " << s.blackHoles << "}";
}

/// Counts of what the attacks made, to difference between steps.
struct Made {
    int plain = 0, pickable = 0, feathers = 0, witches = 0, holes = 0;
};
// Counts what is listed at this moment, so a difference is what was made less what has gone.
// RunCycle therefore counts right before and right after a single frame; across a longer wait,
// eggs already gone would hide new ones.
Made Count(Arena& a)
{
    Made m;
    for (CActor_WeaponEgg* egg : a.all<CActor_WeaponEgg>(Boss::EGG_ID))
        (egg->m_nKind == CActor_WeaponEgg::KIND_PICKABLE ? m.pickable : m.plain) += 1;
    m.feathers = (int)a.all(Boss::PLUME_ID).size();
    m.holes = (int)a.all(Boss::BLACK_HOLE_ID).size();
    return m;
}

/// Runs the attack state until leaving it (or maxMs), recording a step
/// each time the attack counter moves or the state changes.
std::vector<Step> RunCycle(Arena& a, int maxMs, bool clearBalls)
{
    std::vector<Step> steps;
    Boss& b = *a.boss;
    int since = 0;
    // Witches sent: a witch that has just begun to descend.
    int descending[Boss::MAGIC_WITCHES] = {};
    // The limit stops a cycle that would not leave the attack state by itself; the step list then
    // lacks its last entry and the comparison fails rather than the test hanging.
    for (int elapsed = 0; elapsed < maxMs && b.m_nState == Boss::STATE_ATTACK;) {
        const Made before = Count(a);
        const int counter = b.m_nAttackCounter;
        int prevWitch[Boss::MAGIC_WITCHES];
        for (int k = 0; k < Boss::MAGIC_WITCHES; ++k)
            prevWitch[k] = b.MagicWitch(k) ? b.MagicWitch(k)->m_nState : -1;
        a.frames(1, clearBalls);
        elapsed += (int)a.ms();
        since += (int)a.ms();
        int sent = 0;
        for (int k = 0; k < Boss::MAGIC_WITCHES; ++k) {
            const int now = b.MagicWitch(k) ? b.MagicWitch(k)->m_nState : -1;
            // InitForCreate and ActiveMagic in one frame: descending from 2100 up.
            if (now == CEnemy_WitchStandMagic::STATE_DESCEND
                && (prevWitch[k] != CEnemy_WitchStandMagic::STATE_DESCEND
                    || b.MagicWitch(k)->m_fTravel <= 80.0f * a.ms() / 66.6667f + 0.01f)) {
                ++sent;
                ++descending[k];
            }
        }
        // A frame without a step adds to since but records nothing, so a wait made of several
        // timers comes out as one long step. Leaving the attack state counts as a step too, and
        // with nothing made it is the closing entry that End describes.
        if (b.m_nAttackCounter == counter && b.m_nState == Boss::STATE_ATTACK)
            continue;
        const Made after = Count(a);
        steps.push_back({since, after.plain - before.plain, after.pickable - before.pickable,
                         after.feathers - before.feathers, sent, after.holes - before.holes});
        since = 0;
    }
    return steps;
}

/// The electric ring's marker shown over the arena.
bool MarkerShown(Boss& b)
{
    return b.EleCircle() && b.EleCircle()->m_pMarker && b.EleCircle()->m_pMarker->isVisible();
}

// The kinds are counted, not the volley's size: Eggs(at, 2, 1) is a throw of three, the pickable
// one aimed at the hero and two plain ones around him, and Eggs(at, 4, 1) is a throw of five.
Step Eggs(int at, int plain, int pickable) { return {at, plain, pickable, 0, 0, 0}; }
Step Witches(int at, int n) { return {at, 0, 0, 0, n, 0}; }
Step Feathers(int at) { return {at, 0, 0, 4, 0, 0}; }
Step Hole(int at) { return {at, 0, 0, 0, 0, 1}; }
Step End(int at) { return {at, 0, 0, 0, 0, 0}; }

} // namespace

TEST(VillainBoss, HeStartsOverHisArenaWithHisLightningAndThreeMagicWitches)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    Boss& b = *a.boss;
    EXPECT_EQ(500, b.m_nLife);
    EXPECT_EQ(Boss::STATE_SPAWN, b.m_nState);
    EXPECT_EQ(Boss::CHASE_CIRCLE, b.m_nChaseState);
    EXPECT_EQ(1500.0f, b.m_fBaseHeight);
    ASSERT_EQ(6, b.m_nWayPointCount);
    const std::vector<vector3df> points = ArenaPoints();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(points[(size_t)i] + vector3df(0, 50, 0), b.m_WayPoints[i]) << "on the ground, 50 above it";
    // The casting points are counted back from the end of the way-point list: of six points, 0 is
    // point 5 and 2 is point 3. The tests below rely on this when they expect him or the witches
    // at the last points.
    EXPECT_EQ(b.m_WayPoints[5], b.CastingPoint(0));
    EXPECT_EQ(b.m_WayPoints[3], b.CastingPoint(2));
    EXPECT_TRUE(b.IsAttackAble(0));
    EXPECT_TRUE(b.m_bNoCameraClip);
    EXPECT_EQ(nullptr, b.EleCircle());

    a.spawn();
    EXPECT_EQ(Boss::STATE_ATTACK, b.m_nState);
    EXPECT_EQ(1u, a.all(Boss::RING_ID).size());
    // The ring makes its own flashes under the same id as his bolts, so the list mixes both and
    // they have to be counted together. His own five are told apart through FlashBolt.
    EXPECT_EQ(5u + 2u * CActor_EleCircle::RING_FLASHES, a.all(Boss::FLASH_ID).size()) << "his bolts and the ring's flashes";
    EXPECT_EQ(3u, a.all(Boss::MAGIC_WITCH_ID).size());
    ASSERT_NE(nullptr, b.EleCircle());
    for (int i = 0; i < Boss::FLASH_BOLTS; ++i)
        EXPECT_NE(nullptr, b.FlashBolt(i));
    for (int k = 0; k < Boss::MAGIC_WITCHES; ++k) {
        ASSERT_NE(nullptr, b.MagicWitch(k));
        EXPECT_EQ(CEnemy_WitchStandMagic::STATE_IDLE, b.MagicWitch(k)->m_nState);
    }
}

TEST(VillainBoss, AClosedChainOfWayPointsIsReadRoundAgainUpToTwenty)
{
    World w;
    GooseFigures figures;
    w.floor();
    fixtures::LevelActor rider = Record(205, {0, 1500, 0}, {100});
    rider.wayPoint = 0;
    w.load({rider}, dragontest::RouteRing(4, 3000));
    Boss& b = w.at<Boss>(0);
    ASSERT_EQ(Boss::MAX_WAY_POINTS, b.m_nWayPointCount);
    // The route has four points and leads back to the first, so entry 4 repeats point 0 and the
    // last entry, 19, repeats point 3. That is why the casting point counted from the end is point
    // 3 below.
    for (int i = 4; i < Boss::MAX_WAY_POINTS; ++i)
        EXPECT_EQ(b.m_WayPoints[i % 4], b.m_WayPoints[i]) << i;
    EXPECT_EQ(b.m_WayPoints[3], b.CastingPoint(0));
}

TEST(VillainBoss, PhaseZeroCyclesMagicAndTwoEggVolleysThenSummonsInBothFrameModes)
{
    InEachFrameMode([](World&, Arena& a, const FrameMode& m) {
        // The balls are cleared as he goes, since one left on the ground would hold back the next
        // magic step and stretch the times.
        const std::vector<Step> steps = RunCycle(a, 60000, true);
        // Turns a nominal delay into the whole-frame time at which it has passed, so one table
        // serves both frame lengths. An entry's time runs from the step before it: the second
        // witch comes 1000 ms after the second volley, not 1000 ms into the cycle.
        auto t = [&](float ms) { return FirstPast(ms, m.ms); };
        const std::vector<Step> expected = {
            Witches(t(1000), 1),  Eggs(t(5000), 3, 0), Eggs(t(2000), 2, 1), Witches(t(1000), 1),
            Eggs(t(5000), 3, 0),  Eggs(t(2000), 2, 1), Witches(t(1000), 1), End(t(10000)),
        };
        EXPECT_EQ(expected, steps);
        EXPECT_EQ(Boss::STATE_SUMMON, a.boss->m_nState);
        EXPECT_EQ(0, a.boss->m_nPhase);
    });
}

TEST(VillainBoss, InPhaseZeroABlackBallOnTheGroundHoldsBackTheNextMagic)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    Boss& b = *a.boss;
    a.spawn();
    w.actors().CreateTempActor(Boss::BLACK_BALL_ID);
    a.frames(60);
    EXPECT_EQ(0, b.m_nAttackCounter) << "every 1000 ms the step is tried again";
    EXPECT_LT(b.m_fStateTimer, 1000.0f);
    EXPECT_EQ(CEnemy_WitchStandMagic::STATE_IDLE, b.MagicWitch(0)->m_nState);
    a.retireAll(Boss::BLACK_BALL_ID);
    ASSERT_TRUE(a.until([&] { return b.m_nAttackCounter == 1; }, 40));
    EXPECT_EQ(CEnemy_WitchStandMagic::STATE_DESCEND, b.MagicWitch(0)->m_nState);
    EXPECT_EQ(b.CastingPoint(0), b.MagicWitch(0)->m_vPoint);
    EXPECT_EQ(CEnemy_WitchStandMagic::KIND_BLACK_BALLS, b.MagicWitch(0)->m_nKind);
}

TEST(VillainBoss, PhaseOnePausesOnceThenCyclesThreeWitchesAndSixVolleysInBothFrameModes)
{
    InEachFrameMode([](World&, Arena& a, const FrameMode& m) {
        Boss& b = *a.boss;
        b.m_nPhase = 1;
        b.m_bFirstPause = 1;
        b.m_nAttackCounter = 0;
        b.EnterState(Boss::STATE_ATTACK);
        const std::vector<Step> steps = RunCycle(a, 120000, false);
        auto t = [&](float ms) { return FirstPast(ms, m.ms); };
        // The pause restarts the clock once, at 5000 ms: the first volley waits twice.
        const std::vector<Step> expected = {
            Witches(t(1000), 3), Eggs(t(5000) + t(5000), 3, 0), Eggs(t(5000), 2, 0), Eggs(t(2000), 4, 1),
            Eggs(t(5000), 3, 0), Eggs(t(5000), 2, 0), Eggs(t(2000), 4, 1), Witches(t(1000), 3),
            Eggs(t(5000), 3, 0), Eggs(t(5000), 2, 0), Eggs(t(2000), 4, 1), Eggs(t(5000), 3, 0),
            Eggs(t(5000), 2, 0), Eggs(t(2000), 4, 1), End((int)m.ms),
        };
        EXPECT_EQ(expected, steps);
        EXPECT_EQ(Boss::STATE_SUMMON, b.m_nState);
        EXPECT_EQ(0, b.m_bFirstPause);
        for (int k = 0; k < Boss::MAGIC_WITCHES; ++k)
            EXPECT_EQ(b.CastingPoint(k), b.MagicWitch(k)->m_vPoint) << "witch k over casting point k";
    });
}

TEST(VillainBoss, PhaseTwoCyclesEvery3000MsAndReleasesTheBlackHoleInBothFrameModes)
{
    InEachFrameMode([](World&, Arena& a, const FrameMode& m) {
        Boss& b = *a.boss;
        b.m_nPhase = 2;
        b.EnterState(Boss::STATE_ATTACK);
        const std::vector<Step> steps = RunCycle(a, 60000, false);
        const int t = FirstPast(3000, m.ms);
        // Eight steps at equal waits and a closing one. The hole appears with the first step and
        // hangs in its wait; by the end of the cycle it has been let go, which the checks below
        // read from its state and the one before it.
        const std::vector<Step> expected = {
            Hole(t), Feathers(t), Witches(t, 1), Witches(t, 3), Feathers(t),
            Witches(t, 1), Feathers(t), Witches(t, 1), End(t),
        };
        EXPECT_EQ(expected, steps);
        ASSERT_EQ(Boss::STATE_WATCHING, b.m_nState);
        std::vector<CActor_BlackHole*> holes = a.all<CActor_BlackHole>(Boss::BLACK_HOLE_ID);
        ASSERT_EQ(1u, holes.size());
        EXPECT_EQ(BLACKHOLE_SWELL, holes[0]->m_nState) << "released";
        EXPECT_EQ(BLACKHOLE_WAIT, holes[0]->m_nPrevState) << "released once, from its wait";
        EXPECT_EQ(b.CastingPoint(0) + vector3df(0, 600, 0), holes[0]->m_vPosition);

        // He watches while the hole pulls, then flies to his last way point for the big light.
        a.frames((int)(2500 / a.ms()));
        EXPECT_EQ(Boss::STATE_WATCHING, b.m_nState);
        a.retireAll(Boss::BLACK_HOLE_ID);
        a.frames(3);
        EXPECT_EQ(Boss::STATE_BIG_LIGHT, b.m_nState);
        EXPECT_EQ(5, b.m_nCurWayPoint);
        EXPECT_EQ(0, b.m_nAttackCounter);
        ASSERT_TRUE(MarkerShown(b)) << "without the first pause the ring starts at once";
        EXPECT_EQ(b.CastingPoint(0), b.EleCircle()->m_pMarker->getPosition());
    });
}

TEST(VillainBoss, AnEggVolleyAimsOneEggAndRingsTheRestAroundTheHeroSkippingTargetsWithoutGround)
{
    struct Case {
        int count;
        bool plain;
        float radius;
    } cases[] = {{2, true, 300}, {3, true, 400}, {3, false, 400}, {5, false, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        const int counter = b.m_nAttackCounter;
        b.Boss_Attack_ThrowEgg(c.plain, c.count);
        std::vector<CActor_WeaponEgg*> eggs = a.all<CActor_WeaponEgg>(Boss::EGG_ID);
        ASSERT_EQ((size_t)c.count, eggs.size());
        const vector3df start = b.BonePosition(Boss::BONE_SPINE) - vector3df(0, 100, 0);
        EXPECT_EQ(start, eggs[0]->m_vStart);
        EXPECT_EQ(w.hero->m_vPosition, eggs[0]->m_vTarget);
        EXPECT_EQ(100.0f, eggs[0]->m_fLaunchDelay);
        EXPECT_EQ(c.plain ? 0 : 1, eggs[0]->m_nKind);
        // The other eggs share the circle evenly, each at some angle inside its own sector. With
        // five eggs a sector is 90 degrees: egg 1 falls between -180 and -90, egg 4 between 90 and
        // 180.
        const float sector = 360.0f / (float)(c.count - 1);
        for (int i = 1; i < c.count; ++i) {
            const vector3df off = eggs[(size_t)i]->m_vTarget - w.hero->m_vPosition;
            EXPECT_NEAR(c.radius, off.getLength(), 0.5f);
            EXPECT_EQ(0.0f, off.Y);
            float degrees = std::atan2(off.Z, off.X) * 180.0f / 3.14159265f;
            // atan2 can give an angle of -180 degrees back as 180, which would put an egg lying
            // exactly on the start of the first sector outside it.
            if (i == 1 && degrees > 179.9f)
                degrees -= 360.0f; // -180 itself
            EXPECT_GE(degrees, (float)(i - 1) * sector - 180.0f - 0.01f) << i;
            EXPECT_LE(degrees, (float)i * sector - 180.0f + 0.01f) << i;
            EXPECT_EQ(180.0f + 80.0f * (float)(i - 1), eggs[(size_t)i]->m_fLaunchDelay);
            EXPECT_EQ(0, eggs[(size_t)i]->m_nKind) << "the ring's eggs are plain";
        }
        EXPECT_EQ(counter + 1, b.m_nAttackCounter);
        EXPECT_EQ(2, b.m_nCurAnimation);
    }

    // At the stage's edge: the ring's eggs beyond it are not thrown, and the
    // next one thrown takes the next launch delay.
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    int skipped = 0;
    // An egg's angle within its sector is not fixed, so a single volley may by chance lose none.
    // Eight volleys give the edge enough tries, and the check after the loop fails if no egg was
    // ever left out.
    for (int volley = 0; volley < 8; ++volley) {
        a.retireAll(Boss::EGG_ID);
        a.frames(2);
        a.hero(vector3df(20000, 0, 0));
        a.boss->Boss_Attack_ThrowEgg(true, 5);
        std::vector<CActor_WeaponEgg*> eggs = a.all<CActor_WeaponEgg>(Boss::EGG_ID);
        // With the hero right on the edge, sectors 1 and 4 cover -180 to -90 and 90 to 180
        // degrees, where x does not go past his own. Those two eggs and the aimed one are
        // therefore sure to be thrown.
        ASSERT_GE(eggs.size(), 3u) << "the sectors behind the edge always have ground";
        skipped += 5 - (int)eggs.size();
        for (size_t i = 1; i < eggs.size(); ++i) {
            EXPECT_LE(eggs[i]->m_vTarget.X, 20000.0f);
            EXPECT_EQ(180.0f + 80.0f * (float)(i - 1), eggs[i]->m_fLaunchDelay);
        }
    }
    EXPECT_GT(skipped, 0);
}

TEST(VillainBoss, AFeatherVolleyThrowsFourFeathersFromHisHandsAroundTheHero)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    b.m_nPhase = 2;
    b.m_nRotY = 0;
    // The bones' positions depend on his pose and yaw, so they are brought up to date after the
    // yaw is set and before the throw; otherwise the hands read below could differ from the ones
    // the feathers left.
    b.UpdateRotateAndPosition();
    b.Boss_Attack_ThrowPlume();
    std::vector<CActor_WeaponPlume*> f = a.all<CActor_WeaponPlume>(Boss::PLUME_ID);
    ASSERT_EQ(4u, f.size());
    const vector3df hero = w.hero->m_vPosition;
    const vector3df left = CVectorHelper::Vec3FromDegreeAndLen(1.0f, 16383);
    const vector3df right = CVectorHelper::Vec3FromDegreeAndLen(1.0f, 49151);
    const vector3df rightHand = b.BonePosition(Boss::BONE_R_HAND), leftHand = b.BonePosition(Boss::BONE_L_HAND);
    // The four targets lie on a line across the hero, 300 apart, from 300 along left to 600 along
    // right, so the spread is not even about him. The right hand throws the first two, the left
    // hand the others.
    struct Expect {
        vector3df start, target;
    } const expected[4] = {{rightHand, hero + left * 300.0f},
                           {rightHand, hero},
                           {leftHand, hero + right * 300.0f},
                           {leftHand, hero + right * 600.0f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].start, f[i]->m_vStart);
        EXPECT_EQ(expected[i].target, f[i]->m_vTarget);
        EXPECT_EQ(hero, f[i]->m_vHeroPosition);
        EXPECT_EQ(2, f[i]->m_nKind) << "the phase";
    }
    EXPECT_EQ(17, b.m_nCurAnimation);
}

TEST(VillainBoss, SummonsFillTheirSlotsByPhaseAndCountAndDeadWitchesFreeThem)
{
    // The slots tell the kinds apart: 0 to 2 are for ground witches, 3 to 5 for broom witches and
    // 6 for the chain witch. A counter of 2 calls the chain witch in phases zero and one, and a
    // counter of 3 in phase zero calls nobody.
    struct Case {
        int phase, counter;
        std::vector<int> slots; // the slots filled
        int chainWitches, broomWitches, witches;
    } cases[] = {
        {0, 0, {1, 3}, 0, 1, 1}, {0, 1, {1, 3}, 0, 1, 1}, {0, 2, {6}, 1, 0, 0}, {0, 3, {}, 0, 0, 0},
        {1, 0, {1, 2, 3}, 0, 1, 2}, {1, 5, {1, 2, 3}, 0, 1, 2}, {1, 2, {6}, 1, 0, 0}, {2, 0, {3}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << "/" << c.counter);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        b.m_nPhase = c.phase;
        b.m_nSummonCounter = c.counter;
        b.Boss_Attack_SummonWitch();
        EXPECT_EQ(c.counter + 1, b.m_nSummonCounter) << "a summon of nobody counts too";
        std::vector<int> filled;
        for (int s = 0; s < Boss::SUMMON_SLOTS; ++s)
            if (b.SummonSlot(s))
                filled.push_back(s);
        EXPECT_EQ(c.slots, filled);
        EXPECT_EQ((size_t)c.chainWitches, a.all(Boss::CHAIN_WITCH_ID).size());
        EXPECT_EQ((size_t)c.broomWitches, a.all(Boss::BROOM_WITCH_ID).size());
        EXPECT_EQ((size_t)c.witches, a.all(Boss::WITCH_ID).size());
        // Each summoned one stands at the casting point of her place in the summon.
        for (int s : filled) {
            // A slot number holds the kind and the place together. Slot 3 is a broom witch at
            // place 0 and slot 1 a ground witch at place 1, so the pair in {1, 3} stands at
            // casting points 1 and 0. The height is left out of the comparison.
            const int j = s == Boss::CHAIN_SLOT ? 0 : s >= Boss::WITCH_SLOTS ? s - Boss::WITCH_SLOTS : s;
            EXPECT_NEAR(b.CastingPoint(j).X, b.SummonSlot(s)->m_vPosition.X, 1.0f) << s;
            EXPECT_NEAR(b.CastingPoint(j).Z, b.SummonSlot(s)->m_vPosition.Z, 1.0f) << s;
        }
        // They die one by one; the actors manager deletes them and each slot empties.
        for (int s : filled) {
            Retire(b.SummonSlot(s));
            a.frames(2);
            EXPECT_EQ(nullptr, b.SummonSlot(s));
        }
    }
}

TEST(VillainBoss, HisBroomAndGroundWitchesFreeTheirSlotsAsTheirDeathBeginsAndHeSummonsOn)
{
    struct Case {
        const char* name;
        int slot;
        // The cast to a reference throws on the wrong kind, so a slot that holds another kind of
        // witch fails the test at once.
        std::function<void(CActorBase*)> kill; // starts her death
    } const cases[] = {
        {"broom witch", Boss::WITCH_SLOTS + 0,
         [](CActorBase* a) { dynamic_cast<CEnemy_WitchBesom&>(*a).EnterState(CEnemy_WitchBesom::STATE_DYING); }},
        {"ground witch", 1,
         [](CActorBase* a) { dynamic_cast<CEnemy_Witch&>(*a).SetEnemyState(ENEMY_STATE_DIE, 1); }},
    };
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    b.m_nSummonCounter = 0;
    b.Boss_Attack_SummonWitch(); // a broom witch and a ground witch
    b.EnterState(Boss::STATE_WATCHING);
    std::vector<CActorBase*> dying;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActorBase* witch = b.SummonSlot(c.slot);
        ASSERT_NE(nullptr, witch);
        // No frame has passed when the slot is checked after this call: the slot empties in the
        // change of state itself, not when the manager deletes her.
        c.kill(witch);
        EXPECT_TRUE(witch->IsActivate()) << "her death flight has begun";
        EXPECT_EQ(nullptr, b.SummonSlot(c.slot)) << "her slot is free at once";
        dying.push_back(witch);
    }
    a.frames(1);
    EXPECT_EQ(Boss::STATE_SUMMON, b.m_nState) << "he summons again while they still fall";
    EXPECT_TRUE(dying[0]->IsActivate() || dying[1]->IsActivate());
    // They land and go (as their death flight would leave them) and the
    // actors manager deletes them: nothing of his points at them.
    for (CActorBase* d : dying)
        Retire(d);
    // Looks the dying witches up by address in the manager's lists and does not touch them,
    // because after a deletion their pointers can no longer be followed.
    auto listed = [&] {
        std::vector<CActorBase*> left = a.all(Boss::BROOM_WITCH_ID), witches = a.all(Boss::WITCH_ID);
        left.insert(left.end(), witches.begin(), witches.end());
        return std::count_if(dying.begin(), dying.end(),
                             [&](CActorBase* d) { return std::find(left.begin(), left.end(), d) != left.end(); });
    };
    for (int i = 0; i < 10 && listed() > 0; ++i) {
        w.actors().UpdateTempActors(a.ms());
        w.now += (unsigned)a.ms();
    }
    EXPECT_EQ(0, listed());
    for (int s = 0; s < Boss::SUMMON_SLOTS; ++s)
        EXPECT_EQ(nullptr, b.SummonSlot(s)) << s;
}

TEST(VillainBoss, HisShackleWitchDyingFreesHerSlotAndLeavesHerShacklesAsHisChain)
{
    using ShackleWitch = CEnemy_WitchChain;
    struct Case {
        const char* name;
        bool inHisSlot; // the witch who dies is the one his chain slot holds
        int state;      // how she dies
        bool swung;     // swung round the hero before she flies off
    } const cases[] = {
        {"killed", true, ShackleWitch::STATE_DYING, false},
        {"flung off her swing", true, ShackleWitch::STATE_FLYING, true},
        {"another summoned witch killed", false, ShackleWitch::STATE_DYING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        b.m_nPhase = 0;
        b.m_nSummonCounter = 2;
        b.Boss_Attack_SummonWitch();
        ShackleWitch* held = dynamic_cast<ShackleWitch*>(b.SummonSlot(Boss::CHAIN_SLOT));
        ASSERT_NE(nullptr, held) << "summoned through her own InitForCreate";
        EXPECT_EQ(1, held->m_bSummoned);
        ShackleWitch* dying = held;
        if (!c.inHisSlot) {
            // A chain witch that no slot holds, while the one in his slot is still there. Her
            // death has to leave the slot filled, which shows that a slot is emptied by who dies
            // and not by what kind she is.
            dying = dynamic_cast<ShackleWitch*>(w.actors().CreateTempActor(Boss::CHAIN_WITCH_ID));
            ASSERT_NE(nullptr, dying);
            vector3df at(500, 0, 500);
            dying->InitForCreate(600, 0, 0, at);
        }
        dying->m_pTarget = w.hero;
        const vector3df swingStart(1000, 300, -1000);
        dying->m_vPosition = swingStart;
        if (c.swung) {
            dying->EnterState(ShackleWitch::STATE_SWUNG);
            // Entering the swing remembers where she stood; she is then carried across the arena,
            // so that the place where the swing began and the place where she dies are far apart
            // and the chain can be matched to one of them.
            dying->m_vPosition.set(-1500, 700, 1500);
        }
        const vector3df lastAt = dying->m_vPosition;
        EXPECT_TRUE(a.all(Boss::CHAIN_ID).empty());
        float away[3] = {1, 0, 0};
        dying->EnterState(c.state, away);

        EXPECT_EQ(c.inHisSlot ? nullptr : held, b.SummonSlot(Boss::CHAIN_SLOT));
        std::vector<CActor_WeaponChain*> chains = a.all<CActor_WeaponChain>(Boss::CHAIN_ID);
        ASSERT_EQ(1u, chains.size());
        EXPECT_EQ(&b, chains[0]->m_pBoss.Get()) << "bound to him";
        // After a swing the chain lies where she stood before it, at (1000, 50, -1000), not under
        // her at (-1500, 700, 1500). Without one it lies below the place of her death.
        const vector3df lies = c.swung ? swingStart : lastAt;
        EXPECT_EQ(vector3df(lies.X, 50, lies.Z), chains[0]->m_vPosition) << "50 above the ground";
    }
}

TEST(VillainBoss, TheSummonStateAnnouncesAt1000MsAndSummonsAt4000Ms)
{
    InEachFrameMode([](World& w, Arena& a, const FrameMode& m) {
        Boss& b = *a.boss;
        b.EnterState(Boss::STATE_SUMMON);
        EXPECT_EQ(3, b.m_nCurAnimation);
        const int busy = w.busySprites(0, 124);
        int announced = -1, summoned = -1;
        for (int t = 0; t < 6000 && summoned < 0; t += (int)m.ms) {
            a.frames(1);
            // The flag is seen after the frame has run, so its time is t plus that frame. The
            // summon itself is read from the change to watching, by which time the flag is cleared
            // again.
            if (announced < 0 && b.m_bSummonEffectShown)
                announced = t + (int)m.ms;
            if (b.m_nState == Boss::STATE_WATCHING)
                summoned = t + (int)m.ms;
        }
        EXPECT_EQ(FirstPast(1000, m.ms), announced);
        EXPECT_EQ(FirstPast(4000, m.ms), summoned);
        EXPECT_EQ(0, b.m_bSummonEffectShown);
        EXPECT_EQ(1, b.m_nSummonCounter);
        EXPECT_NE(nullptr, b.SummonSlot(3));
        EXPECT_LE(busy, w.busySprites(0, 124));
    });
}

TEST(VillainBoss, WatchingWaitsForTheSummonsAndAPendingChainThenSummonsAgainOrBeginsTheNextPhase)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    // A counter of 2 brings the chain witch and goes on to 3, so this is the last summon of the
    // phase, and what is left to wait for is her and her chain.
    b.m_nSummonCounter = 2;
    b.Boss_Attack_SummonWitch(); // the chain witch
    b.EnterState(Boss::STATE_WATCHING);
    // Feathers every 6000 ms while he waits.
    a.frames((int)(6000 / a.ms()) + 1);
    EXPECT_EQ(4u, a.all(Boss::PLUME_ID).size());
    EXPECT_EQ(Boss::STATE_WATCHING, b.m_nState);

    // The chain witch dies and leaves her chain: a chain not yet spent holds him.
    CActor_WeaponChain* chain = dynamic_cast<CActor_WeaponChain*>(w.actors().CreateTempActor(Boss::CHAIN_ID));
    ASSERT_NE(nullptr, chain);
    Retire(b.SummonSlot(Boss::CHAIN_SLOT));
    a.frames(10);
    EXPECT_EQ(nullptr, b.SummonSlot(Boss::CHAIN_SLOT));
    EXPECT_EQ(Boss::STATE_WATCHING, b.m_nState) << "the chain lies there";
    // The hero carries it off: still pending.
    w.hero->heldWeapon = chain;
    // In state 7 the chain no longer holds him by lying there: once the hero lets go of it, a
    // single frame starts the next phase. So in between it is the hero's hold that keeps him
    // watching.
    chain->m_nState = 7;
    a.frames(2);
    EXPECT_EQ(Boss::STATE_WATCHING, b.m_nState) << "the hero holds a chain";
    w.hero->heldWeapon = nullptr;
    a.frames(1);
    EXPECT_EQ(Boss::STATE_ATTACK, b.m_nState) << "three summons done: phase 1 begins";
    EXPECT_EQ(1, b.m_nPhase);
    EXPECT_EQ(0, b.m_nSummonCounter);
    EXPECT_EQ(1, b.m_bFirstPause);
    EXPECT_EQ(1, b.m_nMagicOrFeathers);
    EXPECT_EQ(0, b.m_nAttackCounter);

    // With fewer than three summons he summons again.
    b.m_nSummonCounter = 1;
    b.EnterState(Boss::STATE_WATCHING);
    a.frames(1);
    EXPECT_EQ(Boss::STATE_SUMMON, b.m_nState);
}

TEST(VillainBoss, InPhaseOneWatchingAlternatesTheLightningWitchAndFeathers)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    b.m_nPhase = 1;
    // 1 stands for the witch's turn, and two turns bring it back to 1: first she is sent with
    // lightning and no feather flies, then the feathers come.
    b.m_nMagicOrFeathers = 1;
    b.m_nSummonCounter = 0;
    b.Boss_Attack_SummonWitch();
    b.EnterState(Boss::STATE_WATCHING);
    const int step = (int)(6000 / a.ms()) + 1;
    a.frames(step);
    EXPECT_EQ(CEnemy_WitchStandMagic::STATE_DESCEND, b.MagicWitch(0)->m_nState);
    EXPECT_EQ(CEnemy_WitchStandMagic::KIND_FLASH_BOLTS, b.MagicWitch(0)->m_nKind);
    EXPECT_EQ(b.CastingPoint(0), b.MagicWitch(0)->m_vPoint);
    EXPECT_EQ(18, b.m_nCurAnimation);
    EXPECT_EQ(0u, a.all(Boss::PLUME_ID).size());
    a.frames(step);
    EXPECT_EQ(4u, a.all(Boss::PLUME_ID).size());
    EXPECT_EQ(1, b.m_nMagicOrFeathers);
}

TEST(VillainBoss, PhaseTwoBeginsWithTheBigLightWhoseFirstFrameRunsTheScriptThenHeLandsAndTakesOff)
{
    InEachFrameMode([](World& w, Arena& a, const FrameMode& m) {
        Boss& b = *a.boss;
        b.m_nPhase = 1;
        // Three summons are done and no slot is filled, so the first frame of watching moves on to
        // phase two. Unlike phase one, which starts in the attack state, this one starts with the
        // big light at way point 5.
        b.m_nSummonCounter = 3;
        b.EnterState(Boss::STATE_WATCHING);
        a.frames(1);
        ASSERT_EQ(Boss::STATE_BIG_LIGHT, b.m_nState);
        EXPECT_EQ(2, b.m_nPhase);
        EXPECT_EQ(5, b.m_nCurWayPoint);
        EXPECT_FALSE(MarkerShown(b)) << "the script starts the ring this time";
        ASSERT_TRUE(a.until([&] { return b.m_nChaseState == Boss::CHASE_CIRCLE; }));
        a.frames(1);
        EXPECT_EQ(std::vector<int>{2}, a.events());
        EXPECT_EQ(0, b.m_bFirstPause);
        // The event list here just records what he asks of the level script, so the test plays the
        // script's part and gives the command that starts the ring.
        b.METHOD_ACTIVATE(2);
        ASSERT_TRUE(MarkerShown(b));
        EXPECT_EQ(b.CastingPoint(0), b.EleCircle()->m_pMarker->getPosition());

        // 4000 ms on, the three witches ring him with lightning; only the first casts.
        ASSERT_TRUE(a.until([&] { return b.m_nBigLightStep == 1; }));
        // The three witches get the same kind and duration over their own points, but the ring is
        // one: witch 0 alone has the cast flag set, and it fires over casting point 0.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(CEnemy_WitchStandMagic::KIND_ELECTRIC_RING, b.MagicWitch(k)->m_nKind);
            EXPECT_EQ(k == 0, b.MagicWitch(k)->m_bCast);
            EXPECT_EQ(5000.0f, b.MagicWitch(k)->m_fDuration);
            EXPECT_EQ(b.CastingPoint(k), b.MagicWitch(k)->m_vPoint);
        }
        // He sinks in steps to the ground, stays 4000 ms and takes off.
        bool ringFired = false;
        vector3df ringCentre;
        // The ring's firing state may have passed by the time a wait below ends, so it is sampled
        // on the frames of the waits as well, and the centre is kept from the first sample that
        // shows it.
        auto watchRing = [&] {
            if (b.EleCircle()->m_nState == CActor_EleCircle::STATE_FIRING && !ringFired) {
                ringFired = true;
                ringCentre = b.EleCircle()->m_vCentre;
            }
        };
        const float high = b.m_vPosition.Y;
        a.frames(2);
        watchRing();
        EXPECT_LT(b.m_vPosition.Y, high);
        ASSERT_TRUE(a.until([&] {
            watchRing();
            return b.m_nBigLightStep == 3;
        }));
        EXPECT_LT(b.m_vPosition.Y, 50.0f);
        const unsigned landed = w.now;
        ASSERT_TRUE(a.until([&] {
            watchRing();
            return b.m_nState == Boss::STATE_ATTACK;
        }));
        EXPECT_EQ(FirstPast(4000, m.ms), (int)(w.now - landed));
        EXPECT_EQ(Boss::CHASE_NEAR_SIDE, b.m_nChaseState);
        EXPECT_TRUE(ringFired) << "the first witch's ring";
        EXPECT_EQ(b.CastingPoint(0), ringCentre);
    });
}

TEST(VillainBoss, TheChainLocksHimUntilHeBreaksAwayOrTheQuickTimeScriptRuns)
{
    struct Case {
        int phase;
        int message;
    } cases[] = {{0, 0}, {1, 3}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        b.m_nPhase = c.phase;
        b.EnterState(Boss::STATE_LOCKED);
        EXPECT_EQ(Boss::CHASE_STOPPED, b.m_nChaseState);
        EXPECT_EQ(4, b.m_nCurAnimation);
        EXPECT_EQ(1, b.CheckCurIfNearnest());
        EXPECT_TRUE(b.MoveByPull(vector3df(100, 0, 0)));
        EXPECT_FALSE(b.MoveByPull(vector3df(0, 10, 0)));
        b.StartQTEFlag();
        // The hero is kept out of state 1 for a hundred frames with the quick-time flag set. The
        // timer must stay at 0 meanwhile, or he could break away at 4000 ms before the script
        // starts.
        w.hero->state = 3;
        a.frames(100);
        EXPECT_TRUE(a.events().empty()) << "waits for the hero to stand";
        EXPECT_EQ(0.0f, b.m_fStateTimer);
        w.hero->state = 1;
        a.frames(1);
        EXPECT_EQ(std::vector<int>{c.message}, a.events());
        EXPECT_EQ(0, b.m_nQTEFlag);
        EXPECT_EQ(b.m_vPosition, b.m_vSavedBossPosition);
    }

    // Without the quick-time flag he breaks away after 4000 ms, back to his way point.
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    b.EnterState(Boss::STATE_LOCKED);
    // Cut down to whole frames, so this does not go past 4000 ms and he is still held; the one
    // frame more does, which pins the breakaway to a single frame.
    a.frames((int)(4000 / a.ms()));
    EXPECT_EQ(Boss::CHASE_STOPPED, b.m_nChaseState);
    a.frames(1);
    EXPECT_EQ(Boss::CHASE_NEAR_SIDE, b.m_nChaseState);
    ASSERT_TRUE(a.until([&] { return b.m_nState == Boss::STATE_WATCHING; }));
    EXPECT_EQ(Boss::CHASE_CIRCLE, b.m_nChaseState);
    EXPECT_EQ(0, b.m_bSummonEffectShown);
}

TEST(VillainBoss, HitsLandOnHisBodyOrHisPartsAndHurtHimButNotWhileHurtOrDying)
{
    struct Case {
        int part; // -1 the body
        int answer;
    } cases[] = {{-1, 1}, {Boss::BONE_L_HAND, 2}, {Boss::BONE_R_HAND, 3}, {Boss::BONE_PELVIS, 4},
                 {Boss::BONE_SPINE, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        const vector3df at = c.part < 0 ? b.m_vPosition + vector3df(0, 300, 0) : b.BonePosition(c.part);
        EXPECT_EQ(c.answer, a.strike(at, 30));
        EXPECT_EQ(470, b.m_nLife);
        EXPECT_EQ(Boss::STATE_HURT, b.m_nState);
        ASSERT_EQ(1u, w.chips().size());
        // A body hit shows its chip at a fixed offset, 250 up and 100 along z, and not at the
        // point struck; a hit on a part shows it at the bone.
        EXPECT_EQ(c.part < 0 ? b.m_vPosition + vector3df(0, 250, 100) : b.BonePosition(c.part), w.chips()[0]);
        EXPECT_EQ(0, a.strike(at, 30)) << "no hit while hurt";
        EXPECT_EQ(470, b.m_nLife);
        // The hurt state ends with its clip, so the second blow above was refused; one frame after
        // the clip is over he is back in the state he was hit in.
        a.endClip();
        a.frames(1);
        EXPECT_EQ(Boss::STATE_ATTACK, b.m_nState);
        EXPECT_EQ(0, a.strike(b.m_vPosition + vector3df(5000, 0, 0))) << "a miss";
    }

    // The hero's blows reach him through the actors manager's hit test.
    {
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        b.UpdateRotateAndPosition();
        const vector3df at = b.BonePosition(Boss::BONE_SPINE);
        zoz::core::aabbox3df box(at - vector3df(10, 10, 10), at + vector3df(10, 10, 10));
        ATTACK_PARAM blow;
        blow.damage = 25;
        blow.attacker = w.hero;
        EXPECT_EQ(1, w.actors().CheckAttckByAttackBox(&box, w.hero, &blow, nullptr, -1, -1));
        EXPECT_EQ(475, b.m_nLife);
        EXPECT_EQ(Boss::STATE_HURT, b.m_nState);
    }

    World w;
    GooseFigures figures;
    // A life of 20 and a blow of 20: damage equal to his life kills. He then goes straight to
    // dying, with no chip, and the defeat is counted on the blow itself.
    Arena a(w, 20);
    a.spawn();
    Boss& b = *a.boss;
    EXPECT_EQ(1, a.strike(b.m_vPosition + vector3df(0, 300, 0), 20));
    EXPECT_EQ(Boss::STATE_DIE, b.m_nState);
    EXPECT_TRUE(w.chips().empty());
    EXPECT_EQ(1, w.game->m_pGamePlay->m_nEnemyDefeated);
    EXPECT_EQ(0, a.strike(b.m_vPosition + vector3df(0, 300, 0), 20)) << "no hit while dying";
    EXPECT_EQ(1, w.game->m_pGamePlay->m_nEnemyDefeated);
}

TEST(VillainBoss, AHitDuringTheBigLightOrTheLockResumesItWithItsClocks)
{
    for (int state : {(int)Boss::STATE_BIG_LIGHT, (int)Boss::STATE_LOCKED}) {
        SCOPED_TRACE(state);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        b.EnterState(state);
        // These are planted after the entry so that they mark this run of the state: if he came
        // back by starting it over, they would be lost.
        b.m_nBigLightStep = 2;
        b.m_fStateTimer = 100.0f;
        const float clock = b.m_fBigLightClock = 700.0f;
        EXPECT_EQ(1, a.strike(b.m_vPosition + vector3df(0, 300, 0)));
        a.frames(3);
        EXPECT_EQ(100.0f + 3 * a.ms(), b.m_fStateTimer) << "the clock runs on while he is hurt";
        a.endClip();
        a.frames(1);
        EXPECT_EQ(state, b.m_nState);
        EXPECT_EQ(2, b.m_nBigLightStep);
        // The state may add its own frame to the timer as it resumes, so this is a lower bound,
        // while the big light's clock must not have moved.
        EXPECT_GE(b.m_fStateTimer, 100.0f + 3 * a.ms());
        EXPECT_EQ(clock, b.m_fBigLightClock);
    }
}

TEST(VillainBoss, HeFallsDeadToTheGroundRunsHisEndScriptAndLeavesWithEverythingHeHeld)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    // Command 4 takes 50 and command 5 takes 30: 500, 450, 420, with a chip for each.
    b.METHOD_ACTIVATE(4);
    EXPECT_EQ(450, b.m_nLife);
    b.METHOD_ACTIVATE(5);
    EXPECT_EQ(420, b.m_nLife);
    EXPECT_EQ(2u, w.chips().size());
    b.m_nLife = 30;
    // Here 30 - 30 leaves exactly 0. The command lowers the life and does not change the state, so
    // dying begins when his update sees it, unlike a blow, which starts it at once.
    b.METHOD_ACTIVATE(5);
    EXPECT_EQ(0, b.m_nLife);
    EXPECT_EQ(Boss::STATE_ATTACK, b.m_nState) << "caught by the next update";
    a.frames(1);
    EXPECT_EQ(Boss::STATE_DIE, b.m_nState);
    EXPECT_EQ(6, b.m_nCurAnimation);
    const vector3df at = b.m_vPosition;
    a.frames(5);
    EXPECT_EQ(at.X, b.m_vPosition.X) << "no flight while dying";
    EXPECT_LT(b.m_vPosition.Y, at.Y);
    EXPECT_TRUE(a.events().empty());
    a.endClip();
    ASSERT_TRUE(a.until([&] { return !a.events().empty(); }));
    EXPECT_EQ(0.0f, b.m_vPosition.Y) << "on the ground";
    EXPECT_EQ(std::vector<int>{1}, a.events());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FLASHELE_FINISHED, b.FlashBolt(i)->m_nState) << "bolts stopped for the script";

    // Kept now for the check below: the removal ends the ring, but it is deleted only when the
    // manager runs, so the pointer may be read until the next frames are run.
    CActor_EleCircle* ring = b.EleCircle();
    b.METHOD_ACTIVATE(1);
    EXPECT_EQ(Boss::STATE_REMOVED, b.m_nState);
    // The script runs inside his dying update, whose end must not take him
    // back into dying (a second death counted) now that he is gone.
    b.UpdateState();
    EXPECT_EQ(Boss::STATE_REMOVED, b.m_nState);
    EXPECT_FALSE(b.IsActivate());
    EXPECT_EQ(CActor_EleCircle::STATE_ENDED, ring->m_nState);
    EXPECT_EQ(nullptr, b.m_pPhysicsGeom);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(CEnemy_WitchStandMagic::STATE_GONE, b.MagicWitch(k)->m_nState);
    a.frames(3);
    EXPECT_EQ(nullptr, b.EleCircle());
    EXPECT_EQ(nullptr, b.FlashBolt(0));
    EXPECT_EQ(nullptr, b.MagicWitch(0));
    EXPECT_TRUE(a.all(Boss::MAGIC_WITCH_ID).empty());
}

TEST(VillainBoss, TheLevelScriptsCommandsHitTheHeroBombAndReturnToTheSavedPlaces)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    b.METHOD_ACTIVATE(3);
    ASSERT_EQ(1u, w.hero->hits.size());
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_EQ(0, w.hero->hits[0].kind);
    EXPECT_EQ(&b, w.hero->hits[0].attacker);

    b.METHOD_ACTIVATE(6);
    std::vector<CActor_BlackBall*> balls = a.all<CActor_BlackBall>(Boss::BLACK_BALL_ID);
    ASSERT_EQ(1u, balls.size());
    EXPECT_TRUE(balls[0]->m_bBomb);
    EXPECT_EQ(b.m_vPosition + vector3df(0, 1600, 0), balls[0]->m_vPosition) << "it falls from high over him";

    b.m_nPhase = 1;
    b.EnterState(Boss::STATE_LOCKED);
    b.StartQTEFlag();
    w.hero->state = 1;
    a.frames(1);
    const vector3df boss = b.m_vSavedBossPosition, hero = b.m_vSavedHeroPosition;
    EXPECT_EQ(w.hero->m_vPosition, hero);
    b.m_vPosition = vector3df(999, 999, 999);
    a.hero(vector3df(-999, 0, -999));
    const int yaw = b.m_nRotY;
    b.METHOD_ACTIVATE(0);
    EXPECT_EQ(boss, b.m_vPosition);
    EXPECT_EQ(hero, w.hero->m_vPosition);
    // He is turned half round, with the sum kept inside the 65536 of a full circle: a yaw of 40000
    // gives 72768, which wraps to 7232.
    EXPECT_EQ((yaw + 32768) & 0xFFFF, b.m_nRotY);
    EXPECT_EQ(4, b.m_nCurAnimation);
    b.METHOD_ACTIVATE(99);
    EXPECT_EQ(boss, b.m_vPosition);
}

TEST(VillainBoss, AStraightFlightEndsPastTheWayPointAndHeCirclesIt)
{
    for (int phase : {0, 2}) {
        SCOPED_TRACE(phase);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        b.m_nPhase = phase;
        b.m_vPosition = vector3df(-2000, 1500, -1000);
        b.m_nCurWayPoint = 1;
        b.SetChaseState(Boss::CHASE_STRAIGHT);
        const vector3df start = b.m_vChaseStart, dir = b.m_vChaseDir;
        // The leg is longer than the way to the point, by 300 or, in phase two, by 100, so he
        // flies past it before he circles; the direction is flat, so he keeps his height.
        const float overshoot = phase == 2 ? 100.0f : 300.0f;
        EXPECT_NEAR((b.m_WayPoints[1] - start).getLength() + overshoot, b.m_fChaseLength, 0.01f);
        EXPECT_NEAR(1.0f, dir.getLength(), 1e-5f);
        EXPECT_EQ(0.0f, dir.Y);
        ASSERT_TRUE(a.until([&] { return b.m_nChaseState == Boss::CHASE_CIRCLE; }, 200));
        EXPECT_EQ(1, b.m_nPrevWayPoint);
        EXPECT_EQ(1, b.m_nCurWayPoint);
        // The frame that reaches the leg's end puts him exactly there.
        b.m_vPosition = start;
        b.SetChaseState(Boss::CHASE_STRAIGHT);
        // One more frame takes the elapsed time to half the length plus 1 ms, which is past the
        // end of the leg. He must then be put on the end itself, since an unclamped step would
        // land beyond it.
        b.m_fChaseElapsed = b.m_fChaseLength / 2.0f - a.ms() + 1.0f;
        const int anim = b.m_nCurAnimation;
        b.SetCurrentAnimation(2, false); // throwing: the circling would stand still
        b.UpdateChaseState();
        EXPECT_EQ(Boss::CHASE_CIRCLE, b.m_nChaseState);
        EXPECT_NEAR(0.0f, (start + dir * b.m_fChaseLength - b.m_vPosition).getLength(), 0.01f)
            << "exactly the leg's end";
        b.SetCurrentAnimation(anim, true);
    }
}

TEST(VillainBoss, WhileThrowingHeStopsCirclingButKeepsTurningToTheHero)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    b.m_nRotY = 0;
    b.SetChaseState(Boss::CHASE_CIRCLE);
    b.SetCurrentAnimation(17, false);
    const vector3df at = b.m_vPosition;
    b.m_fFrameTime = a.ms();
    b.UpdateChaseState();
    EXPECT_EQ(at, b.m_vPosition);
    EXPECT_EQ(1500, std::abs(CVectorHelper::DegreeDiff(0, b.m_nRotY))) << "at most 1500 a frame";
    // Back in a clip that is no throw, the same call moves him, and he keeps his distance from the
    // way point to within 1: the step goes along the circle and not towards its centre.
    b.SetCurrentAnimation(0, true);
    b.UpdateChaseState();
    EXPECT_NE(at, b.m_vPosition);
    EXPECT_NEAR(b.m_WayPoints[b.m_nCurWayPoint].getDistanceFrom(at),
                b.m_WayPoints[b.m_nCurWayPoint].getDistanceFrom(b.m_vPosition), 1.0f)
        << "round his way point";
}

TEST(VillainBoss, TheTurnToANewWayPointAndTheFlightToItsNearSide)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    b.m_nPrevWayPoint = 0;
    b.m_nCurWayPoint = 1;
    b.m_nRotY = 0;
    b.SetChaseState(Boss::CHASE_TURN);
    // The turn aims along the way from point 0 to point 1, which runs in +x, and not at the hero.
    // It takes at most 2000 a frame and ends exactly on the target, not past it.
    const int target = CVectorHelper::DegreeFromCoordinate(2000, 0);
    int frames = 0;
    while (b.m_nChaseState == Boss::CHASE_TURN && frames < 100) {
        const int before = b.m_nRotY;
        b.UpdateChaseState();
        EXPECT_LE(std::abs(CVectorHelper::DegreeDiff(before, b.m_nRotY)), 2000);
        ++frames;
    }
    EXPECT_EQ(Boss::CHASE_STRAIGHT, b.m_nChaseState);
    EXPECT_EQ(target, b.m_nRotY);

    b.m_vPosition = vector3df(2000, 100, 4000);
    b.SetChaseState(Boss::CHASE_NEAR_SIDE);
    // The near side is the side he comes from: flying from z 4000 to a way point at z 2000, his
    // goal is 300 short of it, at z 2300, and the leg also climbs from 100 to 1500.
    const vector3df goal(2000, 1500, 2000 + 300);
    EXPECT_NEAR(0.0f, (b.m_vChaseStart + b.m_vChaseDir * b.m_fChaseLength - goal).getLength(), 0.01f);
    ASSERT_TRUE(a.until([&] { return b.m_nChaseState == Boss::CHASE_CIRCLE; }, 200));
    EXPECT_EQ(1, b.m_nPrevWayPoint);
}

TEST(VillainBoss, WithoutCirclingPointsOrInPhaseTwoHeKeepsHisWayPoint)
{
    World w;
    GooseFigures figures;
    // With three way points the three casting points use up the whole list and none is left to
    // circle. The search must still return, and he stays in his circling state.
    Arena a(w, 500, 3);
    a.spawn();
    Boss& b = *a.boss;
    EXPECT_EQ(3, b.m_nWayPointCount);
    EXPECT_EQ(1, b.CheckCurIfNearnest()) << "no point to circle: the search gives up";
    a.frames(50);
    EXPECT_EQ(Boss::CHASE_CIRCLE, b.m_nChaseState);

    World w2;
    GooseFigures figures2;
    Arena a2(w2);
    a2.spawn();
    a2.boss->m_nPhase = 2;
    a2.boss->m_nCurWayPoint = 2;
    a2.frames(100);
    EXPECT_EQ(2, a2.boss->m_nCurWayPoint);
    EXPECT_EQ(Boss::CHASE_CIRCLE, a2.boss->m_nChaseState);
    a2.boss->EnterState(Boss::STATE_DIE);
    EXPECT_EQ(1, a2.boss->CheckCurIfNearnest());
}

TEST(VillainBoss, EveryActorHeHoldsMayBeDeletedWhileHeHoldsIt)
{
    enum Held { SLOT, BOLT, RING, WITCH };
    // Each kind of held actor gets a world of its own, so the steps below start with just that one
    // missing and the others still there.
    for (Held held : {SLOT, BOLT, RING, WITCH}) {
        SCOPED_TRACE((int)held);
        World w;
        GooseFigures figures;
        Arena a(w);
        a.spawn();
        Boss& b = *a.boss;
        b.m_nSummonCounter = 2;
        b.Boss_Attack_SummonWitch();
        CActorBase* victim = held == SLOT    ? b.SummonSlot(Boss::CHAIN_SLOT)
                             : held == BOLT  ? (CActorBase*)b.FlashBolt(0)
                             : held == RING  ? (CActorBase*)b.EleCircle()
                                             : (CActorBase*)b.MagicWitch(0);
        ASSERT_NE(nullptr, victim);
        // Deleted by the manager once inactive.
        victim->SetActive(false);
        a.frames(2);
        EXPECT_EQ(nullptr, held == SLOT    ? b.SummonSlot(Boss::CHAIN_SLOT)
                           : held == BOLT  ? (CActorBase*)b.FlashBolt(0)
                           : held == RING  ? (CActorBase*)b.EleCircle()
                                           : (CActorBase*)b.MagicWitch(0));
        // Everything that reaches the held actors runs on without them.
        b.Load(nullptr, nullptr);
        b.METHOD_ACTIVATE(2);
        b.OnMessageCallback(0);
        b.m_nPhase = 2;
        // Counter 2 in phase two is a step that sends a magic witch, so the attack reaches for an
        // actor that may be gone and must still go on.
        b.m_nAttackCounter = 2;
        b.EnterState(Boss::STATE_ATTACK);
        a.frames((int)(3000 / a.ms()) + 2);
        b.EnterState(Boss::STATE_BIG_LIGHT);
        b.m_nChaseState = Boss::CHASE_CIRCLE;
        // With the circling reached and no first pause, the ring starts without waiting for the
        // script, and the 4000 ms that follow reach the step where the three witches are given
        // their lightning.
        b.m_bFirstPause = 0;
        a.frames((int)(4000 / a.ms()) + 2);
        b.METHOD_ACTIVATE(1);
        a.frames(3);
        EXPECT_EQ(Boss::STATE_REMOVED, b.m_nState);
    }
}

TEST(VillainBoss, HisRecordIsEmptyAndLoadingEndsTheFightsLeftovers)
{
    World w;
    GooseFigures figures;
    Arena a(w);
    a.spawn();
    Boss& b = *a.boss;
    w.actors().CreateTempActor(Boss::BLACK_HOLE_ID);
    // A size that Save has to overwrite: left untouched, 123 would fail the check.
    int size = 123;
    b.Save(nullptr, &size);
    EXPECT_EQ(0, size);

    // Remembered because loading stops the first four bolts and leaves the fifth as it was.
    const int fifthBolt = b.FlashBolt(4)->m_nState;
    w.actors().InitiaSavedStatusBuffer();
    w.actors().SaveStatus();
    // Changed after the save, so a value read back from the record would show: the phase would be
    // 0 again and the life 500.
    const int phase = b.m_nPhase = 1;
    const int life = b.m_nLife = 77;
    ASSERT_TRUE(w.actors().LoadStatus());
    EXPECT_EQ(phase, b.m_nPhase) << "nothing of his is read back";
    EXPECT_EQ(life, b.m_nLife);
    std::vector<CActor_BlackHole*> holes = a.all<CActor_BlackHole>(Boss::BLACK_HOLE_ID);
    ASSERT_EQ(1u, holes.size());
    EXPECT_EQ(BLACKHOLE_PAUSE, holes[0]->m_nState) << "the hole pauses";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i < 4 ? (int)FLASHELE_FINISHED : fifthBolt, b.FlashBolt(i)->m_nState) << i;
}

} // namespace villaintest
