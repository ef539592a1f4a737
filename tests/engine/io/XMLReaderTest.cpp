/*
 * Feeds XML texts from memory to the wide and the narrow reader and compares the nodes, attributes
 * and numbers that come out. nodes() flattens a whole reading into strings, so one expected list
 * serves both character types and several encodings, which encode() produces. Each reader is
 * pulled forward by read() until it returns false, and its getters describe the node last read.
 * The other tests cover entities, number parsing, faulty sources, the size cap, and cut-off or
 * randomly damaged text.
 */
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "CXMLReaderImpl.h"
#include "CZipReader.h"
#include "HeapBytes.h"
#include "IoTestHelpers.h"
#include "ZipWriter.h"
#include "fast_atof.h"
#include "zozXML.h"

using namespace zoz;
using namespace zoz::io;

namespace {

// Plain 7-bit text, so it means the same in every encoding that encode() can produce. It holds a
// declaration, nested and empty elements, both quote styles, entities, a comment and a CDATA
// section.
const char kDocument[] =
    "<?xml version=\"1.0\"?>\n"
    "<root a=\"1\" b='x&amp;y'>\n"
    "  <item name=\"first\"/>\n"
    "  <item name=\"second\">text &lt;here&gt;</item>\n"
    "<!-- note -->\n"
    "<![CDATA[raw <data>]]>\n"
    "</root>\n";

// The text after <root> still shows root's attributes, because these stay until the next element
// or end tag replaces or clears them. The single line feeds after the declaration and after
// </item> yield no node, while the line feed with two blanks does.
const char* const kExpectedNodes[] = {
    "6:",
    "1:root[a=1,b=x&y]",
    "3:\n  [a=1,b=x&y]",
    "1:item[name=first]/",
    "2:item",
    "3:\n  ",
    "1:item[name=second]",
    "3:text <here>[name=second]",
    "2:item",
    "4: note ",
    "5:raw <data>",
    "2:root",
};

// Keeps the low byte of each character so that wide and narrow results can be compared as plain
// strings. Null gives an empty string.
template <class C>
std::string narrow(const C* text)
{
    std::string s;
    for (; text && *text; ++text)
        s.push_back(char(*text & 0xff));
    return s;
}

/// One line per node: type, name, attributes, and "/" for an empty element.
template <class Reader>
std::vector<std::string> nodes(Reader* r)
{
    std::vector<std::string> out;
    while (r->read()) {
        // getNodeName also delivers the content of text, comment and CDATA nodes, so one call
        // serves these types. Unknown nodes are listed by their type alone.
        std::string s = std::to_string(int(r->getNodeType())) + ":" +
                        (r->getNodeType() == EXN_UNKNOWN ? std::string() : narrow(r->getNodeName()));
        if (r->getAttributeCount()) {
            s += "[";
            for (int i = 0; i < r->getAttributeCount(); ++i)
                s += (i ? "," : "") + narrow(r->getAttributeName(i)) + "=" + narrow(r->getAttributeValue(i));
            s += "]";
        }
        if (r->isEmptyElement())
            s += "/";
        out.push_back(s);
        // Stops a reader that never ends. The tests on damaged text call read() once more
        // afterwards, which would return true if this limit, and not the end of the text, had
        // stopped the loop.
        if (out.size() > 1000)
            break;
    }
    return out;
}

// The values run from 0 without gaps; the random test below turns round % 6 into an encoding.
enum Encoding { ASCII, UTF8_BOM, UTF16BE, UTF16LE, UTF32BE, UTF32LE };

// Writes each byte of the text as one unit of the chosen width. The mark is optional for the 16
// and 32 bit forms; the first two encodings ignore the flag.
std::string encode(const std::string& text, Encoding e, bool bom)
{
    std::string out;
    auto unit = [&](uint32_t u, int bytes, bool big) {
        for (int i = 0; i < bytes; ++i) {
            // For the mark 0xFEFF in two bytes, big-endian order shifts by 8 and then 0 and gives
            // FE FF; little-endian order gives FF FE.
            const int shift = big ? 8 * (bytes - 1 - i) : 8 * i;
            out.push_back(char((u >> shift) & 0xff));
        }
    };
    switch (e) {
    case ASCII:
        return text;
    case UTF8_BOM:
        return "\xEF\xBB\xBF" + text;
    case UTF16BE:
    case UTF16LE:
        if (bom)
            unit(0xFEFF, 2, e == UTF16BE);
        // Unsigned, so that a byte above 127 does not spread its sign into the upper bytes of the
        // unit.
        for (unsigned char c : text)
            unit(c, 2, e == UTF16BE);
        return out;
    case UTF32BE:
    case UTF32LE:
        if (bom)
            unit(0xFEFF, 4, e == UTF32BE);
        for (unsigned char c : text)
            unit(c, 4, e == UTF32BE);
        return out;
    }
    return out;
}

// The caller drops the returned reader. The source is released here, before the first read().
IXMLReader* wideReader(const std::string& bytes)
{
    IReadFile* f = iotest::memoryFile(bytes, "doc.xml");
    IXMLReader* r = createIXMLReader(f);
    f->drop();
    return r;
}

IXMLReaderUTF8* narrowReader(const std::string& bytes)
{
    IReadFile* f = iotest::memoryFile(bytes, "doc.xml");
    IXMLReaderUTF8* r = createIXMLReaderUTF8(f);
    f->drop();
    return r;
}

TEST(XMLReader, EveryEncodingWithItsMarkReadsToTheSameNodes)
{
    struct Case {
        Encoding encoding;
        ETEXT_FORMAT format;
    };
    const Case cases[] = {
        {ASCII, ETF_ASCII},          {UTF16BE, ETF_UTF16_BE}, {UTF16LE, ETF_UTF16_LE},
        {UTF32BE, ETF_UTF32_BE},     {UTF32LE, ETF_UTF32_LE},
    };
    const std::vector<std::string> expected(std::begin(kExpectedNodes), std::end(kExpectedNodes));
    for (const Case& c : cases) {
        const std::string bytes = encode(kDocument, c.encoding, true);
        IXMLReader* w = wideReader(bytes);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(nodes(w), expected) << "wide, encoding " << c.encoding;
        EXPECT_EQ(w->getSourceFormat(), c.format);
        // The parser format belongs to the reader's character type and does not change with the
        // source: four-byte characters here, UTF-8 for the narrow reader.
        EXPECT_EQ(w->getParserFormat(), ETF_UTF32_LE);
        EXPECT_FALSE(w->read()); // stays at the end
        w->drop();

        IXMLReaderUTF8* n = narrowReader(bytes);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(nodes(n), expected) << "narrow, encoding " << c.encoding;
        EXPECT_EQ(n->getSourceFormat(), c.format);
        EXPECT_EQ(n->getParserFormat(), ETF_UTF8);
        n->drop();
    }
}

TEST(XMLReader, UnmarkedAndUtf8MarkedTextsReadAsAscii)
{
    // A UTF-8 mark is not recognised: its bytes come out as a text node first.
    IXMLReader* w = wideReader(encode(kDocument, UTF8_BOM, true));
    std::vector<std::string> got = nodes(w);
    EXPECT_EQ(w->getSourceFormat(), ETF_ASCII);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].substr(0, 2), "3:");
    // Without the node made of the mark's three bytes, the list must match the usual one.
    got.erase(got.begin());
    EXPECT_EQ(got, std::vector<std::string>(std::begin(kExpectedNodes), std::end(kExpectedNodes)));
    w->drop();

    IXMLReaderUTF8* n = narrowReader(encode(kDocument, UTF8_BOM, true));
    ASSERT_TRUE(n->read());
    EXPECT_EQ(n->getNodeType(), EXN_TEXT);
    EXPECT_STREQ(n->getNodeName(), "\xEF\xBB\xBF");
    n->drop();

    // Without a mark, wider encodings are taken for ASCII and end at their zero bytes.
    for (Encoding e : {UTF16BE, UTF16LE, UTF32BE, UTF32LE}) {
        IXMLReader* r = wideReader(encode(kDocument, e, false));
        // Reads to the end without using the list: unmarked UTF-16LE starts 3C 00, so the text
        // stops after "<", and big-endian text stops at its first byte.
        nodes(r);
        EXPECT_EQ(r->getSourceFormat(), ETF_ASCII) << e;
        r->drop();
    }
}

