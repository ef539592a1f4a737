#pragma once

// The shackle witch: she patrols a circle and throws a chain with shackles
// at the hero. Shackles that reach him bind him on a taut chain; unless he
// shakes himself free in time a fire runs along the chain and burns him, and
// she reels him in and beats him. A hero who breaks free swings her round
// him by her own chain and flings her away, and she flies off hitting
// everything in her path. Her own state machine drives her components: a
// patrol, a swing round the hero, a slow rise and a radius correction during
// the swing, the flight after it, the pull that reels the shackles back and
// a death tactic. The villain boss also summons her.

#include "CActor_Enemy.h"
#include "SFX_3DSprite.h"
#include "quaternion.h"

class CObjectChain;
class CObjectDynamicChain;
class CSfxTrailSceneNode;
class IActor_AI;
struct IAIStateData;

/// The point her beating reaches at a 30 Hz frame of her model's timeline
/// (frames 0 to 1280), relative to her position and unturned.
zoz::core::vector3df Enemy_WitchAChain_ATTACK_POSITION(int frame);

class CEnemy_WitchChain : public CActor_Enemy {
public:
    enum ACTOR_STATE {
        STATE_START = 0,
        STATE_PATROL = 1,
        STATE_WIND_UP = 2,
        STATE_THROW = 3,
        STATE_TAUT = 4,
        STATE_BURN = 5,
        STATE_PULL = 6,
        STATE_SWUNG = 7,
        STATE_THROWN_OFF = 8,
        STATE_BEAT = 9,
        STATE_HURT = 10,
        STATE_DYING = 11,
        STATE_FLYING = 12,
        STATE_LANDED = 13,
        STATE_REMOVED = 14,
    };
    enum { ATTACK_FRAMES = 1281, TEMP_ID_SHACKLES = 213, TIGHT_DURATION = 1500 };

    CEnemy_WitchChain();
    ~CEnemy_WitchChain() override;

    // CActorBase
    /// {life, second word, x, y, z}.
    void Save(void* buffer, int* size) override;
    void Load(void* buffer, int* size) override;
    /// The box of her beating at the timeline's frame; none past frame 1280.
    zoz::core::aabbox3df* GetAttackBox() override;
    bool IsAttackAble(ATTACKTER_TYPE who) override;
    /// The flying chain while she throws, the straight one from the taut
    /// chain to the end of her flight.
    void Render() override;
    void Update() override;
    void UpdateRotateAndPosition() override;
    /// Component clips (kind x 1000 + state) mapped to her own clips.
    void SetCurrentAnimation(int id, bool loop) override;
    bool BeAttacked(ATTACK_PARAM* hit) override;
    void Initialize() override;
    void InitForTemp() override;

    // CActor_Enemy
    int CheckAttackTo(CActorBase* target) override;
    void Init() override;
    void InitEx() override;
    /// The camera's clip, except from her death on.
    void UpdateForCameraClip() override;
    using CActor_Enemy::InitForCreate;

    /// Lays her on the ground below her (found from 1000 above her).
    void PutOnGround() override;
    void EnterState(int state, void* arg = nullptr);
    void UpdateState();
    /// Catches the hero with the flying shackles and lets go of a hero no
    /// longer bound.
    void UpdateAttackAim();
    /// Hits every actor within 200 of her while she is swung or flies off.
    void CheckAttackForAllActor();
    void RenderChain();
    /// A summoned witch leaves the shackles behind as a weapon.
    void ProcessDieed();
    /// Set-up of a witch summoned by the villain boss.
    void InitForCreate(int patrolRadius, int, int, zoz::core::vector3df& position);

    int m_nSaveLife = 0;
    int m_nSaveActive = 0;
    zoz::core::vector3df m_vSavePos;
    int m_nState = 0;
    IActor_AI* m_pPatrolAI = nullptr;
    IActor_AI* m_pSwingAI = nullptr;
    IActor_AI* m_pRiseAI = nullptr;
    IActor_AI* m_pRadiusAI = nullptr;
    IActor_AI* m_pDieAI = nullptr;
    IActor_AI* m_pFlyAI = nullptr;
    IActor_AI* m_pPullAI = nullptr;
    CObjectChain* m_pChain = nullptr;
    CObjectDynamicChain* m_pDynamicChain = nullptr;
    CSfxTrailSceneNode* m_pTrail = nullptr;
    int m_nThrowTime = 0;
    float m_fRadiusOffset = 0.0f;
    int m_nRadiusLeft = 0;
    unsigned char m_bSwung = 0;
    zoz::core::vector3df m_vSwingStart;
    int m_nSwingTurns = 0;
    zoz::core::vector3df m_vHand;
    zoz::core::vector3df m_vAim;
    zoz::core::vector3df m_vTipPrev, m_vTip;
    CActorBase* m_pBoundHero = nullptr;
    int m_nPatrolRadius = 0;
    zoz::core::vector3df m_vPatrolCenter;
    SSfx3DSprite* m_pShackles = nullptr;
    int m_nTightTime = 0;
    int m_nTightDuration = 0;
    SSfx3DSprite* m_pFire = nullptr;
    zoz::core::vector3df m_vFireFrom, m_vFireTo;
    float m_fFireProgress = 0.0f;
    zoz::core::quaternion m_qSwing;
    int m_bSummoned = 0;
    int m_nBlinkTimer = 0;
    int m_nBlinkCount = 0;
    unsigned char m_bBlinkVisible = 0;

private:
    /// The world position of her node "Dummy_hand" (her position without it).
    zoz::core::vector3df HandPoint() const;
    /// The hero's node "Trace_R" (his position without it).
    zoz::core::vector3df HeroChainPoint() const;
    /// The ground under her from 1000 above her; false when none is found.
    bool GroundBelow(float& height);
    void ShowShackles(bool visible);
    void PlaceShackles(const zoz::core::vector3df& at);
    void StraightChain(const zoz::core::vector3df& from, const zoz::core::vector3df& to);
    void AddTrailPoint();
    void StartPatrol();
    void StartThrow();
    void StartSwing();
    void StartDeath();
    void UpdateSwing();
};
