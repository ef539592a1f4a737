// Taps through the front end of the built game with the sample bundle: the
// splash, the title and main menu, the options (a volume and the language),
// back, the level chooser and back. The settings save must then hold the new
// values, and the screenshots must match the kept images (golden/menu-*.png),
// which THORSK_REGENERATE_GOLDEN=1 rewrites on purpose only.

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kData = std::string(THORSK_SOURCE_DIR) + "/tests/platform/e2e/menus";

int32_t settingInt(const std::vector<char>& block, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, block.data() + offset, sizeof(value));
    return value;
}

class MenuTapThrough : public e2e::GameRunTest {
protected:
    MenuTapThrough() : GameRunTest("menus") {}
};

TEST_F(MenuTapThrough, OptionsAreSavedAndEveryMenuLooksAsItsGoldenImage)
{
    // The bundle without its movies, so that no movie holds the frames.
    const std::string args = "--headless --input-script '" + kData + "/tap-through.txt' --documents '" + m_dir +
                             "/docs' --screenshot-every 10 '" + m_dir + "/shots'";
    ASSERT_EQ(runGame(bundleWithoutMovies(), args), 0) << args << "\n" << m_log;

    // The master volume dragged to nothing and the second language (French).
    std::ifstream save(m_dir + "/docs/thorsksave.sav", std::ios::binary);
    const std::vector<char> block((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    ASSERT_EQ(420u, block.size());
    EXPECT_EQ(0, settingInt(block, 68)); // master volume
    EXPECT_EQ(1, settingInt(block, 72)); // language

    std::ifstream list(kData + "/goldens.txt");
    std::string line;
    int compared = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int number = 0;
        std::string name;
        fields >> number >> name;
        char shot[32];
        std::snprintf(shot, sizeof shot, "/shots/frame-%06d.png", number);
        e2e::expectGoldenPicture(m_dir + shot, "menu-" + name);
        ++compared;
    }
    EXPECT_EQ(5, compared);
}

} // namespace
