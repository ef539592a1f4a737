/*
 * Checks what unlocking an achievement leaves behind: a flag in the game's settings block, a
 * trophy in the online layer's file and a notice on the HUD. Calls go to the one
 * CAchievementManager, either directly by number or through event counters that unlock at
 * thresholds. Settings are compared as a whole block with one made by SettingsSaveBuilder, so a
 * write to a wrong byte fails as well. The fixture makes the game before the manager, which keeps
 * a pointer to it, and takes them down in the opposite order.
 */
#include "CAchievementManager.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CVendrel.h"
#include "VDRServices.h"
#include "HUD.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "SettingsSaveBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

using fixtures::SettingsSaveBuilder;

namespace {

class AchievementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.reset(new CGame);
        play = GAME_NEW CGamePlay;
        play->m_pHUD = GAME_NEW HUD;
        game->m_pGamePlay = play;
        manager = CAchievementManager::GetInstance();
        // The trophies go to the online layer's "trophy.sav" in a folder of the test's own.
        char pattern[] = "/tmp/thorsk-achievements-XXXXXX";
        // mkdtemp fills in the pattern in place and returns null on failure; documents is then
        // empty, and TearDown removes nothing.
        const char* made = mkdtemp(pattern);
        documents = made ? made : "";
        vendrel::VDRSetSavePath(documents.c_str());
    }
    void TearDown() override
    {
        CAchievementManager::Destroy();
        game.reset();
        // The save path outlives the test, so it is turned away from the folder that is deleted
        // next.
        vendrel::VDRSetSavePath("./");
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        if (!documents.empty())
            std::filesystem::remove_all(documents, ignored);
    }

    /// The trophies recorded in the online layer's file, unbound to an account.
    static std::vector<int> earned()
    {
        // The caller owns the array that LoadTrophyData returns. A null result counts as no
        // trophies, and the numbers come out in rising order, which the vector comparisons rely
        // on.
        std::vector<int> out;
        std::unique_ptr<char[]> flags(CVendrel::LoadTrophyData(-1));
        for (int i = 0; flags && i < vendrel::kTrophyFlags; ++i)
            if (flags[size_t(i)])
                out.push_back(i);
        return out;
    }

    std::vector<uint8_t> block() const { return std::vector<uint8_t>(game->m_Setting, game->m_Setting + 420); }
    HUD* hud() { return play->m_pHUD; }

    std::unique_ptr<CGame> game;
    CGamePlay* play = nullptr;
    CAchievementManager* manager = nullptr;
    std::string documents;
};

TEST_F(AchievementTest, SingleInstanceBoundToTheGame)
{
    EXPECT_EQ(manager, CAchievementManager::GetInstance());
    EXPECT_EQ(game.get(), manager->m_pGame);
    CAchievementManager::Destroy();
    EXPECT_EQ(nullptr, CAchievementManager::m_pInstance);
    CAchievementManager::Destroy();
    manager = CAchievementManager::GetInstance();
}

TEST_F(AchievementTest, EachAchievementWritesItsFlagOnce)
{
    struct Case { int n; int notices; int trophies; };
    // Numbers 0 to 12 raise a notice and a trophy, 13 a trophy without a notice, and 14 to 17
    // write nothing but their flag.
    std::vector<Case> cases;
    for (int n = 0; n <= 12; ++n)
        cases.push_back({n, 1, 1});
    cases.push_back({13, 0, 1});
    for (int n = 14; n <= 17; ++n)
        cases.push_back({n, 0, 0});
    for (const Case& c : cases) {
        std::memset(game->m_Setting, 0, sizeof(game->m_Setting));
        hud()->m_bAchieveActive = false;
        // The trophy file is not cleared between cases, so the list from before the call is taken
        // and at most one number is added to it. As the cases rise, appending keeps the order.
        std::vector<int> trophies = earned();
        manager->Complete(c.n);
        manager->Complete(c.n); // a second unlock does nothing
        SettingsSaveBuilder expected;
        expected.achievement(c.n, 1);
        EXPECT_EQ(expected.bytes(), block()) << c.n;
        EXPECT_EQ(c.notices != 0, hud()->m_bAchieveActive) << c.n;
        if (c.trophies)
            trophies.push_back(c.n);
        EXPECT_EQ(trophies, earned()) << c.n;
        if (c.notices) {
            // The text ids run in step with the numbers: achievement 12 shows text 0x580C.
            EXPECT_EQ(0x5800 + c.n, hud()->m_nAchievementTextId);
            EXPECT_EQ(c.n, hud()->m_nAchievementNumber);
        }
    }
    std::memset(game->m_Setting, 0, sizeof(game->m_Setting));
    // Valid numbers end at 17; these lie outside and must leave the cleared block untouched.
    for (int n : {-1, 18, 1000})
        manager->Complete(n);
    EXPECT_EQ(SettingsSaveBuilder().bytes(), block());
}

