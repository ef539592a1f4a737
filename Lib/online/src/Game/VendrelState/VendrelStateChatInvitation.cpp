/*
 * Keeps received invitations on a stack of owned records and leads the user through the top one.
 * PushInvitation and PopInvitation rewrite the message text, UpdateAnimation asks for the
 * inviter's avatar when none is held, and replies come back through OnRequestSuccess and
 * OnRequestFailure. Accept and Decline read the top record before it is popped, since popping
 * frees its strings. Once the stack is empty the overlay pops itself, at once or through
 * SwitchState when a chat screen was put above it. While set, m_bSigningOut and m_bNotice take
 * over both touch handling and painting.
 */
#include "VendrelStateChatInvitation.h"

#include "CGLImage.h"
#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorChat.h"
#include "TamblorLogin.h"
#include "TamblorUser.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"
#include "VendrelStateChat.h"
#include "VendrelStringManager.h"

#include <cstdio>
#include <cstring>

using namespace vendrel;

void (*VendrelStateChatInvitation::s_autoStartGame)(int, const char*) = nullptr;

namespace {

const char kGameInvitation[] = "-gameinv-";
// The 9 characters without the terminating null, so the comparison in IsGameInvitation tests a
// prefix and not the whole room address.
constexpr size_t kGameInvitationLength = sizeof kGameInvitation - 1;

} // namespace

VendrelStateChatInvitation::InvitorInfo::~InvitorInfo()
{
    delete[] room;
    delete[] invitorName;
    delete[] reason;
    delete[] invitorAddress;
}

VendrelStateChatInvitation::VendrelStateChatInvitation(VendrelStateHandler* handler, VendrelState* lastState)
    : VendrelState(handler, false), m_pLastState(lastState), m_stack{}, m_top(-1), m_pAvatar(nullptr),
      m_bPhotoRequested(false), m_bSigningOut(false), m_bNotice(false), m_pButtons(new VendrelMenu(0, 0))
{
    m_pButtons->AddMenuItem(this, CVendrelMessageBox::kNo, nullptr, _TouchRect{107, 223, 63, 45});
    m_pButtons->GetItem(0)->SetPic(0, 104, 0, 0);
    m_pButtons->GetItem(0)->SetSelPic(0, 105, 0, 0);
    m_pButtons->AddMenuItem(this, CVendrelMessageBox::kYes, nullptr, _TouchRect{314, 223, 63, 45});
    m_pButtons->GetItem(1)->SetPic(0, 106, 0, 0);
    m_pButtons->GetItem(1)->SetSelPic(0, 107, 0, 0);
    if (!m_pMessageBox)
        m_pMessageBox = new CVendrelMessageBox(nullptr, nullptr);
}

VendrelStateChatInvitation::~VendrelStateChatInvitation()
{
    delete m_pButtons;
    // Records handed to another overlay by Accept are already deleted and m_top is -1 by then, so
    // nothing is freed twice.
    for (int i = 0; i <= m_top; ++i)
        delete m_stack[i];
    delete m_pAvatar;
    // Only the overlay the host points to clears the host's field.
    if (g_pVendrelInstance && g_pVendrelInstance->m_pInvitationState == this)
        g_pVendrelInstance->m_pInvitationState = nullptr;
}

bool VendrelStateChatInvitation::IsGameInvitation(const char* room)
{
    return room && std::strncmp(room, kGameInvitation, kGameInvitationLength) == 0;
}

const char* VendrelStateChatInvitation::UserName() const
{
    return m_gl_user ? m_gl_user->getUserName() : "";
}

void VendrelStateChatInvitation::WriteMessageForm()
{
    const InvitorInfo* top = Top();
    if (!top)
        return;
    char text[128];
    // snprintf cuts a long reason at 127 bytes rather than overrunning the buffer; the title's
    // count includes the invitation shown, so one held invitation gives (1).
    std::snprintf(text, sizeof text, "%s%s\n%s", GetString(165, -1), top->invitorName, top->reason);
    char title[128];
    std::snprintf(title, sizeof title, "%s(%d)", GetString(IsGameInvitation(top->room) ? 189 : 166, -1), Count());
    m_pMessageBox->SetText(text);
    m_pMessageBox->SetTitle(title);
}

