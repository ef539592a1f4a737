// Bitmap text without GL: measuring, anchors, control characters, wrapping
// and pages, with glyphs recognised by where their quads cut the texture.

#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace spritetest;

namespace {

// Glyph k is module k, cut at (k, 0) of a 1024 x 16 texture; glyphs are 6
// wide except B (8) and C (7); module 0 is 4 wide and 10 high; spacing 1.
// So a space advances 5, A 7, B 9, C 8, and a line 10 + 12.
fixtures::SpriteDesc fontDesc(int glyphs)
{
    std::vector<fixtures::FontGlyph> g(static_cast<size_t>(glyphs));
    for (int k = 0; k < glyphs; ++k)
        g[size_t(k)] = {k, 0, k == 0 ? 4 : k == 'B' ? 8 : k == 'C' ? 7 : 6, 10, 0};
    return fixtures::makeFontDesc(g, 1);
}

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.driver->makeTexture("font", 1024, 16);
        font = scope.makeSprite(fontDesc(256), "font");
        font->LoadCharacterMap();
        ASprite::_index1 = ASprite::_index2 = -1;
    }
    void TearDown() override { font->drop(); }

    struct Glyph {
        int code, x, y;
        bool operator==(const Glyph& o) const { return code == o.code && x == o.x && y == o.y; }
    };
    std::vector<Glyph> drawn()
    {
        std::vector<Glyph> out;
        for (const Draw& d : scope.driver->draws) {
            const Box b = boxOf(d);
            out.push_back({int(d.v[2].TCoords.X * 1024 + 0.5f), int(b.l), int(b.t)});
        }
        scope.driver->draws.clear();
        return out;
    }

    DriverScope scope;
    ASprite* font = nullptr;
};

TEST_F(Text, MeasuringFollowsTheCharacterRules)
{
    const wchar_t caretThree[] = {L'a', L'^', L'3', L'b', 0};
    const wchar_t widened[] = {L'A', wchar_t(static_cast<signed char>(0xC3)), wchar_t(static_cast<signed char>(0xA7)), 0};
    struct Case {
        const wchar_t* text;
        bool perLine;
        int width;
        int widest; // _text_w afterwards (starting from 0)
    };
    const Case cases[] = {
        {L"AB", false, 16, 0},
        {L"ab", false, 16, 0},          // capitals only
        {caretThree, false, 16, 0},     // '^' hides itself and the next character
        {L"\\0A\\1", false, 7, 0},      // colour switches take no room
        {L"\\2", false, 14, 0},         // any other '\\' is a character
        {L"A B", false, 21, 0},
        {L"A_B", false, 21, 0},         // '_' is a space in Latin text
        {L"A|B", false, 23, 0},         // '|' is measured
        {L"A\nBC", false, 24, 0},
        {L"A\nBC", true, 17, 7},
        {L"", false, 0, 0},
        {widened, false, 14, 0},        // the widened bytes of ç are one character
    };
    for (const Case& c : cases) {
        ASprite::_text_w = 0;
        EXPECT_EQ(c.width, font->GetStringSize(c.text, -1, -1, false, c.perLine)) << std::wstring(c.text).size();
        EXPECT_EQ(c.widest, ASprite::_text_w);
    }
    EXPECT_EQ(9, font->GetStringSize(L"AB", 1, 2, false, false));
    EXPECT_EQ(0, font->GetStringSize(L"AB", 2, 1, false, false));
}

TEST_F(Text, AnchorsPlaceTheText)
{
    struct Case {
        int anchor;
        int x0, y0; // first glyph's corner
    };
    // "AB" is 16 wide less one spacing: 15; its height is 10; glyphs hang 23 above y.
    const Case cases[] = {
        {0, 100, 27}, {0x04, 100, 27}, {0x10, 100, 27},
        {0x01, 93, 27}, {0x08, 85, 27}, {0x02, 100, 22}, {0x20, 100, 17}, {0x09, 85, 27}, {0x22, 100, 17},
    };
    for (const Case& c : cases) {
        font->DrawString(L"AB", 100, 50, c.anchor, 0, 255, -1, 0, 100, false, false, 0);
        const std::vector<Glyph> got = drawn();
        ASSERT_EQ(2u, got.size());
        EXPECT_EQ((Glyph{'A', c.x0, c.y0}), got[0]) << c.anchor;
        EXPECT_EQ((Glyph{'B', c.x0 + 7, c.y0}), got[1]) << c.anchor;
    }
}

