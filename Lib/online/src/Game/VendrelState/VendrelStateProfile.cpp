/*
 * Runs the profile screen as a state machine over m_iSubState: a main page, pages for picking an
 * avatar, a country and a new password, and states for waiting, messages, confirming and replacing
 * a picture. Edits on the main page collect in member copies and go out only when its go item
 * starts a chain of requests, where the success of one request triggers the next. The password
 * change, the avatar list and an avatar deletion are sent at once, outside that chain. The waiting
 * and message states keep in m_iLastSubState the page to paint beneath them, and a closed message
 * normally returns there.
 */
#include "VendrelStateProfile.h"

#include "CGLImage.h"
#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorChat.h"
#include "TamblorUser.h"
#include "VendrelMenu.h"
#include "VendrelStateEdit.h"
#include "VendrelStringManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

using namespace vendrel;

// The picture waiting to be uploaded. The buffer has to come from new[], because answering no in
// the confirm menu releases it with delete[] and resets the pointer and length together.
unsigned char* pPicBuf = nullptr;
int iPicLength = 0;
// While this is set, the confirm menu's yes and no answer for the waiting picture instead of a
// deletion, the avatar page calls CheckUpload on each update, and closing a message starts the
// upload unless the password has just been changed.
bool isAvatarChanged = false;

namespace {

// Request ids by which OnRequestSuccess and OnRequestFailure tell which call has finished. Both
// handlers switch on them, so a new request needs a case in each.
constexpr int kRequestChangeName = 14;
constexpr int kRequestChangePassword = 50;
constexpr int kRequestSetAvatar = 71;
constexpr int kRequestUserInfo = 81;
constexpr int kRequestUpdateInfo = 82;
constexpr int kRequestAvatarPicture = 101;
constexpr int kRequestDeleteAvatar = 102;
constexpr int kRequestAvatarList = 103;

// Frames of sprite 0.
constexpr int kTicked = 16, kUnticked = 17;

// Copies `source` into a field of `size` bytes, cut to fit.
void CopyField(char* field, size_t size, const char* source)
{
    // The result is terminated even when cut, so a field of 16 bytes keeps at most 15 bytes of
    // text. A null source leaves the field empty.
    std::snprintf(field, size, "%s", source ? source : "");
}

// Gives one star for each byte, so "abcd" becomes "****" and an empty text stays empty. The text
// must not be null.
std::string Stars(const char* text)
{
    return std::string(std::strlen(text), '*');
}

// The result indexes LANG_PICTURE_MAP, so a missing instance or a language out of range falls back
// to 0.
int HostLanguage()
{
    const int language = g_pVendrelInstance ? g_pVendrelInstance->m_language : 0;
    return language >= 0 && language < CVendrel::kLanguageCount ? language : 0;
}

// One table row describes one menu item. Picture offsets count from the corner of the rectangle,
// unless picAtOrigin is set; then the rectangle only takes the touch and the pictures are placed
// from the screen corner.
struct ItemLayout {
    int id;
    _TouchRect rect;
    int title; // string id, -1 none
    int font;
    int titleX, titleY, anchor, width; // titleY -1: h/2, -2: h/2 - 3; anchor -1: default position
    int pic, picDY;                    // at (x, y + picDY); -1 none
    int selPic, selD;                  // at (x - selD, y - selD); -1 none
    bool picAtOrigin;                  // pictures at (0, 0)
};

// Adds each row to the menu and then fetches the new item by its id to style it, so the ids within
// one menu have to differ. A title of -1 gives the item no text.
void AddItems(VendrelMenu* menu, VendrelState* owner, const ItemLayout* layouts, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const ItemLayout& s = layouts[i];
        menu->AddMenuItem(owner, s.id, s.title >= 0 ? GetString(s.title, -1) : nullptr, s.rect);
        VendrelMenuItem* item = menu->GetItemById(s.id);
        if (!item)
            continue;
        const _TouchRect r = s.rect;
        item->SetFont(s.font, -1);
        // The two negative titleY codes centre the title by the item's height: a height of 26 with
        // -1 gives 13, and a height of 32 with -2 gives 13 as well. A negative anchor leaves the
        // title where the menu puts it.
        if (s.anchor >= 0)
            item->SetTitlePos(s.titleX, s.titleY == -1 ? r.h / 2 : s.titleY == -2 ? r.h / 2 - 3 : s.titleY, s.anchor,
                              s.width);
        // For the avatar row at (144, 80) with selD 7, the normal picture lands at (144, 80) and
        // the selected one at (137, 73). For the old password row at (56, 74), picDY 22 puts the
        // picture at (56, 96).
        const int x = s.picAtOrigin ? 0 : r.x;
        const int y = s.picAtOrigin ? 0 : r.y;
        if (s.pic >= 0)
            item->SetPic(0, s.pic, x, y + s.picDY);
        if (s.selPic >= 0)
            item->SetSelPic(0, s.selPic, x - s.selD, y - s.selD);
    }
}

} // namespace

