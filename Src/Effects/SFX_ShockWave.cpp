/*
 * Turns a parameter block into three circles of points and, from those, two triangle layers that
 * are rebuilt on each active Update and drawn by Render. The owner sets m_pDriver before
 * Initialize, since textures are looked up through it, and sets m_bActive after Reset, which
 * clears it. Update advances the clock, recomputes the radii, then calls BuildRings and
 * BuildLayers in that order, because the layers copy their corners from the rings. Both layers are
 * drawn with m_Material.
 */
#include "SFX_ShockWave.h"

#include "IVideoDriver.h"
#include "matrix4.h"

#include <cmath>

using zoz::core::vector2df;
using zoz::core::vector3df;

namespace {

const double kTwoPi = 6.283185307179586;

} // namespace

CSfxShockWave::CSfxShockWave() = default;

CSfxShockWave::~CSfxShockWave()
{
    m_Material.setTexture(0, nullptr);
    m_Material2.setTexture(0, nullptr);
}

void CSfxShockWave::SetTexture(const char* name, int layer)
{
    // Without a driver or a name the layer's texture is cleared; Initialize skips null names and
    // so leaves the earlier texture in place.
    zoz::video::ITexture* texture = m_pDriver && name ? m_pDriver->getTexture(name) : nullptr;
    (layer == 0 ? m_Material : m_Material2).setTexture(0, texture);
}

void CSfxShockWave::Initialize(const SInitParam& param, const char* texture, const char* secondTexture,
                               zoz::video::E_MATERIAL_TYPE type)
{
    if (texture)
        SetTexture(texture, 0);
    if (secondTexture)
        SetTexture(secondTexture, 1);
    m_Material.setMaterialType(type);
    Reset(param);
}

void CSfxShockWave::Reset(const SInitParam& param)
{
    // The block is stored first because Reset() sizes the buffers from m_Param.segments. Vertex
    // positions stay at zero here; the first Update fills them through BuildLayers.
    m_Param = param;
    Reset();
    const int inner = m_Param.innerRadius, outer = m_Param.outerRadius;
    BuildRings(inner, (int)((inner + outer) * m_Param.middleFactor), outer, m_Param.heightFactor * 100.0f);
    const zoz::video::SColor white(255, 255, 255, 255);
    for (int k = 0; k < m_nVertexCount; ++k) {
        m_Layer1[k].Color = m_Layer2[k].Color = white;
        m_Layer1[k].Normal = m_Layer2[k].Normal = vector3df(0, 1, 0);
        m_Indices[k] = (zoz::u16)k;
    }
}

void CSfxShockWave::Reset()
{
    // One point more than segments closes the circle with a repeat of the first, so 36 segments
    // give 37 points and 216 vertices. Zero or fewer segments leave no vertices, and BuildRings
    // and Render then return early.
    const int segments = m_Param.segments > 0 ? m_Param.segments : 0;
    m_nPointCount = segments + 1;
    m_Inner.assign(m_nPointCount, vector3df(0, 0, 0));
    m_Middle.assign(m_nPointCount, vector3df(0, 0, 0));
    m_Outer.assign(m_nPointCount, vector3df(0, 0, 0));
    m_nVertexCount = segments * 6;
    const zoz::video::S3DVertex zero(0, 0, 0, 0, 0, 0, zoz::video::SColor(0), 0, 0);
    m_Layer1.assign(m_nVertexCount, zero);
    m_Layer2.assign(m_nVertexCount, zero);
    m_Indices.assign(m_nVertexCount, 0);
    m_nElapsed = 0;
    m_bActive = false;
}

void CSfxShockWave::BuildRings(int inner, int middle, int outer, float lift)
{
    m_nInnerRadius = inner;
    m_nMiddleRadius = middle;
    m_nOuterRadius = outer;
    const int n = m_nPointCount - 1;
    if (n <= 0)
        return;
    const vector3df centre(m_Param.centerX, m_Param.centerY, m_Param.centerZ);
    const vector3df axis(m_Param.axisX, m_Param.axisY, m_Param.axisZ);
    const vector3df up(0, lift, 0);
    const double step = kTwoPi / n;
    for (int j = 0; j <= n; ++j) {
        // (0, 0, 1) turned about the axis by j steps.
        const double half = j * step / 2.0;
        // This is a quaternion rotation written out, which is why it takes half the angle and a
        // unit axis. With 36 segments and the default axis (0, -1, 0), j = 9 is a 90 degree turn
        // and d becomes (-1, 0, 0).
        const float s = (float)std::sin(half), w = (float)std::cos(half);
        const vector3df q = axis * s;
        const vector3df v(0, 0, 1);
        const vector3df t = q.crossProduct(v) * 2.0f;
        const vector3df d = v + t * w + q.crossProduct(t);
        m_Inner[j] = centre + d * (float)inner;
        m_Middle[j] = centre + d * (float)middle + up;
        m_Outer[j] = centre + d * (float)outer;
    }
}

