// The cart hero: set-up, the frame, the start sequence, the driving states
// (standing, rolling straight and the two leans), the boost, the move along
// the route and the model's lean and ground tilt. Its jumps, slide, hits,
// float, death and respawn are in CActor_HeroCartJump.cpp.

#include "CActor_HeroCart.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CColladaDatabase.h"
#include "CFakeShadowSceneNode.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "CRandom.h"
#include "CSpecialFXManager.h"
#include "SFX_3DSprite.h"
#include "SFX_PooledParticles.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CVectorHelper.h"
#include "CZozDevice.h"
#include "HUD.h"
#include "HeroSound.h"
#include "IActor_AI.h"
#include "IColladaSceneNodeAnimator.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using zoz::core::vector3df;

namespace {

const float kPi = 3.14159265358979f;
// Headings run 65536 to the turn: 1500 is about 8 degrees and the 8000 below about 44.
const int kHeadingFollowStep = 1500;
const int kTurnRate = 8000;
const int kHintStart = 20;
const int kHintReady = 15;
// Ground lower than this under the wheels starts a fall.
const float kFallDepth = 100.0f;
// Ground is looked for from this far above the wheels, so that a rise met during the move is still
// found.
const float kQueryRaise = 200.0f;
const int kRollingSound = 458;
const int kBoostSound = 329;

// Both tables are indexed by the rider's number and must keep the same order, or a rider would sit
// in another's seat.
const char* const kRiderFiles[CActor_HeroCart::RIDER_COUNT] = {
    "Actors/mulrow_cart_anim_thorsk.bdae", "Actors/mulrow_cart_anim_elvaria.bdae", "Actors/mulrow_cart_anim_mao.bdae"};
const char* const kRiderSeats[CActor_HeroCart::RIDER_COUNT] = {"thorsk01", "elvaria01", "cat01"};

using HeroSound::play;
using HeroSound::playing;

void stopIfPlaying(int sound)
{
    if (CPellixManager* p = CPellixManager::GetPellix())
        if (p->IsSoundPlaying(sound))
            p->StopSound(sound, false, 0.0f);
}

// In these states MoveHero moves the cart at bodyHeight and uses m_vPosition.Y for the ground
// beneath it.
bool isAirborne(int state) { return state == 6 || state == 11 || state == 26 || state == 27; }

// A model with its animator, and the animator's clip controller.
zoz::scene::ISceneNode* loadAnimated(const char* file, zoz::scene::ITimelineController** controller)
{
    *controller = nullptr;
    zoz::scene::ISceneNode* node = zoz::collada::CColladaDatabase::constructScene(file, true);
    if (!node)
        return nullptr;
    // Only the first animator is used. A model without one still loads, with a null controller, so
    // callers test the two separately.
    const auto& animators = node->getAnimators();
    if (!animators.empty())
        *controller = static_cast<zoz::collada::ISceneNodeAnimator*>(*animators.begin())->getTimelineCtrl();
    return node;
}

// Moves value toward 0 by step; a step past 0 ends at 0.
template <typename T>
T towardZero(T value, T step)
{
    // With a step of 40, 100 becomes 60 and 30 becomes 0, so the value cannot swing past zero to
    // the other side.
    if (value > 0)
        return value - step < 0 ? 0 : value - step;
    if (value < 0)
        return value + step > 0 ? 0 : value + step;
    return 0;
}

// The product q1 * q2. It depends on the order, so swapping the arguments would combine the turn
// and the ground tilt wrongly.
zoz::core::quaternion multiply(const zoz::core::quaternion& q1, const zoz::core::quaternion& q2)
{
    const float a = q1.X, b = q1.Y, c = q1.Z, d = q1.W;
    const float e = q2.X, f = q2.Y, g = q2.Z, k = q2.W;
    return zoz::core::quaternion(d * e + k * a + b * g - c * f, d * f + k * b + c * e - a * g,
                                 d * g + k * c + a * f - b * e, d * k - a * e - b * f - c * g);
}

} // namespace