// Fills the editable copies from the user object, which stays the reference for what has changed
// when saving. The avatar index starts at -1, meaning no new choice: SendChangeAvatar then sends
// nothing and the main page paints the global avatar image.
VendrelStateProfile::VendrelStateProfile(VendrelStateHandler* handler)
    : VendrelState(handler, true), m_avatarTarget{28, 18, 0, 0}, m_flagTarget{28, 18, 0, 0}, m_pInfoMenu(nullptr),
      m_pPasswordMenu(nullptr), m_pConfirmMenu(nullptr), m_iCountry(1), m_avatarId{}, m_iAvatarIndex(-1), m_email{},
      m_userName{}, m_bEmailFlag(false), m_oldPassword{}, m_newPassword{}, m_confirmPassword{},
      m_bPasswordChanged(false), m_bNameChanged(false), m_iSubState(PROFILE_MAIN), m_iLastSubState(PROFILE_MAIN),
      m_iScroll(0), m_iLastScroll(0), m_iSelection(0), m_iGridX(0), m_iGridY(0), m_iGridWidth(0), m_iPageWidth(1),
      m_iTotalWidth(1), m_iItemCount(0), m_iCellSize(1), m_iGap(0), m_iLastTouchX(0), m_bDragging(false),
      m_bMoved(false), m_iPageCount(1), m_iPage(0), m_iDotX(0), m_iDotY(0), m_iStillFrames(0), m_iVelocity(0),
      m_iPerPage(1), m_fFlyX(0), m_fFlyY(0), m_fFlyDX(0), m_fFlyDY(0), m_bFlying(false), m_iPicked(-1), m_fScale(0),
      m_bGrowing(false), m_fCellScale(1.0f), m_bLeftPressed(false), m_bRightPressed(false), m_bDeleteMode(false),
      m_bOutsidePress(false), m_bCellPressed(false), m_iPressFrames(0), m_pAvatarImages(nullptr), m_iAvatarCount(0),
      m_iDownloadIndex(-1), m_bUploading(false), m_shownAvatarId{}, m_iPressX(0), m_iPressY(0),
      m_iDownloadFailures(0)
{
    CopyField(m_email, sizeof m_email, m_gl_user->getEmail());
    CopyField(m_userName, sizeof m_userName, m_gl_user->getUserName());
    CopyField(m_avatarId, sizeof m_avatarId, m_gl_user->getAvatarId());
    m_iCountry = CountryToIndex(m_gl_user->getCountry());

    // The map gives an offset for each language that is added to a base frame, so an offset of 2
    // would select frames 139 and 142 + 2 = 144.
    const int l = CVendrel::LANG_PICTURE_MAP[HostLanguage()];
    const int edit = l + 137, editPressed = l + 142;
    const ItemLayout info[] = {
        {kItemAvatar, {144, 80, 79, 26}, -1, 5, 25, -1, 6, 0, edit, 0, editPressed, 7, false},
        {kItemCountry, {382, 80, 79, 26}, -1, 5, 25, -1, 6, 0, edit, 0, editPressed, 7, false},
        {kItemUserName, {382, 139, 79, 26}, -1, 5, 25, -1, 6, 0, edit, 0, editPressed, 7, false},
        {kItemPassword, {382, 173, 79, 26}, -1, 5, 25, -1, 6, 0, edit, 0, editPressed, 7, false},
        {kItemEmail, {382, 207, 79, 26}, -1, 5, 25, -1, 6, 0, edit, 0, editPressed, 7, false},
        {kItemEmailFlag, {120, 250, 280, 32}, 14, 3, 30, -2, 6, 250, kUnticked, 0, 18, 5, false},
    };
    m_pInfoMenu = new VendrelMenu(0, 0);
    AddItems(m_pInfoMenu, this, info, sizeof info / sizeof info[0]);
    // This has to follow AddItems, because it changes the picture of an existing item. The flag
    // starts false and the row starts with kUnticked, so a stored value of false returns early
    // with the right picture already in place.
    SetEmailFlag(m_gl_user->getEmailFlag() != 0);

    const ItemLayout password[] = {
        {kItemOldPassword, {56, 74, 368, 54}, 48, 6, 8, 5, 20, 0, 83, 22, -1, 0, false},
        {kItemNewPassword, {56, 130, 368, 54}, 49, 6, 8, 5, 20, 0, 83, 22, -1, 0, false},
        {kItemConfirmPassword, {56, 186, 368, 54}, 50, 6, 8, 5, 20, 0, 83, 22, -1, 0, false},
        {kItemChangePassword, {368, 277, 113, 38}, 51, 5, 0, 0, -1, 0, 99, 0, 100, 0, true},
    };
    m_pPasswordMenu = new VendrelMenu(0, 0);
    AddItems(m_pPasswordMenu, this, password, sizeof password / sizeof password[0]);

    m_pConfirmMenu = CVendrelMessageBox::GenerateConfirmMenu(this);
    // The main page shows back and go without titles. The password page gives back a title and
    // must blank it again on every way out.
    for (int id : {kBack, kGo})
        if (VendrelMenuItem* item = m_pMenu->GetItemById(id))
            item->SetTitle("");
    // ShowMessage, OnRequestFailure and Paint use the box without a null check, so it has to exist
    // from here on.
    if (!m_pMessageBox)
        m_pMessageBox = new CVendrelMessageBox(nullptr, nullptr);
    CopyField(m_shownAvatarId, sizeof m_shownAvatarId, m_gl_user->getAvatarId());
}

