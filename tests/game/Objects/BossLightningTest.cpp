// The bosses' lightning, net and dark magic: the lightning flash aimed at
// the hero, the ring of flashes, the electric net's diagonals and power,
// the black ball and the black hole, and the pointers they hold to actors
// that the actors manager deletes.

#include "CActor_BlackBall.h"
#include "CActor_EleNet.h"
#include "CActor_FlashEle.h"
#include "CActorClasses.h"
#include "CCinematicManager.h"
#include "CVectorHelper.h"
#include "ObjectTestWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace bossflashtest {

using namespace objecttest;

// Spawns an actor through the manager by its id and casts it to the expected class, so an id
// mapped to another class shows up as null. EXPECT is used because gtest's ASSERT macros only work
// in functions returning void. The tests don't delete the result: it leaves when it is deactivated
// and stage frames run.
template <class T>
T* Make(World& w, int id)
{
    T* actor = dynamic_cast<T*>(w.actors().CreateTempActor(id));
    EXPECT_NE(nullptr, actor);
    return actor;
}

// Distance in the ground plane, with Y left out. Ring flashes change height while they slide, and
// their radius must not change with it.
float Horizontal(const vector3df& a, const vector3df& b)
{
    return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Z - b.Z) * (a.Z - b.Z));
}

/// Whoever strikes a net.
class Striker : public CActorBase {
};

// Moves the hero's position, ground point and body height together, so the code under test can't
// read a stale one. The ground point is set to the same spot even when he hangs in the air.
void HeroAt(World& w, vector3df at)
{
    w.hero->m_vPosition = at;
    w.hero->groundPoint = at;
    w.hero->bodyHeight = at.Y;
}

// ---------------------------------------------------------------------------
// Lightning flash

TEST(LightningFlash, AStrikeAtTheHeroWarnsOnTheGroundSlidesDownAndHurtsHimInBothFrameModes)
{
    struct Case {
        float ms;
        /// Updates in the delay and the warning states (each ends once its
        /// timer is above 1000 ms), and updates of the slide that hit him.
        int delayUpdates, warningUpdates, hits;
    };
    // The slide moves A down 600 a 1/15 s; the bolt (4000 long) touches the
    // hero's box (y 300..700) until A has passed below his feet.
    for (Case c : {Case{60.0f, 17, 17, 7}, Case{30.0f, 34, 34, 14}}) {
        SCOPED_TRACE(c.ms);
        // The frame mode given to World goes with the frame length passed to frame(): mode 1 with
        // 30 ms, mode 0 with 60 ms. Later tests use the same pairing.
        World w(c.ms == 30.0f ? 1 : 0);
        w.floor();
        // In the air over a floor at 0: the marker sits on the floor, not at his feet.
        HeroAt(w, {500, 300, 200});
        auto* flash = Make<CActor_FlashEle>(w, 10001);
        // The model list is compared whole, so both the set of files and their loading order
        // count.
        EXPECT_EQ((std::vector<std::string>{"Actors/chest_hint2.bdae", "Actors/eff_light2.bdae",
                                             "Actors/eff_light_d.bdae"}),
                  w.models);
        EXPECT_EQ(vector3df(0.5f, 0.5f, 0.5f), flash->m_Marker.pNode->getScale());
        // The two points given here are not where this type strikes. The warning aims at the hero
        // instead: A is 4000 above him and B is at his position. The two 1000s are the delay and
        // warning times in milliseconds.
        flash->Active_Init({0, 1000, 0}, {0, 0, 0}, 1000, 1000, FLASHELE_TYPE_HERO);
        EXPECT_EQ(FLASHELE_DELAY, flash->m_nState);
        std::vector<int> states;
        int hitsAt = -1, burstAt = -1;
        // The cap of 200 updates turns a flash that gets stuck into a failed check instead of an
        // endless loop. The state is recorded after the update, so an update that changes state
        // counts for the state it enters.
        for (int u = 0; u < 200 && flash->m_nState != FLASHELE_FINISHED; ++u) {
            World::frame(*flash, c.ms);
            states.push_back(flash->m_nState);
            // Only the first update with the ground effect is kept, and likewise the first with a
            // hit, so the two indices can be compared after the loop.
            if (burstAt < 0 && flash->m_bGroundEffect)
                burstAt = u;
            if (hitsAt < 0 && !w.hero->hits.empty())
                hitsAt = u;
            if (flash->m_nState == FLASHELE_WARNING) {
                EXPECT_EQ(vector3df(500, 4300, 200), flash->m_vA) << "aimed where the hero is";
                EXPECT_EQ(vector3df(500, 300, 200), flash->m_vB);
                EXPECT_EQ(vector3df(500, 0, 200), flash->m_Marker.pNode->getPosition());
                EXPECT_TRUE(flash->m_Marker.pNode->isVisible());
            }
        }
        const auto count = [&](int s) { return (int)std::count(states.begin(), states.end(), s); };
        // At 60 ms, 16 updates reach 960 ms and the 17th reaches 1020, above 1000. That 17th
        // update is recorded as a warning, which leaves 16 delays. At 30 ms the change comes at
        // update 34, which leaves 33.
        EXPECT_EQ(c.delayUpdates - 1, count(FLASHELE_DELAY)) << "the last delay update enters the warning";
        // The count still comes to the full number: it gains the update that entered the warning
        // and loses the one that left it for the slide.
        EXPECT_EQ(c.warningUpdates, count(FLASHELE_WARNING));
        EXPECT_EQ(FLASHELE_FINISHED, states.back());
        // A and B are 4000 apart, and 4000 / 800 = 5, the same 800 units per unit of scale that
        // the net's bolts are checked with. The length goes into the bolt's Z scale.
        EXPECT_FLOAT_EQ(5.0f, flash->m_fLength);
        EXPECT_EQ(vector3df(4, 4, 5), flash->m_Bolt.pNode->getScale());
        // At 60 ms A drops 540 an update from 4300: after seven updates it is at 520, still above
        // his feet at 300, and after eight it is at -20. At 30 ms it drops 270, so update 14 also
        // ends at 520 and update 15 at 250. Total damage thus depends on the frame length, here 7
        // hits against 14.
        ASSERT_EQ((size_t)c.hits, w.hero->hits.size());
        for (const ATTACK_PARAM& hit : w.hero->hits) {
            EXPECT_EQ(10, hit.damage);
            EXPECT_EQ(0, hit.kind);
            EXPECT_EQ(flash, hit.attacker);
        }
        EXPECT_EQ(hitsAt, burstAt) << "the burst starts with the first slide update";
        EXPECT_EQ(vector3df(500, 300, 200), flash->m_Burst.pNode->getPosition());
        EXPECT_FALSE(flash->m_Bolt.pNode->isVisible());
        EXPECT_TRUE(flash->IsActivate()) << "a finished flash waits for its owner";
        // Deactivating only clears the active flag at once. The manager drops the actor during the
        // stage frames that follow, so flash must not be used after them.
        flash->DeActive_Actor();
        EXPECT_FALSE(flash->IsActivate());
        w.stageFrame();
        w.stageFrame();
        EXPECT_TRUE(Spawned<CActor_FlashEle>(w).empty());
    }
}

