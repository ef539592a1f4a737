// How the session and the balance game print numbers with the HUD sprite's
// digits: which frames go where, as plain numbers, as minutes and seconds,
// and right-aligned. The HUD sprite numbers its frames (frame f paints one
// quad 5 (f + 1) pixels wide and 10 high), so the recorded quads tell the
// frames and, undoing the centring of a scaled quad, where each was painted.

#include "../GameHostSupport.h"

#include "CGameMiniGame.h"
#include "CMiniGame_Cowboy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace minigametest {
namespace {

struct Glyph {
    int frame;
    int x, y;
    bool operator==(const Glyph& o) const { return frame == o.frame && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const Glyph& g)
{
    return os << "frame " << g.frame << " at (" << g.x << ", " << g.y << ")";
}

class PaintNumberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.enterDir();
        scope.driver->makeTexture("t0", 256, 8);
        fixtures::SpriteDesc desc = gamehost::NumberedSprite(0);
        for (size_t m = 0; m < desc.modules.size(); ++m) {
            desc.modules[m].w = 5 * ((int)m + 1);
            desc.modules[m].h = 10;
        }
        hud = scope.makeSprite(desc);
        scope.driver->draws.clear();
    }
    void TearDown() override
    {
        if (hud)
            hud->drop();
    }
    /// The quads drawn at 80 %, as frames and the points they were painted
    /// at (a scaled quad is centred on the unscaled one); the record is emptied.
    std::vector<Glyph> Drawn()
    {
        std::vector<Glyph> out;
        for (const spritetest::Draw& d : scope.driver->draws) {
            const spritetest::Box b = spritetest::boxOf(d);
            const int dw = (int)std::lround(b.r - b.l), dh = (int)std::lround(b.b - b.t);
            const int w = dw * 5 / 4, h = 10;
            out.push_back({ w / 5 - 1, (int)std::lround(b.l) + ((dw - w) >> 1), (int)std::lround(b.t) + ((dh - h) >> 1) });
        }
        scope.driver->draws.clear();
        return out;
    }

    spritetest::DriverScope scope;
    ASprite* hud = nullptr;
};

TEST_F(PaintNumberTest, TheSessionPrintsDigitsAsWideAsTheirFramesAndTimeWithAColon)
{
    CGameMiniGame session(MINIGAME_TYPE_ARCHERY);
    session.m_pHUDSprite = hud;
    // Digit d is frame 94 + d; each advances x by its frame's width at 80 %.
    const auto advance = [](int frame) { return (int)(5 * (frame + 1) * 0.8f); };

    EXPECT_EQ(100 + advance(94 + 4) + advance(94 + 2), session.PaintNumber(42, 100, 50, 0, 255, false, false));
    EXPECT_EQ((std::vector<Glyph>{ { 98, 100, 50 }, { 96, 100 + advance(98), 50 } }), Drawn());

    // 75 seconds: zero, one, the colon 2 right and 4 down, one, five.
    session.PaintNumber(75, 100, 50, 0, 255, true, false);
    const int colonAt = 100 + advance(94) + advance(95);
    EXPECT_EQ((std::vector<Glyph>{ { 94, 100, 50 },
                                   { 95, 100 + advance(94), 50 },
                                   { 76, colonAt + 2, 54 },
                                   { 95, colonAt + 8, 50 },
                                   { 99, colonAt + 8 + advance(95), 50 } }),
              Drawn());

    // Right-aligned, a number starts 7 pixels to the left per character.
    session.PaintNumber(123, 100, 50, 0, 255, false, true);
    const std::vector<Glyph> aligned = Drawn();
    ASSERT_EQ(3u, aligned.size());
    EXPECT_EQ(Glyph({ 95, 100 - 21, 50 }), aligned[0]);
}

TEST_F(PaintNumberTest, TheRideSpacesItsDigitsEvenlyAndNudgesTheNarrowOnes)
{
    CMiniGame_Cowboy ride;
    ride.m_pHUDSprite = hud;
    // 1 sits 4 to the right, 5 to 7 sit 2 to the right; every digit takes 14.
    EXPECT_EQ(100 + 14 * 4, ride.PaintNumber(1590, 100, 50, 0, false, false));
    EXPECT_EQ((std::vector<Glyph>{ { 95, 104, 50 }, { 99, 116, 50 }, { 103, 128, 50 }, { 94, 142, 50 } }), Drawn());

    // 65 seconds reads one, colon, five, without leading zeros.
    ride.PaintNumber(65, 100, 50, 0, true, false);
    EXPECT_EQ((std::vector<Glyph>{ { 95, 104, 50 }, { 76, 121, 54 }, { 99, 130, 50 } }), Drawn());

    ride.PaintNumber(7, 100, 50, 0, false, true);
    EXPECT_EQ((std::vector<Glyph>{ { 101, 95, 50 } }), Drawn());
}

} // namespace
} // namespace minigametest
