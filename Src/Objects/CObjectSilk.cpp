/*
 * SetPosition stores the ends and rebuilds six shared vertices, which Render draws as four
 * triangles; a change of width or normal shows after the next CalcMeshBuff.
 */
#include "CObjectSilk.h"

using zoz::core::vector2df;
using zoz::core::vector3df;

void CObjectSilk::SetPosition(const vector3df& a, const vector3df& b)
{
    m_vEndA = a;
    m_vEndB = b;
    CalcMeshBuff();
}

void CObjectSilk::CalcMeshBuff()
{
    const float w = (float)m_nWidth;
    // The side edges stand half a width out and the middle edge a full one: a width of 20 puts
    // them at x +10, z +20 and x -10, an open V in cross-section.
    const vector3df x(w / 2.0f, 0.0f, 0.0f);
    const vector3df z(0.0f, 0.0f, w);
    const zoz::video::SColor white(0xFFFFFFFF);
    const vector3df& a = m_vEndA;
    const vector3df& b = m_vEndB;
    m_Vertices[0] = zoz::video::S3DVertex(a + x, m_vNormal, white, vector2df(0.0f, 0.0f));
    m_Vertices[1] = zoz::video::S3DVertex(b + x, m_vNormal, white, vector2df(0.0f, 1.0f));
    m_Vertices[2] = zoz::video::S3DVertex(b + z, m_vNormal, white, vector2df(1.0f, 1.0f));
    m_Vertices[3] = zoz::video::S3DVertex(a + z, m_vNormal, white, vector2df(1.0f, 0.0f));
    m_Vertices[4] = zoz::video::S3DVertex(a - x, m_vNormal, white, vector2df(0.0f, 1.0f));
    m_Vertices[5] = zoz::video::S3DVertex(b - x, m_vNormal, white, vector2df(0.0f, 0.0f));
}

void CObjectSilk::Render() { DrawTriangles(m_Vertices, 6, m_Indices, 4); }
