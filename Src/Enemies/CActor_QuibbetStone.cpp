/*
 * Rolls a boulder along a chain of way points one leg at a time and breaks it when it touches a
 * living hero. SetLeg turns two way point ids into a leg and passes its end points to the motion;
 * UpdatePos then advances m_vParamPos, which UpdateState copies into the position. Breaking swaps
 * the stone for a separate burst model, shown for a fixed time before the actor is deactivated.
 * The leg's ids are kept beside its pointers so that Save can store them and Load can find the way
 * points again.
 */
#include "CActor_QuibbetStone.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CGameObjects.h"
#include "CSpecialFXManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "PropSupport.h"
#include "os.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kShatterSound = 364;
const unsigned kShatterTime = 500;
// A second contact test is made while the hero is this close.
const float kNearHero = 500.0f;
const int kDamage = 10;

unsigned now() { return zoz::os::Timer::getRealTime(); }

} // namespace

// The burst model hangs from the scene root, not from the stone, so it is released separately.
CActor_QuibbetStone::~CActor_QuibbetStone() { props::ReleaseNode(m_pBurstNode); }

void CActor_QuibbetStone::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

// Ids and pointers change together: an id is -1 exactly when its pointer is null. The end is
// looked up only if the start exists, and the motion is set only for a complete leg.
void CActor_QuibbetStone::SetLeg(int startId, int endId)
{
    m_pLegStart = WayPointOf(this, startId);
    m_pLegEnd = m_pLegStart ? WayPointOf(this, endId) : nullptr;
    m_nLegStartId = m_pLegStart ? startId : -1;
    m_nLegEndId = m_pLegEnd ? endId : -1;
    if (m_pLegStart && m_pLegEnd)
        SetParam(WayPointPosition(m_pLegStart), WayPointPosition(m_pLegEnd), (float)m_nRollSpeed);
}

void CActor_QuibbetStone::FirstLeg()
{
    CGameObject_WayPoint* first = WayPointOf(this, m_nWayPoint);
    SetLeg(m_nWayPoint, first ? first->m_nNextID : -1);
    // Without a way point the boulder rests where its record placed it.
    if (m_pLegStart)
        m_vPosition = m_vStartPoint = WayPointPosition(m_pLegStart);
    else
        m_vStartPoint = m_vPosition;
}

void CActor_QuibbetStone::Init()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/roll_stone_1.bdae");
    AddNodeToScene();
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(0.5f, 0.5f, 0.5f));
    // Has to be read before FirstLeg, since SetLeg passes the speed on to the motion.
    m_nRollSpeed = PROPERTY_GET(2);
    FirstLeg();
    EnterState(STATE_REST);
    // The guard lets Init run again without loading a second burst model.
    if (!m_pBurstNode) {
        m_pBurstNode = LoadActorScene("Actors/barrel_effect.bdae");
        if (m_pBurstNode) {
            m_pBurstTimeline = props::FirstTimeline(m_pBurstNode);
            if (m_pBurstTimeline) {
                m_pBurstTimeline->jumpTo(0);
                // As the burst loops, kShatterTime and not the animation's length decides how long
                // it is seen.
                m_pBurstTimeline->setLoop(true);
            }
            props::AddToSceneRoot(m_pBurstNode);
            m_pBurstNode->setVisible(false);
        }
    }
}

void CActor_QuibbetStone::METHOD_ACTIVATE(int command)
{
    if (command != 1)
        return;
    // This puts the boulder back at the first way point, so activating it in mid-roll restarts the
    // whole path.
    FirstLeg();
    // A chain of one way point gives the boulder nowhere to roll.
    if (m_pLegEnd)
        EnterState(STATE_ROLL);
}

// The position is the middle of the base: the box reaches 400 up and nothing below. Each caller
// passes its own member, so filling one box leaves the other's pointer valid.
aabbox3df* CActor_QuibbetStone::Box(aabbox3df& box)
{
    box = aabbox3df(m_vPosition + vector3df(-150.0f, 0.0f, -200.0f), m_vPosition + vector3df(150.0f, 400.0f, 200.0f));
    return &box;
}

aabbox3df* CActor_QuibbetStone::GetBeAttackBox() { return Box(m_BeAttackBox); }

aabbox3df* CActor_QuibbetStone::GetAttackBox() { return Box(m_AttackBox); }

void CActor_QuibbetStone::SetEnemyState(int state, int)
{
    if (state == ENEMY_STATE_SCARED)
        EnterState(STATE_SCARED);
}

