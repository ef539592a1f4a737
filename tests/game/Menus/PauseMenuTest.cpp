/*
 * Checks the pause menu in both of its hosts, a stage and a mini-game, from sliding in to the
 * action it ends with. Open waits until the menu is held, the state in which the tests tap its
 * items. An item then either opens help, slides the menu out, or asks a yes/no question whose
 * answer is held back until the press flash has ended. The tests read the outcome from the host:
 * its stop flag and exit code, its menu, the pause flag and the requested stage change. The status
 * bar mode goes to 0 whenever the held screen is left.
 */
#include "LevelMenuSupport.h"

#include "CGameMenu_InGameNew.h"

namespace levelmenutest::pausemenutest {
namespace {

// Points inside the pause menu's regions.
const int kItem[5][2] = { { 100, 80 }, { 100, 115 }, { 100, 150 }, { 100, 185 }, { 100, 218 } };
const int kYes[2] = { 160, 180 };
const int kNo[2] = { 330, 180 };
const int kHelpPrev[2] = { 250, 110 };
const int kHelpNext[2] = { 450, 110 };
const int kCorner[2] = { 440, 40 };
const int kNowhere[2] = { 350, 260 };

class PauseMenuTest : public LevelMenuTest {
protected:
    CGameMenu_InGameNew* Pause() const { return dynamic_cast<CGameMenu_InGameNew*>(Menu()); }
    /// Opens the pause menu of a stage or of a mini-game and lets it slide in.
    CGameMenu_InGameNew* Open(bool inMiniGame, int miniGameType = 1)
    {
        if (inMiniGame)
            OpenInMiniGame(miniGameType, GAMEMENU_MINIGAME_INGAME);
        else
            OpenInLevel(GAMEMENU_INGAME);
        CGameMenu_InGameNew* menu = Pause();
        EXPECT_NE(nullptr, menu);
        // The slide-in takes several frames; the limit of 20 turns a menu that never arrives into
        // a failed check below instead of an endless loop.
        for (int i = 0; i < 20 && menu && menu->m_nState != IGM_HOLDING; ++i)
            Frame();
        EXPECT_EQ(IGM_HOLDING, menu ? menu->m_nState : -1);
        Drawn_();
        return menu;
    }
    void TapAt(const int* p) { TapFrame(p[0], p[1]); }
    /// Runs frames until the press flash has ended (the answer is then reported).
    void FinishFlash()
    {
        // Pause() is asked again each time because the answer may close the menu, after which the
        // old pointer must not be used.
        for (int i = 0; i < 20 && Pause() && Pause()->m_bPressEffectPlaying; ++i)
            Frame();
        // One more frame lets the host act on the answer.
        Frame();
    }
};

TEST_F(PauseMenuTest, SlidesInWithItsHostsAnimationThenShowsThePanel)
{
    struct Case {
        bool mini;
        int flipped;
        int openAnim;
        int panel;
        int statusBar;
    };
    // The host decides the opening animation and the panel frame. The screen flip decides the
    // status bar mode: 2 when not flipped, 1 when flipped.
    const Case cases[] = { { false, 0, 9, 37, 2 }, { false, 1, 9, 37, 1 }, { true, 0, 17, 83, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mini ? "mini-game" : "stage");
        Restart();
        // Set before opening, because the status bar mode is already checked before the first
        // frame.
        game->m_nScreenFlipped = c.flipped;
        if (c.mini)
            OpenInMiniGame(1, GAMEMENU_MINIGAME_INGAME);
        else
            OpenInLevel(GAMEMENU_INGAME);
        CGameMenu_InGameNew* menu = Pause();
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(c.mini ? GAMEMENU_MINIGAME_INGAME : GAMEMENU_INGAME, MenuKind(menu));
        EXPECT_EQ(IGM_OPENING, menu->m_nState);
        EXPECT_EQ(c.statusBar, game->m_nStatusBarMode);
        Frame();
        EXPECT_TRUE(DrewFrame(Drawn_(), c.openAnim));
        for (int i = 0; i < 20 && menu->m_nState != IGM_HOLDING; ++i)
            Frame();
        ASSERT_EQ(IGM_HOLDING, menu->m_nState);
        Drawn_();
        Frame();
        const std::vector<Drawn> drawn = Drawn_();
        EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ c.panel, 0, 320 }));
        EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 69, 0, 320 }));
        // Pressing an item draws its highlight frame instead.
        Down(kItem[1][0], kItem[1][1]);
        Frame();
        // The frame for item 1 lies two after the plain panel: 39 in a stage, 85 in a mini-game.
        EXPECT_TRUE(DrewFrame(Drawn_(), c.panel + 2));
    }
}