bool VendrelStateChatInvitation::PushInvitation(const char* room, const char* invitorName, const char* reason,
                                                const char* invitorAddress)
{
    // m_top + 1 is the next free slot: with 50 held m_top is 49, and 50 >= 50 refuses the push
    // before anything is allocated.
    if (m_top + 1 >= kMaxInvitations)
        return false;
    InvitorInfo* info = new InvitorInfo;
    // A null argument is stored as an empty text, so the code that prints these fields or looks at
    // invitorName[0] needs no null test.
    info->room = Mqbx_API_STRNEW(room ? room : "");
    info->invitorName = Mqbx_API_STRNEW(invitorName ? invitorName : "");
    info->reason = Mqbx_API_STRNEW(reason ? reason : "");
    info->invitorAddress = Mqbx_API_STRNEW(invitorAddress ? invitorAddress : "");
    m_stack[++m_top] = info;
    WriteMessageForm();
    return true;
}

void VendrelStateChatInvitation::PopInvitation()
{
    if (m_top < 0)
        return;
    delete m_stack[m_top];
    m_stack[m_top--] = nullptr;
    // The avatar belongs to the invitation that was on top; dropping it and the request flag makes
    // UpdateAnimation fetch the next inviter's. With nothing left, the destructor frees it.
    if (m_top >= 0) {
        WriteMessageForm();
        delete m_pAvatar;
        m_pAvatar = nullptr;
        m_bPhotoRequested = false;
    }
}

void VendrelStateChatInvitation::SwitchState()
{
    if (m_top < 0)
        m_pHandler->PopVendrelState(true);
}

void VendrelStateChatInvitation::Decline()
{
    const InvitorInfo* top = Top();
    if (!top)
        return;
    Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Refuse invitation!");
    if (m_gl_chat)
        m_gl_chat->RejectRoomInvitation(top->room, top->invitorAddress, UserName());
    PopInvitation();
    if (m_top < 0)
        m_pHandler->PopVendrelState(true);
}

