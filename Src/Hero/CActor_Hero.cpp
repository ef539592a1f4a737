/*
 * Runs the hero actor: set-up, the frame, state changes, cinematics and clean-up. Initialize loads
 * the model and effects, then chooses a flying, rope or ordinary start by actor type. Update
 * either follows a running cinematic or reads input, runs the current state's handler and moves
 * the hero; after that come the respawn check, model placement and effects. State changes go
 * through SetState, which refuses some requests, stops the old state's sounds and effects, and
 * runs the entry actions before it records the new state. Props stay null when their file is
 * missing, so the code that uses them tests for that.
 */
#include "CActor_Hero.h"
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
#include "CGameObjects.h"
#include "CGamePad.h"
#include "CGamePlay.h"
#include "CPellixManager.h"
#include "SFX_3DSprite.h"
#include "SFX_ActorParticles.h"
#include "SFX_AmbientParticles.h"
#include "SFX_RoarEffect2.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "CZozDevice.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IColladaSceneNodeAnimator.h"
#include "ITimelineController.h"
#include "IVideoDriver.h"
#include "MCColladaFactory.h"
#include "os.h"

#include <cstdio>

namespace {

// Tuning values per frame-rate mode: mode 1 (30 ms frames), then any other.
const float kFrameConstants[2][CActor_Hero::FRAME_CONSTANT_COUNT] = {
    {160, 120, 85, 16, 100, 170, 180, 60, 100, 40, 18, 6, 5, 120, -80, 60, 60},
    {140, 100, 85, 16, 100, 150, 200, 60, 190, 80, 45, 28, 21, 160, -80, 100, 90},
};

// Looping sounds that SetState stops.
const int kSpinSound = 275;
const int kRopeSlideSound = 426;
const int kSlideGroundSound = 273;
const int kSlideWaterSound = 274;
// Started by Initialize for actor type 157, and stopped by StartCinematic and the destructor.
const int kWindSound = 405;
// The dragon chase's rope is never shorter than this.
const float kMinRopeLength = 1000.0f;
const char* const kRopeTexture = "Actors/rope.tga";

// A level position (z stored negated) in engine coordinates.
zoz::core::vector3df levelPoint(const int p[3]) { return zoz::core::vector3df((float)p[0], (float)p[1], (float)-p[2]); }

CPellixManager* soundManager() { return CPellixManager::GetPellix(); }

// A prop's scene, built through the game's factory; null when the file is missing.
zoz::scene::ISceneNode* loadProp(const char* path)
{
    // The factory lives on the stack and serves only this one construction. The caller owns the
    // node returned and gives it back through releaseNode.
    zoz::collada::MCColladaFactory factory;
    return zoz::collada::CColladaDatabase::constructScene(path, true, &factory);
}

// Takes a loaded prop out of the scene and releases it.
void releaseNode(zoz::scene::ISceneNode*& node)
{
    // The pointer is passed by reference and nulled at the end, so a second call on the same
    // member does nothing. This lets the destructor release props that were never loaded.
    if (!node)
        return;
    node->remove();
    node->drop();
    node = nullptr;
}

void stopIfPlaying(int sound)
{
    // The sound manager may be absent, and StopSound is sent only for a sound that is playing.
    if (CPellixManager* p = soundManager())
        if (p->IsSoundPlaying(sound))
            p->StopSound(sound, false, 0.0f);
}

} // namespace

// Rewinds the node's first animator to the start of clip 0 and returns its timeline, or null when
// the node has no animators. The node itself must not be null, so callers check the load first.
// The timeline is borrowed from the animator, so it must not be used after the node is released.
zoz::scene::ITimelineController* HeroProps::firstTimeline(zoz::scene::ISceneNode* node, bool loop)
{
    const auto& animators = node->getAnimators();
    if (animators.empty())
        return nullptr;
    zoz::scene::ITimelineController* timeline =
        static_cast<zoz::collada::ISceneNodeAnimator*>(*animators.begin())->getTimelineCtrl();
    if (timeline) {
        timeline->setClip(0);
        timeline->jumpTo(0);
        timeline->setLoop(loop);
    }
    return timeline;
}

