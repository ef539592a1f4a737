#pragma once

// Two composite components that give level objects simple physics: a body
// that is thrown, bounces on the stage ground, slides down slopes and comes
// to rest; and a floating body that drifts, bobs on a wave and sinks and
// rises again when something lands on it.

#include "CActor_AIMoves.h"

class CGame;

class CActor_AIGravitySpringSystem : public IActor_AI {
public:
    enum State { STATE_SLIDING = 1, STATE_FLYING = 2, STATE_STOPPED = 3 };
    /// Units per millisecond squared.
    static constexpr float GRAVITY = 0.0098f;
    /// The body rests this high above the ground.
    static constexpr float REST_HEIGHT = 10.0f;

    struct InitParam : IAIInitParam {
        /// The stage background answers the ground queries.
        CGame* game = nullptr;
        zoz::core::vector3df start;
        /// Taken unnormalised.
        zoz::core::vector3df direction;
        float speed = 0.0f;
        /// Starts sliding on the ground instead of flying.
        unsigned char onGround = 0;
        zoz::core::vector3df normal{0.0f, 1.0f, 0.0f};
        /// Part of the speed lost in a bounce (0.4 below 0, 1 above 1).
        float damping = 0.4f;
        /// Part of the speed lost while sliding fast (0.2 below 0, 1 above 1).
        float friction = 0.2f;
    };

    CActor_AIGravitySpringSystem();
    ~CActor_AIGravitySpringSystem() override;
    CActor_AIGravitySpringSystem(const CActor_AIGravitySpringSystem&) = delete;
    CActor_AIGravitySpringSystem& operator=(const CActor_AIGravitySpringSystem&) = delete;

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// spring: stopped; then position, displacement, velocity, ground normal, leg origin.
    void GetAIStateData(IAIStateData* out) override;

    InitParam m_Param;
    zoz::core::vector3df m_vPosition, m_vDisplacement, m_vVelocity, m_vNormal, m_vOrigin;
    int m_nState = STATE_FLYING;
    unsigned char m_bStopped = 0;
    CActor_AIParabolaMove* m_pFlight;
    CActor_AIAcceleratedMove* m_pAlongNormal;
    CActor_AIAcceleratedMove* m_pFall;
    CActor_AIConstantMove* m_pSlide;

protected:
    /// The ground under (x, z): its height and normal; false where there is none.
    virtual bool GetGroundHeight(float x, float z, float& height, zoz::core::vector3df& normal);

private:
    void enterState(int state);
    /// Snaps the body onto the ground it touches; true when it is on the ground.
    bool groundTest();
    void flightStep(int ms);
    void slideStep(int ms);
};

/// The push handed to the buoyancy system when something lands on it.
struct CBuoyancePush : IAIExternalData {
    unsigned char flag = 0;
    zoz::core::vector3df direction;
    int force = 0;
};

class CActor_AIBuoyanceSystem : public IActor_AI {
public:
    enum State { STATE_RISING = 1, STATE_SINKING = 2, STATE_FLOATING = 3 };

    struct InitParam : IAIInitParam {
        /// Rest point on the water and the start position.
        zoz::core::vector3df rest;
        /// Taken unnormalised.
        zoz::core::vector3df driftDirection;
        /// Units per millisecond.
        float driftSpeed = 0.0f;
        float waveAmplitude = 0.0f;
        /// Milliseconds.
        int wavePhase = 0;
        int wavePeriod = 0;
        zoz::core::vector3df waveDirection{0.0f, 1.0f, 0.0f};
    };

    CActor_AIBuoyanceSystem();
    ~CActor_AIBuoyanceSystem() override;
    CActor_AIBuoyanceSystem(const CActor_AIBuoyanceSystem&) = delete;
    CActor_AIBuoyanceSystem& operator=(const CActor_AIBuoyanceSystem&) = delete;

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, displacement, velocity; flags[0] floating.
    void GetAIStateData(IAIStateData* out) override;
    /// A push (CBuoyancePush) that sinks the body at its next floating update.
    void SetExternalData(IAIExternalData* data) override;

    InitParam m_Param;
    zoz::core::vector3df m_vPosition, m_vDisplacement, m_vVelocity;
    int m_nState = STATE_FLOATING;
    unsigned char m_bFloating = 0;
    unsigned char m_bPushPending = 0;
    zoz::core::vector3df m_vPush;
    CBuoyancePush m_LastPush;
    CActor_AIConstantMove* m_pDrift;
    CActor_AIAcceleratedMove* m_pBob;
    CActor_AIWaveMove* m_pWave;

private:
    void enterState(int state, int phase = 0);
};
