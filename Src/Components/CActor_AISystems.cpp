/*
 * Runs two state machines that build a body's motion by adding up the displacements of simple
 * movers. Entering a state restarts the movers it needs, and Update then advances them, adds their
 * sum to a fixed origin and picks the next state. The thrown body is held against the ground after
 * a step, while the floating one changes state when its bob comes back through the rest level.
 * Initialize has to run before Update, because it sets the state, the origin and the movers'
 * records.
 */
#include "CActor_AISystems.h"

#include "CAIManager.h"
#include "CBackGround.h"
#include "CGame.h"
#include "CTavrixPhysicsGeom.h"

#include <algorithm>

using zoz::core::vector3df;

namespace {

// The zero vector comes back unchanged, so a body at rest yields a zero direction, which goes with
// its speed of 0.
vector3df unitOrZero(vector3df v)
{
    if (v.getLengthSQ() != 0.0f)
        v.normalize();
    return v;
}

void addMotion(const vector3df& d1, const vector3df& v1, const vector3df& d2, const vector3df& v2, vector3df& d,
               vector3df& v)
{
    d = d1 + d2;
    v = v1 + v2;
}

} // namespace

// ---------------------------------------------------------------------------
// Gravity and bounces

CActor_AIGravitySpringSystem::CActor_AIGravitySpringSystem()
    : m_pFlight(new CActor_AIParabolaMove(GRAVITY))
    , m_pAlongNormal(new CActor_AIAcceleratedMove)
    , m_pFall(new CActor_AIAcceleratedMove)
    , m_pSlide(new CActor_AIConstantMove)
{
}

// The constructor creates the movers and copying is deleted, so each of them has exactly one
// owner.
CActor_AIGravitySpringSystem::~CActor_AIGravitySpringSystem()
{
    delete m_pFlight;
    delete m_pAlongNormal;
    delete m_pFall;
    delete m_pSlide;
}

bool CActor_AIGravitySpringSystem::GetGroundHeight(float x, float z, float& height, vector3df& normal)
{
    // The highest ground below 65535 under the body, from the stage
    // background that the game's AI manager holds.
    CAIManager* ai = m_Param.game ? m_Param.game->m_pAIManager : nullptr;
    CBackGround* background = ai ? ai->m_pBackGround : nullptr;
    // A missing game, AI manager or background counts as no ground, and groundTest then supplies a
    // floor itself.
    if (!background)
        return false;
    int kind = 0;
    _TavrixIntersect_Info info;
    return background->GetHeight(x, z, 65535.0f, &height, nullptr, &kind, &normal, 1, &info);
}

void CActor_AIGravitySpringSystem::Initialize(IAIInitParam* param)
{
    // Without a record the previous one is used again, with its counters cleared all the same.
    if (param)
        m_Param = *static_cast<InitParam*>(param);
    m_Param.counter0 = m_Param.counter1 = m_Param.elapsed = 0;
    m_vPosition = m_Param.start;
    m_vDisplacement = vector3df(0.0f, 0.0f, 0.0f);
    // The length of direction counts: (0, 2, 0) with speed 3 gives 6 units per millisecond.
    // enterState splits the product into a unit direction and a speed again.
    m_vVelocity = m_Param.direction * m_Param.speed;
    m_vNormal = m_Param.normal;
    m_vOrigin = m_Param.start;
    m_bStopped = 0;
    // A negative value selects the default and a large one is cut, so -1 becomes 0.4 and 3 becomes
    // 1. The upper limit keeps a bounce from turning the speed negative.
    if (m_Param.damping < 0.0f)
        m_Param.damping = 0.4f;
    else if (m_Param.damping > 1.0f)
        m_Param.damping = 1.0f;
    if (m_Param.friction < 0.0f)
        m_Param.friction = 0.2f;
    else if (m_Param.friction > 1.0f)
        m_Param.friction = 1.0f;
    enterState(m_Param.onGround ? STATE_SLIDING : STATE_FLYING);
}

