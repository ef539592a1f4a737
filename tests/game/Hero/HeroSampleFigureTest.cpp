// The sample hero's figure and animations through the game's Collada factory.

#include "CColladaDatabase.h"
#include "CColladaSkinnedMesh.h"
#include "CRootSceneNode.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "ISceneNode.h"
#include "IColladaSceneNodeAnimator.h"
#include "ITimelineController.h"
#include "MCColladaFactory.h"
#include "SampleHero.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace zoz;

namespace {

// Checks the sample files themselves against what the hero's code needs: the model's named nodes,
// one clip for each animation id, and attack clips long enough for their attack boxes. The fixture
// writes the model and the animations under a temporary folder named after the process id, and the
// tests hand full paths to the Collada database, so the working directory stays as it is. What the
// database constructs is dropped by the test that asked for it.
class HeroSampleFigureTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("thorsk-hero-" + std::to_string(::getpid()));
        std::map<std::string, std::string> files = fixtures::sampleHeroModel();
        // Moves the entries over without copying them. A name found in both maps would keep the
        // model's bytes.
        files.merge(fixtures::sampleHeroAnimations());
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = dir / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }
    std::string animation(int id) const
    {
        // Returned by value: callers take c_str() inside the call that uses it, so the text lives
        // until that call returns.
        return (dir / ("Actors/Thorsk/thorsk_anim_" + std::to_string(id) + ".bdae")).string();
    }

    std::filesystem::path dir;
};

TEST_F(HeroSampleFigureTest, TheModelIsOneSkinnedMeshWithTheNodesTheHeroLooksUp)
{
    // Comes before anything is constructed and is destroyed last, after the scene has been
    // dropped.
    CZozDevice holder;
    collada::MCColladaFactory factory;
    const std::string model = (dir / "Actors/thorsk_skin.bdae").string();
    scene::ISceneNode* root = collada::CColladaDatabase::constructScene(model.c_str(), true, &factory);
    ASSERT_NE(nullptr, root);
    // The list of skinned meshes is reached through this type, so a root of another kind must stop
    // the test here.
    collada::CRootSceneNode* scene = dynamic_cast<collada::CRootSceneNode*>(root);
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(1u, scene->SkinnedMeshes.size());
    for (const char* name : {"Bip01", "Bip01_Spine", "Bip01_R_Hand", "Trace_R", "Trace_L"})
        EXPECT_NE(nullptr, root->getSceneNodeFromName(name)) << name;
    // The spine bends half way up; the fists lie in front of the hands.
    scene::ISceneNode* spine = root->getSceneNodeFromName("Bip01_Spine");
    scene::ISceneNode* fist = root->getSceneNodeFromName("Trace_R");
    scene::ISceneNode* hand = root->getSceneNodeFromName("Bip01_R_Hand");
    ASSERT_TRUE(spine && fist && hand);
    EXPECT_NEAR(fixtures::SAMPLE_HERO_HEIGHT / 2, spine->getAbsolutePosition().Y, 0.5f);
    EXPECT_GT(fist->getAbsolutePosition().Z, hand->getAbsolutePosition().Z);
    root->drop();
}

TEST_F(HeroSampleFigureTest, EveryAnimationIdHasOneClipWhereTheHeroExpectsIt)
{
    CZozDevice holder;
    collada::MCColladaFactory factory;
    for (int id = 0; id < fixtures::SAMPLE_HERO_ANIMATIONS; ++id) {
        SCOPED_TRACE(id);
        collada::ISceneNodeAnimator* animator =
            collada::CColladaDatabase::constructAnimator(animation(id).c_str(), &factory);
        ASSERT_NE(nullptr, animator);
        scene::ITimelineController* clip = animator->getTimelineCtrl();
        ASSERT_NE(nullptr, clip);
        // With a single clip, index 0 is the right one for every id, and the reads of clip 0 below
        // rely on it.
        EXPECT_EQ(1, clip->getClipCount());
        // Start and end are times on a common timeline, not counted from zero for each file. Clip
        // 4, for one, has to include 6266 ms.
        EXPECT_EQ(fixtures::sampleHeroClip(id).start, clip->getClipStart(0));
        EXPECT_EQ(fixtures::sampleHeroClip(id).end, clip->getClipEnd(0));
        EXPECT_GT(clip->getClipLength(0), 0);
        animator->drop();
    }
}

TEST_F(HeroSampleFigureTest, TheAttackClipsCoverTheFramesOfTheirAttackBoxes)
{
    // The attack box reads frame (time × 30 + 500) / 1000 of the clip playing.
    const struct {
        int id;
        int firstFrame, lastFrame;
    } attacks[] = {
        {4, 188, 190}, {5, 224, 227}, {6, 244, 271}, {2, 308, 328},
        {18, 896, 901}, {44, 1523, 1540}, {47, 3003, 3014},
    };
    CZozDevice holder;
    collada::MCColladaFactory factory;
    for (const auto& a : attacks) {
        SCOPED_TRACE(a.id);
        collada::ISceneNodeAnimator* animator =
            collada::CColladaDatabase::constructAnimator(animation(a.id).c_str(), &factory);
        ASSERT_NE(nullptr, animator);
        scene::ITimelineController* clip = animator->getTimelineCtrl();
        ASSERT_NE(nullptr, clip);
        const int start = clip->getClipStart(0), end = clip->getClipEnd(0);
        // Strict on both sides, so at least one frame lies before the first box and one after the
        // last, and rounding at a clip's ends cannot lose a box.
        EXPECT_LT((start * 30 + 500) / 1000, a.firstFrame);
        EXPECT_GT((end * 30 + 500) / 1000, a.lastFrame);
        animator->drop();
    }
    // The first punch's first box is read at 6266 ms.
    EXPECT_LE(fixtures::sampleHeroClip(4).start, 6266);
    EXPECT_GE(fixtures::sampleHeroClip(4).end, 6266);
}

} // namespace
