// How the session and the balance game print numbers with the HUD sprite's
// digits: which frames go where, as plain numbers, as minutes and seconds,
// and right-aligned; the session's flying awards and level-up badge; and
// where the other games put the score of a game played between stages. The HUD sprite numbers its frames (frame f paints one
// quad 5 (f + 1) pixels wide and 10 high), so the recorded quads tell the
// frames and, undoing the centring of a scaled quad, where each was painted.

#include "../GameHostSupport.h"

#include "CAIManager.h"
#include "ASpriteInstance.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CMiniGame_Archery.h"
#include "CMiniGame_Basketball.h"
#include "CMiniGame_Cowboy.h"
#include "CMiniGame_Dancing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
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

TEST_F(PaintNumberTest, TheAwardsFlyTwoPixelsAFrameFadingUntilPastTheirDistance)
{
    CGameMiniGame session(MINIGAME_TYPE_ARCHERY);
    session.m_pHUDSprite = hud;
    session.m_nMiniGameState = CGameMiniGame::STATE_PLAYING;
    const struct {
        const char* what;
        bool time;
        int x, y, value;
        int frames; ///< frames drawn before the award ends
        int step;   ///< y per frame
        std::vector<int> digits;
    } cases[] = {
        // The score flies up to the top edge, 50 pixels.
        { "the score", false, 100, 50, 7, 25, -2, { 101 } },
        // The time flies to the middle row, up or down.
        { "the time from below", true, 30, 270, 20, 55, -2, { 96, 94 } },
        { "the time from above", true, 30, 100, 10, 30, 2, { 95, 94 } },
        { "the time from far below", true, 30, 300, 20, 70, -2, { 96, 94 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.time)
            session.StartAinmWardTime(c.x, c.y, c.value);
        else
            session.StartAinmWardScore(c.x, c.y, c.value);
        CGameMiniGame::SAward& award = c.time ? session.m_TimeAward : session.m_ScoreAward;
        for (int f = 1; f <= c.frames; ++f) {
            session.Render();
            const int y = c.y + c.step * f;
            // The plus sign 14 left of the value, then the value's digits.
            const std::vector<Glyph> drawn = Drawn();
            ASSERT_EQ(1 + c.digits.size(), drawn.size()) << "frame " << f;
            EXPECT_EQ(Glyph({ 106, c.x - 14, y }), drawn[0]) << "frame " << f;
            EXPECT_EQ(Glyph({ c.digits[0], c.x, y }), drawn[1]) << "frame " << f;
            // Four steps of opacity a frame while above 10.
            EXPECT_EQ(std::max(255 - 4 * f, 7), award.alpha) << "frame " << f;
        }
        session.Render();
        EXPECT_TRUE(Drawn().empty());
        EXPECT_FALSE(award.active);
    }
}

TEST_F(PaintNumberTest, TheLevelUpBadgeFliesToTheCornerAndStaysUntilItHasFaded)
{
    CGameMiniGame session(MINIGAME_TYPE_ARCHERY);
    session.m_nMiniGameState = CGameMiniGame::STATE_PLAYING;
    ASprite* badge = scope.makeSprite(gamehost::NumberedSprite(25));
    session.m_pLevelUpAnim = new ASpriteInstance(badge);
    CAIManager ai;
    session.m_pAIManager = &ai;
    const struct {
        const char* what;
        int mode;
        zoz::core::vector3df start, target; ///< none: from the centre to the corner
        std::vector<std::pair<int, int>> path; ///< the badge after each frame until it arrives
    } cases[] = {
        // 260.8 pixels at 16 a frame, or at 26.7 a frame in frame-rate mode 0;
        // arrived within 10 of the corner, the badge stays where it was.
        { "at 30 ms a frame", 1, {}, {}, { { 253, 151 }, { 266, 142 }, { 280, 134 }, { 293, 125 }, { 307, 117 },
                                          { 320, 108 }, { 334, 99 }, { 347, 91 }, { 361, 82 }, { 374, 74 },
                                          { 388, 65 }, { 401, 56 }, { 415, 48 }, { 428, 39 }, { 442, 31 } } },
        { "at 50 ms a frame", 0, {}, {}, { { 262, 145 }, { 284, 131 }, { 307, 117 }, { 329, 102 }, { 352, 88 },
                                          { 374, 74 }, { 397, 59 }, { 419, 45 }, { 442, 31 } } },
        { "9 short of the target", 1, { 100, 100, 0 }, { 157, 100, 0 }, { { 116, 100 }, { 132, 100 } } },
        { "10.5 short of the target", 1, { 100, 100, 0 }, { 158.5f, 100, 0 },
          { { 116, 100 }, { 132, 100 }, { 148, 100 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ai.SetAIFPSMode(c.mode);
        session.m_pLevelUpAnim->SetPosition(375, 58);
        session.StartAnimLevelUp();
        if (c.target.X != 0.0f) {
            session.m_vLevelUpStart = c.start;
            session.m_vLevelUpTarget = c.target;
        }
        int frames = 0;
        for (const auto& [x, y] : c.path) {
            session.Render();
            ++frames;
            EXPECT_FALSE(session.m_bLevelUpArrived) << "frame " << frames;
            EXPECT_EQ(x, session.m_pLevelUpAnim->m_nX) << "frame " << frames;
            EXPECT_EQ(y, session.m_pLevelUpAnim->m_nY) << "frame " << frames;
        }
        session.Render();
        EXPECT_TRUE(session.m_bLevelUpArrived);
        EXPECT_EQ(c.path.back().first, session.m_pLevelUpAnim->m_nX);
        EXPECT_EQ(c.path.back().second, session.m_pLevelUpAnim->m_nY);
        // It fades four steps a frame and leaves once at 10 or below.
        int renders = (int)c.path.size() + 1;
        for (; session.m_bLevelUpActive && renders < 100; ++renders)
            session.Render();
        EXPECT_EQ(63, renders);
        EXPECT_EQ(7, session.m_nLevelUpAlpha);
    }
    session.m_pAIManager = nullptr;
    delete session.m_pLevelUpAnim;
    session.m_pLevelUpAnim = nullptr;
    badge->drop();
}

TEST_F(PaintNumberTest, BetweenStagesEachGamePutsItsScoreNearTheRightEdge)
{
    // The games reach the session, entered from a stage, through the game object.
    CGameMiniGame session(MINIGAME_TYPE_ARCHERY);
    session.m_pHUDSprite = hud;
    session.m_bBetweenStages = true;
    std::unique_ptr<CGame> game(new CGame);
    game->m_pMiniGame = &session;
    // The game object leaves the session, which is not its own, before it goes.
    struct Leave {
        CGame& game;
        ~Leave() { game.m_pMiniGame = nullptr; }
    } leave{ *game };
    // A score of 123 starts 14 pixels a digit left of x 447, and archery's,
    // printed right-aligned, 7 more a digit.
    const struct {
        const char* what;
        std::function<void()> draw;
        int firstX;
    } cases[] = {
        { "archery",
          [] {
              CMiniGame_Archery range;
              range.m_nScore = 123;
              range.Render2D();
          },
          447 - 42 - 21 },
        { "basketball",
          [] {
              CMiniGame_Basketball court;
              court.m_Ball.m_nScore = 123;
              court.Render2D();
          },
          447 - 42 },
        { "dancing",
          [] {
              CMiniGame_Dancing dance;
              dance.m_nScore = 123;
              dance.Render2D();
          },
          447 - 42 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn();
        c.draw();
        // The score's digits are the last drawn on its row, after the clock's.
        std::vector<Glyph> row;
        for (const Glyph& g : Drawn())
            if (g.y == 280)
                row.push_back(g);
        ASSERT_LE(3u, row.size());
        const std::vector<Glyph> score(row.end() - 3, row.end());
        EXPECT_EQ(Glyph({ 95, c.firstX, 280 }), score[0]);
        EXPECT_EQ(96, score[1].frame);
        EXPECT_EQ(97, score[2].frame);
    }
}

} // namespace
} // namespace minigametest
