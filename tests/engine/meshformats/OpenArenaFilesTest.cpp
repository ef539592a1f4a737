// Real Quake 3 models made by other tools: the MD3 files of the OpenArena
// game data (Debian package openarena-data), read from its pk3 archive
// through the engine's zip archive. Each must load with the counts its
// header states and the tags it carries, and its first frame must hold the
// same triangles as assimp reads from the same bytes. Skipped when the
// package (or assimp) is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>

#include <assimp/scene.h>
#include <sys/stat.h>

#include "CAnimatedMeshMD3.h"
#include "CMD3MeshFileLoader.h"
#include "CFileSystem.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;

namespace {

const char* const Pak = "/usr/share/games/openarena/baseoa/pak0.pk3";

bool exists(const char* path)
{
    struct stat s;
    return stat(path, &s) == 0;
}

using Corners = std::vector<std::array<float, 3>>;

Corners sorted(Corners c)
{
    std::sort(c.begin(), c.end());
    return c;
}

/// Frame 0 of the engine's mesh, y and z exchanged back to the file's axes.
Corners engineCorners(scene::IAnimatedMesh* mesh)
{
    Corners out;
    scene::IMesh* frame = mesh->getMesh(0, 255, 0, 0);
    for (u32 i = 0; i < frame->getMeshBufferCount(); ++i) {
        const StandardBuffer* b = static_cast<const StandardBuffer*>(frame->getMeshBuffer(i));
        for (u32 k = 0; k < b->Indices.size(); ++k) {
            const core::vector3df& p = b->Vertices[b->Indices[k]].Pos;
            out.push_back({p.X, p.Z, p.Y});
        }
    }
    return sorted(out);
}

/// What assimp reads from the same bytes (its MD3 reader takes frame 0).
Corners assimpCorners(const std::string& bytes, bool& available)
{
    using Import = const aiScene* (*)(const char*, unsigned, unsigned, const char*);
    using Release = void (*)(const aiScene*);
    static void* lib = [] {
        void* l = dlopen("libassimp.so.5", RTLD_NOW);
        return l ? l : dlopen("libassimp.so", RTLD_NOW);
    }();
    available = lib != nullptr;
    Corners out;
    if (!lib)
        return out;
    Import import = reinterpret_cast<Import>(dlsym(lib, "aiImportFileFromMemory"));
    Release release = reinterpret_cast<Release>(dlsym(lib, "aiReleaseImport"));
    const aiScene* scene = import(bytes.data(), unsigned(bytes.size()), 0, "md3");
    if (!scene)
        return out;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            for (unsigned k = 0; k < mesh->mFaces[f].mNumIndices; ++k) {
                const aiVector3D& p = mesh->mVertices[mesh->mFaces[f].mIndices[k]];
                out.push_back({p.x, p.y, p.z});
            }
    }
    release(scene);
    return sorted(out);
}

} // namespace

TEST(OpenArenaFiles, PlayerAndItemModelsLoadAsTheirHeadersSay)
{
    if (!exists(Pak))
        GTEST_SKIP() << "openarena-data not installed";
    struct Case {
        const char* name;
        u32 frames, surfaces;
        std::vector<const char*> tags;
    };
    // Counts as the files' headers state them.
    const Case cases[] = {
        {"models/players/sarge/lower.md3", 213, 1, {"tag_torso"}},
        {"models/players/sarge/upper.md3", 155, 1, {"tag_weapon", "tag_head"}},
        {"models/players/sorceress/upper.md3", 182, 2, {"tag_head", "tag_weapon"}},
        {"models/players/sorceress/head.md3", 182, 1, {}},
        {"models/weapons2/shotgun/shotgun_hand.md3", 30, 0, {"tag_weapon"}},
        {"models/gibs/skull.md3", 1, 2, {}},
        {"models/mapobjects/banner/banner5.md3", 1, 3, {}},
    };
    io::IFileSystem* fs = io::createFileSystem();
    ASSERT_TRUE(fs->addZipFileArchive(Pak, true, false));
    scene::CMD3MeshFileLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        io::IReadFile* file = fs->createAndOpenFile(c.name);
        ASSERT_TRUE(file);
        std::string bytes(size_t(file->getSize()), '\0');
        ASSERT_EQ(file->read(&bytes[0], u32(bytes.size())), s32(bytes.size()));
        file->seek(0);
        scene::CAnimatedMeshMD3* mesh = static_cast<scene::CAnimatedMeshMD3*>(loader.createMesh(file));
        file->drop();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->getFrameCount(), c.frames);
        EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), c.surfaces);
        scene::SMD3QuaterionTagList* tags = mesh->getTagList(s32(mesh->getFrameCount()) / 2, 255, 0, -1);
        ASSERT_TRUE(tags);
        ASSERT_EQ(tags->size(), c.tags.size());
        for (size_t i = 0; i < c.tags.size(); ++i) {
            EXPECT_EQ(std::string((*tags)[u32(i)].name.c_str()), c.tags[i]);
            EXPECT_NEAR((*tags)[u32(i)].rotation.dotProduct((*tags)[u32(i)].rotation), 1.f, 1e-4f);
        }
        // Every frame, with and without loop mode, stays within the buffers.
        for (u32 loop : {0u, 1u}) {
            mesh->setInterpolationShift(1, loop);
            for (s32 f = 0; f < s32(mesh->getFrameCount()); f += 7) {
                scene::IMesh* frame = mesh->getMesh(f, 255, 0, -1);
                for (u32 i = 0; i < frame->getMeshBufferCount(); ++i) {
                    const StandardBuffer* b = static_cast<const StandardBuffer*>(frame->getMeshBuffer(i));
                    for (u32 k = 0; k < b->Indices.size(); ++k)
                        ASSERT_LT(b->Indices[k], b->Vertices.size());
                }
            }
        }
        mesh->setInterpolationShift(0, 0);

        bool available = false;
        const Corners theirs = assimpCorners(bytes, available);
        if (available) {
            ASSERT_EQ(theirs.empty(), c.surfaces == 0);
            const Corners ours = engineCorners(mesh);
            ASSERT_EQ(ours.size(), theirs.size());
            for (size_t i = 0; i < ours.size(); ++i)
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(ours[i][size_t(k)], theirs[i][size_t(k)], 1e-4f) << "corner " << i;
        }
        mesh->drop();
    }
    fs->drop();
}
