#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

// The title's achievement screen: one page per achievement, browsed with a
// left and a right arrow; a page shows the achievement's picture once it is
// unlocked (a common locked picture before), its name, its description and
// the page number. The back button returns to the information menu.
class CGameMenu_Achievement : public CGameMenuBase {
public:
    enum { PAGES = 14, LOCKED_FRAME = 14 };

    explicit CGameMenu_Achievement(CHQGameWndSession* session);
    ~CGameMenu_Achievement() override;

    void Initialize() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    /// Whether achievement n (0-13) is unlocked.
    bool Unlocked(int n) const;

    ASprite* m_pMenu1;
    ASprite* m_pAchievementSprite;
    zoz::core::rect<int> m_rcLeft, m_rcRight, m_rcBack;
    int m_nPage;
    bool m_bLeftPressed, m_bRightPressed, m_bBackPressed;
    CMenuTouch m_Touch;
};