TEST(LightningFlash, WithoutGroundTheMarkerSitsAtTheFootAndNoBurstStarts)
{
    // No floor is loaded here, which is the whole point of the case: the ground search finds
    // nothing, and the marker falls back to B's height of 300.
    World w;
    HeroAt(w, {0, 300, 0});
    auto* flash = Make<CActor_FlashEle>(w, 10001);
    // With both times at 0, one update is enough to end the delay and one to end the warning,
    // since 60 ms is already above 0.
    flash->Active_Init({0, 0, 0}, {0, 0, 0}, 0, 0, FLASHELE_TYPE_HERO);
    for (int u = 0; u < 40 && flash->m_nState != FLASHELE_FINISHED; ++u) {
        World::frame(*flash);
        if (flash->m_nState == FLASHELE_WARNING) {
            EXPECT_EQ(vector3df(0, 300, 0), flash->m_Marker.pNode->getPosition());
        }
    }
    EXPECT_EQ(FLASHELE_FINISHED, flash->m_nState);
    EXPECT_FALSE(flash->m_bGroundEffect);
    // The missing ground only costs the burst. The bolt still slides and hurts.
    EXPECT_FALSE(w.hero->hits.empty());
}

TEST(LightningFlash, ARingFlashHurtsForThirtyBelowThreeHundredUnitsOfItsAxis)
{
    struct Case {
        float ms;
        float distance;
        int hits;
    };
    // A 2000 above B slides 600 a 1/15 s until it has passed below B.
    const Case cases[] = {{60, 299, 4}, {60, 300, 0}, {30, 299, 8}, {30, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ms << " ms, " << c.distance);
        World w(c.ms == 30.0f ? 1 : 0);
        w.floor();
        // The factors 0.6 and 0.8 put the hero exactly c.distance from the axis, off both the X
        // and Z directions: for 300 the offsets are 180 and 240. The axis stands at X 1000, so a
        // distance measured from the origin would fail.
        HeroAt(w, {1000 + c.distance * 0.6f, 0, c.distance * 0.8f});
        auto* flash = Make<CActor_FlashEle>(w, 10001);
        flash->Active_Init({1000, 2000, 0}, {1000, 0, 0}, 500, 500, FLASHELE_TYPE_RING);
        // Unlike the hero type, a ring flash does not start its delay on its own. It rests until
        // its owner puts it into the warning state, as the next line does by hand.
        EXPECT_EQ(FLASHELE_IDLE, flash->m_nState);
        flash->EnterState(FLASHELE_WARNING);
        int updates = 0;
        // A ring flash ends in the state it started from, so the loop waits for idle to come back.
        // At 60 ms that takes 9 updates of warning (540 ms, above 500) and 4 of slide.
        while (flash->m_nState != FLASHELE_IDLE && updates < 100) {
            World::frame(*flash, c.ms);
            ++updates;
        }
        EXPECT_EQ(FLASHELE_IDLE, flash->m_nState) << "a ring flash rests for its ring";
        // From 2000, steps of 540 give 1460, 920, 380 and -160: four updates, the last one below
        // B, and each of them hurts. Steps of 270 pass B at the eighth update, also at -160. At a
        // distance of exactly 300 nothing hits, so the limit itself is outside.
        ASSERT_EQ((size_t)c.hits, w.hero->hits.size());
        for (const ATTACK_PARAM& hit : w.hero->hits)
            EXPECT_EQ(30, hit.damage);
        EXPECT_FLOAT_EQ(5.0f, flash->m_fWidth) << "wider after its first strike";
    }
}

TEST(LightningFlash, ARisingBoltClimbsFromTwoHundredBelowAndFinishesAboveItsFoot)
{
    for (float ms : {30.0f, 60.0f}) {
        SCOPED_TRACE(ms);
        World w;
        HeroAt(w, {0, 0, 0});
        auto* flash = Make<CActor_FlashEle>(w, 10001);
        flash->Active_Init({0, 0, 0}, {0, 0, 0}, 0, 0, FLASHELE_TYPE_RISE);
        EXPECT_EQ(FLASHELE_RISE, flash->m_nState);
        EXPECT_EQ(vector3df(3, 1, 3), flash->m_Bolt.pNode->getScale());
        int updates = 0;
        // At 60 ms the bolt climbs 90 an update from -200: two updates leave it at -20 and the
        // third puts it at 70. At 30 ms it climbs 45, so four updates leave it at -20 and the
        // fifth puts it at 25.
        while (flash->m_nState == FLASHELE_RISE && updates < 100) {
            World::frame(*flash, ms);
            ++updates;
        }
        // 100 a 1/15 s: 200 + a step to be above.
        EXPECT_EQ(ms == 60.0f ? 3 : 5, updates);
        EXPECT_EQ(FLASHELE_FINISHED, flash->m_nState);
        EXPECT_TRUE(w.hero->hits.empty()) << "a rising bolt does not hurt";
    }
}

TEST(LightningFlash, ItStandsStillWhileACinematicRuns)
{
    World w;
    HeroAt(w, {0, 0, 0});
    auto* flash = Make<CActor_FlashEle>(w, 10001);
    flash->Active_Init({0, 0, 0}, {0, 0, 0}, 100, 100, FLASHELE_TYPE_HERO);
    w.ai->m_pCinematicManager->m_bRunning = true;
    for (int u = 0; u < 10; ++u)
        World::frame(*flash);
    EXPECT_EQ(FLASHELE_DELAY, flash->m_nState);
    // The timer itself is frozen, not just the state change. Otherwise the 600 ms spent in the
    // cinematic would end the 100 ms delay on the first update afterwards.
    EXPECT_EQ(0, flash->m_nTimer);
    w.ai->m_pCinematicManager->m_bRunning = false;
    // Two updates are needed: the first brings the timer to 60 ms, the second to 120, which is
    // above 100.
    World::frame(*flash);
    World::frame(*flash);
    EXPECT_EQ(FLASHELE_WARNING, flash->m_nState);
}

// ---------------------------------------------------------------------------
// Ring of flashes

