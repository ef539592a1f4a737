// Stanzas from the chat server: the bytes come on the socket of a client
// that the server has logged in and go through the XMPP library's parser
// into the chat client's handlers (one-to-one sessions, rooms, invitations,
// roster, connection) of a client that is in two rooms.

#include "FuzzTarget.h"

#include "ChatFuzz.h"
#include "TamblorChatRoom.h"

#include <memory>
#include <string>

using namespace vendrel;

namespace {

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    chatfuzz::LoopbackChat& loopback = chatfuzz::LoopbackChat::Get();
    TamblorChat* chat = loopback.Start(false, true);
    if (!chat) {
        loopback.End();
        return 0;
    }
    std::unique_ptr<TamblorChatRoom> own(chat->CreateChatRoom("1-anna", "anna"));
    std::unique_ptr<TamblorChatRoom> joined(chat->AcceptRoomInvitation("party@conference.localhost", "anna"));
    loopback.Write(std::string(reinterpret_cast<const char*>(data), size));
    if (own)
        own->Leave();
    if (joined)
        joined->Leave();
    own.reset();
    joined.reset();
    loopback.End();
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
