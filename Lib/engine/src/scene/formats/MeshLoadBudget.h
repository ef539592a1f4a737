#pragma once

// The work one mesh file may cause. Records of these formats name other
// records by offset or index, so a short record can name one large block
// over and over and make a small file ask for endless memory. A loader
// counts what it takes or makes against an allowance tied to the file's
// size and refuses the file once the allowance is spent: what a file may
// make then grows only with the bytes it holds.

#include "zozTypes.h"

namespace zoz {
namespace scene {
namespace meshformats {

class SLoadBudget {
public:
    /// perByte units for each byte of the file.
    SLoadBudget(u64 fileSize, u64 perByte) : Left(perByte && fileSize > ~u64(0) / perByte ? ~u64(0) : fileSize * perByte) {}

    /// A fixed number of units, whatever the file's size.
    static SLoadBudget fixed(u64 units) { return SLoadBudget(units, 1); }

    /// Takes count units; false, taking nothing, when fewer are left.
    bool take(u64 count)
    {
        if (count > Left)
            return false;
        Left -= count;
        return true;
    }

    /// Takes count records of recordSize units each.
    bool take(u64 count, u64 recordSize)
    {
        if (recordSize && count > Left / recordSize)
            return false;
        return take(count * recordSize);
    }

    u64 left() const { return Left; }

private:
    u64 Left;
};

} // namespace meshformats
} // namespace scene
} // namespace zoz
