#pragma once

#include <vector>

#include "zozTypes.h"

namespace zoz {
namespace io {

/// Positions of the first attribute of each name, for look-ups by name that
/// do not walk the list. A flat open-addressed table of small slots (a hash
/// and where the name's record starts) points into one block of records (the
/// position, the name's length and a copy of the name), so a look-up touches
/// one slot and one record instead of a chain of nodes.
class CAttributeNameIndex {
public:
    CAttributeNameIndex();

    /// Position recorded for the name, or -1; a null name finds nothing.
    s32 find(const c8* name) const;
    /// Records the position for the name unless the name is recorded already,
    /// so the first attribute of a name keeps it.
    void add(const c8* name, u32 position);
    /// Forgets every name.
    void clear();

private:
    struct Slot {
        u32 hash;
        u32 record; ///< offset of the record in Records; Empty in an unused slot
    };
    static constexpr u32 Empty = 0xFFFFFFFFu;
    /// A record: the position and the name's length (32 bits each), then the name.
    static constexpr u32 RecordHead = 8;

    /// The slot holding the name, or the empty slot where it would go.
    u32 slotOf(const c8* name, u32 length, u32 hash) const;
    /// Doubles the table and puts every recorded name back.
    void grow();

    std::vector<Slot> Slots; ///< a power of two in size, at most half used
    std::vector<c8> Records;
    u32 Count;
};

} // namespace io
} // namespace zoz
