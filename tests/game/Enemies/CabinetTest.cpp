// The cabinet: asleep until the hero comes near, then leg after leg along
// its way points, turning at each and walking and running in turn, in both
// frame modes; coins and fans of scissors while it runs; hurt and death; the
// end of an open chain; its blow's boxes; its save record.

#include "CritterStage.h"
#include "CEnemy_Cabinet.h"
#include "CEnemy_CabinetScissor.h"
#include "ITimelineController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace shacklewitchtest {
namespace {

using critterstest::Chain;
using critterstest::OnChain;
using critterstest::Stage;
using critterstest::kFrameModes;
using zoz::core::aabbox3df;
using zoz::core::vector3df;

const int kCabinet = 101;
const int kScissors = 9981;
// Goes into the sixth property of the record. A hero at 1000 is therefore near enough to wake the
// cabinet, while one at 8000 is not.
const int kWake = 1500;

/// A square of 2000 a side, closed (or open).
std::vector<fixtures::LevelWayPoint> square(bool closed = true)
{
    return Chain({{0, 0, 0}, {0, 0, 2000}, {2000, 0, 2000}, {2000, 0, 0}}, closed ? 0 : -1);
}

// Lays the floor, then places a cabinet at the origin with its life in property 0 and its wake
// distance in property 5. The stage holds the actor, so the reference is good only as long as the
// stage.
CEnemy_Cabinet& cabinet(Stage& s, int life = 30, const std::vector<fixtures::LevelWayPoint>& chain = square())
{
    s.floor();
    return s.watched<CEnemy_Cabinet>(OnChain(kCabinet, {0, 0, 0}, {life, 0, 0, 0, 0, kWake}), chain);
}

/// Frames until the state changes (at most limit), the clip ending with clipEnds.
int nextState(Stage& s, CEnemy_Cabinet& c, bool clipEnds = false, int limit = 2000)
{
    const int from = c.m_nState;
    for (int i = 0; i < limit && c.m_nState == from; ++i) {
        c.m_bAnimEnded = clipEnds ? 1 : 0;
        s.frames(c);
    }
    return c.m_nState;
}

TEST(Cabinet, ItWakesTurnsAndTravelsLegAfterLegWalkingAndRunningInTurnInBothFrameModes)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        CEnemy_Cabinet& c = cabinet(s);
        s.hero->m_vPosition.set(0, 0, 8000);
        s.frames(c, 3);
        EXPECT_EQ(CEnemy_Cabinet::STATE_ASLEEP, c.m_nState) << "the hero far";
        EXPECT_EQ(vector3df(0, 0, 0), c.m_vPosition);
        // Copied while the cabinet still sleeps, so the points of the first legs are at hand after
        // it has moved on to later ones.
        const vector3df legs[] = {c.m_vLegA, c.m_vLegB};
        struct Step {
            const char* situation;
            bool clipEnds;
            int next;
            int clip;
            int runToggle;
        };
        // The rows build on each other and must stay in this order. The toggle flips on entering
        // travel: 1 walks with clip 1, 0 runs with clip 6, and turning plays clip 0 without
        // touching it. Waking needs no clip end, hence the false in the first row.
        const Step steps[] = {
            {"the hero within the wake distance", false, CEnemy_Cabinet::STATE_TURN, 0, 0},
            {"turned to its first leg", true, CEnemy_Cabinet::STATE_TRAVEL, 1, 1},
            {"the first leg walked", true, CEnemy_Cabinet::STATE_TURN, 0, 1},
            {"turned to the second leg", true, CEnemy_Cabinet::STATE_TRAVEL, 6, 0},
            {"the second leg run", true, CEnemy_Cabinet::STATE_TURN, 0, 0},
            {"turned to the third", true, CEnemy_Cabinet::STATE_TRAVEL, 1, 1},
        };
        s.hero->m_vPosition.set(0, 0, 1000);
        for (const Step& st : steps) {
            EXPECT_EQ(st.next, nextState(s, c, st.clipEnds)) << st.situation;
            EXPECT_EQ(st.clip, c.m_nCurAnimation) << st.situation;
            EXPECT_EQ(st.runToggle, c.m_nRunToggle) << st.situation;
        }
        // It has walked the first leg and run the second to their ends.
        EXPECT_NEAR(2000.0f, (c.m_vParamStart - legs[1]).getLength(), 1.0f) << "the third leg starts at the corner";
        EXPECT_LT((c.m_vPosition - c.m_vParamStart).getLength(), 50.0f) << "where the second leg ended";
    }
}

