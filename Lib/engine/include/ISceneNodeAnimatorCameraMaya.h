#pragma once

#include "ISceneNodeAnimator.h"

namespace zoz {
namespace scene {

/// An orbit camera control: pointer drags rotate around, zoom towards and
/// move the target.
class ISceneNodeAnimatorCameraMaya : public ISceneNodeAnimator
{
public:
    /// The translate speed.
    virtual f32 getMoveSpeed() const = 0;
    virtual void setMoveSpeed(f32 moveSpeed) = 0;
    virtual f32 getRotateSpeed() const = 0;
    virtual void setRotateSpeed(f32 rotateSpeed) = 0;
    virtual f32 getZoomSpeed() const = 0;
    virtual void setZoomSpeed(f32 zoomSpeed) = 0;
};

} // namespace scene
} // namespace zoz
