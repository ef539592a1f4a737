// The states in which the hero works a level object: opening a chest,
// turning a prison switch's wrench, turning a mirror, pushing a statue,
// rowing a raft, climbing a wall and picking up a weapon, with the tests
// that start them.

#include "CActor_Hero.h"
#include "HeroSound.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "ITimelineController.h"

#include <cmath>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

const int kClimbSound = 419;
const int kClimbStepSound = 420;
// 16-bit angle units per radian.
const float kUnitsPerRadian = 10430.378f;

using HeroSound::play;

// Leaves Y out, so a height difference between the hero and a stand point cannot keep him from
// arriving.
float horizontalDistance(const vector3df& a, const vector3df& b)
{
    const float dx = a.X - b.X, dz = a.Z - b.Z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

// Picks the state from m_nChestKind: 1 chest, 2 wrench, 3 mirror, 4 statue. With an actor at hand
// and the attack key pressed the result is true even for another kind, which changes no state, so
// true does not prove that a state was entered.
bool CActor_Hero::CheckHoldChest()
{
    if (!interactActor || !(pressMask & HERO_INPUT_ATTACK))
        return false;
    switch (interactActor->m_nChestKind) {
    case 1:
        SetState(HERO_STATE_HOLDCHEST);
        // If this cast fails the hero is in the holding state all the same; ProcessState_HoldChest
        // makes the same cast and sends him back to waiting.
        if (CActor_Chest* chest = dynamic_cast<CActor_Chest*>(interactActor))
            chest->EnterState(1, 0);
        break;
    case 2:
        SetState(HERO_STATE_HOLDWRENCH);
        if (CActor_PrisonSwitch* sw = dynamic_cast<CActor_PrisonSwitch*>(interactActor))
            sw->EnterState(0);
        break;
    case 3: SetState(HERO_STATE_HOLDMIRROR); break;
    case 4: SetState(HERO_STATE_PUSH); break;
    default: break;
    }
    return true;
}

// Expects heldWeapon to point at the candidate already. True means HERO_STATE_PICKWEAPON was
// entered; false leaves both the hero and the weapon as they were.
bool CActor_Hero::CheckPickUpWeapone()
{
    if (!heldWeapon)
        return false;
    switch (heldWeapon->m_nType) {
    case 208:
        SetState(HERO_STATE_PICKWEAPON);
        if (CActor_WeaponEgg* egg = dynamic_cast<CActor_WeaponEgg*>(heldWeapon))
            egg->EnterState(6);
        return true;
    case 213:
        if (!heldWeapon->IsWeaponActor())
            return false;
        SetState(HERO_STATE_PICKWEAPON);
        if (CActor_WeaponChain* chain = dynamic_cast<CActor_WeaponChain*>(heldWeapon))
            chain->EnterState(1);
        return true;
    case 133: case 200: {
        CActor_Weapon* weapon = dynamic_cast<CActor_Weapon*>(heldWeapon);
        // A weapon whose m_nTaken is set is refused before any state changes. An actor of these
        // types that is not a CActor_Weapon skips this test and is still picked up.
        if (weapon && weapon->m_nTaken != 0)
            return false;
        SetState(HERO_STATE_PICKWEAPON);
        if (weapon)
            weapon->EnterState(1);
        return true;
    }
    default:
        return false;
    }
}

// The old value is saved before it is overwritten, so a change between two calls can be seen.
// thrashBlock later chooses between the two sets of rowing clips in EnterThrash.
void CActor_Hero::SetThrashFlag(bool canRow, bool second)
{
    prevThrashFlag = thrashFlag;
    thrashFlag = canRow ? 1 : 0;
    thrashBlock = second ? 1 : 0;
}

// Turns by at most 4000 of the 65536 units in a full circle per call, about 22 degrees, and lands
// exactly on the target once it is within 3999. A half turn of 32768 takes eight steps of 4000 and
// a ninth call for the last 768.
void CActor_Hero::TurnTowardObject(int target)
{
    const int d = CVectorHelper::DegreeDiff(m_nRotY, target);
    if (std::abs(d) <= 3999)
        m_nRotY = target;
    else
        m_nRotY += d > 0 ? 4000 : -4000;
    // Wraps the heading at both ends: 65000 + 4000 becomes 3464, and 1000 - 4000 becomes 62536.
    m_nRotY &= 0xFFFF;
    moveHeading = m_nRotY;
}

// Shared sub state 0 of the mirror, push and rowing states. The state's entry code must have set
// standPoint and actionDir first. The hero faces the working direction at once and moves 50 units
// per call: from 200 away he goes to 150, 100 and 50, and the fourth call counts as arrival.
void CActor_Hero::WalkToStandPoint(bool snap)
{
    m_nRotY = moveHeading = CVectorHelper::DegreeFromCoordinate(actionDir.X, actionDir.Z) & 0xFFFF;
    const float h = horizontalDistance(m_vPosition, standPoint);
    // The limit of 60 lies above the step of 50, so a step cannot overshoot the point, and the
    // division never meets a zero distance.
    if (h > 60) {
        const float step = 50 / h;
        m_vPosition.X += (standPoint.X - m_vPosition.X) * step;
        m_vPosition.Z += (standPoint.Z - m_vPosition.Z) * step;
        return;
    }
    // The mirror asks for the exact point because turning it later carries the hero's offset
    // around with it; pushing and rowing accept the remaining distance.
    if (snap)
        m_vPosition = standPoint;
    // Enters the same state again with sub state 1, so that its entry code runs for the new sub
    // state.
    SetState(state, 1);
}

// ---------------------------------------------------------------------------
// The chest

void CActor_Hero::GiveUpChest()
{
    // interactActor is read after this call, so the chest is released only if the change of state
    // leaves that pointer in place.
    SetState(HERO_STATE_RUN);
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game && game->m_pSFXManager)
        game->m_pSFXManager->CloseHintEffect(1);
    if (CActor_Chest* chest = dynamic_cast<CActor_Chest*>(interactActor))
        chest->EnterState(0, 0);
}

