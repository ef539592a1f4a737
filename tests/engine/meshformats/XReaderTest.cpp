// The X file reading layer: the header, text and binary tokens, numbers in
// both forms (text numbers with exponents as C reads them), colours,
// semicolons, quoted strings, skipped objects and templates, paths, and
// binary records cut short.

#include <gtest/gtest.h>

#include <functional>

#include "CXMeshFileLoader.h"
#include "MeshFormatTestSupport.h"
#include "XFileWriter.h"

using namespace zoz;
using namespace meshtest;

namespace {

/// A loader holding the bytes as its current file.
struct Reader {
    // The loader is built with null arguments, as these tests only need its reading layer. A
    // refused header leaves Loaded false without failing the test, so each test decides what a
    // failed load means.
    explicit Reader(const fixtures::Bytes& bytes, const char* name = "models/m.x") : Loader(nullptr, nullptr)
    {
        io::IReadFile* file = memoryFile(asString(bytes), name);
        Loaded = Loader.readFileIntoMemory(file);
        // Gives up this reference as soon as the load returns, so nothing in Reader holds the file
        // while tokens are read later.
        file->drop();
    }
    // Reads on from the current position and uses the data up. It stops at the first empty token,
    // which is how the end shows, but an unknown binary code also gives an empty token and would
    // end the loop early.
    std::vector<std::string> tokens()
    {
        std::vector<std::string> out;
        for (core::stringc t = Loader.getNextToken(); t.size(); t = Loader.getNextToken())
            out.push_back(t.c_str());
        return out;
    }
    scene::CXMeshFileLoader Loader;
    bool Loaded;
};

fixtures::Bytes text(const std::string& body, const std::string& floatSize = "0032")
{
    fixtures::Bytes b = fixtures::xHeader("txt ", floatSize);
    // The line break closes the header line. The reader skips whatever is left of that line, so
    // without it the first line of the body would be lost.
    fixtures::putText(b, "\r\n" + body);
    return b;
}

} // namespace

// The dot is part of the match and must belong to the last extension: "x" alone and a name going
// on after ".x" are refused. A null name gives false.
TEST(XReader, TakesNamesEndingInDotX)
{
    scene::CXMeshFileLoader loader(nullptr, nullptr);
    EXPECT_TRUE(loader.isALoadableFileExtension("models/dwarf.x"));
    EXPECT_FALSE(loader.isALoadableFileExtension("models/dwarf.x.bak"));
    EXPECT_FALSE(loader.isALoadableFileExtension("x"));
    EXPECT_FALSE(loader.isALoadableFileExtension(nullptr));
}

TEST(XReader, Headers)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* line; // "" when the header is taken
        bool binary;
        u8 floatSize;
    };
    // A full header is 16 characters, such as "xof 0303txt 0032", and the "too small" case has 15.
    // The compressed case also carries a bad float size, so its message shows which of the two
    // checks comes first.
    const Case cases[] = {
        {"text, 32-bit floats, header only", "xof 0303txt 0032", "", false, 4},
        {"binary, 64-bit floats", "xof 0302bin 0064", "", true, 8},
        {"too small", "xof 0303txt 003", "1 X File is too small.", false, 0},
        {"wrong magic", "xog 0303txt 0032", "1 Not an x file, wrong header.", false, 0},
        {"compressed, refused before the float size", "xof 0303tzip0099", "1 Only uncompressed x files currently supported.",
         false, 0},
        {"float size 16", "xof 0303txt 0016", "1 Float size not supported.", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must exist before the Reader, because the load that writes the messages runs in the
        // Reader's constructor.
        RecordingLogger log;
        Reader r(fixtures::Bytes(c.bytes.begin(), c.bytes.end()));
        // The load has to succeed exactly when the expected line is the empty string.
        EXPECT_EQ(r.Loaded, *c.line == 0);
        if (*c.line) {
            EXPECT_EQ(log.Lines, std::vector<std::string>{c.line});
            continue;
        }
        EXPECT_TRUE(log.Lines.empty());
        EXPECT_EQ(r.Loader.isBinary(), c.binary);
        EXPECT_EQ(r.Loader.getFloatSize(), c.floatSize);
        // Both accepted headers, 0303 and 0302, have major version 3; they differ only in the last
        // two digits.
        EXPECT_EQ(r.Loader.getMajorVersion(), 3u);
        EXPECT_EQ(r.tokens(), std::vector<std::string>{});
        // The directory comes from the default file name "models/m.x" and keeps its final slash.
        EXPECT_EQ(r.Loader.getFileDir(), "models/");
    }
}

