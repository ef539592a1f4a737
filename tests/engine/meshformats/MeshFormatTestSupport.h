#pragma once

// Shared helpers of the mesh format tests: memory files, a log recorder, a
// scene manager over the null driver, and access to loaded buffers.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IAnimatedMesh.h"
#include "IMesh.h"
#include "ILogger.h"
#include "IMaterialRenderer.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IWriteFile.h"
#include "os.h"
#include "zozAllocator.h"

namespace meshtest {

using namespace zoz;

/// A memory read file holding a copy of the bytes; the caller drops it.
inline io::IReadFile* memoryFile(const std::string& bytes, const char* name = "mesh")
{
    char* block = new (EMH_DEFAULT) char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), block);
    return io::createMemoryReadFile(block, long(bytes.size()), name, true);
}

template <class Bytes> std::string asString(const Bytes& b) { return std::string(b.begin(), b.end()); }

/// A write file into memory that takes at most `limit` bytes in all (-1: any).
class MemoryWriteFile : public io::IWriteFile {
public:
    explicit MemoryWriteFile(long limit = -1) : Limit(limit) {}
    s32 write(const void* buffer, u32 size) override
    {
        u32 n = size;
        if (Limit >= 0)
            n = u32(std::min<long>(long(size), std::max<long>(0, Limit - long(Data.size()))));
        Data.append(static_cast<const char*>(buffer), n);
        return s32(n);
    }
    bool seek(long, bool) override { return false; }
    long getPos() const override { return long(Data.size()); }
    const c8* getFileName() const override { return "out.mesh"; }

    std::string Data;
    long Limit;
};

/// Collects log lines as "level text | hint" while it exists.
class RecordingLogger : public ILogger {
public:
    RecordingLogger() : Previous(os::Printer::Logger) { os::Printer::Logger = this; }
    ~RecordingLogger() override { os::Printer::Logger = Previous; }
    ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
    void setLogLevel(ELOG_LEVEL) override {}
    void log(const c8* text, ELOG_LEVEL ll) override { Lines.push_back(std::to_string(ll) + " " + text); }
    void log(const c8* text, const c8* hint, ELOG_LEVEL ll) override
    {
        Lines.push_back(std::to_string(ll) + " " + text + " | " + hint);
    }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
    void log(const wchar_t*, ELOG_LEVEL) override {}

    std::vector<std::string> Lines;

private:
    ILogger* Previous;
};

/// A scene manager over the null driver, without file system.
struct SceneFixture {
    SceneFixture()
    {
        Driver = new video::CNullDriver(0, core::dimension2d<s32>(64, 64));
        Smgr = new scene::CSceneManager(Driver, 0, 0, 0, 0);
    }
    ~SceneFixture()
    {
        Smgr->drop();
        Driver->drop();
    }
    video::CNullDriver* Driver;
    scene::CSceneManager* Smgr;
};

class FakeTexture : public video::ITexture {
public:
    explicit FakeTexture(const c8* name) : video::ITexture(name), Size(4, 4), Pixels(64) {}
    void* lock(bool) override
    {
        ++Locks;
        return Pixels.data();
    }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return (video::E_DRIVER_TYPE)0; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 16; }
    void regenerateMipMapLevels() override {}
    core::dimension2d<s32> Size;
    std::vector<u8> Pixels; // 4 x 4, 32 bits each
    int Locks = 0;
};

/// A material renderer that draws nothing; it gives material types their names.
class PlainRenderer : public video::IMaterialRenderer {
public:
    u32 getVertexAttributeMask() const override { return 0; }
};

/// A null driver whose textures are the names the test declares present;
/// it records every name asked for and every normal-map conversion. Its
/// material renderers carry the built-in material type names.
class TextureDriver : public video::CNullDriver {
public:
    TextureDriver() : video::CNullDriver(0, core::dimension2d<s32>(64, 64))
    {
        for (u32 i = 0; i <= u32(video::EMT_2D_ALPHA); ++i)
            addAndDropMaterialRenderer(new PlainRenderer());
    }
    ~TextureDriver() override
    {
        for (auto& t : Made)
            t.second->drop();
    }
    video::ITexture* getTexture(const c8* name) override
    {
        Asked.push_back(name);
        if (!Present.count(name)) { // textures added under a name are found by it
            const auto added = Made.find(name);
            return added != Made.end() ? added->second : nullptr;
        }
        video::ITexture*& t = Made[name];
        if (!t)
            t = new FakeTexture(name);
        return t;
    }
    video::ITexture* addTexture(const c8* name, video::IImage* image) override
    {
        Added.push_back(name);
        AddedCorners.push_back({image->getPixel(0, 0), image->getPixel(0, 127)});
        video::ITexture*& t = Made[name];
        if (!t)
            t = new FakeTexture(name);
        return t;
    }
    void setOption(u32 option, bool value) override
    {
        Options.push_back(std::to_string(option) + (value ? "+" : "-"));
        video::CNullDriver::setOption(option, value);
    }
    void makeNormalMapTexture(video::ITexture* texture, f32 amplitude) const override
    {
        NormalMaps.push_back({texture, amplitude});
    }

    std::set<std::string> Present;
    std::map<std::string, video::ITexture*> Made;
    std::vector<std::string> Asked;
    std::vector<std::string> Added;
    std::vector<std::pair<video::SColor, video::SColor>> AddedCorners; // pixels (0,0) and (0,127)
    std::vector<std::string> Options;
    mutable std::vector<std::pair<video::ITexture*, f32>> NormalMaps;
};

using StandardBuffer = scene::CMeshBuffer<video::S3DVertex>;

inline StandardBuffer* standardBuffer(scene::IAnimatedMesh* mesh, u32 i)
{
    return static_cast<StandardBuffer*>(mesh->getMesh(0)->getMeshBuffer(i));
}

/// Buffer i of one mesh, such as a frame of an animated mesh, with standard vertices.
inline StandardBuffer* meshBuffer(scene::IMesh* mesh, u32 i = 0)
{
    return static_cast<StandardBuffer*>(mesh->getMeshBuffer(i));
}

using LightmapBuffer = scene::CMeshBuffer<video::S3DVertex2TCoords>;

/// Buffer i of frame 0, with vertices of two texture coordinates (texture and lightmap).
inline LightmapBuffer* lbuf(scene::IAnimatedMesh* mesh, u32 i)
{
    return static_cast<LightmapBuffer*>(mesh->getMesh(0)->getMeshBuffer(i));
}

inline void expectNear(const core::vector3df& got, const core::vector3df& want, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(got.X, want.X, tolerance);
    EXPECT_NEAR(got.Y, want.Y, tolerance);
    EXPECT_NEAR(got.Z, want.Z, tolerance);
}

} // namespace meshtest
