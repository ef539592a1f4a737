// The ogre cage: the drop, the fall under a third of the usual gravity and
// the hurt on the way, the cage that has no ground below it or starts below
// it, the landing's smoke and three coins, the freed ogre repeating its clip
// or the script of a cage that hands on, the opened cage kept out of sight,
// and which saved records hang it up again. Then the level's ogre challenge:
// its score decides whether its script drops the cage that frees the caged
// ogre.

#include "CActor_OgreCage.h"
#include "CActor_Ogres.h"
#include "CGameObject_Application.h"
#include "DoorTestWorld.h"
#include "HUD.h"
#include "PropSupport.h"
#include "SFX_3DSprite.h"

#include <cmath>
#include <cstring>

namespace doortest {
namespace {

using Cage = CActor_OgreCage;

const float kGravity = 0.0032666667f;

/// Jump smoke that remembers how it was played and stopped.
class Smoke : public CSfxJumpSmokeParticle {
public:
    void Play(const vector3df& p, const vector3df& d, bool loop) override
    {
        at.push_back(p);
        direction = d;
        looped = loop;
    }
    void Stop() override { ++stops; }
    std::vector<vector3df> at;
    vector3df direction{9, 9, 9};
    bool looped = false;
    int stops = 0;
};

struct Caged {
    Stage s;
    Cage* cage = nullptr;
    Smoke* smoke[8] = {};