CActor_HeroCart::CActor_HeroCart()
{
    m_nType = 174;
    m_nVariant = 1;
    floatOffset = floatBase = vector3df();
    floatCount = 0;
    floatMove = IActor_AI::CreateActorAI(EAAI_ACCELERATED_MOVE, nullptr);
}

CActor_HeroCart::~CActor_HeroCart()
{
    delete floatMove;
    floatMove = nullptr;
    // remove detaches the node from its parent, and drop gives up the reference held here; the
    // riders below are released the same way.
    if (fakeShadow) {
        fakeShadow->remove();
        fakeShadow->drop();
        fakeShadow = nullptr;
    }
    for (Rider& rider : riders)
        if (rider.node) {
            rider.node->remove();
            rider.node->drop();
            rider.node = nullptr;
            // The controllers and m_pTimeline came from the models' animators, so they are only
            // cleared, not freed.
            rider.controller = nullptr;
        }
    m_pTimeline = nullptr;
}

// True in the frame-rate mode where per-frame steps are halved and the smoke interval is doubled
// by the callers below.
bool CActor_HeroCart::FastFrames() const { return m_pAIManager && m_pAIManager->m_nAIFPSMode == 1; }

void CActor_HeroCart::FollowRoute()
{
    inputHeading = TurnToward(inputHeading, GetCameraRouteHeading(), kHeadingFollowStep);
}

// Turns towards the camera's view, not the route. Both FollowRoute and this are called by the
// driving states each frame.
void CActor_HeroCart::FaceView()
{
    targetHeading = GetCameraViewHeading();
    StickRotationAngleToTarget(kTurnRate);
}

// ---------------------------------------------------------------------------
// Set-up

void CActor_HeroCart::Initialize()
{
    UpdateConstantWithAIFPSMode();
    CActorBase::Initialize();
    RemoveTrailEffectSoever();
    roarSlot = -1;
    slideStarted = slideFrames = slidePhase = 0;
    steerValue = 0;
    cruiseSpeed = leanYaw = leanTarget = lean = 0;
    riderClip = 0;
    startSequenceDone = 0;

    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    zoz::scene::ISceneNode* root = smgr ? smgr->getRootSceneNode() : nullptr;
    // The cart model and the riders are loaded only when absent, so running the set-up again
    // reuses them.
    if (!m_pSceneNode) {
        zoz::scene::ITimelineController* controller = nullptr;
        m_pSceneNode = loadAnimated("Actors/mulrow_cart_anim.bdae", &controller);
        if (m_pSceneNode && root)
            root->addChild(m_pSceneNode);
        m_pTimeline = controller;
    }
    // The property is a percentage: 150 gives a scale of 1.5, and 0 leaves the model at its own
    // size.
    const float scale = PROPERTY_GET(1) / 100.0f;
    if (m_pTimeline)
        m_pTimeline->setScale(1.5f);
    if (scale != 0 && m_pSceneNode)
        m_pSceneNode->setScale(vector3df(scale, scale, scale));

    // The seats are nodes inside the cart model, so without that model no rider is loaded.
    for (int i = 0; i < RIDER_COUNT && m_pSceneNode; ++i) {
        Rider& rider = riders[i];
        if (rider.node)
            continue;
        rider.node = loadAnimated(kRiderFiles[i], &rider.controller);
        if (!rider.node)
            continue;
        if (rider.controller) {
            rider.controller->setClip(0);
            rider.controller->setLoop(true);
        }
        // cos(pi / 2) is practically 0, which makes this half a turn about the vertical axis.
        rider.node->setRotation(zoz::core::quaternion(0.0f, 1.0f, 0.0f, std::cos(kPi / 2)));
        if (zoz::scene::ISceneNode* seat = m_pSceneNode->getSceneNodeFromName(kRiderSeats[i]))
            seat->addChild(rider.node);
    }
    SetCurrentAnimation_Part(0, true);

    if (CTavrixPhysics* world = GetCollisionWorld()) {
        m_pPhysicsGeom = world->AddOnePhysicsGeom(m_vPosition, 0.0f, CTavrixPhysicsGeom::TYPE_BOX, 150, 500, 100);
        if (m_pPhysicsGeom) {
            // Replaces the low byte of the flags and keeps the higher bits.
            m_pPhysicsGeom->m_nFlags = (m_pPhysicsGeom->m_nFlags & ~0xFF) | 0x43;
            m_pPhysicsGeom->m_pOwner = this;
        }
    }
    InitShadow();
    InitGiftEffect();
    UpdateRotateAndPosition();
    SetCurrentAnimation(0, true);
    // Entering this state sets the heading and zeroes the speed; the speed constants are filled in
    // after it.
    SetState(HERO_STATE_PREWAIT);

    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game && game->m_pGamePlay && game->m_pGamePlay->m_pHUD)
        game->m_pGamePlay->m_pHUD->SetTextOutActive(true, kHintStart, -1, -1, 30);

    m_nLife = PROPERTY_GET(0);
    runSpeed = CRUISE_SPEED;
    hurtPushSpeed = 40;
    cruiseSpeed = CRUISE_SPEED;
    airSpeed = frameConstants[4];
    stopSpeed = frameConstants[2];
    dashSpeed = frameConstants[0];
    jumpSpeed = frameConstants[5];
    slideSpeed = frameConstants[6];
    lowCamera = 1;
    SetVisiable(true);
    dustFrames = 0;
    punchSmokeState = punchSmokeStart = -1;
    footDustSide = footDustRunning = 0;
    landingSmoke[0] = landingSmoke[1] = landingSmoke[2] = 0;
    lean = 0;
}

