/*
 * Runs the sign-in screen as a set of pages (login, register, forgotten password, terms) plus a
 * waiting and a message sub-state, with m_iSubState saying which one handles input and gets
 * painted. A login is a chain of service requests in which the reply to one step sends the next,
 * from OnLoginReply through the cases of OnRequestSuccess to the chat login in OnAdvertisement;
 * OnChatConnected then opens the menu screen. m_iRequestTime is the clock of that chain: negative
 * means nothing is awaited, and late replies are dropped. m_iLastSubState holds the page that is
 * painted behind the waiting and message states and that a closed message returns to, so it has to
 * name a real page whenever one of those two is entered.
 */
#include "VendrelStateLogin.h"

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
#include "VendrelStateEdit.h"
#include "VendrelStateMenu.h"
#include "VendrelStateProfile.h"
#include "VendrelStateTrophy.h"
#include "VendrelStringManager.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace vendrel;

namespace {

// Size of the buffer for the terms stamp, which arrives either in the login reply or together with
// the terms text.
constexpr int kTimeStampBytes = 128;
// The terms text area and its scroll track.
const _TouchRect kTextArea{30, 60, 415, 160};
// Equals the height of kTextArea, so the same number serves as the visible part of the text and as
// the length of the scroll track.
constexpr int kTrack = 160;
// Frames of sprite 0.
constexpr int kTicked = 16, kUnticked = 17;

// Widened to 64 bits because m_iRequestTime keeps the result and uses a negative value for "no
// request running".
int64_t Now()
{
    return int64_t(Mqbx_API_GET_TIME());
}

// Milliseconds since `start` on the wrapping 32-bit clock.
uint32_t Since(int64_t start)
{
    return Mqbx_TimeSince(uint32_t(start));
}

// One table row per menu item, turned into a real item by AddItems. Positions are plain offsets
// unless they equal one of the named markers below, so a titleY of -3 really means three pixels
// up.
struct ItemSpec {
    int id;
    _TouchRect rect;
    int title;      // string id, -1 none
    int font;
    int spacing;    // -1 the font's own
    int titleX;     // -1: w/2, -2: h/2 (for y)
    int titleY;
    int anchor;
    int width;
    int pic, picX, picY;        // -1: none
    int selPic, selX, selY;
};

// Markers that AddItems replaces by a value from the item's rectangle. They lie far below the
// literal offsets used in the tables, the lowest of which is -65, so the two cannot be confused.
constexpr int kHalfW = -1000, kHalfH = -1001, kAtX = -1002, kAtY = -1003;

// Adds the rows in table order and then dresses each item. The position markers are resolved
// against the rectangle the item reports, so the item has to be in the menu first.
void AddItems(VendrelMenu* menu, VendrelState* owner, const ItemSpec* specs, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const ItemSpec& s = specs[i];
        menu->AddMenuItem(owner, s.id, s.title >= 0 ? GetString(s.title, -1) : nullptr, s.rect);
        VendrelMenuItem* item = menu->GetItemById(s.id);
        if (!item)
            continue;
        const _TouchRect r = item->GetRect();
        // For the rectangle {58, 210, 210, 25}, kHalfH gives 25 / 2 = 12 and kAtX gives 58; other
        // numbers pass through unchanged.
        const auto value = [&](int v) {
            return v == kHalfW ? r.w / 2 : v == kHalfH ? r.h / 2 : v == kAtX ? r.x : v == kAtY ? r.y : v;
        };
        item->SetFont(s.font, s.spacing);
        item->SetTitlePos(value(s.titleX), value(s.titleY), s.anchor, s.width);
        if (s.pic >= 0)
            item->SetPic(0, s.pic, value(s.picX), value(s.picY));
        // With the kAtX and kAtY markers the selected picture sits 5 pixels further left and up
        // than the normal one: a tick box at 58, 210 gets its selected frame at 53, 205. The terms
        // page writes the same shift out as numbers, 85, 235 for a box at 90, 240.
        if (s.selPic >= 0)
            item->SetSelPic(0, s.selPic, s.selX == kAtX ? r.x - 5 : value(s.selX), s.selY == kAtY ? r.y - 5 : value(s.selY));
    }
}

// Changes the picture alone; the flag behind it belongs to the caller. A null menu is accepted
// because the login, register and forgotten-password menus are not built until their page is first
// opened.
void SetTick(VendrelMenu* menu, int id, bool on)
{
    if (!menu)
        return;
    if (VendrelMenuItem* item = menu->GetItemById(id))
        item->SetPic(0, on ? kTicked : kUnticked, item->GetRect().x, item->GetRect().y);
}

// Gives one asterisk per byte of the password, so the painted field shows its length but not its
// text.
std::string Stars(const char* text)
{
    return std::string(std::strlen(text), '*');
}

} // namespace

// Opens on the login page and, when a stored profile has both a name and a password, starts the
// login chain at once without a tap.
VendrelStateLogin::VendrelStateLogin(VendrelStateHandler* handler)
    : VendrelState(handler, true), m_userName{}, m_password{}, m_confirmPassword{}, m_email{}, m_bEmailFlag(false),
      m_iTimeStamp(0), m_pLoginMenu(nullptr), m_pRegisterMenu(nullptr), m_pForgetMenu(nullptr),
      m_pConfirmMenu(nullptr), m_pProtocolMenu(nullptr), m_bRegisterDone(false), m_bRetrievalDone(false),
      m_iErrorCode(0), m_iSubState(SUB_NONE), m_iLastSubState(SUB_NONE), m_iTrophyCount(0),
      m_pTrophyList(nullptr), m_iRequestTime(-1), m_bProtocolTicked(false), m_pProtocolText(nullptr),
      m_pProtocolTime(nullptr), m_bProtocolChanged(false), m_iTextHeight(0), m_iThumbLength(kTrack),
      m_iThumbPos(0), m_bThumbDrag(false), m_iScroll(0), m_iLastScroll(0), m_iLastTouchY(0), m_bTextDrag(false),
      m_iVelocity(0)
{
    EnableGo(false);
    // Has to come before LoadProfile, because entering the login page zeroes the name and
    // password. It also builds the login menu whose tick the next calls set.
    SetSubState(SUB_LOGIN);
    if (!m_pMessageBox)
        m_pMessageBox = new CVendrelMessageBox(nullptr, nullptr);
    m_iTimeStamp = 0;
    LoadProfile();
    // A stored password is taken as the sign that the user wanted to be remembered; this sets
    // m_bAutoLogin, which is tested just below.
    SetRememberMe(std::strlen(m_password) > 0);
    m_iRequestTime = -1;
    if (m_bAutoLogin && m_userName[0]) {
        StartChain();
        // The login page is the previous sub-state here, so it stays visible behind the loading
        // picture and is where a failed automatic login returns to.
        SetSubState(SUB_WAIT);
    } else {
        // The stored name remains in its field, so the user has just the password to type.
        std::memset(m_password, 0, sizeof m_password);
    }
    // The box starts ticked in either case. When the login succeeds, OnLoginReply saves the
    // profile with this flag unless the user has changed it.
    SetRememberMe(true);
    m_pConfirmMenu = CVendrelMessageBox::GenerateConfirmMenu(this);
    // The other pages are built on first use, but this menu must exist before the terms page is
    // entered, since SetAcceptEnabled and the terms branches use it without a null test.
    BuildProtocolMenu();
}

