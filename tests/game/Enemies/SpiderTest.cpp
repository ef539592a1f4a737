// The hanging spider and its venom shot: the spider's states over frames as
// a table of situations in both frame modes, its spit phases and climbs
// while the hero stays near, its burst and its checkpoint record; the shot's
// wait, flight, hits and ends, and its thread.

#include "CEnemy_Spider.h"
#include "CObjectSilk.h"
#include "CritterStage.h"
#include "ISceneNode.h"

#include <functional>

namespace critterstest::spidertest {

namespace {

// The tests drive a clock, s.now, by hand or by updates, because the spider and its shot decide
// most changes of state by comparing it with a stored start time. The spider waits, spits, climbs
// its thread and comes back down until a hit bursts it. Its shots are separate temporary actors,
// which the tests count by their type number. Most situations are prepared by writing the spider's
// fields just short of a limit and running a single update, and the longer tests let the same
// limits be reached by themselves.
const int kDetect = 2000, kDelay = 500;

/// A spider hanging at (0, 1000, 0), the hero far away.
CEnemy_Spider& Spider(Stage& s, int delay = kDelay)
{
    // The last two values of the record are the detect radius and the delay before the spider
    // begins to spit.
    return s.watched<CEnemy_Spider>(Record(187, {0, 1000, 0}, {0, 0, 0, 0, 0, kDetect, delay}));
}

void HeroAt(Stage& s, CActorBase& creature, vector3df p)
{
    s.hero->m_vPosition = p;
    // The creature works from a stored distance, so it has to be worked out again once the hero
    // has been moved.
    creature.CalculateToHeroDistance();
}

// Seen from the spider at height 1000 this is about 1118 away, well inside the detect radius of
// 2000.
const vector3df kNear(500, 0, 0);

} // namespace

TEST(Spider, EachSituationLeadsToItsNextStateInBothFrameModes)
{
    struct Case {
        const char* situation;
        // Runs after the update that brings the spider into view and before the single update
        // under test. It has to leave the spider exactly one update short of, or at, the limit in
        // question.
        std::function<void(Stage&, CEnemy_Spider&)> set;
        int next;
        int shots;
    };
    const Case cases[] = {
        {"waiting, the hero away", [](Stage& s, CEnemy_Spider& sp) { sp.m_nNearness = 10000, (void)s; },
         CEnemy_Spider::STATE_WAITING, 0},
        {"waiting, the hero near, not long enough",
         [](Stage& s, CEnemy_Spider& sp) {
             HeroAt(s, sp, kNear);
             // The update adds its own length to the nearness. At 30 ms this is 469 + 30 = 499,
             // one short of the 500 needed.
             sp.m_nNearness = kDelay - (int)s.ms() - 1;
         },
         CEnemy_Spider::STATE_WAITING, 0},
        {"waiting, the hero near long enough",
         [](Stage& s, CEnemy_Spider& sp) {
             HeroAt(s, sp, kNear);
             // Here 470 + 30 makes exactly 500, which is enough: the delay is an inclusive limit.
             sp.m_nNearness = kDelay - (int)s.ms();
         },
         CEnemy_Spider::STATE_SPITTING, 0},
        {"on the thread, half way",
         [](Stage&, CEnemy_Spider& sp) {
             // The path runs from 1000 up to 2000 at 40 an update, so a single update cannot
             // finish it.
             sp.m_Path.SetParam(sp.m_vLow, sp.m_vTop, 40);
             sp.EnterState(CEnemy_Spider::STATE_ON_THREAD);
         },
         CEnemy_Spider::STATE_ON_THREAD, 0},
        {"on the thread, reaching the top",
         [](Stage&, CEnemy_Spider& sp) {
             // This path is only 40 long, so one update completes it. The end it arrives at
             // decides what follows: the top here, the low point in the next case.
             sp.m_Path.SetParam(sp.m_vTop - vector3df(0, 40, 0), sp.m_vTop, 40);
             sp.EnterState(CEnemy_Spider::STATE_ON_THREAD);
         },
         CEnemy_Spider::STATE_AT_TOP, 0},
        {"on the thread, reaching its low point",
         [](Stage&, CEnemy_Spider& sp) {
             sp.m_Path.SetParam(sp.m_vLow + vector3df(0, 40, 0), sp.m_vLow, 40);
             sp.EnterState(CEnemy_Spider::STATE_ON_THREAD);
         },
         CEnemy_Spider::STATE_SPITTING, 0},
        {"at the top for 10 ms",
         [](Stage& s, CEnemy_Spider& sp) {
             sp.EnterState(CEnemy_Spider::STATE_AT_TOP);
             // The stay at the top has to exceed 10 ms, so 10 is not enough and 11 is.
             s.now = sp.m_nStateStartTime + 10;
         },
         CEnemy_Spider::STATE_AT_TOP, 0},
        {"at the top for 11 ms",
         [](Stage& s, CEnemy_Spider& sp) {
             sp.EnterState(CEnemy_Spider::STATE_AT_TOP);
             s.now = sp.m_nStateStartTime + 11;
         },
         CEnemy_Spider::STATE_ON_THREAD, 0},
        {"spitting, 1000 ms after the last shot",
         [](Stage& s, CEnemy_Spider& sp) {
             HeroAt(s, sp, kNear);
             sp.EnterState(CEnemy_Spider::STATE_SPITTING);
             // The pause between shots must be more than 1000 ms. The hero is near here and in the
             // next case, so the clock is the only difference.
             s.now = sp.m_nLastSpitTime + 1000;
         },
         CEnemy_Spider::STATE_SPITTING, 0},
        {"spitting, 1001 ms after the last shot",
         [](Stage& s, CEnemy_Spider& sp) {
             HeroAt(s, sp, kNear);
             sp.EnterState(CEnemy_Spider::STATE_SPITTING);
             s.now = sp.m_nLastSpitTime + 1001;
         },
         CEnemy_Spider::STATE_SPITTING, 1},
        {"spitting, three shots out already",
         [](Stage& s, CEnemy_Spider& sp) {
             HeroAt(s, sp, kNear);
             sp.EnterState(CEnemy_Spider::STATE_SPITTING);
             // The pause is long over at 5000 ms, so the count of three is what holds back another
             // shot.
             sp.m_nSpitCount = 3;
             s.now = sp.m_nLastSpitTime + 5000;
         },
         CEnemy_Spider::STATE_SPITTING, 0},
        {"spitting, the hero away",
         [](Stage& s, CEnemy_Spider& sp) {
             sp.EnterState(CEnemy_Spider::STATE_SPITTING);
             // Time and count would both allow a shot here. Only the hero's distance prevents it.
             s.now = sp.m_nLastSpitTime + 5000;
         },
         CEnemy_Spider::STATE_SPITTING, 0},
        {"spitting for 8001 ms, the hero near",
         [](Stage& s, CEnemy_Spider& sp) {
             HeroAt(s, sp, kNear);
             sp.EnterState(CEnemy_Spider::STATE_SPITTING);
             // A full count keeps this update from making a shot as well, so the row tests the
             // length of the phase alone.
             sp.m_nSpitCount = 3;
             s.now = sp.m_nStateStartTime + 8001;
         },
         CEnemy_Spider::STATE_ON_THREAD, 0},
        {"spitting for 8001 ms, the hero away",
         [](Stage& s, CEnemy_Spider& sp) {
             sp.EnterState(CEnemy_Spider::STATE_SPITTING);
             sp.m_nSpitCount = 3;
             // The phase ends just as it does with the hero near, but without him the spider goes
             // back to waiting instead of climbing.
             s.now = sp.m_nStateStartTime + 8001;
         },
         CEnemy_Spider::STATE_WAITING, 0},
        {"hit while waiting", [](Stage&, CEnemy_Spider& sp) { sp.BeAttacked(nullptr); }, CEnemy_Spider::STATE_BURSTING,
         0},
        {"bursting for 4 updates",
         [](Stage&, CEnemy_Spider& sp) {
             sp.BeAttacked(nullptr);
             // The update raises the count before it is compared: 3 becomes 4, which is still
             // bursting, while 4 in the next case becomes 5 and moves on.
             sp.m_nBurstFrames = 3;
         },
         CEnemy_Spider::STATE_BURSTING, 0},
        {"bursting for 5 updates",
         [](Stage&, CEnemy_Spider& sp) {
             sp.BeAttacked(nullptr);
             sp.m_nBurstFrames = 4;
         },
         CEnemy_Spider::STATE_BURST, 0},
        {"burst for 10 updates",
         [](Stage&, CEnemy_Spider& sp) {
             sp.EnterState(CEnemy_Spider::STATE_BURST);
             // The same counting with a longer limit: 9 becomes 10 and the burst stays, and 10
             // becomes 11 and the spider is gone.
             sp.m_nBurstFrames = 9;
         },
         CEnemy_Spider::STATE_BURST, 0},
        {"burst for 11 updates",
         [](Stage&, CEnemy_Spider& sp) {
             sp.EnterState(CEnemy_Spider::STATE_BURST);
             sp.m_nBurstFrames = 10;
         },
         CEnemy_Spider::STATE_GONE, 0},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.situation) + ", mode " + std::to_string(mode));
            Stage s(mode);
            CEnemy_Spider& spider = Spider(s);
            s.frames(spider); // comes into view
            c.set(s, spider);
            s.frames(spider);
            EXPECT_EQ(c.next, spider.m_nState);
            EXPECT_EQ(c.shots, s.temps(9987));
            EXPECT_EQ(c.next != CEnemy_Spider::STATE_GONE, spider.IsActivate());
            // The defeat is counted when the spider goes, not at the hit or during the burst.
            EXPECT_EQ(c.next == CEnemy_Spider::STATE_GONE ? 1 : 0, s.game->m_pGamePlay->m_nEnemyDefeated);
            // This relies on the order of the states: bursting, burst and gone must stay the
            // highest values, or the checks on being hit and on rewards would cover the wrong
            // rows.
            const bool bursting = c.next >= CEnemy_Spider::STATE_BURSTING;
            EXPECT_EQ(!bursting, spider.IsAttackAble(0));
            if (bursting) {
                EXPECT_TRUE(s.awards().empty()) << "no reward";
            }
        }
}