void CActor_HeroCart::InitShadow()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // Runs once, and after the model is loaded, since the shadow is cast from m_pSceneNode. The
    // reference from new is kept until the destructor.
    if (fakeShadow || !smgr || !smgr->getRootSceneNode())
        return;
    fakeShadow = new CFakeShadowSceneNode(smgr->getRootSceneNode(), smgr, -1);
    fakeShadow->SetSource(m_pSceneNode);
    fakeShadow->SetColor(0x202020);
    vector3df light(0.4f, -1.0f, 0.3f);
    fakeShadow->m_vLightDirection = light.normalize();
}

void CActor_HeroCart::SetCurrentAnimation(int id, bool loop) { CActorBase::SetCurrentAnimation(id, loop); }

// Gives the riders the same clip. riderClip remembers it even if no rider loaded, and the driving
// states compare against it so as not to restart a clip that is already playing.
void CActor_HeroCart::SetCurrentAnimation_Part(int clip, bool loop)
{
    for (Rider& rider : riders)
        if (rider.controller) {
            rider.controller->setClip(clip);
            rider.controller->setLoop(loop);
        }
    riderClip = clip;
}

// ---------------------------------------------------------------------------
// The frame

void CActor_HeroCart::Update()
{
    CActorBase::Update();
    lastPosition = curPosition;
    m_bInView = 1;
    if (m_bInCinematic) {
        stopIfPlaying(kRollingSound);
        UpdateCinematic();
        for (Rider& rider : riders)
            if (rider.node)
                rider.node->setVisible(false);
    } else {
        // The order matters: the input decides the state, the state sets speed and steerValue, and
        // MoveHero turns those into this frame's movement.
        UpdateControlInfo();
        UpdateState();
        UpdateSlowDown();
        MoveHero();
    }
    // Once the fade after a death is dark, the respawn at the checkpoint.
    if (RespawnWhenDark())
        return;
    UpdateRotateAndPosition();
    UpdateFolatEffect();
    AddSmokeEffect();
}

