#include "CObjectSilk.h"

#include "ITexture.h"
#include "IVideoDriver.h"
#include "matrix4.h"

using zoz::core::vector2df;
using zoz::core::vector3df;

CObjectSilk::~CObjectSilk()
{
    if (m_pVideoDriver)
        if (zoz::video::ITexture* texture = m_Material.getTexture(0))
            m_pVideoDriver->removeTexture(texture);
    m_Material.setTexture(0, nullptr);
}

void CObjectSilk::SetTexture(const char* name)
{
    if (m_pVideoDriver && name)
        m_Material.setTexture(0, m_pVideoDriver->getTexture(name));
}

void CObjectSilk::SetPosition(const vector3df& a, const vector3df& b)
{
    m_vEndA = a;
    m_vEndB = b;
    // Two quads along the world axes: from an edge offset along +x to one
    // along +z, and from there to one along -x.
    const float w = (float)m_nWidth;
    const vector3df x(w / 2.0f, 0.0f, 0.0f), z(0.0f, 0.0f, w), normal(0.0f, 0.0f, 1.0f);
    const zoz::video::SColor white(0xFFFFFFFF);
    m_Vertices[0] = zoz::video::S3DVertex(a + x, normal, white, vector2df(0.0f, 0.0f));
    m_Vertices[1] = zoz::video::S3DVertex(b + x, normal, white, vector2df(0.0f, 1.0f));
    m_Vertices[2] = zoz::video::S3DVertex(b + z, normal, white, vector2df(1.0f, 1.0f));
    m_Vertices[3] = zoz::video::S3DVertex(a + z, normal, white, vector2df(1.0f, 0.0f));
    m_Vertices[4] = zoz::video::S3DVertex(a - x, normal, white, vector2df(0.0f, 1.0f));
    m_Vertices[5] = zoz::video::S3DVertex(b - x, normal, white, vector2df(0.0f, 0.0f));
}

void CObjectSilk::Render()
{
    if (!m_pVideoDriver)
        return;
    const zoz::core::matrix4 saved = m_pVideoDriver->getTransform(zoz::video::ETS_WORLD);
    m_pVideoDriver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    m_pVideoDriver->setMaterial(m_Material);
    m_pVideoDriver->drawVertexPrimitiveList(m_Vertices, m_Indices, 0, 6, 4, zoz::video::EVT_STANDARD,
                                            zoz::scene::EPT_TRIANGLES, zoz::video::EIT_16BIT, nullptr);
    m_pVideoDriver->setTransform(zoz::video::ETS_WORLD, saved);
}
