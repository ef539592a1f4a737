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
        // Frame numbers are worked out in 64 bits and held to the s32 range:
        // a file may claim up to 2^31 frames, four times that after the shift.
        auto frameNumber = [](s64 f) { return s32(f < -0x7FFFFFFFLL - 1 ? -0x7FFFFFFFLL - 1 : f > 0x7FFFFFFF ? 0x7FFFFFFF : f); };
        for (u32 loop : {0u, 1u}) {
            md3->setInterpolationShift(2, loop);
            const s64 frames = s64(mesh->getFrameCount());
            for (s64 f : {s64(0), s64(3), frames - 1, frames + 9, s64(-6)})
                md3->getTagList(frameNumber(f), 255, 2, frameNumber(frames + 4));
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
    std::vector<std::string> seeds = {std::string(bytes.begin(), bytes.end())};
    // Header counts (frames, tags, surfaces, skins) and offsets, then the
    // first surface's counts and offsets, at their extremes.
    addExtremeHeader(seeds, seeds[0], 108);
    const size_t surface = 108 + 56 * 3 + 112 * 3;
    addExtremeFields(seeds, seeds[0], {surface + 72, surface + 76, surface + 80, surface + 84, surface + 88, surface + 92,
                                       surface + 96, surface + 100, surface + 104});
    // Bare surfaces whose offsets point back at the first surface's blocks.
    fixtures::Md3File echoes = f;
    echoes.surfaces = {s};
    const int32_t firstSize = int32_t(fixtures::makeMd3(echoes).size() - surface);
    for (int k = 1; k <= 6; ++k) {
        fixtures::Md3Surface echo;
        const int32_t back = -(firstSize + 108 * (k - 1));
        echo.headerOverrides = {{80, 4}, {84, 2}, {88, back + 108 + 68}, {96, back + 108 + 68 + 24},
                                {100, back + 108 + 68 + 24 + 32}, {104, 108}};
        echoes.surfaces.push_back(echo);
    }
    const fixtures::Bytes echoBytes = fixtures::makeMd3(echoes);
    seeds.emplace_back(echoBytes.begin(), echoBytes.end());
    return seeds;
}