TEST_F(PauseMenuTest, TheHighlightFollowsADragAndTheReleaseOpensTheOptionsAfterTheSlideOut)
{
    CGameMenu_InGameNew* menu = Open(false);
    Down(kItem[1][0], kItem[1][1]);
    Frame();
    EXPECT_EQ(1, menu->m_nSelectedIndex);
    // Font 2 marks the highlighted item and font 4 a plain one, so the pair swaps as the finger
    // moves from item 1 to item 2.
    EXPECT_EQ(2, menu->m_nItemFont[1]);
    Move(kItem[2][0], kItem[2][1]);
    Frame();
    EXPECT_EQ(2, menu->m_nSelectedIndex);
    EXPECT_EQ(4, menu->m_nItemFont[1]);
    EXPECT_EQ(2, menu->m_nItemFont[2]);
    Up(kItem[2][0], kItem[2][1]);
    Frame();
    EXPECT_EQ(IGM_CLOSING, menu->m_nState);
    // The options need no confirmation: the release starts the slide-out directly, and the next
    // menu opens when that has ended.
    EXPECT_FALSE(menu->m_bConfirmItem1);
    EXPECT_EQ(0, game->m_nStatusBarMode);
    for (int i = 0; i < 20 && Pause(); ++i)
        Frame();
    EXPECT_EQ(GAMEMENU_INGAMEOPTION, OpenKind());
    EXPECT_EQ(GAMEMENU_INGAMEOPTION, MenuKind(Menu()));
    EXPECT_TRUE(play->m_bLevelPause); // still paused under the options
}

TEST_F(PauseMenuTest, AReleaseOutsideEveryRegionKeepsTheHighlightAndDoesNothing)
{
    CGameMenu_InGameNew* menu = Open(false);
    Down(kItem[3][0], kItem[3][1]);
    Frame();
    // Move and release arrive in the same frame, so the highlight stays on item 3 although the
    // finger has left it.
    Move(kNowhere[0], kNowhere[1]);
    Up(kNowhere[0], kNowhere[1]);
    Frame();
    EXPECT_EQ(3, menu->m_nSelectedIndex);
    EXPECT_EQ(IGM_HOLDING, menu->m_nState);
    EXPECT_EQ(CGameMenu_InGameNew::CONFIRM_NONE, menu->Confirmation());
    EXPECT_FALSE(menu->m_bHelpVisible);
}

TEST_F(PauseMenuTest, TheBackButtonSlidesOutAndResumesPlay)
{
    CGameMenu_InGameNew* menu = Open(false);
    Down(kBack[0], kBack[1]);
    Frame();
    EXPECT_TRUE(menu->m_bBackHighlighted);
    Frame();
    EXPECT_TRUE(DrewFrame(Drawn_(), 70));
    Move(kItem[4][0], kItem[4][1]); // dragged off the button: no longer pressed
    Frame();
    EXPECT_FALSE(menu->m_bBackHighlighted);
    // The finger returns to the button before lifting, and the release there counts even though
    // the highlight had gone.
    Move(kBack[0], kBack[1]);
    Up(kBack[0], kBack[1]);
    Frame();
    EXPECT_EQ(IGM_CLOSING, menu->m_nState);
    EXPECT_TRUE(DrewFrame(Drawn_(), 10)); // the slide-out animation
    for (int i = 0; i < 20 && Menu(); ++i)
        Frame();
    EXPECT_EQ(nullptr, Menu());
    EXPECT_EQ(-1, OpenKind());
    EXPECT_FALSE(play->m_bLevelPause);
    EXPECT_EQ(0, game->m_nStatusBarMode);
    EXPECT_FALSE(play->m_bStop);
}

