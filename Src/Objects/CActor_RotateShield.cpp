/*
 * Drives a bladed rotor through a loop of pauses and turning bursts, and hurts a hero whom a blade
 * crosses. METHOD_ACTIVATE starts the unfolding; from there UpdateState alternates between pausing
 * and turning, both timed by m_fBurstTimer. UpdateRotateAndPosition works out the hub, tip and
 * trail points, which CheckAttack reads, and Update runs it after the state step so that they
 * follow the new position and yaw. InitData must come before the model is loaded, because the
 * blade count picks the model and bounds the blade loops.
 */
#include "CActor_RotateShield.h"

#include "ActorPatterns.h"
#include "CActor_AIDecidedTraceMove.h"
#include "CActor_Hero.h"
#include "CGameCamera.h"
#include "CPellixManager.h"
#include "CSpecialFXManager.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ISceneNode.h"
#include "IVideoDriver.h"
#include "PropSupport.h"
#include "SFX_TrailSceneNode.h"

using zoz::core::aabbox3df;
using zoz::core::vector3df;

namespace {

const int kRotorSound = 359;
const char* const kTipNames[CActor_RotateShield::MAX_BLADES] = {"Dummy01", "Dummy02", "Dummy03"};
// The trail samples lie this far from the hub towards each tip.
const float kTrailReach = 0.9f;
// Far beyond any burst: a turning step or angle, in degrees, never goes past it.
const long long kMaxStep = 1 << 24;

} // namespace

CActor_RotateShield::CActor_RotateShield()
    : m_pRouteAI(IActor_AI::CreateActorAI(EAAI_DECIDED_TRACE_MOVE, nullptr)),
      m_AttackBox(vector3df(-1, -1, -1), vector3df(1, 1, 1))
{
}

CActor_RotateShield::~CActor_RotateShield()
{
    delete m_pRouteAI;
    ReleaseTrails();
    if (m_bRotorSound)
        props::StopSound(kRotorSound);
}

void CActor_RotateShield::ReleaseTrails()
{
    CSpecialFXManager* fx = EffectsOf(this);
    for (CSfxTrailSceneNode*& trail : m_pTrails) {
        if (!trail)
            continue;
        // The trail is taken out of the effects manager before the rotor drops the reference it
        // got from new. The pointer is then cleared, because a pointer left set would make
        // AddFlyingEffect keep the trail.
        trail->m_bFadeOut = true;
        if (fx)
            fx->RemoveTrailSfx(trail);
        trail->drop();
        trail = nullptr;
    }
}

void CActor_RotateShield::InitData()
{
    m_bIncreaseYaw = PROPERTY_GET(1) != 0;
    m_nAcceleration = PROPERTY_GET(2);
    const int blades = PROPERTY_GET(4);
    // The model and its tip nodes come in one and three blades only.
    m_nBladeCount = blades == 1 || blades == 3 ? blades : 0;
    m_bHasRoute = m_nWayPoint != -1;
    if (m_bHasRoute && m_pRouteAI) {
        CActor_AIDecidedTraceMove::InitParam route;
        route.game = GameOf(this);
        route.origin = m_vPosition;
        route.firstWayPoint = m_nWayPoint;
        route.speed = (float)PROPERTY_GET(3);
        route.tripType = CActor_AIDecidedTraceMove::TRIP_BACK_AND_FORTH;
        m_pRouteAI->Initialize(&route);
    }
    // With a route the pause is over once the timer passes 10, so the bursts follow each other
    // almost at once; without one the rotor rests until 1200. One blade gets a burst angle of 180
    // degrees, any other count 90.
    m_fPauseLength = m_bHasRoute ? 10.0f : 1200.0f;
    m_nBurstAngle = m_nBladeCount == 1 ? 180 : 90;
}

void CActor_RotateShield::Initialize()
{
    CActorBase::Initialize();
    InitData();
    // A node already there is kept, so a second Initialize loads no second model. Without blades
    // no model is loaded either, but the solid body is still added.
    if (m_nBladeCount != 0 && !m_pSceneNode)
        m_pSceneNode = LoadActorScene(m_nBladeCount == 1 ? "Actors/shield1.bdae" : "Actors/shield3.bdae");
    for (int i = 0; i < m_nBladeCount; ++i)
        m_pTipNodes[i] = m_pSceneNode ? m_pSceneNode->getSceneNodeFromName(kTipNames[i]) : nullptr;
    if (m_pSceneNode)
        m_pSceneNode->setScale(vector3df(1.5f, 1.5f, 1.5f));
    props::AddBoxBody(this, m_vPosition, 150.0f, 220.0f, 150.0f, BODY_FLAGS_SOLID);
    AddNodeToScene();
    m_nState = STATE_IDLE;
    SetCurrentAnimation(0, false);
}

