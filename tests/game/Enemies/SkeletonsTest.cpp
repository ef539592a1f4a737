// The four skeletons: their baked attack-box tables at every row the game
// data fixes, the defender's shield and bash, the rogue's leap (with its
// bound) and slash pause, the swordsman's two-legged rush and the mage's ring
// and fire line, in both frame modes.

#include "ComponentTestWorld.h"
#include "CActor_AITactics.h"
#include "CVectorHelper.h"
#include "ITimelineController.h"
#include "PhysicsWriter.h"
#include "SkeletonAttackTables.h"

namespace componenttest {

namespace {

// Each test builds a World, creates one enemy from a numbered Record, moves the hero by writing
// his position, and then updates the enemy until its state or a flag changes. Results are read
// from the enemy's own fields and from what the hero and the world have collected: hits, states
// forced on the hero, awards and defeats. Tests that loop over kFrameModes derive their expected
// counts from w.ms(), so the same real time must come out at either update length. The table tests
// check baked rows against their shape, then check the box an enemy makes from the row for its
// timeline's frame.
const char* const kDefenderModel = "Actors/skeleton_defender_anim.bdae";

/// Turns the enemy so that the hero stands at the given quarter turns off its facing.
void FaceAt(CComponentEnemy& e, const vector3df& hero, int offTurns16)
{
    // Only X and Z of this offset are used, so a difference in height does not change the facing.
    const vector3df d = hero - e.m_vPosition;
    // Angles count 65536 units to a full turn, and the mask wraps a negative difference into that
    // range. With the hero at heading 0 and an offset of 16400, -16400 becomes 49136.
    e.m_nRotY = (CVectorHelper::DegreeFromCoordinate(d.X, d.Z) - offTurns16) & 0xFFFF;
}

/// A floor at height 0 for x below ledgeX and 2000 lower beyond it.
void LedgeFloor(World& w, int ledgeX)
{
    fixtures::PhysMesh ground;
    // The two floors meet at x = ledgeX with no wall between them, so a body that crosses the line
    // has only the floor 2000 lower beneath it.
    ground.floor(-20000, -20000, ledgeX, 20000, 0).floor(ledgeX, -20000, 20000, 20000, -2000);
    // The buffer is a named local, so data() and size() come from one object that lives through
    // the load.
    const fixtures::Bytes bytes = fixtures::PhysicsFile{{ground}, {}}.bytes();
    EXPECT_EQ(0, w.physics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
}

} // namespace

TEST(SkeletonTables, EveryGivenRowComesOutOfTheRuleAndTheTablesCoverEveryFrame)
{
    const SSkeletonAttackTable& d = Enemy_SkeletonDefender_ATTACK();
    // This must stop the test on failure, because the loops below index rows up to 1390 directly.
    ASSERT_EQ(1391, d.Rows());
    const std::array<float, 3> first = {0.0f, 241.77f, 0.0f}, last = {0.0f, -2503.09f, 0.0f}, one = {1, 1, 1};
    EXPECT_EQ(first, d.position[0]);
    // From sinkEnd on, the box no longer moves. Each of these rows has to hold exactly the same
    // point, so the comparison has no tolerance.
    for (int row = SkeletonDefenderTableShape().sinkEnd; row <= 1390; ++row)
        EXPECT_EQ(last, d.position[(size_t)row]) << row;
    for (int row = 0; row < d.Rows(); ++row) {
        // The time column holds frame numbers, not milliseconds: row 5 holds 5.0. That is why
        // Find(f) further down must return f itself.
        EXPECT_EQ((float)row, d.time[(size_t)row]);
        EXPECT_EQ(one, d.scale[(size_t)row]) << row;
    }
    // Pairs a table with the shape that its rows are checked against, so one loop can cover the
    // three skeletons.
    struct Table {
        const SSkeletonAttackTable& table;
        const SSkeletonTableShape& shape;
        int rows;
    };
    const Table tables[] = {{d, SkeletonDefenderTableShape(), 1391},
                            {Enemy_SkeletonRogue_ATTACK(), SkeletonRogueTableShape(), 1281},
                            {Enemy_SkeletonSworder_ATTACK(), SkeletonSworderTableShape(), 1281}};
    for (const Table& t : tables) {
        ASSERT_EQ(t.rows, t.table.Rows());
        for (int f = 0; f < t.rows; ++f)
            EXPECT_EQ(f, t.table.Find(f));
        // The first frame past the end gives -1 instead of the last row. The box test below relies
        // on the same limit, where no row means no box.
        EXPECT_EQ(-1, t.table.Find(t.rows));
        // At rest, mid-blow and sunk.
        const SSkeletonTableShape& s = t.shape;
        EXPECT_EQ((std::array<float, 3>{0.0f, s.restHeight, 0.0f}), t.table.position[0]);
        // Takes the middle frame of the first strike window, away from the rows that lead into and
        // out of the blow. The reach may differ by 1 percent there, but the strike scale must
        // match exactly.
        const int middle = (s.strikeFirst[0] + s.strikeLast[0]) / 2;
        EXPECT_NEAR(s.reach, t.table.position[(size_t)middle][2], s.reach * 0.01f);
        EXPECT_EQ(s.strikeScale, t.table.scale[(size_t)middle][0]);
        EXPECT_EQ(s.sunkHeight, t.table.position[(size_t)t.rows - 1][1]);
    }
}

TEST(SkeletonTables, TheAttackBoxIsTheRowOfTheTimelinesFrameTurnedWithTheSkeleton)
{
    World w;
    CEnemy_SkeletonDefender& d =
        w.one<CEnemy_SkeletonDefender>(Record(158, {1000, 0, 0}, {10, -1, 0, -1, 0, 500, 500, 1000}));
    ASSERT_NE(nullptr, d.m_pTimeline);
    // Time 0: frame 0, the point 241.77 up; half sizes 17.6226 (× 1.2 across).
    d.m_pTimeline->jumpTo(0);
    zoz::core::aabbox3df* box = d.GetAttackBox();
    ASSERT_NE(nullptr, box);
    EXPECT_NEAR(241.77f, box->getCenter().Y, 0.01f);
    EXPECT_NEAR(1000.0f, box->getCenter().X, 0.01f);
    const vector3df extent = box->MaxEdge - box->MinEdge;
    EXPECT_NEAR(2 * 17.6226f, extent.Y, 0.01f);
    // The wider side may lie along X or Z depending on the facing, so the larger extent is taken.
    // It is 2 × 17.6226 × 1.2, about 42.29, against 35.25 in height.
    EXPECT_NEAR(2 * 17.6226f * 1.2f, std::max(extent.X, extent.Z), 0.01f);
    // Frame 1390 (46333 ms, rounded to the nearest frame): sunk; frame 1391: none.
    d.m_pTimeline->jumpTo(46320);
    ASSERT_NE(nullptr, d.GetAttackBox());
    EXPECT_NEAR(-2503.09f, d.GetAttackBox()->getCenter().Y, 0.01f);
    // At 30 frames a second 46370 ms is frame 1391.1, which rounds to 1391, one past the last row.
    // The earlier 46320 ms is 1389.6 and rounds up to 1390, which still has a row.
    d.m_pTimeline->jumpTo(46370);
    EXPECT_EQ(nullptr, d.GetAttackBox());
    // The rogue's blow reaches forward, the way it faces.
    CEnemy_SkeletonRogue& r = w.one<CEnemy_SkeletonRogue>(Record(159, {0, 0, 0}, {10, -1, 0, -1, 0, 0, 500}));
    const SSkeletonTableShape& s = SkeletonRogueTableShape();
    // Turns the middle strike frame into milliseconds. The multiplication by 1000 comes before the
    // division by 30, so the integer arithmetic loses less than one millisecond.
    r.m_pTimeline->jumpTo((s.strikeFirst[0] + s.strikeLast[0]) / 2 * 1000 / 30);
    // Facing along +X puts the whole forward reach into the X coordinate and leaves Z near 0, so a
    // box that ignored the facing would fail both checks below.
    r.m_nRotY = CVectorHelper::DegreeFromCoordinate(1, 0);
    ASSERT_NE(nullptr, r.GetAttackBox());
    EXPECT_NEAR(s.reach, r.GetAttackBox()->getCenter().X, 10.0f);
    EXPECT_NEAR(0.0f, r.GetAttackBox()->getCenter().Z, 0.5f);
}

TEST(SkeletonDefender, BlowsOfTheHeroFromItsFrontAreCaughtOnTheShieldButAStompAndBlowsFromBehindHurt)
{
    struct Case {
        const char* name;
        int offTurns16;
        int kind;
        bool heroBlow;
        bool blocked;
    };
    // A quarter turn is 16384 units, so 16383 lies one unit inside the shielded side and 16400
    // lies 16 units outside it. The last two rows keep the hero straight ahead and change only the
    // kind of blow or its attacker, which shows that direction alone does not decide a block.
    const Case cases[] = {
        {"straight ahead", 0, 0, true, true},
        {"a quarter turn to the side", 16383, 0, true, true},
        {"just beyond a quarter turn", 16400, 0, true, false},
        {"from behind", 32768, 0, true, false},
        {"a stomp from ahead", 0, 3, true, false},
        {"a thing thrown from ahead", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.floor();
        CEnemy_SkeletonDefender& d =
            w.one<CEnemy_SkeletonDefender>(Record(158, {0, 0, 0}, {30, -1, 0, -1, 0, 500, 500, 1000}));
        World::inView(d);
        w.hero->m_vPosition = vector3df(0, 0, 300);
        // The hero must be placed first, since the facing is worked out from his current position.
        FaceAt(d, w.hero->m_vPosition, c.offTurns16);
        // A blow with a null attacker stands for a thrown thing, and it gets past the shield even
        // from straight ahead.
        ATTACK_PARAM blow = Blow(10, c.heroBlow ? w.hero : nullptr, c.kind);
        // The return value tells the attacker whether the blow hurt: false for one caught on the
        // shield, true for one that cost life.
        EXPECT_EQ(!c.blocked, d.BeAttacked(&blow));
        if (c.blocked) {
            EXPECT_EQ(CEnemy_SkeletonDefender::Block, d.m_nState);
            EXPECT_EQ(30, d.Property(0));
            EXPECT_EQ(1, d.m_nBlockCount);
            // While the shield is up no further blow is accepted. This lasts until the recoil,
            // where IsAttackAble turns true again.
            EXPECT_FALSE(d.IsAttackAble(0));
            // The block clip ends: it recoils, and the hero is thrown back.
            ASSERT_GT(w.stepUntil(d, [&] { return d.m_nState == CEnemy_SkeletonDefender::Recoil; }), 0);
            // Exactly one state is forced on the hero for the whole block, not one for each update
            // of the clip.
            ASSERT_EQ(1u, w.hero->states.size());
            EXPECT_EQ(19, w.hero->states[0].state);
            EXPECT_TRUE(d.IsAttackAble(0));
        } else {
            EXPECT_EQ(CEnemy_SkeletonDefender::Hurt, d.m_nState);
            // The blow of 10 comes off a life of 30. In the blocked branch the life stays at 30.
            EXPECT_EQ(20, d.Property(0));
            EXPECT_FALSE(d.IsAttackAble(0));
            EXPECT_TRUE(w.hero->states.empty());
        }
    }
}

TEST(SkeletonDefender, ItsBashHitsFrom500MsIntoTheClipUntilTheClipEndsThenItRests)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        w.nodes[kDefenderModel] = {{"Dummy02", {0, 200, 0}}, {"dunpai", {0, 300, 100}}};
        CEnemy_SkeletonDefender& d =
            w.one<CEnemy_SkeletonDefender>(Record(158, {0, 0, 0}, {30, -1, 0, -1, 0, 0, 500, 1000}));
        World::inView(d);
        EXPECT_EQ(100, d.m_nDetectDistance) << "a detect distance of 0 is 100";
        // The hero right beside it: the bash points at him.
        w.hero->m_vPosition = vector3df(150, 0, 0);
        // With the hero 150 away, entering Attack leads on to Bash inside the same call, so the
        // state, the playback scale and the direction can be checked before any update has run.
        d.EnterState(CEnemy_SkeletonDefender::Attack);
        EXPECT_EQ(CEnemy_SkeletonDefender::Bash, d.m_nState);
        EXPECT_FLOAT_EQ(0.6f, d.m_fPlaybackScale);
        EXPECT_EQ(vector3df(1, 0, 0), d.m_vBashDirection);
        // Holds the clip time at the first hit and stays at -1 until there is one, so later hits
        // do not overwrite it.
        int first = -1, frames = 0;
        w.hero->attackable = false; // the bash does not ask
        // The limit of 200 updates keeps a bash that does not end from hanging the test. The check
        // for Rest below then fails instead.
        while (d.m_nState == CEnemy_SkeletonDefender::Bash && frames < 200) {
            w.step(d);
            ++frames;
            if (first < 0 && !w.hero->hits.empty())
                first = d.m_nAnimTime;
        }
        EXPECT_GE(first, 500 + (int)w.ms()) << "the update after the fire starts";
        // Together the two bounds leave a window one update wide. At 30 ms an update the first hit
        // must come with the clip time from 530 to 559.
        EXPECT_LT(first, 500 + 2 * (int)w.ms());
        ASSERT_FALSE(w.hero->hits.empty());
        EXPECT_EQ(14, w.hero->hits[0].kind);
        EXPECT_EQ(10, w.hero->hits[0].damage);
        EXPECT_EQ(CEnemy_SkeletonDefender::Rest, d.m_nState);
        EXPECT_EQ(0, d.m_bBashActive);
        // The count is taken once the clip is over, and one more update must leave it unchanged.
        const size_t hits = w.hero->hits.size();
        w.step(d);
        EXPECT_EQ(hits, w.hero->hits.size()) << "no more after the clip";
    }
}

TEST(SkeletonRogue, TheHerosBlowsNeverWoundItEachSendsItLeapingBack)
{
    World w;
    w.floor();
    // The record gives a life of 0 on purpose: hits by the hero must leave this skeleton standing
    // even then, while the thrown rock at the end finishes it.
    CEnemy_SkeletonRogue& r = w.one<CEnemy_SkeletonRogue>(Record(159, {0, 0, 0}, {0, 0, 1, -1, 0, 0, 800}));
    World::inView(r);
    EXPECT_EQ(0, r.Property(0)) << "not raised to 1";
    w.hero->m_vPosition = vector3df(-300, 0, 0);
    for (int i = 0; i < 3; ++i) {
        ATTACK_PARAM blow = Blow(50, w.hero);
        EXPECT_FALSE(r.BeAttacked(&blow));
        EXPECT_EQ(CEnemy_SkeletonRogue::Leap, r.m_nState);
        EXPECT_EQ(0, r.m_nAnimTime) << "the leap clip from its start";
        EXPECT_EQ(0, r.Property(0));
        // This update moves the clip off 0, so the next round's check for 0 proves that a new blow
        // restarts the leap while one is already under way.
        w.step(r);
    }
    // It leaps away from the hero it faces.
    const float before = r.m_vPosition.X;
    w.run(r, 300);
    EXPECT_GT(r.m_vPosition.X, before + 50.0f);
    // A thing thrown at it with its life at 0 ends it, with its rewards.
    ATTACK_PARAM rock = Blow(1, nullptr);
    // The null attacker makes the difference here. Three blows of 50 from the hero did nothing,
    // yet a blow of 1 from nobody sends it into Fly.
    r.BeAttacked(&rock);
    EXPECT_EQ(CEnemy_SkeletonRogue::Fly, r.m_nState);
    EXPECT_EQ(1u, w.awards().size());
}

TEST(SkeletonRogue, AgainstAWallTheLeapTurnsFurtherEachTryAndBoxedInItStaysForThatUpdate)
{
    struct Case {
        const char* name;
        /// Walls 20 from the rogue: behind it only, or on every side.
        bool boxed;
    };
    for (const Case& c : {Case{"a wall behind it", false}, Case{"walls all round", true}}) {
        SCOPED_TRACE(c.name);
        World w;
        fixtures::PhysMesh ground, walls;
        ground.floor(-20000, -20000, 20000, 20000, 0);
        const int d = 20, h = 500;
        // The wall stands at x = 20 and spans only z from -20 to 20, so a rogue that turns far
        // enough can get past its end.
        walls.quad({d, 0, d}, {d, h, d}, {d, h, -d}, {d, 0, -d});
        // The three further quads close a square 40 wide around the origin, which leaves no
        // direction free to leap in.
        if (c.boxed)
            walls.quad({-d, 0, d}, {-d, h, d}, {d, h, d}, {d, 0, d})
                .quad({d, 0, -d}, {d, h, -d}, {-d, h, -d}, {-d, 0, -d})
                .quad({-d, 0, -d}, {-d, h, -d}, {-d, h, d}, {-d, 0, d});
        const fixtures::Bytes bytes = fixtures::PhysicsFile{{ground, walls}, {}}.bytes();
        ASSERT_EQ(0, w.physics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        CEnemy_SkeletonRogue& r = w.one<CEnemy_SkeletonRogue>(Record(159, {0, 0, 0}, {10, 0, 1, -1, 0, 0, 800}));
        World::inView(r);
        // The hero on its -x side: straight back lies +x, into the wall.
        w.hero->m_vPosition = vector3df(-300, 0, 0);
        ATTACK_PARAM blow = Blow(10, w.hero);
        r.BeAttacked(&blow);
        // Before the first update the leap points straight back, whatever stands there. The
        // turning happens later, as the updates try to move.
        EXPECT_NEAR(1.0f, r.m_vLeapDirection.X, 0.01f);
        // Several updates are run because the turn grows from one try to the next. A single update
        // would not show how far it gets.
        w.step(r);
        w.step(r);
        w.step(r);
        if (!c.boxed) {
            // For a direction of length 1, a Z part above 0.4 means it has swung at least about 24
            // degrees from straight back.
            EXPECT_GT(std::fabs(r.m_vLeapDirection.Z), 0.4f) << "turned away from straight back";
            EXPECT_GT(std::fabs(r.m_vPosition.Z), 20.0f) << "and off along the wall";
        } else {
            EXPECT_LT(std::fabs(r.m_vPosition.X), (float)d);
            // Both coordinates must stay under 20, so no try, at whatever angle, may carry it
            // through a wall.
            EXPECT_LT(std::fabs(r.m_vPosition.Z), (float)d) << "it stays inside";
        }
        EXPECT_EQ(CEnemy_SkeletonRogue::Leap, r.m_nState);
        ASSERT_GT(w.stepUntil(r, [&] { return r.m_nState == CEnemy_SkeletonRogue::Patrol; }), 0)
            << "its clip ends the leap, boxed in or not";
    }
}

TEST(SkeletonRogue, AfterASlashTheHeroWithin400IsNotSlashedAgainUntilASecondOfRunning)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_SkeletonRogue& r = w.one<CEnemy_SkeletonRogue>(Record(159, {0, 0, 0}, {10, 0, 1, -1, 0, 0, 800}));
        World::inView(r);
        // At 300 the hero is inside the 400 within which a slash has to be followed by a pause.
        w.hero->m_vPosition = vector3df(300, 0, 0);
        ASSERT_GT(w.stepUntil(r, [&] { return r.m_nState == CEnemy_SkeletonRogue::Attack; }), 0);
        const int ms = (int)w.ms();
        // The clip time is rounded up to whole updates, plus one more for the change of state. A
        // clip of 1000 ms at 60 ms an update would take 17 + 1 = 18.
        EXPECT_EQ((w.clipMs + ms - 1) / ms + 1, w.stepUntil(r, [&] { return r.m_nState == CEnemy_SkeletonRogue::Patrol; }));
        // Keep the hero beside it while it runs on.
        int frames = 0;
        while (r.m_nState == CEnemy_SkeletonRogue::Patrol && frames < 200) {
            // The hero is moved along before each update, so the distance stays 300 and the pause
            // is what delays the next slash, not a gap that opens as the rogue runs.
            w.hero->m_vPosition = r.m_vPosition + vector3df(300, 0, 0);
            w.step(r);
            ++frames;
        }
        EXPECT_EQ(CEnemy_SkeletonRogue::Attack, r.m_nState);
        EXPECT_GT(frames * (int)w.ms(), 1000);
        // The pause must last more than 1000 ms and at most two updates longer. At 60 ms that
        // allows 17 or 18 updates, and at 30 ms 34 or 35.
        EXPECT_LE(frames * (int)w.ms(), 1000 + 2 * (int)w.ms());
    }
}

