#pragma once

#include "ISceneNodeAnimatorCollisionResponse.h"
#include "triangle3d.h"

namespace zoz {
namespace scene {

class ISceneManager;

/// Collides the distance its node moved since the previous step, plus gravity
/// that grows while the node falls, against the world through the scene
/// manager's collision manager, and puts the node where the slide ends.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse
{
public:
    /// gravityPerSecond is stored per millisecond (times 0.001).
    CSceneNodeAnimatorCollisionResponse(ISceneManager* scenemanager, ITriangleSelector* world, ISceneNode* object,
                                        const core::vector3df& ellipsoidRadius,
                                        const core::vector3df& gravityPerSecond,
                                        const core::vector3df& ellipsoidTranslation, f32 slidingSpeed);
    ~CSceneNodeAnimatorCollisionResponse() override;

    bool isFalling() const override { return Falling; }
    void setEllipsoidRadius(const core::vector3df& radius) override { Radius = radius; }
    core::vector3df getEllipsoidRadius() const override { return Radius; }
    void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
    core::vector3df getGravity() const override { return Gravity; }
    void setEllipsoidTranslation(const core::vector3df& translation) override { Translation = translation; }
    core::vector3df getEllipsoidTranslation() const override { return Translation; }
    void setWorld(ITriangleSelector* newWorld) override;
    ITriangleSelector* getWorld() const override { return World; }

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_COLLISION_RESPONSE; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
    void setNode(ISceneNode* node);

    core::vector3df LastPosition;
    core::vector3df Radius;
    core::vector3df Gravity;
    core::vector3df Translation;
    ITriangleSelector* World;
    ISceneNode* Object;
    ISceneManager* SceneManager;
    u32 LastTime;
    u32 FallStartTime;
    f32 SlidingSpeed;
    bool Falling;
    bool IsCamera;
    bool AnimateCameraTarget;
    core::triangle3df RefTriangle;
};

} // namespace scene
} // namespace zoz
