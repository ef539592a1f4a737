// The springboard carriage: which heroes on top make it spring, the side
// contact that lifts the hero, the launch speed by frame mode, the break and
// the save record that rebuilds it.

#include "CActor_Carriage.h"
#include "ObjectTestWorld.h"

#include <cstring>

using namespace objecttest;

namespace {

struct Board {
    World w;
    CActor_Carriage* carriage = nullptr;
    explicit Board(int fpsMode = 0, int scale = 100) : w(fpsMode)
    {
        carriage = &w.one<CActor_Carriage>(Record(85, {0, 0, 0}, {0, scale}));
    }
};

} // namespace

TEST(SpringboardCarriage, WhoStandingOnItMakesItSpring)
{
    struct Case {
        const char* what;
        int state, subState, variant;
        bool springs;
    } cases[] = {
        {"standing", HERO_STATE_WAIT, 0, 0, true},
        {"running", HERO_STATE_RUN, 0, 0, true},
        {"landing from a jump", HERO_STATE_JUMP, 2, 0, true},
        {"still rising in a jump", HERO_STATE_JUMP, 0, 0, false},
        {"hip attack", HERO_STATE_HIPATTACK, 2, 0, false},
        {"riding hero landing", HERO_STATE_JUMP, 2, 1, false},
        {"riding hero running", HERO_STATE_RUN, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board b;
        TestHero& hero = *b.w.hero;
        hero.m_vPosition = vector3df(0, 300, 0);
        hero.state = c.state;
        hero.subState = c.subState;
        hero.m_nVariant = c.variant;
        hero.groundActor = b.carriage;
        World::frame(*b.carriage);
        EXPECT_EQ(c.springs ? CActor_Carriage::STATE_BROKEN : CActor_Carriage::STATE_STANDING, b.carriage->m_nState);
        EXPECT_EQ(c.springs ? 1u : 0u, hero.states.size());
        if (c.springs) {
            EXPECT_EQ(HERO_STATE_JUMP, hero.states[0].state);
            EXPECT_EQ(1, hero.states[0].a);
            EXPECT_EQ(nullptr, b.carriage->m_pPhysicsGeom) << "broken in the same update";
        }
    }
}

TEST(SpringboardCarriage, LaunchSpeedByFrameMode)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Board b(mode);
        TestHero& hero = *b.w.hero;
        hero.state = HERO_STATE_WAIT;
        hero.groundActor = b.carriage;
        World::frame(*b.carriage);
        EXPECT_FLOAT_EQ(hero.frameConstants[8] * (mode == 1 ? 2.2f : 1.8f), hero.verticalSpeed);
    }
}

TEST(SpringboardCarriage, SideContactLiftsTheHeroByEightHundred)
{
    Board b;
    TestHero& hero = *b.w.hero;
    // Attack box: the 300 body grown by 200, so x up to 500; the hero's body reaches 50 past him.
    hero.m_vPosition = vector3df(550, 0, 0);
    World::frame(*b.carriage);
    EXPECT_FLOAT_EQ(800.0f, hero.m_vPosition.Y);
    ASSERT_EQ(1u, hero.states.size());
    EXPECT_EQ(HERO_STATE_JUMP, hero.states[0].state);
    EXPECT_EQ(CActor_Carriage::STATE_BROKEN, b.carriage->m_nState);
}

TEST(SpringboardCarriage, ADeadHeroIsNotThrownButTheCarriageStillBreaks)
{
    Board b;
    TestHero& hero = *b.w.hero;
    hero.state = HERO_STATE_DIE;
    hero.m_vPosition = vector3df(0, 300, 0);
    hero.groundActor = b.carriage;
    World::frame(*b.carriage);
    EXPECT_TRUE(hero.states.empty());
    EXPECT_EQ(CActor_Carriage::STATE_BROKEN, b.carriage->m_nState);
}

TEST(SpringboardCarriage, ScaleZeroHasNoBodyToLandOnButAnAttackBox)
{
    Board b(0, 0);
    ASSERT_NE(nullptr, b.carriage->m_pPhysicsGeom);
    zoz::core::aabbox3df* box = b.carriage->GetAttackBox();
    ASSERT_NE(nullptr, box);
    EXPECT_FLOAT_EQ(-200.0f, box->MinEdge.X);
    EXPECT_FLOAT_EQ(200.0f, box->MaxEdge.Y);
}

TEST(SpringboardCarriage, ASaveTakenStandingRebuildsABrokenCarriage)
{
    Board b;
    unsigned char standing[8], broken[8];
    int size = 0;
    b.carriage->Save(standing, &size);
    ASSERT_EQ(8, size);
    TestHero& hero = *b.w.hero;
    hero.state = HERO_STATE_WAIT;
    hero.groundActor = b.carriage;
    World::frame(*b.carriage);
    hero.groundActor = nullptr;
    b.carriage->m_bAnimEnded = 1;
    World::frame(*b.carriage);
    b.carriage->Save(broken, &size);
    int record[2];
    std::memcpy(record, broken, 8);
    EXPECT_EQ(2, record[1]);

    size = 8;
    b.carriage->Load(broken, &size);
    EXPECT_EQ(CActor_Carriage::STATE_BROKEN, b.carriage->m_nState) << "broken over broken: nothing";
    size = 8;
    b.carriage->Load(standing, &size);
    EXPECT_EQ(CActor_Carriage::STATE_STANDING, b.carriage->m_nState);
    EXPECT_TRUE(b.carriage->IsActivate());
    ASSERT_NE(nullptr, b.carriage->m_pPhysicsGeom);
    EXPECT_EQ(1, b.w.physics->m_nGeomCount);
    // and it springs again
    hero.states.clear();
    hero.state = HERO_STATE_WAIT;
    hero.groundActor = b.carriage;
    World::frame(*b.carriage);
    EXPECT_EQ(1u, hero.states.size());
}
