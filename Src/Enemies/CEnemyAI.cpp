/*
 * Steers an enemy by reading its state number each update and answering with a speed, a target
 * facing and perhaps a new state. Update finds a missing target and hands over to
 * UpdateEnemyState, where the normal brain patrols or guards, chases, attacks and goes home. Most
 * decisions rest on two tests, whether the hero is near and whether the enemy has left its home
 * circle; Init sets the radii they read, so it must run before the first update. The death steps
 * sit in the base class and pass through pre-death, rise, fall, landing and blinking out.
 */
#include "CEnemyAI.h"

#include "CActor_Enemy.h"
#include "CEnemyAI_Move.h"
#include "CEnemyAI_Range.h"
#include "CEnemyAI_Strong.h"
#include "CActorsManager.h"
#include "CPellixManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"

#include <algorithm>

using zoz::core::vector3df;

namespace {

const int kFarmerType = 52;
const int kFarmerSwingSound = 390;

// Height is ignored, and the result stays squared so that it can be compared with a squared radius
// without a root.
float horizontalDistSq(const vector3df& a, const vector3df& b)
{
    const float dx = a.X - b.X, dz = a.Z - b.Z;
    return dx * dx + dz * dz;
}

} // namespace

// Links brain and enemy in both directions. An unknown type returns null and leaves the enemy's
// current brain pointer alone. Init is not called here, so the caller must do it.
CEnemyAI* CEnemyAI::CreateEnemyAI(int type, CActor_Enemy* enemy)
{
    CEnemyAI* brain = nullptr;
    switch (type) {
    case ENEMY_AI_NORMAL: brain = new CEnemyAI_Normal; break;
    case ENEMY_AI_STRONG: brain = new CEnemyAI_Strong; break;
    case ENEMY_AI_RANGE: brain = new CEnemyAI_Range; break;
    case ENEMY_AI_STRONG_BOSS: brain = new CEnemyAI_StrongBoss; break;
    case ENEMY_AI_RUN_TO: brain = new CEnemyAI_RunTo; break;
    case ENEMY_AI_JUMP: brain = new CEnemyAI_Jump; break;
    case ENEMY_AI_PRE_ATTACK: brain = new CEnemyAI_PreAttack; break;
    default: break;
    }
    if (!brain)
        return nullptr;
    brain->m_pEnemy = enemy;
    if (enemy)
        enemy->m_pEnemyAI = brain;
    return brain;
}

// ---------------------------------------------------------------------------
// Shared helpers

float CEnemyAI::FrameFactor() const { return m_pEnemy->GetCurFrameUseTimeScaleFactor(); }

bool CEnemyAI::IsHeroNear() const
{
    const CActor_Enemy* e = m_pEnemy;
    // Two circles must agree: the hero is within the chase radius of the enemy and inside the home
    // circle. With a home radius of 500, a hero 400 from home passes (160000 < 250000), but one at
    // exactly 500 does not. The negated comparison also rejects a NaN distance.
    if (!(e->m_fDistanceToHero <= e->m_fChaseRadius) || !e->m_pTarget)
        return false;
    return (float)(long long)horizontalDistSq(e->m_pTarget->m_vPosition, e->m_vHomePos) < e->m_fHomeRadiusSq;
}

bool CEnemyAI::IsAwayFromHome() const
{
    const CActor_Enemy* e = m_pEnemy;
    // This measures the enemy, not the hero. Exactly on the radius counts as away.
    return (float)(long long)horizontalDistSq(e->m_vPosition, e->m_vHomePos) >= e->m_fHomeRadiusSq;
}

bool CEnemyAI::TryAttack()
{
    // -1 means no attack is possible; any other value goes on as the attack state's argument.
    // Success replaces whatever state was set earlier in the same update.
    const int v = m_pEnemy->CheckAttackTo(m_pEnemy->m_pTarget);
    if (v == -1)
        return false;
    m_pEnemy->SetEnemyState(ENEMY_STATE_ATTACK, v);
    return true;
}

int CEnemyAI::AngleTo(const vector3df& point) const
{
    return CVectorHelper::DegreeFromCoordinate(point.X - m_pEnemy->m_vPosition.X, point.Z - m_pEnemy->m_vPosition.Z);
}

