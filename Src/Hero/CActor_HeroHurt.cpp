// The carried-weapon states, the hops off hurting ground and the debug mode.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "SFX_ActorParticles.h"

#include <cstdlib>

namespace {

// Steps the states for carrying a weapon, for hopping off hurting ground and for flying freely in
// debug mode. The weapon states pass control among waiting, running and attacking, and heldWeapon
// decides where an attack ends. In the hip hop and debug mode bodyHeight is the hero's own height
// while m_vPosition.Y is the ground below him, so the two must be kept apart. Turning and input go
// through the same heading helpers as the ground states.
const int kBounceAttackSound = 276;
// A stick deflected further than this runs with a weapon or off hot ground.
const int kRunDeflection = 29;
const int kDebugKey = 22;
const int kShacklesSwingAnimation = 169;

// Without a manager the normal rate is assumed, so callers need no null check of their own.
bool fastFrames(CAIManager* ai) { return ai && ai->m_nAIFPSMode == 1; }

} // namespace

void CActor_Hero::ProcessState_WaitWithWeapon()
{
    // The target is reset to the way the hero faces, so an attack started from here does not turn
    // toward an old input heading.
    targetHeading = m_nRotY;
    if ((pressMask | holdMask) & HERO_INPUT_ATTACK) {
        SetState(HERO_STATE_WEAPONATTACK, 200, 0);
        ProcessState_WeaponAttack();
        return;
    }
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
        return;
    }
    if (holdMask & HERO_INPUT_DIRECTION) {
        SetState(HERO_STATE_RUNWITHWEAPON, 0, 0);
        ProcessState_RunWithWeapon();
        return;
    }
    speed = 0;
    moveVector = zoz::core::vector3df();
    FollowCameraRoute();
}

void CActor_Hero::ProcessState_RunWithWeapon()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    if ((pressMask | holdMask) & HERO_INPUT_ATTACK) {
        SetState(HERO_STATE_WEAPONATTACK, 200, 0);
        ProcessState_WeaponAttack();
        return;
    }
    const float angle = GetStickAngle();
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP, 0, 0);
        ProcessState_Jump();
    } else if (angle != -1.0f) {
        FollowCameraRoute();
        targetHeading = StickHeading(angle);
        speed = (GetStickLength() > kRunDeflection ? runSpeed : hurtPushSpeed) * fs;
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
    } else if (!(holdMask & HERO_INPUT_DIRECTION)) {
        SetState(HERO_STATE_WAITWITHWEAPON, 0, 0);
    } else {
        const int pad = PadHeading();
        if (pad >= 0) {
            FollowCameraRoute();
            targetHeading = pad;
            const int d = CVectorHelper::DegreeDiff(targetHeading, moveHeading);
            // The hero runs only when the target is within a quarter turn. At scale 1 a difference
            // of 30000 turns on the spot for two calls, to 22000 and 14000, and he runs on the
            // third.
            speed = d >= -16383 && d <= 16383 ? runSpeed * fs : 0;
            moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
        }
    }
    UpdateFootSound();
}

// Turns slowly while the swing lasts, strikes whatever the attack box meets, then leaves when the
// clip ends. Shackles, type 213, follow their own state instead and return before the general
// ending.
void CActor_Hero::ProcessState_WeaponAttack()
{
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(4000 * GetCurFrameUseTimeScaleFactor()));
    zoz::core::aabbox3df* box = GetAttackBox();
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    if (box && actors) {
        // The weapon hits again on every frame its box is given.
        ATTACK_PARAM attack;
        attack.kind = comboIndex == 2 ? 2 : 1;
        const zoz::core::vector3df centre = box->getCenter();
        attack.x = centre.X;
        attack.y = centre.Y;
        attack.z = centre.Z;
        // Combo indexes 0, 1 and 2 read properties 1, 2 and 3, so the damage follows the punch
        // order.
        attack.damage = PROPERTY_GET(comboIndex + 1);
        attack.attacker = this;
        actors->CheckAttckByAttackBox(box, this, &attack, nullptr, -1, -1);
    }
    if (heldWeapon && heldWeapon->m_nType == 213) {
        // The shackles: the swing follows their state; a finished throw
        // (their state 7) lets go of them, one they kept (state 1) is carried on.
        CActor_WeaponChain* chain = dynamic_cast<CActor_WeaponChain*>(heldWeapon);
        if (!chain)
            return;
        // The clip check makes the swing start once; without it the clip would restart on each
        // call and never reach its end.
        if (chain->m_nState == 4 && m_nCurAnimation != kShacklesSwingAnimation)
            SetCurrentAnimation(kShacklesSwingAnimation, false);
        if (!IsAnimationEnd() || m_nCurAnimation != kShacklesSwingAnimation)
            return;
        if (chain->m_nState == 7) {
            // The hero's pointer is dropped before he goes to Wait, so he no longer counts as
            // armed. In a chain state other than 7 or 1 he stays here and the test repeats on the
            // next call.
            chain->EnterState(8);
            heldWeapon = nullptr;
            SetState(HERO_STATE_WAIT);
        } else if (chain->m_nState == 1) {
            SetState(HERO_STATE_WAITWITHWEAPON);
        }
        return;
    }
    // The weapon may be gone by the end of the swing, so the next state depends on whether one is
    // still held.
    if (IsAnimationEnd())
        SetState(heldWeapon ? HERO_STATE_WAITWITHWEAPON : HERO_STATE_WAIT);
}

