#pragma once

// The in-level heads-up display: hearts, lives, coins, letters and gifts;
// hint panels and text-outs; the timed challenge with its score marks; the
// achievement pop-up and the progress counter; the pause corner, the music
// panel and the hint dismiss touches; the full-screen fades, the lives
// screen, the balance gauge, the fly target and the interaction button.
// Every position is in the 480 x 320 landscape frame.

#include "ASprite.h"
#include "vector2d.h"
#include "rect.h"

class ASpriteAnim2;
class ASpriteInstance;
class CActor_Hero;
class CActor_QTEReactor;
class CGame;
class CGamePlay;
class CPointTracerManager;
class StringManager;

/// The hints and text-outs the HUD can show; values 6-39 use the hint
/// panel, 41-44 the text-out; others show nothing.
enum HINT_TYPE {
    HINT_TYPE_NONE = -1,
    HINT_TYPE_FIRST_PANEL = 6,
    HINT_TYPE_CHAINED = 16,
    HINT_TYPE_GIFT_MISSING = 32,
    HINT_TYPE_CHALLENGE = 36,
    HINT_TYPE_AFTER_CHAINED = 37,
    HINT_TYPE_LAST_PANEL = 39,
    HINT_TYPE_FIRST_TEXTOUT = 41,
    HINT_TYPE_KEY = 43,
    HINT_TYPE_CHALLENGE_FAILED = 44,
};

class HUD {
public:
    enum { HEART_COUNT = 10, SHOWN_HEARTS = 5, LETTER_COUNT = 3 };
    /// The challenge score that wins.
    enum { CHALLENGE_TARGET = 150 };

    HUD();
    ~HUD();

    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    void Init();
    /// A level loads: letters cleared, the challenge stopped.
    void Reset();

    // Indicators raised by the level.
    void SetTextOutActive(bool timed, int type, int a, int b, int frames);
    void StopRenderHintAnim();
    void SetOgreGameActive(int script);
    void PlayGetOrLostScore(int amount, bool gain);
    /// Raises the achievement notice of a text id (0x5800 + n) and achievement n.
    void SetShowAchievementDialog(int textId, int number);
    /// -1 hides the progress counter; otherwise counts up to target.
    void SetScaleCountActive(int target);
    void CheckGiftEat(int a, int b, int c);
    void SetBonusActive(bool on);
    void SetLetterActive(bool on);
    void SetBonusGiftActive(bool on);

    // Per frame.
    void UpdatePadEvent();
    void Update();
    void UpdateOgreGame();
    void Render();

    // Drawing.
    void RenderHintAnim();
    void RenderTextOut();
    void RenderOgreGame();
    void RenderGetOrLostScore();
    void RenderAchieveAnim();
    void RenderScaleCount();
    void RenderLifes();
    void RenderBonus();
    void RenderLetter();
    void RenderGiftIndicator();
    void SetBlackScreenActive(int duration, int mode);
    void RenderBlackScreen();
    void RenderLifeHint();
    void RenderCursor();
    void InitCursorScaleAnim();
    void DrawFlyTarget();
    void StartInteractionButton(CActor_QTEReactor* reactor);
    void DrawInteractionButton();

    /// The string id a hint type shows, or -1.
    static int HintString(int type);

    // References bound by Init.
    CGame* m_pGame;
    ASprite* m_pHud1;
    ASprite* m_pHud2;
    ASprite* m_pHintSprite;
    ASprite* m_pQteSprite;
    ASprite* m_pMenu1;
    ASprite* m_pAchievementSprite;
    ASprite* m_pHelixSprite;
    StringManager* m_pStringManager;

    // Sprite instances (owned).
    ASpriteInstance* m_pCoinFlash;
    ASpriteInstance* m_pMusicPanel;
    ASpriteInstance* m_pPadFlashA;
    ASpriteInstance* m_pPadFlashB;
    ASpriteInstance* m_pBalanceLeft;
    ASpriteInstance* m_pBalanceRight;
    ASpriteInstance* m_pExtraLife;
    ASpriteInstance* m_pHintPanel;
    ASpriteInstance* m_pPopupPanel;
    ASpriteInstance* m_pTracerInstance;
    ASpriteInstance* m_pHearts[HEART_COUNT];
    ASpriteAnim2* m_pCursorScaleAnim;
    CPointTracerManager* m_pTracerManager;
    CActor_QTEReactor* m_pReactor;

