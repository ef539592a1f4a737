/*
 * Moves a ball with one of two motion objects, chosen by property 1 and kept in m_nState.
 * InitStateData turns the level properties into a pivot or centre, angles and speeds, and
 * EnterState hands these to the motion and fixes the upper end of the chain. Each visible frame
 * Update steps the motion, tests the hero against the new position, then places the node, the
 * shadow, the chain and the trail. Render only draws the chain that Update built.
 */
#include "CActor_ChainBall.h"

#include "CActor_AIMoves.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CObjectChain.h"
#include "CSpecialFXManager.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_TrailSceneNode.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const int kRedBallType = 197;
const int kSwingSound = 238;
const float kPi = 3.14159265358979f;

} // namespace

// Both motions are created whatever the mode, because the properties are not read until
// Initialize.
CActor_ChainBall::CActor_ChainBall()
    : m_pSwayAI(IActor_AI::CreateActorAI(EAAI_SWAY_MOVE, nullptr)),
      m_pRotateAI(IActor_AI::CreateActorAI(EAAI_ROTATE_MOVE, nullptr))
{
    m_pChain = new CObjectChain;
    m_pChain->m_pVideoDriver = CZozDevice::GetVideoDriver();
    m_pChain->SetTexture("Actors/Chains.tga");
    m_pChain->m_nRadius = 20;
}

CActor_ChainBall::~CActor_ChainBall()
{
    if (m_pTrail) {
        // The trail leaves the effects manager before its node is removed and dropped, so the
        // manager keeps no pointer to a released node.
        m_pTrail->m_bActive = false;
        if (CSpecialFXManager* fx = EffectsOf(this))
            fx->RemoveTrailSfx(m_pTrail);
        m_pTrail->remove();
        m_pTrail->drop();
        m_pTrail = nullptr;
    }
    delete m_pSwayAI;
    delete m_pRotateAI;
    delete m_pChain;
    props::ReleaseNode(m_pShadowNode);
    if (m_bSwingSound)
        props::StopSound(kSwingSound);
}

void CActor_ChainBall::Initialize()
{
    CActorBase::Initialize();
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(m_nType == kRedBallType ? "Actors/ironball_red.bdae" : "Actors/ironball.bdae");
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(0.8f, 0.8f, 0.8f));
    AddNodeToScene();
    SetCurrentAnimation(0, true);
    m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
    if (m_pShadowNode) {
        props::AddToSceneRoot(m_pShadowNode);
        m_pShadowNode->setScale(vector3df(1.5f, 1.5f, 1.5f));
        m_pShadowNode->setVisible(false);
    }
    if (m_nType == kRedBallType)
        AddFlyingEffect();
    // Must come before EnterState, which copies these values into the motion. A mode other than 0
    // or 1 enters no state, so the ball neither moves nor hits.
    InitStateData();
    const int mode = PROPERTY_GET(1);
    if (mode == 0)
        EnterState(STATE_SWING);
    else if (mode == 1)
        EnterState(STATE_CIRCLE);
}

void CActor_ChainBall::AddFlyingEffect()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // A trail that already exists is kept, so a second call does not add another.
    if (!smgr || m_pTrail)
        return;
    m_pTrail = new CSfxTrailSceneNode(nullptr, smgr, -1);
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        m_pTrail->m_Material.setTexture(0, driver->getTexture("sfx/red_trace.tga"));
    const STrailStartParam trail = {700, 0, 24, 40.0f};
    m_pTrail->Start(trail);
    if (CSpecialFXManager* fx = EffectsOf(this))
        fx->AddTrailSfx(m_pTrail);
}

void CActor_ChainBall::InitStateData()
{
    const int mode = PROPERTY_GET(1);
    if (mode == 0) {
        // Degrees become radians: a property of 45 gives about 0.785.
        m_fSwingAmplitude = (float)PROPERTY_GET(3) * kPi / 180.0f;
        m_fSwingStartAngle = (float)PROPERTY_GET(4) * kPi / 180.0f;
        m_nSwingLength = PROPERTY_GET(2);
        // The height difference is dropped to keep the swing direction level. From (0, 0, 0)
        // towards (300, 50, 400) it is (300, 0, 400), which normalizes to (0.6, 0, 0.8).
        const vector3df towards(m_vDirectionPoint.X - m_vPosition.X, 0.0f, m_vDirectionPoint.Z - m_vPosition.Z);
        m_vSwingDirection = towards;
        m_vSwingDirection.normalize();
        // The pivot is one chain length straight above the placed position: a ball at height 100
        // with length 600 hangs from height 700.
        m_vPivot = m_vPosition + vector3df(0.0f, (float)m_nSwingLength, 0.0f);
    } else if (mode == 1) {
        // A property of 1 gives about 0.001745 radians a millisecond, which is a full turn in 3600
        // ms.
        m_fAngularSpeed = (float)PROPERTY_GET(3) * kPi / 180.0f / 10.0f;
        m_nCircleRadius = PROPERTY_GET(2);
        m_fCircleStartAngle = (float)PROPERTY_GET(4);
        m_vCircleAxis = vector3df(0.0f, 1.0f, 0.0f);
        m_vCircleCenter = m_vPosition;
    }
}

