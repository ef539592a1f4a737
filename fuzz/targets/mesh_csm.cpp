// Cartography Shop levels: loads the input over the null driver (lightmaps
// become driver textures) and walks every buffer's indices against its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CCSMLoader.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "CsmWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    static scene::CSceneManager* manager = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::CCSMLoader loader(manager, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.csm");
    // Lightmaps stay in the driver under their names; keep the table small.
    driver->removeAllTextures();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    CsmSurface s;
    s.texture = "walls/brick.bmp";
    s.lightmapIndex = 1;
    s.vertices = {{{0, 0, 0}, {0, 0, 1}, {300, 20, 5}, {0.5f, 0.5f}, {0.25f, 0.75f}},
                  {{1, 0, 0}, {0, 0, 1}, {1, 2, 3}, {1, 0}, {1, 0}},
                  {{0, 1, 0}, {0, 0, 1}, {4, 5, 6}, {0, 1}, {0, 1}}};
    s.triangles = {{0, 1, 2}, {2, 1, 0}};
    s.lines = {{0, 1}};
    CsmFile v5;
    v5.lightmaps = {{2, 2, 0x40}};
    v5.meshes = {{s, s}, {s}};
    CsmFile v4 = v5;
    v4.version = 4;
    std::vector<std::string> seeds;
    for (const CsmFile& f : {v5, v4}) {
        const Bytes b = makeCsm(f);
        seeds.emplace_back(b.begin(), b.end());
    }
    // Counts and sizes near the start at their extremes.
    addExtremeHeader(seeds, seeds[0], 96);
    return seeds;
}
