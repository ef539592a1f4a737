#pragma once

// The user's messages on the web service: the inbox and the sent list,
// reading a message (with one web link and, under a user's message, the
// service's attention text), writing one to a typed or picked recipient,
// deleting, answering friend requests, replying and adding the sender as a
// friend. Opened with a name the screen starts on the writing page and ends
// once the message is sent.

#include "VendrelState.h"

#include <cstddef>

class VendrelStateMessage : public VendrelState {
public:
    enum {
        kItemNew = 0x800,
        kItemDelete = 0x801,
        kItemRefresh = 0x804,
        kItemSentList = 0x805,
        kItemReply = 0x900,
        kItemReadDelete = 0x901,
        kItemAddSender = 0x902,
        kItemPick = 0xb01,
        kItemYes = 0x700, ///< the confirm menu's yes
        kItemNo = 0x701,  ///< the confirm menu's no
    };
    enum Page { kPageInbox = 0, kPageRead = 1, kPageWrite = 2, kPageSent = 3, kPageWait = 4, kPageNotice = 5 };
    static constexpr int kRecipientBytes = 16;
    static constexpr int kTitleBytes = 32;
    static constexpr int kBodyBytes = 180;

    /// A non-null `openerName` opens the writing page addressed to it.
    VendrelStateMessage(VendrelStateHandler* handler, const char* openerName);
    ~VendrelStateMessage() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kMessages; }
    bool IsProcess() override { return m_page == kPageWait; }

    /// A service time stamp "Y-M-D h:m:s" in the language's order (-1: the
    /// host's language); nothing is written for an unknown language.
    static void GetDateTimeStrByLang(const char* text, char* out, size_t outSize, int language);
    /// The first "http://" link (any case) of the text; both -1 when none.
    static void checkHttpLink(const char* text, int& start, int& end);
    bool IsTouchInLinkArea(int x, int y);
    /// Headers of the held list that are not read yet.
    static int GetNewMsgCount();
    void ChangeOffset(int offset);
    void ChangeMsgBoxOffset(int offset, int lines, int visibleLines, int font, int trackLength);
    void PaintMessageBox();
    void PaintMessageSendBox();
    void PaintMessageRead();
    void PaintMessageWrite();
    void PaintHScoreBar();

    int m_page;
    int m_savedPage;
    int m_selRow;
    char m_recipient[kRecipientBytes];
    const char* m_openerName;
    char m_title[kTitleBytes];
    char m_body[kBodyBytes];
    char m_display[kBodyBytes + 4];
    int m_rowHeight;
    int m_listTop;
    int m_listHeight;
    int m_thumbPos;
    int m_offset;
    int m_prevOffset;
    int m_lastY;
    bool m_pressed;
    bool m_moved;
    int m_velocity;
    bool m_barDrag;
    bool m_confirmVisible;
    VendrelMenu* m_listMenu;
    VendrelMenu* m_readMenu;
    VendrelMenu* m_writeMenu;
    VendrelMenu* m_confirmMenu;
    VendrelMenu* m_sentMenu;
    bool m_deletePending;
    bool m_sentNotice;
    bool m_openAfterRefresh;
    bool m_readingSent;
    int m_lineCount;
    int m_linkStart;
    int m_linkEnd;
    char* m_linkText;
    int m_linkRect[4];
    bool m_linkPressed;

    /// The title a message gets: the body's first line, at most 31 bytes,
    /// never cut inside a character.
    static void MakeTitle(const char* body, char* title, size_t titleSize);

private:
    void ShowNotice(int titleId, const char* text, int savedPage, bool twoButtons);
    void SendMessage();
    void RefreshInbox();
    void RefreshSent();
    void FindLink();
    void ReadPageLines();
    void PaintList(bool sent);
    void PushEntry(int titleId, char* buffer, unsigned maxLength, bool multiLine);
    int CurrentType() const;
    const char* CurrentSender() const;
};
