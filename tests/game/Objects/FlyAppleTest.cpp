// The apple the flying hero throws: held in his hand, its straight flight
// and its time limit in both frame modes, the homing that only turns to a
// target ahead, the actors it hits (never the hero), and a target that goes
// away while an apple homes on it.

#include "CActor_WeaponFlyApple.h"
#include "ObjectTestWorld.h"

namespace projtest {

using namespace objecttest;

/// An actor an apple may hit: a body box of +-100 round its position.
class AppleTarget : public CActorBase {
public:
    bool IsAttackAble(ATTACKTER_TYPE) override { return attackable; }
    // The box is rebuilt from m_vPosition on each call, so it follows an actor that has been
    // moved. The pointer refers to the member, so the next call overwrites what an earlier caller
    // was given.
    zoz::core::aabbox3df* GetBeAttackBox() override
    {
        box = zoz::core::aabbox3df(m_vPosition - vector3df(100, 100, 100), m_vPosition + vector3df(100, 100, 100));
        return &box;
    }
    bool BeAttacked(ATTACK_PARAM* hit) override
    {
        // The hit is copied, so a test can still read it after the attack is over.
        hits.push_back(*hit);
        return true;
    }
    zoz::core::aabbox3df box;
    bool attackable = true;
    std::vector<ATTACK_PARAM> hits;
};

/// An apple of the stage's hero, made as the hero makes them, owned by the test.
struct Apple {
    CActor_WeaponFlyApple apple;
    explicit Apple(World& w, vector3df at = vector3df())
    {
        // The managers and the position are set before Initialize, which puts the scene node at
        // the position it finds then.
        apple.m_pAIManager = w.ai;
        apple.m_pBackGround = w.ai->m_pBackGround;
        apple.m_vPosition = at;
        apple.Initialize();
    }
    /// Thrown from where it stands.
    void throwFrom(vector3df at, vector3df direction, CActorBase* target = nullptr)
    {
        apple.SetTarget(target, direction, target ? CActor_WeaponFlyApple::FLYAPPLE_HOMING
                                                  : CActor_WeaponFlyApple::FLYAPPLE_STRAIGHT);
        // The position is set after SetTarget because a throw takes its start from the apple's
        // node in the hand and would overwrite it.
        apple.m_vPosition = at;
    }
};

TEST(FlyApple, LoadsItsModelAndRestsHiddenUntilTheHeroTakesIt)
{
    World w;
    Apple a(w, vector3df(1, 2, 3));
    EXPECT_EQ(std::vector<std::string>{"Actors/ball_s.bdae"}, w.models);
    ASSERT_NE(nullptr, a.apple.m_pSceneNode);
    EXPECT_EQ(vector3df(1, 2, 3), a.apple.m_pSceneNode->getPosition());
    EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_GONE, a.apple.m_nState);
    EXPECT_FALSE(a.apple.IsActivate());
    EXPECT_FALSE(a.apple.IsVisiable());
}

TEST(FlyApple, WaitsInTheHandAndLeavesFromWhereTheHandIs)
{
    World w;
    Model* hand = new Model;
    hand->setPosition(vector3df(100, 900, -40));
    hand->updateAbsolutePosition(true);
    // The hand must be known to the hero before the apple enters FLYAPPLE_HELD, since that state
    // hangs the apple's node under it.
    w.hero->handNode = hand;
    Apple a(w);
    a.apple.EnterState(CActor_WeaponFlyApple::FLYAPPLE_HELD);
    zoz::scene::ISceneNode* node = a.apple.m_pSceneNode;
    EXPECT_EQ(hand, node->getParent());
    EXPECT_EQ(vector3df(15, 15, 15), node->getScale());
    EXPECT_EQ(vector3df(0, 0, 0), node->getPosition());
    EXPECT_TRUE(a.apple.IsActivate());
    EXPECT_TRUE(node->isVisible());
    // The scene places the hand's children every frame.
    hand->updateAbsolutePosition(true);
    // The throw starts from the node's absolute position, so this is refreshed after the hand's.
    // The local position is still 0, 0, 0.
    node->updateAbsolutePosition(false);
    a.apple.SetTarget(nullptr, vector3df(0, 0, 3), CActor_WeaponFlyApple::FLYAPPLE_STRAIGHT);
    EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_FLYING, a.apple.m_nState);
    EXPECT_EQ(vector3df(100, 900, -40), a.apple.m_vPosition);
    // A direction of length 3 comes out as a unit vector, so its length does not add speed.
    EXPECT_EQ(vector3df(0, 0, 1), a.apple.m_vDirection);
    EXPECT_EQ(vector3df(10, 10, 10), node->getScale());
    EXPECT_EQ(vector3df(100, 900, -40), node->getPosition());
    // The hero's pointer is cleared first, then the apple's node leaves its parent, and only then
    // is the test's own reference to the hand dropped.
    w.hero->handNode = nullptr;
    node->remove();
    hand->drop();
}

