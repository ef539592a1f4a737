/*
 * Computes simple motions as functions of time: straight, accelerated, ballistic, turning,
 * swinging, sine and random-leg moves. Each Initialize copies a parameter record and clears its
 * counters, each Update adds milliseconds and recalculates the state, and GetAIStateData writes
 * the result into numbered slots. Bigger moves are built from smaller ones: the parabola adds a
 * constant and an accelerated move, and the sway uses an accelerated move to integrate its angle.
 * The aiming helpers solve the same equations backwards to find launch velocities. Times are in
 * milliseconds, so speeds are units per millisecond.
 */
#include "CActor_AIMoves.h"

#include "CRandom.h"
#include "SaturatingMath.h"

#include <climits>
#include <cmath>

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;

vector3df normalisedOrZero(const vector3df& v)
{
    // The zero vector is returned as it is, which avoids a division by zero.
    float len = v.getLength();
    return len == 0.0f ? v : v / len;
}

// Angles past an int's range (a spin rate from a level file far beyond any
// turning speed) stay at the range's end instead of overflowing the conversion.
int sixteenBitAngle(double radians)
{
    // A full turn is 65536 units, so pi gives 32768. Whole turns are not wrapped off: two turns
    // give 131072.
    const double units = radians / (2.0 * kPi) * 65536.0;
    // The negated comparison also catches a NaN, which would fail a plain less-than test and reach
    // the conversion.
    if (!(units > (double)INT_MIN))
        return INT_MIN;
    if (units >= (double)INT_MAX)
        return INT_MAX;
    return (int)units;
}

// Copies the kind's record and restarts its counters.
template <class Param>
void takeRecord(Param& into, IAIInitParam* from)
{
    // With a null argument the earlier record stays, so the move restarts with its old settings.
    // Otherwise the caller must pass the record type that belongs to this move, since the cast is
    // unchecked.
    if (from)
        into = *static_cast<Param*>(from);
    into.counter0 = 0;
    into.counter1 = 0;
    into.elapsed = 0;
}

void writeMotion(IAIStateData* out, const vector3df& a, const vector3df& b, const vector3df& c)
{
    out->setVec(0, a);
    out->setVec(3, b);
    out->setVec(6, c);
}

void writeQuaternion(IAIStateData* out, int first, const quaternion& q)
{
    out->values[first] = q.X;
    out->values[first + 1] = q.Y;
    out->values[first + 2] = q.Z;
    out->values[first + 3] = q.W;
}

} // namespace

// The axis must have length 1 for the result to be a unit quaternion, which is why the rotating
// moves normalise theirs in Initialize. Half the angle goes in because the turn applies the
// quaternion twice over.
quaternion AxisAngleQuaternion(const vector3df& axis, float angle)
{
    const float s = std::sin(angle / 2.0f);
    return quaternion(axis.X * s, axis.Y * s, axis.Z * s, std::cos(angle / 2.0f));
}

// Rotates without building a matrix, using two cross products with the vector part; q must be a
// unit quaternion. The order v x u fixes the turning sense: a quarter turn about +Y takes (1, 0,
// 0) to (0, 0, 1). Swapping the operands of the first product would turn the other way.
vector3df TurnWithQuaternion(const vector3df& v, const quaternion& q)
{
    const vector3df u(q.X, q.Y, q.Z);
    const vector3df a = v.crossProduct(u);
    const vector3df b = a.crossProduct(u);
    return v + a * (2.0f * q.W) + b * 2.0f;
}

// ---------------------------------------------------------------------------
// Constant move

void CActor_AIConstantMove::Initialize(IAIInitParam* param) { takeRecord(m_Param, param); }

void CActor_AIConstantMove::Update(int ms)
{
    m_Param.elapsed += ms;
    // The distance comes from the total time and not from the previous position, so rounding does
    // not build up from frame to frame. The direction is used as given, so its length scales the
    // motion.
    const float d = (float)m_Param.elapsed * m_Param.speed;
    m_vDisplacement = m_Param.direction * d;
    m_vPosition = m_Param.start + m_vDisplacement;
    m_vVelocity = m_Param.direction * m_Param.speed;
}

