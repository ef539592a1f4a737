// The leaping fish: what wakes it, its leaps from way point to way point
// (landing exactly on each, cycling through at most four, a ring followed
// round again), its dip and the delay before the next leap, in both frame
// modes; it hurts the hero only in the air, and a fish placed without a way
// point stays under.

#include "CActor_EvilFish.h"
#include "CritterStage.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace critterstest {

namespace {

// Follows a leaping fish through its cycle of waiting, leaping and dipping, with a new stage for
// each case. The way points reach the fish as a chain when it is made; after that the tests move
// the hero and advance the fish with frames or until, which counts the updates it took. Some cases
// write the state field to start in the middle of the cycle, while a leap that has to work goes
// through EnterState or starts from waiting.
const float kPi = 3.14159265358979323846f;
const int kTrigger = 2000, kDelay = 600;

/// A fish at the origin, woken within 2000, under for 600 ms, leaping the
/// way points given.
CActor_EvilFish& Fish(Stage& s, const std::vector<std::array<int, 3>>& targets, int wayPoint = 0, int lastLink = -1)
{
    fixtures::LevelActor r = Record(199, {0, 0, 0}, {0, kTrigger, kDelay, 50});
    // Where the fish enters the chain. With -1 it has no way into it, even though the chain holds
    // points.
    r.wayPoint = wayPoint;
    return s.watched<CActor_EvilFish>(r, Chain(targets, lastLink));
}

} // namespace

// One update lets the new fish settle, the situation is then forced on it, and a second update
// must give the next state. Both limits are strict: a hero at 2000 does not wake it but one at
// 1999 does, and a delay of 600 must be passed, not just reached.
TEST(LeapingFish, EachSituationLeadsToItsNextStateInBothFrameModes)
{
    struct Case {
        const char* situation;
        std::function<void(Stage&, CActor_EvilFish&)> set;
        int next;
    };
    const Case cases[] = {
        {"waiting, the hero exactly at the trigger distance",
         [](Stage& s, CActor_EvilFish&) { s.hero->m_vPosition = vector3df(0, 0, (float)kTrigger); },
         CActor_EvilFish::STATE_WAITING},
        {"waiting, the hero just inside it",
         [](Stage& s, CActor_EvilFish&) { s.hero->m_vPosition = vector3df(0, 0, kTrigger - 1.0f); },
         CActor_EvilFish::STATE_LEAPING},
        {"waiting, out of the camera's view with the hero inside",
         [](Stage& s, CActor_EvilFish&) {
             s.hero->m_vPosition = vector3df(0, 0, 100);
             // The hero is well within 2000 here, so being out of view is enough to keep the fish
             // waiting.
             s.seen = 0;
         },
         CActor_EvilFish::STATE_WAITING},
        {"dipping long past the delay, still turning over",
         [](Stage&, CActor_EvilFish& f) {
             // The flip is left unfinished, so even 100000 ms in the dip do not release the fish:
             // it needs both the flip done and the delay passed.
             f.m_nState = CActor_EvilFish::STATE_DIPPING;
             f.m_fFlipAngle = kPi;
             f.m_nStateTime = 100000;
         },
         CActor_EvilFish::STATE_DIPPING},
        {"dipping, turned over, the delay reached but not passed",
         [](Stage& s, CActor_EvilFish& f) {
             f.m_nState = CActor_EvilFish::STATE_DIPPING;
             f.m_bFlipDone = true;
             // The update adds its own frame time before it compares, so that time is taken off
             // here. With 50 ms frames 550 becomes 600, which is not yet past the delay; the next
             // case arrives at 601.
             f.m_nStateTime = kDelay - (int)s.ms();
         },
         CActor_EvilFish::STATE_DIPPING},
        {"dipping, turned over, the delay passed",
         [](Stage& s, CActor_EvilFish& f) {
             f.m_nState = CActor_EvilFish::STATE_DIPPING;
             f.m_bFlipDone = true;
             f.m_nStateTime = kDelay + 1 - (int)s.ms();
         },
         CActor_EvilFish::STATE_LEAPING},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.situation) + ", mode " + std::to_string(mode));
            Stage s(mode);
            CActor_EvilFish& fish = Fish(s, {{1000, 0, 0}, {2000, 0, 0}});
            s.frames(fish);
            c.set(s, fish);
            s.frames(fish);
            EXPECT_EQ(c.next, fish.m_nState);
        }
}

