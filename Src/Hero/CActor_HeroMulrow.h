#pragma once

// The ridden companion (type 116): the hero of the running stages. It runs
// by itself along the camera route at a fixed speed; the player steers it
// sideways with the lean keys or the device's tilt, jumps (springs launch
// higher jumps), slides under obstacles and picks up speed-ups. It keeps
// the hero's fields, input masks and state numbers and replaces the
// states, the movement and the model's placement.

#include "CActor_Hero.h"

class CActor_HeroMulrow : public CActor_Hero {
public:
    /// Entries of the companion's own animation table: ids 0 to 31.
    static const int MULROW_ANIMATION_COUNT = 32;
    /// A speed-up lasts this long, in milliseconds of frame time.
    static const int SPEED_UP_TIME = 3500;
    /// Spring jumps further apart than this do not count as a row.
    static const int SPRING_ROW_TIME = 3000;

    CActor_HeroMulrow();
    ~CActor_HeroMulrow() override;

    float GetCurFrameUseTimeScaleFactor() const override;
    void METHOD_ACTIVATE(int) override {}
    void ExecuteMethod(int method, int count, int* params) override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    void SetCurrentAnimation(int id, bool loop) override;
    bool BeAttacked(ATTACK_PARAM* param) override;
    void Initialize() override;
    void EndCinematic() override;
    bool IsHero() override { return true; }
    void METHOD_SETHP(int hp) override;
    void ProcessState_Die() override;
    void ProcessState_Jump() override;
    void ProcessState_Run() override;
    void ProcessState_Wait() override;
    void ProcessState_Hurt() override;
    bool IsCurrentJumpLikeState() override { return state == HERO_STATE_JUMP; }
    void SetState(int newState, int param1 = 0, int param2 = 0) override;

    /// Runs the current state's body, then the common counters and the check for death.
    void UpdateState();
    /// The frame's move along the route and sideways, through the collision world.
    int MoveHero();
    void ProcessState_PreWait();
    void ProcessState_Slide();
    /// A speed-up pickup was touched: faster running for a while.
    void SpeedUp();
    /// The respawn after a death's fade; keepLife keeps hit points and lives.
    void Die(int keepLife, int showLifeHint) override;
    void AddSmokeEffect();
    /// Loads one animation on demand; a missing file leaves the entry empty.
    void LoadMultiAnimator(int id);
    /// Releases every loaded animation but the stand and returns to it.
    void ResetMultiAnimator();

    /// The device's accelerometer y reading as stored, turned with the screen.
    virtual float GetAccelerometerY();

    _Actor_Animator animTable[MULROW_ANIMATION_COUNT];
    int slideStarted = 0;
    int slideFrames = 0;
    /// 0 starting, 1 sliding (the pad shows its slide prompt), 2 ending.
    int slidePhase = 0;
    unsigned char slideEndRequested = 0;
    /// Sideways speed, -140 to 140, negative to the left.
    int steerValue = 0;
    int speedUpTime = 0;
    float tiltLean = 0.0f;
    float steerHoldTime = 0.0f;
    unsigned char springJump = 0;
    unsigned char fastTimeScale = 0;
    int springJumpCount = 0;
    unsigned lastSpringJumpTime = 0;
    unsigned char startSequenceDone = 0;
    int footstepStep = 0;
    /// When 1 the companion runs only while key 10 is held.
    int manualRunToggle = 0;
    zoz::scene::ISceneNode* lightNode = nullptr;
    zoz::scene::ITimelineController* lightController = nullptr;
    unsigned char firstUpdateDone = 0;

    /// The name the game pad reads.
    int& m_nSlidePhase = slidePhase;

private:
    /// True at 30 ms frames (AI frame-rate mode 1).
    bool FastFrames() const;
    float NormalRunSpeed() const;
    /// inputHeading turns toward the camera's route heading by at most 1500.
    void FollowRoute();
    /// Steering by the lean keys: at least 30 sideways, more the longer a key is held.
    void SteerByKeys();
    /// The tilt blended into the steering.
    void SteerByTilt();
    /// The idle breaks of the stand.
    void IdleAnimations();
    void EndSpeedUp();
    /// The stood-on enemy takes the stomp; the companion bounces.
    void LandOnGround();
    void EnterJump(int kind, int bounce);
    void ShowLight(bool on);
    void ShowWind(bool on);
    /// The airborne ground query: the ground under the body.
    void QueryGround(float top);
};
