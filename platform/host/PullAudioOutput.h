#pragma once

// The output unit of headless runs and tests: no sound device; the caller
// pulls blocks synchronously, so the mixed output repeats exactly from run
// to run. Optionally every pulled block is also written to a WAV file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AudioOutputUnit.h"

namespace host {

class PullAudioOutput : public pellix::AudioOutputUnit {
public:
    PullAudioOutput();
    ~PullAudioOutput() override;

    bool Initialize(const pellix::AudioStreamFormat& format, pellix::AudioRenderCallback callback,
                    void* reference) override;
    void Uninitialize() override;
    bool Start() override;
    bool Stop() override;

    /// Renders `frames` frames into `output`: the mixer's block while started, silence otherwise.
    void pull(int16_t* output, int frames);
    /// Renders and returns `frames` frames.
    std::vector<int16_t> pull(int frames);
    bool isStarted() const { return m_started; }
    int sampleRate() const { return int(m_format.sampleRate); }

    /// The unit the driver plays through now, or null.
    static PullAudioOutput* current();
    /// Installs the factory of pull units in the audio engine.
    static void install();

private:
    pellix::AudioStreamFormat m_format;
    pellix::AudioRenderCallback m_callback = nullptr;
    void* m_reference = nullptr;
    bool m_started = false;
};

/// Writes 16-bit stereo PCM to a RIFF WAVE file as it comes; the header is completed on close.
class WavDump {
public:
    WavDump(const std::string& path, int sampleRate, long maxFrames);
    ~WavDump();
    bool isOpen() const { return m_file != nullptr; }
    /// Appends up to what remains of the frames asked for.
    void write(const int16_t* frames, int count);
    bool full() const { return m_written >= m_maxFrames; }
    void close();

private:
    FILE* m_file = nullptr;
    int m_sampleRate;
    long m_maxFrames;
    long m_written = 0;
};

} // namespace host
