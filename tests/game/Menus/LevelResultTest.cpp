/*
 * Checks the report shown after a stage: how it adds up the level's records, counts the rows up,
 * turns bonuses into coins and lives, and leaves. The menu first plays a title, then works through
 * five steps in order: three counters, the bonus transfer and a last counter. Left alone the steps
 * run by themselves, and a tap finishes the current one. When all are done, a tap at the right
 * moment of the blink starts a delayed exit, which either stops the session or asks for the next
 * stage. Records have to be in place before the menu opens, because the totals are formed then.
 */
#include "LevelMenuSupport.h"

#include "CGameMenu_ReportResult.h"
#include "CGameObject_Application.h"
#include "Memory.h"

namespace levelmenutest {
namespace {

class LevelResultTest : public LevelMenuTest {
protected:
    void SetUp() override
    {
        LevelMenuTest::SetUp();
        Records();
    }
    // Restart runs only the base class's steps, so the new game has no records until they are
    // filled in again.
    void RestartWithRecords()
    {
        Restart();
        Records();
    }
    void Records()
    {
        // Level 1 holds stages 0 and 1; the result records add up per level.
        const int records[2][5] = { { 2, 1, 3, 4, 100 }, { 1, 0, 0, 2, 200 } };
        for (int s = 0; s < 2; ++s) {
            game->m_pStageResults[s] = GAME_NEW int[5];
            for (int i = 0; i < 5; ++i)
                game->m_pStageResults[s][i] = records[s][i];
        }
        // Its large values would show up in the totals at once if a stage outside the level were
        // added.
        game->m_pStageResults[3] = GAME_NEW int[5]{ 50, 50, 50, 50, 50 }; // another level
        Objects()->m_nCurrentStage = 1;
        SetWord(SETTING_COINS, 0);
        SetWord(SETTING_LIVES, 3);
    }
    CGameMenu_ReportResult* Result() const { return dynamic_cast<CGameMenu_ReportResult*>(Menu()); }
    // Runs through the title phase, in which taps are ignored, so the caller's first tap already
    // counts. The result is null if the menu did not open.
    CGameMenu_ReportResult* Open()
    {
        OpenInLevel(GAMEMENU_REPORTRESULT);
        CGameMenu_ReportResult* menu = Result();
        EXPECT_NE(nullptr, menu);
        for (int i = 0; i < 30 && menu && menu->m_nPhase == CGameMenu_ReportResult::PHASE_TITLE; ++i)
            Frame();
        return menu;
    }
    void Tap() { TapFrame(240, 160); }
    /// Runs frames until the condition holds; false when it never did.
    template <class F> bool RunUntil(F done, int limit = 400)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        // Asks once more, as the last frame of the loop may have met the condition.
        return done();
    }
};

TEST_F(LevelResultTest, OpensWithTheTitleAnimationAndSumsTheLevelsRecords)
{
    game->m_nStatusBarMode = 2;
    // Builds the session without a menu, so the start time can be set before the report reads it.
    OpenInLevel(-1);
    play->m_nLevelStartTime = (int)TestNow() - 5000; // the stage was played for 5 s
    play->EnterGameMenu(GAMEMENU_REPORTRESULT, 0);
    CGameMenu_ReportResult* menu = Result();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(CGameMenu_ReportResult::PHASE_TITLE, menu->m_nPhase);
    EXPECT_EQ(0, game->m_nStatusBarMode);
    EXPECT_EQ(0, play->m_nShowFog);
    EXPECT_TRUE(menu->m_bResumeMusic);
    // The current stage's play time replaced its record's fifth int.
    EXPECT_EQ(5000, game->m_pStageResults[1][4]);
    EXPECT_EQ(100, game->m_pStageResults[0][4]);
    // The measured 5000 replaces the 200 recorded for stage 1, so the last total is 100 + 5000 =
    // 5100.
    const int totals[5] = { 3, 1, 3, 6, 5100 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(totals[i], menu->m_nTotal[i]) << i;
    Frame();
    std::vector<Drawn> drawn = Drawn_();
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 36, 0, 320 }));
    Tap(); // ignored during the title
    EXPECT_EQ(0, menu->m_nShown[0]);
    for (int i = 0; i < 30 && menu->m_nPhase == CGameMenu_ReportResult::PHASE_TITLE; ++i)
        Frame();
    ASSERT_EQ(CGameMenu_ReportResult::PHASE_COUNT, menu->m_nPhase);
    // Drops the title's quads, so the frame looked for next must come from the counting phase.
    Drawn_();
    Frame();
    drawn = Drawn_();
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 20, 0, 320 }));
}