TEST_F(PauseMenuTest, ConfirmationsActOnYesAndComeBackOnNo)
{
    struct Case {
        bool mini;
        int item;
        bool yes;
        int prompt;          // the string asked
        bool exits;          // the menu asks its host to close it
        unsigned stopCode;   // 0: the session goes on
        int exitArg;
        bool stageChange;    // a stage change to the entry snapshot's stage
        bool respawn;        // the hero respawns at its checkpoint after the iris
    };
    // Yes on item 0 of a stage respawns the hero, on item 1 reloads the stage and on item 3 stops
    // the session with 1. In a mini-game, item 0 stops it with 12 and item 1 with 11. Any no
    // leaves the host running with the menu open. The argument 4 beside code 12 is the restart
    // selector of mini-game type 1, which is the type opened here.
    const Case cases[] = {
        { false, 0, true, 1141, true, 0, 0, false, true },
        { false, 1, true, 1123, true, 0, 0, true, false },
        { false, 3, true, 1124, false, 1, 0, false, false },
        { true, 0, true, 1143, false, 12, 4, false, false },
        { true, 1, true, 1124, false, 11, 0, false, false },
        { false, 0, false, 1141, false, 0, 0, false, false },
        { false, 1, false, 1123, false, 0, 0, false, false },
        { false, 3, false, 1124, false, 0, 0, false, false },
        { true, 0, false, 1143, false, 0, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mini ? "mini-game" : "stage") << " item " << c.item
                                        << (c.yes ? " yes" : " no"));
        Restart();
        // The entry snapshot gets stage 7 and entry 3, values that the stage change below must
        // carry over.
        Objects()->m_EntryStatus[5] = 7;
        Objects()->m_nLoadEntry = 3;
        game->m_nPlayMode = 0;
        CGameMenu_InGameNew* menu = Open(c.mini, 1);
        ASSERT_NE(nullptr, menu);
        if (!c.mini) {
            // Set after opening so that the checks at the end can tell which choice clears them.
            play->m_bReadyGo = true;
            play->m_bOgreGame = true;
        }
        TapAt(kItem[c.item]);
        ASSERT_EQ(c.item, menu->Confirmation());
        EXPECT_EQ(0, game->m_nStatusBarMode);
        Frame();
        EXPECT_NE(0u, scope.driver->draws.size());
        Drawn_();

        TapAt(c.yes ? kYes : kNo);
        EXPECT_TRUE(menu->m_bPressEffectPlaying);
        // The flash is placed at the chosen answer: x -225 for yes and -40 for no.
        EXPECT_EQ(c.yes ? -225 : -40, menu->m_pPressEffect->m_nX);
        EXPECT_EQ(c.item, menu->Confirmation()); // held back while the flash plays
        FinishFlash();

        // Both hosts share the session base class, so the stop flag and exit values are read in
        // the same way for either.
        CHQGameWndSession* host = c.mini ? static_cast<CHQGameWndSession*>(mini) : play;
        EXPECT_EQ(c.stopCode != 0, host->m_bStop);
        if (c.stopCode) {
            EXPECT_EQ(c.stopCode, host->m_nExitCode);
            EXPECT_EQ(c.exitArg, host->m_nExitArg);
        }
        // The stage's two restarts close the menu. Where the session stops instead, the menu is
        // still there at this point.
        EXPECT_EQ(c.exits, Menu() == nullptr);
        EXPECT_EQ(c.respawn, hero.m_bRespawnOnBlack);
        if (!c.mini) { // restarting from the checkpoint ends the ogre challenge
            EXPECT_EQ(!c.respawn, play->m_bOgreGame);
        }
        // The black screen starts closing for both kinds of restart, but not when a session is
        // being stopped.
        EXPECT_EQ(c.respawn || c.stageChange, game->m_pBlackScreen->m_nState == BLACK_STATE_CLOSE);
        EXPECT_EQ(c.stageChange, Objects()->m_bLoadScene != 0);
        if (c.stageChange) {
            EXPECT_EQ(7, Objects()->m_nLoadSceneStage);
            EXPECT_EQ(3, Objects()->m_nLoadSceneEntry);
            EXPECT_FALSE(play->m_bReadyGo);
        }
        // Reloading the stage or quitting it sets play mode 2. A respawn at the checkpoint stays
        // in the stage and leaves the mode at 0, as do the mini-games.
        const bool leavesStage = !c.mini && c.yes && c.item != 0;
        EXPECT_EQ(leavesStage ? 2 : 0, game->m_nPlayMode);
        if (c.yes) {
            EXPECT_EQ(0, game->m_nStatusBarMode);
        } else {
            // Back in the held screen with the item still highlighted.
            ASSERT_EQ(menu, Pause());
            EXPECT_EQ(CGameMenu_InGameNew::CONFIRM_NONE, menu->Confirmation());
            EXPECT_EQ(2, game->m_nStatusBarMode);
            EXPECT_EQ(c.item, menu->m_nSelectedIndex);
            EXPECT_EQ(IGM_HOLDING, menu->m_nState);
        }
    }
}

