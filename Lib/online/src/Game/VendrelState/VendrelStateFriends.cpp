/*
 * Runs the friends screen as a set of pages: m_page decides which handler gets touches and what is
 * animated and painted, while m_savedPage remembers where a wait or a notice leads back to.
 * Actions that need the service send a request and wait; OnRequestSuccess and OnRequestFailure
 * move on from there. Pictures load one after another, a reply starting the next request, with
 * separate walks for avatars, game icons and trophy icons. Comparing games is a longer chain
 * through replies 63, 87, 86 and 90. With a pick buffer the list merely returns the tapped
 * friend's name.
 */
#include "VendrelStateFriends.h"

#include "CGLImage.h"
#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorChat.h"
#include "TamblorChatRoom.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"
#include "VendrelStateChat.h"
#include "VendrelStateChatInvitation.h"
#include "VendrelStateEdit.h"
#include "VendrelStateLogin.h"
#include "VendrelStateMessage.h"
#include "VendrelStateTrophy.h"
#include "VendrelStringManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vendrel;

namespace {

enum { kPress = 1, kRelease = 2, kHeld = 3 };

const _TouchRect kGameSetPanel{69, 59, 344, 194};
const _TouchRect kRatingPanel{99, 75, 280, 163};
const _TouchRect kGoodButton{152, 136, 58, 58};
const _TouchRect kBadButton{268, 136, 58, 58};

// Fills the first "%s" or "%d" of a text of the string pack with the value;
// any other '%' stands as it is, so a damaged pack only gives a wrong text.
std::string FillOne(const char* format, const std::string& value)
{
    std::string out;
    bool filled = false;
    for (const char* p = format ? format : ""; *p; ++p) {
        // The value is appended without being scanned, so a '%s' inside a game name is not filled
        // again. At the last character p[1] is the terminating null, so a lone '%' there is
        // copied.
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

// A picture decoded from Base64; null for an empty text.
CGLImage* PictureFromBase64(const char* text, int length, std::string* bytes)
{
    if (!text || length <= 0)
        return nullptr;
    char* decoded = nullptr;
    int size = 0;
    base64_decode(text, length, decoded, size);
    // Data that does not decode gives an empty image, not null, so callers can tell "no text" from
    // "no usable picture". The caller owns the image; the raw bytes go to the string for saving.
    CGLImage* image = size > 0 ? new CGLImage(decoded, size) : new CGLImage;
    if (bytes && size > 0)
        bytes->assign(decoded, size_t(size));
    delete[] decoded;
    return image;
}

CGLImage* PictureFromLocal(const char* name)
{
    char* data = nullptr;
    int length = 0;
    // Null tells the icon walks that no local file exists and the service must be asked; an image
    // returned belongs to the caller.
    if (!VendrelState::LoadFileFromLocal(name, data, length))
        return nullptr;
    CGLImage* image = new CGLImage(data, length);
    delete[] data;
    return image;
}

int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

int LanguagePictureBase()
{
    const int language = g_pVendrelInstance ? g_pVendrelInstance->m_language : 0;
    // A language has eight pictures in a row, four normal and then four pressed. A map value of 2
    // gives base 16, so the play button takes 16 + 37 = 53, and 57 when pressed. A language
    // outside the table uses its first entry.
    return 8 * CVendrel::LANG_PICTURE_MAP[language >= 0 && language < CVendrel::kLanguageCount ? language : 0];
}

} // namespace

// The braces for m_rows, m_rowHeight, m_top and m_barX hold the friends, games and trophies lists
// in that order. Rows times row height is the visible height: 4 * 50 = 200, 4 * 30 = 120 and 3 *
// 48 = 144, the same numbers the painting clips to, so they must change together.
VendrelStateFriends::VendrelStateFriends(VendrelStateHandler* handler, char* pickBuffer)
    : VendrelState(handler, true), m_avatarLoading(false), m_avatarIndex(-1), m_avatarsDone(false),
      m_listMenu(new VendrelMenu(0, 0)), m_detailMenu(new VendrelMenu(0, 0)), m_confirmMenu(nullptr),
      m_gameSetMenu(new VendrelMenu(0, 0)), m_reputationRect{145, 42, 138, 72}, m_rating(0), m_ratingPressed(false),
      m_addName{}, m_page(kPageList), m_savedPage(kPageList), m_selRow(-1), m_detailFriend(-1),
      m_pickBuffer(pickBuffer), m_avatars(nullptr), m_myGames(nullptr), m_myGameCount(0), m_friendGames(nullptr),
      m_friendGameCount(0), m_commonIds(nullptr), m_commonGames(nullptr), m_commonCount(0),
      m_gameTrophyTotal(nullptr), m_trophiesHeld(nullptr), m_gameStep(0), m_trophyIconIndex(0),
      m_ownTrophyPass(false), m_invitePlay(false), m_inviteChat(false), m_refetchAfterNotice(false), m_gameMode(1),
      m_logoutPending(false), m_targetName{}, m_barDrag(false), m_count{}, m_rows{4, 4, 3},
      m_rowHeight{50, 30, 48}, m_top{58, 164, 138}, m_barX{434, 438, 438}, m_thumbPos{}, m_offset{},
      m_prevOffset{}, m_lastY{}, m_pressed{}, m_moved{}, m_velocity{}, m_avatarTimeouts(0), m_sendingPicture(false)
{
    EnableGo(false);
    if (VendrelMenuItem* back = m_pMenu->GetItem(0)) {
        back->SetTitle("");
        back->SetPic(0, 8, 0, 2);
        back->SetSelPic(0, 9, 0, 2);
    }

    m_listMenu->AddMenuItem(this, kItemAdd, nullptr, _TouchRect{406, 0, 62, 65});
    VendrelMenuItem* add = m_listMenu->GetItemById(kItemAdd);
    add->SetPic(0, 128, 0, -33);
    add->SetSelPic(0, 129, 0, -33);
    if (m_pickBuffer)
        add->SetVisible(false);

    // Without the host's play invitation the chat button moves from x 277 to 191, the middle of
    // the row. Its picture has to move by the same 86 pixels, hence the offset of -86, and the
    // play button is hidden below.
    const bool invitePlay = g_pVendrelInstance && g_pVendrelInstance->m_bInviteToPlay;
    const int lang = LanguagePictureBase();
    const struct {
        int id;
        _TouchRect rect;
        int pic;
        int picX;
    } detail[] = {
        {kItemDelete, {400, 20, 69, 71}, 77, 0},
        {kItemInvitePlay, {105, 175, 165, 64}, lang + 37, 0},
        {kItemInviteChat, {int16_t(invitePlay ? 277 : 191), 175, 165, 64}, lang + 38, invitePlay ? 0 : -86},
        {kItemCompare, {277, 242, 165, 64}, lang + 40, 0},
        {kItemWrite, {105, 242, 165, 64}, lang + 39, 0},
    };
    for (const auto& d : detail) {
        m_detailMenu->AddMenuItem(this, d.id, d.id == kItemDelete ? GetString(219, -1) : nullptr, d.rect);
        VendrelMenuItem* item = m_detailMenu->GetItemById(d.id);
        item->SetPic(0, d.pic, d.picX, 0);
        item->SetSelPic(0, d.id == kItemDelete ? 78 : d.pic + 4, d.picX, 0);
        if (d.id == kItemDelete) {
            item->SetFont(3, 0);
            item->SetTitlePos(34, 71, 17, 0);
        }
    }
    if (!invitePlay)
        m_detailMenu->GetItemById(kItemInvitePlay)->SetVisible(false);

    const struct {
        int id;
        int16_t x;
        int pic;
        int title;
    } modes[] = {{kItemMode1, 78, 273, 194}, {kItemMode3, 244, 275, 195}};
    for (const auto& m : modes) {
        m_gameSetMenu->AddMenuItem(this, m.id, GetString(m.title, -1), _TouchRect{m.x, 187, 158, 37});
        VendrelMenuItem* item = m_gameSetMenu->GetItemById(m.id);
        item->SetPic(0, m.pic, 0, 0);
        item->SetSelPic(0, m.pic + 1, 0, 0);
        item->SetFont(5, 0);
    }
    m_confirmMenu = CVendrelMessageBox::GenerateConfirmMenu(this);
    if (!m_pMessageBox)
        m_pMessageBox = new CVendrelMessageBox("", "");

    // Comes last because it sizes the avatar array, clamps the scroll offset and may send the
    // first download, which needs the fields above in place.
    ChangeFriendCount(m_gl_userFriend->GetFriendsCount());
}

VendrelStateFriends::~VendrelStateFriends()
{
    // The count of the friends list is also the length of m_avatars, so the two may change only
    // together, as ChangeFriendCount does.
    if (m_avatars)
        for (int i = 0; i < m_count[kScrollFriends]; ++i)
            delete m_avatars[i];
    delete[] m_avatars;
    delete m_listMenu;
    delete m_detailMenu;
    delete m_confirmMenu;
    delete m_gameSetMenu;
    delete[] m_myGames;
    delete[] m_friendGames;
    delete[] m_commonIds;
    delete[] m_commonGames;
    delete[] m_gameTrophyTotal;
    delete[] m_trophiesHeld;
}

// ---------------------------------------------------------------------------
// Friend list and avatars

void VendrelStateFriends::FriendName(int i, char* out) const
{
    // The buffer must hold kNameBytes. It is an empty string when the list has no name for the
    // index, so callers need no null test.
    out[0] = 0;
    if (const char* name = m_gl_userFriend->GetName(i))
        Mqbx_CopyBounded(out, kNameBytes, name);
}

void VendrelStateFriends::ChangeFriendCount(int n)
{
    // The old pictures are freed by the old count, so this must run before the new count is
    // stored.
    if (m_avatars)
        for (int i = 0; i < m_count[kScrollFriends]; ++i)
            delete m_avatars[i];
    delete[] m_avatars;
    m_avatars = nullptr;
    if (n < 0)
        n = 0;
    // A count reply gives a number without records: the rows stay within
    // what a list reply could give.
    n = vendrel::TamblorWebComponent::CapListCount(n, "friend rows");
    // The trailing () sets the slots to null, which the loading walk reads as "not loaded yet".
    if (n > 0)
        m_avatars = new CGLImage*[size_t(n)]();
    m_count[kScrollFriends] = n;
    m_avatarTimeouts = 0;
    // The list may have become shorter, so the old offset is clamped again: at offset 300, a list
    // cut to 6 friends goes to 50 * (6 - 4) = 100.
    ChangeOffset(m_offset[kScrollFriends], kScrollFriends);
    LoadAllFriendAvatar();
    UpdateFriendAvatar();
}

void VendrelStateFriends::LoadAllFriendAvatar()
{
    for (int i = 0; i < m_count[kScrollFriends]; ++i)
        m_avatars[i] = LoadPicFromLocal(m_gl_userFriend->GetAvatarId(i));
}

// Finds the first friend without a picture, sends one download and returns. The reply or failure
// deals with that slot and calls this again, so the pictures come one after another and
// m_avatarIndex says whom the awaited one is for. m_avatarsDone is set when no slot is null.
void VendrelStateFriends::UpdateFriendAvatar()
{
    m_avatarsDone = false;
    m_avatarLoading = false;
    for (int i = 0; i < m_count[kScrollFriends]; ++i) {
        if (m_avatars[i])
            continue;
        // The time-out count belongs to one friend. It survives when the walk comes back for a
        // retry of the same slot and starts at zero for the next.
        if (m_avatarIndex != i)
            m_avatarTimeouts = 0;
        m_avatarIndex = i;
        // Looked up again because an earlier reply may have stored the file since: two friends
        // with the same avatar id need one download.
        m_avatars[i] = LoadPicFromLocal(m_gl_userFriend->GetAvatarId(i));
        if (m_avatars[i])
            continue;
        m_avatarLoading = true;
        // An id the service refuses comes back as a failure at once; the
        // friend then simply has no picture and the walk goes on here.
        m_sendingPicture = true;
        const int sent = m_gl_user->sendDownloadAvatar(m_gl_userFriend->GetAvatarId(i));
        m_sendingPicture = false;
        if (sent)
            return;
        m_avatarLoading = false;
        m_avatars[i] = new CGLImage;
    }
    m_avatarsDone = true;
}

void VendrelStateFriends::AvatarArrived(const char* text, int length)
{
    const int i = m_avatarIndex;
    // A reply is dropped when no download is expected, as after a pick, or when the list has
    // shrunk below the awaited index.
    if (!m_avatarLoading || i < 0 || i >= m_count[kScrollFriends])
        return;
    m_avatarLoading = false;
    std::string bytes;
    // The picture follows one leading character. Without a usable picture the slot gets an empty
    // image, because a null would make the walk ask for it again and again.
    CGLImage* image = length > 1 ? PictureFromBase64(text + 1, length - 1, &bytes) : nullptr;
    if (!image)
        image = new CGLImage;
    delete m_avatars[i];
    m_avatars[i] = image;
    // Written under the avatar id, the key the local look-up uses, and only when the bytes made a
    // real image.
    if (!bytes.empty() && !image->IsNull())
        SavePicToLocal(m_gl_userFriend->GetAvatarId(i), bytes.data(), int(bytes.size()));
    UpdateFriendAvatar();
}

bool VendrelStateFriends::CheckExist(const char* name)
{
    for (int i = 0; i < m_gl_userFriend->GetFriendsCount(); ++i)
        if (const char* other = m_gl_userFriend->GetName(i))
            if (Mqbx_API_STRICMP(other, name, -1) == 0)
                return true;
    return false;
}

// ---------------------------------------------------------------------------
// Scrolling and touches

void VendrelStateFriends::ChangeOffset(int offset, int s)
{
    // Keeps the offset between 0 and the height of the rows that do not fit. Ten games of 30
    // pixels with four visible allow 30 * (10 - 4) = 180; a list that fits stays at 0.
    m_offset[s] = offset;
    if (offset < 0 || m_count[s] < m_rows[s])
        m_offset[s] = 0;
    else if (m_offset[s] > m_rowHeight[s] * (m_count[s] - m_rows[s]))
        m_offset[s] = m_rowHeight[s] * (m_count[s] - m_rows[s]);
    // Maps the offset to a position from 0 to the visible height. With ten games, offset 90 gives
    // 90 * 4 * 30 / (30 * 6) = 60 of 120. The test also keeps the divisor above zero.
    if (m_count[s] > m_rows[s])
        m_thumbPos[s] =
            m_offset[s] * m_rows[s] * m_rowHeight[s] / (m_rowHeight[s] * (m_count[s] - m_rows[s]));
    else
        m_thumbPos[s] = 0;
}

void VendrelStateFriends::UpdateAnimationList(int s)
{
    // While the finger is down the speed follows the latest drag distance; after the release the
    // list glides on with it. The speed drops by the row count per frame and then by 1, and at its
    // slowest it goes on until a row edge is reached. In the friends list a speed of 10 runs 10,
    // 6, 2, 1, 1 and so on to the next multiple of 50.
    if (m_pressed[s]) {
        m_velocity[s] = m_offset[s] - m_prevOffset[s];
        m_prevOffset[s] = m_offset[s];
    } else {
        int& v = m_velocity[s];
        if (std::abs(v) > m_rows[s]) {
            ChangeOffset(m_offset[s] + v, s);
            v -= Sign(v) * m_rows[s];
        } else if (v != 0) {
            ChangeOffset(m_offset[s] + v, s);
            if (m_offset[s] % m_rowHeight[s] == 0)
                v = 0;
            else if (std::abs(v) > 1)
                v -= Sign(v);
        }
    }
    if (!m_pickBuffer)
        m_listMenu->Update();

    // The text entry writes into m_addName, so a non-empty name means the user confirmed one. It
    // is copied and cleared at once, or the next frame would handle it a second time.
    if (!m_addName[0])
        return;
    char name[kNameBytes];
    Mqbx_CopyBounded(name, sizeof name, m_addName);
    m_addName[0] = 0;
    // The user's own name, an invalid name and a present friend are turned away with a notice
    // before anything is sent; what passes waits for reply 59 or a failure.
    if (Mqbx_API_STRICMP(name, m_gl_user->getUserName(), -1) == 0)
        ShowNotice(22, GetString(175, -1), kPageList);
    else if (!CheckInput(name))
        ShowNotice(22, GetErrorString(67), kPageList);
    else if (CheckExist(name))
        ShowNotice(22, GetErrorString(1005), kPageList);
    else {
        m_savedPage = m_page;
        m_page = kPageWait;
        m_gl_userFriend->sendAddUserFriend(name, GetString(151, -1));
    }
}

bool VendrelStateFriends::HandleEventList(_event event, int s)
{
    if (VendrelState::HandleEvent(event))
        return true;
    const int x = event.x, y = event.y;
    const bool scrolled = s == kScrollGames || s == kScrollTrophies;
    const int height = m_rows[s] * m_rowHeight[s];
    if (event.kind == kPress) {
        // The touch area is 30 by 30 pixels and starts 5 pixels left of and above the painted
        // thumb. With the games thumb at 60 it covers x 428 to 458 and y 213 to 243. The friends
        // list has no thumb to drag.
        const _TouchRect thumb{int16_t(m_barX[s] - 10), int16_t(m_top[s] + m_thumbPos[s] - 11), 30, 30};
        if (scrolled && thumb.Contain({x, y})) {
            m_barDrag = true;
            return true;
        }
        if (y >= m_top[s] && y <= m_top[s] + height) {
            if (scrolled && (x < 25 || x > 435))
                return true;
            m_lastY[s] = y;
            m_pressed[s] = true;
            return true;
        }
    } else if (event.kind == kHeld) {
        if (m_barDrag && scrolled) {
            // The reverse of the thumb formula in ChangeOffset, with the finger 4 pixels below the
            // thumb's position: ten games and y 228 give (228 - 164 - 4) * 30 * 6 / 120 = 90.
            // ChangeOffset clamps what lies beyond the ends.
            ChangeOffset((y - m_top[s] - 4) * m_rowHeight[s] * (m_count[s] - m_rows[s]) / height, s);
            return true;
        }
        if (m_pressed[s]) {
            m_prevOffset[s] = m_offset[s];
            ChangeOffset(m_offset[s] + m_lastY[s] - y, s);
            // More than 2 pixels between two events makes the touch a drag, and its release then
            // selects no row; smaller steps still count as a tap.
            if (std::abs(m_lastY[s] - y) > 2)
                m_moved[s] = true;
            m_lastY[s] = y;
            return true;
        }
    } else if (event.kind == kRelease) {
        if (m_barDrag) {
            m_barDrag = false;
            return true;
        }
        if (m_pressed[s]) {
            m_pressed[s] = false;
            if (m_moved[s]) {
                m_moved[s] = false;
                // The speed is left as it is, so UpdateAnimationList lets the list glide; a tap
                // below sets it to 0 instead.
                return false;
            }
            if (s == kScrollTrophies)
                return true;
            const _TouchRect rows{34, int16_t(m_top[s]), 413, int16_t(height)};
            if (!rows.Contain({x, y}))
                return true;
            // Touch to row number: in the friends list at offset 30, y 170 gives (170 + 30 - 58) /
            // 50 = 2. Below a short list the number can reach past the end, so it is checked
            // before use.
            const int r = (y + m_offset[s] - m_top[s]) / m_rowHeight[s];
            m_selRow = r;
            if (r < 0 || r >= m_count[s])
                return true;
            if (s == kScrollFriends) {
                // A friend in state 4 can be neither picked nor opened.
                if (m_gl_userFriend->GetState(r) != 4) {
                    if (m_pickBuffer) {
                        // An avatar reply arriving after the pick is then ignored by
                        // AvatarArrived. The pick buffer must hold kNameBytes, as FriendName
                        // copies up to that many.
                        m_avatarLoading = false;
                        FriendName(r, m_pickBuffer);
                        m_pHandler->PopVendrelState(true);
                    } else {
                        m_detailFriend = r;
                        m_page = kPageDetail;
                    }
                }
            } else if (m_trophiesHeld && r < m_commonCount) {
                // The row count has to be in place before ChangeOffset, which clamps by it. The
                // icon walk starts over at the first trophy of the chosen game.
                m_count[kScrollTrophies] = m_trophiesHeld[r];
                ChangeOffset(0, kScrollTrophies);
                m_page = kPageGameTrophies;
                m_trophyIconIndex = 0;
                LoadTrophyIcon();
            }
            m_velocity[s] = 0;
            return true;
        }
    }
    if (m_pickBuffer)
        return false;
    return m_listMenu->HandleEvent(event);
}

bool VendrelStateFriends::HandleEventDetail(_event event)
{
    if (m_detailMenu->HandleEvent(event))
        return true;
    if (event.kind == kPress && m_reputationRect.Contain({event.x, event.y})) {
        char name[kNameBytes];
        FriendName(m_detailFriend, name);
        // Saved so that a notice after a failure leads back to the detail page; on success reply
        // 67 opens the rating instead.
        m_savedPage = m_page;
        m_page = kPageWait;
        m_rating = 0;
        m_gl_user->sendGetReputation(name);
        return true;
    }
    return VendrelState::HandleEvent(event);
}

bool VendrelStateFriends::HandleEventDelete(_event event)
{
    if (m_confirmMenu->HandleEvent(event))
        return true;
    return VendrelState::HandleEvent(event);
}

bool VendrelStateFriends::HandleEventEvaluate(_event event)
{
    const _TouchPoint at{event.x, event.y};
    if (event.kind == kPress) {
        // The press chooses 5 or 1 and the release sends it. Sliding off the chosen button in
        // between drops the choice, and a press outside the panel closes it without rating.
        if (!kRatingPanel.Contain(at)) {
            m_page = kPageDetail;
        } else if (kGoodButton.Contain(at)) {
            m_rating = 5;
            m_ratingPressed = true;
        } else if (kBadButton.Contain(at)) {
            m_rating = 1;
            m_ratingPressed = true;
        }
    } else if (event.kind == kHeld) {
        if (m_ratingPressed && !(m_rating == 5 ? kGoodButton : kBadButton).Contain(at)) {
            m_ratingPressed = false;
            m_rating = 0;
        }
    } else if (event.kind == kRelease && m_ratingPressed) {
        m_ratingPressed = false;
        char name[kNameBytes];
        FriendName(m_detailFriend, name);
        m_page = kPageWait;
        m_gl_user->sendPointUserReputation(name, m_rating);
    }
    return true;
}

bool VendrelStateFriends::HandleEvent(_event event)
{
    switch (m_page) {
    case kPageList:
        return HandleEventList(event, kScrollFriends);
    case kPageDetail:
        return HandleEventDetail(event);
    case kPageDelete:
        return HandleEventDelete(event);
    case kPageRating:
        return HandleEventEvaluate(event);
    case kPageCompare:
        return HandleEventList(event, kScrollGames);
    case kPageGameTrophies:
        return HandleEventList(event, kScrollTrophies);
    case kPageGameSet:
        if (event.kind == kPress && !kGameSetPanel.Contain({event.x, event.y})) {
            m_page = kPageDetail;
            return true;
        }
        return m_gameSetMenu->HandleEvent(event);
    case kPageNotice:
        if (event.kind != kRelease)
            return false;
        // After a rating the list is fetched again so the friend's new figures can appear. The
        // notice stays up until reply 61 sets the page to m_savedPage.
        if (m_refetchAfterNotice) {
            m_refetchAfterNotice = false;
            m_savedPage = kPageDetail;
            SendWholeList();
        } else {
            m_page = m_savedPage;
        }
        return true;
    default:
        return false;
    }
}

bool VendrelStateFriends::UpdateAnimation()
{
    switch (m_page) {
    case kPageList:
        UpdateAnimationList(kScrollFriends);
        break;
    case kPageCompare:
        UpdateAnimationList(kScrollGames);
        break;
    case kPageGameTrophies:
        UpdateAnimationList(kScrollTrophies);
        break;
    case kPageDetail:
        m_detailMenu->Update();
        break;
    case kPageDelete:
        m_confirmMenu->Update();
        break;
    case kPageGameSet:
        m_gameSetMenu->Update();
        break;
    default:
        break;
    }
    return VendrelState::UpdateAnimation();
}

// ---------------------------------------------------------------------------
// Buttons and replies

void VendrelStateFriends::ShowNotice(int titleId, const char* text, int savedPage)
{
    // A negative title id means no title. savedPage is where the release that closes the notice
    // leads.
    m_pMessageBox->SetTitle(titleId >= 0 ? GetString(titleId, -1) : "");
    m_pMessageBox->SetText(text);
    m_pMessageBox->SetButtonType(0);
    m_savedPage = savedPage;
    m_page = kPageNotice;
}

void VendrelStateFriends::SendWholeList()
{
    // Reply 61 rebuilds the rows and goes on with whatever was waiting for a fresh list: an
    // invitation or the return to m_savedPage.
    m_gl_userFriend->sendGetUserFriends(0, 0);
}

void VendrelStateFriends::StartGameAndLeave()
{
    char name[kNameBytes];
    // m_detailFriend must still point at the invited friend, which InviteFound sees to before the
    // sign-out. Without a hook no game is started and just TerminateGame runs.
    FriendName(m_detailFriend, name);
    if (VendrelStateChatInvitation::s_autoStartGame)
        VendrelStateChatInvitation::s_autoStartGame(m_gameMode, name);
    m_pHandler->TerminateGame();
}

void VendrelStateFriends::OnMenuItemClicked(int id)
{
    char name[kNameBytes];
    FriendName(m_detailFriend, name);
    switch (id) {
    case kBack:
        if (m_page == kPageDetail) {
            m_page = kPageList;
        } else if (m_page == kPageCompare) {
            m_offset[kScrollGames] = 0;
            m_page = kPageDetail;
        } else if (m_page == kPageGameTrophies) {
            m_offset[kScrollTrophies] = 0;
            m_page = kPageCompare;
        } else {
            VendrelState::OnMenuItemClicked(id);
        }
        break;
    case kItemAdd:
        if (m_page != kPageList || m_pickBuffer)
            break;
        // Back in the entry leaves the buffer alone, so an old name here would be added by
        // mistake. The limit of kNameBytes - 1 leaves room for the terminating null.
        std::memset(m_addName, 0, sizeof m_addName);
        {
            VendrelState* entry = new VendrelStateEdit(m_pHandler, GetString(168, -1), m_addName, false,
                                                       kNameBytes - 1, false);
            if (!m_pHandler->PushVendrelState(entry))
                delete entry;
        }
        break;
    case kItemDelete:
        m_pMessageBox->SetTitle(GetString(38, -1));
        m_pMessageBox->SetText(GetString(37, -1));
        m_pMessageBox->SetButtonType(1);
        m_savedPage = m_page;
        m_page = kPageDelete;
        break;
    case kItemNo:
        m_page = kPageDetail;
        break;
    case kItemYes:
        m_page = kPageWait;
        m_gl_userFriend->sendDelUserFriend(name);
        break;
    case kItemInvitePlay:
        m_page = kPageGameSet;
        // Kept by name, because the list is fetched anew before the invitation and the friend's
        // index may differ then.
        Mqbx_CopyBounded(m_targetName, sizeof m_targetName, name);
        break;
    case kItemMode1:
    case kItemMode3:
        m_gameMode = id == kItemMode1 ? 1 : 3;
        m_invitePlay = true;
        m_savedPage = kPageDetail;
        m_page = kPageWait;
        SendWholeList();
        break;
    case kItemInviteChat:
        m_savedPage = m_page;
        m_page = kPageWait;
        m_inviteChat = true;
        Mqbx_CopyBounded(m_targetName, sizeof m_targetName, name);
        SendWholeList();
        break;
    case kItemWrite: {
        Mqbx_CopyBounded(m_targetName, sizeof m_targetName, name);
        VendrelState* screen = new VendrelStateMessage(m_pHandler, m_targetName);
        if (!m_pHandler->PushVendrelState(screen))
            delete screen;
        break;
    }
    case kItemCompare:
        m_commonCount = 0;
        m_savedPage = m_page;
        m_page = kPageWait;
        // The first comparison has to fetch the user's own games first, asked for with a null
        // name; reply 63 then asks for the friend's. Later comparisons reuse the user's list and
        // fetch just the friend's.
        m_gl_user->sendGetUserGameList(m_myGames ? name : nullptr, 0, 0);
        break;
    default:
        VendrelState::OnMenuItemClicked(id);
        break;
    }
}

void VendrelStateFriends::InviteFound(int k)
{
    // k is the friend's index in the list just fetched; StartGameAndLeave and the detail page read
    // it from here.
    m_detailFriend = m_selRow = k;
    char name[kNameBytes];
    FriendName(k, name);
    if (m_invitePlay) {
        m_invitePlay = false;
        // The sign-out comes first, and its reply, good or bad, starts the game.
        m_logoutPending = true;
        m_page = kPageWait;
        m_gl_login->SendLogout();
        return;
    }
    m_inviteChat = false;
    // Title and text are read by the friend, so they come in the friend's language, not the
    // user's.
    const int language = VendrelStateLogin::getLangIndexFromServer(m_gl_userFriend->GetCurrentLanguage(k));
    const char* reason = GetString(159, language);
    // In state 2 a chat room is opened and the friend invited into it. In other states the
    // invitation is sent as a message, and the page stays on waiting until reply 77.
    if (m_gl_userFriend->GetState(k) == 2) {
        m_page = kPageDetail;
        char room[64];
        std::snprintf(room, sizeof room, "1-%s", m_gl_user->getUserName());
        TamblorChatRoom* chatRoom = m_gl_chat->CreateChatRoom(room, m_gl_user->getUserName());
        if (!chatRoom)
            return;
        char lower[kNameBytes];
        TamblorChat::ToLower(name, lower);
        chatRoom->Invite(lower, reason, m_gl_user->getUserName());
        VendrelState* screen = new VendrelStateChat(m_pHandler, chatRoom);
        if (!m_pHandler->PushVendrelState(screen))
            delete screen;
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

void VendrelStateFriends::ReadGameList(VendrelGameInfo*& list, int& count)
{
    // Replaces the list. A user without games gets null, and reply 63 relies on that to tell a
    // missing list from a real one.
    delete[] list;
    count = m_gl_user->getNumberUserGameList();
    list = count > 0 ? new VendrelGameInfo[size_t(count)] : nullptr;
    for (int i = 0; i < count; ++i) {
        if (const char* name = m_gl_user->getUserGameName(i))
            Mqbx_CopyBounded(list[i].name, sizeof list[i].name, name);
        list[i].gameId = Mqbx_API_ATOI(m_gl_user->getUserGamePID(i));
        list[i].trophyScore = m_gl_user->getUserGameTrophy(i);
    }
}

VendrelGameInfo* VendrelStateFriends::GetCommonGameInfo(VendrelGameInfo* list, int count, int productId, int& index)
{
    // A null list counts as empty, so a player whose games were not read is treated as having
    // none. index is -1 when nothing is found.
    for (int i = 0; list && i < count; ++i)
        if (list[i].gameId == productId) {
            index = i;
            return &list[i];
        }
    index = -1;
    return nullptr;
}

bool VendrelStateFriends::GameIconBase64(const char* text, int length, int& start, int& count)
{
    start = count = 0;
    if (!text || length <= 0 || int(std::strlen(text)) < length)
        return false;
    // One character, the Base64 icon, one character, then field 3; the
    // icon's length comes from field 3's, and must lie inside the reply.
    const char* field3 = text;
    for (int bars = 0; bars < 3 && field3; ++bars)
        if ((field3 = std::strchr(field3, '|')))
            ++field3;
    const int field3Length = field3 ? int(std::strcspn(field3, "|")) : 0;
    // The 5 stands for two single characters and three bars. A reply of 100 characters whose field
    // 3 has 10 leaves 100 - 10 - 5 = 85 for the icon, starting at position 2.
    const int n = length - field3Length - 5;
    if (n <= 0 || 2 + n > length)
        return false;
    start = 2;
    count = n;
    return true;
}

bool VendrelStateFriends::HasTheTrophy(TrophyInfo* trophies, int count, int trophyId)
{
    return VendrelStateTrophy::HasTheTrophy(trophies, count, trophyId);
}

void VendrelStateFriends::SortCommonGameList()
{
    // The order of the games is left as it is. For each common game this copies the name from the
    // user's list and counts the trophies that at least one of the two holds: with 1 and 2 on one
    // side and 2 on the other, a game of three trophies counts 2. That count becomes the number of
    // rows on the trophy page.
    delete[] m_trophiesHeld;
    m_trophiesHeld = new int[size_t(m_commonCount)]();
    for (int i = 0; i < m_commonCount; ++i) {
        int index = 0;
        VendrelGameInfo* mine = GetCommonGameInfo(m_myGames, m_myGameCount, m_commonIds[i], index);
        VendrelGameInfo* theirs = GetCommonGameInfo(m_friendGames, m_friendGameCount, m_commonIds[i], index);
        VendrelGameInfo& game = m_commonGames[i];
        if (mine)
            Mqbx_CopyBounded(game.name, sizeof game.name, mine->name);
        for (int t = 0; t < game.trophyCount; ++t) {
            const int id = game.trophies[t].id;
            if ((mine && HasTheTrophy(mine->trophies, mine->trophyCount, id)) ||
                (theirs && HasTheTrophy(theirs->trophies, theirs->trophyCount, id)))
                ++m_trophiesHeld[i];
        }
    }
}

void VendrelStateFriends::LoadGameIcon()
{
    // Goes through the common games from m_gameStep on. Icons found locally are taken in the loop;
    // the first missing one is requested and the walk pauses with m_gameStep on it, so reply 90
    // knows where the icon belongs. A refused request is skipped and the painting keeps its
    // placeholder.
    while (m_commonGames && m_gameStep < m_commonCount) {
        VendrelGameInfo& game = m_commonGames[m_gameStep];
        char file[32];
        std::snprintf(file, sizeof file, "Game-%d.png", m_commonIds[m_gameStep]);
        if (CGLImage* icon = PictureFromLocal(file)) {
            delete game.icon;
            game.icon = icon;
            ++m_gameStep;
            continue;
        }
        m_sendingPicture = true;
        const int sent = m_gl_user->sendGetGameIcon(m_commonIds[m_gameStep]);
        m_sendingPicture = false;
        if (sent)
            return;
        ++m_gameStep;
    }
}

void VendrelStateFriends::LoadTrophyIcon()
{
    const int g = m_selRow;
    if (!m_commonGames || !m_gameTrophyTotal || g < 0 || g >= m_commonCount)
        return;
    VendrelGameInfo& game = m_commonGames[g];
    int index = 0;
    VendrelGameInfo* mine = GetCommonGameInfo(m_myGames, m_myGameCount, m_commonIds[g], index);
    VendrelGameInfo* theirs = GetCommonGameInfo(m_friendGames, m_friendGameCount, m_commonIds[g], index);
    // The index stays on the requested trophy when the walk pauses, and reply 84 stores the icon
    // there. Trophies neither player holds are passed over because the page does not list them.
    for (; m_trophyIconIndex < m_gameTrophyTotal[g] && m_trophyIconIndex < game.trophyCount; ++m_trophyIconIndex) {
        TrophyInfo& t = game.trophies[m_trophyIconIndex];
        const bool held = (mine && HasTheTrophy(mine->trophies, mine->trophyCount, t.id)) ||
                          (theirs && HasTheTrophy(theirs->trophies, theirs->trophyCount, t.id));
        if (!held || t.icon)
            continue;
        char file[32];
        std::snprintf(file, sizeof file, "Trophy-%d.png", t.id);
        if ((t.icon = PictureFromLocal(file)))
            continue;
        m_sendingPicture = true;
        const int sent = m_gl_user->sendGetTrophyIcon(t.id);
        m_sendingPicture = false;
        if (sent)
            return;
    }
}

void VendrelStateFriends::OnRequestSuccess(int id, char* text, int length)
{
    char name[kNameBytes];
    FriendName(m_detailFriend, name);
    // Reduces a missing or negative reply to length 0, so branches that look at the length alone
    // leave a null text untouched.
    if (length < 0 || !text)
        length = 0;
    switch (id) {
    case TamblorLogin::kLogoutID:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Login out OK!\n");
        m_logoutPending = false;
        StartGameAndLeave();
        break;
    case 59:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Add friend OK!\n");
        // The page stays on waiting until the fetched list arrives; reply 61 then shows
        // m_savedPage, the list.
        SendWholeList();
        m_savedPage = kPageList;
        break;
    case 60:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Delete friend OK!\n");
        SendWholeList();
        m_page = kPageWait;
        m_savedPage = kPageList;
        break;
    case 61: {
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Reget friends OK!\n");
        ChangeFriendCount(m_gl_userFriend->GetFriendsCount());
        if (!m_invitePlay && !m_inviteChat) {
            m_page = m_savedPage;
            break;
        }
        for (int k = 0; k < m_gl_userFriend->GetFriendsCount(); ++k) {
            char other[kNameBytes];
            FriendName(k, other);
            if (Mqbx_API_STRICMP(other, m_targetName, -1) == 0) {
                InviteFound(k);
                return;
            }
        }
        // The friend has gone from the fetched list, so both pending invitations are dropped; left
        // set, the next list reply would try to invite again.
        m_detailFriend = m_selRow = 0;
        m_invitePlay = m_inviteChat = false;
        ShowNotice(22, GetString(210, -1), kPageList);
        break;
    }
    case 63:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get user game list OK!\n");
        // The same reply serves both lists: while m_myGames is null it is the user's own, after
        // that the friend's.
        if (!m_myGames) {
            ReadGameList(m_myGames, m_myGameCount);
            if (!m_myGames) {
                // The user plays no game of the service: nothing in common.
                m_commonCount = 0;
                m_count[kScrollGames] = 0;
                m_page = kPageCompare;
                break;
            }
            m_gl_user->sendGetUserGameList(name, 0, 0);
            break;
        }
        ReadGameList(m_friendGames, m_friendGameCount);
        // Results of an earlier comparison are freed and set to null before the new chain, since
        // replies 86, 90 and 84 and the painting test m_commonGames.
        delete[] m_commonIds;
        delete[] m_commonGames;
        delete[] m_gameTrophyTotal;
        delete[] m_trophiesHeld;
        m_commonGames = nullptr;
        m_gameTrophyTotal = m_trophiesHeld = nullptr;
        m_commonIds = new int[size_t(m_myGameCount)];
        m_commonCount = 0;
        for (int i = 0; i < m_myGameCount; ++i) {
            int index = 0;
            if (GetCommonGameInfo(m_friendGames, m_friendGameCount, m_myGames[i].gameId, index))
                m_commonIds[m_commonCount++] = m_myGames[i].gameId;
        }
        m_gameStep = 0;
        if (m_commonCount == 0) {
            m_count[kScrollGames] = 0;
            m_page = kPageCompare;
            break;
        }
        // The chain asks twice per game, the user's trophies first and then the friend's. Two
        // common games therefore bring four replies 87, then two replies 86 and at last the icons.
        m_ownTrophyPass = true;
        m_gl_user->sendGetUserGameTrophyList(m_commonIds[0], m_gl_user->getUserName());
        break;
    case 87: {
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get user game trophy list OK!\n");
        if (!m_commonIds || m_gameStep >= m_commonCount)
            break;
        const int game = m_commonIds[m_gameStep];
        const bool own = m_ownTrophyPass;
        int index = 0;
        VendrelGameInfo* entry = own ? GetCommonGameInfo(m_myGames, m_myGameCount, game, index)
                                     : GetCommonGameInfo(m_friendGames, m_friendGameCount, game, index);
        if (entry) {
            delete[] entry->trophies;
            // The previous array is freed first, since the user's own entries live on from one
            // comparison to the next.
            entry->trophies = VendrelStateTrophy::processTrophyList(text, length, entry->trophyCount);
        }
        m_ownTrophyPass = !own;
        if (own) {
            m_gl_user->sendGetUserGameTrophyList(game, name);
            break;
        }
        // Both halves of this game are in; after the last game the step returns to 0 for the round
        // that reads the games' complete trophy lists.
        if (++m_gameStep < m_commonCount) {
            m_gl_user->sendGetUserGameTrophyList(m_commonIds[m_gameStep], m_gl_user->getUserName());
            break;
        }
        m_gameStep = 0;
        m_commonGames = new VendrelGameInfo[size_t(m_commonCount)];
        m_gameTrophyTotal = new int[size_t(m_commonCount)]();
        m_gl_user->sendGetGameTrophyList(m_commonIds[0]);
        break;
    }
    case 86:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get game trophy list OK!\n");
        if (!m_commonGames || m_gameStep >= m_commonCount)
            break;
        {
            VendrelGameInfo& game = m_commonGames[m_gameStep];
            delete[] game.trophies;
            game.trophies = VendrelStateTrophy::processTrophyList(text, length, game.trophyCount);
            m_gameTrophyTotal[m_gameStep] = game.trophyCount;
        }
        if (++m_gameStep < m_commonCount) {
            m_gl_user->sendGetGameTrophyList(m_commonIds[m_gameStep]);
            break;
        }
        // Needs the complete lists of the common games as well as both players' trophies, so it
        // waits for the last reply 86.
        SortCommonGameList();
        m_count[kScrollGames] = m_commonCount;
        if (m_commonCount > m_rows[kScrollGames])
            m_thumbPos[kScrollGames] = 0;
        m_page = kPageCompare;
        m_gameStep = 0;
        LoadGameIcon();
        break;
    case 90:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get game icon OK!\n");
        if (!m_commonGames || m_gameStep >= m_commonCount)
            break;
        // A reply that does not parse leaves the icon null, and the walk still moves on.
        if (int start = 0, n = 0; GameIconBase64(text, length, start, n)) {
            std::string bytes;
            CGLImage* icon = PictureFromBase64(text + start, n, &bytes);
            delete m_commonGames[m_gameStep].icon;
            m_commonGames[m_gameStep].icon = icon;
            char file[32];
            std::snprintf(file, sizeof file, "Game-%d.png", m_commonIds[m_gameStep]);
            if (icon && !icon->IsNull())
                SaveFileToLocal(file, bytes.data(), int(bytes.size()));
        }
        ++m_gameStep;
        LoadGameIcon();
        break;
    case 84: {
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get trophy icon OK!\n");
        const int g = m_selRow;
        if (!m_commonGames || g < 0 || g >= m_commonCount)
            break;
        VendrelGameInfo& game = m_commonGames[g];
        if (m_trophyIconIndex >= game.trophyCount)
            break;
        TrophyInfo& t = game.trophies[m_trophyIconIndex];
        std::string bytes;
        if (CGLImage* icon = PictureFromBase64(text, length, &bytes)) {
            delete t.icon;
            t.icon = icon;
            char file[32];
            std::snprintf(file, sizeof file, "Trophy-%d.png", t.id);
            if (!icon->IsNull())
                SaveFileToLocal(file, bytes.data(), int(bytes.size()));
        }
        // Moves past this trophy even without a picture, or it would be requested again.
        ++m_trophyIconIndex;
        LoadTrophyIcon();
        break;
    }
    case 67:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get friend reputation OK!\n");
        m_page = kPageRating;
        break;
    case 68:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Point reputation OK!\n");
        ShowNotice(-1, GetString(198, -1), m_savedPage);
        m_refetchAfterNotice = true;
        break;
    case 77:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Send Message Successfully!\n");
        if (!m_pickBuffer && m_detailFriend >= 0)
            m_page = kPageDetail;
        break;
    case 101:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Get user avatar OK!\n");
        AvatarArrived(text, length);
        break;
    default:
        VendrelState::OnRequestSuccess(id, text, length);
        break;
    }
}

void VendrelStateFriends::OnRequestFailure(int id, int code)
{
    if (m_sendingPicture && (id == 101 || id == 90 || id == 84))
        return; // refused before it was sent: the loading walk goes on by itself
    // A failed sign-out does not hold the game back: a failure arriving while it is pending starts
    // the game too.
    if (m_logoutPending) {
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Logout failed!\n");
        m_savedPage = kPageDetail;
        m_page = kPageWait;
        m_logoutPending = false;
        StartGameAndLeave();
    }
    m_pMessageBox->SetTitle(GetString(22, -1));
    m_pMessageBox->SetText(GetErrorString(code));
    m_pMessageBox->SetButtonType(0);
    // Saving the wait or notice page would make closing the notice lead back to it, so the page
    // from before the request is kept.
    if (m_page != kPageWait && m_page != kPageNotice)
        m_savedPage = m_page;
    m_page = kPageNotice;
    switch (id) {
    case 84:
        // The icon is given up and the next one asked for. Taking back the notice set above keeps
        // a missing picture from interrupting the user.
        ++m_trophyIconIndex;
        LoadTrophyIcon();
        m_page = m_savedPage;
        break;
    case 90:
        ++m_gameStep;
        LoadGameIcon();
        m_page = m_savedPage;
        break;
    case 101: {
        const int i = m_avatarIndex;
        m_avatarLoading = false;
        if (i >= 0 && i < m_count[kScrollFriends] && !m_avatars[i]) {
            // A time-out is tried again a few times; then, like a server
            // error, the friend keeps the default picture.
            if (code == kTimeoutCode && ++m_avatarTimeouts < kAvatarTries) {
                Mqbx_DEBUG_OUT("[VendrelStateFriends] Download user avatar failed!TimeOut -> Retry!\n");
            } else {
                Mqbx_DEBUG_OUT("[VendrelStateFriends] Download user avatar failed!Server Error -> user default avatar!\n");
                m_avatars[i] = new CGLImage;
            }
        }
        // After a time-out the slot is still null, so the walk sends the same friend's request
        // again; after a final failure it goes on to the next.
        UpdateFriendAvatar();
        break;
    }
    case 61:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Reget friends failed!\n");
        break;
    case 59:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Add friend failed!\n");
        break;
    case 60:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Delete friend failed!\n");
        break;
    case 68:
        Mqbx_DEBUG_OUT("[VendrelStateFriends] Point reputation failed!\n");
        m_savedPage = kPageDetail;
        break;
    case 0:
        UpdateFriendAvatar();
        VendrelState::OnRequestFailure(id, code);
        break;
    default:
        VendrelState::OnRequestFailure(id, code);
        break;
    }
}

// ---------------------------------------------------------------------------
// Painting

void VendrelStateFriends::Dim()
{
    // Lays half-transparent black (alpha 0x80 of 0xFF) over what the page has painted so far. The
    // tint must be off again before the panel is drawn, or the panel would be darkened too.
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    canvas->EndDraw2D();
    canvas->BeginDraw2D(320, 480);
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0)) {
        canvas->m_bTint = true;
        canvas->m_color = 0x80000000u;
        sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
        canvas->m_bTint = false;
    }
}

void VendrelStateFriends::Paint()
{
    m_pHandler->ClearScreen();
    switch (m_page) {
    case kPageList:
        PaintList();
        break;
    case kPageDetail:
        PaintDetail();
        break;
    case kPageWait:
    case kPageNotice:
        // Behind a wait or notice there is either the list or, for any other saved page, the
        // friend's details.
        if (m_savedPage == kPageList)
            PaintList();
        else
            PaintDetail();
        if (m_page == kPageWait)
            PaintLoading();
        else
            m_pMessageBox->Repaint(m_pHandler);
        break;
    case kPageDelete:
        PaintDetail();
        m_pMessageBox->Repaint(m_pHandler);
        m_confirmMenu->Repaint(m_pHandler);
        break;
    case kPageRating:
        PaintDetail();
        Dim();
        PaintRating();
        break;
    case kPageGameSet:
        PaintDetail();
        Dim();
        PaintGameSet();
        break;
    case kPageCompare:
        PaintCompare();
        break;
    case kPageGameTrophies:
        PaintGameTrophies();
        break;
    default:
        break;
    }
}

void VendrelStateFriends::PaintPresence(int state, int i, int iconX, int iconY, int textX, int textY, int anchor,
                                        int wrap)
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    int icon = -1;
    std::string text;
    // States outside 1 to 4 paint nothing. Only state 3 uses i, to look up the game.
    switch (state) {
    case 1:
        icon = 90;
        text = GetString(32, -1);
        break;
    case 2:
        icon = 91;
        text = GetString(31, -1);
        break;
    case 3: {
        const char* game = m_gl_userFriend->GetCurrentGame(i);
        icon = 91;
        text = FillOne(GetString(30, -1), game ? game : "").substr(0, 63);
        break;
    }
    case 4:
        icon = 90;
        text = GetString(187, -1);
        break;
    default:
        return;
    }
    if (sprite)
        sprite->PaintFrame(canvas, icon, iconX, iconY, 0, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(3)) {
        font->InitPage(text.c_str(), wrap);
        font->DrawPage(canvas, text.c_str(), textX, textY, anchor, 0);
    }
}

void VendrelStateFriends::PaintList()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    CVendrelASprite* flags = m_pHandler->GetASprite(1);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(93, 1, -1);
    if (CVendrelFont* font = m_pHandler->GetFont(1))
        font->DrawString(canvas, GetString(29, -1), 65, 39, 6);
    if (!m_pickBuffer)
        m_listMenu->Repaint(m_pHandler);
    // Rows partly above or below the visible band, y 58 to 258, are cut by the clip, which must be
    // reset before the rest is painted.
    canvas->SetClip(0, 58, 480, 200);
    for (int i = 0; i < m_count[kScrollFriends]; ++i) {
        // At offset 30, row 4 starts at 58 - 30 + 200 = 228 and shows in part, and row 5 at 278
        // ends the loop. Rows above the band are still drawn and clipped away.
        const int y = 58 - m_offset[kScrollFriends] + 50 * i;
        if (y >= 58 + 200)
            break;
        frame(94, 0, y + 50);
        PaintAvatar(m_avatars[i], 100, y + 5, 46, 46);
        if (flags) {
            canvas->BeginScale(0.5f, 0.5f, 24, y + 6);
            flags->PaintFrame(canvas, CountryToIndex(m_gl_userFriend->GetCountry(i)), 24, y + 6, 0, 0, 0);
            canvas->EndScale();
        }
        const double reputation = m_gl_userFriend->GetReputation(i);
        // A fraction lights one more star here: 3.5 is above 0, 1, 2 and 3, so four are lit.
        for (int k = 0; k < 5; ++k)
            frame(double(k) < reputation ? 269 : 270, 15 * k + 5, y + 35);
        if (CVendrelFont* font = m_pHandler->GetFont(12)) {
            const char* name = m_gl_userFriend->GetName(i);
            font->DrawString(canvas, name ? name : "", 155, y + 40, 36, 110);
        }
        if (CVendrelFont* font = m_pHandler->GetFont(13))
            font->DrawNumber(canvas, m_gl_userFriend->GetTotalTrophyScore(i), 321, y + 40, 40);
        frame(268, 323, y + 18);
        PaintPresence(m_gl_userFriend->GetState(i), i, 437, y + 17, 390, y + 30, 3, 88);
    }
    canvas->ResetClip();
    PaintScrollBar(kScrollFriends);
    VendrelState::Paint();
}

