/*
 * Runs whole frames of a scene manager against a recording driver and checks which nodes the
 * render passes draw, in what order and with which driver calls. Nodes append "name@pass" strings
 * to one shared list, the driver appends to its own log, and statistics are read back from the
 * manager's parameters. A test builds its scene with add(), calls frame() and compares the lists.
 * The tests that check refused registrations call resetCounters() first, because those counts
 * outlive a single manager.
 */
#include "SceneTestSupport.h"

#include "ICameraSceneNode.h"
#include "IAttributes.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace zoz;
using namespace zoz::scene;
using scenetest::PassNode;
using scenetest::SceneFixture;

namespace {

// The nodes are given the address of Drawn. As a member of the derived struct it is destroyed
// before the SceneFixture base, so nothing may draw during teardown.
struct RenderPassFixture : ::testing::Test, SceneFixture
{
    PassNode* add(const char* name, E_SCENE_NODE_RENDER_PASS pass,
                  const core::vector3d<f32>& pos = core::vector3d<f32>(0, 0, 0))
    {
        PassNode* n = new PassNode(name, pass, &Drawn, pos);
        Smgr->getRootSceneNode()->addChild(n);
        // The parent holds the remaining reference. The returned pointer is borrowed and stays
        // valid until the node is removed, unless the test grabs it.
        n->drop();
        // Computes the absolute position from pos at once, so a test can draw or query culling
        // without an animation pass first.
        n->updateAbsolutePosition(false);
        return n;
    }

    /// Names drawn in order, without the pass suffix.
    std::vector<std::string> names() const
    {
        // "solid@4" becomes "solid". A string without '@' would be kept whole, since find() then
        // gives npos.
        std::vector<std::string> out;
        for (const std::string& s : Drawn)
            out.push_back(s.substr(0, s.find('@')));
        return out;
    }

    // Draws one frame with a fresh node list. The driver log is not cleared here; resetCounters()
    // does that.
    void frame()
    {
        Drawn.clear();
        Smgr->drawAll();
    }

    /// The registration counters are shared by every manager of the
    /// process; an empty frame starts them from zero.
    void resetCounters()
    {
        // The frame comes before the clearing, so whatever it leaves in the two logs is gone when
        // the test starts.
        Smgr->drawAll();
        Drawn.clear();
        Driver->Log.clear();
    }

    std::vector<std::string> Drawn;
};

} // namespace

// Nodes are added in a different order from the passes, so the expected list can only come from
// the pass order. The node with ESNRP_NONE is never drawn.
TEST_F(RenderPassFixture, PassesAreDrawnInOrderWithTheirDriverStates)
{
    ICameraSceneNode* cam = Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    (void)cam;
    add("transparent", ESNRP_TRANSPARENT, core::vector3d<f32>(0, 0, 50));
    add("shadow", ESNRP_SHADOW, core::vector3d<f32>(0, 0, 50));
    add("solid", ESNRP_SOLID, core::vector3d<f32>(0, 0, 50));
    add("sky", ESNRP_SKY_BOX);
    add("light", ESNRP_LIGHT);
    add("none", ESNRP_NONE);
    frame();
    EXPECT_EQ(Drawn, (std::vector<std::string>{"light@1", "sky@2", "solid@4", "shadow@5", "transparent@6"}));
    // After the frame no pass and no node may still be marked as current.
    EXPECT_EQ(Smgr->getSceneNodeRenderPass(), ESNRP_NONE);
    EXPECT_EQ(Smgr->getCurrentRenderedNode(), nullptr);

    // The whole log is compared, so an extra or missing driver call fails too. The first entry
    // depends on the Allow_ZWrite_On_Transparent parameter, which this test leaves alone; the last
    // one is there because a shadow node was registered.
    const std::vector<std::string> expected = {"option 64 off", "deleteLights", "ambient", "option 256 on",
                                               "option 256 off", "stencilShadow clear"};
    EXPECT_EQ(Driver->Log, expected);
    // The camera pass handed the active camera's matrices to the driver.
    EXPECT_EQ(Driver->Transforms[video::ETS_PROJECTION], cam->getProjectionMatrix());
}

