// Registration of Collada mesh nodes: one render-pass entry per buffer in
// the pass its material asks for, culling once per node, and the scene
// root's in-view animation mode.

#include "CColladaDatabase.h"
#include "CColladaMeshSceneNode.h"
#include "CNullDriver.h"
#include "CRootSceneNode.h"
#include "CSceneManager.h"
#include "ColladaTestSupport.h"
#include "IMaterialRenderer.h"
#include "ISceneNodeAnimator.h"

using namespace zoz;
using namespace zoz::collada;

namespace {

using colladatest::ColladaTest;

// Transparency is the one answer the tests vary, since it decides the pass a buffer goes to.
class FlagRenderer : public video::IMaterialRenderer {
public:
    explicit FlagRenderer(bool transparent) : Transparent(transparent) {}
    bool isTransparent() const override { return Transparent; }
    u32 getVertexAttributeMask() const override { return 0; }

private:
    bool Transparent;
};

/// A null driver whose renderers 13 (additive) and 14 (alpha) are transparent.
class PassDriver : public video::CNullDriver {
public:
    PassDriver() : video::CNullDriver(0, core::dimension2d<s32>(320, 480))
    {
        // Renderers are numbered in the order they are added, so all fifteen are needed to give 13
        // and 14 their places.
        for (u32 i = 0; i < 15; ++i) {
            FlagRenderer* r = new FlagRenderer(i == 13 || i == 14);
            addMaterialRenderer(r);
            // The driver holds its own reference once the renderer is added, so the one from new
            // is given up.
            r->drop();
        }
    }
};

/// Records registrations instead of queueing them; culls what the test says.
class RecordingManager : public scene::CSceneManager {
public:
    explicit RecordingManager(video::IVideoDriver* driver) : scene::CSceneManager(driver, 0, 0, 0, 0) {}
    // The render data is a small number carried in a pointer, not an address, so narrowing it to
    // u32 loses nothing.
    bool registerNodeForRendering(scene::ISceneNode* node, const video::SMaterial*, void* renderData,
                                  scene::E_SCENE_NODE_RENDER_PASS pass) override
    {
        Entries.push_back({node, (u32)(uintptr_t)renderData, pass});
        return true;
    }
    // With Culled left null no real node matches, so nothing is culled by default.
    bool isCulled(scene::ISceneNode* node) override { return node == Culled; }
    // This overload answers for bare boxes and ignores which one is asked about. It is separate
    // from Culled, so a test can cull by box or by node without affecting the other.
    bool isCulled(const core::aabbox3d<f32>&, scene::E_CULLING_TYPE) override { return CullBoxes; }

    struct Entry {
        scene::ISceneNode* node;
        u32 renderData;
        scene::E_SCENE_NODE_RENDER_PASS pass;
    };
    std::vector<Entry> Entries;
    scene::ISceneNode* Culled = nullptr;
    bool CullBoxes = false;
};

/// Counts the times it is asked to animate.
class CountingAnimator : public scene::ISceneNodeAnimator {
public:
    void animateNode(scene::ISceneNode*, u32) override { ++Calls; }
    scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    int Calls = 0;
};

// Each test calls build() and then registers the tree. The results are read from the manager's
// Entries, which are not cleared between registrations.
class MeshNodeTest : public ColladaTest {
protected:
    void SetUp() override
    {
        ColladaTest::SetUp();
        Driver = new PassDriver();
        Manager = new RecordingManager(Driver);
    }
    // Root is released first because its nodes belong to the manager's scene, then the manager,
    // then the driver it was given. Root stays null when a test built no tree.
    void TearDown() override
    {
        if (Root)
            Root->drop();
        Manager->drop();
        Driver->drop();
        ColladaTest::TearDown();
    }

    /// Two squares: "solid" (a plain material) and "added" (additive), the
    /// second a child of the first.
    void build()
    {
        fixtures::BdaeDocument d = colladatest::boxDocument();
        d.materials.push_back(fixtures::material("glow"));
        d.materials[1].additive = true;
        // The copy is made before the child is attached, so it brings no children of its own. It
        // keeps the same geometry, leaving the material as the difference that matters.
        fixtures::BdaeNode added = d.nodes[0];
        added.id = "added";
        // Binding index 1 picks "glow", which was appended after the box's own material at index
        // 0.
        added.instances[0].bindings[0].index = 1;
        d.nodes[0].children.push_back(added);
        Root = CColladaDatabase::constructScene(write("two.bdae", d.bytes()).c_str(), false);
        ASSERT_NE(nullptr, Root);
        // constructScene was given no scene manager, so attaching the tree here is what places it
        // under the recording one.
        Manager->getRootSceneNode()->addChild(Root);
        // A document node's mesh hangs below it as a separate scene node and comes first among the
        // children, ahead of the nested "added" node. The cast gives null if that order changes,
        // which the assertion below catches.
        Solid = dynamic_cast<scene::CColladaMeshSceneNode*>(*Root->getSceneNodeFromUID("box")->getChildren().begin());
        Added = dynamic_cast<scene::CColladaMeshSceneNode*>(*Root->getSceneNodeFromUID("added")->getChildren().begin());
        ASSERT_TRUE(Solid && Added);
    }

