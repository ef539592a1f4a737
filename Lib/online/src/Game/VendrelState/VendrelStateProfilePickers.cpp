// The profile screen's grid pages: the avatar page (choose one of the
// service's avatars, add a picture from the photo library, delete custom
// avatars in delete mode), the confirm and replace pages around a deletion,
// and the country page with its flags.

#include "VendrelStateProfile.h"

#include "CGLImage.h"
#include "CVendrel.h"
#include "CVendrelASprite.h"
#include "CVendrelFont.h"
#include "CVendrelGraphics.h"
#include "MqbxPorting.h"
#include "TamblorUser.h"
#include "VDRServices.h"
#include "VendrelBase64.h"
#include "VendrelMenu.h"
#include "VendrelStringManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

using namespace vendrel;

namespace {

// Downloads of one picture that may fail in a row before it shows as the default avatar.
constexpr int kDownloadAttempts = 3;
// The preview's corner, where a picked picture flies to.
constexpr float kTargetX = 28.0f;
// Scale of a 64-pixel avatar in the 53-pixel preview.
constexpr float kPreviewScale = 53.0f / 64.0f;

// Both arrows lie beside the grid and never overlap it: the left one ends at x 45 while the grids
// start at 57 or 60, and the right one starts at 433 while they end at 423 or 420.
const _TouchRect kLeftArrow = {25, 145, 20, 40};
const _TouchRect kRightArrow = {433, 145, 20, 40};
// Spans the grid and both arrows, so turning a page does not count as a touch outside and delete
// mode stays on.
const _TouchRect kDeleteModeArea = {22, 86, 437, 158};
const _TouchRect kReplaceArea = {37, 48, 408, 200};

bool Inside(const _TouchRect& r, int x, int y)
{
    return r.Contain(_TouchPoint{x, y});
}

// Ignores letter case. A null id matches nothing, not even another null.
bool SameId(const char* a, const char* b)
{
    return a && b && strcasecmp(a, b) == 0;
}

} // namespace

// Only raises the flag. A pick that brought no bytes leaves it as it was.
void CallBackEndPhotoLibrary()
{
    if (pPicBuf && iPicLength != 0)
        isAvatarChanged = true;
}

// The leading :: picks the global encoder; without it this method would call itself without end.
// The caller owns the buffer put in out.
int VendrelStateProfile::base64_encode(const char* src, int len, char*& out, int& outLen)
{
    ::base64_encode(src, len, out, outLen);
    return outLen;
}

// Only the page number changes here. UpdateGrid slides the grid to it over the next frames.
void VendrelStateProfile::PageUp()
{
    m_iPage = std::max(m_iPage - 1, 0);
}

// Relies on m_iPageCount being at least 1, as both page layouts set it; a count of 0 would give
// page -1.
void VendrelStateProfile::PageDown()
{
    m_iPage = std::min(m_iPage + 1, m_iPageCount - 1);
}

// Takes a list index, not a grid cell. Cell 0 is the "add a picture" cell, so callers holding a
// cell number k pass k - 1.
CGLImage* VendrelStateProfile::AvatarImage(int i) const
{
    return m_pAvatarImages && i >= 0 && i < m_iAvatarCount ? m_pAvatarImages[i] : nullptr;
}

// The service's own avatars have ids that start with a small 's'. A missing or empty id does not
// count as custom, so such an entry is never offered for deletion.
bool VendrelStateProfile::IsCustomAvatar(int entry) const
{
    const char* id = m_gl_user->getUserAvatarId(entry);
    return id && *id && id[0] != 's';
}

bool VendrelStateProfile::IsCurrentAvatar(int entry) const
{
    return SameId(m_gl_user->getUserAvatarId(entry), m_gl_user->getAvatarId());
}

int VendrelStateProfile::CountCustomAvatars() const
{
    int count = 0;
    for (int i = 0; i < m_gl_user->getNumberAvatarList(); ++i)
        if (IsCustomAvatar(i))
            ++count;
    return count;
}

// Cells run down each column of two, then right. Five columns of 76 pixels and one extra gap of 20
// make the page width of 400. For k = 13 at scroll -400: 60 - 400 + 6 * 76 + 20 = 136, the second
// column of page 1.
int VendrelStateProfile::AvatarCellX(int k) const
{
    return m_iGridX + m_iScroll + k / 2 * (m_iCellSize + m_iGap) + k / m_iPerPage * m_iGap;
}

int VendrelStateProfile::AvatarCellY(int k) const
{
    return m_iGridY + k % 2 * (m_iCellSize + 10);
}

// Four columns of 96 pixels plus three extra gaps of 18 give 438, which must equal m_iPageWidth,
// or the later pages would drift away from where the grid comes to rest.
int VendrelStateProfile::CountryCellX(int k) const
{
    return m_iGridX + m_iScroll + k / 2 * (m_iCellSize + m_iGap) + k / m_iPerPage * 3 * m_iGap;
}

int VendrelStateProfile::CountryCellY(int k) const
{
    return m_iGridY + k % 2 * m_iCellSize;
}