// The scene is empty here, which shows that the option is passed to the driver even when no
// transparent node exists.
TEST_F(RenderPassFixture, ZWriteOptionFollowsTheParameter)
{
    Smgr->getParameters()->setAttribute("Allow_ZWrite_On_Transparent", true);
    frame();
    ASSERT_FALSE(Driver->Log.empty());
    EXPECT_EQ(Driver->Log[0], "option 64 on");
    EXPECT_TRUE(Driver->getOption(video::EDO_ZWRITE_ON_TRANSPARENT));
    // The solid pass switch must not be left on once the frame is over.
    EXPECT_FALSE(Driver->getOption(video::EDO_SOLID_PASS));
}

// Counterpart of the pass order test: the same log entry that appears there with a shadow node
// must be missing when the shadow list is empty.
TEST_F(RenderPassFixture, NoShadowEntriesMeansNoStencilShadow)
{
    add("solid", ESNRP_SOLID);
    frame();
    EXPECT_EQ(std::count(Driver->Log.begin(), Driver->Log.end(), "stencilShadow clear"), 0);
}

TEST_F(RenderPassFixture, SolidsSortByMaterialPresenceThenLayerThenVertexCount)
{
    PassNode* layer2 = add("layer2", ESNRP_SOLID);
    layer2->UseMaterial = true;
    layer2->setRenderingLayer(2);
    PassNode* layer5 = add("layer5", ESNRP_SOLID);
    layer5->UseMaterial = true;
    layer5->Material.setMaterialType((video::E_MATERIAL_TYPE)3);
    layer5->setRenderingLayer(5);
    PassNode* heavy = add("heavy", ESNRP_SOLID);
    heavy->UseMaterial = true;
    heavy->VertexCount = 300;
    PassNode* light = add("light", ESNRP_SOLID);
    light->UseMaterial = true;
    light->VertexCount = 120;
    PassNode* bare = add("bare", ESNRP_SOLID);
    bare->setRenderingLayer(-10);
    frame();
    // "bare" has the lowest layer (-10) but goes first because it has no material. Among the
    // others the higher layer wins, 5 before 2 before 0, and the two nodes left on the default
    // layer are split by vertex count, 120 before 300.
    EXPECT_EQ(names(), (std::vector<std::string>{"bare", "layer5", "layer2", "light", "heavy"}));
    EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("drawn"), 5);
}

TEST_F(RenderPassFixture, TransparentsSortFarToNearWithCameraOffset)
{
    PassNode* near10 = add("near", ESNRP_TRANSPARENT, core::vector3d<f32>(0, 0, 10));
    add("far", ESNRP_TRANSPARENT, core::vector3d<f32>(0, 0, 20));
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"far", "near"}));

    // The offset makes the node at 10 count as farther away than the one at 20, so the order
    // flips.
    near10->setCameraOffset(500.f);
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"near", "far"}));

    // Taking the offset back leaves the layer as the only difference: layer 1 is drawn before
    // layer 0 although the node is nearer.
    near10->setCameraOffset(0.f);
    near10->setRenderingLayer(1);
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"near", "far"}));
    // Transparent entries are not counted as drawn.
    EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("drawn"), 0);
}

// Pass 6 needs both a material and a transparent type. An unknown type falls back to the solid
// pass 4, and so does a transparent type on a node that offers no material.
TEST_F(RenderPassFixture, AutomaticPassChoosesTheListFromTheMaterial)
{
    struct Case { video::E_MATERIAL_TYPE type; bool material; int pass; };
    const Case cases[] = {
        {scenetest::kSolidType, true, 4},
        {scenetest::kTransparentType, true, 6},
        {scenetest::kUnknownType, true, 4},
        {scenetest::kTransparentType, false, 4},
    };
    for (const Case& c : cases) {
        PassNode* n = add("auto", ESNRP_AUTOMATIC);
        n->UseMaterial = c.material;
        n->Material.setMaterialType(c.type);
        frame();
        EXPECT_EQ(Drawn, std::vector<std::string>{"auto@" + std::to_string(c.pass)}) << c.type;
        // Removes the node before the next case; otherwise it would be drawn again and the
        // one-entry comparison would fail.
        n->remove();
    }
}

