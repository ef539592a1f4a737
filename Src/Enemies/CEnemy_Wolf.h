#pragma once

// The wolf: it stands in place and howls when the hero comes near, which
// sends a whirlwind along its chain of way points, then rests. Running into
// the hero beats it as well; any hit knocks it flying.

#include "CComponentEnemy.h"

class CEnemy_Wolf : public CComponentEnemy {
public:
    enum ACTOR_STATE { Wait = 0, Howl = 1, Rest = 2, Fly = 3, Defeated = 4 };

    CEnemy_Wolf();

    /// x ± 200, y − 100..+600, z ± 200 around the position (its contact
    /// goes by distance instead).
    zoz::core::aabbox3df* GetAttackBox() override;
    /// As the cook's: flies off from every hit, the rewards with the last.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Init() override;
    void InitEx() override;
    /// While a cinematic drives it: the cinematic's move and the node
    /// placed; otherwise, while shown, the base update, the state step, the
    /// contact test and the placement; the clip test last.
    void Update() override;
    /// While a cinematic drives it every id is a clip; otherwise the map.
    void SetCurrentAnimation(int id, bool loop) override;
    void EnterState(int state, void* arg = nullptr) override;
    void UpdateState() override;

    int m_nDetectDistance = 0;
    int m_nRestTime = 0;
    int m_nRestTimer = 0;

protected:
    int FlyState() const override { return Fly; }
    int DefeatedState() const override { return Defeated; }
    SClipMap ClipMap() const override;
};
