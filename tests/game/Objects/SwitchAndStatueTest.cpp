// The floor switch and the pushable statue: the switch's states and scripts
// by who stands in its box, and the statue's push through the collision
// world.

#include "CActor_StautePush.h"
#include "DoorTestWorld.h"
#include "ObjectTestWorld.h"

using namespace objecttest;

// Walks the switch once round its states, one World::frame per transition. The two moving states
// wait for m_bAnimEnded, which the test sets by hand, while the resting states react to whether
// the box is occupied.
TEST(SwitchTread, PressedByTheHeroOnItsEdgeAndReleasedAfterThePress)
{
    World w;
    fixtures::LevelActor tread = Record(175);
    w.load({tread});
    CActor_SwitchTread& sw = w.at<CActor_SwitchTread>(0);
    w.listHero();
    w.hero->m_vPosition = vector3df(250, 100, -250); // a corner of the box, bounds included
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_GOING_DOWN, sw.m_nState);
    EXPECT_EQ(3, sw.GetCurrentAnimation());
    // Leaving during the press animation: the switch still goes down first.
    w.hero->m_vPosition = vector3df(5000, 0, 0);
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_GOING_DOWN, sw.m_nState);
    // The end of the clip leads to STATE_DOWN even though the box is already empty. The release is
    // noticed only on the following update, so the two need separate frames.
    sw.m_bAnimEnded = 1;
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_DOWN, sw.m_nState);
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_COMING_UP, sw.m_nState);
    sw.m_bAnimEnded = 1;
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_UP_AGAIN, sw.m_nState);
    w.hero->m_vPosition = vector3df(0, 0, 0);
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_GOING_DOWN, sw.m_nState) << "pressed again";
    w.hero->m_vPosition = vector3df(250.5f, 0, 0);
    // The last press left the switch going down, a state that ignores where the hero stands.
    // Forcing it up makes the next frame test the box again, with X at 250.5 against a bound of
    // 250.
    sw.EnterState(CActor_SwitchTread::STATE_UP);
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_UP, sw.m_nState) << "just outside";
}

// Checks that a script runs once, on the frame that enters the moving state, and not while that
// state lasts or when its clip ends.
TEST(SwitchTread, RunsItsActivateScriptAsItGoesDownAndItsDeactivateScriptAsItComesUp)
{
    // Each script marks property 5 of the switch: 1 for the press, 2 for
    // the release; the test clears the mark after every frame.
    World w;
    fixtures::LevelActor tread = Record(175, {0, 0, 0}, {0, 0, 0, 0, 0, 0});
    // Event 4 is tied to script 0, which writes 1, and event 5 to script 1, which writes 2, so the
    // mark tells which of them ran.
    tread.events = {doortest::OwnEvent(4, 0), doortest::OwnEvent(5, 1)};
    w.load({tread}, {},
           {doortest::Script(0, {fixtures::ScriptLine::set(0, 0, 5, 1)}),
            doortest::Script(1, {fixtures::ScriptLine::set(0, 0, 5, 2)})});
    CActor_SwitchTread& sw = w.at<CActor_SwitchTread>(0);
    w.listHero();
    struct Step {
        bool heroOn, clipEnds;
        int state, mark;
    };
    // Each row gives the hero's place and the clip flag before the frame, then the state and mark
    // expected after it. Rows depend on the state left by the one before, so their order matters.
    // The last row shows that a press from STATE_UP_AGAIN runs the activate script again.
    const Step steps[] = {
        {false, false, CActor_SwitchTread::STATE_UP, 0},         {true, false, CActor_SwitchTread::STATE_GOING_DOWN, 1},
        {true, false, CActor_SwitchTread::STATE_GOING_DOWN, 0},  {true, true, CActor_SwitchTread::STATE_DOWN, 0},
        {true, false, CActor_SwitchTread::STATE_DOWN, 0},        {false, false, CActor_SwitchTread::STATE_COMING_UP, 2},
        {false, false, CActor_SwitchTread::STATE_COMING_UP, 0},  {false, true, CActor_SwitchTread::STATE_UP_AGAIN, 0},
        {false, false, CActor_SwitchTread::STATE_UP_AGAIN, 0},   {true, false, CActor_SwitchTread::STATE_GOING_DOWN, 1},
    };
    int frame = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(frame++);
        w.hero->m_vPosition = step.heroOn ? vector3df(0, 0, 0) : vector3df(5000, 0, 0);
        sw.m_bAnimEnded = step.clipEnds ? 1 : 0;
        World::frame(sw);
        EXPECT_EQ(step.state, sw.m_nState);
        EXPECT_EQ(step.mark, sw.PROPERTY_GET(5));
        // Without this reset a mark from an earlier frame would look like a script running again.
        sw.PROPERTY_SET(5, 0);
    }
}

