// Billboard nodes of a Collada scene turn to face the active camera, freely
// or about one axis, in place of their parent's rotation.

#include "CColladaBillboardSceneNode.h"
#include "CColladaDatabase.h"
#include "ColladaTestSupport.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"

#include <cmath>

using namespace zoz;
using namespace zoz::collada;

namespace {

// Holds one scene and one camera per test. build() attaches the scene to the manager's root node
// and look() places the active camera; a test then updates the billboard and reads its axes from
// the absolute matrix.
class BillboardTest : public colladatest::ColladaTest {
protected:
    /// A scene with a holder node at holderX and a billboard "bb" under it.
    scene::ISceneNode* build(uint32_t axisMode, uint32_t targetMode, float holderX = 0)
    {
        fixtures::BdaeDocument d;
        fixtures::BdaeNode holder, bb;
        holder.id = "holder";
        holder.position[0] = holderX;
        bb.id = "bb";
        bb.billboard = true;
        // In the tests, axis mode 0 turns freely and 2 keeps local Y upright, while target mode 0
        // faces the camera's position and 2 faces out of the view plane.
        bb.billboardAxisMode = axisMode;
        bb.billboardTargetMode = targetMode;
        holder.children.push_back(bb);
        d.nodes.push_back(holder);
        Root = CColladaDatabase::constructScene(write("bb.bdae", d.bytes()).c_str(), false);
        if (!Root)
            return nullptr;
        // The scene manager's tree holds the scene from here on, but Root keeps the reference from
        // constructScene. TearDown therefore needs both remove() and drop().
        Device->getSceneManager()->getRootSceneNode()->addChild(Root);
        return Root->getSceneNodeFromUID("bb");
    }
    void look(const core::vector3d<f32>& from)
    {
        scene::ISceneManager* smgr = Device->getSceneManager();
        // The camera is made once, aimed at the origin, and later calls just move it.
        if (!Camera)
            Camera = smgr->addCameraSceneNode(0, from, core::vector3d<f32>(0, 0, 0));
        Camera->setPosition(from);
        // No frame is drawn in these tests, so the camera is brought up to date by hand before a
        // billboard reads it.
        Camera->updateAbsolutePosition(true);
        Camera->OnRegisterSceneNode();
        smgr->setActiveCamera(Camera);
    }
    void TearDown() override
    {
        if (Root) {
            Root->remove();
            Root->drop();
        }
        ColladaTest::TearDown();
    }
    /// The image of a local axis (row k of the absolute transformation).
    static core::vector3d<f32> axis(scene::ISceneNode* n, int k)
    {
        // Row k starts at element 4 * k, so k = 2 reads elements 8, 9 and 10, the direction of
        // local Z.
        const core::CMatrix4<f32>& m = n->getAbsoluteTransformation();
        return core::vector3d<f32>(m[4 * k], m[4 * k + 1], m[4 * k + 2]);
    }
    scene::ISceneNode* Root = nullptr;
    scene::ICameraSceneNode* Camera = nullptr;
};

void expectNear(const core::vector3d<f32>& want, const core::vector3d<f32>& got, const std::string& what)
{
    EXPECT_NEAR(want.X, got.X, 1e-5f) << what;
    EXPECT_NEAR(want.Y, got.Y, 1e-5f) << what;
    EXPECT_NEAR(want.Z, got.Z, 1e-5f) << what;
}

TEST_F(BillboardTest, FreeTurningPointsTheFirstAxisAtTheCamera)
{
    scene::ISceneNode* bb = build(0, 0);
    ASSERT_NE(nullptr, dynamic_cast<CBillboardSceneNode*>(bb));
    // The expected Z is the camera position scaled to length one, since the billboard stands at
    // the origin: (0,0,-4) gives (0,0,-1).
    const struct {
        core::vector3d<f32> camera, z, y;
    } cases[] = {
        {{0, 0, 10}, {0, 0, 1}, {0, 1, 0}},
        {{10, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -4}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        look(c.camera);
        // Moving the camera does not turn the billboard by itself; its transformation is worked
        // out anew in this call.
        bb->updateAbsolutePosition(false);
        expectNear(c.z, axis(bb, 2), "local Z toward the camera");
        expectNear(c.y, axis(bb, 1), "local Y follows the camera's up");
    }
}

TEST_F(BillboardTest, TurningAboutTheSecondAxisKeepsTheNodeUpright)
{
    scene::ISceneNode* bb = build(2, 0);
    ASSERT_NE(nullptr, bb);
    // The camera's height is dropped before the direction is normalised: (10,-50,0) becomes
    // (10,0,0) and then (1,0,0).
    const struct {
        core::vector3d<f32> camera, z;
    } cases[] = {
        {{10, 5, 0}, {1, 0, 0}},
        {{10, -50, 0}, {1, 0, 0}},
        {{0, 30, 10}, {0, 0, 1}},
        {{0, 0.001f, 7}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        look(c.camera);
        bb->updateAbsolutePosition(false);
        expectNear({0, 1, 0}, axis(bb, 1), "upright whatever the camera height");
        expectNear(c.z, axis(bb, 2), "turned about Y toward the camera");
        // A division by a zero length would leave NaN or infinity in the matrix, so all 16
        // elements are checked.
        for (int k = 0; k < 16; ++k)
            EXPECT_TRUE(std::isfinite(bb->getAbsoluteTransformation()[k])) << k;
    }
}

TEST_F(BillboardTest, ViewPlaneFacingUsesTheCameraAxes)
{
    // The parent sits at x = 3 to separate the two ways of facing. Toward the camera's position, Z
    // would be about (0.57, 0, 0.82); along the view axis it is about (0.71, 0, 0.71).
    scene::ISceneNode* bb = build(0, 2, 3);
    ASSERT_NE(nullptr, bb);
    look({10, 0, 10});
    bb->updateAbsolutePosition(false);
    const core::CMatrix4<f32>& v = Camera->getViewMatrix();
    // Elements 2, 6 and 10 are the third column of the view matrix, the viewing axis in world
    // space. Negated, it points back at the viewer.
    expectNear(core::vector3d<f32>(-v[2], -v[6], -v[10]), axis(bb, 2), "out of the view plane");
    expectNear(core::vector3d<f32>(3, 0, 0), bb->getAbsoluteTransformation().getTranslation(), "at the parent's position");
}

TEST_F(BillboardTest, WithoutACameraTheTransformationIsKept)
{
    scene::ISceneNode* bb = build(0, 0, 2);
    ASSERT_NE(nullptr, bb);
    Device->getSceneManager()->setActiveCamera(nullptr);
    // A copy, not a reference, because the comparison below needs the old values. The parent then
    // moves to (9,9,9), and without a camera the billboard does not follow even that.
    const core::CMatrix4<f32> before = bb->getAbsoluteTransformation();
    bb->getParent()->setPosition(core::vector3d<f32>(9, 9, 9));
    bb->getParent()->updateAbsolutePosition(true);
    EXPECT_EQ(before, bb->getAbsoluteTransformation());
}

} // namespace
