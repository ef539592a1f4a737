// The stand-in actors: a class not built yet loads its model when a level
// record places it or the game makes it at run time, so that no placed
// object is invisible; a class that names no model loads nothing.

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActorStandIns.h"
#include "CActorsManager.h"
#include "CGameObjects.h"
#include "ISceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zoz::core::vector3df;

namespace {

class StandInNode : public zoz::scene::ISceneNode {
public:
    StandInNode() : ISceneNode(-1, vector3df(), zoz::core::quaternion(), vector3df(1, 1, 1)) {}
    void render(void*) override {}
    const zoz::core::aabbox3df& getBoundingBox() const override { return box; }
    zoz::core::aabbox3df box;
};

/// A scene loader that records the files asked for and answers each with a node.
class ModelLoads {
public:
    ModelLoads() { SetActorSceneLoader(&ModelLoads::load, this); }
    ~ModelLoads() { SetActorSceneLoader(nullptr, nullptr); }
    std::vector<std::string> files;

private:
    static zoz::scene::ISceneNode* load(const char* file, void* self)
    {
        static_cast<ModelLoads*>(self)->files.push_back(file);
        return new StandInNode;
    }
};

struct Case {
    int type;
    /// Null: the class names no model.
    const char* model;
};

/// What an actor loaded: the one file asked for, its node placed at the actor.
void ExpectLoaded(const Case& c, const ModelLoads& loads, CActorBase* actor)
{
    ASSERT_NE(nullptr, actor);
    if (!c.model) {
        EXPECT_TRUE(loads.files.empty());
        EXPECT_EQ(nullptr, actor->m_pSceneNode);
        return;
    }
    EXPECT_EQ(std::vector<std::string>{c.model}, loads.files);
    ASSERT_NE(nullptr, actor->m_pSceneNode);
    EXPECT_EQ(actor->m_vPosition, actor->m_pSceneNode->getPosition());
}

TEST(StandIns, APlacedRecordOfEveryPlaceholderTypeLoadsItsModel)
{
    const Case cases[] = {
        // Scenery, one model per type.
        {2, "Actors/obj_forest_tree1.bdae"}, {50, "Actors/rubbit.bdae"}, {266, "Actors/zhi.bdae"},
        // Level objects.
        {19, "Actors/lotus.bdae"}, {37, "Actors/platform.bdae"}, {39, "Actors/push_trunk.bdae"},
        {49, "Actors/obj_forest_bird_anim.bdae"}, {89, "Actors/swampbird.bdae"}, {54, "Actors/bumper_1.bdae"},
        {57, "Actors/bumper_4.bdae"}, {142, "Actors/obj_chair_anim.bdae"}, {143, "Actors/obj_couch_anim.bdae"},
        {154, "Actors/pole.bdae"}, {240, "Actors/bounceleaves_anim.bdae"}, {67, "Actors/door_anim.bdae"},
        {90, "Actors/boat.bdae"}, {100, "Actors/ironball.bdae"}, {197, "Actors/ironball_red.bdae"},
        {105, "Actors/rings.bdae"}, {112, "Actors/obj_droplight2.bdae"}, {152, "Actors/vines.bdae"},
        {228, "Actors/obj_leaves3.bdae"}, {113, "Actors/prison_door.bdae"}, {114, "Actors/switch_anim.bdae"},
        {115, "Actors/circle1.bdae"}, {123, "Actors/circle2.bdae"},
        {118, "Actors/box.bdae"}, {135, "Actors/mirror_f.bdae"}, {136, "Actors/mirror.bdae"},
        {137, "Actors/hourglass.bdae"}, {139, "Actors/board1.bdae"},
        {140, "Actors/board2.bdae"}, {151, "Actors/raft.bdae"}, {153, "Actors/bat.bdae"},
        {171, "Actors/box_02.bdae"},
        {184, "Actors/board3.bdae"}, {185, "Actors/stonedoor01_anim.bdae"}, {188, "Actors/stonedoor02_anim.bdae"},
        {186, "Actors/ogres01_anim.bdae"}, {191, "Actors/light_ball.bdae"},
        {229, "Actors/add_speed.bdae"}, {245, "Actors/slidedoor_anim.bdae"}, {259, "Actors/eff_light2.bdae"},
        {264, "Actors/cage.bdae"},
        // Enemies, bosses and figures.
        {63, "Actors/enemy_plant.bdae"}, {102, "Actors/skullchain_anim.bdae"}, {64, "Actors/pumpkin_anim.bdae"},
        {65, "Actors/wheel_anim.bdae"}, {66, "Actors/enemy_witch_anim.bdae"}, {97, "Actors/enemy_plant.bdae"},
        {98, "Actors/enemy_plant.bdae"}, {101, "Actors/cabinet_anim.bdae"}, {103, "Actors/flywitch_anim.bdae"},
        {104, "Actors/shackleswitch_anim.bdae"}, {107, "Actors/attackwitch01_anim.bdae"},
        {119, "Actors/soldier_statuary_anim.bdae"}, {120, "Actors/cook_anim.bdae"}, {122, "Actors/cleaner_anim.bdae"},
        {134, "Actors/porter.bdae"}, {158, "Actors/skeleton_defender_anim.bdae"},
        {159, "Actors/skeleton_rogue_anim.bdae"}, {160, "Actors/skeleton_sworder_anim.bdae"},
        {219, "Actors/skeletonl_sworder_anim.bdae"}, {161, "Actors/skeleton_witch_anim.bdae"},
        {220, "Actors/skeletonl_witch_anim.bdae"}, {169, "Actors/flywitch_anim.bdae"},
        {177, "Actors/bianful.bdae"}, {182, "Actors/bosswitch2_anim.bdae"}, {187, "Actors/enemy_spider_anim.bdae"},
        {189, "Actors/porcupine_anim.bdae"},
        {199, "Actors/evilfish_anim.bdae"}, {204, "Actors/lizards_anim.bdae"},
        {205, "Actors/enemy_goose_anim.bdae"}, {210, "Actors/enemy_pig_anim.bdae"}, {211, "Actors/worf_anim.bdae"},
        {221, "Actors/roll_stone_1.bdae"},
        {242, "Actors/swamp_rathole.bdae"},
        // No model of their own: emitters, particle effects, the climbing
        // wall, the rope and the quick-time-event reactor.
        {94, nullptr}, {106, nullptr}, {141, nullptr}, {162, nullptr}, {218, nullptr}, {232, nullptr},
        {238, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ModelLoads loads;
        CGameObject_Actor record;
        record.m_nTypeID = c.type;
        record.m_Position[0] = 100;
        record.m_Position[1] = 200;
        record.m_Position[2] = 300;
        CActorBase* actor = CActorBase::CreateActor(&record);
        ExpectLoaded(c, loads, actor);
        delete actor;
    }
}

TEST(StandIns, AnActorMadeAtRunTimeLoadsItsModel)
{
    const Case cases[] = {
        {64, "Actors/pumpkin_anim.bdae"}, {66, "Actors/enemy_witch_anim.bdae"}, {96, "Actors/w_tree.bdae"},
        {103, "Actors/flywitch_anim.bdae"}, {104, "Actors/shackleswitch_anim.bdae"},
        {107, "Actors/attackwitch01_anim.bdae"}, {139, "Actors/board1.bdae"},
        {208, "Actors/egg_anim.bdae"}, {213, "Actors/shackles_Thorsk.bdae"}, {9979, "Actors/laveball.bdae"},
        {9980, "Actors/boss1.bdae"}, {9981, "Actors/scissors.bdae"},
        {9983, "Actors/wind.bdae"}, {9987, "Actors/spidervenom_effects02.bdae"}, {9989, "Actors/eff_light.bdae"},
        {9995, "Actors/witchlight.bdae"}, {9997, "Actors/pumpkin_chip_anim.bdae"},
        {10000, "Actors/featherbig_anim.bdae"}, {10003, "Actors/black_ball_effect.bdae"},
        {10004, "Actors/black_hole_effect.bdae"}, {10005, "Actors/flywitch_anim.bdae"},
        // The bolt mother is invisible; the lightning's nodes are effect records.
        {9988, nullptr}, {10001, nullptr}, {10002, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CAIManager ai;
        ai.InitializeAIManagerByStep();
        ai.m_pActorsManager->StartLoadActorsFromGameObjectManager();
        ModelLoads loads;
        ExpectLoaded(c, loads, ai.m_pActorsManager->CreateTempActor(c.type));
    }
}

TEST(StandIns, APlainStandInRunsTheCameraClippingInItsUpdate)
{
    ModelLoads loads;
    CGameObject_Actor record;
    record.m_nTypeID = 50;
    CActorBase* rock = CActorBase::CreateActor(&record);
    ASSERT_NE(nullptr, rock->m_pSceneNode);
    EXPECT_FALSE(rock->m_pSceneNode->isVisible()) << "hidden until the camera sees it";
    rock->SetVisiable(true);
    rock->m_bInView = 1;
    rock->Update(); // no camera sees it now
    EXPECT_FALSE(rock->m_pSceneNode->isVisible());
    EXPECT_EQ(0, rock->m_bInView);
    delete rock;
}

} // namespace