// The avatar array may never have been loaded, which the loop tests through its pointer. Its
// entries are owned here and may be null, but m_iAvatarCount has to match the array's real length.
VendrelStateProfile::~VendrelStateProfile()
{
    delete m_pPasswordMenu;
    delete m_pInfoMenu;
    delete m_pConfirmMenu;
    for (int i = 0; m_pAvatarImages && i < m_iAvatarCount; ++i)
        delete m_pAvatarImages[i];
    delete[] m_pAvatarImages;
}

// The tick picture and m_bEmailFlag change together only here, so set the flag through this
// method. The early return makes the repeated calls from UpdateAnimation cheap.
void VendrelStateProfile::SetEmailFlag(bool on)
{
    if (on == m_bEmailFlag)
        return;
    m_bEmailFlag = on;
    if (VendrelMenuItem* item = m_pInfoMenu->GetItemById(kItemEmailFlag))
        item->SetPic(0, on ? kTicked : kUnticked, item->GetRect().x, item->GetRect().y);
}

// The `last` argument is taken by value before the state changes, so callers can pass m_iSubState
// itself to come back to the current page.
void VendrelStateProfile::ShowMessage(const char* title, const char* text, ProfileSubState last)
{
    m_pMessageBox->SetTitle(title);
    m_pMessageBox->SetText(text);
    m_iLastSubState = last;
    m_iSubState = PROFILE_MESSAGE;
}

void VendrelStateProfile::ShowError(int code)
{
    ShowMessage(GetString(22, -1), GetErrorString(code), m_iSubState);
}

// The first failed check decides the message: an empty name combined with a malformed address
// reports 46, not 55. On failure the message state is already set, so the caller only has to stop.
bool VendrelStateProfile::CheckProfile()
{
    int code = 0;
    if (!*m_userName)
        code = 46;
    else if (!*m_email)
        code = 54;
    else if (!CheckEmail(m_email))
        code = 55;
    else if (!CheckInput(m_userName))
        code = 1003;
    if (code == 0)
        return true;
    ShowError(code);
    return false;
}