// ---------------------------------------------------------------------------
// Base brain

void CEnemyAI::Update()
{
    if (!m_pEnemy || m_pEnemy->m_bInCinematic)
        return;
    // The lookup may still leave the target null, so the state code has to check it before use.
    if (!m_pEnemy->m_pTarget)
        m_pEnemy->m_pTarget = m_pEnemy->GetHeroActor();
    UpdateEnemyState();
}

void CEnemyAI::UpdateEnemyHurt()
{
    CActor_Enemy* e = m_pEnemy;
    e->m_fHurtTime += e->m_fFrameTime;
    if (e->IsAnimationEnd()) {
        e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        e->m_fHurtTime = 0.0f;
    }
    // Set after the state change, so the update that ends the hurt still leaves a negative speed
    // for the next state to build up from.
    e->m_nSpeed = (int)(-10.0f * FrameFactor());
}

void CEnemyAI::UpdateEnemyPreDie()
{
    CActor_Enemy* e = m_pEnemy;
    if (e->m_fFlySpeed != 0.0f)
        e->m_fFlyHeight += e->m_fFlySpeed * FrameFactor();
    if (e->IsAnimationEnd())
        e->SetEnemyState(ENEMY_STATE_DIE, 1);
}

void CEnemyAI::UpdateEnemyDie()
{
    CActor_Enemy* e = m_pEnemy;
    const float f = FrameFactor();
    // This state is used twice. A non-zero fly speed means the body is still rising; after the
    // fall the speed is 0 and the code below finishes the death on the ground.
    if (e->m_fFlySpeed != 0.0f) {
        e->m_fFlyHeight += e->m_fFlySpeed * f;
        // The rise speeds up until it reaches the maximum: from 20, with a frame factor of 1, it
        // goes to 30, then 40.
        e->m_fFlySpeed = std::min(e->m_fFlySpeed + 10.0f * f, e->m_fFlyMaxSpeed);
        // The same limit serves for the height gained and for the distance to the hero; passing
        // either one starts the fall.
        if (e->m_fFlyHeight - e->m_vPosition.Y > e->m_fFlyMaxHeight || e->m_fDistanceToHero > e->m_fFlyMaxHeight) {
            e->SetEnemyState(ENEMY_STATE_DIE_FALL, 0);
            e->m_fFlySpeed = -10.0f * f;
        }
        return;
    }
    if (!e->m_bNoDieSmoke)
        e->AddDieSmokeEffect();
    if (e->IsAnimationEnd()) {
        e->m_nSpeed = 0;
        // UpdateEnemyDieDisappear counts on from this value, so a leftover count would cut the
        // blinking short.
        m_nCounter = 0;
        e->SetEnemyState(ENEMY_STATE_DISAPPEAR, 0);
    }
}

void CEnemyAI::UpdateEnemyDieFall()
{
    CActor_Enemy* e = m_pEnemy;
    const float f = FrameFactor();
    e->m_fFlyHeight += e->m_fFlySpeed * f;
    // Falling speeds are negative, so max acts as the limit, at four times the top rising speed.
    // With gravity and frame factor both 1, a fall starting at -10 goes on to -30 and -50.
    e->m_fFlySpeed = std::max(e->m_fFlySpeed - 20.0f * m_fGravity * f, -4.0f * e->m_fFlyMaxSpeed);
    if (e->m_fFlyHeight <= e->m_fGroundHeight) {
        // The speed must be exactly 0 here, or UpdateEnemyDie would take the body for a rising
        // one.
        e->m_fFlySpeed = 0.0f;
        e->SetEnemyState(ENEMY_STATE_DIE, 4);
    }
}

void CEnemyAI::UpdateEnemyDieDisappear()
{
    CActor_Enemy* e = m_pEnemy;
    // The count is in updates, not time. The node shows for six updates in every ten (counts 10 to
    // 15) and hides for four (16 to 19). The 51st update ends it, and hiding comes last because
    // that count would show the node.
    ++m_nCounter;
    if (e->m_pSceneNode)
        e->m_pSceneNode->setVisible(m_nCounter % 10 < 6);
    if (m_nCounter > 50) {
        e->SetActive(false);
        e->SetVisiable(false);
    }
}

