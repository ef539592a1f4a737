/*
 * Plays two charging enemies as cycles of animation-driven states. The villager winds up, charges
 * along a chain of way points for a number of animations, stands dizzy and begins again. The boss
 * winds up, aims and charges, either straight at the spot where the target stood (m_nChargeMode 0)
 * or along its track (1). Outside Init, this code asks for a new state only when IsAnimationEnd is
 * true, so arriving at a goal does not end a charge by itself.
 */
#include "CEnemyAI_Strong.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Enemy.h"
#include "CGameObjectContainers.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CSpecialFXManager.h"
#include "SFX_PooledParticles.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kCartHeroType = 174;
// Squared horizontal distance within which a charge point counts as reached.
const float kReachedSq = 25600.0f;

vector3df wayPointPosition(const CGameObject_WayPoint* w)
{
    return vector3df((float)w->m_Position[0], (float)w->m_Position[1], (float)w->m_Position[2]);
}

bool reached(const CActor_Enemy* e, const vector3df& p)
{
    // Height is ignored. 25600 is 160 squared: offsets of 96 and 128 give 9216 + 16384 = 25600 and
    // still count as reached.
    const float dx = e->m_vPosition.X - p.X, dz = e->m_vPosition.Z - p.Z;
    return dx * dx + dz * dz <= kReachedSq;
}

// Kind 5, damage 10, when the enemy's attack box meets the target's body
// (touching counts; a NaN coordinate fails every comparison).
void chargeHit(CActor_Enemy* e, CActorBase* target)
{
    aabbox3df* box = e->GetAttackBox();
    if (!box || !target || !target->IsAttackAble(0))
        return;
    aabbox3df* body = target->GetBeAttackBox();
    if (!body || !box->intersectsWithBox(*body))
        return;
    ATTACK_PARAM hit;
    hit.kind = 5;
    hit.damage = 10;
    hit.extra = 0;
    hit.attacker = e;
    target->BeAttacked(&hit);
}

