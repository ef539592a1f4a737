/*
 * Flies the bat as a small state machine stepped once per Update: it hangs, patrols, chases, and
 * by way of fright dies. StartLoop must run before any step, because it sets the way points, the
 * home and the first leg that the later states rely on. While flying, m_Path supplies the
 * position, which is copied to m_vPosition and only afterwards to the scene node. Two distances
 * steer the changes of state: the hero's distance from the bat, and his distance from its home.
 */
#include "CEnemy_Bats.h"

#include "CActor_Hero.h"
#include "CGame.h"
#include "CGameObjects.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "ISceneNode.h"
#include "PickUpHelpers.h"
#include "PropSupport.h"
#include "os.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kPatrolSpeed = 35.0f;
const float kChaseSpeed = 100.0f;
// The chase aims this far above the hero's body centre, and stops this far short of it.
const float kSwoopHeight = 320.0f;
const float kSwoopShort = 100.0f;
const float kBiteReach = 500.0f;
// Milliseconds between the scare and the start of the dying animation.
const unsigned kFrightTime = 1500;
const float kScareReach = 600.0f;
const int kBatSound = 378;
const int kBiteDamage = 10;

unsigned now() { return zoz::os::Timer::getRealTime(); }

} // namespace

void CEnemy_Bats::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_Bats::StartLoop()
{
    m_pCurWayPoint = WayPointOf(this, m_nWayPoint);
    m_pNextWayPoint = m_pCurWayPoint ? m_pCurWayPoint->GetLinkWayPoint() : nullptr;
    // A bat placed without a way point hangs where its record put it.
    m_vHome = m_pCurWayPoint ? WayPointPosition(m_pCurWayPoint) : m_vPosition;
    // Without a second way point the leg starts and ends at home, so m_Path still holds a valid
    // position for PatrolStep to copy.
    m_Path.SetParam(m_vHome, m_pNextWayPoint ? WayPointPosition(m_pNextWayPoint) : m_vHome, kPatrolSpeed);
}

void CEnemy_Bats::Init()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/bianful.bdae");
    AddNodeToScene();
    // The property is a percentage: 150 gives a scale of 1.5, and 0 leaves the node's own scale
    // alone.
    m_fScale = (float)PROPERTY_GET(1) / 100.0f;
    if (m_pSceneNode && m_fScale != 0.0f)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
    m_nDetectRadius = PROPERTY_GET(2);
    m_nLeashRadius = PROPERTY_GET(3);
    StartLoop();
    EnterState(STATE_HANG);
    m_nContactInterval = 2000;
    m_nLastContactTime = 0;
}

aabbox3df* CEnemy_Bats::GetAttackBox()
{
    m_Box = aabbox3df(m_vPosition + vector3df(-200.0f, -100.0f, -200.0f),
                      m_vPosition + vector3df(200.0f, 600.0f, 200.0f));
    return &m_Box;
}

bool CEnemy_Bats::IsAttackAble(ATTACKTER_TYPE) { return m_nState != STATE_DYING; }

bool CEnemy_Bats::IsCanbeScare()
{
    if (m_nState == STATE_FRIGHTENED || m_nState == STATE_DYING)
        return false;
    return m_fDistanceToHero <= kScareReach;
}

void CEnemy_Bats::SetEnemyState(int state, int)
{
    // The current state is not tested here; IsCanbeScare is what answers no for a bat already
    // frightened or dying.
    if (state == ENEMY_STATE_SCARED)
        EnterState(STATE_FRIGHTENED);
}

void CEnemy_Bats::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_HANG: SetCurrentAnimation(0, true); break;
    case STATE_PATROL:
        // Zero means that no wait is running, so UpdateAttack starts a fresh one when it next
        // runs.
        m_nLastContactTime = 0;
        SetCurrentAnimation(0, true);
        break;
    case STATE_CHASE: SetCurrentAnimation(1, true); break;
    case STATE_FRIGHTENED:
        m_nScareStartTime = now();
        SetCurrentAnimation(3, true);
        break;
    case STATE_DYING:
        m_nEnemyState = ENEMY_STATE_DIE;
        RemoveBody(this);
        SetCurrentAnimation(2, false);
        break;
    default: break;
    }
}

void CEnemy_Bats::PatrolStep()
{
    const bool arrived = m_Path.UpdatePos();
    m_vPosition = m_Path.current;
    // At the end of an open chain the bat stays on its last point.
    if (arrived && m_pNextWayPoint) {
        // The new leg starts at the way point itself, not at the bat's position, so small
        // overshoots do not add up along the loop.
        m_pCurWayPoint = m_pNextWayPoint;
        m_pNextWayPoint = m_pCurWayPoint->GetLinkWayPoint();
        if (m_pNextWayPoint)
            m_Path.SetParam(WayPointPosition(m_pCurWayPoint), WayPointPosition(m_pNextWayPoint), kPatrolSpeed);
    }
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    // This measures the hero from home, while the test at the end of the step measures him from
    // the bat. With a radius of 800, a hero 700 from home but 900 from the bat starts a chase that
    // turns back into hanging in the same step.
    if (hero && hero->m_vPosition.getDistanceFrom(m_vHome) < (float)m_nDetectRadius) {
        EnterState(STATE_CHASE);
        const vector3df centre = body ? body->getCenter() : hero->m_vPosition;
        m_Path.SetParam(m_vPosition, centre + vector3df(0.0f, kSwoopHeight, 0.0f), kChaseSpeed);
    }
    if (m_fDistanceToHero > (float)m_nDetectRadius)
        EnterState(STATE_HANG);
}

