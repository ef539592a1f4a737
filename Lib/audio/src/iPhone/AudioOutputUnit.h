#pragma once

// The output audio unit the driver plays through: our own small layer in
// place of the handheld's RemoteIO unit. The host installs the factory: a
// sound device in a window run, a unit the caller pulls synchronously
// headless and in tests. Without a factory there is no unit, and the driver
// stays inactive (silent), as when the platform refuses the unit.

#include <cstdint>

namespace pellix {

/// The stream format the driver asks for: interleaved signed 16-bit frames.
struct AudioStreamFormat {
    double sampleRate = 32000.0;
    int channelsPerFrame = 2;
    int bitsPerChannel = 16;
    int bytesPerFrame = 4;
};

/// Fills `frames` interleaved frames at `output`.
using AudioRenderCallback = void (*)(void* reference, int16_t* output, int frames);

class AudioOutputUnit {
public:
    virtual ~AudioOutputUnit() {}
    /// Takes the format and the render callback; false when the unit cannot play them.
    virtual bool Initialize(const AudioStreamFormat& format, AudioRenderCallback callback, void* reference) = 0;
    virtual void Uninitialize() = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    /// The preferred block length, in seconds, and the preferred hardware rate; a unit may ignore them.
    virtual void SetPreferredBuffer(float seconds, double sampleRate) {}
};

using AudioOutputUnitFactory = AudioOutputUnit* (*)();

/// Installs what creates the output units; null: no output.
void SetAudioOutputUnitFactory(AudioOutputUnitFactory factory);
/// A new unit (delete with `delete`), or null.
AudioOutputUnit* CreateAudioOutputUnit();

} // namespace pellix
