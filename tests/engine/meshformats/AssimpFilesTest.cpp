// Files written by another tool: assimp (loaded at run time) reads a small
// OBJ and exports it as ASCII STL, binary STL and OBJ with its MTL library;
// the engine's loaders must read the same triangles back. Skipped when the
// assimp library is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "CFileSystem.h"
#include "C3DSMeshFileLoader.h"
#include "COBJMeshFileLoader.h"
#include "CSTLMeshFileLoader.h"
#include "MeshFormatTestSupport.h"
#include "ObjWriter.h"

using namespace zoz;
using namespace meshtest;

namespace {

// Holds the assimp functions found at run time, so the test program builds and starts without the
// library. A missing library or symbol leaves a null pointer, and ok reports it.
struct Assimp {
    using Import = const void* (*)(const char*, unsigned, unsigned, const char*);
    using Export = int (*)(const void*, const char*, const char*, unsigned);
    using Release = void (*)(const void*);
    Import import = nullptr;
    Export exportScene = nullptr;
    Release release = nullptr;
    Assimp()
    {
        // Tries the versioned name first. The handle is not closed, as the function pointers are
        // valid while the library stays loaded.
        for (const char* name : {"libassimp.so.5", "libassimp.so"}) {
            if (void* lib = dlopen(name, RTLD_NOW)) {
                import = reinterpret_cast<Import>(dlsym(lib, "aiImportFileFromMemory"));
                exportScene = reinterpret_cast<Export>(dlsym(lib, "aiExportScene"));
                release = reinterpret_cast<Release>(dlsym(lib, "aiReleaseImport"));
                break;
            }
        }
    }
    bool ok() const { return import && exportScene && release; }
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Positions of every triangle corner, sorted, with x negated or y and z
/// exchanged when asked.
std::vector<std::vector<float>> corners(scene::IAnimatedMesh* mesh, bool negateX, bool swapYZ = false)
{
    std::vector<std::vector<float>> out;
    scene::IMesh* m = mesh->getMesh(0);
    for (u32 i = 0; i < m->getMeshBufferCount(); ++i) {
        scene::IMeshBuffer* b = m->getMeshBuffer(i);
        const u16* idx = static_cast<const u16*>(b->getIndices());
        for (u32 k = 0; k < b->getIndexCount(); ++k) {
            const core::vector3df p = *b->getPosition(idx[k]);
            // Swapping is tested first, so negateX has no effect when both flags are set.
            if (swapYZ)
                out.push_back({p.X, p.Z, p.Y});
            else
                out.push_back({negateX ? -p.X : p.X, p.Y, p.Z});
        }
    }
    // The order of triangles and corners may differ between formats and is removed here, so the
    // comparison covers positions but not winding.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(AssimpFiles, ExportedStlAndObjReadBackWithTheSameTriangles)
{
    static const Assimp assimp;
    if (!assimp.ok())
        GTEST_SKIP() << "assimp not installed";

    fixtures::ObjText obj;
    // The two triangles share the edge from vertex 1 to vertex 3, which gives six corners, with
    // (0, 0, 0) and (2.5, 1.25, -1) occurring twice.
    obj.mtllib("source.mtl").v(0, 0, 0).v(2.5f, 0, 0).v(2.5f, 1.25f, -1).v(0, 1.25f, 1e-3f);
    obj.usemtl("paint").f({"1", "2", "3"}).f({"1", "3", "4"});
    const std::string mtl = fixtures::MtlText().newmtl("paint").color("Kd", 0.5f, 0.25f, 1).text();
    // mkdtemp writes the real name over the X letters, so it needs a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/zoz-assimp-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The temporary stream closes at the end of the statement, so the text is written out before
    // assimp opens the file.
    std::ofstream(dir + "/source.mtl") << mtl;
    const std::string source = dir + "/source.obj";
    std::ofstream(source) << obj.text();
    // Imported from the file so that assimp finds the library beside it.
    using ImportFile = const void* (*)(const char*, unsigned);
    // The struct keeps no handle, so the library is opened again; this returns the copy already
    // loaded.
    void* lib = dlopen("libassimp.so.5", RTLD_NOW);
    if (!lib)
        lib = dlopen("libassimp.so", RTLD_NOW);
    ImportFile importFile = reinterpret_cast<ImportFile>(dlsym(lib, "aiImportFile"));
    ASSERT_TRUE(importFile);
    const void* scene = importFile(source.c_str(), 0);
    ASSERT_TRUE(scene);

    // The corners as the OBJ file states them.
    std::vector<std::vector<float>> expected = {
        {0, 0, 0}, {2.5f, 0, 0}, {2.5f, 1.25f, -1}, {0, 0, 0}, {2.5f, 1.25f, -1}, {0, 1.25f, 1e-3f}};
    std::sort(expected.begin(), expected.end());

    struct Export {
        const char* format;
        const char* file;
    };
    io::IFileSystem* fs = io::createFileSystem();
    TextureDriver* driver = new TextureDriver();
    scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, 0, 0, 0);
    for (const Export& e : {Export{"stl", "out_ascii.stl"}, Export{"stlb", "out_binary.stl"}, Export{"obj", "out.obj"},
                          Export{"3ds", "out.3ds"}}) {
        SCOPED_TRACE(e.format);
        const std::string path = dir + "/" + e.file;
        ASSERT_EQ(assimp.exportScene(scene, e.format, path.c_str(), 0), 0);
        io::IReadFile* file = fs->createAndOpenFile(path.c_str());
        ASSERT_TRUE(file);
        const bool isObj = std::string(e.format) == "obj";
        const bool is3ds = std::string(e.format) == "3ds";
        scene::IAnimatedMesh* mesh = nullptr;
        if (is3ds) {
            scene::C3DSMeshFileLoader loader(smgr, fs);
            mesh = loader.createMesh(file);
        } else if (isObj) {
            scene::COBJMeshFileLoader loader(smgr, fs);
            mesh = loader.createMesh(file);
        } else {
            scene::CSTLMeshFileLoader loader;
            mesh = loader.createMesh(file);
        }
        file->drop();
        ASSERT_TRUE(mesh) << readFile(path).substr(0, 200);
        // Brings the loaded positions back to the axes of the source: the OBJ loader's mesh has x
        // negated and the 3DS mesh has y and z exchanged, while STL is compared as it is.
        const std::vector<std::vector<float>> got = corners(mesh, isObj, is3ds);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[i][k], expected[i][k], 1e-5) << i << " " << k;
        if (isObj || is3ds) { // the exported library's diffuse colour reaches the buffer
            // Kd 0.5 0.25 1 becomes 127, 63 and 255, since 127.5 and 63.75 lose their fractions;
            // alpha is 255.
            EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getMaterial().getDiffuseColor(),
                      video::SColor(255, 127, 63, 255));
        }
        mesh->drop();
    }
    // The same scene is exported once per format, so it is released after the loop.
    assimp.release(scene);
    // The scene manager goes before the driver and the file system it was built on.
    smgr->drop();
    driver->drop();
    fs->drop();
    // rmdir removes only an empty directory, so the files go first, with out.mtl, which the OBJ
    // export writes beside out.obj.
    for (const char* f : {"source.obj", "source.mtl", "out_ascii.stl", "out_binary.stl", "out.obj", "out.mtl", "out.3ds"})
        unlink((dir + "/" + f).c_str());
    rmdir(dir.c_str());
}
