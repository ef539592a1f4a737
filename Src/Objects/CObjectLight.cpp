/*
 * Points gathered by AddPoint become two crossed strips in CalcRenderMeshBuff, which Render then
 * slides and draws. Render takes its vertex count from m_nPointCount, not from what was built, so
 * the mesh has to be rebuilt after the points change and before the next drawing. Each segment
 * owns six vertices in either strip, at 6 * k for segment k.
 */
#include "CObjectLight.h"

#include "quaternion.h"

#include <cmath>
#include <cstring>

using zoz::core::vector2df;
using zoz::core::vector3df;

namespace {

const zoz::video::SColor kWhite(0xFFFFFFFF);
const float kQuarterTurn = 1.5707964f;

/// Six vertices of one segment of a strip from p0 to p1, side s across it.
void fillSegment(zoz::video::S3DVertex* out, const vector3df& p0, const vector3df& p1, const vector3df& s,
                 const vector3df& normal, float t, float vf)
{
    out[0] = zoz::video::S3DVertex(p0 - s, normal, kWhite, vector2df(0.0f, t));
    out[1] = zoz::video::S3DVertex(p1 - s, normal, kWhite, vector2df(0.0f, vf));
    out[2] = zoz::video::S3DVertex(p0 + s, normal, kWhite, vector2df(1.0f, t));
    out[3] = zoz::video::S3DVertex(p0 + s, normal, kWhite, vector2df(1.0f, t));
    out[4] = zoz::video::S3DVertex(p1 - s, normal, kWhite, vector2df(0.0f, vf));
    // The far corner on the + side takes the far end's v like the other far
    // corner, so the texture is not sheared across the segment.
    out[5] = zoz::video::S3DVertex(p1 + s, normal, kWhite, vector2df(1.0f, vf));
}

} // namespace

void CObjectLight::AddPoint(const vector3df& p)
{
    if (m_nPointCount < MAX_POINTS)
        m_Points[m_nPointCount++] = p;
}

void CObjectLight::Clear()
{
    for (vector3df& p : m_Points)
        p = vector3df();
    std::memset(static_cast<void*>(m_StripA), 0, sizeof(m_StripA));
    std::memset(static_cast<void*>(m_StripB), 0, sizeof(m_StripB));
    std::memset(m_IndicesA, 0, sizeof(m_IndicesA));
    std::memset(m_IndicesB, 0, sizeof(m_IndicesB));
    m_nPointCount = 0;
}

// Rebuilding writes the texture's u back to 0 and 1, so the slide that Render has added up starts
// over.
void CObjectLight::CalcRenderMeshBuff(const vector3df& up, float t)
{
    const float w = (float)m_nWidth;
    for (int k = 0; k + 1 < m_nPointCount; ++k) {
        const vector3df& p0 = m_Points[k];
        const vector3df& p1 = m_Points[k + 1];
        vector3df d = p1 - p0;
        // Measured before d is normalised in place. A length of 130.7 becomes 130, then 2.6, then
        // 2 repeats, so vf is t + 2; under 50 units vf stays t. Whole repeats let the next segment
        // start at t again without a seam.
        const float length = d.getLength();
        d.normalize();
        const vector3df s = up.crossProduct(d);
        // The texture repeats once every 50 units, in whole steps.
        const float vf = t + (float)std::floor(std::floor((double)length) / 50.0);
        // Turning s about the beam's own direction keeps it across the beam, so strip B stands at
        // right angles to strip A.
        zoz::core::quaternion quarter;
        quarter.fromAngleAxis(kQuarterTurn, d);
        fillSegment(&m_StripA[6 * k], p0, p1, s * w, -up, t, vf);
        fillSegment(&m_StripB[6 * k], p0, p1, (quarter * s) * w, -up, t, vf);
        for (int i = 0; i < 6; ++i) {
            m_IndicesA[6 * k + i] = (zoz::u16)(6 * k + i);
            m_IndicesB[6 * k + i] = (zoz::u16)(6 * k + i);
        }
    }
}

void CObjectLight::Render()
{
    if (m_nPointCount < 2)
        return;
    const int vertices = 6 * (m_nPointCount - 1);
    for (int i = 0; i < vertices; ++i) {
        // The shift is stored in the vertices and adds up per drawing, whatever time has passed.
        m_StripA[i].TCoords.X += 0.1f;
        m_StripB[i].TCoords.X += 0.1f;
    }
    DrawTriangles(m_StripA, vertices, m_IndicesA, 2 * (m_nPointCount - 1));
    DrawTriangles(m_StripB, vertices, m_IndicesB, 2 * (m_nPointCount - 1));
}