// Returns whether a request went out, as the next two methods do; ContinueChain relies on this to
// decide whether to wait or go on. The request carries the current name and password along with
// the new name.
bool VendrelStateProfile::SendChangeUsername()
{
    if (std::strcmp(m_userName, m_gl_user->getUserName()) == 0)
        return false;
    m_gl_user->sendChangeUserName(m_gl_user->getUserName(), m_gl_user->getPassword(), m_userName);
    return true;
}

// One request carries address, flag and country, so a change to any of them sends all three.
// Countries are compared as list indexes, since m_iCountry holds an index and is turned back into
// a country only for sending.
bool VendrelStateProfile::SendChangeUserInfo()
{
    if (std::strcmp(m_email, m_gl_user->getEmail()) == 0 && m_bEmailFlag == (m_gl_user->getEmailFlag() != 0) &&
        m_iCountry == CountryToIndex(m_gl_user->getCountry()))
        return false;
    m_gl_user->sendUpdateUserInfo(m_email, m_bEmailFlag ? 1 : 0, IndexToCountry(m_iCountry), nullptr, nullptr, -1,
                                  nullptr);
    return true;
}

// Sends nothing without a choice, with an index outside the list, or when the chosen id equals the
// current one. Ids are compared without regard to case.
bool VendrelStateProfile::SendChangeAvatar()
{
    if (m_iAvatarIndex < 0 || m_iAvatarIndex >= m_gl_user->getNumberAvatarList())
        return false;
    const char* chosen = m_gl_user->getUserAvatarId(m_iAvatarIndex);
    if (!chosen || strcasecmp(m_gl_user->getAvatarId(), chosen) == 0)
        return false;
    m_gl_user->sendUploadUserPhoto(chosen);
    return true;
}

// Sends the next step of the save chain that has something to send; the
// user info request always ends it.
void VendrelStateProfile::ContinueChain(bool fromName, bool fromInfo)
{
    // The flags mark steps still to be tried. Go passes true, true; a finished rename passes
    // false, true; finished user info passes false, false. If only the country changed, the rename
    // is skipped, the info is sent, and its success moves on to the avatar and then the user info
    // request. A finished step must not be tried again: the rename handler still reads the old
    // name from the user object, so the comparison would send it twice.
    if (fromName && SendChangeUsername())
        return;
    if (fromInfo && SendChangeUserInfo())
        return;
    if (SendChangeAvatar())
        return;
    m_gl_user->sendGetUserInfo(nullptr);
}

