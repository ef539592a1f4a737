/*
 * Runs a patrol, charge and recovery cycle as a state machine: EnterState sets up a state's clip,
 * speed and target, and UpdateState decides on each update whether to leave it. Rush, RollOut and
 * GoHome share one straight-line mover, so StartLine has to run before UpdateTraceAI steps it. A
 * finished rush passes through SlowDown and Dizzy to Stand, which starts the next charge or sends
 * the animal home. SetEnemyState and BeAttacked break in from outside, the first into Frightened,
 * the second into Fly once the life is used up.
 */
#include "CEnemy_Hedegepig.h"

#include "ActorPatterns.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CGame.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "SaturatingMath.h"

#include <algorithm>
#include <cstdlib>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/porcupine_anim.bdae";
enum {
    CLIP_WALK = 0,
    CLIP_FLYING = 1,
    CLIP_LANDING = 2,
    CLIP_DYING = 3,
    CLIP_STAND = 4,
    CLIP_ALERT = 5,
    CLIP_ROLL = 6,
    CLIP_DIZZY = 7,
    CLIP_FRIGHTENED = 8,
    CLIP_HELPLESS = 9,
    CLIP_RECOVER = 10,
};
const float kHeroNear = 800.0f;
// The same reach as GetScareDistance returns; keep the two equal, or the button is offered where
// the scare distance does not agree.
const float kRoarReach = 1500.0f;

const CComponentEnemy::SClipMapRow kClipMap[] = {
    {EAAI_TACTIC_PATROL, 0, 0, CLIP_STAND}, {EAAI_TACTIC_PATROL, 2, 2, CLIP_STAND},
    {EAAI_TACTIC_PATROL, 1, 1, CLIP_WALK},  {EAAI_TACTIC_PATROL, 3, 3, CLIP_WALK},
    {EAAI_TACTIC_DIE, 0, 4, CLIP_DYING},    {EAAI_TACTIC_DIE, 5, 5, CLIP_FLYING},
    {EAAI_TACTIC_DIE, 6, 6, CLIP_LANDING},
};

} // namespace

CEnemy_Hedegepig::CEnemy_Hedegepig()
{
    m_pPatrolAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL, nullptr);
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
}

CEnemy_Hedegepig::~CEnemy_Hedegepig()
{
    delete m_pPatrolAI;
    m_pPatrolAI = nullptr;
}

CComponentEnemy::SClipMap CEnemy_Hedegepig::ClipMap() const { return kClipMap; }

void CEnemy_Hedegepig::Init()
{
    m_nLeashDistance = Property(7);
    m_nWanderRadius = 800;
    m_nDetectDistance = 1200;
    m_nRushMode = 0;
    m_pTarget = Hero();
    InitModel(kModel);
}

void CEnemy_Hedegepig::InitEx() { RegisterBody(100.0f, 100.0f, 100.0f); }

aabbox3df* CEnemy_Hedegepig::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    // The corners are sorted per axis, so the box has its minimum first whichever way round the
    // body stores them.
    const vector3df a = m_pPhysicsGeom->m_vAABBMin, b = m_pPhysicsGeom->m_vAABBMax;
    m_AttackBox = aabbox3df(vector3df(std::min(a.X, b.X), std::min(a.Y, b.Y), std::min(a.Z, b.Z)),
                            vector3df(std::max(a.X, b.X), std::max(a.Y, b.Y), std::max(a.Z, b.Z)));
    return &m_AttackBox;
}

aabbox3df* CEnemy_Hedegepig::GetBeAttackBox()
{
    m_BeAttackBox = aabbox3df(m_vPosition + vector3df(-100, 0, -100), m_vPosition + vector3df(100, 120, 150));
    return &m_BeAttackBox;
}

bool CEnemy_Hedegepig::IsInFrontOfHero()
{
    CActor_Hero* hero = Hero();
    if (!hero)
        return false;
    // Angles run 65536 to the turn. Adding 32768 reverses the direction to the hero, and 16383 is
    // just under a quarter turn. With m_nAngleToHero 0 the reverse is 32768; a hero facing 40000
    // is off by 7232 and counts as facing the porcupine.
    return std::abs(CVectorHelper::DegreeDiff(hero->m_nRotY & 0xFFFF, (m_nAngleToHero + 32768) & 0xFFFF)) <= 16383;
}