void CActor_ChainBall::EnterState(int state)
{
    m_nState = state;
    if (state == STATE_SWING) {
        CActor_AISwayMove::InitParam sway;
        sway.pivot = m_vPivot;
        sway.axis = m_vSwingDirection;
        sway.maxAngle = m_fSwingAmplitude;
        sway.startAngle = m_fSwingStartAngle;
        sway.length = (float)m_nSwingLength;
        m_pSwayAI->Initialize(&sway);
        m_vChainAnchor = m_vPivot;
    } else if (state == STATE_CIRCLE) {
        const float r = (float)m_nCircleRadius;
        const float a = m_fCircleStartAngle;
        CActor_AIRotateMove::InitParam circle;
        // The ball starts on the circle, not at its placed position, which is the centre. With
        // radius 300 and angle 0 it starts 300 along X from there.
        circle.point = m_vCircleCenter + vector3df(r * std::cos(a), 0.0f, r * std::sin(a));
        circle.center = m_vCircleCenter;
        circle.axis = vector3df(0.0f, 1.0f, 0.0f);
        circle.angularSpeed = m_fAngularSpeed;
        m_pRotateAI->Initialize(&circle);
        // The anchor stands two radii above the centre, so the chain keeps its length all the way
        // round: radius 300 puts the anchor 600 up and makes the chain about 671 long.
        m_vChainAnchor = m_vCircleCenter + vector3df(0.0f, 2.0f * r, 0.0f);
    } else {
        return;
    }
    // The flag keeps a second EnterState from starting the loop again.
    if (!m_bSwingSound) {
        props::PlaySound(kSwingSound, true);
        m_bSwingSound = true;
    }
}

// The box is rebuilt around the current position on every call and is never null, so UpdateAttack
// may dereference it directly. The next call overwrites it.
zoz::core::aabbox3df* CActor_ChainBall::GetAttackBox()
{
    m_AttackBox = zoz::core::aabbox3df(m_vPosition - vector3df(150.0f, 150.0f, 150.0f),
                                       m_vPosition + vector3df(150.0f, 150.0f, 150.0f));
    return &m_AttackBox;
}

void CActor_ChainBall::UpdateState()
{
    // Kept before the step, since both the move direction and the trail point need the old
    // position.
    m_vPrevPosition = m_vPosition;
    IActor_AI* motion = m_nState == STATE_SWING ? m_pSwayAI : m_nState == STATE_CIRCLE ? m_pRotateAI : nullptr;
    if (!motion)
        return;
    // The frame time is cut to whole milliseconds.
    motion->Update((int)m_fFrameTime);
    IAIStateData out;
    motion->GetAIStateData(&out);
    m_vPosition = out.vec(0);
    m_vMoveDirection = m_vPosition - m_vPrevPosition;
    m_vMoveDirection.normalize();
    if (m_pSceneNode)
        m_pSceneNode->setRotation(zoz::core::quaternion(out.values[9], out.values[10], out.values[11], out.values[12]));
    // The distance is refreshed only on steps where the motion raises its first flag; from 3000 on
    // the sound is left out.
    if (m_nState == STATE_SWING && out.flags[0]) {
        CalculateToHeroDistance();
        if (m_fDistanceToHero < 3000.0f)
            props::PlaySoundChannel(kSwingSound);
    }
}

void CActor_ChainBall::UpdateAttack()
{
    if (m_nState != STATE_SWING && m_nState != STATE_CIRCLE)
        return;
    HitHeroIfTouching(HeroOf(this), *GetAttackBox(), this, 0, 0, 20);
}

void CActor_ChainBall::UpdateRotateAndPosition()
{
    if (m_pSceneNode)
        m_pSceneNode->setPosition(m_vPosition);
}

void CActor_ChainBall::placeShadow()
{
    // On the stage ground under the ball; left where it was over a hole.
    float ground = 0.0f;
    int kind = 0;
    vector3df normal;
    if (m_pShadowNode && m_pBackGround
        && m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, m_vPosition.Y, &ground, this, &kind, &normal, 0))
        m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 10.0f, m_vPosition.Z));
}

void CActor_ChainBall::Update()
{
    CActorBase::UpdateForCameraClip();
    // Shadow and trail are switched before the early return below, so that they disappear together
    // with the ball.
    if (m_pShadowNode)
        m_pShadowNode->setVisible(IsVisiable());
    if (m_pTrail)
        m_pTrail->m_bActive = IsVisiable();
    if (!IsVisiable()) {
        if (m_bSwingSound) {
            props::StopSound(kSwingSound);
            // Clearing the flag keeps later hidden frames and the destructor from stopping the
            // sound again.
            m_bSwingSound = false;
        }
        return;
    }
    UpdateState();
    UpdateAttack();
    UpdateRotateAndPosition();
    placeShadow();
    if (m_nState == STATE_SWING || m_nState == STATE_CIRCLE) {
        m_vChainEnd = m_vPosition;
        // The old points go first; otherwise the chain would grow by two points every frame.
        m_pChain->Clear();
        m_pChain->AddPoint(m_vChainAnchor);
        m_pChain->AddPoint(m_vChainEnd);
    }
    if (m_pTrail && m_pTrail->m_bActive) {
        // The ribbon point lies 100 ahead of the old position along the move and 50 higher: a ball
        // moving along X from (0, 200, 0) adds (100, 250, 0).
        m_pTrail->AddTrackPointWithNormal(m_vPrevPosition + m_vMoveDirection * 100.0f + vector3df(0.0f, 50.0f, 0.0f),
                                          vector3df(0.0f, 1.0f, 0.0f));
        m_pTrail->Update();
    }
}

void CActor_ChainBall::Render()
{
    if (IsVisiable())
        m_pChain->Render();
}