void VendrelStateProfile::OnMenuItemClicked(int id)
{
    // Back and go mean something different on each page, so they are settled first. Other ids drop
    // through to the switch on items below.
    switch (m_iSubState) {
    case PROFILE_MAIN:
        if (id == kBack) {
            m_pHandler->PopVendrelState(true);
            return;
        }
        if (id == kGo) {
            if (CheckProfile()) {
                m_iLastSubState = PROFILE_MAIN;
                m_iSubState = PROFILE_WAIT;
                ContinueChain(true, true);
            }
            return;
        }
        break;
    case PROFILE_AVATAR:
        if (id == kBack) {
            m_iSubState = PROFILE_MAIN;
            return;
        }
        if (id == kGo) {
            // Cell 0 of the avatar grid stands for no list entry, so cell 3 is list index 2, and
            // cell 0 gives -1, which means nothing to send.
            m_iAvatarIndex = m_iSelection - 1;
            CopyField(m_avatarId, sizeof m_avatarId, m_shownAvatarId);
            m_iSubState = PROFILE_MAIN;
            return;
        }
        break;
    case PROFILE_COUNTRY:
        if (id == kBack) {
            m_iSubState = PROFILE_MAIN;
            return;
        }
        if (id == kGo) {
            m_iCountry = m_iSelection;
            m_iSubState = PROFILE_MAIN;
            return;
        }
        break;
    case PROFILE_PASSWORD:
        if (id == kBack) {
            EnableGo(true);
            if (VendrelMenuItem* back = m_pMenu->GetItemById(kBack))
                back->SetTitle("");
            m_iSubState = PROFILE_MAIN;
            return;
        }
        break;
    default:
        break;
    }

    // The edit state receives a pointer to the member buffer, so this screen has to outlive it.
    // The length passed is one less than the buffer, leaving room for the terminator.
    const auto edit = [&](int title, char* buffer, bool password, unsigned length) {
        m_pHandler->PushVendrelState(
            new VendrelStateEdit(m_pHandler, GetString(title, -1), buffer, password, length, false));
    };
    switch (id) {
    // The avatar page is not entered here. The screen waits until the list arrives and
    // OnAvatarList runs; on failure, the message returns to the main page.
    case kItemAvatar:
        m_gl_user->sendGetAvatarList();
        m_iLastSubState = PROFILE_MAIN;
        m_iSubState = PROFILE_WAIT;
        break;
    case kItemCountry:
        OpenCountryPage();
        break;
    case kItemUserName:
        edit(44, m_userName, false, sizeof m_userName - 1);
        break;
    case kItemEmail:
        edit(43, m_email, false, sizeof m_email - 1);
        break;
    case kItemOldPassword:
        edit(48, m_oldPassword, true, sizeof m_oldPassword - 1);
        break;
    case kItemNewPassword:
        edit(49, m_newPassword, true, sizeof m_newPassword - 1);
        break;
    case kItemConfirmPassword:
        edit(50, m_confirmPassword, true, sizeof m_confirmPassword - 1);
        break;
    case kItemPassword:
        // All three entries are emptied so that nothing from an earlier visit remains. Go is
        // switched off because this page submits through its own change item.
        m_oldPassword[0] = m_newPassword[0] = m_confirmPassword[0] = 0;
        EnableGo(false);
        if (VendrelMenuItem* back = m_pMenu->GetItemById(kBack))
            back->SetTitle(GetString(0, -1));
        m_iSubState = PROFILE_PASSWORD;
        break;
    case kItemEmailFlag:
        // Without an address the flag can only be off; UpdateAnimation applies the same rule when
        // the address is emptied later.
        SetEmailFlag(*m_email ? !m_bEmailFlag : false);
        break;
    case kItemChangePassword:
        ChangePassword();
        break;
    case CVendrelMessageBox::kYes:
        if (isAvatarChanged) {
            isAvatarChanged = false;
            m_iSubState = PROFILE_REPLACE;
        } else {
            if (m_iPicked >= 1 && m_iPicked - 1 < m_gl_user->getNumberAvatarList())
                m_gl_user->sendDelCustomAvatar(m_gl_user->getUserAvatarId(m_iPicked - 1));
            m_iLastSubState = PROFILE_AVATAR;
            m_iPicked = -1;
            m_iSubState = PROFILE_WAIT;
        }
        break;
    case CVendrelMessageBox::kNo:
        if (isAvatarChanged) {
            // The waiting picture is dropped.
            isAvatarChanged = false;
            delete[] pPicBuf;
            pPicBuf = nullptr;
            iPicLength = 0;
        }
        m_iPicked = -1;
        m_iSubState = PROFILE_AVATAR;
        break;
    default:
        break;
    }
}

// Tests run in order and the first failure is shown. The old password is compared with the one
// held locally, so a wrong one is refused without a request.
void VendrelStateProfile::ChangePassword()
{
    const auto fail = [&](const char* text) { ShowMessage(GetString(22, -1), text, m_iSubState); };
    if (!*m_oldPassword)
        fail(GetErrorString(1001));
    else if (std::strcmp(m_oldPassword, m_gl_user->getPassword()) != 0)
        fail(GetString(142, -1));
    else if (!*m_newPassword)
        fail(GetErrorString(1002));
    else if (!CheckInput(m_newPassword) || !CheckInput(m_oldPassword) || !CheckInput(m_confirmPassword))
        fail(GetErrorString(1003));
    else if (std::strcmp(m_newPassword, m_confirmPassword) != 0)
        fail(GetErrorString(1000));
    else if (std::strcmp(m_oldPassword, m_newPassword) == 0) {
        // An unchanged password counts as done without asking the server. Setting
        // m_bPasswordChanged makes the closed message lead to the main page, not back to this one.
        ShowMessage(GetString(241, -1), GetString(191, -1), PROFILE_PASSWORD);
        m_bPasswordChanged = true;
    } else {
        m_iLastSubState = PROFILE_PASSWORD;
        m_iSubState = PROFILE_WAIT;
        m_gl_user->sendChangePassword(m_gl_user->getUserName(), m_oldPassword, m_newPassword, m_confirmPassword);
    }
}