void CEnemy_Hedegepig::SetEnemyState(int state, int)
{
    if (state == ENEMY_STATE_SCARED)
        EnterState(Frightened);
}

int CEnemy_Hedegepig::CheckAttackTo(CActorBase* actor)
{
    // The distance is taken from home, not from where the porcupine stands now, so a rush does not
    // shift the guarded area.
    return actor && (actor->m_vPosition - m_vHomePos).getLength() < kHeroNear ? 1 : 0;
}

bool CEnemy_Hedegepig::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    // The subtraction saturates, so an extreme damage value cannot wrap round into a positive
    // life. Life 30 and damage 10 leave 20 and return true; the emptying hit stores 0 and returns
    // false, as a null hit does.
    const int life = SaturatingSub(Property(0), hit->damage);
    PROPERTY_SET(0, life);
    if (life > 0)
        return true;
    PROPERTY_SET(0, 0);
    // Set before EnterState, because entering Fly reads it to choose between defeat and scare.
    m_nKillKind = hit->kind;
    EnterState(Fly);
    AddAwardBouns();
    return false;
}

void CEnemy_Hedegepig::StartLine(const vector3df& target, float speed)
{
    m_fLineTimer = 0.0f;
    m_fLineSpeed = speed;
    m_vLineStart = m_vPosition;
    m_vLineTarget = target;
}

bool CEnemy_Hedegepig::UpdateTraceAI()
{
    // The position is computed from the start and the total time rather than added up, so rounding
    // does not build up. At 1.2 units per ms, 100 ms puts the body 120 along the line. A line of
    // zero length arrives at once, and arrival lands exactly on the target.
    m_fLineTimer += (float)(int)m_fFrameTime;
    const float covered = m_fLineTimer * m_fLineSpeed;
    const vector3df line = m_vLineTarget - m_vLineStart;
    if (line.getLength() > covered) {
        m_vPosition = m_vLineStart + UnitOrZero(line) * covered;
        return false;
    }
    m_vPosition = m_vLineTarget;
    m_fLineTimer = 0.0f;
    return true;
}

void CEnemy_Hedegepig::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    m_fStateTimer = 0.0f;
    CActor_Hero* hero = Hero();
    switch (state) {
    case Stand: PlayClip(CLIP_STAND, true); break;
    case Patrol:
        PlayClip(CLIP_WALK, true);
        StartPatrol(m_pPatrolAI, m_nWanderRadius, m_nDetectDistance, 100.0f, 20.0f);
        break;
    case Alert:
        FaceToHero();
        PlayClip(CLIP_ALERT, false);
        break;
    case Roll:
        FaceToHero();
        // The roll starts almost frozen; UpdateState speeds it up from here.
        SetPlaybackScale(0.1f);
        PlayClip(CLIP_ROLL, true);
        break;
    case Rush: {
        // The rush aims 200 past the spot where the hero stands now and does not follow him
        // afterwards. From 600 away the line is 800 long and takes about 667 ms. Without a hero it
        // starts and aims at the porcupine's own position.
        const vector3df at = hero ? hero->m_vPosition : m_vPosition;
        StartLine(at + UnitOrZero(at - m_vPosition) * 200.0f, 1.2f);
        break;
    }
    case RollOut: {
        // Prolongs the rush line by 500 beyond its old target. This has to be worked out before
        // StartLine overwrites the start and target it is made from.
        const vector3df target = m_vLineTarget + UnitOrZero(m_vLineTarget - m_vLineStart) * 500.0f;
        StartLine(target, 0.72f);
        break;
    }
    case Dizzy: PlayClip(CLIP_DIZZY, false); break;
    case GoHome:
        // Current and target yaw are set together, so it faces home at once instead of turning
        // there.
        m_nRotY = m_nTargetRotY =
            CVectorHelper::DegreeFromCoordinate(m_vHomePos.X - m_vPosition.X, m_vHomePos.Z - m_vPosition.Z);
        StartLine(m_vHomePos, 1.68f);
        break;
    case Frightened: PlayClip(CLIP_FRIGHTENED, false); break;
    case Helpless: PlayClip(CLIP_HELPLESS, true); break;
    case Recover: PlayClip(CLIP_RECOVER, false); break;
    case Fly: {
        // A blow (kind 0) or a stomp (3) counts a defeat and leaves the body
        // where it is; anything else counts a scare and flings it.
        int mode = 3;
        if (m_nKillKind == 0 || m_nKillKind == 3) {
            DefeatDie();
            mode = 0;
        } else {
            ScareDie();
        }
        const vector3df away = hero ? UnitOrZero(m_vPosition - hero->m_vPosition) : vector3df();
        StartDieFlight(m_vPosition, away, 10, mode, true, true);
        break;
    }
    case Defeated: Defeat(false); break;
    default: break;
    }
}

