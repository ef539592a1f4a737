// The sample enemies' figures through the game's Collada factory, and the
// sample stage's enemy records through the level reader.

#include "CColladaDatabase.h"
#include "CGameObjectContainers.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CRootSceneNode.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "ISceneNode.h"
#include "IColladaSceneNodeAnimator.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "MCColladaFactory.h"
#include "SampleEnemies.h"
#include "SampleStage.h"
#include "VillainStage.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

using namespace zoz;

namespace {

/// The 30 Hz frame the enemies' attack tables are read at.
int frameAt(int ms) { return (ms * 30 + 500) / 1000; }

// Unpacks the stage enemies, figures and villain figures into one directory for each process and
// keeps a game device alive around every test, since the factory's models are built against it.
class SampleEnemyFigures : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("thorsk-enemies-" + std::to_string(::getpid()));
        std::map<std::string, std::string> files = fixtures::sampleStageEnemies();
        // A merge moves over only names that are not there yet, so for a file found in several
        // sets the earlier set's bytes are the ones written.
        files.merge(fixtures::sampleEnemyFigures());
        files.merge(fixtures::sampleVillainFigures());
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = dir / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
        // Made after the base class has set up its context and released before that is torn down,
        // so the device never outlives it.
        holder = std::make_unique<CZozDevice>();
    }
    void TearDown() override
    {
        holder.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    /// The clip ranges of a file's animator, as the enemy's timeline sees them.
    std::vector<fixtures::EnemyClipRange> clipsOf(const std::string& name)
    {
        std::vector<fixtures::EnemyClipRange> clips;
        // A file without an animator gives an empty list, which the callers' checks on the number
        // of clips then report.
        collada::ISceneNodeAnimator* animator =
            collada::CColladaDatabase::constructAnimator(path(name).c_str(), &factory);
        if (!animator)
            return clips;
        if (scene::ITimelineController* timeline = animator->getTimelineCtrl())
            for (int i = 0; i < timeline->getClipCount(); ++i)
                clips.push_back({timeline->getClipStart(i), timeline->getClipEnd(i)});
        // The ranges have been copied as plain numbers, so the animator can go before the list is
        // returned.
        animator->drop();
        return clips;
    }

    std::filesystem::path dir;
    std::unique_ptr<CZozDevice> holder;
    collada::MCColladaFactory factory;
};

// Where model and animation are the same file, the scene must bring an animator with it; where the
// clips have a file of their own, it must not. The clip ranges are compared in order because the
// enemies choose clips by index.
TEST_F(SampleEnemyFigures, EveryFigureIsOneSkinnedMeshWithItsClipsOnItsAnimator)
{
    for (const fixtures::SampleEnemyFigure& figure : fixtures::sampleEnemyFigureList()) {
        SCOPED_TRACE(figure.model);
        scene::ISceneNode* root = collada::CColladaDatabase::constructScene(path(figure.model).c_str(), true, &factory);
        ASSERT_NE(nullptr, root);
        collada::CRootSceneNode* scene = dynamic_cast<collada::CRootSceneNode*>(root);
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(1u, scene->SkinnedMeshes.size());
        EXPECT_NE(nullptr, root->getSceneNodeFromName("Bip01_Spine"));
        // Enemies that take their animator from the scene they load find one there.
        EXPECT_EQ(figure.model == figure.animation, !root->getAnimators().empty());
        root->drop();

        const std::vector<fixtures::EnemyClipRange> clips = clipsOf(figure.animation);
        ASSERT_EQ(figure.clips.size(), clips.size());
        for (size_t i = 0; i < clips.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(figure.clips[i].start, clips[i].start);
            EXPECT_EQ(figure.clips[i].end, clips[i].end);
            EXPECT_LT(clips[i].start, clips[i].end);
        }
    }
}

