/*
 * Gives the farmer his own figure, attack test and deaths on top of the ordinary villager, whose
 * class still handles walking, turning, being hurt and the step before death. SetEnemyState is the
 * centre: it handles the farmer's own states itself and passes the others down. Deaths go through
 * DIE, with a style in arg, or end in SCARE_DIE or DISAPPEAR, which take him out of play. Init
 * loads the figure, and InitEx then records the home place and sets up brain, body and shadow.
 * Update also switches two pad buttons according to how near the hero is.
 */
#include "CEnemy_VillagerFarmer.h"

#include "CAIManager.h"
#include "CBackGround.h"
#include "CEnemyAI.h"
#include "CGame.h"
#include "CGameObjectManager.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CVectorHelper.h"
#include "HUD.h"
#include "ISceneNode.h"
#include "os.h"

#include <cstdio>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/farmer_1.bdae";
const int kDropWeaponId = 9998;

enum {
    CLIP_IDLE = 0,
    CLIP_WALK = 1,
    CLIP_RUN = 2,
    CLIP_ATTACK_0 = 3,
    CLIP_ATTACK_1 = 4,
    CLIP_HURT = 5,
    CLIP_DIE_KNOCK = 6,
    CLIP_DIE_FLY = 7,
    CLIP_DIE_FALL = 8,
};

} // namespace

CEnemy_VillagerFarmer::CEnemy_VillagerFarmer() { m_fFlyMaxHeight = 1600.0f; }

// The villager's destructor releases the animator's reference taken in Init.
CEnemy_VillagerFarmer::~CEnemy_VillagerFarmer() = default;

void CEnemy_VillagerFarmer::Init()
{
    // The figure carries its animator; the farmer keeps a reference of its
    // own, so that its clips stay valid should the node let the animator go.
    LoadModelWithFirstAnimator(kModel);
}

void CEnemy_VillagerFarmer::InitEx()
{
    UpdateRotateAndPosition();
    // Home is the place and heading he has at this moment, so both must be final before InitEx is
    // called.
    m_nTargetRotY = m_nHomeRotY = m_nRotY;
    m_vHomePos = m_vPosition;
    SetEnemyAI(ENEMY_AI_NORMAL);
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, m_bTempActor ? 1 : 0);
    RegisterBody(200, 4000, 200);
    m_vSavePos = m_vPosition;
    LoadShadow();
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

bool CEnemy_VillagerFarmer::IsCanbeScare()
{
    // Those already hurt, scared or dying are left out, so a scare cannot restart their way to
    // death.
    return m_nEnemyState == ENEMY_STATE_IDLE || m_nEnemyState == ENEMY_STATE_WALK || m_nEnemyState == ENEMY_STATE_RUN
        || m_nEnemyState == ENEMY_STATE_ATTACK;
}

bool CEnemy_VillagerFarmer::IsInFrontOfHero()
{
    CActorBase* hero = GetHeroActor();
    if (!hero)
        return false;
    // Angles run 65536 to a turn. Adding half a turn makes the bearing to the hero the bearing
    // from him: 40000 becomes 72768, masked to 7232. With the hero facing 0 that is within 16383,
    // just under a quarter turn, so the farmer is in front.
    const int fromHero = (m_nAngleToHero + 32768) & 0xFFFF;
    return std::abs(CVectorHelper::DegreeDiff(hero->m_nRotY, fromHero)) <= 16383;
}

void CEnemy_VillagerFarmer::PutOnGround()
{
    // His own background comes first and the manager's second; with neither, or when no height is
    // found, he keeps his present height.
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    float ground = 0.0f;
    if (bg && bg->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + 1000.0f, &ground, m_pTarget, 2,
                                     nullptr))
        m_vPosition.Y = ground;
}

