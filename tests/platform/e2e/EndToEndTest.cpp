// Runs the built game headless, as scripts/run does without a display, and
// checks what it draws and how it paces its frames on the virtual clock.

#include "EndToEndSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class EndToEnd : public e2e::GameRunTest {
protected:
    EndToEnd() : GameRunTest("e2e") {}

    /// Runs the game with the arguments and `env` added to its
    /// environment; returns its exit status and keeps its standard error in
    /// m_log. Unless `withMovies`, the game reads a bundle without its
    /// movies, so the logo movie ends at once and the game starts on the
    /// second tick.
    int run(const std::string& args, const std::string& env = "", bool withMovies = false)
    {
        return runGame(withMovies ? e2e::kBundle : bundleWithoutMovies(), args, env);
    }

    /// Times (ms) of the game frames the log reports, in order.
    std::vector<long> frameTimes() const
    {
        std::vector<long> times;
        std::regex line("game frame ([0-9]+) at ([0-9]+) ms");
        for (std::sregex_iterator it(m_log.begin(), m_log.end(), line), end; it != end; ++it) {
            EXPECT_EQ(std::stol((*it)[1]), static_cast<long>(times.size() + 1));
            times.push_back(std::stol((*it)[2]));
        }
        return times;
    }
};

struct Png {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgb;
};

Png readPng(const std::string& path)
{
    Png out;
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

TEST_F(EndToEnd, HeadlessRunPacesFramesAndWritesLandscapeScreenshots)
{
    const std::string shots = m_dir + "/shots";
    ASSERT_EQ(run("--headless --frames 120 --screenshot-every 60 '" + shots + "' -v"), 0) << m_log;

    // Ticks come every 9 ms of virtual time; a frame runs once more than
    // the 30 ms frame interval has passed since the previous one: every 4th
    // tick. The first tick is the logo movie's and the second starts the
    // game, so frames begin 36 ms after the second tick.
    std::vector<long> times = frameTimes();
    ASSERT_EQ(times.size(), 120u) << m_log;
    EXPECT_EQ(times.front(), 9 + 36);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], 36) << "frame " << i + 1;
    EXPECT_NE(m_log.find("120 game frames in " + std::to_string(times.back()) + " ms"), std::string::npos) << m_log;

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(shots))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files, (std::vector<std::string>{"frame-000060.png", "frame-000120.png"}));
    for (const std::string& name : files) {
        Png png = readPng(shots + "/" + name);
        ASSERT_TRUE(png.ok) << name;
        EXPECT_EQ(png.width, 480u) << name;
        EXPECT_EQ(png.height, 320u) << name;
    }
    // The saves folder defaults to one under $XDG_DATA_HOME.
    EXPECT_TRUE(fs::is_directory(m_dir + "/data/thorsk"));
}

