#pragma once

// A raft bobbing on water that carries the hero. Once he is aboard it drifts
// on along its axis; standing near one of its long edges, ahead of its
// centre, the hero is asked to push it (his Thrash state), and each frame of
// his push moves it sideways, away from that edge. A raft that runs into
// something, or cannot be pushed, sinks and is gone until a level script
// brings it back to its start.

#include "CActorBase.h"
#include "PlatformPassenger.h"

/// The raft's box size in x, y and z.
extern const zoz::core::vector3df PLATFORM_RAFT_SIZE;

class CActor_PlatformRaft : public CActorBase {
public:
    enum ACTOR_STATE { STATE_FLOATING = 0, STATE_CARRYING = 1, STATE_HELD = 2, STATE_SINKING = 3, STATE_GONE = 4 };

    CActor_PlatformRaft();
    ~CActor_PlatformRaft() override;

    /// 0 holds the raft where it is; 1 brings it back to its start, afloat.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The model and the body (turned a quarter more than the yaw) follow.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    void EnterState(int state);
    void UpdateState();
    zoz::core::vector3df GetSize() { return PLATFORM_RAFT_SIZE; }
    /// One frame of the hero's push: the raft moves by the push step along
    /// the push direction, away from the hero's edge; it sinks when it
    /// cannot move. Both arguments are ignored.
    void PlatformBeThrash(bool, float);
    /// Whether the passenger stands where he can push (and from which side).
    bool IsPassengerNeededThrash();
    /// Whether the latest move was cut short by something in the way.
    bool IsPhysicsCollision();

    int m_nState = STATE_FLOATING;
    /// The bob on the water; owned.
    IActor_AI* m_pBuoyancy = nullptr;
    SPlatformPassenger m_Passenger;
    zoz::core::vector3df m_vStartPosition;
    /// The unit vector from the record's position to its direction point.
    zoz::core::vector3df m_vBaseAxis;
    /// What the hero reads while he pushes: [0] the current axis, [1] the
    /// push direction, at right angles to it.
    zoz::core::vector3df m_vAxis[2];
    /// The hero stands on the negative side of the push direction.
    bool m_bPushSide = false;
    bool m_bPushRequestSent = false;
    /// Every push step so far.
    zoz::core::vector3df m_vPushOffset;
    /// Level property 2.
    float m_fPushStep = 0.0f;
    int m_nSinkFrames = 0;
    /// Where a script holds the raft.
    zoz::core::vector3df m_vHeldPosition;
    /// Set by the hero while he pushes, cleared when he lets go.
    unsigned char m_bBeThrash = 0;

private:
    /// The bob on the wave, about the current position; the raft never drifts.
    void StartBuoyancy();
    /// The bob's position after the frame's advance.
    zoz::core::vector3df AdvanceBuoyancy();
    void SetHeroThrashFlag(bool need);
};
