#pragma once

// A rotor with one or three blades that, once a script starts it, unfolds
// and then turns in jerks: a burst of accelerating rotation through a fixed
// angle, a pause, another burst. It may glide along a way-point route at the
// same time. A blade is a segment from the hub to its tip; a hero whose body
// box the segment crosses is hurt. The hub is a solid box.

#include "CActorBase.h"

class CSfxTrailSceneNode;
class IActor_AI;

class CActor_RotateShield : public CActorBase {
public:
    enum { STATE_IDLE = 0, STATE_UNFOLDING = 1, STATE_TURNING = 2, STATE_PAUSING = 3 };
    enum { MAX_BLADES = 3, SAVE_SIZE = 20 };

    CActor_RotateShield();
    ~CActor_RotateShield() override;

    void Initialize() override;
    /// Unfolds (the argument is not used); neither the active flag nor event scripts are touched.
    void METHOD_ACTIVATE(int) override;
    /// The hub body's box; null without a body.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// 20 bytes: the state and the position (not read back).
    void Save(void* buffer, int* size) override;
    /// A rotor saved started unfolds again where it stands.
    void Load(void* buffer, int* size) override;
    void Render() override {}
    void Update() override;
    /// The node, the hub body and each blade's hub and tip from the model's tip nodes.
    void UpdateRotateAndPosition() override;
    /// Shows and hides the rotor and its trails as the camera sees it.
    virtual void UpdateForCameraClip();

    void EnterState(int state);
    void UpdateState();
    void CheckAttack();
    /// One trail per blade (kept when it has them already).
    void AddFlyingEffect();
    void SwitchTrails(bool on);

    int m_nState = STATE_IDLE;
    bool m_bIncreaseYaw = false;
    int m_nAcceleration = 0;
    /// 1 or 3; 0 for any other count in the record: no blades, no model.
    int m_nBladeCount = 0;
    zoz::core::vector3df m_vHub[MAX_BLADES];
    zoz::core::vector3df m_vTip[MAX_BLADES];
    zoz::core::vector3df m_vTrailPoint[MAX_BLADES];
    zoz::core::vector3df m_vPrevTrailPoint[MAX_BLADES];
    zoz::scene::ISceneNode* m_pTipNodes[MAX_BLADES] = {};
    /// The route along the way points; owned.
    IActor_AI* m_pRouteAI = nullptr;
    bool m_bHasRoute = false;
    float m_fPauseLength = 1200.0f;
    int m_nBurstAngle = 90;
    float m_fBurstTimer = 0.0f;
    int m_nBurstAngleDone = 0;
    zoz::core::aabbox3df m_AttackBox;
    CSfxTrailSceneNode* m_pTrails[MAX_BLADES] = {};
    bool m_bRotorSound = false;

private:
    void InitData();
    void RouteStep();
    void ReleaseTrails();
};
