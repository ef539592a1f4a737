/*
 * Waits in STATE_IDLE until the hero is within the trigger distance, then crashes once and throws
 * small carriages at a way point. Update runs state, thrower and attack in that order, so the
 * first throw falls in the frame of the crash. The thrower has its own counters and goes on after
 * the crash animation has ended. Nothing runs while the carriage is hidden.
 */
#include "CActor_CrashCarriage.h"

#include "CAIManager.h"
#include "CActor_CarriageWheel.h"
#include "CActor_Hero.h"
#include "CGameObjects.h"
#include "CRandom.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SaturatingMath.h"

#include <cmath>

using zoz::core::vector3df;

void CActor_CrashCarriage::Initialize()
{
    CActorBase::Initialize();
    // A percentage: 150 gives 1.5, and with it a body of 300 by 900 by 300.
    m_fScale = PROPERTY_GET(2) / 100.0f;
    m_nTriggerDistance = PROPERTY_GET(1);
    m_nWheelCount = PROPERTY_GET(3);
    m_nThrowInterval = PROPERTY_GET(4);
    m_nWheelKind = PROPERTY_GET(5);
    if (CGameObject_WayPoint* wp = WayPointOf(this, m_nWayPoint))
        m_vTarget = WayPointPosition(wp);
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/carriage_anim.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    AddNodeToScene();
    props::AddBoxBody(this, m_vPosition, 200.0f * m_fScale, 600.0f * m_fScale, 200.0f * m_fScale, BODY_FLAGS_SOLID);
    EnterState(STATE_IDLE);
}

void CActor_CrashCarriage::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE: SetCurrentAnimation(0, true); break;
    case STATE_CRASHING:
        m_bThrowing = true;
        m_vThrowTarget = m_vTarget;
        m_nThrown = 0;
        m_nThrowTotal = m_nWheelCount;
        // Starting the timer at the full interval makes the first throw due at once rather than
        // one interval later.
        m_nInterval = m_nTimer = PROPERTY_GET(4);
        SetCurrentAnimation(1, false);
        props::PlaySound(CRandom::Random(0, 100) <= 49 ? 367 : 368);
        break;
    case STATE_CRASHED: SetCurrentAnimation(2, true); break;
    default: break;
    }
}

zoz::core::aabbox3df* CActor_CrashCarriage::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    // The box is rebuilt in a member on each call, so the returned pointer shows the latest body
    // position just until the body moves again.
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, 50.0f);
    return &m_AttackBox;
}

void CActor_CrashCarriage::UpdateState()
{
    if (m_nState == STATE_IDLE) {
        CActor_Hero* hero = HeroOf(this);
        if (!hero)
            return;
        // Measured on the ground plane; a difference in height does not count.
        const float dx = m_vPosition.X - hero->m_vPosition.X, dz = m_vPosition.Z - hero->m_vPosition.Z;
        if (std::sqrt(dx * dx + dz * dz) < (float)m_nTriggerDistance)
            EnterState(STATE_CRASHING);
    } else if (m_nState == STATE_CRASHING && IsAnimationEnd()) {
        EnterState(STATE_CRASHED);
    }
}

void CActor_CrashCarriage::UpdateEmitter()
{
    if (!m_bThrowing || m_nThrown >= m_nThrowTotal)
        return;
    m_nTimer = FloatToInt((double)m_nTimer + m_fFrameTime);
    if (m_nTimer < m_nInterval)
        return;
    if (CActor_CarriageWheel* wheel = CActor_CarriageWheel::CreateTempWheel(m_pGame)) {
        wheel->SetType(m_nWheelKind == 1 ? CActor_CarriageWheel::TYPE_THROWN : CActor_CarriageWheel::TYPE_ROLLING);
        vector3df start = m_vPosition + vector3df(0.0f, 200.0f, 0.0f);
        wheel->InitForCreate(start, m_vThrowTarget, m_fScale);
    }
    // Counted even when no wheel could be created, so a failed throw is not made up for. The timer
    // restarts from zero and drops any excess, which allows one throw a frame at most.
    ++m_nThrown;
    m_nTimer = 0;
}

void CActor_CrashCarriage::UpdateAttack()
{
    // The hero is not asked whether he can be hit.
    if (zoz::core::aabbox3df* box = GetAttackBox())
        HitHeroIfTouching(HeroOf(this), *box, this, -1, 6, 10);
}

void CActor_CrashCarriage::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    UpdateState();
    UpdateEmitter();
    UpdateAttack();
    UpdateRotateAndPosition();
}
