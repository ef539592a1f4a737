/*
 * Follows the game over menu inside a level, from its fading message to the yes or no question and
 * the effect of either answer. Opening it writes the status save, and frames of play time then
 * move it from the message phase to the question phase. Yes asks the object manager to load the
 * level again, while No stops play. The tests that answer go through OpenAtQuestion, as taps
 * during the message are ignored.
 */
#include "LevelMenuSupport.h"

#include "CGameMenu_GameOver.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace levelmenutest {
namespace {

const int kYes[2] = { 160, 190 };
const int kNo[2] = { 330, 190 };

class GameOverTest : public LevelMenuTest {
protected:
    // Gives null when no menu is open or another kind is, which the callers use as their check.
    CGameMenu_GameOver* GameOver() const { return dynamic_cast<CGameMenu_GameOver*>(Menu()); }
    /// Opens the menu and runs the two seconds of the message.
    CGameMenu_GameOver* OpenAtQuestion()
    {
        OpenInLevel(GAMEMENU_GAMEOVER);
        CGameMenu_GameOver* menu = GameOver();
        // The bound of 100 frames keeps a menu that never reaches the question from hanging the
        // test; the expectation below then fails instead.
        for (int i = 0; i < 100 && menu && menu->m_nPhase != CGameMenu_GameOver::PHASE_QUESTION; ++i)
            Frame();
        EXPECT_EQ(CGameMenu_GameOver::PHASE_QUESTION, menu ? menu->m_nPhase : -1);
        return menu;
    }
};

TEST_F(GameOverTest, TheMessageFadesInAndOutOverTwoSeconds)
{
    // The alpha rises to 255 at 1000 ms and falls again, with fractions cut off: 250 ms gives 255
    // * 250 / 1000 = 63.75, so 63.
    const int cases[][2] = { { 0, 0 }, { 500, 127 }, { 1000, 255 }, { 1500, 127 }, { 1999, 0 }, { 250, 63 } };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], CGameMenu_GameOver::MessageAlpha(c[0])) << c[0];
}

TEST_F(GameOverTest, WritesTheStatusSaveAndAsksAfterTwoSecondsOfPlayTime)
{
    // A file left by an earlier run would make the existence check pass without a write.
    std::filesystem::remove("thorskstatus.sav");
    OpenInLevel(GAMEMENU_GAMEOVER);
    CGameMenu_GameOver* menu = GameOver();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(std::filesystem::exists("thorskstatus.sav"));
    // Written with the level-entry flag (int at 216): a continue restarts the level.
    std::ifstream file("thorskstatus.sav", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 220u);
    EXPECT_EQ(1, bytes[216] | bytes[217] << 8 | bytes[218] << 16 | bytes[219] << 24);
    // 60 ms frames: the question comes with the 34th (2040 ms); taps before it do nothing.
    for (int i = 0; i < 33; ++i) {
        // The taps hit No on purpose: if one counted, play would be stopped.
        Down(kNo[0], kNo[1]);
        Up(kNo[0], kNo[1]);
        Frame();
    }
    EXPECT_EQ(CGameMenu_GameOver::PHASE_MESSAGE, menu->m_nPhase);
    EXPECT_EQ(1980, menu->m_nElapsed);
    EXPECT_FALSE(play->m_bStop);
    Frame();
    EXPECT_EQ(CGameMenu_GameOver::PHASE_QUESTION, menu->m_nPhase);
    Frame();
    const std::vector<Drawn> drawn = Drawn_();
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 46, -260, 230 }));
    EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), Drawn{ 46, -90, 230 }));
}

TEST_F(GameOverTest, YesContinuesTheLevelWithFreshLivesForTheDifficulty)
{
    // Pairs of difficulty and lives. The out of range 7 gets 2 lives, the same as difficulty 2.
    const int cases[][2] = { { 0, 5 }, { 1, 4 }, { 2, 2 }, { 7, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Restart();
        SetWord(SETTING_DIFFICULTY, c[0]);
        Objects()->m_EntryStatus[1] = 42; // coins at the level's entry
        Objects()->m_EntryStatus[5] = 9;  // the level's entry stage
        // Differs from the 42 of the entry, so the 0 expected later shows that Yes keeps neither
        // count.
        SetWord(SETTING_COINS, 77);
        CGameMenu_GameOver* menu = OpenAtQuestion();
        ASSERT_NE(nullptr, menu);
        Down(kYes[0], kYes[1]);
        Frame();
        EXPECT_EQ(8, menu->m_nYesFont);
        Up(kYes[0], kYes[1]);
        Frame();
        EXPECT_EQ(nullptr, Menu()); // closed by the stage
        EXPECT_EQ(c[1], Word(SETTING_LIVES));
        EXPECT_EQ(0, Word(SETTING_COINS));
        EXPECT_EQ(100, Word(SETTING_CONTINUE_VALUE));
        EXPECT_EQ(1, Objects()->m_bLoadScene);
        // The stage comes from entry status 5, set to 9 above.
        EXPECT_EQ(9, Objects()->m_nLoadSceneStage);
        EXPECT_EQ(0, Objects()->m_nLoadSceneEntry);
        EXPECT_FALSE(play->m_bStop);
    }
}

TEST_F(GameOverTest, NoReturnsToTheTitle)
{
    Objects()->m_EntryStatus[1] = 42;
    // Starts away from 0 so that the reset by No can be seen.
    game->m_nStatusBarMode = 2;
    CGameMenu_GameOver* menu = OpenAtQuestion();
    Down(kYes[0], kYes[1]);
    Frame();
    Move(kNo[0], kNo[1]); // the pressed look follows the finger
    Frame();
    EXPECT_EQ(7, menu->m_nYesFont);
    EXPECT_EQ(8, menu->m_nNoFont);
    // The press began on Yes, but the place where the finger lifts decides: play stops and no
    // scene load is requested.
    Up(kNo[0], kNo[1]);
    Frame();
    EXPECT_TRUE(play->m_bStop);
    EXPECT_EQ(1u, play->m_nExitCode);
    EXPECT_EQ(42, Word(SETTING_COINS)); // the entry snapshot was restored
    EXPECT_EQ(0, game->m_nStatusBarMode);
    EXPECT_EQ(0, Objects()->m_bLoadScene);
}

} // namespace
} // namespace levelmenutest
