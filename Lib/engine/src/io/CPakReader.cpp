#include "CPakReader.h"

#include "ArchiveNames.h"

#include <cstring>

#include "zozAllocator.h"

namespace zoz {
namespace io {

namespace {

s32 get32(const u8* p) { return s32(u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24)); }

} // namespace

CPakReader::CPakReader(IReadFile* file, bool ignoreCase, bool ignorePaths)
    : File(file), header(), IgnoreCase(ignoreCase), IgnorePaths(ignorePaths)
{
    FileList.set_granularity(1);
    if (!File)
        return;
    File->grab();
    scanLocalHeader();
    FileList.sort();
}

CPakReader::~CPakReader()
{
    if (File)
        File->drop();
}

bool CPakReader::scanLocalHeader()
{
    u8 raw[12];
    std::memset(raw, 0, sizeof(raw));
    if (File->read(raw, 12) != 12)
        return false;
    std::memcpy(header.tag, raw, 4);
    header.offset = get32(raw + 4);
    header.length = get32(raw + 8);

    if (std::memcmp(header.tag, "PACK", 4) != 0)
        return false;

    // The directory and every entry must lie inside the archive.
    const long size = File->getSize();
    if (header.offset < 12 || long(header.offset) > size)
        return false;
    u32 count = u32(header.length) / 64u;
    const u32 room = u32((size - long(header.offset)) / 64);
    if (count > room)
        count = room;
    if (!File->seek(header.offset))
        return false;

    for (u32 i = 0; i < count; ++i) {
        u8 raw_entry[64];
        if (File->read(raw_entry, 64) != 64)
            break;
        c8 name[57];
        std::memcpy(name, raw_entry, 56);
        name[56] = 0;
        SPakFileEntry entry;
        entry.pakFileName = name;
        entry.pos = get32(raw_entry + 56);
        entry.length = get32(raw_entry + 60);
        if (entry.pos < 0 || entry.length < 0 || long(entry.pos) + long(entry.length) > size)
            continue;
        extractFilename(&entry);
        FileList.push_back(entry);
    }
    return true;
}

void CPakReader::extractFilename(SPakFileEntry* entry)
{
    splitArchiveName(entry->pakFileName, entry->simpleFileName, entry->path, IgnoreCase, IgnorePaths);
}

s32 CPakReader::findFile(const c8* filename)
{
    SPakFileEntry entry;
    entry.simpleFileName = archiveLookupKey(filename, IgnoreCase, IgnorePaths);
    if (FileList.empty())
        return -1;
    return FileList.binary_search(entry);
}

IReadFile* CPakReader::openFile(const c8* filename)
{
    const s32 index = findFile(filename);
    if (index == -1 || !File)
        return 0;
    const SPakFileEntry& e = FileList[u32(index)];
    File->seek(e.pos);
    return createLimitReadFile(e.simpleFileName.c_str(), File, e.length);
}

} // namespace io
} // namespace zoz
