#pragma once

// A music library and player of our own for this host, which has no system
// music player: empty by default, or filled with named playlists, artists and
// albums for a test. It plays nothing; it keeps the queue, the now-playing
// item and the player state, and reports state changes as the system player
// would.

#include <vector>

#include "MusicLibrary.h"

namespace host {

class ScriptedMusicLibrary : public pellix::MusicLibrary {
public:
    int playbackState() override { return m_state; }
    std::vector<pellix::MusicItem> songs() override { return m_songs; }
    std::vector<pellix::MusicCollection> playlists() override { return m_playlists; }
    std::vector<pellix::MusicCollection> artists() override { return m_artists; }
    std::vector<pellix::MusicCollection> albums() override { return m_albums; }
    void setQueue(const std::vector<pellix::MusicItem>& items) override;
    void setNowPlaying(int index) override;
    std::string nowPlayingTitle() override;
    void setRepeatMode(int mode) override { m_repeat = mode; }
    void setShuffleMode(int mode) override { m_shuffle = mode; }
    void play() override { setState(1); }
    void pause() override;
    void next() override;
    void previous() override;

    /// Changes the player state and notifies as the system player does.
    void setState(int state);
    /// Replaces the content and notifies a library change.
    void setContent(std::vector<pellix::MusicItem> songs, std::vector<pellix::MusicCollection> playlists,
                    std::vector<pellix::MusicCollection> artists, std::vector<pellix::MusicCollection> albums);

    std::vector<pellix::MusicItem> m_queue;
    int m_nowPlaying = -1;
    int m_repeat = 0;
    int m_shuffle = 0;
    int m_pauseCount = 0;

private:
    int m_state = 0;
    std::vector<pellix::MusicItem> m_songs;
    std::vector<pellix::MusicCollection> m_playlists, m_artists, m_albums;
};

} // namespace host