TEST(XMLReader, CharacterConversions)
{
    // A byte above 127 widens as a signed value; a UTF-16 unit keeps its value.
    IXMLReader* ascii = wideReader("<a v=\"\xE9\"/>");
    ASSERT_TRUE(ascii->read());
    // The byte 0xE9 is -23 as a signed char and widens to 0xFFFFFFE9.
    EXPECT_EQ(uint32_t(ascii->getAttributeValue(L"v")[0]), 0xFFFFFFE9u);
    ascii->drop();

    std::string utf16 = encode("<a v=\"?\"/>", UTF16LE, true);
    // Two bytes of mark and six units of two bytes lie before the question mark, so it sits at
    // offset 14. The two writes turn it into the unit 0x01E9.
    utf16[2 + 2 * 6] = char(0xE9);
    utf16[2 + 2 * 6 + 1] = char(0x01);
    IXMLReader* wide = wideReader(utf16);
    ASSERT_TRUE(wide->read());
    EXPECT_EQ(uint32_t(wide->getAttributeValue(L"v")[0]), 0x1E9u);
    wide->drop();

    IXMLReaderUTF8* low = narrowReader(utf16);
    ASSERT_TRUE(low->read());
    EXPECT_EQ(low->getSourceFormat(), ETF_UTF16_LE);
    // The narrow reader keeps the low byte of the unit, 0x01E9 to 0xE9, and does not build a UTF-8
    // sequence.
    EXPECT_EQ(uint8_t(low->getAttributeValue("v")[0]), 0xE9u);
    low->drop();
}

