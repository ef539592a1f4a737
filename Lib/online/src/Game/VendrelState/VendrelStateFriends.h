#pragma once

// The signed-in user's friends: the list with avatars, flags, reputation,
// trophy scores and presence; a page per friend with delete, rating, a
// message, an invitation to chat or to play and the comparison of the games
// and trophies both play. Opened with a name buffer the screen is a friend
// picker instead: a tap writes the friend's name there and returns.

#include "TrophyInfo.h"
#include "VendrelState.h"

class VendrelStateFriends : public VendrelState {
public:
    enum {
        kItemAdd = 0x500,
        kItemDelete = 0x600,
        kItemInvitePlay = 0x601,
        kItemInviteChat = 0x602,
        kItemWrite = 0x603,
        kItemCompare = 0x604,
        kItemMode1 = 0x605,
        kItemMode3 = 0x606,
        kItemYes = 0x700, ///< the confirm menu's yes
        kItemNo = 0x701,  ///< the confirm menu's no
    };
    enum Page {
        kPageList = 1,
        kPageDetail = 2,
        kPageWait = 3,
        kPageDelete = 4,
        kPageRating = 5,
        kPageCompare = 6,
        kPageGameTrophies = 7,
        kPageGameSet = 8,
        kPageNotice = 9,
    };
    /// The three scrolled lists.
    enum FriendScroll { kScrollFriends = 0, kScrollGames = 1, kScrollTrophies = 2, kScrollCount = 3 };
    /// Bytes of a name buffer: 15 characters and the terminator.
    static constexpr int kNameBytes = 16;
    /// Downloads of one avatar that may time out before it counts as missing.
    static constexpr int kAvatarTries = 3;

    /// A non-null `pickBuffer` (16 bytes, the opener's) makes the screen a picker.
    VendrelStateFriends(VendrelStateHandler* handler, char* pickBuffer);
    ~VendrelStateFriends() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override { UpdateFriendAvatar(); }
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kFriends; }
    bool IsProcess() override { return m_page == kPageWait; }

    void ChangeFriendCount(int n);
    void ChangeOffset(int offset, int list);
    void LoadAllFriendAvatar();
    void UpdateFriendAvatar();
    /// True when the held friend list has the name (ignoring case).
    bool CheckExist(const char* name);
    /// The entry of `list` with that product id, or null; `index` is its place.
    static VendrelGameInfo* GetCommonGameInfo(VendrelGameInfo* list, int count, int productId, int& index);
    static bool HasTheTrophy(TrophyInfo* trophies, int count, int trophyId);
    /// Where the Base64 icon of a game-icon reply lies: `count` characters
    /// from `start`; false when the reply is too short to hold one.
    static bool GameIconBase64(const char* text, int length, int& start, int& count);
    void SortCommonGameList();
    void LoadGameIcon();
    void LoadTrophyIcon();
    void UpdateAnimationList(int list);
    bool HandleEventList(vendrel::_event event, int list);
    bool HandleEventDetail(vendrel::_event event);
    bool HandleEventDelete(vendrel::_event event);
    bool HandleEventEvaluate(vendrel::_event event);
    void PaintScrollBar(int list);
    void PaintList();
    void PaintDetail();
    void PaintRating();
    void PaintGameSet();
    void PaintCompare();
    void PaintGameTrophies();

    bool m_avatarLoading;
    int m_avatarIndex;
    bool m_avatarsDone;
    VendrelMenu* m_listMenu;
    VendrelMenu* m_detailMenu;
    VendrelMenu* m_confirmMenu;
    VendrelMenu* m_gameSetMenu;
    vendrel::_TouchRect m_reputationRect;
    int m_rating;
    bool m_ratingPressed;
    char m_addName[kNameBytes];
    int m_page;
    int m_savedPage;
    int m_selRow;
    int m_detailFriend;
    char* m_pickBuffer;
    vendrel::CGLImage** m_avatars;
    VendrelGameInfo* m_myGames;
    int m_myGameCount;
    VendrelGameInfo* m_friendGames;
    int m_friendGameCount;
    int* m_commonIds;
    VendrelGameInfo* m_commonGames;
    int m_commonCount;
    int* m_gameTrophyTotal;
    int* m_trophiesHeld;
    int m_gameStep;
    int m_trophyIconIndex;
    bool m_ownTrophyPass;
    bool m_invitePlay;
    bool m_inviteChat;
    bool m_refetchAfterNotice;
    int m_gameMode;
    bool m_logoutPending;
    char m_targetName[kNameBytes];
    bool m_barDrag;

    int m_count[kScrollCount];
    int m_rows[kScrollCount];
    int m_rowHeight[kScrollCount];
    int m_top[kScrollCount];
    int m_barX[kScrollCount];
    int m_thumbPos[kScrollCount];
    int m_offset[kScrollCount];
    int m_prevOffset[kScrollCount];
    int m_lastY[kScrollCount];
    bool m_pressed[kScrollCount];
    bool m_moved[kScrollCount];
    int m_velocity[kScrollCount];

    /// Time-outs of the avatar download in flight.
    int m_avatarTimeouts;
    /// A picture request is being handed to the service (a refusal comes back at once).
    bool m_sendingPicture;

private:
    void ShowNotice(int titleId, const char* text, int savedPage);
    void SendWholeList();
    void ReadGameList(VendrelGameInfo*& list, int& count);
    void StartGameAndLeave();
    void FriendName(int i, char* out) const;
    void AvatarArrived(const char* text, int length);
    void InviteFound(int k);
    void PaintPresence(int state, int i, int iconX, int iconY, int textX, int textY, int anchor, int wrap);
    void Dim();
};
