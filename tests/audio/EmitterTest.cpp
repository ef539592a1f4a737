// Emitters over the real engine and mixer: what the game hears. Sounds are
// stepped at 1/15 s and the output is pulled in 512-frame blocks, as the
// platform's render thread would.

#include <gtest/gtest.h>

#include "AudioHarness.h"
#include "DriverCallbackInterface.h"
#include "SoundWriter.h"

using namespace pellix;

namespace {

/// Frames of output per engine step at 32,000 Hz, rounded to whole blocks of 512 (4 blocks = 2048 frames).
const int kBlocksPerStep = 4;

// Builds interleaved stereo, frames * 2 samples, with frame f and channel c at index 2 * f + c.
// The multiplier scatters neighbouring values widely: i = 0 gives -8000 and i = 1 gives 10125 -
// 8000 = 2125. A skipped frame, a repeated frame or swapped channels therefore shows up in a
// sample by sample comparison.
std::vector<int16_t> distinctStereo(size_t frames)
{
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(((i * 2654435761u) >> 18) - 8000);
    return s;
}

struct Playback : AudioHarness {
    std::vector<int16_t> heard;
    /// One engine step, then the blocks that follow it.
    void run(int steps = 1)
    {
        // The engine step comes before the pulls so that what it decodes and starts is there for
        // the blocks that follow. One round appends 4 * 512 stereo frames, which is 4096 samples,
        // to heard.
        for (int i = 0; i < steps; ++i) {
            step();
            for (int b = 0; b < kBlocksPerStep; ++b) {
                std::vector<int16_t> block = pull(512);
                heard.insert(heard.end(), block.begin(), block.end());
            }
        }
    }
    // Looks the emitter up by id, so tests can read state that the public engine calls don't
    // expose.
    EmitterObj* object(const EmitterHandle& e) { return internal()->FindEmitter(e.GetId()); }
};

} // namespace

TEST(Emitter, FirstStepDecodesAQuarterSecondAndStartsTheVoice)
{
    Playback p;
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(1, 32000, fixtures::sineWave(1, 32000, 300, 2, 9000))));
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    // A quarter second of mono 16-bit sound at 32,000 Hz is 8000 frames of 2 bytes, hence 16,000
    // bytes.
    EXPECT_EQ(16000, p.object(e)->m_decodeBufferSize);
    p.engine->Play(e, false, 0.0f);
    // Only the engine is stepped and no output is pulled, so state 1 (playing) has to come from
    // the step alone.
    p.step();
    EXPECT_EQ(1, p.object(e)->m_currentState);
    EXPECT_TRUE(p.engine->IsPlaying(e));
    EXPECT_FALSE(p.engine->IsDone(e));
}

TEST(Emitter, StereoAtTheOutputRateIsHeardSampleExact)
{
    Playback p;
    const std::vector<int16_t> source = distinctStereo(32000);
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, source)));
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    p.engine->Play(e, false, 0.0f);
    p.run(20); // 40,960 frames: the whole second and silence after it
    ASSERT_GE(p.heard.size(), source.size());
    for (size_t f = 0; f < 32000; ++f) {
        // The voice fades in from 0 by 128 per frame up to 16384, which stands for 1.0, at frame
        // 128. At frame 64 the gain is 8192, so a sample of -8001 is heard as -4001: the right
        // shift rounds down, and the expected value has to round the same way.
        const int gain = int(std::min<size_t>(f, 128)) * 128;
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ((gain * source[2 * f + c]) >> 14, p.heard[2 * f + c]) << "frame " << f;
    }
    // The source fills 64,000 of the 81,920 samples heard, so what remains must be exact silence
    // and not a repeat of old data.
    for (size_t i = source.size(); i < p.heard.size(); ++i)
        ASSERT_EQ(0, p.heard[i]) << i;
    EXPECT_TRUE(p.engine->IsDone(e)) << "a handle keeps the ended emitter";
    EXPECT_TRUE(p.engine->IsValid(e));
    EXPECT_FALSE(p.engine->IsPlaying(e));
}

