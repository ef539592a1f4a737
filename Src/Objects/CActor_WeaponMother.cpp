#include "CActor_WeaponMother.h"

#include "ActorPatterns.h"
#include "CActor_WeaponGuitarSound.h"
#include "CActorsManager.h"
#include "PropSupport.h"

#include <climits>
#include <cmath>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;

/// A float of the timing vector as an int; values beyond the int range (or
/// not a number) are held at its ends instead of overflowing the conversion.
int clampToInt(float v)
{
    if (!(v > (float)INT_MIN))
        return v != v ? 0 : INT_MIN;
    if (!(v < (float)INT_MAX))
        return INT_MAX;
    return (int)v;
}

} // namespace

void CActor_WeaponMother::Initialize()
{
    CActorBase::Initialize();
    m_nState = STATE_IDLE;
}

void CActor_WeaponMother::InitForCreate(vector3df& start, vector3df& velocity, vector3df timing)
{
    m_vStart = start;
    m_vVelocity = velocity;
    m_nLifeTime = clampToInt(timing.X);
    m_nInterval = clampToInt(timing.Y);
    m_nTime = 0;
    // The first ring leaves on the first update.
    m_nEmitTimer = m_nInterval;
    m_vPosition = start;
    m_nState = STATE_FLYING;
}

void CActor_WeaponMother::Update()
{
    if (m_nState != STATE_FLYING)
        return;
    m_nTime += (int)m_fFrameTime;
    m_vPrevPosition = m_vPosition;
    m_vPosition = m_vStart + m_vVelocity * (float)m_nTime;
    if (m_nTime >= m_nLifeTime) {
        m_nState = STATE_ENDED;
        SetActive(false);
        return;
    }
    const int step = (int)m_fFrameTime;
    m_nEmitTimer = step > 0 && m_nEmitTimer > INT_MAX - step ? INT_MAX : m_nEmitTimer + step;
    if (m_nEmitTimer >= m_nInterval) {
        EmitterChildWeapon();
        m_nEmitTimer = 0;
    }
}

void CActor_WeaponMother::EmitterChildWeapon()
{
    CActorsManager* actors = ActorsManagerOf(this);
    if (!actors)
        return;
    const vector3df d = props::UnitOrZero(m_vVelocity);
    // The horizontal direction at right angles to the path: (0, 1, 0) × d.
    const vector3df side = props::UnitOrZero(vector3df(d.Z, 0.0f, -d.X));
    for (int i = 0; i < RING_BOLTS; ++i) {
        const vector3df s = CActor_WeaponGuitarSound::TurnAbout(side, d, (float)i * kPi / 6.0f);
        vector3df velocity = m_vVelocity + s * 0.5f;
        vector3df start = m_vPosition;
        CActor_WeaponGuitarSound* bolt = dynamic_cast<CActor_WeaponGuitarSound*>(actors->CreateTempActor(BOLT_ID));
        if (!bolt)
            continue;
        bolt->InitForCreate(start, velocity, d * (kPi / 10000.0f), CActor_WeaponGuitarSound::KIND_LIGHT);
        bolt->m_nLifeTime = BOLT_LIFETIME;
    }
}