// Creates only the effect holders; their scenes are loaded later, in Initialize. Each animation
// slot gets its own index as its id.
CActor_Hero::CActor_Hero()
{
    keyEffect = new SSfx3DSprite;
    fireTail = new CSFX_FireTailParticle;
    butterfly = new CSFX_ButterflyParticle;
    attackBox = zoz::core::aabbox3df(-1, -1, -1, 1, 1, 1);
    beAttackBox = zoz::core::aabbox3df(-1, -1, -1, 1, 1, 1);
    for (int i = 0; i < ANIMATION_COUNT; ++i)
        animations[i].id = i;
}

CActor_Hero::~CActor_Hero()
{
    if (m_pSceneNode)
        RemoveAllAnimator(m_pSceneNode, nullptr, windNode);
    // The controller pointer is cleared with its animator, so no slot keeps half of a pair.
    for (_Actor_Animator& a : animations)
        if (a.animator) {
            a.animator->drop();
            a.animator = nullptr;
            a.controller = nullptr;
        }
    m_pTimeline = nullptr;
    if (keyEffect)
        releaseNode(keyEffect->pNode);
    delete keyEffect;
    // The particle nodes hang under the scene root: taken down before the effect goes.
    if (fireTail)
        fireTail->Unload();
    delete fireTail;
    fireTail = nullptr;
    delete giftCircle;
    delete roarEffect;
    releaseNode(shadowNode);
    // The flying stage's props: the broom and the wind hang under the model.
    releaseNode(broomNode);
    releaseNode(windNode);
    // This timeline came from an animator of the node just released, so the pointer goes with it.
    // The dizzy timeline is treated the same way.
    windTimeline = nullptr;
    releaseNode(dizzyNode);
    dizzyTimeline = nullptr;
    if (zoz::video::ITexture* rope = ropeMaterial.getTexture(0))
        if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
            driver->removeTexture(rope);
    if (butterfly)
        butterfly->Unload();
    delete butterfly;
    butterfly = nullptr;
    // The hero owns the apples that CreateFlyApples made, so they are deleted here.
    for (Apple& slot : apples) {
        delete slot.apple;
        slot.apple = nullptr;
    }
    if (inFlyStage)
        if (CPellixManager* p = soundManager())
            p->StopSound(kWindSound, false, 0.0f);
    ropeMaterial.setTexture(0, nullptr);
}

// Tells whether the current state number is one of a fixed list. IsCinematicCanRun uses it to
// decide whether to reset the body height, so a new airborne state has to be added here to get
// that treatment.
bool CActor_Hero::IsCurrentJumpLikeState()
{
    switch (state) {
    case 6: case 11: case 13: case 15: case 19: case 26: case 27:
    case 35: case 36: case 37: case 41: case 43: case 45:
        return true;
    default:
        return false;
    }
}

// Copies one row of the tuning table. Row 0 is taken only when there is an AI manager in mode 1;
// any other mode, or no manager, takes row 1. Index 1, which becomes runSpeed, is therefore 120 in
// mode 1 and 100 otherwise.
void CActor_Hero::UpdateConstantWithAIFPSMode()
{
    const int mode = m_pAIManager && m_pAIManager->m_nAIFPSMode == 1 ? 0 : 1;
    for (int i = 0; i < FRAME_CONSTANT_COUNT; ++i)
        frameConstants[i] = kFrameConstants[mode][i];
}

