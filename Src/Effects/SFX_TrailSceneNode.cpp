/*
 * Keeps two splines, one per ribbon edge, and turns them into a list of textured quads. Start
 * resets the node and makes it active; AddTrackPointWithNormal then extends and resamples both
 * edges, and Update changes the visible length and rebuilds the vertices that render draws. The
 * calls share m_EdgeA, m_EdgeB and m_nSampleCount, with index 0 at the last node of the splines
 * and higher indices further back along the trail. Points and updates are ignored while the node
 * is inactive.
 */
#include "SFX_TrailSceneNode.h"

#include "ESceneNodeTypes.h"
#include "IVideoDriver.h"
#include "ISceneManager.h"
#include "SfxEngine.h"
#include "matrix4.h"

#include <cstring>

using zoz::core::vector2df;
using zoz::core::vector3df;

namespace {

const STrailStartParam& Preset(STrailStartParam& slot, bool& filled, int width, int maximum)
{
    // Each preset is filled on its first call and the same object is returned from then on. A
    // density of 40 makes Start use 4 samples per segment.
    if (!filled) {
        slot = { width, 0, maximum, 40.0f };
        filled = true;
    }
    return slot;
}

#define TRAIL_PRESET(name, width, maximum)                                                                    \
    const STrailStartParam& STrailStartParam::name()                                                          \
    {                                                                                                         \
        static STrailStartParam param;                                                                        \
        static bool filled = false;                                                                           \
        return Preset(param, filled, width, maximum);                                                         \
    }

} // namespace

// The macro is expanded outside the unnamed namespace because static members must be defined in a
// namespace that encloses their struct.
TRAIL_PRESET(GetHeroHitTrailParam, 200, 10)
TRAIL_PRESET(GetFlyRotateShieldNoseTrailParam, 50, 32)
TRAIL_PRESET(GetEnemyDueFlyingTrailParam, 200, 32)
TRAIL_PRESET(GetStrongBossHitTrailParam, 300, 64)
TRAIL_PRESET(GetStrongHitTrailParam, 300, 16)
TRAIL_PRESET(GetFlyStoneTrailParam, 100, 64)

