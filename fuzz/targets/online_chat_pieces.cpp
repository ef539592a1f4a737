// The chat client's stream reader fed bytes in pieces of random lengths, in
// a stream or from its first byte. The first byte chooses: bit 0 set, the
// bytes follow a server's stream opening; the rest of it and the second
// byte seed the lengths of the pieces. With bit 1 set the rest is a pattern
// of nesting, so that short inputs nest deep: a count of three bytes (least
// significant first), then five parts split at the first four zero bytes,
// written as the first part, the second part count times, the third, the
// fourth count times and the fifth (at most kMaxPattern bytes in all).
//
// Every tree the reader hands over is checked: no deeper than the bound,
// the stream's root counted, and read back by the chat library's own parser
// from the text the library writes of it, the same tree, element for
// element (names, prefixes, namespaces, attributes, text), wherever that
// parser takes the text whole. The seeds nest to the bound and just past
// it, around the XML a loosely following reader takes otherwise (a quote
// where an attribute's name stands, elements named "stream" among those of
// the stream's prefix); fuzz/dictionaries/ has tokens of such XML.

#include "FuzzTarget.h"
#include "NestingPattern.h"

#include "TamblorChatClient.h"
#include "TamblorChatStreamReader.h"
#include "XmppStreamWriter.h"

#include <gloox/gloox.h>
#include <gloox/parser.h>
#include <gloox/tag.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xmpp = fixtures::xmpp;

namespace {

constexpr size_t kMaxDepth = vendrel::TamblorChatClient::kMaxDepth;

// Room for nesting far past the bound in parts of some length; inputs stay
// small enough that the fuzzer runs thousands a second.
constexpr size_t kMaxPattern = size_t(64) << 10;

std::string Expand(const uint8_t* data, size_t size)
{
    return fuzzsupport::ExpandNestingPattern(data, size, kMaxPattern);
}

std::string Pattern(const std::string& first, size_t count, const std::string& head, const std::string& open,
                    const std::string& middle = "", const std::string& close = "", const std::string& tail = "")
{
    std::string input = first;
    input[0] = char(input[0] | 2);
    for (int byte = 0; byte < 3; ++byte)
        input += char((count >> (8 * byte)) & 0xFF);
    return input + head + '\0' + open + '\0' + middle + '\0' + close + '\0' + tail;
}

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: %.400s\n", what, text.c_str());
    std::abort();
}

// The library's parser reading one text; the tree it built, if it built one.
struct LibraryRead : gloox::TagHandler {
    std::unique_ptr<gloox::Tag> tree;
    void handleTag(gloox::Tag* tag) override
    {
        if (tag && !tree)
            tree.reset(tag->clone());
    }
};

// The attributes as written, with the namespace of each prefixed one that
// declares none.
std::vector<std::string> Attributes(const gloox::Tag& tag)
{
    std::vector<std::string> attributes;
    for (const gloox::Tag::Attribute* attribute : tag.attributes()) {
        std::string text = attribute->xml();
        if (!attribute->prefix().empty() && attribute->prefix() != "xmlns")
            text += " in " + attribute->xmlns();
        attributes.push_back(text);
    }
    return attributes;
}

// Checks that `read` is `built`, element for element, without recursion.
void Compare(const gloox::Tag& built, const gloox::Tag& read, const std::string& text)
{
    // The library's parser takes an outermost element of the prefix
    // "stream" for one of the stream's own, whatever the prefix is declared
    // as, and declares the stream's namespace on it once more: an element
    // the stream declares so is compared without that second declaration,
    // one declared otherwise is not compared (the library reads no text).
    const std::string streamDeclared = std::string(" xmlns:stream='") + gloox::XMLNS_STREAM + "'";
    if (built.prefix() == "stream" && built.xmlns() != gloox::XMLNS_STREAM)
        return;
    std::vector<std::pair<const gloox::Tag*, const gloox::Tag*>> pending = {{&built, &read}};
    while (!pending.empty()) {
        const auto [mine, theirs] = pending.back();
        pending.pop_back();
        if (mine->name() != theirs->name() || mine->prefix() != theirs->prefix())
            Fail("the library's parser reads another name", text);
        if (mine->xmlns() != theirs->xmlns())
            Fail("the library's parser reads another namespace", text);
        std::vector<std::string> theirAttributes = Attributes(*theirs);
        if (theirs == &read && read.prefix() == "stream" && !theirAttributes.empty()
            && theirAttributes.back() == streamDeclared)
            theirAttributes.pop_back();
        if (Attributes(*mine) != theirAttributes)
            Fail("the library's parser reads other attributes", text);
        if (mine->cdata() != theirs->cdata())
            Fail("the library's parser reads another text", text);
        const gloox::TagList& mineChildren = mine->children();
        const gloox::TagList& theirChildren = theirs->children();
        if (mineChildren.size() != theirChildren.size())
            Fail("the library's parser reads other children", text);
        auto other = theirChildren.begin();
        for (const gloox::Tag* child : mineChildren)
            pending.push_back({child, *other++});
    }
}