TEST(Spider, SpitsAtMostThreeShotsAPhaseThenClimbsAndComesDownWhileTheHeroStays)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        CEnemy_Spider& spider = Spider(s, 0);
        s.frames(spider); // comes into view
        HeroAt(s, spider, kNear);
        s.frames(spider);
        ASSERT_EQ(CEnemy_Spider::STATE_SPITTING, spider.m_nState) << "a drop delay of 0: at once";
        // Times below are measured from the start of the phase. The first pause runs from there
        // too, since no shot has been made yet.
        const unsigned start = spider.m_nStateStartTime;
        // Shots as they are made, by the clock.
        std::vector<unsigned> shots;
        int made = 0;
        // The limit of 20000 ms is far beyond the 8000 of a phase, so it matters only if the phase
        // does not end.
        while (spider.m_nState == CEnemy_Spider::STATE_SPITTING && s.now - start < 20000) {
            // The clock moves on during the update, so it is read beforehand. A shot is made by
            // the time the update started with.
            const unsigned at = s.now;
            s.frames(spider);
            if (spider.m_nSpitCount > made)
                shots.push_back(at - start), made = spider.m_nSpitCount;
        }
        ASSERT_EQ(3u, shots.size());
        EXPECT_GT(shots[0], 1000u);
        // The first shot comes in the first update that starts after 1000 ms, so it can be late by
        // no more than one update.
        EXPECT_LE(shots[0], 1000u + (unsigned)s.ms());
        EXPECT_EQ(CEnemy_Spider::STATE_ON_THREAD, spider.m_nState) << "up its thread after the phase";
        EXPECT_GT(s.now - start, 8000u);
        // The count is cleared when the phase ends. Otherwise the next phase would begin with its
        // three shots used up.
        EXPECT_EQ(0, spider.m_nSpitCount);
        // 1000 up at 40 an update, a moment at the top, 1000 down.
        int up = s.until(spider, [&] { return spider.m_nState != CEnemy_Spider::STATE_ON_THREAD; });
        // 1000 divided by 40 is 25 in both modes: the climb goes by updates, not by milliseconds.
        EXPECT_EQ(25, up);
        EXPECT_EQ(vector3df(0, 2000, 0), spider.m_vPosition);
        s.until(spider, [&] { return spider.m_nState != CEnemy_Spider::STATE_AT_TOP; });
        s.until(spider, [&] { return spider.m_nState != CEnemy_Spider::STATE_ON_THREAD; });
        EXPECT_EQ(CEnemy_Spider::STATE_SPITTING, spider.m_nState);
        // It must come back to exactly its low point, with no drift left from the way up and down.
        EXPECT_EQ(vector3df(0, 1000, 0), spider.m_vPosition);
        // The hero leaves: at the end of the phase it waits, and when he
        // comes back it spits at once, its nearness kept.
        HeroAt(s, spider, vector3df(0, 0, 5000));
        s.until(spider, [&] { return spider.m_nState != CEnemy_Spider::STATE_SPITTING; });
        EXPECT_EQ(CEnemy_Spider::STATE_WAITING, spider.m_nState);
        HeroAt(s, spider, kNear);
        s.frames(spider);
        EXPECT_EQ(CEnemy_Spider::STATE_SPITTING, spider.m_nState);
    }
}

