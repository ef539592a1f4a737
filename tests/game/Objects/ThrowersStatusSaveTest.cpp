// The lava stone emitter and the fire-spitting goose keep no record in the
// status save: a stage of them between two crates saves only the crates'
// records, and loading the save back restores the crates however much the
// throwers threw in between.

#include "CActor_Barrel.h"
#include "CActor_FireStoneEmitter.h"
#include "CActor_GooseFire.h"
#include "CFileSystem.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "ObjectTestWorld.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace projtest {

using namespace objecttest;

TEST(ThrowersStatusSave, TheThrowersKeepNoRecordAndTheCratesAroundThemComeBack)
{
    char pattern[] = "/tmp/thorsk-throwers-status-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string documents = pattern;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
    zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    g_zozFileSystem = fs;
    {
        World w;
        w.floor();
        fixtures::LevelActor emitter = Record(190, {0, 500, 0}, {0, 20, 0, 300, 100});
        emitter.direction = {1000, 500, 0};
        w.load({Record(47, {-2000, 0, 0}, {10, -1, 0, -1, 0}), Record(170, {0, 0, 3000}, {0, 3, 3}), emitter,
                Record(47, {2000, 0, 0}, {10, -1, 0, -1, 0})});
        w.db().m_nCurrentStage = 0;
        w.actors().InitiaSavedStatusBuffer();
        EXPECT_EQ(16u, w.actors().m_ActorBlocks.size()) << "the two crates' records only";
        w.actors().SaveStatus();

        // The throwers throw; the crates break.
        w.listHero();
        w.hero->m_vPosition = vector3df(0, 0, 5000);
        CActorBase* goose = w.actors().FindActor(1);
        goose->m_bNoCameraClip = true;
        goose->SetVisiable(true);
        goose->CalculateToHeroDistance();
        for (int i = 0; i < 30; ++i)
            w.stageFrame({goose, w.actors().FindActor(2)});
        EXPECT_GT(w.actors().m_nTempActorCount, 3) << "stones and balls are flying";
        ATTACK_PARAM blow;
        blow.kind = 1;
        blow.damage = 100;
        for (int i : {0, 3})
            w.at<CActor_Barrel>(i).BeAttacked(&blow);

        ASSERT_TRUE(w.actors().LoadStatusFromFile(1));
        ASSERT_TRUE(w.actors().LoadStatus());
        for (int i : {0, 3}) {
            EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, w.at<CActor_Barrel>(i).m_nDestoryState) << i;
            EXPECT_TRUE(w.at<CActor_Barrel>(i).IsActivate()) << i;
        }
        EXPECT_EQ(300, w.at<CActor_FireStoneEmitter>(2).m_Clock.interval) << "untouched by the load";
        EXPECT_EQ(3, w.at<CActor_GooseFire>(1).m_nFanSize);
    }
    g_zozFileSystem = nullptr;
    fs->drop();
    g_AppDocumentPath[0] = '\0';
    std::filesystem::remove_all(documents);
}

} // namespace projtest