void CActor_Hero::Initialize()
{
    // Must come first: the speeds set near the end of this method are read from frameConstants.
    UpdateConstantWithAIFPSMode();
    CActorBase::Initialize();
    if (zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager()) {
        // A model that already exists is kept, so a second Initialize does not build another one.
        if (!m_pSceneNode) {
            // Built through the game's factory, so that its skinned meshes
            // keep skin buffers of their own.
            zoz::collada::MCColladaFactory factory;
            m_pSceneNode = zoz::collada::CColladaDatabase::constructScene("Actors/thorsk_skin.bdae", true, &factory);
            if (m_pSceneNode && smgr->getRootSceneNode())
                smgr->getRootSceneNode()->addChild(m_pSceneNode);
        }
        m_nCurAnimation = -1;
        LoadMultiAnimator();
        if (m_pSceneNode) {
            m_pSceneNode->setScale(zoz::core::vector3df(0.2f, 0.2f, 0.2f));
            traceNodeR = m_pSceneNode->getSceneNodeFromName("Trace_R");
            traceNodeL = m_pSceneNode->getSceneNodeFromName("Trace_L");
        }
    }
    if (CTavrixPhysics* world = GetCollisionWorld()) {
        m_pPhysicsGeom = world->AddOnePhysicsGeom(m_vPosition, 0.0f, CTavrixPhysicsGeom::TYPE_CYLINDER, 150, 400, 150);
        if (m_pPhysicsGeom) {
            // Replaces the low byte of the flags and keeps the higher bits: 0x1FF becomes 0x143.
            m_pPhysicsGeom->m_nFlags = (m_pPhysicsGeom->m_nFlags & ~0xFF) | 0x43;
            m_pPhysicsGeom->m_pOwner = this;
        }
    }
    InitShadow();
    InitGiftEffect();
    LoadDizzy();
    LoadKeyEffect();
    LoadFireTail();
    if (m_nType == 157)
        LoadButterfly();
    RemoveTrailEffectSoever();
    roarSlot = -1;
    lowCamera = 0;
    UpdateRotateAndPosition();
    SetCurrentAnimation(0, true);
    if (m_nType == 157) {
        // Set before SetState, because SetState reads it to choose which states it accepts.
        inFlyStage = 1;
        flightHeight = 450;
        SetUpFlightProps();
        climbTilt = sideTilt = 0;
        SetState(HERO_STATE_FLY);
        appleIndex = 0;
        CreateFlyApples();
        if (CPellixManager* p = soundManager())
            p->PlaySound(kWindSound, true, 0.0f);
    } else if (m_nType == 193) {
        SetUpRope();
        SetState(HERO_STATE_WAIT);
    } else {
        inFlyStage = 0;
        SetState(HERO_STATE_WAIT);
    }
    // Life is filled in after the starting state is entered. UpdateState treats zero or less as
    // death, so it has to be set before the first frame.
    m_nLife = PROPERTY_GET(0);
    runSpeed = frameConstants[1];
    airSpeed = frameConstants[4];
    hurtPushSpeed = 40;
    stopSpeed = frameConstants[2];
    dashSpeed = frameConstants[0];
    jumpSpeed = frameConstants[5];
    slideSpeed = frameConstants[6];
    SetVisiable(true);
    dustFrames = 0;
    punchSmokeState = punchSmokeStart = -1;
    footDustSide = footDustRunning = 0;
    landingSmoke[0] = landingSmoke[1] = landingSmoke[2] = 0;
    punchFlags[0] = punchFlags[1] = 0;
    // Both headings start equal, so there is no turn left over to play out. The mask wraps the
    // angle into 0 to 65535; for example, -16384 becomes 49152.
    targetHeading = moveHeading = m_nRotY & 0xFFFF;
    celebrateRequest = 0;
}

// Reads the rope's two end points from the actor's way point and the way point linked to it, then
// its length from property 7. An end whose way point is not found keeps the value it had.
void CActor_Hero::SetUpRope()
{
    CGameObjectManager* db = m_pRecord ? m_pRecord->m_pManager : nullptr;
    CGameObject_WayPoint* anchor =
        db && db->GetWayPoints() ? db->GetWayPoints()->GetWayPointFromID(m_nWayPoint) : nullptr;
    if (anchor) {
        // The level stores z negated, so a way point at (100, 50, 300) gives an anchor at (100,
        // 50, -300).
        ropeAnchor[0] = levelPoint(anchor->m_Position);
        if (CGameObject_WayPoint* link = anchor->GetLinkWayPoint())
            ropeAnchor[1] = levelPoint(link->m_Position);
    }
    ropeLength = (float)PROPERTY_GET(7);
    // A property of 600 is raised to 1000, which makes the half length 500. The half is taken
    // after this limit so that the two agree.
    if (ropeLength < kMinRopeLength)
        ropeLength = kMinRopeLength;
    ropeHalfLength = ropeLength * 0.5f;
    // The ropes are drawn unlit from both sides.
    if (zoz::video::IVideoDriver* driver = CZozDevice::GetVideoDriver())
        ropeMaterial.setTexture(0, driver->getTexture(kRopeTexture));
    ropeMaterial.setFlag(zoz::video::EMF_LIGHTING, false);
    ropeMaterial.setFlag(zoz::video::EMF_WIREFRAME, false);
    ropeMaterial.setFlag(zoz::video::EMF_BACK_FACE_CULLING, false);
    // The flag bit is written directly here, so the change mark has to be added by hand. Both are
    // skipped when the bit is already set, which avoids marking an unchanged material.
    if (!ropeMaterial.getFlag(zoz::video::EMF_COLOR_MATERIAL)) {
        ropeMaterial.Flags |= zoz::video::EMF_COLOR_MATERIAL;
        ropeMaterial.addChangeMarks(zoz::video::EMC_HASH_PART1);
    }
}

