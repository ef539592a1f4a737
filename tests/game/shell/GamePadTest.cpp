/*
 * Drives CGamePad the way the game does, with touches queued in the mouse event manager and one
 * Update per frame, and checks which keys end up held in CPad. Two layouts are covered: an
 * eight-way pad with a fixed centre and a stick that measures from where the finger settles, both
 * beside buttons 1 and 2 and a third that appears on request. A recording sprite stands in for
 * drawing, so frames can be compared by number. Touches last for one frame, while fingers and held
 * keys carry over, so the order of the steps matters in nearly every test.
 */
#include "ASprite.h"
#include "CAIManager.h"
#include "CActor_HeroMulrow.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCinematicManager.h"
#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CTouchPad.h"
#include "HUD.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "SpriteWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The value only tells one finger from another. It points at no object and must not be
// dereferenced.
void* finger(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x1000 + n)); }

// A controls sprite whose frame f is module f alone, at the frame's anchor,
// recording the modules it paints instead of drawing them.
class RecordingSprite : public ASprite {
public:
    RecordingSprite()
    {
        fixtures::SpriteDesc d;
        // Eighty frames cover the numbers the tests look for, up to 74. Each holds one module with
        // the frame's own number.
        for (int f = 0; f < 80; ++f) {
            d.modules.push_back({0, 0, 0, 0, 1, 1});
            fixtures::SpriteFModule m;
            m.index = f;
            d.frames.push_back({{m}});
        }
        const fixtures::Bytes bytes = fixtures::makeSprite(d);
        Load(bytes.data(), int(bytes.size()));
    }
    void PaintModule(int module, int x, int y, int flags, int, int scaleX, int scaleY, int alpha,
                     EXT_DRAW_INFO*) override
    {
        // Frame and module numbers are the same in this sprite, so the module received is stored
        // as the frame and the module field stays 0.
        m_Painted.push_back({module, 0, x, y, flags, alpha, scaleX, scaleY});
    }

    struct Paint {
        int frame, module, x, y, flags, alpha, scaleX, scaleY;
    };
    // Grows with every paint until a test empties it, so it has to be cleared before one Render is
    // judged alone.
    std::vector<Paint> m_Painted;
};

class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.reset(new CGame);
        game->m_pPad = GAME_NEW CPad;
        game->m_pTouchPad = GAME_NEW CTouchPad(game->m_pPad);
        game->m_pMouseEventManager = GAME_NEW CMouseEventManager;
        game->m_pAIManager = GAME_NEW CAIManager;
        // The actors manager and the hero are members of the fixture, lent to the game. TearDown
        // unhooks the manager before the game is destroyed.
        game->m_pAIManager->m_pActorsManager = &actors;
        actors.m_pHero = &hero;
        sprite = new RecordingSprite;
        // Slot 14 is where the pad finds its sprite. The fixture keeps the pointer only to read
        // the paints and does not delete it.
        game->m_pSprite[14] = sprite;
    }
    void TearDown() override
    {
        // The pad goes first, while the game whose pads, settings and sprite it works with still
        // exists.
        pad.reset();
        game->m_pAIManager->m_pActorsManager = nullptr;
        game.reset();
    }

    void makePad(int layout)
    {
        // The layout is written before the pad is built and initialised. Tests set offsets before
        // calling this for the same reason.
        SetSettingInt(game->m_Setting, SETTING_CONTROL_LAYOUT, layout);
        pad.reset(new CGamePad);
        pad->Init();
    }
    CMouseEventManager* touches() { return game->m_pMouseEventManager; }
    /// Runs one frame of the pad over the queued touches.
    void frame()
    {
        // The queue is emptied after Update, so a touch is seen by exactly one frame. A finger
        // that merely rests sends nothing more and must be remembered by the pad.
        pad->Update();
        touches()->Clear();
        game->m_pTouchPad->Clear();
    }
    std::set<int> heldKeys()
    {
        std::set<int> held;
        // Keys 1 to 3 belong to the buttons, 10 is up, 11 left, 12 right and 13 down. A key
        // missing from this list would go unnoticed in the comparisons.
        for (int key : {1, 2, 3, 4, 10, 11, 12, 13})
            if (game->m_pPad->IsKeyHold(key))
                held.insert(key);
        return held;
    }

    std::unique_ptr<CGame> game;
    std::unique_ptr<CGamePad> pad;
    CActorsManager actors;
    CActor_Hero hero;
    RecordingSprite* sprite = nullptr;
};