    // An entry must match both node and pass, so a buffer sent to the wrong pass shows up as a
    // zero here rather than being missed.
    int entriesOf(scene::ISceneNode* node, scene::E_SCENE_NODE_RENDER_PASS pass) const
    {
        int n = 0;
        for (const auto& e : Manager->Entries)
            if (e.node == node && e.pass == pass)
                ++n;
        return n;
    }

    PassDriver* Driver = nullptr;
    RecordingManager* Manager = nullptr;
    scene::ISceneNode* Root = nullptr;
    scene::CColladaMeshSceneNode* Solid = nullptr;
    scene::CColladaMeshSceneNode* Added = nullptr;
};

TEST_F(MeshNodeTest, EachBufferRegistersInThePassOfItsMaterial)
{
    build();
    Root->OnRegisterSceneNode();
    EXPECT_EQ(1, entriesOf(Solid, scene::ESNRP_SOLID));
    EXPECT_EQ(0, entriesOf(Solid, scene::ESNRP_TRANSPARENT));
    EXPECT_EQ(1, entriesOf(Added, scene::ESNRP_TRANSPARENT));
    EXPECT_EQ(1, Added->getTransparentCount());
    ASSERT_FALSE(Manager->Entries.empty());
    // Render data is the buffer index plus one, and the same value is handed back below to ask for
    // the square's four vertices.
    EXPECT_EQ(1u, Manager->Entries[0].renderData) << "buffer 0 registers with render data 1";
    EXPECT_EQ(4, Solid->getRenderVertexCount(reinterpret_cast<void*>(1)));
}

TEST_F(MeshNodeTest, ReadOnlyMaterialsMakeEveryBufferSolid)
{
    build();
    // The flag is set before the change is announced, and both come before registration, so the
    // additive buffer is sorted with the flag already in force.
    Added->setReadOnlyMaterials(true);
    Added->notifyMaterialChanged();
    Root->OnRegisterSceneNode();
    EXPECT_EQ(1, entriesOf(Added, scene::ESNRP_SOLID));
    EXPECT_EQ(0, entriesOf(Added, scene::ESNRP_TRANSPARENT));
}

TEST_F(MeshNodeTest, CulledNodeSkipsItsBuffersButNotItsChildren)
{
    build();
    // Nodes are compared by pointer, so Solid alone is culled. Added also lies under "box" and
    // must still be reached.
    Manager->Culled = Solid;
    Root->OnRegisterSceneNode();
    EXPECT_EQ(0, entriesOf(Solid, scene::ESNRP_SOLID));
    EXPECT_EQ(1, entriesOf(Added, scene::ESNRP_TRANSPARENT));
}

TEST_F(MeshNodeTest, InvisibleNodeRegistersNothingBelowIt)
{
    build();
    // This hides the document node above both meshes, not a mesh node, so the whole branch has to
    // drop out.
    Root->getSceneNodeFromUID("box")->setVisible(false);
    Root->OnRegisterSceneNode();
    EXPECT_TRUE(Manager->Entries.empty());
}

TEST_F(MeshNodeTest, RootInViewModeSkipsAnimationAndRegistrationWhenOutOfView)
{
    build();
    CRootSceneNode* root = static_cast<CRootSceneNode*>(Root);
    CountingAnimator* animator = new CountingAnimator();
    Solid->addAnimator(animator);
    // The node keeps the animator alive from here on, so its counter can still be read through
    // this pointer.
    animator->drop();
    // Mode 0 is the in-view mode. The test never calls OnAnimate, so the single call counted at
    // the end must come from registration itself.
    root->setAnimationMode(0);

    Manager->CullBoxes = true;
    root->OnRegisterSceneNode();
    EXPECT_TRUE(Manager->Entries.empty());
    EXPECT_EQ(0, animator->Calls);

    // The first registration left no entries, so whatever is recorded now comes from the second.
    Manager->CullBoxes = false;
    root->OnRegisterSceneNode();
    EXPECT_FALSE(Manager->Entries.empty());
    EXPECT_EQ(1, animator->Calls);
}

} // namespace
