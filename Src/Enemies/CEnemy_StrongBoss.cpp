/*
 * Runs the villager boss's fight: set-up, states, hits, timed effects and the save record.
 * SetEnemyState picks clip and speed but only arms the dizzy mesh, the charge trail and the death
 * shake by setting their counters to 0. UpdateEffect, run at the end of Update, counts them up,
 * starts or ends the effect and puts the counter back to -1, which means off. BeAttacked weighs
 * damage against two stores, the guard and the life in property 0, and changes the state
 * accordingly. The model has to be loaded before InitEffect, which hangs its nodes on it.
 */
#include "CEnemy_StrongBoss.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CEnemyAI.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "EnemyAttackTables.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "SaturatingMath.h"
#include "SFX_TrailSceneNode.h"
#include "os.h"

#include <cstdio>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/Villager_boss_anim.bdae";
const char* const kDizzyModel = "Actors/dizzy.bdae";
const char* const kEnergyModel = "Actors/strongboss_charge.bdae";
const char* const kTrailTexture = "sfx/white_trace.tga";
const int kRoarSound = 396;
const int kChargeSound = 442;
const int kHurtSound = 379;

enum {
    CLIP_IDLE = 0,
    CLIP_CHARGE = 1,
    CLIP_DIZZY = 2,
    CLIP_HURT = 3,
    CLIP_GUARD_BROKEN = 8,
    CLIP_LINE_END = 9,
    CLIP_TRACK_END = 10,
    CLIP_ROAR = 15,
    CLIP_CHARGE_UP = 16,
    CLIP_AIM = 17,
    CLIP_HURT_HEAVY = 18,
};

// A scene made a hidden child of parent, with its first animator's
// timeline set not to loop.
zoz::scene::ISceneNode* loadChild(zoz::scene::ISceneNode* parent, const char* file,
                                  zoz::scene::ITimelineController** timeline)
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    zoz::scene::ISceneNode* node = smgr && parent ? smgr->loadColladaScene(file) : nullptr;
    // On failure the caller's timeline pointer is left as it was, as it is for a scene without
    // animators, so it has to start out null.
    if (!node)
        return nullptr;
    parent->addChild(node);
    if (!node->getAnimators().empty()) {
        *timeline = (*node->getAnimators().begin())->getTimelineCtrl();
        if (*timeline)
            (*timeline)->setLoop(false);
    }
    node->setVisible(false);
    return node;
}

} // namespace

CEnemy_StrongBoss::CEnemy_StrongBoss() = default;

CEnemy_StrongBoss::~CEnemy_StrongBoss()
{
    DeleteEffect();
    FinishChargeTrail();
}

void CEnemy_StrongBoss::DeleteEffect()
{
    // Each node is held twice: by its parent through addChild, which remove() ends, and by the
    // reference kept from loading, which drop() ends. With the pointer nulled, a second call does
    // nothing and InitEffect can load afresh.
    for (zoz::scene::ISceneNode** node : {&m_pDizzyNode, &m_pEnergyNode})
        if (*node) {
            (*node)->remove();
            (*node)->drop();
            *node = nullptr;
        }
}

// ---------------------------------------------------------------------------
// Set-up

void CEnemy_StrongBoss::Initialize()
{
    CActor_Enemy::Initialize();
    if (LoadModelWithFirstAnimator(kModel))
        m_pSceneNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    UpdateRotateAndPosition();
    // Taken before any save, so that the record's position starts as the place where the boss was
    // set up.
    m_vSavePos = m_vPosition;
    SetEnemyAI(ENEMY_AI_STRONG_BOSS);
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, 0);
    RegisterBody(200, 500, 200);
    LoadShadow();
    InitEffect();
}

