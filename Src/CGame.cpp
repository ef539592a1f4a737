/*
 * Runs the game as a chain of sessions: OnMainLoop looks up the session of m_nState, steps its
 * loading or its main loop, and hands the exit code of a stopped session to OnSessionStopped,
 * which deletes it and lets EnterState build the next one. A session may re-enter its own state in
 * the middle of its frame, so m_pRunningSession and m_pRetiredSession postpone its deletion until
 * that frame has returned. Pause and Resume work beside this loop and decide what sound or menu
 * comes back after an interruption. OnDestroy takes everything apart in an order in which the
 * settings and textures are dealt with while the engine device still exists.
 */
#include "CGame.h"

#include "ASprite.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGameCamera.h"
#include "CGameMenuBase.h"
#include "CGameMiniGame.h"
#include "CGameMoreThorsk.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CGameSelect.h"
#include "CGameSplash.h"
#include "CGameTwitter.h"
#include "CGameVendrel.h"
#include "CMouseEventManager.h"
#include "CPad.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTouchPad.h"
#include "CZozDevice.h"
#include "GameKPB.h"
#include "HUD.h"
#include "IVideoDriver.h"
#include "Memory.h"
#include "PellixSoundManager.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "TTimer.h"
#include "os.h"

#include <cstdio>
#include <cstring>

CGame* g_pGame = nullptr;

