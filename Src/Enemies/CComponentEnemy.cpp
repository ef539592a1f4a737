/*
 * Moves an enemy through numbered states while behaviour components work out its path. Each frame
 * the clip test comes first, and only a shown enemy goes on to the base update, the state step and
 * the placement. The step helpers advance a component and copy its position back into the enemy,
 * so while a component runs it decides where the enemy is. A hit taken through FlyFromHit enters
 * the flight state, and StepFlight leads from there to the defeated state. Saving and loading
 * carry life and position only, and a restored enemy starts again in state 0.
 */
#include "CComponentEnemy.h"

#include "ActorPatterns.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNodeAnimator.h"
#include "SaturatingMath.h"
#include "SFX_3DSprite.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "SkeletonAttackTables.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;
const int kCompanionType = 116;

} // namespace

CComponentEnemy::CComponentEnemy() = default;

CComponentEnemy::~CComponentEnemy()
{
    // The patrol components handed to StartPatrol and StepPatrol are not owned here and stay with
    // the caller.
    delete m_pDieAI;
    m_pDieAI = nullptr;
}

// ---------------------------------------------------------------------------
// Life cycle

void CComponentEnemy::Initialize()
{
    CActor_Enemy::Initialize();
    Init();
    InitEx();
    EnterState(0, nullptr);
}

void CComponentEnemy::EnterState(int state, void*)
{
    // The old state must be copied before it is overwritten. Entering the current state again is
    // allowed: both fields become equal and the timer restarts.
    m_nPrevState = m_nState;
    m_nState = state;
    m_nStateTime = 0;
}

void CComponentEnemy::Update()
{
    // The clip test can change visibility, so it must precede the check. A hidden enemy is frozen:
    // its state, clip time and components all stand still.
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    CActorBase::Update();
    UpdateState();
    UpdateRotateAndPosition();
}

void CComponentEnemy::UpdateForCameraClip()
{
    // The NO_STATE test is needed because DefeatedState also defaults to -1. Without it, a class
    // with no flight that reached state -1 would count as flying and skip the camera test.
    if (FlyState() != NO_STATE && m_nState == FlyState())
        return;
    CActorBase::UpdateForCameraClip();
}

void CComponentEnemy::UpdateRotateAndPosition()
{
    CActor_Enemy::UpdateRotateAndPosition();
    FollowWithShadowAndBody(FlyState() != NO_STATE && m_nState == FlyState());
}

void CComponentEnemy::SetCurrentAnimation(int id, bool loop)
{
    EAAI_TYPE kind;
    int state;
    // Rows are tried in order and the first match wins, so overlapping ranges depend on their
    // order. With a row {16, 0, 2, 7}, a request for kind 16 and state 1 plays clip 7.
    IActor_AI::CalcAITypeByAnimID(id, kind, state);
    const SClipMap map = ClipMap();
    for (int i = 0; i < map.count; ++i)
        if (map.rows[i].kind == (int)kind && state >= map.rows[i].first && state <= map.rows[i].last) {
            PlayClip(map.rows[i].clip, loop);
            return;
        }
}

// ---------------------------------------------------------------------------
// Wandering

void CComponentEnemy::StartPatrol(IActor_AI* patrol, int radius, int sight, float walkSpeed, float turnSpeed)
{
    CActor_AITacticPatrol::InitParam p;
    // The walk begins where the enemy stands, but its circle is centred on home.
    p.start = m_vPosition;
    p.center = m_vHomePos;
    p.startMode = 1;
    p.facing = m_nRotY;
    p.radius = radius;
    p.walkSpeed = walkSpeed;
    p.turnSpeed = turnSpeed;
    p.owner = this;
    p.target = Hero();
    p.sightDistance = sight;
    if (patrol)
        patrol->Initialize(&p);
    m_pTarget = p.target;
}

bool CComponentEnemy::StepPatrol(IActor_AI* patrol)
{
    // A missing component reads as "hero not seen", so the caller stays in its state.
    if (!patrol)
        return false;
    // The frame time is cut to whole milliseconds, so 16.7 is passed as 16.
    patrol->Update((int)m_fFrameTime);
    IAIStateData data;
    patrol->GetAIStateData(&data);
    m_vPosition = data.vec(0);
    m_nRotY = data.intAt(4);
    return data.flags[0] != 0;
}

// ---------------------------------------------------------------------------
// Save block

void CComponentEnemy::Save(void* buffer, int* size)
{
    // The size is written before the buffer is checked, so a call with a null buffer can ask for
    // the size alone.
    if (size)
        *size = SAVE_SIZE;
    if (!buffer)
        return;
    m_nSavedLife = Property(0);
    m_vSavedPosition = m_vPosition;
    SetStatusRecordInt(buffer, 0, m_nSavedLife);
    SetStatusRecordInt(buffer, 1, 0);
    SetStatusRecordFloat(buffer, 2, m_vPosition.X);
    SetStatusRecordFloat(buffer, 3, m_vPosition.Y);
    SetStatusRecordFloat(buffer, 4, m_vPosition.Z);
}

