// The step-wise load of a stage: one step per game frame, so the screen
// keeps drawing its loading picture while the level file, the effects, the
// background and the actors come in.

#include "CGameObjectManager.h"

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObject_Application.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "HUD.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "SettingBlock.h"
#include "os.h"

#include <algorithm>

namespace {

enum {
    STEP_READ_LEVEL = 0,
    STEP_EFFECTS = 1,
    STEP_BACKGROUND = 2,
    STEP_ACTORS = 3,
    STEP_EFFECT_WAYPOINTS = 4,
    STEP_FINISH = 5,
};

CActorsManager* actorsOf(CAIManager* ai) { return ai ? ai->m_pActorsManager : nullptr; }
CBackGround* backGroundOf(CAIManager* ai) { return ai ? ai->m_pBackGround : nullptr; }
CGameCamera* cameraOf(CAIManager* ai) { return ai ? ai->m_pGameCamera : nullptr; }

// The stages of levels 1 to 11, five to a row, -1 for none.
const int kLevelStages[12][5] = {
    {-1, -1, -1, -1, -1}, {0, 1, -1, -1, -1},  {3, -1, -1, -1, -1},   {7, -1, -1, -1, -1},
    {4, 5, -1, -1, -1},   {6, -1, -1, -1, -1}, {8, 10, 23, 9, -1},    {11, 12, 25, -1, -1},
    {16, 17, 30, -1, -1}, {13, 2, -1, -1, -1}, {15, -1, -1, -1, -1},  {20, 27, 31, 26, 28},
};

} // namespace

int CGameObjectManager::GetStageMusic(int stage)
{
    switch (stage) {
    case 0: case 1: case 34: return 295;
    case 2: case 13: return 319;
    case 3: return 306;
    case 4: case 11: case 36: return 309;
    case 5: case 12: return 310;
    case 6: case 35: return 303;
    case 7: return 307;
    case 8: case 9: case 10: case 23: return 304;
    case 15: return 302;
    case 16: case 17: case 30: return 312;
    case 20: case 22: case 26: case 27: case 28: case 29: case 31: return 404;
    default: return -1;
    }
}

void CGameObjectManager::StartLoad(int stage, int entry)
{
    SetLoading(1);
    if (CPellixManager* pellix = CPellixManager::GetPellix())
        pellix->StopAllAudio();
    m_nLoadStage = stage;
    m_nLoadEntry = entry;
}

void CGameObjectManager::SetLoading(int on)
{
    m_nLoading = on;
    m_nLoadingStep = 0;
    CGame* game = CGame::GetGame();
    CPellixManager* pellix = CPellixManager::GetPellix();
    if (on) {
        if (game)
            game->m_nFrameInterval = 0;
        if (pellix) {
            pellix->StopAllAudio();
            pellix->SetMasterVolume(0.0f);
            pellix->PauseCurMusic(0.0f);
        }
        return;
    }
    if (game)
        game->m_nFrameInterval = game->m_pDevice && game->m_pDevice->m_nDeviceClass == 2 ? 30 : 60;
    // A stage change that starts a level keeps silent until the player taps
    // its loading screen.
    CGamePlay* play = game ? game->m_pGamePlay : nullptr;
    if (!play)
        return;
    const bool firstStage = game->GetStageIDFromLevelID(game->GetLevelIDFromStageID(m_nLoadStage)) == m_nLoadStage;
    if (play->m_bLevelLoadScreen && firstStage)
        return;
    if (pellix)
        pellix->SetMasterVolume((float)GetSettingInt(game->m_Setting, SETTING_MASTER_VOLUME) / 100.0f);
    play->ReleaseData();
    if (pellix)
        pellix->ResumeCurMusic(0.0f);
}

