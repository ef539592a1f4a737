#pragma once

// The game's one front end to the audio engine: sound effects, music and
// spoken lines by sound id (an index into SOUND_FILE_NAMES), each loaded on
// its first use. Music plays in engine group 1, effects and voices in group
// 2; the volume sliders become group gains; every game frame advances the
// engine by a fixed 1/15 s and runs the music duck.

#include <map>
#include <set>

#include "PellixEngine.h"
#include "SoundFileNames.h"

class CPellixManager {
public:
    CPellixManager();
    ~CPellixManager();

    /// The one sound manager, or null.
    static CPellixManager* GetPellix();

    /// Takes the platform engine and initialises it (when sound is enabled).
    void Init();
    /// Advances the engine by 1/15 s whatever it is given, then the duck.
    void Update(float);

    void PlaySound(int index, bool loop, float fade);
    void PlaySoundRef(int index, bool loop, float fade);
    void StopSoundRef(int index, bool unload, float fade);
    void StopSound(int index, bool unload, float fade);
    bool IsSoundPlaying(int index);
    /// A new overlapping instance of the sound; its handle.
    pellix::EmitterHandle PlaySoundChannel(int index, bool loop, float fade);
    void StopSoundChannel(int index, bool flag, float fade);
    void ResumeSound(int index);
    void PauseSound();
    void ResumeSound();
    void StopAllSound();
    void StopAllAudio();
    void UnpauseAll();
    /// Unloads every sound, music and voice (the arguments are ignored).
    void UnLoadSound(int first, int last);

    void PlayMusic(int index, bool loop, float fade);
    void PlayMusic(bool loop);
    void StopMusic();
    void StopMusic(int index, bool unload, float fade);
    void PauseCurMusic(float fade);
    void ResumeCurMusic(float fade);
    /// Pauses the music for four updates, then fades it back in over `seconds`.
    void FadeOutMusic(float seconds);

    void PlayVoice(int index, bool loop);
    void StopVoice(int index, bool flag);
    void StopVoice();
    bool IsVoicePlaying();

    /// 0 to 1; master and effects are applied squared, music linearly.
    void SetMasterVolume(float volume);
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    /// Gains as whole percentages.
    int GetMasterVolume();
    int GetMusicVolume();

    /// Read by the option menus; cleared by UnpauseAll.
    bool m_bPausedAll = false;
    /// The music playing, -1 for none; kept in the status save.
    int m_nCurrentMusic = -1;
    /// The engine, handed to the playlist; null until Init.
    pellix::PellixEngine* m_pEngine = nullptr;
    int m_nCurrentVoice = -1;
    /// Set from the settings before Init; false keeps the engine untouched.
    bool m_bSoundEnabled = false;

    int GetDuckCounter() const { return m_nDuckCounter; }

private:
    pellix::EmitterHandle LoadSound(int index);
    pellix::EmitterHandle LoadVoice(int index);
    pellix::EmitterHandle LoadMusic(int index);
    pellix::DataHandle LoadSoundChannel(int index);
    pellix::EmitterHandle Load(int index, int group, int priority, std::map<int, pellix::DataHandle>& data,
                               std::map<int, pellix::EmitterHandle>& emitters);
    void StartDuck(float fadeIn);
    /// False for a sound that failed to load or to start since the sounds were last unloaded.
    bool MayLoad(int index) const { return ValidId(index) && !m_failedLoads.count(index); }
    static bool ValidId(int index) { return index >= 0 && index < SOUND_FILE_COUNT; }
    /// The engine, or null while sound is disabled or before Init.
    pellix::PellixEngine* Engine() const { return m_pEngine; }

    int m_nDuckCounter = -1;
    float m_fDuckFadeIn = 0.0f;
    std::map<int, pellix::EmitterHandle> m_soundEmitters;
    std::map<int, int> m_soundPlayCounts;
    std::map<int, pellix::DataHandle> m_soundData;
    std::map<int, pellix::EmitterHandle> m_musicEmitters;
    std::map<int, pellix::DataHandle> m_musicData;
    std::map<int, pellix::EmitterHandle> m_voiceEmitters;
    std::map<int, pellix::DataHandle> m_voiceData;
    pellix::EmitterHandle m_channelInstance;
    /// Sounds whose file is missing or refused, or whose emitter could not be made: they are not
    /// loaded again at every play, only after `UnLoadSound`.
    std::set<int> m_failedLoads;

    static CPellixManager* g_pPellix;
};
