#include "TamblorUser.h"

#include "MqbxPorting.h"

#include <cstdlib>
#include <cstring>

namespace vendrel {

TamblorUser::~TamblorUser()
{
    ClearPassword();
}

int TamblorUser::getUserNumber() const
{
    return std::atoi(m_userNumber.c_str());
}

const char* TamblorUser::getUserGamePID(int i) const
{
    return i >= 0 && size_t(i) < m_games.size() ? m_games[size_t(i)].pid.c_str() : nullptr;
}

const char* TamblorUser::getUserGameName(int i) const
{
    return i >= 0 && size_t(i) < m_games.size() ? m_games[size_t(i)].name.c_str() : nullptr;
}

int TamblorUser::getUserGameTrophy(int i) const
{
    return i >= 0 && size_t(i) < m_games.size() ? m_games[size_t(i)].trophies : -1;
}

const char* TamblorUser::getUserAvatarId(int i) const
{
    return i >= 0 && size_t(i) < m_avatars.size() ? m_avatars[size_t(i)].id.c_str() : nullptr;
}

int TamblorUser::getUserAvatarState(int i) const
{
    return i >= 0 && size_t(i) < m_avatars.size() ? m_avatars[size_t(i)].state : -1;
}

const char* TamblorUser::getFurtherText(int k) const
{
    return k == 0 ? m_further1.c_str() : k == 1 ? m_further2.c_str() : m_further3.c_str();
}

void TamblorUser::setUserNumber(const char* number)
{
    m_userNumber = number ? number : "";
}

void TamblorUser::setPassword(const char* password)
{
    ClearPassword();
    if (password)
        m_password = Mqbx_API_STRNEW(password);
}

void TamblorUser::ClearPassword()
{
    if (!m_password)
        return;
    // Zeroed through a volatile pointer so the wipe is not optimised away.
    volatile char* p = m_password;
    while (*p)
        *p++ = '\0';
    delete[] m_password;
    m_password = nullptr;
}

std::string TamblorUser::WithName(int id, const char* name) const
{
    std::string text = Format("f|%d|i|%d|u|%s", id, m_gameId, User());
    if (name)
        text += Format("|n|%s|", name);
    return text;
}

std::string TamblorUser::CutAvatarId(const char* id, int from)
{
    char cut[64];
    Mqbx_CopyBounded(cut, sizeof cut, id);
    if (cut[0] == 's') {
        if (char* dash = std::strchr(cut + from, '-'))
            *dash = '\0';
    }
    return cut;
}

int TamblorUser::sendRegister(const char* user, const char* password, const char* email, const char* country, int ef,
                              const char* d, const char* l, const char* udid)
{
    if (!user || !password || !email || !country || HoldsSeparator(user) || HoldsFieldSeparator(password)
        || HoldsSeparator(email) || HoldsSeparator(country) || HoldsFieldSeparator(d) || HoldsFieldSeparator(l)
        || HoldsFieldSeparator(udid))
        return RefuseArguments(kRegisterID);
    std::string text = Format("f|%d|i|%d|u|%s|p|%s|e|%s|c|%s|ef|%d|o|1|l|%s|", int(kRegisterID), m_gameId, user,
                              password, email, country, ef, l ? l : "");
    if (d)
        text += Format("d|%s|", d);
    if (udid)
        text += Format("udid|%s|", udid);
    return SendByGet(text.c_str());
}

int TamblorUser::sendChangeUserName(const char* user, const char* password, const char* newName)
{
    if (!user || !password || !newName || HoldsSeparator(user) || HoldsFieldSeparator(password)
        || HoldsSeparator(newName))
        return RefuseArguments(kChangeNameID);
    return SendByGet(
        Format("f|%d|i|%d|u|%s|p|%s|nu|%s|o|1", int(kChangeNameID), m_gameId, user, password, newName).c_str());
}

int TamblorUser::sendChangePassword(const char* user, const char* oldPassword, const char* newPassword,
                                    const char* repeatedPassword)
{
    if (!user || !oldPassword || !newPassword || !repeatedPassword || std::strcmp(newPassword, repeatedPassword) != 0
        || HoldsSeparator(user) || HoldsFieldSeparator(oldPassword) || HoldsFieldSeparator(newPassword))
        return RefuseArguments(kChangePasswordID);
    return SendByGet(Format("f|%d|i|%d|u|%s|p|%s|np|%s|vp|%s|", int(kChangePasswordID), m_gameId, user, oldPassword,
                            newPassword, repeatedPassword)
                         .c_str());
}

int TamblorUser::sendRetrievalPassword(const char* user)
{
    if (!user || HoldsSeparator(user))
        return RefuseArguments(kRetrievePasswordID);
    return SendByGet(Format("f|%d|i|%d|u|%s|", int(kRetrievePasswordID), m_gameId, user).c_str());
}

int TamblorUser::sendGetUserGameList(const char* name, int d, int l)
{
    if (d < 0 || l < 0 || HoldsSeparator(name))
        return RefuseArguments(kGameListID);
    std::string text = Format("f|%d|i|%d|u|%s|d|%d|l|%d", int(kGameListID), m_gameId, User(), d, l);
    if (name)
        text += Format("|n|%s|", name);
    return SendByGet(text.c_str());
}

int TamblorUser::sendGetReputation(const char* name)
{
    if (HoldsSeparator(name))
        return RefuseArguments(kReputationID);
    return SendByGet(WithName(kReputationID, name).c_str());
}

int TamblorUser::sendPointUserReputation(const char* name, int r)
{
    if (!name || (r != 1 && r != 5) || HoldsSeparator(name))
        return RefuseArguments(kPointReputationID);
    return SendByGet(Format("f|%d|i|%d|u|%s|n|%s|r|%d|", int(kPointReputationID), m_gameId, User(), name, r).c_str());
}

int TamblorUser::sendGetUserPhoto(const char* name)
{
    if (HoldsSeparator(name))
        return RefuseArguments(kPhotoID);
    return SendByGet(WithName(kPhotoID, name).c_str());
}

int TamblorUser::sendUploadUserPhoto(const char* data)
{
    if (!data || HoldsFieldSeparator(data))
        return RefuseArguments(kUploadPhotoID);
    const std::string value = data[0] == 's' ? CutAvatarId(data, 0) : std::string(data);
    return SendByPost(Format("f|%d|i|%d|u|%s|d|%s|", int(kUploadPhotoID), m_gameId, User(), value.c_str()).c_str());
}

int TamblorUser::sendGetUserInfo(const char* name)
{
    if (HoldsSeparator(name))
        return RefuseArguments(kUserInfoID);
    return SendByGet(WithName(kUserInfoID, name).c_str());
}

int TamblorUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                                    const char* lastName, int sex, const char* birthday)
{
    if ((!email && emailFlag == -1 && !country && !firstName && !lastName && sex == -1 && !birthday)
        || HoldsSeparator(email) || HoldsSeparator(country) || HoldsSeparator(firstName) || HoldsSeparator(lastName)
        || HoldsSeparator(birthday))
        return RefuseArguments(kUpdateInfoID);
    std::string text = Format("f|%d|i|%d|u|%s", int(kUpdateInfoID), m_gameId, User());
    if (email)
        text += Format("|email|%s", email);
    if (emailFlag != -1)
        text += Format("|email_flag|%d", emailFlag);
    if (country)
        text += Format("|country|%s", country);
    if (firstName)
        text += Format("|firstname|%s", firstName);
    if (lastName)
        text += Format("|lastname|%s", lastName);
    if (sex != -1)
        text += Format("|sex|%d", sex);
    if (birthday)
        text += Format("|birthday|%s|", birthday);
    return SendByGet(text.c_str());
}

