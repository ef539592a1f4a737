/*
 * Builds a camera's projection and view matrices, derives the frustum planes and bounding box from
 * them, and hands both matrices to the driver at render time. Target, UpVector and the lens values
 * are the inputs, and ViewArea holds the results. The lens setters rebuild the projection at once,
 * while the view matrix, planes and box follow at the next OnRegisterSceneNode. After a matrix is
 * written, setTransformState must be called before the planes are taken from the combined matrix.
 */
#include "CCameraSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SceneMath.h"

#include <math.h>

namespace zoz {
namespace scene {

namespace {

video::IVideoDriver* driverOf(ISceneManager* mgr)
{
    return mgr ? mgr->getVideoDriver() : 0;
}

} // namespace

CCameraSceneNode::CCameraSceneNode(s32 id, const core::vector3d<f32>& position,
                                   const core::vector3d<f32>& lookat)
    : ICameraSceneNode(id, position, core::quaternion(0, 0, 0, 1), core::vector3d<f32>(1, 1, 1)),
      Target(lookat), UpVector(0.f, 1.f, 0.f), Fovy(1.2566371f), Aspect(1.3333334f), ZNear(1.0f),
      ZFar(3000.0f), InputReceiverEnabled(true)
{
    recalculateProjectionMatrix();
}

// A matrix set here lasts until the projection is rebuilt: a later change of near, far, aspect or
// field of view overwrites it with one computed from the stored values, in the mode given by
// isOrthogonal.
void CCameraSceneNode::setProjectionMatrix(const core::CMatrix4<f32>& projection, bool isOrthogonal)
{
    IsOrthogonal = isOrthogonal;
    ViewArea.Matrices[SViewFrustum::ETS_PROJECTION] = projection;
    ViewArea.setTransformState(SViewFrustum::ETS_PROJECTION);
}

const core::CMatrix4<f32>& CCameraSceneNode::getProjectionMatrix() const
{
    return ViewArea.Matrices[SViewFrustum::ETS_PROJECTION];
}

const core::CMatrix4<f32>& CCameraSceneNode::getViewMatrix() const
{
    return ViewArea.Matrices[SViewFrustum::ETS_VIEW];
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
    if (!InputReceiverEnabled)
        return false;
    for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it)
        if ((*it)->isEventReceiverEnabled() && (*it)->OnEvent(event))
            return true;
    return false;
}

void CCameraSceneNode::setNearValue(f32 zn)
{
    ZNear = zn;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
    ZFar = zf;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
    Aspect = aspect;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
    Fovy = fovy;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setMAG(f32 mag)
{
    Fovy = mag;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::recalculateProjectionMatrix()
{
    core::CMatrix4<f32>& m = ViewArea.Matrices[SViewFrustum::ETS_PROJECTION];
    for (int i = 0; i < 16; ++i)
        m[i] = 0.f;
    const f32 f = Fovy, a = Aspect, n = ZNear, z = ZFar;
    // In this mode Fovy is half the visible height, not an angle, and Aspect widens it: with 10
    // and 2 the view spans 20 up and 40 across. Depth runs from 0 at ZNear to 1 at ZFar.
    if (isOrthogonal()) {
        m[0] = 2.f / (2.f * f * a);
        m[5] = 2.f / (2.f * f);
        m[10] = 1.f / (z - n);
        m[14] = n / (n - z);
        m[15] = 1.f;
    } else {
        // h is the cotangent of half the angle. m[11] puts the view depth into w, and m[10] and
        // m[14] map ZNear to 0 and ZFar to 1 after the divide: with 1 and 3000, depth 3000 gives
        // 3000 / 3000 = 1.
        const f64 h = 1.0 / tan((f64)f * 0.5);
        m[0] = (f32)(h / (f64)a);
        m[5] = (f32)h;
        m[10] = z / (z - n);
        m[11] = 1.f;
        m[14] = -(n * z) / (z - n);
        m[15] = 0.f;
    }
    math::setIdentityFlag(m, false);
    video::IVideoDriver* driver = driverOf(SceneManager);
    if (driver)
        driver->Orientation3DProjectionTransform(m.pointer(), driver->getOrientation3D());
    ViewArea.setTransformState(SViewFrustum::ETS_PROJECTION);
}

void CCameraSceneNode::buildViewMatrix()
{
    const core::vector3d<f32> p = getAbsolutePosition();
    core::vector3d<f32> d = math::normalized(Target - p);
    core::vector3d<f32> up = math::normalized(UpVector);
    // A view direction parallel to up would make the cross product zero. Looking straight down,
    // with d (0, -1, 0) and up (0, 1, 0), up becomes (0.5, 1, 0) and xaxis comes out as (0, 0, 1).
    const f32 dp = fabsf(math::dot(d, up));
    if (dp + 1e-6f >= 1.f && dp - 1e-6f <= 1.f)
        up.X += 0.5f;
    const core::vector3d<f32> zaxis = math::normalized(d);
    const core::vector3d<f32> xaxis = math::normalized(math::cross(zaxis, up));
    const core::vector3d<f32> yaxis = math::cross(xaxis, zaxis);

    core::CMatrix4<f32>& m = ViewArea.Matrices[SViewFrustum::ETS_VIEW];
    m[0] = xaxis.X; m[1] = yaxis.X; m[2] = zaxis.X; m[3] = 0.f;
    m[4] = xaxis.Y; m[5] = yaxis.Y; m[6] = zaxis.Y; m[7] = 0.f;
    m[8] = xaxis.Z; m[9] = yaxis.Z; m[10] = zaxis.Z; m[11] = 0.f;
    m[12] = -math::dot(xaxis, p);
    m[13] = -math::dot(yaxis, p);
    m[14] = -math::dot(zaxis, p);
    m[15] = 1.f;
    math::setIdentityFlag(m, false);
    video::IVideoDriver* driver = driverOf(SceneManager);
    if (driver)
        driver->Orientation3DViewTransform(m.pointer(), driver->getOrientation3D());
}

void CCameraSceneNode::recalculateViewArea()
{
    ViewArea.cameraPosition = getAbsolutePosition();
    const core::CMatrix4<f32>& m = ViewArea.Matrices[SViewFrustum::ETS_VIEW_PROJECTION];
    // Each row gives one clip component, x, y, z or w, as its dot product with a world point.
    const f32 r[4][4] = {{m[0], m[4], m[8], m[12]},
                         {m[1], m[5], m[9], m[13]},
                         {m[2], m[6], m[10], m[14]},
                         {m[3], m[7], m[11], m[15]}};
    // Each plane as (normal, D) before negation and normalisation.
    f32 comb[6][4];
    // A point is inside when x and y lie between -w and w and z between 0 and w, and each limit
    // gives a plane. The near one is the z row alone because depth starts at 0. The negation below
    // turns the normals outward, so for inside points normal dot point plus D is at most 0.
    for (int k = 0; k < 4; ++k) {
        comb[SViewFrustum::VF_FAR_PLANE][k] = r[3][k] - r[2][k];
        comb[SViewFrustum::VF_NEAR_PLANE][k] = r[2][k];
        comb[SViewFrustum::VF_LEFT_PLANE][k] = r[3][k] + r[0][k];
        comb[SViewFrustum::VF_RIGHT_PLANE][k] = r[3][k] - r[0][k];
        comb[SViewFrustum::VF_BOTTOM_PLANE][k] = r[3][k] + r[1][k];
        comb[SViewFrustum::VF_TOP_PLANE][k] = r[3][k] - r[1][k];
    }
    for (int i = 0; i < 6; ++i) {
        core::vector3d<f32> n(-comb[i][0], -comb[i][1], -comb[i][2]);
        f32 d = -comb[i][3];
        // A degenerate matrix can give a plane without a normal; it is kept
        // unscaled rather than divided by zero.
        const f32 len = math::length(n);
        if (len != 0.f) {
            n /= len;
            d /= len;
        }
        ViewArea.planes[i].Normal = n;
        ViewArea.planes[i].D = d;
    }
    // Starting at the camera position rather than the near corners makes the box also cover the
    // space before the near plane.
    ViewArea.boundingBox.reset(ViewArea.cameraPosition);
    ViewArea.boundingBox.addInternalPoint(ViewArea.getFarLeftUp());
    ViewArea.boundingBox.addInternalPoint(ViewArea.getFarRightUp());
    ViewArea.boundingBox.addInternalPoint(ViewArea.getFarLeftDown());
    ViewArea.boundingBox.addInternalPoint(ViewArea.getFarRightDown());
}

// A visible camera refreshes its view here whether or not it is active, but only the active one is
// queued to load the driver's matrices. The order is fixed: the planes depend on the new view
// matrix and on the frustum having been told of it. A hidden camera skips the base registration
// too.
void CCameraSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    buildViewMatrix();
    ViewArea.setTransformState(SViewFrustum::ETS_VIEW);
    recalculateViewArea();
    if (SceneManager && SceneManager->getActiveCamera() == this)
        SceneManager->registerNodeForRendering(this, 0, 0, ESNRP_CAMERA);
    ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::render(void* renderData)
{
    (void)renderData;
    video::IVideoDriver* driver = driverOf(SceneManager);
    if (!driver)
        return;
    driver->setTransform(video::ETS_PROJECTION, ViewArea.Matrices[SViewFrustum::ETS_PROJECTION]);
    driver->setTransform(video::ETS_VIEW, ViewArea.Matrices[SViewFrustum::ETS_VIEW]);
}

void CCameraSceneNode::takeAspectFromDriver()
{
    video::IVideoDriver* driver = driverOf(SceneManager);
    if (driver) {
        const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
        Aspect = (f32)size.Width / (f32)size.Height;
    } else {
        Aspect = 1.3333334f;
    }
}

// The new manager may bring another driver, so an aspect ratio set earlier is replaced by that of
// the current render target.
void CCameraSceneNode::onChangedSceneManager()
{
    takeAspectFromDriver();
    recalculateProjectionMatrix();
    recalculateViewArea();
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addVector3d("Target", Target, false);
    out->addVector3d("UpVector", UpVector, false);
    out->addFloat("Fovy", Fovy, false);
    out->addFloat("Aspect", Aspect, false);
    out->addFloat("ZNear", ZNear, false);
    out->addFloat("ZFar", ZFar, false);
}

// Fields are set directly rather than through the setters, so the projection is rebuilt once,
// after the values are read. The stored Aspect is not used: the ratio comes from the current
// render target, or is 4:3 without a driver.
void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    Target = in->getAttributeAsVector3d("Target");
    UpVector = in->getAttributeAsVector3d("UpVector");
    Fovy = in->getAttributeAsFloat("Fovy");
    takeAspectFromDriver();
    ZNear = in->getAttributeAsFloat("ZNear");
    ZFar = in->getAttributeAsFloat("ZFar");
    recalculateProjectionMatrix();
    recalculateViewArea();
}

} // namespace scene
} // namespace zoz
