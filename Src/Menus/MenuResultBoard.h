#pragma once

// What the level result and the mini-game result share: the art they draw
// from, the short title animation that opens them, and the game's coin
// counter in the top right corner with the coin icon that spins on it.

class ASprite;
class ASpriteAnim2;
class ASpriteInstance;
class CGame;
class StringManager;

class CMenuResultBoard {
public:
    CMenuResultBoard() = default;
    ~CMenuResultBoard();
    CMenuResultBoard(const CMenuResultBoard&) = delete;
    CMenuResultBoard& operator=(const CMenuResultBoard&) = delete;

    /// Takes the two HUD sprites, the digit font, the menu sprite and the
    /// strings from the game (keeps the old ones without a game).
    void LoadResultArt(CGame* game);
    /// Builds the title animation anew: the title frame growing from 100 to 300 percent.
    void MakeTitleAnim();
    /// Builds the coin icon anew, resting on the coin counter.
    void MakeCoinIcon();
    /// Plays the coin icon on while it shows; it hides once its animation has run.
    void UpdateCoinIcon();
    /// Draws the game's coin counter (coin, sign and two digits) and the coin icon.
    void DrawCoinCounter(const CGame* game);
    /// Deletes the title animation and the coin icon.
    void ReleaseResultArt();

    /// Adds coins to the game's, each full hundred turning into one more life.
    static void AddCoins(CGame* game, int coins);

    ASprite* m_pHud2 = nullptr;
    ASprite* m_pHud1 = nullptr;
    ASprite* m_pDigits = nullptr;
    ASprite* m_pMenu1 = nullptr;
    StringManager* m_pStringManager = nullptr;
    ASpriteAnim2* m_pTitleAnim = nullptr;
    bool m_bCoinIcon = false;
    ASpriteInstance* m_pCoin = nullptr;
};
