// The game's sound files ("DYX$" / "CAO$"): PCM and IMA ADPCM through the
// WAV-layout decoder.

#include "FuzzTarget.h"

#include "DecoderMSWav.h"
#include "SoundFuzz.h"
#include "SoundWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSoundDecoder(data, size, pellix::DecoderMSWavFactory);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    const std::vector<int16_t> tone = fixtures::sineWave(2, 8000, 440.0, 0.05, 9000);
    std::vector<std::string> seeds;
    seeds.push_back(fixtures::writeSoundFile(fixtures::pcmSound(2, 8000, tone, 3)));
    seeds.push_back(fixtures::writeSoundFile(fixtures::imaAdpcmSound(2, 8000, 128, tone)));
    seeds.push_back(fixtures::writeSoundFile(fixtures::imaAdpcmSound(1, 8000, 64, fixtures::sineWave(1, 8000, 300, 0.05, 5000))));
    return seeds;
}