void VendrelStateFriends::PaintDetail()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    CVendrelASprite* flags = m_pHandler->GetASprite(1);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    const int d = m_detailFriend;
    frame(0, 0, 0);
    frame(80, 0, 0);
    // The detail index may be -1 or past the end of a list that has shrunk, so it is checked
    // before the array is read.
    CGLImage* avatar = m_avatars && d >= 0 && d < m_count[kScrollFriends] ? m_avatars[d] : nullptr;
    // An empty image means the friend has no usable picture and shows frame 293; a null one is
    // still loading and goes to PaintAvatar.
    if (avatar && avatar->IsNull())
        frame(293, 22, 15);
    else
        PaintAvatar(avatar, 22, 15, 97, 97);
    if (flags) {
        canvas->BeginScale(0.5f, 0.5f, 5, 98);
        flags->PaintFrame(canvas, CountryToIndex(m_gl_userFriend->GetCountry(d)), 5, 98, 0, 0, 0);
        canvas->EndScale();
    }
    CVendrelFont* font0 = m_pHandler->GetFont(0);
    if (font0) {
        const char* name = m_gl_userFriend->GetName(d);
        font0->DrawString(canvas, name ? name : "", 134, 15, 20, 180);
    }
    // The fraction is dropped: 3.5 lights three stars.
    const int stars = int(m_gl_userFriend->GetReputation(d));
    for (int k = 0; k < 5; ++k)
        frame(k < stars ? 81 : 82, 134 + 21 * k, 45);
    if (font0) {
        const int score = m_gl_userFriend->GetTotalTrophyScore(d);
        font0->DrawNumber(canvas, score, 134, 110, 36);
        // Measures the number so that frame 79 can follow it: a width of 30 puts the frame at x
        // 169.
        font0->UpdateStringSize(score);
        frame(79, 139 + font0->m_stringWidth, 85);
    }
    PaintPresence(m_gl_userFriend->GetState(d), d, 355, 55, 368, 90, 17, 80);
    m_detailMenu->Repaint(m_pHandler);
    VendrelState::Paint();
}

