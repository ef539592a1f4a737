/*
 * Moves a small carriage from a start to a target with one of two movers, a constant roll or a
 * parabola, and breaks it on arrival, on touching the hero or when hit. Prepare resets the type to
 * rolling, so SetType has to come after it and before InitForCreate, which picks the starting
 * state from the type. Each update takes the position from the mover, tests it against the hero
 * and only then passes it to the scene node. Breaking and removal are separate states, so the
 * wheel leaves the scene an update later.
 */
#include "CActor_CarriageWheel.h"

#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "ISceneNode.h"
#include "PropSupport.h"

using zoz::core::vector3df;

namespace {

const float kFlyGravity = 0.00098f;
// Rolling speed, units per millisecond: the 500 units a second of the throw.
const float kRollSpeed = 0.5f;

} // namespace

CActor_CarriageWheel::CActor_CarriageWheel()
{
    // Passed by address as the parabola mover's parameter, the same gravity that CalcAimAt gets
    // for the flight.
    float gravity = kFlyGravity;
    // Both movers are made once and live as long as the wheel; a new start only initializes them
    // again.
    m_pRollAI = IActor_AI::CreateActorAI(EAAI_CONSTANT_MOVE, nullptr);
    m_pFlyAI = IActor_AI::CreateActorAI(EAAI_PARABOLA_MOVE, &gravity);
}

CActor_CarriageWheel::~CActor_CarriageWheel()
{
    delete m_pRollAI;
    delete m_pFlyAI;
}

CActor_CarriageWheel* CActor_CarriageWheel::CreateTempWheel(CGame* game)
{
    // The cast gives null both when nothing was spawned and when the actor is of another class.
    return dynamic_cast<CActor_CarriageWheel*>(SpawnTempActor(game, 9992));
}

void CActor_CarriageWheel::Prepare()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/small_carriage.bdae");
    m_nHP = 0;
    AddNodeToScene();
    m_nWheelType = TYPE_ROLLING;
}

void CActor_CarriageWheel::InitForTemp()
{
    Prepare();
    SetActive(true);
    if (m_pSceneNode)
        m_pSceneNode->setVisible(true);
}

void CActor_CarriageWheel::Initialize()
{
    CActorBase::Initialize();
    Prepare();
    EnterState(STATE_IDLE);
}

void CActor_CarriageWheel::InitForCreate(vector3df& start, vector3df& target, float scale)
{
    m_vStart = start;
    m_vTarget = target;
    m_vPosition = start;
    if (m_pSceneNode) {
        // Turns the model's +Z axis towards the target. The node is placed here as well, so it
        // stands at the start before the first update.
        m_pSceneNode->setRotation(RotationFromTo(vector3df(0.0f, 0.0f, 1.0f), target - start));
        m_pSceneNode->setPosition(m_vPosition);
        m_pSceneNode->setScale(vector3df(scale, scale, scale));
    }
    if (m_nWheelType == TYPE_ROLLING)
        EnterState(STATE_ROLLING);
    else if (m_nWheelType == TYPE_THROWN)
        EnterState(STATE_FLYING);
    else
        EnterState(STATE_IDLE);
}

