// The sample companion's and cart's figures and clips through the game's
// Collada factory.

#include "CActor_HeroCart.h"
#include "CActor_HeroMulrow.h"
#include "CColladaDatabase.h"
#include "CColladaSkinnedMesh.h"
#include "CRootSceneNode.h"
#include "CZozDevice.h"
#include "IFileSystem.h"
#include "GLTestContext.h"
#include "ISceneNode.h"
#include "IColladaSceneNodeAnimator.h"
#include "ITimelineController.h"
#include "MCColladaFactory.h"
#include "SampleMount.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace zoz;

namespace {

// Gives each test a directory of its own holding the sample models and animations under the
// relative names the actors ask for, such as Actors/Mulrow/0.bdae. A test either hands full paths
// to the Collada database, or makes dir the working directory and lets the actor find its files by
// itself.
class MountFigureTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        before = std::filesystem::current_path();
        // The process id keeps test processes that run side by side out of each other's files.
        // TearDown removes the directory, so the next test in this process starts from an empty
        // one.
        dir = std::filesystem::temp_directory_path() / ("thorsk-mount-" + std::to_string(::getpid()));
        std::map<std::string, std::string> files = fixtures::sampleMulrowModel();
        // map::merge leaves out a name that is already present, so for a duplicate name the set
        // added first would win.
        files.merge(fixtures::sampleMulrowAnimations());
        files.merge(fixtures::sampleCartModels());
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = dir / name;
            std::filesystem::create_directories(path.parent_path());
            // The temporary stream closes at the end of the statement, so each file is complete
            // before a test opens it.
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
    }
    void TearDown() override
    {
        // Tests work inside dir: leave it before it goes.
        std::error_code ec;
        // The error_code overloads report a failure without throwing, so GLTest::TearDown still
        // runs when the directory can't be left or removed.
        std::filesystem::current_path(before, ec);
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    /// The scene of a file, checked to hold one skinned mesh; null on failure.
    scene::ISceneNode* skinnedScene(const std::string& name, bool withAnimator)
    {
        // EXPECT is used because a fatal ASSERT can't stand in a function that returns a value. A
        // wrong mesh count fails the test but still hands the root to the caller, who has to drop
        // it.
        scene::ISceneNode* root = collada::CColladaDatabase::constructScene(path(name).c_str(), withAnimator, &factory);
        EXPECT_NE(nullptr, root);
        collada::CRootSceneNode* scene = dynamic_cast<collada::CRootSceneNode*>(root);
        EXPECT_NE(nullptr, scene);
        if (scene) {
            EXPECT_EQ(1u, scene->SkinnedMeshes.size());
        }
        return root;
    }

    /// The timeline of the scene's first animator, as the cart takes it.
    static scene::ITimelineController* firstTimeline(scene::ISceneNode* root)
    {
        // begin() of an empty list must not be dereferenced, so a scene without animators gives
        // null, which the callers assert on.
        if (root->getAnimators().empty())
            return nullptr;
        // The cast is not checked at run time: it relies on the scene's animators being Collada
        // ones. Callers use the timeline before they drop the scene and don't drop it separately.
        return static_cast<collada::ISceneNodeAnimator*>(*root->getAnimators().begin())->getTimelineCtrl();
    }

    std::filesystem::path before; // the working directory before the test
    std::filesystem::path dir;
    collada::MCColladaFactory factory;
};

TEST_F(MountFigureTest, TheCompanionIsOneSkinnedMeshThatBendsHalfWayUp)
{
    CZozDevice holder;
    scene::ISceneNode* root = skinnedScene("Actors/mulrow_skin.bdae", false);
    ASSERT_NE(nullptr, root);
    scene::ISceneNode* neck = root->getSceneNodeFromName("Bip01_Neck");
    ASSERT_NE(nullptr, neck);
    EXPECT_NE(nullptr, root->getSceneNodeFromName("Bip01"));
    // The tolerance accepts heights from 249.5 to 250.5. The neck is read through the scene, so
    // this has to come before the drop below.
    EXPECT_NEAR(250.0f, neck->getAbsolutePosition().Y, 0.5f);
    root->drop();
}

