/*
 * Steps motion components through frames of whole milliseconds and compares their state with
 * closed-form results. A test fills an InitParam, calls Initialize, drives Update, usually through
 * run, and reads one IAIStateData at the end. The linear, parabolic, wave and wandering moves are
 * read as position, displacement and velocity at vec(0), vec(3) and vec(6); the rotating ones also
 * use integer angle words and half-angle sines and cosines. Components keep their clock between
 * calls, so a second run on the same object continues the first, and Initialize must come before
 * the first frame.
 */
#include "CActor_AIMoves.h"
#include "CRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265f;

// Compares axis by axis, so a failure names the axis that is off. A tolerance of 0 asks for exact
// equality.
void expectNear(const vector3df& expected, const vector3df& actual, float tolerance)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

// The state is read once, after the last frame, so a velocity that depends on the frame length
// describes the last frame. The component is not reset here.
IAIStateData run(IActor_AI& ai, const std::vector<int>& frames)
{
    for (int ms : frames)
        ai.Update(ms);
    IAIStateData out;
    ai.GetAIStateData(&out);
    return out;
}

std::vector<int> frames(int count, int ms)
{
    // Parentheses select the count-and-value constructor; braces would ask for a list of two
    // elements.
    return std::vector<int>((size_t)count, ms);
}

TEST(ComponentFactory, KindsAndAnimationIds)
{
    // 17 is the first number past the valid kinds 0 to 16. Numbers outside that range give null,
    // not a default component.
    for (int kind : {-1, 17, 1000})
        EXPECT_EQ(nullptr, IActor_AI::CreateActorAI((EAAI_TYPE)kind, nullptr)) << kind;
    for (int kind = 0; kind <= 16; ++kind) {
        // The caller owns what the factory returns and deletes it through the interface pointer.
        std::unique_ptr<IActor_AI> ai(IActor_AI::CreateActorAI((EAAI_TYPE)kind, nullptr));
        EXPECT_NE(nullptr, ai) << kind;
    }
    std::unique_ptr<IActor_AI> parabola(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, nullptr));
    // With null creation data the gravity falls back to 0.0098; a pointer to a float replaces it,
    // as with 0.02 below. The cast is valid because this kind creates a parabola.
    EXPECT_FLOAT_EQ(0.0098f, static_cast<CActor_AIParabolaMove*>(parabola.get())->m_fGravity);
    float g = 0.02f;
    parabola.reset(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &g));
    EXPECT_FLOAT_EQ(0.02f, static_cast<CActor_AIParabolaMove*>(parabola.get())->m_fGravity);

    // The id is kind * 1000 + state: 16 * 1000 + 5 = 16005.
    EXPECT_EQ(16005, IActor_AI::CalcAIAnimIDByType(EAAI_TACTIC_DIE, 5));
    struct Case {
        int id, kind, state;
    };
    // The way back is the quotient and remainder by 1000, so 999 is kind 0 with state 999 and 3000
    // is kind 3 with state 0.
    const Case cases[] = {{16005, 16, 5}, {11002, 11, 2}, {999, 0, 999}, {3000, 3, 0}};
    for (const Case& c : cases) {
        EAAI_TYPE kind;
        int state;
        IActor_AI::CalcAITypeByAnimID(c.id, kind, state);
        EXPECT_EQ(c.kind, (int)kind);
        EXPECT_EQ(c.state, state);
    }
}

