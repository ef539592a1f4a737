#pragma once

// The villain boss (type 205): a villain riding a flying goose around an
// arena of way points. He throws eggs and feathers, calls three flying
// witches who cast his magic (black balls, lightning bolts, a lightning
// ring), summons other witches to fight for him and can be shackled by a
// chain that the hero takes from the chain witch and throws at him. The
// fight runs in three phases; level scripts (keys 8 to 11 of his record)
// play the quick-time sequences and his end and drive him through
// METHOD_ACTIVATE. Hits reach him on his body and on four bones.
//
// This header is shared by three sources: the body, states and phases; the
// attacks and summons (Attack); the flight along his way points (Flight).

#include "CActorBase.h"
#include "HeldActor.h"

class CActor_BlackHole;
class CActor_EleCircle;
class CActor_FlashEle;
class CEnemy_WitchStandMagic;
class CSFX_ButterflyParticle;
class CTavrixPhysicsGeom;
class IActor_AI;

namespace zoz {
namespace video {
class ITexture;
} // namespace video
} // namespace zoz

class CActor_Boss_QuibbetZuzzi : public CActorBase {
public:
    enum BOSS_QUIBBET_ZUZZI_STATE {
        STATE_SPAWN = 0,
        STATE_ATTACK = 1,
        STATE_SUMMON = 2,
        STATE_WATCHING = 3,
        STATE_BIG_LIGHT = 5,
        STATE_LOCKED = 7,
        STATE_HURT = 8,
        STATE_DIE = 9,
        STATE_REMOVED = 10,
    };
    enum BOSS_QUIBBET_CHASE_STATE {
        CHASE_STRAIGHT = 0,
        CHASE_CIRCLE = 1,
        CHASE_NEAR_SIDE = 2,
        CHASE_STOPPED = 3,
        CHASE_TURN = 4,
    };
    enum {
        MAX_WAY_POINTS = 20,
        FLASH_BOLTS = 5,
        MAGIC_WITCHES = 3,
        PARTS = 4,
        /// Summon slots: three witches, three broom witches, one chain witch.
        WITCH_SLOTS = 3,
        BROOM_SLOTS = 3,
        SUMMON_SLOTS = 7,
        CHAIN_SLOT = 6,
    };
    enum BONE { BONE_L_HAND = 0, BONE_R_HAND = 1, BONE_PELVIS = 2, BONE_SPINE = 3 };
    enum {
        TYPE = 205,
        WITCH_ID = 66,
        BROOM_WITCH_ID = 103,
        CHAIN_WITCH_ID = 104,
        EGG_ID = 208,
        CHAIN_ID = 213,
        PLUME_ID = 10000,
        FLASH_ID = 10001,
        RING_ID = 10002,
        BLACK_BALL_ID = 10003,
        BLACK_HOLE_ID = 10004,
        MAGIC_WITCH_ID = 10005,
    };

    CActor_Boss_QuibbetZuzzi();
    ~CActor_Boss_QuibbetZuzzi() override;

    // CActorBase
    /// Writes nothing.
    void Save(void* buffer, int* size) override;
    /// Reads nothing; ends the fight's leftovers (the black hole bursts,
    /// the bolts leave).
    void Load(void* buffer, int* size) override;
    /// The level script's commands 0 to 6 (see the source).
    void METHOD_ACTIVATE(int command) override;
    /// The body box's bounds.
    zoz::core::aabbox3df* GetBeAttackBox() override;
    /// Until he falls dead: a dying or removed villain is no one's target.
    bool IsAttackAble(ATTACKTER_TYPE) override { return m_nState != STATE_DIE && m_nState != STATE_REMOVED; }
    void Render() override {}
    void Update() override;
    void UpdateRotateAndPosition() override;
    void Initialize() override;

    // Body, states and phases
    void EnterState(int state, int unused = 0);
    void UpdateState();
    /// Set by the chain once it has dragged him: the quick-time script follows.
    void StartQTEFlag() { m_nQTEFlag = 1; }
    /// The hit test of the hero's blows and thrown weapons: 0 no hit (also
    /// while hurt or dying), 1 the body, 2 + the part (left hand, right
    /// hand, pelvis, spine).
    int CheckBeAttached(zoz::core::aabbox3df* box, CActorBase* attacker, ATTACK_PARAM* attack);
    /// The bomb texture (true) or the normal one on his cloak.
    void ChangeTexture(bool bomb);
    /// Saves the positions (messages 0, 2, 3) and runs the script of key 8 + message.
    void OnMessageCallback(int message);
    void PorcessState_Watching();
    void PorcessState_BigLight();
    void PorcessState_Locked();
    void PorcessState_Die();