// Each clip is posed half way, where the spine must be bent, and then at its start, where it must
// be straight again. The second check shows that the pose follows the timeline and that no bend is
// carried over into the next clip.
TEST_F(SampleEnemyFigures, TheAnimatorBendsTheSpineInEveryClip)
{
    for (const fixtures::SampleEnemyFigure& figure : fixtures::sampleEnemyFigureList()) {
        SCOPED_TRACE(figure.model);
        // Decides whether the scene is asked for its own animator or gets one from the separate
        // clip file below.
        const bool ownClips = figure.model == figure.animation;
        scene::ISceneNode* root =
            collada::CColladaDatabase::constructScene(path(figure.model).c_str(), ownClips, &factory);
        ASSERT_NE(nullptr, root);
        if (!ownClips) {
            // As the ranged villager does: the animator of its clip file goes onto its node.
            collada::ISceneNodeAnimator* clips =
                collada::CColladaDatabase::constructAnimator(path(figure.animation).c_str(), &factory);
            ASSERT_NE(nullptr, clips);
            root->addAnimator(clips);
            // The node keeps its own reference once the animator is added, so only the one from
            // construction is given up here.
            clips->drop();
        }
        ASSERT_FALSE(root->getAnimators().empty());
        scene::ITimelineController* timeline = (*root->getAnimators().begin())->getTimelineCtrl();
        scene::ISceneNode* spine = root->getSceneNodeFromName("Bip01_Spine");
        // Both are used without a further check in the loop, so the test has to stop here if
        // either is missing.
        ASSERT_TRUE(timeline && spine);
        EXPECT_TRUE(spine->isAnimated(scene::ESNAF_ROTATION));
        for (size_t i = 0; i < figure.clips.size(); ++i) {
            SCOPED_TRACE(i);
            timeline->setClip((int)i);
            timeline->jumpTo((figure.clips[i].start + figure.clips[i].end) / 2);
            // Moving the timeline alone does not turn the spine; the pose reaches the nodes only
            // when the tree is animated.
            root->OnAnimate(0);
            EXPECT_GT(std::abs(spine->getRotation().X), 0.05f); // the bow about x, half way
            timeline->jumpTo(figure.clips[i].start);
            root->OnAnimate(0);
            EXPECT_NEAR(0.0f, spine->getRotation().X, 0.01f);
        }
        root->drop();
    }
}

// Clips are numbered from 0, so a highest index of 11 needs at least 12 clips. A file that gives
// no animator counts 0 clips and fails as well.
TEST_F(SampleEnemyFigures, TheClipCountsCoverEveryClipTheEnemiesPlay)
{
    // The highest clip index each enemy plays.
    const struct {
        const char* file;
        int highestClip;
    } uses[] = {
        {"Actors/Villager_1_anim.bdae", 11}, {"Actors/farmer_1.bdae", 11},      {"Actors/Villager_2_anim.bdae", 9},
        {"Actors/Villager_3_anim.bdae", 8},  {"Actors/Villager_boss_anim.bdae", 18}, {"Actors/mouse_anim.bdae", 3},
        {"Actors/mousel_anim.bdae", 3},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.file);
        EXPECT_LT(use.highestClip, (int)clipsOf(use.file).size());
    }
}