// Leaves the layout and m_iSelection alone, so laying a page out again does not lose what the
// preview shows.
void VendrelStateProfile::ResetGrid()
{
    m_iPicked = -1;
    m_iPage = 0;
    m_iScroll = 0;
    m_iLastTouchX = 0;
    m_bDragging = m_bMoved = m_bFlying = m_bGrowing = m_bLeftPressed = m_bRightPressed = false;
    m_iStillFrames = 0;
    m_iVelocity = 0;
}

// The numbers depend on each other: 4 * 78 + 3 * 18 = 366 for the grid, 438 for a page and 11 *
// 438 = 4818 in all. Eleven pages hold 88 flags; if kCountryCount grows past that, the page count,
// total width and dot position must change too.
void VendrelStateProfile::OpenCountryPage()
{
    m_iGap = 18;
    m_iSelection = m_iCountry;
    m_iItemCount = kCountryCount;
    m_iCellSize = 78;
    m_iPerPage = 8;
    m_iGridWidth = 366;
    m_iPageWidth = 438;
    m_iPageCount = 11;
    m_iTotalWidth = 4818;
    m_iGridX = 57;
    m_iGridY = 101;
    m_iDotX = 160;
    m_iDotY = 255;
    m_fCellScale = 1.0f;
    ResetGrid();
    m_iSubState = PROFILE_COUNTRY;
}

void VendrelStateProfile::InitSelAvatarData()
{
    // Only a fresh visit starts the preview from the accepted avatar. Coming back from one of the
    // page's own dialogs, or laying out a changed list, keeps the avatar shown so far.
    if (m_iLastSubState != PROFILE_AVATAR && m_iSubState != PROFILE_AVATAR) {
        m_iSelection = m_iAvatarIndex + 1;
        std::snprintf(m_shownAvatarId, sizeof m_shownAvatarId, "%s", m_avatarId);
    }
    m_iItemCount = m_iAvatarCount + 1;
    m_iCellSize = 56;
    m_iGap = 20;
    m_iPerPage = 10;
    m_iPageWidth = 400;
    m_iGridWidth = 360;
    // Rounds up with the "add" cell counted: 9 avatars make 10 cells and one page, 10 avatars make
    // 11 cells and two pages.
    m_iPageCount = (m_iAvatarCount + 10) / 10;
    m_iTotalWidth = m_iPageCount * 400;
    m_iGridX = 60;
    m_iGridY = 101;
    // Centres the row of dots, which stand 15 pixels apart. For 11 dots this gives the 160 the
    // country page uses.
    m_iDotX = (486 - 15 * m_iPageCount) / 2;
    m_iDotY = 255;
    // The 64-pixel pictures fill a 56-pixel cell: 56 / 64 = 0.875.
    m_fCellScale = 0.875f;
    ResetGrid();
    m_bDeleteMode = false;
    m_iSubState = PROFILE_AVATAR;
}

// The old pictures must be deleted while m_iAvatarCount still holds the old length. A picture not
// in the cache leaves its slot null, which is how CheckAvatarList finds what to download.
void VendrelStateProfile::LoadAvatarListFromLocal()
{
    for (int i = 0; m_pAvatarImages && i < m_iAvatarCount; ++i)
        delete m_pAvatarImages[i];
    delete[] m_pAvatarImages;
    m_iAvatarCount = std::max(0, m_gl_user->getNumberAvatarList());
    // The trailing () sets each slot to null. The extra slot keeps the array valid for an empty
    // list.
    m_pAvatarImages = new CGLImage*[size_t(m_iAvatarCount) + 1]();
    for (int i = 0; i < m_iAvatarCount; ++i)
        m_pAvatarImages[i] = LoadPicFromLocal(m_gl_user->getUserAvatarId(i));
    m_iDownloadFailures = 0;
}

// Asks for the first missing picture and returns. OnAvatarPicture calls it again after storing a
// reply, so the downloads go one after another until no slot is empty.
void VendrelStateProfile::CheckAvatarList()
{
    for (int i = 0; m_pAvatarImages && i < m_iAvatarCount; ++i) {
        if (m_pAvatarImages[i])
            continue;
        // A picture that keeps failing shows as the default avatar.
        if (i == m_iDownloadIndex && m_iDownloadFailures >= kDownloadAttempts) {
            m_pAvatarImages[i] = LoadPicFromLocal(nullptr);
            m_iDownloadFailures = 0;
            continue;
        }
        // The failure count belongs to one picture, so it starts again when the search moves on to
        // another.
        if (i != m_iDownloadIndex)
            m_iDownloadFailures = 0;
        m_gl_user->sendDownloadAvatar(m_gl_user->getUserAvatarId(i));
        // Remembers which slot the reply belongs to, as OnAvatarPicture stores the picture by this
        // index.
        m_iDownloadIndex = i;
        return;
    }
}

