// The in-level HUD drawn through a recording driver: hearts, lives, coins
// and letters; hints and text-outs; the timed challenge verdict; the pause
// corner, the music panel's buttons, the hint dismiss touch and the fades.

#include "../GameHostSupport.h"

#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CBlackScreen.h"
#include "CCinematicManager.h"
#include "CActorClasses.h"
#include "CActor_Hero.h"
#include "CActor_QTEReactor.h"
#include "CEmptySceneNode.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CPellixManager.h"
#include "CPointTracer.h"
#include "CTouchPad.h"
#include "HUD.h"
#include "Memory.h"
#include "PellixIphone.h"
#include "SettingBlock.h"
#include "SoundFileNames.h"
#include "SoundProbe.h"
#include "StringManager.h"
#include "os.h"

#include "LevelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace spritetest;

namespace {

using gamehost::Drawn;

// The time in milliseconds that the HUD sees. It moves when a test writes to it, so debounces and
// fades can be checked to the millisecond.
unsigned s_now = 0;
zoz::u32 readClock(void*) { return s_now; }

// Makes a touch identity out of a small number. The same n in a press and a lift ties both to one
// finger, different n stand for different fingers, and the offset keeps the pointer from being
// null.
void* finger(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x3000 + n)); }

// Puts a HUD into a hosted game with its AI managers, a CGamePlay and a clock under the test's
// control. Tests set fields or queue touches, call the HUD's update or render methods themselves,
// and compare the sprite frames that were recorded.
class HudTest : public ::testing::Test, protected gamehost::GameHost {
protected:
    void SetUp() override
    {
        s_now = 100000;
        // Installed before the game is opened, so the objects created below already start on the
        // test's clock.
        zoz::os::Timer::setRealTimeSource(&readClock);
        OpenGame({1, 8, 11, 14, 15, 18, 20}, 30);
        OpenAI();
        play = new CGamePlay;
        // A frame lasts 60 ms unless a test writes another value; tests that count seconds raise
        // it.
        play->m_nFrameTime = 60;
        game->m_pGamePlay = play;
        // The HUD belongs to play from here on: TearDown deletes play and does not touch hud.
        hud = play->m_pHUD = new HUD;
        hud->Init();
        // Switched off so the counter's sprites do not turn up in the lists the tests compare.
        hud->m_bCoinCounterVisible = false;
    }
    void TearDown() override
    {
        // The game's pointer is cleared before play is deleted, so nothing run while closing can
        // reach the freed object through it. The AI and the game then close in the reverse order
        // of SetUp.
        game->m_pGamePlay = nullptr;
        delete play;
        CloseAI();
        CloseGame();
        zoz::os::Timer::setRealTimeSource(nullptr);
    }

    /// The unscaled frames drawn since the last call, with their positions.
    std::vector<Drawn> drawn() { return gamehost::TakeDrawn(scope); }
    // Settings are addressed by word number, starting at 198 with four bytes each: word 200 is at
    // byte (200 - 198) * 4 = 8, and word 201 at byte 12.
    void setWord(int word, int value) { SetSettingInt(game->m_Setting, (word - 198) * 4, value); }
    int word(int word) { return GetSettingInt(game->m_Setting, (word - 198) * 4); }
    CGameObjectManager* objects() { return ai->m_pGameObjectManager; }

    /// What keeps the HUD from reading touches for a while: each turns its
    /// cover on or off (the iris is the game's at the time of the call).
    struct Cover {
        const char* name;
        std::function<void(bool)> cover;
    };
    std::vector<Cover> covers()
    {
        // Copied into the lambdas when covers() runs, so a test has to create m_pBlackScreen
        // before it calls this; SetUp of this class does not.
        CBlackScreen* iris = game->m_pBlackScreen;
        CCinematicManager* cinematics = ai->m_pCinematicManager;
        return {
            {"a cinematic", [=](bool on) { cinematics->m_bRunning = on; }},
            {"the iris closing",
             [=](bool on) {
                 iris->m_nProgress = on ? 1 : 0;
                 iris->m_nState = on ? BLACK_STATE_CLOSE : BLACK_STATE_NONE;
             }},
            {"the iris opening",
             [=](bool on) {
                 // Turned off, this cover leaves the progress at 3, while the closing one leaves
                 // it at 0. The state going back to none is common to both.
                 iris->m_nProgress = on ? 1 : 3;
                 iris->m_nState = on ? BLACK_STATE_OPEN : BLACK_STATE_NONE;
             }},
            {"the stage loading", [this](bool on) { objects()->m_nLoading = on ? 1 : 0; }},
            {"the stage paused", [this](bool on) { play->m_bLevelPause = on; }},
        };
    }

    CGamePlay* play = nullptr;
    HUD* hud = nullptr;
};

TEST_F(HudTest, HeartsFollowTheHitPoints)
{
    struct Case {
        int hp;
        int shown[5];
        std::vector<Drawn> still; // hearts drawn from their still frames
    };
    // Each heart stands for 20 points and shows 0 for full, 1 for half and 2 for empty. With 55
    // points hearts 0 and 1 are full, heart 2 has 15 left and is half, the rest are empty. Nine
    // points are too few even for a half heart, and a negative count draws like an empty row.
    const Case cases[] = {
        {100, {0, 0, 0, 0, 0}, {{13, 80, 38}, {13, 100, 30}, {13, 120, 38}, {13, 140, 27}, {13, 160, 38}}},
        {55, {0, 0, 1, 2, 2}, {{13, 80, 38}, {13, 100, 30}}},
        {9, {2, 2, 2, 2, 2}, {}},
        {-20, {2, 2, 2, 2, 2}, {}},
    };
    for (const Case& c : cases) {
        // The hearts remember what they showed last, so each case gets a fresh HUD. The pair stays
        // balanced: the framework's own TearDown matches the last SetUp made here.
        HudTest::TearDown();
        HudTest::SetUp();
        hero.m_nHP = c.hp;
        hud->RenderLifes();
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(c.shown[j], hud->m_nHeartShown[j]) << c.hp << " heart " << j;
        std::vector<Drawn> still;
        // The limit on y keeps out other sprites that use the same frame numbers further down,
        // such as the letters at y 63. Hearts that are half or empty run an animation and are not
        // expected in this list.
        for (const Drawn& d : drawn())
            if ((d.frame == 13 || d.frame == 16) && d.y < 60)
                still.push_back(d);
        EXPECT_EQ(c.still, still) << c.hp;
    }
}

TEST_F(HudTest, AHeartTurnsHalfThenEmpty)
{
    // Heart 2 covers points 41 to 60. It goes from full at 60 to half at 50, with 10 points left,
    // and to empty at 40.
    hero.m_nHP = 60;
    hud->RenderLifes();
    hero.m_nHP = 50;
    hud->RenderLifes(); // heart 2 starts its half animation
    EXPECT_EQ(2, hud->m_pHearts[2]->m_nAnim);
    // While its animation plays the heart may not be drawn from its still frame, which this flag
    // would select.
    EXPECT_FALSE(hud->m_bHeartStatic[2]);
    EXPECT_EQ(1, hud->m_nHeartShown[2]);
    hero.m_nHP = 40;
    hud->RenderLifes();
    EXPECT_EQ(3, hud->m_pHearts[2]->m_nAnim);
    EXPECT_EQ(2, hud->m_nHeartShown[2]);
}

TEST_F(HudTest, LivesAndCoinsAreDrawnAsDigits)
{
    struct Case {
        int coins, lives;
        std::vector<Drawn> digits;
    };
    // Digit d is frame 22 + d. Coins are written at y 58 and lives at y 72, so 42 coins give
    // frames 26 and 24 at x 440 and 455. A negative number of lives is drawn as a single 0.
    const Case cases[] = {
        {7, 3, {{22 + 7, 440, 58}, {22 + 3, 110, 72}}},
        {42, 12, {{22 + 4, 440, 58}, {22 + 2, 455, 58}, {22 + 1, 110, 72}, {22 + 2, 127, 72}}},
        {0, -5, {{22, 440, 58}, {22, 110, 72}}},
    };
    for (const Case& c : cases) {
        setWord(200, c.coins);
        setWord(201, c.lives);
        hud->RenderBonus();
        hud->RenderLifes();
        std::vector<Drawn> digits;
        for (const Drawn& d : drawn())
            if (d.frame >= 22 && d.frame <= 31)
                digits.push_back(d);
        EXPECT_EQ(c.digits, digits) << c.coins << " coins, " << c.lives << " lives";
    }
}

