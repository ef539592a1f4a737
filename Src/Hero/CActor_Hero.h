#pragma once

// The player character: the one actor of a stage that the player steers.
// Types 1 (on foot), 157 (the flying stage) and 193 (the dragon chase); the
// ridden companion and the cart hero derive from it. Once a frame Update
// turns the keys into input masks, runs the current state's body, moves the
// hero and places his model.

#include "CActorBase.h"
#include "SMaterial.h"
#include "position2d.h"

class CActor_GiftCircle;
class CActor_Rope;
class CGamePlay;
class CTavrixPhysics;
struct _CameraRouteNode;
struct _TavrixIntersect_Info;
class CActor_WeaponFlyApple;
class CEnemy_WitchChain;
class CFakeShadowSceneNode;
class CSFX_ButterflyParticle;
class CSFX_FireTailParticle;
class CSfxRoarEffect2;
class CSfxTrailSceneNode;
struct SSfx3DSprite;

/// The hero's states; the names are those of the per-state bodies.
enum HERO_STATE {
    HERO_STATE_NONE = 0,
    HERO_STATE_WAIT = 1,
    HERO_STATE_PREWAIT = 2,
    HERO_STATE_RUN = 3,
    HERO_STATE_TURN = 4,
    HERO_STATE_HIT = 5,
    HERO_STATE_JUMP = 6,
    HERO_STATE_STOP = 7,
    HERO_STATE_DASHSTOP = 8,
    HERO_STATE_DASH = 9,
    HERO_STATE_ROAR = 10,
    HERO_STATE_HIPATTACK = 11,
    HERO_STATE_SLIDE = 12,
    HERO_STATE_DIE = 13,
    HERO_STATE_FAINT = 14,
    HERO_STATE_HURT = 15,
    HERO_STATE_STEPBACK = 16,
    HERO_STATE_SPIN = 17,
    HERO_STATE_HOLDCHEST = 18,
    HERO_STATE_REBOUND = 19,
    HERO_STATE_HURTFEET = 20,
    HERO_STATE_BALANCE = 21,
    HERO_STATE_WAITWITHWEAPON = 22,
    HERO_STATE_PICKWEAPON = 23,
    HERO_STATE_RUNWITHWEAPON = 24,
    HERO_STATE_WEAPONATTACK = 25,
    HERO_STATE_SWING = 26,
    HERO_STATE_CLIMBWALL = 27,
    HERO_STATE_EXCURLEFT = 28,
    HERO_STATE_EXCURRIGHT = 29,
    HERO_STATE_HOLDWRENCH = 30,
    HERO_STATE_BEBOUND = 31,
    HERO_STATE_HOLDMIRROR = 32,
    HERO_STATE_PUSH = 33,
    HERO_STATE_THRASH = 34,
    HERO_STATE_FLY = 35,
    HERO_STATE_FLYROLL = 36,
    HERO_STATE_ROPE = 37,
    HERO_STATE_WHIRL = 38,
    HERO_STATE_HOLDBESOM = 39,
    HERO_STATE_CATCH = 40,
    HERO_STATE_HURTHIP = 41,
    HERO_STATE_CELEBERATE = 42,
    HERO_STATE_STRIKEOUT = 43,
    HERO_STATE_THROWAPPLE = 44,
    HERO_STATE_DEBUGMODE = 45
};

/// Input bits of pressMask and holdMask.
enum HERO_INPUT {
    HERO_INPUT_KEY11 = 0x01,
    HERO_INPUT_KEY12 = 0x02,
    HERO_INPUT_KEY10 = 0x04,
    HERO_INPUT_KEY13 = 0x08,
    HERO_INPUT_DIRECTION = 0x0F,
    HERO_INPUT_ATTACK = 0x10,
    HERO_INPUT_JUMP = 0x20,
    HERO_INPUT_ROAR = 0x40,
    HERO_INPUT_DASH = 0x80
};