TEST(Cabinet, RunningItShedsSevenCoinsAndThrowsAFanOfThreeScissorsEverySevenHundredMsAtANearHero)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        CEnemy_Cabinet& c = cabinet(s);
        s.hero->m_vPosition.set(0, 0, 1000);
        // Four changes of state lead to the first run: turn, walk, turn, run. No coin or scissor
        // has appeared by then, which shows that the walked leg sheds none.
        nextState(s, c);
        nextState(s, c, true); // walking
        nextState(s, c, true); // turning
        ASSERT_EQ(CEnemy_Cabinet::STATE_TRAVEL, nextState(s, c, true));
        ASSERT_EQ(0, c.m_nRunToggle) << "running";
        EXPECT_EQ(0, c.m_nCoins);
        EXPECT_EQ(0, s.temps(kScissors));
        // The hero keeps 1000 from it; a coin marks each volley.
        std::vector<unsigned> volleys;
        for (int i = 0; i < 2000 && c.m_nState == CEnemy_Cabinet::STATE_TRAVEL; ++i) {
            const vector3df at = c.m_vPosition;
            // The hero is moved along with the running cabinet, and the distance is worked out
            // again before the frame, so that the cabinet decides on 1000 and not on the distance
            // of the frame before.
            s.hero->m_vPosition = at + vector3df(1000, 0, 0);
            c.CalculateToHeroDistance();
            const int before = c.m_nCoins;
            c.m_bAnimEnded = 0;
            s.frames(c);
            if (c.m_nCoins == before)
                continue;
            volleys.push_back(s.now);
            // At least three, since scissors of an earlier volley may still be in flight.
            EXPECT_GE(s.temps(kScissors), 3) << "three scissors a volley";
            // The newest three: the hero's point and the same turned by a
            // third and two thirds of a turn about the cabinet.
            std::vector<vector3df> ends;
            // Searches from the end of the actor table, where the newest actors stand, and inserts
            // at the front, so that the three end up in the order they were thrown. The ends are
            // measured from the place the cabinet had before this frame's step.
            for (int a = s.actors().m_nActorCount - 1; a >= 0 && ends.size() < 3; --a)
                if (auto* pair = dynamic_cast<CEnemy_CabinetScissor*>(s.actors().m_ppActors[a]))
                    ends.insert(ends.begin(), pair->m_vEnd - at);
            ASSERT_EQ(3u, ends.size());
            for (const vector3df& e : ends) {
                EXPECT_NEAR(1000.0f, std::hypot(e.X, e.Z), 2.0f);
                EXPECT_NEAR(200.0f, e.Y, 1.0f);
            }
            // The hero lies at (1000, 0) in x and z. Turned by 120 and 240 degrees this gives x =
            // 1000 * cos(120°) = -500 for both others, with z near 866 and of opposite sign.
            EXPECT_NEAR(1000.0f, ends[0].X, 2.0f);
            EXPECT_NEAR(-500.0f, ends[1].X, 2.0f);
            EXPECT_NEAR(-500.0f, ends[2].X, 2.0f);
            EXPECT_NEAR(-ends[1].Z, ends[2].Z, 2.0f);
        }
        ASSERT_GE(volleys.size(), 3u) << "a run of about 3 s";
        for (size_t i = 1; i < volleys.size(); ++i) {
            // The clock is looked at once a frame, so a volley comes on the first frame past 700
            // ms and at most one frame late. With frames of 30 ms, for example, 23 of them make
            // 690 and the 24th throws at 720.
            EXPECT_GT(volleys[i] - volleys[i - 1], 700u);
            EXPECT_LE(volleys[i] - volleys[i - 1], 700u + (unsigned)s.ms());
        }
        // Each entry stands for a frame in which the count changed, so equal numbers mean that no
        // frame dropped two coins at once.
        EXPECT_EQ((int)volleys.size(), c.m_nCoins);
    }
}

