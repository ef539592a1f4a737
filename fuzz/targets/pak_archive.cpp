// PAK archives: reads the directory, then opens and reads every entry by its
// name, under both lookup modes.

#include "FuzzTarget.h"

#include "CPakReader.h"
#include "IReadFile.h"
#include "PakWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.pak", false);
    for (int mode = 0; mode < 2; ++mode) {
        io::CPakReader* pak = new io::CPakReader(file, mode == 0, mode == 0);
        char buffer[4096];
        for (u32 i = 0; i < pak->getFileCount(); ++i) {
            if (io::IReadFile* entry = pak->openFile(pak->getFileInfo(i)->simpleFileName.c_str())) {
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
    damaged.add("a.txt", "alpha").lengthOverride = 0x7fffffff;
    damaged.add(std::string(56, 'n'), "no terminator").positionOverride = -5;
    seeds.push_back(damaged.bytes());
    return seeds;
}
