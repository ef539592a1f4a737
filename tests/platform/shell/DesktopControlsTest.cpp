// A desktop player's keys and game controller on a stage's on-screen
// controls, through the real input path: input script lines reach the
// application as the window's events would, the frame hands the game's own
// layout of its controls (the game pad and the HUD of a stage in play) to
// the host, whose fingers go through the GL view's touch forwarding into the
// game's touch queue, and the game pad reads them.

#include "ShellFixture.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCinematicManager.h"
#include "CGameMenuBase.h"
#include "CGameMenu_InGameNew.h"
#include "CGameObjectManager.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CTouchPad.h"
#include "DesktopControls.h"
#include "HUD.h"
#include "InputScript.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "UIAccelerometer.h"
#include "UIDevice.h"

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktopcontrols {

enum { DOWN = 0, UP = 1, MOVE = 2, CANCEL = 3 };

using Touch = QueuedTouch;

/// A move of a finger: the GL view queues it once.
std::vector<Touch> moved(int x, int y, int finger) { return {{x, y, MOVE, finger}}; }

std::vector<Touch> operator+(std::vector<Touch> a, const std::vector<Touch>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The default places: the stick's centre, the eight-way pad's, and the
// middles of the buttons' rectangles (jump is button 2, hit button 1, the
// third button 3) and of the pause corner, as the queue receives them.
const int kStick[2] = {68, 240};
const int kPad8[2] = {58, 258};
const int kJump[2] = {446, 232};
const int kHit[2] = {373, 279};
const int kThird[2] = {441, 150};
const int kPause[2] = {24, 24};

class DesktopControls : public ShellTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
        startGame();
        ASSERT_TRUE(runFrame());
        // A stage in play: its game pad and HUD with a hero, the rest of the
        // game as it stands.
        m_ownAI = game()->m_pAIManager;
        game()->m_pAIManager = GAME_NEW CAIManager;
        game()->m_pAIManager->m_pActorsManager = &m_actors;
        m_actors.m_pHero = &m_hero;
        m_play = new CGamePlay;
        m_play->m_bLoading = false;
        m_play->m_pHUD = new HUD;
        m_ownState = game()->m_nState;
        m_ownPlay = game()->m_pGamePlay;
        game()->m_nState = GAMESTATE_PLAY;
        game()->m_pGamePlay = m_play;
        layOut(CGamePad::LAYOUT_STICK, false);
    }

    void TearDown() override
    {
        if (m_play) {
            game()->m_nState = m_ownState;
            game()->m_pGamePlay = m_ownPlay;
            delete m_play;
            game()->m_pAIManager->m_pActorsManager = nullptr;
            delete game()->m_pAIManager;
            game()->m_pAIManager = m_ownAI;
        }
        ShellTest::TearDown();
    }

    /// A new game pad of `layout` (the control-scheme setting), the screen
    /// turned over or not.
    void layOut(int layout, bool flipped)
    {
        letGo();
        delete m_play->m_pGamePad;
        SetSettingInt(game()->m_Setting, SETTING_CONTROL_LAYOUT, layout);
        m_play->m_pGamePad = GAME_NEW CGamePad;
        m_play->m_pGamePad->Init();
        game()->m_nScreenFlipped = flipped ? 1 : 0;
        host::UIDevice::currentDevice()->setHeldOrientation(flipped ? host::UIInterfaceOrientationLandscapeRight
                                                                    : host::UIInterfaceOrientationLandscapeLeft);
        m_fingers.clear();
    }

    CGamePad& pad() { return *m_play->m_pGamePad; }

    /// Lets go of every key and controller button and of the stick, and
    /// forgets the frame's touches.
    void letGo()
    {
        std::string script = "0 controller stick 0 0\n";
        for (const char* key : {"left", "right", "up", "down", "w", "a", "s", "d", "space", "j", "k", "escape"})
            script += std::string("0 key ") + key + " up\n";
        for (const char* button : {"a", "b", "x", "start"})
            script += std::string("0 controller ") + button + " up\n";
        if (m_play->m_pGamePad)
            frame(script);
    }

    /// Plays the script's lines (all at once), then one game frame's input:
    /// the host's fingers on the controls as the game lays them out now, and
    /// the game pad reading them. Returns what reached the touch queue.
    std::vector<Touch> frame(const std::string& script = "")
    {
        host::InputScript lines;
        EXPECT_TRUE(lines.parse(script)) << lines.error();
        lines.dispatchDue(INT64_MAX, *m_app);
        m_app->playControlFingers(desktopControlLayout(game(), m_app->shownOrientation()));
        CMouseEventManager* queue = game()->m_pMouseEventManager;
        const std::vector<Touch> out = queuedTouches(queue, m_fingers);
        if (m_readHud)
            m_play->m_pHUD->UpdatePadEvent();
        pad().Update();
        queue->Clear();
        return out;
    }

    CActorsManager m_actors;
    CActor_Hero m_hero;
    CGamePlay* m_play = nullptr;
    CAIManager* m_ownAI = nullptr;
    CGamePlay* m_ownPlay = nullptr;
    GAMESTATE m_ownState = GAMESTATE_SPLASH;
    std::vector<void*> m_fingers;
    /// The frame's touches reach the HUD (its pause button) too.
    bool m_readHud = false;
};