TEST(FlyApple, FliesStraightUntilItsTimeRunsOutInBothFrameModes)
{
    struct Case {
        float ms;
        /// The update in which it is gone: the first that starts past 4000 ms.
        int lastUpdate;
    } cases[] = {{60.0f, 68}, {30.0f, 135}};
    // Update u starts at (u - 1) * ms. At 60 ms, update 67 starts at 3960 and 68 at 4020, past the
    // limit; at 30 ms, update 134 starts at 3990 and 135 at 4020.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        World w;
        Apple a(w);
        a.throwFrom(vector3df(0, 1000, 0), vector3df(1, 0, 0));
        int u = 0;
        // The cap of 1000 updates ends the loop even if the apple never leaves its flying state.
        while (a.apple.m_nState == CActor_WeaponFlyApple::FLYAPPLE_FLYING && u < 1000) {
            World::frame(a.apple, c.ms);
            ++u;
            if (u == 1) {
                EXPECT_NEAR(800.0f * c.ms / 66.6667f, a.apple.m_vPosition.X, 0.01f) << "800 a 15 Hz frame";
            }
        }
        EXPECT_EQ(c.lastUpdate, u);
        // The last update still moves the apple: 68 steps of 720 make 48960, and 135 steps of 360
        // make 48600. The tolerance allows for rounding summed over the steps.
        EXPECT_NEAR(800.0f * c.ms / 66.6667f * u, a.apple.m_vPosition.X, 0.5f);
        EXPECT_FALSE(a.apple.IsActivate());
        EXPECT_FALSE(a.apple.IsVisiable());
        // Rolled a quarter turn for every 800 flown.
        EXPECT_NEAR(a.apple.m_vPosition.X / 800.0f * 1.5707963f, a.apple.m_fRollAngle, 1e-3f);
    }
}

TEST(FlyApple, FliesEightHundredAFifteenthOfASecond)
{
    World w;
    Apple a(w);
    a.throwFrom(vector3df(0, 1000, 0), vector3df(0, 0, -2));
    World::frame(a.apple, 66.6667f);
    EXPECT_EQ(vector3df(0, 1000, -800), a.apple.m_vPosition);
    EXPECT_EQ(1, a.apple.m_nStateFrames);
    EXPECT_EQ(66.6667f, a.apple.m_fFlightTime);
}

