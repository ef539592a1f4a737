// Reply texts the online screens read themselves: a trophy list, the
// advertisement's XML and a Base64 picture, all from the same bytes.

#include "FuzzTarget.h"

#include "TrophyInfo.h"
#include "VendrelBase64.h"
#include "VendrelStateLogin.h"
#include "VendrelStateTrophy.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    int count = 0;
    // For an empty input &text[0] is the terminating zero, so the pointer is valid with a length
    // of 0. The returned array belongs to the caller.
    delete[] VendrelStateTrophy::processTrophyList(&text[0], int(text.size()), count);

    // Zeroed, so that the title and width lookups below read an empty string if this one writes
    // nothing.
    char item[1024] = {};
    VendrelStateLogin::getXMLContent(item, int(sizeof item), text.c_str(), "item");
    char title[128] = {};
    VendrelStateLogin::getXMLContent(title, int(sizeof title), item, "title");
    char number[10] = {};
    VendrelStateLogin::getXMLContent(number, int(sizeof number), item, "width");

    // Null at first, so the delete[] below is harmless if decoding sets nothing.
    char* decoded = nullptr;
    int length = 0;
    base64_decode(text.c_str(), int(text.size()), decoded, length);
    char* encoded = nullptr;
    // Encoding the decoded bytes puts arbitrary binary through the encoder.
    base64_encode(decoded, length, encoded, length);
    delete[] decoded;
    delete[] encoded;
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    return {
        "501^First^Do it^10^x|502^Second^More^20^y",
        "1^a|",
        "<rss><item><title>Sale</title><width>64</width><link>http://x</link></item></rss>",
        "SGVsbG8gd29ybGQ=",
        "",
    };
}
