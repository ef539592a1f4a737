// The scenery deck: the model, body and scale each kind takes, the figures
// that read their record's z reversed (once, however often initialised), the
// distance clipping, the invisible barrier, the glowing door, the trunk and
// stone that shatter and the records they keep in the status save.

#include "CActor_Deck.h"
#include "ObjectTestWorld.h"

#include <cmath>

namespace swingtest {
namespace scenery {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

// Each kind is built alone in a fresh world, so the first model loaded there is the deck's own and
// no earlier case can supply it.
TEST(Scenery, EachKindTakesItsModelBodyAndScale)
{
    struct Case {
        int type;
        const char* model;
        int body; // 0 none, 3 box, 4 cylinder
        vector3df scale;
        // For kinds 144, 150 and 214 entry 1 is a scale in percent: 150 gives 1.5 and 50 gives
        // 0.5, while 0 stands for full size, not for a figure shrunk to nothing. The barrier's
        // 400, 500 and 600 leave its scale at 1.
        std::vector<int> properties;
    } cases[] = {
        {2, "Actors/obj_forest_tree1.bdae", 0, {1, 1, 1}, {}},
        {9, "Actors/obj_forest_trunk1.bdae", 3, {1, 1, 1}, {}},
        {40, "Actors/block_stone.bdae", 3, {1, 1, 1}, {}},
        {60, "Actors/Villager_boss_cine_anim.bdae", 0, {1.2f, 1.2f, 1.2f}, {}},
        {77, "Actors/field_haystack.bdae", 4, {1, 1.5f, 1}, {}},
        {95, "Actors/swampfence.bdae", 3, {1, 1, 1}, {}},
        {111, "Actors/palace_stone_3.bdae", 3, {1, 1, 1}, {}},
        {144, "Actors/passerby1.bdae", 0, {1.5f, 1.5f, 1.5f}, {0, 150}},
        {150, "Actors/passerby7.bdae", 0, {1, 1, 1}, {0, 0}},
        {214, "Actors/zhuzi.bdae", 3, {0.5f, 0.5f, 0.5f}, {0, 50}},
        {234, "Actors/thorsk_rope.bdae", 0, {0.2f, 0.2f, 0.2f}, {}},
        {235, "Actors/mulrow_roap.bdae", 0, {1.5f, 1.5f, 1.5f}, {}},
        {257, "Actors/obj_forest_flower7.bdae", 3, {1, 1, 1}, {0, 400, 500, 600}},
        {266, "Actors/zhi.bdae", 0, {1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        World w;
        CActor_Deck& deck = w.one<CActor_Deck>(Record(c.type, {1000, 0, 0}, c.properties));
        EXPECT_EQ(c.type, deck.m_nDeckKind);
        // Asserted, not just expected, because the next check indexes the first model and an empty
        // list would be read out of bounds.
        ASSERT_FALSE(w.models.empty());
        EXPECT_EQ(c.model, w.models[0]);
        EXPECT_EQ(c.scale, deck.m_pSceneNode->getScale());
        EXPECT_EQ(deck.m_vPosition, deck.m_vHomePosition);
        // Kinds without a body must hold a null geom; skipping on keeps the checks below from
        // dereferencing it.
        if (!c.body) {
            EXPECT_EQ(nullptr, deck.m_pPhysicsGeom);
            continue;
        }
        ASSERT_NE(nullptr, deck.m_pPhysicsGeom);
        EXPECT_EQ(c.body, deck.m_pPhysicsGeom->m_nType);
        EXPECT_EQ(&deck, deck.m_pPhysicsGeom->m_pOwner);
        // Only the low byte of the flags is compared, so bits above it may differ between kinds
        // without failing here.
        EXPECT_EQ(0x43, deck.m_pPhysicsGeom->m_nFlags & 0xFF);
        EXPECT_EQ(c.type == 257 ? 0 : 1, deck.m_pPhysicsGeom->m_bEnabled) << "the barrier starts open";
    }
    // The small blocking stone's box stands 100 aside.
    World w;
    CActor_Deck& stone = w.one<CActor_Deck>(Record(42, {1000, 0, 0}));
    // The offset runs towards negative x: a record at 1000 puts the box at 900.
    EXPECT_EQ(vector3df(900, 0, 0), stone.m_pPhysicsGeom->m_vPosition);
}

/// Where the deck's node turns +z.
vector3df facing(const CActor_Deck& deck) { return deck.m_pSceneNode->getRotation() * vector3df(0, 0, 1); }

TEST(Scenery, FiguresReadTheirRecordsZReversedOnceHoweverOftenInitialised)
{
    // Records at z 300 looking along +x: the level loader stores z as -300.
    struct Case {
        // Kind 72 reads both z values as stored, -300 and -300, so they cancel and it looks
        // straight along +x. Kind 70 takes its own z as +300 against the direction's -300, which
        // leaves 600 in z.
        int type;
        vector3df facing;
    } cases[] = {
        // d = (dir.x - pos.x, dir.y - pos.y, pos.z - dir.z).
        {72, {1, 0, 0}},
        // The position's z read as +300: (1000, 0, 300 + 300).
        {70, vector3df(1000, 0, 600).normalize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        World w;
        fixtures::LevelActor record = Record(c.type, {0, 0, 300});
        record.direction = {1000, 0, 300};
        CActor_Deck& deck = w.one<CActor_Deck>(record);
        const vector3df f = facing(deck);
        EXPECT_NEAR(c.facing.X, f.X, 1e-4f);
        EXPECT_NEAR(c.facing.Z, f.Z, 1e-4f);
        // The reversal goes into the heading alone. Had it been written back to the actor or its
        // record, the next initialisation would start from the wrong sign.
        EXPECT_EQ(vector3df(0, 0, -300), deck.m_vPosition) << "the actor keeps the position read";
        EXPECT_EQ(-300, deck.m_pRecord->m_Position[2]) << "the record is left as it is";
        // A second pass must land on the same heading. If it reversed the z again, kind 70 would
        // read -300 and turn to (1000, 0, 0) in place of (1000, 0, 600).
        deck.Initialize();
        const vector3df again = facing(deck);
        EXPECT_NEAR(f.X, again.X, 1e-6f);
        EXPECT_NEAR(f.Z, again.Z, 1e-6f);
    }
}

TEST(Scenery, ADeckShowsWithinTenThousandOfTheHeroAndTheBarrierAndTheBossFigureKeepTheirOwn)
{
    // The limit itself still shows: 10000 is in and 10000.5 is out. Kinds 60 and 257 stay hidden
    // even at 100, so nearness alone does not show them.
    struct Case {
        int type;
        float distance;
        bool visible;
    } cases[] = {
        {2, 10000.0f, true}, {2, 10000.5f, false}, {92, 12000.0f, false}, {60, 100.0f, false}, {257, 100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100000 + (int)c.distance);
        World w;
        CActor_Deck& deck = w.one<CActor_Deck>(Record(c.type, {0, 0, 0}, {0, 10, 10, 10}));
        // The hero is moved before the frame because the deck measures its distance to him during
        // its update.
        w.hero->m_vPosition = vector3df(c.distance, 0, 0);
        World::frame(deck);
        EXPECT_EQ(c.visible, deck.IsVisiable());
        if (c.type == 2) {
            EXPECT_EQ(c.visible ? 1 : 0, deck.m_bInView) << "its body counts in queries only while in view";
        }
    }
}

TEST(Scenery, TheBarrierFollowsItsScriptUntilTheHudsCounterRunsThenTheCounter)
{
    World w;
    CActor_Deck& barrier = w.one<CActor_Deck>(Record(257, {0, 0, 0}, {0, 500, 3000, 100}));
    HUD* hud = w.game->m_pGamePlay->m_pHUD;
    // A target of 0 means no counter is running, so the value given by the script is what the next
    // frame must keep.
    hud->m_nCountTarget = 0;
    barrier.METHOD_ACTIVATE(1);
    World::frame(barrier);
    EXPECT_EQ(1, barrier.m_bBarrier);
    EXPECT_EQ(1, barrier.m_pPhysicsGeom->m_bEnabled);
    hud->m_nCountTarget = 5;
    // With a target of 5 the barrier stays closed for counts 0 to 4 and opens at 5, the body
    // switching in the same frame as the flag.
    for (int count = 0; count <= 5; ++count) {
        SCOPED_TRACE(count);
        hud->m_nCountCurrent = count;
        World::frame(barrier);
        EXPECT_EQ(count < 5 ? 1 : 0, barrier.m_bBarrier);
        EXPECT_EQ(barrier.m_bBarrier, barrier.m_pPhysicsGeom->m_bEnabled);
        EXPECT_FALSE(barrier.IsVisiable());
    }
    barrier.METHOD_ACTIVATE(0);
    EXPECT_EQ(0, barrier.m_pPhysicsGeom->m_bEnabled);
}

TEST(Scenery, TheDoorGlowClimbsAndFallsByTenBetweenItsTurns)
{
    // The starting direction is forced so that both are run. Falling from 5 gives -5, already
    // under the lower turn, so the next frame climbs to 5 again.
    for (int rising : {0, 1}) {
        SCOPED_TRACE(rising);
        World w;
        CActor_Deck& door = w.one<CActor_Deck>(Record(230));
        EXPECT_EQ(5, door.m_nGlowValue);
        door.m_bGlowRising = (unsigned char)rising;
        w.hero->m_vPosition = vector3df(0, 0, 0);
        std::vector<int> values;
        for (int i = 0; i < 60; ++i) {
            World::frame(door);
            values.push_back(door.m_nGlowValue);
        }
        std::vector<int> expected;
        int v = 5;
        if (!rising)
            expected.push_back(v = -5); // turns back at once
        // The step is added before the first push, since a frame changes the value before it is
        // recorded: a rising door starts at 15, the other at 5.
        for (v += 10; v <= 255; v += 10)
            expected.push_back(v);
        for (v = 245; v >= 55; v -= 10)
            expected.push_back(v);
        // The last climb fills the list up to 60 frames. A rising start has 25 values up and 20
        // down, leaving 15 here, 65 to 205.
        for (v = 65; (int)expected.size() < 60; v += 10)
            expected.push_back(v);
        EXPECT_EQ(expected, values);
    }
}

TEST(Scenery, TheTrunkAndTheStoneShatterAndTheTrunkComesBack)
{
    World w;
    w.load({Record(9, {0, 0, 0}), Record(40, {2000, 0, 0}), Record(2, {4000, 0, 0})});
    CActor_Deck& trunk = w.at<CActor_Deck>(0);
    CActor_Deck& stone = w.at<CActor_Deck>(1);
    CActor_Deck& tree = w.at<CActor_Deck>(2);
    // Both ways of shattering are tried on a plain tree first, which must ignore them.
    tree.SetBlockTrunkDestoryed();
    tree.SetCinematicState(2);
    EXPECT_TRUE(tree.IsActivate()) << "only the trunk and the stone shatter";
    trunk.SetBlockTrunkDestoryed();
    EXPECT_FALSE(trunk.IsActivate());
    EXPECT_FALSE(trunk.IsVisiable());
    EXPECT_EQ(1, w.busySprites(0, 3)) << "wood chips";
    // State 1 leaves the stone whole; it takes state 2 to break it.
    stone.SetCinematicState(1);
    EXPECT_TRUE(stone.IsActivate());
    stone.SetCinematicState(2);
    EXPECT_FALSE(stone.IsActivate());
    EXPECT_EQ(1, w.busySprites(12, 15)) << "stone chips";
    // No frame is run after this, so the trunk is active again but still hidden.
    trunk.METHOD_ACTIVATE(1);
    EXPECT_TRUE(trunk.IsActivate());
    EXPECT_FALSE(trunk.IsVisiable()) << "shown again by its own clipping";
    trunk.METHOD_ACTIVATE(0);
    EXPECT_TRUE(trunk.IsActivate()) << "no events, the flag untouched";
}

TEST(Scenery, TheStoneTheRobinAndTheBarrierComeBackFromTheStatusSave)
{
    struct Case {
        int type;
        int size;
    } sizes[] = {{40, 4}, {261, 4}, {257, 1}, {246, 0}, {2, 0}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.type);
        World w;
        CActor_Deck& deck = w.one<CActor_Deck>(Record(c.type, {0, 0, 0}, {0, 10, 10, 10}));
        // Starting from -1 proves that Save writes the size even for kinds that keep nothing,
        // where it must be 0. With a null buffer it only reports the size.
        int size = -1;
        deck.Save(nullptr, &size);
        EXPECT_EQ(c.size, size);
    }
    World w;
    w.load({Record(40), Record(261, {500, 0, 0}), Record(257, {0, 0, 0}, {0, 10, 10, 10}), Record(246)});
    CActor_Deck& stone = w.at<CActor_Deck>(0);
    CActor_Deck& robin = w.at<CActor_Deck>(1);
    CActor_Deck& barrier = w.at<CActor_Deck>(2);
    CActor_Deck& ogre = w.at<CActor_Deck>(3);
    barrier.METHOD_ACTIVATE(1);
    // Nine bytes hold the stone's 4, the robin's 4 and the barrier's 1, back to back; the ogre
    // adds none.
    unsigned char blob[9];
    int size = 0;
    stone.Save(blob, &size);
    robin.Save(blob + 4, &size);
    barrier.Save(blob + 8, &size);
    EXPECT_EQ(1, StatusRecordInt(blob, 0));
    EXPECT_EQ(1, blob[8]);
    // The stage plays on: the stone shatters, the robin walks off and goes, the barrier opens.
    stone.SetCinematicState(2);
    robin.m_vPosition = vector3df(9000, 0, 0);
    robin.SetActive(false);
    barrier.METHOD_ACTIVATE(0);
    ogre.SetCurrentAnimation(7, false);
    // The count goes in as the bytes still available and comes back as the bytes read: 9 becomes
    // 4, not 5. It is therefore set afresh before each load.
    int left = 9;
    stone.Load(blob, &left);
    EXPECT_EQ(4, left);
    left = 5;
    robin.Load(blob + 4, &left);
    left = 1;
    barrier.Load(blob + 8, &left);
    left = 0;
    // Loading matters even with no bytes to read: it takes the ogre from animation 7, played once,
    // back to a looping 4.
    ogre.Load(blob + 9, &left);
    EXPECT_EQ(0, left);
    EXPECT_TRUE(stone.IsActivate());
    // Four bytes have no room for three float coordinates, yet the robin is back at 500, where its
    // level record placed it.
    EXPECT_EQ(vector3df(500, 0, 0), robin.m_vPosition);
    EXPECT_TRUE(robin.IsActivate());
    EXPECT_EQ(1, barrier.m_bBarrier);
    EXPECT_EQ(1, barrier.m_pPhysicsGeom->m_bEnabled);
    EXPECT_EQ(4, ogre.m_nCurAnimation);
    EXPECT_TRUE(ogre.m_bAnimLoop) << "looping: its turn sound is not repeated";
    // A record cut short is refused.
    left = 3;
    // The stone needs 4 bytes and is offered 3, so the count comes back as -1, which a caller can
    // tell from the 0 of a kind that stores nothing.
    stone.Load(blob, &left);
    EXPECT_EQ(-1, left);
}

} // namespace scenery
} // namespace swingtest
