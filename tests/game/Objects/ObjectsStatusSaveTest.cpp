// The status blob of a stage, saved at a checkpoint and loaded back: every
// prop of this folder after the stage played on (props broken, dropped,
// fallen), each as its record says; and the pick-ups and the chest, taken
// or opened before or after the save.

#include "CActor_Barrel.h"
#include "CActor_Bonus.h"
#include "CActor_BridgePiece.h"
#include "CActor_Carriage.h"
#include "CActor_Cart.h"
#include "CActor_Chandelier.h"
#include "CActor_Chest.h"
#include "CActor_FireBarrel.h"
#include "CActor_Gift.h"
#include "CActor_Heart.h"
#include "CActor_Oil.h"
#include "CActor_Spike.h"
#include "ObjectTestWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace objecttest;

namespace {

/// A stage whose status file goes to a documents folder of its own.
class StatusSave : public objecttest::StatusFolderTest {
protected:
    StatusSave() : StatusFolderTest("objects") {}

    World w;
};

enum { OIL, CHANDELIER, CARRIAGE, PLANK, BARREL, CART, WOOD, STATUE, VASE, SPIKE, FIRE_BARREL, FLAG, SLATE };

/// The stage's pick-ups and its chest, placed on stage 0 with the hero out
/// of their reach, and the status buffer sized for them.
class PickUpsStatusSave : public StatusSave {
protected:
    enum { COIN, HEART, LIFE, KEY, LETTER, GIFT, CHEST };
    std::vector<char> StatusFile() const
    {
        std::ifstream in(documents + "/" + CActorsManager::STATUS_FILE, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteStatusFile(const std::vector<char>& bytes) const
    {
        std::ofstream(documents + "/" + CActorsManager::STATUS_FILE, std::ios::binary)
            .write(bytes.data(), (std::streamsize)bytes.size());
    }
    void SetUp() override
    {
        StatusSave::SetUp();
        w.load({Record(10, {0, 0, 1000}), Record(31, {0, 0, 2000}), Record(44, {0, 0, 3000}),
                Record(196, {0, 0, 4000}), Record(173, {0, 0, 5000}, {0, 2}), Record(32, {0, 0, 6000}),
                Record(35, {0, 0, 7000}, {0, 0, 5, 1, 2})});
        w.db().m_nCurrentStage = 0;
        w.actors().InitiaSavedStatusBuffer();
    }
};

} // namespace

TEST_F(StatusSave, EveryPropComesBackAsItWasSaved)
{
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

TEST_F(PickUpsStatusSave, EveryPickUpAndTheChestComeBackAsTheyWereSaved)
{
    EXPECT_EQ(1, w.totals()[0]) << "the placed coin";
    EXPECT_EQ(1, w.totals()[1]) << "the placed life";
    EXPECT_EQ(1, w.totals()[3]) << "the placed gift";
    EXPECT_EQ(2, w.at<CActor_Heart>(LETTER).PROPERTY_GET(1));
    const vector3df heartAt = w.at<CActor_Heart>(HEART).m_vPosition;
    const vector3df giftAt = w.at<CActor_Gift>(GIFT).m_vPosition;
    w.actors().SaveStatus();

    // Everything is taken, the chest opened.
    w.at<CActor_Bonus>(COIN).SetUnable();
    for (int i : {HEART, LIFE, KEY})
        w.at<CActor_Heart>(i).SetUnable();
    CActor_Heart& letter = w.at<CActor_Heart>(LETTER);
    letter.m_nLetterTaken = 1;
    letter.SetUnable();
    w.at<CActor_Gift>(GIFT).SetUnable();
    CActor_Chest& chest = w.at<CActor_Chest>(CHEST);
    chest.EnterState(ACTOR_CHEST_STATE_OPEN, 0);
    for (int i = COIN; i < CHEST; ++i)
        EXPECT_FALSE(w.actors().FindActor(i)->IsActivate()) << i;

    // Restored twice over: the second load finds everything as the first left it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(w.actors().LoadStatus());
        EXPECT_TRUE(w.at<CActor_Bonus>(COIN).IsActivate());
        EXPECT_EQ(CActor_Bonus::PHASE_IDLE, w.at<CActor_Bonus>(COIN).m_nPhase);
        EXPECT_TRUE(w.at<CActor_Heart>(HEART).IsActivate());
        EXPECT_EQ(heartAt, w.at<CActor_Heart>(HEART).m_vPosition);
        EXPECT_TRUE(w.at<CActor_Heart>(LIFE).IsActivate());
        EXPECT_FALSE(w.at<CActor_Heart>(KEY).IsActivate()) << "the key is not saved";
        EXPECT_TRUE(letter.IsActivate());
        EXPECT_EQ(0, letter.m_nLetterTaken);
        EXPECT_EQ(2, letter.PROPERTY_GET(1)) << "its letter survives the restore";
        EXPECT_FALSE(w.game->m_pGamePlay->m_pHUD->m_bLetter[2]);
        EXPECT_TRUE(w.at<CActor_Gift>(GIFT).IsActivate());
        EXPECT_EQ(giftAt, w.at<CActor_Gift>(GIFT).m_vPosition);
        EXPECT_EQ(ACTOR_CHEST_STATE_CLOSED, chest.m_State.state);
        EXPECT_EQ(5, chest.m_nCoinsLeft);
        EXPECT_NE(nullptr, chest.m_pPhysicsGeom);
        EXPECT_TRUE(chest.IsChestActor());
    }
    // The stage's taken record comes back with them: at the save nothing
    // had been taken.
    EXPECT_EQ(0, w.taken()[0]) << "the coin";
    EXPECT_EQ(0, w.taken()[1]) << "the life";
    EXPECT_EQ(0, w.taken()[3]) << "the gift";
}

TEST_F(PickUpsStatusSave, TakenPickUpsAndAnOpenChestStayTakenAndOpen)
{
    w.at<CActor_Bonus>(COIN).SetUnable();
    w.at<CActor_Heart>(LETTER).m_nLetterTaken = 1;
    w.at<CActor_Heart>(LETTER).SetUnable();
    w.at<CActor_Gift>(GIFT).SetUnable();
    w.at<CActor_Chest>(CHEST).EnterState(ACTOR_CHEST_STATE_OPEN, 0);
    w.actors().SaveStatus();
    ASSERT_TRUE(w.actors().LoadStatus());
    EXPECT_FALSE(w.at<CActor_Bonus>(COIN).IsActivate());
    EXPECT_TRUE(w.at<CActor_Heart>(HEART).IsActivate());
    EXPECT_FALSE(w.at<CActor_Heart>(LETTER).IsActivate());
    EXPECT_TRUE(w.game->m_pGamePlay->m_pHUD->m_bLetter[2]);
    EXPECT_FALSE(w.at<CActor_Gift>(GIFT).IsActivate());
    EXPECT_TRUE(w.at<CActor_Chest>(CHEST).m_bLoadedOpen);
    EXPECT_EQ(5, w.at<CActor_Chest>(CHEST).GetCurrentAnimation());
    EXPECT_EQ(1, w.taken()[0]) << "the coin";
    EXPECT_EQ(1, w.taken()[3]) << "the gift";
}

TEST(StatusRecords, APropRestoredBeyondReachOfAnyDistanceLeavesTheHerosCollectionGoing)
{
    // The pile's record puts it back where it was saved; a saved x beyond
    // an int's range, infinite or no number at all is no distance the
    // hero's collection can measure, and the coin after it is still taken.
    const float farOff[] = {3.0e9f, -3.0e9f, INFINITY, NAN};
    for (float x : farOff) {
        SCOPED_TRACE(x);
        World w;
        w.load({Record(8, {0, 0, -2000}, {10}), Record(10, {0, 0, 300})});
        w.db().m_nCurrentStage = 0;
        w.actors().InitiaSavedStatusBuffer();
        std::vector<unsigned char>& blocks = w.actors().m_ActorBlocks;
        ASSERT_EQ(24u, blocks.size());
        CActor_Wood& pile = w.at<CActor_Wood>(0);
        CActor_Bonus& coin = w.at<CActor_Bonus>(1);
        int size = 0;
        pile.Save(blocks.data(), &size);
        coin.Save(blocks.data() + size, &size);
        ATTACK_PARAM blow;
        blow.kind = 1;
        blow.damage = 100;
        pile.BeAttacked(&blow);
        SetStatusRecordFloat(blocks.data(), 2, x);

        ASSERT_TRUE(w.actors().LoadStatus());
        ASSERT_TRUE(pile.IsActivate());
        World::inView(pile);
        World::inView(coin);
        w.hero->m_vPosition = vector3df(0, 0, 0);
        w.stageFrame();
        EXPECT_TRUE(coin.m_bFlying);
    }
}

TEST(StatusRecords, ATrapSavedAtNoNumberIsRefusedAndTheLevelStartsFresh)
{
    // The broken trap's record says it stood, at a position one of whose
    // coordinates is no number: it places the trap nowhere, so the record
    // is refused, the trap stays broken and the level starts fresh.
    for (int coordinate = 1; coordinate <= 3; ++coordinate) {
        SCOPED_TRACE(coordinate);
        World w;
        CActor_Spike& spike = w.one<CActor_Spike>(Record(164, {0, 0, 0}, {30, 100}));
        w.actors().InitiaSavedStatusBuffer();
        std::vector<unsigned char>& blocks = w.actors().m_ActorBlocks;
        ASSERT_EQ(16u, blocks.size());
        int size = 0;
        spike.Save(blocks.data(), &size);
        ATTACK_PARAM blow;
        blow.kind = 1;
        blow.damage = 100;
        spike.BeAttacked(&blow);
        World::frame(spike);
        ASSERT_FALSE(spike.IsActivate());
        SetStatusRecordFloat(blocks.data(), coordinate, NAN);

        EXPECT_FALSE(w.actors().LoadStatus());
        EXPECT_EQ(1, w.actors().m_nLevelEntry);
        EXPECT_FALSE(spike.IsActivate());
        World::frame(spike);
        EXPECT_TRUE(w.hero->hits.empty());
    }
}

TEST(StatusRecords, BreadAndLettersRestoredBeyondReachOfAnyDistanceStayWhereTheyAre)
{
    // Taken, then restored by a record that puts them beyond an int's range
    // or at infinity: every frame they measure their distance to the hero,
    // find him out of reach and wait there.
    const int types[] = {CActor_Heart::TYPE_BREAD, CActor_Heart::TYPE_LETTER};
    const float farOff[] = {3.0e9f, -3.0e9f, INFINITY};
    for (int type : types)
        for (float x : farOff) {
            SCOPED_TRACE(testing::Message() << type << " at " << x);
            World w;
            w.hero->m_nVariant = 1;
            CActor_Heart& p = w.one<CActor_Heart>(Record(type, {0, 0, 400}, {0, 2}));
            w.actors().InitiaSavedStatusBuffer();
            std::vector<unsigned char>& blocks = w.actors().m_ActorBlocks;
            ASSERT_EQ(20u, blocks.size());
            int size = 0;
            p.Save(blocks.data(), &size);
            p.SetUnable();
            SetStatusRecordFloat(blocks.data(), 1, x);

            ASSERT_TRUE(w.actors().LoadStatus());
            ASSERT_TRUE(p.IsActivate());
            World::inView(p);
            for (int frame = 0; frame < 3; ++frame)
                World::frame(p);
            EXPECT_TRUE(p.IsActivate());
            EXPECT_FALSE(p.m_bFlying);
            EXPECT_EQ(x, p.m_vPosition.X);
        }
}

TEST(StatusRecords, ABarrelRestoredGoesOnFromTheCountOfPickUpsItsRecordGives)
{
    // Broken, then restored by a record whose count of pick-ups thrown is
    // 0, the last before the heart, or the largest int (which no bounce can
    // raise further); the hero lands on it once.
    struct Case {
        int thrown;
        int award;
        bool breaks;
    };
    const Case cases[] = {{0, 0, false}, {3, 1, true}, {INT32_MAX, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrown);
        World w;
        CActor_Barrel& barrel = w.one<CActor_Barrel>(Record(28, {0, 0, 0}, {100, 0, 3, 1, 1}));
        w.actors().InitiaSavedStatusBuffer();
        std::vector<unsigned char>& blocks = w.actors().m_ActorBlocks;
        ASSERT_EQ(8u, blocks.size());
        int size = 0;
        barrel.Save(blocks.data(), &size);
        ATTACK_PARAM blow;
        blow.kind = 6;
        blow.damage = 100;
        barrel.BeAttacked(&blow);
        ASSERT_EQ(DESTROY_ACTOR_STATE_DESTROYED, barrel.m_nDestoryState);
        SetStatusRecordInt(blocks.data(), 1, c.thrown);

        ASSERT_TRUE(w.actors().LoadStatus());
        World::inView(barrel);
        w.hero->groundActor = &barrel;
        w.hero->state = HERO_STATE_WAIT;
        World::frame(barrel);
        EXPECT_EQ(std::vector<int>({c.award}), w.awards());
        EXPECT_EQ(c.breaks, barrel.m_nDestoryState == DESTROY_ACTOR_STATE_DESTROYED);
        EXPECT_EQ(c.thrown == INT32_MAX ? INT32_MAX : c.thrown + 1, barrel.m_nThrown);
    }
}

TEST_F(PickUpsStatusSave, ACheckpointReadFromTheFileCountsThePickUpsItTakesOffTheStage)
{
    // The status file with every pick-up standing, then with them taken.
    w.actors().SaveStatus();
    const std::vector<char> standing = StatusFile();
    w.at<CActor_Bonus>(COIN).SetUnable();
    for (int i : {HEART, LIFE})
        w.at<CActor_Heart>(i).SetUnable();
    w.at<CActor_Heart>(LETTER).m_nLetterTaken = 1;
    w.at<CActor_Heart>(LETTER).SetUnable();
    w.at<CActor_Gift>(GIFT).SetUnable();
    w.actors().SaveStatus();
    const std::vector<char> taken = StatusFile();

    // The stage as a load leaves it: everything standing, nothing taken,
    // and the status saved as it stands. The file with the pick-ups taken
    // is then not the one this launch last wrote, as if another launch had
    // written it.
    WriteStatusFile(standing);
    ASSERT_TRUE(w.actors().LoadStatusFromFile(1));
    ASSERT_TRUE(w.actors().LoadStatus());
    ASSERT_TRUE(w.at<CActor_Gift>(GIFT).IsActivate());
    std::fill(w.taken(), w.taken() + 5, 0);
    w.actors().SaveStatus();
    ASSERT_NE(taken, StatusFile());

    // A continue of the checkpoint, restored twice over as it is: each
    // pick-up it takes off the stage counts once.
    WriteStatusFile(taken);
    ASSERT_TRUE(w.actors().LoadStatusFromFile(1));
    ASSERT_EQ(0, w.actors().m_nLevelEntry);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(w.actors().LoadStatus());
        EXPECT_FALSE(w.at<CActor_Gift>(GIFT).IsActivate());
        EXPECT_EQ(1, w.taken()[0]) << "the coin";
        EXPECT_EQ(1, w.taken()[1]) << "the life, not the heart";
        EXPECT_EQ(0, w.taken()[2]);
        EXPECT_EQ(1, w.taken()[3]) << "the gift, not the letter";
    }
}
