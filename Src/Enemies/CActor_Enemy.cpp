/*
 * Provides what the enemies have in common: loading model and shadow, the step per frame, hits and
 * death, life records, turning, simple paths and projectiles. Update clips by distance to the
 * hero, runs the brain, moves the enemy from its speed and heading, and then places the node and
 * shadow. A hit goes through BeAttacked and TakeLife into SetEnemyState, and the state then
 * decides whether the enemy can be hit, collides or counts as flying. Angles are held as 65536
 * units to a full turn, and models are shown turned by a further half turn.
 */
#include "CActor_Enemy.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CAchievementManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CActor_AITactics.h"
#include "CBackGround.h"
#include "CColladaDatabase.h"
#include "IActor_AI.h"
#include "ITimelineController.h"
#include "IColladaSceneNodeAnimator.h"
#include "CEnemyAI.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "IVideoDriver.h"
#include "SFX_PooledParticles.h"
#include "SFX_TrailSceneNode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

/// The int word at index of a caster's parameter record of floats and ints.
int RecordInt(const float* record, int index)
{
    // Copies the bits. A cast of the float would convert its value, and reading it through an int
    // pointer would break the aliasing rules.
    int value;
    std::memcpy(&value, record + index, sizeof value);
    return value;
}

const float kPi = 3.14159265358979323846f;
// Beyond this distance from the hero an enemy is not drawn.
const float kClipDistance = 30000.0f;
// A single move that lowers an enemy by more than this is a lethal fall.
const float kLethalDrop = 800.0f;
// Enemies of these types never die by falling, and these two are also
// hidden and switched off when they do.
const int kNoFallDeathType = 107;
const int kFallHideTypes[] = {160, 219};
const int kFarmerType = 52;
const int kUnshownOnCreateType = 66;

// ENEMY_STATE_SCARE_DIE is not in this set, so IsLiving still returns true in that state.
bool isDyingState(int state)
{
    return state == ENEMY_STATE_DIE || state == ENEMY_STATE_PRE_DIE || state == ENEMY_STATE_DIE_FALL
        || state == ENEMY_STATE_DISAPPEAR;
}

// The per-level records of the game for the database's current stage.
int currentStage(CAIManager* ai)
{
    // The -1 fails the range test of the callers, so nothing is counted when there is no stage.
    return ai && ai->m_pGameObjectManager ? ai->m_pGameObjectManager->m_nCurrentStage : -1;
}

} // namespace

CActor_Enemy::CActor_Enemy()
    : m_BeAttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1))
    , m_AttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1))
    , m_vGroundNormal(0.0f, 1.0f, 0.0f)
    , m_fFlyMaxHeight(800.0f)
    , m_bClipWhenDead(true)
{
    m_nRotY = 0;
    // Every enemy constructed while a game is in play raises the number that CountEnemyDefeat and
    // ScareDie compare the defeats with.
    if (CGame* game = CGame::GetGame())
        if (game->m_pGamePlay)
            ++game->m_pGamePlay->m_nEnemyPlaced;
}

CActor_Enemy::~CActor_Enemy()
{
    if (m_pAnimator) {
        // Gives back the one reference held by this enemy, whichever of the two loaders set the
        // animator.
        m_pAnimator->drop();
        m_pAnimator = nullptr;
    }
    if (m_pShadowNode) {
        m_pShadowNode->remove();
        m_pShadowNode->drop();
        m_pShadowNode = nullptr;
    }
    delete m_pEnemyAI;
    m_pEnemyAI = nullptr;
}

// ---------------------------------------------------------------------------
// Services of the stage

CActorsManager* CActor_Enemy::GetActorsManager() const
{
    return m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
}

CTavrixPhysics* CActor_Enemy::GetCollisionWorld() const
{
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    return bg ? bg->m_pPhysics : nullptr;
}

CSpecialFXManager* CActor_Enemy::GetSFXManager() const
{
    return m_pAIManager ? m_pAIManager->m_pSFXManager : nullptr;
}

CActorBase* CActor_Enemy::GetHeroActor() const
{
    CActorsManager* actors = GetActorsManager();
    return actors ? actors->GetHero() : nullptr;
}

// ---------------------------------------------------------------------------
// Set-up

void CActor_Enemy::Initialize()
{
    CActorBase::Initialize();
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    const int stage = currentStage(m_pAIManager);
    // Slot 2 of the stage's totals counts the enemies set up. The range test comes first because
    // the stage may be -1.
    if (game && stage >= 0 && stage < CGame::STAGE_COUNT && game->m_pStageTotals[stage])
        ++game->m_pStageTotals[stage][2];
}

void CActor_Enemy::InitForTemp()
{
    Init();
    SetActive(true);
}

void CActor_Enemy::InitForCreate(vector3df position)
{
    // The loaders leave the node hidden, and this is where it is shown; type 66 stays hidden.
    if (m_nType != kUnshownOnCreateType && m_pSceneNode)
        m_pSceneNode->setVisible(true);
    if (m_pSceneNode)
        m_pSceneNode->setPosition(position);
    m_vPosition = position;
}

void CActor_Enemy::LoadShadow()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // The model has to be loaded first, because the shadow becomes its child and moves with it. A
    // second call does nothing while a shadow exists.
    if (!smgr || !m_pSceneNode || m_pShadowNode)
        return;
    m_pShadowNode = smgr->loadColladaScene("Actors/shadow.bdae");
    if (m_pShadowNode)
        m_pSceneNode->addChild(m_pShadowNode);
}

