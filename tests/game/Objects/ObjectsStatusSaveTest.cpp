// The whole status blob of a stage holding every prop of this folder:
// saved at a checkpoint, the stage played on (props broken, dropped,
// fallen), then loaded back, each prop as its record says.

#include "CActor_Barrel.h"
#include "CActor_BridgePiece.h"
#include "CActor_Carriage.h"
#include "CActor_Cart.h"
#include "CActor_Chandelier.h"
#include "CActor_FireBarrel.h"
#include "CActor_Oil.h"
#include "CActor_Spike.h"
#include "CFileSystem.h"
#include "CZozDevice.h"
#include "GamePaths.h"
#include "ObjectTestWorld.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace objecttest;

namespace {

enum { OIL, CHANDELIER, CARRIAGE, PLANK, BARREL, CART, WOOD, STATUE, VASE, SPIKE, FIRE_BARREL, FLAG, SLATE, COUNT };

class ObjectsStatusSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-objects-status-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        documents = pattern;
        std::snprintf(g_AppDocumentPath, sizeof(g_AppDocumentPath), "%s/", documents.c_str());
        fs = zoz::io::createFileSystem();
        g_zozFileSystem = fs;
    }
    void TearDown() override
    {
        g_zozFileSystem = nullptr;
        fs->drop();
        g_AppDocumentPath[0] = '\0';
        std::filesystem::remove_all(documents);
    }
    std::string documents;
    zoz::io::IFileSystem* fs = nullptr;
};

} // namespace

TEST_F(ObjectsStatusSave, EveryPropComesBackAsItWasSaved)
{
    World w;
    fixtures::LevelWayPoint a, b;
    a.id = 0;
    a.next = 1;
    b.id = 1;
    b.position = {3000, 0, 0};
    fixtures::LevelActor fire = Record(124, {0, 0, 0}, {5, 0, 0, 100, 1});
    fire.wayPoint = 0;
    const std::vector<fixtures::LevelActor> records = {
        Record(121, {0, 0, 0}, {0, 100}),      Record(168, {0, 2000, 0}),
        Record(85, {0, 0, 0}, {0, 100}),       Record(36, {0, 500, 0}),
        Record(28, {0, 0, 0}, {100, 0, 3, 1, 1}), Record(7, {0, 0, 0}, {10}),
        Record(8, {0, 0, 0}, {10}),            Record(127, {0, 0, 0}, {10}),
        Record(128, {0, 0, 0}, {10}),          Record(164, {0, 0, 0}, {30, 100}),
        fire,                                  Record(167, {0, 2000, 0}),
        Record(163, {0, 0, 0}, {10}),
    };
    w.load(records, {a, b});
    w.db().m_nCurrentStage = 0;
    Timeline timelines[COUNT];
    for (int i = 0; i < COUNT; ++i)
        GiveTimeline(*w.actors().FindActor(i), timelines[i]);
    w.actors().InitiaSavedStatusBuffer();
    // 4 + 20 + 8 + 8 + 8 + 4 + 20 + 20 + 20 + 16 + 32 bytes; the flag and the slab save nothing.
    EXPECT_EQ(160u, w.actors().m_ActorBlocks.size());
    w.at<CActor_Barrel>(BARREL).m_nThrown = 2;
    w.actors().SaveStatus();

    // The stage plays on.
    ATTACK_PARAM blow;
    blow.kind = 1;
    blow.damage = 100;
    CActor_Chandelier& lamp = w.at<CActor_Chandelier>(CHANDELIER);
    lamp.EnterState(CActor_Chandelier::STATE_GONE);
    CActor_Carriage& carriage = w.at<CActor_Carriage>(CARRIAGE);
    carriage.BeAttacked(&blow);
    CActor_BridgePiece& plank = w.at<CActor_BridgePiece>(PLANK);
    plank.METHOD_ACTIVATE(1);
    for (int i : {BARREL, CART, WOOD, STATUE, VASE, SLATE})
        w.at<CActor_DestoryAble>(i).BeAttacked(&blow);
    CActor_Spike& spike = w.at<CActor_Spike>(SPIKE);
    spike.BeAttacked(&blow);
    World::frame(spike);
    CActor_FireBarrel& barrel = w.at<CActor_FireBarrel>(FIRE_BARREL);
    barrel.BeAttacked(&blow);
    World::frame(barrel);
    ASSERT_FALSE(barrel.IsActivate());

    ASSERT_TRUE(w.actors().LoadStatusFromFile(1));
    w.actors().LoadStatus();

    EXPECT_TRUE(w.at<CActor_Oil>(OIL).m_bEnabled);
    EXPECT_EQ(CActor_Chandelier::STATE_HANGING, lamp.m_nState);
    EXPECT_NE(nullptr, lamp.m_pPhysicsGeom);
    EXPECT_FLOAT_EQ(2000.0f, lamp.m_vPosition.Y);
    EXPECT_EQ(CActor_Carriage::STATE_STANDING, carriage.m_nState);
    EXPECT_NE(nullptr, carriage.m_pPhysicsGeom);
    EXPECT_EQ(100, carriage.PROPERTY_GET(1)) << "its properties survive the rebuild";
    EXPECT_EQ(CActor_BridgePiece::STATE_IN_PLACE, plank.m_nPlankState);
    EXPECT_FLOAT_EQ(500.0f, plank.m_pPhysicsGeom->m_vPosition.Y);
    CActor_Barrel& crate = w.at<CActor_Barrel>(BARREL);
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, crate.m_nDestoryState);
    EXPECT_EQ(2, crate.m_nThrown);
    EXPECT_TRUE(crate.IsActivate());
    EXPECT_NE(nullptr, crate.m_pPhysicsGeom);
    CActor_Cart& cart = w.at<CActor_Cart>(CART);
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, cart.m_nDestoryState);
    EXPECT_TRUE(cart.IsActivate());
    for (int i : {WOOD, STATUE, VASE}) {
        SCOPED_TRACE(i);
        CActor_DestoryAble& prop = w.at<CActor_DestoryAble>(i);
        EXPECT_EQ(10, prop.PROPERTY_GET(0)) << "hit points from the record";
        EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, prop.m_nDestoryState);
        EXPECT_TRUE(prop.IsActivate());
        EXPECT_NE(nullptr, prop.m_pPhysicsGeom);
    }
    EXPECT_TRUE(spike.IsActivate());
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, spike.m_nDestoryState);
    EXPECT_TRUE(barrel.IsActivate()) << "back at its first way point";
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, w.at<CActor_DestoryAble>(SLATE).m_nDestoryState)
        << "the slab is not saved";
}
