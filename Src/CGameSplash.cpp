/*
 * Carries out the game's start-up work in the loading steps of the base class and then runs a
 * splash and a title screen. While loading, DrawLoadingBar paints the splash picture; afterwards
 * RenderPrivateData draws by m_nStep and then calls Update, so a change of step is seen one frame
 * later. Update counts time, moves from splash to title and follows a tap by its touch pointer.
 * The session stops one update after the tap is completed.
 */
#include "CGameSplash.h"

#include "ASprite.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameMenuBase.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "IVideoDriver.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"
#include "rect.h"

#include <initializer_list>

// Asks the application shell for a full-screen movie. Programs without the
// shell (the game's own tests) have no movie player and ignore the request;
// the shell's definition replaces this one where it is linked in.
__attribute__((weak)) void startMovie(int, int) {}

namespace {

const int kSpriteSplash = 3;
const int kSpriteTitleLogo = 21;
const int kTitleMusic = 311;
const int kTapHereString = 1057;
const int kTapHereFont = 9;
const int kBlinkFrames = 30;
const int kBlinkShown = 15;

/// Where the title logo of each language stands.
struct LogoPlace {
    int x, y;
};
// Indexed by the language number 0 to 7, which is also the frame number drawn from the logo
// sprite.
const LogoPlace kLogoPlaces[8] = { { 132, 189 }, { 132, 214 }, { 132, 178 }, { 132, 187 },
                                   { 132, 195 }, { 132, 215 }, { 132, 195 }, { 141, 165 } };

int Now() { return static_cast<int>(zoz::os::Timer::getRealTime()); }

} // namespace

// The base constructor has already set m_pGame, and the picture is fetched here because
// DrawLoadingBar needs it from the first loading frame.
CGameSplash::CGameSplash()
    : m_pSplashSprite(m_pGame ? m_pGame->GetSprite(kSpriteSplash) : nullptr)
    , m_pStringManager(nullptr)
    , m_bTouched(false)
    , m_pTouchId(nullptr)
    , m_nBlinkFrame(0)
    , m_nLastTime(0)
    , m_nStep(0)
    , m_nElapsed(0)
{
    if (m_pSplashSprite)
        m_pSplashSprite->NearestImage();
}

CGameSplash::~CGameSplash()
{
    if (m_pGame)
        m_pGame->UnLoadSprite(kSpriteSplash);
}

int CGameSplash::InitiaState()
{
    m_pStringManager = m_pGame ? m_pGame->m_pStringManager : nullptr;
    m_nStep = STEP_SPLASH;
    return 1;
}

int CGameSplash::InitiaTexture()
{
    if (m_pGame)
        m_pGame->OnInitializeDelayInGameSplashStep1();
    return 1;
}

int CGameSplash::InitiaMeshData()
{
    if (m_pGame)
        m_pGame->OnInitializeDelayInGameSplashStep2();
    return 1;
}

int CGameSplash::InitiaOthers()
{
    if (m_pGame) {
        for (int id : { 9, 10, 14, 15, 8, 2 })
            m_pGame->LoadSprite(id);
        m_pGame->InitFont();
    }
    return 1;
}

int CGameSplash::InitiaMatrix()
{
    if (m_pGame)
        m_pGame->OnInitializeDelayInGameSplashStep3();
    return 1;
}

int CGameSplash::InitiaSound() { return 1; }

void CGameSplash::InitiaFinished()
{
    // The clock starts after loading, so loading time does not use up the splash time.
    m_nElapsed = 0;
    m_nLastTime = Now();
}

// Needs an open 2D scene. Loading and the splash step share it, so the picture stays the same when
// loading ends.
void CGameSplash::DrawSplash()
{
    if (m_pVideoDriver)
        m_pVideoDriver->draw2DRectangle(zoz::video::SColor(255, 255, 255, 255),
                                        zoz::core::rect<zoz::s32>(0, 0, 480, 320), nullptr);
    PaintMenuFrame(m_pSplashSprite, 0, 0, 0);
    PaintMenuFrame(m_pSplashSprite, 2, 0, 0);
}

