/*
 * Runs the private message screens on one state object: inbox, sent list, reading and writing,
 * with m_page choosing what is painted and which touches count. An action that needs the server
 * notes a page in m_savedPage and switches to kPageWait; OnRequestSuccess then picks the next
 * page, while OnRequestFailure puts up a notice that leads back to m_savedPage. Opening an inbox
 * message is a chain: the message is fetched, then the friend list, and then the reading page
 * appears. Inbox and sent list share the one list in m_gl_message, so changing between them
 * reloads it. Lists and text pages also share m_offset and m_velocity, and ChangeOffset picks its
 * limits by m_page, so the page has to be set first.
 */
#include "VendrelStateMessage.h"

#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VDRServices.h"
#include "VendrelBase64.h"
#include "VendrelHost.h"
#include "VendrelMenu.h"
#include "VendrelStateEdit.h"
#include "VendrelStateFriends.h"
#include "VendrelStringManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vendrel;

namespace {

enum { kPress = 1, kRelease = 2, kHeld = 3 };
// Message types as the server list reports them. User messages are the ones whose title and body
// are Base64 in the inbox. System, user and news messages open on the reading page; a message of
// another type is shown as a yes/no question instead.
enum { kTypeSystem = 1, kTypeUser = 2, kTypeFriendRequest = 4, kTypeNews = 32 };

// Rectangles are x, y, width, height. The list area ends at 50 + 184 = 234, the same bounds the
// press test in HandleEvent and the clip in PaintList use, so these have to change together.
const _TouchRect kListArea{34, 50, 413, 184};
const _TouchRect kBodyArea{80, 100, 320, 160};
const _TouchRect kRecipientArea{107, 65, 270, 25};
// Both text pages show seven lines, and the scroll bar's thumb travels kTrack pixels. Painting,
// clamping and dragging share these values, which keeps the thumb in step with the text.
constexpr int kVisibleLines = 7;
constexpr int kTrack = 154;
constexpr int kTextFont = 6;

// Gives 1 for zero. The callers pass a velocity whose absolute value is above 1, so that case does
// not arise while slowing down.
int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

// Replaces a Base64 text with its decoding.
std::string Decode(const char* text)
{
    if (!text || !*text)
        return std::string();
    // base64_decode hands back an array through this pointer, and it is released here with
    // delete[] once its bytes are copied. A length that is not positive gives an empty text.
    char* out = nullptr;
    int length = 0;
    base64_decode(text, int(std::strlen(text)), out, length);
    std::string decoded(out ? out : "", size_t(length > 0 ? length : 0));
    delete[] out;
    // A zero byte inside would end the text early anyway; keep what shows.
    return std::string(decoded.c_str());
}

bool InsideText(int x, int y)
{
    return x >= 105 && x <= 370 && y > 114 && y < 280;
}

} // namespace

// An opener name starts the screen on the writing page with that recipient filled in; null starts
// it on the inbox. m_savedPage is initialised from m_page, so m_page has to be declared before it
// in the class. A selected row of -1 stands for an empty list.
VendrelStateMessage::VendrelStateMessage(VendrelStateHandler* handler, const char* openerName)
    : VendrelState(handler, true), m_page(openerName ? kPageWrite : kPageInbox), m_savedPage(m_page),
      m_selRow(m_gl_message->getMsgListCount() > 0 ? 0 : -1), m_recipient{}, m_openerName(openerName), m_title{},
      m_body{}, m_display{}, m_rowHeight(46), m_listTop(50), m_listHeight(184), m_thumbPos(0), m_offset(0),
      m_prevOffset(0), m_lastY(0), m_pressed(false), m_moved(false), m_velocity(0), m_barDrag(false),
      m_confirmVisible(false), m_listMenu(new VendrelMenu(0, 0)), m_readMenu(new VendrelMenu(0, 0)),
      m_writeMenu(new VendrelMenu(0, 0)), m_confirmMenu(nullptr), m_sentMenu(new VendrelMenu(0, 0)),
      m_deletePending(false), m_sentNotice(false), m_openAfterRefresh(false), m_readingSent(false),
      m_lineCount(0), m_linkStart(-1), m_linkEnd(-1), m_linkText(nullptr), m_linkRect{}, m_linkPressed(false)
{
    // One row per button: owning menu, id, touch area, picture with its vertical shift, and title
    // text, where -1 means no title. kItemDelete appears in both the inbox and the sent menu, so
    // one branch of OnMenuItemClicked serves both and has to tell them apart by page.
    const struct {
        VendrelMenu* menu;
        int id;
        _TouchRect rect;
        int pic;
        int picY;
        int title;
    } items[] = {
        {m_listMenu, kItemNew, {255, 250, 60, 60}, 156, 0, 225},
        {m_listMenu, kItemDelete, {332, 250, 60, 60}, 158, 0, 227},
        {m_listMenu, kItemSentList, {408, 250, 60, 60}, 160, 0, 233},
        {m_listMenu, kItemRefresh, {408, 15, 60, 35}, 162, -5, -1},
        {m_sentMenu, kItemDelete, {408, 250, 60, 60}, 77, 230, -1},
        {m_readMenu, kItemReply, {408, 250, 60, 60}, 86, 0, -1},
        {m_readMenu, kItemReadDelete, {408, 35, 45, 60}, 77, 0, -1},
        {m_readMenu, kItemAddSender, {408, 180, 60, 60}, 88, 0, -1},
        {m_writeMenu, kItemPick, {408, 35, 60, 60}, 128, 0, -1},
    };
    for (const auto& it : items) {
        it.menu->AddMenuItem(this, it.id, it.title >= 0 ? GetString(it.title, -1) : nullptr, it.rect);
        VendrelMenuItem* item = it.menu->GetItemById(it.id);
        item->SetPic(0, it.pic, 0, it.picY);
        // The picture for the selected state is the frame right after the normal one, so 156 pairs
        // with 157.
        item->SetSelPic(0, it.pic + 1, 0, it.picY);
        if (it.title >= 0) {
            item->SetFont(3, 0);
            item->SetTitlePos(30, -3, 33, 0);
        }
    }
    // A message box that already exists is reused, and the destructor of this class does not
    // delete it.
    if (!m_pMessageBox)
        m_pMessageBox = new CVendrelMessageBox("", "");
    m_confirmMenu = CVendrelMessageBox::GenerateConfirmMenu(this);
    if (openerName) {
        // The name is copied into the editable recipient field. From here on m_openerName is just
        // tested for presence: it decides whether Back and a finished send leave the screen or
        // return to the inbox.
        Mqbx_CopyBounded(m_recipient, sizeof m_recipient, openerName);
        if (VendrelMenuItem* go = m_pMenu->GetItem(1))
            go->SetTitle(GetString(42, -1));
        EnableGo(true);
    } else {
        EnableGo(false);
    }
}

