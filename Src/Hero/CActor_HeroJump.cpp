// The hero in the air: the jump's rise, fall and landing with the bounce on
// enemies, and the hip attacks (the ground pound and the spin in the air).
// The feet keep following the ground; bodyHeight is the body's own height.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"

namespace {

const int kBounceAttackSound = 276;
const int kSpinHitSound = 281;

// MoveHero starts the slide on ground kinds 1 and 4, so the landings below test for the same two.
bool isSlideGround(int kind) { return kind == 1 || kind == 4; }

} // namespace

// A negative pad heading and a stick angle of exactly -1 both mean that nothing is pressed; either
// device alone is enough.
bool CActor_Hero::IsDirectionHeld() { return PadHeading() >= 0 || GetStickAngle() != -1.0f; }

// Scales the vertical speed lost in a frame and works as a pair with JumpHeightScale. With a time
// factor of 1 the two give 2 and 1.8 in mode 1, and 1 and 0.9 otherwise, so changing one alone
// changes how high the hero jumps.
float CActor_Hero::JumpGravityScale()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    return m_pAIManager && m_pAIManager->m_nAIFPSMode == 1 ? 2 * fs : fs;
}

float CActor_Hero::JumpHeightScale()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    return m_pAIManager && m_pAIManager->m_nAIFPSMode == 1 ? 1.6f * fs + 0.2f : 0.9f * fs;
}

void CActor_Hero::PushTowardAhead()
{
    // Without a jumpable actor ahead the speed is kept: the air drag that
    // follows slows the hero down.
    if (!aheadBreakable)
        return;
    // Counted from 0, five calls give a speed of 50 and bring the distance to 250; the sixth stops
    // the hero.
    if (jumpAheadDistance < 250) {
        speed = 50;
        jumpAheadDistance += 50;
    } else {
        speed = 0;
    }
}

// A speed at or above the limit is left alone, so this cannot slow the hero. The gain shrinks as
// the animation runs: at time 200 it is 300 * 300 / 3000 = 30. Past 500 the speed goes straight to
// the limit.
void CActor_Hero::AccelerateInAir()
{
    const float limit = airSpeed * GetCurFrameUseTimeScaleFactor();
    if (speed >= limit)
        return;
    if (m_nAnimTime > 500) {
        speed = limit;
    } else {
        const int t = 500 - m_nAnimTime;
        speed += (float)(t * t / 3000);
        if (speed > limit)
            speed = limit;
    }
}

// Returns whether a bounce has begun, not whether the enemy was hurt: one that cannot be attacked
// just now is still bounced off. groundActor comes from the last MoveHero. After true the jump has
// been restarted, so the caller must not go on with its landing.
bool CActor_Hero::Stomp(int kind, bool withSound)
{
    if (!groundActor || !groundActor->IsActivate() || !groundActor->IsEnemy())
        return false;
    if (groundActor->IsAttackAble(0)) {
        ATTACK_PARAM stomp;
        stomp.kind = kind;
        stomp.damage = PROPERTY_GET(6);
        stomp.attacker = this;
        groundActor->BeAttacked(&stomp);
        if (withSound)
            if (CPellixManager* p = CPellixManager::GetPellix())
                p->PlaySound(kBounceAttackSound, false, 0.0f);
    }
    SetState(HERO_STATE_JUMP, 0, 1);
    return true;
}

// The centre of the attack box is passed as the point of the blow. A result of 2 from the manager
// is what counts as a hit; without a box or a manager the answer is no.
bool CActor_Hero::HipAttackHit()
{
    zoz::core::aabbox3df* box = GetAttackBox();
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    if (!box || !actors)
        return false;
    ATTACK_PARAM attack;
    attack.kind = 1;
    const zoz::core::vector3df centre = box->getCenter();
    attack.x = centre.X;
    attack.y = centre.Y;
    attack.z = centre.Z;
    attack.damage = PROPERTY_GET(4);
    attack.attacker = this;
    return actors->CheckAttckByAttackBox(box, this, &attack, nullptr, -1, -1) == 2;
}