void CEnemy_Bats::ChaseStep()
{
    m_Path.UpdatePos();
    m_vPosition = m_Path.current;
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (hero) {
        const vector3df c = body ? body->getCenter() : hero->m_vPosition;
        if (c.getDistanceFrom(m_vHome) < (float)m_nLeashRadius) {
            // The sum of the two points, as the swoop has always aimed.
            vector3df u = c + m_vPosition;
            if (u.getLength() != 0.0f)
                u.normalize();
            m_Path.SetParam(m_vPosition, c - u * kSwoopShort + vector3df(0.0f, kSwoopHeight, 0.0f), kChaseSpeed);
        } else {
            // The flight back keeps the chase speed of 100; the patrol speed of 35 returns when
            // PatrolStep sets the following leg.
            EnterState(STATE_PATROL);
            // Back towards the loop; at the end of an open chain, to its last point.
            CGameObject_WayPoint* back = m_pNextWayPoint ? m_pNextWayPoint : m_pCurWayPoint;
            m_Path.SetParam(m_vPosition, back ? WayPointPosition(back) : m_vPosition, kChaseSpeed);
        }
    }
    // This runs on every chase step, so the sound is started only when it is not already playing.
    CPellixManager* pellix = CPellixManager::GetPellix();
    if (pellix && !pellix->IsSoundPlaying(kBatSound) && IsVisiable())
        pellix->PlaySound(kBatSound, false, 0.0f);
    if (m_fDistanceToHero < kBiteReach)
        UpdateAttack();
    if (m_fDistanceToHero > (float)m_nDetectRadius)
        EnterState(STATE_HANG);
}

void CEnemy_Bats::UpdateState()
{
    switch (m_nState) {
    case STATE_HANG:
        // Hanging ends strictly inside the radius and resumes strictly outside it, so a hero
        // exactly on the radius causes no change. Hanging leaves m_Path alone, and a woken bat
        // goes on along the path it last had.
        if (m_fDistanceToHero < (float)m_nDetectRadius)
            EnterState(STATE_PATROL);
        break;
    case STATE_PATROL: PatrolStep(); break;
    case STATE_CHASE: ChaseStep(); break;
    case STATE_FRIGHTENED:
        if (now() - m_nScareStartTime > kFrightTime)
            EnterState(STATE_DYING);
        break;
    case STATE_DYING:
        if (IsAnimationEnd())
            Retire(this); // the body went when the dying began
        break;
    default: break;
    }
}

void CEnemy_Bats::UpdateAttack()
{
    // The first close step only starts the wait. If that happens at 10000, the earliest bite comes
    // at 12000 and the next at 14000. Moving out of reach during a chase does not clear the clock,
    // so a hero who returns after the interval can be bitten at once.
    if (m_nLastContactTime == 0)
        m_nLastContactTime = now();
    CActor_Hero* hero = HeroOf(this);
    if (!hero || now() - m_nLastContactTime < (unsigned)m_nContactInterval || hero->m_nLife <= 0)
        return;
    ATTACK_PARAM bite;
    bite.kind = 0;
    bite.damage = kBiteDamage;
    bite.attacker = this;
    hero->BeAttacked(&bite);
    m_nLastContactTime = now();
}

void CEnemy_Bats::UpdateRotateAndPosition()
{
    if (!m_pSceneNode)
        return;
    // The bat keeps the facing of its record.
    const double half = ((double)m_nRotY + 32768.0) * 3.14159265358979323846 / 65536.0;
    // A full turn is 65536 units, and the quaternion takes half the angle. A facing of 0 gives a
    // half angle of 90 degrees, which is a half turn about Y.
    m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
    m_pSceneNode->setPosition(m_vPosition);
}

void CEnemy_Bats::Update()
{
    UpdateState();
    UpdateRotateAndPosition();
    UpdateForCameraClip();
    // An inactive bat has to leave here, or the next line would show it again.
    if (!IsActivate())
        return;
    SetVisiable(true);
    if (m_nState == STATE_CHASE) {
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        if (CGamePad* pad = game && game->m_pGamePlay ? game->m_pGamePlay->m_pGamePad : nullptr)
            pad->m_bButton3Request = 1;
    }
}

void CEnemy_Bats::Save(void* buffer, int* size)
{
    // The size is reported even without a buffer, so a caller can ask for the length first.
    if (size)
        *size = RECORD_SIZE;
    if (!buffer)
        return;
    SetStatusRecordActiveAndPosition(buffer, this);
}

void CEnemy_Bats::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, RECORD_SIZE))
        return;
    // The saved position is not applied: a bat brought back hangs where its record placed it.
    if (StatusRecordInt(buffer, 0) == 0 || IsActivate())
        return;
    pickup::ReinitializeFromRecord(this);
    props::AddToSceneRoot(m_pSceneNode);
    props::AddToSceneRoot(m_pShadowNode);
    m_bInView = 0;
    m_nEnemyState = 0;
    // The loop is rebuilt after the record has been applied, since StartLoop reads the way point
    // and, lacking one, the position.
    StartLoop();
    EnterState(STATE_HANG);
    SetActive(true);
    SetVisiable(false);
    EnterState(STATE_HANG);
    UpdateRotateAndPosition();
}
