// The ambient actors: birds that take off near the hero and settle once he
// is far, the catkins that only run with 30 ms frames, the smoke and the
// fountain, and the light ball that stings until a script bursts it.

#include "CActor_Bird.h"
#include "CActor_Bubble.h"
#include "CActor_Catkins.h"
#include "CActor_Effect.h"
#include "CActor_Smoke2.h"
#include "CDevice.h"
#include "ObjectTestWorld.h"
#include "SFX_AmbientParticles.h"

namespace swingtest {
namespace ambient {

using objecttest::Record;
using objecttest::World;
using zoz::core::vector3df;

// Each bird type runs the whole cycle in its own fresh world: perched, flying off, perched again.
// Taking off depends on distance alone, while settling needs both an ended clip and a distance
// above 3000, so the steps below change one condition at a time.
TEST(Bird, TakesOffWithinAThousandAndSettlesPastThreeThousandOnceItsFlightEnded)
{
    struct Case {
        int type;
        const char* model;
    } types[] = {{49, "Actors/obj_forest_bird_anim.bdae"}, {89, "Actors/swampbird.bdae"}};
    for (const Case& t : types) {
        SCOPED_TRACE(t.type);
        World w;
        CActor_Bird& bird = w.one<CActor_Bird>(Record(t.type));
        EXPECT_EQ(std::vector<std::string>{t.model}, w.models);
        World::inView(bird);
        EXPECT_EQ(CActor_Bird::STATE_PERCHED, bird.m_nState);
        EXPECT_EQ(0, bird.m_nCurAnimation);
        // Measured from the hero's tracked body point.
        w.hero->curPosition = vector3df(1000.5f, 0, 0);
        // At 1000.5 the hero is half a unit too far. The next step puts him at exactly 1000, on
        // another axis, and the bird leaves, so the take-off limit is inclusive.
        World::frame(bird);
        EXPECT_EQ(CActor_Bird::STATE_PERCHED, bird.m_nState);
        w.hero->curPosition = vector3df(0, 1000, 0);
        World::frame(bird);
        EXPECT_EQ(CActor_Bird::STATE_FLYING_OFF, bird.m_nState);
        EXPECT_EQ(1, bird.m_nCurAnimation);
        EXPECT_FALSE(bird.m_bAnimLoop);
        // Far away, but still flying: it stays off until its clip ends.
        w.hero->curPosition = vector3df(3000.5f, 0, 0);
        World::frame(bird);
        EXPECT_EQ(CActor_Bird::STATE_FLYING_OFF, bird.m_nState);
        // Ending the clip by hand keeps the test independent of the clip's length. The flag is set
        // once and serves both frames below, leaving distance to decide: 3000 keeps the bird off,
        // 3000.5 brings it back.
        bird.m_bAnimEnded = 1;
        w.hero->curPosition = vector3df(3000, 0, 0);
        World::frame(bird);
        EXPECT_EQ(CActor_Bird::STATE_FLYING_OFF, bird.m_nState) << "3000 is not beyond 3000";
        w.hero->curPosition = vector3df(3000.5f, 0, 0);
        World::frame(bird);
        EXPECT_EQ(CActor_Bird::STATE_PERCHED, bird.m_nState);
        // Unseen it does nothing.
        bird.SetVisiable(false);
        // The hero is now well within take-off range, so the bird stays perched because it is
        // hidden and not because he is far.
        w.hero->curPosition = vector3df();
        World::frame(bird);
        EXPECT_EQ(CActor_Bird::STATE_PERCHED, bird.m_nState);
    }
}

TEST(Catkins, OnlyThirtyMillisecondFramesLetThemDriftAtAll)
{
    struct Case {
        int deviceClass;
        int type;
        bool playing;
    } cases[] = {{2, 218, true}, {2, 222, true}, {2, 256, true}, {1, 218, false}, {1, 224, false}};
    for (const Case& c : cases) {
        // Packs both values into one number for the failure message: class 2 with type 218 reads
        // 2218.
        SCOPED_TRACE(c.deviceClass * 1000 + c.type);
        World w;
        w.game->m_pDevice = GAME_NEW CDevice;
        // The class has to be in place before the actor is built, because the checks that follow
        // run without a frame in between.
        w.game->m_pDevice->m_nDeviceClass = c.deviceClass;
        CActor_Catkins& catkins = w.one<CActor_Catkins>(Record(c.type));
        EXPECT_EQ(c.playing, catkins.m_pCatkins->m_bPlaying);
        EXPECT_EQ(c.playing && c.type != 222, catkins.m_pCatkins->m_bTinted);
        // && binds tighter than ?:, so this expects 2 for a playing 256 and 0 for every other row.
        EXPECT_EQ(c.type == 256 && c.playing ? 2 : 0, catkins.m_pCatkins->m_nTintMode);
        if (c.playing) {
            EXPECT_STREQ(c.type == 222 ? "sfx/particle_leafb.tga" : "sfx/particle_catkins.tga",
                         catkins.m_pCatkins->m_szTextureName[1]);
        }
        // Their camera clip runs only while they run.
        catkins.m_bInView = 1;
        // The flag was preset to 1, so finding 0 afterwards shows that the clip ran, and finding 1
        // that it was skipped.
        World::frame(catkins);
        EXPECT_EQ(c.playing ? 0 : 1, catkins.m_bInView);
    }
}

TEST(SmokeAndFountain, PlayFromTheStartAndFollowTheCameraUnlessToldNotTo)
{
    World w;
    w.load({Record(94), Record(238, {0, 0, 0}, {3})});
    CActor_Smoke2& smoke = w.at<CActor_Smoke2>(0);
    CActor_Effect& fountain = w.at<CActor_Effect>(1);
    EXPECT_TRUE(smoke.m_pSmoke->m_bPlaying);
    EXPECT_TRUE(smoke.m_pSmoke->m_bPlayFlag) << "looping";
    ASSERT_NE(nullptr, fountain.m_pFountain);
    EXPECT_TRUE(fountain.m_pFountain->m_bPlaying);
    EXPECT_STREQ("sfx/funtain_gold.tga", fountain.m_pFountain->m_szTextureName[0]);
    smoke.m_bInView = fountain.m_bInView = 1;
    // Set on the smoke alone. Both actors start with the in-view flag at 1, and after one frame
    // each the fountain's has dropped to 0 while the smoke's is untouched.
    smoke.m_bNoCameraClip = true;
    World::frame(smoke);
    World::frame(fountain);
    EXPECT_EQ(1, smoke.m_bInView) << "the smoke does nothing without camera clipping";
    EXPECT_EQ(0, fountain.m_bInView);
    EXPECT_TRUE(w.models.empty());
}

TEST(LightBall, StingsUntilBurstByAZeroAndThenIsGone)
{
    World w;
    w.floor();
    // The first parameter, 7, is property 0, which the save below must carry. The second, 100,
    // comes out as scale 1, hence the height of 340 * 1 = 340.
    CActor_Bubble& ball = w.one<CActor_Bubble>(Record(191, {0, 0, 0}, {7, 100}));
    World::inView(ball);
    EXPECT_EQ(std::vector<std::string>{"Actors/light_ball.bdae"}, w.models);
    EXPECT_EQ(vector3df(0, 340, 0), ball.m_vPosition) << "raised by 340 times its scale";
    ASSERT_NE(nullptr, ball.m_pPhysicsGeom);
    EXPECT_EQ(4, ball.m_pPhysicsGeom->m_nType);
    EXPECT_EQ(3, ball.m_pPhysicsGeom->m_nFlags & 0xFF);
    // The hero inside it is stung every update he is attackable.
    w.hero->m_vPosition = vector3df(0, 0, 0);
    // Three frames must give exactly three hits, so there is no pause between stings.
    for (int i = 0; i < 3; ++i)
        World::frame(ball);
    ASSERT_EQ(3u, w.hero->hits.size());
    EXPECT_EQ(10, w.hero->hits[0].damage);
    EXPECT_EQ(0, w.hero->hits[0].kind);
    EXPECT_EQ(&ball, w.hero->hits[0].attacker);
    w.hero->attackable = false;
    World::frame(ball);
    EXPECT_EQ(3u, w.hero->hits.size());
    w.hero->attackable = true;

    unsigned char saved[20];
    int size = 0;
    // Saved before the burst, so that loading it later has to bring a finished ball back. Integer
    // 0 of the record holds property 0 and integer 1 is 0 while the ball glows.
    ball.Save(saved, &size);
    EXPECT_EQ(20, size);
    EXPECT_EQ(7, StatusRecordInt(saved, 0));
    EXPECT_EQ(0, StatusRecordInt(saved, 1));

    // The 1 has to come first: after a 0 the ball would already be bursting, and ignoring the 1
    // would prove nothing.
    ball.METHOD_ACTIVATE(1);
    EXPECT_EQ(CActor_Bubble::STATE_GLOWING, ball.m_nState) << "only a zero bursts it";
    ball.METHOD_ACTIVATE(0);
    EXPECT_EQ(CActor_Bubble::STATE_BURSTING, ball.m_nState);
    EXPECT_EQ(1, ball.m_nCurAnimation);
    World::frame(ball);
    EXPECT_EQ(3u, w.hero->hits.size()) << "bursting, it stings no more";
    EXPECT_TRUE(ball.IsActivate());
    // Until its clip ends a bursting ball still counts as active. The frame after that deactivates
    // it, drops its body and hides its node.
    ball.m_bAnimEnded = 1;
    World::frame(ball);
    EXPECT_FALSE(ball.IsActivate());
    EXPECT_EQ(nullptr, ball.m_pPhysicsGeom);
    EXPECT_FALSE(ball.m_pSceneNode->isVisible());

    // Loaded from the save taken while it glowed: back with a new body, hidden until seen.
    ball.PROPERTY_SET(0, 9);
    int left = 20;
    ball.Load(saved, &left);
    EXPECT_EQ(20, left);
    EXPECT_TRUE(ball.IsActivate());
    EXPECT_EQ(7, ball.PROPERTY_GET(0));
    ASSERT_NE(nullptr, ball.m_pPhysicsGeom);
    EXPECT_EQ(vector3df(0, 340, 0), ball.m_pPhysicsGeom->m_vPosition);
    EXPECT_EQ(CActor_Bubble::STATE_GLOWING, ball.m_nState);
    EXPECT_FALSE(ball.IsVisiable());
    // A saved burst changes nothing further.
    SetStatusRecordInt(saved, 1, 1);
    // The record still holds 7 but is now marked as burst. Property 0 staying at 9 shows that such
    // a load does not restore it.
    ball.PROPERTY_SET(0, 9);
    left = 20;
    ball.Load(saved, &left);
    EXPECT_EQ(9, ball.PROPERTY_GET(0));
}

// With scale 0 the ball is raised by 340 * 0 = 0, which leaves it at the hero's own position, and
// even there he takes no hit.
TEST(LightBall, ABallOfNoSizeNeverStings)
{
    World w;
    CActor_Bubble& ball = w.one<CActor_Bubble>(Record(191, {0, 0, 0}, {0, 0}));
    World::inView(ball);
    EXPECT_EQ(0.0f, ball.m_fScale);
    w.hero->m_vPosition = vector3df(0, 0, 0);
    World::frame(ball);
    EXPECT_TRUE(w.hero->hits.empty());
}

} // namespace ambient
} // namespace swingtest
