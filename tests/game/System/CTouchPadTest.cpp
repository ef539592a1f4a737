/*
 * Drives a touch pad that forwards button touches to the keys of a CPad, and checks both sides
 * after each step. The touch pad keeps its own touched and untouched flags; Clear drops the
 * untouched flag at the end of a frame and leaves the held key alone.
 */
#include "CPad.h"
#include "CTouchPad.h"

#include <gtest/gtest.h>

namespace {

TEST(CTouchPad, ButtonPressesAndReleasesItsKey)
{
    CPad pad;
    CTouchPad touch(&pad);

    touch.Touch(16);
    EXPECT_EQ(1, touch.IsPadTouched(16));
    EXPECT_EQ(0, touch.IsPadUnTouched(16));
    EXPECT_TRUE(pad.IsKeyPressed(16));
    EXPECT_TRUE(pad.IsKeyHold(16));

    touch.Clear(); // frame end
    EXPECT_EQ(0, touch.IsPadUnTouched(16));
    EXPECT_TRUE(pad.IsKeyHold(16)); // the key state is not the touch pad's to clear

    touch.UnTouch(16);
    EXPECT_EQ(0, touch.IsPadTouched(16));
    EXPECT_EQ(1, touch.IsPadUnTouched(16));
    EXPECT_FALSE(pad.IsKeyHold(16));
    EXPECT_TRUE(pad.IsKeyReleased(16));

    touch.Clear();
    EXPECT_EQ(0, touch.IsPadUnTouched(16));
}

TEST(CTouchPad, ButtonsBeyondTheKeysAndOutOfRange)
{
    CPad pad;
    CTouchPad touch(&pad);
    touch.Touch(200); // a button with no key of its own
    EXPECT_EQ(1, touch.IsPadTouched(200));
    touch.Touch(255);
    touch.Touch(-1);
    touch.UnTouch(1000);
    EXPECT_EQ(0, touch.IsPadUnTouched(255));
    EXPECT_EQ(0, touch.IsPadTouched(-1));
    // Button 200 keeps a touch state, yet neither it nor the out-of-range numbers may end up
    // holding a real key.
    for (int key = 0; key < CPad::KEY_COUNT; ++key)
        EXPECT_FALSE(pad.IsKeyHold(key)) << key;
}

} // namespace