void CActor_HeroCart::UpdateState()
{
    switch (state) {
    case HERO_STATE_WAIT: ProcessState_Wait(); break;
    case HERO_STATE_PREWAIT: ProcessState_PreWait(); break;
    case HERO_STATE_RUN: ProcessState_Run(); break;
    case HERO_STATE_JUMP: ProcessState_Jump(); break;
    case HERO_STATE_STOP: ProcessState_Stop(); break;
    case HERO_STATE_SLIDE: ProcessState_Slide(); break;
    case HERO_STATE_DIE: ProcessState_Die(); break;
    case HERO_STATE_HURT: ProcessState_Hurt(); break;
    case HERO_STATE_EXCURLEFT: ProcessState_ExcurLeft(); break;
    case HERO_STATE_EXCURRIGHT: ProcessState_ExcurRight(); break;
    case HERO_STATE_HIT: ProcessState_Hit(); break;
    default: break;
    }

    // The wheels' steps over the rolling clip.
    if (m_nCurAnimation == 0 && state != HERO_STATE_WAIT && state != HERO_STATE_PREWAIT) {
        // The test is for being past a mark, not for crossing it. At time 650 the first three
        // marks are passed, and each of sounds 320 to 322 starts unless it is still playing.
        const int marks[] = {100, 300, 600, 800};
        for (int i = 0; i < 4; ++i)
            if (m_nAnimTime > marks[i] && !playing(320 + i))
                play(320 + i);
    }
    const bool rolling = state == 3 || state == 28 || state == 29 || state == 15 || state == 12;
    if (!m_bInCinematic && floatCount == 0 && rolling) {
        if (!playing(kRollingSound))
            play(kRollingSound, true);
    } else {
        stopIfPlaying(kRollingSound);
    }

    attackTime += (int)m_fFrameTime;
    ++stateFrames;
    if (invulnerableFrames > 0)
        --invulnerableFrames;
    CheckNeedDie(0);
}

// The entry work in the switch runs while state still holds the old value, and the common fields
// are set at the end. The two parameters are used only by the jump.
void CActor_HeroCart::SetState(int newState, int param1, int param2)
{
    // The hero's combat may choose his faint or hip-burn; the cart has
    // neither and takes the hit in its own Hurt state. The combat runs the
    // faint's body once right after asking for it: a faint that starts now
    // keeps that body from ending the hurt.
    if (newState == HERO_STATE_FAINT)
        faintStartTime = (int)zoz::os::Timer::getRealTime();
    if (newState == HERO_STATE_FAINT || newState == HERO_STATE_HURTHIP)
        newState = HERO_STATE_HURT;
    // One line a change, as the walking hero's, so that a run's log shows
    // where the cart went.
    char message[96];
    std::snprintf(message, sizeof(message), "hero state %d at %.0f %.0f %.0f", newState, m_vPosition.X,
                  m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    switch (newState) {
    case HERO_STATE_WAIT:
        steerValue = 0;
        speed = 0;
        subState = 0;
        SetCurrentAnimation(15, true);
        SetCurrentAnimation_Part(0, true);
        break;
    case HERO_STATE_PREWAIT:
        targetHeading = moveHeading = GetCameraViewHeading();
        speed = 0;
        steerValue = 0;
        subState = 0;
        SetCurrentAnimation(15, true);
        SetCurrentAnimation_Part(0, true);
        break;
    case HERO_STATE_RUN:
        SetCurrentAnimation(0, true);
        SetCurrentAnimation_Part(0, true);
        break;
    case HERO_STATE_JUMP: EnterJump(param1, param2); break;
    case HERO_STATE_SLIDE:
        SetCurrentAnimation(12, false);
        slideStarted = 1;
        slideFrames = 0;
        slidePhase = 0;
        steerValue = 0;
        play(327);
        break;
    case HERO_STATE_DIE:
        speed = 0;
        steerValue = 0;
        SetCurrentAnimation(14, false);
        SetCurrentAnimation_Part(6, false);
        play(326);
        play(CRandom::Random(100) <= 49 ? 367 : 368);
        break;
    case HERO_STATE_HURT:
        // A cart hit on the ground takes its height from there; one hit in the air keeps the
        // bodyHeight it has, so it does not drop to the ground at once. This reads the old state,
        // so the assignment below must stay after the switch.
        if (!IsCurrentJumpLikeState())
            bodyHeight = m_vPosition.Y;
        SetCurrentAnimation(11, false);
        SetCurrentAnimation_Part(9, false);
        play(325);
        break;
    case HERO_STATE_EXCURLEFT:
    case HERO_STATE_EXCURRIGHT:
        SetCurrentAnimation(0, true);
        break;
    default: break;
    }
    state = newState;
    stateFrames = 0;
    // A new state starts with no lean wanted. The two lean states set it again every frame through
    // TiltSteer; in the others the model rights itself.
    leanTarget = 0;
}

// ---------------------------------------------------------------------------
// Driving

void CActor_HeroCart::ProcessState_PreWait()
{
    speed = 0;
    moveVector = vector3df();
    FollowRoute();
    FaceView();
    // The step is given a local flag, whose value is stored back so that the start sequence goes
    // on from there next frame.
    bool started = startSequenceDone != 0;
    const bool go = StepRideStart(kHintReady, started);
    startSequenceDone = started;
    if (go)
        SetState(HERO_STATE_RUN);
}

void CActor_HeroCart::ProcessState_Wait()
{
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP);
        // The new state's handler runs at once, so the press acts in this frame instead of the
        // next.
        ProcessState_Jump();
    } else if (holdMask & HERO_INPUT_DIRECTION) {
        SetState(HERO_STATE_RUN);
        ProcessState_Run();
    } else {
        speed = 0;
        moveVector = vector3df();
        FollowRoute();
    }
}