void CGameSplash::DrawLoadingBar()
{
    if (m_pVideoDriver)
        m_pVideoDriver->beginScene2D();
    DrawSplash();
    if (m_pVideoDriver)
        m_pVideoDriver->endScene2D();
}

void CGameSplash::RenderPrivateData()
{
    if (m_pVideoDriver)
        m_pVideoDriver->beginScene2D();
    if (m_nStep == STEP_SPLASH) {
        DrawSplash();
    } else if (m_nStep == STEP_TITLE) {
        PaintMenuFrame(m_pSplashSprite, 1, 0, 0);
        const int language = m_pStringManager ? m_pStringManager->m_nLanguage : -1;
        if (language >= 0 && language < 8 && m_pGame)
            PaintMenuFrame(m_pGame->GetSprite(kSpriteTitleLogo), language, kLogoPlaces[language].x,
                       kLogoPlaces[language].y);
        if (m_nBlinkFrame < kBlinkShown && m_pStringManager)
            m_pStringManager->DrawString(kTapHereFont, kTapHereString, 240, 85, ASprite::ANCHOR_HCENTER, false, 0,
                                         255, 0, 100, 100, false, false, 0);
    }
    if (m_pVideoDriver)
        m_pVideoDriver->endScene2D();
    // While the game is paused neither time nor blinking advances; on resuming, the cap in Update
    // keeps the pause down to one frame's worth.
    if (!m_pGame || !m_pGame->m_bPaused)
        Update();
}

void CGameSplash::Update()
{
    const int now = Now();
    int dt = now - m_nLastTime;
    // A long gap counts as 60 at most. The splash step ends above 3000, so it lasts at least 51
    // updates: 50 * 60 is 3000, which is not yet enough.
    if (dt > MAX_FRAME_TIME)
        dt = MAX_FRAME_TIME;
    m_nLastTime = now;
    m_nElapsed += dt;

    if (m_bTouched) {
        StopGameWndSession(1);
        return;
    }
    if (m_nStep == STEP_SPLASH) {
        if (m_nElapsed <= SPLASH_TIME)
            return;
        CDevice* device = m_pGame ? m_pGame->m_pDevice : nullptr;
        const char* firmware = device ? device->GetFirmware() : nullptr;
        // The first character decides: "3.1" gives 2, while "2.2", an empty string or no device
        // gives 1.
        startMovie(0, firmware && firmware[0] > '2' ? 2 : 1);
        m_nStep = STEP_TITLE;
        if (m_pGame && m_pStringManager) {
            const int language = GetSettingInt(m_pGame->m_Setting, SETTING_LANGUAGE);
            // A damaged settings save cannot point the string tables outside their languages.
            if (language >= 0 && language < StringManager::LANGUAGE_COUNT)
                m_pStringManager->m_nLanguage = language;
            // Must follow the language choice above, since it is given m_nLanguage.
            m_pStringManager->LoadString(m_pStringManager->m_nLanguage);
            for (int i = 0; i < 4; ++i)
                m_pGame->LoadString();
        }
    } else if (m_nStep == STEP_TITLE) {
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlayMusic(kTitleMusic, true, 0.0f);
        m_nBlinkFrame = (m_nBlinkFrame + 1) % kBlinkFrames;
    }
    if (m_nStep != STEP_TITLE)
        return;
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue)
        return;
    // The press is stored before the release is looked for, so a press and its release found in
    // one update make a tap.
    if (const CMouseEventManager::TouchEvent* down = queue->isClicked())
        m_pTouchId = down->pTouch;
    if (m_pTouchId && queue->isUnClicked(m_pTouchId)) {
        m_bTouched = true;
        m_pTouchId = nullptr;
        PlayMenuSound(MENU_SOUND_CONFIRM);
    }
}
