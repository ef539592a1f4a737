/*
 * Runs a heavy enemy that winds up, charges or swings, tires and can be flung away, along with its
 * dizzy model, weapon trail and landing thud. SetEnemyState picks the clips and arms three
 * counters, and UpdateEffect counts them on each visible frame; -1 means that an effect is off.
 * EffectsOff clears the dizzy and trail effects, so states that want one of them call it first and
 * arm theirs afterwards. The dizzy node and weapon trail belong to the villager and are released
 * in its destructor.
 */
#include "CEnemy_VillagerStrong.h"

#include "CAIManager.h"
#include "CColladaDatabase.h"
#include "CEnemyAI.h"
#include "CGameCamera.h"
#include "CGameObjectContainers.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "SFX_TrailSceneNode.h"


using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/Villager_3_anim.bdae";
const char* const kDizzyModel = "Actors/dizzy.bdae";
const char* const kTrailTexture = "sfx/white_trace.tga";
const int kWindUpSound = 396;
const int kChargeSound = 442;
const int kHurtSound = 379;

enum {
    CLIP_IDLE = 0,
    CLIP_CHARGE = 1,
    CLIP_DIZZY = 2,
    CLIP_HURT = 3,
    CLIP_DIE = 4,
    CLIP_WIND_UP = 5,
    CLIP_SWING = 6,
    CLIP_RECOVER = 7,
    CLIP_DIE_FLY = 8,
};

} // namespace

// The counters start at -1, their idle value, since 0 would already count as running in
// UpdateEffect.
CEnemy_VillagerStrong::CEnemy_VillagerStrong()
{
    m_bNoDieSmoke = true;
    m_nThudCount = -1;
    m_nDizzyShowCount = -1;
    m_nClubTrailPhase = -1;
}

CEnemy_VillagerStrong::~CEnemy_VillagerStrong()
{
    if (m_pDizzyNode) {
        // remove detaches the node from the model, and drop then gives up the reference held here.
        m_pDizzyNode->remove();
        m_pDizzyNode->drop();
        m_pDizzyNode = nullptr;
    }
    if (m_pClubTrail) {
        // The effects manager must let go of the trail before its reference is dropped.
        if (CSpecialFXManager* fx = GetSFXManager())
            fx->RemoveTrailSfx(m_pClubTrail);
        m_pClubTrail->drop();
        m_pClubTrail = nullptr;
    }
    StopDieTrail();
}

// ---------------------------------------------------------------------------
// Set-up

int CEnemy_VillagerStrong::PlaceOnWayPoint()
{
    CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
    CGameObjectManager_WayPoint* table = db ? db->GetWayPoints() : nullptr;
    const CGameObject_WayPoint* w = table && m_nWayPoint >= 0 ? table->GetWayPointFromID(m_nWayPoint) : nullptr;
    if (!w)
        return -1;
    m_vPosition.set((float)w->m_Position[0], (float)w->m_Position[1], (float)w->m_Position[2]);
    return m_nWayPoint;
}

void CEnemy_VillagerStrong::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_VillagerStrong::Init() { LoadModelWithFirstAnimator(kModel); }

void CEnemy_VillagerStrong::InitEx()
{
    SetEnemyAI(ENEMY_AI_STRONG);
    // A placed villager starts on its record's way point; one released
    // during play stays where it was put.
    const int wayPoint = m_bTempActor ? -1 : PlaceOnWayPoint();
    // Comes after the way point is applied, so the node, m_vSavePos and the body all start from
    // the final position.
    UpdateRotateAndPosition();
    m_vSavePos = m_vPosition;
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, wayPoint);
    RegisterBody(200, 400, 200);
    LoadShadow();
    // Needs the scene node and timeline of the loaded model, so it cannot run before Init.
    InitEffect();
}

// Puts an existing model under the scene root, then starts the brain with -1, meaning no way
// point, and registers the body again.
void CEnemy_VillagerStrong::AddNodeToScene()
{
    CActorBase::Initialize();
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (m_pSceneNode && smgr && smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(m_pSceneNode);
    UpdateRotateAndPosition();
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, -1);
    RegisterBody(200, 400, 200);
}