void CActor_AIConstantMove::GetAIStateData(IAIStateData* out) { writeMotion(out, m_vPosition, m_vDisplacement, m_vVelocity); }

// Finds the constant velocity that covers the offset in the given time: 300 units in 1500 ms give
// 0.2 per ms. A time of 0, which CalcTimeByDistance returns when there is no solution, yields a
// zero velocity.
void CActor_AIConstantMove::CalcSpeed(const vector3df& offset, float time, vector3df& out)
{
    if (time == 0.0f) {
        out = vector3df(0.0f, 0.0f, 0.0f);
        return;
    }
    const float r = 1.0f / time;
    out = vector3df(offset.X * r, offset.Y * r, offset.Z * r);
}

// ---------------------------------------------------------------------------
// Accelerated move

void CActor_AIAcceleratedMove::Initialize(IAIInitParam* param) { takeRecord(m_Param, param); }

void CActor_AIAcceleratedMove::Update(int ms)
{
    m_Param.elapsed += ms;
    const float t = (float)m_Param.elapsed;
    const float ut = m_Param.initialSpeed * t;
    // The second term of s = u*t + a*t*t/2, worked out in double precision before the sum is
    // narrowed to float.
    const double second = ((double)m_Param.acceleration * 0.5) * (double)t * (double)t;
    const float d = (float)((double)ut + second);
    m_vDisplacement = m_Param.direction * d;
    m_vPosition = m_Param.start + m_vDisplacement;
    m_vVelocity = m_Param.direction * (m_Param.initialSpeed + m_Param.acceleration * t);
}

void CActor_AIAcceleratedMove::GetAIStateData(IAIStateData* out)
{
    writeMotion(out, m_vPosition, m_vDisplacement, m_vVelocity);
}

// Solves s = u*t + a*t*t/2 for t and returns both roots in ascending order. With u = 2, a = -1 and
// s = 1.5 the discriminant is 1 and the times are 1 (on the way up) and 3 (on the way down). Roots
// are not limited to positive times, so a caller has to pick the one it means.
void CActor_AIAcceleratedMove::CalcTimeByDistance(float u, float a, float s, float& tEarly, float& tLate)
{
    // Without acceleration the equation is linear and has one root; with no speed either, the time
    // is reported as 0.
    if (a == 0.0f) {
        tEarly = tLate = u != 0.0f ? s / u : 0.0f;
        return;
    }
    const float D = u * u - 4.0f * (a / 2.0f) * -s;
    // The distance is never reached, or an input was NaN; both times become 0.
    if (!(D >= 0.0f)) {
        tEarly = tLate = 0.0f;
        return;
    }
    const float root = std::sqrt(D);
    const float r1 = (root - u) / a;
    const float r2 = (-u - root) / a;
    tEarly = r1 < r2 ? r1 : r2;
    tLate = r1 < r2 ? r2 : r1;
}

// Applies v*v = u*u + 2*a*L along the offset's direction. Called with u = 0 and a equal to
// gravity, it gives the launch speed whose apex lies L away: a = 0.01 and L = 200 give a speed of
// 2.
void CActor_AIAcceleratedMove::CalcSpeed1(const vector3df& offset, float u, float a, vector3df& out)
{
    const float L = offset.getLength();
    const vector3df e = L == 0.0f ? offset : offset / L;
    out = e * std::sqrt(u * u + 2.0f * a * L);
}

// ---------------------------------------------------------------------------
// Parabola move

CActor_AIParabolaMove::CActor_AIParabolaMove(float gravity)
    : m_fGravity(gravity)
    , m_pHorizontal(new CActor_AIConstantMove)
    , m_pVertical(new CActor_AIAcceleratedMove)
{
}

// Both part moves are created by the constructor and belong to this object.
CActor_AIParabolaMove::~CActor_AIParabolaMove()
{
    delete m_pHorizontal;
    delete m_pVertical;
}

