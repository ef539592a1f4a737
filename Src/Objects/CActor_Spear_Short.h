#pragma once

// A short spear that, after a first delay, stabs 450 out of its hole along
// a fixed direction, holds, withdraws and holds again, for ever, with a
// burst at its mouth as it comes out. It hangs from a ceiling, stands in a
// floor or points towards the record's direction point. It moves only while
// the camera sees it; a hero within 200 of it across the ground, whose chest
// its tip has passed, is hurt.

#include "CActorBase.h"

struct SSfx3DSprite;

class CActor_Spear_Short : public CActorBase {
public:
    enum ACTOR_STATE { STATE_FIRST_WAIT = 0, STATE_STAB = 1, STATE_OUT = 2, STATE_WITHDRAW = 3, STATE_IN = 4 };
    enum { MODE_DOWN = 0, MODE_UP = 1 };
    /// How far a stab reaches.
    static const float STAB_LENGTH;

    CActor_Spear_Short();
    ~CActor_Spear_Short() override;

    void Initialize() override;
    /// Modes 2 and 3: the position +- (80, 50, 80). Modes 0 and 1 keep the box as it stands.
    zoz::core::aabbox3df* GetAttackBox() override;
    void Render() override {}
    void Update() override;
    /// The node turned by the yaw, upside down when hanging, or tipped
    /// towards the direction point.
    void UpdateRotateAndPosition() override;

    void EnterState(int state);
    void UpdateState();
    void UpdateAttack();

    zoz::core::aabbox3df m_HitBox;
    int m_nState = STATE_FIRST_WAIT;
    int m_nMode = MODE_DOWN;
    int m_nFirstWait = 0;
    int m_nHoldIn = 0;
    int m_nHoldOut = 0;
    zoz::core::vector3df m_vPlaced;
    zoz::core::vector3df m_vDirection;
    float m_fTimer = 0.0f;
    float m_fTravel = 0.0f;
    /// The burst at the mouth; owned, its node under the scene root.
    SSfx3DSprite* m_pEffect = nullptr;
    /// The hanging spear's shadow on the ground, under the scene root.
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
};