TEST(FlyApple, AHomingAppleOnlyTurnsToATargetAhead)
{
    struct Case {
        const char* name;
        vector3df target;
        bool activeAndSeen;
        bool turns;
    } cases[] = {
        {"ahead, to the side", {4000, 1000, 3000}, true, true},
        {"square to its way", {800, 1000, 5000}, true, true},
        {"behind", {-3000, 1000, 100}, true, false},
        {"hidden", {4000, 1000, 3000}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // The hero stands far off the course, so only the target can affect the flight.
        w.hero->m_vPosition = vector3df(0, 0, -50000);
        AppleTarget* target = w.place(new AppleTarget, 300, c.target);
        target->m_bActive = c.activeAndSeen ? 1 : 0;
        target->m_bVisible = c.activeAndSeen;
        Apple a(w);
        a.throwFrom(vector3df(0, 1000, 0), vector3df(1, 0, 0), target);
        World::frame(a.apple, 66.6667f);
        // The first step still follows the throw direction, and the new direction is measured from
        // where it ends. For the target ahead that is (3200, 0, 3000), or about (0.73, 0, 0.68).
        // The square target lies at (0, 0, 5000) from there, exactly at right angles, and still
        // counts as ahead.
        const vector3df moved(800, 1000, 0);
        EXPECT_NEAR(0.0f, a.apple.m_vPosition.getDistanceFrom(moved), 0.01f) << "the turn follows the step";
        vector3df expected = c.target - moved;
        expected.normalize();
        if (!c.turns)
            expected = vector3df(1, 0, 0);
        EXPECT_NEAR(0.0f, a.apple.m_vDirection.getDistanceFrom(expected), 1e-5f);
    }
}

TEST(FlyApple, HitsEveryAttackableActorItTouchesButTheHero)
{
    World w;
    // The hero on its way; he is never hit.
    w.hero->m_vPosition = vector3df(800, 800, 0);
    // The boxes reach 100 round each actor, so on the apple's line z = 0 this one begins at 399
    // and the far one at 401. The pair brackets a reach of 400 to the side.
    AppleTarget* near = w.place(new AppleTarget, 300, vector3df(1600, 1000, 499));
    // Its box spans z -500 to -300, well within reach, so only its refusal in IsAttackAble spares
    // it.
    AppleTarget* shy = w.place(new AppleTarget, 301, vector3df(1600, 1000, -400));
    shy->attackable = false;
    AppleTarget* far = w.place(new AppleTarget, 302, vector3df(1600, 1000, 501));
    near->m_bActive = shy->m_bActive = far->m_bActive = 1;
    Apple a(w);
    a.throwFrom(vector3df(0, 1000, 0), vector3df(1, 0, 0));
    World::frame(a.apple, 66.6667f);
    EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_FLYING, a.apple.m_nState) << "the hero does not stop it";
    EXPECT_TRUE(w.hero->hits.empty());
    // The second step ends at x 1600, level with the three targets; after the first, at 800, their
    // boxes were still 700 away.
    World::frame(a.apple, 66.6667f);
    EXPECT_EQ(CActor_WeaponFlyApple::FLYAPPLE_GONE, a.apple.m_nState);
    ASSERT_EQ(1u, near->hits.size());
    EXPECT_EQ(0, near->hits[0].kind);
    EXPECT_EQ(30, near->hits[0].damage);
    EXPECT_EQ(&a.apple, near->hits[0].attacker);
    // The hit carries the apple's own position, not the target's, whose z is 499.
    EXPECT_EQ(vector3df(1600, 1000, 0), vector3df(near->hits[0].x, near->hits[0].y, near->hits[0].z));
    EXPECT_TRUE(shy->hits.empty());
    EXPECT_TRUE(far->hits.empty());
    EXPECT_TRUE(w.hero->hits.empty());
}

TEST(FlyApple, ForgetsATargetThatGoesAway)
{
    World w;
    AppleTarget* target = w.place(new AppleTarget, 300, vector3df(9000, 1000, 0));
    target->m_bActive = 1;
    target->m_bVisible = true;
    Apple a(w);
    w.hero->apples[2].apple = &a.apple;
    a.throwFrom(vector3df(0, 1000, 0), vector3df(1, 0, 0), target);
    // The target leaves the stage while the apple flies.
    CActorsManager& list = w.actors();
    // The slot is emptied before the delete so that the actor list keeps no pointer to a destroyed
    // actor.
    for (int i = 0; i < list.m_nActorCount; ++i)
        if (list.m_ppActors[i] == target)
            list.m_ppActors[i] = nullptr;
    delete target;
    // No frame has run since the delete, so the target's destruction itself must clear the
    // pointer; the apple's next update would come too late.
    EXPECT_EQ(nullptr, a.apple.m_pTarget);
    World::frame(a.apple, 66.6667f);
    EXPECT_EQ(vector3df(1, 0, 0), a.apple.m_vDirection) << "flies on straight";
    // The apple is a local declared after the world and so is destroyed before it; clearing the
    // slot keeps the hero from holding a dangling pointer meanwhile.
    w.hero->apples[2].apple = nullptr;
}

} // namespace projtest