// Three flags work together: [2] is armed while falling, [1] remembers that this jump has had its
// puff, and [0] is the request that the smoke code takes up. The height compared is that of the
// body above the ground.
void CActor_Hero::FallDust(float height, bool anyAttack)
{
    if (verticalSpeed < 0)
        landingSmoke[2] = 1;
    if (landingSmoke[2] && (anyAttack || airAttack == 0) && bodyHeight - m_vPosition.Y < height) {
        if (!landingSmoke[1])
            landingSmoke[0] = 1;
        landingSmoke[1] = 1;
        landingSmoke[2] = 0;
    }
}

// subState 0 is the rise, 1 the fall and 2 the time on the ground after landing. The state runs
// before MoveHero, so the landing tests compare bodyHeight with the ground height found in the
// last frame.
void CActor_Hero::ProcessState_Jump()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    const float g = JumpGravityScale();
    const float h = JumpHeightScale();
    const bool fastFrames = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1;
    const float takeoffSpeed = frameConstants[8];
    CheckInputDirection();
    // A full turn is 65536, so at a time factor of 1 the step of 11000 is about 60 degrees.
    // aligned has to be worked out after this turn, because steering speeds the hero up only once
    // he faces the wanted way.
    moveHeading = TurnToward(moveHeading, targetHeading, (int)(11000 * fs));
    const bool aligned = IsDirectionHeld() && moveHeading == targetHeading;

    if (subState == 0) {
        if (jumpKind != 0) {
            verticalSpeed -= frameConstants[12] * g;
            speed = jumpSpeed * fs;
        } else {
            if (aligned) {
                if (speed < airSpeed * fs)
                    speed += 10;
            } else {
                PushTowardAhead();
            }
            if (!isSlideGround(groundKind) && !aligned) {
                speed -= 30 * fs;
                if (speed < 0)
                    speed = 0;
            }
            // Holding the jump key selects a different gravity constant, which lets the player
            // shape the jump. A launch from a spring ignores the key.
            const bool held = (holdMask & HERO_INPUT_JUMP) && !springLaunched;
            verticalSpeed -= (held ? frameConstants[11] : frameConstants[10]) * g;
        }
        // In the rise the speed changes before the height, in the fall after it; swapping either
        // order shifts the arc by a frame's worth of gravity.
        bodyHeight += verticalSpeed * h;
        // The rise ends at a threshold speed, not at the top itself, which is why the fall below
        // still checks for a positive verticalSpeed.
        if (verticalSpeed < frameConstants[16] || (jumpKind != 0 && IsAnimationEnd())) {
            subState = 1;
            if (jumpKind != 0)
                SetCurrentAnimation(16, true);
            else
                SetCurrentAnimation(speed > (fastFrames ? 15 : 30) ? 42 : 13, false);
        }
        if (airAttack == 0 && verticalSpeed >= 0 && (pressMask & HERO_INPUT_ATTACK)) {
            airAttack = 2;
            SetState(HERO_STATE_HIPATTACK, 3);
            return;
        }
        // A rising hero has earned a new landing puff, so FallDust may ask for one again.
        landingSmoke[1] = 0;
        return;
    }

    if (subState == 1 && jumpBounce != 0) {
        bodyHeight += verticalSpeed * (fastFrames ? h : 1.0f);
        verticalSpeed -= frameConstants[12] * g;
        if (verticalSpeed < -takeoffSpeed)
            verticalSpeed = -takeoffSpeed;
        if (bodyHeight <= m_vPosition.Y) {
            bodyHeight = m_vPosition.Y;
            if (isSlideGround(groundKind) && !groundActor) {
                SetState(HERO_STATE_SLIDE);
                return;
            }
            // The landing is set up before Stomp, because a bounce restarts the jump and has to
            // replace what is set here.
            subState = 2;
            if (state == HERO_STATE_JUMP)
                PlayLandSound();
            SetCurrentAnimation(19, false);
            Stomp(1);
        }
        return;
    }

    if (subState == 1) {
        // After walking off an edge, where StartFall sets fellOffEdge, a late press still gives a
        // full jump while the fall animation is at time 499 or less.
        if (fellOffEdge && m_nAnimTime <= 499 && (pressMask & HERO_INPUT_JUMP)) {
            SetState(HERO_STATE_JUMP, 0, 0);
            return;
        }
        if (jumpKind != 0) {
            speed = jumpSpeed * fs;
        } else {
            if (aligned) {
                AccelerateInAir();
                if (speed > (fastFrames ? 30 : 50) && fellOffEdge == 0 && verticalSpeed > 0 && m_nCurAnimation != 42)
                    SetCurrentAnimation(42, false);
            } else {
                PushTowardAhead();
            }
            // Over sliding ground the hero loses just 5 a frame at a time factor of 1, even when
            // steering; over kind 0 he loses 30 unless he is aligned.
            if (isSlideGround(groundKind)) {
                speed -= 5 * fs;
                if (speed < 0)
                    speed = 0;
            } else if (groundKind == 0 && !aligned) {
                speed -= 30;
                if (speed < 0)
                    speed = 0;
            }
            if (IsOnBalancePassage())
                speed = 0;
        }
        bodyHeight += verticalSpeed * (fastFrames ? h : 1.0f);
        // Gravity is halved once the hero is moving down, and the fall speed is capped at the
        // take-off speed.
        verticalSpeed -= (verticalSpeed > 0 ? 1.0f : 0.5f) * frameConstants[10] * g;
        if (verticalSpeed < -takeoffSpeed)
            verticalSpeed = -takeoffSpeed;
        if (bodyHeight <= m_vPosition.Y) {
            bodyHeight = m_vPosition.Y;
            if (isSlideGround(groundKind) && !groundActor) {
                SetState(HERO_STATE_SLIDE);
                return;
            }
            subState = 2;
            if (state == HERO_STATE_JUMP)
                PlayLandSound();
            SetCurrentAnimation(14, false);
            if (Stomp(3))
                return;
        }
        // A dash press while rising is only remembered here; the ground pound starts when the
        // upward speed has run out.
        if ((pressMask & HERO_INPUT_DASH) && airAttack == 0 && verticalSpeed > frameConstants[14])
            airAttack = 1;
        if (airAttack == 1 && verticalSpeed <= 0) {
            SetState(HERO_STATE_HIPATTACK, 1);
            return;
        }
        if (pressMask & HERO_INPUT_ATTACK) {
            airAttack = 2;
            SetState(HERO_STATE_HIPATTACK, 3);
            return;
        }
        // On plain ground the landing frame gets this far too, so a fall fast enough to skip the
        // last 10 units still raises dust.
        FallDust(10, false);
        return;
    }

    if (subState == 2) {
        if (!IsDirectionHeld())
            speed = 0;
        const bool attack = ((pressMask | holdMask) & HERO_INPUT_ATTACK) != 0;
        // A held key counts as well as a fresh press, so an attack begun before touchdown turns
        // into a punch at once.
        if (attack || comboQueued) {
            if (attack)
                comboQueued = 1;
            StartPunch();
            return;
        }
        bodyHeight = m_vPosition.Y;
        const bool dashOut = jumpKind != 0 && (holdMask & HERO_INPUT_DASH);
        // At time 0 a new jump or a run has to wait, while a held dash may leave at once. After
        // that the order of preference is jump, dash, run, wait.
        if (m_nAnimTime > 0) {
            if (pressMask & HERO_INPUT_JUMP) {
                if (!IsOnBalancePassage())
                    SetState(HERO_STATE_JUMP, 0, 0);
            } else if (dashOut) {
                SetState(HERO_STATE_DASH);
            } else if (IsDirectionHeld()) {
                SetState(HERO_STATE_RUN);
            } else if (IsAnimationEnd()) {
                SetState(HERO_STATE_WAIT);
            }
        } else if (dashOut) {
            SetState(HERO_STATE_DASH);
        } else if (IsAnimationEnd()) {
            SetState(HERO_STATE_WAIT);
        }
        // Checked last so that death replaces the state chosen above.
        if (m_nLife <= 0)
            SetState(HERO_STATE_DIE);
    }
}

