// The ridden companion: set-up, the frame, the start sequence, steering,
// running, the move along the route, the speed-up and the model's placement.
// Its jumps, slide, damage and respawn are in CActor_HeroMulrowJump.cpp.

#include "CActor_HeroMulrow.h"
#include "HeroProps.h"

#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CBlackScreen.h"
#include "CColladaDatabase.h"
#include "CDevice.h"
#include "CGame.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CGamePlay.h"
#include "CNDSFile.h"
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
#include "IColladaSceneNodeAnimator.h"
#include "ISceneCollisionManager.h"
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

// The running speed at 30 ms and at 60 ms frames, and during a speed-up.
const float kRunSpeedFast = 200.0f;
const float kRunSpeedSlow = 180.0f;
const float kSpeedUpRunSpeed = 290.0f;
// Headings count 65536 to a full turn, so this is about 8 degrees a call and the turn rate below
// about 44.
const int kHeadingFollowStep = 1500;
const int kTurnRate = 8000;
// The stand has played this long before an idle break.
const int kIdleBreakTime = 4000;
const int kHintStart = 21;
const int kHintReady = 24;
// Ground lower than this under the feet starts a fall.
const float kFallDepth = 50.0f;
const float kQueryRaise = 200.0f;

// The first of four consecutive sound ids, 320 to 323, which Update steps through by adding to
// this one.
const int kGallopSound = 320;
const int kSpeedUpSound = 329;

using HeroSound::play;
using HeroSound::playing;

// In these states bodyHeight is the companion's own height: MoveHero starts its move there and the
// model is drawn there, while m_vPosition stays on the ground.
bool isAirborne(int state) { return state == 6 || state == 11 || state == 26 || state == 27; }

} // namespace

// The table's slots start without animators; each is loaded when its animation is first wanted.
// The two flags cleared at the end are not touched by Initialize, so they outlast a second set-up.
CActor_HeroMulrow::CActor_HeroMulrow()
{
    m_nType = 116;
    m_nVariant = 1;
    for (int i = 0; i < MULROW_ANIMATION_COUNT; ++i)
        animTable[i].id = i;
    manualRunToggle = 0;
    firstUpdateDone = 0;
}

CActor_HeroMulrow::~CActor_HeroMulrow()
{
    // The animators come off the model before they are dropped, so that it holds none that is
    // gone. windNode is passed along because it hangs under the model and has a timeline of its
    // own.
    if (m_pSceneNode)
        RemoveAllAnimator(m_pSceneNode, nullptr, windNode);
    for (_Actor_Animator& a : animTable)
        if (a.animator) {
            a.animator->drop();
            a.animator = nullptr;
            // The controller was obtained from the animator and is not dropped by itself; it just
            // must not be used after it.
            a.controller = nullptr;
        }
    m_pTimeline = nullptr;
    // The loaded scenes are ours: out of the scene, then released.
    zoz::scene::ISceneNode** nodes[] = {&shadowNode, &lightNode, &windNode};
    for (zoz::scene::ISceneNode** node : nodes)
        if (*node) {
            (*node)->remove();
            (*node)->drop();
            *node = nullptr;
        }
    // Both timelines were taken from the nodes released above, so the pointers go with them.
    lightController = nullptr;
    windTimeline = nullptr;
}

bool CActor_HeroMulrow::FastFrames() const { return m_pAIManager && m_pAIManager->m_nAIFPSMode == 1; }

float CActor_HeroMulrow::NormalRunSpeed() const { return FastFrames() ? kRunSpeedFast : kRunSpeedSlow; }

float CActor_HeroMulrow::GetCurFrameUseTimeScaleFactor() const
{
    // The flag replaces the measured factor with a fixed one. ProcessState_Run calls the base
    // class's version on purpose, so the running speed does not change with it.
    if (fastTimeScale)
        return FastFrames() ? 0.9f : 1.2f;
    return CActorBase::GetCurFrameUseTimeScaleFactor();
}

float CActor_HeroMulrow::GetAccelerometerY()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    // Without a game or a device the tilt reads as 0, which steers straight ahead.
    return game && game->m_pDevice ? (float)game->m_pDevice->m_dOriented[1] : 0.0f;
}

