/*
 * Drives a lava ball along a fixed line or after the hero. InitForTemp loads the model and
 * switches the actor on, InitForCreate sets the course and starts the run, and each Update while
 * travelling takes one step in the mode then set, tests the hero and places the node. The straight
 * run leaves the movement to the move object, while homing changes the position itself; both take
 * the fire tail along.
 */
#include "CActor_WeaponLineFireStone.h"

#include "ActorPatterns.h"
#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_ActorParticles.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const zoz::video::E_MATERIAL_TYPE kAdditive = (zoz::video::E_MATERIAL_TYPE)13;
const double kPi = 3.14159265358979323846;

} // namespace

CActor_WeaponLineFireStone::CActor_WeaponLineFireStone()
    : m_pMove(static_cast<CActor_AIConstantMove*>(IActor_AI::CreateActorAI(EAAI_CONSTANT_MOVE, nullptr)))
    , m_pFireTail(new CSFX_FireTailParticle)
{
}

CActor_WeaponLineFireStone::~CActor_WeaponLineFireStone()
{
    delete m_pMove;
    if (m_pFireTail) {
        m_pFireTail->Unload();
        delete m_pFireTail;
    }
}

void CActor_WeaponLineFireStone::InitForAll()
{
    m_bNoCameraClip = true;
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/laveball.bdae");
    AddNodeToScene();
    ModifyMaterialType(m_pSceneNode, "all_add", kAdditive);
    if (m_pFireTail && !m_bFireTailLoaded) {
        m_pFireTail->m_pGame = GameOf(this);
        m_pFireTail->Load();
        m_bFireTailLoaded = true;
    }
}

void CActor_WeaponLineFireStone::InitForTemp()
{
    InitForAll();
    SetActive(true);
}

void CActor_WeaponLineFireStone::Initialize()
{
    CActorBase::Initialize();
    InitForAll();
    m_nState = STATE_IDLE;
}

// This neither loads the model nor activates the actor, so that must be done before, as
// InitForTemp does. The straight course is set up even for a ball that will home, because the mode
// is read only on each update.
void CActor_WeaponLineFireStone::InitForCreate(vector3df& start, vector3df& target, vector3df)
{
    m_vStart = start;
    m_vTarget = target;
    m_vPosition = start;
    if (m_pSceneNode) {
        m_pSceneNode->setPosition(start);
        m_pSceneNode->setVisible(true);
    }
    m_vDirection = props::UnitOrZero(target - start);
    // The model's length lies along -x.
    if (m_pSceneNode)
        m_pSceneNode->setRotation(RotationFromTo(m_vDirection, vector3df(-1.0f, 0.0f, 0.0f)));
    m_nHomingTime = 0;
    EnterState(STATE_TRAVELLING);
}

void CActor_WeaponLineFireStone::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_TRAVELLING: {
        CActor_AIConstantMove::InitParam line;
        line.start = m_vStart;
        line.direction = m_vDirection;
        line.speed = LINE_SPEED;
        if (m_pMove)
            m_pMove->Initialize(&line);
        SetCurrentAnimation(0, true);
        // The fire is given a vector pointing back along the path, so that it trails the ball.
        if (m_pFireTail)
            m_pFireTail->Play(m_vPosition, m_vDirection * -0.3f, true);
        break;
    }
    case STATE_ENDED:
        if (m_pFireTail)
            m_pFireTail->Stop();
        if (m_pSceneNode)
            m_pSceneNode->setVisible(false);
        SetActive(false);
        break;
    default: break;
    }
}

void CActor_WeaponLineFireStone::StepStraight()
{
    if (m_pMove) {
        m_pMove->Update((int)m_fFrameTime);
        m_vPosition = m_pMove->m_vPosition;
    }
    if (m_pFireTail)
        m_pFireTail->SetPosition(m_vPosition);
    if (CheckForAttack())
        EnterState(STATE_ENDED);
    // The run ends by the distance covered from the start, so overshooting the target counts too:
    // 1000 units at 2 units per millisecond take 500 ms. If start and target coincide, it ends on
    // the first update.
    if (m_vStart.getDistanceFrom(m_vPosition) >= m_vStart.getDistanceFrom(m_vTarget))
        EnterState(STATE_ENDED);
}

void CActor_WeaponLineFireStone::StepHoming()
{
    m_nHomingTime += (int)m_fFrameTime;
    if (CActor_Hero* hero = HeroOf(this)) {
        const vector3df t = props::UnitOrZero(hero->curPosition - m_vPosition);
        vector3df& d = m_vDirection;
        // Within about 37 degrees of the hero the ball faces him at once. Beyond that it turns
        // part of the way in each update, whatever the frame time: from (1, 0, 0) with the hero
        // towards (0, 0, 1) it comes to about (0.92, 0, 0.38). With the hero exactly behind, the
        // cross product is zero and the ball flies straight on.
        if (d.dotProduct(t) >= 0.8f) {
            d = t;
        } else {
            // A sixteenth of a half turn towards the hero, as a quaternion
            // turn whose axis is not made unit length.
            const vector3df a = t.crossProduct(d) * (float)std::sin(kPi / 16.0);
            const float w = (float)std::cos(kPi / 16.0);
            const vector3df da = d.crossProduct(a);
            d = d + da * (2.0f * w) + da.crossProduct(a) * 2.0f;
        }
    }
    m_vPosition += m_vDirection * (HOMING_SPEED * m_fFrameTime);
    if (m_pFireTail)
        m_pFireTail->SetPosition(m_vPosition);
    if (CheckForAttack())
        EnterState(STATE_ENDED);
    if (m_nHomingTime > HOMING_TIME)
        EnterState(STATE_ENDED);
}

void CActor_WeaponLineFireStone::UpdateState()
{
    if (m_nState != STATE_TRAVELLING)
        return;
    if (m_nMode == MODE_HOMING)
        StepHoming();
    else
        StepStraight();
}

void CActor_WeaponLineFireStone::Update()
{
    UpdateState();
    if (m_pSceneNode) {
        m_pSceneNode->setPosition(m_vPosition);
        m_pSceneNode->setVisible(true);
    }
}

bool CActor_WeaponLineFireStone::CheckForAttack()
{
    return HitHeroIfTouching(HeroOf(this), *GetAttackBox(), this, 0, 0, 10) != HERO_CONTACT_NONE;
}

aabbox3df* CActor_WeaponLineFireStone::GetAttackBox()
{
    // At size 1 the box is 200 units wide, at size 0.5 it is 100.
    const float half = 100.0f * m_fSize;
    m_AttackBox = aabbox3df(m_vPosition - vector3df(half, half, half), m_vPosition + vector3df(half, half, half));
    return &m_AttackBox;
}
