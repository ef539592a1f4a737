/*
 * Drives the first-person and Maya-style camera animators with hand-made events and a fake cursor,
 * and checks where the camera and its target end up. The tests that move a camera follow one
 * pattern: a first OnAnimate sets the starting time and state, events or cursor changes then set
 * the input, and the next OnAnimate turns that input into movement. Sending an event alone does
 * not move the camera, so the order of these calls matters. The fixture supplies the scene
 * manager, driver and cursor, while some tests call an animator directly to see its own return
 * value.
 */
#include "SceneTestSupport.h"

#include "CSceneNodeAnimatorCameraFPS.h"
#include "CSceneNodeAnimatorCameraMaya.h"
#include "ICameraSceneNode.h"
#include "ICursorControl.h"
#include "IEventReceiver.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zoz;
using namespace zoz::scene;

namespace {

/// A pointer that stays where the test puts it.
class FakeCursor : public gui::ICursorControl
{
public:
    void setVisible(bool) override {}
    bool isVisible() const override { return true; }
    // The forms with floats set the relative position that getRelativePosition gives back, where
    // 0.5 is the centre. The pixel forms do nothing, since the fake has no window size to convert
    // with.
    void setPosition(const core::position2d<f32>& p) override { Pos = p; }
    void setPosition(f32 x, f32 y) override { Pos = core::position2d<f32>(x, y); }
    void setPosition(const core::position2d<s32>&) override {}
    void setPosition(s32, s32) override {}
    core::position2d<s32> getPosition() override { return core::position2d<s32>(0, 0); }
    core::position2d<f32> getRelativePosition() override { return Pos; }
    void setReferenceRect(core::rect<s32>*) override {}
    core::position2d<f32> Pos{0.5f, 0.5f};
};

SEvent keyEvent(EKEY_CODE key, bool down)
{
    SEvent e;
    e.EventType = EET_KEY_INPUT_EVENT;
    e.KeyInput.Key = key;
    e.KeyInput.PressedDown = down;
    e.KeyInput.Char = 0;
    e.KeyInput.Shift = false;
    e.KeyInput.Control = false;
    return e;
}

// Takes a plain number instead of the enum so that tests can also send kinds such as 7 and 8. The
// coordinates matter to animators without a cursor control; the tests with a cursor leave them at
// 0 and move the FakeCursor.
SEvent mouseEvent(u32 kind, s32 x = 0, s32 y = 0)
{
    SEvent e;
    e.EventType = EET_MOUSE_INPUT_EVENT;
    e.MouseInput.Event = (EMOUSE_INPUT_EVENT)kind;
    e.MouseInput.X = x;
    e.MouseInput.Y = y;
    e.MouseInput.Wheel = 0.f;
    return e;
}

struct CameraControlFixture : ::testing::Test
{
    CameraControlFixture()
    {
        Cursor = new FakeCursor();
        Driver = new scenetest::RecordingDriver();
        Smgr = new CSceneManager(Driver, 0, Cursor, 0, 0);
        // The same object seen through its interface, not a second reference, so the destructor
        // drops the manager once.
        Mgr = Smgr;
    }
    ~CameraControlFixture() override
    {
        Smgr->drop();
        Driver->drop();
        Cursor->drop();
    }

    // Adds a camera at the origin that looks along +Z at a target 100 away, with a move speed of
    // 500 units per second. A null key map given to the constructor selects the default keys. With
    // useCursor false the animator gets no cursor control at all.
    ICameraSceneNode* fps(bool noVertical = false, FakeCursor* cursor = nullptr, bool useCursor = true)
    {
        ICameraSceneNode* cam = Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
        Anim = new CSceneNodeAnimatorCameraFPS(useCursor ? (cursor ? cursor : Cursor) : 0, 100.f, 500.f, 0.f, 0, 0,
                                               noVertical);
        cam->addAnimator(Anim);
        // The camera now holds the animator, so Anim stays usable just as long as the camera keeps
        // it.
        Anim->drop();
        return cam;
    }

    FakeCursor* Cursor;
    scenetest::RecordingDriver* Driver;
    CSceneManager* Smgr;
    ISceneManager* Mgr;
    ISceneNodeAnimator* Anim = nullptr;
};

} // namespace

