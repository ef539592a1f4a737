#pragma once

#include "CGameMenuBase.h"
#include "rect.h"

/// The module of the language sprite that shows the flag of language 0-7.
extern const int LANGUAGE_SPRITE_ID[8];
/// The language number stored for list entry 0-7.
extern const int LANGUAGE[8];

/// The knob region of volume slider 0-2 (master, music, effects) at a value of 0-182.
zoz::core::rect<int> MenuKnobAt(int slider, int value);
/// Applies a volume slider's value (0-182) to the sound and its settings
/// word. When the sound is paused as a whole, it is resumed first (and the
/// flag byte of the audio word set); `restartMusic` then also restarts the
/// current music for the master slider.
void ApplyMenuSlider(CGame* game, int slider, int value, bool restartMusic);

// The title's options: a left column leading to the mini-game menu, a sound
// overlay with three volume sliders, the control scheme and the language,
// with the scheme and language panels shown on the right while their item is
// highlighted, and a back button to the main menu. Sliders and the language
// write the settings save.
class CGameMenu_Option : public CGameMenuBase {
public:
    enum { ITEM_MINIGAMES = 0, ITEM_SOUND = 1, ITEM_CONTROLS = 2, ITEM_LANGUAGE = 3, ITEM_COUNT = 4 };
    enum { SLIDER_MASTER = 0, SLIDER_MUSIC = 1, SLIDER_EFFECTS = 2, SLIDER_COUNT = 3 };
    /// Slider values run from 0 to this many pixels.
    enum { SLIDER_RANGE = 182 };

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
    int m_nSliderValue[SLIDER_COUNT];
    zoz::core::rect<int> m_rcKnob[SLIDER_COUNT];
    int m_nLastX[SLIDER_COUNT];
    zoz::core::rect<int> m_rcKnobHome[SLIDER_COUNT];
    bool m_bDragging[SLIDER_COUNT];
    /// The platform music player was playing and the sound overlay paused it.
    bool m_bPlayerPausedHere;

private:
    int UpdateSound();
    void MoveSlider(int slider, int x);
    void HighlightItem(int item);
    void HighlightScheme(int scheme);
    /// Update already ran since the last Render.
    bool m_bUpdated;
};
