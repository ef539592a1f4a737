#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

// The title's mini-game chooser: three mini-games as full-screen slides,
// moved by arrows or a horizontal swipe as in the level chooser; an opened
// mini-game can be started, a closed one shows a lock. Back leads to the
// options.
class CGameMenu_MiniGame : public CGameMenuBase {
public:
    enum { GAMES = 3, SLIDE_STEP = 96, NAME_WIDTH = 310 };

    explicit CGameMenu_MiniGame(CHQGameWndSession* session);
    ~CGameMenu_MiniGame() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void MoveSlide_Right();
    void MoveSlide_Left();
    /// Whether mini-game k may be played.
    bool IsOpen(int k) const;

    ASprite* m_pMenuSprite1;
    ASprite* m_pMiniGameSprite;
    StringManager* m_pStringManager;
    zoz::core::rect<int> m_rcLeft, m_rcRight, m_rcBack, m_rcStart;
    bool m_bLeftPressed, m_bRightPressed, m_bBackPressed, m_bStartPressed;
    CMenuTouch m_Touch;
    CMenuSwipe m_Swipe;
    int m_nSlideOffset;
    int m_nSlideX;
    bool m_bSlideDone;
    bool m_bSlideRight;
    int m_nMarquee, m_nMarqueeMin, m_nMarqueeMax;
    bool m_bMarqueeForward;
    bool m_bMarquee;

private:
    void MeasureName();
    /// The result of this frame's Update, which the title runs before Render.
    int m_nFrameResult;
    bool m_bUpdated;
};
