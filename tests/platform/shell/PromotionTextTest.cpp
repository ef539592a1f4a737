// The promotion response text: header lists, the bundle's package version,
// the pages between their marks, plain names, the page rewrites and the
// bundle list of the update request.

#include "KPBResponse.h"
#include "PromotionWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(PromotionText, HeaderListsAreReadAlongTheirLine)
{
    struct Case {
        const char* text;
        char separator;
        size_t start;
        Names entries;
        size_t next;
    } cases[] = {
        {";;a.htm;;b.htm;;\nrest", ';', 0, {"a.htm", "b.htm", ""}, 17},
        {";;x;;\r\n\r\nrest", ';', 0, {"x", "\r"}, 9},
        {";;\n", ';', 0, {""}, 3},
        // Four in a row end the list: the next read starts at the fourth.
        {"##A##B####??C??\n", '#', 0, {"A", "B"}, 9},
        {"##A##B####??C??\n", '?', 9, {"C", ""}, 16},
        // Three in a row: an empty entry, then the scan goes on.
        {";;;x\n", ';', 0, {""}, 5},
        // No line feed: the list ends with the text.
        {";;x", ';', 0, {"x"}, 3},
        // Other separators are text; an entry runs up to its own separator.
        {"..;;a#b;;\n", ';', 0, {"a#b", ""}, 10},
        {"", ';', 0, {}, 0},
    };
    for (const Case& c : cases) {
        kpb::HeaderList list;
        EXPECT_EQ(kpb::readHeaderList(c.text, c.start, c.separator, kpb::kMaxNameLength, list), c.next) << c.text;
        EXPECT_EQ(list.entries, c.entries) << c.text;
        EXPECT_FALSE(list.overflow) << c.text;
    }
}

TEST(PromotionText, UsersTakeEveryEntryButTheLast)
{
    kpb::HeaderList list;
    kpb::readHeaderList(fixtures::promotionList(';', {"a.htm", "b.htm"}), 0, ';', kpb::kMaxNameLength, list);
    EXPECT_EQ(list.used(), (Names{"a.htm", "b.htm"}));
    kpb::HeaderList empty;
    kpb::readHeaderList(fixtures::promotionList('#', {}), 0, '#', kpb::kMaxCodeLength, empty);
    EXPECT_TRUE(empty.used().empty());
}

TEST(PromotionText, OverlongEntriesAndTooManyEntriesAreRefused)
{
    kpb::HeaderList code;
    kpb::readHeaderList(fixtures::promotionList('#', {"ABCDEFGH"}), 0, '#', kpb::kMaxCodeLength, code);
    EXPECT_TRUE(code.overflow) << "codes hold 7 bytes";
    EXPECT_TRUE(code.used().empty());

    kpb::HeaderList fits;
    kpb::readHeaderList(fixtures::promotionList('#', {"ABCDEFG"}), 0, '#', kpb::kMaxCodeLength, fits);
    EXPECT_FALSE(fits.overflow);

    kpb::HeaderList name;
    kpb::readHeaderList(fixtures::promotionList(';', {std::string(256, 'n')}), 0, ';', kpb::kMaxNameLength, name);
    EXPECT_TRUE(name.overflow);

    Names many(kpb::kMaxEntries, "p");
    kpb::HeaderList full;
    kpb::readHeaderList(fixtures::promotionList(';', many), 0, ';', kpb::kMaxNameLength, full);
    EXPECT_TRUE(full.overflow) << "1024 names and the final pair make 1025 entries";
    many.pop_back();
    kpb::HeaderList most;
    kpb::readHeaderList(fixtures::promotionList(';', many), 0, ';', kpb::kMaxNameLength, most);
    EXPECT_FALSE(most.overflow);
    EXPECT_EQ(most.used().size(), kpb::kMaxEntries - 1);
}

