/*
 * Flies a reusable fireball: SetTarget launches it, Update moves it, and STATE_GONE switches it
 * off until the next launch. Both flight methods work on m_vPosition, and the model and fire trail
 * are brought to it at the end of the same update, after the test against the hero. The arc flight
 * has two phases, a half circle timed by m_fElapsed and then a fall at steady speed. Initialize
 * comes before the first launch, because it loads the model, shadow and trail that a launch shows.
 */
#include "CActor_WeaponDragonFireBall.h"

#include "ActorPatterns.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "PropSupport.h"
#include "SFX_ActorParticles.h"

#include <cmath>

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265f;
const float kStraightSpeed = 300.0f;
// The arc takes 1600 ms for every 3000 of its radius.
const float kArcMsPerRadius = 1600.0f / 3000.0f;
const float kDriftSpeed = 50.0f;
const float kLowestHeight = -400.0f;
const float kShadowLift = 60.0f;
const float kGroundProbe = 4000.0f;

vector3df flat(vector3df v)
{
    v.Y = 0.0f;
    return v;
}

// Adds half a turn, with 65536 units to the full turn; the mask wraps the sum, so 40000 becomes
// 72768 and then 7232.
int yawAlong(const vector3df& direction)
{
    return (CVectorHelper::DegreeFromCoordinate(direction.X, direction.Z) + 32768) & 0xFFFF;
}

} // namespace

CActor_WeaponDragonFireBall::CActor_WeaponDragonFireBall() { m_pFireTail = new CSFX_FireTailParticle; }

CActor_WeaponDragonFireBall::~CActor_WeaponDragonFireBall()
{
    if (m_pFireTail) {
        m_pFireTail->Unload();
        delete m_pFireTail;
    }
    // The shadow hangs under the ball's node and goes with it.
}

void CActor_WeaponDragonFireBall::Initialize()
{
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene("Actors/laveball.bdae");
    if (m_pSceneNode && !m_pShadowNode) {
        m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
        if (m_pShadowNode) {
            m_pSceneNode->addChild(m_pShadowNode);
            // The parent node keeps the shadow alive from here on, so m_pShadowNode is a borrowed
            // pointer that must not be dropped again.
            m_pShadowNode->drop();
        }
    }
    AddNodeToScene();
    UpdateRotateAndPosition();
    if (m_pFireTail) {
        m_pFireTail->m_pGame = GameOf(this);
        m_pFireTail->Load();
    }
    EnterState(STATE_GONE);
}

void CActor_WeaponDragonFireBall::SetVisiable(bool visible)
{
    CActorBase::SetVisiable(visible);
    if (!visible && m_pFireTail)
        m_pFireTail->Stop();
}

void CActor_WeaponDragonFireBall::SetTarget(vector3df target, vector3df start, int type)
{
    m_nFlightType = type;
    m_fElapsed = 0.0f;
    m_bGroundFound = 0;
    m_vStart = start;
    m_vPosition = start;
    m_vPrevPosition = start;
    SetActive(true);
    SetVisiable(true);
    if (type == TYPE_STRAIGHT) {
        const vector3df direction = props::UnitOrZero(target - start);
        // The aim lies beyond the target on the same line: from (0,0,0) at a target (3000,0,0) it
        // is (5000,0,0).
        m_vAim = target + direction * (float)STRAIGHT_OVERSHOOT;
        m_nRotY = yawAlong(direction);
        if (m_pShadowNode)
            m_pShadowNode->setVisible(false);
        if (m_pFireTail)
            m_pFireTail->Play(m_vPosition, direction * -0.6f, true);
    } else {
        m_vAim = target;
        m_bArcFinished = 0;
        m_fFallSpeed = 200.0f + (float)CRandom::Random(40);
        // Height is left out, so a target far above or below the start does not affect the
        // heading.
        m_nRotY = yawAlong(props::UnitOrZero(flat(target - start)));
        if (m_pShadowNode)
            m_pShadowNode->setVisible(true);
        if (m_pFireTail)
            m_pFireTail->Play(m_vPosition, vector3df(0.0f, 0.6f, 0.0f), true);
    }
    EnterState(STATE_FLYING);
}

void CActor_WeaponDragonFireBall::EnterState(int state)
{
    switch (state) {
    // The base version is called directly, because this class's own SetVisiable(false) would stop
    // the trail as well.
    case STATE_HIT:
        // Hidden where it came down; its trail burns on.
        CActorBase::SetVisiable(false);
        if (CSpecialFXManager* fx = EffectsOf(this))
            PlayPoolSprite(fx->GetHitChipSprite(), CameraOf(this), m_vPosition);
        break;
    case STATE_GONE:
        // With the active flag cleared, Update returns at its first test until SetTarget sets it
        // again.
        SetActive(false);
        SetVisiable(false);
        break;
    default: break;
    }
    m_nState = state;
    m_nStateFrames = 0;
}

