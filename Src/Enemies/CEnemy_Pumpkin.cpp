/*
 * Places and boxes hopping enemies, runs the pumpkin on top of that, and plays the burst as a
 * short-lived actor of its own. The pumpkin's moves come from the jump brain in m_pEnemyAI;
 * SetEnemyState answers each state with a clip, sound or cleanup. While the state is
 * ENEMY_STATE_WALK the enemy counts as airborne, and its height is m_fFlyHeight instead of the
 * position's Y, for model, shadow and box alike. The brain has to be created before
 * StartBrainAtWayPoint, which both Initialize and Load use to put the pumpkin at its start.
 */
#include "CEnemy_Pumpkin.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CBackGround.h"
#include "CEnemyAI.h"
#include "CGameObjects.h"
#include "CPellixManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "PropSupport.h"

#include <algorithm>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;
const char* const kModel = "Actors/pumpkin_anim.bdae";
const char* const kEffectModel = "Actors/pumpkin_effect.bdae";
const char* const kBlastModel = "Actors/pumpkin_chip_anim.bdae";
const float kScale = 1.2f;
const int kHopSound = 393;
const int kBurstSound = 392;
const float kHopSoundRange = 5000.0f;

CBackGround* backGroundOf(const CActorBase* actor)
{
    // The actor's own background wins; the manager's is the fallback, and the result may be null.
    if (actor->m_pBackGround)
        return actor->m_pBackGround;
    return actor->m_pAIManager ? actor->m_pAIManager->m_pBackGround : nullptr;
}

} // namespace

void PlaceJumpingEnemy(CActor_Enemy* e, float shadowRange)
{
    const bool inAir = e->m_nEnemyState == ENEMY_STATE_WALK;
    if (e->m_pSceneNode) {
        // The model keeps the facing its level record gave it while it hops.
        const vector3df d = RecordDirection(e);
        const int facing = CVectorHelper::DegreeFromCoordinate(d.X, d.Z);
        // Half the yaw, as a quaternion needs, with a half turn added. A facing of 0 gives 90
        // degrees here, which turns the model by 180.
        const double half = ((double)facing + 32768.0) * kPi / 65536.0;
        e->m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        e->m_pSceneNode->setPosition(e->m_vPosition);
    }
    if (e->m_pShadowNode) {
        if (inAir) {
            // Without a background the last known ground height stays in use.
            if (CBackGround* bg = backGroundOf(e))
                bg->GetHeight(e->m_vPosition.X, e->m_vPosition.Z, 65535.0f, &e->m_fGroundHeight, nullptr, nullptr,
                              nullptr, 0);
            // The shadow shrinks with the height above ground and is moved down by the same
            // height, since its position is relative to the raised model. With a range of 2500 and
            // a hop of 500 the scale is 0.8 and the offset -480.
            const float d = e->m_fFlyHeight - e->m_fGroundHeight;
            const float s = (shadowRange - d) / shadowRange;
            e->m_pShadowNode->setScale(vector3df(s, s, s));
            e->m_pShadowNode->setPosition(vector3df(0.0f, 20.0f - d, 0.0f));
        } else {
            e->m_pShadowNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
            e->m_pShadowNode->setPosition(vector3df(0.0f, 20.0f, 0.0f));
        }
        e->m_pShadowNode->setRotation(RotationFromTo(vector3df(0.0f, 1.0f, 0.0f), e->m_vGroundNormal));
    }
    // Has to come after the placement above, which used the position's own Y.
    if (inAir && e->m_pSceneNode)
        e->m_pSceneNode->setPosition(vector3df(e->m_vPosition.X, e->m_fFlyHeight, e->m_vPosition.Z));
}

aabbox3df JumpingEnemyBox(const CActor_Enemy* e, float dx0, float dz0, float dx1, float dz1, float height, int turn)
{
    const vector3df p = e->m_vPosition;
    // X and Z of the corners are offsets from the position, but Y is already a world height, so
    // the turn below leaves it alone.
    const float h = e->m_nEnemyState == ENEMY_STATE_WALK ? e->m_fFlyHeight : p.Y;
    const vector3df corners[2] = {vector3df(dx0, h, dz0), vector3df(dx1, h + height, dz1)};
    const double a = ((double)e->m_nRotY + (double)turn) * 360.0 / 65536.0 * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    vector3df out[2];
    // Turns the two corners about the vertical axis. With yaw 0 and a turn of 0x8000, (-100, -100)
    // lands at (+100, +100) and the other corner opposite, so they have changed places; the
    // minimum and maximum below put them in order again.
    for (int i = 0; i < 2; ++i)
        out[i] = vector3df((float)(p.X + corners[i].X * c - corners[i].Z * s), corners[i].Y,
                           (float)(p.Z + corners[i].X * s + corners[i].Z * c));
    return aabbox3df(vector3df(std::min(out[0].X, out[1].X), std::min(out[0].Y, out[1].Y), std::min(out[0].Z, out[1].Z)),
                     vector3df(std::max(out[0].X, out[1].X), std::max(out[0].Y, out[1].Y), std::max(out[0].Z, out[1].Z)));
}

