#pragma once

// The audio session: our own small layer in place of the handheld's. It has
// no device to configure; it records the category and the activation the
// engine asks for, and delivers interruptions (begin 1, end 0) to the
// listener the engine installed, when the host or a test reports one.

#include <cstdint>

namespace pellix {

/// The ambient category, "ambi" as a four-character code.
const uint32_t kAudioSessionCategory_AmbientSound = 0x616d6269;

typedef void (*AudioSessionInterruptionListener)(void* userData, uint32_t state);

struct AudioSessionState {
    bool initialized = false;
    uint32_t category = 0;
    bool active = false;
    int activations = 0;
    int deactivations = 0;
    AudioSessionInterruptionListener listener = nullptr;
    void* userData = nullptr;
};

void AudioSessionInitialize(AudioSessionInterruptionListener listener, void* userData);
void AudioSessionSetCategory(uint32_t category);
void AudioSessionSetActive(bool active);
/// What the session was asked for.
const AudioSessionState& AudioSessionGetState();
/// Delivers an interruption to the listener: 1 begins one, 0 ends it.
void AudioSessionInterrupt(uint32_t state);
/// Back to the state before any initialisation.
void AudioSessionReset();

} // namespace pellix