void CEnemy_StrongBoss::InitEffect()
{
    m_nThudCount = -1;
    // A node already loaded is kept, so calling this again resets the counters without adding a
    // second mesh.
    if (!m_pDizzyNode)
        m_pDizzyNode = loadChild(m_pSceneNode, kDizzyModel, &m_pDizzyTimeline);
    m_pEffectNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Effect") : nullptr;
    if (m_pDizzyNode && m_pEffectNode)
        m_pDizzyNode->setPosition(m_pEffectNode->getAbsolutePosition() - vector3df(0.0f, 50.0f, 0.0f));
    m_nDizzyShowCount = -1;
    if (!m_pEnergyNode)
        m_pEnergyNode = loadChild(m_pSceneNode, kEnergyModel, &m_pEnergyTimeline);
    if (m_pEnergyNode && m_pEffectNode)
        m_pEnergyNode->setPosition(m_pEffectNode->getAbsolutePosition() - vector3df(0.0f, 510.0f, 0.0f));
    m_nEnergyState = -1;
    m_nChargeTrailPhase = -1;
    m_pTraceNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("trace") : nullptr;
}

// ---------------------------------------------------------------------------
// Hits

bool CEnemy_StrongBoss::IsAttackAble(ATTACKTER_TYPE)
{
    switch (m_nEnemyState) {
    case ENEMY_STATE_IDLE:
    case ENEMY_STATE_ATTACK:
    case ENEMY_STATE_CHARGE:
    case ENEMY_STATE_DIZZY:
    case ENEMY_STATE_CHARGE_UP:
    case ENEMY_STATE_AIM: return m_nGuard <= 100;
    // While recovering it can be hit again only once the hurt clock is past 300; BeAttacked sets
    // that clock to 0 with each hit that lands.
    case ENEMY_STATE_HURT: return m_fHurtTime > 300.0f && m_nGuard <= 100;
    default: return false;
    }
}

void CEnemy_StrongBoss::PROPERTY_SET(int index, int value)
{
    CActor_Enemy::PROPERTY_SET(index, value);
    // Every way a life comes back passes here: a script's property command,
    // the status load's revival. Hurts only lower the life and the
    // destruction itself sets 1, so neither clears the mark.
    if (index == 0 && value >= 2)
        m_bDestroyed = false;
}

void CEnemy_StrongBoss::Rebound()
{
    // The cast gives null for no target as well as for a target that is not the hero, and then
    // nobody is thrown.
    if (CActor_Hero* hero = dynamic_cast<CActor_Hero*>(m_pTarget))
        hero->SetState(REBOUND_STATE, 0, 0);
}

bool CEnemy_StrongBoss::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    // The damage goes into the guard before anything is decided, so the threshold test below
    // already includes this hit.
    m_nGuard = SaturatingAdd(m_nGuard, hit->damage);
    if (m_nEnemyState == ENEMY_STATE_ATTACK || m_nEnemyState == ENEMY_STATE_CHARGE
        || m_nEnemyState == ENEMY_STATE_CHARGE_UP || m_nEnemyState == ENEMY_STATE_AIM) {
        // A hit during these states must not wear the guard down, so its damage is taken out
        // again: a guard of 40 hit for 30 goes to 70 and back to 40. Life is untouched and the
        // hero is thrown back if the kind is above 0.
        m_nGuard = SaturatingSub(m_nGuard, hit->damage);
        if (hit->kind > 0)
            Rebound();
        return false;
    }
    // The hit that spends the life still plays as an ordinary hurt; only the next one to get this
    // far ends the fight. Life goes back to 1 so that the branch is not taken again by the hit
    // after it.
    if (Property(0) <= 0) {
        PROPERTY_SET(0, 1);
        // Set before the event is raised: if a handler gives life back during the call,
        // PROPERTY_SET clears the mark and it stays cleared.
        m_bDestroyed = true;
        zoz::os::Printer::log("villager boss destroyed", zoz::ELL_INFORMATION);
        EVENT_ONDESTROYED();
        if (m_nDizzyShowCount != -1 && m_pDizzyNode)
            m_pDizzyNode->setVisible(false);
        m_nDizzyShowCount = -1;
        FinishChargeTrail();
        return false;
    }
    m_fHurtTime = 0.0f;
    // With hits of 30 and kind 1, the first leaves the guard at 30 and hurts, the second makes it
    // 60, above 50, and breaks it. With kind 3 the second would still only hurt, as 60 is not
    // above 100.
    const int threshold = hit->kind == 3 || hit->kind == 4 ? 100 : 50;
    if (m_nGuard > threshold) {
        // The hit that breaks the guard costs no life; it empties the guard, and the hero is
        // thrown back unless the kind is 4.
        SetEnemyState(ENEMY_STATE_GUARD_BROKEN, 0);
        m_nGuard = 0;
        if (hit->kind != 4)
            Rebound();
        return true;
    }
    PROPERTY_SET(0, SaturatingSub(Property(0), hit->damage));
    AddAttackEffect();
    SetEnemyState(ENEMY_STATE_HURT, hit->kind);
    return true;
}

