#pragma once

// A stage or a mini-game hosting its menus, without the frame loop: the
// test plays the host's part (render the open menu, close it once it has
// set its exit flag) frame by frame. Sprites number their frames: frame f
// paints one quad f + 1 pixels wide, animation a shows frame a for four
// ticks, so the recorded draws tell which frames a menu drew where.

#include "../GameHostSupport.h"

#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CTouchPad.h"
#include "GameMenus.h"
#include "HUD.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace levelmenutest {

/// The back button in the lower left corner of the menus.
const int kBack[2] = { 30, 300 };

using gamehost::Drawn;

inline unsigned& TestNow()
{
    static unsigned now = 100000;
    return now;
}

inline zoz::u32 ReadTestClock(void*) { return TestNow(); }

inline void* Finger(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x4000 + n)); }

class LevelMenuTest : public ::testing::Test, protected gamehost::GameHost {
protected:
    void SetUp() override
    {
        TestNow() = 100000;
        zoz::os::Timer::setRealTimeSource(&ReadTestClock);
        OpenGame({ 8, 14, 15, 16, 18, 25 }, 40);
        game->m_pBlackScreen = new CBlackScreen(game.get());
        OpenAI();
        hero.m_bRespawnOnBlack = false;
    }
    void TearDown() override
    {
        CloseHosts();
        CloseAI();
        delete game->m_pBlackScreen;
        game->m_pBlackScreen = nullptr;
        CloseGame();
        zoz::os::Timer::setRealTimeSource(nullptr);
    }
    void CloseHosts()
    {
        game->m_pGamePlay = nullptr;
        delete play;
        play = nullptr;
        game->m_pMiniGame = nullptr;
        delete mini;
        mini = nullptr;
    }
    void Restart()
    {
        LevelMenuTest::TearDown();
        LevelMenuTest::SetUp();
    }

    /// A stage with its HUD, and its menu of `kind` open.
    CGameMenuBase* OpenInLevel(int kind)
    {
        game->m_nState = GAMESTATE_PLAY;
        play = new CGamePlay;
        play->m_nFrameTime = 60;
        game->m_pGamePlay = play;
        play->m_pHUD = new HUD;
        play->m_pHUD->Init();
        play->Pause();
        play->EnterGameMenu(kind, 0);
        return play->m_pMenu;
    }
    /// A mini-game of `type` with its menu of `kind` open.
    CGameMenuBase* OpenInMiniGame(int type, int kind)
    {
        game->m_nState = GAMESTATE_MINIGAME;
        mini = new CGameMiniGame(type);
        game->m_pMiniGame = mini;
        mini->Pause();
        mini->EnterGameMenu(kind, 0);
        return mini->m_pMenu;
    }
    CGameMenuBase* Menu() const { return play ? play->m_pMenu : mini ? mini->m_pMenu : nullptr; }
    int OpenKind() const { return play ? play->m_nMenuType : mini ? mini->m_nMenuType : -1; }

    /// One host frame: the open menu renders (and updates), and the host
    /// closes it once it asked to leave. The frame's touches are then gone.
    void Frame()
    {
        if (CGameMenuBase* menu = Menu()) {
            menu->Render();
            if (Menu() && Menu()->m_bExit) {
                if (play) {
                    play->Resume();
                    play->EnterGameMenu(-1, 0);
                } else {
                    mini->Resume();
                    mini->EnterGameMenu(-1, 0);
                }
            }
        }
        game->m_pMouseEventManager->Clear();
        TestNow() += 60;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Down(int x, int y, int f = 0) { game->m_pMouseEventManager->PadTouchEvent(x, y, Finger(f)); }
    void Move(int x, int y, int f = 0) { game->m_pMouseEventManager->PadMoveEvent(x, y, Finger(f)); }
    void Up(int x, int y, int f = 0) { game->m_pMouseEventManager->PadUntouchEvent(x, y, Finger(f)); }
    /// Down and up at one point, then a frame.
    void TapFrame(int x, int y)
    {
        Down(x, y);
        Up(x, y);
        Frame();
    }

    /// The unscaled quads drawn since the last call, as frames and positions.
    std::vector<Drawn> Drawn_() { return gamehost::TakeDrawn(scope); }
    bool DrewFrame(const std::vector<Drawn>& drawn, int frame) const
    {
        return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.frame == frame; });
    }
    int Word(int offset) const { return GetSettingInt(game->m_Setting, offset); }
    void SetWord(int offset, int value) { SetSettingInt(game->m_Setting, offset, value); }
    CGameObjectManager* Objects() const { return ai->m_pGameObjectManager; }

    CGamePlay* play = nullptr;
    CGameMiniGame* mini = nullptr;
};

} // namespace levelmenutest