TEST_F(HudTest, AHundredCoinsMakeALifeCappedAtNinetyNine)
{
    // With 99 lives already there the coins are still spent and the extra-life flags still go up,
    // but the count stays at 99.
    setWord(200, 100);
    setWord(201, 99);
    hud->RenderBonus();
    EXPECT_EQ(0, word(200));
    EXPECT_EQ(99, word(201));
    EXPECT_TRUE(hud->m_bExtraLife);
    EXPECT_TRUE(hud->m_bLivesGrow);

    // 11 lives become 12: the old count grows in for a second, then the new one shows.
    setWord(200, 105);
    setWord(201, 11);
    hud->RenderBonus();
    // Coins beyond the hundred are kept: 105 - 100 = 5.
    EXPECT_EQ(5, word(200));
    EXPECT_EQ(12, word(201));
    // Throws away what RenderBonus drew, so the lists below hold the digits of the lives alone.
    drawn();
    play->m_nFrameTime = 100;
    std::vector<Drawn> lives;
    for (int i = 0; i < 11; ++i) {
        hud->RenderLifes();
        lives.clear();
        for (const Drawn& d : drawn())
            if (d.y == 72 && d.frame >= 22)
                lives.push_back(d);
        // At 100 ms a frame the second is about ten draws long. Draws 0 to 8 must show the old 11,
        // frames 23 and 23; draw 9, at the turn, is left open; draw 10 is checked after the loop
        // and must show 12.
        if (i < 9) {
            EXPECT_EQ((std::vector<Drawn>{{23, 110, 72}, {23, 127, 72}}), lives) << i;
        }
    }
    EXPECT_FALSE(hud->m_bLivesGrow);
    EXPECT_EQ((std::vector<Drawn>{{23, 110, 72}, {24, 127, 72}}), lives);
}

TEST_F(HudTest, LettersShowForFortyFiveFrames)
{
    // Letters 0 and 2 are collected and letter 1 is not. The collected ones appear as frames 12
    // and 14, the other as frame 16, so all three places are filled either way.
    hud->m_bLetter[0] = true;
    hud->m_bLetter[2] = true;
    hud->SetLetterActive(true);
    hud->RenderLetter();
    EXPECT_EQ((std::vector<Drawn>{{12, 190, 63}, {16, 230, 63}, {14, 270, 63}}), drawn());
    // Together with the render above this makes 45 draws, after which the row must have switched
    // itself off.
    for (int i = 1; i < 45; ++i)
        hud->RenderLetter();
    EXPECT_FALSE(hud->m_bLettersShown);
    hud->Reset();
    EXPECT_FALSE(hud->m_bLetter[0] || hud->m_bLetter[2]);
}

TEST_F(HudTest, HintTypesPickTheirStringsAndForms)
{
    struct Case {
        int type;
        int string;
        bool panel;
        bool textOut;
    };
    const Case cases[] = {
        {6, 0x101E, true, false},  {16, 0x102F, true, false}, {39, 0x1036, true, false},
        {41, 0x1022, false, true}, {44, 0x1020, false, true}, {40, -1, false, false},
        {5, -1, false, false},     {45, -1, false, false},
    };
    for (const Case& c : cases) {
        // Both flags are cleared by hand so that each case shows what its own call raised. The
        // string is not cleared: type 40 comes after type 44, so its -1 proves that the call
        // writes -1 for a type without a text.
        hud->m_bHintActive = false;
        hud->m_bTextOutActive = false;
        hud->SetTextOutActive(true, c.type, 1, 2, 0);
        EXPECT_EQ(c.string, hud->m_nHintString) << c.type;
        EXPECT_EQ(c.panel, hud->m_bHintActive) << c.type;
        EXPECT_EQ(c.textOut, hud->m_bTextOutActive) << c.type;
    }
    hud->SetTextOutActive(true, -1, 0, 0, 0);
    EXPECT_FALSE(hud->m_bTextOutActive);
}

TEST_F(HudTest, APanelHintLastsSixtyTwoFramesAndChains)
{
    hud->SetTextOutActive(true, 16, -1, -1, 0);
    EXPECT_EQ(23, hud->m_pHintPanel->m_nAnim); // few lines: the short panel
    int frames = 0;
    // The loop watches the type rather than the active flag, because the follow-up hint keeps the
    // flag set. The limit of 200 ends the loop if the hint does not.
    while (hud->m_nHintType == 16 && frames < 200) {
        hud->RenderHintAnim();
        ++frames;
        // Still active at frame 61 and gone after 62, which pins the length from both sides.
        if (frames == 61) {
            ASSERT_TRUE(hud->m_bHintActive);
        }
    }
    EXPECT_EQ(62, frames);
    // The end of hint 16 raises hint 37 at once.
    EXPECT_TRUE(hud->m_bHintActive);
    EXPECT_EQ(37, hud->m_nHintType);
    EXPECT_EQ(0x1023, hud->m_nHintString);

    hud->SetTextOutActive(true, 6, -1, -1, 0);
    // Ending the hint early also reports it to the object manager as acknowledged. CheckGiftEat,
    // tested further down, starts from that flag.
    hud->StopRenderHintAnim();
    EXPECT_FALSE(hud->m_bHintActive);
    EXPECT_EQ(1, objects()->m_bHintAcknowledged);
}

TEST_F(HudTest, ChallengeVerdictAtTheTarget)
{
    // Level script 7 marks the level object's variable 0.
    std::vector<fixtures::LevelScript> scripts(8);
    for (int i = 0; i < 8; ++i)
        scripts[(size_t)i].id = i;
    // The script's position matches its id and the 7 given to SetOgreGameActive below, so a won
    // challenge runs this line and sets variable 0 to 1. That makes the win visible from outside
    // the HUD.
    scripts[7].lines = {fixtures::ScriptLine::set(7, 0, 0, 1)};
    const fixtures::Bytes level = fixtures::LevelWriter().application({}).scripts(scripts).bytes();
    ASSERT_TRUE(objects()->LoadFromMemory(level.data(), level.size(), "Design.lev"));
    // The hero stands dizzy through the challenge.
    hero.dizzyNode = new zoz::scene::CEmptySceneNode(-1);
    hero.dizzyNode->setVisible(true);
    // The order matters: the level is loaded once, so variable 0 must still be 0 after the losing
    // score of 149 and becomes 1 with 150. The other way round the losing case would find it
    // already set.
    for (int score : {149, 150}) {
        hud->SetOgreGameActive(7);
        // With frames of 1000 ms each Update counts as one second.
        play->m_nFrameTime = 1000;
        play->m_bReadyGoFinished = false;
        // Six seconds of intro, then the ready-go; the countdown starts when it finishes.
        for (int i = 0; i < 7; ++i) {
            hud->Update();
            hud->RenderOgreGame();
        }
        EXPECT_TRUE(play->m_bReadyGo);
        EXPECT_FALSE(hud->m_bOgreCountdown);
        // The test plays the part of the ready-go animation here; until this flag is set the
        // countdown must not have started.
        play->m_bReadyGoFinished = true;
        hud->RenderOgreGame();
        EXPECT_TRUE(hud->m_bOgreCountdown);
        EXPECT_EQ(1, play->m_bChallengeRunning);
        EXPECT_EQ(100, hud->m_nOgreSeconds);
        hud->m_nOgreScore = score;
        // The display starts at 100 but the count runs down from 99, so the first update already
        // shows 98. After 99 updates it shows 0 and the challenge is still on.
        for (int k = 1; k <= 99; ++k) {
            hud->Update();
            ASSERT_EQ(99 - k, hud->m_nOgreSeconds);
            ASSERT_TRUE(hud->m_bOgreActive);
        }
        hud->Update(); // 99 - 100 turns negative: the verdict
        EXPECT_EQ(0, play->m_bChallengeRunning);
        // A score equal to the target wins: the challenge ends, script 7 has run and the dizzy
        // mark is hidden. One point less starts it over, with 100 seconds, score 0 and the untimed
        // text-out 44, while the hero stays dizzy.
        if (score == 150) {
            EXPECT_FALSE(hud->m_bOgreActive);
            EXPECT_EQ(1, objects()->m_pApplication->GetMyProperty(0));
            EXPECT_FALSE(hero.dizzyNode->isVisible());
        } else {
            EXPECT_TRUE(hud->m_bOgreActive);
            EXPECT_EQ(100, hud->m_nOgreSeconds);
            EXPECT_EQ(0, hud->m_nOgreScore);
            EXPECT_TRUE(hud->m_bTextOutActive);
            EXPECT_FALSE(hud->m_bTextOutTimed);
            EXPECT_EQ(44, hud->m_nHintType);
            EXPECT_EQ(0, objects()->m_pApplication->GetMyProperty(0));
            EXPECT_TRUE(hero.dizzyNode->isVisible());
        }
    }
    // Releases the test's reference from new and clears the hero's pointer, so that closing the
    // game does not meet a stale node.
    hero.dizzyNode->drop();
    hero.dizzyNode = nullptr;
}