// Wipes both password arrays and frees the texts, menus and trophy list held here.
// UploadTrophyData leaves m_pTrophyList null after freeing it, so the last delete cannot free that
// list twice.
VendrelStateLogin::~VendrelStateLogin()
{
    std::memset(m_password, 0, sizeof m_password);
    std::memset(m_confirmPassword, 0, sizeof m_confirmPassword);
    delete[] m_pProtocolText;
    delete[] m_pProtocolTime;
    delete m_pProtocolMenu;
    delete m_pLoginMenu;
    delete m_pRegisterMenu;
    delete m_pForgetMenu;
    delete m_pConfirmMenu;
    delete[] m_pTrophyList;
}

// Translates the host's language index into the code the services expect; without a host instance,
// index 0 is used. getLangIndexFromServer does the reverse.
const char* VendrelStateLogin::ServerLanguage() const
{
    const int language = g_pVendrelInstance ? g_pVendrelInstance->m_language : 0;
    return CVendrel::LANG_FOR_SERVER[language];
}

// Gives the picture set for the host's language, from which the frame numbers of the accept button
// are computed.
int VendrelStateLogin::PictureLanguage() const
{
    const int language = g_pVendrelInstance ? g_pVendrelInstance->m_language : 0;
    return CVendrel::LANG_PICTURE_MAP[language];
}

// The two entry rows have no picture; what the user typed is drawn over them by DrawField. The
// shift of -65 on the register button is the distance from column 406, where the register page
// shows the same frames unshifted, to this button's column at 341.
void VendrelStateLogin::BuildLoginMenu()
{
    const ItemSpec items[] = {
        {kItemLogin, {174, 250, 163, 63}, 6, 5, -1, 100, kHalfH, 3, 100, 25, 0, 0, 26, 0, 0},
        {kItemRegister, {341, 249, 62, 65}, 15, 3, 0, kHalfW, -3, 33, 0, 27, -65, 0, 28, -65, 0},
        {kItemForget, {406, 249, 62, 65}, 7, 3, 0, kHalfW, -3, 33, 0, 29, 0, 0, 30, 0, 0},
        {kItemRememberMe, {58, 210, 210, 25}, 46, 3, -1, 30, kHalfH, 6, 0, kUnticked, kAtX, kAtY, 18, kAtX, kAtY},
        {kItemUserEntry, {58, 92, 366, 53}, 4, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0},
        {kItemPasswordEntry, {58, 149, 366, 53}, 5, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0},
    };
    m_pLoginMenu = new VendrelMenu(0, 0);
    AddItems(m_pLoginMenu, this, items, sizeof items / sizeof items[0]);
}

// Built once and kept, so a tick set on an earlier visit would still show; SetSubState therefore
// clears the e-mail flag on a fresh entry.
void VendrelStateLogin::BuildRegisterMenu()
{
    const ItemSpec items[] = {
        {kItemSubmitRegistration, {406, 249, 62, 65}, 15, 3, 0, kHalfW, -3, 33, 0, 27, 0, 0, 28, 0, 0},
        {kItemRegisterUser, {36, 98, 200, 48}, 10, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0},
        {kItemRegisterEmail, {243, 98, 200, 48}, 11, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0},
        {kItemRegisterPassword, {35, 155, 200, 48}, 12, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0},
        {kItemRegisterConfirm, {243, 155, 200, 48}, 13, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0},
        {kItemEmailFlag, {35, 207, 300, 25}, 14, 3, -1, 30, kHalfH, 6, 0, kUnticked, kAtX, kAtY, 18, kAtX, kAtY},
    };
    m_pRegisterMenu = new VendrelMenu(0, 0);
    AddItems(m_pRegisterMenu, this, items, sizeof items / sizeof items[0]);
}

// Holds just the name field. The page is submitted by the go button of the shared menu, which
// SetSubState enables and dresses for it.
void VendrelStateLogin::BuildForgetMenu()
{
    const ItemSpec items[] = {
        {kItemForgetUser, {55, 120, 366, 53}, 4, 6, -1, 8, 5, 20, 0, -1, 0, 0, -1, 0, 0},
    };
    m_pForgetMenu = new VendrelMenu(0, 0);
    AddItems(m_pForgetMenu, this, items, 1);
}

// The accept button has three consecutive frames per picture language: 3 * L + 209 enabled, + 210
// selected, + 211 disabled. For L = 2 these are 215, 216 and 217. It starts disabled until the
// terms are ticked.
void VendrelStateLogin::BuildProtocolMenu()
{
    const int L = PictureLanguage();
    const ItemSpec items[] = {
        {kItemTermsTick, {90, 240, 370, 25}, 203, 3, -1, 30, kHalfH, 6, 0, kUnticked, 90, 240, 18, 85, 235},
        {kItemTermsAccept, {355, 276, 113, 28}, -1, 2, -1, kHalfW, kHalfH, 3, 0, 3 * L + 211, 0, 0, 3 * L + 210, 0, 0},
    };
    m_pProtocolMenu = new VendrelMenu(0, 0);
    AddItems(m_pProtocolMenu, this, items, 2);
    m_pProtocolMenu->GetItemById(kItemTermsAccept)->SetEnable(false);
}

// Changes picture and enabled state together, so the button never looks active while it refuses a
// tap. The frame numbers must stay in step with BuildProtocolMenu.
void VendrelStateLogin::SetAcceptEnabled(bool on)
{
    const int L = PictureLanguage();
    VendrelMenuItem* accept = m_pProtocolMenu->GetItemById(kItemTermsAccept);
    accept->SetPic(0, on ? 3 * L + 209 : 3 * L + 211, 0, 0);
    accept->SetEnable(on);
}