TEST(Emitter, ImaAdpcmSoundIsHeardAsItsDecodedSamples)
{
    Playback p;
    const std::vector<int16_t> tone = fixtures::sineWave(2, 32000, 500, 0.5, 12000);
    const fixtures::SoundFileDesc desc = fixtures::imaAdpcmSound(2, 32000, 512, tone);
    // Half a second at 32,000 Hz is 16,000 frames. The reference decoder works on the last chunk
    // of the very file that is loaded, so ADPCM losses are on both sides and the comparison can be
    // exact.
    const std::vector<int16_t> decoded = fixtures::imaAdpcmDecodeReference(2, 512, desc.chunks.back().body, 16000);
    DataHandle data = p.load(fixtures::writeSoundFile(desc));
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    p.engine->Play(e, false, 0.0f);
    p.run(10);
    // The first 256 samples are the 128 stereo frames of the gain ramp. After them the gain is 1.0
    // and samples pass through unchanged.
    for (size_t i = 256; i < decoded.size(); ++i)
        ASSERT_EQ(decoded[i], p.heard[i]) << i;
}

TEST(Emitter, FinishedEmittersWithoutHandlesAreFreed)
{
    Playback p;
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(1, 32000, fixtures::sineWave(1, 32000, 300, 0.1, 9000))));
    {
        // The handle lives only in this block. After it nothing outside the engine refers to the
        // emitter, while data still holds the sound.
        EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
        p.engine->Play(e, false, 0.0f);
    }
    // The sound lasts 3200 frames and one run pulls 2048, so the emitter is still playing and must
    // be kept although its handle is gone.
    p.run(1);
    EXPECT_EQ(1u, p.internal()->GetEmitters().size());
    // By now 8192 frames have been pulled in total. The voice has run out, and the engine has had
    // steps in which to notice it and drop the emitter.
    p.run(3);
    EXPECT_EQ(0u, p.internal()->GetEmitters().size());
    // The data object lives on while its handle does.
    EXPECT_TRUE(p.engine->IsValid(data));
}

TEST(Emitter, LoopWrapsWithoutAGap)
{
    // 16,000 frames end exactly where a quarter-second decode ends.
    for (size_t length : {size_t(3000), size_t(16000)}) {
        // A quarter-second decode holds 8000 frames. The 3000-frame sound wraps inside one decode
        // (two passes and 2000 frames more), while the 16,000-frame sound wraps on the edge
        // between two decodes.
        Playback p;
        const std::vector<int16_t> source = distinctStereo(length);
        DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, source, 2)));
        EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
        p.engine->Play(e, true, 0.0f);
        // 24 steps give 49,152 frames, enough for the 48,000 compared: 16 passes of the short
        // sound or 3 of the long one.
        p.run(24);
        // The comparison starts after the 128-frame ramp. The gain must not ramp again at a wrap,
        // or the frames after it would differ.
        for (size_t f = 128; f < 48000; ++f)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ(source[2 * (f % length) + c], p.heard[2 * f + c]) << length << ": " << f;
        EXPECT_TRUE(p.engine->IsPlaying(e));
    }
}

TEST(Emitter, ReplayRestartsFromTheBeginningOverTwoSteps)
{
    Playback p;
    const std::vector<int16_t> source = distinctStereo(32000);
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, source)));
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    p.engine->Play(e, false, 0.0f);
    p.run(3);
    p.engine->Play(e, false, 0.0f);
    // Cleared so that index 0 of heard is the first frame after the restart. The block pulled
    // directly below is not appended to heard, so the silent step doesn't shift the comparison.
    p.heard.clear();
    p.step(); // rewinds and resets the voice
    EXPECT_EQ(0, p.pull(512)[0]);
    p.run(1); // decodes from frame 0 and starts again
    // The voice's gain was kept, so the restart is heard at full level at once.
    for (size_t f = 0; f < 2048; ++f)
        ASSERT_EQ(source[2 * f], p.heard[2 * f]) << f;
}

