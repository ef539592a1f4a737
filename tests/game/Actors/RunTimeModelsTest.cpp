// Actors the game makes at run time load their model (or none, for those
// that draw effects only) as they are made, placed where the actor is.

#include "ActorPatterns.h"
#include "CAIManager.h"
#include "CActorClasses.h"
#include "CActorsManager.h"
#include "CGameObjects.h"
#include "ISceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zoz::core::vector3df;

namespace runtimemodeltest {

class ModelNode : public zoz::scene::ISceneNode {
public:
    ModelNode() : ISceneNode(-1, vector3df(), zoz::core::quaternion(), vector3df(1, 1, 1)) {}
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
        return new ModelNode;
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

TEST(RunTimeModels, AnActorMadeAtRunTimeLoadsItsModel)
{
    const Case cases[] = {
        {96, "Actors/w_tree.bdae"}, {9979, "Actors/laveball.bdae"},
        // The bolt mother is invisible; the spiral bolt loads the model of its
        // kind when it is started.
        {9988, nullptr}, {9989, nullptr},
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

} // namespace runtimemodeltest
