// LMTS meshes: loads the input over the null driver and walks every
// buffer's indices against its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CLMTSMeshFileLoader.h"
#include "CNullDriver.h"
#include "LmtsWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    scene::CLMTSMeshFileLoader loader(0, driver, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.lmts");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::LmtsFile f;
    f.textures = {{"wall.png", false}, {"lm0.png", true}, {"floor.png", false}};
    f.subsets = {{0, 2, 0, 1}, {1, 1, 2, 65535}, {2, 0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        f.triangles.push_back({{{{0, 0, float(i)}, {0, 0}, {0, 0}},
                                {{1, 0, float(i)}, {1, 0}, {1, 0}},
                                {{0, 1, float(i)}, {0, 1}, {0, 1}}}});
    const fixtures::Bytes bytes = fixtures::makeLmts(f);
    std::vector<std::string> seeds = {std::string(bytes.begin(), bytes.end())};
    // The 16-bit texture and subset counts and the triangle count at their extremes.
    addExtremeFields(seeds, seeds[0], {12, 14}, 2);
    addExtremeFields(seeds, seeds[0], {16});
    // Subsets that all name one range of triangles.
    fixtures::LmtsFile echoes = f;
    echoes.subsets.assign(200, fixtures::LmtsSubset{0, 3, 0, 1});
    const fixtures::Bytes echoBytes = fixtures::makeLmts(echoes);
    seeds.emplace_back(echoBytes.begin(), echoBytes.end());
    return seeds;
}
