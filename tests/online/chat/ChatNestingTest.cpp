// The nesting that the chat client counts, against the chat library's own
// parser fed the same bytes: whether the bytes come at once or one at a
// time, the count never falls below the depth of any element the parser
// builds, through the odd forms the parser takes, and it comes back to the
// stream's root between stanzas and across the stream's restarts.

#include "TamblorChatNesting.h"
#include "XmppStreamWriter.h"

#include <gtest/gtest.h>

#include <gloox/gloox.h>
#include <gloox/parser.h>
#include <gloox/tag.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace vendrel;
namespace xmpp = fixtures::xmpp;

namespace {

// The depth of each element the parser hands over, and whether the last
// one was a stream's opening.
struct Built : gloox::TagHandler {
    size_t deepest = 0;
    bool streamOpened = false;
    void handleTag(gloox::Tag* tag) override
    {
        if (!tag)
            return;
        streamOpened = tag->name() == "stream" && tag->xmlns() == gloox::XMLNS_STREAM;
        std::vector<std::pair<const gloox::Tag*, size_t>> open = {{tag, 1}};
        while (!open.empty()) {
            const auto [element, depth] = open.back();
            open.pop_back();
            deepest = std::max(deepest, depth);
            for (const gloox::Tag* child : element->children())
                open.push_back({child, depth + 1});
        }
    }
};

struct Outcome {
    size_t built = 0;   // deepest element the parser built
    size_t counted = 0; // most levels counted at once
    size_t left = 0;    // levels counted at the end
    bool parsed = true; // the parser took every byte
};

// Feeds `bytes` to the parser as the chat client does, `piece` bytes at a time at most.
Outcome Follow(const std::string& bytes, size_t piece)
{
    Built built;
    gloox::Parser parser(&built);
    TamblorChatNesting nesting(1000);
    Outcome outcome;
    for (size_t at = 0; at < bytes.size();) {
        TamblorChatNesting::Stop stop;
        const size_t length = nesting.Scan(bytes.data() + at, std::min(piece, bytes.size() - at), stop);
        outcome.counted = std::max(outcome.counted, nesting.Depth());
        built.streamOpened = false;
        // The parser may change the bytes it is given.
        std::string taken = bytes.substr(at, length);
        if (parser.feed(taken) >= 0) {
            outcome.parsed = false;
            break;
        }
        if (stop == TamblorChatNesting::Stop::StreamTag && built.streamOpened)
            nesting.StreamOpened();
        at += length;
    }
    outcome.built = built.deepest;
    outcome.left = nesting.Depth();
    return outcome;
}

} // namespace

TEST(ChatNesting, CountsNoLessThanTheLibrarysParserBuilds)
{
    const std::string streamOpening = xmpp::streamOpening("s1");
    const struct {
        const char* what;
        std::string bytes;
        size_t built;
    } cases[] = {
        {"quoted '>' in values", "<a b='x>y' c=\"p'q>\"><d><e/></d></a>", 3},
        {"a value in single quotes ended by a double quote", "<a b='x\"><d><e/></d></a>", 3},
        {"'=' and quotes in a name", "<a=\"x><d><e/></d></a=\"x>", 3},
        {"CDATA holding end tags and brackets", "<a><![CDATA[</a></a>]]]><b><c/></b></a>", 3},
        {"processing instructions opening elements", "<?p q='1'?><?p q='2'?><b/></p></p>", 3},
        {"the stream's end tag inside an element", "<a></stream:stream><b><c/></stream:b></a>", 3},
        {"an end tag named stream after a prefix of stream",
         "<stream:a xmlns:stream='x'><b></stream><c/></b></stream:a>", 3},
        {"an end tag named stream after the stream's end tag", "<a><b></stream:stream></stream><c/></b></a>", 3},
        {"spaces the parser allows", "< a>< b / ></ a>", 2},
        {"a stanza of a stream", streamOpening + "<message><body>hi</body><x><y/></x></message>", 3},
        {"stanzas across the stream's restarts",
         streamOpening + "<iq type='result'><bind><jid>a@b/c</jid></bind></iq>" + xmpp::saslSuccess() + streamOpening
             + "<presence><x><y/></x></presence>" + streamOpening + "<message><body>hi</body></message>",
         3},
    };
    for (const auto& c : cases) {
        const Outcome whole = Follow(c.bytes, c.bytes.size());
        const Outcome bytewise = Follow(c.bytes, 1);
        EXPECT_TRUE(whole.parsed && bytewise.parsed) << c.what;
        EXPECT_EQ(bytewise.built, c.built) << c.what;
        EXPECT_EQ(whole.built, c.built) << c.what;
        EXPECT_GE(bytewise.counted, c.built) << c.what;
        EXPECT_EQ(whole.left, bytewise.left) << c.what;
    }
    // Between stanzas only the stream's root is open, however often the
    // stream restarts.
    EXPECT_EQ(Follow(cases[std::size(cases) - 1].bytes, 1).left, 1u);
    EXPECT_EQ(Follow(cases[std::size(cases) - 1].bytes, 1).counted, 4u);
}

TEST(ChatNesting, ComesBackToTheStreamsRootAfterStanzasOfEveryShape)
{
    // Stanzas as servers send them, a few hundred times over: between them
    // only the stream's root is counted, so that no run of ordinary stanzas
    // adds up to the bound. Elements named "stream" or ending in it are
    // closed by the parser like any other.
    const struct {
        const char* what;
        std::string stanza;
    } cases[] = {
        {"a roster",
         "<iq type='result' id='r1'><query xmlns='jabber:iq:roster'><item jid='bob@localhost' subscription='both'"
         " name='B &amp; &lt;b&gt;'><group>Friends</group></item><item jid='eve@localhost' ask='subscribe'/></query></iq>"},
        {"a room's presence",
         "<presence from='room@muc.localhost/bob'><c xmlns='http://jabber.org/protocol/caps' hash='sha-1' ver='a='/>"
         "<x xmlns='http://jabber.org/protocol/muc#user'><item affiliation='none' role='participant'/>"
         "<status code='110'/></x></presence>"},
        {"quoted '>' and CDATA",
         "<message id='a>b' type=\"chat\"><body>1 &gt; 2 <![CDATA[<x>]]></body><thread>t</thread></message>"},
        {"a child named stream", "<message><stream xmlns='urn:x'>a</stream></message>"},
        {"a child named stream with a prefix", "<message><x:stream xmlns:x='urn:x'>a</x:stream></message>"},
        {"a child whose name ends in stream", "<iq type='set'><bytestream xmlns='urn:x'><a/></bytestream></iq>"},
        {"a child named stream after one with the prefix stream",
         "<message><stream:a xmlns:stream='urn:x'>q</stream:a><stream xmlns='urn:x'>a</stream></message>"},
        {"a whitespace keep-alive", " \n"},
    };
    const std::string opening = xmpp::streamOpening("s1");
    for (const auto& c : cases) {
        std::string bytes = opening;
        for (int stanza = 0; stanza < 300; ++stanza)
            bytes += c.stanza;
        for (const size_t piece : {size_t(1), size_t(4096)}) {
            const Outcome outcome = Follow(bytes, piece);
            EXPECT_TRUE(outcome.parsed) << c.what;
            EXPECT_EQ(outcome.left, 1u) << c.what << ", " << piece << " bytes at a time";
        }
    }
}
