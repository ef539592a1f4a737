// The falling chandelier: the drop, the hit on the way down, the landing at
// the fixed height 50, the shared blink flag, and which saved records put it
// back hanging.

#include "CActor_Chandelier.h"
#include "ObjectTestWorld.h"

#include <cstring>

using namespace objecttest;

namespace {

// The world owns the lamp, so the pointer is good only as long as this struct lives. The lamp is
// put in view because one out of view does not fall.
struct Lamp {
    World w;
    CActor_Chandelier* lamp = nullptr;
    explicit Lamp(int height)
    {
        lamp = &w.one<CActor_Chandelier>(Record(168, {0, height, 0}));
        World::inView(*lamp);
    }
};

} // namespace

TEST(Chandelier, FallsUnderAThirdOfTheGravityAndHurtsOnTheWay)
{
    Lamp l(2000);
    CActor_Chandelier& lamp = *l.lamp;
    lamp.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_Chandelier::STATE_FALLING, lamp.m_nState) << "any argument drops it";
    // In 60 ms it falls 0.0032667 * 3600 / 2 = 5.88, to about 1994.12. The hero is not yet below
    // it within reach, so no hit is recorded.
    World::frame(lamp, 60.0f);
    // s = g t^2 / 2 with g = 0.0098 / 3 per ms^2.
    EXPECT_NEAR(2000.0f - 0.0032666667f * 3600.0f / 2.0f, lamp.m_vPosition.Y, 0.01f);
    EXPECT_TRUE(l.w.hero->hits.empty());
    l.w.hero->m_vPosition = vector3df(0, lamp.m_vPosition.Y - 450.0f, 0);
    World::frame(lamp, 60.0f);
    ASSERT_EQ(1u, l.w.hero->hits.size());
    EXPECT_EQ(7, l.w.hero->hits[0].kind);
    EXPECT_EQ(20, l.w.hero->hits[0].damage);
    EXPECT_EQ(1, l.w.hero->asked.back());
    int frames = 0;
    // From 2000 the fall to 50 takes about 1100 ms, some 19 frames of 60 ms; the limit of 200 only
    // keeps a lamp that never lands from hanging the test. The last step may carry it past 50, and
    // it is not lifted back.
    while (lamp.m_nState == CActor_Chandelier::STATE_FALLING && frames < 200) {
        World::frame(lamp, 60.0f);
        ++frames;
    }
    EXPECT_EQ(CActor_Chandelier::STATE_LANDED, lamp.m_nState);
    EXPECT_LT(lamp.m_vPosition.Y, 50.0f);
    EXPECT_NE(nullptr, lamp.m_pDust);
    EXPECT_NE(nullptr, lamp.m_pPhysicsGeom) << "the landed lamp is still an obstacle";
}

// The height is tested before the fall step: 40 is already under 50, so the first frame lands the
// lamp where it is.
TEST(Chandelier, ALampAlreadyBelowFiftyLandsWithoutMoving)
{
    Lamp l(40);
    l.lamp->METHOD_ACTIVATE(1);
    World::frame(*l.lamp);
    EXPECT_EQ(CActor_Chandelier::STATE_LANDED, l.lamp->m_nState);
    EXPECT_FLOAT_EQ(40.0f, l.lamp->m_vPosition.Y);
}

TEST(Chandelier, OutOfViewAFallingLampStopsInTheAir)
{
    Lamp l(2000);
    l.lamp->METHOD_ACTIVATE(1);
    // Clipping has to be on for the view to matter, so it is switched on after the activation.
    // Even the frame that loses the lamp must not move it.
    l.lamp->m_bNoCameraClip = false;
    l.lamp->m_bInView = 1; // the camera loses it now
    World::frame(*l.lamp);
    World::frame(*l.lamp);
    EXPECT_FLOAT_EQ(2000.0f, l.lamp->m_vPosition.Y);
}

