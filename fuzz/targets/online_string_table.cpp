// The online layer's string tables: the same bytes as "EN.off" and as
// "EN.bin", loaded and every string asked for.

#include "FuzzTarget.h"

#include "OnlineStringTableWriter.h"
#include "VendrelStringManager.h"
#include "VDRServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace vendrel;

namespace {

struct TempFolder {
    std::string path;
    TempFolder()
    {
        char pattern[] = "/tmp/thorsk-fuzz-vdrstr-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        if (path != "/tmp")
            rmdir(path.c_str());
    }
};

const std::string& Folder()
{
    static const TempFolder folder;
    return folder.path;
}

void Write(const std::string& name, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen((Folder() + "/" + name).c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first half is the offsets, the rest the texts.
    const size_t half = size / 2;
    Write("EN.off", data, half);
    Write("EN.bin", data + half, size - half);
    VDRSetResourcePath(Folder().c_str());
    {
        StringManager strings;
        strings.load(0);
        size_t total = 0;
        for (int id = -1; id <= 246; ++id)
            total += std::strlen(strings.getString(id, 0));
        (void)total;
    }
    std::remove((Folder() + "/EN.off").c_str());
    std::remove((Folder() + "/EN.bin").c_str());
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::OnlineStringTable table;
    table.strings = {"Hello", "Two|lines", "", "Last"};
    fixtures::Bytes offsets = table.offsets();
    fixtures::Bytes texts = table.texts();
    // Pad the offsets so that they are exactly the first half.
    while (offsets.size() < texts.size())
        offsets.push_back(0);
    while (texts.size() < offsets.size())
        texts.push_back(0);
    std::string seed(offsets.begin(), offsets.end());
    seed.append(texts.begin(), texts.end());
    return {seed};
}
