// The software mixer, driven directly through the output driver and its
// voices: the ring, gains and ramps, saturation, resampling across ring
// buffers, and the 3D model.

#include <gtest/gtest.h>

#include <cmath>

#include "DriverIPhoneRemoteIO.h"
#include "PellixAlloc.h"
#include "PullAudioOutput.h"

using namespace pellix;

namespace {

class Mixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory has to be in place before the driver is created, because a driver made
        // without one stays inactive. The unit is fetched afterwards, once the driver has had it
        // made.
        host::PullAudioOutput::install();
        driver = static_cast<DriverIPhoneRemoteIO*>(CreateDriver());
        unit = host::PullAudioOutput::current();
        ASSERT_NE(nullptr, unit);
        ASSERT_TRUE(driver->IsActive());
    }
    void TearDown() override
    {
        // The driver goes first, while the factory is still set. Clearing the factory then keeps
        // this output from reaching the next test. The fixture only borrows the unit and never
        // deletes it.
        PellixDelete(driver);
        SetAudioOutputUnitFactory(nullptr);
    }
    // Makes a 16-bit voice straight from the driver, with no emitter or engine in between. The
    // caller has to give it back with DestroyDriverSource.
    DriverCallbackSourceInterface* voice(int channels, int rate)
    {
        TrackParams params{channels, rate, 16, 100000};
        return static_cast<DriverCallbackSourceInterface*>(driver->CreateDriverSource(&params, nullptr, 0));
    }
    /// Uploads one buffer holding `frames` frames of the value (both channels) and plays it at full gain.
    void fill(DriverSourceInterface* v, int channels, int frames, int16_t value)
    {
        std::vector<int16_t> samples(size_t(frames * channels), value);
        // UploadData counts bytes, two for each sample. Callers start the voice themselves with
        // Play.
        v->UploadData(samples.data(), int(samples.size() * 2));
    }
    DriverIPhoneRemoteIO* driver = nullptr;
    host::PullAudioOutput* unit = nullptr;
};

} // namespace

TEST_F(Mixer, RingHoldsOnePlayingAndOneQueuedBuffer)
{
    DriverCallbackSourceInterface* v = voice(1, 32000);
    // The ring has three buffers, yet the voice stops asking for data after two uploads, so one
    // always stays free.
    EXPECT_EQ(3, v->GetBufferCount());
    EXPECT_TRUE(v->NeedData());
    fill(v, 1, 10, 1);
    EXPECT_TRUE(v->NeedData());
    fill(v, 1, 10, 1);
    EXPECT_FALSE(v->NeedData());
    driver->DestroyDriverSource(v);

    DriverCallbackSourceInterface* w = voice(1, 32000);
    // A quarter second of mono at 32,000 Hz is 16,000 bytes, the most one buffer holds. The last
    // 4000 bytes of this upload are dropped.
    std::vector<char> big(20000, 0);
    w->UploadData(big.data(), 20000);
    w->Play();
    // 16,000 bytes kept: 8,000 frames play, then the voice runs dry.
    unit->pull(7999);
    // One frame is still left after 7999, so the voice must still read as playing. The single pull
    // below uses it up.
    EXPECT_EQ(1, w->GetState());
    unit->pull(1);
    EXPECT_EQ(3, w->GetState()) << "dry reads as stopped";
    // The raw state stays at playing although GetState says stopped. This is what lets a dry voice
    // go on after an upload without another Play.
    EXPECT_EQ(1, w->GetRawState());
    driver->DestroyDriverSource(w);
}