class CActor_Hero : public CActorBase {
public:
    /// Entries of the animation table: ids 0 to 225.
    static const int ANIMATION_COUNT = 226;
    /// Bytes of the hero's block of the status save.
    static const int SAVE_SIZE = 32;
    /// Tuning values per frame-rate mode.
    static const int FRAME_CONSTANT_COUNT = 17;

    CActor_Hero();
    ~CActor_Hero() override;

    // Script methods.
    virtual void METHOD_BIND(int on);
    virtual void METHOD_SETACCELERATE(int on);
    virtual void METHOD_SETHP(int hp);
    virtual void METHOD_SETEFFECT(int kind);
    // Per-state bodies that the ridden companion and the cart hero replace.
    virtual void ProcessState_Die();
    virtual void ProcessState_Jump();
    virtual void ProcessState_Run();
    virtual void ProcessState_Wait();
    virtual void ProcessState_Hurt();
    /// Respawns at the checkpoint: life 100 and one life less unless
    /// keepLife, the lives screen when showLifeHint.
    virtual void Die(int keepLife, int showLifeHint);
    /// True in the states whose height the hero's own vertical motion drives.
    virtual bool IsCurrentJumpLikeState();
    /// Enters a state: refusals, camera and freeze, sounds, entry actions,
    /// then the state and its counters.
    virtual void SetState(int newState, int param1 = 0, int param2 = 0);

    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// Scripts cannot switch the hero off.
    void METHOD_ACTIVATE(int) override {}
    void ExecuteMethod(int method, int count, int* params) override;
    void UpdateConstantWithAIFPSMode() override;
    void SetUpActor() override;
    /// On the faster device class, the stage's environment map on the model.
    void SetUpActorByStageIndex(int stage) override;
    /// Trigger events of the record, tested on the move from lastPosition to curPosition.
    void UpdateEvent() override;
    /// The environment map of a stage, or -1 for none.
    static int GetStageEnvMap(int stage);
    void Update() override;
    void SetCurrentAnimation(int id, bool loop) override;
    void Initialize() override;
    void UpdateCinematic() override;
    void SetCinematicActorState(int k) override;
    void StartCinematic() override;
    void EndCinematic() override;
    bool IsCinematicCanRun() override;
    bool IsHero() override { return true; }

    // Combat, damage and death.
    /// The world-space box of the limb that hurts in the current animation
    /// frame, or null when the frame has none.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// The world-space box around the body that attacks must touch.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    /// True when the hit was taken or ignored with the hero still standing,
    /// false when it made him faint or die.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    /// Enters Die once life has run out; without force not in the middle of
    /// a jump's rise, a hip attack or Die itself.
    bool CheckNeedDie(int force);
    void ProcessState_Hit();
    void ProcessState_Roar();
    void ProcessState_Faint();
    void ProcessState_StrikeOut();
    /// Turns toward the best target of a punch while faceTargetRequest is set.
    void CheckForceFaceForHit();
    /// The heading toward the nearest actor a roar scares, within 2000.
    bool CheckForceFaceForRoar(int* angle);

    /// Runs the current state's body, then the common counters and the
    /// check for death.
    void UpdateState();

    // Ground locomotion.
    void ProcessState_Turn();
    void ProcessState_Stop();
    void ProcessState_Dash();
    void ProcessState_Slide();
    /// With attack pressed next to a chest, switch, mirror or statue, enters
    /// its state; true when there was one.
    bool CheckHoldChest();
    /// A weapon in reach that can be taken: enters PickWeapon.
    bool CheckPickUpWeapone();
    /// Told every frame by a raft nearby whether rowing is possible, and which oar set.
    void SetThrashFlag(bool canRow, bool second);
    // Flight, the broom and the celebration.
    void ProcessState_Fly();
    /// Throws the next of the eight apples, homing on a target locked for 600 ms.
    void ProcessState_ThrowApple();
    /// Holds a caught flying witch, drawing her into the hand.
    void ProcessState_Catch();
    void ProcessState_HoldBesom();
    void ProcessState_Celeberate();
    // Working level objects.
    void ProcessState_HoldChest();
    void ProcessState_HoldWrench();
    void ProcessState_HoldMirror();
    void ProcessState_Push();
    void ProcessState_Thrash();
    void ProcessState_ClimbWall();
    void ProcessState_PickWeapon();
    /// Footstep sounds of the walking and running clips, by the surface underfoot.
    void UpdateFootSound();