TEST(LightningRing, FiresRingsFourHundredFurtherOutUntilTheFifthRoundInBothFrameModes)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        // The hero stands far outside the largest ring, so the firings can be followed without
        // hits. The check for no hits near the end relies on this.
        HeroAt(w, {50000, 0, 50000});
        const vector3df centre(1000, 0, -500);
        auto* circle = Make<CActor_EleCircle>(w, 10002);
        // Creating the circle also creates its flashes, 16 for each of the two rings. They are
        // separate actors in the manager, not parts of the circle.
        ASSERT_EQ(32u, Spawned<CActor_FlashEle>(w).size());
        EXPECT_EQ(std::string("Actors/chest_hint.bdae"), w.models.back());
        EXPECT_FALSE(circle->m_pMarker->isVisible());
        // StartEffect only shows the marker at the centre as an announcement. Active_Init then
        // hides it and lays out the rings.
        circle->StartEffect(centre);
        EXPECT_TRUE(circle->m_pMarker->isVisible());
        EXPECT_EQ(centre, circle->m_pMarker->getPosition());
        circle->Active_Init(centre, 1000);
        EXPECT_FALSE(circle->m_pMarker->isVisible());
        // Ring one starts at angle 0 and steps 22 degrees; ring two is 60 degrees on.
        for (int i = 0; i < CActor_EleCircle::RING_FLASHES; ++i) {
            const vector3df one = circle->m_Ring1[i]->m_vB - centre, two = circle->m_Ring2[i]->m_vB - centre;
            // atan2 gives -180 to 180 degrees, so 360 is added and fmod brings the angle into 0 to
            // 360. The sixteen flashes do not close the circle evenly: the last one is at 15 * 22
            // = 330 degrees, 30 short of the first.
            EXPECT_NEAR(22.0f * (float)i, std::fmod(std::atan2(one.Z, one.X) * 57.2957795f + 360.0f, 360.0f), 0.01f);
            EXPECT_NEAR(std::fmod(60.0f + 22.0f * (float)i, 360.0f),
                        std::fmod(std::atan2(two.Z, two.X) * 57.2957795f + 360.0f, 360.0f), 0.01f);
            EXPECT_EQ(2000.0f, circle->m_Ring1[i]->m_vA.Y - circle->m_Ring1[i]->m_vB.Y);
            EXPECT_EQ(3000.0f, circle->m_Ring2[i]->m_vA.Y - circle->m_Ring2[i]->m_vB.Y);
        }
        struct Firing {
            int ring;
            float radius;
        };
        std::vector<Firing> firings;
        // Returns the radius of a ring and checks on the way that its other flashes lie at the
        // same distance from the centre as the first, so a ring that moved only in part would
        // fail.
        const auto ringRadius = [&](THeldActor<CActor_FlashEle>* ring) {
            float r = Horizontal(ring[0]->m_vB, centre);
            for (int i = 1; i < CActor_EleCircle::RING_FLASHES; ++i)
                EXPECT_NEAR(r, Horizontal(ring[i]->m_vB, centre), 0.1f);
            return r;
        };
        // The radii before the first frame are the baseline. A firing is recognised only by a
        // change of radius, so this must be read after Active_Init and before any stage frame.
        float last1 = ringRadius(circle->m_Ring1), last2 = ringRadius(circle->m_Ring2);
        int frames = 0;
        while (circle->m_nState == CActor_EleCircle::STATE_FIRING && frames < 2000) {
            w.stageFrame();
            ++frames;
            const float r1 = ringRadius(circle->m_Ring1), r2 = ringRadius(circle->m_Ring2);
            // An exact comparison of floats is right here: while a ring is not moved its flashes
            // keep the same coordinates, and the same sum gives the same result.
            if (r1 != last1)
                firings.push_back({1, r1});
            if (r2 != last2)
                firings.push_back({2, r2});
            last1 = r1;
            last2 = r2;
        }
        // This separates a circle that stopped by itself from one that ran into the cap of 2000
        // frames.
        ASSERT_EQ(CActor_EleCircle::STATE_IDLE, circle->m_nState);
        ASSERT_GE(firings.size(), 2u);
        EXPECT_EQ(1, firings[0].ring);
        EXPECT_NEAR(1900.0f, firings[0].radius, 0.5f);
        EXPECT_EQ(2, firings[1].ring);
        EXPECT_NEAR(2300.0f, firings[1].radius, 0.5f);
        // The step of 400 holds from one firing to the next whichever ring fires. With the rings
        // taking turns that gives 1900, 2300, 2700 and so on up to 5100 for ring one's fifth, nine
        // firings in all.
        for (size_t i = 1; i < firings.size(); ++i)
            EXPECT_NEAR(firings[i - 1].radius + 400.0f, firings[i].radius, 0.5f) << i;
        EXPECT_EQ(5, std::count_if(firings.begin(), firings.end(), [](const Firing& f) { return f.ring == 1; }));
        EXPECT_EQ(1, firings.back().ring) << "it stops right after ring one's fifth firing";
        EXPECT_EQ(5, circle->m_nRounds);
        EXPECT_TRUE(w.hero->hits.empty());
        // Its owner ends it: every flash and the circle leave the stage.
        circle->DeActive_Actor();
        for (int i = 0; i < CActor_EleCircle::RING_FLASHES; ++i)
            EXPECT_EQ(FLASHELE_RELEASED, circle->m_Ring1[i]->m_nState);
        w.stageFrame();
        w.stageFrame();
        EXPECT_TRUE(Spawned<CActor_FlashEle>(w).empty());
        EXPECT_TRUE(Spawned<CActor_EleCircle>(w).empty());
    }
}

TEST(LightningRing, AFlashDeletedWhileTheCircleHoldsItLeavesAGapNotADanglingPointer)
{
    World w;
    w.floor();
    HeroAt(w, {50000, 0, 50000});
    auto* circle = Make<CActor_EleCircle>(w, 10002);
    // The raw pointers are taken out first because the held ones are expected to become null.
    // After the two stage frames below, only the held ones may be looked at.
    CActor_FlashEle* lastOfRingOne = circle->m_Ring1[CActor_EleCircle::RING_FLASHES - 1].Get();
    CActor_FlashEle* firstOfRingTwo = circle->m_Ring2[0].Get();
    lastOfRingOne->DeActive_Actor();
    firstOfRingTwo->DeActive_Actor();
    w.stageFrame();
    w.stageFrame();
    // 32 less the two deactivated ones: the circle does not replace a lost flash.
    EXPECT_EQ(30u, Spawned<CActor_FlashEle>(w).size());
    // The held pointer clears itself when the manager deletes the actor, so the circle can test an
    // entry before using it.
    EXPECT_FALSE(circle->m_Ring1[CActor_EleCircle::RING_FLASHES - 1]);
    EXPECT_FALSE(circle->m_Ring2[0]);
    // Without its last flash ring one never fires again; ring two still does.
    circle->Active_Init({0, 0, 0}, 1000);
    for (int f = 0; f < 100; ++f)
        w.stageFrame();
    EXPECT_EQ(0, circle->m_nRounds);
    EXPECT_EQ(CActor_EleCircle::STATE_FIRING, circle->m_nState);
    // Flash 1 stands for ring two here, since entry 0 is the gap. Its radius shows that ring two
    // moved outwards although its first flash is gone.
    EXPECT_GT(Horizontal(circle->m_Ring2[1]->m_vB, {0, 0, 0}), 1500.0f);
    circle->DeActive_Actor();
    w.stageFrame();
    w.stageFrame();
    // Asked for the base class, so a spawned actor of another kind left behind would count too.
    EXPECT_TRUE(Spawned<CActorBase>(w).empty());
}