TEST_F(HudTest, ChallengeDisplayDrawsSecondsScoreAndTarget)
{
    hud->SetOgreGameActive(1);
    hud->m_nOgreScore = 25;
    drawn();
    hud->RenderOgreGame();
    // These digits are frames 94 + d, unlike the row of the lives: 25 is drawn as 96 and 99. Frame
    // 138 is the slash before the target. The order in the list is the drawing order.
    const std::vector<Drawn> expected = {
        {39, 200, 90},                                // HUD2 frame
        {95, 237, 45}, {94, 252, 45}, {94, 271, 45},  // 100 seconds
        {96, 364, 45}, {99, 383, 45},                 // score 25
        {138, 402, 45}, {95, 415, 45}, {99, 432, 45}, {94, 450, 45}, // / 150
    };
    EXPECT_EQ(expected, drawn());
}

TEST_F(HudTest, PauseCornerAndHintDismissUnderTouches)
{
    CMouseEventManager* touches = game->m_pMouseEventManager;
    struct Case {
        bool keyTextOut;
        bool released;
    };
    // Without a key text-out the lift asks for the pause and the corner is drawn. With text-out 43
    // the press is still taken, but the corner is hidden and the lift asks for nothing.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        // The pad keeps its flags until it is cleared, so the release of the first case would
        // otherwise be found in the second.
        game->m_pTouchPad->Clear();
        hud->m_bTextOutActive = c.keyTextOut;
        hud->m_nHintType = c.keyTextOut ? 43 : 0;
        touches->PadTouchEvent(20, 20, finger(1));
        hud->UpdatePadEvent();
        // Events stay queued until they are cleared. Without this the next update would read the
        // press again together with the lift.
        touches->Clear();
        EXPECT_EQ(1, game->m_pTouchPad->IsPadTouched(16));
        EXPECT_TRUE(hud->m_bHeld[HUD::CONTROL_PAUSE]);
        hud->Render(); // a key's text-out hides the rest of the HUD
        bool corner = false;
        for (const Drawn& d : drawn())
            corner = corner || (d == Drawn{47, 10, 15});
        EXPECT_EQ(!c.keyTextOut, corner);
        touches->PadUntouchEvent(20, 20, finger(1));
        hud->UpdatePadEvent();
        touches->Clear();
        EXPECT_EQ(c.released ? 1 : 0, game->m_pTouchPad->IsPadUnTouched(16)) << c.keyTextOut;
        EXPECT_FALSE(hud->m_bHeld[HUD::CONTROL_PAUSE]);
    }

    // The pause button is drawn held or not.
    hud->m_bTextOutActive = false;
    hud->m_bHeld[HUD::CONTROL_PAUSE] = true;
    hud->Render();
    bool held = false;
    for (const Drawn& d : drawn())
        held = held || (d == Drawn{47, 10, 15});
    EXPECT_TRUE(held);
    hud->m_bHeld[HUD::CONTROL_PAUSE] = false;

    // A touch in the top right ends a hint once its text shows.
    hud->SetTextOutActive(true, 7, -1, -1, 0);
    touches->PadTouchEvent(400, 50, finger(2));
    hud->UpdatePadEvent();
    EXPECT_TRUE(hud->m_bHintActive); // still opening
    hud->m_bHintTextShown = true;
    // The touch is still in the queue, so the same press is read a second time. What differs is
    // the flag set above, which shows that a hint can be dismissed once its text is up and not
    // while it opens.
    hud->UpdatePadEvent();
    touches->Clear();
    EXPECT_FALSE(hud->m_bHintActive);
}

TEST_F(HudTest, APauseFingerLiftedWhileTheHudReadsNoTouchesIsDrawnUpAfterAndAsksForNoPause)
{
    CMouseEventManager* touches = game->m_pMouseEventManager;
    // The two iris covers write to this object, so it has to exist before covers() is called in
    // the loop.
    game->m_pBlackScreen = GAME_NEW CBlackScreen(game.get());
    // Answers 1 when just the pressed frame 47 is drawn, 0 when just frame 46 is, and -1 for both
    // or neither, so a button that is not drawn at all does not pass as released.
    auto drawnHeld = [&] {
        hud->Render();
        bool held = false, up = false;
        for (const Drawn& d : drawn()) {
            held = held || d == Drawn{47, 10, 15};
            up = up || d == Drawn{46, 10, 15};
        }
        return held && !up ? 1 : (up && !held ? 0 : -1);
    };
    for (const Cover& c : covers()) {
        touches->PadTouchEvent(20, 20, finger(1));
        hud->UpdatePadEvent();
        touches->Clear();
        ASSERT_EQ(1, drawnHeld()) << c.name << ": the pause button is not drawn pressed";
        // The controls go away with the finger held; it is lifted before
        // they come back.
        c.cover(true);
        // One update runs under the cover before the lift, so the HUD has met the cover while the
        // finger was still down.
        hud->UpdatePadEvent();
        touches->PadUntouchEvent(20, 20, finger(1));
        hud->UpdatePadEvent();
        EXPECT_EQ(0, game->m_pTouchPad->IsPadUnTouched(16)) << c.name << ": a pause asked for under it";
        touches->Clear();
        game->m_pTouchPad->Clear();
        hud->UpdatePadEvent();
        c.cover(false);
        // The first update after the cover has gone carries no events: the button must come up
        // without help from a new touch.
        hud->UpdatePadEvent();
        EXPECT_FALSE(hud->m_bHeld[HUD::CONTROL_PAUSE]) << c.name;
        EXPECT_EQ(0, drawnHeld()) << c.name << ": the pause button is drawn pressed after it";
        EXPECT_EQ(0, game->m_pTouchPad->IsPadUnTouched(16)) << c.name;
        // A new tap presses and lets go of the button, asking for the pause.
        touches->PadTouchEvent(20, 20, finger(2));
        // Press and lift are queued together, so this also covers a tap that begins and ends
        // within one frame.
        touches->PadUntouchEvent(20, 20, finger(2));
        hud->UpdatePadEvent();
        touches->Clear();
        EXPECT_EQ(1, game->m_pTouchPad->IsPadUnTouched(16)) << c.name;
        EXPECT_EQ(0, drawnHeld()) << c.name;
        game->m_pTouchPad->Clear();
    }
}

