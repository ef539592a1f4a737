// Bitmap fonts: decoding UTF-8 into glyphs, measuring, numbers with
// separators, shortening, word wrap and pages, seen through a recording
// canvas; and the string tables.

#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelImage.h"
#include "OnlineSpriteWriter.h"
#include "OnlineStringTableWriter.h"
#include "RecordingCanvas.h"
#include "VendrelStringManager.h"
#include "SystemTestSupport.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cstdio>
#include <map>

using systemtest::RecordingCanvas;

namespace {

// Tests text layout with an artificial font whose glyph widths are easy to add up. A generated
// sprite gives each glyph its own source position, the recording canvas writes down the regions
// drawn, and FontFixture turns these back into glyph numbers, positions and readable text. Layout
// results such as widths and line ends are read from the font after a measuring call. Numbers and
// string tables depend on the host's language, so those tests create a host as well.
constexpr int kHeight = 10;

// Glyph g is module g at (2g, 0): 4 wide for the space, 8 for digits, 3 for
// ',' and '.', 6 for the rest.
int GlyphWidth(int g)
{
    if (g == 0)
        return 4;
    // Glyph numbers are ASCII codes less 32, so '0' to '9' are 16 to 25, ',' is 12 and '.' is 14.
    if (g >= 16 && g <= 25)
        return 8;
    if (g == 12 || g == 14)
        return 3;
    return 6;
}

fixtures::OnlineSprite FontSprite()
{
    fixtures::OnlineSprite s;
    s.frames.resize(1);
    // Glyphs overlap in the picture, being up to 8 wide but only 2 apart. That does no harm since
    // no pixels are looked at, and 219 of them fit within the 512 pixel wide image.
    for (int g = 0; g <= 218; ++g) {
        s.modules.push_back({2 * g, 0, GlyphWidth(g), kHeight});
        s.frames[0].modules.push_back({g, 0, 0, 0});
    }
    return s;
}

// Joins sprite, image and font by plain pointers to its own members, so nothing here is allocated
// for the font to free.
struct FontFixture {
    CVendrelASprite sprite;
    vendrel::CVendrelImage image;
    CVendrelFont font;
    RecordingCanvas canvas;

    explicit FontFixture(int spacing = 0)
    {
        const fixtures::Bytes b = FontSprite().bytes();
        EXPECT_TRUE(sprite.Load(reinterpret_cast<const char*>(b.data()), 0, int(b.size())));
        image.SetSize(512, 16, 2048);
        sprite.m_pImage = &image;
        font.m_pSprite = &sprite;
        font.SetCharSpacing(spacing);
        // The clip is very wide so that it neither drops a glyph nor shifts its source column,
        // from which the glyph number is recovered.
        canvas.SetClip(-1000, -1000, 3000, 3000);
    }
    ~FontFixture()
    {
        // The links are cut before the members are destroyed. The image goes before the sprite,
        // which would otherwise still point to it.
        sprite.m_pImage = nullptr;
        font.m_pSprite = nullptr;
    }

    struct Glyph {
        int glyph, x, y;
    };
    // What was painted, glyph by glyph, in drawing order.
    std::vector<Glyph> Painted() const
    {
        std::vector<Glyph> out;
        for (const std::string& call : canvas.calls) {
            int sx, sy, w, h, t, x, y;
            // Calls other than regions do not yield seven numbers and are skipped. The source
            // column divided by 2 is the glyph number.
            if (std::sscanf(call.c_str(), "region %d,%d,%d,%d,%d,%d,%d", &sx, &sy, &w, &h, &t, &x, &y) == 7)
                out.push_back({sx / 2, x, y});
        }
        return out;
    }
    // The painted ASCII glyphs as text, left to right, rows joined by '/'.
    std::string Text() const
    {
        std::vector<Glyph> glyphs = Painted();
        // Drawing order is not reading order, since a minus sign is painted after its digits.
        // Sorting by row and then by column restores the text.
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const Glyph& a, const Glyph& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        std::string out;
        int row = glyphs.empty() ? 0 : glyphs[0].y;
        for (const Glyph& g : glyphs) {
            if (g.y != row) {
                out += '/';
                row = g.y;
            }
            // Glyphs below 96 map back to ASCII; accented letters and symbols all show as '#'.
            out += g.glyph < 96 ? char(g.glyph + 32) : '#';
        }
        return out;
    }
};

} // namespace

