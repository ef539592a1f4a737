#pragma once

// The cart hero (type 174): the player of the cart races. The cart rolls
// by itself along the camera route at a cruising speed with three riders
// aboard; tilting the device moves it sideways (the lean keys only hold it
// in a lean), it jumps, slides, gets boosts from level scripts and floats
// up for a while when the wind weapon hits it. It keeps the hero's fields,
// input masks, state numbers and damage rules and replaces the states, the
// movement and the model's placement.

#include "CActor_Hero.h"

class IActor_AI;

class CActor_HeroCart : public CActor_Hero {
public:
    static const int RIDER_COUNT = 3;
    /// A boost lasts this long, in milliseconds of frame time.
    static const int BOOST_TIME = 3000;
    static const int CRUISE_SPEED = 180;
    static const int BOOST_CRUISE_SPEED = 320;
    /// The temporary actor id of the wind projectile that makes the cart float.
    static const int WIND_PROJECTILE_ID = 9983;

    CActor_HeroCart();
    ~CActor_HeroCart() override;

    void METHOD_ACTIVATE(int) override {}
    void ExecuteMethod(int method, int count, int* params) override;
    zoz::core::aabbox3df* GetBeAttackBox() override;
    void SetUpActor() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// The cart's clips all live in its one model.
    void SetCurrentAnimation(int id, bool loop) override;
    bool BeAttacked(ATTACK_PARAM* param) override;
    void Initialize() override;
    bool IsHero() override { return true; }
    void METHOD_SETACCELERATE(int on) override;
    void METHOD_SETHP(int hp) override;
    void ProcessState_Die() override;
    void ProcessState_Jump() override;
    void ProcessState_Run() override;
    void ProcessState_Wait() override;
    void ProcessState_Hurt() override;
    void SetState(int newState, int param1 = 0, int param2 = 0) override;

    void UpdateState();
    int MoveHero();
    void InitShadow();
    void AddSmokeEffect();
    /// Moves the model by the float of a wind hit.
    void UpdateFolatEffect();
    /// The same clip on the three riders.
    void SetCurrentAnimation_Part(int clip, bool loop);
    void ProcessState_PreWait();
    void ProcessState_ExcurLeft();
    void ProcessState_ExcurRight();
    void ProcessState_Slide();
    /// The respawn after a death's fade; keepLife keeps hit points and lives.
    void Die(int keepLife, int showLifeHint) override;

    struct Rider {
        zoz::scene::ISceneNode* node = nullptr;
        zoz::scene::ITimelineController* controller = nullptr;
    };

    int slideStarted = 0;
    int slideFrames = 0;
    int slidePhase = 0;
    /// Sideways speed per 15 Hz frame, negative to the left.
    int steerValue = 0;
    /// Forward speed before the time scale.
    float cruiseSpeed = 0.0f;
    /// Extra yaw of the model in radians, -0.6 to 0.6.
    float leanYaw = 0.0f;
    float leanTarget = 0.0f;
    float lean = 0.0f;
    Rider riders[RIDER_COUNT];
    int riderClip = 0;
    int startSequenceDone = 0;
    IActor_AI* floatMove = nullptr;
    zoz::core::vector3df floatOffset;
    zoz::core::vector3df floatBase;
    /// Floats in progress, 0 to 2.
    int floatCount = 0;

private:
    bool FastFrames() const;
    /// inputHeading turns toward the camera's route heading by at most 1500.
    void FollowRoute();
    /// Turns toward the camera's view heading.
    void FaceView();
    /// The boost's rise and fall of the cruising speed.
    void UpdateBoost();
    /// The lean and sideways speed of a tilt to one side (sign -1 left, 1 right).
    void TiltSteer(int sign);
    /// The sinking of the body onto the ground after a hit or death.
    void SinkToGround();
    void Land(bool bounce, int sound);
    void EnterJump(int kind, int bounce);
    /// A move through the collision world, retried forward only when blocked sideways.
    void MoveRetrying(zoz::core::vector3df& position, const zoz::core::vector3df& forward, int kind);
};
