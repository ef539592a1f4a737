/*
 * Draws the in-game status display and turns touches on its controls into game actions. Init
 * fetches the sprites and builds the animated instances; then Update advances clocks and
 * animations, UpdatePadEvent reads touches, and Render draws what the state flags ask for. Other
 * code raises an indicator through a setter, and the drawing method usually counts its frames and
 * lowers the flag again, so hiding an indicator also stops its clock. Coins, lives and button
 * offsets live in the game's settings block. The hint panel and the text-out message share their
 * type, string and text position.
 */
#include "HUD.h"

#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CActor_QTEReactor.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CPellixManager.h"
#include "CPointTracer.h"
#include "CTouchPad.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "PellixSoundManager.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Game sprite ids.
const int kSpriteHint = 1;
const int kSpriteMenu1 = 8;
const int kSpriteQte = 11;
const int kSpriteHud1 = 14;
const int kSpriteHud2 = 15;
const int kSpriteAchievement = 18;
const int kSpriteHelix = 20;

const int kRiddenCompanion = 116;
const int kCartHero = 174;
const int kHeroBalance = 21;

const int kSoundConfirm = 288;
const int kSoundCollectible = 341;
const int kPauseKey = 16;
const int kPlaylistMenu = 18;
// Digit d is sprite frame kDigitBase + d, so 7 is frame 29. The challenge figures use the second
// base in the same way.
const int kDigitBase = 22;
const int kChallengeDigitBase = 94;

// Five hearts have places on the screen; the other entries stay at 0, 0.
const int kHeartX[HUD::HEART_COUNT] = {80, 100, 120, 140, 160, 0, 0, 0, 0, 0};
const int kHeartY[HUD::HEART_COUNT] = {38, 30, 38, 27, 38, 0, 0, 0, 0, 0};

// Settings words as offsets into the settings block (word N is int N - 198).
int wordOffset(int word) { return (word - 198) * 4; }
// These are word numbers, not offsets: wordOffset turns 199 into byte 4 and 240 into byte 168.
const int kWordStage = 199;
const int kWordCoins = 200;
const int kWordLives = 201;
const int kWordButton1X = 240;
const int kWordButton1Y = 241;
const int kWordButton3X = 244;
const int kWordButton3Y = 245;

// The string id each hint type shows, from type 6 to 44 (-1: none).
const int kHintStrings[] = {
    0x101E, 0x102A, 0x1018, 0x102B, 0x102C, 0x102D, 0x1025, 0x1026, 0x1027, 0x102E, // 6-15
    0x102F, 0x1030, 0x1033, 0x1034, 0x1035, 0x102C, 0x103B, 0x103C, 0x1035, 0x103D, // 16-25
    0x1018, 0x100D, 0x1019, 0x1013, 0x1017, 0x1015, 0x100F, 0x1016, 0x1016, 0x1017, // 26-35
    0x1021, 0x1023, 0x103E, 0x1036, -1,     0x1022, 0x1028, 0x1011, 0x1020,         // 36-44
};

// Which title is drawn depends on firstForm, not on m_bHintLongForm, so a tall panel can carry
// either one.
const int kHintTitleShort = 1138;
const int kHintTitleLong = 1139;
const int kAchievementTitle = 0x581C;

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

/// Types 6 to 17 and 21 use the first panel form and title.
bool firstForm(int type) { return inRange(type, 6, 17) || type == 21; }

int clampAlpha(float a)
{
    // The cast drops the fraction before the limits apply: 127.5 becomes 127, 300 becomes 255 and
    // -20 becomes 0.
    int v = static_cast<int>(a);
    if (v < 0)
        return 0;
    return v > 255 ? 255 : v;
}

} // namespace

HUD::HUD()
    : m_pGame(nullptr), m_pHud1(nullptr), m_pHud2(nullptr), m_pHintSprite(nullptr), m_pQteSprite(nullptr),
      m_pMenu1(nullptr), m_pAchievementSprite(nullptr), m_pHelixSprite(nullptr), m_pStringManager(nullptr),
      m_pCoinFlash(nullptr), m_pMusicPanel(nullptr), m_pPadFlashA(nullptr), m_pPadFlashB(nullptr),
      m_pBalanceLeft(nullptr), m_pBalanceRight(nullptr), m_pExtraLife(nullptr), m_pHintPanel(nullptr),
      m_pPopupPanel(nullptr), m_pTracerInstance(nullptr), m_pHearts(), m_pCursorScaleAnim(nullptr),
      m_pTracerManager(nullptr), m_pReactor(nullptr), m_bHintActive(false), m_bHintTextShown(true),
      m_nHintFrame(0), m_nHintDuration(0), m_nHintType(0), m_nHintString(0), m_nHintMaxLines(0),
      m_nHintTextY(0), m_nHintScrollUp(0), m_bHintLongForm(false), m_nHintArgA(0), m_nHintArgB(0),
      m_bTextOutActive(false), m_bTextOutTimed(false), m_nTextOutFrame(0), m_fBounceSpeed(0.0f),
      m_fDropHeight(0.0f), m_bFalling(false), m_bResting(false), m_fBlinkClock(0.0f), m_bOgreActive(false),
      m_bOgreCountdown(false), m_bReadyGoStarted(false), m_nOgreSeconds(0), m_nOgreElapsed(0), m_nOgreScore(0),
      m_nOgreScript(0), m_bScoreActive(false), m_bScoreGain(false), m_nScoreStep(0), m_nScoreAmount(0),
      m_bAchieveActive(false), m_bAchieveOpening(false), m_bAchieveClosing(false), m_nAchievementTextId(0),
      m_nAchievementNumber(0), m_nCountCurrent(0), m_nCountTarget(0), m_nCountReachedFrames(0), m_bHeartStatic(),
      m_nHeartShown(), m_nHeartSource(), m_bCoinFlash(false), m_bCoinCounterVisible(true), m_nCoinCounterFrames(0),
      m_bExtraLife(false), m_bLivesGrow(false), m_nLivesGrowTime(0), m_bLetter(), m_bLettersShown(false),
      m_nLettersFrames(0), m_bGiftShown(false), m_nGiftFrames(0), m_bHeld(), m_pHeldTouch(), m_pKey14Touch(nullptr),
      m_nDevTaps(0), m_nDevTapTime(0), m_bKey22(false), m_bMusicOpening(false), m_bMusicClosing(false),
      m_bMusicOpen(false), m_bIpodPlaying(false), m_nMusicActionTime(0), m_bFadeActive(false), m_nFadeMode(0),
      m_nFadeDuration(0), m_nFadeStart(0), m_NeedleInfo(), m_pBalanceHero(nullptr)
{
    // Regions are in the 480 x 320 screen space in which the HUD is drawn. The four music buttons
    // lie side by side and are tested only while the panel is open.
    m_Region[CONTROL_PAUSE] = zoz::core::rect<int>(0, 0, 49, 49);
    m_Region[CONTROL_MUSIC] = zoz::core::rect<int>(1, 55, 46, 100);
    m_Region[CONTROL_PREVIOUS] = zoz::core::rect<int>(52, 55, 92, 108);
    m_Region[CONTROL_PLAY] = zoz::core::rect<int>(92, 55, 128, 110);
    m_Region[CONTROL_NEXT] = zoz::core::rect<int>(127, 53, 164, 108);
    m_Region[CONTROL_PLAYLIST] = zoz::core::rect<int>(163, 55, 214, 109);
    m_DevKey14Region = zoz::core::rect<int>(150, 0, 330, 70);
    m_DevTapRegion = zoz::core::rect<int>(0, 0, 100, 70);
    m_RunSwitchRegion = zoz::core::rect<int>(0, 0, 0, 0);
    m_HintDismissRegion = zoz::core::rect<int>(300, 0, 480, 130);
    m_NeedleInfo.pivotX = 0.5f;
    m_NeedleInfo.pivotY = 0.849462f;
}

HUD::~HUD()
{
    // The tracer manager was given m_pTracerInstance, so it is deleted before that instance.
    // Pointers that Init never filled are null, and deleting null does nothing.
    delete m_pTracerManager;
    ASpriteInstance* instances[] = {m_pCoinFlash, m_pMusicPanel,  m_pPadFlashA,    m_pPadFlashB,
                                    m_pBalanceLeft, m_pBalanceRight, m_pExtraLife, m_pHintPanel,
                                    m_pPopupPanel, m_pTracerInstance};
    for (ASpriteInstance* instance : instances)
        delete instance;
    for (ASpriteInstance* heart : m_pHearts)
        delete heart;
    delete m_pCursorScaleAnim;
    // This sprite is dropped because SetBlackScreenActive grabbed it. The other sprites come from
    // the game without a grab here and are left alone.
    if (m_pHelixSprite)
        m_pHelixSprite->drop();
}

