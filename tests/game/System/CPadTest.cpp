#include "CPad.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays a script on one key of a pad. Tokens: D (down), U (up), F (one
// frame: UpdateKeyStatus), C (ClearKeyPress); a token may repeat as F*9.
void play(CPad& pad, int key, const std::string& script)
{
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        int repeat = 1;
        const std::size_t star = token.find('*');
        if (star != std::string::npos)
            repeat = std::stoi(token.substr(star + 1));
        for (int i = 0; i < repeat; ++i) {
            switch (token[0]) {
            case 'D': pad.KeyClick(key, true); break;
            case 'U': pad.KeyClick(key, false); break;
            case 'F': pad.UpdateKeyStatus(); break;
            case 'C': pad.ClearKeyPress(); break;
            default: FAIL() << "bad token " << token;
            }
        }
    }
}

TEST(CPad, KeyStateAfterScripts)
{
    struct Case {
        const char* script;
        bool pressed, held, released, doubleClicked;
    };
    const Case cases[] = {
        { "", false, false, false, false },
        { "D", true, true, false, false },
        { "D F", true, true, false, false },           // read during the frame of the press
        { "D F F", false, true, false, false },        // cleared by the next frame
        { "D F D F", false, true, false, false },      // a second down without an up raises nothing
        { "D F U", true, false, true, false },         // pressed lasts until the next frame
        { "D F F U F", false, false, true, false },
        { "D F F U F F", false, false, false, false },
        { "U", false, false, true, false },            // release of a key never pressed
        { "D F U F D", true, true, true, true },       // second press within the window
        { "D U F*9 D", true, true, false, true },      // counter 9 at the second press
        { "D U F*10 D", true, true, false, false },    // counter 10: a new first press
        { "D F*12 U D", true, true, true, false },     // held time counts towards the window
        { "D U D F", true, true, true, true },         // clicked lasts for its frame
        { "D U D F F", false, true, false, false },
        { "D U D F F U D", true, true, true, false },   // a third quick press starts over
        { "D F C", false, false, false, false },
        { "D F C D", true, true, false, false },       // still physically held: pressed again
        { "D U D C", false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CPad pad;
        play(pad, 10, c.script);
        EXPECT_EQ(c.pressed, pad.IsKeyPressed(10));
        EXPECT_EQ(c.held, pad.IsKeyHold(10));
        EXPECT_EQ(c.released, pad.IsKeyReleased(10));
        EXPECT_EQ(c.doubleClicked, pad.IsKeyDoubleClicked(10));
    }
}

TEST(CPad, RepeatedPressReadsPressedEveryFrame)
{
    // The stick releases and presses its direction again on every move.
    CPad pad;
    for (int frame = 0; frame < 5; ++frame) {
        pad.KeyClick(11, false);
        pad.KeyClick(11, true);
        pad.UpdateKeyStatus();
        EXPECT_TRUE(pad.IsKeyPressed(11)) << frame;
    }
}

TEST(CPad, KeysAreIndependentAndBounded)
{
    CPad pad;
    pad.KeyClick(0, true);
    pad.KeyClick(25, true);
    pad.KeyClick(26, true);
    pad.KeyClick(-1, true);
    pad.KeyClick(1000, false);
    for (int key = 0; key < CPad::KEY_COUNT; ++key)
        EXPECT_EQ(key == 0 || key == 25, pad.IsKeyHold(key)) << key;
    EXPECT_FALSE(pad.IsKeyPressed(26));
    EXPECT_FALSE(pad.IsKeyHold(-1));
}

class RecordingPad : public CPad {
public:
    struct Call {
        int key;
        bool down;
        bool heldWhenCalled;
    };
    std::vector<Call> calls;

protected:
    void OnKeyClick(int key, bool down) override { calls.push_back({ key, down, IsKeyHold(key) }); }
};

TEST(CPad, OnKeyClickRunsLastWithTheSameArguments)
{
    RecordingPad pad;
    pad.KeyClick(3, true);
    pad.KeyClick(3, false);
    ASSERT_EQ(2u, pad.calls.size());
    EXPECT_EQ(3, pad.calls[0].key);
    EXPECT_TRUE(pad.calls[0].down);
    EXPECT_TRUE(pad.calls[0].heldWhenCalled);
    EXPECT_FALSE(pad.calls[1].down);
    EXPECT_FALSE(pad.calls[1].heldWhenCalled);
}

} // namespace