TEST_F(CameraControlFixture, FpsForwardMovesAtTheGivenSpeedAndKeepsTheTargetAhead)
{
    ICameraSceneNode* cam = fps();
    cam->OnAnimate(0);
    EXPECT_TRUE(cam->OnEvent(keyEvent(KEY_UP, true)));
    cam->OnAnimate(1000);
    // One second at speed 500 moves the camera to z = 500, and the target stays 100 ahead at 600.
    EXPECT_NEAR(cam->getPosition().Z, 500.f, 1e-2f);
    EXPECT_NEAR(cam->getTarget().Z, 600.f, 1e-2f);
    EXPECT_NEAR(cam->getPosition().X, 0.f, 1e-3f);

    // Without this release the camera would go on moving forward while it strafes.
    EXPECT_TRUE(cam->OnEvent(keyEvent(KEY_UP, false)));
    EXPECT_TRUE(cam->OnEvent(keyEvent(KEY_LEFT, true)));
    cam->OnAnimate(1100);
    // Strafing left goes along up x look: (0,1,0) x (0,0,100) is +X.
    EXPECT_NEAR(cam->getPosition().X, 50.f, 1e-2f);
}

TEST_F(CameraControlFixture, FpsWithoutVerticalMovementKeepsItsHeight)
{
    ICameraSceneNode* cam = fps(true);
    cam->setTarget(core::vector3d<f32>(0, 100, 100));
    cam->OnAnimate(0);
    cam->OnEvent(keyEvent(KEY_UP, true));
    cam->OnAnimate(500);
    EXPECT_NEAR(cam->getPosition().Y, 0.f, 1e-3f);
    // The view points 45 degrees upwards, but the step keeps its full length on the ground: half a
    // second at 500 gives 250. Just cutting off the height from a slanted step would leave about
    // 177.
    EXPECT_NEAR(cam->getPosition().Z, 250.f, 1e-2f);
}

TEST_F(CameraControlFixture, FpsPitchStopsAtTheMaximumVerticalAngle)
{
    struct Case { f32 cursorY; f32 lookY; };
    // The view vector is 100 long and its pitch stops at 88 degrees: 100 x sin(88) = 99.939. A
    // cursor below the centre looks down, one above it looks up.
    const Case cases[] = {{0.6f, -99.939f}, {0.4f, 99.939f}};
    for (const Case& c : cases) {
        ICameraSceneNode* cam = fps();
        cam->OnAnimate(0);
        for (u32 step = 1; step <= 30; ++step) {
            // Set again before each event, so that every step pushes the same way whatever the
            // animator has done with the pointer. Thirty steps are enough to reach the limit.
            Cursor->setPosition(0.5f, c.cursorY);
            cam->OnEvent(mouseEvent(EMIE_MOUSE_MOVED));
            cam->OnAnimate(step * 10);
        }
        const core::vector3d<f32> look = cam->getTarget() - cam->getPosition();
        EXPECT_NEAR(look.Y, c.lookY, 0.01f) << c.cursorY;
        cam->remove();
    }
}

TEST_F(CameraControlFixture, FpsKeysOutsideTheMapAreNotTaken)
{
    ICameraSceneNode* cam = fps();
    CSceneNodeAnimatorCameraFPS* anim = static_cast<CSceneNodeAnimatorCameraFPS*>(Anim);
    EXPECT_FALSE(anim->OnEvent(keyEvent(KEY_KEY_Q, true)));
    EXPECT_TRUE(anim->OnEvent(keyEvent(KEY_KEY_J, true)));
    // Here a null map means no keys at all, unlike in the constructor, so even KEY_UP is refused
    // afterwards.
    anim->setKeyMap(0, 0);
    EXPECT_FALSE(anim->OnEvent(keyEvent(KEY_UP, true)));
    EXPECT_FALSE(cam->OnEvent(keyEvent(KEY_UP, true)));
    EXPECT_FALSE(anim->OnEvent(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN)));
}

TEST_F(CameraControlFixture, FpsWithoutCursorControlDoesNotSpinBeforeAnyPointerEvent)
{
    ICameraSceneNode* cam = fps(false, nullptr, false);
    for (u32 t = 0; t <= 100; t += 10)
        cam->OnAnimate(t);
    const core::vector3d<f32> look = cam->getTarget() - cam->getPosition();
    EXPECT_NEAR(look.X, 0.f, 1e-3f);
    EXPECT_NEAR(look.Y, 0.f, 1e-3f);
    EXPECT_NEAR(look.Z, 100.f, 1e-3f);

    // A pointer held right of centre keeps turning it.
    cam->OnEvent(mouseEvent(EMIE_MOUSE_MOVED, 400, 240));
    cam->OnAnimate(110);
    cam->OnAnimate(120);
    const core::vector3d<f32> turned = cam->getTarget() - cam->getPosition();
    // Right is -X for a camera that looks along +Z, in line with the strafing test, where left is
    // +X.
    EXPECT_LT(turned.X, -1.f);
}

