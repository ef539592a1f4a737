// The breakable prop base: hits, the shake, destruction and rebuilding.

#include "ObjectsWorld.h"

#include "CActor_DestoryAble.h"
#include "CTavrixPhysicsGeom.h"

#include <gtest/gtest.h>

using zoz::core::vector3df;
using namespace objectstest;

namespace {

// The smallest member: a box body of its own.
class Prop : public CActor_DestoryAble {
public:
    void ResetPhysics() override { AddBody(this, CTavrixPhysicsGeom::TYPE_BOX, 200, 200, 200); }
};

Prop* placeProp(RewardWorld& w, std::vector<int> properties, int type = 28)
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardWorld w;
        Prop* p = placeProp(w, {c.hp, 0, 2, 1, 1});
        ATTACK_PARAM hit;
        hit.kind = c.kind;
        hit.damage = c.damage;
        EXPECT_TRUE(p->IsAttackAble(0));
        EXPECT_EQ(c.survives, p->BeAttacked(&hit));
        EXPECT_EQ(c.hpAfter, p->PROPERTY_GET(0));
        EXPECT_EQ(c.awards, SpawnedAwardTypes(w.actors()));
        EXPECT_EQ(c.survives ? DESTROY_ACTOR_STATE_HIT : DESTROY_ACTOR_STATE_DESTROYED, p->m_nDestoryState);
        EXPECT_FALSE(p->IsAttackAble(0)) << "shaking or broken";
        EXPECT_EQ(c.survives, p->IsActivate());
        EXPECT_EQ(c.survives, p->m_pPhysicsGeom != nullptr);
        EXPECT_EQ(c.survives, p->GetBeAttackBox() != nullptr);
    }
}

TEST(Breakable, TheShakeMovesOnlyTheNodeForSixFrames)
{
    RewardWorld w;
    Prop* p = placeProp(w, {100});
    ATTACK_PARAM hit;
    hit.kind = 1;
    hit.damage = 1;
    p->BeAttacked(&hit);
    std::vector<int> offsets;
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_FALSE(p->IsAttackAble(0));
        p->Update();
        offsets.push_back((int)(p->m_pSceneNode->getPosition().X - p->m_vPosition.X));
        EXPECT_EQ(0.0f, p->m_vPosition.X);
    }
    EXPECT_EQ((std::vector<int>{9, -6, 6, -3, 3, 0}), offsets);
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, p->m_nDestoryState);
    EXPECT_TRUE(p->IsAttackAble(0));
}

TEST(Breakable, AScriptRebuildsABrokenPropWhichBreaksAgainAtTheFirstHit)
{
    RewardWorld w;
    Prop* p = placeProp(w, {10, 0, 1});
    int on = 1, off = 0;
    p->ExecuteMethod(0, 1, &on); // intact: nothing
    p->ExecuteMethod(0, 1, &off);
    EXPECT_TRUE(p->IsActivate());
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, p->m_nDestoryState);
    ATTACK_PARAM hit;
    hit.kind = 1;
    hit.damage = 10;
    EXPECT_FALSE(p->BeAttacked(&hit));
    p->ExecuteMethod(0, 0, nullptr); // no parameter: nothing
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, p->m_nDestoryState);
    p->ExecuteMethod(0, 1, &on);
    EXPECT_EQ(DESTROY_ACTOR_STATE_NORMAL, p->m_nDestoryState);
    EXPECT_TRUE(p->IsActivate());
    EXPECT_NE(nullptr, p->m_pPhysicsGeom);
    EXPECT_EQ(0, p->PROPERTY_GET(0)) << "hit points are not restored";
    hit.damage = 1;
    EXPECT_FALSE(p->BeAttacked(&hit));
    EXPECT_EQ((std::vector<int>{10, 10}), SpawnedAwardTypes(w.actors())) << "awards again";
}

TEST(Breakable, ACinematicBreaksAPropToChipsOnly)
{
    RewardWorld w;
    Prop* p = placeProp(w, {10, 0, 3});
    p->SetCinematicState(DESTROY_ACTOR_STATE_DESTROYED);
    EXPECT_EQ(DESTROY_ACTOR_STATE_DESTROYED, p->m_nDestoryState);
    EXPECT_FALSE(p->IsActivate());
    EXPECT_EQ(nullptr, p->m_pPhysicsGeom);
    EXPECT_TRUE(SpawnedAwardTypes(w.actors()).empty());
}

} // namespace