VendrelStateMessage::~VendrelStateMessage()
{
    delete[] m_linkText;
    delete m_listMenu;
    delete m_readMenu;
    delete m_writeMenu;
    delete m_confirmMenu;
    delete m_sentMenu;
}

// ---------------------------------------------------------------------------
// Texts

void VendrelStateMessage::GetDateTimeStrByLang(const char* text, char* out, size_t outSize, int language)
{
    if (!text || !*text || !out || outSize == 0)
        return;
    int n[6] = {};
    const char* p = text;
    for (int k = 0; k < 6 && *p; ++k) {
        // Extra spaces are skipped before a field, so two blanks between date and time do not
        // produce an empty field that would shift the hour into the minute.
        while (*p == ' ')
            ++p;
        char digits[32];
        size_t used = 0;
        while (*p && !std::strchr("-: /", *p)) {
            // Characters beyond 31 are dropped but still consumed, so an overlong field cannot
            // overrun the buffer and the next field still starts at its own separator.
            if (used + 1 < sizeof digits)
                digits[used++] = *p;
            ++p;
        }
        digits[used] = 0;
        n[k] = std::atoi(digits);
        if (*p)
            ++p;
    }
    if (language == -1)
        language = GetHostLanguage();
    // Supplies the leading zero as a separate string: 7 prints as "0" and "7", 12 as "" and "12".
    const auto z = [](int v) { return v <= 9 ? "0" : ""; };
    const int year = n[0], month = n[1], day = n[2], hour = n[3], minute = n[4], second = n[5];
    int first, middle;
    const char* format;
    switch (language) {
    case 0:
    case 1:
        first = month, middle = day, format = "%s%d/%s%d/%s%d %s%d:%s%d:%s%d";
        break;
    case 2:
        first = day, middle = month, format = "%s%d.%s%d.%s%d %s%d:%s%d:%s%d";
        break;
    case 3:
    case 4:
    case 5:
        first = day, middle = month, format = "%s%d/%s%d/%s%d %s%d:%s%d:%s%d";
        break;
    default:
        // An unlisted language leaves the output untouched, as does an empty time, so the caller
        // has to hand in a buffer that already holds a valid string. PaintList zeroes its own for
        // this reason.
        return;
    }
    std::snprintf(out, outSize, format, z(first), first, z(middle), middle, z(year), year, z(hour), hour, z(minute),
                  minute, z(second), second);
}

void VendrelStateMessage::checkHttpLink(const char* text, int& start, int& end)
{
    start = end = -1;
    if (!text)
        return;
    const int length = int(std::strlen(text));
    for (int i = 0; i < length - 7; ++i) {
        if (Mqbx_API_STRICMP(text + i, "http://", 7) != 0)
            continue;
        start = i;
        // A link that no blank or line break follows runs to the end of the text.
        end = length;
        for (int j = i + 7; j < length; ++j)
            if (std::strchr("\r\n\t ", text[j])) {
                end = j;
                break;
            }
        return;
    }
}

// Makes the title from the first line of the body, at most 31 bytes and never more than the buffer
// holds. Clearing the buffer first supplies the terminator. The body must not be null and
// titleSize must be at least 1; a body that begins with a line break gives an empty title.
void VendrelStateMessage::MakeTitle(const char* body, char* title, size_t titleSize)
{
    std::memset(title, 0, titleSize);
    const size_t length = std::strlen(body);
    size_t n = length > 30 ? 31 : length;
    if (n > titleSize - 1)
        n = titleSize - 1;
    // Never end inside a character: step back over continuation bytes and
    // the lead byte whose character does not fit.
    if (n < length) {
        // Tests the first byte left out. If a three-byte character occupies bytes 30 to 32, the
        // cut at 31 lands on a continuation byte and moves back to 30, dropping the whole
        // character. If byte 31 starts a new character, the cut stays.
        size_t cut = n;
        while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80)
            --cut;
        n = cut;
    }
    std::memcpy(title, body, n);
    // A zero in place of the first line break ends the title there, whatever bytes follow it.
    for (size_t i = 0; i < n; ++i)
        if (title[i] == '\n')
            title[i] = 0;
}

// Counts the unread entries of the list currently loaded, so the figure is as fresh as the last
// header reply. Without a message object the result is 0.
int VendrelStateMessage::GetNewMsgCount()
{
    int count = 0;
    for (int i = 0; m_gl_message && i < m_gl_message->getMsgListCount(); ++i)
        count += m_gl_message->getMsgReadState(i) == 0;
    return count;
}

int VendrelStateMessage::CurrentType() const
{
    return m_gl_message->getMsgType(m_gl_message->getCurrentMsgPosition());
}