// The lights l0 to l4 stand at 50, 40, 30, 20 and 10. With a maximum of 4 the farthest, l0, is
// cut, so sorting has to happen before cutting.
TEST_F(RenderPassFixture, LightsNearestFirstAndCutToTheDriverMaximum)
{
    Driver->MaxLights = 4;
    for (int i = 0; i < 5; ++i)
        add(("l" + std::to_string(i)).c_str(), ESNRP_LIGHT, core::vector3d<f32>(0, 0, 10.f * (5 - i)));
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"l4", "l3", "l2", "l1"}));

    // A large light counts as nearer than a small one close by.
    Smgr->getRootSceneNode()->removeAll();
    Driver->MaxLights = 1;
    add("small", ESNRP_LIGHT, core::vector3d<f32>(0, 0, 10));
    PassNode* big = add("big", ESNRP_LIGHT, core::vector3d<f32>(0, 0, 40));
    // The box reaches 50 units to each side while its centre is 40 away, so it extends past the
    // origin. With a maximum of one light only the winner of the comparison shows up.
    big->Box = core::aabbox3d<f32>(core::vector3d<f32>(-50, -50, -50), core::vector3d<f32>(50, 50, 50));
    frame();
    EXPECT_EQ(names(), std::vector<std::string>{"big"});
}

TEST_F(RenderPassFixture, CullingByKindAndPlacement)
{
    // Has to run before the first counted frame, or registrations left over from other tests would
    // be added to "culled".
    resetCounters();
    Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    enum Place { Inside, Outside, Partly, BelowView };
    struct Case { s32 culling; Place place; bool drawn; };
    // BelowView tells the kinds apart: the plain box test and EAC_FRUSTUM_BOX_3 let the node
    // through, while EAC_FRUSTUM_BOX refuses it. The value 3 matches none of the named kinds and
    // culls nothing, even behind the camera.
    const Case cases[] = {
        {EAC_OFF, Inside, true},          {EAC_OFF, Outside, true},
        {EAC_BOX, Inside, true},          {EAC_BOX, Outside, false},
        {EAC_BOX, Partly, true},          {EAC_BOX, BelowView, true},
        {EAC_FRUSTUM_BOX, Inside, true},  {EAC_FRUSTUM_BOX, Outside, false},
        {EAC_FRUSTUM_BOX, Partly, true},  {EAC_FRUSTUM_BOX, BelowView, false},
        {EAC_FRUSTUM_BOX_3, Inside, true}, {EAC_FRUSTUM_BOX_3, Outside, false},
        {EAC_FRUSTUM_BOX_3, Partly, true}, {EAC_FRUSTUM_BOX_3, BelowView, true},
        {3, Outside, true},
    };
    for (const Case& c : cases) {
        core::vector3d<f32> pos;
        switch (c.place) {
        case Inside: pos = core::vector3d<f32>(0, 0, 100); break;
        case Outside: pos = core::vector3d<f32>(0, 0, -100); break;
        case Partly: pos = core::vector3d<f32>(110, 0, 100); break;
        case BelowView: pos = core::vector3d<f32>(0, -1000, 100); break;
        }
        PassNode* n = add("probe", ESNRP_SOLID, pos);
        n->Box = core::aabbox3d<f32>(core::vector3d<f32>(-5, -5, -5), core::vector3d<f32>(5, 5, 5));
        n->setAutomaticCulling(c.culling);
        n->updateAbsolutePosition(false);
        frame();
        EXPECT_EQ(!Drawn.empty(), c.drawn) << "culling " << c.culling << " place " << c.place;
        // One refusal is there in any case: the camera is registered a second time as part of the
        // tree. A culled probe makes it 2.
        EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), c.drawn ? 1 : 2)
            << "culling " << c.culling << " place " << c.place;
        n->remove();
    }
}