TEST(SkeletonSworder, ItsRushTakes200MsForTheFirstLegAndStrikesWhatItsBodyTouches)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_SkeletonSworder& s =
            w.one<CEnemy_SkeletonSworder>(Record(160, {0, 0, 0}, {10, 0, 1, -1, 0, 1500, 2000}));
        World::inView(s);
        w.hero->m_vPosition = vector3df(1000, 0, 0);
        ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SkeletonSworder::Alert; }), 0);
        ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SkeletonSworder::Rush; }), 0);
        EXPECT_NEAR(200.0f, (s.m_vRushPoint1 - w.hero->m_vPosition).getLength(), 0.5f) << "200 to one side of the hero";
        const int ms = (int)w.ms();
        // The first leg is timed, not driven by distance: 200 ms rounded up is 4 updates of 60 ms
        // or 7 of 30 ms.
        EXPECT_EQ((200 + ms - 1) / ms, w.stepUntil(s, [&] { return s.m_nState == CEnemy_SkeletonSworder::RushOut; }));
        // At the end of its time the body must stand on the first point itself, or the second leg
        // would start from the wrong place.
        EXPECT_NEAR(0.0f, (s.m_vPosition - s.m_vRushPoint1).getLength(), 1.0f);
        ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SkeletonSworder::Slide; }), 0);
        ASSERT_FALSE(w.hero->hits.empty()) << "it rushed past him, 200 aside";
        EXPECT_EQ(0, w.hero->hits[0].kind);
        EXPECT_EQ(10, w.hero->hits[0].damage);
        ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SkeletonSworder::Rest; }), 0);
        // The rush costs the swordsman nothing: its life is still the 10 from its record.
        EXPECT_EQ(10, s.Property(0));
    }
}