void CSfxShockWave::BuildLayers()
{
    const int n = m_nPointCount - 1;
    // Alpha falls linearly from 255: with a 500 ms duration, 250 ms gives 127. Update calls this
    // only while the elapsed time is below the duration, which also keeps the divisor from being
    // zero.
    const int alphaValue = (int)(m_nElapsed * (-255.0f / (float)m_Param.durationMs) + 255.0f);
    const zoz::video::SColor colour((zoz::u32)(alphaValue & 0xFF), 255, 255, 255);
    for (int i = 0; i < n; ++i) {
        const float u0 = (float)(i / (double)n), u1 = (float)((i + 1) / (double)n);
        zoz::video::S3DVertex* a = &m_Layer1[i * 6];
        zoz::video::S3DVertex* b = &m_Layer2[i * 6];
        const vector3df* rings[2][2] = { { &m_Inner[0], &m_Outer[0] }, { &m_Middle[0], &m_Outer[0] } };
        // The flat layer takes the first half of the texture's v range and the raised band the
        // second half.
        const float vs[2][2] = { { 0.0f, 0.5f }, { 0.5f, 1.0f } };
        for (int layer = 0; layer < 2; ++layer) {
            zoz::video::S3DVertex* out = layer == 0 ? a : b;
            const vector3df* in = rings[layer][0];
            const vector3df* ou = rings[layer][1];
            const float vi = vs[layer][0], vo = vs[layer][1];
            const vector3df pos[6] = { in[i], ou[i], ou[i + 1], in[i], ou[i + 1], in[i + 1] };
            const vector2df tex[6] = { vector2df(u0, vi), vector2df(u0, vo), vector2df(u1, vo),
                                       vector2df(u0, vi), vector2df(u1, vo), vector2df(u1, vi) };
            for (int k = 0; k < 6; ++k) {
                out[k].Pos = pos[k];
                out[k].TCoords = tex[k];
                out[k].Color = colour;
            }
        }
    }
}

void CSfxShockWave::Update(int ms)
{
    if (!m_bActive)
        return;
    m_nElapsed += ms;
    if (m_nElapsed >= m_Param.durationMs) {
        // m_nElapsed keeps its final value, so firing the ring again needs a Reset before
        // m_bActive is set.
        m_bActive = false;
        return;
    }
    const float t = (float)m_nElapsed;
    const int inner = (int)(m_Param.innerRadius + t * m_Param.innerGrowth);
    const int outer = (int)(m_Param.outerRadius + t * m_Param.outerGrowth);
    // The lift comes from the starting radii, so the band keeps its height while the ring spreads:
    // 0.2 * (300 - 50) = 50 with the defaults.
    BuildRings(inner, (int)((inner + outer) * m_Param.middleFactor), outer,
               m_Param.heightFactor * (float)(m_Param.outerRadius - m_Param.innerRadius));
    BuildLayers();
}

void CSfxShockWave::Render()
{
    if (!m_bActive || !m_pDriver || m_nVertexCount <= 0)
        return;
    const zoz::core::matrix4 saved = m_pDriver->getTransform(zoz::video::ETS_WORLD);
    // The vertices already include the centre, so they are drawn with an identity world matrix.
    m_pDriver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    m_Material.setFlag(zoz::video::EMF_BACK_FACE_CULLING, false);
    m_Material2.setFlag(zoz::video::EMF_BACK_FACE_CULLING, false);
    m_pDriver->setMaterial(m_Material);
    for (const std::vector<zoz::video::S3DVertex>* layer : { &m_Layer1, &m_Layer2 })
        m_pDriver->drawVertexPrimitiveList(layer->data(), m_Indices.data(), 0, (zoz::u32)m_nVertexCount,
                                           (zoz::u32)(m_nVertexCount / 3), zoz::video::EVT_STANDARD,
                                           zoz::scene::EPT_TRIANGLES, zoz::video::EIT_16BIT, nullptr);
    m_pDriver->setTransform(zoz::video::ETS_WORLD, saved);
}