TEST(Spider, AHitAnywhereBurstsItThereAndItIsCountedDefeated)
{
    Stage s;
    CEnemy_Spider& spider = Spider(s);
    s.frames(spider);
    spider.m_Path.SetParam(spider.m_vLow, spider.m_vTop, 40);
    spider.EnterState(CEnemy_Spider::STATE_ON_THREAD);
    // These 25 updates of 40 cover the whole 1000, so the blow meets the spider at the far end of
    // its thread.
    s.frames(spider, 25);
    ASSERT_EQ(CEnemy_Spider::STATE_AT_TOP, spider.m_nState);
    ATTACK_PARAM blow;
    blow.damage = 1;
    // The hero is put on the spider because his own box serves as the attack box below and has to
    // overlap it.
    s.hero->m_vPosition = spider.m_vPosition;
    EXPECT_EQ(2, s.actors().CheckAttckByAttackBox(s.hero->GetBeAttackBox(), s.hero, &blow, nullptr, -1, -1));
    EXPECT_EQ(CEnemy_Spider::STATE_BURSTING, spider.m_nState);
    // The blast's slot is marked as taken, and its node is shown where the spider is now, not at
    // its level position.
    EXPECT_FALSE(spider.m_Blast.bFree);
    ASSERT_NE(nullptr, spider.m_Blast.pNode);
    EXPECT_TRUE(spider.m_Blast.pNode->isVisible());
    EXPECT_EQ(vector3df(0, 2000, 0), spider.m_Blast.pNode->getPosition()) << "at the top of its thread";
    EXPECT_EQ(1u, s.chips().size());
    // Bursting lasts 5 updates and the burst at most 11 more, so 20 are enough for the spider to
    // be gone.
    s.frames(spider, 20);
    EXPECT_FALSE(spider.IsActivate());
    EXPECT_EQ(1, s.game->m_pGamePlay->m_nEnemyDefeated);
    // Its thread is drawn while it lives, from 200 above it to 5000 above it.
    Stage t;
    CEnemy_Spider& other = Spider(t);
    // Drawing creates the thread without any update having run. With the spider at 1000, its ends
    // must come out at 1200 and 6000.
    other.Render();
    ASSERT_NE(nullptr, other.m_pThread);
    EXPECT_EQ(vector3df(0, 1200, 0), other.m_pThread->m_vEndA);
    EXPECT_EQ(vector3df(0, 6000, 0), other.m_pThread->m_vEndB);
}