// ---------------------------------------------------------------------------
// Set-up

void CActor_HeroMulrow::Initialize()
{
    UpdateConstantWithAIFPSMode();
    CActorBase::Initialize();
    RemoveTrailEffectSoever();
    roarSlot = -1;
    slideStarted = slideFrames = slidePhase = 0;
    slideEndRequested = 0;
    steerValue = speedUpTime = 0;
    tiltLean = steerHoldTime = 0;
    springJump = fastTimeScale = 0;
    springJumpCount = 0;
    lastSpringJumpTime = 0;
    startSequenceDone = 0;
    footstepStep = 0;

    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // The node checks here and below let Initialize run again without loading a second model,
    // shadow, light or wind.
    if (smgr && !m_pSceneNode) {
        m_pSceneNode = smgr->loadColladaScene("Actors/mulrow_skin.bdae");
        if (m_pSceneNode && smgr->getRootSceneNode())
            smgr->getRootSceneNode()->addChild(m_pSceneNode);
    }
    // With -1 there is no previous animation to unbind, and the SetCurrentAnimation(0) further
    // down counts as a change.
    m_nCurAnimation = -1;
    for (int i = 0; i < MULROW_ANIMATION_COUNT; ++i) {
        if (animTable[i].animator)
            animTable[i].animator->drop();
        animTable[i] = _Actor_Animator();
        animTable[i].id = i;
    }
    LoadMultiAnimator(0);
    // The property is a percentage: 150 gives a scale of 1.5. Zero leaves the model at its own
    // size instead of making it vanish.
    const float scale = PROPERTY_GET(1) / 100.0f;
    if (scale != 0 && m_pSceneNode)
        m_pSceneNode->setScale(vector3df(scale, scale, scale));

    if (CTavrixPhysics* world = GetCollisionWorld()) {
        m_pPhysicsGeom = world->AddOnePhysicsGeom(m_vPosition, 0.0f, CTavrixPhysicsGeom::TYPE_BOX, 130, 500, 80);
        if (m_pPhysicsGeom) {
            // The low byte of the flags is replaced and the higher bits are kept. The owner set
            // next is how a collision with this box leads back to the companion.
            m_pPhysicsGeom->m_nFlags = (m_pPhysicsGeom->m_nFlags & ~0xFF) | 0x43;
            m_pPhysicsGeom->m_pOwner = this;
        }
    }
    if (smgr && !shadowNode) {
        shadowNode = smgr->loadColladaScene("Actors/shadow.bdae");
        if (shadowNode && smgr->getRootSceneNode())
            smgr->getRootSceneNode()->addChild(shadowNode);
    }
    InitGiftEffect();
    SetCurrentAnimation(0, true);
    SetState(HERO_STATE_PREWAIT);

    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    if (game && game->m_pGamePlay && game->m_pGamePlay->m_pHUD)
        game->m_pGamePlay->m_pHUD->SetTextOutActive(true, kHintStart, -1, -1, 30);

    m_nLife = PROPERTY_GET(0);
    runSpeed = NormalRunSpeed();
    airSpeed = frameConstants[4];
    hurtPushSpeed = 40;
    stopSpeed = frameConstants[2];
    dashSpeed = frameConstants[0];
    jumpSpeed = frameConstants[5];
    slideSpeed = frameConstants[6];
    lowCamera = 1;
    SetVisiable(true);

    if (smgr && !lightNode) {
        lightNode = smgr->loadColladaScene("Actors/mulrow_light.bdae");
        if (lightNode) {
            lightController = HeroProps::firstTimeline(lightNode, true);
            lightNode->setScale(vector3df(13, 13, 13));
            if (smgr->getRootSceneNode())
                smgr->getRootSceneNode()->addChild(lightNode);
            lightNode->setVisible(false);
        }
    }
    // The wind is a child of the model, so it needs the model first; its position of 250 up is
    // relative to the companion and it moves with him.
    if (smgr && !windNode && m_pSceneNode) {
        windNode = smgr->loadColladaScene("Actors/wind2.bdae");
        if (windNode) {
            windTimeline = HeroProps::firstTimeline(windNode, true);
            windNode->setScale(vector3df(2, 2, 2));
            windNode->setPosition(vector3df(0, 250, 0));
            m_pSceneNode->addChild(windNode);
            windNode->setVisible(false);
            ModifyMaterialType(windNode, "all_add", (zoz::video::E_MATERIAL_TYPE)13);
        }
    }
    dustFrames = 0;
    punchSmokeState = punchSmokeStart = -1;
    footDustSide = footDustRunning = 0;
    landingSmoke[0] = landingSmoke[1] = landingSmoke[2] = 0;
    // All headings start out equal, so the first frames do not begin with a turn.
    targetHeading = moveHeading = m_nRotY & 0xFFFF;
}

