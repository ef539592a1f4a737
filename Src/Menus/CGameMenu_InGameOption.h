#pragma once

#include "CGameMenuBase.h"
#include "CGameMenu_InGameNew.h"
#include "MenuVolumeSliders.h"
#include "rect.h"

// The options reached from the pause menu of a stage or a mini-game: the
// sound overlay with the three volume sliders, the control scheme with the
// way into the control layout (stage only) and the language as a grid of all
// eight flags. Its back button slides it out and reopens the pause menu.
class CGameMenu_InGameOption : public CGameMenuBase, public CMenuVolumeSliders {
public:
    enum { ITEM_SOUND = 0, ITEM_CONTROLS = 1, ITEM_LANGUAGE = 2, ITEM_COUNT = 3 };
    enum { SCHEME_ROWS = 3, LANGUAGE_CELLS = 8 };

    explicit CGameMenu_InGameOption(CHQGameWndSession* session);
    ~CGameMenu_InGameOption() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    /// Non-zero when the menu has closed or handed over (it may have been deleted).
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void EnterState(IGM_STATE state);
    int UpdateVoice();
    void RenderMenu();
    void RenderVoice();
    void RenderString();

    bool InMiniGame() const;

    StringManager* m_pStringManager;
    ASprite* m_pMenu1;
    ASprite* m_pLanguageSprite;
    ASprite* m_pHud1;
    ASpriteInstance* m_pOpenClose;
    /// -1 none, 0-2.
    int m_nSchemeHighlighted;
    CMenuTouch m_Touch;
    IGM_STATE m_nState;
    zoz::core::rect<int> m_rcBack;
    bool m_bBackHighlighted;
    zoz::core::rect<int> m_rcScheme[SCHEME_ROWS];
    int m_nSchemeFont[SCHEME_ROWS];
    zoz::core::rect<int> m_rcItems[ITEM_COUNT];
    int m_nItemFont[ITEM_COUNT];
    zoz::core::rect<int> m_rcCells[LANGUAGE_CELLS];
    /// -1 none, 0-7.
    int m_nCellPressed;
    bool m_bSoundOpen;
    zoz::core::rect<int> m_rcOk;
    bool m_bOkHighlighted;
    /// The platform music player was playing and the sound overlay paused it.
    bool m_bPlayerPausedHere;

private:
    bool HasItem(int item) const { return item != ITEM_CONTROLS || !InMiniGame(); }
    void HighlightItem(int item);
    void HighlightScheme(int row);
    void SetScheme(int scheme);
};
