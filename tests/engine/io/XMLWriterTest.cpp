/*
 * Drives CXMLWriter against a file in memory and compares the exact bytes, with expected texts
 * turned into four-byte little-endian characters by utf32le. Written ties one writer to one file.
 * The output depends on the order of calls, since opening and closing tags change the depth used
 * for tabs, and text suppresses the tabs of the closing tag after it.
 */
#include <gtest/gtest.h>

#include "CXMLWriter.h"
#include "IoTestHelpers.h"

using namespace zoz;
using namespace zoz::io;
using iotest::utf32le;

namespace {

struct Written {
    // The file member is declared before the writer and so is initialized first, which the
    // writer's constructor call relies on. The default of -1 sets no limit on writing.
    Written(long failAfter = -1) : file(new iotest::MemoryWriteFile(failAfter)), writer(new CXMLWriter(file)) {}
    ~Written()
    {
        writer->drop();
        file->drop();
    }
    iotest::MemoryWriteFile* file;
    CXMLWriter* writer;
};

TEST(XMLWriter, HeaderIsMarkDeclarationAndCarriageReturn)
{
    Written w;
    w.writer->writeXMLHeader();
    // The mark contains zero bytes, so its length of 4 is given explicitly. The declaration has 21
    // characters, which makes 84 bytes.
    const std::string expected = std::string("\xFF\xFE\x00\x00", 4) + utf32le("<?xml version=\"1.0\"?>") + utf32le("\r");
    EXPECT_EQ(w.file->data, expected);
    EXPECT_EQ(w.file->data.size(), 4u + 84u + 4u);
}

TEST(XMLWriter, ElementsAreIndentedByDepth)
{
    Written w;
    w.writer->writeElement(L"a");
    w.writer->writeLineBreak();
    // An empty element is indented at the current depth but does not raise it, so </a> returns to
    // depth 0.
    w.writer->writeElement(L"b", true, L"x", L"1");
    w.writer->writeLineBreak();
    w.writer->writeClosingTag(L"a");
    w.writer->writeLineBreak();
    EXPECT_EQ(w.file->data, utf32le("<a>\r\t<b x=\"1\" />\r</a>\r"));
}

TEST(XMLWriter, NestedElementsTextAndComments)
{
    Written w;
    w.writer->writeElement(L"root");
    w.writer->writeElement(L"mid");
    w.writer->writeElement(L"leaf");
    w.writer->writeText(L"t");
    w.writer->writeClosingTag(L"leaf");
    // A comment is escaped like text and counts as text for the tag after it: </mid> stands at
    // depth 1 but gets no tab.
    w.writer->writeComment(L"c<d");
    w.writer->writeClosingTag(L"mid");
    w.writer->writeClosingTag(L"root");
    // After text the closing tag follows directly; a closing tag at depth 0 has no tabs.
    EXPECT_EQ(w.file->data, utf32le("<root>\t<mid>\t\t<leaf>t</leaf><!--c&lt;d--></mid></root>"));
}

TEST(XMLWriter, ValuesAreEscaped)
{
    Written w;
    // A pair with a null name or a null value is left out and the later ones still count; an empty
    // value is written. The apostrophe needs no escape inside double quotes.
    w.writer->writeElement(L"e", true, L"v", L"&<>\"'", L"skipped", nullptr, nullptr, L"also skipped", L"w", L"");
    EXPECT_EQ(w.file->data, utf32le("<e v=\"&amp;&lt;&gt;&quot;'\" w=\"\" />"));
}

TEST(XMLWriter, ArrayFormWritesPairsUpToTheShorterArray)
{
    Written w;
    core::array<core::stringw> names;
    core::array<core::stringw> values;
    names.push_back(L"a");
    names.push_back(L"b");
    names.push_back(L"c");
    values.push_back(L"1");
    values.push_back(L"2");
    w.writer->writeElement(L"e", false, names, values);
    // The first element was left open, so this one stands at depth 1 and gets a tab although no
    // line break was written.
    w.writer->writeElement(L"f", true, names, values);
    EXPECT_EQ(w.file->data, utf32le("<e a=\"1\" b=\"2\">\t<f a=\"1\" b=\"2\" />"));
}

TEST(XMLWriter, NullArgumentsWriteNothing)
{
    Written w;
    w.writer->writeElement(nullptr);
    w.writer->writeClosingTag(nullptr);
    w.writer->writeText(nullptr);
    w.writer->writeComment(nullptr);
    EXPECT_TRUE(w.file->data.empty());

    CXMLWriter* none = new CXMLWriter(nullptr);
    none->writeXMLHeader();
    none->writeElement(L"a");
    none->writeClosingTag(L"a");
    none->writeText(L"x");
    none->writeLineBreak();
    // Having no file is not counted as a failed write.
    EXPECT_FALSE(none->hasWriteError());
    none->drop();
}

TEST(XMLWriter, UnbalancedClosingTagsLoseTheirIndentation)
{
    Written w;
    // Closing at depth 0 takes the depth to -1. Opening a brings it back to 0, so b has no tab
    // where it would normally have one.
    w.writer->writeClosingTag(L"x");
    w.writer->writeElement(L"a");
    w.writer->writeElement(L"b", true);
    EXPECT_EQ(w.file->data, utf32le("</x><a><b />"));
}

TEST(XMLWriter, ShortWritesAreRememberedForGood)
{
    // Three characters of four bytes each make 12.
    Written w(12); // room for "<a>" only
    EXPECT_FALSE(w.writer->hasWriteError());
    w.writer->writeElement(L"a");
    EXPECT_FALSE(w.writer->hasWriteError());
    w.writer->writeText(L"long text that does not fit");
    EXPECT_TRUE(w.writer->hasWriteError());
    // Lifting the limit lets the next write succeed, which shows that a later success does not
    // clear the error.
    w.file->FailAfter = -1;
    w.writer->writeLineBreak();
    EXPECT_TRUE(w.writer->hasWriteError());
}

} // namespace
