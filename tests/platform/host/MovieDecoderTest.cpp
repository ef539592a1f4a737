#include "MovieDecoder.h"
#include "MovieWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

class MovieDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-moviedecoder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string m_dir;
};

// The colour converter works on whole blocks of pixels, so a picture whose
// width is not a multiple of the block is where a short destination shows:
// its right edge left unconverted, or the last row's block written past the
// picture's end. Every pixel of every width comes out, opaque and in colour.
TEST_F(MovieDecoderTest, PicturesOfEveryWidthComeOutWholeToTheRightEdge)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{2, 2}, {6, 4}, {8, 4}, {14, 6}, {18, 8}, {20, 16}, {24, 8}, {36, 10}, {64, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        fixtures::MovieDesc desc;
        desc.width = c.width;
        desc.height = c.height;
        desc.frames = 2;
        desc.toneHz = 0;
        const std::string path = m_dir + "/" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".mp4";
        std::string error;
        ASSERT_TRUE(fixtures::writeMovie(path, desc, &error)) << error;

        host::MovieDecoder decoder;
        ASSERT_TRUE(decoder.open(path)) << decoder.error();
        ASSERT_TRUE(decoder.advanceTo(0));
        const std::vector<uint8_t>& rgba = decoder.picture();
        ASSERT_EQ(rgba.size(), size_t(c.width) * c.height * 4);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(rgba[(size_t(y) * c.width + x) * 4 + 3], 255) << "alpha at " << x << ", " << y;
        if (c.width < 16)
            continue;  // too narrow for the card's halves to keep their colours through the codec
        // The bottom row, below the moving square: red at the left edge, blue at the right.
        const uint8_t* left = &rgba[size_t(c.height - 1) * c.width * 4];
        const uint8_t* right = left + size_t(c.width - 1) * 4;
        EXPECT_GT(left[0], left[2] + 60) << "left edge red";
        EXPECT_GT(right[2], right[0] + 60) << "right edge blue";
    }
}

} // namespace

// A sound track may change its channels part way (each frame of MPEG audio
// states its own): the sound after the change is converted like the sound
// before it, both channels carrying the mono tone.
TEST_F(MovieDecoderTest, SoundThatTurnsMonoPartWayKeepsComingOnBothChannels)
{
    fixtures::MovieDesc desc;
    desc.width = 32;
    desc.height = 16;
    desc.fps = 10;
    desc.frames = 20;
    desc.monoFromFrame = 10;
    const std::string path = m_dir + "/mono-from-one-second.mp4";
    std::string error;
    ASSERT_TRUE(fixtures::writeMovie(path, desc, &error)) << error;

    host::MovieDecoder decoder;
    ASSERT_TRUE(decoder.open(path)) << decoder.error();
    std::vector<int16_t> sound;
    for (int64_t t = 0; t <= 3000000 && !decoder.finished(); t += 100000) {
        decoder.advanceTo(t);
        const std::vector<int16_t> more = decoder.takeSound();
        sound.insert(sound.end(), more.begin(), more.end());
    }
    EXPECT_TRUE(decoder.finished());
    EXPECT_EQ(decoder.soundFrames(), int64_t(sound.size() / 2));
    // Two seconds of tone, less what the codec and the resampler keep back.
    const int64_t rate = host::MovieDecoder::kSampleRate;
    ASSERT_GT(decoder.soundFrames(), rate * 2 - 4096);
    // The half second before the end: the tone on both channels, alike.
    double left = 0, right = 0, apart = 0;
    for (int64_t i = rate * 3 / 2 - 4096; i < rate * 2 - 4096; ++i) {
        left += std::abs(sound[size_t(2 * i)]);
        right += std::abs(sound[size_t(2 * i + 1)]);
        apart += std::abs(sound[size_t(2 * i)] - sound[size_t(2 * i + 1)]);
    }
    EXPECT_GT(left, 1000.0 * rate / 2) << "the tone's mean level is far above 1000";
    EXPECT_GT(right, 1000.0 * rate / 2);
    EXPECT_LT(apart, left / 100);
}
