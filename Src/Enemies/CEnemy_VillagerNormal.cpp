/*
 * Drives a melee enemy through set-up, animation states, attack boxes, death flight and saving.
 * Initialize runs the base set-up, then Init for the model and InitEx for brain, body and shadow.
 * SetEnemyState turns a state and its arg into a clip, a speed and flight values, which the
 * per-frame methods then carry on. GetAttackBox and CheckAttackTo share one frame table: the first
 * gives the box of the present moment, the second tries every box ahead of time. Load repeats part
 * of the set-up for a villager that comes back alive.
 */
#include "CEnemy_VillagerNormal.h"

#include "CAIManager.h"
#include "IColladaSceneNodeAnimator.h"
#include "CEnemyAI.h"
#include "CGameCamera.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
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

const char* const kModel = "Actors/Villager_1_anim.bdae";
const char* const kTrailTexture = "sfx/white_trace.tga";
const int kAttackSound = 442;

// Clip numbers within the model. The default branch of ENEMY_STATE_DIE adds its arg to
// CLIP_DIE_KNOCK, so the death clips must keep their distances: arg 2 gives 8 and arg 5 gives 11.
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
    CLIP_DIE_SCARED = 11,
};

} // namespace

// Three neighbouring frames share one box, so a hit window lasts three frames of the 30 Hz count.
// CheckAttackTo tells the two clips apart by index, so the first three entries must stay those of
// the first clip.
const SEnemyAttackFrame CEnemy_VillagerNormal::ATTACK_FRAMES[6] = {
    {172, 0.0f, 149.766f, 309.048f, 1.03517f},  {173, 0.0f, 149.766f, 309.048f, 1.03517f},
    {174, 0.0f, 149.766f, 309.048f, 1.03517f},  {222, 0.0f, 184.387f, 265.871f, 0.802371f},
    {223, 0.0f, 184.387f, 265.871f, 0.802371f}, {224, 0.0f, 184.387f, 265.871f, 0.802371f},
};

CEnemy_VillagerNormal::~CEnemy_VillagerNormal()
{
    ReleaseTrail();
}

// ---------------------------------------------------------------------------
// Set-up

void CEnemy_VillagerNormal::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_VillagerNormal::Init()
{
    LoadAnimatedModel(kModel, kModel);
}

// The first UpdateRotateAndPosition comes before the pose is copied, so the home and save points
// hold the settled position and facing.
void CEnemy_VillagerNormal::InitEx()
{
    UpdateRotateAndPosition();
    m_nTargetRotY = m_nHomeRotY = m_nRotY;
    m_vHomePos = m_vPosition;
    SetEnemyAI(ENEMY_AI_NORMAL);
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, m_bTempActor ? 1 : 0);
    RegisterBody(200, 400, 200);
    m_vSavePos = m_vPosition;
    LoadShadow();
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

// ---------------------------------------------------------------------------
// States

void CEnemy_VillagerNormal::SetEnemyState(int state, int arg)
{
    // A nested call shifts this pair again: after ENEMY_STATE_PRE_DIE the previous state reads
    // PRE_DIE and the current one DIE.
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    switch (state) {
    case ENEMY_STATE_IDLE:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_IDLE, true);
        break;
    case ENEMY_STATE_WALK:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_WALK, true);
        break;
    case ENEMY_STATE_RUN: SetCurrentAnimation(CLIP_RUN, true); break;
    case ENEMY_STATE_ATTACK:
        m_nSpeed = 0;
        // The arg picks the attack clip and matches the non-negative results of CheckAttackTo: 0
        // for the first clip, 1 for the second.
        SetCurrentAnimation(arg ? CLIP_ATTACK_1 : CLIP_ATTACK_0, false);
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlaySoundChannel(kAttackSound, false, 0.0f);
        break;
    case ENEMY_STATE_TURN_HOME:
        m_nPatrolPhase = 0;
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_WALK, true);
        break;
    case ENEMY_STATE_TURN:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_WALK, false);
        break;
    case ENEMY_STATE_HURT:
        SetCurrentAnimation(CLIP_HURT, false);
        FaceToHero();
        break;
    case ENEMY_STATE_DIE:
        // The arg selects the kind of death. 1 and 3 fly with a trail, 0 is a knock-back that
        // still collides, 4 is the fall; each of them takes the body out of the physics.
        switch (arg) {
        case 0:
            FaceToHero();
            m_nSpeed = -10;
            m_bDieCollide = true;
            UnregisterBody();
            SetCurrentAnimation(CLIP_DIE_KNOCK, false);
            break;
        case 1:
        case 3:
            UnregisterBody();
            // Arg 3 takes the flight height from the present position. Arg 1 leaves m_fFlyHeight
            // alone, so its caller must have set it, as ENEMY_STATE_PRE_DIE does.
            if (arg == 3) {
                FaceToHero();
                m_nSpeed = -48;
                m_fFlyHeight = m_vPosition.Y;
            } else {
                m_nSpeed = -60;
            }
            m_fFlyMaxSpeed = m_fFlySpeed = 300.0f;
            m_bClipWhenDead = false;
            if (!m_bDieTrailOn)
                AddDieFlyingEffect();
            SetCurrentAnimation(CLIP_DIE_FLY, true);
            break;
        case 4:
            UnregisterBody();
            m_nSpeed = 0;
            SetCurrentAnimation(CLIP_DIE_FALL, false);
            break;
        default:
            UnregisterBody();
            SetCurrentAnimation(CLIP_DIE_KNOCK + arg, false);
            break;
        }
        break;
    case ENEMY_STATE_PRE_DIE:
        FaceToHero();
        m_fFlyHeight = m_vPosition.Y;
        m_fFlySpeed = 25.0f;
        SetEnemyState(ENEMY_STATE_DIE, 1);
        break;
    case ENEMY_STATE_DISAPPEAR:
        UnregisterBody();
        ReleaseTrail();
        if (m_bCountDefeat)
            DefeatDie();
        m_bDieCollide = false;
        break;
    case ENEMY_STATE_RUN_TO:
        FaceToHero();
        SetCurrentAnimation(CLIP_WALK, true);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Attacks

