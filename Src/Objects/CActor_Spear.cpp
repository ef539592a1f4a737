/*
 * Runs a cycle of waiting, sliding and holding, tests the spear's box against the hero's, then
 * brings node and body to the new place. The travel is kept in m_vOffset, and each step rebuilds
 * the position from it and m_vPlaced, so Initialize must record the placed position before
 * anything moves. The type's table row supplies direction, stops and boxes; a type without a row
 * gets no model and no body and never reaches a stop.
 */
#include "CActor_Spear.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "PropSupport.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kSlideSound = 434;
const float kSoundReach = 3000.0f;

// Stops are offsets from the placed position, and their order gives the direction: on the way to
// stop A, type 178 goes up in x from 300 to 1700, while type 179 goes down from 1700 to 300. The
// hit box is relative to the moving position.
const CActor_Spear::Orientation kOrientations[] = {
    {178, "Actors/obj_spear_l.bdae", 0, 1700.0f, 300.0f, vector3df(1000, 50, 50), vector3df(1000, 0, 0),
     vector3df(0, -50, -50), vector3df(2000, 50, 50)},
    {179, "Actors/obj_spear_r.bdae", 0, 300.0f, 1700.0f, vector3df(1000, 50, 50), vector3df(-1000, 0, 0),
     vector3df(-2000, -50, -50), vector3df(0, 50, 50)},
    {180, "Actors/obj_spear_t.bdae", 1, 300.0f, 1700.0f, vector3df(50, 1000, 50), vector3df(0, 1000, 0),
     vector3df(-50, 0, -50), vector3df(50, 2000, 50)},
    {181, "Actors/obj_spear_b.bdae", 1, 1700.0f, 300.0f, vector3df(50, 1000, 50), vector3df(0, -1000, 0),
     vector3df(-50, -2000, -50), vector3df(50, 0, 50)},
};

float& axisOf(vector3df& v, int axis) { return axis == 0 ? v.X : v.Y; }

} // namespace

const CActor_Spear::Orientation* CActor_Spear::OrientationOf(int type)
{
    for (const Orientation& o : kOrientations)
        if (o.type == type)
            return &o;
    return nullptr;
}

CActor_Spear::CActor_Spear() : m_HitBox(vector3df(-1, -1, -1), vector3df(1, 1, 1)) {}

void CActor_Spear::Initialize()
{
    CActorBase::Initialize();
    const Orientation* o = OrientationOf(m_nType);
    if (o && !m_pSceneNode)
        m_pSceneNode = LoadActorScene(o->model);
    m_vPlaced = m_vPosition;
    if (o)
        props::AddBoxBody(this, m_vPosition, o->bodySize.X, o->bodySize.Y, o->bodySize.Z, BODY_FLAGS_SOLID);
    AddNodeToScene();
    m_vOffset = vector3df(0.0f, 0.0f, 0.0f);
    m_nFirstWait = PROPERTY_GET(1);
    m_nHoldTime = PROPERTY_GET(2);
    // A property of 100 gives about 1.5 units per ms.
    m_fSpeed = (float)PROPERTY_GET(3) / 66.67f;
    m_nKind = PROPERTY_GET(4) == KIND_TRIGGERED ? KIND_TRIGGERED : KIND_RHYTHMIC;
    m_bTrigger = false;
    m_nTimer = 0;
    if (m_nKind == KIND_RHYTHMIC) {
        m_nState = STATE_FIRST_WAIT;
    } else {
        // Set directly, not through EnterState, because the sound test needs a distance that is
        // calculated only on the next line.
        m_nState = STATE_TO_STOP_A;
        CalculateToHeroDistance();
        if (m_fDistanceToHero <= kSoundReach)
            props::PlaySound(kSlideSound);
    }
    UpdateRotateAndPosition();
}

