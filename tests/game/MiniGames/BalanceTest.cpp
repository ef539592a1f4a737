// The balance game: the ride's swing by level, the rider's balance under
// kicks, keys and tilts, when he is thrown, and how a game ends and scores.

#include "MiniGameTestWorld.h"

#include "CMiniGame_Cowboy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace minigametest {
namespace {

// Works on the ride and its rider directly: most tests set the angle, balance, state or time by
// hand, run one or more updates and compare the result with the rule's own formula.
class BalanceTest : public MiniGameWorld {
protected:
    void SetUp() override
    {
        MiniGameWorld::SetUp();
        // The ride's rules need no pictures: its frames skip the drawing.
        draw = false;
    }
    // The ride comes back with its rider still waiting. That lasts 3.2 s, so tests that need him
    // riding either run frames until then or set his state themselves.
    CMiniGame_Cowboy* OpenRide(bool fromStage = false)
    {
        CMiniGame_Cowboy* ride = Open<CMiniGame_Cowboy>(MINIGAME_TYPE_COWBOY, fromStage);
        return ride;
    }
    // Writes the one orientation value that the tests steer with. It stays until the next call, so
    // tests in which a tilt would matter set it first, even to 0.
    void Tilt(double y) { game->m_pDevice->m_dOriented[1] = y; }
};

TEST_F(BalanceTest, TheSwingGrowsWithTheLevelsFactors)
{
    // Amplitude 0.2 A each side; a quarter swing takes 20 / B frames.
    const struct {
        float a, b;
        float amplitude;
        float halfSwingFrames;
    } cases[] = {
        { 1.0f, 1.0f, 0.2f, 40.0f },
        { 1.3f, 1.0f, 0.26f, 40.0f },
        { 3.0f, 3.0f, 0.6f, 13.3f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.a << ", B " << c.b);
        CMiniGame_Cowboy* ride = OpenRide();
        ASSERT_NE(nullptr, ride);
        // The rider waits: the swing runs alone with the factors it is given.
        ride->m_fA = c.a;
        ride->m_fB = c.b;
        // The swing starts in the middle with a small push and has to build up to its amplitude by
        // itself.
        ride->m_fTheta = 0.0f;
        ride->m_fOmega = 0.001f;
        float peak = 0.0f;
        std::vector<int> crossings;
        for (int frame = 0; frame < 200; ++frame) {
            const float before = ride->m_fTheta;
            // 200 updates of 1 ms stay far inside the rider's 3.2 s wait, so no level rule changes
            // the two factors meanwhile. The swing is measured in updates here, not in time.
            ride->Update(1.0f);
            // Zero counts as the positive side, so a step that lands exactly on it gives one
            // crossing, not two.
            if ((before >= 0) != (ride->m_fTheta >= 0))
                crossings.push_back(frame);
            // The first updates still carry the start values set above, so the peak is taken after
            // them.
            if (frame > 50)
                peak = std::max(peak, std::fabs(ride->m_fTheta));
        }
        // The steps overshoot the smooth swing by up to one step.
        EXPECT_NEAR(c.amplitude, peak, c.amplitude * 0.17f);
        ASSERT_GE(crossings.size(), 4u);
        // The first crossing is left out as part of the start. From the second to the last of n
        // crossings there are n - 2 half swings: with four, about 40 updates apart, 80 / 2 = 40.
        const float half = float(crossings.back() - crossings[1]) / float(crossings.size() - 2);
        EXPECT_NEAR(c.halfSwingFrames, half, 1.5f);
        EXPECT_EQ(CMiniGame_Actor_Hero::STATE_WAITING, ride->m_pHero->m_nState);
        Close();
    }
}

TEST_F(BalanceTest, TheRiderStaysOnUpToTheEdgesOfHisBalance)
{
    const struct {
        float balance;
        int state;
    } cases[] = {
        { 107.0f, CMiniGame_Actor_Hero::STATE_RIDING },
        { 107.01f, CMiniGame_Actor_Hero::STATE_FALL_POSITIVE },
        { -82.0f, CMiniGame_Actor_Hero::STATE_RIDING },
        { -82.01f, CMiniGame_Actor_Hero::STATE_FALL_NEGATIVE },
        { 0.0f, CMiniGame_Actor_Hero::STATE_RIDING },
    };
    CMiniGame_Cowboy* ride = OpenRide();
    ASSERT_NE(nullptr, ride);
    // With no tilt, no key and an angle of 0, the update adds nothing to the balance, so the value
    // compared with the edges is the one from the table.
    Tilt(0.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        CMiniGame_Actor_Hero* rider = ride->m_pHero;
        // A fall changes the state, so each case has to put him back in the saddle.
        rider->m_nState = CMiniGame_Actor_Hero::STATE_RIDING;
        rider->m_fTheta = 0.0f;
        rider->m_fBalance = c.balance;
        rider->Update(30.0f);
        EXPECT_EQ(c.state, rider->m_nState);
    }
}

TEST_F(BalanceTest, KeysAndTiltsMoveTheBalanceAgainstTheRide)
{
    // With this angle key 11 gives 10 - 0.4 = 9.6 and key 12 gives -10.4; a tilt of -0.5 gives 10
    // - 0.2 = 9.8. Key 11 and a tilt of 0.5 add up to 9.6 - 10.2 = -0.6. Tilts of 0.2 either way
    // do nothing.
    const float theta = 0.1f;
    const struct {
        int key;
        double tilt;
        float change;
    } cases[] = {
        { 0, 0.0, 0.0f },
        { 0, 0.2, 0.0f },
        { 0, -0.2, 0.0f },
        { 11, 0.0, 10.0f - 4 * theta },
        { 12, 0.0, -(4 * theta + 10.0f) },
        { 0, -0.5, 20 * 0.5f - 2 * theta },
        { 0, 0.5, -(20 * 0.5f + 2 * theta) },
        { 11, 0.5, 10.0f - 4 * theta - (20 * 0.5f + 2 * theta) },
    };
    CMiniGame_Cowboy* ride = OpenRide();
    ASSERT_NE(nullptr, ride);
    CMiniGame_Actor_Hero* rider = ride->m_pHero;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << ", tilt " << c.tilt);
        if (c.key)
            game->m_pPad->KeyClick(c.key, true);
        Tilt(c.tilt);
        rider->m_nState = CMiniGame_Actor_Hero::STATE_RIDING;
        rider->m_fTheta = theta;
        rider->m_fBalance = 0.0f;
        rider->Update(30.0f);
        EXPECT_NEAR(c.change, rider->m_fBalance, 1e-4f);
        // The key would otherwise still be down in the next case.
        if (c.key)
            game->m_pPad->KeyClick(c.key, false);
    }
}

