// The bat and the wall lizard: each one's states over frames as a table of
// situations in both frame modes; the bat's loop, its chase inside the leash
// and its bites, the end of an open chain, the roar's reach and its status
// record; the lizard's heading on each leg, its crawl to the end of its
// chain and its bites.

#include "CEnemy_Bats.h"
#include "CEnemy_Lizard.h"
#include "CGamePad.h"
#include "CritterStage.h"

#include <cstring>
#include <functional>

namespace critterstest {

namespace {

// The leash is shorter than the detect radius, so a hero can be near enough to keep the bat awake
// and still be too far from its home to be chased.
const int kDetect = 3000, kLeash = 2000;

/// A closed loop of three way points 500 above the ground.
std::vector<fixtures::LevelWayPoint> Loop() { return Chain({{0, 500, 0}, {1000, 500, 0}, {1000, 500, -1000}}, 0); }

// The bat starts on the first point of the default loop, so its home, its record's position and
// the loop's start are all (0, 500, 0). The distances in the tests below are counted from there.
CEnemy_Bats& Bat(Stage& s, const std::vector<fixtures::LevelWayPoint>& wayPoints = Loop())
{
    return s.watched<CEnemy_Bats>(OnChain(177, {0, 500, 0}, {0, 100, kDetect, kLeash}), wayPoints);
}

/// Puts the hero at p and lets the creature measure its distance to him.
void HeroAt(Stage& s, CActorBase& creature, vector3df p)
{
    s.hero->m_vPosition = p;
    creature.CalculateToHeroDistance();
}

/// Takes the hero off the stage (null), or puts him back.
void SetHero(Stage& s, CActor_Hero* hero)
{
    // Two objects hold their own pointer to the hero, so both must change together; otherwise one
    // of them would still find him.
    s.actors().m_pHero = hero;
    s.db().m_pHero = hero;
}

/// The lizard's wall faces -z (its record's direction point lies 1000
/// along the file's z); it crawls up a way point, then along x.
CEnemy_Lizard& Lizard(Stage& s, const std::vector<int>& speeds = {40, 60, 0}, int pause = 300)
{
    // The speeds belong to the way points in order, and each one drives the leg that starts there:
    // 40 for the 600 up, 60 for the 900 along x. The last 0 drives no leg, as the chain ends at
    // that point.
    return s.watched<CEnemy_Lizard>(OnChain(204, {0, 0, 0}, {0, 0, pause}),
                                    Chain({{0, 0, 0}, {0, 600, 0}, {900, 600, 0}}, -1, speeds));
}

} // namespace

TEST(Bats, EachSituationLeadsToItsNextStateInBothFrameModes)
{
    // set prepares a creature that has already had one frame in view; next and active are what
    // exactly one further frame must give.
    struct Case {
        const char* situation;
        std::function<void(Stage&, CEnemy_Bats&)> set;
        int next;
        bool active;
    };
    // The radii are tested on both sides of their edges. A hanging bat sleeps on with the hero at
    // 3000 and wakes at 2999, so the comparison is strict.
    const Case cases[] = {
        {"hanging, the hero exactly at the detect radius",
         [](Stage& s, CEnemy_Bats& b) { HeroAt(s, b, b.m_vPosition + vector3df(kDetect, 0, 0)); },
         CEnemy_Bats::STATE_HANG, true},
        {"hanging, the hero just inside it",
         [](Stage& s, CEnemy_Bats& b) { HeroAt(s, b, b.m_vPosition + vector3df(kDetect - 1, 0, 0)); },
         CEnemy_Bats::STATE_PATROL, true},
        {"patrolling, the hero near the bat but not near its home",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_PATROL);
             // The bat is 2900 from home and the hero 5000 from it on the same side, which leaves
             // 2100 between them. He is near enough to keep it flying, but a chase is judged from
             // the home, so none starts.
             b.m_vPosition = b.m_vHome + vector3df(0, 0, -2900);
             HeroAt(s, b, b.m_vHome + vector3df(0, 0, -2000 - (float)kDetect));
         },
         CEnemy_Bats::STATE_PATROL, true},
        {"patrolling, the hero exactly at the detect radius from the bat",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_PATROL);
             // Bat at 3000 and hero at 6000 from home: exactly 3000 apart, which does not yet
             // count as farther than the radius, so the bat does not go back to hanging.
             b.m_vPosition = b.m_vHome + vector3df(0, 0, -kDetect);
             HeroAt(s, b, b.m_vHome + vector3df(0, 0, -2.0f * kDetect));
         },
         CEnemy_Bats::STATE_PATROL, true},
        {"patrolling, the hero inside the detect radius of its home",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_PATROL);
             // This is about 2061 from home in a straight line, past the 2000 of the leash but
             // within 3000. The chase still starts: its start goes by the detect radius, its end
             // by the leash.
             HeroAt(s, b, b.m_vHome + vector3df(0, -500, 2000));
         },
         CEnemy_Bats::STATE_CHASE, true},
        {"patrolling, the hero farther than the detect radius",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_PATROL);
             HeroAt(s, b, b.m_vPosition + vector3df(0, 0, kDetect + 1.0f));
         },
         CEnemy_Bats::STATE_HANG, true},
        {"chasing, the hero inside the leash",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_CHASE);
             HeroAt(s, b, b.m_vHome + vector3df(0, -500, 800));
         },
         CEnemy_Bats::STATE_CHASE, true},
        {"chasing, the hero just outside the leash",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_CHASE);
             // 2000 along z and 700 down is about 2119 from home in a straight line, while the bat
             // itself is still within 3000 of him. Only the leash is broken, so it returns to its
             // patrol and does not hang.
             HeroAt(s, b, b.m_vHome + vector3df(0, -700, (float)kLeash));
         },
         CEnemy_Bats::STATE_PATROL, true},
        {"chasing, the hero farther than the detect radius",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_CHASE);
             // At 3001 the hero is beyond both the leash and the detect radius. The result is
             // hanging, not patrolling, so the detect radius takes precedence.
             HeroAt(s, b, b.m_vPosition + vector3df(0, 0, kDetect + 1.0f));
         },
         CEnemy_Bats::STATE_HANG, true},
        {"frightened 1500 ms ago",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_FRIGHTENED);
             // The fright lasts up to and including 1500 ms; 1501 in the next case ends it. Both
             // hold in either frame mode, so the update must see the clock as set here, without
             // the length of its own frame added.
             s.now += 1500;
         },
         CEnemy_Bats::STATE_FRIGHTENED, true},
        {"frightened 1501 ms ago",
         [](Stage& s, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_FRIGHTENED);
             s.now += 1501;
         },
         CEnemy_Bats::STATE_DYING, true},
        {"dying, its clip still playing", [](Stage&, CEnemy_Bats& b) { b.EnterState(CEnemy_Bats::STATE_DYING); },
         CEnemy_Bats::STATE_DYING, true},
        {"dying, its clip ended",
         [](Stage&, CEnemy_Bats& b) {
             b.EnterState(CEnemy_Bats::STATE_DYING);
             // The flag is set by hand in place of a clip running out; the next update then takes
             // the bat out of the level.
             b.m_bAnimEnded = 1;
         },
         CEnemy_Bats::STATE_DYING, false},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.situation) + ", mode " + std::to_string(mode));
            Stage s(mode);
            CEnemy_Bats& bat = Bat(s);
            s.frames(bat); // comes into view
            c.set(s, bat);
            s.frames(bat);
            EXPECT_EQ(c.next, bat.m_nState);
            EXPECT_EQ(c.active, bat.IsActivate());
            EXPECT_EQ(c.active, bat.IsVisiable()) << "shown every update while active";
        }
}