void VendrelStateProfile::OnRequestSuccess(int id, char* text, int length)
{
    switch (id) {
    case kRequestChangeName: {
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Change username OK!\n");
        CVendrel::SaveUserInfo(m_bAutoLogin, m_userName, m_gl_user->getPassword(), 0);
        // The terms acceptance record follows the name.
        char oldName[64], newName[64];
        // The user object still holds the old name at this point, which is what lets both file
        // names be built. The prefix takes 7 of the 64 bytes, leaving 56 for the name before it is
        // cut.
        std::snprintf(oldName, sizeof oldName, "gcTime_%s", m_gl_user->getUserName());
        std::snprintf(newName, sizeof newName, "gcTime_%s", m_userName);
        char* record = nullptr;
        int recordLength = 0;
        // The record is written under the new name first, and then the old file is overwritten
        // with just its first byte. Requiring a positive length guarantees that this byte exists.
        // The pointer starts null so that delete[] does nothing if no record was loaded.
        if (LoadFileFromLocal(oldName, record, recordLength) && recordLength > 0) {
            SaveFileToLocal(newName, record, recordLength);
            SaveFileToLocal(oldName, record, 1);
        }
        delete[] record;
        // Makes the last step of the chain log in to the chat again instead of closing the screen.
        m_bNameChanged = true;
        ContinueChain(false, true);
        return;
    }
    case kRequestChangePassword:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Change password OK!\n");
        // The held password has to be replaced before SaveUserInfo, which reads it back from the
        // user object.
        m_gl_user->setPassword(m_newPassword);
        CVendrel::SaveUserInfo(m_bAutoLogin, m_gl_user->getUserName(), m_gl_user->getPassword(), 0);
        ShowMessage(GetString(241, -1), GetString(191, -1), PROFILE_PASSWORD);
        m_bPasswordChanged = true;
        return;
    case kRequestSetAvatar:
        // The same request id reports two things. After an upload the list is fetched again and
        // the screen stays open; after choosing a listed avatar the save chain goes on to its
        // final request.
        if (m_bUploading) {
            Mqbx_DEBUG_OUT("[VendrelStateProfile] Upload avatar OK!\n");
            m_bUploading = false;
            m_gl_user->sendGetAvatarList();
        } else {
            Mqbx_DEBUG_OUT("[VendrelStateProfile] Change avatar OK!\n");
            if (m_iAvatarIndex >= 0 && m_iAvatarIndex < m_gl_user->getNumberAvatarList()) {
                // The previous image is freed before the global pointer is replaced, so no other
                // pointer to it may be used afterwards.
                delete g_pAvatarImage;
                g_pAvatarImage = LoadPicFromLocal(m_gl_user->getUserAvatarId(m_iAvatarIndex));
            }
            m_gl_user->sendGetUserInfo(nullptr);
        }
        return;
    case kRequestUserInfo:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Reget user info OK!\n");
        // The chat login takes its name from the user object, so it is left to this last step. In
        // that case OnChatConnected closes the screen; without a rename it closes here.
        if (m_bNameChanged) {
            m_gl_chat->Logout();
            m_gl_chat->Login(m_gl_user->getUserName(), m_gl_user->getPassword());
        } else {
            m_pHandler->PopVendrelState(true);
        }
        return;
    case kRequestUpdateInfo:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Change user info OK!\n");
        ContinueChain(false, false);
        return;
    case kRequestAvatarPicture:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Download avatar data OK!\n");
        OnAvatarPicture(text, length);
        return;
    case kRequestDeleteAvatar:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Delete avatar data OK!\n");
        // During an upload, a finished deletion hands control back to UploadPicture. Otherwise the
        // user removed an avatar and the list has to be fetched again.
        if (m_bUploading)
            UploadPicture();
        else
            m_gl_user->sendGetAvatarList();
        return;
    case kRequestAvatarList:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Load avatar info list OK!\n");
        OnAvatarList();
        return;
    default:
        VendrelState::OnRequestSuccess(id, text, length);
    }
}

