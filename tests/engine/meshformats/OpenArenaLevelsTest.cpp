// Real Quake 3 levels and shader scripts made by other tools: the IBSP
// levels of OpenArena (Debian package openarena-081-maps) and the shader
// scripts of its game data (openarena-data), read from their pk3 archives
// through the engine's zip archive. Each level must load with every face
// of its file in a buffer (checked against a reading of the face lump made
// here) and with the entities of its entity text; each script must give as
// many shaders as it holds top-level blocks. Skipped when the packages are
// not installed.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CBSPMeshFileLoader.h"
#include "CFileSystem.h"
#include "CQ3LevelMesh.h"
#include "IMeshCache.h"
#include "MeshFormatTestSupport.h"

using namespace zoz;
using namespace meshtest;

namespace {

const char* const Base = "/usr/share/games/openarena/baseoa/";

bool exists(const std::string& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

/// The archives, where every ".jpg" name counts as present so that every
/// textured face keeps its buffer whatever textures the archives hold.
class ArchiveFiles : public io::CFileSystem {
public:
    bool existFile(const c8* name) const override
    {
        const std::string n = name;
        return (n.size() > 4 && n.compare(n.size() - 4, 4, ".jpg") == 0) || io::CFileSystem::existFile(name);
    }
    bool existFile(const core::stringc& name) const override { return existFile(name.c_str()); }
};

/// A null driver with a texture for every name asked.
class AnyTextureDriver : public TextureDriver {
public:
    video::ITexture* getTexture(const c8* name) override
    {
        Present.insert(name);
        return TextureDriver::getTexture(name);
    }
};

std::string readAll(io::IFileSystem* fs, const char* name)
{
    std::string out;
    if (io::IReadFile* f = fs->createAndOpenFile(name)) {
        out.resize(size_t(f->getSize()));
        if (f->read(&out[0], u32(out.size())) != s32(out.size()))
            out.clear();
        f->drop();
    }
    return out;
}

s32 le32(const std::string& b, size_t at)
{
    return s32(u32(u8(b[at])) | (u32(u8(b[at + 1])) << 8) | (u32(u8(b[at + 2])) << 16) | (u32(u8(b[at + 3])) << 24));
}

/// Top-level blocks of a script, "//" comments left out.
int topLevelBlocks(const std::string& text)
{
    int depth = 0, blocks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (text[i] == '{') {
            blocks += depth == 0;
            ++depth;
        } else if (text[i] == '}' && depth > 0)
            --depth;
    }
    return blocks;
}

struct Fixture {
    Fixture()
    {
        FileSystem = new ArchiveFiles();
        for (const char* pack : {"pak0.pk3", "pak1-maps.pk3"})
            FileSystem->addZipFileArchive((std::string(Base) + pack).c_str(), true, false);
        Driver = new AnyTextureDriver();
        Smgr = new scene::CSceneManager(Driver, FileSystem, 0, 0, 0);
    }
    ~Fixture()
    {
        Smgr->drop();
        Driver->drop();
        FileSystem->drop();
    }
    ArchiveFiles* FileSystem;
    AnyTextureDriver* Driver;
    scene::CSceneManager* Smgr;
};

} // namespace

