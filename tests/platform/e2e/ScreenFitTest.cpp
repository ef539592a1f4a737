// Walks the splash, every title menu, a stage's HUD and the stage's menus in
// this process with the sample bundle's art, recording what the sprites
// draw: every quad of the art must lie on the 480 x 320 screen, and every
// touch region a menu offers must have art under it, so that a new player
// sees each panel, button and HUD element and can find where to tap.

#include "TestPaths.h"
#include "EndToEndSupport.h"

#include "../../game/ASprite/SpriteTestSupport.h"
#include "../../game/loop/GameLoopFixture.h"

#include "ASprite.h"
#include "CGameMenu_Achievement.h"
#include "CGameMenu_Customize.h"
#include "CGameMenu_GameOver.h"
#include "CGameMenu_Info.h"
#include "CGameMenu_InGameNew.h"
#include "CGameMenu_InGameOption.h"
#include "CGameMenu_Language.h"
#include "CGameMenu_LoadLevel.h"
#include "CGameMenu_Main.h"
#include "CGameMenu_MiniGame.h"
#include "CGameMenu_Option.h"
#include "CGameMenu_PlayList.h"
#include "CGameSelect.h"
#include "CTextureManager.h"
#include "GameMenus.h"
#include "IFileSystem.h"
#include "StringManager.h"
#include "CGameMenuBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern zoz::io::IFileSystem* g_zozFileSystem;

namespace {

using Rect = zoz::core::rect<int>;

/// What the art drew in some frames: the quads and filled rectangles of
/// every sprite but the fonts (text may run off screen on purpose), with the
/// texture each quad was cut from.
struct Drawn {
    std::string texture; ///< empty for a filled rectangle
    float l, t, r, b;
};

std::string describe(const Drawn& d)
{
    std::ostringstream out;
    out << (d.texture.empty() ? "filled rectangle" : d.texture) << " (" << d.l << ", " << d.t << ")-(" << d.r
        << ", " << d.b << ")";
    return out.str();
}

/// The recording driver, reading the textures the sprites name from the
/// engine's file system (the bundle's archives).
class BundleDriver : public spritetest::RecordingDriver {
public:
    void readFrom(zoz::io::IFileSystem* fs)
    {
        fs->grab();
        if (FileSystem)
            FileSystem->drop();
        FileSystem = fs;
        if (TextureManager)
            TextureManager->setFileSystem(fs);
    }

    // The name of each draw's texture, kept at the draw: a texture may be
    // gone by the time the test reads the record.
    void drawVertexPrimitiveList(const void* vertices, const void* indexList, zoz::u32 vertexStart,
                                 zoz::u32 vertexEnd, zoz::u32 primitiveCount, zoz::video::E_VERTEX_TYPE vType,
                                 zoz::scene::E_PRIMITIVE_TYPE pType, zoz::video::E_INDEX_TYPE iType,
                                 zoz::video::IDriverBinding** binding) override
    {
        RecordingDriver::drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType,
                                                 pType, iType, binding);
        names.push_back(current2DTexture ? current2DTexture->getName().c_str() : "");
    }
    void draw2DRectangle(zoz::video::SColor color, const zoz::core::rect<zoz::s32>& pos,
                         const zoz::core::rect<zoz::s32>* clip) override
    {
        RecordingDriver::draw2DRectangle(color, pos, clip);
        names.emplace_back();
    }

    std::vector<std::string> names;
};

class ScreenFit : public looptest::ClockedLoopTest {
protected:
    void SetUp() override
    {
        ClockedLoopTest::SetUp();
        ASprite::SetVideoDriver(&driver);
        // Mounted as the game mounts them: the archives of the stages keep
        // their paths, or one stage's files would stand for another's.
        const std::pair<const char*, bool> archives[] = { { "sfx.bar", false },   { "sprite.bar", false },
                                                          { "strings.bar", true }, { "data.bar", false },
                                                          { "data2.bar", false },  { "sound.bar", true } };
        for (const auto& [archive, ignorePaths] : archives)
            ASSERT_TRUE(g_zozFileSystem->addZipFileArchive((e2e::kBundle + "/" + archive).c_str(), true, ignorePaths))
                << archive;
        driver.readFrom(g_zozFileSystem);
        game->m_pStringManager->LoadString(0);
    }
    void TearDown() override
    {
        ClockedLoopTest::TearDown();
        ASprite::SetVideoDriver(nullptr);
    }