void HUD::Init()
{
    // Without a game every instance stays null. RenderLifes uses the hearts unchecked; Render
    // protects it, because Hero returns null while m_pGame is null. Run this once for each HUD,
    // since the instances are assigned without freeing earlier ones.
    m_pGame = CGame::GetGame();
    if (!m_pGame)
        return;
    m_pHud1 = m_pGame->GetSprite(kSpriteHud1);
    m_pHud2 = m_pGame->GetSprite(kSpriteHud2);
    m_pHintSprite = m_pGame->GetSprite(kSpriteHint);
    m_pQteSprite = m_pGame->GetSprite(kSpriteQte);
    if (m_pQteSprite)
        m_pQteSprite->NearestImage();
    m_pMenu1 = m_pGame->GetSprite(kSpriteMenu1);
    m_pAchievementSprite = m_pGame->GetSprite(kSpriteAchievement);
    m_pStringManager = m_pGame->m_pStringManager;
    if (m_pStringManager)
        m_pStringManager->LoadFont(1);

    // One row for each instance: the member to fill, then its sprite, first animation, loop count
    // and place. The sprite pointers are copied when the array is built, so the sprites must be
    // fetched above it. A new member also needs an entry in the destructor's list.
    struct Made {
        ASpriteInstance** slot;
        ASprite* sprite;
        int anim;
        int loops;
        int x, y;
    };
    const Made made[] = {
        {&m_pCoinFlash, m_pHud1, 5, 0, 385, 58},         {&m_pMusicPanel, m_pHud1, 22, 0, 0, 88},
        {&m_pPadFlashA, m_pHud1, 19, 0, 417, 185},       {&m_pPadFlashB, m_pHud1, 20, 0, 350, 310},
        {&m_pBalanceLeft, m_pHintSprite, 7, 0xFFFFFF, 158, 100},
        {&m_pBalanceRight, m_pHintSprite, 6, 0xFFFFFF, 158, 100},
        {&m_pExtraLife, m_pHud1, 25, 0, 385, 58},        {&m_pHintPanel, m_pMenu1, 5, 0, 124, 340},
        {&m_pPopupPanel, m_pMenu1, 6, 0, 124, 300},
    };
    for (const Made& m : made) {
        *m.slot = GAME_NEW ASpriteInstance(m.sprite);
        (*m.slot)->SetAnim(m.anim, m.loops);
        (*m.slot)->SetPosition(m.x, m.y);
    }
    m_pTracerInstance = GAME_NEW ASpriteInstance(m_pQteSprite);
    // This needs m_pHintSprite, which was fetched above.
    InitCursorScaleAnim();
    for (int i = 0; i < HEART_COUNT; ++i) {
        m_pHearts[i] = GAME_NEW ASpriteInstance(m_pHud1);
        m_pHearts[i]->SetPosition(kHeartX[i], kHeartY[i]);
        m_bHeartStatic[i] = true;
    }

    // The music panel needs the platform music player of firmware 3 and later.
    const char* firmware = m_pGame->m_pDevice ? m_pGame->m_pDevice->GetFirmware() : nullptr;
    if (firmware && firmware[0] >= '0' && firmware[0] <= '9' && firmware[0] - '0' >= 3)
        m_pGame->m_bMusicButtons = 1;
}

void HUD::Reset()
{
    // Clears the collected letters and ends a running challenge. Hints, fades, hearts and the coin
    // counter keep their state.
    for (bool& letter : m_bLetter)
        letter = false;
    m_bOgreActive = false;
    m_nOgreSeconds = 0;
    m_nOgreScore = 0;
    m_bOgreCountdown = false;
    if (CGamePlay* play = Play())
        play->m_bChallengeRunning = 0;
}

// ---------------------------------------------------------------------------
// Access to the game.

CActor_Hero* HUD::Hero() const
{
    // A missing link anywhere in the chain gives null. Update and Render both stop on that, so the
    // HUD stays still and undrawn until a hero exists.
    if (!m_pGame || !m_pGame->m_pAIManager || !m_pGame->m_pAIManager->m_pActorsManager)
        return nullptr;
    return m_pGame->m_pAIManager->m_pActorsManager->GetHero();
}

CGamePlay* HUD::Play() const { return m_pGame ? m_pGame->m_pGamePlay : nullptr; }

bool HUD::CinematicRuns() const
{
    return m_pGame && m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_pCinematicManager
        && m_pGame->m_pAIManager->m_pCinematicManager->IsCinematicRun();
}

int HUD::IrisState() const
{
    return m_pGame && m_pGame->m_pBlackScreen ? m_pGame->m_pBlackScreen->GetBackState() : 0;
}

bool HUD::Asian() const { return m_pStringManager && m_pStringManager->IsAsianLanguage(); }

int HUD::Setting(int word) const { return m_pGame ? GetSettingInt(m_pGame->m_Setting, wordOffset(word)) : 0; }

void HUD::SetSetting(int word, int value)
{
    if (m_pGame)
        SetSettingInt(m_pGame->m_Setting, wordOffset(word), value);
}

int HUD::StageGifts() const
{
    // The gifts collected on the current stage, kept in the fourth int of its
    // taken record (the settings byte only says whether all were found).
    const int stage = Setting(kWordStage);
    // The stage number comes from the settings, so it is range checked before use. The record has
    // five ints and is allocated during the splash steps; until then the count is 0.
    if (!m_pGame || stage < 0 || stage >= CGame::STAGE_COUNT || !m_pGame->m_pStageResults[stage])
        return 0;
    return m_pGame->m_pStageResults[stage][3];
}

bool HUD::ThirtyMsMode() const
{
    // The drawing methods choose their step per frame by this, so that an effect lasts about
    // equally long at either frame rate.
    return m_pGame && m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_nAIFPSMode != 0;
}

void HUD::DrawFrame(ASprite* sprite, int frame, int x, int y, int alpha, int scaleX, int scaleY, EXT_DRAW_INFO* info)
{
    if (!sprite)
        return;
    // A frame is painted module by module at the same origin. Scale 100 is full size, and info,
    // when given, carries the rotation.
    const int modules = sprite->GetFModuleCount(frame);
    for (int m = 0; m < modules; ++m)
        sprite->PaintFModule(frame, m, x, y, 0, 0, 0, alpha, 0, scaleX, scaleY, info);
}

void HUD::DrawDigit(int digit, int x, int y, int alpha, int scale)
{
    // digit must be 0 to 9, as anything else picks an unrelated frame. Callers split larger
    // numbers themselves.
    DrawFrame(m_pHud1, kDigitBase + digit, x, y, alpha, scale, scale);
}

void HUD::PlaySound(int id)
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlaySound(id, false, 0.0f);
}

void HUD::FadeOutMusic(float seconds)
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->FadeOutMusic(seconds);
}

void HUD::MusicPlayerPrevious()
{
    if (PellixSoundManager* player = PellixSoundManager::GetInstance())
        player->Ipod_Previous();
}

void HUD::MusicPlayerNext()
{
    if (PellixSoundManager* player = PellixSoundManager::GetInstance())
        player->Ipod_Next();
}

void HUD::MusicPlayerSetRepeatAll()
{
    if (PellixSoundManager* player = PellixSoundManager::GetInstance())
        player->SetRepeatModeToAll();
}

bool HUD::MusicPlayerPlaying() const
{
    PellixSoundManager* player = PellixSoundManager::GetInstance();
    return player && player->Ipod_IsPlaying();
}

void HUD::MusicPlayerPlay()
{
    if (PellixSoundManager* player = PellixSoundManager::GetInstance())
        player->Ipod_Play();
}

void HUD::MusicPlayerPause()
{
    if (PellixSoundManager* player = PellixSoundManager::GetInstance())
        player->Ipod_Pause();
}

// ---------------------------------------------------------------------------
// Indicators raised by the level.

int HUD::HintString(int type)
{
    if (type < 6 || type > 44)
        return -1;
    // The table starts at type 6, so type 31 reads entry 25, which is 0x1015. Type 40 lies inside
    // the range but its entry is -1, so callers have to test the result.
    return kHintStrings[type - 6];
}

int HUD::MeasureHint(int)
{
    if (!m_pStringManager)
        return 0;
    // Lays the text out at x 600, beyond the 480-wide screen, just to get its line count. The font
    // (4) and width (160) must match those in RenderHintAnim, or the count will not fit the drawn
    // text. The parameter is ignored.
    return m_pStringManager->DrawPage(4, m_pStringManager->GetString(m_nHintString), 600, 86, 0, 10, -1, 4, 160,
                                      -1, false, false, true);
}

