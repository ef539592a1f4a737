/*
 * Converts between directions, angles and lengths with integer lookup tables, and builds and
 * samples a Hermite spline. Angle lookups reduce their input to one octant, read a ratio from the
 * arctangent table and mirror the result into place. For the spline, AddNode records points and
 * lengths, BuildSpline derives tangents from them, and GetPosition blends both; tangents are stale
 * until BuildSpline runs after the last AddNode.
 */
#include "CVectorHelper.h"

#include <cmath>
#include <cstdint>

using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;

struct Tables {
    short sine[4096];
    unsigned char atan[513];

    Tables()
    {
        for (int i = 0; i < 4096; ++i)
            sine[i] = (short)std::lround(4096.0 * std::sin(2.0 * kPi * i / 4096.0));
        for (int i = 0; i <= 512; ++i) {
            long v = std::lround(256.0 * std::atan(i / 512.0) / (kPi / 4.0));
            // At i = 512 the scaled value is 256, which does not fit in a byte, so it is stored as
            // 255.
            atan[i] = (unsigned char)(v > 255 ? 255 : v);
        }
    }
};

const Tables& tables()
{
    // Built on the first call, so the tables are ready even for callers that run during static
    // initialisation.
    static const Tables t;
    return t;
}

int at(int64_t index)
{
    // index is at most 512 by construction of the octant tests.
    return tables().atan[index];
}

// The octant lookup on 64-bit values: 512 * b overflows 32 bits once b is
// above about four million, which world coordinates scaled by 4096 reach.
int atan2Wide(int64_t a, int64_t b)
{
    // Answered before the octants because a is a divisor below; (0, 0) gives 1024 as well.
    if (a == 0)
        return b >= 0 ? 1024 : 3072;
    if (a > 0) {
        // The smaller value is divided by the larger, so the index stays within 0 to 512. For a =
        // 100, b = 50 the index is 256, the entry 151 and the result 302; with the two swapped it
        // is 1024 - 302 = 722.
        if (b >= 0)
            return a >= b ? 2 * at(512 * b / a) : 1024 - 2 * at(512 * a / b);
        return a >= -b ? 4096 - 2 * at(512 * -b / a) : 3072 + 2 * at(512 * a / -b);
    }
    if (b >= 0)
        return b <= -a ? 2048 - 2 * at(512 * b / -a) : 1024 + 2 * at(512 * -a / b);
    return -a >= -b ? 2048 + 2 * at(512 * -b / -a) : 3072 - 2 * at(512 * -a / -b);
}

// Float to whole number, truncated; out-of-range and NaN values saturate
// (NaN gives 0) where a plain cast would be undefined. The bound keeps
// 512 times the value within 64 bits, as the octant lookup needs.
int64_t truncateWide(double v)
{
    if (std::isnan(v))
        return 0;
    // 512 times 1e16 is 5.12e18, below the 64-bit limit of about 9.22e18.
    if (v >= 1.0e16)
        return INT64_C(10000000000000000);
    if (v <= -1.0e16)
        return -INT64_C(10000000000000000);
    return (int64_t)v;
}

int truncateInt(double v)
{
    int64_t w = truncateWide(v);
    if (w > INT32_MAX)
        return INT32_MAX;
    if (w < INT32_MIN)
        return INT32_MIN;
    return (int)w;
}

vector3df unitOrSelf(const vector3df& v)
{
    // A zero vector comes back unchanged, which avoids a division by zero.
    float len = v.getLength();
    return len == 0.0f ? v : v / len;
}

} // namespace

const short* GetSinTable() { return tables().sine; }
const unsigned char* GetAtanTable() { return tables().atan; }

int Atan2i(int a, int b) { return atan2Wide(a, b); }

int CVectorHelper::DegreeDiff(int a, int b)
{
    // One wrap is enough for angles within a single turn: from 65000 to 500 the raw difference is
    // -64500, which becomes 1036. The 64-bit subtraction cannot overflow.
    int64_t d = (int64_t)b - a;
    if (d > 32768)
        d -= 65536;
    else if (d < -32768)
        d += 65536;
    return (int)d;
}

