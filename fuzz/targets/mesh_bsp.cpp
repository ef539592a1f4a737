// Quake 3 levels: loads the input as a ".bsp" with shader scripts served
// from memory, walks every buffer's indices against its vertices in the
// geometry and shader meshes, reads the entities, and draws a shader node
// for every shader buffer on the null driver.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include <map>
#include <string>

#include "BspWriter.h"
#include "CBSPMeshFileLoader.h"
#include "CFileSystem.h"
#include "CNullDriver.h"
#include "CQ3LevelMesh.h"
#include "CSceneManager.h"

using namespace zoz;

namespace {

/// Scripts by name, from memory.
class ScriptFiles : public io::CFileSystem {
public:
    bool existFile(const c8* name) const override { return Files.count(name) > 0; }
    bool existFile(const core::stringc& name) const override { return existFile(name.c_str()); }
    // Returns null for a name not in the map. The reader points into the stored string without
    // owning it, so the entry must stay unchanged for as long as the reader is in use.
    io::IReadFile* createAndOpenFile(const c8* name) override
    {
        const auto f = Files.find(name);
        return f == Files.end() ? nullptr
                                : io::createMemoryReadFile(const_cast<char*>(f->second.data()), long(f->second.size()),
                                                           name, false);
    }
    std::map<std::string, std::string> Files;
};

// Aborts on an index at or past its buffer's vertex count, which the fuzzer reports as a crash. A
// null mesh passes, as the loop then never starts.
void checkIndices(scene::IMesh* mesh)
{
    for (u32 i = 0; mesh && i < mesh->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* b = mesh->getMeshBuffer(i);
        const u16* indices = static_cast<const u16*>(b->getIndices());
        for (u32 k = 0; k < b->getIndexCount(); ++k)
            if (indices[k] >= b->getVertexCount())
                std::abort();
    }
}

} // namespace

// Builds file system, driver and scene manager anew for each input, so no shader or node carries
// over to the next. The loaded mesh is used in two parts, geometry at 0 and shader surfaces at 1,
// and indices are checked before anything is drawn from them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptFiles* fs = new ScriptFiles();
    // The script's name matches the second texture of the seed level, so faces with texture 1 can
    // find a shader. Its image is not in the map and is reported as absent.
    fs->Files["scripts/common.shader"] =
        "textures/base/glow\n{\n{\nmap $lightmap\n}\n{\nmap textures/base/glow.tga\nblendfunc add\ntcmod scroll 1 1\n}\n}\n";
    video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
    scene::CBSPMeshFileLoader loader(smgr, fs);

    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "maps/fuzz.bsp", false);
    if (scene::IAnimatedMesh* mesh = loader.createMesh(file)) {
        scene::IQ3LevelMesh* level = static_cast<scene::IQ3LevelMesh*>(mesh);
        checkIndices(mesh->getMesh(0));
        scene::IMesh* shaders = mesh->getMesh(1);
        checkIndices(shaders);
        level->getEntityList();
        scene::ISceneManager* mgr = smgr;
        // At most eight nodes are built, which bounds the time one input can take.
        for (u32 i = 0; shaders && i < shaders->getMeshBufferCount() && i < 8; ++i) {
            scene::IMeshBuffer* b = shaders->getMeshBuffer(i);
            // The shader's number is kept as a float in the material. Going through s32 first
            // gives -1 a defined result, 0xFFFFFFFF, where a direct cast of a negative float to
            // unsigned is undefined.
            const scene::quake3::SShader* shader = level->getShader(u32(s32(b->getMaterial().getMaterialTypeParam2())));
            if (scene::ISceneNode* node = mgr->addQuake3SceneNode(b, shader)) {
                node->OnAnimate(1500);
                node->render(0);
            }
        }
        // The nodes were made from this mesh's buffers, so they are removed before the mesh is
        // dropped.
        smgr->clear();
        mesh->drop();
    }
    file->drop();
    smgr->drop();
    driver->drop();
    fs->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::BspFile f;
    f.entities = "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n\"origin\" \"0 0 32\"\n}\n";
    f.textures = {"textures/base/wall", "textures/base/glow"};
    f.effects = {"textures/fog"};
    f.lightmaps = {{40, 50, 60}};
    auto vertex = [](float x, float y, float z) {
        fixtures::BspVertex v;
        v.position = {x, y, z};
        v.texCoord = {x / 8, y / 8};
        return v;
    };
    // Vertices are numbered 3 * r + c, so the raised centre is number 4 and the patch is curved.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            f.vertices.push_back(vertex(8.f * c, 8.f * r, r == 1 && c == 1 ? 8.f : 0.f));
    // Two triangles cover one grid square. The highest index is 4, which is why the face below
    // needs five vertices.
    f.meshVertices = {0, 1, 3, 1, 4, 3};
    fixtures::BspFace mesh;
    mesh.texture = 0;
    mesh.type = 3;
    mesh.vertexCount = 5;
    mesh.meshVertexCount = 6;
    mesh.lightmap = 0;
    fixtures::BspFace patch;
    patch.texture = 1;
    patch.type = 2;
    // The patch takes all nine vertices as its 3 by 3 control points.
    patch.vertexCount = 9;
    patch.patchSize = {3, 3};
    fixtures::BspFace billboard;
    billboard.type = 4;
    billboard.texture = 1;
    f.faces = {mesh, patch, billboard};
    const fixtures::Bytes level = fixtures::makeBsp(f);
    std::vector<std::string> seeds = {std::string(level.begin(), level.end())};
    // The lump offsets and lengths at their extremes.
    addExtremeHeader(seeds, seeds[0], 8 + 17 * 8);
    // Face counts, indices and patch sizes at their extremes.
    for (uint64_t n : extremeNumbers()) {
        // Each seed starts from the intact level, so the numbers change while the nine vertices
        // and six indices stay. The cast keeps the low 32 bits: 0xFFFFFFFF becomes -1.
        fixtures::BspFile g = f;
        g.faces[0].vertexCount = int32_t(n);
        g.faces[0].meshVertexCount = int32_t(n);
        g.faces[1].patchSize = {int32_t(n), int32_t(n)};
        g.faces[2].texture = int32_t(n);
        const fixtures::Bytes b = fixtures::makeBsp(g);
        seeds.emplace_back(b.begin(), b.end());
    }
    return seeds;
}