    /// The spinning attack.
    void ProcessState_Spin();

    // Carried weapons, hurting ground and the debug mode.
    void ProcessState_WaitWithWeapon();
    void ProcessState_RunWithWeapon();
    void ProcessState_WeaponAttack();
    void ProcessState_HurtFeet();
    void ProcessState_HurtHip();
    void ProcessState_DebugMode();

    // Jumps and hip attacks.
    void ProcessState_HipAttack();
    /// The landing sound of the surface underfoot.
    void PlayLandSound();

    // Animations.
    /// Loads one animation on demand; a file that does not open leaves the entry empty.
    void LoadMultiAnimator(int id);
    /// Empties the table and loads the resident set.
    void LoadMultiAnimator();
    /// Drops every non-resident animation and returns to animation 0.
    void ResetMultiAnimator();
    /// Whether id belongs to the animations kept for the whole stage.
    static bool IsResidentAnimation(int id);
    /// Forgets every cached pointer to actor, which is going away.
    void CheckTmpPtrRefrence(CActorBase* actor);

    // Input.
    /// Turns the logical keys into pressMask and holdMask.
    void UpdateControlInfo();
    /// Sets targetHeading from the stick or the direction keys, relative to the camera.
    void CheckInputDirection();
    /// Turns moveHeading toward targetHeading by at most rate × the frame factor.
    void StickRotationAngleToTarget(int rate);
    /// Turns the hero with a platform or boat that turned by angle.
    void RotateHero(int angle);
    /// Tilt steering of the flying stage.
    void UpdateControlInFlyStage();

    // Movement.
    /// The per-frame move through the collision world; returns 1.
    int MoveHero();
    /// Moves the hero by a displacement for a level object that carries him;
    /// true when x or z changed.
    bool MoveHero(zoz::core::vector3df displacement, int inCinematic);
    void PutOnGround() override;
    /// Probes 200 units ahead for a barrel-like actor to jump onto.
    int CheckAheadActor();
    void UpdateRotateAndPosition() override;
    void UpdateRotateAndPosition_InBind();
    void SetPosition(int x, int y, int z, bool apply) override;
    /// Counts the hit-stop down and restores the animation speed at its end.
    void UpdateSlowDown();

    /// Removes both weapon trails and switches every trail slot off.
    void RemoveTrailEffectSoever();

    // Effects and sounds.
    /// Starts and ends the armed trails by animation time and feeds the live ones.
    void UpdateTrailEffect();
    /// The roar blast, the foot water wave and the key effect's timer.
    void UpdateEffect();
    /// Slide, punch, landing and foot dust.
    void AddSmokeEffect();
    /// Shows the carried-key effect for one second.
    void StartKeyEffect();
    /// Creates the gift ring and the roar blast.
    void InitGiftEffect();
    void StartGiftCircleEffect(int kind);
    /// The blob shadow under the hero, except in the flying stage.
    void InitShadow();
    /// Draws one rope as two crossed ribbons.
    void DrawRope(zoz::core::vector3df from, zoz::core::vector3df to);
    /// The dragon chase's ropes.
    void Render() override;
    /// The surface underfoot for sounds: 0 grass, 1 dirt, 2 stone, 3 swamp, 4 water, 5 wood.
    int GetSoundSurface();

    // What the hero reads of the camera, the pad and the device; the game
    // object's by default, replaceable where a test drives the hero alone.
    virtual bool IsCameraInputLocked();
    virtual int GetCameraRouteHeading();
    virtual int GetCameraViewHeading();
    /// The stick's direction in radians; exactly -1 while it is idle.
    virtual float GetStickAngle();
    /// The stick's deflection; 0 while it is idle.
    virtual int GetStickLength();
    /// Whether the pad takes stick touches in this update (an enemy may refuse them).
    virtual bool IsStickTouchAccepted();
    /// Whether the camera's current and next route nodes both mark a balance passage.
    virtual bool IsOnBalancePassage();
    virtual bool IsKeyHold(int key);
    virtual bool IsKeyPressed(int key);
    /// Tilts in degrees: the flying stage's x tilt, and the y tilt (90 level).
    virtual float GetTiltXFrom120();
    virtual float GetTiltY();
    /// The stage's collision world, or null for a stage without one.
    virtual CTavrixPhysics* GetCollisionWorld();