TEST(Bats, FliesItsLoopAt35AndComesBackToItAt100WhenTheHeroLeavesTheLeash)
{
    Stage s;
    CEnemy_Bats& bat = Bat(s);
    CActor_Hero* hero = s.hero;
    // Alone, the bat flies its loop: 1000 to the second point, 1000 to the
    // third, then the diagonal back home.
    SetHero(s, nullptr);
    // With no hero to measure, a distance left over from before could exceed the detect radius and
    // send the bat back to hanging. Zero keeps it patrolling.
    bat.m_fDistanceToHero = 0;
    bat.EnterState(CEnemy_Bats::STATE_PATROL);
    std::vector<vector3df> points;
    vector3df last = bat.m_vPosition;
    // At 35 a frame the legs of 1000, 1000 and about 1414 take 29, 29 and 41 frames, 99 in all, so
    // 120 frames cover the whole loop.
    for (int i = 0; i < 120; ++i) {
        s.frames(bat);
        EXPECT_LE(bat.m_vPosition.getDistanceFrom(last), 35.001f);
        last = bat.m_vPosition;
        // Travelled distance is back at 0 when a new leg has just begun, and the bat then stands
        // exactly on the way point, with no overshoot. That is why the points can be compared for
        // equality.
        if (bat.m_Path.travelled == 0.0f)
            points.push_back(bat.m_vPosition);
    }
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(vector3df(1000, 500, 0), points[0]);
    EXPECT_EQ(vector3df(1000, 500, 1000), points[1]) << "the level's z negated";
    EXPECT_EQ(vector3df(0, 500, 0), points[2]) << "a closed loop";
    // The hero comes inside the leash: the bat swoops on him at 100.
    SetHero(s, hero);
    // About 1965 from the home at (0, 500, 0), just under the leash of 2000.
    HeroAt(s, bat, vector3df(1900, 0, 0));
    s.frames(bat);
    ASSERT_EQ(CEnemy_Bats::STATE_CHASE, bat.m_nState);
    EXPECT_FLOAT_EQ(100.0f, bat.m_Path.speed);
    s.frames(bat, 20);
    ASSERT_EQ(CEnemy_Bats::STATE_CHASE, bat.m_nState);
    // He steps out of the leash, still near the bat.
    HeroAt(s, bat, vector3df(3100, 0, 0));
    s.frames(bat);
    ASSERT_EQ(CEnemy_Bats::STATE_PATROL, bat.m_nState);
    EXPECT_FLOAT_EQ(100.0f, bat.m_Path.speed) << "back to the loop at chase speed";
    ASSERT_NE(nullptr, bat.m_pNextWayPoint);
    // Read before the flight back, because the bat's next way point moves on once it arrives. The
    // last check needs the old one, to show that the loop resumes from the point the bat returned
    // to.
    const vector3df back = WayPointPosition(bat.m_pNextWayPoint);
    EXPECT_EQ(back, bat.m_Path.end);
    s.until(bat, [&] { return bat.m_Path.speed != 100.0f; }, 200);
    EXPECT_EQ(CEnemy_Bats::STATE_PATROL, bat.m_nState);
    EXPECT_FLOAT_EQ(35.0f, bat.m_Path.speed) << "then its loop at 35";
    EXPECT_EQ(back, bat.m_Path.start);
}

