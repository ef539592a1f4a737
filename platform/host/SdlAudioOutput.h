#pragma once

// The output unit of a window run: SDL2's audio device at the format the
// driver asks for (32,000 Hz, signed 16-bit stereo, blocks of 512 frames).
// SDL's audio thread calls the driver's render callback; starting and
// stopping pause the device and are never called with the mix lock held.

#include "AudioOutputUnit.h"

namespace host {

class WavDump;

class SdlAudioOutput : public pellix::AudioOutputUnit {
public:
    ~SdlAudioOutput() override;
    bool Initialize(const pellix::AudioStreamFormat& format, pellix::AudioRenderCallback callback,
                    void* reference) override;
    void Uninitialize() override;
    bool Start() override;
    bool Stop() override;

    /// Also writes what is played to the dump (not owned; touched only by the audio thread).
    static void setDump(WavDump* dump);

private:
    static void sdlCallback(void* self, unsigned char* stream, int bytes);

    unsigned m_device = 0;
    bool m_ownsSubsystem = false;
    pellix::AudioRenderCallback m_callback = nullptr;
    void* m_reference = nullptr;
};

} // namespace host
