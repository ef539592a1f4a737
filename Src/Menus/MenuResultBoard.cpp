/*
 * Loads, animates and draws the parts common to the result screens, and books coins into the
 * game's setting block. LoadResultArt has to run before the two Make methods, which build their
 * animations on the sprites it fetched. The counter reads the setting block at every draw, so
 * coins added by AddCoins show at once.
 */
#include "MenuResultBoard.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CGame.h"
#include "CGameMenuBase.h"
#include "Memory.h"
#include "SettingBlock.h"

CMenuResultBoard::~CMenuResultBoard() { ReleaseResultArt(); }

void CMenuResultBoard::LoadResultArt(CGame* game)
{
    if (!game)
        return;
    m_pHud2 = game->GetSprite(15);
    m_pHud1 = game->GetSprite(14);
    m_pDigits = game->GetSprite(25);
    m_pMenu1 = game->GetSprite(8);
    m_pStringManager = game->m_pStringManager;
}

void CMenuResultBoard::MakeTitleAnim()
{
    // Deleting the old object first lets the screen be opened repeatedly without a leak.
    delete m_pTitleAnim;
    m_pTitleAnim = GAME_NEW ASpriteAnim2(m_pHud2);
    const int frames[5] = { 40, 41, 42, 43, 42 };
    const int xs[5] = { 220, 220, 220, 220, 240 };
    const int scales[5] = { 100, 150, 200, 250, 300 };
    for (int i = 0; i < 5; ++i) {
        _frameInfo f{};
        f.frame = frames[i];
        f.x = xs[i];
        f.y = 220;
        f.scaleX = f.scaleY = scales[i];
        f.alpha = 255;
        f.duration = 2;
        m_pTitleAnim->AddFrame(f);
    }
}

void CMenuResultBoard::MakeCoinIcon()
{
    delete m_pCoin;
    m_pCoin = GAME_NEW ASpriteInstance(m_pHud1);
    m_pCoin->SetAnim(5, 0);
    m_pCoin->SetPosition(385, 58);
}

void CMenuResultBoard::UpdateCoinIcon()
{
    if (!m_bCoinIcon || !m_pCoin)
        return;
    m_pCoin->Update();
    if (MenuAnimOver(m_pCoin)) {
        m_pCoin->SetAnim(5, 0);
        m_bCoinIcon = false;
    }
}

void CMenuResultBoard::DrawCoinCounter(const CGame* game)
{
    PaintMenuFrame(m_pHud1, 10, 385, 58);
    PaintMenuFrame(m_pHud1, 20, 420, 58);
    const int coins = game ? GetSettingInt(game->m_Setting, SETTING_COINS) : 0;
    if (coins < 10) {
        // Frames 22 to 31 are the digits 0 to 9: 47 coins draw frames 26 and 29.
        PaintMenuFrame(m_pHud1, 22 + coins % 10, 440, 58);
    } else {
        PaintMenuFrame(m_pHud1, 22 + coins / 10 % 10, 440, 58);
        PaintMenuFrame(m_pHud1, 22 + coins % 10, 455, 58);
    }
    if (m_bCoinIcon && m_pCoin)
        m_pCoin->Draw(nullptr);
}

void CMenuResultBoard::ReleaseResultArt()
{
    // The sprites came from the game and are left alone. Nulling both pointers makes a second
    // release, as from the destructor, harmless.
    delete m_pTitleAnim;
    m_pTitleAnim = nullptr;
    delete m_pCoin;
    m_pCoin = nullptr;
}

void CMenuResultBoard::AddCoins(CGame* game, int coins)
{
    if (!game)
        return;
    unsigned char* block = game->m_Setting;
    int total = GetSettingInt(block, SETTING_COINS) + coins;
    int lives = GetSettingInt(block, SETTING_LIVES);
    // Exactly 99 coins stay as they are; 95 plus 10 leaves 5 coins and one more life.
    while (total > 99) {
        total -= 100;
        ++lives;
    }
    SetSettingInt(block, SETTING_COINS, total);
    SetSettingInt(block, SETTING_LIVES, lives);
}
