/*
 * Moves a wall crawler along linked way points by alternating between a turn with a pause and a
 * crawl over one straight leg. Init derives the wall's axis and side vector once; PathYaw uses the
 * side to choose the heading, and the placement uses the axis to orient the model. While visible,
 * Update runs the state step, the bite and the placement in that order, so the bite tests the new
 * position. A leg has to be set in m_Path before STATE_TURN is entered, because that entry reads
 * the heading from it.
 */
#include "CEnemy_Lizard.h"

#include "CActor_Hero.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "os.h"

#include <algorithm>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;
const int kBiteSound = 380;
const int kBiteDamage = 10;
const int kTurnStep = 2048;

unsigned now() { return zoz::os::Timer::getRealTime(); }

float legSpeed(const CGameObject_WayPoint* wayPoint) { return wayPoint ? (float)wayPoint->m_nParameter : 0.0f; }

} // namespace

void CEnemy_Lizard::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_Lizard::Init()
{
    // A node that is already loaded is kept, so a second Init does not load the model again.
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/lizards_anim.bdae");
    AddNodeToScene();
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.8f, 1.8f, 1.8f));
    m_nPauseTime = PROPERTY_GET(2);
    // The wall's orientation comes from the record's position and direction point.
    vector3df n = m_vDirectionPoint - m_vPosition;
    // A direction point equal to the position gives a zero vector, which is left alone rather than
    // divided by its length.
    if (n.getLength() != 0.0f)
        n.normalize();
    // The axis is the direction with X mirrored; UpdateRotateAndPosition mirrors it back to get
    // the normal.
    m_vAxis.set(-n.X, n.Y, n.Z);
    // A horizontal vector at right angles to the axis, flipped when its X part is small. A
    // direction of (1, 0, 0) gives the axis (-1, 0, 0) and the side (0, 0, 1), which is flipped to
    // (0, 0, -1).
    m_vSide.set(m_vAxis.Z, 0.0f, -m_vAxis.X);
    if (std::fabs(m_vSide.X) < 0.5f)
        m_vSide = -m_vSide;
    m_pCurWayPoint = WayPointOf(this, m_nWayPoint);
    m_pNextWayPoint = m_pCurWayPoint ? m_pCurWayPoint->GetLinkWayPoint() : nullptr;
    // A lizard placed without a way point stays where its record put it.
    m_vHome = m_pCurWayPoint ? WayPointPosition(m_pCurWayPoint) : m_vPosition;
    m_vPosition = m_vHome;
    m_Path.SetParam(m_vHome, m_pNextWayPoint ? WayPointPosition(m_pNextWayPoint) : m_vHome, legSpeed(m_pCurWayPoint));
    EnterState(STATE_TURN);
}

aabbox3df* CEnemy_Lizard::GetAttackBox()
{
    m_Box = aabbox3df(m_vPosition + vector3df(-300.0f, -100.0f, -200.0f),
                      m_vPosition + vector3df(300.0f, 100.0f, 200.0f));
    return &m_Box;
}

void CEnemy_Lizard::SetEnemyState(int state, int)
{
    if (state == ENEMY_STATE_SCARED)
        EnterState(STATE_DYING);
}

int CEnemy_Lizard::PathYaw() const
{
    vector3df d = m_Path.end - m_Path.start;
    if (d.getLength() != 0.0f)
        d.normalize();
    // Rounding can push Y slightly past 1, where acos gives no number, hence the clamp. The angle
    // is measured from straight up, and legs leaning towards m_vSide take the other half of the
    // circle. Straight down gives 32767, level towards the side 16383, level away from it 49151.
    double phi = std::acos(std::max(-1.0, std::min(1.0, (double)d.Y)));
    if (d.dotProduct(m_vSide) > 0.0f && phi < kPi)
        phi = 2.0 * kPi - phi;
    return (int)((2.0 * kPi - phi) * 65535.0 / (2.0 * kPi)) % 65536;
}

