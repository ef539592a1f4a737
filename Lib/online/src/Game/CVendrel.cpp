/*
 * Hosts a stack of screens and drives them one frame at a time. The constructor does only light
 * setup; the first Update creates graphics, fonts, packs and strings and pushes the login screen.
 * Each later Update deletes popped screens, brings up waiting overlays, animates the top screen,
 * passes on the touch and paints. Touches arriving between frames are only stored until then. The
 * functions in namespace vendrel reach the host through a global pointer and answer null, false or
 * 0 while there is none.
 */
#include "CVendrel.h"

#include "CGLImage.h"
#include "CIPhoneSocket.h"
#include "CVendrelASprite.h"
#include "CVendrelDisplay.h"
#include "CVendrelFont.h"
#include "CVendrelGraphicsGL.h"
#include "CVendrelResFile.h"
#include "CVendrelResourceManager.h"
#include "CVendrelTouchpad.h"
#include "MqbxPorting.h"
#include "VDRServices.h"
#include "VendrelHost.h"
#include "VendrelState.h"
#include "VendrelStateChatInvitation.h"
#include "VendrelStateDisconnect.h"
#include "VendrelStateLogin.h"
#include "VendrelStringManager.h"
#include "VendrelUtil.h"
#include "os.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace vendrel;

CVendrel* g_pVendrelInstance = nullptr;
CGLImage* g_pAvatarImage = nullptr;

// This table and the next are indexed by the language number. Languages 0 and 1 share both the
// server code and the picture.
const char* const CVendrel::LANG_FOR_SERVER[kLanguageCount] = {"EN", "EN", "DE", "FR", "IT", "ES"};
const int CVendrel::LANG_PICTURE_MAP[kLanguageCount] = {0, 0, 1, 2, 4, 3};
// Entry i belongs to the font named "font" plus i + 1, so the -4 at index 7 is for font8.
const int CVendrel::szFontCharSpace[kFontCount] = {-2, 0, 0, 0, 0, 0, 0, -4, 0, 0, 0, -3, 0, 0};
const char CVendrel::k_sprites_name[kSpriteCount][20] = {"menu", "flag"};

CVendrel::CVendrel(void* application, void* window, void* glView, int language, const char* deviceToken,
                   bool leaderboard)
    : m_pStrings(nullptr), m_pSprites{}, m_pInvitationState(nullptr), m_pDisconnectState(nullptr),
      m_bPopPending(false), m_bTerminate(false), m_pResFile(nullptr), m_pResourceManager(nullptr),
      m_pDisplay(nullptr), m_camera(false), m_screenWidth(480), m_screenHeight(320), m_pGraphics(nullptr),
      m_pFonts{}, m_pTouchpad(nullptr), m_stateStack{}, m_stateIndex(0), m_pApplication(application),
      m_pWindow(window), m_pGLView(glView), m_language(language >= 0 && language < kLanguageCount ? language : 0),
      m_pDeviceToken(deviceToken), m_udid{}, m_bLeaderboard(leaderboard), m_bInviteToPlay(true), m_adTitle{},
      m_adDescription{}, m_adLink{}, m_adFileType{}, m_adAttachmentId(0), m_adFileSize(0), m_adWidth(0),
      m_adHeight(0), m_adTimes(0), m_pAdImage(nullptr), m_touchX(0), m_touchY(0), m_bTouchDown(false),
      m_imageNames{}, m_pImages{}, m_imageCount(0)
{
    // Set before anything else, so that code called from here on can already find the host.
    g_pVendrelInstance = this;
    CIPhoneSocket::Startup();
    setStatusBarOrientation();
    // The indicator stays on until the end of Initialize, which the first Update runs.
    DisplayIndicator(m_pWindow, true);
    checkLocal();
    std::srand(unsigned(std::time(nullptr)));
}

