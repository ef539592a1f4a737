#pragma once

#include "ISceneNodeAnimator.h"

namespace zoz {
namespace scene {

// Stand-in: the real one adds gravity, ellipsoid and falling queries.
/// An animator that moves its node with collide-and-slide against a world.
class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
};

} // namespace scene
} // namespace zoz