TEST_F(RenderPassFixture, BoxCullingQueriesIgnoreTheSwitchAndKnowOnlyTwoKinds)
{
    const core::aabbox3d<f32> behind(core::vector3d<f32>(-1, -1, -101), core::vector3d<f32>(1, 1, -99));
    // Without an active camera there is nothing to cull against, so the answer is false.
    EXPECT_FALSE(Smgr->isCulled(behind, EAC_BOX));
    Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    Smgr->drawAll();
    EXPECT_TRUE(Smgr->isCulled(behind, EAC_BOX));
    EXPECT_TRUE(Smgr->isCulled(behind, EAC_FRUSTUM_BOX));
    // The box query knows EAC_BOX and EAC_FRUSTUM_BOX; for other kinds it answers "not culled",
    // even for a box behind the camera.
    EXPECT_FALSE(Smgr->isCulled(behind, EAC_FRUSTUM_BOX_3));

    PassNode* n = add("behind", ESNRP_SOLID, core::vector3d<f32>(0, 0, -100));
    EXPECT_TRUE(Smgr->isCulled(n));
    // The switch affects the query that takes a node, not the one that takes a box, which still
    // reports true below.
    Smgr->disableCulling();
    EXPECT_FALSE(Smgr->isCulled(n));
    EXPECT_TRUE(Smgr->isCulled(behind, EAC_BOX));
    Smgr->enableCulling();
}

TEST_F(RenderPassFixture, StatisticsCountCallsAndRefusalsIncludingTheCamerasSecondRegistration)
{
    resetCounters();
    Mgr->addCameraSceneNode(0, core::vector3d<f32>(0, 0, 0), core::vector3d<f32>(0, 0, 100));
    add("a", ESNRP_SOLID, core::vector3d<f32>(0, 0, 50));
    add("b", ESNRP_SOLID, core::vector3d<f32>(0, 0, 60));
    add("gone", ESNRP_SOLID, core::vector3d<f32>(0, 0, -100));
    frame();
    io::IAttributes* p = Smgr->getParameters();
    // camera (taken), camera again in the tree (refused), a, b, gone (refused)
    EXPECT_EQ(p->getAttributeAsInt("calls"), 5);
    // The two refusals are the camera's second registration and "gone" at z = -100. "drawn" below
    // counts the solids a and b but not the camera.
    EXPECT_EQ(p->getAttributeAsInt("culled"), 2);
    EXPECT_EQ(p->getAttributeAsInt("drawn"), 2);
    // The shared counters are back at zero after the frame; the figures survive only in the
    // parameters.
    EXPECT_EQ(CSceneManager::getRegistrationCount(), 0u);
    EXPECT_EQ(CSceneManager::getRefusedRegistrationCount(), 0u);
}

TEST_F(RenderPassFixture, QueuedNodeIsDrawnThenRemovedTwiceWithoutHarm)
{
    PassNode* n = add("queued", ESNRP_SOLID);
    n->grab();
    Smgr->addToDeletionQueue(n);
    Smgr->addToDeletionQueue(n);
    Smgr->addToDeletionQueue(0);
    // One reference for the parent, one for the grab above and one for each of the two queue
    // entries. The null entry adds nothing.
    EXPECT_EQ(n->getReferenceCount(), 4);
    frame();
    EXPECT_EQ(Drawn, std::vector<std::string>{"queued@4"});
    EXPECT_EQ(n->getParent(), nullptr);
    // The frame gave back the parent's reference and both queue references, so the second entry
    // met a node without a parent and still released its own.
    EXPECT_EQ(n->getReferenceCount(), 1);
    n->drop();
    frame();
    EXPECT_TRUE(Drawn.empty());
}