TEST(XMLReader, EmptyElementsAndWhitespace)
{
    IXMLReaderUTF8* r = narrowReader("<a>\n  <b/></a> <c>\n</c>   <d />");
    // An empty element gives two nodes, the element with its flag and then an end node, just as an
    // open and close pair would. Blank text of one character is passed over, as between </a> and
    // <c>, but three blanks are reported.
    const std::vector<std::string> expected = {"1:a", "3:\n  ", "1:b/", "2:b", "2:a", "1:c", "2:c", "3:   ", "1:d/", "2:d"};
    EXPECT_EQ(nodes(r), expected);
    r->drop();
}

TEST(XMLReader, EntitiesInValuesAndTexts)
{
    struct Case {
        const char* value;
        const char* expected;
    };
    // Five named entities are replaced, and replaced text is not looked at again: &amp;amp; ends
    // as &amp;. Numeric references, unknown names and an entity without its semicolon stay as
    // written, and an ampersand that starts nothing does not hide the entity after it, as in
    // &&lt;.
    const Case cases[] = {
        {"a&lt;b", "a<b"},
        {"x&amp;", "x&"},
        {"&quot;&apos;&gt;", "\"'>"},
        {"&#65;", "&#65;"},
        {"a&b", "a&b"},
        {"&unknown;", "&unknown;"},
        {"ab&", "ab&"},
        {"&amp;amp;", "&amp;"},
        {"&&lt;", "&<"},
        {"&lt&gt;", "&lt>"},
        {"a&l", "a&l"},
        {"&lt;", "<"},
    };
    for (const Case& c : cases) {
        // The same value goes in as attribute and as text, since both must be decoded alike.
        const std::string doc = std::string("<e v=\"") + c.value + "\">" + c.value + "</e>";
        IXMLReaderUTF8* r = narrowReader(doc);
        ASSERT_TRUE(r->read());
        EXPECT_STREQ(r->getAttributeValue("v"), c.expected) << c.value;
        ASSERT_TRUE(r->read());
        if (std::strlen(c.value) >= 3) {
            EXPECT_STREQ(r->getNodeData(), c.expected) << c.value;
        }
        r->drop();
    }
}

