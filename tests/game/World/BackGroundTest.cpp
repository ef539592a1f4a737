// The stage background: segments and their clipping by the camera's route,
// material preparation, light maps by stage, the collision files it loads
// and the queries it forwards.

#include "CBackGround.h"

#include "CFileSystem.h"
#include "CActor_Hero.h"
#include "CGameCamera.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "CTavrixPhysics.h"
#include "IFileSystem.h"
#include "IMeshSceneNode.h"
#include "ITexture.h"
#include "PhysicsWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zoz;
using core::vector3df;

// The file system that collision loading reads through; BackGroundFiles swaps in its own for the
// length of a test.
extern io::IFileSystem* g_zozFileSystem;

namespace {

/// A node of a given type code with materials and a bounding box.
class TypedNode : public scene::ISceneNode {
public:
    // The type text must hold at least four characters, which are packed into the type code. That
    // lets a plain test node pass for a Collada mesh with "daem" or "daes". The base constructor
    // links the node under its parent.
    TypedNode(scene::ISceneNode* parent, scene::ISceneManager* smgr, const char* type, int materials,
              const core::aabbox3df& box)
        : ISceneNode(parent, smgr, -1, vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1))
        , m_type((scene::ESCENE_NODE_TYPE)MAKE_ZOZ_ID(type[0], type[1], type[2], type[3]))
        , m_materials((size_t)materials)
        , m_box(box)
    {
    }
    void render(void*) override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return m_box; }
    scene::ESCENE_NODE_TYPE getType() const override { return m_type; }
    u32 getMaterialCount() const override { return (u32)m_materials.size(); }
    // There is no bounds check, so the index must be below getMaterialCount().
    video::SMaterial& getMaterial(u32 i) override { return m_materials[i]; }

private:
    scene::ESCENE_NODE_TYPE m_type;
    std::vector<video::SMaterial> m_materials;
    core::aabbox3df m_box;
};

// A texture without pixels: lock gives null, and the tests use just its name and its address.
class FakeTexture : public video::ITexture {
public:
    explicit FakeTexture(const c8* name) : video::ITexture(name) {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return (video::E_DRIVER_TYPE)0; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    // Matches the size and format: 4 pixels a row at 4 bytes each for A8R8G8B8 make 16 bytes.
    u32 getPitch() const override { return 16; }
    void regenerateMipMapLevels() override {}
    core::dimension2d<s32> Size{4, 4};
};

// Runs the background on a real scene manager over a null driver, so nodes, names and materials
// behave as in the game without a GL context. Tests build the tree by hand and call single steps
// of the background on it.
class BackGroundScene : public ::testing::Test {
protected:
    BackGroundScene()
    {
        fs = io::createFileSystem();
        driver = new video::CNullDriver(fs, core::dimension2d<s32>(480, 320));
        smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
        // The background is given its manager and driver directly, as no engine device exists in
        // these tests.
        bg.m_pSceneManager = smgr;
        bg.m_pDriver = driver;
    }
    ~BackGroundScene() override
    {
        // The background is a member, so its own destructor runs only after this body, when the
        // scene manager has been dropped. It must therefore let go of its nodes here, first.
        bg.ReleaseBackGround();
        smgr->drop();
        driver->drop();
        fs->drop();
        // The list's references go last, after the scene whose materials may point at these
        // textures.
        for (video::ITexture* t : textures)
            t->drop();
    }
    // The list owns one reference to each texture; the caller borrows the pointer and must not
    // drop it.
    video::ITexture* Texture(const char* name)
    {
        textures.push_back(new FakeTexture(name));
        return textures.back();
    }
    TypedNode* Add(scene::ISceneNode* parent, const char* name, const char* type = "node", int materials = 0,
                   core::aabbox3df box = core::aabbox3df(0, 0, 0, 0, 0, 0))
    {
        // A null parent means the scene's root.
        TypedNode* node = new TypedNode(parent ? parent : smgr->getRootSceneNode(), smgr, type, materials, box);
        node->setName(name);
        // Gives up the reference from new, which leaves the parent as the owner. The returned
        // pointer is valid while the node stays in the tree; a test that needs it for longer must
        // grab it.
        node->drop();
        return node;
    }
    /// A segment node holding one mesh with the given box.
    TypedNode* Segment(int n, const core::aabbox3df& box, int materials = 1)
    {
        // SetupBGSegmentList finds segments by this name, "segment0", "segment1" and so on, so the
        // number given here becomes the index in the list.
        TypedNode* segment = Add(nullptr, ("segment" + std::to_string(n)).c_str());
        Add(segment, "mesh", "daem", materials, box);
        return segment;
    }
    // The indices in list order, so a comparison checks both which segments were taken and how
    // they are linked.
    std::vector<int> Indices()
    {
        std::vector<int> list;
        for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next)
            list.push_back(s->index);
        return list;
    }

