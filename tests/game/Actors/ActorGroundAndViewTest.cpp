// The actor base on the stage: snapping to the ground through the stage
// background, and showing or hiding itself by the camera route nodes near it.

#include "CAIManager.h"
#include "CActorBase.h"
#include "CActorsManager.h"
#include "CBackGround.h"
#include "CGameCamera.h"
#include "CGameObjectManager.h"
#include "CTavrixPhysics.h"
#include "CTavrixPhysicsGeom.h"
#include "LevelWriter.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fixtures;
using zoz::core::vector3df;

namespace {

// A background whose collision world is a floor at height 100 over
// x, z in [-1000, 1000] and a box of another actor, 200 high, at x 500.
struct GroundStage {
    CBackGround background;
    CActorBase boxOwner;

    GroundStage()
    {
        PhysMesh floor;
        floor.floor(-1000, -1000, 1000, 1000, 100);
        const Bytes bytes = PhysicsFile{{floor}, {}}.bytes();
        background.m_pPhysics = new CTavrixPhysics(&background);
        EXPECT_EQ(0, background.m_pPhysics->LoadPhysicsFromMemory(bytes.data(), bytes.size(), 0, 0));
        boxOwner.m_bActive = 1;
        boxOwner.m_bNoCameraClip = true;
        CTavrixPhysicsGeom* box = background.m_pPhysics->AddOnePhysicsGeom(vector3df(500, 200, 0), 0,
                                                                             CTavrixPhysicsGeom::TYPE_BOX, 50, 100, 50);
        box->m_nFlags = 0x43;
        box->m_pOwner = &boxOwner;
        box->UpdateAABB();
    }
};

TEST(ActorGround, PutOnGroundTakesTheGroundFoundFromAThousandAbove)
{
    GroundStage stage;
    struct Case {
        const char* what;
        vector3df from;
        float y;
    };
    const Case cases[] = {
        {"high above the floor", {0, 5000, 0}, 100},
        {"sunk into the floor", {0, -400, 0}, 100},
        {"more than a thousand below the floor: nothing found", {0, -950, 0}, -950},
        {"beside the floor: no ground", {3000, 40, 3000}, 40},
        {"over another actor's box: its top", {500, 900, 0}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CActorBase actor;
        actor.m_pBackGround = &stage.background;
        actor.m_vPosition = c.from;
        actor.PutOnGround();
        EXPECT_FLOAT_EQ(c.from.X, actor.m_vPosition.X);
        EXPECT_FLOAT_EQ(c.y, actor.m_vPosition.Y);
        EXPECT_FLOAT_EQ(c.from.Z, actor.m_vPosition.Z);
    }
}

TEST(ActorGround, AnActorIgnoresItsOwnBodyAndStandsWithoutABackground)
{
    GroundStage stage;
    // The box's owner stands through its own box onto the floor.
    stage.boxOwner.m_pBackGround = &stage.background;
    stage.boxOwner.m_vPosition = vector3df(500, 900, 0);
    stage.boxOwner.PutOnGround();
    EXPECT_FLOAT_EQ(100.0f, stage.boxOwner.m_vPosition.Y);

    CActorBase loose;
    loose.m_vPosition = vector3df(0, 77, 0);
    loose.PutOnGround();
    EXPECT_FLOAT_EQ(77.0f, loose.m_vPosition.Y);
}

TEST(ActorGround, ACinematicWalkOnTheGroundFollowsIt)
{
    GroundStage stage;
    CActorBase actor;
    actor.m_pBackGround = &stage.background;
    actor.m_vPosition = vector3df(330, 100, 0);
    float speed[4] = {70, 0, 0, 0};
    actor.m_bInCinematic = true;
    actor.m_bCinematicOnGround = true;
    actor.SetCinematicSpeed(speed);
    const float expectedY[] = {100, 300, 300, 100};
    for (int i = 0; i < 4; ++i) {
        actor.UpdateCinematic(); // x 400, 470, 540, 610: onto the box (450-550) and off
        EXPECT_FLOAT_EQ(expectedY[i], actor.m_vPosition.Y) << i;
    }
}

LevelWayPoint wp(int id, int x, int z, int next, const std::string& name = "")
{
    LevelWayPoint w;
    w.id = id;
    w.position = {x, 0, z};
    w.next = next;
    w.name = name.empty() ? "wp" + std::to_string(id) : name;
    return w;
}

// A stage whose camera has a main route along +x (nodes 0-3, 10000 apart)
// and one branch whose nodes 4 and 5 stand at x 15000 and 20000, z 5000.
class ActorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ai = std::make_unique<CAIManager>();
        ai->m_pActorsManager = new CActorsManager;
        ai->InitializeAIManagerByStep();
        LevelActor hero;
        hero.type = 1;
        const Bytes level = LevelWriter()
                                .actors({hero})
                                .wayPoints({wp(0, 0, 0, 1, "CameraStartWayPoint"), wp(1, 10000, 0, 2),
                                            wp(2, 20000, 0, 3), wp(3, 30000, 0, -1),
                                            wp(4, 10100, 100, 5, "CameraStartWayPoint1"), wp(5, 15000, -5000, 6),
                                            wp(6, 20000, -5000, 7), wp(7, 29900, 100, -1)})
                                .application({})
                                .bytes();
        ASSERT_TRUE(ai->m_pGameObjectManager->LoadFromMemory(level.data(), level.size(), "Design.lev"));
        ai->m_pGameCamera->Initialize();
        ai->m_pGameCamera->LoadWP();
        ASSERT_EQ(6, ai->m_pGameCamera->GetCameraRouteNodeCount());
    }
    CActorBase* Actor(vector3df position)
    {
        actors.push_back(std::make_unique<CActorBase>());
        CActorBase* a = actors.back().get();
        a->m_pAIManager = ai.get();
        a->m_vPosition = position;
        a->InitiaForCameraClip();
        return a;
    }
    // Marks exactly the listed route nodes visible.
    void Show(std::vector<int> nodes)
    {
        std::fill(camera().m_Visible.begin(), camera().m_Visible.end(), 0);
        for (int n : nodes)
            camera().m_Visible[(size_t)n] = 1;
    }
    CGameCamera& camera() { return *ai->m_pGameCamera; }