// Splits the launch velocity into a constant horizontal move and an accelerated vertical one, both
// restarted here so that their clocks agree with this move's own.
void CActor_AIParabolaMove::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    const vector3df V = m_Param.direction * m_Param.speed;

    CActor_AIConstantMove::InitParam h;
    h.start = m_Param.start;
    h.direction = normalisedOrZero(normalisedOrZero(vector3df(V.X, 0.0f, V.Z)));
    h.speed = std::sqrt(V.X * V.X + V.Z * V.Z);
    m_pHorizontal->Initialize(&h);

    // The vertical part rises with |Vy| whatever the sign of Vy.
    const float s = V.Y > 0.0f ? 1.0f : -1.0f;
    CActor_AIAcceleratedMove::InitParam v;
    v.start = m_Param.start;
    v.direction = vector3df(0.0f, s, 0.0f);
    v.initialSpeed = V.Y;
    // Multiplied by the direction's sign s, this acceleration comes out as -g along Y in either
    // case. With V.Y = -2, s is -1: a speed of -2 along -Y climbs at 2 while gravity pulls down.
    v.acceleration = -s * m_fGravity;
    m_pVertical->Initialize(&v);
}

void CActor_AIParabolaMove::Update(int ms)
{
    m_Param.elapsed += ms;
    m_pHorizontal->Update(ms);
    m_pVertical->Update(ms);
    m_vDisplacement = m_pHorizontal->m_vDisplacement + m_pVertical->m_vDisplacement;
    // The parts' displacements are summed and not their positions, because each position already
    // contains the start point.
    m_vPosition = m_Param.start + m_vDisplacement;
    m_vVelocity = m_pHorizontal->m_vVelocity + m_pVertical->m_vVelocity;
}

void CActor_AIParabolaMove::GetAIStateData(IAIStateData* out)
{
    writeMotion(out, m_vPosition, m_vDisplacement, m_vVelocity);
}

// Reports whether the horizontal distance to the target has been passed. The limit and the rate
// are set by CalcAimAt1, so that must have run on this same object beforehand.
bool CActor_AIParabolaMove::Update_Check(int ms)
{
    Update(ms);
    m_fTravelled += (float)ms * m_fTravelRate;
    return m_fTravelled > m_fTravelLimit;
}

// Aims a throw that leaves horizontally, so the fall alone sets the flight time. With g = 0.01 and
// a target 50 below, the roots are -100 and 100 ms; the later one is used, and 200 units of ground
// distance need 2 per ms. A target above the start has no real root and gives a zero velocity.
void CActor_AIParabolaMove::CalcAimAt_HThrow(const vector3df& from, const vector3df& to, vector3df& out, float g)
{
    const vector3df D = to - from;
    float tEarly, tLate;
    CActor_AIAcceleratedMove::CalcTimeByDistance(0.0f, -g, D.Y, tEarly, tLate);
    CActor_AIConstantMove::CalcSpeed(vector3df(D.X, 0.0f, D.Z), tLate, out);
}

// Chooses the vertical speed from a wanted apex height, then the flight time to the target's
// height, then the horizontal speed that covers the ground distance in that time. It also arms the
// travel count read by Update_Check.
void CActor_AIParabolaMove::CalcAimAt1(const vector3df& from, const vector3df& to, vector3df& out, float g,
                                       float heightPerDistance, float height, int useHeightPerDistance,
                                       int useLaterRoot)
{
    const vector3df D = to - from;
    const vector3df H(D.X, 0.0f, D.Z);
    const float hd = H.getLength();
    const float h = useHeightPerDistance ? hd * heightPerDistance : height;
    vector3df V1;
    CActor_AIAcceleratedMove::CalcSpeed1(vector3df(0.0f, h, 0.0f), 0.0f, g, V1);
    float v = V1.getLength();
    // This apex would lie below the target, leaving no flight time to solve for. The speed is
    // raised to 1.1 times the least that reaches it, which puts the apex at 1.21 times the
    // target's height.
    if (v * v - 2.0f * g * D.Y < 0.0f) {
        V1.Y = 1.1f * std::sqrt(2.0f * g * D.Y);
        v = V1.getLength();
    }
    float tEarly, tLate;
    CActor_AIAcceleratedMove::CalcTimeByDistance(v, -g, D.Y, tEarly, tLate);
    vector3df Vh;
    // The later root meets the target's height while falling, the earlier one while still rising.
    CActor_AIConstantMove::CalcSpeed(H, useLaterRoot ? tLate : tEarly, Vh);
    out = V1 + Vh;
    m_fTravelLimit = hd;
    m_fTravelled = 0.0f;
    m_fTravelRate = Vh.getLength();
}