// Moves cruiseSpeed by 10 a frame, up while the boost timer runs and down again after it. The
// driving handlers call it before they use the speed. speedUpActive goes off as soon as the time
// is up, so the rider's boost clip ends while the cart is still slowing.
void CActor_HeroCart::UpdateBoost()
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    if (boostTimer > 0) {
        cruiseSpeed = std::min(cruiseSpeed + 10, (float)BOOST_CRUISE_SPEED);
        boostTimer -= m_fFrameTime;
        if (boostTimer <= 0) {
            boostTimer = 0;
            speedUpActive = false;
            if (camera)
                camera->EnableFOVAnimation(0);
        }
    } else if (cruiseSpeed > CRUISE_SPEED) {
        cruiseSpeed = std::max(cruiseSpeed - 10, (float)CRUISE_SPEED);
    } else {
        cruiseSpeed = CRUISE_SPEED;
        speedUpActive = false;
        if (camera)
            camera->EnableFOVAnimation(0);
    }
}

void CActor_HeroCart::METHOD_SETACCELERATE(int on)
{
    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    if (on) {
        // A second boost restarts the full time and does not add to what is left. Switching off
        // only ends the timer; UpdateBoost then brings the speed down step by step.
        boostTimer = BOOST_TIME;
        speedUpActive = true;
        if (camera)
            camera->EnableFOVAnimation(1);
        play(kBoostSound);
    } else {
        boostTimer = 0;
        speedUpActive = false;
        if (camera)
            camera->EnableFOVAnimation(0);
    }
}

void CActor_HeroCart::ProcessState_Run()
{
    UpdateBoost();
    if (speedUpActive) {
        if (riderClip != 1)
            SetCurrentAnimation_Part(1, true);
    } else if (riderClip != 0) {
        SetCurrentAnimation_Part(0, true);
    }
    // The order sets the priority: jump first, then left, then right. Straight rolling needs both
    // lean keys up and a tilt of exactly 90.
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP);
        ProcessState_Jump();
        return;
    }
    const float angle = GetTiltY();
    if ((holdMask & HERO_INPUT_KEY11) || angle < 90) {
        SetState(HERO_STATE_EXCURLEFT);
        ProcessState_ExcurLeft();
        return;
    }
    if ((holdMask & HERO_INPUT_KEY12) || angle > 90) {
        SetState(HERO_STATE_EXCURRIGHT);
        ProcessState_ExcurRight();
        return;
    }
    FollowRoute();
    speed = cruiseSpeed * GetCurFrameUseTimeScaleFactor();
    // Lets the sideways drift die out after a lean: a full 120 is gone in three frames.
    steerValue = towardZero(steerValue, 40);
    FaceView();
    if (m_nCurAnimation != 0)
        SetCurrentAnimation(0, true);
}

