/*
 * Moves an actor through an idle pose, a timed delay, a flight along way points and a final pose.
 * UpdateState decides when a state ends, and EnterState does the setup of the next one, so changes
 * go through EnterState to keep timer, animation and path in step. During the flight the trace AI
 * supplies position and motion, and the attack box is built afterwards from the position just
 * copied. Hiding the actor at a distance doesn't stop any of this.
 */
#include "CActor_FireDragon.h"

#include "ActorPatterns.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "PropSupport.h"
#include "SFX_PooledParticles.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {
const int kGaspSound = 331;
const int kSnarlSound = 334;
} // namespace

CActor_FireDragon::CActor_FireDragon() { m_pTraceAI = IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr); }

CActor_FireDragon::~CActor_FireDragon() { delete m_pTraceAI; }

void CActor_FireDragon::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/Dragon.bdae");
    AddNodeToScene();
    m_vSpawn = m_vPosition;
    m_nWayPointId = m_nWayPoint;
    // The property holds hundredths: 150 gives 1.5.
    m_fSpeed = (float)PROPERTY_GET(1) / 100.0f;
    EnterState(STATE_IDLE);
}

void CActor_FireDragon::METHOD_ACTIVATE(int ms)
{
    if (ms <= 0)
        return;
    // EnterState clears the timer, so a call during a running delay starts the wait again with the
    // new length.
    m_nReleaseDelay = ms;
    EnterState(STATE_RELEASE_DELAY);
}

void CActor_FireDragon::EnterState(int state)
{
    m_nState = state;
    m_nStateTimer = 0;
    switch (state) {
    case STATE_IDLE:
    case STATE_RELEASE_DELAY: SetCurrentAnimation(0, true); break;
    case STATE_FLYING: {
        if (m_pTraceAI) {
            CActor_AIDecidedTraceMove::InitParam path;
            path.game = GameOf(this);
            // The path begins at the present position, so a release after an interrupted flight
            // sets out from where the dragon is.
            path.origin = m_vPosition;
            path.firstWayPoint = m_nWayPointId;
            path.speed = m_fSpeed;
            path.tripType = CActor_AIDecidedTraceMove::TRIP_STRAIGHT_LEGS;
            m_pTraceAI->Initialize(&path);
        }
        SetCurrentAnimation(4, false);
        props::PlaySound(kGaspSound);
        m_nLoopCount = 0;
        m_bRoared = 0;
        break;
    }
    case STATE_FINISHED: SetCurrentAnimation(5, true); break;
    default: break;
    }
}

void CActor_FireDragon::UpdateState()
{
    switch (m_nState) {
    case STATE_RELEASE_DELAY:
        m_nStateTimer += (int)m_fFrameTime;
        if (m_nStateTimer >= m_nReleaseDelay)
            EnterState(STATE_FLYING);
        break;
    case STATE_FLYING: {
        if (IsAnimationEnd()) {
            ++m_nLoopCount;
            m_bRoared = 0;
            SetCurrentAnimation(4, false);
        }
        // Loops 0, 3, 6 and so on get one sound each: the flag silences the rest of the loop, and
        // the animation's end clears it.
        if (m_nLoopCount % 3 == 0 && !m_bRoared) {
            m_bRoared = 1;
            props::PlaySound(CRandom::Random(100) < 50 ? kGaspSound : kSnarlSound);
        }
        IAIStateData path;
        if (m_pTraceAI) {
            m_pTraceAI->Update((int)m_fFrameTime);
            m_pTraceAI->GetAIStateData(&path);
            m_vPosition = path.vec(0);
            const vector3df motion = path.vec(6);
            // The angle comes from the reversed motion; the mask keeps it within 0 to 65535.
            m_nRotY = CVectorHelper::DegreeFromCoordinate(-motion.X, -motion.Z) & 0xFFFF;
        }
        m_nStateTimer += (int)m_fFrameTime;
        if (m_nStateTimer > SMOKE_PERIOD) {
            // Subtracting the period carries the surplus over: 290 + 20 = 310 leaves 10 for the
            // next puff.
            m_nStateTimer -= SMOKE_PERIOD;
            if (CSpecialFXManager* fx = EffectsOf(this))
                if (ISfxParticle* smoke = fx->GetShockSmokeParticle())
                    smoke->Play(m_vPosition, vector3df(0.0f, 1.0f, 0.0f), false);
        }
        CheckForAttack();
        // Without a trace AI the flight ends in its first update.
        if (!m_pTraceAI || path.flags[0])
            EnterState(STATE_FINISHED);
        break;
    }
    default: break;
    }
    UpdateAnim();
}

void CActor_FireDragon::Update()
{
    // State runs before visibility is decided, so a hidden dragon still flies and attacks.
    UpdateState();
    UpdateRotateAndPosition();
    CalculateToHeroDistance();
    SetVisiable(m_fDistanceToHero <= (float)SHOW_DISTANCE);
}

aabbox3df* CActor_FireDragon::GetAttackBox()
{
    const vector3df half(1500.0f, 1000.0f, 1000.0f);
    m_AttackBox = aabbox3df(m_vPosition - half, m_vPosition + half);
    return &m_AttackBox;
}

void CActor_FireDragon::CheckForAttack()
{
    aabbox3df* box = GetAttackBox();
    CActorsManager* actors = ActorsManagerOf(this);
    CActor_Hero* hero = HeroOf(this);
    if (hero && props::TouchesHero(hero, *box)) {
        hero->METHOD_SETHP(0);
        // Other actors are not smashed in an update that reaches the hero.
        return;
    }
    if (!actors)
        return;
    ATTACK_PARAM smash = props::AttackAtCentre(*box, 1, 100000, this);
    actors->CheckAttckByAttackBox(box, this, &smash, this, -1, -1);
}

void CActor_FireDragon::Save(void*, int* size) { *size = 0; }

void CActor_FireDragon::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, 0))
        return;
    m_vPosition = m_vSpawn;
    EnterState(STATE_IDLE);
}