TEST(Emitter, PauseFadesOutAndPausesOnTheNinthStep)
{
    Playback p;
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, distinctStereo(32000 * 3))));
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    p.engine->Play(e, true, 0.0f);
    p.run(2);
    // At 1/15 s per step, a fade of 0.5 s takes 7.5 steps, so it can't be complete before the
    // eighth. The voice itself is paused one step later.
    p.engine->Pause(e, 0.5f);
    // The raw pointer is fetched once and reused after the pause and the resume, so this also
    // relies on the emitter keeping the same voice throughout.
    DriverCallbackSourceInterface* voice = static_cast<DriverCallbackSourceInterface*>(p.object(e)->m_source);
    for (int step = 1; step <= 9; ++step) {
        p.run(1);
        EXPECT_EQ(step == 9 ? 2 : 1, voice->GetRawState()) << "step " << step;
    }
    EXPECT_FALSE(p.engine->IsPlaying(e));
    // A second pause while paused changes nothing; resume brings the sound back.
    p.engine->Pause(e, 0.5f);
    p.engine->Resume(e, 0.0f);
    p.run(2);
    EXPECT_EQ(1, voice->GetRawState());
    EXPECT_FLOAT_EQ(1.0f, voice->GetGain());
}

TEST(Emitter, ResumeDuringAPauseFadeRestoresFullGainAtOnce)
{
    Playback p;
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, distinctStereo(32000 * 3))));
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    p.engine->Play(e, false, 0.0f);
    p.run(2);
    p.engine->Pause(e, 0.5f);
    p.run(3);
    // Three steps are 0.2 s of the 0.5 s fade. A linear fall leaves a gain of 0.6, which is under
    // this bound.
    EXPECT_LT(p.object(e)->m_voiceGain, 0.7f);
    p.engine->Resume(e, 0.2f);
    // The target state changes inside Resume itself, before any step has run.
    EXPECT_EQ(1, p.object(e)->m_targetState);
    // One step is 1/15 s, shorter than the 0.2 s asked for. Full gain after it shows that the fade
    // time is not used when a pause fade is cut short.
    p.run(1);
    EXPECT_FLOAT_EQ(1.0f, p.object(e)->m_voiceGain);
}

TEST(Emitter, GroupGainsScaleWhatIsHeard)
{
    Playback p;
    std::vector<int16_t> source(2 * 32000, 16000);
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(2, 32000, source)), 1, 3);
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    // Groups are chosen by a bit mask, so 1 << 3 is the group 3 given at load. Group and master
    // gain multiply: 16000 * 0.5 * 0.5 = 4000.
    p.engine->SetGroupGain(1u << 3, 0.5f, 0.0f);
    p.engine->SetMasterGain(0.5f, 0.0f);
    p.engine->Play(e, false, 0.0f);
    p.run(2);
    EXPECT_EQ(4000, p.heard[2 * 3000]);
}

TEST(Emitter, SetPlayCursor)
{
    Playback p;
    DataHandle data = p.load(fixtures::writeSoundFile(fixtures::pcmSound(1, 22050, fixtures::sineWave(1, 22050, 300, 2, 9000))));
    EmitterHandle e = p.engine->CreateEmitter(data, 2, nullptr);
    DriverSourceInterface* voice = p.object(e)->m_source;
    struct Case {
        float seconds;
        int byteOffset;
    };
    // 1.5 s at 22,050 Hz is 33,075 mono frames of 2 bytes. A negative time is taken as the start.
    // The offset is read before any Play or step, so the seek reaches the voice at once.
    for (const Case& c : {Case{1.5f, 33075 * 2}, Case{-2.0f, 0}}) {
        p.engine->SetPlayCursor(e, c.seconds);
        EXPECT_EQ(c.byteOffset, voice->GetByteOffset()) << c.seconds;
    }
    p.engine->Play(e, false, 0.0f);
    p.run(1);
    p.engine->Pause(e, 0.0f);
    // The pause has no fade but still needs a step to take effect, and the seek below must find
    // the emitter paused.
    p.run(1);
    p.engine->SetPlayCursor(e, 0.5f);
    EXPECT_EQ(3, p.object(e)->m_targetState) << "seeking a paused emitter stops it";
}
