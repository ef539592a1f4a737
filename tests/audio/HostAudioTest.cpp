// The host's side of the audio output: the pull unit and the WAV dump.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CompressedSoundFixtures.h"
#include "HostOptions.h"
#include "PullAudioOutput.h"

TEST(PullAudioOutput, RendersOnlyWhileStarted)
{
    host::PullAudioOutput unit;
    pellix::AudioStreamFormat format;
    // The lambda captures nothing, so it can be passed as a plain function pointer. It numbers the
    // samples from 1, so the last of two stereo frames, index 3, holds 4.
    auto fill = [](void*, int16_t* out, int frames) {
        for (int i = 0; i < frames * 2; ++i)
            out[i] = int16_t(i + 1);
    };
    ASSERT_TRUE(unit.Initialize(format, fill, nullptr));
    EXPECT_EQ(std::vector<int16_t>(8, 0), unit.pull(4)) << "silent until started";
    ASSERT_TRUE(unit.Start());
    EXPECT_EQ(4, unit.pull(2)[3]);
    unit.Stop();
    // Without the Stop this sample would be 4 again, so 0 shows that the callback's output is no
    // longer used.
    EXPECT_EQ(0, unit.pull(2)[3]);
    pellix::AudioStreamFormat mono;
    // Only the channel count differs from the format accepted above, so that is what gets refused.
    mono.channelsPerFrame = 1;
    host::PullAudioOutput other;
    EXPECT_FALSE(other.Initialize(mono, fill, nullptr));
}

TEST(WavDump, WritesAPlainWaveOfTheFramesAskedFor)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("dump_" + std::to_string(::getpid()) + ".wav")).string();
    {
        // The third argument is the limit in frames, not samples. The block ends the dump's life
        // before the file is read back.
        host::WavDump dump(path, 32000, 3);
        ASSERT_TRUE(dump.isOpen());
        const int16_t frames[] = {1, -1, 2, -2};
        dump.write(frames, 2);
        EXPECT_FALSE(dump.full());
        // Two of the three frames are used, so only the pair 1, -1 is kept from this call.
        dump.write(frames, 2); // only one more frame fits
        EXPECT_TRUE(dump.full());
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    int channels = 0, rate = 0;
    EXPECT_EQ((std::vector<int16_t>{1, -1, 2, -2, 1, -1}), fixtures::riffWaveSamples(bytes.str(), &channels, &rate));
    EXPECT_EQ(2, channels);
    EXPECT_EQ(32000, rate);
    std::remove(path.c_str());
}

TEST(HostOptions, AudioWavTakesSecondsAndAFile)
{
    struct Case {
        std::vector<const char*> args;
        bool ok;
        long seconds;
    };
    const Case cases[] = {
        {{"thorsk", "--audio-wav", "5", "out.wav"}, true, 5},
        {{"thorsk", "--audio-wav", "0", "out.wav"}, false, 0},
        {{"thorsk", "--audio-wav", "x", "out.wav"}, false, 0},
        {{"thorsk", "--audio-wav", "5"}, false, 5},
    };
    for (const Case& c : cases) {
        host::HostOptions options;
        std::string error;
        // The parser takes char**, as main gets it, so the literals are cast. The last row leaves
        // out the file name.
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(c.ok, host::parseHostOptions(int(argv.size()), argv.data(), options, error)) << error;
        // Values are compared only for accepted rows, so the seconds listed in refused rows are
        // not checked.
        if (c.ok) {
            EXPECT_EQ(c.seconds, options.audioWavSeconds);
            EXPECT_EQ("out.wav", options.audioWav);
        }
    }
}