// Callers set m_vPosition and m_vVelocity first, because the movers restart from them.
// Displacements then count from zero again, so m_vOrigin has to move to the same position for
// flying and sliding.
void CActor_AIGravitySpringSystem::enterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_FLYING: {
        CActor_AIParabolaMove::InitParam p;
        p.start = m_vPosition;
        p.direction = unitOrZero(m_vVelocity);
        p.speed = m_vVelocity.getLength();
        m_pFlight->Initialize(&p);
        m_vOrigin = m_vPosition;
        break;
    }
    // No mover runs in this state, and only another Initialize gets the body going again.
    case STATE_STOPPED: m_bStopped = 1; break;
    case STATE_SLIDING: {
        const vector3df n = unitOrZero(m_vNormal);
        const vector3df u = unitOrZero(m_vVelocity);
        // Takes out the part of the direction that points along the normal. The slide keeps the
        // whole speed in the direction left over. A body moving exactly along the normal has none
        // left and starts with gravity alone.
        const vector3df along = unitOrZero(u - n * n.dotProduct(u));
        // Gravity along the normal and straight down: what is left runs down the slope.
        CActor_AIAcceleratedMove::InitParam a;
        a.start = m_vPosition;
        a.direction = n;
        a.initialSpeed = 0.0f;
        // On a 45 degree slope n.Y is about 0.707, so 0.00693 along the normal and 0.0098 straight
        // down add up to 0.00693 down the slope. On level ground n.Y is 1 and the two cancel.
        a.acceleration = GRAVITY * n.Y;
        m_pAlongNormal->Initialize(&a);
        CActor_AIAcceleratedMove::InitParam g;
        g.start = m_vPosition;
        g.direction = vector3df(0.0f, -1.0f, 0.0f);
        g.initialSpeed = 0.0f;
        g.acceleration = GRAVITY;
        m_pFall->Initialize(&g);
        CActor_AIConstantMove::InitParam c;
        c.start = m_vPosition;
        c.direction = along;
        c.speed = m_vVelocity.getLength();
        m_pSlide->Initialize(&c);
        m_vOrigin = m_vPosition;
        break;
    }
    default: break;
    }
}

bool CActor_AIGravitySpringSystem::groundTest()
{
    float height = 0.0f;
    vector3df hit;
    if (GetGroundHeight(m_vPosition.X, m_vPosition.Z, height, hit)) {
        // Contact begins at the rest height, not at the ground itself: over ground at 50 a body at
        // 61 is free, while one at 58 is lifted to 60.
        if (m_vPosition.Y > height + REST_HEIGHT)
            return false;
        // A hit that brings no normal leaves the last known one in use.
        if (hit.getLengthSQ() != 0.0f)
            m_vNormal = unitOrZero(hit);
        m_vPosition.Y = height + REST_HEIGHT;
        return true;
    }
    // No ground at all: an invisible floor at the rest height, facing back
    // along the motion.
    vector3df n(m_vVelocity.X, m_vVelocity.Y < 0.0f ? -m_vVelocity.Y : m_vVelocity.Y, m_vVelocity.Z);
    n = unitOrZero(n);
    // Level motion would give a normal without any upward part, so a small one is forced in. A
    // body without velocity ends up with (0, 1, 0).
    if (n.Y < 0.1f)
        n.Y = 0.1f;
    m_vNormal = unitOrZero(n);
    m_vPosition.Y = REST_HEIGHT;
    return true;
}

void CActor_AIGravitySpringSystem::Update(int ms)
{
    if (m_nState == STATE_FLYING)
        flightStep(ms);
    else if (m_nState == STATE_SLIDING)
        slideStep(ms);
}

