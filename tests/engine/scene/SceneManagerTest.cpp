/*
 * Checks the scene manager's services apart from drawing: mesh loading and caching, scene time,
 * node lookups, factories, writers, event routing, cloning, and the add operations with their
 * reference counts. Tests that load meshes use a fixture with a temporary directory, a file system
 * and a probe loader that records what the manager passes to it; the others use the shared scene
 * fixture. Reference counts appear throughout as the test of ownership: a node returned by an add
 * call belongs to its parent, while created objects such as writers and new managers belong to the
 * caller.
 */
#include "SceneTestSupport.h"

#include "CAttributes.h"
#include "CFileSystem.h"
#include "CMeshCache.h"
#include "ICameraSceneNode.h"
#include "IEventReceiver.h"
#include "IMeshCache.h"
#include "IAnimatedMeshSceneNode.h"
#include "IBillboardSceneNode.h"
#include "IMeshSceneNode.h"
#include "IDummyTransformationSceneNode.h"
#include "ILightSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ITerrainSceneNode.h"
#include "ITextSceneNode.h"
#include "IMeshLoader.h"
#include "IReadFile.h"
#include "ISceneNodeFactory.h"
#include "ISceneNodeAnimatorFactory.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "os.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

using namespace zoz;
using namespace zoz::scene;
using scenetest::BoxNode;

namespace {

/// A loader that accepts names with one extension and records what it saw.
class ProbeLoader : public IMeshLoader
{
public:
    // With produce set to false the loader still reads from the file and then fails, which is how
    // a test checks that the file is rewound for the next loader.
    ProbeLoader(const char* extension, bool produce) : Extension(extension), Produce(produce) {}

    bool isALoadableFileExtension(const char* name) const override
    {
        const std::string n(name);
        Seen.push_back(n);
        // The length check has to come first: for a name shorter than the extension the unsigned
        // subtraction would wrap round and compare() would throw.
        return n.size() >= Extension.size() && n.compare(n.size() - Extension.size(), Extension.size(), Extension) == 0;
    }

    IAnimatedMesh* createMesh(io::IReadFile* file) override
    {
        // Noted before the read below moves the position, so it shows where the manager left the
        // file.
        PositionsAtCall.push_back(file->getPos());
        ++Calls;
        char byte;
        file->read(&byte, 1);
        if (!Produce)
            return 0;
        // The animated mesh holds its own reference to the frame, so the local one is dropped. The
        // returned mesh carries one reference for the caller.
        SMesh* frame = new SMesh();
        SAnimatedMesh* mesh = new SAnimatedMesh(frame);
        frame->drop();
        return mesh;
    }

    std::string Extension;
    bool Produce;
    // Mutable because the extension query that fills it is const.
    mutable std::vector<std::string> Seen;
    std::vector<long> PositionsAtCall;
    int Calls = 0;
};

// Owns the directory, the file system, the driver and the manager, and gives up its reference to
// each in the destructor.
struct ManagerWithFiles : ::testing::Test
{
    ManagerWithFiles()
    {
        // mkdtemp() overwrites the X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/scenetestXXXXXX";
        Dir = mkdtemp(tmpl);
        Fs = io::createFileSystem();
        Driver = new scenetest::RecordingDriver();
        Smgr = new CSceneManager(Driver, Fs, 0, 0, 0);
    }
    ~ManagerWithFiles() override
    {
        // The manager goes first because it was built on the driver and the file system. The files
        // go before the directory, since rmdir() removes only an empty one.
        Smgr->drop();
        Driver->drop();
        Fs->drop();
        for (const std::string& f : Files)
            std::remove(f.c_str());
        rmdir(Dir.c_str());
    }

    // Creates a small file under the given name, keeping its case, and remembers the path for the
    // destructor. The content is no real mesh; the probe loader does not parse it.
    std::string writeFile(const char* name)
    {
        const std::string path = Dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("mesh data", f);
        std::fclose(f);
        Files.push_back(path);
        return path;
    }

