// Letterbox bar heights frame by frame and the skip button's touch handling.

#include "CCinematic.h"
#include "CCinematicBlack.h"
#include "CCinematicManager.h"
#include "CMouseEventManager.h"
#include "HUD.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Heights drawn in the frames after the bars start: Update, then Draw.
std::vector<int> Heights(CCinematicBlack& bars, int frames)
{
    // A height of -1 marks a frame in which the bars are hidden and nothing is drawn.
    std::vector<int> heights;
    for (int i = 0; i < frames; ++i) {
        // Update comes first because it moves the step on and may hide the bars, which decides
        // whether this frame draws at all.
        bars.Update();
        heights.push_back(bars.m_bVisible ? bars.DrawCinematicBlankByStep() : -1);
    }
    return heights;
}

TEST(CinematicBlack, BarsOpenDirectlyOrThroughBlack)
{
    CCinematicBlack bars(nullptr);
    bars.InitCinematicBlack(CINEMATIC_BLACK_OPEN, true, false);
    // The bars reach 20 in 15 frames, about 1.33 a frame, cut to whole numbers: frame 4 is at 5.33
    // and draws 5. Frame 3 draws 3 and not 4, so even a small change in how the fraction is summed
    // shows up here.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 20, 20, 20, 20}), Heights(bars, 18));
    EXPECT_EQ(CINEMATIC_BLACK_STEADY, bars.m_eStep);

    // Through black, the bars first grow to 160 in 15 frames, about 10.67 each, so frame 2 draws
    // 21. After the hold they shrink by 14 a frame, and ten such steps lead from 160 down to 20.
    bars.InitCinematicBlack(CINEMATIC_BLACK_OPEN, true, true);
    EXPECT_EQ((std::vector<int>{10, 21, 32, 42, 53, 64, 74, 85, 96, 106, 117, 128, 138, 149,
                                160, 160, 160, 160, 160,                       // black for five frames
                                160, 146, 132, 118, 104, 90, 76, 62, 48, 34,  // opening out of black
                                20, 20}),
              Heights(bars, 31));
}

TEST(CinematicBlack, BarsCloseAndVanish)
{
    CCinematicBlack bars(nullptr);
    bars.InitCinematicBlack(CINEMATIC_BLACK_CLOSE, true, true);
    // The height falls from 20 by 2 a frame. The tenth frame would reach 0 and hides the bars
    // instead, hence -1.
    EXPECT_EQ((std::vector<int>{18, 16, 14, 12, 10, 8, 6, 4, 2, -1, -1}), Heights(bars, 11));
    EXPECT_FALSE(bars.m_bVisible);
    EXPECT_FALSE(bars.m_bFade);

    // Under the HUD's full black screen the closing bars go at once.
    HUD hud;
    hud.m_nFadeMode = 3;
    bars.m_pHUD = &hud;
    bars.InitCinematicBlack(CINEMATIC_BLACK_CLOSE, true, false);
    EXPECT_EQ((std::vector<int>{-1}), Heights(bars, 1));

    bars.InitCinematicBlack(CINEMATIC_BLACK_STEADY, true, false);
    // Ends the bars at once, with no Update in between, and leaves the step at close.
    bars.EndCinematicBlack();
    EXPECT_FALSE(bars.m_bVisible);
    EXPECT_EQ(CINEMATIC_BLACK_CLOSE, bars.m_eStep);
}

TEST(CinematicBlack, SkipButtonFiresOnALiftInsideAfterAPressInside)
{
    enum Kind { DOWN, MOVE, UP };
    struct Touch {
        Kind kind;
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Touch> touches; // one per frame
        bool skippable;
        int hidden;
        bool skips;
    };
    // The button covers x 370 to 480 and y 0 to 70, edges included. Sliding out cancels the press,
    // and a move back inside restores it, so a finger pressed elsewhere and slid in counts as
    // well. A lift inside does not restore it: after sliding out, the lift alone fires nothing.
    const Case cases[] = {
        {"tap", {{DOWN, 400, 30}, {UP, 400, 30}}, true, 0, true},
        {"tap on the edge", {{DOWN, 370, 0}, {UP, 480, 70}}, true, 0, true},
        {"slid out and lifted outside", {{DOWN, 400, 30}, {MOVE, 200, 200}, {UP, 200, 200}}, true, 0, false},
        {"slid out and back", {{DOWN, 400, 30}, {MOVE, 200, 200}, {MOVE, 410, 20}, {UP, 410, 20}}, true, 0, true},
        {"slid out, lifted inside", {{DOWN, 400, 30}, {MOVE, 200, 200}, {UP, 400, 30}}, true, 0, false},
        {"pressed outside, slid in", {{DOWN, 100, 30}, {MOVE, 400, 30}, {UP, 400, 30}}, true, 0, true},
        {"only lifted inside", {{UP, 400, 30}}, true, 0, false},
        {"not skippable", {{DOWN, 400, 30}, {UP, 400, 30}}, false, 0, false},
        {"interface hidden", {{DOWN, 400, 30}, {UP, 400, 30}}, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCinematicManager manager;
        CCinematic cinematic(&manager);
        cinematic.m_bSkippable = c.skippable;
        manager.m_pCurrent = &cinematic;
        CMouseEventManager touches;
        CCinematicBlack bars(nullptr);
        bars.m_pMouseEventManager = &touches;
        bars.m_pCinematicManager = &manager;
        // The bars keep a pointer to the flag, not its value; the case table outlives them.
        bars.m_pInterfaceHidden = &c.hidden;
        bars.InitCinematicBlack(CINEMATIC_BLACK_OPEN, true, false);
        // The same address goes with every event, which marks them all as one finger.
        int finger = 0;
        for (const Touch& t : c.touches) {
            if (t.kind == DOWN)
                touches.PadTouchEvent(t.x, t.y, &finger);
            else if (t.kind == MOVE)
                touches.PadMoveEvent(t.x, t.y, &finger);
            else
                touches.PadUntouchEvent(t.x, t.y, &finger);
            bars.Update();
            // The bars read the events during Update; clearing them afterwards keeps a touch from
            // being seen again in the next frame.
            touches.Clear();
        }
        EXPECT_EQ(c.skips, bars.m_bSkipFired != 0);
        EXPECT_EQ(c.skips, cinematic.m_bSkipped);
        if (c.skips) {
            // Firing uses up the press, so the button is no longer held down after a skip.
            EXPECT_FALSE(bars.m_bPressed);
        }
    }
}

} // namespace
