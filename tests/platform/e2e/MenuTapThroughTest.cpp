// Taps through the front end of the built game with the sample bundle: the
// splash, the title and main menu, the options (a volume and the language),
// back, the level chooser and back. The settings save must then hold the new
// values, and the screenshots must match the golden images, which
// scripts/update-menu-goldens writes on purpose only.

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include <gtest/gtest.h>
#include <png.h>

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

struct Image {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgb;
};

Image readImage(const std::string& path)
{
    Image out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    out.width = image.width;
    out.height = image.height;
    return out;
}

/// Share of the pixels of which a channel differs by more than `tolerance`.
double differingShare(const Image& a, const Image& b, int tolerance)
{
    size_t differing = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > tolerance) {
                ++differing;
                break;
            }
    return double(differing) / double(a.rgb.size() / 3);
}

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
        SCOPED_TRACE(name);
        char shot[32];
        std::snprintf(shot, sizeof shot, "frame-%06d.png", number);
        const Image got = readImage(m_dir + "/shots/" + shot);
        const Image want = readImage(kData + "/golden-" + name + ".png");
        ASSERT_TRUE(got.ok) << shot;
        ASSERT_TRUE(want.ok) << "golden-" << name << ".png";
        ASSERT_EQ(want.width, got.width);
        ASSERT_EQ(want.height, got.height);
        // Rasterisers may round an edge differently; the pictures must agree elsewhere.
        EXPECT_LE(differingShare(got, want, 24), 0.005);
        ++compared;
    }
    EXPECT_EQ(5, compared);
}

} // namespace
