#pragma once

// The base of the brain-driven enemies: an owned brain that picks the state
// each frame, a signed speed along the facing moved through the stage
// collision, the reaction to hits with life taken from property 0, the death
// sequence (knock-back or flight, fall, smoke, blinking, removal), the awards
// dropped on death, the defeat counts, a ground shadow, a hurt box, a clip by
// distance to the hero and a spawner of projectiles.

#include "CActorBase.h"

#include <functional>

class CActorsManager;
class CGame;
class CSfxTrailSceneNode;
class CEnemyAI;
class IActor_AI;
struct IAIStateData;
class CSpecialFXManager;
class CTavrixPhysics;

/// What an enemy is doing; the classes add values of their own.
enum ENEMY_STATE {
    ENEMY_STATE_ASLEEP = 0,
    ENEMY_STATE_IDLE = 1,
    ENEMY_STATE_WAIT_ANIM = 2,
    ENEMY_STATE_WALK = 3,
    ENEMY_STATE_RUN = 4,
    ENEMY_STATE_ATTACK = 5,
    ENEMY_STATE_CHARGE = 6,
    ENEMY_STATE_TURN_HOME = 7,
    ENEMY_STATE_WALK_HOME = 8,
    ENEMY_STATE_DIZZY = 9,
    ENEMY_STATE_TURN = 10,
    ENEMY_STATE_SCARED = 11,
    ENEMY_STATE_HURT = 12,
    ENEMY_STATE_DIE = 13,
    ENEMY_STATE_SCARE_DIE = 14,
    ENEMY_STATE_PRE_DIE = 15,
    ENEMY_STATE_DIE_FALL = 16,
    ENEMY_STATE_CHARGE_END = 17,
    ENEMY_STATE_GUARD_BROKEN = 18,
    ENEMY_STATE_DISAPPEAR = 19,
    ENEMY_STATE_CHARGE_UP = 20,
    ENEMY_STATE_AIM = 21,
    ENEMY_STATE_AFTER_SCARE = 23,
    ENEMY_STATE_TAKE_OFF = 24,
    ENEMY_STATE_LANDING = 25,
    ENEMY_STATE_RUN_TO = 26,
    ENEMY_STATE_DESCENT = 28,
    ENEMY_STATE_DESCENT_LAND = 29,
};

/// The brain kinds of CEnemyAI::CreateEnemyAI.
enum ENEMY_AI_TYPE {
    ENEMY_AI_NORMAL = 1,
    ENEMY_AI_STRONG = 2,
    ENEMY_AI_RANGE = 3,
    ENEMY_AI_STRONG_BOSS = 4,
    ENEMY_AI_RUN_TO = 5,
    ENEMY_AI_JUMP = 6,
    ENEMY_AI_PRE_ATTACK = 7,
};

class CActor_Enemy : public CActorBase {
public:
    CActor_Enemy();
    ~CActor_Enemy() override;

    // CActorBase
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    void METHOD_ACTIVATE(int) override {}
    zoz::core::aabbox3df* GetAttackBox() override { return nullptr; }
    /// The body box (-100, 0, -40)-(100, 400, 40) turned with the facing,
    /// at least 100 wide on x and z, at the position.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Never while dying; while hurt also not for the first 150 ms, except
    /// for attacker kind 1.
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    void RemoveSceneNode() override;
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    bool IsEnemy() override { return true; }
    /// Takes the damage from property 0: hurt while life remains, else the
    /// death the hit's kind picks and the awards; true only when hurt.
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    void InitForTemp() override;
    void SetCinematicState(int) override {}

    // Own operations.
    virtual void AddAwardBouns();
    virtual void AddAttackEffect();
    virtual void AddDieSmokeEffect();
    virtual void SetEnemyState(int state, int arg) { (void)state, (void)arg; }
    virtual void SetEnemyAI(int type);
    virtual void RemoveCurAI();
    /// The attack variant that would hit target now; -1 for none.
    virtual int CheckAttackTo(CActorBase* target)
    {
        (void)target;
        return -1;
    }
    /// Turns towards m_nTargetRotY by at most step; returns the signed
    /// difference before the turn.
    virtual int StickRotationAngleToTarget(int step);
    virtual void UpdateShadowInDie();
    /// Advances the straight-line flight; true once it reached its end.
    virtual bool UpdatePos();
    virtual void MoveEnemy();
    virtual CActorBase* CreateCaster(int tempId, void* param);
    virtual void DefeatDie();
    virtual void ScareDie();
    virtual void FaceToHero();
    virtual void TargetToHero();
    virtual void RotateToAim(const zoz::core::vector3df& point);
    virtual void InitForCreate(zoz::core::vector3df position);
    virtual void Init() {}
    virtual void InitEx() {}
    /// True when the last move crossed dest or the enemy stands within
    /// radius of it (x and z).
    virtual bool CheckEnemyOverDest(zoz::core::vector3df dest, int radius);
    virtual bool IsInFrontOfHero() { return false; }
    virtual void SetParam(zoz::core::vector3df start, zoz::core::vector3df end, float speed);
    /// Hidden beyond 30000 from the hero, shown within.
    virtual void UpdateForCameraClip();

