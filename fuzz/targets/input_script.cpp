// Input scripts of headless runs: parses the text, then plays every parsed
// event into a sink at the time it is due.

#include "FuzzTarget.h"

#include "InputScript.h"

#include <string>

namespace {

// Runs a whole input script without waiting: the clock jumps from one event time straight to the
// next. The sink ignores what it receives, so a run exercises only parsing, ordering and dispatch.
// Text that the parser rejects is never played.
struct DiscardingSink : host::InputSink {
    void handleInput(const host::InputEvent&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::InputScript script;
    // The string is built from pointer and size because the input has no terminator and may hold
    // zero bytes, which stay part of the text.
    if (script.parse(std::string(reinterpret_cast<const char*>(data), size))) {
        DiscardingSink sink;
        // A negative time means nothing is left, while 0 is a valid time and is played. The loop
        // ends only because dispatching at t uses up the events due then; an event left behind
        // would return the same t for ever.
        for (int64_t t = script.nextEventTime(); t >= 0; t = script.nextEventTime())
            script.dispatchDue(t, sink);
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    // Neighbouring literals join into one script and a comma ends it, so a lost comma would merge
    // two seeds.
    return {
        "500  touch   1 240 160\n"
        "550  move    1 250 160\n"
        "600  release 1 250 160\n"
        "700  tilt    0.0 -0.5 -0.87\n"
        "800  key     left down\n"
        "5000 quit\n",
        "# two fingers\n"
        "0 touch 1 10 10\n"
        "0 touch 2 470 310\n"
        "16 cancel 2 470 310\n"
        "33 release 1 12 10\n"
        "900 key up down\n"
        "901 key up up\n",
        // The game's keys and a game controller.
        "0 key w down\n1 key space down\n2 key j down\n3 key k down\n4 key escape up\n5 key d up\n"
        "6 controller stick 0.5 -1\n7 controller a down\n8 controller b up\n9 controller x down\n"
        "10 controller start up\n11 controller stick -1 1\n12 controller stick 0 0\n",
        "1 controller stick 1.0000001 0\n2 controller stick nan inf\n3 controller y down\n4 controller\n"
        "5 controller stick\n6 controller a\n7 key escape\n",
        "100 tilt 1 0 0\n\n   \n200 quit",
        // Times, finger ids, places and angles at 0, 1, the largest and beyond.
        "0 touch 0 0 0\n1 move 0 1 1\n18446744073709551615 release 0 0 0\n",
        "18446744073709551616 touch 1 1 1\n-1 touch -1 -1 -1\n9223372036854775807 quit\n",
        "1 touch 2147483647 2147483647 2147483647\n2 touch 2147483648 99999999999999999999 -2147483649\n"
        "3 move 4294967295 1e309 -1e309\n4 release 2147483647 nan inf\n",
        "1 tilt 1e309 -1e309 nan\n2 tilt inf -inf 1e-320\n3 tilt 340282366920938463463374607431768211456 0 0\n",
        "1 key nosuchkey down\n2 key left sideways\n3 key\n4 touch\n5 touch 1\n6 tilt 1\n7 nosuchevent 1 2 3\n",
        "0 touch 1 0 0\n0 touch 1 0 0\n0 release 2 0 0\n0 cancel 1 0 0\n0 cancel 1 0 0\n",
        std::string(70000, '9') + " quit\n",
        std::string(5000, '\n') + "1 quit",
    };
}