TEST_F(LevelResultTest, RowsCountUpInTurnWithASeventeenUpdateRest)
{
    CGameMenu_ReportResult* menu = Open();
    ASSERT_NE(nullptr, menu);
    int frames = 0;
    while (menu->m_nShown[0] < 3 && frames < 50) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(3, frames); // one a frame
    int rest = 0;
    // Row 1 has a total of 1, so its first step already leaves 0 and ends the wait.
    while (menu->m_nShown[1] == 0 && rest < 50) {
        Frame();
        ++rest;
    }
    EXPECT_EQ(18, rest); // 17 updates at the total, then the next row's first step
    EXPECT_TRUE(menu->m_bDone[0]);
    // The second row shows its full total by now but is not done until its own rest has passed.
    EXPECT_FALSE(menu->m_bDone[1]);
}

TEST_F(LevelResultTest, TapsFinishOneRowEach)
{
    CGameMenu_ReportResult* menu = Open();
    Tap();
    // A tap jumps to the total and skips the rest, so the next tap goes to the next row.
    EXPECT_EQ(3, menu->m_nShown[0]);
    EXPECT_TRUE(menu->m_bDone[0]);
    EXPECT_FALSE(menu->m_bDone[1]);
    Tap();
    EXPECT_EQ(1, menu->m_nShown[1]);
    EXPECT_FALSE(menu->m_bDone[2]);
    Tap();
    EXPECT_EQ(3, menu->m_nShown[2]);
    EXPECT_EQ(0, Word(SETTING_COINS)); // the transfer has not begun
    Tap();                             // the whole transfer at once
    EXPECT_EQ(0, menu->m_nShown[2]);
    // Each bonus is worth ten coins: the three shown become 30, and the bonus row runs down to 0.
    EXPECT_EQ(30, Word(SETTING_COINS));
    // The last counter is still to come; the transfer takes a step of its own, so it needs the
    // fifth tap.
    EXPECT_FALSE(menu->AllDone());
    Tap();
    EXPECT_EQ(6, menu->m_nShown[3]);
    EXPECT_TRUE(menu->AllDone());
}

TEST_F(LevelResultTest, BonusesTurnIntoCoinsAndFullHundredsIntoLives)
{
    struct Case {
        bool tapped;  // the transfer finished by a tap, or left to run
        int coins, bonuses;
        int coinsAfter, livesAfter;
    };
    // For 95 coins and 2 bonuses, 95 + 20 = 115 leaves 15 coins and one life more, 4 instead of 3.
    // With 25 bonuses the 250 coins give two lives and leave 50.
    const Case cases[] = {
        { false, 95, 2, 15, 4 }, { true, 95, 2, 15, 4 }, { true, 0, 25, 50, 5 }, { false, 40, 0, 40, 3 },
        { false, 90, 1, 0, 4 },  { true, 80, 2, 0, 4 }, // exactly a hundred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tapped ? "tapped " : "run ") << c.coins << " + " << c.bonuses);
        RestartWithRecords();
        // The menu adds both stages, so the second is set to 0 to make the total equal the case's
        // number.
        game->m_pStageResults[0][2] = c.bonuses;
        game->m_pStageResults[1][2] = 0;
        SetWord(SETTING_COINS, c.coins);
        CGameMenu_ReportResult* menu = Open();
        ASSERT_NE(nullptr, menu);
        // Three taps finish the first three counters; the transfer then runs alone or is ended by
        // a fourth tap.
        Tap();
        Tap();
        Tap();
        ASSERT_TRUE(menu->m_bDone[2]);
        if (c.tapped)
            Tap();
        // Flag 3 belongs to the transfer, not to the counter with index 3, whose flag is 4.
        ASSERT_TRUE(RunUntil([&] { return menu->m_bDone[3]; }));
        EXPECT_EQ(c.coinsAfter, Word(SETTING_COINS));
        EXPECT_EQ(c.livesAfter, Word(SETTING_LIVES));
        EXPECT_EQ(0, menu->m_nShown[2]);
        EXPECT_FALSE(menu->m_bDone[4]); // counter 3 comes next
    }
}

TEST_F(LevelResultTest, ACoinFliesToTheCounterForEachBonus)
{
    game->m_pStageResults[0][2] = 1;
    game->m_pStageResults[1][2] = 0;
    CGameMenu_ReportResult* menu = Open();
    Tap();
    Tap();
    Tap();
    // The frame that launches the coin falls inside this wait and is not part of the count below.
    ASSERT_TRUE(RunUntil([&] { return menu->m_bCoinFlying; }));
    EXPECT_TRUE(menu->m_bCoinIcon);
    int frames = 0;
    while (menu->m_bCoinFlying && frames < 50) {
        Frame();
        ++frames;
    }
    // 173 pixels at 14, 14.9, 15.8, ... a frame: gone after the ninth step.
    EXPECT_EQ(9, frames);
}

