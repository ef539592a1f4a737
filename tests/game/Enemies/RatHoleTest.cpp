// The rat holes of the timed challenge and their figures: when a hole
// raises a figure and of what kind, the figure's states over frames as a
// table of situations in both frame modes, what a hit on each kind does, the
// exploding kind going off near the hero, and the hole opening with its figure.

#include "CActor_MiniActor.h"
#include "CGamePlay.h"
#include "CritterStage.h"
#include "HUD.h"
#include "ISceneNode.h"

#include <algorithm>
#include <functional>
#include <map>

namespace critterstest {

namespace {

CActor_MiniActor& Hole(Stage& s) { return s.watched<CActor_MiniActor>(Record(242, {0, 0, 0})); }

// The flag is written directly, so none of the game's own steps for starting or ending a challenge
// take place.
void Challenge(Stage& s, bool running) { s.game->m_pGamePlay->m_bChallengeRunning = running ? 1 : 0; }

HUD& Hud(Stage& s) { return *s.game->m_pGamePlay->m_pHUD; }

/// A figure of kind out of the hole, as the hole raises one.
CActor_Instance& Raise(Stage& s, CActor_MiniActor& hole, int kind)
{
    // m_nType is static and CreateTempActor takes no kind, so the kind is stored here before the
    // figure is made. Afterwards it is also set on the figure itself.
    CActor_Instance::m_nType = kind;
    CActor_Instance* figure = dynamic_cast<CActor_Instance*>(s.actors().CreateTempActor(9980));
    EXPECT_NE(nullptr, figure);
    figure->m_nKind = kind;
    // The link has to run both ways: the figure finds its hole through m_pOwner, and the hole
    // watches m_pFigure until the figure clears it on leaving.
    figure->m_pOwner = &hole;
    hole.m_pFigure = figure;
    hole.m_nState = CActor_MiniActor::STATE_FIGURE_OUT;
    return *figure;
}

} // namespace

TEST(RatHole, RaisesAFigureOnlyWhileTheChallengeRunsAndItsWaitIsOver)
{
    Stage s;
    CActor_MiniActor& hole = Hole(s);
    // The first wait differs from run to run within 20000 ms, so it is checked for its range and
    // then replaced by a fixed 5000.
    EXPECT_LE(hole.m_nWait, 20000u);
    hole.m_nWait = 5000;
    EXPECT_FALSE(s.hero->m_vPosition == vector3df()); // far away
    s.now += 100000;
    s.frames(hole);
    EXPECT_EQ(0, s.temps(9980)) << "no challenge, no figure: the wait starts over";
    EXPECT_FALSE(hole.m_pSceneNode->isVisible()) << "no figure, no hole";
    Challenge(s, true);
    // The frame without a challenge has moved m_nWaitStart, so the time is counted from there.
    // Exactly 5000 ms is not enough; 5001 raises the figure.
    s.now = hole.m_nWaitStart + 5000;
    s.frames(hole);
    EXPECT_EQ(0, s.temps(9980)) << "the wait is not over";
    s.now = hole.m_nWaitStart + 5001;
    s.frames(hole);
    ASSERT_EQ(1, s.temps(9980));
    CActor_Instance* figure = s.firstTemp<CActor_Instance>(9980);
    EXPECT_EQ(figure, hole.m_pFigure);
    EXPECT_EQ(&hole, figure->m_pOwner);
    EXPECT_EQ(CActor_MiniActor::STATE_FIGURE_OUT, hole.m_nState);
    s.frames(hole, 3);
    EXPECT_EQ(1, s.temps(9980)) << "one figure at a time";
    // The figure sinks away and goes; the hole waits anew.
    Challenge(s, false);
    while (s.temps(9980) && s.now < 100000000u)
        s.frames(hole);
    EXPECT_EQ(nullptr, hole.m_pFigure);
    // The figure's leaving only clears the pointer. The hole needs one more frame to notice,
    // return to waiting and draw a new wait.
    s.frames(hole);
    EXPECT_EQ(CActor_MiniActor::STATE_WAITING, hole.m_nState);
    EXPECT_LE(hole.m_nWait, 20000u);
}

TEST(RatHole, TheKindsComeOneTwoFiveTimesInFifteenWithTheirModels)
{
    Stage s;
    CActor_MiniActor& hole = Hole(s);
    Challenge(s, true);
    std::map<int, int> kinds;
    const int figures = 1500;
    for (int i = 0; i < figures; ++i) {
        hole.m_nState = CActor_MiniActor::STATE_WAITING;
        // With a wait of 0 a single millisecond is enough, but it is needed, because the elapsed
        // time must be greater than the wait.
        hole.m_nWait = 0;
        s.now += 1;
        hole.UpdateState();
        ASSERT_NE(nullptr, hole.m_pFigure);
        ++kinds[hole.m_pFigure->m_nKind];
        // Model numbers start at 1, so kind 2 loads boss3.
        EXPECT_EQ("Actors/boss" + std::to_string(hole.m_pFigure->m_nKind + 1) + ".bdae", s.models.back());
        // The figure is retired and unlinked, and the manager's update then drops it. Otherwise
        // the list would grow by one in each of the 1500 rounds.
        hole.m_pFigure->SetActive(false);
        hole.m_pFigure = nullptr;
        s.actors().UpdateTempActors(0.0f);
    }
    // Chances out of 15 for kinds 0 to 3. Of 1500 figures about 100, 300, 700 and 400 are
    // expected, and each count may be off by less than a fifth: kind 0 has to come between 80 and
    // 120 times.
    const int weights[4] = {1, 3, 7, 4};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const int expected = figures * weights[k] / 15;
        EXPECT_GT(kinds[k], expected * 4 / 5);
        EXPECT_LT(kinds[k], expected * 6 / 5);
    }
}

