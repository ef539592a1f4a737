/*
 * Loads a stage's cinematics and decides which one holds the foreground, driving every running one
 * from Update. SetCount must come before LoadFromFile, because it fixes how many records are read,
 * and Initialize supplies the actors and camera that the cinematics use. StartCinematic either
 * starts a scene, parks it as pending until the hero is ready, or queues it behind the one
 * playing. EndCineamtic takes the queue up again or closes the bars. Dialogue lines can pause the
 * current scene, and Update resumes it once the box has finished.
 */
#include "CCinematicManager.h"

#include "CCinematic.h"
#include "CBlackScreen.h"
#include "CCDialog.h"
#include "CCinematicBlack.h"
#include "CGame.h"
#include "CLevelFileReader.h"
#include "Memory.h"

CCinematicManager::CCinematicManager() {}

CCinematicManager::~CCinematicManager() { ReleaseCinematics(); }

void CCinematicManager::SetCount(int n)
{
    ReleaseCinematics();
    m_nReserved = n > 0 ? n : 0;
}

bool CCinematicManager::LoadFromFile(CLevelFileReader& reader)
{
    // The list and the bars are cleared here rather than through ReleaseCinematics, which would
    // also zero m_nReserved and leave the loop below nothing to read.
    m_Cinematics.clear();
    delete m_pCinematicBlack;
    m_pCinematicBlack = GAME_NEW CCinematicBlack(CGame::GetGame());
    m_pCinematicBlack->m_pCinematicManager = this;
    for (int i = 0; i < m_nReserved; ++i) {
        std::unique_ptr<CCinematic> cinematic(new CCinematic(this));
        if (!cinematic->LoadFromFile(reader, i)) {
            // One bad record drops the whole set, including those already read and the reserved
            // count, so SetCount is needed before another try.
            ReleaseCinematics();
            return false;
        }
        m_Cinematics.push_back(std::move(cinematic));
    }
    return true;
}

void CCinematicManager::ReleaseCinematics()
{
    m_Cinematics.clear();
    delete m_pCinematicBlack;
    m_pCinematicBlack = nullptr;
    m_nReserved = 0;
    // A queued request names a cinematic of the array just released.
    m_Queued = Request();
    m_bPending = false;
    m_pCurrent = nullptr;
    m_bRunning = false;
    m_nRunningCount = 0;
}

CCinematic* CCinematicManager::GetCinematic(int index) const
{
    return index >= 0 && index < GetCount() ? m_Cinematics[(size_t)index].get() : nullptr;
}

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"

void CCinematicManager::Initialize(CAIManager* ai)
{
    m_pAIManager = ai;
    m_pCamera = ai ? ai->m_pGameCamera : nullptr;
    m_pGame = CGame::GetGame();
}

// Gives null until Initialize has linked an AI manager that has an actors manager.
CActorBase* CCinematicManager::FindActor(int id) const
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    return actors ? actors->FindActor(id) : nullptr;
}

namespace {

// A stage without a hero never holds a cinematic back; otherwise the hero decides.
bool heroCanRun(CAIManager* ai)
{
    CActorsManager* actors = ai ? ai->m_pActorsManager : nullptr;
    CActor_Hero* hero = actors ? actors->GetHero() : nullptr;
    return !hero || hero->IsCinematicCanRun();
}

CCDialog* dialogBox()
{
    CGame* game = CGame::GetGame();
    return game && game->m_pGamePlay ? game->m_pGamePlay->m_pDialog : nullptr;
}

void clearKeyPresses()
{
    if (CGame* game = CGame::GetGame())
        game->ClearKeyPress();
}

} // namespace