    std::string Dir;
    std::vector<std::string> Files;
    io::IFileSystem* Fs;
    scenetest::RecordingDriver* Driver;
    CSceneManager* Smgr;
};

// Keeps the two kinds of time call apart, so a test can tell a real animation step from a mere
// advance of the clock. It cannot be cloned.
class TimeAnimator : public ISceneNodeAnimator
{
public:
    void animateNode(ISceneNode*, u32 t) override { Animated.push_back(t); }
    void updateTime(u32 t) override { Updated.push_back(t); }
    ISceneNodeAnimator* createClone() override { return 0; }
    std::vector<u32> Animated;
    std::vector<u32> Updated;
};

} // namespace

TEST_F(ManagerWithFiles, LoadersSeeTheLowerCasedNameAndTheCacheAnswersAnyCase)
{
    const std::string path = writeFile("Hero.OBJ");
    // The loader compares case-sensitively with ".obj", so it accepts "Hero.OBJ" only if the
    // manager lowers the name before asking.
    ProbeLoader* loader = new ProbeLoader(".obj", true);
    Smgr->addExternalMeshLoader(loader);

    IAnimatedMesh* first = Smgr->getMesh(path.c_str());
    ASSERT_NE(first, nullptr);
    // The full path is lowered, directory included, because the loader is handed the path and not
    // just the file name.
    std::string lower = path;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    EXPECT_EQ(loader->Seen.back(), lower);
    // The one reference belongs to the cache; getMesh() gives the caller none to drop.
    EXPECT_EQ(first->getReferenceCount(), 1);

    std::string upper = path;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    // The spelling differs from the one used to load, and the call count below stays at 1, so the
    // answer comes from the cache and not from a second load.
    EXPECT_EQ(Smgr->getMesh(upper.c_str()), first);
    EXPECT_EQ(loader->Calls, 1);
    loader->drop();
}

// The loader added last is asked first and fails after reading a byte. Without a rewind the older
// loader would start at position 1 instead of 0.
TEST_F(ManagerWithFiles, LaterLoadersGoFirstAndAFailedOneRewindsForTheNext)
{
    const std::string path = writeFile("level.obj");
    ProbeLoader* older = new ProbeLoader(".obj", true);
    ProbeLoader* newer = new ProbeLoader(".obj", false);
    Smgr->addExternalMeshLoader(older);
    Smgr->addExternalMeshLoader(newer);
    EXPECT_NE(Smgr->getMesh(path.c_str()), nullptr);
    EXPECT_EQ(newer->Calls, 1);
    EXPECT_EQ(older->Calls, 1);
    EXPECT_EQ(older->PositionsAtCall, std::vector<long>{0});
    older->drop();
    newer->drop();
}

// Three ways to get nothing: a file no loader accepts, a path that does not exist and a null file.
// The cache count shows that failures leave no entry behind.
TEST_F(ManagerWithFiles, UnknownFormatsAndMissingFilesGiveNull)
{
    const std::string path = writeFile("thing.zzz");
    EXPECT_EQ(Smgr->getMesh(path.c_str()), nullptr);
    EXPECT_EQ(Smgr->getMesh((Dir + "/missing.obj").c_str()), nullptr);
    EXPECT_EQ(Smgr->getMesh((io::IReadFile*)0), nullptr);
    EXPECT_EQ(Smgr->getMeshCache()->getMeshCount(), 0u);
}

TEST_F(ManagerWithFiles, CollaDaSceneLoadRestoresTheInstancesParameter)
{
    const std::string bdae = writeFile("scene.bdae");
    const std::string dae = writeFile("scene.dae");
    io::IAttributes* p = Smgr->getParameters();
    // Both starting values are tried, so code that always reset the parameter to the same value
    // would fail in one round. The load itself yields null, so the restoring is checked on the
    // failing path too.
    for (bool before : {false, true}) {
        p->setAttribute("COLLADA_CreateSceneInstances", before);
        EXPECT_EQ(Smgr->loadColladaScene(bdae.c_str()), nullptr);
        EXPECT_EQ(p->getAttributeAsBool("COLLADA_CreateSceneInstances"), before);
        EXPECT_EQ(Smgr->loadColladaScene(dae.c_str()), nullptr);
        EXPECT_EQ(p->getAttributeAsBool("COLLADA_CreateSceneInstances"), before);
    }
    EXPECT_EQ(Smgr->loadColladaScene((Dir + "/none.bdae").c_str()), nullptr);
}