void CActor_AIParabolaMove::CalcAimAt(const vector3df& from, const vector3df& to, const vector3df& spread,
                                      const float&, vector3df& out, float g, bool highArc)
{
    // Each axis gets its own random whole-number shift between the negative and the positive
    // spread.
    auto randomAxis = [](float s) { return (float)CRandom::Random(FloatToInt(-s), FloatToInt(s)); };
    const float rx = randomAxis(spread.X);
    const float ry = randomAxis(spread.Y);
    const float rz = randomAxis(spread.Z);
    const vector3df D = (to + vector3df(rx, ry, rz)) - from;
    const vector3df H(D.X, 0.0f, D.Z);
    float h;
    bool later;
    if (highArc) {
        h = H.getLength() * 0.25f;
        later = true;
        // A quarter of the ground distance is the usual apex. For 400 units it is 100, enough for
        // a target 50 up, which is hit on the way down. A target 150 up gets an apex of 300 and is
        // hit on the way up.
        if (h < D.Y) {
            h = 2.0f * D.Y;
            later = false;
        }
    } else {
        h = 1.25f * D.Y;
        later = true;
    }
    vector3df V1;
    CActor_AIAcceleratedMove::CalcSpeed1(vector3df(0.0f, h, 0.0f), 0.0f, g, V1);
    const float v = V1.getLength();
    float tEarly, tLate;
    CActor_AIAcceleratedMove::CalcTimeByDistance(v, -g, D.Y, tEarly, tLate);
    vector3df Vh;
    CActor_AIConstantMove::CalcSpeed(H, later ? tLate : tEarly, Vh);
    out = V1 + Vh;
}

// ---------------------------------------------------------------------------
// Rotate and spin moves

void CActor_AIRotateMove::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_Param.axis = normalisedOrZero(m_Param.axis);
}

void CActor_AIRotateMove::Update(int ms)
{
    m_Param.elapsed += ms;
    const float t = (float)m_Param.elapsed;
    const float theta = t * m_Param.angularSpeed;
    m_qRotation = AxisAngleQuaternion(m_Param.axis, theta);
    // The original arm from centre to point is turned by the whole angle each time, so the radius
    // does not drift as it could if the last offset were turned a little further.
    m_vOffset = TurnWithQuaternion(m_Param.point - m_Param.center, m_qRotation);
    m_vPosition = m_Param.center + m_vOffset;
    // An average over the whole run; nothing to average before any time passed.
    m_vVelocity = t == 0.0f ? vector3df(0.0f, 0.0f, 0.0f) : m_vOffset * (1.0f / t);
    m_nAngle = sixteenBitAngle(theta);
    m_fAngle = theta;
}

void CActor_AIRotateMove::GetAIStateData(IAIStateData* out)
{
    writeMotion(out, m_vPosition, m_vOffset, m_vVelocity);
    writeQuaternion(out, 9, m_qRotation);
    out->setInt(13, m_nAngle);
    out->values[14] = m_fAngle;
}

void CActor_AISpinMove::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_Param.axis = normalisedOrZero(m_Param.axis);
}

void CActor_AISpinMove::Update(int ms)
{
    m_Param.elapsed += ms;
    const float theta = (float)m_Param.elapsed * m_Param.angularSpeed;
    m_qRotation = AxisAngleQuaternion(m_Param.axis, theta);
    m_nAngle = sixteenBitAngle(theta);
    // The turn of this update alone, while m_nAngle holds the total since Initialize.
    m_nStep = sixteenBitAngle((float)ms * m_Param.angularSpeed);
}

void CActor_AISpinMove::GetAIStateData(IAIStateData* out)
{
    writeQuaternion(out, 0, m_qRotation);
    out->setInt(4, m_nAngle);
    out->setInt(5, m_nStep);
}

// ---------------------------------------------------------------------------
// Sway move

CActor_AISwayMove::CActor_AISwayMove()
    : m_pIntegrator(new CActor_AIAcceleratedMove)
{
}

CActor_AISwayMove::~CActor_AISwayMove() { delete m_pIntegrator; }

