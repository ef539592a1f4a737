#pragma once

// An invisible placed actor through which level scripts summon a group of
// enemies: up to three kinds with a count each (and property values for
// them), released around the emitter and sent running to its direction
// point; it reports through its properties and its on-activate script when
// the whole group is gone, and a script can kill the group.

#include "CActorBase.h"

class CEnemy_Emitter : public CActorBase {
public:
    enum { KINDS = 3, SLOTS = 8, MAX_OVERRIDES = 16 };
    enum { PHASE_WATCHING = 0, PHASE_SUMMONED = 1, PHASE_RELEASING = 2, PHASE_IDLE = 3 };

    struct Override {
        int type, index, value;
    };

    CEnemy_Emitter() = default;

    /// Nothing is saved.
    void Save(void* buffer, int* size) override;
    /// Kills the group and returns to idle.
    void Load(void* buffer, int* size) override;
    /// 0 and 1 switch the emitter; 4 kills the group.
    void METHOD_ACTIVATE(int value) override;
    /// 8: summon (type, count) x 3; 9: a property value for a type.
    void ExecuteMethod(int method, int count, int* params) override;
    void Render() override {}
    void Update() override;
    void Initialize() override;
    /// Releases the summoned enemies, at most eight.
    void CreateEnemys();

    int m_aSpawnType[KINDS] = {-1, -1, -1};
    int m_aSpawnCount[KINDS] = {0, 0, 0};
    CActorBase* m_apSpawned[SLOTS] = {};
    int m_nOverrideCount = 0;
    Override m_aOverride[MAX_OVERRIDES] = {};
    int m_nEmitPhase = 0;
    bool m_bGroupAlive = false;

private:
    void KillGroup();
    /// Clears the slots whose actors the actors manager has deleted since
    /// their release: a group left behind while the emitter is switched
    /// off, or by a smaller summon, would otherwise be touched after
    /// deletion.
    void DropDeletedSlots();
};
