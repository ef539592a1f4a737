// The flying witch boss: her flight to the route, the patrol and her attack
// cycles by rank in both frame modes, the volleys' shapes, the net strike
// and the struck net deleted while she holds it, hits and death. The
// catchable flying witch: waking, casting apples, flying on or stopping,
// knocked away by a touch, beaten into a fall, caught and thrown by the
// hero, and her save record.

#include "CritterStage.h"
#include "CActorClasses.h"
#include "CActor_AITactics.h"
#include "CActor_WeaponBossWitch.h"
#include "CActor_WeaponGuitarSound.h"
#include "CActor_WeaponParabola.h"
#include "CBoss_WitchFly.h"
#include "CEnemy_WitchStand.h"
#include "CVectorHelper.h"
#include "LogCapture.h"
#include "SFX_TrailSceneNode.h"
#include "os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace witchflytest {
namespace {

using critterstest::Chain;
using critterstest::kFrameModes;
using critterstest::OnChain;
using critterstest::Record;
using critterstest::Stage;
using zoz::core::vector3df;

// Type numbers the level records carry; the class named in s.watched or s.at has to match the type
// of the record it reads.
const int kBoss = 182;
const int kNet = 259;
const int kStand = 169;

/// The boss at home (0, 3000, 0) with life, speed 200 a 1/15-s frame (3
/// units a ms), an attack interval of 1000 ms, the rank and property 9.
fixtures::LevelActor boss(int rank, int life = 30, int noFlight = 0)
{
    // Properties 0, 6, 7, 8 and 9 are life, speed, interval, rank and the flag that keeps her from
    // flying; Property(0) reads the life back in the hit test.
    return OnChain(kBoss, {0, 3000, 0}, {life, 0, 0, 0, 0, 0, 200, 1000, rank, noFlight});
}

/// Her route: 3000 east of home, then 3000 and 6000 further.
std::vector<fixtures::LevelWayPoint> route() { return Chain({{3000, 3000, 0}, {6000, 3000, 0}, {9000, 3000, 0}}); }

/// The hero where the witch's shots would aim level: at the height of
/// their start, 5000 south of her.
void heroLevelWith(Stage& s, const CBoss_WitchFly& w)
{
    // Her shots start 1500 above her position, so with the hero 1500 up and 5000 south the aim is
    // exactly (0, 0, -1). The volley tests compare against that direction. Both position fields
    // are set, so the aim is the same whichever one is read.
    s.hero->m_vPosition = s.hero->curPosition = w.m_vPosition + vector3df(0, 1500, -5000);
}

/// Frames of the actor until its state is `state` (at most limit); the
/// frames run, or -1 when it never came.
template <class T>
int framesUntil(Stage& s, T& w, int state, int limit = 400, bool clipsEnd = false)
{
    // At least one frame runs before the state is looked at, so a state she is already in gives 1
    // and not 0.
    for (int n = 1; n <= limit; ++n) {
        // Marked before each frame, so that the update finds its clip finished and a state that
        // waits for the end of a clip moves on at once.
        if (clipsEnd)
            w.m_bAnimEnded = 1;
        s.frames(w);
        if (w.m_nState == state)
            return n;
    }
    // Callers test the result with ASSERT_LT(0, ...) or EXPECT_LT(0, ...), which -1 fails.
    return -1;
}

// Compares the length of the difference, not each component, and a difference equal to the
// tolerance still passes.
bool near(const vector3df& a, const vector3df& b, float tolerance = 1e-3f)
{
    return (a - b).getLength() <= tolerance;
}

// ---------------------------------------------------------------------------
// The boss

TEST(WitchFlyBoss, SheFliesToHerRouteCastsEveryIntervalAndRisesAwayAtItsEndInBothFrameModes)
{
    struct Mode {
        int mode;
        int toRoute;     // frames from the script's start to the first way point
        int betweenCasts; // frames of patrol from one cast to the next
    };
    // Both counts stand for 1000 ms: the first leg is 3000 long at 3 units a ms, and the attack
    // interval is 1000 ms. That is why the two columns agree, and why mode 1, with its shorter
    // frames, needs twice as many.
    const Mode modes[] = {{0, 17, 17}, {1, 34, 34}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        Stage s(m.mode);
        CBoss_WitchFly& w = s.watched<CBoss_WitchFly>(boss(0), route());
        heroLevelWith(s, w);
        // One frame before the command shows that she takes the hero as her target while she still
        // waits.
        s.frames(w);
        EXPECT_EQ(CBoss_WitchFly::STATE_WAIT, w.m_nState) << "waits for the script";
        EXPECT_EQ(s.hero, w.m_pTarget);
        w.METHOD_ACTIVATE(0);
        EXPECT_EQ(CBoss_WitchFly::STATE_WAIT, w.m_nState);
        // Just the argument 1 starts her; the call with 0 above must leave her waiting.
        w.METHOD_ACTIVATE(1);
        ASSERT_EQ(CBoss_WitchFly::STATE_FLY_TO_START, w.m_nState);
        EXPECT_EQ(3000, w.m_nLegLength);
        EXPECT_EQ(m.toRoute, framesUntil(s, w, CBoss_WitchFly::STATE_PATROL));
        // 800 times the square root of 3, about 1386, is the diagonal of a cube with sides of 800,
        // the furthest a wander of 800 on each axis can carry her; 1 more allows for rounding.
        EXPECT_LE(std::fabs(w.m_vPosition.X - 3000.0f), 800.0f * 1.7321f + 1.0f) << "at the route, wandering";
        // The timer starts full: the first cast comes at once.
        EXPECT_EQ(1, framesUntil(s, w, CBoss_WitchFly::STATE_CAST));
        EXPECT_EQ(2, w.m_nCurAnimation);
        EXPECT_EQ(0, s.temps(CBoss_WitchFly::TEMP_ID_LAVA_BALL)) << "the volley leaves as the clip ends";
        // The volley is tied to the end of the clip, so ending it by hand makes the next frame
        // throw the 13 balls and return her to the patrol.
        w.m_bAnimEnded = 1;
        s.frames(w);
        EXPECT_EQ(CBoss_WitchFly::STATE_PATROL, w.m_nState);
        EXPECT_EQ(13, s.temps(CBoss_WitchFly::TEMP_ID_LAVA_BALL));
        EXPECT_EQ(m.betweenCasts, framesUntil(s, w, CBoss_WitchFly::STATE_CAST));
        // Casting on (each clip ending at once), she reaches the route's end.
        ASSERT_LT(0, framesUntil(s, w, CBoss_WitchFly::STATE_RISE_AWAY, 400, true));
        // Kept as the start of the climb: the checks below want X unchanged and a rise of 2000,
        // overshot by less than the 3 units a ms she covers in one frame.
        const vector3df top = w.m_vPosition;
        EXPECT_LT(0, framesUntil(s, w, CBoss_WitchFly::STATE_REMOVED));
        EXPECT_FALSE(w.IsActivate());
        EXPECT_NEAR(top.X, w.m_vPosition.X, 1e-3f);
        EXPECT_GE(w.m_vPosition.Y - top.Y, 2000.0f);
        EXPECT_LT(w.m_vPosition.Y - top.Y, 2000.0f + 3.0f * s.ms());
        // Once removed she must have no collision geometry left, or she could still be touched.
        EXPECT_EQ(nullptr, w.m_pPhysicsGeom);
    }
}

TEST(WitchFlyBoss, AWitchStartedWhereSheStandsOrWithABadRankKeepsToTheRules)
{
    struct Case {
        const char* name;
        int rank, noFlight;
        int clampedRank;
        int stateAfterCommand;
    };
    // Ranks are held to 0 to 2, so 7 becomes 2 and -3 becomes 0. The flag of the first case is
    // independent of the rank: it leaves her waiting even after the command 1.
    const Case cases[] = {
        {"property 9 set: the command does nothing", 0, 1, 0, CBoss_WitchFly::STATE_WAIT},
        {"rank 7 is rank 2", 7, 0, 2, CBoss_WitchFly::STATE_FLY_TO_START},
        {"rank -3 is rank 0", -3, 0, 0, CBoss_WitchFly::STATE_FLY_TO_START},
    };
    for (const Case& c : cases) {
        Stage s;
        CBoss_WitchFly& w = s.watched<CBoss_WitchFly>(boss(c.rank, 30, c.noFlight), route());
        EXPECT_EQ(c.clampedRank, w.m_nRank) << c.name;
        // The first target is settled when she is made, before any command: her home when she may
        // not fly, otherwise the first way point.
        EXPECT_EQ(c.noFlight ? vector3df(0, 3000, 0) : vector3df(3000, 3000, 0), w.m_vFirstTarget) << c.name;
        w.METHOD_ACTIVATE(1);
        EXPECT_EQ(c.stateAfterCommand, w.m_nState) << c.name;
    }
}

TEST(WitchFlyBoss, TheLavaVolleyLeavesAsOneBundleAndOpensIntoACrossInThreeSteps)
{
    // Half the volleys open as a +, half as an x.
    int plus = 0, cross = 0;
    // The shape is drawn at random. Fixed seeds make each run the same, and twelve of them are
    // enough for both shapes to turn up, which the last two checks need.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Stage s;
        s.random.SetSeed(seed);
        CBoss_WitchFly& w = s.watched<CBoss_WitchFly>(boss(0), route());
        heroLevelWith(s, w);
        // Called directly, so the volley is examined at its start, before a frame has moved any
        // ball.
        w.EmitterWeapon();
        std::vector<CActor_WeaponBossWitch*> balls;
        for (int i = 0; i < s.actors().m_nActorCount; ++i)
            if (auto* b = dynamic_cast<CActor_WeaponBossWitch*>(s.actors().m_ppActors[i]))
                balls.push_back(b);
        // The checks below go by index: ball 0 is the straight one and balls 1 to 12 are three
        // groups of four, in the order in which they joined the actor list.
        ASSERT_EQ(13u, balls.size());
        // The direction from the start of the shots, (0, 4500, 0), to the hero at (0, 4500,
        // -5000).
        const vector3df u(0, 0, -1);
        for (CActor_WeaponBossWitch* b : balls) {
            EXPECT_EQ(vector3df(0, 4500, 0), b->m_vStart);
            EXPECT_TRUE(near(u * 2.0f, b->m_vFirstVelocity));
            EXPECT_EQ(3000, b->m_nLifeTime);
        }
        EXPECT_EQ(vector3df(), balls[0]->m_vSecondVelocity) << "the first flies straight";
        // Its first leg is as long as its life time of 3000, so the zero second velocity never
        // comes into play.
        EXPECT_EQ(3000, balls[0]->m_nFirstLeg);
        for (int i = 0; i < 12; ++i) {
            const CActor_WeaponBossWitch& b = *balls[(size_t)i + 1];
            // Whole division first: balls 0 to 3 turn at 0, balls 4 to 7 at 400 and balls 8 to 11
            // at 800, which spaces the arms of the cross out in three steps.
            EXPECT_EQ(i / 4 * 400, b.m_nFirstLeg) << i;
            EXPECT_NEAR(1.0f, b.m_vSecondVelocity.getLength(), 1e-4f) << i;
            // No part of the second velocity lies along the line of flight, so the balls open
            // sideways.
            EXPECT_NEAR(0.0f, b.m_vSecondVelocity.dotProduct(u), 1e-4f) << i;
            // Up, side, down, other side: each a quarter turn from the last.
            const vector3df& next = balls[(size_t)(i / 4 * 4 + (i + 1) % 4) + 1]->m_vSecondVelocity;
            // The neighbour wraps round inside the group: for i = 7 it is 4 + 8 % 4 = 4, the first
            // of the same group and not ball 8 of the next.
            EXPECT_NEAR(0.0f, b.m_vSecondVelocity.dotProduct(next), 1e-4f) << i;
        }
        // The first of each group points straight up, or 45 degrees off it.
        const float upY = balls[1]->m_vSecondVelocity.Y;
        // A + has its first ball straight up, with Y = 1; an x has it turned by 45 degrees, with Y
        // = cos 45 = 0.70711.
        plus += std::fabs(upY - 1.0f) < 1e-4f ? 1 : 0;
        cross += std::fabs(upY - 0.70711f) < 1e-4f ? 1 : 0;
    }
    // Each volley has to count as exactly one of the two shapes; any other angle would leave the
    // sum below 12.
    EXPECT_EQ(12, plus + cross);
    EXPECT_LT(0, plus);
    EXPECT_LT(0, cross);
}

