// The parts of the hero that the rest of the game drives without going
// through his states: the animation files, his block of the status save and
// the level-script methods.

#include "CActor_Hero.h"

#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorsManager.h"
#include "CColladaDatabase.h"
#include "CGame.h"
#include "CCinematicManager.h"
#include "CDevice.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CGamePlay.h"
#include "HUD.h"
#include "CNDSFile.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "SFX_3DSprite.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IColladaSceneNodeAnimator.h"
#include "SettingBlock.h"
#include "os.h"

#include <cstdio>
#include <cstring>

namespace {

// Words of the status block are little-endian whatever the host.
void putWord(unsigned char* out, int index, int value)
{
    // Shifting an unsigned copy keeps negative values well defined: -2 is stored as the bytes FE
    // FF FF FF. The index counts words, so word 3 fills bytes 12 to 15.
    const unsigned v = (unsigned)value;
    for (int i = 0; i < 4; ++i)
        out[index * 4 + i] = (unsigned char)(v >> (8 * i));
}

int getWord(const unsigned char* in, int index)
{
    // Gathering the bytes in an unsigned avoids shifting a one into the sign bit of an int; the
    // cast at the end brings negative values back.
    unsigned v = 0;
    for (int i = 0; i < 4; ++i)
        v |= (unsigned)in[index * 4 + i] << (8 * i);
    return (int)v;
}

// The level totals record of the level database's current stage, or null.
int* currentTotals(CAIManager* ai, CGame* game)
{
    if (!ai || !ai->m_pGameObjectManager || !game)
        return nullptr;
    const int stage = ai->m_pGameObjectManager->m_nCurrentStage;
    // The stage indexes m_pStageTotals directly, so one outside the array gives null here. The
    // entry itself may be null too, and callers test the result for both cases.
    if (stage < 0 || stage >= CGame::STAGE_COUNT)
        return nullptr;
    return game->m_pStageTotals[stage];
}

const int kKnockOutSound = 369;
const int kBoostSound = 329;
const int kHeroKnockOuts = 3;
// The HUD hint shown while the hero carries a key.
const int kCarriedKeyHint = 43;

} // namespace

// ---------------------------------------------------------------------------
// Status block

void CActor_Hero::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    // The size is set before this test, so a null buffer works as a size query. While a death is
    // pending the size is still reported, but the buffer keeps its old content.
    if (!buffer || deathPending)
        return;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    const int* totals = currentTotals(m_pAIManager, game);
    // With no totals record, four zeros stand in, so the words for totals are still written.
    const int zero[4] = {};
    if (!totals)
        totals = zero;
    putWord(out, 0, m_nLife);
    putWord(out, 1, game ? GetSettingInt(game->m_Setting, SETTING_COINS) : 0);
    // Total 3 goes into word 2 as well as word 5; Load takes it back from word 5.
    putWord(out, 2, totals[3]);
    putWord(out, 3, game ? GetSettingInt(game->m_Setting, SETTING_LIVES) : 0);
    putWord(out, 4, totals[0]);
    putWord(out, 5, totals[3]);
    putWord(out, 6, totals[1]);
    putWord(out, 7, totals[2]);
}

// The size is reported in every case, but values are restored only from a non-null buffer into an
// active hero. In HERO_STATE_DIE the lives setting keeps its present value while the rest is still
// loaded.
void CActor_Hero::Load(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    if (buffer && IsActivate()) {
        const unsigned char* in = static_cast<const unsigned char*>(buffer);
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        m_nLife = getWord(in, 0);
        // The block may come from the status save: its counters take the
        // ranges the settings save allows them.
        if (game && state != HERO_STATE_DIE)
            SetSettingInt(game->m_Setting, SETTING_LIVES,
                          CheckedSettingInt(SETTING_LIVES, getWord(in, 3), CActorsManager::STATUS_FILE));
        // The stage's totals were counted from its records as they were set
        // up: a saved total takes no other value.
        if (int* totals = currentTotals(m_pAIManager, game)) {
            // Maps each total to its word in the block and must match the order in Save: total 1
            // comes from word 6, total 3 from word 5.
            const int words[4] = {4, 6, 7, 5};
            for (int field = 0; field < 4; ++field)
                totals[field] = CheckedStageTotal(field, getWord(in, words[field]), totals[field],
                                                  CActorsManager::STATUS_FILE);
        }
        if (game)
            SetSettingInt(game->m_Setting, SETTING_COINS,
                          CheckedSettingInt(SETTING_COINS, getWord(in, 1), CActorsManager::STATUS_FILE));
    }
    // These pointers are cleared even when nothing was loaded, so no target or ground actor from
    // before the load stays in use.
    aheadBreakable = nullptr;
    lastAttacker = nullptr;
    groundActor = nullptr;
    attackTarget = nullptr;
    catchWitch = nullptr;
}

// ---------------------------------------------------------------------------
// Script methods