TEST_F(Text, RightAlignedLinesEachEndAtTheAnchor)
{
    font->DrawString(L"a\nbc", 100, 50, 0x08, 0, 255, -1, 0, 100, false, false, 0);
    const std::vector<Glyph> expected = {{'A', 84, 27}, {'B', 83, 49}, {'C', 92, 49}};
    EXPECT_EQ(expected, drawn());

    // Without an anchor the next line starts at x again; '|' draws nothing.
    font->DrawString(L"A|\nB", 10, 50, 0, 0, 255, -1, 0, 100, false, false, 0);
    const std::vector<Glyph> plain = {{'A', 10, 27}, {'B', 10, 49}};
    EXPECT_EQ(plain, drawn());

    // Only the range [_index1, _index2) is drawn, and it stays set.
    ASprite::_index1 = 1;
    ASprite::_index2 = 2;
    font->DrawString(L"ABC", 0, 23, 0, 0, 255, -1, 0, 100, false, false, 0);
    EXPECT_EQ((std::vector<Glyph>{{'B', 0, 0}}), drawn());
    EXPECT_EQ(1, ASprite::_index1);
    EXPECT_EQ(2, ASprite::_index2);
}

TEST_F(Text, FrenchDropsAccentsAndGlyphFourEndsTheText)
{
    font->m_bNoAccents = true;
    font->DrawString(L"\u00e9\u00c7\u00fb", 0, 23, 0, 0, 255, -1, 0, 100, false, false, 0);
    const std::vector<Glyph> french = {{'E', 0, 0}, {'C', 7, 0}, {'U', 15, 0}};
    EXPECT_EQ(french, drawn());
    font->m_bNoAccents = false;
    font->DrawString(L"\u00e9", 0, 23, 0, 0, 255, -1, 0, 100, false, false, 0);
    EXPECT_EQ((std::vector<Glyph>{{0xC9, 0, 0}}), drawn());

    const wchar_t endMark[] = {L'A', wchar_t(static_cast<signed char>(0x81)), L'_', L'x', L'B', 0};
    font->DrawString(endMark, 0, 23, 0, 0, 255, -1, 0, 100, false, false, 0);
    const std::vector<Glyph> ended = {{'A', 0, 0}, {4, 7, 0}};
    EXPECT_EQ(ended, drawn());
}

TEST_F(Text, WrappingBreaksBetweenWordsOnly)
{
    struct Case {
        const wchar_t* text;
        int width;
        const wchar_t* wrapped;
        int lines;
    };
    const Case cases[] = {
        {L"AB AB AB", 20, L"AB\nAB\nAB", 3},
        {L"AB AB AB", 40, L"AB AB\nAB", 2},
        {L"ABABABAB", 5, L"ABABABAB", 1},     // never before the first word
        {L"AB\nAB", 100, L"AB\nAB", 2},
        {L"\nAB", 100, L"\nAB", 1},           // a leading break counts no line
        {L"", 10, L"", 1},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(c.lines, font->WrapText(&text[0], c.width)) << c.width;
        EXPECT_EQ(std::wstring(c.wrapped), text);
    }
}

TEST_F(Text, PagesDrawTheirLinesOneBelowTheOther)
{
    std::wstring text = L"AB AB AB";
    EXPECT_EQ(3, font->DrawPage(&text[0], 10, 100, 20, 0, 20, -1, 0, 0, true, 0, false, true, true));
    const std::vector<Glyph> lines = {{'A', 10, 77}, {'B', 17, 77}, {'A', 10, 99}, {'B', 17, 99},
                                      {'A', 10, 121}, {'B', 17, 121}};
    EXPECT_EQ(lines, drawn());
    EXPECT_EQ(-1, ASprite::_index1);
    EXPECT_EQ(-1, ASprite::_index2);

    // Bottom anchoring lifts the page by its breaks; first line and count pick lines.
    text = L"AB AB AB";
    EXPECT_EQ(3, font->DrawPage(&text[0], 10, 100, 20, 1, 5, -1, 0x20, 0, true, 0, false, true, true));
    const std::vector<Glyph> lifted = {{'A', 10, 23}, {'B', 17, 23}, {'A', 10, 45}, {'B', 17, 45}};
    EXPECT_EQ(lifted, drawn());

    std::wstring empty;
    empty.push_back(0);
    EXPECT_EQ(1, font->DrawPage(&empty[0], 0, 0, 50, 0, 20, -1, 0, 0, true, 0, false, false, true));
}