// Enters a sub-state and prepares its page, doing nothing if it is already current. Several
// callers assign m_iSubState directly instead, precisely to skip this preparation, for example to
// keep typed fields or an already chosen message text, so the two ways are not interchangeable.
void VendrelStateLogin::SetSubState(OnlineSubState s)
{
    if (s == m_iSubState)
        return;
    const OnlineSubState previous = m_iSubState;
    // Kept because the next line overwrites m_iLastSubState, while the message case below may
    // still need the older value.
    const OnlineSubState beforePrevious = m_iLastSubState;
    m_iLastSubState = previous;
    m_iSubState = s;
    // Turned off on each transition; the forgotten-password page turns it on again for itself.
    EnableGo(false);
    switch (s) {
    case SUB_LOGIN:
        // Returning from a message keeps what was typed, so a complaint about an empty password
        // does not cost the user the name. Arriving from any other sub-state clears both fields.
        if (previous != SUB_MESSAGE) {
            if (!m_pLoginMenu)
                BuildLoginMenu();
            std::memset(m_userName, 0, sizeof m_userName);
            std::memset(m_password, 0, sizeof m_password);
        }
        break;
    case SUB_REGISTER:
        // A waiting state also counts as a return here, so a registration in progress does not
        // lose its fields.
        if (previous != SUB_MESSAGE && previous != SUB_WAIT) {
            if (!m_pRegisterMenu)
                BuildRegisterMenu();
            std::memset(m_userName, 0, sizeof m_userName);
            std::memset(m_password, 0, sizeof m_password);
            std::memset(m_confirmPassword, 0, sizeof m_confirmPassword);
            std::memset(m_email, 0, sizeof m_email);
            SetEmailFlag(false);
        }
        break;
    case SUB_FORGET:
        // Item 1 of the shared menu becomes this page's submit button; a tap on it arrives as kGo
        // in OnMenuItemClicked.
        EnableGo(true);
        if (VendrelMenuItem* go = m_pMenu->GetItem(1)) {
            go->SetPic(0, 84, 0, 0);
            go->SetSelPic(0, 85, 0, 0);
            go->SetTitle(GetString(42, -1));
        }
        if (!m_pForgetMenu)
            BuildForgetMenu();
        // Unlike on the login and register pages, the name is cleared here even when coming back
        // from a message.
        std::memset(m_userName, 0, sizeof m_userName);
        break;
    case SUB_PROTOCOL: {
        // Every entry starts unticked and at the top, so an earlier acceptance does not carry over
        // to terms fetched later.
        m_bProtocolTicked = false;
        SetTick(m_pProtocolMenu, kItemTermsTick, false);
        SetAcceptEnabled(false);
        CVendrelFont* font = m_pHandler->GetFont(6);
        m_iTextHeight = 0;
        if (font && m_pProtocolText) {
            // InitPage breaks the text at the width of the area and so determines m_lineCount; it
            // has to run before the height is computed. Font and width must match those in
            // PaintProtocolPage, or the scroll range would not fit the painted text.
            font->InitPage(m_pProtocolText, kTextArea.w);
            m_iTextHeight = font->m_lineCount * font->GetLineHeight();
        }
        // The thumb covers the same share of the track as the visible part does of the text: a
        // text 640 high gives 160 * 160 / 640 = 40. With no text the thumb fills the track.
        m_iThumbLength = m_iTextHeight > 0 ? kTrack * kTrack / m_iTextHeight : kTrack;
        m_iThumbPos = m_iScroll = m_iLastScroll = m_iLastTouchY = m_iVelocity = 0;
        m_bTextDrag = m_bThumbDrag = false;
        break;
    }
    case SUB_MESSAGE:
        m_pMessageBox->SetTitle(GetString(22, -1));
        m_pMessageBox->SetText(GetErrorString(m_iErrorCode));
        // A message raised while waiting must return to the page before the wait. Going from
        // SUB_FORGET to SUB_WAIT to SUB_MESSAGE leaves m_iLastSubState at SUB_FORGET, not at
        // SUB_WAIT, which has no page to paint.
        if (previous == SUB_WAIT)
            m_iLastSubState = beforePrevious;
        break;
    default:
        break;
    }
}

// Can return early because the item is built unticked and the flag starts false, so picture and
// flag agree from the start.
void VendrelStateLogin::SetEmailFlag(bool on)
{
    if (on == m_bEmailFlag)
        return;
    m_bEmailFlag = on;
    SetTick(m_pRegisterMenu, kItemEmailFlag, on);
}

// Sets the picture even when the flag is unchanged, which lets SwitchState use it to bring the box
// back in line with m_bAutoLogin.
void VendrelStateLogin::SetRememberMe(bool on)
{
    SetTick(m_pLoginMenu, kItemRememberMe, on);
    m_bAutoLogin = on;
}

void VendrelStateLogin::LoadProfile()
{
    CVendrel::ReadUserInfo(m_userName, int(sizeof m_userName), m_password, int(sizeof m_password), &m_iTimeStamp);
}

void VendrelStateLogin::SaveProfile()
{
    CVendrel::SaveUserInfo(m_bAutoLogin, m_userName, m_password, m_iTimeStamp);
}

// Sends without touching the clock or the sub-state. The caller must set m_iRequestTime, otherwise
// OnRequestSuccess discards the reply.
void VendrelStateLogin::SendLoginRequest()
{
    CVendrel* host = g_pVendrelInstance;
    m_gl_login->SendLogin(m_userName, m_password, m_iTimeStamp, 1, false, host ? host->m_pDeviceToken : "",
                          ServerLanguage(), host ? host->m_udid : "");
}

void VendrelStateLogin::StartChain()
{
    SendLoginRequest();
    m_iRequestTime = Now();
}

// The code is stored first because entering SUB_MESSAGE looks up its text.
void VendrelStateLogin::ShowError(int code)
{
    m_iErrorCode = code;
    SetSubState(SUB_MESSAGE);
}

void VendrelStateLogin::SendCreate()
{
    // A country is needed for the registration; "US" stands in when none is known. The copy takes
    // three bytes with the terminator.
    if (!vdr_country[0])
        std::strcpy(vdr_country, "US");
    CVendrel* host = g_pVendrelInstance;
    m_gl_user->sendRegister(m_userName, m_password, m_email, vdr_country, m_bEmailFlag ? 1 : 0,
                            host ? host->m_pDeviceToken : "", ServerLanguage(), host ? host->m_udid : "");
    m_iRequestTime = Now();
    SetSubState(SUB_WAIT);
    // OnChatConnected later tests for SUB_REGISTER to decide whether to open the profile page for
    // a new account.
    m_iLastSubState = SUB_REGISTER;
}

// Stores the stamp of the accepted terms per user, for "anna" in "gcTime_anna". OnLoginReply
// builds the same name and compares the contents, so both places must use the same format. Without
// a stamp an empty text is stored.
void VendrelStateLogin::RecordTermsAcceptance()
{
    char name[64];
    std::snprintf(name, sizeof name, "gcTime_%s", m_userName);
    const char* stamp = m_pProtocolTime ? m_pProtocolTime : "";
    SaveFileToLocal(name, stamp, int(std::strlen(stamp)));
}