// Turns the tilt into a lean and a sideways speed, with sign 1 for right and -1 for left. 30
// degrees off level or more gives the full 120. At 110 with sign 1, t is 30 and both values become
// 80; at 70 with sign -1 they become -80. SetState clears leanTarget, so this has to run after it.
void CActor_HeroCart::TiltSteer(int sign)
{
    const float angle = GetTiltY();
    const float t = (sign > 0 ? angle - 90 : 90 - angle) * 1.5f;
    if (t > 45) {
        leanTarget = 120.0f * sign;
        steerValue = 120 * sign;
    } else {
        leanTarget = t * 120.0f * sign / 45;
        steerValue = (int)leanTarget;
    }
}

void CActor_HeroCart::ProcessState_ExcurRight()
{
    UpdateBoost();
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP);
        ProcessState_Jump();
        return;
    }
    // The key or the tilt alone keeps the lean going; it ends when both are gone.
    if (!(holdMask & HERO_INPUT_KEY12) && !(GetTiltY() > 90)) {
        SetState(HERO_STATE_RUN);
        ProcessState_Run();
        return;
    }
    FollowRoute();
    speed = cruiseSpeed * GetCurFrameUseTimeScaleFactor();
    TiltSteer(1);
    FaceView();
    // The rider leans past half of the full 120, which is 15 degrees of tilt. At exactly 60
    // neither test holds and the clip stays, and a boost clip plays on until the lean passes 60.
    if (riderClip == 2) {
        if (leanTarget < 60)
            SetCurrentAnimation_Part(0, true);
    } else if (leanTarget > 60) {
        SetCurrentAnimation_Part(2, true);
    }
}

void CActor_HeroCart::ProcessState_ExcurLeft()
{
    UpdateBoost();
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP);
        ProcessState_Jump();
        return;
    }
    if (!(holdMask & HERO_INPUT_KEY11) && !(GetTiltY() < 90)) {
        SetState(HERO_STATE_RUN);
        ProcessState_Run();
        return;
    }
    FollowRoute();
    speed = cruiseSpeed * GetCurFrameUseTimeScaleFactor();
    TiltSteer(-1);
    FaceView();
    // The mirror of the right lean: leanTarget is negative here, so the comparisons are turned
    // round.
    if (riderClip == 3) {
        if (leanTarget > -60)
            SetCurrentAnimation_Part(0, true);
    } else if (leanTarget < -60) {
        SetCurrentAnimation_Part(3, true);
    }
}

// ---------------------------------------------------------------------------
// Movement

void CActor_HeroCart::MoveRetrying(vector3df& position, const vector3df& forward, int kind)
{
    // Tries the whole move, forward and sideways, and if that leaves the cart on the same X and Z,
    // tries the forward part alone. Without the second try, steering into a wall could stop the
    // cart dead. groundNormal is filled by the last call made.
    const vector3df start = position;
    int surface = 0;
    _TavrixIntersect_Info info;
    MoveWithSpeed(position, moveVector, kind, &info, &surface, &groundNormal);
    // Pressed against a side wall: the cart keeps rolling forward.
    if (speed > 0 && position.X == start.X && position.Z == start.Z) {
        // The first try may have changed the height, so the second starts from the saved position.
        position = start;
        _TavrixIntersect_Info again;
        MoveWithSpeed(position, forward, kind, &again, &surface, &groundNormal);
    }
}

