/*
 * Moves a statue by outside pushes and runs a switch that asks the actors manager whether anything
 * presses it. BePushMove changes only the position, and the statue's next Update carries node and
 * body there. The switch runs its scripts on entering a moving state, so each press gives one
 * activation and then one deactivation.
 */
#include "CActor_StautePush.h"

#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

// ---------------------------------------------------------------------------
// Pushable statue

CActor_StautePush::CActor_StautePush() { m_nChestKind = 4; }

void CActor_StautePush::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/Statue_anim.bdae");
    AddNodeToScene();
    props::AddBoxBody(this, m_vPosition, 250.0f, 900.0f, 250.0f, BODY_FLAGS_SOLID);
    m_vPushNormal = m_vDirectionPoint - m_vPosition;
    m_vPushNormal.normalize();
    UpdateRotateAndPosition();
    SetCurrentAnimation(0, true);
}

vector3df CActor_StautePush::BePushMove(vector3df push)
{
    // The move runs at a fixed y of 5000, whatever the statue's own height, and only x and z are
    // read back.
    vector3df from(m_vPosition.X, 5000.0f, m_vPosition.Z);
    vector3df moved = from;
    if (m_pBackGround) {
        _TavrixIntersect_Info info;
        m_pBackGround->MoveWithSpeed(moved, push, this, 0, &info, nullptr, nullptr);
    } else {
        moved += push;
    }
    // Taken before the position is overwritten, or it would be 0. A push of 30 in x that is
    // stopped after 12 answers (12, 0, 0).
    const vector3df made(moved.X - m_vPosition.X, 0.0f, moved.Z - m_vPosition.Z);
    m_vPosition.X = moved.X;
    m_vPosition.Z = moved.Z;
    return made;
}

void CActor_StautePush::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    FollowBody(this);
}

void CActor_StautePush::Update()
{
    UpdateRotateAndPosition();
    UpdateForCameraClip();
    // Always drawn, whatever the camera test said.
    SetVisiable(true);
}

// ---------------------------------------------------------------------------
// Floor switch

CActor_SwitchTread::~CActor_SwitchTread() { props::ReleaseNode(m_pSecondNode); }

void CActor_SwitchTread::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/switch_tread2.bdae");
    AddNodeToScene();
    // The test keeps a second Initialize from loading another node over the one the destructor
    // releases.
    if (!m_pSecondNode) {
        m_pSecondNode = LoadActorScene("Actors/switch_tread.bdae");
        if (m_pSecondNode) {
            m_pSecondNode->setVisible(false);
            props::AddToSceneRoot(m_pSecondNode);
        }
    }
    // Both nodes are loaded by now, so this call can place the second along with the first.
    UpdateRotateAndPosition();
    EnterState(STATE_UP);
}

zoz::core::aabbox3df CActor_SwitchTread::GetTriggerBox()
{
    return zoz::core::aabbox3df(m_vPosition - vector3df(250.0f, 100.0f, 250.0f),
                                m_vPosition + vector3df(250.0f, 100.0f, 250.0f));
}

void CActor_SwitchTread::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_UP:
    case STATE_UP_AGAIN: SetCurrentAnimation(1, true); break;
    case STATE_GOING_DOWN:
        EVENT_ONACTIVATE();
        SetCurrentAnimation(3, false);
        props::PlaySound(355);
        break;
    case STATE_DOWN: SetCurrentAnimation(2, true); break;
    case STATE_COMING_UP:
        EVENT_ONDEACTIVATE();
        SetCurrentAnimation(0, false);
        break;
    default: break;
    }
}

// A moving state waits for its animation and does not ask about the weight. If the weight leaves
// while the switch goes down, it still reaches STATE_DOWN and turns round on a later update.
// Without a manager a raised switch stays up and a lowered one rises.
void CActor_SwitchTread::UpdateState()
{
    CActorsManager* actors = ActorsManagerOf(this);
    switch (m_nState) {
    case STATE_UP:
    case STATE_UP_AGAIN:
        if (actors && actors->CheckTriggerForSwitchTread(this))
            EnterState(STATE_GOING_DOWN);
        break;
    case STATE_GOING_DOWN:
        if (IsAnimationEnd())
            EnterState(STATE_DOWN);
        break;
    case STATE_DOWN:
        if (!actors || !actors->CheckTriggerForSwitchTread(this))
            EnterState(STATE_COMING_UP);
        break;
    case STATE_COMING_UP:
        if (IsAnimationEnd())
            EnterState(STATE_UP_AGAIN);
        break;
    default: break;
    }
}

void CActor_SwitchTread::UpdateSwitchCameraClip()
{
    if (m_bNoCameraClip)
        return;
    CGameCamera* camera = CameraOf(this);
    const bool inView = camera && camera->IsActorInView(this);
    // The nodes are touched only when the view changes, and having no camera counts as out of
    // view. The distance below is refreshed each time, except with m_bNoCameraClip, which leaves
    // before it.
    if (inView != (m_bInView != 0)) {
        SetVisiable(inView);
        if (m_pSecondNode)
            m_pSecondNode->setVisible(inView);
        m_bInView = inView ? 1 : 0;
    }
    CalculateToHeroDistance();
}

void CActor_SwitchTread::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (m_pSecondNode && m_pSceneNode) {
        m_pSecondNode->setRotation(m_pSceneNode->getRotation());
        m_pSecondNode->setPosition(m_vPosition);
    }
}

void CActor_SwitchTread::Update()
{
    // No visibility test comes first, so the switch works out of view too.
    UpdateState();
    UpdateSwitchCameraClip();
}
