/*
 * Expands a few key frames into tables of attack rows, and turns one row into a hit box in the
 * world. The builders walk the timeline upwards, swingRow blends angle, x and z between keys, and
 * addRow appends to four parallel vectors, so one index reads the same row in each of them. A
 * caller looks a frame up with Find and hands the row to Box. Both tables are built on first
 * request and then shared.
 */
#include "EnemyAttackTables.h"

#include <algorithm>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979323846f;
const aabbox3df kUnscaledBox(vector3df(-52.8406f, -52.5924f, -4.3196f), vector3df(52.3442f, 52.5924f, 100.865f));

// The swing rows are known at a few key frames; every other row of a swing
// is the straight-line blend of the key rows around it (angle, x and z),
// with the table's own height and scale. Key rows keep their values exactly.
struct KeyRow {
    int frame;
    float angle, x, z;
};
const KeyRow kSwingKeys[] = {
    {90, -0.075402f, 0.0f, 20.5516f},
    {91, -9.90356f, 9.8439f, 21.7753f},
    {95, -111.606f, 59.6547f, 14.3635f},
    {98, -179.017f, 26.4429f, -35.7187f},
    {106, -0.25268f, 2.64085f, 19.3175f},
};
const KeyRow kChargeKeys[] = {
    {400, -0.075402f, 0.0f, 20.5516f},
    {463, -87.7088f, 0.0f, 20.5516f},
    {515, -2.9585f, 0.0f, 20.5516f},
};

void addRow(SEnemyAttackTable& t, int frame, float angle, const std::array<float, 3>& scale, float x, float y, float z)
{
    t.time.push_back((float)frame);
    t.rotate.push_back({0.0f, -1.0f, 0.0f, angle});
    t.scale.push_back(scale);
    t.position.push_back({x, y, z});
}

template <size_t N>
bool swingRow(const KeyRow (&keys)[N], int frame, float& angle, float& x, float& z)
{
    // A frame outside the keys leaves the outputs untouched, which lets the caller try the next
    // key list. The keys must be in rising frame order.
    if (frame < keys[0].frame || frame > keys[N - 1].frame)
        return false;
    for (size_t k = 0; k < N; ++k)
        if (keys[k].frame == frame) {
            angle = keys[k].angle;
            x = keys[k].x;
            z = keys[k].z;
            return true;
        }
    // The frame now lies strictly between two keys, so the search stops before the last key and
    // keys[k + 1] exists. Frame 93 lies between 91 and 95, giving u = 0.5 and x = 34.7493.
    size_t k = 0;
    while (keys[k + 1].frame < frame)
        ++k;
    const KeyRow& a = keys[k];
    const KeyRow& b = keys[k + 1];
    const float u = (float)(frame - a.frame) / (float)(b.frame - a.frame);
    angle = a.angle + (b.angle - a.angle) * u;
    x = a.x + (b.x - a.x) * u;
    z = a.z + (b.z - a.z) * u;
    return true;
}

bool swingRow(int frame, float& angle, float& x, float& z)
{
    return swingRow(kSwingKeys, frame, angle, x, z) || swingRow(kChargeKeys, frame, angle, x, z);
}

SEnemyAttackTable buildStrong()
{
    const std::array<float, 3> scale = {0.815951f, 0.810267f, 2.47657f};
    SEnemyAttackTable t;
    for (int frame = 0; frame <= 515; ++frame) {
        // These hold values only after swingRow has returned true.
        float angle, x, z;
        // Frames between the swings get no row, so a row index is not a frame number here: row 17
        // is frame 400.
        if (swingRow(frame, angle, x, z))
            addRow(t, frame, angle, scale, x, 239.264f, z);
    }
    return t;
}

SEnemyAttackTable buildBoss()
{
    const std::array<float, 3> swing = {1.14751f, 1.13952f, 3.48293f};
    const std::array<float, 3> small = {0.788818f, 0.783322f, 0.487657f};
    SEnemyAttackTable t;
    for (int frame = 0; frame <= 1170; ++frame) {
        float angle, x, z;
        if (swingRow(frame, angle, x, z))
            addRow(t, frame, angle, swing, x, 312.047f, z);
        else
            addRow(t, frame, 0.0f, small, 0.0f, 312.047f, -82.9847f);
    }
    return t;
}

// The box turned about the vertical axis through centre by degrees, bounds in order.
aabbox3df turnAbout(const aabbox3df& box, const vector3df& centre, float degrees)
{
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const vector3df corners[2] = {box.MinEdge - centre, box.MaxEdge - centre};
    vector3df out[2];
    for (int i = 0; i < 2; ++i)
        out[i] = vector3df(corners[i].X * c - corners[i].Z * s, corners[i].Y, corners[i].X * s + corners[i].Z * c)
            + centre;
    // A turn can swap which corner is the smaller: at 180 degrees X and Z change sign, so the
    // bounds are sorted again.
    return aabbox3df(
        vector3df(std::min(out[0].X, out[1].X), std::min(out[0].Y, out[1].Y), std::min(out[0].Z, out[1].Z)),
        vector3df(std::max(out[0].X, out[1].X), std::max(out[0].Y, out[1].Y), std::max(out[0].Z, out[1].Z)));
}

} // namespace

int SEnemyAttackTable::Find(int frame) const
{
    // Whole frame numbers of this size are exact in a float, so comparing for equality works.
    for (int i = 0; i < Rows(); ++i)
        if (time[(size_t)i] == (float)frame)
            return i;
    return -1;
}

aabbox3df SEnemyAttackTable::Box(int row, const vector3df& at, int facing) const
{
    // The row is used as an index unchecked, so a -1 from Find must be handled before the call.
    const std::array<float, 3>& s = scale[(size_t)row];
    const std::array<float, 3>& p = position[(size_t)row];
    const vector3df offset(p[0], p[1], p[2]);
    aabbox3df box(vector3df(kUnscaledBox.MinEdge.X * s[0], kUnscaledBox.MinEdge.Y * s[1], kUnscaledBox.MinEdge.Z * s[2])
                      + offset,
                  vector3df(kUnscaledBox.MaxEdge.X * s[0], kUnscaledBox.MaxEdge.Y * s[1], kUnscaledBox.MaxEdge.Z * s[2])
                      + offset);
    // This turn is about the local origin, before at is added, so the row's offset swings round
    // with the box.
    box = turnAbout(box, vector3df(0.0f, 0.0f, 0.0f), rotate[(size_t)row][3]);
    box.MinEdge += at;
    box.MaxEdge += at;
    // A facing of 0 turns the box by 180 degrees and a facing of 16384 by 270.
    return turnAbout(box, at, ((float)facing + 32768.0f) * 360.0f / 65536.0f);
}

const SEnemyAttackTable& Villager_Strong_ATTACK()
{
    static const SEnemyAttackTable table = buildStrong();
    return table;
}

const SEnemyAttackTable& Villager_StrongBoss_ATTACK()
{
    static const SEnemyAttackTable table = buildBoss();
    return table;
}