int CEnemy_VillagerNormal::CurrentAttackFrame() const
{
    if (!m_pTimeline)
        return -1;
    // Adding 500 before the division rounds to the nearest frame: 5740 ms gives 172700 / 1000 =
    // 172, and 5750 ms already gives 173.
    return (m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
}

aabbox3df CEnemy_VillagerNormal::AttackFrameBox(const SEnemyAttackFrame& entry) const
{
    // For frame 172 the half-size is 53.8316 * 1.03517, about 55.7, so the local box spans roughly
    // 94 to 205.5 in height before it is turned and moved.
    const float h = ATTACK_HALF_SIZE * entry.scale;
    const aabbox3df local(vector3df(entry.x - h, entry.y - h, entry.z - h),
                          vector3df(entry.x + h, entry.y + h, entry.z + h));
    aabbox3df box = TurnedBox(local);
    box.MinEdge += m_vPosition;
    box.MaxEdge += m_vPosition;
    return box;
}

aabbox3df* CEnemy_VillagerNormal::GetAttackBox()
{
    const int frame = CurrentAttackFrame();
    if (frame < 0)
        return nullptr;
    for (const SEnemyAttackFrame& entry : ATTACK_FRAMES)
        if (entry.frame == frame) {
            // The box is kept in a member so that the returned pointer outlives the call; the next
            // matching call overwrites it.
            m_AttackBox = AttackFrameBox(entry);
            return &m_AttackBox;
        }
    return nullptr;
}

// Predicts which attack would reach the target: -1 for none or no body box, otherwise the attack
// arg. The boxes depend on m_nRotY, so the villager is turned towards the hero for the test when
// closer than 400. That turn is undone on a miss but stays after a hit.
int CEnemy_VillagerNormal::CheckAttackTo(CActorBase* target)
{
    aabbox3df* body = target ? target->GetBeAttackBox() : nullptr;
    if (!body)
        return -1;
    const int previous = m_nRotY;
    if (m_fDistanceToHero < 400.0f)
        m_nRotY = m_nAngleToHero;
    for (int i = 0; i < 6; ++i) {
        if (!AttackFrameBox(ATTACK_FRAMES[i]).intersectsWithBox(*body))
            continue;
        if (i < 3)
            return 0;
        // A box of the second clip allows either attack, chosen by a random number: above 50 gives
        // 1, anything else 0.
        return CRandom::Random(0, 100) > 50 ? 1 : 0;
    }
    m_nRotY = previous;
    return -1;
}

// ---------------------------------------------------------------------------
// Frame

void CEnemy_VillagerNormal::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithFlightAndBody(InDeathFlight());
}

void CEnemy_VillagerNormal::Update()
{
    CActor_Enemy::Update();
    // Points are added while the villager is visible, and both the pointer and the flag must say
    // that a trail runs.
    if (m_bVisible && m_pDieTrail && m_bDieTrailOn)
        AddDieTrailPoint(m_pDieTrail);
}

void CEnemy_VillagerNormal::AddDieFlyingEffect() { StartDieTrail(kTrailTexture); }

// Called on disappearing, loading and destruction. Clearing the pointer makes a repeated call skip
// the Reset.
void CEnemy_VillagerNormal::ReleaseTrail()
{
    if (m_pDieTrail)
        m_pDieTrail->Reset();
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

// ---------------------------------------------------------------------------
// Save record

void CEnemy_VillagerNormal::Save(void* buffer, int* size)
{
    // The active flag is sampled just when there is a buffer to fill; a call without one keeps the
    // earlier value.
    if (buffer)
        m_nSaveActive = m_bActive;
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_VillagerNormal::Load(void* buffer, int* size)
{
    // Read into a local first, so a failed load leaves the villager's positions as they were.
    vector3df point;
    if (!LoadLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, point))
        return;
    // A life of -100 counts as alive if the active flag was 1. A life of 0, or -100 with flag 0,
    // goes to LoadAsDead.
    if (m_nSaveLife > 0 || (m_nSaveLife == -100 && m_nSaveActive == 1)) {
        Revive(m_nSaveLife);
        m_vHomePos = m_vPosition = point;
        m_vSavePos = point;
        if (m_pEnemyAI)
            m_pEnemyAI->Init(m_pProperties, m_bTempActor ? 1 : 0);
        RegisterBody(200, 400, 200);
        m_bInView = 0;
        SetVisiable(false);
        SetActive(true);
        ReleaseTrail();
    } else {
        LoadAsDead();
    }
}
