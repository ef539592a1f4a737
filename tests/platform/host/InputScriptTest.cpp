/*
 * Feeds written input scripts to host::InputScript and checks what comes out. One line of text
 * gives a time in milliseconds and an event; parse() turns the lines into events timed in
 * microseconds and ordered by time, or returns false with a message in error(). A caller then
 * passes a rising clock to dispatchDue(), which hands over what has come due: typed text to the
 * open text entry, the rest to the InputSink it is given. Recorder and Entry stand at those two
 * ends and keep what arrives, so order and destination can be compared.
 */
#include "InputScript.h"
#include "TextEntryInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::InputEvent;

// Copies each event as it arrives and is not cleared by itself, so the sizes checked after several
// dispatchDue() calls are running totals.
struct Recorder : host::InputSink {
    std::vector<InputEvent> events;
    void handleInput(const InputEvent& e) override { events.push_back(e); }
};

TEST(InputScript, ParsesEveryKindOfLine)
{
    host::InputScript script;
    ASSERT_TRUE(script.parse("# a finger and a tilt\n"
                             "\n"
                             "500 touch 1 240 160\n"
                             "550.5 move 1 250.5 161   # trailing comment\n"
                             "600 release 1 250 161\n"
                             "610 cancel 2 10 20\n"
                             "700 tilt 0.0 -0.5 -0.87\n"
                             "800 key left down\n"
                             "900 key left up\n"
                             "5000 quit\n"))
        << script.error();
    const auto& e = script.events();
    // Ten lines make eight events: the comment line and the empty line give none.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].timeMicros, 500000);
    EXPECT_EQ(e[0].event.kind, InputEvent::FINGER_DOWN);
    EXPECT_EQ(e[0].event.finger, 1);
    EXPECT_FLOAT_EQ(e[0].event.point.x, 240);
    EXPECT_FLOAT_EQ(e[0].event.point.y, 160);
    // Times may have a fraction of a millisecond: 550.5 becomes 550500 microseconds.
    EXPECT_EQ(e[1].timeMicros, 550500);
    EXPECT_EQ(e[1].event.kind, InputEvent::FINGER_MOVE);
    EXPECT_FLOAT_EQ(e[1].event.point.x, 250.5f);
    EXPECT_EQ(e[2].event.kind, InputEvent::FINGER_UP);
    EXPECT_EQ(e[3].event.kind, InputEvent::FINGER_CANCEL);
    EXPECT_EQ(e[3].event.finger, 2);
    EXPECT_EQ(e[4].event.kind, InputEvent::TILT);
    EXPECT_DOUBLE_EQ(e[4].event.y, -0.5);
    // Compared as a double because -0.87 has no exact float; a value narrowed on the way would
    // miss by more than this check allows.
    EXPECT_DOUBLE_EQ(e[4].event.z, -0.87);
    EXPECT_EQ(e[5].event.kind, InputEvent::KEY_PRESS);
    EXPECT_EQ(e[5].event.key, host::KEY_LEFT);
    EXPECT_EQ(e[6].event.kind, InputEvent::KEY_RELEASE);
    EXPECT_EQ(e[7].event.kind, InputEvent::QUIT);
}

// Each text holds one bad line, and parse() must refuse the whole text for it. Times are checked
// after scaling too: 9.3e15 ms is 9.3e18 microseconds, just past the 64-bit limit of about
// 9.22e18. Stick values outside -1 to 1, and nan, count as bad arguments, and so does a line with
// too many of them.
TEST(InputScript, RejectsBadLinesNamingTheLine)
{
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"100 jump 1 2 3\n", "line 1: unknown event"},
        {"\n100 touch 1 240\n", "line 2: bad arguments"},
        {"100 touch 1 240 160 7\n", "line 1: bad arguments"},
        {"100 key enter down\n", "line 1: bad arguments"},
        {"100 controller\n", "line 1: bad arguments"},
        {"100 controller y down\n", "line 1: bad arguments"},
        {"100 controller a pressed\n", "line 1: bad arguments"},
        {"100 controller stick 0\n", "line 1: bad arguments"},
        {"100 controller stick 0 1.5\n", "line 1: bad arguments"},
        {"100 controller stick nan 0\n", "line 1: bad arguments"},
        {"100 controller stick 0 0 0\n", "line 1: bad arguments"},
        {"100 key left sideways\n", "line 1: bad arguments"},
        {"soon touch 1 2 3\n", "line 1: expected a time"},
        {"-5 quit\n", "line 1: expected a time and an event"},
        {"100\n", "line 1: expected a time and an event"},
        {"100 tilt 0 0\n", "line 1: bad arguments"},
        // A time past what 64 bits of microseconds hold.
        {"1e300 quit\n", "line 1: expected a time and an event"},
        {"100 quit\n9.3e15 quit\n", "line 2: expected a time and an event"},
        {"100 type\n", "line 1: bad arguments"},
        {"100 type    # only a comment\n", "line 1: bad arguments"},
    };
    for (const Case& c : cases) {
        // A new script for each case, so that no message left by the case before can satisfy the
        // check.
        host::InputScript script;
        EXPECT_FALSE(script.parse(c.text)) << c.text;
        EXPECT_NE(script.error().find(c.fragment), std::string::npos) << c.text << " -> " << script.error();
    }
}