void VendrelStateFriends::PaintRating()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0))
        for (int f : {32, 33, 34})
            sprite->PaintFrame(canvas, f, 0, 0, 0, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(1))
        font->DrawString(canvas, GetString(167, -1), 200, 100, 3);
    if (CVendrelFont* font = m_pHandler->GetFont(6)) {
        const struct {
            int count;
            int x;
        } counts[] = {{m_gl_user->getUserGoodReputationCount(), 182}, {m_gl_user->getUserBadReputationCount(), 298}};
        for (const auto& c : counts) {
            char text[128];
            // Text 170 is used for a count of exactly 1 and 171 for the rest, 0 included.
            std::snprintf(text, sizeof text, "%d %s", c.count, GetString(c.count == 1 ? 170 : 171, -1));
            font->DrawString(canvas, text, c.x, 220, 3);
        }
    }
}

void VendrelStateFriends::PaintGameSet()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0))
        sprite->PaintFrame(canvas, 272, 0, 0, 0, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(201, -1), 195, 100, 3);
    if (CVendrelFont* font = m_pHandler->GetFont(6))
        font->DrawString(canvas, GetString(193, -1), 240, 145, 3);
    m_gameSetMenu->Repaint(m_pHandler);
}

void VendrelStateFriends::PaintScrollBar(int s)
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (!sprite || m_count[s] <= m_rows[s])
        return;
    if (s == kScrollFriends) {
        // The friends list shows marks instead of a thumb: frame 152 when something lies above,
        // 154 when something lies below. With 6 friends the second disappears at offset 50 * (6 -
        // 4) = 100.
        if (m_offset[s] > 0)
            sprite->PaintFrame(canvas, 152, 0, 0, 0, 0, 0);
        if (m_offset[s] < m_rowHeight[s] * (m_count[s] - m_rows[s]))
            sprite->PaintFrame(canvas, 154, 0, m_rowHeight[s] - 10, 0, 0, 0);
        return;
    }
    sprite->PaintFrame(canvas, s == kScrollGames ? 282 : 283, 0, 0, 0, 0, 0);
    sprite->PaintFrame(canvas, 98, m_barX[s] - 5, m_top[s] + m_thumbPos[s] - 6, 0, 0, 0);
}

