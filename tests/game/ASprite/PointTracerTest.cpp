// The interaction tracer: strokes judged by where the finger went down and
// came up, and the prompt, success and failure animations of a sequence.

#include "ASpriteInstance.h"
#include "CGame.h"
#include "CMouseEventManager.h"
#include "CPointTracer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

void* finger(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x2000 + n)); }

class Tracer : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.reset(new CGame);
        game->m_pMouseEventManager = new CMouseEventManager;
    }
    void TearDown() override
    {
        delete game->m_pMouseEventManager;
        game->m_pMouseEventManager = nullptr;
        game.reset();
    }
    CMouseEventManager* touches() { return game->m_pMouseEventManager; }
    /// Runs the manager over one swipe (down, a frame held, up); returns the last result.
    int swipe(CPointTracerManager& m, int x0, int y0, int x1, int y1, int n)
    {
        touches()->PadTouchEvent(x0, y0, finger(n));
        int r = m.UpdateTracerManager();
        touches()->Clear();
        touches()->PadMoveEvent((x0 + x1) / 2, (y0 + y1) / 2, finger(n));
        r = m.UpdateTracerManager();
        touches()->Clear();
        touches()->PadUntouchEvent(x1, y1, finger(n));
        r = m.UpdateTracerManager();
        touches()->Clear();
        return r;
    }
    std::unique_ptr<CGame> game;
};

TEST_F(Tracer, StrokesPassWithinFiftyPixelsOfBothEnds)
{
    struct Case {
        int type;
        int x0, y0, x1, y1;
        int result;
        int anim;
    };
    // Anchor (100, 100): type 1 runs (297, 95) -> (130, 257); type 2 (130, 95) -> (297, 257); a tap at (136, 256).
    const Case cases[] = {
        {1, 297, 144, 131, 255, 0, 1},   // 49 px: passes
        {1, 297, 145, 131, 255, -1, 14}, // exactly 50 px: fails
        {1, 10, 10, 131, 255, -1, 14},   // a press anywhere starts the stroke, judged on release
        {2, 130, 95, 297, 257, 0, 9},
        {2, 297, 95, 130, 257, -1, 16},
        {3, 136, 256, 140, 250, 0, 12},
        {3, 136, 256, 136, 310, -1, 17},
    };
    for (const Case& c : cases) {
        ASpriteInstance prompt(nullptr);
        CPointTracerManager m;
        m.Initialize(c.type, zoz::core::vector2d<float>(100, 100), nullptr, &prompt);
        EXPECT_EQ(c.type == 2 ? 8 : c.type == 3 ? 11 : 0, prompt.m_nAnim);
        EXPECT_EQ(100, prompt.m_nX);
        EXPECT_EQ(290, prompt.m_nY);
        EXPECT_EQ(c.result, swipe(m, c.x0, c.y0, c.x1, c.y1, 1)) << c.type << " " << c.y0;
        EXPECT_EQ(c.anim, prompt.m_nAnim) << c.type << " " << c.y0;
    }
}

TEST_F(Tracer, TwoStrokeSequence)
{
    struct Case {
        bool firstPasses, secondPasses;
        std::vector<int> anims; // after each stroke
        int result;
    };
    const Case cases[] = {
        {true, true, {1, 3}, 0},
        {true, false, {1, 15}, -1},
        {false, false, {14}, -1},
    };
    for (const Case& c : cases) {
        ASpriteInstance prompt(nullptr);
        CPointTracerManager m;
        m.Initialize(0, zoz::core::vector2d<float>(0, 0), nullptr, &prompt);
        ASSERT_EQ(2, m.m_nCount);
        std::vector<int> anims;
        int r = swipe(m, 197, c.firstPasses ? -5 : 100, 30, 157, 1);
        anims.push_back(prompt.m_nAnim);
        if (r == 0) {
            r = swipe(m, 30, -5, c.secondPasses ? 197 : 0, 157, 2);
            anims.push_back(prompt.m_nAnim);
        }
        EXPECT_EQ(c.anims, anims);
        EXPECT_EQ(c.result, r);
        EXPECT_EQ(2, m.m_nCurrent);
    }
}

TEST_F(Tracer, UnknownTypesOnlySetThePrompt)
{
    ASpriteInstance prompt(nullptr);
    CPointTracerManager m;
    m.Initialize(7, zoz::core::vector2d<float>(5, 5), nullptr, &prompt);
    EXPECT_EQ(0, m.m_nCount);
    EXPECT_EQ(1, m.UpdateTracerManager()); // nothing to trace; the endless prompt plays on
    CPointTracer idle;
    EXPECT_EQ(0, idle.UpdateTracer());
}

} // namespace
