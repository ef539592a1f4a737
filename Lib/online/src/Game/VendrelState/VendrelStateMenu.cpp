/*
 * Drives the main menu of the online part: m_page decides what is painted and which events count.
 * Most actions send a request and show the wait page; OnRequestSuccess then uses the reply's id to
 * open a screen or send the next request of a chain. A few flags tell apart replies that share an
 * id, such as the game list, which serves both the friends and the trophies button. A refresh
 * chain (reputation, message count, friend count) runs from SwitchState and again from
 * UpdateAnimation once the interval has passed. Signing out also waits for a reply before the
 * screen is left.
 */
#include "VendrelStateMenu.h"

#include "CGLImage.h"
#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorChat.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VDRServices.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"
#include "VendrelStateChat.h"
#include "VendrelStateFriends.h"
#include "VendrelStateLogin.h"
#include "VendrelStateMessage.h"
#include "VendrelStateProfile.h"
#include "VendrelStateTrophy.h"
#include "VendrelStringManager.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace vendrel;

// Hook that SignedOut calls after a leaderboard logout, just before the game is terminated. It
// starts out null and is checked before the call, so leaving works without it too.
void (*VendrelStateMenu::s_enterLeaderBoard)() = nullptr;

namespace {

// Touch area over the reputation stars, which PaintMain draws from x = 136 in steps of 21.
const _TouchRect kStarsArea{130, 65, 120, 35};
const _TouchRect kNoticePanel{99, 64, 282, 200};
// Message categories whose new messages the badge and the counter add up.
const int kCategories[] = {2, 1, 4, 8, 16, 32};
// DecodeTitles decodes the titles of this message type and leaves those of other types as they
// came.
constexpr int kTextMessage = 2;

// Fills "%s" and "%d" of a text of the string pack with the values in
// order; any other '%' stands as it is, and missing values are empty, so a
// damaged pack can only give a wrong text.
std::string FillText(const char* format, std::initializer_list<std::string> values)
{
    // Example: "%s: %d %d" with the values "Ann" and "3" gives "Ann: 3 ". A null format gives an
    // empty text.
    std::string out;
    auto next = values.begin();
    for (const char* p = format ? format : ""; *p; ++p) {
        // Looking at p[1] is fine even for a '%' at the very end, because it then reads the
        // terminator. In "%%d" with the value 5, the first '%' is copied and the rest replaced,
        // giving "%5".
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            if (next != values.end())
                out += *next++;
            // Steps over the letter even when the values have run out, so an unfilled placeholder
            // vanishes instead of being copied.
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// Builds a screen and offers it to the handler. If the handler refuses it, the screen still
// belongs to this function and is deleted here; after a successful push it must not be touched.
template <typename Screen, typename... Args>
void Push(VendrelStateHandler* handler, Args... args)
{
    VendrelState* screen = new Screen(handler, args...);
    if (!handler->PushVendrelState(screen))
        delete screen;
}

} // namespace

VendrelStateMenu::VendrelStateMenu(VendrelStateHandler* handler)
    : VendrelState(handler, true), m_pMainMenu(new VendrelMenu(0, 0)), m_pConfirmMenu(nullptr),
      m_avatarRect{20, 30, 97, 97}, m_reputationRect{136, 60, 125, 33}, m_adRect{193, 203, 285, 70},
      m_page(kPageMain), m_bBackToLogin(false), m_bLoggingOut(false), m_bFriendsRequested(false),
      m_bRefreshing(false), m_bTrophiesAwarded(false), m_bLeaderboardRequested(false),
      m_lastRefreshTime(VDRGetMSTime()), m_pTrophyList(nullptr), m_trophyCount(0)
{
    // One row per icon button: item id, touch area, number of the caption in the string pack, and
    // the frame passed to SetSelPic. A new icon button needs a row here and a case in
    // OnMenuItemClicked.
    const struct {
        int id;
        _TouchRect rect;
        int caption;
        int pressed;
    } buttons[] = {
        {kItemTrophies, {326, 10, 69, 71}, 224, 116}, {kItemProfile, {252, 10, 69, 71}, 221, 115},
        {kItemLogOut, {400, 10, 69, 71}, 2, 117},     {kItemMessages, {400, 96, 69, 71}, 25, 120},
        {kItemChat, {252, 96, 69, 71}, 223, 118},     {kItemFriends, {326, 96, 69, 71}, 240, 119},
    };
    for (const auto& b : buttons) {
        m_pMainMenu->AddMenuItem(this, b.id, GetString(b.caption, -1), b.rect);
        VendrelMenuItem* item = m_pMainMenu->GetItemById(b.id);
        item->SetSelPic(0, b.pressed, 0, 0);
        item->SetFont(3, 0);
        item->SetTitlePos(34, 71, 17, 0);
    }
    m_pMainMenu->AddMenuItem(this, kItemLeaderboard, GetString(218, -1), _TouchRect{285, 281, 244, 28});
    VendrelMenuItem* leaderboard = m_pMainMenu->GetItemById(kItemLeaderboard);
    leaderboard->SetPic(0, 230, 0, 0);
    leaderboard->SetSelPic(0, 231, 0, 0);
    leaderboard->SetFont(5, -1);
    m_pConfirmMenu = CVendrelMessageBox::GenerateConfirmMenu(this);
    m_pMessageBox = new CVendrelMessageBox(nullptr, nullptr);
    EnableGo(false);
    // The first item of the base menu stays in place and merely loses its title.
    if (VendrelMenuItem* back = m_pMenu->GetItem(0))
        back->SetTitle("");
    // The same count feeds the icon badge and picks the first page: with at least one new message
    // the notice comes before the main page.
    const int fresh = GetNewMsgCount();
    changeIconBadgeNumber(fresh);
    m_page = fresh > 0 ? kPageNotice : kPageMain;
    // Without a host instance, or with its leaderboard flag off, the item is hidden.
    leaderboard->SetVisible(g_pVendrelInstance && g_pVendrelInstance->m_bLeaderboard);
}

VendrelStateMenu::~VendrelStateMenu()
{
    delete m_pMainMenu;
    delete m_pConfirmMenu;
    delete[] m_pTrophyList;
}

// Adds up the new messages over kCategories. A negative count is taken as 0, so it cannot lower
// the sum: 3, -1, 0, 2, 0, 0 gives 5. Without a message object the result is 0.
int VendrelStateMenu::GetNewMsgCount()
{
    if (!m_gl_message)
        return 0;
    int total = 0;
    for (int category : kCategories)
        total += std::max(0, m_gl_message->getMsgCount(category, 1));
    return total;
}

// Starts the logout from both the login and the chat service. The screen is left later, in
// SignedOut, when the login service answers; until then the wait page swallows input. backToLogin
// chooses between returning to the login screen and ending the game.
void VendrelStateMenu::SignOut(bool backToLogin)
{
    m_page = kPageWait;
    m_bBackToLogin = backToLogin;
    Mqbx_DEBUG_OUT("[VendrelStateMenu] Login out...\n");
    m_gl_login->SendLogout();
    m_gl_chat->Logout();
    // Lets OnRequestFailure treat a failure with id 0 as the end of this logout.
    m_bLoggingOut = true;
}

// Leaves the menu once the logout has been answered. It is called for success and failure alike,
// so a failed logout does not keep the player here. The leaderboard request is tested first and
// wins over m_bBackToLogin.
void VendrelStateMenu::SignedOut()
{
    if (m_bLeaderboardRequested) {
        m_bLeaderboardRequested = false;
        if (s_enterLeaderBoard)
            s_enterLeaderBoard();
        m_pHandler->TerminateGame();
    } else if (m_bBackToLogin) {
        // Must be off before the pop, as the login screen can sign in by itself. The paths here
        // that end the game leave the setting unchanged.
        m_bAutoLogin = false;
        m_pHandler->PopVendrelState(true);
    } else {
        m_pHandler->TerminateGame();
    }
}

// Items that need server data only send their request and show the wait page; the matching screen
// is pushed when the reply arrives. Chat is the exception and opens its screen at once.
void VendrelStateMenu::OnMenuItemClicked(int id)
{
    switch (id) {
    case kBack:
        SignOut(false);
        break;
    case kItemLogOut:
        SignOut(true);
        break;
    case kItemTrophies:
        m_page = kPageWait;
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    case kItemFriends:
        // Friends and trophies start with the same request. This flag tells reply 63 to go on to
        // the friend list instead of the trophy screen.
        m_bFriendsRequested = true;
        m_page = kPageWait;
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    case kItemChat: {
        char room[64];
        // A user "ann" gets the room "1-ann"; snprintf cuts a longer name so that the text and its
        // terminator fit in 64 bytes.
        std::snprintf(room, sizeof room, "1-%s", m_gl_user->getUserName());
        Push<VendrelStateChat>(m_pHandler, m_gl_chat->CreateChatRoom(room, m_gl_user->getUserName()));
        break;
    }
    case kItemMessages:
        m_page = kPageWait;
        m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
        break;
    case kItemProfile:
        m_page = kPageWait;
        m_gl_user->sendGetUserInfo(nullptr);
        break;
    case kItemLeaderboard:
        m_bLeaderboardRequested = true;
        m_page = kPageWait;
        m_gl_login->SendLogout();
        break;
    case CVendrelMessageBox::kYes: {
        const int user = m_gl_user->getUserNumber();
        // Has to be read before BindTrophyAccount, which replaces the stored account; afterwards
        // the first binding could not be told from a change of account.
        const bool unbound = CVendrel::ReadTrophyAccount() == -1;
        if (!CVendrel::BindTrophyAccount(user)) {
            // The record cannot be written: say so rather than go on as if bound.
            m_pMessageBox->SetTitle(GetString(22, -1));
            m_pMessageBox->SetText(GetErrorString(0));
            m_page = kPageError;
            break;
        }
        m_page = kPageWait;
        // On a first binding the recorded trophies are uploaded before the trophy screen opens.
        // The replies run 86 (list, then upload), 85 (user info), 81 (game list) and 63, where the
        // account now matches the user. When another account was bound before, the upload is
        // skipped and the chain starts at the game list.
        if (unbound)
            m_gl_user->sendGetGameTrophyList(-1);
        else
            m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    }
    case CVendrelMessageBox::kNo:
        m_page = kPageMain;
        break;
    default:
        break;
    }
}

// Replaces Base64 titles in the message list by their plain text, for example "SGk=" by "Hi". Run
// it once per received list: a second pass would try to decode text that is already plain.
void VendrelStateMenu::DecodeTitles()
{
    for (int i = 0; i < m_gl_message->getMsgListCount(); ++i) {
        if (m_gl_message->getMsgType(i) != kTextMessage)
            continue;
        const char* title = m_gl_message->getMsgTitle(i);
        if (!title || !*title)
            continue;
        char* decoded = nullptr;
        int length = 0;
        base64_decode(title, int(std::strlen(title)), decoded, length);
        // The string is built from the reported length, so the decoded buffer needs no terminator;
        // a negative length counts as empty. The buffer comes from base64_decode and is freed
        // here.
        m_gl_message->setMsgTitle(i, std::string(decoded, size_t(length > 0 ? length : 0)).c_str());
        delete[] decoded;
    }
}

// Continues the chain that a reply belongs to. Ids without a case go to the base class.
void VendrelStateMenu::OnRequestSuccess(int id, char* text, int length)
{
    Mqbx_DEBUG_OUT("[VendrelStateMenu] OnRequestSuccess, fun_id = %d\n", id);
    switch (id) {
    case TamblorLogin::kLogoutID:
        SignedOut();
        break;
    case 61:
        m_page = kPageMain;
        Push<VendrelStateFriends>(m_pHandler, static_cast<char*>(nullptr));
        break;
    case 63:
        if (m_bFriendsRequested) {
            m_bFriendsRequested = false;
            m_page = kPageWait;
            m_gl_userFriend->sendGetUserFriends(0, 0);
        } else {
            const int account = CVendrel::ReadTrophyAccount();
            // The trophy screen opens only when the stored account is the signed-in user.
            // Otherwise the player is asked first, with one text for no stored account (-1) and
            // another for a different one.
            if (account == m_gl_user->getUserNumber()) {
                m_page = kPageMain;
                Push<VendrelStateTrophy>(m_pHandler);
            } else {
                const char* game = m_gl_user->getUserGameName(0);
                const std::string name = game ? game : "";
                m_pMessageBox->SetTitle(GetString(38, -1));
                // The name is passed twice because the text may contain up to two placeholders for
                // it.
                m_pMessageBox->SetText(FillText(GetString(account == -1 ? 196 : 197, -1), {name, name}).c_str());
                m_pMessageBox->SetButtonType(1);
                m_page = kPageBind;
            }
        }
        break;
    case 67:
        // The reputation reply has two uses: during a refresh it leads on to the message count,
        // otherwise the player touched the stars and sees the detail page.
        if (m_bRefreshing)
            m_gl_message->SendGetMessageCount(-1, 1);
        else
            m_page = kPageReputation;
        break;
    case 73:
        m_page = kPageMain;
        // The friend count ends the refresh. Taking the time here makes the next interval run from
        // the end of the chain, not from its start.
        if (m_bRefreshing) {
            m_bRefreshing = false;
            m_lastRefreshTime = VDRGetMSTime();
        }
        break;
    case 74:
        // The badge is updated here, as soon as the message counts have been answered.
        changeIconBadgeNumber(GetNewMsgCount());
        m_gl_userFriend->sendGetUserFriendsCount();
        break;
    case 75:
        // Titles are decoded before the push, so the message screen finds them readable.
        DecodeTitles();
        m_page = kPageMain;
        Push<VendrelStateMessage>(m_pHandler, static_cast<const char*>(nullptr));
        break;
    case 81:
        // User info is either a step of the chain after a trophy upload or the answer to opening
        // the profile; the flag is cleared so that the next reply opens the profile again.
        if (m_bTrophiesAwarded) {
            m_bTrophiesAwarded = false;
            m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        } else {
            m_page = kPageMain;
            Push<VendrelStateProfile>(m_pHandler);
        }
        break;
    case 85:
        m_gl_user->sendGetUserInfo(nullptr);
        m_bTrophiesAwarded = true;
        break;
    case 86:
        delete[] m_pTrophyList;
        m_pTrophyList = VendrelStateTrophy::processTrophyList(text, length, m_trophyCount);
        // A result of -1 means that nothing was sent, so no upload reply will come and the game
        // list has to be requested from here to keep the chain going.
        if (VendrelStateLogin::UploadTrophyData(m_pTrophyList, m_trophyCount) < 0)
            m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    default:
        VendrelState::OnRequestSuccess(id, text, length);
        break;
    }
}

// Shows the error page for a failed request, except for the keep-alive, which the base class
// handles without disturbing the page. A failed logout still leaves the menu through SignedOut.
void VendrelStateMenu::OnRequestFailure(int id, int code)
{
    if (id == kKeepAliveId) {
        VendrelState::OnRequestFailure(id, code);
        return;
    }
    m_pMessageBox->SetTitle(GetString(22, -1));
    m_pMessageBox->SetText(GetErrorString(code));
    m_pMessageBox->SetButtonType(0);
    m_page = kPageError;
    switch (id) {
    case TamblorLogin::kLogoutID:
        Mqbx_DEBUG_OUT("[VendrelStateMenu] Login out failed!\n");
        SignedOut();
        break;
    case 0:
        // Failure id 0 counts as a failed logout only while SignOut is pending; otherwise the
        // error page is all that happens.
        if (m_bLoggingOut) {
            Mqbx_DEBUG_OUT("[VendrelStateMenu] Login out failed!\n");
            m_bAutoLogin = false;
            if (m_bBackToLogin)
                m_pHandler->PopVendrelState(true);
            else
                m_pHandler->TerminateGame();
        }
        break;
    case 61: case 73: case 74: case 75: case 85:
        Mqbx_DEBUG_OUT("[VendrelStateMenu] OnRequestFailure, fun_id = %d\n", id);
        break;
    default:
        VendrelState::OnRequestFailure(id, code);
        break;
    }
}

// Updates the menu that belongs to the page and starts the periodic refresh. The base class is
// updated exactly once on each path.
bool VendrelStateMenu::UpdateAnimation()
{
    if (m_page == kPageBind) {
        m_pConfirmMenu->Update();
        return VendrelState::UpdateAnimation();
    }
    // When the main menu reports something, the refresh check is left out for this call, so a
    // refresh does not start together with the item's own request.
    if (m_pMainMenu->Update())
        return VendrelState::UpdateAnimation();
    const bool clicked = VendrelState::UpdateAnimation();
    // Unlike SwitchState, this refresh does not show the wait page, so the menu stays usable. The
    // flag prevents a second chain from starting while one is running.
    if (!m_bRefreshing && Mqbx_TimeSince(m_lastRefreshTime) > kRefreshInterval) {
        m_bRefreshing = true;
        m_gl_user->sendGetReputation(nullptr);
    }
    return clicked;
}

// Begins the refresh chain behind the wait page; the friend count reply brings the main page back.
void VendrelStateMenu::SwitchState()
{
    m_bRefreshing = true;
    m_page = kPageWait;
    m_gl_user->sendGetReputation(nullptr);
}

// Handles input according to the page. On the main page the avatar and the stars are tested before
// the menu items, and the base class gets what is left.
bool VendrelStateMenu::HandleEvent(_event event)
{
    const _TouchPoint at{event.x, event.y};
    switch (m_page) {
    case kPageMain:
        if (event.kind == 1 && m_avatarRect.Contain(at)) {
            m_page = kPageWait;
            m_gl_user->sendGetUserInfo(nullptr);
            return true;
        }
        if (event.kind == 1 && kStarsArea.Contain(at)) {
            m_page = kPageWait;
            m_gl_user->sendGetReputation(nullptr);
            return true;
        }
        if (m_pMainMenu->HandleEvent(event))
            return true;
        return VendrelState::HandleEvent(event);
    case kPageWait:
        // Reports the event as handled, so no second request can be started by touch while a reply
        // is pending.
        return true;
    case kPageError:
        if (event.kind == 2) {
            m_page = kPageMain;
            return true;
        }
        return false;
    case kPageNotice:
        if (event.kind != 2)
            return false;
        // A touch anywhere closes the notice; inside the panel it also requests the message
        // headers, as the Messages item does. The point (240, 220) is inside, since the panel
        // spans 99 to 381 across and 64 to 264 down.
        m_page = kPageMain;
        if (kNoticePanel.Contain(at)) {
            m_page = kPageWait;
            m_gl_message->SendGetMessageHeader(63, 0, 0, 0);
        }
        return true;
    case kPageReputation:
        if (event.kind == 1)
            m_page = kPageMain;
        return false;
    case kPageBind:
        return m_pConfirmMenu->HandleEvent(event);
    default:
        return false;
    }
}

// Apart from the default case, the pages are all drawn over the main page, so PaintMain runs first
// and the box, panel or loading sign follows.
void VendrelStateMenu::Paint()
{
    m_pHandler->ClearScreen();
    switch (m_page) {
    case kPageMain:
        PaintMain();
        break;
    case kPageWait:
        PaintMain();
        PaintLoading();
        break;
    case kPageError:
        PaintMain();
        m_pMessageBox->Repaint(m_pHandler);
        break;
    case kPageNotice:
        PaintNotify();
        break;
    case kPageReputation:
        PaintReputationDetail();
        break;
    case kPageBind:
        PaintMain();
        m_pMessageBox->Repaint(m_pHandler);
        m_pConfirmMenu->Repaint(m_pHandler);
        break;
    default:
        break;
    }
}

// Paints from back to front: the order of the calls decides what covers what. Missing sprites or
// fonts leave out their part and the rest is still drawn.
void VendrelStateMenu::PaintMain()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(114, 0, 0);
    CVendrel* host = g_pVendrelInstance;
    // The advertisement is drawn between the frames, so frames 292 and 111 and the menu lie over
    // it.
    if (host && host->m_pAdImage && !host->m_pAdImage->IsNull())
        canvas->DrawRegion(host->m_pAdImage, 0, 0, 200, 146, 1, 0, 174, 0);
    frame(292, 0, 174);
    frame(111, 0, 0);
    m_pMainMenu->Repaint(m_pHandler);
    if (CVendrelFont* font = m_pHandler->GetFont(1))
        font->DrawString(canvas, GetString(28, -1), 203, 195, 6);
    if (CVendrelFont* font = m_pHandler->GetFont(4); font && host) {
        font->InitPage(host->m_adTitle, m_adRect.w);
        // Anchored at the middle of m_adRect: 193 + 285 / 2 = 335 and 203 + 70 / 2 = 238 in whole
        // numbers.
        font->DrawPage(canvas, host->m_adTitle, m_adRect.x + m_adRect.w / 2, m_adRect.y + m_adRect.h / 2, 3, 0);
    }
    CVendrelFont* font0 = m_pHandler->GetFont(0);
    if (font0)
        font0->DrawString(canvas, m_gl_user->getUserName(), 136, 30, 20, 105);
    const double reputation = m_gl_user->getUserReputation();
    // A started point counts as a full star: 3.5 gives four times frame 113 and once frame 82,
    // while exactly 3 gives three and two.
    for (int i = 0; i < 5; ++i)
        frame(double(i) < reputation ? 113 : 82, 136 + 21 * i, 60);
    if (font0) {
        font0->DrawNumber(canvas, m_gl_user->getTotalTrophy(), 136, 100, 20);
        // Placed 3 units after the number, which starts at 136. The width is read from the font,
        // so the number has to be drawn first.
        frame(112, font0->m_stringWidth + 139, 95);
    }
    PaintAvatar(g_pAvatarImage, m_avatarRect.x, m_avatarRect.y, m_avatarRect.w, m_avatarRect.h);
    const struct {
        int count;
        int x;
    } counters[] = {{m_gl_userFriend->GetFriendsCount(), 383}, {GetNewMsgCount(), 457}};
    // Counts from 100 up use font 9 instead of font 1.
    for (const auto& c : counters)
        if (CVendrelFont* font = m_pHandler->GetFont(c.count > 99 ? 9 : 1))
            font->DrawNumber(canvas, c.count, c.x, 164, 33);
    VendrelState::Paint();
}

// Paints a tinted frame 0 over what has been drawn so far, in a newly begun 2D pass. Call it after
// PaintMain and before the panel, or the panel is covered as well.
void VendrelStateMenu::DimScreen()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    canvas->EndDraw2D();
    canvas->BeginDraw2D(320, 480);
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0)) {
        canvas->m_bTint = true;
        canvas->m_color = 0x80000000u;
        sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
        // Without this reset the frames painted next would be tinted too.
        canvas->m_bTint = false;
    }
}

