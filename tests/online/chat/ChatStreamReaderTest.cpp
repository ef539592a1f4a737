// The chat client's reader of its stream, fed what servers write: whole
// stanzas of every kind a server sends, read into the library's trees the
// way the library's own parser reads a text of them; the stream's restarts;
// what XMPP refuses of XML and the bounds of an element.

#include "TamblorChatStreamReader.h"
#include "XmppStreamWriter.h"

#include <gtest/gtest.h>

#include <gloox/gloox.h>
#include <gloox/parser.h>
#include <gloox/tag.h>

#include <memory>
#include <string>
#include <vector>

using namespace vendrel;
namespace xmpp = fixtures::xmpp;

namespace {

using Status = TamblorChatStreamReader::Status;

// These tests feed whole XMPP streams to TamblorChatStreamReader and compare the trees it hands to
// its handler with what gloox's own parser makes of the same text. ReadAll drives a reader over a
// byte string in pieces of a chosen size, while ReaderTrees records each tree as text and the
// greatest depth seen. The stream's opening counts as the first tree and its end as a last entry,
// so the expected counts include them. The reader may take fewer bytes than it is given, and the
// caller must go on from the count it returns. One test restarts the stream from inside the
// handler, where the reader and its handler need each other.
constexpr size_t kReaderDepth = 256;
constexpr size_t kReaderBytes = size_t(1) << 20;

// The trees a reader hands over, as the library writes them ("(end)" for
// the stream's end), and the deepest, the stream's root counted.
struct ReaderTrees : gloox::TagHandler {
    // Texts are kept in the order of arrival, so a test can address a tree by its place: 0 is the
    // stream's opening, 1 the first stanza after it.
    std::vector<std::string> texts;
    size_t deepest = 0;
    void handleTag(gloox::Tag* tag) override
    {
        // The end comes as a null tag, which has no tree to write or walk. Recording it as a text
        // of its own lets a test check that it came, and that it came last.
        if (!tag) {
            texts.push_back("(end)");
            return;
        }
        texts.push_back(tag->xml());
        // The root is depth 1 and stays open around its stanzas, so a stanza starts at 2 and its
        // child is at 3. The stream's opening is handed over as a tag as well and is counted as 2
        // like a stanza, which does not matter for a greatest depth of 2 or more.
        std::vector<std::pair<const gloox::Tag*, size_t>> open = {{tag, 2}};
        while (!open.empty()) {
            // The pair is copied out, not bound by reference: pop_back destroys the entry, and the
            // pushes below may move the vector's storage.
            const auto [element, depth] = open.back();
            open.pop_back();
            deepest = std::max(deepest, depth);
            for (const gloox::Tag* child : element->children())
                open.push_back({child, depth + 1});
        }
    }
};

struct ReaderOutcome {
    std::vector<std::string> texts;
    size_t deepest = 0;
    Status status = Status::Reading;
    size_t taken = 0;
};

// Reads `bytes` `piece` bytes at a time; a restart goes on with the rest.
ReaderOutcome ReadAll(const std::string& bytes, size_t piece = SIZE_MAX)
{
    // Declared before the reader so that it outlives it: the reader is given this handler when it
    // is made and calls it during Read.
    ReaderTrees taken;
    TamblorChatStreamReader reader(taken, kReaderDepth, kReaderBytes);
    ReaderOutcome outcome;
    // The step is made in the body by what the reader took, not by what it was offered. After a
    // restart that may be less than the piece, and the rest belongs to the new stream.
    for (size_t at = 0; at < bytes.size();) {
        // With the default piece of SIZE_MAX the minimum is whatever remains, so the first call
        // gets the whole text.
        const size_t length = std::min(piece, bytes.size() - at);
        const size_t read = reader.Read(bytes.data() + at, length);
        at += read;
        outcome.taken = at;
        // Both states are final for this run. Bytes behind them stay unread, as with a stanza that
        // follows the stream's closing tag.
        if (reader.status() == Status::Ended || reader.status() == Status::Refused)
            break;
        // A short read is expected after a restart. In another state it ends the loop, since a
        // reader that took nothing would otherwise be offered the same bytes for ever.
        if (reader.status() != Status::Restarted && read != length)
            break;
    }
    outcome.texts = taken.texts;
    outcome.deepest = taken.deepest;
    outcome.status = reader.status();
    return outcome;
}

// What the library's own parser makes of a text, as the library writes it.
std::string AsTheLibraryReadsIt(const std::string& text)
{
    // Keeps the tree handed over last, so the text should hold one element, or a stream's opening,
    // which the parser hands over without waiting for its closing tag.
    struct One : gloox::TagHandler {
        std::string xml;
        void handleTag(gloox::Tag* tag) override { xml = tag ? tag->xml() : ""; }
    } one;
    gloox::Parser parser(&one);
    // feed takes a string it may change, hence the copy of the constant argument.
    std::string copy = text;
    // gloox returns -1 when it has read the whole text and the position of the error, 0 or more,
    // otherwise. A refused text gives "(refused)", which no tree can equal, so a faulty row fails
    // the comparison and does not pass as an empty tree.
    return parser.feed(copy) < 0 ? one.xml : "(refused)";
}

// The root is opened and left open, so text appended to it is read as children of the stream.
const std::string kReaderOpening = xmpp::streamOpening("s1");
// What an element of the root is declared with besides its own declarations.
const std::string kRootDeclarations = " xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'";

// `stanza` with the root's declarations written on its first element.
std::string StandingAlone(const std::string& stanza)
{
    // Finds the end of the first element's name, whichever of the three characters follows it:
    // index 3 in "<iq type=...", 13 in "<stream:error>". The stanza must start with its "<" and
    // contain one of these characters, or the substr calls would cut in the wrong place or throw.
    const size_t end = stanza.find_first_of(" />");
    return stanza.substr(0, end) + kRootDeclarations + stanza.substr(end);
}

} // namespace

