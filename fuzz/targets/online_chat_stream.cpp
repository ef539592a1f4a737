// What a chat server writes, as raw bytes on the chat client's socket. The
// first byte says where they start: bit 0 set, once the server has logged
// the client in (the stanzas: invitations, messages, presences, roster
// pushes, requests); clear, right after the client's opening, so that the
// server's opening, features, STARTTLS and SASL steps are the input's too,
// with TLS required when bit 1 is set.

#include "FuzzTarget.h"

#include "ChatFuzz.h"
#include "XmppStreamWriter.h"

#include <string>

namespace xmpp = fixtures::xmpp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool loggedIn = (data[0] & 1) != 0;
    const bool requireTLS = !loggedIn && (data[0] & 2) != 0;
    chatfuzz::LoopbackChat& chat = chatfuzz::LoopbackChat::Get();
    if (chat.Start(requireTLS, loggedIn))
        chat.Write(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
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
    return seeds;
}