TEST(Bats, StaysOnTheLastPointOfAnOpenChain)
{
    Stage s;
    // The single leg of 200 takes 6 frames at 35; the rest of the 100 frames show that the bat
    // stays put, still patrolling, with no next way point.
    CEnemy_Bats& bat = Bat(s, Chain({{0, 500, 0}, {200, 500, 0}}));
    SetHero(s, nullptr);
    bat.m_fDistanceToHero = 0;
    bat.EnterState(CEnemy_Bats::STATE_PATROL);
    s.frames(bat, 100);
    EXPECT_EQ(CEnemy_Bats::STATE_PATROL, bat.m_nState);
    EXPECT_EQ(vector3df(200, 500, 0), bat.m_vPosition);
    EXPECT_EQ(nullptr, bat.m_pNextWayPoint);

    // One placed without a way point keeps to its record's position.
    Stage alone;
    fixtures::LevelActor r = Record(177, {300, 800, 0}, {0, 100, kDetect, kLeash});
    CEnemy_Bats& lost = alone.watched<CEnemy_Bats>(r);
    SetHero(alone, nullptr);
    lost.m_fDistanceToHero = 0;
    lost.EnterState(CEnemy_Bats::STATE_PATROL);
    alone.frames(lost, 20);
    EXPECT_EQ(vector3df(300, 800, 0), lost.m_vPosition);
    EXPECT_EQ(lost.m_vPosition, lost.m_vHome);
}

