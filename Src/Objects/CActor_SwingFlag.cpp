/*
 * Drives three props that react when the hero touches a box. The flag and the candle holder fix
 * their boxes in world coordinates during Initialize, play a reaction and return to rest when its
 * animation ends, so they can react again. The trolley takes its box from its body each time and
 * is gone after one hit. The first two stand still while not visible; the trolley has no such
 * test.
 */
#include "CActor_SwingFlag.h"

#include "CActor_Hero.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

using zoz::core::vector3df;

namespace {

// The hero's turn when the flag brushes him.
const int kHeroTurnState = 36;
// The hero can be knocked by props (attacker kind 1).
const int kPropAttacker = 1;

} // namespace

// ---------------------------------------------------------------------------
// Swinging flag

void CActor_SwingFlag::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/flag_anim.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.7f, 1.87f, 1.7f));
    AddNodeToScene();
    // The box hangs around the model's "Dummy01", measured where the model was loaded.
    const vector3df centre = m_vPosition + props::ChildPosition(m_pSceneNode, "Dummy01");
    // The box reaches 1200 down and 700 up from the centre, 1900 in all, and stays put while the
    // flag swings.
    m_AttackBox.MinEdge = centre - vector3df(90.0f, 1200.0f, 30.0f);
    m_AttackBox.MaxEdge = centre + vector3df(90.0f, 700.0f, 30.0f);
    CActorBase::UpdateRotateAndPosition();
    m_nState = STATE_HANGING;
    SetCurrentAnimation(0, true);
}

bool CActor_SwingFlag::CheckHitHeroActor()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero || !hero->IsAttackAble(kPropAttacker) || !props::TouchesHero(hero, m_AttackBox))
        return false;
    // There is no HitHero here: the flag only puts the hero into another state.
    hero->SetState(kHeroTurnState, 0, 0);
    return true;
}

void CActor_SwingFlag::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    CActorBase::Update();
    // The hero is tested only while the flag hangs, so one swing turns him once. If he still
    // stands in the box when it ends, the next update can turn him again.
    if (m_nState == STATE_HANGING) {
        if (CheckHitHeroActor()) {
            m_nState = STATE_SWINGING;
            SetCurrentAnimation(1, false);
        }
    } else if (IsAnimationEnd()) {
        m_nState = STATE_HANGING;
        SetCurrentAnimation(0, true);
    }
    UpdateRotateAndPosition();
}

// ---------------------------------------------------------------------------
// Candle holder

void CActor_CandleHolder::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/candlestick.bdae");
    AddNodeToScene();
    props::AddBoxBody(this, m_vPosition + vector3df(0.0f, 550.0f, 0.0f), 200.0f, 100.0f, 100.0f, 3);
    const vector3df centre = m_vPosition + props::ChildPosition(m_pSceneNode, "Dummy01");
    m_AttackBox.MinEdge = centre - vector3df(160.0f, 70.0f, 50.0f);
    m_AttackBox.MaxEdge = centre + vector3df(160.0f, 140.0f, 50.0f);
    // Must follow AddBoxBody, since the yaw is given to the body only if there is one.
    UpdateRotateAndPosition();
    m_nHit = 0;
    SetCurrentAnimation(1, true);
}

void CActor_CandleHolder::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    // The yaw is turned into degrees: 8192 out of 65536 is 45.
    if (m_pPhysicsGeom)
        m_pPhysicsGeom->SetRotationY(m_nRotY * 360.0f / 65536.0f);
}

void CActor_CandleHolder::UpdateAttackActor()
{
    // Asked on every visible update, also while the reaction runs; m_nHit only tells Update to go
    // back to rest at its end.
    if (HitHeroIfTouching(HeroOf(this), m_AttackBox, this, kPropAttacker, 7, 10) == HERO_CONTACT_NONE)
        return;
    m_nHit = 1;
    SetCurrentAnimation(0, false);
}

void CActor_CandleHolder::Update()
{
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    UpdateRotateAndPosition();
    CActorBase::Update();
    UpdateAttackActor();
    if (m_nHit == 1 && IsAnimationEnd()) {
        m_nHit = 0;
        SetCurrentAnimation(1, true);
    }
}

// ---------------------------------------------------------------------------
// Trolley

void CActor_Trolley::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/obj_forest_cart.bdae");
    AddNodeToScene();
    props::AddBoxBody(this, m_vPosition, 250.0f, 250.0f, 250.0f, 3);
    UpdateRotateAndPosition();
}

void CActor_Trolley::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (m_pPhysicsGeom)
        m_pPhysicsGeom->SetRotationY(m_nRotY * 360.0f / 65536.0f);
}

zoz::core::aabbox3df* CActor_Trolley::GetBeAttackBox()
{
    // CheckHit takes null as nothing to hit with, as when the body is gone.
    if (!m_pPhysicsGeom)
        return nullptr;
    m_BeAttackBox = props::BodyBox(m_pPhysicsGeom, 0.0f);
    return &m_BeAttackBox;
}

void CActor_Trolley::CheckHit()
{
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df* box = GetBeAttackBox();
    if (!hero || !box || !hero->IsAttackAble(1) || !props::TouchesHero(hero, *box))
        return;
    CSpecialFXManager* fx = EffectsOf(this);
    // Effect and blow come before the removal, while the trolley still has its body and node.
    // Without an effects manager the sprite passed is null.
    PlayPoolSprite(fx ? fx->GetDestroySprite() : nullptr, CameraOf(this), m_vPosition);
    props::HitHero(hero, this, 12, 10);
    m_nHit = 1;
    SetActive(false);
    SetVisiable(false);
    RemoveBody(this);
    RemoveSceneNode();
}

void CActor_Trolley::Update()
{
    CActorBase::Update();
    // CheckHit sets m_nHit to 1, which closes this test, so later updates of a removed trolley do
    // not hit again.
    if (m_nHit == 0)
        CheckHit();
    UpdateForCameraClip();
    UpdateRotateAndPosition();
}
