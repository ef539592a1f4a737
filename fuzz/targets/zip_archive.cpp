// Zip archives: indexes the entries, then opens and reads every one of them,
// under both lookup modes.

#include "FuzzTarget.h"

#include "CZipReader.h"
#include "IReadFile.h"
#include "ZipWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.zip", false);
    for (int mode = 0; mode < 2; ++mode) {
        io::CZipReader* zip = new io::CZipReader(file, mode == 0, mode == 0);
        char buffer[4096];
        for (u32 i = 0; i < zip->getFileCount(); ++i) {
            if (io::IReadFile* entry = zip->openFile(s32(i))) {
                while (entry->read(buffer, sizeof buffer) > 0) {
                }
                entry->drop();
            }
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
    streamed.add("data/level.bin", std::string(1000, '\1'), true).dataDescriptor = true;
    streamed.add("data/more.bin", "more").dataDescriptor = true;
    seeds.push_back(streamed.bytes());
    seeds.push_back(streamed.localPart());
    return seeds;
}