    zoz::video::SMaterial ropeMaterial;
    float frameConstants[FRAME_CONSTANT_COUNT] = {};
    zoz::core::vector3df moveVector;
    float speed = 0.0f;
    float runSpeed = 0.0f;
    float airSpeed = 0.0f;
    float stopSpeed = 0.0f;
    float dashSpeed = 0.0f;
    float jumpSpeed = 0.0f;
    float hurtPushSpeed = 0.0f;
    float slideSpeed = 0.0f;
    zoz::core::vector3df pushBack;
    int pushBackFlag = 0;
    int subState = 0;
    int state = 0;
    int stateFrames = 0;
    zoz::scene::ISceneNode* shadowNode = nullptr;
    int pressMask = 0, prevPressMask = 0;
    int holdMask = 0, prevHoldMask = 0;
    int inputHeading = 0;
    int moveHeading = 0;
    int targetHeading = 0;
    int celebrateHeading = 0;
    float bodyHeight = 0.0f;
    float verticalSpeed = 0.0f;
    bool deathPending = false;
    int jumpKind = 0, airAttack = 0, jumpBounce = 0, fellOffEdge = 0;
    int comboIndex = 0;
    int attackTime = 0;
    int comboQueued = 0;
    int comboHit = 0;
    /// The current punch's own forward speed, before the approach to the
    /// target and the hit-stop's slowing are added: the third punch eases off
    /// from it, so the approach of one frame never carries into the next.
    float punchSpeed = 0.0f;
    int comboSoundPending = 0;
    int faceTargetRequest = 0;
    unsigned char dashHeld = 0;
    int dashReleaseFrames = 0;
    zoz::core::aabbox3df attackBox;
    zoz::core::aabbox3df beAttackBox;
    CActorBase* groundActor = nullptr;
    CActorBase* attackTarget = nullptr;
    CActorBase* lastAttacker = nullptr;
    CActorBase* aheadBreakable = nullptr;
    float jumpAheadDistance = 0.0f;
    /// Its y is the ground height.
    zoz::core::vector3df groundPoint;
    zoz::core::vector3df groundNormal;
    int groundKind = 0;
    int takeoffGroundKind = 0;
    zoz::core::vector3df curPosition;
    zoz::core::vector3df lastPosition;
    int slowDownFrames = 0;
    zoz::scene::ISceneNode* traceNodeL = nullptr;
    zoz::scene::ISceneNode* traceNodeR = nullptr;
    zoz::scene::ISceneNode* dizzyNode = nullptr;
    zoz::scene::ITimelineController* dizzyTimeline = nullptr;
    CSfxTrailSceneNode* trailNodeR = nullptr;
    CSfxTrailSceneNode* trailNodeL = nullptr;
    int invulnerableFrames = 0;
    /// -1 off, 0 armed: punches 0-2, spin 3-4, spinning hip attack 5.
    int trailSlot[6] = {-1, -1, -1, -1, -1, -1};
    int roarSlot = -1;
    CActorBase* interactActor = nullptr;
    int chestPumpFrames = 0, chestPumpQueued = 0;
    int chestSide = 0;
    CActorBase* heldWeapon = nullptr;
    CActorBase* swingActor = nullptr;
    zoz::core::vector3df grabOffset[2];
    CActorBase* lastSwingActor = nullptr;
    CActorBase* wallActor = nullptr;
    CFakeShadowSceneNode* fakeShadow = nullptr;
    int padFlag = 0;
    int runFrames = 0;
    // Balance passage.
    float ledgeJumpTime = 0.0f;
    float ledgeJumpHeight = 0.0f;
    float balanceSink = 0.0f;
    int balanceKind = 0;
    int ledgeHanging = 0;
    _CameraRouteNode* balanceNodeA = nullptr;
    _CameraRouteNode* balanceNodeB = nullptr;
    int balanceForward = 0;
    zoz::core::vector3df balanceStartPoint;
    int balanceValue = 0;
    int balanceTarget = 0;
    int balanceHoldFrames = 0;
    int balanceHintFlag = 0;