void CActor_CarriageWheel::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_IDLE: SetCurrentAnimation(0, true); break;
    case STATE_FLYING: {
        vector3df velocity;
        const float unused = 500.0f;
        // CalcAimAt fills in the velocity that carries the wheel from start to target under this
        // gravity.
        CActor_AIParabolaMove::CalcAimAt(m_vStart, m_vTarget, vector3df(50.0f, 50.0f, 50.0f), unused, velocity,
                                         kFlyGravity, true);
        CActor_AIParabolaMove::InitParam fly;
        fly.start = m_vStart;
        fly.speed = velocity.getLength();
        // The mover wants a unit direction and a speed: a velocity of (0, 300, 400) becomes 500
        // and (0, 0.6, 0.8). A zero velocity would divide by zero, so it becomes straight up at
        // speed 0.
        fly.direction = fly.speed > 0.0f ? velocity / fly.speed : vector3df(0.0f, 1.0f, 0.0f);
        if (m_pFlyAI)
            m_pFlyAI->Initialize(&fly);
        SetCurrentAnimation(0, true);
        props::PlaySound(371);
        break;
    }
    case STATE_ROLLING: {
        // Height is dropped, so the wheel rolls level: from (0, 100, 0) to (300, 900, 400) the
        // direction is (0.6, 0, 0.8).
        vector3df direction(m_vTarget.X - m_vStart.X, 0.0f, m_vTarget.Z - m_vStart.Z);
        direction.normalize();
        CActor_AIConstantMove::InitParam roll;
        roll.start = m_vStart;
        roll.direction = direction;
        roll.speed = kRollSpeed;
        if (m_pRollAI)
            m_pRollAI->Initialize(&roll);
        SetCurrentAnimation(0, true);
        props::PlaySound(371);
        break;
    }
    // Plays the effect at the current position, so callers must set the position first; the next
    // UpdateState goes on to the gone state.
    case STATE_BREAKING: {
        CSpecialFXManager* fx = EffectsOf(this);
        PlayPoolSprite(fx ? fx->GetDestroySprite() : nullptr, CameraOf(this), m_vPosition);
        break;
    }
    case STATE_GONE:
        SetActive(false);
        SetVisiable(false);
        RemoveSceneNode();
        break;
    default: break;
    }
}

void CActor_CarriageWheel::UpdateState()
{
    IAIStateData data;
    switch (m_nState) {
    case STATE_FLYING:
        if (!m_pFlyAI)
            break;
        m_pFlyAI->Update((int)m_fFrameTime);
        m_pFlyAI->GetAIStateData(&data);
        m_vPosition = data.vec(0);
        // A frame can carry the wheel past the target height, so this tests for at or below it,
        // with 10 to spare. For a target at 100 the flight ends at 110 or lower, and the break
        // effect plays at 300.
        if (m_vPosition.Y <= m_vTarget.Y + 10.0f) {
            m_vPosition.Y = m_vTarget.Y + 200.0f;
            EnterState(STATE_BREAKING);
        }
        break;
    case STATE_ROLLING:
        if (!m_pRollAI)
            break;
        m_pRollAI->Update((int)m_fFrameTime);
        m_pRollAI->GetAIStateData(&data);
        m_vPosition = data.vec(0);
        // Measured in all three axes: 300 across and 200 in height make about 361, which is near
        // enough to break.
        if (m_vPosition.getDistanceFrom(m_vTarget) < 420.0f)
            EnterState(STATE_BREAKING);
        break;
    case STATE_BREAKING: EnterState(STATE_GONE); break;
    // BeAttacked only sets this state; the body and the node go here, in the next update, and not
    // in the middle of the attack.
    case STATE_HIT:
        SetVisiable(false);
        SetActive(false);
        RemoveBody(this);
        RemoveSceneNode();
        break;
    default: break;
    }
}

bool CActor_CarriageWheel::BeAttacked(ATTACK_PARAM* attack)
{
    if (!props::LoseHitPoints(m_nHP, attack->damage))
        return false;
    AddDestoryEffect();
    EnterState(STATE_HIT);
    return true;
}

zoz::core::aabbox3df* CActor_CarriageWheel::GetAttackBox()
{
    // Built from the position and not from a body, so it is right as soon as the mover has set the
    // position.
    m_AttackBox = zoz::core::aabbox3df(m_vPosition - vector3df(200.0f, 200.0f, 200.0f),
                                       m_vPosition + vector3df(200.0f, 200.0f, 200.0f));
    return &m_AttackBox;
}

void CActor_CarriageWheel::UpdateAttack()
{
    CActor_Hero* hero = HeroOf(this);
    // A wheel in the breaking state is not excluded and can still hurt the hero in the update in
    // which it arrives.
    if (!hero || hero->groundActor == this || m_nState == STATE_GONE || m_nState == STATE_HIT)
        return;
    // Any kind of contact breaks the wheel, through a hit on itself that ends in BeAttacked.
    if (HitHeroIfTouching(hero, *GetAttackBox(), this, 0, 0, 10) != HERO_CONTACT_NONE)
        props::HitSelf(this, 9, 100);
}

void CActor_CarriageWheel::Update()
{
    UpdateState();
    UpdateAttack();
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}