void CActor_Enemy::LoadAnimatedModel(const char* model, const char* animation)
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (!smgr || m_pSceneNode)
        return;
    m_pSceneNode = smgr->loadColladaScene(model);
    if (!m_pSceneNode)
        return;
    if (smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(m_pSceneNode);
    // Hidden until the enemy is placed or comes into range, so it isn't seen at the origin.
    m_pSceneNode->setVisible(false);
    m_pAnimator = zoz::collada::CColladaDatabase::constructAnimator(animation);
    if (m_pAnimator) {
        m_pSceneNode->addAnimator(m_pAnimator);
        m_pTimeline = m_pAnimator->getTimelineCtrl();
    }
}

bool CActor_Enemy::LoadModelWithFirstAnimator(const char* model)
{
    if (m_pSceneNode)
        return false;
    m_pSceneNode = LoadActorScene(model);
    if (!m_pSceneNode)
        return false;
    m_pSceneNode->setVisible(false);
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (smgr && smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(m_pSceneNode);
    if (!m_pSceneNode->getAnimators().empty()) {
        m_pAnimator = *m_pSceneNode->getAnimators().begin();
        // The node owns this animator. The extra reference balances the drop in the destructor,
        // which would otherwise release the node's own.
        m_pAnimator->grab();
        m_pTimeline = m_pAnimator->getTimelineCtrl();
    }
    return true;
}

CSfxTrailSceneNode* CActor_Enemy::StartDieFlyingTrail(const char* texture)
{
    CSpecialFXManager* fx = GetSFXManager();
    CSfxTrailSceneNode* trail = fx ? fx->GetTrailNode() : nullptr;
    if (!trail)
        return nullptr;
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        trail->m_Material.setTexture(0, driver->getTexture(texture));
    trail->Start(STrailStartParam::GetEnemyDueFlyingTrailParam());
    return trail;
}

void CActor_Enemy::AddDieTrailPoint(CSfxTrailSceneNode* trail)
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    const vector3df v = camera ? camera->GetCameraCurView() : vector3df(0.0f, 0.0f, 1.0f);
    // The second vector is the view direction turned a quarter about y, so it is level and at
    // right angles to the view: for a view of (0, 0, 1) it is (-1, 0, 0).
    trail->AddTrackPointWithNormal(vector3df(m_vPosition.X, m_fFlyHeight + 100.0f, m_vPosition.Z),
                                   vector3df(-v.Z, 0.0f, v.X));
}

void CActor_Enemy::Save(void*, int* size)
{
    // A plain enemy stores nothing and reports a size of 0; the record methods further down serve
    // the types that do save.
    if (size)
        *size = 0;
}

void CActor_Enemy::Load(void*, int* size)
{
    if (size)
        *size = 0;
}

void CActor_Enemy::RemoveSceneNode()
{
    CActorBase::RemoveSceneNode();
    if (m_pShadowNode)
        m_pShadowNode->remove();
}

// ---------------------------------------------------------------------------
// Brain

void CActor_Enemy::SetEnemyAI(int type)
{
    // The old brain has to go first, so that two never drive the same enemy.
    RemoveCurAI();
    CEnemyAI::CreateEnemyAI(type, this);
}

void CActor_Enemy::RemoveCurAI()
{
    delete m_pEnemyAI;
    m_pEnemyAI = nullptr;
}

bool CActor_Enemy::IsLiving() const { return !isDyingState(m_nEnemyState); }

// ---------------------------------------------------------------------------
// Frame

void CActor_Enemy::Update()
{
    // A dying enemy is shown or hidden by distance only while m_bClipWhenDead is set, apart from
    // ENEMY_STATE_PRE_DIE, where it still applies. With the flag cleared, the clip leaves the
    // body's visibility alone.
    if (!isDyingState(m_nEnemyState) || m_nEnemyState == ENEMY_STATE_PRE_DIE || m_bClipWhenDead)
        UpdateForCameraClip();
    if (m_bVisible || m_bTempActor || m_bInCinematic) {
        CActorBase::Update();
        if (m_pEnemyAI)
            m_pEnemyAI->Update();
    }
    // In a cinematic UpdateCinematic takes the place of MoveEnemy, so speed, collision and the
    // fall test below play no part.
    if (m_bInCinematic) {
        UpdateCinematic();
        UpdateRotateAndPosition();
    } else if (m_bVisible || m_bTempActor) {
        MoveEnemy();
        UpdateRotateAndPosition();
    }
}

void CActor_Enemy::UpdateForCameraClip()
{
    // The distance is refreshed even for a hidden enemy; otherwise one could never come back into
    // range. BlowInReach reads the same value.
    CalculateToHeroDistance();
    // Far from the hero the enemy is hidden; coming back within range shows
    // it again, once, so that a hidden enemy (as set up, or restored from a
    // save) comes alive and a script's later hiding is left alone.
    if (m_fDistanceToHero > kClipDistance) {
        SetVisiable(false);
        m_bInView = 0;
    } else if (!m_bInView) {
        SetVisiable(true);
        m_bInView = 1;
    }
}