    // Swing, rope and balance
    /// Hanging from a swing point and pumping it.
    void ProcessState_Swing();
    /// Hanging from a rope: hand over hand, sliding, leaning, dashing.
    void ProcessState_Rope();
    /// Crossing a bridge beam or shuffling along a wall ledge.
    void ProcessState_Balance();
    /// Enters Balance on a stretch of the camera route marked as a passage.
    void CheckIfNeedBalance();
    /// The device's x tilt in degrees, 90 when level.
    virtual float GetTiltX();
    /// While falling, grabs the swing point or rope in reach.
    void CatchSwingActor();
    /// Takes hold of swingActor, a swing point: the grab offset, the
    /// swing's push from the hero's speed and its plane.
    void EnterSwing();
    /// Takes hold of swingActor, a rope: the grab offset and the end faced.
    void EnterRope();

protected:
    // Shared by the ridden heroes (the companion and the cart), which run
    // by themselves along the camera route.

    /// One frame of the wait before a ridden run: shows the readyHint text,
    /// starts the ready-go countdown once no hint is up (at once without a
    /// HUD) and sets started; true once started and the countdown is over.
    bool StepRideStart(int readyHint, bool& started);
    /// The end of a ridden move: burning ground (groundKind 2) costs 10 hit
    /// points and hurts while onGround or landing from a jump; then the body
    /// position (lifted to bodyHeight while airborne) and the gift ring.
    void FinishRideMove(bool onGround, bool airborne);
    /// The end of a death: once the death clip is over, the screen closes
    /// for a respawn while lives remain, else play pauses on the game-over
    /// menu. Runs once per death (deathPending); the hero and the ridden
    /// heroes all end their Die state with it.
    void EndDeath();
    /// Once the fade after a death (or the pause menu's restart) is dark and
    /// no stage change waits, the respawn at the checkpoint (Die); true when
    /// it respawned. The hero and the ridden heroes all check it each frame.
    bool RespawnWhenDark();
    /// The take-off of a ridden jump: the jump's fields from the rise speed
    /// at frameConstants[8], the body lifted from the feet unless already
    /// airborne.
    void StartRideJump(int kind, int bounce);
    /// A ridden landing on an active enemy: the enemy takes a stomp when it
    /// can be hurt, and the rider bounces into a new jump either way.
    void StompAndBounce();
    /// Puts a ridden hero back at the camera's last checkpoint (the route's
    /// start without one), heading along the route; returns the checkpoint.
    _CameraRouteNode* ReturnToCheckpoint();
    /// After a ridden respawn: the checkpoint's respawn script, a life lost
    /// unless keepLife, the model placed and the ready-go started when no
    /// hint is up; returns the game play, if any.
    CGamePlay* RestartAtCheckpoint(_CameraRouteNode* checkpoint, int keepLife);

protected:
    /// Glides the working grab offset from the grab copy to zero in frames frames.
    void BlendGrabOffset(int frames);
    /// One frame of the hero's own slide down a rope; false when he fell off its end.
    bool SlideOnRope(CActor_Rope* rope, const zoz::core::vector3df& direction, float distance);
    /// Drops the hero off a rope whose grab point ran past an end; true when he fell.
    bool FallOffRopeEnd(CActor_Rope* rope);
    /// Hangs the hero under the rope's grab point.
    void PlaceOnRope(CActor_Rope* rope);
    /// One frame of the ledge: the shuffle, the drop and climb, the jump.
    void ProcessBalanceLedge(const zoz::core::vector3df& direction, bool leftForward, bool leftBackward);
    /// The bridge's lean, drift, walk and fall.
    void ProcessBalanceBridge(const zoz::core::vector3df& direction, bool leftForward, bool leftBackward);
    /// Follows the ground near the feet: actors and meshes from 400 above to 2000 below.
    void FollowBalanceGround();

public:
    int lowCamera = 0;
    int boundHeading = 0;
    unsigned char thrashBlock = 0, prevThrashFlag = 0, thrashFlag = 0;
    zoz::core::vector3df standPoint, actionDir;
    zoz::core::vector3df pushDir;
    int inFlyStage = 0;
    /// Height of the flight above the ground, 0 to 2250.
    float flightHeight = 0.0f;
    float climbSpeed = 0.0f, sideSpeed = 0.0f;
    int rollTime = 0;
    zoz::scene::ISceneNode* broomNode = nullptr;
    zoz::scene::ISceneNode* windNode = nullptr;
    zoz::scene::ITimelineController* windTimeline = nullptr;
    /// Model tilts of the flight, radians.
    float climbTilt = 0.0f, sideTilt = 0.0f;
    float rollAngle = 0.0f;
    /// Milliseconds left of a speed boost.
    float boostTimer = 0.0f;
    int respawnTime = 0;
    unsigned char respawnFlag = 0;
    // The dragon chase's rope.
    unsigned char ropeState = 0;
    zoz::core::vector3df ropeAnchor[2];
    float ropeHalfLength = 0.0f, ropeLength = 0.0f;
    CActorBase* dragonBoss = nullptr;
    bool speedUpActive = false;
    CActorBase* catchWitch = nullptr;
    zoz::scene::ISceneNode* handNode = nullptr;
    zoz::core::vector3df catchOffset[2];
    int hurtHipKind = 0;
    int faintStartTime = 0;
    int celebrateRequest = 0;
    int bindMode = 0;
    int strikeHeading = 0;
    float dirHoldTime = 0.0f;
    int runClipLength = 0;
    /// The aimed actor's screen point, the hero's screen point raised by 40, and the lock time.
    int flyTarget[4] = {-1, -1, -1, -1};
    int flyTargetTime = 0;
    struct Apple {
        CActor_WeaponFlyApple* apple = nullptr;
        int flag = 0;
    };
    Apple apples[8];
    int appleIndex = 0;
    int appleThrown = 0;
    zoz::core::vector3df flyDirection;
    // Footsteps: first step, second step, last animation loop counted.
    int footStep1 = 0, footStep2 = 0, footLoop = 0;
    int hitMarker = 0;
    unsigned char footDustSide = 0, footDustRunning = 0;
    unsigned char landingSmoke[3] = {};
    int punchSmokeState = 0, punchSmokeStart = 0;
    int dustFrames = 0;
    int whirlFrames = 0, whirlDust = 0;
    unsigned char punchFlags[2] = {};
    unsigned char jumpByte = 0, springLaunched = 0;
    int shakeCount = 0;
    CEnemy_WitchChain* bindingWitch = nullptr;
    CSfxRoarEffect2* roarEffect = nullptr;
    CActor_GiftCircle* giftCircle = nullptr;
    /// The carried-key effect: its node, its controller and whether its clip has ended.
    SSfx3DSprite* keyEffect = nullptr;
    int keyEffectOn = 0;
    /// The hero carries the level's key.
    int keyCarried = 0;
    /// Updates of the air spin's trail (slot 5).
    int airSpinTrailUpdates = 0;
    CSFX_FireTailParticle* fireTail = nullptr;
    CSFX_ButterflyParticle* butterfly = nullptr;