TEST(XMLReader, TextsFullOfEntitiesReadWhole)
{
    // Many entities in one value: each is replaced, in one pass over the text.
    std::string source, expected;
    // Each turn adds 10 source characters that shrink to 3, so 200000 characters with 40000
    // entities become 60000. Copying the remaining text for each entity would make the cost grow
    // with the square of the length.
    for (int i = 0; i < 20000; ++i) {
        source += "&lt;" + std::to_string(i % 10) + "&amp;";
        expected += "<" + std::to_string(i % 10) + "&";
    }
    const std::string doc = "<e v=\"" + source + "\">" + source + "</e>";
    IXMLReader* r = wideReader(doc);
    ASSERT_TRUE(r->read());
    EXPECT_EQ(narrow(r->getAttributeValue(L"v")), expected);
    ASSERT_TRUE(r->read());
    EXPECT_EQ(narrow(r->getNodeData()), expected);
    r->drop();
}

TEST(XMLReader, AttributeLookups)
{
    IXMLReaderUTF8* r = narrowReader("<e x=\"1\" x=\"2\" Name=\"n\" f=\"2.5\"/>");
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getAttributeCount(), 4);
    // Duplicate names are both kept. Lookup by name returns the first, so the second is reached
    // through its index.
    EXPECT_STREQ(r->getAttributeValue("x"), "1");
    EXPECT_STREQ(r->getAttributeValue(1), "2");
    // Names are compared with their case, so "name" does not find "Name". The plain lookup then
    // gives null and the Safe form an empty string.
    EXPECT_EQ(r->getAttributeValue("name"), nullptr);
    EXPECT_STREQ(r->getAttributeValueSafe("name"), "");
    EXPECT_EQ(r->getAttributeValue((const char*)nullptr), nullptr);
    EXPECT_EQ(r->getAttributeName(-1), nullptr);
    EXPECT_EQ(r->getAttributeName(4), nullptr);
    EXPECT_EQ(r->getAttributeValue(4), nullptr);
    EXPECT_FLOAT_EQ(r->getAttributeValueAsFloat("f"), 2.5f);
    EXPECT_FLOAT_EQ(r->getAttributeValueAsFloat(3), 2.5f);
    // An index out of range and a missing name both read as 0, which a caller cannot tell from a
    // real 0.
    EXPECT_EQ(r->getAttributeValueAsInt(7), 0);
    EXPECT_EQ(r->getAttributeValueAsInt("missing"), 0);
    r->drop();
}

TEST(XMLReader, ElementAndAttributeForms)
{
    struct Case {
        const char* xml;
        const char* name;
        const char* attributes; // name=value pairs joined by ';'
        bool empty;
    };
    // A name ends at a blank or "=", and everything up to the next quote is passed over; in the
    // second case that swallows c. A value ends at the quote character that opened it, so the
    // other kind may stand inside.
    const Case cases[] = {
        {"<a\tb='x'\n/>", "a", "b=x;", true},        // tab and line feed separate like spaces
        {"<a b c=\"1\">", "a", "b=1;", false},       // a name without "=" takes the next quoted value
        {"<a =\"v\">", "a", "=v;", false},            // an attribute name may be empty
        {"<a b = \"1\">", "a", "b=1;", false},       // blanks around "=" are passed over
        {"<a b=\"x'y\" c='p\"q'>", "a", "b=x'y;c=p\"q;", false},
        {"<a/>", "a", "", true},
        {"<a x=\"1\"/>", "a", "x=1;", true},
        {"<>", "", "", false},
    };
    for (const Case& c : cases) {
        IXMLReaderUTF8* r = narrowReader(c.xml);
        ASSERT_TRUE(r->read()) << c.xml;
        EXPECT_EQ(r->getNodeType(), EXN_ELEMENT) << c.xml;
        EXPECT_STREQ(r->getNodeName(), c.name) << c.xml;
        std::string pairs;
        for (int i = 0; i < r->getAttributeCount(); ++i)
            pairs += std::string(r->getAttributeName(i)) + "=" + r->getAttributeValue(i) + ";";
        EXPECT_EQ(pairs, c.attributes) << c.xml;
        EXPECT_EQ(r->isEmptyElement(), c.empty) << c.xml;
        r->drop();
    }
}

