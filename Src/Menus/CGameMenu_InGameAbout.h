#pragma once

#include "CGameMenuBase.h"

// The closing credits of the game, opened by the level when the story ends:
// grants the completion achievements of the difficulty played, scrolls the
// credit texts upward in a loop under a blinking line, and after two seconds
// a tap ends the level and returns to the title.
class CGameMenu_InGameAbout : public CGameMenuBase {
public:
    enum { FIRST_CREDIT = 21504, LAST_CREDIT = 21744, VERSION_CREDIT = 21506 };
    /// The tap that ends the credits counts from this much elapsed time on.
    enum { MIN_TIME = 2000, MAX_TIME = 49999 };

    explicit CGameMenu_InGameAbout(CHQGameWndSession* session);
    ~CGameMenu_InGameAbout() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;
    /// The credit texts at the scroll offset.
    void RenderAbout();
    /// How far a credit of that many lines pushes the credits after it down.
    int CreditGap(int lines) const;

    ASprite* m_pMenuSprite1;
    StringManager* m_pStringManager;
    float m_fScroll;
    CMenuTouch m_Touch;
    int m_nElapsed;
    int m_nBlink;

private:
    /// Frame-rate mode 1: the slower devices, which run at 15 frames a second.
    bool SlowFrames() const;
};