TEST(SkeletonSworder, AFarHeroIsNotReachedAndARushOverAnEdgeBeatsItWithoutAFlight)
{
    World w;
    LedgeFloor(w, 2500);
    CEnemy_SkeletonSworder& s =
        w.one<CEnemy_SkeletonSworder>(Record(160, {0, 0, 0}, {10, 0, 1, -1, 0, 5000, 6000}));
    World::inView(s);
    w.hero->m_vPosition = vector3df(4000, 0, 0);
    ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SkeletonSworder::Rush; }), 0);
    // The hero is beyond 3000: 1500 then 700 further along the line to him.
    EXPECT_NEAR(std::sqrt(1500.0f * 1500 + 200 * 200), (s.m_vRushPoint1 - s.m_vRushStart).getLength(), 0.5f);
    // The second point lies 1500 + 700 = 2200 along the line and 500 to the side, about 2256 from
    // the start. The first one is 1500 along and 200 aside, about 1513.
    EXPECT_NEAR(std::sqrt(2200.0f * 2200 + 500 * 500), (s.m_vRushPoint2 - s.m_vRushStart).getLength(), 0.5f);
    // The second leg carries it over the ledge at 2500? Only half of it is run:
    // from 1500 the body reaches 1850. It stays on the upper floor.
    ASSERT_GT(w.stepUntil(s, [&] { return s.m_nState == CEnemy_SkeletonSworder::Slide; }), 0);
    // A height still near 0 shows that it is on the upper floor, not the one at -2000.
    EXPECT_NEAR(0.0f, s.m_vPosition.Y, 1.0f);
    // The slide moves it without collision; a rush from the slide's end
    // takes it over the edge: a fall of 2000 beats it at once, with its rewards.
    s.m_vPosition = vector3df(2300, 0, 0);
    // The previous position moves too, so the jump to the ledge is not taken for movement made
    // during one update.
    s.m_vPrevPosition = s.m_vPosition;
    s.EnterState(CEnemy_SkeletonSworder::Rush);
    ASSERT_GT(w.stepUntil(s, [&] { return !s.IsActivate(); }, 2000), 0);
    // The fall ends in Defeated, with no flight first, and the award and the defeat are each
    // counted once.
    EXPECT_EQ(CEnemy_SkeletonSworder::Defeated, s.m_nState);
    EXPECT_EQ(0, s.Property(0));
    EXPECT_EQ(1u, w.awards().size());
    EXPECT_EQ(1, w.defeats());
}

