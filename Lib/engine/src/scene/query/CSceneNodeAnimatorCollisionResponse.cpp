/*
 * Keeps a moving node out of the world's triangles by correcting its position after it has moved.
 * Each animateNode call takes the distance from LastPosition to the node's current position, adds
 * gravity, lets the collision manager work out where the ellipsoid ends and moves the node there.
 * LastPosition, LastTime and FallStartTime carry the state from one step to the next, and setNode
 * starts them afresh for another node. The world selector is reference counted here, while the
 * node and the scene manager are plain pointers.
 */
#include "CSceneNodeAnimatorCollisionResponse.h"

#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITriangleSelector.h"
#include "os.h"

namespace zoz {
namespace scene {

CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(
    ISceneManager* scenemanager, ITriangleSelector* world, ISceneNode* object, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingSpeed)
    : LastPosition(0, 0, 0), Radius(ellipsoidRadius), Gravity(gravityPerSecond * 0.001f),
      Translation(ellipsoidTranslation), World(world), Object(0), SceneManager(scenemanager), LastTime(0),
      FallStartTime(0), SlidingSpeed(slidingSpeed), Falling(false), IsCamera(false), AnimateCameraTarget(true),
      RefTriangle(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0))
{
    if (World)
        World->grab();
    setNode(object);
}

CSceneNodeAnimatorCollisionResponse::~CSceneNodeAnimatorCollisionResponse()
{
    if (World)
        World->drop();
}

void CSceneNodeAnimatorCollisionResponse::setNode(ISceneNode* node)
{
    Object = node;
    if (Object) {
        LastPosition = Object->getPosition();
        IsCamera = Object->getType() == ESNT_CAMERA;
    }
    LastTime = FallStartTime = os::Timer::getTime();
}

void CSceneNodeAnimatorCollisionResponse::setWorld(ITriangleSelector* newWorld)
{
    Falling = false;
    LastTime = FallStartTime = os::Timer::getTime();
    // Grabbing before dropping keeps the selector alive when the same one is set again.
    if (newWorld)
        newWorld->grab();
    if (World)
        World->drop();
    World = newWorld;
}

void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode* node, u32 timeMs)
{
    // A new node has no earlier position to measure from, so this step only records its state and
    // collisions begin with the next one.
    if (node != Object) {
        setNode(node);
        return;
    }
    if (!World || !Object)
        return;

    // timeMs must run on the same clock as os::Timer::getTime, which setNode and setWorld store
    // here; the differences below are unsigned.
    const u32 previous = LastTime;
    LastTime = timeMs;

    const core::vector3df pos = Object->getPosition();
    const core::vector3df movement = pos - LastPosition;
    core::vector3df gravity = Gravity;
    // If the fall was noticed at 1000, a step at 1016 scales gravity by 16 * 16 = 256 and one at
    // 1032 by 32 * 16 = 512. A node that is not falling gets the small stored vector unscaled.
    if (Falling)
        gravity *= (f32)((timeMs - FallStartTime) * (timeMs - previous));

    if (!(movement + gravity).equals(core::vector3df(0, 0, 0))) {
        ISceneCollisionManager* coll = SceneManager ? SceneManager->getSceneCollisionManager() : 0;
        if (coll) {
            bool falling = false;
            // The query works on the ellipsoid's centre. With the node at y 10 and a Translation
            // of y -5 the centre is at 15, and adding Translation to the result leads back to the
            // node.
            const core::vector3df result = coll->getCollisionResultPosition(
                World, LastPosition - Translation, Radius, movement, RefTriangle, falling, SlidingSpeed, gravity);
            const core::vector3df newPosition = result + Translation;
            if (falling) {
                if (!Falling)
                    FallStartTime = timeMs;
                Falling = true;
            } else {
                Falling = false;
            }
            Object->setPosition(newPosition);
        }
    }

    if (AnimateCameraTarget && IsCamera) {
        ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(Object);
        // Moves the target by the collision's correction alone, which keeps the viewing direction.
        camera->setTarget(camera->getTarget() + (Object->getPosition() - pos));
    }
    LastPosition = Object->getPosition();
}

ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone()
{
    // The factor 1000 cancels the constructor's 0.001.
    return new CSceneNodeAnimatorCollisionResponse(SceneManager, World, Object, Radius, Gravity * 1000.0f,
                                                   Translation, SlidingSpeed);
}

void CSceneNodeAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
                                                              io::SAttributeReadWriteOptions* options) const
{
    (void)options;
    if (!out)
        return;
    out->addVector3d("Radius", Radius, false);
    // Written as stored, per millisecond, and read back without scaling.
    out->addVector3d("Gravity", Gravity, false);
    out->addVector3d("Translation", Translation, false);
    out->addBool("AnimateCameraTarget", AnimateCameraTarget, false);
}

void CSceneNodeAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in,
                                                                io::SAttributeReadWriteOptions* options)
{
    (void)options;
    if (!in)
        return;
    Radius = in->getAttributeAsVector3d("Radius");
    Gravity = in->getAttributeAsVector3d("Gravity");
    Translation = in->getAttributeAsVector3d("Translation");
    AnimateCameraTarget = in->getAttributeAsBool("AnimateCameraTarget");
}

} // namespace scene
} // namespace zoz
