/*
 * Turns script commands into a group of enemies and reports when it has gone. ExecuteMethod stores
 * the order and its property values; Update then spends one update in PHASE_SUMMONED, calls
 * CreateEnemys in the next and watches the slots from there on. The slots do not own their actors,
 * which the actors manager may delete, so DropDeletedSlots has to run before a slot is
 * dereferenced. Property 1 counts the releases, and property 2 goes to 1 when the group is gone.
 */
#include "CEnemy_Emitter.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CEnemyAI.h"
#include "CGame.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "HUD.h"
#include "SaturatingMath.h"

using zoz::core::vector3df;

namespace {

const int kFarmerType = 52;
const int kGroundWitchType = 66;
const int kWitchAttackType = 107;
// The group's clean-up hit.
const int kCleanUpDamage = 30000;

} // namespace

void CEnemy_Emitter::Initialize()
{
    CActorBase::Initialize();
    PROPERTY_SET(2, 0);
    PROPERTY_SET(1, 0);
    // Must be set here: the member's initial 0 is PHASE_WATCHING.
    m_nEmitPhase = PHASE_IDLE;
}

void CEnemy_Emitter::Save(void*, int* size)
{
    if (size)
        *size = 0;
}

void CEnemy_Emitter::Load(void*, int* size)
{
    if (size)
        *size = 0;
    KillGroup();
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game && game->m_pGamePlay && game->m_pGamePlay->m_pHUD)
        game->m_pGamePlay->m_pHUD->m_nCountCurrent = 0;
    PROPERTY_SET(2, 0);
    PROPERTY_SET(1, 0);
    // Idle and with no live group, the kill above goes unreported. METHOD_ACTIVATE(4) leaves both
    // as they are, so the next watching update reports that group as gone.
    m_nEmitPhase = PHASE_IDLE;
    m_bGroupAlive = false;
    SetActive(true);
}

void CEnemy_Emitter::METHOD_ACTIVATE(int value)
{
    if (value == 0 || value == 1)
        m_bActive = value;
    else if (value == 4)
        KillGroup();
}

void CEnemy_Emitter::ExecuteMethod(int method, int count, int* params)
{
    switch (method) {
    case 8:
        // A command with fewer arguments than the summon needs is skipped.
        if (!params || count < 6)
            return;
        // The arguments are type and count by turns: {52, 3, -1, 0, -1, 0} asks for three of type
        // 52 and nothing else.
        for (int i = 0; i < KINDS; ++i) {
            m_aSpawnType[i] = params[2 * i];
            m_aSpawnCount[i] = params[2 * i + 1];
        }
        m_nEmitPhase = PHASE_SUMMONED;
        return;
    case 9:
        if (!params || count < 3)
            return;
        // Values pile up over the summons, as the list is not emptied; those beyond 16 are
        // dropped.
        if (m_nOverrideCount < MAX_OVERRIDES)
            m_aOverride[m_nOverrideCount++] = {params[0], params[1], params[2]};
        return;
    default: CActorBase::ExecuteMethod(method, count, params); return;
    }
}

void CEnemy_Emitter::Update()
{
    switch (m_nEmitPhase) {
    case PHASE_SUMMONED: m_nEmitPhase = PHASE_RELEASING; break;
    case PHASE_RELEASING:
        CreateEnemys();
        PROPERTY_SET(2, 0);
        PROPERTY_SET(1, SaturatingAdd(PROPERTY_GET(1), 1));
        m_nEmitPhase = PHASE_WATCHING;
        break;
    case PHASE_WATCHING: {
        DropDeletedSlots();
        bool anyActive = false;
        for (CActorBase*& slot : m_apSpawned) {
            if (!slot)
                continue;
            if (!slot->IsActivate())
                slot = nullptr;
            else
                anyActive = true;
        }
        if (!anyActive && m_bGroupAlive) {
            // Cleared before the event, so the group is reported once. A summon made by the script
            // keeps its phase, since nothing here sets it afterwards.
            m_bGroupAlive = false;
            PROPERTY_SET(2, 1);
            EVENT_ONACTIVATE();
        }
        break;
    }
    default: break;
    }
}