void CActor_Hero::ExecuteMethod(int method, int count, int* params)
{
    // The hero's own methods read one parameter; without it they do nothing.
    if ((method == 8 || method == 9 || method == 16) && (count < 1 || !params))
        return;
    // The base class gets the original count and params, so this default of 0 affects none of its
    // methods.
    const int p0 = count > 0 && params ? params[0] : 0;
    switch (method) {
    case 8:
        METHOD_SETHP(p0);
        break;
    case 9:
        METHOD_SETEFFECT(p0);
        break;
    case 16:
        // Method 16 depends on the actor type: type 193 binds or releases, while other types
        // switch the boost.
        if (m_nType == 193)
            METHOD_BIND(p0);
        else
            METHOD_SETACCELERATE(p0);
        break;
    default:
        CActorBase::ExecuteMethod(method, count, params);
        break;
    }
}

// The sound and the achievement belong to the step from above zero to below one: 5 to 0 triggers
// them, while setting 0 again does not. The old value must therefore be read before the new one is
// stored.
void CActor_Hero::METHOD_SETHP(int hp)
{
    const int old = m_nLife;
    m_nLife = hp;
    if (hp < 1 && old > 0) {
        if (CPellixManager* p = CPellixManager::GetPellix())
            p->PlaySound(kKnockOutSound, false, 0.0f);
        if (CAchievementManager* a = CAchievementManager::GetInstance())
            a->CompleteOne(kHeroKnockOuts);
    }
}

void CActor_Hero::METHOD_SETEFFECT(int kind)
{
    // Kind 1 splashes water at the hero, when the spray is not busy.
    CGame* game = CGame::GetGame();
    if (kind != 1 || !game || !game->m_pSFXManager)
        return;
    SSfx3DSprite* spray = game->m_pSFXManager->GetSprayEffectSprite();
    if (!spray || !spray->bFree)
        return;
    // Clearing bFree claims the shared sprite, so a second splash is ignored until the flag is set
    // again.
    spray->bFree = false;
    if (spray->pNode) {
        spray->pNode->setVisible(true);
        spray->pNode->setPosition(curPosition);
    }
    // Rewinding makes the splash play from its beginning rather than from where its last use left
    // the timeline.
    if (spray->pTimeline)
        spray->pTimeline->jumpTo(0);
}

// Each switch-on sets the timer to the full 4000 again rather than adding to it; switching off
// ends the boost at once by zeroing it.
void CActor_Hero::METHOD_SETACCELERATE(int on)
{
    if (on) {
        if (CPellixManager* p = CPellixManager::GetPellix())
            p->PlaySound(kBoostSound, false, 0.0f);
        boostTimer = 4000;
    } else {
        boostTimer = 0;
    }
    if (windNode)
        windNode->setVisible(on != 0);
}

void CActor_Hero::METHOD_BIND(int on)
{
    // The mode is stored whatever its value, but only 0 and 1 move the scene node: 1 hangs it
    // under the boss's "Dummy02" node, 0 puts it back under the scene root. If that parent cannot
    // be found, the node stays where it is.
    bindMode = on;
    if (!m_pSceneNode || (on != 0 && on != 1))
        return;
    zoz::scene::ISceneNode* parent = nullptr;
    if (on == 1) {
        if (dragonBoss && dragonBoss->m_pSceneNode)
            parent = dragonBoss->m_pSceneNode->getSceneNodeFromName("Dummy02");
    } else if (zoz::scene::ISceneManager* smgr = m_pSceneNode->getSceneManager()) {
        parent = smgr->getRootSceneNode();
    }
    if (parent)
        parent->addChild(m_pSceneNode);
}

// ---------------------------------------------------------------------------
// Animations

void CActor_Hero::LoadMultiAnimator(int id)
{
    // A filled slot returns at once, so callers may ask for a clip each time they need it without
    // loading it twice.
    if (id < 0 || id >= ANIMATION_COUNT || animations[id].animator)
        return;
    char path[64];
    std::snprintf(path, sizeof(path), "Actors/Thorsk/thorsk_anim_%d.bdae", id);
    // The file is opened only to learn whether it exists and is closed before the database builds
    // the animator from the same path. On failure the slot stays empty.
    CNDSFile file;
    if (!file.Open(path))
        return;
    file.Close();
    zoz::collada::ISceneNodeAnimator* animator = zoz::collada::CColladaDatabase::constructAnimator(path);
    if (!animator)
        return;
    animations[id].animator = animator;
    animations[id].controller = animator->getTimelineCtrl();
}

void CActor_Hero::LoadMultiAnimator()
{
    for (int i = 0; i < ANIMATION_COUNT; ++i) {
        if (animations[i].animator)
            animations[i].animator->drop();
        // The slot must be emptied after the drop, because the loader skips a slot whose animator
        // is set and would leave the dropped pointer in place.
        animations[i] = _Actor_Animator();
        animations[i].id = i;
    }
    for (int id = 0; id < ANIMATION_COUNT; ++id)
        if (IsResidentAnimation(id))
            LoadMultiAnimator(id);
    // Without clip 1 the run length keeps its earlier value.
    if (animations[1].controller)
        runClipLength = animations[1].controller->getClipLength(0);
}