    bool IsLiving() const;
    /// Loads "Actors/shadow.bdae" as a child of the actor's node.
    void LoadShadow();

    /// The stage's actors manager, collision world and effects manager, or null.
    CActorsManager* GetActorsManager() const;
    CTavrixPhysics* GetCollisionWorld() const;
    CSpecialFXManager* GetSFXManager() const;
    /// The stage's hero, or null.
    CActorBase* GetHeroActor() const;
    /// A property through the bounds-checked accessor (0 outside the array).
    int Property(int index) { return PROPERTY_GET(index); }

    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    int m_nEnemyState = 0;
    int m_nPrevEnemyState = 0;
    CEnemyAI* m_pEnemyAI = nullptr;
    /// Held (one reference) until the enemy is destroyed.
    zoz::scene::ISceneNodeAnimator* m_pAnimator = nullptr;
    zoz::core::aabbox3df m_BeAttackBox;
    zoz::core::aabbox3df m_AttackBox;
    /// Signed world units per 15 Hz frame along the facing.
    int m_nSpeed = 0;
    zoz::core::vector3df m_vHomePos;
    int m_nHomeRotY = 0;
    zoz::core::vector3df m_vVelocity;
    zoz::core::vector3df m_vGroundNormal;
    float m_fChaseRadius = 0.0f;
    float m_fHomeRadiusSq = 0.0f;
    int m_nTargetRotY = 0;
    int m_nPatrolPhase = 0;
    float m_fFlyHeight = 0.0f;
    float m_fFlyMaxSpeed = 0.0f;
    float m_fFlyMaxHeight = 0.0f;
    float m_fFlySpeed = 0.0f;
    float m_fGroundHeight = 0.0f;
    bool m_bClipWhenDead = false;
    CActorBase* m_pTarget = nullptr;
    float m_fHurtTime = 0.0f;
    bool m_bDieCollide = false;
    bool m_bNoDieSmoke = false;
    bool m_bDieSmokeDone = false;
    bool m_bCountDefeat = false;
    float m_fHomeDistSq = 0.0f;
    float m_fWalkedDistSq = 0.0f;
    zoz::core::vector3df m_vWalkFrom;
    int m_nDescentHeight = 0;
    int m_nDescentEndHeight = 0;
    zoz::core::vector3df m_vParamStart, m_vParamEnd, m_vParamPos, m_vParamStep;
    float m_fParamSpeed = 0.0f;
    float m_fParamLength = 0.0f;
    float m_fParamTravelled = 0.0f;
    /// The death flight's trail, taken from the effects manager; null otherwise.
    CSfxTrailSceneNode* m_pDieTrail = nullptr;
    bool m_bDieTrailOn = false;

protected:
    /// Registers a collision cylinder (a, b, c) at the position, category
    /// byte 0x43, owned by the enemy, when there is none.
    void RegisterBody(float a, float b, float c);
    /// Unregisters and deletes the collision body, if any.
    void UnregisterBody();
    /// Loads model as the enemy's hidden node under the scene root, once,
    /// driven by an animator built from animation (which also sets the
    /// timeline); nothing without a scene manager or a model.
    void LoadAnimatedModel(const char* model, const char* animation);
    /// Loads model as the enemy's hidden node under the scene root, once,
    /// keeping a reference of the enemy's own to the scene's first animator
    /// and its timeline; true when the model was loaded by this call.
    bool LoadModelWithFirstAnimator(const char* model);
    /// Takes a trail from the effects manager, textured with texture (none
    /// without a video driver), and starts it as a flying-death trail; null
    /// when there is no trail to take.
    CSfxTrailSceneNode* StartDieFlyingTrail(const char* texture);
    /// Adds the flying-death trail's next point: 100 above the flight height
    /// at the enemy's x and z, its normal across the camera's view.
    void AddDieTrailPoint(CSfxTrailSceneNode* trail);
    /// Starts the death flight's trail, textured with texture, as
    /// m_pDieTrail (and m_bDieTrailOn) when there is a trail to take.
    void StartDieTrail(const char* texture);
    /// Lets the death flight's trail fade out and lets it go.
    void StopDieTrail();
    /// Little-endian save record of the villager family: life, active flag
    /// and a point (20 bytes).
    static void WriteRecord(unsigned char* out, int life, int active, const zoz::core::vector3df& point);
    static void ReadRecord(const unsigned char* in, int& life, int& active, zoz::core::vector3df& point);
    enum { RECORD_SIZE = 20 };
    /// Saves that record: reports its size and, given a buffer, takes the
    /// life from property 0 into life and writes life, active and point.
    void SaveLifeRecord(void* buffer, int* size, int& life, int active, const zoz::core::vector3df& point);
    /// Reports the record's size; without a buffer false, else reads life,
    /// active and point from it and returns true.
    static bool LoadLifeRecord(const void* buffer, int* size, int& life, int& active, zoz::core::vector3df& point);
    /// Leaves an enemy that was dead in the loaded record dead: life 0,
    /// hidden and inactive.
    void LoadAsDead();
    /// LoadLifeRecord, then an enemy the record holds dead (life below 1) is
    /// left dead and one alive is revived with that life. True when revived.
    bool LoadLifeRecordAndRevive(const void* buffer, int* size, int& life, int& active, zoz::core::vector3df& point);
    /// Puts the enemy (and its previous position) at a loaded point; a point
    /// that is no number leaves it where it stands.
    void PlaceAtLoadedPoint(const zoz::core::vector3df& point);
    /// Brings an enemy back to life with a loaded record's life: sets it and
    /// clears what a death left (flight speed, smoke shown, clip and
    /// collision while dying), so that its next death starts as its first did.
    void Revive(int life);
    /// Takes damage from the life in property 0 (it comes from the level
    /// file, so the subtraction does not overflow); true while life remains,
    /// else the life is left at 0.
    bool TakeLife(int damage);
    /// Starts the brain dieAI (when there is one) on a blinking fling of the
    /// enemy from start along direction for distance, its lead-in clip first
    /// when leadIn.
    void StartFling(IActor_AI* dieAI, const zoz::core::vector3df& start, const zoz::core::vector3df& direction,
                    int distance, bool leadIn);
    /// The step after the move of the enemies with a body of their own: the
    /// shadow follows the death flight while flying, and the collision body
    /// (when there is one) moves to the position.
    void FollowWithShadowAndBody(bool flying);
    /// Starts a patrol tactic from the position about center within radius,
    /// in startMode, with the enemy's facing, walking 50 and turning 5 a
    /// frame, watching for the hero within 15000 when summoned and 1500
    /// otherwise; nothing without the tactic.
    void StartPatrolTactic(IActor_AI* patrol, const zoz::core::vector3df& center, int radius, int startMode,
                           bool summoned);
    /// The start of a flight to death: after a plain blow (arg 0) the enemy
    /// faces the hero, backs off at 10 and collides as it flies; its
    /// collision body goes.
    void BeginDeathFlight(int arg);
    /// Dying, dead or falling with a flight speed: the body flies off.
    bool InDeathFlight() const;
    /// The step after the move of the enemies drawn at their flight height:
    /// while `flying` the node stands at that height over the position, and
    /// the collision body (when there is one) moves to the position.
    void FollowWithFlightAndBody(bool flying);
    /// The blow the enemy would strike target with, for CheckAttackTo: it
    /// turns to the hero when he is within 400; the first of its reach boxes
    /// (reach(i, facing) for i below count, with the facing it had before)
    /// that overlaps the target's body picks the blow: 0 for one of the
    /// first `nearCount`, else 0 or 1 at random. -1, the facing kept, when
    /// none reaches or the target has no body.
    int BlowInReach(CActorBase* target, int count, int nearCount,
                    const std::function<zoz::core::aabbox3df(int i, int facing)>& reach);
    /// The frame the enemy's clip stands at (30 a second, rounded) when it
    /// has a clip and that frame lies in [first, first + count); false else.
    bool ClipFrameWithin(int first, int count, int& frame) const;
    /// Updates a brain (when there is one) by the frame's whole milliseconds
    /// and reads its state; an empty state without one.
    IAIStateData StepBrain(IActor_AI* ai);
    /// Reads a clip request of a class that maps its brain's requests to its
    /// own clips: in a cinematic the id is the model's own clip and is played
    /// as it stands; outside one an id from 1000 is the brain's, split into
    /// its tactic kind and state (true), and a lower id is dropped.
    bool TakeBrainClipRequest(int id, bool loop, int& kind, int& state);
    /// The clip a table gives a state; -1 for a state outside the table.
    template <int N> static int ClipOfState(const int (&clips)[N], int state)
    {
        return state >= 0 && state < N ? clips[state] : -1;
    }
    /// Turns the local box about y with the node's half-turned facing, puts
    /// each axis's bounds in order and moves it to the position.
    zoz::core::aabbox3df TurnedBox(const zoz::core::aabbox3df& local) const;
};

/// Counts a defeated enemy on `stage` of `game`: the defeats' achievement,
/// the stage's defeated enemies (the last of those placed completes the
/// stage's mission) and its results record's first counter, which holds the
/// enemies defeated.
void CountEnemyDefeat(CGame* game, int stage);
