#pragma once

#include "CGameMenuBase.h"
#include "MenuResultBoard.h"

// The result of a mini-game: an optional achievement pop-up, a short title
// animation, then the level reached and the coins won counted up; with a
// reward the coins then move one by one into the game's counter. A tap
// finishes the step in progress; once all is shown a tap ends the session.
class CGameMenu_MiniGameReportResult : public CGameMenuBase, public CMenuResultBoard {
public:
    enum { STATE_POPUP = 0, STATE_TITLE = 1, STATE_RESULTS = 2 };
    enum { STEPS = 4 };

    explicit CGameMenu_MiniGameReportResult(CHQGameWndSession* session);
    ~CGameMenu_MiniGameReportResult() override;

    void Initialize() override;
    void Release() override;
    /// 1 when the menu ended the session in this update, else -1.
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void InitMenuAnim();
    void UpdateMenuState();
    void RenderRetValue();
    void RenderBonus();

    /// The results end with step 3 with a reward, step 2 without.
    int LastStep() const { return Reward() ? 3 : 2; }
    bool Reward() const;
    /// Draws a value digit by digit in the digit font from x.
    void PaintNumber(int value, int x, int y);

    int m_nBlink;
    int m_nBlinkPeriod;
    int m_nState;
    ASpriteInstance* m_pPopup;
    ASprite* m_pAchievementSprite;
    bool m_bPopupOpening, m_bPopupClosing;
    int m_nLevelShown, m_nCoinsShown;
    int m_nLevelReached, m_nLevelCount, m_nCoinsWon;
    bool m_bStep[STEPS];
    int m_nPause;
    float m_fStart[3], m_fTarget[3], m_fCurrent[3], m_fDirection[3];
    bool m_bCoinFlying;
    int m_nPromptShown;

private:
    /// Counts a shown value up to its end, then rests before the step is done.
    void CountStep(int step, int& shown, int end);
};
