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
