#pragma once

// A boat the hero jumps into. Landing in it makes it rock; a sailing boat
// then sets off after a pause and sails along its way-point path carrying
// the hero and turning him with its heading, until the path ends; a
// passive boat only takes him aboard. It plays a landing sound and, while
// the hero is aboard, a looping lapping sound.

#include "CActorBase.h"
#include "PlatformPassenger.h"

class CActor_Boat : public CActorBase {
public:
    enum MODE { MODE_ROCKING = 0, MODE_PASSIVE = 1, MODE_SAILING = 2 };
    enum ACTOR_STATE { STATE_WAITING = 0, STATE_ROCKING = 1, STATE_SAILING2 = 2, STATE_SAILING = 3, STATE_ARRIVED = 4 };

    CActor_Boat();
    ~CActor_Boat() override;

    /// A value of 1 or more brings the boat back to its start, waiting.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The model turned to the heading and placed, the body on the anchor
    /// point; a rocking boat takes its passenger along with its anchor.
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    /// Who is aboard, the sounds of boarding and leaving, and the landings.
    void UpdatePassenger();
    void UpdateState();
    /// Carries the passenger along the sailed move and turn.
    void MovePassenger();
    void EnterState(int state);
    /// Logs the boat's mode, what it does and where.
    void LogState(const char* what) const;

    int m_nMode = MODE_ROCKING;
    int m_nState = STATE_WAITING;
    int m_nPrevState = STATE_WAITING;
    SPlatformPassenger m_Passenger;
    bool m_bLandingHandled = false;
    /// Level property 2.
    int m_nSailSpeed = 0;
    bool m_bPathStarted = false;
    bool m_bLoopSoundPlaying = false;
    int m_nRockTimer = 0;
    zoz::core::vector3df m_vStartHeading, m_vStartPosition;
    /// Unit vectors.
    zoz::core::vector3df m_vHeading, m_vPrevHeading;
    /// The model's "Dummy01", where the body sits.
    zoz::core::vector3df m_vAnchor, m_vPrevAnchor;
    /// The sailing along the path; owned.
    IActor_AI* m_pTrace = nullptr;

private:
    void StartTrace();
    /// The anchor point: "Dummy01", or the boat's place when the model has none.
    zoz::core::vector3df ReadAnchor();
    void SetTimeScale(float scale);
};
