/*
 * Turns touch travel into slider values and these into sound levels and stored percentages.
 * ReadSliderValues has to come before PlaceKnobs, which sets the knobs and the home positions that
 * dragging measures from. A drag then runs from StartSliderDrag through DragSliders to
 * EndSliderDrags; the setting block changes during the drag but is saved only at its end.
 */
#include "MenuVolumeSliders.h"

#include "CGame.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "SettingBlock.h"

namespace {

/// Settings offsets of the three sliders.
const int kSliderSetting[CMenuVolumeSliders::SLIDER_COUNT] = { SETTING_MASTER_VOLUME, SETTING_MUSIC_VOLUME,
                                                              SETTING_SOUND_VOLUME };
/// Top and bottom of each knob region.
const int kKnobTop[CMenuVolumeSliders::SLIDER_COUNT] = { 34, 117, 197 };
const int kKnobBottom[CMenuVolumeSliders::SLIDER_COUNT] = { 100, 180, 260 };
const int kKnobLeft = 105;
const int kKnobWidth = 170;

} // namespace

zoz::core::rect<int> MenuKnobAt(int slider, int value)
{
    // One value step is one pixel: value 91 puts the left edge at 196 and the right edge at 366.
    return { kKnobLeft + value, kKnobTop[slider], kKnobLeft + kKnobWidth + value, kKnobBottom[slider] };
}

void ApplyMenuSlider(CGame* game, int slider, int value, bool restartMusic)
{
    CPellixManager* sound = CPellixManager::GetPellix();
    if (sound && sound->m_bPausedAll) {
        if (game)
            game->m_Setting[SETTING_AUDIO_BYTE] = 1;
        sound->UnpauseAll();
        if (restartMusic && slider == CMenuVolumeSliders::SLIDER_MASTER)
            sound->PlayMusic(true);
    }
    const float level = static_cast<float>(value) / CMenuVolumeSliders::SLIDER_RANGE;
    if (sound) {
        if (slider == CMenuVolumeSliders::SLIDER_MASTER)
            sound->SetMasterVolume(level);
        else if (slider == CMenuVolumeSliders::SLIDER_MUSIC)
            sound->SetMusicVolume(level);
        else
            sound->SetSoundVolume(level);
    }
    if (game)
        SetSettingInt(game->m_Setting, kSliderSetting[slider], static_cast<int>(level * 100.0f));
}

void CMenuVolumeSliders::ReadSliderValues(CGame* game)
{
    for (int s = 0; s < SLIDER_COUNT; ++s)
        m_nSliderValue[s] = game ? GetSettingInt(game->m_Setting, kSliderSetting[s]) * SLIDER_RANGE / 100 : 0;
}

void CMenuVolumeSliders::PlaceKnobs()
{
    for (int s = 0; s < SLIDER_COUNT; ++s) {
        m_rcKnob[s] = MenuKnobAt(s, m_nSliderValue[s]);
        m_rcKnobHome[s] = MenuKnobAt(s, 0);
    }
}

void CMenuVolumeSliders::StartSliderDrag(CMenuTouch& touch, CMouseEventManager* queue)
{
    for (bool dragging : m_bDragging)
        if (dragging)
            return;
    const int knob = touch.Pressed(m_rcKnob, SLIDER_COUNT);
    if (knob < 0)
        return;
    m_bDragging[knob] = true;
    const CMouseEventManager::TouchEvent* down = queue->isRegionClicked(&m_rcKnob[knob]);
    // The x of the touch event itself is the better start; the manager's shared x serves only when
    // no event is found for the knob.
    m_nLastX[knob] = down ? down->x : CMouseEventManager::x;
}

void CMenuVolumeSliders::DragSliders(CGame* game, int x, bool restartMusic)
{
    for (int s = 0; s < SLIDER_COUNT; ++s) {
        if (!m_bDragging[s])
            continue;
        zoz::core::rect<int>& knob = m_rcKnob[s];
        const int dx = x - m_nLastX[s];
        knob.UpperLeftCorner.X += dx;
        knob.LowerRightCorner.X += dx;
        m_nLastX[s] = x;
        int value = knob.UpperLeftCorner.X - m_rcKnobHome[s].UpperLeftCorner.X;
        // The last x has already moved on, so after an overshoot the knob follows as soon as the
        // touch turns round: 30 pixels past the end and 10 back give value 172.
        if (value < 0 || value > SLIDER_RANGE) {
            value = value < 0 ? 0 : SLIDER_RANGE;
            knob = MenuKnobAt(s, value);
        }
        m_nSliderValue[s] = value;
        ApplyMenuSlider(game, s, value, restartMusic);
    }
}

void CMenuVolumeSliders::EndSliderDrags(CGame* game)
{
    for (int s = 0; s < SLIDER_COUNT; ++s)
        if (m_bDragging[s]) {
            m_bDragging[s] = false;
            if (game)
                game->SaveSetting();
            if (s != SLIDER_MUSIC)
                PlayMenuSound(MENU_SOUND_CONFIRM);
        }
}
