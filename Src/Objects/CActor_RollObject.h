#pragma once

// A rolling hazard that runs down a chain of way points smoothed by a
// spline: a burning carriage, a boulder or a spiked log. It hurts (the
// carriage kills) the hero and smashes the breakables in its way; at the end
// of its path it either stops there as an obstacle or sinks out of sight and
// starts over. Placed in a level, it waits until a script starts it; thrown
// by the roller emitter, it rolls at once and retires after its last pass.

#include "CActorBase.h"
#include "CVectorHelper.h"

class CActor_Emitter;
class CSfxBaleFireParticle;
class ISfxParticle;

class CActor_RollObject : public CActorBase {
public:
    enum { TYPE_CARRIAGE = 27, TYPE_BOULDER = 33, TYPE_LOG = 34 };
    enum ROLL_OBJECT_STATE { ROLL_OBJECT_STATE_ROLLING = 0, ROLL_OBJECT_STATE_STOPPED = 2 };
    enum { MAX_PATH_POINTS = 64, FIRE_COUNT = 4, SAVE_SIZE = 20 };
    /// Where the roller came from: thrown by an emitter or placed in the level.
    enum { PLACED_AT_RUN_TIME = 0, PLACED_IN_LEVEL = 1 };

    /// The direction the carriage's fires burn in.
    static const zoz::core::vector3df FIRE_UP_SPEED;

    CActor_RollObject();
    ~CActor_RollObject() override;

    /// A placed roller: its path from the record's way point, stopped and
    /// inactive until a script starts it.
    void Initialize() override;
    void InitForTemp() override;
    /// The emitter's start: the path, the start point and rolling at once
    /// (the arguments are not used).
    void InitForCreate(float, float, float, int);
    void SetType(int kind) { m_nRollKind = kind; }
    void SetDamageValue(int damage) { m_nDamage = damage; }

    /// 0 stops at the next pass of the path's end, 1 starts rolling, 4
    /// starts over stopped (Reinit); 2, 3 and others do nothing. No event script runs.
    void METHOD_ACTIVATE(int p) override;
    /// Method 8 is METHOD_ACTIVATE with the first parameter.
    void ExecuteMethod(int method, int count, int* params) override;
    /// Effect 0 of a cinematic: takes (on) or lets go of (off) the roll smoke.
    void SetEffect(int id, bool on) override;
    /// A log stops its roll sound when switched off; a roller thrown at run
    /// time gives up its collision body as it ends.
    void SetActive(bool on) override;
    /// The carriage's deadly zone around its position; null for the other kinds.
    zoz::core::aabbox3df* GetAttackBox() override;
    /// 20 bytes for the carriage (stopped at the end, position); none for the others.
    void Save(void* buffer, int* size) override;
    /// A carriage saved stopped stands stopped where it was. A record whose
    /// stopped carriage has a position that is no finite number is refused (*size -1).
    void Load(void* buffer, int* size) override;
    void Render() override {}
    void Update() override;
    /// The step along the path, the facing and the attack test while moving.
    void UpdateRotateAndPosition() override;
    void UpdateCinematic() override;

    /// 0 rolling, 2 stopped; p 1 enters 2 without the crash sound.
    void SetState(int state, int p);
    /// Stops, goes back to its start point and leaves its emitter (4 of METHOD_ACTIVATE).
    void Reinit();
    /// Reads the path from the way point id (Algorithms of the path).
    void LoadWayPoint();
    /// Always shown: the distance to the hero; the carriage keeps its obstacle
    /// body in place and shows its fires.
    void UpdateForCameraClip();
    void UpdatePosition();
    void UpdateAttack();
    void UpdateForSound();

    /// No way point to roll along: the roller has nothing to do.
    bool HasPath() const { return m_nLastIndex >= 0; }
    /// The direction of the segment that ended at the current point, or the
    /// current segment's own (backwards) on the first one.
    zoz::core::vector3df BackDirection() const;
    /// Whether the roller's test of its kind reaches target.
    bool Reaches(CActorBase* target);

    CActor_Emitter* m_pEmitter = nullptr;
    int m_nRollKind = 0;
    int m_nDamage = 0;
    int m_nWayPointId = 0;
    int m_nState = ROLL_OBJECT_STATE_ROLLING;
    int m_nPlacement = PLACED_AT_RUN_TIME;

    zoz::core::vector3df m_vPath[MAX_PATH_POINTS];
    /// Per point: a speed bonus for the segment it starts and a bump marker; -1 when absent.
    int m_nSpeedBonus[MAX_PATH_POINTS];
    int m_nBump[MAX_PATH_POINTS];
    int m_nCurrentIndex = 0;
    /// The number of path points less one; -1 without a path.
    int m_nLastIndex = -1;
    int m_nStartIndex = 0;
    int m_nEndIndex = -1;
    RNS m_Spline;

    zoz::core::vector3df m_vPositionBeforeStep;
    float m_fSpeed = 0.0f;
    zoz::core::vector3df m_vSegmentDirection;
    int m_nSinkCounter = 0;
    int m_nLoopCounter = 0;

    bool m_bRolling = false;
    bool m_bMoving = false;
    bool m_bStopRequested = false;
    bool m_bStoppedAtEnd = false;
    bool m_bLogSoundEnabled = false;
    bool m_bLogSoundPlaying = false;
    /// The carriage holds one share of the rolling loop, which every roller
    /// and burning barrel playing it shares: the loop stops with the last share.
    bool m_bRollLoopHeld = false;

    zoz::core::aabbox3df m_AttackBox;
    /// Borrowed from the effects manager.
    ISfxParticle* m_pRollSmoke = nullptr;
    /// Owned; loaded and shown for the carriage only.
    CSfxBaleFireParticle* m_pFires[FIRE_COUNT] = {};
    /// The carriage's ground shadow, under the scene root.
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;

private:
    void InitForAllType();
    /// Faces the record's direction point from where it stands.
    void InitPositionAndRotation();
    /// Start point, position, speed and direction once the path is read.
    void PlaceAtStart();
    void EndOfPath();
    /// Current index, position and step start back at the start point.
    void BackToStart();
    /// Rolling, moving and stop request cleared, inactive, out of its emitter.
    void LeavePath();
    /// The held roll smoke stops and goes back to the effects manager; the
    /// pool's smoke that another roller holds too is only let go.
    void StopRollSmoke();
    /// Takes a share of the rolling loop, starting it, unless it holds one.
    void StartRollLoop();
    /// Gives back its share of the rolling loop, if it holds one.
    void StopRollLoop();
    /// Gives back its share of the log's rolling loop, if it holds one.
    void StopLogLoop();
    /// Whether another roller of the stage holds the same smoke.
    bool SmokeHeldByAnother() const;
    void ParkFires();
    void ShowFires();
    void MoveFires();
    void UpdateShadow();
    void FollowSmoke();
    void MakeObstacle();
    bool IsCarriage() const { return m_nType == TYPE_CARRIAGE; }
    bool IsLog() const { return m_nType == TYPE_LOG; }
};