TEST(Bats, BitesEveryTwoSecondsWhileCloseAndTheHeroLives)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        Stage s(mode);
        s.game->m_pGamePlay->m_pGamePad = new CGamePad;
        CEnemy_Bats& bat = Bat(s);
        HeroAt(s, bat, bat.m_vHome + vector3df(0, -500, 300));
        // Two frames are needed because the state moves one step per update: from hanging to
        // patrol, then from patrol to the chase.
        s.frames(bat);
        s.frames(bat);
        ASSERT_EQ(CEnemy_Bats::STATE_CHASE, bat.m_nState);
        // The hero stays close under the bat; the first bite comes two
        // seconds after it first came within 500, the next two after that.
        unsigned close = 0;
        std::vector<unsigned> bites;
        // Six seconds of game time in either mode, since the frame count is derived from the
        // frame's length. That leaves room for the first wait of 2000 ms and at least one more.
        for (int i = 0; i < 6000 / (int)s.ms(); ++i) {
            const size_t before = s.hero->hits.size();
            // The clock is read before the frame runs, as the bite is dealt at that time; reading
            // it afterwards would add a frame's length to every interval.
            const unsigned at = s.now;
            s.frames(bat);
            // Zero stands for no contact yet. Only the first nonzero contact time is kept, so
            // later changes to the field cannot shift the start of the first interval.
            if (!close)
                close = bat.m_nLastContactTime;
            if (s.hero->hits.size() > before)
                bites.push_back(at);
        }
        ASSERT_NE(0u, close);
        ASSERT_GE(bites.size(), 2u);
        EXPECT_GE(bites[0] - close, 2000u);
        // A bite can only fall on a frame, so it may come late, but by less than one frame.
        EXPECT_LT(bites[0] - close, 2000u + (unsigned)s.ms());
        EXPECT_GE(bites[1] - bites[0], 2000u);
        EXPECT_LT(bites[1] - bites[0], 2000u + (unsigned)s.ms());
        EXPECT_EQ(0, s.hero->hits[0].kind);
        EXPECT_EQ(10, s.hero->hits[0].damage);
        EXPECT_EQ(&bat, s.hero->hits[0].attacker);
        EXPECT_EQ(1, s.game->m_pGamePlay->m_pGamePad->m_bButton3Request) << "the pad offers the roar";
        // A dead hero is not bitten.
        s.hero->m_nLife = 0;
        const size_t dead = s.hero->hits.size();
        // Three seconds is longer than the interval between bites, so a living hero would have
        // been bitten again in this time.
        s.frames(bat, 3000 / (int)s.ms());
        EXPECT_EQ(dead, s.hero->hits.size());
    }
}

TEST(Bats, TheRoarFrightensABatWithin600OnceAndItDiesWithoutADefeat)
{
    struct Case {
        float distance;
        int state;
        bool frightened;
    } cases[] = {{600, CEnemy_Bats::STATE_HANG, true},
                 {601, CEnemy_Bats::STATE_HANG, false},
                 {100, CEnemy_Bats::STATE_CHASE, true},
                 {100, CEnemy_Bats::STATE_FRIGHTENED, false},
                 {100, CEnemy_Bats::STATE_DYING, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " in state " + std::to_string(c.state));
        Stage s;
        CEnemy_Bats& bat = Bat(s);
        bat.EnterState(c.state);
        const unsigned started = bat.m_nScareStartTime;
        // Moving the clock on makes a restarted fright visible. A bat already frightened would
        // show the same state either way, and only its start time tells whether the roar was
        // ignored.
        s.now += 10;
        HeroAt(s, bat, bat.m_vPosition + vector3df(c.distance, 0, 0));
        s.actors().CheckRoarByHero();
        if (c.frightened) {
            EXPECT_EQ(CEnemy_Bats::STATE_FRIGHTENED, bat.m_nState);
            EXPECT_EQ(s.now, bat.m_nScareStartTime);
        } else {
            EXPECT_EQ(c.state, bat.m_nState);
            EXPECT_EQ(started, bat.m_nScareStartTime);
        }
    }
    Stage s;
    CEnemy_Bats& bat = Bat(s);
    // Starts the fright without a roar. 1600 ms later it has run out, so one frame brings the
    // dying state and the next, with the clip ended, removes the bat. Neither the defeat count nor
    // the awards may change on the way.
    bat.SetEnemyState(11, 0);
    s.now += 1600;
    s.frames(bat);
    bat.m_bAnimEnded = 1;
    s.frames(bat);
    EXPECT_FALSE(bat.IsActivate());
    EXPECT_EQ(0, s.game->m_pGamePlay->m_nEnemyDefeated);
    EXPECT_TRUE(s.awards().empty());
}