// Three ways lead on: a game invitation signs out and waits for the reply, an open chat screen
// takes the room as another tab, and without one a new chat screen is pushed. A chat screen
// already at its room limit refuses the invitation instead.
void VendrelStateChatInvitation::Accept()
{
    const InvitorInfo* top = Top();
    if (!top)
        return;
    Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Accept invitation!");
    if (IsGameInvitation(top->room)) {
        // The invitation stays on the stack during the sign-out because StartGame still needs its
        // invitorName when the reply comes.
        CancelRequest();
        RegisterOnlineObject();
        if (m_gl_login)
            m_gl_login->SendLogout();
        m_bSigningOut = true;
        return;
    }
    CVendrel* host = g_pVendrelInstance;
    auto* chat = static_cast<VendrelStateChat*>(host ? host->GetChatState() : nullptr);
    if (chat) {
        if (chat->RoomCount() >= VendrelStateChat::kMaxRooms) {
            Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Chat room is full!");
            if (m_gl_chat)
                m_gl_chat->RejectRoomInvitation(top->room, top->invitorAddress, UserName());
            m_bNotice = true;
            m_pMessageBox->SetTitle(GetString(38, -1));
            m_pMessageBox->SetText(GetString(206, -1));
            return;
        }
        if (chat->IsInRoom(top->room)) {
            Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Chat room is exist!");
        } else {
            TamblorChatRoom* room = m_gl_chat ? m_gl_chat->AcceptRoomInvitation(top->room, UserName()) : nullptr;
            chat->AddChatRoom(room);
        }
        PopInvitation();
        if (m_top < 0)
            m_pHandler->PopVendrelState(true);
        return;
    }
    // Joining must come before the pop, which frees top->room.
    TamblorChatRoom* room = m_gl_chat ? m_gl_chat->AcceptRoomInvitation(top->room, UserName()) : nullptr;
    PopInvitation();
    auto* screen = new VendrelStateChat(m_pHandler, room);
    if (m_top >= 0) {
        // The remaining invitations move to a new overlay above the chat
        // screen; this one stays beneath it, empty, and pops itself when it
        // is on top again.
        auto* next = new VendrelStateChatInvitation(m_pHandler, m_pLastState);
        // Copied from the bottom up, the newest stays on top. At most 49 can remain after the pop,
        // so the empty new overlay has room for them and no push is refused.
        for (int i = 0; i <= m_top; ++i) {
            next->PushInvitation(m_stack[i]->room, m_stack[i]->invitorName, m_stack[i]->reason,
                                 m_stack[i]->invitorAddress);
            delete m_stack[i];
            m_stack[i] = nullptr;
        }
        // Marks this overlay empty, so SwitchState will pop it; the chat screen has to be pushed
        // before the new overlay to lie under it.
        m_top = -1;
        if (!m_pHandler->PushVendrelState(screen))
            delete screen;
        // On a full stack the host pushes the new overlay when it can.
        if (host)
            host->m_pInvitationState = next;
        if (m_pHandler->PushVendrelState(next))
            next->RegisterOnlineObject();
        return;
    }
    if (!m_pHandler->PushVendrelState(screen))
        delete screen;
    if (host && host->m_pInvitationState == this)
        host->m_pInvitationState = nullptr;
}

void VendrelStateChatInvitation::OnMenuItemClicked(int id)
{
    if (id == CVendrelMessageBox::kNo)
        Decline();
    else if (id == CVendrelMessageBox::kYes)
        Accept();
}

// Passes the part of the inviter's name before '@', at most 15 characters: a plain name of 20
// characters arrives as its first 15. The zeroed buffer keeps the text terminated and leaves it
// empty without an invitation.
void VendrelStateChatInvitation::StartGame()
{
    const InvitorInfo* top = Top();
    char name[16] = {};
    if (top) {
        size_t n = 0;
        while (top->invitorName[n] && top->invitorName[n] != '@' && n < sizeof name - 1)
            ++n;
        std::memcpy(name, top->invitorName, n);
    }
    if (s_autoStartGame)
        s_autoStartGame(2, name);
    m_pHandler->TerminateGame();
}

void VendrelStateChatInvitation::OnRequestSuccess(int id, char* text, int length)
{
    switch (id) {
    case TamblorLogin::kLogoutID:
        Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Login out OK!\n");
        StartGame();
        break;
    case 70: {
        Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Get avatar id OK!\n");
        const char* avatar = m_gl_user->getOtherUserAvatar();
        delete m_pAvatar;
        // The local copy saves a download. Without one the request flag stays set until reply 101
        // or a failure clears it, which keeps UpdateAnimation from asking again.
        m_pAvatar = LoadPicFromLocal(avatar);
        if (!m_pAvatar)
            m_gl_user->sendDownloadAvatar(avatar);
        else
            m_bPhotoRequested = false;
        break;
    }
    case 101: {
        Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Get friend avatar OK!\n");
        delete m_pAvatar;
        m_pAvatar = nullptr;
        // The Base64 picture starts after one leading character, so a reply of length 1 carries
        // none.
        if (text && length > 1) {
            char* bytes = nullptr;
            int count = 0;
            base64_decode(text + 1, length - 1, bytes, count);
            if (bytes && count > 0) {
                m_pAvatar = new CGLImage(bytes, count);
                SavePicToLocal(m_gl_user->getOtherUserAvatar(), bytes, count);
            }
            delete[] bytes;
        }
        // A picture that could not be decoded becomes an empty image: a null pointer would make
        // UpdateAnimation start the request over.
        if (!m_pAvatar)
            m_pAvatar = new CGLImage;
        m_bPhotoRequested = false;
        break;
    }
    default:
        break;
    }
}

