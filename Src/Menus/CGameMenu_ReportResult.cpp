/*
 * Shows the result of a level, counts its totals up one after another, turns the bonus into coins
 * and then leads to the next stage or the mini-game. Initialize sums the stage records into
 * m_nTotal; after that Render calls Update, which reads input and advances the counters, and then
 * draws what they hold. The flags in m_bDone drive the sequence: counters 0 to 2, the coin
 * transfer, then counter 3. A click completes the running step, and once all are done it starts a
 * delayed exit that also needs the session's m_bLevelEnd.
 */
#include "CGameMenu_ReportResult.h"

#include "ASprite.h"
#include "ASpriteInstance.h"
#include "CAIManager.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGameObject_Application.h"
#include "CGamePlay.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "HUD.h"
#include "Memory.h"
#include "SettingBlock.h"
#include "StringManager.h"
#include "os.h"

#include <cmath>
#include <cstdio>

// The stages of each level, with level 1 in row 0 and -1 filling the unused places. Level 4, for
// example, consists of stages 4 and 5.
const int STAGEID[11][5] = {
    { 0, 1, -1, -1, -1 },   { 3, -1, -1, -1, -1 },  { 7, -1, -1, -1, -1 },  { 4, 5, -1, -1, -1 },
    { 6, -1, -1, -1, -1 },  { 8, 10, 23, 9, -1 },   { 11, 12, 25, -1, -1 }, { 16, 17, 30, -1, -1 },
    { 13, 2, -1, -1, -1 },  { 15, -1, -1, -1, -1 }, { 20, 27, 31, 26, 28 },
};

namespace {

const int kSoundCoin = 294;
const int kSoundStageClear = 308;
/// Updates a finished counter rests before the next starts.
const int kPauseUpdates = 16;
// Shared by the step-by-step transfer and the click that skips it, so both pay the same sum.
const int kCoinsPerBonus = 10;
const int kLettersStage = 6;
const int kExitDelay = 300;

} // namespace

CGameMenu_ReportResult::CGameMenu_ReportResult(CHQGameWndSession* session)
    : CGameMenuBase(session)
    , m_nBlink(0)
    , m_nBlinkPeriod(15)
    , m_nPhase(PHASE_COUNT)
    , m_nShown{}
    , m_nTotal{}
    , m_bDone{}
    , m_nPause(0)
    , m_fStart{}
    , m_fTarget{}
    , m_fCurrent{}
    , m_fVelocity{}
    , m_bCoinFlying(false)
    , m_fSpeed(14.0f)
    , m_nExitShown(0)
{
}

CGameMenu_ReportResult::~CGameMenu_ReportResult() { Release(); }

// Falls back to m_nLoadStage when the object manager is absent or has no current stage, and gives
// -1 without a game, so the result must be range-checked before it is used as an index.
int CGameMenu_ReportResult::CurrentStage() const
{
    const CGameObjectManager* db =
        m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
    if (db && db->m_nCurrentStage >= 0)
        return db->m_nCurrentStage;
    return m_pGame ? m_pGame->m_nLoadStage : -1;
}

// Decides both the prompt in Render and the exit chosen by the click, which keeps the two in
// agreement.
bool CGameMenu_ReportResult::MiniGameFollows() const
{
    const CGameObjectManager* db =
        m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
    return db && db->m_bMiniGameBetweenStages;
}