const char* VendrelStateMessage::CurrentSender() const
{
    const char* sender = m_gl_message->getMsgSender(m_gl_message->getCurrentMsgPosition());
    return sender ? sender : "";
}

// Copies the link out of the current body and keeps its byte range for placing the underline. It
// has to run after the body is decoded, since the range indexes the decoded text. A non-null
// m_linkText is what tells painting and touch code that there is a link; the copy is owned here
// and replaced with each message.
void VendrelStateMessage::FindLink()
{
    delete[] m_linkText;
    m_linkText = nullptr;
    const char* body = m_gl_message->getMsgBody();
    checkHttpLink(body, m_linkStart, m_linkEnd);
    if (m_linkStart < 0)
        return;
    const int n = m_linkEnd - m_linkStart;
    m_linkText = new char[size_t(n) + 1];
    std::memcpy(m_linkText, body + m_linkStart, size_t(n));
    m_linkText[n] = 0;
}

// Wraps the body at 265 pixels and stores the number of lines, which scrolling needs for its
// limits. Received user messages also get the user's attention text below, after a gap of three
// lines: 5 body lines and 4 attention lines make 5 + 4 + 3 = 12. PaintMessageRead leaves the same
// gap, so both have to agree.
void VendrelStateMessage::ReadPageLines()
{
    CVendrelFont* font = m_pHandler->GetFont(kTextFont);
    const char* body = m_gl_message->getMsgBody();
    m_lineCount = 0;
    if (font) {
        font->InitPage(body ? body : "", 265);
        m_lineCount = font->m_lineCount;
    }
    if (CurrentType() == kTypeUser && !m_readingSent)
        if (CVendrelFont* small = m_pHandler->GetFont(8)) {
            small->InitPage(m_gl_user->getAttention(), 265);
            m_lineCount += small->m_lineCount + 3;
        }
}

// ---------------------------------------------------------------------------
// Scrolling and touches

void VendrelStateMessage::ChangeOffset(int offset)
{
    if (m_page == kPageRead || m_page == kPageWrite) {
        ChangeMsgBoxOffset(offset, m_lineCount, kVisibleLines, kTextFont, kTrack);
        return;
    }
    const int n = m_gl_message->getMsgListCount();
    m_offset = offset;
    // Four rows of 46 pixels fill the 184 pixel window, so the list can scroll by the rows beyond
    // four: 10 messages allow at most 46 * 6 = 276. With fewer than four there is nothing to
    // scroll.
    if (n < 4 || offset < 0)
        m_offset = 0;
    else if (m_offset > m_rowHeight * (n - 4))
        m_offset = m_rowHeight * (n - 4);
}

// Clamps a text page and places the thumb in proportion. With a line height of 20, spacing of 2
// and 12 lines, the largest offset is 20 * 5 - 2 = 98; offset 49 then puts the thumb at 154 * 49 /
// 98 = 77. A missing font or a text that fits gives offset 0 and thumb 0.
void VendrelStateMessage::ChangeMsgBoxOffset(int offset, int lines, int visibleLines, int fontIndex, int trackLength)
{
    CVendrelFont* font = m_pHandler->GetFont(fontIndex);
    const int h = font ? font->GetLineHeight() : 0, s = font ? font->GetLineSpacing() : 0;
    const int largest = h * (lines - visibleLines) - s;
    m_offset = offset;
    if (lines < visibleLines || offset < 0 || largest <= 0)
        m_offset = 0;
    else if (m_offset > largest)
        m_offset = largest;
    // The link scrolls with the text, so its screen position is worked out again for each new
    // offset, from the same origin and width PaintMessageRead draws with.
    if (m_page == kPageRead && m_linkText && font)
        font->InitLinkPosition(m_gl_message->getMsgBody(), 105, 115 - m_offset, 265, m_linkStart, m_linkEnd,
                               m_linkRect);
    // Multiplying before dividing keeps the whole-number result from collapsing to 0, and the test
    // on largest prevents a division by zero.
    m_thumbPos = lines > visibleLines && largest > 0 ? trackLength * m_offset / largest : 0;
}

bool VendrelStateMessage::IsTouchInLinkArea(int x, int y)
{
    if (!m_linkText)
        return false;
    CVendrelFont* font = m_pHandler->GetFont(3);
    const int h = font ? font->GetLineHeight() : 0;
    // The height is a divisor below, so without a usable font no touch counts as being on the
    // link.
    if (h <= 0)
        return false;
    // These four values are the start point and the end point of the link, not a corner with width
    // and height. Equal line positions mean the link sits on one line; otherwise it runs to the
    // right edge and continues from the left one.
    const int sx = m_linkRect[0], sy = m_linkRect[1], ex = m_linkRect[2], ey = m_linkRect[3];
    if ((ey - sy) / h == 0)
        return sx < x && x < ex && sy < y && y < sy + h;
    return (sx < x && x <= 369 && sy < y && y < sy + h) || (106 <= x && x <= 369 && sy + h < y && y < ey) ||
           (105 < x && x < ex && sy < y && y < ey + h);
}

// Gives the scrolling its momentum. While a finger is down, the velocity is the distance moved
// since the offset last noted; a finger held still for a frame brings it to 0, so nothing slides
// on release.
bool VendrelStateMessage::UpdateAnimation()
{
    if (m_pressed) {
        m_velocity = m_offset - m_prevOffset;
        m_prevOffset = m_offset;
    } else if (std::abs(m_velocity) > 5) {
        // A fast slide loses 5 per frame: a velocity of 12 moves 12, then 7, and enters the slow
        // phase with 2.
        ChangeOffset(m_offset + m_velocity);
        m_velocity -= Sign(m_velocity) * 5;
    } else if (m_velocity != 0) {
        ChangeOffset(m_offset + m_velocity);
        // The slow phase creeps on, at no less than one pixel per frame, until the offset is a
        // multiple of the row height, so a list comes to rest with whole rows showing. Both ends
        // of a list are such multiples, so it stops there too.
        if (m_offset % m_rowHeight == 0)
            m_velocity = 0;
        else if (std::abs(m_velocity) > 1)
            m_velocity -= Sign(m_velocity);
    }
    for (VendrelMenu* menu : {m_listMenu, m_readMenu, m_writeMenu, m_confirmMenu, m_sentMenu})
        menu->Update();
    return VendrelState::UpdateAnimation();
}