TEST(XMLReader, NumbersPassThroughTheDecimalReader)
{
    struct Case {
        const char* text;
        int asInt;
    };
    // Integers are read as float and then cut towards zero. 16777217 is 2^24 + 1, which a float
    // cannot hold, so it arrives as 16777216. Results outside the int range are held at its
    // limits, including 1.0e99, which is infinite as a float.
    const Case cases[] = {
        {"16777217", 16777216}, {"-2.9", -2}, {"1e5", 1},  {"1.5e2", 150},
        {" 5", 0},              {"+5", 0},    {"7abc", 7}, {"1e99.0", 1},
        {"1.0e30", INT_MAX},    {"-1.0e30", INT_MIN}, {"1.0e99", INT_MAX}, {"-1.0e99", INT_MIN},
        {"2147483647", INT_MAX}, {"nan", 0},
    };
    for (const Case& c : cases) {
        const std::string doc = std::string("<e v=\"") + c.text + "\"/>";
        IXMLReader* r = wideReader(doc);
        ASSERT_TRUE(r->read());
        EXPECT_EQ(r->getAttributeValueAsInt(L"v"), c.asInt) << c.text;
        r->drop();
    }
}

TEST(XMLReader, DecimalReader)
{
    struct Case {
        const char* text;
        float value;
        int consumed;
    };
    // An exponent counts only after a decimal point and with a small e, so 1e5 stops after the 1.
    // Leading blanks and "+" are not accepted and consume nothing. The whole part wraps at 32
    // bits: 4294967297 is 2^32 + 1 and gives 1.
    const Case cases[] = {
        {"1.5", 1.5f, 3},       {"-2.25x", -2.25f, 5}, {"1e5", 1.f, 1},      {"1.5e2", 150.f, 5},
        {"2.5e-1", 0.25f, 6},   {".5", 0.5f, 2},       {"-.5", -0.5f, 3},    {"+5", 0.f, 0},
        {" 5", 0.f, 0},         {"abc", 0.f, 0},       {"1.5E2", 1.5f, 3},   {"4294967297", 1.f, 10},
        {"0.000000000000001", 1e-15f, 17},
    };
    for (const Case& c : cases) {
        // The odd start value shows that a text without a number still stores 0.
        f32 v = -99.f;
        const c8* end = core::parseFloatFast(c.text, v);
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
    // Fractions longer than the scale table (their digits wrap) stay finite and small.
    f32 pi = 0.f;
    core::parseFloatFast("3.14159265358979323846", pi);
    EXPECT_GE(pi, 3.f);
    EXPECT_LT(pi, 4.f);
    EXPECT_FLOAT_EQ(core::fast_atof(nullptr), 0.f);
}

TEST(XMLReader, CommentsCdataAndDeclarations)
{
    // A comment ends where the angle brackets balance, not at the first "-->". The inner "<" is
    // closed by the ">" of "-->", so the comment runs on to the ">" after x. The last two
    // characters are then cut off unread: " a < b -->x" becomes " a < b --".
    IXMLReaderUTF8* r = narrowReader(
        "<?xml version=\"1.0\"?><e k=\"v\"><!----><!-- a < b -->x><![CDATA[]]><!x></e>");
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), EXN_UNKNOWN);
    EXPECT_STREQ(r->getNodeName(), "");
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), EXN_ELEMENT);
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), EXN_COMMENT);
    EXPECT_STREQ(r->getNodeData(), "");
    EXPECT_STREQ(r->getAttributeValue("k"), "v"); // the element's records stay
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), EXN_COMMENT);
    EXPECT_STREQ(r->getNodeData(), " a < b --");
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), EXN_CDATA);
    EXPECT_STREQ(r->getNodeData(), "");
    ASSERT_TRUE(r->read());
    // A "<!" construct that is neither a comment nor CDATA comes out as a comment with empty text.
    EXPECT_EQ(r->getNodeType(), EXN_COMMENT);
    EXPECT_STREQ(r->getNodeData(), "");
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), EXN_ELEMENT_END);
    EXPECT_FALSE(r->read());
    r->drop();
}

