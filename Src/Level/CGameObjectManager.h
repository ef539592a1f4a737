#pragma once

// The level database of the running stage: the stage's design file read into
// one container per element kind, offered to scripts and actors by kind and
// id, and the per-frame update of the level object, the actor records and
// the actor groups.

#include "CGameObjectContainers.h"

#include <algorithm>
#include <memory>
#include <string>

class CAIManager;
class CActorBase;
class CActor_Hero;
class CCinematicManager;
class CGameCamera;
class CGameObject_Application;
class CLevelFileReader;

class CGameObjectManager {
public:
    CGameObjectManager();
    virtual ~CGameObjectManager();

    /// Level files are refused with this result.
    static constexpr int LOAD_FAILED = (int)0x80004005;

    void InitializeGameObjectManager(CAIManager* ai, CCinematicManager* cinematics);

    /// Reads "Stage/Stage<stage>/Design.lev" from the bundle: 0 when it was
    /// read, LOAD_FAILED when it is missing or damaged (the database is then empty).
    int LoadLevelFile(int stage);
    /// Reads a whole level file held in memory; true when it was read. A
    /// damaged file leaves the database empty.
    bool LoadFromMemory(const unsigned char* data, size_t size, const char* fileName);
    /// Reads one element; false on a damaged element.
    bool LoadElement(CLevelFileReader& reader);
    /// Deletes every container and the level object.
    void ReleaseManager();

    /// Starts loading stage at entry: audio stops and the next
    /// UpdateLoadByStep begins at step 0.
    void StartLoad(int stage, int entry);
    /// One loading step per frame: -1 while loading goes on, 0 once the
    /// stage is ready, LOAD_FAILED when its level file cannot be read.
    int UpdateLoadByStep();
    /// Starts (non-zero) or ends (0) a step-wise stage load and resets the
    /// step; while loading, frames run without pause and the audio is silent.
    void SetLoading(int on);
    /// Progress and settings of a new stage.
    void LoadLevel(int stage);
    /// The music a stage plays, or -1 for none.
    static int GetStageMusic(int stage);

    /// Requests a change of stage: the screen fades to black, then the stage loads.
    void SetLoadScene(int stage, int entry, bool keepFlag);
    /// True when stage is the first stage of its level.
    static bool IsFirstStageOfLevel(int stage);

    /// Once per frame: the level object, the actor records, the actor groups
    /// and a requested stage change once the screen is black.
    int Update(float frameTime);
    void Render();
    /// The current progress snapshot from the live game; on the first stage
    /// of a level, or on a later one when no level-entry snapshot of its
    /// level was taken, it also becomes the level-entry snapshot, which the
    /// settings block keeps a copy of. Taken once, when a stage has loaded.
    virtual void SaveStatus();
    /// Applies the current snapshot, first replaced by the level-entry one
    /// when fromEntry is set; the hero comes back with a life of at least 1.
    virtual void LoadStatus(int fromEntry);
    /// The level of the current stage is cleared and the next level starts
    /// at nextStage: its level-entry snapshot holds the coins, lives and
    /// achievements now and that stage, no stage totals, and the settings
    /// block keeps a copy of it. The next stage load replaces it, whichever
    /// stage of the level it loads.
    void RecordLevelCleared(int nextStage);
    /// True when the level-entry snapshot was taken in the level of stage.
    bool HasEntryStatusOfLevel(int stage) const;
    /// The next stage load takes the level-entry snapshot afresh, on
    /// whichever stage of the level it loads; until then the one held stays
    /// for every restart that reads it.
    void TakeEntryStatusAtNextLoad() { m_bTakeEntryStatus = true; }
    /// The current progress snapshot from the live game, leaving the
    /// level-entry snapshot alone (every checkpoint's status save).
    void CaptureCurrentStatus();
    /// Copies the level-entry snapshot into the settings block.
    void KeepEntryStatusInSettings();

    /// The first actor whose record has a hero type, or null.
    CActorBase* FindHero() const;
    static bool IsHeroType(int type);

