/*
 * Checks the camera node on its own and inside a scene: projection and view matrices, frustum
 * planes, event routing, serialized settings and target tracking. Tests that need no scene build a
 * CCameraSceneNode directly and drop it themselves, while the others get cameras from the
 * fixture's manager, which keeps ownership. In several scene tests OnRegisterSceneNode stands in
 * for a drawn frame: it is called after the target is set and before the view matrix or frustum is
 * read. Expected matrix entries are worked out from the default field of view, aspect and depth
 * range.
 */
#include "SceneTestSupport.h"

#include "CAttributes.h"
#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "IEventReceiver.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;

namespace {

// Scriptable animator for the event test. Enabled and Takes fix the two answers the camera can get
// from it, and Asked counts the OnEvent calls, so a test can tell an animator that was passed over
// from one that was asked and refused.
class EventAnimator : public ISceneNodeAnimator
{
public:
    EventAnimator(bool enabled, bool takes) : Enabled(enabled), Takes(takes) {}
    void animateNode(ISceneNode*, u32) override {}
    ISceneNodeAnimator* createClone() override { return 0; }
    bool isEventReceiverEnabled() const override { return Enabled; }
    bool OnEvent(const SEvent&) override
    {
        ++Asked;
        return Takes;
    }
    bool Enabled;
    bool Takes;
    int Asked = 0;
};

// Looks at all 16 entries, because a degenerate axis can put NaN or infinity in a few of them
// while the rest look normal.
bool finite(const core::CMatrix4<f32>& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

} // namespace

TEST(CameraSceneNode, DetachedDefaultsThenTheRenderTargetsAspect)
{
    // The camera has no parent or manager here, so there is no render target to ask and the
    // built-in aspect of 4:3 must show.
    CCameraSceneNode* cam = new CCameraSceneNode(-1, core::vector3d<f32>(0, 0, 0));
    EXPECT_EQ(cam->getFOV(), 1.2566371f);
    EXPECT_EQ(cam->getAspectRatio(), 1.3333334f);
    EXPECT_EQ(cam->getNearValue(), 1.f);
    EXPECT_EQ(cam->getFarValue(), 3000.f);
    const core::CMatrix4<f32>& p = cam->getProjectionMatrix();
    // Half of 1.2566371 is about 0.628, whose cotangent is about 1.376. That is the vertical scale
    // p[5]; dividing by the aspect gives about 1.032 for p[0].
    const f64 h = 1.0 / std::tan(1.2566371 * 0.5);
    EXPECT_FLOAT_EQ(p[5], (f32)h);
    EXPECT_FLOAT_EQ(p[0], (f32)(h / 1.3333334));
    // Depth maps near to 0 and far to 1: with z = 1, 3000/2999 - 3000/2999 = 0, and with z = 3000
    // the sum is 3000, which the divide by w = z turns into 1. The 1 in p[11] is what copies z
    // into w.
    EXPECT_FLOAT_EQ(p[10], 3000.f / 2999.f);
    EXPECT_EQ(p[11], 1.f);
    EXPECT_FLOAT_EQ(p[14], -3000.f / 2999.f);

    scenetest::SceneFixture f;
    // Attaching gives the camera access to the scene's render target, and the aspect changes from
    // 4:3 to 1.5 without a setter call. The root takes its own reference, so the drop below
    // releases just the one from new.
    f.Smgr->getRootSceneNode()->addChild(cam);
    EXPECT_FLOAT_EQ(cam->getAspectRatio(), 1.5f);
    cam->drop();
}

TEST(CameraSceneNode, ViewMatrixLooksAlongZWithXToTheLeft)
{
    scenetest::SceneFixture f;
    ICameraSceneNode* cam = f.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    // Called by hand because the matrices and frustum are checked without drawing a frame.
    cam->OnRegisterSceneNode();
    const core::CMatrix4<f32>& v = cam->getViewMatrix();
    EXPECT_EQ(v[0], -1.f);
    EXPECT_EQ(v[5], 1.f);
    EXPECT_EQ(v[10], 1.f);
    // The frustum's box holds the camera and the far corners.
    const core::aabbox3d<f32>& box = cam->getViewFrustum()->getBoundingBox();
    // The box starts at Z = 0, not at the near distance of 1, because it includes the camera
    // position as well as the far corners.
    EXPECT_NEAR(box.MinEdge.Z, 0.f, 1e-3f);
    EXPECT_NEAR(box.MaxEdge.Z, 3000.f, 1.f);
    EXPECT_EQ(cam->getBoundingBox().MaxEdge, box.MaxEdge);
    // A point in front is inside all six planes.
    const core::vector3d<f32> p(0, 0, 100);
    for (int i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i) {
        const core::plane3d<f32>& pl = cam->getViewFrustum()->planes[i];
        // Plane normals point out of the frustum, so zero or a negative result means inside or on
        // the plane.
        EXPECT_LE(pl.Normal.dotProduct(p) + pl.D, 0.f) << i;
    }
}

TEST(CameraSceneNode, FrustumPlanesComeInFarNearLeftRightBottomTopOrder)
{
    // Culling of kind 8 tests only three planes by index, so each index
    // must hold its own plane. The camera at the origin looks along +Z with
    // near 1 and far 3000; the view turns world +X to the left of clip space.
    scenetest::SceneFixture f;
    ICameraSceneNode* cam = f.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    cam->OnRegisterSceneNode();
    const SViewFrustum* fr = cam->getViewFrustum();
    struct Case { core::vector3d<f32> point; int outsideOf; };
    // Each point breaks exactly one plane. At depth 100 the half height is 100 * tan(0.628), about
    // 73, and at aspect 1.5 the half width is about 109, so 1000 is far outside one side while the
    // other five planes still accept the point.
    const Case cases[] = {
        {core::vector3d<f32>(0, 0, 3100), SViewFrustum::VF_FAR_PLANE},
        {core::vector3d<f32>(0, 0, 0.5f), SViewFrustum::VF_NEAR_PLANE},
        {core::vector3d<f32>(1000, 0, 100), SViewFrustum::VF_LEFT_PLANE},
        {core::vector3d<f32>(-1000, 0, 100), SViewFrustum::VF_RIGHT_PLANE},
        {core::vector3d<f32>(0, -1000, 100), SViewFrustum::VF_BOTTOM_PLANE},
        {core::vector3d<f32>(0, 1000, 100), SViewFrustum::VF_TOP_PLANE},
    };
    for (const Case& c : cases)
        for (int i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i) {
            const core::plane3d<f32>& pl = fr->planes[i];
            // Comparing for equality checks both directions: the named plane must reject the point
            // and every other plane must accept it. Two swapped planes would therefore fail even
            // though the frustum as a whole still culled correctly.
            EXPECT_EQ(pl.Normal.dotProduct(c.point) + pl.D > 0.f, i == c.outsideOf)
                << "plane " << i << " point " << c.point.X << "," << c.point.Y << "," << c.point.Z;
            // With unit normals the plane equation yields a true distance in world units.
            EXPECT_NEAR(pl.Normal.getLength(), 1.f, 1e-5f) << i;
        }
}

// Looking along (0, 1, 0) makes the view direction parallel to the up vector. Their cross product
// is zero, so normalizing it without special treatment cannot give a usable side axis.
TEST(CameraSceneNode, TargetStraightAboveStaysFinite)
{
    scenetest::SceneFixture f;
    ICameraSceneNode* cam = f.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 50, 0));
    cam->OnRegisterSceneNode();
    EXPECT_TRUE(finite(cam->getViewMatrix()));
    // Whatever adjustment the view calculation makes must stay internal; the up vector the caller
    // sees is unchanged.
    EXPECT_EQ(cam->getUpVector(), core::vector3d<f32>(0, 1, 0));
}