    // Effects carried by the hero
    /// The dizzy stars' scene under the scene root, hidden, at the hero,
    /// its clip 0 ready without loop.
    void LoadDizzy();
    /// While the stars show they sit 360 above the hero and replay their clip.
    void UpdateDizzyStars();
    /// The burning tail's particles, owned by the game.
    void LoadFireTail();
    /// The flying stage's butterflies, started far out of sight.
    void LoadButterfly();
    /// The butterflies stay 50 above the flying hero.
    void FollowButterfly();
    /// Stops the burning tail where it burns.
    void StopFireTail();
    /// The shadows at the feet: the planar one on the ground's plane, the
    /// blob turned onto the slope and shrunk with the height of a jump; both
    /// hidden on a balance passage.
    void PlaceShadows();

    // Flight and capture
    /// The flying stage's per-frame move along the camera route; returns 1.
    int MoveHero_Fly();
    /// Locks on the nearest attackable actor shown within 300 pixels of a
    /// point 40 pixels above the hero on screen, and times the lock.
    void CheckTargetInFly();
    /// Chained by the shackle witch: bound, struggling, breaking free.
    void ProcessState_BeBound();
    /// Swinging the shackle witch around by her chain.
    void ProcessState_Whirl();
    /// The unit direction of the flight: toward the point 4000 units ahead
    /// along the camera route, or the camera's view heading past its end.
    zoz::core::vector3df GetFlyDirection();
    /// The screen point of a world point seen by the active camera.
    virtual zoz::core::position2di GetScreenPoint(const zoz::core::vector3df& point);
    /// While the gift ring runs, keeps it just below the body's centre.
    void FollowGiftCircle();
    /// The carried-key effect's scene, hidden under the scene's root.
    void LoadKeyEffect();
    /// The flying stage's broom at the model's seat and the boost's wind behind it.
    void SetUpFlightProps();
    /// The eight apples the flying hero throws in turn.
    void CreateFlyApples();

