#pragma once

// A spiked iron ball hanging from a chain that swings to and fro like a
// pendulum or circles about a vertical axis, hitting the hero it meets. The
// chain is drawn each frame from a fixed anchor above the ball to the ball;
// the red ball (type 197) trails a red ribbon. It freezes while the camera
// does not see it, and saves nothing.

#include "CActorBase.h"

class CObjectChain;
class CSfxTrailSceneNode;
class IActor_AI;

class CActor_ChainBall : public CActorBase {
public:
    enum ACTOR_STATE { STATE_IDLE = 0, STATE_SWING = 1, STATE_CIRCLE = 2 };

    CActor_ChainBall();
    ~CActor_ChainBall() override;

    /// The cube 150 either side of the ball.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// The chain, while the ball is visible.
    void Render() override;
    void Update() override;
    /// The node at the position (the ball keeps its model's turn from the motion).
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    /// The swing or circle of the record's properties 1-4.
    void InitStateData();
    void EnterState(int state);
    /// One step of the motion of the state.
    void UpdateState();
    /// Hits an attackable hero whose body box the ball touches.
    void UpdateAttack();
    void AddFlyingEffect();

    IActor_AI* m_pSwayAI = nullptr;
    IActor_AI* m_pRotateAI = nullptr;
    int m_nState = STATE_IDLE;
    // Circling.
    zoz::core::vector3df m_vCircleCenter;
    zoz::core::vector3df m_vCircleAxis{0.0f, 1.0f, 0.0f};
    /// Radians a millisecond.
    float m_fAngularSpeed = 0.0f;
    float m_fCircleStartAngle = 0.0f;
    int m_nCircleRadius = 0;
    // Swinging.
    zoz::core::vector3df m_vPivot;
    /// Horizontal and of unit length (zero when the record gives no direction).
    zoz::core::vector3df m_vSwingDirection;
    /// Radians.
    float m_fSwingAmplitude = 0.0f;
    float m_fSwingStartAngle = 0.0f;
    int m_nSwingLength = 0;
    zoz::core::vector3df m_vChainAnchor;
    zoz::core::vector3df m_vChainEnd;
    /// Of unit length: the way the ball moved this frame.
    zoz::core::vector3df m_vMoveDirection;
    zoz::core::aabbox3df m_AttackBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    CObjectChain* m_pChain = nullptr;
    /// On the ground under the ball while it is visible.
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    CSfxTrailSceneNode* m_pTrail = nullptr;
    /// Sound 238 loops for this ball.
    bool m_bSwingSound = false;

private:
    void placeShadow();
};