TEST(WitchFlyBoss, TheBoltConesAreTwoRingsOfTwelveSpinningAboutTheirAxes)
{
    Stage s;
    // Rank 2 makes the same EmitterWeapon call throw bolts instead of lava balls.
    CBoss_WitchFly& w = s.watched<CBoss_WitchFly>(boss(2), route());
    heroLevelWith(s, w);
    w.EmitterWeapon();
    std::vector<CActor_WeaponGuitarSound*> bolts;
    for (int i = 0; i < s.actors().m_nActorCount; ++i)
        if (auto* b = dynamic_cast<CActor_WeaponGuitarSound*>(s.actors().m_ppActors[i]))
            bolts.push_back(b);
    ASSERT_EQ(24u, bolts.size());
    // Cone 0 turned 36 degrees from the hero's direction (0, 0, -1), cone 1 on it.
    const vector3df axes[2] = {vector3df(0.587785f, 0, -0.809017f), vector3df(0, 0, -1)};
    // Bolts 0 to 11 belong to cone 0 and bolts 12 to 23 to cone 1. The first axis is (sin 36, 0,
    // -cos 36), a turn about the vertical that keeps it level.
    for (int cone = 0; cone < 2; ++cone) {
        vector3df sum;
        for (int i = 0; i < 12; ++i) {
            const CActor_WeaponGuitarSound& b = *bolts[(size_t)(cone * 12 + i)];
            EXPECT_EQ(CActor_WeaponGuitarSound::KIND_FIRE, b.m_nKind);
            EXPECT_EQ(10000, b.m_nLifeTime);
            EXPECT_EQ(vector3df(0, 4500, 0), b.m_vStart);
            EXPECT_NEAR(4.0f, b.m_vVelocity.getLength(), 1e-4f);
            // At speed 4 and 30 degrees off the axis, the part along the axis is 4 * cos 30, about
            // 3.464.
            EXPECT_NEAR(4.0f * 0.866025f, b.m_vVelocity.dotProduct(axes[cone]), 1e-3f) << "30 degrees off the axis";
            EXPECT_TRUE(near(axes[cone], b.m_vSpinAxis, 1e-4f));
            EXPECT_NEAR(0.000031416f, b.m_fSpinRate, 1e-9f);
            sum += b.m_vVelocity;
        }
        // In an evenly spaced ring the sideways parts cancel, and 12 * 4 * cos 30, about 41.57, is
        // left along the axis. A missing or doubled bolt would tilt the sum, which the checks on
        // single bolts can't show.
        EXPECT_TRUE(near(axes[cone] * (12.0f * 4.0f * 0.866025f), sum, 1e-2f)) << "a whole ring, cone " << cone;
    }
}