void CCinematicManager::StartCinematic(int index, bool looping, bool skippable, bool barFade, bool background)
{
    // Only one request can wait: a later one overwrites the earlier. Background requests queue
    // here too while a foreground cinematic plays.
    if (m_bRunning) {
        m_Queued.index = index;
        m_Queued.looping = looping;
        m_Queued.skippable = skippable;
        m_Queued.barFade = barFade;
        m_Queued.background = background;
        return;
    }
    CCinematic* cinematic = GetCinematic(index);
    if (!cinematic)
        return;
    cinematic->m_bLooping = looping;
    cinematic->m_bSkippable = skippable;
    // A background cinematic gets no bars, does not become m_pCurrent and does not wait for the
    // hero.
    if (background) {
        cinematic->m_bBackground = true;
        m_bPending = false;
        cinematic->Start();
        return;
    }
    if (m_pCinematicBlack)
        m_pCinematicBlack->InitCinematicBlack(CINEMATIC_BLACK_OPEN, true, barFade);
    cinematic->m_bBackground = false;
    m_bPending = false;
    m_pCurrent = cinematic;
    // A cinematic whose clock already stands past frame 0 starts without asking the hero.
    // Otherwise it stays in m_pCurrent as pending, and Update asks again each frame.
    if (heroCanRun(m_pAIManager) || cinematic->m_nCurrentFrame != 0) {
        clearKeyPresses();
        m_bRunning = true;
        cinematic->Start();
    } else {
        m_bRunning = false;
        m_bPending = true;
    }
}

void CCinematicManager::Update(float)
{
    // A line that paused the cinematic holds it until the box has finished;
    // without a box there is nothing to wait for.
    if (m_pCurrent && m_pCurrent->m_bPaused) {
        CCDialog* dialog = dialogBox();
        if (!dialog || dialog->m_bFinished)
            m_pCurrent->Resume();
    }
    // While a foreground cinematic is pending this returns early, so background ones do not
    // advance either.
    if (m_bPending) {
        if (m_pCurrent && heroCanRun(m_pAIManager)) {
            m_bPending = false;
            clearKeyPresses();
            m_bRunning = true;
            m_pCurrent->Start();
        }
        return;
    }
    if (m_nRunningCount <= 0)
        return;
    // Scenes begin behind the black screen and move once the bars reveal them.
    const bool heldBehindBlack = m_pCinematicBlack && m_pCinematicBlack->m_eStep == CINEMATIC_BLACK_OPEN
                                 && m_pCinematicBlack->m_bFade;
    for (size_t i = 0; !heldBehindBlack && i < m_Cinematics.size(); ++i)
        if (m_Cinematics[i]->m_bRunning)
            m_Cinematics[i]->Update();
    CGame* game = CGame::GetGame();
    if (m_pCurrent && game && game->IsKeyHold(1))
        SkipCinematic();
}

void CCinematicManager::EndCineamtic()
{
    if (m_Queued.index != -1) {
        Request request = m_Queued;
        // Emptied before the next one starts, so the same request is not played again when that
        // one ends. An index that matches no cinematic falls through to closing the bars.
        m_Queued = Request();
        CCinematic* next = GetCinematic(request.index);
        if (next) {
            next->m_bLooping = request.looping;
            next->m_bSkippable = request.skippable;
            next->m_bBackground = request.background;
            m_bPending = false;
            clearKeyPresses();
            m_bRunning = true;
            m_pCurrent = next;
            next->Start();
            return;
        }
    }
    CGame* game = CGame::GetGame();
    if (m_pCinematicBlack) {
        // Behind the stage's opening black screen the bars just vanish.
        const int black = game && game->m_pBlackScreen ? game->m_pBlackScreen->GetBackState() : 0;
        if (black == 1 || black == 2)
            m_pCinematicBlack->EndCinematicBlack();
        else
            m_pCinematicBlack->InitCinematicBlack(CINEMATIC_BLACK_CLOSE, true, true);
    }
    if (game && game->m_pGamePlay && game->m_pGamePlay->m_pGamePad)
        game->m_pGamePlay->m_pGamePad->Clean();
}

void CCinematicManager::SkipCinematic()
{
    if (m_pCurrent)
        m_pCurrent->Skip();
    // The box is closed even when there is no current cinematic to skip.
    if (CCDialog* dialog = dialogBox())
        dialog->DialogExit();
}

void CCinematicManager::StartDialog(int text, int speaker, bool open, bool close, int t0, int t1, int t2, int t3,
                                    bool keepRunning)
{
    // Without a box this returns before the pause, so the cinematic runs on.
    CCDialog* dialog = dialogBox();
    if (!dialog)
        return;
    dialog->SetDialogInfo(text, speaker, 1, open, close);
    dialog->SetTime(t0, t1, t2, t3, 0);
    if (!keepRunning && m_pCurrent)
        m_pCurrent->Pause();
}
