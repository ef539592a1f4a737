#include "CGUIMeshViewer.h"

#include "IAnimatedMesh.h"
#include "IGUIEnvironment.h"
#include "IGUISkin.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IVideoDriver.h"
#include "os.h"

namespace zoz {
namespace gui {

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIMeshViewer(environment, parent, id, rectangle), Mesh(nullptr)
{
}

CGUIMeshViewer::~CGUIMeshViewer()
{
    if (Mesh)
        Mesh->drop();
}

void CGUIMeshViewer::setMesh(scene::IAnimatedMesh* mesh)
{
    if (mesh)
        mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
}

bool CGUIMeshViewer::OnEvent(const SEvent& event)
{
    return IGUIElement::OnEvent(event);
}

void CGUIMeshViewer::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    video::IVideoDriver* driver = Environment->getVideoDriver();

    core::rect<s32> viewPort = AbsoluteRect;
    viewPort.UpperLeftCorner.X += 1;
    viewPort.UpperLeftCorner.Y += 1;
    viewPort.LowerRightCorner.X -= 1;
    viewPort.LowerRightCorner.Y -= 1;
    viewPort.clipAgainst(AbsoluteClippingRect);

    // Without a skin there are no frame colours: the frame is left out.
    if (skin) {
        const core::rect<s32>& r = AbsoluteRect;
        const core::rect<s32>* clip = &AbsoluteClippingRect;
        const s32 l = r.UpperLeftCorner.X, t = r.UpperLeftCorner.Y, rt = r.LowerRightCorner.X,
                  b = r.LowerRightCorner.Y;
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), core::rect<s32>(l, t, rt, t + 1), clip);
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), core::rect<s32>(l, t, l + 1, b), clip);
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(rt - 1, t, rt, b), clip);
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), core::rect<s32>(l, b - 1, rt, b), clip);
    }

    if (Mesh && driver) {
        const core::rect<s32> oldViewPort = driver->getViewPort();
        driver->setViewPort(viewPort);
        driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
        driver->setMaterial(Material);

        const u32 frames = Mesh->getFrameCount();
        const u32 frame = frames ? (os::Timer::getTime() / 20) % frames : 0;
        if (scene::IMesh* m = Mesh->getMesh((s32)frame, 255, -1, -1)) {
            for (u32 i = 0; i < m->getMeshBufferCount(); ++i) {
                scene::IMeshBuffer* mb = m->getMeshBuffer(i);
                driver->drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(),
                                                mb->getVertexIndexEnd(), mb->getIndexCount() / 3,
                                                mb->getVertexType(), scene::EPT_TRIANGLES, mb->getIndexType(),
                                                nullptr);
            }
        }
        driver->setViewPort(oldViewPort);
    }

    IGUIElement::draw();
}

} // namespace gui
} // namespace zoz