// Receives the taps of the page menus, the shared menu and the confirm menu alike, so branches
// that make sense on one page alone test the sub-state or a flag first.
void VendrelStateLogin::OnMenuItemClicked(int id)
{
    switch (id) {
    case kBack:
        if (m_iSubState == SUB_REGISTER || m_iSubState == SUB_FORGET) {
            SetSubState(SUB_LOGIN);
        } else if (m_iSubState == SUB_PROTOCOL) {
            m_bProtocolChanged = false;
            // Assigned directly because SetSubState would clear the name and password on the way
            // from the terms to the login page. Dropping m_bProtocolChanged makes a later
            // acceptance lead to registration again.
            m_iSubState = SUB_LOGIN;
        } else {
            PaintLoading();
            VendrelState::OnMenuItemClicked(id);
        }
        break;
    case kGo:
        // The go button belongs to the forgotten-password page; on other pages the tap is ignored.
        if (m_iSubState != SUB_FORGET)
            break;
        if (!m_userName[0]) {
            ShowError(46);
        } else {
            m_gl_user->sendRetrievalPassword(m_userName);
            m_iRequestTime = Now();
            SetSubState(SUB_WAIT);
        }
        break;
    case kItemLogin:
        if (!m_userName[0]) {
            ShowError(46);
        } else if (!m_password[0]) {
            ShowError(47);
        } else {
            StartChain();
            SetSubState(SUB_WAIT);
        }
        break;
    case kItemForget:
        SetSubState(SUB_FORGET);
        break;
    case kItemRegister:
        // Registration begins with the terms: reply 98 shows them, and accepting them opens the
        // register page. m_bProtocolChanged stays false on this route, which is how the accept
        // branch tells it from a login.
        m_gl_user->sendGetGeneralCondition(ServerLanguage());
        m_iRequestTime = Now();
        m_iSubState = SUB_WAIT;
        m_iLastSubState = SUB_LOGIN;
        break;
    case kItemUserEntry:
    case kItemForgetUser:
        // The editor is given the member array itself and nothing is copied back here; DrawField
        // shows whatever the array holds at the next paint. The login and forgotten-password pages
        // share m_userName.
        m_pHandler->PushVendrelState(new VendrelStateEdit(m_pHandler, GetString(4, -1), m_userName, false, 15, false));
        break;
    case kItemPasswordEntry:
        m_pHandler->PushVendrelState(new VendrelStateEdit(m_pHandler, GetString(5, -1), m_password, true, 15, false));
        break;
    case kItemRegisterUser:
        m_pHandler->PushVendrelState(new VendrelStateEdit(m_pHandler, GetString(10, -1), m_userName, false, 15, false));
        break;
    case kItemRegisterEmail:
        m_pHandler->PushVendrelState(new VendrelStateEdit(m_pHandler, GetString(11, -1), m_email, false, 127, false));
        break;
    case kItemRegisterPassword:
        m_pHandler->PushVendrelState(new VendrelStateEdit(m_pHandler, GetString(12, -1), m_password, true, 15, false));
        break;
    case kItemRegisterConfirm:
        m_pHandler->PushVendrelState(
            new VendrelStateEdit(m_pHandler, GetString(13, -1), m_confirmPassword, true, 15, false));
        break;
    case kItemRememberMe:
        SetRememberMe(!m_bAutoLogin);
        break;
    case kItemSubmitRegistration:
        // The tests run from the name to the passwords to the e-mail, and the first that fails
        // picks the message. Passwords "abc" and "abd", for instance, pass the presence test and
        // stop at code 1000, so nothing is sent.
        if (!m_userName[0])
            ShowError(46);
        else if (!CheckInput(m_userName) || !CheckInput(m_password) || !CheckInput(m_confirmPassword))
            ShowError(1003);
        else if (!m_password[0] || !m_confirmPassword[0])
            ShowError(1004);
        else if (std::strcmp(m_password, m_confirmPassword) != 0)
            ShowError(1000);
        else if (!m_email[0])
            ShowError(54);
        else if (!CheckEmail(m_email))
            ShowError(55);
        else
            SendCreate();
        break;
    case kItemEmailFlag:
        // The flag cannot be set while no e-mail address is entered; UpdateAnimation removes it if
        // the address is emptied later.
        SetEmailFlag(m_email[0] ? !m_bEmailFlag : false);
        break;
    case kItemTermsTick:
        m_bProtocolTicked = !m_bProtocolTicked;
        SetTick(m_pProtocolMenu, kItemTermsTick, m_bProtocolTicked);
        SetAcceptEnabled(m_bProtocolTicked);
        break;
    case kItemTermsAccept:
        // Two routes meet here. If a login found changed terms, the chain continues where
        // OnLoginReply left it, and the clock must be restarted because reply 98 stopped it while
        // the user was reading. Otherwise the terms were the first step of a registration.
        if (m_bProtocolChanged) {
            m_bProtocolChanged = false;
            m_gl_user->sendGetAttention();
            m_iLastSubState = SUB_LOGIN;
            m_iSubState = SUB_WAIT;
            m_iRequestTime = Now();
            RecordTermsAcceptance();
        } else {
            SetSubState(SUB_REGISTER);
        }
        break;
    case CVendrelMessageBox::kYes:
        if (m_bRegisterDone) {
            SendLoginRequest();
            // Assigned directly so that m_iLastSubState keeps the SUB_REGISTER set by reply 11,
            // which makes OnChatConnected open the profile page for the new account.
            m_iSubState = SUB_WAIT;
            m_iRequestTime = Now();
            m_bRegisterDone = false;
        }
        break;
    case CVendrelMessageBox::kNo:
        if (m_bRegisterDone) {
            // Coming from a message, this keeps the new name and password in the login fields,
            // ready to be used.
            SetSubState(SUB_LOGIN);
            m_bRegisterDone = false;
        }
        break;
    default:
        break;
    }
}

// Reports trophies recorded locally to the service and takes over the list: it is freed and set to
// null on every path. Returns the sum of points, or -1 when nothing was sent, in which case no
// reply will come and the caller must continue the chain itself. Zero still means that something
// was sent.
int VendrelStateLogin::UploadTrophyData(TrophyInfo*& list, int count)
{
    std::unique_ptr<char[]> record(m_gl_user ? CVendrel::LoadTrophyData(m_gl_user->getUserNumber()) : nullptr);
    int sum = -1;
    if (record) {
        std::vector<int> ids;
        int points = 0;
        for (int k = 0; list && k < count && k < kTrophyFlags; ++k) {
            // The record is indexed by place in the list, not by trophy id. With flags at places 0
            // and 2 worth 10 and 30 points, two ids are sent and 40 is returned.
            if (record[size_t(k)]) {
                ids.push_back(list[k].id);
                points += list[k].points;
            }
        }
        if (!ids.empty()) {
            m_gl_user->sendAwardTrophy(ids.data(), int(ids.size()));
            sum = points;
        }
    }
    delete[] list;
    list = nullptr;
    return sum;
}

