#pragma once

// The dragon boss of the arena (type 198): a winged dragon that hovers over
// its home point and throws lava balls or sweeps a laser along the arena's
// route, and on the ground walks, runs, flies and dives around that closed
// route of way points, swinging at the hero, spitting volleys and rings of
// lava balls. The fight runs in phases (air, ground, air, ground, second
// ground, the finish on its two hands) that end in level scripts. Hits
// reach it on its hands, its toes and its body; the arena's pillars stop
// its lava balls and its laser.

#include "CActorBase.h"
#include "SMaterial.h"

#include <vector>

class CActor_DragonPillar;
class CActor_Hero;
class CActor_Weapon;
class CActor_WeaponDragonFireBall;
class CGameObject_WayPoint;
class CSFX_FireTailParticle;
class CTavrixPhysicsGeom;

class CBoss_Dragon : public CActorBase {
public:
    enum BOSS_DRAGON_STATE {
        STATE_GROUND_WAIT = 0,
        STATE_GROUND_RUN = 1,
        STATE_GROUND_TURN = 2,
        STATE_GROUND_FIRE = 3,
        STATE_GROUND_FIRE_SWEEP = 4,
        STATE_GROUND_FIRE_SPRAY = 5,
        STATE_GROUND_HURT = 6,
        STATE_GROUND_ATTACK = 7,
        STATE_GROUND_FLY_AWAY = 8,
        STATE_GROUND_HIP_ATTACK = 9,
        STATE_GROUND_AIR_DIVE = 10,
        STATE_GROUND_IDLE = 11,
        STATE_FLY_LASER = 12,
        STATE_FLY_FIRE = 13,
        STATE_FLY_TURN = 14,
        STATE_FLY_WAIT = 15,
        STATE_FLY_HURT = 16,
    };
    enum PHASE { PHASE_AIR = 0, PHASE_GROUND = 1, PHASE_GROUND_2 = 2, PHASE_FINISH = 3, PHASE_BEATEN = 4 };
    enum { ANIMATION_COUNT = 42, BALL_COUNT = 12, PATCH_COUNT = 12, PART_COUNT = 4, ATTACK_ROWS = 33 };
    /// The most way points the route takes; a longer chain is cut there.
    enum { MAX_ROUTE_NODES = 256 };
    enum { RECORD_SIZE = 16, HERO_TYPE = 193, PILLAR_TYPE = 233, STONE_TYPE = 200 };
    enum BONE { BONE_L_HAND, BONE_R_HAND, BONE_L_TOE, BONE_R_TOE, BONE_SPINE, BONE_HEAD, BONE_COUNT };

    /// A way point of the arena's route, linked both ways into a circle.
    struct SRouteNode {
        CGameObject_WayPoint* wayPoint = nullptr;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        int index = 0;
        SRouteNode* next = nullptr;
        SRouteNode* prev = nullptr;
        zoz::core::vector3df position() const { return zoz::core::vector3df(x, y, z); }
    };
    /// A patch of ground the laser left burning.
    struct SBurningPatch {
        CSFX_FireTailParticle* effect = nullptr;
        /// Milliseconds burnt, -1 while idle.
        int timer = -1;
        zoz::core::vector3df position;
        int active = 0;
    };
    /// Where a lava ball came down at the hero's level; it hurts while set.
    struct SLandingSpot {
        zoz::core::vector3df position;
        int flag = 0;
    };

    CBoss_Dragon();
    ~CBoss_Dragon() override;

    // CActorBase
    /// 16 bytes: 0 and the position.
    void Save(void* buffer, int* size) override;
    /// Restarts the fight at the saved position: the air phase on stage 20,
    /// the second ground phase elsewhere.
    void Load(void* buffer, int* size) override;
    /// 1 and 3 mark the pending hand of the finish as struck; once both are,
    /// any call counts the defeat; 10 starts the second ground phase.
    void METHOD_ACTIVATE(int n) override;
    /// The melee box of the current animation frame, or null between the frames that hurt.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// Until it is beaten: then no blow reaches it and the hero's blows
    /// no longer turn him towards it.
    bool IsAttackAble(ATTACKTER_TYPE) override { return m_nPhase != PHASE_BEATEN; }
    bool IsEnemy() override { return true; }
    void SetUpActor() override;
    /// Draws the laser beam while it sweeps.
    void Render() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Loads animation id on first use and plays it.
    void SetCurrentAnimation(int id, bool loop) override;
    void Initialize() override;

