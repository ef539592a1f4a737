/*
 * Runs a stationary throwing enemy and the projectile actor that flies at the hero. The villager
 * follows the usual set-up order, base, Init, InitEx, and hands its throw mode to the brain both
 * there and in Load. The stone owns a trail and a parabola mover, both made in its constructor;
 * InitForTemp loads the model and starts the trail, and InitForCreate aims the flight. From then
 * on each Update moves the stone until it touches the hero or the ground, and a landed stone
 * blinks before it is switched off.
 */
#include "CEnemy_VillagerRange.h"

#include "CAIManager.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CEnemyAI.h"
#include "CEnemyAI_Range.h"
#include "CGameCamera.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "IColladaSceneNodeAnimator.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/Villager_2.bdae";
const char* const kAnimation = "Actors/Villager_2_anim.bdae";
const char* const kStoneModel = "Actors/Villager_2_stone.bdae";
const char* const kWhiteTrail = "sfx/white_trace.tga";
const char* const kRedTrail = "sfx/red_trace.tga";

// The death branch adds its arg to CLIP_DIE_KNOCK by default, so arg 2 plays clip 6, CLIP_LAND.
// CLIP_TURN serves both turning and ENEMY_STATE_RUN_TO.
enum {
    CLIP_IDLE = 0,
    CLIP_TOO_CLOSE = 1,
    CLIP_THROW = 2,
    CLIP_HURT = 3,
    CLIP_DIE_KNOCK = 4,
    CLIP_DIE_FLY = 5,
    CLIP_LAND = 6,
    CLIP_TURN = 9,
};

// Centre of the throw box in the model's own frame; GetAttackBox turns it with the villager and
// then adds the position.
const vector3df kThrowCentre(0.0f, 209.462f, 285.631f);

void setTrailTexture(CSfxTrailSceneNode* trail, const char* file)
{
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        trail->m_Material.setTexture(0, driver->getTexture(file));
}

} // namespace

// ---------------------------------------------------------------------------
// Ranged villager

CEnemy_VillagerRange::~CEnemy_VillagerRange()
{
    ReleaseTrail();
}

// The actor type decides what is thrown. InitEx and Load both pass this value to the brain, so a
// loaded villager keeps its kind of missile.
int CEnemy_VillagerRange::ThrowMode() const
{
    return m_nType == FIRE_BRAND_TYPE ? CEnemyAI_Range::THROW_FIRE_BRAND : CEnemyAI_Range::THROW_STONE;
}

void CEnemy_VillagerRange::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
}

void CEnemy_VillagerRange::Init()
{
    LoadAnimatedModel(kModel, kAnimation);
}

void CEnemy_VillagerRange::InitEx()
{
    UpdateRotateAndPosition();
    m_vSavePos = m_vPosition;
    SetEnemyAI(ENEMY_AI_RANGE);
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, ThrowMode());
    RegisterBody(200, 400, 200);
    LoadShadow();
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

