#pragma once

// The in-game playlist's control of the system music player: it turns the
// list the playlist menu shows (playlists, artists, albums, songs, or the
// songs of one chosen playlist, artist or album) into the platform engine's
// music-player operations, and sets the engine's interruptible group and 3D
// defaults once.

#include <string>

#include "Singleton.h"

namespace pellix {
class PellixEngine;
class PellixIphone;
} // namespace pellix

class PellixSoundManager : public Singleton<PellixSoundManager> {
public:
    /// List types: 1 playlists, 2 artists, 3 albums, 4 songs; shown only: 5 to 7, the songs of the chosen 1 to 3.
    enum { QUERY_PLAYLISTS = 1, QUERY_ARTISTS, QUERY_ALBUMS, QUERY_SONGS };

    PellixSoundManager();
    ~PellixSoundManager();

    /// Installs the music-player callbacks, makes the music group yield to the player, sets the 3D defaults.
    void SetPellixEngine(pellix::PellixEngine* engine);

    void Ipod_SetMainQueryType(int type);
    int Ipod_GetSubQueryType() const { return m_shownType; }
    void Ipod_SetSubQueryType(int entry);
    int Ipod_GetCount();
    std::string Ipod_GetName(int row);
    void Ipod_SetNowPlayingItem(int row);
    void Ipod_Play();
    void Ipod_Pause();
    void Ipod_Next();
    void Ipod_Previous();
    bool Ipod_IsPlaying();
    std::string Ipod_GetNowPlayingItemName();
    void SetRepeatModeToAll();

    int GetMainQueryType() const { return m_mainType; }
    int GetChosenEntry() const { return m_chosen; }

private:
    pellix::PellixIphone* Facade() const;
    bool Available();

    int m_mainType = 0;
    int m_shownType = 0;
    int m_chosen = -1;
};
