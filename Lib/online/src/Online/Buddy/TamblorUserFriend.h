#pragma once

// The user's friend list on the web service: the list with each friend's
// country, reputation, state, current game, language and avatar, the
// number of friends, and adding, confirming and removing friends.

#include "TamblorWebComponent.h"

#include <string>
#include <vector>

namespace vendrel {

class TamblorUserFriend : public TamblorWebComponent {
public:
    enum { kAddID = 59, kDeleteID = 60, kListID = 61, kConfirmID = 62, kCountID = 73 };

    int GetFriendsCount() const { return m_friendCount; }
    const char* GetName(int i) const;
    const char* GetCountry(int i) const;
    const char* GetCurrentGame(int i) const;
    const char* GetCurrentLanguage(int i) const;
    const char* GetAvatarId(int i) const;
    /// The reputation of friend i, or -1.0.
    double GetReputation(int i) const;
    int GetState(int i) const;
    int GetTotalTrophyScore(int i) const;

    /// Each refuses, with -100 and nothing sent, a null name and values
    /// holding separators.
    int sendAddUserFriend(const char* name, const char* message);
    int sendDelUserFriend(const char* name);
    int sendGetUserFriends(int a, int c);
    int sendConfirmUserFriend(const char* name, int accept);
    int sendGetUserFriendsCount();

    void OnUpdateSuccess(int id) override;

private:
    struct Friend {
        std::string firstValue, name, country;
        double reputation = 0;
        int reputation2 = 0, reputation3 = 0;
        int state = 0;
        std::string currentGame;
        int furtherNumber = 0;
        int totalTrophyScore = 0;
        std::string language, avatarSuffix, avatarId;
    };
    int m_friendCount = 0;
    std::vector<Friend> m_friends;

    const Friend* At(int i) const;
    void ParseList(const char* payload);
};

} // namespace vendrel
