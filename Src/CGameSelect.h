#pragma once

#include "CHQGameWndSession.h"

// Stand-in: the real session of the title and menus runs the front-end menus
// and stops with the code of the player's choice (1 play a stage, 2-5 a
// mini-game, 6 promotion, 7 sharing, 8 online, 9 more games). This one shows
// nothing and, after RUN_FRAMES running frames, stops with the next code of
// a fixed round (play a stage, mini-game 2, sharing, more games), so that an
// unattended run passes through the states the game loop itself drives.
class CGameSelect : public CHQGameWndSession {
public:
    static constexpr int RUN_FRAMES = 30;

    /// Closes the open menu and opens `menu`.
    void EnterMenu(int menu, int next);

    void RenderPrivateData() override;

    /// The menu last asked for, -1 when none.
    int m_nMenu = -1;
};