    /// Runs `n` game frames, 60 ms apart.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            m_now += 60;
            game->OnMainLoop();
        }
    }
    void Tap(int x, int y)
    {
        game->m_pMouseEventManager->PadTouchEvent(x, y, this);
        game->m_pMouseEventManager->PadUntouchEvent(x, y, this);
        Frames(1);
    }

    /// Taps each point in turn, 20 frames after each, then returns the art
    /// of one frame, which must lie on the screen.
    std::vector<Drawn> DrawnAfterTaps(const std::vector<std::pair<int, int>>& taps)
    {
        for (const auto& [x, y] : taps) {
            Tap(x, y);
            Frames(20);
        }
        Take();
        Frames(1);
        std::vector<Drawn> drawn = Take();
        ExpectOnScreen(drawn);
        return drawn;
    }

    /// The art drawn since the last call; the record is emptied.
    std::vector<Drawn> Take()
    {
        std::vector<Drawn> out;
        for (size_t i = 0; i < driver.draws.size() && i < driver.names.size(); ++i) {
            const spritetest::Draw& d = driver.draws[i];
            if (d.rect) {
                out.push_back({ "", float(d.area.UpperLeftCorner.X), float(d.area.UpperLeftCorner.Y),
                                float(d.area.LowerRightCorner.X), float(d.area.LowerRightCorner.Y) });
                continue;
            }
            const std::string& name = driver.names[i];
            if (name.find("font") != std::string::npos)
                continue;
            const spritetest::Box b = spritetest::boxOf(d);
            out.push_back({ name, b.l, b.t, b.r, b.b });
        }
        driver.draws.clear();
        driver.names.clear();
        return out;
    }

    /// Every piece of art lies on the screen (a pixel of rounding allowed).
    static void ExpectOnScreen(const std::vector<Drawn>& drawn)
    {
        for (const Drawn& d : drawn)
            EXPECT_TRUE(d.l >= -1 && d.t >= -1 && d.r <= 481 && d.b <= 321 && d.r > d.l && d.b > d.t)
                << describe(d);
    }

    /// Art lies under every region: over its middle, or (for a region that
    /// runs off the screen or is larger than what marks it) over at least a
    /// 20 x 20 part of what shows of it.
    static void ExpectCovered(const std::vector<Drawn>& drawn, const std::vector<Rect>& regions)
    {
        for (const Rect& r : regions) {
            const float l = std::max(0, r.UpperLeftCorner.X), t = std::max(0, r.UpperLeftCorner.Y);
            const float rr = std::min(480, r.LowerRightCorner.X), b = std::min(320, r.LowerRightCorner.Y);
            const float x = (l + rr) / 2.f, y = (t + b) / 2.f;
            const bool covered = std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) {
                const float w = std::min(d.r, rr) - std::max(d.l, l), h = std::min(d.b, b) - std::max(d.t, t);
                return (d.l <= x && x <= d.r && d.t <= y && y <= d.b) || (w >= 20 && h >= 20);
            });
            EXPECT_TRUE(covered) << "nothing drawn under the region (" << r.UpperLeftCorner.X << ", "
                                 << r.UpperLeftCorner.Y << ")-(" << r.LowerRightCorner.X << ", "
                                 << r.LowerRightCorner.Y << ")";
        }
    }

    BundleDriver driver;
};

/// A menu of one kind, the points tapped to open one of its panels (none:
/// the menu as it opens), and the regions it then offers.
struct MenuCase {
    const char* name;
    GAMEMENU_TYPE type;
    std::vector<std::pair<int, int>> taps;
    std::function<std::vector<Rect>(CGameMenuBase*)> regions;
};

/// The menu class a regions function reads, from its parameter.
template <class Method>
struct MenuRead;
template <class F, class Menu>
struct MenuRead<std::vector<Rect> (F::*)(Menu&) const> {
    using type = Menu;
};

/// The regions `f` reads from a menu of the class it takes; for a menu of
/// another class, a region nothing can lie under, so that the case fails.
template <class F>
std::function<std::vector<Rect>(CGameMenuBase*)> regionsOf(F f)
{
    using Menu = typename MenuRead<decltype(&F::operator())>::type;
    return [f](CGameMenuBase* menu) {
        Menu* m = dynamic_cast<Menu*>(menu);
        return m ? f(*m) : std::vector<Rect>{ Rect(-1, -1, -1, -1) };
    };
}

