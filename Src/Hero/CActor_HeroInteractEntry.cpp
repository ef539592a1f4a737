// What entering the states that deal with an object of the stage sets up:
// chests, beams, carried and thrown weapons, climbing walls, wrenches,
// chains, mirrors, pushed statues, the raft, the whirled witch, the broom
// and the caught witch. Most place the hero relative to the object: a stand
// point, a working direction or an offset that the state then follows.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CRandom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"

#include <cmath>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;
// One unit below a quarter of the 65536-unit circle; a larger difference in heading counts as the
// opposite side.
const int kQuarter = 16383;

// The heavy throwables: the carried weapons of types 133 and 200 and the egg.
bool isThrowable(const CActorBase* weapon)
{
    // No weapon counts as not throwable, so the entries below then choose the other clip.
    return weapon && (weapon->m_nType == 133 || weapon->m_nType == 200 || weapon->m_nType == 208);
}

// One quarter turn about the vertical axis: (x, y, z) to (z, y, -x).
vector3df quarterTurn(const vector3df& v) { return vector3df(v.Z, v.Y, -v.X); }

// A turn by phi radians about the vertical axis.
vector3df turned(const vector3df& v, float phi)
{
    // Turns in the same sense as quarterTurn: a phi of pi / 2 gives (z, y, -x).
    return vector3df(v.X * std::cos(phi) + v.Z * std::sin(phi), v.Y, -v.X * std::sin(phi) + v.Z * std::cos(phi));
}

// The angle between the hero's side of an object and the object's normal, radians.
float sideAngle(const vector3df& hero, const vector3df& object, const vector3df& normal)
{
    // The result is a plain difference of two angles and is not wrapped, so callers must bring it
    // into the range they test. A zero vector is not normalized.
    vector3df d = hero - object;
    if (d.getLength() != 0.0f)
        d.normalize();
    return CVectorHelper::RadiusFromCoofdinate(d.X, -d.Z) - CVectorHelper::RadiusFromCoofdinate(normal.X, -normal.Z);
}

} // namespace