TEST_F(MountFigureTest, EveryAnimationTheCompanionPlaysHasItsFileAndOneClip)
{
    // The ids of the companion's table that its states play: stand, idle
    // breaks, run, swerves, jump, falls, land, hurt, slide start, end and
    // loop, the second and third spring jump, death.
    const int played[] = {0, 1, 2, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 23, 24, 25};
    CZozDevice holder;
    for (int id : played) {
        SCOPED_TRACE(id);
        collada::ISceneNodeAnimator* animator = collada::CColladaDatabase::constructAnimator(
            path("Actors/Mulrow/" + std::to_string(id) + ".bdae").c_str(), &factory);
        ASSERT_NE(nullptr, animator);
        scene::ITimelineController* clip = animator->getTimelineCtrl();
        ASSERT_NE(nullptr, clip);
        // The companion has one file per animation: the id picks the file, and its single clip 0
        // runs from 0 to 800.
        EXPECT_EQ(1, clip->getClipCount());
        EXPECT_EQ(0, clip->getClipStart(0));
        EXPECT_EQ(800, clip->getClipEnd(0));
        animator->drop();
    }
}

TEST_F(MountFigureTest, TheCartCarriesItsClipsAndTheSeatsOfItsRiders)
{
    CZozDevice holder;
    scene::ISceneNode* cart = skinnedScene("Actors/mulrow_cart_anim.bdae", true);
    ASSERT_NE(nullptr, cart);
    for (const char* seat : {"thorsk01", "elvaria01", "cat01"})
        EXPECT_NE(nullptr, cart->getSceneNodeFromName(seat)) << seat;
    scene::ITimelineController* timeline = firstTimeline(cart);
    ASSERT_NE(nullptr, timeline);
    // The count is asserted first because the loop below uses animation ids directly as clip
    // indices, up to 15.
    ASSERT_EQ(fixtures::SAMPLE_CART_CLIPS, timeline->getClipCount());
    // The cart selects its clips by animation id: rolling 0, jump 7, falls
    // 8 and 9, landing 10, hurt 11, slide 12, death 14, standing 15.
    for (int id : {0, 7, 8, 9, 10, 11, 12, 14, 15}) {
        SCOPED_TRACE(id);
        // Unlike the companion, the cart keeps its clips in one timeline, so choosing an animation
        // means moving that timeline to another range rather than opening another file.
        timeline->setClip(id);
        EXPECT_EQ(fixtures::sampleMountClip(id).start, timeline->getCurrentClipStart());
        EXPECT_EQ(fixtures::sampleMountClip(id).end, timeline->getCurrentClipEnd());
    }
    cart->drop();
}

TEST_F(MountFigureTest, EachRiderHasTheClipsTheCartGivesItsRiders)
{
    CZozDevice holder;
    for (const char* name : {"Actors/mulrow_cart_anim_thorsk.bdae", "Actors/mulrow_cart_anim_elvaria.bdae",
                             "Actors/mulrow_cart_anim_mao.bdae"}) {
        SCOPED_TRACE(name);
        scene::ISceneNode* rider = skinnedScene(name, true);
        ASSERT_NE(nullptr, rider);
        EXPECT_NE(nullptr, rider->getSceneNodeFromName("Bip01_Spine"));
        scene::ITimelineController* timeline = firstTimeline(rider);
        ASSERT_NE(nullptr, timeline);
        ASSERT_EQ(fixtures::SAMPLE_CART_RIDER_CLIPS, timeline->getClipCount());
        // Riding, boost, leans, top of a jump, fall, landing, hurt.
        for (int clip : {0, 1, 2, 3, 5, 6, 7, 9}) {
            timeline->setClip(clip);
            EXPECT_EQ(fixtures::sampleMountClip(clip).start, timeline->getCurrentClipStart()) << clip;
            // A clip whose end equals its start would pass the check above but show no movement,
            // so the length has to be positive as well.
            EXPECT_GT(timeline->getCurrentClipLength(), 0) << clip;
        }
        rider->drop();
    }
}