TEST_F(RenderPassFixture, RegistrationOutsideDrawAllWaitsForTheNextFrame)
{
    PassNode* n = new PassNode("early", ESNRP_SOLID, &Drawn);
    n->grab();
    Smgr->getRootSceneNode()->addChild(n);
    n->drop();
    EXPECT_TRUE(Smgr->registerNodeForRendering(n, 0, 0, ESNRP_SOLID));
    EXPECT_FALSE(Smgr->registerNodeForRendering(n, 0, 0, ESNRP_NONE));
    frame();
    // The entry made before the frame stays in the list, and the node registers itself again
    // during the frame, so it is drawn twice.
    EXPECT_EQ(names(), (std::vector<std::string>{"early", "early"}));
    n->drop();
}

namespace {

/// Registers another node into a pass from inside its own drawing.
class SpawningNode : public PassNode
{
public:
    SpawningNode(const char* name, E_SCENE_NODE_RENDER_PASS pass, std::vector<std::string>* log,
                 ISceneNode* spawn, E_SCENE_NODE_RENDER_PASS spawnPass)
        : PassNode(name, pass, log), Spawn(spawn), SpawnPass(spawnPass)
    {
    }
    void render(void* data) override
    {
        // The base call logs this node first, so the spawner comes before the spawned node in the
        // expected lists.
        PassNode::render(data);
        SceneManager->registerNodeForRendering(Spawn, 0, 0, SpawnPass);
    }
    // Not grabbed: the caller must keep the node alive as long as this one can draw.
    ISceneNode* Spawn;
    E_SCENE_NODE_RENDER_PASS SpawnPass;
};

} // namespace

TEST_F(RenderPassFixture, EntriesRegisteredWhileAPassDrawsFollowInThatPassExceptForLights)
{
    // The late nodes are hidden so that only the spawners register them.
    PassNode* lateSolid = add("lateSolid", ESNRP_SOLID);
    lateSolid->setVisible(false);
    PassNode* lateLight = add("lateLight", ESNRP_LIGHT);
    lateLight->setVisible(false);
    PassNode* lateShadow = add("lateShadow", ESNRP_SHADOW);
    lateShadow->setVisible(false);

    struct Case { E_SCENE_NODE_RENDER_PASS pass; PassNode* late; std::vector<std::string> drawn; };
    const Case cases[] = {
        {ESNRP_SOLID, lateSolid, {"spawner@4", "lateSolid@4"}},
        {ESNRP_SHADOW, lateShadow, {"spawner@5", "lateShadow@5"}},
        // The light pass fixes its count first; the late light is dropped
        // with the list and is not drawn in the next frame either.
        {ESNRP_LIGHT, lateLight, {"spawner@1"}},
    };
    for (const Case& c : cases) {
        SpawningNode* s = new SpawningNode("spawner", c.pass, &Drawn, c.late, c.pass);
        Smgr->getRootSceneNode()->addChild(s);
        s->drop();
        frame();
        EXPECT_EQ(Drawn, c.drawn) << "pass " << c.pass;
        // With the spawner gone, an empty frame proves that no late entry was carried over.
        s->remove();
        frame();
        EXPECT_TRUE(Drawn.empty()) << "pass " << c.pass;
    }
}

TEST(RenderPass, DrawAllWithoutDriverDoesNothing)
{
    // All collaborators are null. The node is in the tree and would be drawn in the solid pass, so
    // an empty list means drawAll() returned before drawing it.
    CSceneManager* smgr = new CSceneManager(0, 0, 0, 0, 0);
    std::vector<std::string> drawn;
    PassNode* n = new PassNode("x", ESNRP_SOLID, &drawn);
    smgr->getRootSceneNode()->addChild(n);
    n->drop();
    smgr->drawAll();
    EXPECT_TRUE(drawn.empty());
    smgr->drop();
}