void CActor_Hero::LoadKeyEffect()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    // A node that is already loaded ends the method, so calling Initialize again does not load the
    // effect twice.
    if (!smgr || !keyEffect || keyEffect->pNode)
        return;
    keyEffect->pNode = loadProp("Actors/key_eff.bdae");
    if (!keyEffect->pNode)
        return;
    keyEffect->pNode->setScale(zoz::core::vector3df(0.5f, 0.5f, 0.5f));
    if (smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(keyEffect->pNode);
    // The effect starts hidden and its timeline does not loop.
    keyEffect->pNode->setVisible(false);
    keyEffect->pTimeline = HeroProps::firstTimeline(keyEffect->pNode, false);
}

void CActor_Hero::LoadDizzy()
{
    zoz::scene::ISceneManager* smgr = CZozDevice::GetSceneManager();
    if (!smgr || dizzyNode)
        return;
    dizzyNode = loadProp("Actors/dizzy.bdae");
    if (!dizzyNode)
        return;
    // The node hangs under the scene root and not under the model, so this only sets its starting
    // place; it does not follow the hero by itself.
    dizzyNode->setPosition(m_vPosition);
    dizzyNode->setVisible(false);
    if (smgr->getRootSceneNode())
        smgr->getRootSceneNode()->addChild(dizzyNode);
    dizzyTimeline = HeroProps::firstTimeline(dizzyNode, false);
}

// Needs the model, because both props become its children and move with it. Each prop is guarded
// separately, so a repeated call loads only what is still absent.
void CActor_Hero::SetUpFlightProps()
{
    if (!m_pSceneNode)
        return;
    if (!broomNode) {
        broomNode = loadProp("Actors/saoba.bdae");
        if (broomNode) {
            // Scale and position are local to the parent, so the model's own 0.2 scale applies on
            // top. The broom's 5 comes out as 1 overall if the nodes between add no scale.
            broomNode->setScale(zoz::core::vector3df(5, 5, 5));
            broomNode->setPosition(zoz::core::vector3df(0, -1000, 0));
            // The broom sits at the model's seat; a model without one carries it at its root.
            zoz::scene::ISceneNode* seat = m_pSceneNode->getSceneNodeFromName("saoba");
            (seat ? seat : m_pSceneNode)->addChild(broomNode);
        }
    }
    if (!windNode) {
        windNode = loadProp("Actors/wind2.bdae");
        if (windNode) {
            windTimeline = HeroProps::firstTimeline(windNode, true);
            windNode->setScale(zoz::core::vector3df(10, 10, 10));
            windNode->setPosition(zoz::core::vector3df(0, 1200, 1000));
            // Half a turn about x: the tube opens toward the hero's back.
            windNode->setRotation(zoz::core::quaternion(1, 0, 0, 0));
            m_pSceneNode->addChild(windNode);
            windNode->setVisible(false);
            ModifyMaterialType(windNode, "all_add", (zoz::video::E_MATERIAL_TYPE)13);
        }
    }
}

// Fills the empty apple slots only, so apples from an earlier call are kept.
void CActor_Hero::CreateFlyApples()
{
    for (Apple& slot : apples) {
        if (slot.apple)
            continue;
        CActor_WeaponFlyApple* apple = new CActor_WeaponFlyApple;
        // The hero creates these actors itself, so it passes on its own managers and position
        // before their Initialize runs.
        apple->m_pBackGround = m_pBackGround;
        apple->m_pAIManager = m_pAIManager;
        apple->m_pGame = m_pGame;
        apple->m_vPosition = m_vPosition;
        apple->m_vPrevPosition = m_vPrevPosition;
        apple->m_nCurAnimation = 0;
        apple->m_nPropertyCount = 0;
        apple->Initialize();
        slot.apple = apple;
    }
}

// ---------------------------------------------------------------------------
// The frame

