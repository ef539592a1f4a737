#include "BundleScreens.h"

#include <cstddef>
#include <map>

namespace bundlescreens {

namespace {

/// A piece over the region (left, top)-(right, bottom), as the screens give their touch regions.
Piece over(Look look, int l, int t, int r, int b, const char* label = "")
{
    return { look, l, t, r - l, b - t, label };
}

/// The same, drawn a few pixels inside the region so that neighbouring plates stay apart.
Piece inside(Look look, int l, int t, int r, int b, const char* label = "")
{
    return over(look, l + 3, t + 2, r - 3, b - 2, label);
}

/// Plates over a list of regions, the one at `lit` highlighted.
std::vector<Piece> plates(const std::vector<std::vector<int>>& regions, int lit)
{
    std::vector<Piece> out;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::vector<int>& r = regions[i];
        out.push_back(inside(int(i) == lit ? Look::PlateLit : Look::Plate, r[0], r[1], r[2], r[3]));
    }
    return out;
}

std::vector<Piece> join(std::vector<Piece> a, const std::vector<Piece>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- menu1: the menus' panels, plates, buttons and arrows ----------------

// The items of the main menu with and without the continue item (the info
// item has a frame of its own).
const std::vector<std::vector<int>> kMainItems = {
    { 70, 70, 437, 142 }, { 70, 143, 437, 190 }, { 70, 191, 437, 239 }, { 191, 240, 308, 300 }, { 75, 235, 177, 292 }
};
const std::vector<std::vector<int>> kMainItemsShort = {
    { 75, 75, 428, 153 }, { 75, 154, 428, 236 }, { 192, 237, 309, 301 }, { 75, 235, 177, 292 }
};
// The highlight of each main menu action, a glow a little wider than its plate.
const std::vector<int> kMainGlow[6] = { { 66, 66, 441, 146 },  { 66, 139, 441, 194 }, { 66, 187, 441, 243 },
                                        { 187, 236, 312, 304 }, { 71, 231, 181, 296 }, { 312, 230, 427, 305 } };
const int kMainGlowFrame[6] = { 21, 22, 23, 25, 24, 26 };

// Options, pause, stage options, information and playlist items.
const std::vector<std::vector<int>> kOptionItems = {
    { 0, 64, 226, 99 }, { 0, 100, 226, 133 }, { 0, 134, 226, 166 }, { 0, 173, 226, 201 }
};
const std::vector<std::vector<int>> kPauseItems = {
    { 0, 64, 226, 99 }, { 0, 100, 226, 133 }, { 0, 134, 226, 166 }, { 0, 173, 226, 201 }, { 0, 204, 213, 233 }
};
const std::vector<std::vector<int>> kThreeItems = { { 0, 62, 226, 97 }, { 0, 98, 226, 132 }, { 0, 133, 226, 165 } };
const std::vector<std::vector<int>> kTwoItems = { { 0, 62, 226, 99 }, { 0, 100, 226, 133 } };
const std::vector<std::vector<int>> kInfoItems = {
    { 0, 62, 134, 100 }, { 0, 101, 134, 136 }, { 0, 137, 134, 170 }, { 0, 171, 134, 203 }, { 0, 204, 134, 238 }
};
const std::vector<std::vector<int>> kPlayListItems = {
    { 1, 67, 158, 98 }, { 1, 102, 152, 132 }, { 1, 136, 149, 164 }, { 1, 170, 143, 201 }
};
const std::vector<std::vector<int>> kSchemes = { { 263, 89, 442, 128 }, { 263, 129, 442, 160 }, { 263, 161, 442, 195 } };

// The hint panel's frames in the menu sheet, short and long.
const int kHintPanelShort = 131;
const int kHintPanelLong = 132;

std::vector<FrameArt> menu1()
{
    std::vector<FrameArt> f;
    // Main menu: the items' plates, the info plate and the highlights.
    f.push_back({ 0, 0, 320, plates(kMainItems, -1) });
    f.push_back({ 31, 0, 320, plates(kMainItemsShort, -1) });
    f.push_back({ 120, 350, 287, { inside(Look::Plate, 316, 234, 423, 301, "INFO") } });
    for (int a = 0; a < 6; ++a) {
        const std::vector<int>& g = kMainGlow[a];
        f.push_back({ kMainGlowFrame[a], 0, 320, { over(Look::PlateLit, g[0], g[1], g[2], g[3]) } });
    }
    f.push_back({ 106, 0, 320, { over(Look::PlateLit, 384, 0, 480, 68) } });
    // The yes and no plates, painted at x -260 and -90 (and as the OK
    // plate of the sound sliders at (10, 335)).
    f.push_back({ 46, -260, 220, { over(Look::Plate, 105, 153, 210, 205) } });
    // The difficulty plates, painted at x -320, -180 and -40.
    f.push_back({ 133, -320, 220, { over(Look::Plate, 40, 152, 166, 214) } });
    // The back button, painted at (0, 320), or (0, 310) on the choosers.
    f.push_back({ 69, 0, 320, { over(Look::Back, 4, 276, 56, 316) } });
    f.push_back({ 70, 0, 320, { over(Look::BackLit, 4, 276, 56, 316) } });

    // Level and mini-game choosers: the name banner, the start plate, the arrows.
    f.push_back({ 15, 0, 320, { over(Look::Plate, 28, 48, 344, 94), inside(Look::Plate, 360, 248, 480, 320) } });
    f.push_back({ 128, 0, 320, { over(Look::Plate, 28, 48, 344, 94) } });
    f.push_back({ 16, 0, 320, { over(Look::ArrowLeft, 6, 155, 56, 215) } });
    f.push_back({ 17, 0, 320, { over(Look::ArrowLeftLit, 6, 155, 56, 215) } });
    f.push_back({ 18, 0, 320, { over(Look::ArrowRight, 424, 128, 474, 188) } });
    f.push_back({ 19, 0, 320, { over(Look::ArrowRightLit, 424, 128, 474, 188) } });

    // Options: the items (3 none highlighted, 4-7 one highlighted), the
    // controls panel and its highlights, the language list and its arrows,
    // the sliders.
    for (int i = -1; i < 4; ++i)
        f.push_back({ 4 + i, 0, 320, plates(kOptionItems, i) });
    f.push_back({ 67, 0, 320, join({ over(Look::Panel, 250, 80, 456, 316) }, plates({ kSchemes[0], kSchemes[1] }, -1)) });
    for (int s = 0; s < 3; ++s)
        f.push_back({ 11 + s, 0, 320, { inside(Look::PlateLit, kSchemes[s][0], kSchemes[s][1], kSchemes[s][2],
                                                kSchemes[s][3]) } });
    {
        std::vector<Piece> list = { over(Look::Panel, 270, 4, 371, 318) };
        for (int r = 0; r < 4; ++r)
            list.push_back(inside(Look::Plate, 273, 61 + 53 * r, 368, 114 + 53 * r));
        f.push_back({ 43, 270, 320, list });
    }
    f.push_back({ 44, 307, 17, { over(Look::ArrowUp, 300, 17, 340, 55) } });
    f.push_back({ 45, 307, 17, { over(Look::ArrowUpLit, 300, 17, 340, 55) } });
    f.push_back({ 34, 45, 100, { over(Look::Bar, 170, 61, 394, 73) } });
    f.push_back({ 35, 213, 105, { over(Look::Knob, 170, 47, 210, 87) } });

    // Pause menu of a stage (37 none highlighted, 38-42 one) and of a
    // mini-game, which shares its frames with the stage's options (83 none,
    // 84-86 one); the mini-game's options (112 none, 113 and 114).
    for (int i = -1; i < 5; ++i)
        f.push_back({ 38 + i, 0, 320, plates(kPauseItems, i) });
    for (int i = -1; i < 3; ++i)
        f.push_back({ 84 + i, 0, 320, plates(kThreeItems, i) });
    f.push_back({ 112, 0, 320, plates(kTwoItems, -1) });
    f.push_back({ 113, 0, 320, plates(kTwoItems, 0) });
    f.push_back({ 114, 0, 320, plates(kTwoItems, 1) });
    // The stage's controls panel, painted at (0, 290).
    {
        std::vector<Piece> panel = { over(Look::Panel, 250, 50, 456, 306) };
        for (const std::vector<int>& s : kSchemes)
            panel.push_back(inside(Look::Plate, s[0], s[1] - 30, s[2], s[3] - 30));
        f.push_back({ 66, 0, 290, panel });
    }
    // The help pages' panels of the pause and information menus.
    f.push_back({ 127, 97, 335, { over(Look::Panel, 226, 72, 478, 316) } });
    f.push_back({ 89, 17, 335, { over(Look::Panel, 143, 72, 474, 316) } });

    // Information menu (121 none highlighted, 122-126 one) and the word of its last item.
    for (int i = -1; i < 5; ++i)
        f.push_back({ 122 + i, 0, 320, plates(kInfoItems, i) });
    f.push_back({ 102, 9, 242, { over(Look::Glyph, 14, 210, 120, 232, "ONLINE") } });

    // Playlist (74 none highlighted, 75-78 one).
    for (int i = -1; i < 4; ++i)
        f.push_back({ 75 + i, 0, 320, plates(kPlayListItems, i) });

    // Achievements: the panel with its arrows; the press glow of an arrow.
    // The panel holds the picture, the name below it and the description
    // below the name.
    f.push_back({ 91, 0, 320, { over(Look::Panel, 100, 40, 476, 292), over(Look::ArrowLeft, 130, 122, 190, 172),
                                over(Look::ArrowRight, 390, 124, 450, 174) } });
    f.push_back({ 129, 0, 0, { over(Look::KnobLit, 0, 0, 40, 40) } });

    // Control layout: the reset and done plates, painted at x 65 and 245.
    f.push_back({ 130, 65, 15, { over(Look::Plate, 88, 4, 205, 58) } });

    // The level's and the mini-game's results: the dark backing, wide enough
    // for the results' right column and the coin count at its top right,
    // and an opaque strip under the title at the top left, which hides the
    // pause button that a mini-game keeps drawing under its result.
    Piece titleStrip = over(Look::Fill, 0, 0, 200, 36);
    titleStrip.colour = 0x121a30;
    Piece titleRule = over(Look::Fill, 6, 32, 194, 34);
    titleRule.colour = 0xc8aa64;
    f.push_back({ 20, 0, 320, { titleStrip, titleRule, over(Look::Panel, 40, 38, 476, 300) } });
    f.push_back({ 36, 0, 320, { over(Look::Banner, 0, 0, 480, 50) } });
    // The loading screen's title strip.
    f.push_back({ 92, 0, 0, { over(Look::Banner, 0, 0, 480, 50) } });
    // An achievement notice, painted at (-44, 300): the banner under its
    // title (right-aligned at x 477), picture (at (257, 56)) and name.
    f.push_back({ 51, -44, 300, { over(Look::Banner, 234, 6, 480, 128) } });
    // A cinematic's skip button, painted at (350, 40) behind its word, which
    // is centred on x 415 and stands on y 24.
    f.push_back({ 119, 350, 40, { over(Look::Banner, 382, 4, 448, 28) } });
    // The HUD's hint panel, painted at (124, 340): under its title centred at
    // (370, 24) and its text, 160 wide from x 310, in a box from y 65 to 131,
    // or to 185 in the long form.
    f.push_back({ kHintPanelShort, 124, 340, { over(Look::Panel, 298, 8, 478, 142) } });
    f.push_back({ kHintPanelLong, 124, 340, { over(Look::Panel, 298, 8, 478, 196) } });
    return f;
}

// ---- HUD1: the controls and status of a stage ----------------------------

std::vector<FrameArt> hud1()
{
    std::vector<FrameArt> f;
    // The pad: its disc and a spot for each of its eight directions.
    f.push_back({ 52, 20, 300, { over(Look::Disc, 8, 208, 108, 308, "PAD") } });
    const int dirs[8][2] = { { 0, -30 }, { 21, -21 }, { 30, 0 }, { 21, 21 }, { 0, 30 }, { -21, 21 }, { -30, 0 }, { -21, -21 } };
    for (int d = 0; d < 8; ++d)
        f.push_back({ 53 + d, 20, 300, { over(Look::Dot, 46 + dirs[d][0], 246 + dirs[d][1], 70 + dirs[d][0], 270 + dirs[d][1]) } });
    // The stick: its disc, its knob (painted at the disc's point + (20, -28)) and the knob's glow.
    f.push_back({ 0, 30, 310, { over(Look::Disc, 18, 190, 118, 290, "STICK") } });
    f.push_back({ 1, 50, 282, { over(Look::Knob, 48, 220, 88, 260) } });
    f.push_back({ 69, 50, 282, { over(Look::KnobLit, 44, 216, 92, 264) } });
    // The action buttons over their touch regions.
    f.push_back({ 4, 417, 260, { over(Look::Button, 416, 202, 476, 262, "JUMP") } });
    f.push_back({ 5, 417, 260, { over(Look::ButtonLit, 416, 202, 476, 262, "JUMP") } });
    f.push_back({ 2, 350, 310, { over(Look::Button, 343, 249, 403, 309, "HIT") } });
    f.push_back({ 3, 350, 310, { over(Look::ButtonLit, 343, 249, 403, 309, "HIT") } });
    f.push_back({ 74, 350, 310, { over(Look::ButtonOff, 343, 249, 403, 309, "HIT") } });
    f.push_back({ 72, 350, 310, { over(Look::Button, 343, 249, 403, 309, "SLIDE") } });
    f.push_back({ 73, 350, 310, { over(Look::ButtonLit, 343, 249, 403, 309, "SLIDE") } });
    f.push_back({ 6, 417, 185, { over(Look::Button, 413, 122, 469, 178, "USE") } });
    f.push_back({ 7, 417, 185, { over(Look::ButtonLit, 413, 122, 469, 178, "USE") } });
    // Pause and music buttons in the upper left corner.
    f.push_back({ 46, 10, 15, { over(Look::Pause, 5, 5, 43, 43) } });
    f.push_back({ 47, 10, 15, { over(Look::PauseLit, 5, 5, 43, 43) } });
    f.push_back({ 86, 10, 88, { over(Look::Music, 5, 58, 43, 96) } });
    f.push_back({ 87, 10, 88, { over(Look::MusicLit, 5, 58, 43, 96) } });
    // The music player's panel: previous, play, next and playlist, one lit
    // (88-92 with the game's music, 104, 105 and 139-141 with the player's).
    const std::vector<std::vector<int>> keys = { { 52, 55, 92, 108 }, { 92, 55, 128, 110 }, { 127, 53, 164, 108 },
                                                 { 163, 55, 214, 109 } };
    const char* const labels[4] = { "<<", ">", ">>", "LIST" };
    const int panels[2][5] = { { 88, 92, 91, 90, 89 }, { 104, 141, 105, 140, 139 } };
    for (const auto& p : panels)
        for (int lit = -1; lit < 4; ++lit) {
            std::vector<Piece> pieces = { over(Look::Panel, 48, 50, 218, 112) };
            for (int k = 0; k < 4; ++k)
                pieces.push_back(inside(k == lit ? Look::PlateLit : Look::Plate, keys[k][0], keys[k][1], keys[k][2],
                                        keys[k][3], labels[k]));
            f.push_back({ p[lit + 1], 0, 88, pieces });
        }
    // The character's face beside the hearts, for each character with and without the music button.
    for (int portrait : { 146, 8, 149, 85, 151, 120 })
        f.push_back({ portrait, 10, 88, { over(Look::Portrait, 48, 24, 76, 52) } });
    // Hearts, full and half, painted at their places.
    f.push_back({ 13, 80, 38, { over(Look::Heart, 80, 38, 98, 54) } });
    f.push_back({ 16, 80, 38, { over(Look::HeartHalf, 80, 38, 98, 54) } });
    // The coin and the counters' signs and digits.
    f.push_back({ 10, 385, 58, { over(Look::Coin, 385, 56, 405, 76) } });
    // The gift beside the count of gifts taken (HUD at (200, 73), left of its
    // digit at (246, 63)); the level result draws it at 80 % for its bonus row
    // and as the bonus that flies into the coin counter.
    {
        const unsigned red = 0xd8323c, gold = 0xf0c840;
        f.push_back({ 41, 200, 73,
                      { { Look::Fill, 218, 65, 22, 17, "", red },
                        { Look::Fill, 227, 65, 4, 17, "", gold },
                        { Look::Fill, 218, 71, 22, 4, "", gold },
                        { Look::Fill, 222, 60, 14, 5, "", gold } } });
    }
    f.push_back({ 20, 90, 72, { over(Look::Glyph, 90, 72, 102, 88, "x") } });
    static const char* const kDigits[10] = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    for (int d = 0; d < 10; ++d) {
        f.push_back({ 22 + d, 110, 72, { over(Look::Glyph, 110, 72, 122, 88, kDigits[d]) } });
        f.push_back({ 94 + d, 110, 45, { over(Look::Glyph, 110, 45, 122, 61, kDigits[d]) } });
    }
    f.push_back({ 138, 402, 45, { over(Look::Glyph, 402, 45, 412, 61, "/") } });
    // The mini-games' signs: a rising note, the clock's colon, the plus of
    // an award, the go sign after the countdown (whose digits are the HUD's
    // 3, 2 and 1), the mark of the last level and the level-up badge.
    f.push_back({ 71, 0, 0, { over(Look::Music, 0, 0, 22, 22) } });
    {
        Piece dot = over(Look::Fill, 0, 0, 4, 4);
        dot.colour = 0xfaecbe;
        Piece low = dot;
        low.y = 6;
        f.push_back({ 76, 0, 0, { dot, low } });
    }
    f.push_back({ 106, 0, 0, { over(Look::Glyph, 0, 0, 12, 16, "+") } });
    // The challenge's loss of points: the minus, then the 1 and the 0 of a
    // loss of ten, 10 apart.
    f.push_back({ 117, 0, 0, { over(Look::Glyph, 0, 0, 12, 16, "-") } });
    f.push_back({ 108, 0, 0, { over(Look::Glyph, 0, 0, 10, 16, "1") } });
    f.push_back({ 107, 0, 0, { over(Look::Glyph, 0, 0, 10, 16, "0") } });
    // The progress counter's stroke between its count and its target, drawn
    // after the count's digits like one more digit.
    f.push_back({ 21, 110, 72, { over(Look::Glyph, 110, 72, 122, 88, "/") } });
    // The face on the black screen after a life is lost (at (170, 204), left
    // of its "x" at (250, 190)): the hero, the hero riding the companion,
    // the hero in the cart.
    for (int face : { 142, 143, 144 })
        f.push_back({ face, 170, 204, { over(Look::Portrait, 202, 178, 240, 216) } });
    f.push_back({ 118, 190, 127, { over(Look::Logo, 180, 117, 300, 187, "GO!") } });
    f.push_back({ 145, 0, 0, { over(Look::Glyph, 0, -6, 30, 12, "MAX") } });
    f.push_back({ 152, 0, 0, { over(Look::Plate, -124, -18, 0, 18, "LEVEL UP") } });
    f.push_back({ 153, 0, 0, { over(Look::PlateLit, -124, -18, 0, 18, "LEVEL UP") } });
    // The mark over a language pressed.
    f.push_back({ 93, 79, 94, { over(Look::Mark, 87, 108, 109, 130) } });
    return f;
}

// ---- the mini-games' sheets ------------------------------------------------

// The hint sheet of the mini-games: the balance bar and its marker, the
// dancing game's instrument buttons, the description pictures and the score
// icons of the games. The result menu paints the icons by module (1 the
// dance, 15 archery, 16 basketball, 17 the ride), so the pieces are listed in
// the order that gives them those modules: each new piece is the next module.
std::vector<FrameArt> miniGameHints()
{
    std::vector<FrameArt> f;
    auto icon = [](int frame, int x, const char* name) {
        return FrameArt{ frame, x, 260, { over(Look::Trophy, x, 224, x + 36, 260, name) } };
    };
    f.push_back({ 25, 105, 304, { over(Look::Bar, 105, 306, 445, 318) } });        // module 0
    f.push_back(icon(1, 400, "DANCE"));                                              // module 1
    f.push_back({ 27, 105, 313, { over(Look::Knob, 105, 302, 125, 322) } });       // module 2
    // Instruments 0-3 (laugh, growl, burp, toot) on buttons 0-3: modules 3-10.
    const int frames[4] = { 32, 28, 30, 34 };
    const char* const names[4] = { "HA HA", "GRR", "BURP", "TOOT" };
    for (int i = 0; i < 4; ++i) {
        const int x = 70 + 90 * i;
        f.push_back({ frames[i], x, 220, { over(Look::Button, x, 220, x + 60, 280, names[i]) } });
        f.push_back({ frames[i] + 1, x, 220, { over(Look::ButtonLit, x, 220, x + 60, 280, names[i]) } });
    }
    // The descriptions beside the games' pages: modules 11-14, then the rest after the icons.
    const Piece panel = over(Look::Panel, 16, 86, 232, 226);
    f.push_back({ 40, 110, 250, { panel, over(Look::Glyph, 26, 110, 222, 140, "DRAG DOWN"),
                                  over(Look::Glyph, 26, 160, 222, 190, "LET GO TO SHOOT") } });
    f.push_back({ 44, 110, 230, { panel, over(Look::Glyph, 26, 136, 222, 166, "TILT TO STAY ON") } });
    f.push_back(icon(15, 405, "ARROW"));                                             // module 15
    f.push_back(icon(16, 390, "HOOP"));                                              // module 16
    f.push_back(icon(17, 405, "RIDE"));                                              // module 17
    f.push_back({ 42, 130, 240, { panel, over(Look::ArrowUp, 104, 96, 144, 136),
                                  over(Look::Glyph, 26, 160, 222, 190, "FLICK THE BALL UP") } });
    f.push_back({ 46, 90, 200, { panel, over(Look::Music, 110, 96, 138, 124),
                                 over(Look::Glyph, 26, 136, 222, 162, "LISTEN, THEN"),
                                 over(Look::Glyph, 26, 170, 222, 196, "PLAY IT BACK") } });
    return f;
}

// The mini-game sheet's box behind the level number of a game from the menus.
std::vector<FrameArt> miniGameLevelBox() { return { { 5, 360, 10, { over(Look::Banner, 360, 10, 460, 30) } } }; }

// The curtain that rises from the bottom over a mini-game's first page.
std::vector<FrameArt> curtain()
{
    std::vector<FrameArt> f;
    for (int k = 0; k < 4; ++k) {
        const int h = 320 - 80 * k;
        Piece cloth = over(Look::Fill, 0, 0, 480, h);
        cloth.colour = 0x9a1e2a;
        Piece fringe = over(Look::Fill, 0, h - 10, 480, h);
        fringe.colour = 0xf0c040;
        f.push_back({ k, 0, 300, { cloth, fringe } });
    }
    return f;
}

// ---- the other sprites ---------------------------------------------------

std::vector<FrameArt> splash()
{
    return {
        { 0, 0, 0, { over(Look::Card, 0, 0, 480, 320, "splash") } },
        { 1, 0, 0, { over(Look::Picture, 0, 0, 480, 320) } },
        { 2, 0, 0, { over(Look::Glyph, 170, 286, 310, 306, "sample art") } },
    };
}

// The title logo of each language at its point, centred on the screen.
std::vector<FrameArt> titleLogos()
{
    const int points[8][2] = { { 132, 189 }, { 132, 214 }, { 132, 178 }, { 132, 187 },
                               { 132, 195 }, { 132, 215 }, { 132, 195 }, { 141, 165 } };
    std::vector<FrameArt> f;
    for (int l = 0; l < 8; ++l) {
        const int x = points[l][0], y = points[l][1];
        f.push_back({ l, x, y, { over(Look::Logo, x, y, 480 - x, y + 96, "THORSK") } });
    }
    return f;
}

// The more-games button of each language in the upper right corner.
std::vector<FrameArt> moreGames()
{
    std::vector<FrameArt> f;
    for (int l = 0; l < 8; ++l)
        f.push_back({ l, 478, 3, { inside(Look::Plate, 386, 1, 479, 68, "MORE") } });
    return f;
}

// Language tiles: modules 0-7 are the flags that the title's options list
// paints by LANGUAGE_SPRITE_ID (Spanish, Italian, German, French, English,
// Japanese, Korean, Chinese), made in that order; the language grids paint
// frames, English's flag in frame 0 and Spanish's in frame 4, the others in
// the frame of their module's number. Frames 8-11 the help pages' arrows.
std::vector<FrameArt> languages()
{
    const char* const codes[8] = { "ES", "IT", "DE", "FR", "EN", "JA", "KO", "ZH" };
    const int frameOf[8] = { 4, 1, 2, 3, 0, 5, 6, 7 };
    std::vector<FrameArt> f;
    for (int k = 0; k < 8; ++k)
        f.push_back({ frameOf[k], 0, 0, { over(Look::Flag, 0, 0, 50, 34, codes[k]) } });
    f.push_back({ 8, 230, 92, { over(Look::ArrowLeft, 232, 88, 276, 132) } });
    f.push_back({ 9, 230, 92, { over(Look::ArrowLeftLit, 232, 88, 276, 132) } });
    f.push_back({ 10, 440, 92, { over(Look::ArrowRight, 428, 88, 472, 132) } });
    f.push_back({ 11, 440, 92, { over(Look::ArrowRightLit, 428, 88, 472, 132) } });
    return f;
}

// The level pictures of the level chooser and of a level's first loading
// screen: each level's sky and ground with blocks of colour that sketch
// where it plays (houses, cliffs and a rope, a misty river, a swamp, a town,
// a farm, a forest road, a night sky, a dungeon, a burning mountain), and
// the level's number on the right. The sketch keeps to the left of the
// number and clear of the name's plate (y 50-90), the back button and the
// start button.
struct Block {
    int l, t, r, b;
    unsigned colour;
};

struct LevelScene {
    unsigned sky, ground;
    int horizon;
    std::vector<Block> blocks;
};

const LevelScene& levelScene(int level)
{
    static const LevelScene scenes[12] = {
        // 1: a village green, two houses with red roofs.
        { 0x4a78b8, 0x3a6a2a, 210,
          { { 50, 150, 120, 210, 0xd8c8a0 }, { 44, 128, 126, 150, 0x9a3a2a }, { 76, 178, 94, 210, 0x5a3a1a },
            { 150, 164, 200, 210, 0xd8c8a0 }, { 144, 146, 206, 164, 0x9a3a2a }, { 230, 120, 290, 210, 0x2a5a1a } } },
        // 2: over the rooftops at dusk: clouds, and roofs far below.
        { 0x6a4a9a, 0x5a4a3a, 250,
          { { 30, 112, 140, 132, 0xf0f0f8 }, { 60, 100, 120, 112, 0xf0f0f8 }, { 170, 150, 290, 170, 0xf0f0f8 },
            { 20, 232, 80, 250, 0x8a3a2a }, { 110, 228, 180, 250, 0x8a3a2a }, { 210, 234, 270, 250, 0x8a3a2a } } },
        // 3: two cliffs and the rope between them at sunset.
        { 0xd0884a, 0x8a6a3a, 250,
          { { 0, 150, 80, 320, 0x4a3a2a }, { 220, 150, 300, 320, 0x4a3a2a }, { 80, 150, 220, 154, 0x2a1a0a },
            { 140, 154, 144, 200, 0x2a1a0a }, { 126, 200, 158, 222, 0xe0b060 } } },
        // 4: a river in the mist, a raft on it.
        { 0x9aa8b4, 0x2a4a3a, 220,
          { { 0, 200, 480, 214, 0xd0d8e0 }, { 0, 244, 480, 276, 0x3a6aa0 }, { 90, 238, 170, 250, 0x7a5a2a },
            { 0, 170, 300, 180, 0xc0c8d0 } } },
        // 5: a swamp: dark pools, reeds and a dead tree.
        { 0x5a6a4a, 0x3a4a2a, 210,
          { { 20, 226, 140, 246, 0x1a2a1a }, { 170, 256, 290, 276, 0x1a2a1a }, { 200, 110, 214, 210, 0x2a2a1a },
            { 172, 130, 200, 140, 0x2a2a1a }, { 214, 150, 250, 160, 0x2a2a1a }, { 60, 190, 64, 226, 0x8a9a3a },
            { 74, 196, 78, 226, 0x8a9a3a }, { 88, 186, 92, 226, 0x8a9a3a } } },
        // 6: a town at dusk, lit windows and a tower.
        { 0x3a3a6a, 0x5a5a5a, 220,
          { { 30, 140, 90, 220, 0x7a6a5a }, { 100, 110, 140, 220, 0x8a7a6a }, { 150, 160, 220, 220, 0x7a6a5a },
            { 230, 130, 290, 220, 0x6a5a4a }, { 44, 160, 56, 174, 0xf0d060 }, { 114, 130, 126, 144, 0xf0d060 },
            { 170, 176, 182, 190, 0xf0d060 }, { 250, 150, 262, 164, 0xf0d060 } } },
        // 7: a farm with a windmill before the palace's white walls.
        { 0x78b0d8, 0xb8a040, 214,
          { { 160, 130, 290, 214, 0xe8e8f0 }, { 160, 112, 180, 130, 0xe8e8f0 }, { 270, 112, 290, 130, 0xe8e8f0 },
            { 210, 170, 240, 214, 0x6a4a8a }, { 50, 140, 80, 214, 0x8a6a4a }, { 20, 124, 110, 132, 0x5a3a1a },
            { 61, 100, 69, 160, 0x5a3a1a } } },
        // 8: a forest road with a cart on it.
        { 0x6a9a6a, 0x5a3a1a, 200,
          { { 20, 110, 80, 170, 0x1a4a1a }, { 44, 170, 56, 210, 0x4a2a1a }, { 220, 100, 290, 170, 0x1a4a1a },
            { 248, 170, 262, 210, 0x4a2a1a }, { 0, 240, 480, 262, 0xa08050 }, { 110, 212, 180, 240, 0x8a5a2a },
            { 116, 236, 132, 252, 0x2a1a0a }, { 158, 236, 174, 252, 0x2a1a0a } } },
        // 9: the witches' night sky, a moon and their brooms.
        { 0x24184a, 0x1a1a2a, 240,
          { { 210, 100, 250, 140, 0xf0f0c0 }, { 40, 150, 120, 154, 0x8a6a3a }, { 60, 136, 76, 150, 0x6a2a8a },
            { 150, 190, 230, 194, 0x8a6a3a }, { 170, 176, 186, 190, 0x6a2a8a } } },
        // 10: a dungeon's stone walls and a torch.
        { 0x3a3a3a, 0x4a4a4a, 230,
          { { 0, 120, 300, 124, 0x2a2a2a }, { 0, 170, 300, 174, 0x2a2a2a }, { 80, 100, 84, 230, 0x2a2a2a },
            { 200, 124, 204, 170, 0x2a2a2a }, { 140, 174, 144, 230, 0x2a2a2a }, { 236, 150, 244, 190, 0x5a3a1a },
            { 232, 130, 248, 150, 0xf09030 } } },
        // 11: the dragon's burning mountain.
        { 0x8a2a1a, 0x3a1a1a, 230,
          { { 60, 160, 260, 230, 0x4a2a2a }, { 100, 130, 220, 160, 0x4a2a2a }, { 140, 104, 180, 130, 0x4a2a2a },
            { 148, 96, 172, 104, 0xf06020 }, { 262, 200, 296, 230, 0xf08030 } } },
        // 12: no level of the chooser.
        { 0x3a3a6a, 0x2a2a3a, 210, {} },
    };
    return scenes[level >= 0 && level < 12 ? level : 11];
}

std::vector<FrameArt> levelPictures(int sprite)
{
    const char* const names[2][6] = { { "1", "2", "3", "4", "5", "6" }, { "7", "8", "9", "10", "11", "12" } };
    std::vector<FrameArt> f;
    for (int k = 0; k < 6; ++k) {
        const LevelScene& scene = levelScene(sprite == 9 ? k : 6 + k);
        Piece sky = over(Look::Fill, 0, 0, 480, scene.horizon);
        sky.colour = scene.sky;
        Piece ground = over(Look::Fill, 0, scene.horizon, 480, 320);
        ground.colour = scene.ground;
        std::vector<Piece> pieces = { sky, ground };
        for (const Block& b : scene.blocks) {
            Piece p = over(Look::Fill, b.l, b.t, b.r, b.b);
            p.colour = b.colour;
            pieces.push_back(p);
        }
        pieces.push_back(over(Look::Logo, 300, 110, 470, 200, names[sprite == 9 ? 0 : 1][k]));
        f.push_back({ k, 0, 320, pieces });
    }
    return f;
}

// The mini-game pictures (0-3) and the padlock of a game not yet open (4).
std::vector<FrameArt> miniGames()
{
    // The chooser's slides start basketball, dancing and archery, in that order.
    const unsigned colours[4] = { 0x3a5a8a, 0x8a3a6a, 0x8a5a3a, 0x5a8a4a };
    const char* const names[4] = { "BASKET", "DANCE", "ARCHERY", "BALANCE" };
    std::vector<FrameArt> f;
    for (int k = 0; k < 4; ++k) {
        Piece field = over(Look::Fill, 0, 0, 480, 320);
        field.colour = colours[k];
        f.push_back({ k, 0, 320, { field, over(Look::Logo, 60, 110, 420, 210, names[k]) } });
    }
    f.push_back({ 4, 0, 320, { over(Look::Lock, 200, 110, 280, 210) } });
    const std::vector<FrameArt> box = miniGameLevelBox();
    f.insert(f.end(), box.begin(), box.end());
    return f;
}

// Achievement badges (0-12 and the locked one, 14) at (271, 118).
std::vector<FrameArt> achievements()
{
    static const char* const kNumbers[15] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "?" };
    std::vector<FrameArt> f;
    for (int k = 0; k < 15; ++k)
        f.push_back({ k, 271, 118, { over(Look::Trophy, 258, 98, 322, 162, kNumbers[k == 14 ? 14 : k]) } });
    return f;
}

// The HUD's second sheet: the loading ring (36-39), centred on its point;
// the window of a cinematic's lines (painted at (10, 320)) and the faces of
// the speakers in it.
const int kDialogueWindow = 90;

std::vector<FrameArt> hud2()
{
    std::vector<FrameArt> f;
    for (int k = 36; k < 40; ++k)
        f.push_back({ k, 0, 0, { over(Look::Ring, -18, -18, 18, 18) } });
    f.push_back({ kDialogueWindow, 10, 320, { over(Look::Dialogue, 6, 226, 474, 318) } });
    for (int face : { 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 44, 45, 56, 57, 58 })
        f.push_back({ face, 42, 290, { over(Look::Portrait, 30, 246, 96, 312) } });
    f.push_back({ 47, 35, 297, { over(Look::Portrait, 30, 246, 96, 312) } });
    // The three letters of the letter stage at (190, 63), (230, 63) and
    // (270, 63): taken, then not yet taken.
    static const char* const kLetters[3] = { "A", "B", "C" };
    for (int i = 0; i < 3; ++i) {
        const int x = 190 + 40 * i;
        f.push_back({ 12 + i, x, 63, { over(Look::ButtonLit, x - 14, 50, x + 14, 78, kLetters[i]) } });
        f.push_back({ 15 + i, x, 63, { over(Look::ButtonOff, x - 14, 50, x + 14, 78, kLetters[i]) } });
    }
    // The progress counter's sign, drawn at (270, 75) at 70 %, left of the
    // count that starts at x 323.
    f.push_back({ 11, 270, 75, { over(Look::Trophy, 307, 49, 339, 81) } });
    // The level result's pictures, placed for the sizes it draws them at: the
    // title that grows from 100 to 300 % about (220, 220) and (240, 220); the
    // signs of its lives row at (348, 154) and its last row at (348, 216),
    // 90 %, each landing below and left of its row's "x"; and the letter that
    // stands for the bonus row on the stage of the three letters, at
    // (200, 176), 90 %, landing where the other stages show the gift.
    for (int k = 40; k < 44; ++k)
        f.push_back({ k, 220, 220, { over(Look::Logo, 188, 190, 252, 210, "CLEAR!") } });
    f.push_back({ 27, 348, 154, { over(Look::Heart, 365, 141, 389, 165) } });
    {
        // A gem: rows that widen to the middle and narrow again.
        const unsigned cyan = 0x40c8e8;
        std::vector<Piece> gem;
        const int widths[5] = { 8, 16, 24, 16, 8 };
        for (int row = 0; row < 5; ++row)
            gem.push_back({ Look::Fill, 377 - widths[row] / 2, 204 + row * 4, widths[row], 4, "", cyan });
        f.push_back({ 48, 348, 216, gem });
    }
    f.push_back({ 55, 200, 176, { over(Look::Glyph, 213, 214, 233, 233, "A") } });
    return f;
}

// ---- the hint sprite: the flying stage's aim --------------------------------

// The mark the HUD paints over the actor the flying hero aims at, 72 left of
// and 74 (69 or 70 while it blinks) below that actor's screen point: a ring
// that closes in and turns while the aim settles, then a cross of four lime
// ticks that blinks once apples home in.
std::vector<FrameArt> aimMarks()
{
    std::vector<FrameArt> f;
    f.push_back({ 36, 0, 0, { over(Look::Ring, 72 - 30, -74 - 30, 72 + 30, -74 + 30) } });
    for (int frame : { 37, 38 }) {
        const int cx = 72, cy = frame == 37 ? -69 : -70;
        const unsigned lime = 0x8CFF28;
        f.push_back({ frame, 0, 0,
                      { { Look::Fill, cx - 30, cy - 3, 12, 6, "", lime },
                        { Look::Fill, cx + 18, cy - 3, 12, 6, "", lime },
                        { Look::Fill, cx - 3, cy - 30, 6, 12, "", lime },
                        { Look::Fill, cx - 3, cy + 18, 6, 12, "", lime } } });
    }
    return f;
}

std::vector<FrameArt> joined(std::vector<FrameArt> a, const std::vector<FrameArt>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct SpriteTable {
    int frameCount;
    int animCount;
    std::vector<FrameArt> frames;
    std::vector<AnimArt> anims;
};

const std::map<int, SpriteTable>& tables()
{
    static const std::map<int, SpriteTable> all = {
        // The mini-games' loading ring.
        { 0, { 96, 24, { { 27, 400, 310, { over(Look::Ring, 382, 292, 418, 328) } } }, {} } },
        // The descriptions of the four mini-games are animations 13 to 16; the
        // flying stage's aim marks are frames 36 to 38.
        { 1, { 64, 17, joined(miniGameHints(), aimMarks()),
                 { { 13, { 40 } }, { 14, { 42 } }, { 15, { 44 } }, { 16, { 46 } } } } },
        { 2, { 16, 4, {}, {} } },
        { 3, { 16, 4, splash(), {} } },
        { 4, { 16, 4, {}, {} } },
        { 5, { 64, 16, {}, {} } },
        { 6, { 8, 2, {}, {} } },
        { 7, { 8, 2, {}, {} } },
        // The opening and closing of the main menu and the pause menu show their panels.
        // The hint panel opens in its long (5, 21) or short (23, 25) form.
        { 8, { 136, 34, menu1(), { { 0, { 0 } }, { 1, { 0 } }, { 3, { 31 } }, { 4, { 31 } }, { 9, { 37 } },
                                   { 10, { 37 } }, { 17, { 83 } }, { 18, { 83 } }, { 5, { kHintPanelLong } },
                                   { 21, { kHintPanelLong } }, { 23, { kHintPanelShort } },
                                   { 25, { kHintPanelShort } } } } },
        { 9, { 64, 16, levelPictures(9), {} } },
        { 10, { 64, 16, levelPictures(10), {} } },
        // The basketball game's throw hint.
        { 11, { 64, 8, { { 53, 85, 298, { over(Look::ArrowUp, 85, 246, 125, 286), over(Look::Glyph, 128, 256, 218, 280, "FLICK") } } }, {} } },
        { 12, { 8, 2, {}, {} } },
        { 13, { 8, 2, curtain(), { { 0, { 0, 1, 2, 3 } } } } },
        // The hearts' animations settle on a full heart.
        { 14, { 160, 40, hud1(), { { 2, { 13 } }, { 26, { 13 } }, { 3, { 16 } }, { 24, { 152, 153 } } } } },
        // The loading ring turns; the dialogue window opens and closes as one frame.
        { 15, { 96, 24, hud2(), { { 9, { 36, 37, 38, 39 } }, { 4, { kDialogueWindow } }, { 5, { kDialogueWindow } } } } },
        { 16, { 16, 4, languages(), {} } },
        { 17, { 64, 16, miniGames(), {} } },
        { 18, { 32, 8, achievements(), {} } },
        { 19, { 8, 2, moreGames(), {} } },
        { 20, { 16, 4, {}, {} } },
        { 21, { 16, 4, titleLogos(), {} } },
    };
    return all;
}

const SpriteTable& table(int sprite)
{
    static const SpriteTable none{ 0, 0, {}, {} };
    auto it = tables().find(sprite);
    return it == tables().end() ? none : it->second;
}

} // namespace

const std::vector<FrameArt>& frames(int sprite) { return table(sprite).frames; }
const std::vector<AnimArt>& anims(int sprite) { return table(sprite).anims; }
int frameCount(int sprite) { return table(sprite).frameCount; }
int animCount(int sprite) { return table(sprite).animCount; }

} // namespace bundlescreens
