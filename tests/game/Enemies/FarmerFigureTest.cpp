// The farmer on its figure from the sample bundle: it keeps a reference of
// its own to the figure's animator, so the animator outlives its removal
// from the node, and farmers made and destroyed one after another release
// exactly what they took.

#include "EnemyTestWorld.h"

#include "CEnemy_VillagerFarmer.h"
#include "CZozDevice.h"
#include "GLTestContext.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "SampleEnemies.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace enemytest;

namespace {

class FarmerFigure : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("thorsk-farmer-" + std::to_string(::getpid()));
        for (const auto& [name, bytes] : fixtures::sampleStageEnemies()) {
            const std::filesystem::path path = dir / name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
        }
        holder = std::make_unique<CZozDevice>();
        ASSERT_NE(nullptr, CZozDevice::GetSceneManager());
        CZozDevice::GetFileSystem()->changeWorkingDirectoryTo(dir.c_str());
    }
    void TearDown() override
    {
        holder.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GLTest::TearDown();
    }

    std::filesystem::path dir;
    std::unique_ptr<CZozDevice> holder;
};

TEST_F(FarmerFigure, KeepsItsOwnReferenceToTheFiguresAnimator)
{
    // The references a freshly loaded figure's animator carries.
    zoz::scene::ISceneNode* bare = CZozDevice::GetSceneManager()->loadColladaScene("Actors/farmer_1.bdae");
    ASSERT_NE(nullptr, bare);
    ASSERT_FALSE(bare->getAnimators().empty());
    const int figureRefs = (*bare->getAnimators().begin())->getReferenceCount();
    bare->drop();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        World w;
        // Two farmers alive at once, each on a figure of its own.
        auto* a = new CEnemy_VillagerFarmer;
        auto* b = new CEnemy_VillagerFarmer;
        for (CEnemy_VillagerFarmer* f : {a, b}) {
            w.wire(*f, {20, 0, 1, -1, 0, 0, 0, 1500, 0});
            f->m_nType = 52;
            f->Initialize();
            ASSERT_NE(nullptr, f->m_pSceneNode);
            ASSERT_FALSE(f->m_pSceneNode->getAnimators().empty());
            zoz::scene::ISceneNodeAnimator* first = *f->m_pSceneNode->getAnimators().begin();
            EXPECT_EQ(first, f->m_pAnimator);
            ASSERT_NE(nullptr, f->m_pTimeline);
            EXPECT_EQ(first->getTimelineCtrl(), f->m_pTimeline);
            EXPECT_EQ(figureRefs + 1, f->m_pAnimator->getReferenceCount()); // and the farmer's
        }
        EXPECT_NE(a->m_pAnimator, b->m_pAnimator);

        // Taken off its node, the animator lives on with the farmer, whose
        // clips still play through it.
        a->m_pSceneNode->removeAnimators();
        EXPECT_EQ(1, a->m_pAnimator->getReferenceCount()); // the farmer's alone
        a->SetEnemyState(ENEMY_STATE_RUN, 0);
        EXPECT_EQ(2, a->m_nCurAnimation);
        EXPECT_GE(a->m_pTimeline->getClipCount(), 9);

        delete a;
        delete b;
    }
}

} // namespace
