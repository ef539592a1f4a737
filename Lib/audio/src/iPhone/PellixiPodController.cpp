/*
 * Answers queries about the music library and passes playback commands to it, through one
 * controller and one installed library. Each kind of collection has a single held slot, filled on
 * demand by Load() and read by Count(), Queue() and Name(); the full song list is held separately.
 * A change in the library empties all of these before the client is told, so the next query loads
 * again. The library has to be installed before Init() for its reports to be connected.
 */
#include "PellixiPodController.h"

#include "PellixAlloc.h"

namespace pellix {

namespace {
PellixiPodController* s_controller = nullptr;
MusicLibrary* s_library = nullptr;
} // namespace

// Stores the pointer without taking ownership, so the host keeps the library alive while it is
// installed.
void SetMusicLibrary(MusicLibrary* library) { s_library = library; }
MusicLibrary* GetMusicLibrary() { return s_library; }

PellixiPodController* PellixiPodController::GetiPodController()
{
    if (!s_controller)
        s_controller = PellixNew<PellixiPodController>();
    return s_controller;
}

void PellixiPodController::DestroyiPodController()
{
    // The library outlives the controller, so its callbacks are cleared before the controller is
    // deleted.
    if (s_controller && s_library) {
        s_library->stateChanged = nullptr;
        s_library->songChanged = nullptr;
        s_library->libraryChanged = nullptr;
    }
    PellixDelete(s_controller);
    s_controller = nullptr;
}

void PellixiPodController::Init(StateCallback state, Callback song, Callback library)
{
    MusicLibrary* lib = GetMusicLibrary();
    if (!lib)
        return;
    // State and song reports go straight to the client, but library changes pass through
    // LibraryChangeHandler(), which has to drop the held lists first.
    m_libraryCallback = library;
    lib->stateChanged = state;
    lib->songChanged = song;
    lib->libraryChanged = &PellixiPodController::LibraryChangeHandler;
}

void PellixiPodController::Forget()
{
    // A fresh Held is not loaded and has index -2, so the next query for a real index loads again.
    for (Held& h : m_held)
        h = Held();
    m_songsLoaded = false;
    m_songs.clear();
}

void PellixiPodController::LibraryChangeHandler()
{
    if (!s_controller)
        return;
    s_controller->Forget();
    if (s_controller->m_libraryCallback)
        s_controller->m_libraryCallback();
}

int PellixiPodController::GetPlaybackState()
{
    MusicLibrary* lib = GetMusicLibrary();
    // The raw states start at 0, so -1 can stand for "no library".
    return lib ? lib->playbackState() : -1;
}

void PellixiPodController::GetSongs()
{
    if (MusicLibrary* lib = GetMusicLibrary()) {
        m_songs = lib->songs();
        // A flag rather than a test for an empty list, so that a library without songs is not
        // asked again on every query.
        m_songsLoaded = true;
    }
}

int PellixiPodController::GetSongCount()
{
    if (!m_songsLoaded)
        GetSongs();
    return m_songsLoaded ? int(m_songs.size()) : 0;
}

void PellixiPodController::SetSongs(int song)
{
    if (!m_songsLoaded)
        GetSongs();
    MusicLibrary* lib = GetMusicLibrary();
    if (!m_songsLoaded || !lib)
        return;
    lib->setQueue(m_songs);
    // The queue is the held list in the same order, so the song's index there is also its index in
    // the queue.
    if (song >= 0 && song < int(m_songs.size()))
        lib->setNowPlaying(song);
}

void PellixiPodController::Load(Kind kind, int index)
{
    Held& held = m_held[kind];
    // A new slot has index -2, so a request for -2 before anything is loaded ends here and the
    // count stays 0.
    if (index <= -2 && index == held.index)
        return;
    MusicLibrary* lib = GetMusicLibrary();
    // The slot is reset before the library is looked up. Without a library it stays unloaded,
    // counts 0, and the next Count() tries again.
    held = Held();
    held.index = index;
    if (!lib)
        return;
    held.collections = kind == kPlaylists ? lib->playlists() : kind == kArtists ? lib->artists() : lib->albums();
    held.loaded = true;
    // A valid index also copies that collection's songs and makes them what count() measures. With
    // 3 playlists, index 1 holding 12 songs gives 12, while -1 or 7 gives 3.
    if (index >= 0 && index < int(held.collections.size())) {
        held.items = held.collections[size_t(index)].items;
        held.ofItems = true;
    }
}

int PellixiPodController::Count(Kind kind, int index)
{
    // There is one slot per kind, so asking for playlist 0 after the list of playlists (-1)
    // replaces what was held and loads again.
    if (!m_held[kind].loaded || m_held[kind].index != index)
        Load(kind, index);
    return m_held[kind].count();
}

void PellixiPodController::GetPlaylists(int index) { Load(kPlaylists, index); }
void PellixiPodController::GetArtists(int index) { Load(kArtists, index); }
void PellixiPodController::GetAlbums(int index) { Load(kAlbums, index); }
int PellixiPodController::GetPlaylistCount(int index) { return Count(kPlaylists, index); }
int PellixiPodController::GetArtistCount(int index) { return Count(kArtists, index); }
int PellixiPodController::GetAlbumCount(int index) { return Count(kAlbums, index); }

void PellixiPodController::Queue(const Held& held, int song)
{
    MusicLibrary* lib = GetMusicLibrary();
    if (!held.loaded || !lib)
        return;
    // A copy, because the songs of several collections may be appended to it while the held slot
    // has to stay unchanged.
    std::vector<MusicItem> items = held.items;
    if (!held.ofItems) {
        // A list of collections queues their songs in order.
        for (const MusicCollection& c : held.collections)
            items.insert(items.end(), c.items.begin(), c.items.end());
    }
    lib->setQueue(items);
    if (song >= 0 && song < held.count())
        lib->setNowPlaying(song);
}

void PellixiPodController::SetPlaylist(int playlist, int song)
{
    // Called for its side effect: it makes sure that the slot holds this playlist before Queue()
    // reads it. The count itself is not needed.
    Count(kPlaylists, playlist);
    Queue(m_held[kPlaylists], song);
}

void PellixiPodController::SetArtist(int artist, int song)
{
    Count(kArtists, artist);
    Queue(m_held[kArtists], song);
}

std::string PellixiPodController::Name(Kind kind, int collection, int song)
{
    Held& held = m_held[kind];
    // A song of -1 asks for the name of the collection, which needs the list of collections (-1)
    // in the slot.
    if (song == -1) {
        if (held.index != -1 || !held.loaded)
            Load(kind, -1);
        if (collection < 0 || collection >= int(held.collections.size()))
            return "";
        const MusicCollection& c = held.collections[size_t(collection)];
        // Playlists carry their own name, while artists and albums take it from their first song.
        // Name(kArtists, 2, -1) gives the artist of the first song of the third artist, or "" if
        // that entry has no songs.
        if (kind == kPlaylists)
            return c.name;
        if (c.items.empty())
            return "";
        return kind == kArtists ? c.items.front().artist : c.items.front().albumTitle;
    }
    if (held.index != collection || !held.loaded)
        Load(kind, collection);
    // If the collection index was out of range, Load() left ofItems false, and the answer is "".
    if (!held.ofItems || song < 0 || song >= int(held.items.size()))
        return "";
    return held.items[size_t(song)].title;
}

std::string PellixiPodController::GetPlaylistName(int playlist, int song) { return Name(kPlaylists, playlist, song); }
std::string PellixiPodController::GetArtistName(int artist, int song) { return Name(kArtists, artist, song); }
std::string PellixiPodController::GetAlbumName(int album, int song) { return Name(kAlbums, album, song); }

std::string PellixiPodController::GetSongName(int song)
{
    if (!m_songsLoaded)
        GetSongs();
    // Without a library the list is empty, so this check also covers that case.
    if (song < 0 || song >= int(m_songs.size()))
        return "";
    return m_songs[size_t(song)].title;
}

std::string PellixiPodController::GetNowPlayingItemTitle()
{
    // The title is asked for on every call, as it changes with playback and is not held.
    MusicLibrary* lib = GetMusicLibrary();
    return lib ? lib->nowPlayingTitle() : "";
}

void PellixiPodController::SetRepeatMode(int mode)
{
    // Modes outside 0 to 3 are ignored and the library keeps its current one; SetShuffleMode()
    // does the same.
    if (MusicLibrary* lib = GetMusicLibrary(); lib && mode >= 0 && mode <= 3)
        lib->setRepeatMode(mode);
}

void PellixiPodController::SetShuffleMode(int mode)
{
    if (MusicLibrary* lib = GetMusicLibrary(); lib && mode >= 0 && mode <= 3)
        lib->setShuffleMode(mode);
}

void PellixiPodController::Play()
{
    // Without a library this and the other transport commands do nothing.
    if (MusicLibrary* lib = GetMusicLibrary())
        lib->play();
}

void PellixiPodController::Pause()
{
    if (MusicLibrary* lib = GetMusicLibrary())
        lib->pause();
}

void PellixiPodController::Next()
{
    if (MusicLibrary* lib = GetMusicLibrary())
        lib->next();
}

void PellixiPodController::Previous()
{
    if (MusicLibrary* lib = GetMusicLibrary())
        lib->previous();
}

} // namespace pellix