// The hero can be steered while the clip plays; without input his speed and heading stay as they
// were. Unlike the stick, the pad has no slow range and gives full running speed.
void CActor_Hero::ProcessState_HurtFeet()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    const float angle = GetStickAngle();
    const int pad = PadHeading();
    if (angle != -1.0f) {
        FollowCameraRoute();
        targetHeading = StickHeading(angle);
        speed = (GetStickLength() > kRunDeflection ? runSpeed : hurtPushSpeed) * fs;
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
    } else if (pad >= 0) {
        FollowCameraRoute();
        targetHeading = pad;
        speed = runSpeed * fs;
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
    }
    if (IsAnimationEnd()) {
        // The protection is counted in frames, so mode 1 gets twice as many. It begins only when
        // the clip has ended.
        invulnerableFrames = fastFrames(m_pAIManager) ? 32 : 16;
        SetState(HERO_STATE_WAIT);
    }
}

// One step of the hop: steer, move bodyHeight by verticalSpeed, apply gravity, then test for
// landing. The height moves before gravity changes the speed, so swapping them would alter the
// arc.
void CActor_Hero::ProcessState_HurtHip()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    const bool fast = fastFrames(m_pAIManager);
    CheckInputDirection();
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(11000 * fs));
    if (hurtHipKind == 0 && fireTail)
        fireTail->SetPosition(zoz::core::vector3df(m_vPosition.X, bodyHeight, m_vPosition.Z));
    // Exact equality is reachable because TurnToward returns the target itself once within a step.
    // Until then the hero is only pushed ahead.
    if ((holdMask & HERO_INPUT_DIRECTION) && moveHeading == targetHeading) {
        AccelerateInAir();
    } else {
        PushTowardAhead();
    }
    bodyHeight += fast ? verticalSpeed * JumpHeightScale() : verticalSpeed;
    const bool rising = verticalSpeed > 0;
    // The pull is stronger while rising than while falling, so the hop climbs briefly and comes
    // down more gently. The fall speed is then capped by frameConstants[8].
    const float k = fast ? (rising ? -0.3f : -0.2f) : (rising ? -0.5f : -0.3f);
    verticalSpeed += k * frameConstants[10] * JumpGravityScale();
    if (verticalSpeed < -frameConstants[8])
        verticalSpeed = -frameConstants[8];
    // The height is set exactly to the ground, so an overshoot in the last step does not leave the
    // hero below it.
    if (bodyHeight <= m_vPosition.Y) {
        bodyHeight = m_vPosition.Y;
        // Every landing puts the fire out, whatever follows it.
        StopFireTail();
        // An active enemy underfoot bounces the hero into a jump even when it cannot be attacked;
        // only the damage and sound depend on that. Any other actor ends the hop in Wait, whatever
        // the ground kind.
        if (groundActor) {
            if (groundActor->IsActivate() && groundActor->IsEnemy()) {
                if (groundActor->IsAttackAble(0)) {
                    ATTACK_PARAM stomp;
                    stomp.kind = 3;
                    stomp.damage = PROPERTY_GET(6);
                    stomp.attacker = this;
                    groundActor->BeAttacked(&stomp);
                    if (CPellixManager* p = CPellixManager::GetPellix())
                        p->PlaySound(kBounceAttackSound, false, 0.0f);
                }
                SetState(HERO_STATE_JUMP, 0, 1);
                return;
            }
            SetState(HERO_STATE_WAIT);
        } else if (groundKind == 1 || groundKind == 4) {
            SetState(HERO_STATE_SLIDE);
            return;
        } else {
            SetState(HERO_STATE_WAIT);
        }
    }
    FallDust(10, false);
}

// Moves the hero directly instead of leaving it to the later move, at three times running speed.
// Jump raises and attack lowers bodyHeight, with no landing test.
void CActor_Hero::ProcessState_DebugMode()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    const int pad = PadHeading();
    if (pad >= 0) {
        FollowCameraRoute();
        targetHeading = moveHeading = m_nRotY = pad;
        speed = runSpeed * fs * 3;
        ++runFrames;
        moveVector = CVectorHelper::Vec3FromDegreeAndLen(speed, m_nRotY);
        m_vPosition += moveVector;
    }
    if (holdMask & HERO_INPUT_JUMP)
        bodyHeight += runSpeed * fs;
    else if (holdMask & HERO_INPUT_ATTACK)
        bodyHeight -= runSpeed * fs;
    _TavrixIntersect_Info info;
    float height = 0;
    CTavrixPhysics* world = GetCollisionWorld();
    // A huge height is passed instead of bodyHeight, so the ground found does not depend on how
    // high the hero floats.
    if (world && world->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, 2147483648.0f, &height, this, 2, &info)) {
        // Mesh geometry is plain level, so it gives no groundActor and its level normal is used;
        // other geometry counts as its owner's body.
        const bool actorBody = info.hitGeom && info.hitGeom->m_nType != CTavrixPhysicsGeom::TYPE_MESH;
        groundActor = actorBody ? info.hitGeom->m_pOwner : nullptr;
        if (info.hitGeom) {
            groundPoint = info.levelPoint;
            groundNormal = groundActor ? info.normal : info.levelNormal;
        }
        m_vPosition.Y = height;
    } else {
        // With no ground found, the previous ground height and normal remain and only the point
        // follows the hero.
        groundActor = nullptr;
        groundPoint.X = m_vPosition.X;
        groundPoint.Z = m_vPosition.Z;
    }
    curPosition = zoz::core::vector3df(m_vPosition.X, bodyHeight, m_vPosition.Z);
    if (IsKeyPressed(kDebugKey)) {
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        if (game)
            game->ClearKeyPress();
        // The state is assigned directly, so nothing SetState does on a change takes place here.
        state = HERO_STATE_WAIT;
    }
}