void CActor_Hero::SetCurrentAnimation(int id, bool loop)
{
    if (id < 0 || id >= ANIMATION_COUNT) {
        zoz::os::Printer::log("hero animation id out of range", zoz::ELL_WARNING);
        return;
    }
    // Clips that are not resident are loaded on first use, so the first call for one does the file
    // work.
    LoadMultiAnimator(id);
    if (!animations[id].animator) {
        char message[64];
        std::snprintf(message, sizeof(message), "hero animation %d is missing", id);
        zoz::os::Printer::log(message, zoz::ELL_WARNING);
        return;
    }
    // The old clip is unbound while m_nCurAnimation still names it. Restarting the same clip skips
    // this, and so does -1, which ResetMultiAnimator uses for no clip.
    if (id != m_nCurAnimation && m_nCurAnimation >= 0 && m_nCurAnimation < ANIMATION_COUNT) {
        if (auto* previous = static_cast<zoz::collada::ISceneNodeAnimator*>(animations[m_nCurAnimation].animator))
            if (m_pSceneNode)
                previous->onUnbind(m_pSceneNode);
    }
    CActorBase::SetCurrentAnimation(&animations[id], loop, windNode);
    // SpinHit slows the timeline during a hit-stop, so a new clip is put back to normal speed
    // here.
    if (m_pTimeline)
        m_pTimeline->setScale(1.0f);
}

// Releases the clips loaded on demand and keeps the resident ones. Animators are taken off the
// scene node first, then unbound and dropped, so the node does not go on using a released one.
void CActor_Hero::ResetMultiAnimator()
{
    if (m_pSceneNode)
        RemoveAllAnimator(m_pSceneNode, nullptr, windNode);
    for (int id = 0; id < ANIMATION_COUNT; ++id) {
        _Actor_Animator& a = animations[id];
        if (!a.animator || IsResidentAnimation(id))
            continue;
        auto* animator = static_cast<zoz::collada::ISceneNodeAnimator*>(a.animator);
        animator->forceUnbindAll();
        animator->drop();
        a.animator = nullptr;
        a.controller = nullptr;
    }
    // The timeline may belong to a clip just dropped, and -1 keeps SetCurrentAnimation from
    // unbinding a previous clip. Both must be set before clip 0 is started.
    m_pTimeline = nullptr;
    m_nCurAnimation = -1;
    SetCurrentAnimation(0, false);
}

// ---------------------------------------------------------------------------
// Stage set-up and trigger events

int CActor_Hero::GetStageEnvMap(int stage)
{
    // Several stages share one map: stage 5 uses map 4. Unlisted stages such as 2 give -1, and the
    // caller then sets no map.
    switch (stage) {
    case 0: case 1: case 3: return 0;
    case 4: case 5: case 6: case 18: return 4;
    case 7: return 7;
    case 8: case 17: return 6;
    case 9: case 10: return 10;
    case 11: case 12: return 11;
    case 13: return 13;
    case 16: return 16;
    case 20: return 20;
    case 21: return 21;
    case 22: return 22;
    case 23: return 23;
    default: return -1;
    }
}

void CActor_Hero::SetUpActorByStageIndex(int stage)
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    // Only device class 2 gets the environment map, and below only for three actor types.
    if (!game || !game->m_pDevice || game->m_pDevice->m_nDeviceClass != 2)
        return;
    if (m_nType != 1 && m_nType != 157 && m_nType != 193)
        return;
    const int map = GetStageEnvMap(stage);
    if (map >= 0)
        SetEnvMap(m_pSceneNode, true, map);
}

void CActor_Hero::UpdateEvent()
{
    if (m_bInCinematic || !m_pRecord || !m_pRecord->m_pManager)
        return;
    CCinematicManager* cinematics = m_pAIManager ? m_pAIManager->m_pCinematicManager : nullptr;
    if (cinematics && cinematics->IsCinematicRun())
        return;
    CGameObjectManager* db = m_pRecord->m_pManager;
    // A script may replace the record's events, so walk by index over what is there.
    for (size_t i = 0; i < m_pRecord->m_Events.size(); ++i) {
        // The event is copied, since a reference into the vector could dangle once the script
        // changes it. The loop goes on after a hit, so one call can run several scripts.
        const _ActorEvent e = m_pRecord->m_Events[i];
        if (e.objectKind != 3)
            continue;
        CGameObject_Trigger* trigger = db->GetTriggers() ? db->GetTriggers()->GetTriggerFromID(e.objectId) : nullptr;
        if (!trigger || !trigger->IsActorEventTriggered(&curPosition, &lastPosition, e.key))
            continue;
        RemoveTrailEffectSoever();
        runScript(e.scriptId);
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        HUD* hud = game && game->m_pGamePlay ? game->m_pGamePlay->m_pHUD : nullptr;
        // Only the carried-key hint is taken down; other text stays up. The HUD is looked up after
        // the script has run, so this sees what the script left there.
        if (hud && hud->m_bTextOutActive && hud->m_nHintType == kCarriedKeyHint)
            hud->SetTextOutActive(false, -1, -1, -1, 0);
    }
}
