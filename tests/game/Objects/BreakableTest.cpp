// The breakable props: the base's hits, shake, destruction and rebuilding
// on a prop of its own; then the members' bodies, hit points and shake,
// what a destroying blow leaves (rubble, a break animation, debris by the
// cart's load) and what each gives.

#include "CActor_Cart.h"
#include "CActor_DestoryAble.h"
#include "ObjectTestWorld.h"

#include <climits>

using namespace objecttest;

namespace {

// Kind defaults to 1, which pays awards when it breaks a prop in the tables below; kinds 0, 6 and
// 9 pay none.
ATTACK_PARAM Blow(int damage, int kind = 1)
{
    ATTACK_PARAM a;
    a.kind = kind;
    a.damage = damage;
    return a;
}

// The smallest member: a box body of its own.
class Prop : public CActor_DestoryAble {
public:
    // placeProp calls this once for the first body. The rebuild test expects a body again after
    // ExecuteMethod without calling this itself.
    void ResetPhysics() override { AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 200, 200, 200); }
};

// Sets the prop up by hand: node first, then state, body, active flag and visibility. Property 0
// holds the hit points and property 2 the number of coins, so {10, 0, 1} is a prop of 10 hit
// points with one coin.
Prop* placeProp(World& w, std::vector<int> properties, int type = 28)
{
    Prop* p = w.place(new Prop, type, vector3df(0, 0, 1000), properties);
    p->m_pSceneNode = new Model;
    p->AddNodeToScene();
    p->SetDestoryState(DESTROY_ACTOR_STATE_NORMAL);
    p->ResetPhysics();
    p->m_bActive = 1;
    p->SetVisiable(true);
    return p;
}

TEST(Breakable, AHitShakesTheSurvivorAndAnEqualOrBiggerOneBreaksIt)
{
    // BeAttacked returns true while the prop survives, so `survives` is both its expected result
    // and the switch for the state, activity and body checks. In the awards, 10 is a coin and 31 a
    // heart.
    struct Case {
        const char* name;
        int hp, damage, kind;
        bool survives;
        int hpAfter;
        std::vector<int> awards;
    };
    // Awards: two coins and a heart.
    const Case cases[] = {
        {"a scratch", 30, 10, 1, true, 20, {}},
        {"damage equal to the hit points", 30, 30, 1, false, 0, {10, 10, 31}},
        {"overkill stops at 0", 30, 99, 1, false, 0, {10, 10, 31}},
        {"kind 6 breaks to chips only", 30, 30, 6, false, 0, {}},
        {"kind 9 breaks to chips only", 30, 30, 9, false, 0, {}},
        {"kind 0 breaks without awards", 30, 30, 0, false, 0, {}},
        {"hit points at the bottom of the int range", INT_MIN, 1, 1, false, 0, {10, 10, 31}},
        {"the most negative damage keeps the top of the range", INT_MAX, INT_MIN, 1, true, INT_MAX, {}},
    };
    // Each case gets a fresh world, because the awards are read from all its actors. The two
    // int-range rows would overflow in a plain subtraction: INT_MIN - 1 must still end at 0, and
    // INT_MAX - INT_MIN must stay at INT_MAX.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Prop* p = placeProp(w, {c.hp, 0, 2, 1, 1});
        ATTACK_PARAM hit = Blow(c.damage, c.kind);
        EXPECT_TRUE(p->IsAttackAble(0));
        EXPECT_EQ(c.survives, p->BeAttacked(&hit));
        EXPECT_EQ(c.hpAfter, p->PROPERTY_GET(0));
        EXPECT_EQ(c.awards, SpawnedAwardTypes(w.actors()));
        EXPECT_EQ(c.survives ? DESTROY_ACTOR_STATE_HIT : DESTROY_ACTOR_STATE_DESTROYED, p->m_nDestoryState);
        // One blow closes the prop to the next in both outcomes: a survivor until its shake ends,
        // a broken one until it is rebuilt.
        EXPECT_FALSE(p->IsAttackAble(0)) << "shaking or broken";
        EXPECT_EQ(c.survives, p->IsActivate());
        EXPECT_EQ(c.survives, p->m_pPhysicsGeom != nullptr);
        EXPECT_EQ(c.survives, p->GetBeAttackBox() != nullptr);
    }
}

