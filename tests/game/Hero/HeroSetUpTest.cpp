// What the hero carries from his set-up to his end, from the sample files on
// a real GL ES device: the dizzy stars over his head while he faints, the
// burning tail of the burning seat and the flying stage's butterflies, each
// placed in the scene by the hero and taken out with him; the blob shadow at
// his feet, and his model following the dragon's hook while bound to it.

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CZozDevice.h"
#include "HeroOnDeviceTest.h"
#include "IFileSystem.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "Memory.h"
#include "SFX_ActorParticles.h"
#include "SFX_AmbientParticles.h"
#include "SampleEnemies.h"
#include "SampleHero.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

using zoz::core::vector3df;

namespace {

// The sample hero with the clips' ends in the test's hands.
class SetUpHero : public CActor_Hero {
public:
    bool clipEnded = false;
    // A state that waits for its clip goes on when the test sets the flag, not when time has
    // passed.
    bool IsAnimationEnd() override { return clipEnded; }
    // Notes the id and restarts the time without touching an animator, so a test can read which
    // animation a state asked for.
    void SetCurrentAnimation(int id, bool) override
    {
        m_nCurAnimation = id;
        m_nAnimTime = 0;
    }
};

class HeroSetUpTest : public HeroOnDeviceTest {
protected:
    void SetUp() override
    {
        // The maps are joined before the device is set up, because SetUpWith writes the files and
        // then builds the AI manager in the folder that holds them. On a name found twice the
        // earlier map wins.
        std::map<std::string, std::string> files = fixtures::sampleHeroModel();
        files.merge(fixtures::sampleHeroProps());
        files.merge(fixtures::sampleEnemyFigures());
        files.merge(fixtures::sampleStageEnemies());
        SetUpWith("hero-setup", files);
    }

    // The manager, the game, the type and the position are all given before Initialize, which
    // loads the props by type and places them at the hero. The dizzy stars, for example, are
    // expected at (300, 20, -40).
    void place(CActor_Hero& hero, int type)
    {
        hero.m_pAIManager = ai;
        hero.m_pGame = game.get();
        hero.m_nType = type;
        hero.m_fFrameTime = 66.6667f;
        hero.m_vPosition = vector3df(300, 20, -40);
        hero.Initialize();
        // The record gives no life: the hero stays alive through the test.
        hero.m_nLife = 100;
    }

