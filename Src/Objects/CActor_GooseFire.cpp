/*
 * Drives a fixed shooter through three states: waiting, firing and reloading. Initialize derives
 * the resting heading, the fan's axis and the first shot's direction from the record; each Update
 * while visible turns the head and then steps the state. Firing lasts one update, which throws one
 * ball and moves on to the next direction of the fan. The head's turn is kept in a quaternion that
 * both the model and the shots use.
 */
#include "CActor_GooseFire.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CActor_WeaponLineFireStone.h"
#include "CActorsManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "matrix4.h"

#include <climits>
#include <cmath>

using zoz::core::quaternion;
using zoz::core::vector3df;

namespace {

/// 1/15-second frames as milliseconds, truncated; a count from the level
/// file beyond an int's range of milliseconds is held at its ends.
int framesToMs(int frames)
{
    // 30 frames give 2000.001, cut to 2000. The tests below come before the cast because
    // converting a double outside int's range is undefined.
    const double ms = (double)frames * 66.6667;
    if (ms >= (double)INT_MAX)
        return INT_MAX;
    if (ms <= (double)INT_MIN)
        return INT_MIN;
    return (int)ms;
}

/// v turned by q as a scene node with the rotation q turns its model, so
/// that the balls leave the way the head is seen to turn.
vector3df turned(const quaternion& q, const vector3df& v)
{
    vector3df out;
    q.getMatrix().rotateVect(out, v);
    return out;
}

} // namespace

vector3df CActor_GooseFire::NodePosition(const char* name) const
{
    zoz::scene::ISceneNode* node = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName(name) : nullptr;
    return node ? props::ChildPosition(m_pSceneNode, name) : m_vPosition;
}

void CActor_GooseFire::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/goose.bdae");
    AddNodeToScene();
    m_nFanSize = PROPERTY_GET(2) < 1 ? 1 : PROPERTY_GET(2);
    m_nInterval = m_nReloadTimer = framesToMs(PROPERTY_GET(1));

    vector3df d = m_vDirectionPoint - m_vPosition;
    d.normalize();
    // A quarter turn of the aim in the ground plane: an aim of (1, 0, 0) gives (0, 0, -1). The
    // fan's axis below is level and at right angles to this, so the fan spreads up and down.
    const vector3df p(d.Z, d.Y, -d.X);
    // Z is negated here as in RotateToHero, so that the two angles can be subtracted.
    m_fRestHeading = CVectorHelper::RadiusFromCoofdinate(p.X, -p.Z);
    m_vFanAxis = vector3df(p.Z, 0.0f, -p.X);
    // Half the angle to the first shot, as a quaternion needs. A fan of 5 starts 2 steps, or 45
    // degrees, to one side and ends 45 degrees to the other; a fan of 4 ends at 22.5.
    const float h = (float)(m_nFanSize / 2) * FAN_STEP / 2.0f;
    const quaternion toFirst(m_vFanAxis.X * std::sin(h), m_vFanAxis.Y * std::sin(h), m_vFanAxis.Z * std::sin(h),
                             std::cos(h));
    m_vRestDirection = turned(toFirst, p);
    m_nShotIndex = 0;

    UpdateRotateAndPosition();
    // Read once the placing is done; RotateToHero builds every turn from this, so turns do not add
    // up.
    if (m_pSceneNode)
        m_qRestRotation = m_pSceneNode->getRotation();
    EnterState(STATE_WAITING);
}

void CActor_GooseFire::EnterState(int state)
{
    m_nState = state;
    switch (state) {
    case STATE_RELOADING:
        m_nReloadTimer = 0;
        SetCurrentAnimation(1, true);
        break;
    case STATE_FIRING:
        SetCurrentAnimation(1, false);
        props::PlaySoundChannel(SPIT_SOUND);
        break;
    case STATE_WAITING: SetCurrentAnimation(1, true); break;
    default: break;
    }
}

void CActor_GooseFire::RotateToHero()
{
    CActor_Hero* hero = HeroOf(this);
    if (!hero)
        return;
    const float bearing = CVectorHelper::RadiusFromCoofdinate(hero->m_vPosition.X - m_vPosition.X,
                                                              -(hero->m_vPosition.Z - m_vPosition.Z));
    const float diff = bearing - m_fRestHeading;
    // Written as a negated range so that a difference that is no number also returns. Out of
    // reach, the head and the shots keep their last turn.
    if (!(diff > -HEAD_REACH && diff < HEAD_REACH))
        return;
    m_qHeadRotation.set(0.0f, std::sin(-diff / 2.0f), 0.0f, std::cos(-diff / 2.0f));
    // The resting rotation first, then the head's turn.
    if (m_pSceneNode)
        m_pSceneNode->setRotation(m_qRestRotation * m_qHeadRotation);
}

void CActor_GooseFire::CheckAttackByCollision()
{
    const vector3df body = NodePosition("Dummy01");
    const vector3df reach(40.0f, 40.0f, 40.0f);
    HitHeroIfTouching(HeroOf(this), zoz::core::aabbox3df(body - reach, body + reach), this, 0, 8, 10);
}

void CActor_GooseFire::UpdateState()
{
    switch (m_nState) {
    case STATE_WAITING:
        if (m_fDistanceToHero < (float)SIGHT)
            EnterState(STATE_FIRING);
        break;
    case STATE_RELOADING:
        // Held at the largest int, so that a reload longer than an int's
        // worth of milliseconds never wraps round.
        m_nReloadTimer = m_nReloadTimer > INT_MAX - (int)m_fFrameTime ? INT_MAX : m_nReloadTimer + (int)m_fFrameTime;
        // The hero's distance is not tested here, so a reload once begun ends in a shot even if he
        // has left.
        if (m_nReloadTimer >= m_nInterval)
            EnterState(STATE_FIRING);
        CheckAttackByCollision();
        break;
    case STATE_FIRING: {
        CheckAttackByCollision();
        // Half the angle again, about the opposite axis, so index 0 is the first shot and each
        // later one moves back across the fan.
        const float k = (float)m_nShotIndex * FAN_STEP / 2.0f;
        const quaternion fanStep(-m_vFanAxis.X * std::sin(k), -m_vFanAxis.Y * std::sin(k),
                                 -m_vFanAxis.Z * std::sin(k), std::cos(k));
        // Turned by the head first, then along the fan.
        const vector3df shot = turned(fanStep, turned(m_qHeadRotation, m_vRestDirection));
        m_vShotStart = NodePosition("Dummy02");
        m_vShotEnd = m_vShotStart + shot * 10000.0f;
        CActorsManager* actors = ActorsManagerOf(this);
        // A missing manager or a failed creation leaves a null ball, and the fan still advances.
        if (CActor_WeaponLineFireStone* ball =
                dynamic_cast<CActor_WeaponLineFireStone*>(actors ? actors->CreateTempActor(BALL_ID) : nullptr)) {
            ball->InitForCreate(m_vShotStart, m_vShotEnd, vector3df(0.0f, 0.0f, 0.0f));
            ball->m_nMode = CActor_WeaponLineFireStone::MODE_STRAIGHT;
        }
        if (++m_nShotIndex >= m_nFanSize)
            m_nShotIndex = 0;
        EnterState(m_fDistanceToHero < (float)SIGHT ? STATE_RELOADING : STATE_WAITING);
        break;
    }
    default: break;
    }
}

void CActor_GooseFire::Update()
{
    // While hidden nothing below runs, so a reload in progress pauses.
    CActorBase::UpdateForCameraClip();
    if (!m_bVisible)
        return;
    // Before the state step, so that a shot uses this update's head turn.
    RotateToHero();
    UpdateState();
}