void CEnemy_VillagerFarmer::SetEnemyState(int state, int arg)
{
    // One line a change, so that a run's log shows how the farmer went.
    char message[96];
    std::snprintf(message, sizeof(message), "farmer state %d style %d life %d at %.0f %.0f %.0f", state, arg,
                  Property(0), m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    switch (state) {
    case ENEMY_STATE_IDLE:
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_IDLE, true);
        PutOnGround();
        return;
    case ENEMY_STATE_RUN:
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        m_nSpeed = 80;
        SetCurrentAnimation(CLIP_RUN, true);
        return;
    case ENEMY_STATE_ATTACK:
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        m_nSpeed = 0;
        SetCurrentAnimation(arg ? CLIP_ATTACK_1 : CLIP_ATTACK_0, false);
        return;
    case ENEMY_STATE_SCARED:
    case ENEMY_STATE_AFTER_SCARE:
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        // The farmer has no scared behaviour of his own: both states lead at once to PRE_DIE,
        // which the villager's class handles.
        SetEnemyState(ENEMY_STATE_PRE_DIE, 0);
        return;
    case ENEMY_STATE_SCARE_DIE:
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        // Takes him out without touching his life or the HUD count, unlike DISAPPEAR.
        UnregisterBody();
        m_bDieCollide = false;
        SetActive(false);
        SetVisiable(false);
        return;
    case ENEMY_STATE_DIE: {
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        // Comes before the styles below, so that the speeds and heights they set are the ones that
        // last.
        BeginDeathFlight(arg);
        // The flag keeps a second entry into this state from adding another trail.
        if (!m_bDieTrailOn)
            AddDieFlyingEffect();
        switch (arg) {
        case 1:
        case 3:
            // Style 3 turns him to the hero and takes his present height as the flight height;
            // style 1 keeps his heading and goes faster, at -60 against -48.
            if (arg == 3) {
                FaceToHero();
                m_nSpeed = -48;
                m_fFlyHeight = m_vPosition.Y;
            } else {
                m_nSpeed = -60;
            }
            m_fFlyMaxSpeed = m_fFlySpeed = 100.0f;
            // Half the ceiling given in the constructor, and it stays so afterwards.
            m_fFlyMaxHeight = 800.0f;
            m_bClipWhenDead = false;
            SetCurrentAnimation(CLIP_DIE_FLY, true);
            break;
        case 4:
            m_nSpeed = 0;
            SetCurrentAnimation(CLIP_DIE_FALL, false);
            break;
        // Counts on from the first death clip, so the order of the clip numbers matters: style 0
        // gives 6 and style 2 gives 8, the clip of style 4 but without its stop.
        default: SetCurrentAnimation(CLIP_DIE_KNOCK + arg, false); break;
        }
        return;
    }
    case ENEMY_STATE_DIE_FALL:
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        CreateCaster(kDropWeaponId, nullptr);
        return;
    case ENEMY_STATE_DISAPPEAR: {
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
        // Counted only while the level's counter is on and the whole chain to the HUD exists. Each
        // entry into this state adds one, so it should be entered once for each death.
        if (db && db->m_bCounterActive && game && game->m_pGamePlay && game->m_pGamePlay->m_pHUD)
            ++game->m_pGamePlay->m_pHUD->m_nCountCurrent;
        UnregisterBody();
        PROPERTY_SET(0, 0);
        ReleaseTrail();
        m_bDieCollide = false;
        SetActive(false);
        ScareDie();
        SetVisiable(false);
        return;
    }
    case ENEMY_STATE_WALK:
    case ENEMY_STATE_TURN_HOME:
    case ENEMY_STATE_TURN:
    case ENEMY_STATE_HURT:
    case ENEMY_STATE_PRE_DIE:
    case ENEMY_STATE_RUN_TO:
        // As the villager.
        CEnemy_VillagerNormal::SetEnemyState(state, arg);
        return;
    default:
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        return;
    }
}

int CEnemy_VillagerFarmer::CheckAttackTo(CActorBase* target)
{
    zoz::core::aabbox3df* body = target ? target->GetBeAttackBox() : nullptr;
    if (!body)
        return -1;
    // He is turned to a hero nearer than 400 before the boxes are tried. A hit keeps that turn, so
    // the blow goes the way it was tested; a miss puts the old heading back, so that asking does
    // not turn him.
    const int previous = m_nRotY;
    if (m_fDistanceToHero < 400.0f)
        m_nRotY = m_nAngleToHero;
    // One attack frame that reaches the target is enough for 0, the answer for a possible attack;
    // -1 means none does.
    for (const SEnemyAttackFrame& entry : ATTACK_FRAMES)
        if (AttackFrameBox(entry).intersectsWithBox(*body))
            return 0;
    m_nRotY = previous;
    return -1;
}

void CEnemy_VillagerFarmer::Update()
{
    CEnemy_VillagerNormal::Update();
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    // A temporary farmer counts even while hidden; one placed in the level has to be visible.
    if ((m_bTempActor || m_bVisible) && m_fDistanceToHero < 4000.0f && game)
        game->MeetVillagers();
    CGamePad* pad = game && game->m_pGamePlay ? game->m_pGamePlay->m_pGamePad : nullptr;
    if (!pad)
        return;
    // Button 1 is held off while a living farmer has the hero within his chase radius, and given
    // back on the first update in which either no longer holds. The request for button 3 is only
    // raised here, not withdrawn.
    if (m_fDistanceToHero < m_fChaseRadius && Property(0) > 0) {
        pad->m_bButton3Request = 1;
        pad->m_bButton1Enable = 0;
    } else {
        pad->m_bButton1Enable = 1;
    }
}

void CEnemy_VillagerFarmer::Save(void* buffer, int* size)
{
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_VillagerFarmer::Load(void* buffer, int* size)
{
    // Read into a local first, so that an early return leaves home and position as they were.
    vector3df point;
    if (!LoadLifeRecordAndRevive(buffer, size, m_nSaveLife, m_nSaveActive, point))
        return;
    m_vHomePos = m_vPosition = m_vSavePos = point;
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, m_bTempActor ? 1 : 0);
    // He may have lost his body by dying since the save, so it is registered again with the size
    // used in InitEx.
    RegisterBody(200, 4000, 200);
    m_bInView = 0;
    SetVisiable(false);
    // He comes back active but hidden, with the in-view mark cleared.
    SetActive(true);
    ReleaseTrail();
}
