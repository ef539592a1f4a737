// Stanzas from the chat server: the bytes follow the stream's opening and go
// through the XMPP library's parser into the chat client's handlers (one-to-
// one sessions, rooms, invitations, roster, connection) of a client that is
// in two rooms.

#include "FuzzTarget.h"

#include "OnlineConfigWriter.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"
#include "TamblorObserver.h"
#include "VDRServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

using namespace vendrel;

namespace {

// Reads every text it is given, so that a bad pointer shows.
struct ReadingObserver : TamblorObserver {
    size_t total = 0;
    void Read(const char* text) { total += text ? std::strlen(text) : 0; }
    void OnMenuItemClicked(int) override {}
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, char* text, int) override { Read(text); }
    void OnRequestFailure(int, int) override {}
    void OnChatConnected() override {}
    void OnChatDisconnect(int) override {}
    void OnChatRoster(const char* a, const char* b, const char* c, int) override { Read(a), Read(b), Read(c); }
    void OnChatRosterPresence(const char* a, const char* b, const char* c, int) override { Read(a), Read(b), Read(c); }
    void OnChatSession(char* peer) override { Read(peer); }
    void OnChatMessage(char* sender, char* text) override { Read(sender), Read(text); }
    void OnChatAddBuddy(const char* a) override { Read(a); }
    void OnChatRemoveBuddy(const char* a) override { Read(a); }
    void OnChatBuddyRequest(const char* a, const char* b) override { Read(a), Read(b); }
    void OnChatRoomInvitation(const char* a, const char* b, const char* c, const char* d, const char* e) override
    {
        Read(a), Read(b), Read(c), Read(d), Read(e);
    }
    void OnChatRoomMessage(const char* a, const char* b, const char* c) override { Read(a), Read(b), Read(c); }
    void OnChatRoomFound(const char* a, const char* b) override { Read(a), Read(b); }
    void OnChatRoomPresence(const char* a, const char* b, int) override { Read(a), Read(b); }
    void OnChatRoomInvitationDecline(const char* a, const char* b, const char* c) override { Read(a), Read(b), Read(c); }
    void OnChatRoomConfigResult(const char* a, bool) override { Read(a); }
};

