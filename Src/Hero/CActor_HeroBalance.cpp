// The balance passages that the camera route marks: the bridge beam, which
// the hero crosses while a swing value pulls him to one side, and the wall
// ledge, along which he shuffles, hangs, climbs and jumps on the spot.

#include "CActor_Hero.h"
#include "HeroSound.h"

#include "CAIManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CPad.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ITimelineController.h"

#include <cmath>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

// Route node flags: a wall ledge, and a node on a balance passage.
const int kLedgeFlag = CAMERA_WP_SIDEVIEW;
const int kPassageFlag = CAMERA_WP_BALANCE;

// The swing value's end stops and the band past which the end stop becomes the target.
const int kSwingStop = 8192;
const int kSwingPush = 4096;
// Inside this band around upright a new target is drawn.
const int kCentreBand = 200;
// Frames resting on the target before the hero falls off.
const int kRestFrames = 30;
// How far below the ledge the hanging hero's feet are.
const float kHangDepth = 550.0f;

// Values of subState on a passage. Approach and turn-around serve both kinds and are handled in
// ProcessState_Balance itself; 4 to 6 go on to ProcessBalanceBridge and the values from 7 up to
// ProcessBalanceLedge. A new value needs a case in that switch, or its frames do nothing but
// ground the hero.
enum {
    kApproach = 1,
    kTurnAround = 3,
    kBridgeWalk = 4,
    kBridgeHurt = 5,
    kBridgeFall = 6,
    kLedgeDrop = 7,
    kLedgeClimb = 8,
    kLedgeShuffle = 9,
    kLedgeHurt = 10,
    kLedgeTakeOff = 12,
    kLedgeAir = 13,
    kLedgeLanding = 14,
    kLedgeAirHurt = 15,
};

enum {
    kAnimBridgeStand = 56,
    kAnimBridgeWalk = 57,
    kAnimFallRight = 62,
    kAnimFallLeft = 63,
    kAnimLedgeIdle = 147,
    kAnimLedgeStepForward = 148,
    kAnimLedgeStepBack = 149,
    kAnimLedgeDrop = 150,
    kAnimHangIdle = 151,
    kAnimHangForward = 152,
    kAnimHangBack = 153,
    kAnimLedgeClimb = 154,
    kAnimLedgeTakeOff = 157,
    kAnimLedgeAir = 158,
    kAnimLedgeLanding = 160,
};

enum {
    kSoundLeanRight = 415,
    kSoundLeanLeft = 416,
    kSoundStepForward = 417,
    kSoundStepBack = 418,
    kSoundLanding = 268,
    kSoundJump = 269,
};

using HeroSound::play;

void stop(int sound)
{
    if (CPellixManager* p = CPellixManager::GetPellix())
        p->StopSound(sound, false, 0.0f);
}

// A value pushed by step, truncated to an int as the swing value is kept.
int pushed(int value, float step) { return (int)((float)value + step); }

// Height is left out, so a ledge node placed above or below the hero's feet still counts as near.
float horizontalDistance(const vector3df& a, const vector3df& b)
{
    const float dx = a.X - b.X, dz = a.Z - b.Z;
    return std::sqrt(dx * dx + dz * dz);
}

bool isPassage(const _CameraRouteNode* node) { return node && (node->flags & kPassageFlag); }

} // namespace

// 90 is level, and the bridge walks only below it, so without a device the answer of 90 means that
// tilt gives no walking.
float CActor_Hero::GetTiltX()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    return game && game->m_pDevice ? game->m_pDevice->GetAngleX() : 90.0f;
}

// Looks for ground from 400 above the feet down to 2000 below them. On a miss the height stays as
// it was.
void CActor_Hero::FollowBalanceGround()
{
    CTavrixPhysics* world = GetCollisionWorld();
    float height = 0;
    _TavrixIntersect_Info info;
    if (world && world->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + 400, m_vPosition.Y - 2000,
                                           &height, this, 2, &info))
        m_vPosition.Y = height;
}

