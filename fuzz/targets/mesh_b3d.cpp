// Blitz3D models: loads the input, walks every buffer's indices against its
// vertices, and poses a few frames of the skinned mesh.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "B3dWriter.h"
#include "CB3DMeshFileLoader.h"

using namespace zoz;

// Loads each input twice, once through the shared mesh check and once here to keep the mesh for
// posing. The seed is a small skinned model whose keys the posed frames are chosen around.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::CB3DMeshFileLoader loader(nullptr);
    fuzzMeshLoader(loader, data, size, "fuzz.b3d");
    // The final false leaves the bytes with the caller; dropping the reader must not free them.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.b3d", false);
    if (scene::IAnimatedMesh* mesh = loader.createMesh(file)) {
        // The seed has keys at 0 and 5, so 3 falls between keys and 1000 far past the last.
        for (s32 f : {0, 3, 1000})
            mesh->getMesh(f);
        mesh->drop();
    }
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    B3dBrush brush;
    brush.textures = {0, 1};
    // Each row holds 3 position, 3 normal, 4 colour and 2 x 2 texture values, 14 in all.
    B3dChunk vrts = b3dVrts(3, 2, 2,
                            {{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0.5f, 0.5f},
                             {1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0.5f, 0.5f},
                             {0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0.5f, 0.5f}});
    B3dChunk child = b3dNode("arm", {1, 0, 0}, {b3dBone({{0, 1.f}, {2, 0.5f}}), b3dKeys(7, {{0, {0, 0, 0, 1, 1, 1, 1, 0, 0, 0}}, {5, {1, 0, 0, 1, 1, 1, 0, 0, 1, 0}}})});
    B3dChunk root = b3dNode("root", {0, 0, 0}, {b3dMesh(0, {vrts, b3dTris(-1, {{0, 1, 2}}), b3dTris(0, {{2, 1, 0}})}), child});
    const Bytes bytes = makeB3d({b3dTexs({{"a.png", 1, 2, {1, 1}}, {"b.png", 0x10000, 5, {2, 2}}}), b3dBrus(2, {brush}), root});
    std::vector<std::string> seeds = {std::string(bytes.begin(), bytes.end())};
    // Lengths, counts and numbers near the start at their extremes.
    addExtremeHeader(seeds, seeds[0], 64, 4);
    return seeds;
}