    io::IFileSystem* fs;
    video::CNullDriver* driver;
    scene::CSceneManager* smgr;
    CBackGround bg;
    std::vector<video::ITexture*> textures;
};

TEST_F(BackGroundScene, SegmentsEndAtTheFirstGapAndTakeTheirMeshCentres)
{
    // Number 5 is left out on purpose: the search stops there, so segment 6 exists in the scene
    // but never enters the list.
    for (int n : {0, 1, 2, 3, 4, 6})
        Segment(n, core::aabbox3df(1000.0f * n, 0, 0, 1000.0f * n + 200, 100, 50));
    bg.SetupBGSegmentList();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Indices());
    int i = 0;
    for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next, ++i) {
        EXPECT_FALSE(s->node->isVisible());
        // The centre is the middle of the mesh's box: for segment 3 the box runs from x 3000 to
        // 3200, y 0 to 100 and z 0 to 50, which gives (3100, 50, 25).
        EXPECT_EQ(vector3df(1000.0f * i + 100, 50, 25), s->centre);
        if (s->next) {
            EXPECT_EQ(s, s->next->prev);
        }
    }
    // The nearest centre wins whatever the limit says.
    EXPECT_EQ(4, bg.FindNearestBGSegmentNode(vector3df(34100, 50, 25), 20000.0f)->index);
    // Segment 0's centre (100, 50, 25) is about 5100 away, far past the limit of 10. In the check
    // above, segment 4's centre at x 4100 is 30000 away against a limit of 20000.
    EXPECT_EQ(0, bg.FindNearestBGSegmentNode(vector3df(-5000, 0, 0), 10.0f)->index);
    // With no segments in the list there is nothing to choose from, and callers must be ready for
    // null.
    CBackGround empty;
    EXPECT_EQ(nullptr, empty.FindNearestBGSegmentNode(vector3df(0, 0, 0), 20000.0f));
}

TEST_F(BackGroundScene, SegmentsShowAndFreezeByTheCamerasCounters)
{
    // The boxes are all the same, since showing depends on the counters here and not on position.
    for (int n = 0; n < 3; ++n)
        Segment(n, core::aabbox3df(0, 0, 0, 1, 1, 1));
    bg.SetupBGSegmentList();
    CGameCamera camera;
    bg.m_pGameCamera = &camera;
    struct Case {
        std::vector<int> counters;
        std::vector<bool> shown;
    };
    // The order of the cases matters, as node state carries over from one to the next: segment 0
    // is shown in the first case and hidden in the second, segment 2 stays shown until the third,
    // and segment 1 is never shown.
    const Case cases[] = {
        {{1, 0, 2}, {true, false, true}},
        {{0, 0, 1}, {false, false, true}},
        {{0, 0, 0}, {false, false, false}},
    };
    for (const Case& c : cases) {
        int i = 0;
        // Stands in for the camera's route, which would otherwise set the counters.
        for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next)
            s->visibleCount = c.counters[(size_t)i++];
        bg.UpdateForCameraClip();
        i = 0;
        for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next, ++i) {
            const bool shown = c.shown[(size_t)i];
            EXPECT_EQ(shown, s->node->isVisible());
            // The field is a flag, not a copy of the counter: a count of 2 also gives 1.
            EXPECT_EQ(shown ? 1 : 0, s->shown);
            // Hidden segments that were shown are frozen; shown ones run.
            if (shown) {
                EXPECT_EQ(0u, s->node->getOptions() & scene::EOF_FROZEN);
            }
        }
    }
    // Segment 0 was shown in the first case and hidden after it, so it must have been frozen on
    // the way out.
    EXPECT_NE(0u, bg.m_pSegments->node->getOptions() & scene::EOF_FROZEN);
    bg.ClearBackGroundVisible();
    for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next)
        EXPECT_EQ(0, s->visibleCount);
    // The camera is a local and dies before the fixture releases the background, so the pointer
    // must not outlive it.
    bg.m_pGameCamera = nullptr;
}