int TamblorUser::sendGetTrophyIcon(int t)
{
    return SendByGet(Format("f|%d|i|%d|u|%s|t|%d|", int(kTrophyIconID), m_gameId, User(), t).c_str());
}

int TamblorUser::sendAwardTrophy(const int* ids, int count)
{
    if (!ids || count <= 0)
        return RefuseArguments(kAwardTrophyID);
    std::string list;
    for (int i = 0; i < count; ++i)
        list += Format(i + 1 < count ? "%d," : "%d", ids[i]);
    if (list.size() > 255)
        return RefuseArguments(kAwardTrophyID);
    return SendByGet(Format("f|%d|i|%d|u|%s|t|%s|", int(kAwardTrophyID), m_gameId, User(), list.c_str()).c_str());
}

int TamblorUser::sendGetGameTrophyList(int p)
{
    const std::string text = p == -1 ? Format("f|%d|i|%d|u|%s|", int(kGameTrophyListID), m_gameId, User())
                                     : Format("f|%d|i|%d|u|%s|p|%d|", int(kGameTrophyListID), m_gameId, User(), p);
    return SendByGet(text.c_str());
}

int TamblorUser::sendGetUserGameTrophyList(int p, const char* name)
{
    if (HoldsSeparator(name))
        return RefuseArguments(kUserGameTrophyListID);
    std::string text = Format("f|%d|i|%d|u|%s", int(kUserGameTrophyListID), m_gameId, User());
    if (p != -1)
        text += Format("|p|%d", p);
    if (name)
        text += Format("|n|%s|", name);
    return SendByGet(text.c_str());
}

