// Enemies made from level records at the ends of the int range: positions,
// direction points, way points, way-point ids and properties as far out as a
// file can give them. Each runs through the conversions and sums that take
// these values (the sanitizer build stops on any that is undefined) and ends
// where the values held at the level bounds put it.

#include "CritterStage.h"

#include "CActor_Boss_QuibbetZuzzi.h"
#include "CActor_GiftCircle.h"
#include "CBoss_WitchFly.h"
#include "CEnemy_Cabinet.h"
#include "CEnemy_Emitter.h"
#include "CEnemy_Rat.h"
#include "CEnemy_Witch.h"
#include "CEnemy_Wolf.h"
#include "CActor_WeaponWindmil.h"
#include "LevelValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

namespace {

using critterstest::Chain;
using critterstest::OnChain;
using critterstest::Record;
using critterstest::Stage;
using zoz::core::vector3df;

// Runs a table of level records with extreme values, each on a stage of its own, and checks that
// what the actors keep lies within B of zero on each axis, or close to it. A row is a name and a
// function that makes the actor, sets it going and does the checking. The rat emitter and the
// ground witch have helpers because two rows use each. One parameterised test runs the rows by
// index.
const int B = LEVEL_WORLD_BOUND;

bool finite(const vector3df& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

struct Case {
    const char* name;
    std::function<void(Stage&)> run;
};

// Both callers expect the same destination: a point already at the bounds and one at the ends of
// the int range must end up alike. The assertion inside returns from this helper alone, which is
// why it has to be void.
void RatEmitter(Stage& s, std::array<int, 3> direction, std::vector<int> properties)
{
    fixtures::LevelActor r = Record(61, {0, 0, 0}, properties);
    r.direction = direction;
    CRat_Emitter& e = s.watched<CRat_Emitter>(r);
    e.METHOD_ACTIVATE(1);
    for (int f = 0; f < 10; ++f)
        s.frames(e);
    CEnemy_Rat* rat = s.firstTemp<CEnemy_Rat>(62);
    ASSERT_NE(nullptr, rat) << "a rat runs out";
    // The file's z is negated on load, then held.
    EXPECT_EQ(B, rat->m_aRunDest[0]);
    EXPECT_EQ(-B, rat->m_aRunDest[1]);
    EXPECT_EQ(-B, rat->m_aRunDest[2]);
}

// Sends a witch down from an emitter at the given height. The extra 3000 in the last check leaves
// room for a start above the emitter, whose own height is held at the bound.
void GroundWitchFromAnEmitter(Stage& s, int height)
{
    CEnemy_Emitter& e = s.watched<CEnemy_Emitter>(Record(53, {0, height, 0}, {0, 5, 5}));
    e.m_bActive = 1;
    int summon[6] = {66, 1, -1, 0, -1, 0};
    e.ExecuteMethod(8, 6, summon);
    CEnemy_Witch* witch = nullptr;
    for (int f = 0; f < 60; ++f) {
        s.frames(e);
        // The first witch found is kept, so the checks at the end are about the same one
        // throughout.
        if (!witch)
            witch = s.firstTemp<CEnemy_Witch>(66);
        // Reports her clip as finished after each update, so that she goes on through her states
        // instead of waiting for animations.
        if (witch)
            witch->m_bAnimEnded = 1;
    }
    ASSERT_NE(nullptr, witch) << "the emitter sends a ground witch down";
    EXPECT_TRUE(finite(witch->m_vPosition));
    EXPECT_LE(std::fabs(witch->m_vPosition.Y), (float)B + 3000.0f);
}

const Case kCases[] = {
    {"rat emitter's wave interval at the bottom of the range",
     [](Stage& s) { RatEmitter(s, {B, -B, B}, {0, 0, 1, INT_MIN, 0}); }},
    {"rat emitter's direction point at the ends of the range",
     [](Stage& s) { RatEmitter(s, {INT_MAX, INT_MIN, INT_MAX}, {0, 0, 1, 100, 0}); }},
    {"ground witch sent down from an emitter at the top", [](Stage& s) { GroundWitchFromAnEmitter(s, INT_MAX); }},
    {"ground witch sent down from an emitter at the bottom", [](Stage& s) { GroundWitchFromAnEmitter(s, INT_MIN); }},
    {"wolf whose way point lies past the table",
     [](Stage& s) {
         s.floor();
         fixtures::LevelActor r = Record(211, {0, 0, 0}, {10, 0, 1, -1, 0, 1500, 2000});
         r.wayPoint = INT_MAX;
         CEnemy_Wolf& wolf = s.watched<CEnemy_Wolf>(r);
         s.hero->m_vPosition = vector3df(0, 0, 1400);
         for (int f = 0; f < 40 && wolf.m_nState != CEnemy_Wolf::Howl; ++f)
             s.frames(wolf);
         ASSERT_EQ(CEnemy_Wolf::Howl, wolf.m_nState);
         // An id past the table is kept as -1, which stands for no way point, so nothing looks it
         // up later.
         EXPECT_EQ(-1, wolf.m_nWayPoint);
         CActor_WeaponWindmil* wind = s.firstTemp<CActor_WeaponWindmil>(9983);
         ASSERT_NE(nullptr, wind) << "the whirlwind starts without a path";
     }},
    {"flying witch whose home and first way point lie at opposite ends",
     [](Stage& s) {
         CBoss_WitchFly& w = s.watched<CBoss_WitchFly>(
             OnChain(182, {INT_MAX, 3000, 0}, {30, 0, 0, 0, 0, 0, 200, 1000, 0, 0}),
             Chain({{INT_MIN, 3000, 0}, {0, 3000, 0}}));
         w.METHOD_ACTIVATE(1);
         ASSERT_EQ(CBoss_WitchFly::STATE_FLY_TO_START, w.m_nState);
         // Home is held at B and the way point at -B, both at height 3000, so the leg is a
         // straight 2 * B. This is the longest distance along one axis that the bounds allow.
         EXPECT_EQ(2 * B, w.m_nLegLength);
         s.frames(w, 3);
         EXPECT_TRUE(finite(w.m_vPosition));
     }},
    {"goose rider whose flight way points lie at the ends",
     [](Stage& s) {
         s.floor();
         fixtures::LevelActor r = Record(205, {0, 1500, 0}, {500});
         r.wayPoint = 0;
         CActor_Boss_QuibbetZuzzi& rider = s.one<CActor_Boss_QuibbetZuzzi>(
             r, Chain({{INT_MAX, 0, INT_MAX}, {INT_MIN, 0, INT_MIN}}, 0));
         // Guards the two array reads below. Y is compared with itself there, so those checks are
         // about X and Z.
         ASSERT_LE(2, rider.m_nWayPointCount);
         EXPECT_EQ(vector3df((float)B, rider.m_WayPoints[0].Y, (float)-B), rider.m_WayPoints[0]);
         // z negated on load: INT_MIN has no negative, and is held at -B too.
         EXPECT_EQ(vector3df((float)-B, rider.m_WayPoints[1].Y, (float)-B), rider.m_WayPoints[1]);
     }},
    {"cabinet standing at the ends of the range lights its ring",
     [](Stage& s) {
         fixtures::LevelActor r = Record(101, {0, 0, 0}, {30, 0, 0, 0, 0, 800});
         r.position = {INT_MAX, INT_MIN, INT_MAX};
         CEnemy_Cabinet& c = s.watched<CEnemy_Cabinet>(r);
         // Switching the effect on creates the ring, which takes its place from the cabinet:
         // INT_MAX in z is negated and held, giving -B.
         c.SetEffect(0, true);
         ASSERT_NE(nullptr, c.m_pRing);
         EXPECT_EQ(vector3df((float)B, (float)-B, (float)-B), c.m_pRing->m_vPosition);
     }},
};

class LevelExtremes : public ::testing::TestWithParam<size_t> {};

TEST_P(LevelExtremes, EnemiesTakeRecordsAtTheEndsOfTheIntRange)
{
    const Case& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    Stage s;
    c.run(s);
}

// The range is taken from the size of the table, so a new row is run without any change here.
INSTANTIATE_TEST_SUITE_P(Sites, LevelExtremes, ::testing::Range<size_t>(0, sizeof(kCases) / sizeof(kCases[0])));

} // namespace
