#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

// The first-run language choice: eight flags under a title line. Tapping a
// flag sets the game's language, reloads the fonts, writes the settings
// save and opens the main menu.
class CGameMenu_Language : public CGameMenuBase {
public:
    enum { CELL_COUNT = 8 };

    explicit CGameMenu_Language(CHQGameWndSession* session);
    ~CGameMenu_Language() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;
    /// The eight flags.
    void RenderFlag();

    StringManager* m_pStringManager;
    ASprite* m_pMenuSprite1;
    ASprite* m_pLanguageSprite;
    ASprite* m_pHudSprite;
    /// -1 none, 0-7.
    int m_nPressedCell;
    zoz::core::rect<int> m_rcCells[CELL_COUNT];
    CMenuTouch m_Touch;

private:
    /// Update already ran since the last Render.
    bool m_bUpdated;
};
