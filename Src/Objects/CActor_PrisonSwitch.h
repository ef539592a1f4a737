#pragma once

// A lever on a post. The hero flips it by roaring at it or by grabbing it
// like a wrench; once the flip has played the switch runs its on-activate
// script, once per flip cycle, which is how a level opens its prison doors.

#include "CActorBase.h"

class CActor_PrisonSwitch : public CActorBase {
public:
    enum ACTOR_PRISONSWITCH_STATE { STATE_IDLE = 0, STATE_FLIPPING = 1, STATE_FLIPPED = 2 };
    enum { SAVE_SIZE = 20 };

    /// The hero grabs it from in front (approach mode 2).
    CActor_PrisonSwitch() { m_nChestKind = 2; }
    ~CActor_PrisonSwitch() override;

    /// 20 bytes: a reserved word, the state, the position.
    void Save(void* buffer, int* size) override;
    /// Puts back a switch saved at rest; any other record changes nothing. A
    /// record whose position is not a finite number is refused (*size -1).
    void Load(void* buffer, int* size) override;
    /// Whatever the argument: back at rest, its script may run again.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    /// The model, then the body along.
    void UpdateRotateAndPosition() override;
    /// The hero may grab it while it is at rest.
    bool IsChestActor() override { return m_nState == STATE_IDLE; }
    float GetChestSize() override { return 500.0f; }
    void Initialize() override;

    /// 0 at rest, 1 flipping once, 2 flipped; the hero's wrench asks 0 and 1.
    virtual void EnterState(int state);
    /// A roar from a hero who faces the switch within a quarter turn and
    /// stands closer than 2000 flips it, whatever its state.
    virtual void ProcessHeorRoar();

    /// Whether the hero faces the switch from closer than 2000.
    bool IsFacedByHero();

    int m_nState = STATE_IDLE;
    bool m_bEventFired = false;
    /// The last record written or read.
    unsigned char m_SaveRecord[SAVE_SIZE] = {};
};