void HUD::SetTextOutActive(bool timed, int type, int a, int b, int frames)
{
    m_nHintDuration = frames;
    // This type takes down a text-out message only; a hint panel that is open stays.
    if (type == HINT_TYPE_NONE) {
        m_bTextOutActive = false;
        return;
    }
    const int id = HintString(type);
    if (id < 0) {
        m_nHintString = -1;
        return;
    }
    // From this type on, the text appears as a message without a panel. It either stands for a
    // fixed time (timed) or falls in and bounces. The arguments a, b and frames belong to the
    // panel form.
    if (type >= HINT_TYPE_FIRST_TEXTOUT) {
        m_nHintString = id;
        m_nHintType = type;
        m_bTextOutActive = true;
        m_bTextOutTimed = timed;
        m_nTextOutFrame = 0;
        // The message starts 100 above the top of the screen. This speed is replaced at the first
        // landing, before RenderTextOut reads it.
        m_fBounceSpeed = 100000.0f;
        m_fDropHeight = -100.0f;
        m_bFalling = true;
        m_fBlinkClock = 0.0f;
        m_bResting = false;
        m_nHintTextY = 58;
        return;
    }
    m_nHintString = id;
    m_nHintType = type;
    m_nHintArgA = a;
    m_nHintArgB = b;
    m_bHintActive = true;
    // The text waits until the panel's opening animation is over.
    m_bHintTextShown = false;
    m_nHintFrame = 0;
    // MeasureHint reads m_nHintString, so the string has to be set before this call.
    const int lines = MeasureHint(0);
    m_nHintMaxLines = lines;
    m_nHintTextY = 88;
    m_nHintScrollUp = 1;
    m_bHintLongForm = true;
    if (!m_pHintPanel)
        return;
    // Up to three lines take the short panel and more take the tall one, with separate animations
    // for the two forms; type 31 is short at any length. m_bHintLongForm later decides the height
    // of the text box and the default duration.
    if (firstForm(type)) {
        if (lines > 3) {
            m_pHintPanel->SetAnim(5, 0);
        } else {
            m_pHintPanel->SetAnim(23, 0);
            m_bHintLongForm = false;
        }
    } else if (lines <= 3 || type == 31) {
        m_pHintPanel->SetAnim(25, 0);
        m_bHintLongForm = false;
    } else {
        m_pHintPanel->SetAnim(21, 0);
    }
}

void HUD::EndHint()
{
    // The panel's state is cleared before the chained hint is raised at the end; done afterwards,
    // the clearing could wipe out the hint just started. Resetting m_nHintFrame matters to the
    // achievement dialog too, which counts with the same field.
    m_bHintActive = false;
    if (m_pHintPanel)
        m_pHintPanel->SetAnim(5, 0);
    m_nHintFrame = 0;
    CGameObjectManager* objects = m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager
                                                                   : nullptr;
    if (m_nHintType == HINT_TYPE_FIRST_PANEL && objects)
        objects->m_bHintAcknowledged = 1;
    if (m_nHintType == HINT_TYPE_CHAINED)
        SetTextOutActive(true, HINT_TYPE_AFTER_CHAINED, -1, -1, 0);
}

void HUD::StopRenderHintAnim() { EndHint(); }

void HUD::SetOgreGameActive(int script)
{
    // Starts the challenge in its waiting phase. Time gathers in m_nOgreElapsed, but the seconds
    // do not run until RenderOgreGame has seen the ready-go finish. The script is kept so that a
    // lost challenge can restart itself with it.
    m_bOgreActive = true;
    m_nOgreSeconds = 100;
    m_nOgreScore = 0;
    m_nOgreScript = script;
    m_bOgreCountdown = false;
    m_bReadyGoStarted = false;
    m_nOgreElapsed = 0;
}

void HUD::PlayGetOrLostScore(int amount, bool gain)
{
    m_bScoreActive = true;
    m_bScoreGain = gain;
    m_nScoreAmount = amount;
    // The step counts down from 0 to -35 and serves as both the offset and the fade.
    m_nScoreStep = 0;
}

void HUD::SetShowAchievementDialog(int textId, int number)
{
    m_bAchieveActive = true;
    m_bAchieveOpening = true;
    m_nAchievementTextId = textId;
    m_nAchievementNumber = number;
}

void HUD::SetScaleCountActive(int target)
{
    CGameObjectManager* objects = m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager
                                                                   : nullptr;
    m_nCountCurrent = 0;
    // A target of -1 switches the counter off; any other value starts it again from zero.
    if (target == -1) {
        m_nCountTarget = 0;
        if (objects)
            objects->m_bCounterActive = 0;
        return;
    }
    m_nCountTarget = target;
    if (objects)
        objects->m_bCounterActive = 1;
    m_nCountReachedFrames = 0;
}

void HUD::CheckGiftEat(int a, int b, int c)
{
    // m_nHintArgA holds the number of gifts needed, left by the hint raised before. With too few
    // gifts the player gets another hint carrying the same two numbers; otherwise the
    // acknowledgement is cleared and the scene a, b, c is loaded.
    if (StageGifts() < m_nHintArgA) {
        SetTextOutActive(true, HINT_TYPE_GIFT_MISSING, m_nHintArgA, m_nHintArgB, 0);
        return;
    }
    CGameObjectManager* objects = m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager
                                                                   : nullptr;
    if (!objects)
        return;
    objects->m_bHintAcknowledged = 0;
    if (objects->m_pApplication)
        objects->m_pApplication->METHOD_LOADSCENE(a, b, c);
}

void HUD::SetBonusActive(bool on) { m_bCoinFlash = on; }

void HUD::SetLetterActive(bool on)
{
    m_bLettersShown = on;
    m_nLettersFrames = 0;
}

void HUD::SetBonusGiftActive(bool on)
{
    m_bGiftShown = on;
    m_nGiftFrames = 0;
}

// ---------------------------------------------------------------------------
// Per-frame update.

void HUD::Update()
{
    CActor_Hero* hero = Hero();
    if (!hero)
        return;

    if (hero->state == kHeroBalance || hero->flyBalanceMode) {
        // Kept from the last balancing frame; leaving the balance does not clear it here.
        m_pBalanceHero = hero;
        // The needle turns by the swing against its target: 45 degrees at the target.
        const int range = std::abs(hero->balanceTarget);
        // A target of 8192 with a value of 4096 gives 22 degrees, the fraction being dropped. A
        // target of zero gives 0 instead of a division by zero.
        int angle = range ? static_cast<int>(static_cast<float>(hero->balanceValue) / range * 45.0f) : 0;
        m_NeedleInfo.angle = hero->balanceForward ? angle : -angle;
        if (m_pBalanceLeft)
            m_pBalanceLeft->Update();
        if (m_pBalanceRight)
            m_pBalanceRight->Update();
        // The request stays up for one pass of the animation and is lowered when it wraps.
        if (hero->cursorAnimRequest && m_pCursorScaleAnim) {
            m_pCursorScaleAnim->Update();
            if (m_pCursorScaleAnim->m_bWrapped)
                hero->cursorAnimRequest = false;
        }
    }

    if (m_bCoinFlash && m_pCoinFlash) {
        m_pCoinFlash->Update();
        if (m_pCoinFlash->IsAnimOver()) {
            // Rewinding here lets the next SetBonusActive play the flash from its start.
            m_pCoinFlash->SetAnim(5, 0);
            m_bCoinFlash = false;
        }
    }

    if (m_pGame->m_bMusicButtons && (m_bMusicOpening || m_bMusicClosing) && m_pMusicPanel) {
        m_pMusicPanel->Update();
        // Animation 22 opens the panel and 23 closes it, so each end loads the one needed next.
        // m_bMusicOpen flips only now, which keeps the panel's buttons dead until it is fully
        // open. The playing state is read again because music may have started or stopped
        // meanwhile.
        if (m_pMusicPanel->IsAnimOver()) {
            if (m_bMusicOpening) {
                m_pMusicPanel->SetAnim(23, 0);
                m_bMusicOpening = false;
            } else {
                m_pMusicPanel->SetAnim(22, 0);
                m_bMusicClosing = false;
            }
            m_bMusicOpen = !m_bMusicOpen;
            m_bIpodPlaying = MusicPlayerPlaying();
        }
    }

    // The counter is hidden on the 70th update after it was shown.
    if (m_bCoinCounterVisible && ++m_nCoinCounterFrames > 69) {
        m_bCoinCounterVisible = false;
        m_nCoinCounterFrames = 0;
    }

    if (m_pPadFlashA)
        m_pPadFlashA->Update();
    if (m_pPadFlashB)
        m_pPadFlashB->Update();

    if (m_bOgreActive)
        UpdateOgreGame();
}

void HUD::UpdateOgreGame()
{
    CGamePlay* play = Play();
    // A paused level adds no time, so the challenge clock stands still with it.
    if (!play || play->m_bLevelPause)
        return;
    // Time is added in the waiting phase too, because RenderOgreGame uses it to decide when to
    // start the ready-go.
    m_nOgreElapsed += play->m_nFrameTime;
    if (!m_bOgreCountdown)
        return;
    // The display runs from 99 to 0 and the round ends when 100000 ms have passed, as 99 - 100 is
    // the first negative result.
    m_nOgreSeconds = 99 - m_nOgreElapsed / 1000;
    if (m_nOgreSeconds >= 0)
        return;
    m_nOgreSeconds = 0;
    // The score is judged when the time is up, not at the moment the target is reached.
    if (m_nOgreScore >= CHALLENGE_TARGET) {
        m_bOgreActive = false;
        play->m_bChallengeRunning = 0;
        CGameObjectManager* objects = m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
        if (objects && objects->m_pApplication)
            objects->m_pApplication->METHOD_EXECUTESCRIPT(m_nOgreScript);
        // The won challenge wakes the hero: his dizzy stars go.
        if (CActor_Hero* hero = Hero())
            if (hero->dizzyNode)
                hero->dizzyNode->setVisible(false);
        return;
    }
    // A lost round starts over with a zero score and a new wait. While the failure message is up,
    // Render does not call RenderOgreGame, so the next ready-go cannot begin before the message
    // has gone.
    SetOgreGameActive(m_nOgreScript);
    SetTextOutActive(false, HINT_TYPE_CHALLENGE_FAILED, -1, -1, 0);
    play->m_bChallengeRunning = 0;
}

