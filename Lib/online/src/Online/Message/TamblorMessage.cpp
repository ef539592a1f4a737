#include "TamblorMessage.h"

#include "MqbxPorting.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace vendrel {

const TamblorMessage::Header* TamblorMessage::At(int i) const
{
    if (i < 0 || i >= m_listCount || size_t(i) >= m_list.size())
        return nullptr;
    return &m_list[size_t(i)];
}

int TamblorMessage::getMsgID(int i) const { return At(i) ? At(i)->id : -1; }
int TamblorMessage::getMsgType(int i) const { return At(i) ? At(i)->type : -1; }
const char* TamblorMessage::getMsgTitle(int i) const { return At(i) ? At(i)->title.c_str() : nullptr; }
void TamblorMessage::setMsgTitle(int i, const std::string& title)
{
    if (At(i))
        m_list[size_t(i)].title = title;
}

const char* TamblorMessage::getMsgSender(int i) const { return At(i) ? At(i)->sender.c_str() : nullptr; }
int TamblorMessage::getMsgReadState(int i) const { return At(i) ? At(i)->read : -1; }

const char* TamblorMessage::getMsgCreatedTime(int i) const
{
    static char text[128];
    if (!At(i))
        return nullptr;
    Mqbx_CopyBounded(text, sizeof text, convertTime(At(i)->createdTime.c_str()).c_str());
    return text;
}

int TamblorMessage::getMsgCount(int category, int k) const
{
    if (k < 0 || k > 2)
        return -1;
    for (int index = 0; index < 6; ++index)
        if (category == 1 << index)
            return m_counts[index][k];
    return -1;
}

int TamblorMessage::getCurrentMsgPosition() const
{
    for (int i = 0; i < m_listCount && size_t(i) < m_list.size(); ++i)
        if (m_list[size_t(i)].id == m_currentMessageId)
            return i;
    return -1;
}

std::string TamblorMessage::CategoryField(int flags, int highestBit)
{
    if (flags == -1)
        return "";
    std::string bits;
    for (int bit = 1; bit <= highestBit; bit <<= 1) {
        if (!(flags & bit))
            continue;
        if (!bits.empty())
            bits += ',';
        bits += std::to_string(bit);
    }
    return "t|" + bits + "|";
}

int TamblorMessage::SendGetMessageCount(int flags, int r)
{
    std::string text = Format("f|%d|i|%d|u|%s|", int(kCountID), m_gameId, User());
    if (flags != -1)
        text += CategoryField(flags, 16) + Format("r|%d|", r);
    return SendByGet(text.c_str());
}

int TamblorMessage::SendGetMessageHeader(int flags, int r, int a, int c)
{
    const std::string text = Format("f|%d|i|%d|u|%s|", int(kHeaderID), m_gameId, User()) + CategoryField(flags, 32)
                             + Format("r|%d|a|%d|c|%d|", r, a, c);
    return SendByGet(text.c_str());
}

int TamblorMessage::SendReadMessage(int m)
{
    m_currentMessageId = m;
    return SendByGet(Format("f|%d|i|%d|u|%s|m|%d|", int(kReadID), m_gameId, User(), m).c_str());
}

int TamblorMessage::SendOnlineMessage(const char* recipient, int type, const char* title, const char* text, int length)
{
    if (!recipient || !title || !text || length == 0 || type == 1 || HoldsSeparator(recipient)
        || HoldsFieldSeparator(title) || HoldsFieldSeparator(text))
        return RefuseArguments(kSendID);
    const std::string request = Format("f|%d|i|%d|u|%s|t|%d|l|%s|o|%s|n|%s|", int(kSendID), m_gameId, User(), type,
                                       title, text, recipient);
    if (request.size() >= kRequestTextSize)
        return RefuseArguments(kSendID);
    return SendByGet(request.c_str());
}

int TamblorMessage::SendDeleteMessage(int m)
{
    return SendByGet(Format("f|%d|i|%d|u|%s|m|%d|", int(kDeleteID), m_gameId, User(), m).c_str());
}

