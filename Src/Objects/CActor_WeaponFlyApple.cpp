/*
 * Moves the hero's thrown apple through three states: held, flying and gone. SetTarget stores the
 * course and launches, and from then on Update runs one FlightStep per call, turns the model and
 * adds the frame time to the flight clock. FlightStep ends the flight by entering the gone state,
 * on a hit or when the time is up, which switches the actor off so that later updates return at
 * once. While held the position is relative to the hand; in flight it is a world position.
 */
#include "CActor_WeaponFlyApple.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CActorsManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "matrix4.h"

#include <cmath>

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

const double kPi = 3.14159265358979323846;

} // namespace

void CActor_WeaponFlyApple::Initialize()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/ball_s.bdae");
    m_fRollAngle = 0.0f;
    AddNodeToScene();
    UpdateRotateAndPosition();
    EnterState(FLYAPPLE_GONE);
}

void CActor_WeaponFlyApple::EnterState(WEAPON_FLYAPPLE_STATE state)
{
    switch (state) {
    case FLYAPPLE_HELD: {
        CActor_Hero* hero = HeroOf(this);
        if (m_pSceneNode) {
            if (hero && hero->handNode)
                hero->handNode->addChild(m_pSceneNode);
            m_pSceneNode->setRelativeTransformation(zoz::core::matrix4());
            m_pSceneNode->setScale(vector3df(15.0f, 15.0f, 15.0f));
            m_pSceneNode->setPosition(vector3df(0.0f, 0.0f, 0.0f));
        }
        m_vPosition = vector3df(0.0f, 0.0f, 0.0f);
        SetActive(true);
        SetVisiable(true);
        break;
    }
    case FLYAPPLE_FLYING:
        if (m_pSceneNode) {
            // Read while the node still hangs from the hand. Once AddToSceneRoot has moved it to
            // the root, the hand no longer counts and the world position of the throw would be
            // lost.
            m_vPosition = m_pSceneNode->getAbsolutePosition();
            props::AddToSceneRoot(m_pSceneNode);
            m_pSceneNode->setPosition(m_vPosition);
            m_pSceneNode->setScale(vector3df(10.0f, 10.0f, 10.0f));
        }
        break;
    case FLYAPPLE_GONE:
        SetActive(false);
        SetVisiable(false);
        break;
    default: break;
    }
    m_nState = state;
    m_nStateFrames = 0;
}

void CActor_WeaponFlyApple::SetTarget(CActorBase* target, vector3df direction, WEAPON_FLYAPPLE_TYPE kind)
{
    m_nPathKind = kind;
    m_fFlightTime = 0.0f;
    m_vDirection = direction.normalize();
    // A straight throw leaves the old target in place; FlightStep does not look at it for that
    // kind.
    if (kind != FLYAPPLE_STRAIGHT)
        m_pTarget = target;
    SetActive(true);
    SetVisiable(true);
    UpdateRotateAndPosition();
    EnterState(FLYAPPLE_FLYING);
}

void CActor_WeaponFlyApple::ForgetTarget(const CActorBase* actor)
{
    if (m_pTarget == actor)
        m_pTarget = nullptr;
}

void CActor_WeaponFlyApple::FlightStep()
{
    m_vPrevPosition = m_vPosition;
    const vector3df step = m_vDirection * ((float)SPEED * GetCurFrameUseTimeScaleFactor());
    m_vPosition += step;
    // A full step of 800 units rolls the apple a quarter turn; at a time scale of 0.5 it moves 400
    // units and rolls an eighth.
    m_fRollAngle += step.getLength() * (float)(kPi / 2.0) / (float)SPEED;

    // A new direction takes effect on the next step, since this one is already made.
    if (m_nPathKind != FLYAPPLE_STRAIGHT && m_pTarget && m_pTarget->IsActivate() && m_pTarget->IsVisiable())
        if (zoz::core::aabbox3df* box = m_pTarget->GetBeAttackBox()) {
            vector3df toTarget = box->getCenter() - m_vPosition;
            toTarget.normalize();
            // A target behind the apple is not turned to.
            if (m_vDirection.dotProduct(toTarget) >= 0.0f)
                m_vDirection = toTarget;
        }

    if (m_fFlightTime > (float)FLIGHT_TIME)
        EnterState(FLYAPPLE_GONE);

    const vector3df reach((float)REACH, (float)REACH, (float)REACH);
    // A cube 800 units wide. Along one axis at time scale 1, the boxes of successive steps just
    // meet: -400 to 400, then 400 to 1200.
    m_HitBox = zoz::core::aabbox3df(m_vPosition - reach, m_vPosition + reach);
    ATTACK_PARAM hit;
    hit.kind = 0;
    hit.x = m_vPosition.X;
    hit.y = m_vPosition.Y;
    hit.z = m_vPosition.Z;
    hit.damage = DAMAGE;
    hit.attacker = this;
    CActorsManager* actors = ActorsManagerOf(this);
    // The hero stands in as the attacker so that he is never hit himself.
    if (actors && actors->CheckAttckByAttackBox(&m_HitBox, actors->GetHero(), &hit, nullptr, -1, -1) != 0) {
        props::PlaySoundChannel(HIT_SOUND);
        EnterState(FLYAPPLE_GONE);
    }
}

void CActor_WeaponFlyApple::Update()
{
    if (!IsActivate())
        return;
    if (m_nState == FLYAPPLE_FLYING) {
        FlightStep();
        UpdateRotateAndPosition();
        CalculateToHeroDistance();
    }
    ++m_nStateFrames;
    m_bInView = 1;
    UpdateAnim();
    m_fFlightTime += m_fFrameTime;
}

void CActor_WeaponFlyApple::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (!m_pSceneNode)
        return;
    const int heading = CVectorHelper::DegreeFromCoordinate(m_vDirection.X, m_vDirection.Z);
    // The heading counts 65536 to a full turn, so 16384 gives pi / 2, plus the half turn added to
    // every heading. Both quaternions take half of their angle.
    const double yaw = heading * 2.0 * kPi / 65536.0 + kPi;
    const quaternion turn(0.0f, (float)std::sin(yaw / 2.0), 0.0f, (float)std::cos(yaw / 2.0));
    const quaternion roll((float)std::sin(-m_fRollAngle / 2.0), 0.0f, 0.0f, (float)std::cos(-m_fRollAngle / 2.0));
    // The roll about the apple's own x axis first, then the turn.
    m_pSceneNode->setRotation(roll * turn);
}