TEST(Spider, ACheckpointBringsBackASpiderThatBurstSinceAndLeavesABurstOneGone)
{
    for (bool aliveAtCheckpoint : {true, false}) {
        SCOPED_TRACE(aliveAtCheckpoint);
        Stage s;
        CEnemy_Spider& spider = Spider(s);
        s.frames(spider);
        // The spider is moved off its level position before saving, so the test can tell the saved
        // height of 1500 from the 1000 it must return to.
        spider.m_vPosition = vector3df(0, 1500, 0);
        if (!aliveAtCheckpoint)
            spider.SetActive(false);
        int size = 0;
        // With a null buffer Save reports only the size, so a caller can make room before the
        // second call writes the record.
        spider.Save(nullptr, &size);
        ASSERT_EQ(16, size);
        unsigned char record[16];
        spider.Save(record, &size);
        EXPECT_EQ(aliveAtCheckpoint ? 1 : 0, StatusRecordInt(record, 0));
        // Field 2 is the height, in fields of four bytes each. Field 0 tells whether the spider
        // was active.
        EXPECT_EQ(1500.0f, StatusRecordFloat(record, 2));
        // The spider is made active in both cases so that it can burst after the checkpoint. The
        // record alone then decides whether it comes back.
        spider.SetActive(true);
        spider.BeAttacked(nullptr);
        s.frames(spider, 20);
        ASSERT_FALSE(spider.IsActivate());
        // The number passed in says how many bytes are available, and Load replaces it with the 16
        // it used.
        int left = 100;
        spider.Load(record, &left);
        EXPECT_EQ(16, left);
        EXPECT_EQ(aliveAtCheckpoint, spider.IsActivate());
        if (!aliveAtCheckpoint)
            continue;
        EXPECT_EQ(CEnemy_Spider::STATE_WAITING, spider.m_nState);
        EXPECT_EQ(vector3df(0, 1000, 0), spider.m_vPosition) << "at its level position";
        EXPECT_EQ(kDetect, spider.m_nDetectRadius);
        // In view again it shows, and a hit bursts it again.
        s.frames(spider);
        EXPECT_TRUE(spider.m_pSceneNode->isVisible());
        EXPECT_TRUE(spider.IsAttackAble(0));
        // One byte less than the record needs: Load must refuse it and report -1 through the same
        // variable.
        left = 15;
        spider.Load(record, &left);
        EXPECT_EQ(-1, left);
    }
}

