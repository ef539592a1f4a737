#pragma once

// The online main menu, pushed by the login screen after the sign-in: the
// user's name, avatar, reputation, trophies, friend and new-message counts
// and the advertisement, the ways to every other screen (each opened by the
// reply to its request), a refresh of the counters every minute, the question
// before the game's trophies are bound to the account, and the sign-out.

#include "TrophyInfo.h"
#include "VendrelState.h"

#include <cstdint>

class VendrelStateMenu : public VendrelState {
public:
    enum {
        kItemTrophies = 1024,
        kItemChat = 1025,
        kItemMessages = 1026,
        kItemLogOut = 1027,
        kItemProfile = 1028,
        kItemFriends = 1029,
        kItemLeaderboard = 1030,
    };
    enum Page { kPageMain = 0, kPageWait = 1, kPageError = 2, kPageNotice = 3, kPageReputation = 4, kPageBind = 5 };
    /// Milliseconds between two refreshes of the counters.
    static constexpr uint32_t kRefreshInterval = 60000;

    explicit VendrelStateMenu(VendrelStateHandler* handler);
    ~VendrelStateMenu() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override;
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kMainMenu; }
    bool IsProcess() override { return m_page == kPageWait; }
    void PaintAvatar(vendrel::CGLImage* image, int x, int y, int w, int h) override;

    /// New messages of every category as of the last count.
    static int GetNewMsgCount();
    void PaintMain();
    void PaintNotify();
    void PaintReputationDetail();

    /// The hook the leaderboard item calls before leaving (the game's own).
    static void (*s_enterLeaderBoard)();

    VendrelMenu* m_pMainMenu;
    VendrelMenu* m_pConfirmMenu;
    vendrel::_TouchRect m_avatarRect;
    vendrel::_TouchRect m_reputationRect;
    vendrel::_TouchRect m_adRect;
    int m_page;
    bool m_bBackToLogin;
    bool m_bLoggingOut;
    bool m_bFriendsRequested;
    bool m_bRefreshing;
    bool m_bTrophiesAwarded;
    bool m_bLeaderboardRequested;
    uint32_t m_lastRefreshTime;
    TrophyInfo* m_pTrophyList;
    int m_trophyCount;

private:
    void SignOut(bool backToLogin);
    void SignedOut();
    void DecodeTitles();
    void DimScreen();
};