// Opens the text entry screen on one of this object's own buffers, which therefore has to outlive
// that screen. Callers pass the buffer size less one, leaving room for the terminator. A refused
// push leaves the new state without an owner, so it is deleted here.
void VendrelStateMessage::PushEntry(int titleId, char* buffer, unsigned maxLength, bool multiLine)
{
    VendrelState* entry = new VendrelStateEdit(m_pHandler, GetString(titleId, -1), buffer, false, maxLength, multiLine);
    if (!m_pHandler->PushVendrelState(entry))
        delete entry;
}

// Routes a touch by page. Presses in the scrollable area are claimed first, and what is left goes
// to the page's own menu and then to the base class. The result tells whether the touch was
// consumed.
bool VendrelStateMessage::HandleEvent(_event event)
{
    const int x = event.x, y = event.y;
    // Noting the offset before moving it is what lets UpdateAnimation derive a velocity. A step of
    // more than 2 pixels marks the touch as a drag, so its release no longer counts as a tap on a
    // row, a link or the text field.
    const auto drag = [&] {
        m_prevOffset = m_offset;
        ChangeOffset(m_offset + m_lastY - y);
        if (std::abs(m_lastY - y) > 2)
            m_moved = true;
        m_lastY = y;
    };
    switch (m_page) {
    case kPageInbox:
    case kPageSent: {
        const bool sent = m_page == kPageSent;
        if (event.kind == kPress && y >= 50 && y <= 234) {
            m_lastY = y;
            m_pressed = true;
            return true;
        }
        if (event.kind == kHeld && m_pressed) {
            drag();
            return true;
        }
        if (event.kind == kRelease && m_pressed) {
            m_pressed = false;
            if (m_moved) {
                m_moved = false;
                return true;
            }
            if (!kListArea.Contain({x, y}))
                return true;
            // Turns the touch into a row by adding the scroll position: y 120 with offset 46 gives
            // (120 + 46 - 50) / 46 = 2. The check that follows drops touches below the last row.
            const int r = (y + m_offset - 50) / m_rowHeight;
            if (r < 0 || r >= m_gl_message->getMsgListCount())
                return true;
            m_velocity = 0;
            // The first tap selects a row and a second tap on the selected row opens it.
            if (r != m_selRow) {
                m_selRow = r;
                return true;
            }
            const int type = m_gl_message->getMsgType(r);
            if (sent) {
                m_readingSent = true;
                m_gl_message->SendReadMySentMessage(m_gl_message->getMsgID(r));
            } else {
                m_readingSent = false;
                if (type == kTypeSystem || type == kTypeUser || type == kTypeNews) {
                    m_gl_message->SendReadMessage(m_gl_message->getMsgID(r));
                } else {
                    // For other types the list is fetched again before the message is opened. The
                    // flag makes the header reply send the read request that was held back here.
                    m_openAfterRefresh = true;
                    m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
                }
            }
            // The saved page is painted beneath the loading sign, and for an inbox message it also
            // tells the friend list reply to finish opening the reading page.
            m_savedPage = m_page;
            m_page = kPageWait;
            return true;
        }
        if ((sent ? m_sentMenu : m_listMenu)->HandleEvent(event))
            return true;
        return VendrelState::HandleEvent(event);
    }
    case kPageRead:
        if (event.kind == kPress) {
            // The thumb is tested before the text because the two areas overlap between x 365 and
            // 370.
            const _TouchRect thumb{365, int16_t(m_thumbPos + 103), 30, 30};
            if (thumb.Contain({x, y})) {
                m_barDrag = true;
                return true;
            }
            if (InsideText(x, y)) {
                m_lastY = y;
                m_pressed = true;
                m_linkPressed = IsTouchInLinkArea(x, y);
                return true;
            }
        } else if (event.kind == kHeld) {
            if (m_barDrag) {
                CVendrelFont* font = m_pHandler->GetFont(kTextFont);
                const int largest =
                    font ? font->GetLineHeight() * (m_lineCount - kVisibleLines) - font->GetLineSpacing() : 0;
                // Reverses the thumb formula. With a largest offset of 98, y 197 gives 77 * 98 /
                // 154 = 49, which places the thumb at 77 again. Positions beyond the track are
                // clamped by the call.
                ChangeMsgBoxOffset((y - 120) * largest / kTrack, m_lineCount, kVisibleLines, kTextFont, kTrack);
                return true;
            }
            if (m_pressed) {
                drag();
                return true;
            }
        } else if (event.kind == kRelease) {
            if (m_barDrag) {
                m_barDrag = false;
                return true;
            }
            if (m_pressed) {
                m_pressed = false;
                // A link opens when both press and release fall on it with no drag between, so
                // scrolling a text by its link does not leave the screen.
                if (m_linkPressed && !m_moved && IsTouchInLinkArea(x, y))
                    VDRGoToLink(m_linkText);
                m_linkPressed = false;
                m_moved = false;
                return true;
            }
        }
        if (m_readMenu->HandleEvent(event))
            return true;
        return VendrelState::HandleEvent(event);
    case kPageWrite:
        if (event.kind == kPress && InsideText(x, y)) {
            m_lastY = y;
            m_pressed = true;
            return true;
        }
        if (event.kind == kHeld && m_pressed) {
            drag();
            return true;
        }
        if (event.kind == kRelease) {
            if (m_pressed) {
                m_pressed = false;
                const bool moved = m_moved;
                m_moved = false;
                if (!moved && kBodyArea.Contain({x, y}))
                    PushEntry(26, m_body, kBodyBytes - 1, true);
                return true;
            }
            if (kRecipientArea.Contain({x, y})) {
                PushEntry(150, m_recipient, kRecipientBytes - 1, false);
                return true;
            }
        }
        if (m_writeMenu->HandleEvent(event))
            return true;
        return VendrelState::HandleEvent(event);
    case kPageWait:
        // Swallows every touch while a reply is awaited, so no second request can be started from
        // the buttons.
        return true;
    case kPageNotice:
        // While a question is up its two buttons alone react, since a tap elsewhere must not count
        // as an answer. A plain notice is closed by any release.
        if (m_confirmVisible)
            return m_confirmMenu->HandleEvent(event);
        if (event.kind == kRelease) {
            m_page = m_savedPage;
            // After a successful send from a screen opened for one recipient, closing the notice
            // also leaves the screen. Nothing of this object is used after the pop.
            if (m_openerName && m_sentNotice) {
                m_sentNotice = false;
                m_pHandler->PopVendrelState(true);
            }
            return true;
        }
        return VendrelState::HandleEvent(event);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Buttons and replies

void VendrelStateMessage::ShowNotice(int titleId, const char* text, int savedPage, bool twoButtons)
{
    m_pMessageBox->SetTitle(titleId >= 0 ? GetString(titleId, -1) : " ");
    m_pMessageBox->SetText(text);
    m_pMessageBox->SetButtonType(twoButtons ? 1 : 0);
    m_savedPage = savedPage;
    m_page = kPageNotice;
}

// Leaves m_savedPage alone, so the caller decides what shows behind the loading sign and where a
// failure returns to.
void VendrelStateMessage::RefreshInbox()
{
    m_page = kPageWait;
    m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
}

void VendrelStateMessage::RefreshSent()
{
    m_page = kPageWait;
    m_gl_message->SendGetMySentMessageHeader(2, 0, 0);
}

// Checks recipient and text, then sends. Each failed check shows its own notice and returns to the
// writing page with the input kept. The title is not typed by the user but cut from the body.
void VendrelStateMessage::SendMessage()
{
    if (!m_recipient[0]) {
        ShowNotice(22, GetString(179, -1), kPageWrite, false);
        return;
    }
    if (!CheckInput(m_recipient)) {
        ShowNotice(22, GetErrorString(67), kPageWrite, false);
        return;
    }
    if (!m_body[0]) {
        ShowNotice(22, GetString(188, -1), kPageWrite, false);
        return;
    }
    MakeTitle(m_body, m_title, sizeof m_title);
    m_savedPage = m_page;
    m_page = kPageWait;
    char* title = nullptr;
    char* body = nullptr;
    int titleLength = 0, bodyLength = 0;
    base64_encode(m_title, int(std::strlen(m_title)), title, titleLength);
    base64_encode(m_body, int(std::strlen(m_body)), body, bodyLength);
    // Title and body go out as Base64, which is why the replies decode them. Both arrays are
    // released right after this call, so it has to be finished with them when it returns.
    m_gl_message->SendOnlineMessage(m_recipient, kTypeUser, title, body, bodyLength);
    delete[] title;
    delete[] body;
}

void VendrelStateMessage::OnMenuItemClicked(int id)
{
    const int current = m_gl_message->getCurrentMsgPosition();
    switch (id) {
    case kBack:
        // Back leaves the screen from the inbox, reloads the sent list from a sent message, and
        // otherwise pops the screen if it was opened for a recipient or returns to the inbox. The
        // return at the end keeps the base class from handling the same click again.
        if (m_page == kPageInbox) {
            VendrelState::OnMenuItemClicked(id);
        } else if (m_page == kPageRead && m_readingSent) {
            m_savedPage = m_page;
            RefreshSent();
        } else if (m_openerName) {
            m_pHandler->PopVendrelState(true);
        } else {
            EnableGo(false);
            m_savedPage = m_page;
            RefreshInbox();
        }
        return;
    case kGo:
        if (m_page == kPageWrite)
            SendMessage();
        break;
    case kItemNew:
    case kItemReply:
        if (id == kItemReply)
            Mqbx_CopyBounded(m_recipient, sizeof m_recipient, CurrentSender());
        else
            m_recipient[0] = 0;
        // Reply and new message both start with an empty text; they differ just in the recipient.
        m_title[0] = m_body[0] = 0;
        EnableGo(true);
        m_page = kPageWrite;
        ChangeOffset(0);
        break;
    case kItemDelete:
    case kItemReadDelete:
        if (m_gl_message->getMsgListCount() > 0 && m_selRow >= 0) {
            m_confirmVisible = true;
            // The yes and no buttons serve two questions. This flag marks the answer as being
            // about deletion rather than about a friend request.
            m_deletePending = true;
            ShowNotice(38, GetString(177, -1), m_page, true);
        }
        break;
    case kItemRefresh:
        m_savedPage = m_page;
        RefreshInbox();
        break;
    case kItemSentList:
        m_savedPage = kPageInbox;
        RefreshSent();
        break;
    case kItemAddSender:
        // A failed request then closes its notice onto the message being read.
        m_savedPage = kPageRead;
        m_page = kPageWait;
        m_gl_userFriend->sendAddUserFriend(CurrentSender(), GetString(151, -1));
        break;
    case kItemPick:
        // The same friend list request is also part of opening a message. The saved page is what
        // makes its reply open the picker here.
        m_savedPage = kPageWrite;
        m_page = kPageWait;
        m_gl_userFriend->sendGetUserFriends(0, 0);
        break;
    case kItemYes:
    case kItemNo:
        m_confirmVisible = false;
        if (m_deletePending) {
            m_deletePending = false;
            if (id == kItemNo) {
                m_page = m_savedPage;
                break;
            }
            // From the reading page the message to delete is the one that is open; from a list it
            // is the selected row. m_savedPage still holds the page where delete was pressed, as
            // ShowNotice stored it.
            const int row = m_savedPage == kPageRead ? current : m_selRow;
            m_page = kPageWait;
            // Both tests are needed: the sent list itself has m_readingSent cleared, while a sent
            // message being read has the reading page saved.
            if (m_savedPage == kPageSent || m_readingSent)
                m_gl_message->SendDeleteMySentMessage(m_gl_message->getMsgID(row));
            else
                m_gl_message->SendDeleteMessage(m_gl_message->getMsgID(row));
        } else if (CurrentType() == kTypeFriendRequest) {
            m_page = kPageWait;
            m_gl_userFriend->sendConfirmUserFriend(CurrentSender(), id == kItemYes ? 1 : 0);
        } else {
            m_page = m_savedPage;
        }
        break;
    default:
        break;
    }
    VendrelState::OnMenuItemClicked(id);
}

// Moves the screen on by the id of the request that was answered. Several replies send the next
// request themselves, in which case the page stays on waiting until the last one arrives.
void VendrelStateMessage::OnRequestSuccess(int id, char* text, int length)
{
    switch (id) {
    case 59:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Add Friend Successfully!\n");
        m_page = kPageRead;
        ChangeOffset(0);
        break;
    case 61:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Get friends list OK!\n");
        if (m_savedPage == kPageWrite) {
            m_page = kPageWrite;
            ChangeOffset(0);
            VendrelState* picker = new VendrelStateFriends(m_pHandler, m_recipient);
            if (!m_pHandler->PushVendrelState(picker))
                delete picker;
        } else if (m_savedPage == kPageInbox) {
            const int type = CurrentType();
            const char* sender = CurrentSender();
            VendrelMenuItem* reply = m_readMenu->GetItemById(kItemReply);
            VendrelMenuItem* add = m_readMenu->GetItemById(kItemAddSender);
            // Both buttons are shown first because an earlier message may have hidden them. Adding
            // is then withdrawn if the sender is the user or already a friend, and system and news
            // messages offer neither button.
            reply->SetVisible(true);
            add->SetVisible(true);
            bool known = std::strcmp(sender, m_gl_user->getUserName()) == 0;
            for (int i = 0; !known && i < m_gl_userFriend->GetFriendsCount(); ++i)
                if (const char* name = m_gl_userFriend->GetName(i))
                    known = std::strcmp(name, sender) == 0;
            if (known)
                add->SetVisible(false);
            if (type == kTypeSystem || type == kTypeNews) {
                reply->SetVisible(false);
                add->SetVisible(false);
            }
            m_page = kPageRead;
            // Lines are counted before the offset is set, since the clamp and the link position in
            // ChangeOffset rely on the new text.
            ReadPageLines();
            ChangeOffset(0);
        }
        break;
    case 62:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Confirm Friend Successfully!\n");
        m_savedPage = kPageInbox;
        RefreshInbox();
        break;
    case 75:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Reget Message Successfully!\n");
        // Titles of the other types are left as they came. Each fresh list brings encoded titles
        // again, so decoding belongs here and must not be repeated on the same list.
        for (int i = 0; i < m_gl_message->getMsgListCount(); ++i)
            if (m_gl_message->getMsgType(i) == kTypeUser)
                m_gl_message->setMsgTitle(i, Decode(m_gl_message->getMsgTitle(i)));
        changeIconBadgeNumber(GetNewMsgCount());
        m_page = kPageInbox;
        EnableGo(false);
        if (m_openAfterRefresh) {
            m_openAfterRefresh = false;
            m_page = kPageWait;
            // Uses the row chosen before the refresh, so this has to come before m_selRow is reset
            // further down.
            m_gl_message->SendReadMessage(m_gl_message->getMsgID(m_selRow));
        }
        // After a send the inbox is reloaded first, and the confirmation held back by this flag
        // appears over the new list.
        if (m_sentNotice) {
            m_sentNotice = false;
            ShowNotice(241, GetString(178, -1), kPageInbox, false);
        }
        ChangeOffset(0);
        m_selRow = m_gl_message->getMsgListCount() > 0 ? 0 : -1;
        break;
    case 76: {
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Get Message Successfully!\n");
        const int type = CurrentType();
        // Decoding comes first, because the question text, the link search and the later line
        // count all read the stored body.
        if (type == kTypeUser)
            m_gl_message->setMsgBody(Decode(m_gl_message->getMsgBody()));
        if (type == kTypeSystem || type == kTypeUser || type == kTypeNews) {
            // The reading page has to wait for this list, which decides whether the sender can
            // still be added as a friend.
            m_gl_userFriend->sendGetUserFriends(0, 0);
        } else {
            const char* body = m_gl_message->getMsgBody();
            // The body itself is the question put to the user. Yes or no is then sent as the
            // answer if the type is a friend request.
            m_confirmVisible = true;
            ShowNotice(-1, body ? body : "", kPageInbox, true);
        }
        FindLink();
        break;
    }
    case 77:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Send Message Successfully!\n");
        if (m_openerName) {
            ShowNotice(241, GetString(178, -1), kPageWrite, false);
        } else {
            RefreshInbox();
            // The text just sent stays visible behind the loading sign while the inbox reloads.
            m_savedPage = kPageWrite;
        }
        m_sentNotice = true;
        break;
    case 78:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Del Message Successfully!\n");
        if (m_savedPage == kPageInbox || m_savedPage == kPageRead) {
            m_savedPage = kPageInbox;
            RefreshInbox();
        }
        break;
    case 92:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Get Send Message Successfully!\n");
        m_page = kPageSent;
        ChangeOffset(0);
        m_readingSent = false;
        // The sent list needs no test of the type, as SendMessage encodes the title of each
        // message it sends.
        for (int i = 0; i < m_gl_message->getMsgListCount(); ++i)
            m_gl_message->setMsgTitle(i, Decode(m_gl_message->getMsgTitle(i)));
        m_selRow = m_gl_message->getMsgListCount() > 0 ? 0 : -1;
        break;
    case 93:
        m_page = kPageRead;
        // Neither button applies to a message the user sent, so the friend list is not requested
        // and the page opens at once.
        m_readMenu->GetItemById(kItemReply)->SetVisible(false);
        m_readMenu->GetItemById(kItemAddSender)->SetVisible(false);
        m_gl_message->setMsgBody(Decode(m_gl_message->getMsgBody()));
        FindLink();
        ReadPageLines();
        ChangeOffset(0);
        break;
    case 94:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Del Sent Message Successfully!\n");
        m_savedPage = kPageSent;
        RefreshSent();
        break;
    default:
        VendrelState::OnRequestSuccess(id, text, length);
        break;
    }
}

void VendrelStateMessage::OnRequestFailure(int id, int code)
{
    // A failed keep-alive goes straight to the base class, so it does not replace the page with
    // this screen's notice.
    if (id == kKeepAliveId) {
        VendrelState::OnRequestFailure(id, code);
        return;
    }
    m_pMessageBox->SetTitle(GetString(22, -1));
    m_pMessageBox->SetText(GetErrorString(code));
    m_pMessageBox->SetButtonType(0);
    // Clearing this makes the notice an ordinary one that any release closes, back to the page
    // saved when the request was made.
    m_confirmVisible = false;
    m_page = kPageNotice;
    switch (id) {
    case 59:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Add Friend Failed!\n");
        break;
    case 61:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Get friends list Failed!\n");
        VendrelState::OnRequestFailure(id, code);
        break;
    case 62:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Confirm Friend Failed!\n");
        break;
    case 75:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Reget Message Failed!\n");
        break;
    case 76:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Get Message Failed!\n");
        break;
    case 77:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Send Message Failed!\n");
        // This code gets the same text as a recipient name that CheckInput refuses in SendMessage.
        if (code == 58)
            m_pMessageBox->SetText(GetErrorString(67));
        break;
    case 78:
        Mqbx_DEBUG_OUT("[VendrelStateMessage] Del Message Failed!\n");
        break;
    default:
        VendrelState::OnRequestFailure(id, code);
        break;
    }
}

// ---------------------------------------------------------------------------
// Painting

void VendrelStateMessage::Paint()
{
    m_pHandler->ClearScreen();
    const int page = m_page == kPageWait || m_page == kPageNotice ? m_savedPage : m_page;
    switch (page) {
    case kPageInbox:
        PaintMessageBox();
        break;
    case kPageRead:
        PaintMessageRead();
        break;
    case kPageWrite:
        PaintMessageWrite();
        break;
    case kPageSent:
        PaintMessageSendBox();
        break;
    default:
        break;
    }
    if (m_page == kPageWait) {
        PaintLoading();
    } else if (m_page == kPageNotice) {
        m_pMessageBox->Repaint(m_pHandler);
        if (m_confirmVisible)
            m_confirmMenu->Repaint(m_pHandler);
    }
}

// Paints the visible rows of either list. Row positions use 46 and 184 directly, so they have to
// match m_rowHeight and m_listHeight, by which touches are assigned to rows.
void VendrelStateMessage::PaintList(bool sent)
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(127, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(39, -1), 65, 28, 20);
    canvas->SetClip(0, 50, 480, 184);
    const int count = m_gl_message->getMsgListCount();
    const int textY = sent ? 82 : 74;
    for (int i = 0; i < count; ++i) {
        // Row top relative to the window. With offset 100, row 1 lies at -54 and ends at -8, so it
        // is skipped; row 2 at -8 is partly visible and trimmed by the clip; row 7 at 222 ends the
        // loop, as later rows lie lower still.
        const int e = -m_offset + 46 * i;
        if (e >= 184)
            break;
        if (e + 46 < 0)
            continue;
        if (i == m_selRow)
            frame(271, 0, e + (sent ? 58 : 50));
        // Sent messages are painted in the unread style whatever their state, and get no read
        // marker.
        const bool read = !sent && m_gl_message->getMsgReadState(i) != 0;
        CVendrelFont* nameFont = m_pHandler->GetFont(read ? 7 : 4);
        CVendrelFont* titleFont = m_pHandler->GetFont(read ? 8 : 6);
        CVendrelFont* timeFont = m_pHandler->GetFont(read ? 9 : 3);
        if (read && timeFont)
            timeFont->SetFontColor(0x4F662600);
        if (!sent)
            frame(read ? 150 : 151, 20, e + (read ? 57 : 62));
        const char* sender = m_gl_message->getMsgSender(i);
        const char* title = m_gl_message->getMsgTitle(i);
        if (nameFont)
            nameFont->DrawString(canvas, sender ? sender : "", 65, e + textY, 6, 90);
        if (titleFont) {
            titleFont->InitPage(title ? title : "", 200);
            titleFont->DrawPage(canvas, title ? title : "", 165, e + textY, 6, 0);
        }
        char stamp[32] = {};
        GetDateTimeStrByLang(m_gl_message->getMsgCreatedTime(i), stamp, sizeof stamp, -1);
        if (timeFont) {
            timeFont->InitPage(stamp, 90);
            timeFont->DrawPage(canvas, stamp, 420, e + textY, 3, 0);
            // The font belongs to the handler and is used elsewhere too, so its colour is set back
            // after each read row.
            if (read)
                timeFont->SetFontColor(int(0xFFFFFFFFu));
        }
        frame(94, 0, e + (sent ? 101 : 93));
    }
    canvas->ResetClip();
    // The arrows show that rows are hidden above or below. With four rows or fewer the second
    // limit is 0 or negative, so neither is drawn at offset 0.
    if (m_offset > 0)
        frame(152, 0, -3);
    if (m_offset < 46 * (count - 4))
        frame(154, 0, 0);
    (sent ? m_sentMenu : m_listMenu)->Repaint(m_pHandler);
    VendrelState::Paint();
}

void VendrelStateMessage::PaintMessageBox()
{
    PaintList(false);
}

void VendrelStateMessage::PaintMessageSendBox()
{
    PaintList(true);
}

// Draws the track inside a clip and the thumb outside it, at the height ChangeMsgBoxOffset worked
// out. It is called when the text has more lines than fit.
void VendrelStateMessage::PaintHScoreBar()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (!sprite)
        return;
    canvas->SetClip(105, 120, 280, 154);
    sprite->PaintFrame(canvas, 182, 376, 110, 0, 0, 0);
    canvas->ResetClip();
    sprite->PaintFrame(canvas, 98, 370, m_thumbPos + 110, 0, 0, 0);
}