// The trigger stays set until LeavesStopA takes it, so a call during a stroke is kept for the next
// one. Several calls before that count as one, with the last v as the hold time.
void CActor_Spear::METHOD_ACTIVATE(int v)
{
    if (m_nKind != KIND_TRIGGERED || v <= 100)
        return;
    m_nHoldTime = v;
    m_bTrigger = true;
}

zoz::core::aabbox3df* CActor_Spear::GetAttackBox()
{
    const Orientation* o = OrientationOf(m_nType);
    m_HitBox = o ? aabbox3df(m_vPosition + o->hitMin, m_vPosition + o->hitMax) : aabbox3df(m_vPosition, m_vPosition);
    return &m_HitBox;
}

void CActor_Spear::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    const Orientation* o = OrientationOf(m_nType);
    if (o && m_pPhysicsGeom)
        props::FollowBodyAt(this, m_vPosition + o->bodyOffset);
}

void CActor_Spear::EnterState(int state)
{
    m_nState = state;
    m_nTimer = 0;
    if ((state == STATE_TO_STOP_A || state == STATE_TO_STOP_B) && m_fDistanceToHero <= kSoundReach)
        props::PlaySound(kSlideSound);
}

bool CActor_Spear::MoveToStop(int state)
{
    const Orientation* o = OrientationOf(m_nType);
    if (!o)
        return false;
    // The stops fix the way of travel: towards stop A is away from stop B,
    // so a spear already beyond the stop it heads for is put on it at once.
    const float target = state == STATE_TO_STOP_A ? o->stopA : o->stopB;
    const float other = state == STATE_TO_STOP_A ? o->stopB : o->stopA;
    const float way = target > other ? 1.0f : -1.0f;
    float& coordinate = axisOf(m_vOffset, o->axis);
    // The step is cut to whole units: 1.5 per ms over a 33 ms frame is 49.5 and moves 49. From
    // offset 0, type 179 heads down for stop A at 300, is already past it and lands on 300 in its
    // first step.
    coordinate += way * (float)(int)(m_fSpeed * m_fFrameTime);
    const bool there = way > 0.0f ? coordinate >= target : coordinate <= target;
    if (there)
        coordinate = target;
    m_vPosition = m_vPlaced + m_vOffset;
    return there;
}

bool CActor_Spear::LeavesStopA()
{
    if (m_nKind == KIND_RHYTHMIC)
        return m_nTimer >= m_nHoldTime;
    const bool triggered = m_bTrigger;
    m_bTrigger = false;
    return triggered;
}

void CActor_Spear::UpdateMotion()
{
    // With 60 added per update, a hold of 600 ends on the tenth update after the stop was reached.
    m_nTimer += TIMER_STEP;
    switch (m_nState) {
    case STATE_FIRST_WAIT:
        if (m_nKind == KIND_RHYTHMIC && m_nTimer >= m_nFirstWait)
            EnterState(STATE_TO_STOP_A);
        break;
    case STATE_TO_STOP_A:
        if (MoveToStop(STATE_TO_STOP_A))
            EnterState(STATE_AT_STOP_A);
        break;
    case STATE_AT_STOP_A:
        if (LeavesStopA())
            EnterState(STATE_TO_STOP_B);
        break;
    case STATE_TO_STOP_B:
        if (MoveToStop(STATE_TO_STOP_B))
            EnterState(STATE_AT_STOP_B);
        break;
    case STATE_AT_STOP_B:
        if (m_nTimer >= m_nHoldTime)
            EnterState(STATE_TO_STOP_A);
        break;
    default: break;
    }
}

void CActor_Spear::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* box = GetAttackBox();
    if (!hero || !box || !hero->IsAttackAble(0))
        return;
    aabbox3df* body = hero->GetBeAttackBox();
    if (!body || !BoxesOverlap(*box, *body))
        return;
    props::HitHero(hero, this, 0, 10);
}

void CActor_Spear::Update()
{
    // Motion comes first so that the hit test uses the new position. No visibility test stands
    // before it, so the rhythm goes on out of view.
    UpdateMotion();
    UpdateAttack();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}
