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
    if (sound.encoded.empty())
        return seeds;
    seeds.push_back(sound.encoded);
    // The stream cut short at several places, and its first packets' sizes
    // and fields set to their extremes.
    for (size_t cut : {size_t(3), size_t(4), size_t(8), size_t(16), size_t(32), sound.encoded.size() / 4,
                       sound.encoded.size() / 2, sound.encoded.size() - 1})
        if (cut < sound.encoded.size())
            seeds.push_back(sound.encoded.substr(0, cut));
    for (size_t at = 4; at < 48 && at < sound.encoded.size(); ++at)
        for (char value : {'\x00', '\x7F', '\xFF'}) {
            std::string s = sound.encoded;
            s[at] = value;
            seeds.push_back(s);
        }
    return seeds;
}
