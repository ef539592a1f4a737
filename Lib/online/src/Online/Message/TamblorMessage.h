#pragma once

// The user's message box on the web service: counts by category, received
// and sent message headers, reading, sending and deleting messages.

#include "TamblorWebComponent.h"

#include <string>
#include <vector>

namespace vendrel {

class TamblorMessage : public TamblorWebComponent {
public:
    enum {
        kCountID = 74, kHeaderID = 75, kReadID = 76, kSendID = 77, kDeleteID = 78, kCountOtherID = 91,
        kSentHeaderID = 92, kReadSentID = 93, kDeleteSentID = 94
    };
    /// Size of the text a message request is built in.
    static constexpr size_t kRequestTextSize = 1024;

    int getMsgListCount() const { return m_listCount; }
    int getMsgID(int i) const;
    int getMsgType(int i) const;
    const char* getMsgTitle(int i) const;
    /// Replaces the title of header i (the screens store decoded titles).
    void setMsgTitle(int i, const std::string& title);
    const char* getMsgSender(int i) const;
    int getMsgReadState(int i) const;
    /// The creation time of header i as local wall time "YYYY-MM-DD hh:mm:ss",
    /// in a text that the next call overwrites; null outside the list.
    const char* getMsgCreatedTime(int i) const;
    const char* getMsgBody() const { return m_messageText.empty() && !m_hasMessage ? nullptr : m_messageText.c_str(); }
    /// Replaces the text of the message read (the screens store decoded bodies).
    void setMsgBody(const std::string& body) { m_messageText = body; }
    /// Count k (0 to 2) of the category bit (1, 2, 4, 8, 16 or 32); -1 otherwise.
    int getMsgCount(int category, int k) const;
    int getCurrentMsgPosition() const;

    int SendGetMessageCount(int flags, int r);
    int SendGetMessageHeader(int flags, int r, int a, int c);
    int SendReadMessage(int m);
    /// Refuses, with -100 and nothing sent, a null recipient, title or text,
    /// length 0, type 1, values holding separators and a text too long to send.
    int SendOnlineMessage(const char* recipient, int type, const char* title, const char* text, int length);
    int SendDeleteMessage(int m);
    int SendGetMySentMessageHeader(int flags, int a, int c);
    int SendReadMySentMessage(int m);
    int SendDeleteMySentMessage(int m);

    /// Converts a server time "Y-M-D h:m:s" in UTC into local wall time.
    static std::string convertTime(const char* serverTime);

    void OnUpdateSuccess(int id) override;

private:
    struct Header {
        int id = 0;
        std::string title, furtherText, sender, createdTime;
        int read = 0;
        int type = -1;
    };
    std::vector<Header> m_list;
    int m_listCount = 0;
    int m_currentMessageId = -1;
    std::string m_messageText;
    bool m_hasMessage = false;
    int m_counts[6][3] = {};

    const Header* At(int i) const;
    /// "t|bits|" for a category filter, "" for no filter (-1).
    static std::string CategoryField(int flags, int highestBit);
    void ParseHeaders(const char* payload, bool sent);
};

} // namespace vendrel
