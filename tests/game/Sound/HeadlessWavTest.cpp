// A headless run of the built game writes what it mixes to a WAV file when
// asked (--audio-wav): the title music of the sample bundle is heard, and two
// runs mix exactly the same samples.

#include "TestPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "CompressedSoundFixtures.h"

namespace {

namespace fs = std::filesystem;

std::string runAndRead(const fs::path& dir, const std::string& name)
{
    const std::string binary = std::string(THORSK_BINARY_DIR) + "/platform/thorsk";
    const fs::path wav = dir / name;
    // The sample bundle without its movies, so that the splash reaches its
    // title screen, which plays the title music, within the run.
    const fs::path bundle = dir / "bundle";
    if (!fs::exists(bundle)) {
        fs::create_directories(bundle);
        for (const auto& entry : fs::directory_iterator(std::string(THORSK_BINARY_DIR) + "/bundle"))
            if (entry.path().extension() != ".m4v")
                fs::create_symlink(entry.path(), bundle / entry.path().filename());
    }
    const std::string command = "env XDG_DATA_HOME='" + dir.string() + "/data' '" + binary + "' --bundle '" +
                                bundle.string() + "' --headless --frames 150 --audio-wav 8 '" + wav.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(wav, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(HeadlessWav, TheGameIsHeardAndRepeats)
{
    char pattern[] = "/tmp/thorsk-wav-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const fs::path dir = pattern;
    const std::string first = runAndRead(dir, "first.wav");
    int channels = 0, rate = 0;
    const std::vector<int16_t> samples = fixtures::riffWaveSamples(first, &channels, &rate);
    EXPECT_EQ(2, channels);
    EXPECT_EQ(32000, rate);
    ASSERT_GT(samples.size(), size_t(32000 * 2 * 4)) << "at least four seconds were written";
    long loud = 0;
    for (int16_t s : samples)
        loud += std::abs(s) > 1000;
    EXPECT_GT(loud, 32000) << "not silent";
    EXPECT_EQ(first, runAndRead(dir, "second.wav")) << "a headless run mixes the same samples every time";
    std::error_code ec;
    fs::remove_all(dir, ec);
}