zoz::core::aabbox3df* CEnemy_StrongBoss::GetAttackBox()
{
    if (!m_pTimeline)
        return nullptr;
    // Milliseconds to the nearest frame at 30 a second, the 500 doing the rounding: 100 ms gives
    // 3500 / 1000 = 3, and 50 ms gives 2000 / 1000 = 2.
    const int frame = (m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
    const SEnemyAttackTable& t = Villager_StrongBoss_ATTACK();
    const int row = t.Find(frame);
    if (row < 0)
        return nullptr;
    // The result points into the boss itself, so it holds only until the next call; a caller that
    // needs it longer has to copy it.
    m_AttackBox = t.Box(row, m_vPosition, m_nRotY);
    return &m_AttackBox;
}

// ---------------------------------------------------------------------------
// States

void CEnemy_StrongBoss::FinishChargeTrail()
{
    // The trail node is not removed here. It is told to fade and then forgotten, so that the fade
    // can go on without the boss and no more points are added to it.
    if (m_pChargeTrail)
        m_pChargeTrail->m_bFadeOut = true;
    m_pChargeTrail = nullptr;
    m_nChargeTrailPhase = -1;
}

void CEnemy_StrongBoss::EffectsOff()
{
    if (m_nDizzyShowCount != -1) {
        if (m_pDizzyNode)
            m_pDizzyNode->setVisible(false);
        m_nDizzyShowCount = -1;
    }
    FinishChargeTrail();
}

void CEnemy_StrongBoss::SetEnemyState(int state, int arg)
{
    // Entering the same state again also overwrites this, so the previous state can equal the
    // current one.
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    // One line a change, so that a run's log shows how the fight went.
    char message[96];
    std::snprintf(message, sizeof(message), "villager boss state %d life %d at %.0f %.0f %.0f", state, Property(0),
                  m_vPosition.X, m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    CPellixManager* sound = CPellixManager::GetPellix();
    const bool earshot = m_fDistanceToHero < 3000.0f;
    switch (state) {
    case ENEMY_STATE_IDLE:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_IDLE, false);
        break;
    case ENEMY_STATE_ATTACK:
        EffectsOff();
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_ROAR, false);
        if (earshot && sound)
            sound->PlaySound(kRoarSound, false, 0.0f);
        break;
    case ENEMY_STATE_CHARGE:
        SetCurrentAnimation(CLIP_CHARGE, false);
        // Has to come before the counter is set, because it ends in FinishChargeTrail, which puts
        // the counter to -1 and would cancel the new trail.
        EffectsOff();
        m_nChargeTrailPhase = 0;
        if (earshot && sound)
            sound->PlaySound(kChargeSound, false, 0.0f);
        break;
    case ENEMY_STATE_DIZZY:
        SetCurrentAnimation(CLIP_DIZZY, false);
        // Without a timeline the counter stays off and the mesh hidden, so the boss is dizzy by
        // its clip alone.
        if (m_pDizzyTimeline) {
            if (m_pDizzyNode)
                m_pDizzyNode->setVisible(true);
            m_pDizzyTimeline->jumpTo(0);
            m_nDizzyShowCount = 0;
        }
        break;
    case ENEMY_STATE_HURT:
        SetCurrentAnimation(CLIP_HURT, false);
        FaceToHero();
        EffectsOff();
        m_nSpeed = 0;
        if (arg == 2) {
            // Kind 2 replaces the clip chosen above and gives a negative speed scaled to the
            // frame, cut to a whole number: a factor of 1.5 gives -15.
            m_nSpeed = (int)(-10.0f * GetCurFrameUseTimeScaleFactor());
            SetCurrentAnimation(CLIP_HURT_HEAVY, false);
        }
        if (sound)
            sound->PlaySound(kHurtSound, false, 0.0f);
        break;
    case ENEMY_STATE_DIE:
        UnregisterBody();
        // Arms the screen shake that UpdateEffect sets off on the 20th update from here.
        m_nThudCount = 0;
        DefeatDie();
        break;
    // Passes straight on to DIE, so the log gets two lines and the previous state seen in DIE is
    // PRE_DIE.
    case ENEMY_STATE_PRE_DIE: SetEnemyState(ENEMY_STATE_DIE, 0); break;
    case ENEMY_STATE_CHARGE_END: SetCurrentAnimation(arg == 0 ? CLIP_LINE_END : CLIP_TRACK_END, false); break;
    case ENEMY_STATE_GUARD_BROKEN:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_GUARD_BROKEN, false);
        break;
    case ENEMY_STATE_CHARGE_UP: SetCurrentAnimation(CLIP_CHARGE_UP, false); break;
    case ENEMY_STATE_AIM: SetCurrentAnimation(CLIP_AIM, false); break;
    default: break;
    }
}