TEST(ChatStreamReader, ReadsWhatServersSendWhole)
{
    // Each stanza, in a stream between others, is handed over as one tree
    // that the library writes as it reads the stanza itself (with the
    // root's declarations it stands in), however the bytes are cut.
    const std::string anna = "anna@localhost/TamblorChat";
    // The rows hold only input. What is expected comes from gloox's reading of the same stanza, so
    // entities, CDATA and quotes may be written differently from the input as long as both readers
    // lead to the same tree.
    const struct {
        const char* what;
        std::string stanza;
    } cases[] = {
        {"a roster", xmpp::rosterResult("r1", {{"bob@localhost", "Bob &amp; &lt;B&gt;", "both", {"Friends", "Work"}},
                                               {"eve@localhost", "", "none", {}}})},
        {"a roster push", xmpp::rosterPush("", "p1", {"carol@localhost", "Carol", "both", {"Friends"}})},
        {"a presence with caps and a delay",
         "<presence from='bob@localhost/home' to='" + anna + "' xml:lang='en'><show>dnd</show>"
         "<status>Busy &amp; away &#x263A;</status><priority>5</priority>"
         "<c xmlns='http://jabber.org/protocol/caps' hash='sha-1' node='http://x' ver='QgayPKawpkPSDYmwT/WM94uAlu0='/>"
         "<delay xmlns='urn:xmpp:delay' stamp='2002-09-10T23:41:07Z'/></presence>"},
        {"a room's presence",
         "<presence from='party@conference.localhost/bob' to='" + anna + "'>"
         "<x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='owner' role='moderator' jid='bob@localhost/home'/>"
         "<status code='110'/><status code='201'/></x></presence>"},
        {"a room's configuration form",
         "<iq type='result' id='c1' from='party@conference.localhost' to='" + anna + "'>"
         "<query xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='form'>"
         "<title>Configuration</title><instructions>Fill in</instructions>"
         "<field var='FORM_TYPE' type='hidden'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
         "<field var='muc#roomconfig_roomname' type='text-single' label='Name'><value/></field>"
         "<field var='muc#roomconfig_whois' type='list-single' label='Who'><value>moderators</value>"
         "<option label='Moderators'><value>moderators</value></option><option label='Anyone'><value>anyone</value></option>"
         "</field><field var='muc#roomconfig_persistentroom' type='boolean'><value>0</value></field></x></query></iq>"},
        {"a room's message with a subject and history",
         "<message type='groupchat' from='party@conference.localhost/bob' to='" + anna + "'><subject>Hi</subject>"
         "<body>1 &lt; 2 <![CDATA[<b>bold</b> & more]]></body>"
         "<delay xmlns='urn:xmpp:delay' from='party@conference.localhost' stamp='2024-01-01T00:00:00Z'/></message>"},
        {"an invitation", [&] {
             // A lambda called on the spot, so that the invitation can be filled in field by field
             // within the table.
             xmpp::Invitation invitation;
             invitation.room = "party@conference.localhost";
             invitation.inviter = "bob@localhost/home";
             invitation.reason = "come";
             invitation.password = "pw";
             invitation.inviterName = "Bob";
             return xmpp::invitation(invitation, anna);
         }()},
        {"a vCard",
         "<iq type='result' id='v1' from='bob@localhost' to='" + anna + "'><vCard xmlns='vcard-temp'><FN>Bob B</FN>"
         "<N><FAMILY>B</FAMILY><GIVEN>Bob</GIVEN></N><NICKNAME>bob</NICKNAME><PHOTO><TYPE>image/png</TYPE>"
         "<BINVAL>iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==</BINVAL>"
         "</PHOTO><EMAIL><INTERNET/><USERID>bob@example.com</USERID></EMAIL></vCard></iq>"},
        {"a carbon copy",
         "<message from='anna@localhost' to='" + anna + "' type='chat'><sent xmlns='urn:xmpp:carbons:2'>"
         "<forwarded xmlns='urn:xmpp:forward:0'><message xmlns='jabber:client' from='anna@localhost/phone'"
         " to='bob@localhost/home' type='chat'><body>sent elsewhere</body>"
         "<active xmlns='http://jabber.org/protocol/chatstates'/></message></forwarded></sent></message>"},
        {"a pubsub event",
         "<message from='bob@localhost' to='" + anna + "'><event xmlns='http://jabber.org/protocol/pubsub#event'>"
         "<items node='http://jabber.org/protocol/tune'><item id='current'><tune xmlns='http://jabber.org/protocol/tune'>"
         "<artist>Yes</artist><length>686</length><title>Heart of the Sunrise</title></tune></item></items></event>"
         "<addresses xmlns='http://jabber.org/protocol/address'><address type='replyto' jid='bob@localhost/home'/>"
         "</addresses></message>"},
        {"a prefixed namespace of the stanza's own",
         "<iq type='get' id='x1' from='bob@localhost/home'><p:query xmlns:p='http://jabber.org/protocol/disco#info'"
         " p:node='n'><p:identity category='client' type='pc'/></p:query></iq>"},
        {"an attribute beside one of the same name in XML's namespace",
         "<message from='bob@localhost/home' lang='fr' xml:lang='en'><body xml:lang='de' lang='it'>hallo</body></message>"},
        {"a stream error",
         "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
         "<text xmlns='urn:ietf:params:xml:ns:xmpp-streams' xml:lang='en'>Replaced by new connection</text>"
         "</stream:error>"},
    };
    for (const auto& c : cases) {
        // The blank after the opening and the line break after the stanza stand between children
        // of the root; they must not become trees or disturb the stanzas beside them. The two
        // messages show that the reader is in order before the stanza and after it.
        const std::string bytes = kReaderOpening + " " + xmpp::chatMessage("bob@localhost/home", anna, "before") + c.stanza
                                  + "\n" + xmpp::chatMessage("bob@localhost/home", anna, "after") + "</stream:stream>";
        // One byte at a time cuts inside names, entities, CDATA marks and closing tags; seven
        // shifts the cuts along the text; SIZE_MAX gives it in one call.
        for (const size_t piece : {size_t(1), size_t(7), SIZE_MAX}) {
            const ReaderOutcome outcome = ReadAll(bytes, piece);
            // Opening, "before", the stanza, "after" and "(end)" make five. It is an ASSERT
            // because the checks below index 2 and 4, which a shorter list would not have.
            ASSERT_EQ(outcome.texts.size(), 5u) << c.what << ", " << piece;
            EXPECT_EQ(outcome.status, Status::Ended) << c.what;
            // The library's parser declares the stream's prefix once more
            // on a stream's element it reads.
            std::string expected = AsTheLibraryReadsIt(StandingAlone(c.stanza));
            const std::string twice = " xmlns:stream='http://etherx.jabber.org/streams'";
            // The prefix "<stream:" is 8 characters long. One of the two adjacent declarations is
            // erased; if gloox did not write the pair, find would give npos and erase would throw,
            // so this is done just for elements of the stream's prefix.
            if (c.stanza.compare(0, 8, "<stream:") == 0)
                expected.erase(expected.find(twice + twice), twice.size());
            EXPECT_EQ(outcome.texts[2], expected) << c.what << ", " << piece;
            EXPECT_EQ(outcome.texts[4], "(end)") << c.what;
        }
    }
    // The opening as the library's parser reads it.
    EXPECT_EQ(ReadAll(kReaderOpening).texts, std::vector<std::string>{AsTheLibraryReadsIt(kReaderOpening)});
}