// Attack tables go by frame and clips by milliseconds, so the ranges are converted first. An
// attack's frames must lie strictly inside its clip, and the other clips must keep clear of them,
// or an enemy could strike while playing an unrelated movement.
TEST_F(SampleEnemyFigures, AttackClipsCoverTheirFramesAndNoOtherClipReachesThem)
{
    struct Attack {
        int clip, firstFrame, lastFrame;
    };
    const struct {
        const char* file;
        std::vector<Attack> attacks;
        bool everyFrameHits; // the boss has a box on every frame of its timeline
    } figures[] = {
        {"Actors/Villager_1_anim.bdae", {{3, 172, 174}, {4, 222, 224}}, false},
        {"Actors/farmer_1.bdae", {{3, 172, 174}, {4, 222, 224}}, false},
        {"Actors/Villager_2_anim.bdae", {{2, 147, 149}}, false},
        {"Actors/Villager_3_anim.bdae", {{6, 90, 106}, {1, 400, 515}}, false},
        {"Actors/Villager_boss_anim.bdae", {{1, 400, 515}}, true},
        {"Actors/enemy_witch_anim.bdae", {{1, 106, 110}, {1, 120, 125}}, false},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.file);
        const std::vector<fixtures::EnemyClipRange> clips = clipsOf(f.file);
        ASSERT_FALSE(clips.empty());
        std::set<int> attackClips;
        for (const Attack& a : f.attacks) {
            SCOPED_TRACE(a.clip);
            ASSERT_LT(a.clip, (int)clips.size());
            attackClips.insert(a.clip);
            // The club swing's clip starts at 2900 ms: 2900 * 30 + 500 is 87500, which gives frame
            // 87, before the first striking frame, 90. Both comparisons are strict, so the clip
            // has at least one frame to spare at each end.
            EXPECT_LT(frameAt(clips[a.clip].start), a.firstFrame);
            EXPECT_GT(frameAt(clips[a.clip].end), a.lastFrame);
        }
        for (size_t i = 0; i < clips.size(); ++i) {
            SCOPED_TRACE(i);
            if (f.everyFrameHits) {
                // With a box on every frame there are no quiet clips to look for, so the check is
                // only that no clip runs past the last frame, 1170, which is itself allowed.
                EXPECT_LE(frameAt(clips[i].end), 1170); // beyond it the boss's tables end
                continue;
            }
            if (attackClips.count((int)i))
                continue;
            // Two ranges are apart when one ends before the other begins. For the frames 147 to
            // 149 another clip must end by 146 or start from 150 on.
            for (const Attack& a : f.attacks)
                EXPECT_TRUE(frameAt(clips[i].end) < a.firstFrame || frameAt(clips[i].start) > a.lastFrame);
        }
    }
    // The attacks that play a sound part way through last past it.
    const struct {
        const char* file;
        int clip, soundAt;
    } sounds[] = {
        {"Actors/Villager_2_anim.bdae", 2, 800},
        {"Actors/farmer_1.bdae", 3, 300},
        {"Actors/farmer_1.bdae", 4, 300},
    };
    for (const auto& sound : sounds) {
        // Clips share one timeline, so the length is the end less the start. A clip index that
        // does not exist throws here and fails the test instead of reading past the list.
        const fixtures::EnemyClipRange clip = clipsOf(sound.file).at(sound.clip);
        EXPECT_GT(clip.end - clip.start, sound.soundAt) << sound.file << " clip " << sound.clip;
    }
    // The club trail starts at the swing clip's start.
    EXPECT_EQ(2900, clipsOf("Actors/Villager_3_anim.bdae")[6].start);
}

// Effects are hung on nodes found by name, so the names must exist and the nodes must lie
// sensibly: the effect node above the spine, the trace node forward along z.
TEST_F(SampleEnemyFigures, ClubCarriersHaveTheirEffectAndTraceNodesAndTheEffectScenesLoad)
{
    for (const char* file : {"Actors/Villager_3_anim.bdae", "Actors/Villager_boss_anim.bdae"}) {
        SCOPED_TRACE(file);
        scene::ISceneNode* root = collada::CColladaDatabase::constructScene(path(file).c_str(), true, &factory);
        ASSERT_NE(nullptr, root);
        scene::ISceneNode* effect = root->getSceneNodeFromName("Effect");
        scene::ISceneNode* trace = root->getSceneNodeFromName("trace");
        scene::ISceneNode* spine = root->getSceneNodeFromName("Bip01_Spine");
        // All three are dereferenced below, so a missing name has to end the test here.
        ASSERT_TRUE(effect && trace && spine);
        EXPECT_GT(effect->getAbsolutePosition().Y, spine->getAbsolutePosition().Y);
        EXPECT_GT(trace->getAbsolutePosition().Z, 0.0f); // the club head lies in front
        root->drop();
    }
    // The stars and the glow play one clip on an animator of their own; the
    // shadow and the stone are still.
    const struct {
        const char* file;
        bool animated;
    } scenes[] = {
        {"Actors/dizzy.bdae", true},
        {"Actors/strongboss_charge.bdae", true},
        {"Actors/shadow.bdae", false},
        {"Actors/Villager_2_stone.bdae", false},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.file);
        scene::ISceneNode* root = collada::CColladaDatabase::constructScene(path(s.file).c_str(), true, &factory);
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(s.animated, !root->getAnimators().empty());
        // Clips are counted only for the animated scenes, where exactly one is expected; a still
        // scene has no animator to ask.
        if (s.animated) {
            EXPECT_EQ(1u, clipsOf(s.file).size());
        }
        root->drop();
    }
}