// The configuration in a folder of its own: a server on a loopback port
// that nothing listens on, so that nothing but these bytes reaches the client.
struct ChatFolder {
    std::string path;
    ChatFolder()
    {
        char pattern[] = "/tmp/thorsk-fuzz-chat-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
        fixtures::OnlineConfig config;
        config.set("ChatServer", "127.0.0.1").set("ChatDomian", "localhost");
        config.set("ChatRoomDomian", "conference.localhost").set("ChatPort", "1");
        config.set("ChatCAFile", path + "/none.pem");
        const std::string file = path + "/oconf.bar";
        if (FILE* out = std::fopen(file.c_str(), "wb")) {
            const std::string text = config.text();
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
    }
    ~ChatFolder()
    {
        std::remove((path + "/oconf.bar").c_str());
        if (path != "/tmp")
            rmdir(path.c_str());
    }
};

const std::string& Folder()
{
    static const ChatFolder folder;
    return folder.path;
}

const char kStreamOpening[] = "<?xml version='1.0'?><stream:stream xmlns='jabber:client'"
                              " xmlns:stream='http://etherx.jabber.org/streams' from='localhost' id='fz1'"
                              " version='1.0' xml:lang='en'>";

std::string Message(const std::string& type, const std::string& from, const std::string& inside)
{
    return "<message type='" + type + "' from='" + from + "' to='anna@localhost/TamblorChat'>" + inside + "</message>";
}

std::string Presence(const std::string& from, const std::string& inside, const std::string& type = "")
{
    return "<presence from='" + from + "' to='anna@localhost/TamblorChat'" + (type.empty() ? "" : " type='" + type + "'")
           + ">" + inside + "</presence>";
}

std::string MucItem(const std::string& jid, const std::string& role)
{
    return "<x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='member' role='" + role + "'"
           + (jid.empty() ? "" : " jid='" + jid + "'") + "/></x>";
}

// Setting up the client's certificate checks costs a good part of a second,
// so one client serves every input: each input comes in a stream of its own,
// which it ends, in two rooms made for it.
TamblorChat& Chat()
{
    static ReadingObserver observer;
    static TamblorChat* chat = [] {
        VDRSetResourcePath(Folder().c_str());
        auto* made = new TamblorChat;
        made->m_observer = made->m_roomObserver = &observer;
        made->Login("anna", "anna-pw");
        return made;
    }();
    return *chat;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TamblorChat& chat = Chat();
    gloox::Client* client = chat.GetClient();
    if (!client)
        return 0;
    std::unique_ptr<TamblorChatRoom> own(chat.CreateChatRoom("1-anna", "anna"));
    std::unique_ptr<TamblorChatRoom> joined(chat.AcceptRoomInvitation("party@conference.localhost", "anna"));
    client->handleReceivedData(nullptr, kStreamOpening);
    client->handleReceivedData(nullptr, std::string(reinterpret_cast<const char*>(data), size));
    client->handleReceivedData(nullptr, "</stream:stream>");
    chat.Update();
    if (own)
        own->Leave();
    if (joined)
        joined->Leave();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    const std::string room = "party@conference.localhost";
    const std::string big(70000, 'w');
    std::vector<std::string> seeds;
    // One-to-one: a first message, a thread of its own, chat states and
    // message events, an empty body, a huge one, no type, a normal one.
    seeds.push_back(Message("chat", "bob@localhost/phone", "<body>hello</body><thread>t1</thread>")
                    + Message("chat", "bob@localhost/tablet", "<body>again</body><thread>t2</thread>")
                    + Message("chat", "bob@localhost/phone",
                              "<composing xmlns='http://jabber.org/protocol/chatstates'/>"
                              "<x xmlns='jabber:x:event'><composing/><id>m1</id></x>")
                    + Message("chat", "carol@localhost", "<body></body>")
                    + Message("normal", "dave@localhost", "<body>n</body>")
                    + "<message from='eve@localhost'><body>untyped</body></message>");
    seeds.push_back(Message("chat", "bob@localhost/phone", "<body>" + big + "</body>"));
    // Group chat: the joined rooms (history with a delay, a subject, a
    // private message), a room not joined, and many rooms not joined.
    std::string groupchat = Message("groupchat", room + "/bob", "<body>\\3\\hi</body>")
                            + Message("groupchat", room + "/bob",
                                      "<body>old</body><delay xmlns='urn:xmpp:delay' stamp='2009-01-01T00:00:00Z'/>")
                            + Message("groupchat", room, "<subject>topic</subject>")
                            + Message("chat", room + "/carol", "<body>psst</body>")
                            + Message("groupchat", "other@conference.localhost/x", "<body>stranger</body>");
    for (int i = 0; i < 300; ++i)
        groupchat += Message("groupchat", "r" + std::to_string(i) + "@conference.localhost/x", "<body>s</body>");
    seeds.push_back(groupchat);
    // Invitations: mediated with every part, with nothing, from a user
    // directly, from another service, with an over-long room, and a decline.
    seeds.push_back(
        Message("normal", room,
                "<x xmlns='http://jabber.org/protocol/muc#user'><invite from='bob@localhost/TamblorChat'>"
                "<reason>come</reason><continue/></invite><password>pw</password></x><body>b</body>"
                "<invitorName>Bob</invitorName>")
        + Message("normal", room, "<x xmlns='http://jabber.org/protocol/muc#user'><invite/></x>")
        + Message("normal", "bob@localhost/TamblorChat",
                  "<x xmlns='http://jabber.org/protocol/muc#user'><invite from='alice@localhost'/></x>")
        + Message("normal", "x@elsewhere/y", "<x xmlns='http://jabber.org/protocol/muc#user'><invite from='a@b'/></x>")
        + Message("normal", std::string(200, 'r') + "@conference.localhost",
                  "<x xmlns='http://jabber.org/protocol/muc#user'><invite from='bob@localhost'/></x>")
        + Message("normal", room,
                  "<x xmlns='http://jabber.org/protocol/muc#user'><decline from='bob@localhost'><reason>no</reason>"
                  "</decline></x>"));
    // Room presences: no one, one, many, with and without real addresses,
    // away, leaving, a nick change, our own with its status codes, an error.
    std::string presences = Presence(room + "/anna", "<x xmlns='http://jabber.org/protocol/muc#user'><item"
                                                     " affiliation='owner' role='moderator'"
                                                     " jid='anna@localhost/TamblorChat'/><status code='110'/>"
                                                     "<status code='201'/></x>");
    presences += Presence(room + "/bob", MucItem("bob@localhost/TamblorChat", "participant"));
    presences += Presence(room + "/mallory", MucItem("", "participant"));
    presences += Presence(room + "/bob", "<show>away</show>" + MucItem("bob@localhost/TamblorChat", "participant"));
    presences += Presence(room + "/bob",
                          "<x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='member' role='participant'"
                          " nick='robert'/><status code='303'/></x>",
                          "unavailable");
    presences += Presence(room + "/mallory", MucItem("", "none"), "unavailable");
    presences += Presence(room + "/anna", "<error type='cancel'><conflict xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                                          "</error>",
                          "error");
    for (int i = 0; i < 200; ++i)
        presences += Presence("1-anna@conference.localhost/n" + std::to_string(i), MucItem("", "participant"));
    seeds.push_back(presences);
    // Roster: a push, presence in groups, subscription requests, a stream
    // error and the end of the stream.
    seeds.push_back("<iq type='set' id='push1'><query xmlns='jabber:iq:roster'><item jid='bob@localhost' name='Bob'"
                    " subscription='both'><group>Friends</group><group>Team</group></item></query></iq>"
                    + Presence("bob@localhost/TamblorChat", "<show>dnd</show><priority>5</priority>")
                    + Presence("zed@localhost", "<status>add me</status>", "subscribe")
                    + Presence("zed@localhost", "", "unsubscribe")
                    + "<iq type='get' id='d1' from='bob@localhost/x'><query"
                      " xmlns='http://jabber.org/protocol/disco#info'/></iq>"
                    + "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>"
                      "</stream:stream>");
    // Features in clear offering only clear-text logins, then a login.
    seeds.push_back("<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN"
                    "</mechanism></mechanisms><auth xmlns='http://jabber.org/features/iq-auth'/></stream:features>");
    seeds.push_back("<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/><mechanisms"
                    " xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>SCRAM-SHA-1</mechanism></mechanisms>"
                    "</stream:features><success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>");
    // Deep nesting, a long address, and nothing at all.
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<a>";
    seeds.push_back(Message("chat", std::string(1100, 'u') + "@localhost/" + std::string(1100, 'r'), "<body>x</body>")
                    + "<message type='chat' from='bob@localhost'><body>" + deep);
    seeds.push_back("");
    return seeds;
}
