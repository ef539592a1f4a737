/*
 * Runs a fast melee skeleton that dodges the hero's blows. UpdateState polls the patrol AI for a
 * sighting and the clips for their end, while EnterState prepares what the next state needs.
 * BeAttacked can cut in from outside and start a leap, whose direction EnterState fixes and
 * LeapStep follows, bending it round obstacles. The previous state and m_nAttackPauseTimer
 * together space out the attacks.
 */
#include "CEnemy_SkeletonRogue.h"

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CTavrixPhysics.h"
#include "CRandom.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "SkeletonAttackTables.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/skeleton_rogue_anim.bdae";
enum { CLIP_STAND = 0, CLIP_SLASH = 1, CLIP_SLASH_2 = 2, CLIP_RUN = 3, CLIP_HURT = 4, CLIP_DIE = 6, CLIP_DIE_2 = 7,
       CLIP_LEAP = 8 };
// One value serves both CheckAttackTo and the patrol's sight distance, so counters and attacks
// begin at the same range.
const float kReach = 400.0f;

const CComponentEnemy::SClipMapRow kClipMap[] = {
    {EAAI_TACTIC_PATROL_FAST, 0, 0, CLIP_STAND}, {EAAI_TACTIC_PATROL_FAST, 1, 1, CLIP_RUN},
    {EAAI_TACTIC_DIE, 0, 0, CLIP_STAND},         {EAAI_TACTIC_DIE, 1, 1, CLIP_DIE},
    {EAAI_TACTIC_DIE, 2, 6, CLIP_DIE_2},
};

} // namespace

CEnemy_SkeletonRogue::CEnemy_SkeletonRogue()
{
    m_pRunAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL_FAST, nullptr);
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, nullptr);
}

CEnemy_SkeletonRogue::~CEnemy_SkeletonRogue()
{
    delete m_pRunAI;
    m_pRunAI = nullptr;
}

CComponentEnemy::SClipMap CEnemy_SkeletonRogue::ClipMap() const { return kClipMap; }

void CEnemy_SkeletonRogue::Init()
{
    InitSkeleton(kModel, 1.0f);
    m_nRunRadius = Property(6);
}

void CEnemy_SkeletonRogue::InitEx() { RegisterBody(200.0f, 400.0f, 200.0f); }

aabbox3df* CEnemy_SkeletonRogue::GetAttackBox()
{
    // The last argument equals the scale Init passes to InitSkeleton, as it does for the swordsman
    // with 1.2; change the two together.
    return BakedAttackBox(Enemy_SkeletonRogue_ATTACK(), 15.968f, 1.0f);
}

int CEnemy_SkeletonRogue::CheckAttackTo(CActorBase* actor)
{
    return actor && (actor->m_vPosition - m_vPosition).getLength() < kReach ? 1 : 0;
}

bool CEnemy_SkeletonRogue::BeAttacked(ATTACK_PARAM* hit)
{
    if (!hit)
        return false;
    // The hero's blow is caught before the base class sees it. A blow during a leap enters Leap
    // again and sets a fresh direction. A hit without an attacker goes on to the base class.
    if (hit->attacker && hit->attacker->IsHero()) {
        EnterState(Leap);
        return false;
    }
    return CSkeletonEnemy::BeAttacked(hit);
}

void CEnemy_SkeletonRogue::EnterState(int state, void* arg)
{
    // Read before the base call changes the state; the patrol's startMode depends on whether it
    // follows an attack.
    const int previous = m_nState;
    CSkeletonEnemy::EnterState(state, arg);
    CActor_Hero* hero = Hero();
    switch (state) {
    case Stand: PlayClip(CLIP_STAND, true); break;
    case Patrol: {
        CActor_AITacticPatrolFast::InitParam p;
        p.start = m_vPosition;
        p.center = m_vHomePos;
        p.startMode = previous == Attack ? 1 : 2;
        p.facing = m_nRotY;
        p.radius = m_nRunRadius;
        p.speed = 100.0f;
        p.owner = this;
        p.target = hero;
        p.sightDistance = (int)kReach;
        p.waitAfterRun = 1;
        if (m_pRunAI)
            m_pRunAI->Initialize(&p);
        m_pTarget = hero;
        break;
    }
    case Counter:
        m_pTarget = hero;
        FaceToHero();
        PlayClip(CLIP_SLASH, false);
        break;
    case Attack:
        m_pTarget = hero;
        FaceToHero();
        m_nAttackPauseTimer = 0;
        // Draws of 50 and above give the first slash, 0 to 49 the second.
        PlayClip(CRandom::Random(0, 100) > 49 ? CLIP_SLASH : CLIP_SLASH_2, false);
        break;
    case Leap:
        m_pTarget = hero;
        FaceToHero();
        // Taken after FaceToHero, so that it points backward from the new facing. Its length of 1
        // makes the 30 in LeapStep the length of a step.
        m_vLeapDirection = -CVectorHelper::Vec3FromDegreeAndLen(1.0f, m_nRotY);
        PlayClip(CLIP_LEAP, false);
        break;
    case Hurt: PlayClip(CLIP_HURT, false); break;
    default: break;
    }
}

