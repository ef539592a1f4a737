#pragma once

// The balance game: a wooden horse swings from side to side with a growing
// amplitude and speed, random kicks push the rider off balance, and the
// player keeps him in the saddle by tilting the device (or holding the left
// and right keys). Surviving a level's time enters a stronger level; falling
// off ends the game (entered from a stage, so does the end of the first
// level). Ten points a level.

#include "CMiniGame_Base.h"

class ASprite;
class CMiniGame_Cowboy;

/// The rider. His state: 0 waiting, 1 riding, 2 thrown to the positive
/// side, 3 thrown to the negative side, 4 down, 5 between levels.
class CMiniGame_Actor_Hero : public CMiniGame_Actor_Base {
public:
    enum { STATE_WAITING = 0, STATE_RIDING = 1, STATE_FALL_POSITIVE = 2, STATE_FALL_NEGATIVE = 3,
           STATE_DOWN = 4, STATE_BETWEEN_LEVELS = 5 };
    /// The balance beyond which he is thrown, on each side.
    static constexpr float BALANCE_MAX = 107.0f;
    static constexpr float BALANCE_MIN = -82.0f;

    void Initialize() override;
    void Update(float dt) override;
    /// Enters a state (the thrown states play their fall and leave the ride).
    void EnterState(int state);

    CMiniGame_Cowboy* m_pOwner = nullptr;
    bool m_bCheer = false;
    /// The ride's angle this frame.
    float m_fTheta = 0.0f;
    /// 0 is centred.
    float m_fBalance = 0.0f;
    float m_fKick = 0.0f;
};

class CMiniGame_Cowboy : public CMiniGame_Base {
public:
    CMiniGame_Cowboy();
    ~CMiniGame_Cowboy() override;

    MINIGAME_TYPE GetType() override { return MINIGAME_TYPE_COWBOY; }
    void Initialize() override;
    void EnterLevel(int level) override;
    void Update(float dt) override;
    void UpdateLevel(float dt) override;
    bool IsGameOver() override;
    void Render() override {}
    void Render2D() override;
    /// Digits of the HUD sprite, 14 pixels apart; returns the x after the last.
    int PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned);

    /// The level's length (ms) and amplitude and speed factors.
    struct LevelInfo {
        float duration, a0, b0;
    };
    static LevelInfo LevelTable(int level);
    /// Sets the game over, the result following after `delay` frames.
    void SetGameOver(int delay);

    int m_nGameOverDelay;
    float m_fTimeLeft;
    float m_fLevelDuration;
    float m_fA0, m_fB0;
    float m_fTransitionTime;
    int m_bGameOver;
    float m_fA, m_fB;
    /// The ride's swing (radians), its speed and deceleration (per frame).
    float m_fTheta, m_fOmega, m_fAlpha;
    CMiniGame_Actor_Base* m_pStage;
    CMiniGame_Actor_Base* m_pTop;
    CMiniGame_Actor_Base* m_pBase;
    CMiniGame_Actor_Hero* m_pHero;
    ASprite* m_pHintSprite;
    ASprite* m_pHUDSprite;
    ASprite* m_pHUD2Sprite;
    CMiniGame_BonusEmitter* m_pBonusEmitter;
};