TEST(LinearMoves, ClosedFormWhateverTheFrames)
{
    // The second split adds up to 990 ms, the others to 1000, which is why the expectations are
    // computed from total. The {1, 999} split would expose an error that grows with uneven frames.
    const std::vector<std::vector<int>> splits = {{1000}, frames(33, 30), frames(50, 20), {1, 999}};
    for (const auto& split : splits) {
        int total = 0;
        for (int ms : split)
            total += ms;
        SCOPED_TRACE(total);
        CActor_AIConstantMove line;
        CActor_AIConstantMove::InitParam p;
        p.start = vector3df(1, 2, 3);
        p.direction = vector3df(1, 0, 0);
        p.speed = 0.5f;
        line.Initialize(&p);
        IAIStateData s = run(line, split);
        // For 1000 ms the x position is 1 + 0.5 * 1000 = 501, while vec(3) holds the 500 travelled
        // without the start.
        expectNear(vector3df(1 + 0.5f * total, 2, 3), s.vec(0), 1e-3f);
        expectNear(vector3df(0.5f * total, 0, 0), s.vec(3), 1e-3f);
        expectNear(vector3df(0.5f, 0, 0), s.vec(6), 1e-6f);

        CActor_AIAcceleratedMove fall;
        CActor_AIAcceleratedMove::InitParam a;
        a.direction = vector3df(0, -2, 0); // unnormalised: doubles the motion
        a.acceleration = 0.001f;
        fall.Initialize(&a);
        s = run(fall, split);
        // Half of a * t * t times a direction of length 2 leaves a * t * t: 0.001 * 1000 * 1000 =
        // 1000 units down.
        expectNear(vector3df(0, -0.001f * total * total, 0), s.vec(3), 1e-2f);
        expectNear(vector3df(0, -0.002f * total, 0), s.vec(6), 1e-5f);
    }
    // Initialising again restarts the clock.
    CActor_AIConstantMove line;
    CActor_AIConstantMove::InitParam p;
    p.direction = vector3df(0, 0, 1);
    p.speed = 1;
    line.Initialize(&p);
    line.Update(500);
    line.Initialize(&p);
    // 30 ms at speed 1 give z = 30. Had the clock kept its first 500 ms, z would be 530.
    EXPECT_FLOAT_EQ(30.0f, run(line, {30}).vec(0).Z);
    EXPECT_EQ(30, line.m_Param.elapsed);
}

TEST(LinearMoves, SlowingDownAndTimesByDistance)
{
    CActor_AIAcceleratedMove brake;
    CActor_AIAcceleratedMove::InitParam a;
    a.direction = vector3df(1, 0, 0);
    a.initialSpeed = 0.2f;
    a.acceleration = -0.0004f;
    brake.Initialize(&a);
    // 500 ms is the moment of standstill: 0.2 - 0.0004 * 500 = 0. The distance is 0.2 * 500 = 100
    // less 0.0002 * 500 * 500 = 50.
    IAIStateData s = run(brake, {500});
    EXPECT_NEAR(50.0f, s.values[3], 1e-3f); // 100 - 50
    EXPECT_NEAR(0.0f, s.values[6], 1e-6f);

    struct Case {
        // early and late are the two roots t of s = u * t + a * t * t / 2.
        float u, a, s, early, late;
    };
    // In the first row t * t = 2 * 490 / 0.0098 = 100000, so t is 316.23 either way; the negative
    // root lies before the start. Where no real root exists, both times are 0.
    const Case cases[] = {
        {0, -0.0098f, -490, -316.23f, 316.23f},
        {0, 0.001f, 500, -1000, 1000},
        {1, 0, 10, 10, 10},   // no acceleration: s / u
        {0, 0, 10, 0, 0},     // nothing moves
        {0, -0.01f, 10, 0, 0}, // never reached
    };
    for (const Case& c : cases) {
        // No row expects -1, so a result the function fails to write shows up as a mismatch.
        float early = -1, late = -1;
        CActor_AIAcceleratedMove::CalcTimeByDistance(c.u, c.a, c.s, early, late);
        EXPECT_NEAR(c.early, early, 0.05f) << c.u << " " << c.a << " " << c.s;
        EXPECT_NEAR(c.late, late, 0.05f) << c.u << " " << c.a << " " << c.s;
    }
    vector3df v;
    // The speed gained over 50 units from rest is sqrt(2 * 0.0098 * 50) = 0.98995.
    CActor_AIAcceleratedMove::CalcSpeed1(vector3df(0, 50, 0), 0, 0.0098f, v);
    expectNear(vector3df(0, 0.98995f, 0), v, 1e-4f);
    CActor_AIConstantMove::CalcSpeed(vector3df(10, 20, 30), 10, v);
    expectNear(vector3df(1, 2, 3), v, 1e-6f);
    // A duration of 0 must give the zero vector instead of a division by zero, hence the exact
    // comparison.
    CActor_AIConstantMove::CalcSpeed(vector3df(10, 20, 30), 0, v);
    expectNear(vector3df(0, 0, 0), v, 0);
}

