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
#include "CActor_EvilFish.h"
#include "CActor_MiniActor.h"
#include "CActor_QuibbetStone.h"
#include "CEnemy_Bats.h"
#include "CEnemy_CabinetScissor.h"
#include "CEnemy_Cleaner.h"
#include "CEnemy_Cook.h"
#include "CEnemy_FixedPorter.h"
#include "CEnemy_Hedegepig.h"
#include "CEnemy_Lizard.h"
#include "CEnemy_Pig.h"
#include "CEnemy_Pumpkin.h"
#include "CEnemy_SkeletonDefender.h"
#include "CEnemy_SkeletonMage.h"
#include "CEnemy_SkeletonRogue.h"
#include "CEnemy_SkeletonSworder.h"
#include "CEnemy_SkullChain.h"
#include "CEnemy_SoldierStatuary.h"
#include "CEnemy_Spider.h"
#include "CEnemy_Wheel.h"
#include "CEnemy_Witch.h"
#include "CEnemy_WitchAttack.h"
#include "CEnemy_WitchBesom.h"
#include "CEnemy_Wolf.h"
#include "CEnemy_Wood.h"
#include "CActor_AITest.h"
#include "CActor_QTEReactor.h"
#include "CActor_Barrel.h"
#include "CActor_Bird.h"
#include "CActor_Bubble.h"
#include "CActor_Bonus.h"
#include "CActor_BridgePiece.h"
#include "CActor_Carriage.h"
#include "CActor_CastleDoor.h"
#include "CActor_CarriageWheel.h"
#include "CActor_Catkins.h"
#include "CActor_ChainBall.h"
#include "CActor_Cart.h"
#include "CActor_Chandelier.h"
#include "CActor_Chest.h"
#include "CActor_ClimbWall.h"
#include "CActor_CrashCarriage.h"
#include "CActor_WeaponBossWitch.h"
#include "CActor_WeaponGuitarSound.h"
#include "CActor_WeaponMother.h"
#include "CActor_Deck.h"
#include "CActor_DropStone.h"
#include "CActor_DropWeapon.h"
#include "CActor_Effect.h"
#include "CActor_Emitter.h"
#include "CActor_FireBottle.h"
#include "CActor_FireHole.h"
#include "CActor_FireBarrel.h"
#include "CActor_FireStoneEmitter.h"
#include "CActor_Gift.h"
#include "CActor_GiftCircle.h"
#include "CActor_GooseFire.h"
#include "CActor_Heart.h"
#include "CActor_LaserAid.h"
#include "CActor_OgreCage.h"
#include "CActor_Ogres.h"
#include "CActor_Oil.h"
#include "CActor_PrisonDoor.h"
#include "CActor_PrisonSwitch.h"
#include "CActor_RollBarrel.h"
#include "CActor_AcceleAid.h"
#include "CActor_BlockTrunk.h"
#include "CActor_Board.h"
#include "CActor_Boat.h"
#include "CActor_CompandFlat.h"
#include "CActor_Jumper.h"
#include "CActor_Lotus.h"
#include "CActor_Platform.h"
#include "CActor_Platform2.h"
#include "CActor_PlatformFloat.h"
#include "CActor_PlatformFloatEmitter.h"
#include "CActor_PlatformRaft.h"
#include "CActor_PlatformUpDown.h"
#include "CActor_RiseAndFallPlat_Group.h"
#include "CActor_RollObject.h"
#include "CActor_Rope.h"
#include "CActor_RotateShield.h"
#include "CActor_SildeDoor.h"
#include "CActor_Smoke2.h"
#include "CActor_Spear.h"
#include "CActor_Spear_Short.h"
#include "CActor_Spike.h"
#include "CActor_StautePush.h"
#include "CActor_SwingFlag.h"
#include "CActor_SwingPoint.h"
#include "CActor_SwitchDoor.h"
#include "CActor_WeaponFlyApple.h"
#include "CActor_WeaponLineFireStone.h"
#include "CActor_WeaponParabola.h"
#include "CActor_DragonPillar.h"
#include "CActor_Elvaria.h"
#include "CActor_FireDragon.h"
#include "CActor_Weapon.h"
#include "CActor_WeaponDragonFireBall.h"
#include "CActor_WeaponWindmil.h"
#include "CBoss_Dragon.h"
#include "CBoss_Elvaria.h"
#include "CBoss_ElvariaFlash.h"
#include "CActor_Boss_QuibbetZuzzi.h"
#include "CEnemy_WitchStandMagic.h"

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