TEST_F(MountFigureTest, TheCompanionAttachesEachOfItsAnimationsFromTheSampleFiles)
{
    // Locals are destroyed in reverse order, so the device declared here outlives the companion
    // declared below it.
    CZozDevice holder;
    // The companion's animation files are opened by relative name, so dir has to be the working
    // directory before the first clip is played.
    CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.string().c_str());
    CActor_HeroMulrow mulrow;
    mulrow.m_pSceneNode = collada::CColladaDatabase::constructScene("Actors/mulrow_skin.bdae", false, &factory);
    ASSERT_NE(nullptr, mulrow.m_pSceneNode);
    mulrow.m_nCurAnimation = -1; // no clip yet, as after its set-up
    const struct {
        int id;
        bool loop;
    } plays[] = {{0, true}, {1, false}, {2, false}, {4, true}, {9, true}, {10, true}, {11, false}, {12, true},
                 {13, false}, {14, false}, {15, false}, {16, false}, {17, false}, {20, true}, {23, true},
                 {24, true}, {25, false}};
    for (const auto& p : plays) {
        SCOPED_TRACE(p.id);
        mulrow.SetCurrentAnimation(p.id, p.loop);
        EXPECT_EQ(p.id, mulrow.m_nCurAnimation);
        ASSERT_NE(nullptr, mulrow.m_pTimeline);
        // The controller in the table entry and the timeline in use must be the same object, which
        // shows that the clip came from the entry of this id.
        EXPECT_EQ(mulrow.animTable[p.id].controller, mulrow.m_pTimeline);
        EXPECT_EQ(800, mulrow.m_pTimeline->getCurrentClipLength());
        // Only the clip playing is attached to the figure.
        EXPECT_EQ(1u, mulrow.m_pSceneNode->getAnimators().size());
    }
}

TEST_F(MountFigureTest, TheCompanionSetsUpFromTheSampleFilesWithItsLightBurstLooping)
{
    CZozDevice holder;
    CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.string().c_str());
    CActor_HeroMulrow mulrow;
    mulrow.m_pProperties = new int[8]{100, 100, 0, 0, 0, 0, 7, 0}; // owned by the companion
    // Has to match the length of the array above. Both are set before Initialize, as is the frame
    // time.
    mulrow.m_nPropertyCount = 8;
    mulrow.m_fFrameTime = 66.6667f;
    mulrow.Initialize();
    ASSERT_NE(nullptr, mulrow.m_pSceneNode);
    EXPECT_EQ(0, mulrow.m_nCurAnimation);
    ASSERT_NE(nullptr, mulrow.m_pTimeline);
    EXPECT_TRUE(mulrow.m_pTimeline->getLoop());
    ASSERT_NE(nullptr, mulrow.lightNode);
    // The burst is loaded and looping from the start but hidden, so showing it later needs no
    // loading.
    EXPECT_FALSE(mulrow.lightNode->isVisible());
    EXPECT_FLOAT_EQ(13.0f, mulrow.lightNode->getScale().X);
    ASSERT_NE(nullptr, mulrow.lightController);
    EXPECT_EQ(0, mulrow.lightController->getCurrentClipIndex());
    EXPECT_EQ(800, mulrow.lightController->getCurrentClipEnd());
    EXPECT_TRUE(mulrow.lightController->getLoop());
}

TEST_F(MountFigureTest, TheCartSeatsItsThreeRidersAndPlaysItsClips)
{
    CZozDevice holder;
    CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.string().c_str());
    CActor_HeroCart cart;
    cart.m_pProperties = new int[8]{100, 100, 0, 0, 0, 0, 7, 0}; // owned by the cart
    cart.m_nPropertyCount = 8;
    cart.m_fFrameTime = 66.6667f;
    cart.Initialize();
    ASSERT_NE(nullptr, cart.m_pSceneNode);
    ASSERT_NE(nullptr, cart.m_pTimeline);
    // The order must match that of cart.riders, since one index is used for both.
    const char* seats[] = {"thorsk01", "elvaria01", "cat01"};
    for (int i = 0; i < CActor_HeroCart::RIDER_COUNT; ++i) {
        SCOPED_TRACE(seats[i]);
        ASSERT_NE(nullptr, cart.riders[i].node);
        ASSERT_NE(nullptr, cart.riders[i].controller);
        // With the seat node as its parent, a rider follows the seat through the cart's animation.
        EXPECT_EQ(cart.m_pSceneNode->getSceneNodeFromName(seats[i]), cart.riders[i].node->getParent());
    }
    for (int id : {15, 7, 12, 0}) {
        SCOPED_TRACE(id);
        // Standing (15) and rolling (0) loop; the jump (7) and the slide (12) are played once.
        cart.SetCurrentAnimation(id, id == 0 || id == 15);
        EXPECT_EQ(fixtures::sampleMountClip(id).start, cart.m_pTimeline->getCurrentClipStart());
    }
    // One call has to move all riders to the clip. Clip 0 comes last, so going back to a looping
    // clip after the single play of 9 is covered too.
    for (int clip : {1, 9, 0}) {
        cart.SetCurrentAnimation_Part(clip, clip != 9);
        for (const auto& rider : cart.riders)
            EXPECT_EQ(fixtures::sampleMountClip(clip).start, rider.controller->getCurrentClipStart()) << clip;
    }
}

} // namespace