    // Attacks and summons
    void PorcessState_Attack();
    /// An egg aimed at the hero and count - 1 eggs around him; plain ones,
    /// or an aimed one the hero can pick up and throw back.
    void Boss_Attack_ThrowEgg(bool plain, int count);
    void Boss_Attack_ThrowPlume();
    void Boss_Attack_SummonWitch();
    void Boss_Attack_Effect_CreateMagicBall();
    /// How many witches a summon brings in this phase at this summon count.
    int SummonCount() const;
    /// Casting point k (0 the last way point, 1 the one before, 2 the one before that).
    zoz::core::vector3df CastingPoint(int k) const;

    // Flight
    void LoadWayPoint();
    void SetChaseState(int state);
    void UpdateChaseState();
    /// 1 keeps circling the current way point, 0 after choosing another.
    int CheckCurIfNearnest();
    /// Drags him by pull with the stage's collision; true when x or z changed.
    bool MoveByPull(zoz::core::vector3df pull);

    // What the witches and the tests reach
    CActor_FlashEle* FlashBolt(int i) const;
    CActor_EleCircle* EleCircle() const;
    CEnemy_WitchStandMagic* MagicWitch(int i) const;
    CActorBase* SummonSlot(int i) const { return i >= 0 && i < SUMMON_SLOTS ? m_SummonSlots[i].Get() : nullptr; }
    /// A witch he summoned has begun to die: the villain of her stage, when
    /// there is one, empties every summon slot that holds her.
    static void ReleaseSummon(CActorBase* witch);
    /// One log line a state change of a witch he summoned (`type` her actor
    /// type), so that a run's log shows how his summons fought.
    static void LogSummonState(const CActorBase* witch, int type, int state);
    /// The world position of a bone, or his position without it.
    zoz::core::vector3df BonePosition(int bone) const;

    /// Circles the current way point.
    IActor_AI* m_pCircleAI = nullptr;
    int m_nPrevState = STATE_SPAWN;
    int m_nState = STATE_SPAWN;
    int m_nChaseState = CHASE_CIRCLE;
    /// Big light: 0 wait, 1 descend, 2 pause, 3 grounded.
    int m_nBigLightStep = 0;
    float m_fBigLightClock = 0.0f;
    zoz::core::aabbox3df m_BeAttackBox;
    zoz::core::vector3df m_WayPoints[MAX_WAY_POINTS];
    int m_nWayPointCount = 0;
    int m_nPrevWayPoint = 0;
    int m_nCurWayPoint = 0;
    /// His cruising height.
    float m_fBaseHeight = 0.0f;
    zoz::core::vector3df m_vChaseStart;
    zoz::core::vector3df m_vChaseDir;
    float m_fChaseElapsed = 0.0f;
    float m_fChaseLength = 0.0f;
    float m_fStateTimer = 0.0f;
    int m_nPhase = 0;
    int m_nAttackCounter = 0;
    int m_nSummonCounter = 0;
    THeldActor<CActorBase> m_SummonSlots[SUMMON_SLOTS];
    THeldActor<CActor_FlashEle> m_FlashBolts[FLASH_BOLTS];
    THeldActor<CActor_EleCircle> m_EleCircle;
    THeldActor<CEnemy_WitchStandMagic> m_MagicWitches[MAGIC_WITCHES];
    float m_fEggDelayA = 5000.0f;
    float m_fEggDelayB = 2000.0f;
    int m_nMagicOrFeathers = 0;
    int m_bSummonEffectShown = 0;
    int m_bFirstPause = 0;
    zoz::core::vector3df m_vSavedBossPosition;
    zoz::core::vector3df m_vSavedHeroPosition;
    int m_nQTEFlag = 0;
    zoz::scene::ISceneNode* m_pBones[PARTS] = {};
    CTavrixPhysicsGeom* m_pPartBodies[PARTS] = {};
    zoz::scene::ISceneNode* m_pShadowNode = nullptr;
    zoz::video::ITexture* m_pNormalTexture = nullptr;
    zoz::video::ITexture* m_pBombTexture = nullptr;
    CSFX_ButterflyParticle* m_pButterflies = nullptr;
    unsigned char m_bMusicStarted = 0;
    float m_fWingClock = 0.0f;
    float m_fWingPeriod = 0.0f;

private:
    void BeginPhase1();
    void BeginPhase2Cycle();
    /// Whether a summoned witch is still fighting or a chain is still to be used.
    bool SummonsPending();
    bool ChainPending() const;
    /// Takes damage: death (state 9) or the hit chip at point and the hurt state.
    void TakeHit(int damage, const zoz::core::vector3df& chipAt);
    void CountDefeat();
    void ReleaseBodies();
    /// The stage height under (x, z) from 65535; false without ground.
    bool GroundHeight(float x, float z, float* height) const;
    /// Turns the yaw towards target by at most step (onto it when closer).
    void TurnTowards(int target, int step);
    void MagicWitchAt(int witch, int kind, const zoz::core::vector3df& point, int duration, bool cast);
    void SetAnimation(int id, bool loop);
};
