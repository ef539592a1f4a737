#pragma once

// The trophy screen: the signed-in user's games as cards of a carousel that
// swipes sideways, each with the game's icon, name and trophy score and a
// grid of the game's trophies (earned ones with their icons, the others
// locked) that scrolls vertically; a tap on a trophy shows its name, points
// and description. The data arrives in one chain of requests, one at a time:
// game icons, the user's trophy list per game, the full list per game, then
// the icons of earned trophies. Icons are kept in the local cache.

#include "TrophyInfo.h"
#include "VendrelState.h"

class VendrelStateTrophy : public VendrelState {
public:
    /// Carousel distance from one card to the next, in pixels.
    static constexpr int kCardStep = 120;
    /// Score a game's trophies add up to.
    static constexpr int kMaxScore = 2000;
    /// Height and step of the trophy grid.
    static constexpr int kGridHeight = 148;
    static constexpr int kCellStep = 74;

    explicit VendrelStateTrophy(VendrelStateHandler* handler);
    ~VendrelStateTrophy() override;

    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kTrophies; }
    bool IsProcess() override { return false; }

    bool HandleEventView(vendrel::_event event);
    /// Paints the card `slot` places (-3 to 3) from the front.
    void PaintCover(int slot);
    void LoadGameIcon();
    void LoadCurTrophyIcon();
    /// Rows of the game's trophy grid: its full list's count / 4, rounded up.
    int GetPageLines(int game) const;
    /// The game shown on card k: 0, 2, 4, ... to the right, 1, 3, ... to the left.
    static int GameOfCard(int k) { return k >= 0 ? 2 * k : -2 * k - 1; }

    /// True when one of the first `count` entries has the id.
    static bool HasTheTrophy(TrophyInfo* list, int count, int id);
    /// Reads "id^name^description^points^extra|..." into a new array
    /// (delete[]) of `count` entries; null and 0 for a null or empty text.
    static TrophyInfo* processTrophyList(char* text, int length, int& count);
    /// Left, top, width, height; the right and bottom edges are outside.
    static bool Contain(const vendrel::_TouchRect& rect, int x, int y)
    {
        return rect.Contain(vendrel::_TouchPoint{x, y});
    }

    int m_touchStartX;
    bool m_bDragging;
    int m_dragDelta;
    int m_carouselPos;
    bool m_bThumbDrag;
    int m_touchY;
    bool m_bListDrag;
    int* m_pListScroll;
    int m_curGame;
    int* m_pSelected;
    bool m_bPressed;
    VendrelGameInfo* m_pUserGames;
    VendrelGameInfo* m_pGameTrophies;
    int m_requestGame;
    int m_iconGame;
    int m_iconTrophy;
    bool m_bIconsStarted;
    /// Games on the carousel.
    int m_gameCount;

private:
    void ClampScroll(int game);
    int ThumbTop(int game) const;
};