// ---------------------------------------------------------------------------
// Normal brain

void CEnemyAI_Normal::Init(void* properties, int tempSpawn)
{
    (void)properties;
    CActor_Enemy* e = m_pEnemy;
    // The enemy's properties, read through its bounds-checked accessor.
    const int patrol = e->Property(6);
    const int homeRadius = e->Property(7);
    // A patrol property of 0 makes a guard, which idles instead of walking. Seeing the hero clears
    // the flag and no state below sets it again, so a roused guard patrols afterwards.
    m_bGuard = patrol == 0;
    e->m_fChaseRadius = 1000.0f;
    // Squared in 64 bits: a home radius above 46340 overflows an int square.
    e->m_fHomeRadiusSq = (float)((long long)homeRadius * homeRadius);
    // The chase radius is the smaller of 1000 and the home radius: 600 gives 600, while 3000 gives
    // 1000.
    if (homeRadius < 1000)
        e->m_fChaseRadius = (float)homeRadius;
    m_bTempSpawn = tempSpawn != 0;
    if (m_bGuard || m_bTempSpawn)
        e->SetEnemyState(ENEMY_STATE_IDLE, 1);
    else
        e->SetEnemyState(ENEMY_STATE_WALK, 0);
    // This comes last because it overrides both radii. A temporary spawn gets 10000 for each, the
    // second one stored squared.
    if (m_bTempSpawn) {
        e->m_fChaseRadius = 10000.0f;
        e->m_fHomeRadiusSq = 100000000.0f;
    }
}

void CEnemyAI_Normal::BackToIdle() { m_pEnemy->SetEnemyState(ENEMY_STATE_IDLE, m_bGuard ? 1 : 0); }

void CEnemyAI_Normal::HomeCheck()
{
    CActor_Enemy* e = m_pEnemy;
    // A near hero ends the check even when no attack starts, so the enemy is not snapped home in
    // front of him.
    if (IsHeroNear()) {
        m_bGuard = false;
        TryAttack();
        return;
    }
    // 6400 is 80 squared: within 80 units the enemy is placed exactly on its home point and then
    // turns to its home facing.
    if ((e->m_vPosition - e->m_vHomePos).getLengthSQ() <= 6400.0f) {
        e->m_vPosition = e->m_vHomePos;
        e->SetEnemyState(ENEMY_STATE_TURN, 0);
        e->m_nTargetRotY = e->m_nHomeRotY;
    }
}

