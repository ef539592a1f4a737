/*
 * Loads BRES images and turns the slots named by the relocation table from file offsets into the
 * self-relative distances that Ptr reads. One Init reads header, table and body through a reader
 * and leaves the table out of the image; the other works on an image in memory that still contains
 * it. Unless the image is already flagged as relocated, each calls relocate and sets the flag only
 * after it succeeds, so slots are not converted twice. getRoot depends on the rootRelocated result
 * of that work.
 */
#include "ResFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zoz {
namespace res {

namespace {

// The last word of the 32-byte header, and the only header slot that relocate accepts.
const u32 ROOT_SLOT = 28;

u32 readU32(const u8* p)
{
    // memcpy allows any alignment; the bytes are taken in the host's order.
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

void writeU32(u8* p, u32 v) { std::memcpy(p, &v, 4); }

bool hasMagic(const u8* image)
{
    return image[0] == 'B' && image[1] == 'R' && image[2] == 'E' && image[3] == 'S';
}

} // namespace

u16 File::getFlags() const
{
    u16 flags;
    std::memcpy(&flags, image + 6, 2);
    return flags;
}

void* File::getRoot() const
{
    if (!image || imageSize < HEADER_SIZE || !rootRelocated)
        return nullptr;
    return reinterpret_cast<Ptr<u8>*>(image + ROOT_SLOT)->get();
}

// Checks every entry before patching anything, so a refused image is left as
// it was. A slot must lie in the image (the root slot or behind the header,
// outside an in-place table), be 4-aligned and be listed once; its stored
// offset must name a byte of the image.
bool File::relocate(u32 tableOffset, u32 n, const u32* entries, bool cutOut)
{
    const s64 shiftFrom = (s64)tableOffset + 4 * (s64)n;
    // Maps a file offset to an image offset. With the table cut out, everything behind it moves
    // down by its size: a table at 32 with 3 entries ends at 44, so offset 60 becomes 48.
    auto convert = [&](s32 x) -> s64 {
        if (cutOut && x >= shiftFrom)
            return (s64)x - 4 * (s64)n;
        return x;
    };
    // One mark for each 4-byte word, rounded up; aligned slots make slot / 4 a unique index.
    std::vector<u8> listed((imageSize + 3) / 4, 0);
    std::vector<u32> slots(n, 0), targets(n, 0);
    bool rootListed = false;
    // Entry 0 is never treated as a slot, although it counts in n and in the table's size.
    for (u32 i = 1; i < n; ++i) {
        const s64 slot = convert((s32)entries[i]);
        if (slot < 0 || slot % 4 != 0 || slot + 4 > (s64)imageSize || (slot < HEADER_SIZE && slot != ROOT_SLOT)) {
            problem = "relocation entry outside the image";
            return false;
        }
        if (!cutOut && slot + 4 > (s64)tableOffset && slot < shiftFrom) {
            problem = "relocation entry inside the relocation table";
            return false;
        }
        if (listed[slot / 4]) {
            problem = "slot listed twice in the relocation table";
            return false;
        }
        listed[slot / 4] = 1;
        // A listed slot holding 0 refers to the start of the image, not to nothing.
        const s64 target = convert((s32)readU32(image + slot));
        if (target < 0 || target >= (s64)imageSize) {
            problem = "slot value outside the image";
            return false;
        }
        rootListed = rootListed || slot == ROOT_SLOT;
        slots[i] = (u32)slot;
        targets[i] = (u32)target;
    }
    rootRelocated = rootListed;
    // Writing starts only after every entry has passed. A slot at 40 with its target at 100 stores
    // 60.
    for (u32 i = 1; i < n; ++i)
        writeU32(image + slots[i], (u32)((s32)targets[i] - (s32)slots[i]));
    return true;
}

s32 File::Init(FileReader& reader)
{
    valid = 0;
    table = nullptr;
    problem = nullptr;
    rootRelocated = false;
    const long size = reader.getSize();
    u8 header[HEADER_SIZE];
    if (size < (long)HEADER_SIZE || reader.read(header, HEADER_SIZE) != (s32)HEADER_SIZE) {
        problem = "shorter than the container header";
        return 1;
    }
    const u32 n = readU32(header + 16);
    // The sum is taken in 64 bits because n comes from the file: 4 * 0x40000000 would wrap to 0 in
    // 32. The size limit keeps offsets within s32.
    if ((u64)HEADER_SIZE + 4 * (u64)n > (u64)size || size > 0x7FFFFFFFL) {
        problem = "relocation table larger than the file";
        return 1;
    }
    // A 1000-byte file with 10 entries leaves an image of 960 bytes.
    imageSize = (u32)(size - 4 * (long)n);
    image = new u8[imageSize];
    std::memcpy(image, header, HEADER_SIZE);
    table = new u32[n ? n : 1];
    const u32 body = imageSize - HEADER_SIZE;
    // The order of the two reads matters: the table directly follows the header in the stream, and
    // the body comes after it.
    bool complete = reader.read(table, 4 * n) == (s32)(4 * n) && reader.read(image + HEADER_SIZE, body) == (s32)body;
    if (!complete)
        problem = "file shorter than its size";
    else if (!hasMagic(image)) {
        complete = false;
        problem = "missing BRES magic";
    } else if (getFlags() & RELOCATED) {
        // Distances do not depend on where the image lies, so a relocated image needs no patching.
        rootRelocated = true;
    } else {
        complete = relocate(readU32(image + 8), n, table, true);
        if (complete) {
            const u16 flags = getFlags() | RELOCATED;
            std::memcpy(image + 6, &flags, 2);
            // The table was cut out of the image; nothing refers to it later.
            writeU32(image + 20, 0);
        }
    }
    // The table goes on success and refusal alike, while the image stays for its owner.
    delete[] table;
    table = nullptr;
    valid = complete ? 1 : 0;
    return valid ? 0 : 1;
}

s32 File::Init()
{
    problem = nullptr;
    rootRelocated = false;
    if (!image || imageSize < HEADER_SIZE || !hasMagic(image)) {
        problem = "missing BRES magic";
        return -1;
    }
    // The table and the Ptr slots are accessed in place as 32-bit values, which needs this
    // alignment.
    if (reinterpret_cast<uintptr_t>(image) % 4 != 0) {
        problem = "image not 4-byte aligned";
        return -1;
    }
    if (getFlags() & RELOCATED) {
        rootRelocated = true;
        return 0;
    }
    const u32 n = readU32(image + 16);
    const u32 tableOffset = readU32(image + 20);
    if (tableOffset < HEADER_SIZE || tableOffset % 4 != 0 || (u64)tableOffset + 4 * (u64)n > imageSize) {
        problem = "relocation table outside the image";
        return -1;
    }
    table = reinterpret_cast<u32*>(image + tableOffset);
    const bool ok = relocate(tableOffset, n, table, false);
    // Cleared without delete[], since it points into the caller's image.
    table = nullptr;
    if (!ok)
        return -1;
    const u16 flags = getFlags() | RELOCATED;
    std::memcpy(image + 6, &flags, 2);
    // The table's own offset becomes a distance from its slot at byte 20 as well: 32 is stored as
    // 12.
    writeU32(image + 20, tableOffset - 20);
    return 0;
}

} // namespace res
} // namespace zoz
