/*
 * Checks that the title, a stage and a mini-game each build the right menu for a kind number, and
 * that closing leads back to the right place. Title menus are opened through the running session,
 * while stage and mini-game menus come straight from the creating functions and are deleted by the
 * test. The last two tests send a touch and look at where the menu goes next.
 */
#include "MenuTestSupport.h"

#include "CGameMenu_Customize.h"
#include "CGameMenu_InGameNew.h"
#include "CGameMiniGame.h"
#include "CGamePlay.h"
#include "CGameSelect.h"

namespace menutest {
namespace {

class MenuHostsTest : public MenuTest {};

TEST_F(MenuHostsTest, EveryHostOpensTheMenuOfEachOfItsKinds)
{
    Enter(GAMESTATE_SELECT);
    for (int kind : { 0, 1, 4, 5, 6, 7, 19 }) {
        game->m_pSelect->EnterMenu(kind, GAMEMENU_MAIN);
        EXPECT_EQ(kind, KindOf(game->m_pSelect->m_pCurMenu)) << "title " << kind;
    }
    // The title has no menu for these kinds, so null is expected; deleting null does nothing.
    for (int kind : { 8, 9, 12, 15, 20 }) {
        CGameMenuBase* menu = CreateTitleMenu(game->m_pSelect, kind);
        EXPECT_EQ(nullptr, menu) << "title " << kind;
        delete menu;
    }

    CGamePlay play;
    for (int kind : { 2, 3, 4, 7, 12, 15, 18, 20 }) {
        CGameMenuBase* menu = CreateLevelMenu(&play, kind);
        EXPECT_EQ(kind, MenuKind(menu)) << "stage " << kind;
        delete menu;
    }
    // Kind 5 opens on the title but not in a stage, so the host ends with no menu and the type -1.
    play.EnterGameMenu(5, 0); // not a stage's: only closes
    EXPECT_EQ(nullptr, play.m_pMenu);
    EXPECT_EQ(-1, play.m_nMenuType);

    CGameMiniGame mini(1);
    for (int kind : { 3, 17 }) {
        CGameMenuBase* menu = CreateMiniGameMenu(&mini, kind);
        EXPECT_EQ(kind, MenuKind(menu)) << "mini-game " << kind;
        delete menu;
    }
    CGameMenuBase* pause = CreateMiniGameMenu(&mini, 16);
    EXPECT_NE(nullptr, dynamic_cast<CGameMenu_InGameNew*>(pause));
    delete pause;
}

TEST_F(MenuHostsTest, TheTitlesControlLayoutGoesBackToTheOptions)
{
    Enter(GAMESTATE_SELECT);
    game->m_pSelect->EnterMenu(GAMEMENU_CUSTOMIZE, GAMEMENU_OPTION);
    ASSERT_NE(nullptr, dynamic_cast<CGameMenu_Customize*>(game->m_pSelect->m_pCurMenu));
    Tap(310, 30, &finger); // done
    game->OnMainLoop();
    EXPECT_EQ(GAMEMENU_OPTION, KindOf(game->m_pSelect->m_pCurMenu));
}

TEST_F(MenuHostsTest, TheOptionsOfAStageCloseWithBack)
{
    Enter(GAMESTATE_PLAY);
    CGamePlay* play = game->m_pGamePlay;
    ASSERT_NE(nullptr, play);
    play->EnterGameMenu(GAMEMENU_OPTION, 0);
    ASSERT_EQ(GAMEMENU_OPTION, KindOf(play->m_pMenu));
    Tap(30, 290, &finger);
    // Rendering the menu alone handles the tap, so its exit flag is read before the host runs a
    // frame.
    play->m_pMenu->Render();
    EXPECT_TRUE(play->m_pMenu->m_bExit);
    EXPECT_FALSE(play->m_pMenu->m_bChangeMenu);
}

} // namespace
} // namespace menutest
