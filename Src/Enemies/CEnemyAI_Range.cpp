/*
 * Runs the throwing brain from waking to throwing. IDLE keeps the target facing up to date and
 * leads to TURN when that is far off, or to ATTACK when the pause is over and the hero is in
 * range; ATTACK calls Throw on the first update that has an attack box. m_nThrowTimer grows on
 * each UpdateEnemyState call and is cleared when an attack ends, so the pause counts from there.
 */
#include "CEnemyAI_Range.h"

#include "CActor_Enemy.h"
#include "CPellixManager.h"
#include "SaturatingMath.h"
#include "quaternion.h"

#include <cmath>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

const int kStoneId = 9999;
const int kFireBrandId = 9984;
const int kWitchLightId = 9995;
const int kStoneThrowerType = 29;
const int kThrowSound = 444;
// Half-angle of the quaternion that spreads the outer witch lights by 20 degrees.
const float kLightSpreadHalfAngle = 0.174533f;

} // namespace

void CEnemyAI_Range::Init(void*, int mode)
{
    CActor_Enemy* e = m_pEnemy;
    e->m_fChaseRadius = (float)e->Property(6);
    // The pause comes from the level file: held within the int range.
    m_nThrowInterval = SaturatingMul(e->Property(7), 15);
    m_nThrowTimer = 0;
    e->SetEnemyState(ENEMY_STATE_ASLEEP, 0);
    m_nThrowMode = mode;
}

void CEnemyAI_Range::Throw()
{
    CActor_Enemy* e = m_pEnemy;
    switch (m_nThrowMode) {
    case THROW_STONE: e->CreateCaster(kStoneId, nullptr); break;
    case THROW_FIRE_BRAND: e->CreateCaster(kFireBrandId, nullptr); break;
    case THROW_WITCH_LIGHTS: {
        zoz::core::aabbox3df* box = e->GetAttackBox();
        const vector3df start = box ? box->getCenter() : e->m_AttackBox.getCenter();
        const vector3df target = e->m_pTarget ? e->m_pTarget->m_vPosition : start;
        vector3df d = target - start;
        const float length = d.getLength();
        // Without a target the length is 0: normalize is skipped and the three end points fall on
        // start.
        if (length != 0.0f)
            d.normalize();
        const float halves[3] = {-kLightSpreadHalfAngle, 0.0f, kLightSpreadHalfAngle};
        for (float h : halves) {
            const zoz::core::quaternion q(0.0f, std::sin(h), 0.0f, std::cos(h));
            // The turned unit vector gets the full length back, so the three lights aim equally
            // far: at a level distance of 600 the outer ends lie about 205 to each side of the
            // line.
            const vector3df end = start + (q * d) * length;
            float param[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
            e->CreateCaster(kWitchLightId, param);
        }
        break;
    }
    default: break;
    }
}

void CEnemyAI_Range::UpdateEnemyState()
{
    CActor_Enemy* e = m_pEnemy;
    CActorBase* target = e->m_pTarget;
    switch (e->m_nEnemyState) {
    case ENEMY_STATE_ASLEEP: {
        const int wake = e->Property(5);
        // A property of 0 or less wakes the enemy on its first update at any distance.
        if (wake <= 0 || e->m_fDistanceToHero <= (float)wake)
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        break;
    }
    case ENEMY_STATE_IDLE:
        if (target)
            e->m_nTargetRotY = AngleTo(target->m_vPosition);
        // 24576 is 135 degrees on a circle of 65536.
        if (std::abs(e->m_nRotY - e->m_nTargetRotY) > 24576)
            e->SetEnemyState(ENEMY_STATE_TURN, 0);
        // Comes after the turn test, so a due throw replaces TURN; ATTACK itself turns towards the
        // target until the throw.
        if (m_nThrowTimer > m_nThrowInterval && e->m_fDistanceToHero <= e->m_fChaseRadius)
            e->SetEnemyState(ENEMY_STATE_ATTACK, 0);
        break;
    case ENEMY_STATE_WAIT_ANIM:
        if (e->IsAnimationEnd()) {
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
            m_nThrowTimer = 0;
        }
        break;
    case ENEMY_STATE_ATTACK:
        if (e->m_nType == kStoneThrowerType && e->IsCurrentAnimPlayToTime(800))
            if (CPellixManager* sound = CPellixManager::GetPellix())
                sound->PlaySoundChannel(kThrowSound, false, 0.0f);
        if (e->IsAnimationEnd()) {
            m_nThrowTimer = 0;
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
            m_bThrown = false;
        } else if (!m_bThrown && e->GetAttackBox()) {
            m_bThrown = true;
            Throw();
        }
        if (!m_bThrown) {
            if (target)
                e->m_nTargetRotY = AngleTo(target->m_vPosition);
            e->StickRotationAngleToTarget(2048);
        }
        break;
    case ENEMY_STATE_TURN:
        e->StickRotationAngleToTarget(2048);
        // TURN does not aim again; it finishes the facing set in IDLE, which then measures anew.
        if (e->m_nRotY == e->m_nTargetRotY)
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        break;
    case ENEMY_STATE_SCARED:
        e->m_nSpeed = 0;
        if (e->m_fDistanceToHero > 500.0f)
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        break;
    case ENEMY_STATE_HURT:
        UpdateEnemyHurt();
        m_nThrowTimer = 0;
        break;
    case ENEMY_STATE_DIE: UpdateEnemyDie(); break;
    case ENEMY_STATE_PRE_DIE: UpdateEnemyPreDie(); break;
    case ENEMY_STATE_DIE_FALL: UpdateEnemyDieFall(); break;
    case ENEMY_STATE_DISAPPEAR: UpdateEnemyDieDisappear(); break;
    case ENEMY_STATE_RUN_TO:
        e->m_nSpeed = 40;
        e->RotateToAim(m_vDest);
        if (e->CheckEnemyOverDest(m_vDest, 50)) {
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
            e->RotateToAim(m_vDest);
            e->m_bDieCollide = true;
        }
        break;
    case ENEMY_STATE_DESCENT:
        // From 250 to an end height of 0 the heights are 150, 50 and, after clamping, 0. The test
        // is strict, so a drop that meets the end height exactly lands one update later.
        e->m_nDescentHeight -= 100;
        if (e->m_nDescentHeight < e->m_nDescentEndHeight) {
            e->m_nDescentHeight = e->m_nDescentEndHeight;
            e->m_vPosition.Y = (float)e->m_nDescentHeight;
            e->SetEnemyState(ENEMY_STATE_DESCENT_LAND, 0);
        } else {
            if (target)
                e->RotateToAim(target->m_vPosition);
            e->m_vPosition.Y = (float)e->m_nDescentHeight;
        }
        break;
    case ENEMY_STATE_DESCENT_LAND:
        if (e->IsAnimationEnd())
            e->SetEnemyState(ENEMY_STATE_IDLE, 0);
        break;
    default: break;
    }
    // Looks at the state just chosen, so an attack that ends with the hero at 300 becomes SCARED
    // in the same update. Entering needs less than 500 and leaving more than 500, so at exactly
    // 500 neither happens.
    if (m_nThrowMode != THROW_WITCH_LIGHTS
        && (e->m_nEnemyState == ENEMY_STATE_IDLE || e->m_nEnemyState == ENEMY_STATE_TURN)
        && e->m_fDistanceToHero < 500.0f)
        e->SetEnemyState(ENEMY_STATE_SCARED, 0);
    // Added after the switch, so a timer cleared in this update already holds this frame's time.
    m_nThrowTimer += (int)e->m_fFrameTime;
}