void VendrelStateChatInvitation::OnRequestFailure(int id, int code)
{
    // While signing out, a failure of another request also counts as the end of the sign-out, so
    // the game starts and the user is not left on the loading picture.
    if (id == TamblorLogin::kLogoutID || m_bSigningOut) {
        Mqbx_DEBUG_OUT("[VendrelStateChatInvitation] Login out Failed!\n");
        StartGame();
        return;
    }
    if (id == 70 || id == 101) {
        // No retry for this invitation: the default avatar is shown.
        delete m_pAvatar;
        m_pAvatar = new CGLImage;
        m_bPhotoRequested = false;
        return;
    }
    VendrelState::OnRequestFailure(id, code);
}

bool VendrelStateChatInvitation::UpdateAnimation()
{
    if (Top() && !m_pAvatar && !m_bPhotoRequested && m_gl_user) {
        // An inviter who cannot be known has no photo to ask for: the
        // default avatar stands for him.
        if (Top()->invitorName[0]) {
            m_gl_user->sendGetUserPhoto(Top()->invitorName);
            m_bPhotoRequested = true;
        } else
            m_pAvatar = new CGLImage;
    }
    const bool clicked = VendrelState::UpdateAnimation();
    m_pButtons->Update();
    return clicked;
}

bool VendrelStateChatInvitation::HandleEvent(_event event)
{
    if (m_bNotice) {
        if (event.kind == 1) {
            PopInvitation();
            if (m_top < 0)
                m_pHandler->PopVendrelState(true);
        }
        return true;
    }
    // Touches are swallowed during the sign-out, so the invitation can't be declined while
    // StartGame still depends on it.
    if (m_bSigningOut)
        return true;
    return m_pButtons->HandleEvent(event);
}

void VendrelStateChatInvitation::Paint()
{
    if (m_pLastState)
        m_pLastState->Paint();
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    canvas->EndDraw2D();
    canvas->BeginDraw2D(320, 480);
    if (sprite) {
        // The tint lays the background frame over the previous screen as half-transparent black
        // (alpha 0x80 of 0xFF). It must be switched off again or the frames drawn below would be
        // darkened as well.
        canvas->m_bTint = true;
        canvas->m_color = 0x80000000u;
        sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
        canvas->m_bTint = false;
    }
    if (m_bSigningOut) {
        PaintLoading();
        return;
    }
    if (m_bNotice) {
        m_pMessageBox->Repaint(m_pHandler);
        return;
    }
    const InvitorInfo* top = Top();
    if (!top)
        return;
    if (sprite) {
        sprite->PaintFrame(canvas, 102, 0, 0, 0, 0, 0);
        sprite->PaintFrame(canvas, 103, 0, 0, 0, 0, 0);
    }
    CGLImage empty;
    PaintAvatar(m_pAvatar ? m_pAvatar : &empty, 118, 93, 45, 45);
    if (CVendrelFont* font = m_pHandler->GetFont(1)) {
        char title[128];
        std::snprintf(title, sizeof title, "%s%d", GetString(IsGameInvitation(top->room) ? 189 : 166, -1), Count());
        font->DrawString(canvas, title, 280, 96, 3);
    }
    if (CVendrelFont* font = m_pHandler->GetFont(3))
        font->DrawString(canvas, GetString(40, -1), 170, 139, 36);
    if (CVendrelFont* font = m_pHandler->GetFont(12))
        font->DrawString(canvas, top->invitorName, 204, 139, 36, 165);
    if (CVendrelFont* font = m_pHandler->GetFont(6)) {
        font->InitPage(top->reason, 254);
        font->DrawPage(canvas, top->reason, 240, 177, 3, 0);
    }
    m_pButtons->Repaint(m_pHandler);
}