TEST(OpenArenaLevels, EveryFaceLandsInABufferAndEveryEntityIsRead)
{
    if (!exists(std::string(Base) + "pak1-maps.pk3") || !exists(std::string(Base) + "pak0.pk3"))
        GTEST_SKIP() << "openarena-081-maps or openarena-data is not installed";
    Fixture fx;
    u32 patchLevels = 0, shaderLevels = 0;
    for (const char* name : {"maps/oa_ctf2.bsp", "maps/q3dm6ish.bsp", "maps/aggressor.bsp"}) {
        const std::string bytes = readAll(fx.FileSystem, name);
        ASSERT_GT(bytes.size(), 144u) << name;
        ASSERT_EQ(bytes.compare(0, 4, "IBSP"), 0) << name;

        // What the file holds, read here from its directory.
        const s32 faceOffset = le32(bytes, 8 + 8 * 13), faceLength = le32(bytes, 12 + 8 * 13);
        u32 expectedIndices = 0, patches = 0;
        for (s32 at = faceOffset; at + 104 <= faceOffset + faceLength; at += 104) {
            const s32 type = le32(bytes, size_t(at) + 8);
            if (type == 1 || type == 3)
                expectedIndices += u32(le32(bytes, size_t(at) + 24));
            if (type == 2) {
                ++patches;
                expectedIndices += u32((le32(bytes, size_t(at) + 96) - 1) / 2 * ((le32(bytes, size_t(at) + 100) - 1) / 2)) * 384;
            }
        }
        const std::string entities(bytes, size_t(le32(bytes, 8)), size_t(le32(bytes, 12)));
        size_t classnames = 0;
        for (size_t at = entities.find("\"classname\""); at != std::string::npos; at = entities.find("\"classname\"", at + 1))
            ++classnames;

        scene::IAnimatedMesh* mesh = fx.Smgr->getMesh(name);
        ASSERT_NE(mesh, nullptr) << name;
        ASSERT_EQ(mesh->getMeshType(), scene::EAMT_BSP);
        u32 indices = 0;
        for (s32 m = 0; m < 2; ++m) {
            scene::IMesh* part = mesh->getMesh(m);
            for (u32 b = 0; b < part->getMeshBufferCount(); ++b) {
                const scene::IMeshBuffer* buffer = part->getMeshBuffer(b);
                const u16* list = static_cast<const u16*>(buffer->getIndices());
                for (u32 k = 0; k < buffer->getIndexCount(); ++k)
                    ASSERT_LT(list[k], buffer->getVertexCount()) << name;
                indices += buffer->getIndexCount();
            }
        }
        EXPECT_EQ(indices, expectedIndices) << name;
        patchLevels += patches > 0;
        shaderLevels += mesh->getMesh(1)->getMeshBufferCount() > 0;

        scene::quake3::tQ3EntityList& list = static_cast<scene::IQ3LevelMesh*>(mesh)->getEntityList();
        EXPECT_EQ(list.size(), classnames) << name;
        u32 worlds = 0;
        for (u32 i = 0; i < list.size(); ++i) {
            worlds += list[i].name == "worldspawn";
            if (i) {
                EXPECT_FALSE(list[i] < list[i - 1]) << name;
            }
        }
        EXPECT_EQ(worlds, 1u) << name;
        fx.Smgr->getMeshCache()->removeMesh(mesh);
    }
    // At least one of them has curved patches and faces drawn with shaders.
    EXPECT_GT(patchLevels, 0u);
    EXPECT_GT(shaderLevels, 0u);
}

TEST(OpenArenaLevels, ShaderScriptsGiveOneShaderPerBlock)
{
    if (!exists(std::string(Base) + "pak0.pk3"))
        GTEST_SKIP() << "openarena-data is not installed";
    Fixture fx;
    int compared = 0;
    for (const char* script : {"scripts/common.shader", "scripts/liquid_water.shader", "scripts/oalite.shader",
                               "scripts/mc-oa.shader", "scripts/evil8.shader", "scripts/sfx.shader"}) {
        const std::string text = readAll(fx.FileSystem, script);
        if (text.empty())
            continue;
        ++compared;
        // The level mesh reads the common script when it is made.
        scene::CQ3LevelMesh* level = new scene::CQ3LevelMesh(fx.FileSystem, nullptr);
        u32 before = 1;
        if (std::string(script) != "scripts/common.shader")
            while (level->getShader(before))
                ++before;
        level->getShader(script, true);
        u32 after = before;
        while (level->getShader(after))
            ++after;
        EXPECT_EQ(int(after - before), topLevelBlocks(text)) << script;
        // Every stage of every shader is a group of its own after the outer block.
        for (u32 i = before; i < after; ++i)
            EXPECT_GE(level->getShader(i)->groupCount(), 2u) << script << " " << level->getShader(i)->name.c_str();
        level->drop();
    }
    EXPECT_GE(compared, 4);
}