// ---------------------------------------------------------------------------
// The pumpkin

CEnemy_Pumpkin::CEnemy_Pumpkin() : m_pEffect(new SSfx3DSprite) { m_pEffect->bFree = true; }

CEnemy_Pumpkin::~CEnemy_Pumpkin()
{
    if (m_pEffect) {
        // The callback goes first, because its user data is the effect deleted below and the
        // timeline may outlive it.
        if (m_pEffect->pTimeline)
            m_pEffect->pTimeline->EndCallback = nullptr;
        if (m_pEffect->pNode)
            m_pEffect->pNode->remove();
        props::ReleaseNode(m_pEffect->pNode);
        delete m_pEffect;
        m_pEffect = nullptr;
    }
}

void CEnemy_Pumpkin::StartBrainAtWayPoint()
{
    CGameObject_WayPoint* wayPoint = WayPointOf(this, m_nWayPoint);
    // Without its way point the pumpkin keeps the position of its record.
    if (wayPoint)
        m_vPosition = m_vPrevPosition = WayPointPosition(wayPoint);
    if (m_pEnemyAI) {
        // Init and InitPlus get addresses of local variables, which hold only for the length of
        // the call. The way point behind the pointer may be null.
        m_pEnemyAI->Init(&wayPoint, Property(6));
        int dieOnHit = 1;
        m_pEnemyAI->InitPlus(&dieOnHit, 0);
    }
}

void CEnemy_Pumpkin::Initialize()
{
    CActor_Enemy::Initialize();
    // A record with no life still starts with 1.
    if (Property(0) < 1)
        PROPERTY_SET(0, 1);
    if (LoadModelWithFirstAnimator(kModel))
        m_pSceneNode->setScale(vector3df(kScale, kScale, kScale));
    // A second Initialize keeps the effect node it already has.
    if (!m_pEffect->pNode) {
        m_pEffect->pNode = LoadActorScene(kEffectModel);
        if (m_pEffect->pNode) {
            zoz::scene::ITimelineController* timeline = props::FirstTimeline(m_pEffect->pNode);
            zoz::scene::ISceneNodeAnimator* first
                = m_pEffect->pNode->getAnimators().empty() ? nullptr : *m_pEffect->pNode->getAnimators().begin();
            // The timeline is kept only when the first animator has a length; otherwise pTimeline
            // stays unset and Update shows the node without starting playback.
            if (timeline && first && first->getLength() > 0) {
                m_pEffect->pTimeline = timeline;
                timeline->setLoop(false);
                timeline->jumpTo(0);
            }
            // The effect hangs on the scene root, not on the pumpkin, so it does not hop along and
            // the destructor has to remove it separately.
            props::AddToSceneRoot(m_pEffect->pNode);
            m_pEffect->pNode->setVisible(false);
            m_pEffect->pNode->setPosition(m_vPosition);
        }
    }
    SetEnemyAI(ENEMY_AI_JUMP);
    StartBrainAtWayPoint();
    UpdateRotateAndPosition();
    RegisterBody(200, 200, 200);
}

void CEnemy_Pumpkin::InitForCreate(vector3df position)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(position);
    }
    m_vPosition = position;
    LoadShadow();
}

void CEnemy_Pumpkin::UpdateRotateAndPosition()
{
    PlaceJumpingEnemy(this, 2500.0f);
    if (m_pPhysicsGeom) {
        // The body is centred on the attack box, so it rises with the hop; its bounds have to be
        // renewed after the move.
        m_pPhysicsGeom->m_vPosition = GetAttackBox()->getCenter();
        m_pPhysicsGeom->UpdateAABB();
    }
}

aabbox3df* CEnemy_Pumpkin::GetAttackBox()
{
    m_AttackBox = JumpingEnemyBox(this, -100.0f, -100.0f, 100.0f, 100.0f, 200.0f, 0x8000);
    return &m_AttackBox;
}

bool CEnemy_Pumpkin::IsAttackAble(ATTACKTER_TYPE who)
{
    // A pumpkin in this last fall refuses attackers; in other states the enemy base decides.
    if (m_nEnemyState == ENEMY_STATE_DIE_FALL)
        return false;
    return CActor_Enemy::IsAttackAble(who);
}

void CEnemy_Pumpkin::Update()
{
    CActor_Enemy::Update();
    // The effect appears once the landing clip has reached 50. It is rewound each time, so every
    // landing can show it from the start.
    if (m_nEnemyState == ENEMY_STATE_LANDING && IsCurrentAnimPlayToTime(50)) {
        if (m_pEffect->pNode)
            m_pEffect->pNode->setVisible(true);
        if (zoz::scene::ITimelineController* t = m_pEffect->pTimeline) {
            t->jumpTo(0);
            t->setClip(0);
            t->setLoop(false);
            t->EndCallback = &SSfx3DSprite::AnimFinishedNew;
            t->EndCallbackUserData = m_pEffect;
        }
        m_pEffect->bFree = false;
    }
}

