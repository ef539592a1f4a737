/*
 * Sets up and tears down a device whose log lines are recorded, beside a scratch folder, and
 * builds small documents in memory. A fixture calls open() first, then write() as needed, and
 * close() last, which deletes the folder. The process-buffer driver works apart from this, lending
 * out memory that it owns itself.
 */
#include "ColladaTestSupport.h"

#include "os.h"

#include <fstream>
#include <unistd.h>

namespace colladatest {

int RecordingLogger::count(const std::string& text) const
{
    int n = 0;
    for (const std::string& line : Lines)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

void DeviceWithLog::open(video::E_DRIVER_TYPE type)
{
    // The process id and test name keep tests running in parallel out of each other's folders.
    Dir = std::filesystem::temp_directory_path() /
          ("thorsk-collada-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Logger = new RecordingLogger();
    // Installed before createDevice() so that lines printed during creation are recorded too.
    os::Printer::Logger = Logger;
    Device = createDevice(type, core::dimension2d<s32>(320, 480), 16);
    ASSERT_NE(nullptr, Device);
}

void DeviceWithLog::close()
{
    // The device goes first, while the logger is still installed; the printer's pointer is cleared
    // before the logger is dropped, so it never dangles.
    if (Device)
        Device->drop();
    Device = nullptr;
    os::Printer::Logger = nullptr;
    if (Logger)
        Logger->drop();
    Logger = nullptr;
    std::filesystem::remove_all(Dir);
}

std::string DeviceWithLog::write(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = Dir / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

u32 ProcessBufferDriver::getProcessBuffer(u32 start, u32 end, u32 components, video::E_PROCESS_BUFFER_TYPE type,
                                          video::S3DVertexComponentArrays& arrays, video::IDriverBinding**, bool)
{
    Asked.push_back(components);
    if (type == video::EPBT_KEPT && !GiveKept)
        return video::EPBR_USE_BINDING;
    const u32 stride = (components & video::EVC_NORMAL) ? 24 : 12;
    Blocks.emplace_back((size_t)(end - start) * stride, 0xEE);
    // Biased so that callers index by absolute vertex number: with start 10 and stride 24, base
    // lies 240 bytes before the block and vertex 10 lands on its first byte. Blocks may grow later
    // without moving the bytes already handed out.
    u8* base = Blocks.back().data() - (size_t)start * stride;
    arrays.Position.Pointer = base;
    arrays.Position.Stride = stride;
    if (components & video::EVC_NORMAL) {
        arrays.Normal.Pointer = base + 12;
        arrays.Normal.Stride = stride;
    }
    return video::EPBR_FILL;
}

void ProcessBufferDriver::releaseProcessBuffer(video::E_PROCESS_BUFFER_TYPE, void*, u32, u32) { ++Released; }

fixtures::BdaeMesh square(bool interleaved, uint32_t positionType)
{
    fixtures::BdaeMesh m;
    m.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    m.colors = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    fixtures::BdaeBuffer b;
    b.indices = {0, 1, 2, 0, 2, 3};
    m.buffers.push_back(b);
    m.interleaved = interleaved;
    m.positionType = positionType;
    return m;
}

fixtures::BdaeDocument boxDocument()
{
    fixtures::BdaeDocument d;
    d.images.push_back({"img", "tex.tga", {}});
    fixtures::BdaeEffect e;
    e.id = "fx";
    e.diffuse = {255, 0, 0, 255};
    d.effects.push_back(e);
    fixtures::BdaeMaterial m;
    m.id = "red";
    d.materials.push_back(m);
    d.geometries.push_back({"sq", square()});
    fixtures::BdaeNode n;
    n.id = "box";
    n.name = "Box";
    fixtures::BdaeInstance in;
    in.type = 3;
    in.url = "#sq";
    in.bindings.push_back({"", "", 0});
    n.instances.push_back(in);
    d.nodes.push_back(n);
    return d;
}

fixtures::BdaeController oneJointSkin(const char* id, const char* source, int vertices, uint16_t joint)
{
    fixtures::BdaeController c;
    c.id = id;
    c.skin.source = source;
    c.skin.joints = {"j0"};
    c.skin.inverseBind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    c.skin.weights = {1};
    c.skin.counts.assign(vertices, 1);
    // Each pair is a joint index, then a weight index: two vertices on joint 0 give counts {1, 1}
    // and pairs {0, 0, 0, 0}.
    for (int v = 0; v < vertices; ++v)
        c.skin.pairs.insert(c.skin.pairs.end(), {joint, 0});
    return c;
}

} // namespace colladatest
