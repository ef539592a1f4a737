// The helpers that the level objects and enemies share.

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "LevelWriter.h"
#include "Memory.h"
#include "SFX_3DSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using zoz::core::aabbox3df;
using zoz::core::line3df;
using zoz::core::vector3df;

namespace {

// A bare node that draws nothing; the tests look at the visibility, position and parent that the
// base class keeps for it.
class PatternNode : public zoz::scene::ISceneNode {
public:
    PatternNode() : ISceneNode(-1, vector3df(), zoz::core::quaternion(), vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const aabbox3df& getBoundingBox() const override { return box; }
    aabbox3df box;
};

// A hero stand-in with a body box that records what hits it.
class Struck : public CActorBase {
public:
    // A null box stands for a hero without a body, which HitHeroIfTouching has to answer with
    // HERO_CONTACT_NONE.
    aabbox3df* GetBeAttackBox() override { return hasBody ? &body : nullptr; }
    bool IsAttackAble(ATTACKTER_TYPE kind) override
    {
        // Kept so that a test can tell which attacker kind was asked about.
        asked.push_back(kind);
        return attackable;
    }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        // Stored by value, so the record can still be read after the caller's own struct is gone.
        hits.push_back(*hit);
        return hurts;
    }
    aabbox3df body{vector3df(-100, 0, -100), vector3df(100, 400, 100)};
    bool hasBody = true, attackable = true, hurts = true;
    std::vector<int> asked;
    std::vector<ATTACK_PARAM> hits;
};

TEST(ActorPatterns, TheStateShellKeepsThePreviousStateAndCountsTheTimeInTheCurrentOne)
{
    SActorStateShell s;
    s.Enter(3);
    for (float ms : {30.0f, 60.0f, 66.6667f})
        s.Tick(ms);
    EXPECT_EQ(3, s.state);
    EXPECT_EQ(3, s.frames);
    EXPECT_EQ(156, s.time); // each frame time truncated
    // Entering moves 3 into prevState before 1 takes its place, and both counters start again from
    // zero.
    s.Enter(1);
    EXPECT_EQ(3, s.prevState);
    EXPECT_EQ(0, s.frames);
    EXPECT_EQ(0, s.time);
}

TEST(ActorPatterns, AnIntervalEmitterSpawnsAtOnceWhenSwitchedOnThenEveryInterval)
{
    struct Case {
        const char* name;
        int interval;
        bool countFrames, onlyWhileVisible, visible;
        float frameMs;
        std::vector<int> spawnTicks; // within the first 12 ticks
    };
    // A spawn comes on the tick after the wait has reached the interval. With 60 ms frames the
    // spawn at tick 1 starts the wait, ticks 2 and 3 bring it to 120, and tick 4 spawns. With 30
    // ms frames 120 is reached at tick 5, so tick 6 spawns. Counting frames, an interval of 2 is
    // used up by ticks 2 and 3, again giving tick 4.
    const Case cases[] = {
        {"milliseconds with 60 ms frames", 120, false, false, true, 60.0f, {1, 4, 7, 10}},
        {"milliseconds with 30 ms frames", 120, false, false, true, 30.0f, {1, 6, 11}},
        {"frames, whatever the frame time", 2, true, false, true, 60.0f, {1, 4, 7, 10}},
        {"only while visible, hidden", 2, true, true, false, 60.0f, {}},
        {"only while visible, shown", 2, true, true, true, 60.0f, {1, 4, 7, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SIntervalEmitter e;
        e.interval = c.interval;
        e.countFrames = c.countFrames;
        e.onlyWhileVisible = c.onlyWhileVisible;
        EXPECT_FALSE(e.Tick(c.frameMs, c.visible)); // off until activated
        e.Activate(1);
        std::vector<int> spawned;
        for (int tick = 1; tick <= 12; ++tick)
            if (e.Tick(c.frameMs, c.visible))
                spawned.push_back(tick);
        EXPECT_EQ(c.spawnTicks, spawned);
        // In the cases that spawn at 1, 4, 7 and 10 the next spawn would be due on this thirteenth
        // tick, so false comes from the switch and not from an unfinished wait.
        e.Activate(0);
        EXPECT_FALSE(e.Tick(c.frameMs, c.visible));
    }
}

TEST(ActorPatterns, BoxesOverlapWithTheirBoundsIncluded)
{
    const aabbox3df a(vector3df(0, 0, 0), vector3df(10, 10, 10));
    // Comparisons with NaN are false, so the overlap has to be built from conditions that must
    // hold. Looking for a separating gap and finding none would wrongly report an overlap.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        aabbox3df b;
        bool overlap;
    } cases[] = {
        {"inside", aabbox3df(vector3df(2, 2, 2), vector3df(3, 3, 3)), true},
        {"touching a face", aabbox3df(vector3df(10, 0, 0), vector3df(20, 10, 10)), true},
        {"touching a corner", aabbox3df(vector3df(10, 10, 10), vector3df(20, 20, 20)), true},
        {"apart in x only", aabbox3df(vector3df(10.01f, 0, 0), vector3df(20, 10, 10)), false},
        {"apart in y only", aabbox3df(vector3df(0, -5, 0), vector3df(10, -0.01f, 10)), false},
        {"apart in z only", aabbox3df(vector3df(0, 0, 11), vector3df(10, 10, 12)), false},
        {"a NaN corner", aabbox3df(vector3df(nan, 0, 0), vector3df(5, 5, 5)), false},
    };
    // Both orders are tried, since the answer must not depend on which box comes first.
    for (const auto& c : cases) {
        EXPECT_EQ(c.overlap, BoxesOverlap(a, c.b)) << c.name;
        EXPECT_EQ(c.overlap, BoxesOverlap(c.b, a)) << c.name;
    }
}

TEST(ActorPatterns, ASegmentMeetsABoxOnlyWhenNoAxisSeparatesThem)
{
    const aabbox3df box(vector3df(-10, -10, -10), vector3df(10, 10, 10));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two diagonal cases differ in their distance from the corner (-10, 10). The grazing
    // segment follows y = x + 20 and passes exactly through it, which counts as a meeting. The
    // other follows y = x + 35 and is at y 25 when x is -10, so it misses although its x, y and z
    // ranges all overlap the box. Comparing ranges is not enough; an axis across the segment has
    // to separate them. The single point has no direction, and the answer must hold without one.
    const struct {
        const char* name;
        line3df segment;
        bool meets;
    } cases[] = {
        {"straight through", line3df(-50, 0, 0, 50, 0, 0), true},
        {"wholly inside", line3df(-1, -1, -1, 1, 1, 1), true},
        {"ending on a face", line3df(-50, 0, 0, -10, 0, 0), true},
        {"stopping short of a face", line3df(-50, 0, 0, -10.5f, 0, 0), false},
        {"grazing a corner", line3df(-20, 0, 0, 0, 20, 0), true},
        // Its own bounding box overlaps the box, but it passes the corner.
        {"passing a corner diagonally", line3df(-30, 5, 0, 5, 40, 0), false},
        {"parallel beside a face", line3df(-50, 11, 0, 50, 11, 0), false},
        {"a point inside", line3df(3, 3, 3, 3, 3, 3), true},
        {"a NaN end", line3df(nan, 0, 0, 50, 0, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.meets, SegmentIntersectsBox(c.segment, box)) << c.name;
}

TEST(ActorPatterns, TheHeroIsHitOnlyWhenTouchedAndAttackable)
{
    struct Case {
        const char* name;
        aabbox3df box;
        bool hasBody, attackable, hurts;
        int attackerKind;
        int answer;
        size_t hits;
    };
    // touching shares just the corner (100, 400, 100) with the hero's body, and bounds count as
    // contact. apart begins at x 101, one unit past the body's side at 100.
    const aabbox3df touching(vector3df(100, 400, 100), vector3df(150, 450, 150));
    const aabbox3df apart(vector3df(101, 0, 0), vector3df(150, 10, 10));
    // A contact that lands gives HURT or HIT according to what BeAttacked returns. An attacker
    // kind of -1 skips the IsAttackAble question, so a hero who would have refused is struck all
    // the same.
    const Case cases[] = {
        {"touching a corner, hurt", touching, true, true, true, 1, HERO_CONTACT_HURT, 1},
        {"touched, not hurt", touching, true, true, false, 1, HERO_CONTACT_HIT, 1},
        {"apart", apart, true, true, true, 1, HERO_CONTACT_NONE, 0},
        {"not attackable", touching, true, false, true, 1, HERO_CONTACT_NONE, 0},
        {"not asked", touching, true, false, true, -1, HERO_CONTACT_HURT, 1},
        {"no body", touching, false, true, true, 1, HERO_CONTACT_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Struck hero;
        CActorBase attacker;
        hero.hasBody = c.hasBody;
        hero.attackable = c.attackable;
        hero.hurts = c.hurts;
        EXPECT_EQ(c.answer, HitHeroIfTouching(&hero, c.box, &attacker, c.attackerKind, 8, 25));
        ASSERT_EQ(c.hits, hero.hits.size());
        // Checked just for contacts that landed with a kind of 0 or more: the question is then put
        // once, with that kind. Whether a hero out of reach is asked is left open.
        if (c.attackerKind >= 0 && c.hasBody && c.answer != HERO_CONTACT_NONE) {
            EXPECT_EQ(std::vector<int>{c.attackerKind}, hero.asked);
        }
        if (c.hits) {
            EXPECT_EQ(8, hero.hits[0].kind);
            EXPECT_EQ(25, hero.hits[0].damage);
            EXPECT_EQ(0, hero.hits[0].extra);
            EXPECT_EQ(&attacker, hero.hits[0].attacker);
        }
    }
    // A null hero is answered before the attacker or the numbers matter.
    EXPECT_EQ(HERO_CONTACT_NONE, HitHeroIfTouching(nullptr, touching, nullptr, 0, 0, 0));
}

// A stage with a collision world and way points.
struct PatternStage {
    CAIManager ai;
    std::unique_ptr<CGame> game{new CGame};
    PatternStage(const std::vector<fixtures::LevelWayPoint>& wayPoints = {})
    {
        // Comes before the lines below, which go through the managers and the background that ai
        // points to; the physics world is also built on that background.
        ai.InitializeAIManagerByStep();
        game->m_pAIManager = &ai;
        ai.m_pBackGround->m_pPhysics = new CTavrixPhysics(ai.m_pBackGround);
        const fixtures::Bytes level = fixtures::LevelWriter().wayPoints(wayPoints).application({}).bytes();
        ai.m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev");
        // The trailing () fills the table with null pointers. Without it the slots would hold
        // indeterminate values, and a free slot could not be told from a used one.
        ai.m_pActorsManager->m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
    }
    // This body runs before the members are destroyed, so the game goes away without a pointer to
    // ai, which is a member here and not the game's to free.
    ~PatternStage() { game->m_pAIManager = nullptr; }
    CTavrixPhysics& world() { return *ai.m_pBackGround->m_pPhysics; }
    // Compares addresses and does not look into body, so it may be called with a pointer whose
    // body has already been removed.
    bool listed(CTavrixPhysicsGeom* body)
    {
        for (CTavrixPhysicsGeom* g : world().m_GeomList)
            if (g == body)
                return true;
        return false;
    }
};

TEST(ActorPatterns, ABodyFollowsItsActorAndLeavesTheWorldWithIt)
{
    PatternStage stage;
    CActorBase actor;
    actor.m_pAIManager = &stage.ai;
    actor.m_vPosition = vector3df(100, 0, 200);
    actor.m_nRotY = 16384;
    CTavrixPhysicsGeom* body = AddBody(&actor, CTavrixPhysicsGeom::TYPE_BOX, 200, 180, 200);
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(body, actor.m_pPhysicsGeom);
    EXPECT_EQ(&actor, body->m_pOwner);
    EXPECT_EQ(0x43, body->m_nFlags & 0xFF);
    EXPECT_TRUE(stage.listed(body));
    EXPECT_EQ(body, AddBody(&actor, CTavrixPhysicsGeom::TYPE_BOX, 1, 1, 1)); // one body an actor

    actor.m_vPosition = vector3df(-500, 30, 7);
    // A full turn is 65536 units, so 32768 is 180 degrees. The body stands a further 90 degrees
    // round from its actor, which makes the 270 expected below.
    actor.m_nRotY = 32768;
    FollowBody(&actor);
    EXPECT_TRUE(body->m_vPosition.equals(actor.m_vPosition));
    EXPECT_FLOAT_EQ(180.0f + 90.0f, body->m_fRotationY);
    // The bounding box has to move too. Had FollowBody set just the position, the box would still
    // lie around the old place at x 100 and miss this point.
    EXPECT_TRUE(body->AABB_IntersectPoint(actor.m_vPosition));

    RemoveBody(&actor);
    EXPECT_EQ(nullptr, actor.m_pPhysicsGeom);
    EXPECT_FALSE(stage.listed(body));
    RemoveBody(&actor); // nothing left to remove

    CActorBase light;
    light.m_pAIManager = &stage.ai;
    // The light flags replace the default ones: the low byte is 3 where an ordinary body has 0x43.
    CTavrixPhysicsGeom* lamp = AddBody(&light, CTavrixPhysicsGeom::TYPE_CYLINDER, 50, 100, 50, BODY_FLAGS_LIGHT);
    ASSERT_NE(nullptr, lamp);
    EXPECT_EQ(3, lamp->m_nFlags & 0xFF);
    // light is destroyed before the stage, so its body is taken out of the world while its owner
    // still exists.
    RemoveBody(&light);
}

TEST(ActorPatterns, WithoutACollisionWorldNoBodyIsMade)
{
    // The actor was given no AI manager, so there is no way from it to a collision world. AddBody
    // has to answer null and leave the actor without a body.
    CActorBase nowhere;
    EXPECT_EQ(nullptr, AddBody(&nowhere, CTavrixPhysicsGeom::TYPE_BOX, 1, 1, 1));
    EXPECT_EQ(nullptr, nowhere.m_pPhysicsGeom);
}

TEST(ActorPatterns, RetiringHidesRemovesAndDeactivatesOnce)
{
    PatternStage stage;
    CActorBase actor;
    actor.m_pAIManager = &stage.ai;
    actor.m_bActive = 1;
    PatternNode parent;
    // The reference from new stays with the test after addChild. It keeps the node alive when
    // Retire takes it off its parent, so the checks can still read it.
    actor.m_pSceneNode = new PatternNode;
    parent.addChild(actor.m_pSceneNode);
    actor.SetVisiable(true);
    CTavrixPhysicsGeom* body = AddBody(&actor, CTavrixPhysicsGeom::TYPE_BOX, 10, 10, 10);
    // The second round finds the node without a parent and the body gone, and has to end in the
    // same state.
    for (int time = 0; time < 2; ++time) {
        Retire(&actor);
        EXPECT_FALSE(actor.IsActivate());
        EXPECT_FALSE(actor.IsVisiable());
        EXPECT_FALSE(actor.m_pSceneNode->isVisible());
        EXPECT_EQ(nullptr, actor.m_pSceneNode->getParent());
        EXPECT_EQ(nullptr, actor.m_pPhysicsGeom);
        EXPECT_FALSE(stage.listed(body));
    }
}

TEST(ActorPatterns, RunTimeActorsAreSpawnedIntoTheRunningStage)
{
    PatternStage stage;
    CActorBase* coin = SpawnTempActor(stage.game.get(), 10);
    ASSERT_NE(nullptr, coin);
    EXPECT_TRUE(coin->m_bTempActor);
    EXPECT_EQ(coin, stage.ai.m_pActorsManager->FindFirstActor(10));
    EXPECT_EQ(nullptr, SpawnTempActor(stage.game.get(), 12345));
    // A game that was given no AI manager has no stage to put an actor in, so even type 10, which
    // worked above, gives null.
    CGame lost;
    EXPECT_EQ(nullptr, SpawnTempActor(&lost, 10));
}

TEST(ActorPatterns, WayPointChainsAreReadWithinBoundsAndLoopsAreNoticed)
{
    using fixtures::LevelWayPoint;
    // The x position is a hundred times the id, which lets the check below turn positions back
    // into ids.
    auto point = [](int id, int next) {
        LevelWayPoint w;
        w.id = id;
        w.next = next;
        w.position = {id * 100, 0, 0};
        return w;
    };
    struct Case {
        const char* name;
        std::vector<LevelWayPoint> wayPoints;
        int first, limit;
        std::vector<int> read;
        bool closed, revisited, truncated;
        EWayPointLoop loop = WAYPOINT_LOOP_STOPS;
    };
    // revisited means that a link led to a point already read, closed that this point was the
    // first one. So 0, 1, 2 and back to 1 is revisited but not closed. truncated means that the
    // limit ended the reading while a next point was there. With WAYPOINT_LOOP_GOES_ROUND a loop
    // is read again until the limit, so it ends truncated: 0, 1, 2, 1, 2, 1 for a limit of 6. A
    // link to a missing id ends the chain like -1 does.
    const Case cases[] = {
        {"an open chain", {point(0, 1), point(1, 2), point(2, -1)}, 0, 16, {0, 1, 2}, false, false, false},
        {"a closed loop", {point(0, 1), point(1, 2), point(2, 0)}, 0, 16, {0, 1, 2}, true, true, false},
        {"a loop back to the middle", {point(0, 1), point(1, 2), point(2, 1)}, 0, 16, {0, 1, 2}, false, true, false},
        {"a point linked to itself", {point(0, 0)}, 0, 16, {0}, true, true, false},
        {"a link to no point", {point(0, 7)}, 0, 16, {0}, false, false, false},
        {"the limit", {point(0, 1), point(1, 2), point(2, 3), point(3, -1)}, 0, 2, {0, 1}, false, false, true},
        {"from the middle", {point(0, 1), point(1, 2), point(2, -1)}, 1, 16, {1, 2}, false, false, false},
        {"no first point", {point(0, -1)}, 5, 16, {}, false, false, false},
        {"a closed loop read round", {point(0, 1), point(1, 2), point(2, 0)}, 0, 8, {0, 1, 2, 0, 1, 2, 0, 1}, true,
         true, true, WAYPOINT_LOOP_GOES_ROUND},
        {"a loop to the middle read round", {point(0, 1), point(1, 2), point(2, 1)}, 0, 6, {0, 1, 2, 1, 2, 1}, false,
         true, true, WAYPOINT_LOOP_GOES_ROUND},
        {"a point linked to itself read round", {point(0, 0)}, 0, 3, {0, 0, 0}, true, true, true,
         WAYPOINT_LOOP_GOES_ROUND},
        {"an open chain read round", {point(0, 1), point(1, -1)}, 0, 16, {0, 1}, false, false, false,
         WAYPOINT_LOOP_GOES_ROUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The way points are loaded in the constructor, so each case needs a stage of its own.
        PatternStage stage(c.wayPoints);
        CActorBase actor;
        actor.m_pAIManager = &stage.ai;
        // The actor serves as the way to the stage's way points. An id that is not there, as in
        // the case starting from 5, has to yield an empty chain with all three flags false.
        const SWayPointChain chain = ReadWayPointChain(WayPointOf(&actor, c.first), c.limit, c.loop);
        std::vector<int> read;
        for (CGameObject_WayPoint* w : chain.points)
            read.push_back((int)WayPointPosition(w).X / 100);
        EXPECT_EQ(c.read, read);
        EXPECT_EQ(c.closed, chain.closed);
        EXPECT_EQ(c.revisited, chain.revisited);
        EXPECT_EQ(c.truncated, chain.truncated);
    }
}

TEST(ActorPatterns, AStraightMoverReachesItsEndInWholeSteps)
{
    struct Case {
        const char* name;
        vector3df to;
        float speed, scale;
        bool snap;
        int updates;
        vector3df last;
    };
    // Towards 250 at speed 100 the mover passes 100 and 200, and the third step would reach 300:
    // snapping puts it at 250, otherwise it stays at 300. The scale multiplies the step, so 400
    // takes two steps of 200. A path of no length has no direction, yet must finish on the first
    // update without spoiling the position.
    const Case cases[] = {
        {"exact steps", vector3df(300, 0, 0), 100, 1, true, 3, vector3df(300, 0, 0)},
        {"a short last step snaps", vector3df(250, 0, 0), 100, 1, true, 3, vector3df(250, 0, 0)},
        {"without snapping it overshoots", vector3df(250, 0, 0), 100, 1, false, 3, vector3df(300, 0, 0)},
        {"scaled steps", vector3df(0, 0, 400), 100, 2, true, 2, vector3df(0, 0, 400)},
        {"a path of no length", vector3df(), 100, 1, true, 1, vector3df()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SStraightMover m;
        m.snapAtEnd = c.snap;
        m.SetParam(vector3df(), c.to, c.speed);
        int updates = 0;
        // The update that reports the end is not counted in the loop, hence the + 1 below. The
        // bound of 100 turns a mover that does not arrive into a failed check instead of an
        // endless loop.
        while (updates < 100 && !m.UpdatePos(c.scale))
            ++updates;
        EXPECT_EQ(c.updates, updates + 1);
        EXPECT_TRUE(m.current.equals(c.last));
    }
}

TEST(ActorPatterns, TheShortestArcTurnsOneDirectionOntoAnother)
{
    const vector3df back(0, 0, -1);
    // Several targets are not of unit length, since just the direction should matter. For the
    // opposite direction the cross product is zero and names no axis, so the half turn needs some
    // other perpendicular one.
    const struct {
        const char* name;
        vector3df to;
    } cases[] = {
        {"the same", vector3df(0, 0, -5)}, {"a quarter", vector3df(1, 0, 0)}, {"opposite", vector3df(0, 0, 3)},
        {"up", vector3df(0, 1, 0)},        {"slanted", vector3df(1, 2, -3)},
    };
    for (const auto& c : cases) {
        const vector3df turned = RotationFromTo(back, c.to) * back;
        // Normalizes a copy, because normalize changes the vector it is called on and the case is
        // const.
        const vector3df want = vector3df(c.to).normalize();
        EXPECT_NEAR(want.X, turned.X, 1e-5f) << c.name;
        EXPECT_NEAR(want.Y, turned.Y, 1e-5f) << c.name;
        EXPECT_NEAR(want.Z, turned.Z, 1e-5f) << c.name;
    }
    // A zero vector has no direction to turn to, so the answer is the rotation that does nothing,
    // with W at 1.
    const zoz::core::quaternion none = RotationFromTo(back, vector3df());
    EXPECT_FLOAT_EQ(1.0f, none.W);
}

TEST(ActorPatterns, APoolSpritePlaysOnlyWhenItIsFree)
{
    SSfx3DSprite sprite;
    PatternNode* node = new PatternNode;
    sprite.pNode = node;
    node->setVisible(false);
    EXPECT_TRUE(PlayPoolSprite(&sprite, nullptr, vector3df(1, 2, 3)));
    EXPECT_FALSE(sprite.bFree);
    EXPECT_TRUE(node->isVisible());
    EXPECT_TRUE(node->getPosition().equals(vector3df(1, 2, 3)));
    // The sprite is still taken, so the request is refused. The position has to stay as it was,
    // which means the check comes before the node is touched.
    EXPECT_FALSE(PlayPoolSprite(&sprite, nullptr, vector3df(9, 9, 9)));
    EXPECT_TRUE(node->getPosition().equals(vector3df(1, 2, 3)));
    EXPECT_FALSE(PlayPoolSprite(nullptr, nullptr, vector3df()));
    node->drop();
}

TEST(ActorPatterns, StatusRecordsAreTakenOnlyWhenTheyFit)
{
    // Room for three values of four bytes. The index counts values, not bytes, so index 2 starts
    // at byte 8. The low byte comes first: -2 is 0xFFFFFFFE and puts 0xFE at byte 0, and
    // 0x01020304 puts 0x04 at byte 8.
    unsigned char record[12] = {};
    SetStatusRecordInt(record, 0, -2);
    SetStatusRecordFloat(record, 1, 1.5f);
    SetStatusRecordInt(record, 2, 0x01020304);
    EXPECT_EQ(0xFE, record[0]);
    EXPECT_EQ(0xFF, record[3]);
    EXPECT_EQ(0x04, record[8]);
    EXPECT_EQ(-2, StatusRecordInt(record, 0));
    EXPECT_EQ(1.5f, StatusRecordFloat(record, 1));
    // size goes in as the bytes left and comes out as the record's size, or -1 when the record
    // does not fit. Without a buffer the call is a question about the size: it answers 12 and
    // returns false even with 0 left, where a real buffer with 0 left gives -1.
    const struct {
        const char* name;
        bool buffer;
        int left;
        bool taken;
        int size;
    } cases[] = {
        {"exactly what is left", true, 12, true, 12},
        {"more left than needed", true, 40, true, 12},
        {"one byte short", true, 11, false, -1},
        {"nothing left", true, 0, false, -1},
        {"only the size asked", false, 0, false, 12},
    };
    for (const auto& c : cases) {
        int size = c.left;
        EXPECT_EQ(c.taken, TakeStatusRecord(c.buffer ? record : nullptr, &size, 12)) << c.name;
        EXPECT_EQ(c.size, size) << c.name;
    }
}

} // namespace