// Returns true when the state has an entry here and false when it must be set up elsewhere. For
// states that are entered again to change their stage, param1 is the new sub state; param2 carries
// a side, a direction index or a heading.
bool CActor_Hero::EnterInteractionState(int newState, int param1, int param2)
{
    switch (newState) {
    case HERO_STATE_HOLDCHEST:
        speed = 0;
        subState = 0;
        chestPumpFrames = chestPumpQueued = 0;
        // Side 0 is the chest's front. With the chest at heading 0, a hero at angle 20000 is
        // beyond a quarter turn and gets side 1. ProcessState_HoldChest uses this to choose his
        // place and facing.
        chestSide = interactActor && std::abs(CVectorHelper::DegreeDiff(interactActor->m_nAngleToHero,
                                                                        interactActor->m_nRotY)) > kQuarter
                        ? 1
                        : 0;
        SetCurrentAnimation(26, false);
        return true;
    case HERO_STATE_BALANCE:
        EnterBalance();
        return true;
    case HERO_STATE_WAITWITHWEAPON:
        SetCurrentAnimation(isThrowable(heldWeapon) ? 83 : 68, true);
        return true;
    case HERO_STATE_PICKWEAPON:
        SetCurrentAnimation(isThrowable(heldWeapon) ? 82 : 67, false);
        return true;
    case HERO_STATE_RUNWITHWEAPON:
        SetCurrentAnimation(isThrowable(heldWeapon) ? 84 : 74, true);
        return true;
    case HERO_STATE_WEAPONATTACK:
        EnterWeaponAttack(param1);
        return true;
    case HERO_STATE_CLIMBWALL: {
        StopFireTail();
        if (CGame* game = m_pGame ? m_pGame : CGame::GetGame())
            game->MeetClimbing();
        SetCurrentAnimation(87, false);
        // Relies on state still holding the previous state. Coming from a jump, hip attack or
        // swing the hero keeps the height he grabbed the wall at; otherwise he starts from the
        // ground.
        if (state != HERO_STATE_JUMP && state != HERO_STATE_HIPATTACK && state != HERO_STATE_SWING)
            bodyHeight = m_vPosition.Y;
        speed = 0;
        // All three headings take the wall's own, since sideways climbing moves at a right angle
        // to m_nRotY.
        const int heading = wallActor ? wallActor->m_nRotY & 0xFFFF : m_nRotY;
        m_nRotY = moveHeading = targetHeading = heading;
        subState = 2;
        return true;
    }
    case HERO_STATE_HOLDWRENCH:
        speed = 0;
        subState = 0;
        SetCurrentAnimation(81, false);
        return true;
    case HERO_STATE_BEBOUND:
        if (param1 == 1) {
            SetCurrentAnimation(89, true);
        } else if (param1 == 2) {
            // Stages 1 and 2 change the clip alone; the heading in param2 is taken at stage 0 and
            // kept from then on.
            SetCurrentAnimation(90, false);
        } else if (param1 == 0) {
            RemoveTrailEffectSoever();
            boundHeading = moveHeading = param2;
            SetCurrentAnimation(88, true);
        }
        subState = param1;
        return true;
    case HERO_STATE_HOLDMIRROR:
        EnterHoldMirror(param1);
        return true;
    case HERO_STATE_PUSH:
        EnterPush(param1, param2);
        return true;
    case HERO_STATE_THRASH:
        EnterThrash(param1, param2);
        return true;
    case HERO_STATE_WHIRL:
        subState = param1;
        // whirlFrames is shared with turning the mirror, so both states clear it before they
        // count.
        whirlFrames = whirlDust = 0;
        return true;
    case HERO_STATE_HOLDBESOM: {
        subState = param1;
        CActor_Weapon* broom = dynamic_cast<CActor_Weapon*>(heldWeapon);
        switch (param1) {
        case 0: SetCurrentAnimation(196, false); break;
        case 1:
            SetCurrentAnimation(0, true);
            if (broom)
                broom->ResetTranslation(0);
            break;
        case 2: SetCurrentAnimation(46, true); break;
        case 3:
            SetCurrentAnimation(197, false);
            if (broom)
                broom->ResetTranslation(1);
            break;
        case 4: case 6: SetCurrentAnimation(185, false); break;
        default: break;
        }
        return true;
    }
    case HERO_STATE_CATCH: {
        CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
        catchWitch = actors ? actors->IsHeroNearWitchStandActor() : nullptr;
        // Without a witch in reach the catching clip still plays, but the hand node and the
        // offsets keep their earlier values.
        if (catchWitch) {
            handNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Bip01_R_Hand") : nullptr;
            // Runs from a fixed point beside the hero to a point 600 above the witch's position.
            // With the hero at the origin and the witch at (1000, 0, 0) it is (1221.68, 335.14,
            // 41.48). Both entries start out equal.
            catchOffset[0] = catchOffset[1] = (catchWitch->m_vPosition + vector3df(0, 600, 0))
                                              - (curPosition + vector3df(-221.68f, 264.86f, -41.48f));
            if (CEnemy_WitchStand* flying = dynamic_cast<CEnemy_WitchStand*>(catchWitch))
                flying->EnterState(8, nullptr, 0);
        }
        SetCurrentAnimation(180, false);
        return true;
    }
    default:
        // The swing point's and the rope's entries (26, 37) are in the swing
        // and rope code; every other state has no interaction entry.
        return false;
    }
}

void CActor_Hero::EnterBalance()
{
    if (balanceKind == 0)
        if (CGame* game = m_pGame ? m_pGame : CGame::GetGame())
            game->MeetBalance();
    RemoveTrailEffectSoever();
    speed = 0;
    subState = 1;
    // The sway starts toward a random side.
    balanceTarget = CRandom::Random(4096, 8192);
    if (CRandom::Random(0, 1000) <= 499)
        balanceTarget = -balanceTarget;
    balanceValue = 0;
    // The period is doubled in fast frame mode, the same mode in which the chest state halves its
    // step per call.
    wobblePeriod = CRandom::Random(20, 60);
    if (IsFastFrameMode())
        wobblePeriod *= 2;
    swayCounter[0] = swayCounter[1] = 0;
    // Only the bridge swings: its gauge shows and zooms in.
    cursorEnabled = balanceKind == 0;
    cursorAnimRequest = cursorEnabled;
    int animation = balanceKind == 0 ? 57 : 148;
    if (balanceNodeA && balanceNodeB) {
        const vector3df& a = balanceNodeA->position;
        const vector3df& b = balanceNodeB->position;
        // Finds where the hero stands along the line from node a to node b. Result 1 starts him at
        // b going back toward a, -1 starts him at a going forward, and anything else starts him at
        // the point found.
        const vector3df foot = CVectorHelper::GetShadowPosition(&m_vPosition, &a, &b);
        const int side = CVectorHelper::CheckPositionAtLeftOrRight(&foot, &a, &b);
        bool turnAround = false;
        if (side == 1) {
            balanceStartPoint = b;
            balanceForward = 0;
            turnAround = balanceKind != 0;
        } else if (side == -1) {
            balanceStartPoint = a;
            balanceForward = 1;
        } else {
            balanceStartPoint = foot;
            const int beam = CVectorHelper::DegreeFromCoordinate(b.X - a.X, b.Z - a.Z);
            // Between the nodes his facing decides. With the beam at heading 0 and the hero at
            // 30000, the difference exceeds a quarter turn: he goes backward along the beam and is
            // turned to 62768.
            balanceForward = std::abs(CVectorHelper::DegreeDiff(beam, m_nRotY)) <= kQuarter ? 1 : 0;
            turnAround = balanceForward == 0;
        }
        if (turnAround) {
            m_nRotY = (m_nRotY + 32768) & 0xFFFF;
            animation = 149;
        }
    }
    SetCurrentAnimation(animation, true);
}