TEST(SceneManager, UpdateAdvancesTheSceneTimeOrTakesTheEngineClock)
{
    // The node and the animator are both released by their creator at different points; the
    // animator is kept to the end because the test reads its lists.
    scenetest::SceneFixture f;
    BoxNode* node = new BoxNode();
    TimeAnimator* anim = new TimeAnimator();
    node->addAnimator(anim);
    f.Smgr->getRootSceneNode()->addChild(node);
    node->drop();

    f.Smgr->update(60.f, false);
    f.Smgr->update(60.f, true);
    f.Smgr->update(30.5f, false);
    // The scene time runs 60, 120, 150.5. The second step passes true and reaches updateTime()
    // only, so animateNode() sees 60 and then 150, with the fraction cut off.
    EXPECT_EQ(anim->Animated, (std::vector<u32>{60, 150}));
    EXPECT_EQ(anim->Updated, std::vector<u32>{120});

    // This particular value is not added to the scene time: the animator receives the engine clock
    // instead. Other negative numbers are ordinary steps, as the next block shows.
    f.Smgr->update(-123456.0f, false);
    EXPECT_EQ(anim->Animated.back(), os::Timer::getTime());

    f.Smgr->clearTimer();
    f.Smgr->update(-500.f, false);
    // A step of -500 from zero gives 0, not a negative time wrapped round into a huge unsigned
    // number.
    EXPECT_EQ(anim->Animated.back(), 0u);
    anim->drop();
}

TEST(SceneManager, LookupsWalkPreOrderFromTheRoot)
{
    scenetest::SceneFixture f;
    ISceneNode* a = f.Mgr->addEmptySceneNode(0, 1);
    ISceneNode* a1 = f.Mgr->addDummyTransformationSceneNode(a, 2);
    ISceneNode* b = f.Mgr->addEmptySceneNode(0, 2);
    a1->setName("Dummy01");
    // Both a1 and b have ID 2. a1 wins because the walk goes down into a before it moves on to a's
    // sibling b.
    EXPECT_EQ(f.Mgr->getSceneNodeFromId(2), a1);
    // The start node itself is examined, so a search beginning at b finds b.
    EXPECT_EQ(f.Mgr->getSceneNodeFromId(2, b), b);
    EXPECT_EQ(f.Mgr->getSceneNodeFromName("dummy01"), a1);
    EXPECT_EQ(f.Mgr->getSceneNodeFromType(ESNT_EMPTY), a);
    EXPECT_EQ(f.Mgr->getSceneNodeFromType(ESNT_ANY), f.Mgr->getRootSceneNode());

    core::array<ISceneNode*> all;
    // The null entry shows that results are appended: it stays at index 0 and the four nodes
    // follow, which makes five.
    all.push_back(0);
    f.Mgr->getSceneNodesFromType(ESNT_ANY, all);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[1], f.Mgr->getRootSceneNode());
    EXPECT_EQ(all[2], a);
    EXPECT_EQ(all[3], a1);
    EXPECT_EQ(all[4], b);
}

TEST(SceneManager, WritersExistForTheirThreeCodesOnly)
{
    scenetest::SceneFixture f;
    const EMESH_WRITER_TYPE known[] = {EMWT_ZOZ_MESH, EMWT_COLLADA, EMWT_STL};
    for (EMESH_WRITER_TYPE t : known) {
        IMeshWriter* w = f.Mgr->createMeshWriter(t);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getType(), t);
        // A writer is returned with a reference that the caller has to drop.
        w->drop();
    }
    EXPECT_EQ(f.Mgr->createMeshWriter((EMESH_WRITER_TYPE)MAKE_ZOZ_ID('o', 'b', 'j', 0)), nullptr);
    // Pins the raw numbers, so that reordering or redefining the enum is noticed here.
    EXPECT_EQ((u32)EMWT_ZOZ_MESH, 0x6D727269u);
    EXPECT_EQ((u32)EMWT_STL, 0x006C7473u);
}

