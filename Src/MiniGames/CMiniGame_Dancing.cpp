#include "CMiniGame_Dancing.h"

#include "ASprite.h"
#include "CAchievementManager.h"
#include "CGame.h"
#include "CGameMiniGame.h"
#include "CMouseEventManager.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "ISceneNode.h"
#include "Memory.h"
#include "StringManager.h"
#include "os.h"

#include <cwchar>
#include <utility>

using zoz::core::vector3df;

int g_DanceSoundID[6] = { 316, 315, 313, 318, 317, 314 };
const int S_PRESS_BUTTON[4] = { 1, 8, 4, 2 };

namespace {

const float kPi = 3.14159265358979f;
const int g_InstrumentNum[6] = { 4, 4, 5, 5, 6, 6 };
const int g_Cadence[2] = { 800, 500 };
const int g_LevelScore[6] = { 50, 100, 180, 260, 340, 400 };
/// Time added on entering each level from the menus (ms).
const int g_AwardTime[6] = { 10000, 10000, 20000, 20000, 30000, 30000 };
const int kMusicDance = 300;
const float kWaitMs = 3200.0f;
const int kPauseMs = 600;
const int kWaitAfterLastNoteMs = 500;
const int kResultMs = 1999;
const int kEndMs = 3000;

int levelRow(int level) { return level >= 0 && level < 6 ? level : 0; }

void reseed()
{
    if (CRandom* random = CRandom::GetRandom())
        random->SetSeed(zoz::os::Timer::getRealTime());
}

void playSound(int id)
{
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlaySound(id, false, 0.0f);
}

} // namespace

// ---------------------------------------------------------------------------
// The dancer

int CMiniGame_Actor_Thorsk::PoseOfSound(int soundId)
{
    switch (soundId) {
    case 313:
    case 314: return 1;
    case 315: return 2;
    case 318: return 3;
    case 316:
    case 317: return 4;
    default: return 0;
    }
}

void CMiniGame_Actor_Thorsk::Initialize()
{
    BuildScene("Actors/thorsk_anim_dance.bdae", true);
    if (m_pNode) {
        m_pNode->setScale(vector3df(0.2f, 0.2f, 0.2f));
        m_pNode->setRotation(MiniGameYawQuaternion(3 * kPi / 2));
        m_pNode->setPosition(vector3df(-100, 50, 0));
    }
    SetCurrentAnimation(0, true);
    EnterState(-1);
}

void CMiniGame_Actor_Thorsk::EnterState(int soundId)
{
    const int pose = PoseOfSound(soundId);
    if (pose == m_nState)
        return;
    m_nState = pose;
    SetCurrentAnimation(pose, pose == 0);
}

void CMiniGame_Actor_Thorsk::Update(float dt)
{
    CMiniGame_Actor_Base::Update(dt);
    UpdateControlInfo();
    if (IsAnimationEnd())
        EnterState(-1);
}

// ---------------------------------------------------------------------------
// The game

CMiniGame_Dancing::CMiniGame_Dancing()
    : m_pStage(nullptr)
    , m_pHUDSprite(nullptr)
    , m_pHintSprite(nullptr)
    , m_nNoteIndex(-1)
    , m_nTurnClock(0)
    , m_nWaitClock(0)
    , m_nResult(RESULT_NONE)
    , m_nState(STATE_WAITING)
    , m_Notes{}
    , m_pButtonTouch{}
    , m_bButtonClicked{}
    , m_fDemoClock(0.0f)
    , m_nScore(0)
    , m_nTimeLeft(50000)
{
}

CMiniGame_Dancing::~CMiniGame_Dancing() { delete m_pStage; }

int CMiniGame_Dancing::NoteCount(int level) { return g_InstrumentNum[levelRow(level)]; }
int CMiniGame_Dancing::Cadence(int level) { return g_Cadence[levelRow(level) % 2]; }
int CMiniGame_Dancing::LevelScore(int level) { return g_LevelScore[levelRow(level)]; }

int CMiniGame_Dancing::GetMoudleByInstrmentID(INSTRUMENT_TYPE instrument, bool pressed)
{
    static const int frames[4] = { 32, 28, 30, 34 };
    if (instrument < 0 || instrument > 3)
        return -1;
    return frames[instrument] + (pressed ? 1 : 0);
}

