// The dragon boss: its fight through the air, ground, air, ground, second
// ground and finish phases with the level scripts each end runs; its
// airborne countdown in both frame modes; its melee boxes by animation
// frame; the hits on its hands, toes and body; the hero's death; and its
// record in the status save.

#include "BossTestWorld.h"

#include "CAchievementManager.h"
#include "CGameCamera.h"
#include "CGamePlay.h"

namespace dragontest {

namespace {

/// Takes the dragon out of a state that ignores hits: its clip ends and
/// frames run until it is in another.
void Ready(Arena& a)
{
    // One pass may not be enough, as a state can lead into another that also ignores hits, so the
    // check is repeated up to 20 times.
    for (int i = 0; i < 20; ++i) {
        const int s = a.dragon->m_nState;
        // The dive counts only in sub-state 1, its flight; while the dragon is still climbing into
        // it, hits are taken.
        const bool deaf = s == CBoss_Dragon::STATE_FLY_HURT || s == CBoss_Dragon::STATE_GROUND_HURT
                          || s == CBoss_Dragon::STATE_GROUND_FLY_AWAY
                          || (s == CBoss_Dragon::STATE_GROUND_AIR_DIVE && a.dragon->m_nSubState == 1);
        if (!deaf)
            return;
        // The clip is ended before the frame runs, so that the update finds it finished and leaves
        // the state.
        EndClip(*a.dragon);
        a.frames(1);
    }
    // FAIL leaves only this function. The calling test goes on, and its next strike is then likely
    // to be refused.
    FAIL() << "the dragon stays out of reach in state " << a.dragon->m_nState;
}

} // namespace

TEST(DragonBoss, TheFightRunsItsPhasesAndEndsEachWithItsScript)
{
    World w;
    Figures figures;
    // The last three numbers are the lives of the air phase, the first ground phase and the second
    // ground phase: the steps below find 30, 40 and 50 as each phase begins.
    Arena a(w, vector3df(0, 1500, 0), DragonLife{100, 30, 40, 50});
    CBoss_Dragon& d = *a.dragon;
    // Each row is one deadly blow and what must hold a frame later. The events are all the scripts
    // run so far in rising order, not only the new ones: 6 joins in the second row, the second end
    // of the air phase adds nothing, and 1 then sorts in before 6.
    struct Step {
        const char* what;
        int part;
        int phase;
        int life;
        std::vector<int> events;
    } steps[] = {
        {"the air phase ends on the ground", -1, CBoss_Dragon::PHASE_GROUND, 40, {0}},
        {"the first ground phase sends it back up", 0, CBoss_Dragon::PHASE_AIR, 30, {0, 6}},
        {"down again", 2, CBoss_Dragon::PHASE_GROUND, 40, {0, 6}},
        {"the second end of the first ground phase", 3, CBoss_Dragon::PHASE_GROUND_2, 50, {0, 1, 6}},
        {"the second ground phase leaves the hands", -1, CBoss_Dragon::PHASE_FINISH, 0, {0, 1, 2, 6}},
    };
    EXPECT_EQ(CBoss_Dragon::PHASE_AIR, d.m_nPhase);
    EXPECT_EQ(CBoss_Dragon::STATE_FLY_WAIT, d.m_nState);
    EXPECT_EQ(30, d.m_nLife) << "the air phase's life";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Ready(a);
        // A strike answers 0 when it is refused, else the part that was hit: 1 to 4 for parts 0 to
        // 3 and 5 for the body. The 1000 damage is far above any phase's life, and the excess is
        // not taken from the next phase, which starts with its full life.
        EXPECT_NE(0, a.strike(s.part, 1000));
        // The blow uses up the life, and the new phase is looked for after the dragon's next
        // update.
        a.frames(1);
        EXPECT_EQ(s.phase, d.m_nPhase);
        EXPECT_EQ(s.life, d.m_nLife);
        EXPECT_EQ(s.events, a.events());
    }
    // The first ground phase ends twice in the steps, and the count kept of it stands at 1 after
    // both. It is what tells the first end, back into the air, from the second, on to
    // PHASE_GROUND_2.
    EXPECT_EQ(1, d.m_nPhase1Ends);
    EXPECT_EQ(0, d.m_nNextHand) << "the left hand first";