/// A source that lies about its size or reads short.
class OddFile : public IReadFile {
public:
    OddFile(long size, std::string data) : Size(size), Data(std::move(data)) {}
    s32 read(void* buffer, u32 n) override
    {
        // Delivers at most what is left, so the count can fall short of the request and is 0 at
        // the end.
        const u32 k = std::min<u32>(n, u32(Data.size() - Pos));
        std::memcpy(buffer, Data.data() + Pos, k);
        Pos += k;
        return s32(k);
    }
    // Every seek fails, so a reader must get its text by reading forward.
    bool seek(long, bool) override { return false; }
    long getSize() const override { return Size; }
    long getPos() const override { return long(Pos); }
    const c8* getFileName() const override { return "odd"; }

    long Size;
    std::string Data;
    size_t Pos = 0;
};

TEST(XMLReader, BrokenSourcesGiveReadersThatReadNothing)
{
    EXPECT_EQ(createIXMLReader(nullptr), nullptr);
    EXPECT_EQ(createIXMLReaderUTF8(nullptr), nullptr);
    struct Case {
        long size;
        const char* data;
    };
    // No bytes, a negative size, a size beyond int, and an announced size of which nothing
    // arrives. Each still yields a reader object; null is returned for a null source.
    const Case cases[] = {{0, ""}, {-1, "<a/>"}, {long(INT_MAX) + 10, "<a/>"}, {100, ""}};
    for (const Case& c : cases) {
        OddFile* f = new OddFile(c.size, c.data);
        IXMLReader* r = createIXMLReader(f);
        f->drop();
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->read()) << c.size;
        EXPECT_EQ(r->getSourceFormat(), ETF_ASCII);
        r->drop();
    }
    // A source that reads fewer bytes than it announced ends after them.
    OddFile* shortFile = new OddFile(64, "<a/>");
    IXMLReaderUTF8* r = createIXMLReaderUTF8(shortFile);
    shortFile->drop();
    EXPECT_EQ(nodes(r), (std::vector<std::string>{"1:a/", "2:a"}));
    r->drop();
}

TEST(XMLReader, AZeroPaddedArchiveEntryCostsItsTextAndSourcesPastTheCapAreRefused)
{
    // A short document followed by zeros up to 4 MiB, deflated into an
    // archive: the reader keeps the text up to the first zero, where parsing
    // stops, not four bytes a character of every zero after it.
    const size_t padded = 4u << 20;
    for (Encoding e : {ASCII, UTF16LE, UTF32LE}) {
        std::string bytes = encode("<a b=\"1\"/>", e, e != ASCII);
        bytes.resize(padded, '\0');
        fixtures::ZipWriter w;
        w.add("doc.xml", bytes, true);
        IReadFile* archive = iotest::memoryFile(w.bytes());
        CZipReader* zip = new CZipReader(archive, false, false);
        archive->drop();
        IReadFile* entry = zip->openFile("doc.xml");
        ASSERT_NE(entry, nullptr);
        // Taken with the entry already open. The second figure is read after the entry is dropped
        // and while the reader holds its text, so buffers used only during construction are not
        // counted.
        const size_t before = liveHeapBytes();
        IXMLReader* r = createIXMLReader(entry);
        entry->drop();
        EXPECT_LT(liveHeapBytes(), before + 65536) << e;
        EXPECT_EQ(nodes(r), (std::vector<std::string>{"1:a[b=1]/", "2:a"})) << e;
        r->drop();
        zip->drop();
    }
    // The cap holds for text of any length.
    for (int size : {XML_MAX_SOURCE_SIZE, XML_MAX_SOURCE_SIZE + 1}) {
        std::string bytes = "<a/>";
        bytes.resize(size_t(size), ' ');
        IXMLReaderUTF8* r = narrowReader(bytes);
        EXPECT_EQ(nodes(r).size(), size == XML_MAX_SOURCE_SIZE ? 2u : 0u) << size;
        r->drop();
    }
}