// The unsigned product wraps where a signed one would overflow; direction 4 gives 16384.
int CVectorHelper::DegreeFromDir(int index) { return (int)((unsigned)index * 4096u); }

int CVectorHelper::DegreeFromCoordinate(float x, float z)
{
    if (x == 0.0f && z == 0.0f)
        return 0;
    // Scaling by 4096 keeps fractions through the truncation. For (1, 0) the lookup gives 1024,
    // and 32768 - 16 * 1024 = 16384, the heading of +x.
    int turn = atan2Wide(truncateWide((double)(z * 4096.0f)), truncateWide((double)(x * 4096.0f)));
    return (32768 - 16 * turn) & 0xFFFF;
}

vector3df CVectorHelper::Vec3FromDegreeAndLen(float len, int angle)
{
    const short* s = GetSinTable();
    // Sixteen angle units share one table entry. The masks below bring negative angles and those
    // beyond a full turn back into the table.
    int index = angle >> 4;
    return vector3df(s[index & 4095] * len / 4096.0f, 0.0f, -s[(index + 1024) & 4095] * len / 4096.0f);
}

vector3df CVectorHelper::Vec3FromCoordinateAndLen(float len, float x, float z)
{
    // Only the length uses the truncated x: with len 10, x 3.9 and z 4 it is 5, and the result is
    // (7.8, 0, 8).
    float r = Distance(truncateInt(x), z);
    if (r == 0.0f)
        return vector3df(0.0f, 0.0f, 0.0f);
    return vector3df(len * x / r, 0.0f, len * z / r);
}

float CVectorHelper::Distance(int a, float b)
{
    int64_t square = (int64_t)a * a;
    return std::sqrt((float)square + b * b);
}