TEST_F(DesktopControls, KeysAndTheControllerHoldFingersOnTheControlsAndButtons)
{
    const int up = 1, down = 2, right = 8;
    struct Frame {
        const char* script;
        std::vector<Touch> queued;
        /// The direction the game pad's control then presses (-1: not looked at).
        int direction;
    };
    struct Case {
        const char* name;
        int layout;
        bool flipped;
        std::vector<Frame> frames;
    } cases[] = {
        {"W on the stick: down at its centre and moved on the spot (the stick's centre), pushed up "
         "a frame later, held without a touch across a frame, lifted where it is",
         CGamePad::LAYOUT_STICK, false,
         {{"0 key w down", std::vector<Touch>{{kStick[0], kStick[1], DOWN, 0}} + moved(kStick[0], kStick[1], 0), 0},
          {"", moved(kStick[0], kStick[1] - 50, 0), up},
          {"", {}, up},
          {"0 key w up", {{kStick[0], kStick[1] - 50, UP, 0}}, 0}}},
        {"the arrow up is W, the screen turned over too", CGamePad::LAYOUT_STICK, true,
         {{"0 key up down", std::vector<Touch>{{kStick[0], kStick[1], DOWN, 0}} + moved(kStick[0], kStick[1], 0), 0},
          {"", moved(kStick[0], kStick[1] - 50, 0), up},
          {"0 key up up", {{kStick[0], kStick[1] - 50, UP, 0}}, 0}}},
        {"W and D: one finger pushed up and right", CGamePad::LAYOUT_STICK, false,
         {{"0 key w down\n0 key d down",
           std::vector<Touch>{{kStick[0], kStick[1], DOWN, 0}} + moved(kStick[0], kStick[1], 0), 0},
          // 50 / sqrt(2) each way, truncated by the view's forwarding.
          {"", moved(kStick[0] + 35, kStick[1] - 36, 0), up | right},
          {"0 key w up", moved(kStick[0] + 50, kStick[1], 0), right},
          {"0 key d up", {{kStick[0] + 50, kStick[1], UP, 0}}, 0}}},
        {"S on the eight-way pad: pushed down at once", CGamePad::LAYOUT_PAD8, false,
         {{"0 key s down", std::vector<Touch>{{kPad8[0], kPad8[1], DOWN, 0}} + moved(kPad8[0], kPad8[1] + 50, 0), down},
          {"0 key s up", {{kPad8[0], kPad8[1] + 50, UP, 0}}, 0}}},
        {"a key pressed and let go within a frame still puts its finger down for the frame",
         CGamePad::LAYOUT_PAD8, false,
         {{"0 key right down\n0 key right up",
           std::vector<Touch>{{kPad8[0], kPad8[1], DOWN, 0}} + moved(kPad8[0] + 50, kPad8[1], 0), right},
          {"", {{kPad8[0] + 50, kPad8[1], UP, 0}}, 0}}},
        {"Space, J, K and Escape: a finger each on jump, hit, the third button and pause",
         CGamePad::LAYOUT_STICK, false,
         {{"0 key space down", {{kJump[0], kJump[1], DOWN, 0}}, -1},
          {"0 key space up\n0 key j down", {{kJump[0], kJump[1], UP, 0}, {kHit[0], kHit[1], DOWN, 1}}, -1},
          {"0 key j up\n0 key k down", {{kHit[0], kHit[1], UP, 1}, {kThird[0], kThird[1], DOWN, 2}}, -1},
          {"0 key k up\n0 key escape down", {{kThird[0], kThird[1], UP, 2}, {kPause[0], kPause[1], DOWN, 3}}, -1},
          {"0 key escape up", {{kPause[0], kPause[1], UP, 3}}, -1}}},
        {"a button and the direction at once: the direction's finger waits a frame, for the pad "
         "ignores a finger landing with a button's",
         CGamePad::LAYOUT_STICK, false,
         {{"0 key space down\n0 key w down", {{kJump[0], kJump[1], DOWN, 0}}, 0},
          {"", std::vector<Touch>{{kStick[0], kStick[1], DOWN, 1}} + moved(kStick[0], kStick[1], 1), 0},
          {"", moved(kStick[0], kStick[1] - 50, 1), up}}},
        {"the controller's stick at rest holds no finger; pushed, it holds the control's finger with its "
         "deflection; back at rest, lifts it",
         CGamePad::LAYOUT_STICK, false,
         {{"0 controller stick 0.2 -0.1", {}, 0},
          {"0 controller stick 0 -1", std::vector<Touch>{{kStick[0], kStick[1], DOWN, 0}} + moved(kStick[0], kStick[1], 0), 0},
          {"", moved(kStick[0], kStick[1] - 50, 0), up},
          // Halfway from the rest to the rim: halfway from one and a
          // diagonal unit past the stick's dead zone to 50, truncated by the
          // view's forwarding.
          {"0 controller stick 0 -0.625", moved(kStick[0], kStick[1] - 28, 0), up},
          {"0 controller stick 0.1 0", {{kStick[0], kStick[1] - 28, UP, 0}}, 0}}},
        {"the controller's A, B, X and Start: jump, hit, the third button and pause", CGamePad::LAYOUT_PAD8, false,
         {{"0 controller a down", {{kJump[0], kJump[1], DOWN, 0}}, -1},
          {"0 controller a up\n0 controller b down", {{kJump[0], kJump[1], UP, 0}, {kHit[0], kHit[1], DOWN, 1}}, -1},
          {"0 controller b up\n0 controller x down", {{kHit[0], kHit[1], UP, 1}, {kThird[0], kThird[1], DOWN, 2}}, -1},
          {"0 controller x up\n0 controller start down",
           {{kThird[0], kThird[1], UP, 2}, {kPause[0], kPause[1], DOWN, 3}}, -1},
          {"0 controller start up", {{kPause[0], kPause[1], UP, 3}}, -1}}},
    };
    for (const Case& c : cases) {
        layOut(c.layout, c.flipped);
        int index = 0;
        for (const Frame& f : c.frames) {
            EXPECT_EQ(frame(f.script), f.queued) << c.name << ", frame " << index;
            if (f.direction >= 0) {
                const PAD_INFO* control = c.layout == CGamePad::LAYOUT_STICK ? pad().m_pPadD : pad().m_pPad8;
                EXPECT_EQ(control->direction, f.direction) << c.name << ", frame " << index;
            }
            ++index;
        }
    }
}