/// The regions of `rects` a menu uses (the others are left at -1 or empty),
/// then the `more` it offers besides.
template <size_t N>
std::vector<Rect> all(const Rect (&rects)[N], std::initializer_list<Rect> more = {})
{
    std::vector<Rect> out;
    for (const Rect& r : rects)
        if (r.UpperLeftCorner.X >= 0 && r.LowerRightCorner.X > r.UpperLeftCorner.X)
            out.push_back(r);
    out.insert(out.end(), more);
    return out;
}

TEST_F(ScreenFit, TheSplashAndTheTitleDrawOnScreen)
{
    game->EnterState(GAMESTATE_SPLASH, 0, 0);
    for (int i = 0; i < 200 && game->m_nState == GAMESTATE_SPLASH; ++i) {
        Frames(1);
        if (i == 100)
            Tap(240, 160);
        SCOPED_TRACE(i);
        ExpectOnScreen(Take());
    }
}

TEST_F(ScreenFit, EveryTitleMenuDrawsOnScreenAndUnderItsRegions)
{
    const MenuCase cases[] = {
        { "main", GAMEMENU_MAIN, {},
          regionsOf([](CGameMenu_Main& m) { return all(m.m_rcItems, { m.m_rcMoreGames }); }) },
        { "main: the difficulty", GAMEMENU_MAIN, { { 200, 100 } },
          regionsOf([](CGameMenu_Main& m) { return all(m.m_rcDiff, { m.m_rcBack }); }) },
        { "level chooser", GAMEMENU_LOADLEVEL, {},
          regionsOf([](CGameMenu_LoadLevel& m) { return std::vector<Rect>{ m.m_rcBack, m.m_rcStart }; }) },
        { "level chooser: the difficulty", GAMEMENU_LOADLEVEL, { { 420, 290 } },
          regionsOf([](CGameMenu_LoadLevel& m) { return all(m.m_rcDiff, { m.m_rcBack }); }) },
        { "options", GAMEMENU_OPTION, {},
          regionsOf([](CGameMenu_Option& m) { return all(m.m_rcItems, { m.m_rcBack }); }) },
        { "options: the sound", GAMEMENU_OPTION, { { 100, 120 } },
          regionsOf([](CGameMenu_Option& m) { return all(m.m_rcKnob, { m.m_rcOk }); }) },
        { "options: the controls", GAMEMENU_OPTION, { { 100, 150 } },
          regionsOf([](CGameMenu_Option& m) { return all(m.m_rcScheme); }) },
        { "options: the language", GAMEMENU_OPTION, { { 100, 190 } },
          regionsOf([](CGameMenu_Option& m) { return all(m.m_rcLanguageRows, { m.m_rcUp, m.m_rcDown }); }) },
        { "information", GAMEMENU_INFO, {},
          regionsOf([](CGameMenu_Info& m) { return all(m.m_rcItems, { m.m_rcBack }); }) },
        { "information: help", GAMEMENU_INFO, { { 60, 118 } },
          regionsOf([](CGameMenu_Info& m) { return std::vector<Rect>{ m.m_rcRightArrow, m.m_rcBack }; }) },
        { "mini-games", GAMEMENU_MINIGAME, {},
          regionsOf([](CGameMenu_MiniGame& m) { return std::vector<Rect>{ m.m_rcBack, m.m_rcStart }; }) },
        { "control layout", GAMEMENU_CUSTOMIZE, {},
          regionsOf([](CGameMenu_Customize& m) { return std::vector<Rect>{ m.m_rcReset, m.m_rcDone }; }) },
        { "achievements", GAMEMENU_ACHIEVEMENT, {},
          regionsOf([](CGameMenu_Achievement& m) { return std::vector<Rect>{ m.m_rcRight, m.m_rcBack }; }) },
        { "language", GAMEMENU_LANGUAGE, {},
          regionsOf([](CGameMenu_Language& m) { return all(m.m_rcCells); }) },
    };
    Enter(GAMESTATE_SELECT);
    ASSERT_NE(nullptr, game->m_pSelect);
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        game->m_pSelect->EnterMenu(c.type, GAMEMENU_MAIN);
        Frames(60);
        const std::vector<Drawn> drawn = DrawnAfterTaps(c.taps);
        ExpectCovered(drawn, c.regions(game->m_pSelect->m_pCurMenu));
    }
}

} // namespace

