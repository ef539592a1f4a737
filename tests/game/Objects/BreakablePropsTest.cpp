// The other breakable props: hit points, shake, what a destroying blow
// leaves (rubble, a break animation, debris by the cart's load) and what
// each prop's status record brings back.

#include "CActor_Cart.h"
#include "ObjectTestWorld.h"

using namespace objecttest;

namespace {

// Kind 1 is the default because it is the kind that brings both chips and awards, as the test by
// kinds below shows.
ATTACK_PARAM Blow(int damage, int kind = 1)
{
    ATTACK_PARAM a;
    a.kind = kind;
    a.damage = damage;
    return a;
}

} // namespace

TEST(BreakableProps, BodiesHitPointsAndShakeByMember)
{
    struct Case {
        int type;
        // Three of the props are placed with 0, yet the loop expects at least 1 from each, so zero
        // must not yield a prop without hit points.
        int hp;       // as placed
        float half[3]; // body sizes
        int shake;
    } cases[] = {
        {7, 30, {250, 250, 250}, 6},  {58, 30, {300, 300, 200}, 6}, {8, 0, {200, 400, 550}, 6},
        {127, 0, {250, 900, 250}, 5}, {128, 0, {100, 5500, 100}, 5}, {163, 30, {800, 1200, 200}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        World w;
        w.load({Record(c.type, {0, 0, 0}, {c.hp})});
        CActor_DestoryAble& prop = w.at<CActor_DestoryAble>(0);
        ASSERT_NE(nullptr, prop.m_pPhysicsGeom);
        EXPECT_FLOAT_EQ(c.half[1], prop.m_pPhysicsGeom->GetSizeY());
        EXPECT_EQ(0x43, prop.m_pPhysicsGeom->m_nFlags & 0xFF);
        EXPECT_GE(prop.PROPERTY_GET(0), 1) << "at least one hit point";
        ATTACK_PARAM small = Blow(1);
        // A blow of 1 would destroy a prop with a single hit point, and BeAttacked returns true
        // only when the prop survives. The shake is therefore checked just on those with more.
        if (prop.PROPERTY_GET(0) > 1) {
            EXPECT_TRUE(prop.BeAttacked(&small));
            EXPECT_EQ(c.shake, prop.m_nShakeCount);
        }
    }
}

TEST(BreakableProps, AStatueHitToDeathStaysAsSolidRubble)
{
    World w;
    CActor_Staute& statue = w.one<CActor_Staute>(Record(127, {0, 0, 0}, {5, 0, 2}));
    Timeline timeline;
    GiveTimeline(statue, timeline);
    ATTACK_PARAM blow = Blow(5);
    // Damage equal to the remaining hit points, 5 against 5, is enough to destroy.
    EXPECT_FALSE(statue.BeAttacked(&blow));
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, statue.m_nDestoryState);
    EXPECT_TRUE(statue.IsActivate());
    ASSERT_NE(nullptr, statue.m_pPhysicsGeom);
    // The standing statue's size here is 900, so the drop to 250 shows the body was replaced and
    // not merely kept.
    EXPECT_FLOAT_EQ(250.0f, statue.m_pPhysicsGeom->GetSizeY()) << "the rubble's box";
    EXPECT_EQ(2, statue.GetCurrentAnimation());
    EXPECT_TRUE(w.chips().empty()) << "a sound, no chips";
    EXPECT_EQ(std::vector<int>({0, 0}), w.awards());
}

TEST(BreakableProps, AVaseVanishesOnlyWhenItsBreakAnimationHasEnded)
{
    World w;
    CActor_Vase& vase = w.one<CActor_Vase>(Record(128, {0, 0, 0}, {1}));
    Timeline timeline;
    GiveTimeline(vase, timeline);
    World::inView(vase);
    ATTACK_PARAM blow = Blow(1);
    vase.BeAttacked(&blow);
    // The body goes at the blow itself, while the actor stays active and visible until its
    // animation is over. The hero can be free of the obstacle before it disappears.
    EXPECT_EQ(nullptr, vase.m_pPhysicsGeom);
    World::frame(vase);
    EXPECT_TRUE(vase.IsActivate());
    EXPECT_TRUE(vase.IsVisiable());
    vase.m_bAnimEnded = 1;
    World::frame(vase);
    EXPECT_FALSE(vase.IsActivate());
    EXPECT_FALSE(vase.IsVisiable());
}

TEST(BreakableProps, DestroyingBlowsByKind)
{
    struct Case {
        int kind;
        size_t chips, awards;
    } cases[] = {{1, 1, 2}, {0, 1, 0}, {6, 0, 0}, {9, 0, 0}};
    // Kind 1 gives a chip effect and the two awards set by the record's third property, kind 0 the
    // chip alone, and kinds 6 and 9 neither. The debris does not depend on the kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        World w;
        CActor_Cart& cart = w.one<CActor_Cart>(Record(7, {0, 0, 0}, {10, 0, 2}));
        ATTACK_PARAM blow = Blow(10, c.kind);
        EXPECT_FALSE(cart.BeAttacked(&blow));
        EXPECT_EQ(c.chips, w.chips().size());
        EXPECT_EQ(c.awards, w.awards().size());
        EXPECT_EQ(1, w.busySprites(0, 3)) << "forest debris whatever the blow";
    }
}

TEST(BreakableProps, CartDebrisByItsLoad)
{
    struct Case {
        int type, first, last;
    } cases[] = {{7, 0, 3}, {58, 8, 11}, {59, 4, 7}};
    // Each load draws one sprite from its own block of four, and the blocks do not follow type
    // order: 58 uses 8 to 11, while 59 uses 4 to 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        World w;
        CActor_Cart& cart = w.one<CActor_Cart>(Record(c.type, {0, 0, 0}, {1}));
        ATTACK_PARAM blow = Blow(1);
        cart.BeAttacked(&blow);
        EXPECT_EQ(1, w.busySprites(c.first, c.last));
        EXPECT_FALSE(cart.IsActivate());
    }
}

TEST(BreakableProps, AWoodPileAndASlabGiveNothing)
{
    for (int type : {8, 163}) {
        SCOPED_TRACE(type);
        World w;
        // The record carries 5 in the property that gave the cart its awards, and the blow is of
        // the awarding kind, so the empty list comes from the prop's type.
        w.load({Record(type, {0, 0, 0}, {1, 0, 5, 1, 5})});
        CActor_DestoryAble& prop = w.at<CActor_DestoryAble>(0);
        ATTACK_PARAM blow = Blow(1);
        prop.BeAttacked(&blow);
        EXPECT_TRUE(w.awards().empty());
        EXPECT_EQ(nullptr, prop.m_pPhysicsGeom);
    }
}