    // The body, the phases and the state machine.
    void SetState(int state, int arg = 0);
    void UpdateState();
    void ProcessState_GroundWait();
    void ProcessState_GroundRun();
    void ProcessState_GroundIdle();
    void ProcessState_GroundAttack();
    void ProcessState_GroundHipAttack();
    void ProcessState_GroundFlyAway();
    void ProcessState_GroundAirDive();
    void ProcessState_GroundHurt();
    void ProcessState_FlyHurt();
    /// The route nodes around the dragon and around the hero, and the
    /// shorter way round between them.
    void DecideApprochHeroRoute();
    /// Tests an attack box against the hands, the toes and the body: 0 no
    /// hit (also in the states that take none and once beaten), part + 1
    /// for a part, 5 for the body.
    int CheckBeAttached(zoz::core::aabbox3df* box, CActorBase* attacker, ATTACK_PARAM* attack);
    /// The hero's death: every ball, spot and patch out, the dragon back to waiting.
    void DisableAllFireAndLaser();
    /// A phase event: the balls, their landing spots and the burning
    /// patches out, and the level script of key 8 + n run.
    void OnDestroyed(int n);
    /// Every lava ball hidden and stopped, every landing spot and burning patch out.
    void PutOutFire();
    void UpdateYOffset();
    void UpdateGroundPosition();
    void LoadMultiAnimator(int id);
    void ReleaseAnimator();

    // The ranged attacks.
    void ProcessState_GroundFire();
    void ProcessState_GroundFireSpray();
    void ProcessState_FlyFire();
    void ProcessState_FlyLaser();
    void DrawLaser(zoz::core::vector3df end, zoz::core::vector3df head);
    /// Stops the lava balls at standing pillars and lands them at the hero's level.
    void UpdatePillar();
    /// Hurts the first standing pillar the ball is within 400 of; true then.
    bool CheckFireBallHitPillar(CActor_WeaponDragonFireBall* ball);
    /// Burning patches and landing spots under the hero's feet.
    void CheckHeroHurtFeet();

    /// The 16-bit heading from the dragon to a point.
    int HeadingTo(const zoz::core::vector3df& point) const;
    /// Turns the heading towards the target heading by rate × the frame factor.
    void Turn(int rate);
    /// The airborne attack countdown: 30 to 35 frames, doubled at 30 ms frames.
    void RearmAirAttack();
    bool IsFlyingState() const { return m_nState >= STATE_FLY_LASER && m_nState <= STATE_FLY_HURT; }
    /// The stage ground under x and z from 65535, seeded with the hero's
    /// height; false when there is none.
    bool GroundHeight(float* height) const;
    /// The world position of a bone, or the dragon's position without it.
    zoz::core::vector3df BonePosition(int bone) const;
    /// A node of the route nearest to the point, or null without a route.
    SRouteNode* NearestNode(const zoz::core::vector3df& point) const;

