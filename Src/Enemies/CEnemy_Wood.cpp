/*
 * Sets up a plant enemy and gives its states their speeds and death flight, while the enemy brain
 * made in InitEx is left to choose its actions. A kill passes through SetEnemyState, which
 * prepares the flight and starts the trail; Update then adds points to that trail for as long as
 * m_pDieTrail is set.
 */
#include "CEnemy_Wood.h"

#include "CEnemyAI.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::vector3df;

CEnemy_Wood::~CEnemy_Wood()
{
    // The trail is told to fade and let go, not deleted here, so it can outlast the plant.
    if (m_pDieTrail)
        m_pDieTrail->m_bFadeOut = true;
    m_pDieTrail = nullptr;
}

void CEnemy_Wood::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_Wood::Init() { LoadModelWithFirstAnimator("Actors/enemy_plant.bdae"); }

void CEnemy_Wood::InitEx()
{
    UpdateRotateAndPosition();
    // The starting place and heading become home, so they must be final before this runs.
    m_nTargetRotY = m_nHomeRotY = m_nRotY;
    m_vHomePos = m_vPosition;
    SetEnemyAI(ENEMY_AI_NORMAL);
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, m_bTempActor ? 1 : 0);
    RegisterBody(200, 400, 200);
    LoadShadow();
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

void CEnemy_Wood::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithFlightAndBody(InDeathFlight());
}

void CEnemy_Wood::Update()
{
    CActor_Enemy::Update();
    if (m_pDieTrail)
        AddDieTrailPoint(m_pDieTrail);
}

int CEnemy_Wood::CheckAttackTo(CActorBase* target) { return target && target->GetBeAttackBox() ? 0 : -1; }

void CEnemy_Wood::AddDieFlyingEffect() { StartDieTrail("sfx/white_trace.tga"); }

void CEnemy_Wood::SetEnemyState(int state, int arg)
{
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    switch (state) {
    case ENEMY_STATE_IDLE:
    case ENEMY_STATE_WALK:
    case ENEMY_STATE_ATTACK:
    case ENEMY_STATE_TURN: m_nSpeed = 0; break;
    case ENEMY_STATE_TURN_HOME:
        m_nPatrolPhase = 0;
        m_nSpeed = 0;
        break;
    case ENEMY_STATE_HURT:
    case ENEMY_STATE_RUN_TO: FaceToHero(); break;
    case ENEMY_STATE_PRE_DIE:
        FaceToHero();
        m_fFlyHeight = m_vPosition.Y;
        m_fFlySpeed = 25.0f;
        // The nested call makes PRE_DIE the previous state and leaves DIE as the current one. The
        // height and speed set above stay in use, as argument 1 does not replace them.
        SetEnemyState(ENEMY_STATE_DIE, 1);
        break;
    case ENEMY_STATE_DIE:
        BeginDeathFlight(arg);
        if (!m_bDieTrailOn)
            AddDieFlyingEffect();
        // These values come after BeginDeathFlight so that they have the last word. From Y = 100,
        // argument 1 after PRE_DIE has a flight height of 100, while argument 3 sets 400 and
        // starts at its top speed of 50.
        if (arg == 1) {
            m_nSpeed = -60;
            m_fFlyMaxSpeed = 50.0f;
            m_bClipWhenDead = false;
        } else if (arg == 3) {
            FaceToHero();
            m_nSpeed = -48;
            m_fFlySpeed = 50.0f;
            m_fFlyMaxSpeed = 50.0f;
            m_bClipWhenDead = false;
            m_fFlyHeight = m_vPosition.Y + 300.0f;
        } else if (arg == 4) {
            m_nSpeed = 0;
        }
        break;
    case ENEMY_STATE_DISAPPEAR:
        UnregisterBody();
        StopDieTrail();
        m_bDieCollide = false;
        break;
    default: break;
    }
}