// Uses the accelerated move as a one-dimensional integrator: the Y displacement is the angle swept
// and the length of the velocity is the angular speed. Initialize also puts its clock back to 0.
void CActor_AISwayMove::restartIntegrator(float speed, float acceleration)
{
    CActor_AIAcceleratedMove::InitParam p;
    p.direction = vector3df(0.0f, 1.0f, 0.0f);
    p.initialSpeed = speed;
    p.acceleration = acceleration;
    m_pIntegrator->Initialize(&p);
}

void CActor_AISwayMove::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    m_Param.axis = normalisedOrZero(m_Param.axis);
    m_Param.rest = m_Param.pivot - vector3df(0.0f, m_Param.length, 0.0f);
    float& maxAngle = m_Param.maxAngle;
    // A pendulum swings as far to either side, so a negative amplitude is
    // the same swing as its magnitude.
    maxAngle = std::fabs(maxAngle);
    // An amplitude of a quarter turn or more is replaced by 60 degrees, not cut down to just under
    // 90. This must come before the start angle is limited against it.
    if ((double)maxAngle >= kPi / 2.0)
        maxAngle = 1.0471976f;
    float& start = m_Param.startAngle;
    if (start > maxAngle)
        start = maxAngle;
    if (start < -maxAngle)
        start = -maxAngle;
    m_fAcceleration = (float)(std::sin((double)maxAngle / 2.0) * 0.0098 / 2000.0);
    vector3df top;
    // The speed gained from the extreme to the bottom. Update recognises the bottom by this value,
    // so it must be derived from the same acceleration the integrator gets.
    CActor_AIAcceleratedMove::CalcSpeed1(vector3df(0.0f, maxAngle, 0.0f), 0.0f, m_fAcceleration, top);
    m_fMaxSpeed = top.getLength();
    m_bFirstPhase = 1;
    m_nPhase = 0;
    m_bAtExtreme = 0;
    // The sign of the start angle selects the direction of travel, not the side. A positive start
    // already moves towards the bottom; a negative or zero one first climbs to the extreme. The
    // initial speed is what a swing with this amplitude has at that angle.
    if (start > 0.0f)
        restartIntegrator(std::sqrt(2.0f * m_fAcceleration * (maxAngle - start)), m_fAcceleration);
    else
        restartIntegrator(std::sqrt(2.0f * m_fAcceleration * (maxAngle + start)), -m_fAcceleration);
}

void CActor_AISwayMove::Update(int ms)
{
    m_Param.elapsed += ms;
    m_pIntegrator->Update(ms);
    const vector3df displacement = m_pIntegrator->m_vDisplacement;
    const float speed = m_pIntegrator->m_vVelocity.getLength();
    m_bAtExtreme = 0;
    // After the first phase, each phase runs out from the bottom and back: the angle goes from 0
    // to the amplitude and returns to 0, where the speed is at its maximum again. The time left
    // over in this update is dropped, and position and rotation keep their last values until the
    // next one.
    if (speed >= m_fMaxSpeed) {
        // At the bottom: the next half-swing starts, decelerating outwards.
        restartIntegrator(m_fMaxSpeed, -m_fAcceleration);
        ++m_nPhase;
        m_bFirstPhase = 0;
    } else {
        // Angles stay on one sign within a phase; flipping the axis on odd phases puts the next
        // swing on the other side.
        const vector3df axis = (m_nPhase & 1) ? m_Param.axis : -m_Param.axis;
        float angle;
        // The first phase starts partway through a swing, so its displacement is measured from the
        // start angle; in both cases the angle begins at the magnitude of that start.
        if (m_bFirstPhase)
            angle = m_Param.startAngle > 0.0f ? m_Param.startAngle - displacement.Y : displacement.Y - m_Param.startAngle;
        else
            angle = displacement.Y;
        m_qRotation = AxisAngleQuaternion(axis, angle);
        m_vOffset = TurnWithQuaternion(m_Param.rest - m_Param.pivot, m_qRotation);
        m_vPosition = m_Param.pivot + m_vOffset;
        const float t = (float)m_Param.elapsed;
        m_vVelocity = t == 0.0f ? vector3df(0.0f, 0.0f, 0.0f) : m_vOffset * (1.0f / t);
    }
    // Uses the speed read before any restart above. The flag is cleared at each update, so it
    // describes only the current one.
    if (speed < 0.0001f)
        m_bAtExtreme = 1;
}