void VendrelStateProfile::OnRequestFailure(int id, int code)
{
    // A failed keep-alive or picture download shows no message. For the others, m_iLastSubState is
    // left as it was set when the request was sent, so closing the message returns to that page.
    if (id != kKeepAliveId && id != kRequestAvatarPicture) {
        Mqbx_DEBUG_OUT("[VendrelStateProfile] OnRequestFailure.\n");
        m_pMessageBox->SetTitle(GetString(22, -1));
        m_pMessageBox->SetText(GetErrorString(code));
        m_iSubState = PROFILE_MESSAGE;
    }
    if (id == kRequestAvatarPicture)
        ++m_iDownloadFailures;
    CheckAvatarList();
    m_bUploading = false;
    switch (id) {
    case kRequestChangeName:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Change username failed!\n");
        return;
    case kRequestChangePassword:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Change password failed!\n");
        return;
    case kRequestSetAvatar:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Change avatar failed!\n");
        return;
    case kRequestUpdateInfo:
        Mqbx_DEBUG_OUT("[VendrelStateProfile] Change user info failed!\n");
        return;
    case kRequestAvatarPicture:
        return;
    // Failures of the user info, deletion and avatar list requests also go to the base class,
    // after the message has been set up here.
    default:
        VendrelState::OnRequestFailure(id, code);
    }
}

// The chat login started after a rename ends here, and with it the whole save.
void VendrelStateProfile::OnChatConnected()
{
    Mqbx_DEBUG_OUT("[VendrelStateProfile] Relogin chat server OK!\n");
    m_pHandler->PopVendrelState(true);
}

void VendrelStateProfile::SwitchState()
{
    CheckAvatarList();
}

bool VendrelStateProfile::UpdateAnimation()
{
    switch (m_iSubState) {
    case PROFILE_AVATAR:
    case PROFILE_COUNTRY:
        UpdateGrid();
        break;
    case PROFILE_MAIN:
        // The edit state can leave the address empty, so the rule that no address means no tick is
        // checked on every update of the main page.
        if (!*m_email)
            SetEmailFlag(false);
        break;
    case PROFILE_CONFIRM:
        m_pConfirmMenu->Update();
        break;
    default:
        break;
    }
    // A waiting picture is looked at only while the avatar page is showing; on another page it
    // stays pending.
    if (m_iSubState == PROFILE_AVATAR && isAvatarChanged)
        CheckUpload();
    m_pInfoMenu->Update();
    m_pPasswordMenu->Update();
    return VendrelState::UpdateAnimation();
}

// The page's own menu gets the event first, and only what it leaves goes to the base class. The
// password page works the same way.
bool VendrelStateProfile::HandleEventMain(_event event)
{
    if (m_pInfoMenu->HandleEvent(event))
        return true;
    return VendrelState::HandleEvent(event);
}

bool VendrelStateProfile::HandleEventChangePwd(_event event)
{
    if (m_pPasswordMenu->HandleEvent(event))
        return true;
    return VendrelState::HandleEvent(event);
}

bool VendrelStateProfile::HandleEvent(_event event)
{
    switch (m_iSubState) {
    case PROFILE_MAIN:
        return HandleEventMain(event);
    case PROFILE_PASSWORD:
        return HandleEventChangePwd(event);
    case PROFILE_CONFIRM:
        return m_pConfirmMenu->HandleEvent(event);
    // Events are swallowed while a request runs, so no second one can be started from the page
    // beneath.
    case PROFILE_WAIT:
        return true;
    case PROFILE_MESSAGE:
        // Only events of kind 2 close the message; others are swallowed. A finished password
        // change is tested first and restores the main page's go and back items, then a waiting
        // picture, and only then the plain return to the page beneath.
        if (event.kind == 2) {
            if (m_bPasswordChanged) {
                m_bPasswordChanged = false;
                EnableGo(true);
                if (VendrelMenuItem* back = m_pMenu->GetItemById(kBack))
                    back->SetTitle("");
                m_iSubState = PROFILE_MAIN;
            } else if (isAvatarChanged) {
                UploadPicture();
            } else {
                m_iSubState = m_iLastSubState;
            }
        }
        return true;
    case PROFILE_AVATAR:
        return HandleEventSelAvatar(event);
    case PROFILE_COUNTRY:
        return HandleEventSelCountry(event);
    case PROFILE_REPLACE:
        return HandleEventReplace(event);
    default:
        return false;
    }
}

