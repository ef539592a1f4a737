#pragma once

// The range of the lengths and coordinates that GUI files and skins may set.
// A million pixels is far beyond any screen, and keeps the layout's sums and
// differences (edges plus parent offsets over hundreds of nested levels,
// widths, button rows) inside 32 bits.

#include "zozTypes.h"

namespace zoz {
namespace gui {

const s32 MaxGUICoordinate = 1 << 20;

/// `value` brought into [-MaxGUICoordinate, MaxGUICoordinate].
inline s32 clampGUICoordinate(s64 value)
{
    if (value > MaxGUICoordinate)
        return MaxGUICoordinate;
    if (value < -MaxGUICoordinate)
        return -MaxGUICoordinate;
    return (s32)value;
}

} // namespace gui
} // namespace zoz
