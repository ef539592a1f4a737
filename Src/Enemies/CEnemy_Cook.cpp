/*
 * Runs a chain of states: Wait until the hero is near, Patrol under the patrol component, Attack
 * once StepPatrol reports true, then AttackLoop, which UpdateState leaves only through a hit. A
 * blow from outside and the cook's own contact blow both lead to Fly, where the die component
 * takes over. Init reads the distances and the speed that Wait and Patrol work with, so it must
 * come first.
 */
#include "CEnemy_Cook.h"

#include "ActorPatterns.h"
#include "CActor_AITactics.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const char* const kModel = "Actors/cook_anim.bdae";
enum { CLIP_STAND = 0, CLIP_WALK = 1, CLIP_ATTACK = 2, CLIP_ATTACK_LOOP = 3, CLIP_FLYING = 4 };
/// The cook falls four times as fast as the die component's default.
const float kFlightGravity = 0.0196f;

// Each row names a component, the first and last of its states, and the clip for them: die state 4
// falls in 1 to 6 and plays CLIP_FLYING.
const CComponentEnemy::SClipMapRow kClipMap[] = {
    {EAAI_TACTIC_PATROL_DECIDED, 0, 0, CLIP_STAND}, {EAAI_TACTIC_PATROL_DECIDED, 2, 2, CLIP_STAND},
    {EAAI_TACTIC_PATROL_DECIDED, 1, 1, CLIP_WALK},  {EAAI_TACTIC_PATROL_DECIDED, 3, 3, CLIP_WALK},
    {EAAI_TACTIC_DIE, 0, 0, CLIP_STAND},            {EAAI_TACTIC_DIE, 1, 6, CLIP_FLYING},
};

} // namespace

CEnemy_Cook::CEnemy_Cook()
{
    m_pPatrolAI = IActor_AI::CreateActorAI(EAAI_TACTIC_PATROL_DECIDED, nullptr);
    float gravity = kFlightGravity;
    m_pDieAI = IActor_AI::CreateActorAI(EAAI_TACTIC_DIE, &gravity);
}

CEnemy_Cook::~CEnemy_Cook()
{
    delete m_pPatrolAI;
    m_pPatrolAI = nullptr;
}

CComponentEnemy::SClipMap CEnemy_Cook::ClipMap() const { return kClipMap; }

void CEnemy_Cook::Init()
{
    InitModel(kModel);
    if (Property(0) < 1)
        PROPERTY_SET(0, 1);
    m_nDetectDistance = Property(8);
    m_nWakeDistance = Property(5);
    m_nWalkSpeed = Property(7);
    m_fScale = (float)Property(6) / 100.0f;
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(m_fScale, m_fScale, m_fScale));
}

void CEnemy_Cook::InitEx() { RegisterBody(200.0f, 400.0f, 200.0f); }

aabbox3df* CEnemy_Cook::GetAttackBox()
{
    m_AttackBox = aabbox3df(m_vPosition + vector3df(-200, -200, -200), m_vPosition + vector3df(200, 600, 200));
    return &m_AttackBox;
}

bool CEnemy_Cook::BeAttacked(ATTACK_PARAM* hit)
{
    return FlyFromHit(hit);
}

void CEnemy_Cook::EnterState(int state, void* arg)
{
    CComponentEnemy::EnterState(state, arg);
    CActor_Hero* hero = Hero();
    switch (state) {
    case Wait: PlayClip(CLIP_STAND, true); break;
    case Patrol: {
        CActor_AITacticPatrolDecided::InitParam p;
        // Taken afresh on each entry, so the patrol sets out from where the cook stands and faces
        // now.
        p.start = m_vPosition;
        p.facing = m_nRotY;
        p.firstWayPoint = m_nWayPoint;
        p.walkSpeed = (float)m_nWalkSpeed;
        p.turnSpeed = 5.0f;
        p.owner = this;
        p.target = hero;
        p.sightDistance = m_nDetectDistance;
        if (m_pPatrolAI)
            m_pPatrolAI->Initialize(&p);
        break;
    }
    case Attack:
        PlayClip(CLIP_ATTACK, false);
        // Aimed once on entry; UpdateState does not correct the facing while the attack runs.
        if (hero)
            RotateToAim(hero->m_vPosition);
        break;
    case AttackLoop: PlayClip(CLIP_ATTACK_LOOP, true); break;
    case Fly: StartDieFlight(m_vPosition, BlowDirection(), 150, 3, false, false); break;
    case Defeated: Defeat(true); break;
    default: break;
    }
}

void CEnemy_Cook::ContactTest()
{
    if (HitHeroOnContact(GetAttackBox(), 0, 10))
        HitSelf(0, 10);
}

void CEnemy_Cook::UpdateState()
{
    switch (m_nState) {
    case Wait:
        // Both must hold in the same update: a hero who comes and goes in the middle of the stand
        // clip does not wake the cook.
        if (IsAnimationEnd() && HeroDistance() < (float)m_nWakeDistance)
            EnterState(Patrol);
        break;
    case Patrol:
        if (StepPatrol(m_pPatrolAI))
            EnterState(Attack);
        break;
    case Attack:
        if (IsAnimationEnd())
            EnterState(AttackLoop);
        // Must come last: contact can put the cook into Fly, and a clip test after it could pull
        // it back to AttackLoop.
        ContactTest();
        break;
    case AttackLoop: ContactTest(); break;
    case Fly: StepFlight(); break;
    default: break;
    }
}