// Stand-in: a run-time actor that its creator starts and that ends itself:
// active from its creation, moving straight from one point to another over
// a travel time (when given one), and, with a lifetime (ms, 0 for none),
// gone once that has run out, as the real one goes after its flight or its
// spell.
class CActorStandInRunTime : public CActorStandIn {
public:
    void InitForTemp() override
    {
        CActorStandIn::InitForTemp();
        SetActive(true);
    }
    void Update() override
    {
        CActorStandIn::Update();
        m_nStandInAgeMs += (int)m_fFrameTime;
        if (m_nStandInTravelMs > 0) {
            const float t = m_nStandInAgeMs >= m_nStandInTravelMs ? 1.0f
                                                                   : (float)m_nStandInAgeMs / (float)m_nStandInTravelMs;
            m_vPosition = m_vStandInFrom + (m_vStandInTo - m_vStandInFrom) * t;
        }
        CActorBase::UpdateRotateAndPosition();
        if (m_nStandInLifeMs > 0 && m_nStandInAgeMs >= m_nStandInLifeMs) {
            SetVisiable(false);
            SetActive(false);
        }
    }
    /// Starts the straight move from from to to over travelMs, ending after lifeMs.
    void StandInMove(const zoz::core::vector3df& from, const zoz::core::vector3df& to, int travelMs, int lifeMs)
    {
        m_vPosition = m_vStandInFrom = from;
        m_vStandInTo = to;
        m_nStandInTravelMs = travelMs;
        m_nStandInLifeMs = lifeMs;
        m_nStandInAgeMs = 0;
        m_bNoCameraClip = true;
        SetVisiable(true);
    }
    zoz::core::vector3df m_vStandInFrom, m_vStandInTo;
    int m_nStandInTravelMs = 0;
    int m_nStandInLifeMs = 0;
    int m_nStandInAgeMs = 0;
};

#define THORSK_STAND_IN_ACTOR(Name)     \
    class Name : public CActorStandIn { \
    }