TEST(SwitchTread, AStatuePushedOntoItKeepsItDown)
{
    World w;
    w.floor();
    w.load({Record(175), Record(176, {2000, 0, 0})});
    CActor_SwitchTread& sw = w.at<CActor_SwitchTread>(0);
    CActor_StautePush& statue = w.at<CActor_StautePush>(1);
    EXPECT_TRUE(statue.IsChestActor());
    EXPECT_EQ(4, statue.m_nChestKind);
    EXPECT_FLOAT_EQ(700.0f, statue.GetChestSize());
    // The push brings the statue from X 2000 to 100, within the 250 the switch's box reaches on
    // that axis.
    vector3df moved = statue.BePushMove(vector3df(-1900, 0, 0));
    EXPECT_FLOAT_EQ(-1900.0f, moved.X);
    EXPECT_FLOAT_EQ(100.0f, statue.m_vPosition.X);
    World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_GOING_DOWN, sw.m_nState);
    sw.m_bAnimEnded = 1;
    World::frame(sw);
    // An empty box would send the switch to STATE_COMING_UP on the first of these frames, as in
    // the first test, so staying down shows that the statue counts as an occupant.
    for (int i = 0; i < 5; ++i)
        World::frame(sw);
    EXPECT_EQ(CActor_SwitchTread::STATE_DOWN, sw.m_nState) << "the hero is far away; the statue holds it";
}

TEST(StautePush, APushIntoAWallMovesOnlyAsFarAsTheSlideAllows)
{
    World w;
    w.floor();
    CActor_StautePush& statue = w.one<CActor_StautePush>(Record(176, {0, 0, 0}));
    // A wall 600 to the right of the statue, owned by an active actor in view.
    CActorBase wallOwner;
    wallOwner.m_bActive = 1;
    wallOwner.m_bNoCameraClip = true;
    // The box is centred at X 700 and reaches 100 to either side, which puts its near face at 600.
    // A full push of 1000 would carry the statue's centre beyond the wall.
    CTavrixPhysicsGeom* wall = w.physics->AddOnePhysicsGeom(vector3df(700, 0, 0), 0, CTavrixPhysicsGeom::TYPE_BOX,
                                                            100, 10000, 1000);
    wall->m_nFlags = 0x43;
    wall->m_pOwner = &wallOwner;
    // Copied before the push, because BePushMove changes m_vPosition itself and the returned move
    // is checked against the difference.
    const vector3df before = statue.m_vPosition;
    const vector3df moved = statue.BePushMove(vector3df(1000, 0, 0));
    EXPECT_LT(moved.X, 1000.0f);
    EXPECT_FLOAT_EQ(0.0f, moved.Y);
    EXPECT_FLOAT_EQ(before.X + moved.X, statue.m_vPosition.X) << "the answer is what it really moved";
    EXPECT_FLOAT_EQ(before.Y, statue.m_vPosition.Y);
    // The geom points at wallOwner, a local destroyed before the world because it was declared
    // later, so the geom is taken out while its owner still exists. The EXPECT checks above do not
    // end the test, so this runs even when one fails.
    w.physics->UnRegisterGeom(wall, true);
}
