/*
 * Drives a door through opening, open, closing and closed, with the end of a clip or a timer
 * ending a state. Scripts ask for a move through METHOD_ACTIVATE, which starts it or leaves a flag
 * that UpdateState picks up later. The solid bodies follow nodes of the animated model, and the
 * crush test reads its bounds from those bodies, so the hurting area moves with the stone.
 */
#include "CActor_SwitchDoor.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "DoorSupport.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cstring>

using zoz::core::vector3df;

namespace {

const int kGrindSound = 236;
const int kCrushDamage = 1000;

/// Clips of the states opening, open, closing and shut; -1 leaves the clip.
const int kClips188[4] = {3, 0, 1, 2};
// The row is m_nVariant and the column the state less one: variant 2 while closing gives row 2,
// column 2, which is clip 6.
const int kClips185[4][4] = {{-1, -1, -1, -1}, {1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};

} // namespace

CActor_SwitchDoor::~CActor_SwitchDoor()
{
    RemoveBody(this);
    if (m_pPhysicsGeom2)
        if (CTavrixPhysics* world = CollisionWorldOf(this))
            world->UnRegisterGeom(m_pPhysicsGeom2, true);
    m_pPhysicsGeom2 = nullptr;
}

void CActor_SwitchDoor::Initialize()
{
    CActorBase::Initialize();
    const bool twoWings = m_nType == 188;
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(twoWings ? "Actors/stonedoor02_anim.bdae" : "Actors/stonedoor01_anim.bdae");
    m_pDummyNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    if (twoWings) {
        m_pDummyNode2 = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy02") : nullptr;
        // The member is emptied before the second box is made and set to the first one afterwards,
        // so it ends up at the first wing whatever the second call leaves in it.
        CTavrixPhysicsGeom* first = props::AddBoxBody(this, m_vPosition, 500.0f, 1200.0f, 200.0f, BODY_FLAGS_SOLID);
        m_pPhysicsGeom = nullptr;
        m_pPhysicsGeom2 = props::AddBoxBody(this, m_vPosition, 500.0f, 1200.0f, 200.0f, BODY_FLAGS_SOLID);
        m_pPhysicsGeom = first;
    } else {
        props::AddBoxBody(this, m_vPosition, 1000.0f, 1200.0f, 200.0f, BODY_FLAGS_SOLID);
        switch (PROPERTY_GET(1)) {
        case 0: m_nVariant = 2; break;
        case 1: m_nVariant = 3; break;
        case 2: m_nVariant = 1; break;
        default: m_nVariant = 0; break;
        }
    }
    AddNodeToScene();
    m_nCloseTimer = 0;
    m_nCloseDelay = -1;
    UpdateRotateAndPosition();
    EnterState(STATE_CLOSED);
}

void CActor_SwitchDoor::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    doors::FollowNode(this, m_pPhysicsGeom, m_pDummyNode);
    doors::FollowNode(this, m_pPhysicsGeom2, m_pDummyNode2);
}

zoz::core::aabbox3df* CActor_SwitchDoor::GetAttackBox()
{
    return doors::BodyBounds(m_pPhysicsGeom, m_AttackBox) ? &m_AttackBox : nullptr;
}

void CActor_SwitchDoor::EnterState(int state)
{
    m_nState = state;
    m_nCloseTimer = 0;
    // The state less one indexes the clip tables, so a state outside 1 to 4 must not reach them.
    if (state >= STATE_OPENING && state <= STATE_CLOSED) {
        const int clip = m_nType == 188 ? kClips188[state - 1] : kClips185[m_nVariant][state - 1];
        if (clip >= 0)
            SetCurrentAnimation(clip, false);
    }
    if (state == STATE_OPENING || state == STATE_CLOSING)
        props::PlaySound(kGrindSound, true);
    else
        props::StopSound(kGrindSound);
}

void CActor_SwitchDoor::METHOD_ACTIVATE(int on)
{
    if (on == 1) {
        if (m_nState == STATE_CLOSED)
            EnterState(STATE_OPENING);
        else if (m_nState == STATE_CLOSING)
            m_bReopen = true;
    }
    // Taken in any state, but the wait runs while the door is open. Arming again during the wait
    // keeps the time already counted: after 2000 ms a new delay of 1500 closes the door at the
    // next update.
    if (on > 10) {
        m_nCloseDelay = on;
        m_bCloseArmed = true;
    }
}

void CActor_SwitchDoor::UpdateState()
{
    switch (m_nState) {
    case STATE_OPENING:
        if (IsAnimationEnd())
            EnterState(STATE_OPEN);
        break;
    case STATE_OPEN:
        if (m_bCloseArmed) {
            m_nCloseTimer += (int)m_fFrameTime;
            if (m_nCloseTimer >= m_nCloseDelay) {
                EnterState(STATE_CLOSING);
                // The close is used up, so a door opened again stays open until a script arms
                // another.
                m_bCloseArmed = false;
            }
        }
        break;
    case STATE_CLOSING:
        if (IsAnimationEnd())
            EnterState(STATE_CLOSED);
        break;
    case STATE_CLOSED:
        // A request made during the closing is served here, once the door is fully shut, so the
        // closing clip is not cut short.
        if (m_bReopen) {
            EnterState(STATE_OPENING);
            m_bReopen = false;
        }
        break;
    default: break;
    }
}

// Tests the hero's position as a single point, so a body box that merely overlaps the stone is not
// crushed. A missing body or hero ends it quietly.
void CActor_SwitchDoor::CrushInside(const CTavrixPhysicsGeom* body)
{
    CActor_Hero* hero = HeroOf(this);
    zoz::core::aabbox3df box;
    if (!hero || !doors::BodyBounds(body, box) || !hero->IsAttackAble(0) || !hero->GetBeAttackBox())
        return;
    if (!box.isPointInside(hero->m_vPosition))
        return;
    props::HitHero(hero, this, 0, kCrushDamage);
}

void CActor_SwitchDoor::UpdateAttack()
{
    if (m_nState != STATE_CLOSING)
        return;
    CrushInside(m_pPhysicsGeom);
    if (m_nType == 188)
        CrushInside(m_pPhysicsGeom2);
}

void CActor_SwitchDoor::Update()
{
    // While the door is hidden nothing below runs, so its state and its close timer stand still.
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    UpdateState();
    // Comes before the bodies are moved, so the crush uses the bounds left by the previous update.
    UpdateAttack();
    UpdateRotateAndPosition();
}

void CActor_SwitchDoor::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // A null buffer asks for the size alone, which is already set.
    if (!buffer)
        return;
    SetStatusRecordInt(m_SaveRecord, 1, m_nState);
    std::memcpy(buffer, m_SaveRecord, SAVE_SIZE);
}

void CActor_SwitchDoor::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    std::memcpy(m_SaveRecord, buffer, SAVE_SIZE);
    if (StatusRecordInt(m_SaveRecord, 1) != STATE_CLOSED)
        return;
    // No close is waiting on a restored door: the delay is gone, and an
    // armed close left over would shut the door the moment it opens.
    m_nCloseTimer = 0;
    m_nCloseDelay = -1;
    m_bCloseArmed = false;
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    EnterState(STATE_CLOSED);
}