    // The finish: a blow on the body or the wrong hand hurts it, a blow on
    // the pending hand runs that hand's script (which marks it struck).
    a.frames(1);
    Ready(a);
    EXPECT_EQ(5, a.strike(-1));
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_HURT, d.m_nState);
    Ready(a);
    // The answer still names the part that was hit; that the hand was the wrong one shows only in
    // the hurt state.
    EXPECT_EQ(2, a.strike(1)) << "the right hand is not pending";
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_HURT, d.m_nState);
    Ready(a);
    const int before = d.m_nState;
    // The count is read before the first hand is struck and compared after the second, so it must
    // rise by exactly one over both blows.
    const int defeated = w.game->m_pGamePlay->m_nEnemyDefeated;
    EXPECT_EQ(1, a.strike(0));
    EXPECT_EQ(before, d.m_nState) << "no hurt state";
    EXPECT_EQ(1, d.m_bHandDone[0]);
    EXPECT_EQ(1, d.m_nNextHand);
    EXPECT_EQ(2, a.strike(1));
    EXPECT_EQ(1, d.m_bHandDone[1]);
    EXPECT_EQ(defeated + 1, w.game->m_pGamePlay->m_nEnemyDefeated) << "the defeat counts once both hands are struck";
    // Both hands are marked, but the step to PHASE_BEATEN is taken in the update, as with the
    // other phases.
    a.frames(1);
    EXPECT_EQ(CBoss_Dragon::PHASE_BEATEN, d.m_nPhase);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6}), a.events());
}

TEST(DragonBoss, ABeatenDragonStopsFightingAHeroWhoStays)
{
    // Near enough for its hip attack, its swing, and its volleys.
    for (float distance : {500.0f, 1500.0f, 5000.0f}) {
        SCOPED_TRACE(distance);
        World w;
        Figures figures;
        Arena a(w, vector3df(0, 0, 0));
        CBoss_Dragon& d = *a.dragon;
        a.frames(1);
        // The finish is set up by hand instead of being fought for. The phase is set before
        // SetState, so that the state is entered in the finish phase, and with both hands marked
        // one frame brings PHASE_BEATEN.
        d.m_nPhase = CBoss_Dragon::PHASE_FINISH;
        d.SetState(CBoss_Dragon::STATE_GROUND_ATTACK);
        d.m_bHandDone[0] = d.m_bHandDone[1] = 1;
        a.hero(vector3df(0, 0, distance));
        a.frames(1);
        ASSERT_EQ(CBoss_Dragon::PHASE_BEATEN, d.m_nPhase);
        for (int f = 0; f < 300; ++f) {
            EXPECT_EQ(CBoss_Dragon::STATE_GROUND_IDLE, d.m_nState) << "frame " << f;
            // Ending the clip before every frame gives the dragon a fresh occasion to choose an
            // attack each time, 300 in all, instead of letting it idle through long clips.
            EndClip(d);
            a.frames(1);
        }
        EXPECT_TRUE(w.hero->hits.empty());
        EXPECT_EQ(100, w.hero->m_nLife);
    }
}

TEST(DragonBoss, ThePhasesSetUpTheCameraOnceOutsideCinematics)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 1500, 0), DragonLife{100, 10, 10, 10});
    CGameCamera* camera = w.ai->m_pGameCamera;
    a.frames(1);
    EXPECT_EQ(CAMERAMODE_NORMAL, camera->m_nMode) << "the set-up starts done";
    a.strike(-1, 100);
    a.frames(1);
    // The cinematic begins after the phase has changed but before the camera has been set up for
    // it. The set-up must wait, not be dropped: the first frame after the cinematic still brings
    // the circle.
    camera->m_nMode = CAMERAMODE_CINEMATIC;
    a.frames(3);
    EXPECT_EQ(CAMERAMODE_CINEMATIC, camera->m_nMode) << "not during a cinematic";
    camera->m_nMode = CAMERAMODE_NORMAL;
    a.frames(1);
    EXPECT_EQ(CAMERAMODE_CIRCLE, camera->m_nMode) << "the first ground phase circles";
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_WAIT, a.dragon->m_nState) << "it starts waiting on the ground";
    // The mode is put back by hand; were the set-up run on every frame of the phase, it would turn
    // to the circle again.
    camera->m_nMode = CAMERAMODE_NORMAL;
    a.frames(2);
    EXPECT_EQ(CAMERAMODE_NORMAL, camera->m_nMode) << "once";
}