TEST_F(ScreenFit, TheHudAndEveryMenuOfAStageDrawOnScreen)
{
    Enter(GAMESTATE_PLAY);
    CGamePlay* play = game->m_pGamePlay;
    ASSERT_NE(nullptr, play);
    ASSERT_TRUE(StopCinematic());
    Take();
    // The HUD: a few frames of play, a finger on the pad.
    game->m_pMouseEventManager->PadTouchEvent(58, 258, &driver);
    Frames(1);
    game->m_pMouseEventManager->PadMoveEvent(58, 230, &driver);
    Frames(20);
    ExpectOnScreen(Take());
    game->m_pMouseEventManager->PadUntouchEvent(58, 230, &driver);
    Frames(1);

    const MenuCase cases[] = {
        { "pause", GAMEMENU_INGAME, {},
          regionsOf([](CGameMenu_InGameNew& m) { return all(m.m_rcItems, { m.m_rcBack }); }) },
        { "stage options", GAMEMENU_INGAMEOPTION, {},
          regionsOf([](CGameMenu_InGameOption& m) { return all(m.m_rcItems, { m.m_rcBack }); }) },
        { "stage options: the sound", GAMEMENU_INGAMEOPTION, { { 100, 80 } },
          regionsOf([](CGameMenu_InGameOption& m) { return all(m.m_rcKnob, { m.m_rcOk }); }) },
        { "stage options: the controls", GAMEMENU_INGAMEOPTION, { { 100, 115 } },
          regionsOf([](CGameMenu_InGameOption& m) { return all(m.m_rcScheme); }) },
        { "stage options: the language", GAMEMENU_INGAMEOPTION, { { 100, 150 } },
          regionsOf([](CGameMenu_InGameOption& m) { return all(m.m_rcCells); }) },
        { "game over", GAMEMENU_GAMEOVER, {},
          regionsOf([](CGameMenu_GameOver& m) { return std::vector<Rect>{ m.m_rcYes, m.m_rcNo }; }) },
        { "level result", GAMEMENU_REPORTRESULT, {}, [](CGameMenuBase*) { return std::vector<Rect>{}; } },
        { "playlist", GAMEMENU_PLAYLIST, {},
          regionsOf([](CGameMenu_PlayList& m) { return all(m.m_rcItems, { m.m_rcBack }); }) },
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        play->Pause();
        play->EnterGameMenu(c.type, 0);
        ASSERT_NE(nullptr, play->m_pMenu);
        Frames(40);
        const std::vector<Drawn> drawn = DrawnAfterTaps(c.taps);
        if (play->m_pMenu)
            ExpectCovered(drawn, c.regions(play->m_pMenu));
        play->EnterGameMenu(-1, 0);
        play->Resume();
        Frames(2);
    }
}

namespace {

/// How a screen draws a text of the bundle: a single string by id, a page by
/// id (wrapped, up to 20 lines), or a page of a copy of the string with a
/// line limit of its own (the dialogue box and the achievement notice).
enum class Form { String, Page, LimitedPage };

/// A frame of a game sprite painted where a screen paints it.
struct Art {
    int sprite, frame, x, y;
};

/// A text as a screen draws it, the art under it and the pictures beside it.
struct TextCase {
    const char* name;
    int slot;
    int id;
    int x, y, anchor;
    Form form;
    int width;       ///< wrap width of a page
    int lineSpacing; ///< the font slot's line spacing while drawn; -1 as it is
    int maxLines;    ///< lines the screen shows of a page
    Art holder;      ///< the piece of this frame under the text's middle holds it
    std::vector<Art> beside; ///< pictures the text must leave clear
};

std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text < 128 ? char(*text) : '?';
    return out;
}

bool overlaps(const spritetest::Box& a, const Drawn& b)
{
    return std::min(a.r, b.r) - std::max(a.l, b.l) > 2 && std::min(a.b, b.b) - std::max(a.t, b.t) > 2;
}

} // namespace

