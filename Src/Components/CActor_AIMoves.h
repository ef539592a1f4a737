#pragma once

// The movement kinds of the component family: pure calculators that never
// touch an actor. Most compute their result in closed form from the total
// time since Initialize, so frames of any length land on the same curve.

#include "IActor_AI.h"
#include "quaternion.h"

/// q = (axis sin(angle / 2), cos(angle / 2)).
zoz::core::quaternion AxisAngleQuaternion(const zoz::core::vector3df& axis, float angle);
/// v turned with q as the moving components do it: a = v x u, b = a x u,
/// v + 2w a + 2b with u = (x, y, z), a turn by -angle about the axis.
zoz::core::vector3df TurnWithQuaternion(const zoz::core::vector3df& v, const zoz::core::quaternion& q);

// ---------------------------------------------------------------------------
// Straight lines and throws

class CActor_AIConstantMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df start;
        /// Taken unnormalised.
        zoz::core::vector3df direction;
        /// Units per millisecond along direction.
        float speed = 0.0f;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, displacement, velocity.
    void GetAIStateData(IAIStateData* out) override;
    /// offset / time, componentwise; the zero vector for a time of 0.
    static void CalcSpeed(const zoz::core::vector3df& offset, float time, zoz::core::vector3df& out);

    InitParam m_Param;
    zoz::core::vector3df m_vPosition, m_vDisplacement, m_vVelocity;
};

class CActor_AIAcceleratedMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df start;
        zoz::core::vector3df direction;
        float initialSpeed = 0.0f;
        /// Units per millisecond squared along direction.
        float acceleration = 0.0f;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    void GetAIStateData(IAIStateData* out) override;
    /// The two times at which u t + a t^2 / 2 = s, earlier first. Without
    /// acceleration both are s / u (0 without speed either); a distance the
    /// motion never reaches gives 0 and 0.
    static void CalcTimeByDistance(float u, float a, float s, float& tEarly, float& tLate);
    /// The velocity reached along offset from speed u with acceleration a.
    static void CalcSpeed1(const zoz::core::vector3df& offset, float u, float a, zoz::core::vector3df& out);

    InitParam m_Param;
    zoz::core::vector3df m_vPosition, m_vDisplacement, m_vVelocity;
};

class CActor_AIParabolaMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df start;
        zoz::core::vector3df direction{0.0f, 1.0f, 0.0f};
        float speed = 0.0f;
    };

    /// g in units per millisecond squared.
    explicit CActor_AIParabolaMove(float gravity = 0.0098f);
    ~CActor_AIParabolaMove() override;
    CActor_AIParabolaMove(const CActor_AIParabolaMove&) = delete;
    CActor_AIParabolaMove& operator=(const CActor_AIParabolaMove&) = delete;

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    void GetAIStateData(IAIStateData* out) override;
    /// Update, then true once the horizontal distance armed by CalcAimAt1 is covered.
    bool Update_Check(int ms);

    static void CalcAimAt_HThrow(const zoz::core::vector3df& from, const zoz::core::vector3df& to,
                                 zoz::core::vector3df& out, float g);
    /// A throw over an arc of the given height; arms Update_Check.
    void CalcAimAt1(const zoz::core::vector3df& from, const zoz::core::vector3df& to, zoz::core::vector3df& out,
                    float g, float heightPerDistance, float height, int useHeightPerDistance, int useLaterRoot);
    /// A throw at the target displaced at random within spread.
    static void CalcAimAt(const zoz::core::vector3df& from, const zoz::core::vector3df& to,
                          const zoz::core::vector3df& spread, const float& unused, zoz::core::vector3df& out,
                          float g, bool highArc);

    float m_fGravity;
    InitParam m_Param;
    CActor_AIConstantMove* m_pHorizontal;
    CActor_AIAcceleratedMove* m_pVertical;
    zoz::core::vector3df m_vPosition, m_vDisplacement, m_vVelocity;
    float m_fTravelled = 0.0f;
    float m_fTravelRate = 0.0f;
    float m_fTravelLimit = 0.0f;
};

// ---------------------------------------------------------------------------
// Rotations and oscillations

class CActor_AIRotateMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df point;
        zoz::core::vector3df center;
        zoz::core::vector3df axis{0.0f, 1.0f, 0.0f};
        /// Radians per millisecond.
        float angularSpeed = 0.0f;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, offset from the center, velocity, quaternion, angle in
    /// 16-bit units (an int), angle in radians.
    void GetAIStateData(IAIStateData* out) override;

    InitParam m_Param;
    zoz::core::vector3df m_vPosition, m_vOffset, m_vVelocity;
    zoz::core::quaternion m_qRotation;
    int m_nAngle = 0;
    float m_fAngle = 0.0f;
};

class CActor_AISpinMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df axis{0.0f, 1.0f, 0.0f};
        float angularSpeed = 0.0f;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Quaternion, total angle and this frame's step in 16-bit units (ints).
    void GetAIStateData(IAIStateData* out) override;

    InitParam m_Param;
    zoz::core::quaternion m_qRotation;
    int m_nAngle = 0;
    int m_nStep = 0;
};

class CActor_AISwayMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df pivot{0.0f, 10.0f, 0.0f};
        /// Replaced by pivot - (0, length, 0).
        zoz::core::vector3df rest;
        zoz::core::vector3df axis{0.0f, 1.0f, 0.0f};
        /// Radians.
        float maxAngle = 0.0f;
        /// Radians; above 0 the bob starts swinging down, else out.
        float startAngle = 0.0f;
        float length = 10.0f;
    };

    CActor_AISwayMove();
    ~CActor_AISwayMove() override;
    CActor_AISwayMove(const CActor_AISwayMove&) = delete;
    CActor_AISwayMove& operator=(const CActor_AISwayMove&) = delete;

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, offset from the pivot, velocity, quaternion; flags[0]: at an extreme.
    void GetAIStateData(IAIStateData* out) override;

    InitParam m_Param;
    /// Integrates the swing angle as a one-dimensional motion.
    CActor_AIAcceleratedMove* m_pIntegrator;
    float m_fAcceleration = 0.0f;
    float m_fMaxSpeed = 0.0f;
    int m_bFirstPhase = 0;
    int m_nPhase = 0;
    unsigned char m_bAtExtreme = 0;
    zoz::core::vector3df m_vPosition, m_vOffset, m_vVelocity;
    zoz::core::quaternion m_qRotation;

private:
    void restartIntegrator(float speed, float acceleration);
};

class CActor_AIWaveMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df center;
        /// Its length scales the amplitude.
        zoz::core::vector3df direction;
        /// Milliseconds per cycle; 0 gives no motion.
        int period = 0;
        float amplitude = 0.0f;
        /// Milliseconds added to the elapsed time.
        int phase = 0;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, offset from the center, velocity.
    void GetAIStateData(IAIStateData* out) override;

    InitParam m_Param;
    zoz::core::vector3df m_vPosition, m_vOffset, m_vVelocity;
};

class CActor_AIRandMove : public IActor_AI {
public:
    struct InitParam : IAIInitParam {
        zoz::core::vector3df center;
        float radius = 0.0f;
        /// Units per millisecond.
        float speed = 0.0f;
    };

    void Initialize(IAIInitParam* param) override;
    void Update(int ms) override;
    /// Position, offset from the center.
    void GetAIStateData(IAIStateData* out) override;

    InitParam m_Param;
    zoz::core::vector3df m_vPosition;
    zoz::core::vector3df m_vLegStart, m_vLegTarget, m_vLegDirection;
    float m_fLegLength = 0.0f;

private:
    void newLeg();
};
