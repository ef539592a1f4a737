/*
 * Builds the bottom bar, shares the online services between screens and turns service trouble into
 * overlay screens. The static service objects are created with the first screen and destroyed with
 * the last, counted by m_instanceCount, and each screen's constructor makes itself their observer.
 * UpdateAnimation pumps them, and their replies arrive through the On... methods, where repeated
 * failures lead to a disconnect screen and room invitations to an overlay, both kept in the host's
 * slots. The static helpers at the end run a file cache with lower-cased names and check or
 * translate short texts.
 */
#include "VendrelState.h"

#include "CGLImage.h"
#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorChat.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VDRServices.h"
#include "VendrelMenu.h"
#include "VendrelSaveFiles.h"
#include "VendrelStateChatInvitation.h"
#include "VendrelStateDisconnect.h"
#include "VendrelStringManager.h"

#include <gloox/gloox.h>

#include <cctype>
#include <cstdio>
#include <cstring>

using namespace vendrel;

// The five service pointers are filled and emptied together by the constructor and destructor, so
// the code below mostly tests m_gl_login alone to learn whether the services exist.
TamblorLogin* VendrelState::m_gl_login = nullptr;
TamblorMessage* VendrelState::m_gl_message = nullptr;
TamblorUser* VendrelState::m_gl_user = nullptr;
TamblorUserFriend* VendrelState::m_gl_userFriend = nullptr;
TamblorChat* VendrelState::m_gl_chat = nullptr;
int VendrelState::m_instanceCount = 0;
int VendrelState::m_frameCount = 0;
bool VendrelState::m_bAutoLogin = false;
int VendrelState::m_iKeepFailedCount = 0;
bool VendrelState::m_bLoginFromOtherPlace = false;

// A country's number is its position plus one: US is 1, AR 2 and VE 83, so a new code can only be
// added at the end. US must stay first because CountryToIndex falls back to 1.
const char VendrelState::k_country[kCountryCount][3] = {
    "US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO", "HR", "CZ", "DK", "DO",
    "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID", "IE", "IT",
    "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX",
    "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU", "AS",
    "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE",
};

namespace {

// Longest cache name, lower-cased in a buffer of 1,024 bytes.
constexpr size_t kMaxLocalName = 1023;

// Cache names come from peers (avatar ids, user names): one that could
// leave the cache folder or name it is refused.
bool LocalName(const char* name, char* lower)
{
    // The limit leaves one place for the terminator in the caller's 1,024-byte buffer; null and
    // the empty name are refused too.
    if (!name || !*name || std::strlen(name) > kMaxLocalName)
        return false;
    size_t n = 0;
    for (; name[n]; ++n) {
        // Where plain char is signed, bytes above 0x7F would be negative: they would fail the test
        // against 0x20 and be undefined input for tolower.
        const unsigned char c = static_cast<unsigned char>(name[n]);
        if (c == '/' || c == '\\' || c < 0x20)
            return false;
        lower[n] = char(std::tolower(c));
    }
    lower[n] = 0;
    return std::strcmp(lower, ".") != 0 && std::strcmp(lower, "..") != 0;
}

// The cache file's path for a name LocalName accepts.
bool LocalPath(const char* name, char* path)
{
    char lower[kMaxLocalName + 1];
    return LocalName(name, lower) && VDRGetSaveFilePath(path, lower) > 0;
}

struct ErrorText {
    int code;
    int id;
};

const ErrorText kErrorTexts[] = {
    {41, 137},   {46, 138},   {47, 139},   {48, 141},   {49, 142},   {54, 184},   {55, 18},    {60, 144},
    {62, 145},   {63, 146},   {65, 147},   {67, 176},   {69, 185},   {70, 207},   {93, 217},   {97, 17},
    {1000, 149}, {1001, 154}, {1002, 155}, {1003, 190}, {1004, 140}, {1005, 244},
};

constexpr int kOtherError = 136;

} // namespace