TEST(DragonBoss, TheAirborneCountdownStartsAnAttackInBothFrameModes)
{
    // Both ranges are the same time counted in updates: 30 to 35 of 60 ms and 60 to 70 of 30 ms
    // are 1.8 to 2.1 s.
    struct Case {
        int mode;
        float ms;
        int fewest, most;
    } cases[] = {{0, 60.0f, 30, 35}, {1, 30.0f, 60, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Drawing numbers before the arena is built moves the random sequence on, so that the
        // countdown is armed from different places in it.
        for (int draws : {0, 3, 11}) {
            World w(c.mode);
            Figures figures;
            for (int k = 0; k < draws; ++k)
                CRandom::Random(1);
            Arena a(w, vector3df(0, 1500, 0));
            EXPECT_GE(a.dragon->m_nAirAttackCountdown, c.fewest);
            EXPECT_LE(a.dragon->m_nAirAttackCountdown, c.most);
            const int countdown = a.dragon->m_nAirAttackCountdown;
            int frames = 0;
            while (a.dragon->m_nState == CBoss_Dragon::STATE_FLY_WAIT && frames < 200) {
                a.frames(1);
                ++frames;
            }
            // The countdown goes down by one an update, so the number read at the start is exactly
            // the number of frames waited. Which of the two attacks follows is left to chance, so
            // either is accepted.
            EXPECT_EQ(countdown, frames) << "the attack starts as the countdown runs out";
            EXPECT_TRUE(a.dragon->m_nState == CBoss_Dragon::STATE_FLY_FIRE
                        || a.dragon->m_nState == CBoss_Dragon::STATE_FLY_LASER);
        }
    }
    // Run out elsewhere, the countdown starts the attack on the first
    // update back in the airborne wait.
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 1500, 0));
    a.dragon->SetState(CBoss_Dragon::STATE_FLY_HURT);
    // The countdown also runs while the dragon is hurt. From 1 it reaches 0 in the first of the
    // three frames and must stay there, neither going below nor starting an attack out of this
    // state.
    a.dragon->m_nAirAttackCountdown = 1;
    a.frames(3);
    EXPECT_EQ(CBoss_Dragon::STATE_FLY_HURT, a.dragon->m_nState);
    EXPECT_EQ(0, a.dragon->m_nAirAttackCountdown);
    a.dragon->SetState(CBoss_Dragon::STATE_FLY_WAIT);
    a.frames(1);
    EXPECT_NE(CBoss_Dragon::STATE_FLY_WAIT, a.dragon->m_nState);
}