TEST(Bats, TheHerosBlowsPassThroughIt)
{
    Stage s;
    CEnemy_Bats& bat = Bat(s);
    EXPECT_EQ(nullptr, bat.GetBeAttackBox());
    ATTACK_PARAM blow;
    blow.damage = 1000;
    // The blow is reported as taken although 1000 damage changes nothing, so the return value does
    // not tell whether the bat was hurt.
    EXPECT_TRUE(bat.BeAttacked(&blow));
    EXPECT_EQ(CEnemy_Bats::STATE_HANG, bat.m_nState);
    EXPECT_TRUE(bat.IsActivate());
}

TEST(Bats, ACheckpointBringsBackABatThatDiedSinceAndLeavesADeadOneDead)
{
    for (bool aliveAtCheckpoint : {true, false}) {
        SCOPED_TRACE(aliveAtCheckpoint);
        Stage s;
        CEnemy_Bats& bat = Bat(s);
        // About 2943 from home: inside the detect radius, so the bat stays awake, but outside the
        // leash. The ten frames of flight take it off its level position, which lets the later
        // check tell a reset from a restored position.
        HeroAt(s, bat, vector3df(0, 0, -2900));
        bat.EnterState(CEnemy_Bats::STATE_PATROL);
        s.frames(bat, 10);
        const vector3df flown = bat.m_vPosition;
        if (!aliveAtCheckpoint)
            bat.SetActive(false);
        int size = 0;
        // Without a buffer, Save only reports the size it needs; the second call fills the record.
        // Its first value is the active flag and its second the X position.
        bat.Save(nullptr, &size);
        ASSERT_EQ(16, size);
        unsigned char record[16];
        bat.Save(record, &size);
        EXPECT_EQ(aliveAtCheckpoint ? 1 : 0, StatusRecordInt(record, 0));
        EXPECT_EQ(flown.X, StatusRecordFloat(record, 1));
        // The bat dies after the checkpoint.
        bat.SetEnemyState(11, 0);
        s.now += 2000;
        s.frames(bat);
        bat.m_bAnimEnded = 1;
        s.frames(bat);
        ASSERT_FALSE(bat.IsActivate());
        int left = 16;
        bat.Load(record, &left);
        // A successful Load leaves the count as it was passed in; -1 is the sign of a refused
        // record, as the 15 bytes below show.
        EXPECT_EQ(16, left);
        EXPECT_EQ(aliveAtCheckpoint, bat.IsActivate());
        if (aliveAtCheckpoint) {
            EXPECT_EQ(CEnemy_Bats::STATE_HANG, bat.m_nState);
            EXPECT_EQ(vector3df(0, 500, 0), bat.m_vPosition) << "at its level position, not where it was saved";
            EXPECT_EQ(0, bat.m_nEnemyState);
            EXPECT_EQ(kDetect, bat.m_nDetectRadius) << "its properties kept";
            // Alive again, it wakes and flies as before.
            HeroAt(s, bat, vector3df(0, 0, -2900));
            s.frames(bat, 3);
            EXPECT_EQ(CEnemy_Bats::STATE_PATROL, bat.m_nState);
        }
        left = 15;
        bat.Load(record, &left);
        EXPECT_EQ(-1, left) << "a record cut short is refused";
    }
}