void CActor_WeaponDragonFireBall::FlyStraight()
{
    m_vPrevPosition = m_vPosition;
    const vector3df step = props::UnitOrZero(m_vAim - m_vPosition) * (kStraightSpeed * GetCurFrameUseTimeScaleFactor());
    m_vPosition += step;
    // Past the aim point the step turns back against the launch.
    if (step.dotProduct(props::UnitOrZero(m_vAim - m_vStart)) < 0.0f)
        EnterState(STATE_GONE);
}

void CActor_WeaponDragonFireBall::ShowShadowAt(float groundHeight)
{
    if (!m_pShadowNode)
        return;
    m_pShadowNode->setVisible(true);
    // The shadow is a child of the ball, so this is an offset from it: ground at 100 and the ball
    // at 900 give -740, which is 60 above the ground.
    m_pShadowNode->setPosition(vector3df(0.0f, groundHeight + kShadowLift - m_vPosition.Y, 0.0f));
}

void CActor_WeaponDragonFireBall::FlyArc()
{
    m_vPrevPosition = m_vPosition;
    const vector3df back = props::UnitOrZero(flat(m_vStart - m_vAim));
    const float radius = flat(m_vAim - m_vStart).getLength() * 0.5f;
    const float duration = radius * kArcMsPerRadius;
    // Tested before the angle is worked out: a target straight above or below the start gives
    // radius 0 and duration 0, and the division below would be 0 by 0.
    if (!m_bArcFinished && m_fElapsed >= duration)
        m_bArcFinished = 1;
    const float factor = GetCurFrameUseTimeScaleFactor();
    if (!m_bArcFinished) {
        // The angle runs from 0 over the start to pi over the aim point. For points 3000 apart the
        // radius is 1500 and the duration 800 ms; at 400 ms the ball is 1500 above its start
        // height, over the middle.
        const float theta = kPi * m_fElapsed / duration;
        vector3df middle = (m_vStart + m_vAim) * 0.5f;
        middle.Y = m_vStart.Y;
        m_vPosition = middle + back * (radius * std::cos(theta));
        m_vPosition.Y = m_vStart.Y + radius * std::sin(theta);
        float ground = 0.0f;
        CBackGround* background = m_pBackGround;
        if (background
            && background->GetHeight(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + kGroundProbe, &ground, this,
                                     nullptr, nullptr, 0, nullptr)) {
            // Remembered for the fall after the arc, which no longer probes the ground and keeps
            // the shadow at this height.
            m_vGroundPoint.set(m_vPosition.X, ground, m_vPosition.Z);
            m_bGroundFound = 1;
            ShowShadowAt(ground);
        } else {
            m_bGroundFound = 0;
            if (m_pShadowNode)
                m_pShadowNode->setVisible(false);
        }
    } else {
        m_vPosition.Y -= m_fFallSpeed * factor;
        // The vector back points towards the launch, so subtracting it carries the ball onward
        // while it falls.
        m_vPosition -= back * (kDriftSpeed * factor);
        if (m_bGroundFound)
            ShowShadowAt(m_vGroundPoint.Y);
        if (m_vPosition.Y < kLowestHeight) {
            SetActive(false);
            SetVisiable(false);
        }
    }
    // The clock moves on after the placement, so the first update puts the ball exactly at its
    // start.
    m_fElapsed += m_fFrameTime;
    if (m_fElapsed >= duration)
        m_bArcFinished = 1;
}

void CActor_WeaponDragonFireBall::HitHero()
{
    const vector3df half((float)HURT_HALF_SIZE, (float)HURT_HALF_SIZE, (float)HURT_HALF_SIZE);
    HitHeroIfTouching(HeroOf(this), aabbox3df(m_vPosition - half, m_vPosition + half), this, 0, 0, DAMAGE);
}

void CActor_WeaponDragonFireBall::Update()
{
    if (!IsActivate())
        return;
    switch (m_nState) {
    case STATE_FLYING:
        if (m_nFlightType == TYPE_STRAIGHT)
            FlyStraight();
        else
            FlyArc();
        HitHero();
        break;
    case STATE_HIT:
        // The wait is counted in updates, not milliseconds, so its length depends on the frame
        // mode.
        if (m_nStateFrames >= (props::FrameMode(this) == 1 ? 60 : 30))
            EnterState(STATE_GONE);
        break;
    default: break;
    }
    ++m_nStateFrames;
    // Shown once; a ball that ended in its first update stays hidden.
    if (!m_bInView && m_nState != STATE_GONE) {
        SetVisiable(true);
        m_bInView = 1;
    }
    // Placement follows the flight and the hero test, so that model and trail show this update's
    // position.
    UpdateRotateAndPosition();
    CalculateToHeroDistance();
    UpdateAnim();
    if (m_pFireTail)
        m_pFireTail->SetPosition(m_vPosition);
}