TEST(ChatStreamReader, ReadsEveryStreamOfARestartedOne)
{
    // After a SASL success the server opens a new stream (with an XML
    // declaration of its own); the reader restarts where its handler says
    // and takes the new stream from the next byte, in the same read.
    struct Restarting : ReaderTrees {
        // Set after the reader is made, because the reader's constructor already needs this
        // handler. It is used during Read, by which time both exist.
        TamblorChatStreamReader* reader = nullptr;
        void handleTag(gloox::Tag* tag) override
        {
            // Recorded before the restart is asked for, so the success element itself is among the
            // trees.
            ReaderTrees::handleTag(tag);
            if (tag && tag->name() == "success")
                reader->RestartAfterElement();
        }
    } taken;
    TamblorChatStreamReader reader(taken, kReaderDepth, kReaderBytes);
    taken.reader = &reader;
    // Eight trees in all: opening, features and success of the first stream (0 to 2), the same of
    // the second (3 to 5), then the third opening (6) and its message (7). Two of them are
    // successes, hence two restarts.
    const std::string bytes = kReaderOpening + "<stream:features/>" + xmpp::saslSuccess() + xmpp::streamOpening("s2")
                              + "<stream:features/>" + xmpp::saslSuccess() + xmpp::streamOpening("s3")
                              + xmpp::chatMessage("bob@localhost", "anna@localhost", "hi");
    size_t at = 0;
    int restarts = 0;
    while (at < bytes.size()) {
        // Each call is offered all that remains, the next stream included. The reader has to stop
        // right behind the success element and return that count, or the next opening would begin
        // in the wrong place.
        at += reader.Read(bytes.data() + at, bytes.size() - at);
        if (reader.status() != Status::Restarted)
            break;
        ++restarts;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(reader.status(), Status::Reading);
    ASSERT_EQ(taken.texts.size(), 8u);
    EXPECT_NE(taken.texts[6].find("id='s3'"), std::string::npos);
    EXPECT_NE(taken.texts[7].find("<body>hi</body>"), std::string::npos);
    // Just the third stream's root is open: the message is closed, and the roots of the two
    // earlier streams no longer count.
    EXPECT_EQ(reader.depth(), 1u);
    // Without the restart the second opening would be a stanza named
    // stream, which no stream holds.
    EXPECT_EQ(ReadAll(kReaderOpening + xmpp::saslSuccess() + kReaderOpening).status, Status::Refused);
}

TEST(ChatStreamReader, RefusesWhatXmppRefusesOfXmlAndElementsPastTheirBounds)
{
    const std::string message = "<message from='bob@localhost/home'><body>hi</body>";
    // The message is at depth 2, so the loop from 3 to 256 opens 254 elements, the innermost at
    // 256, exactly the bound.
    std::string deepest = message;
    std::string tooDeep = message;
    for (size_t level = 3; level <= kReaderDepth; ++level)
        deepest += "<a>";
    // Taken while the elements are still open, so its "<a/>" is at 257. It must come before the
    // closing tags are added below.
    tooDeep = deepest + "<a/>";
    for (size_t level = 3; level <= kReaderDepth; ++level)
        deepest += "</a>";
    deepest += "</message>";
    // A root declaring the most namespaces it may, and one more.
    std::string rootOfMostNamespaces = "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'";
    // The root already declares two, the default one and "stream"; prefixes p3 to p16 add 14,
    // which makes 16. The new ones share one URI, so it is declarations that are counted, not
    // different namespaces.
    for (int prefix = 3; prefix <= 16; ++prefix)
        rootOfMostNamespaces += " xmlns:p" + std::to_string(prefix) + "='urn:p'";
    // Built before the ">" is added, so that p17 becomes the seventeenth declaration of the same
    // start tag.
    const std::string rootOfMoreNamespaces = rootOfMostNamespaces + " xmlns:p17='urn:p'>";
    rootOfMostNamespaces += ">";
    // Trees include the opening: 0 means that the root itself was refused, 1 that the stanza was,
    // 2 that both were handed over. In the last row the second is "(end)". For the byte bound, the
    // message's 50 bytes, 17 of tags around the text and 1,048,376 letters make 1,048,443, below
    // 1,048,576; the next row passes the bound with its element still open.
    const struct {
        const char* what;
        std::string bytes;
        Status status;
        size_t trees; // handed over before the end
    } cases[] = {
        {"a sound stream", kReaderOpening + message + "</message>", Status::Reading, 2},
        {"an element at the bound", kReaderOpening + deepest, Status::Reading, 2},
        {"an element past the bound", kReaderOpening + tooDeep, Status::Refused, 1},
        {"an element of a bound's bytes", kReaderOpening + message + "<x>" + std::string(kReaderBytes - 200, 'a') + "</x></message>",
         Status::Reading, 2},
        {"an element past a bound's bytes", kReaderOpening + message + std::string(kReaderBytes, 'a'), Status::Refused, 1},
        {"an attribute past a bound's bytes", kReaderOpening + "<message id='" + std::string(kReaderBytes, 'a'), Status::Refused, 1},
        {"whitespace between stanzas", kReaderOpening + std::string(kReaderBytes + 10, ' ') + message + "</message>",
         Status::Reading, 2},
        {"a name that begins with '='", kReaderOpening + "<message><a ='='='><b/></a></message>", Status::Refused, 1},
        {"an end without its start", kReaderOpening + "<message></a></message>", Status::Refused, 1},
        {"an end of another prefix", kReaderOpening + "<message><stream:a></a></stream:a></message>", Status::Refused, 1},
        {"a comment", kReaderOpening + "<message><!-- hi --></message>", Status::Refused, 1},
        {"a processing instruction", kReaderOpening + "<message><?p q?></message>", Status::Refused, 1},
        {"a document type", "<?xml version='1.0'?><!DOCTYPE stream [<!ENTITY e 'x'>]>" + kReaderOpening, Status::Refused, 0},
        {"an entity of no definition", kReaderOpening + "<message><body>&e;</body></message>", Status::Refused, 1},
        {"a prefix not declared", kReaderOpening + "<message><x:a/></message>", Status::Refused, 1},
        {"a default namespace undeclared", kReaderOpening + "<message xmlns=''/>", Status::Refused, 1},
        {"an attribute twice", kReaderOpening + "<message a='1' a='2'/>", Status::Refused, 1},
        {"bytes that are no UTF-8", kReaderOpening + "<message><body>\xC3\x28</body></message>", Status::Refused, 1},
        {"a character XML has not", kReaderOpening + "<message><body>&#1;</body></message>", Status::Refused, 1},
        {"a root that is no stream", "<message xmlns='jabber:client'/>", Status::Refused, 0},
        {"a root of the most namespaces", rootOfMostNamespaces + message + "</message>", Status::Reading, 2},
        {"a root of more namespaces", rootOfMoreNamespaces + message + "</message>", Status::Refused, 0},
        {"a stream of another namespace", "<stream:stream xmlns:stream='urn:x'>", Status::Refused, 0},
        {"bytes after the stream's end", kReaderOpening + "</stream:stream><message/>", Status::Ended, 2},
    };
    for (const auto& c : cases) {
        // In pieces of 1000 the long rows take over a thousand reads, so the byte count must carry
        // over from one call to the next; given whole, the bound must hold within a single call.
        for (const size_t piece : {size_t(1000), SIZE_MAX}) {
            const ReaderOutcome outcome = ReadAll(c.bytes, piece);
            EXPECT_EQ(outcome.status, c.status) << c.what;
            EXPECT_EQ(outcome.texts.size(), c.trees) << c.what;
            EXPECT_LE(outcome.deepest, kReaderDepth) << c.what;
        }
    }
    // The bound is really reached here. The check in the loop alone would also pass if the reader
    // handed over shallower trees.
    EXPECT_EQ(ReadAll(kReaderOpening + deepest).deepest, kReaderDepth);
}
