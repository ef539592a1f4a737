#pragma once

// Drives one mesh loader over a fuzz input: loads it from memory under the
// given name, then walks every buffer's 16-bit indices against its vertices
// (an index past them aborts, so the fuzzer reports it).

#include "IAnimatedMesh.h"
#include "IMeshBuffer.h"
#include "IMeshLoader.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    mesh->drop();
}