void VendrelStateProfile::OnAvatarPicture(const char* text, int length)
{
    // A reply for a list that was reloaded meanwhile is dropped.
    if (m_iDownloadIndex < 0 || m_iDownloadIndex >= m_iAvatarCount || !m_pAvatarImages)
        return;
    CGLImage* picture = nullptr;
    if (!text || length < 1) {
        // An empty reply gets the default avatar at once, without further tries. It is not saved,
        // so the picture is asked for again when the list is next loaded.
        picture = LoadPicFromLocal(nullptr);
    } else {
        char* bytes = nullptr;
        int count = 0;
        // The first character is not part of the Base64 text and is skipped: a reply of 5
        // characters leaves 4 to decode, at most 3 bytes.
        base64_decode(text + 1, length - 1, bytes, count);
        std::unique_ptr<char[]> owned(bytes);
        picture = count > 0 ? new CGLImage(bytes, count) : LoadPicFromLocal(nullptr);
        // Only bytes that made a usable picture go into the cache, otherwise a broken download
        // would be loaded again on later visits.
        if (count > 0 && !picture->IsNull())
            SavePicToLocal(m_gl_user->getUserAvatarId(m_iDownloadIndex), bytes, count);
    }
    delete m_pAvatarImages[m_iDownloadIndex];
    m_pAvatarImages[m_iDownloadIndex] = picture;
    m_iDownloadFailures = 0;
    CheckAvatarList();
}

// Indexes may shift when an avatar is added or deleted, so the shown and the accepted avatar are
// looked up again by id. The pictures are loaded before the layout, which needs the new count, and
// the downloads start last.
void VendrelStateProfile::OnAvatarList()
{
    const int count = m_gl_user->getNumberAvatarList();
    bool shownFound = false, chosenFound = false;
    for (int i = 0; i < count; ++i) {
        const char* id = m_gl_user->getUserAvatarId(i);
        if (SameId(id, m_shownAvatarId)) {
            m_iSelection = i + 1;
            shownFound = true;
        }
        if (SameId(id, m_avatarId)) {
            m_iAvatarIndex = i;
            chosenFound = true;
        }
    }
    if (!chosenFound) {
        std::snprintf(m_avatarId, sizeof m_avatarId, "%s", m_gl_user->getAvatarId());
        // Neither the accepted nor the current avatar is listed: none is chosen.
        m_iAvatarIndex = -1;
        for (int i = 0; i < count; ++i)
            if (SameId(m_gl_user->getUserAvatarId(i), m_avatarId))
                m_iAvatarIndex = i;
    }
    if (!shownFound) {
        // The shown avatar is gone, perhaps just deleted, so the preview falls back to the
        // accepted one. With an index of -1 the selection becomes 0, which PaintSelAvatar shows as
        // g_pAvatarImage.
        m_iSelection = m_iAvatarIndex + 1;
        std::snprintf(m_shownAvatarId, sizeof m_shownAvatarId, "%s", m_avatarId);
    }
    LoadAvatarListFromLocal();
    InitSelAvatarData();
    m_iSubState = PROFILE_AVATAR;
    CheckAvatarList();
}

// Sends nothing itself; it only puts up a dialog. With 9 custom avatars there is still room and a
// plain message appears; with 10 the user is asked to confirm first.
void VendrelStateProfile::CheckUpload()
{
    if (CountCustomAvatars() < kMaxCustomAvatars) {
        const std::string text = std::string("\n") + GetString(211, -1);
        m_pMessageBox->SetTitle(GetString(38, -1));
        m_pMessageBox->SetText(text.c_str());
        m_iLastSubState = PROFILE_AVATAR;
        m_iSubState = PROFILE_MESSAGE;
    } else {
        m_pMessageBox->SetTitle(GetString(38, -1));
        m_pMessageBox->SetText(GetString(215, -1));
        m_pMessageBox->SetButtonType(1);
        m_iLastSubState = PROFILE_AVATAR;
        m_iSubState = PROFILE_CONFIRM;
    }
}

void VendrelStateProfile::UploadPicture()
{
    // Cleared before anything else, so that one pick is handled once, even when there turns out to
    // be nothing to send.
    isAvatarChanged = false;
    m_iLastSubState = PROFILE_AVATAR;
    if (!pPicBuf || iPicLength <= 0) {
        m_iSubState = PROFILE_AVATAR;
        return;
    }
    char* encoded = nullptr;
    int encodedLength = 0;
    base64_encode(reinterpret_cast<const char*>(pPicBuf), iPicLength, encoded, encodedLength);
    std::unique_ptr<char[]> owned(encoded);
    // The data opens with one quote character before the Base64 text, and no closing quote is
    // added.
    std::string data = "\"";
    data.append(encoded, size_t(std::max(0, encodedLength)));
    m_gl_user->sendUploadUserPhoto(data.c_str());
    // The request holds its own copy: the picture is not needed any more.
    delete[] pPicBuf;
    pPicBuf = nullptr;
    iPicLength = 0;
    m_bUploading = true;
    m_iSubState = PROFILE_WAIT;
}