    // Hint panel.
    bool m_bHintActive;
    bool m_bHintTextShown;
    int m_nHintFrame;
    int m_nHintDuration;
    int m_nHintType;
    int m_nHintString;
    int m_nHintMaxLines;
    int m_nHintTextY;
    int m_nHintScrollUp;
    bool m_bHintLongForm;
    int m_nHintArgA;
    int m_nHintArgB;

    // Text-out (visible flag read by the game pad).
    bool m_bTextOutActive;
    bool m_bTextOutTimed;
    int m_nTextOutFrame;
    float m_fBounceSpeed;
    float m_fDropHeight;
    bool m_bFalling;
    bool m_bResting;
    float m_fBlinkClock;

    // Timed challenge.
    bool m_bOgreActive;
    bool m_bOgreCountdown;
    bool m_bReadyGoStarted;
    int m_nOgreSeconds;
    int m_nOgreElapsed;
    int m_nOgreScore;
    int m_nOgreScript;

    // Score mark.
    bool m_bScoreActive;
    bool m_bScoreGain;
    int m_nScoreStep;
    int m_nScoreAmount;

    // Achievement pop-up.
    bool m_bAchieveActive;
    bool m_bAchieveOpening;
    bool m_bAchieveClosing;
    int m_nAchievementTextId;
    int m_nAchievementNumber;

    // Progress counter.
    int m_nCountCurrent;
    int m_nCountTarget;
    int m_nCountReachedFrames;

    // Status display.
    bool m_bHeartStatic[HEART_COUNT];
    int m_nHeartShown[HEART_COUNT];
    int m_nHeartSource[HEART_COUNT];
    bool m_bCoinFlash;
    bool m_bCoinCounterVisible;
    int m_nCoinCounterFrames;
    bool m_bExtraLife;
    bool m_bLivesGrow;
    int m_nLivesGrowTime;
    bool m_bLetter[LETTER_COUNT];
    bool m_bLettersShown;
    int m_nLettersFrames;
    bool m_bGiftShown;
    int m_nGiftFrames;

    // Touch controls: pause, music toggle, previous, play/pause, next, playlist.
    enum { CONTROL_PAUSE, CONTROL_MUSIC, CONTROL_PREVIOUS, CONTROL_PLAY, CONTROL_NEXT, CONTROL_PLAYLIST,
           CONTROL_COUNT };
    bool m_bHeld[CONTROL_COUNT];
    void* m_pHeldTouch[CONTROL_COUNT];
    void* m_pKey14Touch;
    int m_nDevTaps;
    unsigned m_nDevTapTime;
    bool m_bKey22;
    zoz::core::rect<int> m_Region[CONTROL_COUNT];
    zoz::core::rect<int> m_DevKey14Region;
    zoz::core::rect<int> m_DevTapRegion;
    zoz::core::rect<int> m_RunSwitchRegion;
    zoz::core::rect<int> m_HintDismissRegion;

    // Music panel.
    bool m_bMusicOpening;
    bool m_bMusicClosing;
    bool m_bMusicOpen;
    /// The platform music player is playing; written by the game object on pause and resume.
    bool m_bIpodPlaying;
    unsigned m_nMusicActionTime;

    // Fade (3: the white helix fade).
    bool m_bFadeActive;
    int m_nFadeMode;
    int m_nFadeDuration;
    unsigned m_nFadeStart;

    // Balance gauge.
    EXT_DRAW_INFO m_NeedleInfo;
    CActor_Hero* m_pBalanceHero;

private:
    CActor_Hero* Hero() const;
    CGamePlay* Play() const;
    bool CinematicRuns() const;
    int IrisState() const;
    bool Asian() const;
    int Setting(int word) const;
    void SetSetting(int word, int value);
    int StageGifts() const;
    bool ThirtyMsMode() const;
    void DrawFrame(ASprite* sprite, int frame, int x, int y, int alpha = 255, int scaleX = 100, int scaleY = 100,
                   EXT_DRAW_INFO* info = nullptr);
    void DrawDigit(int digit, int x, int y, int alpha = 255, int scale = 100);
    void EndHint();
    int MeasureHint(int lineSpacing);
    void PlaySound(int id);
    void FadeOutMusic(float seconds);
    void MusicPlayerPrevious();
    void MusicPlayerNext();
    void MusicPlayerSetRepeatAll();
    bool MusicPlayerPlaying() const;
    void MusicPlayerPlay();
    void MusicPlayerPause();
    void FillScreen(int alpha, bool white);
};
