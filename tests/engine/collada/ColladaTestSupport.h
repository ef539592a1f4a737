#pragma once

// A null-driver device with a logger that keeps every line, a scratch folder,
// and the small documents the Collada tests build on.

#include "BdaeWriter.h"
#include "CNullDriver.h"
#include "S3DVertexComponentArrays.h"
#include "GLTestContext.h"
#include "ILogger.h"
#include "zoz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace colladatest {

using namespace zoz;

class RecordingLogger : public ILogger {
public:
    ELOG_LEVEL getLogLevel() const override { return Level; }
    void setLogLevel(ELOG_LEVEL ll) override { Level = ll; }
    void log(const c8* text, ELOG_LEVEL ll) override
    {
        if (ll >= Level)
            Lines.push_back(text);
    }
    void log(const c8* text, const c8* hint, ELOG_LEVEL ll) override
    {
        if (ll >= Level)
            Lines.push_back(std::string(text) + ": " + (hint ? hint : ""));
    }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
    void log(const wchar_t*, ELOG_LEVEL) override {}
    /// Lines containing the text.
    int count(const std::string& text) const;

    std::vector<std::string> Lines;
    ELOG_LEVEL Level = ELL_INFORMATION;
};

/// A device with a logger that keeps every line, and a scratch folder.
struct DeviceWithLog {
    void open(video::E_DRIVER_TYPE type);
    void close();
    /// Writes a file into the scratch folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes);

    VudoredeDevice* Device = nullptr;
    RecordingLogger* Logger = nullptr;
    std::filesystem::path Dir;
};

/// Tests over a null-driver device.
class ColladaTest : public ::testing::Test, public DeviceWithLog {
protected:
    void SetUp() override { open(video::EDT_NULL); }
    void TearDown() override { close(); }
};

/// Tests over a GL ES device on the test's offscreen context.
class ColladaGLTest : public testsupport::GLTest, public DeviceWithLog {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        open(video::EDT_OGLES1);
    }
    void TearDown() override
    {
        close();
        GLTest::TearDown();
    }
};

/// A null driver that hands out process buffers from its own storage and
/// records what is asked and given back: positions alone are packed at 12
/// bytes, positions and normals interleaved at 24.
class ProcessBufferDriver : public video::CNullDriver {
public:
    ProcessBufferDriver() : video::CNullDriver(0, core::dimension2d<s32>(320, 480)) {}
    u32 getProcessBuffer(u32 start, u32 end, u32 components, video::E_PROCESS_BUFFER_TYPE type,
                         video::S3DVertexComponentArrays& arrays, video::IDriverBinding** binding,
                         bool allocate) override;
    void releaseProcessBuffer(video::E_PROCESS_BUFFER_TYPE type, void* buffer, u32 start, u32 stride) override;

    /// Kept buffers are refused unless set; scratch buffers are always given.
    bool GiveKept = false;
    std::vector<u32> Asked;
    s32 Released = 0;

private:
    std::vector<std::vector<u8>> Blocks;
};

/// A square of two triangles (0..1 in x and y at z = 0) facing +Z with
/// normals, texture coordinates and colours; interleaved meshes may store
/// positions as integers of a component type.
fixtures::BdaeMesh square(bool interleaved = false, uint32_t positionType = 6);

/// One image, effect, material and square geometry, and a node "box" with an
/// instance of the geometry bound to the material.
fixtures::BdaeDocument boxDocument();

/// A skin of one joint "j0" at the identity over the source, one weight-1
/// influence per vertex; the influences name joint `joint` (0, the one joint,
/// unless a test wants an index past it).
fixtures::BdaeController oneJointSkin(const char* id, const char* source, int vertices, uint16_t joint = 0);

/// The raw bytes of the floats, as a .bdae record stores its values.
inline std::vector<uint8_t> floatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

} // namespace colladatest
