#pragma once

// The actor classes that the actor factory builds for the heroes, enemies,
// bosses, level objects, pick-ups, weapons and effects.

#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CActor_HeroCart.h"
#include "CActor_HeroMulrow.h"
#include "CActor_Enemy.h"
#include "CEnemy_VillagerNormal.h"
#include "CEnemy_VillagerRange.h"
#include "CEnemy_VillagerStrong.h"
#include "CEnemy_VillagerFarmer.h"
#include "CEnemy_Rat.h"
#include "CEnemy_Emitter.h"
#include "CEnemy_StrongBoss.h"
#include "CActor_AITest.h"
#include "CActor_QTEReactor.h"
#include "CActor_Barrel.h"
#include "CActor_Bonus.h"
#include "CActor_BridgePiece.h"
#include "CActor_Carriage.h"
#include "CActor_CarriageWheel.h"
#include "CActor_Cart.h"
#include "CActor_Chandelier.h"
#include "CActor_Chest.h"
#include "CActor_DropStone.h"
#include "CActor_Emitter.h"
#include "CActor_FireBottle.h"
#include "CActor_FireHole.h"
#include "CActor_CrashCarriage.h"
#include "CActor_DropWeapon.h"
#include "CActor_FireBarrel.h"
#include "CActor_FireStoneEmitter.h"
#include "CActor_Gift.h"
#include "CActor_GiftCircle.h"
#include "CActor_GooseFire.h"
#include "CActor_Heart.h"
#include "CActor_Oil.h"
#include "CActor_RollBarrel.h"
#include "CActor_RollObject.h"
#include "CActor_RotateShield.h"
#include "CActor_Spear.h"
#include "CActor_Spear_Short.h"
#include "CActor_Spike.h"
#include "CActor_StautePush.h"
#include "CActor_SwingFlag.h"
#include "CActor_WeaponFlyApple.h"
#include "CActor_WeaponLineFireStone.h"
#include "CActor_WeaponParabola.h"
#include "CActor_DragonPillar.h"
#include "CActor_Weapon.h"
#include "CActor_WeaponDragonFireBall.h"
#include "CActor_Elvaria.h"
#include "CActor_FireDragon.h"
#include "CBoss_Dragon.h"
#include "CBoss_Elvaria.h"
#include "CBoss_ElvariaFlash.h"

#include <cmath>
#include <vector>

/// The model a stand-in of the actor's class and type loads; null when its
/// class names none.
const char* StandInModel(const CActorBase* actor);
/// Loads the actor's stand-in model into its node, hangs the node in the
/// scene and places it there; nothing when it has a node already or no model.
void LoadStandInModel(CActorBase* actor);

// Stand-in: each class below is built with its own subsystem. Until then it
// initialises from its record (or from the run-time wiring) as its base
// does, loads the model of its class and type (StandInModel) so that a
// placed object is never invisible, and keeps its base's behaviour. The
// issue that builds a class removes its line here and its rows from the
// model table.
template <class Base>
class TActorStandIn : public Base {
public:
    void Initialize() override
    {
        Base::Initialize();
        LoadStandInModel(this);
    }
    void InitForTemp() override
    {
        Base::InitForTemp();
        LoadStandInModel(this);
    }
};

// Stand-in: on a plain actor, whose update does not run the camera clipping,
// the stand-in runs it, so that its model shows while the camera sees it.
class CActorStandIn : public TActorStandIn<CActorBase> {
public:
    void Update() override
    {
        UpdateForCameraClip();
        CActorBase::Update();
    }
};

#define THORSK_STAND_IN_ACTOR(Name)     \
    class Name : public CActorStandIn { \
    }

// Stand-in: the villain boss resolves hits on his own parts; this
// reports the answer set in m_bStandInHit (no hit unless a test sets it).
class CActor_Boss_QuibbetZuzzi : public CActorStandIn {
public:
    bool CheckBeAttached(zoz::core::aabbox3df*, CActorBase*, ATTACK_PARAM*) { return m_bStandInHit; }
    bool m_bStandInHit = false;
};