TEST(SceneManager, EventsGoToTheActiveCameraOnly)
{
    scenetest::SceneFixture f;
    SEvent e;
    e.EventType = EET_KEY_INPUT_EVENT;
    e.KeyInput.Key = KEY_UP;
    e.KeyInput.PressedDown = true;
    // With no camera active nobody takes the event, so it is reported as not handled. The FPS
    // camera added next becomes active and consumes the same key.
    EXPECT_FALSE(f.Mgr->postEventFromUser(e));
    f.Mgr->addCameraSceneNodeFPS();
    EXPECT_TRUE(f.Mgr->postEventFromUser(e));
}

TEST(SceneManager, ClearRemovesNodesAndTheActiveCamera)
{
    scenetest::SceneFixture f;
    ICameraSceneNode* cam = f.Mgr->addCameraSceneNode();
    // Keeps the camera alive past clear(). The count of 1 checked below then means that the parent
    // and the active-camera slot have both let go.
    cam->grab();
    f.Mgr->addEmptySceneNode();
    f.Mgr->clear();
    EXPECT_EQ(f.Mgr->getActiveCamera(), nullptr);
    EXPECT_EQ(f.Mgr->getRootSceneNode()->getChildren().size(), 0u);
    EXPECT_EQ(cam->getReferenceCount(), 1);
    cam->drop();
}

TEST(SceneManager, NodeFactoriesAskNewestFirstAnimatorFactoriesOldestFirst)
{
    class NamingFactory : public ISceneNodeFactory
    {
    public:
        ISceneNode* addSceneNode(ESCENE_NODE_TYPE, ISceneNode*) override { return 0; }
        ISceneNode* addSceneNode(const c8*, ISceneNode*) override { return 0; }
        u32 getCreatableSceneNodeTypeCount() const override { return 1; }
        ESCENE_NODE_TYPE getCreateableSceneNodeType(u32) const override { return ESNT_CUBE; }
        const c8* getCreateableSceneNodeTypeName(u32) const override { return "myCube"; }
        const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE t) const override
        {
            // Null for other types tells the manager to go on to the next factory, which is how
            // ESNT_LIGHT still gets its default name.
            return t == ESNT_CUBE ? "myCube" : 0;
        }
    };
    class NamingAnimatorFactory : public ISceneNodeAnimatorFactory
    {
    public:
        ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE, ISceneNode*) override { return 0; }
        ISceneNodeAnimator* createSceneNodeAnimator(const c8*, ISceneNode*) override { return 0; }
        u32 getCreatableSceneNodeAnimatorTypeCount() const override { return 1; }
        ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32) const override { return ESNAT_ROTATION; }
        const c8* getCreateableSceneNodeAnimatorTypeName(u32) const override { return "spin"; }
        // Claims any type, so "spin" would come back for ESNAT_ROTATION if this factory were asked
        // before the default one.
        const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE) const override { return "spin"; }
    };
    scenetest::SceneFixture f;
    NamingFactory* nf = new NamingFactory();
    NamingAnimatorFactory* af = new NamingAnimatorFactory();
    f.Mgr->registerSceneNodeFactory(nf);
    f.Mgr->registerSceneNodeAnimatorFactory(af);
    f.Mgr->registerSceneNodeFactory(0);
    // The default factory and nf; registering null just before changed nothing.
    EXPECT_EQ(f.Mgr->getRegisteredSceneNodeFactoryCount(), 2u);
    EXPECT_STREQ(f.Mgr->getSceneNodeTypeName(ESNT_CUBE), "myCube");
    EXPECT_STREQ(f.Mgr->getSceneNodeTypeName(ESNT_LIGHT), "light");
    EXPECT_STREQ(f.Smgr->getAnimatorTypeName(ESNAT_ROTATION), "rotation");
    // Valid indices are 0 and 1, so 2 is one past the end and gives null.
    EXPECT_EQ(f.Mgr->getSceneNodeFactory(2), nullptr);
    EXPECT_NE(f.Mgr->getDefaultSceneNodeFactory(), nf);
    nf->drop();
    af->drop();
}