void CActor_RotateShield::AddFlyingEffect()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver();
    CSpecialFXManager* fx = EffectsOf(this);
    for (int i = 0; i < m_nBladeCount; ++i) {
        // Started again, a rotor keeps its trails.
        if (!m_pTrails[i]) {
            if (!smgr)
                continue;
            m_pTrails[i] = new CSfxTrailSceneNode(nullptr, smgr, -1);
            if (driver)
                m_pTrails[i]->m_Material.setTexture(0, driver->getTexture("sfx/bule_trace.tga"));
            if (fx)
                fx->AddTrailSfx(m_pTrails[i]);
        }
        m_pTrails[i]->Start(STrailStartParam::GetFlyRotateShieldNoseTrailParam());
    }
}

void CActor_RotateShield::SwitchTrails(bool on)
{
    for (CSfxTrailSceneNode* trail : m_pTrails)
        if (trail)
            trail->m_bActive = on;
}

// EnterState sets no clip for unfolding, so the caller has to play clip 1 itself, as Load does
// too. A call on a running rotor starts the unfolding over.
void CActor_RotateShield::METHOD_ACTIVATE(int)
{
    EnterState(STATE_UNFOLDING);
    SetCurrentAnimation(1, false);
    AddFlyingEffect();
}

zoz::core::aabbox3df* CActor_RotateShield::GetAttackBox()
{
    if (!m_pPhysicsGeom)
        return nullptr;
    m_AttackBox = props::BodyBox(m_pPhysicsGeom, 0.0f);
    return &m_AttackBox;
}

void CActor_RotateShield::UpdateForCameraClip()
{
    if (m_bNoCameraClip)
        return;
    CGameCamera* camera = CameraOf(this);
    const bool inView = camera && camera->IsActorInView(this);
    if (!inView && m_bInView) {
        SetVisiable(false);
        m_bInView = 0;
        SwitchTrails(false);
    } else if (inView && !m_bInView) {
        SetVisiable(true);
        m_bInView = 1;
        SwitchTrails(true);
    }
    CalculateToHeroDistance();
}

void CActor_RotateShield::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = m_vPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
    // The node's absolute position is refreshed before the tips are read; otherwise they could lag
    // behind the hub.
    if (m_pSceneNode)
        m_pSceneNode->updateAbsolutePosition(true);
    const vector3df firstTip = m_pTipNodes[0] ? m_pTipNodes[0]->getAbsolutePosition() : m_vPosition;
    for (int i = 0; i < m_nBladeCount; ++i) {
        const vector3df tip = m_pTipNodes[i] ? m_pTipNodes[i]->getAbsolutePosition() : m_vPosition;
        // The hubs share the height of the first tip. A trail point lies nine tenths of the way
        // out, at its own tip's height: hub X 0 and tip X 100 give 90.
        m_vHub[i] = vector3df(m_vPosition.X, firstTip.Y, m_vPosition.Z);
        m_vTip[i] = tip;
        m_vPrevTrailPoint[i] = m_vTrailPoint[i];
        m_vTrailPoint[i] = vector3df(m_vHub[i].X + kTrailReach * (tip.X - m_vHub[i].X), tip.Y,
                                     m_vHub[i].Z + kTrailReach * (tip.Z - m_vHub[i].Z));
        // Each trail follows its blade's sweep; the effects manager grows and draws it.
        if (m_pTrails[i] && m_pTrails[i]->m_bActive && (m_nState == STATE_TURNING || m_nState == STATE_PAUSING))
            m_pTrails[i]->AddTrackPointWithNormal(m_vTrailPoint[i], vector3df(0.0f, 1.0f, 0.0f));
    }
}

void CActor_RotateShield::EnterState(int state)
{
    m_nState = state;
    // Pausing and turning both start the timer and the angle from zero, so each burst gathers
    // speed from rest.
    if (state == STATE_TURNING || state == STATE_PAUSING) {
        m_fBurstTimer = 0.0f;
        m_nBurstAngleDone = 0;
    }
    if (state == STATE_TURNING)
        SetCurrentAnimation(2, false);
}

void CActor_RotateShield::RouteStep()
{
    if (!m_bHasRoute || !m_pRouteAI)
        return;
    m_pRouteAI->Update((int)m_fFrameTime);
    IAIStateData route;
    m_pRouteAI->GetAIStateData(&route);
    m_vPrevPosition = m_vPosition;
    m_vPosition = route.vec(0);
}

