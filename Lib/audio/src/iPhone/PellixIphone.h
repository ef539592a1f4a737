#pragma once

// The platform layer of the engine: the audio session with its
// interruptions (the output is suspended while one lasts and resumed a short
// time of engine updates after it ends), the music player's operations, and
// the ducking of the interruptible groups while the system music player
// plays.

#include <string>

#include "PellixEngine.h"
#include "PellixiPodController.h"

namespace pellix {

class PellixIphoneInternal : public PellixEngineInternal {
public:
    typedef void (*StateChangedCallback)(int state);
    typedef void (*Callback)();

    PellixIphoneInternal();
    ~PellixIphoneInternal() override;

    /// The singleton, a platform engine constructed on first use.
    static PellixIphoneInternal* GetPellixEngineInternal();

    void UpdateSources() override;
    void UpdateEmitters(float seconds) override;
    void KillEmitter(EmitterObj* emitter) override;
    void SetGroupGain(unsigned mask, float gain, float fade) override;
    using PellixEngineInternal::KillEmitter;

    void beginInterruption();
    void endInterruption();
    void ForceEndAudioInterruption();
    /// Fades the master in from silence over 0.5 s and brings every emitter's fades to their end.
    void ForceUpdateEmitters(bool stopNonLooping);
    void ForceResumeForDelete();
    static void interruptionListenerCallback(void* userData, uint32_t state);

    static void iPodStateChanged(int playerState);
    static void iPodSongChanged();
    static void iPodLibraryChanged();

    bool iPod_IsAvailable() const;
    int iPod_GetPlaybackState();
    PellixiPodController* GetController() const { return m_controller; }

    void SetInterruptableGroup(unsigned mask) { m_interruptibleMask = mask; }
    void SetiPodPlayerStateChangedCallback(StateChangedCallback callback) { m_stateCallback = callback; }
    void SetiPodPlayerNowPlayingChangedCallback(Callback callback) { m_nowPlayingCallback = callback; }
    void SetiPodLibraryChangedCallback(Callback callback) { m_libraryCallback = callback; }

    int GetInterruptionCounter() const { return m_interruptionCounter; }
    bool IsInterruptionLocked() const { return m_interruptionLocked; }
    bool IsDucking() const { return m_ducking; }

private:
    int m_interruptionCounter = 0;
    bool m_interruptionPending = false;
    float m_interruptionTimer = 0.0f;
    int m_tickCount = 0;
    /// The interruption lock, a state flag: it is taken and released on the main thread
    /// frames apart, and tested by the same thread, so a mutex would be locked twice.
    bool m_interruptionLocked = false;
    PellixiPodController* m_controller = nullptr;
    bool m_ducking = false;
    bool m_playerWasPlaying = false;
    unsigned m_interruptibleMask = 0;
    float m_savedGains[32];
    StateChangedCallback m_stateCallback = nullptr;
    Callback m_nowPlayingCallback = nullptr;
    Callback m_libraryCallback = nullptr;
    uint32_t m_category;
};

class PellixIphone : public PellixEngine {
public:
    PellixIphone();
    ~PellixIphone() override;

    /// The facade singleton: a platform facade created on first use.
    static PellixEngine* GetPellixEngine();
    static void DestroyPellixEngine();

    bool iPod_IsAvailable();
    /// 0 playing, 1 paused, 2 stopped, 3 anything else or no player.
    int iPod_GetPlaybackState();
    void iPod_Play();
    void iPod_Pause();
    void iPod_Next();
    void iPod_Previous();
    void iPod_SetShuffle(int mode);
    void iPod_SetRepeat(int mode);
    void iPod_SetSongs(int song);
    int iPod_GetSongCount();
    void iPod_SetPlaylist(int playlist, int song);
    int iPod_GetPlaylistCount(int playlist);
    void iPod_SetArtist(int artist, int song);
    int iPod_GetArtistCount(int artist);
    int iPod_GetAlbumCount(int album);
    std::string iPod_GetPlaylistName(int playlist, int song);
    std::string iPod_GetArtistName(int artist, int song);
    std::string iPod_GetAlbumName(int album, int song);
    std::string iPod_GetSongName(int song);
    std::string iPod_GetNowPlayingItemTitle();
    void SetInterruptableGroup(unsigned mask);
    void SetiPodPlayerStateChangedCallback(PellixIphoneInternal::StateChangedCallback callback);
    void SetiPodPlayerNowPlayingChangedCallback(PellixIphoneInternal::Callback callback);
    void SetiPodLibraryChangedCallback(PellixIphoneInternal::Callback callback);

private:
    PellixIphoneInternal* Internal() const { return static_cast<PellixIphoneInternal*>(m_internal); }
    PellixiPodController* Controller() const { return m_internal ? Internal()->GetController() : nullptr; }
    Mutex m_mutex;
};

} // namespace pellix
