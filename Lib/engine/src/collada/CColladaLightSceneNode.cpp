/*
 * Translates a light record into the engine's light data once, at construction, by setting
 * defaults, scaling the colour by the intensity and then overriding what the record's kind calls
 * for.
 */
#include "CColladaLightSceneNode.h"

#include "SColladaRecords.h"

namespace zoz {
namespace collada {

CLightSceneNode::CLightSceneNode(const CColladaDatabase& database, const SLight* light)
    : scene::CLightSceneNode(-1, core::vector3d<f32>(0, 0, 0), video::SColorf(1, 1, 1, 1), 1.f), IObject(database),
      Light(light)
{
    setId(light->Id.c_str());
    // Every field gets a value first, so a kind only has to set what differs. An unknown kind
    // stays a white point light, except that its specular colour still comes from the record.
    video::SLight data;
    data.AmbientColor = video::SColorf(0, 0, 0, 1);
    data.DiffuseColor = video::SColorf(1, 1, 1, 1);
    data.SpecularColor = video::SColorf(1, 1, 1, 1);
    data.Attenuation = core::vector3d<f32>(1, 0, 0);
    data.Radius = 100;
    data.OuterCone = 45;
    data.InnerCone = 0;
    data.Falloff = 2;
    data.Position = core::vector3d<f32>(0, 0, 0);
    data.Direction = core::vector3d<f32>(0, 0, 1);
    data.Type = video::ELT_POINT;
    data.CastShadows = true;

    // Turns byte colours into the 0 to 1 range and applies the intensity in one factor: 255 at
    // intensity 1 gives 1.0, and at intensity 2 gives 2.0, as nothing is clamped here. Alpha is
    // scaled too.
    const f32 k = light->Intensity / 255.f;
    const video::SColorf c((f32)light->Color[0] * k, (f32)light->Color[1] * k, (f32)light->Color[2] * k,
                           (f32)light->Color[3] * k);
    data.SpecularColor = c;
    // Read only by point lights (three values) and spot lights (five), so the other kinds need no
    // parameter block.
    const f32* p = light->Parameters.get();
    switch (light->Kind) {
    case 0:
        data.Type = video::ELT_AMBIENT;
        data.AmbientColor = c;
        // Ambient light must not add diffuse or specular light, so this also undoes the specular
        // colour set above.
        data.DiffuseColor = video::SColorf(0, 0, 0, 0);
        data.SpecularColor = video::SColorf(0, 0, 0, 0);
        break;
    case 1:
        data.Type = video::ELT_POINT;
        data.DiffuseColor = c;
        data.Attenuation = core::vector3d<f32>(p[0], p[1], p[2]);
        break;
    case 2:
        data.Type = video::ELT_SPOT;
        data.DiffuseColor = c;
        data.Attenuation = core::vector3d<f32>(p[0], p[1], p[2]);
        // The inner cone has no parameter and keeps its default of 0.
        data.OuterCone = p[3];
        data.Falloff = p[4];
        break;
    case 3:
        data.Type = video::ELT_DIRECTIONAL;
        data.DiffuseColor = c;
        break;
    default:
        break;
    }
    setLightData(data);
    // Has to come after setLightData, so that the recalculation works on the new data.
    doLightRecalc();
}

const c8* CLightSceneNode::getUID() const
{
    const c8* id = Light->Id.c_str();
    return id ? id : "";
}

} // namespace collada
} // namespace zoz
