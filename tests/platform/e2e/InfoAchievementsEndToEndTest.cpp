// Taps through the built game's information menu with menus/info-achievements.txt:
// from the main menu into the information menu, three pages of its help,
// its achievements and the next achievement, back to the information menu
// and back to the main menu. The screenshots must show each in its turn,
// the help's pages and the achievements changing with the arrows; the
// settings save must be exactly the one a first start writes, since
// looking changes nothing.

#include "TestPaths.h"
#include "EndToEndSupport.h"
#include "SettingsSaveBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace betweenstagestest {

using e2e::Picture;
using e2e::Rgb;

bool likeColour(const Rgb& c, int r, int g, int b, int tolerance = 10)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

bool plate(const Rgb& c) { return likeColour(c, 222, 207, 173); }

/// The main menu: its two wide plates (new game, choose level).
bool mainMenu(const Picture& p) { return p.count(90, 85, 410, 225, plate) > 30000; }

/// The information menu's column of five item plates.
bool infoList(const Picture& p) { return p.count(5, 65, 130, 235, plate) > 8000; }

/// The help's dark panel beside the list.
int helpPanel(const Picture& p)
{
    return p.count(150, 75, 470, 310, [](const Rgb& c) { return likeColour(c, 33, 36, 49); });
}

/// What a help page shows inside its panel: the pixels that are not the panel's.
int helpContent(const Picture& p)
{
    return p.count(200, 90, 460, 300, [](const Rgb& c) { return !likeColour(c, 33, 36, 49, 20); });
}

/// The achievement's golden medal.
bool achievement(const Picture& p)
{
    return p.count(258, 98, 322, 162, [](const Rgb& c) { return likeColour(c, 255, 199, 66); }) > 1800;
}

/// The achievement's green name under the medal.
int achievementName(const Picture& p)
{
    return p.count(160, 172, 440, 192,
                   [](const Rgb& c) { return c.g > 150 && c.r < 140 && c.b < 140 && c.g > c.r + 40; });
}

class InfoAchievementsEndToEnd : public e2e::GameRunTest {
protected:
    InfoAchievementsEndToEnd() : GameRunTest("info-achievements") {}
};

TEST_F(InfoAchievementsEndToEnd, TheHelpPagesAndTheAchievementsTurnAndChangeNoSetting)
{
    const std::string script = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/menus/info-achievements.txt";
    const std::string shots = m_dir + "/shots";
    ASSERT_EQ(runGame(bundleWithoutMovies(),
                      "--headless --screenshot-every 10 '" + shots + "' --input-script '" + script + "'"),
              0)
        << m_log;

    // The pictures, in this order: the main menu, the information menu, its
    // help, the achievements, the information menu again, the main menu.
    enum { MAIN, INFO, HELP, ACHIEVEMENTS, INFO_AGAIN, MAIN_AGAIN, PHASES };
    const std::function<bool(const Picture&)> shows[PHASES] = {
        mainMenu,
        [](const Picture& p) { return infoList(p) && helpPanel(p) < 20000; },
        [](const Picture& p) { return infoList(p) && helpPanel(p) > 40000; },
        achievement,
        [](const Picture& p) { return infoList(p) && helpPanel(p) < 20000; },
        mainMenu,
    };
    int phase = MAIN, seen[PHASES] = {};
    std::set<int> helpPages;
    std::vector<int> names;
    ASSERT_TRUE([&] {
        for (int frame = 10;; frame += 10) {
            char name[32];
            std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
            const Picture p = e2e::readPicture(shots + name);
            if (!p.ok)
                return frame > 10;
            if (shows[phase](p))
                ++seen[phase];
            else if (phase + 1 < PHASES && seen[phase] > 0 && shows[phase + 1](p))
                ++seen[++phase];
            else
                continue;
            if (phase == HELP)
                helpPages.insert(helpContent(p) / 100);
            if (phase == ACHIEVEMENTS)
                names.push_back(achievementName(p));
        }
    }());
    const char* what[PHASES] = {"the main menu", "the information menu", "the help", "the achievements",
                                "the information menu again", "the main menu again"};
    for (int i = 0; i < PHASES; ++i)
        EXPECT_GT(seen[i], 0) << what[i] << " is not shown in its turn";
    EXPECT_GE(helpPages.size(), 3u) << "the help's arrow does not turn its pages";
    ASSERT_GE(names.size(), 2u);
    EXPECT_GT(names.front(), 150) << "no achievement's name";
    EXPECT_NE(names.front(), names.back()) << "the achievements' arrow does not turn to the next";

    // Nothing was changed: the save holds a first start's values, with the
    // lives carried from the (empty) level entry and the device's language
    // taken once.
    const std::vector<uint8_t> want =
        fixtures::SettingsSaveBuilder().firstRunDefaults().lives(0).languageFromDevice(0).bytes();
    const std::vector<uint8_t> got = e2e::readBytes(m_dir + "/data/thorsk/thorsksave.sav");
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(int(want[i]), int(got[i])) << "settings byte " << i;
}

} // namespace betweenstagestest
