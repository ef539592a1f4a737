// The swinging flag, the candle holder and the trolley: their fixed boxes
// against the hero's body, the hero's attackable answer, and what each
// contact does to the hero and to the prop.

#include "CActor_SwingFlag.h"
#include "ObjectTestWorld.h"

using namespace objecttest;

TEST(SwingFlag, OneBrushTurnsTheHeroOncePerSwing)
{
    World w;
    CActor_SwingFlag& flag = w.one<CActor_SwingFlag>(Record(167, {0, 2000, 0}));
    World::inView(flag);
    // Without a "Dummy01" node in its model the box is 180 x 1900 x 60 around
    // the position, from 1200 below to 700 above: the hero's body top touches its bottom face.
    EXPECT_FLOAT_EQ(800.0f, flag.GetAttackBox()->MinEdge.Y);
    w.hero->m_vPosition = vector3df(0, 400, 0);
    World::frame(flag);
    ASSERT_EQ(1u, w.hero->states.size());
    EXPECT_EQ(36, w.hero->states[0].state);
    EXPECT_EQ(1, w.hero->asked.back()) << "asked as a prop's target";
    EXPECT_EQ(CActor_SwingFlag::STATE_SWINGING, flag.m_nState);
    World::frame(flag);
    World::frame(flag);
    EXPECT_EQ(1u, w.hero->states.size()) << "no second contact while it swings";
    flag.m_bAnimEnded = 1;
    World::frame(flag);
    EXPECT_EQ(CActor_SwingFlag::STATE_HANGING, flag.m_nState);
    EXPECT_EQ(1u, w.hero->states.size()) << "the swing's end only rehangs it";
    World::frame(flag);
    EXPECT_EQ(2u, w.hero->states.size()) << "tested again from the next update";
}

TEST(StreetProps, AHeroWhoCannotBeHitPassesEveryProp)
{
    World w;
    w.load({Record(167, {0, 2000, 0}), Record(166, {0, 0, 0}), Record(183, {0, 0, 0})});
    w.hero->attackable = false;
    w.hero->m_vPosition = vector3df(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        CActorBase& prop = *w.actors().FindActor(i);
        World::inView(prop);
        World::frame(prop);
    }
    EXPECT_TRUE(w.hero->states.empty());
    EXPECT_TRUE(w.hero->hits.empty());
    CActor_Trolley& trolley = w.at<CActor_Trolley>(2);
    EXPECT_EQ(0, trolley.m_nHit);
    EXPECT_NE(nullptr, trolley.m_pPhysicsGeom) << "the trolley stays whole";
    EXPECT_TRUE(w.hero->asked.size() >= 3u);
    for (int kind : w.hero->asked)
        EXPECT_EQ(1, kind);
}

TEST(CandleHolder, BurnsOnEveryUpdateOfContact)
{
    World w;
    CActor_CandleHolder& candle = w.one<CActor_CandleHolder>(Record(166));
    World::inView(candle);
    ASSERT_NE(nullptr, candle.m_pPhysicsGeom);
    EXPECT_EQ(3, candle.m_pPhysicsGeom->m_nFlags & 0xFF);
    EXPECT_FLOAT_EQ(550.0f, candle.m_pPhysicsGeom->m_vPosition.Y);
    w.hero->m_vPosition = vector3df(0, -300, 0); // body top 100 up: in the flame's box (-70..140)
    for (int i = 0; i < 3; ++i)
        World::frame(candle);
    ASSERT_EQ(3u, w.hero->hits.size());
    EXPECT_EQ(7, w.hero->hits[0].kind);
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_EQ(&candle, w.hero->hits[0].attacker);
    EXPECT_EQ(1, candle.m_nHit);
    EXPECT_EQ(0, candle.GetCurrentAnimation());
    w.hero->m_vPosition = vector3df(5000, 0, 0);
    candle.m_bAnimEnded = 1;
    World::frame(candle);
    EXPECT_EQ(0, candle.m_nHit);
    EXPECT_EQ(1, candle.GetCurrentAnimation()) << "back to the idle flame";
}

TEST(Trolley, ShattersOnTheFirstContactAndHurtsOnce)
{
    World w;
    CActor_Trolley& trolley = w.one<CActor_Trolley>(Record(183));
    ASSERT_NE(nullptr, trolley.m_pPhysicsGeom);
    EXPECT_EQ(3, trolley.m_pPhysicsGeom->m_nFlags & 0xFF);
    EXPECT_EQ(1, w.physics->m_nGeomCount);
    w.hero->m_vPosition = vector3df(300, 0, 0); // body edge on the body's face (250 + 50)
    World::frame(trolley);
    World::frame(trolley);
    ASSERT_EQ(1u, w.hero->hits.size());
    EXPECT_EQ(12, w.hero->hits[0].kind);
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_EQ(1, trolley.m_nHit);
    EXPECT_FALSE(trolley.IsActivate());
    EXPECT_EQ(nullptr, trolley.m_pPhysicsGeom);
    EXPECT_EQ(0, w.physics->m_nGeomCount);
    EXPECT_EQ(1, w.busySprites(0, 3)) << "the forest chips";
    int size = -1;
    trolley.Save(nullptr, &size);
    EXPECT_EQ(0, size) << "nothing of it is saved";
}