void CActor_RotateShield::UpdateState()
{
    switch (m_nState) {
    case STATE_UNFOLDING:
        // A model without clips has no unfolding to wait for.
        if (!m_pTimeline || IsAnimationEnd())
            EnterState(STATE_PAUSING);
        break;
    case STATE_PAUSING:
        m_fBurstTimer += m_fFrameTime;
        if (m_fBurstTimer > m_fPauseLength) {
            EnterState(STATE_TURNING);
            break;
        }
        RouteStep();
        CheckAttack();
        break;
    case STATE_TURNING: {
        m_fBurstTimer += m_fFrameTime;
        // The acceleration comes from the level file: the step and the angle
        // done are held within the ints, whatever it is.
        const double rawStep = (double)m_fBurstTimer * m_nAcceleration / 2000.0;
        // The step grows with the time since the burst began: with acceleration 100 and frame
        // times of 40 it is 2, 4, then 6 degrees. Fractions are cut off, so a small acceleration
        // gives steps of 0 at first.
        long long step = rawStep > kMaxStep ? kMaxStep : rawStep < -kMaxStep ? -kMaxStep : (long long)rawStep;
        const long long done = (long long)m_nBurstAngleDone + step;
        m_nBurstAngleDone = (int)(done > kMaxStep ? kMaxStep : done < -kMaxStep ? -kMaxStep : done);
        if (m_nBurstAngleDone >= m_nBurstAngle) {
            step = m_nBurstAngleDone - m_nBurstAngle;
            EnterState(STATE_PAUSING);
        }
        // A full turn is 65536 yaw units, so 6 degrees give 1092. The product needs long long: a
        // step of 1 << 24 times 65536 is 2 to the power of 40, too large for a 32-bit int.
        const long long turn = step * 65536 / 360;
        long long yaw = m_nRotY;
        // For a positive turn both branches bring the yaw into 1 to 65536: going down, -1092
        // becomes 64444; going up, 65537 becomes 1.
        if (!m_bIncreaseYaw) {
            yaw -= turn;
            if (yaw <= 0)
                yaw = yaw % 65536 + 65536;
        } else {
            yaw += turn;
            if (yaw > 65536)
                yaw = (yaw - 1) % 65536 + 1;
        }
        // A yaw still beyond a turn (set by a script, or turned back by a
        // negative step) is brought within one.
        if (yaw > 65536 || yaw < -65536)
            yaw %= 65536;
        m_nRotY = (int)yaw;
        RouteStep();
        CheckAttack();
        break;
    }
    default: break;
    }
}

// Tests the hub-to-tip segments as UpdateRotateAndPosition last wrote them. The hero is asked once
// whether he can be attacked, then each crossing blade deals its own hit of 10, so three blades
// can hit three times in one call.
void CActor_RotateShield::CheckAttack()
{
    CActor_Hero* hero = HeroOf(this);
    aabbox3df* body = hero ? hero->GetBeAttackBox() : nullptr;
    if (!body || !hero->IsAttackAble(1))
        return;
    const aabbox3df box = *body;
    for (int i = 0; i < m_nBladeCount; ++i) {
        // A model without the blade's tip node gives the blade no reach.
        if (!m_pTipNodes[i])
            continue;
        if (!SegmentIntersectsBox(zoz::core::line3df(m_vHub[i], m_vTip[i]), box))
            continue;
        ATTACK_PARAM hit;
        hit.kind = 7;
        hit.damage = 10;
        hit.attacker = this;
        hero->BeAttacked(&hit);
    }
}

void CActor_RotateShield::Update()
{
    UpdateForCameraClip();
    CActorBase::Update();
    UpdateState();
    UpdateRotateAndPosition();
    // The flag keeps the sound from being started again each frame. A pause between bursts does
    // not stop it; going out of sight does, and so does the destructor.
    if (IsVisiable() && m_nState == STATE_TURNING && !m_bRotorSound) {
        props::PlaySound(kRotorSound, true);
        m_bRotorSound = true;
    } else if (!IsVisiable() && m_bRotorSound) {
        props::StopSound(kRotorSound);
        m_bRotorSound = false;
    }
}

void CActor_RotateShield::Save(void* buffer, int* size)
{
    *size = SAVE_SIZE;
    if (!buffer)
        return;
    SetStatusRecordInt(buffer, 0, 0);
    SetStatusRecordInt(buffer, 1, m_nState);
    SetStatusRecordFloat(buffer, 2, m_vPosition.X);
    SetStatusRecordFloat(buffer, 3, m_vPosition.Y);
    SetStatusRecordFloat(buffer, 4, m_vPosition.Z);
}

void CActor_RotateShield::Load(void* buffer, int* size)
{
    if (!TakeStatusRecord(buffer, size, SAVE_SIZE))
        return;
    // An idle rotor has nothing to resume. Any other state starts over from unfolding, so a burst
    // under way at the save is not continued.
    if (StatusRecordInt(buffer, 1) == 0)
        return;
    // Hidden and marked out of view together, so that the next UpdateForCameraClip that finds the
    // rotor in view takes its show branch and switches the trails on.
    m_bInView = 0;
    SetVisiable(false);
    SetActive(true);
    EnterState(STATE_UNFOLDING);
    SetCurrentAnimation(1, false);
    AddFlyingEffect();
}