TEST(InputScript, ReadsTheGamesKeysAndTheGameController)
{
    host::InputScript script;
    ASSERT_TRUE(script.parse("1 key w down\n2 key a up\n3 key s down\n4 key d down\n5 key space down\n"
                             "6 key j down\n7 key k up\n8 key escape down\n9 key right up\n"
                             "10 controller stick 0.5 -1\n11 controller a down\n12 controller b up\n"
                             "13 controller x down\n14 controller start up\n"))
        << script.error();
    const auto& e = script.events();
    ASSERT_EQ(e.size(), 14u);
    const host::HostKey keys[] = {host::KEY_W,     host::KEY_A, host::KEY_S, host::KEY_D,     host::KEY_SPACE,
                                  host::KEY_J,     host::KEY_K, host::KEY_ESCAPE, host::KEY_RIGHT};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(e[i].event.key, keys[i]) << "line " << i + 1;
        // Indexes 1, 6 and 8 are the lines written with "up": a, k and right.
        EXPECT_EQ(e[i].event.kind, i == 1 || i == 6 || i == 8 ? InputEvent::KEY_RELEASE : InputEvent::KEY_PRESS)
            << "line " << i + 1;
    }
    EXPECT_EQ(e[9].event.kind, InputEvent::STICK);
    EXPECT_DOUBLE_EQ(e[9].event.x, 0.5);
    // -1 is the end of the stick's range and is still accepted.
    EXPECT_DOUBLE_EQ(e[9].event.y, -1.0);
    const host::HostButton buttons[] = {host::BUTTON_A, host::BUTTON_B, host::BUTTON_X, host::BUTTON_START};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e[10 + i].event.button, buttons[i]) << "line " << 11 + i;
        EXPECT_EQ(e[10 + i].event.kind, i % 2 ? InputEvent::BUTTON_RELEASE : InputEvent::BUTTON_PRESS)
            << "line " << 11 + i;
    }
}

// The release at 20 ms is written first and the touch at 10 ms second, so delivery has to follow
// time and not the place in the text.
TEST(InputScript, DeliversEventsWhenTheirTimeComesInWrittenOrder)
{
    host::InputScript script;
    ASSERT_TRUE(script.parse("20 release 1 5 5\n10 touch 1 5 5\n20 touch 2 6 6\n"));
    Recorder sink;
    EXPECT_EQ(script.nextEventTime(), 10000);
    // One microsecond early delivers nothing; at exactly 10000 the event is due.
    script.dispatchDue(9999, sink);
    EXPECT_TRUE(sink.events.empty());
    script.dispatchDue(10000, sink);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(script.nextEventTime(), 20000);
    // A clock that jumps well past several events delivers all of them in one call, here both at
    // 20 ms.
    script.dispatchDue(50000, sink);
    ASSERT_EQ(sink.events.size(), 3u);
    // Equal times keep the order in which they were written.
    EXPECT_EQ(sink.events[1].kind, InputEvent::FINGER_UP);
    EXPECT_EQ(sink.events[2].finger, 2);
    // -1 says that nothing is left to deliver.
    EXPECT_EQ(script.nextEventTime(), -1);
}

// Collects typed text as one string. A return would show up as a visible mark and break the exact
// comparisons below.
struct Entry : host::TextEntryReceiver {
    std::string text;
    void insertText(const char* utf8) override { text += utf8; }
    void deleteBackward() override {}
    void insertReturn() override { text += "<return>"; }
};

TEST(InputScript, TypesIntoTheOpenTextEntryInTimeOrder)
{
    host::InputScript script;
    ASSERT_TRUE(script.parse("300 type  second part  \n"
                             "100 touch 1 5 5\n"
                             "200 type Hero 2 \xc3\xa9 # the name\n"
                             "400 type lost\n"))
        << script.error();
    ASSERT_EQ(script.events().size(), 4u);
    // The line written third is at index 1, since events() is already in time order. The comment
    // after # is cut off along with the space before it.
    EXPECT_EQ(script.events()[1].text, "Hero 2 \xc3\xa9") << "spaces inside kept, trailing ones cut";
    Recorder sink;
    Entry entry;
    // The entry is opened by a free function, not handed to the script; dispatchDue() finds
    // whichever entry is open at that moment.
    host::TextEntryBegin(&entry);
    // Covers 100 and 200 ms: the touch goes to the sink and the name to the entry.
    script.dispatchDue(250000, sink);
    EXPECT_EQ(entry.text, "Hero 2 \xc3\xa9");
    ASSERT_EQ(sink.events.size(), 1u) << "typing does not reach the input sink";
    script.dispatchDue(300000, sink);
    // The two spaces after "type" are not typed, so the texts join without a gap. The escape \xa9
    // ends only because "s" is no hex digit; a word starting with a to f here would be read as
    // part of it.
    EXPECT_EQ(entry.text, "Hero 2 \xc3\xa9second part");
    host::TextEntryEnd(&entry);
    // No entry open: the text is dropped.
    script.dispatchDue(400000, sink);
    EXPECT_EQ(entry.text, "Hero 2 \xc3\xa9second part");
    EXPECT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(script.nextEventTime(), -1);
}

} // namespace