TEST_F(CameraControlFixture, FpsCloneUsesTheCurrentKeyMap)
{
    CSceneNodeAnimatorCameraFPS* anim;
    {
        SKeyMap* map = new SKeyMap[2];
        map[0] = SKeyMap(EKA_MOVE_FORWARD, KEY_KEY_W);
        map[1] = SKeyMap(7, KEY_KEY_X);
        anim = new CSceneNodeAnimatorCameraFPS(0, 100.f, 500.f, 0.f, map, 2, false);
        // The array is freed before the first event, so the animator has to work from its own copy
        // of the entries.
        delete[] map;
    }
    ISceneNodeAnimator* copy = anim->createClone();
    EXPECT_TRUE(copy->OnEvent(keyEvent(KEY_KEY_W, true)));
    // Action 7 in the second entry is not one the animator takes, so its key is refused as if it
    // were not mapped.
    EXPECT_FALSE(copy->OnEvent(keyEvent(KEY_KEY_X, true)));
    // The clone must take over the custom map and not fall back to the default keys, which include
    // KEY_UP.
    EXPECT_FALSE(copy->OnEvent(keyEvent(KEY_UP, true)));
    EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraFPS*>(copy)->getMoveSpeed(), anim->getMoveSpeed());
    copy->drop();
    anim->drop();
}

TEST_F(CameraControlFixture, ControlsLeaveOtherNodeKindsAlone)
{
    ISceneNode* target = Mgr->addEmptySceneNode();
    ICameraSceneNode* tracker = Mgr->addCameraSceneNodeTargetTraker(0, core::vector3d<f32>(1, 2, 3), target);
    CSceneNodeAnimatorCameraFPS* f = new CSceneNodeAnimatorCameraFPS(Cursor);
    CSceneNodeAnimatorCameraMaya* m = new CSceneNodeAnimatorCameraMaya(Cursor);
    // With forward held and a full second passing, an ordinary camera would have moved. The
    // tracker is also a camera node, but of another kind, so both animators must leave it where it
    // is.
    f->OnEvent(keyEvent(KEY_UP, true));
    f->animateNode(tracker, 0);
    f->animateNode(tracker, 1000);
    m->animateNode(tracker, 0);
    EXPECT_EQ(tracker->getPosition(), core::vector3d<f32>(1, 2, 3));
    f->drop();
    m->drop();
}

TEST_F(CameraControlFixture, MayaZoomDragFollowsThePointerAndStaysAfterRelease)
{
    ICameraSceneNode* cam = Mgr->addCameraSceneNodeMaya(0, -1500.f, 200.f, 1500.f);
    cam->OnAnimate(0);
    EXPECT_NEAR(cam->getPosition().getDistanceFrom(cam->getTarget()), 70.f, 1e-3f);

    EXPECT_TRUE(cam->OnEvent(mouseEvent(EMIE_MMOUSE_PRESSED_DOWN)));
    // This step makes the press take effect with the pointer still at 0.5, which becomes the start
    // of the drag.
    cam->OnAnimate(10);
    Cursor->setPosition(0.25f, 0.5f);
    cam->OnEvent(mouseEvent(EMIE_MOUSE_MOVED));
    cam->OnAnimate(20);
    // The pointer moved 0.25 to the left, and 0.25 x 200 = 50 is added to the distance of 70.
    EXPECT_NEAR(cam->getPosition().getDistanceFrom(cam->getTarget()), 120.f, 1e-3f);
    cam->OnEvent(mouseEvent(EMIE_MMOUSE_LEFT_UP));
    cam->OnAnimate(30);
    // The second step after the release shows that the 50 units are added once and not again on
    // later frames.
    cam->OnAnimate(40);
    EXPECT_NEAR(cam->getPosition().getDistanceFrom(cam->getTarget()), 120.f, 1e-3f);
}

TEST_F(CameraControlFixture, MayaZoomNeverPassesTheTargetAndANegativeReleaseIsIgnored)
{
    ICameraSceneNode* cam = Mgr->addCameraSceneNodeMaya(0, -1500.f, 200.f, 1500.f);
    cam->OnAnimate(0);
    cam->OnEvent(mouseEvent(EMIE_MMOUSE_PRESSED_DOWN));
    cam->OnAnimate(10);
    Cursor->setPosition(0.9f, 0.5f);
    cam->OnEvent(mouseEvent(EMIE_MOUSE_MOVED));
    cam->OnAnimate(20);
    // A drag of 0.4 to the right asks for 0.4 x 200 = 80 units less than 70, which would put the
    // camera 10 units beyond the target. The distance is held at 0.1 instead.
    EXPECT_NEAR(cam->getPosition().getDistanceFrom(cam->getTarget()), 0.1f, 1e-3f);
    cam->OnEvent(mouseEvent(EMIE_MMOUSE_LEFT_UP));
    cam->OnAnimate(30);
    // The result of -10 is not stored on release, so the camera returns to the last kept distance
    // of 70.
    EXPECT_NEAR(cam->getPosition().getDistanceFrom(cam->getTarget()), 70.f, 1e-3f);
}