TEST_F(EndToEnd, LogoMoviePlaysBeforeTheGameAndFillsTheFirstScreenshots)
{
    const std::string shots = m_dir + "/shots";
    ASSERT_EQ(run("--headless --frames 40 --screenshot-every 30 '" + shots + "' -v", "", true), 0) << m_log;

    // The logo runs 5 s (120 pictures at 24 per second); the game starts on
    // the first tick after its end.
    std::vector<long> times = frameTimes();
    ASSERT_EQ(times.size(), 40u) << m_log;
    EXPECT_GE(times.front(), 5000);
    EXPECT_LT(times.front(), 5100);

    auto pixel = [](const Png& png, int x, int y) {
        const png_byte* p = &png.rgb[(static_cast<size_t>(y) * png.width + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    auto gold = [](const std::vector<int>& c) { return c[0] > 180 && c[1] > 130 && c[2] < 100; };
    // Pictures 30 to 120 are the logo's, fitted to the screen (twice its
    // size): a gold core at the centre on a dark field, and the ring, which
    // closes clockwise from the top, already on the right of the centre
    // but not yet on the left.
    for (const char* name : {"frame-000030.png", "frame-000060.png", "frame-000090.png", "frame-000120.png"}) {
        Png png = readPng(shots + "/" + name);
        ASSERT_TRUE(png.ok) << name;
        ASSERT_EQ(png.width, 480u);
        EXPECT_TRUE(gold(pixel(png, 240, 160))) << name;
        EXPECT_FALSE(gold(pixel(png, 10, 10))) << name;
        EXPECT_LT(pixel(png, 10, 10)[0], 60) << name;
        EXPECT_TRUE(gold(pixel(png, 240 + 102, 160))) << name;
    }
    EXPECT_FALSE(gold(pixel(readPng(shots + "/frame-000030.png"), 240 - 102, 160)));
    EXPECT_TRUE(gold(pixel(readPng(shots + "/frame-000120.png"), 240 - 102, 160)));
    // The game's frames follow in the same count.
    EXPECT_TRUE(fs::exists(shots + "/frame-000150.png"));
}

TEST_F(EndToEnd, QuitDuringTheLogoMovieEndsTheRunCleanly)
{
    const std::string script = m_dir + "/input.txt";
    std::ofstream(script) << "200 quit\n";
    ASSERT_EQ(run("--headless --input-script '" + script + "' -v", "", true), 0) << m_log;
    EXPECT_TRUE(frameTimes().empty());
    EXPECT_NE(m_log.find("0 game frames in 200 ms"), std::string::npos) << m_log;
}

TEST_F(EndToEnd, InputScriptDrivesTheRunAndCanEndIt)
{
    const std::string script = m_dir + "/input.txt";
    std::ofstream(script) << "# tap, drag, tilt and close\n"
                             "60 touch 1 240 160\n"
                             "70 move 1 250 170\n"
                             "80 release 1 250 170\n"
                             "90 tilt 0 0.5 -0.87\n"
                             "100 key left down\n"
                             "110 key left up\n"
                             "200 quit\n";
    ASSERT_EQ(run("--headless --input-script '" + script + "' --documents '" + m_dir + "/docs' -v"), 0) << m_log;
    // Frames at 45, 81, 117, 153 and 189 ms; the run ends at 200 ms.
    EXPECT_EQ(frameTimes(), (std::vector<long>{45, 81, 117, 153, 189}));
    EXPECT_NE(m_log.find("5 game frames in 200 ms"), std::string::npos) << m_log;
}

TEST_F(EndToEnd, RunThatCannotOpenAWindowGoesHeadlessAndStillPlaysTheScript)
{
    const std::string script = m_dir + "/input.txt";
    std::ofstream(script) << "60 touch 1 240 160\n"
                             "80 release 1 240 160\n"
                             "200 quit\n";
    // No video driver by that name: the window cannot open.
    // The frame limit only bounds a run that ignored the script.
    ASSERT_EQ(run("--input-script '" + script + "' --frames 50 --documents '" + m_dir + "/docs' -v",
                  "SDL_VIDEODRIVER=no-such-driver"),
              0)
        << m_log;
    EXPECT_NE(m_log.find("running headless"), std::string::npos) << m_log;
    EXPECT_EQ(frameTimes(), (std::vector<long>{45, 81, 117, 153, 189})) << m_log;
    EXPECT_NE(m_log.find("5 game frames in 200 ms"), std::string::npos) << m_log;
}

TEST_F(EndToEnd, WindowRunPresentsAndWritesScreenshotsOnTheRealClock)
{
    const std::string shots = m_dir + "/shots";
    ASSERT_EQ(run("--frames 20 --screenshot-every 20 '" + shots + "' --documents '" + m_dir + "/docs' -v",
                  "SDL_VIDEODRIVER=offscreen"),
              0)
        << m_log;
    if (m_log.find("running headless") != std::string::npos)
        GTEST_SKIP() << "SDL has no offscreen video driver here";
    EXPECT_NE(m_log.find("picture scaled by "), std::string::npos) << m_log;
    // Real time: frames are at least the 30 ms interval apart, one per tick.
    std::vector<long> times = frameTimes();
    ASSERT_EQ(times.size(), 20u) << m_log;
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i] - times[i - 1], 30) << "frame " << i + 1;
    Png png = readPng(shots + "/frame-000020.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 480u);
    EXPECT_EQ(png.height, 320u);
}

TEST_F(EndToEnd, StandardErrorHasWarningsAndErrorsUnlessVerbose)
{
    struct Case {
        const char* flag;
        bool everything;
    } cases[] = {{"", false}, {"-v", true}};
    for (const Case& c : cases) {
        ASSERT_EQ(run(std::string("--headless --frames 5 --documents '") + m_dir + "/docs' " + c.flag), 0) << m_log;
        std::regex quiet("^thorsk (info|debug): ", std::regex::multiline);
        EXPECT_EQ(std::regex_search(m_log, quiet), c.everything) << c.flag << "\n" << m_log;
        // The engine's own information lines come through with the rest.
        EXPECT_EQ(m_log.find("thorsk info: Vudorede Engine version") != std::string::npos, c.everything) << c.flag;
        EXPECT_EQ(frameTimes().size(), c.everything ? 5u : 0u) << c.flag;
    }
}

TEST_F(EndToEnd, BadCommandLinesStopBeforeStarting)
{
    const std::string badScript = m_dir + "/bad.txt";
    std::ofstream(badScript) << "100 touch 1 2\n";
    const std::string cases[] = {
        "--headless --frames soon",
        "--headless --screenshot-every 0 shots",
        "--headless --input-script '" + m_dir + "/missing.txt'",
        "--headless --input-script '" + badScript + "'",
        "--window",
    };
    for (const std::string& args : cases) {
        EXPECT_EQ(run(args + " --documents '" + m_dir + "/docs'"), 2) << args << "\n" << m_log;
        EXPECT_TRUE(frameTimes().empty()) << args;
    }
    EXPECT_NE(m_log.find("usage: thorsk"), std::string::npos) << m_log;
}

} // namespace

TEST_F(EndToEnd, DebugOverlayShowsInItsCornerOfTheScreenshots)
{
    const std::string plain = m_dir + "/plain", overlay = m_dir + "/overlay";
    ASSERT_EQ(run("--headless --frames 60 --screenshot-every 60 '" + plain + "'"), 0) << m_log;
    ASSERT_EQ(run("--headless --frames 60 --screenshot-every 60 '" + overlay + "' --debug-overlay"), 0) << m_log;
    Png a = readPng(plain + "/frame-000060.png"), b = readPng(overlay + "/frame-000060.png");
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    // The overlay's text sits in the rectangle from (370, 70) to the
    // bottom right corner of the landscape picture; the rest is the same
    // run on the same virtual clock.
    int inside = 0, outside = 0;
    for (unsigned y = 0; y < a.height; ++y)
        for (unsigned x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            if (a.rgb[i] == b.rgb[i] && a.rgb[i + 1] == b.rgb[i + 1] && a.rgb[i + 2] == b.rgb[i + 2])
                continue;
            if (x >= 370 && y >= 70)
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 100) << "the overlay's lines of text";
    EXPECT_EQ(outside, 0);
}
