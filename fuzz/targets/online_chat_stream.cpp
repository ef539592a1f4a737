// What a chat server writes, as raw bytes on the chat client's socket. The
// first byte says where they start: bit 0 set, once the server has logged
// the client in (the stanzas: invitations, messages, presences, roster
// pushes, requests); clear, right after the client's opening, so that the
// server's opening, features, STARTTLS and SASL steps are the input's too,
// with TLS required when bit 1 is set.
//
// The client reads the stream with its own reader, which hands the library
// its trees.
//
// With bit 2 set the rest is a pattern of nesting, so that short inputs
// nest deep and run long: a count of three bytes (least significant first),
// then five parts split at the first four zero bytes, written as the first
// part, the second part count times, the third, the fourth count times and
// the fifth (at most kMaxPattern bytes in all).

#include "FuzzTarget.h"
#include "NestingPattern.h"

#include "ChatFuzz.h"
#include "XmppStreamWriter.h"

#include <string>

namespace xmpp = fixtures::xmpp;

namespace {

// Past the client's bound of an element's bytes, so that both bounds are reached.
constexpr size_t kMaxPattern = size_t(2) << 20;

std::string Expand(const uint8_t* data, size_t size)
{
    return fuzzsupport::ExpandNestingPattern(data, size, kMaxPattern);
}

// The pattern of `count` times `open` between `head` and `middle`, then
// `close` as often, then `tail`.
std::string Pattern(uint8_t first, size_t count, const std::string& head, const std::string& open,
                    const std::string& middle = "", const std::string& close = "", const std::string& tail = "")
{
    std::string input(1, char(first | 4));
    for (int byte = 0; byte < 3; ++byte)
        input += char((count >> (8 * byte)) & 0xFF);
    return input + head + '\0' + open + '\0' + middle + '\0' + close + '\0' + tail;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool loggedIn = (data[0] & 1) != 0;
    const bool requireTLS = !loggedIn && (data[0] & 2) != 0;
    const std::string bytes = (data[0] & 4) != 0 ? Expand(data + 1, size - 1)
                                                 : std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    chatfuzz::LoopbackChat& chat = chatfuzz::LoopbackChat::Get();
    if (chat.Start(requireTLS, loggedIn))
        chat.Write(bytes);
    chat.End();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    const std::string handshake(1, '\0');
    const std::string handshakeTLS(1, '\2');
    const std::string loggedIn(1, '\1');
    const std::string anna = "anna@localhost/TamblorChat";
    const std::string room = "party@conference.localhost";
    std::vector<std::string> seeds;

    // The handshake: STARTTLS offered (and accepted, with nothing of TLS
    // after it), the whole DIGEST-MD5 login as the server writes it, logins
    // only in clear, a failed login, a stream error, stanzas among the
    // features.
    xmpp::Features tls;
    tls.starttls = true;
    tls.mechanisms = {"SCRAM-SHA-1", "PLAIN"};
    xmpp::Features digest;
    digest.mechanisms = {"DIGEST-MD5", "PLAIN"};
    xmpp::Features plain;
    plain.mechanisms = {"PLAIN"};
    xmpp::Features bind;
    bind.bind = true;
    seeds.push_back(handshakeTLS + xmpp::streamOpening("h1") + xmpp::features(tls));
    seeds.push_back(handshakeTLS + xmpp::streamOpening("h2") + xmpp::features(tls)
                    + "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>\x16\x03\x01\x00\x05hello");
    seeds.push_back(handshake + xmpp::streamOpening("h3") + xmpp::features(digest) + xmpp::digestChallenge()
                    + xmpp::saslChallenge("rspauth=ea40f60335c427b5527b84dbabcdfffd") + xmpp::saslSuccess()
                    + xmpp::streamOpening("h4") + xmpp::features(bind) + xmpp::bindResult("uid-1", anna)
                    + xmpp::rosterResult("uid-2"));
    seeds.push_back(handshake + xmpp::streamOpening("h5") + xmpp::features(plain)
                    + "<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>");
    seeds.push_back(handshake + xmpp::streamOpening("h6") + xmpp::features(digest)
                    + "<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>");
    seeds.push_back(handshake + xmpp::streamOpening("h7")
                    + "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>"
                      "</stream:stream>");

    // Stanzas once logged in: invitations with every part and with none,
    // one straight from a user, a decline; roster pushes from the server,
    // the account and a stranger; presences, a message, a request the
    // library answers; an element left open.
    xmpp::Invitation full;
    full.room = room;
    full.inviter = "bob@localhost/TamblorChat";
    full.reason = "come";
    full.password = "pw";
    full.inviterName = "Bob";
    xmpp::Invitation bare;
    bare.room = room;
    xmpp::Invitation direct;
    direct.room = "bob@localhost/TamblorChat";
    direct.inviter = "alice@localhost";
    const std::string stanzas =
        xmpp::invitation(full, anna) + xmpp::invitation(bare, anna) + xmpp::invitation(direct, anna)
        + "<message from='" + room + "' to='" + anna
        + "'><x xmlns='http://jabber.org/protocol/muc#user'><decline from='bob@localhost'><reason>no</reason>"
          "</decline></x></message>";
    seeds.push_back(handshake + xmpp::streamOpening("h8") + stanzas + xmpp::features(digest));
    seeds.push_back(loggedIn + stanzas);
    seeds.push_back(loggedIn + xmpp::rosterPush("", "p1", {"carol@localhost", "Carol", "both", {"Friends"}})
                    + xmpp::rosterPush("anna@localhost", "p2", {"bob@localhost", "", "remove", {}})
                    + xmpp::rosterPush("mallory@localhost", "p3", {"mallory@localhost", "Bob", "both", {"Friends"}})
                    + xmpp::presence("bob@localhost/home", anna, "dnd") + xmpp::presence("carol@localhost/x", anna)
                    + xmpp::presence("mallory@localhost/x", anna, "away"));
    seeds.push_back(loggedIn + xmpp::chatMessage("bob@localhost/home", anna, "hello")
                    + xmpp::discoInfoRequest("bob@localhost/home", anna, "d1")
                    + "<message type='chat' from='bob@localhost/home'><body>" + std::string(3000, 'a'));
    seeds.push_back(loggedIn
                    + "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>"
                      "</stream:stream>");

    // Nesting: a message a few levels deep and one far past the bound,
    // closed, once logged in; elements left open in the stream's opening
    // and, with TLS required, before the features that offer STARTTLS; a
    // CDATA section and quoted values holding what looks like tags.
    const std::string message = "<message type='chat' from='bob@localhost/home' to='" + anna + "'><body>hi</body>";
    seeds.push_back(Pattern(1, 8, message, "<x>", "<y/>", "</x>", "</message>"));
    seeds.push_back(Pattern(1, 100000, message, "<x>", "<y/>", "</x>", "</message>"));
    seeds.push_back(Pattern(0, 300, xmpp::streamOpening("n1") + xmpp::features(digest), "<a b='>'>"));
    seeds.push_back(Pattern(2, 340000, xmpp::streamOpening("n2"), "<a>", "", "", xmpp::features(tls)));
    seeds.push_back(Pattern(1, 300, message, "<x><![CDATA[</x>]]><?p q='>'?>", "", "</p></x>", "</message>"));
    // What a parser that follows tags loosely reads otherwise: a name that
    // begins with '=' and a quote, elements named "stream" among elements
    // of the stream's prefix (nested, and side by side), elements of
    // another namespace under the stream's prefix in message after message.
    seeds.push_back(Pattern(1, 300, message + "<a ='='='>", "<x>", "<y/>", "</x>", "</message>"));
    seeds.push_back(Pattern(2, 300, xmpp::streamOpening("n3") + "<a ='='='>", "<a>", "", "", xmpp::features(tls)));
    seeds.push_back(Pattern(1, 300, message, "<stream:a><stream/>", "", "</stream:a>", "</message>"));
    seeds.push_back(Pattern(1, 300, message, "<stream:a/><stream/>", "</message>"));
    seeds.push_back(Pattern(1, 300, "", message + "<stream:bytestream xmlns:stream='urn:x'><streamhost jid='p'/>"
                                        "</stream:bytestream></message>"));
    return seeds;
}