TEST(XReader, TextTokens)
{
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> tokens;
    };
    // Delimiters end a token and are tokens themselves, so no blanks are needed around them.
    // Comment marks count only where a token would start: "x#y" stays whole. A guid is one token
    // together with its angle brackets.
    const std::vector<Case> cases = {
        {"delimiters", "Mesh{1;2,3;}", {"Mesh", "{", "1", ";", "2", ",", "3", ";", "}"}},
        {"rest of the header line skipped", "", {}},
        {"comments", "// all of this\nFrame # and this\r\n  Root", {"Frame", "Root"}},
        {"slashes inside a token", "a//b c/d", {"a//b", "c/d"}},
        {"hash inside a token", "x#y", {"x#y"}},
        {"guid in angle brackets", "template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> }",
         {"template", "Mesh", "{", "<3D82AB44-62DA-11cf-AB39-0020AF71E433>", "}"}},
        {"every white space", "a\tb\vc\fd\re\nf", {"a", "b", "c", "d", "e", "f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::Bytes b = fixtures::xHeader();
        // Puts words on the header line itself, which text() cannot do. If they were not skipped
        // they would show up as extra tokens in front of each expected list.
        fixtures::putText(b, " rest of the line\n" + c.body);
        Reader r(b);
        ASSERT_TRUE(r.Loaded);
        EXPECT_EQ(r.tokens(), c.tokens);
    }
}

TEST(XReader, TextNumbers)
{
    struct Case {
        const char* what;
        std::string body;
        // The calls run in this order on one reader, so each result also shows where the call
        // before it stopped.
        std::string calls; // 'i' readInt, 'f' readFloat, 't' getNextToken
        std::vector<std::string> results;
    };
    // Two readInt calls on "-12" both give 0 and leave the minus unread, so the token after them
    // is still "-12". In "4.5e;" the e has no digits behind it and is left as the next token.
    // 4294967297 is 2^32 + 1, which wraps to 1.
    const std::vector<Case> cases = {
        {"integers over punctuation", "3;\n 12,7;", "iii", {"3", "12", "7"}},
        {"a minus stops an integer", "-12", "iit", {"0", "0", "-12"}},
        {"fractions", ".25 -3.5 7", "fff", {"0.25", "-3.5", "7"}},
        {"exponent after a fraction", "1.5e2", "f", {"150"}},
        {"exponent after digits", "2e5;", "ft", {"200000", ";"}},
        {"signed exponent", "1.5e+3 2.5e-1", "ff", {"1500", "0.25"}},
        {"upper-case exponent", "1.5E3", "f", {"1500"}},
        {"an e without digits ends the number", "4.5e;", "ft", {"4.5", "e"}},
        {"semicolons and commas passed over", "1.0;2.0,3.0", "fff", {"1", "2", "3"}},
        {"comments passed over", "# 9.0\n// 8\n 2.5", "f", {"2.5"}},
        {"letters passed over", "Key 4", "i", {"4"}},
        {"end of the data", "", "ifi", {"0", "0", "0"}},
        {"a lone minus", "- ;", "ft", {"0", ";"}},
        {"integer wraps", "4294967297", "i", {"1"}},
        {"long fraction", "0.1234567890123456789", "f", {"0.123457"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader r(text(c.body));
        ASSERT_TRUE(r.Loaded);
        std::vector<std::string> got;
        for (char call : c.calls) {
            char out[32];
            if (call == 'i')
                std::snprintf(out, sizeof out, "%u", r.Loader.readInt());
            else if (call == 'f')
                std::snprintf(out, sizeof out, "%g", double(r.Loader.readFloat()));
            else
                std::snprintf(out, sizeof out, "%s", r.Loader.getNextToken().c_str());
            got.push_back(out);
        }
        EXPECT_EQ(got, c.results);
    }
}

TEST(XReader, BinaryTokens)
{
    fixtures::Bytes b = fixtures::xHeader("bin ");
    fixtures::xName(b, "Root");
    fixtures::xString(b, "abc");
    fixtures::xInteger(b, 5);
    fixtures::xGuid(b);
    fixtures::xIntList(b, {1, 2, 3});
    // The 4 is the number of bytes written for each float. The reader takes its own width from the
    // header, so the two must agree or the codes after the list would be read from the wrong
    // place.
    fixtures::xFloatList(b, {1.5, 2.5}, 4);
    // These codes match the expected tokens in order: 10 to 20 are the eleven delimiters from "{"
    // to ";", then 31 is template, 40 WORD, 47 SDWORD, 48 void and 52 array.
    for (uint16_t code : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 31, 40, 47, 48, 52})
        fixtures::xCode(b, code);
    fixtures::xName(b, "after");
    Reader r(b);
    ASSERT_TRUE(r.Loaded);
    const std::vector<std::string> expected = {
        "Root", "abc", "<integer>", "<guid>", "<int_list>", "<flt_list>", "{", "}", "(", ")", "[", "]", "<", ">",
        ".", ",", ";", "template", "WORD", "SDWORD", "void", "array", "after"};
    // Integers, guids and lists come back as placeholders such as "<int_list>". Their values are
    // stepped over, otherwise the following tokens would not line up.
    EXPECT_EQ(r.tokens(), expected);

    // An unknown code uses up only its own two bytes and gives an empty token, after which reading
    // goes on. An empty token in binary data is therefore no proof of the end, and tokens() would
    // miss "next" here.
    for (uint16_t code : {4, 8, 9, 21, 53}) {
        SCOPED_TRACE(code);
        fixtures::Bytes c = fixtures::xHeader("bin ");
        fixtures::xCode(c, code);
        fixtures::xName(c, "next");
        Reader unknown(c);
        EXPECT_EQ(unknown.Loader.getNextToken(), "");
        EXPECT_EQ(unknown.Loader.getNextToken(), "next");
    }
}

TEST(XReader, BinaryNumbers)
{
    for (int floatBytes : {4, 8}) {
        SCOPED_TRACE(floatBytes);
        // The header's bit count and the width of the list values must change together: "0032" for
        // 4 bytes, "0064" for 8.
        fixtures::Bytes b = fixtures::xHeader("bin ", floatBytes == 4 ? "0032" : "0064");
        fixtures::xIntList(b, {7, 8, 9});
        fixtures::xFloatList(b, {0.1, -2.5}, floatBytes);
        fixtures::xInteger(b, 42);
        fixtures::xName(b, "tail");
        Reader r(b);
        ASSERT_TRUE(r.Loaded);
        EXPECT_EQ(r.Loader.readInt(), 7u);
        // The first readInt opens the list of three and takes one value, leaving two. At 0 the
        // next read starts a new record.
        EXPECT_EQ(r.Loader.getListRemaining(), 2u);
        EXPECT_EQ(r.Loader.readInt(), 8u);
        EXPECT_EQ(r.Loader.readInt(), 9u);
        EXPECT_EQ(r.Loader.getListRemaining(), 0u);
        // 0.1 has no exact binary form and the 8-byte value is narrowed to float, so the
        // comparison allows for rounding.
        EXPECT_FLOAT_EQ(r.Loader.readFloat(), 0.1f);
        EXPECT_FLOAT_EQ(r.Loader.readFloat(), -2.5f);
        EXPECT_EQ(r.Loader.readInt(), 42u); // a single integer record
        EXPECT_EQ(r.Loader.getNextToken(), "tail");
        // Past the end every number is 0 and every token empty.
        EXPECT_EQ(r.Loader.readInt(), 0u);
        EXPECT_EQ(r.Loader.readFloat(), 0.f);
        EXPECT_EQ(r.Loader.getNextToken(), "");
    }
}

// A record that does not fit must move the reader to the end, so that its leftover bytes are never
// taken for further tokens or numbers.
TEST(XReader, BinaryRecordsCutShortEndTheData)
{
    struct Case {
        const char* what;
        std::function<void(fixtures::Bytes&)> write;
        size_t cut; // bytes removed from the end
        const char* call;
    };
    // The huge counts guard the size check: 0x40000000 floats of 4 bytes make 2^32, which is 0 in
    // 32-bit arithmetic and would seem to fit. Cutting 4 bytes from the list {1, 2} removes its
    // second value, so the second readInt runs out of data.
    const std::vector<Case> cases = {
        {"name longer than the data", [](fixtures::Bytes& b) { fixtures::xName(b, "Root"); }, 2, "t"},
        {"huge name count", [](fixtures::Bytes& b) { fixtures::xCode(b, 1); fixtures::putLE32(b, 0xFFFFFFFFu); }, 0, "t"},
        {"string without its end code", [](fixtures::Bytes& b) { fixtures::xString(b, "abc"); }, 1, "t"},
        {"guid cut", [](fixtures::Bytes& b) { fixtures::xGuid(b); }, 3, "t"},
        {"int list cut", [](fixtures::Bytes& b) { fixtures::xIntList(b, {1, 2}); }, 1, "t"},
        {"huge float list", [](fixtures::Bytes& b) { fixtures::xCode(b, 7); fixtures::putLE32(b, 0x40000000u); }, 0, "t"},
        {"half a code", [](fixtures::Bytes& b) { fixtures::putU8(b, 1); }, 0, "t"},
        {"integer list read past its values", [](fixtures::Bytes& b) { fixtures::xIntList(b, {1, 2}); }, 4, "ii"},
        {"float cut", [](fixtures::Bytes& b) { fixtures::xFloatList(b, {1.0}, 4); }, 2, "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::Bytes b = fixtures::xHeader("bin ");
        c.write(b);
        b.resize(b.size() - c.cut);
        Reader r(b);
        ASSERT_TRUE(r.Loaded);
        for (const char* call = c.call; *call; ++call) {
            if (*call == 't')
                EXPECT_EQ(r.Loader.getNextToken(), "");
            else if (*call == 'i')
                r.Loader.readInt();
            else
                EXPECT_EQ(r.Loader.readFloat(), 0.f);
        }
        EXPECT_EQ(r.Loader.getNextToken(), "");
        EXPECT_EQ(r.Loader.readInt(), 0u);
    }
}

TEST(XReader, ColoursAndSemicolons)
{
    Reader r(text("1.0;0.5;0.0;1.0;;\n-0.5;2.0;0.25;, 1.0;0.0;0.0;0.0 x"));
    ASSERT_TRUE(r.Loaded);
    video::SColor c;
    EXPECT_TRUE(r.Loader.readRGBA(c));
    // SColor takes alpha first. Channels are scaled by 255 and cut down to whole numbers, so 0.5
    // gives 127.5 and then 127.
    EXPECT_EQ(c, video::SColor(255, 255, 127, 0));
    EXPECT_EQ(r.Loader.getNextToken(), ";"); // the second semicolon stays
    r.Loader.readRGB(c);
    // readRGB sets alpha to 255. The negative red becomes 0, green 2.0 scales to 510 and keeps its
    // low eight bits, 254, and blue 0.25 gives 63.
    EXPECT_EQ(c, video::SColor(255, 0, 254, 63));
    EXPECT_EQ(r.Loader.getNextToken(), ",");
    EXPECT_FALSE(r.Loader.readRGBA(c)); // followed by "x", not a semicolon

    Reader two(text("; ; ; x"));
    // The first call uses up two of the three semicolons. The second finds one and then "x", so it
    // fails.
    EXPECT_TRUE(two.Loader.checkForTwoFollowingSemicolons());
    EXPECT_FALSE(two.Loader.checkForTwoFollowingSemicolons());

    Reader binary(fixtures::xHeader("bin "));
    // Binary data needs no separators: both checks succeed even with nothing after the header.
    EXPECT_TRUE(binary.Loader.checkForOneFollowingSemicolons());
    EXPECT_TRUE(binary.Loader.checkForTwoFollowingSemicolons());
}

TEST(XReader, QuotedStrings)
{
    struct Case {
        const char* what;
        std::string body;
        bool result;
        std::string value; // appended to "pre:"
    };
    // The result is true only when a semicolon directly follows the closing quote. The text is
    // appended even when the call fails, as with a blank before the semicolon or a missing closing
    // quote.
    const std::vector<Case> cases = {
        {"quoted and closed", "  \"tex.png\";", true, "pre:tex.png"},
        {"blank before the semicolon", "\"tex.png\" ;", false, "pre:tex.png"},
        {"not quoted", "tex.png;", false, "pre:"},
        {"after a comment", "// c\n\"a b\";", true, "pre:a b"},
        {"no closing quote", "\"tex.png", false, "pre:tex.png"},
        {"end of the data", "", false, "pre:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader r(text(c.body));
        core::stringc s = "pre:";
        EXPECT_EQ(r.Loader.getNextTokenAsString(s), c.result);
        EXPECT_EQ(std::string(s.c_str()), c.value);
    }
    fixtures::Bytes b = fixtures::xHeader("bin ");
    fixtures::xString(b, "skin.png");
    Reader binary(b);
    core::stringc s = "pre:";
    EXPECT_TRUE(binary.Loader.getNextTokenAsString(s));
    // In binary data the string replaces the old content instead of being appended to "pre:", and
    // no semicolon is needed.
    EXPECT_EQ(s, "skin.png");
}

TEST(XReader, ObjectHeadsUnknownObjectsAndTemplates)
{
    Reader r(text("Frame Root { A { B { } } C { } } Material { } next"));
    core::stringc name;
    EXPECT_EQ(r.Loader.getNextToken(), "Frame");
    EXPECT_TRUE(r.Loader.readHeadOfDataObject(&name));
    EXPECT_EQ(name, "Root");
    // Skips one whole object, from its type name to the matching brace, counting nested braces on
    // the way. The closing brace of Root is left for the caller.
    EXPECT_TRUE(r.Loader.parseUnknownDataObject()); // A with B inside
    EXPECT_TRUE(r.Loader.parseUnknownDataObject()); // C
    EXPECT_EQ(r.Loader.getNextToken(), "}");
    EXPECT_EQ(r.Loader.getNextToken(), "Material");
    // The name is optional in the file and so is the pointer to receive it: "Material {" is a
    // valid head.
    EXPECT_TRUE(r.Loader.readHeadOfDataObject());
    EXPECT_EQ(r.Loader.getNextToken(), "}");
    EXPECT_EQ(r.Loader.getNextToken(), "next");

    Reader open(text("A { B { }"));
    // The only closing brace belongs to B, so the data ends while A is still open.
    EXPECT_FALSE(open.Loader.parseUnknownDataObject());

    // Parsing starts at the template's name, with the word "template" already taken by the caller.
    Reader templates(text("Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; } Header ; x"));
    EXPECT_TRUE(templates.Loader.parseDataObjectTemplate());
    // Created after the successful parse, so it records only what the failing one writes.
    RecordingLogger log;
    EXPECT_FALSE(templates.Loader.parseDataObjectTemplate());
    EXPECT_EQ(log.Lines, std::vector<std::string>{"2 Left delimiter in template data object missing. | Header"});
    Reader unended(text("Vector { <guid> FLOAT x;"));
    EXPECT_FALSE(unended.Loader.parseDataObjectTemplate());
}

TEST(XReader, StripPathFromString)
{
    // The split is at the last separator of either kind, here the backslash. True returns the part
    // up to and including it, false the part after it. Without a separator the path is empty and
    // the whole string is the name.
    EXPECT_EQ(scene::CXMeshFileLoader::stripPathFromString("a/b\\c.png", true), "a/b\\");
    EXPECT_EQ(scene::CXMeshFileLoader::stripPathFromString("a/b\\c.png", false), "c.png");
    EXPECT_EQ(scene::CXMeshFileLoader::stripPathFromString("c.png", true), "");
    EXPECT_EQ(scene::CXMeshFileLoader::stripPathFromString("c.png", false), "c.png");
    EXPECT_EQ(scene::CXMeshFileLoader::stripPathFromString("dir/", false), "");
}