void CComponentEnemy::Load(void* buffer, int* size)
{
    // When the record is not accepted, nothing in the enemy has been changed yet.
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    m_nSavedLife = StatusRecordInt(buffer, 0);
    m_vSavedPosition.set(StatusRecordFloat(buffer, 2), StatusRecordFloat(buffer, 3), StatusRecordFloat(buffer, 4));
    // Life is checked before the position, so a dead enemy's record is accepted whatever its
    // position holds.
    if (m_nSavedLife < 1) {
        LoadDead();
        return;
    }
    // An enemy restored nowhere would be placed outside the collision
    // world's grid and fly its rewards off at no speed at all: the record
    // is refused.
    if (!IsFinitePoint(m_vSavedPosition)) {
        *size = -1;
        return;
    }
    Revive(m_nSavedLife);
    m_nEnemyState = 0;
    m_vPosition = m_vPrevPosition = m_vSavedPosition;
    // Home moves too, so a patrol started after a load circles the loaded point.
    m_vHomePos = m_vSavedPosition;
    m_bInitialized = 1;
    // The class's own resets come before InitEx and state 0, whose entry code may rely on them.
    OnRestored();
    InitEx();
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    EnterState(0, nullptr);
}

// ---------------------------------------------------------------------------
// Models

void CComponentEnemy::InitModel(const char* file)
{
    LoadModel(file);
    LoadShadow();
    m_bInitialized = 1;
    // The position must be set before this call, because StartPatrol later centres on the home
    // taken here.
    m_vHomePos = m_vPosition;
}

void CComponentEnemy::LoadModel(const char* file)
{
    // An existing node is kept even when another file is named.
    if (m_pSceneNode)
        return;
    m_pSceneNode = LoadActorScene(file);
    AddNodeToScene();
}

void CComponentEnemy::SetPlaybackScale(float scale)
{
    m_fPlaybackScale = scale;
    if (m_pTimeline)
        m_pTimeline->setScale(scale);
}

vector3df CComponentEnemy::NodePoint(const char* name) const
{
    zoz::scene::ISceneNode* node = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName(name) : nullptr;
    if (!node)
        return m_vPosition;
    // The model's transforms are refreshed from its root, or the named node would give its place
    // from an earlier update.
    m_pSceneNode->updateAbsolutePosition(true);
    return node->getAbsolutePosition();
}

// ---------------------------------------------------------------------------
// The hero

CActor_Hero* CComponentEnemy::Hero() const { return HeroOf(this); }

float CComponentEnemy::HeroDistance() const
{
    CActor_Hero* hero = Hero();
    // FLT_MAX makes "is the hero near" comparisons fail without a separate null test.
    return hero ? (hero->m_vPosition - m_vPosition).getLength() : FLT_MAX;
}

bool CComponentEnemy::HitHeroOnContact(const aabbox3df* box, int kind, int damage)
{
    // BakedAttackBox returns null on frames without a row, so its result can be passed straight
    // in.
    if (!box)
        return false;
    return HitHeroIfTouching(Hero(), *box, this, 0, kind, damage) != HERO_CONTACT_NONE;
}

bool CComponentEnemy::HitSelf(int kind, int damage)
{
    ATTACK_PARAM hit;
    hit.kind = kind;
    hit.damage = damage;
    hit.attacker = this;
    return BeAttacked(&hit);
}

vector3df CComponentEnemy::AwayFromHero() const
{
    const CActor_Hero* hero = Hero();
    return hero ? UnitOrZero(m_vPosition - hero->m_vPosition) : vector3df();
}

vector3df CComponentEnemy::BlowDirection() const
{
    const CActor_Hero* hero = Hero();
    // The companion's move vector is used at its own length, while AwayFromHero gives a unit or
    // zero vector.
    return hero && hero->m_nType == kCompanionType ? hero->moveVector : AwayFromHero();
}