// Looks at the camera's current route segment and, when the hero stands on a marked stretch or
// nears its end, stores the two nodes of that stretch and switches to the balance state. The pair
// is kept in route order, A before B, whichever way he comes; param 1 marks an entry against the
// route.
void CActor_Hero::CheckIfNeedBalance()
{
    const bool walking = state == HERO_STATE_WAIT || state == HERO_STATE_RUN || state == HERO_STATE_DASH
                         || state == HERO_STATE_SPIN || (state == HERO_STATE_JUMP && subState == 2);
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    if (!walking || !camera || !camera->m_pCurNode || !camera->m_pNextNode)
        return;
    _CameraRouteNode* a = camera->m_pCurNode;
    _CameraRouteNode* b = camera->m_pNextNode;

    // The kind comes from the current node alone and is written before it is known whether a
    // passage is entered at all. The hang and the sink are cleared with it, so a ledge starts with
    // the hero standing on top.
    balanceKind = (a->flags & kLedgeFlag) ? 1 : 0;
    if (balanceKind == 1) {
        ledgeHanging = 0;
        balanceSink = 0;
    }

    _CameraRouteNode* from = nullptr;
    _CameraRouteNode* to = nullptr;
    int param = 0;
    const bool bothMarked = isPassage(a) && isPassage(b);
    if (speed <= 0 || (balanceKind == 1 && bothMarked)) {
        // A standing hero enters only a stretch whose two ends are both
        // marked; on a ledge a marked stretch is entered at any speed.
        if (bothMarked) {
            from = a;
            to = b;
        }
    } else {
        const vector3df segment = b->position - a->position;
        const int segmentHeading = CVectorHelper::DegreeFromCoordinate(segment.X, segment.Z);
        const int moveHeadingNow = CVectorHelper::DegreeFromCoordinate(moveVector.X, moveVector.Z);
        // Headings run 65536 to the turn, so 0x4000 is a quarter. A move at a right angle or more
        // to the segment counts as against it: segment heading 0 with move heading 0x8000 differs
        // by 0x8000, and the node behind, a, becomes the one he is nearing.
        const bool against = std::abs(CVectorHelper::DegreeDiff(segmentHeading, moveHeadingNow)) > 0x3FFF;
        _CameraRouteNode* point = against ? a : b;
        const float distance = balanceKind == 1 ? horizontalDistance(point->position, m_vPosition)
                                                : (point->position - m_vPosition).getLength();
        if (isPassage(point) && distance <= 200.0f) {
            if (against) {
                from = a->prev;
                to = a;
                param = 1;
            } else {
                from = b;
                to = b->next;
            }
        }
    }
    // A marked node at the very start or end of the route has no neighbour beyond it, so from or
    // to may be null here and no passage is entered.
    if (!from || !to)
        return;
    balanceNodeA = from;
    balanceNodeB = to;
    if (state != HERO_STATE_BALANCE)
        balanceHintFlag = 1;
    SetState(HERO_STATE_BALANCE, param);
}

