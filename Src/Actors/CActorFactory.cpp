// The two type tables of the actor factory: the class built for a level
// record and the class built for an actor spawned during play.

#include "CActorBase.h"
#include "CActorClasses.h"
#include "CAIManager.h"
#include "CGameObjectManager.h"
#include "CGameObjects.h"
#include "Memory.h"

namespace {

// Turns numeric actor ids into objects through two separate tables. A level record goes through
// CreateActor, which picks the class from the record's type, links actor, record and managers, and
// only then calls Initialize. An actor spawned during play goes through CreateTempActor, which
// allocates and nothing more, so its caller has to set it up and start it. The tables also differ
// on an id they don't list: the level table falls back to a plain CActorBase, the spawn table
// returns null. GetActorPropertyCount is a third table keyed by the same ids.
CActorBase* newLevelActor(int type)
{
    // An id left out of this switch does not fail: it falls to the default and becomes a plain
    // CActorBase, so a forgotten entry shows up as an object without its behaviour. Several ids
    // may share one class, but an id can stand in only one case, since duplicate labels do not
    // compile.
    switch (type) {
    case 1: case 157: case 193: return GAME_NEW CActor_Hero;
    case 116: return GAME_NEW CActor_HeroMulrow;
    case 174: return GAME_NEW CActor_HeroCart;
    case 2: case 3: case 4: case 5: case 6: case 9: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
    case 18: case 20: case 23: case 24: case 40: case 42: case 45: case 50: case 60: case 69: case 70: case 71:
    case 72: case 73: case 74: case 75: case 76: case 77: case 78: case 79: case 80: case 81: case 82: case 83:
    case 84: case 91: case 92: case 93: case 95: case 108: case 109: case 110: case 111: case 130: case 131:
    case 132: case 144: case 145: case 146: case 147: case 148: case 149: case 150: case 155: case 156: case 165:
    case 195: case 203: case 206: case 207: case 214: case 215: case 216: case 217: case 223: case 226: case 227:
    case 230: case 231: case 234: case 235: case 236: case 239: case 243: case 244: case 246: case 247: case 248:
    case 249: case 251: case 252: case 253: case 254: case 255: case 257: case 258: case 261: case 262: case 263:
    case 265: case 266: {
        // One class serves this whole group, so the id is stored in the deck to tell the kinds
        // apart. It is set here, before CreateActor calls Initialize, so the kind is already known
        // there. The other classes shared by several ids are not handed theirs in this function.
        CActor_Deck* deck = GAME_NEW CActor_Deck;
        deck->m_nDeckKind = type;
        return deck;
    }
    case 7: case 58: case 59: return GAME_NEW CActor_Cart;
    case 8: return GAME_NEW CActor_Wood;
    case 10: return GAME_NEW CActor_Bonus;
    case 19: return GAME_NEW CActor_Lotus;
    case 26: return GAME_NEW CEnemy_VillagerNormal;
    case 27: case 33: case 34: return GAME_NEW CActor_RollObject;
    case 28: case 43: case 47: case 68: return GAME_NEW CActor_Barrel;
    case 29: case 209: return GAME_NEW CEnemy_VillagerRange;
    case 30: return GAME_NEW CEnemy_VillagerStrong;
    case 31: case 44: case 172: case 173: case 196: return GAME_NEW CActor_Heart;
    case 32: return GAME_NEW CActor_Gift;
    case 35: return GAME_NEW CActor_Chest;
    case 36: return GAME_NEW CActor_BridgePiece;
    case 37: return GAME_NEW CActor_Platform;
    case 38: return GAME_NEW CEnemy_StrongBoss;
    case 39: return GAME_NEW CActor_BlockTrunk;
    case 46: return GAME_NEW CActor_Emitter;
    case 49: case 89: return GAME_NEW CActor_Bird;
    case 52: return GAME_NEW CEnemy_VillagerFarmer;
    case 53: return GAME_NEW CEnemy_Emitter;
    case 54: case 55: case 56: case 57: case 142: case 143: case 154: case 237: case 240: return GAME_NEW CActor_Jumper;
    case 61: return GAME_NEW CRat_Emitter;
    case 63: case 102: return GAME_NEW CEnemy_SkullChain;
    case 64: return GAME_NEW CEnemy_Pumpkin;
    case 65: return GAME_NEW CEnemy_Wheel;
    case 66: return GAME_NEW CEnemy_Witch;
    case 67: return GAME_NEW CActor_CastleDoor;
    case 85: return GAME_NEW CActor_Carriage;
    case 86: return GAME_NEW CActor_FireBottleEmitter;
    case 87: return GAME_NEW CActor_RollBarrel;
    case 88: return GAME_NEW CActor_RollBarrelEmitter;
    case 90: return GAME_NEW CActor_Boat;
    case 94: return GAME_NEW CActor_Smoke2;
    case 96: case 133: case 200: case 241: case 250: return GAME_NEW CActor_Weapon;
    case 97: return GAME_NEW CEnemy_Wood;
    case 98: return GAME_NEW CEnemy_Wood2;
    case 100: case 197: return GAME_NEW CActor_ChainBall;
    case 101: return GAME_NEW CEnemy_Cabinet;
    case 103: return GAME_NEW CEnemy_WitchBesom;
    case 104: return GAME_NEW CEnemy_WitchChain;
    case 105: case 112: case 152: case 228: return GAME_NEW CActor_SwingPoint;
    case 106: return GAME_NEW CActor_ClimbWall;
    case 107: return GAME_NEW CEnemy_WitchAttack;
    case 113: return GAME_NEW CActor_PrisonDoor;
    case 114: return GAME_NEW CActor_PrisonSwitch;
    case 115: case 123: return GAME_NEW CActor_Platform2;
    case 117: return GAME_NEW CActor_RotateShield;
    case 118: return GAME_NEW CActor_RiseAndFallPlat_Group;
    case 119: return GAME_NEW CEnemy_SoldierStatuary;
    case 120: return GAME_NEW CEnemy_Cook;
    case 121: return GAME_NEW CActor_Oil;
    case 122: return GAME_NEW CEnemy_Cleaner;
    case 124: return GAME_NEW CActor_FireBarrel;
    case 125: return GAME_NEW CActor_CrashCarriage;
    case 127: return GAME_NEW CActor_Staute;
    case 128: case 129: return GAME_NEW CActor_Vase;
    case 134: return GAME_NEW CEnemy_FixedPorter;
    case 135: case 136: case 137: return GAME_NEW CActor_LaserAid;
    case 138: return GAME_NEW CActor_FireHole;
    case 139: case 140: return GAME_NEW CActor_PlatformFloat;
    case 141: return GAME_NEW CActor_PlatformFloatEmitter;
    case 151: return GAME_NEW CActor_PlatformRaft;
    case 153: return GAME_NEW CActor_CompandFlat;
    case 158: return GAME_NEW CEnemy_SkeletonDefender;
    case 159: return GAME_NEW CEnemy_SkeletonRogue;
    case 160: case 219: return GAME_NEW CEnemy_SkeletonSworder;
    case 161: case 220: return GAME_NEW CEnemy_SkeletonMage;
    case 162: return GAME_NEW CActor_Rope;
    case 163: return GAME_NEW CActor_DestroyAbleSlate;
    case 164: return GAME_NEW CActor_Spike;
    case 166: return GAME_NEW CActor_CandleHolder;
    case 167: return GAME_NEW CActor_SwingFlag;
    case 168: return GAME_NEW CActor_Chandelier;
    case 169: return GAME_NEW CEnemy_WitchStand;
    case 170: return GAME_NEW CActor_GooseFire;
    case 171: return GAME_NEW CActor_PlatformUpDown;
    case 175: return GAME_NEW CActor_SwitchTread;
    case 176: return GAME_NEW CActor_StautePush;
    case 177: return GAME_NEW CEnemy_Bats;
    case 178: case 179: case 180: case 181: return GAME_NEW CActor_Spear;
    case 182: return GAME_NEW CBoss_WitchFly;
    case 183: return GAME_NEW CActor_Trolley;
    case 184: return GAME_NEW CActor_Board;
    case 185: case 188: return GAME_NEW CActor_SwitchDoor;
    case 186: return GAME_NEW CActor_Ogres;
    case 187: return GAME_NEW CEnemy_Spider;
    case 189: return GAME_NEW CEnemy_Hedegepig;
    case 190: return GAME_NEW CActor_FireStoneEmitter;
    case 191: return GAME_NEW CActor_Bubble;
    case 192: return GAME_NEW CActor_Spear_Short;
    case 194: return GAME_NEW CActor_Elvaria;
    case 198: return GAME_NEW CBoss_Dragon;
    case 199: return GAME_NEW CActor_EvilFish;
    case 201: return GAME_NEW CActor_DropStoneEmitter;
    case 204: return GAME_NEW CEnemy_Lizard;
    case 205: return GAME_NEW CActor_Boss_QuibbetZuzzi;
    case 210: return GAME_NEW CEnemy_Pig;
    case 211: return GAME_NEW CEnemy_Wolf;
    case 212: return GAME_NEW CBoss_Elvaria;
    case 218: case 222: case 224: case 256: return GAME_NEW CActor_Catkins;
    case 221: return GAME_NEW CActor_QuibbetStone;
    case 229: return GAME_NEW CActor_AcceleAid;
    case 232: return GAME_NEW CActor_QTEReactor;
    case 233: return GAME_NEW CActor_DragonPillar;
    case 238: return GAME_NEW CActor_Effect;
    case 242: return GAME_NEW CActor_MiniActor;
    case 245: return GAME_NEW CActor_SildeDoor;
    // The model table row for this class matches only when the actor's m_nType is 259. This
    // function does not set m_nType, so the id has to reach the actor by another way before its
    // model is looked up.
    case 259: return GAME_NEW CActor_EleNet;
    case 260: return GAME_NEW CActor_FireDragon;
    case 264: return GAME_NEW CActor_OgreCage;
    // 21, 22, 25, 41, 48, 51, 62, 99, 126, 202, 208, 213, 225 and every id
    // outside 1-266 have no class of their own.
    default: return GAME_NEW CActorBase;
    }
}

} // namespace