void CActor_Enemy::MoveEnemy()
{
    // The velocity is derived anew each time, so callers steer by setting m_nSpeed and m_nRotY
    // alone. A negative speed moves the enemy backwards, as BeginDeathFlight uses it.
    m_vVelocity = CVectorHelper::Vec3FromDegreeAndLen((float)m_nSpeed, m_nRotY);
    const float f = GetCurFrameUseTimeScaleFactor();
    // Bodies in these states, and enemies in ENEMY_STATE_RUN_TO, pass through walls and ground
    // unless m_bDieCollide is set. The plain addition then also leaves m_vGroundNormal as it was.
    const bool free = (m_nEnemyState == ENEMY_STATE_DIE || m_nEnemyState == ENEMY_STATE_PRE_DIE
                       || m_nEnemyState == ENEMY_STATE_DIE_FALL || m_nEnemyState == ENEMY_STATE_RUN_TO)
        && !m_bDieCollide;
    const float before = m_vPosition.Y;
    if (free) {
        m_vPosition += m_vVelocity * f;
    } else {
        CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
        if (bg) {
            _TavrixIntersect_Info info;
            int groundKind = -1;
            CActorBase* ignored = m_nType == kFarmerType ? m_pTarget : nullptr;
            bg->MoveWithSpeed(m_vPosition, m_vVelocity * f, ignored, 1, &info, &groundKind, &m_vGroundNormal);
        } else {
            m_vPosition += m_vVelocity * f;
        }
    }
    // Only the drop within one update counts: 850 at once is lethal, while 700 in each of two
    // updates is not.
    if (m_nType != kNoFallDeathType && before - m_vPosition.Y > kLethalDrop) {
        ATTACK_PARAM fall;
        fall.kind = 0;
        fall.x = fall.y = fall.z = -100000.0f;
        // The fall is handed over as an ordinary hit of kind 0, so the usual path deals with
        // effects, state and bonuses. The damage uses up any life of 100000 or less.
        fall.damage = 100000;
        fall.extra = 0;
        fall.attacker = this;
        BeAttacked(&fall);
        for (int type : kFallHideTypes)
            if (m_nType == type) {
                SetVisiable(false);
                SetActive(false);
            }
    }
}

