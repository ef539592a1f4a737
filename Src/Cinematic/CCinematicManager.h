#pragma once

// The stage's cinematics: loaded from the level file, started by the level
// scripts, run once per game frame before anything else of the stage.

#include <memory>
#include <vector>

class CAIManager;
class CActorBase;
class CActorsManager;
class CCDialog;
class CCinematic;
class CCinematicBlack;
class CGame;
class CGameCamera;
class CLevelFileReader;

class CCinematicManager {
public:
    CCinematicManager();
    virtual ~CCinematicManager();

    /// Releases everything, then makes room for n cinematics.
    void SetCount(int n);
    /// Creates the black bars, then reads the cinematics of the level
    /// file's cinematic element.
    bool LoadFromFile(CLevelFileReader& reader);
    void ReleaseCinematics();
    /// Links the stage's actors, camera and level database.
    void Initialize(CAIManager* ai);

    /// Starts cinematic index; while one plays the request waits in a queue.
    void StartCinematic(int index, bool looping, bool skippable, bool barFade, bool background);
    /// One frame of every running cinematic (held while the bars open
    /// through black); the skip key.
    void Update(float);
    /// The foreground cinematic stopped: the queued one starts, or the bars close.
    void EndCineamtic();
    /// Skips the current cinematic and closes the dialogue box.
    void SkipCinematic();
    /// A dialogue line on the gameplay session's dialogue box; unless
    /// keepRunning the current cinematic pauses until the box has finished.
    void StartDialog(int text, int speaker, bool open, bool close, int t0, int t1, int t2, int t3, bool keepRunning);
    CActorBase* FindActor(int id) const;

    /// A foreground cinematic is playing.
    bool IsCinematicRun() const { return m_bRunning; }
    int GetCount() const { return (int)m_Cinematics.size(); }
    /// Cinematic by its position in the element, or null.
    CCinematic* GetCinematic(int index) const;

    std::vector<std::unique_ptr<CCinematic>> m_Cinematics;
    /// Cinematics whose running flag is set.
    int m_nRunningCount = 0;
    bool m_bRunning = false;
    /// A foreground cinematic waits for the hero.
    bool m_bPending = false;
    CCinematic* m_pCurrent = nullptr;
    /// Actors hold their trigger and way-point events while set.
    bool m_bHoldEvents = false;
    /// The letterbox bars and the skip button; owned, made with the cinematics.
    CCinematicBlack* m_pCinematicBlack = nullptr;
    CAIManager* m_pAIManager = nullptr;
    CGameCamera* m_pCamera = nullptr;
    CGame* m_pGame = nullptr;

    struct Request {
        int index = -1;
        bool looping = false;
        bool skippable = true;
        bool barFade = false;
        bool background = false;
    };
    /// A request that arrived while a foreground cinematic played.
    Request m_Queued;

private:
    int m_nReserved = 0;
};