    _Actor_Animator m_Animations[ANIMATION_COUNT];
    // Ranged attacks.
    float m_fLaserOffset = 0.0f;
    float m_fLaserOffsetSpeed = 0.0f;
    int m_bLaserVisible = 0;
    zoz::core::vector3df m_vLaserEnd;
    SBurningPatch m_Patches[PATCH_COUNT];
    int m_nNextPatch = 0;
    int m_bLaserBlocked = 0;
    zoz::video::SMaterial m_LaserMaterial;
    zoz::core::vector3df m_vLaserPoint;
    zoz::core::vector3df m_vHeadPosition;
    SRouteNode* m_pLaserStart = nullptr;
    SRouteNode* m_pLaserEnd = nullptr;
    SRouteNode* m_pLaserCurrent = nullptr;
    int m_nBallsFired = 0;
    int m_nSweepDirection = 0;
    SLandingSpot m_Spots[BALL_COUNT];
    /// Owned.
    CActor_WeaponDragonFireBall* m_pBalls[BALL_COUNT] = {};
    std::vector<CActor_DragonPillar*> m_Pillars;
    // The route.
    SRouteNode* m_pRoute = nullptr;
    int m_nRouteCount = 0;
    SRouteNode* m_pDragonBehind = nullptr;
    SRouteNode* m_pDragonAhead = nullptr;
    SRouteNode* m_pHeroBehind = nullptr;
    SRouteNode* m_pHeroAhead = nullptr;
    /// 0 towards the previous nodes, 1 towards the next ones.
    int m_nWalkDirection = 0;
    SRouteNode* m_pCurNode = nullptr;
    SRouteNode* m_pNextNode = nullptr;
    int m_bWalkPending = 0;
    int m_bCameraSetUpDone = 0;
    zoz::scene::ISceneNode* m_pBones[BONE_COUNT] = {};
    /// Cylinders on the hands and toes; the body's is the base's.
    CTavrixPhysicsGeom* m_pPartBodies[PART_COUNT] = {};
    /// The stones the allied princess throws; owned by the actors manager.
    CActor_Weapon* m_pHandStones[2] = {};
    // The state machine.
    int m_nState = STATE_FLY_WAIT;
    int m_nPrevState = STATE_FLY_WAIT;
    int m_nStateFrames = 0;
    int m_nSubState = 0;
    int m_nAirAttackCountdown = 0;
    int m_nPrevBearing = 0;
    int m_nHeading = 0;
    int m_nTargetHeading = 0;
    zoz::core::vector3df m_vAirTarget;
    // The phases.
    int m_nPhase = PHASE_AIR;
    int m_nPhase1Ends = 0;
    zoz::core::vector3df m_vHome;
    int m_bHandDone[2] = {0, 0};
    /// 0 left, 1 right, -1 none.
    int m_nNextHand = -1;
    float m_fYOffset = 0.0f;
    float m_fYOffsetSpeed = 0.0f;
    zoz::core::vector3df m_vGroundPoint;
    int m_bGroundFound = 0;
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    unsigned char m_bLandingEffectDone = 0;
    int m_bSprayDone = 0;
    int m_nSprayCount = 0;
    CActor_Hero* m_pHero = nullptr;
    zoz::core::aabbox3df m_AttackBox;
    // Read by the camera and the dragon-chase hero; nothing in the fight sets them.
    /// 1 widens the camera's circle view.
    int m_nWideView = 0;
    int m_nRopeFlag[2] = {0, 0};
    zoz::scene::ISceneNode* m_pRopeNode[2] = {nullptr, nullptr};

private:
    void BuildRoute();
    void ReleaseRoute();
    void SetUpPhaseCamera(int mode);
    void UpdatePhases();
    void CountDefeat();
    void Rise(float amount);
    /// Puts the dragon on the ground below it, where there is one.
    void SnapToGround();
    /// Sub-states 0 and 1 of a flight: rise, then fly flat to m_vAirTarget. On arrival starts the
    /// landing (sub-state 2, animation 18) and returns true.
    bool RiseAndFlyToAirTarget();
    /// Drops by amount towards the ground; true on the update it touches it.
    bool DropToGround(float amount, float* ground);
    void Landed(bool shake);
    void MeleeHit(int damage);
    void PlaySound(int id, bool loop = false);
    void StopSound(int id);
    bool IsSoundPlaying(int id) const;
    /// The route node count steps from node along next (1) or previous (0) links.
    static SRouteNode* Step(SRouteNode* node, int direction, int steps);
    void FireBall(int index, const zoz::core::vector3df& target, const zoz::core::vector3df& start, int type);
    void LayBurningPatch(const zoz::core::vector3df& at, const zoz::core::vector3df& segmentDirection);
    void UpdateLaserNodes();
    /// The sweep is over: the recovery (sub-state 2, animation 33), the beam's sound off.
    void EndLaserSweep();
    bool IsHeroHurtableOnFeet() const;
};
