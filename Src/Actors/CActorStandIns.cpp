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
// emitters and throwers (CActor_PlatformFloatEmitter,
// CActor_WeaponMother), the particle effects
// (CActor_Smoke2, CActor_Catkins, CActor_Effect), the lightning whose nodes
// are effect records (CActor_FlashEle, CActor_EleCircle), the rope drawn as
// strips, the climbing wall and the quick-time-event reactor.
const StandInModelRow kStandInModels[] = {
    // Scenery: one model per type.
    {&typeid(CActor_Deck), 2, "Actors/obj_forest_tree1.bdae"},
    {&typeid(CActor_Deck), 3, "Actors/obj_forest_tree2.bdae"},
    {&typeid(CActor_Deck), 4, "Actors/obj_forest_tree3.bdae"},
    {&typeid(CActor_Deck), 5, "Actors/obj_forest_tree4.bdae"},
    {&typeid(CActor_Deck), 6, "Actors/obj_forest_flower1.bdae"},
    {&typeid(CActor_Deck), 9, "Actors/obj_forest_trunk1.bdae"},
    {&typeid(CActor_Deck), 11, "Actors/obj_forest_sunshine01.bdae"},
    {&typeid(CActor_Deck), 12, "Actors/obj_forest_sunshine02.bdae"},
    {&typeid(CActor_Deck), 13, "Actors/obj_forest_flower2.bdae"},
    {&typeid(CActor_Deck), 14, "Actors/obj_forest_flower3.bdae"},
    {&typeid(CActor_Deck), 15, "Actors/obj_forest_flower4.bdae"},
    {&typeid(CActor_Deck), 16, "Actors/obj_forest_flower5.bdae"},
    {&typeid(CActor_Deck), 17, "Actors/obj_forest_flower6.bdae"},
    {&typeid(CActor_Deck), 18, "Actors/windmill.bdae"},
    {&typeid(CActor_Deck), 20, "Actors/obj_forest_flower7.bdae"},
    {&typeid(CActor_Deck), 23, "Actors/obj_forest_butterfly.bdae"},
    {&typeid(CActor_Deck), 24, "Actors/obj_forest_tree5.bdae"},
    {&typeid(CActor_Deck), 40, "Actors/block_stone.bdae"},
    {&typeid(CActor_Deck), 42, "Actors/block_stone_1.bdae"},
    {&typeid(CActor_Deck), 45, "Actors/danger_sign_anim.bdae"},
    {&typeid(CActor_Deck), 50, "Actors/rubbit.bdae"},
    {&typeid(CActor_Deck), 60, "Actors/Villager_boss_cine_anim.bdae"},
    {&typeid(CActor_Deck), 69, "Actors/mulrow_anim.bdae"},
    {&typeid(CActor_Deck), 70, "Actors/farmer_2.bdae"},
    {&typeid(CActor_Deck), 71, "Actors/farmer_3.bdae"},
    {&typeid(CActor_Deck), 72, "Actors/Swamp_tree02.bdae"},
    {&typeid(CActor_Deck), 73, "Actors/Swamp_tree03.bdae"},
    {&typeid(CActor_Deck), 74, "Actors/Swamp_tree04.bdae"},
    {&typeid(CActor_Deck), 75, "Actors/Swamp_tree05.bdae"},
    {&typeid(CActor_Deck), 76, "Actors/Swamp_tree06.bdae"},
    {&typeid(CActor_Deck), 77, "Actors/field_haystack.bdae"},
    {&typeid(CActor_Deck), 78, "Actors/swampgrass1_anim.bdae"},
    {&typeid(CActor_Deck), 79, "Actors/swampgrass2_anim.bdae"},
    {&typeid(CActor_Deck), 80, "Actors/swampgrass3_anim.bdae"},
    {&typeid(CActor_Deck), 81, "Actors/swampsign1.bdae"},
    {&typeid(CActor_Deck), 82, "Actors/swampsign_anim.bdae"},
    {&typeid(CActor_Deck), 83, "Actors/swamp_sill.bdae"},
    {&typeid(CActor_Deck), 84, "Actors/swamp_rathole.bdae"},
    {&typeid(CActor_Deck), 91, "Actors/lotus_deck.bdae"},
    {&typeid(CActor_Deck), 92, "Actors/boat_deck.bdae"},
    {&typeid(CActor_Deck), 93, "Actors/obj_forest_sunshine02.bdae"},
    {&typeid(CActor_Deck), 95, "Actors/swampfence.bdae"},
    {&typeid(CActor_Deck), 108, "Actors/obj_platter.bdae"},
    {&typeid(CActor_Deck), 109, "Actors/palace_stone_1.bdae"},
    {&typeid(CActor_Deck), 110, "Actors/palace_stone_2.bdae"},
    {&typeid(CActor_Deck), 111, "Actors/palace_stone_3.bdae"},
    {&typeid(CActor_Deck), 130, "Actors/obj_forest_tree8.bdae"},
    {&typeid(CActor_Deck), 131, "Actors/obj_forest_tree8_anim.bdae"},
    {&typeid(CActor_Deck), 132, "Actors/obj_forest_tree9.bdae"},
    {&typeid(CActor_Deck), 144, "Actors/passerby1.bdae"},
    {&typeid(CActor_Deck), 145, "Actors/passerby2.bdae"},
    {&typeid(CActor_Deck), 146, "Actors/passerby3.bdae"},
    {&typeid(CActor_Deck), 147, "Actors/passerby4.bdae"},
    {&typeid(CActor_Deck), 148, "Actors/passerby5.bdae"},
    {&typeid(CActor_Deck), 149, "Actors/passerby6.bdae"},
    {&typeid(CActor_Deck), 150, "Actors/passerby7.bdae"},
    {&typeid(CActor_Deck), 155, "Actors/street_flag1.bdae"},
    {&typeid(CActor_Deck), 156, "Actors/street_flag2.bdae"},
    {&typeid(CActor_Deck), 165, "Actors/light_02.bdae"},
    {&typeid(CActor_Deck), 195, "Actors/door_4_anim.bdae"},
    {&typeid(CActor_Deck), 203, "Actors/quibbet.bdae"},
    {&typeid(CActor_Deck), 206, "Actors/elvaria_home_anim.bdae"},
    {&typeid(CActor_Deck), 207, "Actors/door_4.bdae"},
    {&typeid(CActor_Deck), 214, "Actors/zhuzi.bdae"},
    {&typeid(CActor_Deck), 215, "Actors/obj_leaves1.bdae"},
    {&typeid(CActor_Deck), 216, "Actors/obj_leaves2.bdae"},
    {&typeid(CActor_Deck), 217, "Actors/quibbet01.bdae"},
    {&typeid(CActor_Deck), 223, "Actors/tumbrils.bdae"},
    {&typeid(CActor_Deck), 226, "Actors/crystals1.bdae"},
    {&typeid(CActor_Deck), 227, "Actors/crystals2.bdae"},
    {&typeid(CActor_Deck), 230, "Actors/climb_wall.bdae"},
    {&typeid(CActor_Deck), 231, "Actors/spike_sign.bdae"},
    {&typeid(CActor_Deck), 234, "Actors/thorsk_rope.bdae"},
    {&typeid(CActor_Deck), 235, "Actors/mulrow_roap.bdae"},
    {&typeid(CActor_Deck), 236, "Actors/qib_fire.bdae"},
    {&typeid(CActor_Deck), 239, "Actors/yellow_effect2.bdae"},
    {&typeid(CActor_Deck), 243, "Actors/discoball_anim.bdae"},
    {&typeid(CActor_Deck), 244, "Actors/enemy_elvaria_anim.bdae"},
    {&typeid(CActor_Deck), 246, "Actors/ogres_anim.bdae"},
    {&typeid(CActor_Deck), 247, "Actors/wallcandle.bdae"},
    {&typeid(CActor_Deck), 248, "Actors/qib_flower.bdae"},
    {&typeid(CActor_Deck), 249, "Actors/qib_flag.bdae"},
    {&typeid(CActor_Deck), 251, "Actors/enemy_pig_anim.bdae"},
    {&typeid(CActor_Deck), 252, "Actors/enemy_pig01_anim.bdae"},
    {&typeid(CActor_Deck), 253, "Actors/enemy_pig02_anim.bdae"},
    {&typeid(CActor_Deck), 254, "Actors/worf_anim.bdae"},
    {&typeid(CActor_Deck), 255, "Actors/enemy_cat_anim.bdae"},
    {&typeid(CActor_Deck), 257, "Actors/obj_forest_flower7.bdae"},
    {&typeid(CActor_Deck), 258, "Actors/piper_anim.bdae"},
    {&typeid(CActor_Deck), 261, "Actors/Villager_robin_anim.bdae"},
    {&typeid(CActor_Deck), 262, "Actors/tree_stump_anim.bdae"},
    {&typeid(CActor_Deck), 263, "Actors/tree_stump2_anim.bdae"},
    {&typeid(CActor_Deck), 265, "Actors/fire_2.bdae"},
    {&typeid(CActor_Deck), 266, "Actors/zhi.bdae"},
    // Level objects.
    {&typeid(CActor_Lotus), 19, "Actors/lotus.bdae"},
    {&typeid(CActor_Platform), 37, "Actors/platform.bdae"},
    {&typeid(CActor_BlockTrunk), 39, "Actors/push_trunk.bdae"},
    {&typeid(CActor_Bird), 49, "Actors/obj_forest_bird_anim.bdae"},
    {&typeid(CActor_Bird), 89, "Actors/swampbird.bdae"},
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
    {&typeid(CActor_ChainBall), 100, "Actors/ironball.bdae"},
    {&typeid(CActor_ChainBall), 197, "Actors/ironball_red.bdae"},
    {&typeid(CActor_SwingPoint), ANY_TYPE, "Actors/rings.bdae"},
    {&typeid(CActor_SwingPoint), 112, "Actors/obj_droplight2.bdae"},
    {&typeid(CActor_SwingPoint), 152, "Actors/vines.bdae"},
    {&typeid(CActor_SwingPoint), 228, "Actors/obj_leaves3.bdae"},
    {&typeid(CActor_PrisonDoor), 113, "Actors/prison_door.bdae"},
    {&typeid(CActor_PrisonSwitch), 114, "Actors/switch_anim.bdae"},
    {&typeid(CActor_Platform2), 115, "Actors/circle1.bdae"},
    {&typeid(CActor_Platform2), 123, "Actors/circle2.bdae"},
    {&typeid(CActor_RiseAndFallPlat_Group), 118, "Actors/box.bdae"},
    {&typeid(CActor_LaserAid), 135, "Actors/mirror_f.bdae"},
    {&typeid(CActor_LaserAid), 136, "Actors/mirror.bdae"},
    {&typeid(CActor_LaserAid), 137, "Actors/hourglass.bdae"},
    {&typeid(CActor_PlatformFloat), 139, "Actors/board1.bdae"},
    {&typeid(CActor_PlatformFloat), 140, "Actors/board2.bdae"},
    {&typeid(CActor_PlatformRaft), 151, "Actors/raft.bdae"},
    {&typeid(CActor_CompandFlat), 153, "Actors/bat.bdae"},
    {&typeid(CActor_PlatformUpDown), 171, "Actors/box_02.bdae"},
    {&typeid(CActor_Board), 184, "Actors/board3.bdae"},
    {&typeid(CActor_SwitchDoor), 185, "Actors/stonedoor01_anim.bdae"},
    {&typeid(CActor_SwitchDoor), 188, "Actors/stonedoor02_anim.bdae"},
    {&typeid(CActor_Ogres), 186, "Actors/ogres01_anim.bdae"},
    {&typeid(CActor_Bubble), 191, "Actors/light_ball.bdae"},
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
    {&typeid(CEnemy_Bats), ANY_TYPE, "Actors/bianful.bdae"},
    {&typeid(CBoss_WitchFly), ANY_TYPE, "Actors/bosswitch2_anim.bdae"},
    {&typeid(CEnemy_Spider), ANY_TYPE, "Actors/enemy_spider_anim.bdae"},
    {&typeid(CEnemy_Hedegepig), ANY_TYPE, "Actors/porcupine_anim.bdae"},
    {&typeid(CActor_EvilFish), ANY_TYPE, "Actors/evilfish_anim.bdae"},
    {&typeid(CEnemy_Lizard), ANY_TYPE, "Actors/lizards_anim.bdae"},
    {&typeid(CActor_Boss_QuibbetZuzzi), ANY_TYPE, "Actors/enemy_goose_anim.bdae"},
    {&typeid(CEnemy_Pig), ANY_TYPE, "Actors/enemy_pig_anim.bdae"},
    {&typeid(CEnemy_Wolf), ANY_TYPE, "Actors/worf_anim.bdae"},
    {&typeid(CActor_QuibbetStone), ANY_TYPE, "Actors/roll_stone_1.bdae"},
    {&typeid(CActor_MiniActor), ANY_TYPE, "Actors/swamp_rathole.bdae"},
    // Weapons the hero takes up or throws.
    {&typeid(CActor_WeaponEgg), ANY_TYPE, "Actors/egg_anim.bdae"},
    {&typeid(CActor_WeaponChain), ANY_TYPE, "Actors/shackles_Thorsk.bdae"},
    // Actors made only at run time.
    {&typeid(CActor_WeaponBossWitch), ANY_TYPE, "Actors/laveball.bdae"},
    {&typeid(CActor_Instance), ANY_TYPE, "Actors/boss1.bdae"},
    {&typeid(CEnemy_CabinetScissor), ANY_TYPE, "Actors/scissors.bdae"},
    {&typeid(CActor_WeaponWindmil), ANY_TYPE, "Actors/wind.bdae"},
    {&typeid(CEnemy_SpiderSilk), ANY_TYPE, "Actors/spidervenom_effects02.bdae"},
    {&typeid(CActor_WeaponGuitarSound), ANY_TYPE, "Actors/eff_light.bdae"},
    {&typeid(CActor_WitchLight), ANY_TYPE, "Actors/witchlight.bdae"},
    {&typeid(CActor_Expore), ANY_TYPE, "Actors/pumpkin_chip_anim.bdae"},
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