    /// A cage of mode hanging at (x, y, z); the hero stays far.
    Caged(int mode, vector3df at = vector3df(0, 2000, 4000), int fpsMode = 0) : s(fpsMode)
    {
        for (int i = 0; i < 8; ++i) {
            delete s.w.fx->m_pParticles[32 + i];
            s.w.fx->m_pParticles[32 + i] = smoke[i] = new Smoke;
        }
        cage = &s.w.one<Cage>(Record(264, {(int)at.X, (int)at.Y, -(int)at.Z}, {0, mode}));
        // The ogre hangs at the cage's foot, and the body 100 above it.
        Stage::node(*cage, "Dummy01")->setPosition(vector3df(0, 0, 0));
        cage->UpdateRotateAndPosition();
        s.watch(*cage);
        s.w.hero->m_vPosition = vector3df(0, 0, -6000);
    }
    void frame() { s.frame(*cage); }
    int framesToState(int state, int limit = 1000)
    {
        return s.frameUntil(*cage, [&] { return cage->m_nState == state; }, limit);
    }
    zoz::scene::ISceneNode* ogre() { return cage->m_pInnerOgre->pNode; }
    const Smoke* played() const
    {
        for (const Smoke* m : smoke)
            if (!m->at.empty())
                return m;
        return nullptr;
    }
};

TEST(OgreCage, DroppedItFallsFromRestAndHurtsTheHeroOnEveryFrameOfContact)
{
    Caged c(Cage::MODE_FREED);
    Cage& cage = *c.cage;
    for (int v : {0, 2, -1}) {
        cage.METHOD_ACTIVATE(v);
        EXPECT_EQ(Cage::STATE_WAITING, cage.m_nState) << v;
    }
    cage.METHOD_ACTIVATE(1);
    EXPECT_EQ(Cage::STATE_FALLING, cage.m_nState);
    c.frame();
    EXPECT_NEAR(2000.0f - kGravity * 60 * 60 / 2, cage.m_vPosition.Y, 0.01f);
    c.frame();
    EXPECT_NEAR(2000.0f - kGravity * 120 * 120 / 2, cage.m_vPosition.Y, 0.01f);
    // The hero stands under it, on a crate: every frame of the fall that
    // reaches him hurts, and no other.
    objecttest::TestHero& hero = *c.s.w.hero;
    hero.m_vPosition = vector3df(cage.m_vPosition.X, 300, cage.m_vPosition.Z);
    int touching = 0, frames = 0;
    while (cage.m_nState == Cage::STATE_FALLING && frames < 100) {
        const size_t before = hero.hits.size();
        c.frame();
        ++frames;
        if (cage.m_nState != Cage::STATE_FALLING)
            break;
        // The frame tested the body where the frame found it.
        const bool touches = BoxesOverlap(*cage.GetAttackBox(), *hero.GetBeAttackBox());
        touching += touches ? 1 : 0;
        EXPECT_EQ(touches ? before + 1 : before, hero.hits.size()) << "frame " << frames;
    }
    EXPECT_EQ(Cage::STATE_LANDED, cage.m_nState);
    EXPECT_EQ(0.0f, cage.m_vPosition.Y) << "on the floor";
    const std::vector<ATTACK_PARAM>& hits = hero.hits;
    EXPECT_GE(touching, 3);
    EXPECT_EQ((size_t)touching, hits.size());
    for (const ATTACK_PARAM& hit : hits) {
        EXPECT_EQ(7, hit.kind);
        EXPECT_EQ(10, hit.damage);
        EXPECT_EQ(&cage, hit.attacker);
    }
    EXPECT_EQ(1, c.s.w.hero->asked.back());
}

TEST(OgreCage, WithoutGroundBelowItFallsOnAndStartingBelowItLandsAtOnce)
{
    {
        // Beyond the floor's edge.
        Caged c(Cage::MODE_FREED, vector3df(30000, 2000, 0));
        c.cage->METHOD_ACTIVATE(1);
        for (int i = 0; i < 200; ++i)
            c.frame();
        EXPECT_EQ(Cage::STATE_FALLING, c.cage->m_nState);
        EXPECT_LT(c.cage->m_vPosition.Y, -100000.0f);
    }
    {
        // Under the floor, with the hero where it hangs: it lands without a hit.
        Caged c(Cage::MODE_FREED, vector3df(0, -300, 4000));
        c.s.w.hero->m_vPosition = c.cage->m_vPosition;
        c.cage->METHOD_ACTIVATE(1);
        c.frame();
        EXPECT_EQ(Cage::STATE_LANDED, c.cage->m_nState);
        EXPECT_EQ(0.0f, c.cage->m_vPosition.Y);
        EXPECT_TRUE(c.s.w.hero->hits.empty());
    }
}

TEST(OgreCage, LandingThrowsThreeCoinsInABigPuffWhateverItsMode)
{
    for (int mode : {Cage::MODE_FREED, Cage::MODE_HANDED_ON}) {
        SCOPED_TRACE(mode);
        Caged c(mode);
        c.cage->METHOD_ACTIVATE(1);
        c.framesToState(Cage::STATE_LANDED);
        EXPECT_EQ((std::vector<int>{0, 0, 0}), c.s.w.awards());
        const Smoke* smoke = c.played();
        ASSERT_NE(nullptr, smoke);
        EXPECT_EQ(c.cage->m_vPosition + vector3df(0, 150, -10), smoke->at.at(0));
        EXPECT_EQ(vector3df(0, 0, 0), smoke->direction);
        EXPECT_TRUE(smoke->looped);
        EXPECT_EQ(2, smoke->m_nType) << "the large puff";
        // The landing clip plays, then it opens and the smoke stops.
        c.framesToState(Cage::STATE_OPEN);
        EXPECT_EQ(1, smoke->stops);
        EXPECT_EQ(nullptr, c.cage->m_pSmoke);
        EXPECT_FALSE(c.cage->m_pSceneNode->isVisible()) << "the cage itself is gone";
        EXPECT_TRUE(c.cage->IsVisiable()) << "the actor still counts as shown";
    }
}

TEST(OgreCage, TheFreedOgreStandsWhereTheCageWasRepeatingItsClip)
{
    Caged c(Cage::MODE_FREED);
    Cage& cage = *c.cage;
    EXPECT_EQ(vector3df(6, 6, 6), cage.m_pSceneNode->getScale());
    EXPECT_EQ("Actors/ogres_anim.bdae", c.s.models.at(1));
    // Hanging: small, in the cage, clip 2 looping.
    EXPECT_EQ(Stage::node(cage, "Dummy01"), c.ogre()->getParent());
    EXPECT_EQ(vector3df(0.1f, 0.1f, 0.1f), c.ogre()->getScale());
    ClipClock* clock = static_cast<ClipClock*>(cage.m_pInnerOgre->pTimeline);
    ASSERT_NE(nullptr, clock);
    EXPECT_EQ(2, clock->m_nClip);
    EXPECT_TRUE(clock->m_bLoop);

    cage.METHOD_ACTIVATE(1);
    c.framesToState(Cage::STATE_OPEN);
    EXPECT_TRUE(c.ogre()->isVisible());
    EXPECT_EQ(cage.m_vPosition, c.ogre()->getPosition());
    EXPECT_EQ(vector3df(0.7f, 0.7f, 0.7f), c.ogre()->getScale());
    EXPECT_EQ(4, clock->m_nClip);
    EXPECT_FALSE(clock->m_bLoop);
    EXPECT_FALSE(cage.m_pInnerOgre->bFree);
    // Each time the clip ends it starts again.
    for (int round = 0; round < 3; ++round) {
        const int frames = c.s.frameUntil(cage, [&] { return cage.m_pInnerOgre->bFree; }, 100);
        EXPECT_LE(frames, 17);
        c.frame();
        EXPECT_FALSE(cage.m_pInnerOgre->bFree) << round;
        EXPECT_EQ(4, clock->m_nClip);
        EXPECT_LT(clock->getCurrentTime(), 100);
    }
}

TEST(OgreCage, ACageThatHandsOnRunsItsScriptAndTakesItsOgreAway)
{
    Stage s;
    fixtures::LevelActor cageRecord = Record(264, {0, 1500, -4000}, {0, Cage::MODE_HANDED_ON});
    cageRecord.events = {OwnEvent(6, 0)};
    // The caged ogre waits inside; the cage's on-destroyed script frees it.
    s.w.load({cageRecord, Record(186, {0, 0, -4000}, {0, CActor_Ogres::MODE_CAGED})}, {},
             {Script(0, {CallActor(1, 0, {1})})});
    Cage& cage = s.w.at<Cage>(0);
    CActor_Ogres& ogre = s.w.at<CActor_Ogres>(1);
    s.watch(cage);
    s.watch(ogre);
    s.w.hero->m_vPosition = vector3df(0, 0, -6000);
    EXPECT_EQ(vector3df(8, 8, 8), cage.m_pSceneNode->getScale());
    zoz::scene::ISceneNode* inner = cage.m_pInnerOgre->pNode;
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(vector3df(0.13f, 0.13f, 0.13f), inner->getScale());
    EXPECT_TRUE(inner->isVisible());
    EXPECT_FALSE(ogre.IsActivate());

    cage.METHOD_ACTIVATE(1);
    s.frameUntil(cage, [&] { return cage.m_nState == Cage::STATE_OPEN; });
    EXPECT_TRUE(ogre.IsActivate()) << "the script freed the ogre";
    EXPECT_FALSE(inner->isVisible());
    EXPECT_EQ(nullptr, inner->getParent());
    // The freed ogre wakes and stands as a catapult.
    s.frameUntil(ogre, [&] { return ogre.m_nState == CActor_Ogres::STATE_WAIT; });
    EXPECT_EQ(CActor_Ogres::STATE_WAIT, ogre.m_nState);
}

TEST(OgreCage, TheOpenedCageStaysOutOfSightWhenTheCameraSeesItAgain)
{
    Caged c(Cage::MODE_FREED);
    c.cage->METHOD_ACTIVATE(1);
    c.framesToState(Cage::STATE_OPEN);
    c.s.seen = 0;
    c.frame();
    EXPECT_FALSE(c.cage->IsVisiable());
    c.s.seen = 1;
    c.frame();
    EXPECT_TRUE(c.cage->IsVisiable()) << "back in view, it runs again";
    EXPECT_FALSE(c.cage->m_pSceneNode->isVisible()) << "but its model stays hidden";
    EXPECT_TRUE(c.ogre()->isVisible());
}

TEST(OgreCage, OnlyACageSavedHangingIsHungUpAgain)
{
    Caged c(Cage::MODE_FREED);
    Cage& cage = *c.cage;
    unsigned char hanging[20], opened[20];
    int size = 0;
    cage.Save(hanging, &size);
    ASSERT_EQ(20, size);
    EXPECT_EQ(0, StatusRecordInt(hanging, 0));
    EXPECT_EQ(Cage::STATE_WAITING, StatusRecordInt(hanging, 1));
    EXPECT_EQ(cage.m_vPosition,
              vector3df(StatusRecordFloat(hanging, 2), StatusRecordFloat(hanging, 3), StatusRecordFloat(hanging, 4)));
    cage.METHOD_ACTIVATE(1);
    c.framesToState(Cage::STATE_OPEN);
    cage.Save(opened, &size);
    EXPECT_EQ(Cage::STATE_OPEN, StatusRecordInt(opened, 1));

    size = 20;
    cage.Load(opened, &size);
    EXPECT_EQ(Cage::STATE_OPEN, cage.m_nState) << "an open record changes nothing";
    size = 20;
    cage.Load(hanging, &size);
    EXPECT_EQ(20, size);
    EXPECT_EQ(Cage::STATE_WAITING, cage.m_nState);
    EXPECT_EQ(vector3df(0, 2000, 4000), cage.m_vPosition);
    EXPECT_TRUE(cage.IsActivate());
    EXPECT_FALSE(cage.IsVisiable());
    // The ogre is back in the cage, small and looping.
    EXPECT_EQ(Stage::node(cage, "Dummy01"), c.ogre()->getParent());
    EXPECT_EQ(vector3df(0.1f, 0.1f, 0.1f), c.ogre()->getScale());
    EXPECT_EQ(2, static_cast<ClipClock*>(cage.m_pInnerOgre->pTimeline)->m_nClip);
    // And it falls again from where it hung.
    cage.METHOD_ACTIVATE(1);
    c.frame();
    EXPECT_NEAR(2000.0f - kGravity * 60 * 60 / 2, cage.m_vPosition.Y, 0.01f);
    // A record cut short, or hanging the cage at no finite point, is refused.
    size = 12;
    cage.Load(hanging, &size);
    EXPECT_EQ(-1, size);
    SetStatusRecordFloat(hanging, 4, NAN);
    const vector3df falling = cage.m_vPosition;
    size = 20;
    cage.Load(hanging, &size);
    EXPECT_EQ(-1, size);
    EXPECT_EQ(falling, cage.m_vPosition);
    EXPECT_EQ(Cage::STATE_FALLING, cage.m_nState);
}

TEST(OgreChallenge, AScoreOfAHundredAndFiftyWhenTheCountdownEndsDropsTheCageThatFreesTheOgre)
{
    struct Case {
        int score;
        bool won;
    } cases[] = {{150, true}, {400, true}, {149, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        Stage s;
        fixtures::LevelActor cageRecord = Record(264, {0, 1500, -4000}, {0, Cage::MODE_HANDED_ON});
        cageRecord.events = {OwnEvent(6, 1)};
        // Script 0 starts the challenge with script 2 to run when it is won;
        // script 2 drops the cage, whose script 1 frees the ogre.
        s.w.load({cageRecord, Record(186, {0, 0, -4000}, {0, CActor_Ogres::MODE_CAGED})}, {},
                 {Script(0, {fixtures::ScriptLine::call(7, 0, 34, {1, 2})}), Script(1, {CallActor(1, 0, {1})}),
                  Script(2, {CallActor(0, 0, {1})})});
        Cage& cage = s.w.at<Cage>(0);
        CActor_Ogres& ogre = s.w.at<CActor_Ogres>(1);
        s.watch(cage);
        s.watch(ogre);
        HUD& hud = s.hud();
        hud.m_pGame = s.w.game.get();
        s.w.game->m_pGamePlay->m_nFrameTime = 60;
        s.w.db().m_pApplication->METHOD_EXECUTESCRIPT(0);
        ASSERT_TRUE(hud.m_bOgreActive);
        EXPECT_EQ(0, hud.m_nOgreScore);
        // The countdown runs its last frame with the score the hero made.
        hud.m_bOgreCountdown = true;
        hud.m_nOgreElapsed = 100000 - 60;
        hud.m_nOgreScore = c.score;
        hud.Update();
        EXPECT_EQ(!c.won, hud.m_bOgreActive) << "a lost challenge starts over";
        EXPECT_EQ(c.won ? 0 : 100, hud.m_nOgreSeconds);
        if (!c.won) {
            EXPECT_EQ(0, hud.m_nOgreScore);
        }
        EXPECT_EQ(c.won ? Cage::STATE_FALLING : Cage::STATE_WAITING, cage.m_nState);
        for (int i = 0; i < 80; ++i)
            s.frame({&cage, &ogre});
        EXPECT_EQ(c.won, ogre.IsActivate());
        EXPECT_EQ(c.won ? Cage::STATE_OPEN : Cage::STATE_WAITING, cage.m_nState);
        EXPECT_EQ(c.won ? 3u : 0u, s.w.awards().size());
    }
}

} // namespace
} // namespace doortest
