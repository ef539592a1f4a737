#include "CCinematicManager.h"

#include "CCinematic.h"
#include "CLevelFileReader.h"

CCinematicManager::CCinematicManager() {}

CCinematicManager::~CCinematicManager() { ReleaseCinematics(); }

void CCinematicManager::SetCount(int n)
{
    ReleaseCinematics();
    m_nReserved = n > 0 ? n : 0;
}

bool CCinematicManager::LoadFromFile(CLevelFileReader& reader)
{
    m_Cinematics.clear();
    for (int i = 0; i < m_nReserved; ++i) {
        std::unique_ptr<CCinematic> cinematic(new CCinematic(this));
        if (!cinematic->LoadFromFile(reader)) {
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
    m_nReserved = 0;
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

CActorBase* CCinematicManager::FindActor(int id) const
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    return actors ? actors->FindActor(id) : nullptr;
}

namespace {

bool heroCanRun(CAIManager* ai)
{
    CActorsManager* actors = ai ? ai->m_pActorsManager : nullptr;
    CActor_Hero* hero = actors ? actors->GetHero() : nullptr;
    return !hero || hero->IsCinematicCanRun();
}

void clearKeyPresses()
{
    if (CGame* game = CGame::GetGame())
        game->ClearKeyPress();
}

} // namespace

void CCinematicManager::StartCinematic(int index, bool looping, bool skippable, bool barFade, bool background)
{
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
    if (background) {
        cinematic->m_bBackground = true;
        m_bPending = false;
        cinematic->Start();
        return;
    }
    cinematic->m_bBackground = false;
    m_bPending = false;
    m_pCurrent = cinematic;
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
    // Without a dialogue box on screen a paused line has nothing to wait for.
    if (m_pCurrent && m_pCurrent->m_bPaused)
        m_pCurrent->Resume();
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
    for (size_t i = 0; i < m_Cinematics.size(); ++i)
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
    if (game && game->m_pGamePlay && game->m_pGamePlay->m_pGamePad)
        game->m_pGamePlay->m_pGamePad->Clean();
}

void CCinematicManager::SkipCinematic()
{
    if (m_pCurrent)
        m_pCurrent->Skip();
}

void CCinematicManager::StartDialog(int, int, bool, bool, int, int, int, int, bool keepRunning)
{
    if (!keepRunning && m_pCurrent)
        m_pCurrent->Pause();
}
