#pragma once

// Stand-in: the real control of the platform music player pauses and resumes
// the user's own music. There is no platform music player here: it never plays.
class PellixSoundManager {
public:
    PellixSoundManager();
    ~PellixSoundManager();

    /// The single instance, or null until one is created.
    static PellixSoundManager* GetInstance();

    void SetPellixEngine(void* engine);
    bool Ipod_IsPlaying() const;
    void Ipod_Pause();
    void Ipod_Play();

private:
    static PellixSoundManager* s_pInstance;
};
