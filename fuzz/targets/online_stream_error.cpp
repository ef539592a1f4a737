// The condition of a chat server's stream error, read from the stream text.

#include "FuzzTarget.h"

#include "TamblorChat.h"

#include <string>

// Copies the input by its length, so zero bytes inside it reach the reader, and discards the
// condition found. The seeds are an error with a bare condition, one whose condition holds text,
// and a message that is no error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)vendrel::TamblorChat::ReadStreamErrorCondition(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    const std::string head = "<stream:error xmlns:stream='http://etherx.jabber.org/streams'>";
    return {
        head + "<conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/><text>Replaced by new connection</text></stream:error>",
        head + "<see-other-host xmlns='urn:ietf:params:xml:ns:xmpp-streams'>other.example</see-other-host></stream:error>",
        "<message from='a@b'><body>hi</body></message>",
    };
}
