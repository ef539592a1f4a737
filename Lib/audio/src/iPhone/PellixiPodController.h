#pragma once

// Control of the system music player: queries of the library's songs,
// playlists, artists and albums, queueing a chosen list, play, pause, skip,
// repeat and shuffle. Lists are loaded on demand and held until the library
// changes. Without a music library every query answers 0, -1 or "".

#include <string>
#include <vector>

#include "MusicLibrary.h"

namespace pellix {

class PellixiPodController {
public:
    typedef void (*StateCallback)(int state);
    typedef void (*Callback)();

    /// The singleton, created on first use.
    static PellixiPodController* GetiPodController();
    static void DestroyiPodController();

    void Init(StateCallback state, Callback song, Callback library);
    static void LibraryChangeHandler();

    bool HasPlayer() const { return GetMusicLibrary() != nullptr; }
    int GetPlaybackState();
    void GetSongs();
    int GetSongCount();
    void SetSongs(int song);
    void GetPlaylists(int index);
    void GetArtists(int index);
    void GetAlbums(int index);
    int GetPlaylistCount(int index);
    int GetArtistCount(int index);
    int GetAlbumCount(int index);
    void SetPlaylist(int playlist, int song);
    void SetArtist(int artist, int song);
    std::string GetPlaylistName(int playlist, int song);
    std::string GetArtistName(int artist, int song);
    std::string GetAlbumName(int album, int song);
    std::string GetSongName(int song);
    std::string GetNowPlayingItemTitle();
    void SetRepeatMode(int mode);
    void SetShuffleMode(int mode);
    void Play();
    void Pause();
    void Next();
    void Previous();

private:
    /// A held list: the collections of a kind (index -1 or beyond them) or the songs of collection k.
    struct Held {
        bool loaded = false;
        int index = -2;
        std::vector<MusicCollection> collections;
        std::vector<MusicItem> items;
        bool ofItems = false;
        int count() const { return loaded ? int(ofItems ? items.size() : collections.size()) : 0; }
    };
    enum Kind { kPlaylists, kArtists, kAlbums };
    void Load(Kind kind, int index);
    int Count(Kind kind, int index);
    void Queue(const Held& held, int song);
    std::string Name(Kind kind, int collection, int song);
    void Forget();

    Held m_held[3];
    bool m_songsLoaded = false;
    std::vector<MusicItem> m_songs;
    Callback m_libraryCallback = nullptr;
};

} // namespace pellix