// The waiting and message states are not pages, so they fall to the default and paint nothing.
void VendrelStateProfile::PaintPage(ProfileSubState page)
{
    switch (page) {
    case PROFILE_MAIN:
        PaintMain();
        break;
    case PROFILE_AVATAR:
        PaintSelAvatar();
        break;
    case PROFILE_COUNTRY:
        PaintSelCountry();
        break;
    case PROFILE_PASSWORD:
        PaintChangePwd();
        break;
    case PROFILE_CONFIRM:
        PaintDelConfirm();
        break;
    case PROFILE_REPLACE:
        PaintReplace();
        break;
    default:
        break;
    }
}

// The page beneath is painted before the loading sign or message box, so that these end up on top
// of it.
void VendrelStateProfile::Paint()
{
    m_pHandler->ClearScreen();
    switch (m_iSubState) {
    case PROFILE_WAIT:
        PaintPage(m_iLastSubState);
        PaintLoading();
        break;
    case PROFILE_MESSAGE:
        PaintPage(m_iLastSubState);
        m_pMessageBox->Repaint(m_pHandler);
        break;
    default:
        PaintPage(m_iSubState);
        break;
    }
}

void VendrelStateProfile::PaintMain()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(2, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(1))
        font->DrawString(canvas, GetString(135, -1), 180, 35, 6);
    // Until an avatar is picked the index is -1 and the global image is shown; after a pick the
    // list image appears here, although nothing has been sent yet.
    PaintAvatar(m_iAvatarIndex >= 0 ? AvatarImage(m_iAvatarIndex) : g_pAvatarImage, 23, 28, 92, 92);
    if (CVendrelASprite* flags = m_pHandler->GetASprite(1)) {
        // The scale is centred on the point where the flag is painted, so the flag shrinks in
        // place. EndScale has to come before further drawing, or that would be scaled too.
        canvas->BeginScale(0.5f, 26.0f / 53.0f, 320, 80);
        flags->PaintFrame(canvas, m_iCountry, 320, 80, 0, 0, 0);
        canvas->EndScale();
    }
    for (int y : {135, 169, 203, 237})
        frame(94, 0, y);
    if (CVendrelFont* font = m_pHandler->GetFont(6)) {
        font->DrawString(canvas, GetString(44, -1), 23, 154, 6);
        font->DrawString(canvas, GetString(45, -1), 23, 188, 6);
        font->DrawString(canvas, GetString(43, -1), 23, 222, 6);
        // The stars follow the password held by the user object, while the address and name come
        // from the edited copies and so show unsaved changes.
        font->DrawString(canvas, Stars(m_gl_user->getPassword()).c_str(), 120, 188, 6, 255);
        font->DrawString(canvas, m_email, 120, 222, 6, 255);
    }
    if (CVendrelFont* font = m_pHandler->GetFont(0))
        font->DrawString(canvas, m_userName, 120, 154, 6, 255);
    m_pInfoMenu->Repaint(m_pHandler);
    VendrelState::Paint();
}

void VendrelStateProfile::PaintChangePwd()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0)) {
        sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
        sprite->PaintFrame(canvas, 2, 0, 0, 0, 0, 0);
    }
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(47, -1), 180, 35, 6);
    m_pPasswordMenu->Repaint(m_pHandler);
    if (CVendrelFont* font = m_pHandler->GetFont(3)) {
        // The menu knows only the titles, so the typed text is drawn over it from the member
        // buffers, as stars.
        const struct {
            int id;
            const char* text;
        } fields[] = {{kItemOldPassword, m_oldPassword},
                      {kItemNewPassword, m_newPassword},
                      {kItemConfirmPassword, m_confirmPassword}};
        for (const auto& f : fields)
            if (VendrelMenuItem* item = m_pPasswordMenu->GetItemById(f.id)) {
                const _TouchRect r = item->GetRect();
                // For the old password item at (56, 74) with height 54, the stars are placed at x
                // 66 and y 74 + 27 + 12 = 113.
                font->DrawString(canvas, Stars(f.text).c_str(), r.x + 10, r.y + r.h / 2 + 12, 2);
            }
    }
    VendrelState::Paint();
}
