// DeleD maps: loads the input over the null driver and walks every buffer's
// indices against its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CDMFLoader.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "DmfWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    static scene::CSceneManager* manager = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::CDMFLoader loader(manager, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.dmf");
    driver->removeAllTextures();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    DmfFile f;
    f.version = "1.0";
    f.materials = {{0, "wall.tga", 0, true, 0, "lm.tga"}, {1, "80FF0000", 4, false}, {0, "glass.tga", 4, true, 1, ""}};
    DmfObject o;
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    DmfFace tri{{0, 1, 2}, 0, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}};
    DmfFace quad{{0, 1, 2, 3}, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    o.faces = {tri, quad};
    DmfObject water = o;
    water.name = "water_01";
    water.flag = "0";
    f.objects = {o, water};
    DmfFile lf = f;
    lf.lineEnd = "\n";
    return {makeDmf(f), makeDmf(lf)};
}
