// The online layer's resource packs: opens the pack, reads every record it
// indexes and loads a few names through the manager.

#include "FuzzTarget.h"

#include "CVendrelMemoryStream.h"
#include "CVendrelResFile.h"
#include "CVendrelResourceManager.h"
#include "VDRServices.h"
#include "VdrPakWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace vendrel;

namespace {

// A folder of its own for the pack, removed when the program ends.
struct TempFolder {
    std::string path;
    TempFolder()
    {
        char pattern[] = "/tmp/thorsk-fuzz-vdrpak-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        // Works only on an empty directory, which is why the pack is removed at the end of every
        // run. The shared /tmp fallback is skipped.
        if (path != "/tmp")
            rmdir(path.c_str());
    }
};

const std::string& Folder()
{
    static const TempFolder folder;
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "/fuzz.pak";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    VDRSetResourcePath(Folder().c_str());
    {
        CVendrelResFile pack;
        // A pack that does not open skips both the record reads and the manager, but its file is
        // still removed below.
        if (pack.Open("fuzz.pak")) {
            for (int i = 0; i < pack.m_recordCount; ++i) {
                void* entry = &pack.m_pEntries[i];
                // The size comes from the input's own index, so zero and negative values are
                // filtered out before it is used to allocate.
                const int length = pack.GetRecordSize(entry);
                // Bounded here only to keep the fuzzer fast.
                if (length > 0 && length <= (1 << 20)) {
                    // The buffer is exactly as long as the record claims, so a write beyond that
                    // length leaves the allocation, where a memory checker can catch it.
                    char* buffer = new char[size_t(length)];
                    pack.ReadRecord(entry, buffer, unsigned(length));
                    delete[] buffer;
                }
            }
            // Declared after the pack and so destroyed before it: the manager does not outlive the
            // pack whose address it is given.
            CVendrelResourceManager packs;
            packs.AddResFile(&pack);
            for (const char* name : {"menu.bsprite", "font.gtx", "EN.off"}) {
                // The names are those of records in the seeds. A mutated pack may lack them, and
                // the stream is then built and read all the same.
                CVendrelMemoryStream stream(name, &packs);
                stream.ReadIntLE();
                stream.Close();
            }
        }
    }
    std::remove(path.c_str());
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int mode : {0, 1, 2}) {
        fixtures::VdrPak pak;
        pak.mode = mode;
        pak.add("menu.bsprite", std::string(40, 's'));
        pak.add("font.gtx", std::string(300, 'f'));
        pak.add("EN.off", "\x02\x00\x00\x00\x04\x00");
        seeds.push_back(pak.text());
    }
    fixtures::VdrPak damaged;
    damaged.mode = 1;
    // The record holds 100 bytes but its size field claims 1,000.
    damaged.add("font.gtx", std::string(100, 'f')).sizeFieldOverride = 1000;
    seeds.push_back(damaged.text());
    seeds.push_back(fixtures::VdrPak().text());
    return seeds;
}