TEST(DragonBoss, ItsMeleeBoxIsTheTableRowOfTheAnimationFrame)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(1000, 0, 2000));
    CBoss_Dragon& d = *a.dragon;
    d.m_nRotY = 0; // turned half round: x and z change sign
    // The table row is found from the clip time at 30 frames a second, rounded to the nearest:
    // 37334 ms is 1120.02 and gives 1120, while 37350 ms is 1120.5 and gives 1121. Rows without a
    // box lie just outside the table's frames or in a gap.
    struct Case {
        int animation, time;
        bool box;
        vector3df centre, half; // of the row, in the dragon's own frame
    } cases[] = {
        {10, 37300, false, {}, {}},                                      // frame 1119
        {10, 37334, true, {-1021.91f, 506.45f, -1082.50f}, {982.58f, 277.43f, 189.77f}}, // 1120
        {10, 37350, true, {-1021.91f, 601.59f, -1082.50f}, {982.58f, 373.17f, 318.08f}}, // 1121
        {11, 41100, true, {-10.49f, 286.09f, 1377.07f}, {265.84f, 265.84f, 391.32f}},    // 1233
        {18, 70200, true, {0.0f, 383.27f, 0.0f}, {607.62f, 796.80f, 796.80f}},           // 2106
        {18, 70800, false, {}, {}},                                                        // 2124
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        d.SetCurrentAnimation(c.animation, false);
        d.m_pTimeline->jumpTo(c.time);
        zoz::core::aabbox3df* box = d.GetAttackBox();
        ASSERT_EQ(c.box, box != nullptr);
        if (!box)
            continue;
        // For frame 1120 the centre is x 1000 + 1021.91 = 2021.91 and z 2000 + 1082.50 = 3082.50,
        // so the box begins at x 1039.33. The half sizes keep their sign, since a half turn leaves
        // the extent along each axis as it was.
        const vector3df centre = d.m_vPosition + vector3df(-c.centre.X, c.centre.Y, -c.centre.Z);
        for (int axis = 0; axis < 3; ++axis) {
            const float lo[3] = {box->MinEdge.X, box->MinEdge.Y, box->MinEdge.Z};
            const float hi[3] = {box->MaxEdge.X, box->MaxEdge.Y, box->MaxEdge.Z};
            const float mid[3] = {centre.X, centre.Y, centre.Z};
            const float half[3] = {c.half.X, c.half.Y, c.half.Z};
            EXPECT_NEAR(mid[axis] - half[axis], lo[axis], 1.0f) << axis;
            EXPECT_NEAR(mid[axis] + half[axis], hi[axis], 1.0f) << axis;
        }
    }
    // This comes last because the dragon has no clip to jump in from here on.
    d.m_pTimeline = nullptr;
    EXPECT_EQ(nullptr, d.GetAttackBox()) << "no clip, no box";
}