TEST_F(DesktopControls, TheGamePadReadsTheKeysFingersAsItsOwn)
{
    // The stick pushed up presses the up key; Space and J press buttons 2
    // and 1 of the touch pad, held while the keys are.
    frame("0 key w down");
    frame("0 key space down");
    EXPECT_TRUE(game()->m_pPad->IsKeyHold(10));
    EXPECT_TRUE(pad().m_Button[1].down);
    frame("0 key space up\n0 key j down");
    EXPECT_FALSE(pad().m_Button[1].down);
    EXPECT_TRUE(pad().m_Button[0].down);
    EXPECT_TRUE(game()->m_pPad->IsKeyHold(10)) << "the hit on the move keeps the push";
    frame("0 key j up\n0 key w up");
    EXPECT_FALSE(pad().m_Button[0].down);
    EXPECT_FALSE(game()->m_pPad->IsKeyHold(10));
}

TEST_F(DesktopControls, ControlsMovedByThePlayerArePressedWhereTheyNowAre)
{
    // The control layout menu's offsets, placed again as it does when done.
    SetSettingInt(game()->m_Setting, SETTING_STICK_OFFSET, 100);
    SetSettingInt(game()->m_Setting, SETTING_STICK_OFFSET + 4, -50);
    SetSettingInt(game()->m_Setting, SETTING_BUTTON2_OFFSET, -30);
    SetSettingInt(game()->m_Setting, SETTING_BUTTON2_OFFSET + 4, -20);
    pad().InitPad_D();
    pad().InitOther();
    EXPECT_EQ(frame("0 key space down\n0 key w down"), (std::vector<Touch>{{kJump[0] - 30, kJump[1] - 20, DOWN, 0}}));
    const std::vector<Touch> next =
        std::vector<Touch>{{kStick[0] + 100, kStick[1] - 50, DOWN, 1}} + moved(kStick[0] + 100, kStick[1] - 50, 1);
    EXPECT_EQ(frame(), next);
    EXPECT_TRUE(pad().m_Button[1].down);
    EXPECT_TRUE(pad().m_pPadD->active);
    for (int offset : {int(SETTING_STICK_OFFSET), SETTING_STICK_OFFSET + 4, int(SETTING_BUTTON2_OFFSET),
                       SETTING_BUTTON2_OFFSET + 4})
        SetSettingInt(game()->m_Setting, offset, 0);
}

