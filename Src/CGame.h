#pragma once

#include "CRandom.h"

#include <cwchar>

class ASprite;
class CAIManager;
class CBlackScreen;
class CDevice;
class CGameMiniGame;
class CGameMoreThorsk;
class CGamePlay;
class CGameSelect;
class CGameSplash;
class CGameTwitter;
class CGameVendrel;
class CHQGameWndSession;
class CMouseEventManager;
class CPad;
class CPellixManager;
class CSpecialFXManager;
class CTouchPad;
class CZozDevice;
class GameKPB;
class StringManager;

namespace zoz { namespace video { class ITexture; } }

/// The state of the game object; each state but 4 has its own session.
typedef int GAMESTATE;
enum {
    GAMESTATE_SELECT = 1,      // title and menus
    GAMESTATE_PLAY = 2,        // playing a stage
    GAMESTATE_SPLASH = 3,      // splash, the start state
    GAMESTATE_NONE = 4,        // no session; never entered
    GAMESTATE_KPB = 5,         // promotion web view
    GAMESTATE_TWITTER = 6,     // sharing link
    GAMESTATE_VENDREL = 7,     // online social interface
    GAMESTATE_MORETHORSK = 8,  // more-games link
    GAMESTATE_MINIGAME = 9     // mini-game
};

// The application object: exactly one exists for the life of the process.
// It owns every long-lived object of the game and runs the state machine of
// sessions: the session of the current state is stepped once per game frame
// and, when it stops, its exit code chooses the next state.
class CGame {
public:
    /// Sizes of the fixed tables the object holds.
    enum {
        SPRITE_COUNT = 43,
        STAGE_COUNT = 64,
        RIM_TEXTURE_COUNT = 32,
        SETTING_SIZE = 420,
        DEBUG_TEXT_SIZE = 1024
    };

    /// Start values: state 3, mini-game turn 2, everything else zero; registers the object.
    CGame();
    virtual ~CGame();

    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    /// Does nothing.
    virtual void OnGameExit();

    /// The single game object, or null when none exists.
    static CGame* GetGame();

    /// Makes `state` current and creates and starts its session.
    void EnterState(GAMESTATE state, int a, int b);
    /// One game frame.
    void OnMainLoop();
    /// The application resigned the active state.
    void Pause();
    /// The application became active again.
    void Resume();
    /// Saves the settings and destroys everything the object owns; safe to call twice.
    void OnDestroy();

    bool IsKeyPressed(int key);
    bool IsKeyHold(int key);
    void ClearKeyPress();
    /// Always 0.
    int GetCurrentMS();

    /// The session of a state, or null (state 4 and values outside 1-9 have none).
    CHQGameWndSession* GetStateSession(int state) const;

    // Start-up and splash steps.
    void OnInitialize();
    void OnInitializeDelayInGameSplashStep1();
    void OnInitializeDelayInGameSplashStep2();
    /// Creates and starts the sound; run by the first game frame.
    void OnInitializeDelayInGameSplashStep2_1();
    int OnInitializeDelayInGameSplashStep3();
    /// Loads the strings of the next language not yet preloaded.
    void LoadString();
    /// Mounts the six resource archives of the bundle.
    void LoadArchive();
    /// Does nothing.
    void InitFont();

    // The settings save.
    void GetSetting();
    void SaveSetting();
    /// Puts back the values a new game starts from; nothing is written to storage.
    void ResetSetting();
    /// First encounters: each sets its flag of the settings block once.
    void MeetVillagers();
    void MeetSwingPoint();
    void MeetBalance();
    void MeetClimbing();
    void MeetMirror();

    /// Draws the debug overlay.
    void RenderDebugInfo();

    /// Loads sprite `id` (0-42) into its slot unless it is there already.
    void LoadSprite(int id);
    /// The sprite of `id`, loaded first when its slot is empty; null for an id outside 0-42.
    ASprite* GetSprite(int id);
    /// Drops the slot's sprite and forgets the font slot bound to that sprite id.
    void UnLoadSprite(int id);
    /// Frees the fonts, then unloads sprites 0-21 except 8, 9, 10, 14 and 15.
    void Release2DData();
    /// Unloads sprites 0-21 except 1, 6, 8, 11, 14, 15 and 18.
    void Reset2DData();
    /// Rim texture i (0-31), or null.
    zoz::video::ITexture* GetRimTextrue(int i);
    /// An opaque black rectangle over the whole 480 x 320 screen.
    void DrawBlackSrceen();
    /// The 2D scale between logical and physical pixels: always 1.
    int GetGameScale();
    /// Creates the stage's effects manager and hands it to the AI manager.
    void LoadSFX();
    void ReleaseSFX();
    void UnLoadSFXSound();
    /// The level of a stage (-1 none); stages outside 0-63 have none.
    int GetLevelIDFromStageID(int stage);
    /// The first stage of a level; levels outside 0-63 have none (-1).
    int GetStageIDFromLevelID(int level);