TEST_F(CameraControlFixture, MayaRotationDragTurnsAroundTheTargetAtTheSameDistance)
{
    ICameraSceneNode* cam = Mgr->addCameraSceneNodeMaya(0, -1500.f, 200.f, 1500.f);
    cam->OnAnimate(0);
    cam->OnEvent(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN));
    cam->OnAnimate(10);
    Cursor->setPosition(0.56f, 0.5f);  // 0.06 x -1500 = 90 degrees
    cam->OnEvent(mouseEvent(EMIE_MOUSE_MOVED));
    cam->OnAnimate(20);
    const core::vector3d<f32> offset = cam->getPosition() - cam->getTarget();
    EXPECT_NEAR(offset.getLength(), 70.f, 1e-2f);
    EXPECT_NEAR(offset.X, 0.f, 1e-2f);
    // The camera starts on the X axis, so a quarter turn puts it on the Z axis. The sign is left
    // open: the test checks the angle and distance, not the direction of the turn.
    EXPECT_NEAR(std::fabs(offset.Z), 70.f, 1e-2f);
    // The up vector stays perpendicular to the view.
    EXPECT_NEAR(cam->getUpVector().dotProduct(offset), 0.f, 1e-2f);
}

TEST(CameraControls, MayaWithoutCursorControlReadsThePointerFromEvents)
{
    // No camera or scene manager is involved: the return values alone tell which events the
    // animator takes.
    CSceneNodeAnimatorCameraMaya* m = new CSceneNodeAnimatorCameraMaya(0, -1500.f, 200.f, 1500.f);
    EXPECT_TRUE(m->OnEvent(mouseEvent(EMIE_MOUSE_MOVED, 160, 240)));
    EXPECT_FALSE(m->OnEvent(mouseEvent(7)));
    EXPECT_FALSE(m->OnEvent(mouseEvent(8)));
    EXPECT_FALSE(m->OnEvent(keyEvent(KEY_UP, true)));
    EXPECT_TRUE(m->OnEvent(mouseEvent(EMIE_RMOUSE_PRESSED_DOWN)));
    EXPECT_EQ(m->getType(), ESNAT_CAMERA_MAYA);
    ISceneNodeAnimator* copy = m->createClone();
    EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraMaya*>(copy)->getZoomSpeed(), 200.f);
    copy->drop();
    m->drop();
}

TEST_F(CameraControlFixture, MayaTranslationDragMovesTheTargetForGoodOnlyOnRelease)
{
    // Placed 70 units along +X from its target, the camera's sideways axis
    // is up x (camera - target) = -Z, so a drag of 0.1 screen to the left
    // moves the target 0.1 x 1500 = 150 units along -Z.
    ICameraSceneNode* cam = Mgr->addCameraSceneNodeMaya(0, -1500.f, 200.f, 1500.f);
    cam->OnAnimate(0);
    struct Step { u32 t; u32 event; f32 x; f32 targetZ; };
    // The target starts at z = 100, so the first drag gives 100 - 150 = -50. The offset counts
    // from where the button went down and is added to the kept target, which is why going back to
    // 0.5 restores 100. In the last row no button is held, so the large move changes nothing.
    const Step steps[] = {
        {10, EMIE_RMOUSE_PRESSED_DOWN, 0.5f, 100.f},  // the drag starts here
        {20, EMIE_MOUSE_MOVED, 0.4f, -50.f},
        {30, EMIE_MOUSE_MOVED, 0.5f, 100.f},          // back to the start: nothing kept yet
        {40, EMIE_MOUSE_MOVED, 0.4f, -50.f},
        {50, EMIE_RMOUSE_LEFT_UP, 0.4f, -50.f},       // released: kept
        {60, EMIE_MOUSE_MOVED, 0.9f, -50.f},
    };
    for (const Step& s : steps) {
        Cursor->setPosition(s.x, 0.5f);
        cam->OnEvent(mouseEvent(s.event));
        cam->OnAnimate(s.t);
        const core::vector3d<f32> target = cam->getTarget();
        EXPECT_NEAR(target.X, 0.f, 1e-3f) << s.t;
        EXPECT_NEAR(target.Y, 0.f, 1e-3f) << s.t;
        EXPECT_NEAR(target.Z, s.targetZ, 1e-3f) << s.t;
        // The camera travels with its target: it stays 70 away along X and has the same z in every
        // row.
        EXPECT_NEAR(cam->getPosition().X, 70.f, 1e-3f) << s.t;
        EXPECT_NEAR(cam->getPosition().Z, s.targetZ, 1e-3f) << s.t;
    }
}
