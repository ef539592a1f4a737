/*
 * Ties the audio engine to the iOS audio session and the system music player. Session
 * interruptions move the internal engine through running, suspended and waiting states, held in a
 * counter, a pending flag and a lock, and the time passed to UpdateEmitters() ends the wait. The
 * player's callbacks are static, find the engine through the singleton pointer and fade the
 * interruptible groups out and back. The facade forwards public calls to that engine and its
 * controller, and answers with neutral values when there is none. The internal engine has to be
 * created before the facade, so that both work on the same object.
 */
#include "PellixIphone.h"

#include "AudioSession.h"
#include "os.h"
#include "PellixAlloc.h"

namespace pellix {

// ---- the platform internal engine -----------------------------------------------

PellixIphoneInternal* PellixIphoneInternal::GetPellixEngineInternal()
{
    // The cast below relies on the object behind the pointer having been created here as the
    // platform type.
    if (!s_pellixEngineInternal)
        s_pellixEngineInternal = PellixNew<PellixIphoneInternal>();
    return static_cast<PellixIphoneInternal*>(s_pellixEngineInternal);
}

PellixIphoneInternal::PellixIphoneInternal() : m_category(kAudioSessionCategory_AmbientSound)
{
    for (float& g : m_savedGains)
        g = 1.0f;
    m_controller = PellixiPodController::GetiPodController();
    if (m_controller) {
        m_controller->Init(&iPodStateChanged, &iPodSongChanged, &iPodLibraryChanged);
        // Index -1 asks for the number of playlists; the call is made for its side effect, which
        // is to load the playlist list and hold it in the controller.
        m_controller->GetPlaylistCount(-1);
    }
    // The engine passes itself as user data, which is how the static interruption callback gets
    // back to it.
    AudioSessionInitialize(&interruptionListenerCallback, this);
    AudioSessionSetCategory(m_category);
    AudioSessionSetActive(true);
}

PellixIphoneInternal::~PellixIphoneInternal()
{
    // Destroying the controller also clears the callbacks in the installed library, so no player
    // report arrives through them afterwards.
    PellixiPodController::DestroyiPodController();
    m_controller = nullptr;
}

void PellixIphoneInternal::interruptionListenerCallback(void* userData, uint32_t state)
{
    PellixIphoneInternal* engine = static_cast<PellixIphoneInternal*>(userData);
    if (!engine)
        return;
    // The session reports 1 for the beginning of an interruption and 0 for its end.
    if (state == 1)
        engine->beginInterruption();
    else if (state == 0)
        engine->endInterruption();
}

void PellixIphoneInternal::beginInterruption()
{
    // A beginning while an ended interruption still waits for its forced end
    // starts a fresh one: the output is still suspended and the lock still held.
    if (m_interruptionCounter < 0)
        m_interruptionCounter = 0;
    // Only the first beginning suspends the output; a nested one just raises the counter. The
    // pending flag means that no end has been reported yet, and it keeps UpdateEmitters() from
    // counting towards the forced end.
    if (m_interruptionCounter == 0) {
        m_interruptionPending = true;
        m_interruptionTimer = 0.0f;
        m_interruptionLocked = true;
        AudioSessionSetActive(false);
        if (m_driver)
            m_driver->Suspend();
    }
    ++m_interruptionCounter;
    m_tickCount = 0;
}

void PellixIphoneInternal::endInterruption()
{
    // The first end does not resume anything. It sets the counter to -1, which stands for "ended,
    // but still waiting": UpdateSources() stays off because the counter is not zero, and
    // UpdateEmitters() may now count down to ForceEndAudioInterruption(). One end is enough after
    // nested beginnings, so a counter of 2 also becomes -1.
    if (m_interruptionPending) {
        m_interruptionPending = false;
        m_interruptionCounter = -1;
        return;
    }
    if (m_interruptionCounter <= 0)
        return;
    if (--m_interruptionCounter == 0) {
        m_interruptionPending = false;
        AudioSessionSetCategory(m_category);
        AudioSessionSetActive(true);
        if (m_driver)
            m_driver->Resume();
        ForceUpdateEmitters(true);
        m_interruptionLocked = false;
    }
}

void PellixIphoneInternal::ForceEndAudioInterruption()
{
    // Zero means that no interruption is on or waiting. Both a positive counter and -1 go on to
    // resume the output.
    if (m_interruptionCounter == 0)
        return;
    m_interruptionPending = false;
    m_interruptionCounter = 0;
    // The session gets its category and becomes active before the driver resumes, since the driver
    // needs an active session to play into.
    AudioSessionSetCategory(m_category);
    AudioSessionSetActive(true);
    if (m_driver)
        m_driver->Resume();
    // With the lock released, the next UpdateEmitters() goes to the base engine again.
    m_interruptionLocked = false;
}

void PellixIphoneInternal::ForceUpdateEmitters(bool stopNonLooping)
{
    m_masterFader.Restart(0.0f, 1.0f, 0.5f);
    for (Handlable* object : m_emitters) {
        EmitterObj* emitter = static_cast<EmitterObj*>(object);
        emitter->SetGainModifier(0.0f);
        // A looping emitter is kept, with its gain modifier at zero; one that does not loop is
        // stopped without a fade if the caller asked for it.
        if (stopNonLooping && !emitter->GetLoop())
            emitter->Stop(0.0f);
        emitter->Update(100.0f);
    }
}

// Called when the facade is destroyed. It resumes the output whether or not an interruption is on,
// and leaves the counter, the pending flag and the lock as they are.
void PellixIphoneInternal::ForceResumeForDelete()
{
    AudioSessionSetCategory(kAudioSessionCategory_AmbientSound);
    AudioSessionSetActive(true);
    if (m_driver)
        m_driver->Resume();
}

void PellixIphoneInternal::UpdateSources()
{
    // Sources stand still during an interruption (counter above 0) and during the wait after it
    // (counter -1).
    if (m_interruptionCounter == 0)
        PellixEngineInternal::UpdateSources();
}

void PellixIphoneInternal::UpdateEmitters(float seconds)
{
    // While the lock is held the emitters get no time; the seconds feed the interruption timer
    // instead.
    if (!m_interruptionLocked) {
        PellixEngineInternal::UpdateEmitters(seconds);
        return;
    }
    m_interruptionTimer += seconds;
    // The timer keeps growing while the interruption is pending, because this return comes before
    // the reset. If the end arrives after 10 s, the first update after it counts a tick at once,
    // and two more stretches of over 0.5 s each bring the third tick, so the output resumes a
    // little over 1 s after the end.
    if (m_interruptionPending || !(m_interruptionTimer > 0.5f))
        return;
    m_interruptionTimer = 0.0f;
    if (++m_tickCount > 2) {
        m_tickCount = 0;
        ForceEndAudioInterruption();
    }
}

void PellixIphoneInternal::KillEmitter(EmitterObj* emitter)
{
    if (m_interruptionCounter == 0) {
        PellixEngineInternal::KillEmitter(emitter);
        return;
    }
    // During an interruption the session and the driver are woken just for the kill, then put back
    // to sleep below, so that the suspended state the counter describes still holds afterwards.
    AudioSessionSetCategory(kAudioSessionCategory_AmbientSound);
    AudioSessionSetActive(true);
    if (m_driver)
        m_driver->Resume();
    PellixEngineInternal::KillEmitter(emitter);
    AudioSessionSetActive(false);
    if (m_driver)
        m_driver->Suspend();
}

void PellixIphoneInternal::SetGroupGain(unsigned mask, float gain, float fade)
{
    // Making an interruptible group audible takes precedence over the user's music, so the player
    // is paused. If the library reports the pause at once, iPodStateChanged() has already ended
    // the ducking before the test below.
    if ((mask & m_interruptibleMask) && gain > 0.0f && m_controller)
        m_controller->Pause();
    // While ducking, a new gain for an interruptible group is saved for later instead of applied,
    // and its bit is removed from the mask. With mask 0x6 and interruptible mask 0x4, the gain of
    // group 2 is saved and the base engine gets 0x2.
    if (m_ducking) {
        for (int i = 0; i < 32; ++i) {
            if (mask & m_interruptibleMask & (1u << i))
                m_savedGains[i] = gain;
        }
        mask &= ~m_interruptibleMask;
    }
    PellixEngineInternal::SetGroupGain(mask, gain, fade);
}

bool PellixIphoneInternal::iPod_IsAvailable() const { return m_controller && m_controller->HasPlayer(); }

int PellixIphoneInternal::iPod_GetPlaybackState()
{
    if (!m_controller)
        return 3;
    // Raw player states are reduced to the public codes: seeking counts as playing and interrupted
    // as paused. The controller's -1 for "no library" falls to the default, 3.
    switch (m_controller->GetPlaybackState()) {
    case 1:
    case 4:
    case 5: return 0;
    case 2:
    case 3: return 1;
    case 0: return 2;
    default: return 3;
    }
}

void PellixIphoneInternal::iPodStateChanged(int playerState)
{
    PellixIphoneInternal* engine = static_cast<PellixIphoneInternal*>(s_pellixEngineInternal);
    if (!engine)
        return;
    // The flag lets ducking start once per playing period. Without it, a second report of state 1
    // would save the already silenced gains as the ones to restore. Seeking (4, 5) neither starts
    // nor ends ducking.
    if (!engine->m_playerWasPlaying && playerState == 1) {
        engine->m_playerWasPlaying = true;
        engine->m_ducking = true;
        // The fader's target is saved, not its current value, so a group caught in the middle of a
        // fade comes back to where it was heading.
        for (int i = 0; i < 32; ++i)
            engine->m_savedGains[i] = engine->m_groupFaders[i].target;
        // The base version is named on purpose: with m_ducking already set, the override would
        // save 0 as the gain to restore and mask the groups out, so nothing would fade.
        engine->PellixEngineInternal::SetGroupGain(engine->m_interruptibleMask, 0.0f, 0.5f);
    } else if (engine->m_playerWasPlaying && (playerState == 0 || playerState == 2 || playerState == 3)) {
        // The base version is called here too, because the override would answer an audible gain
        // for an interruptible group by pausing the player.
        engine->m_playerWasPlaying = false;
        engine->m_ducking = false;
        for (int i = 0; i < 32; ++i)
            engine->PellixEngineInternal::SetGroupGain(1u << i, engine->m_savedGains[i], 0.5f);
    }
    // The client hears of the change after the gains are set, in the same codes that
    // iPod_GetPlaybackState() returns.
    if (engine->m_stateCallback) {
        const int code = playerState == 1 || playerState == 4 || playerState == 5 ? 0
                         : playerState == 2 || playerState == 3                    ? 1
                         : playerState == 0                                        ? 2
                                                                                   : 3;
        engine->m_stateCallback(code);
    }
}

void PellixIphoneInternal::iPodSongChanged()
{
    PellixIphoneInternal* engine = static_cast<PellixIphoneInternal*>(s_pellixEngineInternal);
    if (!engine)
        return;
    if (engine->m_controller && engine->m_controller->HasPlayer()) {
        const std::string title = engine->m_controller->GetNowPlayingItemTitle();
        if (title.empty())
            zoz::os::Printer::log("No new song");
        else
            zoz::os::Printer::log(("New song : " + title).c_str());
    }
    // The client is told even when there is no title to log.
    if (engine->m_nowPlayingCallback)
        engine->m_nowPlayingCallback();
}

// The controller calls this after dropping its held lists, so a client that queries from its
// callback gets fresh ones.
void PellixIphoneInternal::iPodLibraryChanged()
{
    PellixIphoneInternal* engine = static_cast<PellixIphoneInternal*>(s_pellixEngineInternal);
    if (engine && engine->m_libraryCallback)
        engine->m_libraryCallback();
}

// ---- the platform facade -------------------------------------------------------

PellixIphone::PellixIphone() { m_internal = PellixIphoneInternal::GetPellixEngineInternal(); }

// An interruption may still be on at this point, so the output is resumed before the facade goes.
PellixIphone::~PellixIphone()
{
    if (m_internal)
        Internal()->ForceResumeForDelete();
}

PellixEngine* PellixIphone::GetPellixEngine()
{
    if (!s_pellixEngine) {
        // The platform engine first, so that the facade's constructor finds it.
        PellixIphoneInternal::GetPellixEngineInternal();
        s_pellixEngine = PellixNew<PellixIphone>();
    }
    return s_pellixEngine;
}

void PellixIphone::DestroyPellixEngine()
{
    // Clearing the pointer lets the next GetPellixEngine() create a new facade.
    PellixDelete(s_pellixEngine);
    s_pellixEngine = nullptr;
}

bool PellixIphone::iPod_IsAvailable() { return m_internal && Internal()->iPod_IsAvailable(); }
int PellixIphone::iPod_GetPlaybackState() { return m_internal ? Internal()->iPod_GetPlaybackState() : 3; }

void PellixIphone::iPod_Play()
{
    // Controller() is null without an internal engine; this and the other player commands then do
    // nothing.
    if (PellixiPodController* c = Controller())
        c->Play();
}

void PellixIphone::iPod_Pause()
{
    if (PellixiPodController* c = Controller())
        c->Pause();
}

void PellixIphone::iPod_Next()
{
    if (PellixiPodController* c = Controller())
        c->Next();
}

void PellixIphone::iPod_Previous()
{
    if (PellixiPodController* c = Controller())
        c->Previous();
}

void PellixIphone::iPod_SetShuffle(int mode)
{
    if (PellixiPodController* c = Controller())
        c->SetShuffleMode(mode);
}

void PellixIphone::iPod_SetRepeat(int mode)
{
    if (PellixiPodController* c = Controller())
        c->SetRepeatMode(mode);
}

// An index outside the song list, such as -1, still queues all songs but selects none of them.
void PellixIphone::iPod_SetSongs(int song)
{
    if (PellixiPodController* c = Controller())
        c->SetSongs(song);
}

int PellixIphone::iPod_GetSongCount() { return Controller() ? Controller()->GetSongCount() : 0; }

void PellixIphone::iPod_SetPlaylist(int playlist, int song)
{
    if (PellixiPodController* c = Controller())
        c->SetPlaylist(playlist, song);
}

// With -1 this is the number of playlists; with the index of a playlist, the number of its songs.
int PellixIphone::iPod_GetPlaylistCount(int playlist)
{
    return Controller() ? Controller()->GetPlaylistCount(playlist) : 0;
}

void PellixIphone::iPod_SetArtist(int artist, int song)
{
    if (PellixiPodController* c = Controller())
        c->SetArtist(artist, song);
}

int PellixIphone::iPod_GetArtistCount(int artist) { return Controller() ? Controller()->GetArtistCount(artist) : 0; }
int PellixIphone::iPod_GetAlbumCount(int album) { return Controller() ? Controller()->GetAlbumCount(album) : 0; }

// A song of -1 asks for the playlist's own name, and another value for the title of that song in
// it.
std::string PellixIphone::iPod_GetPlaylistName(int playlist, int song)
{
    return Controller() ? Controller()->GetPlaylistName(playlist, song) : "";
}

std::string PellixIphone::iPod_GetArtistName(int artist, int song)
{
    return Controller() ? Controller()->GetArtistName(artist, song) : "";
}

std::string PellixIphone::iPod_GetAlbumName(int album, int song)
{
    return Controller() ? Controller()->GetAlbumName(album, song) : "";
}

std::string PellixIphone::iPod_GetSongName(int song) { return Controller() ? Controller()->GetSongName(song) : ""; }

std::string PellixIphone::iPod_GetNowPlayingItemTitle()
{
    return Controller() ? Controller()->GetNowPlayingItemTitle() : "";
}

// Bit i of the mask stands for group i. The mask is just stored; no gain changes until the
// player's state or a group gain does.
void PellixIphone::SetInterruptableGroup(unsigned mask)
{
    if (m_internal)
        Internal()->SetInterruptableGroup(mask);
}

void PellixIphone::SetiPodPlayerStateChangedCallback(PellixIphoneInternal::StateChangedCallback callback)
{
    if (m_internal)
        Internal()->SetiPodPlayerStateChangedCallback(callback);
}

void PellixIphone::SetiPodPlayerNowPlayingChangedCallback(PellixIphoneInternal::Callback callback)
{
    if (m_internal)
        Internal()->SetiPodPlayerNowPlayingChangedCallback(callback);
}

void PellixIphone::SetiPodLibraryChangedCallback(PellixIphoneInternal::Callback callback)
{
    if (m_internal)
        Internal()->SetiPodLibraryChangedCallback(callback);
}

} // namespace pellix