// Runs one frame of the balance state: finds the unit direction of the camera's current segment,
// lets the handler of the sub-state move the hero along it, then puts him back on the ground.
// Without two camera nodes the direction stays zero, so steps along it move nothing.
void CActor_Hero::ProcessState_Balance()
{
    const float ts = GetCurFrameUseTimeScaleFactor();
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    const _CameraRouteNode* c = camera ? camera->m_pCurNode : nullptr;
    const _CameraRouteNode* n = camera ? camera->m_pNextNode : nullptr;
    vector3df d;
    if (c && n) {
        d = n->position - c->position;
        const float length = d.getLength();
        if (length != 0)
            d /= length;
    }
    // Whether a move along +D or -D has carried the hero off the passage.
    const bool leftForward = c && n && (c->flags & kPassageFlag) && !(n->flags & kPassageFlag);
    const bool leftBackward = c && n && !(c->flags & kPassageFlag) && (n->flags & kPassageFlag);

    switch (subState) {
    case kApproach: {
        int heading = m_nRotY & 0xFFFF;
        if (balanceNodeA && balanceNodeB) {
            vector3df ab = balanceNodeB->position - balanceNodeA->position;
            const float length = ab.getLength();
            if (length != 0)
                ab /= length;
            heading = CVectorHelper::DegreeFromCoordinate(ab.X, ab.Z) & 0xFFFF;
            // The bridge is faced in the direction of travel, but on a ledge the heading stays
            // that of A to B, because there he shuffles both ways without turning.
            if (balanceKind == 0 && balanceForward == 0)
                heading = (heading + 0x8000) & 0xFFFF;
        }
        // Turns 1000 units a frame, about 5.5 degrees, and takes the exact heading once within
        // that step. A half turn of 32768 needs 32 steps and a last snap.
        const int diff = CVectorHelper::DegreeDiff(heading, m_nRotY);
        if (diff < -1000)
            m_nRotY = (m_nRotY + 1000) & 0xFFFF;
        else if (diff > 1000)
            m_nRotY = (m_nRotY - 1000) & 0xFFFF;
        else
            m_nRotY = heading;
        moveHeading = m_nRotY;
        vector3df toStart(balanceStartPoint.X - m_vPosition.X, 0, balanceStartPoint.Z - m_vPosition.Z);
        const float distance = toStart.getLength();
        // Glides 10 units a frame to the start point, on the flat, since the ground probe below
        // supplies the height.
        if (distance > 10.0f) {
            m_vPosition += toStart * (10.0f / distance);
        } else {
            // Closer than one step, he is put on the start point and then 15 units beyond it along
            // the approach, which is why toStart has to be measured before the snap. At distance 0
            // there is no direction and no push.
            m_vPosition = balanceStartPoint;
            if (distance != 0)
                m_vPosition += toStart * (15.0f / distance);
            m_nRotY = moveHeading = targetHeading = heading;
            subState = balanceKind != 0 ? kLedgeShuffle : kBridgeWalk;
            stateFrames = 0;
            speed = 0;
        }
        FollowBalanceGround();
        break;
    }
    case kTurnAround:
        speed = 0;
        // The bridge walk sets targetHeading half a turn round before coming here. At a time
        // factor of 1 the step passed is 8000, about 44 degrees, and walking resumes once the two
        // headings are equal.
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(8000 * ts));
        if (moveHeading == (targetHeading & 0xFFFF)) {
            subState = balanceKind == 0 ? kBridgeWalk : kLedgeShuffle;
            stateFrames = 0;
        }
        break;
    case kBridgeWalk:
    case kBridgeHurt:
    case kBridgeFall:
        ProcessBalanceBridge(d, leftForward, leftBackward);
        break;
    case kLedgeDrop:
    case kLedgeClimb:
    case kLedgeShuffle:
    case kLedgeHurt:
    case kLedgeTakeOff:
    case kLedgeAir:
    case kLedgeLanding:
    case kLedgeAirHurt:
        ProcessBalanceLedge(d, leftForward, leftBackward);
        break;
    default:
        break;
    }

    // The feet follow the ground, less the sink of a hanging or jumping hero.
    if (CTavrixPhysics* world = GetCollisionWorld()) {
        // Ground is read afresh from 1650 above, higher than the 550 a hanging hero is sunk, so
        // the probe starts above the ledge top. With a hit, the sink is taken from the true ledge
        // height and does not add up from frame to frame. A negative sink lifts him, which is how
        // the jump is drawn.
        float height = 0;
        int kind = 0;
        vector3df normal;
        if (world->GetHeight(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + 1650, &height, this, &kind, &normal, 0))
            m_vPosition.Y = height;
    }
    m_vPosition.Y -= balanceSink;
}

