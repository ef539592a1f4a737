// The game's sound files ("DYX$" / "CAO$"): PCM and IMA ADPCM through the
// WAV-layout decoder.

#include "FuzzTarget.h"

#include "DecoderMSWav.h"
#include "SoundFuzz.h"
#include "SoundWriter.h"

// Hands the input bytes unchanged to the shared sound harness with the WAV-layout decoder's
// factory, and builds the seed files for that decoder. The two functions share no state. Seeds
// start from well-formed PCM and IMA ADPCM descriptions and then have one thing spoiled at a time:
// format fields and chunks are changed before the file is written, chunk sizes afterwards in the
// finished bytes.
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
    // Header fields at 0, 1, the largest and beyond: channels, rates, block
    // sizes and depths; chunk sizes past the end of the file.
    const std::vector<int16_t> few = fixtures::sineWave(1, 8000, 440.0, 0.002, 9000);
    // The first pass starts from PCM and the second from ADPCM; each adds at most 51 seeds.
    for (int adpcm = 0; adpcm < 2; ++adpcm) {
        const fixtures::SoundFileDesc base =
            adpcm ? fixtures::imaAdpcmSound(1, 8000, 36, few) : fixtures::pcmSound(1, 8000, few);
        for (int field = 0; field < 5; ++field)
            for (uint32_t value : {0u, 1u, 3u, 0xFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
                fixtures::SoundFileDesc d = base;
                switch (field) {
                // The cast keeps the low 16 bits, so 0xFFFF, 0x7FFFFFFF and 0xFFFFFFFF all arrive
                // here as 0xFFFF.
                case 0: d.channels = uint16_t(value); break;
                case 1: d.samplingRate = value; break;
                case 2: d.blockAlign = uint16_t(value); break;
                case 3: d.bitsPerSample = uint16_t(value); break;
                case 4: d.bytesPerSecond = value; break;
                }
                seeds.push_back(fixtures::writeSoundFile(d));
            }
        for (uint16_t tag : {0, 2, 3, 0x11, 0xFFFF}) {
            fixtures::SoundFileDesc d = base;
            d.formatTag = tag;
            seeds.push_back(fixtures::writeSoundFile(d));
        }
        // No data chunk, an empty one, and ADPCM without its extra bytes.
        fixtures::SoundFileDesc none = base;
        none.chunks.clear();
        seeds.push_back(fixtures::writeSoundFile(none));
        none.chunks.push_back({"data", ""});
        seeds.push_back(fixtures::writeSoundFile(none));
        fixtures::SoundFileDesc bare = base;
        bare.formatExtra.clear();
        seeds.push_back(fixtures::writeSoundFile(bare));
        for (const char* extra : {"\x02\x00\x00\x00", "\x02\x00\x01\x00", "\x02\x00\xFF\xFF"}) {
            // The length is explicit because the bytes contain zeros; without it the copy would
            // stop after the first byte.
            bare.formatExtra.assign(extra, 4);
            seeds.push_back(fixtures::writeSoundFile(bare));
        }
        // Chunk sizes past the end of the file.
        std::string file = fixtures::writeSoundFile(base);
        for (const char* id : {"data", "fmt ", "fact"}) {
            std::string f = file;
            const size_t at = f.find(id);
            // The npos test must come first: npos + 8 wraps round to 7 and would pass the size
            // test.
            if (at != std::string::npos && at + 8 <= f.size()) {
                for (uint32_t size : {0x7FFFFFFFu, 0xFFFFFFFFu, 0u}) {
                    // Lowest byte first, so 0x7FFFFFFF is stored as FF FF FF 7F. All four bytes
                    // are replaced each time, which lets f be reused for the next size.
                    for (int i = 0; i < 4; ++i)
                        f[at + 4 + size_t(i)] = char(size >> (8 * i));
                    seeds.push_back(f);
                }
            }
        }
        for (int i = 0; i < 4; ++i)
            file[4 + size_t(i)] = char(0xFF);
        seeds.push_back(file);
    }
    return seeds;
}
