#pragma once

#include "ISceneNodeAnimator.h"
#include "vector3d.h"

namespace zoz {
namespace scene {

class ITriangleSelector;

/// An animator that keeps its node from passing through a world: each step it
/// collides the node's movement, plus gravity, with the world's triangles.
class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
    /// The last gravity pass touched nothing.
    virtual bool isFalling() const = 0;
    virtual void setEllipsoidRadius(const core::vector3df& radius) = 0;
    virtual core::vector3df getEllipsoidRadius() const = 0;
    /// Gravity of one step before the fall factor (stored as given).
    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual core::vector3df getGravity() const = 0;
    /// Node position minus ellipsoid centre.
    virtual void setEllipsoidTranslation(const core::vector3df& translation) = 0;
    virtual core::vector3df getEllipsoidTranslation() const = 0;
    /// The triangles to collide with (grabbed; null makes the animator inert).
    virtual void setWorld(ITriangleSelector* newWorld) = 0;
    virtual ITriangleSelector* getWorld() const = 0;
};

} // namespace scene
} // namespace zoz
