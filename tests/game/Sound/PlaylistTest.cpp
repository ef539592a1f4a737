// The in-game playlist's view of the music library through the platform
// engine, and the music-player control without a library.

#include <gtest/gtest.h>

#include "PellixIphone.h"
#include "PellixSoundManager.h"
#include "SoundProbe.h"

using testsupport::SoundProbe;

namespace {

// Titles are numbered from 0 and carry the collection's name, so collection("three", "r", 10)
// holds "three song 0" to "three song 9", all by the same artist. The tests can then tell from a
// title which list a song came from.
pellix::MusicCollection collection(const std::string& name, const std::string& artist, int songs)
{
    pellix::MusicCollection c;
    c.name = name;
    for (int i = 0; i < songs; ++i)
        c.items.push_back({name + " song " + std::to_string(i), artist, name + " album"});
    return c;
}

class PlaylistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoundProbe::reset();
        // The content is two loose songs, three playlists of 2, 3 and 10 songs, one artist with 4
        // songs and one album with 5. The differing sizes let a bare count show which list a query
        // reached.
        SoundProbe::library().setContent({{"a", "x", "y"}, {"b", "x", "y"}},
                                         {collection("one", "p", 2), collection("two", "q", 3), collection("three", "r", 10)},
                                         {collection("artist", "Artist A", 4)}, {collection("album", "B", 5)});
        playlist.reset(new PellixSoundManager);
        playlist->SetPellixEngine(pellix::PellixEngine::s_pellixEngine);
    }
    void TearDown() override
    {
        // The playlist is released while the engine it was given still exists.
        playlist.reset();
        pellix::PellixIphone::DestroyPellixEngine();
    }
    std::unique_ptr<PellixSoundManager> playlist;
};

} // namespace

TEST_F(PlaylistTest, ListsAndTheirSongs)
{
    // The test has made no call of its own yet, so both modes come from the set-up alone.
    EXPECT_EQ(3, SoundProbe::library().m_repeat) << "repeat all";
    EXPECT_EQ(1, SoundProbe::library().m_shuffle) << "shuffle off";

    playlist->Ipod_SetMainQueryType(PellixSoundManager::QUERY_PLAYLISTS);
    EXPECT_EQ(3, playlist->Ipod_GetCount());
    EXPECT_EQ("two", playlist->Ipod_GetName(1));
    // Index 2 picks "three", and counts and names now refer to its songs: the count goes from 3
    // lists to 10 songs.
    playlist->Ipod_SetSubQueryType(2);
    EXPECT_EQ(5, playlist->Ipod_GetSubQueryType());
    EXPECT_EQ(10, playlist->Ipod_GetCount());
    EXPECT_EQ("three song 4", playlist->Ipod_GetName(4));

    const int pauses = SoundProbe::library().m_pauseCount;
    // Choosing one song queues the whole list, with the chosen one as now playing, and pauses the
    // player exactly once.
    playlist->Ipod_SetNowPlayingItem(0);
    EXPECT_EQ(10u, SoundProbe::library().m_queue.size());
    EXPECT_EQ("three song 0", SoundProbe::library().nowPlayingTitle());
    EXPECT_EQ(pauses + 1, SoundProbe::library().m_pauseCount);
    EXPECT_TRUE(playlist->Ipod_IsPlaying());
    EXPECT_EQ("three song 0", playlist->Ipod_GetNowPlayingItemName());

    // A new main query leaves the opened list: index 0 names the artist again, not a song.
    playlist->Ipod_SetMainQueryType(PellixSoundManager::QUERY_ARTISTS);
    EXPECT_EQ("Artist A", playlist->Ipod_GetName(0));
    playlist->Ipod_SetMainQueryType(PellixSoundManager::QUERY_SONGS);
    playlist->Ipod_SetSubQueryType(1);
    EXPECT_EQ(4, playlist->Ipod_GetSubQueryType()) << "songs have no sub-list";
    EXPECT_EQ(2, playlist->Ipod_GetCount());
    EXPECT_EQ("b", playlist->Ipod_GetName(1));

    // In an album's songs only the current queue is paused and played again.
    playlist->Ipod_SetMainQueryType(PellixSoundManager::QUERY_ALBUMS);
    playlist->Ipod_SetSubQueryType(0);
    EXPECT_EQ(7, playlist->Ipod_GetSubQueryType());
    EXPECT_EQ(5, playlist->Ipod_GetCount());
    // The queue still holds the ten songs of "three". The album has five, so a replaced queue
    // would show in its size.
    const size_t queued = SoundProbe::library().m_queue.size();
    playlist->Ipod_SetNowPlayingItem(2);
    EXPECT_EQ(queued, SoundProbe::library().m_queue.size());
}

TEST_F(PlaylistTest, ALibraryChangeDropsTheHeldLists)
{
    auto* facade = static_cast<pellix::PellixIphone*>(pellix::PellixEngine::s_pellixEngine);
    // This first count makes the facade read the old content; without it the count of 2 below
    // would not prove that a held list was dropped.
    EXPECT_EQ(1, facade->iPod_GetArtistCount(-1));
    SoundProbe::library().setContent({}, {}, {collection("a", "1", 1), collection("b", "2", 1)}, {});
    EXPECT_EQ(2, facade->iPod_GetArtistCount(-1));
    facade->iPod_SetPlaylist(0, 99); // out of range: queued without a now-playing choice
    facade->iPod_SetShuffle(7);      // not a mode: ignored
    EXPECT_EQ(1, SoundProbe::library().m_shuffle);
}

TEST(PlaylistWithoutLibrary, EveryQueryFallsBack)
{
    // The old engine goes first and the library is cleared before GetPellixEngine, so the facade
    // is obtained with no library behind it.
    pellix::PellixIphone::DestroyPellixEngine();
    pellix::SetMusicLibrary(nullptr);
    auto* facade = static_cast<pellix::PellixIphone*>(pellix::PellixIphone::GetPellixEngine());
    EXPECT_FALSE(facade->iPod_IsAvailable());
    EXPECT_EQ(3, facade->iPod_GetPlaybackState());
    EXPECT_EQ(0, facade->iPod_GetPlaylistCount(-1));
    EXPECT_EQ("", facade->iPod_GetSongName(0));
    PellixSoundManager playlist;
    playlist.SetPellixEngine(facade);
    playlist.Ipod_SetMainQueryType(PellixSoundManager::QUERY_SONGS);
    EXPECT_EQ(0, playlist.Ipod_GetCount());
    EXPECT_FALSE(playlist.Ipod_IsPlaying());
    pellix::PellixIphone::DestroyPellixEngine();
}
