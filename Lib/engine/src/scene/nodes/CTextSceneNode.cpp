#include "CTextSceneNode.h"

#include "IGUIFont.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "rect.h"

namespace zoz {
namespace scene {

CTextSceneNode::CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* coll,
                               const core::vector3d<f32>& position, const wchar_t* text, video::SColor color)
    : ITextSceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)), Color(color),
      Font(font), Coll(coll), Box(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
{
    setText(text);
    if (Font)
        Font->grab();
    setAutomaticCulling(EAC_OFF);
}

CTextSceneNode::~CTextSceneNode()
{
    if (Font)
        Font->drop();
}

void CTextSceneNode::setText(const wchar_t* text)
{
    if (text == Text.c_str())
        return;
    Text = text ? text : L"";
}

void CTextSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_TRANSPARENT);
    ISceneNode::OnRegisterSceneNode();
}

void CTextSceneNode::render(void* renderData)
{
    (void)renderData;
    if (!Font || !Coll)
        return;
    // Projected by the collision manager with the active camera, in the
    // frame the 2D drawing uses.
    const core::position2d<s32> pos = Coll->getScreenCoordinatesFrom3DPosition(getAbsolutePosition(), 0);
    const core::rect<s32> r(pos, core::dimension2d<s32>(1, 1));
    // The driver draws fonts in its 2D mode; the 3D state comes back after.
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    const bool twoD = driver && driver->beginScene2D();
    Font->draw(Text.c_str(), r, Color, true, true, 0);
    if (twoD)
        driver->endScene2D();
}

} // namespace scene
} // namespace zoz