void CActor_AIGravitySpringSystem::flightStep(int ms)
{
    m_pFlight->Update(ms);
    m_vDisplacement = m_pFlight->m_vDisplacement;
    m_vVelocity = m_pFlight->m_vVelocity;
    m_vPosition = m_vOrigin + m_vDisplacement;
    if (!groundTest())
        return;
    const vector3df n = unitOrZero(m_vNormal);
    const vector3df v = unitOrZero(m_vVelocity);
    // The cosine between normal and motion: -1 is a head-on hit and 0 a graze. Within 0.1 of 0,
    // about 6 degrees from the surface, the body slides instead of bouncing.
    const float d = n.dotProduct(v);
    if (d > -0.1f && d < 0.1f) {
        enterState(STATE_SLIDING);
        return;
    }
    const float c = -d;
    // The loss grows with the directness of the hit until c reaches 2/3. With damping 0.4, c = 0.5
    // costs 0.3 of the speed and c = 1 costs 0.4, not 0.6.
    const float k = std::min(m_Param.damping, (float)(1.5 * (double)c * (double)m_Param.damping));
    const float speed = m_vVelocity.getLength() * (1.0f - k);
    // Away from the surface: the motion minus twice a unit vector along the
    // normal, which steers it well clear of the surface.
    const vector3df q = unitOrZero(n * d);
    // A body hitting the surface has a negative d, so q is -n. A fall (0, -1, 0) onto level ground
    // becomes (0, -1, 0) + 2 (0, 1, 0) = (0, 1, 0).
    const vector3df direction = unitOrZero(v - q * 2.0f);
    m_vVelocity = direction * speed;
    // Too slow a bounce ends the motion: an impact at 3 that loses 0.4 leaves 1.8, which is below
    // 2. The new velocity must already be stored, since the flight restarts from it.
    enterState(speed >= 2.0f ? STATE_FLYING : STATE_STOPPED);
}

void CActor_AIGravitySpringSystem::slideStep(int ms)
{
    // All three movers started together at m_vOrigin, so their displacements and velocities can
    // simply be added.
    m_pAlongNormal->Update(ms);
    m_pFall->Update(ms);
    m_pSlide->Update(ms);
    vector3df d, v;
    addMotion(m_pAlongNormal->m_vDisplacement, m_pAlongNormal->m_vVelocity, m_pFall->m_vDisplacement,
              m_pFall->m_vVelocity, d, v);
    m_vDisplacement = d + m_pSlide->m_vDisplacement;
    m_vVelocity = v + m_pSlide->m_vVelocity;
    m_vPosition = m_vOrigin + m_vDisplacement;
    if (!groundTest())
        return;
    const vector3df n = unitOrZero(m_vNormal);
    const vector3df u = unitOrZero(m_vVelocity);
    const float away = n.dotProduct(u);
    // Motion more than about 6 degrees off the surface lifts the body from the ground, and it
    // flies on with the summed velocity.
    if (away > 0.1f) {
        enterState(STATE_FLYING);
        return;
    }
    const float speed = m_vVelocity.getLength();
    if (speed >= 2.0f) {
        const float f = std::min(m_Param.friction, (float)(1.5 * (double)m_Param.friction * (1.0 - (double)away)));
        m_vVelocity = u * (speed * (1.0f - f));
    } else {
        // Restarting the slide makes it follow the normal just found and lets gravity build up
        // from zero again.
        enterState(STATE_SLIDING);
    }
}

void CActor_AIGravitySpringSystem::GetAIStateData(IAIStateData* out)
{
    out->spring = m_bStopped;
    out->setVec(0, m_vPosition);
    out->setVec(3, m_vDisplacement);
    out->setVec(6, m_vVelocity);
    out->setVec(9, m_vNormal);
    out->setVec(12, m_vOrigin);
}

// ---------------------------------------------------------------------------
// Floating

CActor_AIBuoyanceSystem::CActor_AIBuoyanceSystem()
    : m_pDrift(new CActor_AIConstantMove), m_pBob(new CActor_AIAcceleratedMove), m_pWave(new CActor_AIWaveMove)
{
}

CActor_AIBuoyanceSystem::~CActor_AIBuoyanceSystem()
{
    delete m_pDrift;
    delete m_pBob;
    delete m_pWave;
}

void CActor_AIBuoyanceSystem::Initialize(IAIInitParam* param)
{
    if (param)
        m_Param = *static_cast<InitParam*>(param);
    m_Param.counter0 = m_Param.counter1 = m_Param.elapsed = 0;
    m_vPosition = m_Param.rest;
    m_vDisplacement = vector3df(0.0f, 0.0f, 0.0f);
    m_vVelocity = m_Param.driftDirection * m_Param.driftSpeed;
    m_bFloating = 1;
    m_bPushPending = 0;
    enterState(STATE_FLOATING, m_Param.wavePhase);
}