// ---------------------------------------------------------------------------
// Animations

void CActor_HeroMulrow::LoadMultiAnimator(int id)
{
    // A slot that is already filled is left alone, so this can be called before each use at little
    // cost.
    if (id < 0 || id >= MULROW_ANIMATION_COUNT || animTable[id].animator)
        return;
    char path[64];
    std::snprintf(path, sizeof(path), "Actors/Mulrow/%d.bdae", id);
    // Opening the file first tests that it exists, so a missing one leaves the slot empty and the
    // animation database is not asked for it.
    CNDSFile file;
    if (!file.Open(path))
        return;
    file.Close();
    zoz::collada::ISceneNodeAnimator* animator = zoz::collada::CColladaDatabase::constructAnimator(path);
    if (!animator)
        return;
    animTable[id].animator = animator;
    animTable[id].controller = animator->getTimelineCtrl();
}

// A bad id or a missing file is logged and the present animation goes on; callers get no sign of
// it.
void CActor_HeroMulrow::SetCurrentAnimation(int id, bool loop)
{
    if (id < 0 || id >= MULROW_ANIMATION_COUNT) {
        zoz::os::Printer::log("companion animation id out of range", zoz::ELL_WARNING);
        return;
    }
    LoadMultiAnimator(id);
    if (!animTable[id].animator) {
        char message[64];
        std::snprintf(message, sizeof(message), "companion animation %d is missing", id);
        zoz::os::Printer::log(message, zoz::ELL_WARNING);
        return;
    }
    // On a change the old animator is taken off the model and told so before the new one is set.
    // The same id skips this and goes straight to the base class.
    if (id != m_nCurAnimation && m_pSceneNode) {
        RemoveAllAnimator(m_pSceneNode, nullptr, windNode);
        if (m_nCurAnimation >= 0 && m_nCurAnimation < MULROW_ANIMATION_COUNT)
            if (auto* previous = static_cast<zoz::collada::ISceneNodeAnimator*>(animTable[m_nCurAnimation].animator))
                previous->onUnbind(m_pSceneNode);
    }
    CActorBase::SetCurrentAnimation(&animTable[id], loop, windNode);
    // MoveHero speeds the timeline up while running but leaves it alone in a jump or a slide, so
    // those two depend on this reset.
    if (m_pTimeline)
        m_pTimeline->setScale(1.0f);
}

void CActor_HeroMulrow::ResetMultiAnimator()
{
    if (m_pSceneNode)
        RemoveAllAnimator(m_pSceneNode, nullptr, windNode);
    // Slot 0 is spared because the stand is played again at the end. The others are unbound
    // everywhere before they are dropped and load again on demand.
    for (int id = 1; id < MULROW_ANIMATION_COUNT; ++id) {
        _Actor_Animator& a = animTable[id];
        if (!a.animator)
            continue;
        auto* animator = static_cast<zoz::collada::ISceneNodeAnimator*>(a.animator);
        animator->forceUnbindAll();
        animator->drop();
        a.animator = nullptr;
        a.controller = nullptr;
    }
    // The timeline may belong to an animator just dropped, and the old animation id may name an
    // emptied slot, so both are forgotten before the stand is set.
    m_pTimeline = nullptr;
    m_nCurAnimation = -1;
    SetCurrentAnimation(0, true);
}

void CActor_HeroMulrow::EndCinematic()
{
    ResetMultiAnimator();
    // The ride does not go straight on after a cinematic: it waits until StepRideStart gives the
    // go again.
    SetState(HERO_STATE_PREWAIT);
}

