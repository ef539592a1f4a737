// MY3D scenes: loads the input over the null driver (embedded lightmaps
// become driver textures) and walks every buffer's indices against its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CMY3DMeshFileLoader.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "My3dWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept across inputs to spare building them each time, which is why the textures have to be
    // cleared before returning.
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    static scene::CSceneManager* manager = new scene::CSceneManager(driver, 0, 0, 0, 0);
    scene::CMY3DMeshFileLoader loader(manager, 0);
    fuzzMeshLoader(loader, data, size, "fuzz.my3d");
    driver->removeAllTextures();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    My3dFile f;
    My3dMaterial plain;
    plain.index = 1;
    plain.textures = {{"wall.bmp", {}}, {"wall_lm.bmp", {}}};
    My3dMaterial alpha;
    alpha.name = "AlphaChannel-leaves";
    alpha.index = 2;
    // Pixel data has to fill the stated size: in the second lightmap the runs of 3 and 1 make the
    // 4 pixels of a 2 by 2 image, and in the third 4 pixels of 16 bits take the 8 bytes given.
    alpha.textures = {{"", my3dRleLightmap(My3dFormat16, 2, 1, {0x81, 0x07, 0x01, 0x0A, 0x0B}, 4)},
                      {"", my3dRunLightmap(My3dFormat24, 2, 2, {{3, {1, 2, 3}}, {1, {4, 5, 6}}})},
                      {"", my3dRawLightmap(My3dFormat16, 2, 2, Bytes(8, 7))}};
    f.materials = {plain, alpha};
    My3dMesh m;
    // Refers to the material's own index field, not its place in the list: 1 is plain, though it
    // stands at position 0, and the second mesh's 2 is alpha.
    m.materialIndex = 1;
    m.vertices = {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0}, {0, 1, 0, 1, 0, 0}};
    m.faces = {{0, 1, 2}, {2, 1, 0}};
    // Only the first channel has an index triple for both faces. The other two hold one coordinate
    // and one triple, so they are shorter than the mesh's face list.
    m.channels = {{{{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 2}, {2, 1, 0}}}, {{{0.5f, 0.5f}}, {{0, 0, 0}}},
                  {{{0, 0}}, {{0, 0, 0}}}};
    My3dMesh n = m;
    n.materialIndex = 2;
    f.meshes = {m, n};
    const Bytes bytes = makeMy3d(f);
    std::vector<std::string> seeds = {std::string(bytes.begin(), bytes.end())};
    // Lengths, counts and numbers near the start at their extremes.
    addExtremeHeader(seeds, seeds[0], 64, 2);
    return seeds;
}
