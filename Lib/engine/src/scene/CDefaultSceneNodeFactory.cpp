/*
 * Creates scene nodes with preset default arguments, chosen by enum value or by name. The
 * constructor fills a table of type and name pairs, which answers the listing queries and turns
 * names into types; the creation itself goes through a switch that calls the matching add method
 * of the scene manager. The name overload only translates and forwards, so both routes end in that
 * switch. A new kind needs an entry in the table and a case in the switch to be reachable both
 * ways.
 */
#include "CDefaultSceneNodeFactory.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITerrainSceneNode.h"
#include "ITextSceneNode.h"
#include "IBillboardSceneNode.h"
#include "IAnimatedMeshSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "IParticleSystemSceneNode.h"

namespace zoz {
namespace scene {

CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(ISceneManager* mgr) : Manager(mgr)
{
    // The order here sets the index that callers use to list the kinds, and nothing ties it to the
    // enum's values: index 7 is "octTree", for example.
    static const struct {
        ESCENE_NODE_TYPE Type;
        const c8* Name;
    } kinds[] = {
        {ESNT_CUBE, "cube"},
        {ESNT_SPHERE, "sphere"},
        {ESNT_TEXT, "text"},
        {ESNT_WATER_SURFACE, "waterSurface"},
        {ESNT_TERRAIN, "terrain"},
        {ESNT_SKY_BOX, "skyBox"},
        {ESNT_SHADOW_VOLUME, "shadowVolume"},
        {ESNT_OCT_TREE, "octTree"},
        {ESNT_MESH, "mesh"},
        {ESNT_LIGHT, "light"},
        {ESNT_EMPTY, "empty"},
        {ESNT_DUMMY_TRANSFORMATION, "dummyTransformation"},
        {ESNT_CAMERA, "camera"},
        {ESNT_BILLBOARD, "billBoard"},
        {ESNT_ANIMATED_MESH, "animatedMesh"},
        {ESNT_PARTICLE_SYSTEM, "particleSystem"},
        {ESNT_CAMERA_MAYA, "cameraMaya"},
        {ESNT_CAMERA_FPS, "cameraFPS"},
    };
    for (u32 i = 0; i < sizeof(kinds) / sizeof(kinds[0]); ++i) {
        SSceneNodeTypePair pair;
        pair.Type = kinds[i].Type;
        pair.TypeName = kinds[i].Name;
        SupportedSceneNodeTypes.push_back(pair);
    }
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
    const core::vector3d<f32> zero(0, 0, 0);
    const core::vector3d<f32> one(1, 1, 1);
    switch (type) {
    case ESNT_CUBE:
        return Manager->addCubeSceneNode(10.0f, parent, -1, zero, zero, one);
    case ESNT_SPHERE:
        return Manager->addSphereSceneNode(5.0f, 16, parent, -1, zero, zero, one);
    case ESNT_TEXT:
        return Manager->addTextSceneNode(0, L"example", video::SColor(100, 255, 255, 255), 0, zero, -1);
    case ESNT_WATER_SURFACE:
        return Manager->addWaterSurfaceSceneNode(0, 2.0f, 300.0f, 10.0f, parent, -1, zero, zero, one);
    case ESNT_TERRAIN:
        // The cast gives the null a pointer type, so that the call resolves to the form taking a
        // c8 string.
        return Manager->addTerrainSceneNode((const c8*)0, parent, -1, zero, zero, one,
                                            video::SColor(255, 255, 255, 255), 4, ETPS_17, 0, true);
    case ESNT_SKY_BOX:
        return Manager->addSkyBoxSceneNode(0, 0, 0, 0, 0, 0, parent, -1);
    case ESNT_SHADOW_VOLUME:
        // Callers must expect null even for a type the table lists.
        return 0;
    case ESNT_OCT_TREE:
        return Manager->addOctTreeSceneNode((IMesh*)0, parent, -1, 128, true);
    case ESNT_MESH:
        return Manager->addMeshSceneNode(0, parent, -1, zero, zero, one, true);
    case ESNT_LIGHT:
        return Manager->addLightSceneNode(parent, zero, video::SColorf(1, 1, 1, 1), 100.0f, -1);
    case ESNT_EMPTY:
        return Manager->addEmptySceneNode(parent, -1);
    case ESNT_DUMMY_TRANSFORMATION:
        return Manager->addDummyTransformationSceneNode(parent, -1);
    case ESNT_CAMERA:
        return Manager->addCameraSceneNode(parent, zero, core::vector3d<f32>(0, 0, 100), -1);
    case ESNT_BILLBOARD:
        return Manager->addBillboardSceneNode(parent, core::dimension2d<f32>(10, 10), zero, -1,
                                              0xFFFFFFFF, 0xFFFFFFFF);
    case ESNT_ANIMATED_MESH:
        return Manager->addAnimatedMeshSceneNode(0, parent, -1, zero, zero, one, true);
    case ESNT_PARTICLE_SYSTEM:
        return Manager->addParticleSystemSceneNode(true, parent, -1, zero, zero, one);
    case ESNT_CAMERA_MAYA:
        return Manager->addCameraSceneNodeMaya(parent, -1500.f, 200.f, 1500.f, -1);
    case ESNT_CAMERA_FPS:
        return Manager->addCameraSceneNodeFPS(parent, 100.f, 500.f, -1, 0, 0, false, 0.f);
    // Types without a case, ESNT_UNKNOWN among them, add nothing.
    default:
        return 0;
    }
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getTypeFromName(const c8* name) const
{
    // A null name counts as unknown, so it never reaches the string comparison.
    if (!name)
        return ESNT_UNKNOWN;
    for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i)
        if (SupportedSceneNodeTypes[i].TypeName == name)
            return SupportedSceneNodeTypes[i].Type;
    return ESNT_UNKNOWN;
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
    // An unmatched name becomes ESNT_UNKNOWN, which the switch answers with null.
    return addSceneNode(getTypeFromName(typeName), parent);
}

u32 CDefaultSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
    return SupportedSceneNodeTypes.size();
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 idx) const
{
    // With the 18 entries of the table, 0 to 17 are valid and 18 already gives ESNT_UNKNOWN.
    return idx < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[idx].Type : ESNT_UNKNOWN;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(u32 idx) const
{
    // The pointer leads into the table's own string, so it is valid only as long as the factory;
    // no method changes the table after construction.
    return idx < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[idx].TypeName.c_str() : 0;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
    // A linear search, since the table is not indexed by type; the first match wins and an
    // unlisted type gives null.
    for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i)
        if (SupportedSceneNodeTypes[i].Type == type)
            return SupportedSceneNodeTypes[i].TypeName.c_str();
    return 0;
}

} // namespace scene
} // namespace zoz
