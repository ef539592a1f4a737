/*
 * Draws a cube from one mesh buffer whose index list is fixed and whose vertices are recomputed
 * from Size. The constructor and deserializeAttributes both go through setSize, which scales a
 * unit table around the origin and refits the buffer's box. OnRegisterSceneNode queues the node
 * with the buffer's material, and render later submits that same buffer under the node's absolute
 * transformation.
 */
#include "CCubeSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SceneMath.h"

namespace zoz {
namespace scene {

namespace {

const u16 kCubeIndices[36] = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6,
                              7, 3, 0, 7, 6, 3, 9, 5, 2, 9, 8, 5, 0, 11, 10, 0, 10, 7};

struct UnitVertex
{
    f32 x, y, z, nx, ny, nz, u, v;
};

// Positions run from 0 to 1 on each axis. Entries 8 to 11 repeat the corners 6, 3, 4 and 1 with
// other texture coordinates, because the y = 1 and y = 0 faces need their own mapping there.
const UnitVertex kCubeVertices[12] = {
    {0, 0, 0, -1, -1, -1, 0, 1}, {1, 0, 0, 1, -1, -1, 1, 1}, {1, 1, 0, 1, 1, -1, 1, 0},
    {0, 1, 0, -1, 1, -1, 0, 0},  {1, 0, 1, 1, -1, 1, 0, 1},  {1, 1, 1, 1, 1, 1, 0, 0},
    {0, 1, 1, -1, 1, 1, 1, 0},   {0, 0, 1, -1, -1, 1, 1, 1}, {0, 1, 1, -1, 1, 1, 0, 1},
    {0, 1, 0, -1, 1, -1, 1, 1},  {1, 0, 1, 1, -1, 1, 1, 0},  {1, 0, 0, 1, -1, -1, 0, 0},
};

} // namespace

CCubeSceneNode::CCubeSceneNode(f32 size, s32 id, const core::vector3d<f32>& position,
                               const core::vector3d<f32>& rotation, const core::vector3d<f32>& scale)
    : IMeshSceneNode(id, position, math::quaternionFromEuler(rotation.X, rotation.Y, rotation.Z), scale),
      Buffer(new CMeshBuffer<video::S3DVertex>()), Size(size)
{
    for (u32 i = 0; i < 36; ++i)
        Buffer->Indices.push_back(kCubeIndices[i]);
    Mesh.addMeshBuffer(Buffer);
    Mesh.BoundingBox = core::aabbox3d<f32>(-1, -1, -1, 1, 1, 1);
    setSize();
}

CCubeSceneNode::~CCubeSceneNode()
{
    Buffer->drop();
}

void CCubeSceneNode::setSize()
{
    Buffer->Vertices.clear();
    const video::SColor white(255, 255, 255, 255);
    for (u32 i = 0; i < 12; ++i) {
        const UnitVertex& u = kCubeVertices[i];
        // Taking off half an edge centres the cube: with Size 10, x = 0 becomes -5 and x = 1
        // becomes 5.
        Buffer->Vertices.push_back(video::S3DVertex((u.x - 0.5f) * Size, (u.y - 0.5f) * Size, (u.z - 0.5f) * Size,
                                                    u.nx, u.ny, u.nz, white, u.u, u.v));
    }
    core::aabbox3d<f32>& box = Buffer->BoundingBox;
    // The origin lies inside the cube, so starting the box there does not widen it.
    box.reset(0.f, 0.f, 0.f);
    for (u32 i = 0; i < 12; ++i)
        box.addInternalPoint(Buffer->Vertices[i].Pos);
}

void CCubeSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, &Buffer->getMaterial(), 0, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CCubeSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return;
    driver->setMaterial(Buffer->getMaterial());
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->drawMeshBuffer(Buffer);
}

void CCubeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("Size", Size);
}

void CCubeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    Size = in->getAttributeAsFloat("Size");
    // The lower limit keeps the cube from collapsing or turning inside out, and has to apply
    // before setSize reads Size.
    if (Size < 0.0001f)
        Size = 0.0001f;
    setSize();
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CCubeSceneNode::clone()
{
    CCubeSceneNode* c = new CCubeSceneNode(Size, ID, RelativeTranslation, core::vector3d<f32>(0, 0, 0),
                                           core::vector3d<f32>(1, 1, 1));
    c->cloneMembers(this);
    // getMaterial returns a reference into the clone's own buffer, so the assignment fills that
    // buffer's material.
    c->getMaterial(0) = Buffer->getMaterial();
    return c;
}

} // namespace scene
} // namespace zoz