void CMiniGame_Dancing::Initialize()
{
    reseed();
    m_Dancer.Initialize();
    m_Dancer.AttachNode();
    m_pStage = GAME_NEW CMiniGame_Actor_Base;
    m_pStage->BuildScene("Actors/stage_game.bdae", false);
    m_pStage->AttachNode();
    if (m_pStage->m_pNode)
        m_pStage->m_pNode->setRotation(MiniGameYawQuaternion(-kPi / 2));
    if (CGameMiniGame* host = Host())
        host->m_nTimeLimit = 0;
    for (int i = 0; i < BUTTONS; ++i)
        m_rcButtons[i] = zoz::core::rect<int>(70 + 90 * i, 220, 130 + 90 * i, 280);
    SetupCamera(vector3df(1000, 500, 0), vector3df(0, 300, 0), vector3df(0, 1, 0));
    CMiniGame_Base::Initialize();
    InitMiniGameData();
    if (CPellixManager* sound = CPellixManager::GetPellix())
        sound->PlayMusic(kMusicDance, false, 0.0f);
}

void CMiniGame_Dancing::InitMiniGameData()
{
    if (m_pGame) {
        m_pHUDSprite = m_pGame->GetSprite(14);
        m_pHintSprite = m_pGame->GetSprite(1);
        m_pStringManager = m_pGame->m_pStringManager;
    }
    for (SNote& note : m_Notes)
        note = SNote{ 0.0f, 0.0f, 0 };
    for (int i = 0; i < BUTTONS; ++i) {
        m_pButtonTouch[i] = nullptr;
        m_bButtonClicked[i] = false;
    }
    m_nLevel = 0;
    m_nScore = 0;
    m_nTimeLeft = 50000;
    EnterState(STATE_WAITING);
}

int CMiniGame_Dancing::PressedButton() const
{
    for (int i = 0; i < BUTTONS; ++i)
        if (m_bButtonClicked[i])
            return i;
    return -1;
}

void CMiniGame_Dancing::Update(float dt)
{
    m_Dancer.Update(dt);
    for (bool& clicked : m_bButtonClicked)
        clicked = false;
    CMouseEventManager* queue = m_pGame ? m_pGame->m_pMouseEventManager : nullptr;
    const int notes = NoteCount(m_nLevel);
    for (int i = 0; queue && i < BUTTONS; ++i) {
        const CMouseEventManager::TouchEvent* down = queue->isRegionClicked(&m_rcButtons[i]);
        if (down && m_nState == STATE_TURN) {
            m_bButtonClicked[i] = true;
            m_pButtonTouch[i] = down->pTouch;
            // Whichever button it is, the note the dancer expects sounds.
            if (m_nNoteIndex < notes) {
                playSound(g_DanceSoundID[m_nNoteIndex]);
                m_Dancer.EnterState(g_DanceSoundID[m_nNoteIndex]);
            }
        }
        if (m_bButtonClicked[i] && queue->isRegionUnClicked(&m_rcButtons[i], m_pButtonTouch[i])) {
            m_bButtonClicked[i] = false;
            m_pButtonTouch[i] = nullptr;
        }
    }
    UpdateState(dt);
    if (m_nState == STATE_DEMONSTRATION || m_nState == STATE_TURN || m_nState == STATE_RESULT) {
        m_nTimeLeft -= (int)dt;
        if (m_nTimeLeft < 0) {
            m_nTimeLeft = 0;
            EnterState(m_nLevel == 5 ? STATE_TIME_UP_LAST : STATE_TIME_UP);
        }
    }
}

