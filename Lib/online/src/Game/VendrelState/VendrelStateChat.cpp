/*
 * Runs a screen with several chat rooms, one shown and the others reachable as tabs. m_pRoomList
 * holds the room objects and m_rooms their lines and state, both keyed by room address; m_pRoom
 * and m_pRoomInfo point at the pair on show and must change together. m_page decides who gets the
 * touches and what is painted over the chat, and buttons, service replies, room events and time
 * limits move it. Friend marks, pictures and friend requests rest on the user the room names for a
 * nick, not on the nick.
 */
#include "VendrelStateChat.h"

#include "CGLImage.h"
#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"
#include "VendrelStateEdit.h"
#include "VendrelStateFriends.h"
#include "VendrelStateLogin.h"
#include "VendrelStringManager.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vendrel;

// Indexed by the number that travels between backslashes at the front of a chat line, so the order
// is part of what users exchange: moving an entry changes the colour in which received lines
// appear.
const uint32_t g_chatColor[8] = {0xFF692500u, 0xFF00167Eu, 0xFF005483u, 0xFF006A0Eu,
                                 0xFF928000u, 0xFF810259u, 0xFF000000u, 0xFFA30001u};

namespace {

enum { kPress = 1, kRelease = 2, kHeld = 3 };

constexpr int kLineFont = 9;
constexpr int kWrapWidth = 283;
constexpr int kVisibleHeight = 191;
// The scroll thumb's travel in pixels: offset 0 puts it at the top and m_maxOffset puts it 181
// lower. The touch test, the drag and the painting share this value to stay in step.
constexpr int kTrack = 181;
const _TouchRect kPalette{100, 59, 283, 199};

// Fills the first "%s" or "%d" of a text of the string pack; any other '%'
// stands as it is, so a damaged pack only gives a wrong text.
std::string FillOne(const char* format, const std::string& value)
{
    std::string out;
    bool filled = false;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (!filled && p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            out += value;
            filled = true;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string Lower(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool SameName(const char* a, const char* b)
{
    return a && b && Mqbx_API_STRICMP(a, b, -1) == 0;
}

} // namespace

// The record owns the picture, so code that drops or replaces it must delete the old one first.
VendrelStateChat::ChatRoomInfo::~ChatRoomInfo()
{
    delete partnerAvatar;
}

// A room starts on the wait page and stays there until a presence, a configuration result or the
// kRoomWait limit in UpdateAnimation opens it.
VendrelStateChat::VendrelStateChat(VendrelStateHandler* handler, TamblorChatRoom* room)
    : VendrelState(handler, true), m_page(kPageWait), m_pRoom(nullptr), m_pRoomList(new TamblorChatRoomList),
      m_pRoomInfo(nullptr), m_composed{}, m_colour(0), m_highlightColour(0), m_offset(0), m_prevOffset(0),
      m_frameOffset(0), m_lastY(0), m_listDrag(false), m_velocity(0), m_maxOffset(0), m_thumbDrag(false),
      m_friendListValid(false), m_friendListRequested(false), m_openPickerOnList(false), m_returnOnList(false),
      m_pPicked(nullptr), m_talker{}, m_avatarInFlight(false), m_pressingCell(false), m_pressedOutside(false),
      m_tabPress(false), m_pChatMenu(new VendrelMenu(0, 0)), m_pConfirmMenu(nullptr)
{
    const struct {
        int id;
        _TouchRect rect;
        int pic;
        int pressed;
    } items[] = {
        {kItemInvite, {12, 88, 42, 44}, 169, 170},    {kItemNewRoom, {12, 135, 42, 44}, 171, 172},
        {kItemLeaveRoom, {12, 182, 42, 44}, 173, 174}, {kItemLeaveScreen, {12, 228, 42, 44}, 175, 176},
        {kItemColour, {9, 275, 46, 34}, 166, 167},     {kItemType, {64, 277, 336, 30}, 178, -1},
    };
    for (const auto& it : items) {
        m_pChatMenu->AddMenuItem(this, it.id, nullptr, it.rect);
        VendrelMenuItem* item = m_pChatMenu->GetItemById(it.id);
        item->SetPic(0, it.pic, 0, 0);
        if (it.pressed >= 0)
            item->SetSelPic(0, it.pressed, 0, 0);
    }
    if (room) {
        m_pRoom = room;
        m_pRoomList->Add(room->m_roomJid, room);
        // The map holds its records through unique_ptr, so this address stays good for m_pRoomInfo
        // when more rooms are added.
        ChatRoomInfo& info = Record(room->m_roomJid);
        m_pRoomInfo = &info;
        AddSystemLine(info, GetString(204, -1));
        info.page = kPageWait;
        info.waiting = true;
        info.waitStart = Mqbx_API_GET_TIME();
    } else {
        // The room could not be made: an empty screen the user can only leave.
        m_page = kPageChat;
    }
    if (!m_pMessageBox)
        m_pMessageBox = new CVendrelMessageBox("", "");
    m_pConfirmMenu = CVendrelMessageBox::GenerateConfirmMenu(this);
    EnableGo(false);
}

// The rooms are left before their list goes. The base destructor, which deletes the chat service
// with the last screen, runs after all of this.
VendrelStateChat::~VendrelStateChat()
{
    for (int i = 0; i < m_pRoomList->Count(); ++i)
        if (TamblorChatRoom* room = m_pRoomList->Get(i))
            room->Leave();
    delete m_pRoomList;
    m_rooms.clear();
    delete m_pChatMenu;
    delete m_pConfirmMenu;
    delete[] m_pPicked;
}

// ---------------------------------------------------------------------------
// Rooms and lines

VendrelStateChat::ChatRoomInfo& VendrelStateChat::Record(const std::string& address)
{
    std::unique_ptr<ChatRoomInfo>& slot = m_rooms[address];
    if (!slot)
        slot.reset(new ChatRoomInfo);
    return *slot;
}

// The newest line goes last and the oldest are dropped once the count passes kMaxLines, so
// messages.back() is the line just added; OnChatRoomMessage relies on that to fill in the sender.
void VendrelStateChat::AddLine(ChatRoomInfo& info, const std::string& name, const std::string& text, int colour,
                               bool known, bool system)
{
    MsgRecord line;
    line.name = name;
    line.text = text;
    line.colour = colour;
    line.senderKnown = known;
    line.system = system;
    info.messages.push_back(std::move(line));
    if (info.messages.size() > kMaxLines)
        info.messages.erase(info.messages.begin(), info.messages.begin() + long(info.messages.size() - kMaxLines));
}

void VendrelStateChat::AddSystemLine(ChatRoomInfo& info, const std::string& text)
{
    AddLine(info, kSystemSender, text, 0, true, true);
}

int VendrelStateChat::RoomCount() const
{
    return m_pRoomList->Count();
}

bool VendrelStateChat::IsInRoom(const char* roomAddress) const
{
    return roomAddress && m_pRoomList->Find(Lower(roomAddress).c_str());
}

bool VendrelStateChat::IsExist(const char* name) const
{
    if (!name)
        return false;
    const size_t n = std::strlen(name);
    for (int i = 0; i < m_pRoomList->Count(); ++i) {
        const TamblorChatRoom* room = m_pRoomList->Get(i);
        const char* key = room ? room->m_roomJid : nullptr;
        // The '@' makes the match exact: 1-guest finds 1-guest@service but not 1-guest2@service.
        if (key && std::strlen(key) > n && Mqbx_API_STRICMP(key, name, int(n)) == 0 && key[n] == '@')
            return true;
    }
    return false;
}

// Takes over the room object: it goes into the list and onto the screen or, when the list is full
// and the address is new, is left and deleted. After such a refusal the caller's pointer is dead.
void VendrelStateChat::AddChatRoom(TamblorChatRoom* room)
{
    if (!room)
        return;
    if (m_pRoomList->Count() >= kMaxRooms && !m_pRoomList->Find(room->m_roomJid)) {
        room->Leave();
        delete room;
        return;
    }
    // The list keeps one room per address; one already there goes.
    if (TamblorChatRoom* old = m_pRoomList->Find(room->m_roomJid); old && old != room)
        m_pRoomList->Remove(room->m_roomJid);
    m_pRoomList->Add(room->m_roomJid, room);
    // A fresh record replaces the one under this address, which may destroy what m_pRoomInfo
    // points at; the pointer is set again below before UpdateMaxOffset reads it.
    m_rooms[room->m_roomJid].reset(new ChatRoomInfo);
    ChatRoomInfo& info = *m_rooms[room->m_roomJid];
    info.page = kPageWait;
    info.waiting = true;
    info.waitStart = Mqbx_API_GET_TIME();
    m_page = kPageWait;
    m_pRoom = room;
    m_pRoomInfo = &info;
    UpdateMaxOffset();
    m_offset = 0;
    AddSystemLine(info, GetString(204, -1));
}

// Moves both pointers in one step; a null room clears both and gives a scroll range of 0. The
// lines are measured here because the range belongs to the room on show.
void VendrelStateChat::SelectRoom(TamblorChatRoom* room, bool toEnd)
{
    m_pRoom = room;
    m_pRoomInfo = room ? &Record(room->m_roomJid) : nullptr;
    UpdateMaxOffset();
    if (toEnd)
        JumpToEnd();
    else
        m_offset = 0;
}

bool VendrelStateChat::IsOwn(TamblorChatRoom* room, const char* nick)
{
    return room && nick && std::strcmp(room->GetNick(), nick) == 0;
}

// Names the user behind a nick, or gives the empty text when the room reveals no address or one
// outside the chat service's own domain. The domain test keeps a user of the same name on another
// server from passing for a local one.
std::string VendrelStateChat::UserOf(TamblorChatRoom* room, const char* nick) const
{
    const char* found = room ? room->GetParticipantAddress(nick) : nullptr;
    if (!found)
        return std::string();
    const std::string address(found);
    const size_t at = address.find('@');
    const char* domain = m_gl_chat ? m_gl_chat->GetDomain() : nullptr;
    if (at == std::string::npos || at == 0 || !domain
        || Mqbx_API_STRICMP(address.c_str() + at + 1, domain, -1) != 0)
        return std::string();
    return address.substr(0, at);
}

bool VendrelStateChat::IsFriend(const char* name) const
{
    // The empty name is how UserOf says that a user is unknown, so an unknown person does not
    // count as a friend.
    if (!name || !*name)
        return false;
    for (int i = 0; i < m_gl_userFriend->GetFriendsCount(); ++i)
        if (SameName(m_gl_userFriend->GetName(i), name))
            return true;
    return false;
}

// Looks at the first two participants and returns the one who is not the user, which is meaningful
// for a room of exactly two. The text is the participant entry's own, so use it before the room
// changes.
const char* VendrelStateChat::Partner(TamblorChatRoom* room) const
{
    if (!room || room->GetParticipantCount() < 2)
        return nullptr;
    _TamblorChatRoomParticipant* first = room->GetParticipant(0);
    _TamblorChatRoomParticipant* second = room->GetParticipant(1);
    if (!first || !second)
        return nullptr;
    return IsOwn(room, first->nick) ? second->nick : first->nick;
}

// Undoes what SendComposed builds. The text \3\hi gives colour 3 and hi; \9\hi gives colour 0 and
// hi, as 9 is out of range; \hi has no second backslash and is kept whole with colour 0.
void VendrelStateChat::SplitColour(const char* text, int& colour, std::string& line)
{
    colour = 0;
    line = text ? text : "";
    if (line.empty() || line[0] != '\\')
        return;
    const size_t close = line.find('\\', 1);
    // At most seven characters between the backslashes; otherwise the text
    // is shown as it came.
    if (close == std::string::npos || close - 1 > 7)
        return;
    const int value = Mqbx_API_ATOI(line.substr(1, close - 1).c_str());
    colour = value >= 0 && value < 8 ? value : 0;
    line = line.substr(close + 1);
}

// Turns the one-partner header on when two are present and every user line was written by one of
// them; a line from someone who has left keeps the name beside each line. Three or more turn the
// header off, and a lone participant leaves it as it was.
void VendrelStateChat::CheckShowAvatar(const char* roomAddress)
{
    TamblorChatRoom* room = m_pRoomList->Find(roomAddress ? roomAddress : "");
    auto it = m_rooms.find(roomAddress ? roomAddress : "");
    if (!room || it == m_rooms.end())
        return;
    ChatRoomInfo& info = *it->second;
    const int count = room->GetParticipantCount();
    if (count >= 3) {
        info.showPartnerAvatar = false;
    } else if (count == 2) {
        const char* a = room->GetParticipant(0)->nick;
        const char* b = room->GetParticipant(1)->nick;
        bool only = true;
        for (const MsgRecord& line : info.messages)
            if (!line.system && !SameName(line.name.c_str(), a) && !SameName(line.name.c_str(), b))
                only = false;
        info.showPartnerAvatar = only;
    }
}

int VendrelStateChat::LineHeight(const MsgRecord& line)
{
    CVendrelFont* font = m_pHandler->GetFont(kLineFont);
    if (!font)
        return 0;
    // InitPage leaves the row count in the font object, so it has to be read before the same font
    // lays out another text.
    font->InitPage(line.text.c_str(), kWrapWidth);
    return font->m_lineCount * font->GetLineHeight();
}

// Each line takes its height plus 10, the same step that PaintChat and GetPosTalker use. Five
// lines of height 50 make 300; less the 191 visible, the offset can reach 109.
void VendrelStateChat::UpdateMaxOffset()
{
    int height = 0;
    if (m_pRoomInfo)
        for (const MsgRecord& line : m_pRoomInfo->messages)
            height += LineHeight(line) + 10;
    m_maxOffset = std::max(0, height - kVisibleHeight);
}

void VendrelStateChat::JumpToEnd()
{
    UpdateMaxOffset();
    m_offset = m_maxOffset;
}

void VendrelStateChat::SetOffset(int offset)
{
    if (offset < 0 || offset > m_maxOffset)
        m_velocity = 0;
    m_offset = std::max(0, std::min(offset, m_maxOffset));
}

// ---------------------------------------------------------------------------
// Chat events

void VendrelStateChat::OnChatRoomMessage(const char* roomAddress, const char* from, const char* text)
{
    Mqbx_DEBUG_OUT("[VendrelStateChat] Receive Message!\n");
    int colour = 0;
    std::string line;
    SplitColour(text, colour, line);
    if (from && *from && roomAddress) {
        ChatRoomInfo& info = Record(roomAddress);
        TamblorChatRoom* room = m_pRoomList->Find(roomAddress);
        if (room && info.showPartnerAvatar) {
            bool present = false;
            for (int i = 0; i < room->GetParticipantCount(); ++i)
                if (_TamblorChatRoomParticipant* p = room->GetParticipant(i))
                    present |= SameName(p->nick, from);
            if (!present)
                info.showPartnerAvatar = false;
        }
        // Who wrote the line is known only from the address the room reveals
        // for the nick, or from the user's own nick; a nick alone proves
        // nothing, anyone may take any free one.
        const bool own = IsOwn(room, from);
        const std::string sender = UserOf(room, from);
        // Until the friend list has arrived nobody is marked as a stranger; the reply to request
        // 61 goes over the stored lines again and settles the mark.
        const bool known = !m_friendListValid || own || IsFriend(sender.c_str());
        AddLine(info, from, line, colour, known, false);
        info.messages.back().own = own;
        info.messages.back().sender = sender;
    }
    JumpToEnd();
}

void VendrelStateChat::OnChatRoomPresence(const char* roomAddress, const char* nick, int presence)
{
    TamblorChatRoom* room = m_pRoomList->Find(roomAddress ? roomAddress : "");
    if (!room || !nick)
        return;
    room->OnParticipantPresence(nick, presence);
    ChatRoomInfo& info = Record(roomAddress);
    if (presence == 1) {
        AddSystemLine(info, FillOne(GetString(172, -1), nick).substr(0, 63));
        JumpToEnd();
        CheckShowAvatar(roomAddress);
        // Presence 1 ends this room's wait. The page changes with it when the room is the one on
        // show; for a background room just the record changes.
        info.page = kPageChat;
        info.waiting = false;
        if (room == m_pRoom)
            m_page = kPageChat;
        if (m_friendListValid && room->GetParticipantCount() <= 2 && !IsOwn(room, nick))
            info.partnerIsFriend = IsFriend(UserOf(room, nick).c_str());
    } else if (presence == 5) {
        AddSystemLine(info, FillOne(GetString(160, -1), nick).substr(0, 63));
        JumpToEnd();
        info.showPartnerAvatar = false;
        // The picture goes with the header that showed it; with null here, FetchPartnerAvatar asks
        // again once the header is back.
        delete info.partnerAvatar;
        info.partnerAvatar = nullptr;
    }
}

void VendrelStateChat::OnChatRoomInvitationDecline(const char*, const char*, const char*)
{
    Mqbx_DEBUG_OUT("[VendrelStateChat] OnChatRoomInvitationDecline!");
}

void VendrelStateChat::OnChatRoomConfigResult(const char* roomAddress, bool success)
{
    if (!success) {
        // Passes through the base class to this screen's OnRequestFailure with id 0 and code 41,
        // which shows the notice page with the text for a time-out.
        OnRequestTimeout(0);
        return;
    }
    auto it = m_rooms.find(roomAddress ? roomAddress : "");
    if (it == m_rooms.end())
        return;
    it->second->page = kPageChat;
    it->second->waiting = false;
    if (it->second.get() == m_pRoomInfo)
        m_page = kPageChat;
}

void VendrelStateChat::OnChatDisconnect(int reason)
{
    const std::string line = FillOne(GetString(162, -1), std::to_string(reason)).substr(0, 63);
    for (auto& entry : m_rooms)
        AddSystemLine(*entry.second, line);
    JumpToEnd();
    // The base call comes last, after the rooms have their line: it lifts the failure count to its
    // limit and builds the disconnect screen.
    VendrelState::OnChatDisconnect(reason);
}

// ---------------------------------------------------------------------------
// Requests

void VendrelStateChat::RequestFriendList()
{
    // Set with the request and cleared by its success, so UpdateAnimation asks once and a failed
    // request is not repeated every frame.
    m_friendListRequested = true;
    m_gl_userFriend->sendGetUserFriends(0, 0);
}

void VendrelStateChat::ShowNotice(int text)
{
    m_pMessageBox->SetTitle(GetString(22, -1));
    m_pMessageBox->SetText(GetString(text, -1));
    m_pMessageBox->SetButtonType(0);
    m_page = kPageNotice;
}

void VendrelStateChat::Ask(int page, const char* text)
{
    m_pMessageBox->SetTitle(GetString(38, -1));
    m_pMessageBox->SetText(text);
    m_pMessageBox->SetButtonType(1);
    m_page = page;
}

void VendrelStateChat::OnRequestSuccess(int id, char* text, int length)
{
    switch (id) {
    // The friend list has arrived. If none was valid, the marks left open until now are settled; a
    // list asked for by the invite button while one was valid skips that and goes straight on to
    // the picker.
    case 61:
        Mqbx_DEBUG_OUT("[VendrelStateChat]  Get friends list OK!\n");
        if (!m_friendListValid) {
            for (auto& entry : m_rooms) {
                for (MsgRecord& line : entry.second->messages)
                    line.senderKnown = line.system || IsFriend(line.sender.c_str());
                TamblorChatRoom* room = m_pRoomList->Find(entry.first.c_str());
                if (entry.second->showPartnerAvatar && room && room->GetParticipantCount() == 2)
                    entry.second->partnerIsFriend = IsFriend(UserOf(room, Partner(room)).c_str());
            }
            m_friendListValid = true;
            if (m_returnOnList)
                m_page = kPageChat;
        }
        m_friendListRequested = false;
        if (m_openPickerOnList) {
            m_openPickerOnList = false;
            delete[] m_pPicked;
            // The picker is given this buffer for the chosen name, and InvitePicked reads it when
            // this screen is on top again, so the buffer has to outlive the picker.
            m_pPicked = new char[kNameBytes]();
            m_page = kPageChat;
            VendrelState* picker = new VendrelStateFriends(m_pHandler, m_pPicked);
            if (!m_pHandler->PushVendrelState(picker))
                delete picker;
        }
        break;
    case 59:
        // The list held is out of date and is loaded again; m_returnOnList lets its arrival close
        // the wait page that the friend request opened.
        m_friendListValid = false;
        m_returnOnList = true;
        RequestFriendList();
        break;
    case 70: {
        Mqbx_DEBUG_OUT("[VendrelStateChat] Get friend avatar id OK!\n");
        m_avatarId = m_gl_user->getOtherUserAvatar();
        auto it = m_rooms.find(m_avatarRoom);
        CGLImage* image = LoadPicFromLocal(m_avatarId.c_str());
        // A cached picture is used at once, and an empty id yields an empty image, hence the
        // default picture. A miss starts the download, which ends in case 101. If the room has
        // gone meanwhile, nothing is downloaded.
        if (image || it == m_rooms.end()) {
            if (it != m_rooms.end() && !it->second->partnerAvatar)
                it->second->partnerAvatar = image;
            else
                delete image;
            m_avatarInFlight = false;
        } else if (!m_gl_user->sendDownloadAvatar(m_avatarId.c_str())) {
            AvatarFailed();
        }
        break;
    }
    case 101: {
        Mqbx_DEBUG_OUT("[VendrelStateChat] Get friend avatar OK!\n");
        m_avatarInFlight = false;
        CGLImage* image = nullptr;
        if (text && length > 1) {
            char* bytes = nullptr;
            int size = 0;
            // Decoding starts at the second character of the reply, which is why a length of at
            // least 2 is required above.
            base64_decode(text + 1, length - 1, bytes, size);
            image = size > 0 ? new CGLImage(bytes, size) : new CGLImage;
            // Bytes that do not make a picture stay out of the cache; once saved there, they would
            // be found again in place of a download.
            if (size > 0 && !image->IsNull())
                SavePicToLocal(m_avatarId.c_str(), bytes, size);
            delete[] bytes;
        } else {
            image = new CGLImage;
        }
        auto it = m_rooms.find(m_avatarRoom);
        if (it != m_rooms.end() && !it->second->partnerAvatar)
            it->second->partnerAvatar = image;
        else
            delete image;
        break;
    }
    case 77:
        break;
    default:
        VendrelState::OnRequestSuccess(id, text, length);
        break;
    }
}

void VendrelStateChat::AvatarFailed()
{
    Mqbx_DEBUG_OUT("[VendrelStateChat] Get friend avatar failed!\n");
    m_avatarInFlight = false;
    auto it = m_rooms.find(m_avatarRoom);
    // An empty image and not null: null means still to be fetched, and FetchPartnerAvatar would
    // ask for it again on the next frame.
    if (it != m_rooms.end() && !it->second->partnerAvatar)
        it->second->partnerAvatar = new CGLImage;
}

void VendrelStateChat::OnRequestFailure(int id, int code)
{
    switch (id) {
    case 0:
    case 59:
    case 61:
        Mqbx_DEBUG_OUT("[VendrelStateChat]  Get friends list failed!\n");
        m_openPickerOnList = false;
        m_pMessageBox->SetTitle(GetString(22, -1));
        m_pMessageBox->SetText(GetErrorString(code));
        m_pMessageBox->SetButtonType(0);
        m_page = kPageNotice;
        break;
    case 70:
    case 101:
        AvatarFailed();
        break;
    case 77:
        break;
    default:
        VendrelState::OnRequestFailure(id, code);
        break;
    }
}

// ---------------------------------------------------------------------------
// Buttons

void VendrelStateChat::OnMenuItemClicked(int id)
{
    switch (id) {
    case kItemInvite:
        if (m_pRoom && m_pRoom->GetParticipantCount() >= kMaxParticipants) {
            ShowNotice(192);
            break;
        }
        // The list is loaded again even when a valid one is held, so the picker opens on current
        // friends; case 61 of OnRequestSuccess opens it.
        RequestFriendList();
        m_page = kPageWait;
        m_openPickerOnList = true;
        break;
    case kItemNewRoom: {
        // This check also guards the lines below: AddChatRoom deletes a room it has no place for,
        // and SelectRoom would then be handed a dead pointer.
        if (m_pRoomList->Count() >= kMaxRooms) {
            ShowNotice(206);
            break;
        }
        char name[64];
        // Takes the first free number: with 1-guest in the list, the next room of guest is
        // 2-guest. The search ends because the list holds fewer than kMaxRooms rooms here and each
        // number gives a different name.
        for (int n = 1;; ++n) {
            std::snprintf(name, sizeof name, "%d-%s", n, m_gl_user->getUserName());
            if (!IsExist(name))
                break;
        }
        TamblorChatRoom* room = m_gl_chat->CreateChatRoom(name, m_gl_user->getUserName());
        if (!room)
            break;
        AddChatRoom(room);
        SelectRoom(room, false);
        break;
    }
    case kItemLeaveRoom:
        Ask(kPageLeaveRoom, GetString(199, -1));
        break;
    case kItemLeaveScreen:
        Ask(kPageLeaveScreen, GetString(200, -1));
        break;
    case kItemColour:
        m_page = kPageColour;
        m_highlightColour = m_colour;
        m_pressingCell = m_pressedOutside = false;
        break;
    case kItemType: {
        VendrelState* entry = new VendrelStateEdit(m_pHandler, m_composed, this);
        if (!m_pHandler->PushVendrelState(entry))
            delete entry;
        break;
    }
    case kItemSend:
        SendComposed();
        break;
    case CVendrelMessageBox::kYes:
        if (m_page == kPageLeaveScreen) {
            m_pHandler->PopVendrelState(true);
        } else if (m_page == kPageLeaveRoom) {
            LeaveCurrentRoom();
        } else if (m_page == kPageAddTalker && m_talker[0]) {
            m_page = kPageWait;
            m_gl_userFriend->sendAddUserFriend(m_talker, GetString(151, -1));
            std::memset(m_talker, 0, sizeof m_talker);
        } else {
            m_page = kPageChat;
        }
        break;
    case CVendrelMessageBox::kNo:
        m_page = kPageChat;
        break;
    default:
        VendrelState::OnMenuItemClicked(id);
        break;
    }
}

void VendrelStateChat::LeaveCurrentRoom()
{
    if (!m_pRoom) {
        m_pHandler->PopVendrelState(true);
        return;
    }
    // A copy, since the address is still needed as the key for the record and the list entry after
    // the room has been left, and must not depend on the room object.
    const std::string address = m_pRoom->m_roomJid;
    m_pRoom->Leave();
    m_rooms.erase(address);
    m_pRoomInfo = nullptr;
    TamblorChatRoom* next = m_pRoomList->Remove(address.c_str());
    m_pRoom = nullptr;
    // Remove hands back the room to show next; null means that none remains, and the screen
    // closes.
    if (!next) {
        m_pHandler->PopVendrelState(true);
        return;
    }
    CancelRequest();
    SelectRoom(next, true);
    m_page = kPageChat;
}

void VendrelStateChat::SendComposed()
{
    if (!m_composed[0] || !m_pRoom)
        return;
    // Backslash, colour, backslash, text: what every receiver splits again.
    std::string line = "\\" + std::to_string(m_colour) + "\\" + m_composed;
    // Cutting at the end keeps the colour prefix whole, so a text that is too long loses its last
    // bytes and nothing else.
    if (line.size() > size_t(kLineBytes - 1))
        line.resize(size_t(kLineBytes - 1));
    m_pRoom->SendChatMessage(line.c_str());
    std::memset(m_composed, 0, sizeof m_composed);
}

void VendrelStateChat::InvitePicked()
{
    // The name is copied and the buffer freed first, so each way out below leaves m_pPicked null
    // and SwitchState does not invite twice.
    char name[kNameBytes];
    Mqbx_CopyBounded(name, sizeof name, m_pPicked);
    delete[] m_pPicked;
    m_pPicked = nullptr;
    if (!name[0] || !m_pRoom)
        return;
    // Compares the user behind each nick, so someone else who took the friend's name as a nick
    // does not block the invitation.
    for (int i = 0; i < m_pRoom->GetParticipantCount(); ++i)
        if (SameName(UserOf(m_pRoom, m_pRoom->GetParticipant(i)->nick).c_str(), name)) {
            Mqbx_DEBUG_OUT("[VendrelStateChat] %s has been in the room.\n", name);
            return;
        }
    int k = -1;
    for (int i = 0; i < m_gl_userFriend->GetFriendsCount() && k < 0; ++i)
        if (const char* other = m_gl_userFriend->GetName(i); other && std::strcmp(other, name) == 0)
            k = i;
    if (k < 0)
        return;
    const int language = VendrelStateLogin::getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(k));
    const char* reason = GetString(159, language);
    // A friend in state 2 gets a direct room invitation; one in another state gets a message whose
    // title and body travel in base64.
    if (m_gl_userFriend->GetState(k) == 2) {
        char lower[kNameBytes];
        TamblorChat::ToLower(name, lower);
        m_pRoom->Invite(lower, reason, m_gl_user->getUserName());
        return;
    }
    const char* title = GetString(166, language);
    char* encodedTitle = nullptr;
    char* encodedBody = nullptr;
    int titleLength = 0, bodyLength = 0;
    base64_encode(title, int(std::strlen(title)), encodedTitle, titleLength);
    base64_encode(reason, int(std::strlen(reason)), encodedBody, bodyLength);
    m_gl_message->SendOnlineMessage(name, 2, encodedTitle, encodedBody, bodyLength);
    delete[] encodedTitle;
    delete[] encodedBody;
}

// Picks up what a closed screen left behind: the composed text or the picked name. The constructor
// of a pushed screen may have cancelled pending requests, so a picture reply may not come;
// clearing the flag lets the fetch start over.
void VendrelStateChat::SwitchState()
{
    m_avatarInFlight = false;
    if (m_composed[0])
        OnMenuItemClicked(kItemSend);
    if (m_pPicked)
        InvitePicked();
}

// ---------------------------------------------------------------------------
// Touches

const char* VendrelStateChat::GetPosTalker(int y)
{
    if (!m_pRoomInfo)
        return nullptr;
    // The name a friend request would go to: the user the room vouches for,
    // never the nick; someone the room does not name gives nothing.
    if (m_pRoomInfo->showPartnerAvatar && m_pRoom && m_pRoom->GetParticipantCount() == 2) {
        if (y < 64 || y > 120)
            return nullptr;
        // Kept in a member because the returned pointer has to outlive this call.
        m_talkerName = UserOf(m_pRoom, Partner(m_pRoom));
        return m_talkerName.empty() ? nullptr : m_talkerName.c_str();
    }
    // Works in list coordinates, with the first name centred at 70. At offset 0 a touch at 75 hits
    // the first line; if that line is 20 high the next name sits at 100, so a touch at 85 falls in
    // the gap and gives null.
    const int at = y + m_offset;
    int p = 70;
    for (const MsgRecord& line : m_pRoomInfo->messages) {
        if (at <= p - 10)
            return nullptr;
        if (at <= p + 10)
            return line.system || line.own || line.sender.empty() ? nullptr : line.sender.c_str();
        p += LineHeight(line) + 10;
    }
    return nullptr;
}

bool VendrelStateChat::HandleEventSetColor(_event event)
{
    const int x = event.x, y = event.y;
    // Maps a touch to one of eight squares, each 35 wide on a grid of 56, four to a row. At (200,
    // 140) the column is 1 and the row 0, so the index is 1; at x 175 the remainder is 40, past
    // the square, and the result is -1.
    const auto cell = [&]() {
        const int column = (x - 135) / 56, row = (y - 132) / 56;
        const int cr = (x - 135) % 56, rr = (y - 132) % 56;
        const int index = row * 4 + column;
        return cr <= 34 && rr <= 34 && index >= 0 && index < 8 ? index : -1;
    };
    const bool inside = kPalette.Contain({x, y});
    // The press decides the gesture: on a square it starts a choice, outside the palette it starts
    // closing the page, and in a gap between squares it starts neither.
    if (event.kind == kPress) {
        if (!inside) {
            m_pressedOutside = true;
            return false;
        }
        const int c = cell();
        if (c < 0)
            return false;
        m_highlightColour = c;
        m_pressingCell = true;
        return true;
    }
    if (event.kind == kHeld) {
        // Sliding over the squares moves the highlight; sliding off them gives up the choice, so
        // the release that follows leaves m_colour alone.
        if (m_pressingCell) {
            const int c = inside ? cell() : -1;
            if (c >= 0)
                m_highlightColour = c;
            else
                m_pressingCell = false;
        } else if (m_pressedOutside && inside) {
            m_pressedOutside = false;
        }
        return true;
    }
    if (event.kind == kRelease) {
        if (m_pressingCell) {
            m_pressingCell = false;
            m_colour = m_highlightColour;
            m_page = kPageChat;
        } else if (m_pressedOutside) {
            m_pressedOutside = false;
            m_page = kPageChat;
        }
        return true;
    }
    return false;
}

bool VendrelStateChat::HandleEventChat(_event event)
{
    if (m_pChatMenu->HandleEvent(event))
        return true;
    const int x = event.x, y = event.y;
    if (event.kind == kPress) {
        // The thumb follows the offset: with m_maxOffset 362, offset 181 puts its top at 64 + 90 =
        // 154. A range of 0 has to be kept out of the division.
        const _TouchRect thumb{377, int16_t(m_maxOffset > 0 ? 64 + m_offset * kTrack / m_maxOffset : 64), 30, 30};
        if (m_maxOffset > 0 && thumb.Contain({x, y})) {
            m_thumbDrag = true;
        } else if (y >= 19 && y <= 51 && x >= 136) {
            m_tabPress = true;
        } else if (x >= 396 && y >= 64 && y <= 241) {
            const char* talker = GetPosTalker(y);
            if (talker)
                Mqbx_DEBUG_OUT("[VendrelStateChat] Click user -- %s\n", talker);
            // Friends and speakers the room does not name raise no question. The name is copied
            // because the returned text may belong to a line that is trimmed before the answer
            // comes.
            if (talker && !IsFriend(talker)) {
                Mqbx_CopyBounded(m_talker, sizeof m_talker, talker);
                char question[128];
                std::snprintf(question, sizeof question, "%s", FillOne(GetString(202, -1), m_talker).c_str());
                Ask(kPageAddTalker, question);
                return true;
            }
        } else if (m_maxOffset > 0) {
            m_listDrag = true;
            m_lastY = y;
        }
        return false;
    }
    if (event.kind == kHeld) {
        if (m_thumbDrag) {
            // 80 is the top of the track plus about half of the 30-high thumb, which keeps the
            // thumb's middle under the finger.
            SetOffset(m_maxOffset * (y - 80) / kTrack);
        } else if (m_listDrag) {
            m_prevOffset = m_offset;
            SetOffset(m_offset + m_lastY - y);
            m_lastY = y;
        } else if (m_tabPress && (y < 19 || y > 51 || x < 136)) {
            m_tabPress = false;
        }
        return false;
    }
    if (event.kind == kRelease) {
        if (m_thumbDrag) {
            m_thumbDrag = false;
        } else if (m_listDrag) {
            m_listDrag = false;
        } else if (m_tabPress) {
            m_tabPress = false;
            const int count = m_pRoomList->Count();
            // The current tab is 1.75 units wide and the others one, so together they fill 344
            // pixels. With two rooms a unit is 344 / 2.75, about 125, and the current tab takes
            // about 219. PaintChat repeats this layout and must change with it.
            const double unit = 344.0 / (count + 0.75);
            double left = 136;
            for (int i = 0; i < count; ++i) {
                TamblorChatRoom* room = m_pRoomList->Get(i);
                const double width = room == m_pRoom ? 1.75 * unit : unit;
                if (x >= left && x <= left + width) {
                    SelectRoom(room, true);
                    break;
                }
                left += width;
            }
        }
    }
    return false;
}

bool VendrelStateChat::HandleEvent(_event event)
{
    // The base class's bottom bar gets no touches here; leaving goes through the chat menu and its
    // question. The wait page ignores touches.
    switch (m_page) {
    case kPageChat:
        return HandleEventChat(event);
    case kPageColour:
        return HandleEventSetColor(event);
    case kPageLeaveScreen:
    case kPageLeaveRoom:
    case kPageAddTalker:
        return m_pConfirmMenu->HandleEvent(event);
    case kPageNotice:
        if (event.kind == kRelease) {
            m_page = kPageChat;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Per frame

void VendrelStateChat::FetchPartnerAvatar()
{
    // One fetch runs at a time, because m_avatarRoom and m_avatarId hold a single target and the
    // reply handlers are not told which room is meant.
    if (m_avatarInFlight)
        return;
    for (auto& entry : m_rooms) {
        ChatRoomInfo& info = *entry.second;
        if (!info.showPartnerAvatar || info.partnerAvatar)
            continue;
        TamblorChatRoom* room = m_pRoomList->Find(entry.first.c_str());
        if (!room || room->GetParticipantCount() != 2)
            continue;
        const char* partner = Partner(room);
        if (!partner)
            continue;
        m_avatarInFlight = true;
        m_avatarRoom = entry.first;
        // A partner the room does not name gets the default picture.
        const std::string user = UserOf(room, partner);
        if (user.empty() || !m_gl_user->sendGetUserPhoto(user.c_str()))
            AvatarFailed();
        return;
    }
}

void VendrelStateChat::UpdateChatPage()
{
    // During a drag the speed is the distance covered since the last frame; after the release it
    // loses 5 a frame. A speed of 12 moves the list by 7, then by 2, and then stops.
    if (m_listDrag) {
        m_velocity = m_offset - m_frameOffset;
    } else if (m_velocity != 0) {
        if (std::abs(m_velocity) <= 5) {
            m_velocity = 0;
        } else {
            m_velocity -= m_velocity > 0 ? 5 : -5;
            SetOffset(m_offset + m_velocity);
        }
    }
    m_frameOffset = m_offset;
    m_pChatMenu->Update();
    FetchPartnerAvatar();
}

bool VendrelStateChat::UpdateAnimation()
{
    if (m_page == kPageChat)
        UpdateChatPage();
    else if (m_page == kPageLeaveScreen || m_page == kPageLeaveRoom || m_page == kPageAddTalker)
        m_pConfirmMenu->Update();
    const bool clicked = VendrelState::UpdateAnimation();
    // The base call pumps the services, whose callbacks may change the screen on top; when this
    // one no longer is, it must not go on to ask for data.
    if (m_pHandler->GetCurState() != this)
        return clicked;
    if (!m_friendListValid && !m_friendListRequested)
        RequestFriendList();
    for (auto& entry : m_rooms) {
        ChatRoomInfo& info = *entry.second;
        // A room that has waited longer than kRoomWait is opened anyway, with a system line. This
        // holds for background rooms too, but just the one on show moves the page.
        if (!info.waiting || Mqbx_TimeSince(info.waitStart) <= kRoomWait)
            continue;
        info.page = kPageChat;
        info.waiting = false;
        AddSystemLine(info, GetString(208, -1));
        if (&info == m_pRoomInfo) {
            if (m_page == kPageWait)
                m_page = kPageChat;
            JumpToEnd();
        }
    }
    return clicked;
}

// ---------------------------------------------------------------------------
// Painting

void VendrelStateChat::PaintMessageRect(int y, int h, bool own)
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (!sprite)
        return;
    sprite->PaintFrame(canvas, own ? 285 : 286, 0, y - 2, 0, 0, 0);
    if (h < 24) {
        sprite->PaintFrame(canvas, own ? 287 : 288, 0, y - 2, 0, 0, 0);
        return;
    }
    // The middle piece repeats every 9 pixels down to where the bottom piece starts. A height of
    // 41 draws it at 0 and 9 and the bottom piece at 18.
    for (int k = 0; 9 * k < h - 23; ++k)
        sprite->PaintFrame(canvas, own ? 289 : 290, 0, y - 2 + 9 * k, 0, 0, 0);
    sprite->PaintFrame(canvas, own ? 287 : 288, 0, y - 2 + h - 23, 0, 0, 0);
}

void VendrelStateChat::PaintChat()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(2, 0, 0);
    frame(181, 0, 0);
    PaintAvatar(g_pAvatarImage, 5, 15, 50, 50);
    CVendrelFont* nameFont = m_pHandler->GetFont(11);
    if (nameFont)
        nameFont->DrawString(canvas, m_gl_user->getUserName(), 60, 36, 20, 80);
    m_pChatMenu->Repaint(m_pHandler);
    const bool partnerHeader = m_pRoomInfo && m_pRoomInfo->showPartnerAvatar;
    if (partnerHeader && m_pRoom && m_pRoom->GetParticipantCount() == 2) {
        PaintAvatar(m_pRoomInfo->partnerAvatar, 413, 70, 52, 52);
        const char* partner = Partner(m_pRoom);
        if (nameFont)
            nameFont->DrawString(canvas, partner ? partner : "", 438, 127, 17, 70);
        if (!m_pRoomInfo->partnerIsFriend)
            frame(241, 395, 68);
    }
    CVendrelFont* font = m_pHandler->GetFont(kLineFont);
    canvas->SetClip(0, 72, 480, 196);
    if (m_pRoomInfo && font) {
        // Each line moves this down by its text height plus 10, as UpdateMaxOffset counts it.
        // Lines above the visible part are not drawn but still measured, since the next position
        // depends on their height.
        int y = 77 - m_offset;
        for (const MsgRecord& line : m_pRoomInfo->messages) {
            if (y > 270)
                break;
            font->InitPage(line.text.c_str(), kWrapWidth);
            const int h = font->m_lineCount * font->GetLineHeight() + 5;
            if (y + h >= 65) {
                if (!line.system) {
                    const bool own = line.own;
                    if (!own && !partnerHeader) {
                        if (nameFont)
                            nameFont->DrawString(canvas, line.name.c_str(), 411, y - 7, 20, 70);
                        if (!line.senderKnown)
                            frame(241, 395, y - 8);
                    }
                    PaintMessageRect(y, h, own);
                }
                font->SetFontColor(int(g_chatColor[line.colour & 7]));
                font->InitPage(line.text.c_str(), kWrapWidth);
                font->DrawPage(canvas, line.text.c_str(), 85, y + h / 2, 6, 0);
                font->SetFontColor(int(0xFFFFFFFFu));
            }
            y += h + 5;
        }
    }
    canvas->ResetClip();
    if (m_maxOffset > 0) {
        frame(182, 388, 75);
        frame(98, 382, 70 + m_offset * kTrack / m_maxOffset);
    }
    const int count = m_pRoomList->Count();
    const double unit = 344.0 / (count + 0.75);
    double left = 136;
    for (int i = 0; i < count; ++i) {
        TamblorChatRoom* room = m_pRoomList->Get(i);
        const bool current = room == m_pRoom;
        const double width = current ? 1.75 * unit : unit;
        if (CVendrelFont* tabFont = m_pHandler->GetFont(current ? 1 : 10))
            tabFont->DrawString(canvas, room->m_roomName, int(left + 16 + (width - 16) / 2), 35, 3, int(width - 32));
        if (i + 1 < count)
            frame(168, int(left + width), 19);
        left += width;
    }
    if ((m_frameCount / 15) % 2 == 0)
        frame(177, 77, 281);
}

void VendrelStateChat::PaintColours()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    canvas->EndDraw2D();
    canvas->BeginDraw2D(320, 480);
    if (!sprite)
        return;
    canvas->m_bTint = true;
    canvas->m_color = 0x80000000u;
    sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
    canvas->m_bTint = false;
    sprite->PaintFrame(canvas, 284, 0, 0, 0, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(239, -1), 190, 83, 3);
    // The same grid as the touch test in HandleEventSetColor, with squares from (135, 132) and 56
    // apart; the two have to change together. The highlight frame starts 6 further left and 5
    // higher than its square.
    for (int i = 0; i < 8; ++i) {
        if (i == m_highlightColour)
            sprite->PaintFrame(canvas, 259, 129 + 56 * (i % 4), 127 + 56 * (i / 4), 0, 0, 0);
        sprite->PaintFrame(canvas, 260 + i, 135 + 56 * (i % 4), 132 + 56 * (i / 4), 0, 0, 0);
    }
}

void VendrelStateChat::Paint()
{
    m_pHandler->ClearScreen();
    PaintChat();
    switch (m_page) {
    case kPageWait:
        PaintLoading();
        break;
    case kPageColour:
        PaintColours();
        break;
    case kPageLeaveScreen:
    case kPageLeaveRoom:
    case kPageAddTalker:
        m_pMessageBox->Repaint(m_pHandler);
        m_pConfirmMenu->Repaint(m_pHandler);
        break;
    case kPageNotice:
        m_pMessageBox->Repaint(m_pHandler);
        break;
    default:
        break;
    }
}
