/*
 * Lays out six quads of a cube in the constructor and registers one draw per face, passing the
 * face number as render data that render turns back into a material and a slice of the vertex
 * array. Under a perspective camera the cube is moved to the camera position, so the viewer cannot
 * approach it. Depth test and depth writes are off, so the faces have to be drawn before the scene
 * that covers them. Under an orthogonal camera the cube is not used, and one texture is stretched
 * over the render target instead.
 */
#include "CSkyBoxSceneNode.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"

#include <math.h>

namespace zoz {
namespace scene {

namespace {

struct FaceVertex
{
    f32 x, y, z, u, v;
};

struct Face
{
    f32 nx, ny, nz;
    FaceVertex v[4];
};

// The cube reaches from -10 to 10 around the origin and the normals point inwards: the first face
// lies at z = -10 and has normal +z. The order of the rows must match the texture order in the
// constructor, as both are indexed by the same face number.
const Face kFaces[6] = {
    {0, 0, 1, {{-10, -10, -10, 1, 1}, {10, -10, -10, 0, 1}, {10, 10, -10, 0, 0}, {-10, 10, -10, 1, 0}}},
    {-1, 0, 0, {{10, -10, -10, 1, 1}, {10, -10, 10, 0, 1}, {10, 10, 10, 0, 0}, {10, 10, -10, 1, 0}}},
    {0, 0, -1, {{10, -10, 10, 1, 1}, {-10, -10, 10, 0, 1}, {-10, 10, 10, 0, 0}, {10, 10, 10, 1, 0}}},
    {1, 0, 0, {{-10, -10, 10, 1, 1}, {-10, -10, -10, 0, 1}, {-10, 10, -10, 0, 0}, {-10, 10, 10, 1, 0}}},
    {0, -1, 0, {{10, 10, -10, 1, 1}, {10, 10, 10, 0, 1}, {-10, 10, 10, 0, 0}, {-10, 10, -10, 1, 0}}},
    {0, 1, 0, {{10, -10, 10, 0, 0}, {10, -10, -10, 1, 0}, {-10, -10, -10, 1, 1}, {-10, -10, 10, 0, 1}}},
};

} // namespace

CSkyBoxSceneNode::CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back, s32 id)
    : ISceneNode(id, core::vector3d<f32>(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
      Box(0, 0, 0, 0, 0, 0)
{
    // Box is a single point at the origin, so culling by it could drop a sky that surrounds the
    // camera.
    setAutomaticCulling(EAC_OFF);
    for (u16 i = 0; i < 4; ++i)
        Indices[i] = i;

    // Face order: front, left, back, right, top, bottom.
    video::ITexture* const textures[6] = {front, left, back, right, top, bottom};
    const video::SColor white(255, 255, 255, 255);
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        for (int k = 0; k < 4; ++k) {
            const FaceVertex& v = face.v[k];
            // Face f owns vertices 4f to 4f + 3, so face 2 has 8 to 11. All faces share the
            // indices 0 to 3 because render passes the address of the face's first vertex.
            Vertices[4 * f + k] = video::S3DVertex(v.x, v.y, v.z, face.nx, face.ny, face.nz, white, v.u, v.v);
        }
        video::SMaterial& m = Material[f];
        m.setFlag(video::EMF_LIGHTING, false);
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_ZWRITE_ENABLE, false);
        video::ITexture* t = textures[f];
        m.setTexture(0, t);
        // Clamped edges keep the seams between faces invisible.
        if (t) {
            // The wrap mode belongs to the texture object, not to the material, so other users of
            // the same texture get clamped edges too.
            if (t->getWrapS() != video::ETW_CLAMP)
                t->setWrapS(video::ETW_CLAMP);
            if (t->getWrapT() != video::ETW_CLAMP)
                t->setWrapT(video::ETW_CLAMP);
        }
    }
}

void CSkyBoxSceneNode::OnRegisterSceneNode()
{
    // Numbering starts at 1 so that the render data differs from null; render subtracts 1 again to
    // get the face index.
    if (isVisible() && SceneManager)
        for (size_t n = 1; n <= 6; ++n)
            SceneManager->registerNodeForRendering(this, 0, (void*)n, ESNRP_SKY_BOX);
    ISceneNode::OnRegisterSceneNode();
}

void CSkyBoxSceneNode::render(void* renderData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    if (!driver || !camera)
        return;

    if (!camera->isOrthogonal()) {
        core::CMatrix4<f32> world = AbsoluteTransformation;
        // The node's own translation is overwritten, while its rotation and scale stay in effect.
        world.setTranslation(camera->getAbsolutePosition());
        driver->setTransform(video::ETS_WORLD, world);
        const size_t n = (size_t)renderData;
        if (n < 1 || n > 6)
            return;
        const u32 f = (u32)(n - 1);
        if (!Material[f].getTexture(0))
            return;
        driver->setMaterial(Material[f]);
        driver->drawVertexPrimitiveList(&Vertices[4 * f], Indices, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLE_FAN,
                                        video::EIT_16BIT, 0);
        return;
    }

    core::vector3d<f32> d = camera->getTarget() - camera->getAbsolutePosition();
    if (d.getLengthSQ() != 0.f)
        d.normalize();
    // The axis with the largest absolute component of the view direction picks the face. Ties go
    // to X before Y and Y before Z, and a camera whose target equals its position gives three
    // zeros and ends at face 2.
    const f32 ax = fabsf(d.X), ay = fabsf(d.Y), az = fabsf(d.Z);
    u32 face;
    if (ax >= ay && ax >= az)
        face = d.X > 0 ? 0 : 2;
    else if (ay >= ax && ay >= az)
        face = d.Y > 0 ? 4 : 5;
    else
        face = d.Z > 0 ? 1 : 3;
    video::ITexture* t = Material[face].getTexture(0);
    if (!t)
        return;
    const core::dimension2d<s32>& ts = t->getSize();
    const core::dimension2d<s32>& target = driver->getCurrentRenderTargetSize();
    driver->draw2DImage(t, core::rect<s32>(-1, 0, target.Width - 1, target.Height), core::rect<s32>(0, 0, ts.Width, ts.Height),
                        0, 0, false);
}

ISceneNode* CSkyBoxSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    (void)newManager;
    if (!newParent)
        newParent = Parent;
    // The copy starts without textures and gets them through the materials copied below. Their
    // wrap modes were already set when this node was built.
    CSkyBoxSceneNode* c = new CSkyBoxSceneNode(0, 0, 0, 0, 0, 0, ID);
    c->cloneMembers(this);
    for (int i = 0; i < 6; ++i)
        c->Material[i] = Material[i];
    if (newParent) {
        newParent->addChild(c);
        // The new parent holds the copy from here on, so the creating reference is released.
        // Without any parent that reference passes to the caller.
        c->drop();
    }
    return c;
}

} // namespace scene
} // namespace zoz
