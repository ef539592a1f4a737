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
    // Driver and manager are built on the first input and reused for the later ones, while the
    // loader below is new each time. Whatever an input leaves in these two objects is still there
    // for the next.
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    static scene::CSceneManager* manager = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::CDMFLoader loader(manager, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.dmf");
    // Needed because the driver outlives the call: textures left from one input would pile up and
    // could be found again by name while loading the next.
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
    // The quad names all four vertices and material 1, the triangle three vertices and material 0.
    // Both coordinate lists hold one pair per corner.
    DmfFace tri{{0, 1, 2}, 0, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}};
    DmfFace quad{{0, 1, 2, 3}, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    o.faces = {tri, quad};
    DmfObject water = o;
    water.name = "water_01";
    water.flag = "0";
    f.objects = {o, water};
    DmfFile lf = f;
    lf.lineEnd = "\n";
    std::vector<std::string> seeds = {makeDmf(f), makeDmf(lf)};
    // Material, object and vertex counts at their extremes.
    for (uint64_t n : extremeNumbers()) {
        // Starting from a fresh copy of f each time keeps one count extreme per seed, with the
        // other counts still matching the data.
        DmfFile counted = f;
        counted.materialCountOverride = long(n);
        seeds.push_back(makeDmf(counted));
        counted = f;
        counted.objectCountOverride = long(n);
        seeds.push_back(makeDmf(counted));
        counted = f;
        counted.objects[0].vertexCountOverride = long(n);
        seeds.push_back(makeDmf(counted));
    }
    // Corner and vertex numbers at their extremes.
    for (const std::string& n : extremeTextNumbers()) {
        DmfFile numbered = f;
        numbered.objects[0].faces[0].material = 0;
        std::string text = makeDmf(numbered);
        // These are the triangle's three corners, material 0 and vertices 0, 1, 2. Only the first
        // match is edited, one number per seed: with n = "-1" the run becomes "-1;0;0;1;2",
        // "3;-1;0;1;2" and "3;0;-1;1;2". If the run isn't found, no seed is added.
        const std::string corner = "3;0;0;1;2";
        const size_t at = text.find(corner);
        if (at != std::string::npos) {
            seeds.push_back(text.substr(0, at) + n + ";0;0;1;2" + text.substr(at + corner.size()));
            seeds.push_back(text.substr(0, at) + "3;" + n + ";0;1;2" + text.substr(at + corner.size()));
            seeds.push_back(text.substr(0, at) + "3;0;" + n + ";1;2" + text.substr(at + corner.size()));
        }
    }
    // One long vertex line named by every corner of a large face.
    DmfFile longLine = f;
    longLine.objects.resize(1);
    DmfFace wide;
    // All 500 corners name vertex 0, and both coordinate lists get the same length so that no
    // corner lacks a pair.
    wide.corners.assign(500, 0);
    wide.uv.assign(500, {0, 0});
    wide.lightmapUv.assign(500, {0, 0});
    longLine.objects[0].faces = {wide};
    // Adds 5000 * 2 = 10000 characters to the vertex line. A reader that scans the line again for
    // each corner would pass over 500 * 10000 = 5 million.
    for (int i = 0; i < 5000; ++i)
        longLine.objects[0].vertexLineTail += ";0";
    seeds.push_back(makeDmf(longLine));
    return seeds;
}
