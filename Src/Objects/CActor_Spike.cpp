/*
 * Breaks in two steps: BeAttacked only adds the effect and marks the state, and Update later takes
 * body and node away, so nothing is removed in the middle of an attack. UpdateAttack measures the
 * hero by distances from the position, not by the attack box. Load brings a broken trap back by
 * adding the node again and clearing the destroyed mark.
 */
#include "CActor_Spike.h"

#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

void CActor_Spike::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/spike2.bdae");
    AddNodeToScene();
    UpdateRotateAndPosition();
    m_nDestoryState = DESTROY_ACTOR_STATE_NORMAL;
    m_nHP = PROPERTY_GET(0);
    m_fScale = PROPERTY_GET(1) / 100.0f;
    if (m_fScale != 0.0f && m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    props::AddBoxBody(this, m_vPosition, 700.0f * m_fScale, 180.0f * m_fScale, 70.0f * m_fScale, BODY_FLAGS_SOLID);
    // The UpdateRotateAndPosition above ran before there was a body, so the new body is aligned
    // here.
    FollowBody(this);
    m_vAxis = m_vDirectionPoint - m_vPosition;
    m_vAxis.normalize();
}

bool CActor_Spike::BeAttacked(ATTACK_PARAM* attack)
{
    if (!props::LoseHitPoints(m_nHP, attack->damage))
        return false;
    AddDestoryEffect();
    m_nDestoryState = DESTROY_ACTOR_STATE_DESTROYED;
    return true;
}

zoz::core::aabbox3df* CActor_Spike::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, -50.0f);
    return &m_AttackBox;
}

zoz::core::aabbox3df* CActor_Spike::GetBeAttackBox() { return GetAttackBox(); }

void CActor_Spike::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CActor_Spike::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero || hero->groundActor == this || m_nDestoryState == DESTROY_ACTOR_STATE_DESTROYED)
        return;
    const vector3df v = hero->curPosition - m_vPosition;
    if (v.getLength() >= 820.0f)
        return;
    // The casts cut towards zero, so the limits are under 200 to either side along m_vAxis and
    // under 90 in height; across the axis only the 820 above counts. At 199.9 the hero is still
    // hit, at 200 he is not.
    if (std::abs((int)v.dotProduct(m_vAxis)) > 199 || (int)v.Y > 89)
        return;
    props::HitHero(hero, this, 0, 10);
    props::HitSelf(this, 9, 100);
}

void CActor_Spike::Update()
{
    UpdateForCameraClip();
    if (m_nDestoryState == DESTROY_ACTOR_STATE_DESTROYED) {
        SetVisiable(false);
        SetActive(false);
        RemoveBody(this);
        RemoveSceneNode();
    }
    UpdateAttack();
    UpdateRotateAndPosition();
}

void CActor_Spike::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // With no buffer only the size is given, so a caller can ask for it first.
    if (!buffer)
        return;
    SetStatusRecordActiveAndPosition(buffer, this);
}

void CActor_Spike::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    const vector3df at(StatusRecordFloat(buffer, 1), StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3));
    // A position that is no number places the trap nowhere, and no hero is
    // ever measured against it: the record is refused.
    if (std::isnan(at.X) || std::isnan(at.Y) || std::isnan(at.Z)) {
        *size = -1;
        return;
    }
    if (StatusRecordInt(buffer, 0) == 0 || IsActivate())
        return;
    // Update removed the node when the trap broke, so it has to go back into the scene. Hidden and
    // out of view are set together so that the two agree.
    m_bInView = 0;
    AddNodeToScene();
    m_nDestoryState = DESTROY_ACTOR_STATE_NORMAL;
    SetActive(true);
    SetVisiable(false);
    m_vPosition = at;
    UpdateRotateAndPosition();
}
