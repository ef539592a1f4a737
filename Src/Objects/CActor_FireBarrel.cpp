/*
 * Drives a barrel along a chain of way points with a state machine: waiting, igniting, then moving
 * and landing by turns until the chain ends. SetParam prepares a segment from the current and next
 * way points, UpdateAI advances along it, and UpdateState swaps the way points when it is done.
 * EnterState handles clips and the fire sound, while the removal of body and node waits for the
 * update that finds the barrel in STATE_FINISHED. Update needs its order, because the state step
 * reads the hero distance worked out just before it.
 */
#include "CActor_FireBarrel.h"

#include "CActor_Hero.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const int kFireSound = 363;
const float kSegmentSpeed = 60.0f;

// A missing way point yields a default vector, so SetParam can be called with either end absent.
vector3df positionOf(const CGameObject_WayPoint* wp) { return wp ? WayPointPosition(wp) : vector3df(); }

} // namespace

void CActor_FireBarrel::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/fire_barrel.bdae");
    AddNodeToScene();
    UpdateRotateAndPosition();
    ModifyMaterialType(m_pSceneNode, "Plane07", (zoz::video::E_MATERIAL_TYPE)13);
    EnterState(STATE_WAITING);
    TakeWayPointsFromRecord();
    m_nHP = PROPERTY_GET(0);
    // Unscaled (1) when the record gives no scale.
    const float scale = PROPERTY_GET(2) != 0 ? PROPERTY_GET(2) / 100.0f : 1.0f;
    if (PROPERTY_GET(2) != 0 && m_pSceneNode)
        m_pSceneNode->setScale(vector3df(scale, scale, scale));
    m_nTriggerDistance = PROPERTY_GET(3);
    m_nMoveMode = PROPERTY_GET(4);
    // The body grows with the model: a scale property of 150 gives a factor of 1.5 and sides of
    // 225.
    const float side = 150.0f * scale;
    props::AddBoxBody(this, m_vPosition, side, side, side, BODY_FLAGS_SOLID);
    m_bFireSound = false;
    // This has to follow TakeWayPointsFromRecord, because SetParam reads the way point members and
    // ignores its arguments.
    SetParam(positionOf(m_pCurWayPoint), positionOf(m_pNextWayPoint), kSegmentSpeed);
}

void CActor_FireBarrel::TakeWayPointsFromRecord()
{
    m_pCurWayPoint = WayPointOf(this, m_pRecord ? m_pRecord->m_nWayPointID : m_nWayPoint);
    m_pNextWayPoint = m_pCurWayPoint ? m_pCurWayPoint->GetLinkWayPoint() : nullptr;
}

void CActor_FireBarrel::SetParam(vector3df, vector3df, float)
{
    // The segment always runs from the current way point to the next.
    m_vStart = m_vCurrent = positionOf(m_pCurWayPoint);
    m_vEnd = positionOf(m_pNextWayPoint);
    m_fSpeed = kSegmentSpeed;
    vector3df d = m_vEnd - m_vStart;
    m_fLength = d.getLength();
    m_fRemaining = m_fLength;
    // The velocity is one step of 60 units: a segment of 600 takes ten full steps. A segment of no
    // length gets a zero velocity instead of a division by zero, and UpdateAI then reports it done
    // at once, as 0 travelled already reaches 0.
    m_vVelocity = m_fLength > 0.0f ? d * (kSegmentSpeed / m_fLength) : vector3df(0.0f, 0.0f, 0.0f);
}

void CActor_FireBarrel::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_WAITING: SetCurrentAnimation(0, true); break;
    case STATE_IGNITING:
        SetCurrentAnimation(2, false);
        // The flag keeps a second ignition, such as a script call while the barrel already burns,
        // from starting the sound again.
        if (!m_bFireSound) {
            if (CPellixManager* pellix = CPellixManager::GetPellix())
                pellix->PlaySoundRef(kFireSound, true, 0.0f);
            m_bFireSound = true;
        }
        break;
    case STATE_MOVING: SetCurrentAnimation(1, true); break;
    case STATE_LANDING: SetCurrentAnimation(3, false); break;
    case STATE_FINISHED:
        if (CPellixManager* pellix = CPellixManager::GetPellix())
            pellix->StopSoundRef(kFireSound, false, 0.0f);
        m_bFireSound = false;
        SetCurrentAnimation(0, true);
        break;
    default: break;
    }
}

void CActor_FireBarrel::METHOD_ACTIVATE(int)
{
    TakeWayPointsFromRecord();
    EnterState(STATE_IGNITING);
}

bool CActor_FireBarrel::BeAttacked(ATTACK_PARAM* attack)
{
    if (!props::LoseHitPoints(m_nHP, attack->damage))
        return false;
    AddDestoryEffect();
    // Only the state changes here. Body and node are still there when this returns and go in the
    // next UpdateState.
    EnterState(STATE_FINISHED);
    return true;
}

void CActor_FireBarrel::AddDestoryEffect()
{
    CSpecialFXManager* fx = EffectsOf(this);
    PlayPoolSprite(fx ? fx->GetBombEffectSprite() : nullptr, CameraOf(this), m_vPosition);
}

