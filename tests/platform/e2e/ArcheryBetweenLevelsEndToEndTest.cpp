// Plays the built game headless with minigames/archery-between-levels.txt,
// from a settings save of a player who has reached level 5: the level
// chooser's fifth slide starts the swamp, whose exit ends the level, three
// times in one launch. The first two breaks between the levels (basketball,
// then dancing) are left from their pause menus for the main menu; the third
// is archery, played from its black loading screen through three shots to
// its result, which leads on to level 6. The log must show the three breaks'
// games in that order and archery's shots, report and result; the
// screenshots must show archery's range being played; and the settings save
// must hold archery's points as coins and every mini-game unlocked.

#include "EndToEndSupport.h"
#include "SwampStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace archerybetweenlevels {

using SL = fixtures::SwampStageLayout;

constexpr int kShotEvery = 60;

class ArcheryBetweenLevels : public e2e::StagePlayTest {
protected:
    ArcheryBetweenLevels() : StagePlayTest("archery-between-levels", "minigames/archery-between-levels.txt", kShotEvery)
    {
    }
};

TEST_F(ArcheryBetweenLevels, TheThirdBreakOfALaunchPlaysArcheryToItsResult)
{
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(5));
    ASSERT_NO_FATAL_FAILURE(playStage(SL::STAGE));

    // Each break from the swamp's result: basketball and dancing left from
    // their pause menus, then archery from its black loading screen through
    // its shots to its report and result, and on into level 6.
    const std::string stage = "stage " + std::to_string(SL::STAGE) + " loading step 5";
    const size_t archery = e2e::expectLinesInOrder(
        m_log, {stage, "game state 9", "mini-game 2 state 0", "mini-game 2 menu 16", "game state 1", stage,
                "game state 9", "mini-game 3 state 0", "mini-game 3 menu 16", "game state 1", stage, "game state 9",
                "mini-game 1 state 0", "mini-game 1 state 1", "mini-game 1 state 3"});
    ASSERT_NE(std::string::npos, archery);
    EXPECT_NE(std::string::npos,
              e2e::expectLinesInOrder(m_log,
                                      {"archery state 4, level 0, score 0", "archery state 5, level 0, score 10",
                                       "archery state 5, level 0, score 20",
                                       "mini-game 1 report: level 0 of 7, 2 points", "mini-game 1 menu 17",
                                       "stage " + std::to_string(SL::NEXT_STAGE) + " loading step 5"},
                                      archery));

    // The swamp's coins of the three runs and archery's two points; the
    // three mini-games unlocked, one a break; level 6 reached.
    const std::vector<uint8_t> saved = settingsSave();
    ASSERT_EQ(420u, saved.size());
    EXPECT_EQ(90 + 2, e2e::intAt(saved, 8)) << "coins";
    EXPECT_EQ(6, e2e::intAt(saved, 88)) << "reached level";
    EXPECT_EQ(3, e2e::intAt(saved, 96)) << "mini-games unlocked";
    EXPECT_EQ(SL::NEXT_STAGE, e2e::intAt(saved, 372)) << "the entry's stage";

    // The range, its target and bow, is shown while archery is played.
    int range = 0;
    ASSERT_TRUE(eachShot([&](e2e::Picture&& p) { range += e2e::archeryRange(p) ? 1 : 0; }));
    EXPECT_GT(range, 10) << "too few pictures of archery being played";
}

} // namespace archerybetweenlevels
