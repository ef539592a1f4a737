// OCT levels: loads the input over the null driver (lightmaps become driver
// textures) and walks every buffer's indices against its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CNullDriver.h"
#include "COCTLoader.h"
#include "CSceneManager.h"
#include "OctWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    static scene::CSceneManager* manager = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::COCTLoader loader(manager, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.oct");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::OctFile f;
    for (int i = 0; i < 5; ++i)
        f.vertices.push_back({{float(i), 0}, {0, float(i)}, {float(i), float(i * i), 3}});
    f.faces = {{0, 4, 0, -1}, {0, 5, -1, -1}, {1, 3, 1, -1}};
    f.textures = {{0, "wall.tga"}, {1, "sub\\floor.tga"}};
    f.lights = 1;
    std::vector<std::string> seeds;
    const fixtures::Bytes plain = fixtures::makeOct(f);
    seeds.emplace_back(plain.begin(), plain.end());
    // The five counts at their extremes.
    addExtremeHeader(seeds, seeds[0], 20);
    // Faces that all name one range of vertices, and faces of huge ranges.
    fixtures::OctFile echoes = f;
    echoes.faces.assign(300, fixtures::OctFace{0, 5, 0, -1});
    echoes.faces.push_back({0, 0xFFFFFFFFu, 0, -1});
    echoes.faces.push_back({0xFFFFFFFFu, 2, 0x7FFFFFFF, 0x7FFFFFFF});
    const fixtures::Bytes echoBytes = fixtures::makeOct(echoes);
    seeds.emplace_back(echoBytes.begin(), echoBytes.end());
    return seeds;
}