    std::unique_ptr<CAIManager> ai;
    std::vector<std::unique_ptr<CActorBase>> actors;
};

TEST_F(ActorView, EachRouteGivesItsNodeNearestWithinTenThousand)
{
    struct Case {
        vector3df position;
        int nodes[3]; // index per route, -1 for none
    };
    const Case cases[] = {
        {{9000, 0, 0}, {1, 4, -1}},         // branch node 4 at (15000, 5000) is 7810 away
        {{20000, 0, 5000}, {2, 5, -1}},     // branch node 5 stands at z 5000 (stored negated)
        {{40500, 0, 0}, {-1, -1, -1}},      // 10500 past the route's end
        {{35000, 0, 0}, {3, -1, -1}},       // 5000 past the end, far from the branch
    };
    for (const Case& c : cases) {
        CActorBase* a = Actor(c.position);
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(r);
            const CGameCamera::RouteNode* n = a->m_pCameraRouteNode[r];
            EXPECT_EQ(c.nodes[r], n ? n->index : -1);
        }
    }
}

TEST_F(ActorView, AnActorShowsWhileOneOfItsNodesIsVisibleAndHidesOtherwise)
{
    CActorBase* onBranch = Actor(vector3df(20000, 0, 5000)); // nodes 2 and 5
    CActorBase* faraway = Actor(vector3df(45000, 0, 0));     // no node
    struct Step {
        std::vector<int> visible;
        int branchInView;
    };
    const Step steps[] = {
        {{2}, 1},    // its main node
        {{5}, 1},    // its branch node only
        {{1, 3}, 0}, // neighbours do not count
        {{}, 0},
        {{2, 5}, 1},
    };
    for (const Step& s : steps) {
        Show(s.visible);
        onBranch->UpdateForCameraClip();
        faraway->UpdateForCameraClip();
        EXPECT_EQ(s.branchInView, onBranch->m_bInView);
        EXPECT_EQ(s.branchInView != 0, onBranch->m_bVisible);
        EXPECT_EQ(0, faraway->m_bInView);
        EXPECT_FALSE(faraway->m_bVisible);
    }
    // Left to itself, an actor keeps the visibility it was given.
    onBranch->m_bNoCameraClip = true;
    Show({});
    onBranch->UpdateForCameraClip();
    EXPECT_EQ(1, onBranch->m_bInView);
    EXPECT_TRUE(onBranch->m_bVisible);
}

} // namespace
