#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

// The title's main menu: continue the saved game, a new game (with an
// overwrite question when a saved game exists, then three difficulties),
// the level chooser, the options, the online interface, the information
// screen and a more-games button. A chosen item plays a press effect, then
// the closing animation, then its action.
class CGameMenu_Main : public CGameMenuBase {
public:
    /// Actions, numbered the same with or without the continue item.
    enum {
        ACTION_CONTINUE = 0,
        ACTION_NEW_GAME = 1,
        ACTION_LOAD_LEVEL = 2,
        ACTION_OPTIONS = 3,
        ACTION_ONLINE = 4,
        ACTION_INFO = 5,
        ACTION_COUNT = 6
    };
    /// m_nMenuState values.
    enum { STATE_IDLE = 0, STATE_OPENING = 1, STATE_CLOSING = 2 };

    explicit CGameMenu_Main(CHQGameWndSession* session);
    ~CGameMenu_Main() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    /// Selects the item of an action (-1 or -2 clears the selection).
    void SetSelectedIndex(int action, bool silent);
    /// 1 yes, -1 no, 0 nothing yet.
    int UpdateYESNO();
    /// 1 to 3 for a difficulty, 0 nothing yet.
    int UpdateDiff();

    /// The action of a list index, and back.
    int ActionOf(int index) const { return m_bHasContinue ? index : index + 1; }
    int IndexOf(int action) const { return m_bHasContinue ? action : action - 1; }

    StringManager* m_pStringManager;
    int m_nMenuState;
    ASpriteInstance* m_pOpenAnim;
    ASpriteInstance* m_pCloseAnim;
    ASpriteInstance* m_pPressEffect;
    ASprite* m_pRaySprite;
    ASpriteInstance* m_pRays[4];
    ASprite* m_pMoreGameSprite;
    bool m_bItemPressed;
    bool m_bButtonPressed;
    bool m_bStartClose;
    /// Touch regions by action (the continue region is empty without the item).
    zoz::core::rect<int> m_rcItems[ACTION_COUNT];
    zoz::core::rect<int> m_rcMoreGames;
    zoz::core::rect<int> m_rcYes, m_rcNo;
    int m_nYesFont, m_nNoFont;
    int m_nAnswer;
    zoz::core::rect<int> m_rcDiff[3];
    int m_nDiffFont[3];
    CMenuTouch m_Touch;
    bool m_bHasContinue;
    bool m_bAskNewGame;
    bool m_bShowDiff;
    int m_nItemTotal;
    bool m_bMoreGamesPressed;
    bool m_bGoMoreGames;
    /// 2 once a new game was chosen: the closing animation no longer dispatches actions.
    int m_nLocked;
    bool m_bBackPressed;
    zoz::core::rect<int> m_rcBack;

private:
    void StartPressEffect(int x, int y, bool button);
    /// Starts the closing animation from its first frame.
    void StartClose();
    /// Runs the selected item's action once the closing animation is over;
    /// false when the menu was replaced and must not be touched again.
    bool RunAction();
    void StartNewGame(int difficulty);
    void HideTitleEffects();
};