void CActor_Hero::Update()
{
    CActorBase::Update();
    // Saved before the state and movement code below runs, so it holds the place the hero had at
    // the end of the previous frame.
    lastPosition = curPosition;
    m_bInView = 1;
    if (m_bInCinematic) {
        stopIfPlaying(kSlideGroundSound);
        stopIfPlaying(kSlideWaterSound);
        stopIfPlaying(kRopeSlideSound);
        // A slow-down begun in play must not carry over into the cinematic's animation.
        if (m_pTimeline)
            m_pTimeline->setScale(1.0f);
        groundKind = -1;
        if (m_bRotateMove) {
            UpdateRotateMove();
        } else {
            // UpdateState does not run during a cinematic, so the other states stand still. This
            // one is stepped by hand because SetCinematicActorState enters it from a cinematic.
            if (state == HERO_STATE_HOLDBESOM)
                ProcessState_HoldBesom();
            UpdateCinematic();
        }
    } else {
        UpdateControlInfo();
        UpdateState();
        // Zero means no slow-down is running. A count of 3 goes to 2, then 1, and on the third
        // frame reaches 0 and restores normal speed.
        if (slowDownFrames != 0 && --slowDownFrames == 0 && m_pTimeline)
            m_pTimeline->setScale(1.0f);
        // Tested after UpdateState, so a state change made this frame already decides whether the
        // hero moves.
        if (state != HERO_STATE_DEBUGMODE) {
            if (inFlyStage)
                MoveHero_Fly();
            else
                MoveHero();
        }
    }
    // Once the fade after a death (or the pause menu's restart) is dark and
    // no stage change waits, the hero comes back at the checkpoint.
    if (RespawnWhenDark())
        return;
    if (!m_bRotateMove) {
        // Hung on the dragon's hook, the model follows the hook node.
        if (bindMode)
            UpdateRotateAndPosition_InBind();
        else
            UpdateRotateAndPosition();
    }
    AddSmokeEffect();
    UpdateTrailEffect();
    UpdateEffect();
    if (IsKeyPressed(22))
        SetState(HERO_STATE_DEBUGMODE);
    if (inFlyStage && !m_bInCinematic)
        FollowButterfly();
}

// Returns true only when the hero was brought back this frame, and Update then skips the rest of
// its work. Until the screen is dark and no scene load waits, the request flags stay raised and
// the test is repeated on the next frame.
bool CActor_Hero::RespawnWhenDark()
{
    if (!deathPending && !m_bRespawnOnBlack)
        return false;
    CGame* game = m_pGame ? m_pGame : CGame::GetGame();
    CBlackScreen* black = game ? game->m_pBlackScreen : nullptr;
    CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
    if (!black || black->GetBackState() != BLACK_STATE_CLOSE || (db && db->m_bLoadScene))
        return false;
    // Both requests are lowered before Die runs, so one dark screen answers them together, and a
    // request raised inside Die would not be wiped out.
    deathPending = false;
    m_bRespawnOnBlack = false;
    // The first argument is 0 when the hero was in the death state and 1 for a restart from any
    // other state.
    Die(state == HERO_STATE_DIE ? 0 : 1, 1);
    return true;
}