// An index goes in on a character's first byte and comes back on its last, so a loop's own
// increment reaches the next character. The three bytes of the euro sign leave it at 2. Bytes that
// form no known character give 160, and a cut-off sequence stops on its last byte, before the
// terminator.
TEST(OnlineFont, Utf8BecomesGlyphs)
{
    CVendrelFont font;
    struct Case {
        const char* text;
        int glyph;
        int last; // index left on the character's last byte
    };
    const Case cases[] = {
        {"A", 'A', 0},           {"\xC3\xBC", 205, 1},    {"\xFC", 160, 0},        {"\xE2\x82\xAC", 213, 2},
        {"\xE2\x84\xA2", 216, 2}, {"\xE2\x80\xA2", 217, 2}, {"\xC4\x80", 160, 1},    {"\xC3\xBD", 57, 1},
        {"\xC2\xA1", 212, 1},    {"\xC3\x9F", 207, 1},    {"\xC3", 160, 0},        {"\xE2\x82", 160, 1},
    };
    for (const Case& c : cases) {
        int index = 0;
        EXPECT_EQ(font.GetChar(c.text, index), c.glyph) << c.text;
        EXPECT_EQ(index, c.last) << c.text;
    }
}

// Spacing is added after each glyph, including the last: "ab" is 7 + 7 = 14 and "a b" is 7 + 5 + 7
// = 19. Several lines give the widest width, and an empty text still has the height of one line.
// Control characters take no width.
TEST(OnlineFont, TextsAreMeasuredLineByLine)
{
    FontFixture f(1);
    struct Case {
        const char* text;
        int width, height;
    };
    const Case cases[] = {
        {"ab", 14, kHeight},          {"a b", 19, kHeight},       {"ab\na", 14, kHeight + 4 + kHeight},
        {"", 0, kHeight},             {"\x01\x02", 0, kHeight},   {"12", 18, kHeight},
    };
    for (const Case& c : cases) {
        f.font.UpdateStringSizeEN(c.text);
        EXPECT_EQ(f.font.m_stringWidth, c.width) << c.text;
        EXPECT_EQ(f.font.m_stringHeight, c.height) << c.text;
    }
    EXPECT_EQ(f.font.GetLineHeight(), kHeight + 4);
}

// Bits 1 and 8 centre and right-align, so 100 becomes 94 or 88. Bits 2 and 32 do the same
// vertically, so 50 becomes 45 or 40.
TEST(OnlineFont, AnchorsPlaceTheText)
{
    struct Case {
        int anchor, x, y;
    };
    // "ab" is 12 wide and 10 high with no spacing.
    const Case cases[] = {{0, 100, 50}, {4 | 16, 100, 50}, {8, 88, 50}, {1, 94, 50}, {32, 100, 40}, {1 | 2, 94, 45}};
    for (const Case& c : cases) {
        FontFixture f;
        f.font.DrawString(&f.canvas, "ab", 100, 50, c.anchor);
        ASSERT_EQ(f.Painted().size(), 2u);
        EXPECT_EQ(f.Painted()[0].x, c.x) << c.anchor;
        EXPECT_EQ(f.Painted()[0].y, c.y) << c.anchor;
        // Drawing text must not leave tinting switched on for whatever is painted next.
        EXPECT_FALSE(f.canvas.m_bTint);
    }
    // Negative spacing moves the pen by its arithmetic half first.
    FontFixture f(-3);
    // Half of -3 rounds down to -2, so the pen starts at 98. The second glyph follows at 98 + 6 -
    // 3 = 101.
    f.font.DrawString(&f.canvas, "ab", 100, 50, 0);
    EXPECT_EQ(f.Painted()[0].x, 98);
    EXPECT_EQ(f.Painted()[1].x, 101);
}