TEST_F(DesktopControls, WhereNoControlIsDrawnTheDirectionKeysAndTheStickTilt)
{
    host::UIAccelerometer* acc = host::UIAccelerometer::sharedAccelerometer();
    // A held finger whose control goes away (a menu over the stage, here the
    // title) is cancelled under the held key, and the key tilts the device:
    // up lowers the far edge.
    frame("0 key w down");
    frame();
    game()->m_nState = m_ownState;
    EXPECT_EQ(frame(), (std::vector<Touch>{{kStick[0], kStick[1] - 50, CANCEL, 0}}));
    EXPECT_NEAR(acc->currentReading().x, -0.5, 1e-9);
    EXPECT_EQ(frame("0 key w up"), std::vector<Touch>{});
    EXPECT_DOUBLE_EQ(acc->currentReading().z, -1.0) << "released: flat";
    // The controller's stick tilts with its deflection, not at rest.
    frame("0 controller stick 0.2 0");
    EXPECT_DOUBLE_EQ(acc->currentReading().z, -1.0) << "at rest: flat";
    frame("0 controller stick 1 0");
    EXPECT_NEAR(acc->currentReading().y, 0.5, 1e-9);
    EXPECT_EQ(frame(), std::vector<Touch>{}) << "no finger where no control is drawn";
    // Back on the stage the stick holds the control's finger and the device
    // lies flat again.
    game()->m_nState = GAMESTATE_PLAY;
    const std::vector<Touch> back = std::vector<Touch>{{kStick[0], kStick[1], DOWN, 1}} + moved(kStick[0], kStick[1], 1);
    EXPECT_EQ(frame(), back);
    EXPECT_DOUBLE_EQ(acc->currentReading().z, -1.0);
    frame("0 controller stick 0 0");
}

