// Quake 3 shader scripts: parses the input as a script, then animates and
// draws every shader it defines over a small quad at a few times, with a
// camera, on the null driver, so that every stage keyword and number is read.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include <map>
#include <string>

#include "BspWriter.h"
#include "CFileSystem.h"
#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "CQ3LevelMesh.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "IReadFile.h"

using namespace zoz;

namespace {

// Answers file lookups from a map in memory, matching names exactly. A name that isn't in the map
// counts as missing and opens as null, so textures named by a script are not found through these
// calls.
class ScriptFiles : public io::CFileSystem {
public:
    bool existFile(const c8* name) const override { return Files.count(name) > 0; }
    bool existFile(const core::stringc& name) const override { return existFile(name.c_str()); }
    // The file is handed a pointer into the string held by the map, so the entry must stay in
    // place and unchanged while the file is open.
    io::IReadFile* createAndOpenFile(const c8* name) override
    {
        const auto f = Files.find(name);
        return f == Files.end() ? nullptr
                                : io::createMemoryReadFile(const_cast<char*>(f->second.data()), long(f->second.size()),
                                                           name, false);
    }
    std::map<std::string, std::string> Files;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // All objects are built anew for each input, so shaders and textures from one script can't
    // affect the next.
    ScriptFiles* fs = new ScriptFiles();
    // The explicit size keeps zero bytes inside the script; building the string from the pointer
    // alone would stop at the first one.
    fs->Files["scripts/fuzz.shader"] = std::string(reinterpret_cast<const char*>(data), size);
    video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
    scene::ISceneManager* mgr = smgr;
    scene::ICameraSceneNode* camera = mgr->addCameraSceneNode(0, core::vector3df(0, 5, -5), core::vector3df(0, 0, 0));
    // Called by hand because nothing here draws the whole scene, which would otherwise register
    // the camera.
    camera->OnRegisterSceneNode();

    scene::CMeshBuffer<video::S3DVertex2TCoords>* quad = new scene::CMeshBuffer<video::S3DVertex2TCoords>();
    // Makes two columns and three rows: i = 5 lands at x = 1, y = 2. Red rises to 40 * 5 = 200,
    // within a colour byte, and the first texture coordinate runs from 0 to 2.5.
    for (int i = 0; i < 6; ++i)
        quad->Vertices.push_back(video::S3DVertex2TCoords(f32(i & 1), f32(i >> 1), 0, 0, 0, 1,
                                                          video::SColor(255, 40 * i, 20, 10), 0.5f * i, 0.f, 0.f, 0.f));
    // Two triangles fill the lower square and a third covers half of the upper one. The largest
    // index, 5, is the last of the six vertices.
    for (u16 i : {0, 1, 2, 2, 1, 3, 4, 5, 3})
        quad->Indices.push_back(i);

    scene::CQ3LevelMesh* level = new scene::CQ3LevelMesh(fs, smgr);
    // The path must equal the key stored in Files above, or the script isn't found. This has to
    // come before the loop, which fetches the parsed shaders by number.
    level->getShader("scripts/fuzz.shader", true);
    // Starts at 1, leaving out entry 0, and ends at the first null. At most 15 shaders are drawn,
    // which bounds the time a script with many definitions can take.
    for (u32 i = 1; i < 16; ++i) {
        const scene::quake3::SShader* shader = level->getShader(i);
        if (!shader)
            break;
        scene::ISceneNode* node = mgr->addQuake3SceneNode(quad, shader);
        for (u32 ms : {0u, 250u, 1700u}) {
            node->OnAnimate(ms);
            for (auto pass : {scene::ESNRP_SOLID, scene::ESNRP_TRANSPARENT}) {
                // The pass is set on the manager before each draw, so a shader is rendered in both
                // passes whichever one it belongs to: 3 times * 2 passes = 6 draws.
                smgr->setSceneNodeRenderPass(pass);
                node->render(0);
            }
        }
        node->OnRegisterSceneNode();
        for (u32 m = 0; m < node->getMaterialCount(); ++m)
            node->getMaterial(m);
        // Takes the node out of the scene before the next shader gets its own. It came from an add
        // call, so there is no drop to pair with it, and it must not be used after this.
        node->remove();
    }
    level->getEntityList();
    // Objects are released in the reverse order of their creation, so the level goes before the
    // manager and file system it was given, and the manager before its driver.
    level->drop();
    quad->drop();
    smgr->drop();
    driver->drop();
    fs->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    const std::string script = fixtures::makeShaderScript(
        {{"textures/a/sky",
          {"cull none", "surfaceparm trans"},
          {{"map $lightmap", "tcgen lightmap", "depthfunc equal"},
           {"animmap 2.5 a.tga b.jpg", "blendfunc gl_dst_color gl_zero", "tcmod rotate 30", "tcmod scale 2 0.5",
            "tcmod scroll 0.1 -1.5e-1"},
           {"clampmap c.tga", "rgbgen wave triangle 0.5 0.5 0.25 2", "tcmod stretch sawtooth 1 0.5 0 1",
            "deformvertexes wave 64 sin 0 4 0 0.5", "alphafunc ge128", "depthwrite"}}},
         {"models/sprite",
          {"cull back"},
          {{"map sprite.tga", "deformvertexes autosprite", "tcgen environment", "rgbgen vertex"},
           {"map x", "deformvertexes bulge 3 2 1", "tcmod turb 0 1 0 1", "rgbgen identity", "blendfunc blend"}}}},
        "\n");
    // The second script puts a comment line ahead of the name, a quoted string among the shader's
    // lines and a pair of braces inside a stage, with CRLF line ends.
    std::vector<std::string> seeds = {
        script, fixtures::makeShaderScript({{"// comment\nname", {"\"quoted words\" x"}, {{"{", "}"}}}}, "\r\n")};
    // Rates, wave numbers and modifier numbers at their extremes.
    for (const std::string& n : extremeTextNumbers())
        seeds.push_back(fixtures::makeShaderScript(
            {{"textures/a/edge",
              {"cull none"},
              {{"animmap " + n + " a.tga b.tga c.tga", "rgbgen wave sin " + n + " " + n + " " + n + " " + n},
               {"map a.tga", "tcmod rotate " + n, "tcmod scale " + n + " " + n, "tcmod scroll " + n + " " + n,
                "tcmod stretch sin " + n + " " + n + " 0 " + n, "tcmod turb 0 " + n + " 0 " + n},
               {"map b.tga", "deformvertexes wave " + n + " square " + n + " " + n + " 0 " + n,
                "deformvertexes bulge " + n + " " + n + " " + n, "alphafunc ge128"}}}},
            "\n"));
    return seeds;
}