// subState 0 winds up, 1 dives and 2 is the impact; 3 is the spin in the air and 4 its slowing
// end. Vertical speeds here are added as they are, without the jump's time scaling.
void CActor_Hero::ProcessState_HipAttack()
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    const float maxDive = frameConstants[13];
    switch (subState) {
    case 0:
        if (IsAnimationEnd())
            SetState(HERO_STATE_HIPATTACK, 1);
        break;
    case 1:
        HipAttackHit();
        bodyHeight += verticalSpeed;
        verticalSpeed -= frameConstants[15];
        if (verticalSpeed < -maxDive)
            verticalSpeed = -maxDive;
        if (bodyHeight <= m_vPosition.Y) {
            bodyHeight = m_vPosition.Y;
            if (isSlideGround(groundKind) && !groundActor)
                SetState(HERO_STATE_SLIDE);
            else
                SetState(HERO_STATE_HIPATTACK, 2);
            return;
        }
        // The landing above returns before this call, so the dust has to be asked for while the
        // body is still up to 80 units over the ground.
        FallDust(80, true);
        break;
    case 2:
        HipAttackHit();
        bodyHeight = m_vPosition.Y;
        if (CGame* game = CGame::GetGame())
            if (game->m_pSFXManager)
                game->m_pSFXManager->OpenSfxShakeScreen(0, 0, 0);
        if (IsAnimationEnd())
            SetState(HERO_STATE_WAIT);
        break;
    case 3: {
        const float angle = GetStickAngle();
        const int pad = PadHeading();
        if (angle != -1.0f || pad >= 0) {
            // The pad wins over the stick. Unlike in the jump, speed is gained before the heading
            // has caught up.
            targetHeading = pad >= 0 ? pad : StickHeading(angle);
            AccelerateInAir();
            moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * fs));
        }
        if (HipAttackHit())
            if (CPellixManager* p = CPellixManager::GetPellix())
                p->PlaySound(kSpinHitSound, false, 0.0f);
        bodyHeight += verticalSpeed;
        verticalSpeed -= frameConstants[10];
        if (verticalSpeed < -maxDive)
            verticalSpeed = -maxDive;
        if (bodyHeight <= m_vPosition.Y) {
            bodyHeight = m_vPosition.Y;
            if (isSlideGround(groundKind) && !groundActor)
                SetState(HERO_STATE_SLIDE);
            else if (!Stomp(1))
                SetState(HERO_STATE_SPIN, 1);
            return;
        }
        if (IsAnimationEnd())
            SetState(HERO_STATE_HIPATTACK, 4);
        break;
    }
    case 4:
        speed -= 10;
        if (speed < 0)
            speed = 0;
        bodyHeight += verticalSpeed;
        verticalSpeed -= frameConstants[10];
        if (verticalSpeed < -maxDive)
            verticalSpeed = -maxDive;
        if (bodyHeight <= m_vPosition.Y) {
            bodyHeight = m_vPosition.Y;
            if (Stomp(1, false))
                return;
            if (IsAnimationEnd()) {
                // SetState comes first and the landing values after it, so the hero joins the jump
                // at its last part instead of taking off.
                SetState(HERO_STATE_JUMP);
                subState = 2;
                PlayLandSound();
                SetCurrentAnimation(14, false);
            }
        }
        break;
    default:
        break;
    }
}
