#pragma once

// The host of the online screens: it owns what they draw with (canvas,
// fonts, sprites, strings, the resource pack, the touch pad) and the stack of
// screens, and runs one frame of them per game frame: the touch, the
// deletion of screens popped last frame, the overlays that must come up, then
// the top screen's update, touch handling and painting.

#include "CVendrelGL3DCamera.h"
#include "CVendrelGlRenderer.h"
#include "VendrelSaveFiles.h"
#include "VendrelStateHandler.h"

#include <cstdint>

class VendrelStateChatInvitation;
class VendrelStateDisconnect;

namespace vendrel {
class CGLImage;
class CVendrelDisplay;
class CVendrelGraphicsGL;
class CVendrelResFile;
class CVendrelResourceManager;
class CVendrelTouchpad;
class StringManager;
} // namespace vendrel

class CVendrel : public VendrelStateHandler {
public:
    static constexpr int kStackSlots = 20;
    /// Slot 0 stays empty: at most 19 screens.
    static constexpr int kMaxStateIndex = kStackSlots - 1;
    static constexpr int kFontCount = 14;
    static constexpr int kSpriteCount = 2;
    static constexpr int kLanguageCount = 6;
    static constexpr int kImageCacheSlots = 20;
    static constexpr int kImageNameBytes = 20;

    /// The platform objects are kept, not owned; a language outside 0-5 is 0.
    /// Nothing is loaded before the first Update.
    CVendrel(void* application, void* window, void* glView, int language, const char* deviceToken,
             bool leaderboard);
    virtual ~CVendrel();
    CVendrel(const CVendrel&) = delete;
    CVendrel& operator=(const CVendrel&) = delete;

    /// One frame; true when the host has finished and must be deleted.
    bool Update();
    /// The latest touch in portrait pixels; down while the finger is on the glass.
    void handleTouch(float x, float y, bool down);
    void SetOrientation(int landscapeRight);
    void SetInviteToPlay(bool value) { m_bInviteToPlay = value; }

    int PushVendrelState(VendrelState* state) override;
    int PopVendrelState(bool switchState) override;
    VendrelState* GetCurState() override;
    void TerminateGame() override { m_bTerminate = true; }
    void ClearScreen() override;
    CVendrelFont* GetFont(int index) override { return m_pFonts[index]; }
    vendrel::CVendrelGraphics* GetGraphics() override;
    CVendrelASprite* GetASprite(int index) override { return m_pSprites[index]; }
    void DrawButton(vendrel::_TouchRect rect) override;
    void DrawImage(vendrel::CVendrelImage* image, int x, int y, int anchor) override;

    /// The first chat screen in any slot, on top or not; null when none.
    VendrelState* GetChatState();
    void UpdateOrientation();
    void SetupScreen(int mode);
    static uint32_t GetCurMTime();

    /// The image cache of the sprite loader: exact names, 19 characters at most.
    vendrel::CVendrelImage* GetImageByName(const char* name);
    /// False when the cache is full or the name too long (the image is then not shared).
    bool AddImageToCache(const char* name, vendrel::CVendrelImage* image);
    void RemoveImageFromCache(vendrel::CVendrelImage* image);

    // The local profile ("profile.sav") and the trophies the game earned
    // ("trophy.sav") in the Documents folder; no host object is needed.

    static bool SaveUserInfo(bool remember, const char* userName, const char* password, int timeStamp)
    {
        return vendrel::SaveUserInfo(remember, userName, password, timeStamp);
    }
    static bool ReadUserInfo(char* userName, int userSize, char* password, int passwordSize, int* timeStamp)
    {
        return vendrel::ReadUserInfo(userName, userSize, password, passwordSize, timeStamp);
    }
    static int ReadTrophyAccount() { return vendrel::ReadTrophyAccount(); }
    static bool BindTrophyAccount(int account) { return vendrel::BindTrophyAccount(account); }
    static char* LoadTrophyData(int account) { return vendrel::LoadTrophyData(account); }
    static bool NotifyTrophy(int index) { return vendrel::NotifyTrophy(index); }

    /// The server's language code and the picture offset of each language.
    static const char* const LANG_FOR_SERVER[kLanguageCount];
    static const int LANG_PICTURE_MAP[kLanguageCount];
    static const int szFontCharSpace[kFontCount];
    static const char k_sprites_name[kSpriteCount][20];

    vendrel::StringManager* m_pStrings;
    CVendrelASprite* m_pSprites[kSpriteCount];
    VendrelStateChatInvitation* m_pInvitationState;
    VendrelStateDisconnect* m_pDisconnectState;
    bool m_bPopPending;
    bool m_bTerminate;
    vendrel::CVendrelResFile* m_pResFile;
    vendrel::CVendrelResourceManager* m_pResourceManager;
    vendrel::CVendrelDisplay* m_pDisplay;
    CVendrelGlRenderer m_renderer;
    CVendrelGL3DCamera m_camera;
    int m_screenWidth;
    int m_screenHeight;
    vendrel::CVendrelGraphicsGL* m_pGraphics;
    CVendrelFont* m_pFonts[kFontCount];
    vendrel::CVendrelTouchpad* m_pTouchpad;
    VendrelState* m_stateStack[kStackSlots];
    int m_stateIndex;
    void* m_pApplication;
    void* m_pWindow;
    void* m_pGLView;
    int m_language;
    const char* m_pDeviceToken;
    char m_udid[64];
    bool m_bLeaderboard;
    bool m_bInviteToPlay;
    char m_adTitle[128];
    char m_adDescription[128];
    char m_adLink[128];
    char m_adFileType[10];
    int m_adAttachmentId;
    int m_adFileSize;
    int m_adWidth;
    int m_adHeight;
    int m_adTimes;
    vendrel::CGLImage* m_pAdImage;
    float m_touchX;
    float m_touchY;
    bool m_bTouchDown;
    char m_imageNames[kImageCacheSlots][kImageNameBytes];
    vendrel::CVendrelImage* m_pImages[kImageCacheSlots];
    int m_imageCount;

private:
    void Initialize();
    void InitFont();
    void Paint();
    void PopVendrelStateAction();
};

/// The one host while it exists, else null.
extern CVendrel* g_pVendrelInstance;
/// The signed-in user's own avatar, shared by the screens; the host deletes it.
extern vendrel::CGLImage* g_pAvatarImage;