TEST_F(GamePadTest, EightWayPadDirectionsFromTheCentre)
{
    struct Case { int dx; int dy; std::set<int> keys; int direction; };
    // The direction adds up 1, 2, 4 and 8 for up, down, left and right, so up-right is 1 + 8 = 9.
    // Screen y grows downward, so a negative dy means up. The length is truncated before it is
    // held against the dead zone: (-4, 5) measures 6.4, reads 6 and presses nothing.
    const Case cases[] = {
        {30, 0, {12}, 8},          // right
        {30, -30, {10, 12}, 9},    // up-right
        {0, -30, {10}, 1},         // up
        {-30, -30, {10, 11}, 5},   // up-left
        {-30, 0, {11}, 4},         // left
        {-30, 30, {11, 13}, 6},    // down-left
        {0, 30, {13}, 2},          // down
        {30, 30, {12, 13}, 10},    // down-right
        {100, -51, {12}, 8},       // 27.0 degrees: still right
        {100, -53, {10, 12}, 9},   // 27.9 degrees: up-right
        {100, 52, {12}, 8},        // 332.5 and up: right
        {100, 53, {12, 13}, 10},   // 332.1 degrees: down-right
        {6, 0, {}, 0},             // within the dead zone of 6
        {7, 0, {12}, 8},
        {-4, 5, {}, 0},            // length 6.4 reads 6
    };
    const int cx = 58, cy = 258;
    for (const Case& c : cases) {
        makePad(CGamePad::LAYOUT_PAD8);
        // The finger lands on the centre, which engages the pad without a direction. The move in
        // the next frame gives the deflection.
        touches()->PadTouchEvent(cx, cy, finger(1));
        frame();
        EXPECT_TRUE(pad->m_pPad8->active);
        EXPECT_TRUE(heldKeys().empty());
        touches()->PadMoveEvent(cx + c.dx, cy + c.dy, finger(1));
        frame();
        EXPECT_EQ(c.keys, heldKeys()) << c.dx << "," << c.dy;
        EXPECT_EQ(c.direction, pad->m_pPad8->direction) << c.dx << "," << c.dy;
        touches()->PadUntouchEvent(cx + c.dx, cy + c.dy, finger(1));
        frame();
        EXPECT_TRUE(heldKeys().empty());
        EXPECT_FALSE(pad->m_pPad8->active);
        // An angle of -1 means that no finger is on the pad; 0 would be a real direction, to the
        // right.
        EXPECT_DOUBLE_EQ(-1.0, pad->m_pPad8->angle);
    }
}

TEST_F(GamePadTest, EightWayPadDeflectionAndAngle)
{
    // From the centre (58, 258), y growing downward; angles count
    // counter-clockwise from the right. The deflection is not capped.
    struct Case { int dx; int dy; int length; double angle; };
    // Lengths lose their fraction: (30, -30) measures 42.4 and gives 42. For (40, 30) the finger
    // is 36.87 degrees below the right, which counted the other way round is 360 - 36.87 = 323.13.
    const Case cases[] = {
        {30, 0, 30, 0.0},
        {0, -30, 30, 90.0},
        {-30, 0, 30, 180.0},
        {0, 30, 30, 270.0},
        {30, -30, 42, 45.0},
        {-30, 30, 42, 225.0},
        {40, 30, 50, 323.13010235},
        {-4, 5, 6, 231.34019175},
        {0, 0, 0, 0.0},
        {-58, -158, 168, 110.15761089}, // followed out to the screen's corner
    };
    for (const Case& c : cases) {
        makePad(CGamePad::LAYOUT_PAD8);
        touches()->PadTouchEvent(58, 258, finger(1));
        frame();
        touches()->PadMoveEvent(58 + c.dx, 258 + c.dy, finger(1));
        frame();
        EXPECT_EQ(c.length, pad->m_pPad8->length) << c.dx << "," << c.dy;
        EXPECT_NEAR(c.angle, pad->m_pPad8->angle, 1e-6) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(c.dx, pad->m_pPad8->dx) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(c.dy, pad->m_pPad8->dy) << c.dx << "," << c.dy;
        EXPECT_EQ(58 + c.dx, pad->m_pPad8->touchX);
        EXPECT_EQ(-1.0, pad->GetCurrentAngle()); // the eight-way layout offers no angle
        EXPECT_EQ(0, pad->GetCurrentLength());
    }
}

TEST_F(GamePadTest, EightWayPadEngagesWhenAFingerSlidesIn)
{
    makePad(CGamePad::LAYOUT_PAD8);
    // A finger outside the area is only tracked. That is what lets its later move into the area
    // engage the pad without a new touch-down.
    touches()->PadTouchEvent(300, 100, finger(1)); // far from the pad
    frame();
    EXPECT_FALSE(pad->m_pPad8->active);
    EXPECT_TRUE(pad->m_pPad8->tracking);
    touches()->PadMoveEvent(100, 258, finger(1)); // into the pad's area, right of the centre
    frame();
    EXPECT_TRUE(pad->m_pPad8->active);
    EXPECT_EQ(std::set<int>{12}, heldKeys());
    // The finger is now at the centre's x and 158 above it, so only up is held. Once engaged, the
    // pad follows its finger anywhere.
    touches()->PadMoveEvent(58, 100, finger(1)); // out of the area, above the centre: still followed
    frame();
    EXPECT_EQ(std::set<int>{10}, heldKeys());
}

