#include "CAttributeNameIndex.h"

#include <cstring>

namespace zoz {
namespace io {

namespace {

u64 load64(const c8* p)
{
    u64 w;
    std::memcpy(&w, p, 8);
    return w;
}

u32 load32(const c8* p)
{
    u32 w;
    std::memcpy(&w, p, 4);
    return w;
}

/// Every byte of a text shorter than 8 bytes in one word, read without
/// passing its end (the two 4-byte halves overlap).
u64 shortWord(const c8* p, u32 length)
{
    if (length >= 4)
        return (u64(load32(p)) << 32) | load32(p + length - 4);
    if (length > 0)
        return (u64(u8(p[0])) << 16) | (u64(u8(p[length / 2])) << 8) | u8(p[length - 1]);
    return 0;
}

/// Mixes the name eight bytes at a time, the last word overlapping the one
/// before; the table takes the low bits.
u32 hashName(const c8* name, u32 length)
{
    const u64 k = 0xFF51AFD7ED558CCDull;
    u64 h = 0x9E3779B97F4A7C15ull ^ length;
    if (length < 8) {
        h = (h ^ shortWord(name, length)) * k;
    } else {
        u32 i = 0;
        for (; i + 8 <= length; i += 8) {
            h = (h ^ load64(name + i)) * k;
            h ^= h >> 29;
        }
        if (i < length)
            h = (h ^ load64(name + length - 8)) * k;
    }
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return u32(h);
}

/// Whether two texts of `length` bytes are equal.
bool sameBytes(const c8* a, const c8* b, u32 length)
{
    if (length < 8)
        return shortWord(a, length) == shortWord(b, length);
    u32 i = 0;
    for (; i + 8 <= length; i += 8)
        if (load64(a + i) != load64(b + i))
            return false;
    return i == length || load64(a + length - 8) == load64(b + length - 8);
}

} // namespace

CAttributeNameIndex::CAttributeNameIndex() : Count(0) {}

s32 CAttributeNameIndex::find(const c8* name) const
{
    if (!name || Slots.empty())
        return -1;
    const u32 length = u32(std::strlen(name));
    const Slot& slot = Slots[slotOf(name, length, hashName(name, length))];
    if (slot.record == Empty)
        return -1;
    u32 position;
    std::memcpy(&position, Records.data() + slot.record, 4);
    return s32(position);
}

void CAttributeNameIndex::add(const c8* name, u32 position)
{
    if (!name)
        return;
    // At most three slots in eight used: a look-up then rarely probes past its first slot.
    if (8 * (size_t(Count) + 1) > 3 * Slots.size())
        grow();
    const u32 length = u32(std::strlen(name));
    const u32 hash = hashName(name, length);
    Slot& slot = Slots[slotOf(name, length, hash)];
    if (slot.record != Empty)
        return;
    slot.hash = hash;
    slot.record = u32(Records.size());
    c8 head[RecordHead];
    std::memcpy(head, &position, 4);
    std::memcpy(head + 4, &length, 4);
    Records.insert(Records.end(), head, head + RecordHead);
    Records.insert(Records.end(), name, name + length);
    ++Count;
}

void CAttributeNameIndex::clear()
{
    Slots.clear();
    Records.clear();
    Count = 0;
}

u32 CAttributeNameIndex::slotOf(const c8* name, u32 length, u32 hash) const
{
    const u32 mask = u32(Slots.size() - 1);
    for (u32 i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = Slots[i];
        if (slot.record == Empty)
            return i;
        if (slot.hash != hash)
            continue;
        const c8* record = Records.data() + slot.record;
        u32 recordLength;
        std::memcpy(&recordLength, record + 4, 4);
        if (recordLength == length && sameBytes(record + RecordHead, name, length))
            return i;
    }
}

void CAttributeNameIndex::grow()
{
    std::vector<Slot> old;
    old.swap(Slots);
    const Slot empty = {0, Empty};
    Slots.assign(old.empty() ? 16 : old.size() * 2, empty);
    const u32 mask = u32(Slots.size() - 1);
    // Names in the table are distinct: each goes to the first free slot.
    for (const Slot& slot : old) {
        if (slot.record == Empty)
            continue;
        u32 i = slot.hash & mask;
        while (Slots[i].record != Empty)
            i = (i + 1) & mask;
        Slots[i] = slot;
    }
}

} // namespace io
} // namespace zoz
