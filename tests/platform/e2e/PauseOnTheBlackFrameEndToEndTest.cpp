// Plays the built game headless with stage/pause-on-the-black-frame.txt: the
// campaign's opening run into stage 0's exit, whose stage change closes the
// iris over the stage; the pause button is tapped in the frame after the
// iris has closed, the frame in which stage 1's load starts. The load goes
// on: stage 1 starts, its pause menu's "Title screen" leads to the title, and
// the title's new game starts stage 0, which plays on, and only stage 0. The
// log must show the tap in that frame, the scenes of stages 0, 1 and 0 in
// that order and none after, and the game ending well.

#include "EndToEndSupport.h"
#include "SampleStage.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace pauseonblack {

using L = fixtures::SampleStageLayout;

/// The script's tap on the pause button, in milliseconds of the run.
constexpr int kTapAt = 35500;
/// A frame of play; loading frames follow each other at once.
constexpr int kFrameMs = 36;

/// The game's frames in a verbose log: (number, time in milliseconds).
std::vector<std::pair<int, int>> frames(const std::string& log)
{
    std::vector<std::pair<int, int>> out;
    static const std::regex line("game frame ([0-9]+) at ([0-9]+) ms");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        out.push_back({std::stoi((*it)[1].str()), std::stoi((*it)[2].str())});
    return out;
}

class PauseOnTheBlackFrameEndToEnd : public e2e::StagePlayTest {
protected:
    PauseOnTheBlackFrameEndToEnd() : StagePlayTest("pause-on-black", "stage/pause-on-the-black-frame.txt", 30) {}
};

TEST_F(PauseOnTheBlackFrameEndToEnd, APauseTappedOnTheBlackFrameLeavesNoStageChangeForTheTitlesNewGame)
{
    ASSERT_NO_FATAL_FAILURE(playStage(L::STAGE, false));

    // The tap lands in the frame that starts stage 1's load: that frame
    // follows a frame of play, and the next one follows it at once.
    const std::vector<std::pair<int, int>> f = frames(m_log);
    size_t tap = 1;
    while (tap < f.size() && f[tap].second < kTapAt)
        ++tap;
    ASSERT_LT(tap + 1, f.size()) << m_log;
    EXPECT_EQ(kFrameMs, f[tap].second - f[tap - 1].second) << "the load had started before the tap";
    EXPECT_LT(f[tap + 1].second - f[tap].second, kFrameMs) << "the load did not start in the tap's frame";

    // Stage 0, stage 1 after its exit, then stage 0 of the new game, which
    // plays on alone.
    const std::vector<e2e::SceneLoad> loads = e2e::sceneLoads(m_log);
    ASSERT_EQ(3u, loads.size()) << m_log;
    EXPECT_EQ(L::STAGE, loads[0].stage);
    EXPECT_EQ(L::NEXT_STAGE, loads[1].stage);
    EXPECT_EQ(L::STAGE, loads[2].stage);
    EXPECT_EQ((std::vector<int>{L::STAGE, L::STAGE}), e2e::stagesLoaded(m_log)) << "a new game each";
    // The new game's hero starts at the stage's origin and its opening
    // cinematic walks him up the slope.
    const std::vector<e2e::HeroStep> hero = e2e::heroStepsInScene(m_log, loads, 2);
    ASSERT_FALSE(hero.empty()) << m_log;
    EXPECT_NEAR(0.0f, hero.front().x, 1.0f);
    EXPECT_GT(hero.back().x, (float)L::SLOPE_X0);
    EXPECT_EQ(L::STAGE, e2e::intAt(statusSave(), 4 + 4 * 5)) << "the status save's stage";
}

} // namespace pauseonblack