TEST(Lizard, EachSituationLeadsToItsNextStateInBothFrameModes)
{
    struct Case {
        const char* situation;
        std::function<void(Stage&, CEnemy_Lizard&)> set;
        int next;
    };
    // A turn ends only when the clip has ended, the lizard faces its leg and the pause is over.
    // The first three cases each leave one of these unmet, and the fourth meets them all.
    const Case cases[] = {
        {"turning, clip not ended",
         [](Stage& s, CEnemy_Lizard& l) {
             s.now = l.m_nPauseStartTime + 1000;
             l.m_nRotY = l.m_nTargetRotY;
         },
         CEnemy_Lizard::STATE_TURN},
        {"turning, clip ended and facing its leg, the pause not over",
         [](Stage& s, CEnemy_Lizard& l) {
             // The pause is 300 ms and must be exceeded: 300 still waits, 301 lets the lizard go.
             s.now = l.m_nPauseStartTime + 300;
             l.m_nRotY = l.m_nTargetRotY;
             l.m_bAnimEnded = 1;
         },
         CEnemy_Lizard::STATE_TURN},
        {"turning, clip ended and the pause over, not yet facing its leg",
         [](Stage& s, CEnemy_Lizard& l) {
             s.now = l.m_nPauseStartTime + 301;
             // The mask keeps the angle within 16 bits. The first leg goes up, with a target of
             // 65535, so adding 4096 wraps round to 4095, about 22 degrees off.
             l.m_nRotY = (l.m_nTargetRotY + 4096) & 0xFFFF;
             l.m_bAnimEnded = 1;
         },
         CEnemy_Lizard::STATE_TURN},
        {"turning, clip ended, facing its leg and the pause over",
         [](Stage& s, CEnemy_Lizard& l) {
             s.now = l.m_nPauseStartTime + 301;
             l.m_nRotY = l.m_nTargetRotY;
             l.m_bAnimEnded = 1;
         },
         CEnemy_Lizard::STATE_CRAWL},
        {"crawling, short of the way point", [](Stage&, CEnemy_Lizard& l) { l.EnterState(CEnemy_Lizard::STATE_CRAWL); },
         CEnemy_Lizard::STATE_CRAWL},
        {"crawling, arriving at a way point with a link",
         [](Stage&, CEnemy_Lizard& l) {
             l.EnterState(CEnemy_Lizard::STATE_CRAWL);
             // Putting the path at its end makes the next update an arrival, without crawling the
             // leg frame by frame.
             l.m_Path.current = l.m_Path.end;
         },
         CEnemy_Lizard::STATE_TURN},
        {"crawling, arriving at the end of its chain",
         [](Stage&, CEnemy_Lizard& l) {
             // Steps on to the second leg by hand, as an arrival would: from (0, 600, 0) to (900,
             // 600, 0). The point ahead then has no link, so arriving there ends the chain.
             l.m_pCurWayPoint = l.m_pNextWayPoint;
             l.m_pNextWayPoint = l.m_pNextWayPoint->GetLinkWayPoint();
             l.m_Path.SetParam(WayPointPosition(l.m_pCurWayPoint), WayPointPosition(l.m_pNextWayPoint), 60);
             l.EnterState(CEnemy_Lizard::STATE_CRAWL);
             l.m_Path.current = l.m_Path.end;
         },
         CEnemy_Lizard::STATE_GONE},
        {"crawling, out of the camera's view",
         [](Stage& s, CEnemy_Lizard& l) {
             l.EnterState(CEnemy_Lizard::STATE_CRAWL);
             // The path is already at its end, so an update that still moved the lizard would
             // switch it to turning. Staying in the crawl proves that the update was held back.
             l.m_Path.current = l.m_Path.end;
             s.seen = 0;
             l.UpdateForCameraClip();
         },
         CEnemy_Lizard::STATE_CRAWL},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.situation) + ", mode " + std::to_string(mode));
            Stage s(mode);
            CEnemy_Lizard& lizard = Lizard(s);
            s.frames(lizard); // comes into view
            c.set(s, lizard);
            const vector3df before = lizard.m_vPosition;
            s.frames(lizard);
            EXPECT_EQ(c.next, lizard.m_nState);
            EXPECT_EQ(c.next != CEnemy_Lizard::STATE_GONE, lizard.IsActivate());
            if (!s.seen) {
                EXPECT_EQ(before, lizard.m_vPosition) << "a lizard out of view stands still";
            }
        }
}

