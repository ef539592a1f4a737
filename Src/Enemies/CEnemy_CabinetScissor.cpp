/*
 * Flies a thrown actor along a straight line with a parabola added to its height. InitForTemp
 * stores the line through SetParam and enters Fly; UpdateState then has UpdatePos advance the
 * point, copies the raised position to m_vPosition and tests the ground there, before Update tests
 * the hero. Entering Gone hides the actor and removes its node. InitForTemp has to follow Init,
 * which loads the model and leaves the state at Wait, where nothing moves.
 */
#include "CEnemy_CabinetScissor.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CAIManager.h"
#include "ISceneNode.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/scissors.bdae";
const int kScissorId = 9981;
// Factor of the parabola, not its peak: at u = 0.5 the raise is −500 + 1000 = 500, a quarter of
// this.
const float kArcHeight = 2000.0f;

} // namespace

CEnemy_CabinetScissor* CEnemy_CabinetScissor::CreateTempActor(CGame* game)
{
    return dynamic_cast<CEnemy_CabinetScissor*>(SpawnTempActor(game, kScissorId));
}

void CEnemy_CabinetScissor::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_CabinetScissor::Init()
{
    LoadModel(kModel);
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(0.05f, 0.05f, 0.05f));
    EnterState(Wait);
}

void CEnemy_CabinetScissor::InitForTemp(vector3df start, vector3df end, float speed)
{
    m_vStart = start;
    m_vEnd = end;
    // Truncated before SetParam sees it, so 45.9 flies as 45 units an update.
    m_nSpeed = (int)speed;
    SetParam(start, end, (float)m_nSpeed);
    m_vPosition = m_vPrevPosition = m_vArcPosition = start;
    if (m_pSceneNode) {
        m_pSceneNode->setPosition(start);
        // Turns the model's Y axis into the line of flight. UpdateRotateAndPosition moves the node
        // without turning it, so this holds for the whole flight.
        m_pSceneNode->setRotation(RotationFromTo(vector3df(0.0f, 1.0f, 0.0f), UnitOrZero(end - start)));
    }
    SetVisiable(true);
    EnterState(Fly);
}

void CEnemy_CabinetScissor::SetParam(vector3df start, vector3df end, float speed)
{
    m_vPathStart = m_vPathPoint = start;
    m_vPathEnd = end;
    m_fPathSpeed = speed;
    m_fPathLength = (end - start).getLength();
    m_vPathStep = UnitOrZero(end - start) * speed;
    m_fPathCovered = 0.0f;
}

bool CEnemy_CabinetScissor::UpdatePos()
{
    m_vPathPoint += m_vPathStep;
    const float d = (m_vPathPoint - m_vPathStart).getLength();
    m_fPathCovered = d;
    m_vArcPosition = m_vPathPoint;
    // A line of no length has no arc over it.
    if (m_fPathLength > 0.0f) {
        const float u = d / m_fPathLength;
        const double raise = -kArcHeight * u * u + kArcHeight * u;
        // Casting a float beyond the range of int is undefined, so such a raise is left out.
        if (std::isfinite(raise) && std::fabs(raise) < 2.0e9)
            m_vArcPosition.Y += (float)(int)raise;
    }
    // The point is not stopped at the end. Past it the raise turns negative (u = 1.5 gives −4500 +
    // 3000 = −1500), which bends the flight down to the ground.
    return d >= m_fPathLength;
}

aabbox3df* CEnemy_CabinetScissor::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition - vector3df(50, 50, 50), m_vPosition + vector3df(50, 50, 50));
    return &m_AttackBox;
}

aabbox3df* CEnemy_CabinetScissor::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-200, -100, -200), m_vPosition + vector3df(200, 150, 200));
    return &m_BeAttackBox;
}

bool CEnemy_CabinetScissor::BeAttacked(ATTACK_PARAM*)
{
    EnterState(Hit);
    return true;
}

void CEnemy_CabinetScissor::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    switch (state) {
    case Wait:
    case Fly: PlayClip(0, true); break;
    case Gone:
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        SetVisiable(false);
        SetActive(false);
        RemoveSceneNode();
        break;
    default: break;
    }
}

void CEnemy_CabinetScissor::UpdateState()
{
    if (m_nState != Fly)
        return;
    const bool ended = UpdatePos();
    m_vPosition = m_vArcPosition;
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    float ground = 0.0f;
    const bool found = bg && bg->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &ground, nullptr, nullptr, nullptr, 0);
    // No height under the point, or no background to ask, counts as leaving the stage.
    if (!found || m_vPosition.Y <= ground) {
        EnterState(Gone);
        return;
    }
    if (ended && HeroDistance() > 2000.0f)
        EnterState(Gone);
}

void CEnemy_CabinetScissor::Update()
{
    CActor_Enemy::Update();
    UpdateState();
    CActor_Hero* hero = Hero();
    if (hero && hero->groundActor != this && HitHeroOnContact(GetAttackBox(), 0, 10))
        EnterState(Gone);
    UpdateRotateAndPosition();
    UpdateForCameraClip();
}

void CEnemy_CabinetScissor::UpdateRotateAndPosition()
{
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}
