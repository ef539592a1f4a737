#include "CBillboardSceneNode.h"

#include "CameraFacing.h"
#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace zoz {
namespace scene {

CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3d<f32>& position,
                                         const core::dimension2d<f32>& size, video::SColor colorTop,
                                         video::SColor colorBottom)
    : IBillboardSceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1))
{
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        Indices[i] = indices[i];
    Vertices[0].TCoords.set(1.f, 1.f);
    Vertices[1].TCoords.set(1.f, 0.f);
    Vertices[2].TCoords.set(0.f, 0.f);
    Vertices[3].TCoords.set(0.f, 1.f);
    setColor(colorTop, colorBottom);
    setSize(size);
}

void CBillboardSceneNode::setSize(const core::dimension2d<f32>& size)
{
    const f32 e = (size.Width + size.Height) / 6.f;
    BBox = core::aabbox3d<f32>(-e, -e, -e, e, e, e);
    Size = size;
    if (Size.Width == 0.f)
        Size.Width = 1.f;
    if (Size.Height == 0.f)
        Size.Height = 1.f;
}

void CBillboardSceneNode::setColor(const video::SColor& overallColor)
{
    for (int i = 0; i < 4; ++i)
        Vertices[i].Color = overallColor;
}

void CBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
    Vertices[0].Color = bottomColor;
    Vertices[1].Color = topColor;
    Vertices[2].Color = topColor;
    Vertices[3].Color = bottomColor;
}

void CBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
    topColor = Vertices[1].Color;
    bottomColor = Vertices[0].Color;
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, &Material, (void*)1, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CBillboardSceneNode::render(void* renderData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    if (!driver || !camera)
        return;

    const core::vector3d<f32> pos = getAbsolutePosition();
    const CameraFacing facing(camera);
    const core::vector3d<f32> across = facing.Horizontal * (Size.Width * 0.5f);
    const core::vector3d<f32> up = facing.vertical(across, Size.Height);

    const core::vector3d<f32> corners[4] = {across + up, across - up, -across - up, -across + up};
    const core::vector3d<f32> qv(RelativeRotation.X, RelativeRotation.Y, RelativeRotation.Z);
    const f32 w = RelativeRotation.W;
    for (int i = 0; i < 4; ++i) {
        const core::vector3d<f32>& r = corners[i];
        const core::vector3d<f32> t = r.crossProduct(qv);
        Vertices[i].Pos = pos + r + t * (2.f * w) + t.crossProduct(qv) * 2.f;
        Vertices[i].Normal = -facing.View;
    }

    if (!renderData)
        return;
    driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
    driver->setMaterial(Material);
    driver->drawVertexPrimitiveList(Vertices, Indices, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLES, video::EIT_16BIT,
                                    0);
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("Width", Size.Width);
    out->addFloat("Height", Size.Height);
    out->addColor("Shade_Top", Vertices[1].Color);
    out->addColor("Shade_Down", Vertices[0].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    core::dimension2d<f32> size;
    size.Width = in->getAttributeAsFloat("Width");
    size.Height = in->getAttributeAsFloat("Height");
    Vertices[1].Color = Vertices[2].Color = in->getAttributeAsColor("Shade_Top");
    Vertices[0].Color = Vertices[3].Color = in->getAttributeAsColor("Shade_Down");
    setSize(size);
}

ISceneNode* CBillboardSceneNode::clone()
{
    CBillboardSceneNode* c = new CBillboardSceneNode(ID, RelativeTranslation, Size, video::SColor(255, 255, 255, 255),
                                                     video::SColor(255, 255, 255, 255));
    c->cloneMembers(this);
    c->Material = Material;
    return c;
}

} // namespace scene
} // namespace zoz