void CGameMenu_ReportResult::Initialize()
{
    CPellixManager* sound = CPellixManager::GetPellix();
    if (sound)
        sound->StopMusic();
    if (m_pGame) {
        LoadResultArt(m_pGame);
    }
    MakeCoinIcon();
    m_fStart[0] = 256.0f;
    m_fStart[1] = 184.0f;
    m_fTarget[0] = 385.0f;
    m_fTarget[1] = 68.0f;
    // The way of (129, -116) is about 173.5 pixels long, so the direction becomes about (0.74,
    // -0.67). Its unit length lets m_fSpeed be read as pixels per drawn frame.
    const float dx = m_fTarget[0] - m_fStart[0], dy = m_fTarget[1] - m_fStart[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    m_fVelocity[0] = dx / length;
    m_fVelocity[1] = dy / length;
    for (int i = 0; i < 3; ++i)
        m_fCurrent[i] = m_fStart[i];
    m_fSpeed = 14.0f;
    m_bCoinFlying = false;
    InitMenuAnim();

    // The stage's play time goes into its result record before the totals
    // are summed.
    const int stage = CurrentStage();
    CGamePlay* session = dynamic_cast<CGamePlay*>(m_pSession);
    if (m_pGame && session && stage >= 0 && stage < CGame::STAGE_COUNT && m_pGame->m_pStageResults[stage])
        m_pGame->m_pStageResults[stage][4] = (int)zoz::os::Timer::getRealTime() - session->m_nLevelStartTime;

    // The level's totals: every stage of the level adds its result record.
    const int level = m_pGame ? m_pGame->GetLevelIDFromStageID(stage) : -1;
    for (int& total : m_nTotal)
        total = 0;
    // A stage that belongs to no level from 1 to 11 leaves the totals at zero.
    if (m_pGame && level >= 1 && level <= 11)
        for (int s : STAGEID[level - 1])
            if (s >= 0 && s < CGame::STAGE_COUNT && m_pGame->m_pStageResults[s])
                for (int i = 0; i < TOTALS; ++i)
                    m_nTotal[i] += m_pGame->m_pStageResults[s][i];
    // The number of collected letters replaces the summed value, so this has to come after the
    // loop. Each letter is then converted like a bonus, for 10 coins.
    if (stage == kLettersStage) {
        CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession);
        int letters = 0;
        if (play && play->m_pHUD)
            for (bool letter : play->m_pHUD->m_bLetter)
                letters += letter ? 1 : 0;
        m_nTotal[2] = letters;
    }
    for (int& shown : m_nShown)
        shown = 0;
    if (m_pGame) {
        m_pGame->m_nStatusBarMode = 0;
        // The blink counter wraps at one and a half periods: 22 updates for a period of 15, 45 for
        // 30.
        m_nBlinkPeriod = m_pGame->m_pAIManager && m_pGame->m_pAIManager->m_nAIFPSMode == 1 ? 30 : 15;
    }
    for (bool& done : m_bDone)
        done = false;
    if (CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession))
        play->m_nShowFog = 0;
    if (sound)
        sound->PlaySound(kSoundStageClear, false, 0.0f);
    m_bResumeMusic = true;
    m_nBlink = 0;
}

void CGameMenu_ReportResult::InitMenuAnim()
{
    MakeTitleAnim();
    m_nPhase = PHASE_TITLE;
}

void CGameMenu_ReportResult::Release()
{
    CGameMenuBase::Release();
    ReleaseResultArt();
}

// Takes one unit off the shown bonus and pays its coins at once; the flying coin is only for show.
// There is a single coin, so a transfer during a flight sends it back to the start. The caller
// makes sure that m_nShown[2] is above zero.
void CGameMenu_ReportResult::ConvertBonus()
{
    --m_nShown[2];
    AddCoins(m_pGame, kCoinsPerBonus);
    m_bCoinIcon = true;
    for (int i = 0; i < 3; ++i)
        m_fCurrent[i] = m_fStart[i];
    m_fSpeed = 14.0f;
    m_bCoinFlying = true;
}

// Steps 0 to 2 and 4 are counters, 3 is the coin transfer and 5 means that all are finished. The
// first unset flag decides, so the flags have to be set in order.
int CGameMenu_ReportResult::StageInProgress() const
{
    for (int stage = 0; stage < 5; ++stage)
        if (!m_bDone[stage])
            return stage;
    return 5;
}

void CGameMenu_ReportResult::FinishStage(int stage)
{
    m_bDone[stage] = true;
    // The pause is shared by the counters, so clearing it gives the next one its full rest.
    m_nPause = 0;
}

