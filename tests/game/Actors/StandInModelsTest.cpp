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
        // Level objects.
        {259, "Actors/eff_light2.bdae"},
        // Enemies, bosses and figures.
        {101, "Actors/cabinet_anim.bdae"}, {104, "Actors/shackleswitch_anim.bdae"},
        {169, "Actors/flywitch_anim.bdae"}, {182, "Actors/bosswitch2_anim.bdae"},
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
        {96, "Actors/w_tree.bdae"}, {104, "Actors/shackleswitch_anim.bdae"}, {208, "Actors/egg_anim.bdae"},
        {213, "Actors/shackles_Thorsk.bdae"}, {9979, "Actors/laveball.bdae"},
        {10000, "Actors/featherbig_anim.bdae"}, {10003, "Actors/black_ball_effect.bdae"},
        {10004, "Actors/black_hole_effect.bdae"},
        // The bolt mother is invisible; the spiral bolt loads the model of its
        // kind when it is started; the lightning's nodes are effect records.
        {9988, nullptr}, {9989, nullptr}, {10001, nullptr}, {10002, nullptr},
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
    record.m_nTypeID = 19;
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