// First step after a successful login: hands the session to the other services, stores the
// profile, and decides whether the user must see the terms before the chain goes on.
void VendrelStateLogin::OnLoginReply(char* text, int length)
{
    m_gl_user->setPassword(m_password);
    m_gl_user->SetUID(m_gl_login->GetUID());
    m_gl_message->SetUID(m_gl_login->GetUID());
    m_gl_userFriend->SetUID(m_gl_login->GetUID());
    // Taken over before SaveProfile so that the stored profile carries the new stamp, which the
    // next login sends back.
    m_iTimeStamp = m_gl_login->GetTimeStamp();
    SaveProfile();
    // A reply without data names no terms, so the chain simply continues.
    if (length <= 0 || !text) {
        m_gl_user->sendGetAttention();
        return;
    }
    // strnlen bounds the copy by the given length and ends it at an earlier zero byte, so the text
    // need not be terminated.
    const std::string reply(text, strnlen(text, size_t(length)));
    int separators = 0;
    for (char c : reply)
        if (c == '|')
            ++separators;
    // Key and value fields in turn, read front to back.
    constexpr int kFieldBytes = 128;
    Mqbx_FieldReader fields(reply.c_str(), '|');
    // j counts consumed fields, so reading a value advances it once more. "gct|5|un|7|" has four
    // separators: the first pass takes "gct" and "5", the second "un" and "7". An unknown key
    // advances by one field, and its value is then tested as a key.
    for (int j = 0; j < separators; ++j) {
        const std::string key = fields.Next(kFieldBytes);
        if (key == "gct") {
            delete[] m_pProtocolTime;
            m_pProtocolTime = new char[kTimeStampBytes]();
            const std::string stamp = fields.Next(kTimeStampBytes);
            std::memcpy(m_pProtocolTime, stamp.data(), stamp.size());
            ++j;
        } else if (key == "un") {
            m_gl_user->setUserNumber(fields.Next(kFieldBytes).c_str());
            ++j;
        }
    }
    char name[64];
    std::snprintf(name, sizeof name, "gcTime_%s", m_userName);
    char* accepted = nullptr;
    int acceptedLength = 0;
    std::string last;
    if (LoadFileFromLocal(name, accepted, acceptedLength))
        last.assign(accepted, size_t(acceptedLength));
    delete[] accepted;
    // A missing file counts as an empty stamp. Stored "100" against a received "200" shows the
    // terms again, as does a first login on this device when the server sends a stamp; if both are
    // empty, the terms are skipped.
    m_bProtocolChanged = last != (m_pProtocolTime ? m_pProtocolTime : "");
    if (m_bProtocolChanged)
        m_gl_user->sendGetGeneralCondition(ServerLanguage());
    else
        m_gl_user->sendGetAttention();
}

// Last service step of the chain. Advertisement text and picture are optional: whatever is
// missing, the chat login at the end still goes out.
void VendrelStateLogin::OnAdvertisement(char* text)
{
    CVendrel* host = g_pVendrelInstance;
    if (host && text && *text) {
        std::vector<char> item(1024, 0);
        getXMLContent(item.data(), int(item.size()), text, "item");
        const struct {
            const char* tag;
            char* dst;
            int size;
        } texts[] = {
            {"title", host->m_adTitle, int(sizeof host->m_adTitle)},
            {"description", host->m_adDescription, int(sizeof host->m_adDescription)},
            {"link", host->m_adLink, int(sizeof host->m_adLink)},
            {"fileType", host->m_adFileType, int(sizeof host->m_adFileType)},
        };
        for (const auto& t : texts) {
            // Cleared first because getXMLContent leaves its target untouched when a tag is absent
            // and writes no terminator; otherwise text from an earlier advertisement could remain.
            std::memset(t.dst, 0, size_t(t.size));
            getXMLContent(t.dst, t.size, item.data(), t.tag);
        }
        const struct {
            const char* tag;
            int* value;
        } numbers[] = {
            {"attachment_id", &host->m_adAttachmentId}, {"fileSize", &host->m_adFileSize},
            {"width", &host->m_adWidth}, {"height", &host->m_adHeight}, {"times", &host->m_adTimes},
        };
        for (const auto& n : numbers) {
            // A fresh zeroed buffer per tag keeps digits of one number from leaking into the next.
            // It holds nine characters and the terminator.
            char number[10] = {};
            getXMLContent(number, int(sizeof number), item.data(), n.tag);
            *n.value = Mqbx_API_ATOI(number);
        }
    }
    if (host) {
        char path[1024];
        // The picture comes from a local file, not from the reply. The current image is replaced
        // only once enough bytes were read, so a missing or short file leaves it in place.
        FILE* file = VDRGetConfigFilePath(path, "vdr_ad.pak") > 0 ? std::fopen(path, "rb") : nullptr;
        if (file) {
            std::vector<char> bytes;
            char chunk[4096];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
                bytes.insert(bytes.end(), chunk, chunk + n);
            std::fclose(file);
            // The picture starts after a 17-byte prefix.
            if (bytes.size() > 17) {
                delete host->m_pAdImage;
                host->m_pAdImage = new CGLImage(bytes.data() + 17, int(bytes.size() - 17));
            }
        }
    }
    // The outcome arrives in OnChatConnected or OnChatDisconnect, not in OnRequestSuccess.
    m_gl_chat->Login(m_gl_user->getUserName(), m_gl_user->getPassword());
}