namespace {

// Settings block offsets of the mini-game unlock count and its maximum.
const int kSettingMiniGamesUnlocked = 96;
const int kSettingMiniGamesMax = 100;

// Builds the value from single bytes, lowest first, so the result depends neither on the alignment
// of the offset nor on the byte order of the machine: the bytes 44, 1, 0, 0 give 44 + 256 = 300.
// The offset is not checked; offset + 3 must lie inside the block.
int readSettingInt(const unsigned char* block, int offset)
{
    const unsigned char* p = block + offset;
    return static_cast<int>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8
                            | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Counterpart of readSettingInt with the same byte order. The value is shifted as unsigned, so
// negative numbers survive the round trip: -1 is stored as four bytes of 255 and read back as -1.
void writeSettingInt(unsigned char* block, int offset, int value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A range test, so it depends on the values 5 to 8 staying contiguous; a new state numbered
// between them would be treated as a platform view too. In these states the main loop leaves out
// its sound update and its drawing.
bool isPlatformViewState(int state)
{
    return state >= GAMESTATE_KPB && state <= GAMESTATE_MORETHORSK;
}

// Null when there is no AI manager, and also when that manager holds no object manager, so callers
// need just the one test on the result.
CGameObjectManager* levelDatabase(CAIManager* ai)
{
    return ai ? ai->m_pGameObjectManager : nullptr;
}

// Takes the pointer by reference so that the member itself is nulled, not a copy. Deleting null
// does nothing, which lets OnDestroy run over the same members twice.
template <class T>
void deleteAndNull(T*& p)
{
    delete p;
    p = nullptr;
}

} // namespace

// The empty parentheses zero whole arrays, and the loops in OnDestroy rely on that to tell unused
// slots from filled ones. The state is already the splash, but no session exists until EnterState
// is called; the main loop copes with the null slot. Members absent from this list, such as the
// running and retired session, get their start values in the class.
CGame::CGame()
    : m_pAIManager(nullptr)
    , m_pSFXManager(nullptr)
    , m_nState(GAMESTATE_SPLASH)
    , m_nFrameInterval(0)
    , m_nStatusBarMode(0)
    , m_pPad(nullptr)
    , m_nLoadStage(0)
    , m_nLoadEntry(0)
    , m_bPaused(false)
    , m_nCheatStep(0)
    , m_bCheatOpened(0)
    , m_pTouchPad(nullptr)
    , m_pSprite()
    , m_pMouseEventManager(nullptr)
    , m_pStringManager(nullptr)
    , m_pPellixManager(nullptr)
    , m_pBlackScreen(nullptr)
    , m_pStageTotals()
    , m_pStageResults()
    , m_Setting()
    , m_nScreenFlipped(0)
    , m_nPlayMode(0)
    , m_pZozDevice(nullptr)
    , m_pDevice(nullptr)
    , m_pMiniGame(nullptr)
    , m_pSplash(nullptr)
    , m_pGamePlay(nullptr)
    , m_pSelect(nullptr)
    , m_pKPB(nullptr)
    , m_pTwitter(nullptr)
    , m_pVendrelSession(nullptr)
    , m_pMoreThorsk(nullptr)
    , m_pBlackTexture(nullptr)
    , m_nMiniGameTurn(2)
    , m_pRimTexture()
    , m_szDebugText()
    , m_wszDebugText()
    , m_bNoProgress(false)
    , m_bSoundStarted(false)
    , m_bDebugInfo(false)
    , m_nPreloadLanguage(0)
    , m_bMusicButtons(0)
{
    g_pGame = this;
}

CGame::~CGame()
{
    // Runs while g_pGame is still set, so GetGame keeps returning this object as its parts are
    // destroyed. It is harmless if OnDestroy was already called.
    OnDestroy();
    // Another object may have registered itself since; its pointer must not be cleared.
    if (g_pGame == this)
        g_pGame = nullptr;
}

void CGame::OnGameExit() {}

CGame* CGame::GetGame()
{
    return g_pGame;
}

bool CGame::IsKeyPressed(int key)
{
    return m_pPad && m_pPad->IsKeyPressed(key);
}

bool CGame::IsKeyHold(int key)
{
    return m_pPad && m_pPad->IsKeyHold(key);
}

void CGame::ClearKeyPress()
{
    if (m_pPad)
        m_pPad->ClearKeyPress();
}

int CGame::GetCurrentMS()
{
    return 0;
}

CHQGameWndSession* CGame::GetStateSession(int state) const
{
    switch (state) {
    case GAMESTATE_SELECT: return m_pSelect;
    case GAMESTATE_PLAY: return m_pGamePlay;
    case GAMESTATE_SPLASH: return m_pSplash;
    case GAMESTATE_KPB: return m_pKPB;
    case GAMESTATE_TWITTER: return m_pTwitter;
    case GAMESTATE_VENDREL: return m_pVendrelSession;
    case GAMESTATE_MORETHORSK: return m_pMoreThorsk;
    case GAMESTATE_MINIGAME: return m_pMiniGame;
    default: return nullptr;
    }
}

// Ownership passes to the caller: once the slot is null, nothing else here would delete the
// returned session.
CHQGameWndSession* CGame::TakeStateSession(int state)
{
    CHQGameWndSession* session = GetStateSession(state);
    switch (state) {
    case GAMESTATE_SELECT: m_pSelect = nullptr; break;
    case GAMESTATE_PLAY: m_pGamePlay = nullptr; break;
    case GAMESTATE_SPLASH: m_pSplash = nullptr; break;
    case GAMESTATE_KPB: m_pKPB = nullptr; break;
    case GAMESTATE_TWITTER: m_pTwitter = nullptr; break;
    case GAMESTATE_VENDREL: m_pVendrelSession = nullptr; break;
    case GAMESTATE_MORETHORSK: m_pMoreThorsk = nullptr; break;
    case GAMESTATE_MINIGAME: m_pMiniGame = nullptr; break;
    default: break;
    }
    return session;
}

void CGame::DeleteStateSession(int state)
{
    // The slot is emptied first, so GetStateSession no longer finds the session while its
    // destructor runs.
    CHQGameWndSession* session = TakeStateSession(state);
    // Deleting the running session here would destroy it beneath its own call. One retired pointer
    // is enough: after the first re-entry the slot holds a new session that differs from the
    // running one, so a second re-entry in the same frame deletes that one at once.
    if (session && session == m_pRunningSession)
        m_pRetiredSession = session;
    else
        delete session;
}

// Only an old session of the same state is deleted here; the caller has to remove the session of
// the state being left. The meaning of a and b depends on the state: the title takes a menu choice
// in a, the mini-game its kind in a and the new-unlock flag in b, and the other states ignore
// both.
void CGame::EnterState(GAMESTATE state, int a, int b)
{
    // Set before the session is created, so code reached from StartSession already sees the new
    // state.
    m_nState = state;
    // One line a change, so that a run's log shows which part of the game
    // each frame belongs to.
    char message[32];
    std::snprintf(message, sizeof(message), "game state %d", static_cast<int>(state));
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    switch (state) {
    case GAMESTATE_SELECT:
        // A session left in a slot would be lost when the slot is refilled.
        DeleteStateSession(state);
        m_pSelect = GAME_NEW CGameSelect;
        m_pSelect->StartSession();
        // OnSessionStopped passes 1 after a mini-game left with code 2, 6 after the sharing link
        // and 8 after the more-games link. With 0 no menu is entered here. The menu call needs the
        // session to be started first.
        if (a == 1)
            m_pSelect->EnterMenu(6, -1);
        else if (a == 6 || a == 8)
            m_pSelect->EnterMenu(5, 0);
        break;
    case GAMESTATE_PLAY:
        DeleteStateSession(state);
        m_pGamePlay = GAME_NEW CGamePlay;
        m_pGamePlay->StartSession();
        break;
    case GAMESTATE_SPLASH:
        DeleteStateSession(state);
        m_pSplash = GAME_NEW CGameSplash;
        m_pSplash->StartSession();
        break;
    case GAMESTATE_KPB:
        DeleteStateSession(state);
        m_pKPB = GAME_NEW GameKPB;
        m_pKPB->StartSession();
        break;
    case GAMESTATE_TWITTER:
        DeleteStateSession(state);
        m_pTwitter = GAME_NEW CGameTwitter;
        m_pTwitter->StartSession();
        break;
    case GAMESTATE_VENDREL:
        DeleteStateSession(state);
        m_pVendrelSession = GAME_NEW CGameVendrel;
        m_pVendrelSession->StartSession();
        break;
    case GAMESTATE_MORETHORSK:
        DeleteStateSession(state);
        m_pMoreThorsk = GAME_NEW CGameMoreThorsk;
        m_pMoreThorsk->StartSession();
        break;
    case GAMESTATE_MINIGAME: {
        DeleteStateSession(state);
        // Anything but 2 and 3 becomes kind 1. This matters for callers that count on: code 5 from
        // the menus arrives as 4, and the turn counter can reach 4 as well, and both play kind 1.
        const MINIGAME_TYPE kind = a == 2 ? 2 : a == 3 ? 3 : 1;
        m_pMiniGame = GAME_NEW CGameMiniGame(kind);
        m_pMiniGame->StartSession();
        // The session copies the flag as it stands now, so whoever starts a mini-game from the
        // menus must have cleared it beforehand, as the title branch of OnSessionStopped does.
        CGameObjectManager* db = levelDatabase(m_pAIManager);
        m_pMiniGame->m_bBetweenStages = db && db->m_bMiniGameBetweenStages;
        m_pMiniGame->m_bNewUnlocked = b != 0;
        break;
    }
    default:
        break;
    }
}

void CGame::OnMainLoop()
{
    // Pause and Resume test the same flag and leave the sound alone until this has happened.
    if (!m_bSoundStarted) {
        m_bSoundStarted = true;
        OnInitializeDelayInGameSplashStep2_1();
    }

    if (!isPlatformViewState(m_nState)) {
        TTimer::Start("main1");
        // A fixed step of about one fifteenth of a second, whatever time has really passed.
        if (m_pPellixManager)
            m_pPellixManager->Update(0.066f);
        TTimer::Start("main");
    }

    CHQGameWndSession* session = GetStateSession(m_nState);

    if (!isPlatformViewState(m_nState) && m_pZozDevice)
        m_pZozDevice->BeginScene();

    // A loading step cannot end the session: no stop result is taken from LoadingLoop, so exit
    // codes are handled only once m_bLoading is false.
    if (session && session->m_bLoading) {
        m_pRunningSession = session;
        session->LoadingLoop();
        m_pRunningSession = nullptr;
        DeleteRetiredSession();
        if (isPlatformViewState(m_nState))
            return;
    } else {
        TTimer::End("main1");
        TTimer::Start("main2");
        // Marks the session for DeleteStateSession during this call only. It is reset before
        // OnSessionStopped, whose deletions therefore take effect at once.
        m_pRunningSession = session;
        bool stopped = session && session->MainRenderLoop();
        m_pRunningSession = nullptr;
        // A session that entered its own state anew during its frame has
        // been replaced: its stop no longer leads anywhere.
        if (DeleteRetiredSession())
            stopped = false;
        TTimer::End("main2");
        TTimer::Start("main3");
        // The session is alive here, because stopped was cleared if it had just been retired and
        // deleted. Code and argument go by value, as OnSessionStopped deletes the session before
        // it has finished using them.
        if (stopped)
            OnSessionStopped(session->m_nExitCode, session->m_nExitArg);
        // The state is read afresh, since the session or its stop may have changed it during this
        // frame.
        if (isPlatformViewState(m_nState))
            return;
    }

    TTimer::Start("DB");
    if (m_bDebugInfo) {
        zoz::video::IVideoDriver* driver = m_pZozDevice ? CZozDevice::GetVideoDriver() : nullptr;
        if (driver)
            driver->beginScene2D();
        RenderDebugInfo();
        if (driver)
            driver->endScene2D();
    }
    TTimer::End("DB");
    TTimer::Start("end");
    if (m_pZozDevice)
        m_pZozDevice->EndScene();
    TTimer::End("end");
    TTimer::End("main3");
    TTimer::End("main");
    // Tested after the overlay was drawn, so a press shows or hides it from the next frame on.
    if (m_pPad && m_pPad->IsKeyPressed(14))
        m_bDebugInfo = !m_bDebugInfo;
    // Input is cleared last, after the session has had its chance to read what arrived for this
    // frame.
    if (m_pMouseEventManager)
        m_pMouseEventManager->Clear();
    if (m_pTouchPad)
        m_pTouchPad->Clear();
}

bool CGame::DeleteRetiredSession()
{
    if (!m_pRetiredSession)
        return false;
    delete m_pRetiredSession;
    m_pRetiredSession = nullptr;
    return true;
}

// A code that has no branch in the splash, play or title state leaves the session in its slot, so
// it is stepped again in the next frame. The mini-game branch differs: it deletes the session
// first and must therefore always enter a state.
void CGame::OnSessionStopped(unsigned int code, int arg)
{
    // Kept in a local because EnterState overwrites m_nState.
    const int state = m_nState;
    switch (state) {
    case GAMESTATE_MORETHORSK:
        DeleteStateSession(state);
        EnterState(GAMESTATE_SELECT, 8, 0);
        break;
    case GAMESTATE_VENDREL:
    case GAMESTATE_KPB:
        DeleteStateSession(state);
        EnterState(GAMESTATE_SELECT, 0, 0);
        break;
    case GAMESTATE_TWITTER:
        DeleteStateSession(state);
        EnterState(GAMESTATE_SELECT, 6, 0);
        break;
    case GAMESTATE_SPLASH:
        if (code == 1) {
            DeleteStateSession(state);
            EnterState(GAMESTATE_SELECT, 0, 0);
            for (int i = 0; i < 3; ++i)
                LoadString();
        }
        break;
    case GAMESTATE_PLAY: {
        CGameObjectManager* db = levelDatabase(m_pAIManager);
        CGameObject_Application* level = db ? db->m_pApplication : nullptr;
        if (level)
            level->METHOD_SHOWFOG(0);
        if (code == 1) {
            DeleteStateSession(state);
            EnterState(GAMESTATE_SELECT, 0, 0);
        } else if (code == 10) {
            // The stage and entry that the finished level chose become the next ones to load; the
            // mini-game's exit code 1 later starts play from them. Without a level object the
            // previous values stay.
            if (level) {
                m_nLoadStage = level->m_nDeferredStage;
                m_nLoadEntry = level->m_nDeferredEntry;
            }
            // The break may be left for the title: the clear is kept before
            // it starts, so that a continue starts the next level.
            RecordLevelCleared(m_nLoadStage);
            DeleteStateSession(state);
            // Each break unlocks one more mini-game up to the maximum. With a maximum of 3, a
            // count of 1 becomes 2, is saved and is reported as new; a count of 3 gives 4, is cut
            // back to 3 and reports nothing new.
            int unlocked = readSettingInt(m_Setting, kSettingMiniGamesUnlocked) + 1;
            const int maximum = readSettingInt(m_Setting, kSettingMiniGamesMax);
            int newlyUnlocked;
            if (unlocked > maximum) {
                unlocked = maximum;
                writeSettingInt(m_Setting, kSettingMiniGamesUnlocked, unlocked);
                newlyUnlocked = 0;
            } else {
                writeSettingInt(m_Setting, kSettingMiniGamesUnlocked, unlocked);
                SaveSetting();
                newlyUnlocked = 1;
            }
            // Keeps the turn between 2 and unlocked + 1. With a maximum of 3 and a count starting
            // at 0, successive breaks pass 2, 3 and 4 (played as kind 1); at the fourth the turn
            // is 5, which reaches 3 + 2 and wraps to 2.
            if (m_nMiniGameTurn >= unlocked + 2)
                m_nMiniGameTurn = 2;
            EnterState(GAMESTATE_MINIGAME, m_nMiniGameTurn, newlyUnlocked);
            m_nMiniGameTurn += 1;
        }
        break;
    }
    case GAMESTATE_SELECT: {
        // Cleared before any state is entered, so a mini-game picked from the menus is not taken
        // for a break between stages.
        if (CGameObjectManager* db = levelDatabase(m_pAIManager))
            db->m_bMiniGameBetweenStages = false;
        if (code == 1) {
            DeleteStateSession(state);
            EnterState(GAMESTATE_PLAY, 0, 0);
        } else if (code >= 2 && code <= 5) {
            // Codes 2 to 5 become the arguments 1 to 4, and codes 6 to 9 below become the states 5
            // to 8: code 6, for instance, opens the promotion view.
            DeleteStateSession(state);
            EnterState(GAMESTATE_MINIGAME, static_cast<int>(code) - 1, 0);
        } else if (code >= 6 && code <= 9) {
            DeleteStateSession(state);
            EnterState(static_cast<int>(code) - 1, 0, 0);
        }
        break;
    }
    case GAMESTATE_MINIGAME:
        DeleteStateSession(state);
        // A break left for the menus does not lead on into the stage its
        // level's end deferred to: the entry kept for that start goes.
        if (code != 1 && code != 12)
            m_nLoadEntry = 0;
        // Code 12 starts another mini-game of the kind in arg and keeps both the load entry and
        // the between-stages flag, so a later code 1 can still go on into the deferred stage.
        switch (code) {
        case 1:
            if (CGameObjectManager* db = levelDatabase(m_pAIManager))
                db->m_bMiniGameBetweenStages = false;
            // Neither a new game (0) nor a continue from the status save (1): the load uses the
            // stage and entry already chosen.
            m_nPlayMode = 2;
            EnterState(GAMESTATE_PLAY, 0, 0);
            break;
        case 2:
            EnterState(GAMESTATE_SELECT, 1, 0);
            break;
        case 12:
            EnterState(GAMESTATE_MINIGAME, arg, 0);
            break;
        default:
            // 11 quits to the title; any other code would leave the state
            // without a session, so it does the same.
            EnterState(GAMESTATE_SELECT, 0, 0);
            break;
        }
        break;
    default:
        break;
    }
}

void CGame::RecordLevelCleared(int nextStage)
{
    // An index outside the stage table records nothing at all, not even a settings save.
    if (nextStage < 0 || nextStage >= STAGE_COUNT)
        return;
    // The reached level only rises: with 5 stored, clearing into level 3 leaves 5. Once the cheat
    // sequence was completed it is not touched, while the stage to continue from is still stored
    // below.
    if (!m_bCheatOpened) {
        const int level = GetLevelIDFromStageID(nextStage);
        if (level > GetSettingInt(m_Setting, SETTING_REACHED_LEVEL))
            SetSettingInt(m_Setting, SETTING_REACHED_LEVEL, level);
    }
    SetSettingInt(m_Setting, SETTING_STAGE, nextStage);
    CGameObjectManager* db = levelDatabase(m_pAIManager);
    if (db)
        db->RecordLevelCleared(nextStage);
    SaveSetting();
    // The status save restarts from the level-entry snapshot, which now
    // names the next level's first stage; the blocks of the stage just left
    // are never read back then.
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    if (db && actors) {
        // Must be set before the save, which takes the level-entry snapshot because of it.
        actors->m_nLevelEntry = 1;
        actors->SaveStatusToFile();
    }
}

void CGame::RefreshMusicPlayerFlag()
{
    if (m_pGamePlay && m_pGamePlay->m_pHUD) {
        PellixSoundManager* player = PellixSoundManager::GetInstance();
        m_pGamePlay->m_pHUD->m_bIpodPlaying = player && player->Ipod_IsPlaying();
    }
}

// The flag is set even before the sound exists; only the sound part depends on the first frame
// having run.
void CGame::Pause()
{
    m_bPaused = true;
    if (!m_bSoundStarted)
        return;
    if (m_pPellixManager) {
        m_pPellixManager->PauseCurMusic(0.0f);
        m_pPellixManager->PauseSound();
        m_pPellixManager->Update(1.0f / 15.0f);
    }
    RefreshMusicPlayerFlag();
}

// Gameplay is tried first: with a menu open only sound returns, and when play is free to stop, the
// pause menu opens. If neither applies, done stays false and the second half chooses by state.
void CGame::Resume()
{
    m_bPaused = false;
    if (!m_bSoundStarted)
        return;
    CPellixManager* sound = m_pPellixManager;
    // A stage change waiting for the black screen has stopped every sound
    // and music: the music it stopped stays stopped.
    bool stageChangePending = false;

    bool done = false;
    if (m_pGamePlay) {
        CGamePlay* play = m_pGamePlay;
        if (play->m_bLevelPause) {
            // A menu is already open: only the sound comes back.
            if (sound) {
                // Effects come back in any case, but the music only if the open menu asks for it.
                if (play->m_pMenu && play->m_pMenu->m_bResumeMusic)
                    sound->ResumeCurMusic(0.0f);
                sound->ResumeSound();
            }
            done = true;
        } else {
            CCinematicManager* cinematics = m_pAIManager ? m_pAIManager->m_pCinematicManager : nullptr;
            CGameObjectManager* db = levelDatabase(m_pAIManager);
            CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
            // A stage change waiting for the black screen is busy too: the
            // stage it loads next is already chosen.
            stageChangePending = db && db->m_bLoadScene != 0;
            // While any of these holds, no menu may open over play. The code then falls through to
            // the plain sound resume, so a cinematic, for example, continues with its sound and
            // music.
            const bool busy = play->m_bLoading || (cinematics && cinematics->IsCinematicRun())
                || (db && db->StageChangePending()) || (camera && camera->m_nLoadSceneInCinematic != 0);
            if (!busy) {
                play->Pause();
                play->EnterGameMenu(2, 0);
                if (play->m_pGamePad)
                    play->m_pGamePad->Clean();
                done = true;
            }
        }
    }

    if (!done) {
        // Mini-game states 0 and 1 get no pause menu; there the session itself is resumed,
        // provided m_nMenuType is -1.
        if (m_nState == GAMESTATE_MINIGAME && m_pMiniGame) {
            CGameMiniGame* mini = m_pMiniGame;
            if (!mini->m_pMenu && mini->m_nMiniGameState != 0 && mini->m_nMiniGameState != 1) {
                mini->Pause();
                mini->EnterGameMenu(16, 0);
                if (sound)
                    sound->ResumeSound();
            } else if (mini->m_nMenuType == -1) {
                mini->Resume();
                if (sound)
                    sound->ResumeCurMusic(0.0f);
            }
        } else if (sound) {
            sound->ResumeSound();
            if (!stageChangePending)
                sound->ResumeCurMusic(0.0f);
        }
    }

    if (sound)
        sound->Update(1.0f / 15.0f);
    RefreshMusicPlayerFlag();
}

void CGame::OnDestroy()
{
    // Comes first because saving needs the engine's file system, which goes away with the device
    // further down.
    SaveSetting();
    for (int i = 0; i < STAGE_COUNT; ++i) {
        delete[] m_pStageTotals[i];
        m_pStageTotals[i] = nullptr;
    }
    for (int i = 0; i < STAGE_COUNT; ++i) {
        delete[] m_pStageResults[i];
        m_pStageResults[i] = nullptr;
    }
    // Textures are removed through the driver, so this has to precede the deletion of the device.
    // On a second call the device is null and so is the driver, but the texture slots are already
    // empty.
    zoz::video::IVideoDriver* driver = m_pZozDevice ? CZozDevice::GetVideoDriver() : nullptr;
    if (m_pBlackTexture) {
        if (driver)
            driver->removeTexture(m_pBlackTexture);
        m_pBlackTexture = nullptr;
    }
    for (int i = 0; i < RIM_TEXTURE_COUNT; ++i) {
        if (m_pRimTexture[i]) {
            if (driver)
                driver->removeTexture(m_pRimTexture[i]);
            m_pRimTexture[i] = nullptr;
        }
    }

    DeleteStateSession(GAMESTATE_SELECT);
    DeleteStateSession(GAMESTATE_KPB);
    DeleteStateSession(GAMESTATE_VENDREL);
    deleteAndNull(m_pPad);
    deleteAndNull(m_pTouchPad);
    deleteAndNull(m_pBlackScreen);
    DeleteStateSession(GAMESTATE_PLAY);
    DeleteStateSession(GAMESTATE_SPLASH);
    DeleteStateSession(GAMESTATE_MINIGAME);
    // The sharing and more-games sessions are owned like the others.
    DeleteStateSession(GAMESTATE_TWITTER);
    DeleteStateSession(GAMESTATE_MORETHORSK);
    // Deleted after the sessions, which work with its managers.
    deleteAndNull(m_pAIManager);
    deleteAndNull(m_pSFXManager);
    deleteAndNull(m_pStringManager);
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        if (m_pSprite[i]) {
            // Sprites are reference counted: the slot gives up its own reference instead of
            // deleting the object.
            m_pSprite[i]->drop();
            m_pSprite[i] = nullptr;
        }
    }
    if (m_pZozDevice) {
        deleteAndNull(m_pZozDevice);
        // The engine's file system went with the device: nothing may reach it
        // through the published pointer any more (a second OnDestroy saves).
        g_zozFileSystem = nullptr;
    }
    deleteAndNull(m_pDevice);
    if (PellixSoundManager* player = PellixSoundManager::GetInstance())
        delete player;
    deleteAndNull(m_pPellixManager);
    deleteAndNull(m_pMouseEventManager);
    CAchievementManager::Destroy();
}