// Places in the bar matter: back is item 0 and go is item 1, and EnableGo finds go by that place.
// Without a sprite the two items get a touch area of zero size.
VendrelState::VendrelState(VendrelStateHandler* handler, bool cancel)
    : m_pHandler(handler), m_pMenu(new VendrelMenu(0, 0)), m_pMessageBox(nullptr)
{
    CVendrelASprite* sprite = handler ? handler->GetASprite(0) : nullptr;
    const int w8 = sprite ? sprite->GetFrameWidth(8) : 0, h8 = sprite ? sprite->GetFrameHeight(8) : 0;
    const int w10 = sprite ? sprite->GetFrameWidth(10) : 0, h10 = sprite ? sprite->GetFrameHeight(10) : 0;
    m_pMenu->AddMenuItem(this, kBack, GetString(0, -1), _TouchRect{12, 251, int16_t(w8), int16_t(h8)});
    VendrelMenuItem* back = m_pMenu->GetItem(0);
    back->SetPic(0, 8, 0, 0);
    back->SetSelPic(0, 9, 0, 0);
    back->SetFont(3, 0);
    back->SetTitlePos(w8, 0, 24, 0);
    m_pMenu->AddMenuItem(this, kGo, GetString(3, -1), _TouchRect{406, 251, int16_t(w10), int16_t(h10)});
    VendrelMenuItem* go = m_pMenu->GetItem(1);
    go->SetPic(0, 10, 0, 0);
    go->SetSelPic(0, 11, 0, 0);
    go->SetFont(3, 0);
    go->SetTitlePos(w10 / 2, -3, 33, 0);

    // The first screen alive creates the services; screens stacked on it find the count above 0
    // and share them.
    if (m_instanceCount == 0) {
        m_gl_login = new TamblorLogin;
        m_gl_message = new TamblorMessage;
        m_gl_user = new TamblorUser;
        m_gl_userFriend = new TamblorUserFriend;
        m_gl_chat = new TamblorChat;
    }
    // Pending requests are cancelled before this screen registers, so it does not start out as the
    // observer of requests made by the screen below. The virtual call runs this class's version,
    // since the derived part does not exist yet.
    if (cancel)
        CancelRequest();
    RegisterOnlineObject();
    ++m_instanceCount;
    m_frameCount = 0;
}

// The services outlive the destructor of a derived screen, which may still use them, and go here
// with the last screen.
VendrelState::~VendrelState()
{
    delete m_pMenu;
    delete m_pMessageBox;
    if (--m_instanceCount > 0)
        return;
    delete m_gl_message;
    m_gl_message = nullptr;
    delete m_gl_login;
    m_gl_login = nullptr;
    delete m_gl_user;
    m_gl_user = nullptr;
    delete m_gl_userFriend;
    m_gl_userFriend = nullptr;
    if (m_gl_chat) {
        m_gl_chat->Logout();
        delete m_gl_chat;
        m_gl_chat = nullptr;
    }
}

void VendrelState::RegisterOnlineObject()
{
    if (!m_gl_login)
        return;
    m_gl_login->RegisterObserver(this);
    m_gl_message->RegisterObserver(this);
    m_gl_userFriend->RegisterObserver(this);
    m_gl_user->RegisterObserver(this);
    m_gl_chat->m_observer = this;
    m_gl_chat->m_roomObserver = this;
}

void VendrelState::CancelRequest()
{
    if (!m_gl_login)
        return;
    m_gl_message->Cancel();
    m_gl_user->Cancel();
    m_gl_userFriend->Cancel();
}

void VendrelState::EnableGo(bool visible)
{
    if (VendrelMenuItem* go = m_pMenu->GetItem(1))
        go->SetVisible(visible);
}

void VendrelState::OnMenuItemClicked(int id)
{
    if (id == kBack)
        m_pHandler->PopVendrelState(true);
}

// Reported with id 0 and code -2; in OnRequestFailure below that code makes it count, whatever the
// id. The call is virtual, so a screen that handles id 0 itself gets it instead.
void VendrelState::OnNetworkError()
{
    OnRequestFailure(0, -2);
}