void CEnemy_StrongBoss::AddEnergyEffect()
{
    // May be called repeatedly: the mesh is shown and rewound only on the first call, while the
    // shake below is asked for each time.
    if (m_nEnergyState == -1) {
        if (m_pEnergyTimeline) {
            if (m_pEnergyNode)
                m_pEnergyNode->setVisible(true);
            m_pEnergyTimeline->jumpTo(0);
        }
        m_nEnergyState = 0;
    }
    if (CSpecialFXManager* fx = GetSFXManager())
        fx->SetSfxShakeScreenSwingForSustainType(10);
}

void CEnemy_StrongBoss::RemoveEnergyEffect()
{
    if (m_nEnergyState != -1 && m_pEnergyNode) {
        m_pEnergyNode->setVisible(false);
        m_nEnergyState = -1;
    }
    if (CSpecialFXManager* fx = GetSFXManager())
        fx->SetSfxShakeScreenSwingForSustainType(0);
}

// ---------------------------------------------------------------------------
// Frame

void CEnemy_StrongBoss::ExecuteMethod(int method, int count, int* params)
{
    switch (method) {
    case 8:
        if (!params || count < 1)
            return;
        // The scale at this moment becomes the base, so starting again on a grown boss grows it
        // further from there. The rate is per millisecond: params[0] = 50 gives 0.0005, which adds
        // 1.0 to the scale after 2000 ms.
        m_bGrowing = true;
        m_nGrowTime = 0;
        m_fGrowRate = (float)params[0] * 0.01f * 0.001f;
        m_vBaseScale = m_pSceneNode ? m_pSceneNode->getScale() : vector3df(1.0f, 1.0f, 1.0f);
        return;
    case 9:
        // Stops the growth but leaves the size reached; only method 10 takes it back.
        m_bGrowing = false;
        m_nGrowTime = 0;
        m_fGrowRate = 0.0f;
        return;
    case 10:
        // Relies on the base recorded by an earlier method 8. It does not stop growth, so while
        // that is on the next Update sets the grown scale again; call 9 first.
        if (m_pSceneNode)
            m_pSceneNode->setScale(m_vBaseScale);
        return;
    default: CActor_Enemy::ExecuteMethod(method, count, params); return;
    }
}

