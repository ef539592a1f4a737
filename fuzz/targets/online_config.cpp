// The online configuration "oconf.bar": read by the web component and by
// the chat client from the same bytes.

#include "FuzzTarget.h"

#include "OnlineConfigWriter.h"
#include "TamblorChat.h"
#include "TamblorWebComponent.h"
#include "VDRServices.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace vendrel;

namespace {

// A folder of its own for the file, removed when the program ends.
struct TempFolder {
    std::string path;
    TempFolder()
    {
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable
        // array. The name is copied into path before the array goes out of scope.
        char pattern[] = "/tmp/thorsk-fuzz-oconf-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        // The fallback /tmp is shared with other programs and is left in place. rmdir removes only
        // an empty directory, so each run has to delete its file first.
        if (path != "/tmp")
            rmdir(path.c_str());
    }
};

const std::string& Folder()
{
    // Built on the first call and destroyed at normal program exit, so every input uses the same
    // folder.
    static const TempFolder folder;
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Folder() + "/oconf.bar";
    // Mode "wb" truncates, so nothing of a longer earlier input stays behind a shorter one. The
    // file is closed, and so flushed, before the readers are built.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    VDRSetResourcePath(Folder().c_str());
    {
        // Both readers are built after the resource path is set and are gone at the end of this
        // block, before the file is removed.
        TamblorWebComponent web;
        (void)web.GetPort();
        TamblorChat chat;
        (void)chat.GetDomain();
    }
    std::remove(path.c_str());
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::OnlineConfig plain;
    plain.set("QGI", "3").set("MarbexURL", "http://127.0.0.1:8080/svc/api.php").set("MqbxPHPVerNo", "2.1");
    plain.set("GameVer", "1.0.4").set("ChatServer", "127.0.0.1").set("ChatDomian", "localhost");
    plain.set("ChatRoomDomian", "conference.localhost").set("ChatPort", "5222").set("ChatRequireTLS", "1");
    fixtures::OnlineConfig windows = plain;
    windows.crlf = true;
    windows.blanksAfterColon = "  ";
    windows.blankLineAtEnd = true;
    std::vector<std::string> seeds = {plain.text(), windows.text(), "\r\nQGI:1\r\n", "MarbexURL:http://:/\n"};
    // Schemes, ports and the TLS settings at their extremes, values and keys
    // longer than their buffers.
    for (const char* url : {"https://web.example/svc/api.php", "https://web.example:0/a", "https://web.example:1/a",
                            "https://web.example:65535/a", "https://web.example:65536/a",
                            "https://web.example:99999999999999999999/a", "https://[::1]:443/a", "https://",
                            "http://127.0.0.1:-1/a", "ftp://web.example/a"}) {
        fixtures::OnlineConfig secure;
        secure.set("QGI", "2147483647").set("MarbexURL", url).set("WebRequireTLS", "0");
        // QGI is set a second time, now to one below the smallest 32-bit int (-2147483648), after
        // the largest one above.
        secure.set("WebCAFile", "/nonexistent/ca.pem").set("QGI", "-2147483649");
        seeds.push_back(secure.text());
    }
    fixtures::OnlineConfig longValues;
    longValues.set("MarbexURL", "https://" + std::string(400, 'h') + "/" + std::string(400, 'p'));
    longValues.set(std::string(40, 'K'), std::string(300, 'v')).set("WebRequireTLS", "99999999999");
    seeds.push_back(longValues.text());
    return seeds;
}
