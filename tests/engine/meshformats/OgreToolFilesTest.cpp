// Ogre binary meshes written by Ogre's own command-line tools: a hand-written
// XML mesh is converted with OgreXMLConverter and written in the two file
// versions this loader reads with OgreMeshUpgrader, which also adds chunks
// the loader does not use (edge lists, bounds). Skipped when the tools
// (Debian package ogre-1.12-tools) are not installed.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CFileSystem.h"
#include "COgreMeshFileLoader.h"
#include "MeshFormatTestSupport.h"
#include "S3DVertex.h"

using namespace zoz;
using namespace meshtest;

namespace {

// Sends one XML mesh through two external programs and checks that the loader gives back the
// geometry the XML describes. The test writes kMeshXml into a ToolFolder, run() starts the tools
// there, and the converted mesh is rewritten once per file version. Each result is loaded with
// fresh engine objects, and corners() flattens its buffers for comparison with one table of
// expected values. Both paths are absolute because execv does not search PATH.
const char* const kConverter = "/usr/bin/OgreXMLConverter";
const char* const kUpgrader = "/usr/bin/OgreMeshUpgrader";

/// Runs a program with arguments (no shell) in a folder; true when it exits 0.
bool run(const std::string& dir, std::vector<std::string> args)
{
    // The child becomes the tool and the parent waits for it. The arguments are taken by value, so
    // the child can point into its own copies.
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Changing the folder in the child lets the tools use bare file names and leaves the test
        // process where it is.
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        // The tools talk a lot; only their exit status matters here.
        if (FILE* null = freopen("/dev/null", "w", stdout))
            (void)null;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which would otherwise run or be written twice.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // A tool killed by a signal has no exit status, so WIFEXITED must be asked first; such an end
    // counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct ToolFolder {
    ToolFolder()
    {
        char tmpl[] = "/tmp/zoz-ogretool-XXXXXX";
        Dir = mkdtemp(tmpl);
    }
    ~ToolFolder()
    {
        // Lists the files by name, the tools' logs included. Any file not named here would keep
        // rmdir from removing the folder, so a new output file has to be added.
        for (const char* f : {"mesh.xml", "out.mesh", "v14.mesh", "v10.mesh", "OgreXMLConverter.log",
                               "OgreMeshUpgrade.log", "OgreMeshUpgrader.log"})
            unlink((Dir + "/" + f).c_str());
        rmdir(Dir.c_str());
    }
    std::string Dir;
};

struct Corner {
    core::vector3df pos, normal;
    core::vector2df uv;
};

// A quad of its own vertices in one sub-mesh, and a triangle and a quad
// sharing the mesh's vertices in two more, each with its own material.
const char* const kMeshXml = R"(<mesh>
  <sharedgeometry vertexcount="4">
    <vertexbuffer positions="true" normals="true" texture_coords="1" texture_coord_dimensions_0="2">
      <vertex><position x="-1" y="0" z="5"/><normal x="0" y="1" z="0"/><texcoord u="0.25" v="0.5"/></vertex>
      <vertex><position x="1" y="0" z="5"/><normal x="0" y="1" z="0"/><texcoord u="0.75" v="0.5"/></vertex>
      <vertex><position x="1" y="0" z="7"/><normal x="0" y="1" z="0"/><texcoord u="0.75" v="1"/></vertex>
      <vertex><position x="-1" y="0" z="7"/><normal x="0" y="1" z="0"/><texcoord u="0.25" v="1"/></vertex>
    </vertexbuffer>
  </sharedgeometry>
  <submeshes>
    <submesh material="Wall" usesharedvertices="false" use32bitindexes="false" operationtype="triangle_list">
      <faces count="2">
        <face v1="0" v2="1" v3="2"/>
        <face v1="0" v2="2" v3="3"/>
      </faces>
      <geometry vertexcount="4">
        <vertexbuffer positions="true" normals="true" texture_coords="1" texture_coord_dimensions_0="2">
          <vertex><position x="0" y="0" z="0"/><normal x="0" y="0" z="1"/><texcoord u="0" v="1"/></vertex>
          <vertex><position x="2" y="0" z="0"/><normal x="0" y="0" z="1"/><texcoord u="1" v="1"/></vertex>
          <vertex><position x="2" y="3" z="0"/><normal x="0" y="0" z="1"/><texcoord u="1" v="0"/></vertex>
          <vertex><position x="0" y="3" z="0"/><normal x="0" y="0" z="1"/><texcoord u="0" v="0"/></vertex>
        </vertexbuffer>
      </geometry>
    </submesh>
    <submesh material="Floor" usesharedvertices="true" use32bitindexes="false" operationtype="triangle_list">
      <faces count="1">
        <face v1="0" v2="1" v3="2"/>
      </faces>
    </submesh>
    <submesh material="Roof" usesharedvertices="true" use32bitindexes="true" operationtype="triangle_list">
      <faces count="2">
        <face v1="3" v2="2" v3="1"/>
        <face v1="3" v2="1" v3="0"/>
      </faces>
    </submesh>
  </submeshes>
</mesh>
)";