struct Checked : gloox::TagHandler {
    vendrel::TamblorChatStreamReader* reader = nullptr;
    void handleTag(gloox::Tag* tag) override
    {
        if (!tag)
            return;
        std::vector<std::pair<const gloox::Tag*, size_t>> open = {{tag, 2}};
        while (!open.empty()) {
            const auto [element, depth] = open.back();
            open.pop_back();
            if (depth > kMaxDepth)
                Fail("a tree deeper than the bound", tag->xml());
            for (const gloox::Tag* child : element->children())
                open.push_back({child, depth + 1});
        }
        // The library keeps the opening of a stream as it is; the text it
        // writes of one is no opening.
        if (tag->name() == "stream" && tag->xmlns() == gloox::XMLNS_STREAM)
            return;
        const std::string text = tag->xml();
        LibraryRead library;
        gloox::Parser parser(&library);
        std::string copy = text;
        // A text the library's parser does not take whole (it keeps an
        // element named "stream" open after one of the prefix "stream") is
        // one it reads otherwise: the chat hands it trees, never texts.
        if (parser.feed(copy) >= 0 || !library.tree)
            return;
        Compare(*tag, *library.tree, text);
        // As the client does, a SASL success restarts the stream.
        if (tag->name() == "success" && tag->xmlns() == gloox::XMLNS_STREAM_SASL)
            reader->RestartAfterElement();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    uint32_t seed = (uint32_t(data[0]) << 8 | data[1]) | 0x10000;
    std::string bytes = (data[0] & 1) != 0 ? xmpp::streamOpening("f1") : std::string();
    if ((data[0] & 2) != 0)
        bytes += Expand(data + 2, size - 2);
    else
        bytes.append(reinterpret_cast<const char*>(data) + 2, size - 2);
    Checked checked;
    vendrel::TamblorChatStreamReader reader(checked, kMaxDepth, vendrel::TamblorChatClient::kMaxOpenElement);
    checked.reader = &reader;
    using Status = vendrel::TamblorChatStreamReader::Status;
    for (size_t at = 0; at < bytes.size();) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        const size_t piece = std::min<size_t>(1 + seed % 97, bytes.size() - at);
        const size_t taken = reader.Read(bytes.data() + at, piece);
        at += taken;
        if (reader.status() == Status::Ended || reader.status() == Status::Refused)
            break;
        if (taken != piece && reader.status() != Status::Restarted)
            Fail("the reader left bytes of a stream it still reads", bytes);
    }
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    const std::string inStream("\x01\x35", 2);
    const std::string fromStart("\x00\x35", 2);
    const std::string anna = "anna@localhost/TamblorChat";
    xmpp::Features tls;
    tls.starttls = true;
    tls.mechanisms = {"SCRAM-SHA-1", "PLAIN"};
    xmpp::Features bind;
    bind.bind = true;
    xmpp::Invitation invitation;
    invitation.room = "party@conference.localhost";
    invitation.inviter = "bob@localhost/home";
    invitation.reason = "come";
    invitation.password = "pw";
    invitation.inviterName = "Bob";
    std::string deep = "<message from='bob@localhost'>";
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    return {
        fromStart + "<?xml version='1.0'?>" + xmpp::streamOpening("s1") + xmpp::features(tls) + xmpp::saslSuccess()
            + xmpp::streamOpening("s2") + xmpp::features(bind) + xmpp::bindResult("b1", anna),
        inStream + xmpp::rosterResult("r1", {{"bob@localhost", "Bob &amp; &lt;B&gt;", "both", {"Friends"}}})
            + xmpp::presence("bob@localhost/home", anna, "dnd") + xmpp::invitation(invitation, anna),
        inStream + "<message xml:lang='en' a=\"q'\"><body>1 &lt; 2 &#x263A; <![CDATA[<x>]]></body>"
                   "<p:x xmlns:p='urn:p' p:y='1'><stream:z/><q xmlns='urn:q'><r/></q></p:x></message>",
        inStream + "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error></stream:stream>",
        inStream + "<message><stream:bytestream xmlns:stream='urn:x'><stream/></stream:bytestream></message>",
        inStream + "<message><a ='='='><b/></a></message>",
        inStream + "<iq><stream:a/><stream/><stream:a><stream/></stream:a></iq>",
        inStream + deep,
        // Nested to the bound exactly and closed, as patterns: one level
        // more, in whatever way a mutation finds, is past it.
        Pattern(inStream, kMaxDepth - 2, "<message>", "<a>", "", "</a>", "</message>"),
        Pattern(inStream, kMaxDepth - 3, "<message>", "<stream>", "<stream:a/>", "</stream>", "</message>"),
        Pattern(fromStart, kMaxDepth - 2, xmpp::streamOpening("p1"), "<a>", "<b/>", "</a>", "</stream:stream>"),
        // Past the bound, after an '=' and a quote where an attribute's
        // name stands, and inside an element of the stream's prefix.
        Pattern(inStream, kMaxDepth, "<message><a ='='>", "<b>", "", "</b>", "</a></message>"),
        Pattern(inStream, kMaxDepth, "<message><stream:a>", "<stream>", "<b/>", "</stream>", "</stream:a></message>"),
    };
}