TEST(SceneManager, NewManagerSharesTheMeshCacheAndCanCloneContent)
{
    scenetest::SceneFixture f;
    ISceneNode* n = f.Mgr->addDummyTransformationSceneNode(0, 9);
    (void)n;
    // True asks for a copy of the scene content. The new manager comes with a reference of its
    // own, which is dropped at the end.
    ISceneManager* other = f.Mgr->createNewSceneManager(true);
    EXPECT_EQ(other->getMeshCache(), f.Mgr->getMeshCache());
    ISceneNode* copied = other->getSceneNodeFromId(9);
    ASSERT_NE(copied, nullptr);
    // Same ID but a different object, and it reports the new manager: nodes are cloned, whereas
    // the mesh cache is shared.
    EXPECT_NE(copied, n);
    EXPECT_EQ(copied->getSceneManager(), other);
    other->drop();
}

TEST(SceneManager, ReadingAttributesResetsTheRoot)
{
    scenetest::SceneFixture f;
    ISceneNode* root = f.Mgr->getRootSceneNode();
    root->setPosition(core::vector3d<f32>(5, 5, 5));
    root->setVisible(false);
    f.Mgr->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
    io::CAttributes* attr = new io::CAttributes();
    root->serializeAttributes(attr);
    EXPECT_EQ(attr->getAttributeCount(), 3u);
    // Overwrites the ambient light so that the 0.5 read later can only come from the attributes.
    f.Mgr->setAmbientLight(video::SColorf(0, 0, 0, 0));
    root->deserializeAttributes(attr);
    // The root was at (5,5,5) and hidden when it was written, yet after reading it sits at the
    // origin and is visible. Only the ambient light is restored.
    EXPECT_EQ(root->getPosition(), core::vector3d<f32>(0, 0, 0));
    EXPECT_TRUE(root->isVisible());
    EXPECT_FLOAT_EQ(f.Mgr->getAmbientLight().g, 0.5f);
    EXPECT_EQ(root->getType(), (ESCENE_NODE_TYPE)0x72676D73);
    attr->drop();
}

TEST(SceneManager, HandedMeshCacheIsSharedNotReplaced)
{
    CMeshCache* cache = new CMeshCache();
    CSceneManager* smgr = new CSceneManager(0, 0, 0, cache, 0);
    EXPECT_EQ(smgr->getMeshCache(), cache);
    // One reference for the test and one for the manager, which gives its own back when dropped.
    EXPECT_EQ(cache->getReferenceCount(), 2);
    smgr->drop();
    EXPECT_EQ(cache->getReferenceCount(), 1);
    cache->drop();
}

TEST_F(ManagerWithFiles, OpenFilesLoadUnderTheirOwnNameAndStayTheCallers)
{
    ProbeLoader* loader = new ProbeLoader(".obj", true);
    Smgr->addExternalMeshLoader(loader);
    static char data[] = "mesh data";
    io::IReadFile* file = Fs->createMemoryReadFile(data, sizeof(data), "Crate.OBJ", false);
    ASSERT_NE(file, nullptr);
    char skip;
    // Moves the file to position 1, so the 0 noted by the loader proves that getMesh() rewinds a
    // file it did not open.
    file->read(&skip, 1);
    IAnimatedMesh* mesh = Smgr->getMesh(file);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(loader->Seen.back(), "crate.obj");
    EXPECT_EQ(loader->PositionsAtCall, std::vector<long>{0});
    // The manager keeps no reference to the caller's file after loading.
    EXPECT_EQ(file->getReferenceCount(), 1);
    EXPECT_EQ(Smgr->getMeshCache()->getMeshByFilename("crate.obj"), mesh);
    // The second request is answered by the file's name from the cache, and the loader is not
    // called again.
    EXPECT_EQ(Smgr->getMesh(file), mesh);
    EXPECT_EQ(loader->Calls, 1);
    file->drop();
    loader->drop();
}

