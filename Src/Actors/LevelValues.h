#pragma once

// Bounds on the numbers a stage file gives: positions, direction points,
// way points, trigger and area points, actor properties, script and
// cinematic parameters. The readers hold each value within its bound as it
// enters, and log one line for every value they had to move, so that every
// later sum, difference, distance and conversion of level values stays well
// inside the int range.
//
// 2^24 is exact in a float: a coordinate keeps its value through float
// arithmetic, the difference of two points is at most 2^25 per axis and the
// length of that difference below 2^26, so converting any of these back to
// int is defined.

#include "os.h"

#include <cstdio>

/// Coordinates lie in [-LEVEL_WORLD_BOUND, LEVEL_WORLD_BOUND].
constexpr int LEVEL_WORLD_BOUND = 1 << 24;
/// Properties and script and cinematic parameters lie in
/// [-LEVEL_VALUE_BOUND, LEVEL_VALUE_BOUND].
constexpr int LEVEL_VALUE_BOUND = 1 << 24;

/// value held within [low, high]. When it lay outside, one warning names the
/// file, the record (what and which), the field, the value read and the
/// value kept.
inline int ClampLevelValue(int value, int low, int high, const char* file, const char* record, int index,
                           const char* field)
{
    if (value >= low && value <= high)
        return value;
    const int kept = value < low ? low : high;
    char message[192];
    std::snprintf(message, sizeof(message), "Level value out of range: %s %d %s %d held at %d", record ? record : "record",
                  index, field ? field : "value", value, kept);
    zoz::os::Printer::log(message, file ? file : "", zoz::ELL_WARNING);
    return kept;
}

/// A coordinate of a level point within the world bound.
inline int ClampLevelCoordinate(int value, const char* file, const char* record, int index, const char* field)
{
    return ClampLevelValue(value, -LEVEL_WORLD_BOUND, LEVEL_WORLD_BOUND, file, record, index, field);
}

/// A property or parameter within the value bound.
inline int ClampLevelParameter(int value, const char* file, const char* record, int index, const char* field)
{
    return ClampLevelValue(value, -LEVEL_VALUE_BOUND, LEVEL_VALUE_BOUND, file, record, index, field);
}

/// A way-point id: -1 (none) or the position of a way point of the table;
/// anything else becomes -1 with a warning.
inline int CheckLevelWayPointId(int id, int count, const char* file, const char* record, int index, const char* field)
{
    if (id == -1 || (id >= 0 && id < count))
        return id;
    char message[192];
    std::snprintf(message, sizeof(message), "Level value out of range: %s %d %s %d names no way point; none kept",
                  record ? record : "record", index, field ? field : "way point", id);
    zoz::os::Printer::log(message, file ? file : "", zoz::ELL_WARNING);
    return -1;
}
