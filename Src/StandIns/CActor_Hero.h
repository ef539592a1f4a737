#pragma once

#include "CActorBase.h"

// Stand-in: the real hero runs the player's state machine. This keeps only
// the fields that the on-screen pad, the HUD and the debug overlay read and
// write.
class CActor_Hero : public CActorBase {
public:
    /// HERO_STATE: 18 holding a chest, 21 balancing.
    int m_nState = 0;
    /// 1 for the ridden companion and the cart.
    int m_nVariant = 0;
    /// Non-zero while flying.
    int m_nFlyMode = 0;
    /// Kind of ground under the hero: 3 water, 4 the slide that splashes the screen.
    int m_nGroundType = 0;
    /// Direction the hero moves in (the effects may normalise it in place).
    zoz::core::vector3df m_vMoveDirection;
    /// Frames since a run started; the game pad resets it when it lets go.
    int m_nRunStartCounter = 0;

    /// Hit points, 0 to 100.
    int m_nHP = 100;
    /// Balancing while flying.
    bool m_bFlyBalance = false;
    /// The balance value, its range and the facing (the needle turns the other way when clear).
    int m_nBalance = 0;
    int m_nBalanceRange = 1;
    bool m_bDirection = false;
    /// The balance gauge is enabled, suppressed, and asked to play its scale animation.
    bool m_bCursorEnabled = false;
    bool m_bCursorSuppressed = false;
    bool m_bCursorAnimRequest = false;
    /// Toggled by the HUD's run switch.
    unsigned char m_bRunSwitch = 0;
    /// Flying stage with a target: the target's distance and screen point.
    bool m_bFlyStage = false;
    bool m_bHasFlyTarget = false;
    float m_fFlyTargetDistance = 0.0f;
    int m_nFlyTargetX = 0;
    int m_nFlyTargetY = 0;
    /// Once the iris has closed with no stage change pending, the hero dies
    /// and respawns at its checkpoint.
    bool m_bRespawnOnBlack = false;
    // Stand-in: whether the faint effect node is visible (the real one is a scene node).
    bool m_bFaintVisible = true;

    // Read by the game camera.
    float speed = 0.0f;
    /// Follows the camera's route heading; the heading the hero moves along.
    int inputHeading = 0;
    int moveHeading = 0;
    /// The hero's point on the ground after the last move.
    zoz::core::vector3df groundPoint;
    /// The hero's anchor on the camera route.
    zoz::core::vector3df curPosition;
    /// Height of the feet while jumping, falling or flying.
    float bodyHeight = 0.0f;
    CActorBase* groundActor = nullptr;
    int lowCamera = 0;
    /// 0 a bridge; the balance forward flag.
    int balanceKind = 0;
    int balanceForward = 0;
    float flightHeight = 0.0f;
    /// The object the hero works, such as a mirror.
    CActorBase* interactActor = nullptr;
    bool IsCurrentJumpLikeState() const
    {
        switch (m_nState) {
        case 6: case 11: case 13: case 15: case 19: case 26: case 27:
        case 35: case 36: case 37: case 41: case 43: case 45:
            return true;
        default:
            return false;
        }
    }
};

class CActor_HeroMulrow : public CActor_Hero {
public:
    CActor_HeroMulrow()
    {
        m_nType = 116;
        m_nVariant = 1;
    }

    /// While 1 the game pad shows button 1 for the companion.
    int m_nSlidePhase = 0;
};
