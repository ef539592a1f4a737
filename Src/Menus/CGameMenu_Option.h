#pragma once

#include "CGameMenuBase.h"
#include "MenuVolumeSliders.h"
#include "rect.h"

/// The module of the language sprite that shows the flag of language 0-7.
extern const int LANGUAGE_SPRITE_ID[8];
/// The language number stored for list entry 0-7.
extern const int LANGUAGE[8];

// The title's options: a left column leading to the mini-game menu, a sound
// overlay with three volume sliders, the control scheme and the language,
// with the scheme and language panels shown on the right while their item is
// highlighted, and a back button to the main menu. Sliders and the language
// write the settings save.
class CGameMenu_Option : public CGameMenuBase, public CMenuVolumeSliders {
public:
    enum { ITEM_MINIGAMES = 0, ITEM_SOUND = 1, ITEM_CONTROLS = 2, ITEM_LANGUAGE = 3, ITEM_COUNT = 4 };

    explicit CGameMenu_Option(CHQGameWndSession* session);
    ~CGameMenu_Option() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    ASprite* m_pMenuSprite1;
    ASprite* m_pLanguageSprite;
    ASprite* m_pHudSprite;
    StringManager* m_pStringManager;
    zoz::core::rect<int> m_rcItems[ITEM_COUNT];
    int m_nItemFont[ITEM_COUNT];
    zoz::core::rect<int> m_rcScheme[2];
    int m_nSchemeFont[2];
    zoz::core::rect<int> m_rcLanguageRows[4];
    zoz::core::rect<int> m_rcUp, m_rcDown;
    zoz::core::rect<int> m_rcBack;
    bool m_bBackHighlighted;
    CMenuTouch m_Touch;
    /// -1 none, 0 or 1.
    int m_nSchemeHighlighted;
    /// The language shown in the first row, 0-7.
    int m_nLanguageTop;
    /// 0 none, 1 up, 2 down.
    int m_nArrowPressed;
    /// -1 none, 0-3.
    int m_nRowPressed;
    bool m_bSoundOpen;
    zoz::core::rect<int> m_rcOk;
    bool m_bOkHighlighted;
    /// The platform music player was playing and the sound overlay paused it.
    bool m_bPlayerPausedHere;

private:
    int UpdateSound();
    void HighlightItem(int item);
    void HighlightScheme(int scheme);
    /// Update already ran since the last Render.
    bool m_bUpdated;
};