TEST(DragonBoss, ASwingHurtsTheHeroOnlyOnTheFramesOfItsTableInBothFrameModes)
{
    for (const FrameMode& c : kModes) {
        SCOPED_TRACE(c.ms);
        World w(c.mode);
        Figures figures;
        Arena a(w, vector3df(0, 0, 0));
        CBoss_Dragon& d = *a.dragon;
        d.m_nPhase = CBoss_Dragon::PHASE_GROUND_2;
        // The hero stands where the swing's box of frame 1333 reaches.
        d.SetCurrentAnimation(12, false);
        // 44434 ms at 30 frames a second is frame 1333, in the middle of the frames 1331 to 1335
        // accepted below.
        d.m_pTimeline->jumpTo(44434);
        // The hero is put 200 below the box's centre, since his position is not the middle of his
        // body and the swing must meet his box.
        const vector3df spot = d.GetAttackBox()->getCenter() - vector3df(0, 200, 0);
        a.hero(spot);
        // This refreshes m_nAngleToHero after the hero was moved; without it the next line would
        // turn the dragon towards his old place, and the swing chosen might not be the one for a
        // hero straight ahead.
        d.CalculateToHeroDistance();
        d.m_nRotY = d.m_nHeading = d.m_nAngleToHero;
        d.SetState(CBoss_Dragon::STATE_GROUND_ATTACK);
        EXPECT_EQ(12, d.m_nCurAnimation) << "the hero straight ahead";
        std::vector<int> hitFrames;
        for (int f = 0; f < 40 && d.m_nState == CBoss_Dragon::STATE_GROUND_ATTACK; ++f) {
            const size_t hits = w.hero->hits.size();
            // The clip frame is read before the update, with the table's own rounding, so a hit is
            // booked under the frame at which the clip stood when the update began.
            const int frame = (d.m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
            a.frames(1);
            if (w.hero->hits.size() != hits) {
                hitFrames.push_back(frame);
                EXPECT_EQ(30, w.hero->hits.back().damage);
                EXPECT_EQ(&d, w.hero->hits.back().attacker);
            }
        }
        EXPECT_EQ(CBoss_Dragon::STATE_GROUND_WAIT, d.m_nState) << "back to waiting when the swing ends";
        // Without this check the loop below would pass on a swing that hit nothing.
        ASSERT_FALSE(hitFrames.empty());
        for (int frame : hitFrames) {
            EXPECT_GE(frame, 1331);
            EXPECT_LE(frame, 1335);
        }
    }
}

TEST(DragonBoss, ItsPartsTakeHitsExceptWhileItIsOutOfReach)
{
    // The answer is 0 for a refused hit and otherwise the part's number plus one, or 5 for the
    // body. A refused hit must leave both state and life alone. The two dive rows differ only in
    // sub-state and part of the outcome: climbing it can be hurt, in flight it cannot.
    struct Case {
        const char* what;
        int state, subState, phase;
        int part; // -1 the body, -2 a box far away
        int answer;
        int stateAfter;
        int animation; // -1: not looked at
    } cases[] = {
        {"in the air, a hand", CBoss_Dragon::STATE_FLY_WAIT, 0, 0, 0, 1, CBoss_Dragon::STATE_FLY_HURT, 20},
        {"on the ground, a toe", CBoss_Dragon::STATE_GROUND_WAIT, 0, 1, 2, 3, CBoss_Dragon::STATE_GROUND_HURT, 19},
        {"on the ground, the other toe", CBoss_Dragon::STATE_GROUND_RUN, 0, 1, 3, 4, CBoss_Dragon::STATE_GROUND_HURT,
         19},
        {"in the hip attack, the body", CBoss_Dragon::STATE_GROUND_HIP_ATTACK, 0, 2, -1, 5,
         CBoss_Dragon::STATE_GROUND_HURT, 20},
        {"climbing into a dive", CBoss_Dragon::STATE_GROUND_AIR_DIVE, 0, 1, 1, 2, CBoss_Dragon::STATE_GROUND_HURT, 19},
        {"in the dive's flight", CBoss_Dragon::STATE_GROUND_AIR_DIVE, 1, 1, 1, 0, CBoss_Dragon::STATE_GROUND_AIR_DIVE,
         -1},
        {"flying away", CBoss_Dragon::STATE_GROUND_FLY_AWAY, 0, 1, -1, 0, CBoss_Dragon::STATE_GROUND_FLY_AWAY, -1},
        {"hurt on the ground", CBoss_Dragon::STATE_GROUND_HURT, 0, 1, 0, 0, CBoss_Dragon::STATE_GROUND_HURT, -1},
        {"hurt in the air", CBoss_Dragon::STATE_FLY_HURT, 0, 0, 0, 0, CBoss_Dragon::STATE_FLY_HURT, -1},
        {"a box that misses", CBoss_Dragon::STATE_GROUND_WAIT, 0, 1, -2, 0, CBoss_Dragon::STATE_GROUND_WAIT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        Arena a(w, vector3df(0, 0, 0), DragonLife{100, 100, 100, 100});
        CBoss_Dragon& d = *a.dragon;
        d.m_nPhase = c.phase;
        d.SetState(c.state);
        // The sub-state is written after SetState, so that nothing SetState does to it can replace
        // the value of the row.
        d.m_nSubState = c.subState;
        const int life = d.m_nLife;
        int answer;
        if (c.part == -2) {
            zoz::core::aabbox3df far(vector3df(5000, 0, 5000), vector3df(5100, 100, 5100));
            ATTACK_PARAM hit;
            hit.damage = 10;
            answer = d.CheckBeAttached(&far, w.hero, &hit);
        } else {
            answer = a.strike(c.part, 10);
        }
        EXPECT_EQ(c.answer, answer);
        // An answered blow takes exactly its 10 damage, and a refused one takes nothing.
        EXPECT_EQ(c.answer ? life - 10 : life, d.m_nLife);
        EXPECT_EQ(c.stateAfter, d.m_nState);
        if (c.animation >= 0) {
            EXPECT_EQ(c.animation, d.m_nCurAnimation);
        }
    }
}

TEST(DragonBoss, TheHerosBlowsThrowChipsAndOtherBlowsAPooledChip)
{
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 0, 0));
    a.dragon->SetState(CBoss_Dragon::STATE_GROUND_WAIT);
    a.dragon->m_nPhase = CBoss_Dragon::PHASE_GROUND;
    EXPECT_EQ(1, a.strike(0, 10, w.hero));
    ASSERT_EQ(1u, w.chips().size()) << "the hero's blow";
    EXPECT_EQ(0, w.busySprites(121, 124));
    // The first blow left the dragon in its hurt state, which refuses hits; the second would
    // otherwise answer 0.
    Ready(a);
    CActorBase stone;
    stone.m_nType = 200;
    EXPECT_EQ(1, a.strike(0, 10, &stone));
    // The count is still the one chip from the hero's blow: a blow from another actor adds none to
    // this list.
    EXPECT_EQ(1u, w.chips().size());
}

