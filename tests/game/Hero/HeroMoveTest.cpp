// The hero moving through small collision worlds frame by frame.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "FloorMesh.h"
#include "Memory.h"
#include "PhysicsWriter.h"
#include "SettingBlock.h"

#include <gtest/gtest.h>

#include <memory>

using fixtures::PhysBody;
using fixtures::PhysicsFile;
using fixtures::PhysMesh;
using zoz::core::vector3df;

namespace {

// Ground at height 0 for x below 5 and at height y beyond, of kind 0 then kind.
PhysMesh Step(int y, int kind = 0)
{
    // The two floors meet at x 5. A hero placed at x 0 with speed 10 aims for x 10, so a single
    // MoveHero call carries him across the edge.
    PhysMesh mesh = Floor(-1000, -1000, 5, 1000);
    mesh.floor(5, -1000, 1000, 1000, y, kind);
    return mesh;
}

// A hero that walks a collision world of its own.
class WorldHero : public CActor_Hero {
public:
    CTavrixPhysics* world = nullptr;
    // Sends the hero's collision queries to the test's world, so no level has to be loaded. It
    // gives null until MoveWorld's constructor has set the pointer.
    CTavrixPhysics* GetCollisionWorld() override { return world; }
};

// Holds a game, a collision world and a hero wired together by hand. The member order matters:
// members are destroyed in reverse, so the hero goes first, then the world, then the game with the
// AI manager it owns. The destructor's body runs before all of them, while the manager can still
// be reached.
struct MoveWorld {
    std::unique_ptr<CGame> game{new CGame};
    CAIManager* ai = nullptr; // owned by the game
    CTavrixPhysics world{nullptr};
    WorldHero hero;

