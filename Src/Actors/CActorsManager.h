#pragma once

// The actors of the running stage and their status save: the checkpoint
// file "thorskstatus.sav" with the two progress snapshots, the camera's last
// checkpoint, one block per level actor as each class saves it, one byte per
// trigger and one per camera route node.

#include <vector>

class CActorBase;
class CActor_Hero;
class CGameObjectManager;
class CCinematicManager;
class CGameCamera;

class CActorsManager {
public:
    enum { HEADER_SIZE = 220, SNAPSHOT_INTS = 17, ACHIEVEMENT_INTS = 11, MAX_ACTORS = 1024 };
    static const char* const STATUS_FILE;

    /// The current hero, or null while none exists.
    CActor_Hero* GetHero() const { return m_pHero; }
    /// The actor at index of the actor list, or null.
    CActorBase* FindActor(int index) const;
    /// The level actors: record i's actor is list entry i.
    int GetLevelActorCount() const;

    /// Sizes the actor, trigger and camera buffers for the loaded stage.
    void InitiaSavedStatusBuffer();
    /// Captures the stage and writes the file; during a cinematic the save waits.
    void SaveStatus();
    /// Writes the header and the buffers, whole or not at all; true when written.
    bool SaveStatusToFile();
    /// Reads the file: with buffers for a continue or respawn, without for the
    /// main menu's probe. A file of another stage layout gives up its buffers
    /// and restarts from its level-entry snapshot. False when nothing was taken.
    bool LoadStatusFromFile(int withBuffers);
    /// Applies the buffers to the actors, triggers and camera nodes and restarts the music.
    void LoadStatus();
    /// Retries a save deferred by a cinematic.
    void Render();

    // Stand-in: the actor list, the run-time actors and the attack queries
    // are still to come; the level actors are those of the database's records.
    CActor_Hero* m_pHero = nullptr;
    CGameObjectManager* m_pGameObjectManager = nullptr;
    CGameCamera* m_pGameCamera = nullptr;
    CCinematicManager* m_pCinematicManager = nullptr;

    int m_bDeferredSave = 0;
    /// Checkpoint, the two snapshots, bookkeeping, achievement record,
    /// music and level-entry flag, as the file's first 220 bytes.
    int m_nCheckpoint = -1;
    int m_Current[SNAPSHOT_INTS] = {};
    int m_Entry[SNAPSHOT_INTS] = {};
    int m_Bookkeeping[7] = {};
    int m_Achievements[ACHIEVEMENT_INTS] = {};
    int m_nMusic = -1;
    int m_nLevelEntry = 0;
    /// Sizes of the loaded stage.
    int m_nSavedActorCount = 0;
    std::vector<unsigned char> m_ActorBlocks;
    std::vector<unsigned char> m_TriggerBytes;
    std::vector<unsigned char> m_CameraBytes;

private:
    void captureSnapshotAndTail();
};
