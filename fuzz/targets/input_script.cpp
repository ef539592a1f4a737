// Input scripts of headless runs: parses the text, then plays every parsed
// event into a sink at the time it is due.

#include "FuzzTarget.h"

#include "InputScript.h"

#include <string>

namespace {

struct DiscardingSink : host::InputSink {
    void handleInput(const host::InputEvent&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::InputScript script;
    if (script.parse(std::string(reinterpret_cast<const char*>(data), size))) {
        DiscardingSink sink;
        for (int64_t t = script.nextEventTime(); t >= 0; t = script.nextEventTime())
            script.dispatchDue(t, sink);
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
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
        "100 tilt 1 0 0\n\n   \n200 quit",
    };
}