TEST_F(AchievementTest, CountersUnlockTheirThresholds)
{
    struct Case { int counter; int events; std::vector<int> unlocked; };
    // Counter 0 unlocks number 2 at 10 events, 3 at 100 and 4 at 200, and counting goes on in
    // between. Counter 2 has unlocked nothing after 199 events.
    const Case cases[] = {
        {0, 9, {}},
        {0, 10, {2}},
        {0, 100, {2, 3}},
        {0, 200, {2, 3, 4}},
        {1, 10, {5}},
        {2, 199, {}},
        {2, 500, {7, 8}},
        {3, 10, {1}},
    };
    for (const Case& c : cases) {
        std::memset(game->m_Setting, 0, sizeof(game->m_Setting));
        for (int i = 0; i < c.events; ++i)
            manager->CompleteOne(c.counter);
        SettingsSaveBuilder expected;
        expected.achievementCounter(c.counter, c.events);
        for (int n : c.unlocked)
            expected.achievement(n, 1);
        EXPECT_EQ(expected.bytes(), block()) << "counter " << c.counter << " events " << c.events;
    }
    // There are four counters, 0 to 3. No check follows: these calls just have to return.
    manager->CompleteOne(4);
    manager->CompleteOne(-1);
}

TEST_F(AchievementTest, OldSaveNearAThresholdUnlocksEverythingPassed)
{
    // Counters are 4 bytes each, so offset 8 is counter 2. The save stands at 799 with no flags
    // set, and one event brings it to 800, which must unlock the lower thresholds 7 and 8 along
    // with 9.
    SetSettingInt(game->m_Setting, SETTING_ACHIEVEMENT_COUNTERS + 8, 799);
    manager->CompleteOne(2);
    EXPECT_EQ(800, GetSettingInt(game->m_Setting, SETTING_ACHIEVEMENT_COUNTERS + 8));
    for (int n : {7, 8, 9})
        EXPECT_EQ(1, game->m_Setting[SETTING_ACHIEVEMENTS + n]) << n;
    EXPECT_EQ((std::vector<int>{7, 8, 9}), earned());
    EXPECT_EQ(9, hud()->m_nAchievementNumber); // the last notice raised shows
}

TEST_F(AchievementTest, CounterAtTheTopOfTheIntRangeStaysThere)
{
    // A counter saved at the largest int still unlocks every threshold and
    // does not wrap to a negative count.
    for (int c = 0; c < 4; ++c)
        SetSettingInt(game->m_Setting, SETTING_ACHIEVEMENT_COUNTERS + 4 * c, INT32_MAX);
    for (int c = 0; c < 4; ++c) {
        manager->CompleteOne(c);
        EXPECT_EQ(INT32_MAX, GetSettingInt(game->m_Setting, SETTING_ACHIEVEMENT_COUNTERS + 4 * c)) << c;
    }
    // These are the numbers the counters lead to; 6 is missing because no counter unlocks it.
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9})
        EXPECT_EQ(1, game->m_Setting[SETTING_ACHIEVEMENTS + n]) << n;
}

TEST_F(AchievementTest, StageMissions)
{
    // Kinds are 0 and 1, and stages run from 0 to 39, so stage 39 is the last that is written. The
    // three calls after these two must not change a byte.
    manager->CompleteStageMission(0, 3);
    manager->CompleteStageMission(1, 39);
    manager->CompleteStageMission(2, 5);   // no such kind
    manager->CompleteStageMission(0, 40);  // beyond the per-stage bytes
    manager->CompleteStageMission(1, -1);
    SettingsSaveBuilder expected;
    expected.stageMission(0, 3, 1).stageMission(1, 39, 1);
    EXPECT_EQ(expected.bytes(), block());
}

TEST_F(AchievementTest, WithoutAStageOnlyFlagAndTrophy)
{
    // Without a current stage there is no HUD to reach through the game. hud() goes through the
    // fixture's own pointer, so the notice flag can still be checked.
    game->m_pGamePlay = nullptr;
    manager->Complete(6);
    EXPECT_EQ(1, game->m_Setting[SETTING_ACHIEVEMENTS + 6]);
    EXPECT_EQ(std::vector<int>{6}, earned());
    EXPECT_FALSE(hud()->m_bAchieveActive);
    game->m_pGamePlay = play;
}

} // namespace