TEST(WitchFlyBoss, ARankOneWitchStrikesTheNetsSheFliesNearAndNeverCasts)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        // The net lies beside the route's second leg; a second one far off.
        fixtures::LevelActor witch = boss(1);
        // The order of the records gives the indices used by s.at: witch 0, near net 1, far net 2.
        // The near net is 2000 to the side, so without wandering she has it in reach while her X
        // is within about 2236 of 7000. The far net is 27000 above the route.
        s.load({witch, Record(kNet, {7000, 3000, -2000}), Record(kNet, {7000, 30000, 0})}, route());
        CBoss_WitchFly& w = s.at<CBoss_WitchFly>(0);
        auto& net = s.at<CActor_EleNet>(1);
        auto& far = s.at<CActor_EleNet>(2);
        s.watch(w);
        heroLevelWith(s, w);
        w.METHOD_ACTIVATE(1);
        int strikes = 0;
        bool cast = false;
        for (int n = 0; n < 400 && w.IsActivate(); ++n) {
            // Every update in which the net is near strikes it again.
            net.m_Target.Reset();
            // Place and state are taken before the frame, because the update decides on a strike
            // from where she is when it begins, not from where she ends up.
            const vector3df from = w.m_vPosition;
            const bool patrolling = w.m_nState == CBoss_WitchFly::STATE_PATROL;
            s.frames(w);
            // Gathered over all frames, since a cast could come and go again before the loop ends.
            cast = cast || w.m_nState == CBoss_WitchFly::STATE_CAST;
            const bool near = patrolling && (from - net.m_vPosition).getLength() < 3000.0f;
            // Checked both ways: the net must have her as its target when she is near, and must
            // stay without one when she is not or is not patrolling. This relies on the reset at
            // the top of the loop.
            EXPECT_EQ(near, net.m_Target.Get() == &w) << n;
            if (near) {
                ++strikes;
                EXPECT_EQ(&net, w.m_StruckNet.Get());
                // The frame that strikes may also end the patrol at the end of the route, and then
                // another clip may be playing.
                if (w.m_nState == CBoss_WitchFly::STATE_PATROL) {
                    EXPECT_EQ(3, w.m_nCurAnimation);
                }
            }
        }
        EXPECT_FALSE(cast);
        EXPECT_LT(0, strikes);
        EXPECT_EQ(nullptr, far.m_Target.Get());
        EXPECT_EQ(0, s.temps(CBoss_WitchFly::TEMP_ID_LAVA_BALL) + s.temps(CBoss_WitchFly::TEMP_ID_BOLT));
    }
}

