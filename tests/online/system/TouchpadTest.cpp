// The touch pad turns one physical touch per frame into a screen event.

#include "CVendrelTouchpad.h"
#include "VDRServices.h"

#include <gtest/gtest.h>

using namespace vendrel;

TEST(Touchpad, FramesBecomePressHoldAndRelease)
{
    struct Frame {
        float x, y;
        bool down;
        bool justPressed;
        int kind, ex, ey;
    };
    // Portrait (x, y) reaches the screen as landscape (y, 320 - x); a held or
    // released touch reports the previous frame's position.
    const Frame frames[] = {
        {0, 0, false, false, 0, 0, 320},
        {100, 200, true, true, 1, 200, 220},
        {110, 250, true, false, 3, 200, 220},
        {120, 300, true, false, 3, 250, 210},
        {130, 350, false, false, 2, 300, 200},
        {130, 350, false, false, 0, 350, 190},
    };
    CVendrelTouchpad pad;
    for (const Frame& f : frames) {
        pad.Update(f.x, f.y, f.down);
        _event e{};
        pad.SetTouchEvent(e);
        EXPECT_EQ(e.bJustPressed, f.justPressed) << f.x;
        EXPECT_EQ(e.kind, f.kind) << f.x;
        EXPECT_EQ(e.x, f.ex) << f.x;
        EXPECT_EQ(e.y, f.ey) << f.x;
    }
}

TEST(Touchpad, PressAndReleaseInOneFrameIsNeverAPress)
{
    CVendrelTouchpad pad;
    // The shell hands over the latest state only: a tap inside one frame is up.
    pad.Update(50, 60, false);
    _event e{};
    pad.SetTouchEvent(e);
    EXPECT_EQ(e.kind, 0);
}

TEST(Touchpad, LandscapeRightMirrorsTouches)
{
    vdr_isLandscapeRight = true;
    CVendrelTouchpad pad;
    pad.Update(100.7f, 200.9f, true);
    _event e{};
    pad.SetTouchEvent(e);
    vdr_isLandscapeRight = false;
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.x, 480 - 200);
    EXPECT_EQ(e.y, 100);
}