TEST(SceneManager, AddOperationsAttachOnceOrRefuseWithoutCreating)
{
    // Each add either refuses (null, nothing attached) or gives a node that
    // its parent holds once, with the caller holding no reference.
    scenetest::SceneFixture f;
    ISceneManager* m = f.Mgr;
    ISceneNode* parent = m->addEmptySceneNode(0, 7);
    // Differs from a null mesh: the pointer is valid, but the mesh holds no frame to build an
    // octree from.
    SAnimatedMesh* noFrames = new SAnimatedMesh();
    const core::vector3d<f32> o(0, 0, 0), one(1, 1, 1);
    struct Case { const char* what; std::function<ISceneNode*()> add; bool made; };
    // For meshes, octrees and terrains the bool argument decides what a missing source means:
    // false refuses, true still gives a node. Water, text, billboard text and Quake 3 nodes have
    // no such choice here and are refused without their source.
    const Case cases[] = {
        {"mesh, none, refused", [&]() -> ISceneNode* { return m->addMeshSceneNode(0, parent, -1, o, o, one, false); }, false},
        {"mesh, none, kept", [&]() -> ISceneNode* { return m->addMeshSceneNode(0, parent, -1, o, o, one, true); }, true},
        {"animated, none, refused", [&]() -> ISceneNode* { return m->addAnimatedMeshSceneNode(0, parent, -1, o, o, one, false); }, false},
        {"animated, none, kept", [&]() -> ISceneNode* { return m->addAnimatedMeshSceneNode(0, parent, -1, o, o, one, true); }, true},
        {"octree of no frames, refused", [&]() -> ISceneNode* { return m->addOctTreeSceneNode(noFrames, parent, -1, 128, false); }, false},
        {"octree of no frames, kept", [&]() -> ISceneNode* { return m->addOctTreeSceneNode(noFrames, parent, -1, 128, true); }, true},
        {"octree, no mesh, refused", [&]() -> ISceneNode* { return m->addOctTreeSceneNode((IMesh*)0, parent, -1, 128, false); }, false},
        {"water, no mesh", [&]() -> ISceneNode* { return m->addWaterSurfaceSceneNode(0, 2.f, 300.f, 10.f, parent); }, false},
        {"text, no font", [&]() -> ISceneNode* { return m->addTextSceneNode(0, L"x", video::SColor(255, 255, 255, 255), parent); }, false},
        {"billboard text, no font", [&]() -> ISceneNode* { return m->addBillboardTextSceneNode(0, L"x", parent); }, false},
        {"quake 3, no shader", [&]() -> ISceneNode* { return m->addQuake3SceneNode(0, 0, parent); }, false},
        {"terrain, missing, refused", [&]() -> ISceneNode* { return m->addTerrainSceneNode("missing.png", parent, -1, o, o, one, video::SColor(255, 255, 255, 255), 5, ETPS_17, 0, false); }, false},
        {"terrain, missing, kept", [&]() -> ISceneNode* { return m->addTerrainSceneNode("missing.png", parent, -1, o, o, one, video::SColor(255, 255, 255, 255), 5, ETPS_17, 0, true); }, true},
        {"sphere", [&]() -> ISceneNode* { return m->addSphereSceneNode(5.f, 16, parent); }, true},
        {"cube", [&]() -> ISceneNode* { return m->addCubeSceneNode(10.f, parent); }, true},
        {"light", [&]() -> ISceneNode* { return m->addLightSceneNode(parent); }, true},
        {"billboard", [&]() -> ISceneNode* { return m->addBillboardSceneNode(parent); }, true},
        {"sky box", [&]() -> ISceneNode* { return m->addSkyBoxSceneNode(0, 0, 0, 0, 0, 0, parent); }, true},
        {"sky dome", [&]() -> ISceneNode* { return m->addSkyDomeSceneNode(0, 16, 8, 0.9, 2.0, parent); }, true},
        {"particles", [&]() -> ISceneNode* { return m->addParticleSystemSceneNode(true, parent); }, true},
        {"volume light", [&]() -> ISceneNode* { return m->addVolumeLightSceneNode(parent); }, true},
        {"empty", [&]() -> ISceneNode* { return m->addEmptySceneNode(parent); }, true},
        {"dummy", [&]() -> ISceneNode* { return m->addDummyTransformationSceneNode(parent); }, true},
    };
    for (const Case& c : cases) {
        // Taken anew for each case because the nodes pile up under the same parent.
        const u32 before = parent->getChildren().size();
        ISceneNode* n = c.add();
        EXPECT_EQ(n != 0, c.made) << c.what;
        EXPECT_EQ(parent->getChildren().size(), before + (c.made ? 1u : 0u)) << c.what;
        if (!n)
            continue;
        EXPECT_EQ(n->getParent(), parent) << c.what;
        EXPECT_EQ(n->getSceneManager(), m) << c.what;
        EXPECT_EQ(n->getReferenceCount(), 1) << c.what;
    }
    // None of the additions above may make a camera active.
    EXPECT_EQ(m->getActiveCamera(), nullptr);
    noFrames->drop();
}