// The HUD's held buttons beside the pause button: the music toggle and the
// open panel's four, with the real sound manager listening for the confirm
// sound they ask for.
class HudButtons : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The sound file goes into a temporary directory that becomes the working directory. The
        // old one is kept so that TearDown can leave the directory before deleting it.
        oldCwd = std::filesystem::current_path();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/thorsk_hudbuttons_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        std::filesystem::current_path(dir);
        testsupport::SoundProbe::reset();
        // The file is put in place before the manager starts, since Asked() can report the confirm
        // sound only if it can really play.
        testsupport::SoundProbe::writeSound(SOUND_FILE_NAMES[kConfirm]);
        sound.reset(new CPellixManager);
        sound->m_bSoundEnabled = true;
        sound->Init();
        // Asked() listens to this object, while other code reaches the manager through the static
        // accessor. Both have to be the same one.
        ASSERT_EQ(sound.get(), CPellixManager::GetPellix());
        game->m_bMusicButtons = 1;
        game->m_pBlackScreen = GAME_NEW CBlackScreen(game.get());
    }
    void TearDown() override
    {
        // Leaves a playlist menu that a test may have opened while the sound manager still exists.
        // After that the manager goes before the engine, and the directory is removed when nothing
        // uses it any more.
        play->EnterGameMenu(-1, 0);
        sound.reset();
        pellix::PellixIphone::DestroyPellixEngine();
        std::filesystem::current_path(oldCwd);
        std::filesystem::remove_all(dir);
        HudTest::TearDown();
    }

    // Describes a button by where to touch it and by the sprite that tells its state. Tests pick
    // entries by their index, so the order in buttons() matters: 0 pause, 1 toggle, 2 to 5 the
    // panel.
    struct Button {
        const char* name;
        int control;
        int x, y;          // a point of its touch rectangle
        bool panel;        // one of the open panel's buttons
        Drawn held, up;    // its frame while held and while up
    };
    static std::vector<Button> buttons()
    {
        // The four panel buttons share frame 88 at (0, 88) as their up state, because the panel is
        // drawn as one sprite; holding a button replaces it with that button's own frame, 89 to
        // 92.
        return {
            {"the pause button", HUD::CONTROL_PAUSE, 20, 20, false, {47, 10, 15}, {46, 10, 15}},
            {"the music toggle", HUD::CONTROL_MUSIC, 20, 70, false, {87, 10, 88}, {86, 10, 88}},
            {"previous", HUD::CONTROL_PREVIOUS, 70, 80, true, {92, 0, 88}, {88, 0, 88}},
            {"play/pause", HUD::CONTROL_PLAY, 110, 80, true, {91, 0, 88}, {88, 0, 88}},
            {"next", HUD::CONTROL_NEXT, 145, 80, true, {90, 0, 88}, {88, 0, 88}},
            {"playlist", HUD::CONTROL_PLAYLIST, 190, 80, true, {89, 0, 88}, {88, 0, 88}},
        };
    }

    /// The panel closed or open and still, no action taken for a second,
    /// the stage playing, nothing heard.
    void Reset(bool panelOpen)
    {
        // Takes down a playlist menu left by an earlier round; Asked() would otherwise report it
        // again.
        play->EnterGameMenu(-1, 0);
        play->m_bLevelPause = false;
        hud->m_bMusicOpen = panelOpen;
        hud->m_bMusicOpening = hud->m_bMusicClosing = false;
        hud->m_bIpodPlaying = false;
        // Sets the last action to exactly one second ago, well past the 300 ms debounce. From
        // 100000 the action time becomes 101000 and the clock 102000. Asked() relies on this gap,
        // so the clock must stand still between the two calls.
        s_now += 1000;
        hud->m_nMusicActionTime = s_now;
        s_now += 1000;
        // The sound from the round before may still be playing and would count as a new request.
        sound->StopSound(kConfirm, true, 0.0f);
        game->m_pTouchPad->Clear();
    }
    /// What a button's lift asks for: the pause, the panel opening or
    /// closing, a song change or the playlist menu, the confirm sound.
    std::string Asked()
    {
        std::string asked;
        if (game->m_pTouchPad->IsPadUnTouched(16))
            asked += " the pause;";
        if (hud->m_bMusicOpening || hud->m_bMusicClosing)
            asked += " the panel moving;";
        // An accepted song button stamps the action time with the current clock, so any value
        // other than the one Reset wrote means a change. The playing flag adds the play button's
        // own effect.
        if (hud->m_nMusicActionTime != s_now - 1000 || hud->m_bIpodPlaying)
            asked += " a song change;";
        if (play->m_pMenu)
            asked += " the playlist;";
        if (sound->IsSoundPlaying(kConfirm))
            asked += " the confirm sound;";
        return asked;
    }
    /// 1 when the button is drawn held, 0 when drawn up, -1 otherwise.
    int DrawnHeld(const Button& b)
    {
        // Renders once and looks for the two frames at their exact places. Held and up together
        // give -1 just as neither does, so both kinds of wrong drawing fail a check for 0 or 1.
        hud->Render();
        bool held = false, up = false;
        for (const Drawn& d : drawn()) {
            held = held || d == b.held;
            up = up || d == b.up;
        }
        return held && !up ? 1 : (up && !held ? 0 : -1);
    }
    /// One frame of the HUD over these touches.
    void Frame(const std::function<void()>& touch = [] {})
    {
        // The events are queued first, read once by the HUD and then dropped, so each event is
        // seen by a single update. Called without an argument it is a frame in which nothing was
        // touched.
        touch();
        hud->UpdatePadEvent();
        game->m_pMouseEventManager->Clear();
    }
    void Down(int x, int y, int n) { game->m_pMouseEventManager->PadTouchEvent(x, y, finger(n)); }
    void Up(int x, int y, int n) { game->m_pMouseEventManager->PadUntouchEvent(x, y, finger(n)); }

    /// After the button's finger went: it is let go, drawn up, has asked
    /// for nothing; its touch, handed to a later finger that lands and lifts
    /// elsewhere, asks for nothing; and a new tap presses it and asks for
    /// what it asks. A lift the HUD never heard of leaves the button held
    /// until its touch comes back.
    void ExpectLetGoAndTappedAnew(const Button& b, const std::string& what, bool liftHeard = true)
    {
        // Checks the three signs of a released button together: the held flag, the sprite and that
        // nothing was asked for. It runs after each step, so a late action is caught at the step
        // that caused it.
        auto expectLetGo = [&](const char* when) {
            EXPECT_FALSE(hud->m_bHeld[b.control]) << what << when;
            EXPECT_EQ(0, DrawnHeld(b)) << what << when << ": drawn held";
            EXPECT_EQ("", Asked()) << what << when;
        };
        // When the lift was not heard, the button rightly still counts as held, so the first check
        // is left out and release is expected when the same touch lands again.
        if (liftHeard)
            expectLetGo("");
        // Finger 1 is the identity that pressed the button. It lands at (300, 250), away from
        // every button in the table, as if the system had given the old touch to a new finger.
        Frame([&] { Down(300, 250, 1); });
        expectLetGo(": the touch handed to a later finger");
        Frame([&] { Up(300, 250, 1); });
        expectLetGo(": the later finger lifted");
        // A second identity presses the button afresh, which proves that it still works and was
        // not just shut off.
        Frame([&] { Down(b.x, b.y, 2); });
        EXPECT_EQ(1, DrawnHeld(b)) << what << ": a new press is not drawn";
        Frame([&] { Up(b.x, b.y, 2); });
        EXPECT_NE("", Asked()) << what << ": a new tap asks for nothing";
        EXPECT_FALSE(hud->m_bHeld[b.control]) << what << ": held after a new tap";
    }

    // The index of the confirm sound, used both for the file name and for the manager's calls.
    static constexpr int kConfirm = 288;
    std::unique_ptr<CPellixManager> sound;
    std::filesystem::path oldCwd, dir;
};

TEST_F(HudButtons, EveryButtonLiftedWhileTheHudReadsNoTouchesIsLetGoAndAsksForNothing)
{
    // Runs six buttons through five covers, thirty rounds in all, each starting from Reset.
    for (const Button& b : buttons()) {
        for (const Cover& c : covers()) {
            const std::string what = std::string(b.name) + ", " + c.name;
            Reset(b.panel);
            Frame([&] { Down(b.x, b.y, 1); });
            ASSERT_EQ(1, DrawnHeld(b)) << what << ": not drawn held";
            // The controls go away with the finger held; it is lifted
            // before they come back.
            c.cover(true);
            // The finger is held for one frame under the cover, lifted in the next, and a quiet
            // frame follows. The cover then goes, and one more frame lets the HUD settle before
            // anything is checked.
            Frame();
            Frame([&] { Up(b.x, b.y, 1); });
            Frame();
            c.cover(false);
            Frame();
            ExpectLetGoAndTappedAnew(b, what);
        }
    }
}

