#pragma once

#include "IReferenceCounted.h"

namespace zoz {
namespace scene {

// Stand-in: the real one gives the collision manager its picking and
// collide-and-slide queries.
/// The scene manager's geometric queries.
class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneCollisionManager() {}
};

} // namespace scene
} // namespace zoz
