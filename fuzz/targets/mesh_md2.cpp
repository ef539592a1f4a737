// MD2 models: loads the input, walks every buffer's indices against its
// vertices, and interpolates a few frames inside and outside the file's.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CAnimatedMeshMD2.h"
#include "CMD2MeshFileLoader.h"
#include "Md2Writer.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::CMD2MeshFileLoader loader;
    fuzzMeshLoader(loader, data, size, "fuzz.md2");
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.md2", false);
    if (scene::IAnimatedMesh* mesh = loader.createMesh(file)) {
        const s32 frames = s32(mesh->getFrameCount());
        for (s32 f : {1, 7, frames - 1, frames, frames + 3, -5})
            mesh->getMesh(f, 255, 0, 7);
        mesh->getMesh(frames + 1, 255, -1, -1);
        mesh->drop();
    }
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::Md2File f;
    f.texCoords = {{0, 0}, {128, 0}, {0, 64}, {64, 64}};
    f.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{2, 1, 3}, {2, 1, 3}}};
    const char* names[] = {"stand01", "stand02", "run1", ""};
    for (int k = 0; k < 4; ++k) {
        fixtures::Md2Frame frame;
        frame.name = names[k];
        frame.translate[0] = float(k);
        frame.vertices = {{{1, 2, 3, 0}}, {{4, 0, 0, 5}}, {{0, 0, 6, 200}}, {{9, 9, 9, 161}}};
        f.frames.push_back(frame);
    }
    const fixtures::Bytes bytes = fixtures::makeMd2(f);
    std::vector<std::string> seeds = {std::string(bytes.begin(), bytes.end())};
    // Header sizes, counts and offsets at their extremes.
    addExtremeHeader(seeds, seeds[0], 68);
    // Many small frames over many triangles, past what the file may make.
    fixtures::Md2File product = f;
    product.triangles.assign(2000, f.triangles[0]);
    product.frames.resize(300, f.frames[0]);
    const fixtures::Bytes productBytes = fixtures::makeMd2(product);
    seeds.emplace_back(productBytes.begin(), productBytes.end());
    return seeds;
}