void CEnemy_VillagerRange::SetEnemyState(int state, int arg)
{
    m_nPrevEnemyState = m_nEnemyState;
    m_nEnemyState = state;
    switch (state) {
    case ENEMY_STATE_ASLEEP:
    case ENEMY_STATE_IDLE: SetCurrentAnimation(CLIP_IDLE, true); break;
    case ENEMY_STATE_ATTACK:
        m_nSpeed = 0;
        SetCurrentAnimation(CLIP_THROW, false);
        break;
    case ENEMY_STATE_TURN: SetCurrentAnimation(CLIP_TURN, true); break;
    case ENEMY_STATE_SCARED: SetCurrentAnimation(CLIP_TOO_CLOSE, true); break;
    case ENEMY_STATE_HURT:
        SetCurrentAnimation(CLIP_HURT, false);
        FaceToHero();
        break;
    case ENEMY_STATE_DIE:
        // Runs before the switch, so the speeds and flight values set per arg below have the last
        // word. Here every kind of death starts a trail, unless one is already on.
        BeginDeathFlight(arg);
        if (!m_bDieTrailOn)
            AddDieFlyingEffect();
        switch (arg) {
        case 1:
            m_nSpeed = -60;
            m_fFlyMaxSpeed = m_fFlySpeed = 300.0f;
            m_bClipWhenDead = false;
            SetCurrentAnimation(CLIP_DIE_FLY, true);
            break;
        case 3:
            // Angles count 65536 to a full turn, so adding 32768 faces the opposite way to the
            // target and the mask wraps the sum: 40000 + 32768 = 72768 becomes 7232.
            if (m_pTarget)
                m_nRotY = (m_pTarget->m_nRotY + 32768) & 0xFFFF;
            m_nSpeed = -48;
            m_fFlyHeight = m_vPosition.Y;
            m_fFlySpeed = m_fFlyMaxSpeed = 300.0f;
            SetCurrentAnimation(CLIP_DIE_FLY, true);
            break;
        case 4:
            m_nSpeed = 0;
            SetCurrentAnimation(CLIP_LAND, false);
            break;
        default: SetCurrentAnimation(CLIP_DIE_KNOCK + arg, false); break;
        }
        break;
    case ENEMY_STATE_PRE_DIE:
        FaceToHero();
        m_fFlyHeight = m_vPosition.Y;
        m_fFlySpeed = 25.0f;
        // The nested call sets the final state to ENEMY_STATE_DIE; the height must be stored
        // before it, because the arg 1 branch sets none.
        SetEnemyState(ENEMY_STATE_DIE, 1);
        break;
    case ENEMY_STATE_DISAPPEAR:
        UnregisterBody();
        ReleaseTrail();
        m_bDieCollide = false;
        if (m_bCountDefeat)
            DefeatDie();
        break;
    case ENEMY_STATE_RUN_TO:
        FaceToHero();
        SetCurrentAnimation(CLIP_TURN, true);
        break;
    default: break;
    }
}

int CEnemy_VillagerRange::CurrentAttackFrame() const
{
    if (!m_pTimeline)
        return -1;
    return (m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
}

aabbox3df* CEnemy_VillagerRange::GetAttackBox()
{
    const int frame = CurrentAttackFrame();
    // With the rounding of CurrentAttackFrame these three frames cover clip times from 4884 to
    // 4983 ms.
    if (frame < 147 || frame > 149)
        return nullptr;
    // The half-size works out at about 63.1, so the box reaches from about 222.5 to 348.8 in front
    // of the origin on the local Z axis.
    const float h = THROW_HALF_SIZE;
    aabbox3df box = TurnedBox(aabbox3df(kThrowCentre - vector3df(h, h, h), kThrowCentre + vector3df(h, h, h)));
    box.MinEdge += m_vPosition;
    box.MaxEdge += m_vPosition;
    m_AttackBox = box;
    return &m_AttackBox;
}

void CEnemy_VillagerRange::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    // In a death flight just the drawn node is lifted to m_fFlyHeight, while m_vPosition keeps its
    // own height. This must follow the base update, which handles the ordinary placement.
    if ((m_nEnemyState == ENEMY_STATE_DIE || m_nEnemyState == ENEMY_STATE_PRE_DIE
         || m_nEnemyState == ENEMY_STATE_DIE_FALL)
        && m_fFlySpeed != 0.0f && m_pSceneNode)
        m_pSceneNode->setPosition(vector3df(m_vPosition.X, m_fFlyHeight, m_vPosition.Z));
    // The collision body follows m_vPosition, not the raised node.
    if (m_pPhysicsGeom)
        m_pPhysicsGeom->m_vPosition = m_vPosition;
}

