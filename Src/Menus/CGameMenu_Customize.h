#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

struct PAD_INFO;

// The control layout of a stage: the player drags the direction control of
// the current scheme and the three touch buttons to new places, kept as
// offsets in the settings block; "done" hands them to the on-screen pad and
// goes back to the in-game options, "reset" puts everything back. Controls
// not being dragged shiver by a pixel so that the player sees what moves.
class CGameMenu_Customize : public CGameMenuBase {
public:
    enum { BUTTON_A = 0, BUTTON_B = 1, BUTTON_C = 2, BUTTON_COUNT = 3 };
    enum { SELECT_RESET = 0, SELECT_DONE = 1 };

    explicit CGameMenu_Customize(CHQGameWndSession* session);
    ~CGameMenu_Customize() override;

    void Initialize() override;
    void InitRect() override;
    void Release() override;
    /// Non-zero once the menu has handed back to the in-game options (it was deleted).
    int Update() override;
    int UpdatePadEvent() override;
    void Render() override;

    void RenderPad_8();
    void RenderOther();

    /// The y shift of a control that is not being dragged, by jitter phase.
    static const int dither[2];

    ASprite* m_pHud1;
    ASprite* m_pMenu1;
    StringManager* m_pStringManager;
    zoz::core::rect<int> m_rcReset, m_rcDone;
    int m_nResetFont, m_nDoneFont;
    CMenuTouch m_Touch;
    /// The eight-way pad and the analog stick, owned.
    PAD_INFO* m_pPad8;
    PAD_INFO* m_pPadD;
    int m_nJitter;
    zoz::core::rect<int> m_rcButton[BUTTON_COUNT];
    bool m_bButtonDragging[BUTTON_COUNT];
    void* m_pButtonTouch[BUTTON_COUNT];
    int m_nButtonLastX[BUTTON_COUNT], m_nButtonLastY[BUTTON_COUNT];
    int m_nPadLastX, m_nPadLastY;
    /// The analog stick is the scheme in use.
    bool m_bShowStick;

private:
    PAD_INFO* ShownPad() const { return m_bShowStick ? m_pPadD : m_pPad8; }
    void PlacePads();
    void PlaceButtons();
    void Select(int which);
    int Offset(int offset) const;
    void SetOffset(int offset, int value);
    /// The result of this frame's Update when it already ran before Render.
    int m_nFrameResult;
    bool m_bUpdated;
};