namespace {

// The figures of one player over a game: trophies held of the game's total.
void DrawCount(CVendrelFont* font, CVendrelGraphics* canvas, const VendrelGameInfo* entry, int total, int x, int y)
{
    // A player without an entry for the game gets 0 of the total, such as 0/12.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", entry ? entry->trophyCount : 0, total);
    font->DrawString(canvas, text, x, y, 17);
}

} // namespace

void VendrelStateFriends::PaintCompare()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    frame(0, 0, 0);
    frame(2, 0, 0);
    CVendrelFont* font2 = m_pHandler->GetFont(2);
    CVendrelFont* font3 = m_pHandler->GetFont(3);
    if (font2)
        font2->DrawString(canvas, GetString(235, -1), 240, 28, 3);
    const int d = m_detailFriend;
    PaintAvatar(g_pAvatarImage, 40, 65, 57, 57);
    CGLImage* avatar = m_avatars && d >= 0 && d < m_count[kScrollFriends] ? m_avatars[d] : nullptr;
    PaintAvatar(avatar, 376, 65, 57, 57);
    if (font3) {
        const char* name = m_gl_userFriend->GetName(d);
        font3->DrawString(canvas, m_gl_user->getUserName(), 105, 75, 20, 100);
        font3->DrawString(canvas, name ? name : "", 370, 75, 24, 100);
        font3->DrawNumber(canvas, m_gl_user->getTotalTrophy(), 105, 100, 20);
        font3->DrawNumber(canvas, m_gl_userFriend->GetTotalTrophyScore(d), 370, 100, 24);
        font3->DrawString(canvas, GetString(156, -1), 85, 150, 17);
        font3->DrawString(canvas, GetString(157, -1), 170, 150, 17);
        font3->DrawString(canvas, GetString(156, -1), 375, 150, 17);
        font3->DrawString(canvas, GetString(157, -1), 290, 150, 17);
    }
    canvas->SetClip(0, 169, 480, 120);
    for (int i = 0; i < m_commonCount && m_commonGames; ++i) {
        const int y = 169 - m_offset[kScrollGames] + 30 * i;
        // Rows wholly outside the band are skipped. At offset 45, row 0 spans y 124 to 154 and is
        // left out, while row 1 from 154 to 184 is drawn and clipped.
        if (!(164 <= y + 30 && y <= 164 + 120))
            continue;
        if (i % 2 == 0)
            frame(191, 32, y);
        VendrelGameInfo& game = m_commonGames[i];
        if (game.icon) {
            canvas->BeginScale(0.4912f, 0.4912f, 220, y + 2);
            canvas->DrawRegion(game.icon, 0, 0, 57, 57, 1, 220, y + 2, 0);
            canvas->EndScale();
        } else {
            canvas->BeginScale(0.4375f, 0.4375f, 220, y + 2);
            // Until an icon arrives, the eight frames from 232 to 239 take turns with the frame
            // counter.
            frame(232 + m_frameCount % 8, 220, y + 2);
            canvas->EndScale();
        }
        int index = 0;
        const VendrelGameInfo* mine = GetCommonGameInfo(m_myGames, m_myGameCount, m_commonIds[i], index);
        const VendrelGameInfo* theirs = GetCommonGameInfo(m_friendGames, m_friendGameCount, m_commonIds[i], index);
        if (font3) {
            font3->DrawNumber(canvas, mine ? mine->trophyScore : 0, 85, y + 8, 17);
            font3->DrawNumber(canvas, theirs ? theirs->trophyScore : 0, 375, y + 8, 17);
            DrawCount(font3, canvas, mine, m_gameTrophyTotal ? m_gameTrophyTotal[i] : 0, 170, y + 8);
            DrawCount(font3, canvas, theirs, m_gameTrophyTotal ? m_gameTrophyTotal[i] : 0, 290, y + 8);
        }
    }
    canvas->ResetClip();
    PaintScrollBar(kScrollGames);
    VendrelState::Paint();
}

