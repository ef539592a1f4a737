#pragma once

// The device's music library and system music player, as the music-player
// control sees them: our own small layer in place of the handheld's media
// framework. The host installs one (an empty or a scripted library); with
// none installed the system has no music player.

#include <string>
#include <vector>

namespace pellix {

struct MusicItem {
    std::string title;
    std::string artist;
    std::string albumTitle;
};

/// A playlist, an artist or an album: its name and its songs.
struct MusicCollection {
    std::string name;
    std::vector<MusicItem> items;
};

class MusicLibrary {
public:
    virtual ~MusicLibrary() {}
    /// Raw player states: 0 stopped, 1 playing, 2 paused, 3 interrupted, 4 and 5 seeking.
    virtual int playbackState() = 0;
    virtual std::vector<MusicItem> songs() = 0;
    virtual std::vector<MusicCollection> playlists() = 0;
    virtual std::vector<MusicCollection> artists() = 0;
    virtual std::vector<MusicCollection> albums() = 0;
    virtual void setQueue(const std::vector<MusicItem>& items) = 0;
    virtual void setNowPlaying(int index) = 0;
    /// The title of the item playing, or empty.
    virtual std::string nowPlayingTitle() = 0;
    virtual void setRepeatMode(int mode) = 0;
    virtual void setShuffleMode(int mode) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;

    /// Where the library reports changes (set by the music-player control).
    void (*stateChanged)(int state) = nullptr;
    void (*songChanged)() = nullptr;
    void (*libraryChanged)() = nullptr;
};

/// Installs the library (not owned); null: no music player.
void SetMusicLibrary(MusicLibrary* library);
MusicLibrary* GetMusicLibrary();

} // namespace pellix
