/*
 * Walks a chain of way points from Wait through Turn and Walk, and is thrown up by a hit until it
 * lands and is defeated. Turn faces along the current segment and Walk moves over it, so the way
 * points and SetParam must be set before Turn is entered. Thrown serves twice: m_fFlySpeed is
 * nonzero on the way up and zero after landing, and both RiseAndFall and UpdateRotateAndPosition
 * tell the cases apart by it. Load puts a saved porter back to Wait.
 */
#include "CEnemy_FixedPorter.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CGameObjects.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "SaturatingMath.h"

#include <algorithm>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/porter.bdae";
enum { CLIP_WALK = 0, CLIP_THROWN = 1 };

} // namespace

CEnemy_FixedPorter::CEnemy_FixedPorter() = default;

void CEnemy_FixedPorter::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_FixedPorter::Init()
{
    LoadModel(kModel);
    LoadShadow();
    m_nTriggerDistance = Property(5);
    m_nWalkSpeed = Property(7);
    m_fScale = (float)Property(6) / 100.0f;
    m_vHomePos = m_vPosition;
    if (m_pSceneNode && m_fScale != 0.0f)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    // Without a segment the porter walks on the spot where it stands.
    m_vSegStart = m_vSegEnd = m_vSegPoint = m_vPosition;
    m_vSegStep = vector3df();
    m_fSegLength = m_fSegCovered = 0.0f;
    // Both must be known before SetParam, which takes the segment from them and ignores the points
    // it is given; without both it stores the speed alone.
    m_pCurWayPoint = WayPointOf(this, m_nWayPoint);
    m_pNextWayPoint = m_pCurWayPoint ? m_pCurWayPoint->GetLinkWayPoint() : nullptr;
    SetParam(m_pCurWayPoint ? WayPointPosition(m_pCurWayPoint) : m_vPosition,
             m_pNextWayPoint ? WayPointPosition(m_pNextWayPoint) : m_vPosition, (float)m_nWalkSpeed);
    EnterState(Wait);
}

void CEnemy_FixedPorter::InitEx() { RegisterBody(200.0f, 400.0f, 200.0f); }

void CEnemy_FixedPorter::SetParam(vector3df, vector3df, float speed)
{
    m_fSegSpeed = speed;
    if (!m_pCurWayPoint || !m_pNextWayPoint)
        return;
    m_vSegStart = WayPointPosition(m_pCurWayPoint);
    m_vSegEnd = WayPointPosition(m_pNextWayPoint);
    m_vSegPoint = m_vSegStart;
    m_fSegLength = (m_vSegEnd - m_vSegStart).getLength();
    m_vSegStep = UnitOrZero(m_vSegEnd - m_vSegStart) * speed;
    m_fSegCovered = 0.0f;
}

bool CEnemy_FixedPorter::UpdatePos()
{
    // The step is meant for a frame time of 66.6667: at speed 30 a frame of 33.33 moves 15 units.
    m_vSegPoint += m_vSegStep * (m_fFrameTime / 66.6667f);
    m_fSegCovered = (m_vSegPoint - m_vSegStart).getLength();
    if (m_fSegCovered >= m_fSegLength) {
        m_vSegPoint = m_vSegEnd;
        return true;
    }
    return false;
}

aabbox3df* CEnemy_FixedPorter::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-200, -100, -200), m_vPosition + vector3df(200, 600, 200));
    return &m_AttackBox;
}

bool CEnemy_FixedPorter::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    PROPERTY_SET(0, SaturatingSub(Property(0), hit->damage));
    // Set before Thrown is entered: with a speed of zero that state would take the porter for
    // landed.
    m_fFlyMaxSpeed = 100.0f;
    m_fFlySpeed = 50.0f;
    EnterState(Thrown);
    return true;
}

void CEnemy_FixedPorter::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    switch (state) {
    case Wait:
    case Walk: PlayClip(CLIP_WALK, true); break;
    case Turn:
        m_nTargetRotY = CVectorHelper::DegreeFromCoordinate(m_vSegEnd.X - m_vSegStart.X, m_vSegEnd.Z - m_vSegStart.Z);
        PlayClip(CLIP_WALK, true);
        break;
    case Thrown:
        m_nEnemyState = ENEMY_STATE_DIE;
        // Landing enters Thrown a second time, so this call is repeated with the body already
        // removed.
        RemoveBody(this);
        PlayClip(CLIP_THROWN, true);
        break;
    case Defeated:
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        SetVisiable(false);
        SetActive(false);
        RemoveSceneNode();
        DefeatDie();
        break;
    default: break;
    }
}

