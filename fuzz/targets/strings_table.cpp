// String tables: loads the bytes as a language's string file through the
// game's file stream, then looks up every string of every pack.

#include "FuzzFiles.h"
#include "FuzzSeeds.h"
#include "FuzzTarget.h"

#include "CFileSystem.h"
#include "CZozDevice.h"
#include "StringManager.h"
#include "StringTableWriter.h"

#include <cwchar>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zoz::io::IFileSystem* fs = nullptr;
    static FuzzScratchFolder folder("strings");
    if (!fs) {
        fs = zoz::io::createFileSystem();
        g_zozFileSystem = fs;
    }
    const std::string path = folder.file("strings.bar");
    if (folder.path().empty() || !writeFuzzFile(path, data, size))
        return 0;

    StringManager strings;
    strings.LoadStringFile(0, path.c_str());
    size_t total = 0;
    for (int pack = 0; pack < StringManager::PACK_COUNT; ++pack)
        for (int index = 0; index < 1024; ++index)
            if (const wchar_t* s = strings.GetString(pack * 1024 + index))
                total += std::wcslen(s);
    return int(total & 0);
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    std::vector<std::string> seeds;
    std::map<int, StringPackDesc> packs;
    packs[0] = {utf16("New game"), utf16("caf\xc3\xa9"), utf16("")};
    packs[23] = {utf16("last")};
    Bytes b = makeStringTable(packs);
    seeds.emplace_back(b.begin(), b.end());
    b = makeStringTable({}, 24);
    seeds.emplace_back(b.begin(), b.end());
    // Fields near the start of the first at 0, 1, the largest and the most
    // negative.
    addFieldSeeds(seeds, seeds.front(), 112);
    // Packs of no string, of one, of many empty ones; a string never ended;
    // a table of no pack and of one.
    std::map<int, StringPackDesc> many;
    many[0] = StringPackDesc(5000, u"");
    b = makeStringTable(many, 1);
    seeds.emplace_back(b.begin(), b.end());
    b = makeStringTable({{0, {utf16("x")}}}, 1);
    seeds.emplace_back(b.begin(), b.end());
    seeds.push_back(std::string(b.begin(), b.end() - 2));
    b = makeStringTable({}, 0);
    seeds.emplace_back(b.begin(), b.end());
    seeds.push_back("");
    return seeds;
}