// Each text of the bundle drawn where its screen draws it, with the bundle's
// font for the slot, in each of the Latin languages, over the art its screen
// paints there: the piece of art under the text's middle (a plate, a panel, a
// banner) holds every glyph, no glyph runs into the other pieces of that
// frame or the pictures beside the text, and a page keeps to the lines its
// screen shows.
TEST_F(ScreenFit, EveryBundleTextFitsTheBoxItIsDrawnIn)
{
    std::vector<TextCase> cases;
    // The information menu's labels on their plates, plain and highlighted.
    const int infoIds[4] = { 1129, 1027, 1128, 1037 }, infoY[4] = { 104, 138, 171, 205 };
    for (int i = 0; i < 4; ++i)
        for (int slot : { 4, 2 })
            cases.push_back({ "information label", slot, infoIds[i], 76, infoY[i], 3, Form::String, 0, -1, 1,
                              { 8, 121, 0, 320 }, {} });
    // The help pages in their panel, clear of the arrows and each page's
    // pictures (frames of the HUD sprite).
    const Art helpPanel{ 8, 89, 17, 335 };
    const std::vector<Art> arrows = { { 16, 8, 150, 92 }, { 16, 10, 420, 92 } };
    const auto with = [&](std::vector<Art> pictures) {
        pictures.insert(pictures.end(), arrows.begin(), arrows.end());
        return pictures;
    };
    const std::vector<Art> pad = with({ { 14, 52, 255, 270 } }), stick = with({ { 14, 0, 255, 290 }, { 14, 1, 275, 262 } });
    for (const std::vector<Art>* pictures : { &pad, &stick })
        cases.push_back({ "help: above the pad", 1, 23552, 300, 120, 1, Form::Page, 180, 6, 20, helpPanel, *pictures });
    cases.push_back({ "help: below the pad", 1, 23554, 295, 295, 1, Form::Page, 240, -1, 20, helpPanel, pad });
    cases.push_back({ "help: below the stick", 1, 23553, 295, 295, 1, Form::Page, 240, -1, 20, helpPanel, stick });
    cases.push_back({ "help: below the context button", 1, 23555, 305, 195, 1, Form::Page, 240, -1, 20, helpPanel,
                      with({ { 14, 6, 275, 165 } }) });
    cases.push_back({ "help: below the hit button", 1, 23556, 305, 195, 1, Form::Page, 240, -1, 20, helpPanel,
                      with({ { 14, 2, 275, 165 } }) });
    for (int id : { 23560, 23561, 23562 })
        cases.push_back({ "help: title", 1, id, 304, 120, 1, Form::String, 0, -1, 1, helpPanel, arrows });
    for (int id : { 23557, 23558, 23559 })
        cases.push_back({ "help: text", 1, id, 305, 225, 3, Form::Page, 240, -1, 20, helpPanel, arrows });
    // The achievements screen: name and description in the panel, clear of
    // its arrows and of the picture; the notice: its title and the name on
    // its banner, clear of the picture.
    for (int n = 0; n < 14; ++n) {
        const std::vector<Art> pictures = { { 18, n, 271, 118 }, { 18, 14, 271, 118 } };
        cases.push_back({ "achievement name", 4, 0x5800 + n, 297, 187, 1, Form::String, 0, 5, 1, { 8, 91, 0, 320 },
                          pictures });
        cases.push_back({ "achievement description", 4, 0x580E + n, 297, 270, 3, Form::Page, 280, 5, 20,
                          { 8, 91, 0, 320 }, pictures });
        if (n < 13)
            cases.push_back({ "achievement notice: name", 4, 0x5800 + n, 309, 104, 6, Form::LimitedPage, 171, -1, 4,
                              { 8, 51, -44, 300 }, { { 18, n, 257, 56 } } });
    }
    cases.push_back({ "achievement notice: title", 0, 0x581C, 477, 39, 10, Form::String, 0, -1, 1,
                      { 8, 51, -44, 300 }, { { 18, 0, 257, 56 } } });
    // The level result's title and prompts in its panel, clear of the coin
    // count at its top right.
    const std::vector<Art> coins = { { 14, 10, 385, 58 }, { 14, 20, 420, 58 } };
    cases.push_back({ "result: title", 10, 1105, 310, 80, 1, Form::String, 0, -1, 1, { 8, 20, 0, 320 }, coins });
    for (int id : { 1058, 1059 })
        cases.push_back({ "result: prompt", 4, id, 310, 270, 1, Form::String, 0, 4, 1, { 8, 20, 0, 320 }, coins });
    // The opening cinematic's line on one page of the dialogue window, clear
    // of the speaker's portrait.
    cases.push_back({ "dialogue: the opening line", 1, 0x800, 120, 250, 4, Form::LimitedPage, 300, -1, 3,
                      { 15, 90, 10, 320 }, { { 15, 30, 42, 290 } } });

    const auto paint = [&](const Art& art) {
        Take();
        PaintMenuFrame(game->GetSprite(art.sprite), art.frame, art.x, art.y);
        return Take();
    };
    StringManager* strings = game->m_pStringManager;
    for (int language = 0; language < 5; ++language) {
        strings->LoadString(language);
        strings->m_nLanguage = language;
        strings->RefreshPacks(language);
        for (const TextCase& c : cases) {
            const wchar_t* text = strings->GetString(c.id);
            SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(language) + ": \"" + narrow(text) + "\"");
            ASSERT_TRUE(text && text[0]);
            const std::vector<Drawn> holder = paint(c.holder);
            ASSERT_FALSE(holder.empty());
            std::vector<Drawn> beside;
            for (const Art& art : c.beside) {
                const std::vector<Drawn> drawn = paint(art);
                beside.insert(beside.end(), drawn.begin(), drawn.end());
            }

            const int spacing = strings->GetFontLineSpace(c.slot);
            if (c.lineSpacing >= 0)
                strings->SetFontLineSpace(c.slot, c.lineSpacing);
            Take();
            int lines = 1;
            if (c.form == Form::String) {
                strings->DrawString(c.slot, c.id, c.x, c.y, c.anchor);
            } else if (c.form == Form::Page) {
                lines = strings->DrawPage(c.slot, c.id, c.x, c.y, c.anchor, c.width);
            } else {
                std::wstring copy(text);
                lines = strings->DrawPage(c.slot, &copy[0], c.x, c.y, 0, 20, -1, c.anchor, c.width, -1, false,
                                          true, true);
            }
            strings->SetFontLineSpace(c.slot, spacing);
            EXPECT_LE(lines, c.maxLines);
            std::vector<spritetest::Box> glyphs;
            for (size_t i = 0; i < driver.draws.size() && i < driver.names.size(); ++i)
                if (!driver.draws[i].rect && driver.names[i].find("font") != std::string::npos)
                    glyphs.push_back(spritetest::boxOf(driver.draws[i]));
            driver.draws.clear();
            driver.names.clear();
            ASSERT_FALSE(glyphs.empty());

            // The piece under the middle of the text holds it.
            spritetest::Box all = glyphs[0];
            for (const spritetest::Box& g : glyphs)
                all = { std::min(all.l, g.l), std::min(all.t, g.t), std::max(all.r, g.r), std::max(all.b, g.b) };
            const float mx = (all.l + all.r) / 2, my = (all.t + all.b) / 2;
            const auto piece = std::find_if(holder.rbegin(), holder.rend(), [&](const Drawn& d) {
                return d.l <= mx && mx <= d.r && d.t <= my && my <= d.b;
            });
            ASSERT_NE(holder.rend(), piece) << "no art under the text's middle (" << mx << ", " << my << ")";
            for (const spritetest::Box& g : glyphs) {
                const std::string at = "a glyph at (" + std::to_string(int(g.l)) + ", " + std::to_string(int(g.t)) +
                                       ")-(" + std::to_string(int(g.r)) + ", " + std::to_string(int(g.b)) + ")";
                EXPECT_TRUE(g.l >= piece->l - 2 && g.r <= piece->r + 2 && g.t >= piece->t - 2 && g.b <= piece->b + 2)
                    << at << " outside " << describe(*piece);
                for (const Drawn& d : holder) {
                    const bool under = d.l <= piece->l && piece->r <= d.r && d.t <= piece->t && piece->b <= d.b;
                    if (&d != &*piece && !under) {
                        EXPECT_FALSE(overlaps(g, d)) << at << " over " << describe(d);
                    }
                }
                for (const Drawn& d : beside) {
                    EXPECT_FALSE(overlaps(g, d)) << at << " over " << describe(d);
                }
            }
        }
    }
}

