// Zip archives: indexes the entries, then opens and reads every one of them,
// under both lookup modes.

#include "FuzzTarget.h"

#include "CZipReader.h"
#include "IReadFile.h"
#include "ZipWriter.h"

using namespace zoz;

// Both archives are built over one in-memory file, so that file is dropped only after the loop,
// while each archive and each opened entry is dropped inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.zip", false);
    for (int mode = 0; mode < 2; ++mode) {
        // The two flags change together: both true on the first pass, both false on the second.
        // Mixed pairs are not run.
        io::CZipReader* zip = new io::CZipReader(file, mode == 0, mode == 0);
        char buffer[4096];
        for (u32 i = 0; i < zip->getFileCount(); ++i) {
            if (io::IReadFile* entry = zip->openFile(s32(i))) {
                // Reads in chunks of up to 4096 bytes until a count of zero or less, so the entry
                // is consumed to its end or to its first failure; the bytes are discarded.
                while (entry->read(buffer, sizeof buffer) > 0) {
                }
                entry->drop();
            }
            // Runs even when the entry did not open, so the lookup by name is tried for every
            // index.
            zip->findFile(zip->getFileInfo(i)->simpleFileName.c_str());
        }
        zip->drop();
    }
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    fixtures::ZipWriter plain;
    plain.add("a.txt", "stored text");
    plain.add("Sprites/Hero.TGA", std::string(300, 'h'), true);
    seeds.push_back(plain.bytes());

    fixtures::ZipWriter streamed;
    // The entry comes back by reference, so its fields are set before bytes() builds the archive.
    streamed.add("data/level.bin", std::string(1000, '\1'), true).dataDescriptor = true;
    streamed.add("data/more.bin", "more").dataDescriptor = true;
    seeds.push_back(streamed.bytes());
    seeds.push_back(streamed.localPart());
    // Sizes and lengths at 0, 1, the largest and beyond; unknown methods,
    // damaged deflate data, names of 0 and 65535 bytes, long extra fields.
    for (int64_t value : {int64_t(0), int64_t(1), int64_t(0x7FFFFFFF), int64_t(0xFFFFFFFF), int64_t(0x80000000)}) {
        fixtures::ZipWriter sizes;
        sizes.add("stored", "stored text").compressedSizeOverride = value;
        sizes.add("packed", std::string(500, 'p'), true).uncompressedSizeOverride = value;
        // The mask keeps 16 bits, the width of a zip name length: 0x7FFFFFFF and 0xFFFFFFFF both
        // give 65535, 0x80000000 gives 0.
        sizes.add("named", "x").nameLengthOverride = value & 0xFFFF;
        seeds.push_back(sizes.bytes());
    }
    fixtures::ZipWriter odd;
    odd.add("m12", "bzip2?").method = 12;
    odd.add("m99", "aes?").method = 99;
    odd.add("bad", std::string(400, 'b'), true).corruptData = true;
    odd.add("", "no name");
    // 65535 is the largest length the 16-bit name field can hold.
    odd.add(std::string(65535, 'n'), "long name");
    odd.add("x", "extra").extra = std::string(65535 - 1, '\xFF');
    seeds.push_back(odd.bytes());
    fixtures::ZipWriter descriptorless;
    fixtures::ZipEntry& d = descriptorless.add("d", std::string(100, 'd'), true);
    // The descriptor is still asked for, only without its signature, which the zip format makes
    // optional.
    d.dataDescriptor = true;
    d.descriptorSignature = false;
    seeds.push_back(descriptorless.bytes());
    // The end record's counts, directory size and offset, and comment
    // length at their extremes.
    const std::string base = plain.bytes();
    struct Field {
        size_t fromEnd, width;
        uint32_t value;
    };
    for (const Field f : {Field{12, 2, 0}, Field{12, 2, 0xFFFF}, Field{10, 2, 0xFFFF}, Field{14, 4, 0xFFFFFFFF},
                          Field{10, 2, 0}, Field{6, 4, 0xFFFFFFFF}, Field{6, 4, 0}, Field{2, 2, 0xFFFF},
                          Field{14, 4, 0}, Field{18, 2, 0xFFFF}}) {
        // Each case patches a fresh copy, so changes do not add up from seed to seed.
        std::string s = base;
        for (size_t i = 0; i < f.width; ++i)
            s[s.size() - 22 + (22 - f.fromEnd - 2) + i] = char(f.value >> (8 * i));
        seeds.push_back(s);
    }
    return seeds;
}
