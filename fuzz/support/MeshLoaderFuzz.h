#pragma once

// Drives one mesh loader over a fuzz input: loads it from memory under the
// given name, then walks every buffer's 16-bit indices against its vertices
// (an index past them aborts, so the fuzzer reports it) and sorts the mesh's
// triangles into the octree scene node's tree, which splits the mesh's box.

#include "COctTreeSceneNode.h"
#include "IAnimatedMesh.h"
#include "IMeshBuffer.h"
#include "IMeshLoader.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

inline void fuzzMeshLoader(zoz::scene::IMeshLoader& loader, const uint8_t* data, size_t size, const char* name)
{
    using namespace zoz;
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), name, false);
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    if (!mesh)
        return;
    scene::IMesh* frame = mesh->getMesh(0);
    for (u32 i = 0; i < frame->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* b = frame->getMeshBuffer(i);
        const u16* indices = static_cast<const u16*>(b->getIndices());
        for (u32 k = 0; k < b->getIndexCount(); ++k)
            if (indices[k] >= b->getVertexCount())
                std::abort();
    }
    scene::COctTreeSceneNode* octree = new scene::COctTreeSceneNode(-1, 8);
    octree->createTree(frame);
    octree->drop();
    mesh->drop();
}

/// Numbers seeds put into counts, sizes and offsets: 0, 1, the 16-bit and
/// 32-bit edges and beyond them.
inline const std::vector<uint64_t>& extremeNumbers()
{
    static const std::vector<uint64_t> numbers = {0,      1,          2,          0x7F,       0xFF,      0x7FFF,
                                                  0xFFFF, 0x10000,    0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    return numbers;
}

/// Appends copies of seed whose little-endian field of `width` bytes (2 or
/// 4) at each of the offsets holds each extreme number in turn. The seed is
/// taken by value: it may be an element of seeds, which moves as it grows.
inline void addExtremeFields(std::vector<std::string>& seeds, const std::string seed,
                             std::initializer_list<size_t> offsets, unsigned width = 4)
{
    for (size_t at : offsets) {
        if (at + width > seed.size())
            continue;
        for (uint64_t n : extremeNumbers()) {
            std::string copy = seed;
            for (unsigned b = 0; b < width; ++b)
                copy[at + b] = char((n >> (8 * b)) & 0xFF);
            seeds.push_back(copy);
        }
    }
}

/// Extreme 32-bit fields at every step of the first `bytes` bytes of seed.
inline void addExtremeHeader(std::vector<std::string>& seeds, const std::string seed, size_t bytes, size_t step = 4)
{
    for (size_t at = 0; at + 4 <= bytes && at + 4 <= seed.size(); at += step)
        addExtremeFields(seeds, seed, {at});
}

/// The text numbers seeds put where a text format holds a count or index.
inline std::vector<std::string> extremeTextNumbers()
{
    return {"0", "1", "-1", "65535", "65536", "2147483647", "2147483648", "-2147483649", "4294967295",
            "4294967296", "99999999999999999999", "1e38", "-1e39", "nan"};
}