TEST(Chandelier, BlinksShareOneFlagAndTheEleventhEndsIt)
{
    // The flag is static and outlives each lamp and test, so it is set to a known value here and
    // put back at the end.
    CActor_Chandelier::s_bVisible = true;
    Lamp a(40), b(40);
    for (Lamp* l : {&a, &b}) {
        l->lamp->EnterState(CActor_Chandelier::STATE_BLINKING);
    }
    // 501 ms passes the blink time: the first blink of a shows (flag true),
    // then b's blink reads the inverted flag.
    World::frame(*a.lamp, 501.0f);
    EXPECT_FALSE(CActor_Chandelier::s_bVisible);
    World::frame(*b.lamp, 501.0f);
    EXPECT_TRUE(CActor_Chandelier::s_bVisible) << "each blink of any lamp inverts it for all";
    EXPECT_EQ(1, a.lamp->m_nBlinkCount);
    // The time must exceed 500, and the 1 ms left over from the last blink is not carried on, or 1
    // + 500 would blink here.
    World::frame(*a.lamp, 500.0f);
    EXPECT_EQ(1, a.lamp->m_nBlinkCount) << "500 ms do not pass the blink time";
    // Nine more blinks bring the count from 1 to 10, and the lamp still blinks; the next one
    // removes it along with its body.
    for (int i = 0; i < 9; ++i)
        World::frame(*a.lamp, 501.0f);
    EXPECT_EQ(CActor_Chandelier::STATE_BLINKING, a.lamp->m_nState) << "ten blinks";
    World::frame(*a.lamp, 501.0f);
    EXPECT_EQ(CActor_Chandelier::STATE_GONE, a.lamp->m_nState);
    EXPECT_FALSE(a.lamp->IsActivate());
    EXPECT_EQ(nullptr, a.lamp->m_pPhysicsGeom);
    CActor_Chandelier::s_bVisible = true;
}

TEST(Chandelier, OnlyALampSavedHangingIsPutBack)
{
    Lamp l(2000);
    CActor_Chandelier& lamp = *l.lamp;
    unsigned char hanging[20], fallen[20];
    int size = 0;
    lamp.Save(hanging, &size);
    ASSERT_EQ(20, size);
    int state = 0;
    // The state is the int at byte 4 of the 20-byte record, and 0 there means hanging.
    std::memcpy(&state, hanging + 4, 4);
    EXPECT_EQ(0, state);
    lamp.METHOD_ACTIVATE(1);
    // Raising m_bAnimEnded each frame spares waiting for clips, and 600 ms is over the blink time,
    // so the lamp runs quickly through landing and blinking until it is gone.
    for (int i = 0; i < 100 && lamp.m_nState != CActor_Chandelier::STATE_GONE; ++i) {
        lamp.m_bAnimEnded = 1;
        World::frame(lamp, 600.0f);
    }
    ASSERT_EQ(CActor_Chandelier::STATE_GONE, lamp.m_nState);
    lamp.Save(fallen, &size);

    size = 20;
    lamp.Load(fallen, &size);
    EXPECT_EQ(CActor_Chandelier::STATE_GONE, lamp.m_nState) << "a fallen record changes nothing";
    EXPECT_EQ(nullptr, lamp.m_pPhysicsGeom);
    size = 20;
    lamp.Load(hanging, &size);
    EXPECT_EQ(CActor_Chandelier::STATE_HANGING, lamp.m_nState);
    EXPECT_FLOAT_EQ(2000.0f, lamp.m_vPosition.Y);
    EXPECT_TRUE(lamp.IsActivate());
    ASSERT_NE(nullptr, lamp.m_pPhysicsGeom) << "a new body";
    // A count of 1 shows that the old body was released and not left beside the new one.
    EXPECT_EQ(1, l.w.physics->m_nGeomCount);
    // It falls again from where it hung.
    lamp.m_bNoCameraClip = true;
    lamp.SetVisiable(true);
    lamp.METHOD_ACTIVATE(1);
    // One frame from rest falls 5.88 again, to about 1994. A speed kept from the first fall would
    // take it below 1990.
    World::frame(lamp, 60.0f);
    EXPECT_LT(lamp.m_vPosition.Y, 2000.0f);
    EXPECT_GT(lamp.m_vPosition.Y, 1990.0f);
}
