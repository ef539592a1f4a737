// X files written by another tool: assimp (loaded at run time) reads a small
// hand-written OBJ with two materials and exports it as a text X file, one
// mesh per material inside nested frames, in left-handed coordinates (z
// negated) and without material lists. The engine's X loader must read the
// same triangles back; having no material list, each mesh keeps its faces
// on the default material. Skipped when the assimp library is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <fstream>

#include <unistd.h>

#include "CSkinnedMesh.h"
#include "CXMeshFileLoader.h"
#include "MeshFormatTestSupport.h"
#include "ObjWriter.h"

using namespace zoz;
using namespace meshtest;

TEST(XFromAssimp, ExportedTextFileReadsBackWithTheSameTriangles)
{
    using ImportFile = const void* (*)(const char*, unsigned);
    using Export = int (*)(const void*, const char*, const char*, unsigned);
    using Release = void (*)(const void*);
    void* lib = dlopen("libassimp.so.5", RTLD_NOW);
    if (!lib)
        lib = dlopen("libassimp.so", RTLD_NOW);
    if (!lib)
        GTEST_SKIP() << "assimp not installed";
    ImportFile importFile = reinterpret_cast<ImportFile>(dlsym(lib, "aiImportFile"));
    Export exportScene = reinterpret_cast<Export>(dlsym(lib, "aiExportScene"));
    Release release = reinterpret_cast<Release>(dlsym(lib, "aiReleaseImport"));
    ASSERT_TRUE(importFile && exportScene && release);

    fixtures::ObjText obj;
    obj.mtllib("source.mtl").v(0, 0, 0).v(2.5f, 0, 0).v(2.5f, 1.25f, -1).v(0, 1.25f, 1e-3f).v(-1, 0, 3);
    obj.usemtl("red").f({"1", "2", "3"}).f({"1", "3", "4"});
    obj.usemtl("blue").f({"1", "4", "5"});
    const std::string mtl = fixtures::MtlText().newmtl("red").color("Kd", 1, 0, 0).newmtl("blue").color("Kd", 0, 0, 1).text();
    char tmpl[] = "/tmp/zoz-xassimp-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::ofstream(dir + "/source.mtl") << mtl;
    std::ofstream(dir + "/source.obj") << obj.text();
    const void* scene = importFile((dir + "/source.obj").c_str(), 0);
    ASSERT_TRUE(scene);
    const std::string out = dir + "/out.x";
    ASSERT_EQ(exportScene(scene, "x", out.c_str(), 0), 0);
    release(scene);

    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TextureDriver driver;
    scene::CSceneManager* smgr = new scene::CSceneManager(&driver, 0, 0, 0, 0);
    scene::CXMeshFileLoader loader(smgr, nullptr);
    io::IReadFile* file = memoryFile(bytes, out.c_str());
    RecordingLogger log;
    scene::CSkinnedMesh* mesh = static_cast<scene::CSkinnedMesh*>(loader.createMesh(file));
    file->drop();
    ASSERT_TRUE(mesh) << bytes.substr(0, 300);

    // Every triangle's corners with the diffuse colour of its buffer, z
    // negated back to the OBJ's axes.
    std::vector<std::vector<float>> got, expected = {
        {255, 255, 255, 0, 0, 0},     {255, 255, 255, 2.5f, 0, 0},      {255, 255, 255, 2.5f, 1.25f, -1},
        {255, 255, 255, 0, 0, 0},     {255, 255, 255, 2.5f, 1.25f, -1}, {255, 255, 255, 0, 1.25f, 1e-3f},
        {255, 255, 255, 0, 0, 0},     {255, 255, 255, 0, 1.25f, 1e-3f}, {255, 255, 255, -1, 0, 3}};
    scene::IMesh* frame = mesh->getMesh(0);
    for (u32 i = 0; i < frame->getMeshBufferCount(); ++i) {
        scene::IMeshBuffer* b = frame->getMeshBuffer(i);
        const video::SColor c = b->getMaterial().getDiffuseColor();
        const u16* idx = static_cast<const u16*>(b->getIndices());
        for (u32 k = 0; k < b->getIndexCount(); ++k) {
            const core::vector3df p = *b->getPosition(idx[k]);
            got.push_back({float(c.getRed()), float(c.getGreen()), float(c.getBlue()), p.X, p.Y, -p.Z});
        }
    }
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(frame->getMeshBufferCount(), 2u);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(got[i][k], expected[i][k], 1e-4f) << "corner " << i << " value " << k;
    mesh->drop();
    smgr->drop();
    unlink(out.c_str());
    unlink((dir + "/source.obj").c_str());
    unlink((dir + "/source.mtl").c_str());
    rmdir(dir.c_str());
}