TEST(DragonBoss, TheHerosDeathPutsOutItsFireAndSendsItWaiting)
{
    struct Case {
        int state, after;
    } cases[] = {{CBoss_Dragon::STATE_FLY_LASER, CBoss_Dragon::STATE_FLY_WAIT},
                 {CBoss_Dragon::STATE_FLY_FIRE, CBoss_Dragon::STATE_FLY_WAIT},
                 {CBoss_Dragon::STATE_GROUND_FIRE, CBoss_Dragon::STATE_GROUND_IDLE},
                 {CBoss_Dragon::STATE_GROUND_ATTACK, CBoss_Dragon::STATE_GROUND_IDLE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        World w;
        Figures figures;
        Arena a(w, vector3df(0, 1500, 0));
        CBoss_Dragon& d = *a.dragon;
        d.SetState(c.state);
        // One ball, one spot and one patch are lit by hand and the countdown is run out, so that
        // each of them must be changed by the call and cannot merely have been off from the start.
        d.m_pBalls[0]->SetTarget(vector3df(0, 0, 3000), vector3df(0, 1500, 0), 0);
        d.m_Spots[0].flag = 1;
        d.m_Patches[5].active = 1;
        d.m_nAirAttackCountdown = 0;
        d.DisableAllFireAndLaser();
        EXPECT_EQ(c.after, d.m_nState);
        EXPECT_FALSE(d.m_pBalls[0]->IsActivate());
        EXPECT_FALSE(d.m_pBalls[0]->IsVisiable());
        EXPECT_EQ(0, d.m_Spots[0].flag);
        EXPECT_EQ(0, d.m_Patches[5].active);
        EXPECT_GE(d.m_nAirAttackCountdown, 30) << "rearmed";
    }

    // With the hero dead the ground decision goes idle and idles on.
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 0, 0));
    a.dragon->m_nPhase = CBoss_Dragon::PHASE_GROUND;
    a.dragon->SetState(CBoss_Dragon::STATE_GROUND_WAIT);
    a.hero(vector3df(0, 0, 1500));
    w.hero->state = HERO_STATE_DIE;
    a.frames(1);
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_IDLE, a.dragon->m_nState);
    // 200 frames leave ample time for the idle to end by itself; only the hero's state may end it.
    a.frames(200);
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_IDLE, a.dragon->m_nState) << "while the hero is dead";
    w.hero->state = HERO_STATE_WAIT;
    // Coming back to the fight takes two updates: the first leaves the idle for the wait, and the
    // second decides on the attack.
    a.frames(1);
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_WAIT, a.dragon->m_nState) << "the hero near leaves the idle at once";
    a.frames(1);
    EXPECT_EQ(CBoss_Dragon::STATE_GROUND_ATTACK, a.dragon->m_nState) << "and he is within a swing";
}