void CEnemy_VillagerRange::Update()
{
    CActor_Enemy::Update();
    if (m_bVisible && m_pDieTrail && m_bDieTrailOn)
        AddDieTrailPoint(m_pDieTrail);
    // The fire-brand villager blows itself up next to its target.
    if (m_nType == FIRE_BRAND_TYPE && m_pTarget && IsLiving()
        && (m_pTarget->m_vPosition - m_vPosition).getLength() < 500.0f) {
        // The attack record lives on the stack, so it is valid just for the BeAttacked call. The
        // target is struck first, then the villager begins its own death, which SetEnemyState
        // carries on into the flight with arg 1.
        ATTACK_PARAM blast;
        blast.kind = 5;
        blast.damage = 0;
        blast.extra = 0;
        blast.attacker = this;
        m_pTarget->BeAttacked(&blast);
        SetEnemyState(ENEMY_STATE_PRE_DIE, 0);
    }
}

void CEnemy_VillagerRange::AddDieFlyingEffect() { StartDieTrail(kWhiteTrail); }

void CEnemy_VillagerRange::ReleaseTrail()
{
    if (m_pDieTrail)
        m_pDieTrail->Reset();
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

void CEnemy_VillagerRange::Save(void* buffer, int* size)
{
    SaveLifeRecord(buffer, size, m_nSaveLife, m_nSaveActive, m_vSavePos);
}

// The position is read into a local, so a false result returns before any position, brain or body
// is touched. On success home, current and save points all become the stored point.
void CEnemy_VillagerRange::Load(void* buffer, int* size)
{
    vector3df point;
    if (!LoadLifeRecordAndRevive(buffer, size, m_nSaveLife, m_nSaveActive, point))
        return;
    m_vHomePos = m_vPosition = m_vSavePos = point;
    if (m_pEnemyAI)
        m_pEnemyAI->Init(m_pProperties, ThrowMode());
    RegisterBody(200, 400, 200);
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    ReleaseTrail();
}

// ---------------------------------------------------------------------------
// Thrown stone

CActor_Stone::CActor_Stone()
    : m_StoneBox(vector3df(-1, -1, -1), vector3df(1, 1, 1))
{
    // Without a scene manager there is no trail, which is why each later use of m_pTrail tests it.
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager())
        m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
    m_pFlight = IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, nullptr);
}

CActor_Stone::~CActor_Stone()
{
    delete m_pFlight;
    m_pFlight = nullptr;
    // The trail has to leave the effects manager before the stone drops its reference, and
    // ReleaseTrail needs the pointer to do so.
    ReleaseTrail();
    if (m_pTrail) {
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
}

CActorBase* CActor_Stone::Hero() const
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    return actors ? actors->GetHero() : nullptr;
}

// Does nothing when a node exists, so Initialize and InitForTemp may both call it without loading
// the model twice.
void CActor_Stone::LoadModel()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (!smgr || m_pSceneNode)
        return;
    m_pSceneNode = smgr->loadColladaScene(kStoneModel);
    AddNodeToScene();
}

void CActor_Stone::Initialize()
{
    CActorBase::Initialize();
    LoadModel();
    UpdateRotateAndPosition();
    // Hidden until InitForCreate puts the stone at its start point and shows it.
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
}

void CActor_Stone::InitForTemp()
{
    LoadModel();
    SetActive(true);
    InitEffect();
}

void CActor_Stone::InitEffect()
{
    m_nTrailSlot = -1;
    if (!m_pTrail)
        return;
    setTrailTexture(m_pTrail, kRedTrail);
    m_pTrail->Start(STrailStartParam::GetFlyStoneTrailParam());
    CSpecialFXManager* fx = m_pAIManager ? m_pAIManager->m_pSFXManager : nullptr;
    if (fx)
        fx->AddTrailSfx(m_pTrail);
}

// Stops the trail and takes it off the effects manager, but keeps the object for the destructor.
// It runs on landing and again when the landed stone is switched off.
void CActor_Stone::ReleaseTrail()
{
    if (!m_pTrail)
        return;
    m_pTrail->Reset();
    CSpecialFXManager* fx = m_pAIManager ? m_pAIManager->m_pSFXManager : nullptr;
    if (fx)
        fx->RemoveTrailSfx(m_pTrail);
}