TEST_F(BackGroundScene, MaterialsArePreparedByNodeNames)
{
    struct Case {
        const char* parentName;
        bool parentHidden;
        video::E_MATERIAL_TYPE meshType;
    };
    // The names match without regard to case and may carry a suffix, while a name one letter short
    // does not match. An animation manager's node is hidden; a crystal's name turns the meshes
    // below it additive.
    const Case cases[] = {
        {"ANIMMGR_01", true, video::EMT_SOLID},
        {"AnimMgr", true, video::EMT_SOLID},
        {"Crystal_cave", false, video::EMT_TRANSPARENT_ADD_COLOR},
        {"CRYSTAL", false, video::EMT_TRANSPARENT_ADD_COLOR},
        {"crysta", false, video::EMT_SOLID},
        {"AnimMg", false, video::EMT_SOLID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentName);
        TypedNode* parent = Add(nullptr, c.parentName, "node", 1);
        // The level in between has an unrelated name and no materials, so the mesh can get the
        // crystal look only if it is handed down from the grandparent.
        TypedNode* group = Add(parent, "group", "node", 0);
        TypedNode* mesh = Add(group, "mesh", "daes", 2);
        // Switched off first, so that finding it on afterwards proves the pass set it.
        mesh->getMaterial(0).setFlag(video::EMF_BACK_FACE_CULLING, false);
        bg.OptimizeHierarchy(smgr->getRootSceneNode(), 0, 0);
        EXPECT_EQ(!c.parentHidden, parent->isVisible());
        EXPECT_EQ(c.meshType, mesh->getMaterial(0).getMaterialType());
        EXPECT_FALSE(mesh->getMaterial(1).getFlag(video::EMF_LIGHTING));
        EXPECT_TRUE(mesh->getMaterial(0).getFlag(video::EMF_BACK_FACE_CULLING));
        EXPECT_FALSE(parent->getMaterial(0).getFlag(video::EMF_LIGHTING));
        // The culling mode is set on the plain node as well as on the mesh, unlike the material
        // type, which changes on Collada meshes alone.
        EXPECT_EQ(2, parent->getAutomaticCulling());
        EXPECT_EQ(2, mesh->getAutomaticCulling());
        // Not a Collada mesh: its materials keep their type.
        EXPECT_EQ(video::EMT_SOLID, parent->getMaterial(0).getMaterialType());
        // The root holds the parent's last reference, so this frees the whole small tree and the
        // next case starts from an empty root.
        parent->remove();
    }
}

TEST_F(BackGroundScene, TexturesNamedAlpharefGetTheAlphaTest)
{
    // One mesh with two materials shows that the choice is made for each material from its own
    // first texture, not once for the node.
    TypedNode* mesh = Add(nullptr, "mesh", "daem", 2);
    video::ITexture* plain = Texture("Stage/tree.tga");
    video::ITexture* ref = Texture("Stage/leaves_alpharef.tga");
    mesh->getMaterial(0).setTexture(0, plain);
    mesh->getMaterial(1).setTexture(0, ref);
    bg.OptimizeHierarchy(smgr->getRootSceneNode(), 0, 0);
    EXPECT_EQ(video::EMT_SOLID, mesh->getMaterial(0).getMaterialType());
    EXPECT_EQ(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, mesh->getMaterial(1).getMaterialType());
}