TEST_F(HudButtons, EveryButtonWhoseLiftItDoesNotReadIsLetGoAndAsksForNothing)
{
    // Describes how the lift gets past the button. The run step starts with finger 1 on the button
    // and ends when the finger is gone; liftHeard tells the common check whether to expect an
    // immediate release.
    struct Way {
        const char* name;
        bool panelButtonsOnly;
        std::function<void(const Button&)> run;
        bool liftHeard = true;
    } ways[] = {
        {"the panel closed by the toggle under it, then lifted", true,
         [&](const Button& b) {
             // Finger 3 taps the toggle in one frame while finger 1 keeps holding the panel
             // button, so the panel closes under a held button.
             Frame([&] {
                 Down(20, 70, 3);
                 Up(20, 70, 3);
             });
             // The toggle's own confirm sound is silenced, or the final check would blame it on
             // the panel button.
             sound->StopSound(kConfirm, true, 0.0f);
             // Runs the closing animation to its end; the limit of 200 updates guards against one
             // that does not stop.
             for (int i = 0; i < 200 && hud->m_bMusicClosing; ++i)
                 hud->Update();
             ASSERT_FALSE(hud->m_bMusicOpen);
             Frame([&] { Up(b.x, b.y, 1); });
             Frame();
             // Opened again to be seen.
             hud->m_bMusicOpen = true;
         }},
        {"lifted in the frame another panel button acts", true,
         [&](const Button& b) {
             // Takes next as the partner of previous, and previous for the other three, so the
             // second button always differs from the one under test.
             const Button other = b.control == HUD::CONTROL_PREVIOUS ? buttons()[4] : buttons()[2];
             Frame([&] { Down(other.x, other.y, 3); });
             Frame([&] {
                 Up(b.x, b.y, 1);
                 Up(other.x, other.y, 3);
             });
             // Makes sure that something acted in this frame; otherwise the way would test
             // nothing. The Reset after it wipes that request so the common checks start from
             // none.
             ASSERT_NE("", Asked()) << "the other button did not act";
             Reset(true);
         }},
        {"its lift never heard (the finger lifted while the online interface was up)", false,
         [&](const Button&) {
             // No lift is queued at all: to the HUD the finger simply stays where it was.
             Frame();
             Frame();
         },
         false},
    };
    for (const Button& b : buttons()) {
        for (const Way& w : ways) {
            // The pause button and the toggle are not part of the panel, so they go through the
            // last way alone.
            if (w.panelButtonsOnly && !b.panel)
                continue;
            const std::string what = std::string(b.name) + ", " + w.name;
            Reset(b.panel);
            Frame([&] { Down(b.x, b.y, 1); });
            ASSERT_EQ(1, DrawnHeld(b)) << what << ": not drawn held";
            // An ASSERT inside the lambda leaves just the lambda. This wrapper carries the failure
            // on, so the test stops instead of checking a half-made state.
            ASSERT_NO_FATAL_FAILURE(w.run(b)) << what;
            ExpectLetGoAndTappedAnew(b, what, w.liftHeard);
        }
    }
}

// A fast mouse fills a frame's queue with moves of another finger: the
// button's lift in that frame is still heard, the button acts and is drawn up.
TEST_F(HudButtons, EveryButtonLiftedInAFrameFullOfMovesActsAndIsLetGo)
{
    for (const Button& b : buttons()) {
        // Three loads of increasing size, each queued before the lift, so a queue that drops late
        // events when it is full would lose the lift.
        for (int moves : {15, 33, 60}) {
            const std::string what = std::string(b.name) + ", " + std::to_string(moves) + " moves";
            Reset(b.panel);
            Frame([&] { Down(b.x, b.y, 1); });
            ASSERT_EQ(1, DrawnHeld(b)) << what << ": not drawn held";
            Frame([&] {
                // The position changes a little from move to move, and finger 3 keeps clear of the
                // button's own touch.
                for (int i = 0; i < moves; ++i)
                    game->m_pMouseEventManager->PadMoveEvent(400, 200 + i % 3, finger(3));
                Up(b.x, b.y, 1);
            });
            EXPECT_NE("", Asked()) << what << ": the lift asks for nothing";
            EXPECT_FALSE(hud->m_bHeld[b.control]) << what;
            // Compared with 1 and not with 0, because the action itself may change the picture:
            // the playlist button, for example, closes the panel, so its up frame need not be
            // there.
            EXPECT_NE(1, DrawnHeld(b)) << what << ": drawn held";
        }
    }
}

// Of two panel buttons lifted in one frame only the first acts: the other
// is let go and asks for nothing, here the playlist menu and the panel
// closing that the playlist button would ask for.
TEST_F(HudButtons, OfTwoPanelButtonsLiftedInOneFrameOnlyTheFirstActs)
{
    // Kept in a variable because the references below point into it; a temporary would be gone
    // after its statement.
    const std::vector<Button> all = buttons();
    const Button& playlist = all[5];
    for (size_t first : {2, 3, 4}) {
        const Button& b = all[first];
        // Both queue orders must have the same winner, so the choice cannot come from which lift
        // was queued first.
        for (bool playlistLiftedFirst : {false, true}) {
            const std::string what = std::string(b.name) + (playlistLiftedFirst ? ", the playlist's lift queued first" : "");
            Reset(true);
            Frame([&] {
                Down(b.x, b.y, 1);
                Down(playlist.x, playlist.y, 2);
            });
            ASSERT_TRUE(hud->m_bHeld[b.control] && hud->m_bHeld[playlist.control]) << what;
            Frame([&] {
                if (playlistLiftedFirst)
                    Up(playlist.x, playlist.y, 2);
                Up(b.x, b.y, 1);
                if (!playlistLiftedFirst)
                    Up(playlist.x, playlist.y, 2);
            });
            // The action time equals the current clock if the song button acted; Reset had left it
            // 1000 ms behind.
            EXPECT_EQ(s_now, hud->m_nMusicActionTime) << what << ": the first did not act";
            EXPECT_EQ(nullptr, play->m_pMenu) << what << ": the playlist opened as well";
            EXPECT_FALSE(hud->m_bMusicClosing) << what << ": the panel closes";
            EXPECT_FALSE(hud->m_bHeld[b.control]) << what;
            EXPECT_FALSE(hud->m_bHeld[playlist.control]) << what;
            // Nothing is left to act on a later frame.
            Frame();
            EXPECT_EQ(nullptr, play->m_pMenu) << what << ": the playlist opened a frame later";
        }
    }
}

TEST_F(HudButtons, TheDeveloperKeyLiftedWhileTheHudReadsNoTouchesIsReleased)
{
    // The touch at (200, 30) works as key 14 while this is set.
    game->m_bCheatOpened = 1;
    CPad* keys = game->m_pPad;
    struct Way {
        const char* name;
        std::function<void()> lift;
    } ways[] = {
        {"under a cinematic",
         [&] {
             // The lift arrives while the cinematic runs, and no frame follows it, so the key has
             // to be released during the cinematic itself.
             ai->m_pCinematicManager->m_bRunning = true;
             Frame([&] { Up(200, 30, 1); });
             ai->m_pCinematicManager->m_bRunning = false;
         }},
        {"in a frame full of moves of another finger",
         [&] {
             Frame([&] {
                 // Twice the queue's capacity in moves comes before the lift, so the lift cannot
                 // simply find a free place.
                 for (int i = 0; i < 2 * CMouseEventManager::MAX_EVENTS; ++i)
                     game->m_pMouseEventManager->PadMoveEvent(400, 200, finger(3));
                 Up(200, 30, 1);
             });
         }},
        {"its lift never heard (the finger lifted while the online interface was up), the touch handed to a "
         "later finger",
         [&] {
             // The key stays down through the first frame. What releases it is the same touch
             // landing at (300, 250), outside the key.
             Frame();
             Frame([&] { Down(300, 250, 1); });
         }},
    };
    for (const Way& w : ways) {
        Frame([&] { Down(200, 30, 1); });
        ASSERT_TRUE(keys->IsKeyHold(14)) << w.name;
        w.lift();
        EXPECT_FALSE(keys->IsKeyHold(14)) << w.name;
        // The remembered touch has to go with the key, or a later event of that finger could still
        // be taken for the key's.
        EXPECT_EQ(nullptr, hud->m_pKey14Touch) << w.name;
        // Ends the touch that one of the ways left on the screen, so the next way can press with
        // finger 1 again.
        Frame([&] { Up(300, 250, 1); });
    }
}