// ---------------------------------------------------------------------------
// Touches.

void HUD::UpdatePadEvent()
{
    if (!m_pGame)
        return;
    CMouseEventManager* touches = m_pGame->m_pMouseEventManager;
    CGamePlay* play = Play();
    CGameObjectManager* objects = m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
    const int iris = m_pGame->m_pBlackScreen ? m_pGame->m_pBlackScreen->m_nState : 0;
    // A moving iris blocks all touch reading. The wider irisRunning below merely stops the pause
    // and music lifts from taking effect.
    const bool irisTransition = IrisState() == 1 && (iris == 2 || iris == 3);
    if (!touches)
        return;
    const bool irisRunning = IrisState() == 1;
    // The host hands a touch out again only long after its finger lifted:
    // a held touch that goes down again lost that lift (the finger lifted
    // while the online interface had the touches), and now names a new
    // finger. What it held is let go, drawn up, asking for nothing.
    for (int c = 0; c < CONTROL_COUNT; ++c)
        if (m_bHeld[c] && touches->isClicked(m_pHeldTouch[c]))
            m_bHeld[c] = false;
    // Key 14 is held down for as long as its finger stays, so each way of losing that finger has
    // to send the key up, or the pad would keep it pressed.
    auto releaseKey14 = [&](bool lifted) {
        if (!m_pKey14Touch || !lifted)
            return;
        if (m_pGame->m_pPad)
            m_pGame->m_pPad->KeyClick(14, false);
        m_pKey14Touch = nullptr;
    };
    releaseKey14(m_pKey14Touch && touches->isClicked(m_pKey14Touch));
    // Every held control whose finger lifted and that did not act on the
    // lift is let go, drawn up: on a frame that reads no touches (a
    // cinematic, the iris, a load, a pause), where the finger went with the
    // controls, and on one whose lift the control does not read (a panel
    // button of a panel that has closed, or a second one released in the
    // frame the first acts). The touch it kept is never read again, so the
    // next lift of that touch, on a later finger, asks for nothing.
    auto letGoLifted = [&] {
        for (int c = 0; c < CONTROL_COUNT; ++c)
            if (m_bHeld[c] && touches->isUnClicked(m_pHeldTouch[c]))
                m_bHeld[c] = false;
        releaseKey14(touches->isUnClicked(m_pKey14Touch));
    };
    // Even when touches are ignored, lifted fingers have to be let go, or a control would stay
    // drawn as pressed and key 14 would stay down.
    if (CinematicRuns() || (play && play->m_bLevelPause) || (objects && objects->m_nLoading) || irisTransition) {
        letGoLifted();
        return;
    }
    const unsigned now = zoz::os::Timer::getRealTime();

    if (const CMouseEventManager::TouchEvent* e = touches->isRegionClicked(&m_Region[CONTROL_PAUSE])) {
        if (m_pGame->m_pTouchPad)
            m_pGame->m_pTouchPad->Touch(kPauseKey);
        // The touch itself is remembered, so the later lift is matched to the finger that pressed,
        // wherever it has moved since.
        m_pHeldTouch[CONTROL_PAUSE] = e->pTouch;
        m_bHeld[CONTROL_PAUSE] = true;
    }
    if (m_pGame->m_bMusicButtons) {
        // The panel button does not react while the panel slides, so a slide cannot be reversed
        // halfway.
        if (!m_bMusicOpening && !m_bMusicClosing)
            if (const CMouseEventManager::TouchEvent* e = touches->isRegionClicked(&m_Region[CONTROL_MUSIC])) {
                m_pHeldTouch[CONTROL_MUSIC] = e->pTouch;
                m_bHeld[CONTROL_MUSIC] = true;
            }
        if (m_bMusicOpen)
            for (int c = CONTROL_PREVIOUS; c <= CONTROL_PLAYLIST; ++c)
                if (const CMouseEventManager::TouchEvent* e = touches->isRegionClicked(&m_Region[c])) {
                    m_pHeldTouch[c] = e->pTouch;
                    m_bHeld[c] = true;
                }
    }
    if (m_pGame->m_bCheatOpened && touches->isRegionClicked(&m_DevTapRegion)) {
        // A gap of more than a second starts the count again. The sixth quick tap toggles key 22,
        // and so does each further quick tap, since the count is not reset. Unsigned subtraction
        // keeps the gap right if the timer wraps.
        if (now - m_nDevTapTime > 1000)
            m_nDevTaps = 1;
        else
            ++m_nDevTaps;
        if (m_nDevTaps > 5) {
            m_bKey22 = !m_bKey22;
            if (m_pGame->m_pPad)
                m_pGame->m_pPad->KeyClick(22, m_bKey22);
        }
        m_nDevTapTime = now;
    }

    // The pause finger's lift asks for the pause with the iris still and no
    // key message up.
    if (m_bHeld[CONTROL_PAUSE] && touches->isUnClicked(m_pHeldTouch[CONTROL_PAUSE])) {
        // A refused lift still lets the button go at the end, so it cannot act later.
        const bool keyTextOut = m_bTextOutActive && m_nHintType == HINT_TYPE_KEY;
        if (!CinematicRuns() && !irisRunning && !keyTextOut && m_pGame->m_pTouchPad)
            m_pGame->m_pTouchPad->UnTouch(kPauseKey);
        m_bHeld[CONTROL_PAUSE] = false;
    }

    if (m_pGame->m_bMusicButtons) {
        if (m_bHeld[CONTROL_MUSIC] && touches->isUnClicked(m_pHeldTouch[CONTROL_MUSIC])) {
            if (!CinematicRuns() && !irisRunning) {
                // This only starts the slide; Update flips m_bMusicOpen when the animation is
                // over.
                if (m_bMusicOpen)
                    m_bMusicClosing = true;
                else
                    m_bMusicOpening = true;
                PlaySound(kSoundConfirm);
            }
            m_bHeld[CONTROL_MUSIC] = false;
        }
        if (m_bMusicOpen) {
            // For 300 ms after an action the panel's buttons are forced up, so a press made in
            // that time is lost. With an action at 1000, a press at 1200 does nothing, even if it
            // is lifted later.
            if (now - m_nMusicActionTime <= 300) {
                for (int c = CONTROL_PREVIOUS; c <= CONTROL_PLAYLIST; ++c)
                    m_bHeld[c] = false;
            } else {
                for (int c = CONTROL_PREVIOUS; c <= CONTROL_PLAYLIST; ++c) {
                    if (!m_bHeld[c] || !touches->isUnClicked(m_pHeldTouch[c]))
                        continue;
                    switch (c) {
                    case CONTROL_PREVIOUS:
                        MusicPlayerPrevious();
                        m_bIpodPlaying = MusicPlayerPlaying();
                        PlaySound(kSoundConfirm);
                        m_nMusicActionTime = now;
                        break;
                    case CONTROL_NEXT:
                        MusicPlayerSetRepeatAll();
                        MusicPlayerNext();
                        m_bIpodPlaying = MusicPlayerPlaying();
                        PlaySound(kSoundConfirm);
                        m_nMusicActionTime = now;
                        break;
                    case CONTROL_PLAY:
                        if (MusicPlayerPlaying())
                            MusicPlayerPause();
                        else
                            MusicPlayerPlay();
                        PlaySound(kSoundConfirm);
                        // The flag is flipped instead of being asked for again; Update reads the
                        // real state when the panel next finishes a slide.
                        m_bIpodPlaying = !m_bIpodPlaying;
                        m_nMusicActionTime = now;
                        break;
                    case CONTROL_PLAYLIST:
                        // The menu opens only if none is up, and the game is paused behind it. The
                        // panel closes either way.
                        if (play && !play->m_pMenu) {
                            play->EnterGameMenu(kPlaylistMenu, 0);
                            play->Pause();
                        }
                        PlaySound(kSoundConfirm);
                        m_bMusicClosing = true;
                        break;
                    }
                    m_bHeld[c] = false;
                    // This break leaves the loop, not the switch, so at most one panel button acts
                    // in a frame.
                    break;
                }
            }
        }
    }

    if (m_pGame->m_bCheatOpened)
        if (const CMouseEventManager::TouchEvent* e = touches->isRegionClicked(&m_DevKey14Region)) {
            if (m_pGame->m_pPad)
                m_pGame->m_pPad->KeyClick(14, true);
            // Kept so that releaseKey14 can send the key up when this finger lifts.
            m_pKey14Touch = e->pTouch;
        }

    if (touches->isRegionClicked(&m_RunSwitchRegion))
        if (CActor_Hero* hero = Hero())
            hero->padFlag = !hero->padFlag;

    // The panel can be dismissed once its text is showing; a tap during the opening animation is
    // ignored.
    if (m_bHintActive && m_bHintTextShown && touches->isRegionClicked(&m_HintDismissRegion))
        EndHint();

    // This has to come last. Earlier, it would clear m_bHeld for a lifted finger before the code
    // above could act on that lift.
    letGoLifted();
}