// The fish keeps at most four targets and goes round them. A ring of three fills the four places
// with 800, 1600, 2400 and 800, so the next round starts with a second landing at 800; a single
// way point has it land on the same spot each time.
TEST(LeapingFish, LandsExactlyOnEachWayPointInTurnAndDipsBeforeTheNextLeap)
{
    struct Case {
        std::vector<std::array<int, 3>> wayPoints;
        /// The x of each landing, in order.
        std::vector<float> landings;
        /// Where the last way point links: -1 nowhere, 0 back to the first.
        int lastLink;
    } cases[] = {
        {{{800, 0, 0}}, {800, 800, 800}, -1},
        {{{800, 0, 0}, {1600, 100, 0}, {2400, 0, 0}}, {800, 1600, 2400, 800}, -1},
        // Only the first four of a longer chain.
        {{{800, 0, 0}, {1600, 0, 0}, {2400, 0, 0}, {3200, 0, 0}, {4000, 0, 0}}, {800, 1600, 2400, 3200, 800}, -1},
        // A ring is followed round again until four points are read.
        {{{800, 0, 0}, {1600, 100, 0}, {2400, 0, 0}}, {800, 1600, 2400, 800, 800, 1600}, 0},
        {{{800, 0, 0}, {1600, 0, 0}}, {800, 1600, 800, 1600, 800}, 0},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(c.wayPoints.size()) + " way points"
                         + (c.lastLink >= 0 ? " in a ring" : ""));
            Stage s(mode);
            CActor_EvilFish& fish = Fish(s, c.wayPoints, 0, c.lastLink);
            // A ring always fills all four places, however few points it has; an open chain gives
            // its own length, up to four.
            EXPECT_EQ(c.lastLink >= 0 ? 4 : std::min<int>(4, (int)c.wayPoints.size()), fish.m_nTargetCount);
            // Within the trigger distance of 2000, which starts the first leap. Later leaps follow
            // straight from the dip.
            s.hero->m_vPosition = vector3df(0, 0, 1500);
            for (float x : c.landings) {
                s.until(fish, [&] { return fish.m_nState == CActor_EvilFish::STATE_LEAPING; });
                ASSERT_EQ(CActor_EvilFish::STATE_LEAPING, fish.m_nState);
                const int leap = s.until(fish, [&] { return fish.m_nState != CActor_EvilFish::STATE_LEAPING; });
                ASSERT_EQ(CActor_EvilFish::STATE_DIPPING, fish.m_nState);
                EXPECT_GT(leap, 1) << "a flight, not a jump";
                // Compared exactly: the landing puts the fish on the way point itself and not
                // where its last step happened to end.
                EXPECT_EQ(x, fish.m_vPosition.X);
                EXPECT_EQ(0.0f, fish.m_vPosition.Z);
                // Under for at least the delay before it leaps again.
                const int dip = s.until(fish, [&] { return fish.m_nState != CActor_EvilFish::STATE_DIPPING; });
                EXPECT_GT(dip * (int)s.ms(), kDelay);
            }
        }
}