TEST(CameraSceneNode, MagAndFovAreTheSameSetting)
{
    CCameraSceneNode* a = new CCameraSceneNode(-1, core::vector3d<f32>(0, 0, 0));
    CCameraSceneNode* b = new CCameraSceneNode(-1, core::vector3d<f32>(0, 0, 0));
    // The same value goes in through a different setter on each camera, so equal projections show
    // that both setters feed the same calculation.
    a->setFOV(0.9f);
    b->setMAG(0.9f);
    EXPECT_EQ(a->getProjectionMatrix(), b->getProjectionMatrix());
    a->drop();
    b->drop();
}

TEST(CameraSceneNode, OrthogonalProjectionIsRebuiltFromTheFieldsOnTheNextSetter)
{
    CCameraSceneNode* cam = new CCameraSceneNode(-1, core::vector3d<f32>(0, 0, 0));
    core::CMatrix4<f32> given;
    // A value that no projection built from the camera's fields would have here, so reading 7 back
    // proves the matrix was stored as given.
    given[0] = 7.f;
    cam->setProjectionMatrix(given, true);
    EXPECT_EQ(cam->getProjectionMatrix()[0], 7.f);
    EXPECT_TRUE(cam->isOrthogonal());
    // Any entry set by hand is lost at this point. The orthogonal flag survives, so the rebuild
    // uses the orthogonal formula instead of the perspective one.
    cam->setNearValue(2.f);
    const core::CMatrix4<f32>& p = cam->getProjectionMatrix();
    // The view height is near * field of view = 2 * 1.2566371, about 2.513, and the width is that
    // times 4/3, about 3.351. The scales are 2 divided by each, about 0.796 and 0.597.
    EXPECT_FLOAT_EQ(p[5], 2.f / (2.f * 1.2566371f));
    EXPECT_FLOAT_EQ(p[0], 2.f / (2.f * 1.2566371f * 1.3333334f));
    EXPECT_FLOAT_EQ(p[10], 1.f / 2998.f);
    EXPECT_FLOAT_EQ(p[14], 2.f / -2998.f);
    EXPECT_EQ(p[15], 1.f);
    cam->drop();
}

