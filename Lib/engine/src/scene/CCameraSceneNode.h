/*
 * Declares a camera that keeps its lens settings, look-at point, up vector and frustum in one
 * object. The accessors here hand out the stored values, and the frustum supplies the node's
 * bounding box. The inline setters for target and up vector only store their argument, so matrices
 * and frustum stay as they were until the code that rebuilds them runs. Derived cameras share this
 * state through the protected members.
 */
#pragma once

#include "ICameraSceneNode.h"

namespace zoz {
namespace scene {

/// The camera node: builds its projection, view matrix and frustum, and
/// hands the matrices to the driver when the camera pass draws it.
class CCameraSceneNode : public ICameraSceneNode
{
public:
    CCameraSceneNode(s32 id, const core::vector3d<f32>& position,
                     const core::vector3d<f32>& lookat = core::vector3d<f32>(0, 0, 100));

    virtual void setProjectionMatrix(const core::CMatrix4<f32>& projection, bool isOrthogonal = false);
    virtual const core::CMatrix4<f32>& getProjectionMatrix() const;
    virtual const core::CMatrix4<f32>& getViewMatrix() const;
    virtual bool OnEvent(const SEvent& event);
    virtual void setTarget(const core::vector3d<f32>& pos) { Target = pos; }
    virtual const core::vector3d<f32>& getTarget() const { return Target; }
    virtual void setUpVector(const core::vector3d<f32>& pos) { UpVector = pos; }
    virtual const core::vector3d<f32>& getUpVector() const { return UpVector; }
    virtual f32 getNearValue() const { return ZNear; }
    virtual f32 getFarValue() const { return ZFar; }
    virtual f32 getAspectRatio() const { return Aspect; }
    virtual f32 getFOV() const { return Fovy; }
    virtual void setNearValue(f32 zn);
    virtual void setFarValue(f32 zf);
    virtual void setAspectRatio(f32 aspect);
    virtual void setFOV(f32 fovy);
    // Points at the member itself, so the pointer lives as long as the node and shows later
    // changes to the frustum.
    virtual const SViewFrustum* getViewFrustum() const { return &ViewArea; }
    virtual void setInputReceiverEnabled(bool enabled) { InputReceiverEnabled = enabled; }
    virtual bool isInputReceiverEnabled() const { return InputReceiverEnabled; }

    /// In orthogonal mode the half height of the view volume.
    virtual void setMAG(f32 mag);
    virtual void recalculateProjectionMatrix();

    virtual void OnRegisterSceneNode();
    virtual void render(void* renderData);
    // This is the frustum's box, so it is only as current as the last rebuild of the view area.
    virtual const core::aabbox3d<f32>& getBoundingBox() const { return ViewArea.getBoundingBox(); }
    virtual ESCENE_NODE_TYPE getType() const { return ESNT_CAMERA; }
    virtual void onChangedSceneManager();
    virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const;
    virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0);

    /// Rebuilds the frustum's position, planes and box from its matrices.
    void recalculateViewArea();

protected:
    void buildViewMatrix();
    void takeAspectFromDriver();

    // A world-space point, not a direction: CCameraTargetTrackerSceneNode writes its target's
    // absolute position here before it calls this class's render.
    core::vector3d<f32> Target;
    core::vector3d<f32> UpVector;
    f32 Fovy;
    f32 Aspect;
    f32 ZNear;
    f32 ZFar;
    SViewFrustum ViewArea;
    bool InputReceiverEnabled;
};

} // namespace scene
} // namespace zoz
