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

TEST_F(ArcheryTest, TheArrowLeavesTowardsWhereTheFingerIsLifted)
{
    // The launch direction of a drag from the bow that moves to moveX and
    // is lifted at (liftX, liftRow), its last move and its lift in frames of their own.
    auto launch = [&](int moveX, int liftX, int liftRow) {
        A* range = OpenRange();
        EXPECT_NE(nullptr, range);
        if (!range)
            return zoz::core::vector3df();
        Down(240, 250);
        Frame(range);
        Move(moveX, 290);
        Frame(range);
        Up(liftX, liftRow);
        Frame(range);
        EXPECT_EQ(1, range->m_nShots);
        const zoz::core::vector3df direction = range->m_vLaunchDir;
        Close();
        return direction;
    };
    const zoz::core::vector3df straight = launch(240, 240, 290);
    const zoz::core::vector3df aside300 = launch(300, 300, 290);
    const zoz::core::vector3df aside180 = launch(180, 180, 290);
    // Drags aside turn the shot to either side.
    EXPECT_LT((aside300.X - straight.X) * (aside180.X - straight.X), -0.001f);
    const struct {
        const char* what;
        int moveX, liftX, liftRow;
        zoz::core::vector3df expected;
    } cases[] = {
        { "lifted to the right of the last move", 240, 300, 290, aside300 },
        { "lifted to the left of the last move", 240, 180, 290, aside180 },
        { "lifted back where the drag began", 300, 240, 290, straight },
        // Lifted in front of the bow, the finger no longer aims: the last move holds.
        { "lifted in front of the bow", 300, 240, 205, aside300 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const zoz::core::vector3df direction = launch(c.moveX, c.liftX, c.liftRow);
        EXPECT_FLOAT_EQ(c.expected.X, direction.X);
        EXPECT_FLOAT_EQ(c.expected.Z, direction.Z);
    }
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
        Close();
    }
}

TEST_F(ArcheryTest, FiftyPointsOpenTheNextLevelWithMoreTimeOnlyFromTheMenus)
{
    const struct {
        int level;
        bool fromStage;
        int next;         ///< the level after 50 points
        int added;        ///< ms added, shown in seconds by the time award
        int depth, speed; ///< the next level's target
    } cases[] = {
        { 0, false, 1, 10000, 0, 20 },    { 0, true, 1, 0, 0, 20 },         { 2, false, 3, 20000, -200, 20 },
        { 3, true, 4, 0, -400, 10 },      { 5, false, 6, 20000, -600, 10 },
        // The last level opens no other: its points only count.
        { 6, false, 6, 0, -600, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.fromStage ? " from a stage" : " from the menus"));
        A* range = OpenRange(c.fromStage);
        ASSERT_NE(nullptr, range);
        if (c.level > 0) {
            range->EnterLevel(c.level);
            ASSERT_TRUE(RunUntil(range, [&] { return range->m_nState == A::STATE_READY; }, 40));
        }
        const float before = range->m_fTimeLeft;
        range->m_nLevelPoints = 50;
        Frame(range);
        EXPECT_EQ(c.next, range->m_nLevel);
        const bool rises = c.next != c.level;
        EXPECT_EQ(rises ? A::STATE_TRANSITION : A::STATE_READY, range->m_nState);
        if (rises) {
            EXPECT_FLOAT_EQ((float)(int)before + c.added, range->m_fTimeLeft);
            EXPECT_EQ(0, range->m_nLevelPoints);
        } else {
            EXPECT_FLOAT_EQ(before - 30.0f, range->m_fTimeLeft);
        }
        EXPECT_EQ(c.depth, range->m_nTargetZ);
        EXPECT_EQ(c.speed, range->m_nTargetSpeed);
        EXPECT_EQ(c.added > 0, host->m_bLevelUpActive);
        EXPECT_EQ(c.added > 0, host->m_TimeAward.active);
        if (c.added > 0) {
            EXPECT_EQ(c.added / 1000, host->m_TimeAward.value);
            EXPECT_EQ(zoz::core::vector3df(30, 270, 0), host->m_TimeAward.start);
        }
        // A second's pause, in which the time stands, then the next arrow.
        EXPECT_TRUE(RunUntil(range, [&] { return range->m_nState == A::STATE_READY; }, 40));
        Close();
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
        Close();
    }
}

} // namespace
} // namespace minigametest
