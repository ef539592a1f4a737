#pragma once

// An invisible level actor that keeps rolling hazards coming down a chase
// path: while a script has it on, it throws one roller every fixed number of
// updates, picking among up to three kinds by weight, and keeps the rollers
// it threw in 32 slots so that it can switch them off when the stage's
// status is loaded again.

#include "CActorBase.h"

/// The kind of roller thrown: 0 burning carriage, 1 boulder, 2 spiked log; -1 none.
typedef int EMITTER_TYPE;

class CActor_Emitter : public CActorBase {
public:
    enum { STATE_IDLE = 0, STATE_BUSY = 1 };
    enum { KIND_COUNT = 3, SLOT_COUNT = 32 };

    ~CActor_Emitter() override;

    void Initialize() override;
    /// 0 idle, 1 busy, the counter restarting either way; other values do
    /// nothing. Neither the active flag nor event scripts are touched.
    void METHOD_ACTIVATE(int on) override;
    /// Saves nothing.
    void Save(void* buffer, int* size) override;
    /// Takes nothing; back to idle, every roller still held switched off and its slot freed.
    void Load(void* buffer, int* size) override;
    void Update() override;
    void Render() override;

    virtual void RenderActorsSet() {}
    virtual void UpdateActorsSet() {}
    virtual void UpdateState();
    virtual void ProcessStateIdle() {}
    /// Counts the updates and throws a roller picked by weight every period.
    virtual void ProcessStateBusy();

    /// Throws one roller of kind (nothing for -1 or another value) and keeps
    /// it in the first free slot (untracked when none is free).
    void AddNewActorByType(EMITTER_TYPE kind);
    /// Frees the first slot holding actor, which forgets this emitter.
    void RemoveTmpActor(CActorBase* actor);
    /// The kind a draw r of 0 .. total + 1 picks.
    EMITTER_TYPE KindForDraw(int r) const;

    int m_nState = STATE_IDLE;
    int m_nWeight[KIND_COUNT] = {};
    int m_nWayPoint[KIND_COUNT] = {};
    int m_nSpeed[KIND_COUNT] = {};
    int m_nRollKind[KIND_COUNT] = {};
    int m_nDamage[KIND_COUNT] = {};
    int m_nTotalWeight = 0;
    int m_nPeriod = 0;
    int m_nCounter = 0;
    CActorBase* m_pSlots[SLOT_COUNT] = {};

private:
    /// The entry of six properties from first on.
    void ReadEntry(int first);
};