/// The triangle corners of one buffer, in index order.
std::vector<Corner> corners(const scene::IMeshBuffer* b)
{
    std::vector<Corner> out;
    // Right for standard vertices only; the test asserts that type before it calls this.
    const auto* v = static_cast<const video::S3DVertex*>(b->getVertices());
    const u16* idx = static_cast<const u16*>(b->getIndices());
    // Following the indices makes the result independent of how the vertices are numbered: the
    // Wall quad has four vertices but gives six corners. The order of triangles and of their
    // corners still counts.
    for (u32 i = 0; i < b->getIndexCount(); ++i) {
        const video::S3DVertex& c = v[idx[i]];
        out.push_back({c.Pos, c.Normal, c.TCoords});
    }
    return out;
}

Corner corner(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, f32 u, f32 v)
{
    return {core::vector3df(x, y, z), core::vector3df(nx, ny, nz), core::vector2df(u, v)};
}

} // namespace

// Both versions are held to the same table, so a difference between them shows up as a loader
// difference. No material script is written, and only geometry is compared.
TEST(OgreToolFiles, BothVersionsLoadAsTheXmlDescribes)
{
    if (access(kConverter, X_OK) != 0 || access(kUpgrader, X_OK) != 0)
        GTEST_SKIP() << "Ogre's mesh tools are not installed";
    ToolFolder folder;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // converter reads it.
    std::ofstream(folder.Dir + "/mesh.xml") << kMeshXml;
    ASSERT_TRUE(run(folder.Dir, {kConverter, "-q", "-log", "OgreXMLConverter.log", "mesh.xml", "out.mesh"}));

    // One list per sub-mesh in the order of the XML, with the faces written out corner by corner.
    // Roof, for example, has the faces (3, 2, 1) and (3, 1, 0) over the shared vertices, so its
    // list starts with shared vertex 3 at (-1, 0, 7).
    const std::vector<std::vector<Corner>> expected = {
        {corner(0, 0, 0, 0, 0, 1, 0, 1), corner(2, 0, 0, 0, 0, 1, 1, 1), corner(2, 3, 0, 0, 0, 1, 1, 0),
         corner(0, 0, 0, 0, 0, 1, 0, 1), corner(2, 3, 0, 0, 0, 1, 1, 0), corner(0, 3, 0, 0, 0, 1, 0, 0)},
        {corner(-1, 0, 5, 0, 1, 0, 0.25f, 0.5f), corner(1, 0, 5, 0, 1, 0, 0.75f, 0.5f),
         corner(1, 0, 7, 0, 1, 0, 0.75f, 1)},
        {corner(-1, 0, 7, 0, 1, 0, 0.25f, 1), corner(1, 0, 7, 0, 1, 0, 0.75f, 1),
         corner(1, 0, 5, 0, 1, 0, 0.75f, 0.5f), corner(-1, 0, 7, 0, 1, 0, 0.25f, 1),
         corner(1, 0, 5, 0, 1, 0, 0.75f, 0.5f), corner(-1, 0, 5, 0, 1, 0, 0.25f, 0.5f)},
    };
    // The version given to the tool is not the one in the file: 1.4 writes a 1.40 header and 1.0
    // writes a 1.30 header.
    const struct {
        const char* version;
        const char* file;
        const char* header;
    } versions[] = {{"1.4", "v14.mesh", "[MeshSerializer_v1.40]"}, {"1.0", "v10.mesh", "[MeshSerializer_v1.30]"}};
    for (const auto& ver : versions) {
        SCOPED_TRACE(ver.header);
        // Each version is made from out.mesh, not from the result of the round before.
        ASSERT_TRUE(run(folder.Dir, {kUpgrader, "-V", ver.version, "out.mesh", ver.file}));
        const std::string path = folder.Dir + "/" + ver.file;
        std::ifstream in(path, std::ios::binary);
        // Two bytes of header id stand before the version text, so they are read along and then
        // cut off.
        std::string head(2 + std::string(ver.header).size(), '\0');
        in.read(&head[0], std::streamsize(head.size()));
        ASSERT_EQ(head.substr(2), ver.header) << "the tool wrote another version than this test expects";

        io::IFileSystem* fs = io::createFileSystem();
        TextureDriver* driver = new TextureDriver();
        scene::COgreMeshFileLoader* loader = new scene::COgreMeshFileLoader(fs, driver);
        io::IReadFile* file = fs->createAndOpenFile(path.c_str());
        ASSERT_TRUE(file);
        scene::IAnimatedMesh* mesh = loader->createMesh(file);
        file->drop();
        ASSERT_TRUE(mesh);
        scene::IMesh* m = mesh->getMesh(0);
        // The assertion is fatal because the loop below asks for a buffer per expected list.
        ASSERT_EQ(m->getMeshBufferCount(), u32(expected.size()));
        for (u32 i = 0; i < expected.size(); ++i) {
            const scene::IMeshBuffer* b = m->getMeshBuffer(i);
            ASSERT_EQ(b->getVertexType(), video::EVT_STANDARD) << i;
            const std::vector<Corner> got = corners(b);
            // Equal sizes are needed before corners are compared by position. The checks inside
            // the loop are not fatal, so one run reports every corner that differs.
            ASSERT_EQ(got.size(), expected[i].size()) << "buffer " << i;
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_TRUE(got[k].pos.equals(expected[i][k].pos)) << "buffer " << i << " corner " << k;
                EXPECT_TRUE(got[k].normal.equals(expected[i][k].normal)) << "buffer " << i << " corner " << k;
                EXPECT_TRUE(got[k].uv.equals(expected[i][k].uv)) << "buffer " << i << " corner " << k;
            }
        }
        mesh->drop();
        loader->drop();
        driver->drop();
        fs->drop();
    }
}
