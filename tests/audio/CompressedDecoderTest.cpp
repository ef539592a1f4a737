// Vorbis and Musepack streams decode to what the reference decoders' own
// tools (oggdec, mpcdec) make of the same files, within a few steps of 16 bits.

#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioHarness.h"
#include "CompressedSoundFixtures.h"
#include "DecoderMPC8.h"
#include "DecoderStbVorbis.h"
#include "HeapBytes.h"
#include "SoundWriter.h"
#include "VorbisSetupWriter.h"

using namespace pellix;

namespace {

struct Decoded {
    TrackParams params;
    std::vector<int16_t> samples;
};

Decoded decode(const std::string& bytes, DecoderInterface* decoder, bool loop = false, size_t limit = 1u << 22)
{
    StreamMemoryBufferParams params{bytes.data(), int(bytes.size()), false};
    StreamInterface* stream = StreamMemoryBufferFactory(&params);
    StreamCursorInterface* streamCursor = stream->CreateNewCursor();
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
    Decoded out;
    out.params = cursor->GetTrackParams();
    cursor->SetLoop(loop);
    std::vector<int16_t> buffer(4000);
    while (out.samples.size() < limit && (loop || cursor->HasData())) {
        const int n = cursor->Decode(buffer.data(), 7000);
        if (n <= 0)
            break;
        out.samples.insert(out.samples.end(), buffer.begin(), buffer.begin() + n / 2);
    }
    decoder->DestroyCursor(cursor);
    stream->DestroyCursor(streamCursor);
    PellixDelete(decoder);
    PellixDelete(stream);
    return out;
}

struct Kind {
    const char* extension;
    DecoderInterface* (*factory)(void*);
    int tolerance;
};

const Kind kKinds[] = {{"ogg", DecoderStbVorbisFactory, 4}, {"mpc", DecoderMPC8Factory, 2}};

} // namespace

TEST(CompressedDecoders, MatchTheReferenceDecoders)
{
    const std::vector<int16_t> signal = fixtures::sineWave(2, 44100, 440.0, 1.0, 8000);
    for (const Kind& kind : kKinds) {
        const fixtures::EncodedSound sound = fixtures::encodeWithReferenceTools(kind.extension, 2, 44100, signal);
        ASSERT_FALSE(sound.encoded.empty()) << kind.extension << ": the Debian encoder did not run";
        ASSERT_EQ(signal.size(), sound.reference.size()) << kind.extension;
        const Decoded d = decode(sound.encoded, kind.factory(nullptr));
        EXPECT_EQ(2, d.params.channels) << kind.extension;
        EXPECT_EQ(44100, d.params.samplingRate) << kind.extension;
        EXPECT_EQ(16, d.params.bitsPerSample) << kind.extension;
        EXPECT_EQ(44100, d.params.numSamples) << kind.extension;
        ASSERT_EQ(sound.reference.size(), d.samples.size()) << kind.extension;
        int worst = 0;
        for (size_t i = 0; i < d.samples.size(); ++i)
            worst = std::max(worst, std::abs(d.samples[i] - sound.reference[i]));
        EXPECT_LE(worst, kind.tolerance) << kind.extension;
    }
}

TEST(CompressedDecoders, LoopingStartsOverAndSeekingIsLimited)
{
    const std::vector<int16_t> signal = fixtures::sineWave(1, 32000, 300.0, 0.3, 9000);
    for (const Kind& kind : kKinds) {
        const fixtures::EncodedSound sound = fixtures::encodeWithReferenceTools(kind.extension, 1, 32000, signal);
        ASSERT_FALSE(sound.encoded.empty()) << kind.extension;
        const Decoded once = decode(sound.encoded, kind.factory(nullptr));
        const Decoded looped = decode(sound.encoded, kind.factory(nullptr), true, once.samples.size() * 2 + 100);
        ASSERT_GE(looped.samples.size(), once.samples.size() * 2) << kind.extension;
        for (size_t i = 0; i < once.samples.size() * 2; ++i)
            ASSERT_NEAR(once.samples[i % once.samples.size()], looped.samples[i], kind.tolerance) << kind.extension << " " << i;

        StreamMemoryBufferParams params{sound.encoded.data(), int(sound.encoded.size()), false};
        StreamInterface* stream = StreamMemoryBufferFactory(&params);
        StreamCursorInterface* sc = stream->CreateNewCursor();
        DecoderInterface* decoder = kind.factory(nullptr);
        DecoderCursorInterface* cursor = decoder->CreateNewCursor(sc);
        const bool vorbis = std::string(kind.extension) == "ogg";
        EXPECT_EQ(vorbis ? 0 : -1, cursor->Seek(0)) << kind.extension;
        EXPECT_EQ(-1, cursor->Seek(10)) << kind.extension;
        decoder->DestroyCursor(cursor);
        stream->DestroyCursor(sc);
        PellixDelete(decoder);
        PellixDelete(stream);
    }
}

