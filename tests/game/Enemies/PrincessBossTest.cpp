// The princess boss: her dash and leap series and the tired phases between
// them (as tables over frames in both frame modes), the hits she takes only
// while tired, the bouts she loses, the heart she drops, the afterimage
// volley and the ground pound with its rings, the knock-up, her death (on
// which no further hit lands) and her record; and the afterimages she throws.

#include "BossTestWorld.h"

#include "CBoss_Elvaria.h"
#include "CBoss_ElvariaFlash.h"
#include "CGamePlay.h"
#include "SettingBlock.h"

#include <functional>
#include <set>

namespace dragontest {

namespace {

/// The princess at the centre way point of her arena, activated, with a
/// board on which her on-activate script marks her end.
struct Bout {
    // Held by reference, so the world has to be declared before the bout and outlive it.
    World& w;
    CBoss_Elvaria* boss = nullptr;
    // Property 0 of this actor is 0 until her on-activate script sets it to 1; the death test
    // reads it before and after her end.
    CActorBase* board = nullptr;
    /// Every afterimage seen, by itself and its creation time.
    std::set<std::pair<CActorBase*, unsigned>> clones;

    // Level records count Z the other way round from world positions, so at.Z goes in negated and
    // she comes out standing at `at`. Her record and the way point get the same place: she begins
    // exactly on the centre of her arena, and a test that needs her away from it has to move her.
    explicit Bout(World& world, vector3df hero = vector3df(0, 0, 3000), vector3df at = vector3df(0, 0, 0))
        : w(world)
    {
        w.floor();
        fixtures::LevelActor r = Record(212, {(int)at.X, 0, -(int)at.Z});
        r.wayPoint = 0;
        r.events.push_back({0, 0, 0, 4});
        fixtures::LevelScript end;
        end.id = 0;
        end.lines.push_back(fixtures::ScriptLine::set(0, 1, 0, 1));
        fixtures::LevelWayPoint centre{0, {(int)at.X, 0, -(int)at.Z}, -1};
        w.load({r, Record(0, {0, 0, 0}, std::vector<int>(4, 0))}, {centre}, {end});
        boss = &w.at<CBoss_Elvaria>(0);
        board = w.actors().FindActor(1);
        // Goes together with the explicit distance call in frames(), which stands in for what the
        // clipping does in play.
        boss->m_bNoCameraClip = true;
        // All three are set alike so that the hero begins standing on the ground. The ring test
        // later raises m_vPosition alone, which is what makes him count as jumping.
        w.hero->m_vPosition = w.hero->curPosition = w.hero->groundPoint = hero;
    }
    // Kept out of the constructor so that a test can look at her while she is still hidden.
    void start() { boss->METHOD_ACTIVATE(1); }
    /// Frames of the boss and the afterimages at the hero's frame time.
    void frames(int n)
    {
        // Read from the hero on every call, so a test picks its frame length by setting the hero's
        // frame time before it runs frames.
        const float ms = w.hero->m_fFrameTime;
        for (int i = 0; i < n; ++i) {
            // In play the camera's clipping measures her distance to the hero.
            boss->CalculateToHeroDistance();
            Frame(*boss, ms);
            // Temporary actors lie behind the level's own in the array. They are looked through
            // after her frame and before their own update, so an afterimage thrown in this frame
            // is recorded before it can end. The set folds repeated sightings into one, while the
            // creation time keeps two throws apart even if both use the same actor object.
            for (int k = w.actors().m_nLevelActorCount; k < w.actors().m_nActorCount; ++k)
                if (auto* clone = dynamic_cast<CBoss_ElvariaFlash*>(w.actors().m_ppActors[k]))
                    clones.insert({clone, clone->m_nCreateTime});
            w.actors().UpdateTempActors(ms);
            // The clock moves on last, so her frame and the afterimages' update both see the time
            // at which the frame began.
            w.now += (unsigned)ms;
        }
    }
    /// Frames until the boss is in state (true) or count frames ran out.
    bool until(int state, int count = 2000)
    {
        // The state is checked before each frame: if she is already there, no time passes. A state
        // that she enters and leaves within a single frame goes unnoticed.
        for (int i = 0; i < count && boss->m_nState != state; ++i)
            frames(1);
        return boss->m_nState == state;
    }
    // The answer is true even for a blow that does nothing, so a test has to look at her state or
    // damage to learn whether it landed.
    bool hit(int damage = 30)
    {
        ATTACK_PARAM blow;
        blow.damage = damage;
        blow.attacker = w.hero;
        return boss->BeAttacked(&blow);
    }
};

/// Runs `body` in each frame mode on a world in that mode, with the
/// figures, the hero's frame time and a bout with the hero at `hero`.
void InEachFrameMode(vector3df hero, const std::function<void(World&, Bout&, const FrameMode&)>& body)
{
    for (const FrameMode& m : kModes) {
        SCOPED_TRACE(m.ms);
        // Each mode gets its own world and bout, so nothing left over from the first run reaches
        // the second.
        World w(m.mode);
        Figures figures;
        w.hero->m_fFrameTime = m.ms;
        Bout b(w, hero);
        body(w, b, m);
    }
}

} // namespace

TEST(PrincessBoss, SheWaitsHiddenUntilHerScriptAndStartsWithACheckpoint)
{
    World w;
    Figures figures;
    Bout b(w);
    CBoss_Elvaria& p = *b.boss;
    EXPECT_EQ(CBoss_Elvaria::STATE_HIDDEN, p.m_nState);
    EXPECT_FALSE(p.IsActivate());
    EXPECT_FALSE(p.IsVisiable());
    EXPECT_FALSE(p.IsAttackAble(0));
    EXPECT_EQ(500, p.m_nLife);
    // Asked first with 2, so that a start on just any argument would show before the real one
    // follows.
    p.METHOD_ACTIVATE(2);
    EXPECT_FALSE(p.IsActivate()) << "only 1 starts her";
    b.start();
    EXPECT_TRUE(p.IsActivate());
    EXPECT_TRUE(p.IsVisiable());
    EXPECT_EQ(CBoss_Elvaria::STATE_WAIT, p.m_nState);
    // The mark of her fight is kept in the setting named after the ogre; her activation has to
    // leave it at 1.
    EXPECT_EQ(1, w.game->m_Setting[SETTING_OGRE_CHALLENGE]) << "the princess fight is on";
    EXPECT_TRUE(p.IsAttackAble(0));
    EXPECT_FALSE(p.IsCanbeScare());
    EXPECT_EQ(1000, p.GetScareDistance());
    EXPECT_TRUE(p.IsInFrontOfHero());
}

TEST(PrincessBoss, TheDashSeriesRunsFiveDashesAtTheHeroThenSheTiresInBothFrameModes)
{
    InEachFrameMode(vector3df(0, 0, 2500), [](World& w, Bout& b, const FrameMode& m) {
        CBoss_Elvaria& p = *b.boss;
        b.start();
        const unsigned started = w.now;
        std::vector<unsigned> dashes; // when each run begins
        int runs = 0;
        int previousAnimation = -1;
        // The last of five runs should begin about 20 s after the start (4 s, then four gaps of 4
        // s), so 40 s is ample and only ends a series that never tires her.
        while (p.m_nState != CBoss_Elvaria::STATE_TIRED && w.now - started < 40000) {
            b.frames(1);
            // A run is counted on the frame in which clip 20 appears, not on each frame that shows
            // it; this needs some other clip to play between two runs.
            if (p.m_nCurAnimation == 20 && previousAnimation != 20) {
                ++runs;
                dashes.push_back(w.now - started);
                EXPECT_EQ(200, p.m_nSpeed) << "running";
            }
            previousAnimation = p.m_nCurAnimation;
        }
        EXPECT_EQ(5, runs);
        ASSERT_EQ(CBoss_Elvaria::STATE_TIRED, p.m_nState);
        // 3 s of waiting and 1 s of wind-up, then one run every 4 s.
        ASSERT_EQ(5u, dashes.size());
        EXPECT_NEAR(4000, (int)dashes[0], 2 * m.ms);
        for (size_t i = 1; i < dashes.size(); ++i)
            EXPECT_NEAR(4000, (int)(dashes[i] - dashes[i - 1]), 3 * m.ms) << i;
        // Back at 0 when the series ends, so the next series counts its attacks from the
        // beginning.
        EXPECT_EQ(0, p.m_nAttackCounter);
        // Remembered past the tired phase: on recovering she follows a dash series with leaps,
        // which the leap test relies on.
        EXPECT_EQ(CBoss_Elvaria::STATE_DASH, p.m_nLastAttackState);
        EXPECT_FALSE(w.hero->hits.empty()) << "the hero in her way is hit";
        for (const ATTACK_PARAM& hit : w.hero->hits)
            EXPECT_EQ(10, hit.damage);
    });
}

TEST(PrincessBoss, SheIsHurtOnlyWhileTiredAndHitsOnHerAttacksKnockTheHeroDown)
{
    struct Case {
        const char* what;
        int state;
        // Milliseconds since she was last hurt. The two rows at 150 and 200 fix the bound: 200
        // itself already lets a new blow through.
        float hurtTime;
        // Counted from 0, so 2 is the third blow of the hero's combo.
        int combo;
        int stateAfter;
        int damageAfter;
        // Also false in the pausing row and in the row that is too soon, where the blow does
        // nothing to either side.
        bool heroKnocked;
    } cases[] = {
        {"tired", CBoss_Elvaria::STATE_TIRED, 0, 0, CBoss_Elvaria::STATE_HURT, 30, false},
        {"tired, the combo's third blow", CBoss_Elvaria::STATE_TIRED, 0, 2, CBoss_Elvaria::STATE_KNOCK_UP, 30, false},
        {"hurt, too soon", CBoss_Elvaria::STATE_HURT, 150, 0, CBoss_Elvaria::STATE_HURT, 0, false},
        {"hurt, after 200 ms", CBoss_Elvaria::STATE_HURT, 200, 0, CBoss_Elvaria::STATE_HURT, 30, false},
        {"leaping", CBoss_Elvaria::STATE_LEAP, 0, 0, CBoss_Elvaria::STATE_LEAP, 0, true},
        {"dashing", CBoss_Elvaria::STATE_DASH, 0, 0, CBoss_Elvaria::STATE_DASH, 0, true},
        {"throwing afterimages", CBoss_Elvaria::STATE_EMIT, 0, 0, CBoss_Elvaria::STATE_EMIT, 0, true},
        {"pounding", CBoss_Elvaria::STATE_GROUND_POUND, 0, 0, CBoss_Elvaria::STATE_GROUND_POUND, 0, true},
        {"recovering", CBoss_Elvaria::STATE_RECOVER, 0, 0, CBoss_Elvaria::STATE_RECOVER, 0, true},
        {"pausing", CBoss_Elvaria::STATE_PAUSE, 0, 0, CBoss_Elvaria::STATE_PAUSE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        Bout b(w);
        b.start();
        CBoss_Elvaria& p = *b.boss;
        p.EnterState(c.state);
        // Written after EnterState, so that entering the state cannot overwrite the value under
        // test.
        p.m_fHurtTime = c.hurtTime;
        w.hero->comboIndex = c.combo;
        // Emptied so that the last entry checked below can only come from this blow and not from
        // the start of the bout.
        w.hero->states.clear();
        EXPECT_TRUE(b.hit(30)) << "she always answers true";
        EXPECT_EQ(c.stateAfter, p.m_nState);
        EXPECT_EQ(c.damageAfter, p.m_nDamage);
        // Set along with the damage; at the end of a tired phase this mark decides whether she has
        // lost the bout.
        EXPECT_EQ(c.damageAfter ? 1 : 0, p.m_bHitInPhase);
        EXPECT_EQ(500, p.m_nLife) << "her life is never taken";
        EXPECT_EQ(c.damageAfter ? 1u : 0u, w.chips().size());
        // The emptiness check comes first because back() on an empty vector is undefined, and in
        // several rows the hero enters no state at all.
        const bool knocked = !w.hero->states.empty() && w.hero->states.back().state == 19;
        EXPECT_EQ(c.heroKnocked, knocked);
    }
}

TEST(PrincessBoss, ATiredPhaseEndsAfterSevenSecondsOrAHundredDamageAndIsLostOnlyWhenHit)
{
    struct Case {
        const char* what;
        std::vector<int> blows;
        int boutsLost;
        // Seven seconds are 116.7 frames of 60 ms, so the phase ends by the 117th and 118 leaves
        // one to spare. The row with one blow has the same limit as the untouched one: time spent
        // hurt counts towards the seven seconds instead of extending them.
        int framesAtMost; // at 60 ms
    } cases[] = {
        {"untouched", {}, 0, 118},
        {"hit once", {30}, 1, 118},
        {"a hundred and more", {60, 50}, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        Bout b(w);
        b.start();
        CBoss_Elvaria& p = *b.boss;
        p.EnterState(CBoss_Elvaria::STATE_TIRED);
        int frames = 0;
        for (int blow : c.blows) {
            // A second blow right after the first would be ignored as too soon, so she is first
            // brought back to the tired state. The frames this takes are not added to the count,
            // which is why the row of two blows is measured only from its blows and what follows
            // them.
            if (p.m_nState == CBoss_Elvaria::STATE_HURT) {
                EXPECT_TRUE(b.until(CBoss_Elvaria::STATE_TIRED, 40));
            }
            b.hit(blow);
            b.frames(1);
            ++frames;
        }
        while (p.m_nState != CBoss_Elvaria::STATE_RECOVER && frames < 300) {
            b.frames(1);
            ++frames;
        }
        EXPECT_EQ(CBoss_Elvaria::STATE_RECOVER, p.m_nState);
        EXPECT_LE(frames, c.framesAtMost);
        // One per phase however many blows landed: 60 and 50 make 110, past the hundred, and still
        // cost her a single bout.
        EXPECT_EQ(c.boutsLost, p.m_nBoutsLost);
        // Damage and hit mark are cleared on leaving, otherwise the next phase would end too early
        // or count as lost without a blow.
        EXPECT_EQ(0, p.m_nDamage);
        EXPECT_EQ(0, p.m_bHitInPhase);
    }
}

TEST(PrincessBoss, TheLeapSeriesTakesThreeLeapsTowardsTheHeroInBothFrameModes)
{
    InEachFrameMode(vector3df(0, 0, 4000), [](World& w, Bout& b, const FrameMode& m) {
        CBoss_Elvaria& p = *b.boss;
        b.start();
        // Stands in for a dash series already done, so that the recovery picks the leaps without
        // playing the dashes first.
        p.m_nLastAttackState = CBoss_Elvaria::STATE_DASH;
        p.EnterState(CBoss_Elvaria::STATE_RECOVER);
        // The choice of the next attack waits for the end of the recovery's clip; the one frame
        // after it makes that choice.
        EndClip(p);
        b.frames(1);
        ASSERT_EQ(CBoss_Elvaria::STATE_LEAP, p.m_nState);
        int takeOffs = 0;
        float nearest = p.m_vPosition.getDistanceFrom(w.hero->m_vPosition);
        const float before = nearest;
        int frames = 0;
        while (p.m_nState == CBoss_Elvaria::STATE_LEAP && frames++ < 1000) {
            // Noted before the frame, so the step from phase 1 to phase 2 can be seen across it;
            // each such step is one take-off.
            const int phase = p.m_nLeapPhase;
            b.frames(1);
            if (phase == 1 && p.m_nLeapPhase == 2)
                ++takeOffs;
            // The smallest distance over the whole series is kept, because she need not end at her
            // closest point. From 4000 away she has to come within 1000.
            nearest = std::min(nearest, p.m_vPosition.getDistanceFrom(w.hero->m_vPosition));
        }
        EXPECT_EQ(CBoss_Elvaria::STATE_TIRED, p.m_nState);
        EXPECT_EQ(3, takeOffs) << "three leaps";
        EXPECT_LT(nearest, before / 4.0f) << "at the hero";
        EXPECT_EQ(CBoss_Elvaria::STATE_LEAP, p.m_nLastAttackState);
        // Checked with an assertion, which ends the test body here, because the next line reads
        // through the pointer.
        ASSERT_NE(nullptr, p.m_pPhysicsGeom);
        EXPECT_EQ(1, p.m_pPhysicsGeom->m_bEnabled) << "her body back on";
    });
}

TEST(PrincessBoss, AfterTwoLostBoutsSheThrowsThirtyOneAfterimagesChargesAndPounds)
{
    InEachFrameMode(vector3df(0, 0, 6000), [](World& w, Bout& b, const FrameMode& m) {
        // At 60 ms a frame the fifth frame falls on 300 exactly, which is not yet past it, so the
        // sixth at 360 throws. The other mode gets there at 330.
        const int cloneGap = m.mode == 0 ? 360 : 330; // ms between afterimages: the first frame past 300
        CBoss_Elvaria& p = *b.boss;
        b.start();
        // Two lost bouts make the recovery choose the volley over the dashes and leaps; setting
        // the count spares the test two whole phases.
        p.m_nBoutsLost = 2;
        p.EnterState(CBoss_Elvaria::STATE_RECOVER);
        EndClip(p);
        b.frames(1);
        ASSERT_EQ(CBoss_Elvaria::STATE_EMIT, p.m_nState);
        EXPECT_EQ(2, p.m_nEmitMode) << "at the centre already";
        const unsigned start = w.now;
        ASSERT_TRUE(b.until(CBoss_Elvaria::STATE_CHARGE));
        EXPECT_EQ(31u, b.clones.size());
        // Thirty-one throws take thirty-one gaps, so one gap also lies before the first throw or
        // after the last: 31 times 360 is 11160 ms, 31 times 330 is 10230 ms.
        EXPECT_NEAR(31 * cloneGap, (int)(w.now - start), 2 * m.ms);
        const unsigned charged = w.now;
        ASSERT_TRUE(b.until(CBoss_Elvaria::STATE_GROUND_POUND));
        EXPECT_NEAR(5000, (int)(w.now - charged), m.ms);
        // The pound's rings start at its impact, a second apart.
        std::vector<unsigned> rings;
        // A ring's start is seen as a rise in the number of active rings. The number is taken over
        // after every frame, falls included, so a ring that dies out does not hide the start of a
        // later one.
        int active = 0;
        while (p.m_nState == CBoss_Elvaria::STATE_GROUND_POUND && w.now - charged < 20000) {
            b.frames(1);
            int now = 0;
            for (const CSfxShockWave& ring : p.m_Rings)
                now += ring.m_bActive ? 1 : 0;
            if (now > active)
                rings.push_back(w.now);
            active = now;
        }
        EXPECT_EQ(CBoss_Elvaria::STATE_TIRED, p.m_nState);
        ASSERT_EQ(3u, rings.size());
        // One frame of slack, since a ring can only start on a frame, and a millisecond for
        // rounding.
        EXPECT_NEAR(1000, (int)(rings[1] - rings[0]), m.ms + 1);
        EXPECT_NEAR(2000, (int)(rings[2] - rings[0]), m.ms + 1);
    });
}

TEST(PrincessBoss, FarFromTheCentreSheLeapsBackToItBeforeTheVolley)
{
    World w;
    Figures figures;
    Bout b(w, vector3df(0, 0, 6000));
    CBoss_Elvaria& p = *b.boss;
    b.start();
    // Moved by hand, since the bout sets her down on the centre, where the volley would start at
    // once in mode 2.
    p.m_vPosition = vector3df(2000, 0, 0);
    p.EnterState(CBoss_Elvaria::STATE_EMIT);
    EXPECT_EQ(1, p.m_nEmitMode);
    EXPECT_EQ(17, p.m_nCurAnimation);
    for (int i = 0; i < 200 && p.m_nEmitMode == 1; ++i)
        b.frames(1);
    EXPECT_EQ(2, p.m_nEmitMode);
    // Landing puts her on the way point itself. A leap that merely ended near it would leave a
    // remainder here and let her drift from volley to volley.
    EXPECT_FLOAT_EQ(0.0f, p.m_vPosition.X) << "exactly on the centre";
    EXPECT_FLOAT_EQ(0.0f, p.m_vPosition.Z);
    EXPECT_TRUE(b.clones.empty()) << "no afterimage on the way";
}

TEST(PrincessBoss, TheRingsHurtOnlyAHeroOnTheGroundWithinThem)
{
    struct Case {
        const char* what;
        float distance;
        float lift; // above the height he took off from
        bool hurt;
    } cases[] = {
        {"inside the first ring", 500, 0, true},
        {"jumping over it", 500, 200, false},
        {"outside it", 1500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        Bout b(w, vector3df(0, 0, c.distance));
        CBoss_Elvaria& p = *b.boss;
        b.start();
        // Raised after the bout has set his ground height, so the 200 count as a jump and not as
        // higher ground.
        w.hero->m_vPosition.Y += c.lift;
        p.EnterState(CBoss_Elvaria::STATE_GROUND_POUND);
        // To the impact.
        while (!p.m_Rings[0].m_bActive && w.now < 100000)
            b.frames(1);
        // Hits from the pound itself are dropped, so whatever the next frame brings comes from the
        // ring. Only this one frame counts: the row at 1500 says that the ring has not reached him
        // yet, not that it never will.
        w.hero->hits.clear();
        b.frames(1);
        EXPECT_EQ(c.hurt, !w.hero->hits.empty());
    }
}

TEST(PrincessBoss, TheThirdBlowOfTheComboFlingsHerUpAndAway)
{
    World w;
    Figures figures;
    // The hero stands 500 in front of her, near enough that being flung away shows clearly in the
    // distance between them.
    Bout b(w, vector3df(0, 0, 500));
    CBoss_Elvaria& p = *b.boss;
    b.start();
    p.EnterState(CBoss_Elvaria::STATE_TIRED);
    w.hero->comboIndex = 2;
    b.hit(30);
    ASSERT_EQ(CBoss_Elvaria::STATE_KNOCK_UP, p.m_nState);
    // Taken after the blow but before any frame, so it is the place she is flung from.
    const vector3df from = p.m_vPosition;
    float highest = 0;
    int landedAt = -1;
    for (int f = 0; f < 60 && p.m_nState == CBoss_Elvaria::STATE_KNOCK_UP; ++f) {
        b.frames(1);
        highest = std::max(highest, p.m_vPosition.Y);
        // The first frame that finds her in phase 1 gives the landing time. Thirteen frames make
        // 780 ms, short of 800, so the fourteenth at 840 is the one expected.
        if (landedAt < 0 && p.m_nKnockUpPhase == 1)
            landedAt = (int)(f + 1) * 60;
        // Once she is down, the remaining phases wait on their clips, which are ended by hand
        // here.
        if (p.m_nKnockUpPhase >= 1)
            EndClip(p);
    }
    // The frames fall on 360 and 420 ms and miss the peak itself, so the highest sampled value may
    // lie slightly under 512.
    EXPECT_NEAR(512.0f, highest, 10.0f) << "at 400 ms";
    EXPECT_NEAR(840, landedAt, 60) << "down at 800 ms";
    EXPECT_GT(from.getDistanceFrom(w.hero->m_vPosition) + 100.0f, 0.0f);
    EXPECT_GT(p.m_vPosition.getDistanceFrom(w.hero->m_vPosition), from.getDistanceFrom(w.hero->m_vPosition))
        << "flung away from the hero";
    EXPECT_EQ(CBoss_Elvaria::STATE_TIRED, p.m_nState);
}

TEST(PrincessBoss, ASecondLostBoutDropsOneHeartAndAFourthAndAHitEndHerOnce)
{
    World w;
    Figures figures;
    Bout b(w);
    CBoss_Elvaria& p = *b.boss;
    b.start();
    p.m_nBoutsLost = 1;
    p.EnterState(CBoss_Elvaria::STATE_TIRED);
    b.hit();
    EXPECT_TRUE(SpawnedAwardTypes(w.actors()).empty()) << "not before two lost bouts";
    p.m_nBoutsLost = 2;
    // The blow before left her hurt, so she is made tired again for the next one to land.
    p.EnterState(CBoss_Elvaria::STATE_TIRED);
    b.hit();
    b.hit();
    EXPECT_EQ(std::vector<int>{31}, SpawnedAwardTypes(w.actors())) << "one heart";
    EXPECT_EQ(1, p.m_nHeartsDropped);

    p.m_nBoutsLost = 4;
    // She is put into a dash, where a blow otherwise does her no harm: with four lost bouts any
    // hit that reaches her ends the fight, tired or not.
    p.EnterState(CBoss_Elvaria::STATE_DASH);
    const int defeated = w.game->m_pGamePlay->m_nEnemyDefeated;
    b.hit();
    EXPECT_EQ(CBoss_Elvaria::STATE_DYING, p.m_nState);
    EXPECT_EQ(defeated + 1, w.game->m_pGamePlay->m_nEnemyDefeated);
    // Dying, nothing reaches her: no restart, no second defeat.
    EXPECT_FALSE(p.IsAttackAble(0));
    // A few frames let the timer move off zero; otherwise a death started afresh by the next blow
    // would look the same as one that goes on.
    b.frames(3);
    const int dyingTimer = p.m_nDyingTimer;
    EXPECT_GT(dyingTimer, 0);
    b.hit(10000);
    EXPECT_EQ(CBoss_Elvaria::STATE_DYING, p.m_nState);
    EXPECT_EQ(dyingTimer, p.m_nDyingTimer) << "the death goes on";
    EXPECT_EQ(defeated + 1, w.game->m_pGamePlay->m_nEnemyDefeated);
    // Gone: her on-activate script runs once.
    EXPECT_EQ(0, b.board->PROPERTY_GET(0));
    // Her dying lasts until its clip ends, so the clip is ended by hand and the way to gone takes
    // only a few frames more.
    EndClip(p);
    ASSERT_TRUE(b.until(CBoss_Elvaria::STATE_GONE, 40));
    EXPECT_EQ(1, b.board->PROPERTY_GET(0));
    EXPECT_FALSE(p.IsActivate());
    EXPECT_FALSE(p.IsVisiable());
    EXPECT_EQ(ENEMY_STATE_DISAPPEAR, p.m_nEnemyState);
    b.hit(10000);
    EXPECT_EQ(CBoss_Elvaria::STATE_GONE, p.m_nState);
}

TEST(PrincessBoss, HerRecordBringsTheSavedStateBackWithoutItsEntry)
{
    World w;
    Figures figures;
    Bout b(w);
    CBoss_Elvaria& p = *b.boss;
    b.start();
    p.EnterState(CBoss_Elvaria::STATE_TIRED);
    p.m_nBoutsLost = 3;
    p.m_vPosition = vector3df(700, 0, 700);
    unsigned char record[12];
    // Filled with a value that the expected record does not contain, so a byte that Save leaves
    // unwritten fails the comparison.
    std::memset(record, 0xEE, sizeof(record));
    int size = 0;
    // Without a buffer Save only reports the size, so a caller can ask first and then provide the
    // room.
    p.Save(nullptr, &size);
    EXPECT_EQ(12, size);
    p.Save(record, &size);
    // Three little-endian integers of four bytes: her state in the middle, with a flag on either
    // side that is 1 while she is on stage and 0 while hidden. Lost bouts and position are not
    // among them, which is why loading starts the fight over at the centre.
    const unsigned char expected[12] = {1, 0, 0, 0, CBoss_Elvaria::STATE_TIRED, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, record, 12));
    size = 12;
    p.Load(record, &size);
    EXPECT_EQ(12, size);
    EXPECT_EQ(CBoss_Elvaria::STATE_TIRED, p.m_nState);
    EXPECT_EQ(1, p.m_nCurAnimation) << "the wait's clip: the tired state's entry did not run";
    EXPECT_EQ(0, p.m_nBoutsLost) << "the fight starts over";
    EXPECT_EQ(vector3df(0, 0, 0), p.m_vPosition) << "at the centre";
    EXPECT_TRUE(p.IsActivate());
    EXPECT_TRUE(p.IsVisiable());
    const unsigned char hidden[12] = {0, 0, 0, 0, CBoss_Elvaria::STATE_HIDDEN, 0, 0, 0, 0, 0, 0, 0};
    size = 12;
    p.Load(const_cast<unsigned char*>(hidden), &size);
    EXPECT_FALSE(p.IsActivate());
    EXPECT_FALSE(p.IsVisiable());
    // One byte short of a record: Load refuses it and reports that by turning the size into -1.
    size = 11;
    p.Load(record, &size);
    EXPECT_EQ(-1, size);
}

TEST(PrincessAfterimage, ItFliesStraightPastItsTargetNearTheHeroAndEndsOnHimOrTheGround)
{
    struct Case {
        const char* what;
        vector3df start, target, hero;
        // Counted from 1. A row with equal bounds names the exact update; the row that flies on
        // past its target only gives a range.
        int firstGone, lastGone; // the update that ends it; 0 none within 60
        bool hitsHero;
    } cases[] = {
        // It starts moving in its second update, 100 an update.
        {"at the hero", {0, 200, 0}, {0, 200, 3000}, {0, 0, 3000}, 29, 29, true},
        {"past its target near the hero", {0, 200, 0}, {0, 200, 1000}, {1000, 0, 2000}, 13, 40, false},
        {"past its target far from him", {0, 200, 0}, {0, 200, 1000}, {9000, 0, 1000}, 11, 11, false},
        {"downhill into the ground", {0, 600, 0}, {0, -400, 1000}, {9000, 0, 9000}, 10, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Figures figures;
        w.floor();
        w.load({});
        w.hero->m_vPosition = c.hero;
        CBoss_ElvariaFlash* clone = CBoss_ElvariaFlash::CreateTempActor(w.game.get());
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ("Actors/elvaria_effect_6.bdae", figures.files.back());
        clone->InitForTemp(c.start, c.target, 100.0f);
        EXPECT_FALSE(clone->IsAttackAble(0)) << "nothing hits it";
        int ended = 0;
        // The first update does not move it, so n moves end in update n + 1. A target 1000 away
        // takes 10 moves, hence 11. Downhill it sinks about 70.7 a move, so 600 are used up in the
        // ninth, hence 10. Towards the hero at 3000 it hits after 28 moves, 200 short of him. If
        // it never ends, the count stays 0 and fails the lower bound.
        for (int u = 1; u <= 60 && !ended; ++u) {
            w.actors().UpdateTempActors(60.0f);
            if (clone->m_nState == CBoss_ElvariaFlash::STATE_GONE)
                ended = u;
        }
        EXPECT_GE(ended, c.firstGone);
        EXPECT_LE(ended, c.lastGone);
        EXPECT_FALSE(clone->IsActivate());
        EXPECT_EQ(c.hitsHero, !w.hero->hits.empty());
        if (c.hitsHero) {
            EXPECT_EQ(10, w.hero->hits[0].damage);
        }
    }
}

TEST(PrincessAfterimage, StoppedByAHitItStillBurnsTheHeroItTouches)
{
    World w;
    Figures figures;
    w.floor();
    w.load({});
    w.hero->m_vPosition = vector3df(0, 0, 0);
    CBoss_ElvariaFlash* clone = CBoss_ElvariaFlash::CreateTempActor(w.game.get());
    clone->InitForTemp(vector3df(0, 200, -800), vector3df(0, 200, 3000), 100.0f);
    ATTACK_PARAM blow;
    // Delivered by a direct call, since IsAttackAble is false for an afterimage. The blow stops it
    // but does not end it.
    EXPECT_TRUE(clone->BeAttacked(&blow));
    EXPECT_EQ(CBoss_ElvariaFlash::STATE_STOPPED, clone->m_nState);
    w.actors().UpdateTempActors(60.0f);
    EXPECT_EQ(vector3df(0, 200, -800), clone->m_vPosition) << "it stops";
    EXPECT_TRUE(w.hero->hits.empty());
    // The hero is brought to the spot where it hangs, 200 above the ground: standing still has not
    // taken away its touch.
    w.hero->m_vPosition = vector3df(0, 0, -800);
    w.actors().UpdateTempActors(60.0f);
    EXPECT_EQ(1u, w.hero->hits.size());
}

} // namespace dragontest