TEST_F(LevelResultTest, TheExitTapLeadsToTheMiniGameOrTheNextStageAfter300Ms)
{
    for (bool miniGame : { false, true }) {
        SCOPED_TRACE(miniGame ? "mini-game follows" : "next stage");
        RestartWithRecords();
        Objects()->m_bMiniGameBetweenStages = miniGame;
        Objects()->m_pApplication = new CGameObject_Application;
        // Stage 3 and entry 2 are the deferred target; they have to arrive unchanged in the object
        // manager's load request.
        Objects()->m_pApplication->m_nDeferredStage = 3;
        Objects()->m_pApplication->m_nDeferredEntry = 2;
        CGameMenu_ReportResult* menu = Open();
        play->m_bLevelEnd = true; // the session opened the menu for a finished stage
        // Five taps for the five steps: three counters, the transfer and the last counter.
        for (int i = 0; i < 5; ++i)
            Tap();
        ASSERT_TRUE(menu->AllDone());
        // Only once the blink counter has reached half its period.
        ASSERT_TRUE(RunUntil([&] { return menu->m_nBlink == 0; }));
        Down(240, 160);
        Up(240, 160);
        Frame(); // the counter reads 0 when the tap is looked at
        EXPECT_FALSE(menu->m_bWaitToExit);
        // A tap is accepted from this point of the blink on; the one at 0 above had no effect.
        ASSERT_TRUE(RunUntil([&] { return menu->m_nBlink == menu->m_nBlinkPeriod / 2; }));
        Tap();
        ASSERT_TRUE(menu->m_bWaitToExit);
        // The exit parameter records the choice at the tap: 1 for the mini-game, 2 for the next
        // stage.
        EXPECT_EQ(miniGame ? 1 : 2, menu->m_nExitParam);
        // A frame is 60 ms: the tap's own and these three make 240, still short of 300, and the
        // next three pass it.
        Frames(3); // 240 ms
        EXPECT_FALSE(play->m_bStop);
        EXPECT_EQ(0, Objects()->m_bLoadScene);
        Frames(3);
        EXPECT_EQ(miniGame, play->m_bStop);
        if (miniGame) {
            EXPECT_EQ(10u, play->m_nExitCode);
        } else {
            EXPECT_EQ(1, Objects()->m_bLoadScene);
            EXPECT_EQ(3, Objects()->m_nLoadSceneStage);
            EXPECT_EQ(2, Objects()->m_nLoadSceneEntry);
        }
        // Leaving clears the session's result-pending flag, so it happens once.
        EXPECT_FALSE(play->m_bLevelEnd);
        // Both results are cleared by hand, so a second exit by the same menu would set them again
        // and be noticed.
        play->m_bStop = false;
        Objects()->m_bLoadScene = 0;
        Frames(3);
        EXPECT_FALSE(play->m_bStop);
        EXPECT_EQ(0, Objects()->m_bLoadScene);
    }
}

TEST_F(LevelResultTest, WithoutAPendingResultTheExitTapLeadsNowhere)
{
    Objects()->m_pApplication = new CGameObject_Application;
    CGameMenu_ReportResult* menu = Open();
    ASSERT_NE(nullptr, menu);
    ASSERT_FALSE(play->m_bLevelEnd);
    for (int i = 0; i < 5; ++i)
        Tap();
    ASSERT_TRUE(RunUntil([&] { return menu->m_nBlink == menu->m_nBlinkPeriod / 2; }));
    Tap();
    ASSERT_TRUE(menu->m_bWaitToExit);
    // Ten frames are 600 ms, twice the delay, so an exit that was merely late would still show.
    Frames(10);
    EXPECT_FALSE(play->m_bStop);
    EXPECT_EQ(0, Objects()->m_bLoadScene);
}

TEST_F(LevelResultTest, TheLettersStageCountsTheHudsLetters)
{
    game->m_pStageResults[6] = GAME_NEW int[5]{ 1, 1, 9, 1, 0 };
    Objects()->m_nCurrentStage = 6;
    // The HUD comes into being with the session, so the letters are set between that and the
    // opening of the report.
    OpenInLevel(-1);
    play->m_pHUD->m_bLetter[0] = true;
    play->m_pHUD->m_bLetter[2] = true;
    play->EnterGameMenu(GAMEMENU_REPORTRESULT, 0);
    ASSERT_NE(nullptr, Result());
    // The record holds 9 in this column, but the two letters set in the HUD are what counts; the
    // other columns still come from the record.
    EXPECT_EQ(2, Result()->m_nTotal[2]);
    EXPECT_EQ(1, Result()->m_nTotal[0]);
}

TEST_F(LevelResultTest, NumbersAreDrawnInTheDigitFont)
{
    CGameMenu_ReportResult* menu = Open();
    Drawn_();
    // The return value is the x after the last digit: three digits of 12 pixels from 100 on.
    EXPECT_EQ(100 + 36, menu->PaintNumber(305, false, 100, 50, 12));
    // Module (character + 5): '3' 56, '0' 53, '5' 58.
    std::vector<int> widths;
    for (const Drawn& d : Drawn_())
        widths.push_back(d.frame);
    EXPECT_EQ((std::vector<int>{ 56, 53, 58 }), widths);
}

} // namespace
} // namespace levelmenutest