// ---------------------------------------------------------------------------
// The frame

void CActor_HeroMulrow::EndSpeedUp()
{
    // This clears the timer, the flag and the wind. Putting runSpeed and the camera's field of
    // view back is left to the caller, as Update does.
    speedUpTime = 0;
    speedUpActive = false;
    ShowWind(false);
}

void CActor_HeroMulrow::ShowWind(bool on)
{
    // During a speed-up Update calls this each frame, so the node is touched just when the
    // visibility changes.
    if (windNode && windNode->isVisible() != on)
        windNode->setVisible(on);
}

void CActor_HeroMulrow::ShowLight(bool on)
{
    if (lightNode)
        lightNode->setVisible(on);
}

// The order matters: input first, then the state sets speed and headings, MoveHero uses them, and
// the model and smoke follow the new position. A cinematic replaces the input, state and move
// steps.
void CActor_HeroMulrow::Update()
{
    firstUpdateDone = 1;
    // Switches between running by itself and running while a key is held, which ProcessState_Run
    // tells apart.
    if (IsKeyPressed(15))
        manualRunToggle = manualRunToggle ? 0 : 1;
    CActorBase::Update();
    // Taken before the move, so it keeps the place where the last frame ended.
    lastPosition = curPosition;
    m_bInView = 1;

    CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr;
    if (speedUpActive) {
        speedUpTime += (int)m_fFrameTime;
        ShowWind(true);
        if (speedUpTime > SPEED_UP_TIME) {
            runSpeed = NormalRunSpeed();
            EndSpeedUp();
            if (camera)
                camera->EnableFOVAnimation(0);
        }
    }

    // The gallop: four step sounds in a row, each after the last has ended.
    if (footstepStep == 0) {
        if (m_nCurAnimation == 4 && m_nAnimTime > 0) {
            footstepStep = 1;
            play(kGallopSound);
        }
    } else if (!playing(kGallopSound)) {
        // The first sound, 320, is step 1. Step 2 plays 320 + 2 - 1 = 321, step 4 plays 323, and
        // after that 0 waits for the run animation again. A series once begun is finished even if
        // the run stops.
        footstepStep = footstepStep == 4 ? 0 : footstepStep + 1;
        if (footstepStep != 0)
            play(kGallopSound + footstepStep - 1);
    }

    if (m_bInCinematic) {
        UpdateCinematic();
    } else {
        UpdateControlInfo();
        UpdateState();
        UpdateSlowDown();
        MoveHero();
    }

    // Once the fade after a death is dark, the respawn at the checkpoint;
    // the model is placed either way.
    RespawnWhenDark();
    UpdateRotateAndPosition();
    AddSmokeEffect();
}

void CActor_HeroMulrow::UpdateState()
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
    case HERO_STATE_HIT: ProcessState_Hit(); break;
    default: break;
    }
    attackTime += (int)m_fFrameTime;
    // SetState zeroes this count, so when a handler changes the state, the new one finds 1 at its
    // own first turn.
    ++stateFrames;
    if (invulnerableFrames > 0)
        --invulnerableFrames;
    // Comes after the handler, so damage taken during it is seen in the same frame.
    CheckNeedDie(0);
}