void CMiniGame_Dancing::EnterState(MINIGAME_DANCING_STATE state)
{
    m_nState = state;
    if (state != STATE_RESULT)
        MiniGameLog("dancing state %d, level %d, score %d", state, m_nLevel, m_nScore);
    m_fDemoClock = 0.0f;
    const int notes = NoteCount(m_nLevel);
    const int cadence = Cadence(m_nLevel);
    switch (state) {
    case STATE_NEW_SEQUENCE: {
        reseed();
        for (int i = 0; i < 4; ++i)
            m_Notes[i].instrument = i;
        for (int i = 0; i < 4; ++i) {
            const int j = i + CRandom::Random(65535) % (4 - i);
            std::swap(m_Notes[i], m_Notes[j]);
        }
        m_Notes[4].instrument = CRandom::Random(0, 1);
        m_Notes[5].instrument = CRandom::Random(2, 3);
        for (int k = 0; k < MAX_NOTES; ++k) {
            switch (m_Notes[k].instrument) {
            case 0: g_DanceSoundID[k] = 318; break;
            case 1: g_DanceSoundID[k] = 315; break;
            case 2: g_DanceSoundID[k] = CRandom::Random(-1, 1) > 0 ? 313 : 314; break;
            default: g_DanceSoundID[k] = CRandom::Random(-1, 1) > 0 ? 316 : 317; break;
            }
        }
        for (int k = 0; k < notes; ++k) {
            m_Notes[k].pressTime = 0.0f;
            m_Notes[k].playTime = (float)(k * cadence);
        }
        m_nNoteIndex = 0;
        m_nResult = RESULT_NONE;
        MiniGameLog("dancing sequence %d %d %d %d %d %d of %d", m_Notes[0].instrument, m_Notes[1].instrument,
                    m_Notes[2].instrument, m_Notes[3].instrument, m_Notes[4].instrument, m_Notes[5].instrument, notes);
        EnterState(STATE_DEMONSTRATION);
        break;
    }
    case STATE_DEMONSTRATION:
    case STATE_PAUSE:
        m_nTurnClock = 0;
        break;
    case STATE_TURN:
        m_nNoteIndex = 0;
        m_nTurnClock = 0;
        m_nWaitClock = 0;
        break;
    case STATE_RESULT:
        if (m_nResult != RESULT_TOO_SLOW && m_nResult != RESULT_WRONG) {
            const int last = (int)m_Notes[notes - 1].pressTime;
            const int points = last < PerfectLimit(m_nLevel) ? 30 : 20;
            m_nResult = points == 30 ? RESULT_PERFECT : RESULT_GOOD;
            m_nScore += points;
            if (CGameMiniGame* host = Host())
                host->StartAinmWardScore(240, 160, points);
        }
        MiniGameLog("dancing state %d, level %d, score %d, result %d", state, m_nLevel, m_nScore, m_nResult);
        m_nTurnClock = 0;
        break;
    case STATE_TIME_UP:
    case STATE_TIME_UP_LAST:
        m_nTurnClock = 0;
        Report(m_nLevel, 6, m_nScore / 10);
        if (m_nLevel == 5)
            if (CAchievementManager* achievements = CAchievementManager::GetInstance())
                achievements->Complete(15);
        break;
    default:
        break;
    }
}

void CMiniGame_Dancing::UpdateState(float dt)
{
    const int notes = NoteCount(m_nLevel);
    const int cadence = Cadence(m_nLevel);
    switch (m_nState) {
    case STATE_WAITING:
        m_fGameTime += dt;
        if (m_fGameTime > kWaitMs)
            EnterState(STATE_NEW_SEQUENCE);
        break;
    case STATE_DEMONSTRATION:
        m_fDemoClock += dt;
        if (m_nNoteIndex < notes) {
            if (m_fDemoClock >= m_Notes[m_nNoteIndex].playTime) {
                playSound(g_DanceSoundID[m_nNoteIndex]);
                m_Dancer.EnterState(g_DanceSoundID[m_nNoteIndex]);
                ++m_nNoteIndex;
            }
        } else if (m_fDemoClock >= (float)((notes + 1) * cadence)) {
            EnterState(STATE_PAUSE);
        }
        break;
    case STATE_PAUSE:
        m_nTurnClock = (int)((float)m_nTurnClock + dt);
        if (m_nTurnClock > kPauseMs)
            EnterState(STATE_TURN);
        break;
    case STATE_TURN: {
        m_nTurnClock = (int)((float)m_nTurnClock + dt);
        if (m_nTurnClock >= TurnLimit(m_nLevel)) {
            m_nResult = RESULT_TOO_SLOW;
            EnterState(STATE_RESULT);
            break;
        }
        if (m_nNoteIndex >= notes) {
            m_nWaitClock = (int)((float)m_nWaitClock + dt);
            if (m_nWaitClock > kWaitAfterLastNoteMs) {
                m_nResult = RESULT_NONE;
                EnterState(STATE_RESULT);
                break;
            }
        }
        // A press during the wait after the last note is judged against the
        // next record of the sequence, so a wrong extra press still fails the
        // turn; once all six records are used a press asks for nothing.
        const int button = PressedButton();
        if (button < 0 || m_nNoteIndex >= MAX_NOTES)
            break;
        SNote& note = m_Notes[m_nNoteIndex];
        note.pressTime = (float)m_nTurnClock;
        if (S_PRESS_BUTTON[button] == S_PRESS_BUTTON[note.instrument]) {
            ++m_nNoteIndex;
        } else {
            m_nResult = RESULT_WRONG;
            EnterState(STATE_RESULT);
        }
        break;
    }
    case STATE_RESULT:
        m_nTurnClock = (int)((float)m_nTurnClock + dt);
        if (m_nTurnClock > kResultMs) {
            int level = m_nLevel;
            for (int i = 0; i < LEVELS; ++i)
                if (g_LevelScore[i] > m_nScore) {
                    level = i;
                    break;
                }
            if (level != m_nLevel) {
                if (!EnteredFromStage()) {
                    m_nTimeLeft += g_AwardTime[level];
                    if (CGameMiniGame* host = Host()) {
                        host->StartAinmWardTime(30, 270, g_AwardTime[level] / 1000);
                        host->StartAnimLevelUp();
                    }
                }
                m_nLevel = level;
            }
            EnterState(STATE_NEW_SEQUENCE);
        }
        break;
    case STATE_TIME_UP:
    case STATE_TIME_UP_LAST:
        m_nTurnClock = (int)((float)m_nTurnClock + dt);
        break;
    default:
        break;
    }
}

