/*
 * Drives the play list menu of a running level with touches and frames, then checks the menu's
 * fields, the sound manager's queries and the HUD. SetUp fills the probe's library before it
 * creates the sound manager; Open brings the menu up and runs frames until its opening is over,
 * and the touches come after that. Down, Move and Up are picked up by the next Frame, so the
 * number of frames between them is part of what is tested.
 */
#include "LevelMenuSupport.h"

#include "CGameMenu_PlayList.h"
#include "CSongListView.h"
#include "PellixIphone.h"
#include "PellixSoundManager.h"
#include "SoundProbe.h"

namespace levelmenutest {
namespace {

using testsupport::SoundProbe;

// Songs are numbered from 0 and carry the collection's name as their album: "disc" with 3 songs
// holds "disc song 0" to "disc song 2".
pellix::MusicCollection Collection(const std::string& name, int songs)
{
    pellix::MusicCollection c;
    c.name = name;
    for (int i = 0; i < songs; ++i)
        c.items.push_back({ name + " song " + std::to_string(i), "artist", name });
    return c;
}

const int kAlbums[2] = { 80, 118 };
const int kSongs[2] = { 80, 185 };

class PlayListTest : public LevelMenuTest {
protected:
    void SetUp() override
    {
        LevelMenuTest::SetUp();
        SoundProbe::reset();
        std::vector<pellix::MusicItem> songs;
        for (int i = 0; i < 12; ++i)
            songs.push_back({ "tune " + std::to_string(i), "artist", "album" });
        // The tests tell from the entry count which list is open: 12 for the songs, 2 for the
        // albums, then 5 for "album" or 3 for "disc".
        SoundProbe::library().setContent(songs, { Collection("mix", 2) }, { Collection("band", 4) },
                                         { Collection("album", 5), Collection("disc", 3) });
        library.reset(new PellixSoundManager);
        library->SetPellixEngine(pellix::PellixEngine::s_pellixEngine);
    }
    void TearDown() override
    {
        // The menu goes first, then the library, and the engine last, because the library was
        // handed the engine's pointer in SetUp.
        CloseHosts();
        library.reset();
        pellix::PellixIphone::DestroyPellixEngine();
        LevelMenuTest::TearDown();
    }
    // Null when no menu is open or when the open one is of another kind.
    CGameMenu_PlayList* PlayList() const { return dynamic_cast<CGameMenu_PlayList*>(Menu()); }
    CGameMenu_PlayList* Open()
    {
        OpenInLevel(GAMEMENU_PLAYLIST);
        CGameMenu_PlayList* menu = PlayList();
        EXPECT_NE(nullptr, menu);
        // The limit of 20 frames turns an opening that never ends into a failed check instead of a
        // hang.
        for (int i = 0; i < 20 && menu && menu->m_bOpening; ++i)
            Frame();
        EXPECT_FALSE(menu && menu->m_bOpening);
        return menu;
    }
    void TapAt(const int* p) { TapFrame(p[0], p[1]); }
    /// A finger down on a row, resting `rest` updates, then lifted.
    void TapRow(int x, int y, int rest)
    {
        Down(x, y);
        Frame();
        // One update has already seen the finger by now, so `rest` 1 means two updates on the row
        // before the lift.
        Frames(rest);
        Up(x, y);
        Frame();
    }
    std::unique_ptr<PellixSoundManager> library;
};

TEST_F(PlayListTest, AnAlbumOpensItsSongsAndASongPlaysAndCloses)
{
    CGameMenu_PlayList* menu = Open();
    ASSERT_NE(nullptr, menu);
    EXPECT_NE(nullptr, g_songListView);
    TapAt(kAlbums);
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    EXPECT_EQ(3, library->Ipod_GetSubQueryType());
    EXPECT_EQ(2, menu->m_nEntryCount);

    // Query 3 lists the albums and 7 the songs of the tapped one. y 130 hits the second row; y 80
    // would open "album" with its 5 songs.
    TapRow(300, 130, 1); // "disc"
    EXPECT_EQ(7, library->Ipod_GetSubQueryType());
    EXPECT_EQ(3, menu->m_nEntryCount);
    EXPECT_FALSE(menu->m_bClosing);

    TapRow(300, 80, 1); // its first song
    EXPECT_TRUE(menu->m_bClosing);
    EXPECT_TRUE(play->m_pHUD->m_bIpodPlaying);
    int frames = 0;
    while (Menu() && frames < 40) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(nullptr, Menu());
    EXPECT_EQ(nullptr, g_songListView);
    EXPECT_FALSE(play->m_bLevelPause);
}

TEST_F(PlayListTest, AnEntryIsTappedOnlyAfterTheFingerRestedTwoUpdates)
{
    const struct {
        int rest;
        bool opens;
    } cases[] = { { -1, false }, { 0, false }, { 1, true }, { 4, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        // Each case starts from a new fixture. The pair leaves one SetUp open, which the
        // framework's own TearDown closes after the last case.
        TearDown();
        SetUp();
        CGameMenu_PlayList* menu = Open();
        TapAt(kAlbums);
        if (c.rest < 0)
            TapFrame(300, 80); // down and up in the same update
        else
            TapRow(300, 80, c.rest);
        EXPECT_EQ(c.opens ? 6 + 1 : 3, library->Ipod_GetSubQueryType());
        EXPECT_EQ(c.opens ? 5 : 2, menu->m_nEntryCount);
    }
}

TEST_F(PlayListTest, AFlickPastTheEndOvershootsAndEasesBack)
{
    CGameMenu_PlayList* menu = Open();
    TapAt(kSongs);
    ASSERT_EQ(12, menu->m_nEntryCount);
    EXPECT_EQ(-47 * 7, menu->LowestOffset());
    // The list starts 29 above its lowest resting offset, so a speed of -40 is enough to carry it
    // past -329.
    menu->m_nOffset = -300;
    menu->m_nTargetOffset = -300;
    menu->m_nVelocity = -40;
    int lowest = 0;
    for (int i = 0; i < 60; ++i) {
        menu->UpdateMusicListPos();
        lowest = std::min(lowest, menu->m_nOffset);
    }
    EXPECT_LT(lowest, -329); // it went past the end
    EXPECT_EQ(-329, menu->m_nOffset);
    EXPECT_EQ(-329, menu->m_nTargetOffset);
    EXPECT_EQ(0, menu->m_nVelocity);
    // The top end likewise.
    menu->m_nVelocity = 40;
    // This push starts from the rest at -329, so it has to carry the list over its whole length.
    for (int i = 0; i < 60; ++i)
        menu->UpdateMusicListPos();
    EXPECT_EQ(0, menu->m_nOffset);
}

TEST_F(PlayListTest, DraggingScrollsAtTheFingersSpeedUpToForty)
{
    CGameMenu_PlayList* menu = Open();
    TapAt(kSongs);
    Down(300, 250);
    Frame();
    Move(300, 230);
    Frame();
    EXPECT_EQ(-20, menu->m_nVelocity);
    EXPECT_EQ(-20, menu->m_nOffset);
    // The finger moves 100 in one update, which would be a speed of -100 without the cap. The lift
    // then leaves -40 + 40 / 20 = -38.
    Move(300, 130);
    Frame();
    EXPECT_EQ(-40, menu->m_nVelocity); // capped
    Up(300, 130);
    Frame();
    EXPECT_EQ(0, menu->m_nDragDelta);
    EXPECT_EQ(-38, menu->m_nVelocity); // then slows by a twentieth each update
}

TEST_F(PlayListTest, TheNowPlayingTitleScrollsAndStartsAgain)
{
    library->Ipod_SetMainQueryType(PellixSoundManager::QUERY_SONGS);
    library->Ipod_SetNowPlayingItem(2); // "tune 2": 6 bytes, gone below x -30
    CGameMenu_PlayList* menu = Open();
    // Set after Open, whose frames would already have moved the title on.
    menu->m_nMarqueeX = 112;
    std::vector<int> xs;
    for (int i = 0; i < 75; ++i) {
        xs.push_back(menu->m_nMarqueeX);
        menu->Update();
    }
    EXPECT_EQ(110, xs[1]);
    EXPECT_EQ(112 - 2 * 71, xs[71]); // -30, not yet below
    EXPECT_EQ(112 - 2 * 72, xs[72]); // -32
    EXPECT_EQ(110, xs[73]);          // started again at 112 and moved
}

TEST_F(PlayListTest, BackClosesAfterTwelveMoreUpdates)
{
    CGameMenu_PlayList* menu = Open();
    Down(kBack[0], kBack[1]);
    Frame();
    EXPECT_TRUE(menu->m_bBackHighlighted);
    EXPECT_TRUE(DrewFrame(Drawn_(), 70));
    Up(kBack[0], kBack[1]);
    Frame();
    EXPECT_TRUE(menu->m_bClosing);
    int frames = 0;
    while (Menu() && frames < 40) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(nullptr, Menu());
    // No song was tapped, so closing by the back button leaves the HUD's playing flag off.
    EXPECT_FALSE(play->m_pHUD->m_bIpodPlaying);
}

} // namespace
} // namespace levelmenutest
