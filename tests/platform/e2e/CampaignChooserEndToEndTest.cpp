// The level chooser of a player who has reached the last level: the run
// taps from the title to the chooser and through its eleven slides with the
// right arrow; each slide, standing still, must match its kept image
// (golden/campaign-chooser-<frame>.png: the level's picture, number and
// name), which THORSK_REGENERATE_GOLDEN=1 rewrites on purpose only.

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include "SettingsSaveBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace campaignchooser {

class CampaignChooser : public e2e::GameRunTest {
protected:
    CampaignChooser() : GameRunTest("campaign-chooser") {}
};

TEST_F(CampaignChooser, EachOfTheElevenLevelsShowsItsOwnSlideAndName)
{
    // Eleven levels reached: the chooser offers slides 0 to 10.
    const std::vector<uint8_t> save =
        fixtures::SettingsSaveBuilder().firstRunDefaults().lives(5).reachedLevel(11).bytes();
    std::filesystem::create_directories(m_dir + "/data/thorsk");
    {
        std::ofstream out(m_dir + "/data/thorsk/thorsksave.sav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
        ASSERT_TRUE(out.good()) << m_dir;
    }
    const std::string script =
        std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/campaign/chooser-slides.txt";
    const std::string args =
        "--headless --input-script '" + script + "' --screenshot-every 10 '" + m_dir + "/shots'";
    ASSERT_EQ(runGame(bundleWithoutMovies(), args, "LC_ALL=C.UTF-8"), 0) << args << "\n" << m_log;

    // The screenshot of each slide, half way between the taps.
    const int frames[11] = {170, 210, 250, 290, 330, 370, 420, 460, 500, 540, 590};
    for (int frame : frames) {
        char shot[32];
        std::snprintf(shot, sizeof shot, "/shots/frame-%06d.png", frame);
        e2e::expectGoldenPicture(m_dir + shot, "campaign-chooser-" + std::to_string(frame));
    }
}

} // namespace campaignchooser