void CEnemyAI_Normal::UpdateEnemyState()
{
    CActor_Enemy* e = m_pEnemy;
    CActorBase* target = e->m_pTarget;
    const float f = FrameFactor();
    switch (e->m_nEnemyState) {
    case ENEMY_STATE_IDLE:
        // Several state changes can happen in one update and the last one stands, so an attack
        // beats a run and a run beats a walk.
        if (!m_bGuard && e->IsAnimationEnd())
            e->SetEnemyState(ENEMY_STATE_WALK, 0);
        if (IsHeroNear()) {
            e->SetEnemyState(ENEMY_STATE_RUN, 0);
            m_bGuard = false;
        }
        TryAttack();
        break;
    case ENEMY_STATE_WAIT_ANIM:
    case ENEMY_STATE_AFTER_SCARE:
        if (e->IsAnimationEnd())
            BackToIdle();
        break;
    case ENEMY_STATE_WALK:
        UpdateEnemyWalk(target);
        if (IsHeroNear()) {
            e->SetEnemyState(ENEMY_STATE_RUN, 0);
            m_bGuard = false;
        }
        TryAttack();
        break;
    case ENEMY_STATE_RUN: UpdateEnemyRun(target); break;
    case ENEMY_STATE_ATTACK: {
        if (e->m_nType == kFarmerType && e->IsCurrentAnimPlayToTime(300))
            if (CPellixManager* sound = CPellixManager::GetPellix())
                sound->PlaySound(kFarmerSwingSound, false, 0.0f);
        if (e->IsAnimationEnd()) {
            // The next attack is tried first, but leaving the home circle overrides even a
            // successful try. Inside the circle, without an attack, the enemy runs if the hero is
            // near and otherwise heads home.
            const bool again = TryAttack();
            if (IsAwayFromHome()) {
                e->SetEnemyState(ENEMY_STATE_TURN_HOME, 0);
                e->m_nTargetRotY = AngleTo(e->m_vHomePos);
            } else if (!again) {
                if (IsHeroNear()) {
                    e->SetEnemyState(ENEMY_STATE_RUN, 0);
                    m_bGuard = false;
                } else {
                    e->SetEnemyState(ENEMY_STATE_TURN_HOME, 1);
                    e->m_nTargetRotY = AngleTo(e->m_vHomePos);
                }
            }
        }
        // The overlap is tested on every update of this state, so how often one swing hurts
        // depends on the answers of GetAttackBox, IsAttackAble and BeAttacked.
        zoz::core::aabbox3df* box = e->GetAttackBox();
        if (box && target && target->IsAttackAble(0)) {
            zoz::core::aabbox3df* body = target->GetBeAttackBox();
            if (body && box->intersectsWithBox(*body)) {
                ATTACK_PARAM hit;
                hit.kind = 0;
                hit.damage = 10;
                hit.extra = 0;
                hit.attacker = e;
                target->BeAttacked(&hit);
            }
        }
        break;
    }
    case ENEMY_STATE_TURN_HOME:
        e->m_nSpeed = std::min(40, e->m_nSpeed + (int)(5.0f * f));
        if (e->m_nRotY != e->m_nTargetRotY) {
            // The enemy turns on the spot and sets off only once its facing equals the target
            // exactly.
            e->m_nSpeed = 0;
            e->StickRotationAngleToTarget(16384);
        } else {
            // The start point and squared distance are kept so that the walk can tell when it has
            // covered the way. From 300 units out, 90000 is stored, and a walk of 310 units
            // (96100) counts as arrived even if home was passed.
            e->m_fHomeDistSq = (e->m_vPosition - e->m_vHomePos).getLengthSQ();
            e->m_fWalkedDistSq = 0.0f;
            e->m_vWalkFrom = e->m_vPosition;
            e->SetEnemyState(ENEMY_STATE_WALK_HOME, 0);
        }
        // Within 80 units of home this replaces the walk just chosen by the final turn.
        HomeCheck();
        break;
    case ENEMY_STATE_WALK_HOME:
        e->m_nSpeed = std::min(40, e->m_nSpeed + (int)(5.0f * f));
        e->m_fWalkedDistSq = (e->m_vPosition - e->m_vWalkFrom).getLengthSQ();
        // While walking home, a near hero brings only an attack try, not a run.
        if (IsHeroNear()) {
            m_bGuard = false;
            TryAttack();
        } else if (e->m_fWalkedDistSq > e->m_fHomeDistSq) {
            e->m_vPosition = e->m_vHomePos;
            e->SetEnemyState(ENEMY_STATE_TURN, 0);
            e->m_nTargetRotY = e->m_nHomeRotY;
        }
        break;
    case ENEMY_STATE_TURN:
        // The facing is tested before this update's turn, so reaching the target is noticed one
        // update later at the earliest.
        if (e->IsAnimationEnd() && e->m_nRotY == e->m_nTargetRotY)
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        e->StickRotationAngleToTarget(2048);
        if (IsHeroNear()) {
            e->SetEnemyState(ENEMY_STATE_RUN, 0);
            m_bGuard = false;
        }
        TryAttack();
        break;
    case ENEMY_STATE_SCARED:
        e->m_nSpeed = 0;
        if (e->IsAnimationEnd())
            e->SetEnemyState(ENEMY_STATE_AFTER_SCARE, 0);
        break;
    case ENEMY_STATE_HURT:
        e->m_fHurtTime += e->m_fFrameTime;
        if (e->IsAnimationEnd()) {
            // Unlike the base version, this goes through BackToIdle, so a guard that is hurt goes
            // on guarding.
            BackToIdle();
            e->m_fHurtTime = 0.0f;
        }
        e->m_nSpeed = (int)(-10.0f * f);
        break;
    case ENEMY_STATE_DIE: UpdateEnemyDie(); break;
    case ENEMY_STATE_PRE_DIE: UpdateEnemyPreDie(); break;
    case ENEMY_STATE_DIE_FALL: UpdateEnemyDieFall(); break;
    case ENEMY_STATE_DISAPPEAR: UpdateEnemyDieDisappear(); break;
    case ENEMY_STATE_RUN_TO:
        // Neither the hero nor the home circle is looked at here, so nothing in this state diverts
        // the run before it reaches its destination.
        e->m_nSpeed = 40;
        e->RotateToAim(m_vDest);
        if (e->m_nType == kFarmerType)
            e->PutOnGround();
        if (e->CheckEnemyOverDest(m_vDest, 50)) {
            BackToIdle();
            e->RotateToAim(m_vDest);
        }
        break;
    default: break;
    }
}

