/*
 * Imitates a system music player by keeping a queue, a position in it and a player state, without
 * producing sound. Moves through the queue go through setNowPlaying, which reports the song
 * change, while play, pause and outside state changes meet in setState. The callbacks run
 * synchronously after the fields are updated, so a listener that queries the library sees the new
 * values.
 */
#include "ScriptedMusicLibrary.h"

namespace host {

void ScriptedMusicLibrary::setQueue(const std::vector<pellix::MusicItem>& items)
{
    m_queue = items;
    // An empty queue gives -1, meaning no current item; otherwise the first item becomes current
    // without a songChanged call.
    m_nowPlaying = items.empty() ? -1 : 0;
}

void ScriptedMusicLibrary::setNowPlaying(int index)
{
    // An index outside the queue leaves the current item alone and notifies nobody.
    if (index >= 0 && index < int(m_queue.size())) {
        m_nowPlaying = index;
        if (songChanged)
            songChanged();
    }
}

std::string ScriptedMusicLibrary::nowPlayingTitle()
{
    // Queue and index are public and can be set separately, so both bounds are checked before
    // indexing.
    if (m_nowPlaying < 0 || m_nowPlaying >= int(m_queue.size()))
        return "";
    return m_queue[size_t(m_nowPlaying)].title;
}

void ScriptedMusicLibrary::pause()
{
    // Counts every request, even one that changes nothing; the state moves to 2 only from 1, the
    // value play() sets.
    ++m_pauseCount;
    if (m_state == 1)
        setState(2);
}

void ScriptedMusicLibrary::next()
{
    // With three items and index 2, 3 < 3 fails and the last item stays current; there is no
    // wrap-around.
    if (m_nowPlaying + 1 < int(m_queue.size()))
        setNowPlaying(m_nowPlaying + 1);
}

void ScriptedMusicLibrary::previous()
{
    if (m_nowPlaying > 0)
        setNowPlaying(m_nowPlaying - 1);
}

void ScriptedMusicLibrary::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (stateChanged)
        stateChanged(state);
}

void ScriptedMusicLibrary::setContent(std::vector<pellix::MusicItem> songs,
                                      std::vector<pellix::MusicCollection> playlists,
                                      std::vector<pellix::MusicCollection> artists,
                                      std::vector<pellix::MusicCollection> albums)
{
    m_songs = std::move(songs);
    m_playlists = std::move(playlists);
    m_artists = std::move(artists);
    m_albums = std::move(albums);
    if (libraryChanged)
        libraryChanged();
}

} // namespace host