// ---------------------------------------------------------------------------
// Drawing.

void HUD::Render()
{
    CActor_Hero* hero = Hero();
    if (!hero || !m_pGame)
        return;

    // Drawing order is layering order from here on. A key message hides the rest of the HUD,
    // including on the frame in which RenderTextOut ends it.
    if (m_bTextOutActive) {
        RenderTextOut();
        if (m_nHintType == HINT_TYPE_KEY)
            return;
    }

    const bool music = m_pGame->m_bMusicButtons != 0;
    if (music) {
        if (m_bMusicOpening || m_bMusicClosing) {
            if (m_pMusicPanel)
                m_pMusicPanel->Draw(nullptr);
        } else if (m_bMusicOpen) {
            // Each button has a pressed picture for playing and for paused music. If several are
            // held, the first match in this order is shown.
            int frame = m_bIpodPlaying ? 104 : 88;
            if (m_bHeld[CONTROL_PREVIOUS])
                frame = m_bIpodPlaying ? 141 : 92;
            else if (m_bHeld[CONTROL_NEXT])
                frame = m_bIpodPlaying ? 140 : 90;
            else if (m_bHeld[CONTROL_PLAY])
                frame = m_bIpodPlaying ? 105 : 91;
            else if (m_bHeld[CONTROL_PLAYLIST])
                frame = m_bIpodPlaying ? 139 : 89;
            DrawFrame(m_pHud1, frame, 0, 88);
        }
    }

    // The portrait depends on who the hero currently is, and has a second version for the layout
    // with the music button.
    int portrait;
    if (hero->m_nType == kRiddenCompanion)
        portrait = music ? 85 : 149;
    else if (hero->m_nType == kCartHero)
        portrait = music ? 120 : 151;
    else
        portrait = music ? 8 : 146;
    DrawFrame(m_pHud1, portrait, 10, 88);

    // RenderBonus also exchanges coins for lives, so that exchange waits until the counter is
    // visible and no challenge is running.
    if (m_bCoinCounterVisible && !m_bOgreActive)
        RenderBonus();
    RenderLifes();
    if (m_bCoinFlash && m_pCoinFlash)
        m_pCoinFlash->Draw(nullptr);
    if (m_bLettersShown)
        RenderLetter();
    CGameObjectManager* objects = m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
    if (objects && objects->m_bCounterActive)
        RenderScaleCount();

    DrawFrame(m_pHud1, m_bHeld[CONTROL_PAUSE] ? 47 : 46, 10, 15);
    if (music)
        DrawFrame(m_pHud1, m_bHeld[CONTROL_MUSIC] ? 87 : 86, 10, 88);

    if (hero->cursorEnabled && (hero->state == kHeroBalance || hero->flyBalanceMode) && !hero->cursorSuppressed)
        RenderCursor();
    DrawFlyTarget();
    if (m_bFadeActive)
        RenderBlackScreen();

    CGamePlay* play = Play();
    if (CGamePad* pad = play ? play->m_pGamePad : nullptr) {
        if (pad->m_bButton3EnableLast && m_pPadFlashA) {
            // The settings hold how far the player has moved the button, so the flash follows it
            // from its standard place.
            m_pPadFlashA->SetPosition(417 + Setting(kWordButton3X), 185 + Setting(kWordButton3Y));
            m_pPadFlashA->Draw(nullptr);
        }
        if (pad->m_bButton1Hint && m_pPadFlashB) {
            m_pPadFlashB->SetPosition(350 + Setting(kWordButton1X), 310 + Setting(kWordButton1Y));
            m_pPadFlashB->Draw(nullptr);
            // The request covers one frame; whoever wants the flash to stay has to raise it again
            // each frame.
            pad->m_bButton1Hint = 0;
        }
    }

    if (m_bOgreActive && !m_bTextOutActive)
        RenderOgreGame();
    if (m_bScoreActive)
        RenderGetOrLostScore();
    // One of these is drawn at a time, with the hint first and the achievement last. The ones that
    // wait do not count frames, so they keep their full time on screen.
    if (m_bHintActive)
        RenderHintAnim();
    else if (m_bGiftShown)
        RenderGiftIndicator();
    else
        RenderAchieveAnim();

    if (m_bExtraLife && m_pExtraLife) {
        m_pExtraLife->Draw(nullptr);
        // Updating after drawing lets the first picture of the animation be seen.
        m_pExtraLife->Update();
        if (m_pExtraLife->IsAnimOver())
            m_bExtraLife = false;
    }
}

void HUD::RenderHintAnim()
{
    const int iris = IrisState();
    // A closing or opening screen drops the hint without EndHint, so nothing is acknowledged and
    // no chained hint follows.
    if (iris == 1 || iris == 2) {
        m_bHintActive = false;
        m_bTextOutActive = false;
        return;
    }
    if (!m_bHintTextShown && m_pHintPanel) {
        m_pHintPanel->Update();
        if (m_pHintPanel->IsAnimOver())
            m_bHintTextShown = true;
    }
    if (m_pHintPanel)
        m_pHintPanel->Draw(nullptr);

    if (m_bHintTextShown && m_pStringManager) {
        const bool first = firstForm(m_nHintType);
        m_pStringManager->DrawString(0, first ? kHintTitleShort : kHintTitleLong, 370, 24, 1, false, -1, 255, 0,
                                     100, 100, false, false, 0);
        const int savedSpacing = m_pStringManager->GetFontLineSpace(4);
        // The fonts are shared with other screens, so the line spacing is changed for this text
        // and put back below.
        m_pStringManager->SetFontLineSpace(4, Asian() ? 6 : 8);
        const int textX = (m_nHintType == HINT_TYPE_FIRST_PANEL && Asian()) ? 304 : 310;

        const int lines = MeasureHint(0);
        // If the text needs more lines than before, the layout restarts from the top with the new
        // count.
        if (lines > m_nHintMaxLines) {
            m_nHintMaxLines = lines;
            m_nHintTextY = 88;
            m_nHintScrollUp = 1;
        }
        ASprite* font = m_pStringManager->GetFont(4);
        const int charHeight = font ? font->GetModuleHeight(0) & 0xFF : 0;
        // With a spacing of 8, characters 12 high and 5 lines, the height is 100. In the tall box
        // of 120 that fits, and the text is centred at y = 88 + 10 = 98.
        const int height = (m_pStringManager->GetFontLineSpace(4) + charHeight) * m_nHintMaxLines;
        const int box = m_bHintLongForm ? 120 : 66;
        wchar_t* text = m_pStringManager->GetString(m_nHintString);
        zoz::video::IVideoDriver* driver = ASprite::GetVideoDriver();
        if (height <= box) {
            m_nHintTextY = 88 - (height - box) / 2;
            m_pStringManager->DrawPage(4, text, textX, m_nHintTextY, 0, 10, -1, 4, 160, -1, false, true, true);
        } else {
            if (driver)
                driver->setScissor(zoz::core::rect<zoz::s32>(textX, 65, textX + 160, m_bHintLongForm ? 185 : 131));
            m_pStringManager->DrawPage(4, text, textX, m_nHintTextY, 0, 10, -1, 4, 160, -1, false, true, true);
            // After a short pause the text drifts one pixel a frame and turns round at each end.
            // With a height of 160 in a box of 120 it moves up until y is below 40, then down
            // until y is above 96.
            if (m_nHintFrame > 20) {
                if (m_nHintScrollUp) {
                    if (--m_nHintTextY < 80 - (height - box))
                        m_nHintScrollUp = 0;
                } else if (++m_nHintTextY > 96) {
                    m_nHintScrollUp = 1;
                }
            }
            if (driver) {
                const int scale = m_pGame ? m_pGame->GetGameScale() : 1;
                // The full screen is restored, or everything drawn after the hint would be clipped
                // to the text box.
                driver->setScissor(zoz::core::rect<zoz::s32>(0, 0, 480 * scale, 320 * scale));
            }
        }
        m_pStringManager->SetFontLineSpace(4, savedSpacing);
    }

    // A duration of 0 asks for the default, which depends on the panel's size. With 60, the hint
    // ends on its 62nd drawn frame.
    if (m_nHintDuration == 0)
        m_nHintDuration = m_bHintLongForm ? 80 : 60;
    if (m_nHintFrame++ > m_nHintDuration)
        EndHint();
}