TEST(WitchFlyBoss, ANetDeletedWhileSheHoldsItLeavesHerHoldingNothing)
{
    Stage s;
    // The net lies on the first way point, so it is already in reach when the patrol begins, even
    // at the edge of her wandering (1386 against 3000).
    s.load({boss(1), Record(kNet, {3000, 3000, 0})}, route());
    CBoss_WitchFly& w = s.at<CBoss_WitchFly>(0);
    CActorBase* net = s.actors().FindActor(1);
    s.watch(w);
    heroLevelWith(s, w);
    w.METHOD_ACTIVATE(1);
    ASSERT_LT(0, framesUntil(s, w, CBoss_WitchFly::STATE_PATROL));
    // Reaching the patrol is not yet a strike; the first frame that begins in the patrol makes it.
    s.frames(w);
    ASSERT_EQ(net, w.m_StruckNet.Get());
    // The net leaves the stage: out of the lists, then deleted.
    for (int i = 0; i < s.actors().m_nActorCount; ++i)
        if (s.actors().m_ppActors[i] == net)
            s.actors().m_ppActors[i] = nullptr;
    // The nets are also kept in a list of their own. Both lists must lose the pointer before the
    // delete, or the frames below would read a freed actor.
    for (CActorBase*& listed : s.actors().m_pEleNets)
        if (listed == net)
            listed = nullptr;
    // Nothing tells the witch about the delete: her m_StruckNet has to become empty by itself when
    // its net dies.
    delete net;
    EXPECT_FALSE(w.m_StruckNet);
    // She flies on, striking nothing.
    w.m_nState = CBoss_WitchFly::STATE_CAST;
    // A cast whose clip has ended leads back to the patrol, so the three frames take her once more
    // through the search for nets.
    w.m_bAnimEnded = 1;
    s.frames(w, 3);
    EXPECT_EQ(CBoss_WitchFly::STATE_PATROL, w.m_nState);
}

