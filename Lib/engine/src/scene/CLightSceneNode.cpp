/*
 * Keeps one light's parameters in step with its scene node and hands them to the video driver.
 * Each registration recomputes the derived values through doLightRecalc and, when the node is
 * visible, queues it for the light pass, where render submits LightData. Loading attributes only
 * stores values, so the direction, position and box follow at the next recalculation. The light
 * type decides which of these are refreshed.
 */
#include "CLightSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SceneMath.h"

namespace zoz {
namespace video {
// Serialization indexes this table by the type's numeric value and loading casts the found
// position back to a type, so the order must match the enum.
const char* const LightTypeNames[] = {"Point", "Spot", "Directional", "Ambient", 0};
}

namespace scene {

using video::LightTypeNames;

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3d<f32>& position, video::SColorf color,
                                 f32 radius)
    : ILightSceneNode(id, position),
      BBox(core::vector3d<f32>(-1, -1, -1), core::vector3d<f32>(1, 1, 1))
{
    LightData.AmbientColor = video::SColorf(0.f, 0.f, 0.f, 1.f);
    LightData.DiffuseColor = color;
    // Blends 30% white with 70% of the light colour per channel: 0 gives 0.3, 0.5 gives 0.65 and 1
    // gives 1, so a black light still has a grey specular part.
    LightData.SpecularColor = video::SColorf((1.f - 0.7f) + 0.7f * color.r, (1.f - 0.7f) + 0.7f * color.g,
                                             (1.f - 0.7f) + 0.7f * color.b, (1.f - 0.7f) + 0.7f * color.a);
    LightData.Attenuation = core::vector3d<f32>(1.f, 0.f, 0.f);
    LightData.Radius = radius;
    LightData.OuterCone = 45.f;
    LightData.InnerCone = 0.f;
    LightData.Falloff = 2.f;
    LightData.Transform = core::CMatrix4<f32>();
    LightData.Position = core::vector3d<f32>(0, 0, 0);
    LightData.Direction = core::vector3d<f32>(0, 0, 1);
    LightData.Type = video::ELT_POINT;
    LightData.CastShadows = true;
    // Must come last: it reads the type and radius set above and replaces the initial unit box.
    doLightRecalc();
}

void CLightSceneNode::doLightRecalc()
{
    LightData.Transform = AbsoluteTransformation;
    // These types shine along the node's local +Z axis; normalizing keeps the result at unit
    // length. Other types keep their previous direction.
    if (LightData.Type == video::ELT_SPOT || LightData.Type == video::ELT_DIRECTIONAL)
        LightData.Direction = math::normalized(math::rotateVector(AbsoluteTransformation,
                                                                  core::vector3d<f32>(0, 0, 1)));
    if (LightData.Type == video::ELT_POINT || LightData.Type == video::ELT_SPOT) {
        // Half the box's edge length, growing with the square of the radius: a radius of 10 gives
        // 50, so the box runs from -50 to 50 around the node's own origin.
        const f32 r = LightData.Radius * LightData.Radius * 0.5f;
        BBox.MinEdge = core::vector3d<f32>(-r, -r, -r);
        BBox.MaxEdge = core::vector3d<f32>(r, r, r);
        setAutomaticCulling(EAC_BOX);
        LightData.Position = getAbsolutePosition();
    } else if (LightData.Type == video::ELT_DIRECTIONAL) {
        // A directional light reaches everything wherever its node stands, so the box collapses to
        // a point and culling is switched off. An ambient light takes neither branch and keeps its
        // earlier box, culling and position.
        BBox.reset(0.f, 0.f, 0.f);
        setAutomaticCulling(EAC_OFF);
    }
}

void CLightSceneNode::OnRegisterSceneNode()
{
    // Runs before the visibility test, so a hidden light's data follows its node too.
    doLightRecalc();
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_LIGHT);
    ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return;
    if (DebugDataVisible & EDS_BBOX) {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        video::SMaterial m;
        m.setFlag(video::EMF_LIGHTING, false);
        driver->setMaterial(m);
        const video::SColorf& c = LightData.DiffuseColor;
        // The casts truncate, so a channel of 0.5 becomes 127.
        const video::SColor color((u32)(c.a * 255.f), (u32)(c.r * 255.f), (u32)(c.g * 255.f),
                                  (u32)(c.b * 255.f));
        switch (LightData.Type) {
        case video::ELT_POINT:
        case video::ELT_SPOT:
            driver->draw3DBox(BBox, color);
            break;
        case video::ELT_DIRECTIONAL:
            driver->draw3DLine(core::vector3d<f32>(0, 0, 0), LightData.Direction * LightData.Radius, color);
            break;
        default:
            break;
        }
    }
    // Outside the debug block: the light is submitted whether or not its box or line is drawn.
    driver->addDynamicLight(LightData);
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addColorf("AmbientColor", LightData.AmbientColor, false);
    out->addColorf("DiffuseColor", LightData.DiffuseColor, false);
    out->addColorf("SpecularColor", LightData.SpecularColor, false);
    out->addVector3d("Attenuation", LightData.Attenuation, false);
    out->addFloat("Radius", LightData.Radius, false);
    out->addFloat("OuterCone", LightData.OuterCone, false);
    out->addFloat("InnerCone", LightData.InnerCone, false);
    out->addFloat("Falloff", LightData.Falloff, false);
    out->addBool("CastShadows", LightData.CastShadows, false);
    const u32 type = (u32)LightData.Type;
    // The range check keeps the index inside the table; a type beyond ambient is written with an
    // empty name.
    out->addEnum("LightType", type <= video::ELT_AMBIENT ? LightTypeNames[type] : "", LightTypeNames, false);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (in) {
        LightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
        LightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
        LightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
        // Attenuation, cones and falloff keep their current values when the attribute is absent,
        // whereas the colours, radius and shadow flag are assigned unconditionally.
        if (in->existsAttribute("Attenuation"))
            LightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
        if (in->existsAttribute("OuterCone"))
            LightData.OuterCone = in->getAttributeAsFloat("OuterCone");
        if (in->existsAttribute("InnerCone"))
            LightData.InnerCone = in->getAttributeAsFloat("InnerCone");
        if (in->existsAttribute("Falloff"))
            LightData.Falloff = in->getAttributeAsFloat("Falloff");
        LightData.Radius = in->getAttributeAsFloat("Radius");
        LightData.CastShadows = in->getAttributeAsBool("CastShadows");
        const s32 type = in->getAttributeAsEnumeration("LightType", LightTypeNames);
        // An unknown name keeps the light a point light rather than an
        // out-of-range type.
        LightData.Type = (type >= 0 && type <= video::ELT_AMBIENT) ? (video::E_LIGHT_TYPE)type : video::ELT_POINT;
    }
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    (void)newManager;
    CLightSceneNode* nb = new CLightSceneNode(ID, RelativeTranslation, LightData.DiffuseColor, LightData.Radius);
    nb->cloneMembers(this);
    // Overwrites what the constructor derived, such as the point type and blended specular colour,
    // with this light's actual values.
    nb->LightData = LightData;
    nb->BBox = BBox;
    ISceneNode* parent = newParent ? newParent : Parent;
    if (parent) {
        parent->addChild(nb);
        nb->drop();
    }
    return nb;
}

} // namespace scene
} // namespace zoz