void HUD::RenderTextOut()
{
    // Time is counted in fixed steps per drawn frame, not measured. A timed message of 6000 ms
    // therefore lasts about 150 frames in one mode and 90 in the other.
    const float step = ThirtyMsMode() ? 40.0f : 66.6667f;
    ++m_nTextOutFrame;
    const float t = m_nTextOutFrame * step;

    if (m_bTextOutTimed) {
        if (t >= 6000.0f) {
            m_bTextOutActive = false;
            m_nTextOutFrame = 0;
            return;
        }
        DrawFrame(m_pHintSprite, 24, 258, 120, 255, 100, 140);
        if (!m_pStringManager)
            return;
        const int saved = m_pStringManager->GetFontLineSpace(9);
        m_pStringManager->SetFontLineSpace(9, Asian() ? 6 : 8);
        wchar_t* text = m_pStringManager->GetString(m_nHintString);
        // This first call lays the text out beyond the screen to count its lines; up to three fit
        // without clipping.
        const int lines = m_pStringManager->DrawPage(9, text, 600, 86, 0, 10, -1, 4, 165, -1, false, false, true);
        if (lines <= 3) {
            m_pStringManager->DrawPage(9, text, 298, 58, 0, 10, -1, 4, 165, -1, false, true, true);
        } else {
            zoz::video::IVideoDriver* driver = ASprite::GetVideoDriver();
            if (driver)
                driver->setScissor(zoz::core::rect<zoz::s32>(298, 38, 463, 118));
            m_pStringManager->DrawPage(9, text, 298, m_nHintTextY, 0, 10, -1, 4, 165, -1, false, true, true);
            // After two seconds a long text moves up one pixel a frame and stops at y = 20, so its
            // end comes into view once.
            if (t > 2000.0f && m_nHintTextY > 20)
                --m_nHintTextY;
            if (driver) {
                const int scale = m_pGame ? m_pGame->GetGameScale() : 1;
                driver->setScissor(zoz::core::rect<zoz::s32>(0, 0, 480 * scale, 320 * scale));
            }
        }
        m_pStringManager->SetFontLineSpace(9, saved);
        return;
    }

    float y = 170.0f;
    if (m_bFalling) {
        // Free fall with an acceleration of 0.004 from m_fDropHeight. In 40 ms steps from -100,
        // frame 9 reaches 159.2, and frame 10 would reach 220, so it lands at 170.
        y = m_fDropHeight + 0.002f * t * t;
        if (y > 170.0f) {
            y = 170.0f;
            m_fDropHeight = 170.0f;
            // The bounce keeps 60 percent of the landing speed: after 400 ms of fall that is 0.004
            // * 400 * 0.6 = 0.96. The frame count restarts because each phase measures its own
            // time.
            m_fBounceSpeed = 0.004f * t * 0.6f;
            m_nTextOutFrame = 0;
            m_bFalling = false;
        }
    } else if (!m_bResting) {
        const float v = m_fBounceSpeed - 0.004f * t;
        // Height follows from the change in speed squared, 0.008 being twice the acceleration.
        // Starting at 0.96, the message peaks near y = 55 after 240 ms.
        y = 170.0f + (m_fBounceSpeed * m_fBounceSpeed - v * v) / -0.008f;
        if (v < 0.0f) {
            // Once it turns downwards, a bounce lower than 10 settles the message; a higher one
            // begins a new fall from where it is.
            if (std::abs(y - 170.0f) < 10.0f) {
                m_nTextOutFrame = 0;
                m_bResting = true;
                y = 170.0f;
            } else {
                m_fDropHeight = y;
                m_nTextOutFrame = 0;
                m_bFalling = true;
            }
        }
    } else {
        // At rest the text shows for the first half of each second and is hidden for the other
        // half by the return below. It is removed after 40 frames.
        m_fBlinkClock += step;
        if (m_fBlinkClock > 1000.0f)
            m_fBlinkClock = 0.0f;
        if (m_nTextOutFrame > 40) {
            m_bTextOutActive = false;
            m_nTextOutFrame = 0;
            return;
        }
        if (m_fBlinkClock >= 500.0f)
            return;
    }
    if (m_pStringManager)
        m_pStringManager->DrawPage(m_nHintType == HINT_TYPE_CHALLENGE_FAILED ? 9 : 11, m_nHintString, 240,
                                   static_cast<int>(y), 1, 450, -1, false, true);
}

void HUD::RenderOgreGame()
{
    CGamePlay* play = Play();
    // The start of the challenge is driven from here: after six seconds the ready-go is started
    // once, and when it has finished the elapsed time is reset, so that the countdown begins with
    // its full length.
    if (!m_bOgreCountdown && play) {
        if (!m_bReadyGoStarted && m_nOgreElapsed > 5999) {
            play->StartReadyGO();
            m_bReadyGoStarted = true;
        }
        if (m_bReadyGoStarted && play->m_bReadyGoFinished) {
            m_nOgreElapsed = 0;
            play->m_bChallengeRunning = 1;
            m_bOgreCountdown = true;
        }
    }
    DrawFrame(m_pHud2, 39, 200, 90);
    struct Number {
        int value, x100, x10, x1;
    };
    const Number numbers[] = {{m_nOgreSeconds, 237, 252, 271}, {m_nOgreScore, 347, 364, 383}};
    for (const Number& n : numbers) {
        const int v = n.value < 0 ? 0 : n.value;
        // Leading zeros are left out, but inner ones are kept: 105 draws frames 95, 94 and 99.
        // Negative values show as 0.
        if (v >= 100)
            DrawFrame(m_pHud1, kChallengeDigitBase + v / 100 % 10, n.x100, 45);
        if (v >= 10)
            DrawFrame(m_pHud1, kChallengeDigitBase + v / 10 % 10, n.x10, 45);
        DrawFrame(m_pHud1, kChallengeDigitBase + v % 10, n.x1, 45);
    }
    DrawFrame(m_pHud1, 138, 402, 45);
    // These three frames are the digits 1, 5 and 0. The goal is drawn as a fixed 150, so a change
    // of CHALLENGE_TARGET has to be made here as well.
    DrawFrame(m_pHud1, 95, 415, 45);
    DrawFrame(m_pHud1, 99, 432, 45);
    DrawFrame(m_pHud1, 94, 450, 45);
}

void HUD::RenderGetOrLostScore()
{
    const int v = m_nScoreStep;
    // The step runs from 0 to -35, so alpha falls from 255 to 0; at -14 it is 153. A gain drifts
    // up the screen and a loss drifts down.
    const int alpha = 255 * (35 + v) / 35;
    if (m_bScoreGain) {
        DrawFrame(m_pHud1, 106, 400, 100 + v, alpha);
        // Digits exist here for gains of 5 and 20 and for a loss of 10; for another amount just
        // the leading picture is shown.
        if (m_nScoreAmount == 5) {
            DrawFrame(m_pHud1, 99, 425, 100 + v, alpha);
        } else if (m_nScoreAmount == 20) {
            DrawFrame(m_pHud1, 96, 422, 100 + v, alpha);
            DrawFrame(m_pHud1, 94, 440, 100 + v, alpha);
        }
    } else {
        DrawFrame(m_pHud1, 117, 400, 65 - v, alpha);
        if (m_nScoreAmount == 10) {
            DrawFrame(m_pHud1, 108, 425, 65 - v, alpha);
            DrawFrame(m_pHud1, 107, 435, 65 - v, alpha);
        }
    }
    m_nScoreStep -= ThirtyMsMode() ? 1 : 2;
    if (m_nScoreStep < -35)
        m_bScoreActive = false;
}

void HUD::RenderAchieveAnim()
{
    if (!m_bAchieveActive)
        return;
    // Animation 6 opens the popup and 20 closes it. The closing one is loaded as soon as the
    // opening is over, and the opening one is put back at the end for the next achievement.
    if (m_bAchieveOpening || m_bAchieveClosing) {
        if (m_pPopupPanel) {
            m_pPopupPanel->Draw(nullptr);
            m_pPopupPanel->Update();
        }
        if (!m_pPopupPanel || m_pPopupPanel->IsAnimOver()) {
            if (m_bAchieveOpening) {
                if (m_pPopupPanel)
                    m_pPopupPanel->SetAnim(20, 0);
                m_bAchieveOpening = false;
            } else {
                if (m_pPopupPanel)
                    m_pPopupPanel->SetAnim(6, 0);
                m_bAchieveClosing = false;
                m_bAchieveActive = false;
                return;
            }
        }
    } else {
        DrawFrame(m_pMenu1, 51, -44, 300);
        DrawFrame(m_pAchievementSprite, m_nAchievementNumber, 257, 56);
        if (m_pStringManager) {
            m_pStringManager->DrawString(0, kAchievementTitle, 477, 39, 10, false, -1, 255, 0, 100, 100, false,
                                         false, 0);
            m_pStringManager->DrawPage(4, m_pStringManager->GetString(m_nAchievementTextId), 309, 104, 0, 4, -1, 6,
                                       171, -1, false, true, true);
        }
    }
    // The hint panel's frame counter is reused, which works because Render never draws both in one
    // frame. It also counts during the opening, so that time is part of the 60 frames.
    if (m_nHintFrame++ > 60) {
        m_bAchieveClosing = true;
        m_nHintFrame = 0;
    }
}

