// Saving the stage's pick-ups and chest into the status blob and restoring them.

#include "ObjectsWorld.h"

#include "CActor_Bonus.h"
#include "CActor_Chest.h"
#include "CActor_Gift.h"
#include "CActor_Heart.h"
#include "CFileSystem.h"
#include "CGameObjects.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using zoz::core::vector3df;
using namespace objectstest;

namespace {

class StatusRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-objects-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        documents = pattern;
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        fs = zoz::io::createFileSystem();
        g_zozFileSystem = fs;

        using fixtures::LevelActor;
        auto record = [](int type, int z, std::vector<int> properties = {}) {
            LevelActor a;
            a.type = type;
            a.position = {0, 0, z};
            a.direction = {0, 0, z + 100};
            a.properties = properties;
            return a;
        };
        const std::vector<LevelActor> records = {
            record(10, 1000),          record(31, 2000), record(44, 3000),
            record(196, 4000),         record(173, 5000, {0, 2}),
            record(32, 6000),          record(35, 7000, {0, 0, 5, 1, 2}),
        };
        const fixtures::Bytes level = fixtures::LevelWriter().actors(records).application({}).bytes();
        ASSERT_TRUE(w.ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        w.ai->m_pGameObjectManager->m_nCurrentStage = 0;
        w.hero->m_vPosition.set(0, 0, 100000); // out of every pick-up's reach
        CActorsManager& actors = w.actors();
        for (int i = 0; i < (int)records.size(); ++i) {
            CActorBase* actor = CActorBase::CreateActor(w.ai->m_pGameObjectManager->GetActors()->GetActorFromID(i));
            ASSERT_NE(nullptr, actor);
            actors.m_ppActors[actors.m_nActorCount++] = actor;
            ++actors.m_nLevelActorCount;
            placed.push_back(actor);
        }
        actors.InitiaSavedStatusBuffer();
    }
    void TearDown() override
    {
        g_zozFileSystem = nullptr;
        fs->drop();
        g_AppDocumentPath[0] = '\0';
        std::filesystem::remove_all(documents);
    }
    template <class T> T* at(int i) { return dynamic_cast<T*>(placed.at((size_t)i)); }

    RewardWorld w;
    std::vector<CActorBase*> placed;
    std::string documents;
    zoz::io::IFileSystem* fs = nullptr;
};

TEST_F(StatusRoundTrip, EveryPickUpAndTheChestComeBackAsTheyWereSaved)
{
    EXPECT_EQ(1, w.totals()[0]) << "the placed coin";
    EXPECT_EQ(1, w.totals()[1]) << "the placed life";
    EXPECT_EQ(1, w.totals()[3]) << "the placed gift";
    EXPECT_EQ(2, at<CActor_Heart>(4)->PROPERTY_GET(1));
    const vector3df heartAt = at<CActor_Heart>(1)->m_vPosition;
    const vector3df giftAt = at<CActor_Gift>(5)->m_vPosition;
    w.actors().SaveStatus();

    // Everything is taken, the chest opened.
    at<CActor_Bonus>(0)->SetUnable();
    for (int i : {1, 2, 3})
        at<CActor_Heart>(i)->SetUnable();
    at<CActor_Heart>(4)->m_nLetterTaken = 1;
    at<CActor_Heart>(4)->SetUnable();
    at<CActor_Gift>(5)->SetUnable();
    CActor_Chest* chest = at<CActor_Chest>(6);
    chest->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
    for (CActorBase* a : placed)
        if (a->m_nType != 35)
            EXPECT_FALSE(a->IsActivate()) << a->m_nType;

    // Restored twice over: the second load finds everything as the first left it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(w.actors().LoadStatus());
        EXPECT_TRUE(at<CActor_Bonus>(0)->IsActivate());
        EXPECT_EQ(CActor_Bonus::PHASE_IDLE, at<CActor_Bonus>(0)->m_nPhase);
        EXPECT_TRUE(at<CActor_Heart>(1)->IsActivate());
        EXPECT_EQ(heartAt, at<CActor_Heart>(1)->m_vPosition);
        EXPECT_TRUE(at<CActor_Heart>(2)->IsActivate());
        EXPECT_FALSE(at<CActor_Heart>(3)->IsActivate()) << "the key is not saved";
        EXPECT_TRUE(at<CActor_Heart>(4)->IsActivate());
        EXPECT_EQ(0, at<CActor_Heart>(4)->m_nLetterTaken);
        EXPECT_EQ(2, at<CActor_Heart>(4)->PROPERTY_GET(1)) << "its letter survives the restore";
        EXPECT_FALSE(w.game->m_pGamePlay->m_pHUD->m_bLetter[2]);
        EXPECT_TRUE(at<CActor_Gift>(5)->IsActivate());
        EXPECT_EQ(giftAt, at<CActor_Gift>(5)->m_vPosition);
        EXPECT_EQ(ACTOR_CHEST_STATE_CLOSED, chest->m_State.state);
        EXPECT_EQ(5, chest->m_nCoinsLeft);
        EXPECT_NE(nullptr, chest->m_pPhysicsGeom);
        EXPECT_TRUE(chest->IsChestActor());
    }
    // The counters are the settings' own and stay as the pick-ups left them.
    EXPECT_EQ(1, w.taken()[0]);
}

TEST_F(StatusRoundTrip, TakenPickUpsAndAnOpenChestStayTakenAndOpen)
{
    at<CActor_Bonus>(0)->SetUnable();
    at<CActor_Heart>(4)->m_nLetterTaken = 1;
    at<CActor_Heart>(4)->SetUnable();
    at<CActor_Gift>(5)->SetUnable();
    at<CActor_Chest>(6)->EnterState(ACTOR_CHEST_STATE_OPEN, 0);
    w.actors().SaveStatus();
    ASSERT_TRUE(w.actors().LoadStatus());
    EXPECT_FALSE(at<CActor_Bonus>(0)->IsActivate());
    EXPECT_TRUE(at<CActor_Heart>(1)->IsActivate());
    EXPECT_FALSE(at<CActor_Heart>(4)->IsActivate());
    EXPECT_TRUE(w.game->m_pGamePlay->m_pHUD->m_bLetter[2]);
    EXPECT_FALSE(at<CActor_Gift>(5)->IsActivate());
    EXPECT_TRUE(at<CActor_Chest>(6)->m_bLoadedOpen);
    EXPECT_EQ(5, at<CActor_Chest>(6)->GetCurrentAnimation());
}

} // namespace