// Each frame first settles the swing value, from the lean or the drift to the target, then walks,
// then judges the new value: near upright it draws a new target, and resting on the target counts
// towards the fall. While the hurt or fall clip plays, none of this runs.
void CActor_Hero::ProcessBalanceBridge(const vector3df& d, bool leftForward, bool leftBackward)
{
    const float ts = GetCurFrameUseTimeScaleFactor();
    if (subState == kBridgeHurt) {
        if (IsAnimationEnd())
            subState = kBridgeWalk;
        return;
    }
    if (subState == kBridgeFall) {
        if (!IsAnimationEnd())
            return;
        float height = 0;
        _TavrixIntersect_Info info;
        CTavrixPhysics* world = GetCollisionWorld();
        // The probe starts 400 below the beam, so it finds the floor underneath and not the beam
        // he has just left.
        if (world && world->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y - 400,
                                               m_vPosition.Y - 4000, &height, this, 2, &info))
            m_vPosition.Y = height;
        m_nLife = 0;
        // The fall costs a life: back to the checkpoint.
        Die(0, 1);
        return;
    }

    // A held lean key wins over the tilt; any tilt off level leans.
    const float tiltY = GetTiltY();
    int lean = 0;
    if (holdMask & HERO_INPUT_KEY11)
        lean = -1;
    else if (holdMask & HERO_INPUT_KEY12)
        lean = 1;
    else if (tiltY < 90.0f)
        lean = -1;
    else if (tiltY > 90.0f)
        lean = 1;

    if (lean != 0) {
        // The value is on the hero's own side, positive ending in the right-hand fall, while the
        // lean keys stay fixed. So the same key pushes the other way once he walks back.
        const bool raise = (lean < 0 && balanceForward == 0) || (lean > 0 && balanceForward == 1);
        if (raise) {
            // Leaning moves the value by 500 a frame at a time factor of 1 and replaces the drift
            // for that frame. Past 4096 the lean has gone too far: from 4000 it reaches 4500, the
            // target becomes 8192, and after release the value drifts on to the stop in ten frames
            // unless he leans back.
            balanceValue = pushed(balanceValue, 500 * ts);
            if (balanceValue > kSwingStop) {
                balanceValue = kSwingStop;
                balanceTarget = kSwingStop;
            } else if (balanceValue > kSwingPush) {
                balanceTarget = kSwingStop;
            }
        } else {
            balanceValue = pushed(balanceValue, -500 * ts);
            if (balanceValue < -kSwingStop) {
                balanceValue = -kSwingStop;
                balanceTarget = -kSwingStop;
            } else if (balanceValue < -kSwingPush) {
                balanceTarget = -kSwingStop;
            }
        }
    } else if (balanceValue < balanceTarget) {
        balanceValue = pushed(balanceValue, 400 * ts);
        // The drift must end exactly on the target, because the fall counter below tests for
        // equality.
        if (balanceValue > balanceTarget)
            balanceValue = balanceTarget;
    } else if (balanceValue > balanceTarget) {
        balanceValue = pushed(balanceValue, -400 * ts);
        if (balanceValue < balanceTarget)
            balanceValue = balanceTarget;
    }

    // Either key walks the way he faces; the key for the way back turns him round only inside the
    // centre band further down.
    if ((holdMask & (HERO_INPUT_KEY10 | HERO_INPUT_KEY13)) || GetTiltX() < 90.0f) {
        // The further he leans, the slower he walks: 40 units upright, but at the stop of 8192
        // (9000 - 8192) / 9000 leaves about 3.6. The 9000 must stay above kSwingStop, or the step
        // would reach zero and then reverse.
        const float f = (9000 - std::abs(balanceValue)) * (1.0f / 9000);
        const float step = 40 * ts * f;
        m_vPosition += balanceForward == 1 ? d * step : d * -step;
        if (balanceForward == 1 ? leftForward : leftBackward) {
            SetState(HERO_STATE_WAIT, 0, 0);
            if (balanceForward == 0) {
                CGame* game = m_pGame ? m_pGame : CGame::GetGame();
                if (game && game->m_pPad)
                    game->m_pPad->KeyClick(10, false);
            }
        }
        if (m_nCurAnimation != kAnimBridgeWalk)
            SetCurrentAnimation(kAnimBridgeWalk, true);
        FollowBalanceGround();
    } else if (m_nCurAnimation != kAnimBridgeStand) {
        SetCurrentAnimation(kAnimBridgeStand, true);
    }

    if (balanceValue >= -kCentreBand && balanceValue <= kCentreBand) {
        // The new swing goes to the side he already leans to, and at exactly 0 a draw decides. A
        // lean step of 500 can jump the band: 250 becomes -250, and the old target then stays.
        int target = CRandom::Random(kSwingPush, kSwingStop);
        if (balanceValue < 0 || (balanceValue == 0 && CRandom::Random(1000) <= 499))
            target = -target;
        balanceTarget = target;
        if (target > 0) {
            stop(kSoundLeanLeft);
            play(kSoundLeanRight);
        } else {
            stop(kSoundLeanRight);
            play(kSoundLeanLeft);
        }
        // Turning round is possible only here, close to upright, so a player who wants to go back
        // must first steady the hero.
        if ((balanceForward == 0 && (holdMask & HERO_INPUT_KEY10))
            || (balanceForward == 1 && (holdMask & HERO_INPUT_KEY13))) {
            subState = kTurnAround;
            targetHeading = (targetHeading + 0x8000) & 0xFFFF;
            balanceForward = 1 - balanceForward;
        }
    } else if (balanceValue == balanceTarget) {
        // The end stop is not needed for a fall: resting on a drawn target of 5000 does it too, on
        // the 31st frame in a row. The count is in frames and is not scaled by time.
        if (++balanceHoldFrames > kRestFrames) {
            subState = kBridgeFall;
            SetCurrentAnimation(balanceValue >= 0 ? kAnimFallRight : kAnimFallLeft, false);
        }
    } else {
        balanceHoldFrames = 0;
    }
}