TEST(WitchFlyBoss, HitsHurtHerUntilSheIsFlungAwayAndRemoved)
{
    Stage s;
    // She has to land before she can blink and go, so there must be a floor under her.
    s.floor();
    // A life of 25 takes three hits of 10: 15, then 5, then -5, which is kept as 0.
    CBoss_WitchFly& w = s.watched<CBoss_WitchFly>(boss(0, 25), route());
    heroLevelWith(s, w);
    w.METHOD_ACTIVATE(1);
    // The first hit should meet a cast really begun, with its volley still to come; the check
    // after the loop then shows that the volley was dropped.
    ASSERT_LT(0, framesUntil(s, w, CBoss_WitchFly::STATE_CAST));
    struct Step {
        const char* name;
        int state;      // her state when struck
        bool attackable;
        int life, after;
    };
    const Step steps[] = {
        {"a hit in the cast interrupts it", CBoss_WitchFly::STATE_CAST, true, 15, CBoss_WitchFly::STATE_HURT},
        {"no hit while hurt", CBoss_WitchFly::STATE_HURT, false, 15, CBoss_WitchFly::STATE_HURT},
        {"a hit in the patrol", CBoss_WitchFly::STATE_PATROL, true, 5, CBoss_WitchFly::STATE_HURT},
        {"the last hit", CBoss_WitchFly::STATE_PATROL, true, 0, CBoss_WitchFly::STATE_DYING},
        {"no hit while dying", CBoss_WitchFly::STATE_DYING, false, 0, CBoss_WitchFly::STATE_DYING},
    };
    for (const Step& st : steps) {
        // The states are set by hand and no frame runs inside the loop, so each step depends just
        // on the state given and the life left by the steps before it.
        w.m_nState = st.state;
        EXPECT_EQ(st.attackable, w.IsAttackAble(0)) << st.name;
        if (st.attackable) {
            ATTACK_PARAM hit;
            hit.damage = 10;
            // BeAttacked returns true while she has life left and false for the hit that kills
            // her.
            EXPECT_EQ(st.life > 0, w.BeAttacked(&hit)) << st.name;
        }
        EXPECT_EQ(st.life, w.Property(0)) << st.name;
        EXPECT_EQ(st.after, w.m_nState) << st.name;
    }
    // One chip effect for each of the three hits that landed, the last of them 1200 above her
    // position, which hasn't changed since.
    EXPECT_EQ(3u, s.chips().size());
    EXPECT_EQ(w.m_vPosition + vector3df(0, 1200, 0), s.chips().back());
    s.frames(w, 5);
    EXPECT_EQ(0, s.temps(CBoss_WitchFly::TEMP_ID_LAVA_BALL)) << "the interrupted cast threw nothing";
    // The fling carries her away from the hero, she lands, blinks and goes.
    EXPECT_LT(0, framesUntil(s, w, CBoss_WitchFly::STATE_REMOVED, 2000, true));
    EXPECT_FALSE(w.IsActivate());
    EXPECT_FALSE(w.IsAttackAble(0));
    EXPECT_EQ(nullptr, w.m_pSceneNode->getParent()) << "out of the scene";
}

TEST(WitchFlyBoss, SheIsDrawnWithinSixtyThousandOfTheHeroAndSavesNothing)
{
    Stage s;
    CBoss_WitchFly& w = s.watched<CBoss_WitchFly>(boss(0), route());
    // The last case brings the hero close again after she was hidden, so it shows that she comes
    // back into view.
    const struct {
        float distance;
        bool shown;
    } cases[] = {{59999, true}, {60001, false}, {1000, true}};
    for (const auto& c : cases) {
        s.hero->m_vPosition = w.m_vPosition + vector3df(c.distance, 0, 0);
        s.frames(w);
        EXPECT_EQ(c.shown, w.IsVisiable()) << c.distance;
    }
    // Starts at -1 so that the 0 must have been written by Save.
    int size = -1;
    w.Save(nullptr, &size);
    EXPECT_EQ(0, size);
}

// ---------------------------------------------------------------------------
// The catchable witch

/// Her record at way point 0 of a route east: life, alert distance 3000,
/// interval 15 frames (1000 ms), speed 200 (1 unit a ms on her route),
/// apples, spread and property 11.
fixtures::LevelActor stand(int life = 20, int apples = 2, int scripted = 0)
{
    // Properties 6 to 11 are alert distance, interval, speed, apples, spread and the flag that
    // keeps her waiting. The interval counts frames of 1/15 s, so 15 becomes 1000 ms.
    return OnChain(kStand, {0, 0, 0}, {life, 0, 0, 0, 0, 0, 3000, 15, 200, apples, 4, scripted});
}

/// A trail node that every slot of the stage's trail pool hands out while
/// it lives.
struct LentTrail {
    CSpecialFXManager* fx;
    std::unique_ptr<CSfxTrailSceneNode> node{new CSfxTrailSceneNode(nullptr, nullptr, -1)};
    explicit LentTrail(CSpecialFXManager* pool) : fx(pool)
    {
        // Filling every slot means the witch gets this node whichever slot the pool picks, so a
        // test can compare pointers.
        for (CSfxTrailSceneNode*& slot : fx->m_pTrails)
            slot = node.get();
    }
    ~LentTrail()
    {
        // This runs before the member node is freed, so the pool is never left pointing at it. It
        // also needs the pool alive: declare the LentTrail after its Stage, so that it goes first.
        for (CSfxTrailSceneNode*& slot : fx->m_pTrails)
            slot = nullptr;
    }
    LentTrail(const LentTrail&) = delete;
    LentTrail& operator=(const LentTrail&) = delete;
};

