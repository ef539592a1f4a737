#pragma once

// What the game's tests hear of its sound: a fresh audio engine over the
// pull output unit and a scripted music library, a count of engine steps, the
// pause state of music and effects, and tiny sound files written where the
// game looks for them.

#include <string>

#include "ScriptedMusicLibrary.h"

namespace testsupport {

class SoundProbe {
public:
    /// Destroys any engine and makes a fresh one, counting steps from now, over a music library whose
    /// player is in `playerState` already. Call before the game starts its sound.
    static void reset(int playerState = 0);
    /// Engine steps since reset.
    static int steps();
    /// Emitters of the groups in the mask whose requested state is `state` (1 play, 2 pause, 3 stop).
    static int emitters(unsigned mask, int state);
    static bool musicPaused() { return emitters(2, 2) > 0; }
    static bool soundPaused() { return emitters(4, 2) > 0; }
    /// Writes a short tone where the game reads the sound of that path ("./Sound/....wav" is read as ".dyx").
    static void writeSound(const std::string& wavPath);
    static host::ScriptedMusicLibrary& library();
};

} // namespace testsupport