// A map font: its glyphs are found by searching a sorted code-point table.
TEST(MapFontText, SortedTableSearchAndSpaces)
{
    DriverScope scope;
    scope.driver->makeTexture("font", 1024, 16);
    ASprite* font = scope.makeSprite(fontDesc(200), "font");
    static const uint16_t map[] = {0x20, 0x21, 0x41, 0xAC00, 0xAC01, 0xAC05, 0xAC09, 0xB000, 0xC000};
    font->SetCharacterMap(map);
    font->m_bKoreanFont = true;
    for (int n = 2; n <= 9; ++n) {
        font->m_nCharMapEntries = n;
        for (int k = 0; k < n; ++k) {
            const wchar_t text[] = {wchar_t(map[k]), 0};
            // Glyph k (module k) is 6 wide unless k is 0 (4): found entries take room.
            EXPECT_EQ(k == 0 ? 11 : 7, font->GetStringSize(text, -1, -1, false, false)) << n << " " << k;
        }
        const wchar_t absent[] = {0xAC02, 0xAC06, 0xFFFF, 0x22, 0};
        EXPECT_EQ(0, font->GetStringSize(absent, -1, -1, false, false)) << n;
    }
    // Spaces advance 11 whatever module 0 is; ç draws glyph 151 without a search.
    EXPECT_EQ(11, font->GetStringSize(L" ", -1, -1, false, false));
    EXPECT_EQ(7, font->GetStringSize(L"\u00e7", -1, -1, false, false));
    font->DrawString(L"\uac05", 0, 18, 0, 0, 255, -1, 0, 100, false, false, 0);
    ASSERT_EQ(1u, scope.driver->draws.size());
    EXPECT_FLOAT_EQ(5.f / 1024, scope.driver->draws[0].v[2].TCoords.X);
    EXPECT_FLOAT_EQ(0, boxOf(scope.driver->draws[0]).t); // map fonts hang 18 above y
    font->drop();
}

// Chinese lines break between characters, keeping closing punctuation with
// the character before it; a line narrower than one character still moves on.
TEST(MapFontText, ChineseLinesAlwaysMakeProgress)
{
    DriverScope scope;
    scope.driver->makeTexture("font", 1024, 16);
    ASprite* font = scope.makeSprite(fontDesc(200), "font");
    static const uint16_t map[] = {0x20, 0x2C, 0x4E00, 0x4E01, 0x4E02};
    font->SetCharacterMap(map);
    font->m_nCharMapEntries = 5;
    font->m_bChineseFont = true;
    std::wstring text = L"\u4e00\u4e01,\u4e02";
    // Each character is 7 wide; the comma rides with the character before it.
    EXPECT_EQ(0, font->GetSubStringIndex(text.c_str(), 0, 14));
    EXPECT_EQ(2, font->GetSubStringIndex(text.c_str(), 1, 14));
    EXPECT_EQ(2, font->GetSubStringIndex(text.c_str(), 1, 3)); // at least one step
    EXPECT_EQ(4, font->GetSubStringIndex(text.c_str(), 3, 100));
    struct Case {
        int width;
        int lines;
    };
    for (const Case& c : {Case{100, 1}, Case{21, 2}, Case{14, 3}, Case{7, 3}, Case{3, 3}, Case{0, 3}}) {
        std::wstring t = text;
        EXPECT_EQ(c.lines, font->WrapText(&t[0], c.width)) << c.width;
        t = text;
        EXPECT_EQ(c.lines, font->DrawPage(&t[0], 0, 18, c.width, 0, 20, -1, 0, 0, true, 0, false, true, true))
            << c.width;
    }
    font->drop();
}

} // namespace
