#pragma once

// The account and profile on the web service: registration, user name and
// password changes, password retrieval, user information, avatars and
// photos, reputation, game lists, trophies, terms, notices and the ads feed.

#include "TamblorWebComponent.h"

#include <string>
#include <vector>

namespace vendrel {

class TamblorUser : public TamblorWebComponent {
public:
    enum {
        kRegisterID = 11, kChangeNameID = 14, kChangePasswordID = 50, kRetrievePasswordID = 52, kCountryID = 53,
        kGameListID = 63, kUserStateID = 64, kUserDataID = 65, kReputationID = 67, kPointReputationID = 68,
        kBestScoreID = 69, kPhotoID = 70, kUploadPhotoID = 71, kTrophyCountID = 79, kUserInfoID = 81,
        kUpdateInfoID = 82, kTrophyIconID = 84, kAwardTrophyID = 85, kGameTrophyListID = 86,
        kUserGameTrophyListID = 87, kAdvRssID = 88, kGameIconID = 90, kConditionID = 98, kAttentionID = 99,
        kDownloadAvatarID = 101, kDelAvatarID = 102, kAvatarListID = 103
    };
    /// Failure code of a registration whose name is taken; a proposed name may follow.
    static constexpr int kNameTaken = 48;

    ~TamblorUser() override;

    const char* getUserName() const { return m_userName.c_str(); }
    const char* getEmail() const { return m_email.c_str(); }
    const char* getCountry() const { return m_country.c_str(); }
    const char* getAvatarId() const { return m_avatarId.c_str(); }
    int getEmailFlag() const { return m_emailFlag; }
    int getTotalTrophy() const { return m_totalTrophies; }
    int getUserNumber() const;
    const char* getPassword() const { return m_password; }
    int getNumberUserGameList() const { return int(m_games.size()); }
    const char* getUserGamePID(int i) const;
    const char* getUserGameName(int i) const;
    int getUserGameTrophy(int i) const;
    int getNumberAvatarList() const { return int(m_avatars.size()); }
    const char* getUserAvatarId(int i) const;
    int getUserAvatarState(int i) const;
    double getUserReputation() const { return m_reputation; }
    int getUserBadReputationCount() const { return m_badReputation; }
    int getUserGoodReputationCount() const { return m_goodReputation; }
    const char* getOtherUserAvatar() const { return m_otherAvatarId.c_str(); }
    void setUserNumber(const char* number);
    /// Keeps a copy of the password until ClearPassword or destruction, which wipe it.
    void setPassword(const char* password);
    /// Wipes and frees the kept password.
    void ClearPassword();

    const char* getProposedName() const { return m_proposedName.c_str(); }
    const char* getNamedUser() const { return m_namedUser.c_str(); }
    const char* getFurtherText(int k) const;
    int getFurtherFlag() const { return m_furtherFlag; }
    int getFurtherNumber() const { return m_furtherNumber; }
    const char* getUserStateText(int k) const { return k == 0 ? m_stateTextA.c_str() : m_stateTextB.c_str(); }
    int getUserStateNumber() const { return m_stateNumber; }
    bool getUserStateFlag() const { return m_stateFlag; }
    const char* getUserData() const { return m_userData.c_str(); }
    int getBestScore() const { return m_bestScore; }
    int getTrophyCount() const { return m_trophyCount; }
    const std::string& getGameIcon() const { return m_gameIcon; }
    const char* getGameIconText() const { return m_gameIconText.c_str(); }
    int getGameIconNumber() const { return m_gameIconNumber; }
    /// The whole payload of the last attention reply.
    const char* getAttention() const { return m_attention.c_str(); }

    int sendRegister(const char* user, const char* password, const char* email, const char* country, int ef,
                     const char* d, const char* l, const char* udid);
    int sendChangeUserName(const char* user, const char* password, const char* newName);
    int sendChangePassword(const char* user, const char* oldPassword, const char* newPassword,
                           const char* repeatedPassword);
    int sendRetrievalPassword(const char* user);
    int sendGetUserGameList(const char* name, int d, int l);
    int sendGetReputation(const char* name);
    int sendPointUserReputation(const char* name, int r);
    int sendGetUserPhoto(const char* name);
    int sendUploadUserPhoto(const char* data);
    int sendGetUserInfo(const char* name);
    /// Texts null and numbers -1 are not given; nothing given is refused.
    int sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                           const char* lastName, int sex, const char* birthday);
    int sendGetTrophyIcon(int t);
    int sendAwardTrophy(const int* ids, int count);
    int sendGetGameTrophyList(int p);
    int sendGetUserGameTrophyList(int p, const char* name);
    int sendGetAdvRSS(int p);
    int sendGetGameIcon(int p);
    int sendGetGeneralCondition(const char* l);
    int sendGetAttention();
    int sendDownloadAvatar(const char* avatarId);
    int sendDelCustomAvatar(const char* avatarId);
    int sendGetAvatarList();

    void OnUpdateSuccess(int id) override;
    void OnUpdateFailure(int id) override;

private:
    struct Game {
        std::string pid, name;
        int trophies = 0;
    };
    struct Avatar {
        std::string id, second;
        int state = 0;
    };
    std::string m_userNumber;
    std::string m_userName;
    char* m_password = nullptr;
    std::string m_proposedName;
    std::string m_email;
    int m_emailFlag = 0;
    std::string m_country;
    std::string m_further1, m_further2;
    int m_furtherFlag = 0;
    std::string m_further3;
    int m_furtherNumber = 0;
    int m_totalTrophies = 0;
    std::vector<Game> m_games;
    std::vector<Avatar> m_avatars;
    std::string m_stateTextA, m_stateTextB;
    int m_stateNumber = -1;
    bool m_stateFlag = false;
    double m_reputation = 0;
    std::string m_avatarId, m_avatarSuffix;
    int m_badReputation = 0, m_goodReputation = 0;
    int m_trophyCount = 0;
    int m_bestScore = -1;
    std::string m_otherAvatarId, m_otherAvatarSuffix;
    std::string m_userData;
    std::string m_namedUser;
    std::string m_gameIcon, m_gameIconText;
    int m_gameIconNumber = 0;
    std::string m_attention;

    /// "f|id|i|gid|u|uid" and "|n|name|" when a name is given.
    std::string WithName(int id, const char* name) const;
    /// The avatar id as the service takes it back: an 's' id cut at its first
    /// '-' at or after `from`.
    static std::string CutAvatarId(const char* id, int from);
    /// Reads a leading "n|name|" pair; the offset of the remaining fields.
    int ReadNamedUser(const char* payload);
    void ParseUserInfo(const char* payload, int offset);
};

} // namespace vendrel