// Runs one handler for the current state, then advances the shared counters, then checks for
// death. A handler may call SetState, so the code after the switch can already see a different
// state.
void CActor_Hero::UpdateState()
{
    const float ts = GetCurFrameUseTimeScaleFactor();
    switch (state) {
    case HERO_STATE_WAIT: ProcessState_Wait(); break;
    case HERO_STATE_RUN: ProcessState_Run(); break;
    case HERO_STATE_TURN: ProcessState_Turn(); break;
    case HERO_STATE_HIT: ProcessState_Hit(); break;
    case HERO_STATE_JUMP: ProcessState_Jump(); break;
    case HERO_STATE_STOP: ProcessState_Stop(); break;
    case HERO_STATE_DASH: ProcessState_Dash(); break;
    case HERO_STATE_SLIDE: ProcessState_Slide(); break;
    case HERO_STATE_DASHSTOP:
        CheckInputDirection();
        // Turns toward the input heading by at most 11000 angle units per frame at a time scale of
        // 1.
        moveHeading = TurnToward(moveHeading, targetHeading, (int)(11000 * ts));
        // At a time scale of 1, a dash speed of 160 falls by 25 a frame and reaches zero on the
        // seventh frame, where it is clamped and the hero waits.
        speed += -25 * ts;
        if (speed <= 0) {
            speed = 0;
            SetState(HERO_STATE_WAIT);
        }
        break;
    case HERO_STATE_ROAR: ProcessState_Roar(); break;
    case HERO_STATE_HIPATTACK: ProcessState_HipAttack(); break;
    case HERO_STATE_DIE: ProcessState_Die(); break;
    case HERO_STATE_FAINT: ProcessState_Faint(); break;
    case HERO_STATE_HURT: ProcessState_Hurt(); break;
    case HERO_STATE_STRIKEOUT: ProcessState_StrikeOut(); break;
    case HERO_STATE_SPIN: ProcessState_Spin(); break;
    case HERO_STATE_HURTFEET: ProcessState_HurtFeet(); break;
    case HERO_STATE_FLY: ProcessState_Fly(); break;
    case HERO_STATE_THROWAPPLE: ProcessState_ThrowApple(); break;
    case HERO_STATE_CATCH: ProcessState_Catch(); break;
    case HERO_STATE_BEBOUND: ProcessState_BeBound(); break;
    case HERO_STATE_WHIRL: ProcessState_Whirl(); break;
    case HERO_STATE_HOLDBESOM: ProcessState_HoldBesom(); break;
    case HERO_STATE_CELEBERATE: ProcessState_Celeberate(); break;
    case HERO_STATE_HOLDCHEST: ProcessState_HoldChest(); break;
    case HERO_STATE_PICKWEAPON: ProcessState_PickWeapon(); break;
    case HERO_STATE_CLIMBWALL: ProcessState_ClimbWall(); break;
    case HERO_STATE_HOLDWRENCH: ProcessState_HoldWrench(); break;
    case HERO_STATE_HOLDMIRROR: ProcessState_HoldMirror(); break;
    case HERO_STATE_PUSH: ProcessState_Push(); break;
    case HERO_STATE_THRASH: ProcessState_Thrash(); break;
    case HERO_STATE_WAITWITHWEAPON: ProcessState_WaitWithWeapon(); break;
    case HERO_STATE_RUNWITHWEAPON: ProcessState_RunWithWeapon(); break;
    case HERO_STATE_WEAPONATTACK: ProcessState_WeaponAttack(); break;
    case HERO_STATE_HURTHIP: ProcessState_HurtHip(); break;
    case HERO_STATE_BALANCE: ProcessState_Balance(); break;
    case HERO_STATE_SWING: ProcessState_Swing(); break;
    case HERO_STATE_ROPE: ProcessState_Rope(); break;
    case HERO_STATE_DEBUGMODE: ProcessState_DebugMode(); break;
    case HERO_STATE_STEPBACK:
        if (IsAnimationEnd())
            SetState(HERO_STATE_WAIT);
        break;
    case HERO_STATE_REBOUND:
        // A negative speed pushes the hero backwards: -40 at a time scale of 1.
        speed = ts * -50 * 0.8f;
        // The body drops 50 a frame and is held at the ground. From 120 above it, the heights are
        // 70, 20 and then 0.
        bodyHeight -= 50;
        if (bodyHeight < groundPoint.Y)
            bodyHeight = groundPoint.Y;
        if (IsAnimationEnd())
            SetState(HERO_STATE_WAIT);
        break;
    case HERO_STATE_FLYROLL: {
        const float kTwoPi = 6.2831853f;
        rollTime += (int)m_fFrameTime;
        // The roll ends only once its time is up and the next step would complete a turn, so the
        // hero comes out upright. At 0.32 a frame a turn takes 20 frames, since 19 steps give 6.08
        // and the next would pass 6.283.
        if (rollTime > 2500 && rollAngle + 0.32f > kTwoPi) {
            rollTime = 0;
            rollAngle = 0;
            SetState(HERO_STATE_FLY);
        } else {
            rollAngle += 0.32f;
            if (rollAngle > kTwoPi)
                rollAngle = 0;
        }
        break;
    }
    default:
        // The other states' bodies come with their own code.
        break;
    }
    attackTime += (int)m_fFrameTime;
    // SetState zeroes this count. After a change made inside a handler it is already 1 when the
    // new state's handler first runs.
    ++stateFrames;
    if (invulnerableFrames > 0)
        --invulnerableFrames;
    // A hip attack, or a jump in sub-state 1, is allowed to finish first. The test repeats each
    // frame, so death follows as soon as that state ends. Excluding the death state keeps it from
    // being entered again every frame.
    if (m_nLife <= 0 && state != HERO_STATE_DIE && state != HERO_STATE_HIPATTACK
        && !(state == HERO_STATE_JUMP && subState == 1))
        SetState(HERO_STATE_DIE);
}