bool CMiniGame_Dancing::IsGameOver()
{
    return (m_nState == STATE_TIME_UP || m_nState == STATE_TIME_UP_LAST) && m_nTurnClock > kEndMs;
}

int CMiniGame_Dancing::PaintNumber(int value, int x, int y, int, bool asTime, bool rightAligned)
{
    return PaintHostNumber(value, x, y, asTime, rightAligned);
}

void CMiniGame_Dancing::Render2D()
{
    const int notes = NoteCount(m_nLevel);
    const int pressed = PressedButton();
    for (int i = 0; i < BUTTONS; ++i)
        MiniGamePaintFrame(m_pHintSprite, GetMoudleByInstrmentID(i, i == pressed), 70 + 90 * i, 220);

    // Played and pressed notes rise from their buttons at 100 pixels a second.
    for (int j = 0; j <= m_nNoteIndex && j < notes; ++j) {
        const SNote& note = m_Notes[j];
        float d = 0.0f;
        if (m_nState == STATE_DEMONSTRATION)
            d = m_fDemoClock - note.playTime;
        else if (m_nState == STATE_TURN && note.pressTime > 0.0f)
            d = (float)m_nTurnClock - note.pressTime;
        if (d <= 0.0f)
            continue;
        const int i = note.instrument;
        MiniGamePaintFrame(m_pHUDSprite, 71, 90 + 90 * i, (int)(280.0f - 0.1f * d));
        MiniGamePaintFrame(m_pHintSprite, GetMoudleByInstrmentID(i, true), 70 + 90 * i, (int)(220.0f - 0.1f * d));
    }

    StringManager* strings = m_pStringManager;
    if (strings) {
        if (m_nState == STATE_DEMONSTRATION) {
            strings->DrawString(11, 1093, 240, 50, 1);
        } else if (m_nState == STATE_TURN) {
            strings->DrawString(11, 1094, 240, 50, 1);
            strings->DrawString(9, 1092, 230, 100, 0);
            wchar_t text[16];
            std::swprintf(text, 16, L"%d", (TurnLimit(m_nLevel) - m_nTurnClock) / 1000 + 1);
            strings->DrawString(9, text, 270, 100, 0);
        } else if (m_nState == STATE_RESULT) {
            strings->DrawString(11, strings->m_nLanguage == 2 ? 1105 : 1091, 240, 50, 1);
        }
    }
    if (m_nState == STATE_PAUSE && m_nTurnClock <= 499)
        MiniGamePaintFrame(m_pHUDSprite, 118, 190, 130);
    if (strings) {
        switch (m_nResult) {
        case RESULT_TOO_SLOW: strings->DrawString(10, 1041, 240, 140, 1); break;
        case RESULT_WRONG: strings->DrawString(10, 1096, 240, 120, 1); break;
        case RESULT_GOOD: strings->DrawString(10, 1098, 240, 120, 1); break;
        case RESULT_PERFECT: strings->DrawString(10, 1100, 240, 120, 1); break;
        default: break;
        }
    }
    if (!EnteredFromStage())
        RenderLevelBox();
    RenderClock(m_nTimeLeft / 1000);
    MiniGamePaintFrame(m_pHintSprite, 1, 400, 260);
    RenderScoreGroup(m_nScore, LevelScore(m_nLevel), m_nLevel == 5, false);
    if (strings) {
        if (m_nState == STATE_TIME_UP_LAST)
            strings->DrawString(11, 1150, 240, 160, 1);
        else if (m_nState == STATE_TIME_UP)
            strings->DrawString(11, 1041, 240, 160, 1);
    }
}