void CActor_Hero::ProcessState_HoldChest()
{
    // Sub state 0 plays the opening clip, 2 waits for input, 1 is one pump and 3 the closing clip.
    // The path is 0, 2, then 1 and 2 in turn or 1 repeated, and 3 once the coins are gone. A
    // direction key gives up in 0, after its clip has ended, and in 2, but not during a pump or
    // the closing clip.
    CActor_Chest* chest = dynamic_cast<CActor_Chest*>(interactActor);
    if (!chest) {
        SetState(HERO_STATE_WAIT);
        return;
    }
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    // Shaking the device counts the same as pressing attack throughout this state.
    const bool shaken = game && game->m_pDevice && game->m_pDevice->IsShaked();
    const bool attack = (pressMask & HERO_INPUT_ATTACK) != 0;
    const bool direction = (holdMask & HERO_INPUT_DIRECTION) != 0;
    // Stand in front of it (or behind it), facing it.
    const int front = chestSide == 0 ? (chest->m_nRotY + 0x8000) & 0xFFFF : chest->m_nRotY & 0xFFFF;
    TurnTowardObject(front);
    // The place is half the chest's size from its centre, along its heading for side 0 and
    // opposite for side 1. It is recomputed on each run, so the hero keeps to a chest that moves
    // or turns.
    const vector3df p = chest->m_vPosition
                        + CVectorHelper::Vec3FromDegreeAndLen(chest->GetChestSize() * 0.5f,
                                                              chestSide == 0 ? chest->m_nRotY
                                                                             : chest->m_nRotY + 0x8000);
    const vector3df v = p - m_vPosition;
    const float dist = v.getLength();
    if (dist > 3) {
        // Fast frame mode halves the step per call. A step longer than the rest of the way is
        // replaced by the place itself, so the hero does not swing back and forth around it.
        const float step = IsFastFrameMode() ? 80.0f : 160.0f;
        m_vPosition = step > dist ? p : m_vPosition + v * (step / dist);
    }
    const int frame = (int)m_fFrameTime;
    switch (subState) {
    case 0:
        if (!IsAnimationEnd())
            break;
        if (direction) {
            GiveUpChest();
        } else if (attack || shaken) {
            subState = 2;
            SetCurrentAnimation(27, true);
            // Adds the current frame's time to the clip that was just set.
            m_nAnimTime += frame;
        }
        break;
    case 1: {
        // Pays out on odd counts, so ten runs give five payments. The count is cleared on entering
        // the state, not between pumps, and the alternation carries on from one pump to the next.
        if (++chestPumpFrames % 2 == 1)
            chest->AddAwardBonus2();
        if (IsAnimationEnd()) {
            if (chest->m_nCoinsLeft > 0) {
                // A press queued in the second half of the clip leads straight into another pump,
                // without the waiting clip. The flag is not cleared here; the first-half test
                // below does that while the new clip is young.
                if (chestPumpQueued) {
                    SetCurrentAnimation(30, false);
                    chest->EnterState(2, 0);
                } else {
                    subState = 2;
                    SetCurrentAnimation(27, true);
                }
                m_nAnimTime += frame;
            } else {
                chest->EnterState(4, 0);
                SetCurrentAnimation(28, false);
                subState = 3;
            }
        }
        // The block above may have left the pump in this same run, hence the second test of
        // subState. With a clip length of 1000, a press at 300 is dropped and one at 600 is
        // queued. Without a timeline the length is 0 and a press counts at any time.
        if (subState == 1) {
            const int length = m_pTimeline ? m_pTimeline->getCurrentClipLength() : 0;
            if (m_nAnimTime < length / 2)
                chestPumpQueued = 0;
            else if (attack || shaken)
                chestPumpQueued = 1;
        }
        break;
    }
    case 2:
        if (direction) {
            GiveUpChest();
        } else if (attack || shaken) {
            subState = 1;
            SetCurrentAnimation(30, false);
            m_nAnimTime += frame;
        }
        break;
    case 3:
        if (IsAnimationEnd()) {
            SetState(HERO_STATE_WAIT);
            if (game && game->m_pSFXManager)
                game->m_pSFXManager->CloseHintEffect(1);
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The wrench, the mirror, the statue and the raft

void CActor_Hero::ProcessState_HoldWrench()
{
    CActor_PrisonSwitch* sw = dynamic_cast<CActor_PrisonSwitch*>(interactActor);
    if (!sw) {
        SetState(HERO_STATE_WAIT);
        return;
    }
    TurnTowardObject((sw->m_nRotY + 0x8000) & 0xFFFF);
    const vector3df p = sw->m_vPosition + CVectorHelper::Vec3FromDegreeAndLen(sw->GetChestSize() * 0.5f, sw->m_nRotY);
    const vector3df v = p - m_vPosition;
    const float length = v.getLength();
    bool arrived = true;
    // Steps of 20 until less than 20 is left, then a jump onto the place: 50 away becomes 30, then
    // 10, then 0. The jump leaves arrived true, so the same run can go on to the next sub state.
    if (length > 3) {
        if (length >= 20) {
            m_vPosition += v * (20 / length);
            arrived = false;
        } else {
            m_vPosition = p;
        }
    }
    switch (subState) {
    case 0:
        // Both the reach clip and the walk must be finished, whichever takes longer.
        if (arrived && IsAnimationEnd())
            subState = 1;
        break;
    // Lasts a single run, so the switch is triggered once and clip 73 is not restarted.
    case 1:
        sw->EnterState(1);
        SetCurrentAnimation(73, false);
        subState = 2;
        break;
    case 2:
        if (IsAnimationEnd())
            SetState(HERO_STATE_WAIT);
        break;
    default: break;
    }
}

void CActor_Hero::ProcessState_HoldMirror()
{
    CActor_LaserAid* mirror = dynamic_cast<CActor_LaserAid*>(interactActor);
    switch (subState) {
    case 0: WalkToStandPoint(true); break;
    case 1:
        if (pressMask & 0x02)
            SetState(HERO_STATE_HOLDMIRROR, 2);
        else if (pressMask & 0x01)
            SetState(HERO_STATE_HOLDMIRROR, 3);
        else if (pressMask & HERO_INPUT_ATTACK)
            SetState(HERO_STATE_HOLDMIRROR, 4);
        break;
    case 2: case 3: {
        // Taken before SetState below can change subState, so the rest of this run still uses the
        // direction it began with.
        const int key = subState == 2 ? 0x02 : 0x01;
        const float sign = subState == 2 ? 1.0f : -1.0f;
        if (!(holdMask & key))
            SetState(HERO_STATE_HOLDMIRROR, 1);
        // Adds up frame time, not frames, and starts from 0 on entering sub state 2 or 3. A hold
        // turns 0.1 degree per run until the sum passes 200, then 0.2 degree, which allows fine
        // aiming with short presses.
        whirlFrames += (int)m_fFrameTime;
        const float step = sign * (whirlFrames <= 200 ? 0.00174533f : 0.00349066f);
        // The hero moves only if the mirror reports that it turned; otherwise he would slide
        // around a mirror that stands still.
        if (mirror && mirror->RotateMirror(vector3df(0, 1, 0), step)) {
            // Truncation gives 18 units for the slow step and 36 for the fast one. The final
            // facing is read from the mirror's own direction below, so this rounding does not
            // build up in it.
            const int units = (int)(step * kUnitsPerRadian);
            targetHeading = (targetHeading + units) & 0xFFFF;
            moveHeading = (moveHeading + units) & 0xFFFF;
            // Keep the place at the mirror: turn about it by the same step.
            const vector3df r = m_vPosition - mirror->m_vPosition;
            const float c = std::cos(step), s = std::sin(step);
            m_vPosition.X = mirror->m_vPosition.X + r.X * c + r.Z * s;
            m_vPosition.Z = mirror->m_vPosition.Z - r.X * s + r.Z * c;
            const vector3df& n = mirror->m_vFacing;
            m_nRotY = moveHeading = CVectorHelper::DegreeFromCoordinate(n.X, n.Z) & 0xFFFF;
        }
        break;
    }
    case 4: SetState(HERO_STATE_WAIT); break;
    default: break;
    }
}

void CActor_Hero::ProcessState_Push()
{
    CActor_StautePush* statue = dynamic_cast<CActor_StautePush*>(interactActor);
    switch (subState) {
    case 0: WalkToStandPoint(false); break;
    case 1:
        if (pressMask & HERO_INPUT_ATTACK) {
            SetState(HERO_STATE_PUSH, 3);
        } else if (pressMask & 0x01) {
            // With actionDir (0, 0, 1), bit 0x01 gives (1, 0, 0) and bit 0x02 gives (-1, 0, 0).
            // The last SetState argument is the index EnterPush uses to choose the clip.
            pushDir = vector3df(actionDir.Z, actionDir.Y, -actionDir.X);
            SetState(HERO_STATE_PUSH, 2, 2);
        } else if (pressMask & 0x02) {
            pushDir = vector3df(-actionDir.Z, actionDir.Y, actionDir.X);
            SetState(HERO_STATE_PUSH, 2, 3);
        } else if (pressMask & 0x04) {
            pushDir = actionDir;
            SetState(HERO_STATE_PUSH, 2, 0);
        } else if (pressMask & 0x08) {
            pushDir = -actionDir;
            SetState(HERO_STATE_PUSH, 2, 1);
        }
        break;
    case 2:
        // The hero follows the displacement the statue returns, not the 5 units asked for, so the
        // two stay together when the statue moves less.
        if (statue)
            MoveHero(statue->BePushMove(pushDir * 5.0f), 1);
        if (IsAnimationEnd())
            SetState(HERO_STATE_PUSH, 1);
        break;
    case 3:
        if (IsAnimationEnd())
            SetState(HERO_STATE_WAIT);
        break;
    default: break;
    }
    speed = 0;
}

void CActor_Hero::ProcessState_Thrash()
{
    CActor_PlatformRaft* raft = dynamic_cast<CActor_PlatformRaft*>(groundActor);
    switch (subState) {
    case 0: WalkToStandPoint(false); break;
    // Waiting before the first stroke and waiting after a stroke take the same input: attack rows,
    // a direction key leaves.
    case 1: case 3:
        if (pressMask & HERO_INPUT_ATTACK)
            SetState(HERO_STATE_THRASH, 2);
        else if (pressMask & HERO_INPUT_DIRECTION)
            SetState(HERO_STATE_THRASH, 4);
        break;
    case 2:
        if (raft)
            raft->PlatformBeThrash(true, 10);
        if (IsAnimationEnd())
            SetState(HERO_STATE_THRASH, 3);
        break;
    case 4:
        if (IsAnimationEnd()) {
            SetState(HERO_STATE_WAIT);
            // Takes back the mark that EnterThrash sets on the raft whenever it is entered.
            if (raft)
                raft->m_bBeThrash = 0;
        }
        break;
    default: break;
    }
    speed = 0;
}

// ---------------------------------------------------------------------------
// The climbing wall and the weapon pick-up

void CActor_Hero::ProcessState_ClimbWall()
{
    // Sub state 2 is getting onto the wall, 0 climbing and 1 going over the top. The hero's height
    // on the wall is in bodyHeight, while m_vPosition.Y stays at the foot and serves as the lower
    // limit.
    const float ts = GetCurFrameUseTimeScaleFactor();
    CActor_ClimbWall* wall = dynamic_cast<CActor_ClimbWall*>(wallActor);
    // The HUD shows its climbing hint over the pad's button 1 while the hero
    // is on the wall (and clears the flag each time it draws it).
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game && game->m_pGamePlay && game->m_pGamePlay->m_pGamePad)
        game->m_pGamePlay->m_pGamePad->m_bButton1Hint = 1;
    auto setScale = [&](float s) {
        if (m_pTimeline)
            m_pTimeline->setScale(s);
    };
    // Without a wall the top equals the foot, so the first move upward already goes on to sub
    // state 1.
    const float top = wall ? wall->m_vPosition.Y + wall->m_fHeight : m_vPosition.Y;
    switch (subState) {
    case 2: case 3:
        if (IsAnimationEnd()) {
            SetCurrentAnimation(64, true);
            subState = 0;
        }
        break;
    case 0: {
        if (holdMask & HERO_INPUT_JUMP) {
            SetState(HERO_STATE_JUMP);
            break;
        }
        const int dirs = holdMask & HERO_INPUT_DIRECTION;
        if (!dirs) {
            if (m_nCurAnimation != 64)
                SetCurrentAnimation(64, true);
            break;
        }
        // The end of a clip starts a new climbing cycle: the first sound plays and the second is
        // armed again. This must come before the clips are restarted below, or the end would be
        // missed.
        if (IsAnimationEnd()) {
            play(kClimbSound);
            footStep1 = 0;
        }
        const bool fast = (holdMask & HERO_INPUT_ATTACK) != 0;
        const float scale = fast ? 2.0f : 1.0f;
        if (dirs & 0x04) {
            setScale(scale);
            bodyHeight += (fast ? 80 : 40) * ts;
            if (m_nCurAnimation != 65 || IsAnimationEnd())
                SetCurrentAnimation(65, false);
            // For a wall 2000 high standing at 0, the climb over the edge begins at 1450. The
            // break leaves the whole case, so no sideways move follows.
            if (bodyHeight >= top - 550) {
                subState = 1;
                SetCurrentAnimation(42, true);
                break;
            }
        } else if (dirs & 0x08) {
            setScale(scale);
            bodyHeight -= (fast ? 80 : 40) * ts;
            if (m_nCurAnimation != 66 || IsAnimationEnd())
                SetCurrentAnimation(66, false);
            if (bodyHeight <= m_vPosition.Y + 10) {
                bodyHeight = m_vPosition.Y;
                // Fast climbing may have left the timeline at double speed, which would carry over
                // into the waiting clip.
                setScale(1.0f);
                SetState(HERO_STATE_WAIT);
                break;
            }
        }
        if (dirs & 0x03) {
            const float pace = fast ? 40.0f : 20.0f;
            float lateral = 0;
            if (dirs & 0x01)
                lateral = -pace * ts;
            else
                lateral = pace * ts;
            setScale(scale);
            // A purely sideways move has its own clip. On a diagonal the choice equals the one
            // made above for up or down, so the two calls do not keep replacing each other's clip.
            const int animation = dirs == 0x01 ? 79 : dirs == 0x02 ? 80 : (dirs & 0x08) ? 66 : 65;
            if (m_nCurAnimation != animation || IsAnimationEnd())
                SetCurrentAnimation(animation, false);
            const vector3df displacement = CVectorHelper::Vec3FromDegreeAndLen(lateral, m_nRotY + 0x4000);
            bool inside = true;
            if (wall) {
                const vector3df& a = wall->m_vEnd[0];
                const vector3df& b = wall->m_vEnd[1];
                const float l2 = (b - a).getLengthSQ();
                vector3df p = m_vPosition + displacement;
                p.Y = a.Y;
                // A point between the ends is no farther from either end than the wall is long. On
                // a wall of 1000, a point at 400 is 400 and 600 away and passes; one at 1050 is
                // too far from the first end. Y is levelled beforehand so height plays no part.
                inside = (p - a).getLengthSQ() <= l2 && (p - b).getLengthSQ() <= l2;
            }
            if (inside)
                MoveHero(displacement, 1);
            speed = 0;
        }
        // The second climbing step sounds half way through the clip.
        const int length = m_pTimeline ? m_pTimeline->getCurrentClipLength() : 0;
        const float speedScale = m_pTimeline ? m_pTimeline->getScale() : 1.0f;
        // The halfway time shrinks with the playing speed: a clip of 800 at scale 2 gives 200.
        // footStep1 keeps the sound to once per cycle.
        if (length > 0 && m_nAnimTime >= (int)(length / (2 * speedScale)) && !footStep1) {
            footStep1 = 1;
            play(kClimbStepSound);
        }
        break;
    }
    case 1:
        speed = 40 * ts;
        bodyHeight += 100 * ts;
        // From 1450 on a wall with its top at 2000, seven runs at a time factor of 1 bring him to
        // 2150, past the limit of 2100.
        if (bodyHeight > top + 100) {
            wallActor = nullptr;
            speed = 0;
            setScale(1.0f);
            // The height is kept across the change of state, and the fields after it are set last,
            // so that they override whatever entering the jump leaves. The hero then starts with
            // no vertical speed at the height he reached.
            const float height = bodyHeight;
            SetState(HERO_STATE_JUMP);
            subState = 1;
            verticalSpeed = 0;
            bodyHeight = height;
            airAttack = 0;
            fellOffEdge = 1;
            SetCurrentAnimation(12, false);
        }
        break;
    default: break;
    }
}

void CActor_Hero::ProcessState_PickWeapon()
{
    const float ts = GetCurFrameUseTimeScaleFactor();
    if (!heldWeapon) {
        SetState(HERO_STATE_WAIT);
        return;
    }
    // A weapon direction of -1 means that the weapon's stored angle to the hero is used instead of
    // its own heading. The hero faces the opposite way, toward the weapon.
    const int direction = heldWeapon->GetWeaponDirection() == -1 ? heldWeapon->m_nAngleToHero : heldWeapon->m_nRotY;
    TurnTowardObject((direction + 0x8000) & 0xFFFF);
    const vector3df v = heldWeapon->m_vPosition - m_vPosition;
    const float length = v.getLength();
    if (length > 3) {
        const float step = 60 * ts;
        MoveHero(step > length ? v : v * (step / length), 0);
    }
    // The end of the clip decides, not arrival: any turn or distance still open is closed here at
    // once, so carrying starts exactly at the weapon.
    if (IsAnimationEnd()) {
        m_nRotY = (direction + 0x8000) & 0xFFFF;
        m_vPosition = heldWeapon->m_vPosition;
        SetState(HERO_STATE_WAITWITHWEAPON);
    }
}
