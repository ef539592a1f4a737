#pragma once

// Shared helpers of the mesh format tests: memory files, a log recorder, a
// scene manager over the null driver, and access to loaded buffers.

#include <algorithm>
#include <string>
#include <vector>

#include "CMeshBuffer.h"
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IAnimatedMesh.h"
#include "ILogger.h"
#include "IReadFile.h"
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

using StandardBuffer = scene::CMeshBuffer<video::S3DVertex>;

inline StandardBuffer* standardBuffer(scene::IAnimatedMesh* mesh, u32 i)
{
    return static_cast<StandardBuffer*>(mesh->getMesh(0)->getMeshBuffer(i));
}

} // namespace meshtest
