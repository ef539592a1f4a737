// The models of the stand-in actors: what each loads until its own class
// is built, so that a placed object is never invisible.

#include "CActorStandIns.h"

#include "ActorPatterns.h"
#include "ISceneNode.h"

#include <typeinfo>

namespace {

/// A row for every type of the class.
const int ANY_TYPE = -1;

struct StandInModelRow {
    const std::type_info* cls;
    /// The level or run-time type id, or ANY_TYPE.
    int type;
    const char* model;
};

// The classes without a row have no model of their own: the invisible
// emitters and throwers (CActor_Emitter, CActor_FireBottleEmitter,
// CActor_PlatformFloatEmitter, CActor_FireStoneEmitter,
// CActor_DropStoneEmitter, CActor_WeaponMother), the lightning whose nodes
// are effect records (CActor_FlashEle, CActor_EleCircle) and the
// quick-time-event reactor.
const StandInModelRow kStandInModels[] = {
    // Level objects.
    {&typeid(CActor_Lotus), 19, "Actors/lotus.bdae"},
    {&typeid(CActor_RollObject), 27, "Actors/carriage2_1.bdae"},
    {&typeid(CActor_RollObject), 33, "Actors/roll_stone_2.bdae"},
    {&typeid(CActor_RollObject), 34, "Actors/spike.bdae"},
    {&typeid(CActor_Platform), 37, "Actors/platform.bdae"},
    {&typeid(CActor_BlockTrunk), 39, "Actors/push_trunk.bdae"},
    {&typeid(CActor_Jumper), 54, "Actors/bumper_1.bdae"},
    {&typeid(CActor_Jumper), 55, "Actors/bumper_2.bdae"},
    {&typeid(CActor_Jumper), 56, "Actors/bumper_3.bdae"},
    {&typeid(CActor_Jumper), 57, "Actors/bumper_4.bdae"},
    {&typeid(CActor_Jumper), 142, "Actors/obj_chair_anim.bdae"},
    {&typeid(CActor_Jumper), 143, "Actors/obj_couch_anim.bdae"},
    {&typeid(CActor_Jumper), 154, "Actors/pole.bdae"},
    {&typeid(CActor_Jumper), 237, "Actors/bounceleaves_anim.bdae"},
    {&typeid(CActor_Jumper), 240, "Actors/bounceleaves_anim.bdae"},
    {&typeid(CActor_CastleDoor), 67, "Actors/door_anim.bdae"},
    {&typeid(CActor_Boat), 90, "Actors/boat.bdae"},
    {&typeid(CActor_PrisonDoor), 113, "Actors/prison_door.bdae"},
    {&typeid(CActor_PrisonSwitch), 114, "Actors/switch_anim.bdae"},
    {&typeid(CActor_Platform2), 115, "Actors/circle1.bdae"},
    {&typeid(CActor_Platform2), 123, "Actors/circle2.bdae"},
    {&typeid(CActor_RotateShield), 117, "Actors/shield1.bdae"},
    {&typeid(CActor_RiseAndFallPlat_Group), 118, "Actors/box.bdae"},
    {&typeid(CActor_FireHole), 138, "Actors/keng.bdae"},
    {&typeid(CActor_PlatformFloat), 139, "Actors/board1.bdae"},
    {&typeid(CActor_PlatformFloat), 140, "Actors/board2.bdae"},
    {&typeid(CActor_PlatformRaft), 151, "Actors/raft.bdae"},
    {&typeid(CActor_CompandFlat), 153, "Actors/bat.bdae"},
    {&typeid(CActor_PlatformUpDown), 171, "Actors/box_02.bdae"},
    {&typeid(CActor_Spear), 178, "Actors/obj_spear_l.bdae"},
    {&typeid(CActor_Spear), 179, "Actors/obj_spear_r.bdae"},
    {&typeid(CActor_Spear), 180, "Actors/obj_spear_t.bdae"},
    {&typeid(CActor_Spear), 181, "Actors/obj_spear_b.bdae"},
    {&typeid(CActor_Board), 184, "Actors/board3.bdae"},
    {&typeid(CActor_SwitchDoor), 185, "Actors/stonedoor01_anim.bdae"},
    {&typeid(CActor_SwitchDoor), 188, "Actors/stonedoor02_anim.bdae"},
    {&typeid(CActor_Ogres), 186, "Actors/ogres01_anim.bdae"},
    {&typeid(CActor_Spear_Short), 192, "Actors/obj_spear01.bdae"},
    {&typeid(CActor_AcceleAid), 229, "Actors/add_speed.bdae"},
    {&typeid(CActor_SildeDoor), 245, "Actors/slidedoor_anim.bdae"},
    {&typeid(CActor_EleNet), 259, "Actors/eff_light2.bdae"},
    {&typeid(CActor_OgreCage), 264, "Actors/cage.bdae"},
    // Enemies, bosses and the figures of the stages.
    {&typeid(CEnemy_SkullChain), 63, "Actors/enemy_plant.bdae"},
    {&typeid(CEnemy_SkullChain), 102, "Actors/skullchain_anim.bdae"},
    {&typeid(CEnemy_Pumpkin), ANY_TYPE, "Actors/pumpkin_anim.bdae"},
    {&typeid(CEnemy_Wheel), ANY_TYPE, "Actors/wheel_anim.bdae"},
    {&typeid(CEnemy_Witch), ANY_TYPE, "Actors/enemy_witch_anim.bdae"},
    {&typeid(CEnemy_Wood), ANY_TYPE, "Actors/enemy_plant.bdae"},
    {&typeid(CEnemy_Wood2), ANY_TYPE, "Actors/enemy_plant.bdae"},
    {&typeid(CEnemy_Cabinet), ANY_TYPE, "Actors/cabinet_anim.bdae"},
    {&typeid(CEnemy_WitchBesom), ANY_TYPE, "Actors/flywitch_anim.bdae"},
    {&typeid(CEnemy_WitchChain), ANY_TYPE, "Actors/shackleswitch_anim.bdae"},
    {&typeid(CEnemy_WitchAttack), ANY_TYPE, "Actors/attackwitch01_anim.bdae"},
    {&typeid(CEnemy_SoldierStatuary), ANY_TYPE, "Actors/soldier_statuary_anim.bdae"},
    {&typeid(CEnemy_Cook), ANY_TYPE, "Actors/cook_anim.bdae"},
    {&typeid(CEnemy_Cleaner), ANY_TYPE, "Actors/cleaner_anim.bdae"},
    {&typeid(CEnemy_FixedPorter), ANY_TYPE, "Actors/porter.bdae"},
    {&typeid(CEnemy_SkeletonDefender), ANY_TYPE, "Actors/skeleton_defender_anim.bdae"},
    {&typeid(CEnemy_SkeletonRogue), ANY_TYPE, "Actors/skeleton_rogue_anim.bdae"},
    {&typeid(CEnemy_SkeletonSworder), 160, "Actors/skeleton_sworder_anim.bdae"},
    {&typeid(CEnemy_SkeletonSworder), 219, "Actors/skeletonl_sworder_anim.bdae"},
    {&typeid(CEnemy_SkeletonMage), 161, "Actors/skeleton_witch_anim.bdae"},
    {&typeid(CEnemy_SkeletonMage), 220, "Actors/skeletonl_witch_anim.bdae"},
    {&typeid(CEnemy_WitchStand), ANY_TYPE, "Actors/flywitch_anim.bdae"},
    {&typeid(CActor_GooseFire), ANY_TYPE, "Actors/goose.bdae"},
    {&typeid(CEnemy_Bats), ANY_TYPE, "Actors/bianful.bdae"},
    {&typeid(CBoss_WitchFly), ANY_TYPE, "Actors/bosswitch2_anim.bdae"},
    {&typeid(CEnemy_Spider), ANY_TYPE, "Actors/enemy_spider_anim.bdae"},
    {&typeid(CEnemy_Hedegepig), ANY_TYPE, "Actors/porcupine_anim.bdae"},
    {&typeid(CActor_Elvaria), ANY_TYPE, "Actors/actor_elvaria_anim.bdae"},
    {&typeid(CBoss_Dragon), ANY_TYPE, "Actors/enemy_dargon_skin.bdae"},
    {&typeid(CActor_EvilFish), ANY_TYPE, "Actors/evilfish_anim.bdae"},
    {&typeid(CEnemy_Lizard), ANY_TYPE, "Actors/lizards_anim.bdae"},
    {&typeid(CActor_Boss_QuibbetZuzzi), ANY_TYPE, "Actors/enemy_goose_anim.bdae"},
    {&typeid(CEnemy_Pig), ANY_TYPE, "Actors/enemy_pig_anim.bdae"},
    {&typeid(CEnemy_Wolf), ANY_TYPE, "Actors/worf_anim.bdae"},
    {&typeid(CBoss_Elvaria), ANY_TYPE, "Actors/enemy_elvaria01_anim.bdae"},
    {&typeid(CActor_QuibbetStone), ANY_TYPE, "Actors/roll_stone_1.bdae"},
    {&typeid(CActor_DragonPillar), ANY_TYPE, "Actors/pilars2_anim.bdae"},
    {&typeid(CActor_MiniActor), ANY_TYPE, "Actors/swamp_rathole.bdae"},
    {&typeid(CActor_FireDragon), ANY_TYPE, "Actors/Dragon.bdae"},
    // Weapons the hero takes up or throws.
    {&typeid(CActor_Weapon), 96, "Actors/w_tree.bdae"},
    {&typeid(CActor_Weapon), 133, "Actors/weapons_stone.bdae"},
    {&typeid(CActor_Weapon), 200, "Actors/weapons_stone.bdae"},
    {&typeid(CActor_Weapon), 241, "Actors/saoba_2.bdae"},
    {&typeid(CActor_Weapon), 250, "Actors/dragon_kao_shou.bdae"},
    {&typeid(CActor_WeaponEgg), ANY_TYPE, "Actors/egg_anim.bdae"},
    {&typeid(CActor_WeaponChain), ANY_TYPE, "Actors/shackles_Thorsk.bdae"},
    {&typeid(CActor_WeaponFlyApple), ANY_TYPE, "Actors/ball_s.bdae"},
    // Actors made only at run time.
    {&typeid(CActor_DropStone), ANY_TYPE, "Actors/drop_stone5_anim.bdae"},
    {&typeid(CActor_WeaponBossWitch), ANY_TYPE, "Actors/laveball.bdae"},
    {&typeid(CActor_Instance), ANY_TYPE, "Actors/boss1.bdae"},
    {&typeid(CEnemy_CabinetScissor), ANY_TYPE, "Actors/scissors.bdae"},
    {&typeid(CBoss_ElvariaFlash), ANY_TYPE, "Actors/elvaria_effect_6.bdae"},
    {&typeid(CActor_WeaponWindmil), ANY_TYPE, "Actors/wind.bdae"},
    {&typeid(CActor_WeaponFireBrand), ANY_TYPE, "Actors/firebrands.bdae"},
    {&typeid(CActor_WeaponLineFireStone), ANY_TYPE, "Actors/laveball.bdae"},
    {&typeid(IActor_WeaponFireStone), ANY_TYPE, "Actors/laveball.bdae"},
    {&typeid(CEnemy_SpiderSilk), ANY_TYPE, "Actors/spidervenom_effects02.bdae"},
    {&typeid(CActor_WeaponGuitarSound), ANY_TYPE, "Actors/eff_light.bdae"},
    {&typeid(IActor_WeaponApple), ANY_TYPE, "Actors/ball_s.bdae"},
    {&typeid(IActor_WeaponFireBall), ANY_TYPE, "Actors/skeleton_witch_fireball.bdae"},
    {&typeid(CActor_WitchLight), ANY_TYPE, "Actors/witchlight.bdae"},
    {&typeid(CActor_FireBottle), ANY_TYPE, "Actors/oil_lamp.bdae"},
    {&typeid(CActor_Expore), ANY_TYPE, "Actors/pumpkin_chip_anim.bdae"},
    {&typeid(CActor_DropWeapon), ANY_TYPE, "Actors/rake.bdae"},
    {&typeid(CActor_WeaponPlume), ANY_TYPE, "Actors/featherbig_anim.bdae"},
    {&typeid(CActor_BlackBall), ANY_TYPE, "Actors/black_ball_effect.bdae"},
    {&typeid(CActor_BlackHole), ANY_TYPE, "Actors/black_hole_effect.bdae"},
    {&typeid(CEnemy_WitchStandMagic), ANY_TYPE, "Actors/flywitch_anim.bdae"},
};

} // namespace

const char* StandInModel(const CActorBase* actor)
{
    if (!actor)
        return nullptr;
    const std::type_info& cls = typeid(*actor);
    const char* any = nullptr;
    for (const StandInModelRow& row : kStandInModels) {
        if (*row.cls != cls)
            continue;
        if (row.type == actor->m_nType)
            return row.model;
        if (row.type == ANY_TYPE)
            any = row.model;
    }
    return any;
}

void LoadStandInModel(CActorBase* actor)
{
    const char* model = StandInModel(actor);
    if (!model || actor->m_pSceneNode)
        return;
    actor->m_pSceneNode = LoadActorScene(model);
    if (!actor->m_pSceneNode)
        return;
    actor->AddNodeToScene();
    // The base's placement: a stand-in's own may count or move more.
    actor->CActorBase::UpdateRotateAndPosition();
}