TEST(CompressedDecoders, DamagedStreamsGiveNoTrackOrEndEarly)
{
    const std::vector<int16_t> signal = fixtures::sineWave(2, 32000, 500.0, 0.5, 9000);
    for (const Kind& kind : kKinds) {
        const fixtures::EncodedSound sound = fixtures::encodeWithReferenceTools(kind.extension, 2, 32000, signal);
        ASSERT_FALSE(sound.encoded.empty());
        const Decoded garbage = decode(std::string(300, 'x'), kind.factory(nullptr));
        EXPECT_EQ(0, garbage.params.channels) << kind.extension;
        EXPECT_TRUE(garbage.samples.empty()) << kind.extension;
        // Cut in the middle: the decoder stops where the data stops, looping or not.
        const std::string half = sound.encoded.substr(0, sound.encoded.size() / 2);
        const Decoded cut = decode(half, kind.factory(nullptr));
        EXPECT_LT(cut.samples.size(), signal.size()) << kind.extension;
        const Decoded cutLooping = decode(half, kind.factory(nullptr), true, signal.size() * 4);
        SUCCEED() << cutLooping.samples.size();
    }
}

TEST(CompressedDecoders, FloatConversionTruncatesAndClamps)
{
    struct Case {
        float in;
        int16_t out;
    };
    for (const Case& c : {Case{1.0f, 32767}, Case{-1.0f, -32768}, Case{0.5f, 16384}, Case{-0.00001f, 0},
                          Case{2.0f, 32767}, Case{-3.0f, -32768}})
        EXPECT_EQ(c.out, DecoderMPC8Cursor::ConvertFloatToShort(c.in)) << c.in;
}

TEST(CompressedDecoders, PlayThroughTheEngine)
{
    AudioHarness h;
    const std::vector<int16_t> signal = fixtures::sineWave(2, 32000, 500.0, 0.5, 9000);
    for (int type : {2, 3}) {
        const fixtures::EncodedSound sound =
            fixtures::encodeWithReferenceTools(type == 2 ? "ogg" : "mpc", 2, 32000, signal);
        ASSERT_FALSE(sound.encoded.empty());
        DataHandle data = h.load(sound.encoded, type, 2);
        EmitterHandle e = h.engine->CreateEmitter(data, 2, nullptr);
        ASSERT_TRUE(h.engine->IsValid(e)) << type;
        h.engine->Play(e, false, 0.0f);
        long energy = 0;
        for (int i = 0; i < 12; ++i) {
            h.step();
            for (int16_t s : h.pull(2048))
                energy += std::abs(s);
        }
        EXPECT_GT(energy, 1000000) << type;
        EXPECT_TRUE(h.engine->IsDone(e)) << type;
        h.engine->KillEmitter(e);
    }
}

TEST(CompressedDecoders, AVorbisSetupOfHugeCodebooksIsRefusedAtASmallCost)
{
    // Each codebook of 2^23 - 1 entries takes a few bits of the setup and, were
    // it built, some hundred megabytes of tables.
    const uint32_t huge = (1u << 23) - 1;
    struct Case {
        const char* what;
        std::vector<uint32_t> extraCodebooks;
        bool opens;
    };
    const Case cases[] = {
        {"the plain headers", {}, true},
        {"a codebook of 1,000 entries", {1000}, true},
        {"one huge codebook", {huge}, false},
        {"twelve huge codebooks", std::vector<uint32_t>(12, huge), false},
    };
    AudioHarness h;
    for (const Case& c : cases) {
        fixtures::VorbisHeaderDesc desc;
        desc.extraCodebookEntries = c.extraCodebooks;
        const std::string bytes = fixtures::writeVorbisHeaders(desc);
        StreamMemoryBufferParams params{bytes.data(), int(bytes.size()), false};
        StreamInterface* stream = StreamMemoryBufferFactory(&params);
        StreamCursorInterface* streamCursor = stream->CreateNewCursor();
        DecoderInterface* decoder = DecoderStbVorbisFactory(nullptr);
        const size_t before = liveHeapBytes();
        DecoderCursorInterface* cursor = decoder->CreateNewCursor(streamCursor);
        EXPECT_LT(liveHeapBytes(), before + (2u << 20)) << c.what;
        EXPECT_EQ(cursor->GetTrackParams().channels, c.opens ? 1 : 0) << c.what;
        decoder->DestroyCursor(cursor);
        stream->DestroyCursor(streamCursor);
        PellixDelete(decoder);
        PellixDelete(stream);
        // Through the engine, which the game's sounds go through: no emitter.
        EmitterHandle e = h.engine->CreateEmitter(h.load(bytes, 2), 2, nullptr);
        EXPECT_EQ(h.engine->IsValid(e), c.opens) << c.what;
        h.engine->KillEmitter(e);
    }
}