// Stand-in: the egg and the shackle chain fly and hit with their own
// subsystem. These keep what the hero sets and record his calls.
class CActor_WeaponEgg : public CActorStandIn {
public:
    /// 2 thrown, 6 picked up.
    virtual void EnterState(int state) { m_nState = state; }
    virtual void SetThrowToTarget(int toTarget) { m_nThrowToTarget = toTarget; }
    virtual void SetThrowSpeed(float speed) { m_fThrowSpeed = speed; }
    CActorBase* m_pTarget = nullptr;
    int m_nState = 0;
    int m_nThrowToTarget = -1;
    float m_fThrowSpeed = 0.0f;
};
class CActor_WeaponChain : public CActorStandIn {
public:
    /// Whether the shackles may be picked up.
    bool IsWeaponActor() override { return m_bStandInPickable; }
    bool m_bStandInPickable = true;
    /// 1 picked up, 2 thrown, 8 the end of a throw sent by the hero.
    virtual void EnterState(int state) { m_nState = state; }
    virtual void SetThrowToTarget(int toTarget) { m_nThrowToTarget = toTarget; }
    int m_nState = 0;
    int m_nThrowToTarget = -1;
};
// Stand-in: the raft floats and turns with its own subsystem; this keeps its
// half sizes, its two horizontal axes and whether it is being rowed.
class CActor_PlatformRaft : public CActorStandIn {
public:
    virtual zoz::core::vector3df GetSize() { return m_vSize; }
    /// One frame of a rowing stroke.
    virtual void PlatformBeThrash(bool, float) { ++m_nStandInStrokeFrames; }
    int m_nStandInStrokeFrames = 0;
    zoz::core::vector3df m_vSize;
    zoz::core::vector3df m_vAxis[2];
    unsigned char m_bBeThrash = 0;
};
class CActor_Ogres : public CActorStandIn {
public:
    virtual void ProcessHeorRoar() { ++m_nRoarsHeard; }
    int m_nRoarsHeard = 0;
};
class CActor_PrisonSwitch : public CActorStandIn {
public:
    CActor_PrisonSwitch() { m_nChestKind = 2; }
    virtual void ProcessHeorRoar() { ++m_nRoarsHeard; }
    /// 0 back to rest, 1 turned by the hero's wrench.
    virtual void EnterState(int state) { m_nStandInState = state; }
    float GetChestSize() override { return m_fChestSize; }
    int m_nRoarsHeard = 0;
    int m_nStandInState = -1;
    float m_fChestSize = 0.0f;
};
// Stand-in: the climbing wall; this keeps its height and its two end points.
class CActor_ClimbWall : public CActorBase {
public:
    float m_fHeight = 0.0f;
    zoz::core::vector3df m_vEnd[2];
};
class CActor_LaserAid : public CActorStandIn {
public:
    CActor_LaserAid() { m_nChestKind = 3; }
    /// Horizontal aim direction (x and z) and the centre the beam must meet.
    zoz::core::vector3df m_vAim;
    zoz::core::vector3df m_vCenter;
    /// The face the hero turns the mirror from lies behind this normal.
    zoz::core::vector3df m_vMirrorNormal;
    /// Turns the mirror (and its normal) about the axis by angle radians;
    /// false when it is blocked (m_bStandInBlocked).
    virtual bool RotateMirror(const zoz::core::vector3df& axis, float angle)
    {
        (void)axis;
        if (m_bStandInBlocked)
            return false;
        const float c = std::cos(angle), s = std::sin(angle);
        const zoz::core::vector3df n = m_vMirrorNormal;
        m_vMirrorNormal.set(n.X * c + n.Z * s, n.Y, -n.X * s + n.Z * c);
        m_fStandInTurned += angle;
        return true;
    }
    bool m_bStandInBlocked = false;
    float m_fStandInTurned = 0.0f;
};
// Stand-in: the rope waves, sags and is drawn with its own subsystem. This
// keeps what the hero reads and moves of it and records the calls he makes.
class CActor_Rope : public CActorBase {
public:
    bool IsSwingActor() override { return true; }
    bool IsRopeSwingActor() override { return true; }
    float GetSwingSize() override { return m_fSwingSize; }
    /// 0 lets go of the hero.
    virtual void EnterState(int state) { m_nState = state; }
    /// Starts a bounce of the rope.
    virtual void AddWave(int base, int amplitude)
    {
        ++m_nWaves;
        m_nWaveBase = base;
        m_nWaveAmplitude = amplitude;
    }
    /// True when the grab point lies farther from either end than the ends
    /// lie from each other.
    bool IsGrabPositionOutOfRope() const
    {
        const float span = m_vEnd[0].getDistanceFromSQ(m_vEnd[1]);
        return m_vGrabPoint.getDistanceFromSQ(m_vEnd[0]) > span || m_vGrabPoint.getDistanceFromSQ(m_vEnd[1]) > span;
    }
    zoz::core::vector3df m_vEnd[2];
    zoz::core::vector3df m_vGrabPoint;
    /// Set from the record: the hero slides down from the first end to the second by himself.
    int m_nSlide = 0;
    /// The wave's vertical displacement at the grab point.
    float m_fSag = 0.0f;
    float m_fSwingSize = 0.0f;
    int m_nState = 0;
    int m_nWaves = 0, m_nWaveBase = 0, m_nWaveAmplitude = 0;
};

