/*
 * Exercises the base class of the menus on its own, together with CMenuTouch, the helper that
 * follows one finger. No title is opened: a bare menu is built and the tests step it by hand,
 * through fade steps, animation ticks, clock readings or queued touch events, and compare the
 * result after each stage. Time and input come from the fixture's clock and event queue, so the
 * outcomes do not depend on real time.
 */
#include "MenuTestSupport.h"

#include "ASpriteInstance.h"
#include "CGameMenuBase.h"
#include "ASprite.h"
#include "CZozDevice.h"
#include "Memory.h"
#include "SpriteWriter.h"
#include "GLTestContext.h"
#include "IVideoDriver.h"

#include <GLES/gl.h>

#include <memory>
#include <vector>

namespace menutest {
namespace {

class FrameworkTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Built after the base set-up, because the menu takes hold of the fixture's game while it
        // is constructed, even though it is given null.
        menu = std::make_unique<CGameMenuBase>(nullptr);
    }
    void TearDown() override
    {
        // The menu keeps a pointer to the game, so it goes before the base class tears down.
        menu.reset();
        MenuTest::TearDown();
    }
    std::unique_ptr<CGameMenuBase> menu;
};

// -1 stands for "none" throughout: no selected item, no next menu, and no request from the three
// update calls. A fresh menu must report it even with no items and no sprite.
TEST_F(FrameworkTest, NewMenuHasNoSelectionRequestOrFlags)
{
    EXPECT_EQ(-1, menu->m_nSelectedIndex);
    EXPECT_EQ(-1, menu->m_nNextMenu);
    EXPECT_EQ(game, menu->m_pGame);
    EXPECT_FALSE(menu->m_bChangeMenu || menu->m_bExit || menu->m_bOpening || menu->m_bClosing || menu->m_bWaitToExit);
    EXPECT_TRUE(menu->m_items.empty());
    EXPECT_EQ(-1, menu->Update());
    EXPECT_EQ(-1, menu->UpdatePadEvent());
    EXPECT_EQ(-1, menu->UpdateKeyEvent());
}

