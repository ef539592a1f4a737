#pragma once

// Rats: small run-time enemies that run from their emitter to its direction
// point, charge once at the hero on the way and vanish on arrival; any hit
// kills them. The rat emitter releases them in timed waves.

#include "CActor_Enemy.h"

class CEnemy_Rat : public CActor_Enemy {
public:
    CEnemy_Rat() = default;

    void AddNodeToScene() override;
    /// (-80, 0, -80)-(80, 50, 80) turned with the facing, at the position.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// (-100, 0, -50)-(100, 280, 50) turned with the facing, at the position.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void Render() override {}
    void UpdateRotateAndPosition() override;
    void Initialize() override;
    void InitForTemp() override;
    void SetEnemyState(int state, int arg) override;
    /// Free in the charge and the death states, else through the stage,
    /// falling at most 100 per update and never dying of a fall.
    void MoveEnemy() override;
    void InitForCreate(zoz::core::vector3df position) override;

    /// Where the run ends, given by the emitter.
    int m_aRunDest[3] = {0, 0, 0};

private:
    void LoadModel(const char* file);
    zoz::core::aabbox3df TurnedAroundPosition(const zoz::core::aabbox3df& local) const;
};

class CRat_Emitter : public CActorBase {
public:
    CRat_Emitter() = default;

    /// On: the waves start; off: they stop and the delay is restored.
    void METHOD_ACTIVATE(int on) override;
    void Render() override {}
    void Update() override;
    void Initialize() override;
    /// One step of a wave: a rat when the spawn interval has passed.
    void CreateEnemys();

    int m_nWaveSize = 0;
    int m_nWaveInterval = 0;
    int m_nWaveSpawned = 0;
    float m_fSpawnTimer = 0.0f;
    float m_fWaveTimer = 0.0f;
    int m_nSavedDelay = 0;
    /// 0 not started, 1 running, 2 switched off.
    int m_nEmitState = 0;
};
