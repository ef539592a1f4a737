#pragma once

// A stage or a mini-game hosting its menus, without the frame loop: the
// test plays the host's part (render the open menu, close it once it has
// set its exit flag) frame by frame. Sprites number their frames: frame f
// paints one quad f + 1 pixels wide, animation a shows frame a for four
// ticks, so the recorded draws tell which frames a menu drew where.

#include "../ASprite/SpriteTestSupport.h"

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

inline fixtures::SpriteDesc NumberedSprite()
{
    fixtures::SpriteDesc d;
    for (int m = 0; m < 160; ++m) {
        fixtures::SpriteModule module;
        module.w = m + 1;
        module.h = 2;
        d.modules.push_back(module);
        fixtures::SpriteFrame frame;
        fixtures::SpriteFModule fm;
        fm.index = m;
        frame.modules.push_back(fm);
        d.frames.push_back(frame);
    }
    for (int a = 0; a < 40; ++a) {
        fixtures::SpriteAnim anim;
        fixtures::SpriteAFrame af;
        af.frame = a;
        af.duration = 4;
        anim.frames.push_back(af);
        d.anims.push_back(anim);
    }
    return d;
}

struct Drawn {
    int frame;
    int x, y;
    bool operator==(const Drawn& o) const { return frame == o.frame && x == o.x && y == o.y; }
};

inline std::ostream& operator<<(std::ostream& os, const Drawn& d)
{
    return os << "frame " << d.frame << " at (" << d.x << ", " << d.y << ")";
}

inline unsigned& TestNow()
{
    static unsigned now = 100000;
    return now;
}

inline zoz::u32 ReadTestClock(void*) { return TestNow(); }

inline void* Finger(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x4000 + n)); }

class LevelMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestNow() = 100000;
        zoz::os::Timer::setRealTimeSource(&ReadTestClock);
        scope.enterDir();
        scope.driver->makeTexture("t0", 256, 8);
        scope.driver->draws.clear();
        game.reset(new CGame);
        game->m_pStringManager = new StringManager;
        game->m_pMouseEventManager = new CMouseEventManager;
        game->m_pPad = new CPad;
        game->m_pTouchPad = new CTouchPad(game->m_pPad);
        for (int id : { 8, 14, 15, 16, 18, 25 })
            game->m_pSprite[id] = scope.makeSprite(NumberedSprite());
        game->m_pBlackScreen = new CBlackScreen(game.get());
        ai = new CAIManager;
        ai->InitializeAIManagerByStep();
        // The manager owns the actors manager it made; the test's stands in
        // for it and the owned one goes back before the manager is freed.
        ownActors = ai->m_pActorsManager;
        ai->m_pActorsManager = &actors;
        actors.m_pHero = &hero;
        hero.m_bRespawnOnBlack = false;
        game->m_pAIManager = ai;
    }
    void TearDown() override
    {
        CloseHosts();
        ai->m_pActorsManager = ownActors;
        game->m_pAIManager = nullptr;
        delete ai;
        delete game->m_pBlackScreen;
        game->m_pBlackScreen = nullptr;
        delete game->m_pTouchPad;
        game->m_pTouchPad = nullptr;
        delete game->m_pPad;
        game->m_pPad = nullptr;
        delete game->m_pMouseEventManager;
        game->m_pMouseEventManager = nullptr;
        delete game->m_pStringManager;
        game->m_pStringManager = nullptr;
        game.reset();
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
    std::vector<Drawn> Drawn_()
    {
        std::vector<Drawn> out;
        for (const spritetest::Draw& d : scope.driver->draws) {
            if (d.rect)
                continue;
            const spritetest::Box b = spritetest::boxOf(d);
            out.push_back({ static_cast<int>(b.r - b.l) - 1, static_cast<int>(b.l), static_cast<int>(b.t) });
        }
        scope.driver->draws.clear();
        return out;
    }
    bool DrewFrame(const std::vector<Drawn>& drawn, int frame) const
    {
        return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.frame == frame; });
    }
    int Word(int offset) const { return GetSettingInt(game->m_Setting, offset); }
    void SetWord(int offset, int value) { SetSettingInt(game->m_Setting, offset, value); }
    CGameObjectManager* Objects() const { return ai->m_pGameObjectManager; }

    spritetest::DriverScope scope;
    std::unique_ptr<CGame> game;
    CAIManager* ai = nullptr;
    CActorsManager* ownActors = nullptr;
    CActorsManager actors;
    CActor_Hero hero;
    CGamePlay* play = nullptr;
    CGameMiniGame* mini = nullptr;
};

} // namespace levelmenutest
