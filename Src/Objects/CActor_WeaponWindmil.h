#pragma once

// The whirlwind a wolf's howl sends along the wolf's chain of way points:
// it travels the chain once, hurts the hero it touches and vanishes on that
// hit or at the chain's end. Made at run time only (id 9983).

#include "CActorBase.h"

class CActor_WeaponWindmil : public CActorBase {
public:
    enum { STATE_IDLE = 0, STATE_TRAVELLING = 1, STATE_ENDED = 2 };

    CActor_WeaponWindmil();
    ~CActor_WeaponWindmil() override;

    /// No camera clipping, the model, active.
    void InitForTemp() override;
    /// As a level record: the model, idle until InitForCreate.
    void Initialize() override;
    /// Sets off along the chain from the way point at speed (units per
    /// 500 ms of the trace mover), once to its end.
    void InitForCreate(int wayPointId, float speed);
    /// The column of air: (-250, -250, -250)-(250, 1000, 250) at the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// The hero touched and attackable gets {kind 10, damage 10, from the
    /// whirlwind}; true when so.
    bool CheckForAttack();
    void Render() override {}
    void Update() override;
    void UpdateState();

    /// The trace mover (kind 8); owned.
    IActor_AI* m_pTraceAI = nullptr;
    int m_nState = STATE_IDLE;
    zoz::core::aabbox3df m_LocalAttackBox;
    zoz::core::aabbox3df m_AttackBox;
    int m_nFirstWayPoint = -1;
    float m_fSpeed = 0.0f;

private:
    void LoadModel();
    void End();
};
