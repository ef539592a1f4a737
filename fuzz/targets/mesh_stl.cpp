// STL meshes: loads the input as a mesh, then writes what was loaded in both
// forms and loads those files again.

#include "FuzzTarget.h"
#include "MeshLoaderFuzz.h"

#include "CSTLMeshFileLoader.h"
#include "CSTLMeshWriter.h"
#include "IAnimatedMesh.h"
#include "IReadFile.h"
#include "IWriteFile.h"
#include "StlWriter.h"

using namespace zoz;

namespace {

// Collects written bytes in a string that can only grow. Writes accept the full size and seeks are
// refused, so a writer has to produce its output front to back, and the position is always the
// length so far.
class StringWriteFile : public io::IWriteFile {
public:
    s32 write(const void* buffer, u32 size) override
    {
        Data.append(static_cast<const char*>(buffer), size);
        return s32(size);
    }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return long(Data.size()); }
    const c8* getFileName() const override { return "fuzz.stl"; }
    std::string Data;
};

// Returns a mesh the caller must drop, or null if loading failed. The file is released on both
// paths.
scene::IAnimatedMesh* load(const uint8_t* data, size_t size)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), long(size), "fuzz.stl", false);
    scene::CSTLMeshFileLoader loader;
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    return mesh;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scene::IAnimatedMesh* mesh = load(data, size);
    if (!mesh)
        return 0;
    scene::CSTLMeshWriter writer(nullptr);
    // Each flag value gets its own empty output, so the two forms don't run together.
    for (s32 flags : {0, 2}) {
        StringWriteFile out;
        writer.writeMesh(&out, mesh->getMesh(0), flags);
        // Reads straight from the string in out, which lives until the end of this pass. A null
        // result is accepted, and the reloaded mesh isn't compared with the first.
        if (scene::IAnimatedMesh* again = load(reinterpret_cast<const uint8_t*>(out.Data.data()), out.Data.size()))
            again->drop();
    }
    mesh->drop();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    const std::vector<fixtures::StlFacet> facets = {
        fixtures::stlFacet(0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0),
        fixtures::stlFacet(0.5f, -0.5f, 0, 1e3f, 2, -3, 4, 5.5f, 6, 7, 8, 9, 0xFC00),
    };
    std::vector<std::string> seeds;
    const fixtures::Bytes binary = fixtures::makeStlBinary(facets);
    // The plain binary file must come first: the last step edits seeds[0] at offset 80, where the
    // facet count follows the 80-byte header.
    seeds.emplace_back(binary.begin(), binary.end());
    fixtures::StlBinaryOptions solid;
    // Text files open with the word "solid" too, so this binary file can't be told apart by its
    // first word.
    solid.header = "solid but binary";
    const fixtures::Bytes solidBinary = fixtures::makeStlBinary(facets, solid);
    seeds.emplace_back(solidBinary.begin(), solidBinary.end());
    seeds.push_back(fixtures::makeStlAscii(facets));
    fixtures::StlAsciiOptions exp;
    // Writes numbers with an exponent, 1000 as 1.000000e+03.
    exp.numberFormat = "%e";
    exp.lineEnd = "\r\n";
    seeds.push_back(fixtures::makeStlAscii(facets, exp));
    // The binary facet count at its extremes.
    addExtremeFields(seeds, seeds[0], {80});
    return seeds;
}