// Stand-in: the swing point integrates its swing, pumps it and carries the
// hanging hero with its own subsystem. This keeps the values the hero reads
// and writes.
class CActor_SwingPoint : public CActorStandIn {
public:
    bool IsSwingActor() override { return true; }
    float GetSwingSize() override { return m_fSwingSize; }
    /// 0 released, 2 carrying the hero.
    virtual void EnterState(int state) { m_nState = state; }
    /// 1 while the hero pumps the swing, 0 while he does not.
    virtual void AccelerateSwingAngleSpeed(int pumping) { m_nPumping = pumping; }
    /// Radians, 0 hanging straight down.
    float m_fSwingAngle = 0.0f;
    /// Radians per frame; the sign is the direction of the swing.
    float m_fSwingAngleSpeed = 0.0f;
    /// The swing angle at the last change of direction.
    float m_fReversalAngle = 0.0f;
    int m_nPumping = 0;
    int m_nState = 0;
    /// Heading of the swing plane, 16 bits.
    int m_nYaw = 0;
    float m_fSwingSize = 0.0f;
};
// Stand-in: the skull on a chain comes with its own class; this keeps the
// flag its strike brain reads and sets.
class CEnemy_SkullChain : public TActorStandIn<CActor_Enemy> {
public:
    /// The current strike has hit; cleared when a strike starts.
    bool m_bStrikeHit = false;
};
// Stand-in: the ground witch comes with its own class; summoned, it comes
// down from a height (state 28) under its own brain.
class CEnemy_Witch : public TActorStandIn<CActor_Enemy> {
public:
    void SetEnemyState(int state, int arg) override
    {
        m_nPrevEnemyState = m_nEnemyState;
        m_nEnemyState = state;
        if (state == ENEMY_STATE_DESCENT)
            m_nDescentHeight = arg;
    }
};
// Stand-in: the attacking witch comes with its own class; this records the
// state and height an emitter starts it with.
class CEnemy_WitchAttack : public TActorStandIn<CActor_Enemy> {
public:
    virtual void EnterState(int state, void* param)
    {
        m_nStandInState = state;
        m_nStandInHeight = param ? *static_cast<int*>(param) : 0;
    }
    int m_nStandInState = -1;
    int m_nStandInHeight = 0;
};
// Stand-in: the shackle witch throws her chain, holds, burns, drags and is
// swung by the hero with her own class. This keeps the state number the hero
// reads (4 chain taut, 7 swung by the hero, 8 thrown off) and records the
// states he sends her to.
class CEnemy_WitchChain : public CActorStandIn {
public:
    virtual void EnterState(int state, void* param)
    {
        m_nState = state;
        m_StandInStates.push_back(state);
        m_StandInParams.push_back(param ? *static_cast<int*>(param) : -1);
    }
    int m_nState = 0;
    /// Every state asked for, and the int its parameter pointed to (-1 for none).
    std::vector<int> m_StandInStates;
    std::vector<int> m_StandInParams;
};
// Stand-in: the flying witch of the flying stage flies and falls with her own
// class. This keeps her state and records the states the catching hero sends
// her to (8 caught, 4 let go).
class CEnemy_WitchStand : public CActorStandIn {
public:
    virtual void EnterState(int state, void* param, int extra)
    {
        (void)param;
        (void)extra;
        m_nStandInState = state;
        m_StandInStates.push_back(state);
    }
    void UpdateRotateAndPosition() override { ++m_nStandInPlacements; }
    int m_nStandInState = -1;
    std::vector<int> m_StandInStates;
    int m_nStandInPlacements = 0;
};
class CEnemy_SkeletonDefender : public TActorStandIn<CActor_Enemy> {
public:
    /// Its own state machine; the hero's roar sends state 11.
    virtual void EnterState(int state, void*) { m_nStandInState = state; }
    /// The last state asked for; -1 for none.
    int m_nStandInState = -1;
};

// Stand-in: the scenery; a block trunk that a rolling hazard smashes
// counts the blows here.
class CActor_Deck : public CActorStandIn {
public:
    void SetBlockTrunkDestoryed() { ++m_nStandInTrunkSmashed; }
    int m_nStandInTrunkSmashed = 0;
};