    explicit MoveWorld(const PhysicsFile& file)
    {
        ai = GAME_NEW CAIManager;
        game->m_pAIManager = ai;
        ai->InitializeAIManagerByStep();
        const fixtures::Bytes bytes = file.bytes();
        // Zero means the file was loaded. The check is an EXPECT because gtest's ASSERT macros
        // return from the function and cannot be used in a constructor.
        EXPECT_EQ(0, world.LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        hero.world = &world;
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = 1;
        hero.m_bActive = 1;
        hero.m_nLife = 100;
        // A fifteenth of a second, in milliseconds. At this frame time one MoveHero call covers
        // `speed` units, and the end positions in the tests count on it: speed 120 from x 0 ends
        // at x 120.
        hero.m_fFrameTime = 66.6667f;
    }

    ~MoveWorld()
    {
        // The hero belongs to the test, not to the actors manager.
        ai->m_pActorsManager->m_pHero = nullptr;
    }

    /// Puts an actor into the actors manager's list, which owns it.
    template <class Actor> Actor* own(Actor* actor)
    {
        // The array of actors is made when the first one is added, and its trailing parentheses
        // set every slot to null. The manager is told of the hero here as well, which is why the
        // destructor has to take him out again.
        CActorsManager* actors = ai->m_pActorsManager;
        if (!actors->m_ppActors)
            actors->m_ppActors = new CActorBase*[CActorsManager::MAX_ACTORS]();
        actors->m_ppActors[actors->m_nActorCount++] = actor;
        actors->m_pHero = &hero;
        actor->m_bActive = 1;
        actor->m_bNoCameraClip = true;
        return actor;
    }

    /// Stands the hero at p in state, moving along heading at speed.
    void place(vector3df p, int state, float speed, int heading = 0x4000)
    {
        // The position comes first because PutOnGround looks for the floor from it. PutOnGround
        // also resets the body's height and the vertical speed, so a test that wants other values
        // sets them after this call. The state is written straight to the field, without SetState
        // and whatever it does on entering a state.
        hero.m_vPosition = p;
        hero.PutOnGround();
        hero.state = state;
        hero.speed = speed;
        hero.moveHeading = heading;
    }
};

TEST(HeroMove, PutOnGroundSnapsToTheFloorUnderTheHero)
{
    // The hero starts at 500, far above a floor at 20. The snap has to bring the feet, the body,
    // the current position and the ground point to the same 20 and stop the fall, since a height
    // left behind would pull them apart in the next frame.
    MoveWorld w({{Floor(-100, -100, 100, 100, 20)}, {}});
    w.hero.m_vPosition = vector3df(10, 500, 10);
    w.hero.verticalSpeed = 30;
    w.hero.PutOnGround();
    EXPECT_EQ(20.0f, w.hero.m_vPosition.Y);
    EXPECT_EQ(20.0f, w.hero.bodyHeight);
    EXPECT_EQ(20.0f, w.hero.curPosition.Y);
    EXPECT_EQ(20.0f, w.hero.groundPoint.Y);
    EXPECT_EQ(0.0f, w.hero.verticalSpeed);
}

TEST(HeroMove, RunsAlongTheMoveHeading)
{
    // Headings are 16-bit angles with a full turn at 0x10000, and the direction is (sin, -cos) on
    // x and z. So 0 points to -z, a quarter turn 0x4000 to +x and 0xC000 to -x.
    struct Case {
        int heading;
        vector3df end;
    } cases[] = {
        {0x4000, {120, 0, 0}},
        {0x0000, {0, 0, -120}},
        {0xC000, {-120, 0, 0}},
    };
    for (const Case& c : cases) {
        MoveWorld w({{Floor(-1000, -1000, 1000, 1000)}, {}});
        w.place({0, 0, 0}, HERO_STATE_RUN, 120, c.heading);
        EXPECT_EQ(1, w.hero.MoveHero());
        EXPECT_NEAR(c.end.X, w.hero.m_vPosition.X, 0.01);
        EXPECT_NEAR(c.end.Z, w.hero.m_vPosition.Z, 0.01);
        EXPECT_EQ(c.heading, w.hero.m_nRotY);
        // On the ground the feet and the drawn position are the same point; they part in a jump.
        EXPECT_EQ(w.hero.m_vPosition, w.hero.curPosition);
        EXPECT_EQ(HERO_STATE_RUN, w.hero.state);
    }
}

TEST(HeroMove, StepsLedgesAndSlopes)
{
    // The heights bracket the limits of a step: a rise of 12 is climbed and one of 16 stops him at
    // x 0, a drop of 49 is followed down and one of 51 starts a fall. The kinds 1, 2 and 7 each
    // lead to a state of their own, unless the present state is exempt, as stopping is from kind
    // 2.
    struct Case {
        const char* name;
        PhysicsFile file;
        int state;
        // Speed 10 brings him to x 10, which is 5 past the edge, except where the rise blocks him.
        float speed;
        float endX, endY;
        int stateAfter, subStateAfter;
        // The kind of ground under him after the move. It is recorded even when the state does not
        // react to it, as in the stopping case.
        int groundKind;
    } cases[] = {
        {"steps up 12", {{Step(12)}, {}}, HERO_STATE_RUN, 10, 10, 12, HERO_STATE_RUN, 0, 0},
        {"not up 16", {{Step(16)}, {}}, HERO_STATE_RUN, 10, 0, 0, HERO_STATE_RUN, 0, 0},
        {"down 49 without a fall", {{Step(-49)}, {}}, HERO_STATE_RUN, 10, 10, -49, HERO_STATE_RUN, 0, 0},
        {"off a 51 ledge into the fall", {{Step(-51)}, {}}, HERO_STATE_RUN, 10, 10, -51, HERO_STATE_JUMP, 1, 0},
        {"balancing never falls", {{Step(-51)}, {}}, HERO_STATE_BALANCE, 10, 10, -51, HERO_STATE_BALANCE, 0, 0},
        {"onto sliding ground", {{Step(0, 1)}, {}}, HERO_STATE_RUN, 10, 10, 0, HERO_STATE_SLIDE, 0, 1},
        {"onto burning ground", {{Step(0, 2)}, {}}, HERO_STATE_RUN, 10, 10, 0, HERO_STATE_HURTFEET, 0, 2},
        {"onto the hip-burning ground", {{Step(0, 7)}, {}}, HERO_STATE_WAIT, 10, 10, 0, HERO_STATE_HURTHIP, 0, 7},
        {"hurting ground spares a stopping hero", {{Step(0, 2)}, {}}, HERO_STATE_STOP, 10, 10, 0, HERO_STATE_STOP,
         0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveWorld w(c.file);
        w.place({0, 0, 0}, c.state, c.speed);
        w.hero.MoveHero();
        EXPECT_NEAR(c.endX, w.hero.m_vPosition.X, 0.01);
        EXPECT_NEAR(c.endY, w.hero.m_vPosition.Y, 0.01);
        EXPECT_EQ(c.stateAfter, w.hero.state);
        EXPECT_EQ(c.subStateAfter, w.hero.subState);
        EXPECT_EQ(c.groundKind, w.hero.groundKind);
    }
}

TEST(HeroMove, FallingOffALedgeKeepsTheBodyAtTheOldHeight)
{
    MoveWorld w({{Step(-300)}, {}});
    w.place({0, 0, 0}, HERO_STATE_RUN, 10);
    // Given a value other than zero so that the check below shows the fall clearing it, not merely
    // leaving it at zero.
    w.hero.verticalSpeed = 12;
    w.hero.MoveHero();
    EXPECT_EQ(HERO_STATE_JUMP, w.hero.state);
    EXPECT_EQ(1, w.hero.fellOffEdge);
    EXPECT_EQ(0, w.hero.airAttack);
    EXPECT_EQ(0.0f, w.hero.verticalSpeed);
    EXPECT_EQ(0.0f, w.hero.bodyHeight);
    // In the air m_vPosition keeps to the ground below, here -300, while bodyHeight holds the
    // height he fell from. The fall then brings the body down to meet it.
    EXPECT_EQ(-300.0f, w.hero.m_vPosition.Y);
    EXPECT_EQ(0.0f, w.hero.curPosition.Y) << "a jump places the body, not the feet";
}

TEST(HeroMove, SlideStartsOnEnteringSlidingGroundOnly)
{
    MoveWorld w({{Floor(-1000, -1000, 1000, 1000, 0, 4)}, {}});
    w.place({0, 0, 0}, HERO_STATE_RUN, 10);
    // Equal to the floor's own kind, so the first move sees no change and he runs on. With 1 as
    // the last kind the second move does see a change and starts the slide, although kind 1 is
    // sliding ground too: what counts is that the kind differs from the last one.
    w.hero.groundKind = 4;
    w.hero.MoveHero();
    EXPECT_EQ(HERO_STATE_RUN, w.hero.state);
    w.hero.groundKind = 1;
    w.hero.MoveHero();
    EXPECT_EQ(HERO_STATE_SLIDE, w.hero.state);
    EXPECT_EQ(4, w.hero.groundKind);
}

TEST(HeroMove, HurtingGroundSparesTheInvulnerable)
{
    MoveWorld w({{Floor(-1000, -1000, 1000, 1000, 0, 2)}, {}});
    w.place({0, 0, 0}, HERO_STATE_WAIT, 0);
    // The same hero on the same floor is tested twice, so the frames left are the one thing that
    // differs between being spared and being hurt.
    w.hero.invulnerableFrames = 3;
    w.hero.MoveHero();
    EXPECT_EQ(HERO_STATE_WAIT, w.hero.state);
    w.hero.invulnerableFrames = 0;
    w.hero.MoveHero();
    EXPECT_EQ(HERO_STATE_HURTFEET, w.hero.state);
}

TEST(HeroMove, SlidesAlongAWall)
{
    PhysMesh wall;
    // Stands upright at x 50, from z -200 to 200 and 200 high, so he meets it 10 units from his
    // start at x 40.
    wall.quad({50, 0, -200}, {50, 0, 200}, {50, 200, 200}, {50, 200, -200});
    MoveWorld w({{Floor(-200, -200, 200, 200), wall}, {}});
    w.place({40, 0, 0}, HERO_STATE_RUN, 0);
    // Along (20, 0, 10): into the wall and a little along it.
    w.hero.speed = 22.3607f;
    // 0x12E4 is about 26.57 degrees, the angle whose tangent is 10/20, and 22.3607 is the length
    // of (20, 10). Together they ask for a move from (40, 0) to (60, 10).
    w.hero.moveHeading = 0x4000 + 0x12E4;
    w.hero.MoveHero();
    // He is held half a unit short of the wall at 50, while the 10 units along it are kept in
    // full. Without the slide z would stay near 0.
    EXPECT_NEAR(49.5f, w.hero.m_vPosition.X, 0.05);
    EXPECT_NEAR(10.0f, w.hero.m_vPosition.Z, 0.5);
}

TEST(HeroMove, AJumpMovesTheBodyAndFollowsTheGround)
{
    MoveWorld w({{Floor(-1000, -1000, 1000, 1000, 30)}, {}});
    w.place({0, 30, 0}, HERO_STATE_JUMP, 40);
    w.hero.subState = 0;
    // Set after place(), which would have put the body on the floor at 30. The move then has to
    // leave the body at 400 while m_vPosition follows the ground.
    w.hero.bodyHeight = 400;
    w.hero.MoveHero();
    EXPECT_NEAR(40, w.hero.m_vPosition.X, 0.01);
    EXPECT_EQ(30.0f, w.hero.m_vPosition.Y);
    EXPECT_EQ(400.0f, w.hero.curPosition.Y);
    EXPECT_EQ(nullptr, w.hero.groundActor);
}

TEST(HeroMove, StandingOnACarrierThatSinks)
{
    // The hero stands on a box carried by an actor; the box drops by 80.
    for (int type : {37, 90, 5}) {
        SCOPED_TRACE(type);
        MoveWorld w({{Floor(-1000, -1000, 1000, 1000, -500)}, {}});
        CActorBase carrier;
        carrier.m_nType = type;
        carrier.m_bActive = 1;
        carrier.m_bNoCameraClip = true;
        // The last three numbers are half sizes: a centre at 50 with a half height of 50 puts the
        // top at 100, where the hero is placed.
        CTavrixPhysicsGeom* box = w.world.AddOnePhysicsGeom(vector3df(0, 50, 0), 0, CTavrixPhysicsGeom::TYPE_BOX,
                                                            200, 50, 200);
        ASSERT_NE(nullptr, box);
        box->m_nFlags = 0x43;
        box->m_pOwner = &carrier;
        box->UpdateAABB();
        w.place({0, 100, 0}, HERO_STATE_WAIT, 0);
        // The first move records the carrier as the ground actor. The second needs that record to
        // tell a sinking carrier from a ledge.
        w.hero.MoveHero();
        ASSERT_EQ(&carrier, w.hero.groundActor);
        EXPECT_EQ(100.0f, w.hero.m_vPosition.Y);

        // The centre goes from 50 to -30, so the top falls from 100 to 20. A drop of 80 is more
        // than the step limit allows, yet types 37 and 90 take him down standing, while type 5
        // lets him fall. The bounds are refreshed by hand because the box was moved by hand.
        box->m_vPosition.Y -= 80;
        box->UpdateAABB();
        w.hero.MoveHero();
        EXPECT_EQ(20.0f, w.hero.m_vPosition.Y);
        EXPECT_EQ(type == 5 ? HERO_STATE_JUMP : HERO_STATE_WAIT, w.hero.state);
    }
}

TEST(HeroMove, ACarryingPlatformGivesTheHeroItsSpeed)
{
    MoveWorld w({{Floor(-1000, -1000, 1000, 1000)}, {}});
    w.place({0, 0, 0}, HERO_STATE_WAIT, 0);
    // This overload moves him by a vector instead of by his heading. His speed becomes the
    // vector's length, sqrt(30² + 40²) = 50, and the result tells whether he moved. A zero vector
    // gives false and brings the speed back to 0.
    EXPECT_TRUE(w.hero.MoveHero(vector3df(30, 0, 40), 0));
    EXPECT_EQ(50.0f, w.hero.speed);
    EXPECT_NEAR(30, w.hero.m_vPosition.X, 0.01);
    EXPECT_NEAR(40, w.hero.m_vPosition.Z, 0.01);
    EXPECT_EQ(0.0f, w.hero.m_vPosition.Y);
    EXPECT_FALSE(w.hero.MoveHero(vector3df(0, 0, 0), 0));
    EXPECT_EQ(0.0f, w.hero.speed);
}

TEST(HeroMove, ADeadHeroDoesNotMove)
{
    MoveWorld w({{Floor(-1000, -1000, 1000, 1000)}, {}});
    w.place({0, 0, 0}, HERO_STATE_RUN, 120);
    // Set after place(), so he enters the move with a speed of 120 that the move itself has to
    // clear.
    w.hero.m_nLife = 0;
    w.hero.MoveHero();
    EXPECT_EQ(0.0f, w.hero.speed);
    EXPECT_EQ(0.0f, w.hero.m_vPosition.X);
}

TEST(HeroMove, TheBodyFollowsTheHero)
{
    MoveWorld w({{Floor(-1000, -1000, 1000, 1000)}, {}});
    w.hero.Initialize();
    ASSERT_NE(nullptr, w.hero.m_pPhysicsGeom);
    EXPECT_EQ(CTavrixPhysicsGeom::TYPE_CYLINDER, w.hero.m_pPhysicsGeom->m_nType);
    // Compares the low byte alone, so flags in higher bits may differ without failing the test.
    EXPECT_EQ(0x43, w.hero.m_pPhysicsGeom->m_nFlags & 0xFF);
    EXPECT_EQ(&w.hero, w.hero.m_pPhysicsGeom->m_pOwner);
    // The constructor's life is given again because Initialize may have replaced it, and a hero
    // without life does not move.
    w.hero.m_nLife = 100;
    w.place({0, 0, 0}, HERO_STATE_RUN, 100);
    w.hero.MoveHero();
    // Brings the cylinder to where the hero now stands. The next move therefore starts inside his
    // own body and must ignore it to reach x 200.
    w.hero.UpdateRotateAndPosition();
    EXPECT_NEAR(100, w.hero.m_pPhysicsGeom->m_vPosition.X, 0.01);
    // Its own body never blocks the hero.
    w.hero.MoveHero();
    EXPECT_NEAR(200, w.hero.m_vPosition.X, 0.01);
}

// A climbing wall along z at x 300: a box 100 thick, 2000 high and 800 long
// (its own end points may say otherwise).
struct WallCase {
    const char* name;
    int state;
    // Written back before every move, so the hero is tested at this exact count of frames whatever
    // the move does to it.
    int stateFrames;
    // Selects the frame mode. A jump takes hold from the 6th frame in mode 0 and from the 11th in
    // mode 1.
    int aiMode;
    int type;
    // The height of the wall actor, not of the box, which stays 2000 high. The limit lies between
    // 540 and 560.
    float height;
    float endZ; // the ends lie at z endZ - 400 and endZ + 400
    bool climbs;
};

TEST(HeroMove, RunningOrJumpingIntoAClimbingWallTakesHold)
{
    // Each refusal changes one thing from a case that holds. In "beyond its ends" the ends lie at
    // z 600 and 1400, so a hero at z 0 meets the box but not the span that can be climbed.
    const WallCase cases[] = {
        {"run", HERO_STATE_RUN, 0, 0, 106, 2000, 0, true},
        {"a wall too low", HERO_STATE_RUN, 0, 0, 106, 540, 0, false},
        {"just high enough", HERO_STATE_RUN, 0, 0, 106, 560, 0, true},
        {"beyond its ends", HERO_STATE_RUN, 0, 0, 106, 2000, 1000, false},
        {"not a climbing wall", HERO_STATE_RUN, 0, 0, 105, 2000, 0, false},
        {"jump, early", HERO_STATE_JUMP, 5, 0, 106, 2000, 0, false},
        {"jump, settled", HERO_STATE_JUMP, 6, 0, 106, 2000, 0, true},
        {"jump at 30 ms frames, early", HERO_STATE_JUMP, 10, 1, 106, 2000, 0, false},
        {"jump at 30 ms frames, settled", HERO_STATE_JUMP, 11, 1, 106, 2000, 0, true},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoveWorld w({{Floor(-1000, -1000, 1000, 1000)}, {}});
        w.ai->m_nAIFPSMode = c.aiMode;
        CActor_ClimbWall* wall = w.own(new CActor_ClimbWall);
        wall->m_nType = c.type;
        wall->m_vPosition = vector3df(300, 0, 0);
        wall->m_fHeight = c.height;
        wall->m_vEnd[0] = vector3df(300, 0, c.endZ - 400);
        wall->m_vEnd[1] = vector3df(300, 0, c.endZ + 400);
        // A half thickness of 50 around x 300 puts the near face at x 250.
        CTavrixPhysicsGeom* box = w.world.AddOnePhysicsGeom(vector3df(300, 1000, 0), 0,
                                                            CTavrixPhysicsGeom::TYPE_BOX, 50, 1000, 400);
        ASSERT_NE(nullptr, box);
        box->m_nFlags = 0x43;
        box->m_pOwner = wall;
        box->UpdateAABB();
        w.place({0, 0, 0}, c.state, 100);
        w.hero.subState = 1;
        // The third frame runs into the wall.
        for (int i = 0; i < 4 && w.hero.state == c.state; ++i) {
            w.hero.stateFrames = c.stateFrames;
            w.hero.MoveHero();
        }
        // Holds for each case: a wall that cannot be climbed still blocks him.
        EXPECT_LT(w.hero.m_vPosition.X, 260.0f);
        EXPECT_EQ(c.climbs ? HERO_STATE_CLIMBWALL : c.state, w.hero.state);
        EXPECT_EQ(c.climbs ? wall : nullptr, w.hero.wallActor);
    }
}

// An actor that can be worked from anywhere near it.
class Workable : public CActorBase {
public:
    Workable() { m_nChestKind = 4; }
    bool IsChestActor() override { return true; }
    // The test sets the distance to the hero to 50, well inside this size.
    float GetChestSize() override { return 100.0f; }
};

TEST(HeroMove, AWorkableActorNearbyIsTheInteractionAndAMirrorIsMet)
{
    // Type 136 is the mirror. Finding one to work also raises the setting that a mirror was met,
    // which a chest does not. Standing on an actor or already holding a mirror rules out both.
    struct Case {
        const char* name;
        int type;
        int state;
        bool onActor;
        bool interacts;
        int mirrorMet;
    } cases[] = {
        {"a mirror", 136, HERO_STATE_WAIT, false, true, 1},
        {"a chest", 35, HERO_STATE_WAIT, false, true, 0},
        {"a mirror, standing on an actor", 136, HERO_STATE_WAIT, true, false, 0},
        {"a mirror, while holding one", 136, HERO_STATE_HOLDMIRROR, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveWorld w({{Floor(-1000, -1000, 1000, 1000)}, {}});
        Workable* near = w.own(new Workable);
        near->m_nType = c.type;
        // Written by hand because the actor itself is not updated in this test.
        near->m_fDistanceToHero = 50;
        CActorBase carrier;
        carrier.m_nType = 5;
        carrier.m_bActive = 1;
        carrier.m_bNoCameraClip = true;
        if (c.onActor) {
            CTavrixPhysicsGeom* box = w.world.AddOnePhysicsGeom(vector3df(0, 50, 0), 0, CTavrixPhysicsGeom::TYPE_BOX,
                                                                200, 50, 200);
            box->m_nFlags = 0x43;
            box->m_pOwner = &carrier;
            box->UpdateAABB();
        }
        // With the box he stands on its top at 100. Without it the snap takes him down to the
        // floor at 0, so the same call serves all cases.
        w.place({0, 100, 0}, c.state, 0);
        w.hero.MoveHero();
        EXPECT_EQ(c.interacts ? near : nullptr, w.hero.interactActor);
        EXPECT_EQ(c.mirrorMet, GetSettingInt(w.game->m_Setting, SETTING_MEET_MIRROR));
    }
}

TEST(HeroMove, ACarryInACinematicMovesTheCameraAlongItsRoute)
{
    for (int inCinematic : {0, 1}) {
        SCOPED_TRACE(inCinematic);
        // The floor runs to x 3000 so that there is still ground under him after a carry of 1900.
        MoveWorld w({{Floor(-1000, -1000, 3000, 1000)}, {}});
        CGameCamera* camera = w.ai->m_pGameCamera;
        // Sized once before any address is taken, since a later growth could move the nodes and
        // leave the route's pointers dangling.
        camera->m_RouteNodes.resize(3);
        for (int i = 0; i < 3; ++i) {
            camera->m_RouteNodes[i].position = vector3df(1000.0f * i, 0, 0);
            camera->m_RouteNodes[i].index = i;
            if (i < 2)
                camera->m_RouteNodes[i].next = &camera->m_RouteNodes[i + 1];
        }
        camera->m_Routes[0].first = &camera->m_RouteNodes[0];
        camera->m_Routes[0].count = 3;
        camera->m_pHero = &w.hero;
        camera->m_pCurNode = &camera->m_RouteNodes[0];
        camera->m_pNextNode = &camera->m_RouteNodes[1];
        w.place({0, 0, 0}, HERO_STATE_WAIT, 0);
        w.hero.m_bInCinematic = inCinematic;
        EXPECT_TRUE(w.hero.MoveHero(vector3df(1900, 0, 0), inCinematic));
        // The nodes lie at x 0, 1000 and 2000. A carry to 1900 during a cinematic brings the
        // camera past node 1 to node 2, within the one call. Outside a cinematic the same carry
        // leaves it at node 0.
        EXPECT_EQ(&camera->m_RouteNodes[inCinematic ? 2 : 0], camera->m_pCurNode);
        // The camera belongs to the AI manager, which outlives the hero in MoveWorld, so it must
        // not keep pointing at him.
        camera->m_pHero = nullptr;
    }
}

} // namespace