// Stand-in: the egg and the shackle chain fly and hit with their own
// subsystem. These keep what the hero sets and record his calls.
class CActor_WeaponEgg : public CActorStandInRunTime {
public:
    /// 2 thrown, 6 picked up.
    virtual void EnterState(int state) { m_nState = state; }
    /// Records the launch: start, target, launch delay in ms and kind (0
    /// plain, 1 the hero can pick it up).
    virtual void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target, float delay, int kind)
    {
        m_vStandInStart = start;
        m_vStandInTarget = target;
        m_fStandInDelay = delay;
        m_nStandInKind = kind;
        StandInMove(start, target, 1000 + (int)delay, 3000);
    }
    zoz::core::vector3df m_vStandInStart, m_vStandInTarget;
    float m_fStandInDelay = 0.0f;
    int m_nStandInKind = -1;
    virtual void SetThrowToTarget(int toTarget) { m_nThrowToTarget = toTarget; }
    virtual void SetThrowSpeed(float speed) { m_fThrowSpeed = speed; }
    CActorBase* m_pTarget = nullptr;
    int m_nState = 0;
    int m_nThrowToTarget = -1;
    float m_fThrowSpeed = 0.0f;
};
class CActor_WeaponChain : public CActorStandInRunTime {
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
    /// Records where and how the villain boss summons her.
    void InitForCreate(int patrolRadius, int leashRadius, int attackFrames, zoz::core::vector3df& position)
    {
        m_StandInCreate = {patrolRadius, leashRadius, attackFrames};
        m_vPosition = position;
        SetActive(true);
    }
    std::vector<int> m_StandInCreate;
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

// Stand-in: level records.
THORSK_STAND_IN_ACTOR(CEnemy_Cabinet);
THORSK_STAND_IN_ACTOR(CBoss_WitchFly);
THORSK_STAND_IN_ACTOR(CActor_EleNet);

// Stand-in: actors made only at run time.
// Stand-in: the feather flies with its own subsystem; this records its launch.
class CActor_WeaponPlume : public CActorStandInRunTime {
public:
    void InitForCreate(zoz::core::vector3df& start, zoz::core::vector3df& target, zoz::core::vector3df& hero,
                       float speed, int kind)
    {
        m_vStandInStart = start;
        m_vStandInTarget = target;
        m_vStandInHero = hero;
        m_fStandInSpeed = speed;
        m_nStandInKind = kind;
        StandInMove(start, target, 800, 2000);
    }
    zoz::core::vector3df m_vStandInStart, m_vStandInTarget, m_vStandInHero;
    float m_fStandInSpeed = 0.0f;
    int m_nStandInKind = -1;
};
// Stand-in: the lightning bolt and ring strike with their own subsystem.
// These record what their owner asks; a bolt sent to its state 7 and a ring
// ended with DeActive_Actor go inactive, as the real ones do.
class CActor_FlashEle : public CActorStandInRunTime {
public:
    enum ACTOR_FLASHELE_TYPE { TYPE_AT_HERO = 0, TYPE_RING = 1, TYPE_RISING = 2 };
    struct SStandInStrike {
        zoz::core::vector3df a, b;
        float delay, warning;
        int type;
    };
    void Active_Init(const zoz::core::vector3df& a, const zoz::core::vector3df& b, float delay, float warning,
                     ACTOR_FLASHELE_TYPE type)
    {
        m_StandInStrikes.push_back({a, b, delay, warning, (int)type});
    }
    virtual void EnterState(int state)
    {
        m_nState = state;
        m_StandInStates.push_back(state);
        if (state == 7)
            SetActive(false);
    }
    void DeActive_Actor() { EnterState(7); }
    int m_nState = 0;
    std::vector<SStandInStrike> m_StandInStrikes;
    std::vector<int> m_StandInStates;
};
class CActor_EleCircle : public CActorStandInRunTime {
public:
    void Active_Init(const zoz::core::vector3df& centre, float radius)
    {
        m_StandInRings.push_back(centre);
        m_fStandInRadius = radius;
    }
    void StartEffect(zoz::core::vector3df point) { m_StandInMarkers.push_back(point); }
    void DeActive_Actor()
    {
        ++m_nStandInEnded;
        SetActive(false);
    }
    std::vector<zoz::core::vector3df> m_StandInRings, m_StandInMarkers;
    float m_fStandInRadius = 0.0f;
    int m_nStandInEnded = 0;
};
// Stand-in: the black ball and the black hole fall, roll and pull with their
// own subsystem. These record how they were started and the states asked for.
class CActor_BlackBall : public CActorStandInRunTime {
public:
    void InitForCreate(zoz::core::vector3df const& point, float value, bool bomb)
    {
        m_vStandInPoint = point;
        m_fStandInValue = value;
        m_bStandInBomb = bomb;
        StandInMove(point + zoz::core::vector3df(0.0f, 1600.0f, 0.0f), point, 1000, 5000);
    }
    zoz::core::vector3df m_vStandInPoint;
    float m_fStandInValue = 0.0f;
    bool m_bStandInBomb = false;
};
class CActor_BlackHole : public CActorStandInRunTime {
public:
    void InitForCreate(zoz::core::vector3df const& point)
    {
        m_vStandInPoint = point;
        StandInMove(point + zoz::core::vector3df(0.0f, 600.0f, 0.0f), point + zoz::core::vector3df(0.0f, 600.0f, 0.0f),
                    0, 0);
    }
    /// 1 released: it pulls for 8000 ms and bursts; 5 bursts now.
    virtual void EnterState(int state)
    {
        m_nState = state;
        m_StandInStates.push_back(state);
        if (state == 1) {
            m_nStandInAgeMs = 0;
            m_nStandInLifeMs = 8000;
        } else if (state == 5) {
            m_nStandInAgeMs = 0;
            m_nStandInLifeMs = 1;
        }
    }
    zoz::core::vector3df m_vStandInPoint;
    int m_nState = 0;
    std::vector<int> m_StandInStates;
};