TEST(Breakable, TheHitChipsFlyFromAPlaceSetByThePropsType)
{
    // Type 7 adds 250 up and 100 along z to the prop's own place, giving z 1100. Type 28 goes 300
    // straight up. Type 8 takes its z from the blow, hence 1234 and not 1000.
    struct Case {
        int type, kind;
        /// Where the chips fly from, relative to the prop at (0, 0, 1000);
        /// none for a type that shows none.
        std::vector<vector3df> chips;
    };
    // The blow lands at z 1234.
    const Case cases[] = {
        {7, 1, {{0, 250, 1100}}},  {28, 1, {{0, 300, 1000}}}, {8, 1, {{0, 450, 1234}}},
        {8, 2, {{0, 450, 1234}}},  {29, 1, {}},               {127, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " hit by kind " + std::to_string(c.kind));
        World w;
        Prop* p = placeProp(w, {100}, c.type);
        ATTACK_PARAM hit = Blow(1, c.kind);
        hit.z = 1234.0f;
        ASSERT_TRUE(p->BeAttacked(&hit));
        EXPECT_EQ(c.chips, w.chips());
        // Slots 42 to 57 must hold the test's Chips for this cast to hold. Only those that played
        // are checked, so for types 29 and 127, which show none, the loop asserts nothing.
        for (int i = 42; i <= 57; ++i) {
            const auto* chips = static_cast<Chips*>(w.fx->m_pParticles[i]);
            if (!chips->played.empty()) {
                EXPECT_EQ(c.kind == 2, chips->m_bAlternative) << "the other look for a kind 2 blow";
            }
        }
    }
}

// The hit leaves the prop at 99 hit points, so it shakes and does not break. The offset is read as
// node x minus actor x, which shows that the actor's own position takes no part in the shake.
TEST(Breakable, TheShakeMovesOnlyTheNodeForSixFrames)
{
    World w;
    Prop* p = placeProp(w, {100});
    ATTACK_PARAM hit = Blow(1);
    p->BeAttacked(&hit);
    std::vector<int> offsets;
    for (int frame = 0; frame < 6; ++frame) {
        // Asked before each update, so the prop must refuse blows through all six frames and
        // accept one again only after the sixth, when the offset is back to 0.
        EXPECT_FALSE(p->IsAttackAble(0));
        p->Update();
        offsets.push_back((int)(p->m_pSceneNode->getPosition().X - p->m_vPosition.X));
        EXPECT_EQ(0.0f, p->m_vPosition.X);
    }
    EXPECT_EQ((std::vector<int>{9, -6, 6, -3, 3, 0}), offsets);
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, p->m_nDestoryState);
    EXPECT_TRUE(p->IsAttackAble(0));
}

// Method 0 with a parameter of 1 rebuilds, but only from the destroyed state; an intact prop
// ignores both 1 and 0. With a count of 0 the parameter pointer is null, so the count has to be
// checked before it is read.
TEST(Breakable, AScriptRebuildsABrokenPropWhichBreaksAgainAtTheFirstHit)
{
    World w;
    Prop* p = placeProp(w, {10, 0, 1});
    int on = 1, off = 0;
    p->ExecuteMethod(0, 1, &on); // intact: nothing
    p->ExecuteMethod(0, 1, &off);
    EXPECT_TRUE(p->IsActivate());
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, p->m_nDestoryState);
    ATTACK_PARAM hit = Blow(10);
    EXPECT_FALSE(p->BeAttacked(&hit));
    p->ExecuteMethod(0, 0, nullptr); // no parameter: nothing
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, p->m_nDestoryState);
    p->ExecuteMethod(0, 1, &on);
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, p->m_nDestoryState);
    EXPECT_TRUE(p->IsActivate());
    EXPECT_NE(nullptr, p->m_pPhysicsGeom);
    EXPECT_EQ(0, p->PROPERTY_GET(0)) << "hit points are not restored";
    // The rebuilt prop stands at 0 hit points, so even 1 damage breaks it. The award list covers
    // the whole world: the two 10s are one coin from each break.
    hit.damage = 1;
    EXPECT_FALSE(p->BeAttacked(&hit));
    EXPECT_EQ((std::vector<int>{10, 10}), SpawnedAwardTypes(w.actors())) << "awards again";
}

