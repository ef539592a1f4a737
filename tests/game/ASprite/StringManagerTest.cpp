// String tables by id across packs and languages, damaged tables, and the
// font slots of each language.

#include "ASprite.h"
#include "CGame.h"
#include "SpriteTestSupport.h"
#include "StringManager.h"
#include "StringTableWriter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

using namespace spritetest;
using fixtures::utf16;

namespace {

std::wstring wide(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(L"<null>"); }

// Pack 0 holds two strings, pack 3 one, pack 23 all 1024 ("s0" to "s1023").
fixtures::Bytes table(const std::string& tag)
{
    std::map<int, fixtures::StringPackDesc> packs;
    packs[0] = {utf16(tag + " zero"), utf16(tag + " caf\xc3\xa9")};
    packs[3] = {utf16(tag + " three")};
    for (int i = 0; i < 1024; ++i)
        packs[23].push_back(utf16("s" + std::to_string(i)));
    return fixtures::makeStringTable(packs);
}

class Strings : public ::testing::Test {
protected:
    void SetUp() override { scope.enterDir(); }
    DriverScope scope;
    StringManager strings;
};

TEST_F(Strings, LookUpByIdAcrossPacksAndLanguages)
{
    scope.writeFile("strings/EN.bar", table("en"));
    scope.writeFile("strings/FR.bar", table("fr"));
    strings.LoadString(0);
    strings.LoadString(1);
    struct Case {
        int language, id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 0, L"en zero"}, {0, 1, L"en caf\u00e9"}, {0, 3 * 1024, L"en three"}, {1, 3 * 1024, L"fr three"},
        {1, 1, L"fr caf\u00e9"}, {0, 0x5FFF, L"s1023"}, {0, 0x5C00, L"s0"},
        {0, 2, nullptr},          // past the pack's count
        {0, 1024, nullptr},       // an empty pack
        {0, 0x6000, nullptr}, {0, 0xFFFF, nullptr}, {0, -1, nullptr},
        {2, 0, nullptr},          // a language never loaded
    };
    for (const Case& c : cases) {
        strings.m_nLanguage = c.language;
        EXPECT_EQ(wide(c.text), wide(strings.GetString(c.id))) << c.language << " " << c.id;
    }
}

TEST_F(Strings, LoadingALanguageAgainKeepsItsPacks)
{
    scope.writeFile("strings/DE.bar", table("first"));
    strings.LoadString(2);
    scope.writeFile("strings/DE.bar", table("second"));
    strings.LoadString(2);
    strings.m_nLanguage = 2;
    EXPECT_EQ(L"first zero", wide(strings.GetString(0)));
    strings.LoadString(3); // no file: nothing
    strings.m_nLanguage = 3;
    EXPECT_EQ(nullptr, strings.GetString(0));
}

TEST_F(Strings, DamagedTablesAreRefused)
{
    const fixtures::Bytes good = table("ok");
    struct Case {
        const char* name;
        fixtures::Bytes bytes;
    };
    std::vector<Case> cases;
    {
        std::map<int, fixtures::StringPackDesc> packs;
        packs[0] = {utf16("x")};
        cases.push_back({"23 packs", fixtures::makeStringTable(packs, 23)});
    }
    {
        fixtures::Bytes b = good;
        fixtures::setLE32(b, 2 + 4 * 5, 0); // an offset that goes backwards
        cases.push_back({"descending offsets", b});
    }
    {
        fixtures::Bytes b = good;
        fixtures::setLE32(b, 2 + 4 * 24, 0x7FFFFFF0); // the last pack reaches past the file
        cases.push_back({"pack past the end", b});
    }
    for (const Case& c : cases) {
        scope.writeFile("strings/IT.bar", c.bytes);
        StringManager s;
        s.LoadString(3);
        s.m_nLanguage = 3;
        EXPECT_EQ(nullptr, s.GetString(0)) << c.name;
    }

    // Packs whose own count or offsets do not fit stay empty; the others load.
    std::map<int, fixtures::StringPackDesc> packs;
    packs[0] = {utf16("a"), utf16("b")};
    packs[1] = {utf16("c")};
    packs[2] = {utf16("d")};
    fixtures::Bytes b = fixtures::makeStringTable(packs);
    const size_t first = 2 + 4 * 25;
    b[first] = 0xFF; // pack 0: 255 strings in a pack of a few bytes
    const size_t second = first + 2 + 4 + 8;
    b[second + 2] = 0x41; // pack 1: its string offset is odd and outside the text
    scope.writeFile("strings/ES.bar", b);
    strings.LoadString(4);
    strings.m_nLanguage = 4;
    EXPECT_EQ(nullptr, strings.GetString(0));
    EXPECT_EQ(nullptr, strings.GetString(1024));
    EXPECT_EQ(L"d", wide(strings.GetString(2048)));

    // Every cut of a good file loads without reading past it, and every
    // string it yields ends inside its pack.
    for (size_t n = 0; n < good.size(); n += 97) {
        scope.writeFile("strings/KO.bar", fixtures::Bytes(good.begin(), good.begin() + long(n)));
        StringManager s;
        s.LoadString(5);
        s.m_nLanguage = 5;
        for (int id : {0, 1, 3072, 0x5C00, 0x5FFF}) {
            if (const wchar_t* t = s.GetString(id)) {
                EXPECT_LT(std::wcslen(t), 20u);
            }
        }
    }
}