TEST(RatHole, EachFigureSituationLeadsToItsNextStateInBothFrameModes)
{
    // next and depth hold after a single frame. Depth is how far the figure is below the hole: it
    // begins at 500, falls by 30 per frame while rising and grows by 30 while sinking. A step that
    // would pass 0 ends there, so 30 leads to up while 31 leaves 1 and goes on rising.
    struct Case {
        const char* situation;
        std::function<void(Stage&, CActor_Instance&)> set;
        int next;
        int depth;
    };
    const Case cases[] = {
        {"rising", [](Stage&, CActor_Instance&) {}, CActor_Instance::STATE_RISING, 470},
        {"rising, 30 below the top", [](Stage&, CActor_Instance& f) { f.m_nDepth = 30; }, CActor_Instance::STATE_UP, 0},
        {"rising, 31 below the top", [](Stage&, CActor_Instance& f) { f.m_nDepth = 31; },
         CActor_Instance::STATE_RISING, 1},
        {"up for 6000 ms",
         [](Stage& s, CActor_Instance& f) {
             // The clock is moved after the state is entered, so the figure has been up for just
             // that time. It stays for 6000 ms and sinks at 6001, and the frame that changes the
             // state does not yet lower it.
             f.EnterState(CActor_Instance::STATE_UP);
             f.m_nDepth = 0;
             s.now += 6000;
         },
         CActor_Instance::STATE_UP, 0},
        {"up for 6001 ms",
         [](Stage& s, CActor_Instance& f) {
             f.EnterState(CActor_Instance::STATE_UP);
             f.m_nDepth = 0;
             s.now += 6001;
         },
         CActor_Instance::STATE_SINKING, 0},
        {"up, the challenge over",
         [](Stage& s, CActor_Instance& f) {
             f.EnterState(CActor_Instance::STATE_UP);
             f.m_nDepth = 0;
             Challenge(s, false);
         },
         CActor_Instance::STATE_SINKING, 0},
        {"sinking", [](Stage&, CActor_Instance& f) { f.EnterState(CActor_Instance::STATE_SINKING); },
         CActor_Instance::STATE_SINKING, 30},
        {"sinking, 30 above the bottom",
         [](Stage&, CActor_Instance& f) {
             // Entering the sinking state puts the depth back to 0, as the row above shows with
             // its 30, so 470 has to be set afterwards.
             f.EnterState(CActor_Instance::STATE_SINKING);
             f.m_nDepth = 470;
         },
         CActor_Instance::STATE_GONE, 500},
        {"gone", [](Stage&, CActor_Instance& f) { f.EnterState(CActor_Instance::STATE_GONE); },
         CActor_Instance::STATE_GONE, 500},
    };
    for (int mode : kFrameModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.situation) + ", mode " + std::to_string(mode));
            Stage s(mode);
            Challenge(s, true);
            CActor_MiniActor& hole = Hole(s);
            CActor_Instance& figure = Raise(s, hole, 2);
            c.set(s, figure);
            // Taken before the frame, this picks out the row that starts in the gone state. The
            // row that reaches it during the frame still has a live figure with a state and a
            // depth to check.
            const bool gone = figure.m_nState == CActor_Instance::STATE_GONE;
            s.frames(hole);
            if (gone) {
                // Retired, the hole told; the actors manager deletes it a frame later.
                EXPECT_EQ(nullptr, hole.m_pFigure);
                EXPECT_FALSE(figure.IsActivate());
                // This frame deletes the figure, so its reference is dead from here on and the
                // loop must skip the checks below.
                s.frames(hole);
                EXPECT_EQ(0, s.temps(9980));
                continue;
            }
            EXPECT_EQ(c.next, figure.m_nState);
            EXPECT_EQ(c.depth, figure.m_nDepth);
            EXPECT_EQ(hole.m_vPosition - vector3df(0, (float)figure.m_nDepth, 0), figure.m_pSceneNode->getPosition());
        }
}