// The slot is worked out by a static function from the two numbers alone, so no scene is needed.
TEST(BackGround, LightMapSlotsByStageAndSegment)
{
    struct Case {
        int stage;
        std::vector<int> slots; // segments 0 to 15
    };
    // Each row fixes the segment where the slot changes. In stage 6, segments 0 to 7 take slot 0,
    // 8 to 12 take slot 1 and 13 onwards slot 2. In stage 10 the slot equals the segment up to 6
    // and then stays at 6. A value of -1, as in stage 21 after segment 0, means no light map.
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {3, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {6, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2}},
        {10, {0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
        {11, {0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {21, {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {23, {0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        std::vector<int> slots;
        for (int n = 0; n < 16; ++n)
            slots.push_back(CBackGround::LightMapSlot(c.stage, n));
        EXPECT_EQ(c.slots, slots);
    }
}

TEST_F(BackGroundScene, LightMapsGoToSegmentsWithATextureInTheirSlot)
{
    // Two materials each: the first is the one to be lit, and the second serves on segment 0 as
    // the additive one that must be left alone.
    for (int n = 0; n < 5; ++n)
        Segment(n, core::aabbox3df(0, 0, 0, 1, 1, 1), 2);
    bg.SetupBGSegmentList();
    // Additive materials keep their look.
    (*bg.m_pSegments->node->getChildren().begin())->getMaterial(1).setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
    video::ITexture* lightmap = Texture("lightmap");
    struct Case {
        int stage;
        std::vector<bool> lit;
    };
    const Case cases[] = {
        {21, {true, false, false, false, false}},   // only segment 0
        {10, {true, false, false, false, false}},   // segment n takes slot n: only slot 0 holds a texture
        {2, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        int i = 0;
        // The cases share the same nodes, so the type and light map left by the previous case are
        // wiped first. The second material is not reset, because its type must survive all the
        // cases.
        for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next, ++i) {
            video::SMaterial& m = (*s->node->getChildren().begin())->getMaterial(0);
            m.setMaterialType(video::EMT_SOLID);
            m.setTexture(1, nullptr);
        }
        // Slot 0 alone is filled. SetupLightMap must leave a segment untouched both when its slot
        // is empty, as for segments 1 to 4 in stage 10, and when the slot is -1, which must not be
        // used as an index.
        bg.m_pLightMaps[0] = lightmap;
        for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next)
            bg.SetupLightMap(s->node, CBackGround::LightMapSlot(c.stage, s->index));
        i = 0;
        for (_BGSegmentNode* s = bg.m_pSegments; s; s = s->next, ++i) {
            video::SMaterial& m = (*s->node->getChildren().begin())->getMaterial(0);
            EXPECT_EQ(c.lit[(size_t)i] ? video::EMT_LIGHTMAP_LIGHTING : video::EMT_SOLID, m.getMaterialType());
            EXPECT_EQ(c.lit[(size_t)i] ? lightmap : nullptr, m.getTexture(1));
        }
        EXPECT_EQ(video::EMT_TRANSPARENT_ADD_COLOR,
                  (*bg.m_pSegments->node->getChildren().begin())->getMaterial(1).getMaterialType());
    }
    // The texture belongs to the fixture's list and was put in the slot without a reference of its
    // own, so the slot is emptied before the background is released.
    bg.m_pLightMaps[0] = nullptr;
}

TEST_F(BackGroundScene, SkyFollowsTheHerosRouteAnchorAndFogGoesOff)
{
    TypedNode* sky = Add(nullptr, "sky", "daem", 1);
    // The fog checks look at the child, so they show that SetUpFog goes down the tree and not just
    // to the top node.
    TypedNode* child = Add(sky, "cloud", "daem", 1);
    bg.OptimizeHierarchy(smgr->getRootSceneNode(), 0, 1);
    // Confirms that fog is on at this point; otherwise the check after SetUpFog would prove
    // nothing.
    EXPECT_TRUE(child->getMaterial(0).getFlag(video::EMF_FOG_ENABLE));
    bg.SetUpFog();
    EXPECT_FALSE(child->getMaterial(0).getFlag(video::EMF_FOG_ENABLE));

    bg.m_pSkyNode = sky;
    // The node's one reference is its parent's, so the background gets one of its own for the
    // pointer, which stays set until the fixture releases the background.
    sky->grab();
    CGameCamera camera;
    CActor_Hero hero;
    // The two positions differ so that the test can tell them apart: the sky must take
    // curPosition, (100, 20, -300), and not m_vPosition, which is 30 further in x and 40 higher.
    hero.curPosition = vector3df(100, 20, -300);
    hero.m_vPosition = vector3df(130, 60, -300);
    // The background has no hero of its own here; Update reaches him through the camera.
    camera.m_pHero = &hero;
    bg.m_pGameCamera = &camera;
    bg.Update();
    EXPECT_EQ(vector3df(100, 20, -300), sky->getPosition());
    // Camera and hero are locals, so the link is cut before they go out of scope.
    bg.m_pGameCamera = nullptr;
}

TEST_F(BackGroundScene, ShadowPlaneShowsOnlyInTheFastMode)
{
    TypedNode* shadow = Add(nullptr, "bgshadow", "node", 1);
    // Turned on first, so that finding fog off shows SetAIFPSMode cleared it.
    shadow->getMaterial(0).setFlag(video::EMF_FOG_ENABLE, true);
    bg.m_pShadowNode = shadow;
    bg.SetAIFPSMode(0);
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_FALSE(shadow->getMaterial(0).getFlag(video::EMF_FOG_ENABLE));
    bg.SetAIFPSMode(1);
    EXPECT_TRUE(shadow->isVisible());
    // The node was lent without an extra reference, so the pointer is cleared before the fixture
    // releases the background.
    bg.m_pShadowNode = nullptr;
}

// Tests of collision loading from real files: each test gets an empty temporary directory and a
// file system working inside it, put in place of the global one. No scene or driver is needed.
class BackGroundFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/thorsk-bg-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
        fs = io::createFileSystem();
        fs->changeWorkingDirectoryTo(root.c_str());
        saved = g_zozFileSystem;
        g_zozFileSystem = fs;
    }
    void TearDown() override
    {
        // The global goes back before the file system is dropped, so it never points at a freed
        // object.
        g_zozFileSystem = saved;
        fs->drop();
        std::filesystem::remove_all(root);
    }
    // Takes a path relative to the test's directory, creates its folders and replaces any file
    // already there.
    void Write(const std::string& name, const fixtures::Bytes& bytes)
    {
        const std::filesystem::path path = std::filesystem::path(root) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    // A collision file with one square floor, 2000 units a side and centred on the origin. Giving
    // each file its own height tells which floor answered a query.
    static fixtures::Bytes Floor(int y)
    {
        fixtures::PhysMesh mesh;
        mesh.floor(-1000, -1000, 1000, 1000, y);
        return fixtures::PhysicsFile{{mesh}, {}}.bytes();
    }

    std::string root;
    io::IFileSystem* fs = nullptr;
    io::IFileSystem* saved = nullptr;
};

TEST_F(BackGroundFiles, CollisionFilesAndSectionsLoadUntilTheFirstMissing)
{
    struct Case {
        int stage;
        std::vector<int> sections; // section files present
        size_t meshes;
    };
    // The mesh count is the main file plus the sections read, as each file holds one mesh. Stage 6
    // gives 1 + 2 = 3; section 4 is on disk but lies behind the gap and is not reached.
    const Case cases[] = {
        {3, {1, 2}, 1},    // not a sectioned stage: the main file only
        {6, {1, 2, 4}, 3}, // 1 and 2, stopped by the missing 3
        {9, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::string folder = "Stage/Stage" + std::to_string(c.stage) + "/";
        Write(folder + "Stage.PHY", Floor(100));
        // Section floors lie above the main one, at 201, 202 and 204.
        for (int j : c.sections)
            Write(folder + "Stage" + std::to_string(j) + ".PHY", Floor(200 + j));
        CBackGround bg;
        bg.LoadCollideInfo(c.stage);
        ASSERT_NE(nullptr, bg.m_pPhysics);
        EXPECT_EQ(c.meshes, bg.m_pPhysics->m_MeshList.size());
        float h = 0;
        int kind = -1;
        vector3df normal;
        EXPECT_TRUE(bg.GetHeight(10, 10, 1000, &h, nullptr, &kind, &normal, 1));
        // In stage 6 the floors at 201 and 202 are loaded too, yet this query must still answer
        // with the main file's 100.
        EXPECT_FLOAT_EQ(100.0f, h);
    }
}

TEST_F(BackGroundFiles, WithoutACollisionFileThereIsNoGroundAndMovesGoThrough)
{
    CBackGround bg;
    // Nothing was written for stage 4, so the collision world stays null and every query below has
    // to work without it.
    bg.LoadCollideInfo(4);
    EXPECT_EQ(nullptr, bg.m_pPhysics);
    float h = 0;
    int kind = 0;
    vector3df normal;
    EXPECT_FALSE(bg.GetHeight(0, 0, 1000, &h, nullptr, &kind, &normal, 1));
    // The height is written even though the call returns false, so a caller that reads it anyway
    // gets the no-ground value and not its own old one.
    EXPECT_FLOAT_EQ(CTavrixPhysics::NO_GROUND, h);
    EXPECT_FALSE(bg.GetHeightWithActor(0, 0, 1000, &h, nullptr, 2, nullptr));
    EXPECT_FALSE(bg.GetHeightWithActor(0, 0, 1000, -500, &h, nullptr, 2, nullptr));
    EXPECT_FALSE(bg.GetInitiaHeightWithActor(0, 0, 1000, &h, nullptr, 2, nullptr));
    vector3df p(1, 2, 3);
    EXPECT_EQ(0, bg.MoveWithSpeed(p, vector3df(10, 0, 0), nullptr, 1, nullptr, &kind, &normal));
    // With nothing to hit, the whole speed is added: (1, 2, 3) plus (10, 0, 0) gives (11, 2, 3).
    EXPECT_EQ(vector3df(11, 2, 3), p);
}

TEST_F(BackGroundFiles, MovesGoThroughTheCollisionWorld)
{
    fixtures::PhysMesh mesh, wall;
    mesh.floor(-1000, -1000, 1000, 1000, 0);
    // A wall across x = 100.
    wall.quad({100, 0, -1000}, {100, 0, 1000}, {100, 500, 1000}, {100, 500, -1000});
    Write("Stage/Stage2/Stage.PHY", fixtures::PhysicsFile{{mesh, wall}, {}}.bytes());
    CBackGround bg;
    bg.LoadCollideInfo(2);
    ASSERT_NE(nullptr, bg.m_pPhysics);
    int kind = 0;
    vector3df normal;
    vector3df p(0, 0, 0);
    // Ends 70 units short of the wall, so the full step is taken and the result is 0.
    EXPECT_EQ(0, bg.MoveWithSpeed(p, vector3df(30, 0, 0), nullptr, 1, nullptr, &kind, &normal));
    EXPECT_EQ(vector3df(30, 0, 0), p);
    // Stopped half a unit before the wall.
    bg.MoveWithSpeed(p, vector3df(100, 0, 0), nullptr, 1, nullptr, &kind, &normal);
    // Without the wall the step from x 30 would end at 130.
    EXPECT_FLOAT_EQ(99.5f, p.X);
}

} // namespace