void CGameObjectManager::LoadLevel(int stage)
{
    CGame* game = CGame::GetGame();
    if (!game)
        return;
    // The stage's enemies count up again from its actors.
    if (game->m_pGamePlay) {
        game->m_pGamePlay->m_nEnemyPlaced = 0;
        game->m_pGamePlay->m_nEnemyDefeated = 0;
    }
    // Starting a level anew forgets what its stages had collected.
    const int level = game->GetLevelIDFromStageID(stage);
    if (level >= 1 && level < 12 && game->GetStageIDFromLevelID(level) == stage) {
        for (int s : kLevelStages[level]) {
            if (s < 0)
                continue;
            if (game->m_pStageTotals[s])
                std::fill(game->m_pStageTotals[s], game->m_pStageTotals[s] + 4, 0);
            if (game->m_pStageResults[s])
                std::fill(game->m_pStageResults[s], game->m_pStageResults[s] + 5, 0);
        }
        m_nLevelFlag = 0;
    }
    // The stage's totals count what its records place at this load: a stage
    // loaded again (a restart, a continue, a way back into it) counts afresh.
    // Every pick-up stands again, so nothing of it is taken; a continue
    // counts what its checkpoint took off the stage once the records apply.
    if (stage >= 0 && stage < CGame::STAGE_COUNT) {
        if (game->m_pStageTotals[stage])
            std::fill(game->m_pStageTotals[stage], game->m_pStageTotals[stage] + 4, 0);
        if (game->m_pStageResults[stage])
            std::fill(game->m_pStageResults[stage], game->m_pStageResults[stage] + 5, 0);
    }
    // A continue keeps the ogre challenge it was playing.
    if (!(game->m_nPlayMode == 1 && game->m_Setting[SETTING_OGRE_CHALLENGE]))
        game->m_Setting[SETTING_OGRE_CHALLENGE] = 0;
    if (game->m_pGamePlay && game->m_pGamePlay->m_pHUD)
        game->m_pGamePlay->m_pHUD->Reset();
    if (game->m_pGamePlay && stage >= 4 && stage <= 6)
        game->m_pGamePlay->m_nShowFog = 1;
    // A stage has been started: the game is no longer a fresh one.
    game->m_Setting[SETTING_FRESH_START] = 0;
    SetSettingInt(game->m_Setting, SETTING_STAGE, stage);
    game->SaveSetting();
}

int CGameObjectManager::UpdateLoadByStep()
{
    CGame* game = CGame::GetGame();
    CActorsManager* actors = actorsOf(m_pAIManager);
    CBackGround* background = backGroundOf(m_pAIManager);
    switch (m_nLoadingStep) {
    case STEP_READ_LEVEL: {
        if (game) {
            game->UnLoadSFXSound();
            if (!game->m_bCheatOpened) {
                const int level = game->GetLevelIDFromStageID(m_nLoadStage);
                if (level > GetSettingInt(game->m_Setting, SETTING_REACHED_LEVEL)) {
                    SetSettingInt(game->m_Setting, SETTING_REACHED_LEVEL, level);
                    game->SaveSetting();
                }
            }
            game->Reset2DData();
        }
        if (LoadLevelFile(m_nLoadStage) != 0) {
            zoz::os::Printer::log("Stage level file not read", "Design.lev", zoz::ELL_ERROR);
            return LOAD_FAILED;
        }
        if (background)
            background->ReleaseBackGround();
        if (actors)
            actors->ReleaseActors();
        if (game)
            game->ReleaseSFX();
        if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
            if (smgr->getRootSceneNode())
                smgr->getRootSceneNode()->removeAll();
        break;
    }
    case STEP_EFFECTS:
        if (game)
            game->LoadSFX();
        LoadLevel(m_nLoadStage);
        break;
    case STEP_BACKGROUND:
        if (background)
            background->LoadBackGroundFromGameObjectManager(m_nLoadStage);
        if (actors)
            actors->StartLoadActorsFromGameObjectManager();
        break;
    case STEP_ACTORS:
        if (actors && actors->UpdateLoadActorsFromGameObjectManager() == -1)
            return -1;
        break;
    case STEP_EFFECT_WAYPOINTS:
        // The effects read the stage's way points once the actors exist.
        if (game && game->m_pSFXManager)
            game->m_pSFXManager->ReloadWayPoint();
        break;
    case STEP_FINISH:
        finishLoad();
        SetLoading(0);
        return afterLoad();
    default: return 0;
    }
    if (m_nLoading)
        ++m_nLoadingStep;
    return -1;
}