TEST(SceneManager, EveryCameraAddMakesTheNewCameraActiveWithItsControl)
{
    scenetest::SceneFixture f;
    ISceneManager* m = f.Mgr;
    BoxNode* target = new BoxNode();
    m->getRootSceneNode()->addChild(target);
    target->drop();
    // A negative animator value stands for a camera that must have no animator at all.
    struct Case { const char* what; std::function<ICameraSceneNode*()> add; ESCENE_NODE_TYPE type; s32 animator; };
    const Case cases[] = {
        {"plain", [&] { return m->addCameraSceneNode(); }, ESNT_CAMERA, -1},
        {"maya", [&] { return m->addCameraSceneNodeMaya(); }, ESNT_CAMERA, ESNAT_CAMERA_MAYA},
        {"fps", [&] { return m->addCameraSceneNodeFPS(); }, ESNT_CAMERA, ESNAT_CAMERA_FPS},
        {"tracker", [&] { return m->addCameraSceneNodeTargetTraker(0, core::vector3d<f32>(0, 0, 0), target); },
         ESNT_CAMERA_TARGET_TRACKER, -1},
    };
    for (const Case& c : cases) {
        ICameraSceneNode* cam = c.add();
        ASSERT_NE(cam, nullptr) << c.what;
        EXPECT_EQ(m->getActiveCamera(), cam) << c.what;
        EXPECT_EQ(cam->getType(), c.type) << c.what;
        EXPECT_EQ(cam->getParent(), m->getRootSceneNode()) << c.what;
        // The parent and the active-camera slot hold it.
        EXPECT_EQ(cam->getReferenceCount(), 2) << c.what;
        const ISceneNode::AnimatorList& animators = cam->getAnimators();
        if (c.animator < 0) {
            EXPECT_TRUE(animators.empty()) << c.what;
        } else {
            // An assert rather than an expect, because the lines below dereference the first
            // element.
            ASSERT_EQ(animators.size(), 1u) << c.what;
            EXPECT_EQ((s32)(*animators.begin())->getType(), c.animator) << c.what;
            // The camera holds the only reference; the manager released its own after attaching
            // the animator.
            EXPECT_EQ((*animators.begin())->getReferenceCount(), 1) << c.what;
        }
        EXPECT_EQ(cam->getTarget(), core::vector3d<f32>(0, 0, 100)) << c.what;
    }
}