TEST_F(DesktopControls, FingersHeldWhileAHintHoldsThePadRestOnItAsAThumbWould)
{
    host::UIAccelerometer* acc = host::UIAccelerometer::sharedAccelerometer();
    frame("0 key w down");
    frame();
    // A hint's text holds the controls: the finger stays where it is, and
    // the key does not tilt the device, whose pad is still drawn. A key
    // pressed now lands its finger when the hint is over.
    m_play->m_pHUD->m_bTextOutActive = true;
    EXPECT_EQ(frame("0 key d down\n0 key space down"), std::vector<Touch>{});
    EXPECT_EQ(frame(), std::vector<Touch>{});
    EXPECT_DOUBLE_EQ(acc->currentReading().z, -1.0);
    m_play->m_pHUD->m_bTextOutActive = false;
    EXPECT_EQ(frame("0 key d up"), (std::vector<Touch>{{kJump[0], kJump[1], DOWN, 1}}));
    EXPECT_EQ(pad().m_pPadD->direction, 1) << "the stick still pushed up by the same finger";
    EXPECT_TRUE(pad().m_Button[1].down);
    // Let go, the stick and its key are released.
    EXPECT_EQ(frame("0 key w up\n0 key space up"),
              (std::vector<Touch>{{kStick[0], kStick[1] - 50, UP, 0}, {kJump[0], kJump[1], UP, 1}}));
    frame();
    EXPECT_FALSE(pad().m_pPadD->active);
    EXPECT_EQ(pad().m_pPadD->direction, 0);
    EXPECT_FALSE(game()->m_pPad->IsKeyHold(10));
    EXPECT_FALSE(pad().m_Button[1].down);
}

TEST_F(DesktopControls, EscapeAndStartPressThePauseButtonAsAFingerDoesWhileAHintShows)
{
    HUD& hud = *m_play->m_pHUD;
    hud.m_pGame = game();
    m_readHud = true;
    for (const char* press : {"key escape", "controller start"}) {
        // Pressed while the hint shows: the HUD holds its pause button.
        hud.m_bTextOutActive = true;
        EXPECT_EQ(frame(std::string("0 ") + press + " down"), (std::vector<Touch>{{kPause[0], kPause[1], DOWN, 0}}))
            << press;
        EXPECT_TRUE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << press;
        EXPECT_EQ(frame(std::string("0 ") + press + " up"), (std::vector<Touch>{{kPause[0], kPause[1], UP, 0}}))
            << press;
        EXPECT_FALSE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << press;
        // Held as a hint appears: the button is let go at the release, not
        // at the hint.
        hud.m_bTextOutActive = false;
        frame(std::string("0 ") + press + " down");
        hud.m_bTextOutActive = true;
        EXPECT_EQ(frame(), std::vector<Touch>{}) << press;
        EXPECT_TRUE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << press;
        frame(std::string("0 ") + press + " up");
        EXPECT_FALSE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << press;
        hud.m_bTextOutActive = false;
        m_fingers.clear();
    }
    hud.m_pGame = nullptr;
}

TEST_F(DesktopControls, AHeldDirectionFingerTheControlDidNotTakeMovesToBeTakenWhenItIsFree)
{
    const int up = 1;
    // A touch landing on the jump button in the frame the key's finger lands:
    // the pad ignores the finger, which moves onto it in the next frame.
    layOut(CGamePad::LAYOUT_PAD8, false);
    frame("0 touch 7 446 242\n0 key w down");
    frame();
    frame();
    EXPECT_EQ(pad().m_pPad8->direction, up) << "a touch and W in one frame";
    frame("0 key w up\n0 release 7 446 242");
    frame();
    EXPECT_EQ(pad().m_pPad8->direction, 0);
    // The mouse holds the stick; W's finger waits under it, and takes the
    // stick over when the mouse lets go.
    layOut(CGamePad::LAYOUT_STICK, false);
    frame("0 touch 8 68 250");
    frame("0 move 8 68 250");
    frame("0 key w down");
    frame();
    frame("0 release 8 68 250");
    frame();
    frame();
    EXPECT_EQ(pad().m_pPadD->direction, up) << "W taking over from the mouse";
    frame("0 key w up");
    frame();
    EXPECT_EQ(pad().m_pPadD->direction, 0);
}

TEST_F(DesktopControls, AnyPushOfTheControllersStickPastItsRestPressesTheControl)
{
    for (int layout : {int(CGamePad::LAYOUT_STICK), int(CGamePad::LAYOUT_PAD8)}) {
        layOut(layout, false);
        for (int degrees = 0; degrees < 360; degrees += 5) {
            const double radians = degrees * M_PI / 180.0, length = host::ControlFingers::kStickRest + 0.01;
            frame("0 controller stick " + std::to_string(length * std::cos(radians)) + " " +
                  std::to_string(length * std::sin(radians)));
            frame();
            const PAD_INFO* control = layout == CGamePad::LAYOUT_STICK ? pad().m_pPadD : pad().m_pPad8;
            EXPECT_NE(control->direction, 0) << "layout " << layout << ", " << degrees << " degrees";
            frame("0 controller stick 0 0");
        }
    }
}

