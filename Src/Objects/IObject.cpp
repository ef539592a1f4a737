/*
 * Holds the driver and material shared by the drawable objects and sends their triangles to the
 * driver. The owner has to set the driver before SetTexture, which otherwise drops the request,
 * and keep it alive until the object is destroyed, because the destructor still calls it.
 */
#include "IObject.h"

#include "ITexture.h"
#include "IVideoDriver.h"
#include "matrix4.h"

IObject::IObject() = default;

IObject::~IObject()
{
    if (m_pVideoDriver) {
        // The material holds the object's only reference to the texture, so it is read here before
        // layer 0 is cleared.
        if (zoz::video::ITexture* texture = m_Material.getTexture(0))
            m_pVideoDriver->removeTexture(texture);
    }
    m_Material.setTexture(0, nullptr);
}

void IObject::SetTexture(const char* name)
{
    if (!m_pVideoDriver || !name)
        return;
    m_Material.setTexture(0, m_pVideoDriver->getTexture(name));
}

void IObject::SetMaterialType(zoz::video::E_MATERIAL_TYPE type)
{
    if (m_Material.getMaterialType() != type)
        m_Material.setMaterialType(type);
}

void IObject::DrawTriangles(const zoz::video::S3DVertex* vertices, int vertexCount, const zoz::u16* indices,
                            int triangleCount)
{
    if (!m_pVideoDriver || vertexCount <= 0 || triangleCount <= 0)
        return;
    // The vertices are already in world coordinates, so a world transform left by an earlier
    // drawing would displace them.
    const zoz::core::matrix4 saved = m_pVideoDriver->getTransform(zoz::video::ETS_WORLD);
    m_pVideoDriver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    m_pVideoDriver->setMaterial(m_Material);
    m_pVideoDriver->drawVertexPrimitiveList(vertices, indices, 0, (zoz::u32)vertexCount, (zoz::u32)triangleCount,
                                            zoz::video::EVT_STANDARD, zoz::scene::EPT_TRIANGLES,
                                            zoz::video::EIT_16BIT, nullptr);
    m_pVideoDriver->setTransform(zoz::video::ETS_WORLD, saved);
}