void CActor_HeroMulrow::SetState(int newState, int param1, int param2)
{
    // One line a change, as the walking hero's, so that a run's log shows
    // where the companion went.
    char message[96];
    std::snprintf(message, sizeof(message), "hero state %d at %.0f %.0f %.0f", newState, m_vPosition.X,
                  m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    // The entry work runs while state still holds the old value; it is replaced at the very end.
    // Setting the current state again restarts it.
    switch (newState) {
    case HERO_STATE_WAIT:
    case HERO_STATE_PREWAIT:
        speed = 0;
        // IdleAnimations uses subState to pick the next idle break, so standing starts with
        // animation 1.
        subState = 0;
        SetCurrentAnimation(0, true);
        break;
    case HERO_STATE_RUN: {
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        if (game && game->m_pGamePlay)
            game->m_pGamePlay->SetSlowDownFactor(1.0f);
        SetCurrentAnimation(4, true);
        break;
    }
    case HERO_STATE_JUMP: EnterJump(param1, param2); break;
    case HERO_STATE_SLIDE:
        SetCurrentAnimation(16, false);
        slideStarted = 1;
        slideFrames = 0;
        slidePhase = 0;
        // MoveHero turns steerValue into a sideways step, so without this the slide would begin
        // with the last steering of the run.
        steerValue = 0;
        play(327);
        break;
    case HERO_STATE_DIE:
        play(326);
        speed = 0;
        steerValue = 0;
        SetCurrentAnimation(25, false);
        break;
    case HERO_STATE_HURT: {
        CGame* game = m_pGame ? m_pGame : CGame::GetGame();
        if (game && game->m_pGamePlay)
            game->m_pGamePlay->SetSlowDownFactor(1.0f);
        SetCurrentAnimation(15, false);
        break;
    }
    case HERO_STATE_EXCURLEFT: SetCurrentAnimation(9, true); break;
    case HERO_STATE_EXCURRIGHT: SetCurrentAnimation(10, true); break;
    default: break;
    }
    state = newState;
    stateFrames = 0;
}

// ---------------------------------------------------------------------------
// Standing, the start and running

void CActor_HeroMulrow::FollowRoute()
{
    // Called each frame, this brings inputHeading round to the camera route step by step, so a
    // bend in the route does not make it jump.
    inputHeading = TurnToward(inputHeading, GetCameraRouteHeading(), kHeadingFollowStep);
}

void CActor_HeroMulrow::IdleAnimations()
{
    if (m_nCurAnimation == 0) {
        if (m_nAnimTime > kIdleBreakTime) {
            SetCurrentAnimation(subState == 0 ? 1 : 2, false);
            // Drawn as a break starts, this decides which of the two comes next.
            subState = CRandom::Random(1);
        }
    } else if (IsAnimationEnd()) {
        SetCurrentAnimation(0, true);
    }
}

void CActor_HeroMulrow::ProcessState_PreWait()
{
    speed = 0;
    moveVector = vector3df();
    FollowRoute();
    IdleAnimations();
    // StepRideStart keeps its progress in a bool, which is copied back so that the next frame goes
    // on from there.
    bool started = startSequenceDone != 0;
    const bool go = StepRideStart(kHintReady, started);
    startSequenceDone = started;
    if (go)
        SetState(HERO_STATE_RUN);
}

void CActor_HeroMulrow::ProcessState_Wait()
{
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP);
        // The new state's handler runs at once, so MoveHero moves with its values in this same
        // frame. Wait hands over to Run just when key 10 is held and Run hands back just when it
        // is not, so the two cannot call each other in a loop.
        ProcessState_Jump();
    } else if (holdMask & HERO_INPUT_KEY10) {
        SetState(HERO_STATE_RUN);
        ProcessState_Run();
    } else {
        speed = 0;
        moveVector = vector3df();
        FollowRoute();
        IdleAnimations();
    }
}

void CActor_HeroMulrow::SteerByKeys()
{
    auto hold = [this](int bit, float sign) {
        // Counts the frames the key has been down, from 1 up to 20; it starts over after a gap. It
        // has to run before steerValue is worked out from it.
        steerHoldTime = (prevHoldMask & bit) ? std::min(steerHoldTime + 1, 20.0f) : 1.0f;
        tiltLean = steerHoldTime * 0.03f * sign;
    };
    if (holdMask & HERO_INPUT_KEY11) {
        hold(HERO_INPUT_KEY11, -1);
        // The first five frames give the least push, -30; ten give -60 and twenty the most, -120.
        // Key 12 mirrors this, and key 11 wins if both are held.
        steerValue = std::min((int)(steerHoldTime * -6), -30);
    } else if (holdMask & HERO_INPUT_KEY12) {
        hold(HERO_INPUT_KEY12, 1);
        steerValue = std::max((int)(steerHoldTime * 6), 30);
    } else {
        steerHoldTime = 0;
        tiltLean *= 0.8f;
    }
}