// Steps the hero along the ledge and runs his jump and the change between standing and hanging. It
// does not write his height: it sets balanceSink, which ProcessState_Balance subtracts from the
// ground height after this returns.
void CActor_Hero::ProcessBalanceLedge(const vector3df& d, bool leftForward, bool leftBackward)
{
    const float ts = GetCurFrameUseTimeScaleFactor();
    const float f = (9000 - std::abs(balanceValue)) * (1.0f / 9000);
    const float step = 50 * ts * f;

    switch (subState) {
    case kLedgeShuffle: {
        if (!ledgeHanging && (pressMask & HERO_INPUT_JUMP)) {
            ledgeJumpTime = 0;
            ledgeJumpHeight = 0;
            balanceSink = 0;
            subState = kLedgeTakeOff;
            SetCurrentAnimation(kAnimLedgeTakeOff, false);
            play(kSoundJump);
            return;
        }
        // With both keys held, back wins.
        const bool back = (holdMask & HERO_INPUT_KEY11) != 0;
        const bool forward = !back && (holdMask & HERO_INPUT_KEY12);
        if (back || forward) {
            const int wantForward = forward ? 1 : 0;
            if (balanceForward != wantForward) {
                // The first frame of a key the other way only turns about.
                balanceForward = wantForward;
                stateFrames = 0;
            } else {
                const int anim = forward ? (ledgeHanging ? kAnimHangForward : kAnimLedgeStepForward)
                                         : (ledgeHanging ? kAnimHangBack : kAnimLedgeStepBack);
                // The step clip does not loop. Restarting it when it ends is what gives one step
                // sound for each cycle.
                if (m_nCurAnimation != anim || IsAnimationEnd()) {
                    SetCurrentAnimation(anim, false);
                    play(forward ? kSoundStepForward : kSoundStepBack);
                }
                balanceSink = ledgeHanging ? kHangDepth : 0.0f;
                const vector3df before = m_vPosition;
                m_vPosition += forward ? d * step : d * -step;
                if (forward ? leftForward : leftBackward) {
                    if (ledgeHanging) {
                        // A hanging hero cannot leave the ledge at its ends.
                        m_vPosition = before;
                    } else {
                        // On the ledge he faces along the route even when moving back, so he is
                        // turned half round to walk off in the direction he was going.
                        if (back)
                            m_nRotY = moveHeading = targetHeading = (m_nRotY + 0x8000) & 0xFFFF;
                        SetState(HERO_STATE_WAIT, 0, 0);
                    }
                }
            }
        } else {
            const int idle = ledgeHanging ? kAnimHangIdle : kAnimLedgeIdle;
            if (m_nCurAnimation != idle)
                SetCurrentAnimation(idle, true);
            balanceSink = ledgeHanging ? kHangDepth : 0.0f;
        }
        if ((pressMask & HERO_INPUT_KEY13) && !ledgeHanging) {
            subState = kLedgeDrop;
            SetCurrentAnimation(kAnimLedgeDrop, false);
        } else if ((pressMask & HERO_INPUT_KEY10) && ledgeHanging) {
            subState = kLedgeClimb;
            SetCurrentAnimation(kAnimLedgeClimb, false);
        }
        break;
    }
    case kLedgeDrop:
    case kLedgeClimb: {
        const float t = (float)m_nAnimTime;
        const int length = m_pTimeline ? m_pTimeline->getCurrentClipLength() : 0;
        // Without a clip length the sink holds where it is.
        if (length > 0) {
            // ledgeHanging still holds the old pose during the clip and so tells the two moves
            // apart. A quarter of the way through, the drop has sunk 137.5 of the 550 and the
            // climb still has 412.5 left.
            const float l = (float)length;
            balanceSink = ledgeHanging ? (l - t) * kHangDepth / l : kHangDepth * t / l;
        }
        if (IsAnimationEnd()) {
            subState = kLedgeShuffle;
            // The pose flips only now; flipping it earlier would run the sink backwards. The sink
            // is then set outright, as the last frame need not fall on the clip's end.
            ledgeHanging = 1 - ledgeHanging;
            balanceSink = ledgeHanging ? kHangDepth : 0.0f;
        }
        break;
    }
    case kLedgeHurt:
        if (IsAnimationEnd())
            subState = kLedgeShuffle;
        break;
    case kLedgeTakeOff:
    case kLedgeAir:
    case kLedgeAirHurt: {
        // He can drift along the ledge in the air, but a step past either end is taken back. While
        // hurt in the air he has no control.
        if (subState != kLedgeAirHurt) {
            const vector3df before = m_vPosition;
            if (holdMask & HERO_INPUT_KEY11) {
                m_vPosition -= d * step;
                if (leftBackward)
                    m_vPosition = before;
            } else if (holdMask & HERO_INPUT_KEY12) {
                m_vPosition += d * step;
                if (leftForward)
                    m_vPosition = before;
            }
        }
        // The time runs on from take-off into the air clip, so the arc is one curve. It peaks at t
        // = 400 with 64000, a sink of about -427, and is back at 0 at t = 800.
        ledgeJumpTime += m_fFrameTime;
        const float t = ledgeJumpTime;
        ledgeJumpHeight = 320 * t - 0.4f * t * t;
        balanceSink = ledgeJumpHeight / -150;
        if (subState == kLedgeTakeOff) {
            if (IsAnimationEnd()) {
                subState = kLedgeAir;
                SetCurrentAnimation(kAnimLedgeAir, false);
            }
        } else if (subState == kLedgeAir) {
            if (ledgeJumpHeight < 0) {
                ledgeJumpHeight = 0;
                balanceSink = 0;
                subState = kLedgeLanding;
                SetCurrentAnimation(kAnimLedgeLanding, false);
                play(kSoundLanding);
            }
        } else {
            // A hurt hero who comes down is held at ledge height until his clip ends. He then goes
            // to the air state, where the time is already past the arc, so the next frame lands
            // him.
            if (ledgeJumpHeight < 0) {
                ledgeJumpHeight = 0;
                balanceSink = 0;
            }
            if (IsAnimationEnd()) {
                subState = kLedgeAir;
                SetCurrentAnimation(kAnimLedgeAir, false);
            }
        }
        break;
    }
    case kLedgeLanding:
        // A held direction cuts the landing clip short.
        if (IsAnimationEnd() || (holdMask & HERO_INPUT_DIRECTION))
            subState = kLedgeShuffle;
        break;
    default:
        break;
    }
}