void CGameObjectManager::placeCamera(CGameCamera& camera)
{
    camera.UpdateCamera();
    camera.StickCameraDirToWPDir(1);
    camera.InterpolateEyePositionToTarget(1, 0);
}

void CGameObjectManager::finishLoad()
{
    CActorsManager* actors = actorsOf(m_pAIManager);
    m_pHero = static_cast<CActor_Hero*>(FindHero());
    if (actors)
        actors->m_pHero = m_pHero;
    if (m_pHero) {
        m_pHero->SetUpActorByStageIndex(m_nLoadStage);
        m_pHero->PutOnGround();
    } else {
        zoz::os::Printer::log("Stage has no hero record", "Design.lev", zoz::ELL_WARNING);
    }
    CGameCamera* camera = cameraOf(m_pAIManager);
    CBackGround* background = backGroundOf(m_pAIManager);
    // The camera's routes come before the segments, which link to them.
    if (camera) {
        camera->AddCameraSceneNode();
        camera->LoadWP();
        if (m_pHero) {
            camera->SetTargetActor(m_pHero);
            camera->InitBackDis();
        }
    }
    if (actors)
        actors->InitiaSavedStatusBuffer();
    if (background)
        background->InitializeAll();
    if (actors)
        actors->InitializeAll();
    if (m_pApplication)
        m_pApplication->Start(m_nLoadEntry);
    else
        zoz::os::Printer::log("Stage has no level object", "Design.lev", zoz::ELL_WARNING);
    // The first frame already shows the camera in place behind the hero.
    if (camera && m_pHero)
        placeCamera(*camera);
    // The flying hero starts where the camera took it on its route, whatever
    // the actors' set-up and the level object's start did to its position.
    if (camera && m_pHero && m_pHero->m_nType == 157) {
        m_pHero->m_vPosition = camera->m_vHeroStart;
        m_pHero->UpdateRotateAndPosition();
    }
    if (background)
        background->SetUpFog();
    // The stage's play time counts from here.
    CGame* game = CGame::GetGame();
    if (game && game->m_pGamePlay)
        game->m_pGamePlay->m_nLevelStartTime = (int)zoz::os::Timer::getRealTime();
    SaveStatus();
}

int CGameObjectManager::afterLoad()
{
    CGame* game = CGame::GetGame();
    CActorsManager* actors = actorsOf(m_pAIManager);
    const int music = GetStageMusic(m_nLoadStage);
    CPellixManager* pellix = CPellixManager::GetPellix();
    if (music >= 0 && pellix)
        pellix->PlayMusic(music, true, 0.0f);
    if (!actors)
        return 0;
    if (!game || game->m_nPlayMode != 1) {
        actors->SaveStatus();
        return 0;
    }
    actors->LoadStatusFromFile(1);
    if (!actors->m_nLevelEntry) {
        LoadStatus(0);
        // Records that do not match the stage's actors restart it fresh.
        if (!actors->LoadStatus()) {
            if (CGameCamera* camera = cameraOf(m_pAIManager))
                camera->m_nLastCheckpoint = -1;
        }
    }
    if (actors->m_nLevelEntry) {
        LoadStatus(1);
    } else {
        if (m_pHero)
            m_pHero->m_nHP = std::max(m_CurrentStatus[0], 1);
        SetSettingInt(game->m_Setting, SETTING_LIVES,
                      CheckedSettingInt(SETTING_LIVES, m_CurrentStatus[3], CActorsManager::STATUS_FILE));
        if (m_pHero)
            m_pHero->Die(1, 0);
    }
    actors->m_nLevelEntry = 0;
    actors->SaveStatus();
    CGameCamera* camera = cameraOf(m_pAIManager);
    if (camera && m_pHero) {
        camera->SetCameraModeByCurrentNode();
        placeCamera(*camera);
        camera->FindNextWP();
        camera->FindPrevWP();
        camera->CheckNeedChangeCameraMode();
        // The hero is seen from where the camera resumes.
        for (_CameraRouteNode*& node : m_pHero->m_pCameraRouteNode)
            node = camera->m_pCurNode;
    }
    return 0;
}