// Carries out the frame's move: builds it from speed and steerValue, runs it through the collision
// world and sets the cart on the ground found there. How that is done depends on whether it is in
// the air, on an actor, or on plain ground, where a sudden drop starts a fall.
int CActor_HeroCart::MoveHero()
{
    targetHeading = moveHeading = GetCameraViewHeading();
    const int yaw = moveHeading & 0xFFFF;
    m_nRotY = yaw;
    if (m_nLife < 1)
        speed = 0;
    const float ts = GetCurFrameUseTimeScaleFactor();
    const vector3df forward = CVectorHelper::Vec3FromDegreeAndLen(speed, yaw);
    // A quarter turn from the heading points sideways, and a negative steerValue goes to the other
    // side. The time factor is applied to the steering here because the driving states have
    // already put it into speed.
    moveVector = forward + CVectorHelper::Vec3FromDegreeAndLen((float)steerValue, (yaw + 0x4000) & 0xFFFF) * ts;

    int queryKind = -1;
    auto query = [this, &queryKind](bool fromGround) {
        _TavrixIntersect_Info info;
        float height = 0;
        if (!GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + kQueryRaise, &height, &info)) {
            // With no ground found, the height stays and queryKind remains -1, so groundKind is
            // not overwritten below.
            groundActor = nullptr;
            return;
        }
        TakeGround(info);
        // From the ground only carriers are stood on.
        if (fromGround && groundActor && groundActor->m_nType != 37 && groundActor->m_nType != 108)
            groundActor = nullptr;
        m_vPosition.Y = height;
        queryKind = info.kind;
    };

    if (isAirborne(state)) {
        // The collision test has to run at the height of the flying body. Afterwards m_vPosition.Y
        // is set to the ground below, while bodyHeight keeps the height at which the model is
        // drawn.
        vector3df from(m_vPosition.X, bodyHeight, m_vPosition.Z);
        MoveRetrying(from, forward, 0);
        m_vPosition = from;
        query(false);
    } else if (groundActor) {
        // A push-back replaces the steered move for a single frame and is cleared as it is used.
        if (pushBackFlag) {
            pushBackFlag = 0;
            int surface = 0;
            _TavrixIntersect_Info info;
            MoveWithSpeed(m_vPosition, pushBack, 0, &info, &surface, &groundNormal);
        } else {
            MoveRetrying(m_vPosition, forward, 0);
        }
        groundKind = 0;
        query(false);
    } else {
        const float oldY = m_vPosition.Y;
        if (pushBackFlag) {
            pushBackFlag = 0;
            int surface = 0;
            _TavrixIntersect_Info info;
            MoveWithSpeed(m_vPosition, pushBack, 1, &info, &surface, &groundNormal);
        } else {
            MoveRetrying(m_vPosition, forward, 1);
        }
        query(true);
        // A drop of more than 100 in one frame counts as an edge: from 500 down to 380 starts a
        // fall, down to 420 just follows the slope. A slide stays on the ground either way.
        if (m_vPosition.Y < oldY - kFallDepth && state != HERO_STATE_SLIDE) {
            SetState(HERO_STATE_JUMP);
            // These lines must follow SetState, whose jump entry runs first. bodyHeight starts
            // from the old height, so the model falls from the edge instead of snapping to the
            // ground below.
            subState = 1;
            verticalSpeed = boostTimer > 0 ? 80.0f : 0.0f;
            bodyHeight = oldY;
            airAttack = 0;
            fellOffEdge = 1;
            SetCurrentAnimation(8, false);
        }
    }

    if (CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr)
        actors->CheckEatAble(this);
    if (queryKind != -1)
        groundKind = queryKind;

    const bool driving = state == 1 || state == 3 || state == 9 || state == 28 || state == 29;
    FinishRideMove(driving, isAirborne(state));
    return 1;
}