    CGameObjectManager_Actor* GetActors() const { return m_pActors.get(); }
    CGameObjectManager_ActorsGroup* GetActorsGroups() const { return m_pActorsGroups.get(); }
    CGameObjectManager_Trigger* GetTriggers() const { return m_pTriggers.get(); }
    CGameObjectManager_WayPoint* GetWayPoints() const { return m_pWayPoints.get(); }
    CGameObjectManager_Script* GetScripts() const { return m_pScripts.get(); }
    CGameObjectManager_String* GetStrings() const { return m_pStrings.get(); }
    CGameObjectManager_SceneObject* GetSceneObjects() const { return m_pSceneObjects.get(); }
    CGameObjectManager_Area* GetAreas() const { return m_pAreas.get(); }

    /// Object kind and id as a script addresses them; null when there is none.
    CGameObjectBase* GetGameObject(int kind, int id) const;

    /// The actor list is capped at the actors manager's 1024 slots.
    enum { MAX_ACTORS = 1024 };

    /// Progress snapshots: hero life, coins, level totals ints 3 and 2,
    /// lives, stage id and the eleven achievement ints.
    enum { SNAPSHOT_INTS = 17 };
    int m_CurrentStatus[SNAPSHOT_INTS] = {};
    int m_EntryStatus[SNAPSHOT_INTS] = {};
    bool m_bTakeEntryStatus = false;
    int m_nLoading = 0;
    int m_nLoadingStep = 0;
    int m_nLoadStage = 0;
    int m_nLoadEntry = 0;
    CAIManager* m_pAIManager = nullptr;
    CCinematicManager* m_pCinematicManager = nullptr;
    std::unique_ptr<CGameObjectManager_Actor> m_pActors;
    std::unique_ptr<CGameObjectManager_ActorsGroup> m_pActorsGroups;
    std::unique_ptr<CGameObjectManager_Trigger> m_pTriggers;
    std::unique_ptr<CGameObjectManager_WayPoint> m_pWayPoints;
    std::unique_ptr<CGameObjectManager_Script> m_pScripts;
    std::unique_ptr<CGameObjectManager_String> m_pStrings;
    std::unique_ptr<CGameObjectManager_SceneObject> m_pSceneObjects;
    std::unique_ptr<CGameObjectManager_Area> m_pAreas;
    /// The level object of the running stage, or null; owned.
    CGameObject_Application* m_pApplication = nullptr;
    /// A stage change is under way: requested and waiting for the black
    /// screen's close, or loading step by step.
    bool StageChangePending() const { return m_bLoadScene != 0 || m_nLoading != 0; }
    /// The session that requested a stage change has ended: the next one
    /// starts the stage it is given, not the one requested before.
    void ForgetStageChange() { m_bLoadScene = 0; }
    /// A requested stage change.
    int m_bLoadScene = 0;
    int m_nLoadSceneStage = 0;
    int m_nLoadSceneEntry = 0;
    CActor_Hero* m_pHero = nullptr;
    /// A flag of the running level, cleared when its first stage loads.
    int m_nLevelFlag = 0;
    int m_nCurrentStage = -1;

    /// The mini-game is played between stages.
    bool m_bMiniGameBetweenStages = false;
    /// Set by the HUD when the first hint ends; cleared by the gift check.
    unsigned char m_bHintAcknowledged = 0;
    /// The HUD's progress counter is shown and counted.
    unsigned char m_bCounterActive = 0;
    /// The level's key has been picked up.
    unsigned char m_bKeyCollected = 0;

private:
    /// Step 5: the hero, the camera's routes, the background's segments, the
    /// status buffers and the level object's start.
    void finishLoad();
    /// One camera update, then the direction and the eye snapped to it.
    static void placeCamera(CGameCamera& camera);
    /// The stage's music, then a fresh status save or the saved progress.
    int afterLoad();
    bool loadActors(CLevelFileReader& reader, int count);
    bool loadGroups(CLevelFileReader& reader, int count);
    bool loadWayPoints(CLevelFileReader& reader, int count);
    bool loadTriggers(CLevelFileReader& reader, int count);
    bool loadAreas(CLevelFileReader& reader, int count);
    bool loadSceneObjects(CLevelFileReader& reader, int count);
    bool loadCinematics(CLevelFileReader& reader, int count);
    bool loadApplication(CLevelFileReader& reader);
    bool loadStrings(CLevelFileReader& reader, int count, int extra);
    bool loadScripts(CLevelFileReader& reader, int count);
};
