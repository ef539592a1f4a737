// The background loads the sample stage from the bundle's files through the
// game's engine device on a GL ES context: scene, sky, light, collision,
// then segments and light maps, and lets it all go again.

#include "CBackGround.h"

#include "CActor_HeroCart.h"
#include "CActorsManager.h"
#include "CFakeShadowSceneNode.h"
#include "CTavrixPhysics.h"
#include "CZozDevice.h"
#include "ECullingTypes.h"
#include "GLTestContext.h"
#include "IFileSystem.h"
#include "ILightSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "SampleStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zoz;
using L = fixtures::SampleStageLayout;

namespace {

// Each test gets its own temporary directory holding the sample stage's files, written after the
// GL context is set up and deleted before that context is torn down.
class BackGroundLoad : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        char pattern[] = "/tmp/thorsk-stage-XXXXXX";
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array, and dir
        // is copied from it only once the call has succeeded.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        for (const auto& [name, bytes] : fixtures::sampleStage()) {
            const std::filesystem::path path = std::filesystem::path(dir) / name;
            // An ofstream does not create missing folders, so the file's parent directory has to
            // exist before it is opened.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        GLTest::TearDown();
    }
    std::string dir;
};

// Compares pointers among the root's direct children; a node deeper in the tree counts as absent.
bool isChildOfRoot(scene::ISceneManager* smgr, scene::ISceneNode* node)
{
    for (scene::ISceneNode* child : smgr->getRootSceneNode()->getChildren())
        if (child == node)
            return true;
    return false;
}

TEST_F(BackGroundLoad, SampleStageLoadsPreparesAndReleases)
{
    // Declared before the background so that it is destroyed after it; the static getters below
    // are called while it lives.
    CZozDevice holder;
    scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    ASSERT_NE(nullptr, smgr);
    CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.c_str());

    CBackGround bg;
    // The return value is 0 for a missing stage as well (see MissingStageLeavesAnEmptyWorld), so
    // the pointer checks below are what show that the stage loaded.
    EXPECT_EQ(0, bg.LoadBackGroundFromGameObjectManager(L::STAGE));
    ASSERT_NE(nullptr, bg.m_pSceneNode);
    ASSERT_NE(nullptr, bg.m_pSkyNode);
    EXPECT_TRUE(isChildOfRoot(smgr, bg.m_pSceneNode));
    EXPECT_TRUE(isChildOfRoot(smgr, bg.m_pSkyNode));
    ASSERT_NE(nullptr, bg.m_pLightNode);
    const video::SLight& light = bg.m_pLightNode->getLightData();
    EXPECT_FLOAT_EQ(500.0f, light.Radius);
    EXPECT_EQ(video::ELT_DIRECTIONAL, light.Type);
    EXPECT_FLOAT_EQ(0.9f, light.DiffuseColor.g);
    EXPECT_FLOAT_EQ(1.0f, light.SpecularColor.r);
    EXPECT_FLOAT_EQ(0.0f, light.SpecularColor.g);
    ASSERT_NE(nullptr, bg.m_pPhysics);
    EXPECT_EQ(2u, bg.m_pPhysics->m_MeshList.size());

    bg.InitializeAll();
    int segments = 0;
    for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next, ++segments)
        EXPECT_FALSE(s->node->isVisible()); // shown only when the camera's route needs it
    EXPECT_EQ(L::SEGMENTS, segments);
    // Stage 0 gives every segment below 6 the first light map.
    ASSERT_NE(nullptr, bg.m_pLightMaps[0]);
    // In stage 0, slot 1 serves segments from 6 on, and it stays empty here.
    EXPECT_EQ(nullptr, bg.m_pLightMaps[1]);
    // The named node is the starting point; FindMeshNode leads from it to the node whose materials
    // are checked.
    scene::ISceneNode* ground =
        CBackGround::FindMeshNode(smgr->getRootSceneNode()->getSceneNodeFromName("ground-node-0"));
    ASSERT_NE(nullptr, ground);
    ASSERT_LT(0u, ground->getMaterialCount());
    EXPECT_EQ(video::EMT_LIGHTMAP_LIGHTING, ground->getMaterial(0).getMaterialType());
    // The light map sits in the material's second texture layer, index 1, and must be the very
    // texture held in slot 0.
    EXPECT_EQ(bg.m_pLightMaps[0], ground->getMaterial(0).getTexture(1));
    EXPECT_FALSE(ground->getMaterial(0).getFlag(video::EMF_LIGHTING));
    EXPECT_TRUE(ground->getMaterial(0).getFlag(video::EMF_BACK_FACE_CULLING));

    scene::ISceneNode* stage = bg.m_pSceneNode;
    // The extra reference keeps the node alive through ReleaseBackGround, so the search below
    // compares the address of a live object; the drop at the end gives it back.
    stage->grab();
    bg.ReleaseBackGround();
    EXPECT_FALSE(isChildOfRoot(smgr, stage));
    EXPECT_EQ(nullptr, bg.m_pSceneNode);
    EXPECT_EQ(nullptr, bg.m_pPhysics);
    EXPECT_EQ(nullptr, bg.m_pSegments);
    stage->drop();
}

