/*
 * Stands in for a sound device: the engine creates the unit through the installed factory and
 * hands it a render callback, and the caller then pulls blocks, which run that callback in the
 * caller's own thread. The unit initialized last is the current one until it is destroyed. A
 * separate writer puts 16-bit stereo frames into a WAV file, whose sizes are known only at
 * closing.
 */
#include "PullAudioOutput.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {
PullAudioOutput* s_current = nullptr;

pellix::AudioOutputUnit* createPullUnit() { return new PullAudioOutput; }

// Lowest byte first, whatever the machine's own order: 0x1234 in 2 bytes becomes 34 12.
void putLE(unsigned char* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = uint8_t(value >> (8 * i));
}
} // namespace

PullAudioOutput::PullAudioOutput() {}

PullAudioOutput::~PullAudioOutput()
{
    if (s_current == this)
        s_current = nullptr;
}

void PullAudioOutput::install() { pellix::SetAudioOutputUnitFactory(&createPullUnit); }

PullAudioOutput* PullAudioOutput::current() { return s_current; }

bool PullAudioOutput::Initialize(const pellix::AudioStreamFormat& format, pellix::AudioRenderCallback callback,
                                 void* reference)
{
    // Two channels of 16 bits make 4 bytes a frame, a size that both pull functions rely on.
    if (format.channelsPerFrame != 2 || format.bitsPerChannel != 16 || !callback)
        return false;
    m_format = format;
    m_callback = callback;
    m_reference = reference;
    s_current = this;
    return true;
}

void PullAudioOutput::Uninitialize()
{
    m_callback = nullptr;
    m_reference = nullptr;
    m_started = false;
}

bool PullAudioOutput::Start()
{
    if (!m_callback)
        return false;
    m_started = true;
    return true;
}

bool PullAudioOutput::Stop()
{
    m_started = false;
    return true;
}

void PullAudioOutput::pull(int16_t* output, int frames)
{
    if (frames <= 0)
        return;
    // Before Start and after Stop the block is zeroed, so the caller never reads stale samples.
    if (m_started && m_callback)
        m_callback(m_reference, output, frames);
    else
        std::memset(output, 0, size_t(frames) * 4);
}

std::vector<int16_t> PullAudioOutput::pull(int frames)
{
    std::vector<int16_t> out(size_t(frames > 0 ? frames : 0) * 2);
    pull(out.data(), frames);
    return out;
}

WavDump::WavDump(const std::string& path, int sampleRate, long maxFrames)
    : m_sampleRate(sampleRate), m_maxFrames(maxFrames)
{
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file) {
        // Holds the place of the header, which close() writes over once the length is known. If
        // the file did not open, m_file stays null and write() and close() do nothing.
        unsigned char header[44] = {};
        std::fwrite(header, 1, sizeof header, m_file);
    }
}

WavDump::~WavDump() { close(); }

void WavDump::write(const int16_t* frames, int count)
{
    if (!m_file || count <= 0)
        return;
    // Cuts the block at the limit: with 100 frames left, a block of 256 adds 100.
    const long n = std::min<long>(count, m_maxFrames - m_written);
    for (long i = 0; i < n * 2; ++i) {
        unsigned char sample[2];
        putLE(sample, uint16_t(frames[i]), 2);
        std::fwrite(sample, 1, 2, m_file);
    }
    m_written += n;
}

void WavDump::close()
{
    if (!m_file)
        return;
    const uint32_t dataBytes = uint32_t(m_written * 4);
    unsigned char h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. For 100
    // frames the data is 400 bytes and this field 436.
    putLE(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLE(h + 16, 16, 4);
    putLE(h + 20, 1, 2);
    putLE(h + 22, 2, 2);
    putLE(h + 24, uint32_t(m_sampleRate), 4);
    putLE(h + 28, uint32_t(m_sampleRate * 4), 4);
    putLE(h + 32, 4, 2);
    putLE(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    putLE(h + 40, dataBytes, 4);
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, m_file);
    std::fclose(m_file);
    // Makes a second close harmless, such as the destructor's after an explicit one.
    m_file = nullptr;
}

} // namespace host