void CGameMenu_ReportResult::UpdateMenuState()
{
    if (m_nPhase == PHASE_TITLE) {
        if (m_pTitleAnim)
            m_pTitleAnim->Update();
        // Without an animation the counting starts at once; otherwise it waits until the title has
        // played through.
        if (!m_pTitleAnim || m_pTitleAnim->m_bWrapped) {
            m_nPhase = PHASE_COUNT;
            PlayMenuSound(kSoundCoin);
        }
        return;
    }
    const int stage = StageInProgress();
    if (stage == 3) {
        // The coin transfer.
        if (m_nShown[2] <= 0) {
            FinishStage(3);
            PlayMenuSound(kSoundCoin);
        } else if (m_nBlink % 15 == 0) {
            // m_nBlink runs from 0 to 21, or to 44 with the longer period, so a unit moves at 0
            // and 15, and in the longer cycle also at 30.
            ConvertBonus();
        }
    } else if (stage < 5) {
        // Step 4 shows counter 3, because the transfer takes step 3 and works on counter 2.
        const int counter = stage == 4 ? 3 : stage;
        if (m_nShown[counter] < m_nTotal[counter]) {
            // One unit per update: a total of 50 takes 50 updates to count and 17 more to rest, as
            // m_nPause has to exceed 16. A total of zero goes straight to the rest.
            ++m_nShown[counter];
        } else if (++m_nPause > kPauseUpdates) {
            FinishStage(stage);
            PlayMenuSound(kSoundCoin);
        }
    }
    UpdateCoinIcon();
}

// A click does one thing at a time: it completes the running step or, when none is left, asks to
// leave. Clicks during the title are ignored.
int CGameMenu_ReportResult::UpdatePadEvent()
{
    CMouseEventManager* queue = CMenuTouch::Queue();
    if (!queue || !queue->isClicked() || m_nPhase == PHASE_TITLE)
        return -1;
    const int stage = StageInProgress();
    if (stage < 5) {
        if (stage == 3) {
            // Pays the remainder in one go: with a bonus of 7 of which 3 have moved, 30 coins are
            // already paid and 40 follow. Zeroing the counter afterwards keeps them from being
            // paid twice.
            AddCoins(m_pGame, kCoinsPerBonus * m_nShown[2]);
            m_nShown[2] = 0;
        } else {
            const int counter = stage == 4 ? 3 : stage;
            m_nShown[counter] = m_nTotal[counter];
        }
        FinishStage(stage);
        return -1;
    }
    // With a period of 15 the counter runs from 0 to 21, and a click leaves only from 7 on.
    if (m_nBlink >= m_nBlinkPeriod / 2) {
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->StopSound(kSoundStageClear, false, 0.0f);
        PlayMenuSound(MENU_SOUND_CONFIRM);
        WaitToExit(kExitDelay, MiniGameFollows() ? EXIT_MINIGAME : EXIT_NEXT_STAGE, 0);
    }
    return -1;
}

// Once m_bWaitToExit is set, input, counters and blinking stand still and only the exit delay
// runs.
int CGameMenu_ReportResult::Update()
{
    if (!m_bWaitToExit) {
        UpdatePadEvent();
        if (++m_nBlink >= m_nBlinkPeriod * 3 / 2)
            m_nBlink = 0;
        UpdateMenuState();
        return -1;
    }
    // The session's result-pending flag lets the menu leave only once.
    CGamePlay* play = dynamic_cast<CGamePlay*>(m_pSession);
    // UpdateWaitToExit stands first so that the delay advances whatever the state of the session.
    if (!UpdateWaitToExit() || !play || !play->m_bLevelEnd)
        return -1;
    play->m_bLevelEnd = false;
    if (m_nExitParam == EXIT_MINIGAME) {
        if (m_pSession)
            m_pSession->StopGameWndSession(10);
    } else {
        CGameObjectManager* db =
            m_pGame && m_pGame->m_pAIManager ? m_pGame->m_pAIManager->m_pGameObjectManager : nullptr;
        if (db && db->m_pApplication)
            db->SetLoadScene(db->m_pApplication->m_nDeferredStage, db->m_pApplication->m_nDeferredEntry, true);
    }
    return -1;
}

int CGameMenu_ReportResult::PaintNumber(int value, bool asTime, int x, int y, int spacing)
{
    char text[32];
    // The value is taken as whole seconds: 3725 becomes 1:02:05.
    if (asTime)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", value / 3600, value / 60 % 60, value % 60);
    else
        std::snprintf(text, sizeof text, "%d", value);
    for (const char* c = text; *c; ++c) {
        // The separator of a time is module 67.
        const int module = *c == ':' ? 67 : *c + 5;
        if (m_pDigits)
            m_pDigits->PaintModule(module, x, y, 0, 0, 100, 100, 255, nullptr);
        x += spacing;
    }
    return x;
}