TEST_F(HudTest, MusicPanelButtonsAreDebounced)
{
    game->m_bMusicButtons = 1;
    hud->m_bMusicOpen = true;
    CMouseEventManager* touches = game->m_pMouseEventManager;
    // Press and lift go into separate frames, and each tap has its own finger, so nothing but the
    // time between taps can make the HUD drop one.
    auto tap = [&](int x, int y, int n) {
        touches->PadTouchEvent(x, y, finger(n));
        hud->UpdatePadEvent();
        touches->Clear();
        touches->PadUntouchEvent(x, y, finger(n));
        hud->UpdatePadEvent();
        touches->Clear();
    };
    hud->m_bIpodPlaying = false;
    tap(110, 80, 3); // play/pause
    EXPECT_TRUE(hud->m_bIpodPlaying);
    s_now += 200;
    tap(110, 80, 4); // within 300 ms: dropped
    EXPECT_TRUE(hud->m_bIpodPlaying);
    // This is 600 ms after the accepted tap and 400 ms after the dropped one, past the limit
    // counted from either. The flag going back to false shows that the tap was taken.
    s_now += 400;
    tap(110, 80, 5);
    EXPECT_FALSE(hud->m_bIpodPlaying);
}

TEST_F(HudTest, DeveloperTapsToggleKey22)
{
    game->m_bCheatOpened = 1;
    CMouseEventManager* touches = game->m_pMouseEventManager;
    // Each tap is a new finger 500 ms after the last. The sixth turns the key on and the seventh
    // turns it off again, so the flag is true in one round of the seven.
    for (int i = 1; i <= 7; ++i) {
        s_now += 500;
        touches->PadTouchEvent(50, 50, finger(10 + i));
        hud->UpdatePadEvent();
        touches->Clear();
        EXPECT_EQ(i == 6, hud->m_bKey22) << i;
    }
}

TEST_F(HudTest, FadeAlphasFollowTheClock)
{
    struct Case {
        int mode, duration, t;
        int alpha; // -1: nothing drawn
        bool activeAfter;
    };
    // For a duration of 500, mode 0 stays black up to 500 ms and then fades until 1500: at 1000
    // the alpha is 255 * 500 / 1000 = 127. The mode 2 values fit one straight fade over 1500 ms:
    // at 750 it is 255 * 750 / 1500 = 127. Mode 5 draws nothing and stays on.
    const Case cases[] = {
        {0, 500, 0, 255, true},    {0, 500, 500, 255, true},  {0, 500, 1000, 127, true},
        {0, 500, 1499, 0, true},   {0, 500, 1500, 0, false},  {1, 500, 1000, 127, true},
        {2, 500, 750, 127, true},  {2, 500, 1500, 0, true},   {2, 500, 1501, -1, false},
        {3, 500, 750, 127, true},  {5, 500, 10, -1, true},
    };
    for (const Case& c : cases) {
        // The clock is not reset between cases, so times are counted from where the last case left
        // it.
        const unsigned start = s_now;
        hud->SetBlackScreenActive(c.duration, c.mode);
        s_now = start + c.t;
        drawn();
        hud->RenderBlackScreen();
        int alpha = -1;
        // Sprites are passed over: the fade is the draw marked as a rectangle, and the last one
        // found supplies the alpha.
        for (const Draw& d : scope.driver->draws)
            if (d.rect)
                alpha = d.color.getAlpha();
        scope.driver->draws.clear();
        EXPECT_EQ(c.alpha, alpha) << c.mode << " at " << c.t;
        EXPECT_EQ(c.activeAfter, hud->m_bFadeActive) << c.mode << " at " << c.t;
        // Some cases leave the fade running; it is switched off so that the next case starts
        // clean.
        hud->m_bFadeActive = false;
    }
}

