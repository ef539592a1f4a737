#pragma once

class CActorsManager;
class CBackGround;
class CCinematicManager;
class CGameCamera;
class CGameObjectManager;
class CSpecialFXManager;

// Stand-in: the real AI manager is the root of a stage's world: it owns the
// level database, the actors manager, the camera, the background and the
// cinematic manager, loads stages step by step, runs their per-frame update
// and holds the AI frame-rate mode. This one takes its actors manager from
// its owner and has no background yet; it keeps the frame-rate mode, the
// level database, cinematic manager and camera, loads stages step by step
// and runs the frame in its order without the background and the effects.
class CAIManager {
public:
    CAIManager();
    ~CAIManager();

    /// 1: 30 ms frames and device class 2; 0: 60 ms frames and device class 1.
    void SetAIFPSMode(int mode);
    /// Creates the level database, the camera and the cinematic manager; returns 0.
    int InitializeAIManagerByStep();
    /// The level database starts loading stage at entry; always 0.
    int StartLoad(int stage, int entry);
    /// One loading step: -1 loading, 0 ready, 0x80004005 no level file.
    int UpdateLoadByStep();
    /// The frame: cinematics, the level database (level object, actors,
    /// groups, stage change), then the camera.
    void Update(float frameTime);
    /// The stage actors, then the run-time actors.
    void Render();
    /// Empties the scene between two plays of a stage; the owned objects stay.
    void Release();
    bool Is2GDevice() const { return false; }

    int m_nAIFPSMode = 0;
    CActorsManager* m_pActorsManager = nullptr;
    CCinematicManager* m_pCinematicManager = nullptr;
    CGameCamera* m_pGameCamera = nullptr;
    CBackGround* m_pBackGround = nullptr;
    CGameObjectManager* m_pGameObjectManager = nullptr;
    CSpecialFXManager* m_pSFXManager = nullptr;
    /// Running average of the level database's update, in milliseconds.
    int m_nObjectUpdateAverage = 0;
};
