// What entering each movement, combat, hurt, flying and debug state sets up:
// the animation, the speed, the headings, the phase and the state's own
// fields, the state's sound and its effects.

#include "CActor_Hero.h"
#include "HeroSound.h"

#include "ASpriteInstance.h"
#include "CActorClasses.h"
#include "CGame.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SaturatingMath.h"
#include "SFX_ActorParticles.h"
#include "os.h"

namespace {

using HeroSound::play;

// Does nothing when there is no sound manager or the sound is not playing. EnterJump uses it to
// cut two sounds when the hero takes off.
void stop(int sound)
{
    if (CPellixManager* p = CPellixManager::GetPellix())
        if (p->IsSoundPlaying(sound))
            p->StopSound(sound, false, 0.0f);
}

// Real time in ms, for marks such as respawnTime. ProcessState_Fly subtracts the mark from the
// same clock, so both sides must keep using it.
int realTime() { return (int)zoz::os::Timer::getRealTime(); }

// Equal to kCruiseSpeed in the flight code. A higher value here would be worn down by 10 per
// update after entry, and a lower one would not be raised.
const float kFlySpeed = 260.0f;

} // namespace

// Puts the body on the ground unless the hero is in a jump-like state. In that case the height he
// has reached is kept, so a jump, a hurt or a death in the air starts from there.
void CActor_Hero::BodyToGround()
{
    if (!IsCurrentJumpLikeState())
        bodyHeight = m_vPosition.Y;
}

// Hiding also stops UpdateDizzyStars, which returns for a hidden node.
void CActor_Hero::HideDizzy()
{
    if (dizzyNode)
        dizzyNode->setVisible(false);
}

