#pragma once

// The profile screen: the signed-in user edits the user name, e-mail
// address and flag, country, password and avatar. The main page keeps the
// edits in the screen; go sends what differs from the service's values as a
// chain of requests (name, e-mail/flag/country, avatar, then the user info
// again) and the screen pops when the chain is through. The password page
// changes the password at once. The avatar page is a paged grid of the
// service's avatars, whose pictures are downloaded one at a time into the
// local cache; there the user picks one, adds a picture from the photo
// library or deletes uploaded ones. The country page is a paged grid of flags.

#include "VendrelState.h"

namespace vendrel {
class CGLImage;
}

/// The last picture picked from the photo library (a 64 x 64 PNG, new[]),
/// its length, and whether it waits to be uploaded.
extern unsigned char* pPicBuf;
extern int iPicLength;
extern bool isAvatarChanged;

/// Called when a photo pick has ended with a picture.
void CallBackEndPhotoLibrary();

class VendrelStateProfile : public VendrelState {
public:
    enum ProfileSubState {
        PROFILE_MAIN = 1,
        PROFILE_AVATAR = 2,
        PROFILE_COUNTRY = 3,
        PROFILE_PASSWORD = 4,
        PROFILE_CONFIRM = 5,
        PROFILE_REPLACE = 6,
        PROFILE_WAIT = 7,
        PROFILE_MESSAGE = 8,
    };
    enum {
        kItemAvatar = 2560,
        kItemCountry = 2561,
        kItemUserName = 2562,
        kItemEmail = 2563,
        kItemPassword = 2564,
        kItemEmailFlag = 2565,
        kItemOldPassword = 2567,
        kItemNewPassword = 2568,
        kItemConfirmPassword = 2569,
        kItemChangePassword = 2571,
    };
    /// Custom avatars a user keeps at most.
    static constexpr int kMaxCustomAvatars = 10;
    /// Frames a cell is held still before delete mode starts.
    static constexpr int kDeleteModeFrames = 20;

    explicit VendrelStateProfile(VendrelStateHandler* handler);
    ~VendrelStateProfile() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, char* text, int length) override;
    void OnRequestFailure(int id, int code) override;
    void OnChatConnected() override;
    bool HandleEvent(vendrel::_event event) override;
    void SwitchState() override;
    void Paint() override;
    bool UpdateAnimation() override;
    int State() override { return kProfile; }
    bool IsProcess() override { return m_iSubState == PROFILE_WAIT; }

    bool HandleEventMain(vendrel::_event event);
    bool HandleEventChangePwd(vendrel::_event event);
    bool HandleEventSelAvatar(vendrel::_event event);
    bool HandleEventSelCountry(vendrel::_event event);
    bool HandleEventReplace(vendrel::_event event);
    void PaintMain();
    void PaintChangePwd();
    void PaintSelAvatar();
    void PaintSelCountry();
    void PaintDelConfirm();
    void PaintReplace();
    /// Grid cell k of the avatar page at (x, y), scaled to w x h when both are above 0.
    void PaintListAvatar(int k, int x, int y, int w, int h);

    void SetEmailFlag(bool on);
    bool CheckProfile();
    bool SendChangeUsername();
    bool SendChangeUserInfo();
    bool SendChangeAvatar();

    void InitSelAvatarData();
    void CheckAvatarList();
    void LoadAvatarListFromLocal();
    void PageUp();
    void PageDown();
    /// Encodes `len` bytes as Base64 into a new buffer (delete[]); returns
    /// the length, -1 for a null source.
    static int base64_encode(const char* src, int len, char*& out, int& outLen);

    vendrel::_TouchRect m_avatarTarget;
    vendrel::_TouchRect m_flagTarget;
    VendrelMenu* m_pInfoMenu;
    VendrelMenu* m_pPasswordMenu;
    VendrelMenu* m_pConfirmMenu;
    int m_iCountry;
    char m_avatarId[32];
    int m_iAvatarIndex;
    char m_email[128];
    char m_userName[16];
    bool m_bEmailFlag;
    char m_oldPassword[16];
    char m_newPassword[16];
    char m_confirmPassword[16];
    bool m_bPasswordChanged;
    bool m_bNameChanged;
    ProfileSubState m_iSubState;
    ProfileSubState m_iLastSubState;
    int m_iScroll;
    int m_iLastScroll;
    int m_iSelection;
    int m_iGridX;
    int m_iGridY;
    int m_iGridWidth;
    int m_iPageWidth;
    int m_iTotalWidth;
    int m_iItemCount;
    int m_iCellSize;
    int m_iGap;
    int m_iLastTouchX;
    bool m_bDragging;
    bool m_bMoved;
    int m_iPageCount;
    int m_iPage;
    int m_iDotX;
    int m_iDotY;
    int m_iStillFrames;
    int m_iVelocity;
    int m_iPerPage;
    float m_fFlyX;
    float m_fFlyY;
    float m_fFlyDX;
    float m_fFlyDY;
    bool m_bFlying;
    int m_iPicked;
    float m_fScale;
    bool m_bGrowing;
    float m_fCellScale;
    bool m_bLeftPressed;
    bool m_bRightPressed;
    bool m_bDeleteMode;
    bool m_bOutsidePress;
    bool m_bCellPressed;
    int m_iPressFrames;
    vendrel::CGLImage** m_pAvatarImages;
    int m_iAvatarCount;
    int m_iDownloadIndex;
    bool m_bUploading;
    char m_shownAvatarId[32];
    int m_iPressX;
    int m_iPressY;
    /// Downloads of the current missing picture that failed in a row.
    int m_iDownloadFailures;

private:
    void ShowMessage(const char* title, const char* text, ProfileSubState last);
    void ShowError(int code);
    void ChangePassword();
    void ContinueChain(bool fromName, bool fromInfo);
    void OpenCountryPage();
    void OnAvatarList();
    void OnAvatarPicture(const char* text, int length);
    void CheckUpload();
    void UploadPicture();
    void UpdateGrid();
    /// Shows a freshly laid-out picker grid at its first page, still, with
    /// nothing picked, pressed or flying.
    void ResetGrid();
    /// Scrolls a picker grid with a drag to x (within its pages); true when
    /// the touch moved more than a pixel, which cancels the pick under way.
    bool DragGrid(int x);
    /// On letting go of a drag: turns the page the drag or flick points to.
    void SettlePage();
    /// On letting go of a pressed page arrow: turns the page its way; false
    /// when neither arrow was pressed.
    bool ReleaseArrow();
    /// Starts cell k flying from (x, y) towards target, where the pick shows.
    void FlyPicked(int k, float x, float y, const vendrel::_TouchRect& target);
    void PaintPage(ProfileSubState page);
    void PaintGridFrame(int titleString);
    void PaintPageDots();
    void PaintArrows();
    void DimPage();
    int CountCustomAvatars() const;
    bool IsCustomAvatar(int entry) const;
    bool IsCurrentAvatar(int entry) const;
    /// The picture of list entry i, null while it is missing (or i out of range).
    vendrel::CGLImage* AvatarImage(int i) const;
    int AvatarCellX(int k) const;
    int AvatarCellY(int k) const;
    int CountryCellX(int k) const;
    int CountryCellY(int k) const;
};
