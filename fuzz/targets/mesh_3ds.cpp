// 3D Studio meshes: loads the input over the null driver and walks every
// buffer's indices against its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "C3DSMeshFileLoader.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "ThreeDsWriter.h"

using namespace zoz;

// Loads each input with a fresh 3DS loader over one null driver and scene manager shared by the
// whole process. The seeds are built as a chunk tree, turned into bytes, and then varied near the
// start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so driver and manager are built on the first input only and are not dropped;
    // whatever a load leaves in the manager is still there for the next input.
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    static scene::CSceneManager* manager = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::C3DSMeshFileLoader loader(manager, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.3ds");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    ThreeDsObject a;
    a.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    a.tcoords = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // With four vertices, valid indices are 0 to 3, so the 9 is out of range on purpose.
    a.faces = {{0, 1, 2}, {1, 3, 2}, {9, 0, 1}};
    // There are three faces, so glass gets face 2 and a face 7 that does not exist.
    a.groups = {{"wood", {0, 1}}, {"glass", {2, 7}}};
    ThreeDsObject b = a;
    b.name = "plain";
    b.groups.clear();
    const ThreeDsChunk main = threeDsMain(
        {threeDsMaterial("wood", {threeDsColor24(0xA020, 200, 100, 50), threeDsPercent(0xA040, 40),
                                  threeDsMap(0xA200, "wood.tga", 100), threeDsMap(0xA230, "bump.tga", 30)}),
         threeDsMaterial("glass", {threeDsColorF(0xA010, 0.5f, 0.5f, 1.f), threeDsPercentF(0xA050, 0.5f),
                                   threeDsMap(0xA220, "sky.tga")}),
         threeDsObject(a), threeDsObject(b)},
        {threeDsKeyframes("plain")});
    const Bytes bytes = makeThreeDsChunk(main);
    std::vector<std::string> seeds = {std::string(bytes.begin(), bytes.end())};
    // Lengths, counts and numbers near the start at their extremes.
    addExtremeHeader(seeds, seeds[0], 48, 2);
    return seeds;
}
