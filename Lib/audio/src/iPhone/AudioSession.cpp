/*
 * Keeps one process-wide session record, written by the setters and read to deliver interruptions.
 */
#include "AudioSession.h"

namespace pellix {

namespace {
AudioSessionState s_session;
}

void AudioSessionInitialize(AudioSessionInterruptionListener listener, void* userData)
{
    s_session.initialized = true;
    s_session.listener = listener;
    s_session.userData = userData;
}

void AudioSessionSetCategory(uint32_t category) { s_session.category = category; }

void AudioSessionSetActive(bool active)
{
    s_session.active = active;
    // Counts calls, not changes: activating twice in a row adds 2.
    if (active)
        ++s_session.activations;
    else
        ++s_session.deactivations;
}

const AudioSessionState& AudioSessionGetState() { return s_session; }

void AudioSessionInterrupt(uint32_t state)
{
    if (s_session.listener)
        s_session.listener(s_session.userData, state);
}

// Also forgets the listener, so later interruptions go nowhere until the next initialisation.
void AudioSessionReset() { s_session = AudioSessionState(); }

} // namespace pellix