float CVectorHelper::Distance(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

float CVectorHelper::RadiusFromCoofdinate(float a, float b)
{
    auto nearZero = [](float v) { return v > -0.00001f && v < 0.0001f; };
    const float pi = (float)kPi;
    // Input on an axis gets a fixed answer: (0, 2) gives pi / 2 and (0, -2) gives 3 pi / 2.
    if (nearZero(a)) {
        if (nearZero(b))
            return 0.0f;
        if (b > 0.0001f)
            return pi / 2.0f;
        if (b < -0.0001f)
            return 3.0f * pi / 2.0f;
    }
    if (nearZero(b)) {
        if (a > 0.0001f)
            return 0.0f;
        if (a < -0.0001f)
            return pi;
    }
    // Off the axes, the arctangent of a positive ratio is added to or taken from pi or 2 pi: (-1,
    // 1) gives 3 pi / 4 and (1, -1) gives 7 pi / 4.
    if (a > 0.0f) {
        if (b > 0.0f)
            return std::atan(b / a);
        if (b < 0.0f)
            return 2.0f * pi - std::atan(-b / a);
    } else {
        if (b > 0.0f)
            return pi - std::atan(b / -a);
        if (b < 0.0f)
            return pi + std::atan(b / a);
    }
    return 0.0f;
}

vector3df CVectorHelper::GetShadowPosition(const vector3df* p, const vector3df* a, const vector3df* b)
{
    vector3df d = unitOrSelf(*a - *b);
    // The dot product is the signed distance from p to a along the line. With a = (10, 0, 0), b at
    // the origin and p = (3, 5, 0) it is 7, so the foot is (3, 0, 0). When a equals b the result
    // is a.
    return *a - d * (*a - *p).dotProduct(d);
}

int CVectorHelper::CheckPositionAtLeftOrRight(const vector3df* p, const vector3df* a, const vector3df* b)
{
    vector3df d = *b - *a;
    // Only the signs matter, so d needs no normalising. Both end points count as between.
    float towardsB = (*b - *p).dotProduct(d);
    float towardsA = (*a - *p).dotProduct(d);
    if (towardsB >= 0.0f && towardsA <= 0.0f)
        return 0;
    return towardsB >= 0.0f ? -1 : 1;
}

vector3df GetPositionOnCubic(const vector3df& P0, const vector3df& T0, const vector3df& P1, const vector3df& T1,
                             float u)
{
    vector3df a = P0 * 2.0f - P1 * 2.0f + T0 + T1;
    vector3df b = P0 * -3.0f + P1 * 3.0f - T0 * 2.0f - T1;
    return a * (u * u * u) + b * (u * u) + T0 * u + P0;
}

RNS::RNS() {}

bool RNS::AddNode(const vector3df& p)
{
    bool dropped = false;
    if (m_nNodeCount >= MAX_NODES) {
        // Each remaining node moves down one slot, so segment numbers held by a caller shift by
        // one. Running lengths are not rebased, and the total still includes the dropped segments.
        for (int i = 0; i + 1 < MAX_NODES; ++i)
            m_Nodes[i] = m_Nodes[i + 1];
        m_nNodeCount = MAX_NODES - 1;
        dropped = true;
    }
    Node& node = m_Nodes[m_nNodeCount];
    if (m_nNodeCount == 0) {
        m_fTotalLength = 0.0f;
        node.runningLength = 0.0f;
    } else {
        Node& previous = m_Nodes[m_nNodeCount - 1];
        // A segment's length is known only when its far end arrives: points at 0, 3 and 7 on a
        // line give segments 3 and 4 and running lengths 0, 3 and 7.
        previous.segmentLength = (p - previous.position).getLength();
        m_fTotalLength += previous.segmentLength;
        node.runningLength = m_fTotalLength;
    }
    node.position = p;
    ++m_nNodeCount;
    return dropped;
}

void RNS::BuildSpline(int first)
{
    // The node before the first one is read: there is none before node 0.
    if (first < 1)
        first = 1;
    const int n = m_nNodeCount;
    for (int i = first; i <= n - 2; ++i) {
        vector3df ahead = unitOrSelf(m_Nodes[i + 1].position - m_Nodes[i].position);
        vector3df behind = unitOrSelf(m_Nodes[i - 1].position - m_Nodes[i].position);
        // Subtracting the backward direction from the forward one gives a tangent that splits the
        // corner evenly, whatever the segment lengths.
        m_Nodes[i].tangent = unitOrSelf(ahead - behind);
    }
    if (n < 2)
        return;
    // A segment of length 0 contributes no direction instead of 0 / 0.
    auto chord = [](const vector3df& from, const vector3df& to, float length) {
        return length == 0.0f ? vector3df(0.0f, 0.0f, 0.0f) : (to - from) * 3.0f / length;
    };
    // The end tangents use their neighbours' tangents, so the loop above must run first. On a
    // straight line this gives (3 - 1) / 2 = 1, the same unit tangent as inside.
    m_Nodes[0].tangent = (chord(m_Nodes[0].position, m_Nodes[1].position, m_Nodes[0].segmentLength)
                          - m_Nodes[1].tangent) / 2.0f;
    m_Nodes[n - 1].tangent = (chord(m_Nodes[n - 2].position, m_Nodes[n - 1].position, m_Nodes[n - 2].segmentLength)
                              - m_Nodes[n - 2].tangent) / 2.0f;
}

vector3df RNS::GetPosition(int segment, int, float t) const
{
    // Keep both ends of the segment inside the node slots.
    if (segment < 0)
        segment = 0;
    // The clamp follows the array size, not the node count, so the caller must keep segment + 1
    // below m_nNodeCount.
    if (segment > NODE_SLOTS - 2)
        segment = NODE_SLOTS - 2;
    const Node& from = m_Nodes[segment];
    const Node& to = m_Nodes[segment + 1];
    float s = from.segmentLength;
    float u = (from.runningLength + s * t) - from.runningLength;
    // Turns the distance into the segment back into a fraction; skipping values near zero avoids 0
    // / 0 on a segment of length 0.
    if (!(u > -0.000001f && u < 0.000001f))
        u /= s;
    return GetPositionOnCubic(from.position, from.tangent * s, to.position, to.tangent * s, u);
}