// Paints the open message: sender, link underline, body and, for received user messages, the
// attention text. The wrapped lines are counted anew with each paint, because page layout is kept
// in the handler's font.
void VendrelStateMessage::PaintMessageRead()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(127, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(26, -1), 65, 28, 20);
    frame(94, 0, 90);
    CVendrelFont* font = m_pHandler->GetFont(kTextFont);
    if (font) {
        font->DrawString(canvas, GetString(m_readingSent ? 41 : 40, -1), 98, 70, 10);
        font->DrawString(canvas, CurrentSender(), 105, 70, 6);
    }
    frame(131, 0, 0);
    ReadPageLines();
    const char* body = m_gl_message->getMsgBody();
    const bool withAttention = CurrentType() == kTypeUser && !m_readingSent;
    canvas->SetClip(105, 115, 280, 159);
    if (font) {
        const int h = font->GetLineHeight(), s = font->GetLineSpacing();
        if (m_linkText) {
            canvas->m_color = 0xFF000000u;
            const int sx = m_linkRect[0], sy = m_linkRect[1], ex = m_linkRect[2], ey = m_linkRect[3];
            // Number of line steps from the start of the link to its end. With height 20, spacing
            // 2, start 115 and end 155 it is 2, giving underlines at 133, 153 and 173: from the
            // link's start to the right edge, across the full width, and up to its end.
            const int n = h > 0 ? (ey - sy) / h : 0;
            if (n == 0) {
                canvas->DrawLine(sx, sy + h - s, ex, ey + h - s);
            } else {
                canvas->DrawLine(sx, sy + h - s, 370, sy + h - s);
                for (int k = 1; k < n; ++k)
                    canvas->DrawLine(105, sy + (k + 1) * h - s, 370, sy + (k + 1) * h - s);
                canvas->DrawLine(105, ey + h - s, ex, ey + h - s);
            }
        }
        const int offset = m_lineCount > kVisibleLines ? m_offset : 0;
        font->InitPage(body ? body : "", 265);
        // Counts the body alone, unlike m_lineCount, which includes the attention text and its
        // gap. The attention text is placed from this number.
        const int bodyLines = font->m_lineCount;
        font->DrawPage(canvas, body ? body : "", 105, 115 - offset, 20, 0);
        if (withAttention)
            if (CVendrelFont* small = m_pHandler->GetFont(8)) {
                small->InitPage(m_gl_user->getAttention(), 265);
                small->DrawPage(canvas, m_gl_user->getAttention(), 105, 115 + (bodyLines + 3) * h - offset, 20, 0);
            }
    }
    canvas->ResetClip();
    if (m_lineCount > kVisibleLines)
        PaintHScoreBar();
    m_readMenu->Repaint(m_pHandler);
    VendrelState::Paint();
}

