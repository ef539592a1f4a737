#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

// Shown when the hero dies with no life left: writes the status save, plays
// the game-over music, fades a game-over line in and out over two seconds of
// play time and then asks whether to continue. Yes restarts the level from
// its entry snapshot with fresh lives; no returns to the title.
class CGameMenu_GameOver : public CGameMenuBase {
public:
    enum { PHASE_MESSAGE = 1, PHASE_QUESTION = 2 };

    explicit CGameMenu_GameOver(CHQGameWndSession* session);
    ~CGameMenu_GameOver() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    /// The message's alpha after `elapsed` ms: in over the first second, out over the next.
    static int MessageAlpha(int elapsed);

    StringManager* m_pStringManager;
    ASprite* m_pMenu1;
    /// Kept for its layout; nothing reads it.
    zoz::core::rect<int> m_rcUnused;
    CMenuTouch m_Touch;
    zoz::core::rect<int> m_rcYes, m_rcNo;
    int m_nYesFont, m_nNoFont;
    /// Play time since the menu opened, ms.
    int m_nElapsed;
    int m_nPhase;
};