void CEnemy_Hedegepig::UpdateState()
{
    const float heroDistance = m_fDistanceToHero;
    switch (m_nState) {
    case Stand:
        // Stand lasts a single update, since every branch leaves it. A new charge needs the hero
        // within 800 and the porcupine still inside its leash; otherwise it goes home.
        if (heroDistance > kHeroNear)
            EnterState(GoHome);
        else if (HomeDistance() < (float)m_nLeashDistance)
            EnterState(Alert);
        else
            EnterState(GoHome);
        break;
    case Patrol:
        if (StepPatrol(m_pPatrolAI))
            EnterState(Alert);
        break;
    case Alert:
        if (IsAnimationEnd())
            EnterState(Roll);
        break;
    case Roll:
        // From a scale of 0.1, seven updates add 1.5 each and reach 10.6; the eighth finds it past
        // 10.5 and starts the rush. The steps count updates, not milliseconds.
        if (m_fPlaybackScale < 10.5f)
            SetPlaybackScale(m_fPlaybackScale + 1.5f);
        else
            EnterState(Rush);
        break;
    case Rush: {
        if (UpdateTraceAI())
            EnterState(SlowDown);
        // Tested on the arrival update too, so a touch there replaces the SlowDown just entered
        // with RollOut.
        if (HitHeroOnContact(GetAttackBox(), 0, 10))
            EnterState(RollOut);
        break;
    }
    case RollOut:
        if (UpdateTraceAI())
            EnterState(SlowDown);
        break;
    case SlowDown:
        // Undoes the wind-up: from 10.6, seven updates bring the scale to 0.1 and the next enters
        // Dizzy. The scale is then put back to 1.0 so that the following clips run at normal
        // speed.
        if (m_fPlaybackScale > 1.0f) {
            SetPlaybackScale(m_fPlaybackScale - 1.5f);
        } else {
            EnterState(Dizzy);
            SetPlaybackScale(1.0f);
        }
        break;
    case Dizzy:
        if (IsAnimationEnd()) {
            // Time is added only in updates that find the clip ended, so the 1000 ms come on top
            // of the clip's own length.
            m_fStateTimer += m_fFrameTime;
            if (m_fStateTimer > 1000.0f)
                EnterState(Stand);
        }
        break;
    case GoHome:
        if (UpdateTraceAI())
            EnterState(Patrol);
        // Patrol is accepted as well because the arrival just above may have entered it in this
        // same update.
        if (m_nState == GoHome || m_nState == Patrol)
            if (heroDistance < kHeroNear && HomeDistance() < (float)m_nLeashDistance)
                EnterState(Alert);
        break;
    case Frightened:
        if (IsAnimationEnd())
            EnterState(Helpless);
        break;
    case Helpless:
        if (IsAnimationEnd()) {
            m_fStateTimer += m_fFrameTime;
            if (m_fStateTimer > 3000.0f)
                EnterState(Recover);
        }
        break;
    case Recover:
        if (IsAnimationEnd())
            EnterState(GoHome);
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}

void CEnemy_Hedegepig::Update()
{
    // The base goes first, so the state tested below is the one this update ended in. The request
    // is set again on each update that finds it dizzy with the hero in reach.
    CComponentEnemy::Update();
    if (m_nState != Dizzy || !(m_fDistanceToHero < kRoarReach))
        return;
    CGame* game = GameOf(this);
    CGamePad* pad = game && game->m_pGamePlay ? game->m_pGamePlay->m_pGamePad : nullptr;
    if (pad)
        pad->m_bButton3Request = 1;
}
