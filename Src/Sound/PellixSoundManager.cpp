/*
 * Keeps a two-level menu state (main type, shown type, chosen entry) and translates row queries
 * and playback commands into calls on the platform facade. Ipod_SetMainQueryType picks a top list,
 * Ipod_SetSubQueryType opens one entry of it, and the count, name and selection methods branch on
 * the shown type. The facade is looked up again at each call; without it, queries give 0, false or
 * an empty string and playback commands do nothing.
 */
#include "PellixSoundManager.h"

#include "PellixIphone.h"

namespace {

void PlayerStateChanged(int) {}
void LibraryChanged() {}
void NowPlayingChanged() { pellix::PellixIphone::GetPellixEngine(); }

/// The music group of the sound manager.
const unsigned kMusicMask = 2;

} // namespace

PellixSoundManager::PellixSoundManager() = default;
PellixSoundManager::~PellixSoundManager() = default;

// Null while there is no engine or when it is of another type, so callers test the result.
pellix::PellixIphone* PellixSoundManager::Facade() const
{
    // Only the platform facade has the music player; it is the engine's facade once sound started.
    return dynamic_cast<pellix::PellixIphone*>(pellix::PellixEngine::s_pellixEngine);
}

bool PellixSoundManager::Available()
{
    pellix::PellixIphone* facade = Facade();
    return facade && facade->iPod_IsAvailable();
}

// Casts the engine it is given instead of asking Facade(), and leaves an engine of another type
// untouched.
void PellixSoundManager::SetPellixEngine(pellix::PellixEngine* engine)
{
    pellix::PellixIphone* facade = dynamic_cast<pellix::PellixIphone*>(engine);
    if (!facade)
        return;
    facade->SetiPodPlayerStateChangedCallback(&PlayerStateChanged);
    facade->SetiPodLibraryChangedCallback(&LibraryChanged);
    facade->SetiPodPlayerNowPlayingChangedCallback(&NowPlayingChanged);
    facade->SetInterruptableGroup(kMusicMask);
    if (facade->iPod_IsAvailable()) {
        facade->iPod_SetShuffle(1);
        facade->iPod_SetRepeat(3);
    }
    facade->Set3DGeneralParameteri(2, 4);
    facade->Set3DGeneralParameterf(0, 2.0f);
    facade->Set3DGeneralParameterf(1, 1497.0f);
}

// The chosen entry is forgotten because its index belonged to the list shown before.
void PellixSoundManager::Ipod_SetMainQueryType(int type)
{
    m_mainType = m_shownType = type;
    m_chosen = -1;
}

// Branches on the main type, not the shown one, so another entry can be opened without resetting
// the list. Main type 2 with entry 3 gives shown type 6 and chosen entry 3. Songs and unknown
// types return early with the state unchanged.
void PellixSoundManager::Ipod_SetSubQueryType(int entry)
{
    pellix::PellixIphone* facade = Facade();
    switch (m_mainType) {
    case QUERY_PLAYLISTS:
        if (facade)
            facade->iPod_GetPlaylistCount(-1);
        m_shownType = 5;
        break;
    case QUERY_ARTISTS:
        if (facade)
            facade->iPod_GetArtistCount(-1);
        m_shownType = 6;
        break;
    case QUERY_ALBUMS:
        if (facade)
            facade->iPod_GetAlbumCount(-1);
        m_shownType = 7;
        break;
    default: return;
    }
    m_chosen = entry;
}

// Index -1 counts the lists themselves, a chosen index the songs in that list: type 2 asks
// iPod_GetArtistCount(-1), type 6 with entry 3 asks iPod_GetArtistCount(3).
int PellixSoundManager::Ipod_GetCount()
{
    pellix::PellixIphone* f = Facade();
    if (!f)
        return 0;
    switch (m_shownType) {
    case 1: return f->iPod_GetPlaylistCount(-1);
    case 2: return f->iPod_GetArtistCount(-1);
    case 3: return f->iPod_GetAlbumCount(-1);
    case 4: return f->iPod_GetSongCount();
    case 5: return f->iPod_GetPlaylistCount(m_chosen);
    case 6: return f->iPod_GetArtistCount(m_chosen);
    case 7: return f->iPod_GetAlbumCount(m_chosen);
    default: return 0;
    }
}

// The list index comes first and the song second, so `row` moves to second place once an entry is
// opened; -1 there asks for the list's own name.
std::string PellixSoundManager::Ipod_GetName(int row)
{
    pellix::PellixIphone* f = Facade();
    if (!f)
        return "";
    switch (m_shownType) {
    case 1: return f->iPod_GetPlaylistName(row, -1);
    case 2: return f->iPod_GetArtistName(row, -1);
    case 3: return f->iPod_GetAlbumName(row, -1);
    case 4: return f->iPod_GetSongName(row);
    case 5: return f->iPod_GetPlaylistName(m_chosen, row);
    case 6: return f->iPod_GetArtistName(m_chosen, row);
    case 7: return f->iPod_GetAlbumName(m_chosen, row);
    default: return "";
    }
}

void PellixSoundManager::Ipod_SetNowPlayingItem(int row)
{
    pellix::PellixIphone* f = Facade();
    if (!f)
        return;
    switch (m_shownType) {
    case 4: f->iPod_SetSongs(row); break;
    case 5: f->iPod_SetPlaylist(m_chosen, row); break;
    case 6: f->iPod_SetArtist(m_chosen, row); break;
    default: break;
    }
    f->iPod_Pause();
    f->iPod_Play();
}

void PellixSoundManager::Ipod_Play()
{
    if (Available())
        Facade()->iPod_Play();
}

void PellixSoundManager::Ipod_Pause()
{
    if (Available())
        Facade()->iPod_Pause();
}

void PellixSoundManager::Ipod_Next()
{
    if (Available())
        Facade()->iPod_Next();
}

void PellixSoundManager::Ipod_Previous()
{
    if (Available())
        Facade()->iPod_Previous();
}

// Playback state 0 counts as playing; the && keeps a null facade from being used.
bool PellixSoundManager::Ipod_IsPlaying() { return Available() && Facade()->iPod_GetPlaybackState() == 0; }

std::string PellixSoundManager::Ipod_GetNowPlayingItemName()
{
    return Available() ? Facade()->iPod_GetNowPlayingItemTitle() : "";
}

void PellixSoundManager::SetRepeatModeToAll()
{
    if (Available())
        Facade()->iPod_SetRepeat(3);
}