TEST(SkeletonMage, TheRingBurnsOnlyInsideItsBandForItsSecondAndAHalf)
{
    struct Case {
        const char* name;
        vector3df hero;
        bool burnt;
    };
    // The hero stands inside the hole at 290, in the band at 450 and outside it at 610. The last
    // row is 400 out along the ground, and its height of 420 is what keeps it from burning.
    const Case cases[] = {
        {"in the band", {450, 0, 0}, true},
        {"too close", {290, 0, 0}, false},
        {"too far", {610, 0, 0}, false},
        {"too high", {400, 420, 0}, false},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? " at 30 ms" : " at 60 ms"));
            World w(mode);
            w.floor();
            CEnemy_SkeletonMage& m =
                w.one<CEnemy_SkeletonMage>(Record(161, {0, 0, 0}, {10, 0, 1, -1, 0, 0, 100, 2000}));
            World::inView(m);
            w.hero->m_vPosition = c.hero;
            w.hero->curPosition = c.hero;
            ASSERT_GT(w.stepUntil(m, [&] { return m.m_nState == CEnemy_SkeletonMage::Cast; }), 0);
            ASSERT_GT(w.stepUntil(m, [&] { return m.m_bRingActive != 0; }), 0);
            EXPECT_EQ(CEnemy_SkeletonMage::Throw, m.m_nState) << "the ring is up: a fire line next";
            // Counting starts after the update that raised the ring, hence the 1 taken off below:
            // 25 - 1 = 24 updates at 60 ms and 50 - 1 = 49 at 30 ms.
            const int frames = w.stepUntil(m, [&] { return m.m_bRingActive == 0; });
            const int ms = (int)w.ms();
            // The ring came up, and first burnt, in the update that ended the cast.
            EXPECT_EQ((1500 + ms - 1) / ms - 1, frames);
            size_t ringHits = 0;
            // Only hits that name the mage as attacker belong to the ring. Bursts of the fire line
            // carry a null attacker and are left out.
            for (const ATTACK_PARAM& hit : w.hero->hits)
                ringHits += hit.attacker == &m ? 1 : 0;
            if (c.burnt) {
                // The hit made as the ring came up stands in for the last counted update, which
                // takes the ring down, so the two counts are equal.
                EXPECT_EQ((size_t)frames, ringHits) << "every update of the ring";
            } else {
                EXPECT_EQ(0u, ringHits);
            }
        }
}

