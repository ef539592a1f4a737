// MD3 models: loads the input, walks every buffer's indices against its
// vertices, and builds a few frames and tag lists with and without loop
// mode, inside and outside the file's key frames.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CAnimatedMeshMD3.h"
#include "CMD3MeshFileLoader.h"
#include "Md3Writer.h"

using namespace zoz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::CMD3MeshFileLoader loader;
    fuzzMeshLoader(loader, data, size, "fuzz.md3");
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.md3", false);
    if (scene::IAnimatedMesh* mesh = loader.createMesh(file)) {
        scene::IAnimatedMeshMD3* md3 = static_cast<scene::CAnimatedMeshMD3*>(mesh);
        for (u32 loop : {0u, 1u}) {
            md3->setInterpolationShift(2, loop);
            const s32 frames = s32(mesh->getFrameCount());
            for (s32 f : {0, 3, frames - 1, frames + 9, -6})
                md3->getTagList(f, 255, 2, frames + 4);
        }
        mesh->drop();
    }
    file->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    fixtures::Md3File f;
    f.frameCount = 3;
    fixtures::Md3Surface s;
    s.shaders = {"skin"};
    s.triangles = {{0, 1, 2}, {2, 1, 3}};
    s.texCoords = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int k = 0; k < 3; ++k) {
        s.frames.push_back({{int16_t(64 * k), 0, 0, {0, 0}}, {64, 0, 0, {64, 0}}, {0, 64, 0, {10, 20}}, {64, 64, 0, {0, 0}}});
        fixtures::Md3Tag tag;
        tag.name = "tag_head";
        tag.origin[2] = float(k);
        f.tags.push_back({tag});
    }
    f.surfaces = {s, s};
    const fixtures::Bytes bytes = fixtures::makeMd3(f);
    return {std::string(bytes.begin(), bytes.end())};
}