bool VendrelStateProfile::DragGrid(int x)
{
    // Keeps the position before this move, from which UpdateGrid works out the speed.
    m_iLastScroll = m_iScroll;
    // The scroll runs from 0 at the first page down to page width minus total width at the last:
    // with two avatar pages, from 0 to -400. With a single page both limits are 0 and the grid
    // stays put.
    m_iScroll = std::max(m_iPageWidth - m_iTotalWidth, std::min(0, m_iScroll + x - m_iLastTouchX));
    // Measured from the previous touch event, not from the press, so a very slow drag scrolls the
    // grid without cancelling the pick.
    const bool moved = std::abs(x - m_iLastTouchX) > 1;
    if (moved) {
        // A real drag cancels the pick under way.
        m_bMoved = true;
        m_bFlying = m_bGrowing = false;
        m_iPicked = -1;
        m_iStillFrames = 0;
    }
    m_iLastTouchX = x;
    return moved;
}

void VendrelStateProfile::SettlePage()
{
    // Held still before letting go: the page follows where the grid lies
    // (more than half a grid away turns it). Let go moving: it follows the
    // flick's direction.
    const int d = -m_iScroll - m_iPage * m_iPageWidth;
    // On avatar page 1 (resting at -400) a grid held at -620 gives d = 220, more than half of 360,
    // so the page turns to 2. At -560 d is 160 and the grid slides back.
    if (m_iStillFrames >= 1) {
        if (d > m_iGridWidth / 2)
            PageDown();
        else if (d < -(m_iGridWidth / 2))
            PageUp();
    } else if (d > 0 && m_iVelocity < 0) {
        // The flick must lead further away from the current page. A flick back towards it changes
        // nothing here, and UpdateGrid brings the grid home.
        PageDown();
    } else if (d < 0 && m_iVelocity > 0) {
        PageUp();
    }
}

// Needs no touch position: the move handlers have already cleared the flag if the finger slid off
// the arrow.
bool VendrelStateProfile::ReleaseArrow()
{
    if (m_bLeftPressed) {
        PageUp();
        m_bLeftPressed = false;
        return true;
    }
    if (m_bRightPressed) {
        PageDown();
        m_bRightPressed = false;
        return true;
    }
    return false;
}

// A new pick replaces one still in flight, which then never becomes the selection. The start must
// differ from the target in x, as UpdateGrid's landing test cannot be met with a distance of 0.
void VendrelStateProfile::FlyPicked(int k, float x, float y, const _TouchRect& target)
{
    m_iPicked = k;
    m_fFlyX = x;
    m_fFlyY = y;
    m_bFlying = true;
    m_bGrowing = false;
    m_fScale = m_fCellScale;
    m_fFlyDX = std::fabs(float(target.x) - m_fFlyX);
    m_fFlyDY = std::fabs(float(target.y) - m_fFlyY);
}

// Does one frame of work, in order: the drag or the slide to the current page, then the flight,
// then the growing back of the picked cell.
void VendrelStateProfile::UpdateGrid()
{
    const bool avatars = m_iSubState == PROFILE_AVATAR;
    if (m_bDragging) {
        m_iVelocity = m_iScroll - m_iLastScroll;
        m_iLastScroll = m_iScroll;
        // At 2 pixels a frame or less the finger counts as held still, which is what SettlePage
        // asks for on release.
        m_iStillFrames = std::abs(m_iVelocity) <= 2 ? m_iStillFrames + 1 : 0;
        if (avatars && m_bCellPressed && !m_bMoved) {
            ++m_iPressFrames;
            // Starts delete mode on the 21st frame of holding. The drag ends here too, so letting
            // go is not taken as a tap on the cell.
            if (m_iPressFrames > kDeleteModeFrames && !m_bDeleteMode) {
                m_bDeleteMode = true;
                m_bDragging = false;
                m_bOutsidePress = false;
                m_iPressFrames = 0;
            }
        }
    } else {
        const int target = -m_iPage * m_iPageWidth;
        const int diff = target - m_iScroll;
        // A flick goes on at its own speed; otherwise the grid moves 20 pixels a frame, so an
        // arrow press crosses an avatar page of 400 in 20 frames.
        const int step = std::abs(m_iVelocity) <= 2 ? (diff > 0 ? 20 : -20) : m_iVelocity;
        // Snapping when less than a step is left keeps the grid from swinging around the target,
        // and leaves it exactly on a page, where the arrows work again.
        if (std::abs(diff) < std::abs(step)) {
            m_iScroll = target;
            m_iVelocity = 0;
        } else {
            m_iScroll += step;
            // A slide that runs into either end stops there. With the speed at 0, the next frame
            // heads for the target in steps of 20.
            if (m_iScroll > 0) {
                m_iScroll = 0;
                m_iVelocity = 0;
            } else if (m_iScroll < m_iPageWidth - m_iTotalWidth) {
                m_iScroll = m_iPageWidth - m_iTotalWidth;
                m_iVelocity = 0;
            }
        }
    }
    if (m_bFlying) {
        // The flight takes three equal steps: from x 136 to 28 it goes 100, 64, 28, and the next
        // frame lands it. Only then does the pick become the selection.
        if (std::fabs(m_fFlyX - kTargetX) < m_fFlyDX / 3.0f) {
            m_bFlying = false;
            if (avatars) {
                m_iSelection = m_iPicked;
                // Cell 0 has no list entry, so it yields an empty id.
                const char* id = m_iPicked >= 1 ? m_gl_user->getUserAvatarId(m_iPicked - 1) : nullptr;
                std::snprintf(m_shownAvatarId, sizeof m_shownAvatarId, "%s", id ? id : "");
            } else {
                // Countries count from 1 while grid cells count from 0.
                m_iSelection = m_iPicked + 1;
            }
            m_bGrowing = true;
            m_fScale = 0.0f;
        } else {
            m_fFlyX += m_fFlyX > kTargetX ? -m_fFlyDX / 3.0f : m_fFlyDX / 3.0f;
            // Only ever moves up, so the target has to lie above the grid.
            m_fFlyY -= m_fFlyDY / 3.0f;
            const float end = avatars ? kPreviewScale : 53.0f / float(m_iCellSize);
            m_fScale += (end - m_fCellScale) / 3.0f;
        }
    }
    if (m_bGrowing) {
        // Starting from 0, an avatar reaches 0.875 after nine steps. Clearing m_iPicked then lets
        // the cell be painted as usual and picked again.
        m_fScale += 0.1f;
        if (m_fScale >= m_fCellScale) {
            m_bGrowing = false;
            m_iPicked = -1;
        }
    }
}