/// A stage whose controls go away and come back as they do in play: its
/// level database, cinematics and iris are the game's own, the 2D pass
/// draws it and runs its menus, and a frame goes as the game's does.
class ControlsComeBack : public DesktopControls {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopControls::SetUp());
        CAIManager* ai = game()->m_pAIManager;
        ai->m_pGameObjectManager = GAME_NEW CGameObjectManager;
        ai->m_pCinematicManager = GAME_NEW CCinematicManager;
        ai->m_pGameObjectManager->InitializeGameObjectManager(ai, ai->m_pCinematicManager);
        m_play->m_pHUD->Init();
        // The iris, as the splash makes it.
        game()->OnInitializeDelayInGameSplashStep2();
        ASSERT_NE(game()->m_pBlackScreen, nullptr);
    }

    void TearDown() override
    {
        for (std::unique_ptr<CGamePlay>& ended : m_ended)
            ended->EnterGameMenu(GAMEMENU_NONE, 0);
        m_ended.clear();
        if (m_play)
            m_play->EnterGameMenu(GAMEMENU_NONE, 0);
        DesktopControls::TearDown();
    }

    CGameObjectManager& db() { return *game()->m_pAIManager->m_pGameObjectManager; }
    CCinematicManager& cinematics() { return *game()->m_pAIManager->m_pCinematicManager; }
    CBlackScreen& iris() { return *game()->m_pBlackScreen; }

    /// One game frame: the host's fingers on the controls as the last
    /// frame left them; the HUD and the game pad read them (not while the
    /// stage's loading screen shows), the keys age; the stage goes on (a
    /// pending stage change starts its load) unless paused; the 2D pass
    /// draws and runs the open menu, unless the stage loads; the frame's
    /// touches are forgotten. Returns the jump, hit and third keys pressed
    /// in the frame, as bits 2, 1 and 3.
    int play(const std::string& script = "")
    {
        host::InputScript lines;
        EXPECT_TRUE(lines.parse(script)) << lines.error();
        lines.dispatchDue(INT64_MAX, *m_app);
        m_app->playControlFingers(desktopControlLayout(game(), m_app->shownOrientation()));
        if (!m_play->m_bLoading) {
            m_play->m_pHUD->UpdatePadEvent();
            pad().Update();
        }
        game()->m_pPad->UpdateKeyStatus();
        int pressed = 0;
        for (int key : {1, 2, 3})
            pressed |= game()->m_pPad->IsKeyPressed(key) ? 1 << key : 0;
        if (!m_play->m_bLoading && !m_play->m_bLevelPause && !db().m_nLoading) {
            // An object beside the hero gives the third button a use: it
            // asks for it in every update of the stage.
            pad().m_bButton3Request = 1;
            db().Update(0.0f);
        }
        if (!m_play->m_bLoading && !db().m_nLoading)
            m_play->Render2d();
        game()->m_pMouseEventManager->Clear();
        game()->m_pTouchPad->Clear();
        return pressed;
    }

    /// The stage's pause menu, open and holding still.
    void openPauseMenu()
    {
        m_play->m_bLevelPause = true;
        m_play->EnterGameMenu(GAMEMENU_INGAME, 0);
        auto* menu = dynamic_cast<CGameMenu_InGameNew*>(m_play->m_pMenu);
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < 60 && menu->m_nState != IGM_HOLDING; ++i)
            play();
        ASSERT_EQ(menu->m_nState, IGM_HOLDING);
    }

    /// Plays frames until the pause menu has closed and play goes on.
    void untilThePauseMenuCloses(std::function<void(int)> count)
    {
        for (int i = 0; i < 60 && m_play->m_pMenu; ++i)
            count(play());
        EXPECT_EQ(m_play->m_pMenu, nullptr) << "the pause menu did not close";
        EXPECT_FALSE(m_play->m_bLevelPause);
    }

    /// The stage's session ends and the next one's starts, behind its
    /// loading screen, with a game pad and a HUD of its own.
    void nextSession()
    {
        m_ended.emplace_back(m_play);
        m_play = new CGamePlay;
        m_play->m_bLoading = true;
        m_play->m_pHUD = new HUD;
        m_play->m_pHUD->Init();
        m_play->m_pGamePad = GAME_NEW CGamePad;
        m_play->m_pGamePad->Init();
        game()->m_pGamePlay = m_play;
    }

    using Count = std::function<void(int)>;
    struct Way {
        const char* name;
        /// Plays the frames in which the controls go away and come back,
        /// counting what each frame pressed.
        std::function<void(const Count&)> run;
    };
    /// The ways the stage's controls go away and come back.
    std::vector<Way> ways()
    {
        return {
            {"the pause menu, closed by its back button",
             [this](const Count& count) {
                 openPauseMenu();
                 count(play("0 touch 9 " + backButton()));
                 count(play("0 release 9 " + backButton()));
                 untilThePauseMenuCloses(count);
             }},
            {"a stage change: the iris closes, the stage loads, the iris opens",
             [this](const Count& count) {
                 db().SetLoadScene(1, 0, false);
                 int loading = 0;
                 for (int i = 0; i < 80 && iris().GetBackState() != 3; ++i) {
                     if (db().m_nLoading && ++loading > 3)
                         db().SetLoading(0);
                     count(play());
                 }
                 EXPECT_GT(loading, 0) << "the stage did not load";
                 EXPECT_EQ(iris().GetBackState(), 3) << "the iris did not open";
             }},
            {"a cinematic, which lets go of every key when it starts and of the pad when it ends",
             [this](const Count& count) {
                 cinematics().m_bRunning = true;
                 game()->ClearKeyPress();
                 for (int i = 0; i < 5; ++i)
                     count(play());
                 cinematics().m_bRunning = false;
                 cinematics().EndCineamtic();
             }},
            {"the stage's end: a menu over it, then the next level's loading screen with a new game pad",
             [this](const Count& count) {
                 openPauseMenu();
                 nextSession();
                 for (int i = 0; i < 5; ++i)
                     count(play());
                 m_play->m_bLoading = false;
             }},
        };
    }

    std::vector<std::unique_ptr<CGamePlay>> m_ended;

    /// The middle of the pause menu's back button, as a script line's point.
    std::string backButton() const
    {
        const host::CGPoint p = gamePointToPicture(31.0f, 300.0f, false, host::UIInterfaceOrientationLandscapeLeft);
        return std::to_string(int(p.x)) + " " + std::to_string(int(p.y));
    }
};