std::vector<fixtures::LevelWayPoint> standRoute() { return Chain({{0, 5000, 0}, {20000, 5000, 0}}); }

TEST(FlyingWitch, SheWakesThrowsApplesAndFliesOnOrStopsInBothFrameModes)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(), standRoute());
        EXPECT_EQ(vector3df(0, 5000, 0), w.m_vPosition) << "at her way point";
        EXPECT_EQ(1000, w.m_nInterval);
        // m_nLife is not the 20 life points of property 0 but a separate count: 1 here, and 0 once
        // a touch has knocked her away.
        EXPECT_EQ(1, w.m_nLife);
        s.hero->m_vPosition = vector3df(0, 5000, -3500);
        s.frames(w, 3);
        EXPECT_EQ(CEnemy_WitchStand::STATE_WAIT, w.m_nState) << "3500 is beyond her alert distance";
        s.hero->m_vPosition = vector3df(0, 5000, -2900);
        s.frames(w);
        ASSERT_EQ(CEnemy_WitchStand::STATE_CAST, w.m_nState);
        EXPECT_EQ(4, w.m_nCurAnimation);
        // The apples leave in the update in which the clip passes 500 ms.
        const int before = (int)std::ceil(500.0f / s.ms()) - 1;
        s.frames(w, before);
        EXPECT_EQ(0, s.temps(CEnemy_WitchStand::TEMP_ID_APPLE));
        s.frames(w);
        EXPECT_EQ(2, s.temps(CEnemy_WitchStand::TEMP_ID_APPLE));
        w.m_bAnimEnded = 1;
        s.frames(w);
        EXPECT_EQ(CEnemy_WitchStand::STATE_FLY, w.m_nState);
        EXPECT_GT(w.m_vPosition.X, 0.0f) << "flying her route";
        // Past half the interval, at the end of a loop of her clip, she casts
        // again while the hero is within twice the alert distance.
        const int half = (int)(500 / (int)s.ms()) + 1;
        for (int n = 0; n < half + 2; ++n) {
            // With the clip ended on every frame, the timer alone decides when she casts again.
            w.m_bAnimEnded = 1;
            s.frames(w);
            if (w.m_nState != CEnemy_WitchStand::STATE_FLY) {
                EXPECT_EQ(half, n + 1);
                break;
            }
        }
        EXPECT_EQ(CEnemy_WitchStand::STATE_CAST, w.m_nState);
        w.m_bAnimEnded = 1;
        s.frames(w);
        ASSERT_EQ(CEnemy_WitchStand::STATE_FLY, w.m_nState);
        // 6100 is just beyond twice the alert distance of 3000, so she flies on until she stops
        // instead of casting.
        s.hero->m_vPosition = w.m_vPosition + vector3df(0, 0, -6100);
        w.m_bAnimEnded = 1;
        EXPECT_LT(0, framesUntil(s, w, CEnemy_WitchStand::STATE_STOPPED, 40, true));
        EXPECT_EQ(2, w.m_nCurAnimation);
    }
}

TEST(FlyingWitch, WithoutApplesOrWakingByHerselfSheKeepsToTheRules)
{
    {
        Stage s;
        CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(20, 0), standRoute());
        s.hero->m_vPosition = vector3df(0, 5000, -1000);
        EXPECT_LT(0, framesUntil(s, w, CEnemy_WitchStand::STATE_FLY, 40, true));
        EXPECT_EQ(0, s.temps(CEnemy_WitchStand::TEMP_ID_APPLE)) << "no apples to throw";
    }
    {
        Stage s;
        CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(20, 2, 1), standRoute());
        EXPECT_EQ(0, w.m_nCurAnimation) << "waiting";
        s.seen = 0;
        // This near, a witch without property 11 would wake or be knocked away; with it she does
        // neither in 20 frames.
        s.hero->m_vPosition = w.m_vPosition + vector3df(0, 0, -10); // touching her
        s.frames(w, 20);
        EXPECT_EQ(CEnemy_WitchStand::STATE_WAIT, w.m_nState);
        EXPECT_EQ(1, w.m_nLife) << "not knocked away";
        EXPECT_TRUE(w.m_pSceneNode->isVisible()) << "always drawn";
    }
}


TEST(FlyingWitch, HerVolleyThrowsTheApplesTheLevelAsksForUpToTwelve)
{
    const struct {
        int asked, thrown;
        bool logged;
    } cases[] = {{2, 2, false}, {12, 12, false}, {40, 12, true}, {INT_MAX, 12, true}};
    // 12 is the largest count thrown as asked and without a log line; 40 and INT_MAX are both cut
    // to 12 and logged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // Set up before the witch is made, because she logs the count while she is being made; the
        // check comes before any frame has run.
        testsupport::LogCapture log;
        Stage s;
        CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(20, c.asked), standRoute());
        // A level file's count beyond the level bound arrives held at that
        // bound; the witch logs the count she was given.
        EXPECT_EQ(c.logged ? 1 : 0, log.count(" apples a volley"));
        s.hero->m_vPosition = vector3df(0, 5000, -1000);
        s.until(w, [&] { return w.m_nState != CEnemy_WitchStand::STATE_WAIT; }, 5);
        ASSERT_EQ(CEnemy_WitchStand::STATE_CAST, w.m_nState);
        s.until(w, [&] { return s.temps(CEnemy_WitchStand::TEMP_ID_APPLE) > 0; }, 40);
        EXPECT_EQ(c.thrown, s.temps(CEnemy_WitchStand::TEMP_ID_APPLE));
    }
}