void VendrelStateFriends::PaintGameTrophies()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const auto frame = [&](int f, int x, int y) {
        if (sprite)
            sprite->PaintFrame(canvas, f, x, y, 0, 0, 0);
    };
    const int g = m_selRow;
    frame(0, 0, 0);
    frame(2, 0, 0);
    CVendrelFont* font2 = m_pHandler->GetFont(2);
    CVendrelFont* font3 = m_pHandler->GetFont(3);
    if (font2)
        font2->DrawString(canvas, GetString(235, -1), 240, 28, 3);
    if (!m_commonGames || g < 0 || g >= m_commonCount) {
        VendrelState::Paint();
        return;
    }
    VendrelGameInfo& game = m_commonGames[g];
    if (game.icon) {
        canvas->BeginScale(1.1228f, 1.1228f, 50, 40);
        canvas->DrawRegion(game.icon, 0, 0, 57, 57, 1, 50, 40, 0);
        canvas->EndScale();
    } else {
        frame(232 + m_frameCount % 8, 57, 40);
    }
    int index = 0;
    const VendrelGameInfo* mine = GetCommonGameInfo(m_myGames, m_myGameCount, m_commonIds[g], index);
    const VendrelGameInfo* theirs = GetCommonGameInfo(m_friendGames, m_friendGameCount, m_commonIds[g], index);
    const int total = m_gameTrophyTotal ? m_gameTrophyTotal[g] : 0;
    if (font3) {
        const char* name = m_gl_userFriend->GetName(m_detailFriend);
        font3->DrawString(canvas, game.name, 130, 55, 20, 120);
        font3->DrawString(canvas, m_gl_user->getUserName(), 275, 60, 17, 90);
        font3->DrawString(canvas, name ? name : "", 390, 60, 17, 90);
        font3->DrawNumber(canvas, mine ? mine->trophyScore : 0, 275, 80, 17);
        font3->DrawNumber(canvas, theirs ? theirs->trophyScore : 0, 390, 80, 17);
        font3->DrawString(canvas, GetString(156, -1), 275, 100, 17);
        font3->DrawString(canvas, GetString(157, -1), 390, 100, 17);
        DrawCount(font3, canvas, mine, total, 275, 118);
        DrawCount(font3, canvas, theirs, total, 390, 118);
    }
    canvas->SetClip(0, 138, 480, 144);
    // Counts the trophies painted, not those looked at, so the rows have no gaps and agree with
    // the count made in SortCommonGameList.
    int row = 0;
    for (int t = 0; t < game.trophyCount; ++t) {
        TrophyInfo& trophy = game.trophies[t];
        const bool mineHeld = mine && HasTheTrophy(mine->trophies, mine->trophyCount, trophy.id);
        const bool theirsHeld = theirs && HasTheTrophy(theirs->trophies, theirs->trophyCount, trophy.id);
        if (!mineHeld && !theirsHeld)
            continue;
        // If the second held trophy is the sixth in the list, row is 1 and, at offset 0, y is 138
        // + 48 = 186.
        const int y = 138 - m_offset[kScrollTrophies] + 48 * row++;
        if (y > 138 + 144)
            break;
        if (trophy.icon) {
            canvas->BeginScale(0.6667f, 0.6667f, 70, y + 1);
            canvas->DrawRegion(trophy.icon, 0, 0, 48, 48, 1, 70, y + 1, 0);
            canvas->EndScale();
        } else {
            canvas->BeginScale(0.625f, 0.625f, 70, y + 1);
            frame(232 + m_frameCount % 8, 70, y + 1);
            canvas->EndScale();
        }
        if (font3)
            font3->DrawString(canvas, trophy.name ? trophy.name : "", 110, y + 15, 20, 160);
        frame(mineHeld ? 193 : 194, 275, y + 5);
        frame(theirsHeld ? 193 : 194, 370, y + 5);
    }
    canvas->ResetClip();
    PaintScrollBar(kScrollTrophies);
    VendrelState::Paint();
}