void CActor_AISwayMove::GetAIStateData(IAIStateData* out)
{
    writeMotion(out, m_vPosition, m_vOffset, m_vVelocity);
    writeQuaternion(out, 9, m_qRotation);
    out->flags[0] = m_bAtExtreme;
}

// ---------------------------------------------------------------------------
// Wave move

void CActor_AIWaveMove::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    // Clearing the offset matters because the first Update derives its velocity from the change
    // against it.
    m_vOffset = vector3df(0.0f, 0.0f, 0.0f);
    m_vPosition = m_Param.center;
    m_vVelocity = vector3df(0.0f, 0.0f, 0.0f);
}

void CActor_AIWaveMove::Update(int ms)
{
    m_Param.elapsed += ms;
    const vector3df previous = m_vOffset;
    if (m_Param.period == 0) {
        // A cycle of no length: no motion.
        m_vOffset = vector3df(0.0f, 0.0f, 0.0f);
    } else {
        // The sum is widened so that a large elapsed time plus phase cannot overflow an int, and
        // the remainder keeps the sine argument within one turn. With period 2000 and phase 500,
        // time 0 gives k = 500, a quarter cycle and so the full amplitude.
        const long long k = ((long long)m_Param.elapsed + m_Param.phase) % m_Param.period;
        const float step = (float)(2.0 * kPi) / (float)m_Param.period;
        const float x = (float)k * step;
        const float d = (float)(std::sin((double)x) * (double)m_Param.amplitude);
        m_vOffset = m_Param.direction * d;
    }
    m_vPosition = m_Param.center + m_vOffset;
    // The mean velocity over this update alone; a zero step has no time to divide by.
    m_vVelocity = ms == 0 ? vector3df(0.0f, 0.0f, 0.0f) : (m_vOffset - previous) * (1.0f / (float)ms);
}

void CActor_AIWaveMove::GetAIStateData(IAIStateData* out) { writeMotion(out, m_vPosition, m_vOffset, m_vVelocity); }

// ---------------------------------------------------------------------------
// Random move

void CActor_AIRandMove::Initialize(IAIInitParam* param)
{
    takeRecord(m_Param, param);
    // Must precede newLeg, which takes the current position as the start of the leg.
    m_vPosition = m_Param.center;
    newLeg();
}

// Picks a target at the radius from the centre, or the centre itself if all three draws are 0.
// Targets are measured from the centre and not from the last position, so the legs do not wander
// off.
void CActor_AIRandMove::newLeg()
{
    m_vLegStart = m_vPosition;
    const float rx = (float)CRandom::Random(0, 100);
    const float ry = (float)CRandom::Random(0, 100);
    const float rz = (float)CRandom::Random(0, 100);
    const vector3df r = normalisedOrZero(vector3df(rx, ry, rz));
    m_vLegTarget = m_Param.center + r * m_Param.radius;
    const vector3df leg = m_vLegTarget - m_vLegStart;
    m_fLegLength = leg.getLength();
    m_vLegDirection = m_fLegLength == 0.0f ? leg : leg / m_fLegLength;
    m_Param.elapsed = 0;
}

void CActor_AIRandMove::Update(int ms)
{
    m_Param.elapsed += ms;
    const float s = (float)m_Param.elapsed * m_Param.speed;
    // A leg of length 0 also ends here at the next update. The position has to be set to the
    // target before newLeg, so that consecutive legs join; distance beyond the target is dropped.
    if (s >= m_fLegLength) {
        m_vPosition = m_vLegTarget;
        newLeg();
    } else {
        m_vPosition = m_vLegStart + m_vLegDirection * s;
    }
}

void CActor_AIRandMove::GetAIStateData(IAIStateData* out)
{
    // Only position and offset from the centre are written; this move leaves the velocity slots 6
    // to 8 as they were.
    out->setVec(0, m_vPosition);
    out->setVec(3, m_vPosition - m_Param.center);
}
