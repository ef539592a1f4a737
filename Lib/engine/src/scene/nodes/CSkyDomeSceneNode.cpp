/*
 * Builds part of a sphere as one indexed mesh buffer in the constructor and draws it centred on
 * the active camera, behind the scene because its material neither tests nor writes depth.
 * Registration hands that buffer's material to the sky pass, and render replaces the translation
 * with the camera position before drawing. The geometry is not rebuilt afterwards, so another
 * resolution or texture range needs a new node.
 */
#include "CSkyDomeSceneNode.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "os.h"

#include <math.h>

namespace zoz {
namespace scene {

// Vertices are stored column by column, each running from the zenith down. There are horiRes + 1
// columns: the last repeats the positions of the first, so that the texture's u can reach 1 there
// instead of jumping back to 0.
CSkyDomeSceneNode::CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                     f64 spherePercentage, s32 id)
    : ISceneNode(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
      Buffer(new CMeshBuffer<video::S3DVertex>())
{
    setAutomaticCulling(EAC_OFF);
    video::SMaterial& m = Buffer->Material;
    m.setFlag(video::EMF_LIGHTING, false);
    m.setFlag(video::EMF_ZBUFFER, false);
    m.setFlag(video::EMF_ZWRITE_ENABLE, false);
    m.setTexture(0, texture);
    Buffer->BoundingBox = core::aabbox3d<f32>(0, 0, 0, 0, 0, 0);

    // 16-bit indices reach 65536 vertices.
    const u64 vertexCount = ((u64)horiRes + 1) * ((u64)vertRes + 1);
    // A dome of 255 by 255 has exactly 65536 vertices and passes. The product is taken in 64 bits
    // because 65535 by 65535 would wrap to 0 in 32 bits and pass as well.
    if (vertexCount > 65536u) {
        os::Printer::log("Sky dome resolution too high for 16-bit indices; the dome stays empty", ELL_WARNING);
        return;
    }
    Buffer->Vertices.reallocate((u32)vertexCount);
    // A column needs one triangle at the top and two for each of the other vertRes - 1 rows, which
    // is 3 + 6 * (vertRes - 1) indices. For 16 by 8 that makes 16 * 45 = 720.
    if (vertRes > 0)
        Buffer->Indices.reallocate(horiRes * (6 * vertRes - 3));

    // Without columns or rows there is no step to take.
    const f64 azimuthStep = horiRes > 0 ? 2.0 * M_PI / (f64)horiRes : 0.0;
    const f64 sphere = fabs(spherePercentage);
    // A share of 1 spans 90 degrees from zenith to horizon and 2 spans 180. Larger shares are cut
    // to 180 degrees, and the sign is ignored.
    const f64 elevationStep = vertRes > 0 ? (sphere > 2.0 ? M_PI : sphere * M_PI / 2.0) / (f64)vertRes : 0.0;
    const f32 tcV = vertRes > 0 ? (f32)texturePercentage / (f32)vertRes : 0.f;

    const video::SColor white(255, 255, 255, 255);
    f64 azimuth = 0.0;
    for (u32 k = 0; k <= horiRes; ++k) {
        const f32 tcU = horiRes > 0 ? (f32)k / (f32)horiRes : 0.f;
        f64 elevation = M_PI / 2.0;
        for (u32 j = 0; j <= vertRes; ++j) {
            const f64 c = cos(elevation);
            video::S3DVertex v((f32)(1000.0 * c * sin(azimuth)), (f32)(50.0 + 1000.0 * sin(elevation)),
                               (f32)(1000.0 * c * cos(azimuth)), 0.f, 0.f, 0.f, white, tcU, (f32)j * tcV);
            Buffer->Vertices.push_back(v);
            elevation -= elevationStep;
        }
        azimuth += azimuthStep;
    }

    // With no rows a column is a single vertex, so there are no triangles to index.
    if (vertRes == 0)
        return;
    for (u32 k = 1; k <= horiRes; ++k) {
        // a and b are the top vertices of two adjacent columns. With vertRes 8 and k = 1 they are
        // 0 and 9, and the first triangle is 10, 1, 0; one triangle suffices there because both
        // tops meet at the zenith.
        const u16 a = (u16)((k - 1) * (vertRes + 1));
        const u16 b = (u16)(k * (vertRes + 1));
        const u16 first[3] = {(u16)(b + 1), (u16)(a + 1), a};
        for (u16 i : first)
            Buffer->Indices.push_back(i);
        for (u32 m2 = 1; m2 < vertRes; ++m2) {
            const u16 t[6] = {(u16)(b + m2 + 1), (u16)(a + m2 + 1), (u16)(a + m2),
                              (u16)(b + m2), (u16)(b + m2 + 1), (u16)(a + m2)};
            for (u16 i : t)
                Buffer->Indices.push_back(i);
        }
    }
}

CSkyDomeSceneNode::~CSkyDomeSceneNode()
{
    Buffer->drop();
}

void CSkyDomeSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, &Buffer->Material, 0, ESNRP_SKY_BOX);
    ISceneNode::OnRegisterSceneNode();
}

void CSkyDomeSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    if (!driver || !camera || camera->isOrthogonal())
        return;
    core::CMatrix4<f32> world = AbsoluteTransformation;
    world.setTranslation(camera->getAbsolutePosition());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(Buffer->Material);
    driver->drawMeshBuffer(Buffer);
}

} // namespace scene
} // namespace zoz
