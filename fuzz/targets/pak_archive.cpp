// PAK archives: reads the directory, then opens and reads every entry by its
// name, under both lookup modes.

#include "FuzzTarget.h"

#include "CPakReader.h"
#include "IReadFile.h"
#include "PakWriter.h"

using namespace zoz;

// Wraps the input in one memory file that two readers use in turn, and drains each entry they can
// open through a fixed buffer. Each reader is dropped before the next is made, and the shared file
// goes last. The seeds start from a small plain archive and then vary one aspect at a time: field
// values, an empty directory, clashing names and odd paths.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.pak", false);
    for (int mode = 0; mode < 2; ++mode) {
        // Both switches change together: true and true in the first pass, false and false in the
        // second.
        io::CPakReader* pak = new io::CPakReader(file, mode == 0, mode == 0);
        char buffer[4096];
        for (u32 i = 0; i < pak->getFileCount(); ++i) {
            if (io::IReadFile* entry = pak->openFile(pak->getFileInfo(i)->simpleFileName.c_str())) {
                // A zero or negative result ends the loop, so a failed read cannot keep it
                // spinning.
                while (entry->read(buffer, sizeof buffer) > 0) {
                }
                entry->drop();
            }
        }
        pak->drop();
    }
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    fixtures::PakWriter plain;
    plain.add("maps/start.bsp", std::string(200, 'm'));
    plain.add("Sound/Hit.WAV", "RIFF....");
    plain.add("readme", "");
    seeds.push_back(plain.bytes());

    fixtures::PakWriter damaged;
    // add() hands back the entry, so its header can claim 0x7fffffff bytes while only the five of
    // "alpha" are stored.
    damaged.add("a.txt", "alpha").lengthOverride = 0x7fffffff;
    damaged.add(std::string(56, 'n'), "no terminator").positionOverride = -5;
    seeds.push_back(damaged.bytes());
    // Directory and entry fields at 0, 1, the largest and beyond; an empty
    // directory; a directory length that is no whole number of entries; many
    // entries with one name.
    for (int64_t value : {int64_t(0), int64_t(1), int64_t(63), int64_t(0x7FFFFFFF), int64_t(0xFFFFFFFF),
                          int64_t(0x80000000), int64_t(0xFFFFFFC0)}) {
        // Each variant starts from a fresh copy of the plain archive, so damage does not add up
        // across seeds.
        fixtures::PakWriter offset = plain;
        offset.directoryOffsetOverride = value;
        seeds.push_back(offset.bytes());
        fixtures::PakWriter length = plain;
        length.directoryLengthOverride = value;
        seeds.push_back(length.bytes());
        fixtures::PakWriter entry = plain;
        entry.entries[0].positionOverride = value;
        entry.entries[1].lengthOverride = value;
        seeds.push_back(entry.bytes());
    }
    fixtures::PakWriter empty;
    seeds.push_back(empty.bytes());
    fixtures::PakWriter same;
    // Even entries are "SAME" and odd ones "same", with lengths 0 to 63, so no two entries hold
    // equal data.
    for (int i = 0; i < 64; ++i)
        same.add(i % 2 ? "same" : "SAME", std::string(size_t(i), 's'));
    seeds.push_back(same.bytes());
    fixtures::PakWriter names;
    names.add("", "empty name");
    names.add("/", "root");
    names.add("a/../../b", "up");
    names.add(std::string(56, '/'), "slashes");
    seeds.push_back(names.bytes());
    return seeds;
}