TEST_F(FrameworkTest, FadeAlphaOverFrames)
{
    struct Case {
        const char* name;
        void (CGameMenuBase::*start)(int);
        std::vector<int> alphas;
    };
    // Opening step n gives 80 * n / 17, rounded down: step 10 is 800 / 17, or 47. It runs one step
    // past 80, to 84 at n = 18, and holds there. Closing counts the same steps down from 80 and
    // holds at 0. With neither started the alpha stays at 80.
    const Case cases[] = {
        { "none", nullptr, { 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80 } },
        { "opening",
          &CGameMenuBase::StartMenuAnim,
          { 0, 4, 9, 14, 18, 23, 28, 32, 37, 42, 47, 51, 56, 61, 65, 70, 75, 80, 84, 84, 84 } },
        { "closing",
          &CGameMenuBase::EndMenuAnim,
          { 80, 75, 70, 65, 61, 56, 51, 47, 42, 37, 32, 28, 23, 18, 14, 9, 4, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameMenuBase fading(nullptr);
        // A null member pointer marks the case in which no fade is started.
        if (c.start)
            (fading.*c.start)(0);
        std::vector<int> seen;
        for (size_t i = 0; i < c.alphas.size(); ++i)
            seen.push_back(fading.NextFadeAlpha());
        EXPECT_EQ(c.alphas, seen);
    }
}

TEST_F(FrameworkTest, RenderDimsTheWholeScreenByTheFadeAlpha)
{
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    ASSERT_NE(nullptr, driver);
    struct Case {
        bool opening;
        int frames; // renders before the measured one
        int alpha;
    };
    // The frame counts index the opening fade: after 17 steps the measured render uses the
    // eighteenth value, 80, and after 30 it is long since held at 84.
    const Case cases[] = { { false, 0, 80 }, { true, 0, 0 }, { true, 17, 80 }, { true, 30, 84 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opening " << c.opening << " after " << c.frames);
        CGameMenuBase fading(nullptr);
        if (c.opening)
            fading.StartMenuAnim(0);
        // Uses up fade steps without drawing, so only the render below touches the cleared screen.
        for (int i = 0; i < c.frames; ++i)
            fading.NextFadeAlpha();
        // White makes the dimming measurable: a black layer of alpha a leaves 255 - a in each
        // channel, so 80 gives 175 and 84 gives 171. The comparison allows a tolerance of 9 for
        // blending and colour depth.
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        driver->beginScene2D();
        fading.Render();
        driver->endScene2D();
        const int expected = 255 - 255 * c.alpha / 255;
        // The test device's viewport is the pbuffer's first 320 columns.
        for (auto [x, y] : { std::pair{ 0, 0 }, std::pair{ 319, 319 }, std::pair{ 160, 160 } })
            EXPECT_TRUE(testsupport::near(testsupport::readPixel(x, y),
                                          { uint8_t(expected), uint8_t(expected), uint8_t(expected), 255 }, 9))
                << testsupport::readPixel(x, y) << " at " << x << "," << y;
    }
}

/// A sprite with two animations of three one-tick frames, in game slot `id`.
void PutThreeFrameSprite(CGame* game, int id)
{
    fixtures::SpriteDesc desc;
    fixtures::SpriteModule module;
    module.kind = 0xFE;
    module.w = module.h = 4;
    desc.modules.push_back(module);
    for (int f = 0; f < 3; ++f)
        desc.frames.push_back({ { fixtures::SpriteFModule{} } });
    // Each pair is a frame and its length in ticks. Two animations are needed because the test
    // plays number 1, not number 0.
    for (int a = 0; a < 2; ++a)
        desc.anims.push_back({ { { 0, 1 }, { 1, 1 }, { 2, 1 } } });
    const fixtures::Bytes bytes = fixtures::makeSprite(desc);
    ASprite* sprite = GAME_NEW ASprite;
    // The slot is filled only after a successful load, so a sprite that failed to parse does not
    // reach the game.
    ASSERT_TRUE(sprite->Load(bytes.data(), static_cast<int>(bytes.size())));
    game->m_pSprite[id] = sprite;
}

TEST_F(FrameworkTest, EndOfAnAnimationEndsOpeningOrExitsAfterClosing)
{
    PutThreeFrameSprite(game, 30);
    // Takes the sprite from slot 30, so the slot has to be filled first, and places the new
    // animation instance at 10, 20.
    menu->InitSprite(30, 10, 20);
    ASSERT_NE(nullptr, menu->m_pMenuAnim);
    EXPECT_EQ(game->m_pSprite[30], menu->m_pMenuSprite);
    EXPECT_EQ(10, menu->m_pMenuAnim->m_nX);
    EXPECT_EQ(20, menu->m_pMenuAnim->m_nY);

    struct Case {
        void (CGameMenuBase::*start)(int);
        bool exits;
    };
    // Both runs use the same menu and animation instance, so the closing run also shows that an
    // animation held on its last frame can be started again.
    for (const Case& c : { Case{ &CGameMenuBase::StartMenuAnim, false }, Case{ &CGameMenuBase::EndMenuAnim, true } }) {
        SCOPED_TRACE(c.exits);
        ((*menu).*c.start)(1);
        // The limit of 10 turns an animation that never ends into a failed count instead of a
        // hang.
        int updates = 0;
        // The framework does not advance the animation: the menu's own update does.
        while ((menu->m_bOpening || menu->m_bClosing) && updates < 10) {
            // The menu looks at the animation before it is ticked, so it notices the end one
            // update late. Swapping the two calls would change the count checked below.
            menu->Update();
            menu->m_pMenuAnim->Update();
            ++updates;
        }
        EXPECT_EQ(4, updates); // the third frame is reached on the third tick and seen on the next update
        EXPECT_EQ(c.exits, menu->m_bExit);
        // Held on its last frame rather than finished.
        EXPECT_EQ(2, menu->m_pMenuAnim->m_nCurrentFrame);
    }
}

TEST_F(FrameworkTest, AnimationTheSpriteLacksDoesNotHoldTheMenu)
{
    menu->InitSprite(8, 0, 0); // no sample art here: an empty sprite
    // A closing menu normally waits for its animation to end. The empty sprite has no animation 5,
    // so that end would never come; one update must be enough to set m_bExit.
    menu->EndMenuAnim(5);
    menu->Update();
    EXPECT_TRUE(menu->m_bExit);
}

TEST_F(FrameworkTest, WaitToExitEndsAtTheDeadlineOrWhenTheClockWentBack)
{
    struct Case {
        int offset; // clock reading relative to the start of the wait
        bool done;
    };
    // The deadline is 50300. A reading with up to 4000 ms still to go keeps waiting; more than
    // that can only mean the clock went back, which ends the wait. Offset -3700 leaves exactly
    // 4000 and waits, -3701 leaves 4001 and is done.
    const Case cases[] = { { 0, false },   { 299, false }, { 300, true },   { 5000, true },
                           { -3700, false }, { -3701, true }, { -20000, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        clock.Set(50000);
        // Started at 50000 in each case, which renews the deadline and both exit parameters left
        // from the case before.
        menu->WaitToExit(300, 7, 8);
        EXPECT_TRUE(menu->m_bWaitToExit);
        EXPECT_EQ(7, menu->m_nExitParam);
        EXPECT_EQ(8, menu->m_nExitParam2);
        EXPECT_EQ(50300, menu->m_nExitTime);
        clock.Set(50000 + c.offset);
        EXPECT_EQ(c.done, menu->UpdateWaitToExit());
        EXPECT_EQ(50000 + c.offset, menu->m_nCurTime);
    }
}

TEST_F(FrameworkTest, WaitToExitAcrossTheClockWrap)
{
    clock.Set(0xFFFFFF00u);
    menu->WaitToExit(300, 0, 0);
    // 240 ms into the wait. The deadline has wrapped to 0x2C, so a plain "now >= deadline" would
    // already be true here; the time left has to be taken as a wrapping difference.
    clock.Set(0xFFFFFFF0u);
    EXPECT_FALSE(menu->UpdateWaitToExit());
    clock.Set(0x2Cu); // 300 ms after the start, past the wrap
    EXPECT_TRUE(menu->UpdateWaitToExit());
}

TEST_F(FrameworkTest, MenuItemsAppendWithConsecutiveIdsAndReleaseEmptiesTheirSlots)
{
    menu->InitMenuItem(2, 1032, 3);
    // The second call appends instead of replacing, and its ids start over at 1032. m_nItemCount
    // holds the count of the latest call, 2, not the four items in the list.
    menu->InitMenuItem(2, 1032, 3);
    ASSERT_EQ(4u, menu->m_items.size());
    EXPECT_EQ(2, menu->m_nItemCount);
    const int ids[] = { 1032, 1033, 1032, 1033 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ids[i], menu->m_items[i]->m_nStringId);
        EXPECT_EQ(3, menu->m_items[i]->m_nFont);
        EXPECT_EQ(100, menu->m_items[i]->m_nScale);
        EXPECT_EQ(0, menu->m_items[i]->m_nX);
        EXPECT_EQ(menu.get(), menu->m_items[i]->m_pMenu);
        EXPECT_EQ(game->m_pStringManager, menu->m_items[i]->m_pStringManager);
    }
    // Release frees the items but keeps the list at its length with null slots, so code that walks
    // m_items afterwards has to test for null.
    menu->Release();
    ASSERT_EQ(4u, menu->m_items.size());
    for (CGameMenuItem* item : menu->m_items)
        EXPECT_EQ(nullptr, item);
    menu->RenderMenuItem(); // empty slots draw nothing

    // Zero and negative counts add no item, yet the count is stored as given, so m_nItemCount can
    // be negative and is no substitute for the list's size.
    for (int count : { 0, -3 }) {
        CGameMenuBase empty(nullptr);
        empty.InitMenuItem(count, 1032, 3);
        EXPECT_TRUE(empty.m_items.empty());
        EXPECT_EQ(count, empty.m_nItemCount);
    }
}

TEST_F(FrameworkTest, TouchIsFollowedFromPressOrMoveToItsLift)
{
    const zoz::core::rect<int> regions[] = { { 10, 10, 50, 50 }, { 60, 10, 100, 50 } };
    // Only its address matters: it serves as the identity of a second finger.
    int other = 0;
    struct Event {
        char kind; // d down, m move, u up
        int x, y;
        bool otherFinger;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        int pressed, moved;
        bool lifted;
        int liftedIn; // region of the lift, -1 none
    };
    // Regions include their edges, so 50 is inside and 51 is not. A lift outside still counts as
    // lifted but belongs to no region, a cancel counts as a lift at its own position, and another
    // finger's lift is ignored. In the slide, the press reports region 0 while the move and the
    // lift report region 1.
    const Case cases[] = {
        { "edges count", { { 'd', 50, 50, false } }, 0, -1, false, -1 },
        { "just outside", { { 'd', 51, 30, false } }, -1, -1, false, -1 },
        { "tap", { { 'd', 70, 20, false }, { 'u', 70, 20, false } }, 1, -1, true, 1 },
        { "slide into the next", { { 'd', 20, 20, false }, { 'm', 80, 20, false }, { 'u', 80, 20, false } },
          0, 1, true, 1 },
        { "lift outside", { { 'd', 20, 20, false }, { 'u', 200, 200, false } }, 0, -1, true, -1 },
        { "another finger lifts", { { 'd', 20, 20, false }, { 'u', 20, 20, true } }, 0, -1, false, -1 },
        { "cancel", { { 'd', 20, 20, false }, { 'c', 20, 20, false } }, 0, -1, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Events left from the previous case would otherwise be read as part of this one.
        Queue()->Clear();
        for (const Event& e : c.events) {
            void* who = e.otherFinger ? static_cast<void*>(&other) : static_cast<void*>(&finger);
            switch (e.kind) {
            case 'd': Down(e.x, e.y, who); break;
            case 'm': Move(e.x, e.y, who); break;
            case 'u': Up(e.x, e.y, who); break;
            default: Queue()->PadCancelEvent(e.x, e.y, who); break;
            }
        }
        CMenuTouch touch;
        EXPECT_FALSE(touch.Lifted()); // nothing recorded yet
        // The order matters: Pressed and Moved record which finger to follow, and Lifted has
        // nothing to report before that.
        EXPECT_EQ(c.pressed, touch.Pressed(regions, 2));
        EXPECT_EQ(c.moved, touch.Moved(regions, 2));
        EXPECT_EQ(c.lifted, touch.Lifted());
        int liftedIn = -1;
        for (int i = 0; i < 2 && liftedIn < 0; ++i)
            if (touch.LiftedIn(regions[i]))
                liftedIn = i;
        EXPECT_EQ(c.liftedIn, liftedIn);
        // Dropping forgets the followed finger, so a lift still in the queue is not reported a
        // second time.
        touch.Drop();
        EXPECT_FALSE(touch.Lifted());
    }
}

} // namespace
} // namespace menutest
