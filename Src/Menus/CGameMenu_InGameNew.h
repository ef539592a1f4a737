#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

/// The slide states of the in-level menus.
typedef int IGM_STATE;
enum { IGM_OPENING = 0, IGM_HOLDING = 1, IGM_CLOSING = 2, IGM_CLOSED = 3 };

// The pause menu of a stage and of a mini-game. In a stage it offers a
// restart from the checkpoint, a restart of the level, the options, the way
// back to the title and seven help pages; in a mini-game a restart of the
// mini-game, the way back to the title and the options. Every destructive
// choice asks on a yes/no overlay first; the back button resumes play.
class CGameMenu_InGameNew : public CGameMenuBase {
public:
    enum { ITEM_COUNT = 5, HELP_PAGES = 7 };
    /// Which item raised the yes/no overlay.
    enum { CONFIRM_NONE = -1, CONFIRM_ITEM0 = 0, CONFIRM_ITEM1 = 1, CONFIRM_ITEM3 = 3 };
    enum { ANSWER_NONE = 0, ANSWER_YES = 1, ANSWER_NO = 2 };

    explicit CGameMenu_InGameNew(CHQGameWndSession* session);
    ~CGameMenu_InGameNew() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    /// -1 once the menu has closed (it may have been replaced and deleted).
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void EnterState(IGM_STATE state);
    /// 1 yes, -1 no, 0 no decision yet.
    int UpdateYESNO();
    void UpdateHelp();

    /// In a mini-game rather than a stage.
    bool InMiniGame() const;
    /// The confirmation that is up, or CONFIRM_NONE.
    int Confirmation() const;

    int m_nDevTaps;
    ASprite* m_pMenu1;
    ASprite* m_pHud1;
    StringManager* m_pStringManager;
    ASpriteInstance* m_pPressEffect;
    bool m_bPressEffectPlaying;
    zoz::core::rect<int> m_rcItems[ITEM_COUNT];
    int m_nItemFont[ITEM_COUNT];
    zoz::core::rect<int> m_rcBack;
    bool m_bBackHighlighted;
    CMenuTouch m_Touch;
    int m_nHelpPage;
    zoz::core::rect<int> m_rcHelpPrev, m_rcHelpNext;
    bool m_bHelpPrevHighlighted, m_bHelpNextHighlighted;
    bool m_bHelpVisible;
    IGM_STATE m_nState;
    ASpriteInstance* m_pOpenClose;
    zoz::core::rect<int> m_rcYes, m_rcNo;
    int m_nYesFont, m_nNoFont;
    int m_nAnswer;
    bool m_bConfirmItem0, m_bConfirmItem1, m_bConfirmItem3;
    bool m_bOpenOptions;
    /// Set by the mini-game host: the selector that starts this mini-game again.
    int m_nRestartSelector;

private:
    void HighlightItem(int item);
    void RaiseConfirmation(bool& flag);
    /// The status bar shown as while the menu is up.
    void ShowStatusBar();
    void SetStatusBar(int mode);
    void RenderHeld();
    void RenderYesNo();
    void RenderHelp();
    int HandleConfirmation();
};