TEST_F(ControlsComeBack, AButtonKeyHeldWhileTheControlsGoAndComeBackPressesOnce)
{
    struct Button {
        const char* input;
        int key;
    } buttons[] = {{"key space", 2}, {"key j", 1}, {"key k", 3},
                   {"controller a", 2}, {"controller b", 1}, {"controller x", 3}};
    const int up = 1;
    // Alone, and with W held on the stick all along: the hero runs on.
    for (const char* direction : {"", "key w"}) {
        for (const Button& b : buttons) {
            for (const Way& way : ways()) {
                const std::string name = std::string(direction) + (*direction ? " and " : "") + b.input + ", " +
                    way.name;
                int presses = 0;
                const Count count = [&](int pressed) { presses += (pressed >> b.key) & 1; };
                count(play(*direction ? std::string("0 ") + direction + " down" : ""));
                count(play(std::string("0 ") + b.input + " down"));
                count(play());
                ASSERT_EQ(presses, 1) << name << ": the key does not press its button";
                way.run(count);
                for (int i = 0; i < 5; ++i)
                    count(play());
                EXPECT_EQ(presses, 1) << name << ": held, the key pressed its button again";
                if (*direction) {
                    EXPECT_EQ(pad().m_pPadD->direction, up) << name << ": the stick is not pushed";
                }
                // Let go and pressed anew, it presses again.
                count(play(std::string("0 ") + b.input + " up"));
                count(play(std::string("0 ") + b.input + " down"));
                count(play());
                EXPECT_EQ(presses, 2) << name << ": a new press does not press";
                const std::string letGo = *direction ? std::string("\n0 ") + direction + " up" : "";
                count(play(std::string("0 ") + b.input + " up" + letGo));
                count(play());
                m_fingers.clear();
            }
        }
    }
}