bool VendrelStateProfile::HandleEventSelAvatar(_event event)
{
    const int x = event.x, y = event.y;
    const int c = m_iCellSize, g = m_iGap;
    const _TouchRect grid = {int16_t(m_iGridX), int16_t(m_iGridY - 10), int16_t(m_iGridWidth), int16_t(2 * c + 20)};
    // The arrows answer only while the grid lies exactly on a page. The width test also keeps the
    // remainder from dividing by 0.
    const bool resting = m_iPageWidth > 0 && m_iScroll % m_iPageWidth == 0;
    switch (event.kind) {
    case 1:
        if (Inside(grid, x, y)) {
            // DragGrid measures the first move from here; a stale value would make the grid jump.
            m_iLastTouchX = x;
            m_bDragging = true;
            // Touches in the space between cells may drag the grid but do not start a tap or a
            // hold.
            if ((x - m_iGridX) % (c + g) <= c && (y - m_iGridY) % (c + 5) <= c) {
                m_bCellPressed = true;
                m_iPressFrames = 0;
            }
            return true;
        }
        if (resting && Inside(kLeftArrow, x, y) && m_iPage > 0) {
            m_bLeftPressed = true;
            return true;
        }
        if (resting && Inside(kRightArrow, x, y) && !m_bLeftPressed && m_iPage < m_iPageCount - 1) {
            m_bRightPressed = true;
            return true;
        }
        if (m_bDeleteMode && !Inside(kDeleteModeArea, x, y)) {
            m_bOutsidePress = true;
            return true;
        }
        return VendrelState::HandleEvent(event);
    case 3:
        if (m_bDragging) {
            // A real move starts the hold over, so that scrolling does not switch on delete mode.
            if (DragGrid(x))
                m_iPressFrames = 0;
            return true;
        }
        if (m_bLeftPressed && !Inside(kLeftArrow, x, y)) {
            m_bLeftPressed = false;
            return true;
        }
        if (m_bRightPressed && !Inside(kRightArrow, x, y)) {
            m_bRightPressed = false;
            return true;
        }
        // Sliding back inside takes back the touch that would have ended delete mode.
        if (m_bDeleteMode && m_bOutsidePress && Inside(kDeleteModeArea, x, y)) {
            m_bOutsidePress = false;
            return true;
        }
        return VendrelState::HandleEvent(event);
    case 2:
        if (m_bDragging) {
            m_bDragging = false;
            // Runs before the cell is worked out, because the cell number depends on the page the
            // grid settles on.
            SettlePage();
            if (m_bMoved) {
                m_bMoved = false;
                m_bCellPressed = false;
                return false;
            }
            if (!m_bCellPressed)
                return true;
            m_bCellPressed = false;
            const int column = (x - m_iGridX) / (c + g);
            const int row = (y - m_iGridY) / (c + 5);
            // Taken as if the page were at rest. On page 1, a tap at (140, 170) gives column 80 /
            // 76 = 1 and row 69 / 61 = 1, so k = 10 + 2 + 1 = 13, which is list entry 12.
            const int k = m_iPage * m_iPerPage + 2 * column + row;
            // Drops taps on the empty places after the last avatar and on the cell already in
            // flight.
            if (k < 0 || k >= m_iItemCount || k == m_iPicked)
                return true;
            if (!m_bDeleteMode) {
                if (k == 0) {
                    // A picture still held from an earlier pick makes room for the new one.
                    delete[] pPicBuf;
                    pPicBuf = nullptr;
                    iPicLength = 0;
                    isAvatarChanged = false;
                    // The buffer that arrives belongs to this screen: UploadPicture frees it, or
                    // the next pick does.
                    ShowPhotoLibrary(&pPicBuf, &iPicLength, CallBackEndPhotoLibrary);
                } else if (AvatarImage(k - 1)) {
                    // Avatars in states 1 and 2 cannot be chosen and only bring up a message.
                    // PaintListAvatar marks the same two states with an overlay.
                    const int state = m_gl_user->getUserAvatarState(k - 1);
                    if (state == 1 || state == 2) {
                        m_pMessageBox->SetTitle(GetString(22, -1));
                        m_pMessageBox->SetText(GetString(state == 1 ? 212 : 213, -1));
                        m_iLastSubState = PROFILE_AVATAR;
                        m_iSubState = PROFILE_MESSAGE;
                    } else {
                        FlyPicked(k, float(m_iGridX + column * (c + g)), float(m_iGridY + k % 2 * (c + 10)),
                                  m_avatarTarget);
                    }
                }
            } else if (k > 0 && IsCustomAvatar(k - 1) && !IsCurrentAvatar(k - 1) && AvatarImage(k - 1)) {
                m_pMessageBox->SetTitle(GetString(38, -1));
                m_pMessageBox->SetText(GetString(214, -1));
                m_pMessageBox->SetButtonType(1);
                m_iSubState = PROFILE_CONFIRM;
                // Keeps the cell in question while the confirm page is up. Delete mode paints
                // cells without regard to m_iPicked, so it stays visible behind the dialog.
                m_iPicked = k;
            }
            return true;
        }
        // An arrow comes first: a release that turns the page does not also end delete mode.
        if (!ReleaseArrow() && m_bDeleteMode && m_bOutsidePress) {
            m_bDeleteMode = false;
            m_bOutsidePress = false;
        }
        return VendrelState::HandleEvent(event);
    default:
        return VendrelState::HandleEvent(event);
    }
}