TEST(CameraSceneNode, AspectIsNotReadFromAttributes)
{
    CCameraSceneNode* cam = new CCameraSceneNode(-1, core::vector3d<f32>(0, 0, 0));
    io::CAttributes* attr = new io::CAttributes();
    // Serializing first fills the set with every attribute the camera writes, so the two changes
    // below are the only differences when it is read back.
    cam->serializeAttributes(attr);
    attr->setAttribute("Aspect", 2.0f);
    attr->setAttribute("Fovy", 1.0f);
    cam->deserializeAttributes(attr);
    // The changed aspect is ignored while the changed field of view is applied, which shows that
    // the set really was read.
    EXPECT_EQ(cam->getAspectRatio(), 1.3333334f);
    EXPECT_EQ(cam->getFOV(), 1.0f);
    attr->drop();
    cam->drop();
}

TEST(CameraSceneNode, InvisibleCameraRegistersNothingInactiveOneKeepsItsFrustum)
{
    scenetest::SceneFixture f;
    ICameraSceneNode* active = f.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    ICameraSceneNode* other = f.Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    // Fixes which camera is active, whatever adding the second one did.
    f.Mgr->setActiveCamera(active);
    other->setPosition(core::vector3d<f32>(0, 0, 500));
    f.Mgr->update(0.f);
    // The registration counters are shared by every manager; a first frame
    // starts them from zero.
    f.Mgr->drawAll();
    f.Mgr->drawAll();
    // The frustum follows the new position although the scene is not viewed through this camera.
    EXPECT_NEAR(other->getViewFrustum()->cameraPosition.Z, 500.f, 1e-3f);
    EXPECT_EQ(f.Smgr->getParameters()->getAttributeAsInt("calls"), 2);

    active->setVisible(false);
    f.Mgr->drawAll();
    // Only the camera registered at the start of drawAll through the manager.
    EXPECT_EQ(f.Smgr->getParameters()->getAttributeAsInt("calls"), 0);
}