void CEnemy_StrongBoss::Update()
{
    CActor_Enemy::Update();
    if (m_bGrowing) {
        m_nGrowTime = (int)((float)m_nGrowTime + m_fFrameTime);
        // Worked out from the base and the total time, not added to the current scale, so setting
        // it each frame does not pile up.
        const float s = (float)m_nGrowTime * m_fGrowRate;
        if (m_pSceneNode)
            m_pSceneNode->setScale(m_vBaseScale + vector3df(s, s, s));
    }
    UpdateEffect();
}

void CEnemy_StrongBoss::UpdateEffect()
{
    if (m_nThudCount >= 0 && ++m_nThudCount == 20) {
        if (CSpecialFXManager* fx = GetSFXManager())
            fx->OpenSfxShakeScreen(0, 0, 0);
        m_nThudCount = -1;
    }
    if (m_nDizzyShowCount >= 0 && ++m_nDizzyShowCount == 32) {
        if (m_pDizzyNode)
            m_pDizzyNode->setVisible(false);
        m_nDizzyShowCount = -1;
    }
    // Counter 0 is set on entering the charge, so the trail starts on the first update after it
    // and is let go at 64 if the charge lasts that long.
    if (m_nChargeTrailPhase >= 0) {
        ++m_nChargeTrailPhase;
        if (m_nChargeTrailPhase == 1) {
            CSpecialFXManager* fx = GetSFXManager();
            if (CSfxTrailSceneNode* trail = fx ? fx->GetTrailNode() : nullptr) {
                if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
                    trail->m_Material.setTexture(0, driver->getTexture(kTrailTexture));
                const bool slow = m_pAIManager && m_pAIManager->Is2GDevice();
                trail->Start(slow ? STrailStartParam::GetStrongHitTrailParam()
                                  : STrailStartParam::GetStrongBossHitTrailParam());
                m_pChargeTrail = trail;
            }
        } else if (m_nChargeTrailPhase == 64) {
            FinishChargeTrail();
        }
    }
    if (m_pChargeTrail && m_pTraceNode) {
        const vector3df p = m_pTraceNode->getAbsolutePosition();
        // The direction runs from a point 280 above the boss's position out to the trace node. The
        // track point is pushed 200 further along it: a trace node 300 out gives a point 500 out.
        vector3df n = p - vector3df(m_vPosition.X, m_vPosition.Y + 280.0f, m_vPosition.Z);
        // A trace node exactly on the centre has no direction, so the zero vector is kept and the
        // point is not moved out.
        if (n.getLength() != 0.0f)
            n.normalize();
        m_pChargeTrail->AddTrackPointWithNormal(p + n * 200.0f, n);
    }
    // Catches the states that do not call EffectsOff, such as idle, so that no trail outlives the
    // charge.
    if (m_nEnemyState != ENEMY_STATE_CHARGE && m_pChargeTrail)
        FinishChargeTrail();
}

void CEnemy_StrongBoss::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithFlightAndBody(m_nEnemyState == ENEMY_STATE_DIE && m_fFlySpeed > 0.0f);
}

// ---------------------------------------------------------------------------
// Save record

void CEnemy_StrongBoss::Save(void* buffer, int* size)
{
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_StrongBoss::Load(void* buffer, int* size)
{
    // When the record cannot be read, the boss is left in the state it is in, visible and active
    // or not.
    if (!LoadLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos))
        return;
    if (m_nSaveLife < 2) {
        PROPERTY_SET(0, 1);
    } else {
        Revive(m_nSaveLife);
        m_vPosition = m_vSavePos;
        // The brain is started anew before the state is set to idle, so nothing it held from the
        // earlier fight carries on.
        if (m_pEnemyAI)
            m_pEnemyAI->Init(m_pProperties, 0);
        SetEnemyState(ENEMY_STATE_IDLE, 0);
        // The death state takes the body away, so a revived boss has to get it back, with the same
        // size as in Initialize.
        RegisterBody(200, 500, 200);
        m_nGuard = 0;
        m_bInView = 0;
    }
    SetVisiable(false);
    SetActive(false);
}