void CActor_AIBuoyanceSystem::enterState(int state, int phase)
{
    m_nState = state;
    CActor_AIConstantMove::InitParam drift;
    drift.start = m_vPosition;
    drift.direction = m_Param.driftDirection;
    drift.speed = m_Param.driftSpeed;
    m_pDrift->Initialize(&drift);
    switch (state) {
    case STATE_RISING:
    case STATE_SINKING: {
        CActor_AIAcceleratedMove::InitParam bob;
        bob.start = m_Param.rest;
        // The acceleration below is negative along this direction, so the bob slows down, reverses
        // and passes its start again.
        bob.direction = vector3df(0.0f, state == STATE_RISING ? 1.0f : -1.0f, 0.0f);
        // Only the length of the push counts, as the state sets the direction. The factor weakens
        // each stroke: a push of 2 sinks at 1.6, rises at about 1.28, sinks at 1.02 and rises at
        // 0.82, after which the body floats.
        bob.initialSpeed = 0.8f * m_vPush.getLength();
        // Gravity slowed by 15 rising and by 18 sinking.
        bob.acceleration = state == STATE_RISING ? -0.00065333f : -0.00054444f;
        m_pBob->Initialize(&bob);
        m_bFloating = 0;
        break;
    }
    case STATE_FLOATING: {
        CActor_AIWaveMove::InitParam wave;
        wave.center = m_vPosition;
        wave.direction = m_Param.waveDirection;
        wave.period = m_Param.wavePeriod;
        wave.amplitude = m_Param.waveAmplitude;
        wave.phase = phase;
        m_pWave->Initialize(&wave);
        m_bFloating = 1;
        break;
    }
    default: break;
    }
}

void CActor_AIBuoyanceSystem::Update(int ms)
{
    m_Param.counter1 += ms;
    m_Param.elapsed += ms;
    m_pDrift->Update(ms);
    switch (m_nState) {
    case STATE_RISING:
    case STATE_SINKING: {
        m_pBob->Update(ms);
        addMotion(m_pDrift->m_vDisplacement, m_pDrift->m_vVelocity, m_pBob->m_vDisplacement, m_pBob->m_vVelocity,
                  m_vDisplacement, m_vVelocity);
        m_vPosition = m_Param.rest + m_vDisplacement;
        const float y = m_pBob->m_vDisplacement.Y;
        // The stroke is over once the height has changed sign. A height of exactly 0 does not
        // count, so an update of 0 ms cannot end it.
        const bool turned = m_nState == STATE_RISING ? y < 0.0f : y > 0.0f;
        if (!turned)
            break;
        m_vPush = m_pBob->m_vVelocity;
        // A body that rose comes back from above and one that sank from below, so the wave is
        // entered half a period apart: with a period of 2000 the phase is 1000 or 0.
        if (m_vPush.getLength() < 1.0f)
            enterState(STATE_FLOATING, m_nState == STATE_RISING ? m_Param.wavePeriod / 2 : 0);
        else
            enterState(m_nState == STATE_RISING ? STATE_SINKING : STATE_RISING);
        break;
    }
    case STATE_FLOATING:
        m_pWave->Update(ms);
        addMotion(m_pDrift->m_vDisplacement, m_pDrift->m_vVelocity, m_pWave->m_vOffset, m_pWave->m_vVelocity,
                  m_vDisplacement, m_vVelocity);
        m_vPosition = m_Param.rest + m_vDisplacement;
        // A push that arrives during a stroke waits here until the body floats. Force 20 along a
        // unit direction gives a push of length 2.
        if (m_bPushPending) {
            m_bPushPending = 0;
            m_vPush = m_LastPush.direction * ((float)m_LastPush.force / 10.0f);
            enterState(STATE_SINKING);
        }
        break;
    default: break;
    }
}

void CActor_AIBuoyanceSystem::GetAIStateData(IAIStateData* out)
{
    out->setVec(0, m_vPosition);
    out->setVec(3, m_vDisplacement);
    out->setVec(6, m_vVelocity);
    out->flags[0] = m_bFloating;
}

void CActor_AIBuoyanceSystem::SetExternalData(IAIExternalData* data)
{
    // Null and data of another type are ignored. Only the latest push is kept, so a second one
    // before the next floating update replaces the first.
    const CBuoyancePush* push = dynamic_cast<const CBuoyancePush*>(data);
    if (!push)
        return;
    m_LastPush.flag = push->flag;
    m_LastPush.direction = push->direction;
    m_LastPush.force = push->force;
    m_bPushPending = 1;
}