// The level result's coin count at its panel's top right (the coin, the
// sign and two digits, as the result paints them) lies on the panel.
TEST_F(ScreenFit, TheResultsCoinCountLiesOnItsPanel)
{
    Take();
    PaintMenuFrame(game->GetSprite(8), 20, 0, 320);
    const std::vector<Drawn> panel = Take();
    ASSERT_FALSE(panel.empty());
    const Art count[] = { { 14, 10, 385, 58 }, { 14, 20, 420, 58 }, { 14, 22 + 9, 440, 58 }, { 14, 22 + 9, 455, 58 } };
    for (const Art& art : count) {
        PaintMenuFrame(game->GetSprite(art.sprite), art.frame, art.x, art.y);
        for (const Drawn& d : Take())
            EXPECT_TRUE(std::any_of(panel.begin(), panel.end(), [&](const Drawn& p) {
                return p.l <= d.l && d.r <= p.r && p.t <= d.t && d.b <= p.b;
            })) << "frame " << art.frame << ": " << describe(d) << " off the panel";
    }
}

// The help names the on-screen buttons by the words play shows on them
// (JUMP and HIT on the play buttons, USE on the context button): the pages of
// the context button and of the hit button name theirs, and no page asks for
// a tap on a button named by a letter.
TEST_F(ScreenFit, TheHelpNamesTheButtonsAsPlayShowsThem)
{
    const auto words = [&](int id) {
        std::vector<std::string> out(1);
        for (const wchar_t* c = game->m_pStringManager->GetString(id); c && *c; ++c) {
            if (std::iswalpha(wint_t(*c)))
                out.back() += char(std::towupper(wint_t(*c)));
            else if (!out.back().empty())
                out.emplace_back();
        }
        return out;
    };
    const auto names = [&](int id, const char* word) {
        const std::vector<std::string> w = words(id);
        return std::count(w.begin(), w.end(), word) > 0;
    };
    EXPECT_TRUE(names(23555, "USE"));
    EXPECT_TRUE(names(23556, "HIT"));
    EXPECT_TRUE(names(23556, "JUMP"));
    for (int id = 23552; id <= 23562; ++id) {
        const std::vector<std::string> w = words(id);
        for (size_t i = 0; i + 1 < w.size(); ++i)
            EXPECT_FALSE(w[i] == "TAP" && w[i + 1].size() == 1) << id << ": tap " << w[i + 1];
    }
}