int TamblorUser::sendGetAdvRSS(int p)
{
    const std::string text = p == -1 ? Format("f|%d|i|%d|u|%s|", int(kAdvRssID), m_gameId, User())
                                     : Format("f|%d|i|%d|u|%s|p|%d|", int(kAdvRssID), m_gameId, User(), p);
    return SendByPost(text.c_str());
}

int TamblorUser::sendGetGameIcon(int p)
{
    const std::string text = p == -1 ? Format("f|%d|i|%d|u|%s|", int(kGameIconID), m_gameId, User())
                                     : Format("f|%d|i|%d|u|%s|p|%d|", int(kGameIconID), m_gameId, User(), p);
    return SendByGet(text.c_str());
}

int TamblorUser::sendGetGeneralCondition(const char* l)
{
    if (HoldsFieldSeparator(l))
        return RefuseArguments(kConditionID);
    return SendByGet(Format("f|%d|i|%d|u|%s|l|%s|", int(kConditionID), m_gameId, "12345", l ? l : "").c_str());
}

int TamblorUser::sendGetAttention()
{
    return SendByGet(Format("f|%d|i|%d|u|%s|", int(kAttentionID), m_gameId, User()).c_str());
}

int TamblorUser::sendDownloadAvatar(const char* avatarId)
{
    if (!avatarId || HoldsFieldSeparator(avatarId))
        return RefuseArguments(kDownloadAvatarID);
    return SendByGet(Format("f|%d|i|%d|u|%s|d|%s", int(kDownloadAvatarID), m_gameId, User(),
                            CutAvatarId(avatarId, 1).c_str())
                         .c_str());
}

int TamblorUser::sendDelCustomAvatar(const char* avatarId)
{
    if (!avatarId || HoldsFieldSeparator(avatarId))
        return RefuseArguments(kDelAvatarID);
    return SendByGet(Format("f|%d|i|%d|u|%s|d|%s", int(kDelAvatarID), m_gameId, User(), avatarId).c_str());
}

int TamblorUser::sendGetAvatarList()
{
    return SendByGet(Format("f|%d|i|%d|u|%s", int(kAvatarListID), m_gameId, User()).c_str());
}

int TamblorUser::ReadNamedUser(const char* payload)
{
    m_namedUser.clear();
    if (FieldOf(payload, 0, '|', 256) != "n")
        return 0;
    m_namedUser = FieldOf(payload, 1, '|', 16);
    return 2;
}

void TamblorUser::ParseUserInfo(const char* payload, int offset)
{
    auto value = [&](int k, int size) { return FieldOf(payload, offset + 1 + 2 * k, '|', size); };
    m_userNumber = value(0, 16);
    m_userName = value(1, 16);
    m_email = value(2, 128);
    m_emailFlag = std::atoi(value(3, 128).c_str()) != 0 ? 1 : 0;
    m_country = value(4, 128);
    m_avatarSuffix = value(6, 128);
    m_avatarId = CompleteAvatarId(value(5, 128), m_avatarSuffix, 128);
    m_reputation = std::atoi(value(7, 128).c_str());
    m_further1 = value(8, 128);
    m_further2 = value(9, 128);
    m_furtherFlag = std::atoi(value(10, 128).c_str()) != 0 ? 1 : 0;
    m_further3 = value(11, 128);
    m_furtherNumber = std::atoi(value(12, 128).c_str());
    m_totalTrophies = std::atoi(value(13, 128).c_str());
}