TEST(RatHole, AHitOnEachKindScoresCostsOrHurts)
{
    // Kind 0 gives 20 points and kind 2 gives 5. Kind 3 takes 10, stopping at 0 when only 7 are
    // left, and puts the hero into state 19. Kind 1 leaves the score alone and hits the hero. A
    // heroState of -1 means that he entered no state.
    struct Case {
        int kind;
        int scoreBefore, scoreAfter;
        bool gain;
        int heroState;
        size_t heroHits;
        int fruitBursts, lavaBursts;
    } cases[] = {
        {0, 10, 30, true, -1, 0, 1, 0},
        {1, 10, 10, false, -1, 1, 0, 1},
        {2, 10, 15, true, -1, 0, 1, 0},
        {3, 15, 5, false, 19, 0, 1, 0},
        {3, 7, 0, false, 19, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " from " + std::to_string(c.scoreBefore));
        Stage s;
        Challenge(s, true);
        CActor_MiniActor& hole = Hole(s);
        CActor_Instance& figure = Raise(s, hole, c.kind);
        Hud(s).m_nOgreScore = c.scoreBefore;
        // Cleared first, so that a true value afterwards can only come from the hit.
        Hud(s).m_bScoreActive = false;
        figure.m_nDepth = 199;
        EXPECT_TRUE(figure.IsAttackAble(0));
        ATTACK_PARAM blow;
        blow.kind = 1;
        blow.damage = 1;
        EXPECT_TRUE(figure.BeAttacked(&blow));
        // One blow of damage 1 is enough for each kind; the figure is gone at once instead of
        // sinking.
        EXPECT_EQ(CActor_Instance::STATE_GONE, figure.m_nState);
        EXPECT_EQ(c.scoreAfter, Hud(s).m_nOgreScore);
        if (c.kind != 1) {
            EXPECT_TRUE(Hud(s).m_bScoreActive);
            EXPECT_EQ(c.gain, Hud(s).m_bScoreGain);
        }
        EXPECT_EQ(c.heroState, s.hero->states.empty() ? -1 : s.hero->states.back().state);
        ASSERT_EQ(c.heroHits, s.hero->hits.size());
        if (c.heroHits) {
            EXPECT_EQ(17, s.hero->hits[0].kind);
            EXPECT_EQ(10, s.hero->hits[0].damage);
            // The attacker is the figure, not the hole it came from.
            EXPECT_EQ(&figure, s.hero->hits[0].attacker);
        }
        EXPECT_EQ(c.fruitBursts, s.busySprites(4, 7));
        EXPECT_EQ(c.lavaBursts, s.busySprites(81, 88));
    }
    // A figure deeper than 199 cannot be hit.
    Stage s;
    CActor_MiniActor& hole = Hole(s);
    CActor_Instance& figure = Raise(s, hole, 0);
    figure.m_nDepth = 200;
    EXPECT_FALSE(figure.IsAttackAble(0));
    EXPECT_TRUE(hole.IsAttackAble(0)) << "the hole while its figure is out";
}

TEST(RatHole, TheExplodingKindGoesOffWhenTheHeroComesWithin200)
{
    // Three things must come together: kind 1, the figure fully up, and a distance below 200. Each
    // of the last three rows breaks one of them, and 200 itself is already too far.
    struct Case {
        int kind;
        float distance;
        bool up;
        size_t hits;
    } cases[] = {{1, 199, true, 1}, {1, 200, true, 0}, {1, 100, false, 0}, {2, 100, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.distance));
        Stage s;
        Challenge(s, true);
        CActor_MiniActor& hole = Hole(s);
        CActor_Instance& figure = Raise(s, hole, c.kind);
        if (c.up) {
            figure.EnterState(CActor_Instance::STATE_UP);
            // At depth 0 the figure stands at the hole's own position, so the distance set from
            // the hole is also the distance from the figure.
            figure.m_nDepth = 0;
        }
        s.hero->m_vPosition = hole.m_vPosition + vector3df(c.distance, 0, 0);
        s.frames(hole);
        EXPECT_EQ(c.hits, s.hero->hits.size());
        EXPECT_EQ(c.hits > 0, figure.m_nState == CActor_Instance::STATE_GONE);
    }
}

TEST(RatHole, TheHoleOpensWithItsRisingFigure)
{
    Stage s;
    Challenge(s, true);
    CActor_MiniActor& hole = Hole(s);
    CActor_Instance& figure = Raise(s, hole, 2);
    std::vector<float> scales;
    // The hole updates before its figure: it shows the figure's depth of the frame before.
    for (int i = 0; i < 18; ++i) {
        s.frames(hole);
        ASSERT_TRUE(hole.m_pSceneNode->isVisible());
        scales.push_back(hole.m_pSceneNode->getScale().X);
    }
    // The scale is (500 - depth) / 250. The first frame shows the starting depth of 500 as 0, the
    // second shows 470 as 0.12. The figure needs 17 frames to reach depth 0, so the 18th is the
    // first to show 2.
    EXPECT_FLOAT_EQ(0.0f, scales[0]);
    EXPECT_FLOAT_EQ((500 - 470) / 250.0f, scales[1]);
    EXPECT_FLOAT_EQ(2.0f, scales.back()) << "twice its size with the figure up";
    EXPECT_EQ(CActor_Instance::STATE_UP, figure.m_nState);
    // Equal neighbours would pass too; the hole may pause but must not shrink while its figure
    // rises.
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.end()));
    EXPECT_EQ(vector3df(0, 50, 0), hole.m_pSceneNode->getPosition());
}

} // namespace critterstest