// ---------------------------------------------------------------------------
// The state machine

void CActor_Hero::SetState(int newState, int param1, int param2)
{
    // Debug mode cannot be left through this method; even the change to the death state is
    // refused.
    if (state == HERO_STATE_DEBUGMODE)
        return;
    // In the flying stage any state outside this list is dropped silently and the current one goes
    // on. The caller gets no result, so it must read the state to learn whether the change
    // happened.
    if (inFlyStage) {
        switch (newState) {
        case 13: case 15: case 35: case 36: case 40: case 44: break;
        default: return;
        }
    }
    // Wall climbing keeps the timeline speed in force; every other state starts again at normal
    // speed.
    if (newState != HERO_STATE_CLIMBWALL && m_pTimeline)
        m_pTimeline->setScale(1.0f);
    // One line a change, so that a run's log shows where the hero went.
    char message[96];
    std::snprintf(message, sizeof(message), "hero state %d at %.0f %.0f %.0f", newState, m_vPosition.X,
                  m_vPosition.Y, m_vPosition.Z);
    zoz::os::Printer::log(message, zoz::ELL_INFORMATION);
    // The camera zooms in on a celebration, a held chest and a slide down
    // kind-4 ground; a celebration also freezes everything but the hero.
    if (CGameCamera* camera = m_pAIManager ? m_pAIManager->m_pGameCamera : nullptr) {
        const bool zoom = newState == HERO_STATE_CELEBERATE || newState == HERO_STATE_HOLDCHEST
                          || (newState == HERO_STATE_SLIDE && groundKind == 4);
        camera->EnableZoom(zoom ? 1 : 0, 0);
    }
    CGameObjectManager* db = m_pAIManager ? m_pAIManager->m_pGameObjectManager : nullptr;
    CGameObjectManager_Actor* records = db ? db->GetActors() : nullptr;
    // The freeze is lifted on every change to another state, so leaving a celebration by any route
    // frees the other actors.
    if (records) {
        if (newState == HERO_STATE_CELEBERATE)
            records->EnableFreeze(1, this);
        else
            records->EnableFreeze(0, nullptr);
    }
    footStep1 = footStep2 = footLoop = 0;
    if (CPellixManager* p = soundManager()) {
        // The spin sound runs on through a spin and through the hip attack while the sub-state is
        // 3.
        if (!(newState == HERO_STATE_SPIN || (newState == HERO_STATE_HIPATTACK && subState == 3)))
            p->StopSound(kSpinSound, false, 0.0f);
        if (newState != HERO_STATE_ROPE)
            stopIfPlaying(kRopeSlideSound);
        if (newState != HERO_STATE_SLIDE) {
            stopIfPlaying(kSlideGroundSound);
            stopIfPlaying(kSlideWaterSound);
        }
    }
    // HurtHip's entry may light the tail again.
    if (newState != HERO_STATE_HURTHIP)
        StopFireTail();
    // Comes after the stops above, so sounds and effects started on entry are not cut off at once.
    // The state member still holds the old state here, so the entry code can tell where the hero
    // came from.
    EnterStateActions(newState, param1, param2);
    // The entry actions raise this flag when the change is not to be completed here. The state,
    // frame count and trails are then left as those actions set them, and the flag is lowered for
    // the next change.
    if (enterHandedOver) {
        enterHandedOver = false;
        return;
    }
    state = newState;
    stateFrames = 0;
    // Trails are cleared before a slot is set, so the clearing cannot undo the new one. Slots 0 to
    // 2 serve the combo hits, 3 and 4 the spin, and 5 the hip attack entered with 3. A hit skips
    // the clearing, so the trail of the hit before it may run on.
    if (newState != HERO_STATE_HIT) {
        RemoveTrailEffectSoever();
        if (newState == HERO_STATE_HIPATTACK && param1 == 3)
            trailSlot[5] = 0;
        if (newState == HERO_STATE_SPIN && param1 == 0)
            trailSlot[3] = trailSlot[4] = 0;
    } else if (comboIndex >= 0 && comboIndex <= 2) {
        trailSlot[comboIndex] = 0;
    }
}