CVendrel::~CVendrel()
{
    // The picker draws with the host's GL context: it goes first.
    VendrelUtil::ClosePicker();
    delete g_pAvatarImage;
    g_pAvatarImage = nullptr;
    delete m_pAdImage;
    // The pack is taken out of the manager before it is deleted. If Initialize never ran,
    // m_pResFile is null and the manager, null as well, is not touched.
    if (m_pResFile)
        m_pResourceManager->RemoveResFile(m_pResFile);
    delete m_pResFile;
    delete m_pDisplay;
    delete m_pGraphics;
    for (CVendrelFont*& font : m_pFonts) {
        delete font;
        font = nullptr;
    }
    delete m_pTouchpad;
    for (CVendrelASprite*& sprite : m_pSprites) {
        delete sprite;
        sprite = nullptr;
    }
    // Covers the whole array and not just the slots up to m_stateIndex, so screens popped but not
    // yet deleted go too.
    for (VendrelState*& state : m_stateStack) {
        delete state;
        state = nullptr;
    }
    m_stateIndex = 0;
    // An overlay that was on the stack cleared its field when it went, and a
    // pushed disconnect screen no longer has one: each screen goes once.
    delete m_pInvitationState;
    delete m_pDisconnectState;
    delete m_pStrings;
    // The loaders are finished with the packs only now.
    delete m_pResourceManager;
    CIPhoneSocket::Clearup();
    resetStatusBarOrientation();
    // Cleared near the end so that destructors above can still reach the host, and only if the
    // pointer is still this object's.
    if (g_pVendrelInstance == this)
        g_pVendrelInstance = nullptr;
}

void CVendrel::Initialize()
{
    InitMacPathForVDR();
    VDRGetUDID(m_udid);

    m_pDisplay = new CVendrelDisplay;
    m_pDisplay->InitializeScreen();
    m_pGraphics = new CVendrelGraphicsGL;
    m_pDisplay->m_mode = 0;
    UpdateOrientation();

    m_pResourceManager = new CVendrelResourceManager;
    m_pResFile = new CVendrelResFile;
    if (m_pResFile->Open("vdr_font.pak") != 1)
        m_pResFile->Close();
    m_pResourceManager->AddResFile(m_pResFile);
    InitFont();
    // The font pack is needed only while the fonts load. It leaves the manager before it is
    // closed, and the same object then opens the main pack.
    m_pResourceManager->RemoveResFile(m_pResFile);
    m_pResFile->Close();

    if (m_pResFile->Open("vdr_res.pak") != 1) {
        // Null tells the destructor that there is no pack to take out of the manager.
        delete m_pResFile;
        m_pResFile = nullptr;
    } else {
        m_pResourceManager->AddResFile(m_pResFile);
    }

    m_pTouchpad = new CVendrelTouchpad;
    for (int i = 0; i < kSpriteCount; ++i)
        m_pSprites[i] = new CVendrelASprite(k_sprites_name[i], nullptr, 1, false);

    m_pStrings = new StringManager;
    CVendrelResFile* strings = new CVendrelResFile;
    if (strings->Open("vdr_str.pak") == 1) {
        // The string pack is registered just for the load. Without the pack, load still runs, with
        // whatever the manager holds.
        m_pResourceManager->AddResFile(strings);
        m_pStrings->load();
        m_pResourceManager->RemoveResFile(strings);
    } else {
        m_pStrings->load();
    }
    delete strings;

    DisplayIndicator(m_pWindow, false);
    VendrelState* login = new VendrelStateLogin(this);
    // The stack owns a screen only after a successful push; on failure it is still ours to delete.
    if (!PushVendrelState(login))
        delete login;
}

void CVendrel::InitFont()
{
    for (int i = 1; i <= kFontCount; ++i) {
        CVendrelFont* font = new CVendrelFont;
        m_pFonts[i - 1] = font;
        char name[16];
        std::snprintf(name, sizeof name, "font%d", i);
        font->Load(name, "font");
        font->SetCharSpacing(szFontCharSpace[i - 1]);
    }
}

