#pragma once

// A board floating down a river: it bobs on a wave and drifts along a
// way-point path carrying the hero, sends water rings out behind it while
// the hero is near, dips when the hero stomps on it, and at the end of its
// path sinks or floats on where it is. Boards come from level records
// (types 139 and 140) or from an emitter, whose boards drift at once.

#include "CActorBase.h"
#include "PlatformPassenger.h"

class CGame;

class CActor_PlatformFloat : public CActorBase {
public:
    enum ACTOR_STATE { STATE_WAITING = 0, STATE_DRIFTING = 1, STATE_SINKING = 2, STATE_FLOATING = 3, STATE_GONE = 4 };

    CActor_PlatformFloat();
    ~CActor_PlatformFloat() override;

    /// 1 brings the board back to its start, waiting for the hero (a board
    /// that has gone comes back without model or body); anything else nothing.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The model and the body follow the board.
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void InitForTemp() override;

    /// A run-time board of the kind id (139 or 140); null when none can be made.
    static CActor_PlatformFloat* CreateTempPlatform(CGame* game, int id);
    /// Starts an emitted board at position (or at the way point's, for a way
    /// point of 0 or more) drifting at once along the path from wayPoint.
    void InitForCreate(zoz::core::vector3df& position, int wayPoint, int speed);
    void EnterState(int state);
    void UpdateState();

    int m_nState = STATE_WAITING;
    /// 0 sinks at the end of the path, 1 floats on there.
    int m_nEndMode = 0;
    /// The bob on the water and the drift along the path; owned.
    IActor_AI* m_pBuoyancy = nullptr;
    IActor_AI* m_pTrace = nullptr;
    SPlatformPassenger m_Passenger;
    zoz::core::vector3df m_vStartPosition;
    int m_nDriftSpeed = 0;
    int m_nWaveTimer = 0;
    int m_nSinkFrames = 0;

private:
    /// The kind's model, scale and body.
    void InitForAll();
    /// The carried passenger's move and the stomp that dips the board.
    void CarryAndDip(const zoz::core::vector3df& previous);
    /// A water ring behind the board every second while the hero is near.
    void UpdateWaterRings();
};
