// The passenger of a platform: who boards, who stays aboard and who leaves,
// which passengers a move takes along, and a turn that carries the hero
// round the centre the way the platform's model turns.

#include "CActor_Platform.h"
#include "PlatformPassenger.h"
#include "PlatformTestWorld.h"
#include "matrix4.h"

#include <cmath>

namespace platformtest {

namespace {

/// A platform at rest on the floor's height that the hero can stand on.
struct Deck {
    RideWorld r;
    CActor_Platform& deck;
    Deck() : deck(r.w.one<CActor_Platform>(Record(37, {0, 300, 0}, {0, 0, 0, 100})))
    {
        World::inView(deck);
        // Its first update lowers its body to rest 300 under it.
        World::frame(deck);
    }
};

} // namespace

TEST(PlatformPassenger, TheHeroBoardsAtRestOrLandingAndStaysAboardWhateverHeDoes)
{
    struct Case {
        const char* what;
        int state, subState;
        bool boards;
    } cases[] = {
        {"at rest", HERO_STATE_WAIT, 0, true},
        {"landing from a jump", HERO_STATE_JUMP, 2, true},
        {"taking off", HERO_STATE_JUMP, 0, false},
        {"rising", HERO_STATE_JUMP, 1, false},
        {"running", HERO_STATE_RUN, 0, false},
        {"hip-attacking", HERO_STATE_HIPATTACK, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck d;
        d.r.place(vector3df(100, 300, 0), c.state, c.subState);
        ASSERT_EQ(&d.deck, d.r.hero.groundActor) << "he stands on the platform's body";
        SPlatformPassenger p;
        EXPECT_EQ(c.boards ? SPlatformPassenger::BOARDED : SPlatformPassenger::KEPT, p.Update(&d.deck));
        EXPECT_EQ(c.boards ? &d.r.hero : nullptr, p.hero);
        if (!c.boards)
            continue;
        // Aboard, he stays so while he runs, jumps or hip-attacks on it.
        for (int state : {HERO_STATE_RUN, HERO_STATE_JUMP, HERO_STATE_HIPATTACK}) {
            d.r.hero.state = state;
            EXPECT_EQ(SPlatformPassenger::KEPT, p.Update(&d.deck));
            EXPECT_EQ(&d.r.hero, p.hero);
        }
        // He leaves as soon as he stands on anything else, or on nothing.
        d.r.hero.groundActor = nullptr;
        EXPECT_EQ(SPlatformPassenger::LEFT, p.Update(&d.deck));
        EXPECT_EQ(nullptr, p.hero);
    }
}

TEST(PlatformPassenger, AMoveTakesThePassengerAlongUnlessHeIsInTheAirOrHipAttacking)
{
    struct Case {
        const char* what;
        int state, subState;
        bool carried;
    } cases[] = {
        {"at rest", HERO_STATE_WAIT, 0, true},
        {"running", HERO_STATE_RUN, 0, true},
        {"landing", HERO_STATE_JUMP, 2, true},
        {"taking off", HERO_STATE_JUMP, 0, false},
        {"rising", HERO_STATE_JUMP, 1, false},
        {"hip-attacking", HERO_STATE_HIPATTACK, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck d;
        d.r.place(vector3df(100, 300, 0));
        SPlatformPassenger p;
        p.Update(&d.deck);
        d.r.hero.state = c.state;
        d.r.hero.subState = c.subState;
        EXPECT_EQ(c.carried, p.Carry(vector3df(40, 0, -30)));
        const vector3df at = d.r.hero.m_vPosition;
        EXPECT_FLOAT_EQ(c.carried ? 140.0f : 100.0f, at.X);
        EXPECT_FLOAT_EQ(c.carried ? -30.0f : 0.0f, at.Z);
        EXPECT_FLOAT_EQ(300.0f, at.Y) << "the carried move keeps his height";
    }
}

TEST(PlatformPassenger, ATurnCarriesTheHeroRoundTheCentreAsTheModelTurnsAndTurnsHisHeading)
{
    // A scene node turned by a about -Y takes (1, 0, 0) where the turn takes the offset.
    for (float a : {0.3f, 1.5707963f, 2.5f, -0.8f}) {
        const float h = a / 2.0f;
        zoz::core::vector3df node(1, 0, 0);
        zoz::core::quaternion(0.0f, -std::sin(h), 0.0f, std::cos(h)).getMatrix().rotateVect(node);
        const vector3df turned = TurnAboutVertical(vector3df(1, 0, 0), a);
        EXPECT_NEAR(node.X, turned.X, 1e-5f);
        EXPECT_NEAR(node.Z, turned.Z, 1e-5f);
    }

    Deck d;
    TestHero& hero = d.r.hero;
    d.r.place(vector3df(300, 300, 0));
    // Facing away from the centre: heading 0x4000 looks along +x.
    hero.targetHeading = hero.moveHeading = 0x4000;
    SPlatformPassenger p;
    p.Update(&d.deck);
    const vector3df centre(0, 300, 0);
    ASSERT_TRUE(p.CarryTurning(vector3df(0, 0, 0), centre, 1.5707963f, 0x4000));
    EXPECT_NEAR(0.0f, hero.m_vPosition.X, 0.01f);
    EXPECT_NEAR(-300.0f, hero.m_vPosition.Z, 0.01f);
    EXPECT_NEAR(300.0f, hero.m_vPosition.getDistanceFrom(centre), 0.01f) << "only his angle about the centre changed";
    // Still facing away from the centre: heading 0 looks along -z.
    EXPECT_EQ(0, hero.moveHeading & 0xFFFF);
    // A move and a turn together: the turn is about the centre before the move.
    ASSERT_TRUE(p.CarryTurning(vector3df(50, 0, 0), centre, -1.5707963f, -0x4000));
    EXPECT_NEAR(350.0f, hero.m_vPosition.X, 0.01f);
    EXPECT_NEAR(0.0f, hero.m_vPosition.Z, 0.01f);
    EXPECT_EQ(0x4000, hero.moveHeading & 0xFFFF);
}

} // namespace platformtest