TEST_F(BalanceTest, WithTheDeviceLevelAndNoKeysTheBalanceOnlyFollowsTheKicks)
{
    CMiniGame_Cowboy* ride = OpenRide();
    ASSERT_NE(nullptr, ride);
    // Below the 0.2 that already has no effect, so the device counts as level without being at
    // exactly 0.
    Tilt(0.1);
    ASSERT_TRUE(RunUntil(ride, [&] { return ride->m_pHero->m_nState == CMiniGame_Actor_Hero::STATE_RIDING; }, 200));
    int kicked = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const float before = ride->m_pHero->m_fBalance;
        Frame(ride);
        // The kicks may throw him before the 60 frames are over. That frame is not compared, but
        // the count at the end still asks for more than 50 ridden ones.
        if (ride->m_pHero->m_nState != CMiniGame_Actor_Hero::STATE_RIDING)
            break;
        // The kick is subtracted. At an angle of 0.1 its size lies between 0.6 and 1.2.
        EXPECT_FLOAT_EQ(before - ride->m_pHero->m_fKick, ride->m_pHero->m_fBalance);
        kicked += ride->m_pHero->m_fKick != 0.0f;
        // Kicks are 6 to 12 times the ride's angle (at B = 1).
        const float ratio = std::fabs(ride->m_pHero->m_fKick / ride->m_fTheta);
        EXPECT_GE(ratio, 6.0f - 1e-3f);
        EXPECT_LE(ratio, 12.0f + 1e-3f);
    }
    EXPECT_GT(kicked, 50);
}

