// The game's sound files: PCM in one or several data chunks, IMA ADPCM with
// its fact chunk, and the headers that are refused.

#include <gtest/gtest.h>

#include <memory>

#include "DecoderMSWav.h"
#include "DecoderRaw.h"
#include "PellixAlloc.h"
#include "SoundWriter.h"
#include "StreamMemoryBuffer.h"

using namespace pellix;

namespace {

/// A decoder cursor over a memory copy of the bytes, with everything it needs.
class Decoding {
public:
    explicit Decoding(const std::string& bytes, DecoderInterface* decoder = DecoderMSWavFactory(nullptr))
        : m_bytes(bytes), m_decoder(decoder)
    {
        StreamMemoryBufferParams params{m_bytes.data(), int(m_bytes.size()), false};
        m_stream = StreamMemoryBufferFactory(&params);
        m_streamCursor = m_stream->CreateNewCursor();
        cursor = m_decoder->CreateNewCursor(m_streamCursor);
    }
    ~Decoding()
    {
        m_decoder->DestroyCursor(cursor);
        m_stream->DestroyCursor(m_streamCursor);
        PellixDelete(m_decoder);
        PellixDelete(m_stream);
    }
    /// Decodes in requests of `chunk` bytes until nothing more comes or `limit` samples are out.
    std::vector<int16_t> decodeAll(int chunk = 1000, size_t limit = 1u << 20)
    {
        std::vector<int16_t> out;
        std::vector<char> buffer(static_cast<size_t>(chunk));
        while (out.size() < limit) {
            const int n = cursor->Decode(buffer.data(), chunk);
            if (n <= 0)
                break;
            const int16_t* s = reinterpret_cast<const int16_t*>(buffer.data());
            out.insert(out.end(), s, s + n / 2);
        }
        return out;
    }
    DecoderCursorInterface* cursor = nullptr;

private:
    std::string m_bytes;
    DecoderInterface* m_decoder;
    StreamInterface* m_stream = nullptr;
    StreamCursorInterface* m_streamCursor = nullptr;
};

std::vector<int16_t> ramp(size_t count)
{
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = int16_t(i * 37 - 12000);
    return s;
}

} // namespace

TEST(DecoderMSWavPcm, DeliversEveryDataChunkInOrder)
{
    const std::vector<int16_t> samples = ramp(2 * 3001);
    for (int parts : {1, 2, 3}) {
        Decoding d(fixtures::writeSoundFile(fixtures::pcmSound(2, 22050, samples, parts)));
        const TrackParams& p = d.cursor->GetTrackParams();
        EXPECT_EQ(2, p.channels);
        EXPECT_EQ(22050, p.samplingRate);
        EXPECT_EQ(16, p.bitsPerSample);
        EXPECT_EQ(3001, p.numSamples) << parts;
        EXPECT_EQ(samples, d.decodeAll(998)) << parts << " chunks, odd-sized requests";
        EXPECT_FALSE(d.cursor->HasData());
    }
}

TEST(DecoderMSWavPcm, RequestsDeliverWholeFramesOnly)
{
    Decoding d(fixtures::writeSoundFile(fixtures::pcmSound(2, 8000, ramp(200), 1)));
    char buffer[16];
    EXPECT_EQ(8, d.cursor->Decode(buffer, 10));
    EXPECT_EQ(0, d.cursor->Decode(buffer, 3));
}

TEST(DecoderMSWavPcm, SeekFindsTheFrameAcrossChunks)
{
    const std::vector<int16_t> samples = ramp(1000);
    Decoding d(fixtures::writeSoundFile(fixtures::pcmSound(1, 32000, samples, 2)));
    struct Case {
        unsigned sample;
        int result;
    };
    for (const Case& c : {Case{0, 0}, Case{499, 0}, Case{500, 0}, Case{750, 0}, Case{1000, 0}, Case{1001, -1}}) {
        ASSERT_EQ(c.result, d.cursor->Seek(c.sample)) << c.sample;
        if (c.result != 0 || c.sample >= 1000)
            continue;
        int16_t v = 0;
        ASSERT_EQ(2, d.cursor->Decode(&v, 2)) << c.sample;
        EXPECT_EQ(samples[c.sample], v) << c.sample;
    }
}