TEST(FlyingWitch, WithARouteSheCannotFlySheStopsWhereSheWaits)
{
    const struct {
        const char* what;
        int wayPoint, speed;
        vector3df at;
    } cases[] = {
        {"no route", -1, 200, {1000, 5000, 0}},
        {"a way point that names none", 7, 200, {1000, 5000, 0}},
        {"speed 0", 0, 0, {0, 5000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        fixtures::LevelActor r = stand();
        // Away from way point 0, so that the place she takes shows whether the route was used:
        // with a way point that can't be found she stays here, while at speed 0 she still moves to
        // (0, 5000, 0).
        r.position = {1000, 5000, 0};
        r.wayPoint = c.wayPoint;
        r.properties[8] = c.speed;
        CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(r, standRoute());
        EXPECT_EQ(c.at, w.m_vPosition);
        s.hero->m_vPosition = c.at + vector3df(0, 0, -1000);
        s.until(w, [&] { return w.m_nState != CEnemy_WitchStand::STATE_WAIT; }, 5);
        ASSERT_EQ(CEnemy_WitchStand::STATE_CAST, w.m_nState);
        s.frames(w, 3);
        EXPECT_EQ(CEnemy_WitchStand::STATE_STOPPED, w.m_nState);
        EXPECT_EQ(c.at, w.m_vPosition) << "she stays where she waited";
    }
}

TEST(FlyingWitch, ATouchKnocksHerAwayOnAWhiteTrailAndAHitOrTwoDropHerFromTheSky)
{
    {
        Stage s;
        LentTrail trail(s.fx);
        s.floor();
        CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(), standRoute());
        // The hero is to the west and a little below, yet the fling expected further down is level
        // and due east: the difference in height is left out.
        s.hero->m_vPosition = w.m_vPosition + vector3df(-240, -200, 0); // boxes just touching
        s.frames(w); // comes into view
        // The touch counts once she is in view, which the frame before brings about.
        s.frames(w);
        EXPECT_EQ(CEnemy_WitchStand::STATE_KNOCKED_AWAY, w.m_nState);
        EXPECT_EQ(0, w.m_nLife);
        EXPECT_EQ(trail.node.get(), w.m_pTrail);
        EXPECT_TRUE(trail.node->m_bActive);
        // The fling is carried out by this tactic object, so its parameters tell where it starts,
        // 500 below her place at 5000, and which way it goes.
        const auto* fling = static_cast<const CActor_AITacticDie*>(w.m_pFlingAI);
        EXPECT_EQ(vector3df(0, 4500, 0), fling->m_Param.start);
        EXPECT_TRUE(near(vector3df(1, 0, 0), fling->m_Param.flingDirection));
        EXPECT_EQ(150, fling->m_Param.flingDistance);
        EXPECT_LT(0, framesUntil(s, w, CEnemy_WitchStand::STATE_REMOVED, 2000, true));
        EXPECT_FALSE(w.IsActivate());
        EXPECT_EQ(nullptr, w.m_pTrail) << "the trail is let go";
        EXPECT_TRUE(trail.node->m_bFadeOut);
        EXPECT_LT(1, trail.node->m_nSampleCount) << "it followed her flight";
        EXPECT_EQ(1, s.taken()[0]) << "one enemy defeated";
    }
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        // A life of 15 outlasts one hit of 10 and not the second, so the first BeAttacked returns
        // true and the second false.
        CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(15), standRoute());
        s.hero->m_vPosition = vector3df(0, 5000, -2000);
        s.frames(w); // comes into view
        ATTACK_PARAM hit;
        hit.damage = 10;
        EXPECT_TRUE(w.BeAttacked(&hit));
        EXPECT_EQ(CEnemy_WitchStand::STATE_HURT, w.m_nState);
        EXPECT_FALSE(w.IsAttackAble(0));
        w.m_bAnimEnded = 1;
        s.frames(w);
        EXPECT_EQ(CEnemy_WitchStand::STATE_WAIT, w.m_nState);
        EXPECT_FALSE(w.BeAttacked(&hit));
        EXPECT_EQ(CEnemy_WitchStand::STATE_FALL, w.m_nState);
        // Her collision geometry goes as the fall begins, not at its end.
        EXPECT_EQ(nullptr, w.m_pPhysicsGeom);
        // She drops 10, 20, 30 ... (at most 200) a frame, scaled by the frame
        // factor, and goes below height 2000.
        const int frames = framesUntil(s, w, CEnemy_WitchStand::STATE_REMOVED, 400);
        // The same fall worked out by hand. The speed grows by 10 a frame whatever the frame's
        // length, while the drop is scaled by it. At a factor of 1 the first frame drops 0, 21
        // frames make 2100 and 26 make 3100, so she is below 2000 on frame 26.
        float y = 5000, speed = 0;
        int expected = 0;
        while (y >= 2000) {
            y -= speed * (s.ms() / 66.6667f);
            speed = std::min(speed + 10.0f, 200.0f);
            ++expected;
        }
        EXPECT_EQ(expected, frames);
        EXPECT_FALSE(w.IsActivate());
    }
}