// ---------------------------------------------------------------------------
// Electric net

/// A chain of way points 0..n-1 on a circle of radius 2000 about the origin
/// at height 1000; closed links the last back to the first.
std::vector<fixtures::LevelWayPoint> Polygon(int n, bool closed = false)
{
    std::vector<fixtures::LevelWayPoint> points;
    for (int i = 0; i < n; ++i) {
        fixtures::LevelWayPoint p;
        p.id = i;
        const double a = 2 * 3.14159265358979 * i / n;
        // Level positions are whole numbers, so the corners are rounded and can lie slightly off
        // the exact circle. Tests that compare against the circle's geometry have to leave room
        // for this.
        p.position = {(int)std::lround(2000 * std::cos(a)), 1000, (int)std::lround(2000 * std::sin(a))};
        // A next of -1 ends the chain; a closed one names point 0 again, and the net must notice
        // that it is back at its start.
        p.next = i + 1 < n ? i + 1 : closed ? 0 : -1;
        points.push_back(p);
    }
    return points;
}

fixtures::LevelActor NetRecord(std::array<int, 3> at = {0, 1000, 0})
{
    fixtures::LevelActor r = Record(259, at);
    // The net reads its corners from way point 0 onwards by following each point's next.
    r.wayPoint = 0;
    return r;
}

TEST(ElectricNet, EveryPairOfCornersThatAreNotNeighboursIsADiagonalUpToSixtyFour)
{
    struct Case {
        const char* name;
        int corners;
        bool closed;
        int readCorners;
        int diagonals;
    };
    // Both directions of a diagonal count, so n corners give n * (n - 3): 4 * 1 = 4, 5 * 2 = 10, 9
    // * 6 = 54. Ten corners would give 70 and are cut to 64. A triangle has only sides and gives
    // none. Corners beyond the sixteenth are not read.
    const Case cases[] = {
        {"triangle", 3, false, 3, 0},
        {"square", 4, false, 4, 4},
        // A ring's corners are read once: its last links back to the first.
        {"closed square", 4, true, 4, 4},
        {"closed pentagon", 5, true, 5, 10},
        {"pentagon", 5, false, 5, 10},
        {"nine corners", 9, false, 9, 54},
        {"ten corners give 70, the net holds 64", 10, false, 10, 64},
        {"sixteen corners", 16, false, 16, 64},
        {"a chain longer than sixteen", 20, false, 16, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto& net = w.one<CActor_EleNet>(NetRecord(), Polygon(c.corners, c.closed));
        EXPECT_EQ(c.readCorners, net.m_nCornerCount);
        ASSERT_EQ(c.diagonals, net.m_nDiagonalCount);
        EXPECT_EQ((size_t)(1 + c.diagonals), w.models.size()) << "the strike bolt and one bolt a diagonal";
        EXPECT_EQ(CActor_EleNet::STATE_DARK, net.m_nState);
        EXPECT_TRUE(net.IsActivate());
        // In order of the first corner, then the second; never neighbours.
        int k = 0;
        for (int i = 0; i < net.m_nCornerCount && k < net.m_nDiagonalCount; ++i)
            for (int j = 0; j < net.m_nCornerCount && k < net.m_nDiagonalCount; ++j) {
                const int apart = std::abs(i - j);
                // The first and last corners are neighbours as well, hence the count - 1: in a
                // square, corners 0 and 3 form a side. Two corners at the same place are skipped,
                // because the bolt between them would have no length.
                if (apart == 0 || apart == 1 || apart == net.m_nCornerCount - 1
                    || net.m_Corners[i] == net.m_Corners[j])
                    continue;
                EXPECT_EQ(net.m_Corners[i], net.m_Diagonals[k].first) << k;
                EXPECT_EQ(net.m_Corners[j], net.m_Diagonals[k].second) << k;
                ++k;
            }
        for (int d = 0; d < net.m_nDiagonalCount; ++d) {
            const zoz::scene::ISceneNode* bolt = net.m_Bolts[d].pNode;
            ASSERT_NE(nullptr, bolt);
            EXPECT_FALSE(bolt->isVisible());
            EXPECT_EQ(net.m_Diagonals[d].second, bolt->getPosition());
            // A bolt sits at the diagonal's second end and is stretched along Z towards the first.
            // In the square a diagonal is 4000 long, which gives a scale of 5.
            EXPECT_FLOAT_EQ((net.m_Diagonals[d].first - net.m_Diagonals[d].second).getLength() / 800.0f,
                            bolt->getScale().Z);
            EXPECT_GT(bolt->getScale().Z, 0.0f) << "every bolt spans two spots";
        }
    }
    World w;
    auto& square = w.one<CActor_EleNet>(NetRecord(), Polygon(4));
    const vector3df a = square.m_Corners[0], b = square.m_Corners[1], c = square.m_Corners[2],
                    d = square.m_Corners[3];
    const std::vector<std::pair<vector3df, vector3df>> expected = {{a, c}, {b, d}, {c, a}, {d, b}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(expected[k].first, square.m_Diagonals[k].first);
        EXPECT_EQ(expected[k].second, square.m_Diagonals[k].second);
    }
}

TEST(ElectricNet, BoltsSpanThePolygonsDiagonalsEachFromBothEndsAndNeverASide)
{
    // Checked against the corners' places, not their order in the net: the
    // midpoint of a side of a regular polygon lies on its inner circle, the
    // midpoint of a diagonal strictly inside it.
    struct Case {
        const char* name;
        int corners;
        bool closed;
        int bolts;
    };
    // An open chain comes before the ring with the same number of corners, so the ring is the one
    // compared with the stored set at the end of the loop.
    const Case cases[] = {
        {"square", 4, false, 4}, {"square ring", 4, true, 4},   {"pentagon", 5, false, 10},
        {"pentagon ring", 5, true, 10}, {"hexagon ring", 6, true, 18}, {"triangle ring", 3, true, 0},
    };
    // A bolt by its two ends, first then second.
    using Bolt = std::array<float, 6>;
    auto bolt = [](const vector3df& a, const vector3df& b) { return Bolt{a.X, a.Y, a.Z, b.X, b.Y, b.Z}; };
    std::map<int, std::set<Bolt>> boltsByCorners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const std::vector<fixtures::LevelWayPoint> points = Polygon(c.corners, c.closed);
        auto& net = w.one<CActor_EleNet>(NetRecord(), points);
        ASSERT_EQ(c.bolts, net.m_nDiagonalCount);
        // The radius of the inner circle, 2000 * cos(pi / n): about 1414 for the square, 1618 for
        // the pentagon and 1732 for the hexagon. Midpoints of diagonals lie at most about 0, 618
        // and 1000 from the centre, so the margin of 50 below absorbs rounded corners without
        // letting a side through.
        const double inner = 2000 * std::cos(3.14159265358979 / c.corners);
        std::set<Bolt> bolts;
        for (int k = 0; k < net.m_nDiagonalCount; ++k) {
            const CActor_EleNet::Diagonal& d = net.m_Diagonals[k];
            int ends = 0;
            for (const fixtures::LevelWayPoint& p : points) {
                const vector3df corner((float)p.position[0], (float)p.position[1], (float)p.position[2]);
                // Exact comparison works because both sides come from the same whole numbers. A
                // sum of 2 means both ends are corners of the polygon.
                ends += (corner == d.first ? 1 : 0) + (corner == d.second ? 1 : 0);
            }
            EXPECT_EQ(2, ends) << "bolt " << k << " runs from corner to corner";
            const vector3df mid = (d.first + d.second) * 0.5f;
            EXPECT_LT(std::hypot(mid.X, mid.Z), inner - 50) << "bolt " << k << " lies on a side";
            // The set tells the two directions apart, so only the same diagonal in the same
            // direction counts as a repeat.
            EXPECT_TRUE(bolts.insert(bolt(d.first, d.second)).second) << "bolt " << k << " drawn twice one way";
        }
        for (int k = 0; k < net.m_nDiagonalCount; ++k)
            EXPECT_EQ(1u, bolts.count(bolt(net.m_Diagonals[k].second, net.m_Diagonals[k].first)))
                << "bolt " << k << " is drawn from its other end too";
        // emplace leaves an existing entry alone and returns it with false. For the square and the
        // pentagon the second case therefore gets the first one's bolts back to compare with.
        const auto known = boltsByCorners.emplace(c.corners, bolts);
        if (!known.second) {
            EXPECT_EQ(known.first->second, bolts) << "a ring gives the bolts of the open chain of its corners";
        }
    }
}