namespace {

/// A shot made by the stage's spider, as it spits: from (0, 1000, 0) at target.
CEnemy_SpiderSilk& Shot(Stage& s, vector3df target)
{
    CEnemy_SpiderSilk* shot = CEnemy_SpiderSilk::CreateTempActor(s.game.get());
    EXPECT_NE(nullptr, shot);
    // The last argument is the distance flown in one update. The shot waits at the first point and
    // takes its direction from the second.
    shot->InitForTemp(vector3df(0, 1000, 0), target, 60);
    return *shot;
}

} // namespace

TEST(SpiderShot, WaitsASecondThenFliesAt60AnUpdateOnPastItsTarget)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        // The hero stands 1000 below the line of flight and beyond the stretch flown here, so no
        // hit cuts the test short.
        s.hero->m_vPosition = vector3df(1500, 0, 0);
        CEnemy_SpiderSilk& shot = Shot(s, vector3df(600, 1000, 0));
        const unsigned made = s.now;
        // An update that starts at exactly 1000 ms still finds the shot waiting, since the wait
        // has to be exceeded.
        while (s.now - made <= 1000) {
            s.stageFrame();
            ASSERT_EQ(CEnemy_SpiderSilk::STATE_POISED, shot.m_nState);
            EXPECT_EQ(vector3df(0, 1000, 0), shot.m_vPosition);
        }
        s.stageFrame();
        ASSERT_EQ(CEnemy_SpiderSilk::STATE_FLYING, shot.m_nState);
        // The update before this one only changed the state, so the first 60 are covered here.
        s.stageFrame();
        EXPECT_EQ(vector3df(60, 1000, 0), shot.m_vPosition);
        for (int i = 0; i < 15; ++i)
            s.stageFrame();
        // 16 updates of 60 make 960. The target at 600 gives the direction and does not stop the
        // flight.
        EXPECT_EQ(vector3df(960, 1000, 0), shot.m_vPosition) << "on past the target";
        EXPECT_EQ(CEnemy_SpiderSilk::STATE_FLYING, shot.m_nState);
    }
}

