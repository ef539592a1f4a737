#pragma once

#include "IEventReceiver.h"
#include "ISceneNode.h"
#include "SViewFrustum.h"

namespace zoz {
namespace scene {

/// A scene node that defines the view: its absolute position, a target and
/// an up vector; it owns the projection, the view matrix and the frustum.
class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
    ICameraSceneNode(s32 id, const core::vector3d<f32>& position,
                     const core::quaternion& rotation, const core::vector3d<f32>& scale)
        : ISceneNode(id, position, rotation, scale), IsOrthogonal(false)
    {
    }

    /// Takes the matrix as it is (no orientation correction).
    virtual void setProjectionMatrix(const core::CMatrix4<f32>& projection, bool isOrthogonal = false) = 0;
    virtual const core::CMatrix4<f32>& getProjectionMatrix() const = 0;
    virtual const core::CMatrix4<f32>& getViewMatrix() const = 0;

    /// Offers the event to the animators in order.
    virtual bool OnEvent(const SEvent& event) = 0;

    virtual void setTarget(const core::vector3d<f32>& pos) = 0;
    virtual const core::vector3d<f32>& getTarget() const = 0;
    virtual const ISceneNode* getTargetNode() const { return 0; }
    virtual ISceneNode* getTargetNode() { return 0; }
    virtual void setUpVector(const core::vector3d<f32>& pos) = 0;
    virtual const core::vector3d<f32>& getUpVector() const = 0;
    virtual f32 getNearValue() const = 0;
    virtual f32 getFarValue() const = 0;
    virtual f32 getAspectRatio() const = 0;
    /// Vertical field of view in radians.
    virtual f32 getFOV() const = 0;
    virtual void setNearValue(f32 zn) = 0;
    virtual void setFarValue(f32 zf) = 0;
    virtual void setAspectRatio(f32 aspect) = 0;
    virtual void setFOV(f32 fovy) = 0;
    virtual const SViewFrustum* getViewFrustum() const = 0;
    virtual void setInputReceiverEnabled(bool enabled) = 0;
    virtual bool isInputReceiverEnabled() const = 0;
    virtual bool isOrthogonal() const { return IsOrthogonal; }

protected:
    bool IsOrthogonal;
};

} // namespace scene
} // namespace zoz