void CEnemy_VillagerStrong::InitEffect()
{
    m_nThudCount = -1;
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // The null tests on the dizzy node here and on the weapon trail below keep a second call from
    // creating either twice.
    if (smgr && m_pSceneNode && !m_pDizzyNode) {
        m_pDizzyNode = smgr->loadColladaScene(kDizzyModel);
        if (m_pDizzyNode) {
            m_pSceneNode->addChild(m_pDizzyNode);
            if (!m_pDizzyNode->getAnimators().empty()) {
                m_pDizzyTimeline = (*m_pDizzyNode->getAnimators().begin())->getTimelineCtrl();
                // Played once per dizzy spell; SetEnemyState rewinds it with jumpTo(0) each time.
                if (m_pDizzyTimeline)
                    m_pDizzyTimeline->setLoop(false);
            }
            m_pDizzyNode->setVisible(false);
        }
    }
    m_pEffectNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("Effect") : nullptr;
    if (m_pDizzyNode && m_pEffectNode)
        m_pDizzyNode->setPosition(m_pEffectNode->getAbsolutePosition() - vector3df(0.0f, 50.0f, 0.0f));
    m_nDizzyShowCount = -1;
    if (smgr && !m_pClubTrail) {
        // Created without a parent node and registered with the effects manager, so it does not
        // depend on the villager's node for being shown or hidden.
        m_pClubTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            m_pClubTrail->m_Material.setTexture(0, driver->getTexture(kTrailTexture));
        if (CSpecialFXManager* fx = GetSFXManager())
            fx->AddTrailSfx(m_pClubTrail);
    }
    m_pTraceNode = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("trace") : nullptr;
    // Start time of the swing clip, used as a marker: UpdateEffect starts the weapon trail when
    // the phase equals it. Without a timeline it is 0, which still counts as on.
    m_nSwingStart = m_pTimeline ? m_pTimeline->getClipStart(CLIP_SWING) : 0;
    m_nClubTrailPhase = -1;
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

// ---------------------------------------------------------------------------
// States

void CEnemy_VillagerStrong::EffectsOff()
{
    if (m_nDizzyShowCount != -1) {
        if (m_pDizzyNode)
            m_pDizzyNode->setVisible(false);
        m_nDizzyShowCount = -1;
    }
    // The trail fades rather than vanishing, and the phase of -1 stops new points from being added
    // to it.
    if (m_pClubTrail)
        m_pClubTrail->m_bFadeOut = true;
    m_nClubTrailPhase = -1;
}

void CEnemy_VillagerStrong::SetEnemyState(int state, int arg)
{
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    CPellixManager* sound = CPellixManager::GetPellix();
    // Wind-up and charge sounds are limited to this distance; the hurt sound plays at any range.
    const bool earshot = m_fDistanceToHero < 3000.0f;
    switch (state) {
    case ENEMY_STATE_IDLE:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_IDLE, false);
        break;
    case ENEMY_STATE_ATTACK:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_WIND_UP, false);
        if (earshot && sound)
            sound->PlaySoundChannel(kWindUpSound, false, 0.0f);
        break;
    case ENEMY_STATE_CHARGE:
        // A non-zero arg plays the charge clip with its sound, 0 plays the swing clip silently.
        // Both arm the weapon trail.
        if (arg) {
            SetCurrentAnimation(CLIP_CHARGE, false);
            if (earshot && sound)
                sound->PlaySound(kChargeSound, false, 0.0f);
        } else {
            SetCurrentAnimation(CLIP_SWING, false);
        }
        EffectsOff();
        // Must follow EffectsOff, which would set the phase back to -1.
        m_nClubTrailPhase = m_nSwingStart;
        break;
    case ENEMY_STATE_DIZZY:
        SetCurrentAnimation(CLIP_DIZZY, false);
        // Called before the dizzy node is shown, because it hides that node and stops its counter.
        EffectsOff();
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
        if (sound)
            sound->PlaySound(kHurtSound, false, 0.0f);
        break;
    case ENEMY_STATE_DIE:
        // The defeat is counted on entering this state, before the branch for the kind of death.
        if (m_bCountDefeat)
            DefeatDie();
        UnregisterBody();
        // Arg 5 is the flight with a trail. Any other arg falls on the spot and arms the thud
        // counter, which brings smoke and a screen shake later.
        if (arg == 5) {
            m_nSpeed = -96;
            m_fFlyHeight = m_vPosition.Y;
            m_fFlySpeed = m_fFlyMaxSpeed = 300.0f;
            m_bClipWhenDead = false;
            SetCurrentAnimation(CLIP_DIE_FLY, true);
            if (!m_bDieTrailOn)
                AddDieFlyingEffect();
        } else {
            SetCurrentAnimation(CLIP_DIE, false);
            m_nThudCount = 0;
        }
        break;
    case ENEMY_STATE_PRE_DIE:
        // The speed is scaled and then cut to a whole number: a factor of 0.5 gives -5, and 0.25
        // gives -2 from -2.5. ENEMY_STATE_DIE with arg 0 does not change it.
        m_nSpeed = (int)(-10.0f * GetCurFrameUseTimeScaleFactor());
        SetEnemyState(ENEMY_STATE_DIE, 0);
        break;
    // Ends everything at once: effects, death trail, activity and visibility.
    case ENEMY_STATE_DIE_FALL:
        EffectsOff();
        StopDieTrail();
        SetActive(false);
        SetVisiable(false);
        break;
    case ENEMY_STATE_CHARGE_END:
        SetCurrentAnimation(CLIP_RECOVER, false);
        EffectsOff();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Frame

void CEnemy_VillagerStrong::UpdateEffect()
{
    // The first test shields an idle counter, so -1 is never incremented. Armed with 0, the
    // counter reaches 20 on the twentieth call, fires once and goes back to -1.
    if (m_nThudCount >= 0 && ++m_nThudCount == 20) {
        AddDieSmokeEffect();
        if (CSpecialFXManager* fx = GetSFXManager())
            fx->OpenSfxShakeScreen(0, 0, 0);
        m_nThudCount = -1;
    }
    if (m_nDizzyShowCount >= 0 && ++m_nDizzyShowCount == 32) {
        if (m_pDizzyNode)
            m_pDizzyNode->setVisible(false);
        m_nDizzyShowCount = -1;
    }
    if (m_nClubTrailPhase >= 0) {
        // True on the first call after arming. The increment moves the phase off the marker, so
        // the trail starts once even if m_nAnimTime is 0: with a marker of 4000 the phase becomes
        // 4001 before the time is added.
        if (m_nClubTrailPhase == m_nSwingStart) {
            if (m_pClubTrail)
                m_pClubTrail->Start(STrailStartParam::GetStrongHitTrailParam());
            ++m_nClubTrailPhase;
        }
        m_nClubTrailPhase += m_nAnimTime;
        if (m_pClubTrail && m_pTraceNode) {
            const vector3df p = m_pTraceNode->getAbsolutePosition();
            // Points from 220 above the villager's position towards the trace node, and the trail
            // point is pushed 200 further out. With the villager at the origin and the node at
            // (300, 220, 0), the normal is (1, 0, 0) and the point (500, 220, 0). A zero length is
            // left as it is, which adds the node's own position.
            vector3df n = p - vector3df(m_vPosition.X, m_vPosition.Y + 220.0f, m_vPosition.Z);
            if (n.getLength() != 0.0f)
                n.normalize();
            m_pClubTrail->AddTrackPointWithNormal(p + n * 200.0f, n);
        }
    }
    if (m_pDieTrail)
        AddDieTrailPoint(m_pDieTrail);
}

void CEnemy_VillagerStrong::Update()
{
    CActor_Enemy::Update();
    if (!m_bVisible)
        return;
    // The counters stand still while the villager or its node is hidden, so an effect resumes
    // where it stopped.
    if (!m_pSceneNode || m_pSceneNode->isVisible())
        UpdateEffect();
    // The cart hero running into it: hit and flung away, once, while it lives.
    if (m_pTarget && m_pTarget->m_nType == CART_HERO_TYPE && IsLiving()
        && (m_pTarget->m_vPosition - m_vPosition).getLength() < 500.0f) {
        ATTACK_PARAM hit;
        hit.kind = 5;
        hit.damage = 10;
        hit.extra = 0;
        hit.attacker = this;
        m_pTarget->BeAttacked(&hit);
        // During a charge the hero is still hit, but the villager keeps its state instead of being
        // flung.
        if (m_nEnemyState != ENEMY_STATE_CHARGE)
            SetEnemyState(ENEMY_STATE_DIE, 5);
    }
}

void CEnemy_VillagerStrong::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    // The flight applies in ENEMY_STATE_DIE with a positive fly speed; in other states the flag
    // passed on is false.
    FollowWithFlightAndBody(m_nEnemyState == ENEMY_STATE_DIE && m_fFlySpeed > 0.0f);
}

