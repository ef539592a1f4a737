/*
 * Steps a pendulum once per update: the step changes the swing angle, the angle places the bob
 * under a fixed anchor, and the bob carries the node, the hanging hero and the shadow. EnterState
 * moves the point between idle, held and swinging, and the pendulum and the carrying both go back
 * through it when the swing dies or the hero leaves. The camera check follows the movement; a
 * point it hides stands still until it is seen again.
 */
#include "CActor_SwingPoint.h"

#include "CAIManager.h"
#include "CActor_Hero.h"
#include "CBackGround.h"
#include "CColladaDatabase.h"
#include "IColladaSceneNodeAnimator.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CVectorHelper.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ITimelineController.h"
#include "PropSupport.h"

#include <cmath>

using zoz::core::vector3df;

namespace {

const int kDropLightType = 112;
const int kLeavesType = 228;
const float kLength = 1000.0f;
const float kAngleLimit = 1.2f;

enum {
    kGrabSound = 422,
    kReleaseSound = 423,
    kDropLightSwingUp = 424,
    kDropLightSwingDown = 425,
    kSwingUp = 427,
    kSwingDown = 428,
    kCreakBig = 346,
    kCreakMedium = 347,
    kCreakSmall = 348,
};

/// The constants of the pendulum, by frame mode (30 ms frames, 60 ms frames).
struct Constants {
    float idleAcceleration;
    float enterSpeed;
    // The pull towards the vertical on the way out while pumped. It is half of pumpBack, so a
    // pumped swing gains more speed coming back than it lost going out.
    float pumpOutward;
    float pumpBack;
    float speedLimit;
    float dampingDivisor;
};
const Constants kThirtyMs = {0.001f, 0.04f, 0.004f, 0.008f, 0.1f, 100.0f};
const Constants kSixtyMs = {0.003f, 0.08f, 0.01f, 0.02f, 0.15f, 50.0f};

const char* modelOf(int type)
{
    switch (type) {
    case kDropLightType: return "Actors/obj_droplight2.bdae";
    case 152: return "Actors/vines.bdae";
    case kLeavesType: return "Actors/obj_leaves3.bdae";
    default: return "Actors/rings.bdae";
    }
}

float limit(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

CActor_SwingPoint::~CActor_SwingPoint()
{
    // The shadow was added to the scene root, apart from the point's own node, so it is released
    // by itself.
    props::ReleaseNode(m_pShadowNode);
    if (m_bCreaking)
        props::StopSound(kCreakMedium);
}

void CActor_SwingPoint::Initialize()
{
    CActorBase::Initialize();
    m_vPosition.Y += kLength;
    // For a placed height of 0 the bob hangs at 1000 and the anchor sits at 2000.
    m_vAnchor = m_vPosition + vector3df(0.0f, kLength, 0.0f);
    m_fRadius = kLength;
    m_fSwingAngle = 0.0f;
    const char* model = modelOf(m_nType);
    if (!m_pSceneNode)
        m_pSceneNode = LoadActorScene(model);
    if (m_nType == kLeavesType && m_pSceneNode) {
        // The leaves bend by clips chosen from the swing angle.
        if (zoz::collada::ISceneNodeAnimator* animator = zoz::collada::CColladaDatabase::constructAnimator(model)) {
            m_pSceneNode->addAnimator(animator);
            animator->drop();
        }
        if (!m_pSceneNode->getAnimators().empty())
            if (zoz::scene::ITimelineController* timeline = (*m_pSceneNode->getAnimators().begin())->getTimelineCtrl()) {
                timeline->setClip(0);
                timeline->setLoop(true);
            }
    }
    if (m_pSceneNode)
        m_pSceneNode->setVisible(false);
    m_pShadowNode = LoadActorScene("Actors/shadow.bdae");
    if (m_pShadowNode) {
        m_pShadowNode->setVisible(false);
        props::AddToSceneRoot(m_pShadowNode);
    }
    AddNodeToScene();
    SetCurrentAnimation(0, true);
    m_fShadowHeight = 0.0f;
    UpdateRotateAndPosition();
    EnterState(STATE_IDLE);
}

bool CActor_SwingPoint::heroHangsHere() const
{
    const CActor_Hero* hero = HeroOf(this);
    return hero && hero->swingActor == this;
}

void CActor_SwingPoint::EnterState(int state)
{
    const int old = m_nState;
    if (m_nType != kDropLightType) {
        if (old == STATE_SWINGING && state != STATE_SWINGING)
            props::PlaySound(kReleaseSound);
        else if (old != STATE_SWINGING && state == STATE_SWINGING)
            props::PlaySound(kGrabSound);
    }
    m_fIdleSwayAngle = 0.0f;
    m_fIdleSwaySpeed = 0.0f;
    m_nState = state;
    float height = 0.0f;
    int kind = 0;
    vector3df normal;
    // Asked once per entry, from 550 under the bob; if no ground is found, the earlier shadow
    // height stays.
    if (m_pBackGround
        && m_pBackGround->GetHeight(m_vPosition.X, m_vPosition.Z, m_vPosition.Y - 550.0f, &height, this, &kind,
                                    &normal, 0))
        m_fShadowHeight = height + 10.0f;
    if (state == STATE_IDLE) {
        m_nPumping = 0;
        // With 30 ms frames the sway loses 0.001 of this speed a frame, so it peaks at 0.014 +
        // 0.013 + ... + 0.001 = 0.105 radians before it turns.
        m_fIdleSwaySpeed = 0.015f;
        if (m_bCreaking) {
            props::StopSound(kCreakMedium);
            m_bCreaking = 0;
        }
    } else if (state == STATE_SWINGING) {
        if (m_nType == kDropLightType && heroHangsHere())
            props::PlaySound(kCreakMedium);
        m_fSwingAngleSpeed = props::FrameMode(this) == 1 ? kThirtyMs.enterSpeed : kSixtyMs.enterSpeed;
        m_nCrossings = 0;
        m_nPumping = 0;
        // No turn has been measured yet, so a full amplitude is assumed: 1 / 50 gives the
        // strongest pull, 0.02, until the first turn on the positive side replaces it.
        m_fReversalAngle = 1.0f;
        m_bCreaking = 1;
    }
}

// The pull towards the vertical follows the last amplitude, not the current angle, and pumping
// swaps it for fixed pulls. The speed is changed and limited first, then added to the angle; a
// change of the angle's sign marks a crossing.
void CActor_SwingPoint::pendulumStep()
{
    const bool thirtyMs = props::FrameMode(this) == 1;
    const Constants& k = thirtyMs ? kThirtyMs : kSixtyMs;
    // An amplitude of 0.5 gives 0.01, or about 0.0045 with 30 ms frames. Below 0.05 the floor of
    // 0.001 holds, so a small swing still comes back.
    const float d = limit(m_fReversalAngle / 50.0f, 0.001f, 0.02f);
    const float restoring = thirtyMs ? d / 2.2f : d;
    const bool pumping = m_nPumping != 0;
    float& angle = m_fSwingAngle;
    float& speed = m_fSwingAngleSpeed;
    if (angle > 0.0f) {
        const float before = speed;
        speed -= !pumping ? restoring : speed > 0.0f ? k.pumpOutward : k.pumpBack;
        speed = limit(speed, -k.speedLimit, k.speedLimit);
        angle += speed;
        if (before > 0.0f && speed <= 0.0f)
            m_fReversalAngle = angle;
        // Passing the vertical without pumping costs speed: an amplitude of 0.5 takes 0.5 / 100 =
        // 0.005 off it with 30 ms frames.
        if (angle <= 0.0f) {
            ++m_nCrossings;
            if (!pumping)
                speed += std::fabs(m_fReversalAngle) / k.dampingDivisor;
        }
    } else if (angle < 0.0f) {
        speed += !pumping ? restoring : speed < 0.0f ? k.pumpOutward : k.pumpBack;
        speed = limit(speed, -k.speedLimit, k.speedLimit);
        angle += speed;
        if (angle >= 0.0f) {
            ++m_nCrossings;
            if (!pumping)
                speed -= std::fabs(m_fReversalAngle) / k.dampingDivisor;
        }
    } else {
        angle += speed;
    }
    // Both have to be small: at a turn the speed alone is near zero, and at a crossing the angle
    // alone.
    if (std::fabs(angle) < 0.005f && std::fabs(speed) < 0.005f && !pumping) {
        angle = 0.0f;
        speed = 0.0f;
        const CActor_Hero* hero = HeroOf(this);
        // An idle point at rest comes through here step after step, so it must not enter idle
        // again: that would restart its sway each time.
        if (hero && hero->state == HERO_STATE_SWING && hero->swingActor == this)
            EnterState(STATE_HELD);
        else if (m_nState != STATE_IDLE)
            EnterState(STATE_IDLE);
    }
    angle = limit(angle, -kAngleLimit, kAngleLimit);
}

// Needs heroHangsHere() to be true, which also proves that the hero exists; Update tests it just
// before the call. The hero's position goes to the ground under the bob, and bodyHeight holds how
// high he hangs, so the two are set together.
void CActor_SwingPoint::carryHero()
{
    CActor_Hero* hero = HeroOf(this);
    if (hero->state != HERO_STATE_SWING)
        EnterState(STATE_IDLE);
    const vector3df& offset = hero->grabOffset[1];
    const float x = m_vPosition.X - offset.X;
    const float z = m_vPosition.Z - offset.Z;
    float ground = 0.0f;
    int kind = 0;
    vector3df normal;
    if (m_pBackGround && m_pBackGround->GetHeight(x, z, hero->bodyHeight + 1650.0f, &ground, hero, &kind, &normal, 0)) {
        hero->m_vPosition.set(x, ground, z);
        hero->bodyHeight = m_vPosition.Y - offset.Y - 550.0f;
        hero->UpdateRotateAndPosition();
        if (m_pShadowNode)
            m_pShadowNode->setPosition(vector3df(m_vPosition.X, ground + 10.0f, m_vPosition.Z));
        return;
    }
    // Nothing under the hero: he drops off in a jump.
    hero->speed = m_fSwingAngle * 100.0f;
    // The speed above follows the angle at release: 0.6 gives 60, and a negative angle a negative
    // speed. Going idle leaves the swing angle alone, so the empty point swings on from there.
    EnterState(STATE_IDLE);
    hero->SetState(HERO_STATE_JUMP, 0, 0);
}

void CActor_SwingPoint::Update()
{
    if (IsVisiable()) {
        // Kept before the step changes the angle, since the sounds compare the two.
        m_fPrevSwingAngle = m_fSwingAngle;
        if (m_nState == STATE_IDLE) {
            const float a = props::FrameMode(this) == 1 ? kThirtyMs.idleAcceleration : kSixtyMs.idleAcceleration;
            m_fIdleSwaySpeed += m_fIdleSwayAngle >= 0.0f ? -a : a;
            m_fIdleSwayAngle += m_fIdleSwaySpeed;
        }
        // A held point does not step, so the hero hangs still until EnterState starts the swing.
        if (m_nState == STATE_IDLE || m_nState == STATE_SWINGING)
            pendulumStep();
        const float a = m_fSwingAngle + m_fIdleSwayAngle;
        // At 0.5 radians the bob is 1000 * sin 0.5 = 479 along the facing and 1000 * cos 0.5 = 878
        // under the anchor, 122 above its lowest point.
        const vector3df across = CVectorHelper::Vec3FromDegreeAndLen(kLength * std::sin(a), m_nRotY);
        m_vPosition.set(m_vAnchor.X + across.X, m_vAnchor.Y - kLength * std::cos(a), m_vAnchor.Z + across.Z);
        UpdateRotateAndPosition();
        if ((m_nState == STATE_HELD || m_nState == STATE_SWINGING) && heroHangsHere()) {
            carryHero();
        } else {
            if (m_nState != STATE_IDLE)
                EnterState(STATE_IDLE);
            if (m_pShadowNode)
                m_pShadowNode->setPosition(vector3df(m_vPosition.X, m_fShadowHeight, m_vPosition.Z));
        }
    }
    // Runs for a hidden point too, since this is what shows it again. It may also hide the point,
    // so visibility is tested once more below.
    UpdateForCameraClip();
    if (!IsVisiable())
        return;
    if (m_fDistanceToHero < 4000.0f)
        if (CGame* game = GameOf(this))
            game->MeetSwingPoint();
    CActorBase::Update();
}

void CActor_SwingPoint::UpdateRotateAndPosition()
{
    CActorBase::UpdateRotateAndPosition();
    const float a = m_fSwingAngle + m_fIdleSwayAngle;
    SetSwingAnimationByAngle(a);
    if (!m_pSceneNode)
        return;
    const zoz::core::quaternion facing(0.0f, (float)m_nRotY * 2.0f * zoz::core::PI / 65536.0f + zoz::core::PI, 0.0f);
    const zoz::core::quaternion swing(a, 0.0f, 0.0f);
    m_pSceneNode->setRotation(facing * swing);
}

void CActor_SwingPoint::SetSwingAnimationByAngle(float angle)
{
    if (m_nType == kLeavesType && m_pTimeline) {
        // 1.0472 is 60 degrees, so a step is 6 degrees. 0.5 gives 4 and clip 4; -0.5 gives -4 and
        // clip 15; 1.2 gives 11, held to clip 10, and -1.2 ends at clip 21.
        const int k = (int)(angle * 10.0f / 1.0472f);
        const int clip = k > 10 ? 10 : k >= 0 ? k : k >= -10 ? 11 - k : 21;
        m_pTimeline->setClip(clip);
    }
    // The idle sway is left out here, so swaying through the vertical makes no sound.
    const float previous = m_fPrevSwingAngle;
    const float now = m_fSwingAngle;
    // Landing exactly on 0 counts at once and leaving 0 does not, so a crossing sounds once.
    const bool up = previous < 0.0f && now >= 0.0f;
    const bool down = previous > 0.0f && now <= 0.0f;
    const float speed = std::fabs(m_fSwingAngleSpeed);
    if (m_nType == kDropLightType && (up || down)) {
        if (speed > 0.1f)
            props::PlaySound(kCreakBig);
        else if (speed > 0.08f)
            props::PlaySound(kCreakMedium);
        else if (speed > 0.06f)
            props::PlaySound(kCreakSmall);
    }
    if (heroHangsHere() && speed > 0.06f) {
        if (up)
            props::PlaySound(m_nType == kDropLightType ? kDropLightSwingUp : kSwingUp);
        else if (down)
            props::PlaySound(m_nType == kDropLightType ? kDropLightSwingDown : kSwingDown);
    }
}

// Acts on changes of view, with m_bInView remembering the last answer. Having no camera counts as
// out of view.
void CActor_SwingPoint::UpdateForCameraClip()
{
    CGameCamera* camera = CameraOf(this);
    const bool inView = camera && camera->IsActorInView(this);
    if (m_bNoCameraClip) {
        // Kept in view by its owner: only the distance is refreshed.
    } else if (inView && m_bInView == 0) {
        SetVisiable(true);
        if (m_pShadowNode)
            m_pShadowNode->setVisible(true);
        m_bInView = 1;
    } else if (!inView && m_bInView == 1) {
        SetVisiable(false);
        if (m_pShadowNode)
            m_pShadowNode->setVisible(false);
        m_bInView = 0;
        if (m_bCreaking) {
            props::StopSound(kCreakMedium);
            m_bCreaking = 0;
        }
    }
    CalculateToHeroDistance();
}