TEST(LeapingFish, SpinsRisingDivesHeadFirstFallingAndSurfacesAfterItsDip)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        CActor_EvilFish& fish = Fish(s, {{1500, 0, 0}, {3000, 0, 0}});
        s.hero->m_vPosition = vector3df(0, 0, 1500);
        s.frames(fish);
        ASSERT_EQ(CActor_EvilFish::STATE_LEAPING, fish.m_nState);
        int spins = 0, turns = 0;
        while (fish.m_nState == CActor_EvilFish::STATE_LEAPING) {
            const int yaw = fish.m_nRotY;
            const float angle = fish.m_fFlipAngle;
            const float y = fish.m_vPosition.Y;
            s.frames(fish);
            // The landing update changes the state and belongs to neither the spin nor the dive,
            // so it is not measured.
            if (fish.m_nState != CActor_EvilFish::STATE_LEAPING)
                break;
            // The drop during the update tells the two phases apart. Rising, or falling by less
            // than 4, the fish turns by 5000 with 16-bit wrap, so 62000 becomes 1464; falling
            // faster, it keeps its heading and tips over instead.
            if (y - fish.m_vPosition.Y < 4.0f) {
                EXPECT_EQ((yaw + 5000) & 0xFFFF, fish.m_nRotY);
                ++spins;
            } else {
                EXPECT_EQ(yaw, fish.m_nRotY) << "no spin while it dives";
                EXPECT_GE(fish.m_fFlipAngle, angle);
                ++turns;
            }
        }
        EXPECT_GT(spins, 3);
        EXPECT_GT(turns, 3);
        // The dip: down 50 an update, then up 50 an update, until it has turned back over.
        std::vector<float> heights{fish.m_vPosition.Y};
        while (!fish.m_bFlipDone) {
            s.frames(fish);
            heights.push_back(fish.m_vPosition.Y);
        }
        // Walks the recorded heights in two runs. The first ends where the fish stops sinking,
        // after at least five steps down; from there on each step must go up, so a second dip
        // would fail.
        size_t i = 1;
        for (; i < heights.size() && heights[i] < heights[i - 1]; ++i)
            EXPECT_EQ(-50.0f, heights[i] - heights[i - 1]);
        EXPECT_GT(i, 5u) << "it sinks first";
        for (; i < heights.size(); ++i)
            EXPECT_EQ(50.0f, heights[i] - heights[i - 1]);
        EXPECT_EQ(0.0f, fish.m_fFlipAngle);
    }
}

TEST(LeapingFish, HurtsTheHeroItTouchesOnlyWhileLeaping)
{
    struct Case {
        const char* what;
        int state;
        bool attackable;
        size_t hits;
    } cases[] = {
        {"waiting", CActor_EvilFish::STATE_WAITING, true, 0},
        {"leaping", CActor_EvilFish::STATE_LEAPING, true, 1},
        {"leaping, the hero not to be hit now", CActor_EvilFish::STATE_LEAPING, false, 0},
        {"dipping", CActor_EvilFish::STATE_DIPPING, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        // The trigger distance is 0 here: the hero stands right on the fish, and since the limit
        // is strict even that does not wake the waiting one.
        fixtures::LevelActor r = Record(199, {0, 0, 0}, {0, 0, kDelay, 50});
        r.wayPoint = 0;
        CActor_EvilFish& fish = s.watched<CActor_EvilFish>(r, Chain({{5000, 0, 0}}));
        // A leap is entered properly so that its flight is set up; for the other two states the
        // field alone will do.
        if (c.state == CActor_EvilFish::STATE_LEAPING)
            fish.EnterState(CActor_EvilFish::STATE_LEAPING);
        else
            fish.m_nState = c.state;
        s.hero->attackable = c.attackable;
        s.hero->m_vPosition = fish.m_vPosition;
        s.frames(fish);
        ASSERT_EQ(c.hits, s.hero->hits.size());
        if (c.hits) {
            EXPECT_EQ(0, s.hero->hits[0].kind);
            EXPECT_EQ(10, s.hero->hits[0].damage);
            EXPECT_EQ(&fish, s.hero->hits[0].attacker);
        }
        if (c.state == CActor_EvilFish::STATE_LEAPING) {
            // The hero is asked even when he may not be hit, so the question comes before the blow
            // and is put once.
            EXPECT_EQ(std::vector<int>{1}, s.hero->asked) << "asked as attacker kind 1";
        }
    }
}

TEST(LeapingFish, WithoutAWayPointItStaysUnder)
{
    Stage s;
    CActor_EvilFish& fish = Fish(s, {{1000, 0, 0}}, -1);
    // Near enough to wake a fish that had somewhere to leap, and it is given fifty updates to do
    // so.
    s.hero->m_vPosition = vector3df(0, 0, 100);
    s.frames(fish, 50);
    EXPECT_EQ(CActor_EvilFish::STATE_WAITING, fish.m_nState);
    EXPECT_EQ(0, fish.m_nTargetCount);
}

} // namespace critterstest
