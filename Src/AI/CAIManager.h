#pragma once

class CActorsManager;
class CBackGround;
class CCinematicManager;
class CGameCamera;
class CGameObjectManager;
class CSpecialFXManager;

// The root of a stage's world, one for the application's life: it owns the
// level database, the actors manager, the camera, the background and the
// cinematic manager, links them, loads stages step by step, runs their
// per-frame update in a fixed order and holds the AI frame-rate mode.
class CAIManager {
public:
    CAIManager();
    ~CAIManager();
    CAIManager(const CAIManager&) = delete;
    CAIManager& operator=(const CAIManager&) = delete;

    /// 1: 30 ms frames and device class 2; 0: 60 ms frames and device class 1;
    /// other values are stored and change neither. The active actors rescale
    /// their per-frame constants in every case.
    void SetAIFPSMode(int mode);
    /// Creates the level database, the camera, the background, the actors manager and the
    /// cinematic manager (each only once) and links them; returns 0.
    int InitializeAIManagerByStep();
    /// The level database starts loading stage at entry; always 0.
    int StartLoad(int stage, int entry);
    /// One loading step: -1 loading, 0 ready, 0x80004005 no level file.
    int UpdateLoadByStep();
    /// The frame: cinematics, the level database (level object, actors,
    /// groups, stage change), the background, the camera, the effects.
    void Update(float frameTime);
    /// The stage actors, then the run-time actors (and a deferred save).
    void Render();
    /// Empties the scene between two plays of a stage; the owned objects stay.
    void Release();
    /// Deletes the owned objects; each link becomes null.
    void ReleaseAIManager();
    bool Is2GDevice() const { return false; }

    int m_nAIFPSMode = 0;
    CActorsManager* m_pActorsManager = nullptr;
    CCinematicManager* m_pCinematicManager = nullptr;
    CGameCamera* m_pGameCamera = nullptr;
    CBackGround* m_pBackGround = nullptr;
    CGameObjectManager* m_pGameObjectManager = nullptr;
    /// The game's effect pools; not owned.
    CSpecialFXManager* m_pSFXManager = nullptr;
    /// Running average of the level database's update ("om" in the debug
    /// display's timing table), in milliseconds.
    int m_nObjectUpdateAverage = 0;
};