void HUD::RenderScaleCount()
{
    DrawFrame(m_pHud2, 11, 270, 75, 255, 70, 70);
    char digits[40];
    int x = 323;
    std::snprintf(digits, sizeof(digits), "%d", m_nCountCurrent);
    for (const char* c = digits; *c; ++c, x += 14)
        DrawFrame(m_pHud1, *c - 26, x, 60);
    DrawFrame(m_pHud1, 21, x, 60);
    x += 14;
    std::snprintf(digits, sizeof(digits), "%d", m_nCountTarget);
    for (const char* c = digits; *c; ++c, x += 14)
        DrawFrame(m_pHud1, *c - 26, x, 60);
    // The finished count stays up for a moment; the counter is hidden on the 21st frame at the
    // target.
    if (m_nCountCurrent >= m_nCountTarget && ++m_nCountReachedFrames > 20) {
        m_nCountReachedFrames = 0;
        CGameObjectManager* objects = m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager
                                                                       : nullptr;
        if (objects)
            objects->m_bCounterActive = 0;
    }
}

// ---------------------------------------------------------------------------
// Status display.

void HUD::RenderLifes()
{
    CActor_Hero* hero = Hero();
    const int h = hero && hero->m_nHP > 0 ? hero->m_nHP : 0;
    // Each heart stands for 20 points and half a heart for 10, up to ten halves. With 75 points e
    // is 7, so three hearts are full, the fourth is half and the fifth is empty.
    const int e = h / 10 > 10 ? 10 : h / 10;
    const int f = e / 2;
    const bool half = (e & 1) != 0;
    // States are 0 for full, 1 for half and 2 for empty. W is the state now shown and S trails it;
    // a heart counts as settled once S equals the state that the health asks for.
    int* S = m_nHeartSource;
    int* W = m_nHeartShown;

    for (int i = 0; i < f; ++i)
        if (S[i] != 0) {
            S[i] = W[i];
            W[i] = 0;
            m_bHeartStatic[i] = true;
        }
    // When a heart becomes half, S first takes the old state and on the next frame the new one.
    // The animation is therefore set on two frames in a row before it runs on undisturbed.
    if (half && f < SHOWN_HEARTS && S[f] != 1) {
        S[f] = W[f];
        W[f] = 1;
        m_pHearts[f]->SetAnim(2, 0);
        m_bHeartStatic[f] = false;
    }
    // The first loop has already set W to 0, so S becomes 0 here and the refill animation starts
    // just once.
    for (int k = 0; k < SHOWN_HEARTS; ++k)
        if (S[k] != 0 && k < f) {
            S[k] = W[k];
            W[k] = 0;
            m_pHearts[k]->SetAnim(26, 0);
            m_bHeartStatic[k] = false;
        }
    // Rounding up skips the half heart: with e = 7 the empty ones start at index 4.
    for (int k = (e + 1) / 2; k < SHOWN_HEARTS; ++k)
        if (S[k] != 2) {
            S[k] = W[k];
            W[k] = 2;
            m_pHearts[k]->SetAnim(3, 0);
            m_bHeartStatic[k] = false;
        }
    for (int j = 0; j < SHOWN_HEARTS; ++j) {
        // A settled heart is a plain picture, and an empty one draws nothing. A changing heart
        // plays its animation and becomes static when that ends.
        if (m_bHeartStatic[j]) {
            if (W[j] == 0)
                DrawFrame(m_pHud1, 13, kHeartX[j], kHeartY[j]);
            else if (W[j] == 1)
                DrawFrame(m_pHud1, 16, kHeartX[j], kHeartY[j]);
        } else {
            m_pHearts[j]->Update();
            m_pHearts[j]->Draw(nullptr);
            if (m_pHearts[j]->IsAnimOver())
                m_bHeartStatic[j] = true;
        }
        W[j] = j < f ? 0 : (half && j == f ? 1 : 2);
    }

    int n = Setting(kWordLives);
    if (n < 0)
        n = 0;
    DrawFrame(m_pHud1, 20, 90, 72);
    if (!m_bLivesGrow) {
        if (n <= 9) {
            DrawDigit(n, 110, 72);
        } else {
            DrawDigit(n / 10 % 10, 110, 72);
            DrawDigit(n % 10, 127, 72);
        }
        return;
    }
    CGamePlay* play = Play();
    m_nLivesGrowTime += play ? play->m_nFrameTime : 0;
    // While the gain is celebrated the old number is shown, as the setting already holds the new
    // one. With 10 lives, 9 is drawn.
    const int shown = n - 1 < 0 ? 0 : n - 1;
    if (shown <= 9) {
        // A single digit grows from 100 towards 200 percent over a second. Two digits would run
        // into each other, so those get more opaque instead.
        DrawDigit(shown, 110, 72, 255, 100 + m_nLivesGrowTime / 10);
    } else {
        const int alpha = 100 + m_nLivesGrowTime / 10;
        DrawDigit(shown / 10 % 10, 110, 72, alpha > 255 ? 255 : alpha);
        DrawDigit(shown % 10, 127, 72, alpha > 255 ? 255 : alpha);
    }
    if (m_nLivesGrowTime > 999)
        m_bLivesGrow = false;
}

void HUD::RenderBonus()
{
    int c = Setting(kWordCoins);
    DrawFrame(m_pHud1, 10, 385, 58);
    DrawFrame(m_pHud1, 20, 420, 58);
    // A hundred coins become one life, one exchange per drawn frame: 230 coins leave 130 now and
    // 30 on the next frame. At 99 lives the coins are still spent.
    if (c > 99) {
        int lives = Setting(kWordLives) + 1;
        SetSetting(kWordLives, lives > 99 ? 99 : lives);
        m_bExtraLife = true;
        m_bLivesGrow = true;
        m_nLivesGrowTime = 0;
        if (m_pExtraLife) {
            // The animation has to be rewound here, because Render plays it once and leaves it at
            // its end.
            m_pExtraLife->SetAnim(25, 0);
            m_pExtraLife->SetPosition(385, 58);
        }
        PlaySound(kSoundCollectible);
        FadeOutMusic(7.0f);
        c -= 100;
        // Coins and lives are both updated before saving, so the stored settings never hold the
        // new life together with the coins that paid for it.
        SetSetting(kWordCoins, c);
        if (m_pGame)
            m_pGame->SaveSetting();
    }
    if (c < 0)
        c = 0;
    if (c <= 9) {
        DrawDigit(c, 440, 58);
    } else {
        DrawDigit(c / 10 % 10, 440, 58);
        DrawDigit(c % 10, 455, 58);
    }
}

void HUD::RenderLetter()
{
    const int x[LETTER_COUNT] = {190, 230, 270};
    for (int i = 0; i < LETTER_COUNT; ++i)
        DrawFrame(m_pHud2, (m_bLetter[i] ? 12 : 15) + i, x[i], 63);
    if (++m_nLettersFrames > 44)
        m_bLettersShown = false;
}

void HUD::RenderGiftIndicator()
{
    DrawFrame(m_pHud1, 41, 200, 73);
    // The count is used directly as a digit, so it has to stay below 10.
    DrawFrame(m_pHud1, kDigitBase + StageGifts(), 246, 63);
    if (++m_nGiftFrames > 44)
        m_bGiftShown = false;
}

// ---------------------------------------------------------------------------
// Fades, lives screen, gauge, fly target and interaction button.

void HUD::SetBlackScreenActive(int duration, int mode)
{
    m_nFadeMode = mode;
    m_nFadeDuration = duration;
    m_bFadeActive = true;
    m_nFadeStart = zoz::os::Timer::getRealTime();
    // Modes 0 and 1 hold a full screen for the duration and then take another second to fade.
    // Modes 2 and 3 last three times the given duration and add the spinning sprite.
    if (mode != 2 && mode != 3)
        return;
    // In this play mode the spinning fades are cancelled before they start.
    if (m_pGame && m_pGame->m_nPlayMode == 1) {
        m_bFadeActive = false;
        m_nFadeDuration = 0;
        m_nFadeStart = 0;
        return;
    }
    m_nFadeDuration *= 3;
    if (!m_pHelixSprite && m_pGame) {
        m_pHelixSprite = m_pGame->GetSprite(kSpriteHelix);
        // The HUD keeps its own reference, taken once because the pointer is reused by later
        // fades. The destructor gives it back.
        if (m_pHelixSprite)
            m_pHelixSprite->grab();
    }
    if (m_pHelixSprite)
        m_pHelixSprite->SetMaterialType(static_cast<zoz::video::E_MATERIAL_TYPE>(13));
}

