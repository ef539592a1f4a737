/*
 * The gate runs on its animations: a script call enters opening or slamming, and UpdateState goes
 * on to open or shut once the clip has ended. Update does the state before it places the model and
 * body, so the crush test comes ahead of this frame's placement. A saved record carries the state
 * alone and is accepted just for a door at rest.
 */
#include "CActor_PrisonDoor.h"

#include "ActorPatterns.h"
#include "CTavrixPhysicsGeom.h"
#include "DoorSupport.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cstring>

using zoz::core::vector3df;

namespace {

const int kOpenSound = 356;
const int kCrushDamage = 1000;

} // namespace

CActor_PrisonDoor::~CActor_PrisonDoor()
{
    RemoveBody(this);
    props::ReleaseNode(m_pShadowNode);
}

void CActor_PrisonDoor::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/prison_door.bdae");
    AddNodeToScene();
    if (!m_pShadowNode)
        m_pShadowNode = doors::LoadShadow();
    m_pDummyNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Dummy01") : nullptr;
    // The box starts at the actor's position; the placement call below moves it with "Dummy01", so
    // the node lookup and the body must both come before that call.
    props::AddBoxBody(this, m_vPosition, 1400.0f, 1500.0f, 180.0f, BODY_FLAGS_SOLID);
    UpdateRotateAndPosition();
    InitShadow();
    // Load tests this value: a record saved open is taken when it is 101, so Initialize has to run
    // before Load.
    m_nStartMode = PROPERTY_GET(2);
    EnterState(m_nStartMode == START_OPEN ? STATE_OPEN : STATE_SHUT);
    m_bNoCameraClip = true;
    SetActive(true);
    SetVisiable(true);
}

void CActor_PrisonDoor::InitShadow()
{
    doors::PlaceShadow(this, m_pShadowNode, vector3df(12.0f, 3.0f, 1.0f), true);
}

void CActor_PrisonDoor::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    doors::FollowNode(this, m_pPhysicsGeom, m_pDummyNode);
}

zoz::core::aabbox3df* CActor_PrisonDoor::GetAttackBox()
{
    return doors::BodyBounds(m_pPhysicsGeom, m_AttackBox) ? &m_AttackBox : nullptr;
}

void CActor_PrisonDoor::EnterState(int state)
{
    m_nState = state;
    // Clip numbers are not state numbers: STATE_SHUT is 4 but plays clip 3, while clip 4 belongs
    // to STATE_OPENING, which is 0.
    switch (state) {
    case STATE_OPENING: SetCurrentAnimation(4, false); break;
    case STATE_OPEN: SetCurrentAnimation(0, false); break;
    case STATE_SLAMMING: SetCurrentAnimation(2, false); break;
    case STATE_SHUT: SetCurrentAnimation(3, false); break;
    default: break;
    }
}

void CActor_PrisonDoor::METHOD_ACTIVATE(int on)
{
    if (on == 2) {
        EnterState(STATE_SLAMMING);
        return;
    }
    EnterState(STATE_OPENING);
    props::PlaySound(kOpenSound);
}

void CActor_PrisonDoor::UpdateState()
{
    switch (m_nState) {
    case STATE_OPENING:
        if (IsAnimationEnd())
            EnterState(STATE_OPEN);
        break;
    case STATE_SLAMMING:
        if (IsAnimationEnd()) {
            // The state changes before the event runs, so a state that the level script sets from
            // the event is not overwritten.
            EnterState(STATE_SHUT);
            EVENT_ONDEACTIVATE();
        }
        // The frame the slam ends in crushes too.
        if (zoz::core::aabbox3df* box = GetAttackBox())
            doors::CrushHero(this, *box, kCrushDamage);
        break;
    default: break;
    }
}

void CActor_PrisonDoor::Update()
{
    // The clip comes before the visibility test, so a hidden door can be shown again. While
    // hidden, a slam neither ends nor crushes.
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    CActorBase::Update();
    UpdateState();
    UpdateRotateAndPosition();
}

void CActor_PrisonDoor::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // A null buffer asks for the size alone.
    if (!buffer)
        return;
    SetStatusRecordInt(m_SaveRecord, 1, m_nState);
    std::memcpy(buffer, m_SaveRecord, SAVE_SIZE);
}

void CActor_PrisonDoor::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    std::memcpy(m_SaveRecord, buffer, SAVE_SIZE);
    const int saved = StatusRecordInt(m_SaveRecord, 1);
    // A door saved while moving (0 or 3) returns here and keeps its present state.
    if (saved != STATE_SHUT && !(saved == STATE_OPEN && m_nStartMode == START_OPEN))
        return;
    m_bInView = 0;
    SetVisiable(true);
    SetActive(true);
    EnterState(saved);
}