// The coin is drawn before it is moved, so the first frame shows it at its start. It advances per
// drawn frame, not in UpdateMenuState.
void CGameMenu_ReportResult::RenderBonus()
{
    DrawCoinCounter(m_pGame);
    if (!m_bCoinFlying)
        return;
    const int x = static_cast<int>(m_fCurrent[0]), y = static_cast<int>(m_fCurrent[1]);
    if (CurrentStage() == kLettersStage)
        PaintMenuFrame(m_pHud2, 55, x + 2, y - 40, 90);
    else
        PaintMenuFrame(m_pHud1, 41, x, y, 80);
    for (int i = 0; i < 2; ++i)
        m_fCurrent[i] += m_fVelocity[i] * m_fSpeed;
    // From 14 pixels and 0.9 more each frame, the coin passes the target after ten frames, at
    // about 180 pixels.
    m_fSpeed += 0.9f;
    const float tx = m_fTarget[0] - m_fStart[0], ty = m_fTarget[1] - m_fStart[1];
    const float cx = m_fCurrent[0] - m_fStart[0], cy = m_fCurrent[1] - m_fStart[1];
    // Squared distances from the start are compared, which needs no root. Testing for having
    // passed the target is necessary, because steps of 14 pixels or more rarely land on it
    // exactly.
    if (cx * cx + cy * cy > tx * tx + ty * ty)
        m_bCoinFlying = false;
}

void CGameMenu_ReportResult::RenderRetValue()
{
    // A section appears once the step before it is done and then stays, so finished numbers remain
    // visible and a coin still in flight is drawn during step 4.
    const auto started = [&](int stage) { return stage == 0 || m_bDone[stage - 1]; };
    if (started(0)) {
        if (m_pDigits)
            m_pDigits->PaintModule(24, 256, 124, 0, 0, 100, 100, 255, nullptr);
        PaintMenuFrame(m_pHud1, 10, 214, 144, 120);
        PaintNumber(m_nShown[0], false, 272, 122, 12);
    }
    if (started(1)) {
        if (m_pDigits)
            m_pDigits->PaintModule(24, 404, 124, 0, 0, 100, 100, 255, nullptr);
        PaintMenuFrame(m_pHud2, 27, 348, 154, 90);
        PaintNumber(m_nShown[1], false, 420, 122, 12);
    }
    if (started(2)) {
        if (m_pDigits)
            m_pDigits->PaintModule(24, 256, 186, 0, 0, 100, 100, 255, nullptr);
        if (CurrentStage() == kLettersStage)
            PaintMenuFrame(m_pHud2, 55, 200, 176, 90);
        else
            PaintMenuFrame(m_pHud1, 41, 198, 220, 80);
        PaintNumber(m_nShown[2], false, 272, 184, 12);
    }
    if (started(3))
        RenderBonus();
    if (started(4)) {
        if (m_pDigits)
            m_pDigits->PaintModule(24, 404, 186, 0, 0, 100, 100, 255, nullptr);
        PaintMenuFrame(m_pHud2, 48, 348, 216, 90);
        PaintNumber(m_nShown[3], false, 420, 184, 12);
    }
}

void CGameMenu_ReportResult::Render()
{
    if (Update() == 1)
        return;
    DrawMenuShade(100);
    if (m_nPhase == PHASE_TITLE) {
        PaintMenuFrame(m_pMenu1, 36, 0, 320);
        if (m_pTitleAnim)
            m_pTitleAnim->Draw();
        return;
    }
    PaintMenuFrame(m_pMenu1, 20, 0, 320);
    RenderRetValue();
    StringManager* strings = m_pStringManager;
    if (!strings)
        return;
    strings->DrawString(10, 1105, 310, 80, ASprite::ANCHOR_HCENTER);
    strings->DrawString(0, 1106, 20, 30, 0);
    if (AllDone()) {
        ++m_nExitShown;
        const int cycle = m_nBlinkPeriod * 3 / 2;
        // The prompt is visible for about three quarters of the cycle: 16 of 22 updates, or 33 of
        // 45.
        if (m_nBlink < cycle * 3 / 4) {
            // The line space is kept by the string manager for the whole font, so the old value is
            // put back after the prompt is drawn.
            const int spacing = strings->GetFontLineSpace(4);
            strings->SetFontLineSpace(4, 4);
            strings->DrawString(4, MiniGameFollows() ? 1058 : 1059, 310, 270, ASprite::ANCHOR_HCENTER, false, -1, 255,
                                0, 80, 80);
            strings->SetFontLineSpace(4, spacing);
        }
    }
}
