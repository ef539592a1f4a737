// The dancing game: the demonstration's timing, the sequences, how a turn
// is judged and scored, the levels and their time, the end, and presses
// after the last note of a dance (judged against the records left, never
// read past them).

#include "MiniGameTestWorld.h"

#include "CAchievementManager.h"
#include "CMiniGame_Dancing.h"
#include "SettingBlock.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace minigametest {
namespace {

using D = CMiniGame_Dancing;

class DancingTest : public MiniGameWorld {
protected:
    void SetUp() override
    {
        MiniGameWorld::SetUp();
        CAchievementManager::Destroy();
        // The dance needs no pictures: its frames skip the drawing.
        draw = false;
    }
    void TearDown() override
    {
        CAchievementManager::Destroy();
        MiniGameWorld::TearDown();
    }
    D* OpenDance(bool fromStage = false) { return Open<D>(MINIGAME_TYPE_DANCING, fromStage); }
    /// The centre of a button.
    static int ButtonX(int button) { return 100 + 90 * button; }
    /// A tap on a button: down in the next frame (of dt ms), up in the one after.
    void Press(D* dance, int button, float dt = 1.0f)
    {
        Down(ButtonX(button), 250);
        Frame(dance, dt);
        Up(ButtonX(button), 250);
        Frame(dance, dt);
    }
    /// Frames of 1 ms until the turn clock reaches t.
    void WaitUntilTurnClock(D* dance, int t)
    {
        while (dance->m_nState == D::STATE_TURN && dance->m_nTurnClock < t - 1)
            Frame(dance, 1.0f);
    }
    /// Plays up to the player's turn of the next sequence.
    bool ToTurn(D* dance) { return RunUntil(dance, [&] { return dance->m_nState == D::STATE_TURN; }, 2000, 10.0f); }
    /// The instrument the player has to play next.
    int Expected(D* dance) const { return dance->m_Notes[dance->m_nNoteIndex].instrument; }
};

TEST_F(DancingTest, TheDemonstrationPlaysANoteEveryCadenceAndThePauseFollowsOneCadenceLater)
{
    const struct {
        int level;
        std::vector<int> notes;
        int pause;
    } cases[] = {
        { 0, { 10, 800, 1600, 2400 }, 4000 },
        { 1, { 10, 500, 1000, 1500 }, 2500 },
        { 4, { 10, 800, 1600, 2400, 3200, 4000 }, 5600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        D* dance = OpenDance();
        ASSERT_NE(nullptr, dance);
        dance->m_nLevel = c.level;
        dance->EnterState(D::STATE_NEW_SEQUENCE);
        ASSERT_EQ(D::STATE_DEMONSTRATION, dance->m_nState);
        // The demonstration clock when each note sounds (the first on the
        // first frame, 10 ms in), and when the pause begins.
        std::vector<int> played;
        int pause = -1;
        for (int clock = 10; clock < 8000 && pause < 0; clock += 10) {
            const int before = dance->m_nNoteIndex;
            Frame(dance, 10.0f);
            if (dance->m_nState == D::STATE_DEMONSTRATION && dance->m_nNoteIndex > before)
                played.push_back(clock);
            if (dance->m_nState == D::STATE_PAUSE)
                pause = clock;
        }
        EXPECT_EQ(c.notes, played);
        EXPECT_EQ(c.pause, pause);
        Close();
    }
}

TEST_F(DancingTest, TheFirstTwoLevelsUseEveryInstrumentOnceASequence)
{
    D* dance = OpenDance();
    ASSERT_NE(nullptr, dance);
    for (int sequence = 0; sequence < 20; ++sequence) {
        Advance(777);
        dance->m_nLevel = sequence % 2;
        dance->EnterState(D::STATE_NEW_SEQUENCE);
        std::set<int> instruments;
        for (int k = 0; k < D::NoteCount(dance->m_nLevel); ++k)
            instruments.insert(dance->m_Notes[k].instrument);
        EXPECT_EQ((std::set<int>{ 0, 1, 2, 3 }), instruments);
        // The two notes beyond repeat one of 0 and 1 and one of 2 and 3.
        EXPECT_LE(dance->m_Notes[4].instrument, 1);
        EXPECT_GE(dance->m_Notes[5].instrument, 2);
        // Each note's sound belongs to its instrument.
        for (int k = 0; k < D::MAX_NOTES; ++k) {
            static const int poses[4] = { 3, 2, 1, 4 };
            EXPECT_EQ(poses[dance->m_Notes[k].instrument], CMiniGame_Actor_Thorsk::PoseOfSound(g_DanceSoundID[k]));
        }
    }
}

TEST_F(DancingTest, ATurnScoresByItsLastPressAndFailsWhenTooSlowOrWrong)
{
    // At level 0 a turn lasts at most 5600 ms and is perfect before 3733 ms.
    const struct {
        const char* what;
        int lastPress;
        bool wrongFirst;
        int result;
        int score;
    } cases[] = {
        { "quick", 3732, false, D::RESULT_PERFECT, 30 },
        { "in time", 3733, false, D::RESULT_GOOD, 20 },
        { "late, its wait ending in time", 5000, false, D::RESULT_GOOD, 20 },
        { "too late for its wait to end", 5200, false, D::RESULT_TOO_SLOW, 0 },
        { "nothing pressed", -1, false, D::RESULT_TOO_SLOW, 0 },
        { "a wrong button", 1000, true, D::RESULT_WRONG, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        D* dance = OpenDance();
        ASSERT_NE(nullptr, dance);
        ASSERT_TRUE(ToTurn(dance));
        if (c.wrongFirst) {
            Press(dance, (Expected(dance) + 1) % 4);
        } else if (c.lastPress > 0) {
            for (int k = 0; k < 3; ++k)
                Press(dance, Expected(dance));
            WaitUntilTurnClock(dance, c.lastPress);
            Press(dance, Expected(dance));
            EXPECT_EQ(c.lastPress, (int)dance->m_Notes[3].pressTime);
        }
        RunUntil(dance, [&] { return dance->m_nState == D::STATE_RESULT; }, 6000, 1.0f);
        ASSERT_EQ(D::STATE_RESULT, dance->m_nState);
        EXPECT_EQ(c.result, dance->m_nResult);
        EXPECT_EQ(c.score, dance->m_nScore);
        EXPECT_EQ(c.score > 0, host->m_ScoreAward.active);
        // Two seconds later the next sequence, at the same level.
        int frames = 0;
        while (dance->m_nState == D::STATE_RESULT && frames < 300) {
            Frame(dance, 10.0f);
            ++frames;
        }
        EXPECT_EQ(200, frames);
        EXPECT_EQ(D::STATE_DEMONSTRATION, dance->m_nState);
        EXPECT_EQ(0, dance->m_nLevel);
        Close();
    }
}

TEST_F(DancingTest, AnyButtonSoundsTheNoteTheDancerExpects)
{
    D* dance = OpenDance();
    ASSERT_NE(nullptr, dance);
    ASSERT_TRUE(ToTurn(dance));
    const int expectedPose = CMiniGame_Actor_Thorsk::PoseOfSound(g_DanceSoundID[0]);
    for (int button = 0; button < 4; ++button) {
        if (button == Expected(dance))
            continue;
        dance->m_Dancer.EnterState(-1);
        Press(dance, button);
        EXPECT_EQ(expectedPose, dance->m_Dancer.m_nState);
        break;
    }
}

TEST_F(DancingTest, TheScoreDecidesTheLevelWithTimeOnlyFromTheMenus)
{
    const struct {
        int score;
        int level;
        bool fromStage;
        int timeAdded;
    } cases[] = {
        { 40, 0, false, 0 }, { 50, 1, false, 10000 }, { 50, 1, true, 0 }, { 180, 3, false, 20000 },
        { 399, 5, false, 30000 }, { 400, 0, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << (c.fromStage ? " from a stage" : " from the menus"));
        D* dance = OpenDance(c.fromStage);
        ASSERT_NE(nullptr, dance);
        dance->m_nScore = c.score;
        dance->m_nResult = D::RESULT_WRONG;
        dance->EnterState(D::STATE_RESULT);
        const int before = dance->m_nTimeLeft;
        RunUntil(dance, [&] { return dance->m_nState != D::STATE_RESULT; }, 300, 10.0f);
        // A score of 400 and more keeps the level it is at.
        EXPECT_EQ(c.level, dance->m_nLevel);
        EXPECT_EQ(c.timeAdded, dance->m_nTimeLeft - before + 2000);
        EXPECT_EQ(c.timeAdded > 0, host->m_bLevelUpActive);
        Close();
    }
}

TEST_F(DancingTest, TheTimeRunsOnlyWhileTheDancerOrThePlayerPlays)
{
    D* dance = OpenDance();
    ASSERT_NE(nullptr, dance);
    const struct {
        int state;
        bool runs;
    } cases[] = { { D::STATE_WAITING, false }, { D::STATE_DEMONSTRATION, true }, { D::STATE_PAUSE, false },
                  { D::STATE_TURN, true }, { D::STATE_RESULT, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        dance->m_nState = c.state;
        dance->m_nNoteIndex = 0;
        const int before = dance->m_nTimeLeft;
        dance->Update(10.5f);
        EXPECT_EQ(c.runs ? before - 10 : before, dance->m_nTimeLeft);
    }
}

TEST_F(DancingTest, TimeUpEndsTheGameAndTheLastLevelCompletesItsAchievement)
{
    for (int level : { 2, 5 }) {
        SCOPED_TRACE(level);
        D* dance = OpenDance();
        ASSERT_NE(nullptr, dance);
        dance->m_nLevel = level;
        dance->m_nScore = 350;
        dance->m_nTimeLeft = 20;
        dance->EnterState(D::STATE_TURN);
        Frame(dance, 30.0f);
        EXPECT_EQ(level == 5 ? D::STATE_TIME_UP_LAST : D::STATE_TIME_UP, dance->m_nState);
        EXPECT_EQ(0, dance->m_nTimeLeft);
        EXPECT_EQ(level, host->m_Report.level);
        EXPECT_EQ(6, host->m_Report.levelCount);
        EXPECT_EQ(35, host->m_Report.coins);
        EXPECT_EQ(level == 5, game->m_Setting[SETTING_ACHIEVEMENTS_EX + 15 - 14] == 1);
        int frames = 0;
        while (!dance->IsGameOver() && frames < 200) {
            Frame(dance, 30.0f);
            ++frames;
        }
        EXPECT_EQ(3030 / 30, frames);
        Close();
    }
}

// A press in the wait after the last note of a dance is judged against the
// next of the six records of the sequence: a wrong one fails the turn and a
// right one waits on. Once the six records are used (at once in a six-note
// dance) a press is ignored, and nothing is read past them.
TEST_F(DancingTest, APressAfterTheLastNoteIsJudgedAgainstTheRecordsLeft)
{
    const struct {
        int level;
        int rightExtras; ///< right presses after the last note
        bool thenWrong;  ///< then one wrong press
        int result;
        int score;
    } cases[] = {
        { 0, 0, true, D::RESULT_WRONG, 0 },    { 0, 1, true, D::RESULT_WRONG, 0 },
        { 0, 2, false, D::RESULT_PERFECT, 30 }, { 2, 0, true, D::RESULT_WRONG, 0 },
        { 2, 1, false, D::RESULT_PERFECT, 30 }, { 4, 0, false, D::RESULT_PERFECT, 30 },
        { 5, 0, false, D::RESULT_PERFECT, 30 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.rightExtras << " right extra presses"
                                        << (c.thenWrong ? " and a wrong one" : ""));
        D* dance = OpenDance();
        ASSERT_NE(nullptr, dance);
        dance->m_nLevel = c.level;
        dance->EnterState(D::STATE_NEW_SEQUENCE);
        ASSERT_TRUE(ToTurn(dance));
        const int notes = D::NoteCount(c.level);
        for (int k = 0; k < notes + c.rightExtras; ++k)
            Press(dance, Expected(dance), 10.0f);
        EXPECT_EQ(notes + c.rightExtras, dance->m_nNoteIndex);
        if (c.thenWrong) {
            Press(dance, (Expected(dance) + 1) % 4, 10.0f);
        } else {
            ASSERT_EQ(D::MAX_NOTES, dance->m_nNoteIndex);
            // Every button in turn once no record is left.
            for (int button = 0; button < 4; ++button)
                Press(dance, button, 10.0f);
            EXPECT_EQ(D::MAX_NOTES, dance->m_nNoteIndex);
            EXPECT_EQ(D::STATE_TURN, dance->m_nState);
        }
        RunUntil(dance, [&] { return dance->m_nState == D::STATE_RESULT; }, 100, 10.0f);
        EXPECT_EQ(D::STATE_RESULT, dance->m_nState);
        EXPECT_EQ(c.result, dance->m_nResult);
        EXPECT_EQ(c.score, dance->m_nScore);
        Close();
    }
}

} // namespace
} // namespace minigametest