    CAIManager* m_pAIManager;
    CSpecialFXManager* m_pSFXManager;
    /// Current state, 1 to 9.
    GAMESTATE m_nState;
    /// Milliseconds between game frames; 0 while a stage loads step by step.
    int m_nFrameInterval;
    /// Status bar: 0 hidden, 1 shown with orientation 3, 2 shown with orientation 4.
    int m_nStatusBarMode;
    CPad* m_pPad;
    /// Stage that the gameplay session loads and plays, and its entry point.
    int m_nLoadStage;
    int m_nLoadEntry;
    /// True between Pause and Resume.
    bool m_bPaused;
    /// Progress of the secret tap sequence of the info menu.
    int m_nCheatStep;
    /// Non-zero once that sequence was completed.
    int m_bCheatOpened;
    CTouchPad* m_pTouchPad;
    ASprite* m_pSprite[SPRITE_COUNT];
    CMouseEventManager* m_pMouseEventManager;
    StringManager* m_pStringManager;
    /// The sound manager; created by the first game frame.
    CPellixManager* m_pPellixManager;
    CBlackScreen* m_pBlackScreen;
    /// Per-stage records of 4 and of 5 ints.
    int* m_pStageTotals[STAGE_COUNT];
    int* m_pStageResults[STAGE_COUNT];
    /// The settings and progress block, saved byte for byte.
    unsigned char m_Setting[SETTING_SIZE];
    /// 1 while the screen is turned over.
    int m_nScreenFlipped;
    /// How play was started and how the next stage load begins: 0 a new
    /// game, 1 a continue (the load resumes from the status save; the tap on
    /// the finished loading screen turns it into 2), 2 from the level
    /// chooser, after a mini-game between stages or after leaving a stage.
    int m_nPlayMode;
    CZozDevice* m_pZozDevice;
    CRandom m_Random;
    CDevice* m_pDevice;
    CGameMiniGame* m_pMiniGame;
    CGameSplash* m_pSplash;
    CGamePlay* m_pGamePlay;
    CGameSelect* m_pSelect;
    GameKPB* m_pKPB;
    CGameTwitter* m_pTwitter;
    CGameVendrel* m_pVendrelSession;
    CGameMoreThorsk* m_pMoreThorsk;
    zoz::video::ITexture* m_pBlackTexture;
    /// Which mini-game the next stage break plays.
    int m_nMiniGameTurn;
    zoz::video::ITexture* m_pRimTexture[RIM_TEXTURE_COUNT];
    char m_szDebugText[DEBUG_TEXT_SIZE];
    wchar_t m_wszDebugText[DEBUG_TEXT_SIZE];
    /// While true, loading a stage does not raise the reached level.
    bool m_bNoProgress;
    /// Set by the first game frame, which starts the sound.
    bool m_bSoundStarted;
    /// The debug overlay is shown.
    bool m_bDebugInfo;
    /// Next language whose strings are preloaded.
    int m_nPreloadLanguage;
    /// The HUD offers its music panel (set by the HUD for firmware 3 and later).
    unsigned char m_bMusicButtons;
    /// While set the stage shows a black screen; the flying hero lifts it
    /// 2001 ms after his respawn.
    unsigned char m_bBlackScreen = 0;

private:
    /// Reacts to the stop of the current state's session.
    void OnSessionStopped(unsigned int code, int arg);
    /// A level ends and the break between the levels follows: the reached
    /// level, the stage to go on from and a status save that restarts at
    /// nextStage are kept at once, should the break be left for the title.
    void RecordLevelCleared(int nextStage);
    /// Deletes the session of a state and nulls its pointer. The session
    /// whose frame is running (it re-entered its own state) is only taken
    /// out of its slot; it is deleted when its frame has returned.
    void DeleteStateSession(int state);
    /// Deletes the session retired during the frame that just returned;
    /// true when there was one.
    bool DeleteRetiredSession();
    /// Nulls the session pointer of a state; returns the session it held.
    CHQGameWndSession* TakeStateSession(int state);
    /// Refreshes the HUD's music-player flag from the platform music player.
    void RefreshMusicPlayerFlag();

    /// The session whose loading step or main loop is running, if any.
    CHQGameWndSession* m_pRunningSession = nullptr;
    /// That session once it was taken out of its slot during its frame.
    CHQGameWndSession* m_pRetiredSession = nullptr;
};

/// The game object; set by its constructor, cleared by its destructor.
extern CGame* g_pGame;
