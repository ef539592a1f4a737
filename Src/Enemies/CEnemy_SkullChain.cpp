/*
 * Runs two enemy kinds in one class, with IsSkull picking the model, clips, boxes and body
 * position. SetEnemyState starts the clip of a state, and GetAttackBox turns the playback time of
 * that clip into a hit box. The plant's body follows that box, while the skull's box is built
 * around its body, so BodyPosition takes the skull's place from a model node instead. A blow goes
 * through BeAttacked into the die state, which drops the physics body; Load registers one again on
 * revival.
 */
#include "CEnemy_SkullChain.h"

#include "ActorPatterns.h"
#include "CEnemyAI.h"
#include "CPellixManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "SFX_ActorParticles.h"

#include <algorithm>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;
const float kScale = 1.5f;
const float kHeadHalf = 40.567f;
const int kDeathSound = 386;

// The bite, frames 108 to 129; the head rests at kRest otherwise.
const vector3df kRest(-6.16f, 210.59f, -13.68f);
const int kBiteFirst = 108;
// One row per frame, 22 in all, in unscaled model units; GetAttackBox applies kScale later.
// kBiteCount follows the table, so adding a row lengthens the bite by a frame.
const float kBite[][3] = {
    {4.16f, 210.59f, 306.40f},  {4.08f, 210.59f, 306.20f},  {3.85f, 210.59f, 305.50f},  {3.51f, 210.59f, 304.15f},
    {3.05f, 210.59f, 302.03f},  {2.52f, 210.59f, 298.97f},  {1.93f, 210.59f, 294.84f},  {1.30f, 210.59f, 289.51f},
    {0.65f, 210.59f, 282.81f},  {0.00f, 210.59f, 274.62f},  {-0.62f, 210.59f, 264.79f}, {-1.20f, 210.59f, 253.18f},
    {-1.71f, 210.59f, 239.64f}, {-2.21f, 210.59f, 220.76f}, {-2.77f, 210.59f, 194.67f}, {-3.36f, 210.59f, 163.54f},
    {-3.95f, 210.59f, 129.52f}, {-4.52f, 210.59f, 94.79f},  {-5.05f, 210.59f, 61.52f},  {-5.50f, 210.59f, 31.87f},
    {-5.85f, 210.59f, 8.01f},   {-6.08f, 210.59f, -7.89f},
};
const int kBiteCount = (int)(sizeof kBite / sizeof kBite[0]);

aabbox3df sorted(const vector3df& a, const vector3df& b)
{
    return aabbox3df(vector3df(std::min(a.X, b.X), std::min(a.Y, b.Y), std::min(a.Z, b.Z)),
                     vector3df(std::max(a.X, b.X), std::max(a.Y, b.Y), std::max(a.Z, b.Z)));
}

struct Clips {
    int wait, strike, dieKind3, die;
};
const Clips kPlantClips = {0, 1, 3, 2};
const Clips kSkullClips = {3, 0, 2, 1};

} // namespace

vector3df Enemy_Plant_ATTACK_POSITION(int frame)
{
    // Frame 108 gives index 0 and frame 129 index 21; 107 gives -1 and 130 gives 22, and both fall
    // back to the rest offset.
    const int i = frame - kBiteFirst;
    if (i >= 0 && i < kBiteCount)
        return vector3df(kBite[i][0], kBite[i][1], kBite[i][2]);
    return kRest;
}

CEnemy_SkullChain::CEnemy_SkullChain() : m_pSkullDie(new CSFX_SkullDieParticle) {}

CEnemy_SkullChain::~CEnemy_SkullChain()
{
    if (m_pSkullDie) {
        m_pSkullDie->Stop();
        m_pSkullDie->Unload();
        delete m_pSkullDie;
        m_pSkullDie = nullptr;
    }
}

void CEnemy_SkullChain::RegisterBoxBody()
{
    CTavrixPhysics* world = GetCollisionWorld();
    if (!world || m_pPhysicsGeom)
        return;
    m_pPhysicsGeom = world->AddOnePhysicsGeom(BodyPosition(), 0.0f, CTavrixPhysicsGeom::TYPE_BOX, 150, 200, 200);
    if (m_pPhysicsGeom) {
        // Only the low byte of the flags is replaced: 0x1FF, for example, becomes 0x143.
        m_pPhysicsGeom->m_nFlags = (m_pPhysicsGeom->m_nFlags & ~0xFF) | 0x43;
        m_pPhysicsGeom->m_pOwner = this;
    }
}

void CEnemy_SkullChain::Initialize()
{
    CActor_Enemy::Initialize();
    if (IsSkull() && Property(0) < 1)
        PROPERTY_SET(0, 1);
    if (LoadModelWithFirstAnimator(IsSkull() ? "Actors/skullchain_anim.bdae" : "Actors/enemy_plant.bdae"))
        m_pSceneNode->setScale(vector3df(kScale, kScale, kScale));
    SetEnemyAI(ENEMY_AI_PRE_ATTACK);
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, 0);
    // With no body yet, this stops after the base placement. The body is then created at
    // BodyPosition, which needs the model loaded above to find the skull's node.
    UpdateRotateAndPosition();
    RegisterBoxBody();
    if (m_pSkullDie) {
        m_pSkullDie->m_pGame = GameOf(this);
        m_pSkullDie->Load();
    }
}

vector3df CEnemy_SkullChain::BodyPosition()
{
    if (IsSkull()) {
        zoz::scene::ISceneNode* head = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("beattack") : nullptr;
        return head ? head->getAbsolutePosition() : m_vPosition;
    }
    aabbox3df* box = GetAttackBox();
    return box ? box->getCenter() : m_vPosition;
}

