/*
 * Drives the two composite systems, a body falling, bouncing and sliding over ground and a raft
 * that sinks, rises and floats on a wave, and checks their states and motion frame by frame.
 * Ground comes from an overridden height query, so slopes and normals are set by the test. A push
 * on the raft is handed over first and takes effect in a later Update, once the raft floats.
 * Expected numbers follow from constant acceleration, with tolerances for landings and turns that
 * fall inside a frame.
 */
#include "CActor_AISystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using zoz::core::vector3df;

namespace {

// A body over ground whose height falls by slope units per unit of x.
class GroundBody : public CActor_AIGravitySpringSystem {
public:
    float base = 0.0f;
    // With a slope of 0.99 and base 0 the ground at x = 100 is at -99.
    float slope = 0.0f;
    /// The slope the reported normal stands on.
    float normalSlope = 0.0f;

protected:
    // Returning true means ground was found. The normal is handed over without being normalised,
    // and its slope is separate from that of the height so the two can disagree slightly.
    bool GetGroundHeight(float x, float, float& height, vector3df& normal) override
    {
        height = base - slope * x;
        normal = vector3df(normalSlope, 1.0f, 0.0f);
        return true;
    }
};

// The direction points down but the speed is 0, so gravity alone starts the fall.
CActor_AIGravitySpringSystem::InitParam drop(float y, float damping)
{
    CActor_AIGravitySpringSystem::InitParam p;
    p.start = vector3df(0, y, 0);
    p.direction = vector3df(0, -1, 0);
    p.speed = 0.0f;
    p.damping = damping;
    return p;
}

TEST(GravitySpring, ADroppedBodyFallsUnderGravityAndStopsHeadOnWithFullDamping)
{
    GroundBody body;
    auto p = drop(1000.0f, 1.0f);
    body.Initialize(&p);
    const float expectedY[] = {951, 804, 559, 216}; // 1000 - 0.0049 t^2
    IAIStateData d;
    for (int i = 0; i < 4; ++i) {
        body.Update(100);
        body.GetAIStateData(&d);
        EXPECT_NEAR(expectedY[i], d.values[1], 0.01f) << i;
        EXPECT_EQ(0, d.spring) << i;
    }
    body.Update(100); // falls through the rest height: snapped onto it, speed gone
    body.GetAIStateData(&d);
    EXPECT_FLOAT_EQ(10.0f, d.values[1]);
    EXPECT_EQ(1, d.spring);
    EXPECT_EQ(CActor_AIGravitySpringSystem::STATE_STOPPED, body.m_nState);
    // A stopped body must stay put: gravity may not start it falling again.
    body.Update(100);
    EXPECT_FLOAT_EQ(10.0f, body.m_vPosition.Y);
}

TEST(GravitySpring, BouncesLoseTheDampedPartUntilTooSlowToHop)
{
    GroundBody body;
    auto p = drop(4910.0f, 0.4f); // lands after 1000 ms at 9.8 units per ms
    body.Initialize(&p);
    std::vector<float> hops;
    for (int frame = 0; frame < 2000 && body.m_nState != CActor_AIGravitySpringSystem::STATE_STOPPED; ++frame) {
        const float fallingBefore = body.m_vVelocity.Y < 0.0f;
        body.Update(10);
        // A bounce is the frame in which the vertical speed turns from down to up while the body
        // is still flying. The final landing ends in STATE_STOPPED and is not counted.
        if (fallingBefore && body.m_vVelocity.Y > 0.0f
            && body.m_nState == CActor_AIGravitySpringSystem::STATE_FLYING) {
            hops.push_back(body.m_vVelocity.getLength());
            EXPECT_FLOAT_EQ(0.0f, body.m_vVelocity.X); // straight back up
            EXPECT_FLOAT_EQ(10.0f, body.m_vPosition.Y);
        }
    }
    // 9.8 x 0.6 = 5.88, then 0.6 of each landing speed while that is at least 2 / 0.6.
    ASSERT_EQ(3u, hops.size());
    // Landings at 9.8, 5.88 and 3.528 are above 2 / 0.6 = 3.33 and give three hops; the next, at
    // 2.117, stops the body. Later tolerances are wider because each landing is moved to the end
    // of a 10 ms frame.
    EXPECT_NEAR(5.88f, hops[0], 0.01f);
    EXPECT_NEAR(3.528f, hops[1], 0.1f);
    EXPECT_NEAR(2.117f, hops[2], 0.1f);
    EXPECT_EQ(CActor_AIGravitySpringSystem::STATE_STOPPED, body.m_nState);
    EXPECT_FLOAT_EQ(10.0f, body.m_vPosition.Y);
}

TEST(GravitySpring, DampingAndFrictionOutsideTheirRangeAreClamped)
{
    // Negative values fall back to the defaults, 0.4 for damping and 0.2 for friction, and values
    // above 1 become 1. Zero is valid and is kept.
    const struct {
        float damping, friction, wantDamping, wantFriction;
    } cases[] = {{-1, 7, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {2, -0.1f, 1, 0.2f}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        GroundBody body;
        auto p = drop(100.0f, c.damping);
        p.friction = c.friction;
        body.Initialize(&p);
        EXPECT_FLOAT_EQ(c.wantDamping, body.m_Param.damping);
        EXPECT_FLOAT_EQ(c.wantFriction, body.m_Param.friction);
    }
}

TEST(GravitySpring, WithoutGroundTheBodyLandsOnTheRestHeight)
{
    CActor_AIGravitySpringSystem* body = static_cast<CActor_AIGravitySpringSystem*>(
        IActor_AI::CreateActorAI(EAAI_GRAVITY_SPRING_SYSTEM, nullptr));
    // The raw pointer stays usable for as long as owned lives.
    std::unique_ptr<IActor_AI> owned(body);
    auto p = drop(5000.0f, 1.0f);
    body->Initialize(&p);
    // Gravity alone would move the body about 4.4 units in 30 ms. Without ground it drops from
    // 5000 to the rest height in this one frame.
    body->Update(30);
    EXPECT_FLOAT_EQ(10.0f, body->m_vPosition.Y);
    EXPECT_EQ(CActor_AIGravitySpringSystem::STATE_STOPPED, body->m_nState);
    EXPECT_NEAR(1.0f, body->m_vNormal.Y, 1e-6f);
}

TEST(GravitySpring, SlidesDownASlopeWithGravityAlongItAndFrictionWhenFast)
{
    GroundBody body;
    // The surface falls along +x. It is a little less steep than its normal
    // says, so the body, moving at 45 degrees, keeps touching it.
    body.normalSlope = 1.0f;
    body.slope = 0.99f;
    CActor_AIGravitySpringSystem::InitParam p;
    p.start = vector3df(0, 10, 0);
    // Starting on the ground skips the fall, so the normal must be supplied here.
    p.onGround = 1;
    p.normal = vector3df(1, 1, 0);
    p.friction = 0.2f;
    body.Initialize(&p);
    ASSERT_EQ(CActor_AIGravitySpringSystem::STATE_SLIDING, body.m_nState);
    // Gravity along the slope: 0.0098 sin 45 degrees, i.e. 0.0049 on each of x and -y.
    IAIStateData d;
    for (int i = 1; i <= 9; ++i) {
        body.Update(30);
        body.GetAIStateData(&d);
        const float t = 30.0f * (float)i;
        EXPECT_NEAR(0.00245f * t * t, d.values[0], 0.05f) << i;
        // Motion at 45 degrees alone would reach y = 10 - x, just under the surface height of 10 -
        // 0.99 * x, so the body is lifted back onto the surface.
        EXPECT_NEAR(10.0f - 0.99f * d.values[0], d.values[1], 0.01f) << i; // on the surface
        EXPECT_NEAR(0.0049f * t, d.values[6], 0.001f) << i;
        EXPECT_NEAR(-0.0049f * t, d.values[7], 0.001f) << i;
    }
    body.Update(30); // 2.08 units per ms: the frame's velocity loses the friction part
    body.GetAIStateData(&d);
    // 0.0049 * 300 = 1.47 on each axis, or 2.08 along the slope; a friction of 0.2 leaves 1.176.
    // The ninth frame, at 1.87, was still too slow for friction.
    const float fast = 0.0049f * 300.0f;
    EXPECT_NEAR(fast * 0.8f, d.values[6], 0.002f);
    EXPECT_NEAR(-fast * 0.8f, d.values[7], 0.002f);
    EXPECT_EQ(CActor_AIGravitySpringSystem::STATE_SLIDING, body.m_nState);
}

// A raft at rest on still water (no drift, no wave).
struct Raft {
    std::unique_ptr<CActor_AIBuoyanceSystem> raft{
        static_cast<CActor_AIBuoyanceSystem*>(IActor_AI::CreateActorAI(EAAI_BUOYANCE_SYSTEM, nullptr))};

    Raft()
    {
        CActor_AIBuoyanceSystem::InitParam p;
        // The phase of 100 is there to be seen changing when the raft settles.
        p.wavePeriod = 1000;
        p.wavePhase = 100;
        raft->Initialize(&p);
    }
    // The push is a local that is gone before the next Update, so SetExternalData has to take its
    // values during the call.
    void push(int force)
    {
        CBuoyancePush push;
        push.direction = vector3df(0, -1, 0);
        push.force = force;
        raft->SetExternalData(&push);
    }
};

TEST(Buoyancy, APushSinksTheRaftWhichOscillatesWithFourFifthsOfTheSpeedUntilItFloats)
{
    Raft r;
    EXPECT_EQ(100, r.raft->m_pWave->m_Param.phase);
    r.push(50);
    EXPECT_EQ(CActor_AIBuoyanceSystem::STATE_FLOATING, r.raft->m_nState); // waits for the update
    r.raft->Update(10);
    ASSERT_EQ(CActor_AIBuoyanceSystem::STATE_SINKING, r.raft->m_nState);
    // The first speed is 0.8 * 50 / 10 = 4.
    std::vector<float> starts{r.raft->m_pBob->m_Param.initialSpeed};
    float deepest = 0.0f;
    int state = r.raft->m_nState;
    IAIStateData d;
    for (int frame = 0; frame < 20000 && r.raft->m_nState != CActor_AIBuoyanceSystem::STATE_FLOATING; ++frame) {
        r.raft->Update(10);
        r.raft->GetAIStateData(&d);
        if (r.raft->m_nState != CActor_AIBuoyanceSystem::STATE_FLOATING) {
            EXPECT_EQ(0, d.flags[0]);
        }
        deepest = std::min(deepest, d.values[1]);
        // A change of state marks a turn, and the new leg's starting speed is recorded. Settling
        // into STATE_FLOATING starts no leg.
        if (r.raft->m_nState != state && r.raft->m_nState != CActor_AIBuoyanceSystem::STATE_FLOATING)
            starts.push_back(r.raft->m_pBob->m_Param.initialSpeed);
        state = r.raft->m_nState;
    }
    // 0.8 of 50 / 10, then 0.8 of the speed at each turn while that is 1 or more.
    const float want[] = {4.0f, 3.2f, 2.56f, 2.048f, 1.638f, 1.311f, 1.049f, 0.839f};
    ASSERT_EQ(8u, starts.size());
    // The tolerance grows with the index because each turn happens at a frame's end and passes its
    // small error on.
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(want[i], starts[i], 0.02f * (float)(i + 1)) << i;
    // The depth is v * v / (2 * a) = 16 / 0.00108888, about 14694 units.
    EXPECT_NEAR(-16.0f / (2.0f * 0.00054444f), deepest, 20.0f);
    ASSERT_EQ(CActor_AIBuoyanceSystem::STATE_FLOATING, r.raft->m_nState);
    EXPECT_EQ(500, r.raft->m_pWave->m_Param.phase); // settled while rising: half a period
    r.raft->GetAIStateData(&d);
    EXPECT_EQ(1, d.flags[0]);
}

TEST(Buoyancy, APushWhileMovingWaitsUntilTheRaftFloatsAgain)
{
    Raft r;
    // 0.8 is already below 1, so the raft settles after one dive without a second leg.
    r.push(10); // sinks at 0.8 units per ms
    r.raft->Update(10);
    ASSERT_EQ(CActor_AIBuoyanceSystem::STATE_SINKING, r.raft->m_nState);
    r.push(10);
    int frames = 0;
    while (r.raft->m_nState != CActor_AIBuoyanceSystem::STATE_FLOATING && frames < 100000) {
        r.raft->Update(10);
        ++frames;
        // The push stays pending even in the frame in which the raft settles; the Update after
        // that starts the new dive.
        EXPECT_EQ(1, r.raft->m_bPushPending) << frames;
    }
    ASSERT_EQ(CActor_AIBuoyanceSystem::STATE_FLOATING, r.raft->m_nState);
    r.raft->Update(10);
    EXPECT_EQ(CActor_AIBuoyanceSystem::STATE_SINKING, r.raft->m_nState);
    EXPECT_EQ(0, r.raft->m_bPushPending);
}

TEST(Buoyancy, TheRaftDriftsAndBobsOnItsWave)
{
    std::unique_ptr<CActor_AIBuoyanceSystem> raft(new CActor_AIBuoyanceSystem);
    CActor_AIBuoyanceSystem::InitParam p;
    p.rest = vector3df(100, 0, 0);
    p.driftDirection = vector3df(1, 0, 0);
    p.driftSpeed = 0.5f;
    p.waveAmplitude = 20.0f;
    p.wavePeriod = 400;
    p.waveDirection = vector3df(0, 1, 0);
    raft->Initialize(&p);
    const struct {
        // x = 100 + 0.5 * t, and y is 20 * sin(2 * pi * t / 400): the crest at 100 ms, the trough
        // at 300.
        int t;
        float x, y;
    } table[] = {{100, 150, 20}, {200, 200, 0}, {300, 250, -20}, {400, 300, 0}};
    IAIStateData d;
    for (const auto& row : table) {
        raft->Update(100);
        raft->GetAIStateData(&d);
        EXPECT_NEAR(row.x, d.values[0], 0.01f) << row.t;
        EXPECT_NEAR(row.y, d.values[1], 0.01f) << row.t;
        EXPECT_EQ(1, d.flags[0]);
    }
}

} // namespace