bool CComponentEnemy::IsFinitePoint(const vector3df& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

vector3df CComponentEnemy::UnitOrZero(const vector3df& v)
{
    const float length = v.getLength();
    // Dividing a zero vector by its length would give NaN coordinates.
    return length != 0.0f ? v / length : v;
}

// ---------------------------------------------------------------------------
// Flight and defeat

void CComponentEnemy::StartDieFlight(const vector3df& start, const vector3df& direction, int distance, int mode,
                                     bool blink, bool leadIn)
{
    if (!m_pDieAI)
        return;
    CActor_AITacticDie::InitParam p;
    p.start = start;
    p.flingDirection = direction;
    p.flingDistance = distance;
    p.mode = mode;
    p.blink = blink ? 1 : 0;
    p.owner = this;
    p.startAnimation = leadIn ? 1 : 0;
    m_pDieAI->Initialize(&p);
}

bool CComponentEnemy::FlyFromHit(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    // The subtraction saturates, so huge damage cannot wrap round to a positive life. With life 30
    // and damage 50, -20 is stored and is what a class's EnterState sees; it becomes 0 only
    // afterwards.
    const int life = SaturatingSub(Property(0), hit->damage);
    PROPERTY_SET(0, life);
    EnterState(FlyState(), nullptr);
    AddAttackEffect();
    if (life > 0)
        return true;
    PROPERTY_SET(0, 0);
    AddAwardBouns();
    return false;
}

bool CComponentEnemy::StepDieFlight()
{
    // A missing component counts as finished, so the enemy cannot hang in its flight state.
    if (!m_pDieAI)
        return true;
    m_pDieAI->Update((int)m_fFrameTime);
    IAIStateData data;
    m_pDieAI->GetAIStateData(&data);
    m_vPosition = data.vec(0);
    return data.flags[0] != 0;
}

void CComponentEnemy::StepFlight()
{
    if (StepDieFlight())
        EnterState(DefeatedState());
}

void CComponentEnemy::Defeat(bool count)
{
    RemoveBody(this);
    SetVisiable(false);
    SetActive(false);
    if (count)
        DefeatDie();
}

// ---------------------------------------------------------------------------
// Skeleton boxes

aabbox3df CComponentEnemy::TurnCorners(const aabbox3df& local) const
{
    // A full turn is 65536, and 32768 adds the half turn. A facing of 16384 gives 270 degrees,
    // which takes the corner x 10, z 5 to x 5, z -10.
    const double a = ((double)m_nRotY + 32768.0) * 360.0 / 65536.0 * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const vector3df corners[2] = {local.MinEdge, local.MaxEdge};
    vector3df turned[2];
    for (int i = 0; i < 2; ++i)
        turned[i].set((float)(corners[i].X * c - corners[i].Z * s), corners[i].Y,
                      (float)(corners[i].X * s + corners[i].Z * c));
    // Turning can swap the ends of an axis, so minimum and maximum are sorted again.
    return aabbox3df(vector3df(std::min(turned[0].X, turned[1].X), std::min(turned[0].Y, turned[1].Y),
                               std::min(turned[0].Z, turned[1].Z)),
                     vector3df(std::max(turned[0].X, turned[1].X), std::max(turned[0].Y, turned[1].Y),
                               std::max(turned[0].Z, turned[1].Z)));
}

aabbox3df* CComponentEnemy::SkeletonBodyBox(const aabbox3df& local)
{
    aabbox3df box = TurnCorners(local);
    // Only two opposite corners were turned, so the width changes with the facing: a box of
    // -30..30 in x and z, turned by 225 degrees, has an x extent of about 0. The replacement is
    // centred on the enemy, so it must happen before the move to its position.
    if (box.MaxEdge.X - box.MinEdge.X < 60.0f) {
        box.MinEdge.X = -30.0f;
        box.MaxEdge.X = 30.0f;
    }
    if (box.MaxEdge.Z - box.MinEdge.Z < 40.0f) {
        box.MinEdge.Z = -20.0f;
        box.MaxEdge.Z = 20.0f;
    }
    box.MinEdge += m_vPosition;
    box.MaxEdge += m_vPosition;
    // The result lives in a member, so the next call overwrites it.
    m_BeAttackBox = box;
    return &m_BeAttackBox;
}

aabbox3df* CComponentEnemy::BakedAttackBox(const SSkeletonAttackTable& table, float half, float xFactor)
{
    if (!m_pTimeline)
        return nullptr;
    // Milliseconds become frames at 30 per second, rounded to nearest: 40 ms gives frame 1 and 50
    // ms gives frame 2.
    const int frame = (m_pTimeline->getCurrentTime() * 30 + 500) / 1000;
    const int row = table.Find(frame);
    if (row < 0)
        return nullptr;
    const std::array<float, 3>& c = table.position[(size_t)row];
    const std::array<float, 3>& s = table.scale[(size_t)row];
    const vector3df e(half * xFactor * s[0], half * s[1], half * s[2]);
    const vector3df centre(c[0], c[1], c[2]);
    // The centre is relative to the enemy, so turning the corners also swings the box round it.
    aabbox3df box = TurnCorners(aabbox3df(centre - e, centre + e));
    box.MinEdge += m_vPosition;
    box.MaxEdge += m_vPosition;
    m_AttackBox = box;
    return &m_AttackBox;
}
