// The archery game: which touches draw the bow, how far and high a draw
// shoots, what a hit scores by its distance from the centre, levels and
// their time, and the end.

#include "MiniGameTestWorld.h"

#include "CAchievementManager.h"
#include "CMiniGame_Archery.h"
#include "SettingBlock.h"

#include <gtest/gtest.h>

namespace minigametest {
namespace {

using A = CMiniGame_Archery;

class ArcheryTest : public MiniGameWorld {
protected:
    void SetUp() override
    {
        MiniGameWorld::SetUp();
        CAchievementManager::Destroy();
    }
    void TearDown() override
    {
        CAchievementManager::Destroy();
        MiniGameWorld::TearDown();
    }
    /// A game past its 3.2 s wait, its camera where its first frame puts it.
    A* OpenRange(bool fromStage = false)
    {
        A* range = Open<A>(MINIGAME_TYPE_ARCHERY, fromStage);
        if (!range)
            return nullptr;
        range->Render();
        RunUntil(range, [&] { return range->m_nState == A::STATE_READY; }, 200);
        return range;
    }
    /// A drag from the bow down to a row of the screen, and the lift.
    void Draw(A* range, int fromY, int toY)
    {
        Down(240, fromY);
        Frame(range);
        Move(240, toY);
        Frame(range);
        Up(240, toY);
        Frame(range);
    }
};

TEST_F(ArcheryTest, AHitScoresByItsDistanceFromTheCentre)
{
    const struct {
        float distance;
        int points;
    } cases[] = { { 0, 20 }, { 59.9f, 20 }, { 60, 10 }, { 139.9f, 10 }, { 140, 5 }, { 199.9f, 5 }, { 200, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(c.points, A::HitPoints(c.distance)) << c.distance;
}

TEST_F(ArcheryTest, AStrongerDrawShootsFasterAndHigher)
{
    const struct {
        float draw, speed, elevation;
    } cases[] = { { 100, 50, 0.1939f }, { 250, 125, 0.2230f }, { 400, 200, 0.2521f } };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.speed, A::LaunchSpeed(c.draw));
        EXPECT_NEAR(c.elevation, A::LaunchElevation(c.draw), 1e-4f);
    }
}

TEST_F(ArcheryTest, OnlyADragInTheLowerScreenBehindTheBowDrawsIt)
{
    A* range = OpenRange();
    ASSERT_NE(nullptr, range);
    ASSERT_EQ(A::STATE_READY, range->m_nState);
    // In the upper 200 rows no touch aims; just below them the point on the
    // bow's plane still lies in front of the bow.
    for (int row : { 120, 199, 205 }) {
        SCOPED_TRACE(row);
        Draw(range, row, row);
        EXPECT_EQ(A::STATE_READY, range->m_nState);
        EXPECT_EQ(0, range->m_nShots);
    }
    // Further down the finger pulls the nock back: the bow draws, and the
    // lift lets the arrow go.
    Down(240, 250);
    Frame(range);
    EXPECT_EQ(A::STATE_DRAWING, range->m_nState);
    Move(240, 300);
    Frame(range);
    EXPECT_GT(range->m_fDraw, 250.0f);
    Up(240, 300);
    Frame(range);
    EXPECT_EQ(1, range->m_nShots);
    EXPECT_NEAR(range->m_fDraw, range->m_fReleaseDraw, 100.0f);
    // The string springs back a hundred a frame, then the arrow flies.
    EXPECT_TRUE(RunUntil(range, [&] { return range->m_nState == A::STATE_FLIGHT; }, 4));
}

TEST_F(ArcheryTest, ADrawToARowScoresWhatItsPathMeetsOnTheTarget)
{
    // The target stands still at the centre of the range; the arrow's path
    // for a draw to each row meets its plane this high (an independent
    // model of the camera, the draw and the flight): low, in each ring, high.
    const struct {
        int row;
        int points;
    } cases[] = { { 262, 0 }, { 272, 5 }, { 276, 10 }, { 285, 20 }, { 300, 10 }, { 310, 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        A* range = OpenRange();
        ASSERT_NE(nullptr, range);
        range->m_nTargetSpeed = 0;
        range->m_pTarget->m_vPosition.X = 0;
        Draw(range, 250, c.row);
        ASSERT_TRUE(RunUntil(range, [&] { return range->m_nState == A::STATE_HIT || range->m_nState == A::STATE_READY; }, 60));
        EXPECT_EQ(c.points, range->m_nScore);
        EXPECT_EQ(c.points > 0 ? 1 : 0, range->m_nHits);
        if (c.points) {
            // The arrow sticks in the target, then the next one is ready half a second later.
            EXPECT_EQ(A::STATE_HIT, range->m_nState);
            EXPECT_TRUE(RunUntil(range, [&] { return range->m_nState == A::STATE_READY; }, 20));
        }
        game->m_pMiniGame = nullptr;
        delete host;
        host = nullptr;
    }
}

TEST_F(ArcheryTest, FiftyPointsOpenTheNextLevelWithMoreTimeOnlyFromTheMenus)
{
    const struct {
        bool fromStage;
        float added;
    } cases[] = { { false, 10000 }, { true, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromStage ? "from a stage" : "from the menus");
        A* range = OpenRange(c.fromStage);
        ASSERT_NE(nullptr, range);
        const float before = range->m_fTimeLeft;
        range->m_nLevelPoints = 50;
        Frame(range);
        EXPECT_EQ(1, range->m_nLevel);
        EXPECT_EQ(A::STATE_TRANSITION, range->m_nState);
        EXPECT_FLOAT_EQ((float)(int)before + c.added, range->m_fTimeLeft);
        EXPECT_EQ(0, range->m_nLevelPoints);
        EXPECT_EQ(20, range->m_nTargetSpeed);
        EXPECT_EQ(!c.fromStage, host->m_bLevelUpActive);
        EXPECT_EQ(!c.fromStage, host->m_TimeAward.active);
        // A second's pause, in which the time stands, then the next arrow.
        EXPECT_TRUE(RunUntil(range, [&] { return range->m_nState == A::STATE_READY; }, 40));
        game->m_pMiniGame = nullptr;
        delete host;
        host = nullptr;
    }
}

TEST_F(ArcheryTest, TheTimeRunningOutEndsTheGameAndTheLastLevelCompletesItsAchievement)
{
    for (int level : { 2, 6 }) {
        SCOPED_TRACE(level);
        A* range = OpenRange();
        ASSERT_NE(nullptr, range);
        range->EnterLevel(level);
        range->m_nState = A::STATE_READY;
        range->m_nScore = 85;
        range->m_fTimeLeft = 100.0f;
        RunUntil(range, [&] { return range->m_bGameOver != 0; }, 10);
        ASSERT_TRUE(range->m_bGameOver);
        EXPECT_EQ(level, host->m_Report.level);
        EXPECT_EQ(7, host->m_Report.levelCount);
        EXPECT_EQ(8, host->m_Report.coins);
        EXPECT_EQ(level == 6, game->m_Setting[SETTING_ACHIEVEMENTS_EX + 16 - 14] == 1);
        int questions = 1;
        while (!range->IsGameOver() && questions < 100)
            ++questions;
        EXPECT_EQ(40, questions);
        game->m_pMiniGame = nullptr;
        delete host;
        host = nullptr;
    }
}

} // namespace
} // namespace minigametest
