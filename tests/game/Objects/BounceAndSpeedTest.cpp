// The bounce objects launching the hero, the speed-up pad boosting him once,
// and the falling trunk hurting him where it comes down and then lying as a
// log.

#include "CActor_AcceleAid.h"
#include "CActor_BlockTrunk.h"
#include "CActor_Jumper.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "PlatformTestWorld.h"

namespace platformtest {

namespace {

/// A jumper of type with property 1, shown, at the origin.
struct Bouncer {
    // Declared ahead of jumper because members are built in declaration order, and the constructor
    // creates the jumper inside this world.
    RideWorld r;
    CActor_Jumper& jumper;
    explicit Bouncer(int type, int property1 = 0)
        : jumper(r.w.one<CActor_Jumper>(Record(type, {0, 0, 0}, {0, property1})))
    {
        World::inView(jumper);
        // The hero waits 15000 units off on two axes, beyond the largest reach tested here (3000),
        // so the constructor's own frame adds no launch to the count.
        r.place(vector3df(15000, 0, 15000));
        World::frame(jumper);
    }
    void frame() { r.frame({&jumper}); }
    /// The Jump entries the jumper asked of the hero.
    int launches() const
    {
        // The count runs over the whole recorded list, so it is cumulative: a test that wants the
        // launches of later frames alone must clear hero.states first.
        int n = 0;
        for (const objecttest::HeroState& s : r.hero.states)
            n += s.state == HERO_STATE_JUMP ? 1 : 0;
        return n;
    }
};

} // namespace

TEST(Jumper, ABumperRelaunchesAHeroStandingOrLandingOnItButNotAHipAttack)
{
    struct Case {
        const char* what;
        int type, state, subState;
        bool launches;
        float factor;
    } cases[] = {
        {"landing on a bumper", 54, HERO_STATE_JUMP, 2, true, 1.8f},
        {"standing on the pole", 154, HERO_STATE_WAIT, 0, true, 1.8f},
        {"running on the largest bumper", 56, HERO_STATE_RUN, 0, true, 1.8f},
        {"rising past a bumper's top", 55, HERO_STATE_JUMP, 1, false, 0},
        {"hip-attacking onto a bumper", 57, HERO_STATE_HIPATTACK, 2, false, 0},
        {"standing on the chair", 142, HERO_STATE_WAIT, 0, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Property 1 is set to 1 because a chair whose property is zero also launches on touch.
        // With 1, the launch in the chair's case can come only from standing on it.
        Bouncer b(c.type, 1);
        const float top = b.jumper.m_pPhysicsGeom->m_vAABBMax.Y;
        b.r.place(vector3df(0, top, 0), c.state, c.subState);
        // Checked before the frame, so that a case expecting no launch fails because of the hero's
        // state and not because he missed the bumper.
        ASSERT_EQ(&b.jumper, b.r.hero.groundActor);
        // A nonzero speed is needed to show that the launch clears it. The leaves' test uses the
        // same 55 to show the opposite.
        b.r.hero.speed = 55;
        World::frame(b.jumper);
        // Fatal on a mismatch, since the checks below read states[0], which must exist.
        ASSERT_EQ(c.launches ? 1 : 0, b.launches());
        if (!c.launches) {
            EXPECT_EQ(CActor_Jumper::STATE_RESTING, b.jumper.m_nState);
            continue;
        }
        EXPECT_EQ(0, b.r.hero.states[0].a);
        EXPECT_EQ(1, b.r.hero.springLaunched);
        // The launch speed is a hero constant times the jumper's factor, so a constant of 10 and a
        // factor of 1.8 would give 18.
        EXPECT_FLOAT_EQ(b.r.hero.frameConstants[8] * c.factor, b.r.hero.verticalSpeed);
        EXPECT_FLOAT_EQ(0.0f, b.r.hero.speed) << "straight up";
        EXPECT_EQ(CActor_Jumper::STATE_BOUNCING, b.jumper.m_nState);
        EXPECT_EQ(1, b.jumper.GetCurrentAnimation());
        // Not again while it bounces; at rest when the bounce has played.
        World::frame(b.jumper);
        EXPECT_EQ(1, b.launches());
        // The end of the animation is set by hand. The next frame only brings the jumper back to
        // rest, and the frame after that may launch again.
        b.jumper.m_bAnimEnded = 1;
        World::frame(b.jumper);
        EXPECT_EQ(CActor_Jumper::STATE_RESTING, b.jumper.m_nState);
        // His state is put back to the case's own so that the second launch starts from the same
        // stance. The expected 2 is the first launch plus this one.
        b.r.hero.state = c.state;
        World::frame(b.jumper);
        EXPECT_EQ(2, b.launches()) << "still on it, relaunched once at rest";
    }
}

TEST(Jumper, TheChairAndCouchAlsoLaunchAHeroWhoTouchesThemWhileTheirPropertyIsZero)
{
    for (int type : {142, 143}) {
        for (int property1 : {0, 1}) {
            // The trace packs both loop values into one number: 1421 is type 142 with property 1.
            SCOPED_TRACE(type * 10 + property1);
            Bouncer b(type, property1);
            const zoz::core::aabbox3df box(b.jumper.m_pPhysicsGeom->m_vAABBMin, b.jumper.m_pPhysicsGeom->m_vAABBMax);
            // Beside it, his body box just touching its side.
            b.r.place(vector3df(box.MaxEdge.X + 50, 0, (box.MinEdge.Z + box.MaxEdge.Z) / 2));
            // He must not be standing on it, or the standing launch would hide whether touching is
            // enough.
            ASSERT_NE(&b.jumper, b.r.hero.groundActor);
            World::frame(b.jumper);
            EXPECT_EQ(property1 == 0 ? 1 : 0, b.launches());
            b.r.hero.m_vPosition.X += 1;
            // Drops the launch recorded while he touched, so the count below covers only the
            // frames after he moved from 50 to 51 units off the side.
            b.r.hero.states.clear();
            // Ends a bounce still running. Of the two frames that follow, the first returns the
            // jumper to rest and the second is the one that could launch.
            b.jumper.m_bAnimEnded = 1;
            World::frame(b.jumper);
            World::frame(b.jumper);
            EXPECT_EQ(0, b.launches()) << "a unit away it no longer touches";
        }
    }
}

TEST(Jumper, BounceLeavesLaunchAHeroWhoComesNearEvenInTheAirAndKeepHisSpeed)
{
    struct Case {
        int type;
        float reach, factor;
    } cases[] = {{237, 600, 3.2f}, {240, 3000, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bouncer b(c.type);
        b.r.place(vector3df(c.reach + 1, 0, 0));
        World::frame(b.jumper);
        EXPECT_EQ(0, b.launches());
        // Each reach is bracketed by one unit: 601 does nothing and 599 launches for type 237,
        // 3001 and 2999 for type 240. The hero is in the rising jump that a bumper ignores, so
        // nearness alone decides here.
        b.r.place(vector3df(c.reach - 1, 0, 0), HERO_STATE_JUMP, 1);
        b.r.hero.speed = 55;
        World::frame(b.jumper);
        ASSERT_EQ(1, b.launches());
        EXPECT_FLOAT_EQ(b.r.hero.frameConstants[8] * c.factor, b.r.hero.verticalSpeed);
        EXPECT_FLOAT_EQ(55.0f, b.r.hero.speed);
    }
    // Standing on the small leaves, within their reach: launched twice in the frame.
    Bouncer b(237);
    b.r.place(vector3df(0, b.jumper.m_pPhysicsGeom->m_vAABBMax.Y, 0));
    ASSERT_EQ(&b.jumper, b.r.hero.groundActor);
    World::frame(b.jumper);
    EXPECT_EQ(2, b.launches());
}

TEST(Jumper, ADeadHeroIsNotLaunched)
{
    Bouncer b(54);
    b.r.place(vector3df(0, b.jumper.m_pPhysicsGeom->m_vAABBMax.Y, 0), HERO_STATE_DIE);
    // The launch count and the jumper's state are checked apart, because the jumper enters its
    // bounce even when the hero is not launched.
    World::frame(b.jumper);
    EXPECT_EQ(0, b.launches());
    EXPECT_EQ(CActor_Jumper::STATE_BOUNCING, b.jumper.m_nState) << "the bounce is recorded all the same";
}

TEST(SpeedUpPad, BoostsTheHeroOnceOnTheFirstTouchFromAnySide)
{
    struct Case {
        const char* what;
        vector3df at;
        bool boosts;
    } cases[] = {
        {"beside, touching", {249, 0, 0}, true},
        {"beside, a unit clear", {251, 0, 0}, false},
        {"above, touching", {0, 200, 0}, true},
        {"above, clear", {0, 201, 0}, false},
        {"below, touching", {0, -600, 0}, true},
        {"below, clear", {0, -601, 0}, false},
    };
    // The vertical limits differ because they are measured from the hero's position: 200 above the
    // pad still touches, while below it he touches down to 600. A pad that was not touched must
    // stay active and visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        CActor_AcceleAid& pad = w.one<CActor_AcceleAid>(Record(229, {0, 0, 0}));
        World::inView(pad);
        w.hero->m_vPosition = c.at;
        w.stageFrame({&pad});
        EXPECT_FLOAT_EQ(c.boosts ? 4000.0f : 0.0f, w.hero->boostTimer);
        EXPECT_EQ(!c.boosts, pad.IsActivate());
        EXPECT_EQ(!c.boosts, pad.m_pSceneNode->isVisible());
        if (!c.boosts)
            continue;
        // Cleared by hand so that a second boost would show as a nonzero timer. Left at 4000, it
        // could not be told from the first.
        w.hero->boostTimer = 0;
        w.stageFrame({&pad});
        EXPECT_FLOAT_EQ(0.0f, w.hero->boostTimer) << "once";
    }
}

TEST(FallingTrunk, HurtsTheHeroUnderItEveryFrameOfItsFallThenLiesAsALog)
{
    struct Case {
        const char* what;
        vector3df hero;
        bool hit;
    } cases[] = {
        {"under its middle", {0, 0, 0}, true},
        {"240 along it", {240, 0, 0}, true},
        {"260 along it", {260, 0, 0}, false},
        {"290 to its side", {0, 0, 290}, true},
        {"310 to its side", {0, 0, 310}, false},
    };
    // The hurting zone is shorter than the trunk: along x it ends between 240 and 260, though the
    // ends lie at 400. To the side it ends between 290 and 310.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // The trunk's model, lying along x between its head and its tail.
        objecttest::Model* model = new objecttest::Model;
        for (int end = 0; end < 2; ++end) {
            objecttest::Model* dummy = new objecttest::Model;
            dummy->setName(end ? "DummyHead" : "DummyTail");
            dummy->setPosition(vector3df(end ? 400.0f : -400.0f, 0, 0));
            model->addChild(dummy);
            dummy->drop();
        }
        CActor_BlockTrunk* trunk = w.place(new CActor_BlockTrunk, 39, vector3df(0, 0, 0));
        // The model with its two end dummies is attached before Initialize, so the trunk's set-up
        // runs with them in place.
        trunk->m_pSceneNode = model;
        trunk->Initialize();
        World::inView(*trunk);
        ASSERT_NE(nullptr, trunk->m_pPhysicsGeom);
        EXPECT_FLOAT_EQ(0.0f, trunk->m_pPhysicsGeom->GetSizeX()) << "blocks nothing while it stands";
        w.hero->m_vPosition = c.hero;
        World::frame(*trunk);
        EXPECT_TRUE(w.hero->hits.empty()) << "it stands until a script fells it";
        trunk->METHOD_ACTIVATE(1);
        World::frame(*trunk);
        EXPECT_EQ(CActor_BlockTrunk::STATE_FALLING, trunk->m_nState);
        // Hits are never cleared, so the total of 3 after four frames of falling state shows that
        // the frame which starts the fall does not hurt; each later one hits once.
        for (int f = 0; f < 3; ++f)
            World::frame(*trunk);
        ASSERT_EQ(c.hit ? 3u : 0u, w.hero->hits.size());
        if (c.hit) {
            EXPECT_EQ(0, w.hero->hits[0].kind);
            EXPECT_EQ(10, w.hero->hits[0].damage);
            EXPECT_EQ(trunk, w.hero->hits[0].attacker);
        }
        // The fall lasts until the animation ends. That frame changes the state and starts the
        // screen shake; the log's body is read one frame later.
        trunk->m_bAnimEnded = 1;
        World::frame(*trunk);
        EXPECT_EQ(CActor_BlockTrunk::STATE_FALLEN, trunk->m_nState);
        EXPECT_TRUE(w.fx->m_Shake.bOn);
        World::frame(*trunk);
        EXPECT_EQ(vector3df(800, 100, 150), trunk->m_pPhysicsGeom->m_vPosition);
        EXPECT_FLOAT_EQ(100.0f, trunk->m_pPhysicsGeom->GetSizeY());
        // Stood up again it keeps the log's body.
        trunk->METHOD_ACTIVATE(0);
        World::frame(*trunk);
        EXPECT_EQ(CActor_BlockTrunk::STATE_STANDING, trunk->m_nState);
        EXPECT_EQ(0, trunk->GetCurrentAnimation());
        // Before the fall a standing trunk had a body of zero width. After it, the state and
        // animation go back to standing but the body does not.
        EXPECT_EQ(vector3df(800, 100, 150), trunk->m_pPhysicsGeom->m_vPosition);
    }
}

} // namespace platformtest