bool CVendrel::Update()
{
    // Missing graphics mark the first frame. The setup must come first, because the lines below
    // use the touchpad.
    if (!m_pGraphics)
        Initialize();

    _event event{};
    m_pTouchpad->Update(m_touchX, m_touchY, m_bTouchDown);
    m_pTouchpad->SetTouchEvent(event);

    // Runs before anything touches the top screen. Both waiting overlays remember the screen
    // beneath them, so their pointers are renewed once popped screens are deleted.
    if (m_bPopPending) {
        PopVendrelStateAction();
        if (m_pInvitationState)
            m_pInvitationState->SetLastState(GetCurState());
        // A waiting disconnect screen paints the screen it comes up over,
        // which may just have gone.
        if (m_pDisconnectState)
            m_pDisconnectState->m_pPrevState = GetCurState();
    }
    // The last screen has gone, so the game ends and nothing is animated or painted.
    if (!GetCurState()) {
        TerminateGame();
        Mqbx_DEBUG_FINALIZE();
        return m_bTerminate;
    }
    VendrelState* top = GetCurState();
    // The field stays set after the push; the State() test keeps the overlay from being pushed
    // again while it is on top. A busy screen puts it off to a later frame.
    if (m_pInvitationState && top && top->State() != VendrelState::kChatInvitation && !top->IsProcess()) {
        VendrelStateChatInvitation* overlay = m_pInvitationState;
        if (PushVendrelState(overlay)) {
            overlay->CancelRequest();
            overlay->RegisterOnlineObject();
        }
    }
    // Asked again because the invitation may just have been pushed; the disconnect screen then
    // goes above it.
    top = GetCurState();
    if (m_pDisconnectState && top && top->State() != VendrelState::kDisconnect) {
        if (PushVendrelState(m_pDisconnectState))
            m_pDisconnectState = nullptr;
    }
    if (VendrelState* state = GetCurState())
        state->UpdateAnimation();
    // An open photo picker covers the screens: it takes the touch and is
    // drawn in their place, while they keep running underneath.
    if (VendrelUtil::IsPickerShown())
        VendrelUtil::HandlePickerEvent(event);
    else if (VendrelState* state = GetCurState())
        state->HandleEvent(event);
    // Asked a second time, as handling the event may have opened or closed the picker.
    if (VendrelUtil::IsPickerShown())
        VendrelUtil::PaintPicker();
    else
        Paint();
    return m_bTerminate;
}

void CVendrel::Paint()
{
    m_pGraphics->BeginDraw2D(320, 480);
    m_pGraphics->ResetClip();
    if (VendrelState* state = GetCurState())
        state->Paint();
    m_pGraphics->EndDraw2D();
}

void CVendrel::handleTouch(float x, float y, bool down)
{
    m_touchX = x;
    m_touchY = y;
    m_bTouchDown = down;
}

void CVendrel::SetOrientation(int landscapeRight)
{
    vdrSetOrientation(landscapeRight);
}

// Slot 0 is never filled: the first screen goes to slot 1, and index 0 means an empty stack.
// Returns 0 when full, and the screen then remains the caller's.
int CVendrel::PushVendrelState(VendrelState* state)
{
    if (m_stateIndex >= kMaxStateIndex) {
        zoz::os::Printer::print("Too more game state! Push failed!");
        return 0;
    }
    m_stateStack[++m_stateIndex] = state;
    return 1;
}

int CVendrel::PopVendrelState(bool switchState)
{
    if (m_stateIndex <= 0)
        return 0;
    // Only the index drops here. The popped screen stays alive in its slot until the next Update,
    // so a screen can pop itself from its own handler, while GetCurState already gives the one
    // below.
    --m_stateIndex;
    m_bPopPending = true;
    if (VendrelState* top = GetCurState()) {
        top->CancelRequest();
        top->RegisterOnlineObject();
        if (switchState)
            top->SwitchState();
    }
    return 1;
}

void CVendrel::PopVendrelStateAction()
{
    // Deletes everything above the top. After two pops from index 3 the index is 1, and slots 2
    // and 3 are emptied. Each slot is nulled before its delete, so a search during the destructor
    // does not find the dying screen.
    for (int i = m_stateIndex + 1; i < kStackSlots; ++i) {
        VendrelState* state = m_stateStack[i];
        m_stateStack[i] = nullptr;
        delete state;
    }
    m_bPopPending = false;
}

VendrelState* CVendrel::GetCurState()
{
    return m_stateIndex > 0 ? m_stateStack[m_stateIndex] : nullptr;
}

