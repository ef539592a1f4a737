/*
 * Carries collision settings from one animator to its clones, unchanged; the constructor is the
 * only place that sets them.
 */
#pragma once

#include "ISceneNodeAnimatorCollisionResponse.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

class ISceneManager;
class ITriangleSelector;

// Stand-in: the real animator moves its node with gravity and
// collide-and-slide against the world; this one leaves
// the node alone.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse
{
public:
    // world and node are accepted but not stored, so null is fine for both, and createClone relies
    // on that.
    CSceneNodeAnimatorCollisionResponse(ISceneManager* smgr, ITriangleSelector* world, ISceneNode* node,
                                        const core::vector3d<f32>& radius, const core::vector3d<f32>& gravity,
                                        const core::vector3d<f32>& translation, f32 slidingValue)
        : SceneManager(smgr), Radius(radius), Gravity(gravity), Translation(translation),
          SlidingValue(slidingValue)
    {
        (void)world;
        (void)node;
    }

    virtual void animateNode(ISceneNode* node, u32 timeMs)
    {
        (void)node;
        (void)timeMs;
    }

    virtual ISceneNodeAnimator* createClone()
    {
        // The two zeros fill the places of world and node, of which nothing was kept to pass on.
        return new CSceneNodeAnimatorCollisionResponse(SceneManager, 0, 0, Radius, Gravity, Translation,
                                                       SlidingValue);
    }

    virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_COLLISION_RESPONSE; }

private:
    // Plain pointer with no reference taken; it is only handed on to clones, never dereferenced
    // here.
    ISceneManager* SceneManager;
    core::vector3d<f32> Radius;
    core::vector3d<f32> Gravity;
    core::vector3d<f32> Translation;
    f32 SlidingValue;
};

} // namespace scene
} // namespace zoz
