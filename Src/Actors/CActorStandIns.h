#pragma once

// The actor classes that the actor factory builds for the heroes, enemies,
// bosses, level objects, pick-ups, weapons and effects.

#include "CActorBase.h"
#include "CActor_Hero.h"
#include "CActor_AITest.h"
#include "CActor_QTEReactor.h"

// Stand-in: each class below is built with its own subsystem. Until then it
// is a plain actor that initialises from its record (or from the run-time
// wiring) and keeps the default behaviour of CActorBase, so that every stage
// file loads. The issue that builds a class removes its line here.
#define THORSK_STAND_IN_ACTOR(Name)    \
    class Name : public CActorBase {   \
    }

// Stand-in: the cart hero rides its cart on cart stages.
class CActor_HeroCart : public CActor_Hero {
public:
    CActor_HeroCart() { m_nVariant = 1; }
};

// Stand-in: the enemy base runs the enemies' state machines, attacks and
// collisions. This keeps what the tactic components drive: the speed, and a
// move by it along the facing without collision; and the state requests of
// the hero's roar, recorded.
class CActor_Enemy : public CActorBase {
public:
    bool IsEnemy() override { return true; }
    /// Moves by m_nSpeed along the facing, scaled to the frame time.
    virtual void MoveEnemy();
    virtual void AddDieSmokeEffect() {}
    virtual bool IsInFrontOfHero() { return false; }
    virtual void SetEnemyState(int state, int) { m_nStandInState = state; }
    virtual void EnterState(int state, void*) { m_nStandInState = state; }
    /// The last state asked for; -1 for none.
    int m_nStandInState = -1;

    /// Signed units per 15 Hz frame along the facing.
    int m_nSpeed = 0;
    zoz::core::vector3df m_vVelocity;
};

// Stand-in: the barrel is built with its kind (0 for every level record).
class CActor_Barrel : public CActorBase {
public:
    explicit CActor_Barrel(int kind) : m_nBarrelKind(kind) {}
    int m_nBarrelKind;
};

// Stand-in: the two bosses that resolve hits on their own parts; these
// report the answer set in m_bStandInHit (no hit unless a test sets it).
class CBoss_Dragon : public CActorBase {
public:
    bool CheckBeAttached(zoz::core::aabbox3df*, CActorBase*, ATTACK_PARAM*) { return m_bStandInHit; }
    bool m_bStandInHit = false;
};
class CActor_Boss_QuibbetZuzzi : public CActorBase {
public:
    bool CheckBeAttached(zoz::core::aabbox3df*, CActorBase*, ATTACK_PARAM*) { return m_bStandInHit; }
    bool m_bStandInHit = false;
};