void CEnemy_SkullChain::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    if (!m_pPhysicsGeom)
        return;
    GetAttackBox();
    m_pPhysicsGeom->m_vPosition = BodyPosition();
    m_pPhysicsGeom->UpdateAABB();
}

void CEnemy_SkullChain::Update()
{
    if (m_pSkullDie)
        m_pSkullDie->Update();
    CActor_Enemy::Update();
}

aabbox3df* CEnemy_SkullChain::GetAttackBox()
{
    if (IsSkull()) {
        if (m_nEnemyState != ENEMY_STATE_CHARGE || m_nAnimTime < 1001 || m_nAnimTime > 3199 || !m_pPhysicsGeom)
            return nullptr;
        // Centred on the body's bounds as last updated, with the long side of 800 along world Z
        // whichever way the skull is turned.
        const vector3df c = (m_pPhysicsGeom->m_vAABBMin + m_pPhysicsGeom->m_vAABBMax) * 0.5f;
        m_AttackBox = aabbox3df(c - vector3df(200, 200, 400), c + vector3df(200, 200, 400));
        return &m_AttackBox;
    }
    if (!m_pTimeline)
        return nullptr;
    // Milliseconds become the nearest 30 Hz frame: 3584 gives 108020 / 1000 = 108, while 3583
    // gives 107. The product is 64-bit, so a long playback time does not overflow it.
    const int frame = (int)(((long long)m_pTimeline->getCurrentTime() * 30 + 500) / 1000);
    if (frame < 0 || frame >= PLANT_FRAMES)
        return nullptr;
    const vector3df head = Enemy_Plant_ATTACK_POSITION(frame);
    aabbox3df local = sorted(head - vector3df(kHeadHalf, kHeadHalf, kHeadHalf),
                             head + vector3df(kHeadHalf, kHeadHalf, kHeadHalf));
    // The model node carries the same scale, so the box has to grow with it: the half side of
    // 40.567 becomes about 60.85.
    local.MinEdge *= kScale;
    local.MaxEdge *= kScale;
    // m_nRotY counts 65536 to a full turn, and 32768 adds half a turn. A value of 0 therefore
    // means 180 degrees, and the head's scaled Z offset of 459.6 at frame 108 ends up at -459.6.
    const double a = ((double)m_nRotY + 32768.0) * 360.0 / 65536.0 * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const vector3df corners[2] = {local.MinEdge, local.MaxEdge};
    vector3df out[2];
    for (int i = 0; i < 2; ++i)
        out[i] = vector3df((float)(m_vPosition.X + corners[i].X * c - corners[i].Z * s), m_vPosition.Y + corners[i].Y,
                           (float)(m_vPosition.Z + corners[i].X * s + corners[i].Z * c));
    // Turning can swap which corner is lower on X or Z, as the half turn does, so the corners are
    // put in order again.
    m_AttackBox = sorted(out[0], out[1]);
    return &m_AttackBox;
}

aabbox3df* CEnemy_SkullChain::GetBeAttackBox()
{
    if (!IsSkull())
        return GetAttackBox();
    if (m_nEnemyState != ENEMY_STATE_CHARGE)
        return nullptr;
    const vector3df p = m_pPhysicsGeom ? m_pPhysicsGeom->m_vPosition : m_vPosition;
    // Kept apart from m_AttackBox, so the skull's two boxes can be held at the same time; the
    // plant hands out m_AttackBox for both.
    m_HurtBox = aabbox3df(p - vector3df(200, 200, 200), p + vector3df(200, 200, 200));
    return &m_HurtBox;
}

bool CEnemy_SkullChain::BeAttacked(ATTACK_PARAM* hit)
{
    AddAttackEffect();
    PROPERTY_SET(0, 0);
    // A null hit is accepted and takes the ordinary death; kind 3 passes 1 and selects the other
    // death clip.
    SetEnemyState(ENEMY_STATE_DIE, hit && hit->kind == 3 ? 1 : 0);
    AddAwardBouns();
    return false;
}

void CEnemy_SkullChain::SetEnemyState(int state, int arg)
{
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    const Clips& clips = IsSkull() ? kSkullClips : kPlantClips;
    switch (state) {
    case ENEMY_STATE_IDLE:
        m_nSpeed = 0;
        SetCurrentAnimation(clips.wait, true);
        break;
    case ENEMY_STATE_CHARGE:
        m_bStrikeHit = false;
        SetCurrentAnimation(clips.strike, false);
        break;
    case ENEMY_STATE_DIE:
        // The body goes as soon as dying starts, not when the death clip ends.
        UnregisterBody();
        SetCurrentAnimation(arg ? clips.dieKind3 : clips.die, false);
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlaySoundChannel(kDeathSound, false, 0.0f);
        break;
    case ENEMY_STATE_DISAPPEAR:
        if (IsSkull() && m_pSkullDie) {
            zoz::scene::ISceneNode* head = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName("beattack") : nullptr;
            m_pSkullDie->Play(head ? head->getAbsolutePosition() : m_vPosition, vector3df(0.0f, 0.51f, 0.0f), false);
        }
        DefeatDie();
        break;
    default: break;
    }
}

void CEnemy_SkullChain::Save(void* buffer, int* size)
{
    m_vSavePos = m_vPosition;
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_SkullChain::Load(void* buffer, int* size)
{
    if (!LoadLifeRecordAndRevive(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos))
        return;
    PlaceAtLoadedPoint(m_vSavePos);
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, 0);
    // Comes after the position is restored, because a new body takes its centre from BodyPosition.
    RegisterBoxBody();
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
}
