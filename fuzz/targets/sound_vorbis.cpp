// Ogg Vorbis through stb_vorbis and the stream cursor's file functions.

#include "FuzzTarget.h"

#include "CompressedSoundFixtures.h"
#include "DecoderStbVorbis.h"
#include "SoundFuzz.h"
#include "SoundWriter.h"
#include "VorbisSetupWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSoundDecoder(data, size, pellix::DecoderStbVorbisFactory);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    // Setups written field by field, with codebooks of every size up to the
    // format's largest, so that the setup's memory budget is reached.
    for (const std::vector<uint32_t>& extra :
         {std::vector<uint32_t>{}, std::vector<uint32_t>{3, 1000}, std::vector<uint32_t>{65536, 1u << 20},
          std::vector<uint32_t>(4, (1u << 24) - 1)}) {
        fixtures::VorbisHeaderDesc desc;
        desc.extraCodebookEntries = extra;
        seeds.push_back(fixtures::writeVorbisHeaders(desc));
    }
    const fixtures::EncodedSound sound =
        fixtures::encodeWithReferenceTools("ogg", 1, 8000, fixtures::sineWave(1, 8000, 440.0, 0.1, 9000));
    if (sound.encoded.empty())
        return seeds;
    seeds.push_back(sound.encoded);
    // The stream cut short at several places.
    for (size_t cut : {size_t(4), size_t(27), size_t(58), sound.encoded.size() / 4, sound.encoded.size() / 2,
                       sound.encoded.size() - 1})
        if (cut < sound.encoded.size())
            seeds.push_back(sound.encoded.substr(0, cut));
    // Identification header fields at their extremes: channels 0, 1 and 255,
    // rates 0, 1 and the largest, block sizes below, at and beyond the
    // format's range.
    const size_t id = sound.encoded.find("\x01vorbis");
    if (id != std::string::npos && id + 30 <= sound.encoded.size()) {
        struct Field {
            size_t at, width;
            uint32_t value;
        };
        for (const Field f : {Field{11, 1, 0}, Field{11, 1, 1}, Field{11, 1, 2}, Field{11, 1, 255}, Field{12, 4, 0},
                              Field{12, 4, 1}, Field{12, 4, 0xFFFFFFFF}, Field{12, 4, 0x7FFFFFFF}, Field{28, 1, 0x00},
                              Field{28, 1, 0x66}, Field{28, 1, 0xDD}, Field{28, 1, 0xFF}, Field{28, 1, 0x76},
                              Field{29, 1, 0}, Field{7, 4, 1}}) {
            std::string s = sound.encoded;
            for (size_t i = 0; i < f.width; ++i)
                s[id + f.at + i] = char(f.value >> (8 * i));
            seeds.push_back(s);
        }
    }
    return seeds;
}