void CEnemy_Emitter::CreateEnemys()
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    int slot = 0;
    // Counts of 5, 4 and 2 give five of the first kind, three of the second and none of the third.
    for (int k = 0; k < KINDS && slot < SLOTS; ++k) {
        const int type = m_aSpawnType[k];
        if (m_aSpawnCount[k] <= 0 || type == -1)
            continue;
        for (int n = 0; n < m_aSpawnCount[k] && slot < SLOTS; ++n) {
            // Set even if no actor can be made: the next watching update then reports the group as
            // gone, and a script waiting for that goes on.
            m_bGroupAlive = true;
            CActorBase* actor = actors ? actors->CreateTempActor(type) : nullptr;
            // The count comes from a script: once no actor of the kind can be
            // made, none of the rest can either.
            if (!actor)
                break;
            vector3df place = m_vPosition;
            place.X += (float)CRandom::Random(-200, 200);
            place.Z += (float)CRandom::Random(-200, 200);
            CActor_Enemy* enemy = dynamic_cast<CActor_Enemy*>(actor);
            if (enemy)
                enemy->InitForCreate(place);
            else
                actor->m_vPosition = place;
            // After InitForCreate and before InitEx, so InitEx runs with these values in place.
            // For a repeated type and index the last value wins.
            for (int i = 0; i < m_nOverrideCount; ++i)
                if (m_aOverride[i].type == type)
                    actor->PROPERTY_SET(m_aOverride[i].index, m_aOverride[i].value);
            if (enemy)
                enemy->InitEx();
            m_apSpawned[slot++] = actor;
            actor->InitiaForCameraClip();
            actor->UpdateForCameraClip();
            actor->CalculateToHeroDistance();
            int height = FloatToInt(m_vPosition.Y + 3000.0f);
            if (type == kGroundWitchType) {
                if (enemy)
                    enemy->SetEnemyState(ENEMY_STATE_DESCENT, height);
            } else if (type == kWitchAttackType) {
                // The height is a local passed by address, so EnterState must read it before
                // returning.
                if (CEnemy_WitchAttack* witch = dynamic_cast<CEnemy_WitchAttack*>(actor))
                    witch->EnterState(1, &height);
            } else if (enemy) {
                enemy->SetEnemyState(ENEMY_STATE_RUN_TO, 0);
                enemy->m_bDieCollide = false;
                if (enemy->m_pEnemyAI)
                    enemy->m_pEnemyAI->SetDestVec(m_vDirectionPoint);
            }
        }
    }
}

void CEnemy_Emitter::DropDeletedSlots()
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    for (CActorBase*& slot : m_apSpawned) {
        if (!slot)
            continue;
        bool listed = false;
        // Compares addresses without touching the actor. With no manager every slot is cleared.
        for (int i = 0; actors && actors->m_ppActors && i < actors->m_nActorCount && !listed; ++i)
            listed = actors->m_ppActors[i] == slot;
        if (!listed)
            slot = nullptr;
    }
}

void CEnemy_Emitter::KillGroup()
{
    DropDeletedSlots();
    for (CActorBase*& slot : m_apSpawned) {
        CActor_Enemy* enemy = dynamic_cast<CActor_Enemy*>(slot);
        if (enemy && enemy->IsLiving()) {
            ATTACK_PARAM hit;
            const int type = enemy->m_nType;
            hit.kind = type == kFarmerType || type == kGroundWitchType || type == kWitchAttackType ? 18 : 0;
            hit.damage = kCleanUpDamage;
            hit.extra = 0;
            hit.attacker = this;
            enemy->BeAttacked(&hit);
        }
        // Emptied in every case; an actor that is not a living enemy is forgotten without a hit.
        slot = nullptr;
    }
}
