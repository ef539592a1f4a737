#pragma once

// The game's audio output on this host: SDL's sound device in a window run
// (the pull unit when none opens), the pull unit headless, where every game
// frame renders the output due at the virtual clock's time, so a headless
// run mixes exactly the same samples every time. With --audio-wav the first
// seconds of what is mixed are also written to a WAV file.

#include <cstdint>
#include <memory>

namespace host {

struct HostOptions;
class WavDump;

class HostAudio {
public:
    HostAudio(const HostOptions& options, bool headless);
    ~HostAudio();
    HostAudio(const HostAudio&) = delete;
    HostAudio& operator=(const HostAudio&) = delete;

    /// Renders the frames due up to the time on the pull unit, in blocks of 512.
    void pump(int64_t nowMicros);

private:
    [[maybe_unused]] bool m_headless;
    std::unique_ptr<WavDump> m_dump;
    int64_t m_renderedFrames = 0;
};

/// Pumps the host audio made last, when there is one (every game frame).
void pumpHostAudio(int64_t nowMicros);

} // namespace host