CSfxTrailSceneNode::CSfxTrailSceneNode(zoz::scene::ISceneNode* parent, zoz::scene::ISceneManager* mgr, int id)
    : ISceneNode(parent, mgr, id, vector3df(0, 0, 0), zoz::core::quaternion(), vector3df(1, 1, 1))
    , m_Box(-1, -1, -1, 1, 1, 1)
{
    m_Material.setMaterialType(zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    m_Material.setFlag(zoz::video::EMF_LIGHTING, false);
    m_Material.setFlag(zoz::video::EMF_WIREFRAME, false);
    m_Material.setFlag(zoz::video::EMF_BACK_FACE_CULLING, false);
    m_Material.setFlag(zoz::video::EMF_FRONT_FACE_CULLING, false);
    // Update does not grow m_Box to fit the ribbon, so culling against that box could hide a
    // ribbon that is in view.
    setAutomaticCulling(0);
    Reset();
}

CSfxTrailSceneNode::~CSfxTrailSceneNode()
{
    m_Material.setTexture(0, nullptr);
}

zoz::scene::ESCENE_NODE_TYPE CSfxTrailSceneNode::getType() const
{
    return static_cast<zoz::scene::ESCENE_NODE_TYPE>(MAKE_ZOZ_ID('t', 'r', 'a', 'l'));
}

void CSfxTrailSceneNode::Reset()
{
    m_nSampleCount = 0;
    m_nNodeCount = 0;
    m_nVertexCount = 0;
    m_nIndexCount = 0;
    m_nDelay = 0;
    m_nVisible = 0;
    m_nStart = 0;
    m_bActive = false;
    m_bFadeOut = false;
    m_Box = zoz::core::aabbox3d<float>(0, 0, 0, 0, 0, 0);
    for (int i = 0; i < MAX_SAMPLES; ++i)
        m_EdgeA[i] = m_EdgeB[i] = vector3df(0, 0, 0);
    for (int i = 0; i < MAX_VERTICES; ++i) {
        m_Vertices[i] = zoz::video::S3DVertex(0, 0, 0, 0, 0, 0, zoz::video::SColor(0), 0, 0);
        m_Indices[i] = 0;
    }
    m_SplineA.Init();
    m_SplineB.Init();
}

void CSfxTrailSceneNode::Start(const STrailStartParam& param)
{
    // Reset has to come first: it clears m_bActive and the counters that the new trail starts
    // from.
    Reset();
    m_fWidth = (float)param.width;
    m_nMinimum = param.minimum;
    m_nMaximum = param.maximum > MAX_VISIBLE ? MAX_VISIBLE : param.maximum;
    m_nSamplesPerSegment = (int)(param.density / 10.0f);
    m_bActive = true;
}

void CSfxTrailSceneNode::AddTrackPointWithNormal(const vector3df& point, const vector3df& side)
{
    if (!m_bActive)
        return;
    const vector3df half = side * (m_fWidth / 2.0f);
    m_SplineA.AddNode(point + half);
    // Both splines receive a point in the same call, so the result of the second one decides the
    // shared node count.
    if (!m_SplineB.AddNode(point - half))
        ++m_nNodeCount;
    m_SplineA.BuildSpline(1);
    m_SplineB.BuildSpline(1);

    const int k = m_nSamplesPerSegment;
    // One sample per segment has no spacing to divide; it takes the segment's start.
    const float step = k > 1 ? 1.0f / (float)(k - 1) : 0.0f;
    m_nSampleCount = 0;
    // Segments are walked from the last node backwards, so running out of room drops the oldest
    // part. Within a segment the samples are stored in reverse: with k = 4, t = 0, 1/3, 2/3, 1 go
    // to c0 + 3, c0 + 2, c0 + 1, c0.
    for (int s = m_nNodeCount - 1; s >= 1; --s) {
        const int c0 = m_nSampleCount;
        for (int j = 0; j < k; ++j) {
            const float t = j * step;
            const int index = c0 + k - 1 - j;
            m_EdgeA[index] = m_SplineA.GetPosition(s - 1, s, t);
            m_EdgeB[index] = m_SplineB.GetPosition(s - 1, s, t);
            // Stopping k short of the end keeps the index inside the arrays: with k = 4 the limit
            // is 140, reached after 35 whole segments, and the highest index written is 139.
            if (++m_nSampleCount >= MAX_SAMPLES - k)
                return;
        }
    }
}

void CSfxTrailSceneNode::Update()
{
    if (!m_bActive)
        return;
    if (m_nSampleCount <= m_nMinimum + 1)
        return;
    // A trail with a minimum waits that many updates before it shows, and then starts that many
    // samples behind the tip.
    if (m_nMinimum > m_nDelay) {
        ++m_nDelay;
        return;
    }
    // With 4 samples per segment the step is 3. A maximum of 10 grows as 3, 6, 9, 12 and then
    // settles at 10; fading out from there gives 7, 4, 1, and the next update switches the node
    // off.
    const int step = (3 * m_nSamplesPerSegment) / 4;
    m_nStart = m_nMinimum;
    if (m_bFadeOut) {
        m_nVisible -= step;
        if (m_nVisible < 1) {
            m_nVisible = 0;
            m_bActive = false;
        }
    } else if (m_nVisible < m_nMaximum) {
        m_nVisible += step;
    } else {
        m_nVisible = m_nMaximum;
    }

    m_nVertexCount = 0;
    m_nIndexCount = 0;
    const int v = m_nVisible;
    const float du = v > 1 ? 1.0f / (float)(v - 1) : 0.0f;
    const zoz::video::SColor white(255, 255, 255, 255);
    for (int i = 0; i < v - 1; ++i) {
        const int a = m_nStart + i;
        // Only samples the edges hold make quads: a ribbon longer than its
        // samples would reach back to stale or empty points.
        if (a + 1 >= m_nSampleCount || m_nVertexCount + 6 > MAX_VERTICES)
            break;
        const vector3df a0 = m_EdgeA[a], b0 = m_EdgeB[a], a1 = m_EdgeA[a + 1], b1 = m_EdgeB[a + 1];
        const float u0 = i * du, u1 = (i + 1) * du;
        // The two triangles of a quad can lie in different planes, so each has its own normal and
        // vertices. Where samples coincide the normal has no length and is left unnormalised.
        vector3df n1 = (b1 - a0).crossProduct(b0 - a0);
        if (n1.getLength() != 0.0f)
            n1.normalize();
        vector3df n2 = (a1 - a0).crossProduct(b1 - a0);
        if (n2.getLength() != 0.0f)
            n2.normalize();
        const zoz::video::S3DVertex quad[6] = {
            { a0, n1, white, vector2df(u0, 1) }, { b0, n1, white, vector2df(u0, 0) },
            { b1, n1, white, vector2df(u1, 0) }, { a0, n2, white, vector2df(u0, 1) },
            { b1, n2, white, vector2df(u1, 0) }, { a1, n2, white, vector2df(u1, 1) },
        };
        for (const zoz::video::S3DVertex& vertex : quad) {
            m_Vertices[m_nVertexCount] = vertex;
            m_Indices[m_nIndexCount++] = (zoz::u16)m_nVertexCount;
            ++m_nVertexCount;
        }
    }
}

void CSfxTrailSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, &m_Material, nullptr, zoz::scene::ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CSfxTrailSceneNode::render(void*)
{
    if (!m_bActive)
        return;
    zoz::video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : SfxVideoDriver();
    if (!driver)
        return;
    const zoz::core::matrix4 saved = driver->getTransform(zoz::video::ETS_WORLD);
    // The edge points are drawn as they were fed in, so the node's own transform must not move
    // them.
    driver->setTransform(zoz::video::ETS_WORLD, zoz::core::matrix4());
    driver->setMaterial(m_Material);
    if (m_nIndexCount > 2)
        driver->drawVertexPrimitiveList(m_Vertices, m_Indices, 0, (zoz::u32)m_nVertexCount,
                                        (zoz::u32)(m_nVertexCount / 3), zoz::video::EVT_STANDARD,
                                        zoz::scene::EPT_TRIANGLES, zoz::video::EIT_16BIT, nullptr);
    driver->setTransform(zoz::video::ETS_WORLD, saved);
}