void TamblorUser::OnUpdateSuccess(int id)
{
    const char* payload = m_replyCursor;
    int offset = 0;
    switch (id) {
    case kGameListID: {
        offset = ReadNamedUser(payload);
        int count = CountFields(payload, '|') - (offset ? 1 : 0);
        // The count cannot exceed the records the reply carries.
        const int present = CountFields(payload, '|') - offset;
        if (count > present)
            count = present;
        count = CapListCount(count, "game list");
        m_games.assign(size_t(count > 0 ? count : 0), Game());
        // Records are read front to back, so a long list costs its length once.
        Mqbx_FieldReader fields(payload, '|');
        fields.Skip(offset);
        for (size_t i = 0; i < m_games.size(); ++i) {
            const std::string record = fields.Next(256);
            Mqbx_FieldReader sub(record.c_str(), '^');
            m_games[i].pid = sub.Next(128);
            m_games[i].name = sub.Next(128);
            m_games[i].trophies = std::atoi(sub.Next(8).c_str());
        }
        break;
    }
    case kReputationID: {
        offset = ReadNamedUser(payload);
        const std::string parts = FieldOf(payload, offset, '|', 256);
        m_reputation = std::atof(FieldOf(parts.c_str(), 0, ',', 128).c_str());
        m_badReputation = std::atoi(FieldOf(parts.c_str(), 1, ',', 128).c_str());
        m_goodReputation = std::atoi(FieldOf(parts.c_str(), 2, ',', 128).c_str());
        break;
    }
    case kPhotoID:
        offset = ReadNamedUser(payload);
        if (offset == 0) {
            m_avatarSuffix = FieldOf(payload, 3, '|', 64);
            m_avatarId = CompleteAvatarId(FieldOf(payload, 1, '|', 64), m_avatarSuffix, 64);
            m_otherAvatarId.clear();
            m_otherAvatarSuffix.clear();
        } else {
            m_otherAvatarSuffix = FieldOf(payload, 5, '|', 64);
            m_otherAvatarId = CompleteAvatarId(FieldOf(payload, 3, '|', 64), m_otherAvatarSuffix, 64);
        }
        break;
    case kUserInfoID:
        offset = ReadNamedUser(payload);
        ParseUserInfo(payload, offset);
        break;
    case kGameIconID: {
        const int start = Mqbx_API_PARSE_DATA(payload, nullptr, 0, 1, '|');
        m_gameIcon.clear();
        if (start >= 0) {
            const char* end = std::strchr(payload + start, '|');
            m_gameIcon.assign(payload + start, end ? size_t(end - (payload + start)) : std::strlen(payload + start));
        }
        m_gameIconText = FieldOf(payload, 3, '|', 8);
        m_gameIconNumber = std::atoi(FieldOf(payload, 5, '|', 256).c_str());
        break;
    }
    case kAttentionID:
        m_attention = payload;
        break;
    case kAvatarListID: {
        const int count = CapListCount(CountFields(payload, '|'), "avatar list", kMaxAvatarRecords);
        m_avatars.assign(size_t(count), Avatar());
        Mqbx_FieldReader fields(payload, '|');
        for (int i = 0; i < count; ++i) {
            const std::string record = fields.Next(256);
            Mqbx_FieldReader sub(record.c_str(), '^');
            Avatar& a = m_avatars[size_t(i)];
            const std::string id = sub.Next(128);
            a.second = sub.Next(128);
            a.id = CompleteAvatarId(id, a.second, 128);
            a.state = std::atoi(sub.Next(8).c_str());
        }
        break;
    }
    case kCountryID:
        m_country = FieldOf(payload, 1, '|', 128);
        break;
    case kUserStateID: {
        offset = ReadNamedUser(payload);
        m_stateFlag = false;
        if (FieldOf(payload, offset, '|', 256) != "t")
            break;
        m_stateFlag = std::atoi(FieldOf(payload, offset + 1, '|', 256).c_str()) != 1;
        if (m_stateFlag && FieldOf(payload, offset + 2, '|', 256) == "a") {
            const std::string parts = FieldOf(payload, offset + 3, '|', 256);
            m_stateTextA = FieldOf(parts.c_str(), 0, '^', 128);
            m_stateTextB = FieldOf(parts.c_str(), 1, '^', 128);
            const std::string number = FieldOf(parts.c_str(), 2, '^', 128);
            m_stateNumber = number.empty() ? -1 : std::atoi(number.c_str());
        }
        break;
    }
    case kUserDataID: {
        offset = ReadNamedUser(payload);
        const int start = Mqbx_API_PARSE_DATA(payload, nullptr, 0, offset, '|');
        m_userData = start >= 0 ? payload + start : "";
        break;
    }
    case kBestScoreID:
        offset = ReadNamedUser(payload);
        m_bestScore = std::atoi(FieldOf(payload, offset, '|', 256).c_str());
        break;
    case kTrophyCountID:
        offset = ReadNamedUser(payload);
        m_trophyCount = std::atoi(FieldOf(payload, offset, '|', 256).c_str());
        break;
    default:
        break;
    }
    TamblorWebComponent::OnUpdateSuccess(id);
}

void TamblorUser::OnUpdateFailure(int id)
{
    const int code = GetNextResponseIntToken();
    if (id == kRegisterID && code == kNameTaken && IsNextResponseStringToken("u")) {
        char name[17];
        GetNextResponseToken(name, sizeof name);
        m_proposedName = name;
    }
    if (m_observer)
        m_observer->OnRequestFailure(id, code);
}

} // namespace vendrel