TEST(XMLReader, CutOffDocumentsEndCleanly)
{
    const char* const docs[] = {
        "<",
        "<a",
        "<a b",
        "<a b=",
        "<a b=\"x",
        "<a b='x\"",
        "<a b=\"1\" c",
        "</a",
        "<?xml",
        "<!-- open",
        "<!-- < <",
        "<![CDATA[ open",
        "<![CD",
        "<!",
        "text only",
        "<a>tail text",
        "<a/",
        "<a x=\"&amp",
        "\xFF\xFE",
        "\xFF\xFE<\x00",
        "\x00\x00\xFE\xFF\x00\x00\x00<",
    };
    for (const char* d : docs) {
        // strlen would stop at the zero bytes inside the marked texts. A leading zero means the 8
        // byte UTF-32 case; after FF, a non-zero third byte means mark plus one unit, 4 bytes, and
        // otherwise the mark alone, 2 bytes.
        const std::string bytes(d, d[0] == 0 ? 8 : (d[0] == '\xFF' ? (d[2] ? 4 : 2) : std::strlen(d)));
        IXMLReader* w = wideReader(bytes);
        nodes(w);
        EXPECT_FALSE(w->read()) << d;
        w->drop();
        IXMLReaderUTF8* n = narrowReader(bytes);
        nodes(n);
        EXPECT_FALSE(n->read()) << d;
        n->drop();
    }
}

TEST(XMLReader, AttributeWithoutQuotesEndsTheElement)
{
    // The search for y's opening quote runs to the end of the text. By then the node type is set
    // and x is stored, but the name is assigned after the attributes and so still reads "prev".
    IXMLReaderUTF8* r = narrowReader("<prev/><a x=\"1\" y=2>");
    ASSERT_TRUE(r->read());
    ASSERT_TRUE(r->read()); // end of prev
    ASSERT_TRUE(r->read());
    EXPECT_EQ(r->getNodeType(), EXN_ELEMENT);
    EXPECT_STREQ(r->getNodeName(), "prev"); // the faulty element keeps the earlier name
    EXPECT_EQ(r->getAttributeCount(), 1);
    EXPECT_FALSE(r->read());
    r->drop();
}

} // namespace

namespace {

TEST(XMLReader, RandomlyDamagedDocumentsReadCleanly)
{
    const std::string good = kDocument;
    // A fixed seed, so every run damages the same places in the same way.
    uint32_t seed = 77;
    // Mostly markup characters, because they change the structure and lead into the parser's rarer
    // branches.
    const char alphabet[] = "<>/!?[]-=\"' &;abx\n";
    for (int round = 0; round < 600; ++round) {
        // Cuts 0 to 36 characters off the end before one to five others are replaced.
        std::string bad = good.substr(0, good.size() - (round % 13) * 3);
        for (int k = 0; k < 1 + round % 5; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // The array's size counts its terminator; the minus one keeps zero bytes out of the
            // damage.
            bad[(seed >> 8) % bad.size()] = alphabet[(seed >> 24) % (sizeof(alphabet) - 1)];
        }
        const std::string encoded = encode(bad, Encoding(round % 6), round % 2 == 0);
        IXMLReader* w = wideReader(encoded);
        nodes(w);
        // False here means the nodes ran out before the limit in nodes() was reached.
        EXPECT_FALSE(w->read());
        w->drop();
        IXMLReaderUTF8* n = narrowReader(encoded);
        nodes(n);
        EXPECT_FALSE(n->read());
        n->drop();
    }
}

} // namespace
