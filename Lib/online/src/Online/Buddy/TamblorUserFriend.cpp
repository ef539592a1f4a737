#include "TamblorUserFriend.h"

#include "MqbxPorting.h"

#include <cstdlib>
#include <cstring>

namespace vendrel {

const TamblorUserFriend::Friend* TamblorUserFriend::At(int i) const
{
    if (i < 0 || i >= m_friendCount || size_t(i) >= m_friends.size())
        return nullptr;
    return &m_friends[size_t(i)];
}

const char* TamblorUserFriend::GetName(int i) const { return At(i) ? At(i)->name.c_str() : nullptr; }
const char* TamblorUserFriend::GetCountry(int i) const { return At(i) ? At(i)->country.c_str() : nullptr; }
const char* TamblorUserFriend::GetCurrentGame(int i) const { return At(i) ? At(i)->currentGame.c_str() : nullptr; }
const char* TamblorUserFriend::GetCurrentLanguage(int i) const { return At(i) ? At(i)->language.c_str() : nullptr; }
const char* TamblorUserFriend::GetAvatarId(int i) const { return At(i) ? At(i)->avatarId.c_str() : nullptr; }
double TamblorUserFriend::GetReputation(int i) const { return At(i) ? At(i)->reputation : -1.0; }
int TamblorUserFriend::GetState(int i) const { return At(i) ? At(i)->state : -1; }
int TamblorUserFriend::GetTotalTrophyScore(int i) const { return At(i) ? At(i)->totalTrophyScore : -1; }

int TamblorUserFriend::sendAddUserFriend(const char* name, const char* message)
{
    if (!name || HoldsSeparator(name) || HoldsFieldSeparator(message))
        return RefuseArguments(kAddID);
    std::string text = Format("f|%d|i|%d|u|%s|n|%s|", int(kAddID), m_gameId, User(), name);
    if (message) {
        const std::string field = Format("m|%s|", message);
        if (field.size() > 255)
            return RefuseArguments(kAddID);
        text += field;
    }
    return SendByGet(text.c_str());
}

int TamblorUserFriend::sendDelUserFriend(const char* name)
{
    if (!name || HoldsSeparator(name))
        return RefuseArguments(kDeleteID);
    return SendByGet(Format("f|%d|i|%d|u|%s|n|%s|", int(kDeleteID), m_gameId, User(), name).c_str());
}

int TamblorUserFriend::sendGetUserFriends(int a, int c)
{
    return SendByGet(Format("f|%d|i|%d|u|%s|a|%d|c|%d|", int(kListID), m_gameId, User(), a, c).c_str());
}

int TamblorUserFriend::sendConfirmUserFriend(const char* name, int accept)
{
    if (!name || HoldsSeparator(name))
        return RefuseArguments(kConfirmID);
    return SendByGet(Format("f|%d|i|%d|u|%s|n|%s|c|%d|", int(kConfirmID), m_gameId, User(), name, accept ? 1 : 0).c_str());
}

int TamblorUserFriend::sendGetUserFriendsCount()
{
    return SendByGet(Format("f|%d|i|%d|u|%s|", int(kCountID), m_gameId, User()).c_str());
}

void TamblorUserFriend::ParseList(const char* payload)
{
    m_friends.clear();
    // The records are read front to back, each from the end of the one
    // before, so a long list costs its length once.
    Mqbx_FieldReader fields(payload, '|');
    fields.Skip(1);
    int count = std::atoi(fields.Next(512).c_str());
    fields.Skip(1);
    // The count cannot exceed the records the reply carries.
    const int present = CountFields(payload, '|') - 3;
    if (count > present)
        count = present;
    if (count < 0)
        count = 0;
    count = CapListCount(count, "friend list");
    m_friendCount = count;
    m_friends.resize(size_t(count));
    static const int kSubFieldSizes[11] = {128, 128, 128, 256, 256, 256, 128, 256, 10, 64, 32};
    for (int i = 0; i < count; ++i) {
        const std::string record = fields.Next(512);
        Mqbx_FieldReader subFields(record.c_str(), '^');
        std::string sub[11];
        for (int k = 0; k < 11; ++k)
            sub[k] = subFields.Next(kSubFieldSizes[k]);
        Friend& f = m_friends[size_t(i)];
        f.firstValue = sub[0];
        f.name = sub[1];
        f.country = sub[2];
        const std::string& reputation = sub[3];
        f.reputation = std::atof(FieldOf(reputation.c_str(), 0, ',', 128).c_str());
        f.reputation2 = std::atoi(FieldOf(reputation.c_str(), 1, ',', 128).c_str());
        f.reputation3 = std::atoi(FieldOf(reputation.c_str(), 2, ',', 128).c_str());
        f.totalTrophyScore = std::atoi(sub[4].c_str());
        f.state = std::atoi(sub[5].c_str());
        f.currentGame = sub[6];
        f.furtherNumber = std::atoi(sub[7].c_str());
        f.language = sub[8];
        f.avatarSuffix = sub[10];
        f.avatarId = CompleteAvatarId(sub[9], f.avatarSuffix, 64);
    }
}

void TamblorUserFriend::OnUpdateSuccess(int id)
{
    if (id == kListID) {
        ParseList(m_replyCursor);
    } else if (id == kCountID) {
        m_friends.clear();
        const int count = std::atoi(FieldOf(m_replyCursor, 0, '|', 8).c_str());
        m_friendCount = count < 0 ? 0 : count;
    }
    TamblorWebComponent::OnUpdateSuccess(id);
}

} // namespace vendrel
