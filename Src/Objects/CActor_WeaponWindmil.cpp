/*
 * Moves a whirlwind one way along a path of way points until it hits the hero or the path is done.
 * LoadModel prepares the node, InitForCreate hands path and speed to the trace component, and each
 * Update then copies the component's position into the actor and tests for a hit. The finish flag
 * in the component's state data and a successful hit both lead to End, which hides and deactivates
 * the actor.
 */
#include "CActor_WeaponWindmil.h"

#include "ActorPatterns.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

CActor_WeaponWindmil::CActor_WeaponWindmil()
    : m_LocalAttackBox(vector3df(-250, -250, -250), vector3df(250, 1000, 250))
{
    m_pTraceAI = IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr);
}

CActor_WeaponWindmil::~CActor_WeaponWindmil()
{
    delete m_pTraceAI;
    m_pTraceAI = nullptr;
}

void CActor_WeaponWindmil::LoadModel()
{
    m_bNoCameraClip = true;
    if (!m_pSceneNode) {
        m_pSceneNode = LoadActorScene("Actors/wind.bdae");
        if (m_pSceneNode)
            m_pSceneNode->setScale(vector3df(2.5f, 2.5f, 2.5f));
    }
    AddNodeToScene();
}

void CActor_WeaponWindmil::InitForTemp()
{
    LoadModel();
    SetActive(true);
}

void CActor_WeaponWindmil::Initialize()
{
    CActorBase::Initialize();
    LoadModel();
    // An idle wind neither moves nor hurts. Initialize therefore has to run before InitForCreate,
    // or it would stop a trip already started.
    m_nState = STATE_IDLE;
}

void CActor_WeaponWindmil::InitForCreate(int wayPointId, float speed)
{
    m_nFirstWayPoint = wayPointId;
    m_fSpeed = speed;
    m_nState = STATE_TRAVELLING;
    if (m_pTraceAI) {
        CActor_AIDecidedTraceMove::InitParam p;
        p.game = GameOf(this);
        // Read from the actor here, so the position must be set before this call.
        p.origin = m_vPosition;
        p.firstWayPoint = wayPointId;
        p.speed = speed;
        p.tripType = CActor_AIDecidedTraceMove::TRIP_ONE_WAY;
        m_pTraceAI->Initialize(&p);
    }
    SetCurrentAnimation(0, true);
    // The wind stands on its path's first point from the start. A trace that
    // cannot move (no path, or no forward speed) is finished at once: the wind
    // is over rather than standing still for ever.
    IAIStateData data;
    // Preset to finished, so that a wind without a trace component ends below instead of staying
    // in the travelling state.
    data.flags[0] = 1;
    if (m_pTraceAI)
        m_pTraceAI->GetAIStateData(&data);
    const auto* trace = dynamic_cast<const CActor_AIDecidedTraceMove*>(m_pTraceAI);
    if (trace && trace->HasPath())
        m_vPosition = m_vPrevPosition = data.vec(0);
    if (data.flags[0])
        End();
}

aabbox3df* CActor_WeaponWindmil::GetAttackBox()
{
    // Rebuilt from the current position at each call: at (100, 0, 100) it spans (-150, -250, -150)
    // to (350, 1000, 350).
    m_AttackBox = aabbox3df(m_LocalAttackBox.MinEdge + m_vPosition, m_LocalAttackBox.MaxEdge + m_vPosition);
    return &m_AttackBox;
}

bool CActor_WeaponWindmil::CheckForAttack()
{
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    // A hero who cannot be attacked just now counts as a miss, so the wind travels on and may
    // still hit him later.
    if (!body || !BoxesOverlap(*GetAttackBox(), *body) || !hero->IsAttackAble(0))
        return false;
    ATTACK_PARAM hit;
    hit.kind = 10;
    hit.damage = 10;
    hit.attacker = this;
    hero->BeAttacked(&hit);
    return true;
}

void CActor_WeaponWindmil::End()
{
    m_nState = STATE_ENDED;
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    SetActive(false);
}

void CActor_WeaponWindmil::UpdateState()
{
    if (m_nState != STATE_TRAVELLING || !m_pTraceAI)
        return;
    m_pTraceAI->Update((int)m_fFrameTime);
    IAIStateData data;
    m_pTraceAI->GetAIStateData(&data);
    m_vPosition = data.vec(0);
    // Tested at the new position and before the finish flag, so the last point of the path can
    // still hurt. Ending on the first hit limits a wind to one blow.
    if (CheckForAttack()) {
        End();
        return;
    }
    if (data.flags[0])
        End();
}

void CActor_WeaponWindmil::Update()
{
    UpdateState();
    CActorBase::UpdateRotateAndPosition();
    // An ended wind stays hidden for the frames the manager keeps it.
    if (m_pSceneNode)
        m_pSceneNode->setVisible(m_nState != STATE_ENDED);
}