TEST_F(BalanceTest, ALevelSurvivedEntersTheNextFromTheMenusButEndsTheGameFromAStage)
{
    for (bool fromStage : { false, true }) {
        SCOPED_TRACE(fromStage ? "from a stage" : "from the menus");
        CMiniGame_Cowboy* ride = OpenRide(fromStage);
        ASSERT_NE(nullptr, ride);
        Tilt(0.0);
        // The rider is kept centred: he stays on for the whole level.
        int frames = 0;
        while (!ride->m_bGameOver && ride->m_nLevel == 0 && frames < 2000) {
            // Put back before every frame, so the kicks cannot add up to a fall.
            ride->m_pHero->m_fBalance = 0.0f;
            Frame(ride);
            ++frames;
        }
        // 3.2 s of waiting, then the level's 30 s.
        EXPECT_NEAR(33200 / 30, frames, 3);
        if (fromStage) {
            EXPECT_TRUE(ride->m_bGameOver);
            EXPECT_EQ(0, ride->m_nLevel);
            int questions = 0;
            // Asking counts: IsGameOver answers no 40 times before it says yes, so the loop ends
            // with 40.
            while (!ride->IsGameOver() && questions < 100)
                ++questions;
            EXPECT_EQ(40, questions);
            EXPECT_EQ(0, host->m_Report.level);
            EXPECT_EQ(7, host->m_Report.levelCount);
            EXPECT_EQ(0, host->m_Report.coins);
        } else {
            EXPECT_FALSE(ride->m_bGameOver);
            EXPECT_EQ(1, ride->m_nLevel);
            EXPECT_EQ(CMiniGame_Actor_Hero::STATE_BETWEEN_LEVELS, ride->m_pHero->m_nState);
            EXPECT_TRUE(host->m_bLevelUpActive);
            EXPECT_FLOAT_EQ(35000.0f, ride->m_fTimeLeft);
            EXPECT_FLOAT_EQ(1.3f, ride->m_fA);
            // A second between levels, then he rides on.
            EXPECT_TRUE(RunUntil(ride, [&] { return ride->m_pHero->m_nState == CMiniGame_Actor_Hero::STATE_RIDING; }, 40));
        }
        Close();
    }
}

TEST_F(BalanceTest, TheRideGrowsWilderInTheSecondHalfAndAgainInTheLastQuarter)
{
    const struct {
        float timeLeft;
        float factor;
        bool cheering;
    } cases[] = {
        { 20000, 1.0f, false }, { 14000, 1.2f, true }, { 7000, 1.5f, true },
    };
    CMiniGame_Cowboy* ride = OpenRide();
    ASSERT_NE(nullptr, ride);
    ride->EnterLevel(2);
    // Set by hand, so that the second between levels does not have to run out first.
    ride->m_pHero->m_nState = CMiniGame_Actor_Hero::STATE_RIDING;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        // The update takes off 30 ms, so the rule sees exactly the time in the table.
        ride->m_fTimeLeft = c.timeLeft + 30.0f;
        ride->m_pHero->m_bCheer = false;
        // Both factors go back to the level's own, 1.3 at level 2. The cases then give 1.3, 1.56
        // and 1.95 without building on each other.
        ride->m_fA = ride->m_fA0;
        ride->m_fB = ride->m_fB0;
        ride->UpdateLevel(30.0f);
        EXPECT_FLOAT_EQ(1.3f * c.factor, ride->m_fA);
        EXPECT_FLOAT_EQ(1.3f * c.factor, ride->m_fB);
        EXPECT_EQ(c.cheering, ride->m_pHero->m_bCheer);
    }
}

TEST_F(BalanceTest, AThrownRiderEndsTheGameWithTenPointsALevel)
{
    CMiniGame_Cowboy* ride = OpenRide();
    ASSERT_NE(nullptr, ride);
    ride->EnterLevel(3);
    ride->m_pHero->m_nState = CMiniGame_Actor_Hero::STATE_RIDING;
    // Far enough over the edge of 107 that one frame's kick cannot bring him back.
    ride->m_pHero->m_fBalance = 200.0f;
    Frame(ride);
    EXPECT_EQ(CMiniGame_Actor_Hero::STATE_FALL_POSITIVE, ride->m_pHero->m_nState);
    // The fall plays out, then the rider lies down and the result follows 40 questions later.
    ASSERT_TRUE(RunUntil(ride, [&] { return ride->m_bGameOver != 0; }, 200));
    EXPECT_EQ(CMiniGame_Actor_Hero::STATE_DOWN, ride->m_pHero->m_nState);
    // The 40 refusals are used up here one by one, so the next question is the first to get a yes.
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(ride->IsGameOver());
    EXPECT_TRUE(ride->IsGameOver());
    EXPECT_EQ(3, host->m_Report.level);
    // Ten for each level reached: 3 * 10 = 30, while a ride that ends on level 0 earns nothing.
    EXPECT_EQ(30, host->m_Report.coins);
}

} // namespace
} // namespace minigametest