void VendrelStateMenu::PaintNotify()
{
    PaintMain();
    DimScreen();
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0)) {
        sprite->PaintFrame(canvas, 122, 0, 0, 0, 0, 0);
        sprite->PaintFrame(canvas, 121, 0, 0, 0, 0, 0);
    }
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(23, -1), 210, 87, 3);
    if (CVendrelFont* font = m_pHandler->GetFont(6)) {
        // The finished text is cut to at most 31 characters.
        const std::string text = FillText(GetString(24, -1), {std::to_string(GetNewMsgCount())}).substr(0, 31);
        font->DrawString(canvas, text.c_str(), 240, 220, 17);
    }
}

void VendrelStateMenu::PaintReputationDetail()
{
    PaintMain();
    DimScreen();
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0))
        for (int f : {32, 33, 34})
            sprite->PaintFrame(canvas, f, 0, 0, 0, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(169, -1), 200, 100, 3);
    if (CVendrelFont* font = m_pHandler->GetFont(6)) {
        const struct {
            int count;
            int x;
        } counts[] = {{m_gl_user->getUserGoodReputationCount(), 182}, {m_gl_user->getUserBadReputationCount(), 298}};
        for (const auto& c : counts) {
            char text[128];
            // String 170 is used for a count of exactly 1, string 171 for any other count,
            // including 0.
            std::snprintf(text, sizeof text, "%d %s", c.count, GetString(c.count == 1 ? 170 : 171, -1));
            font->DrawString(canvas, text, c.x, 220, 3);
        }
    }
}

void VendrelStateMenu::PaintAvatar(CGLImage* image, int x, int y, int w, int h)
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (image && !image->IsNull()) {
        VendrelState::PaintAvatar(image, x, y, w, h);
        return;
    }
    if (!sprite)
        return;
    if (!image) {
        // Frame 224 is scaled from a base of 64 by 64, so the 97 by 97 avatar area gives a factor
        // of about 1.52. A width or height of zero or less paints it unscaled.
        const bool scaled = w > 0 && h > 0;
        if (scaled)
            canvas->BeginScale(float(w) / 64.0f, float(h) / 64.0f, x, y);
        sprite->PaintFrame(canvas, 224, x, y, 0, 0, 0);
        if (scaled)
            canvas->EndScale();
        return;
    }
    const int language = g_pVendrelInstance ? g_pVendrelInstance->m_language : 0;
    sprite->PaintFrame(canvas, 225 + CVendrel::LANG_PICTURE_MAP[language], x, y, 0, 0, 0);
}
