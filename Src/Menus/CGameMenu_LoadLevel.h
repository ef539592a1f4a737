#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

/// Slide frame of each level in its sprite.
extern const int level_frm[18];

// The title's level chooser: one level at a time as a full-screen slide with
// its name, moved by arrows or a horizontal swipe, and a start button; when
// no game exists yet and nothing is unlocked it asks for the difficulty
// first. In developer mode a hidden button opens a grid that starts any of
// 39 stages.
class CGameMenu_LoadLevel : public CGameMenuBase {
public:
    enum { STATE_CHOOSING = 0, STATE_BACK = 1, STATE_STARTING = 2, STATE_DIFFICULTY = 3 };
    enum { GRID_CELLS = 40, SLIDE_STEP = 96, NAME_WIDTH = 310 };

    explicit CGameMenu_LoadLevel(CHQGameWndSession* session);
    ~CGameMenu_LoadLevel() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void MoveSlide_Left();
    void MoveSlide_Right();
    int UpdatePadEvent_Cheat();
    int UpdateDiff();
    /// The highest level that can be chosen.
    int GetMaxLevel() const;

    ASprite* m_pMenuSprite1;
    ASprite* m_pHudSprite;
    ASprite* m_pSlideSprites[2];
    ASpriteInstance* m_pPressEffect;
    StringManager* m_pStringManager;
    zoz::core::rect<int> m_rcLeft, m_rcRight, m_rcBack, m_rcStart;
    bool m_bLeftPressed, m_bRightPressed, m_bBackPressed, m_bStartPressed;
    int m_nGridFont;
    CMenuTouch m_Touch;
    CMenuSwipe m_Swipe;
    int m_nSlideOffset;
    int m_nSlideX;
    bool m_bSlideDone;
    bool m_bSlideRight;
    bool m_bGridOn;
    zoz::core::rect<int> m_rcGrid[GRID_CELLS];
    zoz::core::rect<int> m_rcGridToggle;
    CMenuTouch m_GridTouch;
    bool m_bEffectRuns;
    int m_nState;
    int m_nMarquee, m_nMarqueeMin, m_nMarqueeMax;
    int m_nMarqueeWait;
    bool m_bMarqueeForward;
    bool m_bMarquee;
    zoz::core::rect<int> m_rcDiff[3];
    int m_nDiffFont[3];
    int m_nAnswer;

private:
    void MeasureName();
    void StartEffect(int x, int y);
    void PaintSlide(int level, int x);
    bool DeveloperMode() const;
};
