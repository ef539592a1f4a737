// Texts from other users and the service that the friends, message and chat
// screens take apart themselves: a game-icon reply's framing, a message time
// stamp, a link in a message body, a message title and a chat line's colour.

#include "FuzzTarget.h"

#include "VendrelStateChat.h"
#include "VendrelStateFriends.h"
#include "VendrelStateMessage.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* c = text.c_str();
    const int length = int(std::strlen(c));

    int start = 0, count = 0;
    if (VendrelStateFriends::GameIconBase64(c, length, start, count) && (start < 0 || start + count > length))
        __builtin_trap();

    char stamp[32];
    for (int language = -1; language <= 6; ++language)
        VendrelStateMessage::GetDateTimeStrByLang(c, stamp, sizeof stamp, language);

    int linkStart = 0, linkEnd = 0;
    VendrelStateMessage::checkHttpLink(c, linkStart, linkEnd);
    if (linkStart >= 0 && (linkEnd < linkStart || linkEnd > length))
        __builtin_trap();

    char title[VendrelStateMessage::kTitleBytes];
    VendrelStateMessage::MakeTitle(c, title, sizeof title);

    int colour = 0;
    std::string line;
    VendrelStateChat::SplitColour(c, colour, line);
    if (colour < 0 || colour > 7)
        __builtin_trap();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    return {
        "a|SGVsbG8=|b|tail",
        "2009-03-07 08:05:09",
        "abcdHTTP://123456789 xyz",
        "first line\nsecond line of a body that is long",
        "\\3\\hello",
        "\\12345678\\x",
        "",
    };
}