void CActor_HeroMulrow::SteerByTilt()
{
    const float a = GetAccelerometerY();
    // A fifth of the old value is kept to smooth out a shaking hand. From 100 with a tilt of 0.25
    // the result is 20 + 56 = 76. A steady tilt settles near 280 times its value, so about 0.5 is
    // enough for the limit of 140.
    int value = (int)(steerValue * 0.2f + a * 280 * 0.8f);
    if (value < -140)
        value = -140;
    if (value > 140)
        value = 140;
    steerValue = value;
    tiltLean = a;
    if (a < -1.8f)
        tiltLean = -0.7f;
    else if (a > 1.8f)
        tiltLean = 0.7f;
}

void CActor_HeroMulrow::ProcessState_Run()
{
    FollowRoute();
    if (pressMask & HERO_INPUT_JUMP) {
        SetState(HERO_STATE_JUMP);
        ProcessState_Jump();
    }
    SteerByKeys();
    SteerByTilt();
    // In manual mode the companion runs straight while key 10 is held and stands otherwise;
    // steering is set to zero. In the other mode he runs without any key.
    if (manualRunToggle == 1) {
        if (holdMask & HERO_INPUT_KEY10) {
            speed = runSpeed;
            steerValue = 0;
        } else {
            SetState(HERO_STATE_WAIT);
            ProcessState_Wait();
        }
    } else {
        // Speed and steering are both scaled, so the angle between the forward and the sideways
        // step stays about the same when the frame time changes.
        const float ts = CActorBase::GetCurFrameUseTimeScaleFactor();
        speed = runSpeed * ts;
        steerValue = (int)(steerValue * ts);
    }
    // The run turns toward where the camera looks, not along inputHeading, which follows the
    // route.
    targetHeading = GetCameraViewHeading();
    StickRotationAngleToTarget(kTurnRate);
}

void CActor_HeroMulrow::SpeedUp()
{
    play(kSpeedUpSound);
    runSpeed = kSpeedUpRunSpeed;
    // Starting the timer over means that a second speed-up during the first gives the full time
    // again. Run picks up the new runSpeed by itself.
    speedUpTime = 0;
    speedUpActive = true;
    if (CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr)
        camera->EnableFOVAnimation(1);
}

// ---------------------------------------------------------------------------
// Movement

void CActor_HeroMulrow::QueryGround(float top)
{
    _TavrixIntersect_Info info;
    float height = 0;
    // Puts the feet on the ground found below top and records what they stand on. If nothing is
    // found the height stays and the companion stands on no actor.
    if (GetHeightWithActor(m_vPosition.X, m_vPosition.Z, top, &height, &info)) {
        m_vPosition.Y = height;
        TakeGround(info);
        // A kind of -1 says nothing about the ground, so the kind already known is kept.
        if (info.kind != -1)
            groundKind = info.kind;
    } else {
        groundActor = nullptr;
    }
}

