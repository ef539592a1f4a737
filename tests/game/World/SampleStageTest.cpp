// The sample bundle's stage through the world's own readers: its collision
// answers the moves it was built for, its scene splits into segments that
// the camera's route clips, and the camera walks its route to the checkpoint.

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CFileSystem.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "CTavrixPhysics.h"
#include "IReadFile.h"
#include "SampleStage.h"
#include "zoz.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace zoz;
using core::vector3df;
using L = fixtures::SampleStageLayout;

namespace {

const std::string kDir = "Stage/Stage0/";

class SampleStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = fixtures::sampleStage();
        device = createDevice(video::EDT_NULL, core::dimension2d<s32>(480, 320), 16);
        ASSERT_NE(nullptr, device);
        fs = device->getFileSystem();
        smgr = device->getSceneManager();

        const std::string& phy = files[kDir + "Stage.PHY"];
        bg.m_pPhysics = new CTavrixPhysics(&bg);
        ASSERT_EQ(0, bg.m_pPhysics->LoadPhysicsFromMemory((const unsigned char*)phy.data(), phy.size(), 0, 0));
    }
    void TearDown() override
    {
        // The background goes first because it holds nodes of the device's scene manager. The
        // device may be null here, since TearDown also runs after a failed assertion in SetUp.
        bg.ReleaseBackGround();
        if (device)
            device->drop();
    }
    // Serves the file from the map's own bytes; the false argument leaves them with the map when
    // the file is dropped. The tests add the returned node to the root themselves.
    scene::ISceneNode* LoadScene(const std::string& name)
    {
        std::string& bytes = files[kDir + name];
        io::IReadFile* file = fs->createMemoryReadFile(bytes.data(), (s32)bytes.size(), (kDir + name).c_str(), false);
        scene::ISceneNode* node = smgr->loadColladaScene(file);
        file->drop();
        return node;
    }
    /// Moves from `from` by `by` on the ground.
    vector3df Move(vector3df from, vector3df by, int* result = nullptr)
    {
        int kind = 0;
        vector3df normal;
        // MoveWithSpeed advances from in place. It is a by-value copy, so the caller's vector is
        // unchanged and the end position is the return value.
        const int r = bg.MoveWithSpeed(from, by, nullptr, 1, nullptr, &kind, &normal);
        if (result)
            *result = r;
        return from;
    }

    std::map<std::string, std::string> files;
    VudoredeDevice* device = nullptr;
    io::IFileSystem* fs = nullptr;
    scene::ISceneManager* smgr = nullptr;
    CBackGround bg;
};

