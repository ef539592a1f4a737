#pragma once

// A ring, drop light, vine or bunch of leaves that the hero grabs in mid-air
// and swings on: a pendulum of radius 1000 in the vertical plane of its
// facing, pumped while the hero holds the stick along his facing. It carries
// the hanging hero along, plays its grab, swing and creak sounds and keeps a
// shadow on the ground under it. It saves nothing.

#include "CActorBase.h"

class CActor_SwingPoint : public CActorBase {
public:
    enum ACTOR_SWINGPOINT_STATE { STATE_IDLE = 0, STATE_HELD = 1, STATE_SWINGING = 2 };

    ~CActor_SwingPoint() override;

    void Initialize() override;
    /// The pendulum, the hero it carries and the shadow, while it is visible.
    void Update() override;
    /// The node at the bob, turned to the facing and tilted by the swing.
    void UpdateRotateAndPosition() override;
    void Render() override {}
    bool IsSwingActor() override { return true; }
    float GetSwingSize() override { return 100.0f; }

    /// Called by the hero and by the point itself.
    void EnterState(int state);
    /// 1 while the hero pumps this frame, else 0.
    void AccelerateSwingAngleSpeed(int on) { m_nPumping = on; }
    /// The leaves' clip, the drop light's creak and the hero's swing sounds at angle.
    void SetSwingAnimationByAngle(float angle);
    /// Shows or hides the point with its shadow as the camera sees it or not.
    void UpdateForCameraClip();

    int m_nState = STATE_IDLE;
    /// Radians from the vertical, positive towards the facing; within [-1.2, 1.2].
    float m_fSwingAngle = 0.0f;
    /// The swing angle at the start of this frame.
    float m_fPrevSwingAngle = 0.0f;
    /// Radians a frame.
    float m_fSwingAngleSpeed = 0.0f;
    /// The amplitude: the swing angle at the last turn on the positive side.
    float m_fReversalAngle = 0.0f;
    int m_nPumping = 0;
    /// Zero crossings since the swinging began.
    int m_nCrossings = 0;
    /// A small sway added to the swing angle while idle.
    float m_fIdleSwayAngle = 0.0f;
    float m_fIdleSwaySpeed = 0.0f;
    zoz::core::vector3df m_vAnchor;
    float m_fRadius = 0.0f;
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    /// The stage height under the point plus 10.
    float m_fShadowHeight = 0.0f;
    /// Sound 347 may be playing for this point.
    unsigned char m_bCreaking = 0;

private:
    bool heroHangsHere() const;
    void pendulumStep();
    void carryHero();
};