    // Whether every particle node of an effect is in the scene and shown as asked.
    static void expectNodes(const ISfxParticle& fx, bool visible)
    {
        // Without this an effect that had loaded no systems would pass, as the loop would have
        // nothing to check.
        ASSERT_GT(fx.m_nSystemCount, 0);
        for (int i = 0; i < fx.m_nSystemCount; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(nullptr, fx.GetNode(i));
            EXPECT_EQ(root(), fx.GetNode(i)->getParent());
            EXPECT_EQ(visible, fx.GetNode(i)->isVisible());
        }
    }
};

TEST_F(HeroSetUpTest, TheDizzyStarsWaitHiddenAtTheHeroAndLeaveTheSceneWithHim)
{
    // Counted before the hero exists. The inner block destroys him, so an equal count afterwards
    // shows that his nodes were taken out of the scene.
    const size_t rootBefore = rootChildren();
    {
        SetUpHero hero;
        place(hero, 1);
        ASSERT_NE(nullptr, hero.dizzyNode);
        EXPECT_EQ(root(), hero.dizzyNode->getParent());
        EXPECT_FALSE(hero.dizzyNode->isVisible());
        EXPECT_EQ(vector3df(300, 20, -40), hero.dizzyNode->getPosition());
        ASSERT_NE(nullptr, hero.dizzyTimeline);
        EXPECT_EQ(0, hero.dizzyTimeline->getCurrentClipIndex());
        // The timeline does not loop by itself. The hero has to start it again, which the faint's
        // test checks.
        EXPECT_FALSE(hero.dizzyTimeline->getLoop());
        EXPECT_EQ(0, hero.dizzyTimeline->getCurrentTime());
        EXPECT_EQ(1000, hero.dizzyTimeline->getCurrentClipLength()) << "the sample stars spin for a second";

        // Hidden stars do not follow him.
        hero.m_vPosition = vector3df(900, 40, 10);
        hero.UpdateRotateAndPosition();
        EXPECT_EQ(vector3df(300, 20, -40), hero.dizzyNode->getPosition());
    }
    EXPECT_EQ(rootBefore, rootChildren()) << "the stars, the tail and every prop leave with the hero";
}

TEST_F(HeroSetUpTest, AFaintShowsTheStarsOverTheHeadSpinningUntilHeStandsAgain)
{
    SetUpHero hero;
    place(hero, 1);
    ASSERT_NE(nullptr, hero.dizzyNode);
    ASSERT_NE(nullptr, hero.dizzyTimeline);
    ATTACK_PARAM hit;
    // A hit of this kind leads to the faint, and BeAttacked answers false for it although the
    // state changes.
    hit.kind = 17;
    EXPECT_FALSE(hero.BeAttacked(&hit));
    ASSERT_EQ(HERO_STATE_FAINT, hero.state);
    EXPECT_FALSE(hero.dizzyNode->isVisible()) << "not before the fall's clip has ended";

    // With the falling clip over, the next update goes on to animation 141 and shows the stars.
    hero.clipEnded = true;
    hero.UpdateState();
    EXPECT_EQ(141, hero.m_nCurAnimation);
    ASSERT_TRUE(hero.dizzyNode->isVisible());

    // jumpTo takes times on the file's timeline, so the cases count from the clip's own start.
    // With the sample's length of 1000, start + 400 is left alone, while the end and 90 past it
    // both go back to the start.
    const zoz::s32 start = hero.dizzyTimeline->getCurrentClipStart();
    const zoz::s32 end = hero.dizzyTimeline->getCurrentClipEnd();
    struct Case {
        const char* name;
        vector3df position;
        zoz::s32 time, after;
    } cases[] = {
        {"mid-clip the spin goes on", {300, 20, -40}, start + 400, start + 400},
        {"the clip's end starts it again", {500, 60, 70}, end, start},
        {"past the end too", {-200, 0, 0}, end + 90, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.m_vPosition = c.position;
        hero.dizzyTimeline->jumpTo(c.time);
        hero.UpdateRotateAndPosition();
        // The stars are now visible and follow him, 360 above his position in every case.
        EXPECT_EQ(c.position + vector3df(0, 360, 0), hero.dizzyNode->getPosition());
        EXPECT_EQ(c.after, hero.dizzyTimeline->getCurrentTime());
    }

    // Moves the start of the faint back instead of waiting. Past 3000 he stands up and the stars
    // are hidden again.
    hero.faintStartTime -= 3001;
    hero.UpdateState();
    EXPECT_EQ(HERO_STATE_WAIT, hero.state);
    EXPECT_FALSE(hero.dizzyNode->isVisible());
}

TEST_F(HeroSetUpTest, TheBurningSeatLightsTheTailWhichFollowsTheHopAndGoesOutOnLanding)
{
    SetUpHero hero;
    place(hero, 1);
    ASSERT_NE(nullptr, hero.fireTail);
    EXPECT_EQ(game.get(), hero.fireTail->m_pGame);
    expectNodes(*hero.fireTail, false);
    EXPECT_FALSE(hero.fireTail->m_bPlaying);

    // Only the burning seat (kind 0) burns.
    hero.SetState(HERO_STATE_HURTHIP, 1, 1);
    EXPECT_FALSE(hero.fireTail->m_bPlaying);
    hero.SetState(HERO_STATE_HURTHIP, 0, 1);
    ASSERT_TRUE(hero.fireTail->m_bPlaying);
    expectNodes(*hero.fireTail, true);
    EXPECT_EQ(vector3df(300, 20, -40), hero.fireTail->GetNode(0)->getPosition());
    ASSERT_NE(nullptr, hero.fireTail->GetEmitter(0));
    // The particles rise straight up, whichever way he is facing.
    EXPECT_EQ(vector3df(0, 0.02f, 0), hero.fireTail->GetEmitter(0)->getDirection());

    // The hop: each frame the tail goes to the body as the frame found it,
    // then the body rises above the feet.
    const vector3df feet[] = {{350, 20, -60}, {420, 20, -90}};
    for (const vector3df& at : feet) {
        hero.m_vPosition = at;
        // Has to be read before the update, which places the tail first and raises the body after.
        // Read later, it would be one frame ahead of the tail.
        const float body = hero.bodyHeight;
        hero.UpdateState();
        ASSERT_EQ(HERO_STATE_HURTHIP, hero.state);
        EXPECT_EQ(vector3df(at.X, body, at.Z), hero.fireTail->GetNode(0)->getPosition());
        EXPECT_TRUE(hero.fireTail->m_bPlaying);
    }
    EXPECT_GT(hero.fireTail->GetNode(0)->getPosition().Y, 20.0f) << "the second frame found him in the air";

    // The landing on plain ground.
    for (int i = 0; i < 200 && hero.state == HERO_STATE_HURTHIP; ++i)
        hero.UpdateState();
    // The loop above stops after 200 updates at the latest, so a hop that does not end fails here
    // instead of hanging the test.
    EXPECT_EQ(HERO_STATE_WAIT, hero.state);
    EXPECT_FALSE(hero.fireTail->m_bPlaying);
}

TEST_F(HeroSetUpTest, AnyOtherStateEnteredPutsTheTailOut)
{
    // States of quite different sorts, among them dying and climbing, to show that putting out the
    // tail belongs to leaving the burning seat and not to the landing.
    const int states[] = {HERO_STATE_WAIT,  HERO_STATE_JUMP,      HERO_STATE_SLIDE, HERO_STATE_DIE,
                          HERO_STATE_HURT,  HERO_STATE_CLIMBWALL, HERO_STATE_RUN,   HERO_STATE_STRIKEOUT};
    for (int next : states) {
        SCOPED_TRACE(next);
        // A new hero for each state, so that each starts from a freshly lit tail and nothing is
        // left over from the state before.
        SetUpHero hero;
        place(hero, 1);
        hero.SetState(HERO_STATE_HURTHIP, 0, 1);
        ASSERT_TRUE(hero.fireTail->m_bPlaying);
        hero.SetState(next);
        EXPECT_EQ(next, hero.state);
        EXPECT_FALSE(hero.fireTail->m_bPlaying);
    }
}

TEST_F(HeroSetUpTest, OnlyTheFlyingHeroCarriesButterfliesAndTheyFollowHimOutsideCinematics)
{
    const size_t rootBefore = rootChildren();
    {
        CActor_Hero walker;
        place(walker, 1);
        ASSERT_NE(nullptr, walker.butterfly);
        // The effect object exists for every hero here, but on foot it has no nodes, so code that
        // reaches for one must allow for null.
        EXPECT_EQ(nullptr, walker.butterfly->GetNode(0)) << "a hero on foot loads none";
        EXPECT_FALSE(walker.butterfly->m_bPlaying);
    }
    {
        CActor_Hero flyer;
        // Type 157 is the flying hero. The type has to be known at Initialize, where the
        // butterflies are loaded and started.
        place(flyer, 157);
        ASSERT_NE(nullptr, flyer.butterfly);
        EXPECT_EQ(game.get(), flyer.butterfly->m_pGame);
        EXPECT_EQ(2, flyer.butterfly->m_nMode);
        EXPECT_TRUE(flyer.butterfly->m_bPlaying);
        expectNodes(*flyer.butterfly, true);
        // Started far out of sight of the hero.
        EXPECT_EQ(vector3df(300 - 1000000, 20 - 100000, -40 - 100000), flyer.butterfly->GetNode(0)->getPosition());

        // Gives the camera a stretch from x 0 to 20000 for the flying update to work with. The
        // vector is sized at once, so the pointers into it stay valid.
        std::vector<_CameraRouteNode> route(2);
        route[0].position = vector3df(0, 0, 0);
        route[1].position = vector3df(20000, 0, 0);
        route[0].next = &route[1];
        ai->m_pGameCamera->m_pCurNode = &route[0];
        ai->m_pGameCamera->m_pNextNode = &route[1];

        flyer.Update();
        // Every system is checked, as they are moved together to 50 above the current position.
        for (int i = 0; i < flyer.butterfly->m_nSystemCount; ++i)
            EXPECT_EQ(flyer.curPosition + vector3df(0, 50, 0), flyer.butterfly->GetNode(i)->getPosition());

        // In a cinematic they stay where they were.
        const vector3df kept = flyer.butterfly->GetNode(0)->getPosition();
        flyer.m_bInCinematic = 1;
        flyer.m_bCinematicPaused = 1;
        // The hero is shifted by 700 with his current position, so butterflies that still followed
        // would show it at once.
        flyer.m_vPosition += vector3df(700, 0, 0);
        flyer.curPosition = flyer.m_vPosition;
        flyer.Update();
        EXPECT_EQ(kept, flyer.butterfly->GetNode(0)->getPosition());
        // The camera lives on with the AI manager after this block, while the route's nodes are
        // destroyed at its end.
        ai->m_pGameCamera->m_pCurNode = ai->m_pGameCamera->m_pNextNode = nullptr;
    }
    EXPECT_EQ(rootBefore, rootChildren()) << "the butterflies leave the scene with the hero";
}

TEST_F(HeroSetUpTest, TheBlobShadowLiesUnderTheFeetTurnedOntoTheSlopeAndShrinksWithTheJump)
{
    // On the ground the scale is 1.2, and 1000 above the ground in a jump it is half that, 0.6.
    // The fifth case has the same height while waiting and keeps 1.2, so the state must say that
    // he is in the air before the height counts. On a balance passage the shadow is hidden but
    // still placed and scaled.
    struct Case {
        const char* name;
        int state;
        float bodyAbove;
        vector3df normal;
        float scale;
        bool shown;
    } cases[] = {
        {"standing on flat ground", HERO_STATE_WAIT, 0, {0, 1, 0}, 1.2f, true},
        {"standing on a slope", HERO_STATE_RUN, 0, {0.6f, 0.8f, 0}, 1.2f, true},
        {"a slope the other way, unnormalised", HERO_STATE_WAIT, 0, {0, 4, -3}, 1.2f, true},
        {"1000 up in a jump", HERO_STATE_JUMP, 1000, {0, 1, 0}, 0.6f, true},
        {"the body's height counts only in the air", HERO_STATE_WAIT, 1000, {0, 1, 0}, 1.2f, true},
        {"on a balance passage", HERO_STATE_BALANCE, 0, {0, 1, 0}, 1.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpHero hero;
        place(hero, 1);
        ASSERT_NE(nullptr, hero.shadowNode);
        hero.state = c.state;
        hero.m_vPosition = vector3df(100, 50, 200);
        // The feet are at 50, so the 1000 case puts the body at 1050. Scaling by the body's own
        // height instead of its distance from the ground would miss 0.6.
        hero.bodyHeight = 50 + c.bodyAbove;
        hero.groundNormal = c.normal;
        hero.UpdateRotateAndPosition();
        zoz::scene::ISceneNode* shadow = hero.shadowNode;
        // The shadow lies 20 above the feet, in a jump as well, since it goes by the ground and
        // not by the body.
        EXPECT_EQ(vector3df(100, 70, 200), shadow->getPosition());
        EXPECT_NEAR(c.scale, shadow->getScale().X, 1e-5f);
        EXPECT_NEAR(c.scale, shadow->getScale().Z, 1e-5f);
        EXPECT_EQ(c.shown, shadow->isVisible());
        // The shadow's up axis lies along the ground's normal.
        shadow->updateAbsolutePosition(false);
        vector3df up(0, 1, 0);
        shadow->getAbsoluteTransformation().rotateVect(up);
        // The transformation carries the shadow's scale, so its length has to be taken out before
        // comparing directions. The normal is normalised too: (0, 4, -3) becomes (0, 0.8, -0.6).
        up.normalize();
        const vector3df n = vector3df(c.normal).normalize();
        EXPECT_NEAR(n.X, up.X, 1e-4f);
        EXPECT_NEAR(n.Y, up.Y, 1e-4f);
        EXPECT_NEAR(n.Z, up.Z, 1e-4f);
    }
}

TEST_F(HeroSetUpTest, InTheDebugModeTheShadowStaysWhereItWas)
{
    SetUpHero hero;
    place(hero, 1);
    ASSERT_NE(nullptr, hero.shadowNode);
    // Places the shadow once in an ordinary state, so there is a known position to be kept when
    // the debug mode begins.
    hero.UpdateRotateAndPosition();
    const vector3df kept = hero.shadowNode->getPosition();
    hero.state = HERO_STATE_DEBUGMODE;
    hero.m_vPosition += vector3df(800, 0, 0);
    hero.UpdateRotateAndPosition();
    EXPECT_EQ(kept, hero.shadowNode->getPosition());
}

TEST_F(HeroSetUpTest, BoundToTheHookTheModelRidesItAndTheHeroTakesItsPosition)
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    SetUpHero hero;
    place(hero, 1);
    ASSERT_NE(nullptr, hero.m_pSceneNode);
    zoz::scene::ISceneNode* hook = smgr->addEmptySceneNode(root());
    ASSERT_NE(nullptr, hook);
    hook->setPosition(vector3df(1200, 800, -300));
    // Works out the hook's absolute position now, because the hero takes his own from it in the
    // update below.
    hook->updateAbsolutePosition(false);
    // Hangs the model under the hook, as being bound requires. At (0, 0, 0) relative to its parent
    // it then lies on the hook itself, and the hero's two positions become the hook's absolute
    // one.
    hook->addChild(hero.m_pSceneNode);
    hero.bindMode = 1;
    hero.Update();
    EXPECT_EQ(vector3df(0, 0, 0), hero.m_pSceneNode->getPosition());
    EXPECT_EQ(vector3df(1200, 800, -300), hero.m_vPosition);
    EXPECT_EQ(vector3df(1200, 800, -300), hero.curPosition);

    // Let go, the model is placed at the hero again.
    root()->addChild(hero.m_pSceneNode);
    hero.bindMode = 0;
    hero.m_vPosition = vector3df(10, 20, 30);
    hero.Update();
    // Only x and z are compared, so the test leaves the model's height open.
    EXPECT_EQ(hero.m_vPosition.X, hero.m_pSceneNode->getPosition().X);
    EXPECT_EQ(hero.m_vPosition.Z, hero.m_pSceneNode->getPosition().Z);
    hook->remove();
}

} // namespace
