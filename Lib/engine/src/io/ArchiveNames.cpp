/*
 * Derives matching lookup names from stored entry names and from requested file names. Both sides
 * must be given the same two flags, or equal names get different keys.
 */
#include "ArchiveNames.h"

namespace zoz {
namespace io {

void splitArchiveName(core::stringc& storedName, core::stringc& simpleName, core::stringc& path, bool ignoreCase,
                      bool ignorePaths)
{
    if (ignoreCase)
        storedName.make_lower();
    const s32 lastSlash = storedName.findLast('/');
    if (lastSlash > 0) {
        const s32 size = s32(storedName.size());
        // With both flags, "Maps/Town.txt" is folded, its slash is found at 4 of 13 bytes, and it
        // splits into "town.txt" (from 5, length 8) and "maps/".
        if (ignorePaths)
            simpleName = storedName.subString(u32(lastSlash + 1), size - lastSlash - 1);
        path = storedName.subString(0, lastSlash + 1);
    } else {
        path = "";
    }
    if (!ignorePaths || lastSlash <= 0)
        simpleName = storedName;
}

core::stringc archiveLookupKey(const c8* filename, bool ignoreCase, bool ignorePaths)
{
    core::stringc key = filename ? filename : "";
    if (ignoreCase)
        key.make_lower();
    if (ignorePaths) {
        const c8 separators[] = {'/', '\\'};
        const s32 lastSlash = key.findLastChar(separators, 2);
        if (lastSlash > 0) {
            const s32 size = s32(key.size());
            key = key.subString(u32(lastSlash + 1), size - lastSlash - 1);
        }
    }
    return key;
}

} // namespace io
} // namespace zoz