// In this class a time-out counts toward the disconnect limit just for the keep-alive request,
// because its code is kTimeoutCode and not -2.
void VendrelState::OnRequestTimeout(int id)
{
    OnRequestFailure(id, kTimeoutCode);
}

void VendrelState::OnRequestSuccess(int id, char*, int)
{
    if (id == kKeepAliveId)
        m_iKeepFailedCount = 0;
}

// Counts lost contact and brings up the disconnect screen at the limit: failures 1 and 2 are
// recorded, and 3 builds the screen. Once the limit is reached, further failures return at once,
// so the screen is not rebuilt for each of them. Nothing is counted while this is the login
// screen.
void VendrelState::OnRequestFailure(int id, int code)
{
    if (m_iKeepFailedCount >= kKeepFailedLimit || State() == kLogin)
        return;
    if (code == -2 || id == kKeepAliveId) {
        ++m_iKeepFailedCount;
        Mqbx_DEBUG_OUT("[VendrelState] Keep Alive Failed Count----------- %d\n", m_iKeepFailedCount);
    }
    if (m_iKeepFailedCount < kKeepFailedLimit)
        return;
    VendrelState* top = m_pHandler->GetCurState();
    if (top && top->State() == kTextEntry) {
        m_pHandler->PopVendrelState(false);
        top = m_pHandler->GetCurState();
    }
    CVendrel* host = g_pVendrelInstance;
    if (!host)
        return;
    // A disconnect screen already waiting is replaced rather than leaked.
    delete host->m_pDisconnectState;
    host->m_pDisconnectState = new VendrelStateDisconnect(m_pHandler, top);
}

void VendrelState::OnChatDisconnect(int)
{
    if (m_gl_chat && m_gl_chat->GetStreamError() == gloox::StreamErrorConflict)
        m_bLoginFromOtherPlace = true;
    // One below the limit, so the call that follows adds the last failure and brings up the
    // disconnect screen at once, even if the count had already reached 3.
    m_iKeepFailedCount = 2;
    OnRequestFailure(kKeepAliveId, 0);
}

// Takes the part before '@' of the sender's address and drops whatever follows '/'. For room
// r@rooms, the sender user@host/phone gives user, while r@rooms/user gives the empty text because
// its domain is that of the room service. A sender without '@' is returned whole.
std::string VendrelState::InviterOf(const char* room, const char* from)
{
    const std::string address = from ? from : "";
    const std::string bare = address.substr(0, address.find('/'));
    const size_t at = bare.find('@');
    // Every address on the room service is a room or a place in one
    // (room@service/nick). A room that keeps its occupants' own addresses to
    // itself names the inviter that way, and the nick is whatever the
    // inviter chose: it says nothing about who he is.
    std::string roomAddress = room ? room : "";
    roomAddress = roomAddress.substr(0, roomAddress.find('/'));
    const size_t roomAt = roomAddress.find('@');
    const std::string service = roomAt == std::string::npos ? std::string() : roomAddress.substr(roomAt + 1);
    const std::string domain = at == std::string::npos ? std::string() : bare.substr(at + 1);
    if (bare.empty() || (!service.empty() && Mqbx_API_STRICMP(domain.c_str(), service.c_str(), -1) == 0))
        return std::string();
    return at == std::string::npos ? bare : bare.substr(0, at);
}