TEST(PromotionText, BundleVersionIsTheTextAfterTheLastEquals)
{
    struct Case {
        std::string text;
        const char* version;
    } cases[] = {
        {"<a href=\"x\">=</a>\nversion=2.1\n", "2.1"},
        {"a=b=1.0\x0eignored", "1.0"},
        {"x=2.1", "2.1"},
        {"no version here", ""},
        {"v=" + std::string(25, '9') + "\n", "9999999999999999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kpb::bundleVersion(c.text), c.version) << c.text;
}

TEST(PromotionText, PagesAreThePiecesBetweenTheFirstAndLastMark)
{
    EXPECT_EQ(kpb::splitPages("head<SEPARATOR>1<SEPARATOR>2<SEPARATOR><SEPARATOR>4<SEPARATOR>tail"),
              (Names{"1", "2", "", "4"}));
    EXPECT_TRUE(kpb::splitPages("head<SEPARATOR>tail").empty());
    EXPECT_TRUE(kpb::splitPages("no marks").empty());
}

TEST(PromotionText, OnlyPlainNamesAreAccepted)
{
    for (const char* name : {"redir.htm", "icon.jpg", "A1", "page-2_b.htm", ".hidden"})
        EXPECT_TRUE(kpb::isPlainName(name)) << name;
    for (const char* name : {"", "..", "../x.htm", "a/b.htm", "a\\b.htm", "/etc/passwd", "x..htm", "a\nb"})
        EXPECT_FALSE(kpb::isPlainName(name)) << name;
}

TEST(PromotionText, BundlePagesPointIntoTheBundleAndLinksCarryTheDeviceQuery)
{
    const std::string tail(90, '.');
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"<img src=\"RES/img.png\">", "<img src=\"/b/html/RES/img.png\">"},
        // "RES/" in the last 5 bytes is left alone.
        {"xRES/a", "xRES/a"},
        {"xxRES/", "xxRES/"},
        {"<a href=\"http://s/g.php?g=A1\">" + tail, "<a href=\"http://s/g.php?g=&q=1A1\">" + tail},
        {"<a href=\"http://s/f.php?fg=B\">" + tail, "<a href=\"http://s/f.php?fg=&q=1B\">" + tail},
        // A prefix that begins 80 bytes or fewer before the end is left alone.
        {"http://s/g.php?g=" + std::string(63, '.'), "http://s/g.php?g=" + std::string(63, '.')},
        {"http://s/g.php?g=" + std::string(64, '.'), "http://s/g.php?g=&q=1" + std::string(64, '.')},
        // A text that only looks like a prefix in places is not one.
        {"http://s/g.phq?g=" + tail, "http://s/g.phq?g=" + tail},
    };
    const Names prefixes = {"http://s/g.php?g=", "http://s/f.php?fg=", "&p="};
    for (const Case& c : cases)
        EXPECT_EQ(kpb::rewriteBundlePages(c.text, "/b/html", prefixes, "&q=1"), c.expected) << c.text;
}

TEST(PromotionText, ReplyPagesTurnTheirResourceMarkIntoTheBundleFolder)
{
    EXPECT_EQ(kpb::rewriteReplyPages("<img src=\"RE_/a.jpg\">", "/b/html"), "<img src=\"/b/html/RES/a.jpg\">");
    EXPECT_EQ(kpb::rewriteReplyPages("..RE_/", "/b/html"), "..RE_/");
    EXPECT_EQ(kpb::rewriteReplyPages("RES/a.jpg and more", "/b/html"), "RES/a.jpg and more");
}

TEST(PromotionText, BundleListJoinsListedAndFreeCodes)
{
    struct Case {
        Names listed, free;
        const char* expected;
    } cases[] = {
        {{"A", "B"}, {"C", "D"}, "A,B,,C,D"},
        {{"A", "B"}, {}, "A,B,"},
        {{}, {"C"}, ",,C"},
        {{}, {}, ","},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kpb::bundleList(c.listed, c.free), c.expected);
}

} // namespace