TEST(CameraSceneNode, EventsGoToTheFirstWillingAnimator)
{
    CCameraSceneNode* cam = new CCameraSceneNode(-1, core::vector3d<f32>(0, 0, 0));
    EventAnimator* deaf = new EventAnimator(false, true);
    EventAnimator* refusing = new EventAnimator(true, false);
    EventAnimator* taking = new EventAnimator(true, true);
    EventAnimator* late = new EventAnimator(true, true);
    // The order of adding is the order of asking, so the expected counts below depend on it.
    cam->addAnimator(deaf);
    cam->addAnimator(refusing);
    cam->addAnimator(taking);
    cam->addAnimator(late);
    SEvent e;
    e.EventType = EET_MOUSE_INPUT_EVENT;
    e.MouseInput.Event = EMIE_MOUSE_MOVED;
    EXPECT_TRUE(cam->OnEvent(e));
    // A disabled receiver is skipped even though it would have taken the event. The refusing one
    // passes it on, and the first that takes it ends the search, so the last is not asked.
    EXPECT_EQ(deaf->Asked, 0);
    EXPECT_EQ(refusing->Asked, 1);
    EXPECT_EQ(taking->Asked, 1);
    EXPECT_EQ(late->Asked, 0);

    cam->setInputReceiverEnabled(false);
    // With input switched off the camera reports the event as unhandled and asks no animator; the
    // count below stays at 1.
    EXPECT_FALSE(cam->OnEvent(e));
    EXPECT_EQ(refusing->Asked, 1);
    // Each animator has one reference from new besides the one the camera holds. The counters are
    // read before this loop, while the test still owns the objects.
    for (EventAnimator* a : {deaf, refusing, taking, late})
        a->drop();
    cam->drop();
}

TEST(CameraSceneNode, TrackerFollowsItsTargetAndHoldsIt)
{
    scenetest::SceneFixture f;
    ISceneNode* target = f.Mgr->addEmptySceneNode();
    target->setPosition(core::vector3d<f32>(10, 0, 50));
    // Brings the absolute position up to date before the tracker is created.
    target->updateAbsolutePosition(false);
    ICameraSceneNode* cam = f.Mgr->addCameraSceneNodeTargetTraker(0, core::vector3d<f32>(0, 0, 0), target);
    EXPECT_EQ(cam->getTargetNode(), target);
    // One reference belongs to the parent and one to the tracker, so the target outlives its
    // removal from the scene while the tracker holds it.
    EXPECT_EQ(target->getReferenceCount(), 2);
    EXPECT_EQ(cam->getType(), ESNT_CAMERA_TARGET_TRACKER);
    f.Mgr->drawAll();
    EXPECT_EQ(cam->getTarget(), core::vector3d<f32>(10, 0, 50));
}

TEST(CameraSceneNode, TurnedOrientationCorrectsBothMatrices)
{
    scenetest::SceneFixture f;
    // Only the reported orientation differs from the recording driver. A separate manager is built
    // on it because the fixture already has its own driver.
    class TurnedDriver : public scenetest::RecordingDriver
    {
    public:
        video::E_ORTHO_ORIENTATION getOrientation3D() const override { return video::EOO_90; }
    };
    TurnedDriver* driver = new TurnedDriver();
    CSceneManager* smgr = new CSceneManager(driver, 0, 0, 0, 0);
    ISceneManager* mgr = smgr;
    ICameraSceneNode* cam = mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    cam->OnRegisterSceneNode();
    const core::CMatrix4<f32>& v = cam->getViewMatrix();
    // Unturned the view has m0 = -1 and m5 = 1; turned, the axes exchange.
    EXPECT_EQ(v[0], 0.f);
    EXPECT_EQ(v[1], -1.f);
    EXPECT_EQ(v[4], -1.f);
    EXPECT_EQ(v[5], 0.f);
    const core::CMatrix4<f32>& p = cam->getProjectionMatrix();
    const f32 h = (f32)(1.0 / std::tan(1.2566371 * 0.5));
    // The cotangent of the half angle, which belongs in p[5] for an unturned screen, is now the
    // horizontal scale.
    EXPECT_NEAR(p[0], h, 1e-4f);
    // The manager goes first, so the driver is still alive while the scene is torn down.
    smgr->drop();
    driver->drop();
}
