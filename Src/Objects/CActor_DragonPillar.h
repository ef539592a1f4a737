#pragma once

// A tall breakable column of the dragon's arena (type 233). It shields the
// hero: the dragon's lava balls and laser that reach a standing pillar hurt
// the pillar instead, and after enough hits it collapses and shields no
// more. Only the dragon hurts it; a restored checkpoint stands it up again.

#include "CActorBase.h"

class CActor_DragonPillar : public CActorBase {
public:
    enum PILLAR_STATE { PILLAR_INTACT = 0, PILLAR_DAMAGED = 1, PILLAR_COLLAPSED = 2 };
    enum { FULL_HP = 100, RECORD_SIZE = 4 };

    void Initialize() override;
    /// Counts the hurt cooldown down, shows the pillar once, then the base.
    void Update() override;
    void Render() override {}
    /// 4 bytes: its hit points.
    void Save(void* buffer, int* size) override;
    /// Takes the record and stands the pillar up intact whatever it held.
    void Load(void* buffer, int* size) override;

    /// Loses damage hit points unless a hit came less than 15 frames ago
    /// (30 at 30 ms frames); collapses below 1.
    void Hurt(int damage);

    int m_nState = PILLAR_INTACT;
    /// Frames left before the next hit counts.
    int m_nHurtCooldown = 0;

private:
    void StandUp();
};
