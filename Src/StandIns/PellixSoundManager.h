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

    // Stand-in: the state of the platform music player, the engine handed
    // over and the number of pauses asked for.
    static bool s_bPlayerPlaying;
    void* m_pEngine = nullptr;
    int m_nIpodPauseCount = 0;

private:
    static PellixSoundManager* s_pInstance;
};
