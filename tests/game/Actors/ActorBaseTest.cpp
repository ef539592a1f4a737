/*
 * Exercises the base actor alone, with no manager, level record or scene node behind it. Each test
 * builds one on the stack, sets its public fields and calls its methods directly, covering script
 * calls, properties, the animation clock and cinematic motion. Where a result depends on time, the
 * test sets m_fFrameTime itself, and one call then stands for one frame.
 */
#include "CActorBase.h"

#include <gtest/gtest.h>

using zoz::core::vector3df;

namespace {

TEST(ActorBase, ScriptSurfaceOfThePlainActor)
{
    CActorBase actor;
    actor.m_vPosition = vector3df(1, 50, 1);
    int params[2] = {100, 200};
    // The two parameters are x and z: {100, 200} gives X 100 and Z -200, while Y stays 50.
    actor.ExecuteMethod(2, 2, params); // level coordinates: z negated, y kept
    EXPECT_TRUE(actor.m_vPosition.equals(vector3df(100, 50, -200)));
    actor.ExecuteMethod(7, 2, params); // nothing in the base
    actor.ExecuteMethod(1, 2, params);
    EXPECT_EQ(100, actor.m_nWayPoint);
    EXPECT_EQ(200, actor.m_nWayPointParam);
    actor.ExecuteMethod(3, 1, params);
    EXPECT_EQ(100, actor.m_nRotY);
    int on = 1;
    actor.ExecuteMethod(0, 1, &on); // no script to run, still active
    EXPECT_TRUE(actor.IsActivate());
    EXPECT_EQ(0, actor.PROPERTY_GET(0)); // no properties at all
    actor.PROPERTY_SET(0, 5);
    int size = -1;
    actor.Save(nullptr, &size);
    EXPECT_EQ(0, size);
}

TEST(ActorBase, ScriptMethodsWithoutTheirParametersDoNothing)
{
    struct Case {
        const char* name;
        int method, count;
        bool withParams;
    };
    // Each row breaks one precondition: too few parameters, a null array or a method number the
    // base does not handle. The expected result is the same untouched actor, so one set of checks
    // serves them all.
    const Case cases[] = {
        {"activate without a parameter", 0, 0, true},
        {"activate without an array", 0, 1, false},
        {"way point with one of two", 1, 1, true},
        {"position with one of two", 2, 1, true},
        {"position with a negative count", 2, -3, true},
        {"rotation without a parameter", 3, 0, true},
        {"a method beyond the base", 7, 2, true},
        {"a negative method", -1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActorBase actor;
        actor.m_vPosition = vector3df(1, 2, 3);
        int params[2] = {100, 200};
        actor.ExecuteMethod(c.method, c.count, c.withParams ? params : nullptr);
        EXPECT_FALSE(actor.IsActivate());
        EXPECT_EQ(0, actor.m_nWayPoint);
        EXPECT_TRUE(actor.m_vPosition.equals(vector3df(1, 2, 3)));
        EXPECT_EQ(0, actor.m_nRotY);
    }
}

TEST(ActorBase, PropertiesOutsideTheArrayReadZeroAndIgnoreWrites)
{
    CActorBase actor;
    actor.m_nPropertyCount = 3;
    actor.m_pProperties = new int[3]{7, 8, 9};
    const struct {
        // The huge indices guard the range check itself: (1 << 30) * 4 bytes is 2^32, which wraps
        // to 0 in 32 bits and would look like element 0.
        int index;
        int read;
    } cases[] = {{-1, 0}, {0, 7}, {2, 9}, {3, 0}, {1 << 30, 0}, {-(1 << 30), 0}};
    for (const auto& c : cases) {
        // Reading comes before writing, so every row still sees the initial values 7, 8 and 9.
        EXPECT_EQ(c.read, actor.PROPERTY_GET(c.index)) << c.index;
        actor.PROPERTY_SET(c.index, 42);
    }
    EXPECT_EQ(42, actor.PROPERTY_GET(0));
    EXPECT_EQ(42, actor.PROPERTY_GET(2));
    EXPECT_EQ(0, actor.PROPERTY_GET(3));
}

TEST(ActorBase, AnimationTimeReachesAPointInOneFrameOnly)
{
    CActorBase actor;
    actor.m_fFrameTime = 30;
    int frames = 0;
    // At 30 ms a frame the clock passes 500 between frame 16 (480) and frame 17 (510), so just one
    // of the 40 frames may report it.
    for (int i = 0; i < 40; ++i) {
        actor.UpdateAnim();
        if (actor.IsCurrentAnimPlayToTime(500))
            ++frames;
    }
    EXPECT_EQ(1, frames);
    EXPECT_EQ(1200, actor.m_nAnimTime);
    actor.SetCurrentAnimation(3, true); // no controller: only recorded
    EXPECT_EQ(3, actor.GetCurrentAnimation());
    EXPECT_FALSE(actor.IsAnimationEnd());
}

TEST(ActorBase, LookAtAndCinematicSpeed)
{
    CActorBase actor;
    actor.SetPosition(10, 0, 10, false);
    actor.SetLookAt(10, 0, 110, false);
    EXPECT_EQ(32768, actor.m_nRotY); // facing +z
    // The first three values are added to the position and the fourth to m_nRotY, once per call
    // and without the frame time. Two calls give (10 + 2, 0 + 4, 10 + 6) and 32768 + 200.
    float speed[4] = {1, 2, 3, 100};
    actor.SetCinematicSpeed(speed);
    actor.UpdateCinematic(); // not in a cinematic: nothing
    EXPECT_TRUE(actor.m_vPosition.equals(vector3df(10, 0, 10)));
    actor.m_bInCinematic = true;
    actor.UpdateCinematic();
    actor.UpdateCinematic();
    EXPECT_TRUE(actor.m_vPosition.equals(vector3df(12, 4, 16)));
    EXPECT_EQ(32968, actor.m_nRotY);
    // Pausing stops the motion although m_bInCinematic is still set.
    actor.m_bCinematicPaused = true;
    actor.UpdateCinematic();
    EXPECT_TRUE(actor.m_vPosition.equals(vector3df(12, 4, 16)));
}

TEST(ActorBase, RotateMoveCarriesTheActorAboutACentre)
{
    CActorBase actor;
    actor.m_vPosition = vector3df(100, 0, 0);
    actor.m_fFrameTime = 30;
    actor.SetRotateMove(true, vector3df(0, 0, 0), 90, 90);
    EXPECT_FALSE(actor.m_bRotateMove); // only inside a cinematic
    actor.m_bInCinematic = true;
    actor.SetRotateMove(true, vector3df(0, 0, 0), 90, 90); // 90 degrees a second, for 90 degrees
    EXPECT_TRUE(actor.m_bRotateMove);
    int frames = 0;
    // The cap of 100 ends the loop even if the turn never finishes.
    while (actor.m_bRotateMove && frames < 100) {
        actor.UpdateRotateMove();
        ++frames;
    }
    // One frame turns 90 * 0.03 = 2.7 degrees: 33 frames make 89.1 and 34 make 91.8. The last step
    // is not cut back to 90, so X ends near -3.1 instead of 0.
    EXPECT_EQ(34, frames); // 1020 ms reach the quarter turn
    EXPECT_NEAR(100.0f, actor.m_vPosition.getLength(), 1e-2f);
    EXPECT_NEAR(-2.0f, actor.m_vPosition.X, 1.5f);
    EXPECT_NEAR(100.0f, actor.m_vPosition.Z, 0.1f);
    const vector3df stopped = actor.m_vPosition;
    actor.UpdateRotateMove();
    EXPECT_TRUE(actor.m_vPosition.equals(stopped));
}

} // namespace