TEST_F(PauseMenuTest, AnotherAnswerDuringTheFlashReplacesTheFirstWithoutASecondFlash)
{
    CGameMenu_InGameNew* menu = Open(false);
    TapAt(kItem[1]);
    TapAt(kYes);
    ASSERT_TRUE(menu->m_bPressEffectPlaying);
    // The first answer is still being held back, so this tap can replace it; what counts is the
    // answer stored when the flash ends.
    TapAt(kNo);
    EXPECT_EQ(-225, menu->m_pPressEffect->m_nX); // the flash stays at YES
    EXPECT_EQ(CGameMenu_InGameNew::ANSWER_NO, menu->m_nAnswer);
    FinishFlash();
    EXPECT_EQ(menu, Pause()); // no: the level was not restarted
    EXPECT_EQ(0, Objects()->m_bLoadScene);
    EXPECT_EQ(CGameMenu_InGameNew::CONFIRM_NONE, menu->Confirmation());
}

TEST_F(PauseMenuTest, YesAndNoFollowTheDraggedFinger)
{
    CGameMenu_InGameNew* menu = Open(false);
    TapAt(kItem[0]);
    Down(kYes[0], kYes[1]);
    Frame();
    // Here font 8 is the highlighted look and 7 the plain one.
    EXPECT_EQ(8, menu->m_nYesFont);
    EXPECT_EQ(7, menu->m_nNoFont);
    Move(kNo[0], kNo[1]);
    Frame();
    EXPECT_EQ(7, menu->m_nYesFont);
    EXPECT_EQ(8, menu->m_nNoFont);
    Move(kNowhere[0], kNowhere[1]);
    // Lifting the finger away from both answers gives none, so the question stays open and no
    // flash starts.
    Up(kNowhere[0], kNowhere[1]);
    Frame();
    EXPECT_EQ(7, menu->m_nNoFont);
    EXPECT_FALSE(menu->m_bPressEffectPlaying);
    EXPECT_EQ(CGameMenu_InGameNew::CONFIRM_ITEM0, menu->Confirmation()); // still asking
}