TEST(Cabinet, TheEighthCoinIsNeverDroppedAndAFarHeroGetsNoScissors)
{
    Stage s;
    CEnemy_Cabinet& c = cabinet(s);
    s.hero->m_vPosition.set(0, 0, 3000);
    // Ten calls against a limit of seven: the last three must neither raise the count nor hand out
    // an award.
    for (int i = 0; i < 10; ++i)
        c.AddAwardBonus();
    EXPECT_EQ(7, c.m_nCoins);
    EXPECT_EQ(7, (int)s.awards().size());
    for (int kind : s.awards())
        EXPECT_EQ(0, kind) << "coins";

    // Running with the hero beyond 2000: the clock brings coins but no volley.
    Stage t;
    CEnemy_Cabinet& d = cabinet(t);
    t.hero->m_vPosition.set(0, 0, 1000);
    nextState(t, d);
    nextState(t, d, true);
    nextState(t, d, true);
    ASSERT_EQ(CEnemy_Cabinet::STATE_TRAVEL, nextState(t, d, true));
    // Twenty frames have to span more than 700 ms for the first coin to fall. The hero is set 2100
    // away before each one, as the cabinet would otherwise run nearer to him or further off.
    for (int i = 0; i < 20; ++i) {
        t.hero->m_vPosition = d.m_vPosition + vector3df(0, 0, 2100);
        d.CalculateToHeroDistance();
        t.frames(d);
    }
    EXPECT_GT(d.m_nCoins, 0);
    EXPECT_EQ(0, t.temps(kScissors));
}

TEST(Cabinet, OutOfViewItStandsStillAndInItsFirstThreeHundredMsOfHurtItIgnoresHits)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        CEnemy_Cabinet& c = cabinet(s, 25);
        s.hero->m_vPosition.set(0, 0, 1000);
        nextState(s, c);
        ASSERT_EQ(CEnemy_Cabinet::STATE_TRAVEL, nextState(s, c, true));
        s.frames(c, 3);
        const vector3df at = c.m_vPosition;
        s.seen = 0;
        s.frames(c); // the camera loses it at the end of this frame
        // Taken after the frame in which the view was lost, because the cabinet still moved during
        // that one. The twenty frames that follow must not add to it.
        const vector3df hidden = c.m_vPosition;
        s.frames(c, 20);
        EXPECT_FALSE(c.IsVisiable());
        EXPECT_EQ(hidden, c.m_vPosition) << "an unseen cabinet stands still";
        EXPECT_EQ(CEnemy_Cabinet::STATE_TRAVEL, c.m_nState);
        s.seen = 1;
        // One frame for the camera to find the cabinet again, and one more for it to move.
        s.frames(c, 2);
        EXPECT_NE(at, c.m_vPosition);

        const int pace = c.m_nRunToggle;
        ATTACK_PARAM hit;
        hit.damage = 10;
        EXPECT_TRUE(c.BeAttacked(&hit));
        EXPECT_EQ(CEnemy_Cabinet::STATE_HURT, c.m_nState);
        EXPECT_EQ(15, c.m_nLife);
        EXPECT_EQ(15, c.Property(0));
        EXPECT_EQ(3, c.m_nCurAnimation);
        int frames = 0;
        // Counts the frames for which hits are refused, with a cap in case they stay refused. The
        // time grows in whole frames, so the count is rounded up: 300 ms at 30 ms a frame is 10
        // frames.
        while (!c.IsAttackAble(0) && frames < 100) {
            c.m_bAnimEnded = 0;
            s.frames(c);
            ++frames;
        }
        EXPECT_EQ((int)std::ceil(300.0f / s.ms()), frames);
        EXPECT_EQ(CEnemy_Cabinet::STATE_TRAVEL, nextState(s, c, true));
        EXPECT_NE(pace, c.m_nRunToggle) << "the pace flips on the restart";

        // More than the 15 that are left, so the life has to stop at 0 and not fall to -85.
        hit.damage = 100;
        EXPECT_TRUE(c.BeAttacked(&hit));
        EXPECT_EQ(CEnemy_Cabinet::STATE_DYING, c.m_nState);
        EXPECT_EQ(0, c.m_nLife);
        EXPECT_FALSE(c.IsAttackAble(0));
        // Read while the cabinet is still dying: the defeat is counted when the dying clip ends
        // and the cabinet is gone, not with the blow.
        const int defeated = s.taken()[0];
        EXPECT_EQ(CEnemy_Cabinet::STATE_GONE, nextState(s, c, true));
        EXPECT_FALSE(c.IsActivate());
        EXPECT_EQ(defeated + 1, s.taken()[0]);
        EXPECT_EQ(ENEMY_STATE_DISAPPEAR, c.m_nEnemyState);
    }
}