void CEnemy_Lizard::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_CRAWL: SetCurrentAnimation(1, true); break;
    case STATE_TURN:
        m_nTargetRotY = PathYaw();
        m_nPauseStartTime = now();
        SetCurrentAnimation(0, true);
        break;
    case STATE_DYING:
        m_nEnemyState = ENEMY_STATE_DIE;
        RemoveBody(this);
        SetCurrentAnimation(2, false);
        break;
    case STATE_GONE:
        m_nEnemyState = ENEMY_STATE_DISAPPEAR;
        HideNodeAndStop(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

void CEnemy_Lizard::UpdateState()
{
    switch (m_nState) {
    case STATE_CRAWL:
        if (!m_Path.UpdatePos())
            m_vPosition = m_Path.current;
        else {
            // With a chain of three points, reaching the second finds the third and starts a new
            // leg; reaching the third finds no link and ends in STATE_GONE. Each leg takes its
            // speed from the way point it starts at.
            m_vPosition = m_Path.current;
            // The end of the chain: the lizard is gone for good.
            CGameObject_WayPoint* after = m_pNextWayPoint ? m_pNextWayPoint->GetLinkWayPoint() : nullptr;
            if (!after) {
                m_pCurWayPoint = m_pNextWayPoint ? m_pNextWayPoint : m_pCurWayPoint;
                m_pNextWayPoint = nullptr;
                EnterState(STATE_GONE);
                break;
            }
            m_pCurWayPoint = m_pNextWayPoint;
            m_pNextWayPoint = after;
            m_Path.SetParam(WayPointPosition(m_pCurWayPoint), WayPointPosition(m_pNextWayPoint),
                            legSpeed(m_pCurWayPoint));
            EnterState(STATE_TURN);
        }
        break;
    case STATE_TURN:
        // Crawling waits for the clip's end, the exact yaw and the pause together. The unsigned
        // difference survives a wrap of the clock: a start of 4294967290 and a time of 10 give 16
        // ms. The yaw is tested before this update's turning, so a heading reached now counts on
        // the next one.
        if (IsAnimationEnd() && CVectorHelper::DegreeDiff(m_nRotY, m_nTargetRotY) == 0 && now() - m_nPauseStartTime > (unsigned)m_nPauseTime)
            EnterState(STATE_CRAWL);
        StickRotationAngleToTarget(kTurnStep);
        break;
    case STATE_DYING:
        if (IsAnimationEnd())
            Retire(this); // the body went when the dying began
        break;
    default: break;
    }
}

void CEnemy_Lizard::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    aabbox3df* box = GetAttackBox();
    // A missing hero leaves body null, so the first test also protects the hero accesses further
    // along.
    if (!body || !box || !BoxesOverlap(*body, *box) || hero->m_nLife <= 0 || hero->invulnerableFrames != 0)
        return;
    CPellixManager* pellix = CPellixManager::GetPellix();
    // The bite sound is not started again while it is still playing.
    if (pellix && !pellix->IsSoundPlaying(kBiteSound))
        pellix->PlaySound(kBiteSound, false, 0.0f);
    ATTACK_PARAM bite;
    bite.kind = 0;
    bite.damage = kBiteDamage;
    bite.attacker = this;
    hero->BeAttacked(&bite);
}

void CEnemy_Lizard::UpdateRotateAndPosition()
{
    if (m_pSceneNode) {
        // The yaw turns the lizard about the wall's normal ...
        const vector3df n(-m_vAxis.X, m_vAxis.Y, m_vAxis.Z);
        // A quaternion takes half the angle: a yaw of 16384 is 90 degrees, so h is 45 degrees and
        // both sine and cosine are about 0.707.
        const double h = (double)m_nRotY * 2.0 * kPi / 65536.0 / 2.0;
        const float s = (float)std::sin(h);
        const quaternion turn(n.X * s, n.Y * s, n.Z * s, (float)std::cos(h));
        // ... and the model's forward axis is laid onto the climb axis.
        vector3df a = m_vAxis;
        if (a.getLength() != 0.0f)
            a.normalize();
        quaternion lay(0.0f, 0.0f, 0.0f, 1.0f);
        // The shortest turn from +Z onto the axis. At Z = -1 the root r would be 0 and the
        // division fail, so a half turn about Y stands in; at Z = 1 no turn is needed. The axis
        // (1, 0, 0) gives r = 1.414 and a quarter turn about Y.
        if (a.Z <= -1.0f) {
            lay = quaternion(0.0f, 1.0f, 0.0f, 0.0f);
        } else if (a.Z < 1.0f) {
            const float r = std::sqrt(2.0f * (1.0f + a.Z));
            lay = quaternion(-a.Y / r, a.X / r, 0.0f, r / 2.0f);
        }
        m_pSceneNode->setRotation(turn * lay);
        m_pSceneNode->setPosition(m_vPosition);
    }
    FollowBody(this);
}

void CEnemy_Lizard::Update()
{
    if (IsVisiable()) {
        UpdateState();
        UpdateAttack();
        UpdateRotateAndPosition();
    }
    // Runs for a hidden lizard too; inside the branch above, it could not bring one back into
    // view.
    UpdateForCameraClip();
}
