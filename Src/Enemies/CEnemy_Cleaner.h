#pragma once

// The cleaner: a stationary obstacle that hurts the hero who runs into it
// and is knocked away, with its rewards, by that contact or by any hit.

#include "CComponentEnemy.h"

class CEnemy_Cleaner : public CComponentEnemy {
public:
    enum ACTOR_STATE { Wait = 0, Fly = 1, Defeated = 2 };

    CEnemy_Cleaner();

    /// x ± 200, y − 100..+600, z ± 200 around the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// Life − damage, then the flight whatever is left; true.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Init() override;
    void InitEx() override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    float m_fScale = 0.0f;

protected:
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;
};