void VendrelStateMessage::PaintMessageWrite()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(127, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(23, -1), 65, 28, 20);
    frame(94, 0, 100);
    CVendrelFont* font = m_pHandler->GetFont(kTextFont);
    if (font)
        font->DrawString(canvas, GetString(41, -1), 98, 80, 10);
    frame(130, 0, 0);
    if (font)
        font->DrawString(canvas, m_recipient, 105, 80, 6, 205);
    frame(131, 0, 0);
    // The cursor blinks by frame count, shown for 15 frames and hidden for the next 15. It is
    // added to a separate display copy so that it never gets into the text that is edited and
    // sent.
    std::snprintf(m_display, sizeof m_display, "%s%s", m_body, (m_frameCount / 15) % 2 == 0 ? "|" : "");
    canvas->SetClip(105, 115, 280, 159);
    if (font) {
        font->InitPage(m_display, 265);
        // On the writing page the line count is taken here, so scrolling works with the text as
        // last painted, including the cursor.
        m_lineCount = font->m_lineCount;
        font->DrawPage(canvas, m_display, 105, m_lineCount > kVisibleLines ? 115 - m_offset : 115, 20, 0);
    }
    canvas->ResetClip();
    if (m_lineCount > kVisibleLines)
        PaintHScoreBar();
    m_writeMenu->Repaint(m_pHandler);
    VendrelState::Paint();
}
