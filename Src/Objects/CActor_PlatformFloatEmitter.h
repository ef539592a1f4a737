#pragma once

// An invisible source of floating boards: once a level script switches it
// on, it starts a board at its own place every interval, drifting at once
// down the path from its way point.

#include "ActorPatterns.h"
#include "CActorBase.h"

class CActor_PlatformFloatEmitter : public CActorBase {
public:
    /// 0 switches the emitter off; 1 on, with the first board due at the
    /// next update; anything else nothing.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    void Initialize() override;

    /// The board kind of the next board, by level property 1: 1 always the
    /// second kind (140), 2 either kind with equal odds, else the first (139).
    int ChooseKind();

    /// Level property 3 is its interval in ms; off until switched on.
    SIntervalEmitter m_Emitter;
};