// Hands the held weapon its throw and plays the matching clip. The target decides whether the
// weapon is thrown at someone; without one the throw still happens and targetHeading stays as it
// was.
void CActor_Hero::EnterWeaponAttack(int throwSpeed)
{
    speed = 0;
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    const int type = heldWeapon ? heldWeapon->m_nType : -1;
    // Aims at the first actor of the boss type, when there is one.
    auto aim = [&](int bossType) -> CActorBase* {
        CActorBase* target = actors ? actors->FindFirstActor(bossType) : nullptr;
        if (target)
            targetHeading = CVectorHelper::DegreeFromCoordinate(target->m_vPosition.X - m_vPosition.X,
                                                                target->m_vPosition.Z - m_vPosition.Z)
                            & 0xFFFF;
        return target;
    };
    if (type == 133 || type == 200) {
        CActorBase* target = aim(198);
        if (CActor_Weapon* weapon = dynamic_cast<CActor_Weapon*>(heldWeapon)) {
            // The target and the throw flag are in place before the weapon enters state 2; the
            // speed is given after that. The egg below keeps the same order.
            weapon->m_pTarget = target;
            weapon->SetThrowToTarget(target ? 1 : 0);
            weapon->EnterState(2);
            weapon->SetThrowSpeed((float)throwSpeed);
        }
        SetCurrentAnimation(85, false);
    } else if (type == 208) {
        CActorBase* target = aim(205);
        if (CActor_WeaponEgg* egg = dynamic_cast<CActor_WeaponEgg*>(heldWeapon)) {
            egg->m_pTarget = target;
            egg->SetThrowToTarget(target ? 1 : 0);
            egg->EnterState(2);
            egg->SetThrowSpeed((float)throwSpeed);
        }
        SetCurrentAnimation(85, false);
    } else if (type == 213) {
        CActorBase* target = aim(205);
        // The chain gets no target pointer and no speed. The target found only sets the flag and
        // the hero's heading.
        if (CActor_WeaponChain* chain = dynamic_cast<CActor_WeaponChain*>(heldWeapon)) {
            chain->SetThrowToTarget(target ? 1 : 0);
            chain->EnterState(2);
        }
        SetCurrentAnimation(168, false);
    } else {
        SetCurrentAnimation(69, false);
    }
}

// Stage 0 works out where to stand and which way to push, stage 2 picks the clip for the direction
// in param2. Stages 1 and 3 set no clip, so the current one stays.
void CActor_Hero::EnterPush(int param1, int param2)
{
    if (param1 == 0) {
        CActor_StautePush* statue = dynamic_cast<CActor_StautePush*>(interactActor);
        if (statue) {
            const vector3df n = statue->m_vPushNormal;
            float theta = sideAngle(m_vPosition, statue->m_vPosition, n);
            // Brings the angle into the range from -45 up to but not including 315 degrees, so
            // that the quarter around the normal is not split at zero: 330 becomes -30 and belongs
            // to face 0.
            while (theta < -kPi / 4)
                theta += 2 * kPi;
            while (theta >= 7 * kPi / 4)
                theta -= 2 * kPi;
            // The face whose quarter the hero stands in.
            const int face = (int)std::floor((theta + kPi / 4) / (kPi / 2));
            vector3df nk = n;
            for (int i = 0; i < face; ++i)
                nk = quarterTurn(nk);
            // Points from the stand point into the statue; ProcessState_Push derives all four push
            // directions from it.
            actionDir = -nk;
            standPoint = statue->m_vPosition + nk * 180.0f;
        }
        SetCurrentAnimation(161, false);
    } else if (param1 == 2) {
        // Indexed by param2: 0 forward, 1 back, 2 for input bit 0x01 and 3 for bit 0x02. The last
        // two clip numbers are not in rising order.
        static const int kPushAnimations[4] = {162, 163, 165, 164};
        if (param2 >= 0 && param2 <= 3)
            SetCurrentAnimation(kPushAnimations[param2], false);
    }
    speed = 0;
    subState = param1;
}

