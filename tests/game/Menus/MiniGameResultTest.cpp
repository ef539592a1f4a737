/*
 * Checks the result menu a mini-game opens after reporting its level and coins. Open builds a
 * fresh mini-game host, hands it the report and enters the menu, which may show an achievement
 * pop-up, then plays a title animation and then counts through its steps. The step flags record
 * the progress: 1 is the level, 2 the won coins and 3 their move into the game's coins. A tap
 * finishes the running step, and the closing tap ends the session with an exit code that depends
 * on the reward.
 */
#include "LevelMenuSupport.h"

#include "CAchievementManager.h"
#include "CGameMenu_MiniGameReportResult.h"

namespace levelmenutest {
namespace {

class MiniGameResultTest : public LevelMenuTest {
protected:
    void SetUp() override
    {
        LevelMenuTest::SetUp();
        CAchievementManager::Destroy(); // bound to this test's game on first use
    }
    void TearDown() override
    {
        // The manager is bound to this test's game, so it goes before the base class tears that
        // game down.
        CAchievementManager::Destroy();
        LevelMenuTest::TearDown();
    }
    CGameMenu_MiniGameReportResult* Result() const
    {
        return dynamic_cast<CGameMenu_MiniGameReportResult*>(Menu());
    }
    /// A mini-game of `type` that reported, with its result menu open.
    CGameMenu_MiniGameReportResult* Open(int type, int level, int levels, int coins, bool reward)
    {
        // Open is called more than once within a test, so the hosts of the previous round are
        // closed first.
        CloseHosts();
        game->m_nState = GAMESTATE_MINIGAME;
        mini = new CGameMiniGame(type);
        game->m_pMiniGame = mini;
        // This flag is what decides about the reward; it and the report are set before the menu is
        // entered.
        mini->m_bBetweenStages = reward;
        mini->SetReprotInfo({ level, levels, coins });
        mini->EnterGameMenu(GAMEMENU_MINIGAME_RESULT, 0);
        return Result();
    }
    void RunTitle(CGameMenu_MiniGameReportResult* menu)
    {
        for (int i = 0; i < 400 && menu->m_nState != CGameMenu_MiniGameReportResult::STATE_RESULTS; ++i)
            Frame();
        ASSERT_EQ(CGameMenu_MiniGameReportResult::STATE_RESULTS, menu->m_nState);
    }
    void Tap() { TapFrame(240, 160); }
    template <class F> bool RunUntil(F done, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
};

TEST_F(MiniGameResultTest, TheFourthMiniGameAchievementComesWithItsPopUpOnce)
{
    // Marks three of the mini-game achievements as already won, so that the result for type 0
    // completes the set of four.
    for (int n : { 14, 15, 16 })
        game->m_Setting[SETTING_ACHIEVEMENTS_EX + n - 14] = 1;
    CGameMenu_MiniGameReportResult* menu = Open(0, 0, 7, 0, false);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(CGameMenu_MiniGameReportResult::STATE_POPUP, menu->m_nState);
    EXPECT_EQ(1, game->m_Setting[SETTING_ACHIEVEMENTS + 13]);
    Tap(); // taps do nothing during the pop-up
    EXPECT_EQ(CGameMenu_MiniGameReportResult::STATE_POPUP, menu->m_nState);
    // About 300 updates between opening and closing, then the title animation.
    int frames = 0;
    while (menu->m_nState == CGameMenu_MiniGameReportResult::STATE_POPUP && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_GT(frames, 300);
    EXPECT_LT(frames, 320);
    EXPECT_EQ(CGameMenu_MiniGameReportResult::STATE_TITLE, menu->m_nState);

    // The achievement is recorded by now, so the same result goes straight to the title animation.
    menu = Open(0, 0, 7, 0, false);
    EXPECT_EQ(CGameMenu_MiniGameReportResult::STATE_TITLE, menu->m_nState);
}

TEST_F(MiniGameResultTest, TheLevelRowShowsTheLevelReachedPlusOne)
{
    CGameMenu_MiniGameReportResult* menu = Open(1, 2, 7, 0, false);
    RunTitle(menu);
    Tap(); // the level counted at once
    // Drops the draws recorded so far, so that the search below sees those of the next frame.
    Drawn_();
    Frame();
    const std::vector<Drawn> drawn = Drawn_();
    // Digits are modules (character + 5): '3' at 316, the separator 74 at 328, '7' at 340.
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ '3' + 5, 316, 130 }));
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 74, 328, 130 }));
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ '7' + 5, 340, 130 }));
    EXPECT_EQ(2, menu->m_nLevelShown);
}

