// Ogg Vorbis through stb_vorbis and the stream cursor's file functions.

#include "FuzzTarget.h"

#include "CompressedSoundFixtures.h"
#include "DecoderStbVorbis.h"
#include "SoundFuzz.h"
#include "SoundWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSoundDecoder(data, size, pellix::DecoderStbVorbisFactory);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    const fixtures::EncodedSound sound =
        fixtures::encodeWithReferenceTools("ogg", 1, 8000, fixtures::sineWave(1, 8000, 440.0, 0.1, 9000));
    if (!sound.encoded.empty())
        seeds.push_back(sound.encoded);
    return seeds;
}
