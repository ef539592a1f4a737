#include "ImageTestSupport.h"

#include "os.h"

#include <cstring>

namespace imagetest {

using namespace zoz;

io::IReadFile* readFile(const fixtures::Bytes& bytes, const char* name)
{
    u8* copy = new u8[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    return io::createMemoryReadFile(copy, long(bytes.size()), name, true);
}

video::IImage* load(video::IImageLoader* (*create)(), const fixtures::Bytes& bytes, const char* name)
{
    video::IImageLoader* loader = create();
    io::IReadFile* file = readFile(bytes, name);
    video::IImage* image = loader->loadImage(file);
    file->drop();
    loader->drop();
    return image;
}

RecordingLogger::RecordingLogger() : Previous(os::Printer::Logger) { os::Printer::Logger = this; }

RecordingLogger::~RecordingLogger() { os::Printer::Logger = Previous; }

void RecordingLogger::log(const c8* text, ELOG_LEVEL ll) { Lines.push_back(std::to_string(ll) + " " + text); }

void RecordingLogger::log(const c8* text, const c8* hint, ELOG_LEVEL ll)
{
    Lines.push_back(std::to_string(ll) + " " + text + " | " + hint);
}

uint32_t argbAt(video::IImage* image, int x, int y) { return image->getPixel(u32(x), u32(y)).toARGB(); }

s32 MemoryWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    u32 n = sizeToWrite;
    if (Limit >= 0) {
        const long room = Limit - long(Data.size());
        n = room <= 0 ? 0 : (long(n) > room ? u32(room) : n);
    }
    const u8* p = static_cast<const u8*>(buffer);
    Data.insert(Data.end(), p, p + n);
    return s32(n);
}

bool MemoryWriteFile::seek(long, bool) { return false; }

} // namespace imagetest