zoz::core::aabbox3df* CActor_FireBarrel::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    // The box is worked out anew on each call into one member, which both box getters share, so an
    // earlier pointer shows the latest values.
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, -50.0f);
    return &m_AttackBox;
}

zoz::core::aabbox3df* CActor_FireBarrel::GetBeAttackBox() { return GetAttackBox(); }

void CActor_FireBarrel::UpdateRotateAndPosition()
{
    if (m_bFireSound && m_fDistanceToHero > 20000.0f) {
        if (CPellixManager* pellix = CPellixManager::GetPellix())
            pellix->StopSoundRef(kFireSound, false, 0.0f);
        // With the flag cleared the sound stays off when the hero comes back; it takes another
        // entry into STATE_IGNITING to start it.
        m_bFireSound = false;
    }
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

bool CActor_FireBarrel::UpdateAI()
{
    float travelled;
    if (m_nMoveMode != 0) {
        // Gliding takes a full step every update, whatever the frame time.
        m_vCurrent += m_vVelocity;
        travelled = (m_vCurrent - m_vStart).getLength();
        m_fRemaining = m_fLength - travelled;
    } else {
        // Hopping scales with the frame time: 66.6667 ms moves 60 units, half of that moves 30.
        m_vCurrent += m_vVelocity * (m_fFrameTime / 66.6667f);
        const int d = (int)(m_vCurrent - m_vStart).getLength();
        travelled = (float)d;
        m_fRemaining = m_fLength - travelled;
        // The hop: 0 at both ends of the segment, half its length in the middle.
        const float half = m_fLength / 2.0f;
        // On a segment of 600, half is 300: at 150 travelled the height is 300 - 150 * 150 / 300 =
        // 225, and at 300 it peaks at 300. A zero length skips the division.
        const float arc = half > 0.0f ? half - (travelled - half) * (travelled - half) / half : 0.0f;
        m_vPosition = m_vCurrent + vector3df(0.0f, (float)(int)arc, 0.0f);
    }
    // Distance is measured from the start, so a step past the end still counts as done; setting
    // the position to the end keeps the overshoot out of the next segment.
    if (travelled >= m_fLength) {
        m_vCurrent = m_vEnd;
        m_vPosition = m_vCurrent;
        return true;
    }
    if (m_nMoveMode != 0)
        m_vPosition = m_vCurrent;
    return false;
}

void CActor_FireBarrel::UpdateState()
{
    switch (m_nState) {
    case STATE_WAITING:
        if (m_fDistanceToHero < (float)m_nTriggerDistance)
            EnterState(STATE_IGNITING);
        break;
    case STATE_IGNITING:
        if (IsAnimationEnd())
            EnterState(STATE_MOVING);
        break;
    case STATE_MOVING:
        if (UpdateAI()) {
            // The way points move up before the landing clip plays. At the last one the next
            // pointer becomes null, so the barrel still lands there and finishes when the clip
            // ends.
            m_pCurWayPoint = m_pNextWayPoint;
            if (!m_pCurWayPoint) {
                EnterState(STATE_FINISHED);
            } else {
                m_pNextWayPoint = m_pCurWayPoint->GetLinkWayPoint();
                EnterState(STATE_LANDING);
            }
        }
        break;
    case STATE_LANDING:
        if (IsAnimationEnd()) {
            if (!m_pNextWayPoint) {
                EnterState(STATE_FINISHED);
            } else {
                SetParam(positionOf(m_pCurWayPoint), positionOf(m_pNextWayPoint), kSegmentSpeed);
                EnterState(STATE_MOVING);
            }
        }
        break;
    case STATE_FINISHED:
        SetVisiable(false);
        SetActive(false);
        RemoveBody(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

void CActor_FireBarrel::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* box = GetAttackBox();
    // A hero standing on the barrel is not hurt by it.
    if (!hero || !box || hero->groundActor == this)
        return;
    if (HitHeroIfTouching(hero, *box, this, 0, 0, 10) != HERO_CONTACT_NONE)
        props::HitSelf(this, 9, 100);
}

void CActor_FireBarrel::Update()
{
    // Visibility follows the state from before this update's step, so a barrel triggered now
    // appears on the next update.
    SetVisiable(m_nState != STATE_WAITING);
    CalculateToHeroDistance();
    UpdateState();
    UpdateAttack();
    UpdateRotateAndPosition();
}

void CActor_FireBarrel::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // The size is already set here, so a call with a null buffer can be used to ask for it.
    if (!buffer)
        return;
    SetStatusRecordInt(buffer, 0, IsActivate() ? 1 : 0);
    for (int i = 1; i < SAVE_SIZE / 4; ++i)
        SetStatusRecordInt(buffer, i, 0);
}

void CActor_FireBarrel::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    // A record saved inactive changes nothing: the barrel keeps its present state, way points and
    // active flag.
    if (StatusRecordInt(buffer, 0) == 0)
        return;
    if (!IsActivate())
        AddNodeToScene();
    TakeWayPointsFromRecord();
    SetParam(positionOf(m_pCurWayPoint), positionOf(m_pNextWayPoint), kSegmentSpeed);
    SetActive(true);
    SetVisiable(false);
    UpdateRotateAndPosition();
}