// Works like the avatar page without holding or delete mode, and its arrow presses are also passed
// on to the base class.
bool VendrelStateProfile::HandleEventSelCountry(_event event)
{
    const int x = event.x, y = event.y;
    const int c = m_iCellSize, g = m_iGap;
    const _TouchRect grid = {int16_t(m_iGridX), int16_t(m_iGridY), int16_t(m_iGridWidth), int16_t(2 * c)};
    const bool resting = m_iPageWidth > 0 && m_iScroll % m_iPageWidth == 0;
    switch (event.kind) {
    case 1:
        if (Inside(grid, x, y)) {
            m_iLastTouchX = x;
            m_bDragging = true;
            return true;
        }
        if (resting && Inside(kLeftArrow, x, y) && m_iPage > 0)
            m_bLeftPressed = true;
        else if (resting && Inside(kRightArrow, x, y) && !m_bLeftPressed && m_iPage < m_iPageCount - 1)
            m_bRightPressed = true;
        return VendrelState::HandleEvent(event);
    case 3:
        if (m_bDragging) {
            DragGrid(x);
            return true;
        }
        if (m_bLeftPressed && !Inside(kLeftArrow, x, y))
            m_bLeftPressed = false;
        else if (m_bRightPressed && !Inside(kRightArrow, x, y))
            m_bRightPressed = false;
        return VendrelState::HandleEvent(event);
    case 2:
        if (m_bDragging) {
            m_bDragging = false;
            SettlePage();
            if (m_bMoved) {
                m_bMoved = false;
                return false;
            }
            // DragGrid looks at x only, so a finger that slid off the grid up or down is caught
            // here.
            if (!Inside(grid, x, y))
                return true;
            const int column = (x - m_iGridX) / (c + g);
            // The gap to the right of a flag counts as that flag. On page 2, a tap at (260, 190)
            // gives column 203 / 96 = 2 and row 89 / 78 = 1, so k = 16 + 4 + 1 = 21, which is
            // country 22.
            const int k = m_iPage * m_iPerPage + 2 * column + (y - m_iGridY) / c;
            if (k < 0 || k >= m_iItemCount || k == m_iPicked)
                return true;
            FlyPicked(k, float(m_iGridX + column * (c + g)), float(m_iGridY + c * (k % 2)), m_flagTarget);
            return true;
        }
        ReleaseArrow();
        return VendrelState::HandleEvent(event);
    default:
        return VendrelState::HandleEvent(event);
    }
}