// The stage's file set must already hold the figures its enemies need, and its level file, read
// from memory, must give back each enemy's type, place, direction and properties.
TEST(SampleStageEnemies, TheStageCarriesAVillagerAFarmerAndARatEmitterWithTheirFigures)
{
    using L = fixtures::SampleStageLayout;
    std::map<std::string, std::string> files = fixtures::sampleStage();
    for (const char* figure : {"Actors/Villager_1_anim.bdae", "Actors/farmer_1.bdae", "Actors/mouse_anim.bdae",
                               "Actors/shadow.bdae"})
        EXPECT_EQ(1u, files.count(figure)) << figure;

    // Indexing a map with a name it lacks adds an empty entry, so a missing level file would show
    // up as a failed load in the assertion below.
    const std::string& lev = files["Stage/Stage0/Design.lev"];
    CGameObjectManager level;
    ASSERT_TRUE(level.LoadFromMemory((const unsigned char*)lev.data(), lev.size(), "Design.lev"));
    // {type, x, z, direction x, direction z, properties}; z as the game sees it.
    const struct {
        // The direction is a point to look at and not a vector: the villager and the farmer look
        // at a spot 1000 units away on the -x side, and the rat emitter at its own place mirrored
        // in z.
        int type;
        int x, z, towardsX, towardsZ;
        std::vector<int> properties;
    } enemies[] = {
        {26, L::VILLAGER_X, L::VILLAGER_Z, L::VILLAGER_X - 1000, L::VILLAGER_Z, {30, 0, 3, -1, 0, 0, 1, 1500}},
        {52, L::FARMER_X, L::FARMER_Z, L::FARMER_X - 1000, L::FARMER_Z, {30, 1, 1, -1, 0, 0, 0, 1200}},
        {61, L::RATS_X, L::RATS_Z, L::RATS_X, -L::RATS_Z, {0, 0, 3, 3000, 400}},
    };
    for (const auto& e : enemies) {
        SCOPED_TRACE(e.type);
        const CGameObject_Actor* found = nullptr;
        // The search stops at the first id without a record, so it relies on ids that run from 0
        // without a gap. If a type occurred twice, the later record would be the one compared.
        for (int id = 0; const CGameObject_Actor* record = level.GetActors()->GetActorFromID(id); ++id)
            if (record->m_nTypeID == e.type)
                found = record;
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(e.x, found->m_Position[0]);
        EXPECT_EQ(0, found->m_Position[1]);
        EXPECT_EQ(e.z, found->m_Position[2]);
        EXPECT_EQ(e.towardsX, found->m_DirectionPoint[0]);
        // The height of the point is left out; only x and z are compared.
        EXPECT_EQ(e.towardsZ, found->m_DirectionPoint[2]);
        EXPECT_EQ(1, found->m_nActive);
        EXPECT_EQ(e.properties, found->m_Properties);
        // On the floor, clear of the wall and the steps, within the hero's reach.
        EXPECT_LT(L::PLATEAU_X1, e.x);
        EXPECT_GT(L::FLOOR_X1, e.x);
        // The sign of z is dropped, and 200 units are added as room between the enemy's centre and
        // the wall.
        EXPECT_GT(L::WALL_Z, std::abs(e.z) + 200);
    }
}

} // namespace