void CActor_QuibbetStone::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_REST: SetCurrentAnimation(0, true); break;
    case STATE_ROLL: {
        SetCurrentAnimation(1, true);
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->OpenSfxShakeScreenNew({0.0f, 0.957826f, 0.287348f, 20, 20, 0, 100, 0});
        break;
    }
    case STATE_SHATTER:
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        if (m_pBurstNode)
            m_pBurstNode->setVisible(true);
        // The actor stays active with its stone hidden, so that UpdateState can time the burst.
        m_nShatterTime = now();
        props::PlaySound(kShatterSound);
        break;
    // UpdateState has no case for this state, so the boulder stops where it is.
    case STATE_SCARED:
        m_nEnemyState = ENEMY_STATE_DIE;
        RemoveBody(this);
        SetCurrentAnimation(2, false);
        break;
    case STATE_GONE:
        if (m_pBurstNode)
            m_pBurstNode->setVisible(false);
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        SetActive(false);
        RemoveSceneNode();
        break;
    default: break;
    }
}

void CActor_QuibbetStone::UpdateState()
{
    switch (m_nState) {
    case STATE_ROLL:
        // True means the end of the leg is reached. On a chain A, B, C the leg A to B is then
        // followed by B to C.
        if (UpdatePos()) {
            m_vPosition = m_vParamPos;
            CGameObject_WayPoint* next = m_pLegEnd ? m_pLegEnd->GetLinkWayPoint() : nullptr;
            if (next) {
                SetLeg(m_nLegEndId, m_pLegEnd->m_nNextID);
            } else {
                // At the chain's end the last way point becomes a start without an end, and Save
                // writes that as -1.
                m_pLegStart = m_pLegEnd;
                m_nLegStartId = m_nLegEndId;
                m_pLegEnd = nullptr;
                m_nLegEndId = -1;
                EnterState(STATE_REST);
            }
        } else {
            m_vPosition = m_vParamPos;
        }
        UpdateAttack();
        break;
    case STATE_SHATTER:
        if (now() - m_nShatterTime > kShatterTime)
            EnterState(STATE_GONE);
        break;
    default: break;
    }
}

void CActor_QuibbetStone::UpdateAttack()
{
    // Update can test twice in one pass; once the first test has shattered the boulder, this stops
    // a second hit.
    if (m_nState == STATE_SHATTER || m_nState == STATE_GONE)
        return;
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    aabbox3df* box = GetAttackBox();
    // A dead hero doesn't break the boulder, which rolls on through him.
    if (!body || !box || !BoxesOverlap(*body, *box) || hero->m_nLife <= 0)
        return;
    ATTACK_PARAM hit;
    hit.kind = 0;
    hit.damage = kDamage;
    hit.attacker = this;
    hero->BeAttacked(&hit);
    EnterState(STATE_SHATTER);
}

void CActor_QuibbetStone::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    if (m_pBurstNode)
        m_pBurstNode->setPosition(m_vPosition);
}

void CActor_QuibbetStone::Update()
{
    // Out of view only the clip test runs, so the boulder pauses on its leg until it is seen
    // again.
    if (!IsVisiable()) {
        UpdateForCameraClip();
        return;
    }
    CActor_Enemy::Update();
    UpdateState();
    // UpdateState tests contact only while rolling; this call also makes a resting boulder hurt a
    // hero who touches it.
    if (m_fDistanceToHero < kNearHero)
        UpdateAttack();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}

void CActor_QuibbetStone::Save(void* buffer, int* size)
{
    // The size is given even without a buffer, so a caller can ask for it first.
    if (size)
        *size = RECORD_SIZE;
    if (!buffer)
        return;
    SetStatusRecordActiveAndPosition(buffer, this);
    SetStatusRecordInt(buffer, 4, m_nState);
    SetStatusRecordInt(buffer, 5, m_nLegStartId);
    SetStatusRecordInt(buffer, 6, m_pLegEnd ? m_nLegEndId : -1);
}

void CActor_QuibbetStone::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    // STATE_GONE takes the stone out of the scene, so it is put back before it is placed.
    props::AddToSceneRoot(m_pSceneNode);
    m_vPosition.set(StatusRecordFloat(buffer, 1), StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3));
    // Ids that name no way point of the stage leave the boulder without that leg.
    SetLeg(StatusRecordInt(buffer, 5), StatusRecordInt(buffer, 6));
    m_nEnemyState = 0;
    SetActive(true);
    SetVisiable(true);
    // A burst that was playing when the checkpoint was taken does not stay over the resting boulder.
    if (m_pBurstNode)
        m_pBurstNode->setVisible(false);
    UpdateRotateAndPosition();
    // Whatever state was saved, the boulder comes back at rest and needs a new activation to roll.
    EnterState(STATE_REST);
    // A load can interrupt a roll, whose screen shake would otherwise carry on over the resting
    // boulder.
    if (CSpecialFXManager* fx = EffectsOf(this)) {
        fx->SetSfxShakeScreenSwingForSustainType(0);
        fx->CloseSfxShakeScreen();
    }
}
