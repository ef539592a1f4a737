#include "CObjectChain.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "IActor_AI.h"

#include <cmath>
#include <cstring>

using zoz::core::vector3df;

namespace {

const zoz::video::SColor kWhite(0xFFFFFFFF);

/// The whole length in units of 50, as a whole number: the texture repeats
/// once every 50 units of a segment.
float wholeFifties(float length) { return (float)std::floor(std::floor((double)length) / 50.0); }

/// The unit normal of the face through a, b, c turned away from centre.
vector3df outwardNormal(const vector3df& a, const vector3df& b, const vector3df& c, const vector3df& centre)
{
    vector3df n = (b - a).crossProduct(c - a);
    n.normalize();
    if (n.dotProduct(a - centre) < 0.0f)
        n = -n;
    return n;
}

} // namespace

void CObjectChain::Clear()
{
    for (vector3df& p : m_Points)
        p = vector3df();
    std::memset(static_cast<void*>(m_Vertices), 0, sizeof(m_Vertices));
    std::memset(m_Indices, 0, sizeof(m_Indices));
    m_nPointCount = 0;
}

void CObjectChain::AddPoint(const vector3df& p)
{
    const int n = m_nPointCount;
    if (n >= MAX_POINTS)
        return;
    const float r = (float)m_nRadius;
    // A flat equilateral triangle in the XZ plane.
    vector3df corner[3] = {vector3df(-0.8660254f * r, 0.0f, 0.5f * r), vector3df(0.8660254f * r, 0.0f, 0.5f * r),
                           vector3df(0.0f, 0.0f, -r)};
    if (n == 0) {
        for (int k = 0; k < 3; ++k)
            m_Points[k] = p + corner[k];
        m_nPointCount = 3;
        return;
    }
    const vector3df q = m_Points[n - 1];
    vector3df d = p - q;
    d.normalize();
    // The ring stands across the direction from the last corner to p.
    const zoz::core::quaternion turn = RotationFromTo(vector3df(0.0f, 1.0f, 0.0f), d);
    for (vector3df& c : corner)
        c = turn * c;
    if (n == 3)
        for (int k = 0; k < 3; ++k)
            m_Points[k] = q + corner[k];
    for (int k = 0; k < 3; ++k)
        m_Points[n + k] = p + corner[k];
    m_nPointCount = n + 3;
    buildSegment(RingCount() - 1);
}

void CObjectChain::buildSegment(int ring)
{
    const vector3df* P = &m_Points[3 * (ring - 1)];
    const vector3df* N = &m_Points[3 * ring];
    const int first = VERTICES_PER_SEGMENT * (ring - 1);
    const float v = wholeFifties((N[0] - P[0]).getLength());
    const vector3df centre = (P[0] + P[1] + P[2] + N[0] + N[1] + N[2]) / 6.0f;
    for (int k = 0; k < 3; ++k) {
        const int k1 = (k + 1) % 3;
        const vector3df normal = k == 0 ? vector3df(0.0f, 0.0f, 1.0f) : outwardNormal(N[k], N[k1], P[k], centre);
        zoz::video::S3DVertex* out = &m_Vertices[first + 6 * k];
        out[0] = zoz::video::S3DVertex(N[k], normal, kWhite, zoz::core::vector2df(0.0f, v));
        out[1] = zoz::video::S3DVertex(N[k1], normal, kWhite, zoz::core::vector2df(1.0f, v));
        out[2] = zoz::video::S3DVertex(P[k], normal, kWhite, zoz::core::vector2df(0.0f, 0.0f));
        out[3] = zoz::video::S3DVertex(P[k], normal, kWhite, zoz::core::vector2df(0.0f, 0.0f));
        out[4] = zoz::video::S3DVertex(N[k1], normal, kWhite, zoz::core::vector2df(1.0f, v));
        out[5] = zoz::video::S3DVertex(P[k1], normal, kWhite, zoz::core::vector2df(1.0f, 0.0f));
    }
    for (int i = 0; i < VERTICES_PER_SEGMENT; ++i)
        m_Indices[first + i] = (zoz::u16)(first + i);
}

void CObjectChain::Render()
{
    const int segments = RingCount() - 1;
    if (segments < 1)
        return;
    DrawTriangles(m_Vertices, VERTICES_PER_SEGMENT * segments, m_Indices, 6 * segments);
}

// ---------------------------------------------------------------------------
// Dynamic chain

CObjectDynamicChain::CObjectDynamicChain() : m_pFlight(IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, nullptr)) {}

CObjectDynamicChain::~CObjectDynamicChain() { delete m_pFlight; }

vector3df CObjectDynamicChain::SetDynamicParam(vector3df start, vector3df end, int duration, float)
{
    m_vStart = start;
    m_vEnd = end;
    vector3df velocity;
    const float unused = 500.0f;
    CActor_AIParabolaMove::CalcAimAt(start, end, vector3df(50.0f, 5.0f, 50.0f), unused, velocity, 0.0098f, true);
    CActor_AIParabolaMove::InitParam flight;
    flight.start = start;
    flight.speed = velocity.getLength();
    flight.direction = velocity;
    flight.direction.normalize();
    m_pFlight->Initialize(&flight);
    Clear();
    const int samples = duration / 20;
    vector3df last;
    IAIStateData state;
    for (int i = 0; i <= samples; ++i) {
        // The first sample is the start: a step of no time places the throw there.
        int step = i > 0 ? 20 : 0;
        // Once the chain is full only the last sample is still wanted: the
        // throw is a closed curve of the time, so go there at once.
        if (i > 0 && RingCount() >= MAX_RINGS) {
            step = 20 * (samples - i + 1);
            i = samples;
        }
        m_pFlight->Update(step);
        m_pFlight->GetAIStateData(&state);
        last = state.vec(0);
        AddPoint(last);
    }
    return last;
}
