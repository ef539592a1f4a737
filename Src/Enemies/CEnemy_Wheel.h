#pragma once

// The rolling wheel: bounds towards the hero under the jump brain along its
// way points. It cannot be hurt and has no collision body; it only hits.

#include "CActor_Enemy.h"

class CEnemy_Wheel : public CActor_Enemy {
public:
    enum { CLIP_ROLL = 0, CLIP_TAKE_OFF = 1, CLIP_LANDING = 2 };

    CEnemy_Wheel() = default;

    // CActorBase
    void Render() override {}
    void InitForTemp() override {}
    bool IsAttackAble(ATTACKTER_TYPE) override { return false; }
    void Initialize() override;
    void Update() override { CActor_Enemy::Update(); }
    void UpdateRotateAndPosition() override;
    /// (-300, 0, -80)-(300, 600, 80) turned with the facing plus a quarter
    /// turn, at the position (in the air at the flight height).
    zoz::core::aabbox3df* GetAttackBox() override;

    // CActor_Enemy
    void SetEnemyState(int state, int arg) override;
    void MoveEnemy() override;
    void InitForCreate(zoz::core::vector3df position) override;
};