TEST_F(MiniGameResultTest, WonCoinsMoveIntoTheGamesCoinsWithAReward)
{
    struct Case {
        bool tapped;
        int coins, won;
        int coinsAfter, livesGained;
    };
    // Each full 100 coins turn into a life: 95 + 10 = 105 leaves 5 coins and one life, and 95 +
    // 250 = 345 leaves 45 coins and three lives. The outcome must be the same whether the move
    // runs by itself or a tap finishes it.
    const Case cases[] = {
        { false, 95, 10, 5, 1 }, { true, 95, 10, 5, 1 }, { true, 95, 250, 45, 3 }, { false, 40, 0, 40, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tapped ? "tapped " : "run ") << c.coins << " + " << c.won);
        SetWord(SETTING_COINS, c.coins);
        SetWord(SETTING_LIVES, 3);
        CGameMenu_MiniGameReportResult* menu = Open(0, 1, 7, c.won, true);
        RunTitle(menu);
        Tap(); // level
        Tap(); // coins
        ASSERT_TRUE(menu->m_bStep[2]);
        EXPECT_EQ(c.coins, Word(SETTING_COINS)); // nothing moved yet
        if (c.tapped)
            Tap();
        ASSERT_TRUE(RunUntil([&] { return menu->m_bStep[3]; }));
        EXPECT_EQ(c.coinsAfter, Word(SETTING_COINS));
        EXPECT_EQ(3 + c.livesGained, Word(SETTING_LIVES));
        EXPECT_EQ(0, menu->m_nCoinsShown);
    }
}

TEST_F(MiniGameResultTest, WithoutARewardNoCoinsMoveAndTheSessionEndsWithTwo)
{
    SetWord(SETTING_COINS, 50);
    CGameMenu_MiniGameReportResult* menu = Open(2, 0, 6, 30, false);
    RunTitle(menu);
    ASSERT_TRUE(RunUntil([&] { return menu->m_bStep[2]; }));
    EXPECT_EQ(30, menu->m_nCoinsShown);
    Drawn_();
    // Gives the prompt time to be drawn for at least half a blink period; a tap before that would
    // be ignored.
    Frames(40);
    const std::vector<Drawn> drawn = Drawn_();
    EXPECT_EQ(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 10, 385, 58 })); // no coin counter
    EXPECT_EQ(50, Word(SETTING_COINS));
    // Without a reward step 3 is never reached, yet the tap below still ends the session.
    EXPECT_FALSE(menu->m_bStep[3]);
    ASSERT_GE(menu->m_nPromptShown, menu->m_nBlinkPeriod / 2);
    Tap();
    EXPECT_TRUE(mini->m_bStop);
    EXPECT_EQ(2u, mini->m_nExitCode);
}

TEST_F(MiniGameResultTest, EachTapFinishesOneStepAndTheLastWaitsForThePrompt)
{
    CGameMenu_MiniGameReportResult* menu = Open(3, 4, 7, 20, true);
    RunTitle(menu);
    Tap();
    EXPECT_TRUE(menu->m_bStep[1]);
    EXPECT_FALSE(menu->m_bStep[2]);
    Tap();
    EXPECT_TRUE(menu->m_bStep[2]);
    EXPECT_FALSE(menu->m_bStep[3]);
    Tap();
    EXPECT_TRUE(menu->m_bStep[3]);
    EXPECT_EQ(20, Word(SETTING_COINS));
    // The prompt has not yet been drawn for half a blink period: taps do nothing.
    Tap();
    EXPECT_FALSE(mini->m_bStop);
    ASSERT_TRUE(RunUntil([&] { return menu->m_nPromptShown >= menu->m_nBlinkPeriod / 2; }));
    Tap();
    EXPECT_TRUE(mini->m_bStop);
    // With a reward the session ends with 1, against 2 without one.
    EXPECT_EQ(1u, mini->m_nExitCode);
}

} // namespace
} // namespace levelmenutest