TEST_F(BackGroundLoad, TheCartHerosPlanarShadowIsNeverCulled)
{
    CZozDevice holder;
    scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    ASSERT_NE(nullptr, smgr);
    CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.c_str());
    // The stage's own nodes get frustum culling; the cart's shadow, also
    // under the root, keeps none. The plain hero has no such node.
    struct Case {
        const char* name;
        bool cart;
    };
    // Both heroes are built in every case; what differs is which one, if any, the actors manager
    // points to.
    for (const Case c : {Case{"cart hero", true}, Case{"plain hero", false}, Case{"no hero", false}}) {
        SCOPED_TRACE(c.name);
        CActor_HeroCart cart;
        CActor_Hero plain;
        CActorsManager actors;
        if (c.cart) {
            // The shadow node has to exist before the stage loads, so that the culling pass over
            // the root's tree can meet it.
            cart.InitShadow();
            ASSERT_NE(nullptr, cart.fakeShadow);
            actors.m_pHero = &cart;
        } else if (std::string(c.name) == "plain hero") {
            actors.m_pHero = &plain;
        }
        CBackGround bg;
        // Set before loading, since the background reaches the hero, and so the shadow to leave
        // alone, through this manager.
        bg.m_pActorsManager = &actors;
        ASSERT_EQ(0, bg.LoadBackGroundFromGameObjectManager(L::STAGE));
        bg.InitializeAll();
        EXPECT_EQ(scene::EAC_FRUSTUM_BOX, bg.m_pSceneNode->getAutomaticCulling());
        if (c.cart) {
            EXPECT_EQ(scene::EAC_OFF, cart.fakeShadow->getAutomaticCulling());
        }
        EXPECT_EQ(nullptr, plain.fakeShadow);
        bg.ReleaseBackGround();
        // The hero is a local of this loop, so the manager lets go of it before the locals are
        // destroyed.
        actors.m_pHero = nullptr;
    }
}

TEST_F(BackGroundLoad, MissingStageLeavesAnEmptyWorld)
{
    CZozDevice holder;
    CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.c_str());
    CBackGround bg;
    // A missing stage is not reported as an error: the result is still 0, and the null pointers
    // are the sign that nothing was loaded.
    EXPECT_EQ(0, bg.LoadBackGroundFromGameObjectManager(9));
    EXPECT_EQ(nullptr, bg.m_pSceneNode);
    EXPECT_EQ(nullptr, bg.m_pSkyNode);
    EXPECT_EQ(nullptr, bg.m_pPhysics);
    // InitializeAll, and Update below, must cope with null scene, sky and collision pointers.
    bg.InitializeAll();
    EXPECT_EQ(nullptr, bg.m_pSegments);
    bg.Update();
}

} // namespace
