// Plays the built game headless with minigames/break-left-for-title.txt,
// from a settings save of a player who has reached level 5: the swamp's
// exit ends the level, the break between the levels is left from its pause
// menu for the title, and the main menu's continue must start level 6's
// first stage, as the break's own end would have, with the settings save
// naming level 6 as reached and the status save that stage, its entry
// taken as the stage loaded.

#include "EndToEndSupport.h"
#include "SwampStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace breaklefttitle {

using SL = fixtures::SwampStageLayout;

class BreakLeftForTitle : public e2e::StagePlayTest {
protected:
    BreakLeftForTitle() : StagePlayTest("break-left-for-title", "minigames/break-left-for-title.txt", 60) {}
};

TEST_F(BreakLeftForTitle, TheContinueStartsTheNextLevel)
{
    ASSERT_NO_FATAL_FAILURE(seedReachedLevel(5));
    ASSERT_NO_FATAL_FAILURE(playStage(SL::STAGE));

    const std::string swamp = "stage " + std::to_string(SL::STAGE) + " loading step 5";
    const std::string next = "stage " + std::to_string(SL::NEXT_STAGE) + " loading step 5";
    const size_t title = e2e::expectLinesInOrder(m_log, {swamp, "game state 9", "mini-game 2 state 0",
                                                         "mini-game 2 menu 16", "game state 1", "game state 2"});
    ASSERT_NE(std::string::npos, title);
    EXPECT_NE(std::string::npos, e2e::expectLinesInOrder(m_log, {next}, title)) << "the next level after the continue";
    EXPECT_EQ(std::string::npos, m_log.find(swamp, title)) << "the swamp again";

    const std::vector<uint8_t> settings = settingsSave();
    ASSERT_EQ(420u, settings.size());
    EXPECT_EQ(6, e2e::intAt(settings, 88)) << "reached level";
    EXPECT_EQ(SL::NEXT_STAGE, e2e::intAt(settings, 4)) << "the stage last started";
    const std::vector<uint8_t> status = statusSave();
    ASSERT_GE(status.size(), 220u);
    EXPECT_EQ(SL::NEXT_STAGE, e2e::intAt(status, 4 + 20)) << "the current snapshot's stage";
    EXPECT_EQ(SL::NEXT_STAGE, e2e::intAt(status, 72 + 20)) << "the level-entry snapshot's stage";
    EXPECT_GE(e2e::intAt(status, 4), 1) << "a living hero";
    // The next level's first stage took its entry as it loaded: both
    // snapshots and the settings save's carried copy hold the totals it
    // places.
    EXPECT_GT(e2e::intAt(status, 72 + 16), 0) << "the enemies the stage places";
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(e2e::intAt(settings, 352 + 4 * i), e2e::intAt(status, 72 + 4 * i)) << "entry snapshot int " << i;
        EXPECT_EQ(e2e::intAt(settings, 352 + 4 * i), e2e::intAt(status, 4 + 4 * i)) << "current snapshot int " << i;
    }
}

} // namespace breaklefttitle