// Builds, links and initialises the actor of one level record. A null record is accepted: it
// counts as type 0, which no case lists, so the result is a plain CActorBase with a null
// m_pRecord.
CActorBase* CActorBase::CreateActor(CGameObject_Actor* record)
{
    CActorBase* actor = newLevelActor(record ? record->m_nTypeID : 0);
    if (!actor)
        return nullptr;
    actor->m_pRecord = record;
    if (record) {
        // The link runs both ways from here on: the actor reads its record, and the record finds
        // its actor. Any earlier value of m_pActor is replaced.
        record->m_pActor = actor;
        // A record without a manager, or a manager without an AI manager, still gives an actor;
        // both pointers below are then null.
        CAIManager* ai = record->m_pManager ? record->m_pManager->m_pAIManager : nullptr;
        actor->m_pAIManager = ai;
        actor->m_pBackGround = ai ? ai->m_pBackGround : nullptr;
    }
    // Must stay last. Initialize is virtual, so the version of the class chosen above runs, and it
    // may use the record, AI manager and background set before it.
    actor->Initialize();
    return actor;
}

// Unlike CreateActor, this sets no record, type or manager and calls neither Initialize nor
// InitForTemp; all of that is left to the caller, who must also check for null. Where an id is
// listed in both tables, both give the same class, so keep them in step when changing one.
CActorBase* CActorBase::CreateTempActor(int id)
{
    switch (id) {
    case 10: return GAME_NEW CActor_Bonus;
    case 26: return GAME_NEW CEnemy_VillagerNormal;
    case 27: case 33: case 34: return GAME_NEW CActor_RollObject;
    case 29: return GAME_NEW CEnemy_VillagerRange;
    case 30: return GAME_NEW CEnemy_VillagerStrong;
    case 31: case 44: return GAME_NEW CActor_Heart;
    case 32: return GAME_NEW CActor_Gift;
    case 52: return GAME_NEW CEnemy_VillagerFarmer;
    // Ids 62, 202, 208 and 213 have a class only in this table; in a level record they give a
    // plain CActorBase.
    case 62: return GAME_NEW CEnemy_Rat;
    case 64: return GAME_NEW CEnemy_Pumpkin;
    case 66: return GAME_NEW CEnemy_Witch;
    case 96: case 133: case 200: return GAME_NEW CActor_Weapon;
    case 103: return GAME_NEW CEnemy_WitchBesom;
    case 104: return GAME_NEW CEnemy_WitchChain;
    case 107: return GAME_NEW CEnemy_WitchAttack;
    case 139: case 140: return GAME_NEW CActor_PlatformFloat;
    case 202: return GAME_NEW CActor_DropStone;
    // Starts to move only with InitForCreate: a delay of 500 gives a flight of 1500 ms, and the
    // egg goes inactive at 3000 ms.
    case 208: return GAME_NEW CActor_WeaponEgg;
    case 213: return GAME_NEW CActor_WeaponChain;
    // Ids from 9979 up lie outside the level range of 1-266, so they cannot clash with a level
    // type.
    case 9979: return GAME_NEW CActor_WeaponBossWitch;
    case 9980: return GAME_NEW CActor_Instance;
    case 9981: return GAME_NEW CEnemy_CabinetScissor;
    case 9982: return GAME_NEW CBoss_ElvariaFlash;
    case 9983: return GAME_NEW CActor_WeaponWindmil;
    case 9984: return GAME_NEW CActor_WeaponFireBrand;
    case 9985: return GAME_NEW CActor_WeaponLineFireStone;
    case 9986: return GAME_NEW IActor_WeaponFireStone;
    case 9987: return GAME_NEW CEnemy_SpiderSilk;
    case 9988: return GAME_NEW CActor_WeaponMother;
    case 9989: return GAME_NEW CActor_WeaponGuitarSound;
    case 9990: return GAME_NEW IActor_WeaponApple;
    case 9991: return GAME_NEW IActor_WeaponFireBall;
    case 9992: return GAME_NEW CActor_CarriageWheel;
    case 9993: return GAME_NEW CActor_AITest;
    case 9994: return GAME_NEW CActor_RollBarrel;
    case 9995: return GAME_NEW CActor_WitchLight;
    case 9996: return GAME_NEW CActor_FireBottle;
    case 9997: return GAME_NEW CActor_Expore;
    case 9998: return GAME_NEW CActor_DropWeapon;
    case 9999: return GAME_NEW CActor_Stone;
    case 10000: return GAME_NEW CActor_WeaponPlume;
    case 10001: return GAME_NEW CActor_FlashEle;
    case 10002: return GAME_NEW CActor_EleCircle;
    // InitForCreate starts it 1600 above the given point and brings it down in 1000 ms; at 250 ms
    // it is still 1200 above.
    case 10003: return GAME_NEW CActor_BlackBall;
    // Has no lifetime at first and hangs 600 above its point until EnterState(1) gives it 8000 ms
    // or EnterState(5) ends it.
    case 10004: return GAME_NEW CActor_BlackHole;
    case 10005: return GAME_NEW CEnemy_WitchStandMagic;
    default: return nullptr;
    }
}

// Looks up the count by id, without needing an actor. Zero covers both an unknown id and a known
// one with no entry: 33 gives 4, while 64 gives 0 although CreateTempActor can build it. A new id
// that has properties therefore needs its own entry here too.
int CActorBase::GetActorPropertyCount(int id)
{
    switch (id) {
    case 10: case 53: case 139: case 140: return 3;
    case 27: case 33: case 34: return 4;
    case 62: return 6;
    case 29: case 66: return 8;
    case 26: case 30: case 52: case 107: return 9;
    case 104: return 10;
    case 103: return 12;
    default: return 0;
    }
}