TEST(Lizard, HeadsAlongEachLegOfItsWall)
{
    // The wall faces -z: the side vector is (-1, 0, 0).
    struct Case {
        vector3df leg;
        int yaw;
    } cases[] = {
        {{0, 1, 0}, 65535}, {{0, -1, 0}, 32767}, {{1, 0, 0}, 49151}, {{-1, 0, 0}, 16383}, {{0, 0, 0}, 49151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        Stage s;
        CEnemy_Lizard& lizard = Lizard(s);
        EXPECT_EQ(vector3df(-1, 0, 0), lizard.m_vSide);
        // The path must be set first, because the target heading is worked out from it on entering
        // the turn.
        lizard.m_Path.SetParam(vector3df(), c.leg * 500.0f, 10);
        lizard.EnterState(CEnemy_Lizard::STATE_TURN);
        EXPECT_EQ(c.yaw, lizard.m_nTargetRotY);
    }
}

TEST(Lizard, CrawlsEachLegAtItsWayPointsSpeedAndVanishesAtTheEnd)
{
    Stage s;
    CEnemy_Lizard& lizard = Lizard(s, {40, 60, 0}, 0);
    EXPECT_EQ(vector3df(0, 0, 0), lizard.m_vPosition);
    std::vector<float> speeds;
    std::vector<vector3df> stops;
    int state = lizard.m_nState;
    for (int i = 0; i < 400 && lizard.IsActivate(); ++i) {
        // Set anew before each frame, so that a turn waits only for the heading; the pause is 0
        // here.
        lizard.m_bAnimEnded = 1;
        s.frames(lizard);
        // Only a change of state is recorded, so each leg adds its speed once, on the frame its
        // crawl begins, and each arrival adds its position once.
        if (lizard.m_nState != state && lizard.m_nState == CEnemy_Lizard::STATE_CRAWL)
            speeds.push_back(lizard.m_Path.speed);
        if (lizard.m_nState != state && lizard.m_nState != CEnemy_Lizard::STATE_CRAWL)
            stops.push_back(lizard.m_vPosition);
        state = lizard.m_nState;
    }
    EXPECT_EQ((std::vector<float>{40, 60}), speeds);
    EXPECT_EQ((std::vector<vector3df>{{0, 600, 0}, {900, 600, 0}}), stops);
    EXPECT_EQ(CEnemy_Lizard::STATE_GONE, lizard.m_nState);
    EXPECT_FALSE(lizard.IsActivate());

    // A leg that starts at a way point of parameter 0 never moves on.
    Stage still;
    CEnemy_Lizard& stuck = Lizard(still, {0, 60, 0}, 0);
    for (int i = 0; i < 200; ++i) {
        stuck.m_bAnimEnded = 1;
        still.frames(stuck);
    }
    EXPECT_EQ(CEnemy_Lizard::STATE_CRAWL, stuck.m_nState);
    EXPECT_EQ(vector3df(0, 0, 0), stuck.m_vPosition);
}

TEST(Lizard, BitesOnContactUnlessTheHeroIsDeadOrProtected)
{
    struct Case {
        const char* what;
        int life, protection;
        vector3df offset;
        size_t hits;
    } cases[] = {
        {"touching", 100, 0, {0, 0, 0}, 1},
        {"touching, the hero just hit", 100, 5, {0, 0, 0}, 0},
        {"touching a dead hero", 0, 0, {0, 0, 0}, 0},
        {"just out of reach", 100, 0, {351, 0, 0}, 0},
        {"at the edge of its reach", 100, 0, {350, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        // Speeds of 0 keep the lizard on its spot, so the offset set below is still the distance
        // when contact is tested.
        CEnemy_Lizard& lizard = Lizard(s, {0, 0, 0});
        s.frames(lizard);
        s.hero->m_nLife = c.life;
        s.hero->invulnerableFrames = c.protection;
        // The reach includes its edge: 350 along x is bitten, 351 is not.
        s.hero->m_vPosition = lizard.m_vPosition + c.offset;
        s.frames(lizard);
        ASSERT_EQ(c.hits, s.hero->hits.size());
        if (c.hits) {
            EXPECT_EQ(0, s.hero->hits[0].kind);
            EXPECT_EQ(10, s.hero->hits[0].damage);
            EXPECT_TRUE(s.hero->asked.empty()) << "no IsAttackAble: the protection counter decides";
        }
    }
    // No roar reaches it and no blow hurts it.
    Stage s;
    CEnemy_Lizard& lizard = Lizard(s);
    // At 100 the hero is well inside the 600 at which his roar frightens a bat, so distance cannot
    // be the reason the lizard ignores it.
    HeroAt(s, lizard, lizard.m_vPosition + vector3df(100, 0, 0));
    s.actors().CheckRoarByHero();
    EXPECT_EQ(CEnemy_Lizard::STATE_TURN, lizard.m_nState);
    EXPECT_EQ(nullptr, lizard.GetBeAttackBox());
}

} // namespace critterstest