// Drives the chain. After the login the order is attention (99), friend count (73), message count
// (74), trophy list (86), upload (85) if there is something to send, user info (81), avatar (101)
// if it is not held locally, and advertisement (88). A case that sends nothing further must change
// the sub-state or the user would stay on the loading picture.
void VendrelStateLogin::OnRequestSuccess(int id, char* text, int length)
{
    Mqbx_DEBUG_OUT("[VendrelStateLogin] OnRequestSuccess, fun_id = %d\n", id);
    // The clock is also negative after a failure or once a result is on screen, so replies that
    // straggle in cannot restart a chain that has ended.
    if (m_iRequestTime < 0) {
        Mqbx_DEBUG_OUT("[VendrelStateLogin] OnRequestSuccess, fun_id = %d, but already time out!", id);
        return;
    }
    switch (id) {
    case 11:
        m_pMessageBox->SetTitle(GetString(241, -1));
        m_pMessageBox->SetText(GetString(205, -1));
        m_pMessageBox->SetButtonType(1);
        // Set directly: SetSubState(SUB_MESSAGE) would replace the title and text just chosen by
        // those for m_iErrorCode. The clock is stopped because the box waits for the user's yes or
        // no.
        m_iSubState = SUB_MESSAGE;
        m_iLastSubState = SUB_REGISTER;
        m_bRegisterDone = true;
        m_iRequestTime = -1;
        RecordTermsAcceptance();
        break;
    case TamblorLogin::kLoginID:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Login OK!!!\n");
        OnLoginReply(text, length);
        break;
    case TamblorLogin::kKeepAliveID:
        break;
    case TamblorLogin::kLogoutID:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Logout OK!!!\n");
        SetSubState(SUB_LOGIN);
        break;
    case 52:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Retrieval passowrd OK!\n");
        m_pMessageBox->SetTitle(GetString(241, -1));
        m_pMessageBox->SetText(GetString(186, -1));
        m_iLastSubState = SUB_FORGET;
        m_iSubState = SUB_MESSAGE;
        // Makes HandleEvent lead from this message to the login page instead of back to the
        // forgotten-password page.
        m_bRetrievalDone = true;
        m_iRequestTime = -1;
        break;
    case 63:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get game score OK!\n");
        m_gl_user->sendGetGameTrophyList(-1);
        break;
    case 73:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get friend count OK!\n");
        m_gl_message->SendGetMessageCount(-1, 1);
        break;
    case 74:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get message count OK!\n");
        m_gl_user->sendGetGameTrophyList(-1);
        break;
    case 81: {
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get user info OK!\n");
        // The image is a global shared with other screens, so the old one is freed before the new
        // one is stored. A locally held avatar skips the download; both routes continue with the
        // advertisement.
        delete g_pAvatarImage;
        g_pAvatarImage = LoadPicFromLocal(m_gl_user->getAvatarId());
        if (g_pAvatarImage)
            m_gl_user->sendGetAdvRSS(-1);
        else
            m_gl_user->sendDownloadAvatar(m_gl_user->getAvatarId());
        break;
    }
    case 85:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Upload trophy list OK!\n");
        m_gl_user->sendGetUserInfo(nullptr);
        break;
    case 86:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get current game all trophy list OK!\n");
        delete[] m_pTrophyList;
        m_pTrophyList = VendrelStateTrophy::processTrophyList(text, length, m_iTrophyCount);
        // A negative result means no upload was sent and reply 85 will not come, so the user info
        // is requested here instead.
        if (UploadTrophyData(m_pTrophyList, m_iTrophyCount) < 0)
            m_gl_user->sendGetUserInfo(nullptr);
        break;
    case 88:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get adv OK!\n");
        OnAdvertisement(text);
        break;
    case 98: {
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get general condition OK!\n");
        // Stops the time limit while the user reads. Accepting sets the clock again if the login
        // chain is to continue.
        m_iRequestTime = -1;
        const int size = length > 0 ? length + 1 : 1;
        delete[] m_pProtocolText;
        m_pProtocolText = new char[size_t(size)]();
        if (text)
            getValue(text, m_pProtocolText, size, 1, '|');
        delete[] m_pProtocolTime;
        m_pProtocolTime = new char[kTimeStampBytes]();
        if (text)
            getValue(text, m_pProtocolTime, kTimeStampBytes, 3, '|');
        // Has to come after the text is stored, because entering the page measures it for the
        // scroll range.
        SetSubState(SUB_PROTOCOL);
        break;
    }
    case 99:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Get attention OK!\n");
        m_gl_userFriend->sendGetUserFriendsCount();
        break;
    case 101: {
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Download user avatar OK!\n");
        delete g_pAvatarImage;
        g_pAvatarImage = nullptr;
        if (text && length > 0) {
            char* bytes = nullptr;
            int count = 0;
            // The first character of the reply is not part of the Base64 data. The decoded bytes
            // are used for the image and the local copy before being freed below.
            base64_decode(text + 1, length - 1, bytes, count);
            if (bytes && count > 0) {
                g_pAvatarImage = new CGLImage(bytes, count);
                SavePicToLocal(m_gl_user->getAvatarId(), bytes, count);
            }
            delete[] bytes;
        }
        if (!g_pAvatarImage)
            g_pAvatarImage = LoadPicFromLocal(nullptr);
        m_gl_user->sendGetAdvRSS(-1);
        break;
    }
    default:
        VendrelState::OnRequestSuccess(id, text, length);
        break;
    }
}

// Except for the keep-alive and logout requests, any failure ends the chain: the login is marked
// as gone, the clock stops so later replies are dropped, and the message box appears over the page
// the user came from.
void VendrelStateLogin::OnRequestFailure(int id, int code)
{
    if (id != TamblorLogin::kKeepAliveID && id != TamblorLogin::kLogoutID) {
        Mqbx_DEBUG_OUT("[VendrelStateLogin] OnRequestFailure: %d\n", code);
        m_gl_login->ClearLoggedIn();
        m_iRequestTime = -1;
        ShowError(code);
    }
    switch (id) {
    case TamblorLogin::kLogoutID:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] Logout failed!!!\n");
        // A failed logout leads to the login page just like a successful one.
        SetSubState(SUB_LOGIN);
        break;
    // For these requests the message shown above is all that is needed; the others go on to the
    // base class as well.
    case 11: case 15: case 52: case 67: case 70: case 73: case 74: case 81: case 98: case 99:
        Mqbx_DEBUG_OUT("[VendrelStateLogin] OnRequestFailure, fun_id = %d\n", id);
        break;
    default:
        VendrelState::OnRequestFailure(id, code);
        break;
    }
}

// End of the chain: opens the menu screen, with the profile page on top after a registration, and
// resets this page for the next login.
void VendrelStateLogin::OnChatConnected()
{
    if (m_iRequestTime < 0) {
        Mqbx_DEBUG_OUT("[VendrelStateLogin] But it have been timeout already!\n");
        return;
    }
    Mqbx_DEBUG_OUT("[VendrelStateLogin] Login chat server OK!\n");
    // The handler owns the state once it accepts it; if it refuses, the object must be deleted
    // here.
    VendrelState* menu = new VendrelStateMenu(m_pHandler);
    if (!m_pHandler->PushVendrelState(menu))
        delete menu;
    // Has to be read before SetSubState below, which overwrites m_iLastSubState.
    if (m_iLastSubState == SUB_REGISTER) {
        VendrelState* profile = new VendrelStateProfile(m_pHandler);
        if (!m_pHandler->PushVendrelState(profile))
            delete profile;
    }
    SetSubState(SUB_LOGIN);
    m_iRequestTime = -1;
    // SetSubState returns early if the login page is already current, so the fields are cleared
    // here as well.
    std::memset(m_userName, 0, sizeof m_userName);
    std::memset(m_password, 0, sizeof m_password);
}

// Matters only while a login is waiting; in other sub-states a lost chat connection is ignored.
void VendrelStateLogin::OnChatDisconnect(int code)
{
    if (m_iSubState != SUB_WAIT)
        return;
    Mqbx_DEBUG_OUT("[VendrelStateLogin] Login chat server failed, e_code = %d!\n", code);
    // Set first because SetSubState takes this value over as the return page when a message
    // follows a wait. The user therefore lands on the login page even after a registration.
    m_iLastSubState = SUB_LOGIN;
    m_iErrorCode = code;
    SetSubState(SUB_MESSAGE);
}

// Keeps the scroll between the top and the point where the last line reaches the bottom edge, 0 to
// 480 for a text 640 high. Hitting an end also stops the coasting.
void VendrelStateLogin::ClampScroll()
{
    if (m_iScroll < 0) {
        m_iScroll = 0;
        m_iVelocity = 0;
    } else if (m_iScroll > m_iTextHeight - kTrack) {
        m_iScroll = m_iTextHeight - kTrack;
        m_iVelocity = 0;
    }
}

