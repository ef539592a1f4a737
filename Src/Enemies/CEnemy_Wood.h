#pragma once

// The walking plants: plant creatures that wander and chase under the
// normal brain. They have no attack box, so they never hurt by touch; they
// get hurt, fly off with a white trail when killed and disappear. The two
// kinds behave alike and differ only in their type.

#include "CActor_Enemy.h"

class CSfxTrailSceneNode;

class CEnemy_Wood : public CActor_Enemy {
public:
    CEnemy_Wood() = default;
    ~CEnemy_Wood() override;

    // CActorBase
    void Render() override {}
    zoz::core::aabbox3df* GetAttackBox() override { return nullptr; }
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void Update() override;

    // CActor_Enemy
    /// 0 when the actor can be hit (has a hurt box), -1 otherwise.
    int CheckAttackTo(CActorBase* target) override;
    void Init() override;
    void InitEx() override;
    void SetEnemyState(int state, int arg) override;

    /// Starts the white death-flight trail.
    void AddDieFlyingEffect();
};

class CEnemy_Wood2 : public CEnemy_Wood {
};