// Stand-in: level records.
THORSK_STAND_IN_ACTOR(CActor_Lotus);
THORSK_STAND_IN_ACTOR(CActor_Platform);
THORSK_STAND_IN_ACTOR(CActor_BlockTrunk);
THORSK_STAND_IN_ACTOR(CActor_Bird);
THORSK_STAND_IN_ACTOR(CActor_Jumper);
THORSK_STAND_IN_ACTOR(CEnemy_Pumpkin);
THORSK_STAND_IN_ACTOR(CEnemy_Wheel);
THORSK_STAND_IN_ACTOR(CActor_CastleDoor);
THORSK_STAND_IN_ACTOR(CActor_Boat);
THORSK_STAND_IN_ACTOR(CActor_Smoke2);
THORSK_STAND_IN_ACTOR(CEnemy_Wood);
THORSK_STAND_IN_ACTOR(CEnemy_Wood2);
THORSK_STAND_IN_ACTOR(CActor_ChainBall);
THORSK_STAND_IN_ACTOR(CEnemy_Cabinet);
THORSK_STAND_IN_ACTOR(CEnemy_WitchBesom);
THORSK_STAND_IN_ACTOR(CActor_PrisonDoor);
THORSK_STAND_IN_ACTOR(CActor_Platform2);
THORSK_STAND_IN_ACTOR(CActor_RiseAndFallPlat_Group);
THORSK_STAND_IN_ACTOR(CEnemy_SoldierStatuary);
THORSK_STAND_IN_ACTOR(CEnemy_Cook);
THORSK_STAND_IN_ACTOR(CEnemy_Cleaner);
THORSK_STAND_IN_ACTOR(CEnemy_FixedPorter);
THORSK_STAND_IN_ACTOR(CActor_PlatformFloat);
THORSK_STAND_IN_ACTOR(CActor_PlatformFloatEmitter);
THORSK_STAND_IN_ACTOR(CActor_CompandFlat);
THORSK_STAND_IN_ACTOR(CEnemy_SkeletonRogue);
THORSK_STAND_IN_ACTOR(CEnemy_SkeletonSworder);
THORSK_STAND_IN_ACTOR(CEnemy_SkeletonMage);
THORSK_STAND_IN_ACTOR(CActor_PlatformUpDown);
THORSK_STAND_IN_ACTOR(CEnemy_Bats);
THORSK_STAND_IN_ACTOR(CBoss_WitchFly);
THORSK_STAND_IN_ACTOR(CActor_Board);
THORSK_STAND_IN_ACTOR(CActor_SwitchDoor);
THORSK_STAND_IN_ACTOR(CEnemy_Spider);
THORSK_STAND_IN_ACTOR(CEnemy_Hedegepig);
THORSK_STAND_IN_ACTOR(CActor_Bubble);
THORSK_STAND_IN_ACTOR(CActor_EvilFish);
THORSK_STAND_IN_ACTOR(CEnemy_Lizard);
THORSK_STAND_IN_ACTOR(CEnemy_Pig);
THORSK_STAND_IN_ACTOR(CEnemy_Wolf);
THORSK_STAND_IN_ACTOR(CActor_Catkins);
THORSK_STAND_IN_ACTOR(CActor_QuibbetStone);
THORSK_STAND_IN_ACTOR(CActor_AcceleAid);
THORSK_STAND_IN_ACTOR(CActor_Effect);
THORSK_STAND_IN_ACTOR(CActor_MiniActor);
THORSK_STAND_IN_ACTOR(CActor_SildeDoor);
THORSK_STAND_IN_ACTOR(CActor_EleNet);
THORSK_STAND_IN_ACTOR(CActor_OgreCage);

// Stand-in: actors made only at run time.
THORSK_STAND_IN_ACTOR(CActor_WeaponBossWitch);
THORSK_STAND_IN_ACTOR(CActor_Instance);
THORSK_STAND_IN_ACTOR(CEnemy_CabinetScissor);
THORSK_STAND_IN_ACTOR(CActor_WeaponWindmil);
THORSK_STAND_IN_ACTOR(CEnemy_SpiderSilk);
THORSK_STAND_IN_ACTOR(CActor_WeaponMother);
THORSK_STAND_IN_ACTOR(CActor_WeaponGuitarSound);
THORSK_STAND_IN_ACTOR(CActor_WitchLight);
THORSK_STAND_IN_ACTOR(CActor_Expore);
THORSK_STAND_IN_ACTOR(CActor_WeaponPlume);
THORSK_STAND_IN_ACTOR(CActor_FlashEle);
THORSK_STAND_IN_ACTOR(CActor_EleCircle);
THORSK_STAND_IN_ACTOR(CActor_BlackBall);
THORSK_STAND_IN_ACTOR(CActor_BlackHole);
THORSK_STAND_IN_ACTOR(CEnemy_WitchStandMagic);
