// Ogre binary meshes: loads the input (without a material script) and walks
// every buffer's indices against its vertices.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CNullDriver.h"
#include "COgreMeshFileLoader.h"
#include "OgreWriter.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static video::CNullDriver* driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
    scene::COgreMeshFileLoader loader(0, driver);
    fuzzMeshLoader(loader, data, size, "fuzz.mesh");
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using namespace fixtures;
    OgreMeshDesc m;
    m.shared = ogreGeometry(4, 2);
    OgreSubMeshDesc a;
    a.material = "Rock";
    a.indices = {0, 1, 2, 2, 1, 3};
    OgreSubMeshDesc b = a;
    b.sharedVertices = false;
    b.indices32 = true;
    b.geometry = ogreGeometry(3);
    b.indices = {0, 1, 2};
    m.subMeshes = {a, b};
    OgreFile little;
    little.meshes = {m, m};
    OgreFile big = little;
    big.bigEndian = true;
    // Vertex counts at their extremes, with and without data behind them, in
    // many sub-meshes; many elements over one buffer.
    std::vector<OgreFile> files = {little, big};
    for (uint64_t n : extremeNumbers()) {
        OgreFile counted = little;
        counted.meshes.resize(1);
        counted.meshes[0].shared.vertexCount = uint32_t(n);
        files.push_back(counted);
        counted.meshes[0].shared.buffers[0].dataChunk = false;
        counted.meshes[0].shared.buffers[0].data.clear();
        counted.meshes[0].subMeshes.assign(40, a);
        files.push_back(counted);
    }
    OgreFile elements = little;
    elements.meshes.resize(1);
    elements.meshes[0].shared.elements.resize(300, elements.meshes[0].shared.elements[0]);
    files.push_back(elements);
    std::vector<std::string> seeds;
    for (const OgreFile& f : files) {
        const Bytes bytes = makeOgreMesh(f);
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}
