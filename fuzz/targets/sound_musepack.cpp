// Musepack through libmpcdec and the stream cursor's reader record.

#include "FuzzTarget.h"

#include "CompressedSoundFixtures.h"
#include "DecoderMPC8.h"
#include "SoundFuzz.h"
#include "SoundWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSoundDecoder(data, size, pellix::DecoderMPC8Factory);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const fixtures::EncodedSound sound =
        fixtures::encodeWithReferenceTools("mpc", 1, 32000, fixtures::sineWave(1, 32000, 440.0, 0.1, 9000));
    if (!sound.encoded.empty())
        seeds.push_back(sound.encoded);
    return seeds;
}