void CActor_Enemy::UpdateRotateAndPosition()
{
    if (m_pSceneNode) {
        // A quaternion about y needs half the angle. Heading 0 plus the half turn is 180 degrees,
        // so the sine and cosine are taken of 90 and the result is (0, 1, 0, 0).
        const double half = ((double)m_nRotY + 32768.0) * 2.0 * kPi / 65536.0 / 2.0;
        m_pSceneNode->setRotation(zoz::core::quaternion(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        m_pSceneNode->setPosition(m_vPosition);
    }
    // While a body flies, the ground under it is measured (also without a
    // shadow, so that the fall ends on the ground).
    const bool flying = InDeathFlight();
    if (flying) {
        CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
        if (bg)
            bg->GetHeight(m_vPosition.X, m_vPosition.Z, 65535.0f, &m_fGroundHeight, nullptr, nullptr, nullptr, 0);
    }
    if (!m_pShadowNode)
        return;
    m_pShadowNode->setPosition(vector3df(0.0f, 20.0f, 0.0f));
    m_pShadowNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    if (flying) {
        // The shadow shrinks with height and hangs below the body. At 900 above the ground the
        // scale is 0.5 and the offset 20 - 900 = -880, which puts it 20 above the ground when the
        // node is at the flying height. At 1800 the scale reaches 0.
        const float h = m_fFlyHeight - m_fGroundHeight;
        const float s = (1800.0f - h) / 1800.0f;
        m_pShadowNode->setScale(vector3df(s, s, s));
        m_pShadowNode->setPosition(vector3df(0.0f, 20.0f - h, 0.0f));
    }
    // Tilt the shadow onto the ground under the enemy.
    vector3df n(-m_vGroundNormal.X, m_vGroundNormal.Y, -m_vGroundNormal.Z);
    n.normalize();
    // The dot product with the up vector (0, 1, 0) is just Y. At 1 the ground is level and no turn
    // is needed. At -1 the turning axis is undefined and s below would be 0, so a half turn about
    // z is used instead.
    const float dot = n.Y;
    zoz::core::quaternion q(0.0f, 0.0f, 0.0f, 1.0f);
    if (dot <= -1.0f) {
        q = zoz::core::quaternion(0.0f, 0.0f, 1.0f, 0.0f);
    } else if (dot < 1.0f) {
        // This equals twice the cosine of half the tilt, so dividing by it yields the quaternion
        // directly without inverse trigonometry. For a tilt of 60 degrees dot is 0.5, s about
        // 1.732 and the last component 0.866, the cosine of 30.
        const float s = std::sqrt(2.0f * (1.0f + dot));
        // (0, 1, 0) x n = (n.z, 0, -n.x)
        q = zoz::core::quaternion(n.Z / s, 0.0f, -n.X / s, s / 2.0f);
    }
    m_pShadowNode->setRotation(q);
}

void CActor_Enemy::UpdateShadowInDie()
{
    if (!m_pShadowNode)
        return;
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    // Starts at the body's own height, so without a background the shadow sits 20 above the
    // position.
    float ground = m_vPosition.Y;
    _TavrixIntersect_Info info;
    bool hit = false;
    if (bg)
        hit = bg->GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y - 100.0f, &ground, GetHeroActor(),
                                     1, &info);
    // The shadow is a child of the node: place it in the node's frame.
    m_pShadowNode->setPosition(vector3df(0.0f, ground + 20.0f - m_vPosition.Y, 0.0f));
    m_pShadowNode->setScale(vector3df(1.0f, 1.0f, 1.0f));
    m_pShadowNode->setVisible(true);
    // Without a hit there is no normal to go by, and the shadow keeps the tilt it had.
    if (hit) {
        vector3df n(-info.normal.X, info.normal.Y, -info.normal.Z);
        n.normalize();
        const float dot = n.Y;
        zoz::core::quaternion q(0.0f, 0.0f, 0.0f, 1.0f);
        if (dot <= -1.0f) {
            q = zoz::core::quaternion(0.0f, 0.0f, 1.0f, 0.0f);
        } else if (dot < 1.0f) {
            const float s = std::sqrt(2.0f * (1.0f + dot));
            q = zoz::core::quaternion(n.Z / s, 0.0f, -n.X / s, s / 2.0f);
        }
        m_pShadowNode->setRotation(q);
    }
}

// ---------------------------------------------------------------------------
// Collision body and save record

void CActor_Enemy::RegisterBody(float a, float b, float c)
{
    CTavrixPhysics* world = GetCollisionWorld();
    // An enemy has at most one body. UnregisterBody clears the pointer, after which a new one can
    // be registered.
    if (!world || m_pPhysicsGeom)
        return;
    m_pPhysicsGeom = world->AddOnePhysicsGeom(m_vPosition, 0.0f, CTavrixPhysicsGeom::TYPE_CYLINDER, a, b, c);
    if (m_pPhysicsGeom) {
        // Replaces only the low byte of the flags and keeps the rest: 0x1205 becomes 0x1243.
        m_pPhysicsGeom->m_nFlags = (m_pPhysicsGeom->m_nFlags & ~0xFF) | 0x43;
        m_pPhysicsGeom->m_pOwner = this;
    }
}

void CActor_Enemy::UnregisterBody()
{
    if (!m_pPhysicsGeom)
        return;
    if (CTavrixPhysics* world = GetCollisionWorld())
        world->UnRegisterGeom(m_pPhysicsGeom, true);
    m_pPhysicsGeom = nullptr;
}

namespace {

// Writes the lowest byte first on any machine, so 0x12345678 is stored as 78 56 34 12. getWord
// reads in the same order, and the two have to change together.
void putWord(unsigned char* out, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = (unsigned char)(v >> (8 * i));
}

unsigned getWord(const unsigned char* in)
{
    unsigned v = 0;
    // Widened to unsigned before the shift, as a high byte shifted by 24 in an int could run into
    // the sign bit.
    for (int i = 0; i < 4; ++i)
        v |= (unsigned)in[i] << (8 * i);
    return v;
}

unsigned floatWord(float f)
{
    unsigned v;
    std::memcpy(&v, &f, 4);
    return v;
}

float wordFloat(unsigned v)
{
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

// The record is five words of four bytes: life at 0, active at 4, then X, Y and Z at 8, 12 and 16,
// ending at byte 20. Floats are stored by their bits, so they come back exactly. ReadRecord
// depends on the same offsets.
void CActor_Enemy::WriteRecord(unsigned char* out, int life, int active, const vector3df& point)
{
    putWord(out, (unsigned)life);
    putWord(out + 4, (unsigned)active);
    putWord(out + 8, floatWord(point.X));
    putWord(out + 12, floatWord(point.Y));
    putWord(out + 16, floatWord(point.Z));
}

void CActor_Enemy::ReadRecord(const unsigned char* in, int& life, int& active, vector3df& point)
{
    life = (int)getWord(in);
    active = (int)getWord(in + 4);
    point.set(wordFloat(getWord(in + 8)), wordFloat(getWord(in + 12)), wordFloat(getWord(in + 16)));
}

// With a null buffer only the size is reported, so a caller can ask for it before providing
// memory. In that case life is left untouched.
void CActor_Enemy::SaveLifeRecord(void* buffer, int* size, int& life, int active, const vector3df& point)
{
    if (size)
        *size = RECORD_SIZE;
    if (!buffer)
        return;
    // The saved life comes from the enemy's property, and the caller's variable is overwritten
    // with it.
    life = Property(0);
    WriteRecord(static_cast<unsigned char*>(buffer), life, active, point);
}

bool CActor_Enemy::LoadLifeRecord(const void* buffer, int* size, int& life, int& active, vector3df& point)
{
    if (size)
        *size = RECORD_SIZE;
    if (!buffer)
        return false;
    ReadRecord(static_cast<const unsigned char*>(buffer), life, active, point);
    return true;
}

// Undoes what an earlier death left behind. A flying speed of 0 ends InDeathFlight, the smoke may
// play again, clipping is back on, and collision is no longer forced during dying. The enemy state
// itself isn't changed here.
void CActor_Enemy::Revive(int life)
{
    PROPERTY_SET(0, life);
    m_fFlySpeed = 0.0f;
    m_bDieSmokeDone = false;
    m_bClipWhenDead = true;
    m_bDieCollide = false;
    m_fHurtTime = 0.0f;
}

void CActor_Enemy::LoadAsDead()
{
    PROPERTY_SET(0, 0);
    SetVisiable(false);
    SetActive(false);
}

bool CActor_Enemy::LoadLifeRecordAndRevive(const void* buffer, int* size, int& life, int& active, vector3df& point)
{
    if (!LoadLifeRecord(buffer, size, life, active, point))
        return false;
    // False is returned both for a missing buffer and for a dead enemy, so true means that the
    // enemy is alive and its values were read. On a death the outputs still hold the record.
    if (life < 1) {
        LoadAsDead();
        return false;
    }
    Revive(life);
    return true;
}

void CActor_Enemy::PlaceAtLoadedPoint(const vector3df& point)
{
    // A point with a NaN or infinite part is ignored and the enemy stays where it is. Setting both
    // positions keeps CheckEnemyOverDest from taking the jump to the loaded place for a step
    // across a destination.
    if (std::isfinite(point.X) && std::isfinite(point.Y) && std::isfinite(point.Z))
        m_vPosition = m_vPrevPosition = point;
}

// ---------------------------------------------------------------------------
// Hits

aabbox3df CActor_Enemy::TurnedBox(const aabbox3df& local) const
{
    // Turns the four ground corners by the angle the model is shown at and takes their extremes,
    // so the result is upright and encloses the turned box. At a quarter turn, 200 by 80 becomes
    // 80 by 200.
    const double a = ((double)m_nRotY + 32768.0) * 360.0 / 65536.0 * kPi / 180.0;
    const float c = (float)std::cos(a), s = (float)std::sin(a);
    const float xs[2] = {local.MinEdge.X, local.MaxEdge.X};
    const float zs[2] = {local.MinEdge.Z, local.MaxEdge.Z};
    // The extremes are taken from the first corner, not from these zeros; otherwise the origin
    // would be drawn into a box that lies off to one side.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool first = true;
    for (float x : xs)
        for (float z : zs) {
            const float rx = x * c - z * s, rz = x * s + z * c;
            if (first) {
                minX = maxX = rx;
                minZ = maxZ = rz;
                first = false;
            } else {
                minX = std::min(minX, rx);
                maxX = std::max(maxX, rx);
                minZ = std::min(minZ, rz);
                maxZ = std::max(maxZ, rz);
            }
        }
    return aabbox3df(vector3df(minX, std::min(local.MinEdge.Y, local.MaxEdge.Y), minZ),
                     vector3df(maxX, std::max(local.MinEdge.Y, local.MaxEdge.Y), maxZ));
}

aabbox3df* CActor_Enemy::GetBeAttackBox()
{
    // Neither side may be narrower than 100. At heading 16384 the X side shrinks to -40 to 40 and
    // is widened to -50 to 50. This has to happen before the position is added, since the limits
    // are relative to the enemy.
    aabbox3df box = TurnedBox(aabbox3df(vector3df(-100, 0, -40), vector3df(100, 400, 40)));
    if (box.MaxEdge.X - box.MinEdge.X < 100.0f) {
        box.MinEdge.X = -50.0f;
        box.MaxEdge.X = 50.0f;
    }
    if (box.MaxEdge.Z - box.MinEdge.Z < 100.0f) {
        box.MinEdge.Z = -50.0f;
        box.MaxEdge.Z = 50.0f;
    }
    box.MinEdge += m_vPosition;
    box.MaxEdge += m_vPosition;
    // The result points into the enemy itself, so it is overwritten by the next call and must not
    // be deleted by the caller.
    m_BeAttackBox = box;
    return &m_BeAttackBox;
}

// A dying enemy can't be hit. After a hit the enemy is spared while m_fHurtTime is below 150 in
// the hurt state, except from attacker type 1.
bool CActor_Enemy::IsAttackAble(ATTACKTER_TYPE who)
{
    if (isDyingState(m_nEnemyState))
        return false;
    if (who == 1)
        return true;
    return !(m_nEnemyState == ENEMY_STATE_HURT && m_fHurtTime < 150.0f);
}

bool CActor_Enemy::TakeLife(int damage)
{
    // The wider type keeps the subtraction from overflowing. Life 10 less 100000 is stored as 0
    // and returns false; negative damage raises life up to INT_MAX.
    const long long left = (long long)Property(0) - damage;
    PROPERTY_SET(0, left > INT_MAX ? INT_MAX : left > 0 ? (int)left : 0);
    return left > 0;
}

void CActor_Enemy::StartFling(IActor_AI* dieAI, const vector3df& start, const vector3df& direction, int distance,
                              bool leadIn)
{
    CActor_AITacticDie::InitParam p;
    p.start = start;
    p.flingDirection = direction;
    p.flingDistance = distance;
    p.mode = 3;
    p.blink = 1;
    p.owner = this;
    // The lead-in flag only picks whether a start animation is asked for; the rest of the fling is
    // the same. Without a tactic the whole call has no effect.
    p.startAnimation = leadIn ? 1 : 0;
    if (dieAI)
        dieAI->Initialize(&p);
}

void CActor_Enemy::FollowWithShadowAndBody(bool flying)
{
    if (flying)
        UpdateShadowInDie();
    if (m_pPhysicsGeom) {
        // The body doesn't follow the enemy by itself. Its bounding box has to be refreshed after
        // the move, or it would still describe the old place.
        m_pPhysicsGeom->m_vPosition = m_vPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
}

void CActor_Enemy::StartDieTrail(const char* texture)
{
    CSfxTrailSceneNode* trail = StartDieFlyingTrail(texture);
    if (!trail)
        return;
    m_pDieTrail = trail;
    m_bDieTrailOn = true;
}

void CActor_Enemy::StopDieTrail()
{
    // The trail is told to fade and then forgotten, not deleted, as it came from the effects
    // manager. Calling this with no trail running is harmless.
    if (m_pDieTrail)
        m_pDieTrail->m_bFadeOut = true;
    m_pDieTrail = nullptr;
    m_bDieTrailOn = false;
}

void CActor_Enemy::StartPatrolTactic(IActor_AI* patrol, const vector3df& center, int radius, int startMode,
                                     bool summoned)
{
    CActor_AITacticPatrol::InitParam p;
    p.start = m_vPosition;
    p.center = center;
    p.startMode = startMode;
    p.facing = m_nRotY;
    p.radius = radius;
    p.walkSpeed = 50.0f;
    p.turnSpeed = 5.0f;
    p.owner = this;
    p.target = GetHeroActor();
    // A summoned enemy gets ten times the sight distance of an ordinary patrol.
    p.sightDistance = summoned ? 15000 : 1500;
    if (patrol)
        patrol->Initialize(&p);
}

// With arg 0 the enemy is turned to the hero and given a negative speed, so it is driven back away
// from him. m_bDieCollide makes MoveEnemy keep it out of walls on the way. The collision body goes
// in every case.
void CActor_Enemy::BeginDeathFlight(int arg)
{
    if (arg == 0) {
        FaceToHero();
        m_nSpeed = -10;
        m_bDieCollide = true;
    }
    UnregisterBody();
}

// A dying state alone isn't enough: with a flying speed of 0 the body counts as lying on the
// ground, and its shadow is drawn at full size.
bool CActor_Enemy::InDeathFlight() const
{
    return (m_nEnemyState == ENEMY_STATE_DIE || m_nEnemyState == ENEMY_STATE_PRE_DIE
            || m_nEnemyState == ENEMY_STATE_DIE_FALL)
        && m_fFlySpeed != 0.0f;
}

// Lifts only the node to the flying height, while m_vPosition and the collision body keep their
// own. It has to run after UpdateRotateAndPosition, which would put the node back at m_vPosition.
void CActor_Enemy::FollowWithFlightAndBody(bool flying)
{
    if (flying && m_pSceneNode)
        m_pSceneNode->setPosition(vector3df(m_vPosition.X, m_fFlyHeight, m_vPosition.Z));
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_vPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
}

// Tries the reach boxes in order and lets the first that overlaps the target decide. Returns -1
// for a miss and 0 or 1 for the kind of blow. With count 3 and nearCount 1, box 0 gives 0, while
// boxes 1 and 2 give either.
int CActor_Enemy::BlowInReach(CActorBase* target, int count, int nearCount,
                              const std::function<aabbox3df(int i, int facing)>& reach)
{
    aabbox3df* body = target ? target->GetBeAttackBox() : nullptr;
    if (!body)
        return -1;
    // Within 400 of the hero the enemy turns to him for the test, so that boxes built from m_nRotY
    // point his way. The new heading stays after a hit and is put back after a miss; the callback
    // also gets the old one.
    const int facing = m_nRotY;
    if (m_fDistanceToHero < 400.0f)
        m_nRotY = m_nAngleToHero;
    for (int i = 0; i < count; ++i) {
        if (!BoxesOverlap(reach(i, facing), *body))
            continue;
        if (i < nearCount)
            return 0;
        return CRandom::Random(0, 100) > 50 ? 1 : 0;
    }
    m_nRotY = facing;
    return -1;
}

bool CActor_Enemy::ClipFrameWithin(int first, int count, int& frame) const
{
    if (!m_pTimeline)
        return false;
    // Converts milliseconds to the nearest frame at 30 per second: 16 ms gives 0, 17 ms gives 1
    // and 500 ms gives 15. The wide type keeps the product from overflowing in long clips.
    const long long at = ((long long)m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
    // The end is exclusive: first 10 and count 5 accept frames 10 to 14. The output is written
    // only when true is returned.
    if (at < first || at >= (long long)first + count)
        return false;
    frame = (int)at;
    return true;
}

IAIStateData CActor_Enemy::StepBrain(IActor_AI* ai)
{
    IAIStateData out;
    if (ai) {
        ai->Update((int)m_fFrameTime);
        ai->GetAIStateData(&out);
    }
    return out;
}

// Ids from 1000 up stand for a brain state rather than a clip, and true means that kind and state
// have been filled in. In a cinematic every id is played as a clip and false is returned. Below
// 1000 nothing is played here.
bool CActor_Enemy::TakeBrainClipRequest(int id, bool loop, int& kind, int& state)
{
    if (m_bInCinematic) {
        CActorBase::SetCurrentAnimation(id, loop);
        return false;
    }
    if (id < 1000)
        return false;
    EAAI_TYPE type;
    IActor_AI::CalcAITypeByAnimID(id, type, state);
    kind = type;
    return true;
}

// Returns true only if the enemy survives. A lethal hit is sorted by its kind into a dying state
// with an argument, and any kind not listed ends as a plain death with argument 0.
bool CActor_Enemy::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    // Set afresh by every hit, because a hit of kind 6 clears it.
    m_bCountDefeat = true;
    AddAttackEffect();
    if (TakeLife(hit->damage)) {
        SetEnemyState(ENEMY_STATE_HURT, hit->kind);
        m_fHurtTime = 0.0f;
        return true;
    }
    switch (hit->kind) {
    case 2: SetEnemyState(ENEMY_STATE_PRE_DIE, 1); break;
    case 3: SetEnemyState(ENEMY_STATE_DIE, 2); break;
    case 4: SetEnemyState(ENEMY_STATE_DIE, 3); break;
    case 6:
        if (hit->attacker)
            RotateToAim(hit->attacker->m_vPosition);
        // Cleared before the state changes, so that anything done on entering the state already
        // sees it.
        m_bCountDefeat = false;
        SetEnemyState(ENEMY_STATE_DIE, 5);
        break;
    // Returns before AddAwardBouns, so this death gives no bonus here.
    case 18: SetEnemyState(ENEMY_STATE_SCARE_DIE, 0); return false;
    default: SetEnemyState(ENEMY_STATE_DIE, 0); break;
    }
    AddAwardBouns();
    return false;
}

void CActor_Enemy::AddAwardBouns()
{
    CActorBase* hero = GetHeroActor();
    vector3df dir;
    int speed = 0;
    if (hero) {
        // Points from the hero to the enemy. When both are at the same spot it stays zero, as
        // there is nothing to normalize; without a hero the speed is 0 as well.
        dir = m_vPosition - hero->m_vPosition;
        if (dir.getLength() != 0.0f)
            dir.normalize();
        speed = (int)static_cast<CActor_Hero*>(hero)->speed;
    }
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CActor_Bonus::CreateAwardBouns(game, Property(1), Property(2), m_vPosition, dir, speed, 0);
    CActor_Bonus::CreateAwardBouns(game, Property(3), Property(4), m_vPosition, dir, speed, 0);
}

void CActor_Enemy::AddAttackEffect()
{
    CSpecialFXManager* fx = GetSFXManager();
    if (CSfxHitChipParticle* chip = fx ? fx->GetHitChipParticle() : nullptr)
        chip->Play(m_vPosition + vector3df(0.0f, 250.0f, 100.0f), vector3df(0.0f, 0.0f, 0.0f), false);
}

void CActor_Enemy::AddDieSmokeEffect()
{
    // The smoke plays once per life, however often this is called; Revive clears the flag. It is
    // set even if no particle could be had.
    if (m_bDieSmokeDone)
        return;
    m_bDieSmokeDone = true;
    CSpecialFXManager* fx = GetSFXManager();
    if (CSfxJumpSmokeParticle* smoke = fx ? fx->GetJumpSmokeParticle() : nullptr)
        smoke->Play(m_vPosition, vector3df(0.0f, 0.0f, 0.0f), false);
}

// Raises the game's running count first and then compares, so with 12 enemies placed the 12th
// defeat completes the stage mission. The stage's own result is counted separately and only for a
// stage in range.
void CountEnemyDefeat(CGame* game, int stage)
{
    if (CAchievementManager* a = CAchievementManager::GetInstance())
        a->CompleteOne(0);
    if (game && game->m_pGamePlay) {
        CGamePlay* play = game->m_pGamePlay;
        ++play->m_nEnemyDefeated;
        if (play->m_nEnemyDefeated >= play->m_nEnemyPlaced)
            if (CAchievementManager* a = CAchievementManager::GetInstance())
                a->CompleteStageMission(0, stage);
    }
    if (game && stage >= 0 && stage < CGame::STAGE_COUNT && game->m_pStageResults[stage])
        ++game->m_pStageResults[stage][0];
}

void CActor_Enemy::DefeatDie()
{
    CountEnemyDefeat(m_pGame ? m_pGame : CGame::GetGame(), currentStage(m_pAIManager));
}

// Counts towards the same total as other defeats, so it too can complete the stage mission. It
// reports achievement 1 instead of 0 and leaves the stage's result count alone.
void CActor_Enemy::ScareDie()
{
    if (CAchievementManager* a = CAchievementManager::GetInstance())
        a->CompleteOne(1);
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game && game->m_pGamePlay) {
        CGamePlay* play = game->m_pGamePlay;
        ++play->m_nEnemyDefeated;
        if (play->m_nEnemyDefeated >= play->m_nEnemyPlaced)
            if (CAchievementManager* a = CAchievementManager::GetInstance())
                a->CompleteStageMission(0, currentStage(m_pAIManager));
    }
}

// ---------------------------------------------------------------------------
// Facing

int CActor_Enemy::StickRotationAngleToTarget(int step)
{
    // The value returned is the difference before this step. With 700 to go and a step of 500, the
    // calls return 700, 200 and then 0, so 0 means that the enemy was already on target.
    const int d = CVectorHelper::DegreeDiff(m_nRotY, m_nTargetRotY);
    if (std::abs(d) < step)
        m_nRotY += d;
    else
        m_nRotY += d > 0 ? step : -step;
    m_nRotY &= 0xFFFF;
    return d;
}

void CActor_Enemy::FaceToHero()
{
    if (m_pTarget)
        RotateToAim(m_pTarget->m_vPosition);
}

// Sets only the heading to aim for, which StickRotationAngleToTarget then approaches step by step.
// FaceToHero turns at once.
void CActor_Enemy::TargetToHero()
{
    if (m_pTarget)
        m_nTargetRotY = CVectorHelper::DegreeFromCoordinate(m_pTarget->m_vPosition.X - m_vPosition.X,
                                                            m_pTarget->m_vPosition.Z - m_vPosition.Z);
}

void CActor_Enemy::RotateToAim(const vector3df& point)
{
    vector3df d(point.X - m_vPosition.X, 0.0f, point.Z - m_vPosition.Z);
    if (d.getLength() != 0.0f)
        d.normalize();
    m_nRotY = CVectorHelper::DegreeFromCoordinate(d.X, d.Z) & 0xFFFF;
    // The target heading is set as well, or the next gradual turn would take the enemy back to its
    // old aim.
    m_nTargetRotY = m_nRotY;
}

// ---------------------------------------------------------------------------
// Paths

bool CActor_Enemy::CheckEnemyOverDest(vector3df dest, int radius)
{
    // A negative product means that the last step carried the enemy past the destination, which a
    // fast one could do without ever being within the radius. From -60 to 80 about the destination
    // the product is -4800. The radius test ignores height.
    const vector3df a = m_vPosition - dest;
    const vector3df b = m_vPrevPosition - dest;
    if (a.dotProduct(b) < 0.0f)
        return true;
    return a.X * a.X + a.Z * a.Z < (float)radius * (float)radius;
}

void CActor_Enemy::SetParam(vector3df start, vector3df end, float speed)
{
    // Sets up a straight path for UpdatePos. The speed is the distance per call, not per unit of
    // time. If both ends are the same, the step is zero and the first call reports arrival.
    m_vParamStart = start;
    m_vParamEnd = end;
    m_vParamPos = start;
    m_fParamSpeed = speed;
    const vector3df d = end - start;
    m_fParamLength = d.getLength();
    vector3df unit = d;
    if (m_fParamLength != 0.0f)
        unit.normalize();
    m_vParamStep = unit * speed;
    m_fParamTravelled = 0.0f;
}

bool CActor_Enemy::UpdatePos()
{
    m_vParamPos += m_vParamStep;
    // The distance is measured from the start, so passing the end is noticed and the point is put
    // exactly on it. A length of 100 at speed 30 gives 30, 60, 90, and the fourth call arrives.
    m_fParamTravelled = (m_vParamPos - m_vParamStart).getLength();
    if (m_fParamTravelled >= m_fParamLength) {
        m_vParamPos = m_vParamEnd;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Projectiles

CActorBase* CActor_Enemy::CreateCaster(int tempId, void* param)
{
    CActorsManager* actors = GetActorsManager();
    CActorBase* caster = actors ? actors->CreateTempActor(tempId) : nullptr;
    // Called for its effect on m_AttackBox, whose centre is where the stone of id 9999 starts.
    GetAttackBox();
    if (!caster)
        return nullptr;
    const float* p = static_cast<const float*>(param);
    const vector3df target = m_pTarget ? m_pTarget->m_vPosition : vector3df();
    switch (tempId) {
    case 9999:
        // The cast guards against an id that yields another class. Such an actor is still
        // returned, but without having been started.
        if (CActor_Stone* stone = dynamic_cast<CActor_Stone*>(caster))
            stone->InitForCreate(m_AttackBox.getCenter(), target,
                                 p ? vector3df(p[0], p[1], p[2]) : vector3df(10.0f, 10.0f, 10.0f));
        break;
    case 9984:
    case 9990:
    case 9991:
        // The fire brand, the witches' apple and the skeleton fireball:
        // start, target and spread from the record, or from the enemy and
        // its target with a spread of 10 on every axis.
        if (IActor_WeaponParabola* weapon = dynamic_cast<IActor_WeaponParabola*>(caster)) {
            vector3df start = p ? vector3df(p[0], p[1], p[2]) : m_vPosition;
            vector3df aim = p ? vector3df(p[3], p[4], p[5]) : target;
            weapon->InitForCreate(start, aim, p ? vector3df(p[6], p[7], p[8]) : vector3df(10.0f, 10.0f, 10.0f));
        }
        break;
    case 9995:
        // A witch light from the first point towards the second.
        if (CActor_WitchLight* light = dynamic_cast<CActor_WitchLight*>(caster)) {
            // The light has no default path: without a record it is returned unstarted. The same
            // goes for ids 9983 and 9979.
            if (p) {
                vector3df start(p[0], p[1], p[2]), aim(p[3], p[4], p[5]);
                light->InitForCreate(start, aim);
            }
        }
        break;
    case 9997:
        // The pumpkin's burst, 200 above the enemy.
        if (CActor_Expore* blast = dynamic_cast<CActor_Expore*>(caster)) {
            vector3df at = m_vPosition + vector3df(0.0f, 200.0f, 0.0f);
            vector3df aim = target;
            blast->InitForCreate(at, aim);
        }
        break;
    case 9998:
        if (CActor_DropWeapon* rake = dynamic_cast<CActor_DropWeapon*>(caster)) {
            // The flying height is added to the enemy's own height: at Y 100 and a flying height
            // of 600 the drop starts at 700.
            vector3df drop = m_vPosition + vector3df(0.0f, m_fFlyHeight, 0.0f);
            vector3df aim = target;
            rake->InitForCreate(drop, aim);
        }
        break;
    case 9983:
        // The whirlwind: the way point it starts from and its speed.
        if (CActor_WeaponWindmil* wind = dynamic_cast<CActor_WeaponWindmil*>(caster))
            if (p)
                wind->InitForCreate((int)p[0], p[1]);
        break;
    case 9979:
        // The flying witch boss's lava ball: start, first and second
        // velocities, then the lifetime and the first leg's length as ints.
        if (CActor_WeaponBossWitch* ball = dynamic_cast<CActor_WeaponBossWitch*>(caster)) {
            if (p) {
                vector3df start(p[0], p[1], p[2]), first(p[3], p[4], p[5]);
                // Word 10 is passed ahead of word 9, so the record's order differs from the
                // argument order. The record has to hold at least 11 words.
                ball->InitForCreate(start, first, vector3df(p[6], p[7], p[8]), RecordInt(p, 10), RecordInt(p, 9));
            }
        }
        break;
    case 9988:
    case 9989: {
        // The bolt mother (start, velocity, lifetime and interval) and the
        // spiral bolt (start, velocity, spin, then its kind as an int).
        vector3df start = p ? vector3df(p[0], p[1], p[2]) : m_vPosition;
        vector3df velocity = p ? vector3df(p[3], p[4], p[5]) : vector3df(1.0f, 0.0f, 0.0f);
        const vector3df third = p ? vector3df(p[6], p[7], p[8]) : vector3df();
        // Both ids share one record layout, and the actor's class, not the id, decides how it is
        // started. Word 9 is read only for the bolt, so a mother's record may end after word 8.
        if (CActor_WeaponMother* mother = dynamic_cast<CActor_WeaponMother*>(caster))
            mother->InitForCreate(start, velocity, third);
        else if (CActor_WeaponGuitarSound* bolt = dynamic_cast<CActor_WeaponGuitarSound*>(caster))
            bolt->InitForCreate(start, velocity, third, p ? RecordInt(p, 9) : 0);
        break;
    }
    default:
        // Any other run-time actor is returned as it was created; its
        // caller starts it.
        break;
    }
    // Null means only that no actor could be created. A result that isn't null may still need
    // starting by the caller.
    return caster;
}