TEST(DragonBoss, APhaseEndPutsOutTheLandingSpotsAndBurningPatchesWithTheBalls)
{
    // A ball that came down at the hero's level burns its spot while the
    // ball lies in its landing; the end of the air phase stops that ball.
    World w;
    Figures figures;
    Arena a(w, vector3df(0, 1500, 0), DragonLife{100, 10, 100, 100});
    CBoss_Dragon& d = *a.dragon;
    // At most some 200 frames run before the phase ends, so a countdown of 1000 cannot reach 0 in
    // this test.
    d.m_nAirAttackCountdown = 1000; // no volley of its own meanwhile
    a.hero(vector3df(4000, 0, 0));
    CActor_WeaponDragonFireBall& ball = *d.m_pBalls[0];
    ball.SetTarget(vector3df(4000, 0, 0), vector3df(0, 1500, 0), CActor_WeaponDragonFireBall::TYPE_STRAIGHT);
    for (int f = 0; f < 200 && ball.IsVisiable(); ++f)
        a.frames(1);
    // The ball is out of sight by now, but its spot still burns, so the phase end has something to
    // put out.
    ASSERT_EQ(1, d.m_Spots[0].flag);
    d.m_Patches[3].active = 1;
    d.m_Patches[3].position = vector3df(-4000, 0, 0);
    d.m_Patches[3].timer = 0;
    // The hero leaves the burning spot before the phase ends, so that he is not burnt by it while
    // the dragon is being struck.
    a.hero(vector3df(0, 0, 6000));
    Ready(a);
    ASSERT_NE(0, a.strike(-1, 100));
    a.frames(1);
    ASSERT_EQ(CBoss_Dragon::PHASE_GROUND, d.m_nPhase);
    EXPECT_FALSE(ball.IsActivate());
    EXPECT_EQ(0, d.m_Spots[0].flag);
    EXPECT_EQ(0, d.m_Patches[3].active);
    // Walked onto either, the hero is not burnt.
    w.hero->states.clear();
    w.hero->m_nLife = 100;
    // Putting out a spot or patch clears its mark but its position can still be read, and that is
    // where the hero is sent.
    for (const vector3df& at : {d.m_Spots[0].position, d.m_Patches[3].position}) {
        a.hero(at);
        d.CheckHeroHurtFeet();
    }
    EXPECT_EQ(100, w.hero->m_nLife);
    EXPECT_TRUE(w.hero->states.empty());
}

TEST(DragonBoss, ItsRecordRestartsTheFightInThePhaseOfItsStage)
{
    struct Case {
        int stage;
        int phase, life, state;
    } cases[] = {{20, CBoss_Dragon::PHASE_AIR, 60, CBoss_Dragon::STATE_FLY_WAIT},
                 {11, CBoss_Dragon::PHASE_GROUND_2, 80, CBoss_Dragon::STATE_GROUND_IDLE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        World w;
        Figures figures;
        Arena a(w, vector3df(0, 1500, 0), DragonLife{100, 60, 70, 80});
        CBoss_Dragon& d = *a.dragon;
        w.db().m_nCurrentStage = c.stage;
        d.m_vPosition = vector3df(100, 200, -300);
        // The record is four values of 4 bytes: a whole number, then the position as x, y and z,
        // which is why z is read from slot 3.
        unsigned char record[16];
        int size = 0;
        // With no buffer, Save only reports the size needed; the second call writes the record.
        d.Save(nullptr, &size);
        EXPECT_EQ(16, size);
        d.Save(record, &size);
        EXPECT_EQ(0, StatusRecordInt(record, 0));
        EXPECT_FLOAT_EQ(-300.0f, StatusRecordFloat(record, 3));
        // Everything the load must restore is first put wrong. The phase is not taken from the
        // record but from the stage: 20 gives the air phase with its life of 60, and 11 the second
        // ground phase with 80.
        d.m_vPosition = vector3df(9, 9, 9);
        d.m_nPhase = CBoss_Dragon::PHASE_FINISH;
        d.m_nPhase1Ends = 1;
        d.m_bHandDone[0] = 1;
        w.hero->bindMode = 1;
        size = 16;
        d.Load(record, &size);
        EXPECT_EQ(16, size);
        EXPECT_EQ(vector3df(100, 200, -300), d.m_vPosition);
        EXPECT_EQ(c.phase, d.m_nPhase);
        EXPECT_EQ(c.life, d.m_nLife);
        EXPECT_EQ(c.state, d.m_nState);
        EXPECT_EQ(0, d.m_nPhase1Ends);
        EXPECT_EQ(0, d.m_bHandDone[0]);
        EXPECT_EQ(0, d.m_nNextHand);
        EXPECT_EQ(0, w.hero->bindMode);
        // A record of a dragon at no number is refused and changes nothing.
        SetStatusRecordFloat(record, 2, std::nanf(""));
        size = 16;
        d.Load(record, &size);
        EXPECT_EQ(-1, size);
        EXPECT_EQ(vector3df(100, 200, -300), d.m_vPosition);
        // The size must be given anew before each load, because the refused one left -1 in it.
        size = 15;
        d.Load(record, &size);
        EXPECT_EQ(-1, size);
    }
}

} // namespace dragontest