void CEnemy_FixedPorter::RiseAndFall()
{
    const float f = GetCurFrameUseTimeScaleFactor();
    CActor_Hero* hero = Hero();
    if (m_nState == Thrown) {
        if (m_fFlySpeed != 0.0f) {
            // At a time factor of 1 the height gains 50, 60, 70 and so on, until the speed stops
            // at 100.
            m_fFlyHeight += m_fFlySpeed * f;
            m_fFlySpeed = std::min(m_fFlySpeed + 10.0f * f, m_fFlyMaxSpeed);
            if (m_fFlyHeight - m_vPosition.Y > 800.0f || HeroDistance() > 800.0f) {
                EnterState(Falling);
                m_fFlySpeed = -10.0f * f;
            }
        } else if (IsAnimationEnd()) {
            m_nSpeed = 0;
            EnterState(Defeated);
        }
        (void)hero;
        return;
    }
    // Falling.
    m_fFlyHeight += m_fFlySpeed * f;
    // The fall gains 20 for each unit of the time factor and is held at −4 × 100 = −400.
    m_fFlySpeed = std::max(m_fFlySpeed - 20.0f * f, -4.0f * m_fFlyMaxSpeed);
    if (m_fFlyHeight <= m_fGroundHeight) {
        // Zero before Thrown is entered again: this selects the branch that waits for the clip to
        // end and then goes to Defeated.
        m_fFlySpeed = 0.0f;
        EnterState(Thrown);
    }
}

void CEnemy_FixedPorter::UpdateState()
{
    switch (m_nState) {
    case Wait:
        if (HeroDistance() < (float)m_nTriggerDistance)
            EnterState(Turn);
        break;
    case Walk:
        if (UpdatePos()) {
            m_vPosition = m_vSegPoint;
            // At the end of an open chain there is no next way point: the
            // porter stays on the last point.
            if (m_pNextWayPoint) {
                // On a chain A, B, C the porter reaching B gets the segment B to C. Reaching C it
                // has no next point and keeps that segment, and UpdatePos sets it back on C in
                // each later update.
                m_pCurWayPoint = m_pNextWayPoint;
                m_pNextWayPoint = m_pCurWayPoint->GetLinkWayPoint();
                if (m_pNextWayPoint) {
                    SetParam(m_vSegStart, m_vSegEnd, (float)m_nWalkSpeed);
                    EnterState(Turn);
                }
            }
        } else {
            m_vPosition = m_vSegPoint;
        }
        // Tested in this state only. It comes after the way point step, so the throw that HitSelf
        // brings replaces a Turn just entered.
        if (HitHeroOnContact(GetAttackBox(), 0, 10))
            HitSelf(0, 10);
        break;
    case Turn:
        StickRotationAngleToTarget(1024);
        // Masked to 16 bits so that equal facings match a full turn apart: 65536 and 0 both give
        // 0.
        if (IsAnimationEnd() && (m_nRotY & 0xFFFF) == (m_nTargetRotY & 0xFFFF))
            EnterState(Walk);
        break;
    case Thrown:
    case Falling: RiseAndFall(); break;
    default: break;
    }
}

void CEnemy_FixedPorter::Update()
{
    // Defeated hides the porter, which stops everything here but the clip test.
    if (IsVisiable()) {
        CActor_Enemy::Update();
        UpdateState();
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}

void CEnemy_FixedPorter::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    if ((m_nState == Thrown || m_nState == Falling) && m_fFlySpeed != 0.0f) {
        if (m_pSceneNode)
            m_pSceneNode->setPosition(m_vPosition + vector3df(0.0f, m_fFlyHeight, 0.0f));
        return;
    }
    FollowBody(this);
}

void CEnemy_FixedPorter::Save(void* buffer, int* size)
{
    // Written even without a buffer, so a caller can ask for the size alone.
    if (size)
        *size = SAVE_SIZE;
    if (!buffer)
        return;
    SetStatusRecordInt(buffer, 0, 0);
    SetStatusRecordFloat(buffer, 1, m_vPosition.X);
    SetStatusRecordFloat(buffer, 2, m_vPosition.Y);
    SetStatusRecordFloat(buffer, 3, m_vPosition.Z);
    SetStatusRecordInt(buffer, 4, m_pCurWayPoint ? m_pCurWayPoint->m_nID : -1);
    SetStatusRecordInt(buffer, 5, m_pNextWayPoint ? m_pNextWayPoint->m_nID : -1);
}

void CEnemy_FixedPorter::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    const vector3df at(StatusRecordFloat(buffer, 1), StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3));
    // A porter restored nowhere: the record is refused.
    if (!IsFinitePoint(at)) {
        *size = -1;
        return;
    }
    m_vPosition = m_vPrevPosition = at;
    // Ids out of the stage's range find no way point.
    m_pCurWayPoint = WayPointOf(this, StatusRecordInt(buffer, 4));
    m_pNextWayPoint = WayPointOf(this, StatusRecordInt(buffer, 5));
    if (m_pNextWayPoint)
        SetParam(m_vSegStart, m_vSegEnd, (float)m_nWalkSpeed);
    // What the last throw left.
    m_nEnemyState = 0;
    // Cleared before UpdateRotateAndPosition below: the state may still be Thrown or Falling
    // there, and a nonzero speed would draw the node in the air.
    m_fFlySpeed = 0.0f;
    m_fFlyHeight = 0.0f;
    // Tested before SetActive(true) below, which would hide that Defeated had taken the node out
    // of the scene.
    if (!IsActivate() && m_pSceneNode) {
        AddNodeToScene();
        if (m_pShadowNode)
            m_pSceneNode->addChild(m_pShadowNode);
    }
    SetActive(true);
    SetVisiable(true);
    UpdateRotateAndPosition();
    EnterState(Wait);
}