// Languages differ in the separator and in when it starts: languages 3 and 5 leave four digits
// whole, and 5 uses a space from 100 000 on. The smallest int is included because its positive
// value does not fit in an int.
TEST(OnlineFont, NumbersCarryTheSeparatorOfTheLanguage)
{
    struct Case {
        int n, language;
        const char* drawn;
    };
    const Case cases[] = {
        {999, 0, "999"},          {1000, 0, "1,000"},          {1000, 3, "1000"},         {1000, 4, "1 000"},
        {1000, 2, "1.000"},       {100000, 0, "100,000"},      {100000, 5, "100 000"},    {1234567, 0, "1,234,567"},
        {1234567, 2, "1.234.567"}, {1234567, 4, "1 234 567"},  {1234, 5, "1234"},         {0, 0, "0"},
        {-42, 0, "-42"},          {-2147483647 - 1, 0, "-2,147,483,648"},
    };
    systemtest::TestHost host;
    for (const Case& c : cases) {
        // The separator follows the host's language, so this has to be set before the number is
        // drawn.
        host.host.m_language = c.language;
        FontFixture f;
        f.font.DrawNumber(&f.canvas, c.n, 300, 50, 8);
        std::string text = f.Text();
        // The space separator is glyph 0, drawn as a glyph here.
        EXPECT_EQ(text, c.drawn) << c.n << " in language " << c.language;
        // Right-anchored: the digits end at x, a minus sign lies left of them.
        int right = 0;
        for (const auto& g : f.Painted())
            right = std::max(right, g.x + GlyphWidth(g.glyph));
        EXPECT_EQ(right, 300) << c.n;
        const auto painted = f.Painted();
        if (c.n < 0) {
            // The minus is painted last and is not part of the measured width. For -42 the digits
            // take 16, so the sign stands at 300 - 16 - 6 = 278.
            EXPECT_EQ(painted.back().x, 300 - f.font.m_stringWidth - GlyphWidth(13)) << c.n;
        }
    }
}

// Room for the dots is kept before letters are counted. At 35, six are reserved and 29 hold four
// letters, giving "abcd..", while 36 fits the whole text. When the cut falls after a space, a dot
// takes its place, hence "abc...". If two dots do not fit, one is drawn, even at a width of 2.
TEST(OnlineFont, TooWideTextsEndInDots)
{
    // Letters are 6 wide, dots 3, the space 4; no spacing.
    struct Case {
        const char* text;
        int maxWidth;
        const char* drawn;
    };
    const Case cases[] = {
        {"abcdef", 36, "abcdef"},
        {"abcdef", 35, "abcd.."},
        {"abc defg", 30, "abc..."},
        {"abcdef", 14, "a.."},
        {"abcdef", 8, ".."},
        {"ab", 5, "."},
        {"a", 2, "."},
    };
    for (const Case& c : cases) {
        FontFixture f;
        f.font.DrawString(&f.canvas, c.text, 0, 0, 0, c.maxWidth);
        EXPECT_EQ(f.Text(), c.drawn) << c.text << " in " << c.maxWidth;
    }
    FontFixture f;
    // Empty and null texts with a width limit must draw nothing, not even dots.
    f.font.DrawString(&f.canvas, "", 0, 0, 0, 10);
    f.font.DrawString(&f.canvas, nullptr, 0, 0, 0, 10);
    EXPECT_TRUE(f.canvas.calls.empty());
}

// A line end is the index of the last character the line uses up, such as the space, the line
// break or the last letter of a cut word; the final one is the text's length. "abcdefgh" at 20
// holds three letters per line, so the ends are 2, 5 and 8.
TEST(OnlineFont, WordsWrapAtSpacesOrAreCut)
{
    struct Case {
        const char* text;
        int maxWidth;
        std::vector<int> ends;
        const char* drawn;
    };
    const Case cases[] = {
        {"aaa bbb", 30, {3, 7}, "aaa/bbb"},
        {"abcdefgh", 20, {2, 5, 8}, "abc/def/gh"},
        {"ab\ncd", 100, {2, 5}, "ab/cd"},
        {"ab cd", 100, {5}, "abcd"},
    };
    for (const Case& c : cases) {
        FontFixture f;
        f.font.InitPage(c.text, c.maxWidth);
        // This has to stop the test on a mismatch, because the loop below reads as many line ends
        // as were expected.
        ASSERT_EQ(f.font.m_lineCount, int(c.ends.size())) << c.text;
        for (size_t k = 0; k < c.ends.size(); ++k)
            EXPECT_EQ(f.font.m_lineEnds[k], c.ends[k]) << c.text << " line " << k;
        // The page is drawn from the line ends InitPage stored, so it must be given the same text.
        f.font.DrawPage(&f.canvas, c.text, 10, 20, 0, 0);
        EXPECT_EQ(f.Text(), std::string(c.drawn)) << c.text;
        // Drawing a page selects parts of the text; both bounds must be back at -1 so that a later
        // string is drawn whole.
        EXPECT_EQ(f.font.m_substrStart, -1);
        EXPECT_EQ(f.font.m_substrEnd, -1);
    }
    // A glyph wider than the line stays on a line of its own.
    FontFixture f;
    // Width 3 is less than one letter. Each line still takes one glyph, otherwise wrapping would
    // make no progress.
    f.font.InitPage("ab", 3);
    EXPECT_EQ(f.font.m_lineCount, 2);
    // The line table is bounded.
    std::string many(3000, '\n');
    // 3000 line breaks ask for more lines than the table holds, so the count stops at the maximum.
    f.font.InitPage(many.c_str(), 100);
    EXPECT_EQ(f.font.m_lineCount, CVendrelFont::kMaxLines);
}