CGameObjectManager_WayPoint* wayPoints(const CActor_Enemy* e)
{
    CGameObjectManager* db = e->m_pAIManager ? e->m_pAIManager->m_pGameObjectManager : nullptr;
    return db ? db->GetWayPoints() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Strong villager's brain

void CEnemyAI_Strong::Init(void*, int wayPointId)
{
    CActor_Enemy* e = m_pEnemy;
    e->SetEnemyState(ENEMY_STATE_IDLE, 0);
    m_nDizzyTimes = e->Property(6);
    m_nChargeLeft = e->Property(7);
    m_nMoveSpeed = e->Property(8);
    CGameObjectManager_WayPoint* table = wayPoints(e);
    m_pWayPoint = table && wayPointId >= 0 ? table->GetWayPointFromID(wayPointId) : nullptr;
    if (m_pWayPoint) {
        // The point with the given id only marks the start: the first goal is its link. A start
        // without a link leaves m_pWayPoint null, and UpdateEnemyMove then does nothing.
        m_pWayPoint = m_pWayPoint->GetLinkWayPoint();
        if (m_pWayPoint)
            m_vDest = wayPointPosition(m_pWayPoint);
    }
}

void CEnemyAI_Strong::UpdateEnemyMove()
{
    CActor_Enemy* e = m_pEnemy;
    if (!m_pWayPoint)
        return;
    const float f = FrameFactor();
    // Speeds up by a sixteenth of the top speed per update: with m_nMoveSpeed 80 and a frame
    // factor of 1 that is 5, so 80 is reached 16 updates after a standstill.
    e->m_nSpeed = (int)((float)e->m_nSpeed + (float)m_nMoveSpeed * f * 0.0625f);
    if ((float)e->m_nSpeed > (float)m_nMoveSpeed * f)
        e->m_nSpeed = (int)((float)m_nMoveSpeed * f);
    if (reached(e, m_vDest)) {
        m_pWayPoint = m_pWayPoint->GetLinkWayPoint();
        if (m_pWayPoint)
            m_vDest = wayPointPosition(m_pWayPoint);
        else
            e->m_nSpeed = 0; // the chain ended: the villager stops here
    } else {
        e->RotateToAim(m_vDest);
    }
}

void CEnemyAI_Strong::UpdateEnemyState()
{
    CActor_Enemy* e = m_pEnemy;
    switch (e->m_nEnemyState) {
    case ENEMY_STATE_IDLE:
        if (e->IsAnimationEnd())
            e->SetEnemyState(ENEMY_STATE_ATTACK, 0);
        break;
    case ENEMY_STATE_ATTACK:
        if (e->IsAnimationEnd()) {
            e->SetEnemyState(ENEMY_STATE_CHARGE, m_pWayPoint ? 1 : 0);
            m_nChargeLeft = e->Property(7);
        }
        break;
    case ENEMY_STATE_CHARGE:
        if (e->IsAnimationEnd()) {
            // With property 7 at 3 the counter goes 2, 1, 0, so the charge plays three animations;
            // 0 or 1 gives one.
            if (--m_nChargeLeft <= 0)
                e->SetEnemyState(ENEMY_STATE_DIZZY, 0);
            else
                e->SetEnemyState(ENEMY_STATE_CHARGE, m_pWayPoint ? 1 : 0);
        }
        // The cart hero is handled by the villager itself.
        if (e->m_pTarget && e->m_pTarget->m_nType != kCartHeroType)
            chargeHit(e, e->m_pTarget);
        UpdateEnemyMove();
        break;
    case ENEMY_STATE_DIZZY:
        e->m_nSpeed = 0;
        if (e->IsAnimationEnd()) {
            // With m_nDizzyTimes 3 the animation plays three times: counts 1 and 2 repeat it, 3
            // ends it.
            if (++m_nDizzyCount < m_nDizzyTimes) {
                e->SetEnemyState(ENEMY_STATE_DIZZY, 0);
            } else {
                e->SetEnemyState(ENEMY_STATE_CHARGE_END, 0);
                m_nDizzyCount = 0;
            }
        }
        break;
    case ENEMY_STATE_HURT:
        e->m_nSpeed = 0;
        e->m_fHurtTime += e->m_fFrameTime;
        if (e->IsAnimationEnd()) {
            e->m_fHurtTime = 0.0f;
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        }
        break;
    case ENEMY_STATE_DIE: UpdateEnemyDie(); break;
    case ENEMY_STATE_DIE_FALL: UpdateEnemyDieFall(); break;
    case ENEMY_STATE_DISAPPEAR: UpdateEnemyDieDisappear(); break;
    case ENEMY_STATE_CHARGE_END:
        e->m_nSpeed = 0;
        if (e->IsAnimationEnd())
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Villager boss's brain

void CEnemyAI_StrongBoss::Init(void*, int)
{
    CActor_Enemy* e = m_pEnemy;
    e->SetEnemyState(ENEMY_STATE_ATTACK, 0);
    CGameObjectManager_WayPoint* table = wayPoints(e);
    const CGameObject_WayPoint* w = table ? table->GetWayPointFromName("Boss_Trace_1") : nullptr;
    // A chain shorter than TRACK_POINTS leaves the remaining track points as they were.
    for (int i = 0; i < TRACK_POINTS && w; ++i) {
        m_aTrackPoint[i] = wayPointPosition(w);
        w = w->GetLinkWayPoint();
    }
    m_nDizzyTimes = 3;
}

void CEnemyAI_StrongBoss::FootstepDust()
{
    CActor_Enemy* e = m_pEnemy;
    m_nStepTimer = (int)((float)m_nStepTimer + e->m_fFrameTime);
    if (m_nStepTimer <= 149)
        return;
    // Taking off 150 keeps the remainder: 140 + 33 = 173 gives a puff and leaves 23. It comes
    // before the device test, so the timer does not pile up where no dust is drawn.
    m_nStepTimer -= 150;
    if (e->m_pAIManager && e->m_pAIManager->Is2GDevice())
        return;
    CSpecialFXManager* fx = e->GetSFXManager();
    if (CSfxFootSmokeParticle* dust = fx ? fx->GetFootSmokeParticle() : nullptr) {
        dust->SetStrategy(0);
        dust->SetType(1);
        dust->Play(e->m_vPosition, vector3df(0.0f, 0.0f, 0.0f), false);
    }
}

void CEnemyAI_StrongBoss::CheckAttackToHero(CActorBase* target) { chargeHit(m_pEnemy, target); }

// A destroyed boss is sent to IDLE, whose animation end calls this again, so it stays out of the
// attack cycle as long as m_bDestroyed is set. An enemy of another class counts as not destroyed.
void CEnemyAI_StrongBoss::NextRound(int arg)
{
    const CEnemy_StrongBoss* boss = dynamic_cast<const CEnemy_StrongBoss*>(m_pEnemy);
    if (boss && boss->m_bDestroyed)
        m_pEnemy->SetEnemyState(ENEMY_STATE_IDLE, 0);
    else
        m_pEnemy->SetEnemyState(ENEMY_STATE_ATTACK, arg);
}

void CEnemyAI_StrongBoss::UpdateBossAttackLine()
{
    CActor_Enemy* e = m_pEnemy;
    const double f = FrameFactor();
    // With a frame factor of 1 the top speed is 166 and each update adds 10.375, cut to an int:
    // 10, 20, 30 and so on.
    const double top = 200.0 * f * 0.83;
    e->m_nSpeed = (int)((double)e->m_nSpeed + top * 0.0625);
    if ((double)e->m_nSpeed > top)
        e->m_nSpeed = (int)top;
    const bool there = reached(e, m_vDest);
    if (there)
        e->m_nSpeed = 0;
    else
        e->RotateToAim(m_vDest);
    if (e->IsAnimationEnd()) {
        m_nStepTimer = 0;
        // At the goal the boss stands until the animation ends; short of it, another charge
        // animation starts.
        e->SetEnemyState(there ? ENEMY_STATE_CHARGE_END : ENEMY_STATE_CHARGE, m_nChargeMode);
    }
}

void CEnemyAI_StrongBoss::UpdateBossAttackTrack()
{
    CActor_Enemy* e = m_pEnemy;
    const float f = FrameFactor();
    e->m_nSpeed = (int)((float)e->m_nSpeed + 200.0f * f * 0.0625f);
    if ((float)e->m_nSpeed > 200.0f * f)
        e->m_nSpeed = (int)(200.0f * f);
    // m_nTrackLegs counts the points reached. Three are enough: the nearest one, chosen in AIM,
    // and the next two.
    if (m_nTrackLegs == 3)
        e->m_nSpeed = 0;
    if (e->IsAnimationEnd()) {
        m_nStepTimer = 0;
        if (m_nTrackLegs == 3) {
            e->SetEnemyState(ENEMY_STATE_CHARGE_END, m_nChargeMode);
            return;
        }
        e->SetEnemyState(ENEMY_STATE_CHARGE, m_nChargeMode);
    }
    // Tested after the animation end, so when the third point is reached in the update that ends
    // an animation, one more has already been started, which the boss plays standing.
    if (reached(e, m_vDest)) {
        // Snapping removes the leftover of up to 160 units, so the next leg starts from the point
        // itself; the height is left alone.
        e->m_vPosition.X = m_vDest.X;
        e->m_vPosition.Z = m_vDest.Z;
        if (m_nTrackLegs != 6) {
            ++m_nTrackLegs;
            m_nTrackIndex = (m_nTrackIndex + 1) % TRACK_POINTS;
            m_vDest = m_aTrackPoint[m_nTrackIndex];
            e->RotateToAim(m_vDest);
        }
    } else {
        e->RotateToAim(m_vDest);
    }
}

void CEnemyAI_StrongBoss::UpdateEnemyState()
{
    CActor_Enemy* e = m_pEnemy;
    CEnemy_StrongBoss* boss = dynamic_cast<CEnemy_StrongBoss*>(e);
    CActorBase* target = e->m_pTarget;
    switch (e->m_nEnemyState) {
    case ENEMY_STATE_IDLE:
        if (e->IsAnimationEnd()) {
            NextRound(0);
            // Toggled after each idle, so a boss that comes here from HURT goes on with the other
            // kind of charge.
            m_nChargeMode = m_nChargeMode == 0 ? 1 : 0;
        }
        break;
    case ENEMY_STATE_ATTACK:
        if (e->IsAnimationEnd()) {
            e->SetEnemyState(ENEMY_STATE_CHARGE_UP, 0);
            m_nChargeUpCount = 0;
        }
        break;
    case ENEMY_STATE_CHARGE_UP:
        // Called on each update of the state, as RemoveEnergyEffect is in CHARGE, so both must
        // bear repeated calls.
        if (boss)
            boss->AddEnergyEffect();
        if (e->IsAnimationEnd()) {
            if (++m_nChargeUpCount > 0)
                e->SetEnemyState(ENEMY_STATE_AIM, 0);
            else
                e->SetEnemyState(ENEMY_STATE_CHARGE_UP, 0);
        }
        break;
    case ENEMY_STATE_AIM:
        if (e->IsAnimationEnd() && target) {
            e->SetEnemyState(ENEMY_STATE_CHARGE, m_nChargeMode);
            if (m_nChargeMode == 0) {
                m_vDest = target->m_vPosition;
            } else {
                // Picks the track point nearest in three dimensions; on a tie the lower index
                // wins. 1e9 is a squared distance, about 31600 units, and index 0 is used when no
                // point is nearer than that.
                float best = 1e9f;
                int index = 0;
                for (int i = 0; i < TRACK_POINTS; ++i) {
                    const float d = (m_aTrackPoint[i] - e->m_vPosition).getLengthSQ();
                    if (d < best) {
                        best = d;
                        index = i;
                    }
                }
                m_nTrackIndex = index;
                m_vDest = m_aTrackPoint[index];
                m_nTrackLegs = 0;
            }
            e->RotateToAim(m_vDest);
        }
        break;
    case ENEMY_STATE_CHARGE:
        if (boss)
            boss->RemoveEnergyEffect();
        FootstepDust();
        if (m_nChargeMode == 1)
            UpdateBossAttackTrack();
        else
            UpdateBossAttackLine();
        // Comes after the move, so the update that ends the charge still tests for a hit.
        CheckAttackToHero(target);
        break;
    case ENEMY_STATE_DIZZY:
        if (e->IsAnimationEnd()) {
            // Here the limit itself still repeats: with m_nDizzyTimes 3, counts 1 to 3 repeat and
            // the fourth leaves, so four animations play.
            if (++m_nDizzyCount <= m_nDizzyTimes) {
                e->SetEnemyState(ENEMY_STATE_DIZZY, 0);
            } else {
                m_nChargeMode = 0;
                NextRound(0);
                m_nDizzyCount = 0;
            }
        }
        break;
    case ENEMY_STATE_HURT:
        e->m_fHurtTime += e->m_fFrameTime;
        if (e->IsAnimationEnd()) {
            e->m_fHurtTime = 0.0f;
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        }
        break;
    case ENEMY_STATE_DIE:
        e->SetActive(false);
        e->RemoveSceneNode();
        break;
    case ENEMY_STATE_CHARGE_END:
        if (e->IsAnimationEnd()) {
            // A straight charge is followed by a round in track mode; the track charge ends in
            // DIZZY, which puts the mode back to 0.
            if (m_nChargeMode == 0) {
                m_nChargeMode = 1;
                NextRound(1);
            } else {
                e->SetEnemyState(ENEMY_STATE_DIZZY, 0);
            }
        }
        break;
    case ENEMY_STATE_GUARD_BROKEN:
        if (e->IsAnimationEnd()) {
            m_nChargeMode = 0;
            NextRound(0);
        }
        break;
    default: break;
    }
}