TEST_F(GamePadTest, StickMeasuresFromWhereTheFingerSettles)
{
    makePad(CGamePad::LAYOUT_STICK);
    touches()->PadTouchEvent(60, 250, finger(1));
    frame();
    // The touch-down alone does not fix the origin. The first move does, even one on the same
    // spot, which is why the stick tests spend two frames before they push.
    touches()->PadMoveEvent(60, 250, finger(1));
    frame();
    EXPECT_TRUE(pad->m_pPadD->originSet);
    EXPECT_EQ(60, pad->m_pPadD->originX);
    EXPECT_EQ(250, pad->m_pPadD->originY);
    EXPECT_TRUE(heldKeys().empty());

    struct Case { int x; int y; int length; double angle; double dx; double dy; std::set<int> keys; double radians; };
    // dx and dy are capped at 50 while the length is not: 100 to the right gives length 100 and dx
    // 50. The radians are turned so that up is 0: an angle of 0 becomes 270 degrees, or 4.712.
    // Inside the dead zone the getter answers -1, though the angle field itself still reads 0.
    const Case cases[] = {
        {60, 200, 50, 90.0, 0.0, -50.0, {10}, 0.0},
        {160, 250, 100, 0.0, 50.0, 0.0, {12}, 4.71238898},
        {-40, 250, 100, 180.0, -50.0, 0.0, {11}, 1.57079637},
        {60, 330, 80, 270.0, 0.0, 50.0, {13}, 3.14159265},
        {62, 250, 2, 0.0, 2.0, 0.0, {}, -1.0},           // dead zone of 2: not pushed
        {63, 250, 3, 0.0, 3.0, 0.0, {12}, 4.71238898},
    };
    for (const Case& c : cases) {
        // The finger stays down through all the cases, so each is measured from the same origin
        // (60, 250) and not from the case before.
        touches()->PadMoveEvent(c.x, c.y, finger(1));
        frame();
        EXPECT_EQ(c.length, pad->m_pPadD->length) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(c.angle, pad->m_pPadD->angle) << c.x << "," << c.y;
        EXPECT_NEAR(c.dx, pad->m_pPadD->dx, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(c.dy, pad->m_pPadD->dy, 1e-4) << c.x << "," << c.y;
        EXPECT_EQ(c.keys, heldKeys()) << c.x << "," << c.y;
        EXPECT_EQ(c.length, pad->GetCurrentLength());
        EXPECT_NEAR(c.radians, pad->GetCurrentAngle(), 1e-5) << c.x << "," << c.y;
    }

    // Lifting the finger lets go of everything, key 4 included.
    game->m_pPad->KeyClick(4, true);
    touches()->PadUntouchEvent(63, 250, finger(1));
    frame();
    EXPECT_TRUE(heldKeys().empty());
    EXPECT_FALSE(pad->m_pPadD->originSet);
    // On release the origin returns to the stick's resting place, so the next finger starts
    // afresh.
    EXPECT_EQ(68, pad->m_pPadD->originX);
    EXPECT_DOUBLE_EQ(-1.0, pad->GetCurrentAngle());
    EXPECT_EQ(0, pad->GetCurrentLength());
}

TEST_F(GamePadTest, AngleOfTheStickInTheBalanceStateAndInTheEightWayLayout)
{
    makePad(CGamePad::LAYOUT_STICK);
    struct Case { double angle; double expected; };
    // In this state the getter knows only two answers, forward 0 and backward pi. The angle is
    // first turned so that up is 0: 200 becomes 110, which is behind and gives pi, while 180
    // becomes 90, which still counts as forward.
    const Case cases[] = {
        {90.0, 0.0},          // up: turned 0
        {270.0, 3.14159263},  // down: turned 180
        {200.0, 3.14159263},  // turned 110
        {180.0, 0.0},         // left: turned exactly 90 counts as forward
        {0.0, 0.0},           // right: turned 270
        {150.0, 0.0},         // turned 60
    };
    hero.m_nState = 21;
    // Without a length beyond the dead zone the getter would answer -1, whatever the angle.
    pad->m_pPadD->length = 30; // pushed past the dead zone
    for (const Case& c : cases) {
        pad->m_pPadD->angle = c.angle;
        EXPECT_DOUBLE_EQ(c.expected, pad->GetCurrentAngle()) << c.angle;
    }

    makePad(CGamePad::LAYOUT_PAD8);
    // The stick object exists in the eight-way layout too. An angle left in it must not leak out
    // through the getters.
    pad->m_pPadD->angle = 90.0;
    EXPECT_DOUBLE_EQ(-1.0, pad->GetCurrentAngle());
    EXPECT_EQ(0, pad->GetCurrentLength());
}

// A fast mouse fills a frame's queue with moves; the lifts of that frame
// still let go of the stick and the jump button, and the next tap on the
// button presses it again.
TEST_F(GamePadTest, ControlsLiftedInAFrameFullOfMovesAreLetGo)
{
    struct Case {
        const char* name;
        int moves;
        bool stickMoves, jumpMoves;
    } cases[] = {
        {"the stick's finger moved 33 times", 33, true, false},
        {"the jump button's finger moved 60 times on it", 60, false, true},
        {"both fingers moved 40 times", 40, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePad(CGamePad::LAYOUT_STICK);
        touches()->PadTouchEvent(60, 250, finger(1));
        frame();
        // The stick has to settle before it can be pushed, so up and jump are both held only after
        // the third frame.
        touches()->PadMoveEvent(60, 250, finger(1));
        frame();
        touches()->PadTouchEvent(440, 230, finger(2));
        touches()->PadMoveEvent(60, 200, finger(1));
        frame();
        ASSERT_EQ((std::set<int>{2, 10}), heldKeys());

        for (int i = 0; i < c.moves; ++i) {
            // The moves stray by two pixels at most and stay on their control. Only the lift can
            // therefore let it go; a lost lift would leave the key held.
            if (c.stickMoves)
                touches()->PadMoveEvent(60, 200 - i % 3, finger(1));
            if (c.jumpMoves)
                touches()->PadMoveEvent(440 + i % 3, 230, finger(2));
        }
        // The lifts are queued last, behind up to 80 moves, where a full queue would hurt them
        // most.
        touches()->PadUntouchEvent(60, 200, finger(1));
        touches()->PadUntouchEvent(440, 230, finger(2));
        frame();
        EXPECT_TRUE(heldKeys().empty());
        // The array counts from 0, so index 1 is button 2, the jump button with key 2.
        EXPECT_FALSE(pad->m_Button[1].down);
        EXPECT_FALSE(pad->m_pPadD->originSet);

        // A button that still believed itself held could not be pressed anew, so the tap comes
        // from a different finger.
        touches()->PadTouchEvent(440, 230, finger(3));
        frame();
        EXPECT_EQ(std::set<int>{2}, heldKeys()) << "a new tap presses nothing";
        touches()->PadUntouchEvent(440, 230, finger(3));
        frame();
        EXPECT_TRUE(heldKeys().empty());
    }
}

TEST_F(GamePadTest, ButtonsPressAndReleaseTheirKeys)
{
    makePad(CGamePad::LAYOUT_PAD8);
    // Button 2 and the pad in one frame: the button wins, the pad ignores the touch.
    touches()->PadTouchEvent(100, 258, finger(1));
    // The first finger lies in the pad's area, but a button pressed in the same frame keeps the
    // pad from engaging.
    touches()->PadTouchEvent(440, 230, finger(2));
    frame();
    EXPECT_EQ(std::set<int>{2}, heldKeys());
    EXPECT_FALSE(pad->m_pPad8->active);

    // Sliding from button 2 onto button 1 swaps the keys.
    touches()->PadMoveEvent(380, 280, finger(2));
    frame();
    EXPECT_EQ(std::set<int>{1}, heldKeys());
    touches()->PadUntouchEvent(380, 280, finger(2));
    frame();
    EXPECT_TRUE(heldKeys().empty());

    // Button 1 disabled by an object: a touch-down presses nothing.
    pad->m_bButton1Enable = 0;
    touches()->PadTouchEvent(380, 280, finger(3));
    frame();
    EXPECT_TRUE(heldKeys().empty());
    // The enable flag counts for one frame: Update keeps its value in m_bButton1EnableLast and
    // sets it back to 1. An object that wants the button off has to clear it again before each
    // frame.
    EXPECT_EQ(0, pad->m_bButton1EnableLast);
    EXPECT_EQ(1, pad->m_bButton1Enable);
}

// Another finger held on the controls while a finger moves over buttons 1
// and 2: the finger that slides off a button lets only that button go, and a
// button another finger holds stays pressed until that finger lifts.
TEST_F(GamePadTest, ASlideBetweenButtonsLetsGoOnlyWhatTheSlidingFingerHeld)
{
    // Centres used for buttons 1 and 2. The small offsets added in the steps keep a finger on the
    // same button while still counting as a move.
    enum { HIT_X = 380, HIT_Y = 280, JUMP_X = 440, JUMP_Y = 230 };
    struct Step {
        enum Kind { DOWN, MOVE, UP } kind;
        int finger, x, y;
        std::set<int> held; // keys held after the step's frame
    };
    // Where two fingers share a button, its key must outlast the first lift. In the third case
    // finger 3 slides onto jump and lifts there, yet key 2 stays held because finger 2 has not
    // moved.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"jump slid onto hit, the stick held",
         {{Step::DOWN, 1, 60, 250, {}},
          {Step::MOVE, 1, 60, 250, {}},
          {Step::MOVE, 1, 60, 200, {10}},
          {Step::DOWN, 2, JUMP_X, JUMP_Y, {2, 10}},
          {Step::MOVE, 2, HIT_X, HIT_Y, {1, 10}},
          {Step::UP, 2, HIT_X, HIT_Y, {10}},
          {Step::UP, 1, 60, 200, {}}}},
        {"jump held, hit pressed and its finger moved on it",
         {{Step::DOWN, 2, JUMP_X, JUMP_Y, {2}},
          {Step::DOWN, 3, HIT_X, HIT_Y, {1, 2}},
          {Step::MOVE, 3, HIT_X + 2, HIT_Y + 1, {1, 2}},
          {Step::UP, 3, HIT_X + 2, HIT_Y + 1, {2}},
          {Step::UP, 2, JUMP_X, JUMP_Y, {}}}},
        {"jump held, a finger slid from hit onto jump",
         {{Step::DOWN, 2, JUMP_X, JUMP_Y, {2}},
          {Step::DOWN, 3, HIT_X, HIT_Y, {1, 2}},
          {Step::MOVE, 3, JUMP_X + 3, JUMP_Y, {2}},
          {Step::UP, 3, JUMP_X + 3, JUMP_Y, {2}},
          {Step::UP, 2, JUMP_X, JUMP_Y, {}}}},
        {"hit held, a finger slid from jump onto hit",
         {{Step::DOWN, 3, HIT_X, HIT_Y, {1}},
          {Step::DOWN, 2, JUMP_X, JUMP_Y, {1, 2}},
          {Step::MOVE, 2, HIT_X + 3, HIT_Y, {1}},
          {Step::UP, 2, HIT_X + 3, HIT_Y, {1}},
          {Step::UP, 3, HIT_X, HIT_Y, {}}}},
        {"jump held, a finger slid from hit onto jump and back",
         {{Step::DOWN, 2, JUMP_X, JUMP_Y, {2}},
          {Step::DOWN, 3, HIT_X, HIT_Y, {1, 2}},
          {Step::MOVE, 3, JUMP_X + 3, JUMP_Y, {2}},
          {Step::MOVE, 3, HIT_X, HIT_Y, {1, 2}},
          {Step::UP, 2, JUMP_X, JUMP_Y, {1}},
          {Step::UP, 3, HIT_X, HIT_Y, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makePad(CGamePad::LAYOUT_STICK);
        int n = 0;
        // Each step is one frame, and the complete set of keys is compared after it, so a key let
        // go too early shows at the step that caused it.
        for (const Step& s : c.steps) {
            ++n;
            if (s.kind == Step::DOWN)
                touches()->PadTouchEvent(s.x, s.y, finger(s.finger));
            else if (s.kind == Step::MOVE)
                touches()->PadMoveEvent(s.x, s.y, finger(s.finger));
            else
                touches()->PadUntouchEvent(s.x, s.y, finger(s.finger));
            frame();
            EXPECT_EQ(s.held, heldKeys()) << "after step " << n;
        }
    }
}

TEST_F(GamePadTest, ContextButtonOnlyWhileRequested)
{
    makePad(CGamePad::LAYOUT_PAD8);
    touches()->PadTouchEvent(440, 150, finger(1));
    frame();
    EXPECT_TRUE(heldKeys().empty()); // not requested

    // The request is used up by one Update. It must be set again before every frame in which the
    // button should stay.
    pad->m_bButton3Request = 1;
    // The first finger's touch-down was spent while the button was absent, so a second finger
    // presses it.
    touches()->PadTouchEvent(440, 150, finger(2));
    frame();
    EXPECT_EQ(std::set<int>{3}, heldKeys());
    pad->m_bButton3Request = 1;
    frame();
    EXPECT_EQ(std::set<int>{3}, heldKeys());
    // No object asked for it this frame: the button is let go.
    frame();
    EXPECT_TRUE(heldKeys().empty());
}

TEST_F(GamePadTest, ControlsFollowTheirOffsetSettings)
{
    // An offset is a pair of integers, x first and y four bytes on. Button 2 moves from (440, 230)
    // to (340, 180), and the pad's centre x from 58 to 258.
    SetSettingInt(game->m_Setting, SETTING_BUTTON2_OFFSET, -100);
    SetSettingInt(game->m_Setting, SETTING_BUTTON2_OFFSET + 4, -50);
    SetSettingInt(game->m_Setting, SETTING_PAD8_OFFSET, 200);
    makePad(CGamePad::LAYOUT_PAD8);
    touches()->PadTouchEvent(440, 230, finger(1)); // where button 2 was
    frame();
    EXPECT_TRUE(heldKeys().empty());
    touches()->PadTouchEvent(340, 180, finger(2));
    frame();
    EXPECT_EQ(std::set<int>{2}, heldKeys());
    EXPECT_EQ(258, pad->m_pPad8->centerX);
}

TEST_F(GamePadTest, NothingHappensWithoutAHeroOrDuringAHint)
{
    makePad(CGamePad::LAYOUT_PAD8);
    // Update needs a hero. Without one the touch is dropped although it lies right on button 2.
    actors.m_pHero = nullptr;
    touches()->PadTouchEvent(440, 230, finger(1));
    frame();
    EXPECT_TRUE(heldKeys().empty());
}

TEST_F(GamePadTest, UpdateWaitsForHintsCinematicsAndTheBlackScreen)
{
    CGamePlay* play = GAME_NEW CGamePlay;
    play->m_pHUD = GAME_NEW HUD;
    game->m_pGamePlay = play;
    game->m_pAIManager->m_pCinematicManager = GAME_NEW CCinematicManager;
    game->m_pBlackScreen = GAME_NEW CBlackScreen(game.get());
    CActor_HeroMulrow companion;

    struct Case { bool hint; int hintType; bool ridden; bool cinematic; int blackProgress; bool pressed; };
    // Only progress 1 of the black screen holds the controls; 0 and 2 let them through. The
    // exception for hint 43 needs the ridden companion as hero, and any other hint type holds that
    // hero's controls too.
    const Case cases[] = {
        {false, -1, false, false, 0, true},
        {true, 12, false, false, 0, false},   // a hint text holds the controls
        {true, 43, false, false, 0, false},
        {true, 43, true, false, 0, true},     // but the ridden companion keeps them for hint 43
        {true, 12, true, false, 0, false},
        {false, -1, false, true, 0, false},   // a cinematic plays
        {false, -1, false, false, 1, false},  // a black-screen transition runs
        {false, -1, false, false, 2, true},
    };
    for (const Case& c : cases) {
        actors.m_pHero = c.ridden ? static_cast<CActor_Hero*>(&companion) : &hero;
        makePad(CGamePad::LAYOUT_PAD8);
        play->m_pHUD->m_bTextOutActive = c.hint;
        play->m_pHUD->m_nHintType = c.hintType;
        game->m_pAIManager->m_pCinematicManager->m_bRunning = c.cinematic;
        game->m_pBlackScreen->m_nProgress = c.blackProgress;
        // Raised by hand so that a skipped frame has something to clear. In a frame that runs, the
        // touch on button 2 raises it again.
        pad->m_bButtonTouched = 1;
        touches()->PadTouchEvent(440, 230, finger(1)); // button 2
        frame();
        EXPECT_EQ(c.pressed, heldKeys() == std::set<int>{2}) << c.hint << " " << c.hintType << " " << c.ridden
                                                            << " " << c.cinematic << " " << c.blackProgress;
        EXPECT_EQ(c.pressed ? 1 : 0, pad->m_bButtonTouched); // cleared first, even when the frame is skipped
        // The finger is never lifted here, so the key is let go by hand before the next case,
        // which expects to start without it.
        game->m_pPad->KeyClick(2, false);
        frame();
    }
    // The companion is local to this test, so the hero pointer goes back to the fixture's own hero
    // before it is destroyed.
    actors.m_pHero = &hero;
}

TEST_F(GamePadTest, AFingerThatWentDownWhileTheControlsWereHeldIsTakenUpByItsMoves)
{
    game->m_pBlackScreen = GAME_NEW CBlackScreen(game.get());
    struct Move { int x, y; std::set<int> keys; };
    struct Case { int layout; int x, y; std::vector<Move> moves; };
    // The stick's first move gives no key because it only fixes the origin at (60, 250); the
    // second, 50 higher, gives up. The pad needs no such step, as its centre is known.
    const Case cases[] = {
        // The eight-way pad measures from its centre at once.
        {CGamePad::LAYOUT_PAD8, 58, 258, {{100, 258, {12}}, {58, 200, {10}}}},
        // The stick settles where the finger rests, then follows it.
        {CGamePad::LAYOUT_STICK, 60, 250, {{60, 250, {}}, {60, 200, {10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        makePad(c.layout);
        // The finger lands while the stage's opening iris holds the controls.
        game->m_pBlackScreen->m_nProgress = 1;
        // The touch-down is used up in a frame the controls ignore and never comes again. The
        // finger has to be recognised by its moves alone.
        touches()->PadTouchEvent(c.x, c.y, finger(1));
        touches()->PadMoveEvent(c.x, c.y, finger(1));
        frame();
        EXPECT_TRUE(heldKeys().empty());
        game->m_pBlackScreen->m_nProgress = 2;
        for (const Move& m : c.moves) {
            touches()->PadMoveEvent(m.x, m.y, finger(1));
            frame();
            EXPECT_EQ(m.keys, heldKeys()) << m.x << "," << m.y;
        }
        touches()->PadUntouchEvent(c.x, c.y, finger(1));
        frame();
        EXPECT_TRUE(heldKeys().empty());

        // A finger that holds a button is left to it when it slides over the control.
        touches()->PadTouchEvent(440, 230, finger(2));
        frame();
        // Two moves, since the stick would need one to settle and another to push. If the control
        // took the finger, a direction key would appear beside key 2.
        touches()->PadMoveEvent(c.x, c.y, finger(2));
        frame();
        touches()->PadMoveEvent(c.x + 40, c.y, finger(2));
        frame();
        EXPECT_EQ(std::set<int>{2}, heldKeys());
        touches()->PadUntouchEvent(c.x + 40, c.y, finger(2));
        frame();
    }
}

TEST_F(GamePadTest, CleanLetsGoOfPadAndButtonsOneAndTwo)
{
    makePad(CGamePad::LAYOUT_PAD8);
    // Asked for again before each of the three frames; one frame without a request would let the
    // context button go.
    pad->m_bButton3Request = 1;
    touches()->PadTouchEvent(440, 150, finger(3));
    frame();
    pad->m_bButton3Request = 1;
    touches()->PadTouchEvent(58, 258, finger(1));
    frame();
    pad->m_bButton3Request = 1;
    touches()->PadMoveEvent(100, 258, finger(1));
    touches()->PadTouchEvent(440, 230, finger(2));
    frame();
    EXPECT_EQ((std::set<int>{2, 3, 12}), heldKeys());
    // Set to something other than 0 so that the reset by Clean can be seen.
    hero.m_nRunStartCounter = 9;
    pad->Clean();
    // Clean drops the direction and keys 1 and 2 but leaves the context button's key 3 held.
    EXPECT_EQ(std::set<int>{3}, heldKeys());
    EXPECT_EQ(0, hero.m_nRunStartCounter);
    EXPECT_FALSE(pad->m_pPad8->active);
}

TEST_F(GamePadTest, AControlWhoseFingerLiftsWhileTheControlsAreHeldIsLetGo)
{
    CGamePlay* play = GAME_NEW CGamePlay;
    play->m_pHUD = GAME_NEW HUD;
    game->m_pGamePlay = play;
    game->m_pAIManager->m_pCinematicManager = GAME_NEW CCinematicManager;
    CBlackScreen* iris = game->m_pBlackScreen = GAME_NEW CBlackScreen(game.get());
    struct Touch {
        int type, x, y;
    };
    // Each control comes with the touches that press it, the frame drawn only while it is held and
    // the keys it gives. The stick needs three touches, since it must settle before it can be
    // pushed.
    struct Control {
        const char* name;
        int layout;
        std::vector<Touch> press; // one frame each
        int heldFrame;            // drawn while held, never else
        std::set<int> keys;
    } controls[] = {
        {"hit", CGamePad::LAYOUT_PAD8, {{CMouseEventManager::TOUCH_DOWN, 380, 280}}, 3, {1}},
        {"jump", CGamePad::LAYOUT_PAD8, {{CMouseEventManager::TOUCH_DOWN, 440, 230}}, 5, {2}},
        {"the context button", CGamePad::LAYOUT_PAD8, {{CMouseEventManager::TOUCH_DOWN, 440, 150}}, 7, {3}},
        {"the eight-way pad", CGamePad::LAYOUT_PAD8,
         {{CMouseEventManager::TOUCH_DOWN, 58, 258}, {CMouseEventManager::TOUCH_MOVE, 58, 230}}, 53, {10}},
        {"the stick", CGamePad::LAYOUT_STICK,
         {{CMouseEventManager::TOUCH_DOWN, 60, 250},
          {CMouseEventManager::TOUCH_MOVE, 60, 250},
          {CMouseEventManager::TOUCH_MOVE, 60, 200}},
         69, {10}},
    };
    // The ways the controls are held, as the game starts and ends them.
    struct Cover {
        const char* name;
        // Called with true to take the controls away and with false to give them back.
        std::function<void(bool)> cover;
    } covers[] = {
        {"a hint", [&](bool on) {
             play->m_pHUD->m_bTextOutActive = on;
             play->m_pHUD->m_nHintType = on ? 12 : -1;
         }},
        {"a cinematic",
         [&](bool on) {
             // Starting also clears the pressed keys and ending also cleans the pad, unlike the
             // other two ways, where the pad itself has to notice the lift.
             game->m_pAIManager->m_pCinematicManager->m_bRunning = on;
             if (on)
                 game->ClearKeyPress();
             else
                 pad->Clean();
         }},
        {"the iris",
         [&](bool on) {
             if (on) {
                 iris->EnterState(BLACK_STATE_CLOSE, true);
             } else {
                 // Ends the transition at once instead of running it: progress 2 no longer holds
                 // the controls.
                 iris->m_nProgress = 2;
                 iris->m_nState = BLACK_STATE_NONE;
             }
         }},
    };
    // One frame over these touches of the finger, the context button asked for.
    auto step = [&](const std::vector<Touch>& fingerTouches, int n) {
        for (const Touch& t : fingerTouches) {
            if (t.type == CMouseEventManager::TOUCH_DOWN)
                touches()->PadTouchEvent(t.x, t.y, finger(n));
            else if (t.type == CMouseEventManager::TOUCH_MOVE)
                touches()->PadMoveEvent(t.x, t.y, finger(n));
            else
                touches()->PadUntouchEvent(t.x, t.y, finger(n));
        }
        pad->m_bButton3Request = 1;
        frame();
    };
    // The key and the picture can disagree, so the drawing is checked as well. The old paints are
    // dropped first, or an earlier held frame would be found again.
    auto drawnHeld = [&](const Control& c) {
        sprite->m_Painted.clear();
        pad->Render();
        for (const RecordingSprite::Paint& p : sprite->m_Painted)
            if (p.frame == c.heldFrame)
                return true;
        return false;
    };
    for (const Control& c : controls) {
        for (const Cover& cover : covers) {
            const std::string what = std::string(c.name) + ", " + cover.name;
            makePad(c.layout);
            // The game play object only borrows the pad. The pointer is cleared at the end of the
            // round, because makePad destroys this pad when it builds the next.
            play->m_pGamePad = pad.get();
            for (const Touch& t : c.press)
                step({t}, 1);
            ASSERT_EQ(c.keys, heldKeys()) << what;
            ASSERT_TRUE(drawnHeld(c)) << what;
            // The controls are held with the finger down; it lifts before
            // they come back.
            cover.cover(true);
            // An idle frame before and after the lift makes sure it falls wholly inside the time
            // the controls are held.
            step({}, 1);
            step({{CMouseEventManager::TOUCH_UP, c.press.back().x, c.press.back().y}}, 1);
            step({}, 1);
            cover.cover(false);
            step({}, 1);
            EXPECT_TRUE(heldKeys().empty()) << what;
            EXPECT_FALSE(drawnHeld(c)) << what;
            // The finger's touch, handed to a later finger that lands and
            // lifts away from the controls, holds nothing.
            step({{CMouseEventManager::TOUCH_DOWN, 240, 100}}, 1);
            step({{CMouseEventManager::TOUCH_UP, 240, 100}}, 1);
            EXPECT_TRUE(heldKeys().empty()) << what;
            EXPECT_FALSE(drawnHeld(c)) << what;
            // A new finger presses and lets go again.
            for (const Touch& t : c.press)
                step({t}, 2);
            EXPECT_EQ(c.keys, heldKeys()) << what << ": a new press";
            EXPECT_TRUE(drawnHeld(c)) << what << ": a new press";
            step({{CMouseEventManager::TOUCH_UP, c.press.back().x, c.press.back().y}}, 2);
            EXPECT_TRUE(heldKeys().empty()) << what;
            EXPECT_FALSE(drawnHeld(c)) << what;
            play->m_pGamePad = nullptr;
        }
    }
}

// Returns the frame numbers in drawing order and empties the record, so the next call sees only
// what was painted since.
std::vector<int> paintedFrames(RecordingSprite* sprite)
{
    std::vector<int> frames;
    for (const RecordingSprite::Paint& p : sprite->m_Painted)
        frames.push_back(p.frame);
    sprite->m_Painted.clear();
    return frames;
}

TEST_F(GamePadTest, RenderDrawsTheLayoutThenTheButtons)
{
    makePad(CGamePad::LAYOUT_PAD8);
    ASSERT_EQ(sprite, pad->m_pSprite);
    pad->Render();
    // The base 52 comes first, then button 2 idle (4) and button 1 idle (2). Held buttons use the
    // number after their idle one.
    EXPECT_EQ((std::vector<int>{52, 4, 2}), paintedFrames(sprite));

    touches()->PadTouchEvent(58, 258, finger(1));
    frame();
    touches()->PadMoveEvent(58, 230, finger(1));
    pad->m_bButton3Request = 1;
    frame();
    pad->Render();
    EXPECT_EQ((std::vector<int>{52, 53, 4, 2, 6}), paintedFrames(sprite));

    game->m_nLoadStage = 6; // no context button on stage 6
    // A disabled button 1 is drawn as 74 in place of 2. The pad's 53 stays, because its finger is
    // still down.
    pad->m_bButton1Enable = 0;
    frame();
    pad->Render();
    EXPECT_EQ((std::vector<int>{52, 53, 4, 74}), paintedFrames(sprite));

    makePad(CGamePad::LAYOUT_STICK);
    pad->Render();
    // Copied before paintedFrames empties the record, since the position and scale of the knob are
    // checked below.
    const std::vector<RecordingSprite::Paint> paints = sprite->m_Painted;
    EXPECT_EQ((std::vector<int>{0, 1, 4, 2}), paintedFrames(sprite));
    ASSERT_GE(paints.size(), 2u);
    EXPECT_EQ(50, paints[1].x); // knob at the anchor + (20, -28)
    EXPECT_EQ(282, paints[1].y);
    EXPECT_EQ(255, paints[1].alpha);
    EXPECT_EQ(100, paints[1].scaleX);

    // With fly mode on, the stick's two frames and button 2 go away and button 1 is all that is
    // drawn.
    hero.m_nFlyMode = 1; // flying: buttons only, and no button 2
    pad->Render();
    EXPECT_EQ((std::vector<int>{2}), paintedFrames(sprite));
}

} // namespace