TEST(ElectricNet, APoweredNetHurtsTheHeroOnceForEveryDiagonalHeTouches)
{
    World w;
    auto& net = w.one<CActor_EleNet>(NetRecord(), Polygon(4));
    // The two diagonals cross at (0, 1000, 0); his box reaches y 700..1100.
    HeroAt(w, {0, 700, 0});
    World::frame(net);
    EXPECT_TRUE(w.hero->hits.empty()) << "dark";
    // Switching on by script goes straight to the powered state, without a strike first.
    net.METHOD_ACTIVATE(1);
    for (int d = 0; d < net.m_nDiagonalCount; ++d)
        EXPECT_TRUE(net.m_Bolts[d].pNode->isVisible());
    World::frame(net);
    ASSERT_EQ(4u, w.hero->hits.size()) << "each diagonal line is drawn from both ends";
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_EQ(&net, w.hero->hits[0].attacker);
    // On one diagonal only, then on none, then not attackable.
    w.hero->hits.clear();
    // This spot lies only on the diagonal between (2000, 0) and (-2000, 0), which exists in both
    // directions, hence two hits in the one update.
    HeroAt(w, {1000, 700, 0});
    World::frame(net);
    EXPECT_EQ(2u, w.hero->hits.size());
    w.hero->hits.clear();
    // The point (1000, 1000) is the middle of the side from (2000, 0) to (0, 2000), so this also
    // shows that the net's sides do not hurt.
    HeroAt(w, {1000, 700, 1000});
    World::frame(net);
    EXPECT_TRUE(w.hero->hits.empty());
    // Back at the crossing, where four hits are otherwise due, so the flag alone accounts for
    // there being none.
    HeroAt(w, {0, 700, 0});
    w.hero->attackable = false;
    World::frame(net);
    EXPECT_TRUE(w.hero->hits.empty());
    net.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_EleNet::STATE_DARK, net.m_nState);
    for (int d = 0; d < net.m_nDiagonalCount; ++d)
        EXPECT_FALSE(net.m_Bolts[d].pNode->isVisible());
}

TEST(ElectricNet, AStruckNetStaysPoweredTenSecondsAndWhileTheHeroIsNearInBothFrameModes)
{
    struct Case {
        const char* name;
        bool script;
        float heroDistance;
        bool darkAfterTenSeconds;
    };
    // 1000 and 1001 pin the limit: at exactly 1000 from the net the hero still keeps it powered. A
    // net switched on by script ignores both the distance and the ten seconds.
    const Case cases[] = {
        {"struck, hero far", false, 1001, true},
        {"struck, hero within 1000", false, 1000, false},
        {"switched on by script, hero far", true, 5000, false},
    };
    for (float ms : {30.0f, 60.0f})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << ms);
            World w(ms == 30.0f ? 1 : 0);
            auto& net = w.one<CActor_EleNet>(NetRecord(), Polygon(4));
            HeroAt(w, {c.heroDistance, 1000, 0});
            auto* striker = w.place(new Striker, 182, {0, 3000, 4000});
            if (c.script) {
                net.METHOD_ACTIVATE(1);
            } else {
                net.StartLight(striker);
                EXPECT_EQ(CActor_EleNet::STATE_STRIKE, net.m_nState);
                EXPECT_TRUE(net.IsVisiable());
                // The bolt aims 1500 above the striker: 3000 + 1500 = 4500.
                EXPECT_EQ(vector3df(0, 4500, 4000), net.m_vTargetPoint);
                // The bolt follows the striker while it strikes.
                striker->m_vPosition = vector3df(0, 3000, 3000);
                World::frame(net, ms);
                EXPECT_EQ(vector3df(0, 4500, 3000), net.m_vTargetPoint);
                // The length runs from the net at (0, 1000, 0) to the target at (0, 4500, 3000),
                // which gives the offset (0, 3500, 3000). The stretched node is the net's own, not
                // one of the diagonals.
                EXPECT_FLOAT_EQ(vector3df(0, 3500, 3000).getLength() / 800.0f, net.m_pSceneNode->getScale().Z);
                // Starts at 1 for the update already made above. Nine updates of 60 ms make 540
                // and seventeen of 30 ms make 510, the first values above 500.
                int strike = 1;
                while (net.m_nState == CActor_EleNet::STATE_STRIKE) {
                    World::frame(net, ms);
                    ++strike;
                }
                EXPECT_EQ(ms == 60.0f ? 9 : 17, strike) << "powered once above 500 ms";
                EXPECT_FALSE(net.IsVisiable());
            }
            ASSERT_EQ(CActor_EleNet::STATE_POWERED, net.m_nState);
            int powered = 0;
            // For the nets that stay on, the cap is the end of the test: 1000 updates are 30 or 60
            // seconds, well past the ten.
            while (net.m_nState == CActor_EleNet::STATE_POWERED && powered < 1000) {
                World::frame(net, ms);
                ++powered;
            }
            if (c.darkAfterTenSeconds) {
                // 167 * 60 and 334 * 30 are both 10020 ms, the first multiples above 10000. Going
                // dark also lets go of the striker.
                EXPECT_EQ(ms == 60.0f ? 167 : 334, powered) << "dark once above 10000 ms";
                EXPECT_EQ(nullptr, net.m_Target.Get());
            } else {
                EXPECT_EQ(1000, powered);
                EXPECT_EQ(CActor_EleNet::STATE_POWERED, net.m_nState);
            }
        }
}