    /// The animation table, ids 0 to 225; an entry without animator is not loaded.
    _Actor_Animator animations[ANIMATION_COUNT];

    // Names the pad, the HUD and the debug overlay read.
    int& m_nState = state;
    int& m_nHP = m_nLife;
    int& m_nFlyMode = inFlyStage;
    int& m_nRunStartCounter = runFrames;
    int& m_nBalance = balanceValue;
    // Names the effects read: the kind of ground under the hero (3 water,
    // 4 the slide that splashes the screen) and its movement, which they
    // may normalise in place.
    int& m_nGroundType = groundKind;
    zoz::core::vector3df& m_vMoveDirection = moveVector;
    /// Once the iris has closed with no stage change pending, the hero dies
    /// and respawns at its checkpoint.
    bool m_bRespawnOnBlack = false;
    /// 1 for the ridden companion and the cart.
    int m_nVariant = 0;
    // HUD, pad and balance
    /// The balance gauge shows in this mode as in Balance; no state of the
    /// hero turns it on.
    int flyBalanceMode = 0;
    /// The balance gauge: drawn while enabled and not suppressed; the request
    /// plays the gauge's zoom-in once, the HUD clearing it at its end. The
    /// bridge's Balance entry enables the gauge and asks for the zoom-in.
    bool cursorEnabled = false;
    bool cursorSuppressed = false;
    bool cursorAnimRequest = false;
    /// The bridge's wobble: frames per wobble, 20 to 60 (doubled at 30 ms
    /// frames), and its two counters, drawn and reset by the Balance entry.
    int wobblePeriod = 0;
    int swayCounter[2] = {0, 0};

protected:
    /// The background's move and ground query: the collision world's
    /// collide-and-slide with climb factor 1.5 and drop factor 2.0, and the
    /// highest surface under (x, z) below top. Without a world nothing moves
    /// and nothing is hit.
    int MoveWithSpeed(zoz::core::vector3df& position, const zoz::core::vector3df& speed, int flag,
                      _TavrixIntersect_Info* info, int* kind, zoz::core::vector3df* normal);
    bool GetHeightWithActor(float x, float z, float top, float* height, _TavrixIntersect_Info* info);
    /// Takes the ground of a height query: the actor whose body was hit (none
    /// for the stage's meshes), the point and the normal.
    void TakeGround(const _TavrixIntersect_Info& info);
    /// Enters Roar and, when it was accepted, arms the blast and (runNow)
    /// runs the roar's first frame at once.
    void StartRoar(bool runNow);
    /// Leaves the ground into the fall of a jump from height y.
    void StartFall(float y);
    /// Shows the interaction hint while something can be worked (and notes
    /// the first mirror met), hides it otherwise.
    void ShowInteractHint();
    /// Takes hold of a climbing wall that the move touched (touched is the
    /// owner of the body the move hit, or null).
    void CheckClimbWall(CActorBase* touched);
    /// Turns a by at most step toward b, in 16 bits.
    static int TurnToward(int a, int b, int step);
    /// The camera's route heading followed by at most 1000 units.
    void FollowCameraRoute();
    /// What entering each state sets up; the old state is still current.
    virtual void EnterStateActions(int newState, int param1, int param2);
    void EnterHit();
    void EnterJump(int kind, int bounce);
    void EnterHurtHip(int kind, int damageDealt);
    /// The entries of the states that deal with an object of the stage;
    /// false for a state that is none of them.
    bool EnterInteractionState(int newState, int param1, int param2);
    void EnterBalance();
    void EnterWeaponAttack(int throwSpeed);
    void EnterPush(int param1, int param2);
    void EnterHoldMirror(int param1);
    void EnterThrash(int param1, int param2);
    /// Set by an entry that handed over to another state: SetState stops there.
    bool enterHandedOver = false;
    /// Turns the yaw toward target by at most 4000; moveHeading follows.
    void TurnTowardObject(int target);
    /// Walks toward standPoint facing actionDir; on arrival re-enters the
    /// state with param1 1 (snap: exactly onto the point first).
    void WalkToStandPoint(bool snap);
    /// Lets go of the chest and runs.
    void GiveUpChest();
    /// The body comes down to the feet unless the old state drives its height.
    void BodyToGround();
    void HideDizzy();
    /// The dragon chase's rope: its anchors from the record's way point and its link, and its length.
    void SetUpRope();
    /// The heading of the held direction keys relative to the camera, or -1.
    int PadHeading();
    /// The stick's heading relative to the camera.
    int StickHeading(float angle);
    /// Starts the next punch of the combo.
    void StartPunch();
    /// A direction key or the stick is held.
    bool IsDirectionHeld();
    /// The gravity and height scales of a jump frame.
    float JumpGravityScale();
    float JumpHeightScale();
    /// The push onto a jumpable actor ahead, then no speed; without one
    /// the speed stays.
    void PushTowardAhead();
    /// Speeds toward the air speed by the rule of the fall.
    void AccelerateInAir();
    /// Landing on an active enemy: the stomp (with its sound when asked) and
    /// a bounce. False when there is nothing to stomp.
    bool Stomp(int kind, bool withSound = true);
    /// The hip attack's attack on the actors its box touches; true when something was hurt.
    bool HipAttackHit();
    /// The spin's hit on the actors its box touches, with its sound; true on a hit.
    bool SpinHit(int sound);
    /// Ends the spin's trails before a change of phase, animation or state.
    void CloseSpin();
    /// Steering shared by the spin's phases.
    void SteerSpin();
    /// An attack press during a hit-stop orders the finishing spin.
    void OrderFinishingSpin();
    /// Dust of a landing from a fall, within height of the ground.
    void FallDust(float height, bool anyAttack);
    /// True in the frame-rate mode of 30 ms frames.
    bool IsFastFrameMode() const;
    /// The invulnerability after a hit or a respawn: about one second.
    int InvulnerableFrameCount() const;
    /// Ends the right-hand or the left-hand trail.
    void EndTrail(bool right);
    /// The combo's body; again runs it once more for the next punch.
    void ProcessHit(bool again);
    /// The third punch may follow: the punch just thrown (the second) hit
    /// and its hit-stop still runs. The first punch's hit-stop can outlast
    /// the start of the second, so the count alone does not tell.
    bool CanChainThirdPunch() const;
    /// The speed a punch adds to close in on its target: a share of the
    /// distance left beyond the punch's own speed, at most the approach cap,
    /// and nothing for a target that is not in front of the hero.
    float ApproachSpeed(float ownSpeed, float ts) const;
    /// The attack of the current state with the attack box's centre.
    void FillHeroAttack(ATTACK_PARAM& attack, const zoz::core::aabbox3df& box);
};