void CEnemy_SkeletonRogue::SlashTest()
{
    HitHeroOnContact(GetAttackBox(), 0, 10);
}

void CEnemy_SkeletonRogue::LeapStep()
{
    // The rogue's own stage comes before the manager's; with neither, the step is taken without
    // collision.
    CBackGround* bg = m_pBackGround ? m_pBackGround : (m_pAIManager ? m_pAIManager->m_pBackGround : nullptr);
    const vector3df start = m_vPosition;
    // Each try turns the direction 30° further than the last; the turns add
    // up over the tries and over the updates. A rogue boxed in on every side
    // stays where it is once a full turn of tries has failed.
    for (int i = 0; i < LEAP_TRIES; ++i) {
        // The turns are 0, 30, 60, 90 and 120° and so on, so the first five tries lie 0, 30, 90,
        // 180 and 300° from the direction at entry. As the first try does not turn, a direction
        // that worked is kept for the next update.
        const double a = (double)i * 30.0 * 3.14159265358979323846 / 180.0;
        const float c = (float)std::cos(a), s = (float)std::sin(a);
        const vector3df d = m_vLeapDirection;
        m_vLeapDirection.set(d.X * c - d.Z * s, d.Y, d.X * s + d.Z * c);
        if (bg) {
            _TavrixIntersect_Info info;
            int kind = -1;
            bg->MoveWithSpeed(m_vPosition, m_vLeapDirection * 30.0f, nullptr, 1, &info, &kind, nullptr);
        } else {
            m_vPosition += m_vLeapDirection * 30.0f;
        }
        // Any movement counts as success, even a short slide or a change of height alone. The step
        // is 30 per update whatever the frame time.
        const vector3df moved = m_vPosition - start;
        if (std::fabs(moved.X) > 0.000001f || std::fabs(moved.Y) > 0.000001f || std::fabs(moved.Z) > 0.000001f)
            break;
    }
    if (IsAnimationEnd())
        EnterState(Patrol);
}

void CEnemy_SkeletonRogue::UpdateState()
{
    switch (m_nState) {
    case Stand: EnterState(Patrol); break;
    case Patrol: {
        if (!m_pRunAI)
            break;
        const bool seen = StepPatrol(m_pRunAI);
        // After an attack more than 1000 ms of patrol must pass before the next: at 16 ms a frame,
        // 63 updates make 1008. Coming from another state, the timer is put at 2000 and a sighting
        // leads to an attack at once.
        if (m_nPrevState == Attack)
            m_nAttackPauseTimer += (int)m_fFrameTime;
        else
            m_nAttackPauseTimer = 2000;
        if (seen && m_nAttackPauseTimer > 1000)
            EnterState(Attack);
        break;
    }
    case Counter:
    case Attack:
        if (IsAnimationEnd())
            EnterState(Patrol);
        SlashTest();
        break;
    case Leap: LeapStep(); break;
    case Hurt:
        // BeAttacked turns the hero's blows into leaps, so a hit from elsewhere leads here; the
        // counter still goes to the hero if he is within reach.
        if (IsAnimationEnd())
            EnterState(CheckAttackTo(Hero()) ? Counter : Patrol);
        break;
    case Fly: StepFlight(); break;
    default: break;
    }
}

void CEnemy_SkeletonRogue::Update()
{
    if (IsVisiable()) {
        CActorBase::Update();
        UpdateState();
        UpdateRotateAndPosition();
    }
    UpdateForCameraClip();
}