void CEnemy_VillagerStrong::SetVisiable(bool visible)
{
    CActorBase::SetVisiable(visible);
    // The weapon trail is not a child of the model, so it has to be switched separately.
    if (m_pClubTrail)
        m_pClubTrail->setVisible(visible);
}

void CEnemy_VillagerStrong::AddDieFlyingEffect() { StartDieTrail(kTrailTexture); }

// ---------------------------------------------------------------------------
// Attack box

aabbox3df* CEnemy_VillagerStrong::GetAttackBox()
{
    if (!m_pTimeline)
        return nullptr;
    // Rounded to the nearest 30 Hz frame: 1000 ms gives 30500 / 1000 = 30. A frame without a row
    // in the attack table has no box.
    const int frame = (m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
    const SEnemyAttackTable& t = Villager_Strong_ATTACK();
    const int row = t.Find(frame);
    if (row < 0)
        return nullptr;
    m_AttackBox = t.Box(row, m_vPosition, m_nRotY);
    return &m_AttackBox;
}

// ---------------------------------------------------------------------------
// Save record

void CEnemy_VillagerStrong::Save(void* buffer, int* size)
{
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_VillagerStrong::Load(void* buffer, int* size)
{
    // The stored point goes into m_vSavePos, while the position itself is taken from the way
    // point. A false result returns before the brain and body are set up again.
    if (!LoadLifeRecordAndRevive(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos))
        return;
    const int wayPoint = PlaceOnWayPoint();
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, wayPoint);
    RegisterBody(200, 400, 200);
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    StopDieTrail();
    // A loaded villager starts without effects in progress: the death trail is stopped and the
    // weapon trail fades out.
    if (m_pClubTrail)
        m_pClubTrail->m_bFadeOut = true;
}