void VendrelState::OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char*,
                                        const char* invitorName)
{
    // The inviter is who the chat server says sent the invitation. The name
    // field travels as free text that any sender can fill in, so it only
    // lends its letter case when it names that same user; otherwise a peer
    // could pose as a friend here, in the photo request and in the hand-over
    // of an invitation to play.
    char invitor[128] = {};
    Mqbx_CopyBounded(invitor, sizeof invitor, InviterOf(room, from).c_str());
    if (invitor[0] && invitorName && *invitorName && Mqbx_API_STRICMP(invitorName, invitor, -1) == 0)
        Mqbx_CopyBounded(invitor, sizeof invitor, invitorName);
    Mqbx_DEBUG_OUT("[VendrelState] invitation to %s from %s: %s\n", room ? room : "", invitor, reason ? reason : "");
    // An invitation to play hands the inviter to the game, which must know
    // who he is; one whose sender is unknown is refused. An invitation to a
    // room is shown without a name.
    if (!invitor[0] && room && std::strncmp(room, "-gameinv-", 9) == 0) {
        Mqbx_DEBUG_OUT("[VendrelState] invitation to play from an unknown sender refused\n");
        return;
    }

    VendrelState* top = m_pHandler->GetCurState();
    // An invitation that arrives during login is dropped, not kept for later.
    if (top && top->State() == kLogin)
        return;
    if (top && top->State() == kTextEntry) {
        m_pHandler->PopVendrelState(false);
        top = m_pHandler->GetCurState();
    }
    CVendrel* host = g_pVendrelInstance;
    if (!host)
        return;
    if (!host->m_pInvitationState) {
        host->m_pInvitationState = new VendrelStateChatInvitation(m_pHandler, top);
        // The overlay's constructor made itself the observer; the screen it
        // is drawn over observes until it comes up. That is this screen,
        // unless this was a text entry popped above (it goes next frame).
        if (top)
            top->RegisterOnlineObject();
    }
    host->m_pInvitationState->PushInvitation(room, invitor, reason, from);
}

// The services report to the screen that observes them, but room lines belong to the chat screen,
// so they are handed on. The chat screen has to override this method; otherwise the call would
// come back here without end.
void VendrelState::OnChatRoomMessage(const char* room, const char* from, const char* text)
{
    CVendrel* host = g_pVendrelInstance;
    if (VendrelState* chat = host ? host->GetChatState() : nullptr)
        chat->OnChatRoomMessage(room, from, text);
}

void VendrelState::OnChatRoomPresence(const char* room, const char* nick, int presence)
{
    CVendrel* host = g_pVendrelInstance;
    if (VendrelState* chat = host ? host->GetChatState() : nullptr)
        chat->OnChatRoomPresence(room, nick, presence);
}

bool VendrelState::HandleEvent(_event event)
{
    return m_pMenu ? m_pMenu->HandleEvent(event) : false;
}

void VendrelState::Paint()
{
    if (m_pMenu)
        m_pMenu->Repaint(m_pHandler);
}

bool VendrelState::UpdateAnimation()
{
    if (m_gl_login) {
        m_gl_login->Update();
        m_gl_message->Update();
        m_gl_userFriend->Update();
        m_gl_user->Update();
        m_gl_chat->Update();
    }
    ++m_frameCount;
    return m_pMenu ? m_pMenu->Update() : false;
}

void VendrelState::PaintLoading()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (!canvas || !sprite)
        return;
    canvas->EndDraw2D();
    canvas->BeginDraw2D(320, 480);
    canvas->m_bTint = true;
    const struct {
        int frame;
        uint32_t color;
    } steps[] = {
        {195, 0x88F08008u},
        {196 + m_frameCount % 12, 0x99F08008u},
        {196 + (m_frameCount + 1) % 12, 0xCCF08008u},
        {196 + (m_frameCount + 2) % 12, 0xFFF08008u},
    };
    // Frame 195 is drawn first; the other three are neighbours on a ring of twelve, 196 to 207,
    // with a rising top byte in their colours. At m_frameCount 11 they are 207, 196 and 197.
    for (const auto& s : steps) {
        canvas->m_color = s.color;
        sprite->PaintFrame(canvas, s.frame, 0, 0, 0, 0, 0);
    }
    canvas->m_bTint = false;
}

// A null pointer means the picture is still loading and shows one of eight waiting frames; an
// image object whose IsNull is true means there is no picture and shows frame 224. The scale is
// taken from 64: a 50-wide avatar is drawn at about 0.78.
void VendrelState::PaintAvatar(CGLImage* image, int x, int y, int w, int h)
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (!canvas)
        return;
    const bool scaled = w > 0 && h > 0;
    if (scaled)
        canvas->BeginScale(float(w) / 64.0f, float(h) / 64.0f, x, y);
    if (!image) {
        if (sprite)
            sprite->PaintFrame(canvas, 232 + m_frameCount % 8, x, y, 0, 0, 0);
    } else if (image->IsNull()) {
        if (sprite)
            sprite->PaintFrame(canvas, 224, x, y, 0, 0, 0);
    } else {
        canvas->DrawRegion(image, 0, 0, 64, 64, 1, x, y, 0);
    }
    if (scaled)
        canvas->EndScale();
}