TEST(ElectricNet, AStrikerDeletedWhileTheNetHoldsItIsForgotten)
{
    World w;
    auto& net = w.one<CActor_EleNet>(NetRecord(), Polygon(4));
    HeroAt(w, {50000, 0, 50000});
    // The striker is a spawned ball because the manager can delete it while the net still holds
    // it.
    auto* ball = Make<CActor_BlackBall>(w, 10003);
    ball->m_vPosition = vector3df(0, 3000, 0);
    net.StartLight(ball);
    ball->EnterState(BLACKBALL_GONE);
    w.stageFrame();
    w.stageFrame();
    EXPECT_TRUE(Spawned<CActor_BlackBall>(w).empty());
    EXPECT_EQ(nullptr, net.m_Target.Get());
    // Read before the next update, which would otherwise be free to move the aim unnoticed.
    const vector3df aimed = net.m_vTargetPoint;
    World::frame(net);
    EXPECT_EQ(aimed, net.m_vTargetPoint) << "the bolt stays where it was aimed";
    while (net.m_nState == CActor_EleNet::STATE_STRIKE)
        World::frame(net);
    // Losing the striker does not cancel the strike: it runs out on its timer and the net is
    // powered as usual.
    EXPECT_EQ(CActor_EleNet::STATE_POWERED, net.m_nState);
}

TEST(ElectricNet, TheManagerFindsTheFirstNetWithinTheRadius)
{
    World w;
    std::vector<fixtures::LevelActor> records;
    for (int i = 0; i < 34; ++i)
        records.push_back(NetRecord({i * 100, 0, 0}));
    w.load(records, Polygon(4));
    EXPECT_EQ(32, w.actors().m_nEleNetCount) << "the list holds 32 nets";
    // Nets 3 and 4, at X 300 and 400, are both 50 away from 350 and within the radius of 60. The
    // earlier one in the list wins.
    EXPECT_EQ(w.actors().FindActor(3), w.actors().IsActorNearWeaponEleNet({350, 0, 0}, 60));
    // Net 33 stands exactly on this point, but only nets 0 to 31 are in the list. Net 32 would be
    // 100 away and net 31 is 200 away, so neither can answer instead.
    EXPECT_EQ(nullptr, w.actors().IsActorNearWeaponEleNet({3300, 0, 0}, 60)) << "net 33 is not listed";
}

// ---------------------------------------------------------------------------
// Black ball

TEST(BlackBall, APlainBallFallsSwellsRollsAtTheHeroAndShrinksAwayInBothFrameModes)
{
    struct Case {
        int mode;
        /// Updates until it lands at 200 and until it stops swelling.
        int fall, swell;
    };
    // 80 and 0.06 a 1/15 s: 1400 down, 0.9 up to 2.5.
    for (Case c : {Case{0, 20, 30}, Case{1, 39, 60}}) {
        SCOPED_TRACE(c.mode);
        World w(c.mode);
        w.floor();
        const float ms = c.mode == 1 ? 30.0f : 60.0f;
        HeroAt(w, {3000, 0, 0});
        auto* ball = Make<CActor_BlackBall>(w, 10003);
        EXPECT_EQ(std::vector<std::string>{"Actors/black_ball_effect.bdae"}, w.models);
        ASSERT_NE(nullptr, ball->m_pPhysicsGeom);
        ball->InitForCreate({0, 0, 0}, 1000, false);
        // The ball starts 1600 above the point it is given. The last argument chooses between a
        // plain ball (false) and a bomb (true).
        EXPECT_EQ(vector3df(0, 1600, 0), ball->m_vPosition);
        EXPECT_FLOAT_EQ(0.9f, ball->m_fScale);
        EXPECT_TRUE(ball->m_pSceneNode->isVisible());
        int fall = 0, swell = 0;
        while (ball->m_nState == BLACKBALL_FALL && fall < 500) {
            World::frame(*ball, ms);
            ++fall;
        }
        // The drop from 1600 to 200 is 1400. At 60 ms a step is 72, so 19 steps give 1368 and the
        // 20th lands. At 30 ms a step is 36, and 39 are needed.
        EXPECT_EQ(c.fall, fall);
        // Twenty steps of 72 would end at 160, so an exact 200 shows that the landing is clamped
        // to the height.
        EXPECT_EQ(200.0f, ball->m_vPosition.Y);
        while (ball->m_nState == BLACKBALL_SWELL && swell < 500) {
            World::frame(*ball, ms);
            ++swell;
            // The update that ends the swelling is left out of the size check; the physics box is
            // compared only while the ball keeps growing.
            if (ball->m_nState == BLACKBALL_SWELL) {
                EXPECT_FLOAT_EQ(100.0f * ball->m_fScale, ball->m_pPhysicsGeom->GetSizeX());
            }
        }
        EXPECT_EQ(c.swell, swell);
        // From 0.9, thirty steps of 0.054 would reach 2.52, so the size is clamped as well.
        EXPECT_EQ(2.5f, ball->m_fScale);
        // Rolling 35 an update, whatever the frame time, straight at the hero.
        ASSERT_EQ(BLACKBALL_ROLL, ball->m_nState);
        World::frame(*ball, ms);
        EXPECT_NEAR(35.0f, ball->m_vPosition.X, 0.01f);
        // 66.6667 ms is the 1/15 s that rates are given in. At 60 ms the ball loses 0.0135 an
        // update, at 30 ms 0.00675, while the distance rolled stays at 35.
        EXPECT_NEAR(2.5f - 0.015f * ms / 66.6667f, ball->m_fScale, 1e-4f);
        int rolled = 1;
        while (ball->m_nState == BLACKBALL_ROLL && rolled < 500) {
            World::frame(*ball, ms);
            ++rolled;
        }
        ASSERT_EQ(BLACKBALL_SPENT, ball->m_nState) << "it reached the hero";
        ASSERT_EQ(1u, w.hero->hits.size());
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_EQ(ball, w.hero->hits[0].attacker);
        ASSERT_EQ(1u, w.hero->states.size());
        EXPECT_EQ(HERO_STATE_STRIKEOUT, w.hero->states[0].state);
        // The ball comes along +X, so the direction handed over is (-1, 0), from the hero back
        // towards the ball.
        EXPECT_EQ(CVectorHelper::DegreeFromCoordinate(-1, 0), w.hero->states[0].a) << "knocked away from the ball";
        int spent = 0;
        while (ball->m_nState == BLACKBALL_SPENT && spent < 500) {
            World::frame(*ball, ms);
            ++spent;
        }
        EXPECT_EQ(BLACKBALL_GONE, ball->m_nState);
        EXPECT_LT(ball->m_fScale, 0.7f);
        EXPECT_FALSE(ball->IsActivate());
        // The physics body is given up as soon as the ball is gone, while the ball itself can
        // still be read until the stage frames below.
        EXPECT_EQ(nullptr, ball->m_pPhysicsGeom);
        // Still the single hit from the roll: a spent ball does not hurt again while it shrinks.
        EXPECT_EQ(1u, w.hero->hits.size());
        w.stageFrame();
        w.stageFrame();
        EXPECT_TRUE(Spawned<CActor_BlackBall>(w).empty());
    }
}