// ---------------------------------------------------------------------------
// Animations

bool CActor_Hero::IsResidentAnimation(int id)
{
    // Ids in the gaps, such as 2, 7 and 15 to 19, return false.
    static const int kResident[] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 20, 23, 25, 35};
    for (int r : kResident)
        if (r == id)
            return true;
    return false;
}

// Makes the hero forget an actor that is about to go away. A new member that caches an actor
// belongs in this list, or it could be left pointing at a deleted one.
void CActor_Hero::CheckTmpPtrRefrence(CActorBase* actor)
{
    CActorBase** cached[] = {&aheadBreakable, &lastAttacker, &groundActor, &attackTarget, &catchWitch, &heldWeapon};
    // The loop does not stop at the first match, because one actor can be cached in several roles,
    // such as attack target and last attacker.
    for (CActorBase** p : cached)
        if (*p == actor)
            *p = nullptr;
    // The shackle witch may be removed while her chain still holds the hero.
    if (bindingWitch && static_cast<CActorBase*>(bindingWitch) == actor)
        bindingWitch = nullptr;
    // A flying apple homes on the actor it was thrown at.
    for (Apple& slot : apples)
        if (slot.apple && slot.apple != actor)
            slot.apple->ForgetTarget(actor);
}

// ---------------------------------------------------------------------------
// The cinematic hooks

void CActor_Hero::StartCinematic()
{
    if (CPellixManager* p = soundManager())
        p->StopSound(kWindSound, false, 0.0f);
    RemoveTrailEffectSoever();
    speed = 0;
    // A chest the hero is working closes again.
    if (interactActor && interactActor->m_nType == 35)
        if (CActor_Chest* chest = dynamic_cast<CActor_Chest*>(interactActor))
            chest->EnterState(0, 0);
    // Types 116 and 174 keep their animators as they are, both here and in EndCinematic.
    if (m_nType != 116 && m_nType != 174)
        ResetMultiAnimator();
}

void CActor_Hero::EndCinematic()
{
    if (m_nType != 116 && m_nType != 174)
        ResetMultiAnimator();
    SetState(HERO_STATE_WAIT);
}

// This is more than a query. In a jump-like state it also sets the body height to the actor's
// present height. A dead hero refuses the cinematic.
bool CActor_Hero::IsCinematicCanRun()
{
    if (state == HERO_STATE_DIE)
        return false;
    if (IsCurrentJumpLikeState())
        bodyHeight = m_vPosition.Y;
    return true;
}

void CActor_Hero::UpdateCinematic()
{
    if (m_bCinematicPaused)
        return;
    CActorBase::UpdateCinematic();
    // The cinematic moves m_vPosition, so the hero's own position and ground point are brought
    // along. Without this, the next frame's lastPosition and the floor used by the rebound would
    // still be where the cinematic began.
    curPosition = m_vPosition;
    groundPoint = m_vPosition;
}

// Maps a cinematic's command to a state. Commands 2 to 8 enter the broom-holding state with the
// command less 2, so 5 gives 3. Commands 2 and 6 also look for a weapon nearby, 9 returns to
// waiting, and other values do nothing.
void CActor_Hero::SetCinematicActorState(int k)
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    switch (k) {
    case 2:
        SetState(HERO_STATE_HOLDBESOM, 0);
        // Assigned after SetState, so the entry actions cannot overwrite it. It becomes null when
        // there is no actors manager.
        heldWeapon = actors ? actors->IsHeroNearWeaponActor() : nullptr;
        break;
    case 3: case 4: case 5: case 7: case 8:
        SetState(HERO_STATE_HOLDBESOM, k - 2);
        break;
    case 6:
        SetState(HERO_STATE_HOLDBESOM, 4);
        heldWeapon = actors ? actors->IsHeroNearWeaponActor() : nullptr;
        break;
    case 9:
        SetState(HERO_STATE_WAIT);
        break;
    default:
        break;
    }
}

void CActor_Hero::SetUpActor()
{
    CActorsManager* actors = m_pAIManager ? m_pAIManager->m_pActorsManager : nullptr;
    // Takes the first actor of type 198, so that actor must already exist when this is called;
    // without an actors manager the pointer is null.
    dragonBoss = actors ? actors->FindFirstActor(198) : nullptr;
}