namespace {

/// Where a flag's picture is cut from the language sheet's texture.
struct FlagCut {
    float u0 = -1, v0 = -1, u1 = -1, v1 = -1;
    bool operator==(const FlagCut& o) const
    {
        return std::fabs(u0 - o.u0) < 1e-4f && std::fabs(v0 - o.v0) < 1e-4f && std::fabs(u1 - o.u1) < 1e-4f &&
            std::fabs(v1 - o.v1) < 1e-4f;
    }
};

std::ostream& operator<<(std::ostream& out, const FlagCut& c)
{
    return out << "(" << c.u0 << ", " << c.v0 << ")-(" << c.u1 << ", " << c.v1 << ")";
}

Rect onScreen(const Rect& r)
{
    return Rect(std::max(0, r.UpperLeftCorner.X), std::max(0, r.UpperLeftCorner.Y),
                std::min(480, r.LowerRightCorner.X), std::min(320, r.LowerRightCorner.Y));
}

} // namespace

// Each cell of the stage's language grid, and of the first start's, shows the
// flag that the title's options list shows for the language the cell sets:
// the same cut of the language sheet.
TEST_F(ScreenFit, EachLanguageCellShowsTheFlagTheTitleShowsForItsLanguage)
{
    ASprite* sheet = game->GetSprite(16);
    ASSERT_TRUE(sheet && sheet->GetTexture(0));
    const std::string texture = sheet->GetTexture(0)->getName().c_str();
    // The flag drawn in a region in the frame after the record was emptied.
    const auto flagIn = [&](const Rect& region) {
        Take();
        Frames(1);
        FlagCut cut;
        int found = 0;
        for (size_t i = 0; i < driver.draws.size() && i < driver.names.size(); ++i) {
            const spritetest::Draw& d = driver.draws[i];
            if (d.rect || driver.names[i] != texture)
                continue;
            const spritetest::Box b = spritetest::boxOf(d);
            if (!region.isPointInside(zoz::core::position2d<int>(int((b.l + b.r) / 2), int((b.t + b.b) / 2))))
                continue;
            cut = { std::min(d.v[0].TCoords.X, d.v[2].TCoords.X), std::min(d.v[0].TCoords.Y, d.v[2].TCoords.Y),
                    std::max(d.v[0].TCoords.X, d.v[2].TCoords.X), std::max(d.v[0].TCoords.Y, d.v[2].TCoords.Y) };
            ++found;
        }
        EXPECT_EQ(1, found) << "flags in (" << region.UpperLeftCorner.X << ", " << region.UpperLeftCorner.Y << ")";
        return cut;
    };
    const auto tapIn = [&](const Rect& region) {
        const Rect r = onScreen(region);
        Tap((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2, (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2);
        Frames(2);
    };

    // The title's options list, brought round through all eight languages.
    Enter(GAMESTATE_SELECT);
    ASSERT_NE(nullptr, game->m_pSelect);
    game->m_pSelect->EnterMenu(GAMEMENU_OPTION, GAMEMENU_MAIN);
    Frames(60);
    CGameMenu_Option* options = dynamic_cast<CGameMenu_Option*>(game->m_pSelect->m_pCurMenu);
    ASSERT_NE(nullptr, options);
    tapIn(options->m_rcItems[3]);
    FlagCut title[8];
    for (int turn = 0; turn < 2; ++turn) {
        for (int r = 0; r < 4; ++r)
            title[(options->m_nLanguageTop + r) % 8] = flagIn(options->m_rcLanguageRows[r]);
        for (int step = 0; step < 4; ++step)
            tapIn(options->m_rcDown);
    }
    for (int l = 0; l < 8; ++l)
        for (int m = 0; m < l; ++m)
            EXPECT_FALSE(title[l] == title[m]) << "languages " << m << " and " << l << " show one flag";

    // The first start's grid: each cell's flag, then the cell chosen.
    for (int k = 0; k < CGameMenu_Language::CELL_COUNT; ++k) {
        SCOPED_TRACE(testing::Message() << "first start, cell " << k);
        game->m_pSelect->EnterMenu(GAMEMENU_LANGUAGE, GAMEMENU_MAIN);
        Frames(20);
        CGameMenu_Language* grid = dynamic_cast<CGameMenu_Language*>(game->m_pSelect->m_pCurMenu);
        ASSERT_NE(nullptr, grid);
        const Rect cell = grid->m_rcCells[k];
        const FlagCut shown = flagIn(cell);
        tapIn(cell);
        const int language = game->m_pStringManager->m_nLanguage;
        ASSERT_TRUE(language >= 0 && language < 8) << language;
        EXPECT_EQ(title[language], shown) << "language " << language;
    }

    // The stage's options grid.
    Enter(GAMESTATE_PLAY);
    CGamePlay* play = game->m_pGamePlay;
    ASSERT_NE(nullptr, play);
    ASSERT_TRUE(StopCinematic());
    play->Pause();
    play->EnterGameMenu(GAMEMENU_INGAMEOPTION, 0);
    Frames(40);
    CGameMenu_InGameOption* stage = dynamic_cast<CGameMenu_InGameOption*>(play->m_pMenu);
    ASSERT_NE(nullptr, stage);
    tapIn(stage->m_rcItems[CGameMenu_InGameOption::ITEM_LANGUAGE]);
    for (int k = 0; k < CGameMenu_InGameOption::LANGUAGE_CELLS; ++k) {
        SCOPED_TRACE(testing::Message() << "stage, cell " << k);
        const FlagCut shown = flagIn(stage->m_rcCells[k]);
        tapIn(stage->m_rcCells[k]);
        ASSERT_EQ(stage, dynamic_cast<CGameMenu_InGameOption*>(play->m_pMenu));
        const int language = game->m_pStringManager->m_nLanguage;
        ASSERT_TRUE(language >= 0 && language < 8) << language;
        EXPECT_EQ(title[language], shown) << "language " << language;
    }
    play->EnterGameMenu(-1, 0);
    play->Resume();
    Frames(2);
}
