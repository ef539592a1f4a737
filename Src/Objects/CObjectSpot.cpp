/*
 * CalcMeshBuff turns the centre, normal and size into two triangles, and Render draws them as last
 * built, so changed fields need a rebuild first.
 */
#include "CObjectSpot.h"

using zoz::core::vector2df;
using zoz::core::vector3df;

void CObjectSpot::CalcMeshBuff()
{
    const vector3df& n = m_vNormal;
    // t1 and t2 are perpendicular to n and to each other, and equally long for a unit normal. The
    // default normal (0, 1, 0) gives (1, 0, 0) and (0, 0, 1), so size 10 spans -10 to +10 on x and
    // z.
    const vector3df t1(n.Y, -n.X, 0.0f);
    const vector3df t2(-n.X * n.Z, -n.Y * n.Z, n.X * n.X + n.Y * n.Y);
    const float o = (float)m_nSize;
    const vector3df& c = m_vCenter;
    const zoz::video::SColor white(0xFFFFFFFF);
    m_Vertices[0] = zoz::video::S3DVertex(c + (t2 - t1) * o, n, white, vector2df(0.0f, 1.0f));
    m_Vertices[1] = zoz::video::S3DVertex(c + (t1 + t2) * o, n, white, vector2df(1.0f, 1.0f));
    m_Vertices[2] = zoz::video::S3DVertex(c - (t1 + t2) * o, n, white, vector2df(0.0f, 0.0f));
    m_Vertices[3] = zoz::video::S3DVertex(c - (t1 + t2) * o, n, white, vector2df(0.0f, 0.0f));
    m_Vertices[4] = zoz::video::S3DVertex(c + (t1 + t2) * o, n, white, vector2df(1.0f, 1.0f));
    m_Vertices[5] = zoz::video::S3DVertex(c + (t1 - t2) * o, n, white, vector2df(1.0f, 0.0f));
}

void CObjectSpot::Render()
{
    if (!m_bVisible)
        return;
    // Seen from either side.
    if (m_Material.getFlag(zoz::video::EMF_BACK_FACE_CULLING))
        m_Material.setFlag(zoz::video::EMF_BACK_FACE_CULLING, false);
    DrawTriangles(m_Vertices, 6, m_Indices, 2);
}