int CActor_HeroMulrow::MoveHero()
{
    const int yaw = moveHeading & 0xFFFF;
    m_nRotY = yaw;
    if (m_nLife <= 0)
        speed = 0;
    if (state != HERO_STATE_JUMP && state != HERO_STATE_SLIDE && m_pTimeline) {
        const int a = std::abs(steerValue);
        float rate = 1.5f;
        // Harder steering quickens the gallop: a steerValue of 30 gives 1.7, and from 35 on the
        // rate stays at 1.8.
        if (a > 10)
            rate = std::min((a - 20) / 50.0f + 1.5f, 1.8f);
        m_pTimeline->setScale(rate);
    }
    // The second part points a quarter turn to the side, and a negative steerValue takes it to the
    // other side. Steering therefore shifts the companion across the route without turning him or
    // costing forward speed.
    moveVector = CVectorHelper::Vec3FromDegreeAndLen(speed, yaw)
                 + CVectorHelper::Vec3FromDegreeAndLen((float)steerValue, (yaw + 0x4000) & 0xFFFF);

    int kind = 0;
    _TavrixIntersect_Info moveInfo;
    if (isAirborne(state)) {
        // In the air the move is made at the body's height, so low obstacles can be cleared. The
        // query afterwards brings m_vPosition back down to the ground, against which the landing
        // is judged.
        vector3df from(m_vPosition.X, bodyHeight, m_vPosition.Z);
        MoveWithSpeed(from, moveVector, 0, &moveInfo, &kind, &groundNormal);
        m_vPosition = from;
        QueryGround(bodyHeight + kQueryRaise);
    } else {
        vector3df displacement = moveVector;
        // A push back replaces the whole move for one frame, steering included.
        if (pushBackFlag) {
            displacement = pushBack;
            pushBackFlag = 0;
        }
        // The move may already lower the feet to the new ground, so the height before it is needed
        // to notice a drop.
        const float oldY = m_vPosition.Y;
        // Standing on an actor, he follows it down without the fall test below, so a sinking
        // carrier does not throw him into the air.
        if (groundActor) {
            MoveWithSpeed(m_vPosition, displacement, 0, &moveInfo, &kind, &groundNormal);
            groundKind = 0;
            QueryGround(m_vPosition.Y + kQueryRaise);
        } else {
            MoveWithSpeed(m_vPosition, displacement, 1, &moveInfo, &kind, &groundNormal);
            _TavrixIntersect_Info info;
            float height = 0;
            if (GetHeightWithActor(m_vPosition.X, m_vPosition.Z, m_vPosition.Y + kQueryRaise, &height, &info)) {
                TakeGround(info);
                // Only carriers are stood on from the ground; other bodies
                // below are ground like any other.
                if (groundActor && groundActor->m_nType != 37 && groundActor->m_nType != 108)
                    groundActor = nullptr;
                if (info.kind != -1)
                    groundKind = info.kind;
                m_vPosition.Y = height;
            } else {
                groundActor = nullptr;
            }
            // From 300 down to 240 is a drop of 60 and starts a fall; down to 260 he simply steps
            // down.
            if (m_vPosition.Y < oldY - kFallDepth && state != HERO_STATE_SLIDE) {
                SetState(HERO_STATE_JUMP);
                // These are set after SetState because this is a fall without a take-off. The body
                // starts from the old height while m_vPosition is already on the lower ground.
                subState = 1;
                verticalSpeed = 0;
                bodyHeight = oldY;
                airAttack = 0;
                fellOffEdge = 1;
                SetCurrentAnimation(12, false);
            }
        }
    }

    if (CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr)
        actors->CheckEatAble(this);

    // Hurting ground costs 10 hit points and puts the companion in its own
    // Hurt state (it has no state of the hero's burnt feet).
    const bool walking = state == 1 || state == 3 || state == 9 || state == 17;
    FinishRideMove(walking, isAirborne(state));
    return 1;
}

void CActor_HeroMulrow::UpdateRotateAndPosition()
{
    if (m_pSceneNode) {
        // The lean is added to the yaw: a tiltLean of 0.9 turns the model by 15 degrees. This
        // changes just how he looks, since the move uses moveHeading.
        const double angle = (m_nRotY & 0xFFFF) * 2 * kPi / 65536.0 + (tiltLean / 1.8) * kPi / 6;
        m_pSceneNode->setRotation(
            zoz::core::quaternion(0.0f, (float)std::sin(angle / 2), 0.0f, (float)std::cos(angle / 2)));
        vector3df position = m_vPosition;
        // The body is lifted but the shadow below stays at m_vPosition, which shows the player
        // where he will land.
        if (isAirborne(state) && !m_bInCinematic)
            position.Y = bodyHeight;
        m_pSceneNode->setPosition(position);
    }
    if (m_pPhysicsGeom) {
        m_pPhysicsGeom->m_vPosition = curPosition;
        m_pPhysicsGeom->UpdateAABB();
    }
    if (shadowNode) {
        shadowNode->setPosition(m_vPosition + vector3df(0, 20, 0));
        // Turned from upright onto the ground's slope.
        vector3df n = groundNormal;
        const float length = n.getLength();
        if (length != 0)
            n /= length;
        zoz::core::quaternion tilt(0.0f, 0.0f, 0.0f, 1.0f);
        // For a normal pointing straight down the divisor s below would be 0, so a half turn is
        // given directly.
        if (n.Y <= -1) {
            tilt = zoz::core::quaternion(0.0f, 0.0f, -1.0f, 0.0f);
        } else if (length != 0 && n.Y < 1) {
            // With this s the last part of the quaternion is the cosine of half the slope: for n.Y
            // = 0.5, a slope of 60 degrees, s is about 1.73 and s / 2 about 0.87. Flat ground and
            // a zero normal keep the upright shadow.
            const float s = std::sqrt(2 * (1 + n.Y));
            tilt = zoz::core::quaternion(-n.Z / s, 0.0f, n.X / s, s / 2);
        }
        shadowNode->setRotation(tilt);
        float scale = 1.6f;
        if (IsCurrentJumpLikeState())
            scale = 1.6f * (2000 - (bodyHeight - m_vPosition.Y)) / 2000;
        shadowNode->setScale(vector3df(scale, scale, scale));
    }
    // The light burst hangs near the camera on the ray through the screen
    // point (260, 260), turned with the camera.
    if (lightNode && lightNode->isVisible()) {
        zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
        zoz::scene::ISceneCollisionManager* rays = smgr ? smgr->getSceneCollisionManager() : nullptr;
        if (rays) {
            const zoz::core::line3df ray = rays->getRayFromScreenCoordinates(zoz::core::position2d<zoz::s32>(260, 260));
            // The weights put the light 2 / 46 of the way along the ray, about 4 percent from its
            // start.
            lightNode->setPosition((ray.start * 44 + ray.end * 2) / 46);
        }
        if (CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr)
            lightNode->setRotation(camera->GetCameraRationYFromInit());
    }
}