bool VendrelStateProfile::HandleEventReplace(_event event)
{
    const int x = event.x, y = event.y;
    switch (event.kind) {
    case 1:
        if (Inside(kReplaceArea, x, y)) {
            m_bCellPressed = true;
            m_iPressX = x;
            m_iPressY = y;
        }
        break;
    case 3:
        // Measured from the press itself, so a slow slide of more than 2 pixels also cancels the
        // tap.
        if (m_bCellPressed && (std::abs(x - m_iPressX) > 2 || std::abs(y - m_iPressY) > 2))
            m_bCellPressed = false;
        break;
    case 2: {
        if (!m_bCellPressed)
            break;
        m_bCellPressed = false;
        // The pictures stand 78 pixels apart across and 66 down; what lies beyond the first 57
        // pixels of each is space between them.
        if ((x - 60) % 78 >= 57 || (y - 100) % 66 >= 57)
            break;
        // A tap at (150, 180) gives column 90 / 78 = 1 and row 80 / 66 = 1, so slot 3.
        const int slot = 2 * ((x - 60) / 78) + (y - 100) / 66;
        // The slots hold the custom avatars but the one in the preview, in list order.
        int n = 0;
        for (int i = 0; i < m_iAvatarCount && slot >= 0; ++i) {
            // This test and the list order must match PaintReplace exactly, or a tap would delete
            // a different avatar from the one shown there.
            if (i == m_iSelection - 1 || !IsCustomAvatar(i))
                continue;
            if (n++ != slot)
                continue;
            if (AvatarImage(i)) {
                m_gl_user->sendDelCustomAvatar(m_gl_user->getUserAvatarId(i));
                m_iLastSubState = PROFILE_AVATAR;
                m_iSubState = PROFILE_WAIT;
                m_bUploading = true;
            }
            break;
        }
        break;
    }
    default:
        break;
    }
    // Every event ends here, so nothing behind this page reacts while it is up.
    return true;
}

// A size of -1 means the caller has already set a scale and the 64-pixel picture is painted as it
// is.
void VendrelStateProfile::PaintListAvatar(int k, int x, int y, int w, int h)
{
    if (k < 0)
        return;
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    const bool scaled = w > 0 && h > 0;
    if (scaled)
        canvas->BeginScale(float(w) / 64.0f, float(h) / 64.0f, x, y);
    if (k == 0) {
        if (sprite)
            sprite->PaintFrame(canvas, 3, x, y, 0, 0, 0);
    } else {
        PaintAvatar(AvatarImage(k - 1), x, y, -1, -1);
        // The user's list may be shorter than the cells being painted, so the index is checked
        // before the state is read.
        const int state = k - 1 < m_gl_user->getNumberAvatarList() ? m_gl_user->getUserAvatarState(k - 1) : 0;
        if (sprite && (state == 1 || state == 2))
            sprite->PaintFrame(canvas, state == 1 ? 278 : 277, x, y, 0, 0, 0);
    }
    if (scaled)
        canvas->EndScale();
}

void VendrelStateProfile::PaintGridFrame(int titleString)
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    // The order matters, as each frame is painted over the one before.
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0))
        for (int f : {0, 2, 1})
            sprite->PaintFrame(canvas, f, 0, 0, 0, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(2))
        font->DrawString(canvas, GetString(titleString, -1), 180, 35, 6);
}

void VendrelStateProfile::PaintPageDots()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0))
        for (int p = 0; p < m_iPageCount; ++p)
            sprite->PaintFrame(canvas, p == m_iPage ? 13 : 12, m_iDotX + 15 * p, m_iDotY, 0, 0, 0);
}

// An arrow is missing exactly where the touch handlers ignore it: left on the first page, right on
// the last. A single page has neither.
void VendrelStateProfile::PaintArrows()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    if (!sprite)
        return;
    if (m_iPage > 0)
        sprite->PaintFrame(canvas, m_bLeftPressed ? 5 : 4, 0, 0, 0, 0, 0);
    if (m_iPage < m_iPageCount - 1)
        sprite->PaintFrame(canvas, m_bRightPressed ? 7 : 6, 0, 0, 0, 0, 0);
}

void VendrelStateProfile::PaintSelAvatar()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* sprite = m_pHandler->GetASprite(0);
    PaintGridFrame(236);
    PaintAvatar(m_iSelection > 0 ? AvatarImage(m_iSelection - 1) : g_pAvatarImage, 28, 18, 53, 53);
    if (m_iSelection >= 0)
        if (CVendrelFont* font = m_pHandler->GetFont(6))
            font->DrawString(canvas, m_gl_user->getUserName(), 88, 60, 20);
    // The clip starts a little left of and above the grid, so the delete badges, painted 8 pixels
    // outside their cells, are not cut off.
    canvas->SetClip(m_iGridX - 8, m_iGridY - 10, m_iGridWidth + 10, 170);
    const int c = m_iCellSize;
    for (int k = 0; k < m_iItemCount; ++k) {
        const int x = AvatarCellX(k), y = AvatarCellY(k);
        if (x + c < m_iGridX || x >= m_iGridX + m_iGridWidth)
            continue;
        if (m_bDeleteMode) {
            canvas->BeginScale(m_fCellScale, m_fCellScale, x, y);
            // Adding k puts neighbouring cells out of step, so they shake against each other.
            // Across t = 0 to 3 the x offset runs 0, 0, 1, 1 and the y offset 0, 1, 0, 1.
            const int t = m_frameCount + k;
            PaintListAvatar(k, x + t % 4 / 2, y + t % 2, -1, -1);
            if (sprite && k > 0 && IsCustomAvatar(k - 1) && !IsCurrentAvatar(k - 1))
                sprite->PaintFrame(canvas, 240, x + t % 4 / 2 - 8, y + t % 2 - 8, 0, 0, 0);
            canvas->EndScale();
        } else if (k == m_iPicked && m_bGrowing) {
            canvas->BeginScale(m_fScale, m_fScale, x + c / 2, y + c / 2);
            // Moving the 64-pixel picture 4 pixels up and left centres it on the 56-pixel cell, so
            // it grows from the middle: 32 - 4 = 28.
            PaintListAvatar(k, x - 4, y - 4, -1, -1);
            canvas->EndScale();
        } else if (k != m_iPicked) {
            PaintListAvatar(k, x, y, c, c);
        }
    }
    // Has to be widened before the rest is painted, as the dots, the flying picture and the arrows
    // lie outside the grid.
    canvas->SetClip(0, 0, 480, 320);
    PaintPageDots();
    if (m_bFlying) {
        const int x = int(m_fFlyX), y = int(m_fFlyY);
        canvas->BeginScale(m_fScale, m_fScale, x, y);
        PaintListAvatar(m_iPicked, x, y, -1, -1);
        canvas->EndScale();
    }
    PaintArrows();
    VendrelState::Paint();
}

