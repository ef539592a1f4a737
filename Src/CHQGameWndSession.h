#pragma once

class CAIManager;
class CGame;

namespace zoz {
class VudoredeDevice;
namespace io { class IFileSystem; }
namespace video { class IVideoDriver; }
namespace scene { class ISceneManager; }
namespace gui { class IGUIEnvironment; }
} // namespace zoz

// The base of every session of the game. The game object creates one session
// per state and starts it; each game frame then runs either the session's
// next loading step (LoadingLoop) or its main loop (MainRenderLoop). A
// session ends by stopping with an exit code, which the game object reads to
// choose the next state; the game object deletes it.
class CHQGameWndSession {
public:
    CHQGameWndSession();
    virtual ~CHQGameWndSession();

    CHQGameWndSession(const CHQGameWndSession&) = delete;
    CHQGameWndSession& operator=(const CHQGameWndSession&) = delete;

    /// Draws and updates the session; once per running frame.
    virtual void RenderPrivateData();
    /// Not called by the protocol.
    virtual void RenderDebugInfo();
    /// The last loading step; its result is not used.
    virtual void InitiaFinished();
    // Loading steps: each returns non-zero when done, 0 to run again next frame.
    virtual int InitiaMatrix();
    virtual int InitiaOthers();
    virtual int InitiaMeshData();
    virtual int InitiaSound();
    virtual int InitiaTexture();
    virtual int InitiaState();
    /// Not called by the protocol.
    virtual void OnLoadingLoop(int);
    /// Not called by the protocol.
    virtual void OnKeyClick(int key, bool down);
    /// Drawn once per loading frame.
    virtual void DrawLoadingBar();

    /// Arms the loading steps from step 0 and clears the exit code; a stopped
    /// session stays stopped.
    void StartSession();
    /// Stops the session with an exit code for the game object.
    void StopGameWndSession(unsigned int code);
    /// One loading frame; returns the stopped flag.
    bool LoadingLoop();
    /// One running frame; returns the stopped flag.
    bool MainRenderLoop();

    zoz::io::IFileSystem* m_pFileSystem;
    zoz::video::IVideoDriver* m_pVideoDriver;
    zoz::scene::ISceneManager* m_pSceneManager;
    zoz::VudoredeDevice* m_pVudoredeDevice;
    zoz::gui::IGUIEnvironment* m_pGUIEnvironment;
    /// The session has stopped.
    bool m_bStop;
    /// The code given with the stop.
    unsigned int m_nExitCode;
    /// Next loading step, 0-7.
    int m_nLoadingStep;
    /// Loading steps are still to run.
    bool m_bLoading;
    CAIManager* m_pAIManager;
    CGame* m_pGame;
    /// Main-loop frames run.
    int m_nFrameCount;
    /// Accompanies some exit codes (the mini-game number with code 12).
    int m_nExitArg;
};
