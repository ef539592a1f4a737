/*
 * Draws the stored points of each object as line segments, walking its ring backwards from the
 * newest point to the oldest. The vectors run in parallel, indexed by object.
 */
#include "SFX_ObjectTrochoid.h"

#include "SfxEngine.h"
#include "IVideoDriver.h"
#include "SMaterial.h"
#include "matrix4.h"

// Negative counts become 0. Members are initialised in declaration order, so the two counts must
// stay declared ahead of the vectors they size.
CSfxObjectTrochoid::CSfxObjectTrochoid(int objects, int pointsPerObject)
    : m_nObjectCount(objects > 0 ? objects : 0)
    , m_nPointCount(pointsPerObject > 0 ? pointsPerObject : 0)
    , m_Points(m_nObjectCount, std::vector<zoz::core::vector3df>(m_nPointCount, zoz::core::vector3df(0, 0, 0)))
    , m_nOldest(m_nObjectCount, 0)
    , m_nNewest(m_nObjectCount, 0)
    , m_nStored(m_nObjectCount, 0)
{
}

void CSfxObjectTrochoid::Update()
{
    if (m_nObjectCount > 0 && m_nStored[0] != 0)
        m_nToggle ^= 1;
}

void CSfxObjectTrochoid::Render()
{
    zoz::video::IVideoDriver* driver = SfxVideoDriver();
    if (!driver)
        return;
    const zoz::core::matrix4 saved = driver->getTransform(zoz::video::ETS_WORLD);
    // Points are drawn as world coordinates, so the world transform is identity meanwhile and is
    // put back at the end.
    driver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    zoz::video::SMaterial material;
    const zoz::video::SColor blue(255, 0, 0, 255);
    material.AmbientColor = material.DiffuseColor = material.EmissiveColor = material.SpecularColor = blue;
    driver->setMaterial(material);
    const zoz::video::SColor red(255, 255, 0, 0);
    for (int o = 0; o < m_nObjectCount; ++o) {
        if (m_nStored[o] == 0 || m_nOldest[o] == m_nNewest[o] || m_nStored[o] <= 1 || m_nPointCount <= 0)
            continue;
        int i = m_nNewest[o];
        for (int drawn = 1; drawn < m_nStored[o] && i != m_nOldest[o]; ++drawn) {
            // Slot 0 steps back to the last slot: with 4 slots, newest 1, oldest 3 and 3 stored,
            // the segments are 1-0 and 0-3.
            const int previous = i - 1 < 0 ? m_nPointCount - 1 : i - 1;
            driver->draw3DLine(m_Points[o][i], m_Points[o][previous], red);
            i = previous;
        }
    }
    driver->setTransform(zoz::video::ETS_WORLD, saved);
}