// Offers the event to the menu of the current page first and to the base class if it is not used
// there. Kind 1 starts a drag, 3 moves it and 2 ends it.
bool VendrelStateLogin::HandleEvent(_event event)
{
    const _TouchPoint at{event.x, event.y};
    switch (m_iSubState) {
    case SUB_LOGIN:
    case SUB_REGISTER:
    case SUB_FORGET: {
        VendrelMenu* page = m_iSubState == SUB_LOGIN ? m_pLoginMenu
                            : m_iSubState == SUB_REGISTER ? m_pRegisterMenu
                                                          : m_pForgetMenu;
        if (page && page->HandleEvent(event))
            return true;
        return VendrelState::HandleEvent(event);
    }
    case SUB_WAIT:
        return false;
    case SUB_PROTOCOL: {
        if (m_pProtocolMenu->HandleEvent(event))
            return true;
        // The touch area begins 6 pixels left of and above the painted thumb, which
        // PaintProtocolPage draws at 442, m_iThumbPos + 55. Both places have to change together.
        const _TouchRect thumb{436, int16_t(m_iThumbPos + 49), 30, 30};
        switch (event.kind) {
        case 1:
            if (thumb.Contain(at)) {
                m_bThumbDrag = true;
            } else if (kTextArea.Contain(at)) {
                m_bTextDrag = true;
                m_iLastTouchY = event.y;
            }
            return VendrelState::HandleEvent(event);
        case 3:
            if (m_bThumbDrag) {
                if (m_iThumbLength < kTrack) {
                    // Reverses the thumb formula in PaintProtocolPage; 65 is the top of the track.
                    // With a text of 640 and a thumb of 40, y = 125 gives 60 * 480 / 120 = 240,
                    // the middle of the range. The test above rules out a division by zero when
                    // the thumb fills the track.
                    m_iScroll = (event.y - 65) * (m_iTextHeight - kTrack) / (kTrack - m_iThumbLength);
                    ClampScroll();
                }
            } else if (m_bTextDrag) {
                if (kTextArea.Contain(at)) {
                    // The scroll before the move is kept so that UpdateAnimation can derive the
                    // coasting speed from the difference.
                    m_iLastScroll = m_iScroll;
                    m_iScroll += m_iLastTouchY - event.y;
                    m_iLastTouchY = event.y;
                    ClampScroll();
                } else {
                    m_bTextDrag = false;
                }
            }
            return true;
        case 2:
            m_bTextDrag = m_bThumbDrag = false;
            return VendrelState::HandleEvent(event);
        default:
            return VendrelState::HandleEvent(event);
        }
    }
    case SUB_MESSAGE:
        // The question after a registration needs an answer, so a tap elsewhere does not close it.
        if (m_bRegisterDone)
            return m_pConfirmMenu->HandleEvent(event);
        if (m_bRetrievalDone) {
            m_bRetrievalDone = false;
            if (event.kind == 1) {
                // With the forgotten-password page as previous sub-state, SetSubState clears the
                // login fields; coming straight from SUB_MESSAGE it would keep them.
                m_iSubState = SUB_FORGET;
                SetSubState(SUB_LOGIN);
            }
            return true;
        }
        if (event.kind == 2) {
            SetSubState(m_iLastSubState);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The profile is saved only from the login page. Stopping the clock means that a reply still on
// its way is ignored.
void VendrelStateLogin::SwitchState()
{
    SetRememberMe(m_bAutoLogin);
    if (m_iSubState == SUB_LOGIN)
        SaveProfile();
    m_iRequestTime = -1;
}

// Returns early while a page menu is still animating, so scrolling and the time limit wait for a
// later call.
bool VendrelStateLogin::UpdateAnimation()
{
    for (VendrelMenu* page : {m_pLoginMenu, m_pRegisterMenu, m_pForgetMenu})
        if (page && page->Update())
            return true;
    if (m_iSubState == SUB_REGISTER && m_bEmailFlag && !m_email[0])
        SetEmailFlag(false);
    if (m_bRegisterDone)
        m_pConfirmMenu->Update();
    if (m_iSubState == SUB_PROTOCOL) {
        // During a drag the speed is the distance since the last frame. After release it shrinks
        // by 5 per frame: 12 becomes 7, then 2, then 0, moving the text 9 more pixels.
        if (m_bTextDrag) {
            m_iVelocity = m_iScroll - m_iLastScroll;
            m_iLastScroll = m_iScroll;
        } else if (m_iVelocity != 0) {
            if (m_iVelocity >= -5 && m_iVelocity <= 5)
                m_iVelocity = 0;
            else
                m_iVelocity += m_iVelocity > 0 ? -5 : 5;
            m_iScroll += m_iVelocity;
            if (m_iScroll < 0) {
                m_iScroll = 0;
                m_iVelocity = 0;
            } else if (m_iScroll > m_iTextHeight - 188) {
                m_iScroll = m_iTextHeight - 188;
                m_iVelocity = 0;
            }
        }
        m_pProtocolMenu->Update();
    }
    // Since works on the wrapping clock, so a wrap during the wait does no harm. The clock is
    // cleared first so that the time-out is reported once and replies arriving later are dropped.
    if (m_iRequestTime >= 0 && Since(m_iRequestTime) > kChainLimit) {
        m_iRequestTime = -1;
        if (m_gl_login) {
            OnRequestTimeout(0);
            CancelRequest();
        }
    }
    return VendrelState::UpdateAnimation();
}

// Waiting and message states have no page of their own, so the page in m_iLastSubState is painted
// first and the loading picture or box over it.
void VendrelStateLogin::Paint()
{
    m_pHandler->ClearScreen();
    switch (m_iSubState) {
    case SUB_WAIT:
        PaintPage(m_iLastSubState);
        PaintLoading();
        break;
    case SUB_MESSAGE:
        PaintPage(m_iLastSubState);
        m_pMessageBox->Repaint(m_pHandler);
        if (m_bRegisterDone)
            m_pConfirmMenu->Repaint(m_pHandler);
        break;
    default:
        PaintPage(m_iSubState);
        break;
    }
}

void VendrelStateLogin::PaintPage(OnlineSubState page)
{
    switch (page) {
    case SUB_LOGIN:
        PaintLoginPage();
        break;
    case SUB_REGISTER:
        PaintRegisterPage();
        break;
    case SUB_FORGET:
        PaintForgetPage();
        break;
    case SUB_PROTOCOL:
        PaintProtocolPage();
        break;
    default:
        return;
    }
    // Runs after the page so that the shared parts lie on top of it; a sub-state without a page
    // returns before this.
    VendrelState::Paint();
}

namespace {

// Paints in the given order at the origin, so a later frame covers an earlier one.
void PaintFrames(VendrelStateHandler* handler, std::initializer_list<int> frames)
{
    CVendrelASprite* sprite = handler->GetASprite(0);
    if (!sprite)
        return;
    for (int f : frames)
        sprite->PaintFrame(handler->GetGraphics(), f, 0, 0, 0, 0, 0);
}

// Draws typed text over a menu item, 10 pixels in from its left edge and dy below its middle. For
// {58, 92, 366, 53} and dy 15 that is x = 68, y = 92 + 15 + 26 = 133.
void DrawField(VendrelStateHandler* handler, VendrelMenu* menu, int id, const std::string& text, int dy, int anchor,
               int widthLess)
{
    CVendrelFont* font = handler->GetFont(3);
    VendrelMenuItem* item = menu ? menu->GetItemById(id) : nullptr;
    if (!font || !item)
        return;
    const _TouchRect r = item->GetRect();
    font->DrawString(handler->GetGraphics(), text.c_str(), r.x + 10, r.y + dy + r.h / 2, anchor, r.w - widthLess);
}

} // namespace

void VendrelStateLogin::PaintLoginPage()
{
    PaintFrames(m_pHandler, {0, 14, 31, 108});
    DrawField(m_pHandler, m_pLoginMenu, kItemUserEntry, m_userName, 15, 2, 0);
    DrawField(m_pHandler, m_pLoginMenu, kItemPasswordEntry, Stars(m_password), 15, 2, 0);
    if (m_pLoginMenu)
        m_pLoginMenu->Repaint(m_pHandler);
}

void VendrelStateLogin::PaintRegisterPage()
{
    PaintFrames(m_pHandler, {0, 14, 31, 15});
    DrawField(m_pHandler, m_pRegisterMenu, kItemRegisterUser, m_userName, 11, 6, 10);
    DrawField(m_pHandler, m_pRegisterMenu, kItemRegisterEmail, m_email, 11, 6, 10);
    DrawField(m_pHandler, m_pRegisterMenu, kItemRegisterPassword, Stars(m_password), 11, 6, 10);
    DrawField(m_pHandler, m_pRegisterMenu, kItemRegisterConfirm, Stars(m_confirmPassword), 11, 6, 10);
    if (m_pRegisterMenu)
        m_pRegisterMenu->Repaint(m_pHandler);
}

void VendrelStateLogin::PaintForgetPage()
{
    PaintFrames(m_pHandler, {0, 14, 31});
    VendrelMenuItem* item = m_pForgetMenu ? m_pForgetMenu->GetItemById(kItemForgetUser) : nullptr;
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    CVendrelFont* font = m_pHandler->GetFont(3);
    if (item) {
        const _TouchRect r = item->GetRect();
        if (sprite)
            sprite->PaintFrame(m_pHandler->GetGraphics(), 83, r.x, r.y + 25, 0, 0, 0);
        if (font) {
            font->DrawString(m_pHandler->GetGraphics(), m_userName, r.x + 10, r.y + 14 + r.h / 2, 2);
            const char* hint = GetString(8, -1);
            // Breaks the hint at the width of the name field; it must precede DrawPage, which uses
            // that layout.
            font->InitPage(hint, r.w);
            font->DrawPage(m_pHandler->GetGraphics(), hint, r.x, r.y + r.h + 10, 4, 0);
        }
    }
    if (m_pForgetMenu)
        m_pForgetMenu->Repaint(m_pHandler);
}

void VendrelStateLogin::PaintProtocolPage()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    PaintFrames(m_pHandler, {0, 96});
    if (sprite) {
        canvas->BeginScale(0.55f, 0.55f, 295, 8);
        sprite->PaintFrame(canvas, 31, 211, -10, 0, 0, 0);
        canvas->EndScale();
    }
    if (CVendrelFont* font = m_pHandler->GetFont(6)) {
        if (m_pProtocolText) {
            canvas->SetClip(kTextArea.x, kTextArea.y, kTextArea.w, kTextArea.h);
            // The layout is kept in the shared font object, so it is computed again for this text
            // before drawing. The clip must be lifted afterwards or the thumb and menu would be
            // cut off.
            font->InitPage(m_pProtocolText, kTextArea.w);
            font->DrawPage(canvas, m_pProtocolText, kTextArea.x, kTextArea.y - m_iScroll, 20, 0);
            canvas->ResetClip();
        }
    }
    // Maps the scroll range onto the free part of the track: scroll 240 with a text of 640 and a
    // thumb of 40 gives 240 * 120 / 480 = 60. Equal heights are treated apart because the divisor
    // would be zero.
    m_iThumbPos = m_iTextHeight == kTrack
                      ? 0
                      : int(float(m_iScroll) * float(kTrack - m_iThumbLength) / float(m_iTextHeight - kTrack));
    // Keeps the thumb length from shrinking to nothing: a text 5120 high would give 160 * 160 /
    // 5120 = 5.
    if (m_iThumbLength < 10)
        m_iThumbLength = 10;
    if (sprite) {
        sprite->PaintFrame(canvas, 95, 448, 65, 0, 0, 0);
        sprite->PaintFrame(canvas, 98, 442, m_iThumbPos + 55, 0, 0, 0);
    }
    m_pProtocolMenu->Repaint(m_pHandler);
}

// A null or unknown code gives 0, which a caller cannot tell from a match with the first language.
int VendrelStateLogin::getLangIndexFromServer(const char* code)
{
    for (int i = 0; code && i < CVendrel::kLanguageCount; ++i)
        if (std::strcmp(CVendrel::LANG_FOR_SERVER[i], code) == 0)
            return i;
    return 0;
}

// Copies the text between the first opening tag and the next closing tag, cut to dstSize - 1
// bytes. It writes no terminator and leaves dst alone when the tag is missing, so callers must
// pass a zeroed buffer.
void VendrelStateLogin::getXMLContent(char* dst, int dstSize, const char* src, const char* tag)
{
    if (!dst || dstSize <= 0 || !src || !tag)
        return;
    const size_t n = std::strlen(tag);
    if (n == 0)
        return;
    const std::string text(src);
    size_t open = std::string::npos;
    // Comparing right after the bracket skips closing tags, where a slash follows, and lets the
    // opening tag carry attributes.
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
        if (text.compare(at + 1, n, tag) == 0) {
            open = at;
            break;
        }
    if (open == std::string::npos)
        return;
    const size_t start = text.find('>', open);
    if (start == std::string::npos)
        return;
    const std::string closing = std::string("</") + tag;
    const size_t end = text.find(closing, start);
    if (end == std::string::npos)
        return;
    // In "<width>320</width>" start is 6 and end is 10, so 3 bytes are copied. The closing tag is
    // searched from the bracket at start onwards, so end is greater than start and the subtraction
    // cannot wrap.
    const size_t length = std::min(end - start - 1, size_t(dstSize - 1));
    std::memcpy(dst, text.data() + start + 1, length);
}
