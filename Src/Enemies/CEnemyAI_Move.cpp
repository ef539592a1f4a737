/*
 * Decides on each update what a runner, a hopper and a striker do: the switch on m_nEnemyState
 * sets speed, facing or height, tests the attack box against the target's body and asks the enemy
 * for the next state. Where one case can ask for two states, the later call has the last word, so
 * the order of the tests is a priority. The hopper keeps a flight clock in milliseconds: CountAcc
 * plans a jump and UpdateFlight plays it, so CountAcc has to run before a flight update.
 */
#include "CEnemyAI_Move.h"

#include "ActorPatterns.h"
#include "CActorClasses.h"
#include "CActor_Enemy.h"
#include "CGameObjects.h"
#include "CPellixManager.h"

#include <algorithm>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kSkullChainType = 102;
const int kSkullSound = 381;

vector3df wayPointPosition(const CGameObject_WayPoint* w)
{
    return vector3df((float)w->m_Position[0], (float)w->m_Position[1], (float)w->m_Position[2]);
}

// A hit of kind on target, damage 10, from the enemy.
void hit(CActor_Enemy* e, CActorBase* target, int kind)
{
    ATTACK_PARAM a;
    a.kind = kind;
    a.damage = 10;
    a.extra = 0;
    a.attacker = e;
    target->BeAttacked(&a);
}

} // namespace

// ---------------------------------------------------------------------------
// Run-to brain

void CEnemyAI_RunTo::Init(void* point, int)
{
    CActor_Enemy* e = m_pEnemy;
    const int* p = static_cast<const int*>(point);
    m_vFinalDest = p ? vector3df((float)p[0], (float)p[1], (float)p[2]) : e->m_vPosition;
    e->m_fChaseRadius = 1000.0f;
    e->RotateToAim(m_vFinalDest);
    e->SetEnemyState(ENEMY_STATE_IDLE, 0);
    m_bCharged = false;
}

// m_bCharged stays true here, so the following IDLE updates run at 60 instead of 30 and no longer
// look for the hero: one charge per Init.
void CEnemyAI_RunTo::BackToRun()
{
    CActor_Enemy* e = m_pEnemy;
    e->SetEnemyState(ENEMY_STATE_IDLE, 0);
    e->RotateToAim(m_vFinalDest);
    e->m_bDieCollide = true;
}

