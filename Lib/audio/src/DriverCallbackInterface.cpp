/*
 * Mixes streamed 16-bit voices into interleaved stereo blocks using Q14 fixed-point arithmetic,
 * where 16384 stands for 1.0. A voice owns a ring of PCM buffers: UploadData fills them at the
 * write index, and mixing drains them at the read index. For each block the driver's FillBuffer
 * takes the mix lock, publishes the 3D settings to the statics shared by the voices, lets the
 * voices add into one 32-bit buffer, then clamps the sums to 16 bits. A voice mixes directly when
 * its step is exactly one source frame per output frame, and otherwise resamples through a shared
 * work buffer.
 */
#include "DriverCallbackInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "PellixAlloc.h"

namespace pellix {

int DriverCallbackSourceInterface::s_driverSampleRate = 32000;
// The listener, distance model, Doppler factor and altered speed of sound are copies that
// Set3DParameters overwrites for each mixed block, so a value written here directly lasts only
// until the next one.
ListenerParameters DriverCallbackSourceInterface::s_listenerParameters;
int DriverCallbackSourceInterface::s_distanceModel = 2;
float DriverCallbackSourceInterface::s_dopplerFactor = 1.0f;
float DriverCallbackSourceInterface::s_alteredSpeedOfSound = 343.3f;

// Scratch space shared by the voices: it holds nothing between blocks, and one voice's resampling
// overwrites what the previous voice left there.
std::vector<unsigned char> DriverCallbackInterface::m_sWorkBuffer;
// Interleaved left/right sums, two entries per output frame, kept in 32 bits so that several loud
// voices can add up before the final clamp.
std::vector<int32_t> DriverCallbackInterface::m_sMixingBuffer;

namespace {

const int kOne = 16384;
/// Frames over which a gain change is spread at the start of a block.
const int kRampFrames = 128;

// Truncates toward zero, so 0.3 becomes 4915 and reads back through GetGain as about 0.29999.
int ToQ14(float value) { return int(value * 16384.0f); }

float Length(const PellixVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

PellixVector3f Minus(const PellixVector3f& a, const PellixVector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float Dot(const PellixVector3f& a, const PellixVector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

PellixVector3f Cross(const PellixVector3f& a, const PellixVector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

PellixVector3f Negate(const PellixVector3f& a) { return {-a.x, -a.y, -a.z}; }

// Grows the buffer but never shrinks it, so later blocks of the same size need no allocation. On
// failure the buffer is left empty and false is returned, and the caller must not use its data.
bool GrowBuffer(std::vector<unsigned char>& buffer, size_t size)
{
    if (buffer.size() >= size)
        return true;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        buffer.clear();
        return false;
    }
    return true;
}

/// Gain ramp of one side: the step added after each of the first 128 frames of a block.
struct Ramp {
    int current;
    int step;
    // The caller passes the frame's index within the block. From gain 0 to 16384 the step is 128,
    // so the 128th call lands exactly on the target and later calls change nothing.
    void advance(int frame)
    {
        if (frame < kRampFrames)
            current += step;
    }
};

} // namespace

// ---- voice -----------------------------------------------------------------

DriverCallbackSourceInterface::DriverCallbackSourceInterface(const TrackParams& params, const void* driverParams,
                                                             unsigned id, DriverCallbackInterface* driver)
    : m_driver(driver), m_trackParams(params), m_id(id)
{
    // driverParams, when given, points to an int holding the wanted number of buffers. Init later
    // replaces this with the number it really allocated.
    m_bufferCount = driverParams ? *static_cast<const int*>(driverParams) : 3;
}

DriverCallbackSourceInterface::~DriverCallbackSourceInterface() { Cleanup(); }

void DriverCallbackSourceInterface::Init()
{
    m_gain = kOne;
    m_pitch = kOne;
    // Source frames per driver frame in Q14: a 16000 Hz track on a 32000 Hz driver gives 8192, or
    // half a frame per output frame. The product is formed in 64 bits and the ratio is capped at
    // 64.
    m_rateRatio = s_driverSampleRate > 0
                      ? int(std::min<int64_t>(int64_t(m_trackParams.samplingRate) * kOne / s_driverSampleRate,
                                              int64_t(64) * kOne))
                      : kOne;
    m_position = m_velocity = m_direction = PellixVector3f();
    m_relative = 0;
    m_maxDistance = 3.4028235e38f;
    m_referenceDistance = 1.0f;
    m_rolloffFactor = 1.0f;
    m_coneInnerAngle = 360.0f;
    m_coneOuterAngle = 360.0f;
    m_coneOuterGain = 0.0f;
    m_dopplerPitch = kOne;
    m_readIndex = m_writeIndex = 0;
    m_byteOffset = 0;
    // 250 ms of the sound's own format, in whole frames; sized in 64 bits from checked parameters.
    const int64_t bytesPerFrame = int64_t(m_trackParams.bitsPerSample / 8) * m_trackParams.channels;
    // Trimming to whole frames keeps a buffer from ending in the middle of a sample. For 16-bit
    // mono at 22050 Hz, 250 ms is 11025 bytes, which becomes 11024.
    int64_t size = bytesPerFrame * m_trackParams.samplingRate * 250 / 1000;
    if (bytesPerFrame > 0)
        size -= size % bytesPerFrame;
    const bool playable = IsPlayableTrack(m_trackParams) && size > 0;
    int allocated = 0;
    // A voice with id 0 or an unplayable format gets no buffers and so ends up in state -1.
    if (m_id != 0 && playable) {
        for (int i = 0; i < m_bufferCount && i < 64; ++i) {
            // Zeroed, so that a look-ahead into a buffer never filled reads silence.
            void* data = PellixAlloc(size_t(size));
            // Running out of memory part way is not fatal: the voice keeps the buffers it already
            // has.
            if (!data)
                break;
            std::memset(data, 0, size_t(size));
            DriverBuffer buffer;
            buffer.data = static_cast<unsigned char*>(data);
            buffer.capacity = int(size);
            m_ring.push_back(buffer);
            ++allocated;
        }
    }
    // The ring indices wrap modulo this count, so it has to match the buffers really in the ring.
    m_bufferCount = allocated;
    // State -1 marks a voice that cannot play. Play, Pause, Stop and Reset all leave it unchanged.
    if (allocated == 0)
        m_state = -1;
}

// Takes no lock, while the mixer reads these buffers for as long as the voice is in the driver's
// list, so RemoveSource has to come first. Clearing the ring makes a second call harmless.
void DriverCallbackSourceInterface::Cleanup()
{
    for (DriverBuffer& buffer : m_ring)
        PellixFree(buffer.data);
    m_ring.clear();
}

// The caller must hold the mix lock. Queued audio is dropped by marking the buffers free; their
// memory stays allocated for the next uploads.
void DriverCallbackSourceInterface::LockedReset(int state)
{
    m_state = state;
    for (DriverBuffer& buffer : m_ring) {
        buffer.free = true;
        buffer.usedSize = 0;
        buffer.cursor = 0;
    }
    m_readIndex = m_writeIndex = 0;
    m_byteOffset = 0;
}

// After Pause, playback continues from the kept cursor; after Stop the ring is empty and new data
// must be uploaded before anything sounds.
void DriverCallbackSourceInterface::Play()
{
    ScopedLock lock(m_driver->GetMixLock());
    if (m_state != -1)
        m_state = 1;
}

void DriverCallbackSourceInterface::Pause()
{
    ScopedLock lock(m_driver->GetMixLock());
    if (m_state == 1)
        m_state = 2;
}

// Unlike Pause, this discards the queued audio and sets the byte offset back to 0.
void DriverCallbackSourceInterface::Stop()
{
    ScopedLock lock(m_driver->GetMixLock());
    if (m_state != -1)
        LockedReset(3);
}

void DriverCallbackSourceInterface::Reset()
{
    ScopedLock lock(m_driver->GetMixLock());
    // An empty ring means that Init allocated nothing, and skipping the reset then preserves state
    // -1.
    if (!m_ring.empty())
        LockedReset(0);
}

int DriverCallbackSourceInterface::GetState()
{
    ScopedLock lock(m_driver->GetMixLock());
    // A playing voice that has run dry is reported as 3, although m_state stays 1. The next upload
    // therefore becomes audible without another call to Play.
    if (m_state == 1 && (m_ring.empty() || m_ring[size_t(m_readIndex)].free))
        return 3;
    return m_state;
}

int DriverCallbackSourceInterface::GetByteOffset()
{
    ScopedLock lock(m_driver->GetMixLock());
    return m_byteOffset;
}

// The offset is only stored for the caller; mixing and uploading do not move it.
void DriverCallbackSourceInterface::SetByteOffset(int offset)
{
    ScopedLock lock(m_driver->GetMixLock());
    m_byteOffset = offset;
}

bool DriverCallbackSourceInterface::NeedData()
{
    ScopedLock lock(m_driver->GetMixLock());
    if (m_state == -1 || m_ring.empty())
        return false;
    // Tests the buffer after the one to be written, which holds one buffer in reserve. With three
    // buffers, two uploads move the write index to 2, buffer 0 is still in use, and the answer is
    // false until the mixer frees it.
    return m_ring[size_t((m_writeIndex + 1) % m_bufferCount)].free;
}

void DriverCallbackSourceInterface::UploadData(const void* bytes, int length)
{
    ScopedLock lock(m_driver->GetMixLock());
    if (m_state == -1 || m_ring.empty() || !bytes || length < 0)
        return;
    DriverBuffer& buffer = m_ring[size_t(m_writeIndex)];
    if (!buffer.free)
        return;
    // Data beyond the buffer's capacity is dropped and the caller is not told, so uploads should
    // be no larger than the 250 ms computed in Init.
    const int count = std::min(length, buffer.capacity);
    std::memcpy(buffer.data, bytes, size_t(count));
    buffer.usedSize = count;
    // The cursor counts frames in Q14, not bytes, and a new buffer has to start at frame 0.
    buffer.cursor = 0;
    buffer.free = false;
    m_writeIndex = (m_writeIndex + 1) % m_bufferCount;
}

void DriverCallbackSourceInterface::SetGain(float gain)
{
    ScopedLock lock(m_driver->GetMixLock());
    m_gain = gain > 1.0f ? kOne : gain < 0.0f ? 0 : ToQ14(gain);
}

void DriverCallbackSourceInterface::SetPitch(float pitch)
{
    ScopedLock lock(m_driver->GetMixLock());
    // Pitch is limited to 2.0, and zero or negative values become the smallest Q14 step. A tiny
    // positive value can still truncate to 0, which FillBuffer handles by forcing the step to at
    // least 1.
    m_pitch = pitch > 2.0f ? 2 * kOne : pitch <= 0.0f ? 1 : ToQ14(pitch);
}

float DriverCallbackSourceInterface::GetGain()
{
    ScopedLock lock(m_driver->GetMixLock());
    return float(m_gain) / 16384.0f;
}

float DriverCallbackSourceInterface::GetPitch()
{
    ScopedLock lock(m_driver->GetMixLock());
    return float(m_pitch) / 16384.0f;
}

// The id decides what value must point to: an int for 0, three floats for 8 to 10, and one float
// for the other handled ids. Unknown ids are ignored.
void DriverCallbackSourceInterface::Set3DParameter(int id, const void* value)
{
    if (!value || m_id == 0)
        return;
    ScopedLock lock(m_driver->GetMixLock());
    const float* f = static_cast<const float*>(value);
    switch (id) {
    case 0: m_relative = *static_cast<const int*>(value); break;
    case 1: m_maxDistance = *f; break;
    case 2: m_referenceDistance = *f; break;
    case 3: m_rolloffFactor = *f; break;
    case 4: m_coneInnerAngle = *f; break;
    case 5: m_coneOuterAngle = *f; break;
    case 6: m_coneOuterGain = *f; break;
    case 8: m_position = {f[0], f[1], f[2]}; break;
    case 9: m_velocity = {f[0], f[1], f[2]}; break;
    case 10: m_direction = {f[0], f[1], f[2]}; break;
    default: break;
    }
}

// ---- 3D model ----------------------------------------------------------------

float DriverCallbackSourceInterface::GetDistanceGain() const
{
    // A relative position is already measured from the listener, so the listener's own position is
    // not subtracted.
    const float d = Length(m_relative ? m_position : Minus(m_position, s_listenerParameters.position));
    const float ref = m_referenceDistance, max = m_maxDistance, r = m_rolloffFactor;
    const float dc = d < ref ? ref : d > max ? max : d;
    switch (s_distanceModel) {
    case 1:
    case 2: {
        // Odd models use the raw distance and even ones the distance clamped to the reference and
        // maximum. With reference 1, rolloff 1 and distance 4, the gain is 1 / (1 + 3) = 0.25.
        const float dist = s_distanceModel == 1 ? d : dc;
        const float denominator = ref + r * (dist - ref);
        return denominator > 0.0f ? ref / denominator : 1.0f;
    }
    case 3:
    case 4: {
        const float dist = s_distanceModel == 3 ? d : dc;
        // Written as a negated comparison so that NaN also takes this exit, as well as an empty
        // range that would divide by zero.
        if (!(max - ref > 0.0f))
            return 1.0f;
        // With reference 1, maximum 11, rolloff 1 and distance 6, the gain is 1 - 5/10 = 0.5.
        // Under the huge default maximum the fraction is practically zero, so a voice hardly fades
        // until a maximum is set.
        return std::max(0.0f, 1.0f - r * (dist - ref) / (max - ref));
    }
    case 5:
    case 6: {
        const float dist = s_distanceModel == 5 ? d : dc;
        if (!(r > 0.0f) || !(ref > 0.0f))
            return 1.0f;
        // In model 5 a distance of 0 yields infinity for a positive rolloff, which FillBuffer
        // clamps to 1.
        return float(std::pow(double(dist) / double(ref), -double(r)));
    }
    default: return 1.0f;
    }
}

float DriverCallbackSourceInterface::GetDirectionalGain() const
{
    // A full inner cone or a zero direction means that the voice radiates equally everywhere.
    if (m_coneInnerAngle >= 360.0f || (m_direction.x == 0.0f && m_direction.y == 0.0f && m_direction.z == 0.0f))
        return 1.0f;
    const PellixVector3f v = m_relative ? Negate(m_position) : Minus(s_listenerParameters.position, m_position);
    const float c = Dot(m_direction, v);
    const float v2 = Dot(v, v), d2 = Dot(m_direction, m_direction);
    // Squaring c loses its sign, so this angle lies between 0 and 90 degrees; the test on c below
    // mirrors it for a listener behind the voice. A listener at the voice's own position gives
    // 0/0, hence the NaN check.
    float angle = std::acos(std::sqrt(c * c / (v2 * d2))) * 180.0f / float(M_PI);
    if (std::isnan(angle))
        return 1.0f;
    if (c < 0.0f)
        angle = 180.0f - angle;
    // Cone angles are full widths, while the measured angle is taken from the axis, so they are
    // halved.
    const float hi = m_coneInnerAngle * 0.5f, ho = m_coneOuterAngle * 0.5f;
    if (angle <= hi)
        return 1.0f;
    if (angle >= ho)
        return m_coneOuterGain;
    if (!(ho - hi > 0.0f))
        return 1.0f;
    // Blends linearly from 1 at the inner edge to the outer gain at the outer edge. With cones of
    // 60 and 120 degrees, outer gain 0 and an angle of 45, the result is 15/30 = 0.5.
    return ((ho - angle) + m_coneOuterGain * (angle - hi)) / (ho - hi);
}

// Returns the sine-like offset to the side, from -1 for fully left through 0 for centre to 1 for
// fully right. Front and back give the same value, and a voice at the listener's position is
// centred.
float DriverCallbackSourceInterface::GetStereoPanning() const
{
    if (m_relative) {
        const float length = Length(m_position);
        return length > 0.0f ? m_position.x / length : 0.0f;
    }
    const PellixVector3f d = Minus(m_position, s_listenerParameters.position);
    // With the default orientation, at (0,0,-1) and up (0,1,0), this gives (1,0,0), so positive x
    // is to the right.
    const PellixVector3f right = Cross(s_listenerParameters.orientationAt, s_listenerParameters.orientationUp);
    const float ld = Length(d), lr = Length(right);
    if (!(ld > 0.0f) || !(lr > 0.0f))
        return 0.0f;
    const float p = Dot(d, right) / (ld * lr);
    return std::isnan(p) ? 0.0f : p;
}

float DriverCallbackSourceInterface::GetDopplerPitch() const
{
    if (!(s_dopplerFactor > 0.0f))
        return 1.0f;
    const PellixVector3f sl = m_relative ? Negate(m_position) : Minus(s_listenerParameters.position, m_position);
    float vls = m_relative ? 0.0f : Dot(sl, s_listenerParameters.velocity);
    const float vss = Dot(sl, m_velocity);
    // The dot products above are not divided by the distance, so the speed of sound is multiplied
    // by it instead. This avoids a division that would fail at distance 0, where the test below
    // returns 1.
    const float c = Length(sl) * s_alteredSpeedOfSound;
    vls = std::min(vls, c);
    if (!(c - vss > 0.0f))
        return 1.0f;
    // Equals (c - vls) / (c - vss). A voice approaching a still listener at 34.33 with a speed of
    // sound of 343.3 gets about 1.11.
    const float pitch = 1.0f + (vss - vls) / (c - vss);
    return std::clamp(pitch, 0.001f, 2.9f);
}

// ---- mixing ------------------------------------------------------------------

void DriverCallbackSourceInterface::FillBuffer(int32_t* mix, int frames)
{
    // Runs with the mix lock already held by the driver's FillBuffer. A voice that is not playing
    // or has no data adds nothing to the mix.
    if (m_state != 1 || m_ring.empty() || m_ring[size_t(m_readIndex)].free || frames <= 0)
        return;
    if (m_trackParams.bitsPerSample != 16 || (m_trackParams.channels != 1 && m_trackParams.channels != 2))
        return;
    int targetL = m_gain, targetR = m_gain;
    // Only mono voices are placed in 3D. Stereo voices keep their plain gain and the Doppler pitch
    // of 1.0 set in Init.
    if (m_trackParams.channels == 1) {
        m_dopplerPitch = ToQ14(GetDopplerPitch());
        // Gains above 1 (models 3 and 5 close to the source) would overflow the Q14 products.
        const int distance = ToQ14(std::clamp(GetDistanceGain(), 0.0f, 1.0f));
        const int directional = ToQ14(std::clamp(GetDirectionalGain(), 0.0f, 1.0f));
        const int g = int((int64_t((int64_t(m_gain) * distance) >> 14) * directional) >> 14);
        // Constant-power panning: the squares of left and right add up to 1. In the centre both
        // are about 0.707, or 11585 in Q14, so loudness does not dip as a voice crosses over.
        const float right = std::sqrt((GetStereoPanning() + 1.0f) * 0.5f);
        const float left = std::sqrt(std::max(0.0f, 1.0f - right * right));
        targetL = int((int64_t(g) * ToQ14(left)) >> 14);
        targetR = int((int64_t(g) * ToQ14(right)) >> 14);
    }
    // Source frames to advance per output frame, in Q14, combining rate ratio, pitch and Doppler.
    // A 44100 Hz track on a 32000 Hz driver at normal pitch gives 22579, about 1.38 frames.
    int64_t step = ((int64_t(m_rateRatio) * m_pitch) >> 14) * m_dopplerPitch >> 14;
    // A step of 0 would never consume data and would be a divisor in MixResampled.
    if (step <= 0)
        step = 1;
    if (step == kOne)
        MixDirect(mix, frames, targetL, targetR);
    else
        MixResampled(mix, frames, step, targetL, targetR);
}

void DriverCallbackSourceInterface::MixDirect(int32_t* mix, int frames, int targetL, int targetR)
{
    const bool stereo = m_trackParams.channels == 2;
    Ramp left{m_currentGainLeft, (targetL - m_currentGainLeft) / kRampFrames};
    // A stereo voice has one gain for both sides, so the right ramp copies the left one and
    // m_currentGainRight is left untouched.
    Ramp right{stereo ? m_currentGainLeft : m_currentGainRight,
               ((stereo ? targetL : targetR) - (stereo ? m_currentGainLeft : m_currentGainRight)) / kRampFrames};
    // Silence skips the arithmetic, but the source data is still consumed so that the voice keeps
    // its place in time.
    const bool silent = left.step == 0 && right.step == 0 && left.current == 0 && right.current == 0;
    const int bytesPerFrame = BytesPerFrame();
    DriverBuffer* buffer = &m_ring[size_t(m_readIndex)];
    // An earlier resampled block can leave the cursor between two frames. Direct copying needs a
    // whole frame, so 1.5 (0x6000) is rounded up to 2.0 (0x8000).
    if (buffer->cursor & 0x3FFF)
        buffer->cursor = (buffer->cursor | 0x3FFF) + 1;
    int done = 0;
    while (done < frames) {
        // The rounding above can put the cursor past the end of the buffer, so the count is kept
        // from going negative.
        const int64_t available = std::max<int64_t>(0, buffer->usedSize / bytesPerFrame - (buffer->cursor >> 14));
        const int n = int(std::min<int64_t>(frames - done, available));
        const int16_t* samples = reinterpret_cast<const int16_t*>(buffer->data) + (buffer->cursor >> 14) * m_trackParams.channels;
        for (int i = 0; i < n; ++i, ++done) {
            if (!silent) {
                int32_t* out = mix + 2 * done;
                if (stereo) {
                    out[0] += (left.current * samples[2 * i]) >> 14;
                    out[1] += (left.current * samples[2 * i + 1]) >> 14;
                } else {
                    out[0] += (left.current * samples[i]) >> 14;
                    out[1] += (right.current * samples[i]) >> 14;
                }
            }
            left.advance(done);
            right.advance(done);
        }
        // The buffer is drained: hand it back for uploading and go on with the next. If that one
        // is empty, the rest of the block receives nothing from this voice.
        if (n == available) {
            buffer->free = true;
            m_readIndex = (m_readIndex + 1) % m_bufferCount;
            buffer = &m_ring[size_t(m_readIndex)];
            if (buffer->free)
                break;
        } else {
            buffer->cursor += int64_t(n) << 14;
        }
    }
    // The gains reached are kept so that the next block ramps on from them without a jump, even
    // when the data ran out early.
    m_currentGainLeft = left.current;
    m_currentGainRight = stereo ? m_currentGainRight : right.current;
}

// Copies bytes from the read position but moves that position by advance, in Q14 frames, not by
// the amount copied. The two differ because the caller also asks for look-ahead frames that the
// next block must read again. Returns the bytes delivered, fewer than asked when the ring runs
// dry.
int DriverCallbackSourceInterface::GetWorkData(unsigned char* destination, int bytes, int64_t advance)
{
    if (m_ring[size_t(m_readIndex)].free)
        return 0;
    const int bytesPerFrame = BytesPerFrame();
    int remaining = bytes;
    while (remaining > 0) {
        DriverBuffer& buffer = m_ring[size_t(m_readIndex)];
        const int64_t start = (buffer.cursor >> 14) * bytesPerFrame;
        const int available = int(std::max<int64_t>(0, buffer.usedSize - start));
        const int written = bytes - remaining;
        // The request ends inside this buffer with data to spare, so no buffer change is needed.
        if (remaining < available) {
            std::memcpy(destination + written, buffer.data + start, size_t(remaining));
            buffer.cursor += advance;
            remaining = 0;
            break;
        }
        if (available > 0)
            std::memcpy(destination + written, buffer.data + start, size_t(available));
        remaining -= available;
        buffer.cursor += advance;
        const int64_t length = (int64_t(buffer.usedSize) << 14) / bytesPerFrame;
        // For example, with 100 frames left, 101 requested and an advance of 99.5, the cursor
        // stays in this buffer and only the last frame is missing.
        if (buffer.cursor < length) {
            // Only the look-ahead ran past this buffer: borrow the first frame of the next one,
            // or repeat the last frame when the next one holds nothing yet.
            if (remaining >= bytesPerFrame) {
                const DriverBuffer& next = m_ring[size_t((m_readIndex + 1) % m_bufferCount)];
                unsigned char* to = destination + written + available;
                if (!next.free && next.usedSize >= bytesPerFrame)
                    std::memcpy(to, next.data, size_t(bytesPerFrame));
                else if (written + available >= bytesPerFrame)
                    std::memcpy(to, to - bytesPerFrame, size_t(bytesPerFrame));
                else
                    std::memset(to, 0, size_t(bytesPerFrame));
                remaining -= bytesPerFrame;
            }
            break;
        }
        // The part of the advance beyond this buffer is applied to the next one, keeping the
        // fractional position continuous across the boundary.
        const int64_t leftover = buffer.cursor - length;
        buffer.free = true;
        m_readIndex = (m_readIndex + 1) % m_bufferCount;
        advance = leftover;
        if (m_ring[size_t(m_readIndex)].free)
            break;
    }
    return bytes - remaining;
}

void DriverCallbackSourceInterface::MixResampled(int32_t* mix, int frames, int64_t step, int targetL, int targetR)
{
    const bool stereo = m_trackParams.channels == 2;
    const int bytesPerFrame = BytesPerFrame();
    // The two extra frames cover a fractional start position and the right-hand neighbour used in
    // interpolation. For 256 frames at step 22579 this is 352 + 2 = 354.
    const int64_t needed = ((int64_t(frames) * step) >> 14) + 2;
    // Four bytes is the widest frame accepted, 16-bit stereo, and the limit keeps the byte count
    // within an int for GetWorkData.
    if (needed * 4 > 0x7fffffff || !GrowBuffer(DriverCallbackInterface::m_sWorkBuffer, size_t(needed) * 4))
        return;
    unsigned char* work = DriverCallbackInterface::m_sWorkBuffer.data();
    // Must be read before GetWorkData, which moves the cursor. Only the fraction matters, because
    // the work buffer starts at the cursor's whole frame.
    int64_t position = m_ring[size_t(m_readIndex)].cursor & 0x3FFF;
    const int fetched = GetWorkData(work, int(needed * bytesPerFrame), int64_t(frames) * step);
    const int64_t fetchedFrames = fetched / bytesPerFrame;
    const int64_t availableOut = (fetchedFrames << 14) / step;
    int n = frames;
    // The source ran short, so only the covered output frames are mixed. With 100 frames at step
    // 2.0 there are 50, reduced by one to 49.
    if (frames > availableOut)
        n = int(std::max<int64_t>(0, availableOut - 1));
    Ramp left{m_currentGainLeft, (targetL - m_currentGainLeft) / kRampFrames};
    Ramp right{stereo ? m_currentGainLeft : m_currentGainRight,
               ((stereo ? targetL : targetR) - (stereo ? m_currentGainLeft : m_currentGainRight)) / kRampFrames};
    const bool silent = left.step == 0 && right.step == 0 && left.current == 0 && right.current == 0;
    const int16_t* s = reinterpret_cast<const int16_t*>(work);
    for (int k = 0; k < n; ++k) {
        const int64_t i = position >> 14;
        if (i >= fetchedFrames)
            break;
        // The last fetched frame has no right-hand neighbour and is interpolated with itself.
        const int64_t j = i + 1 < fetchedFrames ? i + 1 : i;
        const int f = int(position & 0x3FFF);
        if (!silent) {
            int32_t* out = mix + 2 * k;
            if (stereo) {
                const int l = s[2 * i] + (((s[2 * j] - s[2 * i]) * f) >> 14);
                const int r = s[2 * i + 1] + (((s[2 * j + 1] - s[2 * i + 1]) * f) >> 14);
                out[0] += (left.current * l) >> 14;
                out[1] += (left.current * r) >> 14;
            } else {
                // Linear interpolation: between samples 100 and 200 with a fraction of 8192, half
                // a frame, the result is 150.
                const int v = s[i] + (((s[j] - s[i]) * f) >> 14);
                out[0] += (left.current * v) >> 14;
                out[1] += (right.current * v) >> 14;
            }
        }
        position += step;
        left.advance(k);
        right.advance(k);
    }
    m_currentGainLeft = left.current;
    m_currentGainRight = stereo ? m_currentGainRight : right.current;
}

// ---- driver ------------------------------------------------------------------

DriverCallbackInterface::DriverCallbackInterface() {}

DriverCallbackInterface::~DriverCallbackInterface()
{
    // Swapping with an empty vector releases the memory, whereas clear would keep the capacity.
    std::vector<unsigned char>().swap(m_sWorkBuffer);
    std::vector<int32_t>().swap(m_sMixingBuffer);
    // Only the list is emptied; the voices themselves are not deleted here.
    m_sources.clear();
}

void DriverCallbackInterface::Init(void*)
{
    m_sWorkBuffer.clear();
    m_sMixingBuffer.clear();
}

// Goes through Set3DParameter, so the defaults take effect only while m_active is set.
void DriverCallbackInterface::SetDefaultParameter()
{
    const float doppler = 1.0f, speed = 343.3f;
    const int model = 2;
    const float zero[3] = {0, 0, 0};
    const float orientation[6] = {0, 0, -1, 0, 1, 0};
    Set3DParameter(0, &doppler);
    Set3DParameter(1, &speed);
    Set3DParameter(2, &model);
    Set3DParameter(3, zero);
    Set3DParameter(4, zero);
    Set3DParameter(5, orientation);
}

// Values are kept in the driver and reach the voices with the next FillBuffer, so a change never
// lands in the middle of a block. Id 5 expects six floats, at followed by up.
void DriverCallbackInterface::Set3DParameter(int id, const void* value)
{
    if (!m_active.load() || !value)
        return;
    ScopedLock lock(m_mixLock);
    const float* f = static_cast<const float*>(value);
    switch (id) {
    case 0: m_dopplerFactor = *f; break;
    case 1: m_speedOfSound = *f; break;
    case 2: m_distanceModel = *static_cast<const int*>(value); break;
    case 3: m_listener.position = {f[0], f[1], f[2]}; break;
    case 4: m_listener.velocity = {f[0], f[1], f[2]}; break;
    case 5:
        m_listener.orientationAt = {f[0], f[1], f[2]};
        m_listener.orientationUp = {f[3], f[4], f[5]};
        break;
    default: break;
    }
}

// The caller must hold the mix lock. Dividing the speed of sound by the Doppler factor strengthens
// the effect: a factor of 2 turns 343.3 into 171.65. A factor of 0 skips the division, and
// GetDopplerPitch then returns 1.
void DriverCallbackInterface::Set3DParameters()
{
    DriverCallbackSourceInterface::s_listenerParameters = m_listener;
    DriverCallbackSourceInterface::s_distanceModel = m_distanceModel;
    DriverCallbackSourceInterface::s_dopplerFactor = m_dopplerFactor;
    DriverCallbackSourceInterface::s_alteredSpeedOfSound =
        m_dopplerFactor > 0.0f ? m_speedOfSound / m_dopplerFactor : m_speedOfSound;
}

void DriverCallbackInterface::AddSource(DriverCallbackSourceInterface* source)
{
    ScopedLock lock(m_mixLock);
    m_sources.push_back(source);
}

// Removes the first match only. Taking the lock waits for a block being mixed to finish with its
// voices.
void DriverCallbackInterface::RemoveSource(DriverCallbackSourceInterface* source)
{
    ScopedLock lock(m_mixLock);
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        if (*it == source) {
            m_sources.erase(it);
            break;
        }
    }
}

void DriverCallbackInterface::FillBuffer(int16_t* output, int frames)
{
    if (!output || frames <= 0)
        return;
    {
        ScopedLock lock(m_mixLock);
        Set3DParameters();
        if (m_sMixingBuffer.size() < size_t(frames) * 2) {
            try {
                m_sMixingBuffer.assign(size_t(frames) * 2, 0);
            } catch (const std::bad_alloc&) {
                m_sMixingBuffer.clear();
                return;
            }
        }
        // The voices add to what is already there, so the previous block's sums must be cleared
        // first.
        std::fill_n(m_sMixingBuffer.begin(), size_t(frames) * 2, 0);
        // An inactive driver still writes the block, as silence.
        if (m_active.load()) {
            for (DriverCallbackSourceInterface* source : m_sources)
                source->FillBuffer(m_sMixingBuffer.data(), frames);
        }
    }
    // Clamping after the sum makes loud mixes saturate instead of wrapping round: 30000 + 10000
    // becomes 32767.
    for (int i = 0; i < frames * 2; ++i)
        output[i] = int16_t(std::clamp<int32_t>(m_sMixingBuffer[size_t(i)], -32768, 32767));
}

} // namespace pellix