TEST(BlackBall, AHitInTheRollStillShrinksThatUpdateAndAnUnreachedHeroLetsItFade)
{
    World w;
    w.floor();
    auto* ball = Make<CActor_BlackBall>(w, 10003);
    ball->InitForCreate({0, 0, 0}, 0, false);
    // Height and size are set by hand to the values that falling and swelling end with, so the
    // test can start at the roll.
    ball->m_vPosition.Y = 200;
    ball->m_fScale = 2.5f;
    ball->EnterState(BLACKBALL_ROLL);
    HeroAt(w, {100, 0, 0});
    World::frame(*ball);
    EXPECT_EQ(BLACKBALL_SPENT, ball->m_nState);
    EXPECT_FLOAT_EQ(2.5f - 0.015f * 60.0f / 66.6667f, ball->m_fScale);
    // Out of reach it fades below 0.5 while rolling.
    World far;
    far.floor();
    HeroAt(far, {50000, 0, 0});
    auto* lonely = Make<CActor_BlackBall>(far, 10003);
    lonely->InitForCreate({0, 0, 0}, 0, false);
    lonely->m_vPosition.Y = 200;
    lonely->m_fScale = 2.5f;
    lonely->EnterState(BLACKBALL_ROLL);
    int updates = 0;
    while (lonely->m_nState == BLACKBALL_ROLL && updates < 1000) {
        World::frame(*lonely);
        ++updates;
    }
    EXPECT_EQ(BLACKBALL_GONE, lonely->m_nState);
    // 2.0 / 0.0135 is about 148.1, so the size is first below 0.5 at update 149.
    EXPECT_EQ(149, updates) << "2.0 of size at 0.0135 an update";
    EXPECT_TRUE(far.hero->hits.empty());
}

TEST(BlackBall, GroundCloseUnderItStopsTheFallAtOnce)
{
    World w;
    fixtures::PhysMesh ground;
    // The test loads its own ground at 1500, because the ball starts at 1600 and w.floor() would
    // leave it a long way to fall.
    ground.floor(-20000, -20000, 20000, 20000, 1500);
    const fixtures::Bytes bytes = fixtures::PhysicsFile{{ground}, {}}.bytes();
    ASSERT_EQ(0, w.physics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
    HeroAt(w, {50000, 0, 50000});
    auto* ball = Make<CActor_BlackBall>(w, 10003);
    ball->InitForCreate({0, 0, 0}, 0, false);
    World::frame(*ball);
    // The ball rests 200 above the ground, so landing on 1500 lifts it from 1600 to 1700 in its
    // first update.
    EXPECT_EQ(1700.0f, ball->m_vPosition.Y);
    EXPECT_EQ(BLACKBALL_SWELL, ball->m_nState);
}

/// The villain, remembering which texture his cloak was last given.
struct CloakWatchingBoss : CActor_Boss_QuibbetZuzzi {
    // Only records the call and does not touch the model, which lets the test pass made-up texture
    // pointers that must not be dereferenced.
    void ModifyMaterialTexture(zoz::scene::ISceneNode*, const char* parent, zoz::video::ITexture* texture) override
    {
        cloak = parent;
        cloakTexture = texture;
    }
    std::string cloak;
    zoz::video::ITexture* cloakTexture = nullptr;
};

TEST(BlackBall, TheBombFallsSlowlyEvenInACinematicTurnsTheBossTextureAndBursts)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        const float ms = mode == 1 ? 30.0f : 60.0f;
        HeroAt(w, {50000, 0, 50000});
        auto* boss = w.place(new CloakWatchingBoss, 205, {0, 0, 0});
        boss->m_pSceneNode = new Model;
        // Only compared, never drawn.
        int normal = 0, bombed = 0;
        boss->m_pNormalTexture = reinterpret_cast<zoz::video::ITexture*>(&normal);
        boss->m_pBombTexture = reinterpret_cast<zoz::video::ITexture*>(&bombed);
        auto* bomb = Make<CActor_BlackBall>(w, 10003);
        auto* plain = Make<CActor_BlackBall>(w, 10003);
        bomb->InitForCreate({0, 0, 0}, 10, true);
        plain->InitForCreate({500, 0, 0}, 1000, false);
        EXPECT_FLOAT_EQ(1.5f, bomb->m_fScale);
        // Set before the first update, so the whole fall of the bomb happens inside the cinematic
        // while the plain ball gets the same updates.
        w.ai->m_pCinematicManager->m_bRunning = true;
        int fall = 0;
        while (bomb->m_nState == BLACKBALL_FALL && fall < 1000) {
            World::frame(*bomb, ms);
            World::frame(*plain, ms);
            ++fall;
        }
        // 20 a 1/15 s over 1400.
        EXPECT_EQ(mode == 1 ? 156 : 78, fall);
        EXPECT_EQ(vector3df(500, 1600, 0), plain->m_vPosition) << "a plain ball waits out the cinematic";
        // A bomb goes from the fall straight to its end, without swelling or rolling.
        EXPECT_EQ(BLACKBALL_GONE, bomb->m_nState);
        EXPECT_FALSE(bomb->IsActivate());
        EXPECT_EQ("objlast_Ferrow02", boss->cloak);
        EXPECT_EQ(boss->m_pBombTexture, boss->cloakTexture) << "the cloak takes the bomb texture";
        EXPECT_EQ(1, w.busySprites(81, 88)) << "the lava burst";
        w.ai->m_pCinematicManager->m_bRunning = false;
        World::frame(*plain, ms);
        EXPECT_LT(plain->m_vPosition.Y, 1600.0f);
    }
}

// ---------------------------------------------------------------------------
// Black hole