TEST_F(Mixer, DirectPathIsSampleExactAfterTheRamp)
{
    DriverCallbackSourceInterface* v = voice(2, 32000);
    // The pattern below spreads over the whole 16-bit range, for example sample 1 is 40503, which
    // wraps to -25033. Large values of both signs go through the multiplication and the shift.
    std::vector<int16_t> samples(2 * 1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t((i * 2654435761u) >> 16);
    v->UploadData(samples.data(), int(samples.size() * 2));
    v->Play();
    const std::vector<int16_t> out = unit->pull(1000);
    // The gain rises from 0 by 128 per frame, after each frame, over the first 128 frames.
    for (int f = 0; f < 1000; ++f) {
        const int gain = std::min(f, 128) * 128;
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ((gain * samples[size_t(2 * f + c)]) >> 14, out[size_t(2 * f + c)]) << f;
    }
    // 128 steps of 128 end on exactly 16384, so the ramp leaves no remainder when it goes to full
    // gain.
    EXPECT_EQ(16384, v->GetCurrentGainLeft());
    driver->DestroyDriverSource(v);
}

TEST_F(Mixer, GainRampSteps)
{
    struct Case {
        float from, to;
        int after;
    };
    // 16384 to 16300: the step (-84 / 128) is 0, so the gain never moves.
    for (const Case& c : {Case{0.0f, 1.0f, 16384}, Case{1.0f, 16300.0f / 16384, 16384}, Case{1.0f, 0.5f, 8192}}) {
        DriverCallbackSourceInterface* v = voice(2, 32000);
        fill(v, 2, 4000, 100);
        v->Play();
        v->SetGain(c.from);
        // 200 frames are more than the 128 a ramp takes, so the first gain has settled before the
        // second is set. Going from 1.0 to 0.5 then moves by -64 per frame and lands on 8192.
        unit->pull(200);
        v->SetGain(c.to);
        unit->pull(200);
        EXPECT_EQ(c.after, v->GetCurrentGainLeft()) << c.to;
        driver->DestroyDriverSource(v);
    }
}

TEST_F(Mixer, SumsSaturate)
{
    struct Case {
        int16_t a, b, expected;
    };
    // 60000 and -40000 don't fit in 16 bits and must stop at the limits instead of wrapping round.
    // The third pair stays in range and must add up exactly.
    for (const Case& c : {Case{30000, 30000, 32767}, Case{-20000, -20000, -32768}, Case{1000, -3000, -2000}}) {
        DriverCallbackSourceInterface* v1 = voice(2, 32000);
        DriverCallbackSourceInterface* v2 = voice(2, 32000);
        fill(v1, 2, 1000, c.a);
        fill(v2, 2, 1000, c.b);
        v1->Play();
        v2->Play();
        // Plays past both ramps, so the samples read next are the plain sum at full gain.
        unit->pull(200);
        const std::vector<int16_t> out = unit->pull(10);
        EXPECT_EQ(c.expected, out[0]);
        EXPECT_EQ(c.expected, out[19]);
        driver->DestroyDriverSource(v1);
        driver->DestroyDriverSource(v2);
    }
}

TEST_F(Mixer, DryVoicePlaysAgainAfterAnUpload)
{
    DriverCallbackSourceInterface* v = voice(2, 32000);
    fill(v, 2, 300, 1000);
    v->Play();
    std::vector<int16_t> out = unit->pull(512);
    // The buffer holds 300 frames, so frame 299 is the last with sound. It lies beyond the ramp
    // and is heard at full gain.
    EXPECT_NE(0, out[2 * 299]);
    EXPECT_EQ(0, out[2 * 300]) << "silent once the ring runs dry";
    EXPECT_EQ(3, v->GetState());
    fill(v, 2, 300, 1000);
    // Play is not called again. The very first frame is already 1000, so the voice also kept its
    // gain and doesn't ramp up a second time.
    out = unit->pull(10);
    EXPECT_EQ(1000, out[0]);
    driver->DestroyDriverSource(v);
}

TEST_F(Mixer, ResamplingInterpolatesAcrossRingBuffers)
{
    // 22,050 Hz stereo: 5,512 frames per buffer; a steep ramp (5 per frame)
    // continuing over two buffers, so that a frame's whole-sample value and
    // its interpolated value differ by up to 4.
    DriverCallbackSourceInterface* v = voice(2, 22050);
    // The ramp runs from -27560 at frame 0 to 27555 at frame 11,023, so it stays within 16 bits
    // over both buffers. The second buffer begins at frame 5512 with the value 0.
    const auto sample = [](int64_t frame) { return int(5 * frame - 27560); };
    std::vector<int16_t> a(2 * 5512), b(2 * 5512);
    for (int i = 0; i < 5512; ++i) {
        a[size_t(2 * i)] = a[size_t(2 * i + 1)] = int16_t(sample(i));
        b[size_t(2 * i)] = b[size_t(2 * i + 1)] = int16_t(sample(5512 + i));
    }
    v->UploadData(a.data(), int(a.size() * 2));
    v->UploadData(b.data(), int(b.size() * 2));
    v->Play();
    unit->pull(200); // past the gain ramp: the gain is exactly 1.0 from here on
    std::vector<int16_t> out;
    // Twenty blocks are 10,240 output frames. The second buffer begins near output frame 7800 of
    // these, and about 7200 of the 11,024 source frames are used, so the voice doesn't run dry.
    for (int block = 0; block < 20; ++block) {
        std::vector<int16_t> part = unit->pull(512);
        out.insert(out.end(), part.begin(), part.end());
    }
    // The source position advances by 11289/16384 frames per output frame;
    // each output frame is s[i] + (((s[i+1] - s[i]) x f) >> 14) at frame i
    // and fraction f of that position, across the buffer boundary too.
    const int64_t step = 11289;
    // The 200 frames pulled earlier have already moved the position. It starts at 2,257,800, which
    // is source frame 137 and fraction 13192, so the first value is -26875 + ((5 * 13192) >> 14) =
    // -26871.
    int64_t position = 200 * step;
    int checked = 0, between = 0;
    for (size_t f = 0; f < out.size() / 2; ++f, position += step) {
        const int64_t i = position >> 14;
        // Stops before the next frame would lie outside the data that was uploaded.
        if (i + 1 >= 2 * 5512)
            break;
        const int fraction = int(position & 0x3FFF);
        const int expected = sample(i) + (((sample(i + 1) - sample(i)) * fraction) >> 14);
        ASSERT_EQ(expected, out[2 * f]) << "output frame " << f << " at source frame " << i << " + " << fraction;
        ASSERT_EQ(out[2 * f], out[2 * f + 1]);
        ++checked;
        // Counts the frames where interpolation changes the result. Without this, a mixer that
        // only picks the nearest earlier frame could pass on positions where both agree.
        between += expected != sample(i);
    }
    EXPECT_GT(checked, 5512) << "the check runs past the buffer boundary";
    EXPECT_GT(between, checked / 2) << "most positions fall between two frames";
    driver->DestroyDriverSource(v);
}

TEST_F(Mixer, ResamplingLookAheadIntoAnEmptyBufferRepeatsTheLastFrame)
{
    DriverCallbackSourceInterface* v = voice(1, 22050);
    // A constant value makes a wrong look-ahead visible: mixing the last frame with anything but
    // itself would give a value other than the steady one.
    std::vector<int16_t> a(5512, 3000);
    v->UploadData(a.data(), int(a.size() * 2));
    v->Play();
    for (int block = 0; block < 20; ++block) {
        const std::vector<int16_t> out = unit->pull(512);
        // Looks at left samples only. After the first block, which holds the ramp, each must be
        // silent or within 1 of the block's second frame. Twenty blocks outlast the buffer, which
        // lasts about 8000 output frames.
        for (size_t i = 0; i < out.size(); i += 2)
            ASSERT_TRUE(out[i] == 0 || std::abs(out[i] - out[2]) <= 1 || block == 0) << block << ":" << i;
    }
    driver->DestroyDriverSource(v);
}

TEST_F(Mixer, VoiceSettersClampAndQuantise)
{
    DriverCallbackSourceInterface* v = voice(1, 32000);
    struct Case {
        float pitch, pitchRead, gain, gainRead;
    };
    // Pitch is kept in steps of 1/16384. Zero becomes the smallest step, never a standstill, and
    // 3.0 is cut to 2.0. Gain is held between 0 and 1.
    for (const Case& c : {Case{3.0f, 2.0f, 1.2f, 1.0f}, Case{0.0f, 1.0f / 16384, -1.0f, 0.0f},
                          Case{0.5f, 0.5f, 0.25f, 0.25f}}) {
        v->SetPitch(c.pitch);
        v->SetGain(c.gain);
        EXPECT_FLOAT_EQ(c.pitchRead, v->GetPitch());
        EXPECT_FLOAT_EQ(c.gainRead, v->GetGain());
    }
    driver->DestroyDriverSource(v);
}

TEST_F(Mixer, MonoVoiceAtTheListenerIsCentredAtConstantPower)
{
    DriverCallbackSourceInterface* v = voice(1, 32000);
    // The value 16384 equals 1.0 in the mixer's scale, so each output sample shows the gain that
    // was applied.
    fill(v, 1, 4000, 16384);
    v->Play();
    unit->pull(512);
    const std::vector<int16_t> out = unit->pull(4);
    // Constant power puts 0.7071 * 16384 = 11585 on each side. The ramp adds 11585 / 128 = 90 per
    // frame for 128 frames and ends at 11520.
    EXPECT_EQ(11585 / 128 * 128, v->GetCurrentGainLeft()) << "the ramp stops short by the remainder";
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ((11520 * 16384) >> 14, out[0]);
    driver->DestroyDriverSource(v);
}

TEST_F(Mixer, DistanceModelsAndCone)
{
    DriverCallbackSourceInterface* v = voice(1, 32000);
    const float ref = 1.0f, max = 11.0f, rolloff = 1.0f;
    // Parameters are passed by number and address: 2 is the reference distance, 1 the maximum
    // distance and 3 the rolloff.
    v->Set3DParameter(2, &ref);
    v->Set3DParameter(1, &max);
    v->Set3DParameter(3, &rolloff);
    struct Case {
        int model;
        float distance, gain;
    };
    // With these settings model 4 at distance 6 gives 1 - 5 / 10 = 0.5, and 20 is clamped to 11,
    // giving 0. Model 2 at distance 4 gives 1 / (1 + 3) = 0.25, and anything nearer than the
    // reference counts as the reference. The unknown model 9 leaves the gain at 1.0.
    const Case cases[] = {
        {4, 6.0f, 0.5f},  {4, 20.0f, 0.0f}, {3, 6.0f, 0.5f},  {2, 4.0f, 0.25f}, {2, 0.5f, 1.0f},
        {1, 4.0f, 0.25f}, {6, 2.0f, 0.5f},  {5, 4.0f, 0.25f}, {9, 50.0f, 1.0f},
    };
    for (const Case& c : cases) {
        DriverCallbackSourceInterface::s_distanceModel = c.model;
        const float position[3] = {c.distance, 0.0f, 0.0f};
        v->Set3DParameter(8, position);
        EXPECT_NEAR(c.gain, v->GetDistanceGain(), 1e-5) << c.model << " at " << c.distance;
    }
    // The distance model is static and shared by all voices, so it is put back after the loop.
    DriverCallbackSourceInterface::s_distanceModel = 2;
    // A cone pointing away from the listener at (0,0,0): the outer gain behind.
    const float inner = 90.0f, outer = 180.0f, outerGain = 0.25f;
    // From the source at z = -5 the listener lies toward +z. Facing -z makes the angle 180 degrees
    // and gives the outer gain. Turned to +z, the angle is 0 and the gain is full.
    const float position[3] = {0, 0, -5}, direction[3] = {0, 0, -1};
    v->Set3DParameter(4, &inner);
    v->Set3DParameter(5, &outer);
    v->Set3DParameter(6, &outerGain);
    v->Set3DParameter(8, position);
    v->Set3DParameter(10, direction);
    EXPECT_NEAR(0.25f, v->GetDirectionalGain(), 1e-5);
    const float toward[3] = {0, 0, 1};
    v->Set3DParameter(10, toward);
    EXPECT_NEAR(1.0f, v->GetDirectionalGain(), 1e-5);
    driver->DestroyDriverSource(v);
}

TEST_F(Mixer, PanningAndDoppler)
{
    DriverCallbackSourceInterface* v = voice(1, 32000);
    // The default listener looks down -z with +y up: +x is to the right.
    struct PanCase {
        float x, z, pan;
    };
    // Panning runs from -1 at the left to 1 at the right. A source straight ahead and one at the
    // listener's own position, where no direction exists, both give 0.
    for (const PanCase& c : {PanCase{5, 0, 1.0f}, PanCase{-5, 0, -1.0f}, PanCase{0, -5, 0.0f}, PanCase{0, 0, 0.0f}}) {
        const float position[3] = {c.x, 0, c.z};
        v->Set3DParameter(8, position);
        DriverCallbackSourceInterface::s_listenerParameters.orientationAt = {0, 0, -1};
        DriverCallbackSourceInterface::s_listenerParameters.orientationUp = {0, 1, 0};
        EXPECT_NEAR(c.pan, v->GetStereoPanning(), 1e-5) << c.x << "," << c.z;
    }
    DriverCallbackSourceInterface::s_dopplerFactor = 1.0f;
    DriverCallbackSourceInterface::s_alteredSpeedOfSound = 343.3f;
    const float position[3] = {10, 0, 0};
    v->Set3DParameter(8, position);
    // The source sits at x = 10, so a negative vx is an approach, and the pitch is 343.3 / (343.3
    // + vx). For -300 that is about 7.9, cut to 2.9. For -343.3 the divisor is 0 and the pitch
    // falls back to 1.0.
    struct DopplerCase {
        float vx, pitch;
    };
    // Moving toward the listener raises the pitch; at the speed of sound it stays 1.0; fast enough clamps to 2.9.
    for (const DopplerCase& c : {DopplerCase{0, 1.0f}, DopplerCase{-343.3f, 1.0f}, DopplerCase{-300.0f, 2.9f},
                                 DopplerCase{100.0f, 343.3f / 443.3f}}) {
        const float velocity[3] = {c.vx, 0, 0};
        v->Set3DParameter(9, velocity);
        EXPECT_NEAR(c.pitch, v->GetDopplerPitch(), 1e-4) << c.vx;
    }
    driver->DestroyDriverSource(v);
}

TEST(MixerDriver, InactiveWithoutAnOutputUnit)
{
    // With no factory set the driver gets no output unit. It must still be usable: it refuses
    // voices with null and can be deleted normally.
    SetAudioOutputUnitFactory(nullptr);
    DriverIPhoneRemoteIO* driver = static_cast<DriverIPhoneRemoteIO*>(CreateDriver());
    EXPECT_FALSE(driver->IsActive());
    TrackParams params{1, 32000, 16, 10};
    EXPECT_EQ(nullptr, driver->CreateDriverSource(&params, nullptr, 0));
    // Filled with 77 beforehand, so the zeros found below show that FillBuffer writes silence
    // itself and doesn't leave the caller's buffer as it was.
    std::vector<int16_t> out(8, 77);
    driver->FillBuffer(out.data(), 4);
    EXPECT_EQ(std::vector<int16_t>(8, 0), out);
    PellixDelete(driver);
}
