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
#include "CEnemy_Cabinet.h"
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
#include "CEnemy_WitchChain.h"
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
#include "CActor_WeaponChain.h"
#include "CActor_WeaponEgg.h"
#include "CActor_WeaponPlume.h"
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
#include "CBoss_WitchFly.h"
#include "CEnemy_WitchStand.h"
#include "CBoss_ElvariaFlash.h"
#include "CActor_BlackBall.h"
#include "CActor_EleNet.h"
#include "CActor_FlashEle.h"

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
// reports the answer set in m_bStandInHit (no hit unless a test sets it),
// and keeps the texture the bomb ball asks for (true: the bomb texture).
// The shackle chain shackles him (state 7), drags him and starts his
// quick-time sequence: this keeps his state and flag, moves him by each
// pull and answers his body's box.
class CActor_Boss_QuibbetZuzzi : public CActorStandIn {
public:
    enum BOSS_QUIBBET_ZUZZI_STATE { BOSS_STATE_LOCKED = 7 };
    bool CheckBeAttached(zoz::core::aabbox3df*, CActorBase*, ATTACK_PARAM*) { return m_bStandInHit; }
    void ChangeTexture(bool bomb) { m_bStandInBombTexture = bomb; }
    bool m_bStandInHit = false;
    bool m_bStandInBombTexture = false;
    void EnterState(BOSS_QUIBBET_ZUZZI_STATE state, int)
    {
        m_nPrevState = m_nState;
        m_nState = state;
    }
    void StartQTEFlag() { m_nQTEFlag = 1; }
    /// Moves by the pull; true when x or z changed.
    bool MoveByPull(zoz::core::vector3df pull)
    {
        const zoz::core::vector3df before = m_vPosition;
        m_vPosition += pull;
        return m_vPosition.X != before.X || m_vPosition.Z != before.Z;
    }
    /// The bounds of the body's collision box (the last ones when it has none).
    zoz::core::aabbox3df* GetBeAttackBox() override;
    int m_nState = 0;
    int m_nPrevState = 0;
    int m_nQTEFlag = 0;
    zoz::core::aabbox3df m_BeAttackBox{zoz::core::vector3df(-1, -1, -1), zoz::core::vector3df(1, 1, 1)};
};

// Stand-in: actors made only at run time.
THORSK_STAND_IN_ACTOR(CEnemy_WitchStandMagic);
