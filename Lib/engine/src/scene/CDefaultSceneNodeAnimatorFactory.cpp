/*
 * Builds animators from an enum value or a type name and attaches each new one to the target node
 * when there is one. The name overload turns the string into an enum value and hands over to the
 * enum overload, whose switch either asks the scene manager or constructs a camera animator with
 * the shared cursor control. One name table serves the lookups in both directions, so its order
 * must follow the enum.
 */
#include "CDefaultSceneNodeAnimatorFactory.h"

#include "CSceneNodeAnimatorCameraFPS.h"
#include "CSceneNodeAnimatorCameraMaya.h"
#include "ICursorControl.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimatorCollisionResponse.h"

#include <string.h>

namespace zoz {
namespace scene {

// Entry i names the enum value i: the name search casts the index to the type, and the getters
// index by type. An entry out of place would therefore create the wrong animator. The closing 0
// ends the name search, so it must stay last.
const char* const SceneNodeAnimatorTypeNames[] = {
    "flyCircle", "flyStraight", "followSpline", "rotation", "texture", "deletion",
    "collisionResponse", "cameraFPS", "cameraMaya", 0
};

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* mgr,
                                                                   gui::ICursorControl* crs)
    : Manager(mgr), CursorControl(crs)
{
    if (CursorControl)
        CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
    if (CursorControl)
        CursorControl->drop();
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type,
                                                                              ISceneNode* target)
{
    ISceneNodeAnimator* anim = 0;
    switch (type) {
    case ESNAT_FLY_CIRCLE:
        anim = Manager->createFlyCircleAnimator(core::vector3d<f32>(0, 0, 0), 10.0f, 0.001f,
                                                core::vector3d<f32>(0, 1, 0));
        break;
    case ESNAT_FLY_STRAIGHT:
        anim = Manager->createFlyStraightAnimator(core::vector3d<f32>(0, 0, 0),
                                                  core::vector3d<f32>(100, 100, 100), 10000, true);
        break;
    case ESNAT_FOLLOW_SPLINE: {
        core::array<core::vector3d<f32>> points;
        points.push_back(core::vector3d<f32>(0, 0, 0));
        points.push_back(core::vector3d<f32>(10, 5, 10));
        anim = Manager->createFollowSplineAnimator(0, points, 1.0f, 0.5f);
        break;
    }
    case ESNAT_ROTATION:
        anim = Manager->createRotationAnimator(core::vector3d<f32>(0.3f, 0, 0));
        break;
    case ESNAT_TEXTURE: {
        core::array<video::ITexture*> textures;
        anim = Manager->createTextureAnimator(textures, 250, true);
        break;
    }
    case ESNAT_DELETION:
        anim = Manager->createDeleteAnimator(5000);
        break;
    case ESNAT_COLLISION_RESPONSE:
        anim = Manager->createCollisionResponseAnimator(0, target, core::vector3d<f32>(30, 60, 30),
                                                        core::vector3d<f32>(0, -100, 0),
                                                        core::vector3d<f32>(0, 0, 0), 0.0005f);
        break;
    case ESNAT_CAMERA_FPS:
        anim = new CSceneNodeAnimatorCameraFPS(CursorControl, 100.f, 500.f, 0.f, 0, 0, false);
        break;
    case ESNAT_CAMERA_MAYA:
        anim = new CSceneNodeAnimatorCameraMaya(CursorControl, -1500.f, 200.f, 1500.f);
        break;
    default:
        break;
    }
    // Without a target the animator is returned unattached. The reference from creation is not
    // dropped here, so it passes to the caller in both cases.
    if (anim && target)
        target->addAnimator(anim);
    return anim;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName,
                                                                              ISceneNode* target)
{
    // Stays in force for a null or unmatched name; the switch then takes its default and the
    // result is null. The name "rotation", for example, matches at index 3, which is cast to the
    // type.
    ESCENE_NODE_ANIMATOR_TYPE type = ESNAT_UNKNOWN;
    if (typeName)
        for (u32 i = 0; SceneNodeAnimatorTypeNames[i]; ++i)
            if (strcmp(typeName, SceneNodeAnimatorTypeNames[i]) == 0) {
                type = (ESCENE_NODE_ANIMATOR_TYPE)i;
                break;
            }
    return createSceneNodeAnimator(type, target);
}

u32 CDefaultSceneNodeAnimatorFactory::getCreatableSceneNodeAnimatorTypeCount() const
{
    return ESNAT_COUNT;
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 idx) const
{
    return idx < ESNAT_COUNT ? (ESCENE_NODE_ANIMATOR_TYPE)idx : ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 idx) const
{
    return idx < ESNAT_COUNT ? SceneNodeAnimatorTypeNames[idx] : 0;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(
    ESCENE_NODE_ANIMATOR_TYPE type) const
{
    // The cast to unsigned turns a negative value such as -1 into a huge one, so a single
    // comparison rejects both ends.
    return ((u32)type < ESNAT_COUNT) ? SceneNodeAnimatorTypeNames[type] : 0;
}

} // namespace scene
} // namespace zoz