TEST_F(PauseMenuTest, HelpPagesWrapBothWays)
{
    CGameMenu_InGameNew* menu = Open(false);
    TapAt(kItem[4]);
    ASSERT_TRUE(menu->m_bHelpVisible);
    EXPECT_EQ(0, menu->m_nHelpPage);
    EXPECT_EQ(4, menu->m_nSelectedIndex);
    EXPECT_EQ(0, game->m_nStatusBarMode);
    // There are seven pages, 0 to 6: going back from 0 wraps to 6, and going forward from there
    // returns to 0.
    const struct {
        const int* arrow;
        int page;
    } steps[] = { { kHelpPrev, 6 }, { kHelpNext, 0 }, { kHelpNext, 1 }, { kHelpNext, 2 }, { kHelpPrev, 1 } };
    for (const auto& s : steps) {
        TapAt(s.arrow);
        EXPECT_EQ(s.page, menu->m_nHelpPage);
        EXPECT_FALSE(menu->m_bHelpPrevHighlighted);
        EXPECT_FALSE(menu->m_bHelpNextHighlighted);
    }
    // A pressed arrow is highlighted until the finger lifts.
    Down(kHelpNext[0], kHelpNext[1]);
    Frame();
    EXPECT_TRUE(menu->m_bHelpNextHighlighted);
    EXPECT_TRUE(DrewFrame(Drawn_(), 127)); // the page background
    Up(kHelpNext[0], kHelpNext[1]);
    Frame();
    // The steps above ended on page 1, so this release turns to page 2.
    EXPECT_EQ(2, menu->m_nHelpPage);
}

TEST_F(PauseMenuTest, ItemsThreeAndFourAreInertInAMiniGame)
{
    CGameMenu_InGameNew* menu = Open(true);
    TapAt(kItem[3]);
    TapAt(kItem[4]);
    // Still -1, meaning that no item has been selected: neither tap even moves the highlight.
    EXPECT_EQ(-1, menu->m_nSelectedIndex);
    EXPECT_EQ(CGameMenu_InGameNew::CONFIRM_NONE, menu->Confirmation());
    EXPECT_FALSE(menu->m_bHelpVisible);
    TapAt(kItem[2]); // options
    EXPECT_EQ(IGM_CLOSING, menu->m_nState);
    for (int i = 0; i < 20 && Pause(); ++i)
        Frame();
    EXPECT_EQ(GAMEMENU_INGAMEOPTION, OpenKind());
}

TEST_F(PauseMenuTest, MiniGamesRestartWithTheirOwnSelector)
{
    // Indexed by mini-game type; the selectors are not in the same order as the types.
    const int selectors[4] = { 1, 4, 2, 3 }; // balance, archery, basketball, dancing
    for (int type = 0; type < 4; ++type) {
        Restart();
        OpenInMiniGame(type, GAMEMENU_MINIGAME_INGAME);
        ASSERT_NE(nullptr, Pause());
        EXPECT_EQ(selectors[type], Pause()->m_nRestartSelector) << type;
    }
}

TEST_F(PauseMenuTest, CornerTapsDefeatTheActorsFromTheFifthOnlyWithTheDeveloperFlag)
{
    for (int flag : { 0, 1 }) {
        SCOPED_TRACE(flag);
        Restart();
        game->m_bCheatOpened = flag;
        CActorBase boss;
        boss.m_nType = 205;
        boss.m_nLife = 300;
        // The actor and the list live on the stack, so the manager is made to forget them before
        // the loop body ends.
        CActorBase* list[1] = { &boss };
        actors.m_ppActors = list;
        actors.m_nActorCount = 1;
        Open(false);
        // Four taps must change nothing, with or without the flag; the fifth takes the life from
        // 300 to 0 when the flag is set.
        for (int tap = 1; tap <= 4; ++tap)
            TapAt(kCorner);
        EXPECT_EQ(300, boss.m_nLife);
        TapAt(kCorner);
        EXPECT_EQ(flag ? 0 : 300, boss.m_nLife);
        actors.m_ppActors = nullptr;
        actors.m_nActorCount = 0;
    }
}

TEST_F(PauseMenuTest, KeepsTheCoinCounterUpWhileHeld)
{
    Open(false);
    // Puts the counter into a hidden state with 50 frames gone; a single frame of the held menu
    // must show it again and restart its count.
    play->m_pHUD->m_bCoinCounterVisible = false;
    play->m_pHUD->m_nCoinCounterFrames = 50;
    Frame();
    EXPECT_TRUE(play->m_pHUD->m_bCoinCounterVisible);
    EXPECT_EQ(0, play->m_pHUD->m_nCoinCounterFrames);
}

} // namespace
} // namespace levelmenutest::pausemenutest