// Stage 0 lets the hero begin only from the back half of the mirror; later stages just change the
// clip. A start that is refused ends in the waiting state.
void CActor_Hero::EnterHoldMirror(int param1)
{
    if (param1 == 0) {
        CActor_LaserAid* mirror = dynamic_cast<CActor_LaserAid*>(interactActor);
        if (mirror) {
            const vector3df n = mirror->m_vFacing;
            float theta = sideAngle(m_vPosition, mirror->m_vPosition, n);
            if (theta < 0)
                theta += 2 * kPi;
            // Accepts 90 up to but not including 270 degrees from the facing direction: 180 is
            // right behind and passes, 45 is in front and does not. The hero then stands 150
            // behind the mirror and looks the way it faces.
            if (theta >= kPi / 2 && theta < 3 * kPi / 2) {
                actionDir = n;
                standPoint = mirror->m_vPosition - n * 150.0f;
                SetCurrentAnimation(143, false);
                speed = 0;
                subState = 0;
                return;
            }
        }
        // The mirror is turned only from behind its face.
        SetState(HERO_STATE_WAIT);
        // Marks that this entry has already passed the hero on to another state. The return keeps
        // the subState write below from overwriting what the waiting state set.
        enterHandedOver = true;
        return;
    }
    switch (param1) {
    case 1: SetCurrentAnimation(144, true); break;
    // Clearing the time makes a new turn start at the slow rate.
    case 2: SetCurrentAnimation(145, true); whirlFrames = 0; break;
    case 3: SetCurrentAnimation(146, true); whirlFrames = 0; break;
    case 4: SetCurrentAnimation(0, false); break;
    default: break;
    }
    speed = 0;
    subState = param1;
}

void CActor_Hero::EnterThrash(int param1, int param2)
{
    CActor_PlatformRaft* raft = dynamic_cast<CActor_PlatformRaft*>(groundActor);
    if (!raft) {
        // Without a raft underfoot nothing else is set up, and the rowing flag is dropped.
        thrashFlag = 0;
        return;
    }
    const bool block = thrashBlock != 0;
    switch (param1) {
    case 0: {
        const vector3df p = raft->m_vPosition;
        const vector3df& a = raft->m_vAxis[0];
        const vector3df& b = raft->m_vAxis[1];
        const vector3df size = raft->GetSize();
        // The sign of param2 chooses the side. For a raft of size X 200 and Z 300 the hero stands
        // 200 out along the second axis and 100 along the first, and works at 45 degrees to the
        // first axis, mirrored between the sides.
        if (param2 > 0) {
            standPoint = p - b * size.X + a * (size.Z / 3);
            actionDir = turned(a, -kPi / 4);
        } else {
            standPoint = p + b * size.X + a * (size.Z / 3);
            actionDir = turned(a, kPi / 4);
        }
        subState = 0;
        // Forgets the earlier flag, so rowing starts without a trace of the last test.
        prevThrashFlag = 0;
        break;
    }
    case 1: SetCurrentAnimation(block ? 116 : 117, false); subState = 1; break;
    case 2: SetCurrentAnimation(block ? 114 : 115, false); subState = 2; break;
    case 3: SetCurrentAnimation(block ? 118 : 119, false); subState = 3; break;
    case 4: SetCurrentAnimation(block ? 120 : 121, false); subState = 4; break;
    default: break;
    }
    // Set again on each entry with a raft, even the leaving one; ProcessState_Thrash clears it
    // when the leaving clip ends.
    raft->m_bBeThrash = 1;
}
