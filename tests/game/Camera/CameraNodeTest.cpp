// The camera's scene nodes on the game's engine device: the stage camera
// becomes the active one with the game's lens, the debug camera waits, and
// clearing the scene between stages leaves the camera able to place its node.

#include "CGameCamera.h"

#include "CZozDevice.h"
#include "GLTestContext.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"

#include <gtest/gtest.h>

using namespace zoz;
using core::vector3df;

namespace {

class CameraNode : public testsupport::GLTest {};

TEST_F(CameraNode, StageCameraIsActiveAndSurvivesAClearedScene)
{
    CZozDevice holder;
    scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    ASSERT_NE(nullptr, smgr);
    scene::ICameraSceneNode* before = smgr->addCameraSceneNode(nullptr, vector3df(1, 2, 3), vector3df(0, 0, 0));
    {
        CGameCamera camera;
        ASSERT_NE(nullptr, camera.m_pDebugCamera);
        EXPECT_EQ(before, smgr->getActiveCamera());

        camera.AddCameraSceneNode();
        scene::ICameraSceneNode* node = camera.m_pCameraNode;
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(node, smgr->getActiveCamera());
        EXPECT_FLOAT_EQ(3.14159265f / 4, node->getFOV());
        EXPECT_FLOAT_EQ(10.0f, node->getNearValue());
        EXPECT_FLOAT_EQ(60000.0f, node->getFarValue());
        EXPECT_EQ(vector3df(0, 400, -1000), node->getPosition());

        camera.SetCameraCinematicPos(vector3df(5, 6, 7));
        camera.SetCameraCinematicLookAt(vector3df(0, 6, 0));
        camera.SetCameraCinematicFov(60);
        EXPECT_EQ(vector3df(5, 6, 7), node->getPosition());
        EXPECT_EQ(vector3df(0, 6, 0), node->getTarget());
        EXPECT_NEAR(3.14159265f / 3, node->getFOV(), 1e-6f);

        // The stage's scene is cleared between two plays; the camera keeps
        // its node until the next stage makes a new one.
        smgr->getRootSceneNode()->removeAll();
        camera.SetCameraCinematicPos(vector3df(8, 9, 10));
        EXPECT_EQ(vector3df(8, 9, 10), node->getPosition());
        camera.AddCameraSceneNode();
        EXPECT_NE(nullptr, camera.m_pCameraNode);
        EXPECT_EQ(camera.m_pCameraNode, smgr->getActiveCamera());
    }
}

} // namespace