TEST_F(HudTest, NothingWithoutAHero)
{
    actors.m_pHero = nullptr;
    // Turned on against the fixture's default, because a hidden counter would stay at 0 frames for
    // a different reason.
    hud->m_bCoinCounterVisible = true;
    hud->Update();
    hud->Render();
    EXPECT_EQ(0, hud->m_nCoinCounterFrames);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(HudTest, InteractionButtonReportsTheGestureToTheReactor)
{
    struct Case {
        int x0, y0, x1, y1;
        int outcome;
    };
    // A type-2 stroke around the point (100, 100) runs from (130, 95) to (297, 257).
    const Case cases[] = {{130, 95, 297, 257, 0}, {297, 95, 130, 257, 1}};
    CMouseEventManager* touches = game->m_pMouseEventManager;
    for (const Case& c : cases) {
        CActor_QTEReactor reactor;
        reactor.m_nTracerType = 2;
        reactor.m_nScreenX = 100;
        reactor.m_nScreenY = 100;
        reactor.m_bAwaiting = true;
        hud->StartInteractionButton(&reactor);
        ASSERT_NE(nullptr, hud->m_pTracerManager);
        touches->PadTouchEvent(c.x0, c.y0, finger(20));
        hud->DrawInteractionButton();
        touches->Clear();
        // Both strokes pass through the same midpoint, (213, 176) after the integer division, so
        // what tells them apart is where they start and end.
        touches->PadMoveEvent((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, finger(20));
        hud->DrawInteractionButton();
        touches->Clear();
        // No verdict may come while the finger is down; it takes the lift.
        EXPECT_EQ(-1, reactor.m_nOutcome);
        touches->PadUntouchEvent(c.x1, c.y1, finger(20));
        hud->DrawInteractionButton();
        touches->Clear();
        // The verdict may take a few more draws to arrive, so up to three are allowed, without any
        // further touches.
        for (int i = 0; i < 3 && reactor.m_nOutcome == -1; ++i)
            hud->DrawInteractionButton();
        EXPECT_EQ(c.outcome, reactor.m_nOutcome) << c.x0;
        EXPECT_FALSE(reactor.m_bAwaiting) << "the reactor took its outcome at once " << c.x0;
        // The reactor has its outcome: the tracer finishes its animation, then lets it go.
        for (int i = 0; i < 100 && hud->m_pReactor; ++i)
            hud->DrawInteractionButton();
        // The reactor is a local of this loop, so the HUD has to drop its pointer before the round
        // ends.
        EXPECT_EQ(nullptr, hud->m_pReactor) << c.x0;
    }
}

TEST_F(HudTest, FlyTargetClosesInWithTheLockTime)
{
    // Only the flying hero with an aimed actor gets the mark.
    CActorBase aimed;
    struct Gate {
        int flyStage;
        CActorBase* target;
        bool drawn;
    };
    // The first two gates lack one condition each, the flight or the aimed actor; with both met
    // the mark appears.
    for (const Gate g : {Gate{0, &aimed, false}, Gate{1, nullptr, false}, Gate{1, &aimed, true}}) {
        hero.inFlyStage = g.flyStage;
        hero.attackTarget = g.target;
        hero.flyTarget[0] = 200;
        hero.flyTarget[1] = 100;
        hero.flyTargetTime = 0;
        hud->Render();
        bool mark = false;
        for (const Drawn& d : drawn())
            mark = mark || d == Drawn{36, 128, 174};
        EXPECT_EQ(g.drawn, mark) << g.flyStage;
    }
    hud->DrawFlyTarget();
    EXPECT_EQ((std::vector<Drawn>{{36, 128, 174}}), drawn()); // full size, not turned

    hero.flyTargetTime = 1000;
    // The frame counter picks the marker: frame 38 on count 0 and 37 on count 1. The marker is
    // drawn before the target, so it is entry 0 and the target entry 1.
    for (int frame : {0, 1}) {
        play->m_nFrameCount = frame;
        hud->DrawFlyTarget();
        const std::vector<Drawn> d = drawn();
        ASSERT_EQ(2u, d.size());
        EXPECT_EQ((frame ? Drawn{37, 128, 169} : Drawn{38, 128, 170}), d[0]); // the blinking marker
    }
    // Locked for more than 600 ms the target is drawn at 40 %.
    hud->DrawFlyTarget();
    // Reads the raw draws instead of drawn(), because the size on screen is what counts here: 37 *
    // 0.4 = 14.8 pixels, give or take one.
    ASSERT_EQ(2u, scope.driver->draws.size());
    const Box b = boxOf(scope.driver->draws[1]);
    EXPECT_NEAR(37 * 0.4f, std::abs(b.r - b.l), 1.0f);
    // The aimed actor is a local and dies with this test, while the hero is used again in
    // TearDown.
    hero.attackTarget = nullptr;
    hero.inFlyStage = 0;
}

TEST_F(HudTest, BalanceGaugeFollowsTheHerosSwing)
{
    // The bridge's entry turns the gauge on and asks for its zoom-in; a
    // ledge has no swing and no gauge.
    for (int kind : {1, 0}) {
        hero.balanceKind = kind;
        // Kind 0 is the bridge and kind 1 the ledge. The bridge is entered last on purpose: it
        // leaves the gauge and its zoom-in request switched on for the rest of the test.
        hero.SetState(HERO_STATE_BALANCE);
        EXPECT_EQ(kind == 0, hero.cursorEnabled) << kind;
        EXPECT_EQ(kind == 0, hero.cursorAnimRequest) << kind;
    }
    // The zoom-in plays once over its frames' 12 updates; the 13th starts
    // it over, and the HUD takes the request back.
    int updates = 0;
    // Each round draws first and updates after, so the zoom frames 22 or 23 must be seen in every
    // draw until the request is taken back.
    while (hero.cursorAnimRequest && updates < 50) {
        hud->Render();
        bool zoom = false;
        for (const Drawn& d : drawn())
            zoom = zoom || d.frame == 22 || d.frame == 23;
        ASSERT_TRUE(zoom) << updates;
        hud->Update();
        ++updates;
    }
    EXPECT_EQ(13, updates);

    // The needle turns by the swing against its target, mirrored when the
    // hero faces back along the beam.
    struct Needle {
        int value, target, forward;
        float angle;
    };
    // The angles fit 45 * value / |target|, cut to whole degrees: 45 * 4096 / 8192 = 22.5 gives
    // 22, and 45 * -8192 / 4096 gives -90. The sign of the target does not count, facing back
    // flips the result, and a target of 0 leaves the needle upright.
    const Needle needles[] = {
        {4096, 8192, 1, 22}, {4096, -8192, 1, 22}, {4096, 8192, 0, -22}, {-8192, 4096, 1, -90}, {3000, 0, 1, 0},
    };
    for (const Needle& n : needles) {
        hero.balanceValue = n.value;
        hero.balanceTarget = n.target;
        hero.balanceForward = n.forward;
        hud->Update();
        EXPECT_EQ(n.angle, hud->m_NeedleInfo.angle) << n.value << " " << n.target << " " << n.forward;
    }

    // Past 4096 either way an arrow shows the side to lean to: animation 6
    // (right) or 7 (left) of the hint sprite; inside, the still frame 14.
    struct Arrow {
        int value, forward, frame;
    };
    // The limit itself is still inside: 4096 keeps the still frame 14, while 5000 brings an arrow.
    // Facing back swaps animations 6 and 7 for the same swing.
    const Arrow arrows[] = {{5000, 1, 6}, {5000, 0, 7}, {-5000, 1, 7}, {-5000, 0, 6}, {4096, 1, 14}, {-100, 0, 14}};
    for (const Arrow& a : arrows) {
        hero.balanceValue = a.value;
        hero.balanceForward = a.forward;
        drawn();
        hud->RenderCursor();
        const std::vector<Drawn> d = drawn();
        ASSERT_FALSE(d.empty());
        EXPECT_EQ((Drawn{a.frame, 158, 100}), d[0]) << a.value << " " << a.forward;
    }

    // Render draws the gauge only in Balance (or the flying-balance mode)
    // while it is enabled and not suppressed.
    struct Gate {
        int state, flyBalance;
        bool enabled, suppressed, drawn;
    };
    // The first two rows show that either the state or the flying mode is enough. Each of the
    // others takes away one condition from a row that draws.
    const Gate gates[] = {
        {HERO_STATE_BALANCE, 0, true, false, true}, {HERO_STATE_WAIT, 1, true, false, true},
        {HERO_STATE_WAIT, 0, true, false, false},   {HERO_STATE_BALANCE, 0, false, false, false},
        {HERO_STATE_BALANCE, 0, true, true, false},
    };
    // A swing of 0 keeps the hint sprite on its still frame 14, which is the frame the loop looks
    // for as the sign of the gauge.
    hero.balanceValue = 0;
    for (const Gate& g : gates) {
        // The fields are written directly because SetState changes cursorEnabled on entering
        // Balance, as seen at the start of this test, and would spoil the row's own values.
        hero.state = g.state;
        hero.flyBalanceMode = g.flyBalance;
        hero.cursorEnabled = g.enabled;
        hero.cursorSuppressed = g.suppressed;
        drawn();
        hud->Render();
        bool gauge = false;
        for (const Drawn& d : drawn())
            gauge = gauge || d == Drawn{14, 158, 100};
        EXPECT_EQ(g.drawn, gauge) << g.state << " " << g.flyBalance << g.enabled << g.suppressed;
    }
    // Puts the hero back to waiting before the fixture closes the game.
    hero.state = HERO_STATE_WAIT;
    hero.flyBalanceMode = 0;
}

TEST_F(HudTest, RunSwitchPointTogglesTheHerosPadFlag)
{
    CMouseEventManager* touches = game->m_pMouseEventManager;
    struct Case {
        int x, y, flag;
    };
    // Only a touch on the very point (0, 0) counts.
    const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        touches->PadTouchEvent(c.x, c.y, finger(30));
        hud->UpdatePadEvent();
        touches->Clear();
        touches->PadUntouchEvent(c.x, c.y, finger(30));
        hud->UpdatePadEvent();
        touches->Clear();
        game->m_pTouchPad->Clear();
        EXPECT_EQ(c.flag, hero.padFlag) << c.x << "," << c.y;
    }
}

TEST_F(HudTest, ClimbingHintShowsOverButtonOneWhileTheHeroClimbs)
{
    play->m_pGamePad = new CGamePad;
    // Both offsets are non-zero, so the hint's expected place is right only if the player's layout
    // is taken into account.
    setWord(240, 5); // button 1 moved by the player's layout
    setWord(241, -20);
    CActor_ClimbWall wall;
    wall.m_fHeight = 1000;
    hero.wallActor = &wall;
    hero.SetState(HERO_STATE_CLIMBWALL);
    // The hint is pad flash B (animation 20 of HUD1) at button 1's place.
    const Drawn hint{20, 355, 290};
    // Empties the record first, so the count covers this one render; a hint drawn twice would give
    // 2 and fail.
    auto drawsHint = [&]() {
        drawn();
        hud->Render();
        const std::vector<Drawn> d = drawn();
        return std::count(d.begin(), d.end(), hint);
    };
    // Each frame on the wall raises the pad's flag; each render draws the
    // hint once and lowers it.
    for (int frame = 0; frame < 3; ++frame) {
        // The state raises the flag once per frame and Render uses it up, so the flag works as a
        // request for a single frame and needs no code to switch it off on leaving the wall.
        hero.ProcessState_ClimbWall();
        EXPECT_EQ(1, play->m_pGamePad->m_bButton1Hint);
        EXPECT_EQ(1, drawsHint()) << frame;
        EXPECT_EQ(0, play->m_pGamePad->m_bButton1Hint);
    }
    // Off the wall nothing raises it again.
    hero.SetState(HERO_STATE_WAIT);
    EXPECT_EQ(0, drawsHint());
    // The wall is a local of this test and must not stay reachable through the hero.
    hero.wallActor = nullptr;
}

TEST_F(HudTest, ScoreMarksRiseOrSinkAndFade)
{
    struct Case {
        int amount;
        bool gain;
        std::vector<Drawn> first;
    };
    // Gains start with frame 106 and use digits 94 + d, so 20 becomes 96 and 94. Losses start with
    // 117 and use digits 107 + d, so 10 becomes 108 and 107. Gains start at y 100 and losses at y
    // 65.
    const Case cases[] = {
        {20, true, {{106, 400, 100}, {96, 422, 100}, {94, 440, 100}}},
        {5, true, {{106, 400, 100}, {99, 425, 100}}},
        {10, false, {{117, 400, 65}, {108, 425, 65}, {107, 435, 65}}},
    };
    ai->m_nAIFPSMode = 0; // the 60 ms update mode
    for (const Case& c : cases) {
        hud->PlayGetOrLostScore(c.amount, c.gain);
        hud->RenderGetOrLostScore();
        EXPECT_EQ(c.first, drawn()) << c.amount;
        hud->RenderGetOrLostScore(); // the 60 ms mode steps by 2
        const std::vector<Drawn> second = drawn();
        ASSERT_FALSE(second.empty());
        // A gain moves up, from 100 to 98, and a loss moves down, from 65 to 67.
        EXPECT_EQ(c.gain ? 98 : 67, second[0].y) << c.amount;
        // Two draws were made above. With steps of 2 the eighteenth brings the total to 36, the
        // first to pass 35.
        int calls = 2;
        while (hud->m_bScoreActive && calls < 100) {
            hud->RenderGetOrLostScore();
            ++calls;
        }
        EXPECT_EQ(18, calls) << c.amount; // the step passes -35 after 18 draws
        drawn();
    }
}

TEST_F(HudTest, AchievementPopupOpensShowsAndCloses)
{
    hud->SetShowAchievementDialog(0x5803, 3);
    int calls = 0;
    // The opening ends when the panel's animation does; the limit keeps a stuck animation from
    // hanging the test. Animation 20 afterwards is the open panel at rest.
    while (hud->m_bAchieveOpening && calls < 50) {
        hud->RenderAchieveAnim();
        ++calls;
    }
    EXPECT_EQ(20, hud->m_pPopupPanel->m_nAnim);
    drawn();
    hud->RenderAchieveAnim();
    const std::vector<Drawn> shown = drawn();
    // Searched for and not compared as a whole list, because the popup draws other sprites around
    // these two.
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), Drawn{51, -44, 300}));
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), Drawn{3, 257, 56}));
    // The counter runs on from the first loop, so 200 limits opening, showing and closing
    // together. Animation 6 is the one the panel closes with.
    while (hud->m_bAchieveActive && calls < 200) {
        hud->RenderAchieveAnim();
        ++calls;
    }
    EXPECT_FALSE(hud->m_bAchieveActive);
    EXPECT_EQ(6, hud->m_pPopupPanel->m_nAnim);
}