void HUD::FillScreen(int alpha, bool white)
{
    zoz::video::IVideoDriver* driver = ASprite::GetVideoDriver();
    if (!driver)
        return;
    const zoz::u32 c = white ? 255 : 0;
    // Only the upper limit is applied here, so callers have to pass an alpha that is not negative.
    driver->draw2DRectangle(zoz::video::SColor(alpha > 255 ? 255 : alpha, c, c, c),
                            zoz::core::rect<zoz::s32>(0, 0, 480, 320), nullptr);
}

void HUD::RenderBlackScreen()
{
    // Real time is used, so a fade continues at the same speed whatever the frame rate. The
    // unsigned difference also survives a wrap of the timer.
    const int t = static_cast<int>(zoz::os::Timer::getRealTime() - m_nFadeStart);
    const int d = m_nFadeDuration;
    const bool resuming = m_pGame && m_pGame->m_nPlayMode == 1;
    switch (m_nFadeMode) {
    case 0:
    case 1:
        if (t <= d) {
            FillScreen(255, m_nFadeMode == 1);
        } else {
            // With a hold of 500 ms, the alpha at t = 1000 is (1000 - 500) * 255 / 1000 = 127. The
            // fade ends a full second after the hold.
            FillScreen(clampAlpha((1000 - (t - d)) * 255 / 1000.0f), m_nFadeMode == 1);
            if (t - d > 999)
                m_bFadeActive = false;
        }
        break;
    case 2:
    case 3: {
        if (t > d) {
            m_bFadeActive = false;
            break;
        }
        // p runs from 0 to 1 over the fade. Mode 2 starts on full white and clears it, and mode 3
        // builds the white up. A zero duration gives 1 instead of dividing by zero.
        const float p = d > 0 ? static_cast<float>(t) / d : 1.0f;
        const bool opening = m_nFadeMode == 2;
        FillScreen(clampAlpha((opening ? 1.0f - p : p) * 255.0f), true);
        // The play mode is checked again, as it may have changed since the fade began; in that
        // case only the white fill is drawn.
        if (!resuming && m_pHelixSprite) {
            EXT_DRAW_INFO info;
            info.angle = static_cast<int>(p * -350.0f);
            // The sprite grows from nothing to 400 percent in mode 2 and shrinks back in mode 3,
            // and becomes transparent in both.
            const int scale = static_cast<int>((opening ? p : 1.0f - p) * 400.0f);
            const int alpha = clampAlpha(opening ? (1.0f - p) * 255.0f : 255.0f - p * 255.0f);
            DrawFrame(m_pHelixSprite, opening ? 0 : 1, 110, 40, alpha, scale, scale, &info);
        }
        break;
    }
    default:
        break;
    }
}

void HUD::RenderLifeHint()
{
    // Starts with opaque black over the whole screen, so anything drawn earlier in the frame is
    // covered.
    FillScreen(255, false);
    CActor_Hero* hero = Hero();
    const int type = hero ? hero->m_nType : 0;
    DrawFrame(m_pHud1, type == kRiddenCompanion ? 143 : (type == kCartHero ? 144 : 142), 170, 204);
    DrawFrame(m_pHud1, 20, 250, 190);
    int n = Setting(kWordLives);
    if (n < 0)
        n = 0;
    if (n <= 9) {
        DrawDigit(n, 270, 190);
    } else {
        DrawDigit(n / 10 % 10, 270, 190);
        DrawDigit(n % 10, 287, 190);
    }
}

void HUD::RenderCursor()
{
    CActor_Hero* hero = Hero();
    if (!hero)
        return;
    const int v = hero->balanceValue;
    // Between -4096 and 4096 the hero counts as centred and no arrow is drawn. Outside that, the
    // arrow depends on the sign and on balanceForward, which also flips the needle in Update, so
    // both have to change together.
    if (v > 4096) {
        ASpriteInstance* arrow = hero->balanceForward ? m_pBalanceRight : m_pBalanceLeft;
        if (arrow)
            arrow->Draw(nullptr);
    } else if (v < -4096) {
        ASpriteInstance* arrow = hero->balanceForward ? m_pBalanceLeft : m_pBalanceRight;
        if (arrow)
            arrow->Draw(nullptr);
    } else {
        DrawFrame(m_pHintSprite, 14, 158, 100);
    }
    DrawFrame(m_pHintSprite, 22, 227, 44, 255, 100, 100, &m_NeedleInfo);
    // The zooming needle is drawn over the plain one while its request is up.
    if (hero->cursorAnimRequest && m_pCursorScaleAnim)
        m_pCursorScaleAnim->Draw();
}

void HUD::InitCursorScaleAnim()
{
    // Freeing the earlier animation first allows this to be called again.
    delete m_pCursorScaleAnim;
    m_pCursorScaleAnim = GAME_NEW ASpriteAnim2(m_pHintSprite);
    struct Row {
        int frame, y, scale, alpha, duration;
    };
    // The needle shrinks from 500 to 100 percent while it becomes opaque and drops into place, and
    // then flickers between frames 22 and 23. The durations add up to 12.
    const Row rows[] = {
        {22, 144, 500, 100, 2}, {22, 94, 300, 128, 2}, {22, 64, 200, 172, 1}, {22, 54, 150, 225, 1},
        {22, 44, 100, 255, 1},  {22, 44, 100, 255, 1}, {23, 44, 100, 255, 1}, {22, 44, 100, 255, 1},
        {23, 44, 100, 255, 1},  {22, 44, 100, 255, 1},
    };
    for (const Row& r : rows) {
        _frameInfo f = {};
        f.frame = r.frame;
        f.x = 227;
        f.y = r.y;
        f.scaleX = r.scale;
        f.scaleY = r.scale;
        f.alpha = r.alpha;
        f.duration = r.duration;
        m_pCursorScaleAnim->AddFrame(f);
    }
}

void HUD::DrawFlyTarget()
{
    CActor_Hero* hero = Hero();
    if (!hero || !hero->inFlyStage || !hero->attackTarget)
        return;
    // The mark sits on the aimed actor's screen point and closes in while the
    // lock time grows: past 600 ms the apples home in and it blinks.
    const int D = hero->flyTargetTime;
    const int X = hero->flyTarget[0];
    const int Y = hero->flyTarget[1];
    int s = 40;
    if (D <= 600) {
        // The mark shrinks from 100 percent at 0 ms to 40 at 600; at 300 ms it is (75 * 40 + 4000)
        // / 100 = 70. The division by 4 makes it change in small steps.
        s = ((600 - D) / 4 * 40 + 4000) / 100;
    } else {
        CGamePlay* play = Play();
        const int frame = play ? play->m_nFrameCount : 0;
        // Odd and even game frames show different pictures, which makes the blink.
        if (frame & 1)
            DrawFrame(m_pHintSprite, 37, X - 72, Y + 69);
        else
            DrawFrame(m_pHintSprite, 38, X - 72, Y + 70);
    }
    EXT_DRAW_INFO info;
    // The turn is 54 degrees at 300 ms and 108 at 600, and it goes on growing with the lock time
    // after that.
    info.angle = D * 108 / 600;
    info.pivotX = 0.5f;
    info.pivotY = 0.54f;
    DrawFrame(m_pHintSprite, 36, X - 72, Y + 74, 255, s, s, &info);
}

void HUD::StartInteractionButton(CActor_QTEReactor* reactor)
{
    // The reactor is not owned and has to stay alive while the pointer is set. Passing null just
    // forgets it, so DrawInteractionButton stops drawing.
    m_pReactor = reactor;
    if (!reactor)
        return;
    // Each reactor gets a new manager, so no progress carries over from the last one. The shared
    // m_pTracerInstance stays owned by the HUD.
    delete m_pTracerManager;
    m_pTracerManager = GAME_NEW CPointTracerManager;
    m_pTracerManager->Initialize(reactor->m_nTracerType,
                                 zoz::core::vector2d<float>(static_cast<float>(reactor->m_nScreenX),
                                                            static_cast<float>(reactor->m_nScreenY)),
                                 m_pQteSprite, m_pTracerInstance);
}

void HUD::DrawInteractionButton()
{
    if (!m_pReactor || !m_pTracerManager)
        return;
    if (m_pReactor->m_bAwaiting) {
        m_pTracerManager->RenderTracer();
        const int result = m_pTracerManager->UpdateTracerManager();
        // Zero means that the player is still tracing. A positive result is stored as outcome 0
        // and a negative one as 1.
        if (result == 0)
            return;
        // Finished, with its closing animation playing (1) or over (2): completed.
        m_pReactor->m_nOutcome = result > 0 ? 0 : 1;
        // Running the reactor at once lets it react to the outcome in the same frame.
        m_pReactor->Update();
        return;
    }
    // After the outcome the tracer is still drawn, until its manager returns 2; then the reactor
    // is let go and drawing stops.
    if (m_pReactor->m_nOutcome == 0 || m_pReactor->m_nOutcome == 1) {
        m_pTracerManager->RenderTracer();
        if (m_pTracerManager->UpdateTracerManager() == 2)
            m_pReactor = nullptr;
    }
}