TEST(FlyingWitch, TheFlyingHeroCatchesHerHoldsHerAndThrowsHerDown)
{
    Stage s;
    CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(), standRoute());
    // In front of the hero and within his reach: she is 1500 north of him and 300 lower, and he is
    // turned to the north below.
    s.hero->m_vPosition = s.hero->curPosition = w.m_vPosition + vector3df(0, 300, -1500);
    s.hero->m_nRotY = CVectorHelper::DegreeFromCoordinate(0.0f, 1.0f); // facing her
    s.listHero();
    ASSERT_EQ(&w, s.actors().IsHeroNearWitchStandActor());
    // Entered directly, in place of the hero's own catching move.
    w.EnterState(CEnemy_WitchStand::STATE_HELD, nullptr, 0);
    EXPECT_EQ(2, w.m_nCurAnimation);
    EXPECT_TRUE(w.IsAttackAble(0));
    // Held at his hand, touching him, she is not knocked away.
    s.hero->m_vPosition = w.m_vPosition;
    s.frames(w, 5);
    EXPECT_EQ(CEnemy_WitchStand::STATE_HELD, w.m_nState);
    EXPECT_EQ(1, w.m_nLife);
    // Thrown, she falls away along the camera's heading.
    s.ai->m_pGameCamera->m_vPosition = vector3df(0, 9000, -9000);
    // The camera looks along (3000, -9000, 4000). Without the height that is (3000, 0, 4000), 5000
    // long, so the fall heads along (0.6, 0, 0.8).
    s.ai->m_pGameCamera->m_vLookAt = vector3df(3000, 0, -5000);
    w.EnterState(CEnemy_WitchStand::STATE_FALL, nullptr, 0);
    EXPECT_EQ(19, w.m_nCurAnimation);
    EXPECT_TRUE(near(vector3df(0.6f, 0, 0.8f), w.m_vFallDirection, 1e-5f));
    EXPECT_LT(0, framesUntil(s, w, CEnemy_WitchStand::STATE_REMOVED, 400));
    EXPECT_EQ(1, w.m_nLife) << "thrown, never knocked away";
}

TEST(FlyingWitch, HerRecordBringsALivingWitchBackToHerWayPoint)
{
    Stage s;
    LentTrail trail(s.fx);
    CEnemy_WitchStand& w = s.watched<CEnemy_WitchStand>(stand(7), standRoute());
    // Not her way point, so the record holds a place that Load must not send her back to.
    w.m_vPosition.set(1.5f, 2.0f, -3.0f);
    int size = 0;
    // Without a buffer Save just reports the size, which lets a caller allocate before the second
    // call.
    w.Save(nullptr, &size);
    EXPECT_EQ(20, size);
    unsigned char record[20];
    w.Save(record, &size);
    EXPECT_EQ(20, size);
    const unsigned char expected[20] = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc0, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x40, 0xc0};
    EXPECT_EQ(0, std::memcmp(expected, record, 20));
    struct Case {
        int life;
        bool alive;
    };
    // A life of -100 comes back living and keeps its value, while 0 and -3 leave her gone with a
    // life of 0. The last case shows that a living record also revives a witch whom the records
    // before it had removed.
    const Case cases[] = {{7, true}, {-100, true}, {0, false}, {-3, false}, {1, true}};
    for (const Case& c : cases) {
        // Whatever she was doing, a trail running.
        w.m_nState = CEnemy_WitchStand::STATE_KNOCKED_AWAY;
        // Takes the lent trail from the pool, so the check for a null m_pTrail below proves that
        // Load let it go.
        w.AddDieFlyingEffect();
        w.m_vPosition.set(9, 9, 9);
        unsigned char r[20];
        std::memcpy(r, record, 20);
        // The life fills the first four bytes, lowest byte first; the cast to unsigned gives the
        // shift a defined result for negative lives too.
        for (int i = 0; i < 4; ++i)
            r[i] = (unsigned char)((unsigned)c.life >> (8 * i));
        w.Load(r, &size);
        EXPECT_EQ(20, size);
        EXPECT_EQ(c.alive, w.IsActivate()) << c.life;
        EXPECT_EQ(c.alive ? c.life : 0, w.Property(0)) << c.life;
        if (!c.alive)
            continue;
        EXPECT_EQ(vector3df(0, 5000, 0), w.m_vPosition) << "back at her way point";
        EXPECT_EQ(CEnemy_WitchStand::STATE_WAIT, w.m_nState);
        EXPECT_NE(nullptr, w.m_pPhysicsGeom);
        EXPECT_EQ(nullptr, w.m_pTrail);
        // Load also sets the timer to the whole interval of 1000 ms.
        EXPECT_EQ(1000, w.m_nCastTimer);
    }
}

} // namespace
} // namespace witchflytest