// When lines are left over, the last permitted one is replaced by dots: five lines with a limit of
// 3 show two lines and "...". A limit of 0 means none, and one at or above the line count changes
// nothing.
TEST(OnlineFont, PagesStopWithDotsAtTheirLineLimit)
{
    const char* text = "a\nb\nc\nd\ne";
    struct Case {
        int maxLines;
        const char* drawn;
    };
    const Case cases[] = {{3, "a/b/..."}, {0, "a/b/c/d/e"}, {5, "a/b/c/d/e"}, {9, "a/b/c/d/e"}};
    for (const Case& c : cases) {
        FontFixture f;
        f.font.InitPage(text, 100);
        f.font.DrawPage(&f.canvas, text, 0, 0, 0, c.maxLines);
        EXPECT_EQ(f.Text(), c.drawn) << c.maxLines;
    }
}

TEST(OnlineFont, LinkPositionsFollowTheWrap)
{
    FontFixture f;
    int out[4] = {-1, -1, -1, -1};
    // "aaa bbb" wraps after the space: "bbb" starts the second line.
    f.font.InitLinkPosition("aaa bbb", 10, 20, 30, 4, 7, out);
    EXPECT_EQ(f.font.m_lineCount, 2);
    EXPECT_EQ(out[0], 10 + 22);
    EXPECT_EQ(out[1], 20);
    // The end, index 7, lies after "bbb" on the second line, 18 to the right and one line height
    // of 14 further down.
    EXPECT_EQ(out[2], 10 + 18);
    EXPECT_EQ(out[3], 20 + kHeight + 4);
}

// A missing or damaged entry must come out as "?" and leave its neighbours usable. French claims
// 40 strings but stores two, so string 1 is found and string 2 is not; the Italian string 1 points
// past the texts while string 0 still reads. A '|' in the stored text becomes a line break.
TEST(OnlineStrings, TablesLoadPerLanguage)
{
    systemtest::ResourceFolder folder;
    fixtures::OnlineStringTable en, de, fr;
    en.strings = {"Hello", "Two|lines", "Last"};
    de.strings = {"Hallo", "Zwei"};
    fr.strings = {"Salut", "x"};
    fr.countOverride = 40; // more offsets claimed than stored
    folder.write("EN.off", en.offsets());
    folder.write("EN.bin", en.texts());
    folder.write("DE.off", de.offsets());
    folder.write("DE.bin", de.texts());
    folder.write("FR.off", fr.offsets());
    folder.write("FR.bin", fr.texts());
    fixtures::OnlineStringTable it;
    it.strings = {"Ciao", "x"};
    fixtures::Bytes offsets = it.offsets();
    offsets[2] = 0xF0; // string 1 starts beyond the texts
    folder.write("IT.off", offsets);
    folder.write("IT.bin", it.texts());

    vendrel::StringManager strings;
    EXPECT_EQ(strings.load(), 0);
    // The host is given language 2, which is what a request for language -1 falls back to. That is
    // why -1 returns the German texts below.
    std::unique_ptr<systemtest::TestHost> host(new systemtest::TestHost(nullptr, &strings, 2));
    struct Case {
        int id, language;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Hello"}, {1, 1, "Two\nlines"}, {2, 0, "Last"}, {0, 2, "Hallo"}, {1, -1, "Zwei"},
        {245, 0, "?"},   {-1, 0, "?"},         {3, 0, "?"},    {0, 5, "?"},     {1, 3, "x"},
        {2, 3, "?"},     {0, 4, "Ciao"},       {1, 4, "?"},    {0, 6, "?"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(strings.getString(c.id, c.language), c.text) << c.id << " in " << c.language;
    EXPECT_STREQ(vendrel::GetString(0, -1), "Hallo");
    // The free function finds its table through the host, so destroying the host leaves it with
    // "?" even though the loaded strings still exist.
    host.reset();
    EXPECT_STREQ(vendrel::GetString(0, -1), "?") << "no host, no strings";
}