TEST_F(HudTest, ProgressCounterCountsToItsTarget)
{
    hud->SetScaleCountActive(12);
    EXPECT_EQ(1, objects()->m_bCounterActive);
    hud->m_nCountCurrent = 3;
    hud->RenderScaleCount();
    // Entry 0 is set aside and the other four spell 3/12: digits are frames 22 + d, frame 21
    // stands between the numbers, and the places are 14 pixels apart.
    const std::vector<Drawn> d = drawn();
    ASSERT_EQ(5u, d.size());
    EXPECT_EQ((std::vector<Drawn>{{25, 323, 60}, {21, 337, 60}, {23, 351, 60}, {24, 365, 60}}),
              std::vector<Drawn>(d.begin() + 1, d.end()));
    hud->m_nCountCurrent = 12;
    // Reaching the target does not end the counter at once; it goes away within these further
    // draws.
    for (int i = 0; i < 21; ++i)
        hud->RenderScaleCount();
    EXPECT_EQ(0, objects()->m_bCounterActive);

    hud->SetScaleCountActive(5);
    hud->m_nCountCurrent = 2;
    // A target of -1 cancels a running count and clears both numbers, so the next count does not
    // start from 2.
    hud->SetScaleCountActive(-1);
    EXPECT_EQ(0, objects()->m_bCounterActive);
    EXPECT_EQ(0, hud->m_nCountCurrent);
    EXPECT_EQ(0, hud->m_nCountTarget);
}

TEST_F(HudTest, GiftCheckNeedsTheHintsCount)
{
    // The count is the stage's collected gifts (fourth int of its taken
    // record); the settings byte only tells whether all of them were found.
    struct Case {
        int collected;
        char allFoundByte;
        int asked;
        bool passes;
    };
    // The settings byte is set against the count in several rows: 2 of 3 fails although the byte
    // says all were found, and 3 of 3 passes although it does not. A check that read the byte
    // would get these wrong.
    const Case cases[] = {
        {2, 1, 3, false},
        {3, 0, 3, true},
        {2, 1, 2, true},
        {1, 1, 2, false},
        {4, 0, 2, true},
    };
    // Run before the loop, which writes to m_pStageResults.
    game->OnInitializeDelayInGameSplashStep1();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.collected << " of " << c.asked);
        // A fresh level object for each case, as the deferred load of a passing case would
        // otherwise still be set in the next one.
        delete objects()->m_pApplication;
        objects()->m_pApplication = new CGameObject_Application;
        objects()->m_bHintAcknowledged = 1;
        // Word 199 selects the stage: its value 4 is the index into both the results and the gift
        // bytes written below.
        setWord(199, 4);
        game->m_pStageResults[4][3] = c.collected;
        game->m_Setting[SETTING_STAGE_GIFTS + 4] = c.allFoundByte;
        hud->SetTextOutActive(true, 10, c.asked, 0, 0); // a hint asking for that many gifts
        // The hint has to be ended before the check, which works with the acknowledgement and the
        // number of gifts the hint left behind.
        hud->StopRenderHintAnim();
        hud->CheckGiftEat(1, 2, 3);
        // A failed check raises hint 32 and keeps the acknowledgement. A passed one uses up the
        // acknowledgement and leaves the type at 10.
        if (!c.passes) {
            EXPECT_EQ(32, hud->m_nHintType);
            EXPECT_FALSE(objects()->m_pApplication->m_bLoadSceneDeferred);
            EXPECT_EQ(1, objects()->m_bHintAcknowledged);
            continue;
        }
        EXPECT_EQ(10, hud->m_nHintType);
        // Stage 1, entry 2, held back (defer 3) for the result menu.
        EXPECT_TRUE(objects()->m_pApplication->m_bLoadSceneDeferred);
        EXPECT_EQ(1, objects()->m_pApplication->m_nDeferredStage);
        EXPECT_EQ(2, objects()->m_pApplication->m_nDeferredEntry);
        EXPECT_EQ(0, objects()->m_bHintAcknowledged);
    }
}

TEST_F(HudTest, GiftIndicatorShowsTheStagesCollectedCount)
{
    game->OnInitializeDelayInGameSplashStep1();
    setWord(199, 6);
    game->m_pStageResults[6][3] = 5;
    // The byte holds 1 while five gifts are collected, so an indicator that read the byte would
    // draw digit frame 23 instead of 27.
    game->m_Setting[SETTING_STAGE_GIFTS + 6] = 1;
    hud->SetBonusGiftActive(true);
    hud->RenderGiftIndicator();
    const std::vector<Drawn> d = drawn();
    EXPECT_NE(d.end(), std::find(d.begin(), d.end(), Drawn{22 + 5, 246, 63}));
}

TEST_F(HudTest, DropInTextOutFallsBouncesAndHides)
{
    // The first argument false starts the untimed form, which ends by its own movement. The
    // resting flag is collected over all frames, since it need not be set any more at the end.
    hud->SetTextOutActive(false, 41, -1, -1, 0);
    int frames = 0;
    bool rested = false;
    while (hud->m_bTextOutActive && frames < 1000) {
        hud->RenderTextOut();
        rested = rested || hud->m_bResting;
        ++frames;
    }
    EXPECT_TRUE(rested);
    EXPECT_FALSE(hud->m_bTextOutActive);
    EXPECT_LT(frames, 1000);

    // The timed form lasts 6 s of steps: 66.7 ms in the 60 ms mode, 40 ms otherwise.
    for (int mode : {0, 1}) {
        // The length follows from the step per draw: 6000 / 66.7 gives 90 frames in mode 0 and
        // 6000 / 40 gives 150 in mode 1.
        ai->m_nAIFPSMode = mode;
        hud->SetTextOutActive(true, 42, -1, -1, 0);
        frames = 0;
        while (hud->m_bTextOutActive && frames < 1000) {
            hud->RenderTextOut();
            ++frames;
        }
        EXPECT_EQ(mode == 0 ? 90 : 150, frames);
    }
}

} // namespace
