#pragma once

// Helpers of the image tests: files in memory, loading bytes through a
// loader, and pixels as ARGB words.

#include "FixtureBytes.h"
#include "IImage.h"
#include "ILogger.h"
#include "IImageLoader.h"
#include "IReadFile.h"
#include "IWriteFile.h"

#include <string>
#include <vector>

namespace imagetest {

/// A readable file over a copy of the bytes, with one reference.
zoz::io::IReadFile* readFile(const fixtures::Bytes& bytes, const char* name);

/// Loads the bytes with a loader made by `create`; null when it refuses.
zoz::video::IImage* load(zoz::video::IImageLoader* (*create)(), const fixtures::Bytes& bytes, const char* name);

/// The pixel at (x, y) as 0xAARRGGBB.
uint32_t argbAt(zoz::video::IImage* image, int x, int y);

inline uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

/// Collects the engine log lines as "level text | hint" while it exists.
class RecordingLogger : public zoz::ILogger {
public:
    RecordingLogger();
    ~RecordingLogger() override;
    zoz::ELOG_LEVEL getLogLevel() const override { return zoz::ELL_INFORMATION; }
    void setLogLevel(zoz::ELOG_LEVEL) override {}
    void log(const zoz::c8* text, zoz::ELOG_LEVEL ll) override;
    void log(const zoz::c8* text, const zoz::c8* hint, zoz::ELOG_LEVEL ll) override;
    void log(const wchar_t*, const wchar_t*, zoz::ELOG_LEVEL) override {}
    void log(const wchar_t*, zoz::ELOG_LEVEL) override {}

    std::vector<std::string> Lines;

private:
    zoz::ILogger* Previous;
};

/// A writable file in memory that accepts at most `limit` bytes (-1: any).
class MemoryWriteFile : public zoz::io::IWriteFile {
public:
    explicit MemoryWriteFile(long limit = -1, const char* name = "memory") : Limit(limit), Name(name) {}
    zoz::s32 write(const void* buffer, zoz::u32 sizeToWrite) override;
    bool seek(long finalPos, bool relativeMovement = false) override;
    long getPos() const override { return long(Data.size()); }
    const zoz::c8* getFileName() const override { return Name.c_str(); }

    std::vector<uint8_t> Data;
    long Limit;
    std::string Name;
};

} // namespace imagetest