void CEnemyAI_Normal::UpdateEnemyWalk(CActorBase*)
{
    CActor_Enemy* e = m_pEnemy;
    // The added speed is cut to a whole number: a frame factor of 0.5 adds 2, not 2.5. At a factor
    // of 1 it takes eight updates from 0 to 40.
    e->m_nSpeed = std::min(40, e->m_nSpeed + (int)(5.0f * FrameFactor()));
    // The patrol is a loop: walk out to the edge (0), turn round (1), cross to the other side (2),
    // turn back (3), regain full speed (4). Testing for speed 40 keeps a slow enemy, just turned
    // and still outside the circle, from turning again at once.
    switch (e->m_nPatrolPhase) {
    case 0:
        if (IsAwayFromHome() && e->m_nSpeed == 40) {
            e->m_nPatrolPhase = 1;
            // The mask keeps the half turn within one full turn: a home facing of 40000 gives
            // 72768, which becomes 7232.
            e->m_nTargetRotY = (e->m_nHomeRotY + 32768) & 0xFFFF;
            e->SetEnemyState(ENEMY_STATE_TURN, 0);
        }
        break;
    case 1:
        e->m_nSpeed = 0;
        if (e->m_nRotY == e->m_nTargetRotY)
            e->m_nPatrolPhase = 2;
        break;
    case 2:
        if (IsAwayFromHome() && e->m_nSpeed == 40) {
            e->m_nPatrolPhase = 3;
            e->m_nTargetRotY = e->m_nHomeRotY;
            e->SetEnemyState(ENEMY_STATE_TURN, 0);
        }
        break;
    case 3:
        e->m_nSpeed = 0;
        if (e->m_nRotY == e->m_nTargetRotY)
            e->m_nPatrolPhase = 4;
        break;
    case 4:
        if (e->m_nSpeed == 40)
            e->m_nPatrolPhase = 0;
        break;
    default: break;
    }
    e->StickRotationAngleToTarget(2048);
}

void CEnemyAI_Normal::UpdateEnemyRun(CActorBase* target)
{
    CActor_Enemy* e = m_pEnemy;
    e->m_nSpeed = std::min(80, e->m_nSpeed + (int)(10.0f * FrameFactor()));
    if (target)
        e->m_nTargetRotY = AngleTo(target->m_vPosition);
    // Closer than 350 the enemy backs off. As the speed is then not 80, the return home below
    // cannot start either.
    if (e->m_fDistanceToHero < 350.0f)
        e->m_nSpeed = -20;
    const int d = e->m_nTargetRotY - e->m_nRotY;
    // A remaining turn of up to 2048 (11.25 degrees) uses the smaller value for finer tracking.
    e->StickRotationAngleToTarget(d >= -2048 && d <= 2048 ? 256 : 2048);
    // Full speed is required before giving up, so a chase begun outside the home circle gets time
    // to build up first.
    if (!TryAttack() && e->m_nSpeed == 80 && IsAwayFromHome()) {
        e->SetEnemyState(ENEMY_STATE_TURN_HOME, 0);
        e->m_nTargetRotY = AngleTo(e->m_vHomePos);
    }
}