TEST(DecoderMSWavPcm, LoopPlaysEveryChunkBeforeStartingOver)
{
    const std::vector<int16_t> samples = ramp(300);
    Decoding d(fixtures::writeSoundFile(fixtures::pcmSound(1, 32000, samples, 3)));
    d.cursor->SetLoop(true);
    const std::vector<int16_t> out = d.decodeAll(250, 900);
    ASSERT_GE(out.size(), 900u);
    for (size_t i = 0; i < 900; ++i)
        ASSERT_EQ(samples[i % 300], out[i]) << i;
    EXPECT_TRUE(d.cursor->HasData());
}

TEST(DecoderMSWavImaAdpcm, BlocksDecodeToTheStandardSamples)
{
    struct Case {
        int channels, blockAlign, framesPerBlock;
    };
    for (const Case& c : {Case{1, 256, 505}, Case{2, 512, 505}, Case{1, 36, 65}}) {
        const size_t frames = size_t(c.framesPerBlock) * 3 + 100; // a shorter last block
        const std::vector<int16_t> samples = fixtures::sineWave(c.channels, 22050, 440.0, double(frames) / 22050, 9000);
        const fixtures::SoundFileDesc desc = fixtures::imaAdpcmSound(c.channels, 22050, c.blockAlign, samples);
        Decoding d(fixtures::writeSoundFile(desc));
        EXPECT_EQ(int(frames), d.cursor->GetTrackParams().numSamples);
        EXPECT_EQ(16, d.cursor->GetTrackParams().bitsPerSample);
        const std::vector<int16_t> expected =
            fixtures::imaAdpcmDecodeReference(c.channels, c.blockAlign, desc.chunks.back().body, frames);
        ASSERT_EQ(frames * size_t(c.channels), expected.size());
        EXPECT_EQ(expected, d.decodeAll(1234 - 1234 % (2 * c.channels))) << c.blockAlign;
        EXPECT_FALSE(d.cursor->HasData());
        // The encoding follows the signal closely once its step has adapted.
        long worst = 0;
        for (size_t i = 64 * size_t(c.channels); i < expected.size(); ++i)
            worst = std::max(worst, std::labs(long(expected[i]) - samples[i]));
        EXPECT_LT(worst, 1500) << c.blockAlign;
    }
}

TEST(DecoderMSWavImaAdpcm, ASoundThatStartsLoudIsFollowedFromItsFirstSample)
{
    // A tone at full swing from its first frame: a first block that starts at
    // the smallest step lags behind it for dozens of frames, a click.
    for (int channels : {1, 2}) {
        const std::vector<int16_t> samples = fixtures::sineWave(channels, 22050, 1000.0, 0.1, 20000);
        const fixtures::SoundFileDesc desc = fixtures::imaAdpcmSound(channels, 22050, 256 * channels, samples);
        Decoding d(fixtures::writeSoundFile(desc));
        const std::vector<int16_t> out = d.decodeAll(1024);
        ASSERT_EQ(samples.size(), out.size());
        long worst = 0;
        for (size_t i = 0; i < 64 * size_t(channels); ++i)
            worst = std::max(worst, std::labs(long(out[i]) - samples[i]));
        EXPECT_LT(worst, 2500) << channels;
    }
}

