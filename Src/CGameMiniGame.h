#pragma once

// The session of game state 9: it runs one mini-game. It loads its 2D
// resources, shows a black loading screen (entered from a stage) or the
// game's description page, counts down from three to a go sign, then runs
// the hosted game every frame with a clamped frame time, draws the pause
// button, the flying score and time awards and the level-up badge, and owns
// the pause, options and result menus. It stops with 1 (back to the stage,
// when entered from a stage) or 2 (back to the mini-game menu); the result
// menu stops it, or the overall time limit.

#include "CHQGameWndSession.h"
#include "CMiniGame_Base.h"
#include "vector3d.h"

class ASprite;
class ASpriteInstance;
class CGameMenuBase;
class StringManager;

namespace zoz { namespace video { class ITexture; } }

/// What a finished mini-game reports: the level reached (from 0), the game's
/// number of levels and the points, which the result menu counts up and,
/// entered from a stage, turns into coins.
struct ReportMiniGame {
    int level = 0;
    int levelCount = 0;
    int coins = 0;
};

/// 0 loading screen, 1 description, 2 countdown, 3 playing.
typedef int MINIGAME_STATE;

class CGameMiniGame : public CHQGameWndSession {
public:
    enum {
        STATE_LOADING = 0,
        STATE_DESCRIPTION = 1,
        STATE_COUNTDOWN = 2,
        STATE_PLAYING = 3,
    };
    /// The time limit set at construction (ms).
    static constexpr int TIME_LIMIT = 3000000;
    /// How long the loading screen stays black (ms).
    static constexpr int BLACK_SCREEN_MS = 3000;

    /// A flying award (score or time): from start toward target, fading.
    struct SAward {
        zoz::core::vector3df start, target, current;
        float distance = 0.0f;
        bool active = false;
        int value = 0;
        int alpha = 0;
    };

    explicit CGameMiniGame(MINIGAME_TYPE type);
    ~CGameMiniGame() override;

    void RenderPrivateData() override;
    void InitiaFinished() override;
    int InitiaState() override;
    void DrawLoadingBar() override;

    void EnterState(MINIGAME_STATE state);
    void Update();
    /// 1 when the pause button was clicked in this frame, else 0.
    int UpdatePadEvent();
    void Render();
    void RenderBlackScreen();
    void RenderDescription();
    void Render321();
    void RenderAnimLevelUp();
    /// Draws a value in the HUD's digits and returns the x after its last digit.
    int PaintNumber(int value, int x, int y, int, int alpha, bool asTime, bool rightAligned);

    /// Closes the open menu and opens the menu of a kind: 16 the pause menu,
    /// 17 the result, 3 the options; any other kind only closes.
    void EnterGameMenu(int kind, int);
    void Pause();
    void Resume();

    // Services for the hosted games.
    void SetReprotInfo(const ReportMiniGame& report);
    /// The score award flies from (x, y) straight up to the top edge.
    void StartAinmWardScore(int x, int y, int value);
    /// The time award flies from (x, y) to y 160.
    void StartAinmWardTime(int x, int y, int value);
    /// The level-up badge flies from the centre to the upper right corner.
    void StartAnimLevelUp();

    /// The frame time since the previous frame, clamped to the band of the
    /// frame-rate mode; the previous-frame time becomes now.
    float ClampedFrameTime();
    /// The clamping rule alone, for a delta in ms and a frame-rate mode.
    static float ClampFrameTime(float delta, int fpsMode);

    /// The hosted game; null until the last loading step or for an unknown kind.
    CMiniGame_Base* m_pMiniGame;
    /// ms; 0 switches the limit and its warning off.
    int m_nTimeLimit;
    int m_nSavedFPSMode;
    unsigned int m_nLastFrameTime;
    StringManager* m_pStringManager;
    ASprite* m_pHUDSprite;
    ASprite* m_pMenuSprite;
    ASprite* m_pMiniGameSprite;
    ASprite* m_pCurtainSprite;
    ASpriteInstance* m_pDescriptionAnim;
    ASpriteInstance* m_pCurtainAnim;
    bool m_bCurtainPlayed;
    int m_rcPause[4];
    void* m_pPauseTouch;
    unsigned int m_nStartTime;
    unsigned int m_nElapsedTime;
    bool m_bTimeWarning;
    int m_nBlink;
    /// Entered from a stage (set by the game object right after construction).
    bool m_bBetweenStages;
    /// A new mini-game was unlocked by the stage break that started this one.
    bool m_bNewUnlocked;
    bool m_bPausePressed;
    CGameMenuBase* m_pMenu;
    /// -1 none.
    int m_nMenuType;
    bool m_bPause;
    ReportMiniGame m_Report;
    MINIGAME_TYPE m_nType;
    MINIGAME_STATE m_nMiniGameState;
    SAward m_ScoreAward;
    SAward m_TimeAward;
    ASpriteInstance* m_pLevelUpAnim;
    bool m_bLevelUpActive;
    float m_fLevelUpProgress;
    zoz::core::vector3df m_vLevelUpStart, m_vLevelUpTarget;
    bool m_bLevelUpArrived;
    int m_nLevelUpAlpha;
    zoz::video::ITexture* m_pBackground;
    /// The game's 2D layer is drawn (cleared when the result opens).
    bool m_bGame2D;
    bool m_bBlackScreen;
    int m_nBlackScreenTime;
    unsigned int m_nBlackScreenStart;
    int m_nCountdown;
    /// The loading spinner's angle, advanced by every loading frame.
    int m_nLoadingAngle;

private:
    void RenderAward(SAward& award);
};
