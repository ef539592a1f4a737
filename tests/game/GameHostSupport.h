#pragma once

// A game for the tests of what a stage draws over its world (the HUD, the
// in-level menus): the string manager, the touch queue and the pads, sprites
// that number their frames, and an AI manager whose actors are the test's
// own, with the test's hero. The recorded draws then tell which frames were
// drawn where.

#include "ASprite/SpriteTestSupport.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CTouchPad.h"
#include "StringManager.h"

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

namespace gamehost {

/// A sprite whose frame f paints one module f + 1 pixels wide, so that a
/// drawn quad tells its frame; animation a shows frame a for four ticks.
inline fixtures::SpriteDesc NumberedSprite(int anims)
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
    for (int a = 0; a < anims; ++a) {
        fixtures::SpriteAnim anim;
        fixtures::SpriteAFrame af;
        af.frame = a;
        af.duration = 4;
        anim.frames.push_back(af);
        d.anims.push_back(anim);
    }
    return d;
}

/// One frame of a numbered sprite drawn at (x, y).
struct Drawn {
    int frame;
    int x, y;
    bool operator==(const Drawn& o) const { return frame == o.frame && x == o.x && y == o.y; }
};

inline std::ostream& operator<<(std::ostream& os, const Drawn& d)
{
    return os << "frame " << d.frame << " at (" << d.x << ", " << d.y << ")";
}

/// The unscaled quads drawn since the last call, as frames and positions;
/// the record is emptied.
inline std::vector<Drawn> TakeDrawn(spritetest::DriverScope& scope)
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

class GameHost {
protected:
    /// The game with its strings, touch queue and pads; a numbered sprite
    /// with `anims` animations in each of the sprite slots.
    void OpenGame(std::initializer_list<int> sprites, int anims)
    {
        scope.enterDir();
        scope.driver->makeTexture("t0", 256, 8);
        scope.driver->draws.clear();
        game.reset(new CGame);
        game->m_pStringManager = new StringManager;
        game->m_pMouseEventManager = new CMouseEventManager;
        game->m_pPad = new CPad;
        game->m_pTouchPad = new CTouchPad(game->m_pPad);
        for (int id : sprites)
            game->m_pSprite[id] = scope.makeSprite(NumberedSprite(anims));
    }
    /// The AI manager, its actors manager standing in for the one it made
    /// (which goes back before the manager is freed), with the test's hero;
    /// the game holds it.
    void OpenAI()
    {
        ai = new CAIManager;
        ai->InitializeAIManagerByStep();
        ownActors = ai->m_pActorsManager;
        ai->m_pActorsManager = &actors;
        actors.m_pHero = &hero;
        game->m_pAIManager = ai;
    }
    void CloseAI()
    {
        ai->m_pActorsManager = ownActors;
        game->m_pAIManager = nullptr;
        delete ai;
        ai = nullptr;
    }
    void CloseGame()
    {
        delete game->m_pTouchPad;
        game->m_pTouchPad = nullptr;
        delete game->m_pPad;
        game->m_pPad = nullptr;
        delete game->m_pMouseEventManager;
        game->m_pMouseEventManager = nullptr;
        delete game->m_pStringManager;
        game->m_pStringManager = nullptr;
        game.reset();
    }

    spritetest::DriverScope scope;
    std::unique_ptr<CGame> game;
    CAIManager* ai = nullptr;
    CActorsManager* ownActors = nullptr;
    CActorsManager actors;
    CActor_Hero hero;
};

} // namespace gamehost
