// The sample bundle's sounds: "sound.bar" holds a sound for every sound id
// the game plays, synthesised here: short tones and noise bursts for the
// effects, babbling syllables for the spoken lines and looping tunes of some
// five seconds for the music, in the game's sound-file layout (PCM for the
// effects, IMA ADPCM for the longer voices and music).

#include <cmath>
#include <set>

#include "BundleParts.h"
#include "SoundFileNames.h"
#include "SoundWriter.h"

namespace {

bool isMusic(const std::string& path) { return path.find("/music/") != std::string::npos; }
bool isVoice(const std::string& path) { return path.find("/vfx/") != std::string::npos; }

/// A tune of sixteen notes from a pentatonic scale picked by the id, stereo,
/// about five seconds long. Every note swells in and dies away to silence
/// before the next begins, so that neither a note's end nor the loop's seam
/// (the last note's end running into the first note's start) jumps.
std::vector<int16_t> jingle(int id, int rate)
{
    static const double scale[] = {261.63, 293.66, 329.63, 392.00, 440.00, 523.25, 587.33, 659.25};
    const int notes = 16;
    const int noteFrames = rate * 3 / 10;
    const int attack = rate / 100;
    std::vector<int16_t> out;
    for (int n = 0; n < notes; ++n) {
        const double f = scale[(id * 3 + n * (id % 5 + 1) + n / 8) % 8];
        for (int i = 0; i < noteFrames; ++i) {
            const double t = double(i) / rate;
            // A raised-cosine swell and a decay that a half sine closes to zero at the note's end.
            const double in = i < attack ? 0.5 - 0.5 * std::cos(M_PI * i / attack) : 1.0;
            const double env = in * std::exp(-3.0 * t) * std::sin(M_PI * (i + 0.5) / noteFrames);
            const double v = 7000.0 * env * (std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t));
            out.push_back(int16_t(v));
            out.push_back(int16_t(v * 0.8 + 1500.0 * env * std::sin(2 * M_PI * f * 0.5 * t)));
        }
    }
    return out;
}

/// Syllables with a falling pitch, mono.
std::vector<int16_t> babble(int id, int rate)
{
    const int syllables = 3 + id % 3;
    const int frames = rate / 7;
    std::vector<int16_t> out;
    for (int s = 0; s < syllables; ++s) {
        const double f0 = 140.0 + (id * 17 + s * 31) % 120;
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            const double env = std::sin(M_PI * i / frames);
            double v = 0;
            for (int h = 1; h <= 4; ++h)
                v += std::sin(2 * M_PI * f0 * h * t * (1.0 - 0.2 * t)) / h;
            out.push_back(int16_t(6000.0 * env * v));
        }
    }
    return out;
}

/// An effect: a chirp for even ids, a filtered noise burst for odd ones.
std::vector<int16_t> effect(int id, int rate)
{
    if (id % 2)
        return fixtures::noiseBurst(1, rate, 0.25, 9000, uint32_t(id) * 2654435761u);
    const double f = 300.0 + (id * 37) % 900;
    const int frames = rate * 3 / 10;
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        out.push_back(int16_t(9000.0 * std::exp(-8.0 * t) * std::sin(2 * M_PI * f * t * (1.0 + t))));
    }
    return out;
}

bool writeSounds(BundleArchives& bundle)
{
    std::set<std::string> written;
    for (int id = 0; id < SOUND_FILE_COUNT; ++id) {
        std::string name = SOUND_FILE_NAMES[id];
        if (name.compare(0, 2, "./") == 0)
            name.erase(0, 2);
        name.replace(name.size() - 3, 3, "dyx");
        if (!written.insert(name).second)
            continue; // a path that two ids share
        std::string bytes;
        if (isMusic(name))
            bytes = fixtures::writeSoundFile(fixtures::imaAdpcmSound(2, 22050, 1024, jingle(id, 22050)));
        else if (isVoice(name))
            bytes = fixtures::writeSoundFile(fixtures::imaAdpcmSound(1, 16000, 256, babble(id, 16000)));
        else
            bytes = fixtures::writeSoundFile(fixtures::pcmSound(1, 22050, effect(id, 22050)));
        bundle.add("sound.bar", name, bytes);
    }
    return true;
}

RegisterBundlePart part("sound", &writeSounds);

} // namespace