void CActor_HeroMulrow::AddSmokeEffect()
{
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    // The AI manager's effects come first and the game's are the fallback. With neither, nothing
    // is shown but the flags and counters below are still kept up.
    CSpecialFXManager* fx = m_pAIManager && m_pAIManager->m_pSFXManager ? m_pAIManager->m_pSFXManager
                            : game                                    ? game->m_pSFXManager
                                                                      : nullptr;
    if (fx)
        fx->m_bSlideSmoke = state == HERO_STATE_SLIDE;
    const bool water = groundKind == 3;

    // The landing puff the jump asked for.
    if (landingSmoke[0]) {
        if (CSfxJumpSmokeParticle* puff = fx ? fx->GetJumpSmokeParticle() : nullptr) {
            puff->SetStrategy(water ? 1 : 0);
            puff->Play(m_vPosition, -moveVector, false);
        }
        // Cleared even when no particle could be had, so a puff does not turn up late.
        landingSmoke[0] = 0;
    }

    // Dust at the hooves: on from a running speed until the companion stands still.
    const bool fast = FastFrames();
    // Starting and stopping use different limits. On slow frames dust starts at 85 and goes on at
    // 50 while he brakes, so it does not flicker around one speed.
    if (speed >= (fast ? 40 : 85))
        footDustRunning = 1;
    else if (speed == 0)
        footDustRunning = 0;
    if (!footDustRunning) {
        dustFrames = 0;
        return;
    }
    ++dustFrames;
    const bool moving = state == HERO_STATE_RUN || state == HERO_STATE_TURN || state == HERO_STATE_STOP
                        || state == HERO_STATE_DASH;
    // Seven fast frames of 30 ms and four slow ones of 60 ms are nearly the same time, 210 and 240
    // ms. The count goes on during a jump, so dust can come at once when he runs again.
    if (!moving || dustFrames < (fast ? 7 : 4))
        return;
    dustFrames = 0;
    vector3df at = m_vPosition + moveVector;
    if (state != HERO_STATE_STOP) {
        // Puffs alternate between the two sides, except when stopping, where they stay in the
        // middle.
        at.X += footDustSide ? 40 : -40;
        footDustSide = footDustSide ? 0 : 1;
    }
    at.Z -= 100;
    if (CSfxFootSmokeParticle* dust = fx ? fx->GetFootSmokeParticle() : nullptr) {
        dust->SetType(2);
        dust->SetStrategy(water ? 1 : 0);
        dust->Play(at, -moveVector, false);
    }
    if (SSfx3DSprite* sprite = fx ? fx->GetMulrowSmokeEffectSprite() : nullptr)
        if (sprite->bFree)
            sprite->PlayAt(at.X, at.Y, at.Z);
}
