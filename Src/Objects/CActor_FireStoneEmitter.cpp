/*
 * Throws stones at a steady interval: Initialize fixes the direction and the period, Update ticks
 * the clock while the state is emitting, and each due tick creates one temporary actor and
 * launches it.
 */
#include "CActor_FireStoneEmitter.h"

#include "CActor_WeaponParabola.h"
#include "CActorsManager.h"

using zoz::core::vector3df;

void CActor_FireStoneEmitter::Initialize()
{
    CActorBase::Initialize();
    m_vDirection = m_vDirectionPoint - m_vPosition;
    m_vDirection.normalize();
    m_Clock.interval = PROPERTY_GET(3);
    m_Clock.timer = 0;
    EnterState(STATE_EMITTING);
}

void CActor_FireStoneEmitter::EnterState(int state)
{
    if (state == 0 || state == STATE_EMITTING) {
        m_nState = STATE_EMITTING;
        m_Clock.Activate(1);
        return;
    }
    m_nState = state;
}

void CActor_FireStoneEmitter::METHOD_ACTIVATE(int on)
{
    if (on == 0 || on == 1)
        EnterState(STATE_EMITTING);
}

void CActor_FireStoneEmitter::Update()
{
    if (m_nState == STATE_EMITTING && m_Clock.Tick(m_fFrameTime, true))
        EmitFireBottle();
}

void CActor_FireStoneEmitter::EmitFireBottle()
{
    CActorsManager* actors = ActorsManagerOf(this);
    // A missing manager, a failed creation and an actor of another type all end as null here, and
    // that throw is skipped.
    IActor_WeaponFireStone* stone =
        dynamic_cast<IActor_WeaponFireStone*>(actors ? actors->CreateTempActor(STONE_ID) : nullptr);
    if (!stone)
        return;
    const int size = PROPERTY_GET(4);
    const float scale = size > 0 ? (float)size / 100.0f : 1.0f;
    stone->m_vScale = vector3df(scale, scale, scale);
    const int weight = PROPERTY_GET(2);
    const float gravity = weight > 0 ? (float)weight / 10000.0f : 0.0098f;
    vector3df start = m_vPosition;
    // With property 1 at 50 the stone gets a velocity of length 5 along the unit direction.
    vector3df velocity = m_vDirection * ((float)PROPERTY_GET(1) * 0.1f);
    stone->InitForCreate(start, velocity, vector3df(0.0f, gravity, 0.0f));
}