TEST_F(ControlsComeBack, TheControlsCountAsShownOnlyWhileTheTwoDimensionalPassDrawsThem)
{
    // Through a stage change, frame by frame: the controls take fingers
    // exactly while they are drawn, which is never from the iris's start to
    // its opening (the frame between the closed iris and the load
    // included). A jump tapped in any frame presses only where they are.
    db().SetLoadScene(1, 0, false);
    int loading = 0, pending = 0;
    for (int i = 0; i < 80 && iris().GetBackState() != 3; ++i) {
        if (db().m_nLoading && ++loading > 3)
            db().SetLoading(0);
        const bool changing = iris().GetBackState() == 1 || db().m_bLoadScene || db().m_nLoading;
        pending += iris().GetBackState() == 2 && db().m_bLoadScene ? 1 : 0;
        EXPECT_EQ(m_play->ShowsControls(), !changing) << "frame " << i;
        EXPECT_FALSE(desktopControlLayout(game(), m_app->shownOrientation()).buttons) << "frame " << i;
        EXPECT_EQ(play("0 key space down\n0 key space up") >> 2 & 1, 0) << "frame " << i;
    }
    EXPECT_EQ(pending, 1) << "no frame with the change pending behind the closed iris";
    EXPECT_EQ(iris().GetBackState(), 3);
    EXPECT_TRUE(m_play->ShowsControls());
    EXPECT_EQ(play("0 key space down\n0 key space up") >> 2 & 1, 1) << "the controls back, the tap jumps";
}

TEST_F(ControlsComeBack, EscapeOrStartHeldWhileTheControlsGoLeavesThePauseButtonDrawnUp)
{
    HUD& hud = *m_play->m_pHUD;
    for (const char* press : {"key escape", "controller start"}) {
        for (const Way& way : ways()) {
            // The pause menu takes the finger on its back button, and the
            // stage's end hands over to a new HUD.
            const std::string name = way.name;
            if (name.rfind("a cinematic", 0) != 0 && name.rfind("a stage change", 0) != 0)
                continue;
            const std::string what = std::string(press) + ", " + name;
            play(std::string("0 ") + press + " down");
            ASSERT_TRUE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << what << ": the pause button is not pressed";
            way.run([](int) {});
            play();
            EXPECT_FALSE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << what << ": still held, drawn pressed";
            // Let go after it, and pressed anew: the button goes down and up again.
            play(std::string("0 ") + press + " up");
            EXPECT_FALSE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << what;
            play(std::string("0 ") + press + " down");
            EXPECT_TRUE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << what << ": a new press does not press it";
            play(std::string("0 ") + press + " up");
            EXPECT_FALSE(hud.m_bHeld[HUD::CONTROL_PAUSE]) << what;
            m_fingers.clear();
        }
    }
}

TEST_F(ControlsComeBack, EscapeAndStartGoBackFromThePauseMenuAsItsBackButtonDoes)
{
    for (const char* press : {"key escape", "controller start"}) {
        openPauseMenu();
        // The menu's back button is where the pause finger lands.
        const host::ControlLayout layout = desktopControlLayout(game(), m_app->shownOrientation());
        EXPECT_TRUE(layout.pauseButton) << press;
        EXPECT_FALSE(layout.buttons) << press;
        play(std::string("0 ") + press + " down");
        auto* menu = dynamic_cast<CGameMenu_InGameNew*>(m_play->m_pMenu);
        ASSERT_NE(menu, nullptr) << press;
        EXPECT_TRUE(menu->m_bBackHighlighted) << press << ": the back button is not pressed";
        play(std::string("0 ") + press + " up");
        untilThePauseMenuCloses([](int) {});
        m_fingers.clear();
    }
}

} // namespace desktopcontrols