TEST(Cabinet, AtTheEndOfAnOpenChainOrWithoutAWayPointItStandsStill)
{
    struct Case {
        const char* name;
        std::vector<fixtures::LevelWayPoint> chain;
        int wayPoint;
    };
    // Three ways to have no next point: after two legs, at once, and with no chain at all. Each
    // must end in the turning state with speed 0 instead of travelling towards a point that does
    // not exist.
    const Case cases[] = {
        {"an open chain of two legs", Chain({{0, 0, 0}, {0, 0, 1000}, {1000, 0, 1000}}), 0},
        {"a way point without a link", Chain({{0, 0, 0}}), 0},
        {"no way point", {}, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Stage s;
        s.floor();
        fixtures::LevelActor r = OnChain(kCabinet, {0, 0, 0}, {30, 0, 0, 0, 0, kWake});
        r.wayPoint = k.wayPoint;
        CEnemy_Cabinet& c = s.watched<CEnemy_Cabinet>(r, k.chain);
        for (int i = 0; i < 600; ++i) {
            // Keeps the hero inside the wake distance and every clip ended, so that nothing but
            // the lack of a next point can hold the cabinet still.
            s.hero->m_vPosition = c.m_vPosition + vector3df(500, 0, 0);
            c.m_bAnimEnded = 1;
            s.frames(c);
        }
        EXPECT_EQ(CEnemy_Cabinet::STATE_TURN, c.m_nState) << "standing at its last point";
        EXPECT_EQ(0, c.m_nSpeed);
        const vector3df at = c.m_vPosition;
        s.frames(c, 30);
        EXPECT_EQ(at, c.m_vPosition);
    }
}

TEST(Cabinet, ItsBlowsBoxesRunOverFrames102To112)
{
    EXPECT_EQ(vector3df(7.25991f, 174.32201f, 176.49899f), Enemy_Cabinet_ATTACK_POSITION(0));
    EXPECT_EQ(vector3df(3.06099f, 174.32201f, 177.80099f), Enemy_Cabinet_ATTACK_POSITION(10));
    EXPECT_EQ(vector3df(0.931888f, 0.468464f, 0.931888f), Enemy_Cabinet_ATTACK_SCALE(5));
    Stage s;
    CEnemy_Cabinet& c = cabinet(s);
    ASSERT_NE(nullptr, c.m_pTimeline);
    c.m_vPosition.set(100, 0, 100);
    c.m_nRotY = 0x8000; // a whole turn with the half turn: unturned
    struct Case {
        int timeMs;
        bool box;
        vector3df centre;
    };
    // At 30 frames a second 3400 ms is frame 102, the first entry. 3717 ms is 111.51 and gives
    // entry 10, so times go to the nearest frame; cutting down would give the entry before. 3366
    // ms counts as frame 101 and 3750 ms as 113, both outside the blow.
    const Case cases[] = {
        {3366, false, {}},
        {3400, true, {7.25991f, 174.32201f, 176.49899f}},
        {3700, true, {3.17856f, 174.32201f, 177.78f}},
        {3717, true, {3.06099f, 174.32201f, 177.80099f}},
        {3750, false, {}},
    };
    for (const Case& k : cases) {
        c.m_pTimeline->jumpTo(k.timeMs);
        aabbox3df* box = c.GetAttackBox();
        ASSERT_EQ(k.box, box != nullptr) << k.timeMs;
        if (!box)
            continue;
        const vector3df centre = box->getCenter() - c.m_vPosition;
        EXPECT_NEAR(k.centre.X, centre.X, 1e-2f);
        EXPECT_NEAR(k.centre.Y, centre.Y, 1e-2f);
        EXPECT_NEAR(k.centre.Z, centre.Z, 1e-2f);
        // The half width of 68.4085 is scaled to 63.75, which makes the box about 127.5 wide. In z
        // it reaches 70 further on both sides, about 267.5 in all.
        EXPECT_NEAR(2 * 68.4085f * 0.931888f, box->MaxEdge.X - box->MinEdge.X, 1e-2f);
        EXPECT_NEAR(2 * (68.4085f * 0.931888f + 70.0f), box->MaxEdge.Z - box->MinEdge.Z, 1e-2f);
    }
    aabbox3df* body = c.GetBeAttackBox();
    // The body is 120 to each side of the cabinet, which stands at (100, 100), and 400 high.
    EXPECT_EQ(vector3df(-20, 0, -20), body->MinEdge);
    EXPECT_EQ(vector3df(220, 400, 220), body->MaxEdge);

    c.m_fDistanceToHero = 5000;
    s.hero->m_vPosition = c.m_vPosition + vector3df(0, 100, 176);
    // The clip still stands at 3750 ms, where no box is out, so the answer comes from going
    // through the table and not from the current frame. It is the index of an entry that reaches
    // the hero, or -1 when none does.
    EXPECT_EQ(0, c.CheckAttackTo(s.hero)) << "the first entry reaches him";
    s.hero->m_vPosition = c.m_vPosition + vector3df(0, 0, 3000);
    EXPECT_EQ(-1, c.CheckAttackTo(s.hero));
}

TEST(Cabinet, ItsRecordKeepsOnlyTheLifeAndADeadCabinetStaysDead)
{
    Stage s;
    CEnemy_Cabinet& c = cabinet(s, 30);
    int size = 0;
    // Without a buffer Save just reports the size that a record needs.
    c.Save(nullptr, &size);
    EXPECT_EQ(20, size);
    c.m_nLife = 12;
    c.m_vPosition.set(5, 6, 7);
    unsigned char record[20];
    c.Save(record, &size);
    // The life fills the first four bytes and the others stay 0, although the position was set to
    // (5, 6, 7) just before.
    const unsigned char expected[20] = {12, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, record, 20)) << "no position is kept";

    // Disturbs what the record does not hold, to show that Load starts the cabinet over: awake or
    // gone, it sleeps again with no coins shed, and its wake distance is still the level's.
    c.m_nCoins = 5;
    c.m_nState = CEnemy_Cabinet::STATE_GONE;
    c.SetActive(false);
    c.Load(record, &size);
    EXPECT_TRUE(c.IsActivate());
    EXPECT_EQ(12, c.m_nLife);
    EXPECT_EQ(12, c.Property(0));
    EXPECT_EQ(0, c.m_nCoins);
    EXPECT_EQ(CEnemy_Cabinet::STATE_ASLEEP, c.m_nState);
    EXPECT_EQ(kWake, c.m_nWakeDistance);
    unsigned char again[20];
    c.Save(again, &size);
    EXPECT_EQ(0, std::memcmp(record, again, 20)) << "Save -> Load -> Save";

    // A saved life of 0 is a dead cabinet, which Load leaves inactive and out of sight.
    record[0] = 0;
    c.Load(record, &size);
    EXPECT_FALSE(c.IsActivate());
    EXPECT_FALSE(c.IsVisiable());
    EXPECT_EQ(0, c.m_nLife);
    // One byte less than a record needs. Load reports this by setting the size to -1.
    int shortSize = 19;
    c.Load(record, &shortSize);
    EXPECT_EQ(-1, shortSize);
}

TEST(Cabinet, DuringACinematicTheGiftRingPlaysRoundIt)
{
    Stage s;
    CEnemy_Cabinet& c = cabinet(s);
    c.SetEffect(1, true);
    EXPECT_EQ(0, c.m_bRingOn) << "only kind 0";
    c.SetEffect(0, false);
    EXPECT_EQ(0, c.m_bRingOn);
    c.m_vPosition.set(300.7f, 10, -40.2f);
    c.SetEffect(0, true);
    EXPECT_EQ(1, c.m_bRingOn);
    EXPECT_TRUE(c.m_pRing->IsRunning());
    // The ring is placed at whole coordinates cut towards zero: 300.7 becomes 300, and -40.2
    // becomes -40 rather than -41.
    EXPECT_EQ(vector3df(300, 10, -40), c.m_pRing->m_vPosition);
}

} // namespace
} // namespace shacklewitchtest
