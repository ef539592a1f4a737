#pragma once

// The three volume sliders (master, music, effects) of the sound overlay
// that both option menus open: each knob's region and value, and the touch
// drag that moves a knob along its bar and applies the new volume.

#include "CGameMenuBase.h"
#include "rect.h"

/// The knob region of volume slider 0-2 (master, music, effects) at a value of 0-182.
zoz::core::rect<int> MenuKnobAt(int slider, int value);
/// Applies a volume slider's value (0-182) to the sound and its settings
/// word. When the sound is paused as a whole, it is resumed first (and the
/// flag byte of the audio word set); `restartMusic` then also restarts the
/// current music for the master slider.
void ApplyMenuSlider(CGame* game, int slider, int value, bool restartMusic);

class CMenuVolumeSliders {
public:
    enum { SLIDER_MASTER = 0, SLIDER_MUSIC = 1, SLIDER_EFFECTS = 2, SLIDER_COUNT = 3 };
    /// Slider values run from 0 to this many pixels.
    enum { SLIDER_RANGE = 182 };

    /// Reads every slider's value from the game's settings (0 without a game).
    void ReadSliderValues(CGame* game);
    /// Places every knob at its slider's value and records where value 0 lies.
    void PlaceKnobs();
    /// When no knob is being dragged, starts dragging the knob that the touch
    /// went down on this frame, from the x where it went down.
    void StartSliderDrag(CMenuTouch& touch, CMouseEventManager* queue);
    /// Moves every dragged knob by the touch's travel since its last x, held
    /// to the bar, and applies the new value (see ApplyMenuSlider).
    void DragSliders(CGame* game, int x, bool restartMusic);
    /// Ends every drag: the settings are saved, and a confirm sound plays
    /// for every slider but the music's (the music itself tells its volume).
    void EndSliderDrags(CGame* game);

    int m_nSliderValue[SLIDER_COUNT] = {};
    zoz::core::rect<int> m_rcKnob[SLIDER_COUNT];
    /// The x at which each dragged knob was last moved.
    int m_nLastX[SLIDER_COUNT] = {};
    zoz::core::rect<int> m_rcKnobHome[SLIDER_COUNT];
    bool m_bDragging[SLIDER_COUNT] = {};
};
