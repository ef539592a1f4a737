#pragma once

// The command line of the game on this host.
//
//   thorsk [--bundle DIR] [--documents DIR] [--headless] [--frames N]
//          [--screenshot-every N DIR] [--input-script FILE] [--audio-wav SECONDS FILE]
//          [--debug-overlay] [-v] [--help]

#include <string>

namespace host {

struct HostOptions {
    /// The game's read-only data (the application bundle).
    std::string bundle;
    /// Where the game keeps its saves (the Documents folder).
    std::string documents;
    /// No window: an offscreen GL context and a virtual clock.
    bool headless = false;
    /// Stop after this many game frames; 0 runs until closed.
    long frames = 0;
    /// Write the shown picture as PNG every N pictures (game frames and movie pictures) into the folder; 0: never.
    long screenshotEvery = 0;
    std::string screenshotDir;
    /// Timed input for a headless run.
    std::string inputScript;
    /// Write the first seconds of the mixed audio to this WAV file; empty: never.
    std::string audioWav;
    long audioWavSeconds = 0;
    /// Start with the game's debug overlay shown (frame rate, triangles, timers).
    bool debugOverlay = false;
    /// Log every line, not only warnings and errors.
    bool verbose = false;
    /// Print the usage and stop.
    bool help = false;
};

/// Parses the arguments; false with `error` set on a bad command line.
/// Folders not given are left empty (see `applyDefaultFolders`).
bool parseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

/// Fills the folders not given: the bundle the build makes next to the
/// executable ("../bundle"), and "thorsk" under $XDG_DATA_HOME (by default
/// ~/.local/share) for the saves, which is created when missing.
/// False (logged) when the saves folder cannot be made.
bool applyDefaultFolders(HostOptions& options);

/// The usage text.
const char* hostUsage();

} // namespace host