int TamblorMessage::SendGetMySentMessageHeader(int flags, int a, int c)
{
    const std::string text = Format("f|%d|i|%d|u|%s|", int(kSentHeaderID), m_gameId, User()) + CategoryField(flags, 16)
                             + Format("a|%d|c|%d|", a, c);
    return SendByGet(text.c_str());
}

int TamblorMessage::SendReadMySentMessage(int m)
{
    m_currentMessageId = m;
    return SendByGet(Format("f|%d|i|%d|u|%s|m|%d|", int(kReadSentID), m_gameId, User(), m).c_str());
}

int TamblorMessage::SendDeleteMySentMessage(int m)
{
    return SendByGet(Format("f|%d|i|%d|u|%s|m|%d|", int(kDeleteSentID), m_gameId, User(), m).c_str());
}

std::string TamblorMessage::convertTime(const char* serverTime)
{
    std::tm broken = {};
    if (!serverTime || std::sscanf(serverTime, "%d-%d-%d %d:%d:%d", &broken.tm_year, &broken.tm_mon, &broken.tm_mday,
                                   &broken.tm_hour, &broken.tm_min, &broken.tm_sec) != 6)
        return "";
    broken.tm_year -= 1900;
    broken.tm_mon -= 1;
    broken.tm_isdst = -1;
    std::tm local = broken;
    if (mktime(&local) == time_t(-1))
        return "";
    // The local zone's offset from UTC at that moment, added to the UTC time.
    broken.tm_sec += int(local.tm_gmtoff);
    broken.tm_isdst = -1;
    mktime(&broken);
    char text[128] = {};
    std::strftime(text, sizeof text, "%F %T", &broken);
    return text;
}

void TamblorMessage::ParseHeaders(const char* payload, bool sent)
{
    // The records are read front to back, each from the end of the one
    // before, so a long list costs its length once.
    Mqbx_FieldReader fields(payload, '|');
    fields.Skip(1);
    int count = std::atoi(fields.Next(128).c_str());
    fields.Skip(1);
    // The count cannot exceed the records the reply carries.
    const int present = CountFields(payload, '|') - 3;
    if (count > present)
        count = present;
    if (count < 0)
        count = 0;
    count = CapListCount(count, sent ? "sent message list" : "message list");
    m_list.assign(size_t(count), Header());
    m_listCount = count;
    for (int i = 0; i < count; ++i) {
        const std::string record = fields.Next(256);
        Mqbx_FieldReader sub(record.c_str(), '^');
        Header& h = m_list[size_t(i)];
        h.id = std::atoi(sub.Next(128).c_str());
        if (!sent)
            h.type = std::atoi(sub.Next(128).c_str());
        h.title = sub.Next(sent ? 128 : 256);
        if (sent) {
            h.furtherText = sub.Next(128);
            h.sender = sub.Next(128);
        } else {
            h.sender = sub.Next(128);
            h.furtherText = sub.Next(128);
        }
        h.createdTime = sub.Next(128);
        h.read = std::atoi(sub.Next(128).c_str()) != 0 ? 1 : 0;
    }
}

void TamblorMessage::OnUpdateSuccess(int id)
{
    switch (id) {
    case kCountID:
    case kCountOtherID:
        for (int category = 0; category < 6; ++category) {
            const std::string record = FieldOf(m_replyCursor, category, '|', 32);
            for (int k = 0; k < 3; ++k)
                m_counts[category][k] = std::atoi(FieldOf(record.c_str(), k + 1, '^', 8).c_str());
        }
        break;
    case kHeaderID:
        ParseHeaders(m_replyCursor, false);
        break;
    case kSentHeaderID:
        ParseHeaders(m_replyCursor, true);
        break;
    case kReadID:
    case kReadSentID:
        m_messageText = m_replyCursor;
        m_hasMessage = true;
        break;
    default:
        break;
    }
    TamblorWebComponent::OnUpdateSuccess(id);
}

} // namespace vendrel
