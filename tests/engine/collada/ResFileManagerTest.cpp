// The cache of loaded .bdae files: loading through folders and archives,
// one load per absolute path, relocation once, unloading, automatic
// unloading, foreign materials, and refusal of damaged files.

#include "CColladaDatabase.h"
#include "CColladaMesh.h"
#include "CColladaMeshSceneNode.h"
#include "CResFileManager.h"
#include "ColladaTestSupport.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "ISceneNode.h"
#include "SColladaRecords.h"
#include "VudoredeDevice.h"
#include "ZipWriter.h"

#include <cstring>

using namespace zoz;
using namespace zoz::collada;

namespace {

using colladatest::ColladaTest;

// Searches depth first, testing the node itself before its children, and returns the first mesh
// node met or null if the branch has none.
scene::CColladaMeshSceneNode* findMeshNode(scene::ISceneNode* node)
{
    if (auto* mesh = dynamic_cast<scene::CColladaMeshSceneNode*>(node))
        return mesh;
    for (scene::ISceneNode* child : node->getChildren())
        if (auto* found = findMeshNode(child))
            return found;
    return nullptr;
}

TEST_F(ColladaTest, LoadsFromAFolderOnceForEveryNameOfTheSamePath)
{
    CResFileManager* manager = Device->getResFileManager();
    ASSERT_EQ(CResFileManager::s_Inst, manager);
    const std::string path = write("scenes/box.bdae", colladatest::boxDocument().bytes());

    CResFile* file = manager->get(path.c_str(), true);
    ASSERT_NE(nullptr, file);
    SCollada* doc = file->getDocument();
    // Records refer to each other by index in the file. Post-processing turns those indices into
    // pointers, which the next two checks compare directly.
    EXPECT_EQ(1, doc->PostProcessed);
    EXPECT_EQ(&doc->Effects[0], doc->Materials[0].Effect.get()) << "the effect index became a reference";
    EXPECT_EQ(nullptr, doc->Materials[0].BaseImage.get()) << "-1 became no image";

    // Joining paths with "/" does not remove the "." element, so this string differs from the
    // first although it names the same file. A cache keyed on the raw string would load it twice.
    const std::string other = (Dir / "scenes" / "." / "box.bdae").string();
    EXPECT_EQ(file, manager->get(other.c_str(), true));
    EXPECT_EQ(1u, manager->getCachedCount());
    // The one reference belongs to the cache. A caller that wants the file to outlive an unload
    // must take its own.
    EXPECT_EQ(1, file->getReferenceCount()) << "get takes no reference for the caller";
}

TEST_F(ColladaTest, LoadsFromAZipArchiveByItsStoredName)
{
    fixtures::ZipWriter zip;
    zip.add("Stage/box.bdae", colladatest::boxDocument().bytes(), true);
    const std::string archive = write("data.bar", zip.bytes());
    ASSERT_TRUE(Device->getFileSystem()->addZipFileArchive(archive.c_str()));

    // No file of this name was written to a folder, so the archive has to supply it. The root's
    // UID is then the name as passed.
    scene::ISceneNode* root = CColladaDatabase::constructScene("Stage/box.bdae", false);
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("Stage/box.bdae", root->getUID());
    EXPECT_NE(nullptr, findMeshNode(root));
    root->drop();
}

TEST_F(ColladaTest, NotCachedFileIsNotOpenedWithoutLoadIfMissing)
{
    CResFileManager* manager = Device->getResFileManager();
    const std::string path = write("box.bdae", colladatest::boxDocument().bytes());
    // The file exists on disk, but with the second argument false only the cache is consulted.
    EXPECT_EQ(nullptr, manager->get(path.c_str(), false));
    EXPECT_EQ(0u, manager->getCachedCount());
    // A failed load must not leave an empty entry behind, hence the count after it.
    EXPECT_EQ(nullptr, manager->get((Dir / "missing.bdae").string().c_str(), true));
    EXPECT_EQ(0u, manager->getCachedCount());
}

TEST_F(ColladaTest, InMemoryImageIsRelocatedOnceAcrossTwoLoads)
{
    CResFileManager* manager = Device->getResFileManager();
    const std::string bytes = colladatest::boxDocument().bytes();
    // Words rather than bytes give the image four-byte alignment. The size is rounded up, so 10
    // bytes would take (10 + 3) / 4 = 3 words.
    std::vector<u32> storage((bytes.size() + 3) / 4);
    std::memcpy(storage.data(), bytes.data(), bytes.size());
    // The last argument leaves ownership of the buffer with the vector, so dropping the reader
    // does not free it.
    io::IReadFile* memory = io::createMemoryReadFile(storage.data(), (long)bytes.size(), "mem.bdae", false);

    CResFile* first = manager->get(memory, true, true);
    ASSERT_NE(nullptr, first);
    // Taken after the first load, so it holds the image as relocated. Adding the base address a
    // second time would change the words and make the comparison below fail.
    const std::vector<u32> relocated = storage;
    EXPECT_EQ(0, manager->unload("mem.bdae", false)) << "only the cache held it";

    CResFile* second = manager->get(memory, true, true);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(relocated, storage) << "the second load relocates and converts nothing again";
    SCollada* doc = second->getDocument();
    EXPECT_EQ(&doc->Effects[0], doc->Materials[0].Effect.get());
    // The cached file and the reader are both let go before storage, a local, is destroyed.
    manager->unload("mem.bdae", false);
    memory->drop();
}

TEST_F(ColladaTest, UnloadKeepsFilesThatObjectsStillUseUnlessForced)
{
    CResFileManager* manager = Device->getResFileManager();
    const std::string path = write("box.bdae", colladatest::boxDocument().bytes());
    scene::ISceneNode* root = CColladaDatabase::constructScene(path.c_str(), false);
    ASSERT_NE(nullptr, root);

    // The result tells what happened: 2 when the file is in use and stays cached, 1 when it is
    // forced out while in use, 3 when the path is not cached. A file nobody else uses gives 0.
    EXPECT_EQ(2, manager->unload(path.c_str(), false));
    EXPECT_EQ(1u, manager->getCachedCount());
    EXPECT_EQ(1, manager->unload(path.c_str(), true));
    EXPECT_EQ(0u, manager->getCachedCount());
    EXPECT_EQ(3, manager->unload(path.c_str(), false));

    // The tree keeps its own file alive.
    scene::CColladaMeshSceneNode* mesh = findMeshNode(root);
    ASSERT_NE(nullptr, mesh);
    EXPECT_STREQ("sq", mesh->getUID());
    // Read after the forced unload, so the name and colour must come from records the tree still
    // keeps alive.
    EXPECT_EQ(video::SColor(255, 255, 0, 0), mesh->getMaterial(0).DiffuseColor);
    root->drop();
}

TEST_F(ColladaTest, LastObjectGoneUnloadsTheFileOnlyWithAutoUnload)
{
    CResFileManager* manager = Device->getResFileManager();
    const std::string path = write("box.bdae", colladatest::boxDocument().bytes());

    scene::ISceneNode* root = CColladaDatabase::constructScene(path.c_str(), false);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(1u, manager->getCachedCount());
    // This drop releases the last object using the file, and with automatic unloading on, the
    // cache entry goes with it.
    root->drop();
    EXPECT_EQ(0u, manager->getCachedCount());

    manager->setAutoUnload(false);
    root = CColladaDatabase::constructScene(path.c_str(), false);
    ASSERT_NE(nullptr, root);
    root->drop();
    EXPECT_EQ(1u, manager->getCachedCount());
    // With the setting off the cache is the file's only holder, so an unforced unload succeeds and
    // returns 0.
    EXPECT_EQ(0, manager->unload(path.c_str(), false));
    manager->setAutoUnload(true);
}

TEST_F(ColladaTest, ForeignMaterialSurvivesItsFilesForcedUnload)
{
    CResFileManager* manager = Device->getResFileManager();
    fixtures::BdaeDocument materials;
    fixtures::BdaeEffect blue;
    blue.id = "fx-blue";
    // The components here are red, green, blue, alpha, while SColor takes alpha first. The same
    // blue is therefore SColor(255, 0, 0, 255) in the check further down.
    blue.diffuse = {0, 0, 255, 255};
    materials.effects.push_back(blue);
    materials.materials.push_back(fixtures::material("blue"));
    const std::string materialPath = write("shared/materials.bdae", materials.bytes());

    fixtures::BdaeDocument scene = colladatest::boxDocument();
    // The binding names another file, given relative to the folder of the scene file. Building the
    // scene thus loads both, which the count of 2 confirms.
    scene.nodes[0].instances[0].bindings[0] = {"./shared/materials.bdae", "#blue", 0};
    const std::string scenePath = write("scene.bdae", scene.bytes());

    scene::ISceneNode* root = CColladaDatabase::constructScene(scenePath.c_str(), false);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(2u, manager->getCachedCount());
    scene::CColladaMeshSceneNode* node = findMeshNode(root);
    ASSERT_NE(nullptr, node);

    // The result 1 shows the material file was still in use when forced out. Its record has to
    // stay readable through the mesh from here on.
    EXPECT_EQ(1, manager->unload(materialPath.c_str(), true));
    EXPECT_EQ(1u, manager->getCachedCount());
    auto* mesh = dynamic_cast<scene::IColladaMesh*>(node->getMesh());
    ASSERT_NE(nullptr, mesh);
    ASSERT_NE(nullptr, mesh->getMaterialRecord(0));
    EXPECT_STREQ("blue", mesh->getMaterialRecord(0)->Id.c_str());
    // Called after the unload so that the node's material is filled from the foreign record now,
    // not left over from before.
    node->prepareMaterial();
    EXPECT_EQ(video::SColor(255, 0, 0, 255), node->getMaterial(0).DiffuseColor);
    root->drop();
    // The material file left the cache earlier, so the scene file is the last entry, and it goes
    // with the tree.
    EXPECT_EQ(0u, manager->getCachedCount());
}

TEST_F(ColladaTest, DamagedFilesAreRefusedWithOneLineNamingFileAndProblem)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // Changes the document before it is written, giving a file with a sound layout but a wrong
    // value in it. The helper after it changes the written bytes instead, which damages the layout
    // itself.
    auto doc = [](auto change) {
        fixtures::BdaeDocument d = colladatest::boxDocument();
        change(d);
        return d.bytes();
    };
    auto bytes = [](auto change) {
        std::string b = colladatest::boxDocument().bytes();
        change(b);
        return b;
    };
    // Overwrites four bytes in place and never grows the string, so the offset must lie at least
    // four bytes before its end.
    auto putU32 = [](std::string& b, u32 at, u32 v) { std::memcpy(&b[at], &v, 4); };
    // Indices are refused from the library's size upwards: the box has one image, so base image 1
    // is already too far. Vertex index 9 fails against four vertices. "a/../../b.bdae" goes down
    // one folder and up two, ending above its start, so looking only at the beginning of a path
    // would miss it.
    const Case cases[] = {
        {"magic", bytes([](std::string& b) { b[2] = 'X'; }), "missing BRES magic"},
        {"root slot value", bytes([&](std::string& b) { putU32(b, 28, 0x7FFFFF00); }), "slot value outside the image"},
        {"table entry", bytes([&](std::string& b) { putU32(b, 36, 0x7FFFFF00); }), "relocation entry outside the image"},
        {"truncated body", bytes([](std::string& b) { b.resize(b.size() / 2); }), "outside the image"},
        {"binding index", doc([](fixtures::BdaeDocument& d) { d.nodes[0].instances[0].bindings[0].index = 7; }),
         "material index past the end of the library"},
        {"effect index", doc([](fixtures::BdaeDocument& d) { d.materials[0].effect = 3; }),
         "index past the end of a library"},
        {"image index", doc([](fixtures::BdaeDocument& d) { d.materials[0].baseImage = 1; }),
         "index past the end of a library"},
        {"vertex index", doc([](fixtures::BdaeDocument& d) { d.geometries[0].mesh.buffers[0].indices[2] = 9; }),
         "vertex range outside the vertices"},
        {"image path with ..", doc([](fixtures::BdaeDocument& d) { d.images[0].file = "../../etc/tex.tga"; }),
         "file name leaves the bundle"},
        {"absolute image path", doc([](fixtures::BdaeDocument& d) { d.images[0].file = "/etc/tex.tga"; }),
         "file name leaves the bundle"},
        {"geometry file with ..", doc([](fixtures::BdaeDocument& d) { d.nodes[0].instances[0].file = "a/../../b.bdae"; }),
         "file name leaves the bundle"},
        {"drive path", doc([](fixtures::BdaeDocument& d) { d.nodes[0].instances[0].bindings[0].file = "C:\\m.bdae"; }),
         "file name leaves the bundle"},
    };
    CResFileManager* manager = Device->getResFileManager();
    for (const Case& c : cases) {
        Logger->Lines.clear();
        const std::string path = write(std::string("bad-") + c.name + ".bdae", c.bytes);
        EXPECT_EQ(nullptr, CColladaDatabase::constructScene(path.c_str(), false)) << c.name;
        EXPECT_EQ(0u, manager->getCachedCount()) << c.name;
        // This one is an assertion because the message two lines down reads the last log line,
        // which needs a log that is not empty.
        ASSERT_EQ(1, Logger->count("Refused binary Collada file")) << c.name;
        EXPECT_EQ(1, Logger->count(path)) << c.name;
        EXPECT_EQ(1, Logger->count(c.problem)) << c.name << ": " << Logger->Lines.back();
    }
}