TEST(DecoderMSWavImaAdpcm, LoopRestartsAtTheDataAfterTheLastFrame)
{
    const std::vector<int16_t> samples = fixtures::sineWave(1, 8000, 300.0, 0.1, 8000);
    const fixtures::SoundFileDesc desc = fixtures::imaAdpcmSound(1, 8000, 256, samples);
    const std::vector<int16_t> once = fixtures::imaAdpcmDecodeReference(1, 256, desc.chunks.back().body, 800);
    Decoding d(fixtures::writeSoundFile(desc));
    d.cursor->SetLoop(true);
    const std::vector<int16_t> out = d.decodeAll(600, 2000);
    for (size_t i = 0; i < 2000; ++i)
        ASSERT_EQ(once[i % 800], out[i]) << i;
    EXPECT_EQ(-1, d.cursor->Seek(5));
    EXPECT_EQ(0, d.cursor->Seek(0));
}

TEST(DecoderMSWav, RefusesWhatTheMixerCannotPlay)
{
    const std::vector<int16_t> samples = ramp(100);
    auto pcm = [&](auto change) {
        fixtures::SoundFileDesc d = fixtures::pcmSound(1, 32000, samples);
        change(d);
        return fixtures::writeSoundFile(d);
    };
    auto ima = [&](auto change) {
        fixtures::SoundFileDesc d = fixtures::imaAdpcmSound(1, 32000, 256, samples);
        change(d);
        return fixtures::writeSoundFile(d);
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain RIFF", fixtures::riffWave(1, 32000, samples)},
        {"format tag 2", pcm([](auto& d) { d.formatTag = 2; })},
        {"three channels", pcm([](auto& d) { d.channels = 3; })},
        {"no channels", pcm([](auto& d) { d.channels = 0; d.blockAlign = 0; })},
        {"block align 0", pcm([](auto& d) { d.blockAlign = 0; })},
        {"24 bits", pcm([](auto& d) { d.bitsPerSample = 24; d.blockAlign = 3; })},
        {"rate 0", pcm([](auto& d) { d.samplingRate = 0; })},
        {"rate 10 MHz", pcm([](auto& d) { d.samplingRate = 10000000; })},
        {"ADPCM block of 4096", ima([](auto& d) { d.blockAlign = 4096; })},
        {"ADPCM block of 4", ima([](auto& d) { d.blockAlign = 4; })},
        {"ADPCM three channels", ima([](auto& d) { d.channels = 3; })},
        {"truncated header", pcm([](auto&) {}).substr(0, 30)},
    };
    for (const Case& c : cases) {
        Decoding d(c.bytes);
        const TrackParams& p = d.cursor->GetTrackParams();
        EXPECT_EQ(0, p.channels) << c.what;
        EXPECT_EQ(0, p.samplingRate) << c.what;
        char buffer[8];
        EXPECT_EQ(0, d.cursor->Decode(buffer, 8)) << c.what;
        EXPECT_FALSE(d.cursor->HasData()) << c.what;
    }
}

TEST(DecoderMSWavImaAdpcm, StepIndexBeyondTheTableIsClamped)
{
    fixtures::SoundFileDesc desc = fixtures::imaAdpcmSound(1, 8000, 64, fixtures::sineWave(1, 8000, 100, 0.05, 5000));
    desc.chunks.back().body[2] = char(200);
    Decoding d(fixtures::writeSoundFile(desc));
    EXPECT_EQ(400u, d.decodeAll().size());
}

TEST(DecoderRaw, ReadsPcmAndSeeksByFrame)
{
    const std::vector<int16_t> samples = ramp(64);
    const std::string bytes(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    TrackParams params{2, 32000, 16, 32};
    Decoding d(bytes, DecoderRawFactory(&params));
    EXPECT_EQ(32, d.cursor->GetTrackParams().numSamples);
    EXPECT_EQ(0, d.cursor->Seek(30));
    int16_t tail[8] = {};
    EXPECT_EQ(8, d.cursor->Decode(tail, 16));
    EXPECT_EQ(samples[60], tail[0]);
    EXPECT_EQ(-1, d.cursor->Seek(33));
    EXPECT_FALSE(d.cursor->HasData());
}