// Stand-in: the level objects and pick-ups that the actors manager's
// queries read. Each keeps the fields those queries read and records the
// calls they make.
class CActor_Bonus : public CActorBase {
public:
    /// Starts the coin's flight to the HUD counter.
    virtual void Fly() { m_bFlying = true; }
    int m_bTaken = 0;
    /// 0 collected near the hero, 1 anywhere, other values never.
    int m_nAttractMode = 0;
    bool m_bFlying = false;
};
class CActor_Heart : public CActorBase {
public:
    virtual void Fly() { m_bFlying = true; }
    /// Applies a collected key.
    virtual void SetUnable() { m_bTaken = 1; }
    int m_bTaken = 0;
    int m_nAttractMode = 0;
    bool m_bFlying = false;
};
class CActor_Gift : public CActorBase {
public:
    /// Collects the gift.
    virtual void SetUnable() { m_bTaken = 1; }
    int m_bTaken = 0;
    int m_nAttractMode = 0;
};
class CActor_Ogres : public CActorBase {
public:
    virtual void ProcessHeorRoar() { ++m_nRoarsHeard; }
    int m_nRoarsHeard = 0;
};
class CActor_PrisonSwitch : public CActorBase {
public:
    CActor_PrisonSwitch() { m_nChestKind = 2; }
    virtual void ProcessHeorRoar() { ++m_nRoarsHeard; }
    int m_nRoarsHeard = 0;
};
class CActor_SwitchTread : public CActorBase {
public:
    virtual zoz::core::aabbox3df GetTriggerBox() { return m_TriggerBox; }
    zoz::core::aabbox3df m_TriggerBox;
};
class CActor_LaserAid : public CActorBase {
public:
    CActor_LaserAid() { m_nChestKind = 3; }
    /// Horizontal aim direction (x and z) and the centre the beam must meet.
    zoz::core::vector3df m_vAim;
    zoz::core::vector3df m_vCenter;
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
class CActor_SwingPoint : public CActorBase {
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
class CEnemy_SkeletonDefender : public CActor_Enemy {
};

// Stand-in: level records.
THORSK_STAND_IN_ACTOR(CActor_Deck);
THORSK_STAND_IN_ACTOR(CActor_Cart);
THORSK_STAND_IN_ACTOR(CActor_Wood);
THORSK_STAND_IN_ACTOR(CActor_Lotus);
THORSK_STAND_IN_ACTOR(CEnemy_VillagerNormal);
THORSK_STAND_IN_ACTOR(CActor_RollObject);
THORSK_STAND_IN_ACTOR(CEnemy_VillagerRange);
THORSK_STAND_IN_ACTOR(CEnemy_VillagerStrong);
THORSK_STAND_IN_ACTOR(CActor_Chest);
THORSK_STAND_IN_ACTOR(CActor_BridgePiece);
THORSK_STAND_IN_ACTOR(CActor_Platform);
THORSK_STAND_IN_ACTOR(CEnemy_StrongBoss);
THORSK_STAND_IN_ACTOR(CActor_BlockTrunk);
THORSK_STAND_IN_ACTOR(CActor_Emitter);
THORSK_STAND_IN_ACTOR(CActor_Bird);
THORSK_STAND_IN_ACTOR(CEnemy_VillagerFarmer);
THORSK_STAND_IN_ACTOR(CEnemy_Emitter);
THORSK_STAND_IN_ACTOR(CActor_Jumper);
THORSK_STAND_IN_ACTOR(CRat_Emitter);
THORSK_STAND_IN_ACTOR(CEnemy_SkullChain);
THORSK_STAND_IN_ACTOR(CEnemy_Pumpkin);
THORSK_STAND_IN_ACTOR(CEnemy_Wheel);
THORSK_STAND_IN_ACTOR(CEnemy_Witch);
THORSK_STAND_IN_ACTOR(CActor_CastleDoor);
THORSK_STAND_IN_ACTOR(CActor_Carriage);
THORSK_STAND_IN_ACTOR(CActor_FireBottleEmitter);
THORSK_STAND_IN_ACTOR(CActor_RollBarrel);
THORSK_STAND_IN_ACTOR(CActor_RollBarrelEmitter);
THORSK_STAND_IN_ACTOR(CActor_Boat);
THORSK_STAND_IN_ACTOR(CActor_Smoke2);
THORSK_STAND_IN_ACTOR(CActor_Weapon);
THORSK_STAND_IN_ACTOR(CEnemy_Wood);
THORSK_STAND_IN_ACTOR(CEnemy_Wood2);
THORSK_STAND_IN_ACTOR(CActor_ChainBall);
THORSK_STAND_IN_ACTOR(CEnemy_Cabinet);
THORSK_STAND_IN_ACTOR(CEnemy_WitchBesom);
THORSK_STAND_IN_ACTOR(CEnemy_WitchChain);
THORSK_STAND_IN_ACTOR(CActor_ClimbWall);
THORSK_STAND_IN_ACTOR(CEnemy_WitchAttack);
THORSK_STAND_IN_ACTOR(CActor_PrisonDoor);
THORSK_STAND_IN_ACTOR(CActor_Platform2);
THORSK_STAND_IN_ACTOR(CActor_RotateShield);
THORSK_STAND_IN_ACTOR(CActor_RiseAndFallPlat_Group);
THORSK_STAND_IN_ACTOR(CEnemy_SoldierStatuary);
THORSK_STAND_IN_ACTOR(CEnemy_Cook);
THORSK_STAND_IN_ACTOR(CActor_Oil);
THORSK_STAND_IN_ACTOR(CEnemy_Cleaner);
THORSK_STAND_IN_ACTOR(CActor_FireBarrel);
THORSK_STAND_IN_ACTOR(CActor_CrashCarriage);
THORSK_STAND_IN_ACTOR(CActor_Staute);
THORSK_STAND_IN_ACTOR(CActor_Vase);
THORSK_STAND_IN_ACTOR(CEnemy_FixedPorter);
THORSK_STAND_IN_ACTOR(CActor_FireHole);
THORSK_STAND_IN_ACTOR(CActor_PlatformFloat);
THORSK_STAND_IN_ACTOR(CActor_PlatformFloatEmitter);
THORSK_STAND_IN_ACTOR(CActor_PlatformRaft);
THORSK_STAND_IN_ACTOR(CActor_CompandFlat);
THORSK_STAND_IN_ACTOR(CEnemy_SkeletonRogue);
THORSK_STAND_IN_ACTOR(CEnemy_SkeletonSworder);
THORSK_STAND_IN_ACTOR(CEnemy_SkeletonMage);
THORSK_STAND_IN_ACTOR(CActor_DestroyAbleSlate);
THORSK_STAND_IN_ACTOR(CActor_Spike);
THORSK_STAND_IN_ACTOR(CActor_CandleHolder);
THORSK_STAND_IN_ACTOR(CActor_SwingFlag);
THORSK_STAND_IN_ACTOR(CActor_Chandelier);
THORSK_STAND_IN_ACTOR(CEnemy_WitchStand);
THORSK_STAND_IN_ACTOR(CActor_GooseFire);
THORSK_STAND_IN_ACTOR(CActor_PlatformUpDown);
THORSK_STAND_IN_ACTOR(CActor_StautePush);
THORSK_STAND_IN_ACTOR(CEnemy_Bats);
THORSK_STAND_IN_ACTOR(CActor_Spear);
THORSK_STAND_IN_ACTOR(CBoss_WitchFly);
THORSK_STAND_IN_ACTOR(CActor_Trolley);
THORSK_STAND_IN_ACTOR(CActor_Board);
THORSK_STAND_IN_ACTOR(CActor_SwitchDoor);
THORSK_STAND_IN_ACTOR(CEnemy_Spider);
THORSK_STAND_IN_ACTOR(CEnemy_Hedegepig);
THORSK_STAND_IN_ACTOR(CActor_FireStoneEmitter);
THORSK_STAND_IN_ACTOR(CActor_Bubble);
THORSK_STAND_IN_ACTOR(CActor_Spear_Short);
THORSK_STAND_IN_ACTOR(CActor_Elvaria);
THORSK_STAND_IN_ACTOR(CActor_EvilFish);
THORSK_STAND_IN_ACTOR(CActor_DropStoneEmitter);
THORSK_STAND_IN_ACTOR(CEnemy_Lizard);
THORSK_STAND_IN_ACTOR(CEnemy_Pig);
THORSK_STAND_IN_ACTOR(CEnemy_Wolf);
THORSK_STAND_IN_ACTOR(CBoss_Elvaria);
THORSK_STAND_IN_ACTOR(CActor_Catkins);
THORSK_STAND_IN_ACTOR(CActor_QuibbetStone);
THORSK_STAND_IN_ACTOR(CActor_AcceleAid);
THORSK_STAND_IN_ACTOR(CActor_DragonPillar);
THORSK_STAND_IN_ACTOR(CActor_Effect);
THORSK_STAND_IN_ACTOR(CActor_MiniActor);
THORSK_STAND_IN_ACTOR(CActor_SildeDoor);
THORSK_STAND_IN_ACTOR(CActor_EleNet);
THORSK_STAND_IN_ACTOR(CActor_FireDragon);
THORSK_STAND_IN_ACTOR(CActor_OgreCage);

// Stand-in: actors made only at run time.
THORSK_STAND_IN_ACTOR(CEnemy_Rat);
THORSK_STAND_IN_ACTOR(CActor_DropStone);
THORSK_STAND_IN_ACTOR(CActor_WeaponEgg);
THORSK_STAND_IN_ACTOR(CActor_WeaponChain);
THORSK_STAND_IN_ACTOR(CActor_WeaponBossWitch);
THORSK_STAND_IN_ACTOR(CActor_Instance);
THORSK_STAND_IN_ACTOR(CEnemy_CabinetScissor);
THORSK_STAND_IN_ACTOR(CBoss_ElvariaFlash);
THORSK_STAND_IN_ACTOR(CActor_WeaponWindmil);
THORSK_STAND_IN_ACTOR(CActor_WeaponFireBrand);
THORSK_STAND_IN_ACTOR(CActor_WeaponLineFireStone);
THORSK_STAND_IN_ACTOR(IActor_WeaponFireStone);
THORSK_STAND_IN_ACTOR(CEnemy_SpiderSilk);
THORSK_STAND_IN_ACTOR(CActor_WeaponMother);
THORSK_STAND_IN_ACTOR(CActor_WeaponGuitarSound);
THORSK_STAND_IN_ACTOR(IActor_WeaponApple);
THORSK_STAND_IN_ACTOR(IActor_WeaponFireBall);
THORSK_STAND_IN_ACTOR(CActor_CarriageWheel);
THORSK_STAND_IN_ACTOR(CActor_WitchLight);
THORSK_STAND_IN_ACTOR(CActor_FireBottle);
THORSK_STAND_IN_ACTOR(CActor_Expore);
THORSK_STAND_IN_ACTOR(CActor_DropWeapon);
THORSK_STAND_IN_ACTOR(CActor_Stone);
THORSK_STAND_IN_ACTOR(CActor_WeaponPlume);
THORSK_STAND_IN_ACTOR(CActor_FlashEle);
THORSK_STAND_IN_ACTOR(CActor_EleCircle);
THORSK_STAND_IN_ACTOR(CActor_BlackBall);
THORSK_STAND_IN_ACTOR(CActor_BlackHole);
THORSK_STAND_IN_ACTOR(CEnemy_WitchStandMagic);