VendrelState* CVendrel::GetChatState()
{
    // Looks through the whole stack, from the bottom up, so a chat screen covered by others is
    // found too.
    for (VendrelState* state : m_stateStack)
        if (state && state->State() == VendrelState::kChat)
            return state;
    return nullptr;
}

CVendrelGraphics* CVendrel::GetGraphics()
{
    return m_pGraphics;
}

void CVendrel::ClearScreen()
{
    // The clip and colour set here are not put back afterwards.
    m_pGraphics->SetClip(0, 0, 480, 320);
    m_pGraphics->m_color = 0xFF000000u;
    m_pGraphics->FillRect(0, 0, 480, 320);
}

void CVendrel::DrawButton(_TouchRect rect)
{
    m_pGraphics->m_color = 0xFF0000FFu;
    m_pGraphics->FillRect(rect.x, rect.y, rect.w, rect.h);
}

void CVendrel::DrawImage(CVendrelImage* image, int x, int y, int anchor)
{
    m_pGraphics->DrawImage(image, x, y, anchor);
}

void CVendrel::UpdateOrientation()
{
    SetupScreen(m_pDisplay->GetDisplayMode());
}

// mode indexes kScreenSize unchecked, so it must be one of its entries. The renderer keeps the
// address of m_camera, which lives as long as this object.
void CVendrel::SetupScreen(int mode)
{
    m_screenWidth = kScreenSize[mode].width;
    m_screenHeight = kScreenSize[mode].height;
    m_camera.Init(this, false);
    m_renderer.m_pCamera = &m_camera;
    m_renderer.InvertAspect(this, nullptr);
    m_renderer.InvertAspect(this, nullptr);
}

uint32_t CVendrel::GetCurMTime()
{
    return VDRGetMSTime();
}

CVendrelImage* CVendrel::GetImageByName(const char* name)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < m_imageCount; ++i)
        if (std::strcmp(m_imageNames[i], name) == 0)
            return m_pImages[i];
    return nullptr;
}

bool CVendrel::AddImageToCache(const char* name, CVendrelImage* image)
{
    // The name must leave room for its terminator in the slot. A name already present is not
    // refused, but GetImageByName finds the earlier entry first.
    if (!name || !image || m_imageCount >= kImageCacheSlots || std::strlen(name) >= size_t(kImageNameBytes))
        return false;
    std::strcpy(m_imageNames[m_imageCount], name);
    m_pImages[m_imageCount] = image;
    ++m_imageCount;
    return true;
}

void CVendrel::RemoveImageFromCache(CVendrelImage* image)
{
    for (int i = 0; i < m_imageCount; ++i) {
        if (m_pImages[i] != image)
            continue;
        // Closes the gap so that the used slots stay 0 to m_imageCount - 1: removing A from A, B,
        // C leaves B and C in slots 0 and 1. The image itself is not deleted.
        for (int j = i + 1; j < m_imageCount; ++j) {
            std::memcpy(m_imageNames[j - 1], m_imageNames[j], kImageNameBytes);
            m_pImages[j - 1] = m_pImages[j];
        }
        --m_imageCount;
        return;
    }
}

namespace vendrel {

CVendrelResourceManager* GetHostResourceManager()
{
    return g_pVendrelInstance ? g_pVendrelInstance->m_pResourceManager : nullptr;
}

CVendrelImage* GetImageByName(const char* name)
{
    return g_pVendrelInstance ? g_pVendrelInstance->GetImageByName(name) : nullptr;
}

bool AddImageToCache(const char* name, CVendrelImage* image)
{
    return g_pVendrelInstance && g_pVendrelInstance->AddImageToCache(name, image);
}

void RemoveImageFromCache(CVendrelImage* image)
{
    if (g_pVendrelInstance)
        g_pVendrelInstance->RemoveImageFromCache(image);
}

int GetHostLanguage()
{
    return g_pVendrelInstance ? g_pVendrelInstance->m_language : 0;
}

StringManager* GetHostStringManager()
{
    return g_pVendrelInstance ? g_pVendrelInstance->m_pStrings : nullptr;
}

} // namespace vendrel
