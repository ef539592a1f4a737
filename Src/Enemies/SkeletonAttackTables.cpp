/*
 * Generates one row of time, position and scale for each frame of a model's timeline from a small
 * shape record. The shape functions hold the numbers, BuildSkeletonAttackTable applies the sinking
 * and strike rules to them, and the last three functions keep one finished table each, built on
 * the first call. Row index and frame number are equal.
 */
#include "SkeletonAttackTables.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

bool inStrike(const SSkeletonTableShape& s, int frame, int& first, int& last)
{
    // An empty range (first not below last) is skipped, which also keeps the later division by
    // last - first from being by zero.
    for (int i = 0; i < 2; ++i)
        if (s.strikeFirst[i] < s.strikeLast[i] && frame >= s.strikeFirst[i] && frame <= s.strikeLast[i]) {
            first = s.strikeFirst[i];
            last = s.strikeLast[i];
            return true;
        }
    return false;
}

} // namespace

int SSkeletonAttackTable::Find(int frame) const
{
    const float f = (float)frame;
    for (size_t i = 0; i < time.size(); ++i)
        if (time[i] == f)
            return (int)i;
    return -1;
}

SSkeletonAttackTable BuildSkeletonAttackTable(const SSkeletonTableShape& s)
{
    SSkeletonAttackTable t;
    t.time.reserve((size_t)s.rows);
    t.position.reserve((size_t)s.rows);
    t.scale.reserve((size_t)s.rows);
    for (int f = 0; f < s.rows; ++f) {
        // Testing sinkEnd first means the blend never divides by zero. The defender at frame 1320
        // is halfway down: 241.77 - 2744.86 * 20 / 40 = -1130.66.
        float y = s.restHeight;
        if (f >= s.sinkEnd)
            y = s.sunkHeight;
        else if (f > s.sinkStart)
            y = s.restHeight
                + (s.sunkHeight - s.restHeight) * (float)(f - s.sinkStart) / (float)(s.sinkEnd - s.sinkStart);
        float z = 0.0f, scale = 1.0f;
        int first = 0, last = 0;
        if (inStrike(s, f, first, last)) {
            // The defender's blow runs from 195 to 225, so frame 210 gives sin(π / 2) and the full
            // reach of 240.
            z = s.reach * (float)std::sin(kPi * (double)(f - first) / (double)(last - first));
            scale = s.strikeScale;
        }
        t.time.push_back((float)f);
        t.position.push_back({0.0f, y, z});
        t.scale.push_back({scale, scale, scale});
    }
    return t;
}

// The defender's point stands at 241.77 and sinks to -2503.09 during its
// last die clip (frames 1290-1390); its shield bash is clip 8, frames 180-240.
const SSkeletonTableShape& SkeletonDefenderTableShape()
{
    // The starts come before the ends, so the ranges read across the braces: 195 to 225, and 1 to
    // 0, which is empty.
    static const SSkeletonTableShape s = {1391, 241.77f, -2503.09f, 1300, 1340, {195, 1}, {225, 0}, 240.0f, 1.0f};
    return s;
}

// The rogue's slashes are clips 1 (frames 300-330) and 2 (360-390); its last
// die clip covers frames 1200-1280.
const SSkeletonTableShape& SkeletonRogueTableShape()
{
    static const SSkeletonTableShape s = {1281, 230.0f, -2200.0f, 1210, 1250, {300, 360}, {330, 390}, 300.0f, 8.0f};
    return s;
}

// The swordsman's rush is clip 10 (frames 300-360); its last die clip
// covers frames 1200-1280.
const SSkeletonTableShape& SkeletonSworderTableShape()
{
    static const SSkeletonTableShape s = {1281, 260.0f, -2400.0f, 1210, 1250, {300, 1}, {360, 0}, 200.0f, 8.0f};
    return s;
}

const SSkeletonAttackTable& Enemy_SkeletonDefender_ATTACK()
{
    static const SSkeletonAttackTable t = BuildSkeletonAttackTable(SkeletonDefenderTableShape());
    return t;
}

const SSkeletonAttackTable& Enemy_SkeletonRogue_ATTACK()
{
    static const SSkeletonAttackTable t = BuildSkeletonAttackTable(SkeletonRogueTableShape());
    return t;
}

const SSkeletonAttackTable& Enemy_SkeletonSworder_ATTACK()
{
    static const SSkeletonAttackTable t = BuildSkeletonAttackTable(SkeletonSworderTableShape());
    return t;
}