// While this runs, state still holds the state being left; several cases choose by it, so it must
// not be overwritten before this call. The two parameters mean something different for each state.
void CActor_Hero::EnterStateActions(int newState, int param1, int param2)
{
    const float fs = GetCurFrameUseTimeScaleFactor();
    switch (newState) {
    case HERO_STATE_WAIT:
        // A second parameter of 1 marks a respawn here and in the fly state; it stores the time
        // from which the wait is measured.
        if (param2 == 1)
            respawnTime = realTime();
        speed = 0;
        subState = 0;
        HideDizzy();
        SetCurrentAnimation(0, true);
        break;
    case HERO_STATE_SWING: EnterSwing(); break;
    case HERO_STATE_ROPE: EnterRope(); break;
    case HERO_STATE_RUN:
        HideDizzy();
        // Coming out of a jump plays clip 36 once instead of starting the looping run.
        if (state == HERO_STATE_JUMP)
            SetCurrentAnimation(36, false);
        else
            SetCurrentAnimation(1, true);
        break;
    case HERO_STATE_TURN:
        speed = 0;
        SetCurrentAnimation(1, true);
        break;
    case HERO_STATE_HIT:
        EnterHit();
        break;
    case HERO_STATE_JUMP:
        EnterJump(param1, param2);
        break;
    case HERO_STATE_STOP:
        SetCurrentAnimation(3, false);
        speed = stopSpeed;
        break;
    case HERO_STATE_DASHSTOP:
        SetCurrentAnimation(1, true);
        break;
    case HERO_STATE_DASH:
        dashHeld = 1;
        dashReleaseFrames = 0;
        SetCurrentAnimation(2, true);
        break;
    case HERO_STATE_ROAR:
        speed = 0;
        SetCurrentAnimation(20, false);
        play(280);
        {
            int heading = 0;
            // The heading is written when the check finds something to face. All four headings are
            // set together, and UpdateEffect later takes the direction of the blast from m_nRotY.
            if (CheckForceFaceForRoar(&heading))
                m_nRotY = inputHeading = moveHeading = targetHeading = heading;
        }
        break;
    case HERO_STATE_HIPATTACK:
        // The first parameter is the step of the attack. Steps 0 to 2 stop the hero, while step 3
        // and the others keep the speed he has.
        subState = param1;
        switch (param1) {
        case 0: speed = 0; SetCurrentAnimation(17, false); break;
        case 1: speed = 0; SetCurrentAnimation(18, false); break;
        case 2: speed = 0; SetCurrentAnimation(19, false); play(276); break;
        case 3: play(275); SetCurrentAnimation(47, false); break;
        default: SetCurrentAnimation(13, false); break;
        }
        break;
    case HERO_STATE_SLIDE:
        moveHeading = 0;
        // The horizontal part of the ground's normal points downhill, so the slide follows the
        // slope whatever the input. The mask keeps the heading within 0 to 65535.
        inputHeading = moveHeading = targetHeading =
            CVectorHelper::DegreeFromCoordinate(groundNormal.X, groundNormal.Z) & 0xFFFF;
        SetCurrentAnimation(groundKind == 1 ? 9 : 91, true);
        break;
    case HERO_STATE_DIE:
        play(271);
        BodyToGround();
        speed = 0;
        if (inFlyStage)
            SetCurrentAnimation(113, false);
        else
            SetCurrentAnimation(state == HERO_STATE_ROPE ? 140 : 8, false);
        RemoveTrailEffectSoever();
        // A shackle witch holding the hero goes back to her rounds.
        if (bindingWitch) {
            bindingWitch->EnterState(0, nullptr);
            bindingWitch = nullptr;
        }
        break;
    case HERO_STATE_FAINT:
        speed = 0;
        faintStartTime = realTime();
        SetCurrentAnimation(10, false);
        break;
    case HERO_STATE_HURT:
        BodyToGround();
        // In flight the speed is left untouched. On foot a nonzero first parameter pushes the hero
        // with hurtPushSpeed, and zero stops him.
        if (inFlyStage) {
            SetCurrentAnimation(112, false);
        } else if (param1 != 0) {
            speed = hurtPushSpeed;
            SetCurrentAnimation(37, false);
        } else {
            speed = 0;
            SetCurrentAnimation(groundKind == 1 || groundKind == 4 ? 32 : 10, false);
        }
        RemoveTrailEffectSoever();
        break;
    case HERO_STATE_STEPBACK:
        speed = -5.0f;
        SetCurrentAnimation(24, false);
        break;
    case HERO_STATE_SPIN:
        comboIndex = 0;
        // Zero starts a fresh spin with sound, speed and clip. Any other value moves to step 3 and
        // leaves the running clip and speed as they are.
        if (param1 == 0) {
            subState = 0;
            speed = runSpeed * fs;
            play(275);
            SetCurrentAnimation(25, false);
        } else {
            subState = 3;
        }
        break;
    case HERO_STATE_REBOUND:
        SetCurrentAnimation(33, false);
        BodyToGround();
        RemoveTrailEffectSoever();
        // The attack-fail mark, 100 above the hero.
        if (CGame* game = m_pGame ? m_pGame : CGame::GetGame())
            if (game->m_pSFXManager)
                if (ASpriteInstance* mark = game->m_pSFXManager->Get2DSfx(0)) {
                    // The mark is fetched from the effects manager, so it is rewound to frame 0
                    // and placed again on each rebound.
                    mark->m_bPlaying = true;
                    mark->m_Pos3D = m_vPosition + zoz::core::vector3df(0, 100, 0);
                    mark->m_nCurrentFrame = 0;
                }
        break;
    case HERO_STATE_HURTFEET:
        RemoveTrailEffectSoever();
        SetCurrentAnimation(param1 != 0 ? 176 : 44, false);
        m_nLife = SaturatingSub(m_nLife, 10);
        play(272);
        // A cap and not an assignment: a hero slower than the run keeps his speed.
        if (speed > runSpeed * fs)
            speed = runSpeed * fs;
        break;
    case HERO_STATE_FLY:
        // After a respawn the black screen is lifted a while later.
        if (param2 == 1) {
            respawnTime = realTime();
            // Read by ProcessState_Fly, which lifts the black screen and clears the flag.
            respawnFlag = 1;
        }
        // Outlasts this state: DIE and HURT look at it to choose the flying clips.
        inFlyStage = 1;
        speed = kFlySpeed;
        // Entering again, as after a thrown apple or a catch, ends a running boost and puts the
        // speed back to cruising.
        boostTimer = 0;
        SetCurrentAnimation(104, true);
        break;
    case HERO_STATE_FLYROLL:
        inFlyStage = 1;
        speed = kFlySpeed;
        rollTime = 0;
        rollAngle = 0;
        SetCurrentAnimation(142, true);
        // Hidden here because ProcessState_Fly, which hides it when the boost runs out, belongs to
        // another state.
        if (windNode)
            windNode->setVisible(false);
        break;
    case HERO_STATE_HURTHIP:
        EnterHurtHip(param1, param2);
        break;
    case HERO_STATE_CELEBERATE:
        RemoveTrailEffectSoever();
        celebrateRequest = 0;
        // Kept so that ProcessState_Celeberate can turn the hero back after he has faced the
        // camera.
        celebrateHeading = moveHeading;
        SetCurrentAnimation(0, false);
        break;
    case HERO_STATE_STRIKEOUT:
        subState = 0;
        verticalSpeed = frameConstants[8];
        BodyToGround();
        // The mask brings a negative heading into range: -16384 becomes 49152.
        strikeHeading = param1 & 0xFFFF;
        SetCurrentAnimation(16, true);
        break;
    case HERO_STATE_THROWAPPLE:
        handNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Bip01_R_Hand") : nullptr;
        // The next apple goes into the hand.
        if (CActor_WeaponFlyApple* apple = apples[appleIndex & 7].apple)
            apple->EnterState(0);
        appleThrown = 0;
        SetCurrentAnimation(181, false);
        play(284);
        break;
    case HERO_STATE_DEBUGMODE:
        speed = 0;
        // Set directly and not through BodyToGround, which would keep the height when coming from
        // a jump.
        bodyHeight = m_vPosition.Y;
        SetCurrentAnimation(93, true);
        break;
    // States without a case above are passed on with both parameters unchanged.
    default:
        // 2, 28 and 29 have no entry in the hero on foot.
        EnterInteractionState(newState, param1, param2);
        break;
    }
}