void CEnemy_Pumpkin::MoveEnemy()
{
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
    // The frame's time factor keeps the distance independent of the frame rate. SetEnemyState
    // zeroes m_nSpeed on idle, walk, take-off and landing, so a speed for those states has to be
    // set after the change.
    m_vPosition += m_vVelocity * GetCurFrameUseTimeScaleFactor();
}

bool CEnemy_Pumpkin::BeAttacked(ATTACK_PARAM* hit)
{
    // In these cases a hit costs no life and brings no reward; it only switches the state.
    if (m_nEnemyState == ENEMY_STATE_PRE_DIE || Property(6) == 0) {
        SetEnemyState(ENEMY_STATE_ATTACK, 0);
        return false;
    }
    // The size of the damage is not read: one counted hit empties the life, and a null hit counts
    // too. Kind 3 passes 1 on to choose the other hurt clip. All paths return false.
    PROPERTY_SET(0, 0);
    SetEnemyState(ENEMY_STATE_HURT, hit && hit->kind == 3 ? 1 : 0);
    AddAwardBouns();
    return false;
}

void CEnemy_Pumpkin::PlayHopSound()
{
    if (m_fDistanceToHero < kHopSoundRange)
        props::PlaySound(kHopSound);
}

void CEnemy_Pumpkin::SetEnemyState(int state, int arg)
{
    // Saved first, since the next line overwrites it; setting the same state twice makes both
    // equal.
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    const bool once = Property(6) == 3;
    switch (state) {
    case ENEMY_STATE_IDLE: m_nSpeed = 0; break;
    case ENEMY_STATE_WALK:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_HOP, true);
        PlayHopSound();
        break;
    case ENEMY_STATE_DIZZY:
    case ENEMY_STATE_PRE_DIE: SetCurrentAnimation(CLIP_HOP, true); break;
    // The argument is an offset: 0 plays CLIP_HURT, 1 the clip after it.
    case ENEMY_STATE_HURT: SetCurrentAnimation(CLIP_HURT + arg, true); break;
    case ENEMY_STATE_DIE:
        // The end of the pumpkin: the blast is created, then the pumpkin is switched off, hidden
        // and freed of its body, and the defeat is counted. The reward is not given here but in
        // BeAttacked.
        CreateCaster(TEMP_ID_BLAST, nullptr);
        SetActive(false);
        if (CPellixManager* sound = CPellixManager::GetPellix())
            sound->PlaySoundChannel(kBurstSound, false, 2.0f);
        PROPERTY_SET(0, 0);
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        UnregisterBody();
        DefeatDie();
        break;
    case ENEMY_STATE_TAKE_OFF:
        m_nSpeed = 0;
        // With Property(6) at 3 the take-off and landing clips play once; otherwise they loop.
        SetCurrentAnimation(CLIP_HOP, !once);
        break;
    case ENEMY_STATE_LANDING:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_HOP, !once);
        PlayHopSound();
        break;
    default: break;
    }
}

void CEnemy_Pumpkin::Save(void* buffer, int* size)
{
    // Refreshed just before writing, as the record is made from the m_nSave and m_vSave fields.
    m_vSavePos = m_vPosition;
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

void CEnemy_Pumpkin::Load(void* buffer, int* size)
{
    // On false nothing below runs, and the pumpkin stays as the loader left it.
    if (!LoadLifeRecordAndRevive(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos))
        return;
    // With a way point, this replaces the restored position by the way point's.
    StartBrainAtWayPoint();
    RegisterBody(200, 200, 200);
    if (m_pEffect->pNode) {
        m_pEffect->pNode->setVisible(false);
        m_pEffect->pNode->setPosition(m_vPosition);
    }
    // It comes back active but hidden and marked out of view.
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
}

// ---------------------------------------------------------------------------
// The burst

void CActor_Expore::LoadModel()
{
    // Initialize and InitForTemp both call this, so an actor that has its model returns at once.
    if (m_pSceneNode)
        return;
    m_pSceneNode = LoadActorScene(kBlastModel);
    if (!m_pSceneNode)
        return;
    ModifyMaterialType(m_pSceneNode, "all_add", zoz::video::EMT_TRANSPARENT_ADD_COLOR);
    if (!m_pTimeline)
        m_pTimeline = props::FirstTimeline(m_pSceneNode);
}

void CActor_Expore::Initialize()
{
    CActorBase::Initialize();
    LoadModel();
    AddNodeToScene();
    UpdateRotateAndPosition();
    // Hidden until InitForCreate gives the burst a place and shows it.
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
}

void CActor_Expore::InitForTemp()
{
    LoadModel();
    AddNodeToScene();
    SetActive(true);
}

void CActor_Expore::InitForCreate(vector3df& position, vector3df& other)
{
    (void)other;
    m_vPosition = m_vPrevPosition = position;
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(position);
    }
    // Played once, because Update waits for the clip's end to retire the burst.
    SetCurrentAnimation(0, false);
}

void CActor_Expore::Update()
{
    // The burst cleans up after itself: when its clip is over it turns inactive and leaves the
    // scene.
    if (IsAnimationEnd()) {
        SetActive(false);
        RemoveSceneNode();
    }
}