TEST(SkeletonMage, TheFireLineRunsTowardsTheHeroFor1500MsAndItsBurstsCarryNoAttacker)
{
    for (int mode : kFrameModes) {
        SCOPED_TRACE(mode);
        World w(mode);
        w.floor();
        CEnemy_SkeletonMage& m = w.one<CEnemy_SkeletonMage>(Record(161, {0, 0, 0}, {10, 0, 1, -1, 0, 0, 100, 3000}));
        World::inView(m);
        std::vector<Puff*> bursts;
        // The loop takes each slot by reference, so the mage plays the replacement puffs while the
        // vector keeps plain pointers for looking at them later. The old particle is deleted
        // before its slot is overwritten.
        for (CSFX_FireTailParticle*& b : m.m_pBurst) {
            delete b;
            Puff* p = new Puff;
            b = p;
            bursts.push_back(p);
        }
        // At 1500 the hero stands far outside the ring's band, so the ring switched on below adds
        // no hits of its own to the list.
        w.hero->m_vPosition = vector3df(1500, 0, 0);
        w.hero->curPosition = vector3df(1500, 0, 0);
        m.m_bRingActive = 1; // a ring is up: it throws
        // The ring has to outlast the whole throw. If it ran out during the 1500 ms of the line,
        // the mage would no longer be in the situation under test.
        m.m_nRingDuration = 100000;
        m.EnterState(CEnemy_SkeletonMage::Throw);
        EXPECT_EQ(CEnemy_SkeletonMage::Throw, m.m_nState);
        ASSERT_GT(w.stepUntil(m, [&] { return m.m_bLineActive != 0; }), 0);
        // The line begins 500 in front of the mage on the way to the hero, not at the mage itself.
        EXPECT_EQ(vector3df(500, 0, 0), m.m_vLineStart);
        const int frames = w.stepUntil(m, [&] { return m.m_bLineActive == 0; });
        // That is 25 updates at 60 ms or 50 at 30 ms, give or take one.
        EXPECT_NEAR(1500.0f / w.ms(), (float)frames, 1.0f);
        ASSERT_FALSE(w.hero->hits.empty());
        for (const ATTACK_PARAM& hit : w.hero->hits) {
            EXPECT_EQ(14, hit.kind);
            EXPECT_EQ(20, hit.damage);
            EXPECT_EQ(nullptr, hit.attacker);
        }
        // When the line ends, each burst must have been stopped as well, including those started
        // last.
        for (Puff* p : bursts)
            EXPECT_FALSE(p->m_bPlaying);
    }
}

} // namespace componenttest