// comboIndex has to be set before entry, as it chooses the blow. The trail of the attack being
// left is ended first, then clip, sound and punch smoke are set for the new one.
void CActor_Hero::EnterHit()
{
    speed = 0;
    attackTime = 0;
    comboQueued = 0;
    comboHit = 0;
    punchSpeed = 0;
    dirHoldTime = 0;
    // The trail of the attack that ends.
    if (state == HERO_STATE_HIT) {
        if (comboIndex >= 0 && comboIndex <= 2) {
            // Disarming the slot keeps UpdateTrailEffect from starting the old trail again. Blow 1
            // is the left fist, the others the right, as in kTrailTimings.
            trailSlot[comboIndex] = -1;
            EndTrail(comboIndex != 1);
        }
    } else if (state == HERO_STATE_SPIN) {
        trailSlot[3] = trailSlot[4] = -1;
        EndTrail(true);
    } else if (state == HERO_STATE_HIPATTACK) {
        trailSlot[5] = -1;
        EndTrail(true);
    } else if (state == HERO_STATE_DIE) {
        RemoveTrailEffectSoever();
    }
    if (comboIndex == 0) {
        // The first blow drops the old target; the later ones keep it, so a combo stays on the
        // same target.
        attackTarget = nullptr;
        SetCurrentAnimation(4, false);
        play(283);
        // Cancels the smoke of an earlier third blow that has not come yet.
        punchSmokeState = punchSmokeStart = -1;
    } else if (comboIndex == 1) {
        SetCurrentAnimation(5, false);
        play(284);
        punchSmokeState = punchSmokeStart = -1;
    } else {
        SetCurrentAnimation(6, false);
        play(285);
        // Arms the puff that AddSmokeEffect releases. Any index other than 0 and 1 ends up in this
        // branch.
        punchSmokeState = 0;
        punchSmokeStart = m_pTimeline ? m_pTimeline->getCurrentClipStart() : 0;
    }
    faceTargetRequest = 1;
    CheckForceFaceForHit();
}

// The fields get the values of a plain jump first, and the bounce branch then overwrites step,
// vertical speed and speed. A nonzero bounce wins over the kind.
void CActor_Hero::EnterJump(int kind, int bounce)
{
    springLaunched = 0;
    subState = 0;
    verticalSpeed = frameConstants[8];
    BodyToGround();
    jumpKind = kind;
    jumpBounce = bounce;
    airAttack = 0;
    fellOffEdge = 0;
    jumpAheadDistance = 0;
    takeoffGroundKind = groundKind;
    if (bounce != 0) {
        subState = 1;
        verticalSpeed = frameConstants[9];
        speed = 20.0f;
        SetCurrentAnimation(18, false);
    } else if (kind == 0) {
        CheckAheadActor();
        // Above a speed of 30 the hero takes the running jump, clip 40, otherwise the standing
        // one.
        SetCurrentAnimation(speed > 30.0f ? 40 : 12, false);
    } else {
        SetCurrentAnimation(21, false);
    }
    play(269);
    stop(273);
    stop(274);
}

// A damageDealt of 1 means the loss of life is already settled, so both the 30 points and the hurt
// sound are skipped; the hop itself still follows.
void CActor_Hero::EnterHurtHip(int kind, int damageDealt)
{
    hurtHipKind = kind;
    RemoveTrailEffectSoever();
    if (damageDealt != 1) {
        m_nLife = SaturatingSub(m_nLife, 30);
        play(272);
        // The subtraction can go below zero: a life of 20 would become -10 and is set to 0.
        if (m_nLife < 0)
            m_nLife = 0;
    }
    // The hop rises at 0.8 of the jump's starting speed and fills the same fields as EnterJump,
    // since it begins in the air in the same way.
    verticalSpeed = frameConstants[8] * 0.8f;
    BodyToGround();
    jumpKind = jumpBounce = airAttack = fellOffEdge = 0;
    jumpAheadDistance = 0;
    takeoffGroundKind = groundKind;
    CheckAheadActor();
    SetCurrentAnimation(176, true);
    // Kind 0 is the burning seat: a tail of fire follows the hop.
    if (hurtHipKind == 0 && fireTail)
        fireTail->Play(m_vPosition, zoz::core::vector3df(0, 0.02f, 0), false);
}