TEST(BlackHole, SwellsPullsHarderAtThreeAndFiveSecondsShrinksAndBurstsInBothFrameModes)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        const float ms = mode == 1 ? 30.0f : 60.0f;
        HeroAt(w, {-1200, 0, 0});
        // The pull is measured against this speed: the 5, 7 and 10 expected below are half, seven
        // tenths and all of it.
        w.hero->runSpeed = 10.0f;
    w.hero->m_pBackGround = w.ai->m_pBackGround;
        auto* hole = Make<CActor_BlackHole>(w, 10004);
        EXPECT_EQ((std::vector<std::string>{"Actors/black_hole_effect.bdae", "Actors/black_hole_bomb.bdae"}),
                  w.models);
        EXPECT_EQ(vector3df(0.4f, 0.4f, 0.4f), hole->m_pSceneNode->getScale());
        hole->InitForCreate({0, 0, 0});
        EXPECT_EQ(vector3df(0, 600, 0), hole->m_vPosition);
        for (int u = 0; u < 5; ++u)
            World::frame(*hole, ms);
        EXPECT_EQ(BLACKHOLE_WAIT, hole->m_nState) << "waits for the boss";
        hole->EnterState(BLACKHOLE_SWELL);
        int swell = 0;
        while (hole->m_nState == BLACKHOLE_SWELL && swell < 100) {
            World::frame(*hole, ms);
            ++swell;
        }
        // 0.1 has no exact float value, so the sum may need one more update to pass its limit.
        // Both modes get the same range because the growth ignores the frame time.
        EXPECT_GE(swell, 16) << "0.1 an update, whatever the frame time";
        EXPECT_LE(swell, 17);
        ASSERT_EQ(BLACKHOLE_PULL, hole->m_nState);
        // In mode 1 the pull is scaled by 1.2 / 2.3, about 0.52, so the weak pull of 5 becomes
        // about 2.6 an update.
        const float adjust = mode == 1 ? 1.2f / 2.3f : 1.0f;
        std::vector<float> pulls;
        int pull = 0;
        while (hole->m_nState == BLACKHOLE_PULL && pull < 1000) {
            const float before = w.hero->m_vPosition.X;
            // The timer is read before the update, which adds its time first and then chooses the
            // strength. At 2940 ms a 60 ms update reaches 3000 and already pulls with 7, hence
            // timer + ms below.
            const float timer = hole->m_fTimer;
            World::frame(*hole, ms);
            ++pull;
            const float step = w.hero->m_vPosition.X - before;
            const float expected = (timer + ms < 3000 ? 5.0f : timer + ms < 5000 ? 7.0f : 10.0f) * adjust;
            EXPECT_NEAR(expected, step, 1e-3f) << timer;
        }
        // 134 * 60 = 8040 and 267 * 30 = 8010 are the first values above 8000.
        EXPECT_EQ(ms == 60.0f ? 134 : 267, pull) << "pulls until above 8000 ms";
        EXPECT_EQ(BLACKHOLE_SHRINK, hole->m_nState);
        // The hero reaches the hole's foot: the burst hurts him.
        HeroAt(w, {0, 0, 100});
        int shrink = 0;
        while (hole->m_nState == BLACKHOLE_SHRINK && shrink < 100) {
            const float before = w.hero->m_vPosition.Z;
            World::frame(*hole, ms);
            // The same 10 is expected in both modes: the factor that weakens the pull in mode 1
            // does not apply while the hole shrinks.
            EXPECT_NEAR(-10.0f, w.hero->m_vPosition.Z - before, 1e-3f) << "full strength";
            ++shrink;
        }
        ASSERT_EQ(BLACKHOLE_BURST, hole->m_nState);
        EXPECT_FALSE(hole->m_pSceneNode->isVisible());
        EXPECT_TRUE(hole->m_Burst.pNode->isVisible());
        EXPECT_EQ(hole->m_vPosition, hole->m_Burst.pNode->getPosition());
        const size_t hitsBefore = w.hero->hits.size();
        World::frame(*hole, ms);
        World::frame(*hole, ms);
        ASSERT_EQ(hitsBefore + 2, w.hero->hits.size()) << "every update of the burst";
        EXPECT_EQ(20, w.hero->hits.back().damage);
        // The burst's clip ends.
        hole->m_Burst.bFree = true;
        World::frame(*hole, ms);
        EXPECT_EQ(BLACKHOLE_GONE, hole->m_nState);
        EXPECT_FALSE(hole->IsActivate());
        EXPECT_FALSE(hole->m_Burst.pNode->isVisible());
        w.stageFrame();
        w.stageFrame();
        EXPECT_TRUE(Spawned<CActor_BlackHole>(w).empty());
    }
}

TEST(BlackHole, APauseRestartsThePullCountAndAHurtHeroIsNotDragged)
{
    struct Case {
        const char* name;
        int pausedAgainAfter; // frames into the pause when a second one comes, or -1
    } const cases[] = {{"paused once", -1}, {"paused again while paused", 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.floor();
        HeroAt(w, {-3000, 0, 0});
        w.hero->runSpeed = 10.0f;
        w.hero->m_pBackGround = w.ai->m_pBackGround;
        auto* hole = Make<CActor_BlackHole>(w, 10004);
        hole->InitForCreate({0, 0, 0});
        hole->EnterState(BLACKHOLE_PULL);
        // Past 3000 ms the pull is already at its second strength, so the weak pull after the
        // pause can only come from a restarted timer.
        while (hole->m_fTimer < 4000)
            World::frame(*hole);
        hole->EnterState(BLACKHOLE_PAUSE);
        const float x = w.hero->m_vPosition.X;
        int paused = 0;
        while (hole->m_nState == BLACKHOLE_PAUSE && paused < 100) {
            // Entering the pause again must restart its time but keep the pull as the state to
            // return to. If it remembered the pause itself, the hole would not get back to
            // pulling.
            if (paused == c.pausedAgainAfter)
                hole->EnterState(BLACKHOLE_PAUSE);
            World::frame(*hole);
            ++paused;
        }
        // 34 updates make 2040 ms, the first value above 2000. With a second pause after 17
        // updates the count starts over, which makes 17 + 34 = 51. The max turns the -1 of the
        // single pause into 0.
        EXPECT_EQ(34 + std::max(0, c.pausedAgainAfter), paused) << "above 2000 ms from the last pause";
        EXPECT_EQ(x, w.hero->m_vPosition.X) << "no pull while paused";
        EXPECT_EQ(BLACKHOLE_PULL, hole->m_nState) << "back to the pull the pause interrupted";
        EXPECT_EQ(0.0f, hole->m_fTimer);
        World::frame(*hole);
        EXPECT_NEAR(5.0f, w.hero->m_vPosition.X - x, 1e-3f) << "the weak pull again";
        w.hero->state = HERO_STATE_HURT;
        const float hurtAt = w.hero->m_vPosition.X;
        for (int u = 0; u < 5; ++u)
            World::frame(*hole);
        EXPECT_EQ(hurtAt, w.hero->m_vPosition.X);
        // 8000 ms counted from the resume.
        w.hero->state = 0;
        // Six updates have already run since the resume: one with the weak pull and five with the
        // hero hurt. The total of 134 shows that the timer kept counting while he could not be
        // dragged.
        int more = 6;
        while (hole->m_nState == BLACKHOLE_PULL) {
            World::frame(*hole);
            ++more;
        }
        EXPECT_EQ(134, more);
    }
}

} // namespace bossflashtest