void CEnemyAI_RunTo::UpdateEnemyState()
{
    CActor_Enemy* e = m_pEnemy;
    CActorBase* target = e->m_pTarget;
    const float f = FrameFactor();
    switch (e->m_nEnemyState) {
    case ENEMY_STATE_IDLE:
        e->m_nSpeed = m_bCharged ? 60 : 30;
        e->RotateToAim(m_vFinalDest);
        if (!m_bCharged) {
            e->CalculateToHeroDistance();
            if (e->m_fDistanceToHero <= e->m_fChaseRadius && target) {
                // The charge goes to the spot where the target stood at this moment; m_vDest is a
                // copy and does not follow it.
                m_vDest = target->m_vPosition;
                m_bCharged = true;
                e->FaceToHero();
                e->SetEnemyState(ENEMY_STATE_ATTACK, 0);
                e->m_bDieCollide = true;
            }
        }
        // Tested after the charge, so at the end of the run PRE_DIE replaces an ATTACK chosen just
        // above.
        if (e->CheckEnemyOverDest(m_vFinalDest, 100))
            e->SetEnemyState(ENEMY_STATE_PRE_DIE, 0);
        break;
    case ENEMY_STATE_WAIT_ANIM:
        if (e->IsAnimationEnd())
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        break;
    case ENEMY_STATE_ATTACK: {
        e->m_nSpeed = 60;
        e->RotateToAim(m_vDest);
        aabbox3df* box = e->GetAttackBox();
        aabbox3df* body = box && target && target->IsAttackAble(0) ? target->GetBeAttackBox() : nullptr;
        if (body && box->intersectsWithBox(*body)) {
            hit(e, target, 0);
            BackToRun();
            // Skips the two distance tests, so a hit goes back to IDLE, which tests for the end of
            // the run on the next update.
            break;
        }
        if (e->CheckEnemyOverDest(m_vDest, 100))
            BackToRun();
        if (e->CheckEnemyOverDest(m_vFinalDest, 100))
            e->SetEnemyState(ENEMY_STATE_PRE_DIE, 0);
        break;
    }
    case ENEMY_STATE_HURT: UpdateEnemyHurt(); break;
    case ENEMY_STATE_DIE: UpdateEnemyDie(); break;
    case ENEMY_STATE_DIE_FALL: UpdateEnemyDieFall(); break;
    case ENEMY_STATE_DISAPPEAR: UpdateEnemyDieDisappear(); break;
    case ENEMY_STATE_PRE_DIE:
        // The enemy moves by the old speed before the speed drops: with f 1 and a speed of 30 the
        // steps are 30, 20, 10. m_fFlyMaxSpeed is the lower bound that ends the state.
        e->m_fFlyHeight += e->m_fFlySpeed * f;
        e->m_fFlySpeed -= 10.0f * f;
        if (e->m_fFlySpeed < e->m_fFlyMaxSpeed)
            e->SetEnemyState(ENEMY_STATE_DISAPPEAR, 0);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Jump brain

void CEnemyAI_Jump::Init(void* wayPointRef, int mode)
{
    CActor_Enemy* e = m_pEnemy;
    m_nJumpMode = mode;
    m_bDieOnHit = false;
    m_bBackward = false;
    m_fWaitTime = 0.0f;
    m_pNextWayPoint = wayPointRef ? *static_cast<CGameObject_WayPoint**>(wayPointRef) : nullptr;
    e->SetEnemyState(ENEMY_STATE_WALK, 0);
    if (mode == 0) {
        m_pWayPoint = m_pFirstWayPoint = m_pNextWayPoint;
        // Hopping needs a start way point with a link; without one the
        // enemy stays where it stands.
        if (!m_pWayPoint)
            return;
        // The enemy is placed on the start point and the first jump goes to its link.
        // m_pFirstWayPoint keeps the start, where MoveAlongChain turns forward again.
        e->SetPosition(m_pWayPoint->m_Position[0], m_pWayPoint->m_Position[1], m_pWayPoint->m_Position[2], true);
        CGameObject_WayPoint* link = m_pWayPoint->GetLinkWayPoint();
        if (!link) {
            m_pWayPoint = nullptr;
            return;
        }
        m_pWayPoint = link;
        m_vDest = wayPointPosition(m_pWayPoint);
    } else {
        m_vDest = m_vJumpBase = e->m_vPosition;
        m_vDest.Y += 1000.0f;
        if (mode == 2)
            e->SetEnemyState(ENEMY_STATE_DIZZY, 0);
    }
    if (!m_bBackward)
        e->RotateToAim(m_vDest);
    CountAcc();
}

// Has to follow Init, which clears m_bDieOnHit.
void CEnemyAI_Jump::InitPlus(void* flagRef, int)
{
    m_bDieOnHit = flagRef && *static_cast<const int*>(flagRef) != 0;
}

// Mode 0 takes the time from the horizontal distance at 1200 units a second: 600 units give 0.5 s
// and an acceleration of -480, so the height step in UpdateFlight goes from +120 through 0 half
// way to -120. The other modes take it from the height: 1000 units give 1.212 s and -5445, with
// which a start speed of 3300 peaks at 1000 and is back at the base when the time is up.
void CEnemyAI_Jump::CountAcc()
{
    CActor_Enemy* e = m_pEnemy;
    m_fJumpTime = 0.0f;
    float t;
    if (m_nJumpMode == 0) {
        const float dx = m_vDest.X - e->m_vPosition.X, dz = m_vDest.Z - e->m_vPosition.Z;
        t = std::sqrt(dx * dx + dz * dz) / 1200.0f;
        // A jump on the spot takes no time: no acceleration term.
        m_fJumpAcc = t > 0.0f ? -240.0f / t : 0.0f;
    } else {
        t = std::fabs(e->m_vPosition.Y - m_vDest.Y) * 4.0f / 3300.0f;
        m_fJumpAcc = t > 0.0f ? -6600.0f / t : 0.0f;
    }
    m_fJumpDuration = t * 1000.0f;
    e->m_fFlyHeight = e->m_vPosition.Y;
    e->SetEnemyState(ENEMY_STATE_TAKE_OFF, 0);
}

void CEnemyAI_Jump::CheckAttackTohero(float scale)
{
    CActor_Enemy* e = m_pEnemy;
    CActorBase* target = e->m_pTarget;
    aabbox3df* own = e->GetAttackBox();
    if (!own || !target || !target->IsAttackAble(0))
        return;
    aabbox3df* body = target->GetBeAttackBox();
    if (!body)
        return;
    const vector3df p = e->m_vPosition;
    // Each corner moves away from the enemy's position by scale: with 7, a corner 50 units off
    // lies 350 off. The min and max below keep the edges in order whatever the sign of scale.
    const vector3df a = p + (own->MinEdge - p) * scale, b = p + (own->MaxEdge - p) * scale;
    const aabbox3df box(vector3df(std::min(a.X, b.X), std::min(a.Y, b.Y), std::min(a.Z, b.Z)),
                        vector3df(std::max(a.X, b.X), std::max(a.Y, b.Y), std::max(a.Z, b.Z)));
    if (!box.intersectsWithBox(*body))
        return;
    // In mode 1 contact does no damage until the burst in PRE_DIE, so PRE_DIE must still be the
    // state when this runs.
    if (m_nJumpMode != 1 || e->m_nEnemyState == ENEMY_STATE_PRE_DIE)
        hit(e, target, 5);
    // TAKE_OFF, WALK, LANDING and IDLE make this call last, so HURT replaces the state they chose;
    // ATTACK and PRE_DIE set DIE after it, so DIE stands.
    if (m_bDieOnHit)
        e->SetEnemyState(ENEMY_STATE_HURT, 0);
}

bool CEnemyAI_Jump::CheckToExplore()
{
    CActor_Enemy* e = m_pEnemy;
    CActorBase* target = e->m_pTarget;
    if (!target || !target->IsAttackAble(0))
        return false;
    aabbox3df* body = target->GetBeAttackBox();
    aabbox3df* own = body ? e->GetAttackBox() : nullptr;
    return own && own->intersectsWithBox(*body);
}

// s is the jump time in seconds before this frame is added. Mode 0 adds a step to the height on
// each call, while the other modes compute the height afresh from m_vJumpBase.
bool CEnemyAI_Jump::UpdateFlight(float s)
{
    CActor_Enemy* e = m_pEnemy;
    if (m_nJumpMode == 0)
        e->m_fFlyHeight += m_fJumpAcc * s + 120.0f;
    else
        e->m_fFlyHeight = (float)((double)m_vJumpBase.Y + 3300.0 * s + 0.5 * (double)m_fJumpAcc * s * s);
    m_fJumpTime += e->m_fFrameTime;
    const float reference = m_nJumpMode != 0 ? m_vJumpBase.Y : m_vDest.Y;
    // At take-off the height can already equal the reference level, so reaching it counts only in
    // the second half of the jump.
    return m_fJumpTime >= m_fJumpDuration || (reference >= e->m_fFlyHeight && m_fJumpTime > m_fJumpDuration / 2.0f);
}

// Shuttles between the ends of the chain. With A, B, C and A first: at C there is no link, so it
// turns and picks B; at B going back it picks A; at A it turns forward and picks the link B.
// Without a neighbour the way point and m_vDest stay as they are.
void CEnemyAI_Jump::MoveAlongChain()
{
    if (!m_pWayPoint)
        return;
    CGameObject_WayPoint* next = m_pWayPoint->GetLinkWayPoint();
    if (!m_bBackward) {
        if (!next) {
            m_bBackward = true;
            next = m_pWayPoint->GetPreWayPoint();
        }
    } else if (m_pWayPoint == m_pFirstWayPoint) {
        m_bBackward = false;
    } else {
        next = m_pWayPoint->GetPreWayPoint();
    }
    m_pNextWayPoint = next;
    if (!next)
        return;
    m_pWayPoint = next;
    m_vDest = wayPointPosition(m_pWayPoint);
}

void CEnemyAI_Jump::UpdateEnemyState()
{
    CActor_Enemy* e = m_pEnemy;
    // Hopping along way points needs its chain.
    if (m_nJumpMode == 0 && !m_pWayPoint)
        return;
    const float s = m_fJumpTime / 1000.0f;
    switch (e->m_nEnemyState) {
    case ENEMY_STATE_TAKE_OFF:
        if (e->IsAnimationEnd())
            e->SetEnemyState(ENEMY_STATE_WALK, 0);
        CheckAttackTohero(1.0f);
        break;
    case ENEMY_STATE_WALK:
        // Going back is a negative speed, not a turn: this brain calls RotateToAim only in Init.
        e->m_nSpeed = m_nJumpMode != 0 ? 0 : (m_bBackward ? -80 : 80);
        if (UpdateFlight(s))
            e->SetEnemyState(ENEMY_STATE_LANDING, 0);
        CheckAttackTohero(1.0f);
        break;
    case ENEMY_STATE_LANDING:
        if (e->IsAnimationEnd()) {
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
            m_fWaitTime = 0.0f;
        }
        CheckAttackTohero(1.0f);
        break;
    case ENEMY_STATE_IDLE:
        m_fWaitTime += e->m_fFrameTime;
        if (m_nJumpMode != 0) {
            m_vDest = m_vJumpBase;
            m_vDest.Y += 1000.0f;
        } else if (m_fWaitTime > (float)m_pWayPoint->m_nParameter) {
            MoveAlongChain();
        }
        e->m_fFlyHeight = e->m_vPosition.Y;
        CountAcc();
        CheckAttackTohero(7.0f);
        break;
    case ENEMY_STATE_ATTACK:
        CheckAttackTohero(2.0f);
        e->SetEnemyState(ENEMY_STATE_DIE, 0);
        break;
    case ENEMY_STATE_DIZZY:
        if (CheckToExplore())
            e->SetEnemyState(ENEMY_STATE_ATTACK, 0);
        break;
    case ENEMY_STATE_HURT: {
        // In mode 0, v is the height step at this moment. While it is positive the clock is
        // mirrored into the falling half: 100 ms of a 500 ms jump with acceleration -480 gives v
        // 72 and becomes 400 ms, where the step is -72.
        const float v = s * m_fJumpAcc + (m_nJumpMode == 0 ? 120.0f : 20.0f);
        if (v > 0.0f)
            m_fJumpTime = m_fJumpDuration - m_fJumpTime;
        e->SetEnemyState(ENEMY_STATE_DIE_FALL, 0);
        m_fBurstTimer = 0.0f;
        e->m_nSpeed = 0;
        // The clock may just have been mirrored, so s is out of date and the time is taken again.
        if (UpdateFlight(m_fJumpTime / 1000.0f))
            e->SetEnemyState(ENEMY_STATE_PRE_DIE, 0);
        break;
    }
    case ENEMY_STATE_DIE_FALL:
        e->m_nSpeed = 0;
        if (UpdateFlight(s))
            e->SetEnemyState(ENEMY_STATE_PRE_DIE, 0);
        break;
    case ENEMY_STATE_PRE_DIE:
        m_fBurstTimer += e->m_fFrameTime;
        if (m_fBurstTimer > 250.0f || (!m_bDieOnHit && CheckToExplore())) {
            // The hit comes before DIE because CheckAttackTohero reads the state.
            CheckAttackTohero(4.0f);
            e->SetEnemyState(ENEMY_STATE_DIE, 0);
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Strike brain

void CEnemyAI_PreAttack::Init(void*, int) { m_pEnemy->SetEnemyState(ENEMY_STATE_IDLE, 0); }

void CEnemyAI_PreAttack::CheckAttackTohero(float)
{
    CActor_Enemy* e = m_pEnemy;
    CActorBase* target = e->m_pTarget;
    aabbox3df* box = e->GetAttackBox();
    if (!box || !target || !target->IsAttackAble(0))
        return;
    aabbox3df* body = target->GetBeAttackBox();
    if (!body)
        return;
    CEnemy_SkullChain* skull = e->m_nType == kSkullChainType ? dynamic_cast<CEnemy_SkullChain*>(e) : nullptr;
    // The skull chain also strikes along the line from its position to the centre of the box, so a
    // body between the two is hit even when the box itself misses it. Once m_bStrikeHit is set,
    // only the box counts.
    if (skull && !skull->m_bStrikeHit && SegmentIntersectsBox(zoz::core::line3df(e->m_vPosition, box->getCenter()), *body)) {
        skull->m_bStrikeHit = true;
        hit(e, target, 5);
        return;
    }
    if (box->intersectsWithBox(*body)) {
        hit(e, target, 5);
        if (skull)
            skull->m_bStrikeHit = true;
    }
}

void CEnemyAI_PreAttack::UpdateEnemyState()
{
    CActor_Enemy* e = m_pEnemy;
    switch (e->m_nEnemyState) {
    case ENEMY_STATE_IDLE:
        if (e->m_fDistanceToHero <= 3000.0f && e->IsAnimationEnd()) {
            e->SetEnemyState(ENEMY_STATE_ATTACK, 0);
            e->TargetToHero();
        }
        break;
    case ENEMY_STATE_ATTACK:
        e->StickRotationAngleToTarget(2048);
        if (e->m_nRotY == e->m_nTargetRotY)
            e->SetEnemyState(ENEMY_STATE_CHARGE, 0);
        break;
    case ENEMY_STATE_CHARGE:
        CheckAttackTohero(1.0f);
        if (e->IsAnimationEnd()) {
            e->SetEnemyState(ENEMY_STATE_ATTACK, 0);
            // Beyond 3000 the old target facing stays, and as no case leads back to IDLE the enemy
            // goes on striking in its last direction.
            if (e->m_fDistanceToHero <= 3000.0f)
                e->TargetToHero();
        }
        if (e->m_nType == kSkullChainType && e->IsCurrentAnimPlayToTime(700) && e->m_fDistanceToHero < 5000.0f)
            if (CPellixManager* sound = CPellixManager::GetPellix())
                sound->PlaySoundChannel(kSkullSound, false, 0.0f);
        break;
    case ENEMY_STATE_DIE: UpdateEnemyDie(); break;
    case ENEMY_STATE_DISAPPEAR: UpdateEnemyDieDisappear(); break;
    default: break;
    }
}