TEST_F(SampleStage, CollisionAnswersTheStagesFeatures)
{
    struct Case {
        const char* what;
        vector3df from, by, to;
    };
    // With the factor of 1.5, a rise of 12 fits a move of 10 but 16 does not, and the blocked move
    // leaves the position as it was; a move of 20 allows 30. The slope rises 1 in 5, so 10 along X
    // adds 2. The wall stops the move 0.5 short.
    const Case cases[] = {
        {"flat floor", {0, 0, 0}, {20, 0, 0}, {20, 0, 0}},
        // A move may rise 1.5 times its length: 15 for a move of 10.
        {"step of 12 climbed", {L::STEP12_X - 5, 0, 0}, {10, 0, 0}, {L::STEP12_X + 5, 12, 0}},
        {"step of 16 blocks", {L::STEP16_X - 5, 12, 0}, {10, 0, 0}, {L::STEP16_X - 5, 12, 0}},
        {"step of 16 climbed by a longer move", {L::STEP16_X - 10, 12, 0}, {20, 0, 0}, {L::STEP16_X + 10, 28, 0}},
        {"off the ledge to the floor", {L::LEDGE_X - 10, 28, 0}, {20, 0, 0}, {L::LEDGE_X + 10, 0, 0}},
        {"up the slope", {L::SLOPE_X0 + 500, 100, 0}, {10, 0, 0}, {L::SLOPE_X0 + 510, 102, 0}},
        {"stopped at the wall", {0, 0, L::WALL_Z - 10}, {0, 0, 20}, {0, 0, L::WALL_Z - 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vector3df got = Move(c.from, c.by);
        EXPECT_NEAR(c.to.X, got.X, 0.01f);
        EXPECT_NEAR(c.to.Y, got.Y, 0.01f);
        EXPECT_NEAR(c.to.Z, got.Z, 0.01f);
    }
    // The box stands on the floor between the route and the wall side.
    _TavrixIntersect_Info info;
    float h = 0;
    ASSERT_TRUE(bg.GetHeightWithActor(L::BOX_X, L::BOX_Z, 1000, &h, nullptr, 2, &info));
    EXPECT_FLOAT_EQ((float)(L::BOX_Y + L::BOX_HALF_Y), h);
}

TEST_F(SampleStage, SceneSegmentsAndSkyLoad)
{
    scene::ISceneNode* stage = LoadScene("scene.bdae");
    scene::ISceneNode* sky = LoadScene("skybox.bdae");
    ASSERT_NE(nullptr, stage);
    ASSERT_NE(nullptr, sky);
    smgr->getRootSceneNode()->addChild(stage);
    smgr->getRootSceneNode()->addChild(sky);
    bg.m_pSceneManager = smgr;
    bg.m_pSceneNode = stage;
    bg.m_pSkyNode = sky;
    // The pass starts at the root, so both scenes are attached before it, and the segment list is
    // built from the hierarchy it leaves.
    bg.OptimizeHierarchy(smgr->getRootSceneNode(), 0, 0);
    bg.SetupBGSegmentList();
    int n = 0;
    // The cast comes before the division, which keeps a fractional width. Segment n is centred
    // half a width past its left edge, so segment 0 is expected at FLOOR_X0 + width / 2.
    const float width = (float)(L::FLOOR_X1 - L::FLOOR_X0) / L::SEGMENTS;
    for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next, ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(n, s->index);
        // The segment's first mesh is its ground piece.
        EXPECT_NEAR(L::FLOOR_X0 + width * (n + 0.5f), s->centre.X, 0.5f);
        EXPECT_NEAR(0.0f, s->centre.Z, 0.5f);
    }
    // Also catches an empty list, for which the loop above checks nothing.
    EXPECT_EQ(L::SEGMENTS, n);
}

TEST_F(SampleStage, CameraWalksTheRouteToTheCheckpoint)
{
    CAIManager ai;
    ai.m_pActorsManager = new CActorsManager;
    ai.InitializeAIManagerByStep();
    const std::string& lev = files[kDir + "Design.lev"];
    ASSERT_TRUE(ai.m_pGameObjectManager->LoadFromMemory((const unsigned char*)lev.data(), lev.size(), "Design.lev"));
    CGameCamera& camera = *ai.m_pGameCamera;
    camera.Initialize();
    // The routes come from the level's objects, so the level has to be loaded before this call.
    camera.LoadWP();
    ASSERT_EQ(L::ROUTE_NODES, camera.m_Routes[0].count);
    EXPECT_EQ(1, camera.GetCameraWayPointByIndex(L::CHECKPOINT_NODE)->checkpoint);

    // Segments from the loaded scene, linked to the route.
    scene::ISceneNode* stage = LoadScene("scene.bdae");
    smgr->getRootSceneNode()->addChild(stage);
    bg.m_pSceneManager = smgr;
    bg.m_pSceneNode = stage;
    bg.m_pGameCamera = &camera;
    // Background and camera are linked both ways before the segment list is built, because
    // building it also sets the segment pointers of the route's nodes.
    camera.m_pBackGround = &bg;
    bg.SetupBGSegmentList();
    EXPECT_EQ(bg.m_pSegments, camera.GetCameraWayPointByIndex(0)->bgSegment);

    CActor_Hero* hero = new CActor_Hero;
    ai.m_pActorsManager->m_pHero = hero;
    hero->m_nType = 1;
    hero->m_fFrameTime = 66.6667f;
    camera.SetTargetActor(hero);
    EXPECT_EQ(16384, hero->m_nRotY); // facing along the route, +x
    hero->speed = 40;
    vector3df p(0, 0, 0);
    int frames = 0;
    // The frame limit makes a stuck hero fail at the checkpoint check below instead of looping
    // forever; 400 frames of 40 units cover about 16000 units.
    while (camera.m_nLastCheckpoint != L::CHECKPOINT_NODE && frames < 400) {
        hero->m_vPrevPosition = hero->m_vPosition;
        p = Move(p, vector3df(40, 0, 0));
        // The hero still has last frame's position here. A free move gains 40 in X, so a gain
        // under 1 means the move was held.
        if (p.X < hero->m_vPosition.X + 1) // held by a step: climb over it
            p = vector3df(p.X + 40, p.Y + 16, p.Z);
        hero->m_vPosition = hero->groundPoint = hero->curPosition = p;
        // The camera moves first so that the clipping works from this frame's camera.
        camera.UpdateCamera();
        bg.UpdateForCameraClip();
        ++frames;
    }
    EXPECT_EQ(L::CHECKPOINT_NODE, camera.m_nLastCheckpoint);
    EXPECT_GT(p.X, (float)(L::CHECKPOINT_NODE * L::ROUTE_STEP));
    // The camera looks along the route from behind the hero.
    EXPECT_LT(camera.m_vPosition.X, p.X);
    // The segment under the hero is drawn.
    EXPECT_TRUE(bg.m_pSegments->next->node->isVisible());
    // The manager and its camera are locals, destroyed before TearDown releases the background, so
    // the links to the deleted hero and to the background are cut first.
    delete hero;
    ai.m_pActorsManager->m_pHero = nullptr;
    camera.m_pBackGround = nullptr;
}

} // namespace