void CActor_HeroCart::UpdateRotateAndPosition()
{
    const bool fast = FastFrames();
    // Moves lean by 20 a frame towards its target, and by 40 while it is still on the other side:
    // from -60 to 120 it goes -20, 20, 40 and on by 20. The clamp also means that a target smaller
    // than the lean on the same side is taken at once, 120 going straight to 80.
    if (leanTarget > 0) {
        lean += lean < 0 ? (fast ? 20.0f : 40.0f) : (fast ? 10.0f : 20.0f);
        if (lean > leanTarget)
            lean = leanTarget;
    } else if (leanTarget < 0) {
        lean -= lean > 0 ? (fast ? 20.0f : 40.0f) : (fast ? 10.0f : 20.0f);
        if (lean < leanTarget)
            lean = leanTarget;
    } else {
        lean = towardZero(lean, fast ? 5.0f : 10.0f);
    }
    // Turns the lean into an extra yaw of at most 0.6 radians, about 34 degrees; a lean of 60
    // gives 0.3.
    leanYaw = 0.6f * std::min(std::fabs(lean), 120.0f) / 120.0f;
    if (lean < 0)
        leanYaw = -leanYaw;

    if (m_pSceneNode) {
        const float a = (m_nRotY & 0xFFFF) * 2 * kPi / 65536.0f;
        zoz::core::quaternion rotation;
        if (m_bInCinematic) {
            rotation = zoz::core::quaternion(0.0f, std::sin(a / 2), 0.0f, std::cos(a / 2));
        } else {
            const float turn = a + leanYaw;
            const zoz::core::quaternion q1(0.0f, std::sin(turn / 2), 0.0f, std::cos(turn / 2));
            vector3df n = groundNormal;
            const float length = n.getLength();
            if (length != 0)
                n /= length;
            const float d = n.Y;
            zoz::core::quaternion q2(0.0f, 0.0f, 0.0f, 1.0f);
            // A normal pointing straight down would make s zero in the branch below, so half a
            // turn is used. A normal pointing straight up needs no tilt and keeps the identity.
            if (d <= -1) {
                q2 = zoz::core::quaternion(0.0f, 0.0f, -1.0f, std::cos(kPi / 2));
            } else if (d < 1) {
                // The half-angle form of the tilt between straight up and the normal, found
                // without trigonometry: s / 2 is the cosine of half the angle. For d = 0, a
                // quarter turn, s is about 1.414 and the last part 0.707.
                const float s = std::sqrt(2 * (1 + d));
                q2 = zoz::core::quaternion(-n.Z / s, 0.0f, n.X / s, s / 2);
            }
            rotation = multiply(q1, q2);
        }
        m_pSceneNode->setRotation(rotation);
        vector3df position = m_vPosition;
        // In a jump m_vPosition.Y is the ground, so the model takes its height from bodyHeight.
        // The shadow below goes on using the ground.
        if (IsCurrentJumpLikeState())
            position.Y = bodyHeight;
        m_pSceneNode->setPosition(position);
    }
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = curPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
    if (fakeShadow) {
        // The shadow plane is raised 20 above the ground, as it would otherwise lie in the same
        // plane as the surface it darkens.
        vector3df point(m_vPosition.X, m_vPosition.Y + 20, m_vPosition.Z);
        vector3df normal = groundNormal;
        fakeShadow->SetupGroundPlane(&point, &normal);
        fakeShadow->setVisible(true);
    }
}

void CActor_HeroCart::AddSmokeEffect()
{
    if (floatCount == 1 || floatCount == 2)
        return;
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CSpecialFXManager* fx = m_pAIManager && m_pAIManager->m_pSFXManager ? m_pAIManager->m_pSFXManager
                            : game                                    ? game->m_pSFXManager
                                                                      : nullptr;
    if (!fx)
        return;
    // Set on every frame that gets this far, before the interval test, so the slide smoke follows
    // the state or a lean past 60 without delay.
    fx->m_bSlideSmoke = state == HERO_STATE_SLIDE || std::fabs(lean) > 60;
    // A puff every third frame, or every sixth in the fast mode, and none at a speed of 5 or less.
    if (stateFrames % (FastFrames() ? 6 : 3) != 0 || !(speed > 5))
        return;
    // One frame's movement ahead of the position; the dust is given the reverse of that movement
    // as its direction.
    const vector3df at = m_vPosition + moveVector;
    if (CSfxFootSmokeParticle* dust = fx->GetFootSmokeParticle()) {
        dust->SetStrategy(0);
        dust->Play(at, -moveVector, false);
    }
    if (SSfx3DSprite* sprite = fx->GetMulrowSmokeEffectSprite())
        if (sprite->bFree)
            sprite->PlayAt(at.X, at.Y, at.Z);
}