// The three coins in property 2 must not appear: this path destroys the prop without a blow, and
// pays as little as kinds 6 and 9 do.
TEST(Breakable, ACinematicBreaksAPropToChipsOnly)
{
    World w;
    Prop* p = placeProp(w, {10, 0, 3});
    p->SetCinematicState(DESTROY_ACTOR_STATE_DESTROYED);
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, p->m_nDestoryState);
    EXPECT_FALSE(p->IsActivate());
    EXPECT_EQ(nullptr, p->m_pPhysicsGeom);
    EXPECT_TRUE(SpawnedAwardTypes(w.actors()).empty());
}

} // namespace


// These props come from level records, so their own setup builds the body and settles the hit
// points. A record with 0 hit points must still yield at least 1.
TEST(BreakableProps, BodiesHitPointsAndShakeByMember)
{
    struct Case {
        int type;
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
        // A prop with a single hit point would break at this blow, so the shake length is read
        // only from one that can survive it. The count is read before any update, while it is
        // still full.
        if (prop.PROPERTY_GET(0) > 1) {
            EXPECT_TRUE(prop.BeAttacked(&small));
            EXPECT_EQ(c.shake, prop.m_nShakeCount);
        }
    }
}

// Unlike the base, a broken statue stays active and keeps a body. The box drops from a height of
// 900 to 250, so it still blocks the way but lower, and animation 2 shows the rubble.
TEST(BreakableProps, AStatueHitToDeathStaysAsSolidRubble)
{
    World w;
    CActor_Staute& statue = w.one<CActor_Staute>(Record(127, {0, 0, 0}, {5, 0, 2}));
    ATTACK_PARAM blow = Blow(5);
    EXPECT_FALSE(statue.BeAttacked(&blow));
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, statue.m_nDestoryState);
    EXPECT_TRUE(statue.IsActivate());
    ASSERT_NE(nullptr, statue.m_pPhysicsGeom);
    EXPECT_FLOAT_EQ(250.0f, statue.m_pPhysicsGeom->GetSizeY()) << "the rubble's box";
    EXPECT_EQ(2, statue.GetCurrentAnimation());
    EXPECT_TRUE(w.chips().empty()) << "a sound, no chips";
    EXPECT_EQ(std::vector<int>({0, 0}), w.awards());
}

// The body goes at the blow itself, so nothing blocks the way while the pieces still fall. The
// actor must outlive it to play the animation; the test raises m_bAnimEnded by hand, and the next
// frame removes the vase.
TEST(BreakableProps, AVaseVanishesOnlyWhenItsBreakAnimationHasEnded)
{
    World w;
    CActor_Vase& vase = w.one<CActor_Vase>(Record(128, {0, 0, 0}, {1}));
    World::inView(vase);
    ATTACK_PARAM blow = Blow(1);
    vase.BeAttacked(&blow);
    EXPECT_EQ(nullptr, vase.m_pPhysicsGeom);
    World::frame(vase);
    EXPECT_TRUE(vase.IsActivate());
    EXPECT_TRUE(vase.IsVisiable());
    vase.m_bAnimEnded = 1;
    World::frame(vase);
    EXPECT_FALSE(vase.IsActivate());
    EXPECT_FALSE(vase.IsVisiable());
}

// Chips, awards and debris are decided separately: kind 1 gives chips and both coins, kind 0 chips
// alone, kinds 6 and 9 neither. The debris sprite flies in every case.
TEST(BreakableProps, DestroyingBlowsByKind)
{
    struct Case {
        int kind;
        size_t chips, awards;
    } cases[] = {{1, 1, 2}, {0, 1, 0}, {6, 0, 0}, {9, 0, 0}};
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

// Each load owns four sprite slots, and one break takes exactly one of them. Type 58 uses 8 to 11
// and type 59 uses 4 to 7, so the ranges do not follow the order of the types.
TEST(BreakableProps, CartDebrisByItsLoad)
{
    struct Case {
        int type, first, last;
    } cases[] = {{7, 0, 3}, {58, 8, 11}, {59, 4, 7}};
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

// The records ask for awards, five coins among them, so an empty list shows that these two types
// ignore the award properties.
TEST(BreakableProps, AWoodPileAndASlabGiveNothing)
{
    for (int type : {8, 163}) {
        SCOPED_TRACE(type);
        World w;
        w.load({Record(type, {0, 0, 0}, {1, 0, 5, 1, 5})});
        CActor_DestoryAble& prop = w.at<CActor_DestoryAble>(0);
        ATTACK_PARAM blow = Blow(1);
        prop.BeAttacked(&blow);
        EXPECT_TRUE(w.awards().empty());
        EXPECT_EQ(nullptr, prop.m_pPhysicsGeom);
    }
}