TEST(SpiderShot, EndsOnTheHeroOnTheGroundOrFarPastItsTarget)
{
    struct Case {
        const char* what;
        vector3df target;
        vector3df hero;
        bool attackable;
        bool standing;
        bool floor;
        size_t hits;
    } cases[] = {
        {"into the hero", {600, 1000, 0}, {300, 900, 0}, true, false, false, 1},
        {"into a hero who cannot be hit now", {600, 1000, 0}, {300, 900, 0}, false, false, false, 0},
        {"under a hero standing on it", {600, 1000, 0}, {300, 900, 0}, true, true, false, 0},
        {"into the ground", {600, 0, 0}, {0, 0, 20000}, true, false, true, 0},
        {"past its target, 2000 from the hero", {600, 1000, 0}, {-1000, 1000, 0}, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        if (c.floor)
            s.floor();
        CEnemy_SpiderSilk& shot = Shot(s, c.target);
        s.hero->m_vPosition = c.hero;
        s.hero->attackable = c.attackable;
        // The shot is made the ground the hero stands on. He may ride on it, and it must then pass
        // without hurting him.
        if (c.standing)
            s.hero->groundActor = &shot;
        // Skips the shot's wait in one go, so the updates counted below are nearly all flight.
        s.now += 1001;
        int frames = 0;
        while (shot.m_nState != CEnemy_SpiderSilk::STATE_GONE && frames < 200) {
            s.stageFrame();
            ++frames;
        }
        EXPECT_EQ(c.hits, s.hero->hits.size());
        ASSERT_EQ(CEnemy_SpiderSilk::STATE_GONE, shot.m_nState);
        // Picks the two rows where the hero is in the way but is not hit. The shot must end well
        // beyond him, not vanish at the touch.
        if (!c.hits && c.hero.X > 0) {
            EXPECT_GT(shot.m_vPosition.X, c.hero.X + 100) << "on through the hero";
        }
        if (c.hits) {
            EXPECT_EQ(0, s.hero->hits[0].kind);
            EXPECT_EQ(10, s.hero->hits[0].damage);
            EXPECT_EQ(&shot, s.hero->hits[0].attacker);
            // It lingers a frame in the list, still touching the hero: no second hit.
            s.stageFrame();
            EXPECT_EQ(1u, s.hero->hits.size());
        }
        // Flying down from 1000 to a target at 0, it must have reached the floor by the time it is
        // gone.
        if (c.floor) {
            EXPECT_LE(shot.m_vPosition.Y, 0.0f);
        }
        if (c.hero.X < 0) {
            // The hero is at -1000, so being more than 2000 away puts the shot past x = 1000, well
            // beyond its target at 600.
            EXPECT_GT(shot.m_vPosition.getDistanceFrom(c.hero), 2000.0f);
        }
        // This update deletes the retired shot, so the reference to it must not be used from here
        // on.
        s.stageFrame();
        EXPECT_EQ(0, s.temps(9987)) << "retired and deleted";
    }
}

TEST(SpiderShot, TurnsItsUpAxisOntoItsFlight)
{
    struct Case {
        vector3df target;
        zoz::core::quaternion turn;
    } cases[] = {
        {{0, 2000, 0}, {0, 0, 0, 1}},
        {{0, 0, 0}, {1, 0, 0, 0}},
        {{1000, 1000, 0}, {0, 0, 0.70710678f, 0.70710678f}},
    };
    // Straight up needs no turn. Straight down is opposite to the up axis and fixes no axis of its
    // own, so a half turn about X is expected. Sideways is a quarter turn about Z, where the sine
    // and cosine of 45 degrees are both about 0.7071.
    for (const Case& c : cases) {
        Stage s;
        CEnemy_SpiderSilk& shot = Shot(s, c.target);
        // No update has run yet, so the turn must already be in place when the shot is made, and
        // it shows during the wait.
        const zoz::core::quaternion q = shot.m_pSceneNode->getRotation();
        EXPECT_NEAR(c.turn.X, q.X, 1e-6f);
        EXPECT_NEAR(c.turn.Y, q.Y, 1e-6f);
        EXPECT_NEAR(c.turn.Z, q.Z, 1e-6f);
        EXPECT_NEAR(c.turn.W, q.W, 1e-6f);
        EXPECT_TRUE(shot.m_pSceneNode->isVisible());
    }
}

} // namespace critterstest::spidertest