void VendrelStateProfile::PaintSelCountry()
{
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    CVendrelASprite* flags = m_pHandler->GetASprite(1);
    PaintGridFrame(237);
    if (flags) {
        canvas->BeginScale(36.0f / 52.0f, 36.0f / 53.0f, 28, 18);
        flags->PaintFrame(canvas, m_iSelection, 28, 18, 0, 0, 0);
        canvas->EndScale();
    }
    // Names follow one another in the string table: country 1 has string 52. With no country
    // chosen, no name is drawn.
    if (m_iSelection > 0)
        if (CVendrelFont* font = m_pHandler->GetFont(6))
            font->DrawString(canvas, GetString(m_iSelection + 51, -1), 28, 60, 20);
    canvas->SetClip(m_iGridX, m_iGridY, m_iGridWidth, 2 * m_iCellSize);
    const int c = m_iCellSize;
    for (int k = 0; flags && k < m_iItemCount; ++k) {
        const int x = CountryCellX(k), y = CountryCellY(k);
        if (x + c < m_iGridX || x > m_iGridX + m_iGridWidth)
            continue;
        // While the picked flag is in flight its cell stays empty; the flag itself is painted
        // further down, above the grid.
        if (k == m_iPicked && m_bGrowing) {
            canvas->BeginScale(m_fScale, m_fScale, x + c / 2, y + c / 2);
            flags->PaintFrame(canvas, k + 1, x, y, 0, 0, 0);
            canvas->EndScale();
        } else if (k != m_iPicked) {
            flags->PaintFrame(canvas, k + 1, x, y, 0, 0, 0);
        }
    }
    canvas->SetClip(0, 0, 480, 320);
    PaintPageDots();
    if (m_bFlying && flags) {
        const int x = int(m_fFlyX), y = int(m_fFlyY);
        canvas->BeginScale(m_fScale, m_fScale, x, y);
        flags->PaintFrame(canvas, m_iPicked + 1, x, y, 0, 0, 0);
        canvas->EndScale();
    }
    PaintArrows();
    VendrelState::Paint();
}

// Paints the whole avatar page first and then a tinted frame over it, so whatever the caller
// paints next stands out.
void VendrelStateProfile::DimPage()
{
    PaintSelAvatar();
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    canvas->EndDraw2D();
    canvas->BeginDraw2D(320, 480);
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0)) {
        canvas->m_bTint = true;
        canvas->m_color = 0x80000000u;
        sprite->PaintFrame(canvas, 0, 0, 0, 0, 0, 0);
        // The tint stays on the canvas until it is switched off and would colour the sprites
        // painted afterwards.
        canvas->m_bTint = false;
    }
}

void VendrelStateProfile::PaintDelConfirm()
{
    DimPage();
    m_pMessageBox->Repaint(m_pHandler);
    m_pConfirmMenu->Repaint(m_pHandler);
}

void VendrelStateProfile::PaintReplace()
{
    DimPage();
    CVendrelGraphics* canvas = m_pHandler->GetGraphics();
    if (CVendrelASprite* sprite = m_pHandler->GetASprite(0))
        sprite->PaintFrame(canvas, 279, 0, 0, 0, 0, 0);
    if (CVendrelFont* font = m_pHandler->GetFont(6))
        font->DrawString(canvas, GetString(216, -1), 240, 70, 3);
    int n = 0;
    for (int i = 0; i < m_iAvatarCount; ++i) {
        if (i == m_iSelection - 1 || !IsCustomAvatar(i))
            continue;
        // PaintListAvatar wants a grid cell, hence i + 1. Slot n = 3 lands at (138, 166), the
        // place HandleEventReplace turns back into slot 3.
        PaintListAvatar(i + 1, 60 + 78 * (n / 2), 100 + 66 * (n % 2), 56, 56);
        ++n;
    }
}