TEST_F(ColladaTest, OtherVersionLoadsAfterWarningsOrIsRefusedWhenAsked)
{
    CResFileManager* manager = Device->getResFileManager();
    fixtures::BdaeDocument d = colladatest::boxDocument();
    d.version = "0,0,0,300";
    const std::string path = write("old.bdae", d.bytes());

    ASSERT_NE(nullptr, manager->get(path.c_str(), true));
    EXPECT_EQ(1, Logger->count("- The file will be loaded"));
    EXPECT_EQ(1, Logger->count("0,0,0,300"));
    // Without this unload the next get would return the cached file and never reach the version
    // check.
    EXPECT_EQ(0, manager->unload(path.c_str(), false));

    // The setting is static and applies to every later load, so it is put back straight after the
    // one call that needs it, before any check.
    CColladaDatabase::VersionCheckBehavior = 1;
    EXPECT_EQ(nullptr, manager->get(path.c_str(), true));
    CColladaDatabase::VersionCheckBehavior = 0;
    EXPECT_EQ(1, Logger->count("- The file won't be loaded"));
    EXPECT_EQ(0u, manager->getCachedCount());
}

TEST_F(ColladaTest, ManagerCanBeMadeAgainForAnotherDevice)
{
    CResFileManager* first = Device->getResFileManager();
    Device->drop();
    // The pointer is cleared at once, so the fixture does not keep a dropped device if making the
    // next one fails.
    Device = nullptr;
    EXPECT_EQ(nullptr, CResFileManager::s_Inst);
    Device = createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480), 16);
    ASSERT_NE(nullptr, Device);
    // The new manager is compared with the static instance, not with the old pointer, because an
    // allocator may give the new one the same address.
    EXPECT_EQ(Device->getResFileManager(), CResFileManager::s_Inst);
    (void)first;
}

} // namespace
