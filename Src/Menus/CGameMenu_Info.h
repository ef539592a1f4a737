#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

// The title's information screen: a column of five entries leads to the
// achievements, the help pages, the credits, the more-games screen and the
// sharing screen; the help pages and the credits show in a panel on the
// right. A tap sequence in the two top corners switches the developer flag.
class CGameMenu_Info : public CGameMenuBase {
public:
    enum { ITEM_COUNT = 5, HELP_PAGES = 7 };
    enum { FIRST_CREDIT = 0x5400, LAST_CREDIT = 0x54F1, VERSION_CREDIT = 0x5402 };

    explicit CGameMenu_Info(CHQGameWndSession* session);
    ~CGameMenu_Info() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void UpdateHelp();
    void RenderHelp();
    void RenderAbout();

    ASprite* m_pMenu1;
    ASprite* m_pHud1;
    StringManager* m_pStringManager;
    zoz::core::rect<int> m_rcItems[ITEM_COUNT];
    int m_nItemFont[ITEM_COUNT];
    zoz::core::rect<int> m_rcLeftCorner, m_rcRightCorner;
    zoz::core::rect<int> m_rcBack;
    bool m_bBackPressed;
    CMenuTouch m_Touch;
    int m_nDeveloperFont;
    bool m_bAboutOpen, m_bHelpOpen;
    float m_fCreditsOffset;
    int m_nHelpPage;
    zoz::core::rect<int> m_rcLeftArrow, m_rcRightArrow;
    bool m_bLeftPressed, m_bRightPressed;
    zoz::core::rect<int> m_rcCredits;
    bool m_bDragging;
    int m_nLastDragY;
    void* m_pDragTouch;

private:
    void Highlight(int item);
    void OpenHelp();
    void OpenAbout();
    /// One touch going down, checked against the developer switch's sequence.
    void UpdateDeveloperSwitch();
};