void CActor_Stone::InitForCreate(const vector3df& start, const vector3df& target, vector3df spread)
{
    if (m_pSceneNode) {
        m_pSceneNode->setVisible(true);
        m_pSceneNode->setPosition(start);
    }
    m_vPosition = start;
    m_vAimPoint = target + vector3df(0.0f, 200.0f, 0.0f);
    vector3df v;
    const float unused = 500.0f;
    CActor_AIParabolaMove::CalcAimAt(start, m_vAimPoint, spread, unused, v, 0.0098f, true);
    CActor_AIParabolaMove::InitParam param;
    param.start = start;
    // The mover wants a unit direction and a speed, so the velocity is split: (3, 4, 0) becomes
    // speed 5 and direction (0.6, 0.8, 0). The test avoids a division by zero.
    const float speed = v.getLength();
    if (speed != 0.0f)
        param.direction = v / speed;
    param.speed = speed;
    if (m_pFlight)
        m_pFlight->Initialize(&param);
    m_bLanded = false;
}

aabbox3df* CActor_Stone::GetAttackBox()
{
    // Rebuilt from m_vPosition on each call, so the box is as current as that member.
    m_StoneBox = aabbox3df(m_vPosition - vector3df(40, 40, 40), m_vPosition + vector3df(40, 40, 40));
    return &m_StoneBox;
}

void CActor_Stone::UpdateRotateAndPosition()
{
    if (!m_bLanded) {
        vector3df p = m_vPosition;
        if (CActor_AIParabolaMove* flight = dynamic_cast<CActor_AIParabolaMove*>(m_pFlight)) {
            flight->Update((int)m_fFrameTime);
            p = flight->m_vPosition;
        }
        CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
        float ground = 0.0f;
        // The stone lands once it is 10 or less above the ground and is set to exactly that
        // height: over ground at 100, a Y of 108 becomes 110. Without a background, or where no
        // height is found, it flies on.
        if (bg && bg->GetHeight(p.X, p.Z, 65535.0f, &ground, nullptr, nullptr, nullptr, 1) && p.Y <= ground + 10.0f) {
            m_bLanded = true;
            ReleaseTrail();
            p.Y = ground + 10.0f;
        }
        CActorBase* hero = Hero();
        // m_vPosition is stored further down, so this box still stands where the stone was before
        // the present step.
        aabbox3df* box = GetAttackBox();
        aabbox3df* body = hero && hero->IsAttackAble(0) ? hero->GetBeAttackBox() : nullptr;
        if (box && body && box->intersectsWithBox(*body)) {
            ATTACK_PARAM hit;
            hit.kind = 0;
            hit.damage = 10;
            hit.extra = 0;
            hit.attacker = this;
            hero->BeAttacked(&hit);
            // A hit ends the stone at once, without the blinking that follows a landing.
            SetActive(false);
            ReleaseTrail();
        }
        m_vPosition = p;
    } else {
        ++m_nLandedCount;
        if (m_nLandedCount > 30) {
            SetActive(false);
            ReleaseTrail();
        } else if (m_nLandedCount >= 16 && m_pSceneNode) {
            // The remainder shows the stone for two updates and hides it for four: visible at 16
            // and 17, hidden from 18 to 21, visible again at 22. At 31 it is switched off.
            m_pSceneNode->setVisible(m_nLandedCount % 6 > 3);
        }
    }
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
    CActorBase::UpdateForCameraClip();
}

void CActor_Stone::Update()
{
    UpdateRotateAndPosition();
    // Added after the move, so the trail ends at the stone's new position.
    if (m_pTrail)
        m_pTrail->AddTrackPointWithNormal(m_vPosition, vector3df(0.0f, 1.0f, 0.0f));
}