// With speed 1 the direction is the launch velocity itself, in units per ms.
CActor_AIParabolaMove::InitParam launch(const vector3df& from, const vector3df& velocity)
{
    CActor_AIParabolaMove::InitParam p;
    p.start = from;
    p.direction = velocity;
    p.speed = 1;
    return p;
}

TEST(Parabola, ThrowsRiseWithTheSizeOfTheirVerticalSpeed)
{
    struct Case {
        vector3df velocity;
        int ms;
        vector3df displacement;
        vector3df speed;
    };
    // The height is |vy| * t - 0.0049 * t * t. For a vertical speed of 4 over 100 ms that is 400 -
    // 49 = 351, and the speed left is 4 - 0.98 = 3.02.
    const Case cases[] = {
        {{0, 1, 0}, 10, {0, 9.51f, 0}, {0, 0.902f, 0}},
        {{0, -1, 0}, 10, {0, 9.51f, 0}, {0, 0.902f, 0}}, // down counts as up
        {{3, 4, 0}, 100, {300, 351, 0}, {3, 3.02f, 0}},
        {{0, 2, 0}, 100, {0, 151, 0}, {0, 1.02f, 0}},    // straight up: no sideways drift
        {{0, 0, -1}, 100, {0, -49, -100}, {0, -0.98f, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.X << " " << c.velocity.Y << " " << c.velocity.Z);
        CActor_AIParabolaMove throwing;
        CActor_AIParabolaMove::InitParam p = launch(vector3df(5, 5, 5), c.velocity);
        throwing.Initialize(&p);
        IAIStateData s = run(throwing, {c.ms});
        expectNear(c.displacement, s.vec(3), 1e-2f);
        expectNear(vector3df(5, 5, 5) + c.displacement, s.vec(0), 1e-2f);
        expectNear(c.speed, s.vec(6), 1e-3f);
        // Update_Check reports a landing after CalcAimAt1 has been called on the same object.
        // Without that call it stays false, even 1000 ms later.
        EXPECT_FALSE(throwing.Update_Check(1000)); // never armed
    }
}

TEST(Parabola, AimedThrowsReachTheirTargets)
{
    const float g = 0.0098f;
    vector3df v;
    // Horizontal throw from 100 up: 142.86 ms of fall.
    CActor_AIParabolaMove::CalcAimAt_HThrow(vector3df(0, 100, 0), vector3df(100, 0, 0), v, g);
    expectNear(vector3df(0.7f, 0, 0), v, 1e-3f);
    CActor_AIParabolaMove::CalcAimAt_HThrow(vector3df(0, 0, 0), vector3df(100, 10, 0), v, g);
    // Either a non-finite or a zero sideways speed is accepted as the sign of an unreachable
    // target.
    EXPECT_FALSE(std::isfinite(v.X) && v.X != 0.0f); // no throw reaches a point above

    // An arc 100 high over 200 units: (0.7, 1.4, 0), down after 285.7 ms.
    CActor_AIParabolaMove arc;
    // A peak of 100 needs vy = sqrt(2 * 0.0098 * 100) = 1.4, and 200 units in 285.7 ms need vx =
    // 0.7. This is called on the object that will fly, because it also arms Update_Check.
    arc.CalcAimAt1(vector3df(0, 0, 0), vector3df(200, 0, 0), v, g, 0, 100, 0, 1);
    expectNear(vector3df(0.7f, 1.4f, 0), v, 1e-3f);
    CActor_AIParabolaMove::InitParam p = launch(vector3df(0, 0, 0), v);
    arc.Initialize(&p);
    // 285 ms is just short of 285.7 and 286 is just past it, so the landing shows in the second
    // call.
    EXPECT_FALSE(arc.Update_Check(285));
    EXPECT_TRUE(arc.Update_Check(1));
    IAIStateData s;
    arc.GetAIStateData(&s);
    // The extra 0.3 ms carries the body to about (200.2, -0.4), which the tolerance of 0.5 allows
    // for.
    expectNear(vector3df(200, 0, 0), s.vec(0), 0.5f);

    // A target 100 higher than a 50-high arc can reach.
    arc.CalcAimAt1(vector3df(0, 0, 0), vector3df(100, 100, 0), v, g, 0, 50, 0, 1);
    // The target's height of 100 replaces the arc's 50, with a tenth added to the speed: 1.1 * 1.4
    // = 1.54.
    EXPECT_NEAR(1.1f * std::sqrt(2 * g * 100), v.Y, 1e-4f);
    // Height per distance: h = 0.5 * 200.
    arc.CalcAimAt1(vector3df(0, 0, 0), vector3df(200, 0, 0), v, g, 0.5f, 0, 1, 1);
    expectNear(vector3df(0.7f, 1.4f, 0), v, 1e-3f);

    // A low throw at a target below: the launch points down yet rises, and lands.
    CRandom random;
    float unused = 0;
    CActor_AIParabolaMove::CalcAimAt(vector3df(0, 100, 0), vector3df(100, 0, 0), vector3df(0, 0, 0), unused, v, g,
                                     false);
    EXPECT_LT(v.Y, 0.0f);
    CActor_AIParabolaMove low;
    p = launch(vector3df(0, 100, 0), v);
    low.Initialize(&p);
    // In 374 ms gravity pulls 685 units down, so landing 100 below the start takes an upward speed
    // near 1.57. The negative v.Y therefore has to count as rising.
    expectNear(vector3df(100, 0, 0), run(low, {374}).vec(0), 1.0f);
    // A high throw over level ground.
    CActor_AIParabolaMove::CalcAimAt(vector3df(0, 0, 0), vector3df(400, 0, 0), vector3df(0, 0, 0), unused, v, g,
                                     true);
    CActor_AIParabolaMove high;
    p = launch(vector3df(0, 0, 0), v);
    high.Initialize(&p);
    float tLate = 2 * v.Y / g;
    // Update takes whole milliseconds, so the flight time is rounded by up to half a millisecond.
    expectNear(vector3df(400, 0, 0), run(high, {(int)std::lround(tLate)}).vec(0), 1.5f);
}

TEST(RotatingMoves, RotateAndSpin)
{
    CActor_AIRotateMove rotate;
    CActor_AIRotateMove::InitParam r;
    r.point = vector3df(100, 0, 0);
    r.axis = vector3df(0, 5, 0); // normalised
    // A quarter turn per 1000 ms.
    r.angularSpeed = kPi / 2000;
    rotate.Initialize(&r);
    struct Step {
        int ms;
        vector3df position;
        int angle;
    };
    // A turn by -phi about +y carries +x to +z.
    const Step steps[] = {{500, {70.71f, 0, 70.71f}, 8192}, {500, {0, 0, 100}, 16384}, {1000, {-100, 0, 0}, 32768},
                          {2000, {100, 0, 0}, 65536}};
    for (const Step& s : steps) {
        IAIStateData out = run(rotate, {s.ms});
        SCOPED_TRACE(rotate.m_Param.elapsed);
        expectNear(s.position, out.vec(0), 0.05f);
        EXPECT_NEAR(s.angle, out.intAt(13), 1);
        EXPECT_NEAR(rotate.m_Param.elapsed * kPi / 2000, out.values[14], 1e-4f);
        // The velocity is displacement over total time, so it returns to zero after the full turn
        // although the point is still moving.
        expectNear(out.vec(3) * (1.0f / rotate.m_Param.elapsed), out.vec(6), 1e-5f); // the run's average
    }
    // A zero axis keeps the point where it is.
    CActor_AIRotateMove still;
    r.axis = vector3df(0, 0, 0);
    still.Initialize(&r);
    IAIStateData out = run(still, {1000});
    expectNear(vector3df(100, 0, 0), out.vec(0), 1e-4f);
    // The angle still advances to pi / 2, so the half-angle cosine is cos(pi / 4), while the sine
    // part vanishes with the axis.
    EXPECT_NEAR(std::cos(kPi / 4), out.values[12], 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, out.values[9]);

    CActor_AISpinMove spin;
    CActor_AISpinMove::InitParam s;
    s.angularSpeed = 2 * kPi / 1000;
    spin.Initialize(&s);
    out = run(spin, {1400, 100});
    // 1500 ms are one and a half turns, 1.5 * 65536 = 98304. The next word covers the last 100 ms
    // alone: a tenth of a turn, 6553.
    EXPECT_NEAR(98304, out.intAt(4), 2); // not wrapped
    EXPECT_NEAR(6553, out.intAt(5), 1);
    EXPECT_NEAR(std::sin(1.5f * kPi), out.values[1], 1e-4f);
}

namespace platformtest {

TEST(RotatingMoves, ASpinTooFastForAnIntKeepsItsAnglesAtTheRangesEnd)
{
    // 1e9 radians per ms over 1000 ms is far beyond an int in angle units. Converting such a float
    // is undefined in C++, so the result has to be limited first. With one frame, the total and
    // the frame's angle both hit the limit.
    for (float rate : {1e9f, -1e9f}) {
        SCOPED_TRACE(rate);
        CActor_AISpinMove spin;
        CActor_AISpinMove::InitParam s;
        s.angularSpeed = rate;
        spin.Initialize(&s);
        const IAIStateData out = run(spin, {1000});
        EXPECT_EQ(rate > 0 ? INT_MAX : INT_MIN, out.intAt(4));
        EXPECT_EQ(rate > 0 ? INT_MAX : INT_MIN, out.intAt(5));
    }
}

} // namespace platformtest

TEST(RotatingMoves, PendulumSwingsBetweenItsExtremes)
{
    CActor_AISwayMove sway;
    CActor_AISwayMove::InitParam p;
    p.pivot = vector3df(0, 10, 0);
    p.axis = vector3df(0, 0, 1);
    p.maxAngle = 2;   // above a quarter turn: pi / 3
    p.startAngle = 5; // clamped to the maximum
    p.length = 10;
    sway.Initialize(&p);
    EXPECT_FLOAT_EQ(1.0471976f, sway.m_Param.maxAngle);
    EXPECT_FLOAT_EQ(1.0471976f, sway.m_Param.startAngle);
    EXPECT_NEAR(2.45e-6f, sway.m_fAcceleration, 1e-10f);

    // Falling from pi / 3 to the bottom takes sqrt(2 (pi / 3) / a) = 924.6 ms.
    IAIStateData out = run(sway, {5});
    EXPECT_EQ(1, out.flags[0]); // at rest at the extreme
    // The side the swing starts on is left open; its sign is kept to check the mirrored extreme
    // later.
    const float side = out.values[3];
    EXPECT_NEAR(8.66f, std::fabs(side), 0.01f);
    EXPECT_NEAR(-5.0f, out.values[4], 0.01f);
    // The first frame already counts, so t starts at 5. Zero can then mean "not seen yet" for
    // bottom and otherExtreme.
    int t = 5, bottom = 0, otherExtreme = 0;
    float extremeX = 0;
    while (t < 2000) {
        out = run(sway, {5});
        t += 5;
        const vector3df offset = out.vec(3);
        ASSERT_NEAR(10.0f, offset.getLength(), 1e-3f);
        if (!bottom && sway.m_nPhase == 1)
            bottom = t;
        // The flag is also set at the starting extreme, so the bottom must have been passed before
        // it counts.
        if (bottom && !otherExtreme && out.flags[0]) {
            otherExtreme = t;
            extremeX = offset.X;
        }
    }
    EXPECT_NEAR(925, bottom, 5);
    EXPECT_NEAR(1850, otherExtreme, 40);
    EXPECT_NEAR(-side, extremeX, 0.1f); // the same height on the other side
}

TEST(RotatingMoves, APendulumWithANegativeAmplitudeSwingsAsItsMagnitude)
{
    // 0.5 lies below the limit of pi / 3 and 2.0 above it, so the sign must be dropped both with
    // and without clamping.
    for (float amplitude : {0.5f, 2.0f}) {
        SCOPED_TRACE(amplitude);
        CActor_AISwayMove forward, backward;
        CActor_AISwayMove::InitParam p;
        p.pivot = vector3df(0, 10, 0);
        p.axis = vector3df(0, 0, 1);
        p.length = 10;
        p.startAngle = 0.25f;
        p.maxAngle = amplitude;
        forward.Initialize(&p);
        p.maxAngle = -amplitude;
        backward.Initialize(&p);
        EXPECT_FLOAT_EQ(forward.m_Param.maxAngle, backward.m_Param.maxAngle);
        EXPECT_FLOAT_EQ(forward.m_fAcceleration, backward.m_fAcceleration);
        EXPECT_FLOAT_EQ(forward.m_fMaxSpeed, backward.m_fMaxSpeed);
        for (int frame = 0; frame < 40; ++frame) {
            const IAIStateData a = run(forward, {60}), b = run(backward, {60});
            ASSERT_TRUE(std::isfinite(b.values[3]) && std::isfinite(b.values[4])) << frame;
            EXPECT_FLOAT_EQ(a.values[3], b.values[3]);
            EXPECT_FLOAT_EQ(a.values[4], b.values[4]);
        }
    }
}

TEST(RotatingMoves, WaveAndRandomMoves)
{
    struct Case {
        int period, phase;
        std::vector<int> frames;
        float offset, velocity;
    };
    // The velocity is the change of offset over the last frame, and the first frame measures from
    // offset 0 whatever the phase. With phase 250 the offset is 10 after 1000 ms, so the velocity
    // is 10 / 1000 = 0.01. With two frames of 250 it is (0 - 10) / 250 = -0.04.
    const Case cases[] = {
        {1000, 250, {1000}, 10, 0.01f},
        {1000, 0, {250}, 10, 0.04f},
        {1000, 0, {250, 250}, 0, -0.04f},
        {1000, 0, {250, 250, 250}, -10, -0.04f},
        {1000, -1250, {1000}, -10, -0.01f}, // negative remainder
        {0, 0, {500}, 0, 0},                // no cycle: no motion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " " << c.phase << " " << c.frames.size());
        CActor_AIWaveMove wave;
        CActor_AIWaveMove::InitParam p;
        p.center = vector3df(1, 1, 1);
        p.direction = vector3df(0, 1, 0);
        p.period = c.period;
        p.amplitude = 10;
        p.phase = c.phase;
        wave.Initialize(&p);
        IAIStateData out = run(wave, c.frames);
        EXPECT_NEAR(c.offset, out.values[4], 1e-3f);
        EXPECT_NEAR(1 + c.offset, out.values[1], 1e-3f);
        EXPECT_NEAR(c.velocity, out.values[7], 1e-4f);
    }

    CRandom random;
    CActor_AIRandMove wander;
    CActor_AIRandMove::InitParam p;
    p.center = vector3df(50, 60, 70);
    p.radius = 100;
    p.speed = 0.3f;
    wander.Initialize(&p);
    // 9 units per frame, 4500 in all, is enough for many legs within a radius of 100.
    for (int i = 0; i < 500; ++i) {
        IAIStateData out = run(wander, {30});
        const vector3df offset = out.vec(3);
        // Offsets stay non-negative because the targets lie in the positive octant of the ball.
        // That region is convex, so straight legs between its points stay inside as well.
        ASSERT_GE(offset.X, -1e-3f);
        ASSERT_GE(offset.Y, -1e-3f);
        ASSERT_GE(offset.Z, -1e-3f);
        ASSERT_LE(offset.getLength(), 100.01f);
        ASSERT_GE(wander.m_vLegTarget.X, 50.0f);
        expectNear(out.vec(0) - p.center, offset, 1e-4f);
    }
}

} // namespace