// The font sprites of every slot, written as small fonts under ./Sprites/.
class FontSlots : public Strings {
protected:
    void SetUp() override
    {
        Strings::SetUp();
        game.reset(new CGame);
        game->m_pStringManager = &strings;
        std::vector<fixtures::FontGlyph> glyphs(256, fixtures::FontGlyph{0, 0, 6, 10, 0});
        const fixtures::SpriteDesc font = fixtures::makeFontDesc(glyphs, 1);
        for (int id = 22; id < 43; ++id) {
            std::string name = SPRITES_NAMES[id];
            scope.writeFile(name.substr(2), fixtures::makeSprite(font));
            scope.driver->makeTexture(SPRITES_TEXTURE_NAMES[id], 64, 16);
        }
    }
    void TearDown() override
    {
        strings.FreeAllFontRes();
        game->m_pStringManager = nullptr;
        game.reset();
    }
    std::unique_ptr<CGame> game;
};

TEST_F(FontSlots, LatinSlotsBindTheirSprites)
{
    const int expected[12] = {22, 23, 24, 26, 25, 27, -1, 29, 30, 31, 32, 33};
    for (int slot = 0; slot < 12; ++slot) {
        ASprite* font = strings.GetFont(slot);
        EXPECT_EQ(expected[slot], strings.m_nFontSpriteIds[slot]) << slot;
        EXPECT_EQ(expected[slot] < 0 ? nullptr : game->m_pSprite[expected[slot]], font) << slot;
    }
    EXPECT_EQ(0, strings.GetFontLineSpace(6));
    EXPECT_EQ(6, strings.GetFontLineSpace(7));
    EXPECT_EQ(12, strings.GetFontLineSpace(0));
    EXPECT_EQ(zoz::video::ETF_NEAREST, game->m_pSprite[25]->GetTexture(0)->getMinFilter()); // slot 4
    EXPECT_EQ(zoz::video::ETF_LINEAR, game->m_pSprite[22]->GetTexture(0)->getMinFilter());
    EXPECT_FALSE(game->m_pSprite[22]->m_bNoAccents);

    // Unloading a Latin font sprite forgets its slot's font, which binds again on use.
    game->UnLoadSprite(25);
    EXPECT_EQ(nullptr, strings.m_pFonts[4]);
    EXPECT_EQ(25, strings.m_nFontSpriteIds[4]);
    EXPECT_NE(nullptr, strings.GetFont(4));
}

TEST_F(FontSlots, FrenchFontsDropAccentsAndAsianSlotsShareMapFonts)
{
    strings.m_nLanguage = 1;
    EXPECT_TRUE(strings.GetFont(0)->m_bNoAccents);

    strings.m_nLanguage = 6;
    strings.RefreshPacks(6);
    ASprite* a = strings.GetFont(1);
    ASprite* b = strings.GetFont(9);
    EXPECT_EQ(a, b);
    EXPECT_EQ(36, strings.m_nFontSpriteIds[1]);
    strings.GetFont(0);
    strings.GetFont(7);
    EXPECT_EQ(34, strings.m_nFontSpriteIds[0]);
    EXPECT_EQ(35, strings.m_nFontSpriteIds[7]);
    EXPECT_TRUE(a->m_bJapaneseFont);
    EXPECT_EQ(705, a->m_nCharMapEntries);
    EXPECT_EQ(2, strings.GetFontLineSpace(9));
    strings.SetFontLineSpace(1, 5);
    EXPECT_EQ(5, strings.GetFontLineSpace(9));
    // Only Latin font sprites are forgotten by sprite id.
    strings.UnLoadFont(36);
    EXPECT_EQ(a, strings.m_pFonts[1]);

    // The nine glyph tables: their sizes, ascending, beginning with the space.
    struct Map {
        int language, slot, entries;
    };
    for (const Map& m : {Map{5, 0, 101}, Map{5, 3, 96}, Map{5, 1, 702}, Map{6, 0, 115}, Map{6, 7, 91},
                         Map{6, 2, 705}, Map{7, 0, 94}, Map{7, 3, 86}, Map{7, 11, 983}}) {
        const CharMapFont f = GetCharMapFont(m.language, m.slot);
        ASSERT_EQ(m.entries, f.entries);
        EXPECT_EQ(0x20, f.map[0]);
        for (int k = 1; k < f.entries; ++k)
            ASSERT_LT(f.map[k - 1], f.map[k]) << m.language << " " << k;
    }
    EXPECT_EQ(-1, GetCharMapFont(6, 6).spriteId);
}

TEST_F(FontSlots, IdFormCentresTheRoundFontsVertically)
{
    scope.writeFile("strings/EN.bar", table("ab"));
    strings.LoadString(0);
    struct Case {
        int slot, anchor, top;
    };
    // Text height 10; glyphs hang 23 above y; slots 1, 2, 4 and 9 move down 12 and centre.
    const Case cases[] = {{4, 0, 100 + 12 - 5 - 23}, {3, 0, 100 - 23}, {4, 0x20, 100 - 10 - 23}, {9, 0x10, 100 - 23}};
    for (const Case& c : cases) {
        scope.driver->draws.clear();
        strings.DrawString(c.slot, 0, 50, 100, c.anchor);
        ASSERT_FALSE(scope.driver->draws.empty()) << c.slot;
        EXPECT_FLOAT_EQ(float(c.top), boxOf(scope.driver->draws[0]).t) << c.slot << " " << c.anchor;
    }
    // No font or no string: nothing.
    scope.driver->draws.clear();
    strings.DrawString(6, 0, 0, 0, 0);
    strings.DrawString(0, 0x6000, 0, 0, 0);
    EXPECT_TRUE(scope.driver->draws.empty());
    EXPECT_EQ(1, strings.DrawPage(0, 0, 10, 10, 0, 200));
}

} // namespace
