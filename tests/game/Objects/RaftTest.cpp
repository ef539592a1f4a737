// The raft: it carries the hero without drifting, asks him to push from
// near one of its long edges ahead of its centre, moves a push step away from
// that edge for each frame of his push, sinks and is gone when something stops it, and comes
// back at its start when a script asks.

#include "CActor_PlatformRaft.h"
#include "ISceneNode.h"
#include "PlatformTestWorld.h"

namespace platformtest {

namespace {

/// A raft at (0, 0, 0) on the floor (floating 100 above it), its axis along
/// -z (the level file's +z), pushed 50 a frame of the hero's push.
struct Raft {
    RideWorld r;
    CActor_PlatformRaft& raft;
    Raft() : raft(r.w.one<CActor_PlatformRaft>(Record(151, {0, 0, 0}, {0, 0, 50}))) { World::frame(raft); }
    void frame() { r.frame({&raft}); }
    /// The hero on the raft at offset (x, z) from its centre, at rest, aboard after two frames.
    void board(float x, float z)
    {
        r.place(raft.m_vPosition + vector3df(x, 0, z));
        frame();
        frame();
    }
    vector3df offset() const { return r.hero.m_vPosition - raft.m_vPosition; }
};

} // namespace

TEST(Raft, FloatsAtItsPlaceUntilBoardedThenCarriesTheHero)
{
    Raft t;
    EXPECT_EQ(vector3df(0, 0, -1), t.raft.m_vAxis[0]);
    EXPECT_TRUE(t.raft.m_bNoCameraClip);
    for (int f = 0; f < 10; ++f)
        t.frame();
    EXPECT_EQ(CActor_PlatformRaft::STATE_FLOATING, t.raft.m_nState);
    EXPECT_FLOAT_EQ(0.0f, t.raft.m_vPosition.X);
    EXPECT_FLOAT_EQ(0.0f, t.raft.m_vPosition.Z);
    EXPECT_NEAR(100.0f, t.raft.m_vPosition.Y, 60.0f) << "bobbing on its wave";

    t.board(100, 0);
    ASSERT_EQ(&t.r.hero, t.raft.m_Passenger.hero);
    ASSERT_EQ(CActor_PlatformRaft::STATE_CARRYING, t.raft.m_nState);
    const vector3df before = t.offset();
    for (int f = 0; f < 20; ++f)
        t.frame();
    EXPECT_NEAR(before.X, t.offset().X, 0.01f);
    EXPECT_NEAR(before.Z, t.offset().Z, 0.01f);
    // Carrying him it only bobs: it goes nowhere until he pushes.
    EXPECT_NEAR(0.0f, t.raft.m_vPosition.X, 0.01f);
    EXPECT_NEAR(0.0f, t.raft.m_vPosition.Z, 0.01f);
    // On its deck, as it stood when he last found his ground; it bobs a few units a frame.
    EXPECT_EQ(&t.raft, t.r.hero.groundActor);
    EXPECT_NEAR(t.raft.m_vPosition.Y + PLATFORM_RAFT_SIZE.Y, t.r.hero.m_vPosition.Y, 10.0f);
}

TEST(Raft, AsksForAPushOnlyNearALongEdgeAheadOfItsCentre)
{
    struct Case {
        const char* what;
        float x, z;
        bool asks;
        /// The hero stands on the negative side of the push direction (+x).
        bool negativeSide;
    } cases[] = {
        {"on the right edge, ahead", 300, -200, true, false},
        {"on the left edge, ahead", -300, -200, true, true},
        {"near the axis line", 100, -200, false, false},
        {"on the right edge, behind the centre", 300, 200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raft t;
        t.board(c.x, c.z);
        EXPECT_EQ(c.asks ? 1 : 0, t.r.hero.thrashFlag);
        if (!c.asks)
            continue;
        EXPECT_EQ(c.negativeSide ? 1 : 0, t.r.hero.thrashBlock);
        EXPECT_EQ(vector3df(1, 0, 0), t.raft.m_vAxis[1]);
    }
}

TEST(Raft, EachPushMovesItOneStepAwayFromTheHerosEdgeWhateverHePasses)
{
    for (float side : {300.0f, -300.0f}) {
        SCOPED_TRACE(side);
        Raft t;
        t.board(side, -200);
        ASSERT_EQ(1, t.r.hero.thrashFlag);
        const float x = t.raft.m_vPosition.X;
        t.raft.PlatformBeThrash(true, 10);
        t.raft.PlatformBeThrash(false, 999);
        const float away = side > 0 ? -1.0f : 1.0f;
        EXPECT_EQ(vector3df(100 * away, 0, 0), t.raft.m_vPushOffset);
        const vector3df offset = t.offset();
        t.frame();
        EXPECT_NEAR(x + 100 * away, t.raft.m_vPosition.X, 0.01f);
        EXPECT_NEAR(offset.X, t.offset().X, 0.01f) << "the hero goes along";
    }
}

TEST(Raft, LeavingItClearsTheHerosPushRequestInTheSameFrame)
{
    Raft t;
    t.board(300, -200);
    ASSERT_EQ(1, t.r.hero.thrashFlag);
    t.r.place(vector3df(3000, 0, 3000));
    t.frame();
    EXPECT_EQ(0, t.r.hero.thrashFlag);
    EXPECT_EQ(nullptr, t.raft.m_Passenger.hero);
    EXPECT_EQ(CActor_PlatformRaft::STATE_CARRYING, t.raft.m_nState) << "it never goes back to floating by itself";
}

TEST(Raft, PushedIntoAWallItSinksIsGoneAndComesBackAtItsStartWhenAScriptAsks)
{
    Raft t;
    // A wall of the stage across its push, 600 to the right of its centre.
    CTavrixPhysicsGeom* wall = t.r.w.physics->AddOnePhysicsGeom(vector3df(1100, 500, 0), 0.0f,
                                                                CTavrixPhysicsGeom::TYPE_BOX, 100, 500, 3000);
    ASSERT_NE(nullptr, wall);
    wall->m_nFlags = BODY_FLAGS_SOLID;
    t.board(-300, -200);
    ASSERT_EQ(1, t.r.hero.thrashFlag);
    const vector3df start = t.raft.m_vStartPosition;
    // Pushed 200 a frame towards the wall.
    for (int frame = 0; frame < 10 && t.raft.m_nState == CActor_PlatformRaft::STATE_CARRYING; ++frame) {
        for (int push = 0; push < 4; ++push)
            t.raft.PlatformBeThrash(true, 10);
        t.frame();
    }
    ASSERT_EQ(CActor_PlatformRaft::STATE_SINKING, t.raft.m_nState);
    // The raft moves as a point: its centre stops at the wall's face.
    EXPECT_NEAR(1000.0f, t.raft.m_vPosition.X, 1.0f) << "stopped at the wall";
    const float y = t.raft.m_vPosition.Y;
    for (int f = 0; f < 10; ++f)
        t.frame();
    EXPECT_FLOAT_EQ(y - 2000.0f, t.raft.m_vPosition.Y);
    EXPECT_EQ(CActor_PlatformRaft::STATE_GONE, t.raft.m_nState);
    EXPECT_FALSE(t.raft.IsActivate());
    ASSERT_NE(nullptr, t.raft.m_pSceneNode);
    EXPECT_FALSE(t.raft.m_pSceneNode->isVisible()) << "a raft gone under stays hidden";

    t.raft.METHOD_ACTIVATE(1);
    EXPECT_TRUE(t.raft.IsActivate());
    EXPECT_TRUE(t.raft.IsVisiable());
    EXPECT_EQ(CActor_PlatformRaft::STATE_FLOATING, t.raft.m_nState);
    EXPECT_EQ(start, t.raft.m_vPosition);
    EXPECT_EQ(vector3df(0, 0, 0), t.raft.m_vPushOffset);
    EXPECT_EQ(vector3df(0, 0, -1), t.raft.m_vAxis[0]);
}

TEST(Raft, HeldByAScriptItOnlyBobsAndStopsAskingForPushes)
{
    Raft t;
    t.board(300, -200);
    ASSERT_EQ(1, t.r.hero.thrashFlag);
    t.raft.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_PlatformRaft::STATE_HELD, t.raft.m_nState);
    EXPECT_EQ(0, t.r.hero.thrashFlag);
    const vector3df at = t.raft.m_vPosition, hero = t.r.hero.m_vPosition;
    for (int f = 0; f < 15; ++f)
        t.frame();
    EXPECT_FLOAT_EQ(at.X, t.raft.m_vPosition.X);
    EXPECT_FLOAT_EQ(at.Z, t.raft.m_vPosition.Z);
    EXPECT_FLOAT_EQ(hero.X, t.r.hero.m_vPosition.X);
    EXPECT_FLOAT_EQ(hero.Z, t.r.hero.m_vPosition.Z);
}

} // namespace platformtest
