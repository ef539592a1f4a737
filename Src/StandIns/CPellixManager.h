#pragma once

// Stand-in: the real sound manager drives the audio engine: sound effects,
// voices and music with their volumes, advanced by a fixed 1/15 s on every
// Update. This one plays nothing; it keeps the volumes and the pause state
// and counts its updates.
class CPellixManager {
public:
    CPellixManager();
    ~CPellixManager();

    /// The one sound manager, or null.
    static CPellixManager* GetPellix();

    void Init();
    /// Advances the audio by 1/15 s whatever it is given.
    void Update(float);
    void PlaySound(int index, bool loop, float);
    void PauseSound();
    void ResumeSound();
    void PauseCurMusic(float fade);
    void ResumeCurMusic(float fade);
    void StopMusic();
    void StopAllAudio();
    void SetMasterVolume(float gain);
    void SetMusicVolume(float gain);
    void SetSoundVolume(float gain);
    /// Gains as whole percentages.
    int GetMusicVolume() const;
    int GetMasterVolume() const;

    /// Sound is enabled; set before Init.
    bool m_bSoundEnabled = false;
    /// The audio engine, handed to the music-player control. Stand-in: none.
    void* m_pEngine = nullptr;
    /// Stand-in: the effects gain as a whole percentage.
    int GetSoundVolume() const;

    // Stand-in: what the frame-loop tests look at.
    int m_nUpdateCount = 0;
    bool m_bMusicPaused = false;
    bool m_bSoundPaused = false;

private:
    float m_fMasterVolume = 1.0f;
    float m_fMusicVolume = 1.0f;
    float m_fSoundVolume = 1.0f;

    static CPellixManager* s_pInstance;
};