const char* VendrelState::GetErrorString(int code)
{
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code)
            return GetString(e.id, -1);
    return GetString(kOtherError, -1);
}

bool VendrelState::CheckInput(const char* text)
{
    // Null passes like the empty text, so a caller that requires an entry must test for that
    // separately. The ranges are spelled out, which keeps accented letters out whatever the
    // locale.
    for (const char* p = text; p && *p; ++p) {
        const char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

bool VendrelState::CheckEmail(const char* text)
{
    return !text || !std::strchr(text, ' ');
}

const char* VendrelState::IndexToCountry(int index)
{
    return index >= 1 && index <= kCountryCount ? k_country[index - 1] : "";
}

int VendrelState::CountryToIndex(const char* code)
{
    // The match is exact, capitals included: "us" is unknown and gives 1, as "US" itself does, so
    // a result of 1 does not show whether the code was found.
    if (code)
        for (int i = 0; i < kCountryCount; ++i)
            if (std::strcmp(k_country[i], code) == 0)
                return i + 1;
    return 1;
}

// On failure buffer and length keep what they had, so callers must test the result before using
// them. An existing empty file succeeds with length 0 and a buffer that still has to be freed.
bool VendrelState::LoadFileFromLocal(const char* name, char*& buffer, int& length)
{
    char path[1024];
    FILE* f = LocalPath(name, path) ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        Mqbx_DEBUG_OUT("LoadFile(), Error creating file %s \n", name ? name : "");
        return false;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::rewind(f);
    // length is an int, so a larger file could not be reported; -1 means that the size could not
    // be found.
    if (size < 0 || size > 0x7fffffffL) {
        std::fclose(f);
        return false;
    }
    char* data = new char[size_t(size) + 1];
    const size_t got = std::fread(data, 1, size_t(size), f);
    std::fclose(f);
    if (got != size_t(size)) {
        delete[] data;
        return false;
    }
    data[size] = 0;
    buffer = data;
    length = int(size);
    return true;
}

bool VendrelState::SaveFileToLocal(const char* name, const char* data, int length)
{
    if (!data || length <= 0) {
        Mqbx_DEBUG_OUT("[VendrelState]SaveFile(), Error data!\n");
        return false;
    }
    // Written whole through a new temporary file, so that a link at the
    // name is replaced rather than written through.
    char lower[kMaxLocalName + 1];
    if (!LocalName(name, lower) || !vendrel::WriteDocumentWhole(lower, data, length)) {
        Mqbx_DEBUG_OUT("[VendrelState]SaveFile(), Error creating file %s \n", name ? name : "");
        return false;
    }
    return true;
}

bool VendrelState::SavePicToLocal(const char* name, const char* data, int length)
{
    if (!name) {
        Mqbx_DEBUG_OUT("[VendrelState] Save pic failed, for invalid data!\n");
        return false;
    }
    char file[kMaxLocalName + 1];
    // LoadPicFromLocal builds the file name with the same pattern and the same bound, so a long
    // name is cut alike in both and leads to the same file.
    std::snprintf(file, sizeof file, "%s.png", name);
    return SaveFileToLocal(file, data, length);
}

// Null tells the caller that the picture still has to be fetched, while an empty name gives an
// image object at once. The caller owns the result and deletes it.
CGLImage* VendrelState::LoadPicFromLocal(const char* name)
{
    if (!name || !*name)
        return new CGLImage;
    char file[kMaxLocalName + 1];
    std::snprintf(file, sizeof file, "%s.png", name);
    char* data = nullptr;
    int length = 0;
    if (!LoadFileFromLocal(file, data, length))
        return nullptr;
    CGLImage* image = new CGLImage(data, length);
    delete[] data;
    return image;
}
