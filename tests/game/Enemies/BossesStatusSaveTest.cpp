// The bosses' stage through the status save: the dragon, its pillars, a
// pick-up weapon, the allied princess, the flying dragon and the princess
// boss write their records at a checkpoint, and loading the file back
// restarts the dragon's fight at its second ground phase at its saved place,
// stands the pillars up, puts the weapon back on the ground and brings the
// princess back in her saved state, whatever happened in between.

#include "BossTestWorld.h"

#include "CActor_Elvaria.h"
#include "CActor_FireDragon.h"
#include "CBoss_Elvaria.h"
#include "CFileSystem.h"
#include "CZozDevice.h"
#include "GamePaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace dragontest {

TEST(BossesStatusSave, ACheckpointBringsTheBossesStageBack)
{
    char pattern[] = "/tmp/thorsk-bosses-status-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string documents = pattern;
    std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
    zoz::io::IFileSystem* fs = zoz::io::createFileSystem();
    g_zozFileSystem = fs;
    {
        World w;
        Figures figures;
        w.floor();
        fixtures::LevelActor dragon = Record(198, {0, 1500, 0}, {100, 60, 70, 80});
        dragon.wayPoint = 0;
        fixtures::LevelActor princess = Record(212, {0, 0, -9000});
        princess.wayPoint = 8;
        fixtures::LevelActor flying = Record(260, {0, 3000, 0}, {0, 100});
        flying.wayPoint = 0;
        std::vector<fixtures::LevelWayPoint> points = RouteRing(8, 4000);
        points.push_back({8, {0, 0, -9000}, -1});
        w.load({dragon, Record(233, {2000, 0, 0}), Record(233, {-2000, 0, 0}), Record(133, {500, 0, -500}),
                Record(194, {1000, 0, -1000}), flying, princess},
               points);
        w.db().m_nCurrentStage = 0;
        CBoss_Dragon& d = w.at<CBoss_Dragon>(0);
        CActor_DragonPillar& pillar = w.at<CActor_DragonPillar>(1);
        CActor_Weapon& stone = w.at<CActor_Weapon>(3);
        CActor_FireDragon& flier = w.at<CActor_FireDragon>(5);
        CBoss_Elvaria& boss = w.at<CBoss_Elvaria>(6);
        w.hero->m_nType = 193;
        d.m_pHero = w.hero;
        w.hero->m_vPosition = vector3df(0, 0, 6000);
        w.actors().InitiaSavedStatusBuffer();
        EXPECT_EQ(16u + 4 + 4 + 16 + 0 + 0 + 12, w.actors().m_ActorBlocks.size());
        boss.METHOD_ACTIVATE(1); // her activation takes the checkpoint
        const int bossState = boss.m_nState;

        // The fight goes on.
        d.m_vPosition = vector3df(300, 1500, -300);
        w.actors().SaveStatus();
        d.m_nPhase = CBoss_Dragon::PHASE_FINISH;
        d.m_vPosition = vector3df(4000, 0, 4000);
        d.m_pBalls[2]->SetTarget(vector3df(0, 0, 6000), vector3df(0, 1500, 0), 0);
        pillar.m_nLife = 5;
        pillar.Hurt(10);
        ASSERT_EQ(CActor_DragonPillar::PILLAR_COLLAPSED, pillar.m_nState);
        stone.m_vPosition = vector3df(3000, 800, 3000);
        stone.EnterState(CActor_Weapon::STATE_THROWN);
        flier.METHOD_ACTIVATE(100);
        boss.EnterState(CBoss_Elvaria::STATE_TIRED);
        boss.m_nBoutsLost = 3;

        ASSERT_TRUE(w.actors().LoadStatusFromFile(1));
        ASSERT_TRUE(w.actors().LoadStatus());
        EXPECT_EQ(CBoss_Dragon::PHASE_GROUND_2, d.m_nPhase) << "away from stage 20 the second ground phase";
        EXPECT_EQ(80, d.m_nLife);
        EXPECT_EQ(CBoss_Dragon::STATE_GROUND_IDLE, d.m_nState);
        EXPECT_EQ(vector3df(300, 1500, -300), d.m_vPosition);
        EXPECT_FALSE(d.m_pBalls[2]->IsActivate());
        EXPECT_EQ(0, d.m_nNextHand);
        EXPECT_EQ(0, w.hero->bindMode) << "the hero let go of the dragon";
        EXPECT_EQ(CActor_DragonPillar::PILLAR_INTACT, pillar.m_nState);
        EXPECT_EQ(100, pillar.m_nLife);
        EXPECT_EQ(CActor_Weapon::STATE_REST, stone.m_nState);
        EXPECT_EQ(vector3df(500, 0, 500), stone.m_vPosition);
        EXPECT_EQ(CActor_FireDragon::STATE_IDLE, flier.m_nState);
        EXPECT_EQ(bossState, boss.m_nState);
        EXPECT_EQ(0, boss.m_nBoutsLost);
        EXPECT_TRUE(boss.IsActivate());
    }
    g_zozFileSystem = nullptr;
    fs->drop();
    g_AppDocumentPath[0] = '\0';
    std::filesystem::remove_all(documents);
}

} // namespace dragontest
