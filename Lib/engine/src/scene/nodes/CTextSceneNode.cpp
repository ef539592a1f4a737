#include "CTextSceneNode.h"

#include "ICameraSceneNode.h"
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

// Stand-in: the collision manager's getScreenCoordinatesFrom3DPosition
// projects for the text node once the collision manager answers queries;
// until then the node projects with the active camera itself, by the same rule.
core::position2d<s32> CTextSceneNode::screenPosition() const
{
    const core::position2d<s32> off(-1000, -1000);
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!camera || !driver)
        return off;
    const core::dimension2d<s32>& target = driver->getCurrentRenderTargetSize();
    const f32 halfW = target.Width * 0.5f;
    const f32 halfH = target.Height * 0.5f;
    const core::CMatrix4<f32> trans = camera->getProjectionMatrix() * camera->getViewMatrix();
    const core::vector3d<f32> p = getAbsolutePosition();
    f32 h[4];
    trans.transformVect(h, p);
    if (h[3] < 0.f)
        return core::position2d<s32>(-10000, -10000);
    const f32 inv = h[3] == 0.f ? 1.f : 1.f / h[3];
    return core::position2d<s32>((s32)(halfW * h[0] * inv + halfW), (s32)(halfH - halfH * h[1] * inv));
}

void CTextSceneNode::render(void* renderData)
{
    (void)renderData;
    if (!Font || !Coll)
        return;
    const core::position2d<s32> pos = screenPosition();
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
